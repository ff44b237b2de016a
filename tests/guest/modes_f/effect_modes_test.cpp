// The effect-record mode's set-up, events and remap, and the hit-sequence mode's cues, held
// effect and events, over recording fakes of the base classes and the fighter services.
#include <cstring>

#include "guest/modes_f/chain_mode.h"
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0034D440);
GUEST_DECLARE_EU(func_0034D050);
GUEST_DECLARE_EU(func_0034D340);
GUEST_DECLARE_EU(func_0034D2F0);
GUEST_DECLARE_EU(func_0034D1D0);
GUEST_DECLARE_EU(func_0034D110);
GUEST_DECLARE_EU(func_0034DAE0);
GUEST_DECLARE_EU(func_0034DA00);
GUEST_DECLARE_EU(func_0034D7B0);
GUEST_DECLARE_EU(func_0034D9A0);
GUEST_DECLARE_EU(func_0034D8D0);
}  // namespace guest

namespace modes_e_test {
namespace {

constexpr u32 k_records_ctor = 0x003379F0, k_record_reset = 0x00337360, k_base_reset = 0x00335FC0, k_short_reset = 0x00334A60,
              k_record_step = 0x00336050, k_base_step = 0x003377E0, k_base_events = 0x00337610, k_finish_pulse = 0x00336EE0,
              k_start = 0x003370E0, k_identity = 0x002AC130, k_mode_end = 0x001E86F0, k_overlay_end = 0x002CEF60,
              k_free = 0x001004B0;
constexpr u32 k_gauge = 0x0031EA90, k_jolt = 0x00141E70, k_action = 0x002E5AB0,
              k_fighter_sound = 0x002E45D0, k_damage = 0x002E6570;
// What the transition mode (linked, real) calls.
constexpr u32 k_mode_ctor = 0x001E87D0, k_alloc = 0x00100670, k_holder_reset = 0x001E75C0, k_ring_reset = 0x001E7390,
              k_ring_add = 0x001E72D0, k_hold = 0x001E7530, k_hook = 0x001E8090, k_overlays = 0x001E85F0,
              k_manager_step = 0x001593F0, k_holder_release = 0x001E74C0, k_ring_release = 0x001E7240,
              k_nothing = 0x001E7100, k_effect_step = 0x00339420, k_holder_poll = 0x001E7430, k_ring_poll = 0x001E7230,
              k_effect_start = 0x003399E0;
constexpr u32 k_mode = 0x00400000, k_owner = 0x00300000, k_battle = 0x00310000, k_own = 0x00320000, k_target = 0x00330000,
              k_other = 0x00340000;

class EffectModesTest : public ModesETest {
protected:
    void SetUp() override {
        install({k_records_ctor, k_record_reset, k_base_reset, k_short_reset, k_record_step, k_base_step, k_base_events,
                 k_finish_pulse, k_start, k_identity, k_mode_end, k_overlay_end, k_free, k_gauge, k_jolt, k_action,
                 k_fighter_sound, k_damage, k_mode_ctor, k_alloc, k_holder_reset, k_ring_reset, k_ring_add, k_hold, k_hook,
                 k_overlays, k_manager_step, k_holder_release, k_ring_release, k_nothing, k_effect_step, k_holder_poll,
                 k_ring_poll, k_effect_start});
        std::memset(g_ram + k_mode, 0, 0x600);
        st<u32>(ctx(), k_mode + 4, k_owner);
        st<u32>(ctx(), k_mode + 128, k_own);
        st<u32>(ctx(), 0x0050023C, 0);
        st_f(ctx(), k_battle + 632, 1.0f);
        st_f(ctx(), 0x004B4080, 1.0f);  // the three cue thresholds
        st_f(ctx(), 0x004B4090, 2.0f);
        st_f(ctx(), 0x004B4098, 3.0f);
        st_f(ctx(), 0x004B40A0, 4.0f);  // the held effect's limit
        st_f(ctx(), 0x004B45D8, 0.5f);
        st<u32>(ctx(), 0x004B4088, 55);
    }
    std::vector<u32> order() {
        std::vector<u32> v;
        for (const Call& c : calls)  // no poll: test helper
            if (c.fn == k_action || c.fn == k_jolt || c.fn == k_fighter_sound || c.fn == k_damage) v.push_back(c.fn);
        return v;
    }
};

TEST_F(EffectModesTest, TheEffectRecordModeLoadsItsCodesAndFoldsItsEvents) {
    call(ctx(), func_0034D440, 0u, k_mode, k_owner);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), EffectRecordMode::vt_mode);
    EXPECT_EQ(ld<u16>(ctx(), k_mode + 1248 + 108), 0xFFFFu);
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 1248 + 124), -1);
    call(ctx(), func_0034D340, 0u, k_mode);
    EXPECT_EQ(of(k_record_reset)[0].a[1], 245u);
    ASSERT_EQ(of(k_base_reset).size(), 6u);
    EXPECT_EQ(of(k_base_reset)[5].a[0], k_mode + 272 + 640u);
    EXPECT_EQ(of(k_short_reset)[5].a[1], 228u);
    EXPECT_EQ(ld<u16>(ctx(), k_mode + 1160), 238u);

    const struct {
        u32 code, passed, starts, finishes;
    } cases[] = {{240, 146, 0, 0}, {230, 136, 0, 0}, {227, 133, 0, 0}, {241, 243, 1, 0}, {243, 243, 1, 0},
                 {242, 244, 0, 1}, {244, 244, 0, 1}, {146, 146, 0, 0}, {999, 999, 0, 0}};
    for (const auto& c : cases) {
        calls.clear();
        call(ctx(), func_0034D1D0, 0u, k_mode, 0x00350000u, c.code);
        ASSERT_EQ(of(k_base_events).size(), 1u);
        EXPECT_EQ(of(k_base_events)[0].a[2], c.passed) << c.code;
        EXPECT_EQ(of(k_base_events)[0].a[1], 0x00350000u);
        EXPECT_EQ(of(k_start).size(), c.starts);
        EXPECT_EQ(of(k_finish_pulse).size(), c.finishes);
        if (c.finishes) EXPECT_EQ(of(k_finish_pulse)[0].a[2], 1u);
    }
    calls.clear();
    call(ctx(), func_0034D2F0, 0u, k_mode, 0.5f);  // no battle: the record waits
    EXPECT_TRUE(of(k_record_step).empty());
    EXPECT_EQ(of(k_base_step)[0].f[0], 0.5f);
    st<u32>(ctx(), 0x0050023C, k_battle);
    call(ctx(), func_0034D2F0, 0u, k_mode, 0.5f);
    EXPECT_EQ(of(k_record_step)[0].f[0], 1.0f);  // the battle's step

    st<u16>(ctx(), 0x004BD650, 5);
    st<u16>(ctx(), 0x004BD652, 50);
    st<u16>(ctx(), 0x004BD654, 0);
    st<u16>(ctx(), 0x004BD658, 7);  // after the end: never found
    EXPECT_EQ(call(ctx(), func_0034D110, 0u, k_mode, 0x20005u), 50u);
    EXPECT_EQ(call(ctx(), func_0034D110, 0u, k_mode, 0x20007u), 0x20007u);

    for (u32 flags : {1u, 0u, 0x8000u}) {
        calls.clear();
        EXPECT_EQ(call(ctx(), func_0034D050, 0u, k_mode, flags), k_mode);
        EXPECT_EQ(of(k_free).size(), flags == 1 ? 1u : 0u) << flags;
        EXPECT_EQ(of(k_overlay_end).size(), 2u);
    }
}

TEST_F(EffectModesTest, AJumpPastEveryThresholdFiresTheThreeCuesInOrderAndAnExactTimeFiresNone) {
    call(ctx(), func_0034DAE0, 0u, k_mode, k_owner);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), HitSequenceMode::vt_mode);
    st<u8>(ctx(), k_target + 35128, 9);
    call(ctx(), func_0034D7B0, 0u, k_mode, k_target, 0x10002u);
    EXPECT_EQ(ld<u8>(ctx(), k_target + 35128), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 468), k_own);
    EXPECT_EQ(of(k_jolt)[0].f[0], 2.0f);  // the limit times the factor
    calls.clear();
    call(ctx(), func_0034DA00, 0u, k_mode, 1.0f);  // no battle: nothing advances
    EXPECT_EQ(ld_f(ctx(), k_mode + 368), 0.0f);
    st<u32>(ctx(), 0x0050023C, k_battle);

    st_f(ctx(), k_battle + 632, 1.0f);  // exactly on the first threshold
    call(ctx(), func_0034DA00, 0u, k_mode, 1.0f);
    EXPECT_TRUE(order().empty());
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 448), 0u);
    st_f(ctx(), k_battle + 632, 5.0f);  // past all three, and past the held limit
    st<u8>(ctx(), k_target + 35128, 9);
    call(ctx(), func_0034DA00, 0u, k_mode, 1.0f);
    EXPECT_EQ(order(), (std::vector<u32>{k_action, k_fighter_sound, k_damage, k_jolt}));
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 448), 7u);
    EXPECT_EQ(ld<u8>(ctx(), k_target + 35128), 0u);
    EXPECT_EQ(of(k_fighter_sound)[0].a[1], 55u);
    EXPECT_EQ(of(k_action)[0].a[2], 281u);
    EXPECT_EQ(of(k_action)[0].f[1], -1.1f);
    u32 bits;
    f32 f = of(k_jolt)[0].f[0];
    std::memcpy(&bits, &f, 4);
    EXPECT_EQ(bits, 0x3D75C290u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 468), 0u);  // the held effect ended
    EXPECT_EQ(ld_f(ctx(), k_mode + 464), 0.0f);
    calls.clear();
    call(ctx(), func_0034DA00, 0u, k_mode, 1.0f);  // fired once only
    EXPECT_TRUE(order().empty());

    // A new request clears the old target first.
    calls.clear();
    call(ctx(), func_0034D7B0, 0u, k_mode, k_other, 2u);
    auto gauges = of(k_gauge);
    ASSERT_EQ(gauges.size(), 2u);
    EXPECT_EQ(gauges[0].a[0], k_target + 34736u);
    EXPECT_EQ(gauges[0].f[0], 0.0f);
    EXPECT_EQ(gauges[1].a[0], k_other + 34736u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 380), k_other);
    calls.clear();
    call(ctx(), func_0034D8D0, 0u, k_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 380), 0u);
    EXPECT_EQ(of(k_ring_release).size(), 1u);  // the transition mode's release step ran
}

TEST_F(EffectModesTest, HitSequenceEventsFoldFourCodes) {
    // What the transition mode does with the folded code shows which code it received.
    const struct {
        u32 code, ring, hold, hook;
    } cases[] = {{278, 1, 0, 0}, {277, 1, 0, 0}, {266, 0, 1, 0}, {171, 1, 0, 0}, {300, 0, 0, 1}};
    for (const auto& c : cases) {
        calls.clear();
        call(ctx(), func_0034D9A0, 0u, k_mode, 0x00350000u, c.code);
        EXPECT_EQ(of(k_ring_add).size(), c.ring) << c.code;
        EXPECT_EQ(of(k_hold).size(), c.hold) << c.code;
        EXPECT_EQ(of(k_hook).size(), c.hook) << c.code;
    }
    calls.clear();
    call(ctx(), func_0034D9A0, 0u, k_mode, 0x00350000u, 269u);  // the transition mode's effect start
    EXPECT_EQ(of(k_effect_start).size(), 1u);
    EXPECT_TRUE(of(k_hook).empty());
}

}  // namespace
}  // namespace modes_e_test
