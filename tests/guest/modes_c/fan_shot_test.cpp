// The fan shot mode and its records: the launch and its free-record search, the ease, bob, hit,
// contact and lifetime of a shot, the handed shots, the ring and the fighter-hit hook, the event
// handler's table and entries, and the mode's frame, release steps and destructor; over the real
// holders, slot pool and cosine, with host fakes for the matrix services and scene objects.
#include <cstring>
#include <functional>

#include "guest/base_objects/gauge_record.h"
#include "tests/guest/modes_c/modes_c_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00331EB0);
GUEST_DECLARE_EU(func_00330360);
GUEST_DECLARE_EU(func_00331A00);
GUEST_DECLARE_EU(func_00331E00);
GUEST_DECLARE_EU(func_00330430);
GUEST_DECLARE_EU(func_00331860);
GUEST_DECLARE_EU(func_003319E0);
}  // namespace guest

namespace modes_c_test {
namespace {

constexpr u32 k_mode = 0x00600000, k_arg = 0x00640000, k_placement = 0x00641000, k_foreign = 0x00D85000;
constexpr u32 k_opp_vt = 0x00D81000, k_opp_matrix = 0x00D81100;
constexpr u32 k_ring = k_mode + 1504;

class FanShotTest : public ModesCTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install_scene({{k_foreign, 4, fake, "foreign"}, {k_opp_matrix, 4, fake_target_matrix, "target matrix"}});
        st<u32>(ctx(), 0x004B4470, 71);
        st<u32>(ctx(), 0x004B4478, 72);
        st<u32>(ctx(), 0x004B4480, 81);
        st<u32>(ctx(), 0x004B4488, 82);
        call(ctx(), func_00331EB0, 0u, k_mode, k_combat_a);
        GameMode::fighter.set(ctx(), k_mode, k_fighter_a);
        // The manager's placement: +z of the placement is world +x.
        st<u32>(ctx(), k_combat_a + 912, k_placement);
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), k_placement + 4 * k, 0.0f);  // no poll: test set-up
        vec(k_placement, 0.0f, 0.0f, -1.0f, 0.0f);
        vec(k_placement + 16, 0.0f, 1.0f, 0.0f, 0.0f);
        vec(k_placement + 32, 1.0f, 0.0f, 0.0f, 0.0f);
        vec(k_placement + 48, 100.0f, 100.0f, 100.0f, 1.0f);
        vec(k_arg + 48, 5.0f, 1.0f, -2.0f, 1.0f);
        calls.clear();
    }
    static void fake_target_matrix(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        for (u32 k = 0; k < 16; ++k) st_f(ctx, arg<0>(ctx) + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        st_f(ctx, arg<0>(ctx) + 48, 20.0f);
        st_f(ctx, arg<0>(ctx) + 56, 30.0f);
    }
    static u32 shot(u32 i) { return k_mode + 160 + 64 * i; }
    static u32 handed(u32 i) { return k_mode + 1440 + 20 * i; }
    void launch(f32 lifetime = 100.0f, f32 ease = 15.0f, f32 vx = 1.0f) {
        u32 p = 0x00650000, v = 0x00650010;
        vec(p, 1.0f, 2.0f, 3.0f);
        vec(v, vx, 0.0f, 0.0f, 0.0f);
        call(ctx(), func_00331710, 0u, k_mode, p, v, lifetime, ease);
    }
    void step_shot(u32 i, f32 t) { call(ctx(), func_00330F20, 0u, shot(i), k_mode, t); }
    u16 search() { return ld<u16>(ctx(), k_mode + 144); }
    void event(u32 argument, u32 code) { call(ctx(), func_00331A00, 0u, k_mode, argument, code); }
    void table(u32 code, u32 offset) { st<u32>(ctx(), 0x004B8CE0 + 4 * (code - 333), 0x00331A00 + offset); }
    u32 created() { return (u32)calls_to(k_own_create).size(); }
};

TEST_F(FanShotTest, ConstructionLeavesEveryRecordIdle) {
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), 0x004DEC90u);
    EXPECT_EQ(search(), 0u);
    EXPECT_EQ(ld<u8>(ctx(), shot(19)), 0u);
    EXPECT_EQ(ld_f(ctx(), shot(19) + 60), 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), handed(2) + 1), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_ring + 20), 0u);
    EXPECT_EQ(ld_f(ctx(), k_ring + 48 + 64 * 3 + 60), 1.0f);  // the last placement is the identity
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1808), 0u);
}

TEST_F(FanShotTest, LaunchTakesTheNextFreeRecordWithASlot) {
    launch();
    ASSERT_EQ(created(), 1u);
    Call c = calls_to(k_own_create)[0];
    EXPECT_EQ(c.a[1], 331u);
    EXPECT_EQ(c.a[3], 0x77u);
    EXPECT_EQ(c.a[4], k_battle + 608);
    EXPECT_EQ(ld<u8>(ctx(), shot(0)), 1u);
    EXPECT_EQ(ld_f(ctx(), shot(0) + 32), 1.0f);  // where the launch placed the object
    EXPECT_EQ(ld_f(ctx(), shot(0) + 40), 3.0f);
    EXPECT_EQ(ld_f(ctx(), shot(0) + 48), 1.0f);
    EXPECT_EQ(ld_f(ctx(), shot(0) + 12), 100.0f);
    EXPECT_EQ(ld_f(ctx(), shot(0) + 16), 15.0f);
    u32 s = ld<u32>(ctx(), shot(0) + 8);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(HitVolume::type.get(ctx(), s), 1u);
    EXPECT_EQ(HitVolume::sphere_radius.get(ctx(), s), 2.5f);
    EXPECT_EQ(search(), 1u);

    // A failed creation leaves the search on the record it found.
    creates.push_back(0);
    launch();
    EXPECT_EQ(search(), 1u);
    EXPECT_EQ(ld<u8>(ctx(), shot(1)), 0u);
    // The search wraps past occupied records.
    st<u16>(ctx(), k_mode + 144, 19);
    st<u8>(ctx(), shot(19), 1);
    launch();
    EXPECT_EQ(ld<u8>(ctx(), shot(1)), 1u);
    EXPECT_EQ(search(), 2u);
}

TEST_F(FanShotTest, TwentyShotsInFlightOrNoBattleCreateNothing) {
    for (u32 i = 0; i < 20; ++i) launch();
    EXPECT_EQ(created(), 20u);
    launch();
    EXPECT_EQ(created(), 20u);
    for (u32 i = 0; i < 20; ++i) EXPECT_EQ(ld<u8>(ctx(), shot(i)), 1u);

    call(ctx(), func_00331860, 0u, k_mode);
    st<u32>(ctx(), battle_state_ptr, 0);
    launch();
    EXPECT_EQ(created(), 20u);
    EXPECT_EQ(ld<u8>(ctx(), shot(0)), 0u);
}

TEST_F(FanShotTest, EaseMovesTheFirstFrameAboutNineAndAThirdVelocities) {
    launch(1000.0f, 15.0f, 1.0f);
    step_shot(0, 1.0f);
    EXPECT_NEAR(ld_f(ctx(), shot(0) + 32), 1.0f + 10.0f * (1.0f - 1.0f / 15.0f), 1e-4f);
    for (int n = 0; n < 14; ++n) step_shot(0, 1.0f);  // the age reaches the ease time
    f32 x = ld_f(ctx(), shot(0) + 32);
    step_shot(0, 1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), shot(0) + 32), x + 1.0f);
}

TEST_F(FanShotTest, BobAndSlotFollowTheDrawnPoint) {
    launch(1000.0f, 0.0f, 0.0f);
    u32 s = ld<u32>(ctx(), shot(0) + 8);
    placed.clear();
    step_shot(0, 90.0f);
    EXPECT_NEAR(placed.back()[1], 2.0f, 1e-5f);  // level at age 90
    step_shot(0, 90.0f);
    EXPECT_NEAR(placed.back()[1], 0.0f, 1e-5f);  // 2.0 below at age 180
    EXPECT_EQ(ld_f(ctx(), shot(0) + 36), 2.0f);   // the position itself does not bob
    EXPECT_EQ(ld_f(ctx(), s + 612), placed.back()[1]);
    EXPECT_EQ(ld_f(ctx(), s + 608), 1.0f);
}

TEST_F(FanShotTest, AHitLeavesAnEffectAndTwoSounds) {
    launch(1000.0f, 0.0f, 1.0f);
    u32 s = ld<u32>(ctx(), shot(0) + 8), obj = ld<u32>(ctx(), shot(0) + 4);
    HitVolume::hit_b.set(ctx(), s, 1);
    calls.clear();
    step_shot(0, 1.0f);
    ASSERT_EQ(calls_to(k_impact).size(), 1u);
    Call c = calls_to(k_impact)[0];
    EXPECT_EQ(c.a[0], 0x88u);
    EXPECT_EQ(c.a[2], 43u);
    EXPECT_EQ(ld_f(ctx(), c.a[1] + 48), 2.0f);  // at the position, without the bob
    EXPECT_EQ(ld_f(ctx(), c.a[1] + 52), 2.0f);
    EXPECT_EQ(ld_f(ctx(), calls_to(k_heading)[0].a[2]), 1.0f);  // turned like the velocity
    ASSERT_EQ(calls_to(k_sound_at).size(), 1u);
    EXPECT_EQ(calls_to(k_sound_at)[0].a[1], 71u);
    ASSERT_EQ(calls_to(k_sound).size(), 1u);
    EXPECT_EQ(calls_to(k_sound)[0].a[1], 72u);
    EXPECT_EQ(ld<u8>(ctx(), shot(0)), 0u);
    EXPECT_EQ(ld<u32>(ctx(), shot(0) + 8), 0u);
    EXPECT_EQ(HitVolume::active.get(ctx(), s), 0u);
    EXPECT_EQ(targets(k_param), std::vector<u32>{obj});
}

TEST_F(FanShotTest, CountedContactObjectEndAndLifetimeStopTheShot) {
    launch(1000.0f, 0.0f, 1.0f);
    u32 s = ld<u32>(ctx(), shot(0) + 8);
    st<u8>(ctx(), s + 128, 1);  // a contact entry busy without a hit
    step_shot(0, 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), shot(0)), 0u);
    EXPECT_TRUE(calls_to(k_impact).empty());

    launch(1000.0f, 0.0f, 1.0f);
    idle.insert(ld<u32>(ctx(), shot(1) + 4));
    step_shot(1, 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), shot(1)), 0u);

    st<u32>(ctx(), k_combat_vt + FighterCombat::slot_pool_owner, k_create);  // no pool owner: no slot
    launch(40.0f, 0.0f, 1.0f);
    u32 r = shot(2), obj = ld<u32>(ctx(), r + 4);
    EXPECT_EQ(ld<u32>(ctx(), r + 8), 0u);
    calls.clear();
    std::vector<u32> asks;
    for (int n = 1; n <= 40; ++n) {
        step_shot(2, 1.0f);
        asks.push_back((u32)calls_to(k_param).size());
    }
    EXPECT_EQ(asks[8], 0u);   // age 9: not yet
    EXPECT_EQ(asks[9], 1u);   // age 10 = lifetime - 30.0: asked to end, still flying
    EXPECT_EQ(asks[38], 30u);
    EXPECT_EQ(ld<u8>(ctx(), r), 0u);  // age 40: stopped, and asked once more
    EXPECT_EQ(asks[39], 32u);
    for (const Call& c : calls_to(k_param)) EXPECT_EQ(c.a[0], obj);
}

TEST_F(FanShotTest, HandedShotKeepsItsObjectAndEndsOnAHit) {
    u32 obj = object(0x00680000), mgr_matrix = k_combat_a + 352;
    for (u32 k = 0; k < 16; ++k) st_f(ctx(), mgr_matrix + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: test set-up
    st_f(ctx(), mgr_matrix + 4, 0.5f);
    vec(mgr_matrix + 48, 9.0f, 9.0f, 9.0f);
    table(341, 0x37C);
    event(obj, 341);
    u32 r = handed(0);
    EXPECT_EQ(ld<u8>(ctx(), r), 1u);
    EXPECT_EQ(ld<u32>(ctx(), r + 8), obj);
    EXPECT_EQ(ld<u32>(ctx(), r + 12), k_combat_a);
    EXPECT_EQ(targets(k_attach), std::vector<u32>{obj});
    EXPECT_EQ(calls_to(k_attach)[0].a[1], k_battle + 608);
    u32 s = ld<u32>(ctx(), r + 16);
    ASSERT_NE(s, 0u);
    calls.clear();
    call(ctx(), func_00330A20, 0u, r, k_mode);
    ASSERT_EQ(calls_to(k_param).size(), 1u);
    EXPECT_EQ(calls_to(k_param)[0].a[1], 14u);
    EXPECT_EQ(ld_f(ctx(), calls_to(k_param)[0].a[2] + 12), 1.0f);
    st<u8>(ctx(), s + 252, 1);  // a counted contact only marks the record
    call(ctx(), func_00330A20, 0u, r, k_mode);
    EXPECT_EQ(ld<u8>(ctx(), r + 1), 1u);
    EXPECT_EQ(ld<u8>(ctx(), r), 1u);
    HitVolume::hit_b.set(ctx(), s, 1);
    calls.clear();
    call(ctx(), func_00330A20, 0u, r, k_mode);
    ASSERT_EQ(calls_to(k_impact).size(), 1u);
    u32 m = calls_to(k_impact)[0].a[1];
    EXPECT_EQ(ld_f(ctx(), m + 4), 0.5f);   // the manager's rotation
    EXPECT_EQ(ld_f(ctx(), m + 48), 0.0f);  // at its origin
    EXPECT_EQ(calls_to(k_sound_at)[0].a[1], 81u);
    EXPECT_EQ(calls_to(k_sound)[0].a[1], 82u);
    EXPECT_EQ(targets(k_release), std::vector<u32>{obj});
    EXPECT_EQ(ld<u8>(ctx(), r), 0u);
    EXPECT_EQ(ld<u32>(ctx(), r + 12), 0u);
}

TEST_F(FanShotTest, HandOverTakesTheFirstIdleRecordAndRestartsNone) {
    table(341, 0x37C);
    u32 a = object(0x00680000), b = object(0x00681000), c = object(0x00682000), d = object(0x00683000);
    for (u32 o : {a, b, c}) event(o, 341);
    EXPECT_EQ(ld<u32>(ctx(), handed(2) + 8), c);
    calls.clear();
    event(d, 341);  // all three busy: the object is left alone
    EXPECT_TRUE(calls.empty());
    // A record without its object stays active; one whose object has ended is let go.
    st<u32>(ctx(), handed(0) + 8, 0);
    idle.insert(b);
    call(ctx(), func_00330A20, 0u, handed(0), k_mode);
    call(ctx(), func_00330A20, 0u, handed(1), k_mode);
    EXPECT_EQ(ld<u8>(ctx(), handed(0)), 1u);
    EXPECT_EQ(ld<u8>(ctx(), handed(1)), 0u);
    EXPECT_EQ(targets(k_release), std::vector<u32>{b});
    // Restarting an active record lets its old object go and switches its slot off.
    u32 old_slot = ld<u32>(ctx(), handed(2) + 16);
    call(ctx(), func_00330C60, 0u, handed(2), d, k_combat_a);
    EXPECT_EQ(targets(k_release), (std::vector<u32>{b, c}));
    EXPECT_EQ(HitVolume::active.get(ctx(), old_slot), 0u);
    EXPECT_EQ(ld<u32>(ctx(), handed(2) + 8), d);
}

TEST_F(FanShotTest, EventTableSendsCodesToTheirEntries) {
    for (u32 code = 333; code <= 341; ++code) table(code, 0x54);
    u32 a = object(0x00680000);
    event(a, 332);
    event(a, 342);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1808), 0u);
    event(a, 47);
    EXPECT_EQ(GameMode::second_marker.get(ctx(), k_mode), 1u);
    event(a, 0x10000 + 337);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1808), a);
    // An inner entry entered from elsewhere takes the mode and argument from $s3 and $s2.
    u32 b = object(0x00681000);
    set_reg(ctx(), S3, k_mode);
    set_reg(ctx(), S2, b);
    call_at(ctx(), func_00331A00, 0x00331A54, 0u, 0u, b, 333u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1808), b);
    EXPECT_EQ(targets(k_release), std::vector<u32>{a});
    // A target outside the handler is called with the registers its entries expect, which are kept.
    table(336, k_foreign - 0x00331A00);
    set_reg(ctx(), S2, 0x1234);
    calls.clear();
    event(a, 336);
    ASSERT_EQ(calls_to(k_foreign).size(), 1u);
    EXPECT_EQ(calls_to(k_foreign)[0].a[1], a);
    EXPECT_EQ(reg(ctx(), S2), 0x1234u);
}

TEST_F(FanShotTest, SingleShotFliesAlongTheManagersFacingFromThePoint) {
    st_f(ctx(), 0x004B8CD8, 4.0f);
    st_f(ctx(), 0x004B4108, 111.0f);
    st_f(ctx(), 0x004B4110, 222.0f);
    table(338, 0x68);
    table(339, 0x68);
    event(k_arg, 338);
    event(k_arg, 339);
    EXPECT_EQ(ld_f(ctx(), shot(0) + 12), 111.0f);
    EXPECT_EQ(ld_f(ctx(), shot(1) + 12), 222.0f);
    EXPECT_EQ(ld_f(ctx(), shot(0) + 16), 15.0f);
    EXPECT_EQ(ld_f(ctx(), shot(0) + 32), 5.0f);  // the argument's point itself
    EXPECT_EQ(ld_f(ctx(), shot(0) + 40), -2.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), shot(0) + 48), 4.0f);  // the placement's +z is world +x
    EXPECT_FLOAT_EQ(ld_f(ctx(), shot(0) + 56), 0.0f);
}

TEST_F(FanShotTest, FanOfSevenSpreadsFromThreeQuartersRoundAndStartsTenOut) {
    st_f(ctx(), 0x004B8CD8, 4.0f);
    st_f(ctx(), 0x004B4118, 50.0f);
    st_f(ctx(), 0x004B4120, 60.0f);
    table(340, 0x16C);
    table(334, 0x16C);
    event(k_arg, 340);
    ASSERT_EQ(created(), 7u);
    const f32 q = 0.7853982f;
    std::vector<f32> want{3 * q, 2 * q, q, 0.0f, -q, -2 * q, -3 * q};
    ASSERT_EQ(yaws.size(), 7u);
    for (u32 k = 0; k < 7; ++k) EXPECT_NEAR(yaws[k], want[k], 1e-6f) << k;
    u32 mid = shot(3);
    EXPECT_EQ(ld_f(ctx(), mid + 12), 50.0f);
    EXPECT_EQ(ld_f(ctx(), mid + 16), 30.0f);
    EXPECT_NEAR(ld_f(ctx(), mid + 48), 4.0f, 1e-5f);  // straight along the facing
    EXPECT_NEAR(ld_f(ctx(), mid + 56), 0.0f, 1e-5f);
    EXPECT_NEAR(ld_f(ctx(), mid + 32), 15.0f, 1e-4f);  // 10.0 ahead of the point
    EXPECT_NEAR(ld_f(ctx(), mid + 40), -2.0f, 1e-4f);
    // With three idle records left, only three more fly.
    for (u32 i = 10; i < 20; ++i) st<u8>(ctx(), shot(i), 1);
    event(k_arg, 334);
    EXPECT_EQ(created(), 10u);
    EXPECT_EQ(ld_f(ctx(), shot(7) + 12), 60.0f);
}

TEST_F(FanShotTest, RingSpawnsEveryFortyAndFollowsTheStagePoint) {
    st_f(ctx(), 0x004B4128, 600.0f);
    st_f(ctx(), 0x004FFF44, 1.0f);
    st<u32>(ctx(), k_fighter_b + 12, k_opp_vt);
    st<u32>(ctx(), k_opp_vt + 40, k_opp_matrix);
    randoms = {0x40000000};  // a quarter turn
    call(ctx(), func_00330430, 0u, k_mode, k_fighter_b, 1u);
    EXPECT_EQ(created(), 1u);  // the hook's own step spawns at once
    EXPECT_EQ(calls_to(k_own_create)[0].a[1], 334u);
    EXPECT_NEAR(yaws[0], 1.5707964f, 1e-6f);
    u32 p0 = k_ring + 48;
    EXPECT_NEAR(ld_f(ctx(), p0 + 48), -3.0f, 1e-5f);  // 3.0 out along -z of the spawn's yaw
    EXPECT_NEAR(ld_f(ctx(), p0 + 56), 0.0f, 1e-5f);
    EXPECT_EQ(ld_f(ctx(), p0 + 60), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), k_ring + 12), 1u);
    EXPECT_EQ(ld_f(ctx(), k_ring + 4), 0.0f);
    // Each ring object follows the stage point of the target's position.
    Call probe = calls_to(k_floor).back();
    EXPECT_EQ(probe.a[0], 0x99u);
    EXPECT_EQ(probe.f[0], 100.0f);
    EXPECT_NEAR(placed.back()[0], 17.0f, 1e-5f);
    EXPECT_EQ(placed.back()[2], 30.0f);
    // Gauge timers 3 and 2 with the duration.
    u32 g = k_fighter_b + 34736 + GaugeRecord::entries;
    EXPECT_EQ(ld<u8>(ctx(), g + 8 * 3), 1u);
    EXPECT_EQ(ld<u8>(ctx(), g + 8 * 2), 1u);
    EXPECT_EQ(ld_f(ctx(), g + 8 * 3 + 4), 600.0f);

    std::vector<u32> spawned_at;
    for (int age = 1; age <= 600; ++age) {
        size_t before = created();
        call(ctx(), func_00330600, 0u, k_ring, 1.0f);
        if (created() != before) spawned_at.push_back(age);
    }
    ASSERT_EQ(spawned_at.size(), 11u);  // 40, 80, ... 440: none in the last 120.0
    EXPECT_EQ(spawned_at.front(), 40u);
    EXPECT_EQ(spawned_at.back(), 440u);
    EXPECT_EQ(ld<u32>(ctx(), k_ring + 20), 0u);  // let go when the age reaches the duration
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<u32>(ctx(), k_ring + 24 + 4 * i), 0u);
    EXPECT_EQ(calls_to(k_release).size(), 4u);  // the four newest; the older ones live on
}

TEST_F(FanShotTest, RingWithAShortDurationOrAnEndedObject) {
    st<u32>(ctx(), k_fighter_b + 12, k_opp_vt);
    st<u32>(ctx(), k_opp_vt + 40, k_opp_matrix);
    st_f(ctx(), 0x004B4128, 0.0f);
    call(ctx(), func_00330430, 0u, k_mode, k_fighter_b, 1u);
    EXPECT_EQ(created(), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_ring + 20), 0u);  // idle at once
    u32 g = k_fighter_b + 34736 + GaugeRecord::entries;
    EXPECT_EQ(ld<u8>(ctx(), g + 8 * 2), 0u);  // no colour timer for a duration of 0.0

    st_f(ctx(), 0x004B4128, 300.0f);
    call(ctx(), func_00330430, 0u, k_mode, k_fighter_b, 1u);
    u32 first = ld<u32>(ctx(), k_ring + 24);
    ASSERT_NE(first, 0u);
    idle.insert(first);
    calls.clear();
    call(ctx(), func_00330600, 0u, k_ring, 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), k_ring + 24), 0u);  // dropped without being let go
    EXPECT_TRUE(calls_to(k_release).empty());

    // Without a battle the ring neither spawns nor places, and still ends at its duration.
    st<u32>(ctx(), battle_state_ptr, 0);
    calls.clear();
    for (int n = 0; n < 300; ++n) call(ctx(), func_00330600, 0u, k_ring, 1.0f);
    EXPECT_TRUE(calls_to(k_own_create).empty());
    EXPECT_TRUE(calls_to(k_place).empty());
    EXPECT_EQ(ld<u32>(ctx(), k_ring + 20), 0u);
}

TEST_F(FanShotTest, HookCodeTwoStartsGaugeTimersOnly) {
    u32 g = k_fighter_b + 34736 + GaugeRecord::entries;
    st_f(ctx(), 0x004B4100, 0.0f);
    call(ctx(), func_00330430, 0u, k_mode, k_fighter_b, 2u);
    EXPECT_EQ(ld<u8>(ctx(), g + 8 * 1), 1u);
    EXPECT_EQ(ld<u8>(ctx(), g + 8 * 2), 0u);
    st_f(ctx(), 0x004B4100, 5.0f);
    vec(0x004B40F0, 0.1f, 0.2f, 0.3f, 0.4f);
    call(ctx(), func_00330430, 0u, k_mode, k_fighter_b, 0x10002u);
    EXPECT_EQ(ld<u8>(ctx(), g + 8 * 2), 1u);
    EXPECT_EQ(ld_f(ctx(), k_fighter_b + 34656 + 12), 0.4f);
    EXPECT_EQ(ld<u32>(ctx(), k_ring + 20), 0u);
    calls.clear();
    call(ctx(), func_00330430, 0u, k_mode, k_fighter_b, 3u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(FanShotTest, FrameRunsTheRecordsOnTheBattlesStepOnlyInABattle) {
    launch(1000.0f, 0.0f, 1.0f);
    st_f(ctx(), k_battle + 632, 2.0f);
    st<u32>(ctx(), battle_state_ptr, 0);
    calls.clear();
    call(ctx(), func_00331E00, 0u, k_mode, 0.5f);
    EXPECT_EQ(ld_f(ctx(), shot(0) + 20), 0.0f);
    EXPECT_EQ(calls_to(k_overlay_step).size(), 2u);
    EXPECT_TRUE(calls_to(k_busy).empty());
    st<u32>(ctx(), battle_state_ptr, k_battle);
    call(ctx(), func_00331E00, 0u, k_mode, 0.5f);
    EXPECT_EQ(ld_f(ctx(), shot(0) + 20), 2.0f);
}

TEST_F(FanShotTest, ReleaseStepsAndDestructor) {
    launch();
    table(341, 0x37C);
    table(333, 0x54);
    u32 h = object(0x00680000), kept = object(0x00681000);
    event(h, 341);
    event(kept, 333);
    u32 shot_obj = ld<u32>(ctx(), shot(0) + 4);
    call(ctx(), func_003319E0, 0u, k_mode);  // the second release step empties the holder only
    EXPECT_EQ(targets(k_release), std::vector<u32>{kept});
    EXPECT_EQ(ld<u8>(ctx(), shot(0)), 1u);
    calls.clear();
    st<u32>(ctx(), k_ring + 20, k_fighter_b);
    st<u32>(ctx(), k_ring + 40, object(0x00682000));
    st<u16>(ctx(), k_mode + 144, 7);
    call(ctx(), func_00331860, 0u, k_mode);
    EXPECT_EQ(search(), 0u);
    EXPECT_EQ(ld<u8>(ctx(), shot(0)), 0u);
    EXPECT_EQ(ld<u8>(ctx(), handed(0)), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_ring + 20), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_ring + 40), 0u);
    EXPECT_EQ(targets(k_param), std::vector<u32>{shot_obj});
    EXPECT_EQ(targets(k_release), (std::vector<u32>{h, 0x00682000u}));

    launch();
    calls.clear();
    for (u32 flags : {0u, 1u}) EXPECT_EQ(call(ctx(), func_00330360, 0u, k_mode, flags), k_mode);
    EXPECT_EQ(calls_to(k_free).size(), 1u);
    EXPECT_TRUE(calls_to(k_param).empty());  // an active shot is left to the release step
    EXPECT_EQ(call(ctx(), func_00330360, 0u, 0u, 1u), 0u);
}

}  // namespace
}  // namespace modes_c_test

// The Japanese records: the same steps over the real pool, sphere, count and sound requests and the
// Japanese program's data, with the slot's byte +529 cleared when the slot is moved; the handed
// shot switches its slot off on a contact and forgets it. The starts end in the real take, whose
// AttackInfo default has no Japanese record, and the sounds at the fighter's sound requests.
namespace modes_c_test {
namespace {

constexpr u32 k_jp_battle_ptr = 0x005070C0, k_jp_slot_vt = 0x00D86000, k_jp_slot_stop = 0x00D86100,
              k_jp_slot_start = 0x00D86110;
constexpr u32 k_jp_translate = 0x00165780, k_jp_heading = 0x001483D0, k_jp_impact = 0x0023F320;
// The pool's first free slot, the one the real take gives.
constexpr u32 k_jp_slot = k_combat_a + FighterCombat::pool;

class ShotsJpTest : public ModesCTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        std::vector<GuestFunctionRecord> extra;
        for (u32 a : {k_jp_heading, k_jp_impact, k_rotate_y}) extra.push_back({a, 4, fake, "service"});
        extra.push_back({k_jp_slot_stop, 4, fake_slot_stop, "slot deactivate"});
        extra.push_back({k_jp_slot_start, 4, fake_slot_start, "slot activate"});
        extra.push_back({k_default, 4, fake_identity, "default matrix"});
        extra.push_back({k_jp_translate, 4, fake_matrix_translate, "translation"});
        extra.push_back({k_copy, 4, fake_matrix_copy, "matrix copy"});
        install_modes_c(1, extra);
        FighterCombat::vtable.set(ctx(), k_combat_a, k_combat_vt);
        build_jp_pool(k_combat_a);
        st_f(ctx(), k_combat_a + 30272, 2.5f);  // the pool owner's radius
        st<u32>(ctx(), k_jp_battle_ptr, k_battle);
        st<u32>(ctx(), k_battle + 692, 0x88);
        st<u32>(ctx(), 0x004BACD0, 91);
        st<u32>(ctx(), 0x004BACD8, 92);
        st<u32>(ctx(), 0x004BACE0, 93);
        st<u32>(ctx(), 0x004BACE8, 94);
        GameMode::fighter.set(ctx(), k_mode, 0);  // no fighter: the mode's sound requests end at once
    }
    // The Japanese slot constructor has no record, so the pool's slots are built by hand: idle, with
    // a class table whose activate and deactivate are the test's.
    void build_jp_pool(u32 c) {
        st<u32>(ctx(), k_jp_slot_vt + HitVolume::slot_deactivate, k_jp_slot_stop);
        st<u32>(ctx(), k_jp_slot_vt + HitVolume::slot_activate, k_jp_slot_start);
        for (u32 i = 0; i < FighterCombat::pool_count; ++i) {
            u32 s = c + FighterCombat::pool + ModeSlot::size * i;
            std::memset(g_ram + s, 0, ModeSlot::size);
            HitVolume::vtable.set(ctx(), s, k_jp_slot_vt);
        }
    }
    static void fake_slot_stop(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        HitVolume::active.set(ctx, arg<0>(ctx), 0);
    }
    static void fake_slot_start(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        HitVolume::active.set(ctx, arg<0>(ctx), 1);
        HitVolume::disabled.set(ctx, arg<0>(ctx), 0);
    }
    // The real take reaches the AttackInfo default, which has no Japanese record: the start stops
    // there. The steps run over a start without a pool owner, the record then handed the pool's
    // first slot as the take leaves it.
    static constexpr const char* k_take_stop = "call to func_00319C30, which is not built for the Japanese release";
    void give_slot(u32 record_slot) {
        st<u32>(ctx(), record_slot, k_jp_slot);
        HitVolume::active.set(ctx(), k_jp_slot, 1);
        HitVolume::disabled.set(ctx(), k_jp_slot, 1);
    }
    void no_pool_owner() { st<u32>(ctx(), k_combat_vt + FighterCombat::slot_pool_owner, k_create); }
    // A hit with the fighter set: the real sound request goes on to the fighter's sound, which is
    // not built for the Japanese release, so the steps end there, with the mode's sound id in $a1.
    static std::string sound_stop(const char* fighter_sound, u32 id) {
        char line[160];
        snprintf(line, sizeof line, "call to %s, which is not built for the Japanese release(.|\n)*a1=%016X", fighter_sound, id);
        return line;
    }
    // The hit's two sounds with the ids at `ids` (the positional one, then the bank's 8 bytes on):
    // the first request stops the steps, and without it (a negative id) the second does.
    void expect_sounds(u32 ids, const std::function<void()>& hit) {
        const u32 at_id = ld<u32>(ctx(), ids), id = ld<u32>(ctx(), ids + 8);
        const struct {
            u32 at_id;
            const char* stop_at;
            u32 id;
        } cases[] = {{at_id, "func_002E45D0", at_id}, {0xFFFFFFFFu, "func_002E4240", id}};
        for (const auto& c : cases) {
            st<u32>(ctx(), ids, c.at_id);
            GameMode::fighter.set(ctx(), k_mode, k_fighter_a);
            KV_RUN_OR_STOP(sound_stop(c.stop_at, c.id), { hit(); });
        }
    }
    static constexpr u32 k_rec = 0x00600200, k_obj = 0x00680000;
};

TEST_F(ShotsJpTest, FanShotMarksItsSlotAndTakesTheJapaneseSounds) {
    u32 v = 0x00650010;
    object(k_obj);
    vec(k_obj + 48, 1.0f, 2.0f, 3.0f);
    vec(v, 1.0f, 0.0f, 0.0f, 0.0f);
    auto start = [&] { call(ctx(), func_00331460, 0u, k_rec, k_obj, k_combat_a, v, 100.0f, 0.0f); };
    EXPECT_DEATH(start(), k_take_stop);
    no_pool_owner();
    // Where a Japanese service still has no record the steps end at its call.
    KV_RUN_OR_STOP(gap, {
        start();
        EXPECT_EQ(ld<u8>(ctx(), k_rec), 1u);
        EXPECT_EQ(ld<u32>(ctx(), k_rec + 8), 0u);
        give_slot(k_rec + 8);
        call(ctx(), func_00330F20, 0u, k_rec, k_mode, 1.0f);
        EXPECT_EQ(ld<u8>(ctx(), k_jp_slot + 529), 0u);
        EXPECT_FLOAT_EQ(ld_f(ctx(), k_jp_slot + 608), 2.0f);
        EXPECT_FLOAT_EQ(ld_f(ctx(), k_jp_slot + 612), 2.0f + 2.0f * std::cos(3.1415927f / 180.0f));
        HitVolume::hit_b.set(ctx(), k_jp_slot, 1);
        call(ctx(), func_00330F20, 0u, k_rec, k_mode, 1.0f);
        ASSERT_EQ(calls_to(k_jp_impact).size(), 1u);
        EXPECT_EQ(calls_to(k_jp_impact)[0].a[0], 0x88u);  // the Japanese battle's owner
        EXPECT_EQ(ld<u8>(ctx(), k_rec), 0u);
        EXPECT_EQ(calls_to(k_jp_slot_stop).size(), 1u);
        EXPECT_EQ(HitVolume::active.get(ctx(), k_jp_slot), 0u);
    });
    expect_sounds(0x004BACD0, [&] {
        start();
        give_slot(k_rec + 8);
        HitVolume::hit_b.set(ctx(), k_jp_slot, 1);
        call(ctx(), func_00330F20, 0u, k_rec, k_mode, 1.0f);
    });
}

TEST_F(ShotsJpTest, HandedShotForgetsTheSlotItSwitchesOffOnAContact) {
    object(k_obj);
    auto start = [&] { call(ctx(), func_00330C60, 0u, k_rec, k_obj, k_combat_a); };
    EXPECT_DEATH(start(), k_take_stop);
    no_pool_owner();
    // Where a Japanese service still has no record the steps end at its call.
    KV_RUN_OR_STOP(gap, {
        start();
        EXPECT_EQ(calls_to(k_attach)[0].a[1], k_battle + 608);
        EXPECT_EQ(ld<u32>(ctx(), k_rec + 16), 0u);
        give_slot(k_rec + 16);
        call(ctx(), func_00330A20, 0u, k_rec, k_mode);
        EXPECT_EQ(ld<u8>(ctx(), k_jp_slot + 529), 0u);
        EXPECT_TRUE(calls_to(k_jp_slot_stop).empty());
        st<u8>(ctx(), k_jp_slot + 252, 1);  // a counted contact
        call(ctx(), func_00330A20, 0u, k_rec, k_mode);
        EXPECT_EQ(calls_to(k_jp_slot_stop).size(), 1u);
        EXPECT_EQ(ld<u32>(ctx(), k_rec + 16), 0u);  // forgotten: no more writes to a slot it gave back
        EXPECT_EQ(ld<u8>(ctx(), k_rec + 1), 1u);
        EXPECT_EQ(ld<u8>(ctx(), k_rec), 1u);
        st<u8>(ctx(), k_jp_slot + 529, 7);
        call(ctx(), func_00330A20, 0u, k_rec, k_mode);
        EXPECT_EQ(ld<u8>(ctx(), k_jp_slot + 529), 7u);
        EXPECT_EQ(calls_to(k_jp_slot_stop).size(), 1u);
        // A hit on a fresh start ends the record.
        start();
        st<u8>(ctx(), k_jp_slot + 252, 0);
        give_slot(k_rec + 16);
        HitVolume::hit_b.set(ctx(), k_jp_slot, 1);
        call(ctx(), func_00330A20, 0u, k_rec, k_mode);
        EXPECT_EQ(ld<u8>(ctx(), k_rec), 0u);
    });
    // A hit takes the Japanese sound ids.
    expect_sounds(0x004BACE0, [&] {
        start();
        give_slot(k_rec + 16);
        HitVolume::hit_b.set(ctx(), k_jp_slot, 1);
        call(ctx(), func_00330A20, 0u, k_rec, k_mode);
    });
}

}  // namespace
}  // namespace modes_c_test
