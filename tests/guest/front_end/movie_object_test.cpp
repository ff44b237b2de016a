// The movie object's set-up in both video modes, its fade and picture steps, and its release.
#include "guest/front_end/front_end.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// These entries carry one movie object through set-up (func_002C2320), its per-picture step
// (func_002C20B0) and its release (func_002C2040, and func_002C2210 for the members alone). The
// two-address declarations give the European address, then the Japanese one. func_002C2040 has a
// single address, which is why the Japanese test calls the member release directly.
GUEST_DECLARE_EU(func_002C2040);
GUEST_DECLARE2(func_002C2210, 0x002C2210, 0x002C5240);
GUEST_DECLARE2(func_002C20B0, 0x002C20B0, 0x002C50E0);
GUEST_DECLARE2(func_002C2320, 0x002C2320, 0x002C5350);
}  // namespace guest

namespace fe_test {
namespace {

// Engine functions replaced by recording fakes. k_slots is the base under which calls through the
// recording table are logged, so k_slots + 8 is the table's entry at offset 8.
constexpr u32 k_flagged = 0x00100320, k_free_flagged = 0x00100430, k_player = 0x0029F370, k_work_size = 0x0029F2C0,
              k_rect = 0x002A0780, k_buffer = 0x002AFE30, k_aligned = 0x002AB3D0, k_create = 0x0029F220,
              k_frame = 0x0029F490, k_upload = 0x0029EA10, k_texture = 0x002AF8F0, k_s1 = 0x002B1760,
              k_s2 = 0x002B1720, k_s3 = 0x002B16E0, k_sprite = 0x002A7300, k_sprite_rect = 0x002A7240,
              k_insert = 0x002AB090, k_colour = 0x002A71C0, k_volume = 0x0029EBF0, k_new_picture = 0x0029EAA0,
              k_prepare = 0x0029E7D0, k_give_back = 0x0029EA60, k_draw = 0x002A0720, k_view_dtor = 0x002A08E0,
              k_slots = 0x00022000;

// Gives each test a European-sized object whose member constructors are fakes. The fakes write
// table pointers into the members, because the code under test later calls through those tables
// and would otherwise jump through an empty word.
class MovieObjectTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_flagged, k_free_flagged, k_player, k_work_size, k_rect, k_buffer, k_aligned, k_create, k_frame,
              k_upload, k_texture, k_s1, k_s2, k_s3, k_sprite, k_sprite_rect, k_insert, k_colour, k_volume,
              k_new_picture, k_prepare, k_give_back, k_draw, k_view_dtor});
        table(0x00C90000, k_slots);
        on(k_flagged, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        // A recognisable size: set-up must ask the allocator for 1000 + 128 = 1128 bytes.
        on(k_work_size, [](GuestContext*) { return 1000u; });
        // Every member's table is the recording one, wherever its pointer sits.
        on(k_buffer, [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 4, 0);
            st<u32>(c, arg<0>(c) + 8, arg<1>(c));
            st<u32>(c, arg<0>(c) + 12, arg<2>(c));
            st<u32>(c, arg<0>(c) + 24, 0x00C90000);
            return 0u;
        });
        on(k_texture, [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 20, 0x00C90000);
            return 0u;
        });
        on(k_sprite, [this](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 8, 0x00C90000);
            // The call log holds argument registers, so the rectangle behind the pointer is copied
            // here, while the call is still running.
            for (u32 i = 0; i < 4; ++i) rect_[i] = ld<s32>(c, arg<1>(c) + 4 * i);
            return 0u;
        });
        o = mem(112);
        st<u32>(ctx(), o + 4, 0x00C90000);
        st<u32>(ctx(), o + 8, mem(32));
        st<u32>(ctx(), o + 44, mem(400));
        st<u32>(ctx(), 0x00500204, 0x00C88000);
        // The four colour bytes at +92 to +95 start at 128. The last one is the alpha that drives
        // the fade.
        for (u32 i = 0; i < 4; ++i) st<u8>(ctx(), o + 92 + i, 128);
    }
    u32 o = 0;
    s32 rect_[4] = {};
};

TEST_F(MovieObjectTest, SetUpInBothModes) {
    // The same object is set up twice without a release in between, so the log is cleared on each
    // pass to make at(0) refer to the current mode. Mode 2 stretches the sprite to 512 lines, mode
    // 1 leaves it at 448, and the buffer stays 512 by 448 in both.
    for (s32 mode : {2, 1}) {
        g_calls.clear();
        st<s32>(ctx(), fe_video_mode_word, mode);
        run(ctx(), func_002C2320, o);
        EXPECT_EQ(rect_[2], 512);
        EXPECT_EQ(rect_[3], mode == 2 ? 512 : 448) << mode;
        const Call buffer = calls_to(k_buffer).at(0);
        EXPECT_EQ(buffer.a[1], 512u);
        EXPECT_EQ(buffer.a[2], 448u);
        EXPECT_EQ(calls_to(k_flagged).at(0).a[0], 1128u) << "the work size plus 128";
        EXPECT_EQ(calls_to(k_player).at(0).f12, 8.0f);
        EXPECT_EQ(calls_to(k_rect).at(0).a[1], 0x00C88000u + 48);
        EXPECT_EQ(calls_to(k_aligned).at(0).a[3], 128u);
        EXPECT_EQ(calls_to(k_insert).at(0).a[1], MovieObject::sprite.get(ctx(), o));
        EXPECT_EQ(MovieObject::started.get(ctx(), o), 0u);
        // The sprite is handed the address of the object's own colour bytes, the ones the fade
        // step rewrites, rather than a temporary copy.
        u32 colour = calls_to(k_sprite).at(0).a[3];
        EXPECT_EQ(colour, o + 92);
    }
}

TEST_F(MovieObjectTest, FadePicturesAndRelease) {
    // Each member keeps its table pointer at its own offset: +68 in the player, +8 in the sprite
    // and the upload. A wrong offset here would break the release calls counted further down.
    u32 player = mem(80), sprite = mem(16), upload = mem(16);
    st<u32>(ctx(), player + 68, 0x00C90000);
    st<u32>(ctx(), sprite + 8, 0x00C90000);
    st<u32>(ctx(), upload + 8, 0x00C90000);
    MovieObject::player.set(ctx(), o, player);
    MovieObject::sprite.set(ctx(), o, sprite);
    MovieObject::upload.set(ctx(), o, upload);
    MovieObject::fading.set(ctx(), o, 1);
    // The first three colour bytes are still 128 while alpha is 3. One step brings all four to 1,
    // which shows that alpha is the source and the others are set from it.
    st<u8>(ctx(), o + 95, 3);
    run(ctx(), func_002C20B0, o, 0x777u);
    EXPECT_TRUE(g_calls.empty()) << "nothing while not drawing";
    MovieObject::drawing.set(ctx(), o, 1);
    MovieObject::pictures.set(ctx(), o, 0xFFFFFF);
    on(k_new_picture, [](GuestContext*) { return 1u; });
    // The first step lowers alpha from 3 to 1 and sends the colour once. The second finds it at
    // its floor of 1 and sends no colour, yet still sets the volume, 1/128. Meanwhile the picture
    // counter goes from 0xFFFFFF to 0, then to 1.
    for (int step = 0; step < 2; ++step) {
        g_calls.clear();
        run(ctx(), func_002C20B0, o, 0x777u);
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<u8>(ctx(), o + 92 + i), 1u);
        EXPECT_EQ(calls_to(k_colour).size(), step == 0 ? 1u : 0u);
        EXPECT_EQ(calls_to(k_volume).at(0).f12, 1.0f / 128.0f);
        EXPECT_EQ(calls_to(k_slots + 16).at(0).a[1], ld<u32>(ctx(), o + 44)) << "the attachment is the target";
    }
    EXPECT_EQ(MovieObject::pictures.get(ctx(), o), 1) << "the counter wraps at 2^24";
    // The log was cleared at the start of the second pass, so this one draw belongs to that pass.
    EXPECT_EQ(calls_to(k_draw).size(), 1u);

    g_calls.clear();
    g_freed.clear();
    u32 work = mem(16);
    MovieObject::work.set(ctx(), o, work);
    // The flag is non-zero, but its low 16 bits are zero: the object is torn down and returned
    // without being freed.
    EXPECT_EQ(run(ctx(), func_002C2040, o, 0x10000u), o);
    // One call each for the player, the sprite and the upload.
    EXPECT_EQ(calls_to(k_slots + 8).size(), 3u);
    for (u32 off = 64; off <= 88; off += 4) EXPECT_EQ(ld<u32>(ctx(), o + off), 0u);
    EXPECT_EQ(calls_to(k_free_flagged).at(0).a[0], work);
    // The base destructor gets flag 0, so freeing the object stays with the outer destructor.
    EXPECT_EQ(calls_to(k_view_dtor).at(0).a[1], 0u);
    EXPECT_TRUE(g_freed.empty());
    // A null object is returned as it is, even with the freeing flag set.
    EXPECT_EQ(run(ctx(), func_002C2040, 0u, 1u), 0u);
}

// The Japanese object (128 bytes) keeps its work area at +108: its member release frees that one.
TEST_F(MovieObjectTest, TheJapaneseReleaseFreesTheWorkAreaAtItsOwnPlace) {
    select(1);
    u32 j = mem(128), work = mem(16);
    // The word just before the work area is filled so that a release using the wrong offset shows:
    // it would pass 0x3F800000 to the free function and clear the factor, and the checks below
    // would fail.
    st<u32>(ctx(), j + 104, 0x3F800000);  // the volume factor 1.0
    st<u32>(ctx(), j + 108, work);
    run(ctx(), func_002C2210, j);
    EXPECT_EQ(calls_to(k_free_flagged).at(0).a[0], work);
    EXPECT_EQ(ld<u32>(ctx(), j + 108), 0u);
    EXPECT_EQ(ld<u32>(ctx(), j + 104), 0x3F800000u);
}

}  // namespace
}  // namespace fe_test
