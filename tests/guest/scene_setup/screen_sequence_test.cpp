// The screen sequence viewer over fake screens and the quad sprite's update over a fake element.
#include "guest/scene_setup/scene_setup.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Drives two guest routines one call at a time: the step of a task that plays a chain of screens,
// and a quad's per-frame update. The sequence test plays the part of the screen, writing its
// running flag and chosen successor between steps, and follows the task's step number at +0. The
// quad test fills in one element's fields and reads back its vertices and colour calls. Objects
// carry fake class tables, so a virtual call shows up in the call record at table base plus slot.
GUEST_DECLARE2(func_002D2E80, 0x002D2E80, 0x002D61A0);
GUEST_DECLARE_EU(func_002D23B0);
}  // namespace guest

namespace fe_test {
namespace {

// A call through a slot is recorded at its vt base plus the slot offset, so the bases are spaced
// 0x400 apart to keep the two ranges from overlapping.
constexpr u32 k_screen_vt = 0x000A0000, k_screen_table = 0x000A1000, k_root_vt = 0x000A0400, k_root_table = 0x000A1200;
constexpr u32 k_start = 0x001A6F00, k_variant = 0x0035C810, k_flags = 0x00539C30;

class ScreenSequenceTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00139AB0, k_start, 0x001A6FB0, 0x001A80F0, 0x0030CCB0, k_variant, 0x0014BE80, 0x0014E7A0, 0x00162CD0,
              0x00162CE0, 0x00162CF0, 0x00162D00, 0x002AD150});
        table(k_screen_table, k_screen_vt);
        table(k_root_table, k_root_vt);
        // Stands in for the screen's constructor. Clearing all 1876 bytes leaves the running byte
        // at +108 at 0, and the table word at +56 must be written after the clear or it would be
        // lost.
        on(0x001A80F0, [](GuestContext* c) {
            memset(g_ram + arg<0>(c), 0, 1876);
            st<u32>(c, arg<0>(c) + 56, k_screen_table);
            return 0u;
        });
        // Adding 1000 makes it visible whether an id went through the variant lookup: 77 becomes
        // 1077, while a successor's 4321 must arrive unchanged.
        on(k_variant, [](GuestContext* c) { return arg<0>(c) + 1000; });
    }
};

TEST_F(ScreenSequenceTest, ScreensFollowTheirSuccessorsUntilOneNamesNone) {
    u32 t = mem(72), res = mem(60), sprites = mem(64);
    st<s32>(ctx(), t + 60, 5);
    st<u32>(ctx(), t + 68, res);
    CollectionResources::sprites.set(ctx(), res, sprites);
    // The task's index 5 at +60 picks both the first screen id, from word 5 of this table, and the
    // flag byte at 167 + 5 = 172.
    st<u32>(ctx(), 0x00411A80 + 4 * 5, 77);
    st<u8>(ctx(), k_flags + 167 + 5, 0x07);
    run(ctx(), func_002D2E80, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 1u);
    // Starting the sequence clears bit 2 of the flag byte, 0x07 to 0x03, and keeps the two bits
    // below it.
    EXPECT_EQ(ld<u8>(ctx(), k_flags + 172), 0x03u);  // viewed, at the start
    EXPECT_EQ(calls_to(k_start).at(0).a[1], 1077u);  // the first id with the variant's offset
    EXPECT_EQ(calls_to(0x0030CCB0).at(0).a[0], sprites);
    EXPECT_EQ(calls_to(0x0030CCB0).at(0).a[1], 256u);
    u32 s = ld<u32>(ctx(), t + 64);
    // While the byte at +108 is nonzero the task stays in step 1 and does not look for a
    // successor.
    st<u8>(ctx(), s + 108, 1);
    run(ctx(), func_002D2E80, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 1u);  // the screen runs
    st<u8>(ctx(), s + 108, 0);
    st<s32>(ctx(), s + 1036, 2);
    // Choice 2 is read from 948 + 2 x 8 + 4 = 968 in the finished screen.
    st<u32>(ctx(), s + 948 + 16 + 4, 4321);
    run(ctx(), func_002D2E80, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 2u);
    // Step 2 releases the old screen through slot 44, starts the successor and goes back to step
    // 1.
    run(ctx(), func_002D2E80, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 1u);
    EXPECT_EQ(calls_to(k_screen_vt + 44).at(0).a[0], s);
    EXPECT_EQ(calls_to(k_start).at(1).a[1], 4321u);  // a successor's id as read
    EXPECT_EQ(calls_to(k_variant).size(), 1u);
    u32 next = ld<u32>(ctx(), t + 64);
    // A choice of -1 means no successor. The cleared running byte makes this screen count as
    // finished at once, so the next call moves to step 3.
    st<s32>(ctx(), next + 1036, -1);
    run(ctx(), func_002D2E80, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 3u);
    // Step 3 releases the last screen, clears the task's pointer to it and ends the task.
    run(ctx(), func_002D2E80, t);
    EXPECT_EQ(ld<u32>(ctx(), t + 64), 0u);
    EXPECT_EQ(calls_to(k_screen_vt + 44).at(1).a[0], next);
    EXPECT_EQ(calls_to(0x00139AB0).at(0).a[0], t);
    EXPECT_EQ(calls_to(0x0030CCB0).size(), 1u);  // the overlay is left as it is
}

// The anchor lies (2, 3) from the base and the size is (10, 5), both scaled by 2, so x runs from 4
// to 4 + 20 = 24 and y from 6 to 6 + 10 = 16. Flags 3 swap both ends, while 0x101 swaps x alone
// and turns on the corner colours.
TEST_F(ScreenSequenceTest, TheQuadFollowsItsFlipsScaleAndColouring) {
    struct Case {
        u32 flags;
        f32 want[8];
    } cases[] = {{0, {4, 6, 4, 16, 24, 6, 24, 16}},
                 {3, {24, 16, 24, 6, 4, 16, 4, 6}},
                 {0x101, {24, 6, 24, 16, 4, 6, 4, 16}}};
    for (const Case& k : cases) {
        g_calls.clear();
        u32 q = mem(288), root = mem(32), vertices = mem(64), colours = mem(16 * 6), corner = mem(64);
        st<u32>(ctx(), q + 12, root);
        st<u32>(ctx(), root + 16, k_root_table);
        st<u32>(ctx(), q + 160, vertices);
        st<u32>(ctx(), q + 164, colours);
        // Six vertices, two more than the quad's corners, tell the two colour paths apart: the
        // plain one visits all six, the corner one makes four multiplies.
        st<u16>(ctx(), q + 168, 6);
        st<u32>(ctx(), q + 280, corner);
        st_f(ctx(), q + 272, 100.0f);
        st_f(ctx(), q + 276, 50.0f);
        st_f(ctx(), q + 196, 1.0f);
        st_f(ctx(), q + 200, 2.0f);
        st_f(ctx(), q + 232, 102.0f);  // anchor 2, 3 from the base
        st_f(ctx(), q + 236, 53.0f);
        st_f(ctx(), q + 208, 10.0f);
        st_f(ctx(), q + 212, 5.0f);
        st_f(ctx(), q + 244, 2.0f);
        st_f(ctx(), q + 248, 2.0f);
        st_f(ctx(), q + 240, 30.0f);
        st_f(ctx(), q + 204, 0.5f);
        for (u32 i = 0; i < 4; ++i) {
            st_f(ctx(), q + 216 + 4 * i, 0.5f);
            st_f(ctx(), q + 252 + 4 * i, 2.0f);
        }
        st<u32>(ctx(), q + 268, k.flags);
        run(ctx(), func_002D23B0, q);
        // The position is base plus offset, 100 + 1 and 50 + 2; the scale does not enter into it.
        EXPECT_EQ(ld_f(ctx(), q + 32), 101.0f);
        EXPECT_EQ(ld_f(ctx(), q + 36), 52.0f);
        for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld_f(ctx(), vertices + 4 * i), k.want[i]) << k.flags << " " << i;
        // The angle handed on is the sum of the two fields, 30 + 0.5.
        EXPECT_EQ(calls_to(0x0014E7A0).at(0).f12, 30.5f);
        if (k.flags & 0x100) {
            EXPECT_EQ(calls_to(0x002AD150).size(), 4u);
            EXPECT_EQ(calls_to(0x002AD150)[3].a[1], corner + 48);
            EXPECT_EQ(ld_f(ctx(), colours + 48 + 12), 0.5f);  // the colour, before the fake's multiply
            EXPECT_TRUE(calls_to(0x00162D00).empty());
        } else {
            EXPECT_EQ(calls_to(0x00162D00).size(), 6u);  // every vertex
            // The plain colour is the product of its two factors, 0.5 x 2 = 1, checked on the
            // sixth vertex.
            EXPECT_EQ(calls_to(0x00162CD0).at(5).f12, 1.0f);
        }
        EXPECT_EQ(calls_to(0x0014BE80).size(), 1u);
    }
    // A skipped frame changes nothing.
    g_calls.clear();
    u32 q = mem(288), root = mem(32);
    st<u32>(ctx(), q + 12, root);
    st<u32>(ctx(), root + 16, k_root_table);
    // A nonzero answer from root slot 32 skips the frame, so that query is the one call recorded
    // and the position stays 0. This handler remains in place, so it has to come after the cases
    // above.
    on(k_root_vt + 32, [](GuestContext*) { return 1u; });
    run(ctx(), func_002D23B0, q);
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(ld_f(ctx(), q + 32), 0.0f);
}

// The Japanese step (0x2D61A0) stops at the table of first screens, whose Japanese place no
// description gives; its other steps run as the European ones do, and the last one ends the task.
TEST_F(ScreenSequenceTest, TheJapaneseStepStopsAtTheFirstScreensAndEndsAsTheEuropeanOne) {
    select(1);
    u32 t = mem(72), res = mem(60), s = mem(1876);
    st<s32>(ctx(), t + 60, 5);
    st<u32>(ctx(), t + 68, res);
    // The death check runs the step in a child process, so nothing it does to the task reaches
    // this one; the screen and step 1 are therefore set up by hand below.
    EXPECT_DEATH(run(ctx(), func_002D2E80, t),
                 testing_support::unknown_japanese_datum("the screen sequences' first screens", 0x00411A80));
    st<u32>(ctx(), t + 64, s);
    st<s32>(ctx(), s + 1036, -1);
    Task::step.set(ctx(), t, 1);
    run(ctx(), func_002D2E80, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 3u);  // no successor
    st<u32>(ctx(), s + 56, 0x00C90000);
    st<u32>(ctx(), 0x00C90000 + 44, 0x00C91000);
    fake({0x00C91000});
    run(ctx(), func_002D2E80, t);
    EXPECT_EQ(calls_to(0x00C91000).at(0).a[0], s);
    EXPECT_EQ(calls_to(0x00139AB0).at(0).a[0], t);
    EXPECT_EQ(ld<u32>(ctx(), t + 64), 0u);
}

}  // namespace
}  // namespace fe_test
