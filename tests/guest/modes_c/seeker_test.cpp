// The seeker mode and its record: the hand-over (the old shot ended, the slot made a sphere of
// its shape's size, the trails made only during a battle), the steering step (the owner's end,
// contact, the slowing with its touch-down marks, the seeking turn with its limits), the trails
// following the shot's object, and the mode's hand-over code, frame, release and destructor.
#include "tests/guest/modes_c/modes_c_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0032DA80);
GUEST_DECLARE_EU(func_0032DAE0);
GUEST_DECLARE_EU(func_0032D900);
GUEST_DECLARE_EU(func_0032D950);
GUEST_DECLARE_EU(func_0032D9E0);
GUEST_DECLARE_EU(func_0032D9F0);
GUEST_DECLARE_EU(func_0032DA10);
GUEST_DECLARE_EU(func_0032D620);
GUEST_DECLARE_EU(func_0032CBA0);
GUEST_DECLARE_EU(func_0032D7F0);
}  // namespace guest

namespace modes_c_test {
namespace {

constexpr u32 k_mode = 0x00600000, k_rec = k_mode + 144, k_shot = 0x00620000, k_shot_obj = 0x00630000,
              k_shot2 = 0x00621000, k_target_vt = 0x00D81000, k_target_matrix = 0x00D81200;
constexpr u32 k_look_at = 0x00147BE0, k_length = 0x002AD340, k_at_point = 0x0023C450, k_long_floor = 0x0023D570,
              k_opponent = 0x002EAF00;

class SeekerTest : public ModesCTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install_scene({{k_look_at, 4, fake_identity, "look-at"},
                       {k_length, 4, fake_length, "length"},
                       {k_at_point, 4, fake, "object at a point"},
                       {k_long_floor, 4, fake, "long floor probe"},
                       {k_opponent, 4, fake, "opponent"},
                       {k_target_matrix, 4, fake_target, "target matrix"}});
        FighterCombat::vtable.set(ctx(), k_combat_b, k_combat_vt);
        answers[k_opponent] = k_fighter_b;
        st<u32>(ctx(), k_fighter_b + 12, k_target_vt);
        st<u32>(ctx(), k_target_vt + 44, k_target_matrix);
        // Tuning data: generous factor bounds, hover 1.0, marks 2.0 apart, a turn limit of 90 degrees.
        st_f(ctx(), 0x004FFF18, -7.0f);
        st_f(ctx(), 0x004FFF1C, 0.0f);
        st_f(ctx(), 0x004FFF20, 0.5f);
        st_f(ctx(), 0x004FFF24, 0.5f);
        st_f(ctx(), 0x004FFF28, 0.0f);
        st_f(ctx(), 0x004FFF2C, 0.5f);
        st_f(ctx(), 0x004FFF30, 90.0f);
        st_f(ctx(), 0x004FFF34, 0.0f);
        st_f(ctx(), 0x004FFF38, 0.0f);
        st_f(ctx(), 0x004B4188, 0.5f);
        st_f(ctx(), 0x004B4190, 1.0f);
        st_f(ctx(), 0x004B4198, 2.0f);
        st_f(ctx(), 0x004B41A0, 0.1f);
        st_f(ctx(), 0x004B41A8, 0.1f);
        call(ctx(), func_0032DA80, 0u, k_mode, k_combat_a);
        make_shot(k_shot, object(k_shot_obj));
        calls.clear();
    }
    static void fake_length(GuestContext* ctx, u32) {
        f32 x = ld_f(ctx, arg<0>(ctx)), y = ld_f(ctx, arg<0>(ctx) + 4), z = ld_f(ctx, arg<0>(ctx) + 8);
        ret_f(ctx, std::sqrt(x * x + y * y + z * z));
    }
    // The opponent stands at (0, 0, 100).
    static void fake_target(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        for (u32 k = 0; k < 16; ++k) st_f(ctx, arg<0>(ctx) + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        st_f(ctx, arg<0>(ctx) + 56, 100.0f);
    }
    // A shot at (0, 10, 0) flying along +z, with a slot of the pool and its scene object.
    void make_shot(u32 s, u32 obj) {
        for (u32 k = 0; k < 160; k += 4) st<u32>(ctx(), s + k, 0);  // no poll: test set-up
        ProjectileRecord::owner.set(ctx(), s, k_combat_a);
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), s + 16 + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: test set-up
        vec(s + 64, 0.0f, 10.0f, 0.0f);
        vec(s + 80, 0.0f, 0.0f, 1.0f, 0.0f);
        vec(s + 96, 0.0f, 0.0f, 4.0f, 0.0f);
        vec(s + 112, 1.0f, 1.0f, 1.0f, 1.0f);
        st<u8>(ctx(), s + 136, 1);
        ProjectileRecord::effect.set(ctx(), s, obj);
        u32 slot = call(ctx(), func_00318060, 0u, k_combat_a);
        HitVolume::type.set(ctx(), slot, 1);
        HitVolume::sphere_radius.set(ctx(), slot, 1.5f);
        ProjectileRecord::slot.set(ctx(), s, slot);
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), obj + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: test set-up
        vec(obj + 48, 3.0f, 4.0f, 5.0f);
    }
    void hand(u32 s) { call(ctx(), func_0032D620, 0u, k_rec, s, k_combat_a); }
    void step(f32 dt = 1.0f) { call(ctx(), func_0032CBA0, 0u, k_rec, k_combat_a, k_combat_b, dt); }
    u32 slot_of(u32 s) { return ProjectileRecord::slot.get(ctx(), s); }
    u32 marks() { return (u32)calls_to(k_at_point).size(); }
    s16 state() { return ld<s16>(ctx(), k_rec + 32); }
};

TEST_F(SeekerTest, HandOverTakesTheShotAsASphereWithTwoTrails) {
    hand(k_shot);
    EXPECT_EQ(ld<u32>(ctx(), k_rec), k_shot);
    EXPECT_EQ(state(), 0);
    u32 slot = slot_of(k_shot);
    EXPECT_EQ(HitVolume::type.get(ctx(), slot), 2u);
    EXPECT_EQ(HitVolume::capsule_radius.get(ctx(), slot), 1.5f);
    EXPECT_EQ(ld_f(ctx(), slot + 52), 10.0f);  // centred on the shot
    EXPECT_EQ(ld_f(ctx(), k_shot + 112), 0.0f);
    EXPECT_EQ(ld_f(ctx(), k_shot + 124), 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), k_shot + 136), 0u);
    std::vector<u32> ids;
    for (const Call& c : calls_to(k_own_create)) ids.push_back(c.a[1]);
    EXPECT_EQ(ids, (std::vector<u32>{421, 411}));
    EXPECT_EQ(calls_to(k_own_create)[0].a[4], k_battle + 608);
    EXPECT_NE(ld<u32>(ctx(), k_rec + 4), 0u);
    EXPECT_NE(ld<u32>(ctx(), k_rec + 8), 0u);
}

TEST_F(SeekerTest, SlotShapesGiveTheSphereItsRadius) {
    const f32 tri[3][3] = {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}};  // edges 3, 4 and 5
    struct Case {
        u32 type;
        f32 want;
    };
    for (const Case& c : {Case{2, 2.25f}, Case{3, 4.0f}, Case{0, 1.0f}, Case{7, 1.0f}}) {
        st<u32>(ctx(), k_rec, 0);  // the record holds nothing: the shot is new each time
        make_shot(k_shot2, object(0x00631000));
        u32 slot = slot_of(k_shot2);
        HitVolume::type.set(ctx(), slot, c.type);
        HitVolume::capsule_radius.set(ctx(), slot, 2.25f);
        for (u32 i = 0; i < 3; ++i) vec(slot + 64 + 16 * i, tri[i][0], tri[i][1], tri[i][2]);
        hand(k_shot2);
        EXPECT_FLOAT_EQ(HitVolume::capsule_radius.get(ctx(), slot), c.want) << c.type;
    }
    u32 p = 0x00650000;
    for (u32 i = 0; i < 3; ++i) vec(p + 16 * i, tri[i][0], tri[i][1], tri[i][2]);
    call(ctx(), func_0032D7F0, 0u, p);
    EXPECT_FLOAT_EQ(ctx()->fpr[0], 4.0f);
}

TEST_F(SeekerTest, HandOverEndsTheOldShotAndMakesNoTrailsWithoutABattle) {
    hand(k_shot);
    u32 a = ld<u32>(ctx(), k_rec + 4), b = ld<u32>(ctx(), k_rec + 8);
    make_shot(k_shot2, object(0x00631000));
    st<u32>(ctx(), battle_state_ptr, 0);
    calls.clear();
    hand(k_shot2);
    EXPECT_EQ(ProjectileRecord::owner.get(ctx(), k_shot), 0u);  // ended by the shot's own end
    EXPECT_EQ(targets(k_release), (std::vector<u32>{k_shot_obj, a, b}));
    EXPECT_EQ(ld<u32>(ctx(), k_rec), k_shot2);
    EXPECT_TRUE(calls_to(k_own_create).empty());
    EXPECT_EQ(ld<u32>(ctx(), k_rec + 4), 0u);
}

TEST_F(SeekerTest, OwnersEndAndContactEndTheRecord) {
    struct Case {
        bool owner_ended, flag, count;
        bool burst, ends;
    };
    for (const Case& c : {Case{true, false, false, false, true}, Case{false, true, false, true, true},
                          Case{false, false, true, false, true}, Case{false, false, false, false, false}}) {
        make_shot(k_shot, object(k_shot_obj));
        hand(k_shot);
        u32 slot = slot_of(k_shot);
        if (c.owner_ended) ProjectileRecord::owner.set(ctx(), k_shot, 0);
        HitVolume::hit_b.set(ctx(), slot, c.flag);
        st<u8>(ctx(), slot + 252, c.count);
        calls.clear();
        step();
        bool burst = false;
        for (const Call& m : calls_to(k_at_point)) burst = burst || m.a[2] == 43;
        EXPECT_EQ(burst, c.burst);
        EXPECT_EQ(ld<u32>(ctx(), k_rec) == 0, c.ends);
        if (c.ends) { EXPECT_EQ(ld<u32>(ctx(), k_rec + 4), 0u); }
        if (!c.owner_ended) { EXPECT_EQ(ld_f(ctx(), slot + 52), 10.0f); }
        HitVolume::hit_b.set(ctx(), slot, 0);
        st<u8>(ctx(), slot + 252, 0);
    }
}

TEST_F(SeekerTest, SlowingTouchesDownBouncesAndSeeksInTheSameStep) {
    hand(k_shot);
    // Ground far below (neither probe finds a face): the shot slows by 0.1 per step.
    step();
    EXPECT_EQ(state(), 0);
    EXPECT_FLOAT_EQ(ld_f(ctx(), k_shot + 104), 3.6f);
    Call floor = calls_to(k_floor).back();
    EXPECT_EQ(floor.f[0], 100.0f);
    EXPECT_EQ(marks(), 0u);
    // Touch-down: within the hover height of the ground.
    vec(k_shot + 64, 0.0f, -6.5f, 0.0f);
    calls.clear();
    step();
    ASSERT_EQ(marks(), 1u);
    EXPECT_EQ(calls_to(k_at_point)[0].a[2], 14u);
    EXPECT_EQ(ld_f(ctx(), k_rec + 16 + 4), -7.0f);  // the mark at the ground point
    EXPECT_EQ(state(), 1);
    // The bounce halves the slowed speed, the seeking step then speeds it up by 0.1 and turns it.
    f32 speed = 3.6f * 0.9f * 0.5f * 1.1f;
    f32 vx = ld_f(ctx(), k_shot + 96), vy = ld_f(ctx(), k_shot + 100), vz = ld_f(ctx(), k_shot + 104);
    EXPECT_NEAR(std::sqrt(vx * vx + vy * vy + vz * vz), speed, 1e-4f);
    EXPECT_FALSE(calls_to(k_target_matrix).empty());
}

TEST_F(SeekerTest, StoppingShotLeavesTwoMarksAtOneGroundPoint) {
    hand(k_shot);
    vec(k_shot + 96, 0.0f, 0.0f, 0.8f, 0.0f);  // 0.72 after slowing, 0.36 after the bounce
    vec(k_shot + 64, 0.0f, -6.5f, 0.0f);
    calls.clear();
    step();
    ASSERT_EQ(marks(), 2u);
    EXPECT_EQ(ld_f(ctx(), calls_to(k_at_point)[0].a[1] + 4), ld_f(ctx(), calls_to(k_at_point)[1].a[1] + 4));
    EXPECT_EQ(state(), 1);
}

TEST_F(SeekerTest, SeekingTurnsTowardTheOpponentWithinItsLimits) {
    hand(k_shot);
    st<s16>(ctx(), k_rec + 32, 1);
    // The opponent lies ahead along +z: x and z turn toward it.
    vec(k_shot + 96, 4.0f, 0.0f, 4.0f, 0.0f);
    step();
    f32 vx = ld_f(ctx(), k_shot + 96), vz = ld_f(ctx(), k_shot + 104);
    EXPECT_LT(vx, vz);
    EXPECT_GT(vx, 0.0f);
    // The placement faces the flight at the shot's position.
    EXPECT_EQ(ld_f(ctx(), k_shot + 64 + 4), 10.0f);
    // Beyond the turn limit from the launch direction x and z keep their direction.
    st_f(ctx(), 0x004FFF30, 10.0f);
    vec(k_shot + 96, 4.0f, 0.0f, 0.0f, 0.0f);
    step();
    EXPECT_NEAR(ld_f(ctx(), k_shot + 104), 0.0f, 1e-5f);
    // Within 35.0 of the target likewise.
    st_f(ctx(), 0x004FFF30, 90.0f);
    vec(k_shot + 64, 0.0f, 10.0f, 80.0f);
    vec(k_shot + 96, 4.0f, 0.0f, 4.0f, 0.0f);
    step();
    EXPECT_FLOAT_EQ(ld_f(ctx(), k_shot + 96), ld_f(ctx(), k_shot + 104));
}

TEST_F(SeekerTest, SkimmingLeavesMarksOnlyPastTheSpacing) {
    hand(k_shot);
    st<s16>(ctx(), k_rec + 32, 1);
    vec(k_rec + 16, 0.0f, -7.0f, 0.0f);
    vec(k_shot + 64, 1.0f, -6.5f, 0.0f);  // 1.0 from the last mark
    step();
    EXPECT_EQ(marks(), 0u);
    vec(k_shot + 64, 3.0f, -6.5f, 0.0f);  // 3.0 from it
    step();
    EXPECT_EQ(marks(), 1u);
    EXPECT_EQ(ld_f(ctx(), k_rec + 16), 3.0f);
}

TEST_F(SeekerTest, TrailsFollowTheShotsObject) {
    hand(k_shot);
    u32 a = ld<u32>(ctx(), k_rec + 4), b = ld<u32>(ctx(), k_rec + 8);
    idle.insert(b);
    placed.clear();
    step();
    EXPECT_EQ(targets(k_place), std::vector<u32>{a});
    EXPECT_EQ(placed.back()[0], 3.0f);  // at the shot's object
    EXPECT_EQ(targets(k_release), std::vector<u32>{b});
    EXPECT_EQ(ld<u32>(ctx(), k_rec + 8), 0u);
    // A shot without its object leaves the trails unplaced.
    ProjectileRecord::effect.set(ctx(), k_shot, 0);
    calls.clear();
    step();
    EXPECT_TRUE(calls_to(k_place).empty());
}

TEST_F(SeekerTest, ModeTakesCode431AndStepsOnTheBattlesStep) {
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), 0x004DEAC0u);
    EXPECT_EQ(ld_f(ctx(), k_rec + 28), 1.0f);
    call(ctx(), func_0032D900, 0u, k_mode, k_shot, 430u);
    EXPECT_EQ(ld<u32>(ctx(), k_rec), 0u);  // left to its owner
    EXPECT_EQ(ld<u8>(ctx(), k_shot + 136), 1u);
    call(ctx(), func_0032D900, 0u, k_mode, k_shot, 0x10000u + 431u);
    EXPECT_EQ(ld<u32>(ctx(), k_rec), k_shot);

    st_f(ctx(), k_battle + 632, 2.0f);
    calls.clear();
    call(ctx(), func_0032DA10, 0u, k_mode, 0.25f);
    ASSERT_EQ(calls_to(k_opponent).size(), 1u);
    EXPECT_EQ(calls_to(k_opponent)[0].a[0], k_fighter_a);
    EXPECT_FLOAT_EQ(ld_f(ctx(), k_shot + 104), 4.0f * 0.8f);  // slowed by 0.1 x the battle's 2.0
    st<u32>(ctx(), battle_state_ptr, 0);
    calls.clear();
    call(ctx(), func_0032DA10, 0u, k_mode, 0.25f);
    EXPECT_EQ(calls.size(), 2u);  // the two overlay steps only

    call(ctx(), func_0032D9E0, 0u, k_mode);
    call(ctx(), func_0032D9F0, 0u, k_mode, k_shot_obj, 47u);
    EXPECT_EQ(GameMode::second_marker.get(ctx(), k_mode), 1u);
    st<u32>(ctx(), battle_state_ptr, k_battle);
    call(ctx(), func_0032D950, 0u, k_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_rec), 0u);
    EXPECT_EQ(ProjectileRecord::owner.get(ctx(), k_shot), 0u);
    for (u32 flags : {0u, 1u}) EXPECT_EQ(call(ctx(), func_0032DAE0, 0u, k_mode, flags), k_mode);
    EXPECT_EQ(calls_to(k_free).size(), 1u);
    EXPECT_EQ(call(ctx(), func_0032DAE0, 0u, 0u, 1u), 0u);
}

}  // namespace
}  // namespace modes_c_test
