// The frame's hit detection between two fighters built with the real volumes, slots and shape
// test (spheres meet by distance; the neighbour tests for other shapes are fakes), with the
// fighters' notifications recorded.
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00317640);
GUEST_DECLARE2(func_003199D0, 0x003199D0, 0x0031E710);
GUEST_DECLARE_EU(func_00318000);
GUEST_DECLARE_EU(func_00318260);
GUEST_DECLARE_EU(func_00319E20);
GUEST_DECLARE_EU(func_00319E40);
GUEST_DECLARE_EU(func_00319E60);
GUEST_DECLARE_EU(func_00319E80);
GUEST_DECLARE_EU(func_00319EA0);
GUEST_DECLARE_EU(func_00319EB0);
}  // namespace guest

namespace modes_a_test {
namespace {

constexpr u32 k_clash_flag = 0x001C0FA0, k_busy_pass = 0x001E6290, k_destroy_modes = 0x001E7D30, k_destructor = 0x002EB630;

class CombatPassTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        build_combat(k_combat_a);
        build_combat(k_combat_b);
        // B's body: spheres of radius 1.0 along x, ten apart, so a slot meets the ones it is put on.
        for (u32 c : {k_combat_a, k_combat_b})
            for (u32 k = 0; k < 11; ++k) {
                u32 v = body(c, k);
                HitVolume::active.set(ctx(), v, 1);
                HitVolume::type.set(ctx(), v, 1);
                HitVolume::sphere_radius.set(ctx(), v, 1.0f);
                vec(v + HitVolume::position, 10.0f * (f32)k, c == k_combat_a ? 100.0f : 0.0f, 0.0f);
            }
    }
    u32 arm(u32 c, u32 k, f32 x, f32 y, f32 radius) {
        u32 s = slot(c, k);
        HitVolume::active.set(ctx(), s, 1);
        HitVolume::type.set(ctx(), s, 1);
        HitVolume::sphere_radius.set(ctx(), s, radius);
        vec(s + HitVolume::position, x, y, 0.0f);
        return s;
    }
    void frame() { call(ctx(), func_00317640, 0u, k_combat_a, k_combat_b); }
    u32 hits_on(u32 v) { return call(ctx(), func_003199D0, 0u, v + HitVolume::records); }
};

// A slot touching body volumes 3 and 7 (a radius spanning both) records one hit, on 3; both
// fighters are told.
TEST_F(CombatPassTest, SlotHitsOnlyTheLowestBodyVolumeItTouches) {
    u32 s = arm(k_combat_a, 0, 50.0f, 0.0f, 25.0f);  // reaches 3 to 7
    for (u32 k : {0u, 1u, 2u, 8u, 9u, 10u}) HitVolume::active.set(ctx(), body(k_combat_b, k), 0);
    HitVolume::active.set(ctx(), body(k_combat_b, 4), 0);
    HitVolume::active.set(ctx(), body(k_combat_b, 5), 0);
    HitVolume::active.set(ctx(), body(k_combat_b, 6), 0);
    frame();
    EXPECT_EQ(hits_on(body(k_combat_b, 3)), 1u);
    EXPECT_EQ(hits_on(body(k_combat_b, 7)), 0u);
    u32 r = body(k_combat_b, 3) + HitVolume::records;
    EXPECT_EQ(HitRecord::attacker.get(ctx(), r), k_combat_a);
    EXPECT_EQ(HitVolume::hit_a.get(ctx(), s), 1);
    auto given = calls_to(k_hit_given), taken = calls_to(k_hit_taken);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0].a[0], k_combat_a);
    EXPECT_EQ(given[0].a[1], s);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].a[0], k_combat_b);
    EXPECT_EQ(taken[0].a[1], body(k_combat_b, 3));
}

// Hit immunity or a disabled slot: no hit, and the frame's stale hit data is cleared all the same.
TEST_F(CombatPassTest, ImmuneDefenderOrDisabledSlotTakesNoHit) {
    for (int which = 0; which < 2; ++which) {
        calls.clear();
        u32 s = arm(k_combat_a, 2, 0.0f, 0.0f, 1.5f);
        st<u8>(ctx(), body(k_combat_b, 0) + HitVolume::records, 1);
        HitVolume::hit_a.set(ctx(), body(k_combat_b, 0), 1);
        if (which == 0) GaugeRecord::round_value.set(ctx(), k_fighter_b + 34736, 0.5f);
        else HitVolume::disabled.set(ctx(), s, 1);
        frame();
        EXPECT_EQ(hits_on(body(k_combat_b, 0)), 0u) << which;
        EXPECT_TRUE(calls_to(k_hit_given).empty()) << which;
        GaugeRecord::round_value.set(ctx(), k_fighter_b + 34736, 0.0f);
        HitVolume::disabled.set(ctx(), s, 0);
    }
}

// At most three records a volume and frame: a fourth slot still hits and is told, its hit is
// not recorded. The first fighter attacks first.
TEST_F(CombatPassTest, FirstFighterFirstAndThreeRecordsAVolume) {
    u32 slots[4];
    for (u32 k = 0; k < 4; ++k) slots[k] = arm(k_combat_a, k, 0.0f, 0.0f, 0.5f);
    arm(k_combat_b, 0, 0.0f, 100.0f, 0.5f);  // on A's body volume 0
    frame();
    u32 v = body(k_combat_b, 0);
    EXPECT_EQ(hits_on(v), 3u);
    for (u32 r = 0; r < 3; ++r) EXPECT_EQ(HitRecord::attacker.get(ctx(), v + HitVolume::records + 124 * r), k_combat_a);
    auto given = calls_to(k_hit_given);
    ASSERT_EQ(given.size(), 5u);
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(given[k].a[1], slots[k]);
    EXPECT_EQ(given[4].a[0], k_combat_b);
    EXPECT_EQ(hits_on(body(k_combat_a, 0)), 1u);
}

// Projectiles: two capsules that touch are both marked and stay armed; a quad destroys the
// sphere it touches in the first pass, so the second pass no longer sees it.
TEST_F(CombatPassTest, ProjectilePassesMarkAndDestroy) {
    u32 a4 = arm(k_combat_a, 4, 0, 0, 0), b4 = arm(k_combat_b, 4, 0, 0, 0);
    HitVolume::type.set(ctx(), a4, 2);
    HitVolume::type.set(ctx(), b4, 2);
    answers[k_seg_seg] = 1;
    frame();
    for (u32 s : {a4, b4}) {
        EXPECT_EQ(HitVolume::hit_a.get(ctx(), s), 1);
        EXPECT_EQ(HitVolume::hit_b.get(ctx(), s), 1);
        EXPECT_EQ(HitVolume::disabled.get(ctx(), s), 0);
    }
    EXPECT_EQ(calls_to(k_seg_seg).size(), 1u);  // the second pass only

    HitVolume::active.set(ctx(), a4, 0);
    HitVolume::active.set(ctx(), b4, 0);
    calls.clear();
    u32 a5 = arm(k_combat_a, 5, 0, 0, 0);
    HitVolume::type.set(ctx(), a5, 3);
    u32 b6 = arm(k_combat_b, 6, 500.0f, 0, 1.0f);
    u32 a7 = arm(k_combat_a, 7, 500.0f, 0, 1.0f);  // a sphere on B's slot 6
    answers[k_sphere_quad] = 1;
    frame();
    EXPECT_EQ(HitVolume::disabled.get(ctx(), b6), 1);
    EXPECT_EQ(ModeSlot::destroyed.get(ctx(), b6), 1);
    EXPECT_EQ(ModeSlot::destroyed.get(ctx(), a5), 0);
    EXPECT_EQ(HitVolume::hit_b.get(ctx(), a7), 0);  // the sphere pair was not tested
}

TEST_F(CombatPassTest, BodyOperationsActOnAllElevenVolumes) {
    call(ctx(), func_00318260, 0u, k_combat_a, 0u);
    for (u32 k = 0; k < 11; ++k) EXPECT_EQ(HitVolume::active.get(ctx(), body(k_combat_a, k)), 0);
    HitVolume::disabled.set(ctx(), body(k_combat_a, 4), 1);
    call(ctx(), func_00318260, 0u, k_combat_a, 1u);
    for (u32 k = 0; k < 11; ++k) EXPECT_EQ(HitVolume::active.get(ctx(), body(k_combat_a, k)), 1);
    EXPECT_EQ(HitVolume::disabled.get(ctx(), body(k_combat_a, 4)), 0);

    u32 v = body(k_combat_a, 9);
    st<u8>(ctx(), v + HitVolume::records + 124, 1);
    st<u32>(ctx(), v + HitVolume::records + 128, 5);
    HitVolume::hit_b.set(ctx(), v, 1);
    vec(v + HitVolume::contact, 3, 3, 3, 3);
    call(ctx(), func_00318000, 0u, k_combat_a);
    EXPECT_EQ(hits_on(v), 0u);
    EXPECT_EQ(ld<u32>(ctx(), v + HitVolume::records + 128), 0u);
    EXPECT_EQ(ld_f(ctx(), v + HitVolume::contact + 12), 1.0f);
}

// The adjusting entries: each finds the FighterCombat from the address it is given.
TEST_F(CombatPassTest, AdjustingEntriesFindThePartAndContinue) {
    std::vector<GuestFunctionRecord> extra;
    for (u32 a : {k_clash_flag, k_busy_pass, k_destroy_modes, k_destructor}) extra.push_back({a, 4, fake, "target"});
    install(0, extra);
    u32 base = 0x00500000;
    st<u32>(ctx(), base + 20, 0x100);
    struct Case {
        GuestFunction fn;
        u32 target, from, to;
    } cases[] = {
        {func_00319E20, k_clash_flag, base, base + 0x100 - 34400},
        {func_00319E40, k_busy_pass, base, base + 0x100 - 34400},
        {func_00319E60, k_destroy_modes, base, base + 0x100 - 34400},
        {func_00319E80, k_destructor, base, base + 0x100 - 34400},
        {func_00319EA0, k_destructor, base, base - 288},
        {func_00319EB0, k_destructor, base, base - 704},
    };
    for (const Case& c : cases) {
        calls.clear();
        call(ctx(), c.fn, 0u, c.from, 7u);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].fn, c.target);
        EXPECT_EQ(calls[0].a[0], c.to);
        EXPECT_EQ(calls[0].a[1], 7u);
    }
}

}  // namespace
}  // namespace modes_a_test
