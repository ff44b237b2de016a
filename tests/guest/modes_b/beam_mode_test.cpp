// The beam mode: its events, the strike's timed steps and the slow motion, and its stops, with
// the game-mode base and fighter services faked at their addresses.
#include "guest/modes_b/modes_b.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0032C810);
GUEST_DECLARE_EU(func_0032C740);
GUEST_DECLARE_EU(func_0032C480);
GUEST_DECLARE_EU(func_0032A4A0);
GUEST_DECLARE_EU(func_0032C290);
GUEST_DECLARE_EU(func_0032C420);
GUEST_DECLARE_EU(func_0032A510);
}  // namespace guest

namespace modes_a_test {
namespace {

constexpr u32 k_mode = 0x00580000, k_fighter = 0x00700000, k_target = 0x00710000;
constexpr u32 k_rate = 0x00141E70, k_sound_at = 0x002E45D0, k_damage = 0x002E6570,
              k_hold = 0x001E7530, k_holder_release = 0x001E74C0, k_base_event = 0x001E8090, k_single = 0x00D90000,
              k_length = 0x002AD340, k_look = 0x00147BE0, k_random = 0x00194460;
constexpr f32 k_step1 = 1.0f, k_step2 = 2.0f, k_step3 = 3.0f, k_slow = 5.0f, k_slow_rate = 0.5f;

class BeamModeTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_rate, k_sound_at, k_damage, k_hold, k_holder_release, k_base_event, k_length, 0x001E87D0u,
                    0x001E85F0u, 0x001E75C0u, 0x001E7430u, 0x001E7100u, 0x00158A30u, 0x001E5400u, 0x001DFB00u,
                    0x001DFA10u, 0x0013ADA0u, 0x00147BD0u, 0x00147BA0u});
        build_combat(k_combat_a);
        st<u32>(ctx(), 0x0050023C, k_battle);
        st_f(ctx(), k_battle + 632, 0.0f);
        st_f(ctx(), 0x004B4140, 9.0f);
        st_f(ctx(), 0x004B4148, k_step1);
        st<u32>(ctx(), 0x004B4150, 61);
        st_f(ctx(), 0x004B4158, k_step2);
        st_f(ctx(), 0x004B4160, k_step3);
        st_f(ctx(), 0x004B4168, k_slow);
        st_f(ctx(), 0x004B4170, 12.5f);
        st_f(ctx(), 0x004B45D8, k_slow_rate);
        call(ctx(), func_0032C810, 0u, k_mode, k_combat_a);
        st<u32>(ctx(), k_mode + 4, k_combat_a);  // the base constructor is a fake
        st<u32>(ctx(), k_mode + 128, k_fighter);
        FighterCombat::world.set(ctx(), k_combat_a, 0x00720000);
        answers[k_length] = 0;
        float_answers[k_length] = 42.0f;
    }
    void strike_step(f32 b) { call(ctx(), func_0032A510, 0u, k_mode + 1808, b); }
};

// One step past all three times fires the three steps in order; a time met exactly fires nothing.
TEST_F(BeamModeTest, StrikeStepsFireInOrderStrictlyPastTheirTimes) {
    call(ctx(), func_0032A4A0, 0u, k_mode, k_target, 2u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1808 + 4), 0u);
    call(ctx(), func_0032A4A0, 0u, k_mode, k_target, 0x10001u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1808 + 12), k_target);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1916), k_fighter);
    auto rates = calls_to(k_rate);
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0].a[0], k_fighter);
    EXPECT_EQ(rates[0].f[0], k_slow * k_slow_rate);
    EXPECT_EQ(rates[0].f[1], k_slow_rate);
    EXPECT_EQ(GaugeRecord::round_value.get(ctx(), k_target + 34736), 9.0f);  // no attack slot hits it now

    calls.clear();
    strike_step(1.0f);  // exactly the step-1 time
    EXPECT_TRUE(calls_to(k_damage).empty());
    strike_step(2.5f);
    std::vector<u32> order;
    for (const Call& c : calls)
        if (c.fn == k_sound_at || c.fn == k_damage || c.fn == k_rate) order.push_back(c.fn);
    EXPECT_EQ(order, (std::vector<u32>{k_sound_at, k_damage, k_rate}));
    EXPECT_EQ(calls_to(k_damage)[0].f[0], 12.5f);
    EXPECT_EQ(calls_to(k_sound_at)[0].a[1], 61u);
    EXPECT_EQ(calls_to(k_rate)[0].f[0], 0.06f);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1808 + 80), 7u);

    // A second start first lets the old target go.
    calls.clear();
    call(ctx(), func_0032A4A0, 0u, k_mode, 0x00730000u, 1u);
    EXPECT_EQ(GaugeRecord::round_value.get(ctx(), k_target + 34736), 0.0f);
    EXPECT_EQ(GaugeRecord::round_value.get(ctx(), 0x00730000 + 34736), 9.0f);
    EXPECT_EQ(ld_f(ctx(), k_mode + 1808), 0.0f);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1808 + 80), 0u);
}

// The slow motion ends once its timer reaches the length, the fighter's override cleared.
TEST_F(BeamModeTest, SlowMotionEndsAtItsLength) {
    call(ctx(), func_0032A4A0, 0u, k_mode, k_target, 1u);
    st<u8>(ctx(), k_fighter + 32, 1);
    st_f(ctx(), k_battle + 632, 2.5f);
    call(ctx(), func_0032C740, 0u, k_mode, 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1916), k_fighter);
    call(ctx(), func_0032C740, 0u, k_mode, 1.0f);  // 5.0: equal to the length
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1916), 0u);
    EXPECT_EQ(ld<u8>(ctx(), k_fighter + 32), 0);
}

// The beam events: keys 347 or 357, the distance to the other fighter or 30.0 without one.
TEST_F(BeamModeTest, EventsFireBeamsAndHoldObjects) {
    // The beams are this area's own functions: the single beam's launch asks for its object by
    // key, the volley keeps key and distance for its launches.
    install(0, {k_look, k_random, k_rate, k_hold, k_base_event, k_length});
    struct Case {
        u32 code;
        bool single;
        u32 key;
    } cases[] = {{353, true, 347}, {356, true, 357}, {346, false, 347}, {355, false, 357}};
    for (const Case& c : cases) {
        calls.clear();
        call(ctx(), func_0032C480, 0u, k_mode, 0u, c.code);
        if (c.single) {
            auto created = calls_to(k_create);
            ASSERT_EQ(created.size(), 1u) << c.code;
            EXPECT_EQ(created[0].a[0], k_combat_a);
            EXPECT_EQ(created[0].a[1], c.key);
            EXPECT_EQ(BeamShot::single.get(ctx(), k_mode + 1696), 1);
        } else {
            EXPECT_EQ(BeamVolley::active.get(ctx(), k_mode + 1600), 1) << c.code;
            EXPECT_EQ(BeamVolley::key.get(ctx(), k_mode + 1600), c.key);
            EXPECT_EQ(BeamVolley::distance.get(ctx(), k_mode + 1600), 30.0f);
            EXPECT_EQ(BeamVolley::owner.get(ctx(), k_mode + 1600), k_combat_a);
        }
    }
    u32 other = 0x00740000, vt = 0x00D80000;
    st<u32>(ctx(), k_fighter + 34684, other);
    st<u32>(ctx(), other + 12, vt);
    st<u32>(ctx(), vt + 40, k_single + 0x100);
    h.add(k_single + 0x100, fake, "transform query");
    calls.clear();
    call(ctx(), func_0032C480, 0u, k_mode, 0u, 346u);
    EXPECT_EQ(BeamVolley::distance.get(ctx(), k_mode + 1600), 42.0f);
    calls.clear();
    call(ctx(), func_0032C480, 0u, k_mode, 0x999u, 345u);
    ASSERT_EQ(calls_to(k_hold).size(), 1u);
    EXPECT_EQ(calls_to(k_hold)[0].a[0], k_mode + 1904);
    call(ctx(), func_0032C480, 0u, k_mode, 0x999u, 46u);
    EXPECT_EQ(calls_to(k_base_event).size(), 1u);
}

// The stop ends beams, volley, strike, holder and slow motion; the launch stop only the launching.
TEST_F(BeamModeTest, StopsEndWhatTheyShould) {
    u32 v = k_mode + 1600;
    BeamVolley::active.set(ctx(), v, 1);
    BeamVolley::launched.set(ctx(), v, 4);
    call(ctx(), func_0032C420, 0u, k_mode);
    EXPECT_EQ(BeamVolley::launched.get(ctx(), v), 13);
    EXPECT_EQ(BeamVolley::active.get(ctx(), v), 1);
    EXPECT_EQ(calls_to(k_holder_release).size(), 1u);

    u32 shot = k_mode + 144 + 112 * 3;
    BeamShot::active.set(ctx(), shot, 1);
    BeamShot::object.set(ctx(), shot, 0);
    call(ctx(), func_0032A4A0, 0u, k_mode, k_target, 1u);
    calls.clear();
    call(ctx(), func_0032C290, 0u, k_mode);
    EXPECT_EQ(BeamShot::active.get(ctx(), shot), 0);
    EXPECT_EQ(BeamVolley::active.get(ctx(), v), 0);
    EXPECT_EQ(BeamVolley::launched.get(ctx(), v), 0);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1808 + 12), 0u);
    EXPECT_EQ(GaugeRecord::round_value.get(ctx(), k_target + 34736), 0.0f);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1916), 0u);
}

}  // namespace
}  // namespace modes_a_test
