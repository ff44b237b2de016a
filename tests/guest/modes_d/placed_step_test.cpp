// The placed effect's per-frame step: the dead object, the fade's shrinking and end, the growth
// with a busy slot, the snap short of a slot contact, the stop short of a wall, the impact
// cool-down and the slot pulse, over a placement along +z from the origin.
#include <cmath>
#include <deque>

#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"
#include "tests/guest/modes_d/matrix_fakes.h"

namespace guest {
GUEST_DECLARE2(func_00336050, 0x00336050, 0x0033B180);
GUEST_DECLARE_EU(func_00337360);
GUEST_DECLARE_EU(func_003370E0);
}  // namespace guest

namespace modes_d_test {
namespace {

using namespace modes_a_test;

constexpr u32 k_own_create = 0x00D100F0;
constexpr u32 k_rec = 0x00600000, k_mode = 0x00602000, k_matrix = 0x00604000, k_obj = 0x00610000,
              k_obj_vt = 0x00D80000;
constexpr u32 k_release = 0x00D80100, k_busy = 0x00D80110, k_param = 0x00D80120, k_place = 0x00D80130,
              k_slot_vt = 0x00D90000, k_slot_stop = 0x00D90100, k_slot_start = 0x00D90110;
constexpr u32 k_query = 0x0023DCD0, k_impact = 0x0023C3F0, k_four = 0x00156670, k_length = 0x002AD340,
              k_scale = 0x00180BE0, k_default = 0x0013AEA0, k_copy = 0x0013ADA0, k_random = 0x00194460,
              k_sound_a = 0x001E8040, k_sound_b = 0x001E8010;

class PlacedStepTest : public CombatTest {
protected:
    u32 query_met = 0, query_kind = 0;
    f32 wall_z = 0.0f;
    u32 queries = 0;
    std::vector<f32> scales;
    std::deque<u32> randoms;

    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_release, k_param, k_place, k_slot_stop, k_slot_start, k_impact, k_four, k_sound_a, k_sound_b},
                {{k_busy, 4, fake, "busy"}, {k_own_create, 4, fake_create, "create"},
                 {k_query, 4, fake_query, "stage query"}, {k_length, 4, fake_length, "length"},
                 {k_scale, 4, fake_scale, "scale"}, {k_default, 4, fake_identity, "default matrix"},
                 {k_copy, 4, fake_matrix_copy, "matrix copy"}, {k_random, 4, fake_random, "random"}});
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_create, k_own_create);
        build_combat(k_combat_a);
        st<u32>(ctx(), k_obj + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 88, k_release);
        st<u32>(ctx(), k_obj_vt + 96, k_busy);
        st<u32>(ctx(), k_obj_vt + 104, k_param);
        st<u32>(ctx(), k_obj_vt + 116, k_place);
        st<u32>(ctx(), k_slot_vt + 20, k_slot_stop);
        st<u32>(ctx(), k_slot_vt + 24, k_slot_start);
        st<u32>(ctx(), battle_state_ptr.eu, k_battle);
        GameMode::owner.set(ctx(), k_mode, k_combat_a);
        answers[k_busy] = 1;
        call(ctx(), func_00337360, 0u, k_rec, 141u, 7, 8, 2.0f, 6.0f);
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), k_matrix + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: test set-up
        call(ctx(), func_003370E0, 0u, k_rec, k_combat_a, k_matrix);
        slot_ = PlacedEffectRecord::slot.get(ctx(), k_rec);
        st<u32>(ctx(), slot_ + 624, k_slot_vt);
        HitVolume::active.set(ctx(), slot_, 1);
        calls.clear();
    }
    u32 slot_ = 0;
    static PlacedStepTest* me() { return static_cast<PlacedStepTest*>(current()); }
    static void fake_create(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        ret(ctx, k_obj);
    }
    static void fake_query(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        PlacedStepTest* t = me();
        ++t->queries;
        st<u32>(ctx, arg<3>(ctx) + 64, t->query_kind);
        st_f(ctx, arg<2>(ctx) + 8, t->wall_z);
        ret(ctx, t->query_met);
    }
    static void fake_length(GuestContext* ctx, u32) {
        u32 v = arg<0>(ctx);
        f32 x = ld_f(ctx, v), y = ld_f(ctx, v + 4), z = ld_f(ctx, v + 8);
        ret_f(ctx, std::sqrt(x * x + y * y + z * z));
    }
    static void fake_scale(GuestContext* ctx, u32) { me()->scales.push_back(ld_f(ctx, arg<1>(ctx))); }
    static void fake_random(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        auto& q = me()->randoms;
        u32 v = q.empty() ? 0 : q.front();
        if (!q.empty()) q.pop_front();
        ret(ctx, v);
    }
    void step(f32 dt) { call(ctx(), func_00336050, 0u, k_rec, k_mode, dt); }
    f32 tip() { return PlacedEffectRecord::tip.get(ctx(), k_rec); }
};

TEST_F(PlacedStepTest, DeadObjectIdlesWithoutTouchingTheSlot) {
    answers[k_busy] = 0;
    step(1.0f);
    EXPECT_EQ(PlacedEffectRecord::state.get(ctx(), k_rec), 0u);
    EXPECT_EQ(PlacedEffectRecord::object.get(ctx(), k_rec), 0u);
    EXPECT_EQ(PlacedEffectRecord::slot.get(ctx(), k_rec), slot_);
    EXPECT_EQ(calls.size(), 1u);  // the busy query alone
}

// Phase 2 with timer 30.0 and dt 1.0: x and y scaled by 29/30 on the first frame, the record
// released on the thirtieth.
TEST_F(PlacedStepTest, FadeShrinksThenReleases) {
    PlacedEffectRecord::phase.set(ctx(), k_rec, 2);
    PlacedEffectRecord::fade_timer.set(ctx(), k_rec, 30.0f);
    for (int frame = 1; frame <= 29; ++frame) step(1.0f);
    ASSERT_EQ(scales.size(), 29u);
    EXPECT_FLOAT_EQ(scales[0], 29.0f / 30.0f);
    EXPECT_EQ(PlacedEffectRecord::state.get(ctx(), k_rec), 1u);
    EXPECT_TRUE(calls_to(k_slot_start).empty());  // no pulse while fading
    step(1.0f);
    EXPECT_EQ(PlacedEffectRecord::state.get(ctx(), k_rec), 0u);
    EXPECT_EQ(calls_to(k_release).size(), 1u);
    EXPECT_EQ(calls_to(k_slot_stop).size(), 1u);
    EXPECT_EQ(PlacedEffectRecord::slot.get(ctx(), k_rec), 0u);
}

// Growth: dt x speed with a busy slot; an idle slot, or none, keeps the tip.
TEST_F(PlacedStepTest, GrowthNeedsABusySlot) {
    step(1.5f);
    EXPECT_EQ(tip(), 3.0f);
    EXPECT_EQ(ld_f(ctx(), slot_ + 608 + 8), 3.0f);  // the slot follows the tip
    HitVolume::active.set(ctx(), slot_, 0);
    step(1.0f);
    EXPECT_EQ(tip(), 3.0f);
    PlacedEffectRecord::slot.set(ctx(), k_rec, 0);
    calls.clear();
    step(1.0f);
    EXPECT_EQ(tip(), 3.0f);
    EXPECT_TRUE(calls_to(k_slot_start).empty());
}

// A contact at distance 10 puts the tip 0.1 to 1.0 short; the length moves dt/4 of the way. A
// wall at 5 puts the tip at 4.9. Impacts fire once per cool-down, which never goes below 0.0.
TEST_F(PlacedStepTest, ContactsWallsAndTheCoolDown) {
    HitVolume::hit_b.set(ctx(), slot_, 1);
    vec(slot_ + HitVolume::contact, 0.0f, 0.0f, 10.0f);
    PlacedEffectRecord::length.set(ctx(), k_rec, 2.0f);
    randoms = {0xFFFFFFFFu};
    step(1.0f);
    EXPECT_NEAR(tip(), 9.0f, 1e-5);
    EXPECT_NEAR(PlacedEffectRecord::length.get(ctx(), k_rec), 2.0f * 0.75f + 9.0f * 0.25f, 1e-5);
    EXPECT_EQ(HitVolume::hit_b.get(ctx(), slot_), 0u);
    ASSERT_EQ(calls_to(k_impact).size(), 1u);
    EXPECT_EQ(calls_to(k_sound_a)[0].a[1], 7u);
    EXPECT_EQ(calls_to(k_sound_b)[0].a[1], 8u);
    EXPECT_EQ(PlacedEffectRecord::cool_down.get(ctx(), k_rec), 19.0f);

    HitVolume::hit_b.set(ctx(), slot_, 1);
    randoms = {0};
    step(1.0f);
    EXPECT_NEAR(tip(), 9.9f, 1e-5);
    EXPECT_EQ(calls_to(k_impact).size(), 1u);  // cooling down

    PlacedEffectRecord::tip.set(ctx(), k_rec, 0.0f);
    PlacedEffectRecord::cool_down.set(ctx(), k_rec, 0.5f);
    query_met = 1;
    query_kind = 2;
    wall_z = 5.0f;
    PlacedEffectRecord::speed.set(ctx(), k_rec, 8.0f);
    step(1.0f);
    EXPECT_NEAR(tip(), 4.9f, 1e-5);
    EXPECT_EQ(calls_to(k_impact).size(), 1u);
    EXPECT_EQ(PlacedEffectRecord::cool_down.get(ctx(), k_rec), -0.5f);  // clamped on the next frame
    query_met = 0;
    queries = 0;
    PlacedEffectRecord::tip.set(ctx(), k_rec, 0.0f);
    PlacedEffectRecord::speed.set(ctx(), k_rec, 0.01f);
    step(1.0f);
    EXPECT_EQ(queries, 0u);  // a move of 0.01 makes no query
    EXPECT_EQ(PlacedEffectRecord::cool_down.get(ctx(), k_rec), 0.0f);
}

// Pulse period 6.0: a restart on every sixth frame, several for a large step, none for a period
// of 0.0 (which would never end).
TEST_F(PlacedStepTest, SlotPulse) {
    HitVolume::active.set(ctx(), slot_, 0);
    std::vector<int> frames;
    for (int frame = 1; frame <= 12; ++frame) {
        size_t before = calls_to(k_slot_start).size();
        step(1.0f);
        if (calls_to(k_slot_start).size() > before) frames.push_back(frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{6, 12}));
    calls.clear();
    step(13.0f);
    EXPECT_EQ(calls_to(k_slot_start).size(), 2u);
    EXPECT_EQ(PlacedEffectRecord::pulse_clock.get(ctx(), k_rec), 1.0f);
    PlacedEffectRecord::pulse_period.set(ctx(), k_rec, 0.0f);
    calls.clear();
    step(1.0f);
    EXPECT_TRUE(calls_to(k_slot_start).empty());
}

}  // namespace
}  // namespace modes_d_test
