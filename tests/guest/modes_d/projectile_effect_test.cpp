// The projectile effect record: the launch along the manager's second and third axes with a pool
// slot, the relaunch, the flight, the impact on a slot contact and the landing below the floor.
#include <cmath>
#include <deque>

#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"
#include "tests/guest/modes_d/matrix_fakes.h"

namespace guest {
GUEST_DECLARE_EU(func_00333200);
GUEST_DECLARE_EU(func_00332EE0);
GUEST_DECLARE2(func_003329E0, 0x003329E0, 0x003379E0);
GUEST_DECLARE_EU(func_00332E60);
}  // namespace guest

namespace modes_d_test {
namespace {

using namespace modes_a_test;

constexpr u32 k_own_create = 0x00D100F0;
constexpr u32 k_rec = 0x00600000, k_mode = 0x00602000, k_world = 0x00604000, k_obj = 0x00610000, k_obj2 = 0x00611000,
              k_landing = 0x00612000, k_obj_vt = 0x00D80000;
constexpr u32 k_busy = 0x00D80110, k_param = 0x00D80120, k_place = 0x00D80130, k_attach = 0x00D80140,
              k_slot_vt = 0x00D90000, k_slot_stop = 0x00D90100;
constexpr u32 k_row3 = 0x00147BD0, k_unit = 0x00147BA0, k_default = 0x0013AEA0, k_translate = 0x00164B80,
              k_copy = 0x0013ADA0, k_floor = 0x0023D350, k_dirty = 0x002A1E20, k_impact = 0x0023C3F0,
              k_toward = 0x001481D0, k_roty = 0x0013AE00, k_sound_a = 0x001E8040, k_sound_b = 0x001E8010;

class ProjectileEffectTest : public CombatTest {
protected:
    f32 floor_y = 0.0f;
    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_busy, k_param, k_place, k_attach, k_slot_stop, k_dirty, k_impact, k_toward, k_roty, k_sound_a,
                    k_sound_b, k_own_create},
                {{k_row3, 4, fake_row3, "row 3"}, {k_unit, 4, fake_unit, "unit point"},
                 {k_default, 4, fake_identity, "default matrix"}, {k_translate, 4, fake_matrix_translate, "translation"},
                 {k_copy, 4, fake_matrix_copy, "matrix copy"}, {k_floor, 4, fake_floor, "floor probe"}});
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_create, k_own_create);
        build_combat(k_combat_a);
        for (u32 o : {k_obj, k_obj2, k_landing}) st<u32>(ctx(), o + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 96, k_busy);
        st<u32>(ctx(), k_obj_vt + 104, k_param);
        st<u32>(ctx(), k_obj_vt + 116, k_place);
        st<u32>(ctx(), k_obj_vt + 120, k_attach);
        st<u32>(ctx(), k_slot_vt + 20, k_slot_stop);
        st<u32>(ctx(), battle_state_ptr.eu, k_battle);
        st<u32>(ctx(), k_battle + 660, 0x77);
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), k_world + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: test set-up
        vec(k_world + 48, 50.0f, 60.0f, 70.0f);  // the translation plays no part in the direction
        st<u32>(ctx(), k_combat_a + 912, k_world);
        vec(k_obj + 48, 1.0f, 10.0f, 3.0f);
        answers[k_busy] = 1;
        call(ctx(), func_00333200, 0u, k_rec, 324u, 5, -1, 2.0f);
    }
    static ProjectileEffectTest* me() { return static_cast<ProjectileEffectTest*>(current()); }
    static void fake_row3(GuestContext* ctx, u32) { ret(ctx, arg<0>(ctx) + 48); }
    static void fake_unit(GuestContext* ctx, u32) { vector4_unit_point(ctx, arg<0>(ctx)); }
    static void fake_floor(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        st_f(ctx, arg<2>(ctx) + 4, me()->floor_y);
    }
    void launch(u32 obj) {
        call(ctx(), func_00332EE0, 0u, k_rec, k_combat_a, obj);
        if (u32 s = ld<u32>(ctx(), k_rec + 16)) st<u32>(ctx(), s + 624, k_slot_vt);
    }
};

// With an identity orientation the velocity is the normalised (0, 1, 1) times the speed; the
// record takes a type-1 pool slot at the object's position; a relaunch stops the first flight.
TEST_F(ProjectileEffectTest, LaunchAndRelaunch) {
    launch(k_obj);
    EXPECT_EQ(ld<u8>(ctx(), k_rec + 2), 1u);
    EXPECT_EQ(ld_f(ctx(), k_rec + 48), 0.0f);
    EXPECT_NEAR(ld_f(ctx(), k_rec + 52), 2.0f * 0.70710677f, 1e-6);
    EXPECT_NEAR(ld_f(ctx(), k_rec + 56), 2.0f * 0.70710677f, 1e-6);
    EXPECT_EQ(ld_f(ctx(), k_rec + 36), 10.0f);
    ASSERT_EQ(calls_to(k_attach).size(), 1u);
    EXPECT_EQ(calls_to(k_attach)[0].a[1], k_battle + 608);
    u32 s = ld<u32>(ctx(), k_rec + 16);
    EXPECT_EQ(s, slot(k_combat_a, 4));
    EXPECT_EQ(HitVolume::type.get(ctx(), s), HitVolume::sphere);
    EXPECT_EQ(ld_f(ctx(), s + 608 + 4), 10.0f);
    calls.clear();
    launch(k_obj2);
    ASSERT_EQ(calls_to(k_slot_stop).size(), 1u);
    auto p = calls_to(k_param);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ((std::vector<u32>{p[0].a[0], p[0].a[1], p[0].a[2]}), (std::vector<u32>{k_obj, 1, 0}));
    EXPECT_EQ(ld<u32>(ctx(), k_rec + 8), k_obj2);
    EXPECT_EQ(ld<u32>(ctx(), k_rec + 16), slot(k_combat_a, 5));
    calls.clear();
    call(ctx(), func_00332E60, 0u, k_rec);
    call(ctx(), func_00332E60, 0u, k_rec);  // inactive: nothing more
    EXPECT_EQ(calls_to(k_slot_stop).size(), 1u);
    EXPECT_EQ(ld<u8>(ctx(), k_rec + 2), 0u);
}

// The floor: a height above 100.0 is replaced by the default; a height not less than the
// object's y keeps the flight; a smaller one creates the landing object at (x, h - 0.5, z) and
// stops the record.
TEST_F(ProjectileEffectTest, FlightAndLanding) {
    st_f(ctx(), 0x004FFF4C, 50.0f);
    launch(k_obj);
    u32 s = ld<u32>(ctx(), k_rec + 16);
    struct Case {
        f32 floor;
        bool lands;
    } cases[] = {{200.0f, false}, {10.5f, false}, {4.0f, true}};
    (void)s;
    for (const Case& c : cases) {
        calls.clear();
        vec(k_rec + 32, 1.0f, 10.0f, 3.0f);
        vec(k_rec + 48, 0.0f, 1.0f, 0.0f);
        floor_y = c.floor;
        st<u8>(ctx(), k_rec + 2, 1);
        st<u32>(ctx(), k_rec + 8, k_obj);
        st<u32>(ctx(), k_rec + 12, k_combat_a);
        answers[k_own_create] = k_landing;
        call(ctx(), func_003329E0, 0u, k_rec, k_mode, 0.5f);
        f32 y = ld_f(ctx(), k_rec + 36);
        EXPECT_EQ(y, 10.5f);
        EXPECT_EQ(calls_to(k_own_create).size(), c.lands ? 1u : 0u) << c.floor;
        if (!c.lands) continue;
        EXPECT_EQ(calls_to(k_own_create)[0].a[1], 324u);
        EXPECT_EQ(calls_to(k_own_create)[0].a[4], k_battle + 608);
        EXPECT_EQ(ld_f(ctx(), k_landing + 52), 3.5f);
        EXPECT_EQ(ld_f(ctx(), k_landing + 48), 1.0f);
        EXPECT_EQ(calls_to(k_dirty).size(), 1u);
        EXPECT_EQ(ld<u8>(ctx(), k_rec + 2), 0u);
    }
}

// A slot contact with another slot: impact object 43 and both sounds, then the stop; a contact
// counted in the slot's block stops without them; an idle object stops the record.
TEST_F(ProjectileEffectTest, ContactsAndFinishedObject) {
    floor_y = -100.0f;
    for (int kind = 0; kind < 3; ++kind) {
        launch(k_obj);
        u32 s = ld<u32>(ctx(), k_rec + 16);
        calls.clear();
        st<u8>(ctx(), s + 501, kind == 0);
        st<u8>(ctx(), s + 128, kind == 1);
        answers[k_busy] = kind == 2 ? 0 : 1;
        call(ctx(), func_003329E0, 0u, k_rec, k_mode, 1.0f);
        EXPECT_EQ(ld<u8>(ctx(), k_rec + 2), 0u) << kind;
        EXPECT_EQ(calls_to(k_impact).size(), kind == 0 ? 1u : 0u);
        EXPECT_EQ(calls_to(k_sound_a).size(), kind == 0 ? 1u : 0u);
        if (kind == 0) { EXPECT_EQ(calls_to(k_sound_b)[0].a[1], 0xFFFFFFFFu); }
        EXPECT_TRUE(calls_to(k_floor).empty());
        st<u8>(ctx(), s + 501, 0);
        st<u8>(ctx(), s + 128, 0);
    }
}

// The launch's second entry resumes inside the template copy with the launch's registers and
// frame: it ends the copy, places the slot, sets the record active and unwinds the frame.
TEST_F(ProjectileEffectTest, SecondEntryResumesTheLaunch) {
    u32 s = slot(k_combat_a, 7);
    vec(k_rec + 32, 1.0f, 2.0f, 3.0f);
    st<u16>(ctx(), k_combat_a + 30268, 0xBEEF);
    u32 sp = reg(ctx(), SP) - 480;
    set_reg(ctx(), SP, sp);
    st<u64>(ctx(), sp + 0, 0x1111);
    st<u64>(ctx(), sp + 16, 0x2222);
    st<u64>(ctx(), sp + 32, 0x3333);
    st<u64>(ctx(), sp + 48, 0x00400000);
    set_reg(ctx(), S0, k_combat_a);
    set_reg(ctx(), S1, k_rec);
    set_reg(ctx(), V0, s);
    ctx()->fpr[0] = 7.0f;
    call_at(ctx(), func_00332EE0, 0x00333174u, 0u);
    EXPECT_EQ(ld_f(ctx(), s + 744), 7.0f);
    EXPECT_EQ(ld<u16>(ctx(), s + 748), 0xBEEFu);
    EXPECT_EQ(HitVolume::type.get(ctx(), s), HitVolume::sphere);
    EXPECT_EQ(ld_f(ctx(), s + 608 + 8), 3.0f);
    EXPECT_EQ(ld<u8>(ctx(), k_rec + 2), 1u);
    EXPECT_EQ(reg(ctx(), S0), 0x1111u);
    EXPECT_EQ(reg(ctx(), S2), 0x3333u);
    EXPECT_EQ(reg(ctx(), RA), 0x00400000u);
    EXPECT_EQ(reg(ctx(), SP), sp + 480);
}

}  // namespace
}  // namespace modes_d_test
