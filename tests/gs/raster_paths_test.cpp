// The rasterizer's own paths held to its per-pixel pipeline (g_raster_fast 0), scene by scene:
// each scene sets the GS registers and local memory by hand and draws a few primitives twice from
// the same memory, once through the per-pixel pipeline and once through the path the scene names,
// which must leave every byte of local memory and every page counter as the pipeline leaves them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gs/raster.h"
#include "tests/fixtures/raster_scenes.h"
#include "tests/gs/texture_test_support.h"

namespace {

// The scenes' memory: the frame at page 0 (128 pixels wide), the depth buffer at page 32, the
// texture at block 0x1000 (page 128), the CLUT at block 0x3000; a scene moves them where it
// wants them on each other.
constexpr u32 k_depth_page = 32, k_texture = 0x1000, k_clut = 0x3000;

void reg(u32 r, u64 v) { gs_reg_write(r, v); }
u64 zbuf(u32 zbp, u32 zpsm, bool zmsk) { return zbp | (u64)(zpsm & 0xF) << 24 | (u64)zmsk << 32; }
u64 test(u32 ate, u32 atst, u32 aref, u32 afail, u32 zte, u32 ztst) {
    return ate | atst << 1 | aref << 4 | afail << 12 | zte << 16 | ztst << 17;
}
u64 alpha(u32 a, u32 b, u32 c, u32 d, u32 fix = 0) { return a | b << 2 | c << 4 | d << 6 | (u64)fix << 32; }
u64 tex0(u32 tbp, u32 tbw, u32 psm, u32 tw, u32 th, u32 tfx = 0, u32 cpsm = PSMCT32, u32 csa = 0) {
    return fixtures::gs_tex0(tbp, tbw, psm, tw, th, 1, tfx) | (u64)k_clut << 37 | (u64)cpsm << 51 | (u64)csa << 56;
}
u64 clamp(u32 wms, u32 wmt, u32 minu = 0, u32 maxu = 0, u32 minv = 0, u32 maxv = 0) {
    return wms | wmt << 2 | (u64)minu << 4 | (u64)maxu << 14 | (u64)minv << 24 | (u64)maxv << 34;
}

// A sprite over columns x0 to x1 - 1 and rows y0 to y1 - 1, its texel coordinates (in texels, UV)
// from (u0, v0) at its top left to (u1, v1) at its bottom right.
void sprite(u32 x0, u32 y0, u32 x1, u32 y1, u32 z, u32 rgba, bool textured = true, f32 u0 = 0, f32 v0 = 0, f32 u1 = 0,
            f32 v1 = 0, bool blend = true) {
    reg(GS_PRIM, fixtures::gs_prim(6, false, textured, blend, true));
    reg(GS_RGBAQ, rgba | (u64)f2u(1.0f) << 32);
    reg(GS_UV, (u32)(u0 * 16) | (u64)(u32)(v0 * 16) << 16);
    reg(GS_XYZ2, fixtures::gs_xyz(x0 * 16, y0 * 16, z));
    reg(GS_UV, (u32)(u1 * 16) | (u64)(u32)(v1 * 16) << 16);
    reg(GS_XYZ2, fixtures::gs_xyz(x1 * 16, y1 * 16, z));
}
// Two Gouraud-shaded triangles of a quad, with depths and colours that vary over it.
void quad(f32 x0, f32 y0, f32 x1, f32 y1, bool blend) {
    reg(GS_PRIM, fixtures::gs_prim(3, true, false, blend, false));
    const f32 xs[6] = {x0, x1, x0, x1, x1, x0}, ys[6] = {y0, y0, y1, y0, y1, y1};
    const u32 zs[6] = {0x200000, 0x900000, 0x500000, 0x900000, 0x100000, 0x500000};
    const u32 colours[6] = {0x20FF4010, 0x90104080, 0x6080FF40, 0x90104080, 0xFF40A0C0, 0x6080FF40};
    for (int i = 0; i < 6; ++i) {
        reg(GS_RGBAQ, colours[i] | (u64)f2u(1.0f) << 32);
        reg(GS_XYZ2, fixtures::gs_xyz((u32)(xs[i] * 16), (u32)(ys[i] * 16), zs[i]));
    }
}

struct Scene {
    const char* name;
    RasterPath path;  // the path each of its primitives takes
    void (*draw)();   // registers beyond the defaults, then the primitives
};

// A sprite over its own frame, a PSMCT32 frame at page 0 `fbw` pages wide, its texture 2^tw texels
// wide and 2^th high, clamped, decal: the texels from (u0, v0) at its top left to (u1, v1).
void own_frame_sprite(u32 fbw, u32 tw, u32 th, u32 x0, u32 y0, u32 x1, u32 y1, u32 z, f32 u0, f32 v0, f32 u1, f32 v1) {
    reg(GS_FRAME_1, fixtures::gs_frame(0, fbw, PSMCT32));
    reg(GS_TEX0_1, tex0(0, fbw, PSMCT32, tw, th, 1));
    reg(GS_CLAMP_1, clamp(1, 1));
    sprite(x0, y0, x1, y1, z, 0x80808080, true, u0, v0, u1, v1, false);
}

// A sprite over its own frame (one page wide), each pixel taking the texel to its left, over a
// depth buffer of the format, its depth tested (always passing) and written: the walk carries
// each row's first texel along it, whichever path the depth format sends the sprite to.
template <u32 kZpsm>
void own_frame_over_depth() {
    reg(GS_ZBUF_1, zbuf(k_depth_page, kZpsm, false));
    reg(GS_TEST_1, test(0, 0, 0, 0, 1, 2));
    own_frame_sprite(1, 6, 6, 1, 0, 9, 1, 0xFFFFFFFFu, 0, 0, 8, 1);
    own_frame_sprite(1, 6, 6, 3, 5, 40, 9, 0xFFFFFFFFu, 2, 5, 39, 9);
}

const Scene k_scenes[] = {
    // ---- By groups ----
    {"the menus' layer: a magnified PSMCT24 texture added by its alpha under a depth test, the depth kept by the alpha "
     "test",
     RASTER_SPRITE_GROUPS,
     [] {
         reg(GS_ZBUF_1, zbuf(k_depth_page, PSMZ24, false));
         reg(GS_TEST_1, test(1, 0, 0x80, 3, 1, 2));  // NEVER, RGB_ONLY: colour without depth; GEQUAL
         reg(GS_ALPHA_1, alpha(0, 2, 0, 1));
         reg(GS_TEX0_1, tex0(k_texture, 4, PSMCT24, 8, 8));
         gs_test::set_texa(0x60, 1, 0x80);  // AEM: black texels transparent
         sprite(0, 0, 100, 70, 0x400000, 0x40808080, true, 8.5f, 3.5f, 58.5f, 38.5f);
         sprite(30, 9, 127, 61, 0x700000, 0x33807060, true, 0, 0, 48.5f, 26);
     }},
    {"a PSMCT24 frame on its own depth buffer's pages, the depth tested and written, blended Cs over Cd",
     RASTER_SPRITE_GROUPS,
     [] {
         reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMCT24, 0xFF000000u));
         reg(GS_ZBUF_1, zbuf(0, PSMZ24, false));
         reg(GS_TEST_1, test(1, 1, 0, 0, 1, 2));
         reg(GS_ALPHA_1, alpha(0, 1, 0, 1));
         reg(GS_TEX0_1, tex0(k_texture, 4, PSMCT32, 8, 8));
         sprite(3, 5, 117, 70, 0x800000, 0x80808080, true, 1, 2, 200, 90);
         sprite(0, 12, 128, 50, 0x300000, 0x80406080, false);
         sprite(10, 0, 90, 64, 0x810000, 0x20FFFFFF, false);
     }},
    {"a PSMCT32 frame with a frame mask and FBA, a Z32 buffer tested GREATER and written, Cs times As taken from Cd",
     RASTER_SPRITE_GROUPS,
     [] {
         reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMCT32, 0x00FF00F0u));
         reg(GS_ZBUF_1, zbuf(k_depth_page, PSMZ32, false));
         reg(GS_TEST_1, test(0, 0, 0, 0, 1, 3));
         reg(GS_ALPHA_1, alpha(2, 0, 0, 1));
         reg(GS_FBA_1, 1);
         sprite(1, 1, 127, 90, 0x80000000u, 0x9040C0FF, false);
         sprite(20, 30, 64, 80, 0x7FFFFFFFu, 0x80FFFFFF, false);
     }},
    {"a PSMT8 texture through its CLUT, the alpha test per pixel (GEQUAL, FB_ONLY), a blend with FIX, Z32 written",
     RASTER_SPRITE_GROUPS,
     [] {
         reg(GS_ZBUF_1, zbuf(k_depth_page, PSMZ32, false));
         reg(GS_TEST_1, test(1, 5, 0x50, 1, 1, 2));
         reg(GS_ALPHA_1, alpha(1, 0, 2, 2, 0x50));
         reg(GS_TEX0_1, tex0(k_texture, 2, PSMT8, 7, 7, 0));
         sprite(0, 0, 128, 96, 0x10000, 0x80FF8040, true, 0, 0, 100, 77);
     }},
    {"a PSMT4 texture in REGION_REPEAT, decal, on a frame one page wide that the sprite folds onto itself",
     RASTER_SPRITE_GROUPS,
     [] {
         reg(GS_FRAME_1, fixtures::gs_frame(0, 1, PSMCT32));
         reg(GS_SCISSOR_1, fixtures::gs_scissor(0, 255, 0, 95));
         reg(GS_TEX0_1, tex0(k_texture, 2, PSMT4, 7, 7, 1, PSMCT16, 3));
         reg(GS_CLAMP_1, clamp(3, 3, 0x0F, 0x20, 0x07, 0x10));
         reg(GS_ALPHA_1, alpha(0, 1, 0, 1));
         sprite(0, 0, 200, 80, 0, 0x70808080, true, 0, 0, 100, 40);
     }},
    {"its texture its own frame, each texel below or right of its pixel",
     RASTER_SPRITE_GROUPS_OWN_FRAME,
     [] {
         reg(GS_TEX0_1, tex0(0, 2, PSMCT32, 7, 7));
         reg(GS_CLAMP_1, clamp(1, 1));
         reg(GS_ALPHA_1, alpha(0, 1, 0, 1));
         sprite(2, 3, 120, 90, 0, 0x60808080, true, 3, 4, 121, 91);
     }},
    {"its texture its own frame, magnified four times: pairs of rows after the first read a row it drew",
     RASTER_SPRITE_GROUPS_OWN_FRAME,
     [] {
         reg(GS_TEX0_1, tex0(0, 2, PSMCT24, 7, 7));
         reg(GS_CLAMP_1, clamp(1, 1));
         sprite(0, 0, 64, 32, 0, 0x80406080, true, 0, 1, 64, 9, false);  // each drawn texel darker
     }},
    // ---- By rows ----
    {"a PSMCT16 frame with a Z16 buffer tested and written, textured, blended",
     RASTER_SPRITE_ROWS_FRAME_FORMAT,
     [] {
         reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMCT16));
         reg(GS_ZBUF_1, zbuf(k_depth_page, PSMZ16, false));
         reg(GS_TEST_1, test(0, 0, 0, 0, 1, 2));
         reg(GS_ALPHA_1, alpha(0, 1, 0, 1));
         reg(GS_TEX0_1, tex0(k_texture, 4, PSMCT32, 8, 8));
         sprite(0, 0, 128, 96, 0x9000, 0x80808080, true, 5, 5, 133, 101);
         sprite(40, 10, 100, 50, 0x8000, 0x80808080, true, 0, 0, 30, 20);
     }},
    {"a PSMCT16S frame with a frame mask, a PSMCT16 texture, the alpha test LESS with ZB_ONLY, Z32 written",
     RASTER_SPRITE_ROWS_FRAME_FORMAT,
     [] {
         reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMCT16S, 0x80F800F8u));
         reg(GS_ZBUF_1, zbuf(k_depth_page, PSMZ32, false));
         reg(GS_TEST_1, test(1, 2, 0x40, 2, 1, 1));
         reg(GS_TEX0_1, tex0(k_texture, 2, PSMCT16, 7, 7, 0));
         gs_test::set_texa(0x20, 0, 0x90);
         sprite(0, 0, 128, 96, 0x1234, 0x80808080, true, 0, 0, 64, 48, false);
     }},
    {"CLUT-index frames: PSMT8H, then PSMT4HL, a PSMT8 texture",
     RASTER_SPRITE_ROWS_FRAME_FORMAT,
     [] {
         reg(GS_TEX0_1, tex0(k_texture, 2, PSMT8, 7, 7, 1));
         reg(GS_ALPHA_1, alpha(0, 1, 2, 1, 0x40));
         reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMT8H));
         sprite(0, 0, 128, 60, 0, 0x80808080, true, 0, 0, 128, 60);
         reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMT4HL));
         sprite(20, 30, 110, 96, 0, 0x80808080, true, 3, 3, 93, 69);
     }},
    {"a PSMCT32 frame with a Z16S buffer tested and written",
     RASTER_SPRITE_ROWS_DEPTH_FORMAT,
     [] {
         reg(GS_ZBUF_1, zbuf(k_depth_page, PSMZ16S, false));
         reg(GS_TEST_1, test(0, 0, 0, 0, 1, 3));
         reg(GS_TEX0_1, tex0(k_texture, 4, PSMCT24, 8, 8));
         sprite(0, 0, 128, 96, 0x9000, 0x80808080, true, 0, 0, 256, 192);
         sprite(10, 10, 100, 80, 0x9000, 0x80808080, false);
     }},
    {"its texture its own frame, each texel left of its pixel: every row smeared from its first texel",
     RASTER_SPRITE_ROWS_OVER_TEXTURE,
     [] {
         reg(GS_TEX0_1, tex0(0, 2, PSMCT32, 7, 7, 1));
         reg(GS_CLAMP_1, clamp(1, 1));
         sprite(1, 0, 128, 96, 0, 0x80808080, true, 0, 0, 127, 96, false);
     }},
    {"its texture its own frame, each texel left of its pixel, over a Z32 buffer read and written",
     RASTER_SPRITE_ROWS_OVER_TEXTURE, own_frame_over_depth<PSMZ32>},
    {"its texture its own frame, each texel left of its pixel, over a Z24 buffer read and written",
     RASTER_SPRITE_ROWS_OVER_TEXTURE, own_frame_over_depth<PSMZ24>},
    {"its texture its own frame, each texel left of its pixel, over a Z16 buffer read and written",
     RASTER_SPRITE_ROWS_OVER_TEXTURE, own_frame_over_depth<PSMZ16>},
    {"its texture its own frame, each texel left of its pixel, over a Z16S buffer read and written",
     RASTER_SPRITE_ROWS_OVER_TEXTURE, own_frame_over_depth<PSMZ16S>},
    {"its texture its own frame, each texel left of its pixel, over a depth buffer of no depth format",
     RASTER_SPRITE_ROWS_OVER_TEXTURE, own_frame_over_depth<0x35>},
    {"a PSMT8 texture whose CLUT the sprite draws over",
     RASTER_SPRITE_ROWS_OVER_TEXTURE,
     [] {
         reg(GS_TEX0_1, tex0(k_texture, 2, PSMT8, 7, 7, 1) & ~(0x3FFFull << 37));  // the CLUT at block 0, in the frame
         sprite(0, 0, 128, 96, 0, 0x80808080, true, 0, 0, 128, 96, false);
     }},
    // Sprites over their own frame that fold onto it where the groups would read a texel before
    // the walk has drawn it: past the frame's width (the sprite, or only a texel), past the end of
    // memory, or through the depth buffer on the frame's pages. Pixels take the texels that pixels
    // before them in their row wrote.
    {"its texture its own frame (one page wide), the sprite past the width: each texel 32 rows below, where the pixel to "
     "its left wrote",
     RASTER_SPRITE_ROWS_OVER_TEXTURE,
     [] {
         // Pixel (x, y) past the 64 columns is the frame's (x - 64, y + 32).
         own_frame_sprite(1, 6, 6, 65, 0, 128, 2, 0, 0, 32, 63, 34);
     }},
    {"its texture its own frame (one page wide) and twice as wide, the sprite inside the width, its last texel at the "
     "width: 32 rows below, where the row's first pixel wrote",
     RASTER_SPRITE_ROWS_OVER_TEXTURE,
     [] {
         // Texel (64, v) is the frame's (0, v + 32): rows 32 and 33 read texel rows 0 and 1, and
         // their last pixels the texels their first pixels drew.
         own_frame_sprite(1, 7, 6, 0, 32, 16, 34, 0, 49, 0, 65, 2);
     }},
    {"its texture its own frame (32 pages wide) from page 0, its rows 512 on the frame's first again: each texel the pixel "
     "to its left",
     RASTER_SPRITE_ROWS_OVER_TEXTURE,
     [] { own_frame_sprite(32, 6, 10, 1, 0, 65, 2, 0, 0, 512, 64, 514); }},
    {"its texture its own frame, its depth written on the frame's page: each texel the depth word of the pixel to its left",
     RASTER_SPRITE_ROWS_OVER_TEXTURE,
     [] {
         reg(GS_ZBUF_1, zbuf(0, PSMZ32, false));
         // The depth of pixel (x, y), x from 32 to 63 and y below 8, lies in the frame's (x - 32, y + 16).
         own_frame_sprite(1, 6, 6, 33, 0, 64, 2, 0x12345678, 0, 16, 31, 18);
     }},
    {"a PSMT4 texture whose CLUT, CSA 8, lies 4 blocks before the frame: its entries in the frame's block 4, which the "
     "sprite draws first",
     RASTER_SPRITE_ROWS_OVER_TEXTURE,
     [] {
         // CSA 8 takes rows 16 and 17 of the CLUT buffer, its block 8: the frame's block 4, pixels
         // (16, 0) to (23, 1).
         reg(GS_TEX0_1, (tex0(k_texture, 2, PSMT4, 7, 7, 0, PSMCT32, 8) & ~(0x3FFFull << 37)) | (u64)(16384 - 4) << 37);
         sprite(0, 0, 128, 40, 0, 0x80406080, true, 0, 0, 128, 40, false);
     }},
    {"a PSMT4 texture whose CLUT, CSA 12, lies 10 blocks before the frame: its entries in the frame's block 0, past the "
     "CLUT buffer's first 8 blocks",
     RASTER_SPRITE_ROWS_OVER_TEXTURE,
     [] {
         // CSA 12 takes rows 24 and 25 of the CLUT buffer, its block 10: the frame's block 0,
         // pixels (0, 0) to (7, 1).
         reg(GS_TEX0_1, (tex0(k_texture, 2, PSMT4, 7, 7, 0, PSMCT32, 12) & ~(0x3FFFull << 37)) | (u64)(16384 - 10) << 37);
         sprite(0, 0, 128, 40, 0, 0x80406080, true, 0, 0, 128, 40, false);
     }},
    {"a texture that begins inside a page, its right half in the page the frame draws: each texel the pixel above",
     RASTER_SPRITE_ROWS_OVER_TEXTURE,
     [] {
         reg(GS_FRAME_1, fixtures::gs_frame(1, 1, PSMCT32));
         // Blocks 16-47, the frame's page from block 32 on: texel (u, v) for u >= 32 is the
         // frame's pixel (u - 32, v).
         reg(GS_TEX0_1, tex0(16, 1, PSMCT32, 6, 5, 1));
         sprite(0, 1, 32, 32, 0, 0x80808080, true, 32, 0, 64, 31, false);
     }},
    {"the menus' layer with its depth written, the depth buffer on the texture",
     RASTER_SPRITE_ROWS_OVER_TEXTURE,
     [] {
         reg(GS_ZBUF_1, zbuf(k_texture / 32, PSMZ24, false));
         reg(GS_TEST_1, test(1, 1, 0, 0, 1, 1));
         reg(GS_ALPHA_1, alpha(0, 2, 0, 1));
         reg(GS_TEX0_1, tex0(k_texture, 2, PSMCT24, 7, 7));
         sprite(0, 0, 128, 96, 0x123456, 0x40808080, true, 0, 0, 64, 48);
     }},
    {"a Z16 buffer written on its texture's page by rows 32 to 63, which the frame's page shape puts a page row further on",
     RASTER_SPRITE_ROWS_OVER_TEXTURE,
     [] {
         // A Z16 page holds 64 rows, the frame's 32: the depth of rows 32 to 63 lies in page 32,
         // the texture's row 0, which each row reads after the rows above wrote their depth.
         reg(GS_ZBUF_1, zbuf(k_depth_page, PSMZ16, false));
         reg(GS_TEX0_1, tex0(k_depth_page * 32, 2, PSMCT32, 7, 0, 1));
         sprite(0, 32, 128, 64, 0x1234, 0x80808080, true, 0, 0, 128, 0, false);
     }},
    // ---- Triangles ----
    {"Gouraud triangles four pixels at a time, blended: over a PSMCT24 frame with a frame mask, the alpha test FB_ONLY "
     "and Z24 GREATER, then over a PSMCT32 frame with FBA and Z32 GEQUAL",
     RASTER_TRIANGLE_SPANS_FAST,
     [] {
         reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMCT24, 0x0000FF00u));
         reg(GS_ZBUF_1, zbuf(k_depth_page, PSMZ24, false));
         reg(GS_TEST_1, test(1, 6, 0x50, 1, 1, 3));
         reg(GS_ALPHA_1, alpha(0, 1, 0, 1));
         quad(0.5f, 1.25f, 127.75f, 95.5f, true);
         reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMCT32));
         reg(GS_ZBUF_1, zbuf(k_depth_page, PSMZ32, false));
         reg(GS_TEST_1, test(0, 0, 0, 0, 1, 2));
         reg(GS_FBA_1, 1);
         quad(13, 7, 99, 66, true);
     }},
};

class RasterPathsTest : public gs_test::GsTest {
protected:
    void SetUp() override {
        GsTest::SetUp();
        // Without AVX2 every sprite and triangle takes the per-pixel walk itself: there is nothing
        // to hold to it, and no path of the scenes' to take.
        if (!gs_raster_simd_usable()) GTEST_SKIP() << "no AVX2: the paths that draw many pixels at a time do not run here";
        g_gpu_path = 0;
        gs_raster_reset();
    }
    void TearDown() override {
        g_gpu_path = 1;
        g_raster_fast = 1;
    }
    // The scenes' registers before a scene's own.
    static void defaults() {
        reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMCT32));
        reg(GS_ZBUF_1, zbuf(k_depth_page, PSMZ32, true));
        reg(GS_SCISSOR_1, fixtures::gs_scissor(0, 127, 0, 95));
        reg(GS_XYOFFSET_1, 0);
        reg(GS_TEST_1, 0);
        reg(GS_ALPHA_1, 0);
        reg(GS_FBA_1, 0);
        reg(GS_CLAMP_1, 0);
        gs_test::set_texa(0x80, 0, 0x80);
    }
};

TEST_F(RasterPathsTest, EachPathLeavesLocalMemoryAsThePerPixelPipeline) {
    gs_test::fill_pattern(11);
    const std::vector<u8> start(g_gs_local, g_gs_local + GS_LOCAL_BYTES);
    std::vector<u8> walked(GS_LOCAL_BYTES);
    std::vector<u32> walked_counts(GS_PAGES);
    for (const Scene& scene : k_scenes) {
        SCOPED_TRACE(scene.name);
        for (int fast = 0; fast < 2; ++fast) {
            gs_test::fill_pattern(11);
            std::vector<u32> counters(g_gs_page_counters, g_gs_page_counters + GS_PAGES);
            defaults();
            g_raster_fast = fast;
            const RasterPathCounts before = g_raster_paths;
            scene.draw();
            for (u32 p = 0; p < GS_PAGES; ++p) counters[p] = g_gs_page_counters[p] - counters[p];
            if (!fast) {
                memcpy(walked.data(), g_gs_local, GS_LOCAL_BYTES);
                walked_counts = counters;
                EXPECT_NE(walked, start) << "the scene draws nothing";
                continue;
            }
            // Every primitive took the scene's path, and it wrote pixels.
            for (u32 k = 0; k < RASTER_PATHS; ++k) {
                u64 taken = g_raster_paths.primitives[k] - before.primitives[k];
                if (k == (u32)scene.path) EXPECT_GT(g_raster_paths.writing[k] - before.writing[k], 0u) << gs_raster_path_name(k);
                else EXPECT_EQ(taken, 0u) << gs_raster_path_name(k) << " instead of " << gs_raster_path_name(scene.path);
            }
            u32 differing = 0, first = 0;
            for (u32 i = 0; i < GS_LOCAL_BYTES; ++i)
                if (walked[i] != g_gs_local[i] && differing++ == 0) first = i;
            EXPECT_EQ(differing, 0u) << "bytes differ, the first at " << first << " (page " << first / 8192 << ")";
            EXPECT_EQ(counters, walked_counts);
        }
    }
}

// The primitives of APathWritesOnlyWhereItsPrimitiveWrotePixels, over columns 0 to 64 and rows 0
// to 32 (a line and a point inside them), at depths above 0.
void untextured_sprite() { sprite(0, 0, 64, 32, 0x12345678, 0x80808080, false); }
void two_triangles() { quad(0, 0, 64, 32, false); }
void line_from(u32 x0, u32 y0, u32 x1, u32 y1) {
    reg(GS_PRIM, fixtures::gs_prim(1));
    reg(GS_RGBAQ, 0x80402010u | (u64)f2u(1.0f) << 32);
    reg(GS_XYZ2, fixtures::gs_xyz(x0 * 16, y0 * 16, 0x1000));
    reg(GS_XYZ2, fixtures::gs_xyz(x1 * 16, y1 * 16, 0x1000));
}

// A primitive counts under its path as writing only where it wrote a colour or a depth: not where
// every pixel failed its depth or alpha test, nor where it lay off the scissor. Each case draws
// twice over a depth buffer tested GREATER and written: at its top everywhere, where no pixel
// passes, and at its top in the upper half of every block and 0 in the lower, where some do. The
// count must be the primitives that wrote, and local memory must have changed where it is not 0:
// on the paths that draw many pixels at a time, and on those that take each pixel through the
// whole pipeline (the rows, the generic spans, the per-pixel walk).
TEST_F(RasterPathsTest, APathWritesOnlyWhereItsPrimitiveWrotePixels) {
    struct Case {
        const char* what;
        RasterPath path;
        int fast;          // g_raster_fast
        void (*setup)();   // registers beyond the case's defaults, or none
        void (*draw)();
        u32 primitives;
        u32 writing[2];    // over the depth buffer where none pass, where some pass
    } cases[] = {
        {"an untextured sprite", RASTER_SPRITE_GROUPS, 1, nullptr, untextured_sprite, 1, {0, 1}},
        {"an untextured sprite tested ALWAYS", RASTER_SPRITE_GROUPS, 1, [] { reg(GS_TEST_1, test(0, 0, 0, 0, 1, 1)); },
         untextured_sprite, 1, {1, 1}},
        {"two triangles", RASTER_TRIANGLE_SPANS_FAST, 1, nullptr, two_triangles, 2, {0, 2}},
        {"a line off the scissor", RASTER_LINE, 1, nullptr, [] { line_from(200, 10, 300, 20); }, 1, {0, 0}},
        {"a line", RASTER_LINE, 1, nullptr, [] { line_from(10, 10, 60, 20); }, 1, {0, 1}},
        // Each pixel through the whole pipeline.
        {"a sprite over a PSMCT16 frame", RASTER_SPRITE_ROWS_FRAME_FORMAT, 1,
         [] { reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMCT16)); }, untextured_sprite, 1, {0, 1}},
        {"a sprite over a Z16 buffer", RASTER_SPRITE_ROWS_DEPTH_FORMAT, 1, [] { reg(GS_ZBUF_1, zbuf(k_depth_page, PSMZ16, false)); },
         untextured_sprite, 1, {0, 1}},
        {"a sprite over the CLUT of its PSMT8 texture", RASTER_SPRITE_ROWS_OVER_TEXTURE, 1,
         [] { reg(GS_TEX0_1, tex0(k_texture, 2, PSMT8, 7, 7, 1) & ~(0x3FFFull << 37)); },
         [] { sprite(0, 0, 64, 32, 0x12345678, 0x80808080, true, 0, 0, 64, 32, false); }, 1, {0, 1}},
        {"two triangles over a PSMCT16 frame", RASTER_TRIANGLE_SPANS_GENERIC, 1,
         [] { reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMCT16)); }, two_triangles, 2, {0, 2}},
        {"two triangles over a PSMCT16 frame, no depth, alpha LESS 0x50 and KEEP: the second's alpha 0x60 or more",
         RASTER_TRIANGLE_SPANS_GENERIC, 1,
         [] {
             reg(GS_FRAME_1, fixtures::gs_frame(0, 2, PSMCT16));
             reg(GS_ZBUF_1, zbuf(k_depth_page, PSMZ32, true));
             reg(GS_TEST_1, test(1, 2, 0x50, 0, 0, 0));
         },
         two_triangles, 2, {1, 1}},
        {"the walk: an untextured sprite", RASTER_SPRITE_WALK_NO_FAST, 0, nullptr, untextured_sprite, 1, {0, 1}},
        {"the walk: an untextured sprite, no depth test, alpha NEVER and KEEP", RASTER_SPRITE_WALK_NO_FAST, 0,
         [] { reg(GS_TEST_1, test(1, 0, 0, 0, 0, 0)); }, untextured_sprite, 1, {0, 0}},
        {"the walk: two triangles", RASTER_TRIANGLE_ROWS, 0, nullptr, two_triangles, 2, {0, 2}},
        {"the walk: a line", RASTER_LINE, 0, nullptr, [] { line_from(10, 10, 60, 20); }, 1, {0, 1}},
        {"the walk: a point", RASTER_POINT, 0, nullptr, [] { gs_draw_pixel(0, 10, 5, 0x1000, 0x80402010); }, 1, {0, 1}},
    };
    std::vector<u8> start(GS_LOCAL_BYTES);
    for (const Case& c : cases)
        for (int some_pass = 0; some_pass < 2; ++some_pass) {
            SCOPED_TRACE(std::string(c.what) + (some_pass ? ", the depth buffer half at its top" : ", the depth buffer at its top"));
            memset(g_gs_local, 0, GS_LOCAL_BYTES);
            // The depth buffer's six pages (at least 96 rows in any depth format) at 0xFFFFFFFF,
            // or only in the upper half of each block: rows 0-3 of every 8 in every depth format.
            u8* depth = g_gs_local + k_depth_page * 8192;
            memset(depth, 0xFF, 6 * 8192);
            if (some_pass)
                for (u32 block = 0; block < 6 * 32; ++block) memset(depth + block * 256 + 128, 0, 128);
            defaults();
            reg(GS_ZBUF_1, zbuf(k_depth_page, PSMZ32, false));
            reg(GS_TEST_1, test(0, 0, 0, 0, 1, 3));  // GREATER
            if (c.setup) c.setup();
            g_raster_fast = c.fast;
            memcpy(start.data(), g_gs_local, GS_LOCAL_BYTES);
            const RasterPathCounts before = g_raster_paths;
            c.draw();
            const u32 writing = c.writing[some_pass];
            EXPECT_EQ(g_raster_paths.primitives[c.path] - before.primitives[c.path], c.primitives) << gs_raster_path_name(c.path);
            EXPECT_EQ(g_raster_paths.writing[c.path] - before.writing[c.path], writing) << gs_raster_path_name(c.path);
            EXPECT_EQ(memcmp(start.data(), g_gs_local, GS_LOCAL_BYTES) != 0, writing > 0) << "whether local memory changed";
        }
}

// Random scenes of every primitive kind over every frame, depth and texture format, the buffers
// anywhere and on each other, the registers changed between draws: each drawn both ways from the
// same memory. Over the suite's seeds every path writes pixels, the walk's in the reference runs.
TEST_F(RasterPathsTest, RandomScenesLeaveLocalMemoryAsThePerPixelPipeline) {
    const RasterPathCounts before = g_raster_paths;
    for (u32 seed = 1; seed <= fixtures::RASTER_SCENE_SEEDS; ++seed) {
        std::string difference = fixtures::raster_scene_check(fixtures::raster_scene(seed, fixtures::RASTER_SCENE_DRAWS));
        EXPECT_TRUE(difference.empty()) << difference;
    }
    for (u32 k = 0; k < RASTER_PATHS; ++k) {
        u64 writing = g_raster_paths.writing[k] - before.writing[k];
        RecordProperty(std::string("primitives by ") + gs_raster_path_name(k),
                       std::to_string(g_raster_paths.primitives[k] - before.primitives[k]));
        RecordProperty(std::string("of them writing pixels by ") + gs_raster_path_name(k), std::to_string(writing));
        RecordProperty(std::string("pixels by ") + gs_raster_path_name(k), std::to_string(g_raster_paths.pixels[k] - before.pixels[k]));
        EXPECT_GT(writing, 0u) << gs_raster_path_name(k);
    }
}

}  // namespace
