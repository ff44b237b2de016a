// The Japanese program's records show, run by the top-level flow without being asked: the five
// count records and then the five time records on a records board, each pass run along the
// timeline, held for 180 frames, faded and sent away; then the companion and the screen's fade
// object are let go and the task ends. START, read by the flow, cuts the show short.
#include "guest/character_select/fade_panel.h"
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_00139AB0);     // end a task
GUEST_DECLARE(func_00139F30);     // Task destructor
GUEST_DECLARE(func_0013A040);     // Task constructor
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);  // element destructor
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // the fade has finished
GUEST_DECLARE2(func_00174E60, 0x00174E60, 0x00175B90);  // character-select slot lookup
GUEST_DECLARE2(func_00175090, 0x00175090, 0x00175DD0);  // character-select table: close
GUEST_DECLARE2(func_001750C0, 0x001750C0, 0x00175E00);  // character-select table: open
GUEST_DECLARE2(func_00175100, 0x00175100, 0x00175E40);  // character-select table constructor
GUEST_DECLARE2(func_00178760, 0x00178760, 0x00179630);  // 2D element with its virtual base
GUEST_DECLARE2(func_00178800, 0x00178800, 0x001796D0);  // ScreenFade constructor
GUEST_DECLARE2(func_0030CCB0, 0x0030CCB0, 0x00311B90);  // sprite control: timed mode
GUEST_DECLARE2(func_0030D140, 0x0030D140, 0x00312020);  // sprite control: finished
GUEST_DECLARE2(func_0030D170, 0x0030D170, 0x00312070);  // sprite control: finish
GUEST_DECLARE2(func_0030D1B0, 0x0030D1B0, 0x003120B0);  // sprite control: per-frame update
GUEST_DECLARE2(func_0030D290, 0x0030D290, 0x00312190);  // sprite control: reset
GUEST_DECLARE_JP(func_003635E0);
GUEST_DECLARE_JP(func_003645C0);
GUEST_DECLARE_JP(func_00362A90);

namespace {

constexpr Field<u8, 100> show_abort;
constexpr Field<u32, 104> show_control;  // the sprite-control object
constexpr u32 show_board = 60, show_control_size = 768, show_table_size = 12;
constexpr f32 show_hold = 180.0f;

void show_tables(GuestContext* ctx, u32 task) {
    MenuScreenTask::vptr.set(ctx, task, 0x004E6A20);
    MenuScreenTask::vptr2.set(ctx, task, 0x004E6A28);
    MenuScreenTask::vptr3.set(ctx, task, 0x004E6A34);
}

// The sprite-control object in front of the view, and the parameter for the companion from the
// character-select table.
void show_start(GuestContext* ctx, u32 task, u32 ra) {
    u32 b = task + show_board;
    u32 o = call(ctx, func_00100670, ra, show_control_size);
    if (o) {
        call(ctx, func_00178800, ra, o + 16);
        call(ctx, func_00178760, ra, o + 432, 1u);
    }
    show_control.set(ctx, task, o);
    if (o) {
        u32 v = RecordsBoard::view.get(ctx, b);
        call(ctx, func_0030D290, ra, o, v ? v + 672 : 0u, 94999.0f);
    }
    u32 h = call(ctx, func_00100670, ra, show_table_size);
    if (!h) fatal(ctx, "records show: the heap cannot give the %u bytes of the character-select table", show_table_size);
    call(ctx, func_00175100, ra, h);
    call(ctx, func_001750C0, ra, h);
    RecordsBoard::parameter.set(ctx, b, (s32)call(ctx, func_00174E60, ra, h));
    call(ctx, func_00175090, ra, h);
    call(ctx, func_00175090, ra, h);
    call(ctx, func_001004B0, ra, h);
    records_board_start(ctx, task, ra);
}

}  // namespace

GUEST_FUNCTION_JP(0x003638D0, 0x70, func_003638D0) {
    u32 task = arg<0>(ctx);
    call(ctx, func_0013A040, self, task, MenuScreenTask::priority);
    records_board_clear(ctx, task + show_board);
    show_tables(ctx, task);
    RecordsScreenTask::companion.set(ctx, task, 0);
    show_control.set(ctx, task, 0);
    show_abort.set(ctx, task, 0);
    ret(ctx, task);
}

// The step method. A member the heap could not give is skipped and counts as ready or done.
GUEST_FUNCTION_JP(0x00362D30, 0x8B0, func_00362D30) {
    u32 task = arg<0>(ctx);
    f32 dt = ld_f(ctx, default_draw_step);
    u32 b = task + show_board;
    u32 s = MenuScreenTask::step.get(ctx, task);
    auto set_step = [&](u32 v) {
        MenuScreenTask::step.set(ctx, task, (u16)v);
        s = v;
    };
    if (s >= 256 && s < 0xFF00 && show_abort.get(ctx, task) != 0) {
        if (u32 o = show_control.get(ctx, task)) call(ctx, func_0030CCB0, self, o, 257u, 1.0f, 1.0f);
        set_step(0xFF00);
    }
    if (s == 0) {
        call(ctx, func_003645C0, self, b);
        show_start(ctx, task, self);
        set_step(1);
    }
    if (s == 1 && records_companion_ready(ctx, task)) set_step(2);
    if (s == 2) {
        if (records_loader_ready(ctx, task, self)) {
            show_abort.set(ctx, task, 0);
            MenuScreenTask::step.set(ctx, task, 256);
        }
    } else if (s == 256 || s == 1024) {
        RecordsBoard::kind.set(ctx, b, s == 256 ? 3 : 4);
        RecordsBoard::highlight.set(ctx, b, -1);
        records_board_build(ctx, task, self);
        set_step(s + 1);
    }
    if (s == 257 || s == 1025) {
        if (records_board_timeline(ctx, task, dt, false, self) == RecordsTimeline::ended)
            MenuScreenTask::step.set(ctx, task, s == 257 ? 512 : 1280);
    } else if (s == 512 || s == 1280) {
        records_board_final_places(ctx, task, self);
        RecordsScreenTask::clock.set(ctx, task, show_hold);
        set_step(s + 1);
    }
    if (s == 513 || s == 1281) {
        f32 left = fsub(RecordsScreenTask::clock.get(ctx, task), dt);
        RecordsScreenTask::clock.set(ctx, task, left);
        if (left <= 0.0f) MenuScreenTask::step.set(ctx, task, s == 513 ? 768 : 1536);
    } else if (s == 768 || s == 1536) {
        set_step(s + 1);
    }
    if (s == 769 || s == 1537) {
        if (records_board_fade(ctx, task, dt, self)) MenuScreenTask::step.set(ctx, task, s == 1537 ? 0xFF00 : 770);
    } else if (s == 770) {
        records_board_leave(ctx, task, self);
        set_step(771);
    }
    if (s == 771) {
        if (records_board_gone(ctx, task, self)) {
            records_board_delete_owners(ctx, b, self);
            MenuScreenTask::step.set(ctx, task, 1024);
        }
    } else if (s == 0xFF00) {
        if (u32 companion = RecordsScreenTask::companion.get(ctx, task)) st<u8>(ctx, companion + 448, 1);
        records_board_leave(ctx, task, self);
        set_step(0xFF01);
    }
    u32 o = show_control.get(ctx, task);
    if (s == 0xFF01) {
        u32 companion = RecordsScreenTask::companion.get(ctx, task);
        if ((!companion || ld<s32>(ctx, companion + MenuScreenTask::state.offset) == 4) &&
            (!o || call(ctx, func_00172D40, self, o + 16) != 0) && records_board_gone(ctx, task, self)) {
            if (o) call(ctx, func_0030D170, self, o);
            set_step(0xFF02);
        }
    }
    if (s == 0xFF02 && (!o || call(ctx, func_0030D140, self, o) != 0)) {
        call(ctx, func_003635E0, self, task);
        call(ctx, func_00139AB0, self, task);
    }
    records_board_step(ctx, task, dt, self);
    if (u32 c = show_control.get(ctx, task)) call(ctx, func_0030D1B0, self, c, dt);
}

// The companion, the sprite-control object (destroyed in place: its element part, its root, its
// fade) and the board's members.
GUEST_FUNCTION_JP(0x003635E0, 0x2F0, func_003635E0) {
    u32 task = arg<0>(ctx);
    records_companion_release(ctx, task, self);
    if (u32 o = show_control.get(ctx, task)) fade_panel_destroy_in_place(ctx, o, self);
    show_control.set(ctx, task, 0);
    records_board_release(ctx, task + show_board, self);
}

// $a0 the task or 0, $a1 the flags: the memory goes when their low half is above 0.
GUEST_FUNCTION_JP(0x00362A90, 0x2A0, func_00362A90) {
    u32 task = arg<0>(ctx), flags = arg<1>(ctx);
    if (task) {
        show_tables(ctx, task);
        call(ctx, func_003635E0, self, task);
        records_board_release(ctx, task + show_board, self);  // the board's own, on cleared fields
        call(ctx, func_00139F30, self, task, 0u);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, task);
    }
    ret(ctx, task);
}

// The this-adjusting entries of the Task's secondary bases; the flags pass through.
GUEST_FUNCTION_JP(0x00367910, 0x10, func_00367910) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_00362A90);
}
GUEST_FUNCTION_JP(0x00367920, 0x10, func_00367920) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_00362A90);
}

}  // namespace guest
