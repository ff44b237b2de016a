// The helix trail: three steps per time unit, 192 that grow the ribbon along a widening helix,
// then 190 that add one point and drop two from the tail; a sprite rides on the tip.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

// Draws a ribbon and a sprite that follow one helix, computed from a step number alone. The set-up
// allocates both elements and links them to the render owner; the restart empties the ribbon and
// returns the sprite to the origin. The update compares the running time with the step number, and
// for each step due it feeds the next point to the ribbon and puts the sprite there. Points stay
// in the emitter's own space, and the world matrix is applied when the elements are updated for
// drawing or the tip is asked for. The release destroys both elements before the base release.
GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE_JP(cosf, 0x0011F450);
GUEST_DECLARE_EU(func_0018D550);  // texel rectangle, helix form
GUEST_DECLARE2(func_001918C0, 0x001918C0, 0x00192800);  // QuadParticle constructor
GUEST_DECLARE_EU(func_00191820);  // its destructor
GUEST_DECLARE2(func_0018B420, 0x0018B420, 0x0018C360);  // quad update with a matrix
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix

namespace {
namespace HX = HelixTrailEmitter;
namespace HS = HeadSpriteElement;

// H(n) = (r cos a, r sin a, 0.3 n, 1) with a = n pi / 16 and r = 5 n / 192.
void helix_point(GuestContext* ctx, u32 out, u32 n, u32 ra) {
    // One turn takes 32 steps. For n = 16 the angle is pi and the radius 0.417, giving (-0.417, 0,
    // 4.8); at n = 192 the radius reaches 5 after six turns, and it goes on widening after that.
    f32 fn = cvt_s_w((s32)n);
    f32 a = fmul(2.0f, fmul(fmul(fn, 0.03125f), 3.14159265f));
    f32 r = fmul(fdiv(fn, 192.0f), 5.0f);
    call(ctx, cosf, ra, a);
    // Read before sinf is called, since both functions return through the same place in the
    // context.
    f32 c = ret_f_of(ctx);
    call(ctx, sinf, ra, a);
    f32 s = ret_f_of(ctx);
    element_vector(ctx, out, fmul(r, c), fmul(r, s), fmul(fn, 0.3f), 1.0f);
}

void helix_place_sprite(GuestContext* ctx, u32 obj, u32 at, u32 ra) {
    u32 sprite = HX::sprite.get(ctx, obj);
    vcall(ctx, sprite, 0, HS::slot_place, ra, at);
}

// Unlinks and destroys the element in the word at obj + field, then clears it.
void helix_drop(GuestContext* ctx, u32 obj, u32 field, u32 ra) {
    // A cleared word means there is nothing to drop, so a repeated release does no harm.
    if (ld<u32>(ctx, obj + field) == 0) return;
    call(ctx, func_002A27A0, ra, ParticleEmitter::render_owner.get(ctx, obj), ld<u32>(ctx, obj + field));
    // The word is read again because the unlink call runs in between; if it is empty by then,
    // there is nothing left to destroy.
    if (u32 element = ld<u32>(ctx, obj + field)) vcall(ctx, element, 0, HS::slot_destroy, ra, 1u);
    st<u32>(ctx, obj + field, 0);
}

}  // namespace

GUEST_FUNCTION_EU(0x001D3690, 0x180, func_001D3690) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_001ED930, self, obj);
    // Every later step works on both elements: without them the set-up cannot go on.
    u32 trail = pe_alloc_checked(ctx, func_00100670, TrailElementClass::size, self, "func_001D3690");
    trail_element_build(ctx, trail, HX::points, self);
    HX::trail.set(ctx, obj, trail);
    call(ctx, func_0018C420, self, trail);
    call(ctx, func_0018D550, self, trail, 176u, 0u, 32u, 32u);
    RibbonElement::width.set(ctx, trail, 1.0f);
    Frame f(ctx, 0x10);
    u32 white = f.at(0);
    element_vector(ctx, white, 1.0f, 1.0f, 1.0f, 1.0f);
    call(ctx, func_0018CDA0, self, trail, white);
    u32 owner = ParticleEmitter::render_owner.get(ctx, obj);
    call(ctx, func_002A27F0, self, owner, trail);
    u32 sprite = pe_alloc_checked(ctx, func_00100670, HS::size, self, "func_001D3690");
    call(ctx, func_001918C0, self, sprite);
    // The constructor must run first and these tables come after it, so that the virtual calls
    // below reach this element's own methods.
    ParticleElement::vtable.set(ctx, sprite, HS::vt);
    ParticleElement::second_vtable.set(ctx, sprite, HS::vt_second);
    HX::sprite.set(ctx, obj, sprite);
    vcall(ctx, sprite, 0, HS::slot_init, self);
    vcall(ctx, sprite, 0, HS::slot_size, self, 2.0f, 2.0f);
    vcall(ctx, sprite, 0, HS::slot_texels, self, 176u, 0u, 32u, 32u);
    call(ctx, func_002A27F0, self, ParticleEmitter::render_owner.get(ctx, obj), sprite);
    vcall(ctx, obj, 8, ParticleEmitter::slot_setup_done, self);
    HX::timer.set(ctx, obj, 0.0f);
    HX::word636.set(ctx, obj, (u16)HX::grown);
    HX::step.set(ctx, obj, 0);
}

GUEST_FUNCTION_EU(0x001D3510, 0x80, func_001D3510) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    HX::timer.set(ctx, obj, 0.0f);
    HX::step.set(ctx, obj, 0);
    // Empties the ribbon but keeps the element, so the set-up must have run before.
    TrailElement::count.set(ctx, HX::trail.get(ctx, obj), 0);
    Frame f(ctx, 0x10);
    u32 origin = f.at(0);
    // This is the helix point for n = 0, so the sprite waits where the first step will put it.
    element_vector(ctx, origin, 0.0f, 0.0f, 0.0f, 1.0f);
    helix_place_sprite(ctx, obj, origin, self);
    call(ctx, func_001ED6F0, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001D2F60, 0x5B0, func_001D2F60) {
    u32 obj = arg<0>(ctx);
    f32 timer = fadd(HX::timer.get(ctx, obj), arg_f<0>(ctx));
    HX::timer.set(ctx, obj, timer);
    u32 n = HX::step.get(ctx, obj);
    // Tested before any stepping: the call that runs the last step still answers 0, and later
    // calls answer 1 until a restart.
    if (n >= HX::done) {
        ret(ctx, 1);
        return;
    }
    // The timer holds the total time and is never reduced; step n is due once it exceeds n / 3.
    // With n = 2 and a timer of 1.0, step 2 runs (1.0 > 0.667) and step 3 waits, as 1.0 is not
    // above 1.0.
    if (timer <= fdiv(cvt_s_w((s32)n), 3.0f)) {
        ret(ctx, 0);
        return;
    }
    // Decided once per call, so an update that catches up across the limit treats all its steps as
    // growing.
    bool growing = n < HX::grown;
    u32 trail = HX::trail.get(ctx, obj);
    Frame f(ctx, 0x10);
    u32 h = f.at(0);
    do {
        poll(ctx);
        helix_point(ctx, h, n, self);
        // The point is handed over before the call with 1 that adds it. The two calls with 0 then
        // each drop one, so the ribbon shrinks by one per step: 192 points become 2 after 190
        // steps.
        call(ctx, func_0018C3C0, self, trail, h);
        call(ctx, func_0018C2D0, self, trail, 1u);
        if (!growing) {
            call(ctx, func_0018C2D0, self, trail, 0u);
            call(ctx, func_0018C2D0, self, trail, 0u);
        }
        helix_place_sprite(ctx, obj, h, self);
        n += 1;
        HX::step.set(ctx, obj, (u16)n);
    } while (fdiv(cvt_s_w((s32)n), 3.0f) < timer);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001D2EB0, 0xB0, func_001D2EB0) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    call(ctx, func_002AC130, self, m);
    matrix_copy(ctx, m, obj + ParticleEmitter::world_matrix);
    call(ctx, func_0018B840, self, HX::trail.get(ctx, obj), m);
    // Copied afresh so that the sprite gets the unchanged world matrix, whatever the ribbon's call
    // did to m.
    matrix_copy(ctx, m, obj + ParticleEmitter::world_matrix);
    call(ctx, func_0018B420, self, HX::sprite.get(ctx, obj), m);
    call(ctx, func_001ED570, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001D3590, 0x90, func_001D3590) {
    u32 obj = arg<0>(ctx);
    helix_drop(ctx, obj, HX::trail.offset, self);
    helix_drop(ctx, obj, HX::sprite.offset, self);
    call(ctx, func_001ED910, self, obj);
}

GUEST_FUNCTION_EU(0x001D2C90, 0x220, func_001D2C90) {
    u32 out = arg<0>(ctx), obj = arg<1>(ctx);
    Frame f(ctx, 0x20);
    u32 h = f.at(0);
    // The step word already holds the next step to run, so after step 5 the sprite sits at point 5
    // while this answers point 6, in world space.
    helix_point(ctx, h, HX::step.get(ctx, obj), self);
    call(ctx, func_002ACE80, self, out, h, obj + ParticleEmitter::world_matrix);
}

GUEST_FUNCTION_EU(0x001D3620, 0x70, func_001D3620) {
    u32 element = arg<0>(ctx), flags = arg<1>(ctx);
    if (element != 0) {
        ParticleElement::vtable.set(ctx, element, HS::vt);
        ParticleElement::second_vtable.set(ctx, element, HS::vt_second);
        // Flags of 0 leave the memory to the call below, which frees according to the caller's
        // flags. A null element skips all of this and is returned as it is.
        call(ctx, func_00191820, self, element, 0u);
        object_free_by_flags(ctx, element, flags, self);
    }
    ret(ctx, element);
}

}  // namespace guest
