// The ring and arc-burst sprite emitters: their spawn points, the ring's endless spawning and
// timer wrap, the arc's path and drained burst, and the mended spawn-loop fault.
#include <cmath>

#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace RM = RingEmitterManager;
namespace EM = EmitterManager;
namespace PR = ParticleRecord;

// Both emitters share the manager's fields for pool, cursor, timer and spawning, and add their own
// origin and elapsed time. The tests run init, then start, then updates, and read the spawned
// records back from guest memory.
class RingEmittersTest : public EmitterTest {
protected:
    u32 obj = 0;
    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(704);
        // Stands for the array construction: the records begin 16 bytes into the block, and the
        // address returned is that of the first one.
        on(0x00102580, [](GuestContext* c) { return arg<0>(c) + 16; });
        // The stream gets its class table here because the emitter goes on to call through the
        // stream's slots.
        on(0x002B84E0, [this](GuestContext* c) {
            st<u32>(c, arg<0>(c), table(7));
            return arg<0>(c);
        });
    }
    u32 rec(u32 i) { return EM::records.get(ctx(), obj) + PR::size * i; }
};

TEST_F(RingEmittersTest, RingInitUsesTheFixedPoolAndKeepsTheRadius) {
    run(ctx(), func_001D4060, obj, 0.0f, 4.0f);
    Call init = calls_to(0x002B84E0).at(0);
    EXPECT_EQ(init.a[1], 64u);
    EXPECT_FLOAT_EQ(EM::size.get(ctx(), obj), 5.0f);
    EXPECT_FLOAT_EQ(EM::rise.get(ctx(), obj), 0.1f);
    EXPECT_FLOAT_EQ(EM::interval.get(ctx(), obj), 2.0f);
    EXPECT_FLOAT_EQ(RM::radius.get(ctx(), obj), 4.0f);
}

TEST_F(RingEmittersTest, RingSpawnsOnePerIntervalOnARandomPointAndNeverStops) {
    run(ctx(), func_001D4060, obj, 0.0f, 4.0f);
    // A leftover time is planted to show that the start rewinds it.
    RM::elapsed.set(ctx(), obj, 7.0f);
    run(ctx(), func_001D3F60, obj, 1u, 2u);
    EXPECT_EQ(RM::elapsed.get(ctx(), obj), 0.0f);
    EXPECT_FLOAT_EQ(vec(obj + RM::origin, 3), 1.0f);
    EXPECT_EQ(count(0x001EBD20), 1u);
    // Angles 0 and pi/2 (r = 1/4), each spawn's lifetime from the next draw.
    random_values({0u, 0u, 0x40000000u, 0xFFFFFFFFu});
    // Each step equals the interval of 2.0, so each update spawns once. The angle is the draw
    // times a full turn: 0 lands at (4, 0) in x and z, a quarter at (0, 4).
    EXPECT_EQ(run(ctx(), func_001D3CF0, obj, 2.0f), 0u);
    EXPECT_EQ(run(ctx(), func_001D3CF0, obj, 2.0f), 0u);
    EXPECT_NEAR(vec(rec(0), 0), 4.0f, 1e-5f);
    EXPECT_NEAR(vec(rec(0), 2), 0.0f, 1e-5f);
    EXPECT_NEAR(vec(rec(1), 0), 0.0f, 1e-5f);
    EXPECT_NEAR(vec(rec(1), 2), 4.0f, 1e-5f);
    // The lifetime draw runs from 60 at raw 0 to 80 at the highest raw value.
    EXPECT_FLOAT_EQ(PR::lifetime.get(ctx(), rec(0)), 60.0f);
    EXPECT_FLOAT_EQ(PR::lifetime.get(ctx(), rec(1)), 80.0f);
    EXPECT_EQ(EM::cursor.get(ctx(), obj), 2u);
    // The cursor wraps and spawning goes on.
    EM::cursor.set(ctx(), obj, 63);
    // This spawn fills record 63, the last of the 64. The cursor returns to 0 while the spawning
    // flag stays 1, unlike the arc burst, which stops after one pass.
    run(ctx(), func_001D3CF0, obj, 2.0f);
    EXPECT_EQ(EM::cursor.get(ctx(), obj), 0u);
    EXPECT_EQ(EM::spawning.get(ctx(), obj), 1u);

    // A time above 240 loses 240 once per update: 239.5 + 1 leaves 0.5, 250 leaves 10, and 500
    // leaves 260, which is still above the limit.
    const struct {
        f32 before, dt, after;
    } wraps[] = {{239.5f, 1.0f, 0.5f}, {0.0f, 250.0f, 10.0f}, {0.0f, 500.0f, 260.0f}};
    for (auto w : wraps) {
        // Spawning is off and the timer at 0 so that only the wrap is tested; a step of 500 would
        // otherwise hold 250 spawns.
        RM::elapsed.set(ctx(), obj, w.before);
        EM::timer.set(ctx(), obj, 0.0f);
        EM::spawning.set(ctx(), obj, 0);
        run(ctx(), func_001D3CF0, obj, w.dt);
        EXPECT_FLOAT_EQ(RM::elapsed.get(ctx(), obj), w.after);
    }
}

TEST_F(RingEmittersTest, RingWithoutAPositiveIntervalEndsThroughTheFatalDump) {
    run(ctx(), func_001D4060, obj, 0.0f, 4.0f);
    run(ctx(), func_001D3F60, obj, 0u, 0u);
    // Written after the init, which sets the interval to 2.0. The spawn loop takes the interval
    // off the timer each round, so with 0 the timer would never run down.
    EM::interval.set(ctx(), obj, 0.0f);
    EXPECT_DEATH(run(ctx(), func_001D3CF0, obj, 1.0f), "func_001D3CF0: a spawn interval of 0 never ends the spawn loop");
}

TEST_F(RingEmittersTest, ArcBurstOriginFollowsItsPathAndTheBurstDrains) {
    u32 uv = mem(16);
    run(ctx(), func_001D4C80, obj, 2u, uv, 1.0f, 0.0f, 0.5f);
    run(ctx(), func_001D44A0, obj, 0u, 0u);
    // The origin follows the square of s = elapsed / 15: y = -15 x s x s and z = 5 + 2 x s x s. At
    // 7.5, s is 0.5, which gives -3.75 and 5.5; at 15 it gives -15 and 7.
    const struct {
        f32 dt;
        f32 y, z;
    } path[] = {{0.0f, 0.0f, 5.0f}, {7.5f, -3.75f, 5.5f}, {7.5f, -15.0f, 7.0f}};
    // Two spawns in the second update, at the origin of that update, scattered by +-1.
    random_values({0u, 0u, 0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u});
    for (auto p : path) {
        run(ctx(), func_001D40F0, obj, p.dt);
        EXPECT_FLOAT_EQ(vec(obj + RM::origin, 1), p.y);
        EXPECT_FLOAT_EQ(vec(obj + RM::origin, 2), p.z);
    }
    // The pool of two was used up by the second update, and the burst does not begin again.
    EXPECT_EQ(EM::spawning.get(ctx(), obj), 0u);
    // Read after the third update, when the origin has moved on to -15: the records stay where
    // they were spawned. A raw 0 scatters by -1, the highest value by +1.
    EXPECT_FLOAT_EQ(vec(rec(0), 1), -3.75f - 1.0f);
    EXPECT_FLOAT_EQ(vec(rec(0), 2), 5.5f - 1.0f);
    EXPECT_FLOAT_EQ(vec(rec(1), 0), 1.0f);
    EXPECT_FLOAT_EQ(vec(rec(1), 2), 5.5f + 1.0f);
    // Two spawns with four draws each; the first and third updates drew nothing.
    EXPECT_EQ(count(k_random), 8u);
    EXPECT_EQ(run(ctx(), func_001D40F0, obj, 100.0f), 1u);
}

}  // namespace
}  // namespace emitter_test
