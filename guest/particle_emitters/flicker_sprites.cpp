// The flicker and sheet-cycle sprites: camera-facing sprites that carry their own element; one
// redraws its scale within 5 % of a base every interval, the other steps through sheet cells.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE(func_00106578);  // the SDK's matrix product B x A

namespace {
namespace FS = FlickerSprite;
namespace SC = SheetCycleSprite;
namespace SE = SpriteElementSlots;

// The element part (+688) as the set-ups give it: its address at +1216 (0 for a null object).
u32 flicker_element(GuestContext* ctx, u32 obj) {
    u32 e = obj != 0 ? obj + FS::element_part : 0;
    FS::element.set(ctx, obj, e);
    return e;
}

void flicker_element_begin(GuestContext* ctx, u32 e, u32 ra) {
    vcall(ctx, e, 0, SE::slot_init, ra);
    Frame f(ctx, 0x10);
    u32 half = f.at(0);
    element_vector(ctx, half, 0.5f, 0.5f, 0.5f, 0.5f);
    vcall(ctx, e, 0, SE::slot_colour, ra, half);
}

void flicker_link(GuestContext* ctx, u32 obj, u32 e, u32 ra) {
    call(ctx, func_002A27F0, ra, FS::render_owner.get(ctx, obj), e);
    vcall(ctx, obj, 8, ParticleEmitter::slot_colour, ra, obj + FS::colour);
}


// Takes one interval off a timer that has passed it: at most one step per update.
bool flicker_tick(GuestContext* ctx, u32 obj, f32 dt) {
    f32 timer = fadd(FS::timer.get(ctx, obj), dt);
    FS::timer.set(ctx, obj, timer);
    return timer > FS::interval.get(ctx, obj);
}

// After a release the element is gone (+1216 is 0): the cell is not given to address 0.
void flicker_sheet_cell(GuestContext* ctx, u32 obj, u32 ra) {
    u32 e = FS::element.get(ctx, obj);
    if (e == 0) return;
    s32 frame = (s16)SC::frame.get(ctx, obj), cols = (s16)SC::columns.get(ctx, obj);
    s32 q = div32(frame, cols), m = rem32(frame, cols);
    s32 cw = (s16)SC::cell_w.get(ctx, obj), ch = (s16)SC::cell_h.get(ctx, obj);
    s32 x = (s16)(SC::x0.get(ctx, obj) + cw * m), y = (s16)(SC::y0.get(ctx, obj) + ch * q);
    vcall(ctx, e, 0, SE::slot_cell, ra, (u32)x, (u32)y, (u32)cw, (u32)ch);
}

}  // namespace

void local_uniform_scale(GuestContext* ctx, u32 obj, f32 s, u32 ra) {
    Frame f(ctx, 0x40);
    u32 scale = f.at(0), local = obj + BillboardDrawable::local_matrix;
    call(ctx, func_002AC130, ra, local);
    call(ctx, func_002AC130, ra, scale);
    for (u32 k = 0; k < 3; ++k) st_f(ctx, scale + 20 * k, s);  // no poll: the diagonal
    call(ctx, func_00106578, ra, local, local, scale);
}

GUEST_FUNCTION_EU(0x001D7E20, 0x130, func_001D7E20) {
    u32 obj = arg<0>(ctx), colour = arg<1>(ctx), x = arg<2>(ctx), y = arg<3>(ctx), w = arg<4>(ctx), h = arg<5>(ctx);
    f32 base = arg_f<0>(ctx);
    call(ctx, func_001ED930, self, obj);
    FS::base.set(ctx, obj, base);
    st128(ctx, obj + FS::colour, ld128(ctx, colour));
    u32 e = flicker_element(ctx, obj);
    flicker_element_begin(ctx, e, self);
    vcall(ctx, e, 0, SE::slot_size, self, 1.0f, 1.0f);
    vcall(ctx, e, 0, SE::slot_cell, self, x, y, w, h);
    vcall(ctx, e, 0, SE::slot_commit, self);
    flicker_link(ctx, obj, e, self);
}

GUEST_FUNCTION_EU(0x001D7CB0, 0x110, func_001D7CB0) {
    u32 obj = arg<0>(ctx);
    if (flicker_tick(ctx, obj, arg_f<0>(ctx))) {
        f32 r = random_unit(ctx, self), b = FS::base.get(ctx, obj), low = fmul(0.95f, b);
        local_uniform_scale(ctx, obj, fadd(low, fmul(fsub(fmul(1.05f, b), low), r)), self);
        FS::timer.set(ctx, obj, fsub(FS::timer.get(ctx, obj), FS::interval.get(ctx, obj)));
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001D7DC0, 0x20, func_001D7DC0) {
    u32 obj = arg<0>(ctx);
    FS::timer.set(ctx, obj, 0.0f);
    call(ctx, func_001ED6F0, self, obj, arg<1>(ctx), arg<2>(ctx));
}

GUEST_FUNCTION_EU(0x001D7DE0, 0x40, func_001D7DE0) { sprite_part_release(ctx, arg<0>(ctx), FS::element.offset, self); }

GUEST_FUNCTION_EU(0x001D7BE0, 0x10, func_001D7BE0) { FS::base.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }

GUEST_FUNCTION_EU(0x001D7BF0, 0xC0, func_001D7BF0) {
    u32 obj = arg<0>(ctx), rect = arg<1>(ctx);
    u32 v[4];
    for (u32 k = 0; k < 4; ++k) v[k] = (u32)(s32)(s16)cvt_w_s(fmul(ld_f(ctx, rect + 4 * k), 256.0f));  // no poll: four floats
    u32 e = FS::element.get(ctx, obj);
    if (e == 0) return;  // released: no element to give the rectangle to
    vcall(ctx, e, 0, SE::slot_texels, self, v[0], v[1], v[2], v[3]);
    vcall(ctx, e, 0, SE::slot_commit, self);
}

GUEST_FUNCTION_EU(0x001D8070, 0x250, func_001D8070) {
    u32 obj = arg<0>(ctx), colour = arg<1>(ctx);
    f32 scale = arg_f<0>(ctx);
    const u32 in2 = arg<2>(ctx), in3 = arg<3>(ctx), in4 = arg<4>(ctx), in5 = arg<5>(ctx), in6 = arg<6>(ctx), in7 = arg<7>(ctx);
    call(ctx, func_001ED930, self, obj);
    FS::base.set(ctx, obj, scale);
    st128(ctx, obj + FS::colour, ld128(ctx, colour));
    SC::x0.set(ctx, obj, (u16)in2);
    SC::y0.set(ctx, obj, (u16)in3);
    SC::cell_w.set(ctx, obj, (u16)in4);
    SC::cell_h.set(ctx, obj, (u16)in5);
    SC::columns.set(ctx, obj, (u16)in6);
    SC::frames.set(ctx, obj, (u16)in7);
    u32 e = flicker_element(ctx, obj);
    flicker_element_begin(ctx, e, self);
    s32 cw = (s16)SC::cell_w.get(ctx, obj), ch = (s16)SC::cell_h.get(ctx, obj);
    f32 fw = cvt_s_w(cw), fh = cvt_s_w(ch);
    // The longer side is 1.0, the other keeps the cell's aspect.
    if (cw > ch) vcall(ctx, e, 0, SE::slot_size, self, 1.0f, fdiv(fh, fw));
    else vcall(ctx, e, 0, SE::slot_size, self, fdiv(fw, fh), 1.0f);
    vcall(ctx, e, 0, SE::slot_cell, self, (u32)(s32)(s16)SC::x0.get(ctx, obj), (u32)(s32)(s16)SC::y0.get(ctx, obj),
          (u32)cw, (u32)ch);
    vcall(ctx, e, 0, SE::slot_commit, self);
    flicker_link(ctx, obj, e, self);
    local_uniform_scale(ctx, obj, scale, self);
}

GUEST_FUNCTION_EU(0x001D7F50, 0xC0, func_001D7F50) {
    u32 obj = arg<0>(ctx);
    if (flicker_tick(ctx, obj, arg_f<0>(ctx))) {
        // A frame count of 0 never wraps: the EE's division leaves the dividend as the remainder.
        s32 frame = rem32((s16)SC::frame.get(ctx, obj) + 1, (s16)SC::frames.get(ctx, obj));
        SC::frame.set(ctx, obj, (u16)frame);
        flicker_sheet_cell(ctx, obj, self);
        FS::timer.set(ctx, obj, fsub(FS::timer.get(ctx, obj), FS::interval.get(ctx, obj)));
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001D8010, 0x20, func_001D8010) {
    u32 obj = arg<0>(ctx);
    FS::timer.set(ctx, obj, 0.0f);
    SC::frame.set(ctx, obj, 0);
    call(ctx, func_001ED6F0, self, obj, arg<1>(ctx), arg<2>(ctx));
}

GUEST_FUNCTION_EU(0x001D8030, 0x40, func_001D8030) { sprite_part_release(ctx, arg<0>(ctx), FS::element.offset, self); }

// The sheet-cycle sprite's release through the root part's table (this - 144) and the element
// part's (this - 688).
GUEST_FUNCTION_EU(0x001CA2B0, 0x10, func_001CA2B0) {
    set_reg(ctx, A0, arg<0>(ctx) - ParticleEmitter::root);
    jump(ctx, func_001D8030);
}
GUEST_FUNCTION_EU(0x001CA2D0, 0x10, func_001CA2D0) {
    set_reg(ctx, A0, arg<0>(ctx) - FS::element_part);
    jump(ctx, func_001D8030);
}

}  // namespace guest
