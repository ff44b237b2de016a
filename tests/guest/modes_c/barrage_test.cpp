// The barrage mode and its shots: construction and the inner entries of its holder clearing loop,
// the straight shot (start with its slot, the step tested before it moves, the end at 60.0), the
// hit test (impact, contact, the stage query along the whole path), the homing shot (straight
// without a target, steering and the speed pulse with one, the effect at its lifetime), the
// events, the burst of the hit hook, the frame, the release steps and the destructor.
#include "guest/base_objects/gauge_record.h"
#include "tests/guest/modes_c/modes_c_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0032FE80);
GUEST_DECLARE_EU(func_0032DDB0);
GUEST_DECLARE_EU(func_0032F910);
GUEST_DECLARE_EU(func_0032FDD0);
GUEST_DECLARE_EU(func_0032DE80);
GUEST_DECLARE_EU(func_0032F790);
GUEST_DECLARE_EU(func_0032F8E0);
}  // namespace guest

namespace modes_c_test {
namespace {

constexpr u32 k_mode = 0x00600000, k_placement = 0x00641000, k_target_vt = 0x00D81000, k_target_matrix = 0x00D81100,
              k_bodies = 0x00690000;
constexpr u32 k_rotate_x = 0x00180B40, k_look_at = 0x00147BE0, k_body_of = 0x00158A30, k_sum = 0x002AD0F0,
              k_record4 = 0x00156670;

class BarrageTest : public ModesCTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install_scene({{k_rotate_x, 4, fake, "rotate about x"},
                       {k_look_at, 4, fake_identity, "look-at"},
                       {k_record4, 4, fake, "four-vector record"},
                       {k_body_of, 4, fake_body, "body record"},
                       {k_sum, 4, fake_sum, "vector sum"},
                       {k_target_matrix, 4, fake_target, "target matrix"}});
        for (u32 k = 0; k < 1968; k += 4) st<u32>(ctx(), k_mode + k, 0xCDCDCDCD);  // no poll: test set-up
        call(ctx(), func_0032FE80, 0u, k_mode, k_combat_a);
        GameMode::fighter.set(ctx(), k_mode, k_fighter_a);
        st<u32>(ctx(), k_combat_a + 912, k_placement);
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), k_placement + 4 * k, 0.0f);  // no poll: test set-up
        vec(k_placement, 0.0f, 0.0f, -1.0f, 0.0f);
        vec(k_placement + 16, 0.0f, 1.0f, 0.0f, 0.0f);
        vec(k_placement + 32, 1.0f, 0.0f, 0.0f, 0.0f);  // +z of the manager is world +x
        vec(k_placement + 48, 100.0f, 100.0f, 100.0f, 1.0f);
        st_f(ctx(), 0x004B4278, 3.0f);  // straight speed
        st_f(ctx(), 0x004B4298, 2.0f);  // homing speed
        st_f(ctx(), 0x004B4290, 10.0f);  // steering period
        st_f(ctx(), 0x004B42A0, 0.5f);  // steering blend
        st_f(ctx(), 0x004B4288, 50.0f);  // homing lifetime
        st<u32>(ctx(), 0x004B4500, 61);
        st<u32>(ctx(), 0x004B4508, 62);
        st<u32>(ctx(), k_fighter_a + 34684, k_fighter_b);
        st<u32>(ctx(), k_fighter_b + 12, k_target_vt);
        st<u32>(ctx(), k_target_vt + 40, k_target_matrix);
        calls.clear();
    }
    static void fake_body(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        ret(ctx, k_bodies + 288 * (arg<1>(ctx) & 0xFFFF));
    }
    static void fake_sum(GuestContext* ctx, u32) {
        for (u32 k = 0; k < 16; k += 4)  // no poll: host fake
            st_f(ctx, arg<0>(ctx) + k, ld_f(ctx, arg<1>(ctx) + k) + ld_f(ctx, arg<2>(ctx) + k));
    }
    // The target stands at (0, 0, 10).
    static void fake_target(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        for (u32 k = 0; k < 16; ++k) st_f(ctx, arg<0>(ctx) + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        st_f(ctx, arg<0>(ctx) + 56, 10.0f);
    }
    static u32 straight(u32 i) { return k_mode + 144 + 128 * i; }
    static u32 homing(u32 i) { return k_mode + 1296 + 144 * i; }
    // A handed object standing at (1, 2, 3).
    u32 shot_object(u32 at) {
        object(at);
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), at + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: test set-up
        vec(at + 48, 1.0f, 2.0f, 3.0f);
        return at;
    }
    void event(u32 obj, u32 code) { call(ctx(), func_0032F910, 0u, k_mode, obj, code); }
    f32 at(u32 r, u32 o) { return ld_f(ctx(), r + o); }
    std::vector<u32> created_ids() {
        std::vector<u32> r;
        for (const Call& c : calls_to(k_own_create)) r.push_back(c.a[1]);
        return r;
    }
};

TEST_F(BarrageTest, ConstructionLeavesTheShotsIdleAndTheirSlotWordsClear) {
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), 0x004DEBC0u);
    for (u32 r : {straight(0), straight(8), homing(0), homing(3)}) {
        EXPECT_EQ(ld<u8>(ctx(), r), 0u);
        EXPECT_EQ(ld<u32>(ctx(), r + 8), 0u);
        EXPECT_EQ(ld<u16>(ctx(), r + 116), 0xFFFFu);
        EXPECT_EQ(ld<u16>(ctx(), r + 118), 0xFFFFu);
        EXPECT_EQ(ld_f(ctx(), r + 16), 1.0f);
        EXPECT_EQ(ld_f(ctx(), r + 108), 1.0f);
        EXPECT_EQ(ld<u32>(ctx(), r + 120), 0xCDCDCDCDu);  // not written
    }
    EXPECT_EQ(ld<u32>(ctx(), homing(2) + 128), 0u);
    for (u32 o = 1872; o <= 1880; o += 4) EXPECT_EQ(ld<u32>(ctx(), k_mode + o), 0u) << o;
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1892), 0u);
    for (u32 o : {1884u, 1896u, 1904u, 1912u, 1920u, 1928u, 1936u, 1944u, 1952u}) {
        EXPECT_EQ(ld<u32>(ctx(), k_mode + o), 0u) << o;
        EXPECT_EQ(ld<u8>(ctx(), k_mode + o + 4), 0u) << o;
    }
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1960), 0xCDCDCDCDu);
}

TEST_F(BarrageTest, InnerEntriesResumeTheHolderClearing) {
    // Entered with $s2 the mode and $v0 the first list holder: the holders are cleared up to the
    // mode's end, by single holders or a pass of eight, and the constructor runs to its end.
    struct Case {
        u32 at, t3, t4;
    };
    for (const Case& c : {Case{0x330004, 0, 0}, Case{0x330004, 0, 1}, Case{0x33001C, 1, 0}, Case{0x33004C, 0, 0},
                          Case{0x330050, 0, 0}, Case{0x330058, 0, 0}, Case{0x33003C, 0, 0}}) {
        for (u32 k = 1872; k < 1968; k += 4) st<u32>(ctx(), k_mode + k, 0xCDCDCDCD);  // no poll: test set-up
        st<u32>(ctx(), straight(4) + 4, 0xCDCDCDCD);
        set_reg(ctx(), S2, k_mode);
        set_reg(ctx(), V0, k_mode + 1896);
        set_reg(ctx(), A1, k_mode + 1904);
        set_reg(ctx(), A2, 0);
        set_reg(ctx(), A3, 0);
        set_reg(ctx(), T0, 0);
        set_reg(ctx(), T3, c.t3);
        set_reg(ctx(), T4, c.t4);
        EXPECT_EQ(call_at(ctx(), func_0032FE80, c.at, 0u), k_mode) << std::hex << c.at;
        for (u32 o = 1896; o < 1960; o += 8) EXPECT_EQ(ld<u32>(ctx(), k_mode + o), 0u) << std::hex << c.at << " " << o;
        EXPECT_EQ(ld<u32>(ctx(), k_mode + 1960), 0xCDCDCDCDu) << std::hex << c.at;
        EXPECT_EQ(ld<u32>(ctx(), k_mode + 1876), 0u);
        EXPECT_EQ(ld<u32>(ctx(), straight(4) + 4), 0u);  // the records' reset that follows
    }
}

TEST_F(BarrageTest, StraightShotStartsWithASlotAndFliesAlongTheManagersFacing) {
    u32 obj = shot_object(0x00680000);
    event(obj, 475);
    u32 r = straight(0);
    EXPECT_EQ(ld<u8>(ctx(), r), 1u);
    EXPECT_EQ(ld<u32>(ctx(), r + 4), obj);
    EXPECT_EQ(ld<u32>(ctx(), r + 112), k_combat_a);
    EXPECT_FLOAT_EQ(at(r, 80), 3.0f);  // (0, 0, F) turned to world +x
    EXPECT_FLOAT_EQ(at(r, 88), 0.0f);
    EXPECT_EQ(at(r, 96), 1.0f);  // the launch point
    EXPECT_EQ(ld<u16>(ctx(), r + 116), 487u);
    EXPECT_EQ(ld<u16>(ctx(), r + 118), 487u);
    EXPECT_EQ(calls_to(k_attach)[0].a[1], k_battle + 608);
    u32 s = ld<u32>(ctx(), r + 8);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(HitVolume::type.get(ctx(), s), 2u);
    EXPECT_EQ(HitVolume::capsule_radius.get(ctx(), s), 2.5f);
    EXPECT_EQ(ld_f(ctx(), s + 48), 1.0f);
    EXPECT_EQ(ld_f(ctx(), s + 608), 1.0f);
    EXPECT_EQ(ld_f(ctx(), s + 616), 3.0f);

    call(ctx(), func_0032EB10, 0u, r, k_mode, 1.0f);
    EXPECT_FLOAT_EQ(at(r, 64), 4.0f);
    call(ctx(), func_0032EB10, 0u, r, k_mode, 1.0f);
    EXPECT_FLOAT_EQ(at(r, 64), 7.0f);
    // The slot spans the point it had to the one the shot was tested at, before its move.
    EXPECT_FLOAT_EQ(ld_f(ctx(), s + 48), 1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), s + 608), 4.0f);
    // The stage query runs from the launch point every frame.
    Call q = calls_to(k_query).back();
    EXPECT_EQ(q.a[0], 0x99u);
    EXPECT_EQ(ld_f(ctx(), q.a[1]), 1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), q.a[1] + 16), 4.0f);
    // Age 60.0: tested, then stopped without moving.
    st_f(ctx(), r + 12, 59.0f);
    calls.clear();
    call(ctx(), func_0032EB10, 0u, r, k_mode, 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), r), 0u);
    EXPECT_FLOAT_EQ(at(r, 64), 7.0f);
    EXPECT_EQ(calls_to(k_query).size(), 1u);
    EXPECT_TRUE(calls_to(k_own_create).empty());
    EXPECT_EQ(targets(k_param), std::vector<u32>{obj});
    EXPECT_EQ(HitVolume::active.get(ctx(), s), 0u);
}

TEST_F(BarrageTest, AllNineFlyingReleasesTheTenth) {
    for (u32 i = 0; i < 9; ++i) event(shot_object(0x00680000 + 0x100 * i), 475);
    u32 extra = shot_object(0x00689000);
    calls.clear();
    event(extra, 475);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fn, k_release);
    EXPECT_EQ(calls[0].a[0], extra);
}

TEST_F(BarrageTest, HitTestImpactContactAndQuery) {
    struct Case {
        u32 code;
        bool impact, contact, query;
        std::vector<u32> created;
    };
    for (const Case& c : {Case{475, true, true, false, {}}, Case{475, false, true, false, {487}},
                          Case{475, false, false, true, {487}}, Case{493, false, true, false, {488}},
                          Case{493, false, false, true, {489}}, Case{475, false, false, false, {}}}) {
        call(ctx(), func_0032F790, 0u, k_mode);
        u32 obj = shot_object(0x00680000);
        event(obj, c.code);
        u32 r = c.code == 475 ? straight(0) : homing(0);
        u32 s = ld<u32>(ctx(), r + 8);
        HitVolume::hit_b.set(ctx(), s, c.impact);
        st<u8>(ctx(), s + 128, c.contact);
        answers[k_query] = c.query;
        calls.clear();
        u32 hit = call(ctx(), func_0032ECC0, 0u, r, k_mode, 1.0f);
        EXPECT_EQ(hit, (c.impact || c.contact || c.query) ? 1u : 0u);
        EXPECT_EQ(calls_to(k_impact).size(), c.impact ? 1u : 0u);
        EXPECT_EQ(calls_to(k_sound_at).size(), c.impact ? 1u : 0u);
        if (c.impact) {
            EXPECT_EQ(calls_to(k_impact)[0].a[1], r + 16);
            EXPECT_EQ(calls_to(k_impact)[0].a[2], 43u);
            EXPECT_EQ(calls_to(k_sound_at)[0].a[1], 61u);
            EXPECT_EQ(calls_to(k_sound)[0].a[1], 62u);
        }
        EXPECT_EQ(created_ids(), c.created);
        EXPECT_EQ(calls_to(k_query).size(), (c.impact || c.contact) ? 0u : 1u);
        EXPECT_EQ(ld<u8>(ctx(), r), 1u);  // the test never stops the shot itself
        HitVolume::hit_b.set(ctx(), s, 0);
        st<u8>(ctx(), s + 128, 0);
    }
}

TEST_F(BarrageTest, HomingShotWithoutTargetFliesStraightAndEndsWithItsEffect) {
    u32 obj = shot_object(0x00680000);
    event(obj, 493);
    u32 r = homing(0);
    EXPECT_EQ(ld<u32>(ctx(), r + 128), 0u);
    EXPECT_EQ(calls_to(k_rotate_x)[0].a[1], 0x004FFF40u);
    EXPECT_FLOAT_EQ(at(r, 80), 2.0f);  // (0, 0, K) turned by the tilt and the manager
    EXPECT_EQ(ld<u16>(ctx(), r + 116), 488u);
    EXPECT_EQ(ld<u16>(ctx(), r + 118), 489u);
    call(ctx(), func_0032E1C0, 0u, r, k_mode, 1.5f);
    EXPECT_FLOAT_EQ(at(r, 64), 1.0f + 3.0f);  // its start speed, without the pulse
    st_f(ctx(), r + 12, 48.0f);
    calls.clear();
    call(ctx(), func_0032E1C0, 0u, r, k_mode, 2.0f);
    EXPECT_EQ(created_ids(), std::vector<u32>{489});
    EXPECT_EQ(ld<u8>(ctx(), r), 0u);
}

TEST_F(BarrageTest, HomingShotSteersInTheSecondHalfOfItsPeriodWithItsSpeedPulsing) {
    event(shot_object(0x00680000), 480);
    u32 r = homing(0);
    EXPECT_EQ(ld<u32>(ctx(), r + 128), k_fighter_b);
    EXPECT_EQ(calls_to(k_rotate_x)[0].a[1], 0x004FFF3Cu);
    EXPECT_FLOAT_EQ(at(r, 80), 1.0f);  // the unit forward direction
    u32 s = ld<u32>(ctx(), r + 8);
    f32 x = at(r, 64);
    call(ctx(), func_0032E1C0, 0u, r, k_mode, 0.0f);  // no step: no steer, the timer stays
    EXPECT_EQ(at(r, 132), 0.0f);
    EXPECT_TRUE(calls_to(k_target_matrix).empty());
    calls.clear();
    for (int n = 1; n <= 4; ++n) call(ctx(), func_0032E1C0, 0u, r, k_mode, 1.0f);
    EXPECT_TRUE(calls_to(k_target_matrix).empty());  // the first half flies on
    // Pulse after timers 1 to 4: 0.2 + 0.8 * (10 - t) / 10, times K = 2.
    f32 moved = 0.0f;
    for (int t = 1; t <= 4; ++t) moved += 2.0f * (0.2f + 0.8f * (10.0f - t) / 10.0f);
    EXPECT_NEAR(at(r, 64), x + moved, 1e-4f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), s + 48), at(r, 64) - 2.0f * (0.2f + 0.8f * 6.0f / 10.0f));  // before the last move
    call(ctx(), func_0032E1C0, 0u, r, k_mode, 1.0f);  // timer 5: the second half steers
    ASSERT_EQ(calls_to(k_target_matrix).size(), 1u);
    f32 vx = at(r, 80), vy = at(r, 84), vz = at(r, 88);
    EXPECT_NEAR(vx * vx + vy * vy + vz * vz, 1.0f, 1e-5f);  // only the direction turns
    EXPECT_GT(vz, 0.0f);                          // toward the target at (0, 0, 10)
    for (int n = 0; n < 5; ++n) call(ctx(), func_0032E1C0, 0u, r, k_mode, 1.0f);
    EXPECT_EQ(at(r, 132), 0.0f);  // the timer passed the period once
    EXPECT_EQ(calls_to(k_target_matrix).size(), 6u);
}

TEST_F(BarrageTest, EventsFileObjectsAndDropHomingWhenFull) {
    struct Case {
        u32 code;
        u32 fn, at;
    };
    for (const Case& c : {Case{490, 0, k_mode + 1896}, Case{491, 0, k_mode + 1904}, Case{492, 0, k_mode + 1912}}) {
        u32 o = object(0x00680000 + c.code);
        event(o, c.code);
        EXPECT_EQ(ld<u32>(ctx(), c.at), o) << c.code;
        EXPECT_EQ(ld<u8>(ctx(), c.at + 4), 1u) << c.code;
    }
    u32 kept = object(0x00681000);
    event(kept, 477);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1884), kept);
    for (u32 i = 0; i < 4; ++i) st<u8>(ctx(), homing(i), 1);
    calls.clear();
    u32 o = shot_object(0x00682000);
    event(o, 493);
    event(o, 480);
    EXPECT_TRUE(calls.empty());  // dropped, the object untouched
    event(o, 47);
    EXPECT_EQ(GameMode::second_marker.get(ctx(), k_mode), 1u);
    // Without an opponent a code-480 shot starts without a target.
    for (u32 i = 0; i < 4; ++i) st<u8>(ctx(), homing(i), 0);
    st<u32>(ctx(), k_fighter_a + 34684, 0);
    event(o, 480);
    EXPECT_EQ(ld<u8>(ctx(), homing(0)), 1u);
    EXPECT_EQ(ld<u32>(ctx(), homing(0) + 128), 0u);
}

TEST_F(BarrageTest, HitHookBurstsOnTheFightersBody) {
    st_f(ctx(), 0x004B4280, 8.0f);
    for (u32 k = 0; k < 12; ++k) st<u16>(ctx(), 0x004B8CC0 + 2 * k, (u16)(20 + k));
    randoms = {13, 0, 0x80000000u, 0xC0000000u, 0xFFFFFFFFu, 0, 0, 0, 5, 7, 0, 0, 0};
    creates = {0x00700000, 0, 0x00700100, 0x00700200};
    st<u32>(ctx(), 0x00700000 + 144, k_obj_vt);
    call(ctx(), func_0032DE80, 0u, k_mode, k_fighter_b, 1u);
    ASSERT_EQ(calls_to(k_own_create).size(), 4u);
    Call c0 = calls_to(k_own_create)[0];
    EXPECT_EQ(c0.a[1], 490u);
    EXPECT_EQ(c0.a[2], k_bodies + 288 * 21);  // 13 mod 12 picks entry 1
    EXPECT_EQ(calls_to(k_own_create)[1].a[2], k_bodies + 288 * (20 + 0xFFFFFFFFu % 12));  // taken unsigned
    // The first object: 4.0 and the duration, placed at (-3 + 6 u3, -3 + 6 u2, -3 + 6 u1).
    std::vector<Call> params = calls_to(k_param);
    ASSERT_GE(params.size(), 2u);
    EXPECT_EQ(params[0].a[1], 12u);
    EXPECT_EQ(ld_f(ctx(), params[0].a[2]), 4.0f);
    EXPECT_EQ(params[1].a[1], 13u);
    EXPECT_EQ(ld_f(ctx(), params[1].a[2]), 8.0f);
    EXPECT_FLOAT_EQ(placed[0][0], 1.5f);
    EXPECT_FLOAT_EQ(placed[0][1], 0.0f);
    EXPECT_FLOAT_EQ(placed[0][2], -3.0f);
    EXPECT_EQ(placed.size(), 3u);  // the failed creation skips its parameters and placement
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1876), 0x00700200u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1880), k_fighter_b);
    u32 g = k_fighter_b + 34736 + GaugeRecord::entries;
    EXPECT_EQ(ld<u8>(ctx(), g + 8), 1u);
    EXPECT_EQ(ld<u8>(ctx(), g + 16), 1u);
    EXPECT_EQ(ld_f(ctx(), k_fighter_b + 34660), 0.5f);

    // A duration of 0.0 bursts and starts entry 1 only; other codes do nothing.
    for (u32 k = 0; k < 3; ++k) st<u8>(ctx(), g + 8 * k, 0);
    st_f(ctx(), k_fighter_b + 34660, 9.0f);
    st_f(ctx(), 0x004B4280, 0.0f);
    call(ctx(), func_0032DE80, 0u, k_mode, k_fighter_b, 0x10001u);
    EXPECT_EQ(ld<u8>(ctx(), g + 8), 1u);
    EXPECT_EQ(ld<u8>(ctx(), g + 16), 0u);
    EXPECT_EQ(ld_f(ctx(), k_fighter_b + 34660), 9.0f);
    calls.clear();
    call(ctx(), func_0032DE80, 0u, k_mode, k_fighter_b, 2u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(BarrageTest, FrameReleaseStepsAndDestructor) {
    event(shot_object(0x00680000), 475);
    event(shot_object(0x00681000), 493);
    u32 kept = object(0x00682000), listed = object(0x00683000);
    event(kept, 477);
    event(listed, 490);
    st_f(ctx(), k_battle + 632, 2.0f);
    st<u32>(ctx(), battle_state_ptr, 0);
    calls.clear();
    call(ctx(), func_0032FDD0, 0u, k_mode, 0.5f);
    EXPECT_EQ(at(straight(0), 12), 0.0f);
    EXPECT_TRUE(calls_to(k_busy).empty());
    st<u32>(ctx(), battle_state_ptr, k_battle);
    call(ctx(), func_0032FDD0, 0u, k_mode, 0.5f);
    EXPECT_EQ(at(straight(0), 12), 2.0f);
    EXPECT_EQ(at(homing(0), 12), 2.0f);
    EXPECT_EQ(targets(k_busy), std::vector<u32>{kept});  // the list is not polled

    calls.clear();
    call(ctx(), func_0032F8E0, 0u, k_mode);  // holders only
    EXPECT_EQ(ld<u8>(ctx(), straight(0)), 1u);
    EXPECT_EQ(targets(k_release), std::vector<u32>{kept});
    EXPECT_EQ(targets(k_param), std::vector<u32>{listed});
    calls.clear();
    call(ctx(), func_0032F790, 0u, k_mode);
    EXPECT_EQ(ld<u8>(ctx(), straight(0)), 0u);
    EXPECT_EQ(ld<u8>(ctx(), homing(0)), 0u);
    EXPECT_EQ(targets(k_param), (std::vector<u32>{0x00680000u, 0x00681000u}));

    for (u32 flags : {0u, 0x8001u, 1u}) EXPECT_EQ(call(ctx(), func_0032DDB0, 0u, k_mode, flags), k_mode);
    EXPECT_EQ(calls_to(k_free).size(), 1u);
    EXPECT_EQ(call(ctx(), func_0032DDB0, 0u, 0u, 1u), 0u);
}

}  // namespace
}  // namespace modes_c_test
