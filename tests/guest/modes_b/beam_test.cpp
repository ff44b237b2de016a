// Beams over a fighter part built with the real slot pool: the volley's launch timing, growth cut
// at walls, the fade, a projectile contact, and the single beam's aim.
#include "guest/modes_b/modes_b.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0032B810);
GUEST_DECLARE_EU(func_0032C170);
GUEST_DECLARE_EU(func_0032BB20);
}  // namespace guest

namespace modes_a_test {
namespace {

constexpr u32 k_object = 0x00600000, k_object_vt = 0x00D20000;
constexpr u32 k_alive = 0x00D10050, k_release_obj = 0x00D10060, k_follow = 0x00D10070, k_parameter = 0x00D10080;
constexpr u32 k_look = 0x00147BE0, k_length = 0x002AD340, k_stage = 0x0023DCD0, k_face = 0x00156670,
              k_random = 0x00194460, k_sound_at = 0x001E8040, k_sound = 0x001E8010;
constexpr u32 k_mode = 0x00580000, k_records = k_mode + 144, k_launch = 0x00630000;
constexpr f32 k_life = 10.0f;

class BeamTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install(0, {{k_alive, 4, fake, "alive"}, {k_release_obj, 4, fake, "release"}, {k_follow, 4, fake, "follow"},
                    {k_parameter, 4, parameter, "parameter"}, {k_look, 4, look, "look"}, {k_length, 4, length, "length"},
                    {k_stage, 4, stage, "stage"}, {k_face, 4, fake, "face"}, {k_random, 4, fake, "random"},
                    {k_sound_at, 4, fake, "sound at"}, {k_sound, 4, fake, "sound"},
                    {0x0013AEA0, 4, fake_identity, "identity"}, {0x00164B80, 4, translate, "translation"},
                    {0x0013ADA0, 4, copy, "copy"}});
        build_combat(k_combat_a);
        st<u32>(ctx(), k_object + 144, k_object_vt);
        st<u32>(ctx(), k_object_vt + 88, k_release_obj);
        st<u32>(ctx(), k_object_vt + 96, k_alive);
        st<u32>(ctx(), k_object_vt + 104, k_parameter);
        st<u32>(ctx(), k_object_vt + 116, k_follow);
        answers[k_alive] = 1;
        answers[k_create] = k_object;
        st<u32>(ctx(), 0x0050023C, k_battle);
        st<u32>(ctx(), k_battle + 680, 0x5A);
        st_f(ctx(), k_battle + 632, 0.0f);
        st_f(ctx(), 0x004B4178, k_life);
        st_f(ctx(), 0x004B4180, 2.0f);
        st<u32>(ctx(), 0x004B4490, 31);
        st<u32>(ctx(), 0x004B4498, 32);
        st_f(ctx(), 0x004FFF14, 0.125f);
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), k_launch + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);
    }
    static BeamTest* me() { return static_cast<BeamTest*>(current()); }
    // The frame at `from` along the world axes (the tests' beams point along +z).
    static void look(GuestContext* c, u32 entry) {
        fake(c, entry);
        for (u32 k = 0; k < 16; ++k) st_f(c, arg<0>(c) + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);
        st128(c, arg<0>(c) + 48, ld128(c, arg<1>(c)));
    }
    static void length(GuestContext* c, u32) {
        f32 x = ld_f(c, arg<0>(c)), y = ld_f(c, arg<0>(c) + 4), z = ld_f(c, arg<0>(c) + 8);
        ret_f(c, __builtin_sqrtf(x * x + y * y + z * z));
    }
    static void parameter(GuestContext* c, u32 entry) {
        fake(c, entry);
        me()->params.push_back({arg<1>(c), ld_f(c, arg<2>(c)), ld_f(c, arg<2>(c) + 12)});
    }
    // A wall at z = wall_z of the test's face kind.
    static void stage(GuestContext* c, u32 entry) {
        fake(c, entry);
        BeamTest* t = me();
        f32 z0 = ld_f(c, arg<1>(c) + 8), z1 = ld_f(c, arg<1>(c) + 24);
        if (!(z0 < t->wall_z && z1 >= t->wall_z)) return ret(c, 0);
        st_f(c, arg<2>(c) + 8, t->wall_z);
        st<u32>(c, arg<3>(c) + 64, t->wall_kind);
        ret(c, 1);
    }
    static void translate(GuestContext* c, u32) {
        st128(c, arg<0>(c) + 48, ld128(c, arg<1>(c)));
        ret(c, arg<0>(c));
    }
    static void copy(GuestContext* c, u32) {
        for (u32 k = 0; k < 64; k += 16) st128(c, arg<0>(c) + k, ld128(c, arg<1>(c) + k));
        ret(c, arg<0>(c));
    }
    struct Param {
        u32 number;
        f32 first, fourth;
    };
    std::vector<Param> params;
    f32 wall_z = 1000.0f;
    u32 wall_kind = 5;

    u32 launch(u32 shot, f32 age, u32 single) {
        u32 from = 0x00640000, to = 0x00640010;
        vec(from, 0, 0, 0);
        vec(to, 0, 0, 50);
        call(ctx(), func_0032B440, 0u, shot, k_combat_a, k_launch, from, to, single, 77u, age);
        return shot;
    }
    u32 step(u32 shot, f32 b) { return call(ctx(), func_0032A8C0, 0u, shot, k_mode, b); }
    f32 len(u32 shot) { return BeamShot::length.get(ctx(), shot); }
};

// s = 9.0 from 0.0 launches two beams with start ages 5.0 and 1.0 and keeps 1.0; exactly 4.0
// launches nothing.
TEST_F(BeamTest, VolleyLaunchesByItsInterval) {
    call(ctx(), func_0032C170, 0u, k_records, k_combat_a, k_launch, 77u, 40.0f);
    u32 v = k_records + 1456;
    EXPECT_EQ(BeamVolley::active.get(ctx(), v), 1);
    call(ctx(), func_0032BB20, 0u, k_records, k_mode, 9.0f);
    EXPECT_EQ(BeamVolley::launched.get(ctx(), v), 2);
    EXPECT_EQ(BeamVolley::timer.get(ctx(), v), 1.0f);
    EXPECT_EQ(BeamShot::age.get(ctx(), k_records), 5.0f);
    EXPECT_EQ(BeamShot::age.get(ctx(), k_records + 112), 1.0f);
    EXPECT_EQ(BeamShot::active.get(ctx(), k_records + 224), 0);
    EXPECT_EQ(calls_to(k_random).size(), 10u);  // five draws a beam
    auto created = calls_to(k_create);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].a[1], 77u);
    EXPECT_EQ(created[0].a[4], k_battle + 608);
    call(ctx(), func_0032BB20, 0u, k_records, k_mode, 3.0f);  // timer exactly 4.0
    EXPECT_EQ(BeamVolley::launched.get(ctx(), v), 2);
    // A start while beams fly releases them and keeps the new start's own arguments.
    call(ctx(), func_0032C170, 0u, k_records, k_combat_a, k_launch, 88u, 20.0f);
    EXPECT_EQ(BeamShot::active.get(ctx(), k_records), 0);
    EXPECT_EQ(BeamVolley::key.get(ctx(), v), 88);
    EXPECT_EQ(BeamVolley::distance.get(ctx(), v), 20.0f);
    EXPECT_EQ(BeamVolley::owner.get(ctx(), v), k_combat_a);
    call(ctx(), func_0032BB20, 0u, k_records, k_mode, 5.0f);
    // No record alive: the volley ends in that step.
    answers[k_alive] = 0;
    call(ctx(), func_0032BB20, 0u, k_records, k_mode, 0.0f);
    EXPECT_EQ(BeamVolley::active.get(ctx(), v), 0);
    EXPECT_EQ(BeamVolley::launched.get(ctx(), v), 0);
}

// Growth by 10.0 per unit; the object is told the length before the step's growth; a wall cuts
// the beam 1.0 short of the hit unless it is of kind 3 or 4; a piece of 0.01 or less is not tested.
TEST_F(BeamTest, GrowthIsCutAtWalls) {
    u32 shot = launch(k_records, 0.0f, 1);
    u32 s = BeamShot::slot.get(ctx(), shot);
    EXPECT_EQ(HitVolume::type.get(ctx(), s), 2u);
    EXPECT_EQ(step(shot, 1.0f), 1u);
    EXPECT_EQ(len(shot), 10.0f);
    EXPECT_EQ(ld_f(ctx(), s + HitVolume::position + 8), 10.0f);  // the capsule from the tip
    params.clear();
    calls.clear();
    step(shot, 0.0005f);
    EXPECT_TRUE(calls_to(k_stage).empty());
    ASSERT_FALSE(params.empty());
    EXPECT_EQ(params.back().number, 5u);
    EXPECT_EQ(params.back().first, 10.0f);
    wall_z = 14.0f;
    wall_kind = 3;
    step(shot, 0.5f);
    EXPECT_FLOAT_EQ(len(shot), 15.005f);
    wall_z = 20.0f;
    wall_kind = 0x12;  // kind 2 in the low four bits
    step(shot, 1.0f);
    EXPECT_EQ(len(shot), 19.0f);
    EXPECT_EQ(ld_f(ctx(), s + HitVolume::position + 8), 19.0f);
}

// The fade after the life: alpha 1.0 - (age - life) / 20.0, then the executable's alpha and the end.
TEST_F(BeamTest, BeamFadesAfterItsLifeThenEnds) {
    u32 shot = launch(k_records, 0.0f, 0);
    params.clear();
    EXPECT_EQ(step(shot, k_life + 5.0f), 1u);
    ASSERT_FALSE(params.empty());
    EXPECT_EQ(params[0].number, 3u);
    EXPECT_EQ(params[0].fourth, 0.75f);
    EXPECT_EQ(BeamShot::flying.get(ctx(), shot), 0);
    params.clear();
    EXPECT_EQ(step(shot, 15.0f), 0u);
    EXPECT_EQ(params[0].fourth, 0.125f);
    EXPECT_EQ(BeamShot::active.get(ctx(), shot), 0);
    EXPECT_EQ(calls_to(k_release_obj).size(), 1u);
}

// A projectile contact with the capsule's end still at the start: length -0.1, the slot given
// back, the fade due, and the two sounds in order.
TEST_F(BeamTest, ProjectileContactFreezesTheBeam) {
    u32 shot = launch(k_records, 0.0f, 0);
    u32 s = BeamShot::slot.get(ctx(), shot);
    HitVolume::hit_b.set(ctx(), s, 1);
    calls.clear();
    EXPECT_EQ(step(shot, 1.0f), 1u);
    EXPECT_FLOAT_EQ(len(shot), -0.1f);
    EXPECT_EQ(BeamShot::touched.get(ctx(), shot), 1);
    EXPECT_EQ(BeamShot::slot.get(ctx(), shot), 0u);
    EXPECT_EQ(HitVolume::active.get(ctx(), s), 0);
    EXPECT_EQ(BeamShot::age.get(ctx(), shot), k_life);
    std::vector<u32> sounds;
    for (const Call& c : calls)
        if (c.fn == k_sound_at || c.fn == k_sound) sounds.push_back(c.a[1]);
    EXPECT_EQ(sounds, (std::vector<u32>{31, 32}));
    step(shot, 1.0f);
    EXPECT_FLOAT_EQ(len(shot), -0.1f);  // no more growth
}

// A volley beam re-arms its slot every period of its life; the single beam does not.
TEST_F(BeamTest, VolleyBeamsReArmTheirSlot) {
    for (u32 single = 0; single < 2; ++single) {
        u32 shot = launch(k_records + 112 * single, 0.0f, single);
        u32 s = BeamShot::slot.get(ctx(), shot);
        HitVolume::disabled.set(ctx(), s, 1);
        step(shot, 1.5f);
        EXPECT_EQ(HitVolume::disabled.get(ctx(), s), 1);
        step(shot, 0.5f);
        EXPECT_EQ(HitVolume::disabled.get(ctx(), s), single ? 1 : 0) << single;
    }
}

TEST_F(BeamTest, SingleBeamAimsAtTheOtherFightersHeight) {
    u32 fighter = 0x00700000, other = 0x00710000, vt = 0x00D80000;
    st<u32>(ctx(), k_mode + 128, fighter);
    st<u32>(ctx(), fighter + 34684, other);
    st<u32>(ctx(), fighter + 12, vt);
    st<u32>(ctx(), other + 12, vt);
    st<u32>(ctx(), vt + 40, 0x00D80100);
    h.add(0x00D80100, [](GuestContext* c, u32) { st_f(c, arg<0>(c) + 52, arg<1>(c) == 0x00710000 ? 8.0f : 2.0f); }, "transform");
    call(ctx(), func_0032B810, 0u, k_mode, k_combat_a, k_launch, 77u, 40.0f);
    auto looks = calls_to(k_look);
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(ld_f(ctx(), looks[0].a[1] + 4), -15.0f);       // (2 x 0 - 1) - 14
    EXPECT_EQ(ld_f(ctx(), looks[0].a[2] + 4), -1.0f + 1.0f);  // (2 x 0 - 1) + (8 - 2) - 5
    EXPECT_EQ(ld_f(ctx(), looks[0].a[2] + 8), 40.0f);
    EXPECT_EQ(BeamShot::single.get(ctx(), k_mode + 1696), 1);
    EXPECT_EQ(BeamShot::active.get(ctx(), k_mode + 1696), 1);
}

}  // namespace
}  // namespace modes_a_test
