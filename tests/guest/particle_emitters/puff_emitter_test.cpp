// The puff emitter: the set-up's colours, sizes and phases, the start, the spawns in the lower half
// of the box, the per-puff fade, rise and turn, the finish, the release and the mended faults.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace PE = PuffEmitter;
namespace PR = PuffRecord;

constexpr u32 kOwner = 0x00D00000;
// Each path through the emitter hands over its own flag address with a quad, so the flag of a quad
// tells which path wrote it last.
constexpr u32 kFlagSetUp = 0x004FFAC0, kFlagStart = 0x004FFAC4, kFlagDead = 0x004FFAC8, kFlagLive = 0x004FFACC;
constexpr f32 kTwoPi = 6.28318548f;

// The tests follow a puff from set-up through start to update. The set-up allocates the records
// and the stream, the start clears the live marks, and each update first spawns into the pool and
// then steps the live puffs, writing one quad per record.
class PuffTest : public EmitterTest {
protected:
    u32 obj = 0;
    // A reference, so that it shows the stream of the latest set-up without being copied again.
    u32& stream = pool_stream;

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(672);
        rotated_pool(kOwner);
    }
    // The fixed arguments give the ranges the tests expect: 20 leads to sizes from 15 to 25, and
    // 120 to lifetimes from 90 to 150.
    void set_up(u32 count, f32 interval = 0.4f) { run(ctx(), func_001CF170, obj, count, 20.0f, interval, 120.0f); }
    // The record array's address is read anew on each call because every set-up may allocate
    // another one.
    u32 rec(u32 i) { return PE::records.get(ctx(), obj) + PR::size * i; }
    u32 update(f32 dt) { return run(ctx(), func_001CEA70, obj, dt); }
};

TEST_F(PuffTest, SetUpGivesEachPuffABrightnessASizeAndAPhase) {
    // Puff 0: brightness 1.0, size 25; puff 1: brightness 0.4, size 15.
    random_values({0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u});
    set_up(4);
    // Four records of 48 bytes and the 16 bytes in front of the array make 208.
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 4u * 48 + 16);
    EXPECT_EQ(calls_to(0x00102580).at(0).a[1], 0x001CF860u);
    EXPECT_FLOAT_EQ(PE::life_low.get(ctx(), obj), 90.0f);
    EXPECT_FLOAT_EQ(PE::life_high.get(ctx(), obj), 150.0f);
    EXPECT_EQ(quads[0].colour, 226u | 202u << 8 | 162u << 16);
    EXPECT_EQ(quads[1].colour, 90u | 80u << 8 | 64u << 16);  // 0.4 x the shares of 255, floored
    // The record keeps the colour without alpha, as the base that each later fade combines with
    // its own alpha.
    EXPECT_EQ(PR::colour.get(ctx(), rec(1)), quads[1].colour);
    // Corners are measured from the centre, so they hold half the size: 25 gives 12.5.
    EXPECT_FLOAT_EQ(quads[0].corners[2], 12.5f);
    EXPECT_FLOAT_EQ(quads[1].corners[2], 7.5f);
    // The phases spread the puffs evenly over a full turn: 0, a quarter, a half and three quarters
    // for four puffs.
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_NEAR(quads[i].angle, kTwoPi * i / 4, 1e-6f);
        EXPECT_FLOAT_EQ(PR::phase.get(ctx(), rec(i)), quads[i].angle);
        EXPECT_FLOAT_EQ(quads[i].uv[0], 0.56640625f);
        EXPECT_FLOAT_EQ(quads[i].uv[3], 0.49609375f);
        EXPECT_EQ(quads[i].flag, kFlagSetUp);
    }
    EXPECT_EQ(calls_to(0x002A27F0).at(0).a[0], kOwner);
}

TEST_F(PuffTest, UpdateSpawnsOnePerIntervalUntilThePoolIsUsedOnce) {
    set_up(3, 1.0f);
    // A live mark is planted on a record to show that the start clears it.
    PR::alive.set(ctx(), rec(2), 1);
    run(ctx(), func_001CF040, obj, 5u, 6u);
    EXPECT_EQ(PR::alive.get(ctx(), rec(2)), 0u);
    EXPECT_EQ(quads[2].flag, kFlagStart);
    EXPECT_EQ(calls_to(0x001EBD20).at(0).a[2], 6u);
    // Spawn 0: z = r1 1.0 (+10), y = r2 0 (-10), x = r3 0.5 (0); lifetime r 1.0 (150).
    g_calls.clear();
    // Four draws serve one spawn. The queue covers the first spawn; the second draws zeros and so
    // gets the shortest lifetime, 90.
    random_values({0xFFFFFFFFu, 0u, 0x80000000u, 0xFFFFFFFFu});
    // A step of 2.0 over an interval of 1.0 holds two spawns, which leaves the timer at 0. Both
    // puffs then age by the full step, not by the time since their own spawn.
    EXPECT_EQ(update(2.0f), 0u);  // two spawns, both at age 0 before their step
    EXPECT_EQ(count(k_random), 8u);
    EXPECT_EQ(PE::cursor.get(ctx(), obj), 2u);
    EXPECT_FLOAT_EQ(PE::timer.get(ctx(), obj), 0.0f);
    EXPECT_FLOAT_EQ(PR::lifetime.get(ctx(), rec(0)), 150.0f);
    EXPECT_FLOAT_EQ(PR::lifetime.get(ctx(), rec(1)), 90.0f);
    EXPECT_FLOAT_EQ(PR::age.get(ctx(), rec(0)), 2.0f);
    EXPECT_FLOAT_EQ(vec(rec(0), 0), 0.0f);
    // The puff rises 0.01 per time unit, so the step of 2.0 adds 0.02 to the spawn height.
    EXPECT_FLOAT_EQ(vec(rec(0), 1), -10.0f + 0.02f);
    EXPECT_FLOAT_EQ(vec(rec(0), 2), 10.0f);
    EXPECT_FLOAT_EQ(quads[0].centre[1], vec(rec(0), 1));
    EXPECT_EQ(quads[0].flag, kFlagLive);
    EXPECT_EQ(quads[2].flag, kFlagStart);
    EXPECT_EQ(update(1.0f), 0u);  // the third spawn ends the spawning
    EXPECT_EQ(PE::spawning.get(ctx(), obj), 0u);
    EXPECT_EQ(PE::cursor.get(ctx(), obj), 0u);
    EXPECT_EQ(update(5.0f), 0u);
    // Eight draws before and four for the third spawn: the update of 5.0 drew nothing, because
    // spawning had stopped.
    EXPECT_EQ(count(k_random), 12u);
    // The ages now pass even the longest lifetime, 150, which puff 0 drew: 2 + 1 + 5 + 150 = 158.
    // The update answers 1 only once spawning is over and no puff lives.
    EXPECT_EQ(update(150.0f), 1u);  // every puff has died
    EXPECT_EQ(quads[1].colour, 0u);
    EXPECT_EQ(quads[1].flag, kFlagDead);
    EXPECT_EQ(update(1.0f), 1u);
}

TEST_F(PuffTest, PuffFadesToFortyEightAndTurnsByTheParityOfItsIndex) {
    set_up(2);
    // With a lifetime of 100, alpha climbs to 48 over the first fifth and falls over the rest: 48
    // x 10/20 = 24, 48 x (100 - 40)/80 = 36, and 48 x 1/80 = 0.6, which is cut to 0.
    const struct {
        f32 age;
        u32 alpha;
    } cases[] = {{0.0f, 0}, {10.0f, 24}, {20.0f, 48}, {40.0f, 36}, {60.0f, 24}, {99.0f, 0}};
    for (u32 i = 0; i < 2; ++i)
        for (auto c : cases) {
            // The record is planted afresh for each age, and the step of 0 below leaves that age
            // as it is.
            PR::alive.set(ctx(), rec(i), 1);
            PR::lifetime.set(ctx(), rec(i), 100.0f);
            PR::age.set(ctx(), rec(i), c.age);
            PR::phase.set(ctx(), rec(i), 0.25f);
            run(ctx(), func_001CED70, rec(i), stream, i, 0.0f);
            EXPECT_EQ(alpha(quads[i]), c.alpha) << c.age;
            EXPECT_EQ(quads[i].colour & 0xFFFFFF, PR::colour.get(ctx(), rec(i)) & 0xFFFFFF);
            // Alpha goes only into the quad. If it entered the record's colour, the next fade
            // would start from a spoilt base.
            EXPECT_EQ(PR::colour.get(ctx(), rec(i)) >> 24, 0u);
            // The angle advances a thousandth of a turn per time unit: age 40 with phase 0.25
            // gives 0.29 turns. Index 0 turns backwards and index 1 forwards.
            const f32 turn = kTwoPi * (0.25f + c.age / 1000.0f);
            EXPECT_NEAR(quads[i].angle, i == 0 ? -turn : turn, 1e-5f);
        }
}

TEST_F(PuffTest, ReleaseAndMissingBlocks) {
    set_up(3);
    u32 records = PE::records.get(ctx(), obj);
    // Spawning is switched on by hand so that the check for 0 after the release proves something.
    PE::spawning.set(ctx(), obj, 1);
    g_calls.clear();
    run(ctx(), func_001CF0F0, obj);
    // The allocated block starts 16 bytes before the first record, and that is the address that
    // has to be freed.
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], records - 16);
    EXPECT_EQ(calls_to(0x002A27A0).at(0).a[1], stream);
    // Joined by OR, the four fields pass only if every one of them is 0.
    EXPECT_EQ(PE::records.get(ctx(), obj) | PE::stream.get(ctx(), obj) | PE::count.get(ctx(), obj) |
                  PE::spawning.get(ctx(), obj),
              0u);
    // The death checks run in a child process, so the aborted set-up leaves this process's object
    // as it was, while the failing size set here stays in force until it is changed.
    fail_alloc(3 * 48 + 16);
    EXPECT_DEATH(set_up(3), "func_001CF170: the game heap has no block of 160 bytes");
    fail_alloc(144);
    EXPECT_DEATH(set_up(3), "func_001CF170: the game heap has no block of 144 bytes");
    // An empty pool: the first spawn ends the spawning and writes no record.
    fail_alloc(0);
    set_up(0);
    run(ctx(), func_001CF040, obj, 0u, 0u);
    // A byte is planted where the live mark of a first record would lie, so a stray write by the
    // spawn would show.
    u32 spot = PR::alive.addr(PE::records.get(ctx(), obj));  // past the empty array
    st<u8>(ctx(), spot, 0xAA);
    EXPECT_EQ(update(1.0f), 1u);
    EXPECT_EQ(ld<u8>(ctx(), spot), 0xAAu);
    EXPECT_EQ(PE::spawning.get(ctx(), obj), 0u);
}

}  // namespace
}  // namespace emitter_test
