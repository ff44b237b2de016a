// Software rasterizer: the pixel pipeline's steps one by one, the texel fetch with its wrap
// modes, the texture function, the walkers' coverage rules, and the display readout.
#include <gtest/gtest.h>

#include <vector>

#include "gs/raster.h"
#include "gs/readout.h"
#include "tests/gs/texture_test_support.h"

namespace {

class RasterTest : public gs_test::GsTest {
protected:
    void SetUp() override {
        GsTest::SetUp();
        g_gpu_path = 0;
        reg(GS_FRAME_1, fixtures::gs_frame(0, 2));
        reg(GS_ZBUF_1, 0x40 | 1ull << 32);  // ZMSK: no depth writes unless a test asks
        reg(GS_SCISSOR_1, fixtures::gs_scissor(0, 127, 0, 127));
        reg(GS_XYOFFSET_1, 0);
        reg(GS_TEST_1, 0);
        reg(GS_ALPHA_1, 0);
        reg(GS_TEXA, 0x80 | 0x80ull << 32);
    }
    void TearDown() override {
        g_gpu_path = 1;
        g_raster_fast = 1;
    }

    static void reg(u32 r, u64 v) { gs_reg_write(r, v); }
    static void vertex(f32 x, f32 y, u32 z, u32 rgba) {
        reg(GS_RGBAQ, rgba | (u64)f2u(1.0f) << 32);
        reg(GS_XYZ2, fixtures::gs_xyz((u32)(x * 16), (u32)(y * 16), z));
    }
    static void point(s32 x, s32 y, u32 z, u32 rgba) {
        reg(GS_PRIM, fixtures::gs_prim(0));
        vertex((f32)x, (f32)y, z, rgba);
    }
    static u32 frame(u32 x, u32 y, u32 psm = PSMCT32) { return gs_pixel_read(0, 2, psm, x, y); }
    static u32 depth(u32 x, u32 y, u32 psm = PSMZ32) { return gs_pixel_read(0x40 * 32, 2, psm, x, y); }
    static u64 zbuf(u32 zpsm, bool zmsk = false) { return 0x40 | (u64)zpsm << 24 | (u64)zmsk << 32; }
    static u64 test(u32 ate, u32 atst, u32 aref, u32 afail, u32 zte, u32 ztst) {
        return ate | atst << 1 | aref << 4 | afail << 12 | zte << 16 | ztst << 17;
    }
    static u64 alpha(u32 a, u32 b, u32 c, u32 d, u32 fix) { return a | b << 2 | c << 4 | d << 6 | (u64)fix << 32; }
};

TEST_F(RasterTest, ScissorIsInclusive) {
    reg(GS_SCISSOR_1, fixtures::gs_scissor(2, 10, 3, 20));
    for (s32 x : {1, 2, 10, 11}) point(x, 5, 0, 0x80FFFFFF);
    point(5, 2, 0, 0x80FFFFFF);
    point(5, 20, 0, 0x80FFFFFF);
    point(5, 21, 0, 0x80FFFFFF);
    EXPECT_EQ(frame(1, 5), 0u);
    EXPECT_EQ(frame(2, 5), 0x80FFFFFFu);
    EXPECT_EQ(frame(10, 5), 0x80FFFFFFu);
    EXPECT_EQ(frame(11, 5), 0u);
    EXPECT_EQ(frame(5, 2), 0u);
    EXPECT_EQ(frame(5, 20), 0x80FFFFFFu);
    EXPECT_EQ(frame(5, 21), 0u);
}

TEST_F(RasterTest, AlphaTestAndItsFailModes) {
    struct Case {
        u32 atst, aref, alpha, afail;
        bool colour, depth;
    } cases[] = {
        {2, 0x80, 0x80, 2, false, true},   // LESS fails, ZB_ONLY: depth only
        {2, 0x80, 0x7F, 0, true, true},    // LESS passes
        {2, 0x80, 0x80, 0, false, false},  // KEEP
        {2, 0x80, 0x80, 1, true, false},   // FB_ONLY
        {2, 0x80, 0x80, 3, true, false},   // RGB_ONLY writes all four bytes too
        {0, 0x00, 0x00, 0, false, false},  // NEVER
        {1, 0x00, 0x00, 0, true, true},    // ALWAYS
        {3, 0x40, 0x40, 0, true, true},    // LEQUAL
        {4, 0x40, 0x41, 0, false, false},  // EQUAL
        {5, 0x40, 0x40, 0, true, true},    // GEQUAL
        {6, 0x40, 0x40, 0, false, false},  // GREATER
        {7, 0x40, 0x41, 0, true, true},    // NOTEQUAL
    };
    reg(GS_ZBUF_1, zbuf(0));
    for (const Case& c : cases) {
        gs_pixel_write(0, 2, PSMCT32, 7, 7, 0x11111111);
        gs_pixel_write(0x40 * 32, 2, PSMZ32, 7, 7, 0);
        reg(GS_TEST_1, test(1, c.atst, c.aref, c.afail, 1, 1));
        point(7, 7, 0x1234, c.alpha << 24 | 0x223344);
        EXPECT_EQ(frame(7, 7), c.colour ? (c.alpha << 24 | 0x223344) : 0x11111111u) << c.atst << " " << c.afail;
        EXPECT_EQ(depth(7, 7), c.depth ? 0x1234u : 0u) << c.atst << " " << c.afail;
    }
}

TEST_F(RasterTest, DepthTestsAndFormats) {
    struct Case {
        u32 ztst, stored, incoming;
        bool passes;
    } cases[] = {
        {0, 0, 5, false}, {1, 9, 5, true}, {2, 5, 5, true}, {2, 6, 5, false}, {3, 5, 5, false}, {3, 4, 5, true},
    };
    reg(GS_ZBUF_1, zbuf(0));
    for (const Case& c : cases) {
        gs_pixel_write(0x40 * 32, 2, PSMZ32, 3, 3, c.stored);
        gs_pixel_write(0, 2, PSMCT32, 3, 3, 0);
        reg(GS_TEST_1, test(0, 0, 0, 0, 1, c.ztst));
        point(3, 3, c.incoming, 0x80FFFFFF);
        EXPECT_EQ(frame(3, 3), c.passes ? 0x80FFFFFFu : 0u) << c.ztst << " " << c.stored;
        EXPECT_EQ(depth(3, 3), c.passes ? c.incoming : c.stored) << c.ztst;
    }
    // Narrow buffers take the depth limited to their range; Z24 keeps the word's top byte.
    reg(GS_TEST_1, test(0, 0, 0, 0, 1, 1));
    reg(GS_ZBUF_1, zbuf(2));
    point(4, 4, 0x12345, 0x80FFFFFF);
    EXPECT_EQ(depth(4, 4, PSMZ16), 0xFFFFu);
    reg(GS_ZBUF_1, zbuf(0xA));
    point(5, 4, 0x1234, 0x80FFFFFF);
    EXPECT_EQ(depth(5, 4, PSMZ16S), 0x1234u);
    gs_pixel_write(0x40 * 32, 2, PSMZ32, 6, 4, 0xAB000000);
    reg(GS_ZBUF_1, zbuf(1));
    point(6, 4, 0x7123456, 0x80FFFFFF);
    EXPECT_EQ(depth(6, 4), 0xABFFFFFFu);
    // A Z24 test compares the stored 24 bits only.
    reg(GS_TEST_1, test(0, 0, 0, 0, 1, 3));
    point(6, 4, 0xFFFFFF, 0x80000000);
    EXPECT_EQ(frame(6, 4), 0x80FFFFFFu);
}

TEST_F(RasterTest, Blending) {
    reg(GS_PRIM, fixtures::gs_prim(0, false, false, true));
    auto blended = [](u64 alpha_reg, u32 cs, u32 cd, u32 frame_psm = PSMCT32) {
        reg(GS_FRAME_1, fixtures::gs_frame(0, 2, frame_psm));
        reg(GS_ALPHA_1, alpha_reg);
        gs_pixel_write(0, 2, PSMCT32, 9, 9, cd);
        vertex(9, 9, 0, cs);
        return gs_pixel_read(0, 2, PSMCT32, 9, 9);
    };
    // (Cs - Cd) x FIX + Cd: FIX 0x80 gives Cs, 0x40 the average rounded down.
    EXPECT_EQ(blended(alpha(0, 1, 2, 1, 0x80), 0x40112233, 0x80204060), 0x40112233u);
    EXPECT_EQ(blended(alpha(0, 1, 2, 1, 0x40), 0x40112233, 0x80204060), 0x40183149u);
    // Cs x As + Cd, clamped at 255; alpha stays As.
    EXPECT_EQ(blended(alpha(0, 2, 0, 1, 0), 0x80F01010, 0x00201010), 0x80FF2020u);
    // (0 - Cs) x As + Cd: below zero clamps to 0.
    EXPECT_EQ(blended(alpha(2, 0, 0, 1, 0), 0x80F01010, 0x00201010), 0x80000000u);
    // Cd x Ad + 0 with Ad from the stored word.
    EXPECT_EQ(blended(alpha(1, 2, 1, 2, 0), 0x80000000, 0x40402010), 0x80201008u);
    // On PSMCT24 Ad is 0x80 whatever the top byte holds, and the top byte is kept.
    EXPECT_EQ(blended(alpha(1, 2, 1, 2, 0), 0x80000000, 0x00402010, PSMCT24), 0x00402010u);
    // FBA sets alpha bit 7 after blending.
    reg(GS_FBA_1, 1);
    EXPECT_EQ(blended(alpha(0, 1, 2, 1, 0x80), 0x10112233, 0), 0x90112233u);
    reg(GS_FBA_1, 0);
}

TEST_F(RasterTest, FrameFormatsAndMasks) {
    // FBMSK 0xFF000000 on PSMCT32 keeps the stored alpha.
    reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMCT32, 0xFF000000));
    gs_pixel_write(0, 2, PSMCT32, 1, 1, 0x12345678);
    point(1, 1, 0, 0x80AABBCC);
    EXPECT_EQ(frame(1, 1), 0x12AABBCCu);
    // 16-bit: 5 bits a channel and alpha bit 7 in bit 15; the mask narrows the same way.
    reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMCT16, 0x000000F8));
    gs_pixel_write(0, 2, PSMCT16, 2, 1, 0x001F);
    point(2, 1, 0, 0x80FF8040);
    EXPECT_EQ(frame(2, 1, PSMCT16), 0x8000u | 0x1Fu << 10 | 0x10u << 5 | 0x1Fu);  // red from the stored value
    reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMCT16S));
    point(3, 1, 0, 0x7FFFFFFF);
    EXPECT_EQ(frame(3, 1, PSMCT16S), 0x7FFFu);
    // Indexed frames take the low bits of the colour.
    reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMT8));
    point(4, 1, 0, 0x80AABBCC);
    EXPECT_EQ(frame(4, 1, PSMT8), 0xCCu);
    reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMT4));
    point(5, 1, 0, 0x80AABBCD);
    EXPECT_EQ(frame(5, 1, PSMT4), 0xDu);
    reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMT8H));
    gs_pixel_write(0, 2, PSMCT32, 6, 1, 0x00123456);
    point(6, 1, 0, 0x800000AB);
    EXPECT_EQ(frame(6, 1), 0xAB123456u);
}

// FBMSK on a 16-bit frame, one bit at a time: the colour becomes R >> 3 | (G >> 3) << 5 |
// (B >> 3) << 10 | alpha bit 7 << 15, and the mask is narrowed the same way, its bits 3-7, 11-15,
// 19-23 and 31 keeping bits 0-4, 5-9, 10-14 and 15; its other bits keep nothing. Every format
// that stores a frame in 16 bits, the depth formats among them.
TEST_F(RasterTest, FrameMaskBitsOnSixteenBitFrames) {
    const u32 formats[] = {PSMCT16, PSMCT16S, PSMZ16, PSMZ16S};
    const u32 stored = 0x5555, drawn = 0xAAAA;  // every bit differs
    // 0xAAAA: red 0x0A, green 0x15, blue 0x0A, alpha bit 7 set; the low three bits of each channel dropped.
    const u32 colour = 0xAA52AD57;
    auto kept = [](u32 bit) -> u32 {  // the frame bit that mask bit keeps, or none
        if (bit >= 3 && bit <= 7) return 1u << (bit - 3);
        if (bit >= 11 && bit <= 15) return 1u << (bit - 6);
        if (bit >= 19 && bit <= 23) return 1u << (bit - 9);
        return bit == 31 ? 0x8000u : 0;
    };
    for (u32 psm : formats)
        for (u32 bit = 0; bit < 32; ++bit) {
            SCOPED_TRACE(testing::Message() << "format 0x" << std::hex << psm << ", FBMSK bit " << std::dec << bit);
            reg(GS_FRAME_1, fixtures::gs_frame(0, 2, psm, 1u << bit));
            gs_pixel_write(0, 2, psm, 4, 2, stored);
            gs_pixel_write(0, 2, psm, 12, 2, 0x1234);  // the pixel sharing its word
            point(4, 2, 0, colour);
            const u32 keep = kept(bit);
            EXPECT_EQ(frame(4, 2, psm), (drawn & ~keep) | (stored & keep));
            EXPECT_EQ(frame(12, 2, psm), 0x1234u);
        }
}

TEST_F(RasterTest, Coverage) {
    // Two equal vertices: nothing. A line of one point: one pixel.
    reg(GS_PRIM, fixtures::gs_prim(3));
    vertex(10, 10, 0, 0x80FFFFFF);
    vertex(10, 10, 0, 0x80FFFFFF);
    vertex(20, 30, 0, 0x80FFFFFF);
    for (u32 y = 0; y < 40; ++y)
        for (u32 x = 0; x < 40; ++x) ASSERT_EQ(frame(x, y), 0u);
    reg(GS_PRIM, fixtures::gs_prim(1));
    vertex(5, 5, 0, 0x80123456);
    vertex(5, 5, 0, 0x80123456);
    u32 lit = 0;
    for (u32 y = 0; y < 16; ++y)
        for (u32 x = 0; x < 16; ++x) lit += frame(x, y) != 0;
    EXPECT_EQ(lit, 1u);
    EXPECT_EQ(frame(5, 5), 0x80123456u);
    // A line takes the second vertex's colour; a steep one has a pixel on every row.
    vertex(6, 2, 0, 0x80FFFFFF);  // line strip would need type 2: type 1 starts over
    vertex(9, 12, 0, 0x80ABCDEF);
    for (u32 y = 2; y <= 12; ++y) {
        u32 on = 0;
        for (u32 x = 6; x <= 9; ++x) on += frame(x, y) == 0x80ABCDEF;
        EXPECT_EQ(on, 1u) << y;
    }
    // Both windings draw, and a shared edge belongs to both triangles.
    reg(GS_PRIM, fixtures::gs_prim(3));
    vertex(40, 40, 0, 0x80000001);
    vertex(60, 40, 0, 0x80000001);
    vertex(40, 60, 0, 0x80000001);
    vertex(60, 40, 0, 0x80000002);
    vertex(60, 60, 0, 0x80000002);
    vertex(40, 60, 0, 0x80000002);
    EXPECT_EQ(frame(40, 40), 0x80000001u);
    EXPECT_EQ(frame(50, 50), 0x80000002u);  // on the diagonal: the second drew over the first
    EXPECT_EQ(frame(59, 59), 0x80000002u);
    EXPECT_EQ(frame(41, 41), 0x80000001u);
    EXPECT_EQ(frame(61, 50), 0u);
    EXPECT_EQ(frame(60, 50), 0x80000002u);  // the right edge itself is covered
}

TEST_F(RasterTest, GouraudAndDepthInterpolation) {
    reg(GS_ZBUF_1, zbuf(0));
    reg(GS_PRIM, fixtures::gs_prim(3, true));
    vertex(0, 0, 0, 0x800000FF);
    vertex(100, 0, 100000, 0x8000FF00);
    vertex(0, 100, 200000, 0x80FF0000);
    EXPECT_EQ(frame(0, 0), 0x800000FFu);
    EXPECT_EQ(frame(50, 0), 0x80008080u);  // 127.5 rounds to 128, 127.5 to 128
    EXPECT_EQ(frame(0, 50), 0x80800080u);
    EXPECT_EQ(depth(50, 0), 50000u);
    EXPECT_EQ(depth(25, 25), 75000u);
    EXPECT_EQ(frame(60, 60), 0u);
}

TEST_F(RasterTest, TexelWrapModes) {
    // A 64 x 64 PSMCT32 texture whose texel is its coordinates.
    std::vector<u32> tex(64 * 64);
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = 0; x < 64; ++x) tex[y * 64 + x] = 0x80000000 | y << 8 | x;
    gs_test::upload(0x1000, 1, PSMCT32, 64, 64, tex.data(), tex.size() * 4);
    reg(GS_TEX0_1, fixtures::gs_tex0(0x1000, 1, PSMCT32, 5, 5));  // 32 x 32 of it
    auto clamp = [](u32 wms, u32 wmt, u32 minu, u32 maxu, u32 minv, u32 maxv) {
        return wms | wmt << 2 | minu << 4 | maxu << 14 | (u64)minv << 24 | (u64)maxv << 34;
    };
    struct Case {
        u64 clamp;
        s32 u, v;
        u32 x, y;
    } cases[] = {
        {clamp(0, 0, 0, 0, 0, 0), 33, -1, 1, 31},          // REPEAT
        {clamp(1, 1, 0, 0, 0, 0), 40, -3, 31, 0},          // CLAMP
        {clamp(2, 2, 4, 9, 2, 3), 1, 40, 4, 3},            // REGION_CLAMP
        {clamp(2, 2, 4, 9, 2, 3), 7, 2, 7, 2},
        {clamp(3, 3, 0x0F, 0x20, 0x07, 0x30), 0x13, 0x0A, 0x23, 0x32},  // REGION_REPEAT
    };
    for (const Case& c : cases) {
        reg(GS_CLAMP_1, c.clamp);
        EXPECT_EQ(gs_texel(0, c.u, c.v), 0x80000000 | c.y << 8 | c.x) << c.u << "," << c.v;
    }
}

TEST_F(RasterTest, TexelsThroughTheClut) {
    std::vector<u32> clut(256);
    for (u32 i = 0; i < 256; ++i) clut[i] = 0x80000000 | i * 0x10101;
    gs_test::upload(0x2000, 1, PSMCT32, 16, 16, clut.data(), clut.size() * 4);
    u8 indices[16] = {0, 8, 16, 255, 1, 9, 17, 31, 0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    gs_test::upload(0, 2, PSMT8, 16, 1, indices, 16);
    reg(GS_CLAMP_1, 0);
    reg(GS_TEX0_1, fixtures::gs_tex0(0, 2, PSMT8, 4, 4) | (u64)0x2000 << 37);
    // Entry i sits where the CSM1 arrangement puts it.
    EXPECT_EQ(gs_texel(0, 1, 0), clut[1 * 16 + 0]);   // entry 8: (0, 1)
    EXPECT_EQ(gs_texel(0, 2, 0), clut[0 * 16 + 8]);   // entry 16: (8, 0)
    EXPECT_EQ(gs_texel(0, 3, 0), clut[15 * 16 + 15]);
    // PSMT4 with CSA 2: rows 4 and 5, eight entries a row.
    gs_test::upload(0, 2, PSMT4, 16, 1, indices + 8, 8);
    reg(GS_TEX0_1, fixtures::gs_tex0(0, 2, PSMT4, 4, 4) | (u64)0x2000 << 37 | 2ull << 56);
    EXPECT_EQ(gs_texel(0, 0, 0), clut[4 * 16 + 0]);
    EXPECT_EQ(gs_texel(0, 9, 0), clut[5 * 16 + 1]);
    EXPECT_EQ(gs_texel(0, 15, 0), clut[5 * 16 + 7]);
}

TEST_F(RasterTest, TextureFunction) {
    u32 texel = 0x40C08020;
    gs_test::upload(0x1000, 1, PSMCT32, 1, 1, &texel, 4);
    struct Case {
        u32 tfx, tcc, colour, result;
    } cases[] = {
        {0, 0, 0x60808080, 0x60C08020},  // MODULATE: t x c >> 7, alpha Av
        {0, 1, 0x60FF4080, 0x30FF4020},  // alpha (At x Av) >> 7; red clamps at 255
        {1, 0, 0x60000000, 0x60C08020},  // DECAL
        {1, 1, 0x60000000, 0x40C08020},
        {2, 0, 0x60808080, 0x60FFE080},  // HIGHLIGHT: Av + t x c >> 7
        {2, 1, 0x60808080, 0xA0FFE080},  // alpha Av + At
        {3, 0, 0x60808080, 0x60FFE080},  // HIGHLIGHT2
        {3, 1, 0x60808080, 0x40FFE080},  // alpha At
    };
    reg(GS_CLAMP_1, 1 | 1 << 2);
    for (const Case& c : cases) {
        reg(GS_TEX0_1, fixtures::gs_tex0(0x1000, 1, PSMCT32, 0, 0, c.tcc, c.tfx));
        reg(GS_PRIM, fixtures::gs_prim(0, false, true, false, true));
        EXPECT_EQ(gs_texture_function(0, c.colour, 0, 0, 1, 0, 0), c.result) << c.tfx << " " << c.tcc;
    }
    // Without TME the colour passes; STQ divides by Q unless it is zero.
    reg(GS_PRIM, fixtures::gs_prim(0));
    EXPECT_EQ(gs_texture_function(0, 0x12345678, 0, 0, 1, 0, 0), 0x12345678u);
    std::vector<u32> row(64);
    for (u32 i = 0; i < 64; ++i) row[i] = 0x80000000 | i;
    gs_test::upload(0x1000, 1, PSMCT32, 64, 1, row.data(), row.size() * 4);
    reg(GS_TEX0_1, fixtures::gs_tex0(0x1000, 1, PSMCT32, 6, 0, 1, 1));
    reg(GS_PRIM, fixtures::gs_prim(0, false, true));
    EXPECT_EQ(gs_texture_function(0, 0, 0.25f, 0, 2.0f, 0, 0) & 0xFF, 8u);     // 64 x 0.25 / 2
    EXPECT_EQ(gs_texture_function(0, 0, 0.25f, 0, 0.0f, 0, 0) & 0xFF, 16u);    // Q 0: not divided
    EXPECT_EQ(gs_texture_function(0, 0, 0.25f, 0, -0.0f, 0, 0) & 0xFF, 16u);
    EXPECT_EQ(gs_texture_function(0, 0, 1e30f, 1e30f, 1.0f, 0, 0) >> 24, 0x80u);  // huge: no fault
}

// Triangles drawn four pixels at a time leave local memory exactly as the pixel-by-pixel walk
// does, over random states: frame and depth formats, tests, blending, masks, textures of several
// formats with every wrap mode, UV and STQ (Q zero and negative among them), flat and Gouraud
// shading, thin and off-screen triangles, buffers that lie on the texture or its CLUT, where
// later pixels read what earlier ones wrote, and depth buffers on the frame.
TEST_F(RasterTest, FourPixelTrianglesMatchThePixelByPixelWalk) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2: only the pixel-by-pixel walk runs";
    u32 seed = 99;
    auto rnd = [&seed](u32 n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    std::vector<u8> start(GS_LOCAL_BYTES), walked(GS_LOCAL_BYTES);
    for (u32 i = 0; i < GS_LOCAL_BYTES; ++i) start[i] = (u8)(i * 2654435761u >> 13);
    const u32 frame_psms[] = {PSMCT32, PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8, PSMZ32};
    const u32 depth_psms[] = {0, 1, 2, 0xA};
    const u32 tex_psms[] = {PSMT8, PSMT8, PSMT4, PSMCT32, PSMCT16, PSMCT24, PSMT8H, PSMT4HH};
    for (u32 round = 0; round < 300; ++round) {
        // Buffers: mostly apart, sometimes the depth buffer or the frame on the texture or CLUT.
        u32 fbp = rnd(4) * 8, zbp = 40 + rnd(4) * 8, tbp = 0x2000 + rnd(4) * 64, cbp = 0x3800 + rnd(8);
        if (rnd(6) == 0) zbp = tbp / 32;
        if (rnd(8) == 0) cbp = zbp * 32 + rnd(64);
        if (rnd(10) == 0) tbp = fbp * 32;
        if (round % 16 == 5) zbp = fbp;  // the depth buffer on the frame
        u32 fpsm = frame_psms[rnd(7)], tpsm = tex_psms[rnd(8)];
        u32 tw = 3 + rnd(6), th = 3 + rnd(6);
        bool tme = rnd(3) != 0, iip = rnd(2), fst = rnd(2), abe = rnd(4) == 0;
        u64 regs[][2] = {
            {GS_FRAME_1, fixtures::gs_frame(fbp, 2 + rnd(3), fpsm, rnd(5) == 0 ? 0x00FF00F0u : 0)},
            {GS_ZBUF_1, zbp | (u64)depth_psms[rnd(4)] << 24 | (u64)(rnd(3) == 0) << 32},
            {GS_TEST_1, test(rnd(4) == 0, rnd(8), rnd(256), rnd(4), rnd(3) != 0, rnd(4))},
            {GS_ALPHA_1, alpha(rnd(3), rnd(3), rnd(3), rnd(3), rnd(256))},
            {GS_FBA_1, rnd(5) == 0},
            {GS_TEX0_1, fixtures::gs_tex0(tbp, 1 + rnd(4), tpsm, tw, th, rnd(2), rnd(4)) | (u64)cbp << 37 | (u64)rnd(2) << 51 |
                            (u64)rnd(16) << 56},
            {GS_CLAMP_1, rnd(4) | rnd(4) << 2 | (u64)rnd(1024) << 4 | (u64)rnd(1024) << 14 | (u64)rnd(1024) << 24 |
                             (u64)rnd(1024) << 34},
            {GS_SCISSOR_1, fixtures::gs_scissor(rnd(16), 100 + rnd(28), rnd(16), 100 + rnd(28))},
            {GS_TEXA, 0x80 | (u64)rnd(2) << 15 | 0x40ull << 32},
        };
        for (u32 pass = 0; pass < 2; ++pass) {
            memcpy(g_gs_local, start.data(), GS_LOCAL_BYTES);
            g_raster_simd = (int)pass;
            for (auto& r : regs) reg((u32)r[0], r[1]);
            reg(GS_PRIM, fixtures::gs_prim(4, iip, tme, abe, fst));
            u32 local_seed = seed;
            for (u32 v = 0; v < 5; ++v) {
                auto coord = [&local_seed](u32 n) {
                    local_seed = local_seed * 22695477u + 1;
                    return (local_seed >> 10) % n;
                };
                // Coordinates in sixteenths, some past the buffers' edges; thin strips now and then.
                u32 x = coord(160 * 16), y = v % 2 ? coord(8) + 40 * 16 : coord(150 * 16);
                f32 q = coord(7) == 0 ? 0.0f : (coord(9) == 0 ? -0.5f : 0.25f + (f32)coord(100) / 50.0f);
                reg(GS_RGBAQ, coord(0xFFFFFF) | (u64)coord(256) << 24 | (u64)f2u(q) << 32);
                reg(GS_ST, f2u((f32)coord(300) / 100.0f - 1.0f) | (u64)f2u((f32)coord(300) / 100.0f - 1.0f) << 32);
                reg(GS_UV, coord(0x3FFF) | (u64)coord(0x3FFF) << 16);
                reg(GS_XYZ2, fixtures::gs_xyz(x, y, coord(0xFFFFFF) * 256 + coord(256)));
            }
            if (pass == 0) memcpy(walked.data(), g_gs_local, GS_LOCAL_BYTES);
        }
        g_raster_simd = -1;
        ASSERT_EQ(memcmp(walked.data(), g_gs_local, GS_LOCAL_BYTES), 0) << "round " << round;
    }
    // Triangles that read what their own earlier pixels wrote: each pixel takes the texel of its
    // left neighbour from the frame it draws into (a smear along every row), or its CLUT lies
    // under its first pixels, or its depth buffer is its texture.
    struct Feedback {
        u32 tbp, tpsm, cbp, zbp;  // zbp 0: no depth writes
        s32 du;                   // texel column minus pixel column
    } cases[] = {{0, PSMCT32, 0, 0, -1}, {0, PSMCT32, 0, 0, -3}, {0x1000, PSMT8, 0, 0, 0}, {0x1000, PSMT8, 0x3800, 0x1000 / 32, 2}};
    for (const Feedback& c : cases) {
        for (u32 pass = 0; pass < 2; ++pass) {
            memcpy(g_gs_local, start.data(), GS_LOCAL_BYTES);
            g_raster_simd = (int)pass;
            reg(GS_FRAME_1, fixtures::gs_frame(0, 2));
            reg(GS_ZBUF_1, c.zbp ? c.zbp : 40 | 1ull << 32);
            reg(GS_TEST_1, test(0, 0, 0, 0, 1, 1));
            reg(GS_TEX0_1, fixtures::gs_tex0(c.tbp, 2, c.tpsm, 7, 7, 1, 0) | (u64)c.cbp << 37);
            reg(GS_CLAMP_1, 0);
            reg(GS_PRIM, fixtures::gs_prim(3, true, true, false, true));
            const u32 corners[3][2] = {{2, 3}, {120, 10}, {30, 110}};
            for (const auto& k : corners) {
                reg(GS_RGBAQ, 0x80000000u | (k[0] * 2) << 8 | k[1] * 2);
                reg(GS_UV, (u32)((s32)k[0] + c.du) * 16 | (u64)(k[1] * 16) << 16);
                reg(GS_XYZ2, fixtures::gs_xyz(k[0] * 16, k[1] * 16, 0x1000 + k[0]));
            }
            if (pass == 0) memcpy(walked.data(), g_gs_local, GS_LOCAL_BYTES);
        }
        g_raster_simd = -1;
        EXPECT_EQ(memcmp(walked.data(), g_gs_local, GS_LOCAL_BYTES), 0) << "tbp " << c.tbp << " cbp " << c.cbp << " du " << c.du;
    }
    // The depth buffer on the frame: pixels test and write depth words that other pixels of the
    // triangle draw colours into (Z24 keeps their top byte).
    for (u32 zpsm : {0u, 1u})
        for (u32 ztst = 1; ztst < 4; ++ztst) {
            for (u32 pass = 0; pass < 2; ++pass) {
                memcpy(g_gs_local, start.data(), GS_LOCAL_BYTES);
                g_raster_simd = (int)pass;
                reg(GS_FRAME_1, fixtures::gs_frame(0, 2));
                reg(GS_ZBUF_1, (u64)zpsm << 24);
                reg(GS_TEST_1, test(0, 0, 0, 0, 1, ztst));
                reg(GS_FBA_1, 0);
                reg(GS_SCISSOR_1, fixtures::gs_scissor(0, 127, 0, 127));
                reg(GS_PRIM, fixtures::gs_prim(3, true, false, false, false));
                const u32 corners[3][2] = {{3, 2}, {125, 20}, {20, 115}};
                for (const auto& k : corners) {
                    reg(GS_RGBAQ, 0x80000000u | (k[0] * 2) << 8 | k[1] * 2);
                    reg(GS_XYZ2, fixtures::gs_xyz(k[0] * 16, k[1] * 16, 0x800000 + k[0] * 0x1000));
                }
                if (pass == 0) memcpy(walked.data(), g_gs_local, GS_LOCAL_BYTES);
            }
            g_raster_simd = -1;
            EXPECT_EQ(memcmp(walked.data(), g_gs_local, GS_LOCAL_BYTES), 0) << "depth format " << zpsm << " test " << ztst;
        }
}

// Sprites, lines and points drawn by the rasterizer's fast paths leave local memory exactly as
// the per-pixel pipeline does, over random states: frame and depth formats, the alpha test with
// each of its fail modes, the depth tests, blending, masks, FBA, textures of several formats with
// every wrap mode, UV and STQ (Q zero and negative among them); sprites wider than their buffer,
// whose pixels fold onto the words of rows below, buffers that run past the end of local memory,
// depth buffers on the frame and textures under it.
TEST_F(RasterTest, FastSpritesLinesAndPointsMatchThePerPixelPipeline) {
    u32 seed = 7;
    auto rnd = [&seed](u32 n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    std::vector<u8> start(GS_LOCAL_BYTES), walked(GS_LOCAL_BYTES);
    for (u32 i = 0; i < GS_LOCAL_BYTES; ++i) start[i] = (u8)(i * 2654435761u >> 13);
    // A word in eight black: the texels that TEXA's AEM makes transparent.
    for (u32 i = 0; i < GS_LOCAL_BYTES; i += 4)
        if ((i * 2654435761u >> 20) % 8 == 0) memset(&start[i], 0, 3);
    const u32 frame_psms[] = {PSMCT32, PSMCT32, PSMCT24, PSMCT24, PSMCT16, PSMZ32};
    const u32 depth_psms[] = {0, 1, 1, 2, 0xA};
    const u32 tex_psms[] = {PSMCT32, PSMCT32, PSMCT24, PSMCT24, PSMT8, PSMT4, PSMCT16, PSMT8H};
    for (u32 round = 0; round < 400; ++round) {
        u32 fbp = rnd(4) * 8, zbp = 40 + rnd(4) * 8, tbp = 0x2000 + rnd(4) * 64, cbp = 0x3800 + rnd(8);
        if (round % 9 == 4) fbp = 508, zbp = 500;  // past the end of memory, back at its start
        if (round % 11 == 6) zbp = fbp;            // the depth buffer on the frame
        if (round % 13 == 7) tbp = fbp * 32 + rnd(3) * 32;  // the texture under the frame
        if (round % 17 == 8) cbp = fbp * 32 + rnd(64);      // the CLUT under it
        u32 fbw = 1 + rnd(4), fpsm = frame_psms[rnd(6)], tpsm = tex_psms[rnd(8)];
        bool fst = rnd(2), abe = rnd(3) == 0;
        u64 regs[][2] = {
            {GS_FRAME_1, fixtures::gs_frame(fbp, fbw, fpsm, rnd(5) == 0 ? 0x00FF00F0u : rnd(7) == 0 ? 0xFF000000u : 0)},
            {GS_ZBUF_1, zbp | (u64)depth_psms[rnd(5)] << 24 | (u64)(rnd(3) == 0) << 32},
            {GS_TEST_1, test(rnd(2), rnd(8), rnd(256), rnd(4), rnd(4) != 0, rnd(4))},
            {GS_ALPHA_1, alpha(rnd(4), rnd(4), rnd(4), rnd(4), rnd(256))},
            {GS_FBA_1, rnd(5) == 0},
            {GS_TEX0_1, fixtures::gs_tex0(tbp, 1 + rnd(4), tpsm, 3 + rnd(6), 3 + rnd(6), rnd(2), rnd(4)) | (u64)cbp << 37 |
                            (u64)rnd(2) << 51 | (u64)rnd(16) << 56},
            {GS_CLAMP_1, rnd(4) | rnd(4) << 2 | (u64)rnd(1024) << 4 | (u64)rnd(1024) << 14 | (u64)rnd(1024) << 24 |
                             (u64)rnd(1024) << 34},
            {GS_SCISSOR_1, fixtures::gs_scissor(rnd(16), 100 + rnd(200), rnd(16), 100 + rnd(60))},
            {GS_TEXA, 0x80 | (u64)rnd(2) << 15 | 0x40ull << 32},
        };
        for (u32 pass = 0; pass < 2; ++pass) {
            memcpy(g_gs_local, start.data(), GS_LOCAL_BYTES);
            g_raster_fast = (int)pass;
            for (auto& r : regs) reg((u32)r[0], r[1]);
            u32 local_seed = seed;
            auto coord = [&local_seed](u32 n) {
                local_seed = local_seed * 22695477u + 1;
                return (local_seed >> 10) % n;
            };
            for (u32 k = 0; k < 6; ++k) {
                // Sprites mostly, textured or not; a line or a point now and then.
                u32 type = k == 5 ? (coord(2) ? 1 : 0) : 6;
                reg(GS_PRIM, fixtures::gs_prim(type, false, coord(3) != 0, abe, fst));
                for (u32 v = 0; v < (type == 0 ? 1u : 2u); ++v) {
                    u32 x = coord(300 * 16), y = coord(170 * 16);
                    f32 q = coord(7) == 0 ? 0.0f : (coord(9) == 0 ? -0.5f : 0.25f + (f32)coord(100) / 50.0f);
                    reg(GS_RGBAQ, coord(0xFFFFFF) | (u64)coord(256) << 24 | (u64)f2u(q) << 32);
                    reg(GS_ST, f2u((f32)coord(300) / 100.0f - 1.0f) | (u64)f2u((f32)coord(300) / 100.0f - 1.0f) << 32);
                    reg(GS_UV, coord(0x3FFF) | (u64)coord(0x3FFF) << 16);
                    reg(GS_XYZ2, fixtures::gs_xyz(x, y, coord(0xFFFFFF) * 256 + coord(256)));
                }
            }
            if (pass == 0) memcpy(walked.data(), g_gs_local, GS_LOCAL_BYTES);
        }
        g_raster_fast = 1;
        ASSERT_EQ(memcmp(walked.data(), g_gs_local, GS_LOCAL_BYTES), 0) << "round " << round;
    }
}

// A sprite whose texture is the frame it draws into reads what its own earlier pixels wrote, a
// row at a time from the left: the fast paths leave it to the per-pixel walk, which smears each
// row's first texel along it.
TEST_F(RasterTest, ASpriteOverItsOwnTextureReadsItsEarlierPixels) {
    for (u32 pass = 0; pass < 2; ++pass) {
        g_raster_fast = (int)pass;
        for (u32 x = 0; x < 16; ++x) point((s32)x, 0, 0, 0x80000000u | (x + 1));  // one row of colours
        reg(GS_TEX0_1, fixtures::gs_tex0(0, 2, PSMCT32, 7, 7, 1, 1));              // the frame, DECAL
        reg(GS_CLAMP_1, 0);
        reg(GS_PRIM, fixtures::gs_prim(6, false, true, false, true));
        // Texel u = x - 1: each pixel takes its left neighbour's new colour.
        reg(GS_UV, 0);
        vertex(1, 0, 0, 0x80000000u);
        reg(GS_UV, 15 * 16);
        vertex(16, 1, 0, 0x80000000u);
        for (u32 x = 1; x < 16; ++x) EXPECT_EQ(frame(x, 0), 0x80000001u) << "x " << x << " pass " << pass;
    }
    g_raster_fast = 1;
}

// A draw advances the page counters under it: an upload that repeats an earlier one onto memory
// the rasterizer has since drawn over is written again.
TEST_F(RasterTest, DrawnPagesCountAsWritten) {
    std::vector<u32> tex(16 * 16, 0x80ABCDEF);
    gs_test::upload(0, 2, PSMCT32, 16, 16, tex.data(), tex.size() * 4);
    u64 done = g_gs_uploads_done;
    reg(GS_PRIM, fixtures::gs_prim(6));
    vertex(0, 0, 0, 0x80000000);
    vertex(16, 16, 0, 0x80000000);
    EXPECT_EQ(frame(3, 3), 0x80000000u);
    gs_test::upload(0, 2, PSMCT32, 16, 16, tex.data(), tex.size() * 4);
    EXPECT_EQ(g_gs_uploads_done, done + 1);
    EXPECT_EQ(frame(3, 3), 0x80ABCDEFu);
    // The same for a triangle.
    reg(GS_PRIM, fixtures::gs_prim(3));
    vertex(0, 0, 0, 0x80000000);
    vertex(16, 0, 0, 0x80000000);
    vertex(0, 16, 0, 0x80000000);
    gs_test::upload(0, 2, PSMCT32, 16, 16, tex.data(), tex.size() * 4);
    EXPECT_EQ(frame(1, 1), 0x80ABCDEFu);
}

// ---- Display readout ------------------------------------------------------------------------

TEST_F(RasterTest, DisplayReadout) {
    auto dispfb = [](u32 fbp, u32 fbw, u32 psm, u32 dbx, u32 dby) {
        return fbp | fbw << 9 | psm << 15 | (u64)dbx << 32 | (u64)dby << 43;
    };
    auto display = [](u32 magh, u32 dw, u32 dh) { return (u64)magh << 23 | (u64)dw << 32 | (u64)dh << 44; };
    std::vector<u32> out(1024 * 1024);
    u32 w, h;
    // Both circuits on: circuit 2 is read.
    gs_pixel_write(0x20 * 32, 4, PSMCT32, 3, 2, 0x00332211);
    gs_priv_write(0x12000000, 3);
    gs_priv_write(0x12000070, dispfb(0, 2, 0, 0, 0));
    gs_priv_write(0x12000080, display(0, 127, 95));
    gs_priv_write(0x12000090, dispfb(0x20, 4, PSMCT32, 1, 2));
    gs_priv_write(0x120000A0, display(3, 1023, 99));
    EXPECT_EQ(gs_read_display(out.data(), 1024, 1024, &w, &h), 0);
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(h, 100u);
    EXPECT_EQ(out[2], 0xFF332211u);  // DBX 1, DBY 2: pixel (3, 2) is (2, 0) of the picture
    // Circuit 1 with FBW 0: 640 x 448 of a buffer 640 wide, at its own DBX and DBY.
    gs_priv_write(0x12000000, 1);
    gs_priv_write(0x12000070, dispfb(0x20, 0, PSMCT32, 3, 2));
    gs_pixel_write(0x20 * 32, 10, PSMCT32, 700 - 640 + 3, 2, 0x00ABCDEF);
    EXPECT_EQ(gs_read_display(out.data(), 1024, 1024, &w, &h), 0);
    EXPECT_EQ(w, 640u);
    EXPECT_EQ(h, 448u);
    EXPECT_EQ(out[700 - 640], 0xFFABCDEFu);
    // DW 1279 with MAGH 1: 640 wide; limited to the caller's 512.
    gs_priv_write(0x12000070, dispfb(0, 10, PSMCT32, 0, 0));
    gs_priv_write(0x12000080, display(1, 1279, 447));
    EXPECT_EQ(gs_read_display(out.data(), 1024, 1024, &w, &h), 0);
    EXPECT_EQ(w, 640u);
    EXPECT_EQ(gs_read_display(out.data(), 512, 100, &w, &h), 0);
    EXPECT_EQ(w, 512u);
    EXPECT_EQ(h, 100u);
    // A 16-bit buffer: 0x8000 is opaque black; indexed buffers show the index in red.
    struct Case {
        u32 psm, stored, shown;
    } cases[] = {{PSMCT16, 0x8000, 0xFF000000}, {PSMCT16S, 0x7C1F, 0xFFF800F8}, {PSMT8, 0xAB, 0xFF0000AB},
                 {PSMT4, 0xC, 0xFF00000C},    {PSMCT24, 0x123456, 0xFF123456}, {PSMCT32, 0xAB123456, 0xFF123456}};
    for (const Case& c : cases) {
        gs_pixel_write(0, 2, c.psm, 5, 0, c.stored);
        gs_priv_write(0x12000070, dispfb(0, 2, c.psm, 0, 0));
        gs_priv_write(0x12000080, display(0, 127, 3));
        gs_read_display(out.data(), 1024, 1024, &w, &h);
        EXPECT_EQ(out[5], c.shown) << c.psm;
    }
    gs_priv_write(0x12000000, 0);
}

TEST_F(RasterTest, VramReadout) {
    std::vector<u32> out(1024 * 1024);
    ((u32*)g_gs_local)[1] = 0x12345678;
    ((u32*)g_gs_local)[(1u << 20) - 1] = 0x00ABCDEF;
    gs_read_vram(out.data());
    EXPECT_EQ(out[1], 0xFF345678u);
    u32 last = 0;
    for (u32 v : out) last += v == 0xFFABCDEF;
    EXPECT_EQ(last, 1u);
    EXPECT_EQ(gs_gif_tag_count(), g_gif_tag_count);
}

}  // namespace
