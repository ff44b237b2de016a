// The flipbook sprite: a drawable that is its own sprite element (+624) and steps through the
// cells of a sprite sheet, one every interval, from a random first frame.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

namespace {
namespace FB = FlipbookSprite;
namespace FBE = SpriteElementSlots;
}  // namespace

// Sets up, starts, advances and releases a sprite whose picture comes from a sheet of equal cells.
// The set-up stores the sheet layout in the object, readies the embedded element and leaves it on
// the first cell. The start call clears the timer and picks a frame, and an update that finds the
// timer past the interval hands the element its next cell. Timer and frame carry the state between
// calls, and the set-up must come first because it fills in the layout and element address.
GUEST_FUNCTION_EU(0x001D7980, 0x260, func_001D7980) {
    u32 obj = arg<0>(ctx), colour = arg<1>(ctx);
    f32 scale = arg_f<0>(ctx);
    const u32 in2 = arg<2>(ctx), in3 = arg<3>(ctx), in4 = arg<4>(ctx), in5 = arg<5>(ctx), in6 = arg<6>(ctx), in7 = arg<7>(ctx);
    call(ctx, func_001ED930, self, obj);
    FB::scale.set(ctx, obj, scale);
    st128(ctx, obj + FB::colour, ld128(ctx, colour));
    FB::x0.set(ctx, obj, (u16)in2);
    FB::y0.set(ctx, obj, (u16)in3);
    FB::cell_w.set(ctx, obj, (u16)in4);
    FB::cell_h.set(ctx, obj, (u16)in5);
    FB::columns.set(ctx, obj, (u16)in6);
    FB::frames.set(ctx, obj, (u16)in7);
    u32 e = obj != 0 ? obj + FB::element_part : 0;
    FB::element.set(ctx, obj, e);
    vcall(ctx, e, 0, FBE::slot_init, self);
    Frame f(ctx, 0x10);
    u32 half = f.at(0);
    element_vector(ctx, half, 0.5f, 0.5f, 0.5f, 0.5f);
    vcall(ctx, e, 0, FBE::slot_colour, self, half);
    s32 cw = (s16)FB::cell_w.get(ctx, obj), ch = (s16)FB::cell_h.get(ctx, obj);
    // The longer side becomes 1.0: a 64 by 32 cell gives 1.0 by 0.5, and a square one takes the
    // else branch with 1.0 twice.
    if (ch < cw) vcall(ctx, e, 0, FBE::slot_size, self, 1.0f, fdiv(cvt_s_w(ch), cvt_s_w(cw)));
    else vcall(ctx, e, 0, FBE::slot_size, self, fdiv(cvt_s_w(cw), cvt_s_w(ch)), 1.0f);
    vcall(ctx, e, 0, FBE::slot_cell, self, (u32)(s32)(s16)FB::x0.get(ctx, obj), (u32)(s32)(s16)FB::y0.get(ctx, obj),
          (u32)cw, (u32)ch);
    vcall(ctx, e, 0, FBE::slot_commit, self);
    call(ctx, func_002A27F0, self, FB::render_owner.get(ctx, obj), e);
    vcall(ctx, obj, 8, ParticleEmitter::slot_colour, self, obj + FB::colour);
    local_uniform_scale(ctx, obj, scale, self);
    vcall(ctx, obj, 8, ParticleEmitter::slot_setup_done, self);
}

GUEST_FUNCTION_EU(0x001D78E0, 0x60, func_001D78E0) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    FB::timer.set(ctx, obj, 0.0f);
    // The start frame is 0 to 14 whatever the sheet's frame count; the update's remainder brings
    // it into range, so 13 on an 8-frame sheet is followed by 14 % 8 = 6.
    FB::frame.set(ctx, obj, (u16)remu32(call(ctx, func_00194460, self), 15));
    call(ctx, func_001ED6F0, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001D7820, 0xC0, func_001D7820) {
    u32 obj = arg<0>(ctx);
    f32 timer = fadd(FB::timer.get(ctx, obj), arg_f<0>(ctx));
    FB::timer.set(ctx, obj, timer);
    // At most one cell per call; the excess time stays in the timer, so a late update is caught up
    // over the following calls.
    if (FB::interval.get(ctx, obj) < timer) {
        s32 frame = rem32((s16)FB::frame.get(ctx, obj) + 1, (s16)FB::frames.get(ctx, obj));
        FB::frame.set(ctx, obj, (u16)frame);
        frame = (s16)frame;
        s32 cols = (s16)FB::columns.get(ctx, obj), cw = (s16)FB::cell_w.get(ctx, obj), ch = (s16)FB::cell_h.get(ctx, obj);
        // Cells run row by row: with 4 columns, 32 by 32 cells and origin (0, 64), frame 6 is
        // column 2 of row 1, at (64, 96).
        s32 u = (s16)(cw * rem32(frame, cols) + FB::x0.get(ctx, obj)), v = (s16)(ch * div32(frame, cols) + FB::y0.get(ctx, obj));
        vcall(ctx, FB::element.get(ctx, obj), 0, FBE::slot_cell, self, (u32)u, (u32)v, (u32)cw, (u32)ch);
        FB::timer.set(ctx, obj, fsub(timer, FB::interval.get(ctx, obj)));
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001D7940, 0x40, func_001D7940) { sprite_part_release(ctx, arg<0>(ctx), FB::element.offset, self); }

}  // namespace guest
