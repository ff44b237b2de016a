// The GPU renderer on a real device (Mesa's software Vulkan driver in CI), headless: frame
// records built by hand are uploaded and drawn, and the displayed rectangle or the presented
// picture is read back. Skipped when no GPU device can be made.
#include <gtest/gtest.h>

#include "tests/display/need_gpu.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "display/display_internal.h"
#include "display/gpu.h"
#include "display/gpu_internal.h"
#include "gs/run_stats.h"
#include "port/port_internal.h"
#include "port/widescreen.h"
#include "tests/display/frame_builder.h"

using namespace display_test;

namespace {

bool g_have_gpu;

class GpuEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        unsetenv("KVORAN_SCALE");
        g_have_gpu = SDL_Init(SDL_INIT_VIDEO) && gpu_init(nullptr) == 0;
    }
    void TearDown() override {
        gpu_shutdown();
        SDL_Quit();
    }
};
const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new GpuEnvironment);

struct Picture {
    std::vector<u32> pixels;
    s32 w = 0, h = 0;
    u32 at(s32 x, s32 y) const { return pixels[(size_t)y * w + x]; }
};

// Channel distance of two RGBA words, alpha ignored.
int distance(u32 a, u32 b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) {
        int x = (int)((a >> s) & 0xFF) - (int)((b >> s) & 0xFF);
        d = std::max(d, x < 0 ? -x : x);
    }
    return d;
}

#define EXPECT_COLOUR(actual, expected, tolerance) \
    EXPECT_LE(distance((actual), (expected)), (tolerance)) << std::hex << "got " << (actual) << " want " << (expected)

class Gpu : public ::testing::Test {
protected:
    void SetUp() override {
        if (!g_have_gpu) SKIP_WITHOUT_GPU("no GPU device");
        set_widescreen(false);
        if (g_gpu.scale != 2) {
            g_gpu.wanted_scale = 2;
            gpu_apply_scale();
        }
    }

    void TearDown() override { set_widescreen(false); }

    static void set_widescreen(bool on) {
        setenv("KVORAN_WIDESCREEN", on ? "1" : "0", 1);
        widescreen_reset();
    }

    static Picture render(TestFrame& f) {
        gpu_upload_frame(f.get());
        gpu_draw_frame(f.get(), nullptr);
        return read();
    }
    static Picture read() {
        Picture p;
        p.pixels.resize(1024 * 1024);
        gpu_read_display(p.pixels.data(), 1024, 1024, &p.w, &p.h);
        return p;
    }
};

constexpr u32 BLACK = 0xFF000000u;

TEST_F(Gpu, UntexturedSpriteCoversItsPixels) {
    TestFrame f;
    f.show(0, 10, 64, 32);
    f.clear(rgba(0, 0, 0, 0), 64, 32);
    f.sprite(f.base(), 8, 8, 24, 16, rgba(255, 128, 0, 128));
    Picture p = render(f);
    ASSERT_EQ(p.w, 64);
    ASSERT_EQ(p.h, 32);
    EXPECT_EQ(p.at(8, 8), 0xFF0080FFu);
    EXPECT_EQ(p.at(23, 15), 0xFF0080FFu);
    EXPECT_EQ(p.at(7, 8), BLACK);
    EXPECT_EQ(p.at(24, 15), BLACK);
    EXPECT_EQ(p.at(8, 16), BLACK);
}

TEST_F(Gpu, GouraudTriangleInterpolatesColour) {
    TestFrame f;
    f.show(0, 10, 64, 64);
    f.clear(0, 64, 64);
    f.add(f.base(), {TestFrame::vertex(0, 0, 0, rgba(255, 0, 0, 128)), TestFrame::vertex(64, 0, 0, rgba(0, 255, 0, 128)),
                     TestFrame::vertex(0, 64, 0, rgba(0, 0, 255, 128))});
    Picture p = render(f);
    EXPECT_COLOUR(p.at(0, 0), rgba(255, 0, 0, 255), 8);
    EXPECT_COLOUR(p.at(31, 0), rgba(128, 127, 0, 255), 8);
    EXPECT_COLOUR(p.at(0, 31), rgba(128, 0, 127, 255), 8);
    EXPECT_EQ(p.at(40, 40), BLACK);  // beyond the hypotenuse
}

TEST_F(Gpu, BlendingFollowsTheGsEquation) {
    struct Case {
        const char* name;
        u32 alpha;  // ALPHA's low byte
        u32 fix;
        u32 src, dst;
        u32 expected;
    } cases[] = {
        // (Cs - Cd) x As + Cd with As = 64 (0.5).
        {"transparency", 0x44, 0, rgba(200, 100, 0, 64), rgba(0, 0, 200, 128), rgba(100, 50, 100, 255)},
        // Cs x FIX + Cd with FIX = 32 (0.25).
        {"additive", 0x68, 32, rgba(200, 100, 40, 128), rgba(10, 20, 30, 128), rgba(60, 45, 40, 255)},
        // (Cs - Cd) x Ad + Cd: the destination's alpha of 32 is a quarter.
        {"destination alpha", 0x54, 0, rgba(200, 200, 200, 128), rgba(0, 0, 0, 32), rgba(50, 50, 50, 255)},
        // (0 - Cs) x As + Cs = Cs x (1 - As).
        {"0 Cs Cs", 0x02, 0, rgba(200, 100, 40, 32), rgba(0, 250, 0, 128), rgba(150, 75, 30, 255)},
        // (Cd - Cs) x FIX + 0, below zero reads 0.
        {"subtract", 0xA1, 128, rgba(100, 100, 100, 128), rgba(150, 50, 100, 128), rgba(50, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        TestFrame f;
        f.show(0, 10, 32, 32);
        f.clear(c.dst, 32, 32);
        DrawEntry d = f.base();
        d.abe = 1;
        d.alpha_lo = c.alpha;
        d.alpha_hi = c.fix;
        f.sprite(d, 0, 0, 16, 16, c.src);
        Picture p = render(f);
        EXPECT_COLOUR(p.at(4, 4), c.expected, 2) << c.name;
        EXPECT_COLOUR(p.at(20, 20), c.dst | 0xFF000000u, 0) << c.name;
    }
}

TEST_F(Gpu, DepthTestsAndWrites) {
    TestFrame f;
    f.show(0, 10, 64, 16);
    f.clear(0, 64, 16);
    DrawEntry ge = f.base();
    ge.depth_test = 3;  // greater or equal
    ge.depth_write = 1;
    DrawEntry gt = ge;
    gt.depth_test = 4;
    DrawEntry never = ge;
    never.depth_test = 1;
    // Column 0..16: nearer first, then farther (rejected).
    f.sprite(ge, 0, 0, 16, 16, rgba(255, 0, 0, 128), 0.5f);
    f.sprite(ge, 0, 0, 16, 16, rgba(0, 255, 0, 128), 0.25f);
    // Column 16..32: an equal depth passes GE, not G.
    f.sprite(ge, 16, 0, 32, 16, rgba(255, 0, 0, 128), 0.5f);
    f.sprite(gt, 16, 0, 24, 16, rgba(0, 0, 255, 128), 0.5f);
    f.sprite(ge, 24, 0, 32, 16, rgba(255, 255, 255, 128), 0.5f);
    // Column 32..48: a draw without depth write leaves the buffer for the next one.
    DrawEntry no_write = ge;
    no_write.depth_write = 0;
    f.sprite(no_write, 32, 0, 48, 16, rgba(255, 0, 0, 128), 0.75f);
    f.sprite(ge, 32, 0, 48, 16, rgba(0, 255, 0, 128), 0.5f);
    // Column 48..64: never.
    f.sprite(never, 48, 0, 64, 16, rgba(255, 255, 255, 128), 0.9f);
    Picture p = render(f);
    EXPECT_EQ(p.at(8, 8), 0xFF0000FFu);
    EXPECT_EQ(p.at(20, 8), 0xFF0000FFu);
    EXPECT_EQ(p.at(28, 8), 0xFFFFFFFFu);
    EXPECT_EQ(p.at(40, 8), 0xFF00FF00u);
    EXPECT_EQ(p.at(56, 8), BLACK);
}

TEST_F(Gpu, AlphaTestDiscardsOrWritesPartOfThePixel) {
    TestFrame f;
    f.show(0, 10, 64, 16);
    f.clear(rgba(0, 0, 0, 0), 64, 16);
    DrawEntry t = f.base();
    t.ate = 1;
    t.atst = 6;  // greater
    t.aref = 64;
    t.depth_test = 3;
    t.depth_write = 1;
    DrawEntry d = t;
    // AFAIL 0: a failing fragment is dropped; a passing one is drawn.
    f.sprite(d, 0, 0, 8, 16, rgba(255, 0, 0, 32), 0.5f);
    f.sprite(d, 8, 0, 16, 16, rgba(255, 0, 0, 100), 0.5f);
    // AFAIL 1 (frame buffer only): colour written, depth not, so a farther draw still passes.
    d.afail = 1;
    f.sprite(d, 16, 0, 32, 16, rgba(0, 255, 0, 32), 0.5f);
    f.sprite(f.base(), 24, 0, 32, 16, 0, 0);  // a plain draw, no depth test: resets nothing
    DrawEntry later = t;
    later.ate = 0;
    f.sprite(later, 16, 0, 24, 16, rgba(0, 0, 255, 128), 0.25f);
    // AFAIL 3 (RGB only): the colour is written.
    d.afail = 3;
    f.sprite(d, 32, 0, 48, 16, rgba(255, 255, 0, 32), 0.5f);
    // ATST never with AFAIL 2 (Z only): no colour, but depth is written.
    d.atst = 0;
    d.afail = 2;
    f.sprite(d, 48, 0, 64, 16, rgba(255, 255, 255, 128), 0.5f);
    f.sprite(later, 48, 0, 64, 16, rgba(0, 0, 255, 128), 0.25f);  // rejected by that depth
    Picture p = render(f);
    EXPECT_EQ(p.at(4, 8), BLACK);
    EXPECT_EQ(p.at(12, 8), 0xFF0000FFu);
    EXPECT_EQ(p.at(20, 8), 0xFFFF0000u);  // the later draw passed: AFAIL 1 wrote no depth
    EXPECT_EQ(p.at(40, 8), 0xFF00FFFFu);
    EXPECT_EQ(p.at(56, 8), BLACK);
}

TEST_F(Gpu, FrameMaskKeepsMaskedChannels) {
    TestFrame f;
    f.show(0, 10, 32, 16);
    f.clear(rgba(10, 20, 30, 128), 32, 16);
    DrawEntry d = f.base();
    d.fbmsk = 0x0000FF00;  // green kept
    f.sprite(d, 0, 0, 16, 16, rgba(200, 200, 200, 128));
    d.fbmsk = 0x0000F000;  // a partial mask keeps nothing
    f.sprite(d, 16, 0, 32, 16, rgba(200, 200, 200, 128));
    Picture p = render(f);
    EXPECT_EQ(p.at(4, 4), rgba(200, 20, 200, 255));
    EXPECT_EQ(p.at(20, 4), rgba(200, 200, 200, 255));
}

TEST_F(Gpu, ScissorClips) {
    TestFrame f;
    f.show(0, 10, 64, 64);
    f.clear(0, 64, 64);
    DrawEntry d = f.base();
    d.scax0 = 10;
    d.scax1 = 19;
    d.scay0 = 5;
    d.scay1 = 14;
    f.sprite(d, 0, 0, 64, 64, rgba(0, 255, 0, 128));
    Picture p = render(f);
    EXPECT_EQ(p.at(10, 5), 0xFF00FF00u);
    EXPECT_EQ(p.at(19, 14), 0xFF00FF00u);
    EXPECT_EQ(p.at(9, 5), BLACK);
    EXPECT_EQ(p.at(20, 5), BLACK);
    EXPECT_EQ(p.at(10, 15), BLACK);
}

std::vector<u32> checker4() {
    std::vector<u32> t(16);
    for (u32 i = 0; i < 16; ++i) t[i] = rgba(i * 16, 255 - i * 16, (i & 1) * 255, 0x80);
    return t;
}

DrawEntry textured(const TestFrame& f, s32 slot, u32 w, u32 h, u32 tfx = 1, u32 tcc = 1) {
    DrawEntry d = f.base();
    d.tme = 1;
    d.texture = slot;
    d.texture_width = w;
    d.texture_height = h;
    d.tfx = tfx;
    d.tcc = tcc;
    d.fst = 1;
    return d;
}

TEST_F(Gpu, TexturedSpritesSampleTheirSlot) {
    std::vector<u32> tex = checker4();
    TestFrame f;
    f.show(0, 10, 64, 16);
    f.texture(1, 4, 4, tex);
    f.clear(0, 64, 16);
    // Decal, UV mode: 4 x 4 texels over 16 x 16 pixels.
    f.sprite(textured(f, 1, 4, 4), 0, 0, 16, 16, rgba(0, 0, 0, 128), 0, 0, 0, 4, 4);
    // Modulate by half.
    f.sprite(textured(f, 1, 4, 4, 0), 16, 0, 32, 16, rgba(64, 64, 64, 128), 0, 0, 0, 4, 4);
    // STQ mode: s / q x width; q = 2 halves the coordinates.
    DrawEntry stq = textured(f, 1, 4, 4);
    stq.fst = 0;
    DrawVertex a = TestFrame::vertex(32, 0, 0, 0, 0, 0, 2), m = TestFrame::vertex(48, 0, 0, 0, 2, 0, 2),
               n = TestFrame::vertex(32, 16, 0, 0, 0, 2, 2), b = TestFrame::vertex(48, 16, 0, 0, 2, 2, 2);
    f.add(stq, {a, m, n, m, b, n});
    // Repeat: eight texels' worth of coordinates over a four-texel texture.
    f.sprite(textured(f, 1, 4, 4), 48, 0, 64, 16, 0, 0, 0, 0, 8, 8);
    Picture p = render(f);
    for (u32 ty = 0; ty < 4; ++ty)
        for (u32 tx = 0; tx < 4; ++tx) {
            u32 t = tex[ty * 4 + tx] | 0xFF000000u;
            EXPECT_EQ(p.at((s32)(tx * 4 + 1), (s32)(ty * 4 + 2)), t) << tx << "," << ty;
            u32 half = ((t & 0xFF) / 2) | (((t >> 8) & 0xFF) / 2) << 8 | (((t >> 16) & 0xFF) / 2) << 16 | 0xFF000000u;
            EXPECT_COLOUR(p.at((s32)(16 + tx * 4 + 1), (s32)(ty * 4 + 2)), half, 1) << tx << "," << ty;
            // The whole texture over 16 pixels in STQ mode (q halves 2 units to 1, times 4 texels).
            EXPECT_EQ(p.at((s32)(32 + tx * 4 + 1), (s32)(ty * 4 + 2)), t) << "stq " << tx << "," << ty;
        }
    EXPECT_EQ(p.at(48 + 1, 1), tex[0] | 0xFF000000u);
    EXPECT_EQ(p.at(48 + 8 + 1, 1), tex[0] | 0xFF000000u);  // repeated
    EXPECT_EQ(p.at(48 + 15, 15), tex[15] | 0xFF000000u);  // texel (3.75, 3.75) of the second repeat
}

TEST_F(Gpu, TextureFunctionsAndClamps) {
    std::vector<u32> tex = checker4();
    TestFrame f;
    f.show(0, 10, 64, 16);
    f.texture(2, 4, 4, tex);
    f.clear(rgba(0, 0, 0, 0), 64, 16);
    // Highlight: T x C / 128 + C.a, limited to 255.
    f.sprite(textured(f, 2, 4, 4, 2), 0, 0, 16, 16, rgba(128, 128, 128, 16), 0, 0, 0, 4, 4);
    // Clamp: coordinates past the edge keep the edge texels.
    DrawEntry c = textured(f, 2, 4, 4);
    c.clamp_u = c.clamp_v = 1;
    f.sprite(c, 16, 0, 32, 16, 0, 0, 0, 0, 8, 8);
    // Region clamp to texels 1..2 on both axes.
    DrawEntry r = textured(f, 2, 4, 4);
    r.clamp_u = r.clamp_v = 1;
    r.minu = r.minv = 1;
    r.maxu = r.maxv = 2;
    f.sprite(r, 32, 0, 48, 16, 0, 0, 0, 0, 4, 4);
    Picture p = render(f);
    u32 t0 = tex[0];
    u32 hl = std::min(255u, (t0 & 0xFF) + 16) | std::min(255u, ((t0 >> 8) & 0xFF) + 16) << 8 |
             std::min(255u, ((t0 >> 16) & 0xFF) + 16) << 16;
    EXPECT_COLOUR(p.at(1, 1), hl, 1);
    EXPECT_EQ(p.at(16 + 15, 15), tex[15] | 0xFF000000u);  // clamped to the corner texel
    EXPECT_EQ(p.at(16 + 12, 1), tex[3] | 0xFF000000u);
    EXPECT_EQ(p.at(32 + 1, 1), tex[5] | 0xFF000000u);  // (0, 0) clamped to (1, 1)
    EXPECT_EQ(p.at(32 + 14, 14), tex[10] | 0xFF000000u);  // (3, 3) clamped to (2, 2)
}

TEST_F(Gpu, SubRectangleUploadsFillTheRest) {
    std::vector<u32> sub(4, rgba(0, 0, 255, 0x80));
    TestFrame f;
    f.show(0, 10, 16, 16);
    f.texture(3, 8, 8, sub, 2, 2, 2, 2, rgba(255, 0, 0, 0x80));
    f.clear(0, 16, 16);
    f.sprite(textured(f, 3, 8, 8), 0, 0, 16, 16, 0, 0, 0, 0, 8, 8);
    Picture p = render(f);
    EXPECT_EQ(p.at(1, 1), 0xFF0000FFu);   // fill colour
    EXPECT_EQ(p.at(5, 5), 0xFFFF0000u);   // texel (2, 2) from the sub-rectangle
    EXPECT_EQ(p.at(7, 7), 0xFFFF0000u);   // (3, 3)
    EXPECT_EQ(p.at(9, 9), 0xFF0000FFu);   // (4, 4): fill again
    EXPECT_TRUE(g_gpu.slots[3].target_usage);
}

TEST_F(Gpu, SlotLifecycle) {
    // A whole-texture upload makes a sampling texture.
    TestFrame a;
    a.texture(4, 4, 4, checker4());
    gpu_upload_frame(a.get());
    ASSERT_NE(g_gpu.slots[4].texture, nullptr);
    EXPECT_FALSE(g_gpu.slots[4].target_usage);
    SDL_GPUTexture* first = g_gpu.slots[4].texture;
    // The same size again keeps the texture.
    gpu_upload_frame(a.get());
    EXPECT_EQ(g_gpu.slots[4].texture, first);
    // A sub-rectangle of the same size needs colour-target use: the texture is made again.
    TestFrame b;
    b.texture(4, 4, 4, {rgba(1, 2, 3, 4)}, 0, 0, 1, 1, 0);
    gpu_upload_frame(b.get());
    EXPECT_TRUE(g_gpu.slots[4].target_usage);
    // Another size makes a new texture too.
    TestFrame c;
    c.texture(4, 8, 2, std::vector<u32>(16, 0));
    gpu_upload_frame(c.get());
    EXPECT_EQ(g_gpu.slots[4].width, 8);
    EXPECT_EQ(g_gpu.slots[4].height, 2);
    // An eviction with no uploads releases the texture and clears the slot.
    TestFrame e;
    e.released = {4};
    gpu_upload_frame(e.get());
    EXPECT_EQ(g_gpu.slots[4].texture, nullptr);
    EXPECT_EQ(g_gpu.slots[4].id, 0);
    // An id past 8191 lands in its slot by its low 13 bits.
    TestFrame g;
    g.texture(8192 + 5, 2, 2, std::vector<u32>(4, 0));
    gpu_upload_frame(g.get());
    EXPECT_EQ(g_gpu.slots[5].id, 8192 + 5);
}

TEST_F(Gpu, DrawsSampleOtherRenderTargets) {
    TestFrame f;
    f.show(0, 10, 32, 16);
    f.clear(0, 32, 16, 0x40);
    DrawEntry into = f.base();
    into.fbp = 0x40;
    f.sprite(into, 0, 0, 8, 16, rgba(255, 0, 0, 128));
    f.sprite(into, 8, 0, 16, 16, rgba(0, 255, 0, 128));
    f.clear(0, 32, 16);
    DrawEntry d = f.base();
    d.tme = 1;
    d.tfx = 1;
    d.tcc = 1;
    d.fst = 1;
    d.texture = -2 - 0x40;
    d.texture_width = d.texture_height = 1024;
    f.sprite(d, 0, 0, 16, 16, 0, 0, 0, 0, 16, 16);
    Picture p = render(f);
    EXPECT_EQ(p.at(2, 2), 0xFF0000FFu);
    EXPECT_EQ(p.at(12, 2), 0xFF00FF00u);
}

TEST_F(Gpu, FeedbackCopiesOnlyWhatChanged) {
    TestFrame f;
    f.show(0, 10, 64, 16);
    f.clear(0, 64, 16);
    f.sprite(f.base(), 0, 0, 8, 8, rgba(255, 0, 0, 128));
    DrawEntry self = f.base();
    self.tme = self.tfx = self.tcc = self.fst = 1;
    self.texture = -2;
    self.texture_width = self.texture_height = 1024;
    // Two copies of texels 0..8 to 16 and 32: the second reuses the first copy.
    f.sprite(self, 16, 0, 24, 8, 0, 0, 0, 0, 8, 8);
    f.sprite(self, 32, 0, 40, 8, 0, 0, 0, 0, 8, 8);
    // Sampling what was just drawn over needs a new copy.
    f.sprite(self, 48, 0, 56, 8, 0, 0, 16, 0, 24, 8);
    u64 before = g_gpu.stats.target_copies;
    Picture p = render(f);
    EXPECT_EQ(g_gpu.stats.target_copies - before, 2u);
    EXPECT_EQ(p.at(18, 2), 0xFF0000FFu);
    EXPECT_EQ(p.at(34, 2), 0xFF0000FFu);
    EXPECT_EQ(p.at(50, 2), 0xFF0000FFu);
}

TEST_F(Gpu, FrameWithoutDrawsChangesNothing) {
    u32 counter = g_gpu.frame_counter;
    u32 fence = g_gpu.fence_index;
    TestFrame f;
    gpu_draw_frame(f.get(), nullptr);
    EXPECT_EQ(g_gpu.frame_counter, counter);
    EXPECT_EQ(g_gpu.fence_index, fence);
    gpu_draw_frame(nullptr, nullptr);
}

TEST_F(Gpu, ScaleChangeKeepsTheColourTargets) {
    TestFrame f;
    f.show(0, 10, 32, 16);
    f.clear(0, 32, 16);
    f.sprite(f.base(), 0, 0, 16, 16, rgba(0, 0, 255, 128));
    Picture before = render(f);
    g_gpu.wanted_scale = 1;
    TestFrame none;
    gpu_draw_frame(none.get(), nullptr);  // applied even by a frame without draws
    EXPECT_EQ(g_gpu.scale, 1);
    Picture after = read();
    EXPECT_EQ(after.at(4, 4), 0xFFFF0000u);
    EXPECT_EQ(after.at(20, 4), BLACK);
    EXPECT_EQ(before.pixels, after.pixels);
}

TEST_F(Gpu, FullReadBackAtTheRenderScale) {
    TestFrame f;
    f.show(0, 10, 32, 16, 8, 4);  // the display starts at (8, 4)
    f.clear(0, 64, 32);
    f.sprite(f.base(), 8, 4, 9, 5, rgba(255, 255, 255, 128));
    Picture p = render(f);
    EXPECT_EQ(p.w, 32);
    EXPECT_EQ(p.at(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(p.at(1, 0), BLACK);
    setenv("KVORAN_SHOT_FULL", "1", 1);
    Picture full;
    full.pixels.resize(4096 * 4096);
    gpu_read_display(full.pixels.data(), 4096, 4096, &full.w, &full.h);
    EXPECT_EQ(full.w, 64);
    EXPECT_EQ(full.h, 32);
    EXPECT_EQ(full.at(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(full.at(2, 1), BLACK);
    // A capacity too small for the full size falls back to one pixel per GS pixel.
    gpu_read_display(full.pixels.data(), 40, 40, &full.w, &full.h);
    EXPECT_EQ(full.w, 32);
    unsetenv("KVORAN_SHOT_FULL");
}

TEST_F(Gpu, DisplayOutsideTheTargetReadsBlack) {
    TestFrame f;
    f.show(0, 10, 64, 16, 1000, 0);  // 40 of its 64 columns lie beyond GS space
    f.clear(rgba(255, 255, 255, 128), 1024, 16);
    Picture p = render(f);
    EXPECT_EQ(p.w, 64);
    EXPECT_EQ(p.at(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(p.at(23, 0), 0xFFFFFFFFu);
    EXPECT_EQ(p.at(24, 0), BLACK);
}

TEST_F(Gpu, MissingDisplayTargetReadsBlack) {
    TestFrame f;
    f.show(0x1F0, 10, 16, 16);  // no draw went there
    f.clear(rgba(255, 255, 255, 128), 16, 16);
    Picture p = render(f);
    EXPECT_EQ(p.w, 16);
    EXPECT_EQ(p.at(0, 0), 0u);
}

TEST_F(Gpu, PresentedPictureIsLetterboxedWithOverlays) {
    TestFrame f;
    f.show(0, 10, 640, 448);
    f.clear(rgba(0, 0, 255, 128));
    render(f);
    std::vector<u32> out(2560 * 1080);
    gpu_read_present(out.data(), 2560, 1080);
    auto at = [&](int x, int y) { return out[(size_t)y * 2560 + x]; };
    // 4:3 in 2560 x 1080: 1440 wide, from 560.
    EXPECT_EQ(at(100, 540), BLACK);
    EXPECT_EQ(at(559, 540), BLACK);
    EXPECT_EQ(at(562, 540), 0xFFFF0000u);
    EXPECT_EQ(at(1997, 540), 0xFFFF0000u);
    EXPECT_EQ(at(2001, 540), BLACK);
    // The performance overlay at (4, 4), blended by its alpha.
    std::vector<u32> overlay(16 * 8, rgba(255, 255, 0, 255));
    overlay_perf_upload(overlay.data(), 16, 8);
    gpu_read_present(out.data(), 2560, 1080);
    EXPECT_EQ(at(4, 4), 0xFF00FFFFu);
    EXPECT_EQ(at(19, 11), 0xFF00FFFFu);
    EXPECT_EQ(at(20, 12), BLACK);
    overlay_perf_upload(nullptr, 0, 0);
    gpu_read_present(out.data(), 2560, 1080);
    EXPECT_EQ(at(4, 4), BLACK);
}

TEST_F(Gpu, SameSceneCreatesNoFurtherPipelines) {
    TestFrame f;
    f.show(0, 10, 64, 64);
    f.clear(0, 64, 64);
    DrawEntry d = f.base();
    d.abe = 1;
    d.alpha_lo = 0x44;
    f.sprite(d, 0, 0, 32, 32, rgba(255, 0, 0, 64));
    d.depth_test = 3;
    f.sprite(d, 8, 8, 40, 40, rgba(0, 255, 0, 64));
    gpu_draw_frame(f.get(), nullptr);
    u64 made = g_run_stats.pipelines;
    for (int i = 0; i < 50; ++i) gpu_draw_frame(f.get(), nullptr);
    EXPECT_EQ(g_run_stats.pipelines, made);
}

// The program's resident memory in KiB, from the kernel's account of it.
long resident_kib() {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (kib < 0 && fgets(line, sizeof line, f))
        if (sscanf(line, "VmRSS: %ld", &kib) != 1) kib = -1;
    fclose(f);
    return kib;
}

// The shot runner draws the frame it holds at every vertical blank, with no present, and the
// window presents at every frame: neither may cost host memory per draw. A frame whose draws
// each carry other fragment state (texture function, alpha tests, coordinates, region clamp) is
// drawn and presented over and over; after the first rounds, which make what stays (pipelines,
// targets), the program's memory stays where it was.
TEST_F(Gpu, DrawingAndPresentingTheSameFrameAgainCostsNoMemory) {
    std::vector<u32> tex = checker4();
    TestFrame f;
    f.show(0, 10, 64, 16);
    f.texture(3, 4, 4, tex);
    f.clear(rgba(0, 0, 0, 0), 64, 16);
    for (u32 tfx = 0; tfx < 3; ++tfx) f.sprite(textured(f, 3, 4, 4, tfx), 4.0f * tfx, 0, 4.0f * tfx + 4, 8, 0, 0, 0, 0, 4, 4);
    DrawEntry stq = textured(f, 3, 4, 4);
    stq.fst = 0;
    stq.minu = stq.minv = 1;
    stq.maxu = stq.maxv = 2;
    f.sprite(stq, 12, 0, 16, 8, 0, 0, 0, 0, 1, 1);
    DrawEntry tested = f.base();
    tested.ate = 1;
    tested.aref = 64;
    for (u32 atst = 0; atst < 8; ++atst) {
        tested.atst = atst;
        tested.afail = atst & 3;
        f.sprite(tested, 16.0f + 4.0f * atst, 0, 20.0f + 4.0f * atst, 8, rgba(255, 0, 0, 100));
    }
    gpu_upload_frame(f.get());
    std::vector<u32> out(64 * 48);
    const auto round = [&] {
        gpu_draw_frame(f.get(), nullptr);
        gpu_read_present(out.data(), 64, 48);
    };
    for (int i = 0; i < 20; ++i) round();
    const long before = resident_kib();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 300; ++i) round();
    const long grown = resident_kib() - before;
    EXPECT_LT(grown, 16 * 1024) << grown << " KiB more after 300 frames";
}

TEST_F(Gpu, WidescreenSqueezesScreenSpaceContent) {
    set_widescreen(true);
    ASSERT_TRUE(widescreen_enabled());
    TestFrame f;
    f.show(0, 10, 640, 448);
    f.clear(0);
    DrawEntry d = f.base();
    d.wide_layer = 1;
    d.scax1 = 639;
    d.scay1 = 447;
    f.sprite(d, 0, 100, 640, 200, rgba(255, 255, 255, 128));
    Picture p = render(f);
    EXPECT_EQ(p.at(70, 150), BLACK);
    EXPECT_EQ(p.at(90, 150), 0xFFFFFFFFu);
    EXPECT_EQ(p.at(550, 150), 0xFFFFFFFFu);
    EXPECT_EQ(p.at(570, 150), BLACK);
    // The same draw as a band in a frame with outer content keeps its width.
    TestFrame g;
    g.show(0, 10, 640, 448);
    g.clear(0);
    DrawEntry edge = g.base();
    edge.wide_edge = 1;
    g.sprite(edge, 0, 0, 1, 1, 0);
    d.wide_band = 1;
    g.sprite(d, 0, 100, 640, 200, rgba(255, 255, 255, 128));
    p = render(g);
    EXPECT_EQ(p.at(5, 150), 0xFFFFFFFFu);
    EXPECT_EQ(p.at(635, 150), 0xFFFFFFFFu);
}

TEST_F(Gpu, WidescreenPillarboxesScreensWithoutWideContent) {
    set_widescreen(true);
    TestFrame f;
    f.show(0, 10, 640, 448);
    f.clear(0);
    DrawEntry d = f.base();
    d.wide_layer = 1;
    d.scax1 = 639;
    d.scay1 = 447;
    f.sprite(d, 0, 0, 320, 448, rgba(0, 255, 0, 128));
    f.sprite(d, 320, 0, 640, 448, rgba(255, 0, 0, 128));
    render(f);
    std::vector<u32> out(1920 * 1080);
    auto at = [&](int x, int y) { return out[(size_t)y * 1920 + x]; };
    gpu_read_present(out.data(), 1920, 1080);
    // The 4:3 middle shows the squeezed content at its proper shape.
    EXPECT_EQ(at(600, 540), 0xFF00FF00u);
    EXPECT_EQ(at(1300, 540), 0xFF0000FFu);
    // The sides show the screen's own picture, blurred.
    u32 left = at(100, 540), right = at(1820, 540);
    EXPECT_GT((left >> 8) & 0xFF, left & 0xFF) << std::hex << left;
    EXPECT_GT(right & 0xFF, (right >> 8) & 0xFF) << std::hex << right;
    // A frame with widescreen-rendered content fills the 16:9 area with its picture instead.
    TestFrame g;
    g.show(0, 10, 640, 448);
    g.clear(rgba(0, 0, 255, 128));
    DrawEntry edge = g.base();
    edge.wide_edge = 1;
    g.sprite(edge, 0, 0, 8, 448, rgba(255, 255, 255, 128));
    render(g);
    gpu_read_present(out.data(), 1920, 1080);
    EXPECT_EQ(at(10, 540), 0xFFFFFFFFu);  // the picture's left edge at the window's
    EXPECT_EQ(at(1000, 540), 0xFFFF0000u);
}

// Gouraud triangles of random colours over the w x h area of FBP fbp: detail at every pixel.
void noise(TestFrame& f, u32 fbp, u32 w, u32 h, u32 seed) {
    DrawEntry d = f.base();
    d.fbp = fbp;
    std::vector<DrawVertex> v;
    u32 state = seed;
    auto colour = [&] {
        state = state * 1664525u + 1013904223u;
        return rgba(state >> 24, (state >> 16) & 0xFF, (state >> 8) & 0xFF, 128);
    };
    for (u32 y = 0; y < h; y += 8)
        for (u32 x = 0; x < w; x += 8) {
            f32 x0 = (f32)x, y0 = (f32)y, x1 = x0 + 8, y1 = y0 + 8;
            const f32 corners[12] = {x0, y0, x1, y0, x0, y1, x1, y0, x1, y1, x0, y1};
            for (int k = 0; k < 6; ++k) v.push_back(TestFrame::vertex(corners[2 * k], corners[2 * k + 1], 0, colour()));
        }
    f.add(d, v);
}

// Submits cmd with a download of the rectangle (x, y, w, h) of texture t added to it, waits for it
// and gives the rectangle's RGBA words.
std::vector<u32> download(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* t, u32 x, u32 y, u32 w, u32 h) {
    SDL_GPUTransferBufferCreateInfo info{};
    info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD;
    info.size = w * h * 4;
    SDL_GPUTransferBuffer* tb = SDL_CreateGPUTransferBuffer(g_gpu.device, &info);
    SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(cmd);
    SDL_GPUTextureRegion src{};
    src.texture = t;
    src.x = x;
    src.y = y;
    src.w = w;
    src.h = h;
    src.d = 1;
    SDL_GPUTextureTransferInfo dst{tb, 0, w, h};
    SDL_DownloadFromGPUTexture(copy, &src, &dst);
    SDL_EndGPUCopyPass(copy);
    SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(cmd);
    SDL_WaitForGPUFences(g_gpu.device, true, &fence, 1);
    SDL_ReleaseGPUFence(g_gpu.device, fence);
    std::vector<u32> out((size_t)w * h);
    const u32* map = (const u32*)SDL_MapGPUTransferBuffer(g_gpu.device, tb, false);
    memcpy(out.data(), map, out.size() * 4);
    SDL_UnmapGPUTransferBuffer(g_gpu.device, tb);
    SDL_ReleaseGPUTransferBuffer(g_gpu.device, tb);
    return out;
}

// The presented picture of a target prepared with an opaque magenta that no pixel of the present
// may leave showing.
std::vector<u32> present_over_magenta(u32 w, u32 h) {
    SDL_GPUTexture* t = gpu_texture_create(w, h, g_gpu.swapchain_format, GPU_USAGE_SAMPLER_TARGET);
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(g_gpu.device);
    SDL_GPUColorTargetInfo clear{};
    clear.texture = t;
    clear.clear_color = {1, 0, 1, 1};
    clear.load_op = SDL_GPU_LOADOP_CLEAR;
    clear.store_op = SDL_GPU_STOREOP_STORE;
    SDL_EndGPURenderPass(SDL_BeginGPURenderPass(cmd, &clear, 1, nullptr));
    gpu_present_pass(cmd, t, w, h);
    std::vector<u32> out = download(cmd, t, 0, 0, w, h);
    SDL_ReleaseGPUTexture(g_gpu.device, t);
    return out;
}

// A shown 640 x 448 picture of noise, drawn at a render scale: what the presentation tests present.
void draw_noise_at(s32 scale) {
    g_gpu.wanted_scale = scale;
    gpu_apply_scale();
    TestFrame f;
    f.show(0, 10, 640, 448);
    noise(f, 0, 640, 448, 11);
    gpu_upload_frame(f.get());
    gpu_draw_frame(f.get(), nullptr);
}

// The pillarbox's blur in two passes of 12 samples, drawn only where the bars show and without a
// clear where bars and picture cover the window, presents the picture within one level a channel
// of the blur in one pass of 144 samples drawn under the whole picture after a clear: in a 16:9
// window, and in windows with black bars above and below or at the sides, at two render scales.
TEST_F(Gpu, PillarboxBlurInTwoPassesPresentsWhatOnePassDid) {
    set_widescreen(true);
    for (s32 scale : {2, 4}) {
        draw_noise_at(scale);
        for (const auto& [w, h] : {std::pair<u32, u32>{1920, 1080}, {1280, 720}, {1600, 1000}, {2000, 1000}, {1366, 768}}) {
            g_gpu.blur_one_pass = true;
            std::vector<u32> one = present_over_magenta(w, h);
            g_gpu.blur_one_pass = false;
            std::vector<u32> two = present_over_magenta(w, h);
            size_t differ = 0, worse = 0;
            for (size_t i = 0; i < one.size(); ++i) {
                int d = distance(one[i], two[i]);
                differ += d != 0;
                if (d > 1 && worse++ < 5)
                    ADD_FAILURE() << w << "x" << h << " scale " << scale << " at " << i % w << "," << i / w << std::hex
                                  << ": one pass " << one[i] << ", two " << two[i];
            }
            EXPECT_EQ(worse, 0u) << w << "x" << h << " scale " << scale;
            printf("%ux%u at scale %d: %zu of %zu pixels a level apart\n", w, h, scale, differ, one.size());
        }
    }
    g_gpu.blur_one_pass = false;
}

// The picture's box of n x n samples, unrolled for each n, presents what the loop over n did,
// pixel for pixel: 1080-, 720- and 480-line windows at render scales 2 to 4 give boxes of 1 to 4
// samples a side, with the pillarbox's narrower picture among them.
TEST_F(Gpu, TheUnrolledBoxPresentsWhatTheLoopDid) {
    auto fnv = [](const std::vector<u32>& words) {
        u64 h = 0xCBF29CE484222325ull;
        for (u32 w : words) h = (h ^ w) * 0x100000001B3ull;
        return h;
    };
    for (bool wide : {false, true}) {
        set_widescreen(wide);
        for (s32 scale : {2, 3, 4}) {
            draw_noise_at(scale);
            for (const auto& [w, h] : {std::pair<u32, u32>{1920, 1080}, {1280, 720}, {640, 480}}) {
                g_gpu.box_loop = true;
                const u64 loop = fnv(present_over_magenta(w, h));
                g_gpu.box_loop = false;
                const u64 unrolled = fnv(present_over_magenta(w, h));
                EXPECT_EQ(unrolled, loop) << w << "x" << h << " at scale " << scale << (wide ? ", widescreen" : "");
                printf("%ux%u at scale %d%s: %016llX\n", w, h, scale, wide ? ", widescreen" : "", (unsigned long long)unrolled);
            }
        }
    }
    g_gpu.box_loop = false;
}

// Target pixels of the colour target of FBP fbp (x, y, w, h in target pixels), RGBA words.
std::vector<u32> read_target(u32 fbp, u32 x, u32 y, u32 w, u32 h) {
    SDL_GPUTexture* t = nullptr;
    for (u32 i = 0; i < g_gpu.colour_count; ++i)
        if (g_gpu.colour[i].bp == fbp) t = g_gpu.colour[i].texture;
    if (!t) {
        ADD_FAILURE() << "no target " << std::hex << fbp;
        return std::vector<u32>((size_t)w * h);
    }
    return download(SDL_AcquireGPUCommandBuffer(g_gpu.device), t, x, y, w, h);
}

// A bilinear draw that samples a render target with its texels one to one on its pixels, a
// screen-aligned sprite of its source's size, gives the source's texels as bilinear sampling at
// its pixel centres gives them: at texel centres the texels themselves, at any integer offset
// and at the half-pixel offset that puts scale 2's pixel centres on texel centres; and in the
// battle's composite (512 texel rows over 512.0625 pixel rows, a sixteenth of a pixel over its
// height) the blend of the two rows around each centre. 1024 x 1024 target texels of noise are
// drawn into FBP 0x40 from a texture of that many texels, nearest, one to a target pixel.
TEST_F(Gpu, OneToOneTargetCompositesKeepTheirTexels) {
    ASSERT_EQ(g_gpu.scale, 2);
    constexpr u32 N = 1024, R = N + 2;  // the texels drawn, and those read back around them
    std::vector<u32> tex(N * N);
    u32 state = 5;
    for (u32& t : tex) {
        state = state * 1664525u + 1013904223u;
        t = (state >> 8) | 0x80000000u;
    }
    TestFrame src;
    src.show(0x40, 8, 512, 448);
    src.texture(9, N, N, tex);
    DrawEntry fill = src.base();
    fill.fbp = 0x40;
    fill.fbw = 8;
    fill.tme = fill.tfx = fill.tcc = fill.fst = 1;
    fill.texture = 9;
    fill.texture_width = fill.texture_height = N;
    src.sprite(fill, 0, 0, 512, 512, 0, 0, 0, 0, (f32)N, (f32)N);
    gpu_upload_frame(src.get());
    gpu_draw_frame(src.get(), nullptr);
    std::vector<u32> source = read_target(0x40, 0, 0, R, R);
    size_t off = 0;
    for (u32 y = 0; y < N; ++y)
        for (u32 x = 0; x < N; ++x) off += (source[y * R + x] & 0xFFFFFF) != (tex[y * N + x] & 0xFFFFFF);
    ASSERT_EQ(off, 0u) << "the source is not the texture's texels one to a target pixel";
    auto texel = [&](s32 x, s32 y) { return x < 0 || y < 0 ? 0u : source[(size_t)y * R + (u32)x] & 0xFFFFFF; };

    DrawEntry composite = src.base();
    composite.tme = composite.tfx = composite.tcc = composite.fst = 1;
    composite.bilinear = 1;
    composite.clamp_u = composite.clamp_v = 1;
    composite.texture = -2 - 0x40;
    composite.texture_width = composite.texture_height = 512;
    struct Case {
        const char* name;
        f32 x0, y0, x1, y1, s0, t0, s1, t1;
    } cases[] = {
        {"texel centres", 0, 0, 64, 64, 0, 0, 64, 64},
        {"moved by whole pixels", 100, 0, 164, 64, 37, 5, 101, 69},
        {"moved by half a pixel", 199.5f, 100.5f, 263.5f, 164.5f, 0, 0, 64, 64},
        {"the battle's composite", -0.5f, -0.5625f, 511.5f, 511.5f, 0, 0, 512, 512},
    };
    for (const Case& c : cases) {
        TestFrame f;
        f.show(0x80, 8, 512, 448);
        DrawEntry d = composite;
        d.fbp = 0x80;
        d.fbw = 8;
        d.scax1 = 511;
        d.scay1 = 447;
        f.clear(0, 512, 448, 0x80);
        f.sprite(d, c.x0, c.y0, c.x1, c.y1, 0, 0, c.s0, c.t0, c.s1, c.t1);
        gpu_draw_frame(f.get(), nullptr);
        // The target pixels whose centres the sprite covers, and where they sample the source:
        // pixel centre (p + 0.5) / 2 in GS pixels, the texel coordinate along the sprite, x 2.
        s32 px0 = (s32)ceilf(c.x0 * 2 - 0.5f), px1 = std::min((s32)ceilf(c.x1 * 2 - 0.5f), 1024);
        s32 py0 = (s32)ceilf(c.y0 * 2 - 0.5f), py1 = std::min((s32)ceilf(c.y1 * 2 - 0.5f), 896);
        px0 = std::max(px0, 0);
        py0 = std::max(py0, 0);
        std::vector<u32> got = read_target(0x80, (u32)px0, (u32)py0, (u32)(px1 - px0), (u32)(py1 - py0));
        size_t differ = 0;
        int worst = 0;
        for (s32 py = py0; py < py1; ++py)
            for (s32 px = px0; px < px1; ++px) {
                double u = (c.s0 + ((px + 0.5) / 2 - c.x0) * (c.s1 - c.s0) / (c.x1 - c.x0)) * 2 - 0.5;
                double v = (c.t0 + ((py + 0.5) / 2 - c.y0) * (c.t1 - c.t0) / (c.y1 - c.y0)) * 2 - 0.5;
                s32 i = (s32)floor(u), j = (s32)floor(v);
                // The weights at the driver's sub-texel precision, 8 bits.
                double a = round((u - i) * 256) / 256, b = round((v - j) * 256) / 256;
                u32 want = 0;
                for (int ch = 0; ch < 24; ch += 8) {
                    auto at = [&](s32 x, s32 y) { return (double)((texel(x, y) >> ch) & 0xFF); };
                    double val = (1 - b) * ((1 - a) * at(i, j) + a * at(i + 1, j)) +
                                 b * ((1 - a) * at(i, j + 1) + a * at(i + 1, j + 1));
                    want |= (u32)lround(val) << ch;
                }
                u32 have = got[(size_t)(py - py0) * (u32)(px1 - px0) + (u32)(px - px0)] & 0xFFFFFF;
                int dd = distance(have, want);
                worst = std::max(worst, dd);
                if (dd && differ++ < 3)
                    ADD_FAILURE() << c.name << " at " << px << "," << py << std::hex << ": " << have << ", want "
                                  << want << std::dec << " (u " << u << " v " << v << ")";
            }
        EXPECT_EQ(differ, 0u) << c.name << ": worst " << worst << " of " << (px1 - px0) * (py1 - py0);
        printf("%s: %zu of %d differ, worst %d\n", c.name, differ, (px1 - px0) * (py1 - py0), worst);
    }
}

// The sampler each draw gets: the linear one without anisotropy only for a render target sampled
// bilinearly by a draw whose texels map one to one onto its pixels, and not once widescreen has
// squeezed it; perspective and scaled draws of a render target, and every draw of a texture,
// keep the samplers they had.
TEST_F(Gpu, OnlyOneToOneTargetDrawsSampleWithoutAnisotropy) {
    ASSERT_NE(g_gpu.target_one_to_one, nullptr);
    ASSERT_NE(g_gpu.target_one_to_one, g_gpu.samplers[7]);
    TestFrame f;
    DrawEntry d = f.base();
    d.tme = d.fst = d.bilinear = 1;
    d.clamp_u = d.clamp_v = 1;
    d.texture = -2 - 0x40;
    d.texture_width = d.texture_height = 512;
    f.sprite(d, -0.5f, -0.5625f, 511.5f, 511.5f, 0, 0, 0, 0, 512, 512);  // the battle's composite
    f.sprite(d, 0, 0, 128, 128, 0, 0, 0, 0, 64, 64);                     // scaled by 2
    DrawEntry stq = d;
    stq.fst = 0;
    f.add(stq, {TestFrame::vertex(0, 0, 0, 0, 0, 0, 1), TestFrame::vertex(64, 0, 0, 0, 0.125f, 0, 1),
                TestFrame::vertex(0, 64, 0, 0, 0, 0.25f, 2)});  // perspective
    const DrawVertex* v = f.vertices.data();
    const DrawEntry &composite = f.draws[0], &scaled = f.draws[1], &perspective = f.draws[2];
    EXPECT_EQ(gpu_draw_sampler(composite, v, true, false), g_gpu.target_one_to_one);
    EXPECT_EQ(gpu_draw_sampler(composite, v, true, true), g_gpu.samplers[7]);  // squeezed
    DrawEntry nearest = composite;
    nearest.bilinear = 0;
    EXPECT_EQ(gpu_draw_sampler(nearest, v, true, false), g_gpu.samplers[6]);
    EXPECT_EQ(gpu_draw_sampler(scaled, v + scaled.first_vertex, true, false), g_gpu.samplers[7]);
    EXPECT_EQ(gpu_draw_sampler(perspective, v + perspective.first_vertex, true, false), g_gpu.samplers[7]);
    // A texture's draws: by their own clamp bits, one to one or not.
    DrawEntry slot = composite;
    slot.texture = 3;
    EXPECT_EQ(gpu_draw_sampler(slot, v, false, false), g_gpu.samplers[7]);
    slot.clamp_u = slot.clamp_v = 0;
    EXPECT_EQ(gpu_draw_sampler(slot, v, false, false), g_gpu.samplers[1]);
}

// A frame record of the GS side's pool with the test frame's draws, uploads and evictions, closed
// and taken from the queue as the shot runner takes one; freeing it gives it back to the pool.
FrameRecord* pooled(TestFrame& t) {
    const FrameRecord* src = t.get();
    frame_lock();
    FrameRecord* f = gs_frame_current();
    for (u32 i = 0; i < src->draw_count; ++i) *frame_draw_reserve(f) = src->draws[i], ++f->draw_count;
    memcpy(frame_vertices_reserve(f, src->vertex_count), src->vertices, src->vertex_count * sizeof(DrawVertex));
    f->vertex_count += src->vertex_count;
    for (u32 i = 0; i < src->upload_count; ++i) {
        TextureUpload* u = frame_upload_append(f);
        *u = src->uploads[i];
        const size_t bytes = t.pixels[i].size();
        u->pixels = (u8*)malloc(bytes);
        memcpy(u->pixels, t.pixels[i].data(), bytes);
    }
    for (u32 i = 0; i < src->released_count; ++i) frame_released_append(f, src->released[i]);
    gs_frame_close();
    frame_unlock();
    FrameRecord* r = frame_queue_pop();
    if (r) memcpy(r->display, src->display, sizeof r->display);
    return r;
}

std::vector<u32> plain(u32 w, u32 h, u32 c) { return std::vector<u32>((size_t)w * h, c); }

// A shot draws each record it holds with the textures that record carried, as drawing the records
// one by one as they came does, though the newer ones were taken (their uploads with them) before
// the older ones drew: a slot loaded again at the same size or after an eviction at another, a
// sub-rectangle texture filled again, the uploads of a record let go undrawn (which the records
// after it draw with), and records a shot drew whose uploads are not applied again when they are
// let go. The records show areas of one picture, 16 pixels wide each; the first of each case
// clears it and evicts the slots the case loads.
TEST_F(Gpu, AShotDrawsEachRecordWithTheTexturesItCarried) {
    constexpr u32 RED = 0xFF0000FFu, GREEN = 0xFF00FF00u, BLUE = 0xFFFF0000u, YELLOW = 0xFF00FFFFu;
    const u32 red = rgba(255, 0, 0, 0x80), green = rgba(0, 255, 0, 0x80), blue = rgba(0, 0, 255, 0x80),
              yellow = rgba(255, 255, 0, 0x80);
    auto area = [](TestFrame& f, int which, s32 slot, u32 w, u32 h) {
        const f32 x = 16.0f * (f32)which;
        f.sprite(textured(f, slot, w, h), x, 0, x + 16, 16, 0, 0, 0, 0, (f32)w, (f32)h);
    };
    auto first = [](TestFrame& f, std::vector<u32> slots) {
        f.released = std::move(slots);
        f.clear(0, 64, 16);
    };
    struct Step {
        std::function<void(TestFrame&)> build;
        bool shot;  // a shot after this record is taken
    };
    struct Look {
        s32 x, y;
        u32 colour;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<Look> looks;
    } cases[] = {
        {"a slot loaded again at the same size",
         {{[&](TestFrame& f) { first(f, {6}), f.texture(6, 4, 4, plain(4, 4, red)), area(f, 0, 6, 4, 4); }, false},
          {[&](TestFrame& f) { f.texture(6, 4, 4, plain(4, 4, blue)), area(f, 1, 6, 4, 4); }, true}},
         {{8, 8, RED}, {24, 8, BLUE}}},
        {"a slot evicted and loaded again at another size",
         {{[&](TestFrame& f) { first(f, {6}), f.texture(6, 4, 4, plain(4, 4, red)), area(f, 0, 6, 4, 4); }, false},
          {[&](TestFrame& f) { f.released = {6}, f.texture(6, 8, 8, plain(8, 8, green)), area(f, 1, 6, 8, 8); }, false},
          {[&](TestFrame& f) { area(f, 2, 6, 8, 8); }, true}},
         {{8, 8, RED}, {24, 8, GREEN}, {40, 8, GREEN}}},
        {"a sub-rectangle texture filled again",
         {{[&](TestFrame& f) {
               first(f, {7}), f.texture(7, 8, 8, plain(4, 4, blue), 2, 2, 4, 4, red), area(f, 0, 7, 8, 8);
           }, false},
          {[&](TestFrame& f) { f.texture(7, 8, 8, plain(4, 4, green), 2, 2, 4, 4, yellow), area(f, 1, 7, 8, 8); }, true}},
         {{1, 1, RED}, {8, 8, BLUE}, {17, 1, YELLOW}, {24, 8, GREEN}}},
        {"a record let go undrawn",
         {{[&](TestFrame& f) {
               f.released = {6, 8};
               DrawEntry elsewhere = f.base();
               elsewhere.fbp = 0x40;
               f.sprite(elsewhere, 0, 0, 8, 8, red);
               f.texture(8, 4, 4, plain(4, 4, red));
           }, false},
          {[&](TestFrame& f) { f.clear(0, 64, 16), f.texture(6, 4, 4, plain(4, 4, green)), area(f, 0, 6, 4, 4); }, false},
          {[&](TestFrame& f) { area(f, 1, 8, 4, 4); }, false},
          {[&](TestFrame& f) { f.texture(6, 4, 4, plain(4, 4, blue)), area(f, 2, 6, 4, 4); }, true}},
         {{8, 8, GREEN}, {24, 8, RED}, {40, 8, BLUE}}},
        {"records drawn at earlier shots and let go later",
         {{[&](TestFrame& f) { first(f, {6}), f.texture(6, 4, 4, plain(4, 4, red)), area(f, 0, 6, 4, 4); }, true},
          {[&](TestFrame& f) { f.texture(6, 4, 4, plain(4, 4, blue)), area(f, 1, 6, 4, 4); }, true},
          {[&](TestFrame& f) { area(f, 2, 6, 4, 4); }, false},
          {[&](TestFrame& f) { area(f, 3, 6, 4, 4); }, false}},
         {{8, 8, RED}, {24, 8, BLUE}, {40, 8, BLUE}, {56, 8, BLUE}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TestFrame> frames(c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            frames[i].show(0, 10, 64, 16);
            c.steps[i].build(frames[i]);
        }
        // The runner: each record taken, a shot's draw where the step asks and at the end, and a
        // last shot with nothing new, which draws the newest alone again.
        for (size_t i = 0; i < frames.size(); ++i) {
            FrameRecord* r = pooled(frames[i]);
            ASSERT_NE(r, nullptr);
            shot_record_take(r);
            if (c.steps[i].shot) shot_records_draw();
        }
        shot_records_draw();
        const Picture shot = read();
        shot_records_draw();
        const Picture again = read();
        shot_records_let_go();
        // The records drawn one by one as they came.
        for (TestFrame& f : frames) {
            gpu_upload_frame(f.get());
            gpu_draw_frame(f.get(), nullptr);
        }
        const Picture came = read();
        ASSERT_EQ(shot.w, 64);
        ASSERT_EQ(shot.h, 16);
        for (const Look& l : c.looks)
            EXPECT_EQ(shot.at(l.x, l.y), l.colour) << "at " << l.x << "," << l.y << std::hex << ": " << shot.at(l.x, l.y);
        EXPECT_TRUE(shot.pixels == came.pixels);
        EXPECT_TRUE(again.pixels == shot.pixels);
    }
}

}  // namespace
