// The sprite and picture viewers on a fake cursor graph, sprite owner, caption and fades: set-up
// and load wait, L1 and R1 as left and right, the cross-fade and its clamp, the caption switch, the
// picture layout, the way out, and the resources' load and destructor.
#include "guest/scene_setup/scene_setup.h"
#include "tests/guest/front_end/fe_fixture.h"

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

constexpr u32 k_res_vt = 0x000B0000, k_iface_vt = 0x000B0400, k_owner_vt = 0x000B0800, k_record_vt = 0x000B0C00,
              k_base_vt = 0x000B1000;
constexpr u32 k_iface_table = 0x000B2000, k_owner_table = 0x000B2200, k_record_table = 0x000B2400;
constexpr u32 k_move = 0x0031F4B0, k_held = 0x0013DFC0, k_pressed = 0x0013E020, k_frame = 0x0030F550, k_sound = 0x00313770,
              k_faded = 0x00172D40, k_end = 0x00139AB0, k_caption_frame = 0x00310D10;
constexpr u32 k_flags = 0x00539C30;

class ImageViewersTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00138DE0, 0x00138B20, k_end, k_held, k_pressed, k_faded, 0x0030CCB0, 0x0030F310, k_frame, 0x0030FCB0,
              0x0030FEE0, 0x00310300, 0x00310850, 0x003108B0, 0x00310900, 0x003109B0, 0x00310A20, 0x00310B20,
              0x00310B90, k_caption_frame, 0x00310D60, 0x00310EB0, 0x00310F10, 0x00310F90, 0x00310FD0, 0x00311050,
              0x00311150, 0x003110C0, k_sound, 0x0031F0B0, 0x0031F170, 0x0031F200, k_move, 0x0031F610, 0x0031F660,
              0x00321210, 0x00321630, 0x003217E0, 0x00321A60, 0x0035C810});
        for (u32 vt : {0x004DC8F0u, 0x004DC960u}) table(vt, k_res_vt);
        table(0x004DE5E0, k_base_vt);
        table(0x004DE600, k_base_vt + 0x100);
        table(k_iface_table, k_iface_vt);
        table(k_owner_table, k_owner_vt);
        table(k_record_table, k_record_vt);
        // The cursor graph's interface object answers the current cell; a move to the left or right
        // steps it.
        on(0x0031F660, [this](GuestContext* c) {
            u32 iface = mem(16);
            st<u32>(c, iface + 8, k_iface_table);
            st<u32>(c, arg<0>(c) + 4, iface);
            return 0u;
        });
        on(k_iface_vt + 20, [this](GuestContext*) { return (u32)cell_; });
        on(k_move, [this](GuestContext* c) {
            if (arg<1>(c) & 0x20) ++cell_;
            if (arg<1>(c) & 0x80) --cell_;
            return 0u;
        });
        on(0x0031F170, [](GuestContext* c) { return arg<1>(c) - 1; });
        on(0x0031F0B0, [](GuestContext* c) { return arg<1>(c) + 1; });
        on(0x0030FEE0, [this](GuestContext* c) {
            u32 records = mem(320 * 4);
            for (u32 i = 0; i < 4; ++i) {
                st<u32>(c, records + 320 * i + 8, k_record_table);
                st<u32>(c, records + 320 * i + 188, frame_);
            }
            st<u32>(c, arg<0>(c), k_owner_table);
            st<u32>(c, arg<0>(c) + 144, records);
            return 0u;
        });
        // Record values kept per record.
        on(k_record_vt + 148, [this](GuestContext* c) { return values_[arg<0>(c)] = c->fpr[12], 0u; });
        on(k_record_vt + 176, [this](GuestContext* c) { return c->fpr[0] = values_[arg<0>(c)], 0u; });
        on(k_held, [this](GuestContext*) { return held_; });
        on(k_pressed, [this](GuestContext*) { return pressed_; });
        on(k_faded, [](GuestContext*) { return 1u; });
        on(k_owner_vt + 164, [](GuestContext*) { return 1u; });
        on(0x00310FD0, [this](GuestContext*) { return caption_done_; });
        on(0x00321210, [this](GuestContext* c) {  // a loaded BaseObject with its texture table record
            memset(g_ram + arg<0>(c), 0, 28);
            st<u32>(c, arg<0>(c) + 24, mem(8));
            return 0u;
        });
        frame_ = mem(64);
        st<u16>(ctx(), frame_ + 52, 256);
        st_f(ctx(), 0x00523A10, 1.0f);
    }
    u32 viewer(bool picture) {
        u32 t = mem(96), collection = mem(60);
        CollectionResources::slots.set(ctx(), collection, mem(8));
        CollectionResources::sprites.set(ctx(), collection, mem(64));
        st<u32>(ctx(), collection + 16, 0x1616);
        st<u32>(ctx(), t + (picture ? 88 : 80), collection);
        st<u32>(ctx(), t + (picture ? 92 : 88), 0x00777000);
        st<u32>(ctx(), t + 84, mem(1424));
        st<s32>(ctx(), t + 64, 2);
        cell_ = 2;
        return t;
    }
    // Runs the step until the viewer shows its first picture and browses.
    void open(GuestFunction step, u32 t) {
        on(k_res_vt + 16, [](GuestContext*) { return 1u; });
        run(ctx(), step, t);
        EXPECT_EQ(ld<u16>(ctx(), t), 1u);
        on(k_res_vt + 16, [](GuestContext*) { return 0u; });
        run(ctx(), step, t);
        EXPECT_EQ(ld<u16>(ctx(), t), 0x0200u);
        run(ctx(), step, t);
        EXPECT_EQ(ld<u16>(ctx(), t), 0x0201u);
    }
    u32 record(u32 t, u32 i) { return ld<u32>(ctx(), ld<u32>(ctx(), t + 76) + 144) + 320 * i; }
    s32 cell_ = 0;
    u32 held_ = 0, pressed_ = 0, caption_done_ = 1, frame_ = 0;
    std::map<u32, f32> values_;
};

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
