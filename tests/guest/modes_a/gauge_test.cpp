// The gauge record's damage, attack value, decay, drain and timed flags, over a record in
// synthetic memory with the executable's constants planted; both releases where the Japanese
// program has its own form.
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE2(func_0031E4F0, 0x0031E4F0, 0x00323230);
GUEST_DECLARE2(func_0031E5F0, 0x0031E5F0, 0x00323370);
GUEST_DECLARE_EU(func_0031E6F0);
GUEST_DECLARE2(func_0031E7A0, 0x0031E7A0, 0x00323550);
GUEST_DECLARE2(func_0031E8D0, 0x0031E8D0, 0x003236B0);
GUEST_DECLARE_EU(func_0031E460);
GUEST_DECLARE_EU(func_0031E480);
GUEST_DECLARE_EU(func_0031E4A0);
GUEST_DECLARE_EU(func_0031E770);
}  // namespace guest

namespace modes_a_test {
namespace {

constexpr u32 k_rec = k_fighter_a + 34736;

class GaugeTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        plant(0);
    }
    // The constants and the battle, at the release's addresses.
    void plant(int release) {
        bool jp = release == 1;
        st_f(ctx(), jp ? 0x004BE108 : 0x004B7868, 0.5f);  // floor factor K
        st_f(ctx(), jp ? 0x004BE158 : 0x004B78A8, 2.0f);  // damage scale
        st_f(ctx(), jp ? 0x004BE0A0 : 0x004B7800, 100.0f);
        st_f(ctx(), jp ? 0x004BE0A8 : 0x004B7808, 300.0f);
        st<u32>(ctx(), jp ? 0x005070C0 : 0x0050023C, k_battle);
        st_f(ctx(), k_battle + 588, 1.0f);  // frame time
        st_f(ctx(), k_battle + 632, 0.5f);  // step time
    }
    f32 damage(GuestFunction fn, f32 b) {
        call(ctx(), fn, 0u, k_rec, b);
        return ret_f_of(ctx());
    }
    f32 life() { return GaugeRecord::life.get(ctx(), k_rec); }
    u32 flag(u32 i) { return k_rec + 100 + 8 * i; }
};

// The amount scales with the life left down to the floor factor, then by the percentages; the
// first routine scales it once more; the life is capped at 100.0 and not bounded below.
TEST_F(GaugeTest, DamageFollowsLifeRatioAndPercentages) {
    struct Case {
        f32 life, b, cut, bonus;
        f32 amount;     // the unscaled routine's amount
    } cases[] = {
        {40.0f, 10.0f, 0.0f, 0.0f, 7.0f},     // ratio 0.4: B x 0.7
        {40.0f, 10.0f, 50.0f, 0.0f, 3.5f},    // halved
        {100.0f, 10.0f, 0.0f, 100.0f, 20.0f}, // doubled
        {150.0f, 10.0f, 0.0f, 0.0f, 10.0f},   // above full: ratio 1.0
        {120.0f, -10.0f, 0.0f, 0.0f, 0.0f},   // negative damage takes nothing
        {5.0f, 50.0f, 0.0f, 0.0f, 26.25f},    // the life goes below 0.0
    };
    for (const Case& c : cases) {
        for (int scaled = 0; scaled < 2; ++scaled) {
            GaugeRecord::life.set(ctx(), k_rec, c.life);
            GaugeRecord::damage_cut.set(ctx(), k_rec, c.cut);
            GaugeRecord::damage_bonus.set(ctx(), k_rec, c.bonus);
            GaugeRecord::revival_final.set(ctx(), k_rec, 1);
            f32 want = scaled ? c.amount * 2.0f : c.amount;
            EXPECT_FLOAT_EQ(damage(scaled ? func_0031E4F0 : func_0031E5F0, c.b), want) << c.life << " " << scaled;
            f32 left = c.life - want;
            EXPECT_FLOAT_EQ(life(), left > 100.0f ? 100.0f : left) << c.life << " " << scaled;
            EXPECT_EQ(GaugeRecord::revival_final.get(ctx(), k_rec), 0);
        }
    }
}

TEST_F(GaugeTest, TimeUpKeepsTheLifeButReturnsTheAmount) {
    answers[k_time_up] = 1;
    GaugeRecord::life.set(ctx(), k_rec, 40.0f);
    GaugeRecord::damage_cut.set(ctx(), k_rec, 50.0f);
    GaugeRecord::revival_final.set(ctx(), k_rec, 1);
    EXPECT_FLOAT_EQ(damage(func_0031E5F0, 10.0f), 3.5f);
    EXPECT_EQ(life(), 40.0f);
    EXPECT_EQ(GaugeRecord::revival_final.get(ctx(), k_rec), 0);
    auto tests = calls_to(k_time_up);
    ASSERT_EQ(tests.size(), 1u);
    EXPECT_EQ(tests[0].a[0], k_battle);
}

TEST_F(GaugeTest, AttackValueUsesTheLevelFactorAndAttackPercentages) {
    h.add(k_level_factor, [](GuestContext* c, u32) { ret_f(c, arg<0>(c) == 2 ? 1.5f : 0.0f); }, "level factor");
    GaugeRecord::level.set(ctx(), k_rec, 2);
    GaugeRecord::attack_bonus.set(ctx(), k_rec, 50.0f);
    GaugeRecord::attack_cut.set(ctx(), k_rec, 20.0f);
    call(ctx(), func_0031E6F0, 0u, k_rec, 10.0f);
    EXPECT_FLOAT_EQ(ret_f_of(ctx()), 18.0f);
    call(ctx(), func_0031E6F0, 0u, k_rec, -10.0f);
    EXPECT_EQ(ret_f_of(ctx()), 0.0f);
    EXPECT_FLOAT_EQ(GaugeRecord::attack_bonus.get(ctx(), k_rec), 50.0f);
}

// Timed flags count down by the battle's frame time; a negative timer holds its flag; the other
// timers count down by the given amount, never below 0.0.
TEST_F(GaugeTest, DecayCountsTheTimersDown) {
    call(ctx(), func_0031E4A0, 0u, k_rec, 0u, 0.5f);
    call(ctx(), func_0031E4A0, 0u, k_rec, 1u, 2.5f);
    st_f(ctx(), flag(2) + 4, -1.0f);
    call(ctx(), func_0031E4A0, 0u, k_rec, 2u, 3.0f);  // keeps -1.0
    st_f(ctx(), flag(3) + 4, 4.0f);                   // inactive: left alone
    GaugeRecord::floor_value.set(ctx(), k_rec, 0.25f);
    GaugeRecord::round_value.set(ctx(), k_rec, 0.75f);
    GaugeRecord::round_decay.set(ctx(), k_rec, 3.0f);
    call(ctx(), func_0031E7A0, 0u, k_rec, 0.5f);
    EXPECT_EQ(call(ctx(), func_0031E480, 0u, k_rec, 0u), 0u);
    EXPECT_EQ(ld_f(ctx(), flag(0) + 4), 0.0f);
    EXPECT_EQ(call(ctx(), func_0031E480, 0u, k_rec, 1u), 1u);
    EXPECT_EQ(ld_f(ctx(), flag(1) + 4), 1.5f);
    EXPECT_EQ(call(ctx(), func_0031E480, 0u, k_rec, 2u), 1u);
    EXPECT_EQ(ld_f(ctx(), flag(2) + 4), -1.0f);
    EXPECT_EQ(ld_f(ctx(), flag(3) + 4), 4.0f);
    EXPECT_EQ(GaugeRecord::floor_value.get(ctx(), k_rec), 0.0f);
    EXPECT_EQ(GaugeRecord::round_value.get(ctx(), k_rec), 0.25f);
    EXPECT_EQ(GaugeRecord::round_decay.get(ctx(), k_rec), 2.5f);
    // A negative immunity time is left as it is.
    GaugeRecord::round_value.set(ctx(), k_rec, -2.0f);
    call(ctx(), func_0031E7A0, 0u, k_rec, 0.5f);
    EXPECT_EQ(GaugeRecord::round_value.get(ctx(), k_rec), -2.0f);
    call(ctx(), func_0031E460, 0u, k_rec, 2u);
    EXPECT_EQ(call(ctx(), func_0031E480, 0u, k_rec, 2u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), flag(2) + 4), 0u);
}

// Callers pass 0 to 17; an index beyond the 18 flags changes nothing and reads 0.
TEST_F(GaugeTest, TimedFlagIndexBeyondTheTableIsRefused) {
    u32 beyond = k_rec + 100 + 8 * 18;  // the record's next field
    st<u32>(ctx(), beyond, 0x01020304);
    st<u32>(ctx(), beyond + 4, 0x05060708);
    call(ctx(), func_0031E4A0, 0u, k_rec, 18u, 2.0f);
    call(ctx(), func_0031E460, 0u, k_rec, 18u);
    EXPECT_EQ(call(ctx(), func_0031E480, 0u, k_rec, 18u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), beyond), 0x01020304u);
    EXPECT_EQ(ld<u32>(ctx(), beyond + 4), 0x05060708u);
}

TEST_F(GaugeTest, CounterStopsAtThree) {
    const u16 from[][2] = {{0, 1}, {2, 3}, {3, 3}, {7, 3}};
    for (auto& c : from) {
        GaugeRecord::count.set(ctx(), k_rec, c[0]);
        call(ctx(), func_0031E770, 0u, k_rec);
        EXPECT_EQ(GaugeRecord::count.get(ctx(), k_rec), c[1]) << c[0];
    }
}

// The drain by the step time and the rate chosen; an emptied gauge ends the drain only when
// allowed. The level is 4 after every call while the drain lasts.
TEST_F(GaugeTest, DrainEmptiesTheGaugeByTheRules) {
    struct Case {
        u32 hold, allow, fast;
        f32 gauge;
        f32 gauge_after;
        u8 lock_after;
        u16 level_after;
    } cases[] = {
        {0, 0, 0, 100.0f, 50.0f, 1, 4},   // 0.5 x 100.0
        {0, 0, 1, 200.0f, 50.0f, 1, 4},   // 0.5 x 300.0
        {1, 1, 0, 10.0f, 10.0f, 1, 4},    // held
        {0, 0, 0, 45.0f, 0.001f, 1, 4},   // -5.0 kept just above empty
        {0, 1, 0, 45.0f, 0.0f, 0, 0},     // -5.0 ends the drain
    };
    for (const Case& c : cases) {
        GaugeRecord::lock.set(ctx(), k_rec, 1);
        GaugeRecord::gauge.set(ctx(), k_rec, c.gauge);
        GaugeRecord::level.set(ctx(), k_rec, 1);
        call(ctx(), func_0031E8D0, 0u, k_rec, c.hold | 0x100u, c.allow, c.fast, 0.0f);
        EXPECT_FLOAT_EQ(GaugeRecord::gauge.get(ctx(), k_rec), c.gauge_after) << c.gauge;
        EXPECT_EQ(GaugeRecord::lock.get(ctx(), k_rec), c.lock_after) << c.gauge;
        EXPECT_EQ(GaugeRecord::level.get(ctx(), k_rec), c.level_after) << c.gauge;
    }
    // Without the drain nothing but the timer moves.
    GaugeRecord::level.set(ctx(), k_rec, 2);
    call(ctx(), func_0031E8D0, 0u, k_rec, 0u, 0u, 0u, 0.0f);
    EXPECT_EQ(GaugeRecord::level.get(ctx(), k_rec), 2);
}

// The countdown's expiry pulse lasts for the one call at which it runs out.
TEST_F(GaugeTest, TimerPulsesOnceWhenItRunsOut) {
    GaugeRecord::gain_hold.set(ctx(), k_rec, 0.5f);
    call(ctx(), func_0031E8D0, 0u, k_rec, 0u, 0u, 0u, 0.25f);
    EXPECT_EQ(GaugeRecord::gain_hold.get(ctx(), k_rec), 0.25f);
    EXPECT_EQ(GaugeRecord::round_byte.get(ctx(), k_rec), 0);
    call(ctx(), func_0031E8D0, 0u, k_rec, 0u, 0u, 0u, 1.0f);
    EXPECT_EQ(GaugeRecord::gain_hold.get(ctx(), k_rec), 0.0f);
    EXPECT_EQ(GaugeRecord::round_byte.get(ctx(), k_rec), 1);
    call(ctx(), func_0031E8D0, 0u, k_rec, 0u, 0u, 0u, 1.0f);
    EXPECT_EQ(GaugeRecord::round_byte.get(ctx(), k_rec), 0);
}

// The Japanese decay caps the life at the handicapped maximum, and its drain raises the expiry
// pulse only while the fighter lives; the Japanese program's data and battle pointer are used.
TEST_F(GaugeTest, JapaneseDecayCapsTheLifeAndDrainPulsesOnlyWhileAlive) {
    install(1);
    plant(1);
    GaugeRecord::handicap.set(ctx(), k_rec, 20.0f);
    GaugeRecord::life.set(ctx(), k_rec, 95.0f);
    st<u8>(ctx(), flag(0), 1);
    st_f(ctx(), flag(0) + 4, 0.5f);
    call(ctx(), func_0031E7A0, 0u, k_rec, 0.0f);
    EXPECT_EQ(life(), 80.0f);
    EXPECT_EQ(ld<u8>(ctx(), flag(0)), 0);  // frame time 1.0 from the Japanese battle pointer

    struct Case {
        f32 life;
        u8 pulse;
    } cases[] = {{10.0f, 1}, {0.0f, 0}, {-5.0f, 0}};
    for (const Case& c : cases) {
        GaugeRecord::life.set(ctx(), k_rec, c.life);
        GaugeRecord::round_byte.set(ctx(), k_rec, 0);
        GaugeRecord::gain_hold.set(ctx(), k_rec, 0.5f);
        call(ctx(), func_0031E8D0, 0u, k_rec, 0u, 0u, 0u, 1.0f);
        EXPECT_EQ(GaugeRecord::gain_hold.get(ctx(), k_rec), 0.0f);
        EXPECT_EQ(GaugeRecord::round_byte.get(ctx(), k_rec), c.pulse) << c.life;
    }
    GaugeRecord::lock.set(ctx(), k_rec, 1);
    GaugeRecord::gauge.set(ctx(), k_rec, 500.0f);
    call(ctx(), func_0031E8D0, 0u, k_rec, 0u, 0u, 1u, 0.0f);
    EXPECT_FLOAT_EQ(GaugeRecord::gauge.get(ctx(), k_rec), 350.0f);  // 0.5 x the JP fast rate 300.0
}

}  // namespace
}  // namespace modes_a_test
