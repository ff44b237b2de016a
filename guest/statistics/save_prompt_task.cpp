// The save prompt: announces new unlocks, asks whether to save, runs the memory-card flow, and
// when its creator asks, puts one more two-choice question whose answer it leaves in its result.
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_0013A470);     // add a child task
GUEST_DECLARE2(func_00223E40, 0x00223E40, 0x00225C80);  // yes/no caption and choices
GUEST_DECLARE2(func_00228570, 0x00228570, 0x0022A450);  // a widget's active part
GUEST_DECLARE2(func_0022A4B0, 0x0022A4B0, 0x0022C390);  // centre a part horizontally
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // show a widget
GUEST_DECLARE2(func_002DA730, 0x002DA730, 0x002DDD60);  // any new mark

namespace {

using namespace MenuScreenTask;

constexpr DataAddr save_slot{0x00500018, 0x00506E54};  // the halfword handed to the flow
constexpr u32 flow_size = 1560;

// The memory-card flow task's fields the prompt sets.
namespace Flow {
constexpr Field<u16, 1272> slot;
constexpr Field<u16, 1274> previous_slot;
constexpr Field<u16, 1276> mode;
constexpr u32 slot_start = 100;
}  // namespace Flow

// A missing child task counts as ended.
bool ended(GuestContext* ctx, u32 t) { return !t || ld<s32>(ctx, t + state.offset) == 4; }
void delete_child(GuestContext* ctx, u32 t, u32 ra) { vcall(ctx, t, vptr.offset, task_slot_delete, ra, 1u); }

// Slot 0: a window of one message, its rows marked, placed and shown.
void message_window(GuestContext* ctx, u32 task, u32 message, u32 vec, u32 ra) {
    u32 window = menu_message_list(ctx, ra);
    menu_set_widget(ctx, task, 0, window);
    if (!window) return;
    menu_window_rows(ctx, task, window, message, 1, menu_pad_port(), 0, 1, ra);
    menu_window_row_flags(ctx, window, ra);
    st<u8>(ctx, window + 181, 1);
    st<u8>(ctx, window + 182, 1);
    menu_widget_vector(ctx, window, MenuWidget::slot_position, vec, 16.0f, 256.0f, 10000.0f, 1.0f, ra);
    menu_widget_vector(ctx, window, MenuWidget::slot_size, vec, 480.0f, 176.0f, 0.0f, 0.0f, ra);
    call(ctx, func_002284F0, ra, window, menu_shown_part(ctx, task));
}

// The choice widgets sit centred across the screen.
void centre_and_show(GuestContext* ctx, u32 task, u32 w, u32 ra) {
    if (u32 part = call(ctx, func_00228570, ra, w)) call(ctx, func_0022A4B0, ra, part);
    st<u8>(ctx, w + 182, 1);
    call(ctx, func_002284F0, ra, w, menu_shown_part(ctx, task));
}

// The memory-card flow task, with exactly its constructor's stores.
u32 build_flow(GuestContext* ctx, u32 ra) {
    u32 t = call(ctx, func_00100670, ra, flow_size);
    if (!t) return 0;
    save_flow_build(ctx, t, ra);
    return t;
}

}  // namespace

// The step method. A member the heap could not give is skipped: a missing child task counts as
// ended, a missing widget as closed, and a missing yes/no box as no answer.
GUEST_FUNCTION2(0x00366270, 0x1140, 0x0036C570, 0x1160, func_00366270) {
    u32 task = arg<0>(ctx);
    Frame f(ctx, 0x40);
    u32 vec = f.at(0x20);
    u32 s = step.get(ctx, task);

    if (s <= 2) {
        if (!menu_screen_members_step(ctx, task, self)) return;
        s = call(ctx, func_002DA730, self, (u32)unlock_flags) != 0 ? 0x100 : 0x200;
        step.set(ctx, task, (u16)s);
        return;
    }
    if (s == 0x100) {
        menu_screen_start_notices(ctx, task, SavePromptTask::notice.offset, self);
        step.set(ctx, task, 0x101);
        s = 0x101;
    }
    if (s == 0x101) {
        u32 n = SavePromptTask::notice.get(ctx, task);
        if (!ended(ctx, n)) return;
        if (n) delete_child(ctx, n, self);
        SavePromptTask::notice.set(ctx, task, 0);
        step.set(ctx, task, 0x200);
        return;
    }
    if (s == 0x200) {
        message_window(ctx, task, 71, vec, self);
        u32 yes_no = menu_yes_no_widget(ctx, self);
        menu_set_widget(ctx, task, 1, yes_no);
        if (yes_no) {
            call(ctx, func_00223E40, self, yes_no, 2u, menu_pad_port());
            menu_widget_vector(ctx, yes_no, MenuWidget::slot_position, vec, 300.0f, 80.0f, 15000.0f, 1.0f, self);
            centre_and_show(ctx, task, yes_no, self);
        }
        step.set(ctx, task, 0x201);
        s = 0x201;
    }
    if (s == 0x201) {
        u32 yes_no = menu_widget(ctx, task, 1);
        if (!menu_widget_finished(ctx, yes_no, self)) return;
        s16 answer = yes_no ? ItemListWidget::decision.get(ctx, yes_no) : (s16)-1;
        menu_drop_widget(ctx, task, 1, self);
        if (u32 window = menu_widget(ctx, task, 0)) vcall(ctx, window, MenuWidget::vptr.offset, MenuWidget::slot_close, self);
        step.set(ctx, task, answer == 1 ? 0x202 : 0x203);
        return;
    }
    if (s == 0x202 || s == 0x203) {
        if (children.get(ctx, task) && !menu_widget_finished(ctx, menu_widget(ctx, task, 0), self)) return;
        menu_drop_widget(ctx, task, 0, self);
        u32 next = s == 0x202 ? 0xFF00 : 0x300;
        if (next == 0xFF00 && SavePromptTask::ask_final.get(ctx, task) != 0) next = 0x400;
        step.set(ctx, task, (u16)next);
        return;
    }
    if (s == 0x300) {
        u32 flow = build_flow(ctx, self);
        SavePromptTask::flow.set(ctx, task, flow);
        if (flow) {
            vcall(ctx, flow, vptr.offset, Flow::slot_start, self);
            Flow::mode.set(ctx, flow, 1);
            Flow::previous_slot.set(ctx, flow, Flow::slot.get(ctx, flow));
            Flow::slot.set(ctx, flow, ld<u16>(ctx, save_slot));
            st<u16>(ctx, flow + 1278, 0);
            st<u16>(ctx, flow + 1280, 0);
            st<u16>(ctx, flow + 1286, 0);
            if (is_jp()) st<u16>(ctx, flow + 1290, 0);
            call(ctx, func_0013A470, self, task, flow);
        }
        step.set(ctx, task, 0x301);
        s = 0x301;
    }
    if (s == 0x301) {
        u32 flow = SavePromptTask::flow.get(ctx, task);
        if (!ended(ctx, flow)) return;
        if (flow) delete_child(ctx, flow, self);
        SavePromptTask::flow.set(ctx, task, 0);
        step.set(ctx, task, SavePromptTask::ask_final.get(ctx, task) != 0 ? 0x400 : 0xFF00);
        return;
    }
    if (s == 0x400) {
        message_window(ctx, task, 74, vec, self);
        u32 list = menu_message_list(ctx, self);
        menu_set_widget(ctx, task, 1, list);
        if (list) {
            menu_window_rows(ctx, task, list, 75, 2, menu_pad_port(), 1, 2, self);
            st<u8>(ctx, list + 182, 1);
            menu_widget_vector(ctx, list, MenuWidget::slot_position, vec, 16.0f, 80.0f, 10000.0f, 1.0f, self);
            if (u32 part = call(ctx, func_00228570, self, list)) call(ctx, func_0022A4B0, self, part);
            call(ctx, func_002284F0, self, list, menu_shown_part(ctx, task));
        }
        step.set(ctx, task, 0x401);
        return;
    }
    if (s == 0x401) {
        u32 list = menu_widget(ctx, task, 1);
        if (children.get(ctx, task) && !menu_widget_finished(ctx, list, self)) return;
        s16 choice = list ? ItemListWidget::decision.get(ctx, list) : (s16)-1;
        result.set(ctx, task, choice != 0 ? 1 : 0);
        menu_drop_widget(ctx, task, 1, self);
        if (u32 window = menu_widget(ctx, task, 0)) vcall(ctx, window, MenuWidget::vptr.offset, MenuWidget::slot_close, self);
        step.set(ctx, task, 0x402);
        s = 0x402;
    }
    if (s == 0x402) {
        if (children.get(ctx, task) && !menu_widget_finished(ctx, menu_widget(ctx, task, 0), self)) return;
        menu_drop_widget(ctx, task, 0, self);
        step.set(ctx, task, 0xFF00);
        return;
    }
    if (s == BackdropTask::step_close || s == BackdropTask::step_closing) menu_screen_members_release(ctx, task, 0, self);
}

}  // namespace guest
