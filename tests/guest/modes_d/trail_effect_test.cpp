// The trail effect record: the start (velocity along the event matrix's +z axis, 30.0 steps
// back, a pool slot far above), the trail clock (first trail after the age passes 30.0, two in one
// frame for a clock of 13.0, ids cycling), contact with its impact and fade, and the ends; over
// the real slot pool, with the tilt rotation faked as no turn.
#include <array>
#include <deque>

#include "guest/modes_d/chain_records.h"
#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"
#include "tests/guest/modes_d/matrix_fakes.h"

namespace guest {
GUEST_DECLARE2(func_003399E0, 0x003399E0, 0x0033EB50);
GUEST_DECLARE2(func_00339420, 0x00339420, 0x0033E590);
}  // namespace guest

namespace modes_d_test {
namespace {

using namespace modes_a_test;

constexpr u32 k_own_create = 0x00D100F0;
constexpr u32 k_rec = 0x00600000, k_matrix = 0x00604000, k_obj = 0x00610000, k_trail = 0x00611000, k_obj_vt = 0x00D80000;
constexpr u32 k_release = 0x00D80100, k_busy = 0x00D80110, k_clock = 0x00D80118, k_param = 0x00D80120,
              k_place = 0x00D80130;
constexpr u32 k_default = 0x0013AEA0, k_translate = 0x00164B80, k_rotate_x = 0x00180B40, k_row3 = 0x001DFB00,
              k_translation = 0x001DFA10, k_impact = 0x0023C3F0;

class TrailEffectTest : public CombatTest {
protected:
    std::deque<u32> creates;
    std::vector<std::array<f32, 4>> placed_rows;  // row 3 of each matrix an object is placed at
    std::vector<f32> alphas;

    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_release, k_clock, k_rotate_x, k_impact},
                {{k_own_create, 4, fake_create, "create"}, {k_place, 4, fake_place, "place"},
                 {k_param, 4, fake_param, "parameter"}, {k_default, 4, fake_identity, "default matrix"},
                 {k_translate, 4, fake_matrix_translate, "translation row"}, {k_row3, 4, fake_row3, "row 3"},
                 {k_translation, 4, fake_translation, "translation matrix"}, {k_busy, 4, fake, "busy"}});
        answers[k_busy] = 1;
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_create, k_own_create);
        build_combat(k_combat_a);
        for (u32 o : {k_obj, k_trail}) st<u32>(ctx(), o + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 88, k_release);
        st<u32>(ctx(), k_obj_vt + 96, k_busy);
        st<u32>(ctx(), k_obj_vt + 100, k_clock);
        st<u32>(ctx(), k_obj_vt + 104, k_param);
        st<u32>(ctx(), k_obj_vt + 116, k_place);
        st<u32>(ctx(), battle_state_ptr.eu, k_battle);
        st<u32>(ctx(), k_battle + 660, 0x77);
        st<u32>(ctx(), k_battle + 692, 0x88);
        st_f(ctx(), k_combat_a + 30272, 2.5f);
        st_f(ctx(), 0x004FFF50, 0.25f);
        st<u16>(ctx(), 0x004FFF58, 501);
        st<u16>(ctx(), 0x004FFF5A, 502);
        st<u16>(ctx(), 0x004FFF5C, 503);
        // The event's matrix turns +z into +x and stands at (10, 0, 5).
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), k_matrix + 4 * k, 0.0f);  // no poll: test set-up
        vec(k_matrix, 0.0f, 0.0f, -1.0f, 0.0f);
        vec(k_matrix + 16, 0.0f, 1.0f, 0.0f, 0.0f);
        vec(k_matrix + 32, 1.0f, 0.0f, 0.0f, 0.0f);
        vec(k_matrix + 48, 10.0f, 0.0f, 5.0f, 1.0f);
    }
    static TrailEffectTest* me() { return static_cast<TrailEffectTest*>(current()); }
    static void fake_create(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        u32 v = 0;
        if (!me()->creates.empty()) {
            v = me()->creates.front();
            me()->creates.pop_front();
        }
        ret(ctx, v);
    }
    static void fake_place(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        u32 m = arg<1>(ctx);
        me()->placed_rows.push_back({ld_f(ctx, m + 48), ld_f(ctx, m + 52), ld_f(ctx, m + 56), ld_f(ctx, m + 60)});
    }
    static void fake_param(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        me()->alphas.push_back(ld_f(ctx, arg<2>(ctx) + 12));
    }
    static void fake_row3(GuestContext* ctx, u32) {
        for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, arg<0>(ctx) + k, ld<u32>(ctx, arg<1>(ctx) + 48 + k));  // no poll: host fake
    }
    static void fake_translation(GuestContext* ctx, u32) {
        u32 m = arg<0>(ctx);
        for (u32 k = 0; k < 16; ++k) st_f(ctx, m + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, m + 48 + k, ld<u32>(ctx, arg<1>(ctx) + k));  // no poll: host fake
    }
    void start() {
        creates.push_back(k_obj);
        call(ctx(), func_003399E0, 0u, k_rec, k_combat_a, k_matrix);
    }
    void step(f32 t) { call(ctx(), func_00339420, 0u, k_rec, t); }
    u32 slot() { return ld<u32>(ctx(), k_rec + 28); }
    f32 at(u32 o) { return ld_f(ctx(), k_rec + o); }
    std::vector<u32> created_ids() {
        std::vector<u32> r;
        for (const Call& c : calls_to(k_own_create)) r.push_back(c.a[1]);
        return r;
    }
};

TEST_F(TrailEffectTest, StartFliesAlongTheEventMatrixFromThirtyStepsBack) {
    start();
    EXPECT_EQ(ld<u8>(ctx(), k_rec), 1u);
    EXPECT_EQ(ld<u8>(ctx(), k_rec + 1), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_rec + 20), k_obj);
    EXPECT_EQ(ld<u32>(ctx(), k_rec + 24), k_combat_a);
    ASSERT_EQ(calls_to(k_own_create).size(), 1u);
    const Call c = calls_to(k_own_create)[0];
    EXPECT_EQ(c.a[1], 164u);
    EXPECT_EQ(c.a[2], 0u);
    EXPECT_EQ(c.a[3], 0x77u);
    EXPECT_EQ(c.a[4], 0u);
    EXPECT_EQ(calls_to(k_rotate_x)[0].a[1], 0x004B8EA0u);  // the tilt from the executable's data
    // Velocity: 2.0 along the matrix's +z (world +x), its w from the executable's data.
    EXPECT_FLOAT_EQ(at(96), 2.0f);
    EXPECT_FLOAT_EQ(at(100), 0.0f);
    EXPECT_FLOAT_EQ(at(104), 0.0f);
    EXPECT_EQ(at(108), 0.25f);
    // Start 30 steps back from the event's point; rotation rows copied.
    EXPECT_FLOAT_EQ(at(80), -50.0f);
    EXPECT_FLOAT_EQ(at(88), 5.0f);
    EXPECT_EQ(at(92), 1.0f);
    EXPECT_EQ(at(64), 1.0f);
    ASSERT_EQ(placed_rows.size(), 1u);
    EXPECT_FLOAT_EQ(placed_rows[0][0], -50.0f);
    // The pool's slot, a sphere of the owner's radius, parked far above.
    ASSERT_NE(slot(), 0u);
    EXPECT_EQ(HitVolume::type.get(ctx(), slot()), 1u);
    EXPECT_EQ(HitVolume::sphere_radius.get(ctx(), slot()), 2.5f);
    EXPECT_EQ(ld_f(ctx(), slot() + 612), 10000.0f);
    EXPECT_EQ(ld_f(ctx(), slot() + 560), 1.0f);
}

TEST_F(TrailEffectTest, FailedStartLeavesTheRecordIdleAfterReleasingTheOldFlight) {
    start();
    u32 old_slot = slot();
    calls.clear();
    call(ctx(), func_003399E0, 0u, k_rec, k_combat_a, k_matrix);  // nothing created
    EXPECT_EQ(ld<u8>(ctx(), k_rec), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_rec + 20), 0u);
    EXPECT_EQ(slot(), 0u);
    EXPECT_EQ(HitVolume::active.get(ctx(), old_slot), 0u);
    ASSERT_EQ(calls_to(k_release).size(), 1u);
    EXPECT_EQ(calls_to(k_release)[0].a[0], k_obj);
    calls.clear();
    step(1.0f);  // an idle record does nothing
    EXPECT_TRUE(calls.empty());
}

TEST_F(TrailEffectTest, TrailStartsOnceTheAgePassesThirtyAndCyclesItsIds) {
    start();
    placed_rows.clear();
    for (int n = 0; n < 35; ++n) step(1.0f);  // the age reaches 30.0 exactly on the 30th step: no trail yet
    EXPECT_EQ(calls_to(k_own_create).size(), 1u);
    EXPECT_EQ(at(8), 5.0f);
    creates = {k_trail, k_trail, k_trail, k_trail};
    for (int n = 0; n < 19; ++n) step(1.0f);  // trails on the 36th, 42nd, 48th and 54th step
    std::vector<u32> ids = created_ids();
    EXPECT_EQ(ids, (std::vector<u32>{164, 501, 502, 503, 501}));
    const Call t = calls_to(k_own_create)[1];
    EXPECT_EQ(t.a[3], 0x77u);
    EXPECT_EQ(t.a[4], k_battle + 608);
    ASSERT_FALSE(calls_to(k_clock).empty());
    EXPECT_EQ(calls_to(k_clock)[0].f[0], 6.0f);  // the clock before its 6.0 is taken off
    EXPECT_EQ(at(8), 0.0f);
    EXPECT_EQ(ld<u32>(ctx(), k_rec + 16), 1u);
    // The record moved 2.0 per step, and follows with its slot.
    EXPECT_FLOAT_EQ(at(80), -50.0f + 2.0f * 54);
    EXPECT_FLOAT_EQ(ld_f(ctx(), slot() + 608), at(80));
    // The trail object lies 20 velocities behind the effect placed before it in the frame.
    bool found = false;
    for (size_t k = 1; k < placed_rows.size() && !found; ++k)
        if (placed_rows[k][0] != placed_rows[k - 1][0] - 40.0f) continue;
        else found = true;
    EXPECT_TRUE(found);
}

TEST_F(TrailEffectTest, AClockOfThirteenMakesTwoTrailsInOneFrame) {
    start();
    st_f(ctx(), k_rec + 4, 31.0f);
    st_f(ctx(), k_rec + 8, 12.0f);
    st<u32>(ctx(), k_rec + 16, 2);
    creates = {k_trail, 0};  // the second cannot be created: the index and clock still advance
    step(1.0f);
    EXPECT_EQ(created_ids(), (std::vector<u32>{164, 503, 501}));
    ASSERT_EQ(calls_to(k_clock).size(), 1u);
    EXPECT_EQ(calls_to(k_clock)[0].f[0], 13.0f);
    EXPECT_EQ(at(8), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), k_rec + 16), 1u);
}

TEST_F(TrailEffectTest, ContactLeavesOneImpactThenFadesOverTen) {
    start();
    step(1.0f);
    u32 s = slot();
    f32 x_at_contact = at(80);
    f32 slot_x = ld_f(ctx(), s + 608);
    HitVolume::hit_b.set(ctx(), s, 1);
    calls.clear();
    step(1.0f);
    ASSERT_EQ(calls_to(k_impact).size(), 1u);
    EXPECT_EQ(calls_to(k_impact)[0].a[0], 0x88u);
    EXPECT_EQ(calls_to(k_impact)[0].a[1], k_rec + 32);
    EXPECT_EQ(calls_to(k_impact)[0].a[2], 43u);
    EXPECT_EQ(ld<u8>(ctx(), k_rec + 1), 1u);
    EXPECT_EQ(at(12), 10.0f);
    EXPECT_EQ(at(80), x_at_contact);  // the contact frame does not move
    st_f(ctx(), k_rec + 4, 100.0f);  // no trail while ending, whatever the age
    for (int n = 0; n < 3; ++n) step(2.5f);
    EXPECT_EQ(alphas, (std::vector<f32>{0.75f, 0.5f, 0.25f}));
    EXPECT_FLOAT_EQ(at(80), x_at_contact + 3 * 5.0f);
    EXPECT_EQ(ld_f(ctx(), s + 608), slot_x);  // the slot stays where it was
    EXPECT_EQ(calls_to(k_impact).size(), 1u);
    EXPECT_EQ(calls_to(k_own_create).size(), 0u);
    step(2.5f);  // the fade runs out: released
    EXPECT_EQ(ld<u8>(ctx(), k_rec), 0u);
    EXPECT_EQ(slot(), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_rec + 20), k_obj);  // the release leaves the object word
    EXPECT_EQ(calls_to(k_release).size(), 1u);
    EXPECT_EQ(alphas.size(), 3u);
}

TEST_F(TrailEffectTest, EndsWhenItsObjectStopsAndFliesWithoutSlotWithoutOwner) {
    start();
    answers[k_busy] = 0;
    step(1.0f);
    EXPECT_EQ(ld<u8>(ctx(), k_rec), 0u);
    EXPECT_EQ(calls_to(k_release).size(), 1u);

    answers[k_busy] = 1;
    st<u32>(ctx(), k_combat_vt + FighterCombat::slot_pool_owner, k_create);  // a fake answering 0
    start();
    EXPECT_EQ(ld<u8>(ctx(), k_rec), 1u);
    EXPECT_EQ(slot(), 0u);
    for (int n = 0; n < 3; ++n) step(1.0f);
    EXPECT_TRUE(calls_to(k_impact).empty());
    EXPECT_EQ(ld<u8>(ctx(), k_rec), 1u);
}

// The Japanese trail effect (start 0x33EB50, step 0x33E590) and chain step (0x33E1B0): the same
// steps over the Japanese battle state, stopping at the tilt and the chain layouts, which the
// Japanese program does not place.
TEST_F(TrailEffectTest, JapaneseTwinsStopAtTheUnplacedTiltAndLayouts) {
    install(1, {k_release, k_clock, k_impact},
            {{k_own_create, 4, fake_create, "create"}, {k_place, 4, fake_place, "place"},
             {k_param, 4, fake_param, "parameter"}, {k_default, 4, fake_identity, "default matrix"},
             {k_busy, 4, fake, "busy"}});
    st<u32>(ctx(), k_combat_vt + FighterCombat::slot_create, k_own_create);
    st<u32>(ctx(), battle_state_ptr.eu, 0);
    st<u32>(ctx(), 0x005070C0, k_battle);
    creates.push_back(k_obj);
    EXPECT_DEATH(call_ptr(ctx(), 0x0033EB50, 0u, k_rec, k_combat_a, k_matrix), "the trail effect's tilt");

    // A fading record whose time runs out ends without a placement.
    namespace Trail = modes_d::TrailEffectRecord;
    Trail::active.set(ctx(), k_rec, 1);
    Trail::object.set(ctx(), k_rec, k_obj);
    Trail::ending.set(ctx(), k_rec, 1);
    Trail::fade_timer.set(ctx(), k_rec, 0.5f);
    call_ptr(ctx(), 0x0033E590, 0u, k_rec, 1.0f);
    EXPECT_EQ(Trail::active.get(ctx(), k_rec), 0);
    EXPECT_EQ(calls_to(k_release).size(), 1u);
    Trail::active.set(ctx(), k_rec, 1);
    Trail::fade_timer.set(ctx(), k_rec, 5.0f);
    EXPECT_DEATH(call_ptr(ctx(), 0x0033E590, 0u, k_rec, 1.0f), "the trail effect's tilt");

    // A held chain does nothing; a free one stops at the layouts.
    u32 chain = 0x00620000, manager = 0x00630000, counts = 0x00631000, parts = 0x00632000, table = 0x00633000;
    modes_d::ChainRecord::held.set(ctx(), chain, 1);
    call_ptr(ctx(), 0x0033E1B0, 0u, chain, manager);
    modes_d::ChainRecord::held.set(ctx(), chain, 0);
    st<u32>(ctx(), manager + 732, counts);
    st<u16>(ctx(), counts + 16, 1);
    st<u32>(ctx(), manager + 772, parts);
    st<u32>(ctx(), parts + 52, table);
    EXPECT_DEATH(call_ptr(ctx(), 0x0033E1B0, 0u, chain, manager), "func_00338880");
}

}  // namespace
}  // namespace modes_d_test
