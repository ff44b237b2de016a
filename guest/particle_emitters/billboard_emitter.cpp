// The billboard emitter family: particles that drift, drag and rise, each drawn as one rotated
// quad of a RotatedMeshStream; the burst starts, and the stream and spray subclasses that spawn
// two particles per interval around an anchor node.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE_EU(func_002B8160);  // RotatedMeshStream constructor
GUEST_DECLARE_EU(func_002B8620);  // block: rotation
GUEST_DECLARE_EU(func_001CA290);  // copy three floats

namespace {
namespace B = BillboardEmitter;
namespace BS = BillboardStreamEmitter;
namespace BP = BillboardParticle;

// Draw-flag bytes of the guest data (gp - 31944 ... gp - 31924).
constexpr u32 billboard_flag_setup = 0x004FFAA8, billboard_flag_wide = 0x004FFAAC, billboard_flag_dead = 0x004FFAB0,
              billboard_flag_live = 0x004FFAB4, billboard_flag_continuous = 0x004FFAB8,
              billboard_flag_narrow = 0x004FFABC;

u32 billboard_particle(GuestContext* ctx, u32 obj, u32 i) { return B::particles.get(ctx, obj) + BP::size * i; }

// Brings one particle to life: the spawn, the burst starts and the continuous spawns share it.
void billboard_fill(GuestContext* ctx, u32 p, u32 position, u32 velocity, f32 lifetime) {
    // The quad is not touched here. A burst sets its flag itself, while a continuous spawn relies
    // on the step later in the same update to place and show it.
    BP::alive.set(ctx, p, 1);
    BP::age.set(ctx, p, 0.0f);
    st128(ctx, p + BP::position, ld128(ctx, position));
    st128(ctx, p + BP::velocity, ld128(ctx, velocity));
    element_vector(ctx, p + BP::drift, 0.0f, 0.0f, 0.0f, 1.0f);
    BP::lifetime.set(ctx, p, lifetime);
    // With the timer at 0.0 the first step of positive dt takes it below zero, so the zero drift
    // above is replaced by a random one at once.
    BP::drift_timer.set(ctx, p, 0.0f);
}

// Every particle's step through its table; the answer `finished` is cleared by a live one.
u32 billboard_step_all(GuestContext* ctx, u32 obj, f32 dt, u32 finished, u32 ra) {
    // The caller passes 1 when the emitter may finish and 0 while it still emits, so the answer is
    // 1 only when emission is over and no particle is left alive.
    u32 stream = B::stream.get(ctx, obj);
    for (u32 i = 0; i < B::count.get(ctx, obj); ++i) {
        poll(ctx);
        u32 p = billboard_particle(ctx, obj, i);
        vcall(ctx, p, BP::vtable_at, BP::slot_step, ra, stream, i, dt);
        // The flag is read after the step, so a particle that dies in this step no longer holds
        // the emitter open.
        if (BP::alive.get(ctx, p) != 0) finished = 0;
    }
    return finished;
}

// Here h is the half-width of the start cube and j that of the sideways velocity jitter. Nothing
// derives the other values, so a caller must keep two_h at 2 x h, neg_j at -j and two_j at 2 x j.
struct BillboardBurst {
    f32 h, two_h, j, neg_j, two_j;
    u32 flag;
};

// Fills the whole pool at once. Each particle starts at a random point of a cube around the
// origin, and its velocity comes from that same point, so direction follows position.
void billboard_burst(GuestContext* ctx, const BillboardBurst& k, u32 ra) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    B::emitting.set(ctx, obj, 1);
    B::cursor.set(ctx, obj, 0);
    Frame f(ctx, 0x30);
    u32 v = f.at(0), d = f.at(16), p = f.at(32);
    for (u32 i = 0; i < B::count.get(ctx, obj); ++i) {
        poll(ctx);
        // The draws run z, y, x, and each has its own statement because C++ leaves the order of
        // function arguments open. Reordering them would give other particles from the same random
        // sequence.
        f32 z = fmadd(fneg(k.h), k.two_h, random_unit(ctx, ra));
        f32 y = fmadd(fneg(k.h), k.two_h, random_unit(ctx, ra));
        f32 x = fmadd(fneg(k.h), k.two_h, random_unit(ctx, ra));
        element_vector(ctx, v, x, y, z, 1.0f);
        st128(ctx, d, ld128(ctx, v));
        call(ctx, func_002AD410, ra, d);
        f32 jz = fmadd(k.neg_j, k.two_j, random_unit(ctx, ra));
        f32 jx = fmadd(k.neg_j, k.two_j, random_unit(ctx, ra));
        // Only x and z are jittered; y is taken as func_002AD410 left it.
        element_vector(ctx, p, fadd(ld_f(ctx, d), jx), ld_f(ctx, d + 4), fadd(ld_f(ctx, d + 8), jz), 1.0f);
        f32 lifetime = fmadd(60.0f, 20.0f, random_unit(ctx, ra));
        // Despite the short names, v is the position and p the velocity. The lifetime lies between
        // 60 and 80.
        billboard_fill(ctx, billboard_particle(ctx, obj, i), v, p, lifetime);
        call(ctx, func_002B8730, ra, B::stream.get(ctx, obj) + SpriteStream::block, i, k.flag);
    }
    call(ctx, func_001EBD20, ra, obj, a1, a2);
}

// The continuous subclasses' spreads: half-widths of the position and velocity and the
// lifetime range.
struct BillboardSpread {
    // Each half-width s stands for the range from -s to s around the centre, or around zero for
    // the velocity.
    f32 s[3], v[3], low, high;
};

constexpr BillboardSpread billboard_stream_spread = {{1.0f, 1.0f, 1.0f}, {0.3f, 0.3f, 0.3f}, 60.0f, 80.0f};

// Copies the configured spreads out of the object once per update, so every batch of that update
// uses the same values.
BillboardSpread billboard_spray_spread(GuestContext* ctx, u32 obj) {
    BillboardSpread k;
    for (u32 c = 0; c < 3; ++c) {  // no poll: three components
        k.s[c] = ld_f(ctx, obj + BillboardSprayEmitter::position_spread + 4 * c);
        k.v[c] = ld_f(ctx, obj + BillboardSprayEmitter::velocity_spread + 4 * c);
    }
    k.low = BillboardSprayEmitter::life_low.get(ctx, obj);
    k.high = BillboardSprayEmitter::life_high.get(ctx, obj);
    return k;
}

// One particle into the slot at the cursor, scattered around the centre c.
void billboard_spawn_one(GuestContext* ctx, u32 obj, const f32* c, const BillboardSpread& k, u32 ra) {
    // All seven draws are made ahead to fix their order: 0 to 2 are the position's z, y and x, 3
    // to 5 the velocity's z, y and x, and 6 the lifetime.
    f32 r[7];
    for (u32 n = 0; n < 7; ++n) {
        poll(ctx);
        r[n] = random_unit(ctx, ra);
    }
    Frame f(ctx, 0x20);
    u32 position = f.at(0), velocity = f.at(16);
    // Maps u from 0 to 1 onto -s to s. For s of 0.3 and u of 0.75 it gives -0.3 + 0.6 x 0.75 =
    // 0.15.
    auto term = [](f32 s, f32 u) { return fmadd(fneg(s), fsub(s, fneg(s)), u); };
    element_vector(ctx, position, fadd(c[0], term(k.s[0], r[2])), fadd(c[1], term(k.s[1], r[1])),
                   fadd(c[2], term(k.s[2], r[0])), 1.0f);
    element_vector(ctx, velocity, term(k.v[0], r[5]), term(k.v[1], r[4]), term(k.v[2], r[3]), 1.0f);
    f32 lifetime = fmadd(k.low, fsub(k.high, k.low), r[6]);
    u32 cursor = B::cursor.get(ctx, obj), count = B::count.get(ctx, obj);
    // An empty pool has no slot at the cursor: the spawn writes nothing.
    if (cursor < count) {
        // The slot is overwritten even if its particle is still alive, so a pool too small for the
        // spawn rate cuts the oldest particles short.
        billboard_fill(ctx, billboard_particle(ctx, obj, cursor), position, velocity, lifetime);
    } else {
        static bool logged = false;
        if (!logged) log_line("guest", "billboard emitter 0x%08x: spawn cursor %u outside %u particles, skipped", obj, cursor, count);
        logged = true;
    }
    cursor += 1;
    B::cursor.set(ctx, obj, (u16)cursor);
    // The cursor wraps after the last slot: in a pool of 4, slot 3 moves it to 4 and then back to
    // 0. A one-shot emitter stops at this wrap, having gone through its pool once. An empty pool
    // wraps on its first spawn.
    if (cursor >= count) {
        B::cursor.set(ctx, obj, 0);
        if (BS::one_shot.get(ctx, obj) != 0) B::emitting.set(ctx, obj, 0);
    }
}

void billboard_spawn_batch(GuestContext* ctx, u32 obj, const BillboardSpread& k, u32 ra) {
    u32 anchor = BS::anchor.get(ctx, obj);
    // The anchor is read once, without a null test, and both particles scatter around that one
    // centre.
    f32 c[3] = {ld_f(ctx, anchor + NodeWorld::translation), ld_f(ctx, anchor + NodeWorld::translation + 4),
                ld_f(ctx, anchor + NodeWorld::translation + 8)};
    billboard_spawn_one(ctx, obj, c, k, ra);
    // The second spawn does not look at the emitting flag, so if the first one wraps a one-shot
    // pool of odd size, this one still fills slot 0.
    billboard_spawn_one(ctx, obj, c, k, ra);
    // One interval is taken off rather than the timer being cleared, so the remainder carries
    // over. A timer of 2.5 with an interval of 1.0 gives two batches, four particles, and leaves
    // 0.5.
    BS::timer.set(ctx, obj, fsub(BS::timer.get(ctx, obj), BS::interval.get(ctx, obj)));
}

// A spawn interval of 0 or less never empties the timer: a batch loop that only the interval
// can end would spawn for ever.
void billboard_interval_check(GuestContext* ctx, u32 obj, const char* who) {
    // The callers test this only when a batch loop is about to run, so an emitter that never
    // reaches its loop may hold such an interval.
    f32 interval = BS::interval.get(ctx, obj);
    if (KV_UNLIKELY(!(interval > 0.0f)))
        fatal(ctx, "%s: a spawn interval of %g never ends the spawn loop", who, (double)interval);
}

// Starts with an empty pool: every particle is marked dead and its quad gets the continuous flag,
// and the updates then bring particles in through the cursor. The pool must have been built before
// this runs.
void billboard_continuous_start(GuestContext* ctx, u32 ra) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), anchor = arg<2>(ctx);
    B::emitting.set(ctx, obj, 1);
    B::cursor.set(ctx, obj, 0);
    BS::timer.set(ctx, obj, 0.0f);
    for (u32 i = 0; i < B::count.get(ctx, obj); ++i) {
        poll(ctx);
        BP::alive.set(ctx, billboard_particle(ctx, obj, i), 0);
        call(ctx, func_002B8730, ra, B::stream.get(ctx, obj) + SpriteStream::block, i, billboard_flag_continuous);
    }
    // The anchor is kept here for the batches, and the base start below gets 0 in its place.
    BS::anchor.set(ctx, obj, anchor);
    call(ctx, func_001EBD20, ra, obj, a1, 0u);
}

}  // namespace

// Leaves the particle dead, so a step before its first spawn returns at once. The pool build gets
// this function's address as the constructor of each particle.
GUEST_FUNCTION_EU(0x001D1BD0, 0x60, func_001D1BD0) {
    u32 p = arg<0>(ctx);
    element_vector(ctx, p + BP::position, 0.0f, 0.0f, 0.0f, 1.0f);
    element_vector(ctx, p + BP::velocity, 0.0f, 0.0f, 0.0f, 1.0f);
    element_vector(ctx, p + BP::drift, 0.0f, 0.0f, 0.0f, 1.0f);
    BP::lifetime.set(ctx, p, 0.0f);
    BP::age.set(ctx, p, 0.0f);
    BP::drift_timer.set(ctx, p, 0.0f);
    BP::alive.set(ctx, p, 0);
    BP::vtable.set(ctx, p, BP::vt);
    ret(ctx, p);
}

// Builds the pool and gives each quad its starting look. The kind only picks the texture
// rectangle; the same size serves as width and height.
GUEST_FUNCTION_EU(0x001D18E0, 0x2F0, func_001D18E0) {
    u32 obj = arg<0>(ctx), count = arg<1>(ctx) & 0xFFFF;
    s32 kind = arg<2, s32>(ctx);
    f32 size = arg_f<0>(ctx);
    call(ctx, func_001EBF90, self, obj);
    B::count.set(ctx, obj, (u16)count);
    // The update and the starts write every particle and quad without a test.
    u32 stream = mesh_pool_build(ctx, {B::particles.offset, BP::size, 0x001D1BD0, func_002B8160, "func_001D18E0"}, obj, count, count, self);

    f32 uv[4];
    // Kinds 0 to 2 are rows of a column, each 32/256 high, drawn in by 1/256 at both ends. Kind 0
    // has b = 40 and runs from 41/256 to 71/256; kind 1 starts at 73/256. The test is signed, so a
    // negative kind also lands here.
    if (kind < 3) {
        f32 b = fadd(40.0f, fmul(32.0f, cvt_s_w(kind)));
        uv[0] = 0.28515625f, uv[1] = fdiv(fadd(b, 1.0f), 256.0f);
        uv[2] = 0.40234375f, uv[3] = fdiv(fsub(fadd(32.0f, b), 1.0f), 256.0f);
    } else if (kind == 3) {
        uv[0] = 0.47265625f, uv[1] = 0.69140625f, uv[2] = 0.55859375f, uv[3] = 0.77734375f;
    } else if (kind == 4) {
        uv[0] = 0.03125f, uv[1] = 0.03125f, uv[2] = 0.96875f, uv[3] = 0.96875f;
    } else {
        uv[0] = 0.0f, uv[1] = 0.0f, uv[2] = 1.0f, uv[3] = 1.0f;
    }
    Frame f(ctx, 0x40);
    // The frame is packed: the colour takes four bytes at 32, the width and height eight at 40,
    // and the angle four at 48.
    u32 centre = f.at(0), rect = f.at(16), colour = f.at(32), wh = f.at(40), angle = f.at(48);
    element_vector(ctx, centre, 0.0f, 0.0f, 0.0f, 1.0f);
    element_vector(ctx, rect, uv[0], uv[1], uv[2], uv[3]);
    st<u32>(ctx, colour, 0x80808080u);
    st_f(ctx, wh, size);
    st_f(ctx, wh + 4, size);
    u32 quads = stream + SpriteStream::block;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        // The quads' angles are spread evenly over a full turn: quad 2 of 8 gets 2 x (2 / 8) x pi,
        // a quarter turn. A count of 0 never enters the loop, so it never divides by zero.
        f32 t = fmul(fdiv(cvt_s_w((s32)i), cvt_s_w((s32)count)), 3.14159274f);
        st_f(ctx, angle, fadd(t, t));
        call(ctx, func_002B8BB0, self, quads, i, centre);
        call(ctx, func_002B8A90, self, quads, i, colour);
        call(ctx, func_002B88F0, self, quads, i, wh);
        call(ctx, func_002B8820, self, quads, i, rect);
        call(ctx, func_002B8620, self, quads, i, angle);
        call(ctx, func_002B8730, self, quads, i, billboard_flag_setup);
    }
    call(ctx, func_002A27F0, self, B::render_owner.get(ctx, obj), stream);
}

GUEST_FUNCTION_EU(0x001D1860, 0x80, func_001D1860) { mesh_pool_release(ctx, arg<0>(ctx), B::emitting.offset, B::count.offset, self); }

GUEST_FUNCTION_EU(0x001D0EB0, 0xB0, func_001D0EB0) { ret(ctx, billboard_step_all(ctx, arg<0>(ctx), arg_f<0>(ctx), 1, self)); }

// One particle's step: age it, fade it, renew its drift, then move it and copy the result to its
// quad. A dead particle returns first and leaves its quad as it was.
GUEST_FUNCTION_EU(0x001D0F60, 0x500, func_001D0F60) {
    u32 p = arg<0>(ctx), quads = arg<1>(ctx) + SpriteStream::block, i = arg<2>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (BP::alive.get(ctx, p) == 0) return;
    f32 age = fadd(BP::age.get(ctx, p), dt);
    BP::age.set(ctx, p, age);
    f32 life = BP::lifetime.get(ctx, p);
    // Death comes before any movement. The age is held at the lifetime and the quad gets its dead
    // flag once, since later steps return at the alive test.
    if (!(age < life)) {
        BP::age.set(ctx, p, life);
        BP::alive.set(ctx, p, 0);
        call(ctx, func_002B8730, self, quads, i, billboard_flag_dead);
        return;
    }
    Frame f(ctx, 0x20);
    u32 colour = f.at(0), d = f.at(16);
    f32 rise = fmul(0.2f, life);
    // Alpha climbs to 128 over the first fifth of the life and falls to 0 over the rest. With a
    // life of 60 the rise is 12: age 6 gives 64, age 12 gives 128 and age 36 gives 64 again.
    f32 level = rise > age ? fmul(fdiv(age, rise), 128.0f)
                           : fmul(fsub(1.0f, fdiv(fsub(age, rise), fmul(0.8f, life))), 128.0f);
    // The faded level goes into the top byte and the three lower bytes stay at full.
    st<u32>(ctx, colour, 0x00FFFFFFu | (pe_to_unsigned(level) & 0xFF) << 24);
    call(ctx, func_002B8A90, self, quads, i, colour);

    f32 timer = fsub(BP::drift_timer.get(ctx, p), dt);
    BP::drift_timer.set(ctx, p, timer);
    // A new sideways push of up to 0.01 in x and z, none in y, holds for a random time of up to
    // 30. The first draw goes to z and the second to x.
    if (timer < 0.0f) {
        f32 r1 = random_unit(ctx, self), r2 = random_unit(ctx, self), r3 = random_unit(ctx, self);
        element_vector(ctx, p + BP::drift, fmadd(-0.01f, 0.02f, r2), 0.0f, fmadd(-0.01f, 0.02f, r1), 1.0f);
        BP::drift_timer.set(ctx, p, fmul(30.0f, r3));
    }
    u32 vel = p + BP::velocity, pos = p + BP::position, drift = p + BP::drift;
    // The vector d becomes velocity x -0.1 x dt, a drag. With a dt of 1.0 a velocity of 1.0 falls
    // to 0.9 before the drift is added.
    call(ctx, func_002ACFD0, self, d, vel, -0.1f);
    call(ctx, func_002ACFD0, self, d, d, dt);
    for (u32 c = 0; c < 12; c += 4) {  // no poll: three components
        f32 v = fadd(ld_f(ctx, vel + c), ld_f(ctx, d + c));
        st_f(ctx, vel + c, fadd(v, fmul(ld_f(ctx, drift + c), dt)));
    }
    // The lift is added after the drag and drift, so it is not damped until the next step.
    st_f(ctx, vel + 4, fadd(ld_f(ctx, vel + 4), fmul(0.005f, dt)));
    // The position moves by the velocity just updated. The drift decays only here, after the
    // velocity has taken its full value.
    for (u32 c = 0; c < 12; c += 4) {  // no poll: three components
        st_f(ctx, pos + c, fadd(ld_f(ctx, pos + c), fmul(ld_f(ctx, vel + c), dt)));
        f32 k = ld_f(ctx, drift + c);
        st_f(ctx, drift + c, fadd(k, fmul(fmul(k, -0.1f), dt)));
    }
    // The centre fills bytes 4 to 15, between the colour and d, so it has room for exactly three
    // floats.
    u32 centre = f.at(4);
    call(ctx, func_001CA290, self, centre, pos);
    call(ctx, func_002B8BB0, self, quads, i, centre);
    // The live flag is set on every live step because this is what brings back the quad of a slot
    // that was dead before its spawn.
    call(ctx, func_002B8730, self, quads, i, billboard_flag_live);
}

GUEST_FUNCTION_EU(0x001D1460, 0x50, func_001D1460) {
    billboard_fill(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg_f<0>(ctx));
}

GUEST_FUNCTION_EU(0x001CFED0, 0x3C0, func_001CFED0) {
    // The tight burst: starts within 1.0 of the origin on each axis, with a jitter of 0.1.
    billboard_burst(ctx, {1.0f, 2.0f, 0.1f, -0.1f, 0.2f, billboard_flag_narrow}, self);
}

GUEST_FUNCTION_EU(0x001D14B0, 0x3B0, func_001D14B0) {
    // The broad burst: the same start over a cube ten times as wide, with five times the jitter
    // and its own draw flag.
    billboard_burst(ctx, {10.0f, 20.0f, 0.5f, -0.5f, 1.0f, billboard_flag_wide}, self);
}

GUEST_FUNCTION_EU(0x001D0E80, 0x30, func_001D0E80) {
    u32 obj = arg<0>(ctx);
    // The float arguments are taken before the set-up call, which passes its own size in the first
    // float register.
    f32 interval = arg_f<0>(ctx), size = arg_f<1>(ctx);
    BS::one_shot.set(ctx, obj, (u8)arg<3>(ctx));
    BS::interval.set(ctx, obj, interval);
    call(ctx, func_001D18E0, self, obj, arg<1>(ctx), arg<2>(ctx), size);
}

GUEST_FUNCTION_EU(0x001D0870, 0x90, func_001D0870) {
    namespace S = BillboardSprayEmitter;
    // These two are guest addresses of 16-byte vectors, copied whole into the object further down.
    // The spawns read just their first three floats.
    u32 obj = arg<0>(ctx), position = arg<4>(ctx), velocity = arg<5>(ctx);
    f32 interval = arg_f<0>(ctx), low = arg_f<1>(ctx), high = arg_f<2>(ctx), size = arg_f<3>(ctx),
        duration = arg_f<4>(ctx);
    BS::one_shot.set(ctx, obj, (u8)arg<3>(ctx));
    BS::interval.set(ctx, obj, interval);
    call(ctx, func_001D18E0, self, obj, arg<1>(ctx), arg<2>(ctx), size);
    S::life_low.set(ctx, obj, low);
    S::life_high.set(ctx, obj, high);
    st128(ctx, obj + S::position_spread, ld128(ctx, position));
    st128(ctx, obj + S::velocity_spread, ld128(ctx, velocity));
    S::elapsed.set(ctx, obj, 0.0f);
    // A duration of 0 or less sets no time limit, as the update tests the elapsed time only
    // against a positive one.
    S::duration.set(ctx, obj, duration);
}

GUEST_FUNCTION_EU(0x001D0DC0, 0xC0, func_001D0DC0) { billboard_continuous_start(ctx, self); }

GUEST_FUNCTION_EU(0x001D07B0, 0xC0, func_001D07B0) {
    // Without this reset a restarted spray would count its earlier run against the duration and
    // could stop at once.
    BillboardSprayEmitter::elapsed.set(ctx, arg<0>(ctx), 0.0f);
    billboard_continuous_start(ctx, self);
}

GUEST_FUNCTION_EU(0x001D0900, 0x4C0, func_001D0900) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (B::emitting.get(ctx, obj) != 0) {
        // The timer runs only while emitting, unlike the spray's, which advances on every update.
        BS::timer.set(ctx, obj, fadd(BS::timer.get(ctx, obj), dt));
        // The flag is read once: batches go on after a one-shot wrap while the timer holds intervals.
        if (BS::interval.get(ctx, obj) <= BS::timer.get(ctx, obj)) billboard_interval_check(ctx, obj, "func_001D0900");
        while (BS::interval.get(ctx, obj) <= BS::timer.get(ctx, obj)) {
            poll(ctx);
            billboard_spawn_batch(ctx, obj, billboard_stream_spread, self);
        }
    }
    // The flag is read again after the loop, so a one-shot wrap in this update already lets the
    // emitter finish once its last particles die.
    ret(ctx, billboard_step_all(ctx, obj, dt, B::emitting.get(ctx, obj) == 0 ? 1 : 0, self));
}

GUEST_FUNCTION_EU(0x001D0290, 0x520, func_001D0290) {
    namespace S = BillboardSprayEmitter;
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (S::duration.get(ctx, obj) > 0.0f) {
        S::elapsed.set(ctx, obj, fadd(S::elapsed.get(ctx, obj), dt));
        // The limit is tested before the spawns, so the update that reaches it emits nothing. With
        // a duration of 100 and a dt of 30, the fourth update takes the time to 120 and stops it.
        if (!(S::elapsed.get(ctx, obj) < S::duration.get(ctx, obj))) B::emitting.set(ctx, obj, 0);
    }
    BS::timer.set(ctx, obj, fadd(BS::timer.get(ctx, obj), dt));
    BillboardSpread k = billboard_spray_spread(ctx, obj);
    // Only a one-shot wrap ends a loop whose interval does not empty the timer.
    if (B::emitting.get(ctx, obj) != 0 && BS::one_shot.get(ctx, obj) == 0 &&
        BS::interval.get(ctx, obj) <= BS::timer.get(ctx, obj))
        billboard_interval_check(ctx, obj, "func_001D0290");
    // Here the flag is tested before each batch, so a one-shot wrap ends the loop even while the
    // timer still holds intervals.
    while (B::emitting.get(ctx, obj) != 0 && !(BS::interval.get(ctx, obj) > BS::timer.get(ctx, obj))) {
        poll(ctx);
        billboard_spawn_batch(ctx, obj, k, self);
    }
    ret(ctx, billboard_step_all(ctx, obj, dt, B::emitting.get(ctx, obj) == 0 ? 1 : 0, self));
}

}  // namespace guest
