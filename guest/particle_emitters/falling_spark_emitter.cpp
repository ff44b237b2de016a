// The falling spark emitter: a spark every 0.3 time units between the followed node's last and
// current positions, each falling, shrinking and fading as one sprite of the base's MeshStream.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE_EU(func_001C9B60);  // falling spark base set-up
GUEST_DECLARE_EU(func_001C95F0);  // its release
GUEST_DECLARE_EU(func_001CA1E0);  // spark start
GUEST_DECLARE_EU(func_001C9F10);  // spark step
GUEST_DECLARE_EU(func_001EA6C0);  // normal alpha blending

namespace {
namespace FSE = FallingSparkEmitter;

constexpr u32 falling_flag_start = 0x004FFAA0;  // gp - 31952

// The index is not checked, so callers keep i below count; records sit 48 bytes apart, so record 3
// starts at byte 144.
u32 falling_record(GuestContext* ctx, u32 obj, u32 i) { return ParticleField::records.get(ctx, obj) + FadeRecord::bytes * i; }

}  // namespace

GUEST_FUNCTION_EU(0x001D3BC0, 0x130, func_001D3BC0) {
    u32 obj = arg<0>(ctx);
    Frame f(ctx, 0x10);
    u32 uv = f.at(0);
    element_vector(ctx, uv, 0.501953125f, 0.501953125f, 0.623046875f, 0.623046875f);
    call(ctx, func_001C9B60, self, obj, 128u, uv, 10.0f, 1.0f, 0.3f, 60.0f);
    // Runs after the base set-up because it reads count, records and scale back from the object;
    // each size becomes scale times 0.8 plus a random share of about 0.2.
    for (u32 i = 0; i < ParticleField::count.get(ctx, obj); ++i) {
        poll(ctx);
        f32 k = fadd(0.8f, fmul(0.19999999f, random_unit(ctx, self)));
        FadeRecord::size.set(ctx, falling_record(ctx, obj, i), fmul(k, ParticleField::scale.get(ctx, obj)));
    }
    call(ctx, func_001EA6C0, self, obj);
}

// Restarts the pool from record 0 with every record inactive. The node is read here without a null
// test, so a caller must pass one, although the step accepts a null node.
GUEST_FUNCTION_EU(0x001D3AB0, 0xF0, func_001D3AB0) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), node = arg<2>(ctx);
    ParticleField::spawning.set(ctx, obj, 1);
    ParticleField::accumulator.set(ctx, obj, 0.0f);
    ParticleField::slot.set(ctx, obj, 0);
    for (u32 i = 0; i < ParticleField::count.get(ctx, obj); ++i) {
        poll(ctx);
        FadeRecord::active.set(ctx, falling_record(ctx, obj, i), 0);
        call(ctx, func_002B8730, self, ParticleField::mesh.get(ctx, obj) + SpriteStream::block, i, falling_flag_start);
    }
    call(ctx, func_001EBD20, self, obj, a1, 0u);
    FSE::node.set(ctx, obj, node);
    st128(ctx, obj + FSE::last, ld128(ctx, node + NodeWorld::translation));
    // Replaces the zero set above. The step tests only the sign: a negative accumulator means
    // waiting, and no time is added to it meanwhile.
    ParticleField::accumulator.set(ctx, obj, -99.0f);
}

GUEST_FUNCTION_EU(0x001D3810, 0x2A0, func_001D3810) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    f32 p[3] = {0.0f, 0.0f, 0.0f};
    if (u32 node = FSE::node.get(ctx, obj))
        for (u32 c = 0; c < 3; ++c) p[c] = ld_f(ctx, node + NodeWorld::translation + 4 * c);  // no poll: three components
    u32 last = obj + FSE::last;
    f32 l[3] = {ld_f(ctx, last), ld_f(ctx, last + 4), ld_f(ctx, last + 8)};
    if (ParticleField::accumulator.get(ctx, obj) < 0.0f) {
        // Waiting for the followed node's first move.
        if (p[0] != l[0] || p[1] != l[1] || p[2] != l[2]) {
            // The first move is only stored as the new start point, so sparks begin on the
            // following step and none are laid along this stretch.
            element_vector(ctx, last, p[0], p[1], p[2], 1.0f);
            ParticleField::accumulator.set(ctx, obj, 0.0f);
        }
        return ret(ctx, 0);
    }
    f32 old = ParticleField::accumulator.get(ctx, obj);
    ParticleField::accumulator.set(ctx, obj, fadd(old, dt));
    Frame f(ctx, 0x10);
    u32 q = f.at(0);
    // Several sparks can start in one step. The interval must be above zero, or the accumulator
    // would never drop below it.
    while (ParticleField::accumulator.get(ctx, obj) >= ParticleField::interval.get(ctx, obj) &&
           ParticleField::spawning.get(ctx, obj) != 0) {
        poll(ctx);
        f32 timer = ParticleField::accumulator.get(ctx, obj);
        // Fraction of the way from the last position to the current one. With old 0.2, dt 0.5 and
        // interval 0.3, the timer runs 0.7 then 0.4, giving 0 and 0.6, and 0.1 is carried over.
        f32 back = fsub(1.0f, fdiv(fsub(timer, old), dt));
        element_vector(ctx, q, fadd(l[0], fmul(back, fsub(p[0], l[0]))), fadd(l[1], fmul(back, fsub(p[1], l[1]))),
                       fadd(l[2], fmul(back, fsub(p[2], l[2]))), 1.0f);
        u32 cursor = ParticleField::slot.get(ctx, obj);
        call(ctx, func_001CA1E0, self, falling_record(ctx, obj, cursor), q, timer, 30.0f);
        cursor += 1;
        // The cursor wraps without looking at active, so a full pool reuses its longest-standing
        // record.
        if (cursor >= ParticleField::count.get(ctx, obj)) cursor = 0;
        ParticleField::slot.set(ctx, obj, (u16)cursor);
        ParticleField::accumulator.set(ctx, obj, fsub(timer, ParticleField::interval.get(ctx, obj)));
    }
    // The node's full translation row, as the start takes it; the spawn points keep w = 1.
    if (u32 node = FSE::node.get(ctx, obj)) st128(ctx, last, ld128(ctx, node + NodeWorld::translation));
    else element_vector(ctx, last, 0.0f, 0.0f, 0.0f, 1.0f);
    // Reports 1 only when spawning is off and no record is still active after its step.
    u32 finished = ParticleField::spawning.get(ctx, obj) == 0 ? 1 : 0;
    for (u32 i = 0; i < ParticleField::count.get(ctx, obj); ++i) {
        poll(ctx);
        u32 rec = falling_record(ctx, obj, i);
        // Sparks started above are stepped here too, in the same call; record i always goes with
        // index i of the mesh.
        call(ctx, func_001C9F10, self, rec, ParticleField::mesh.get(ctx, obj), i, dt, ParticleField::drift.get(ctx, obj));
        if (FadeRecord::active.get(ctx, rec) != 0) finished = 0;
    }
    ret(ctx, finished);
}

// The followed node is only borrowed, so nothing is released for it here.
GUEST_FUNCTION_EU(0x001D3BA0, 0x20, func_001D3BA0) { call(ctx, func_001C95F0, self, arg<0>(ctx)); }

}  // namespace guest
