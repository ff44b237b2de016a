// Sprite, quad and strip packets, byte for byte.
#include "tests/guest/engine/packet_fakes.h"

namespace guest {
GUEST_DECLARE_EU(func_002A7300);
GUEST_DECLARE_EU(func_002A6F50);
GUEST_DECLARE_EU(func_002A7760);
GUEST_DECLARE_EU(func_002A74B0);
GUEST_DECLARE_EU(func_002A75C0);
GUEST_DECLARE_EU(func_002A75A0);
GUEST_DECLARE_EU(func_002A75E0);
GUEST_DECLARE_EU(func_002A70F0);
GUEST_DECLARE_EU(func_002A70A0);
GUEST_DECLARE_EU(func_002A7140);
GUEST_DECLARE_EU(func_002A7160);
GUEST_DECLARE_EU(func_002A64F0);
GUEST_DECLARE_EU(func_002A5F70);
GUEST_DECLARE_EU(func_002A5B10);
GUEST_DECLARE_EU(func_002A61A0);
GUEST_DECLARE_EU(func_002A5D80);
GUEST_DECLARE_EU(func_002A5E60);
GUEST_DECLARE_EU(func_002A5E00);
GUEST_DECLARE_EU(func_002A5EB0);
GUEST_DECLARE_EU(func_002A6180);
GUEST_DECLARE_EU(func_002A6420);
GUEST_DECLARE_EU(func_002A6400);
GUEST_DECLARE_EU(func_002A6440);
GUEST_DECLARE_EU(func_002A66D0);
GUEST_DECLARE_EU(func_002A6120);
GUEST_DECLARE_EU(func_002A6660);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

// Writes only the words at +0, +4 and +8 and hands the object's own address back as the result;
// bytes from +12 on keep what they held.
void state_packet(GuestContext* ctx, u32) {  // the StatePacket constructor as described
    st<u32>(ctx, arg<0>(ctx), 0);
    st<u32>(ctx, arg<0>(ctx) + 4, 4);
    st<u32>(ctx, arg<0>(ctx) + 8, 0x004DADB0);
    ret(ctx, arg<0>(ctx));
}

// The tests build an object at o, let its write function convert it and append it to packet, then
// read both the object and the appended quadwords back. Corners are held in sixteenths of a pixel,
// x in the low 16 bits and y in the next 16, so x = 100 is stored as 1600.
class SpriteTest : public PacketTest {
protected:
    void SetUp() override {
        PacketTest::SetUp();
        fake(0x002AD4B0, state_packet, "func_002AD4B0");
        // The word at +288 is added to x in sixteenths of a pixel, as the float vertex test shows
        // by setting it to 100. With both words 0 the expected corners are simply pixels times 16.
        st<u32>(ctx(), packet + 288, 0);
        st<u32>(ctx(), packet + 292, 0);
    }
    // The rectangle takes 16 bytes and the colour starts right behind it, so a rectangle of more
    // than four words would overwrite the colour.
    const u32 o = 0x00600000, rect = 0x00600200, colour = 0x00600210;
    void put_rect(u32 x, u32 y, u32 w, u32 h) {
        st<u32>(ctx(), rect, x), st<u32>(ctx(), rect + 4, y), st<u32>(ctx(), rect + 8, w), st<u32>(ctx(), rect + 12, h);
    }
};

TEST_F(SpriteTest, TheTexturedSpriteWritesItsCornersAndAppendsSixQuadwords) {
    put_rect(100, 50, 32, 16);
    st<u32>(ctx(), colour, 0x80808080);
    call(ctx(), func_002A7300, 0, o, rect, 0u, colour, 7u);
    // A GIF tag with a loop count of 1 and, in bits 47 to 57, the primitive word 0x116: sprite
    // (6), textured (0x10), with texel coordinates (0x100).
    EXPECT_EQ(ld<u64>(ctx(), o + 16), 0x108B400000000001ull);
    EXPECT_EQ(ld<u32>(ctx(), o + 96), 0x80808080u);
    EXPECT_EQ(ld_f(ctx(), o + 100), 1.0f);
    call(ctx(), func_002A6F50, 0, o, packet);
    // Upper left corner: 100 * 16 = 1600 and 50 * 16 = 800, with the depth 7 in the high word.
    EXPECT_EQ(ld<u64>(ctx(), o + 80), (7ull << 32) | 1600 | (800u << 16));
    // The opposite corner adds the size first: (100 + 32) * 16 = 2112 and (50 + 16) * 16 = 1056.
    EXPECT_EQ(ld<u64>(ctx(), o + 104), (7ull << 32) | 2112 | (1056u << 16));
    EXPECT_EQ(written(), 7u);
    // A VIF DIRECT code whose low half counts the quadwords behind it: 6, one less than written()
    // because the DMA tag's quadword is not counted.
    EXPECT_EQ(word(0, 3), 0x50000006u);
    EXPECT_EQ(word(1, 0), 0x00000001u);  // the packet's first tag follows the DMA tag

    call(ctx(), func_002A7160, 0, o, 9u);  // the depth keeps the corners
    EXPECT_EQ(ld<u64>(ctx(), o + 80), (9ull << 32) | 1600 | (800u << 16));
    // Bit 0x40 of the primitive word turns alpha blending on: 0x116 becomes 0x156, and the call
    // with the same mask below takes it back out without touching the other bits.
    call(ctx(), func_002A70F0, 0, o, 0x40u);
    EXPECT_EQ(call(ctx(), func_002A7140, 0, o), 0x156u);
    call(ctx(), func_002A70A0, 0, o, 0x40u);
    EXPECT_EQ(call(ctx(), func_002A7140, 0, o), 0x116u);
}

TEST_F(SpriteTest, FlatSpriteCornersWrapToSixteenBitsAndItsPrimIsAWord) {
    put_rect(4000, 10, 200, 10);  // (4000 + 200) << 4 passes 0xFFFF
    st<u32>(ctx(), colour, 0x01020304);
    call(ctx(), func_002A7760, 0, o, rect, colour, 3u);
    call(ctx(), func_002A74B0, 0, o, packet);
    // 4200 * 16 = 67200, which wraps to 1664. Without the mask the carry would land in the y half
    // and turn 320 into 321.
    EXPECT_EQ(ld<u32>(ctx(), o + 56), ((4200u * 16) & 0xFFFF) | (320u << 16));
    EXPECT_EQ(ld<u32>(ctx(), o + 60), 3u);
    EXPECT_EQ(written(), 4u);
    call(ctx(), func_002A75C0, 0, o, 0x40u);
    // The flat sprite's primitive is the plain sprite, 6, so with blending it reads 0x46.
    EXPECT_EQ(call(ctx(), func_002A75E0, 0, o), 0x46u);
    call(ctx(), func_002A75A0, 0, o, 0x40u);
    EXPECT_EQ(call(ctx(), func_002A75E0, 0, o), 6u);
}

void fake_array_construct(GuestContext* ctx, u32) {
    // The third argument is not read. The elements start 16 bytes into the block, and that address
    // is also the result, so the caller never sees the start of the block. A count of 0 constructs
    // nothing and still returns a + 16.
    u32 a = arg<0>(ctx), ctor = arg<1>(ctx), size = arg<3>(ctx), n = arg<4>(ctx);
    for (u32 i = 0; i < n; ++i) call_ptr(ctx, ctor, 0, a + 16 + i * size, 1u);
    ret(ctx, a + 16);
}

class StripTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        fake(0x00102580, fake_array_construct, "func_00102580");
        // These two run for real. Registering them under their own addresses lets a call by guest
        // address, such as the one fake_array_construct makes on its constructor argument, reach
        // them.
        fake(0x002A6120, func_002A6120, "func_002A6120");
        fake(0x002A6660, func_002A6660, "func_002A6660");
    }
};


TEST_F(StripTest, StripHeadersAndTheirPrimitiveWord) {
    call(ctx(), func_002A64F0, 0, o, 3u, 1u);
    // 48 bytes come before the vertex data, then three vertices of two 8-byte registers each: 48 +
    // 3 * 16 = 96.
    EXPECT_EQ(ld<u32>(ctx(), o + 40), 96u);
    u32 buf = ld<u32>(ctx(), o + 36);
    EXPECT_EQ(buf % 128, 0u);
    // The tag sits at +32: loop count 3, end-of-packet bit 0x8000, register-list format, two
    // registers per loop.
    EXPECT_EQ(ld<u64>(ctx(), buf + 32), 0x2400000000008003ull);
    call(ctx(), func_002A6420, 0, o, 0x40u);
    EXPECT_EQ(call(ctx(), func_002A6440, 0, o), 0x4Cu);
    call(ctx(), func_002A6400, 0, o, 0x40u);
    EXPECT_EQ(call(ctx(), func_002A6440, 0, o), 12u);

    const u32 t = 0x00610000;
    call(ctx(), func_002A5F70, 0, t, 0u, 1u, 1u);
    // One vertex of three 8-byte registers: 48 + 24 = 72.
    EXPECT_EQ(ld<u32>(ctx(), t + 40), 72u);
    call(ctx(), func_002A5D80, 0, t, 4u);
    // Only the low three bits follow the chosen primitive: 4 (strip) gives 0x1C and 3 (separate
    // triangles) gives 0x1B. The shading bit 8 and the texture bit 0x10 stay.
    EXPECT_EQ(call(ctx(), func_002A5EB0, 0, t), 0x1Cu);
    call(ctx(), func_002A5D80, 0, t, 3u);
    EXPECT_EQ(call(ctx(), func_002A5EB0, 0, t), 0x1Bu);
    call(ctx(), func_002A5D80, 0, t, 4u);
    call(ctx(), func_002A6180, 0, t + 12, 0x40u);  // through the interface entry
    EXPECT_EQ(call(ctx(), func_002A5EB0, 0, t), 0x5Cu);
    call(ctx(), func_002A5E00, 0, t, 0x40u);
    EXPECT_EQ(call(ctx(), func_002A5EB0, 0, t), 0x1Cu);
    const u32 t0 = 0x00620000;
    call(ctx(), func_002A5F70, 0, t0, 0u, 0u, 0u);
    // With no vertices only the 48 leading bytes remain, and the tag keeps its three registers
    // with a loop count of 0.
    EXPECT_EQ(ld<u32>(ctx(), t0 + 40), 48u);
    EXPECT_EQ(ld<u64>(ctx(), ld<u32>(ctx(), t0 + 36) + 32), 0x3400000000008000ull);
}

TEST_F(StripTest, TheWriteConvertsFloatVerticesAndSendsWholeQuadwords) {
    const u32 t = 0x00610000;
    call(ctx(), func_002A5F70, 0, t, 0u, 1u, 1u);
    // The word at +48 points to the float source: three 16-byte vectors per vertex, in the order
    // position, colour, texture coordinates. The packed form is shorter and lies in the buffer at
    // +36.
    u32 v = ld<u32>(ctx(), t + 48);
    put_vec(v, 10.5f, -2.0f, -1.0f, 1.0f);
    put_vec(v + 16, 1.0f, 0.5f, -0.25f, 2.0f);
    put_vec(v + 32, 0.25f, 0.75f, 3.0f, 0.0f);
    st<s32>(ctx(), packet + 288, 100);
    call(ctx(), func_002A5B10, 0, t, packet);
    u32 out = ld<u32>(ctx(), t + 36) + 48;
    // x is 10.5 * 16 + 100 = 268 and y is -2 * 16 = -32. The casts bind before the shift, so the
    // sum cut to 32 bits is 0xFFE0010C, with y as a 16-bit two's complement value in the upper
    // half.
    EXPECT_EQ(ld<u32>(ctx(), out + 16), (u32)(268 + ((u64)(s64)-32 << 16)));
    EXPECT_EQ(ld<u32>(ctx(), out + 20), 0xFFFFFFFFu);  // -1 truncated, as unsigned
    // Colour parts are clamped: 1.0 gives 0xFF, 0.5 gives 0x80, -0.25 gives 0 and 2.0 gives 0xFF,
    // with red in the lowest byte.
    EXPECT_EQ(ld<u32>(ctx(), out + 8), 0xFF0080FFu);
    EXPECT_EQ(ld_f(ctx(), out + 12), 3.0f);
    EXPECT_EQ(ld_f(ctx(), out + 0), 0.25f);
    // 72 bytes: five quadwords, the last 8 bytes included.
    EXPECT_EQ(written(), 6u);
    EXPECT_EQ(word(0, 3), 0x50000005u);
}

TEST_F(SpriteTest, TheSpriteQuadPlacesItsCorners) {
    // Series coefficients for sine (x^3 to x^9) and cosine (x^2 to x^8). SpriteTest does not write
    // them in its set-up, so this test must do so before the quad is placed.
    put_vec(0x004B2710, -1.0f / 6, 1.0f / 120, -1.0f / 5040, 1.0f / 362880);
    put_vec(0x004B2720, -0.5f, 1.0f / 24, -1.0f / 720, 1.0f / 40320);
    const u32 q = 0x00630000;
    st<u32>(ctx(), q + 4, 4);
    st<u32>(ctx(), q + 160, 100);
    st<u32>(ctx(), q + 164, 50);
    st<u32>(ctx(), q + 168, 32);
    st<u32>(ctx(), q + 172, 16);
    put_vec(q + 176, 1, 1, 1, 1);
    st_f(ctx(), q + 192, 0.0f);
    st<u32>(ctx(), q + 196, 0);
    // The depth 5 is put in the high word beforehand; placing the corners must replace only the
    // low word.
    for (u32 i = 0; i < 4; ++i) st<u64>(ctx(), q + 80 + 24 * i, 5ull << 32);
    call(ctx(), func_002A66D0, 0, q, packet);
    // Here x and y name the centre, unlike the sprites above. 100 - 16 = 84 gives 1344 and 100 +
    // 16 = 116 gives 1856; 50 - 8 = 42 gives 672 and 50 + 8 = 58 gives 928. The order is upper
    // left, upper right, lower left, lower right, as a triangle strip needs.
    const u32 want[4][2] = {{1344, 672}, {1856, 672}, {1344, 928}, {1856, 928}};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(ld<u64>(ctx(), q + 80 + 24 * i), (5ull << 32) | want[i][0] | (want[i][1] << 16)) << i;
    EXPECT_EQ(written(), 10u);
}

}  // namespace
