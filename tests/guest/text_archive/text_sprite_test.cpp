// The text sprite: the glyph blit and the clears on a synthetic canvas, and the builder's
// choice of packet record over fakes of the element library and the TIM2 routines.
#include "tests/guest/text_archive/ta_test.h"

namespace {

using namespace guest;
using namespace ta_test;

constexpr u32 k_canvas = 0x00700000;

class TextSpriteTest : public TaTest {
protected:
    u32 sprite = 0;
    void SetUp() override {
        TaTest::SetUp();
        sprite = mem(512);
        canvas(16, 8);
    }
    void canvas(s32 stride, s32 rows) {
        TextSprite::canvas.set(ctx(), sprite, k_canvas);
        TextSprite::row_stride.set(ctx(), sprite, stride);
        TextSprite::row_count.set(ctx(), sprite, rows);
        TextSprite::canvas_width.set(ctx(), sprite, stride);
        TextSprite::canvas_height.set(ctx(), sprite, rows);
        for (s32 i = 0; i < stride * rows + 64; ++i) st<u8>(ctx(), k_canvas + (u32)i, 0xEE);
    }
    u8 px(u32 row, u32 column) { return ld<u8>(ctx(), k_canvas + row * 16 + column); }
    void blit(u32 source, s32 x, s32 y, s32 w, s32 hgt, u32 colour) {
        call(ctx(), func_00155E40, 0, sprite, source, x, y, w, hgt, colour);
    }
};

TEST_F(TextSpriteTest, TheBlitWritesNonZeroLevelsWithTheColourAndLeavesTheRestAsItWas) {
    u32 glyph = mem(16);
    // Two rows of four pixels: levels 1, 0, 0xF, 2 / 0, 5, 0, 0.
    st<u8>(ctx(), glyph, 0x01);
    st<u8>(ctx(), glyph + 1, 0x2F);
    st<u8>(ctx(), glyph + 2, 0x50);
    st<u8>(ctx(), glyph + 3, 0x00);
    blit(glyph, 1, 2, 4, 2, 0x13);  // x counts 2-pixel units: column 2
    EXPECT_EQ(px(2, 2), 0x31);      // colour 3: only the low four bits reach the canvas
    EXPECT_EQ(px(2, 3), 0xEE);      // a zero nibble leaves the pixel
    EXPECT_EQ(px(2, 4), 0x3F);
    EXPECT_EQ(px(2, 5), 0x32);
    EXPECT_EQ(px(3, 2), 0xEE);
    EXPECT_EQ(px(3, 3), 0x35);
    EXPECT_EQ(px(3, 4), 0xEE);
    EXPECT_EQ(px(2, 6), 0xEE);
    // An odd width reads (width + 1) / 2 bytes a row; the pair's right pixel is written.
    canvas(16, 8);
    st<u8>(ctx(), glyph, 0x21);
    st<u8>(ctx(), glyph + 1, 0x43);
    blit(glyph, 0, 0, 1, 2, 1);
    EXPECT_EQ(px(0, 0), 0x11);
    EXPECT_EQ(px(0, 1), 0x12);
    EXPECT_EQ(px(1, 0), 0x13);
    EXPECT_EQ(px(1, 1), 0x14);
    // A width or height of 0 draws nothing.
    canvas(16, 8);
    blit(glyph, 0, 0, 0, 2, 1);
    blit(glyph, 0, 0, 2, 0, 1);
    EXPECT_EQ(px(0, 0), 0xEE);
}

TEST_F(TextSpriteTest, BlitsAndClearsStayInsideTheCanvas) {
    u32 glyph = mem(64);
    for (u32 i = 0; i < 64; ++i) st<u8>(ctx(), glyph + i, 0x77);
    blit(glyph, 7, 6, 4, 4, 2);  // columns 14..17, rows 6..9 of a 16 x 8 canvas
    EXPECT_EQ(px(6, 14), 0x27);
    EXPECT_EQ(px(7, 15), 0x27);
    EXPECT_EQ(px(7, 0), 0xEE);  // the columns past the stride do not spill into the next row
    EXPECT_EQ(ld<u8>(ctx(), k_canvas + 8 * 16), 0xEE);         // nothing past the last row
    blit(glyph, -1, -1, 4, 2, 2);
    EXPECT_EQ(px(0, 0), 0x27);
    EXPECT_EQ(px(0, 2), 0xEE);
    canvas(16, 8);
    call(ctx(), func_00155D50, 0, sprite, 3, 1, 12u, 2u);  // columns 6..17 of rows 1 and 2
    EXPECT_EQ(px(1, 5), 0xEE);
    for (u32 c = 6; c < 16; ++c) EXPECT_EQ(px(1, c), 0) << c;
    EXPECT_EQ(px(2, 0), 0xEE);  // the two columns past the stride are not the next row's
    EXPECT_EQ(px(2, 15), 0);
    EXPECT_EQ(px(3, 6), 0xEE);
    call(ctx(), func_00155CB0, 0, sprite);
    EXPECT_EQ(px(7, 15), 0);
    EXPECT_EQ(ld<u8>(ctx(), k_canvas + 128), 0xEE);
}

class TextBuildTest : public TaTest {
protected:
    u32 sprite = 0, buffer = 0;
    void SetUp() override {
        TaTest::SetUp();
        sprite = mem(512);
        buffer = mem(32);
        for (u32 a : {0x0014E400u, 0x0014E280u, 0x0014E1C0u, 0x0014E7A0u, 0x0014DDB0u, 0x0014F2D0u, 0x0014FCE0u,
                      0x0014FBC0u, 0x00237F10u, 0x00237EA0u, 0x00237CA0u, 0x00237C40u, 0x00237CB0u, 0x00237B10u, 0x002378A0u,
                      0x00237EC0u, 0x00237C50u, 0x00080200u, 0x00080210u, 0x00080220u, 0x00080230u, 0x00080240u})
            recorder(a);
        recorder(0x002376C0, 0x00710000);
        recorder(0x00237B40, 0x00710080);
        fake(0x0014FE60, [](GuestContext* c, u32) {
            record(c, 0x0014FE60);
            st<u32>(c, arg<0>(c) + 28, 0x004C9258);
            ret(c, arg<0>(c));
        });
        fake(0x0014F940, [](GuestContext* c, u32) {
            st<u32>(c, arg<0>(c) + 60, 0x004C9240);
            ret(c, arg<0>(c));
        });
        slot(0x004C9258, 8, 0x00080200);  // record deletion
        slot(0x004C9240, 8, 0x00080230);  // texture deletion
        slot(RootObject::vt_root, 12, 0x00080240);
        slot(TextSprite::vt_sprite, 116, 0x00080210);
        slot(TextSprite::vt_sprite, 24, 0x00080220);
        st<u32>(ctx(), text_palette + 4 * 111, 0xABCDEF01);
        call(ctx(), func_001565B0, 0);
        call(ctx(), func_001564F0, 0, sprite, 1u);
    }
    void build(u32 record, f32 w, f32 hgt) { call(ctx(), func_00156000, 0, sprite, record, 10.0f, 20.0f, 5.0f, w, hgt); }
};

TEST_F(TextBuildTest, TheFirstSharedBuildOfASmallCanvasMakesItAndTheRecord128Square) {
    EXPECT_EQ(Element2D::root.get(ctx(), sprite), sprite + 408);
    EXPECT_EQ(RootObject::vtable.get(ctx(), sprite + 408), TextSprite::vt_root);
    EXPECT_EQ(TextSprite::uses_shared_packets.get(ctx(), sprite), 1);
    build(0, 100.0f, 16.0f);
    u32 shared = ld<u32>(ctx(), text_packet_record);
    ASSERT_NE(shared, 0u);
    EXPECT_EQ(ld<u16>(ctx(), text_packet_users), 1);
    EXPECT_EQ(calls_to(0x0014FCE0)[0].a[1], 128u);
    EXPECT_EQ(calls_to(0x0014FCE0)[0].a[2], 128u);
    EXPECT_EQ(calls_to(0x002376C0)[0].a[0], 128u);
    EXPECT_EQ(calls_to(0x002376C0)[0].a[2], 5u);
    EXPECT_EQ(calls_to(0x002376C0)[0].a[3], 3u);
    EXPECT_EQ(TextSprite::row_stride.get(ctx(), sprite), 128);
    EXPECT_EQ(TextSprite::canvas_height.get(ctx(), sprite), 128);
    EXPECT_EQ(TextSprite::canvas.get(ctx(), sprite), 0x00710080u);
    EXPECT_EQ(TexturedElement::right.get(ctx(), sprite), 127.0f);
    EXPECT_EQ(Element2D::x.get(ctx(), sprite), 10.0f);
    EXPECT_EQ(calls_to(0x0014F2D0)[0].a[2], shared);  // the texture draws through the shared record
    ASSERT_EQ(count_of(0x002378A0), 112u);
    EXPECT_EQ(calls_to(0x002378A0)[111].a[3], 0xABCDEF01u);
    EXPECT_EQ(count_of(0x00080210), 1u);  // slot +116 last
    // The same request with a shared record of enough area keeps its size.
    st<u32>(ctx(), shared, buffer);
    st<s32>(ctx(), buffer + 8, 128);
    st<s32>(ctx(), buffer + 12, 128);
    call(ctx(), func_00156340, 0, sprite);
    build(0, 100.0f, 16.0f);
    EXPECT_EQ(calls_to(0x002376C0)[1].a[0], 100u);
    EXPECT_EQ(calls_to(0x002376C0)[1].a[1], 16u);
    EXPECT_EQ(TextSprite::row_stride.get(ctx(), sprite), 100);
    EXPECT_EQ(count_of(0x0014FBC0), 0u);
    EXPECT_EQ(ld<u16>(ctx(), text_packet_users), 2);  // two builds count two users
    // A larger one sets the shared record up again.
    call(ctx(), func_00156340, 0, sprite);
    build(0, 256.0f, 128.0f);
    ASSERT_EQ(count_of(0x0014FBC0), 1u);
    EXPECT_EQ(calls_to(0x0014FBC0)[0].a[1], 256u);
    // The destructor drops one user; the record lives on.
    call(ctx(), func_001563B0, 0, sprite, 0u);
    EXPECT_EQ(ld<u16>(ctx(), text_packet_users), 2);
    EXPECT_EQ(count_of(0x00080200), 0u);
    EXPECT_EQ(count_of(0x00080220), 1u);  // slot +24
}

TEST_F(TextBuildTest, AnOwnRecordIsNotCountedAndTheLastUserDeletesTheSharedOne) {
    build(buffer, 64.0f, 32.0f);
    EXPECT_EQ(ld<u32>(ctx(), text_packet_record), 0u);
    EXPECT_EQ(ld<u16>(ctx(), text_packet_users), 0);
    EXPECT_EQ(TextSprite::packet_record.get(ctx(), sprite), buffer);
    EXPECT_EQ(call(ctx(), func_00156320, 0, sprite), buffer);
    call(ctx(), func_001563B0, 0, sprite, 0u);
    EXPECT_EQ(TextSprite::packet_record.get(ctx(), sprite), 0u);
    // A sprite on the shared record, destroyed with flags 1: the record goes, the sprite is freed.
    u32 other = mem(512);
    call(ctx(), func_001564F0, 0, other, 1u);
    call(ctx(), func_00156000, 0, other, 0u, 0.0f, 0.0f, 0.0f, 200.0f, 100.0f);
    u32 shared = ld<u32>(ctx(), text_packet_record);
    EXPECT_EQ(call(ctx(), func_00156320, 0, other), shared);
    call(ctx(), func_001563B0, 0, other, 1u);
    EXPECT_EQ(count_of(0x00080200), 1u);
    EXPECT_EQ(ld<u32>(ctx(), text_packet_record), 0u);
    EXPECT_EQ(ld<u16>(ctx(), text_packet_users), 0);
    EXPECT_EQ(TextSprite::uses_shared_packets.get(ctx(), other), 0);
    EXPECT_EQ(g_freed.back(), other);
    EXPECT_EQ(RootObject::vtable.get(ctx(), other + 408), RootObject::vt_root);
}

}  // namespace
