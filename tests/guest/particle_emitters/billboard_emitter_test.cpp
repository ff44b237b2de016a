// The billboard emitters: the set-up's quads, the particle step's fade, drift and drag, the burst
// starts, the stream and spray subclasses' spawn batches, the release and the mended faults.
#include <cmath>

#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace B = BillboardEmitter;
namespace BS = BillboardStreamEmitter;
namespace BY = BillboardSprayEmitter;
namespace BP = BillboardParticle;

constexpr u32 kOwner = 0x00D00000;
constexpr u32 kAnchor = 0x00D01000;
// Distinct words, one for each place that sets a quad's flag: the set-up, the two bursts, the live
// and dead outcomes of a step, and the stream emitter's start. A quad's flag therefore shows which
// of them touched it last.
constexpr u32 kFlagSetUp = 0x004FFAA8, kFlagWide = 0x004FFAAC, kFlagDead = 0x004FFAB0, kFlagLive = 0x004FFAB4,
              kFlagContinuous = 0x004FFAB8, kFlagNarrow = 0x004FFABC;
constexpr f32 kPi = 3.14159274f;

// The object is allocated at the spray emitter's size because the same memory is set up in turn as
// the plain, the stream and the spray emitter.
class BillboardTest : public EmitterTest {
protected:
    u32 obj = 0;
    // A reference, so it follows pool_stream when a test runs the set-up again and gets a new
    // stream.
    u32& stream = pool_stream;

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(BY::size);
        vector_maths();
        rotated_pool(kOwner);
        // The particle's table: slot +8 is its step.
        st<u32>(ctx(), BP::vt + BP::slot_step, 0x001D0F60u);
        element_vector(ctx(), kAnchor + NodeWorld::translation, 5.0f, 6.0f, 7.0f, 1.0f);
    }
    // The kind is signed for the sake of -1, which travels to the guest as 0xFFFFFFFF.
    void set_up(u32 count, s32 kind = 2, f32 size = 0.66f) { run(ctx(), func_001D18E0, obj, count, (u32)kind, size); }
    // The array's address is read on each call, as a repeated set-up may move it. An index past
    // the count is not caught.
    u32 part(u32 i) { return B::particles.get(ctx(), obj) + BP::size * i; }
    u32 alive() {
        u32 n = 0;
        // The alive words hold 0 or 1 in these tests, so their sum is the number of living
        // particles.
        for (u32 i = 0; i < B::count.get(ctx(), obj); ++i) n += BP::alive.get(ctx(), part(i));
        return n;
    }
    // The particles' step as a recorded fake, so that spawns keep the values they were given.
    void fake_step() { st<u32>(ctx(), BP::vt + BP::slot_step, slot(3, BP::slot_step)); }
    // Runs the set-up and then the start at kAnchor, so the emitter is ready to spawn. Positions
    // spread by (1, 2, 3) and velocities by (0.5, 0.25, 0.125) to either side, and lifetimes run
    // from 10 to 30. A duration of 0 sets no time limit.
    void spray(u32 count, u32 one_shot, f32 interval, f32 duration) {
        u32 s = mem(16), v = mem(16);
        element_vector(ctx(), s, 1.0f, 2.0f, 3.0f, 1.0f);
        element_vector(ctx(), v, 0.5f, 0.25f, 0.125f, 1.0f);
        run(ctx(), func_001D0870, obj, count, 2u, one_shot, s, v, interval, 10.0f, 30.0f, 0.66f, duration);
        run(ctx(), func_001D07B0, obj, 4u, kAnchor);
    }
};

TEST_F(BillboardTest, SetUpBuildsThePoolAndSpreadsTheQuadsOverATurn) {
    set_up(4, 1, 0.66f);
    // Four particles of 80 bytes plus 16 bytes in front of the array: 336. The particle pointer
    // lies past those 16 bytes, which is why the release has to free particles - 16.
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 4u * 80 + 16);
    Call array = calls_to(0x00102580).at(0);
    EXPECT_EQ(array.a[1], 0x001D1BD0u);
    EXPECT_EQ(array.a[3], 80u);
    EXPECT_EQ(calls_to(0x002B8160).at(0).a[1], 4u);
    EXPECT_EQ(calls_to(slot(7, SpriteStream::slot_setup)).at(0).a[1], 88u);
    ASSERT_EQ(quads.size(), 4u);
    for (u32 i = 0; i < 4; ++i) {
        const Quad& q = quads[i];
        EXPECT_EQ(q.colour, 0x80808080u);
        // Corners are measured from the quad's centre, so the size 0.66 appears as a half extent
        // of 0.33.
        EXPECT_FLOAT_EQ(q.corners[2], 0.33f);
        EXPECT_FLOAT_EQ(q.uv[1], 0.28515625f);
        EXPECT_FLOAT_EQ(q.uv[3], 0.40234375f);
        // A full turn divided by four quads gives angles of 0, pi/2, pi and 3 pi/2.
        EXPECT_NEAR(q.angle, kPi / 2 * i, 1e-6f) << i;
        EXPECT_EQ(q.flag, kFlagSetUp);
        EXPECT_EQ(ld<u32>(ctx(), part(i) + 64), BP::vt);
        EXPECT_FLOAT_EQ(vec(part(i) + BP::drift, 3), 1.0f);
    }
    Call link = calls_to(0x002A27F0).at(0);
    EXPECT_EQ(link.a[0], kOwner);
    EXPECT_EQ(link.a[1], stream);
    EXPECT_EQ(B::emitting.get(ctx(), obj), 0u);
}

TEST_F(BillboardTest, KindChoosesTheTextureRectangle) {
    // In 256ths of the texture, kinds -1, 0 and 2 start at rows 9, 41 and 105, and kind 1, checked
    // in the set-up test, at 73: steps of 32, each rectangle 30 high. Kind 3 is a 22 by 22
    // rectangle elsewhere, and kind 7 takes the whole texture.
    const struct {
        s32 kind;
        f32 uv[4];
    } cases[] = {
        {-1, {0.28515625f, 0.03515625f, 0.40234375f, 0.15234375f}},
        {0, {0.28515625f, 0.16015625f, 0.40234375f, 0.27734375f}},
        {2, {0.28515625f, 0.41015625f, 0.40234375f, 0.52734375f}},
        {3, {0.47265625f, 0.69140625f, 0.55859375f, 0.77734375f}},
        {4, {0.03125f, 0.03125f, 0.96875f, 0.96875f}},
        {7, {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (auto c : cases) {
        quads.clear();
        set_up(1, c.kind);
        for (u32 k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(quads[0].uv[k], c.uv[k]) << c.kind << " " << k;
    }
}

TEST_F(BillboardTest, ParticleFadesInOverAFifthOfItsLifeAndOutOverTheRest) {
    set_up(1);
    // With a lifetime of 50 the fade in lasts 10 and the fade out 40. Age 5 gives 128 x 5/10 = 64,
    // age 30 gives 128 x 20/40 = 64, and age 49.5 gives 128 x 0.5/40 = 1.6, cut to 1.
    const struct {
        f32 age;
        u32 alpha;
    } cases[] = {{0.0f, 0}, {5.0f, 64}, {10.0f, 128}, {30.0f, 64}, {49.5f, 1}};
    for (auto c : cases) {
        BP::alive.set(ctx(), part(0), 1);
        BP::lifetime.set(ctx(), part(0), 50.0f);
        BP::age.set(ctx(), part(0), c.age);
        // A timer far from running out keeps the random drift out of this test.
        BP::drift_timer.set(ctx(), part(0), 100.0f);
        // A time step of 0 leaves the age as the row set it, so the colour belongs to exactly that
        // age.
        run(ctx(), func_001D0F60, part(0), stream, 0u, 0.0f);
        EXPECT_EQ(quads[0].colour, 0x00FFFFFFu | c.alpha << 24) << c.age;
        EXPECT_EQ(quads[0].flag, kFlagLive);
    }
    // Past the lifetime: clamped, dead and hidden, the colour and centre left as they were.
    quads[0].colour = 0x12345678u;
    // 49.5 + 1.0 passes the lifetime of 50, and the age must end at 50.0, not 50.5.
    BP::age.set(ctx(), part(0), 49.5f);
    run(ctx(), func_001D0F60, part(0), stream, 0u, 1.0f);
    EXPECT_FLOAT_EQ(BP::age.get(ctx(), part(0)), 50.0f);
    EXPECT_EQ(BP::alive.get(ctx(), part(0)), 0u);
    EXPECT_EQ(quads[0].colour, 0x12345678u);
    EXPECT_EQ(quads[0].flag, kFlagDead);
    // An unchanged length of the call log shows that the step returned before calling anything,
    // the quad functions included.
    size_t n = g_calls.size();
    run(ctx(), func_001D0F60, part(0), stream, 0u, 1.0f);  // a dead particle is left alone
    EXPECT_EQ(g_calls.size(), n);
}

TEST_F(BillboardTest, ParticleStepRerollsTheDriftThenDragsRisesAndMoves) {
    set_up(1);
    u32 p = part(0), pos = mem(16), vel = mem(16);
    element_vector(ctx(), pos, 1.0f, 2.0f, 3.0f, 1.0f);
    element_vector(ctx(), vel, 1.0f, 0.0f, -2.0f, 1.0f);
    run(ctx(), func_001D1460, p, pos, vel, 100.0f);
    EXPECT_EQ(BP::alive.get(ctx(), p), 1u);
    EXPECT_FLOAT_EQ(BP::lifetime.get(ctx(), p), 100.0f);
    // r1 = 1.0 (drift z), r2 = 0 (drift x), r3 = 1.0 (timer 30).
    random_values({0xFFFFFFFFu, 0u, 0xFFFFFFFFu});
    run(ctx(), func_001D0F60, p, stream, 0u, 1.0f);
    // The new time of 30 is stored whole; the 1.0 of this step is not taken off it.
    EXPECT_FLOAT_EQ(BP::drift_timer.get(ctx(), p), 30.0f);
    // The draws 0 and 1.0 are the ends of the drift's range, -0.01 and +0.01.
    const f32 dx = -0.01f, dz = 0.01f;
    // velocity: v - 0.1 v + drift, y + 0.005; position += velocity; drift decays by a tenth.
    const f32 vx = 0.9f + dx, vy = 0.005f, vz = -1.8f + dz;
    // x goes 1 - 0.1 - 0.01 = 0.89 and z goes -2 + 0.2 + 0.01 = -1.79. The position uses these new
    // velocities, so x ends at 1.89 and z at 1.21.
    EXPECT_NEAR(vec(p + BP::velocity, 0), vx, 1e-6f);
    EXPECT_NEAR(vec(p + BP::velocity, 1), vy, 1e-6f);
    EXPECT_NEAR(vec(p + BP::velocity, 2), vz, 1e-6f);
    EXPECT_FLOAT_EQ(vec(p + BP::velocity, 3), 1.0f);
    EXPECT_NEAR(vec(p, 0), 1.0f + vx, 1e-6f);
    EXPECT_NEAR(vec(p, 2), 3.0f + vz, 1e-6f);
    // The velocity got the full drift of this step; the stored one has already shrunk to 0.009 for
    // the next.
    EXPECT_NEAR(vec(p + BP::drift, 0), 0.9f * dx, 1e-7f);
    EXPECT_NEAR(vec(p + BP::drift, 2), 0.9f * dz, 1e-7f);
    for (u32 k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(quads[0].centre[k], vec(p, k));
    // The timer still holds time: no draw in the next step.
    run(ctx(), func_001D0F60, p, stream, 0u, 1.0f);
    EXPECT_EQ(count(k_random), 3u);
}

TEST_F(BillboardTest, BurstStartsFillEveryParticleFromACubeOfDirections) {
    // h is half the side of the cube the positions come from and j the largest jitter added to the
    // velocity; the two bursts differ in these and in the flag.
    const struct {
        GuestFunction start;
        f32 h, j;
        u32 flag;
    } cases[] = {{func_001D14B0, 10.0f, 0.5f, kFlagWide}, {func_001CFED0, 1.0f, 0.1f, kFlagNarrow}};
    for (auto c : cases) {
        g_calls.clear();
        set_up(2);
        // A leftover age: the start has to set it back to 0, or the particle would die early.
        BP::age.set(ctx(), part(1), 7.0f);
        // Particle 0: z = -h, y = 0, x = +h; jitter z +j, x -j; lifetime 80. Particle 1: all 0.
        random_values({0u, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0xFFFFFFFFu});
        run(ctx(), c.start, obj, 3u, 4u);
        EXPECT_EQ(B::emitting.get(ctx(), obj), 1u);
        // The direction is the position scaled to length 1, so (h, 0, -h) gives 0.7071 and -0.7071
        // for either cube. Jitter is added afterwards: with j = 0.5 the x velocity is 0.7071 - 0.5
        // = 0.2071.
        const f32 d = 1.0f / std::sqrt(2.0f);
        EXPECT_FLOAT_EQ(vec(part(0), 0), c.h);
        EXPECT_FLOAT_EQ(vec(part(0), 1), 0.0f);
        EXPECT_FLOAT_EQ(vec(part(0), 2), -c.h);
        EXPECT_NEAR(vec(part(0) + BP::velocity, 0), d - c.j, 1e-6f);
        EXPECT_FLOAT_EQ(vec(part(0) + BP::velocity, 1), 0.0f);
        EXPECT_NEAR(vec(part(0) + BP::velocity, 2), -d + c.j, 1e-6f);
        EXPECT_FLOAT_EQ(BP::lifetime.get(ctx(), part(0)), 80.0f);
        EXPECT_FLOAT_EQ(vec(part(1), 0), -c.h);
        // Lifetimes run from 60 for a draw of 0 to 80 for a draw of 1.0.
        EXPECT_FLOAT_EQ(BP::lifetime.get(ctx(), part(1)), 60.0f);
        EXPECT_FLOAT_EQ(BP::age.get(ctx(), part(1)), 0.0f);
        EXPECT_EQ(alive(), 2u);
        // Six draws per particle: three for the position, two for the jitter and one for the
        // lifetime. Changing their order would shift the meaning of the scripted values.
        EXPECT_EQ(count(k_random), 12u);
        EXPECT_EQ(quads[0].flag, c.flag);
        EXPECT_EQ(quads[1].flag, c.flag);
        Call base = calls_to(0x001EBD20).at(0);
        EXPECT_EQ(base.a[1], 3u);
        EXPECT_EQ(base.a[2], 4u);
    }
}

TEST_F(BillboardTest, BaseUpdateStepsUntilTheLastParticleDies) {
    set_up(2);
    random_values({});  // every draw 0: lifetimes 60
    run(ctx(), func_001D14B0, obj, 0u, 0u);
    // At age 59 of 60 both particles live and the update answers 0. The next 1.0 brings the age to
    // exactly 60, which already counts as dead.
    EXPECT_EQ(run(ctx(), func_001D0EB0, obj, 59.0f), 0u);
    EXPECT_EQ(quads[0].flag, kFlagLive);
    EXPECT_EQ(run(ctx(), func_001D0EB0, obj, 1.0f), 1u);  // the emitting flag does not count
    EXPECT_EQ(B::emitting.get(ctx(), obj), 1u);
    EXPECT_EQ(quads[1].flag, kFlagDead);
    // An empty pool: the burst still calls the base start, and the update answers 1.
    set_up(0);
    g_calls.clear();
    run(ctx(), func_001D14B0, obj, 0u, 0u);
    EXPECT_EQ(count(0x001EBD20), 1u);
    EXPECT_EQ(count(k_random), 0u);
    EXPECT_EQ(run(ctx(), func_001D0EB0, obj, 1.0f), 1u);
}

TEST_F(BillboardTest, StreamEmitterSpawnsTwoPerIntervalAroundTheAnchor) {
    // The real step would age and move the new particles within the same update, and the exact
    // values checked below would be lost.
    fake_step();
    run(ctx(), func_001D0E80, obj, 6u, 2u, 1u, 1.0f, 0.66f);
    EXPECT_FLOAT_EQ(BS::interval.get(ctx(), obj), 1.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[2], 0.33f);
    // A particle left alive from before; the start has to clear it, which alive() = 0 then
    // confirms.
    BP::alive.set(ctx(), part(5), 1);
    run(ctx(), func_001D0DC0, obj, 9u, kAnchor);
    EXPECT_EQ(BS::anchor.get(ctx(), obj), kAnchor);
    EXPECT_EQ(alive(), 0u);
    EXPECT_EQ(quads[5].flag, kFlagContinuous);
    // The start keeps the anchor for itself and passes 0 on to the base start in its place.
    EXPECT_EQ(calls_to(0x001EBD20).at(0).a[2], 0u);
    // First spawn: r3 = 1.0 (x + 1), r2 = 0 (y - 1), r1 = 0.5 (z); velocity x -0.3, z +0.3; life 80.
    random_values({0x80000000u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 0u, 0xFFFFFFFFu});
    // A time of 2.0 at an interval of 1.0 gives two batches of two particles and leaves the timer
    // at 0.
    EXPECT_EQ(run(ctx(), func_001D0900, obj, 2.0f), 0u);  // two batches: four spawns
    EXPECT_EQ(alive(), 4u);
    EXPECT_EQ(B::cursor.get(ctx(), obj), 4u);
    EXPECT_FLOAT_EQ(BS::timer.get(ctx(), obj), 0.0f);
    // The anchor is at (5, 6, 7), so the first particle starts at (5 + 1, 6 - 1, 7 + 0).
    EXPECT_FLOAT_EQ(vec(part(0), 0), 6.0f);
    EXPECT_FLOAT_EQ(vec(part(0), 1), 5.0f);
    EXPECT_FLOAT_EQ(vec(part(0), 2), 7.0f);
    EXPECT_NEAR(vec(part(0) + BP::velocity, 0), -0.3f, 1e-6f);
    EXPECT_NEAR(vec(part(0) + BP::velocity, 2), 0.3f, 1e-6f);
    // The step runs for all six particles of the pool, not just for the four that were spawned.
    EXPECT_EQ(count(slot(3, BP::slot_step)), 6u);
    EXPECT_FLOAT_EQ(BP::lifetime.get(ctx(), part(0)), 80.0f);
    EXPECT_FLOAT_EQ(vec(part(1), 0), 4.0f);  // the same centre for the batch's second spawn
    EXPECT_FLOAT_EQ(BP::lifetime.get(ctx(), part(1)), 60.0f);
    // One-shot: the wrap clears the flag, yet this update's timer still holds three batches.
    EXPECT_EQ(run(ctx(), func_001D0900, obj, 3.0f), 0u);
    EXPECT_EQ(B::emitting.get(ctx(), obj), 0u);
    // Three batches spawn six particles, so the cursor goes from 4 through the wrap at 6 back to
    // 4. With the first four that makes ten spawns of seven draws each.
    EXPECT_EQ(B::cursor.get(ctx(), obj), 4u);
    EXPECT_EQ(count(k_random), 7u * 10);
    // With emitting now 0 an update draws nothing more, although 3.0 would be enough for three
    // batches.
    run(ctx(), func_001D0900, obj, 3.0f);
    EXPECT_EQ(count(k_random), 7u * 10);
}

TEST_F(BillboardTest, SprayEmitterTakesItsSpreadsAndStopsByOneShotOrDuration) {
    fake_step();
    spray(3, 1, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(BY::life_low.get(ctx(), obj), 10.0f);
    EXPECT_FLOAT_EQ(BY::life_high.get(ctx(), obj), 30.0f);
    // r3 = 1.0 gives x + sx, r6 = 1.0 velocity x + vx, r7 = 1.0 the longest lifetime.
    random_values({0u, 0u, 0xFFFFFFFFu, 0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu});
    EXPECT_EQ(run(ctx(), func_001D0290, obj, 1.0f), 0u);
    // The spreads are taken around the anchor (5, 6, 7): 5 + 1 = 6, 6 - 2 = 4 and 7 - 3 = 4.
    EXPECT_FLOAT_EQ(vec(part(0), 0), 6.0f);
    EXPECT_FLOAT_EQ(vec(part(0), 1), 4.0f);
    EXPECT_FLOAT_EQ(vec(part(0), 2), 4.0f);
    EXPECT_FLOAT_EQ(vec(part(0) + BP::velocity, 0), 0.5f);
    EXPECT_FLOAT_EQ(vec(part(0) + BP::velocity, 1), -0.25f);
    EXPECT_FLOAT_EQ(BP::lifetime.get(ctx(), part(0)), 30.0f);
    EXPECT_FLOAT_EQ(BP::lifetime.get(ctx(), part(1)), 10.0f);
    // An odd count: the batch that wraps still spawns its second particle, into slot 0.
    EXPECT_EQ(run(ctx(), func_001D0290, obj, 1.0f), 0u);
    EXPECT_EQ(B::emitting.get(ctx(), obj), 0u);
    // The first batch filled slots 0 and 1. The second fills slot 2, wraps, and goes on with slot
    // 0, so the cursor ends at 1 after four spawns.
    EXPECT_EQ(B::cursor.get(ctx(), obj), 1u);
    EXPECT_EQ(count(k_random), 7u * 4);
    // A duration stops emission in the update that reaches it, before its spawns.
    g_calls.clear();
    spray(8, 0, 1.0f, 2.5f);
    // 2.0 is below the duration of 2.5, so two batches spawn, 28 draws. The next update reaches
    // 3.0 and the count of draws must stay at 28.
    EXPECT_EQ(run(ctx(), func_001D0290, obj, 2.0f), 0u);
    EXPECT_EQ(count(k_random), 7u * 4);
    EXPECT_EQ(run(ctx(), func_001D0290, obj, 1.0f), 0u);  // particles still alive
    EXPECT_EQ(B::emitting.get(ctx(), obj), 0u);
    EXPECT_EQ(count(k_random), 7u * 4);
}

TEST_F(BillboardTest, ReleaseFreesThePoolAndTheStream) {
    set_up(3);
    u32 particles = B::particles.get(ctx(), obj);
    // The set-up leaves emitting at 0, so it is set by hand to make the check that the release
    // clears it mean something.
    B::emitting.set(ctx(), obj, 1);
    g_calls.clear();
    run(ctx(), func_001D1860, obj);
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], particles - 16);
    EXPECT_EQ(calls_to(0x002A27A0).at(0).a[1], stream);
    EXPECT_EQ(calls_to(slot(7, SpriteStream::slot_destroy)).at(0).a[1], 1u);
    // The four words are joined with OR, so one that was left nonzero fails the check.
    EXPECT_EQ(B::particles.get(ctx(), obj) | B::stream.get(ctx(), obj) | B::count.get(ctx(), obj) |
                  B::emitting.get(ctx(), obj),
              0u);
    // With the pointers at 0 a second release frees nothing and goes straight to the base call, so
    // releasing twice is allowed.
    g_calls.clear();
    run(ctx(), func_001D1860, obj);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].address, 0x001EBF50u);
}

TEST_F(BillboardTest, MissingBlocksAndEndlessSpawnLoopsEndThroughTheFatalDump) {
    fail_alloc(4 * 80 + 16);
    EXPECT_DEATH(set_up(4), "func_001D18E0: the game heap has no block of 336 bytes");
    // With two particles the pool asks for 2 x 80 + 16 = 176 bytes, so a failing size of 144 hits
    // a different allocation of the same set-up.
    fail_alloc(144);
    EXPECT_DEATH(set_up(2), "func_001D18E0: the game heap has no block of 144 bytes");
    // Ends the forced failure, so that the set-ups below get their blocks.
    fail_alloc(0);
    // An interval of 0 takes nothing off the timer, so the spawn loop could not end. The one-shot
    // flag is set here and does not help, because the stream emitter's loop goes by the timer
    // alone.
    run(ctx(), func_001D0E80, obj, 4u, 2u, 1u, 0.0f, 0.66f);
    run(ctx(), func_001D0DC0, obj, 0u, kAnchor);
    EXPECT_DEATH(run(ctx(), func_001D0900, obj, 1.0f), "func_001D0900: a spawn interval of 0 never ends");
    spray(4, 0, -1.0f, 0.0f);
    EXPECT_DEATH(run(ctx(), func_001D0290, obj, 1.0f), "func_001D0290: a spawn interval of -1 never ends");
    // A one-shot spray ends its loop at the wrap, whatever the interval.
    spray(4, 1, 0.0f, 0.0f);
    // Two batches of two fill slots 0 to 3; the wrap at 4 clears the emitting flag and with it
    // ends the loop.
    EXPECT_EQ(run(ctx(), func_001D0290, obj, 1.0f), 0u);
    EXPECT_EQ(alive(), 4u);
}

}  // namespace
}  // namespace emitter_test
