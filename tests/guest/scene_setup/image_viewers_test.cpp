// The sprite and picture viewers on a fake cursor graph, sprite owner, caption and fades: set-up
// and load wait, L1 and R1 as left and right, the cross-fade and its clamp, the caption switch, the
// picture layout, the way out, and the resources' load and destructor.
#include "tests/guest/scene_setup/image_viewers_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002D4830, 0x002D4830, 0x002D7BF0);
GUEST_DECLARE2(func_002D4FA0, 0x002D4FA0, 0x002D8360);
GUEST_DECLARE2(func_002D4F30, 0x002D4F30, 0x002D82F0);
GUEST_DECLARE2(func_002D5A10, 0x002D5A10, 0x002D8DD0);
GUEST_DECLARE_EU(func_002D4E90);
GUEST_DECLARE_EU(func_002D5970);
}  // namespace guest

namespace fe_test {
namespace {

using namespace viewers_test;

TEST_F(ImageViewersTest, TheSpriteViewerStepsWithTheShouldersAndCrossFades) {
    u32 t = viewer(false);
    open(func_002D4830, t);
    EXPECT_EQ(calls_to(0x00321630).size(), 0u);  // the load is the resources' own slot, faked here
    EXPECT_EQ(calls_to(k_res_vt + 24).at(0).a[1], 0x1616u);
    EXPECT_EQ(calls_to(0x0031F660).at(0).a[1], 5u);
    EXPECT_EQ(calls_to(0x0031F200).at(0).a[1], 2u);
    EXPECT_EQ(calls_to(k_frame).at(0).a[1], 4u);  // the cell's picture
    EXPECT_EQ(calls_to(0x0030FCB0).at(0).a[2], 0x004118C0u);
    st<u8>(ctx(), k_flags + 120, 0x07);
    // Left on the pad does nothing; R1 is right.
    held_ = 0x0080;
    run(ctx(), func_002D4830, t);
    EXPECT_EQ(calls_to(k_move).back().a[1], 0u);
    EXPECT_EQ(ld<u8>(ctx(), k_flags + 120), 0x03u);  // the entry shown is viewed
    held_ = 0x0810;
    pressed_ = 0x2000;  // with a move, the back button waits
    g_calls.clear();
    st<u32>(ctx(), record(t, 2) + 188, 0x1234);
    run(ctx(), func_002D4830, t);
    EXPECT_EQ(calls_to(k_move).at(0).a[1], 0x830u);  // up/down and the shoulders pass, R1 adds right
    EXPECT_EQ(ld<u16>(ctx(), t), 0x0202u);
    EXPECT_EQ(ld<u32>(ctx(), record(t, 3) + 188), 0x1234u);  // the old picture's frame
    EXPECT_EQ(calls_to(k_sound).at(0).a[2], 1u);
    EXPECT_EQ(values_[record(t, 3)], 1.0f);
    EXPECT_EQ(values_[record(t, 2)], 0.0f);
    held_ = 0;
    pressed_ = 0;
    st_f(ctx(), 0x00523A10, 12.0f);
    run(ctx(), func_002D4830, t);
    EXPECT_FLOAT_EQ(values_[record(t, 3)], 0.6f);
    EXPECT_FLOAT_EQ(values_[record(t, 2)], 0.4f);
    run(ctx(), func_002D4830, t);
    run(ctx(), func_002D4830, t);  // clamped to 0.0 and back to browsing
    EXPECT_EQ(values_[record(t, 3)], 0.0f);
    EXPECT_EQ(values_[record(t, 2)], 1.0f);
    EXPECT_EQ(ld<u16>(ctx(), t), 0x0201u);
    // The back button on its own leaves through the fade.
    pressed_ = 0x2000;
    g_calls.clear();
    run(ctx(), func_002D4830, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 0xFE00u);
    EXPECT_EQ(calls_to(k_sound).at(0).a[2], 3u);
    run(ctx(), func_002D4830, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 0xFF00u);
    run(ctx(), func_002D4830, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 0xFF02u);
    EXPECT_EQ(ld<s32>(ctx(), t + 60), 3);
    EXPECT_EQ(calls_to(k_end).at(0).a[0], t);
    for (u32 off : {68u, 72u, 76u}) EXPECT_EQ(ld<u32>(ctx(), t + off), 0u);
}

TEST_F(ImageViewersTest, ThePictureViewerScalesItsPicturesAndSwitchesTheCaptionAtTheEnd) {
    u32 t = viewer(true);
    open(func_002D4FA0, t);
    EXPECT_EQ(calls_to(0x0031F660).at(0).a[1], 56u);
    EXPECT_EQ(calls_to(0x0030FCB0).at(0).a[2], 0x00411170u);
    EXPECT_EQ(calls_to(k_record_vt + 64).at(0).f12, 192.0f);  // a 256 wide frame
    EXPECT_EQ(calls_to(k_record_vt + 124).at(0).f12, 160.0f);
    EXPECT_EQ(calls_to(k_caption_frame).at(0).a[1], 7u);
    EXPECT_FALSE(calls_to(0x00310F90).empty());  // the caption follows the frame time
    held_ = 0x0400;  // L1 is left
    g_calls.clear();
    run(ctx(), func_002D4FA0, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 0x0202u);
    EXPECT_EQ(calls_to(k_frame).at(0).a[1], 4u);  // the entry left, into record 3
    EXPECT_EQ(calls_to(k_frame).at(0).a[2], 3u);
    EXPECT_EQ(calls_to(k_frame).at(1).a[1], 3u);
    EXPECT_TRUE(calls_to(k_caption_frame).empty());  // the caption still shows the entry left
    held_ = 0;
    st_f(ctx(), 0x00523A10, 30.0f);
    g_calls.clear();
    run(ctx(), func_002D4FA0, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 0x0201u);
    EXPECT_EQ(calls_to(k_caption_frame).at(0).a[1], 6u);
    EXPECT_EQ(calls_to(0x00310F90).at(0).f12, 30.0f);
    // The way out waits for the caption too.
    pressed_ = 0x2000;
    caption_done_ = 0;
    run(ctx(), func_002D4FA0, t);
    run(ctx(), func_002D4FA0, t);
    run(ctx(), func_002D4FA0, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 0xFF01u);
    EXPECT_TRUE(calls_to(k_end).empty());
    caption_done_ = 1;
    run(ctx(), func_002D4FA0, t);
    EXPECT_EQ(calls_to(k_end).size(), 1u);
    EXPECT_EQ(calls_to(0x003110C0).at(0).a[1], 1u);
    EXPECT_EQ(ld<u32>(ctx(), t + 80), 0u);
}

TEST_F(ImageViewersTest, ResourcesLoadTheirFileAndDestroyThroughBothBaseLevels) {
    struct Case {
        GuestFunction load, destroy;
        u32 file, vt;
    } cases[] = {{func_002D4F30, func_002D4E90, 1831, 0x004DC8F0}, {func_002D5A10, func_002D5970, 1826, 0x004DC960}};
    on(0x0035C810, [](GuestContext* c) { return arg<0>(c) + 7; });
    for (const Case& k : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 r = mem(28);
        run(ctx(), k.load, r, 0x42u);
        EXPECT_EQ(ld<u32>(ctx(), r + 16), 0x42u);
        EXPECT_EQ(calls_to(0x003217E0).at(0).a[1], 1u);
        EXPECT_EQ(calls_to(0x00321630).at(0).a[1], k.file + 7);
        EXPECT_EQ(calls_to(0x00310300).at(0).a[0], ld<u32>(ctx(), r + 24));
        for (u32 flags : {1u, 0x10000u}) {
            g_calls.clear();
            g_freed.clear();
            EXPECT_EQ(run(ctx(), k.destroy, r, flags), r);
            ASSERT_EQ(g_calls.size() >= 2, true);
            EXPECT_EQ(g_calls[0].address, k_base_vt + 12);
            EXPECT_EQ(g_calls[1].address, k_base_vt + 0x100 + 12);
            EXPECT_EQ(g_freed.size(), flags == 1 ? 1u : 0u);
        }
    }
}

// The Japanese viewers (0x2D7BF0, 0x2D8360) make their resources over the BaseObject constructor's
// Japanese copy (faked here) and stop at the resources' class table, whose Japanese place no
// description gives.
TEST_F(ImageViewersTest, TheJapaneseViewersStopAtTheirResourcesClassTable) {
    fake({0x00325FE0});
    select(1);
    for (bool picture : {false, true}) {
        u32 t = viewer(picture);
        EXPECT_DEATH(run(ctx(), picture ? func_002D4FA0 : func_002D4830, t),
                     testing_support::unknown_japanese_datum("the viewer resources' class table",
                                                             picture ? 0x004DC960u : 0x004DC8F0u));
    }
}

}  // namespace
}  // namespace fe_test
