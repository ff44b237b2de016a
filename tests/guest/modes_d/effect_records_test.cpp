// The placed and anchored effect records' set-ups, the placed record's start, fade, refresh and
// release over the real slot pool, and the fighter hit effects: held effects, bursts and the hook.
#include <array>
#include <deque>

#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"
#include "tests/guest/modes_d/matrix_fakes.h"

namespace guest {
GUEST_DECLARE_EU(func_00337360);
GUEST_DECLARE_EU(func_00335FC0);
GUEST_DECLARE_EU(func_003370E0);
GUEST_DECLARE_EU(func_00336EE0);
GUEST_DECLARE_EU(func_00336E90);
GUEST_DECLARE_EU(func_00337060);
GUEST_DECLARE_EU(func_00334A60);
GUEST_DECLARE_EU(func_00334720);
GUEST_DECLARE_EU(func_00334320);
GUEST_DECLARE_EU(func_0031E480);
}  // namespace guest

namespace modes_d_test {
namespace {

constexpr u32 k_own_create = 0x00D100F0;
using namespace modes_a_test;

constexpr u32 k_rec = 0x00600000, k_mode = 0x00602000, k_matrix = 0x00604000, k_obj = 0x00610000, k_obj2 = 0x00611000,
              k_obj_vt = 0x00D80000;
constexpr u32 k_release = 0x00D80100, k_busy = 0x00D80110, k_param = 0x00D80120, k_place = 0x00D80130,
              k_slot_vt = 0x00D90000, k_slot_stop = 0x00D90100, k_slot_start = 0x00D90110;
constexpr u32 k_random = 0x00194460, k_default = 0x0013AEA0, k_translate = 0x00164B80, k_copy = 0x0013ADA0,
              k_bone = 0x00158A30;

class EffectRecordTest : public CombatTest {
protected:
    std::deque<u32> randoms, creates;
    std::vector<std::array<f32, 4>> placed_rows;  // row 3 of each matrix an object is placed at

    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_release, k_busy, k_param, k_slot_stop, k_slot_start, k_bone},
                {{k_random, 4, fake_random, "random"}, {k_own_create, 4, fake_create, "create"},
                 {k_place, 4, fake_place, "place"}, {k_default, 4, fake_identity, "default matrix"},
                 {k_translate, 4, fake_matrix_translate, "translation"}, {k_copy, 4, fake_matrix_copy, "matrix copy"}});
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_create, k_own_create);  // answers from `creates`
        build_combat(k_combat_a);
        for (u32 o : {k_obj, k_obj2}) st<u32>(ctx(), o + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 88, k_release);
        st<u32>(ctx(), k_obj_vt + 96, k_busy);
        st<u32>(ctx(), k_obj_vt + 104, k_param);
        st<u32>(ctx(), k_obj_vt + 116, k_place);
        st<u32>(ctx(), battle_state_ptr.eu, k_battle);
        st<u32>(ctx(), k_battle + 660, 0x77);
        GameMode::owner.set(ctx(), k_mode, k_combat_a);
    }
    static EffectRecordTest* me() { return static_cast<EffectRecordTest*>(current()); }
    static u32 next(std::deque<u32>& q) {
        u32 v = 0;
        if (!q.empty()) {
            v = q.front();
            q.pop_front();
        }
        return v;
    }
    static void fake_random(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        ret(ctx, next(me()->randoms));
    }
    static void fake_create(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        ret(ctx, next(me()->creates));
    }
    static void fake_place(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        u32 m = arg<1>(ctx);
        me()->placed_rows.push_back({ld_f(ctx, m + 48), ld_f(ctx, m + 52), ld_f(ctx, m + 56), ld_f(ctx, m + 60)});
    }
    void placement(f32 x, f32 y, f32 z) {
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), k_matrix + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: test set-up
        vec(k_matrix + 48, x, y, z);
    }
    static u32 fx(u32 i) { return k_mode + 1040 + FighterEffectRecord::size * i; }
};

// The set-ups give ids, sounds and floats and leave the slot (and the placed length) alone.
TEST_F(EffectRecordTest, SetUpsLeaveTheSlotAlone) {
    PlacedEffectRecord::slot.set(ctx(), k_rec, 0x1234);
    PlacedEffectRecord::length.set(ctx(), k_rec, 7.0f);
    PlacedEffectRecord::state.set(ctx(), k_rec, 1);
    call(ctx(), func_00337360, 0u, k_rec, 0x10141u, -1, 9, 2.5f, 4.0f);
    EXPECT_EQ(PlacedEffectRecord::state.get(ctx(), k_rec), 0u);
    EXPECT_EQ(PlacedEffectRecord::slot.get(ctx(), k_rec), 0x1234u);
    EXPECT_EQ(PlacedEffectRecord::length.get(ctx(), k_rec), 7.0f);
    EXPECT_EQ(PlacedEffectRecord::object_id.get(ctx(), k_rec), 0x141u);
    EXPECT_EQ(PlacedEffectRecord::speed.get(ctx(), k_rec), 2.5f);
    EXPECT_EQ(PlacedEffectRecord::pulse_period.get(ctx(), k_rec), 4.0f);
    EXPECT_EQ(PlacedEffectRecord::first_sound.get(ctx(), k_rec), -1);
    EXPECT_EQ(PlacedEffectRecord::second_sound.get(ctx(), k_rec), 9);
    EXPECT_EQ(ld_f(ctx(), k_rec + 32), 1.0f);

    const u32 a = k_rec + 0x100;
    AnchoredEffectRecord::slot.set(ctx(), a, 0x5678);
    call(ctx(), func_00335FC0, 0u, a, 135u, 3, -1, 10.0f, 0.1f);
    EXPECT_EQ(AnchoredEffectRecord::slot.get(ctx(), a), 0x5678u);
    EXPECT_EQ(AnchoredEffectRecord::object_id.get(ctx(), a), 135u);
    EXPECT_EQ(AnchoredEffectRecord::first_sound.get(ctx(), a), 3);
    EXPECT_EQ(AnchoredEffectRecord::lifetime.get(ctx(), a), 10.0f);
    EXPECT_EQ(AnchoredEffectRecord::turn_limit.get(ctx(), a), 0.1f);
}

// A start creates the object, takes a pool slot filled from the template (bytes +723, +726 and
// +727 not copied) and positions it at the placement; a restart releases the old object but
// leaves the old slot running; no object leaves the record idle with its placement stored.
TEST_F(EffectRecordTest, PlacedStartTakesASlotFromTheTemplate) {
    call(ctx(), func_00337360, 0u, k_rec, 141u, -1, -1, 2.5f, 4.0f);
    placement(1.0f, 2.0f, 3.0f);
    const u32 tmpl = k_combat_a + FighterCombat::template_info;
    st<u32>(ctx(), tmpl, 0xAAAA0001);
    st<u8>(ctx(), tmpl + 82, 0x5A);
    st<u8>(ctx(), tmpl + 83, 0x77);
    st_f(ctx(), k_combat_a + 30272, 6.0f);  // the template's last word, also the slot's radius
    creates = {k_obj};
    call(ctx(), func_003370E0, 0u, k_rec, k_combat_a, k_matrix);
    EXPECT_EQ(PlacedEffectRecord::state.get(ctx(), k_rec), 1u);
    EXPECT_EQ(PlacedEffectRecord::phase.get(ctx(), k_rec), 1u);
    EXPECT_EQ(PlacedEffectRecord::object.get(ctx(), k_rec), k_obj);
    EXPECT_EQ(PlacedEffectRecord::manager.get(ctx(), k_rec), k_combat_a);
    auto cr = calls_to(k_own_create);
    ASSERT_EQ(cr.size(), 1u);
    EXPECT_EQ((std::vector<u32>{cr[0].a[1], cr[0].a[2], cr[0].a[3], cr[0].a[4]}), (std::vector<u32>{141, 0, 0x77, 0}));
    ASSERT_EQ(calls_to(k_place).size(), 1u);
    EXPECT_EQ(calls_to(k_place)[0].a[1], k_matrix);
    const u32 s1 = PlacedEffectRecord::slot.get(ctx(), k_rec);
    EXPECT_EQ(s1, slot(k_combat_a, 4));
    EXPECT_EQ(ld<u32>(ctx(), s1 + 640), 0xAAAA0001u);
    EXPECT_EQ(ld_f(ctx(), s1 + 752), 6.0f);
    EXPECT_EQ(ld<u8>(ctx(), s1 + 722), 0x5Au);
    EXPECT_NE(ld<u8>(ctx(), s1 + 723), 0x77u);
    EXPECT_EQ(HitVolume::type.get(ctx(), s1), HitVolume::capsule);
    EXPECT_EQ(HitVolume::capsule_radius.get(ctx(), s1), 6.0f);
    EXPECT_EQ(ld_f(ctx(), s1 + 48 + 8), 3.0f);
    EXPECT_EQ(ld_f(ctx(), s1 + 608 + 4), 2.0f);

    calls.clear();
    creates = {k_obj2};
    call(ctx(), func_003370E0, 0u, k_rec, k_combat_a, k_matrix);
    ASSERT_EQ(calls_to(k_release).size(), 1u);
    EXPECT_EQ(calls_to(k_release)[0].a[0], k_obj);
    EXPECT_TRUE(calls_to(k_slot_stop).empty());
    EXPECT_EQ(PlacedEffectRecord::slot.get(ctx(), k_rec), slot(k_combat_a, 5));
    EXPECT_EQ(PlacedEffectRecord::object.get(ctx(), k_rec), k_obj2);

    const u32 r2 = k_rec + 0x200;
    call(ctx(), func_00337360, 0u, r2, 141u, -1, -1, 2.5f, 4.0f);
    placement(5.0f, 6.0f, 7.0f);
    calls.clear();
    call(ctx(), func_003370E0, 0u, r2, k_combat_a, k_matrix);
    EXPECT_EQ(PlacedEffectRecord::state.get(ctx(), r2), 0u);
    EXPECT_EQ(PlacedEffectRecord::manager.get(ctx(), r2), k_combat_a);
    EXPECT_EQ(ld_f(ctx(), r2 + 80), 5.0f);
    EXPECT_EQ(PlacedEffectRecord::slot.get(ctx(), r2), 0u);
    EXPECT_TRUE(calls_to(k_pool_owner).empty());
}

// Fade and refresh change nothing on an idle record; on an active one both start the fade, the
// refresh refilling and restarting the slot, the fade stopping it. The release keeps the
// placement, speed and ids for the next start.
TEST_F(EffectRecordTest, PlacedFadeRefreshAndRelease) {
    call(ctx(), func_00337360, 0u, k_rec, 141u, 5, 6, 2.5f, 4.0f);
    call(ctx(), func_00336EE0, 0u, k_rec, k_combat_a, 1u);
    call(ctx(), func_00336E90, 0u, k_rec);
    call(ctx(), func_00337060, 0u, k_rec);
    EXPECT_EQ(PlacedEffectRecord::phase.get(ctx(), k_rec), 0u);
    EXPECT_EQ(PlacedEffectRecord::fade_timer.get(ctx(), k_rec), 0.0f);
    EXPECT_TRUE(calls_to(k_pool_owner).empty());

    placement(1.0f, 2.0f, 3.0f);
    creates = {k_obj};
    call(ctx(), func_003370E0, 0u, k_rec, k_combat_a, k_matrix);
    const u32 s = PlacedEffectRecord::slot.get(ctx(), k_rec);
    st<u32>(ctx(), s + ModeSlot::vtable.offset, k_slot_vt);
    st<u32>(ctx(), k_slot_vt + 20, k_slot_stop);
    st<u32>(ctx(), k_slot_vt + 24, k_slot_start);
    st<u32>(ctx(), k_combat_a + FighterCombat::template_info + 4, 0x01020304);
    calls.clear();
    call(ctx(), func_00336EE0, 0u, k_rec, k_combat_a, 1u);
    EXPECT_EQ(PlacedEffectRecord::phase.get(ctx(), k_rec), 2u);
    EXPECT_EQ(PlacedEffectRecord::fade_timer.get(ctx(), k_rec), 30.0f);
    EXPECT_EQ(ld<u32>(ctx(), s + 644), 0x01020304u);
    ASSERT_EQ(calls_to(k_slot_start).size(), 1u);
    EXPECT_EQ(calls_to(k_slot_start)[0].a[0], s);
    call(ctx(), func_00336E90, 0u, k_rec);
    EXPECT_EQ(calls_to(k_slot_stop).size(), 1u);
    EXPECT_EQ(PlacedEffectRecord::slot.get(ctx(), k_rec), s);

    calls.clear();
    PlacedEffectRecord::length.set(ctx(), k_rec, 3.0f);
    call(ctx(), func_00337060, 0u, k_rec);
    EXPECT_EQ(calls_to(k_slot_stop).size(), 1u);
    ASSERT_EQ(calls_to(k_release).size(), 1u);
    for (u32 o : {0u, 20u, 24u, 16u, 104u}) EXPECT_EQ(ld<u32>(ctx(), k_rec + o) & (o == 0 ? 0xFFu : ~0u), 0u) << o;
    EXPECT_EQ(PlacedEffectRecord::length.get(ctx(), k_rec), 0.0f);
    EXPECT_EQ(PlacedEffectRecord::speed.get(ctx(), k_rec), 2.5f);
    EXPECT_EQ(PlacedEffectRecord::object_id.get(ctx(), k_rec), 141u);
    EXPECT_EQ(PlacedEffectRecord::first_sound.get(ctx(), k_rec), 5);
    EXPECT_EQ(ld_f(ctx(), k_rec + 80), 1.0f);
}

// The held effect: started on the fighter with the start rate, aged by the step; an age equal to
// the limit keeps it, one past it or an idle object ends it with the end rate.
TEST_F(EffectRecordTest, HeldEffectLifetime) {
    const u32 gauge = k_fighter_a + 34736;
    st_f(ctx(), 0x004B45D0, 1.0f);
    st_f(ctx(), 0x004B45D8, 0.25f);
    st_f(ctx(), 0x004B3FF0, 3.0f);
    call(ctx(), func_00334A60, 0u, fx(0), 0x100E4u);
    EXPECT_EQ(FighterEffectRecord::kind.get(ctx(), fx(0)), 0xE4u);
    creates = {k_obj};
    st<u8>(ctx(), k_fighter_a + 35128, 1);
    call(ctx(), func_00334920, 0u, fx(0), k_combat_a, k_fighter_a);
    auto cr = calls_to(k_own_create);
    ASSERT_EQ(cr.size(), 1u);
    EXPECT_EQ((std::vector<u32>{cr[0].a[1], cr[0].a[2], cr[0].a[3], cr[0].a[4]}),
              (std::vector<u32>{0xE4, k_fighter_a + 416, 0x77, k_battle + 608}));
    EXPECT_EQ(placed_rows.at(0), (std::array<f32, 4>{0.0f, -8.0f, 0.0f, 1.0f}));
    EXPECT_EQ(ld_f(ctx(), gauge + 60), 0.25f);
    EXPECT_EQ(ld<u8>(ctx(), k_fighter_a + 35128), 0u);
    EXPECT_EQ(FighterEffectRecord::active.get(ctx(), fx(0)), 1u);

    answers[k_busy] = 1;
    call(ctx(), func_00334720, 0u, fx(0), 3.0f);
    EXPECT_EQ(FighterEffectRecord::active.get(ctx(), fx(0)), 1u);
    EXPECT_TRUE(calls_to(k_param).empty());
    call(ctx(), func_00334720, 0u, fx(0), 0.5f);
    EXPECT_EQ(FighterEffectRecord::active.get(ctx(), fx(0)), 0u);
    auto p = calls_to(k_param);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ((std::vector<u32>{p[0].a[0], p[0].a[1], p[0].a[2]}), (std::vector<u32>{k_obj, 1, 0}));
    EXPECT_EQ(ld_f(ctx(), gauge + 60), 1.0f);

    creates = {k_obj};
    call(ctx(), func_00334920, 0u, fx(0), k_combat_a, k_fighter_a);
    answers[k_busy] = 0;
    call(ctx(), func_00334720, 0u, fx(0), 0.5f);
    EXPECT_EQ(FighterEffectRecord::active.get(ctx(), fx(0)), 0u);
    EXPECT_EQ(FighterEffectRecord::object.get(ctx(), fx(0)), 0u);

    calls.clear();  // a start without an object stays idle
    call(ctx(), func_00334920, 0u, fx(0), k_combat_a, k_fighter_a);
    EXPECT_EQ(FighterEffectRecord::active.get(ctx(), fx(0)), 0u);
    EXPECT_TRUE(calls_to(k_place).empty());
}

// The hook by code: 1 takes a free record, bursts and the gauge entry (nothing at all with six
// busy records; 0x10001 is code 1); 2 with a duration of 0.0 bursts without a gauge entry; the
// bone comes from the draw mod 12 taken unsigned, and the offset's first draw sets z.
TEST_F(EffectRecordTest, HitHookAndBursts) {
    const u32 gauge = k_fighter_a + 34736;
    for (u32 k = 0; k < 12; ++k) st<u16>(ctx(), 0x004B8D10 + 2 * k, 200 + k);
    st<u16>(ctx(), k_mode + 1160, 0x8C);
    st_f(ctx(), 0x004B3FF0, 2.0f);
    st_f(ctx(), 0x004B3FF8, 0.0f);
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx(), 0x004B3FD0 + k, 0x90 + k);
    for (u32 i = 0; i < 6; ++i) FighterEffectRecord::active.set(ctx(), fx(i), 1);
    call(ctx(), func_00334320, 0u, k_mode, k_fighter_a, 1u);
    EXPECT_TRUE(calls.empty());

    FighterEffectRecord::active.set(ctx(), fx(3), 0);
    creates = {k_obj, 0, k_obj2};
    randoms = {0, 25, 0, 0, 0};
    call(ctx(), func_00334320, 0u, k_mode, k_fighter_a, 0x10001u);
    EXPECT_EQ(FighterEffectRecord::object.get(ctx(), fx(3)), k_obj);
    auto bones = calls_to(k_bone);
    ASSERT_EQ(bones.size(), 2u);
    EXPECT_EQ(bones[0].a[1], 200u);
    EXPECT_EQ(bones[1].a[1], 201u);
    EXPECT_EQ(calls_to(k_random).size(), 5u);  // a pass without an object draws once
    auto cr = calls_to(k_own_create);
    EXPECT_EQ(cr[2].a[1], 0x8Cu);
    ASSERT_EQ(placed_rows.size(), 2u);
    EXPECT_EQ(placed_rows[1], (std::array<f32, 4>{-3.0f, -3.0f, -3.0f, 1.0f}));
    auto p = calls_to(k_param);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(ld_f(ctx(), p[1].a[2]), 2.0f);
    EXPECT_EQ(call(ctx(), func_0031E480, 0u, gauge, 2u), 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_fighter_a + 34656), 0x90u);

    // Code 2 with 0.0: bursts, no gauge entry; the draw 0xFFFFFFFF selects entry 3.
    calls.clear();
    st<u32>(ctx(), k_fighter_a + 34656, 0);
    randoms = {0xFFFFFFFFu, 0};
    call(ctx(), func_00334320, 0u, k_mode, k_fighter_a, 2u);
    bones = calls_to(k_bone);
    ASSERT_EQ(bones.size(), 2u);
    EXPECT_EQ(bones[0].a[1], 203u);
    EXPECT_EQ(ld<u32>(ctx(), k_fighter_a + 34656), 0u);
    calls.clear();
    call(ctx(), func_00334320, 0u, k_mode, k_fighter_a, 4u);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace modes_d_test
