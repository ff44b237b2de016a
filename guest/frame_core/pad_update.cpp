// The pad per-frame update: each port record is refreshed from the engine's pad object of its
// port once the pad has answered ready for two frames running; in every other frame the record is
// reset, so a missing or unready pad reads as no input.
#include "guest/frame_core/frame_core.h"

namespace guest {

namespace {
constexpr f32 update_dead_zone = 0.4f;  // 0x3ECCCCCD

f32 update_axis(GuestContext* ctx, u32 pad, u32 index, u32 self) {
    call(ctx, func_002A46D0, self, pad, index, update_dead_zone);
    return ret_f_of(ctx);
}

// The left stick's direction bits as the direction buttons.
u16 update_stick_buttons(u8 bits) {
    return (u16)(((bits & 0x01) ? 0x10 : 0) | ((bits & 0x02) ? 0x40 : 0) | ((bits & 0x04) ? 0x80 : 0) | ((bits & 0x08) ? 0x20 : 0));
}

void update_full(GuestContext* ctx, u32 r, u32 pad, u32 self) {
    u16 old = PadPortRecord::held.get(ctx, r);
    u16 now = (u16)call(ctx, func_002A49A0, self, pad, 0u);
    PadPortRecord::held.set(ctx, r, now);
    PadPortRecord::pressed.set(ctx, r, (u16)(now & ~old));
    PadPortRecord::released.set(ctx, r, (u16)(old & ~now));
    PadPortRecord::left_x.set(ctx, r, update_axis(ctx, pad, 6, self));
    PadPortRecord::left_y.set(ctx, r, update_axis(ctx, pad, 7, self));
    PadPortRecord::right_x.set(ctx, r, update_axis(ctx, pad, 4, self));
    PadPortRecord::right_y.set(ctx, r, update_axis(ctx, pad, 5, self));
    call(ctx, func_0013F180, self, r);
    if (PadPortRecord::stick_dpad.get(ctx, r) != 0) {
        PadPortRecord::held.set(ctx, r, (u16)(PadPortRecord::held.get(ctx, r) | update_stick_buttons(PadPortRecord::directions.get(ctx, r))));
        PadPortRecord::pressed.set(ctx, r,
                                   (u16)(PadPortRecord::pressed.get(ctx, r) | update_stick_buttons(PadPortRecord::new_directions.get(ctx, r))));
    }
    call(ctx, func_0013FB10, self, r);
    call(ctx, func_0013F900, self, r);
    call(ctx, func_0013F300, self, r);
    // One history entry per started sixtieth of the node's step; only the first carries the
    // pressed and released words.
    f32 s = ld_f(ctx, default_draw_step);
    u32 ring = r + PadPortRecord::ring;
    if (s != 0.0f) {
        call(ctx, func_0013E2C0, self, ring, (u32)PadPortRecord::held.get(ctx, r), (u32)PadPortRecord::pressed.get(ctx, r),
             (u32)PadPortRecord::released.get(ctx, r));
        while (s > 1.0f) {
            poll(ctx);
            s = fsub(s, 1.0f);
            call(ctx, func_0013E2C0, self, ring, (u32)PadPortRecord::held.get(ctx, r), 0u, 0u);
        }
    }
    call(ctx, func_0013E430, self, r + PadPortRecord::left_geometry, PadPortRecord::left_x.get(ctx, r), PadPortRecord::left_y.get(ctx, r));
    call(ctx, func_0013E430, self, r + PadPortRecord::right_geometry, PadPortRecord::right_x.get(ctx, r),
         PadPortRecord::right_y.get(ctx, r));
    call(ctx, func_0013F0A0, self, r);
    PadPortRecord::updated.set(ctx, r, 1);
}
}  // namespace

GUEST_FUNCTION_EU(0x0013E990, 0x710, func_0013E990) {
    u32 r = arg<0>(ctx);
    PadPortRecord::updated.set(ctx, r, 0);
    s32 port = PadPortRecord::port.get(ctx, r);
    if (port >= 0) {
        u32 pad = call(ctx, func_002A4140, self, call(ctx, func_002A44B0, self), port, 0u);
        if (pad != 0) {
            u32 ready = vcall(ctx, pad, 0, 12, self);
            if (ready == 0) {
                PadPortRecord::ready.set(ctx, r, 0);
            } else if (PadPortRecord::ready.get(ctx, r) == 0) {
                PadPortRecord::ready.set(ctx, r, 1);
            } else {
                update_full(ctx, r, pad, self);
            }
            vibration_countdown(ctx, r, false, self);
            vibration_countdown(ctx, r, true, self);
        }
    }
    if (PadPortRecord::updated.get(ctx, r) == 0) call(ctx, func_0013FBC0, self, r);
}

}  // namespace guest
