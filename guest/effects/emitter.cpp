// The emitting effect class: the set-up of its particle pool and mesh, the restart, the start
// that follows a node, and the release of both.
#include "guest/effects/effects.h"

namespace guest {

// Builds, restarts and releases an emitter's two parallel stores, an array of particle records and
// a mesh object in which element i draws record i. Set-up allocates both and attaches the mesh to
// the list item; restart switches the records off and resets the counters; release detaches and
// frees. The following variant stores its extra fields and then relies on the base routines.
// Restart needs a finished set-up, except when the count is 0, the state release leaves behind.
GUEST_DECLARE_EU(func_001EBF90);  // drawable reset
GUEST_DECLARE_EU(func_001EBF50);  // colour detach
GUEST_DECLARE_EU(func_001EBD20);  // virtual slot +164
GUEST_DECLARE_EU(func_001EBCF0);  // virtual slot +168
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE_EU(func_002B8160);  // mesh stream object constructor
GUEST_DECLARE_EU(func_002B8BB0);  // element position
GUEST_DECLARE_EU(func_002B8A90);  // element colour
GUEST_DECLARE_EU(func_002B88F0);  // element corners
GUEST_DECLARE_EU(func_002B8820);  // element channel 1
GUEST_DECLARE_EU(func_002B8730);  // element draw-off bit
GUEST_DECLARE_EU(func_002A27F0);  // list attach
GUEST_DECLARE_EU(func_002A27A0);  // list detach
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix

namespace {
constexpr u32 emitter_setup_visibility = 0x004FFAE4, emitter_restart_visibility = 0x004FFAE8;
constexpr u32 emitter_mesh_size = 144;
constexpr f32 emitter_below_tenth = 0x1.999998p-4f;  // one unit below the float nearest to 0.1
}  // namespace

// The count is cut to 16 bits, so 0x10005 gives 5 particles. The fields are written after the
// reset call, and the pool size is taken from the stored count.
GUEST_FUNCTION_EU(0x001DEE60, 0x320, func_001DEE60) {
    u32 e = arg<0>(ctx), count = arg<1>(ctx) & 0xFFFF, channel1 = arg<2>(ctx);
    f32 scale = arg_f<0>(ctx), gravity = arg_f<1>(ctx), interval = arg_f<2>(ctx), lifetime = arg_f<3>(ctx);
    call(ctx, func_001EBF90, self, e);
    EffectEmitter::count.set(ctx, e, (u16)count);
    EffectEmitter::scale.set(ctx, e, scale);
    EffectEmitter::gravity.set(ctx, e, gravity);
    EffectEmitter::interval.set(ctx, e, interval);
    EffectEmitter::lifetime.set(ctx, e, lifetime);
    u32 n = EffectEmitter::count.get(ctx, e);
    // The extra 16 bytes come ahead of the records: 100 particles need 100 * 48 + 16 = 4816 bytes.
    u32 bytes = n * EffectParticle::record_size + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    // The set-up has no path for a pool or a mesh the heap cannot supply.
    if (block == 0) fatal(ctx, "effect emitter set-up (func_001DEE60): no memory for a %u-byte particle array", bytes);
    // The pointer kept is the one returned by the array construction, not the heap block;
    // func_001DEA50 subtracts 16 from it to get the block back.
    EffectEmitter::particles.set(
        ctx, e, call(ctx, func_00102580, self, block, 0x001DF180u, 0u, EffectParticle::record_size, n));
    u32 mesh = call(ctx, func_00100670, self, emitter_mesh_size);
    if (mesh == 0) fatal(ctx, "effect emitter set-up (func_001DEE60): no memory for a %u-byte mesh object", emitter_mesh_size);
    call(ctx, func_002B8160, self, mesh, n);
    EffectEmitter::mesh.set(ctx, e, mesh);
    vcall(ctx, mesh, 0, 12, self, 88u);
    Frame f(ctx, 0x30);
    u32 position = f.at(0), colour = f.at(16), corners = f.at(24);
    // The count and both pointers are read again in each pass, because the calls in the loop may
    // change guest memory.
    for (u32 i = 0; i < EffectEmitter::count.get(ctx, e); ++i) {
        poll(ctx);
        u32 r = EffectEmitter::particles.get(ctx, e) + EffectParticle::record_size * i;
        u32 b = EffectEmitter::mesh.get(ctx, e) + EffectEmitter::mesh_block;
        // A random value from 0 to 1 gives 2 to 4 times the scale; with a scale of 0.5 the size is
        // between 1 and 2.
        f32 size = fmul(fadd(2.0f, fmul(2.0f, effects_random_unit(ctx, self))), scale);
        EffectParticle::size.set(ctx, r, size);
        effects_random_unit(ctx, self);  // drawn for the generator's sake: the spawn sets the velocity
        // Gives an alpha from 0.3 to just about 0.4. It is the third random draw for the particle,
        // so adding or dropping a draw would shift all later values.
        EffectParticle::alpha.set(ctx, r, fadd(0.3f, fmul(emitter_below_tenth, effects_random_unit(ctx, self))));
        call(ctx, func_002B8BB0, self, b, i, position);
        st<u32>(ctx, colour, 0x00808080u);
        call(ctx, func_002B8A90, self, b, i, colour);
        st_f(ctx, corners, size);
        st_f(ctx, corners + 4, size);
        call(ctx, func_002B88F0, self, b, i, corners);
        call(ctx, func_002B8820, self, b, i, channel1);
        call(ctx, func_002B8730, self, b, i, emitter_setup_visibility);
    }
    // The mesh is attached only after its elements are filled in, and the result of the attach
    // call is returned.
    ret(ctx, call(ctx, func_002A27F0, self, EffectEmitter::list_item.get(ctx, e), EffectEmitter::mesh.get(ctx, e)));
}

// Takes the fifth float argument for itself and jumps with the other arguments untouched, so the
// base set-up returns straight to the caller.
GUEST_FUNCTION_EU(0x001DE9B0, 0x20, func_001DE9B0) {
    FollowingEmitter::duration.set(ctx, arg<0>(ctx), arg_f<4>(ctx));
    jump(ctx, func_001DEE60);
}

GUEST_FUNCTION_EU(0x001DEAD0, 0xB0, func_001DEAD0) {
    u32 e = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    EffectEmitter::emitting.set(ctx, e, 1);
    EffectEmitter::accumulator.set(ctx, e, 0.0f);
    EffectEmitter::next.set(ctx, e, 0);
    // After a release the count is 0, so the loop touches neither the particle array nor the mesh,
    // both null by then.
    for (u32 i = 0; i < EffectEmitter::count.get(ctx, e); ++i) {
        poll(ctx);
        EffectParticle::active.set(ctx, EffectEmitter::particles.get(ctx, e) + EffectParticle::record_size * i, 0);
        call(ctx, func_002B8730, self, EffectEmitter::mesh.get(ctx, e) + EffectEmitter::mesh_block, i,
             emitter_restart_visibility);
    }
    ret(ctx, call(ctx, func_001EBD20, self, e, a1, a2));
}

GUEST_FUNCTION_EU(0x001DE9D0, 0x80, func_001DE9D0) {
    u32 e = arg<0>(ctx), a1 = arg<1>(ctx), node = arg<2>(ctx);
    FollowingEmitter::elapsed.set(ctx, e, 0.0f);
    FollowingEmitter::followed.set(ctx, e, node);
    // The restart gets 0 in place of the node, which this class keeps in its own field.
    u32 result = call(ctx, func_001DEAD0, self, e, a1, 0u);
    // Without a node the previous position keeps its old value. With one, the matrix at the node's
    // +64 is copied and its fourth row, the translation, becomes the starting position.
    if (FollowingEmitter::followed.get(ctx, e) != 0) {
        Frame f(ctx, 0x40);
        u32 m = f.at(0);
        call(ctx, func_002AC130, self, m);
        u32 followed = FollowingEmitter::followed.get(ctx, e);
        for (u32 i = 0; i < 4; ++i) {
            poll(ctx);
            st128(ctx, m + 16 * i, ld128(ctx, followed + 64 + 16 * i));
        }
        st128(ctx, e + FollowingEmitter::previous, ld128(ctx, m + 48));
    }
    // Has to follow the restart, which sets the accumulator to 0.
    EffectEmitter::accumulator.set(ctx, e, -99.0f);
    ret(ctx, result);
}

// Can be run twice: each pointer is cleared after its release, so a second call skips both blocks
// and repeats only the field resets and the colour detach.
GUEST_FUNCTION_EU(0x001DEA50, 0x80, func_001DEA50) {
    u32 e = arg<0>(ctx);
    u32 particles = EffectEmitter::particles.get(ctx, e);
    if (particles != 0) {
        call(ctx, func_00100430, self, particles - 16);
        EffectEmitter::particles.set(ctx, e, 0);
    }
    if (EffectEmitter::mesh.get(ctx, e) != 0) {
        // The mesh is detached while it still exists, so the list item is not left with a pointer
        // to a destroyed object. It is then read again before the virtual call.
        call(ctx, func_002A27A0, self, EffectEmitter::list_item.get(ctx, e), EffectEmitter::mesh.get(ctx, e));
        u32 mesh = EffectEmitter::mesh.get(ctx, e);
        if (mesh != 0) vcall(ctx, mesh, 0, 24, self, 1u);
        EffectEmitter::mesh.set(ctx, e, 0);
    }
    EffectEmitter::emitting.set(ctx, e, 0);
    EffectEmitter::count.set(ctx, e, 0);
    ret(ctx, call(ctx, func_001EBF50, self, e));
}

GUEST_FUNCTION_EU(0x001DEB80, 0x20, func_001DEB80) { jump(ctx, func_001EBCF0); }

}  // namespace guest
