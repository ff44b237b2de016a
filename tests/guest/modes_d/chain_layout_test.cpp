// The transition mode's chain layouts: the per-frame choice between the taut and the simulated
// layout, the taut walk 0.6 apart along the scene points (passing a target and turning back, the
// straight tail, links stacked on the first point, a long path), and the simulated layout's table
// step, parameters, reference points and links; over host fakes for the matrix services.
#include <array>

#include "guest/modes_d/chain_records.h"
#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE2(func_00339040, 0x00339040, 0x0033E1B0);
}  // namespace guest

namespace modes_d_test {
namespace {

using namespace modes_a_test;

constexpr u32 k_chain = 0x00700000, k_nodes = 0x00740000, k_parts = 0x00748000, k_root = 0x00749000,
              k_root_vt = 0x00D80000, k_show = 0x00D80100, k_manager = 0x00750000, k_counter = 0x00758000,
              k_part_list = 0x00758100, k_present_table = 0x00759000, k_present = 0x0075A000, k_records = 0x00760000,
              k_manager_vt = 0x00D90000, k_on = 0x00D90100, k_vector = 0x00D90110, k_entries = 0x00780000,
              k_manager_matrix = 0x00790000, k_offsets = 0x007A0000;
constexpr u32 k_record_of = 0x00151560, k_dirty = 0x002A1E20, k_look_at = 0x00147BE0, k_rotate_x = 0x00180B40,
              k_rotate_y = 0x0013AE00, k_length = 0x002AD340, k_default = 0x0013AEA0, k_entry = 0x0030B5E0,
              k_table_step = 0x0030B390, k_param_defaults = 0x0030A700, k_param_part = 0x0030A760,
              k_point_count = 0x001E8950, k_element_of = 0x00158A30;

// Host copy of what the table step receives. It holds values rather than guest addresses, so a
// test can still check them after the layout has returned and its parameter block may have been
// reused.
struct Capture {
    std::array<f32, 4> b, unit, points[30];
    f32 small, y;
    u8 flag;
    u32 manager, table, points_at;
    u16 count;
};

class ChainLayoutTest : public CombatTest {
protected:
    std::vector<Capture> steps;

    void SetUp() override {
        CombatTest::SetUp();
        // The names in the first list answer from answers and float_answers; those in the second
        // run host code. The answers set further down are defaults that a test may override before
        // run().
        install(0, {k_show, k_dirty, k_rotate_x, k_rotate_y, k_param_defaults, k_param_part, k_point_count, k_on},
                {{k_record_of, 4, fake_record_of, "scene record"},
                 {k_element_of, 4, fake_element_of, "scene record by name"}, {k_look_at, 4, fake_look_at, "look-at"},
                 {k_length, 4, fake_length, "length"}, {k_default, 4, fake_identity, "default matrix"},
                 {k_entry, 4, fake_entry, "table entry"}, {k_table_step, 4, fake_table_step, "table step"},
                 {k_vector, 4, fake_vector, "manager vector"}});
        // Eight matches the eight table rows filled in by the simulated layout test; the two have
        // to change together.
        answers[k_point_count] = 8;
        float_answers[k_on] = 1.0f;
        // Links are 768 bytes apart from +16, so the eighteenth ends at 16 + 18 * 768 = 13840, the
        // offset at which the simulated layout's table begins. Each link needs both its element
        // list at +0 and its node at +4.
        for (u32 j = 0; j < 18; ++j) {
            u32 link = k_chain + 16 + 768 * j;
            st<u32>(ctx(), link, k_parts + 0x10 * j);
            st<u32>(ctx(), link + 4, node(j));
        }
        // Every link's element list names one root object.
        for (u32 j = 0; j < 18; ++j) st<u32>(ctx(), k_parts + 0x10 * j + 256, k_root);  // no poll: test set-up
        // The show call is reached through the root's table at +16, slot +28. All links share this
        // root, so the number of show calls counts links, not distinct objects.
        st<u32>(ctx(), k_root + 16, k_root_vt);
        st<u32>(ctx(), k_root_vt + 28, k_show);
        // The three halfwords are the ids of the scene points the chain runs through, and the same
        // ids index the presence table below.
        st<u16>(ctx(), k_chain + 2, 1);
        st<u16>(ctx(), k_chain + 4, 2);
        st<u16>(ctx(), k_chain + 6, 3);
        // A zero halfword at +16 of this counter stops both layouts, so the set-up makes it 1 for
        // the tests that don't vary it.
        st<u32>(ctx(), k_manager + 732, k_counter);
        st<u16>(ctx(), k_counter + 16, 1);
        // Presence is looked up through two pointers: manager +772 leads to the list, and list +52
        // to a table with one 16-byte row per id.
        st<u32>(ctx(), k_manager + 772, k_part_list);
        st<u32>(ctx(), k_part_list + 52, k_present_table);
        for (u32 id = 1; id <= 3; ++id) present(id, true);
        st<u32>(ctx(), k_manager + 276, k_manager_vt);
        st<u32>(ctx(), k_manager_vt + 236, k_on);
        st<u32>(ctx(), k_manager_vt + 244, k_vector);
        st<u32>(ctx(), k_manager + 912, k_manager_matrix);
        identity(k_manager_matrix);
        // The manager gets a place far from the origin but no rotation. A vector that should only
        // be rotated would show 50, 60 or 70 if the place were added by mistake.
        vec(k_manager_matrix + 48, 50.0f, 60.0f, 70.0f);
        // Ids 1 to 3 are the chain's points and 4 to 11 the simulated layout's reference frames,
        // so twelve records cover both.
        for (u32 id = 0; id < 12; ++id) identity(scene(id) + 64);  // no poll: test set-up
        // The first offset goes to the anchor of entry 0, the second to the table step's
        // parameters. Their values differ so that a swap would fail the checks.
        vec(k_offsets, 0.15f, 0.15f, 0.0f);
        vec(k_offsets + 16, -0.35f, 0.4f, 0.3f);
    }
    static ChainLayoutTest* me() { return static_cast<ChainLayoutTest*>(current()); }
    static u32 node(u32 j) { return k_nodes + 0x100 * j; }
    // Records are 288 bytes apart. The matrix starts at +64, so its row 3, the place the tests
    // write, is at +112.
    static u32 scene(u32 id) { return k_records + 288 * id; }
    void identity(u32 m) {
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), m + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: test set-up
    }
    void present(u32 id, bool yes) {
        st<u32>(ctx(), k_present_table + 16 * id, yes ? k_present + 16 * id : 0);
        // Only the low half counts for presence; the set high half proves that it is ignored. For
        // an absent id the zero pointer in the table is what decides.
        st<u32>(ctx(), k_present + 16 * id + 8, 0xFFFF0001u);
    }
    static void fake_record_of(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        // The mask keeps just the 16-bit id, so leftover high bits in the argument register cannot
        // select a wrong record.
        ret(ctx, scene(arg<1>(ctx) & 0xFFFF));
    }
    static void fake_element_of(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        ret(ctx, scene(arg<1>(ctx) & 0xFFFF));
    }
    static void fake_entry(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        ret(ctx, k_entries + 112 * (arg<1>(ctx) & 0xFFFF));
    }
    // An identity with row 3 at the eye.
    static void fake_look_at(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        u32 m = arg<0>(ctx);
        std::array<u32, 4> eye;
        // The eye is copied out before the matrix is written, so the result holds even if the two
        // share memory.
        for (u32 k = 0; k < 4; ++k) eye[k] = ld<u32>(ctx, arg<1>(ctx) + 4 * k);  // no poll: host fake
        for (u32 k = 0; k < 16; ++k) st_f(ctx, m + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        for (u32 k = 0; k < 4; ++k) st<u32>(ctx, m + 48 + 4 * k, eye[k]);  // no poll: host fake
        // The target is saved at the time of the call, because a caller may reuse one buffer for
        // every link and leave only the last value there.
        me()->look_to.push_back({ld_f(ctx, arg<2>(ctx)), ld_f(ctx, arg<2>(ctx) + 4), ld_f(ctx, arg<2>(ctx) + 8),
                                 ld_f(ctx, arg<2>(ctx) + 12)});
    }
    // This one makes no fake() call, so lengths are computed for real but leave no entry of their
    // own in calls.
    static void fake_length(GuestContext* ctx, u32) {
        f32 x = ld_f(ctx, arg<0>(ctx)), y = ld_f(ctx, arg<0>(ctx) + 4), z = ld_f(ctx, arg<0>(ctx) + 8);
        ret_f(ctx, __builtin_sqrtf(x * x + y * y + z * z));
    }
    static void fake_vector(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        // Only the second component is written; the table step must later see this 3.5 at +36 of
        // its parameters.
        st_f(ctx, arg<0>(ctx) + 4, 3.5f);
    }
    static std::array<f32, 4> row(GuestContext* ctx, u32 v) {
        return {ld_f(ctx, v), ld_f(ctx, v + 4), ld_f(ctx, v + 8), ld_f(ctx, v + 12)};
    }
    static void fake_table_step(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        u32 p = arg<1>(ctx);
        Capture c{};
        c.b = row(ctx, p + 16);
        c.unit = row(ctx, p + 64);
        c.small = ld_f(ctx, p + 32);
        c.y = ld_f(ctx, p + 36);
        c.flag = ld<u8>(ctx, p + 42);
        c.manager = ld<u32>(ctx, p + 48);
        c.table = ld<u32>(ctx, p + 52);
        c.points_at = ld<u32>(ctx, p + 56);
        c.count = ld<u16>(ctx, p + 60);
        // All 30 points are copied whatever the count says, so the test can also check the ones
        // past the count.
        for (u32 i = 0; i < 30; ++i) c.points[i] = row(ctx, c.points_at + 16 * i);  // no poll: host fake
        me()->steps.push_back(c);
    }
    void run(u32 flag) {
        // Only the flag varies between tests. The closing 0.5 is the step that the simulated
        // layout hands on to the table step.
        call(ctx(), func_00339040, 0u, k_chain, k_manager, 0u, 0u, k_offsets, k_offsets + 16, flag, 0.5f);
    }
    std::array<f32, 4> pos(u32 j) { return row(ctx(), node(j) + 48); }
    // One target per look-at call, in call order. Clearing calls does not empty it, so a test that
    // runs twice and reads it must clear it too.
    std::vector<std::array<f32, 4>> look_to;
};

TEST_F(ChainLayoutTest, DispatcherChoosesTheLayout) {
    struct Case {
        u8 hidden;
        u16 count;
        bool second_present;
        u32 flag;
        size_t taut, simulated;
    };
    // A hidden chain or a zero count gives no layout. Otherwise a missing second point or a
    // nonzero low flag byte gives the simulated one. The flag 0x100 has a zero low byte and so
    // still gives the taut layout.
    for (const Case& c : {Case{1, 1, true, 0, 0, 0}, Case{0, 0, true, 0, 0, 0}, Case{0, 1, false, 0, 0, 1},
                          Case{0, 1, true, 1, 0, 1}, Case{0, 1, true, 0x100, 1, 0}, Case{0, 1, true, 0, 1, 0},
                          Case{0, 1, false, 1, 0, 1}}) {
        calls.clear();
        st<u8>(ctx(), k_chain + 1, c.hidden);
        st<u16>(ctx(), k_counter + 16, c.count);
        present(2, c.second_present);
        run(c.flag);
        // The taut layout reads the three points without asking the manager; the simulated one asks.
        EXPECT_EQ(calls_to(k_on).size(), c.simulated) << int(c.hidden) << c.count << c.flag;
        // The taut layout makes five record look-ups and the simulated one a single look-up, so
        // the count also tells which of them ran.
        EXPECT_EQ(calls_to(k_record_of).size(), c.taut ? 5u : c.simulated) << int(c.hidden) << c.count << c.flag;
        if (c.hidden) { EXPECT_TRUE(calls.empty()); }
    }
    // An object whose low half of +8 is 0 is not present.
    calls.clear();
    present(2, true);
    // The pointer stays valid here, so the zero low half alone must turn the choice to the
    // simulated layout.
    st<u32>(ctx(), k_present + 16 * 2 + 8, 0xFFFF0000u);
    run(0);
    EXPECT_EQ(calls_to(k_on).size(), 1u);
}

TEST_F(ChainLayoutTest, TautWalkPassesATargetTurnsBackAndRunsOnStraight) {
    vec(scene(1) + 112, 0.0f, 0.0f, 0.0f);
    vec(scene(2) + 112, 1.0f, 0.0f, 0.0f);
    vec(scene(3) + 112, 1.0f, 0.0f, 0.0f);  // its -X axis puts the fourth point at the origin
    run(0);
    // From 0 the walk reaches 0.6, then 1.2, past the target at 1. The next target lies behind, so
    // it returns to 0.6 and 0.0, and the links left over keep the last direction in steps of -0.6.
    const f32 want[18] = {0.6f, 1.2f, 0.6f, 0.0f, -0.6f, -1.2f, -1.8f, -2.4f, -3.0f,
                          -3.6f, -4.2f, -4.8f, -5.4f, -6.0f, -6.6f, -7.2f, -7.8f, -8.4f};
    for (u32 j = 0; j < 18; ++j) {
        EXPECT_NEAR(pos(j)[0], want[j], 1e-4f) << j;
        EXPECT_NEAR(pos(j)[1], 0.0f, 1e-5f) << j;
        EXPECT_EQ(pos(j)[3], 1.0f) << j;
    }
    // Each link looks from its predecessor, from the eye's small offset.
    ASSERT_EQ(look_to.size(), 17u);
    EXPECT_NEAR(look_to[0][0], 0.6f, 1e-4f);
    EXPECT_NEAR(look_to[1][0], -0.6f, 1e-4f);
    ASSERT_EQ(calls_to(k_look_at).size(), 17u);
    Call first = calls_to(k_look_at)[0];
    EXPECT_EQ(ld_f(ctx(), first.a[1]), 0.01f);
    EXPECT_EQ(calls_to(k_rotate_x).size(), 17u);
    EXPECT_EQ(calls_to(k_rotate_x)[0].a[1], 0x004FFF6Cu);
    EXPECT_EQ(calls_to(k_rotate_y)[0].a[1], 0x004FFF70u);
    // Every link shown, every node marked.
    EXPECT_EQ(calls_to(k_show).size(), 18u);
    for (const Call& c : calls_to(k_show)) EXPECT_EQ(c.a[1], 0u);
    EXPECT_EQ(calls_to(k_dirty).size(), 18u + 17u + 1u);
}

TEST_F(ChainLayoutTest, TautLinksStackOnTheFirstPointWhenThePathIsShort) {
    // The scale of 0.1 shortens the X axis, so the fourth point is only 0.1 from the third and the
    // whole path is shorter than one 0.6 step. This loop also overwrites row 3, so the places must
    // be set after it.
    for (u32 k = 0; k < 16; ++k) st_f(ctx(), scene(3) + 64 + 4 * k, k % 5 == 0 ? 0.1f : 0.0f);  // no poll: a small frame
    for (u32 id = 1; id <= 3; ++id) vec(scene(id) + 112, 1.0f, 2.0f, 3.0f);  // row 3 of each record's matrix
    // A marker that the look-at fake never writes, so the final comparison cannot pass just
    // because both nodes were left untouched.
    st_f(ctx(), node(0) + 0, 7.0f);
    run(0);
    for (u32 j = 0; j < 18; ++j) {
        EXPECT_EQ(pos(j)[0], 1.0f) << j;
        EXPECT_EQ(pos(j)[2], 3.0f) << j;
    }
    // Links on the same spot differ by zero, so the target has no direction, only w at 1.
    for (const auto& t : look_to) EXPECT_EQ(t, (std::array<f32, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(ld_f(ctx(), node(0)), ld_f(ctx(), node(1)));  // link 0 takes link 1's rotation
}

TEST_F(ChainLayoutTest, TautLongPathCoversItsBeginning) {
    vec(scene(1) + 112, 0.0f, 0.0f, 0.0f);
    vec(scene(2) + 112, 3.3f, 0.0f, 0.0f);
    vec(scene(3) + 112, 30.0f, 0.0f, 0.0f);
    run(0);
    // The corner at 3.3 is no multiple of 0.6: link 4 is at 3.0 and link 5 at 3.6, so the spacing
    // carries on across it. The last link, at 10.8, is still far from the point at 30.
    for (u32 j = 0; j < 18; ++j) EXPECT_NEAR(pos(j)[0], 0.6f * (j + 1), 1e-4f) << j;
}

TEST_F(ChainLayoutTest, SimulatedLayoutStepsTheTableAndPlacesTheLinks) {
    // With the flag at 0, the absent third point is what selects the simulated layout; the
    // dispatcher test covers the second point.
    present(3, false);
    vec(scene(1) + 112, 1.0f, 2.0f, 3.0f);
    for (u32 i = 0; i < 8; ++i) {
        // Each 20-byte row holds a local offset in its first three floats and, at +16, the id of
        // the frame it belongs to.
        u32 e = 0x004A8ED0 + 20 * i;
        st_f(ctx(), e, (f32)i);
        st_f(ctx(), e + 4, 0.5f);
        st_f(ctx(), e + 8, 0.0f);
        st<u16>(ctx(), e + 16, (u16)(4 + i));
        vec(scene(4 + i) + 112, 100.0f, 0.0f, 0.0f);
    }
    for (u32 j = 0; j < 18; ++j) {
        // The faked table step moves nothing, so these places and the directions at +32 reach the
        // links unchanged, except for entry 0, which the layout pins.
        vec(k_entries + 112 * j + 16, 0.0f, -(f32)j, 0.0f);
        vec(k_entries + 112 * j + 32, 0.0f, 0.0f, 1.0f);
    }
    run(0);
    // Entry 0 pinned at the anchor near the first point.
    EXPECT_FLOAT_EQ(ld_f(ctx(), k_entries + 16), 1.15f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), k_entries + 20), 2.15f);
    ASSERT_EQ(steps.size(), 1u);
    const Capture& c = steps[0];
    EXPECT_EQ(c.b, (std::array<f32, 4>{-0.35f, 0.4f, 0.3f, 1.0f}));  // the manager's rotation, not its place
    EXPECT_EQ(c.small, 0.01f);
    EXPECT_EQ(c.y, 3.5f);
    EXPECT_EQ(c.flag, 1u);
    EXPECT_EQ(c.manager, k_manager);
    EXPECT_EQ(c.table, 0x004A8ED0u);
    EXPECT_EQ(c.count, 8u);
    EXPECT_EQ(c.unit, (std::array<f32, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
    // Row 5 has offset (5, 0.5, 0) in the frame of record 9, which is unrotated at x = 100, giving
    // 105.
    EXPECT_EQ(c.points[5], (std::array<f32, 4>{105.0f, 0.5f, 0.0f, 1.0f}));
    for (u32 i = 8; i < 30; ++i) EXPECT_EQ(c.points[i], (std::array<f32, 4>{0.0f, 0.0f, 0.0f, 1.0f})) << i;
    // The table follows directly after the eighteen links: 16 + 18 * 768 = 13840.
    EXPECT_EQ(calls_to(k_table_step)[0].a[0], k_chain + 13840);
    EXPECT_EQ(calls_to(k_table_step)[0].f[0], 0.5f);
    // Links at their entries, spread 0.01 along the manager's X axis, facing their entries.
    for (u32 j = 0; j < 18; ++j) {
        // Link 3 is at 0 + 3 * 0.01 = 0.03. Link 0 gets no spread and shows the pinned 1.15.
        EXPECT_FLOAT_EQ(pos(j)[0], (j == 0 ? 1.15f : 0.0f) + 0.01f * j) << j;
        EXPECT_FLOAT_EQ(pos(j)[1], j == 0 ? 2.15f : -(f32)j) << j;
    }
    // There are eighteen look-ats here, against seventeen in the taut layout, since link 0 has an
    // entry of its own to face.
    ASSERT_EQ(look_to.size(), 18u);
    EXPECT_EQ(look_to[3], (std::array<f32, 4>{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(calls_to(k_look_at)[3].a[2], k_entries + 112 * 3 + 32);
    // The two rotations use a different pair of arguments from the taut layout's 0x004FFF6C and
    // 0x004FFF70.
    EXPECT_EQ(calls_to(k_rotate_x)[0].a[1], 0x004FFF64u);
    EXPECT_EQ(calls_to(k_rotate_y)[0].a[1], 0x004FFF68u);
    for (const Call& s : calls_to(k_show)) EXPECT_EQ(s.a[1], 0u);
}

TEST_F(ChainLayoutTest, SimulatedLayoutSwitchedOffHidesTheLinks) {
    present(3, false);
    float_answers[k_on] = 0.0f;
    // The first scene point is at the origin here, so a pinned anchor would read 0.15; a 9 that
    // survives shows that the pinning was skipped.
    vec(k_entries + 16, 9.0f, 9.0f, 9.0f);
    vec(node(4) + 48, 4.0f, 4.0f, 4.0f);
    run(0);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(calls_to(k_param_defaults).empty());
    EXPECT_TRUE(calls_to(k_element_of).empty());
    EXPECT_EQ(ld_f(ctx(), k_entries + 16), 9.0f);  // the anchor is not written
    EXPECT_EQ(pos(4)[0], 4.0f);
    ASSERT_EQ(calls_to(k_show).size(), 18u);
    // The argument is a hide flag: 1 hides a link, and 0 in the other tests shows it. Hiding still
    // visits every link, though none is moved.
    for (const Call& s : calls_to(k_show)) EXPECT_EQ(s.a[1], 1u);
}

}  // namespace
}  // namespace modes_d_test
