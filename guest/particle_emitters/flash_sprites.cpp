// The flash sprites: a sprite that is its own element (+688), flashing up over a fifth of its
// life and gone at four fifths, while it grows to a final scale or grows and keeps a random turn.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE(func_00106578);     // the SDK's matrix product B x A
GUEST_DECLARE(func_0013AD00);  // rotation about z

namespace {
namespace FL = FlashSprite;
namespace FLE = SpriteElementSlots;

void flash_set_up(GuestContext* ctx, f32 size, u32 x, u32 y, u32 ra) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_001ED930, ra, obj);
    u32 e = obj != 0 ? obj + FL::element_part : 0;
    FL::element.set(ctx, obj, e);
    vcall(ctx, e, 0, FLE::slot_init, ra);
    vcall(ctx, e, 0, FLE::slot_size, ra, size, size);
    vcall(ctx, e, 0, FLE::slot_texels, ra, x, y, 64u, 64u);
    vcall(ctx, e, 0, FLE::slot_commit, ra);
    call(ctx, func_002A27F0, ra, FL::render_owner.get(ctx, obj), e);
}

// The shared envelope: the age clock and the colour; the answer 1 once the lifetime is over.
u32 flash_envelope(GuestContext* ctx, u32 obj, f32 dt, u32 ra) {
    u32 done = sprite_age_step(ctx, obj, FL::age.offset, FL::lifetime.offset, dt);
    f32 life = FL::lifetime.get(ctx, obj), a = FL::age.get(ctx, obj);
    Frame f(ctx, 0x10);
    u32 colour = f.at(0);
    f32 fifth = fmul(0.2f, life), late = fmul(0.8f, life);
    if (a < fifth) element_vector(ctx, colour, 1.0f, 1.0f, 1.0f, fadd(0.5f, fmul(0.5f, fdiv(a, fifth))));
    else if (a < late) element_vector(ctx, colour, 1.0f, 1.0f, 1.0f, fdiv(fsub(late, a), fmul(0.6f, life)));
    else element_vector(ctx, colour, 0.0f, 0.0f, 0.0f, 0.0f);
    vcall(ctx, obj, 8, ParticleEmitter::slot_colour, ra, colour);
    return done;
}

}  // namespace

GUEST_FUNCTION_EU(0x001DB370, 0xC0, func_001DB370) {
    u32 obj = arg<0>(ctx);
    f32 life = arg_f<0>(ctx), scale = arg_f<1>(ctx);
    flash_set_up(ctx, 10.0f, 0, 64, self);
    FL::lifetime.set(ctx, obj, life);
    FL::value.set(ctx, obj, scale);
}

GUEST_FUNCTION_EU(0x001DB730, 0x120, func_001DB730) {
    u32 obj = arg<0>(ctx), variant = arg<1>(ctx);
    f32 life = arg_f<0>(ctx);
    flash_set_up(ctx, 6.0f, variant == 2 ? 64 : 0, 0, self);
    FL::lifetime.set(ctx, obj, life);
}

GUEST_FUNCTION_EU(0x001DB160, 0x1B0, func_001DB160) {
    u32 obj = arg<0>(ctx);
    u32 done = flash_envelope(ctx, obj, arg_f<0>(ctx), self);
    local_uniform_scale(ctx, obj, fmul(fdiv(FL::age.get(ctx, obj), FL::lifetime.get(ctx, obj)), FL::value.get(ctx, obj)), self);
    ret(ctx, done);
}

GUEST_FUNCTION_EU(0x001DB430, 0x210, func_001DB430) {
    u32 obj = arg<0>(ctx);
    u32 done = flash_envelope(ctx, obj, arg_f<0>(ctx), self);
    local_uniform_scale(ctx, obj, fadd(0.5f, fmul(1.25f, fdiv(FL::age.get(ctx, obj), FL::lifetime.get(ctx, obj)))), self);
    Frame f(ctx, 0x80);
    u32 r = f.at(0), turn = f.at(64);
    call(ctx, func_0013AEA0, self, r);
    call(ctx, func_0013AD00, self, r, FL::value.addr(obj));
    call(ctx, func_0013ADA0, self, turn, r);
    // A uniform scale commutes with the turn: the product's order does not matter here.
    u32 local = obj + BillboardDrawable::local_matrix;
    call(ctx, func_00106578, self, local, local, turn);
    ret(ctx, done);
}

GUEST_FUNCTION_EU(0x001DB310, 0x20, func_001DB310) {
    u32 obj = arg<0>(ctx);
    FL::age.set(ctx, obj, 0.0f);
    call(ctx, func_001ED6F0, self, obj, arg<1>(ctx), arg<2>(ctx));
}

GUEST_FUNCTION_EU(0x001DB640, 0xB0, func_001DB640) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    FL::value.set(ctx, obj, fmul(6.28318548f, random_unit(ctx, self)));
    FL::age.set(ctx, obj, 0.0f);
    call(ctx, func_001ED6F0, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001DB330, 0x40, func_001DB330) { sprite_part_release(ctx, arg<0>(ctx), FL::element.offset, self); }
GUEST_FUNCTION_EU(0x001DB6F0, 0x40, func_001DB6F0) { sprite_part_release(ctx, arg<0>(ctx), FL::element.offset, self); }

}  // namespace guest
