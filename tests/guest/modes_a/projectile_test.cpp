// Projectiles spawned, moved and ended over a fighter built in synthetic memory, with the effect
// object a fake whose class table records its calls; and the placement of the volumes on the
// model's elements.
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00318930);
GUEST_DECLARE_EU(func_00318BB0);
GUEST_DECLARE_EU(func_00317B00);
GUEST_DECLARE_EU(func_00319250);
GUEST_DECLARE_EU(func_00318300);
}  // namespace guest

namespace modes_a_test {
namespace {

constexpr u32 k_effect = 0x00600000, k_effect_vt = 0x00D20000;
constexpr u32 k_alive = 0x00D10050, k_release_obj = 0x00D10060, k_follow = 0x00D10070;
constexpr u32 k_world = 0x00610000;

class ProjectileTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install(0, {{k_alive, 4, fake, "alive"}, {k_release_obj, 4, fake, "release"}, {k_follow, 4, fake, "follow"}});
        build_combat(k_combat_a);
        for (u32 k = 0; k < 20; ++k) call(ctx(), func_00319250, 0u, rec(k));
        st<u32>(ctx(), k_effect + 144, k_effect_vt);
        st<u32>(ctx(), k_effect_vt + 88, k_release_obj);
        st<u32>(ctx(), k_effect_vt + 96, k_alive);
        st<u32>(ctx(), k_effect_vt + 116, k_follow);
        answers[k_alive] = 1;
        answers[k_create] = k_effect;
        st<u32>(ctx(), 0x0050023C, k_battle);
        st<u32>(ctx(), k_battle + 660, 0x66);
        // The fighter at (10, 0, 0) facing along its axes; spawn 1.0 ahead along x, moving along x.
        fake_identity_at(k_world);
        vec(k_world + 48, 10.0f, 0.0f, 0.0f);
        FighterCombat::world.set(ctx(), k_combat_a, k_world);
        vec(k_combat_a + FighterCombat::spawn_offset, 1.0f, 2.0f, 0.0f);
        vec(k_combat_a + FighterCombat::spawn_velocity, 4.0f, 0.0f, 0.0f, 0.0f);
        vec(k_combat_a + FighterCombat::spawn_acceleration, 0.0f, 0.0f, 0.0f, 0.0f);
        FighterCombat::spawn_effect.set(ctx(), k_combat_a, 321);
        AttackInfo::value112.set(ctx(), k_combat_a + FighterCombat::template_info, 33.0f);
    }
    void fake_identity_at(u32 m) {
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), m + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);
    }
    static u32 rec(u32 k) { return k_combat_a + FighterCombat::projectiles + 160 * k; }
    void spawn(f32 radius, f32 hit, f32 life) {
        ctx()->fpr[12] = radius;
        ctx()->fpr[13] = hit;
        ctx()->fpr[14] = life;
        set_reg(ctx(), A0, k_combat_a);
        func_00318930(ctx(), 0);
    }
    void step(f32 dt) { call(ctx(), func_00318BB0, 0u, k_combat_a, dt); }
};

TEST_F(ProjectileTest, SpawnTakesARecordASlotAndTellsTheMode) {
    FighterCombat::spawn_rehit.set(ctx(), k_combat_a, 0.25f);
    spawn(0.75f, 0.5f, 2.0f);
    u32 r = rec(0), s = k_combat_a + 14160;
    EXPECT_EQ(ProjectileRecord::owner.get(ctx(), r), k_combat_a);
    EXPECT_EQ(ProjectileRecord::effect.get(ctx(), r), k_effect);
    EXPECT_EQ(ProjectileRecord::slot.get(ctx(), r), s);
    EXPECT_EQ(HitVolume::active.get(ctx(), s), 1);
    EXPECT_EQ(HitVolume::type.get(ctx(), s), 1u);
    EXPECT_EQ(HitVolume::sphere_radius.get(ctx(), s), 0.75f);
    EXPECT_EQ(AttackInfo::value112.get(ctx(), s + ModeSlot::info), 33.0f);  // slot 24's AttackInfo
    EXPECT_EQ(ProjectileRecord::hit_time.get(ctx(), r), 0.5f);
    EXPECT_EQ(ProjectileRecord::life_time.get(ctx(), r), 2.0f);
    EXPECT_EQ(ProjectileRecord::rehit_interval.get(ctx(), r), 0.25f);
    // Placed at the start matrix without moving: the fighter's position plus the offset.
    EXPECT_EQ(ld_f(ctx(), r + ProjectileRecord::position), 11.0f);
    EXPECT_EQ(ld_f(ctx(), r + ProjectileRecord::position + 4), 2.0f);
    EXPECT_EQ(ld_f(ctx(), s + HitVolume::position), 11.0f);
    EXPECT_EQ(ld_f(ctx(), r + ProjectileRecord::velocity), 4.0f);
    EXPECT_EQ(ld_f(ctx(), r + ProjectileRecord::start_direction), 4.0f);
    auto created = calls_to(k_create);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].a[1], 321u);
    EXPECT_EQ(created[0].a[2], 0u);
    EXPECT_EQ(created[0].a[3], 0x66u);
    EXPECT_EQ(created[0].a[4], k_battle + 564);
    auto told = calls_to(k_tell_mode);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].a[0], k_combat_a);
    EXPECT_EQ(told[0].a[1], r);
    EXPECT_EQ(told[0].a[2], 321u);
}

TEST_F(ProjectileTest, NoEffectOrNoFreeRecordSpawnsNothing) {
    answers[k_create] = 0;
    spawn(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(ProjectileRecord::owner.get(ctx(), rec(0)), 0u);
    EXPECT_EQ(HitVolume::active.get(ctx(), k_combat_a + 14160), 0);
    EXPECT_TRUE(calls_to(k_tell_mode).empty());

    answers[k_create] = k_effect;
    for (u32 k = 0; k < 20; ++k) ProjectileRecord::owner.set(ctx(), rec(k), 1);
    calls.clear();
    spawn(1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(calls_to(k_create).empty());
}

// Hit time 0.5 and life 2.0 by steps of 0.5: hits until the hit time falls below 0.0; a life
// landing exactly on 0.0 keeps the projectile one more frame.
TEST_F(ProjectileTest, HitAndLifeTimesEndTheAttackThenTheProjectile) {
    spawn(1.0f, 0.5f, 2.0f);
    u32 r = rec(0), s = k_combat_a + 14160;
    const struct {
        u8 disabled;
        bool alive;
    } after[] = {{0, true}, {1, true}, {1, true}, {1, true}, {1, false}};
    for (const auto& a : after) {
        step(0.5f);
        if (!a.alive) break;
        EXPECT_EQ(HitVolume::disabled.get(ctx(), s), a.disabled);
        EXPECT_EQ(ProjectileRecord::owner.get(ctx(), r), k_combat_a);
    }
    EXPECT_EQ(ProjectileRecord::owner.get(ctx(), r), 0u);
    EXPECT_EQ(ProjectileRecord::slot.get(ctx(), r), 0u);
    EXPECT_EQ(HitVolume::active.get(ctx(), s), 0);
    EXPECT_EQ(calls_to(k_release_obj).size(), 1u);
    EXPECT_EQ(ld_f(ctx(), r + ProjectileRecord::position), 11.0f + 4.0f * 2.5f);
}

TEST_F(ProjectileTest, RehitIntervalArmsTheSlotAgainWithTheRemainder) {
    FighterCombat::spawn_rehit.set(ctx(), k_combat_a, 0.25f);
    spawn(1.0f, 10.0f, 10.0f);
    u32 r = rec(0), s = k_combat_a + 14160;
    HitVolume::disabled.set(ctx(), s, 1);
    step(0.125f);
    step(0.125f);
    EXPECT_EQ(HitVolume::disabled.get(ctx(), s), 1);  // 0.25 is not beyond the interval
    step(0.125f);
    EXPECT_EQ(HitVolume::disabled.get(ctx(), s), 0);
    EXPECT_EQ(ProjectileRecord::rehit_timer.get(ctx(), r), 0.125f);
}

// Thrown forward with a backward pull: once the velocity points back, its x and z and the
// acceleration's take the executable's stop values; y goes on.
TEST_F(ProjectileTest, ReversalStopsTheHorizontalMotion) {
    vec(k_combat_a + FighterCombat::spawn_acceleration, -16.0f, -2.0f, 0.0f, 0.0f);
    const f32 stop[] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (u32 k = 0; k < 4; ++k) st_f(ctx(), 0x004FFED8 + 4 * k, stop[k] + 0.5f * (f32)k);
    spawn(1.0f, 10.0f, 10.0f);
    u32 r = rec(0);
    step(0.125f);  // velocity (2, -0.25, 0): still forward
    EXPECT_EQ(ld_f(ctx(), r + ProjectileRecord::velocity), 2.0f);
    step(0.25f);  // (-2, -0.75, 0): turned back
    EXPECT_EQ(ld_f(ctx(), r + ProjectileRecord::velocity), 0.0f);
    EXPECT_EQ(ld_f(ctx(), r + ProjectileRecord::velocity + 4), -0.75f);
    EXPECT_EQ(ld_f(ctx(), r + ProjectileRecord::velocity + 8), 0.5f);
    EXPECT_EQ(ld_f(ctx(), r + ProjectileRecord::acceleration), 1.0f);
    EXPECT_EQ(ld_f(ctx(), r + ProjectileRecord::acceleration + 8), 1.5f);
}

// A destroyed slot ends its projectile after the update; ending all gives back slots 0 to 19.
TEST_F(ProjectileTest, DestroyedOrEndedProjectilesGoBack) {
    spawn(1.0f, 10.0f, 10.0f);
    spawn(1.0f, 10.0f, 10.0f);
    u32 s0 = ProjectileRecord::slot.get(ctx(), rec(0));
    ModeSlot::destroyed.set(ctx(), s0, 1);
    step(0.125f);
    EXPECT_EQ(ProjectileRecord::owner.get(ctx(), rec(0)), 0u);
    EXPECT_EQ(ProjectileRecord::owner.get(ctx(), rec(1)), k_combat_a);
    EXPECT_EQ(HitVolume::active.get(ctx(), s0), 0);
    // The effect object gone: the record is released without moving.
    answers[k_alive] = 0;
    step(0.125f);
    EXPECT_EQ(ProjectileRecord::owner.get(ctx(), rec(1)), 0u);

    answers[k_alive] = 1;
    spawn(1.0f, 10.0f, 10.0f);
    for (u32 k = 0; k < 24; ++k) HitVolume::active.set(ctx(), slot(k_combat_a, k), 1);
    call(ctx(), func_00317B00, 0u, k_combat_a);
    for (u32 k = 0; k < 24; ++k) EXPECT_EQ(HitVolume::active.get(ctx(), slot(k_combat_a, k)), k < 20 ? 0 : 1) << k;
    EXPECT_EQ(ProjectileRecord::owner.get(ctx(), rec(0)), 0u);
}

// ---- Placement on the model ----------------------------------------------------------------

constexpr u32 k_elements = 0x00700000, k_names = 0x00710000;
constexpr u32 k_find = 0x00151580, k_element = 0x00151560, k_between = 0x001513C0;

class PlacementTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install(0, {{k_find, 4, find, "find"}, {k_element, 4, element, "element"}, {k_between, 4, between, "between"},
                    {0x0013AEA0, 4, fake_identity, "identity"}, {0x00164B80, 4, translate, "translation"},
                    {0x0013ADA0, 4, copy, "copy"}});
        build_combat(k_combat_a);
        FighterCombat::body_table.set(ctx(), k_combat_a, FighterCombat::body_table_address);
        FighterCombat::element_count.set(ctx(), k_combat_a, 24);
        // Body volume i names element-name number i; the name table points at names whose first
        // word is the element index (0xFFFF: not in the model).
        for (u32 i = 0; i < 11; ++i) {
            st<u16>(ctx(), FighterCombat::body_table_address + 20 * i + 16, (u16)i);
            st<u32>(ctx(), 0x003E8740 + 4 * i, k_names + 16 * i);
            st<u32>(ctx(), k_names + 16 * i, i == 5 ? 0xFFFFu : i + 1);
        }
        st<u32>(ctx(), 0x004B8470, 20);
        st<u32>(ctx(), 0x004B8480, 21);
        for (u32 e = 0; e < 24; ++e) {
            u32 m = k_elements + 288 * e + 64;
            // A quarter turn about z: x goes to y; the position (e, 0, 0).
            const f32 rows[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, (f32)e, 0, 0, 1};
            for (u32 k = 0; k < 16; ++k) st_f(ctx(), m + 4 * k, rows[k]);
        }
    }
    static void find(GuestContext* c, u32) { ret(c, ld<u32>(c, arg<1>(c))); }
    static void element(GuestContext* c, u32) { ret(c, k_elements + 288 * (arg<1>(c) & 0xFFFF)); }
    static void between(GuestContext* c, u32) {  // the midpoint
        for (u32 k = 0; k < 3; ++k) st_f(c, arg<0>(c) + 4 * k, (ld_f(c, arg<2>(c) + 4 * k) + ld_f(c, arg<3>(c) + 4 * k)) / 2);
        st_f(c, arg<0>(c) + 12, 1.0f);
        ret(c, arg<0>(c));
    }
    static void translate(GuestContext* c, u32) {
        st128(c, arg<0>(c) + 48, ld128(c, arg<1>(c)));
        ret(c, arg<0>(c));
    }
    static void copy(GuestContext* c, u32) {
        for (u32 k = 0; k < 64; k += 16) st128(c, arg<0>(c) + k, ld128(c, arg<1>(c) + k));
        ret(c, arg<0>(c));
    }
};

// Body volumes take their element's matrix (offset turned with it); a name the model lacks
// leaves the volume where it was. A slot bound between two elements takes only the position.
TEST_F(PlacementTest, VolumesFollowTheirElements) {
    for (u32 i = 0; i < 11; ++i) vec(body(k_combat_a, i) + HitVolume::offset, 1.0f, 0.0f, 0.0f);
    vec(body(k_combat_a, 5) + HitVolume::position, 77.0f, 0.0f, 0.0f);
    const struct {
        u16 element, binding;
        f32 x, y;  // the placed position, with offset (1, 0, 0)
    } slots[] = {{3, 0, 3.0f, 1.0f}, {4, 1, 13.0f, 0.0f}, {6, 2, 14.5f, 0.0f}};
    for (u32 j = 0; j < 3; ++j) {
        u32 s = slot(k_combat_a, j);
        HitVolume::active.set(ctx(), s, 1);
        ModeSlot::element.set(ctx(), s, slots[j].element);
        ModeSlot::binding.set(ctx(), s, slots[j].binding);
        vec(s + HitVolume::offset, 1.0f, 0.0f, 0.0f);
    }
    vec(slot(k_combat_a, 3) + HitVolume::position, 55.0f, 0.0f, 0.0f);  // inactive: stays
    call(ctx(), func_00318300, 0u, k_combat_a);
    for (u32 i = 0; i < 11; ++i) {
        u32 v = body(k_combat_a, i);
        if (i == 5) {
            EXPECT_EQ(ld_f(ctx(), v + HitVolume::position), 77.0f);
            continue;
        }
        EXPECT_EQ(ld_f(ctx(), v + HitVolume::position), (f32)(i + 1)) << i;
        EXPECT_EQ(ld_f(ctx(), v + HitVolume::position + 4), 1.0f) << i;
    }
    for (u32 j = 0; j < 3; ++j) {
        u32 s = slot(k_combat_a, j);
        EXPECT_EQ(ld_f(ctx(), s + HitVolume::position), slots[j].x) << j;
        EXPECT_EQ(ld_f(ctx(), s + HitVolume::position + 4), slots[j].y) << j;
    }
    EXPECT_EQ(ld_f(ctx(), slot(k_combat_a, 3) + HitVolume::position), 55.0f);
}

}  // namespace
}  // namespace modes_a_test
