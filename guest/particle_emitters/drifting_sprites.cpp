// The drifting and spinning drift sprites: a camera-facing sprite that fades in over a fifth of its
// life and out over the rest while it drifts and grows, or rises and turns about the view axis.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE(func_00106578);     // the SDK's matrix product B x A
GUEST_DECLARE(func_0013AD00);  // rotation about z

namespace {
namespace DS = DriftingSprite;
namespace SE = SpriteElementSlots;

// The base colour with its alpha faded by the age: in over the first fifth, out over the rest.
void drift_colour(GuestContext* ctx, u32 obj, u32 ra) {
    // With a life of 100, ages 10 and 60 both give a factor of 0.5, and any age from 100 on gives
    // 0. A life of 0 also falls through to 0, so neither division sees a zero divisor.
    f32 life = DS::lifetime.get(ctx, obj), age = DS::age.get(ctx, obj), fifth = fmul(0.2f, life);
    f32 f = age < fifth ? fdiv(age, fifth) : age < life ? fsub(1.0f, fdiv(fsub(age, fifth), fmul(0.8f, life))) : 0.0f;
    Frame fr(ctx, 0x10);
    u32 colour = fr.at(0);
    // The fade works on a copy in the frame. Scaling the stored colour itself would compound the
    // fade from update to update.
    st128(ctx, colour, ld128(ctx, obj + DS::colour));
    st_f(ctx, colour + 12, fmul(ld_f(ctx, colour + 12), f));
    vcall(ctx, obj, 8, ParticleEmitter::slot_colour, ra, colour);
}

void drift_place(GuestContext* ctx, u32 obj) {
    // Writes the translation row of the local matrix. The steps call this last, so the position
    // goes in as it is, untouched by the scale or the turn.
    st128(ctx, obj + BillboardDrawable::local_matrix + 48, ld128(ctx, obj + DS::position));
}

// Moves against the velocity by k x s, bends it in y and grows the sprite to s x (k + 1).
void drift_step(GuestContext* ctx, u32 obj, f32 k, f32 s, u32 ra) {
    // The move is made per call and no elapsed time enters it. As k is the fraction of life gone
    // by in an update, a sprite starts almost still and gathers pace.
    Frame f(ctx, 0x10);
    u32 d = f.at(0), v = obj + DS::velocity, p = obj + DS::position;
    call(ctx, func_002ACFD0, ra, d, v, k);
    call(ctx, func_002ACFD0, ra, d, d, s);
    // The move is subtracted: a velocity of 0.1 in x with k of 0.5 and s of 1.0 shifts the sprite
    // by -0.05.
    for (u32 c = 0; c < 12; c += 4) st_f(ctx, p + c, fsub(ld_f(ctx, p + c), ld_f(ctx, d + c)));  // no poll: three components
    st_f(ctx, v + 4, fadd(ld_f(ctx, v + 4), fmul(s, fmul(0.002f, k))));
    // With s of 2.0 the sprite is 2.0 wide at birth and nears 4.0 at the end of its life.
    local_uniform_scale(ctx, obj, fmul(s, fadd(k, 1.0f)), ra);
    drift_place(ctx, obj);
}

void drift_rewind(GuestContext* ctx, u32 obj, f32 r, u32 ra) {
    // One random r scales the whole vector, so starts differ in speed but not in direction. An r
    // of 0.5 gives 0.05 in x and 0.025 in y.
    element_vector(ctx, obj + DS::velocity, fmul(r, 0.1f), fmul(r, 0.05f), fmul(r, 0.0f), fmul(r, 1.0f));
    element_vector(ctx, obj + DS::position, 0.0f, 0.0f, 0.0f, 1.0f);
    DS::age.set(ctx, obj, 0.0f);
    call(ctx, func_001ED6F0, ra, obj, arg<1>(ctx), arg<2>(ctx));
}

}  // namespace

GUEST_FUNCTION_EU(0x001D9540, 0x100, func_001D9540) {
    u32 obj = arg<0>(ctx);
    f32 life = arg_f<0>(ctx);
    call(ctx, func_001ED930, self, obj);
    Frame f(ctx, 0x10);
    u32 colour = f.at(0);
    element_vector(ctx, colour, 1.0f, 1.0f, 1.0f, 0.5f);
    vcall(ctx, obj, 8, DS::slot_set_colour, self, colour);
    call(ctx, func_001D9000, self, obj, 1.0f);
    // The element is a part inside the object, so its address is an offset from obj, and a null
    // object keeps a null element.
    u32 e = obj != 0 ? obj + DS::element_part : 0;
    DS::element.set(ctx, obj, e);
    vcall(ctx, e, 0, SE::slot_init, self);
    vcall(ctx, e, 0, SE::slot_texels, self, 144u, 88u, 40u, 40u);
    element_vector(ctx, colour, 1.0f, 1.0f, 1.0f, 0.5f);
    vcall(ctx, e, 0, SE::slot_colour, self, colour);
    vcall(ctx, e, 0, SE::slot_commit, self);
    call(ctx, func_002A27F0, self, DS::render_owner.get(ctx, obj), e);
    DS::word148.set(ctx, obj, 0);
    DS::lifetime.set(ctx, obj, life);
}

GUEST_FUNCTION_EU(0x001D9000, 0x130, func_001D9000) {
    u32 obj = arg<0>(ctx);
    f32 s = arg_f<0>(ctx);
    // The scale is stored for later updates to use, but the call also takes a drift step itself,
    // so setting a scale moves the sprite too.
    DS::scale.set(ctx, obj, s);
    f32 k = fmul(fdiv(DS::age.get(ctx, obj), DS::lifetime.get(ctx, obj)), ld_f(ctx, default_draw_step));
    drift_step(ctx, obj, k, s, self);
}

GUEST_FUNCTION_EU(0x001D9200, 0x220, func_001D9200) {
    u32 obj = arg<0>(ctx);
    u32 done = sprite_age_step(ctx, obj, DS::age.offset, DS::lifetime.offset, arg_f<0>(ctx));
    // The colour is sent on every update, also after the end of life, where it makes the sprite
    // fully transparent.
    drift_colour(ctx, obj, self);
    f32 age = DS::age.get(ctx, obj), life = DS::lifetime.get(ctx, obj);
    // The test also keeps the fraction below 1.0, so the sprite stops moving and growing once its
    // life is over.
    if (age < life) drift_step(ctx, obj, fdiv(age, life), DS::scale.get(ctx, obj), self);
    ret(ctx, done);
}

GUEST_FUNCTION_EU(0x001D9420, 0xE0, func_001D9420) {
    u32 obj = arg<0>(ctx);
    drift_rewind(ctx, obj, random_unit(ctx, self), self);
}

GUEST_FUNCTION_EU(0x001D8C50, 0x1F0, func_001D8C50) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 done = sprite_age_step(ctx, obj, DS::age.offset, DS::lifetime.offset, dt);
    drift_colour(ctx, obj, self);
    // The angle advances by spin x dt even when the life is over, but it reaches the matrix only
    // inside the branch below.
    SpinningDriftSprite::angle.set(
        ctx, obj, fadd(SpinningDriftSprite::angle.get(ctx, obj), fmul(SpinningDriftSprite::spin.get(ctx, obj), dt)));
    if (DS::age.get(ctx, obj) < DS::lifetime.get(ctx, obj)) {
        f32 s = DS::scale.get(ctx, obj);
        u32 p = obj + DS::position;
        // The rise grows with the scale: s of 2.0 and a dt of 1.0 lift the sprite by 0.002. The
        // velocity set at the start plays no part in this step.
        st_f(ctx, p + 4, fadd(ld_f(ctx, p + 4), fmul(0.001f, fmul(s, dt))));
        local_uniform_scale(ctx, obj, s, self);
        Frame f(ctx, 0x80);
        u32 r = f.at(0), turn = f.at(64);
        call(ctx, func_0013AEA0, self, r);
        call(ctx, func_0013AD00, self, r, SpinningDriftSprite::angle.addr(obj));
        call(ctx, func_0013ADA0, self, turn, r);
        u32 local = obj + BillboardDrawable::local_matrix;
        // The product is written back over the local matrix, so the scale must come before it and
        // the position after it.
        call(ctx, func_00106578, self, local, local, turn);
        drift_place(ctx, obj);
    }
    ret(ctx, done);
}

GUEST_FUNCTION_EU(0x001D8E40, 0x1C0, func_001D8E40) {
    namespace SD = SpinningDriftSprite;
    u32 obj = arg<0>(ctx);
    // The draws run angle, spin, direction and then velocity, and each takes the next value of the
    // random sequence. The spin lies between 0.005 and 0.01 before its sign is chosen.
    SD::angle.set(ctx, obj, fmul(3.14159274f, random_unit(ctx, self)));
    SD::spin.set(ctx, obj, fadd(0.005f, fmul(0.005f, random_unit(ctx, self))));
    // An odd raw draw turns the other way.
    if ((call(ctx, func_00194460, self) & 1) != 0) SD::spin.set(ctx, obj, fneg(SD::spin.get(ctx, obj)));
    drift_rewind(ctx, obj, random_unit(ctx, self), self);
}

GUEST_FUNCTION_EU(0x001D9130, 0xD0, func_001D9130) {
    u32 obj = arg<0>(ctx);
    // The colour is stored unfaded and then sent with the fade of the current age, so a change in
    // mid-life does not restart the fade.
    st128(ctx, obj + DS::colour, ld128(ctx, arg<1>(ctx)));
    drift_colour(ctx, obj, self);
}

GUEST_FUNCTION_EU(0x001D9500, 0x40, func_001D9500) { sprite_part_release(ctx, arg<0>(ctx), DS::element.offset, self); }

}  // namespace guest
