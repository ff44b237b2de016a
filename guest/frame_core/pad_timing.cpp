// Button timing: the auto-repeat word, the hold time of twelve buttons and, for the same
// buttons, the time since the last press and a press rate. The two per-button functions loop
// over their twelve slots through a jump table in guest data, one case entry per button.
#include "guest/frame_core/frame_core.h"

namespace guest {

namespace {
constexpr u32 timing_hold_table = 0x004189E0;
constexpr u32 timing_press_table = 0x004189B0;
// The buttons of the case entries, in the entries' order.
constexpr u16 timing_buttons[12] = {0x0010, 0x0040, 0x0080, 0x0020, 0x1000, 0x4000,
                                    0x8000, 0x2000, 0x0400, 0x0100, 0x0800, 0x0200};

// The button of the case entry that slot i's table word names.
u16 timing_case_button(GuestContext* ctx, u32 table, u32 i, u32 first, u32 stride, u32 self) {
    u32 target = ld<u32>(ctx, table + 4 * i);
    u32 k = (target - self - first) / stride;
    if (target < self + first || (target - self - first) % stride != 0 || k >= 12)
        fatal(ctx, "button timing: jump table word %08X is none of the case entries of %08X", target, self);
    return timing_buttons[k];
}

// The case entries stand inside the slot loop; no guest code enters them from outside.
void timing_entry(GuestContext* ctx, u32 entry, u32 self) {
    if (entry != 0) fatal(ctx, "button timing entered at its case entry %08X", entry);
}
}  // namespace

GUEST_FUNCTION_EU(0x0013FB10, 0xB0, func_0013FB10) {
    u32 r = arg<0>(ctx);
    u16 held = PadPortRecord::held.get(ctx, r), pressed = PadPortRecord::pressed.get(ctx, r);
    u16 repeat = 0;
    if (pressed != 0) {
        PadPortRecord::repeat_timer.set(ctx, r, 12.0f);
        repeat = held;
    } else if (PadPortRecord::repeat_timer.get(ctx, r) > 0.0f) {
        f32 step = ld_f(ctx, tree_root_step);
        if (step < 1.0f) step = 1.0f;
        f32 timer = fsub(PadPortRecord::repeat_timer.get(ctx, r), step);
        PadPortRecord::repeat_timer.set(ctx, r, timer);
        if (timer <= 0.0f) {
            repeat = held;
            PadPortRecord::repeat_timer.set(ctx, r, held != 0 ? 7.0f : 0.0f);
        }
    }
    PadPortRecord::repeat.set(ctx, r, (u16)(repeat | pressed));
}

GUEST_FUNCTION_EU(0x0013F900, 0x210, func_0013F900) {
    timing_entry(ctx, entry, self);
    u32 r = arg<0>(ctx);
    for (u32 i = 0; i < 12; ++i) {
        poll(ctx);
        u32 slot = r + PadPortRecord::hold_times + 4 * i;
        if (ld<u32>(ctx, slot) == 0x477FFF00) st_f(ctx, slot, 65534.0f);  // 65535.0 comes back one lower
        u16 button = timing_case_button(ctx, timing_hold_table, i, 0x70, 0x20, self);
        st_f(ctx, slot, (PadPortRecord::held.get(ctx, r) & button) ? fadd(ld_f(ctx, slot), ld_f(ctx, tree_root_step)) : 0.0f);
    }
}
GUEST_ENTRY_EU(0x0013F970, func_0013F900);
GUEST_ENTRY_EU(0x0013F990, func_0013F900);
GUEST_ENTRY_EU(0x0013F9B0, func_0013F900);
GUEST_ENTRY_EU(0x0013F9D0, func_0013F900);
GUEST_ENTRY_EU(0x0013F9F0, func_0013F900);
GUEST_ENTRY_EU(0x0013FA10, func_0013F900);
GUEST_ENTRY_EU(0x0013FA30, func_0013F900);
GUEST_ENTRY_EU(0x0013FA50, func_0013F900);
GUEST_ENTRY_EU(0x0013FA70, func_0013F900);
GUEST_ENTRY_EU(0x0013FA90, func_0013F900);
GUEST_ENTRY_EU(0x0013FAB0, func_0013F900);
GUEST_ENTRY_EU(0x0013FAD0, func_0013F900);

GUEST_FUNCTION_EU(0x0013F300, 0x600, func_0013F300) {
    timing_entry(ctx, entry, self);
    u32 r = arg<0>(ctx);
    f32 frames = SystemObject::request_30fps.get(ctx, system_object(ctx)) != 0 ? 2.0f : 1.0f;
    call(ctx, func_002BFA40, self);
    f32 dt = fmul(frames, fdiv(1.0f, ret_f_of(ctx)));
    for (u32 i = 0; i < 12; ++i) {
        poll(ctx);
        u32 a = r + PadPortRecord::press_timing + 8 * i, b = a + 4;
        u16 button = timing_case_button(ctx, timing_press_table, i, 0xA0, 0x70, self);
        if (PadPortRecord::pressed.get(ctx, r) & button) {
            f32 old = ld_f(ctx, a);
            st_f(ctx, a, 0.0f);
            if (old != 0.0f) st_f(ctx, b, fmadd(ld_f(ctx, b), 1000.0f, fdiv(1.0f, old)));
        } else {
            st_f(ctx, a, fadd(ld_f(ctx, a), dt));
            st_f(ctx, b, fmul(ld_f(ctx, b), 0.85f));
        }
    }
}
GUEST_ENTRY_EU(0x0013F3A0, func_0013F300);
GUEST_ENTRY_EU(0x0013F410, func_0013F300);
GUEST_ENTRY_EU(0x0013F480, func_0013F300);
GUEST_ENTRY_EU(0x0013F4F0, func_0013F300);
GUEST_ENTRY_EU(0x0013F560, func_0013F300);
GUEST_ENTRY_EU(0x0013F5D0, func_0013F300);
GUEST_ENTRY_EU(0x0013F640, func_0013F300);
GUEST_ENTRY_EU(0x0013F6B0, func_0013F300);
GUEST_ENTRY_EU(0x0013F720, func_0013F300);
GUEST_ENTRY_EU(0x0013F790, func_0013F300);
GUEST_ENTRY_EU(0x0013F800, func_0013F300);
GUEST_ENTRY_EU(0x0013F870, func_0013F300);

}  // namespace guest
