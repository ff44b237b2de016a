// The renderer's rules that need no GPU: render scale, pipeline keys, the GS blend equation as
// fixed-function blending, scissors, which draws map their texels one to one onto their pixels,
// the widescreen squeeze and the display rectangle; the window setting and its steps; the press
// script and the keyboard map; the display loop's frame period and interpolation.
#include <gtest/gtest.h>

#include <SDL3/SDL_scancode.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/display_internal.h"
#include "display/gpu_rules.h"
#include "display/input.h"
#include "display/perf.h"
#include "display/window.h"
#include "gs/gs_thread.h"
#include "gs/prim.h"
#include "iop/pad.h"
#include "gs/run_stats.h"
#include "port/options.h"
#include "port/port_internal.h"
#include "runtime/host.h"
#include "tests/display/frame_builder.h"
#include "tests/support/fifo.h"

using namespace display_test;

namespace {

TEST(ScaleRule, FollowsThePictureHeight) {
    struct Case {
        s32 w, h, num, den, scale;
    } cases[] = {
        {1920, 1080, 3, 4, 4}, {3840, 2160, 3, 4, 5}, {1280, 720, 3, 4, 3},  {640, 448, 3, 4, 2},
        {3840, 1080, 3, 4, 4}, {1280, 1440, 3, 4, 4}, {320, 240, 3, 4, 2},   {16384, 16384, 3, 4, 8},
        {1920, 1080, 9, 16, 4}, {2560, 1440, 9, 16, 4}, {3840, 2160, 9, 16, 5}, {1000, 5000, 9, 16, 2}, {0, 0, 3, 4, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gpu_scale_rule(c.w, c.h, c.num, c.den), c.scale) << c.w << "x" << c.h << " " << c.num << "/" << c.den;
}

DrawEntry entry() {
    TestFrame f;
    return f.base();
}

TEST(PipelineKey, ColourMaskDepthBlendAndShader) {
    struct Case {
        u32 fbmsk, psm, ate, atst, afail, depth_write, depth_test, abe, tme;
        s32 debug;
        u32 mask, write, test;
        bool blend;
        u32 fragment;  // the shader: 1 textured, 2 alpha-tested
    } cases[] = {
        {0x00000000, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0xF, 1, 3, false, 0},
        {0xFF000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7, 0, 0, false, 0},  // only alpha dropped
        {0x7F000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF, 0, 0, false, 0},  // nothing dropped
        {0x00FF00FF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xA, 0, 0, false, 0},
        {0x00000000, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x7, 0, 0, false, 0},  // 24-bit colour keeps no alpha
        {0x00000000, 0, 1, 4, 1, 1, 4, 0, 0, 0, 0xF, 0, 4, false, 2},  // AFAIL 1: frame buffer only
        {0x00000000, 0, 1, 4, 3, 1, 4, 0, 0, 0, 0x7, 0, 4, false, 2},  // AFAIL 3: RGB only
        {0x00000000, 0, 1, 0, 2, 1, 2, 0, 0, 0, 0x0, 1, 2, false, 0},  // never, Z only: no colour
        {0x00000000, 0, 1, 4, 2, 1, 2, 0, 0, 0, 0xF, 1, 2, false, 2},  // Z only with a real test: shader discards
        {0x00000000, 0, 1, 1, 3, 1, 2, 0, 0, 0, 0xF, 1, 2, false, 0},  // ATST always: no failing branch
        {0x00000000, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0xF, 0, 0, true, 0},
        {0x00000000, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0xF, 0, 0, false, 0},  // KVORAN_GPU_DEBUG=2: no blending
        {0x00000000, 0, 1, 6, 0, 1, 3, 0, 1, 0, 0xF, 1, 3, false, 3},  // textured and alpha-tested
        {0x00000000, 0, 0, 0, 0, 1, 3, 0, 1, 0, 0xF, 1, 3, false, 1},  // textured
    };
    for (const Case& c : cases) {
        DrawEntry d = entry();
        d.fbmsk = c.fbmsk;
        d.frame_psm = c.psm;
        d.ate = c.ate;
        d.atst = c.atst;
        d.afail = c.afail;
        d.depth_write = c.depth_write;
        d.depth_test = c.depth_test;
        d.abe = c.abe;
        d.tme = c.tme;
        d.alpha_lo = 0x44;
        u64 k = pipeline_key(d, c.debug);
        EXPECT_EQ(key_write_mask(k), c.mask) << std::hex << c.fbmsk << " afail " << c.afail;
        EXPECT_EQ(key_depth_write(k), c.write != 0);
        EXPECT_EQ(key_depth_test(k), c.test);
        EXPECT_EQ(key_blend(k), c.blend);
        EXPECT_EQ(key_alpha(k), c.blend ? 0x44u : 0u);  // ALPHA only matters when blending
        EXPECT_EQ(key_fragment(k), c.fragment);
        EXPECT_LT(k, (u64)PIPELINE_KEYS);
    }
}

// The GS result (A - B) x C + D, clamped, against what the fixed-function form computes.
double gs_blend(u32 alpha, double cs, double cd, double as, double ad, double fix) {
    auto colour = [&](u32 sel) { return sel == 0 ? cs : sel == 1 ? cd : 0.0; };
    u32 c = (alpha >> 4) & 3;
    double f = c == 0 ? as : c == 1 ? ad : fix;
    double r = (colour(alpha & 3) - colour((alpha >> 2) & 3)) * f + colour((alpha >> 6) & 3);
    return r < 0 ? 0 : r > 1 ? 1 : r;
}

double fixed_blend(u32 alpha, double cs, double cd, double as, double ad, double fix) {
    BlendEquation e = blend_equation(alpha);
    double f = e.f == BS_SOURCE_ALPHA ? as : e.f == BS_DEST_ALPHA ? ad : fix;
    auto factor = [&](BlendFactor b) { return b == BF_ZERO ? 0.0 : b == BF_ONE ? 1.0 : b == BF_F ? f : 1.0 - f; };
    double s = cs * factor(e.source), d = cd * factor(e.destination);
    double r = e.op == BO_ADD ? s + d : e.op == BO_SUBTRACT ? s - d : d - s;
    return r < 0 ? 0 : r > 1 ? 1 : r;
}

TEST(BlendEquation, MatchesTheGsFormulaWhereFixedFunctionCanExpressIt) {
    int exact = 0;
    for (u32 alpha = 0; alpha < 256; ++alpha) {
        auto sel = [](u32 v) { return v > 2 ? 2u : v; };
        u32 a = sel(alpha & 3), b = sel((alpha >> 2) & 3), d = sel((alpha >> 6) & 3);
        // (1 + F) x C has no fixed-function form: Cs Cd Cs, Cs 0 Cs, Cd Cs Cd, Cd 0 Cd.
        bool needs_more_than_one = (a == 0 && b == 1 && d == 0) || (a == 0 && b == 2 && d == 0) ||
                                   (a == 1 && b == 0 && d == 1) || (a == 1 && b == 2 && d == 1);
        if (needs_more_than_one) continue;
        ++exact;
        for (double cs : {0.1, 0.6, 0.9})
            for (double cd : {0.2, 0.5, 1.0})
                for (double f : {0.0, 0.25, 0.75, 1.0})
                    EXPECT_NEAR(fixed_blend(alpha, cs, cd, f, f, f), gs_blend(alpha, cs, cd, f, f, f), 1e-9)
                        << "ALPHA " << std::hex << alpha << std::dec << " cs " << cs << " cd " << cd << " f " << f;
    }
    EXPECT_EQ(exact, 256 - 24);  // those four, over every C and both readings of selector 0
}

TEST(BlendEquation, OrdinaryTransparencyAndTheFactorSource) {
    // A = Cs, B = Cd, C = As, D = Cd.
    BlendEquation e = blend_equation(0x44);
    EXPECT_EQ(e.source, BF_F);
    EXPECT_EQ(e.destination, BF_ONE_MINUS_F);
    EXPECT_EQ(e.op, BO_ADD);
    EXPECT_EQ(e.f, BS_SOURCE_ALPHA);
    EXPECT_EQ(blend_equation(0x54).f, BS_DEST_ALPHA);
    EXPECT_EQ(blend_equation(0x64).f, BS_CONSTANT);
    EXPECT_EQ(blend_equation(0x74).f, BS_CONSTANT);  // the reserved C reads as FIX
    // Additive: Cs x FIX + Cd.
    e = blend_equation(0x68);
    EXPECT_EQ(e.source, BF_F);
    EXPECT_EQ(e.destination, BF_ONE);
}

TEST(ScissorRect, LimitsRoundsAndEmpties) {
    struct Case {
        f32 x0, y0, x1, y1;
        ScissorRect r;
    } cases[] = {
        {-5, -5, 2000, 2000, {0, 0, 1024, 1024}}, {1.7f, 2.2f, 3.1f, 4.0f, {1, 2, 4, 4}},
        {10, 10, 10, 20, {0, 0, 0, 0}},           {30, 5, 20, 9, {0, 0, 0, 0}},
        {2000, 0, 3000, 5, {0, 0, 0, 0}},          {NAN, 0, 4, 4, {0, 0, 0, 0}},
        {3.5f, 3.5f, 3.6f, 3.6f, {3, 3, 4, 4}},
    };
    for (const Case& c : cases) {
        ScissorRect r = scissor_rect(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(r.x0, c.r.x0) << c.x0;
        EXPECT_EQ(r.y0, c.r.y0) << c.y0;
        EXPECT_EQ(r.x1, c.r.x1) << c.x1;
        EXPECT_EQ(r.y1, c.r.y1) << c.y1;
    }
}

// Which draws have their texels one to one on their pixels: screen-aligned sprites of their
// source's size at any offset, within a sixteenth of a pixel over their extent (the battle's
// composite, 512 texel rows over 512.0625 pixel rows); not scaled, mirrored, turned, region-
// clamped or perspective ones, nor one off by more than the sixteenth.
TEST(TexelsOneToOne, ScreenAlignedSpritesOfTheirSourcesSize) {
    struct Case {
        const char* name;
        f32 x0, y0, x1, y1, s0, t0, s1, t1;
        bool one_to_one;
    } cases[] = {
        {"the battle's composite", -0.5f, -0.5625f, 511.5f, 511.5f, 0, 0, 512, 512, true},
        {"at texel centres", 0, 0, 64, 64, 0, 0, 64, 64, true},
        {"moved by whole pixels", 100, 20, 164, 52, 37, 5, 101, 37, true},
        {"moved by half a pixel", 199.5f, 100.5f, 263.5f, 164.5f, 0, 0, 64, 64, true},
        {"moved by fractions", 10.25f, 3.0625f, 74.25f, 19.0625f, 3.75f, 0.5f, 67.75f, 16.5f, true},
        {"a sixteenth short across", 0, 0, 512.0625f, 16, 0, 0, 512, 16, true},
        {"an eighth short across", 0, 0, 512.125f, 16, 0, 0, 512, 16, false},
        {"an eighth short down", -0.5f, -0.625f, 511.5f, 511.5f, 0, 0, 512, 512, false},
        {"a tenth short on a small sprite", 0, 0, 64.1f, 64, 0, 0, 64, 64, false},
        {"scaled by 2", 0, 0, 128, 128, 0, 0, 64, 64, false},
        {"scaled by a half", 0, 0, 32, 32, 0, 0, 64, 64, false},
        {"stretched across only", 0, 0, 128, 64, 0, 0, 64, 64, false},
        {"mirrored", 0, 0, 64, 64, 64, 0, 0, 64, false},
        {"upside down", 0, 0, 64, 64, 0, 64, 64, 0, false},
    };
    for (const Case& c : cases) {
        TestFrame f;
        DrawEntry d = f.base();
        d.tme = d.fst = 1;
        d.texture = -2 - 0x40;
        d.texture_width = d.texture_height = 512;
        f.sprite(d, c.x0, c.y0, c.x1, c.y1, 0, 0, c.s0, c.t0, c.s1, c.t1);
        EXPECT_EQ(texels_one_to_one(f.draws[0], f.vertices.data()), c.one_to_one) << c.name;
    }

    TestFrame f;
    DrawEntry d = f.base();
    d.tme = d.fst = 1;
    d.texture_width = d.texture_height = 512;
    auto v = [](f32 x, f32 y, f32 s, f32 t, f32 q = 1) { return TestFrame::vertex(x, y, 0, 0, s, t, q); };
    auto test = [&](const DrawEntry& e, const std::vector<DrawVertex>& vs) {
        DrawEntry g = e;
        g.vertex_count = (u32)vs.size();
        return texels_one_to_one(g, vs.data());
    };
    // Turned a quarter: S follows y, T follows x.
    EXPECT_FALSE(test(d, {v(0, 0, 0, 0), v(64, 0, 0, 64), v(0, 64, 64, 0)}));
    // Turned a little: the step is one a pixel along the edges' lengths, not along x and y.
    EXPECT_FALSE(test(d, {v(0, 0, 0, 0), v(63.9f, 3.35f, 64, 0), v(-3.35f, 63.9f, 0, 64)}));
    // Sheared: S moves a texel along y over the height, where x and y each step one a pixel.
    EXPECT_FALSE(test(d, {v(0, 0, 0, 0), v(64, 0, 64, 0), v(0, 64, 1, 64)}));
    // A triangle of the sprite's mapping alone is one to one, and so are two sprites moved apart.
    EXPECT_TRUE(test(d, {v(10, 10, 0, 0), v(74, 10, 64, 0), v(10, 74, 0, 64)}));
    EXPECT_TRUE(test(d, {v(0, 0, 0, 0), v(64, 0, 64, 0), v(0, 64, 0, 64), v(300, 200, 10, 20), v(332, 200, 42, 20),
                         v(300, 232, 10, 52)}));
    // One of them scaled makes the draw's footprint stretched.
    EXPECT_FALSE(test(d, {v(0, 0, 0, 0), v(64, 0, 64, 0), v(0, 64, 0, 64), v(300, 200, 10, 20), v(364, 200, 42, 20),
                          v(300, 264, 10, 52)}));
    // STQ: S / Q x the texture's size. One Q for every vertex is a plain mapping; a perspective
    // triangle (Q changing across it) is not one to one even where its corners are.
    DrawEntry stq = d;
    stq.fst = 0;
    EXPECT_TRUE(test(stq, {v(0, 0, 0, 0, 2), v(64, 0, 0.25f, 0, 2), v(0, 64, 0, 0.25f, 2)}));
    EXPECT_FALSE(test(stq, {v(0, 0, 0, 0, 2), v(64, 0, 0.25f, 0, 2), v(0, 64, 0, 0.25f, 2.5f)}));
    EXPECT_FALSE(test(stq, {v(0, 0, 0, 0, 1), v(64, 0, 0.25f, 0, 2), v(0, 64, 0, 0.25f, 2)}));
    EXPECT_FALSE(test(stq, {v(0, 0, 0, 0, 0), v(64, 0, 0, 0, 0), v(0, 64, 0, 0, 0)}));  // Q of 0
    // A region clamp holds the coordinates still where it bites.
    DrawEntry clamped = d;
    clamped.minu = clamped.minv = 0;
    clamped.maxu = clamped.maxv = 31;
    EXPECT_FALSE(test(clamped, {v(0, 0, 0, 0), v(64, 0, 64, 0), v(0, 64, 0, 64)}));
    // Nothing drawn: no whole triangle, or none with an area; a NaN is no mapping.
    EXPECT_FALSE(test(d, {v(0, 0, 0, 0), v(64, 0, 64, 0)}));
    EXPECT_FALSE(test(d, {v(0, 0, 0, 0), v(64, 0, 64, 0), v(32, 0, 32, 0)}));
    EXPECT_FALSE(test(d, {v(0, 0, 0, 0), v(64, 0, NAN, 0), v(0, 64, 0, 64)}));
}

TEST(Widescreen, WhichDrawsAreSqueezedAndWhichTakeTheHudZones) {
    DrawEntry d = entry();
    d.vertex_count = 6;
    EXPECT_FALSE(wide_squeezed(d, false));
    d.wide_layer = 1;
    EXPECT_TRUE(wide_squeezed(d, false));
    d.wide_band = 1;
    EXPECT_TRUE(wide_squeezed(d, false));  // a band is squeezed in a 4:3 frame
    EXPECT_FALSE(wide_squeezed(d, true));  // and kept in a frame with outer content
    d.wide_band = 0;
    EXPECT_FALSE(wide_hud_test(d, false));
    d.wide_battle = 1;
    EXPECT_TRUE(wide_hud_test(d, false));
    d.vertex_count = 4;
    EXPECT_FALSE(wide_hud_test(d, false));
    d.vertex_count = 6;
    setenv("KVORAN_WIDE_HUD", "0", 1);
    gpu_settings_reload();
    EXPECT_FALSE(wide_hud_test(d, false));
    unsetenv("KVORAN_WIDE_HUD");
    gpu_settings_reload();
}

TEST(Widescreen, PlainSqueezeKeepsTheMiddle) {
    TestFrame f;
    DrawEntry d = f.base();  // FBW 10: the middle is at 320
    f.sprite(d, 0, 0, 640, 448, 0);
    std::vector<DrawVertex> v = f.vertices;
    wide_squeeze(f.draws[0], v.data(), false);
    EXPECT_FLOAT_EQ(v[0].x, 80.0f);   // 0 -> (0 - 320) x 0.75 + 320
    EXPECT_FLOAT_EQ(v[1].x, 560.0f);  // 640 -> 560
    EXPECT_FLOAT_EQ(v[0].y, 0.0f);    // y is left alone

    s32 sc[4];
    draw_scissor(f.draws[0], 2, false, sc);
    EXPECT_EQ(sc[0], 0);
    EXPECT_EQ(sc[2], 2048);
    EXPECT_EQ(sc[3], 2048);
    d.scax1 = 639;
    draw_scissor(d, 2, true, sc);
    EXPECT_EQ(sc[0], 160);        // 80 x 2
    EXPECT_EQ(sc[2], 1120 - 160);  // (640 - 320) x 0.75 + 320 = 560, x 2
    d.scax0 = 10;
    d.scax1 = 5;
    draw_scissor(d, 1, false, sc);
    EXPECT_EQ(sc[2], 0);  // inverted: nothing
}

TEST(Widescreen, HudZones) {
    TestFrame f;
    DrawEntry d = f.base();
    d.scay0 = 0;
    d.scay1 = 447;  // top band below 98.56, bottom band from 371.84
    const f32 m = 320;
    auto tri = [&](f32 x0, f32 x1, f32 x2, f32 y) {
        return std::vector<DrawVertex>{TestFrame::vertex(x0, y, 0, 0), TestFrame::vertex(x1, y + 4, 0, 0),
                                       TestFrame::vertex(x2, y + 8, 0, 0)};
    };
    struct Case {
        f32 x0, x1, x2, y;
        f32 e0, e1, e2;
    } cases[] = {
        // Top band: the bars keep their outer ends, mirrored on the right half.
        {0, 0.45f * m, 0.89f * m, 10, 0, 0.3375f * m, 0.9175f * m},
        {2 * m, 2 * m - 0.45f * m, m, 10, 2 * m, 2 * m - 0.3375f * m, m},
        {0.67f * m, 0.2f * m, 0.95f * m, 10, 0.6275f * m, 0.15f * m, 0.9625f * m},
        // Bottom band: left of the middle moves left, right of it moves right, across stays.
        {0, 100, 200, 400, 80 - 80, 155 - 80, 230 - 80},
        {400, 500, 640, 400, 380 + 80, 455 + 80, 560 + 80},
        {300, 330, 340, 400, 305, 327.5f, 335},
        // Middle: squeezed, or out of sight when wholly outside the buffer.
        {0, 100, 200, 200, 80, 155, 230},
        {-50, -10, 0, 200, -4 * m, -4 * m, -4 * m},
        {640, 700, 800, 200, -4 * m, -4 * m, -4 * m},
    };
    for (const Case& c : cases) {
        std::vector<DrawVertex> v = tri(c.x0, c.x1, c.x2, c.y);
        DrawEntry e = d;
        e.vertex_count = 3;
        wide_squeeze(e, v.data(), true);
        EXPECT_NEAR(v[0].x, c.e0, 0.01f) << c.x0 << " at y " << c.y;
        EXPECT_NEAR(v[1].x, c.e1, 0.01f) << c.x1 << " at y " << c.y;
        EXPECT_NEAR(v[2].x, c.e2, 0.01f) << c.x2 << " at y " << c.y;
    }
}

TEST(DisplayArea, SizeFromTheDisplayRegisters) {
    struct Case {
        u32 dw1, magh1, dh1;
        bool hz60;
        s32 w, h;
    } cases[] = {
        {2560, 4, 448, false, 640, 448}, {2048, 2, 448, false, 1024, 448},
        {2560, 2, 448, false, 640, 448},  // 1280 would not fit the 1024-wide GS plane {2560, 4, 512, true, 640, 448},
        {2560, 4, 512, false, 640, 512}, {2, 4, 448, false, 640, 448},      {4096, 1, 448, false, 640, 448},
        {640, 1, 1025, false, 640, 448},
    };
    for (const Case& c : cases) {
        u64 regs[5] = {0, dispfb(0, 10), (u64)(c.magh1 - 1) << 23 | (u64)(c.dw1 - 1) << 32 | (u64)(c.dh1 - 1) << 44, 0, 0};
        DisplayArea a = display_area(regs, c.hz60);
        EXPECT_EQ(a.width, c.w) << c.dw1 << "/" << c.magh1;
        EXPECT_EQ(a.height, c.h) << c.dh1;
    }
    // Circuit 2 when PMODE.EN2 is set, with its own position and FBP.
    u64 regs[5] = {2, dispfb(0, 10), display_reg(640, 448), dispfb(0x70, 10, 16, 32), display_reg(512, 256)};
    DisplayArea a = display_area(regs, false);
    EXPECT_EQ(a.fbp, 0x70u);
    EXPECT_EQ(a.width, 512);
    EXPECT_FLOAT_EQ(a.left, 16.0f / 1024);
    EXPECT_FLOAT_EQ(a.top, 32.0f / 1024);
    EXPECT_FLOAT_EQ(a.right, 528.0f / 1024);
    EXPECT_FLOAT_EQ(a.bottom, 288.0f / 1024);
}

TEST(WindowSetting, ParseAcceptsSizesAndFullScreen) {
    struct Case {
        const char* text;
        int accepted;
        s32 w, h;
    } cases[] = {
        {"fullscreen", 1, 0, 0}, {"full\n", 1, 0, 0},         {"320x240", 1, 320, 240},   {"319x240", 0, 0, 0},
        {"320x239", 0, 0, 0},    {"1700x1000\n", 1, 1700, 1000}, {"16384x16384", 1, 16384, 16384},
        {"16385x900", 0, 0, 0},  {"1280", 0, 0, 0},           {"x720", 0, 0, 0},          {"99999999999999x720", 0, 0, 0},
        {"", 0, 0, 0},           {"2560x1440 extra", 1, 2560, 1440},
    };
    for (const Case& c : cases) {
        g_window_setting = {1, 1};
        EXPECT_EQ(parse_window_size(c.text), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(g_window_setting.width, c.w) << c.text;
            EXPECT_EQ(g_window_setting.height, c.h) << c.text;
        } else {
            EXPECT_EQ(g_window_setting.width, 1) << c.text;  // unchanged
        }
    }
    g_window_setting = {1920, 1080};
}

// The `window` file as the display reads it at start; a FIFO of that name (which a plain open
// would wait on for ever) is not read: the default holds, and the log says why.
TEST(WindowSetting, TheFileIsReadButAFifoIsNot) {
    unsetenv("KVORAN_WINDOW");
    char path[1100];
    ASSERT_EQ(data_file_path(path, sizeof path, "window"), 0);
    FILE* f = fopen(path, "w");
    ASSERT_NE(f, nullptr);
    fputs("1700x1000\n", f);
    fclose(f);
    g_window_setting = {1920, 1080};
    load_window_setting();
    EXPECT_EQ(g_window_setting.width, 1700);
    EXPECT_EQ(g_window_setting.height, 1000);

    g_window_setting = {1920, 1080};
    testing_support::HeldFifo fifo(path, "2560x1440\n");
    ASSERT_TRUE(fifo.ready());
    ::testing::internal::CaptureStderr();
    load_window_setting();
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_window_setting.width, 1920);
    EXPECT_EQ(g_window_setting.height, 1080);
    EXPECT_NE(log.find(std::string(path) + " is not a regular file: not read, the defaults hold"), std::string::npos) << log;
}

TEST(WindowSetting, StepsOfF1) {
    struct Case {
        WindowSetting from;
        s32 dw, dh;
        WindowSetting to;
    } cases[] = {
        {{1600, 900}, 0, 0, {1920, 1080}},    {{3840, 2160}, 0, 0, {0, 0}},      {{0, 0}, 0, 0, {1280, 720}},
        {{1920, 1080}, 1920, 1080, {0, 0}},   {{1700, 1000}, 0, 0, {1920, 1080}}, {{320, 240}, 0, 0, {1280, 720}},
        {{1280, 720}, 1920, 1080, {1600, 900}}, {{2560, 1440}, 0, 0, {3840, 2160}}, {{3840, 2159}, 0, 0, {3840, 2160}},
        {{1919, 1080}, 0, 0, {1920, 1080}},
        // A desktop not read, or read on one side only, replaces no step.
        {{1920, 1080}, 0, 0, {2560, 1440}},   {{1920, 1080}, 1920, 0, {2560, 1440}}, {{1920, 1080}, -1, 1080, {2560, 1440}},
        {{640, 480}, 0, 720, {1280, 720}},    {{640, 480}, 1024, 768, {0, 0}},
    };
    for (const Case& c : cases) {
        WindowSetting n = next_window_step(c.from, c.dw, c.dh);
        EXPECT_EQ(n.width, c.to.width) << c.from.width << "x" << c.from.height;
        EXPECT_EQ(n.height, c.to.height) << c.from.width << "x" << c.from.height;
    }
}

class PressScript : public ::testing::Test {
protected:
    void SetUp() override { g_press_count = 0; }
    void TearDown() override { g_press_count = 0; }
};

TEST_F(PressScript, TimedPresses) {
    char bad[64] = "x";
    EXPECT_EQ(parse_press_script("120:START,180:CROSS:2", bad, sizeof bad), 0);
    EXPECT_STREQ(bad, "");
    ASSERT_EQ(g_press_count, 2u);
    EXPECT_EQ(press_bits(119), 0);
    for (u32 v = 120; v <= 125; ++v) EXPECT_EQ(press_bits(v), 0x0008) << v;
    EXPECT_EQ(press_bits(126), 0);
    EXPECT_EQ(press_bits(180), 0x4000);
    EXPECT_EQ(press_bits(181), 0x4000);
    EXPECT_EQ(press_bits(182), 0);
}

// A stick entry holds one axis of the first port at its value for its blanks, the latest-begun
// entry of an axis over an earlier one, 128 (the centre) between entries; the shot runner's word
// of a blank sets the port's four bytes as the pad block carries them. A script without stick
// entries leaves the sticks alone.
TEST_F(PressScript, StickEntriesHoldTheFirstPortsAxes) {
    char bad[64];
    ASSERT_EQ(parse_press_script("100:LX=255:10,105:LX=0:2,100:RY=0:4,100:CROSS:2", bad, sizeof bad), 0);
    ASSERT_EQ(g_press_count, 4u);
    EXPECT_EQ(press_bits(100), 0x4000) << "a stick entry holds no button";
    const struct {
        u32 v;
        u8 axes[4];  // right X, right Y, left X, left Y
    } blanks[] = {{99, {128, 128, 128, 128}},  {100, {128, 0, 255, 128}}, {103, {128, 0, 255, 128}},
                  {104, {128, 128, 255, 128}}, {105, {128, 128, 0, 128}}, {106, {128, 128, 0, 128}},
                  {107, {128, 128, 255, 128}}, {109, {128, 128, 255, 128}}, {110, {128, 128, 128, 128}}};
    pad_reset();
    for (const auto& b : blanks) {
        u8 axes[4];
        EXPECT_TRUE(press_axes(b.v, axes));
        EXPECT_EQ(0, memcmp(axes, b.axes, 4)) << b.v;
        press_script_word(b.v);
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(g_pad_input.analog[0][i], b.axes[i]) << b.v << " axis " << i;
        EXPECT_EQ(0, memcmp(g_pad_input.analog[1], "\x80\x80\x80\x80", 4)) << "the second port untouched";
    }
    g_press_count = 0;
    ASSERT_EQ(parse_press_script("100:UP:4", bad, sizeof bad), 0);
    u8 axes[4];
    EXPECT_FALSE(press_axes(100, axes));
    pad_input_set_analog(0, PAD_LEFT_X, 40);
    press_script_word(100);
    EXPECT_EQ(g_pad_input.analog[0][PAD_LEFT_X], 40) << "a gamepad's stick kept";
    pad_reset();
    for (const char* entry : {"10:LX=256", "10:LX=-1", "10:LX=", "10:LZ=4", "10:LX=1x", "10:LX"}) {
        g_press_count = 0;
        EXPECT_EQ(parse_press_script(entry, bad, sizeof bad), -1) << entry;
        EXPECT_STREQ(bad, entry);
    }
}

// The script's word of a vertical blank, as the shot runner's source gives it for each blank the
// vertical blank delivers: the bits of that blank, after the overlay's filter (an F5 press opens it
// and the game then sees no button until it is closed).
TEST_F(PressScript, TheWordOfEachBlankPassesTheOverlay) {
    options_reset();
    char bad[64];
    ASSERT_EQ(parse_press_script("104:DOWN:6,130:F5,132:UP:4,140:F5,141:CROSS:2", bad, sizeof bad), 0);
    const struct {
        u32 v;
        u16 word;
    } blanks[] = {{103, 0}, {104, 0x0040}, {109, 0x0040}, {110, 0}, {129, 0}, {130, 0}, {133, 0}, {139, 0},
                  {140, 0}, {141, 0x4000}, {142, 0x4000}, {143, 0}};
    for (const auto& b : blanks) EXPECT_EQ(press_script_word(b.v), b.word) << b.v;
    EXPECT_EQ(options_overlay_open(), 0);
    options_reset();
}

// F5 in a script is the overlay's key, pressed once at its blank as the window's key-down event
// reaches the overlay, and no pad button; a loop that looks now and then hands it at its first look.
TEST_F(PressScript, F5IsTheOverlaysKeyPressedOnceAtItsBlank) {
    options_reset();
    char bad[64];
    ASSERT_EQ(parse_press_script("100:F5,110:CROSS:2,130:F5:20", bad, sizeof bad), 0);
    ASSERT_EQ(g_press_count, 3u);
    EXPECT_EQ(press_bits(100), 0);
    EXPECT_EQ(press_bits(110), 0x4000);
    press_keys_given(99);
    EXPECT_EQ(options_overlay_open(), 0);
    press_keys_given(100);
    EXPECT_EQ(options_overlay_open(), 1);
    press_keys_given(101);
    press_keys_given(129);
    EXPECT_EQ(options_overlay_open(), 1);  // handed once, whatever its length
    press_keys_given(145);                 // a late look still hands the second press, once
    EXPECT_EQ(options_overlay_open(), 0);
    press_keys_given(146);
    EXPECT_EQ(options_overlay_open(), 0);
    options_reset();
}

// A press ends at its own blank in the pad blocks, though the window's next poll comes only after a
// long draw: the poll publishes the word with each press's end, and the blocks, each carrying the
// word of the blank before its own, drop a button once that blank is past its end. (The shot
// runner's presses do not wait for its looks at all: the vertical blank asks the script itself.)
TEST_F(PressScript, APressEndsAtItsOwnBlankThoughTheNextPollComesLater) {
    char bad[64];
    ASSERT_EQ(parse_press_script("100:DOWN:2,120:CROSS:3,140:UP:4", bad, sizeof bad), 0);
    pad_reset();
    press_publish_ends(100);
    pad_input_set_word(0, press_bits(100));
    // No poll from here to blank 121, a draw longer than the press: the blocks of blanks 101 and
    // 102 carry DOWN (held at 100 and 101), none after.
    EXPECT_EQ(pad_port0_word_at(101), 0x0040);
    EXPECT_EQ(pad_port0_word_at(102), 0x0040);
    EXPECT_EQ(pad_port0_word_at(103), 0);
    EXPECT_EQ(pad_port0_word_at(115), 0);
    // CROSS under way at the next poll: held to its own end, in the blocks of 122 and 123.
    press_publish_ends(121);
    pad_input_set_word(0, press_bits(121));
    for (u32 v = 122; v <= 123; ++v) EXPECT_EQ(pad_port0_word_at(v), 0x4000) << v;
    EXPECT_EQ(pad_port0_word_at(124), 0);
    // Polls on every blank: the script's own times, and nothing held between presses.
    for (u32 v = 124; v < 150; ++v) {
        press_publish_ends(v);
        pad_input_set_word(0, press_bits(v));
        EXPECT_EQ(pad_port0_word_at(v + 1), v >= 140 && v < 144 ? 0x0010 : 0) << v;
    }
    pad_reset();
}

// A chord is its buttons' entries at one blank: they are pressed together, each held to its own
// length, in the script's word and in the pad blocks, whose word loses each button at its own end.
TEST_F(PressScript, AChordsButtonsArePressedTogetherAndEachEndsAtItsOwnBlank) {
    char bad[64];
    ASSERT_EQ(parse_press_script("100:DOWN:4,100:CROSS:2,100:START:6", bad, sizeof bad), 0);
    const struct {
        u32 v;
        u16 word;
    } blanks[] = {{99, 0}, {100, 0x4048}, {101, 0x4048}, {102, 0x0048}, {103, 0x0048}, {104, 0x0008}, {105, 0x0008}, {106, 0}};
    for (const auto& b : blanks) EXPECT_EQ(press_bits(b.v), b.word) << b.v;
    // One poll at the chord's first blank, none after: each block carries the word of the blank
    // before it, without the buttons whose end that blank has passed.
    pad_reset();
    press_publish_ends(100);
    pad_input_set_word(0, press_bits(100));
    for (const auto& b : blanks)
        if (b.v > 100) {
            EXPECT_EQ(pad_port0_word_at(b.v + 1), b.word) << b.v + 1;
        }
    pad_reset();
}

TEST_F(PressScript, EmptyFieldsAreSkippedAndOverlapsOr) {
    char bad[64];
    ASSERT_EQ(parse_press_script(",5:UP:0,,10:LEFT:4,12:TRIANGLE,-3:R1:5,", bad, sizeof bad), 0);
    ASSERT_EQ(g_press_count, 4u);  // UP (never active), LEFT, TRIANGLE, R1
    EXPECT_EQ(press_bits(5), 0);
    EXPECT_EQ(press_bits(12), 0x0080 | 0x1000);
    EXPECT_EQ(press_bits(14), 0x1000);
    EXPECT_EQ(press_bits(1), 0x0800);
    EXPECT_EQ(press_bits(2), 0);
}

// A script the user wrote wrong is refused, naming its first bad entry, rather than pressing
// less than asked.
TEST_F(PressScript, MalformedEntriesAndEmptyScriptsAreRefused) {
    struct Case {
        const char* script;
        const char* bad;
    } cases[] = {
        {"120:start", "120:start"},           // names are upper case
        {"10:UP,nothing,20:UP", "nothing"},   // no vertical blank
        {"7:L3", "7:L3"},                     // L3 has no name
        {"7:F4", "7:F4"},                     // F5 is the one key a script presses
        {"x:UP", "x:UP"},
        {"5:UP:x", "5:UP:x"},
        {"5:UP:", "5:UP:"},
        {"5 :UP", "5 :UP"},
        {"4294967306:UP", "4294967306:UP"},  // beyond the signed 32-bit range, not wrapped
        {"5:UP:2:3", "5:UP:2:3"},
        {"", ""},
        {",,,", ""},
    };
    for (const Case& c : cases) {
        g_press_count = 0;
        char bad[64] = "?";
        EXPECT_EQ(parse_press_script(c.script, bad, sizeof bad), -1) << c.script;
        EXPECT_STREQ(bad, c.bad) << c.script;
    }
}

TEST_F(PressScript, KeepsTheFirst4096Presses) {
    std::string s;
    for (int i = 0; i < 5000; ++i) s += std::to_string(i) + ":SQUARE:1,";
    char bad[64];
    EXPECT_EQ(parse_press_script(s.c_str(), bad, sizeof bad), 0);
    EXPECT_EQ(g_press_count, 4096u);
    EXPECT_EQ(press_bits(4095), 0x8000);
    EXPECT_EQ(press_bits(4096), 0);
}

TEST(Keyboard, MapOfKeysToButtons) {
    bool state[SDL_SCANCODE_COUNT] = {};
    EXPECT_EQ(keyboard_bits(state, SDL_SCANCODE_COUNT), 0);
    struct Case {
        SDL_Scancode key;
        u16 bit;
    } cases[] = {
        {SDL_SCANCODE_BACKSPACE, 0x0001}, {SDL_SCANCODE_RETURN, 0x0008}, {SDL_SCANCODE_UP, 0x0010},
        {SDL_SCANCODE_RIGHT, 0x0020},     {SDL_SCANCODE_DOWN, 0x0040},   {SDL_SCANCODE_LEFT, 0x0080},
        {SDL_SCANCODE_E, 0x0100},         {SDL_SCANCODE_R, 0x0200},      {SDL_SCANCODE_Q, 0x0400},
        {SDL_SCANCODE_W, 0x0800},         {SDL_SCANCODE_S, 0x1000},      {SDL_SCANCODE_X, 0x2000},
        {SDL_SCANCODE_Z, 0x4000},         {SDL_SCANCODE_A, 0x8000},
    };
    for (const Case& c : cases) {
        state[c.key] = true;
        EXPECT_EQ(keyboard_bits(state, SDL_SCANCODE_COUNT), c.bit) << c.key;
        state[c.key] = false;
    }
    state[SDL_SCANCODE_Z] = state[SDL_SCANCODE_RETURN] = true;
    EXPECT_EQ(keyboard_bits(state, SDL_SCANCODE_COUNT), 0x4008);
    EXPECT_EQ(keyboard_bits(state, 10), 0);  // a short state array is read only as far as it goes
}

TEST(FramePeriod, SmoothingAndLimits) {
    EXPECT_EQ(smooth_period(20000000, 16666666), (3ull * 20000000 + 16666666) / 4);
    EXPECT_EQ(smooth_period(20000000, 0), (3ull * 20000000 + 5000000) / 4);
    EXPECT_EQ(smooth_period(20000000, 1000000000), (3ull * 20000000 + 100000000) / 4);
    u64 p = 20000000;
    for (int i = 0; i < 40; ++i) p = smooth_period(p, 0);
    EXPECT_NEAR((double)p, 5e6, 1000);  // frames arriving together pull it towards 5 ms
}

TEST(Interpolation, BlendsMatchingDrawsThatMovedLittle) {
    TestFrame o, n;
    DrawEntry d = o.base();
    o.sprite(d, 0, 0, 10, 10, 0, 0.25f);
    n.sprite(d, 80, 0, 90, 10, rgba(1, 2, 3, 4), 0.75f);  // moved by exactly 80: blended
    o.sprite(d, 0, 0, 10, 10, 0);
    n.sprite(d, 80.01f, 0, 90, 10, 0);  // 80.01: left as it is
    DrawEntry other = d;
    other.fbp = 5;
    o.sprite(d, 0, 0, 10, 10, 0);
    n.sprite(other, 8, 0, 10, 10, 0);  // another frame buffer
    n.sprite(d, 8, 0, 10, 10, 0);      // beyond the older frame's draws
    std::vector<DrawVertex> out(n.vertices.size());
    EXPECT_EQ(interpolate_frame(n.get(), o.get(), 0.5f, out.data()), 1u);
    EXPECT_FLOAT_EQ(out[0].x, 40.0f);
    EXPECT_FLOAT_EQ(out[0].z, 0.5f);
    EXPECT_FLOAT_EQ(out[0].r, 1.0f);  // colour and texture coordinates are the newest frame's
    EXPECT_FLOAT_EQ(out[6].x, 80.01f);
    EXPECT_FLOAT_EQ(out[12].x, 8.0f);
    EXPECT_FLOAT_EQ(out[18].x, 8.0f);
    // A draw that samples a render target in only one of the two frames is not blended.
    n.draws[0].texture = -2;
    EXPECT_EQ(interpolate_frame(n.get(), o.get(), 0.5f, out.data()), 0u);
}

// The overlay's clock, moved by hand.
s64 g_perf_now_ns;
s64 perf_test_now() { return g_perf_now_ns; }

TEST(PerfOverlay, LinesAfterAFullSecondAndTheLog) {
    s64 (*host_clock)() = g_perf_clock;
    g_perf_now_ns = 7'000'000'000;
    g_perf_clock = perf_test_now;
    perf_reset();
    setenv("KVORAN_WIDESCREEN", "0", 1);
    widescreen_reset();
    g_gpu_path = 1;
    g_perf_overlay = 0;
    unsetenv("KVORAN_PERF_LOG");
    perf_update();
    EXPECT_EQ(perf_timing, 0);  // hidden and no log: the GS and VU1 paths do not time their work
    g_gs_primitives[0] += 10;
    g_perf_now_ns += 999'999'999;
    perf_update();  // less than a second later: nothing but the logic-frame count changes
    EXPECT_STREQ(g_perf_lines[0], "");
    g_perf_overlay = 1;
    g_window_setting = {0, 0};
    g_displayed_frames += 60;
    setenv("KVORAN_PERF_LOG", "1", 1);
    g_perf_now_ns += 50'000'001;
    ::testing::internal::CaptureStderr();
    perf_update();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(perf_timing, 1);
    EXPECT_STREQ(g_perf_lines[0], "logic  0.0 fps  display  57.1 fps  vblank  0.0 Hz");  // 60 pictures in 1.05 s
    EXPECT_EQ(strncmp(g_perf_lines[1], "CPU ", 4), 0) << g_perf_lines[1];
    EXPECT_NE(strstr(g_perf_lines[1], "GS   0%  VU1   0%"), nullptr) << g_perf_lines[1];
    EXPECT_NE(strstr(g_perf_lines[2], " primitives/s  uploads 0/s (0 skipped)"), nullptr) << g_perf_lines[2];
    EXPECT_STREQ(g_perf_lines[3], "F1: full screen  F2: 4:3  F3: hide  F4: vsync off");
    EXPECT_EQ(err.rfind("[perf ", 0), 0u) << err;
    EXPECT_NE(err.find(std::string(g_perf_lines[0]) + " | " + g_perf_lines[1] + " | " + g_perf_lines[2] + "\n"),
              std::string::npos)
        << err;
    // The log's answer at the first call holds for the run.
    perf_reset();
    g_perf_overlay = 0;
    perf_update();
    EXPECT_EQ(perf_timing, 1);
    unsetenv("KVORAN_PERF_LOG");
    perf_update();
    EXPECT_EQ(perf_timing, 1);
    g_perf_overlay = 1;
    g_window_setting = {1920, 1080};
    unsetenv("KVORAN_WIDESCREEN");
    widescreen_reset();
    perf_reset();
    g_perf_clock = host_clock;
}

// KVORAN_RAM_DUMP_WHEN's condition: its text, and the chain over a small memory of words.
TEST(RamDumpWhen, ReadsItsChainAndFollowsItsWords) {
    RamWhen w;
    ASSERT_TRUE(ram_when_parse("50023C+600+654=5", &w));
    EXPECT_EQ(w.address, 0x50023Cu);
    ASSERT_EQ(w.steps, 2);
    EXPECT_EQ(w.offsets[0], 0x600u);
    EXPECT_EQ(w.offsets[1], 0x654u);
    EXPECT_EQ(w.value, 5u);
    ASSERT_TRUE(ram_when_parse("400904=3E8", &w));
    EXPECT_EQ(w.steps, 0);
    EXPECT_EQ(w.value, 1000u);
    // Malformed: no value, no address, an empty offset, trailing text, more than eight offsets, a
    // sign, more than eight digits.
    const RamWhen before = w;
    for (const char* bad : {"400904", "=5", "400904+=5", "400904=5x", "1+1+1+1+1+1+1+1+1+1=1", "", "+4=1", "400904=5=6",
                            "400904=-5", "123456789=1"}) {
        EXPECT_FALSE(ram_when_parse(bad, &w)) << bad;
        EXPECT_EQ(w.address, before.address) << bad;
    }
    EXPECT_TRUE(ram_when_parse("1+1+1+1+1+1+1+1+1=1", &w)) << "eight offsets";

    // [0x100] = 0x200, [0x200 + 0x10] = 0x300, [0x300 + 8] = 5; 0x400 holds 0 and 0x500 nothing.
    static const std::vector<std::pair<u32, u32>> words = {{0x100, 0x200}, {0x210, 0x300}, {0x308, 5}, {0x400, 0}};
    const auto read = [](u32 a, u32* out) {
        for (const auto& [at, v] : words)
            if (at == a) return *out = v, true;
        return false;
    };
    const auto holds = [&](const char* text) {
        RamWhen c;
        EXPECT_TRUE(ram_when_parse(text, &c)) << text;
        return ram_when_holds(c, read);
    };
    EXPECT_TRUE(holds("100+10+8=5"));
    EXPECT_FALSE(holds("100+10+8=6"));
    EXPECT_TRUE(holds("308=5"));
    EXPECT_FALSE(holds("400+8=0")) << "a word of 0 on the way";
    EXPECT_TRUE(holds("400=0")) << "a last word of 0 compares";
    EXPECT_FALSE(holds("500=0")) << "a word memory does not hold";
    EXPECT_FALSE(holds("100+10+4=5"));
}

}  // namespace
