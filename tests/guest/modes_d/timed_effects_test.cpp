// The timed effect record's life of 30.0 and its restart, and the target effect's drop onto the
// floor with its slot switched off at the launch.
#include <deque>

#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"
#include "tests/guest/modes_d/matrix_fakes.h"

namespace guest {
GUEST_DECLARE_EU(func_00333AB0);
GUEST_DECLARE_EU(func_003339B0);
GUEST_DECLARE_EU(func_003338A0);
GUEST_DECLARE_EU(func_00333960);
GUEST_DECLARE_EU(func_00333510);
}  // namespace guest

namespace modes_d_test {
namespace {

using namespace modes_a_test;

constexpr u32 k_own_create = 0x00D100F0;
constexpr u32 k_rec = 0x00600000, k_src = 0x00601000, k_target = 0x00602000, k_obj = 0x00610000, k_obj2 = 0x00611000,
              k_obj_vt = 0x00D80000;
constexpr u32 k_param = 0x00D80120, k_place = 0x00D80130;
constexpr u32 k_default = 0x0013AEA0, k_translate = 0x00164B80, k_copy = 0x0013ADA0, k_probe = 0x0023D350,
              k_long_probe = 0x0023D570;

// Covers two records that share the same object and probe fakes. creates scripts what each create
// returns, and placed_y keeps the height of each placement in call order.
class TimedEffectsTest : public CombatTest {
protected:
    std::deque<u32> creates;
    std::vector<f32> placed_y;
    // The answers of the two floor probes, where nonzero means a hit.
    u32 probe = 0, long_probe = 0;
    void SetUp() override {
        CombatTest::SetUp();
        std::vector<GuestFunctionRecord> extra;
        extra.push_back({k_param, 4, fake, "parameter"});
        extra.push_back({k_own_create, 4, fake_create, "create"});
        extra.push_back({k_place, 4, fake_place, "place"});
        extra.push_back({k_default, 4, fake_identity, "default matrix"});
        extra.push_back({k_translate, 4, fake_matrix_translate, "translation"});
        extra.push_back({k_copy, 4, fake_matrix_copy, "matrix copy"});
        extra.push_back({k_probe, 4, fake_probe, "probe"});
        extra.push_back({k_long_probe, 4, fake_probe, "long probe"});
        install(0, extra);
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_create, k_own_create);
        build_combat(k_combat_a);
        // Both objects share one vtable, so a logged call tells them apart only by its first
        // argument.
        for (u32 o : {k_obj, k_obj2}) st<u32>(ctx(), o + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 104, k_param);
        st<u32>(ctx(), k_obj_vt + 116, k_place);
        st<u32>(ctx(), battle_state_ptr.eu, k_battle);
        // A marker value that must come back as the fourth argument of the timed effect's create
        // call.
        st<u32>(ctx(), k_battle + 660, 0x77);
    }
    // The fakes are plain functions without an object, so they reach the queues through the
    // running fixture. The cast is unchecked and holds only while that fixture is of this class.
    static TimedEffectsTest* me() { return static_cast<TimedEffectsTest*>(current()); }
    static void fake_create(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        auto& q = me()->creates;
        // With the queue empty the create returns 0, which the last target launch uses as its
        // failure case.
        u32 v = q.empty() ? 0 : q.front();
        if (!q.empty()) q.pop_front();
        ret(ctx, v);
    }
    static void fake_place(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        // Offset 52 is the y of the translation row, which starts at 48.
        me()->placed_y.push_back(ld_f(ctx, arg<1>(ctx) + 52));
    }
    // Either probe moves the copy to y 4.0 and answers as the test sets it.
    static void fake_probe(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        // Written even when the probe answers 0, so a launch that used the height without checking
        // the answer would fail the case where both miss.
        st_f(ctx, arg<2>(ctx) + 4, 4.0f);
        ret(ctx, entry == k_probe ? me()->probe : me()->long_probe);
    }
};

TEST_F(TimedEffectsTest, TimedEffectLivesThirtySteps) {
    st<u32>(ctx(), k_rec + 4, 0x1234);
    // The id is cut to its low 16 bits: 0x1013F is stored as 0x13F. Setting up the record makes no
    // calls.
    call(ctx(), func_00333AB0, 0u, k_rec, 0x1013Fu);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(TimedEffectRecord::object_id.get(ctx(), k_rec), 0x13Fu);
    EXPECT_EQ(TimedEffectRecord::object.get(ctx(), k_rec), 0u);
    // The word at +128 of the source is handed on as the create call's third argument, and the
    // vector at +48 gives the position.
    st<u32>(ctx(), k_src + 128, 0x00650000);
    vec(k_src + 48, 1.0f, 6.0f, 3.0f);
    creates = {k_obj, k_obj2};
    call(ctx(), func_003339B0, 0u, k_rec, k_combat_a, k_src);
    auto cr = calls_to(k_own_create);
    ASSERT_EQ(cr.size(), 1u);
    EXPECT_EQ((std::vector<u32>{cr[0].a[1], cr[0].a[2], cr[0].a[3], cr[0].a[4]}), (std::vector<u32>{0x13F, 0x00650000, 0x77, 0}));
    EXPECT_EQ(placed_y.at(0), 6.0f);
    // Starts at 1, so this makes 29 steps of 1.0 and the record must still be active with its
    // object untouched.
    for (int k = 1; k < 30; ++k) call(ctx(), func_003338A0, 0u, k_rec, 1.0f);
    EXPECT_EQ(TimedEffectRecord::active.get(ctx(), k_rec), 1u);
    EXPECT_TRUE(calls_to(k_param).empty());
    // The thirtieth step uses up the life: the record goes idle and its object gets a single
    // parameter call.
    call(ctx(), func_003338A0, 0u, k_rec, 1.0f);
    EXPECT_EQ(TimedEffectRecord::active.get(ctx(), k_rec), 0u);
    ASSERT_EQ(calls_to(k_param).size(), 1u);
    EXPECT_EQ(calls_to(k_param)[0].a[0], k_obj);
    // A restart over a shown object lets it go; active without an object goes idle silently.
    call(ctx(), func_003339B0, 0u, k_rec, k_combat_a, k_src);
    // Drops the log of the previous start, so that the first parameter call seen below belongs to
    // the restart over k_obj2.
    calls.clear();
    creates = {k_obj};
    call(ctx(), func_003339B0, 0u, k_rec, k_combat_a, k_src);
    EXPECT_EQ(calls_to(k_param).at(0).a[0], k_obj2);
    // Forces the state of an active record with no object, which the step must end without calling
    // through a null object.
    TimedEffectRecord::object.set(ctx(), k_rec, 0);
    calls.clear();
    call(ctx(), func_003338A0, 0u, k_rec, 1.0f);
    EXPECT_EQ(TimedEffectRecord::active.get(ctx(), k_rec), 0u);
    EXPECT_TRUE(calls.empty());
    // Stopping a record that is already idle makes no calls either.
    call(ctx(), func_00333960, 0u, k_rec);
    EXPECT_TRUE(calls.empty());
}

// The target: 10.0 below the first probe's hit, below the second's when only it hits, or the
// target itself when neither does; the slot starts switched off; a relaunch forgets the old
// object without a call.
TEST_F(TimedEffectsTest, TargetDropsOntoTheFloor) {
    // Set once for all three cases. The last one expects 20.0, so the earlier launches must not
    // have written the probe's result back into the target.
    vec(k_target, 1.0f, 20.0f, 3.0f);
    struct Case {
        u32 probe, long_probe;
        // A hit gives the probe's 4.0 less 10.0, so -6.0; a double miss keeps the target's own
        // 20.0.
        f32 y;
    } cases[] = {{1, 0, -6.0f}, {0, 1, -6.0f}, {0, 0, 20.0f}};
    for (const Case& c : cases) {
        probe = c.probe;
        long_probe = c.long_probe;
        placed_y.clear();
        calls.clear();
        creates = {k_obj};
        // The record is not reset between cases, so the second and third launches run over one
        // that is still active. The third argument is filler that no check depends on.
        call(ctx(), func_00333510, 0u, k_rec, k_combat_a, 0xDEADu, k_target);
        EXPECT_EQ(TargetEffectRecord::active.get(ctx(), k_rec), 1u);
        EXPECT_EQ(calls_to(k_own_create).at(0).a[1], 321u);
        EXPECT_EQ(calls_to(k_own_create).at(0).a[4], k_battle + 608);
        EXPECT_EQ(placed_y.at(0), c.y);
        u32 s = TargetEffectRecord::slot.get(ctx(), k_rec);
        EXPECT_EQ(HitVolume::type.get(ctx(), s), HitVolume::sphere);
        // The slot's position must match the placed object's height, even though the slot is
        // inactive.
        EXPECT_EQ(ld_f(ctx(), s + 608 + 4), c.y);
        EXPECT_EQ(HitVolume::active.get(ctx(), s), 0u);  // switched off
        EXPECT_TRUE(calls_to(k_param).empty());
    }
    // With no object to create, the launch must leave the record idle and clear the object kept
    // from the last case.
    creates = {};
    call(ctx(), func_00333510, 0u, k_rec, k_combat_a, 0u, k_target);
    EXPECT_EQ(TargetEffectRecord::active.get(ctx(), k_rec), 0u);
    EXPECT_EQ(TargetEffectRecord::object.get(ctx(), k_rec), 0u);
}

}  // namespace
}  // namespace modes_d_test
