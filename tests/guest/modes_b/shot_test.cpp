// Mode shots and the shot volley over a fighter part built with the real slot pool: firing,
// stepping, hits and records ending a shot, and the volley's timers, counts and switching off.
#include "guest/modes_b/modes_b.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE2(func_003271B0, 0x003271B0, 0x0032C0C0);
GUEST_DECLARE2(func_00327AB0, 0x00327AB0, 0x0032C9C0);
GUEST_DECLARE2(func_00327900, 0x00327900, 0x0032C810);
GUEST_DECLARE2(func_00327840, 0x00327840, 0x0032C750);
GUEST_DECLARE2(func_00327860, 0x00327860, 0x0032C770);
GUEST_DECLARE2(func_00327270, 0x00327270, 0x0032C180);
}  // namespace guest

namespace modes_a_test {
namespace {

using namespace guest::modes_b;

constexpr u32 k_object = 0x00600000, k_object_vt = 0x00D20000;
constexpr u32 k_alive = 0x00D10050, k_release_obj = 0x00D10060, k_follow = 0x00D10070, k_float = 0x00D10080;
constexpr u32 k_copy = 0x0013ADA0, k_row3 = 0x00147BD0, k_row_unit = 0x00147BA0, k_random = 0x00194460,
              k_rot_z = 0x0013AD00, k_static_identity = 0x0013AEA0, k_rot_x = 0x00180B40, k_z_axis = 0x00147B10,
              k_translate = 0x00164B80, k_impact = 0x0023C3F0, k_sound_at = 0x001E8040, k_sound = 0x001E8010;
constexpr u32 k_mode = 0x00620000, k_launch = 0x00630000, k_volley = 0x00640000;
constexpr f32 k_speed = 2.0f, k_interval = 1.0f, k_secondary_interval = 4.0f;

class ShotTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install(0, {{k_alive, 4, fake, "alive"}, {k_release_obj, 4, fake, "release"}, {k_follow, 4, fake, "follow"},
                    {k_float, 4, fake, "float"}, {k_copy, 4, copy, "copy"}, {k_row3, 4, row3, "row 3"},
                    {k_row_unit, 4, fake_unit_point, "unit row"}, {k_random, 4, fake, "random"},
                    {k_rot_z, 4, fake, "rotate z"}, {k_rot_x, 4, fake, "rotate x"},
                    {k_static_identity, 4, fake_identity, "identity"}, {k_z_axis, 4, z_axis, "z axis"},
                    {k_translate, 4, translate, "translation"}, {k_impact, 4, fake, "impact"},
                    {k_sound_at, 4, fake, "sound at"}, {k_sound, 4, fake, "sound"}});
        build_combat(k_combat_a);
        st<u32>(ctx(), k_object + 144, k_object_vt);
        st<u32>(ctx(), k_object_vt + 88, k_release_obj);
        st<u32>(ctx(), k_object_vt + 96, k_alive);
        st<u32>(ctx(), k_object_vt + 100, k_float);
        st<u32>(ctx(), k_object_vt + 116, k_follow);
        answers[k_alive] = 1;
        answers[k_create] = k_object;
        st<u32>(ctx(), 0x0050023C, k_battle);
        st<u32>(ctx(), k_battle + 660, 0x66);
        st<u32>(ctx(), k_battle + 692, 0x77);
        st_f(ctx(), k_battle + 588, 0.0f);
        st_f(ctx(), 0x004B3F80, k_speed);
        st_f(ctx(), 0x004FFF10, 0.5f);
        st_f(ctx(), 0x004B86C8, k_interval);
        st_f(ctx(), 0x004B86D0, k_secondary_interval);
        st_f(ctx(), 0x004B3F90, 0.25f);
        AttackInfo::value112.set(ctx(), k_combat_a + FighterCombat::template_info, 3.0f);  // the capsule radius
        // The launch transform: the identity rotation at (1, 2, 30).
        fake_identity_at(k_launch);
        vec(k_launch + 48, 1.0f, 2.0f, 30.0f);
    }
    void fake_identity_at(u32 m) {
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), m + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);
    }
    static void copy(GuestContext* c, u32) {
        for (u32 k = 0; k < 64; k += 16) st128(c, arg<0>(c) + k, ld128(c, arg<1>(c) + k));
        ret(c, arg<0>(c));
    }
    static void row3(GuestContext* c, u32) { ret(c, arg<0>(c) + 48); }
    static void translate(GuestContext* c, u32) {
        st128(c, arg<0>(c) + 48, ld128(c, arg<1>(c)));
        ret(c, arg<0>(c));
    }
    static void z_axis(GuestContext* c, u32) {
        for (u32 k = 0; k < 12; k += 4) st_f(c, arg<0>(c) + k, ld_f(c, arg<1>(c) + 32 + k));
        st_f(c, arg<0>(c) + 12, 1.0f);
        ret(c, arg<0>(c));
    }
    u32 shot = 0x00650000;
    void fire(u32 scatter) { call(ctx(), func_00327F20, 0u, shot, k_combat_a, 55u, k_launch, scatter); }
    void step(u32 s, f32 dt) { call(ctx(), func_00327B90, 0u, s, k_mode, dt); }
    u32 creates_of(u32 key) {
        u32 n = 0;
        for (const Call& c : calls_to(k_create)) n += c.a[1] == key;
        return n;
    }
};

// Unscattered along a transform facing +z: one unit behind its position, moving along +z at the
// executable's speed, with a capsule slot of slot 24's radius ending at the shot.
TEST_F(ShotTest, FireStartsBehindTheTransformWithACapsule) {
    EXPECT_EQ(call(ctx(), func_003284C0, 0u, shot, 7u, 8u), shot);  // the shot, as at entry
    fire(0);
    EXPECT_EQ(ModeShot::object.get(ctx(), shot), k_object);
    u32 slot = ModeShot::slot.get(ctx(), shot);
    EXPECT_EQ(slot, k_combat_a + 14160);
    EXPECT_EQ(ld_f(ctx(), shot + ModeShot::position + 8), 29.0f);
    EXPECT_EQ(ld_f(ctx(), shot + ModeShot::position), 1.0f);
    EXPECT_EQ(ld_f(ctx(), shot + ModeShot::velocity + 8), k_speed);
    EXPECT_EQ(ld_f(ctx(), shot + ModeShot::velocity + 12), 0.5f);
    EXPECT_EQ(HitVolume::type.get(ctx(), slot), 2u);
    EXPECT_EQ(HitVolume::capsule_radius.get(ctx(), slot), 3.0f);
    EXPECT_EQ(AttackInfo::value112.get(ctx(), slot + ModeSlot::info), 3.0f);
    EXPECT_EQ(ld_f(ctx(), slot + HitVolume::position + 8), 29.0f);
    EXPECT_TRUE(calls_to(k_random).empty());
    auto created = calls_to(k_create);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].a[1], 55u);
    EXPECT_EQ(created[0].a[4], k_battle + 564);

    // A step without time places the object and the capsule, 15.0 behind the shot to it.
    calls.clear();
    step(shot, 0.0f);
    EXPECT_EQ(ld_f(ctx(), shot + ModeShot::position + 8), 29.0f);
    EXPECT_EQ(ld_f(ctx(), slot + HitVolume::position + 8), 14.0f);
    EXPECT_EQ(ld_f(ctx(), slot + HitVolume::capsule_end + 8), 29.0f);
    ASSERT_EQ(calls_to(k_follow).size(), 1u);
    step(shot, 0.5f);
    EXPECT_EQ(ld_f(ctx(), shot + ModeShot::position + 8), 30.0f);

    // Scattered: a yaw and then a pitch from two draws.
    fire(1);
    EXPECT_EQ(calls_to(k_random).size(), 2u);
    EXPECT_EQ(calls_to(k_rot_z).size(), 1u);
    EXPECT_EQ(calls_to(k_rot_x).size(), 1u);
}

// A hit: one impact object of id 43 at the shot and the two sounds, +112 first; a used record
// ends the shot without them; a shot whose object cannot be created stays free.
TEST_F(ShotTest, HitOrRecordEndsTheShot) {
    call(ctx(), func_003284C0, 0u, shot, 7u, 8u);
    fire(0);
    u32 slot = ModeShot::slot.get(ctx(), shot);
    HitVolume::hit_b.set(ctx(), slot, 1);
    calls.clear();
    step(shot, 0.5f);
    auto impact = calls_to(k_impact);
    ASSERT_EQ(impact.size(), 1u);
    EXPECT_EQ(impact[0].a[0], 0x77u);
    EXPECT_EQ(impact[0].a[2], 43u);
    EXPECT_EQ(impact[0].a[3], 0u);
    std::vector<u32> sounds;
    for (const Call& c : calls)
        if (c.fn == k_sound_at || c.fn == k_sound) sounds.push_back(c.fn << 8 | c.a[1]);
    EXPECT_EQ(sounds, (std::vector<u32>{k_sound_at << 8 | 7, k_sound << 8 | 8}));
    EXPECT_EQ(ModeShot::object.get(ctx(), shot), 0u);
    EXPECT_EQ(ModeShot::slot.get(ctx(), shot), 0u);
    EXPECT_EQ(HitVolume::active.get(ctx(), slot), 0);
    EXPECT_EQ(calls_to(k_release_obj).size(), 1u);

    fire(0);
    slot = ModeShot::slot.get(ctx(), shot);
    HitVolume::hit_a.set(ctx(), slot, 1);
    calls.clear();
    step(shot, 0.5f);
    EXPECT_TRUE(calls_to(k_impact).empty());
    EXPECT_EQ(ModeShot::object.get(ctx(), shot), 0u);

    calls.clear();
    call(ctx(), func_00327EC0, 0u, shot);  // free: nothing to release
    EXPECT_TRUE(calls.empty());
    answers[k_create] = 0;
    fire(0);
    EXPECT_EQ(ModeShot::object.get(ctx(), shot), 0u);
    EXPECT_TRUE(calls_to(k_pool_owner).empty());
}

TEST_F(ShotTest, PairPlacementTriesBothKeys) {
    answers[k_create] = 0;
    call(ctx(), func_003271B0, 0u, k_combat_a, k_launch, 3u, 4u);
    EXPECT_EQ(creates_of(3), 1u);
    EXPECT_EQ(creates_of(4), 1u);
    EXPECT_TRUE(calls_to(k_follow).empty());
}

class VolleyTest : public ShotTest {
protected:
    void SetUp() override {
        ShotTest::SetUp();
        call(ctx(), func_00327AB0, 0u, k_volley, 11u, 12u, 13u, 0xFFFFFFFFu, 0xFFFFFFFFu);
        call(ctx(), func_00327900, 0u, k_volley, k_combat_a, k_launch);
    }
    void drive(f32 dt) { call(ctx(), func_00327270, 0u, k_volley, k_mode, dt); }
    u32 vshot(u32 i) { return k_volley + ShotVolley::shots + 128 * i; }
};

// One call with dt = 3.5 x I1 fires three shots, advanced by 2.5, 1.5 and 0.5 x I1 (at the
// shots' speed along +z, from six units behind the base); the timer keeps 0.5 x I1.
TEST_F(VolleyTest, OneLongStepFiresThreeShotsEachAdvancedByItsShare) {
    EXPECT_EQ(ld_f(ctx(), k_volley + ShotVolley::launch + 56), 25.0f);
    drive(0.5f);
    EXPECT_EQ(ShotVolley::fired.get(ctx(), k_volley), 0);  // not yet a whole interval
    ShotVolley::shot_timer.set(ctx(), k_volley, 0.0f);
    drive(3.5f * k_interval);
    EXPECT_EQ(ShotVolley::fired.get(ctx(), k_volley), 3);
    EXPECT_EQ(ShotVolley::shot_timer.get(ctx(), k_volley), 0.5f * k_interval);
    const f32 advance[] = {2.5f, 1.5f, 0.5f};
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(ld_f(ctx(), vshot(i) + ModeShot::position + 8), 24.0f + k_speed * advance[i] * k_interval) << i;
    EXPECT_EQ(ModeShot::object.get(ctx(), vshot(3)), 0u);
    EXPECT_EQ(creates_of(13), 3u);  // an object placed with each shot
    EXPECT_EQ(creates_of(12), 1u);  // 4.0 of secondary time: one secondary object
    auto floats = calls_to(k_float);
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_EQ(floats[0].f[0], 0.0f);
}

// Never a twenty-first shot: once twenty are fired only the shots in flight step; when every
// shot has ended the volley releases them and switches off in that call.
TEST_F(VolleyTest, TwentyShotsThenTheVolleyDrainsAndSwitchesOff) {
    drive(25.0f * k_interval);
    EXPECT_EQ(ShotVolley::fired.get(ctx(), k_volley), 20);
    EXPECT_EQ(creates_of(11), 20u);
    u32 secondary = creates_of(12);
    drive(10.0f * k_interval);
    EXPECT_EQ(creates_of(11), 20u);
    EXPECT_EQ(creates_of(12), secondary);
    EXPECT_EQ(ShotVolley::active.get(ctx(), k_volley), 1);
    answers[k_alive] = 0;
    drive(0.0f);
    EXPECT_EQ(ShotVolley::active.get(ctx(), k_volley), 0);
    for (u32 i = 0; i < 20; ++i) EXPECT_EQ(ModeShot::object.get(ctx(), vshot(i)), 0u) << i;
}

TEST_F(VolleyTest, StopAndRestart) {
    call(ctx(), func_00327840, 0u, k_volley);
    EXPECT_EQ(ShotVolley::fired.get(ctx(), k_volley), 20);
    drive(5.0f);
    EXPECT_EQ(creates_of(11), 0u);
    EXPECT_EQ(ShotVolley::active.get(ctx(), k_volley), 0);  // nothing in flight: off at once
    call(ctx(), func_00327840, 0u, k_volley);
    EXPECT_EQ(ShotVolley::fired.get(ctx(), k_volley), 20);  // unchanged while off

    call(ctx(), func_00327900, 0u, k_volley, k_combat_a, k_launch);
    drive(2.0f);
    EXPECT_EQ(ShotVolley::fired.get(ctx(), k_volley), 2);
    calls.clear();
    call(ctx(), func_00327900, 0u, k_volley, k_combat_a, k_launch);  // releases the two in flight
    EXPECT_EQ(calls_to(k_release_obj).size(), 2u);
    EXPECT_EQ(ShotVolley::fired.get(ctx(), k_volley), 0);
    EXPECT_EQ(ShotVolley::shot_timer.get(ctx(), k_volley), 0.0f);
    call(ctx(), func_00327860, 0u, k_volley);
    EXPECT_EQ(ShotVolley::active.get(ctx(), k_volley), 0);
}

// The Japanese copies of the mode shot and of the shot volley, 0x4F10 further on: one body over
// that program's battle state pointer, stopping where they read data the Japanese program does
// not place (the shots' speed, the volley's interval) or call what it does not (the z axis).
TEST_F(VolleyTest, JapaneseCopiesReadTheJapaneseBattleStateAndStopAtUnplacedData) {
    install(1, {{k_follow, 4, fake, "follow"}, {0x00147DD0, 4, row3, "row 3"}, {0x00147DA0, 4, fake_unit_point, "unit row"},
                {k_copy, 4, copy, "copy"}});
    st<u32>(ctx(), 0x0050023C, 0);
    st<u32>(ctx(), 0x005070C0, k_battle);
    answers[k_create] = 0;
    call_ptr(ctx(), 0x0032C0C0, 0u, k_combat_a, k_launch, 3u, 4u);
    EXPECT_EQ(creates_of(3), 1u);
    EXPECT_EQ(creates_of(4), 1u);
    answers[k_create] = k_object;
    EXPECT_DEATH(call_ptr(ctx(), 0x0032CE30, 0u, shot, k_combat_a, 55u, k_launch, 0u), "the mode shots' speed");

    u32 v = 0x00660000;
    call_ptr(ctx(), 0x0032C9C0, 0u, v, 11u, 12u, 13u, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(ModeShot::first_sound.get(ctx(), v + ShotVolley::shots + 128 * 19), -1);
    EXPECT_DEATH(call_ptr(ctx(), 0x0032C810, 0u, v, k_combat_a, k_launch), "func_00147B10");
    ShotVolley::active.set(ctx(), v, 1);
    ShotVolley::manager.set(ctx(), v, k_combat_a);
    EXPECT_DEATH(call_ptr(ctx(), 0x0032C180, 0u, v, k_mode, 0.5f), "the shot volley's shot interval");
    call_ptr(ctx(), 0x0032C770, 0u, v);
    EXPECT_EQ(ShotVolley::active.get(ctx(), v), 0);
}

}  // namespace
}  // namespace modes_a_test
