// The memory card page: a three-row menu whose first two rows run the save-data flow as a child
// task of the options screen; when the flow has ended the menu comes back on the row that started it.
#include "guest/frame_core/frame_core.h"
#include "guest/menu_screens/menu_screens.h"
#include "guest/root_object/root_object.h"
#include "guest/save_data/save_data.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

GUEST_DECLARE(func_0013A470);  // task_add_child
GUEST_DECLARE_EU(func_0013BA20);  // list_cursor_move
GUEST_DECLARE_EU(func_002CA6E0);  // the page's menu build

namespace {
// The rows' u16 flow selectors: row 0 saves (operation 1), row 1 loads (operation 2, from the load
// flow's question at its state 0x60).
constexpr u32 card_page_step_save = 0x004FFCDC, card_page_step_load = 0x004FFCD8;
constexpr u32 card_page_task_size = 1560;

// The options screen's members this page uses.
constexpr Field<u8, 60> card_page_owner_returned;
constexpr Field<u16, 64> card_page_owner_row;

// The save-data flow as this page creates it; its step fields are set by the row afterwards.
u32 card_page_task_new(GuestContext* ctx, u32 ra) {
    u32 t = ms_alloc(ctx, "func_002CA310", card_page_task_size, ra);
    save_flow_build(ctx, t, ra);
    return t;
}

void card_page_task_row(GuestContext* ctx, u32 t, u32 step_code, u16 operation, u16 flow_state) {
    SaveFlow::previous_mode.set(ctx, t, SaveFlow::mode.get(ctx, t));
    SaveFlow::mode.set(ctx, t, ld<u16>(ctx, step_code));
    SaveFlow::operation.set(ctx, t, operation);
    SaveFlow::flow_state.set(ctx, t, 0);
    SaveFlow::flow_state.set(ctx, t, flow_state);
    SaveFlow::retries.set(ctx, t, 0);
    SaveFlow::file_written.set(ctx, t, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x002CA660, 0x40, func_002CA660) {
    static const s32 ids[3] = {46, 47, 48};
    u16 row = PageWidget::row.get(ctx, OptionsPage::widget.get(ctx, arg<0>(ctx)));
    ret(ctx, row < 3 ? ids[row] : -1);
}

// The Japanese build restarts the menu's highlight once the menu is built.
GUEST_FUNCTION2(0x002CA6A0, 0x40, 0x002CD780, 0x40, func_002CA6A0) {
    u32 page = arg<0>(ctx);
    MemoryCardPage::texts.set(ctx, page, ld<u32>(ctx, arg<1>(ctx)));
    call(ctx, func_002CA6E0, self, page);
    if (is_jp()) call(ctx, func_00226EA0, self, OptionsPage::widget.get(ctx, page));
    MemoryCardPage::state.set(ctx, page, 1);
}

GUEST_FUNCTION_EU(0x002CA6E0, 0x300, func_002CA6E0) {
    u32 page = arg<0>(ctx);
    static const u32 numbers[3] = {5, 6, 4};
    Frame f(ctx, 0x10);
    u32 texts = f.at(0);
    u32 w = ms_page_open(ctx, page, MemoryCardPage::texts.addr(page), numbers, 3, texts, 4, 3, 144.0f, 224.0f, 160.0f, "func_002CA6E0", self);
    call(ctx, func_0013BA20, self, w + PageWidget::cursor,
         (u32)card_page_owner_row.get(ctx, OptionsPage::owner.get(ctx, page)));
    ms_page_show(ctx, w, self);
}

GUEST_FUNCTION_EU(0x002CA310, 0x350, func_002CA310) {
    u32 page = arg<0>(ctx);
    ms_page_mark_active(ctx, page);
    u32 w = OptionsPage::widget.get(ctx, page), owner = OptionsPage::owner.get(ctx, page);
    u32 window = OptionsMenuTask::caption.get(ctx, owner);
    switch (MemoryCardPage::state.get(ctx, page)) {
    case 1: {
        if (PageWidget::closing.get(ctx, w) == 0) return;
        s16 row = PageWidget::decided.get(ctx, w);
        if (row == 2 || row == -1) {
            if (vcall(ctx, w, 56, PageWidget::slot_finished, self) != 0) MemoryCardPage::state.set(ctx, page, 5);
        } else {
            vcall(ctx, window, TextWindow::vtable.offset, 376, self);
            MemoryCardPage::state.set(ctx, page, 2);
        }
        return;
    }
    case 2: {
        if (vcall(ctx, w, 56, PageWidget::slot_finished, self) == 0) return;
        if (vcall(ctx, window, TextWindow::vtable.offset, 364, self) == 0) return;
        u32 t = card_page_task_new(ctx, self);
        MemoryCardPage::task.set(ctx, page, t);
        vcall(ctx, t, Task::vtable.offset, 100, self);
        s16 row = PageWidget::decided.get(ctx, w);
        if (row == 0) {
            card_page_task_row(ctx, t, card_page_step_save, 1, 0);
        } else if (row == 1) {
            MemoryCardPage::reapply_sound.set(ctx, page, 1);
            card_page_task_row(ctx, t, card_page_step_load, 2, 96);
        }
        call(ctx, func_0013A470, self, owner, t);
        MemoryCardPage::state.set(ctx, page, 3);
        return;
    }
    case 3: {
        u32 t = MemoryCardPage::task.get(ctx, page);
        if (Task::state.get(ctx, t) != 4 || vcall(ctx, w, 56, PageWidget::slot_finished, self) == 0) return;
        u32 row = ld<u16>(ctx, w + 184);
        vcall(ctx, t, Task::vtable.offset, 44, self, 1u);
        MemoryCardPage::task.set(ctx, page, 0);
        vcall(ctx, w, 56, PageWidget::slot_end, self, 1u);
        OptionsPage::widget.set(ctx, page, 0);
        vcall(ctx, page, OptionsPage::vtable.offset, OptionsPage::slot_accept, self);
        call(ctx, func_002CA6E0, self, page);
        call(ctx, func_0013BA20, self, OptionsPage::widget.get(ctx, page) + PageWidget::cursor, row);
        card_page_owner_returned.set(ctx, owner, 1);
        MemoryCardPage::state.set(ctx, page, 1);
        return;
    }
    default:
        return;
    }
}

}  // namespace guest
