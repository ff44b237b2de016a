// The emitters' particle pool: the 48-byte records spawned into a ring, aged, moved under
// gravity, faded in and out, shrunk and written into the mesh stream object's vertex block; and
// the three per-frame steps that differ in where new particles appear.
#include "guest/effects/effects.h"

namespace guest {

GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's random generator
GUEST_DECLARE_EU(func_001CA290);  // copies three floats
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // node mark dirty
GUEST_DECLARE_EU(func_002B8A90);  // element colour
GUEST_DECLARE_EU(func_002B8BB0);  // element position
GUEST_DECLARE_EU(func_002B88F0);  // element corners
GUEST_DECLARE_EU(func_002B8730);  // element draw-off bit

namespace {
constexpr u32 particles_live_visibility = 0x004FFAF0, particles_dead_visibility = 0x004FFAEC;
// Scales a 32-bit draw to the unit range: 0x80000000 gives 0.5. A draw near 0xFFFFFFFF can round
// up to 2^32 in the f32 conversion, so the result may be exactly 1.0.
constexpr f32 particles_two_to_minus_32 = 2.3283064e-10f;
constexpr f32 particles_below_fifth = 0x1.999998p-3f;  // the float just below 0.2
}  // namespace

f32 effects_random_unit(GuestContext* ctx, u32 ra) {
    u32 v = call(ctx, func_00194460, ra);
    return fmul((f32)v, particles_two_to_minus_32);
}

static void particles_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

GUEST_FUNCTION_EU(0x001DF180, 0x40, func_001DF180) {
    u32 r = arg<0>(ctx);
    // The blank state is a point at the origin with w = 1, full size, zero alpha and inactive.
    // Alpha and size matter beyond this call, because the spawn in func_001DFDF0 sets neither: a
    // reused record keeps the values it had.
    particles_vec(ctx, r, 0.0f, 0.0f, 0.0f, 1.0f);
    EffectParticle::alpha.set(ctx, r, 0.0f);
    EffectParticle::lifetime.set(ctx, r, 0.0f);
    EffectParticle::age.set(ctx, r, 0.0f);
    EffectParticle::velocity.set(ctx, r, 0.0f);
    EffectParticle::size.set(ctx, r, 1.0f);
    EffectParticle::active.set(ctx, r, 0);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x001DFDF0, 0xB0, func_001DFDF0) {
    u32 r = arg<0>(ctx), position = arg<1>(ctx);
    f32 age = arg_f<0>(ctx), base = arg_f<1>(ctx);
    EffectParticle::active.set(ctx, r, 1);
    // The age need not start at 0: the emission loop passes the accumulated time, so of several
    // particles born in one step the earlier ones start older.
    EffectParticle::age.set(ctx, r, age);
    st128(ctx, r + EffectParticle::position, ld128(ctx, position));
    EffectParticle::velocity.set(ctx, r, 0.0f);
    f32 u = effects_random_unit(ctx, self);
    // The lifetime is 80 to 100 percent of the base, drawn per particle: a base of 2 gives 1.6 to
    // about 2.
    EffectParticle::lifetime.set(ctx, r, fmul(fadd(0.8f, fmul(particles_below_fifth, u)), base));
}

GUEST_FUNCTION_EU(0x001DFB20, 0x2D0, func_001DFB20) {
    u32 r = arg<0>(ctx), mesh = arg<1>(ctx), index = arg<2>(ctx);
    f32 dt = arg_f<0>(ctx), g = arg_f<1>(ctx);
    // An inactive record leaves its mesh element untouched, so the step that ends a particle must
    // itself leave the element hidden.
    if (EffectParticle::active.get(ctx, r) == 0) return;
    u32 block = mesh + EffectEmitter::mesh_block;
    Frame f(ctx, 0x40);
    u32 colour = f.at(0), triple = f.at(16), corners = f.at(32);
    f32 life = EffectParticle::lifetime.get(ctx, r);
    f32 age = fadd(EffectParticle::age.get(ctx, r), dt);
    EffectParticle::age.set(ctx, r, age);
    // The age is advanced before this test. With an age of 0 or more, a lifetime of 0 goes to the
    // ending below, so the divisions by life here have a positive divisor.
    if (age < life) {
        f32 peak = fmul(EffectParticle::alpha.get(ctx, r), 128.0f);
        f32 rise = fmul(0.4f, life);
        // Alpha rises linearly over the first 40 percent of life and falls to 0 over the rest.
        // With alpha 1 and life 2 the peak of 128 comes at age 0.8; ages 0.4 and 1.4 both give 64.
        f32 a = age < rise ? fmul(peak, fdiv(age, rise)) : fmul(peak, fsub(1.0f, fdiv(fsub(age, rise), fmul(0.6f, life))));
        // Alpha goes in the top byte over a constant 0x808080. The mask keeps eight bits, so a
        // peak of 256 (record alpha 2) would wrap to 0.
        st<u32>(ctx, colour, 0x00808080u | ((u32)(cvt_w_s(a) & 0xFF) << 24));
        call(ctx, func_002B8A90, self, block, index, colour);
        f32 v = EffectParticle::velocity.get(ctx, r);
        // The height moves by the old velocity before gravity changes it. As a spawn sets the
        // velocity to 0, a particle's first update leaves its height alone. A positive g pulls
        // towards smaller y.
        EffectParticle::y.set(ctx, r, fadd(EffectParticle::y.get(ctx, r), fmul(v, dt)));
        EffectParticle::velocity.set(ctx, r, fsub(v, fmul(fmul(0.002f, g), dt)));
        call(ctx, func_001CA290, self, triple, r + EffectParticle::position);
        call(ctx, func_002B8BB0, self, block, index, triple);
        // The side shrinks linearly from full size at age 0 to half at the end of life: size 1,
        // life 2 and age 1 give (2 - 0.5) / 2 = 0.75.
        f32 side = fdiv(fmul(EffectParticle::size.get(ctx, r), fsub(life, fdiv(age, 2.0f))), life);
        st_f(ctx, corners, side);
        st_f(ctx, corners + 4, side);
        call(ctx, func_002B88F0, self, block, index, corners);
        // Sent on every live update, which also undoes the dead value left on this element by the
        // particle that used it before.
        call(ctx, func_002B8730, self, block, index, particles_live_visibility);
        return;
    }
    EffectParticle::age.set(ctx, r, life);
    // Must be cleared within this call: particles_update reads the flag right after it to decide
    // whether the emitter still has live particles.
    EffectParticle::active.set(ctx, r, 0);
    particles_vec(ctx, triple, 0.0f, 0.0f, 0.0f, 0.0f);
    call(ctx, func_002B8BB0, self, block, index, triple);
    st<u32>(ctx, colour, 0x00808080u);
    call(ctx, func_002B8A90, self, block, index, colour);
    call(ctx, func_002B8730, self, block, index, particles_dead_visibility);
}

// Three draws: z, then y, then x, each uniform in [-s, s] with the scale read before each.
static void particles_offset(GuestContext* ctx, u32 e, f32 out[3], u32 ra) {
    // Counting down fixes which random draw goes to which axis; another order would give different
    // positions from the same generator state.
    for (int c = 2; c >= 0; --c) {
        poll(ctx);
        f32 s = EffectEmitter::scale.get(ctx, e);
        f32 u = effects_random_unit(ctx, ra);
        out[c] = fadd(fneg(s), fmul(fsub(s, fneg(s)), u));
    }
}

// Where a step puts its next particle: the offset, halved where asked, around a base point.
struct ParticlesPlace {
    // With scale s the offset then spans [-s/2, s/2] instead of [-s, s].
    bool half;
    f32 base[3];
    bool along;  // the following step: the base moves from the previous to the current position
    f32 previous[3], current[3];
    // The accumulator before this step's dt was added, and that dt; both are read only when
    // `along` is set.
    f32 acc0, dt;
};

static void particles_emit(GuestContext* ctx, u32 e, ParticlesPlace& place, u32 ra) {
    Frame f(ctx, 0x10);
    u32 position = f.at(0);
    for (;;) {
        poll(ctx);
        f32 acc = EffectEmitter::accumulator.get(ctx, e);
        f32 interval = EffectEmitter::interval.get(ctx, e);
        // Equality still spawns. The steps add dt even while emitting is 0, so the time piles up
        // and would be spent at once if emitting were set again.
        if (interval > acc || EffectEmitter::emitting.get(ctx, e) == 0) return;
        // A pool without records has nowhere to spawn; an interval of 0 or less never ends the loop.
        u32 count = EffectEmitter::count.get(ctx, e);
        if (count == 0) return;
        if (interval <= 0.0f) fatal(ctx, "effect emitter 0x%08X: emission interval %g never ends the emission", e, (double)interval);
        f32 off[3];
        particles_offset(ctx, e, off, ra);
        f32 p[3];
        // Places each birth on the path by when it fell due. With acc0 0.05, dt 0.1 and interval
        // 0.05, acc runs 0.15, 0.10, 0.05 and t runs 0, 0.5, 1: the oldest particle lies at the
        // previous position, the newest at the current one.
        f32 t = place.along ? fsub(1.0f, fdiv(fsub(acc, place.acc0), place.dt)) : 0.0f;
        for (int c = 0; c < 3; ++c) {  // no poll: three components
            f32 base = place.along ? fadd(place.previous[c], fmul(fsub(place.current[c], place.previous[c]), t))
                                   : place.base[c];
            f32 o = place.half ? fdiv(off[c], 2.0f) : off[c];
            p[c] = place.along ? fadd(base, o) : o;
        }
        particles_vec(ctx, position, p[0], p[1], p[2], 1.0f);
        u32 index = EffectEmitter::next.get(ctx, e);
        if (index >= count) {  // a ring index past the count: the ring's start
            static bool logged;
            if (!logged) log_line("guest", "effect emitter 0x%08X: ring index %u past its %u records", e, index, count);
            logged = true;
            index = 0;
        }
        // The spawn does not ask whether the record is still active: when the ring comes round too
        // soon, the new particle replaces a living one.
        call(ctx, func_001DFDF0, ra, EffectEmitter::particles.get(ctx, e) + EffectParticle::record_size * index,
             position, acc, EffectEmitter::lifetime.get(ctx, e));
        u32 next = index + 1;
        // With 32 records, index 31 gives 32, which is not below the count, so the ring goes back
        // to 0.
        EffectEmitter::next.set(ctx, e, (u16)(next < EffectEmitter::count.get(ctx, e) ? next : 0));
        // Subtracted only after the spawn, which used the larger value as its age. From 0.25 with
        // an interval of 0.1, two particles start at ages 0.25 and 0.15, and 0.05 carries over to
        // the next step.
        EffectEmitter::accumulator.set(ctx, e, fsub(EffectEmitter::accumulator.get(ctx, e), EffectEmitter::interval.get(ctx, e)));
    }
}

static u32 particles_update(GuestContext* ctx, u32 e, f32 dt, u32 ra) {
    f32 g = fmul(EffectEmitter::scale.get(ctx, e), EffectEmitter::gravity.get(ctx, e));
    // The result is 1 only when emission is off and no record is active after the update, so
    // particles already in flight are played out first.
    u32 done = EffectEmitter::emitting.get(ctx, e) == 0 ? 1 : 0;
    for (u32 i = 0; i < EffectEmitter::count.get(ctx, e); ++i) {
        poll(ctx);
        u32 r = EffectEmitter::particles.get(ctx, e) + EffectParticle::record_size * i;
        call(ctx, func_001DFB20, ra, r, EffectEmitter::mesh.get(ctx, e), i, dt, g);
        // Read after the update, so a particle that expires in this step no longer holds the
        // result at 0.
        if (EffectParticle::active.get(ctx, r) != 0) done = 0;
    }
    return done;
}

GUEST_FUNCTION_EU(0x001DEBA0, 0x2C0, func_001DEBA0) {
    u32 e = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    EffectEmitter::accumulator.set(ctx, e, fadd(EffectEmitter::accumulator.get(ctx, e), dt));
    ParticlesPlace place{};
    // Emission comes before the update, so new particles reach the mesh in the same step. The
    // zeroed place means full-range offsets around the origin.
    particles_emit(ctx, e, place, self);
    ret(ctx, particles_update(ctx, e, dt, self));
}

// The followed node's world position (row 3), or the origin without a node.
static void particles_followed(GuestContext* ctx, u32 e, f32 out[4], u32 ra) {
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    u32 node = FollowingEmitter::followed.get(ctx, e);
    if (node == 0) return;
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    call(ctx, func_002AC130, ra, m);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st128(ctx, m + 16 * i, ld128(ctx, node + 64 + 16 * i));
    }
    // Row 3 starts 48 bytes into the matrix copied from the node's offset 64.
    for (u32 i = 0; i < 4; ++i) out[i] = ld_f(ctx, m + 48 + 4 * i);  // no poll: four words
}

// The duration test of the following and node-placing steps.
static void particles_elapse(GuestContext* ctx, u32 e, f32 dt) {
    f32 elapsed = fadd(FollowingEmitter::elapsed.get(ctx, e), dt);
    FollowingEmitter::elapsed.set(ctx, e, elapsed);
    f32 duration = FollowingEmitter::duration.get(ctx, e);
    // A duration of 0 or less means no limit. Both callers run this before emitting, so the step
    // that reaches the duration spawns nothing more.
    if (duration > 0.0f && !(elapsed < duration)) EffectEmitter::emitting.set(ctx, e, 0);
}

GUEST_FUNCTION_EU(0x001DF1C0, 0x450, func_001DF1C0) {
    u32 e = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    f32 cur[4];
    particles_followed(ctx, e, cur, self);
    u32 prev = e + FollowingEmitter::previous;
    auto store_current = [&] {
        for (u32 i = 0; i < 4; ++i) st_f(ctx, prev + 4 * i, cur[i]);  // no poll: four words
    };
    f32 acc = EffectEmitter::accumulator.get(ctx, e);
    // A negative accumulator means waiting: nothing is emitted, aged or counted towards the
    // duration until the followed position differs from the stored one. That step only resets the
    // accumulator and the stored position; emission can begin with the next.
    if (acc < 0.0f) {
        if (cur[0] != ld_f(ctx, prev) || cur[1] != ld_f(ctx, prev + 4) || cur[2] != ld_f(ctx, prev + 8)) {
            EffectEmitter::accumulator.set(ctx, e, 0.0f);
            store_current();
        }
        return ret(ctx, 0);
    }
    particles_elapse(ctx, e, dt);
    ParticlesPlace place{};
    place.half = true;
    place.along = true;
    for (int c = 0; c < 3; ++c) {  // no poll: three components
        place.previous[c] = ld_f(ctx, prev + 4 * (u32)c);
        place.current[c] = cur[c];
    }
    // Taken before dt is added, since the path fraction in particles_emit measures from the step's
    // start.
    place.acc0 = EffectEmitter::accumulator.get(ctx, e);
    place.dt = dt;
    EffectEmitter::accumulator.set(ctx, e, fadd(place.acc0, dt));
    particles_emit(ctx, e, place, self);
    // This step's end becomes the next one's start, so the path has no gaps, even over steps that
    // spawn nothing.
    store_current();
    ret(ctx, particles_update(ctx, e, dt, self));
}

// The effect's own node takes the followed node's position, none of its rotation or scale.
static void particles_place_node(GuestContext* ctx, u32 e, u32 ra) {
    Frame f(ctx, 0xA0);
    u32 m = f.at(0), v = f.at(64), t = f.at(80);
    u32 node = FollowingEmitter::followed.get(ctx, e);
    call(ctx, func_002AC130, ra, m);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st128(ctx, m + 16 * i, ld128(ctx, node + 64 + 16 * i));
    }
    // The matrix is reduced to v and t is built from v alone, so the rows copied to the effect's
    // node carry nothing else of the followed matrix.
    call(ctx, func_001DFB00, ra, v, m);
    call(ctx, func_001DFA10, ra, t, v);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st128(ctx, e + EffectEmitter::node + 16 * i, ld128(ctx, t + 16 * i));
    }
    // Marked only once all four rows are in place.
    call(ctx, func_002A1E20, ra, e + EffectEmitter::node);
}

GUEST_FUNCTION_EU(0x001DF610, 0x400, func_001DF610) {
    u32 e = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    // A negative accumulator delays the start by one step here, without waiting for movement; the
    // node is already placed when the first particles appear.
    if (EffectEmitter::accumulator.get(ctx, e) < 0.0f) {
        EffectEmitter::accumulator.set(ctx, e, 0.0f);
        particles_place_node(ctx, e, self);
        return ret(ctx, 0);
    }
    EffectEmitter::accumulator.set(ctx, e, fadd(EffectEmitter::accumulator.get(ctx, e), dt));
    particles_elapse(ctx, e, dt);
    particles_place_node(ctx, e, self);
    ParticlesPlace place{};
    // No base point is given: the followed position goes into the effect's node, and the particles
    // get only their halved offsets.
    place.half = true;
    particles_emit(ctx, e, place, self);
    ret(ctx, particles_update(ctx, e, dt, self));
}

}  // namespace guest
