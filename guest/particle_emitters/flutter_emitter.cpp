// The flutter emitter: particles that turn on small circles inside a box while they drift, fade
// in and out, and reappear at a new point of the box as they expire.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

// Runs a fixed pool of particles, where record i always drives quad i of one mesh stream. The
// set-up builds both and gives each record its lifetime, angle, rate and speed, but leaves it
// dead; the restart then spawns them all and sets the running flag that the update waits for. Each
// update steps every record through its table, which moves, fades and turns the quad or marks it
// expired, and a dead record is spawned again if respawning is on. Lifetimes must be set before a
// spawn with a random age, since that age is a share of the lifetime.
GUEST_DECLARE_EU(func_002B8160);  // RotatedMeshStream constructor
GUEST_DECLARE_EU(func_002B8620);  // block: rotation
GUEST_DECLARE_EU(func_002AC0A0);  // rotation about x
GUEST_DECLARE_EU(func_002AC040);  // rotation about y
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix

namespace {
namespace F = FlutterEmitter;
namespace FP = FlutterParticle;

// Draw-flag bytes of the guest data (gp - 31900 ... gp - 31888).
constexpr u32 flutter_flag_setup = 0x004FFAD4, flutter_flag_restart = 0x004FFAD8, flutter_flag_expired = 0x004FFADC,
              flutter_flag_live = 0x004FFAE0;

// No range check: i must be below the count the pool was built with.
u32 flutter_particle(GuestContext* ctx, u32 obj, u32 i) { return F::particles.get(ctx, obj) + FP::size * i; }

// A lifetime between 0.8 and 1.2 times the base one.
f32 flutter_lifetime(GuestContext* ctx, f32 base, u32 ra) {
    // A base of 10 gives 8 to 12.
    f32 low = fmul(0.8f, base);
    return fadd(low, fmul(fsub(fmul(1.2f, base), low), random_unit(ctx, ra)));
}

// A nonzero random_age starts the particle partway through its life; zero starts it at the
// beginning.
void flutter_spawn(GuestContext* ctx, u32 obj, u32 rec, u32 random_age, u32 ra) {
    call(ctx, func_001CC5D0, ra, rec, obj + F::box_min, obj + F::box_max, obj + F::drift, random_age);
}

}  // namespace

// Constructor that the pool build is given for its records. With alive at 0 the step returns at
// once, so a record stays idle until it is spawned. The position's w of 1 is set here and kept, as
// spawn and step write only x, y and z.
GUEST_FUNCTION_EU(0x001CCFC0, 0x40, func_001CCFC0) {
    u32 rec = arg<0>(ctx);
    element_vector(ctx, rec + FP::position, 0.0f, 0.0f, 0.0f, 1.0f);
    FP::lifetime.set(ctx, rec, 0.0f);
    FP::age.set(ctx, rec, 0.0f);
    FP::angle.set(ctx, rec, 0.0f);
    FP::rate.set(ctx, rec, 1.0f);
    FP::speed.set(ctx, rec, 1.0f);
    FP::alive.set(ctx, rec, 0);
    FP::vtable.set(ctx, rec, FP::vt);
    ret(ctx, rec);
}

GUEST_FUNCTION_EU(0x001CCB70, 0x450, func_001CCB70) {
    u32 obj = arg<0>(ctx), count = arg<1>(ctx) & 0xFFFF, rect = arg<2>(ctx), drift = arg<3>(ctx), lo = arg<4>(ctx),
        hi = arg<5>(ctx), respawn = arg<6>(ctx) & 0xFF;
    f32 size = arg_f<0>(ctx), base = arg_f<1>(ctx), last = arg_f<2>(ctx);
    call(ctx, func_001EBF90, self, obj);
    F::count.set(ctx, obj, (u16)count);
    call(ctx, func_002ACFD0, self, obj + F::drift, drift, 0.5f);
    F::last.set(ctx, obj, last);
    st128(ctx, obj + F::box_min, ld128(ctx, lo));
    st128(ctx, obj + F::box_max, ld128(ctx, hi));
    F::respawn.set(ctx, obj, (u8)respawn);
    // The restart and the update write every particle and quad without a test.
    u32 stream = mesh_pool_build(ctx, {F::particles.offset, FP::size, 0x001CCFC0, func_002B8160, "func_001CCB70"}, obj, count, count, self);

    Frame f(ctx, 0x30);
    u32 centre = f.at(0), colour = f.at(16), wh = f.at(24), angle = f.at(32);
    element_vector(ctx, centre, 0.0f, 0.0f, 0.0f, 1.0f);
    st<u32>(ctx, colour, 0x80808080u);
    st_f(ctx, wh, size);
    st_f(ctx, wh + 4, size);
    u32 quads = stream + SpriteStream::block;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        // Start angles are spread evenly over a full turn: with 4 particles they are 0, pi/2, pi
        // and 3 pi/2. Those of pi and above are brought back by the wrap in the first live step.
        f32 a = fmul(fmul(fdiv(cvt_s_w((s32)i), cvt_s_w((s32)count)), 3.14159274f), 2.0f);
        st_f(ctx, angle, a);
        call(ctx, func_002B8BB0, self, quads, i, centre);
        call(ctx, func_002B8A90, self, quads, i, colour);
        call(ctx, func_002B88F0, self, quads, i, wh);
        call(ctx, func_002B8820, self, quads, i, rect);
        call(ctx, func_002B8620, self, quads, i, angle);
        call(ctx, func_002B8730, self, quads, i, flutter_flag_setup);
        u32 rec = flutter_particle(ctx, obj, i);
        // Kept across respawns: a spawn sets age and position but not the lifetime.
        FP::lifetime.set(ctx, rec, flutter_lifetime(ctx, base, self));
        FP::angle.set(ctx, rec, a);
        // The rate, 0.6 to 1.0, scales how fast the age runs, so a particle with lifetime 6 and
        // rate 0.6 lasts about 10 time units.
        FP::rate.set(ctx, rec, fadd(0.6f, fmul(0.39999998f, random_unit(ctx, self))));
        FP::speed.set(ctx, rec, fadd(0.01f, fmul(0.02f, random_unit(ctx, self))));
    }
    call(ctx, func_002A27F0, self, F::render_owner.get(ctx, obj), stream);
}

GUEST_FUNCTION_EU(0x001CCA30, 0xC0, func_001CCA30) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    F::running.set(ctx, obj, 1);
    F::word634.set(ctx, obj, 0);
    for (u32 i = 0; i < F::count.get(ctx, obj); ++i) {
        poll(ctx);
        // Random ages stagger the particles, so they do not all fade in and expire together.
        flutter_spawn(ctx, obj, flutter_particle(ctx, obj, i), 1, self);
        call(ctx, func_002B8730, self, F::stream.get(ctx, obj) + SpriteStream::block, i, flutter_flag_restart);
    }
    call(ctx, func_001EBD20, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001CC930, 0x100, func_001CC930) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (F::running.get(ctx, obj) == 0) return ret(ctx, 0);
    // Finished starts as 1 only without respawning, and one living particle clears it. The answer
    // is therefore 1 when the whole pool has died out, and stays 0 as long as respawning is on.
    u32 finished = F::respawn.get(ctx, obj) == 0 ? 1 : 0;
    for (u32 i = 0; i < F::count.get(ctx, obj); ++i) {
        poll(ctx);
        u32 rec = flutter_particle(ctx, obj, i);
        vcall(ctx, rec, FP::vtable_at, FP::slot_step, self, F::stream.get(ctx, obj), i, obj + F::drift, dt,
              F::last.get(ctx, obj));
        if (FP::alive.get(ctx, rec) == 0) {
            // Respawns in the same update that saw it expire. The quad keeps its expired flag
            // until the next step sets the live one.
            if (F::respawn.get(ctx, obj) != 0) flutter_spawn(ctx, obj, rec, 0, self);
        } else {
            finished = 0;
        }
    }
    ret(ctx, finished);
}

// Gives all particles new lifetimes around the float that the second argument points to and
// scatters them again. The lifetime is written first because the spawn takes the random age from
// it.
GUEST_FUNCTION_EU(0x001CC810, 0x120, func_001CC810) {
    u32 obj = arg<0>(ctx);
    f32 base = ld_f(ctx, arg<1>(ctx));
    for (u32 i = 0; i < F::count.get(ctx, obj); ++i) {
        poll(ctx);
        u32 rec = flutter_particle(ctx, obj, i);
        FP::lifetime.set(ctx, rec, flutter_lifetime(ctx, base, self));
        flutter_spawn(ctx, obj, rec, 1, self);
    }
}

GUEST_FUNCTION_EU(0x001CCAF0, 0x80, func_001CCAF0) { mesh_pool_release(ctx, arg<0>(ctx), F::running.offset, F::count.offset, self); }

GUEST_FUNCTION_EU(0x001CC5D0, 0x240, func_001CC5D0) {
    u32 rec = arg<0>(ctx), lo = arg<1>(ctx), hi = arg<2>(ctx), v = arg<3>(ctx), random_age = arg<4>(ctx);
    FP::alive.set(ctx, rec, 1);
    // Each axis draws its own random number, so the points fill the box rather than its diagonal.
    // Writing at rec + c relies on the position being at the start of the record.
    for (u32 c = 0; c < 12; c += 4) {  // no poll: three components
        f32 low = ld_f(ctx, lo + c);
        st_f(ctx, rec + c, fadd(low, fmul(fsub(ld_f(ctx, hi + c), low), random_unit(ctx, self))));
    }
    f32 age = 0.0f;
    if (random_age != 0) age = fmul(FP::lifetime.get(ctx, rec), random_unit(ctx, self));
    FP::age.set(ctx, rec, age);
    Frame f(ctx, 0x10);
    u32 ahead = f.at(0);
    // A particle that starts with some age is also moved along the drift for that age, as if it
    // had been travelling since birth.
    call(ctx, func_002ACFD0, self, ahead, v, age);
    for (u32 c = 0; c < 12; c += 4) st_f(ctx, rec + c, fadd(ld_f(ctx, rec + c), ld_f(ctx, ahead + c)));  // no poll: three components
}

GUEST_FUNCTION_EU(0x001CC150, 0x190, func_001CC150) {
    u32 rec = arg<0>(ctx), quads = arg<1>(ctx) + SpriteStream::block, i = arg<2>(ctx), v = arg<3>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (FP::alive.get(ctx, rec) == 0) return;
    f32 age = fadd(FP::age.get(ctx, rec), fmul(FP::rate.get(ctx, rec), dt));
    FP::age.set(ctx, rec, age);
    f32 life = FP::lifetime.get(ctx, rec);
    // An age equal to the lifetime already counts as expired. The age is held at the lifetime, and
    // the quad is only flagged: its position and colour stay as they were.
    if (!(age < life)) {
        FP::age.set(ctx, rec, life);
        FP::alive.set(ctx, rec, 0);
        call(ctx, func_002B8730, self, quads, i, flutter_flag_expired);
        return;
    }
    Frame f(ctx, 0xE0);
    u32 m = f.at(0), turn = f.at(64), swirl = f.at(128), out = f.at(144), colour = f.at(160);
    // Alpha rises over the first fifth, holds at 128, and falls over the last fifth. With a
    // lifetime of 10, age 1 gives 64, age 5 gives 128 and age 9 gives 64 again.
    f32 fifth = fmul(0.2f, life), late = fmul(0.8f, life), level = 128.0f;
    if (fifth > age) level = fmul(fdiv(age, fifth), 128.0f);
    else if (age > late) level = fmul(fsub(1.0f, fdiv(fsub(age, late), fifth)), 128.0f);
    st<u32>(ctx, colour, 0x00FFFFFFu | (pe_to_unsigned(level) & 0xFF) << 24);
    call(ctx, func_002B8A90, self, quads, i, colour);

    f32 a = FP::angle.get(ctx, rec);
    call(ctx, func_002AC130, self, m);
    call(ctx, func_002AC130, self, turn);
    call(ctx, func_002AC0A0, self, turn, a);
    call(ctx, func_002ABB90, self, m, turn, m);
    // The scratch matrix is reset so that the second rotation does not carry the first one along.
    call(ctx, func_002AC130, self, turn);
    call(ctx, func_002AC040, self, turn, a);
    call(ctx, func_002ABB90, self, m, turn, m);
    // A vector as long as the speed, turned about x and y by the same angle. As the angle advances
    // its direction goes round, which bends the drift into small loops.
    element_vector(ctx, swirl, 0.0f, FP::speed.get(ctx, rec), 0.0f, 1.0f);
    call(ctx, func_002ACE80, self, out, swirl, m);
    for (u32 c = 0; c < 12; c += 4) {  // no poll: three components
        f32 step = fmul(fadd(ld_f(ctx, v + c), ld_f(ctx, out + c)), dt);
        st_f(ctx, rec + c, fadd(ld_f(ctx, rec + c), step));
    }
    call(ctx, func_002B8BB0, self, quads, i, rec + FP::position);
    // The angle advances by a fixed amount per call, not by dt, so a full turn takes about 157
    // updates at any step length.
    a = fadd(a, 0.04f);
    FP::angle.set(ctx, rec, a);
    // Keeps the angle from growing past pi, and once per turn draws a new speed and rate so that
    // the loops vary.
    if (a > 3.14159274f) {
        FP::angle.set(ctx, rec, fsub(a, 6.28318548f));
        FP::speed.set(ctx, rec, fadd(0.01f, fmul(0.02f, random_unit(ctx, self))));
        FP::rate.set(ctx, rec, fadd(0.6f, fmul(0.39999998f, random_unit(ctx, self))));
    }
    // Passed after the wrap, so the quad shows the angle that the next step will start from.
    call(ctx, func_002B8620, self, quads, i, rec + FP::angle_at);
    call(ctx, func_002B8730, self, quads, i, flutter_flag_live);
}

}  // namespace guest
