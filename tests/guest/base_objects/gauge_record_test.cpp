// The gauge record: reset, gain, set, lock, life, in both releases.
#include <gtest/gtest.h>

#include "guest/base_objects/base_objects.h"
#include "tests/support/guest_harness.h"

namespace guest {
void func_00323B40_jp(GuestContext* ctx, u32 entry);
void func_00323AE0_jp(GuestContext* ctx, u32 entry);
}  // namespace guest

namespace {

using namespace guest;
constexpr u32 k_rec = 0x00100000;

class GaugeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        memset(g_ram + k_rec, 0xEE, GaugeRecord::size);  // what the reset must not touch shows
    }
    GuestContext* ctx() { return &h.ctx; }
    // The functions under test take their float argument from fpr[12] and the record's address as
    // the integer argument; float results come back in fpr[0]. The default writes 0 over the last
    // call's argument.
    void run(GuestFunction fn, f32 f = 0.0f) {
        ctx()->fpr[12] = f;
        call(ctx(), fn, 0x00100008u, k_rec);
    }
    f32 gauge() { return GaugeRecord::gauge.get(ctx(), k_rec); }
    u32 level() { return GaugeRecord::level.get(ctx(), k_rec); }
    // Clears both conditions that make a gain refuse, which the 0xEE fill would otherwise leave
    // set. The level is not touched, so a test that reads it afterwards sees what the function
    // under test stored.
    void unlocked(f32 g) {
        GaugeRecord::lock.set(ctx(), k_rec, 0);
        GaugeRecord::gain_hold.set(ctx(), k_rec, 0.0f);
        GaugeRecord::gauge.set(ctx(), k_rec, g);
    }
    testing_support::GuestHarness h;
};

// A positive amount is scaled by (1 + bonus / 100) and then by (1 - cut / 100), with neither
// factor below 0. In the second case 990 + 60 = 1050 stops at 1000. In the fourth, 40 x (1 - 1.5)
// would be -20, yet the gauge stays at 300 instead of falling. The level follows from the clamped
// result.
TEST_F(GaugeTest, GainAppliesBonusAndCutToPositiveAmountsAndClamps) {
    struct Case {
        f32 gauge, amount, bonus, cut, want;
        u32 level;
    } cases[] = {
        {0.0f, 100.0f, 20.0f, 50.0f, 60.0f, 0},        // 100 x 1.2 x 0.5
        {990.0f, 100.0f, 20.0f, 50.0f, 1000.0f, 3},    // capped at full
        {30.0f, -50.0f, 20.0f, 50.0f, 0.0f, 0},        // a drain: no bonus or cut, floored at 0
        {300.0f, 40.0f, 0.0f, 150.0f, 300.0f, 0},      // a cut above 100% adds nothing
        {600.0f, 100.0f, 0.0f, 0.0f, 700.0f, 2},
    };
    for (const Case& c : cases) {
        unlocked(c.gauge);
        GaugeRecord::gain_bonus.set(ctx(), k_rec, c.bonus);
        GaugeRecord::gain_cut.set(ctx(), k_rec, c.cut);
        run(func_0031EBB0, c.amount);
        EXPECT_EQ(gauge(), c.want) << c.gauge << " + " << c.amount;
        EXPECT_EQ(level(), c.level) << c.gauge << " + " << c.amount;
    }
}

// The first pass sets the lock, the second the hold, whose negative value shows that the hold need
// not be above 0 to refuse. Level 7 is a marker: a gain that got through would make 700 and store
// level 2.
TEST_F(GaugeTest, GainIsRefusedWhileLockedOrHeld) {
    for (int held = 0; held < 2; ++held) {
        unlocked(200.0f);
        GaugeRecord::level.set(ctx(), k_rec, 7);
        if (held) GaugeRecord::gain_hold.set(ctx(), k_rec, -0.5f);
        else GaugeRecord::lock.set(ctx(), k_rec, 1);
        run(func_0031EBB0, 500.0f);
        EXPECT_EQ(gauge(), 200.0f);
        EXPECT_EQ(level(), 7u);
    }
}

// The cases are bit patterns because the level changes between neighbouring floats: 0x43A6AAAA
// lies just below 1000 / 3 and gives 0, 0x43A6AAAB just above and gives 1. The next pair does the
// same around 2000 / 3. Unlike a gain, a set does not clamp, so 1500 and -100 are stored as they
// come.
TEST_F(GaugeTest, SetKeepsTheValueAndTheLevelRuleIsStrict) {
    struct Case {
        u32 bits;
        u32 level;
    } cases[] = {
        {0x43A6AAAA, 0}, {0x43A6AAAB, 1}, {0x4426AAAA, 1}, {0x4426AAAB, 2},
        {0x447A0000, 3}, {0x44BB8000, 3} /* 1500.0, unclamped */, {0xC2C80000, 0} /* -100.0 */,
    };
    for (const Case& c : cases) {
        unlocked(0.0f);
        run(func_0031ED00, u2f(c.bits));
        EXPECT_EQ(f2u(gauge()), c.bits);
        EXPECT_EQ(level(), c.level) << std::hex << c.bits;
    }
    // The last case left level 0, so the 4 shows that a set under the lock still stores a level,
    // and that the lock overrides the rule of thirds.
    GaugeRecord::lock.set(ctx(), k_rec, 1);
    run(func_0031ED00, 900.0f);
    EXPECT_EQ(level(), 4u);
}

// Locking stores level 4 and moves the gauge from 900 to 0x43A6AAAB, the first float above a third
// of full. Emptying undoes the three together: lock, gauge and level all go to 0.
TEST_F(GaugeTest, LockParksTheGaugeAndEmptyingUnlocks) {
    unlocked(900.0f);
    run(func_0031EB90);
    EXPECT_EQ(GaugeRecord::lock.get(ctx(), k_rec), 1);
    EXPECT_EQ(level(), 4u);
    EXPECT_EQ(f2u(gauge()), 0x43A6AAABu);
    // Life must be strictly above 0 to count: 0.5 answers 1, while 0 and -3 answer 0. The record
    // stays locked throughout, so the lock does not decide the answer.
    struct Case {
        f32 life;
        u32 want;
    } alive[] = {{0.0f, 0}, {0.5f, 1}, {-3.0f, 0}};
    for (const Case& c : alive) {
        GaugeRecord::life.set(ctx(), k_rec, c.life);
        run(func_0031EB60);
        EXPECT_EQ(reg(ctx(), V0), c.want) << c.life;
    }
    run(func_0031EAC0);
    EXPECT_EQ(GaugeRecord::lock.get(ctx(), k_rec), 0);
    EXPECT_EQ(gauge(), 0.0f);
    EXPECT_EQ(level(), 0u);
}

// Life is 100 - handicap, held between 0.1 and 100: a handicap of 99.95 leaves 0.05, which is
// raised, and -10 gives 110, which is lowered. The gauge is start x 10, held between 0 and 1000,
// so 50 gives 500 and 150 gives 1500, cut to 1000.
TEST_F(GaugeTest, ResetDerivesLifeAndGaugeAndClearsTheRoundFields) {
    struct Case {
        f32 handicap, start, life, gauge;
        u32 level;
    } cases[] = {
        {0.0f, 0.0f, 100.0f, 0.0f, 0},
        {99.95f, 0.0f, u2f(0x3DCCCCCD), 0.0f, 0},  // raised to 0.1
        {-10.0f, 50.0f, 100.0f, 500.0f, 1},         // lowered to full
        {20.0f, 150.0f, 80.0f, 1000.0f, 3},
        {0.0f, -5.0f, 100.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        // Filling again for each case keeps zeros from the previous reset from passing for this
        // one's. The two parameters must be written after the fill, since the reset reads them.
        memset(g_ram + k_rec, 0xEE, GaugeRecord::size);
        GaugeRecord::handicap.set(ctx(), k_rec, c.handicap);
        GaugeRecord::start_gauge.set(ctx(), k_rec, c.start);
        run(func_0031EDE0);
        EXPECT_EQ(GaugeRecord::life.get(ctx(), k_rec), c.life) << c.handicap;
        EXPECT_EQ(gauge(), c.gauge) << c.start;
        EXPECT_EQ(level(), c.level) << c.start;
    }
    // Offsets and byte widths pair up by index, so offset 90 with width 2 covers bytes 90 and 91.
    // Checking single bytes catches a clear that is too narrow.
    const u32 cleared[] = {10, 12, 16, 20, 24, 68, 72, 74, 90, 92, 94, 96, 244};
    const u32 widths[] = {1, 4, 1, 4, 4, 4, 2, 2, 2, 1, 2, 4, 2};
    for (u32 i = 0; i < 13; ++i)
        for (u32 b = 0; b < widths[i]; ++b) EXPECT_EQ(g_ram[k_rec + cleared[i] + b], 0) << cleared[i];
    // Eighteen entries of 8 bytes start at offset 100, each with a cleared byte at 0 and a cleared
    // word at 4. The last starts at 236 and ends right before the field at 244.
    for (u32 e = 0; e < 18; ++e) {
        EXPECT_EQ(g_ram[k_rec + 100 + 8 * e], 0);
        EXPECT_EQ(g_ram[k_rec + 101 + 8 * e], 0xEE);  // padding stays
        EXPECT_EQ(ld<u32>(ctx(), k_rec + 104 + 8 * e), 0u);
    }
    // Parameters and the fields the battle code keeps are left alone.
    for (u32 at : {36u, 40u, 44u, 48u, 52u, 56u, 60u, 64u, 76u, 80u, 84u, 86u, 88u, 246u})
        EXPECT_EQ(g_ram[k_rec + at], 0xEE) << at;
}

// An addition caps life at the top: 90 + 30 = 120 becomes 100. In the second release the cap
// follows the handicap, so the same sum with a handicap of 20 ends at 100 - 20 = 80.
TEST_F(GaugeTest, LifeAdditionAndAccessorsInBothReleases) {
    GaugeRecord::life.set(ctx(), k_rec, 90.0f);
    run(func_0031ED90, 30.0f);
    EXPECT_EQ(GaugeRecord::life.get(ctx(), k_rec), 100.0f);
    run(func_0031ED90, -250.0f);
    EXPECT_EQ(GaugeRecord::life.get(ctx(), k_rec), -150.0f);  // no lower bound
    g_release_index = 1;
    GaugeRecord::handicap.set(ctx(), k_rec, 20.0f);
    GaugeRecord::life.set(ctx(), k_rec, 90.0f);
    run(func_00323B40_jp, 30.0f);
    EXPECT_EQ(GaugeRecord::life.get(ctx(), k_rec), 80.0f);  // the round's maximum
    // The first call stores 42 as life and the second reads it back. Since run puts 0 into fpr[12]
    // for the second call, the 42 can't be a leftover argument.
    run(func_0031EDD0, 42.0f);
    run(func_0031EDC0);
    EXPECT_EQ(ctx()->fpr[0], 42.0f);
    // The fraction is life / 100, held between 0 and 1. The handicap is still 20 here, and 25
    // gives 0.25 instead of 25 / 80, so the divisor is the full 100 and not the round's maximum.
    const f32 fractions[][2] = {{150.0f, 1.0f}, {-1.0f, 0.0f}, {25.0f, 0.25f}};
    for (const auto& c : fractions) {
        GaugeRecord::life.set(ctx(), k_rec, c[0]);
        run(func_00323AE0_jp);
        EXPECT_EQ(ctx()->fpr[0], c[1]) << c[0];
    }
    GaugeRecord::gauge.set(ctx(), k_rec, 123.0f);
    run(func_0031ECF0);
    EXPECT_EQ(ctx()->fpr[0], 123.0f);
}

}  // namespace
