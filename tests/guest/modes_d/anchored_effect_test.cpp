// The anchored effect record: the start against the stage, the homing step, the fade over the
// last tenth of the lifetime and the ends on the stage, on a slot contact and with the lifetime.
#include <array>
#include <cmath>
#include <deque>

#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"
#include "tests/guest/modes_d/matrix_fakes.h"

namespace guest {
GUEST_DECLARE_EU(func_00335660);
GUEST_DECLARE_EU(func_00334A80);
GUEST_DECLARE_EU(func_003355F0);
GUEST_DECLARE_EU(func_00335FC0);
}  // namespace guest

namespace modes_d_test {
namespace {

constexpr u32 k_own_create = 0x00D100F0;
using namespace modes_a_test;

constexpr u32 k_rec = 0x00600000, k_mode = 0x00602000, k_matrix = 0x00604000, k_obj = 0x00610000, k_obj2 = 0x00611000,
              k_obj_vt = 0x00D80000, k_anchor = 0x00620000, k_anchor_vt = 0x00D81000, k_angle_vt = 0x00D82000;
constexpr u32 k_release = 0x00D80100, k_param = 0x00D80120, k_place = 0x00D80130, k_anchor_matrix = 0x00D81100,
              k_angle_value = 0x00D82100, k_slot_vt = 0x00D90000, k_slot_stop = 0x00D90100;
constexpr u32 k_query = 0x0023DCD0, k_impact = 0x0023C3F0, k_four = 0x00156670, k_heading = 0x001479C0,
              k_toward = 0x001481D0, k_turn = 0x0014A5B0, k_roty = 0x0013AE00, k_zaxis = 0x00147B10,
              k_default = 0x0013AEA0, k_copy = 0x0013ADA0, k_sound_a = 0x001E8040, k_sound_b = 0x001E8010;

class AnchoredTest : public CombatTest {
protected:
    u32 query_met = 0, query_kind = 0;
    f32 toward_yaw = 0.0f;
    std::vector<std::array<f32, 8>> segments;
    std::vector<f32> alphas;
    std::deque<u32> creates;

    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_release, k_place, k_slot_stop, k_impact, k_four, k_sound_a, k_sound_b},
                {{k_own_create, 4, fake_create, "create"}, {k_param, 4, fake_param, "parameter"},
                 {k_query, 4, fake_query, "stage query"}, {k_heading, 4, fake_heading, "heading"},
                 {k_toward, 4, fake_toward, "heading toward"}, {k_angle_value, 4, fake_angle_value, "angle value"},
                 {k_turn, 4, fake_turn, "turn"}, {k_roty, 4, fake_roty, "rotate about y"},
                 {k_zaxis, 4, fake_zaxis, "z axis"}, {k_default, 4, fake_identity, "default matrix"},
                 {k_copy, 4, fake_matrix_copy, "matrix copy"},
                 {k_anchor_matrix, 4, fake_anchor_matrix, "anchor matrix"}});
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_create, k_own_create);  // answers from `creates`
        build_combat(k_combat_a);
        for (u32 o : {k_obj, k_obj2}) st<u32>(ctx(), o + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 88, k_release);
        st<u32>(ctx(), k_obj_vt + 104, k_param);
        st<u32>(ctx(), k_obj_vt + 116, k_place);
        st<u32>(ctx(), k_anchor + 12, k_anchor_vt);
        st<u32>(ctx(), k_anchor_vt + 40, k_anchor_matrix);
        st<u32>(ctx(), k_angle_vt + 8, k_angle_value);
        st<u32>(ctx(), k_slot_vt + 20, k_slot_stop);
        st<u32>(ctx(), battle_state_ptr.eu, k_battle);
        st<u32>(ctx(), k_battle + 680, 0x0A80);
        st<u32>(ctx(), k_battle + 692, 0x0A92);
        call(ctx(), func_00335FC0, 0u, k_rec, 135u, 7, 8, 10.0f, 0.1f);
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), k_matrix + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: test set-up
        vec(k_matrix + 48, 1.0f, 2.0f, 3.0f);
    }
    static AnchoredTest* me() { return static_cast<AnchoredTest*>(current()); }
    static void fake_create(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        auto& q = me()->creates;
        u32 v = q.empty() ? 0 : q.front();
        if (!q.empty()) q.pop_front();
        ret(ctx, v);
    }
    static void fake_param(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        if (arg<1>(ctx) == 3) me()->alphas.push_back(ld_f(ctx, arg<2>(ctx) + 12));
    }
    static void fake_query(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        std::array<f32, 8> s{};
        for (u32 k = 0; k < 8; ++k) s[k] = ld_f(ctx, arg<1>(ctx) + 4 * k);  // no poll: host fake
        me()->segments.push_back(s);
        st<u32>(ctx, arg<3>(ctx) + 64, me()->query_kind);
        ret(ctx, me()->query_met);
    }
    static void fake_heading(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        st_f(ctx, arg<0>(ctx), 0.7f);
    }
    static void fake_toward(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        st_f(ctx, arg<0>(ctx), me()->toward_yaw);
        st<u32>(ctx, arg<0>(ctx) + 4, k_angle_vt);
    }
    static void fake_angle_value(GuestContext* ctx, u32) { ret_f(ctx, ld_f(ctx, arg<0>(ctx))); }
    // Turns toward the target by at most the step.
    static void fake_turn(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        f32 a = arg_f<0>(ctx), t = arg_f<1>(ctx), s = arg_f<2>(ctx);
        ret_f(ctx, t > a ? std::fmin(a + s, t) : std::fmax(a - s, t));
    }
    static void fake_roty(GuestContext* ctx, u32) {
        f32 y = ld_f(ctx, arg<1>(ctx));
        vec(ctx, arg<0>(ctx) + 32, std::sin(y), 0.0f, std::cos(y), 0.0f);
    }
    static void fake_zaxis(GuestContext* ctx, u32) {
        for (u32 k = 0; k < 12; k += 4) st_f(ctx, arg<0>(ctx) + k, ld_f(ctx, arg<1>(ctx) + 32 + k));  // no poll: host fake
        st_f(ctx, arg<0>(ctx) + 12, 1.0f);
    }
    static void fake_anchor_matrix(GuestContext* ctx, u32) {
        u32 m = arg<0>(ctx);
        for (u32 k = 0; k < 16; ++k) st_f(ctx, m + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        vec(ctx, m + 48, 1.0f, 2.0f, 30.0f, 1.0f);
    }
    static void vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
        st_f(ctx, at, x);
        st_f(ctx, at + 4, y);
        st_f(ctx, at + 8, z);
        st_f(ctx, at + 12, w);
    }
    using CombatTest::vec;
    void start() {
        creates = {k_obj};
        call(ctx(), func_00335660, 0u, k_rec, k_combat_a, 0u, k_matrix);
    }
};

// A stretch that meets a face of kind 1 leaves one impact object and creates nothing; faces of
// kinds 3 and 4 let the start go on; a restart releases the old object and slot first.
TEST_F(AnchoredTest, StartAgainstTheStage) {
    struct Case {
        u32 met, kind;
        bool starts;
    } cases[] = {{0, 0, true}, {1, 3, true}, {1, 4, true}, {1, 1, false}, {1, 0x13, true}};
    for (const Case& c : cases) {
        calls.clear();
        segments.clear();
        query_met = c.met;
        query_kind = c.kind;
        AnchoredEffectRecord::age.set(ctx(), k_rec, 5.0f);
        creates = {k_obj};
        call(ctx(), func_00335660, 0u, k_rec, k_combat_a, k_anchor, k_matrix);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0][2], 0.0f);  // 3.0 behind the origin along -z
        EXPECT_EQ(segments[0][6], 3.0f);
        EXPECT_EQ(calls_to(k_impact).size(), c.starts ? 0u : 1u) << c.kind;
        EXPECT_EQ(calls_to(k_own_create).size(), c.starts ? 1u : 0u) << c.kind;
        EXPECT_EQ(AnchoredEffectRecord::state.get(ctx(), k_rec), c.starts ? 1u : 0u);
        if (!c.starts) {
            EXPECT_EQ(calls_to(k_impact)[0].a[0], 0x0A92u);
            EXPECT_EQ(calls_to(k_impact)[0].a[2], 43u);
            EXPECT_EQ(AnchoredEffectRecord::object.get(ctx(), k_rec), 0u);
            continue;
        }
        EXPECT_EQ(AnchoredEffectRecord::phase.get(ctx(), k_rec), 1u);
        EXPECT_EQ(AnchoredEffectRecord::age.get(ctx(), k_rec), 0.0f);
        EXPECT_EQ(AnchoredEffectRecord::anchor.get(ctx(), k_rec), k_anchor);
        EXPECT_EQ(AnchoredEffectRecord::heading.get(ctx(), k_rec), 0.7f);
        u32 s = AnchoredEffectRecord::slot.get(ctx(), k_rec);
        EXPECT_EQ(HitVolume::type.get(ctx(), s), HitVolume::sphere);
        EXPECT_EQ(ld_f(ctx(), s + 608 + 8), 3.0f);
        st<u32>(ctx(), s + 624, k_slot_vt);
        // The next case starts over an active record: its object and slot go first.
        calls.clear();
        query_met = 1;
        query_kind = 2;
        call(ctx(), func_00335660, 0u, k_rec, k_combat_a, k_anchor, k_matrix);
        EXPECT_EQ(calls_to(k_release).size(), 1u);
        EXPECT_EQ(calls_to(k_slot_stop).size(), 1u);
        EXPECT_EQ(calls[0].fn, k_slot_stop);
        EXPECT_EQ(AnchoredEffectRecord::slot.get(ctx(), k_rec), 0u);
        EXPECT_EQ(AnchoredEffectRecord::state.get(ctx(), k_rec), 0u);
    }
}

// Lifetime 10.0: alpha 1.0 at age 9.0, 0.5 at 9.5, 0.0 at 10.0, where the record ends.
TEST_F(AnchoredTest, FadeAndLifetime) {
    start();
    AnchoredEffectRecord::slot.set(ctx(), k_rec, 0);
    segments.clear();
    AnchoredEffectRecord::age.set(ctx(), k_rec, 8.0f);
    for (f32 dt : {1.0f, 0.5f, 0.5f}) call(ctx(), func_00334A80, 0u, k_rec, k_mode, dt);
    EXPECT_EQ(alphas, (std::vector<f32>{1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(AnchoredEffectRecord::state.get(ctx(), k_rec), 0u);
    EXPECT_EQ(calls_to(k_release).size(), 1u);
    EXPECT_TRUE(calls_to(k_impact).empty());
    // Without an anchor the position stays: the query's segment has no length.
    for (const auto& s : segments) EXPECT_EQ(s[2], s[6]);
    calls.clear();
    call(ctx(), func_00334A80, 0u, k_rec, k_mode, 1.0f);  // idle: nothing, not even the age
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(AnchoredEffectRecord::age.get(ctx(), k_rec), 10.0f);
}

// The ends: a stage face of kind 1 leaves an impact without sounds, the slot's contact byte an
// impact and both sounds, a contact in the slot's block the release alone.
TEST_F(AnchoredTest, EndsOnTheStageAndOnContacts) {
    enum End { stage, effect_contact, block_contact };
    for (End e : {stage, effect_contact, block_contact}) {
        query_met = 0;
        start();
        u32 s = AnchoredEffectRecord::slot.get(ctx(), k_rec);
        st<u32>(ctx(), s + 624, k_slot_vt);
        calls.clear();
        query_met = e == stage;
        query_kind = 1;
        st<u8>(ctx(), s + 501, e == effect_contact);
        st<u8>(ctx(), s + 128, e == block_contact);
        call(ctx(), func_00334A80, 0u, k_rec, k_mode, 1.0f);
        EXPECT_EQ(AnchoredEffectRecord::state.get(ctx(), k_rec), 0u) << e;
        EXPECT_EQ(calls_to(k_impact).size(), e == block_contact ? 0u : 1u) << e;
        EXPECT_EQ(calls_to(k_sound_a).size(), e == effect_contact ? 1u : 0u) << e;
        if (e == effect_contact) {
            EXPECT_EQ(calls_to(k_sound_a)[0].a[1], 7u);
            EXPECT_EQ(calls_to(k_sound_b)[0].a[1], 8u);
        }
        EXPECT_EQ(calls_to(k_slot_stop).size(), 1u);
        st<u8>(ctx(), s + 501, 0);
        st<u8>(ctx(), s + 128, 0);
    }
}

// Homing: the heading turns by the turn limit per step whatever the step, and the record moves
// by step x 0.5 along it, its slot following.
TEST_F(AnchoredTest, HomingTurnsByTheLimit) {
    creates = {k_obj};
    call(ctx(), func_00335660, 0u, k_rec, k_combat_a, k_anchor, k_matrix);
    AnchoredEffectRecord::heading.set(ctx(), k_rec, 0.0f);
    toward_yaw = 3.0f;
    call(ctx(), func_00334A80, 0u, k_rec, k_mode, 4.0f);
    auto t = calls_to(k_turn);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].f[2], 0.1f);
    EXPECT_EQ(AnchoredEffectRecord::heading.get(ctx(), k_rec), 0.1f);
    EXPECT_NEAR(ld_f(ctx(), k_rec + 80), 1.0f + 4.0f * 0.5f * std::sin(0.1f), 1e-5);
    EXPECT_NEAR(ld_f(ctx(), k_rec + 88), 3.0f + 4.0f * 0.5f * std::cos(0.1f), 1e-5);
    u32 s = AnchoredEffectRecord::slot.get(ctx(), k_rec);
    EXPECT_EQ(ld_f(ctx(), s + 608 + 8), ld_f(ctx(), k_rec + 88));
    EXPECT_EQ(calls_to(k_place).back().a[1], k_rec + 32);
}

}  // namespace
}  // namespace modes_d_test
