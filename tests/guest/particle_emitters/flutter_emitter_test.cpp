// The flutter emitter: set-up and restart, the spawn in the box, the particle's swirl, fade and
// angle wrap, the update's respawns and finish, respawn-all, the release and the mended faults.
#include <cmath>

#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace F = FlutterEmitter;
namespace FP = FlutterParticle;

constexpr u32 kOwner = 0x00D00000;
// Addresses passed as the flag of a quad. The one found in a quad tells which path wrote it last:
// the set-up, the restart, an expiry or a live step.
constexpr u32 kFlagSetUp = 0x004FFAD4, kFlagRestart = 0x004FFAD8, kFlagExpired = 0x004FFADC, kFlagLive = 0x004FFAE0;
constexpr f32 kPi = 3.14159274f;

// Fixture for the emitter and its particles. The stubs of rotated_pool record what is written to
// the stream in quads, indexed by particle, so tests compare the particle in guest memory with the
// quad it produced.
class FlutterTest : public EmitterTest {
protected:
    u32 obj = 0;
    // A reference, not a copy, so it follows the stream when a test runs the set-up again.
    u32& stream = pool_stream;

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(704);
        vector_maths();
        matrix_maths();
        rotated_pool(kOwner);
        // The particle's table sits at a fixed guest address, so its step slot is filled in by
        // hand. The update's virtual call then lands on func_001CC150, the step that some tests
        // run directly.
        st<u32>(ctx(), FP::vt + FP::slot_step, 0x001CC150u);
    }
    // Passes a box of +-12 on each axis, a quad size of 0.75, a base lifetime of 360 and 5.0 for
    // last. The emitter stores half the drift, so a drift_x of 2 moves particles by 1 per time
    // unit.
    void set_up(u32 count, u32 respawn, f32 drift_x = 0.0f) {
        u32 rect = mem(16), drift = mem(16), lo = mem(16), hi = mem(16);
        element_vector(ctx(), rect, 0.0f, 0.0f, 1.0f, 1.0f);
        element_vector(ctx(), drift, drift_x, 0.0f, 0.0f, 1.0f);
        element_vector(ctx(), lo, -12.0f, -12.0f, -12.0f, 1.0f);
        element_vector(ctx(), hi, 12.0f, 12.0f, 12.0f, 1.0f);
        run(ctx(), func_001CCB70, obj, count, rect, drift, lo, hi, respawn, 0.75f, 360.0f, 5.0f);
    }
    // Reads the block's address each time, because a new set-up allocates a new block.
    u32 part(u32 i) { return F::particles.get(ctx(), obj) + FP::size * i; }
    u32 update(f32 dt) { return run(ctx(), func_001CC930, obj, dt); }
    // Puts a particle in mid-life without a spawn. A rate of 1 makes its age grow by exactly dt;
    // the speed stays as the set-up drew it.
    void live(u32 p, f32 age, f32 life, f32 angle = 0.0f) {
        FP::alive.set(ctx(), p, 1);
        FP::age.set(ctx(), p, age);
        FP::lifetime.set(ctx(), p, life);
        FP::angle.set(ctx(), p, angle);
        FP::rate.set(ctx(), p, 1.0f);
    }
};

TEST_F(FlutterTest, SetUpDrawsLifetimesRatesAndSpeedsAndSpreadsTheAngles) {
    // Per particle: lifetime, rate, speed. Particle 0 all 1.0, particle 1 all 0.
    random_values({0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u, 0u});
    set_up(4, 1, 2.0f);
    // Four particles of 48 bytes and 16 bytes in front of them, 208 in all.
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 4u * 48 + 16);
    EXPECT_EQ(calls_to(0x00102580).at(0).a[1], 0x001CCFC0u);
    EXPECT_EQ(calls_to(slot(7, SpriteStream::slot_setup)).at(0).a[1], 88u);
    EXPECT_FLOAT_EQ(vec(obj + F::drift, 0), 1.0f);
    // The halving covers the fourth component too: 1 becomes 0.5.
    EXPECT_FLOAT_EQ(vec(obj + F::drift, 3), 0.5f);
    EXPECT_FLOAT_EQ(vec(obj + F::box_max, 1), 12.0f);
    EXPECT_FLOAT_EQ(F::last.get(ctx(), obj), 5.0f);
    EXPECT_EQ(F::respawn.get(ctx(), obj), 1u);
    // Lifetime is 360 x (0.8 + 0.4 r), rate 0.6 + 0.4 r and speed 0.01 + 0.02 r. With r = 1 that
    // gives 432, 1.0 and 0.03, with r = 0 it gives 288, 0.6 and 0.01.
    EXPECT_FLOAT_EQ(FP::lifetime.get(ctx(), part(0)), 432.0f);
    EXPECT_FLOAT_EQ(FP::rate.get(ctx(), part(0)), 1.0f);
    EXPECT_FLOAT_EQ(FP::speed.get(ctx(), part(0)), 0.03f);
    EXPECT_FLOAT_EQ(FP::lifetime.get(ctx(), part(1)), 288.0f);
    EXPECT_FLOAT_EQ(FP::rate.get(ctx(), part(1)), 0.6f);
    EXPECT_FLOAT_EQ(FP::speed.get(ctx(), part(1)), 0.01f);
    for (u32 i = 0; i < 4; ++i) {
        // The full circle is shared out evenly by index, a quarter turn apart for four particles,
        // without a random draw.
        EXPECT_NEAR(FP::angle.get(ctx(), part(i)), kPi / 2 * i, 1e-6f);
        EXPECT_FLOAT_EQ(quads[i].angle, FP::angle.get(ctx(), part(i)));
        EXPECT_EQ(quads[i].colour, 0x80808080u);
        EXPECT_FLOAT_EQ(quads[i].corners[2], 0.375f);
        EXPECT_FLOAT_EQ(quads[i].uv[2], 1.0f);
        EXPECT_EQ(quads[i].flag, kFlagSetUp);
        EXPECT_EQ(FP::alive.get(ctx(), part(i)), 0u);
    }
    EXPECT_EQ(calls_to(0x002A27F0).at(0).a[1], stream);
    EXPECT_EQ(F::running.get(ctx(), obj), 0u);
    EXPECT_EQ(update(1.0f), 0u);  // not running: nothing steps
    EXPECT_FLOAT_EQ(FP::age.get(ctx(), part(0)), 0.0f);
}

TEST_F(FlutterTest, RestartSpawnsEveryParticleInTheBoxWithARandomAgeAheadOnTheDrift) {
    set_up(2, 1, 2.0f);
    // The restart must keep this lifetime and not draw a new one, as the age of 25 is a quarter of
    // it.
    FP::lifetime.set(ctx(), part(0), 100.0f);
    // x = 1.0 (+12), y = 0 (-12), z = 0.5 (0), age = 0.25 of the lifetime.
    random_values({0xFFFFFFFFu, 0u, 0x80000000u, 0x40000000u});
    run(ctx(), func_001CCA30, obj, 3u, 4u);
    EXPECT_EQ(F::running.get(ctx(), obj), 1u);
    EXPECT_FLOAT_EQ(FP::age.get(ctx(), part(0)), 25.0f);
    EXPECT_FLOAT_EQ(vec(part(0), 0), 12.0f + 1.0f * 25.0f);  // drift (1, 0, 0) times the age
    EXPECT_FLOAT_EQ(vec(part(0), 1), -12.0f);
    EXPECT_FLOAT_EQ(vec(part(0), 2), 0.0f);
    EXPECT_FLOAT_EQ(vec(part(0), 3), 1.0f);
    EXPECT_EQ(FP::alive.get(ctx(), part(1)), 1u);
    EXPECT_EQ(quads[0].flag, kFlagRestart);
    EXPECT_EQ(quads[1].flag, kFlagRestart);
    Call base = calls_to(0x001EBD20).at(0);
    EXPECT_EQ(base.a[1], 3u);
    EXPECT_EQ(base.a[2], 4u);
    // The spawn without a random age starts at 0 and draws only the three coordinates.
    g_calls.clear();
    run(ctx(), func_001CC5D0, part(1), obj + F::box_min, obj + F::box_max, obj + F::drift, 0u);
    EXPECT_FLOAT_EQ(FP::age.get(ctx(), part(1)), 0.0f);
    EXPECT_EQ(count(k_random), 3u);
}

// The ramps are 20 long for a lifetime of 100, and alpha is 128 x age / 20 on the way in. On the
// way out the remaining time counts: at 99 it is 128 / 20 = 6.4, cut to 6. A dt of 0 keeps the age
// where the case put it.
TEST_F(FlutterTest, ParticleFadesInAndOutOverAFifthOfItsLife) {
    set_up(1, 0);
    const struct {
        f32 age;
        u32 alpha;
    } cases[] = {{0.0f, 0}, {10.0f, 64}, {20.0f, 128}, {50.0f, 128}, {80.0f, 128}, {90.0f, 64}, {99.0f, 6}};
    for (auto c : cases) {
        live(part(0), c.age, 100.0f);
        run(ctx(), func_001CC150, part(0), stream, 0u, obj + F::drift, 0.0f);
        EXPECT_EQ(quads[0].colour, 0x00FFFFFFu | c.alpha << 24) << c.age;
        EXPECT_EQ(quads[0].flag, kFlagLive);
    }
    // Age grows by rate x dt; at the lifetime the particle expires and keeps its other entries.
    live(part(0), 99.0f, 100.0f);
    FP::rate.set(ctx(), part(0), 0.5f);
    run(ctx(), func_001CC150, part(0), stream, 0u, obj + F::drift, 1.0f);
    EXPECT_FLOAT_EQ(FP::age.get(ctx(), part(0)), 99.5f);
    // A marker colour: the step that reaches the lifetime must change the flag and leave this
    // entry alone.
    quads[0].colour = 0x12345678u;
    run(ctx(), func_001CC150, part(0), stream, 0u, obj + F::drift, 1.0f);
    EXPECT_FLOAT_EQ(FP::age.get(ctx(), part(0)), 100.0f);
    EXPECT_EQ(FP::alive.get(ctx(), part(0)), 0u);
    EXPECT_EQ(quads[0].colour, 0x12345678u);
    EXPECT_EQ(quads[0].flag, kFlagExpired);
}

TEST_F(FlutterTest, ParticleTurnsOnItsCircleAndWrapsItsAngleAtPi) {
    set_up(1, 0);
    u32 p = part(0);
    live(p, 50.0f, 100.0f, 0.5f);
    element_vector(ctx(), p, 1.0f, 2.0f, 3.0f, 1.0f);
    FP::speed.set(ctx(), p, 0.02f);
    g_calls.clear();
    run(ctx(), func_001CC150, p, stream, 0u, obj + F::drift, 2.0f);
    EXPECT_NEAR(vec(p, 0), 1.0f, 1e-6f);
    // The offset uses the angle from before this step, 0.5, and not the 0.54 it ends with.
    EXPECT_NEAR(vec(p, 1), 2.0f + 0.02f * std::cos(0.5f) * 2.0f, 1e-6f);
    EXPECT_NEAR(vec(p, 2), 3.0f + 0.02f * std::sin(0.5f) * 2.0f, 1e-6f);
    // The stored drift has 0.5 as its fourth component, so adding it over a dt of 2 would turn
    // this 1 into 2.
    EXPECT_FLOAT_EQ(vec(p, 3), 1.0f);
    EXPECT_FLOAT_EQ(quads[0].centre[1], vec(p, 1));
    EXPECT_FLOAT_EQ(FP::angle.get(ctx(), p), 0.54f);  // 0.04 per step, whatever dt
    EXPECT_FLOAT_EQ(quads[0].angle, 0.54f);
    EXPECT_EQ(count(k_random), 0u);
    // Past pi: a turn back, then a new speed and rate (speed first).
    FP::angle.set(ctx(), p, 3.12f);
    // 3.12 + 0.04 = 3.16 passes pi, so the angle wraps to about -3.123. The order of draws is the
    // reverse of the set-up's, where the rate comes before the speed; swapping them would give
    // 0.01 and 1.0 here.
    random_values({0xFFFFFFFFu, 0u});
    run(ctx(), func_001CC150, p, stream, 0u, obj + F::drift, 1.0f);
    EXPECT_NEAR(FP::angle.get(ctx(), p), 3.16f - 6.2831855f, 1e-6f);
    EXPECT_FLOAT_EQ(FP::speed.get(ctx(), p), 0.03f);
    EXPECT_FLOAT_EQ(FP::rate.get(ctx(), p), 0.6f);
}

// Particle 0 expires in the first update and particle 1 in the second. Without respawn the answer
// turns to 1 once none is left alive. With respawn an expired particle restarts at age 0 within
// the same update, keeping its lifetime, so the answer stays 0.
TEST_F(FlutterTest, UpdateRespawnsExpiredParticlesOrFinishesWhenAllHaveExpired) {
    const struct {
        u32 respawn;
        u32 answers[2];
    } cases[] = {{0, {0, 1}}, {1, {0, 0}}};
    for (auto c : cases) {
        // The second case's quads must start at index 0 again.
        quads.clear();
        set_up(2, c.respawn);
        // Set directly, since the restart would respawn both particles at random ages.
        F::running.set(ctx(), obj, 1);
        live(part(0), 9.5f, 10.0f);
        live(part(1), 0.0f, 10.0f);
        EXPECT_EQ(update(1.0f), c.answers[0]);
        EXPECT_EQ(quads[0].flag, kFlagExpired);  // until its next step
        EXPECT_EQ(FP::alive.get(ctx(), part(0)), c.respawn);
        if (c.respawn) {
            EXPECT_FLOAT_EQ(FP::age.get(ctx(), part(0)), 0.0f);
            EXPECT_FLOAT_EQ(FP::lifetime.get(ctx(), part(0)), 10.0f);
        }
        FP::age.set(ctx(), part(1), 9.5f);
        EXPECT_EQ(update(1.0f), c.answers[1]) << c.respawn;
    }
}

// The base is passed by address. The lifetime is drawn first because the age is a fraction of it:
// 50 x 1.2 = 60, then 0.5 x 60 = 30. Particle 1 gets zeros and so 50 x 0.8 = 40.
TEST_F(FlutterTest, RespawnAllDrawsNewLifetimesAroundTheBase) {
    set_up(2, 1);
    f32 base = 50.0f;
    u32 at = mem(16);
    st_f(ctx(), at, base);
    // Particle 0: lifetime r = 1.0, three coordinates, age r = 0.5.
    random_values({0xFFFFFFFFu, 0u, 0u, 0u, 0x80000000u});
    run(ctx(), func_001CC810, obj, at);
    EXPECT_FLOAT_EQ(FP::lifetime.get(ctx(), part(0)), 60.0f);
    EXPECT_FLOAT_EQ(FP::age.get(ctx(), part(0)), 30.0f);
    EXPECT_FLOAT_EQ(FP::lifetime.get(ctx(), part(1)), 40.0f);
    EXPECT_EQ(FP::alive.get(ctx(), part(1)), 1u);
    // Respawning all particles does not start the emitter; running stays as the set-up left it.
    EXPECT_EQ(F::running.get(ctx(), obj), 0u);
}

TEST_F(FlutterTest, ReleaseAndMissingBlocks) {
    set_up(3, 1);
    u32 particles = F::particles.get(ctx(), obj);
    F::running.set(ctx(), obj, 1);
    g_calls.clear();
    run(ctx(), func_001CCAF0, obj);
    // The block starts 16 bytes before the first particle, and that address is the one to free.
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], particles - 16);
    EXPECT_EQ(calls_to(slot(7, SpriteStream::slot_destroy)).at(0).a[1], 1u);
    // Joined with OR, so a single field left non-zero fails the check.
    EXPECT_EQ(F::particles.get(ctx(), obj) | F::stream.get(ctx(), obj) | F::count.get(ctx(), obj) |
                  F::running.get(ctx(), obj),
              0u);
    EXPECT_EQ(count(0x001EBF50), 1u);
    fail_alloc(3 * 48 + 16);
    // EXPECT_DEATH runs the set-up in a child process, so its abort leaves this test going. The
    // two requests are told apart by size: three particles ask for 3 x 48 + 16 = 160 bytes, so the
    // 144 below is a different block.
    EXPECT_DEATH(set_up(3, 1), "func_001CCB70: the game heap has no block of 160 bytes");
    fail_alloc(144);
    EXPECT_DEATH(set_up(3, 1), "func_001CCB70: the game heap has no block of 144 bytes");
}

}  // namespace
}  // namespace emitter_test
