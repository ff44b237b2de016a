// The GPU renderer against the software rasterizer on the same frames: a test-made GS
// recording is replayed with --gs-replay and KVORAN_REPLAY_SHOTS, whose pictures come from the
// GPU renderer (Mesa's software Vulkan driver in CI), at scale 1 and at scale 3 (read at full
// scale and box-filtered down to GS pixels here); the same GIF packets run through the
// software rasterizer in this process give the reference pictures.
//
// Tolerance: a pixel differs when one of its channels is more than 24 apart; at most 1.5 % of a
// picture's pixels may differ, and inside primitives, away from their edges (checked at chosen
// points), no channel may be more than 4 apart. Edges differ by design: the GPU samples pixel
// centres, the GS its own fill rule, and Gouraud, blending and alpha-test arithmetic round
// differently.
#include <gtest/gtest.h>

#include "tests/display/need_gpu.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gs/frame.h"
#include "gs/gif.h"
#include "gs/gs_regs.h"
#include "gs/gs_thread.h"
#include "gs/local_memory.h"
#include "gs/prim.h"
#include "gs/readout.h"
#include "gs/transfer.h"
#include "runtime/memory.h"
#include "tests/display/draw_program.h"
#include "tests/fixtures/gif_builder.h"
#include "tests/fixtures/gsrec_builder.h"
#include "tests/fixtures/iso_builder.h"

namespace {

using fixtures::GifPacket;
using namespace fixtures;

constexpr u32 W = 320, H = 240, PICTURES = 4;
// DISPFB1 (FBP 0, FBW 5) and DISPLAY1 (320 x 240, MAGH 0).
constexpr u64 k_dispfb = 5 << 9;
constexpr u64 k_display = (u64)(W - 1) << 32 | (u64)(H - 1) << 44;

u64 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | (u64)a << 24; }

void sprite(GifPacket& p, u64 prim, u64 colour, u32 x0, u32 y0, u32 x1, u32 y1, u32 z = 0) {
    p.ad_packet({{GS_PRIM, prim}, {GS_RGBAQ, colour}, {GS_XYZ2, gs_xyz(x0 * 16, y0 * 16, z)}, {GS_XYZ2, gs_xyz(x1 * 16, y1 * 16, z)}});
}

// One picture of the scene: every kind of state the renderer turns into pipelines, uniforms
// and passes, most of it still from picture to picture, one square moving.
GifPacket picture_packets(u32 i) {
    GifPacket p;
    p.ad_packet({{GS_FRAME_1, gs_frame(0, 5)},
                 {GS_ZBUF_1, 0x80 | (u64)1 << 24},  // PSMZ24
                 {GS_XYOFFSET_1, 0},
                 {GS_SCISSOR_1, gs_scissor(0, W - 1, 0, H - 1)},
                 {GS_TEST_1, 1 << 16 | 1 << 17},  // ZTE, always
                 {GS_ALPHA_1, 0x44}});
    sprite(p, gs_prim(6), rgba(20, 30, 50, 0x80), 0, 0, W, H);
    // Gouraud triangle.
    p.ad_packet({{GS_PRIM, gs_prim(3, true)},
                 {GS_RGBAQ, rgba(250, 20, 20, 0x80)},
                 {GS_XYZ2, gs_xyz(10 * 16, 10 * 16, 0)},
                 {GS_RGBAQ, rgba(20, 250, 20, 0x80)},
                 {GS_XYZ2, gs_xyz(150 * 16, 20 * 16, 0)},
                 {GS_RGBAQ, rgba(20, 20, 250, 0x80)},
                 {GS_XYZ2, gs_xyz(60 * 16, 120 * 16, 0)}});
    // Depth: the nearer sprite first keeps the overlap under greater-or-equal.
    p.ad_packet({{GS_TEST_1, 1 << 16 | 2 << 17}});
    sprite(p, gs_prim(6), rgba(0, 180, 0, 0x80), 170, 10, 230, 60, 0x800000);
    sprite(p, gs_prim(6), rgba(180, 0, 180, 0x80), 200, 30, 260, 80, 0x400000);
    p.ad_packet({{GS_TEST_1, 1 << 16 | 1 << 17}});
    // Blending: transparency over the triangle, additive with FIX.
    sprite(p, gs_prim(6, false, false, true), rgba(255, 255, 0, 64), 40, 40, 120, 100);
    p.ad_packet({{GS_ALPHA_1, 0x68 | (u64)0x40 << 32}});
    sprite(p, gs_prim(6, false, false, true), rgba(100, 60, 200, 0x80), 240, 90, 300, 140);
    p.ad_packet({{GS_ALPHA_1, 0x44}});
    // Textured, decal, UV: a 16 x 16 PSMCT32 checker at block 0x3800 (uploaded once).
    if (i == 0) {
        std::vector<u32> t(256);
        for (u32 y = 0; y < 16; ++y)
            for (u32 x = 0; x < 16; ++x) t[y * 16 + x] = (((x / 4) + (y / 4)) & 1) ? 0x80C83C28u : 0x8028C8F0u + x * 0x20000;
        p.ad_packet({{GS_BITBLTBUF, gs_bitbltbuf(0, 0, 0, 0x3800, 1, PSMCT32)},
                     {GS_TRXPOS, 0},
                     {GS_TRXREG, gs_trxreg(16, 16)},
                     {GS_TRXDIR, 0}});
        p.tag(64, false, GifPacket::IMAGE, 0, 0).image(t.data(), t.size() * 4);
        // An 8-bit texture with its CLUT: indices 0..255 in a 16 x 16 square, a ramp of colours.
        std::vector<u8> idx(256);
        for (u32 k = 0; k < 256; ++k) idx[k] = (u8)k;
        std::vector<u32> clut(256);
        for (u32 k = 0; k < 256; ++k) clut[k] = 0x80000000u | (k << 16) | ((255 - k) << 8) | ((k * 3) & 0xFF);
        p.ad_packet({{GS_BITBLTBUF, gs_bitbltbuf(0, 0, 0, 0x3A00, 1, PSMCT32)},
                     {GS_TRXPOS, 0},
                     {GS_TRXREG, gs_trxreg(16, 16)},
                     {GS_TRXDIR, 0}});
        p.tag(64, false, GifPacket::IMAGE, 0, 0).image(clut.data(), clut.size() * 4);
        p.ad_packet({{GS_BITBLTBUF, gs_bitbltbuf(0, 0, 0, 0x3C00, 2, PSMT8)},
                     {GS_TRXPOS, 0},
                     {GS_TRXREG, gs_trxreg(16, 16)},
                     {GS_TRXDIR, 0}});
        p.tag(16, false, GifPacket::IMAGE, 0, 0).image(idx.data(), idx.size());
    }
    p.ad_packet({{GS_TEX0_1, gs_tex0(0x3800, 1, PSMCT32, 4, 4, 1, 1)},
                 {GS_PRIM, gs_prim(6, false, true, false, true)},
                 {GS_RGBAQ, rgba(128, 128, 128, 0x80)},
                 {GS_UV, 0},
                 {GS_XYZ2, gs_xyz(160 * 16, 150 * 16, 0)},
                 {GS_UV, 16 * 16 | (u64)(16 * 16) << 16},
                 {GS_XYZ2, gs_xyz(224 * 16, 214 * 16, 0)}});
    // 8-bit, modulated by a grey of half brightness.
    p.ad_packet({{GS_TEX0_1, gs_tex0(0x3C00, 2, PSMT8, 4, 4, 1, 0) | (u64)0x3A00 << 37},
                 {GS_PRIM, gs_prim(6, false, true, false, true)},
                 {GS_RGBAQ, rgba(64, 64, 64, 0x80)},
                 {GS_UV, 0},
                 {GS_XYZ2, gs_xyz(240 * 16, 150 * 16, 0)},
                 {GS_UV, 16 * 16 | (u64)(16 * 16) << 16},
                 {GS_XYZ2, gs_xyz(304 * 16, 214 * 16, 0)}});
    // Alpha test on a Gouraud alpha ramp: only the part above 64 is drawn.
    p.ad_packet({{GS_TEST_1, 1 << 16 | 1 << 17 | 1 | 6 << 1 | 64 << 4},
                 {GS_PRIM, gs_prim(4, true)},
                 {GS_RGBAQ, rgba(255, 128, 0, 0)},
                 {GS_XYZ2, gs_xyz(10 * 16, 150 * 16, 0)},
                 {GS_RGBAQ, rgba(255, 128, 0, 0)},
                 {GS_XYZ2, gs_xyz(10 * 16, 230 * 16, 0)},
                 {GS_RGBAQ, rgba(255, 128, 0, 128)},
                 {GS_XYZ2, gs_xyz(140 * 16, 150 * 16, 0)},
                 {GS_RGBAQ, rgba(255, 128, 0, 128)},
                 {GS_XYZ2, gs_xyz(140 * 16, 230 * 16, 0)},
                 {GS_TEST_1, 1 << 16 | 1 << 17}});
    // A scissored sprite, and one under a frame mask that keeps green.
    p.ad_packet({{GS_SCISSOR_1, gs_scissor(270, 309, 10, 59)}});
    sprite(p, gs_prim(6), rgba(255, 255, 255, 0x80), 250, 0, 320, 70);
    p.ad_packet({{GS_SCISSOR_1, gs_scissor(0, W - 1, 0, H - 1)}, {GS_FRAME_1, gs_frame(0, 5, 0, 0x0000FF00)}});
    sprite(p, gs_prim(6), rgba(240, 240, 240, 0x80), 160, 100, 230, 140);
    p.ad_packet({{GS_FRAME_1, gs_frame(0, 5)}});
    // A frame buffer drawn and then sampled as a texture: two colours into FBP 0x60 (64 wide,
    // clear of the 40 pages the displayed buffer covers), shown at (128, 70).
    p.ad_packet({{GS_FRAME_1, gs_frame(0x60, 1)}, {GS_SCISSOR_1, gs_scissor(0, 63, 0, 63)}});
    sprite(p, gs_prim(6), rgba(250, 120, 30, 0x80), 0, 0, 16, 32);
    sprite(p, gs_prim(6), rgba(30, 120, 250, 0x80), 16, 0, 32, 32);
    p.ad_packet({{GS_FRAME_1, gs_frame(0, 5)},
                 {GS_SCISSOR_1, gs_scissor(0, W - 1, 0, H - 1)},
                 {GS_TEX0_1, gs_tex0(0x60 * 32, 1, PSMCT32, 6, 6, 1, 1)},
                 {GS_PRIM, gs_prim(6, false, true, false, true)},
                 {GS_RGBAQ, rgba(128, 128, 128, 0x80)},
                 {GS_UV, 0},
                 {GS_XYZ2, gs_xyz(128 * 16, 70 * 16, 0)},
                 {GS_UV, 32 * 16 | (u64)(32 * 16) << 16},
                 {GS_XYZ2, gs_xyz(160 * 16, 102 * 16, 0)}});
    // The frame buffer being drawn, sampled by a draw into it: part of the checker copied to
    // (250, 215).
    p.ad_packet({{GS_TEX0_1, gs_tex0(0, 5, PSMCT32, 9, 8, 1, 1)},
                 {GS_PRIM, gs_prim(6, false, true, false, true)},
                 {GS_RGBAQ, rgba(128, 128, 128, 0x80)},
                 {GS_UV, 160 * 16 | (u64)(150 * 16) << 16},
                 {GS_XYZ2, gs_xyz(250 * 16, 215 * 16, 0)},
                 {GS_UV, 192 * 16 | (u64)(170 * 16) << 16},
                 {GS_XYZ2, gs_xyz(282 * 16, 235 * 16, 0)}});
    // The moving square.
    sprite(p, gs_prim(6), rgba(255, 255, 255, 0x80), 10 + i * 8, 120, 26 + i * 8, 136);
    return p;
}

struct Picture {
    u32 w = 0, h = 0;
    std::vector<u32> px;  // RGB in the low 24 bits
    u32 at(u32 x, u32 y) const { return px[(size_t)y * w + x] & 0xFFFFFF; }
};

bool read_ppm(const std::string& path, Picture* out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    int w = 0, h = 0, maxval = 0;
    bool ok = fscanf(f, "P6 %d %d %d", &w, &h, &maxval) == 3 && maxval == 255 && fgetc(f) == '\n' && w > 0 && h > 0;
    if (ok) {
        std::vector<u8> rgb((size_t)w * h * 3);
        ok = fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
        out->w = (u32)w;
        out->h = (u32)h;
        out->px.resize((size_t)w * h);
        for (size_t k = 0; k < out->px.size(); ++k) out->px[k] = rgb[3 * k] | rgb[3 * k + 1] << 8 | rgb[3 * k + 2] << 16;
    }
    fclose(f);
    return ok;
}

void write_ppm(const std::string& path, const Picture& p) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    fprintf(f, "P6\n%u %u\n255\n", p.w, p.h);
    for (u32 v : p.px) {
        u8 rgb[3] = {(u8)v, (u8)(v >> 8), (u8)(v >> 16)};
        fwrite(rgb, 1, 3, f);
    }
    fclose(f);
}

// Each s x s block averaged into one pixel.
Picture downsample(const Picture& p, u32 s) {
    Picture d;
    d.w = p.w / s;
    d.h = p.h / s;
    d.px.resize((size_t)d.w * d.h);
    for (u32 y = 0; y < d.h; ++y)
        for (u32 x = 0; x < d.w; ++x) {
            u32 sum[3] = {0, 0, 0};
            for (u32 j = 0; j < s; ++j)
                for (u32 i = 0; i < s; ++i)
                    for (u32 c = 0; c < 3; ++c) sum[c] += (p.at(x * s + i, y * s + j) >> (8 * c)) & 0xFF;
            u32 n = s * s;
            d.px[(size_t)y * d.w + x] = (sum[0] + n / 2) / n | ((sum[1] + n / 2) / n) << 8 | ((sum[2] + n / 2) / n) << 16;
        }
    return d;
}

int channel_distance(u32 a, u32 b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs((int)((a >> s) & 0xFF) - (int)((b >> s) & 0xFF)));
    return d;
}

struct Difference {
    double share;  // of pixels more than 24 apart in some channel
    int worst;
};

Difference compare(const Picture& a, const Picture& b) {
    u32 differing = 0;
    int worst = 0;
    for (u32 y = 0; y < a.h; ++y)
        for (u32 x = 0; x < a.w; ++x) {
            int d = channel_distance(a.at(x, y), b.at(x, y));
            worst = std::max(worst, d);
            differing += d > 24;
        }
    return {(double)differing / (a.w * a.h), worst};
}

// Points inside primitives, away from their edges: GPU and software must agree there.
const u32 k_inner[][2] = {
    {5, 5},     {315, 235}, {60, 40},   {200, 20},  {245, 70},  {215, 45},  {80, 70},   {270, 115},
    {170, 160}, {210, 200}, {250, 160}, {290, 200}, {120, 200}, {30, 210},  {290, 35},  {255, 35},
    {190, 120}, {300, 65},  {18, 128},  {135, 85},  {153, 85},  {256, 220}, {275, 230},
};

class ReplayCompare : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The reference pictures: the same packets through the software rasterizer.
        ASSERT_EQ(alloc_guest_ram(), 0);
        memset(g_gs_local, 0, GS_LOCAL_BYTES);
        gs_regs_reset();
        g_gpu_path = 0;
        for (u32 i = 0; i < PICTURES; ++i) {
            GifPacket p = picture_packets(i);
            gif_path3(p.data(), p.qwords());
            gs_priv_write(0x12000000, 1);
            gs_priv_write(0x12000070, k_dispfb);
            gs_priv_write(0x12000080, k_display);
            Picture s;
            s.px.resize(1024 * 1024);
            gs_read_display(s.px.data(), 1024, 1024, &s.w, &s.h);
            s.px.resize((size_t)s.w * s.h);
            s_reference.push_back(s);
        }
    }

    // The folder goes unless the test failed: then its pictures are there to look at.
    void TearDown() override {
        if (!HasFailure()) (void)!system(("rm -rf '" + dir_ + "'").c_str());
    }

    void SetUp() override {
        dir_ = ::testing::TempDir() + "kvoran_compare_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (const char* sub : {"", "/disc", "/data", "/shots"}) mkdir((dir_ + sub).c_str(), 0755);
        ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", fixtures::draw_program_elf()));
        ASSERT_TRUE(fixtures::write_file(
            dir_ + "/test.iso", fixtures::build_iso({{"SYSTEM.CNF", fixtures::bytes("BOOT2 = cdrom0:\\SLES_908.17;1\r\n")}},
                                                    fixtures::IsoOptions{})));
        fixtures::GsRecording r;
        for (u32 i = 0; i < PICTURES; ++i) r.gif(picture_packets(i)).picture(1, k_dispfb, k_display);
        ASSERT_TRUE(fixtures::write_file(dir_ + "/rec.bin", r.bytes()));
    }

    // Replays the recording with the GPU renderer, writing every frame; false without a GPU.
    bool replay(const std::string& env) {
        std::string cmd = "cd '" + dir_ + "' && env XDG_DATA_HOME='" + dir_ + "/data' KVORAN_WIDESCREEN=0 " + env +
                          " KVORAN_REPLAY_SHOTS=shots KVORAN_REPLAY_EVERY=0 '" + KVORAN_DRAWGAME_BIN +
                          "' --iso test.iso --gs-replay rec.bin 0 >out.txt 2>err.txt";
        int r = system(cmd.c_str());
        std::ifstream in(dir_ + "/err.txt");
        std::stringstream s;
        s << in.rdbuf();
        err_ = s.str();
        return WIFEXITED(r) && WEXITSTATUS(r) == 0;
    }

    void compare_all(u32 scale) {
        for (u32 i = 0; i < PICTURES; ++i) {
            char name[32];
            snprintf(name, sizeof name, "/shots/frame_%04u.ppm", i);
            Picture g;
            ASSERT_TRUE(read_ppm(dir_ + name, &g)) << name << "\n" << err_;
            ASSERT_EQ(g.w, W * scale) << name;
            ASSERT_EQ(g.h, H * scale) << name;
            if (scale > 1) g = downsample(g, scale);
            const Picture& s = s_reference[i];
            ASSERT_EQ(s.w, W);
            ASSERT_EQ(s.h, H);
            Difference d = compare(g, s);
            // Beside the GPU's picture: the reference and a map of the differing pixels, to look at.
            Picture map = s;
            for (size_t k = 0; k < map.px.size(); ++k) map.px[k] = channel_distance(g.px[k], s.px[k]) > 24 ? 0xFFFFFF : 0;
            snprintf(name, sizeof name, "/shots/software_%04u.ppm", i);
            write_ppm(dir_ + name, s);
            snprintf(name, sizeof name, "/shots/differ_%04u.ppm", i);
            write_ppm(dir_ + name, map);
            snprintf(name, sizeof name, "frame_%04u.ppm", i);
            EXPECT_LE(d.share, 0.015) << name << " at scale " << scale << ": worst " << d.worst;
            int inner = 0;
            for (const auto& pt : k_inner) inner = std::max(inner, channel_distance(g.at(pt[0], pt[1]), s.at(pt[0], pt[1])));
            for (const auto& pt : k_inner)
                EXPECT_LE(channel_distance(g.at(pt[0], pt[1]), s.at(pt[0], pt[1])), 4)
                    << name << " at scale " << scale << ", pixel " << pt[0] << "," << pt[1] << std::hex << ": GPU "
                    << g.at(pt[0], pt[1]) << " software " << s.at(pt[0], pt[1]);
            printf("frame %u, scale %u: %.3f %% of pixels differ, worst channel %d, inside primitives %d\n", i, scale,
                   d.share * 100, d.worst, inner);
        }
        // The scene moved between pictures: not the same picture four times.
        EXPECT_NE(s_reference[0].px, s_reference[1].px);
    }

    static std::vector<Picture> s_reference;
    std::string dir_, err_;
};

std::vector<Picture> ReplayCompare::s_reference;

TEST_F(ReplayCompare, GpuMatchesSoftwareAtScale1) {
    if (!replay("KVORAN_SCALE=1")) {
        if (err_.find("no GPU for KVORAN_REPLAY_SHOTS") != std::string::npos) SKIP_WITHOUT_GPU("no GPU device");
        FAIL() << err_;
    }
    compare_all(1);
}

// A 320 x 240 display shown at twice its size: the presented picture holds the displayed
// rectangle alone, up to its edges. The rectangle (blue) sits 16 pixels into its buffer, ringed
// by red on every side; no red may bleed into any row or column of the picture, at the right and
// bottom (the scaling) nor at the left and top (the offset), at scale 1 and 2.
TEST_F(ReplayCompare, PresentedPictureHoldsTheDisplayedRectangleUpToItsEdges) {
    GifPacket p;
    p.ad_packet({{GS_FRAME_1, gs_frame(0, 6)},
                 {GS_XYOFFSET_1, 0},
                 {GS_SCISSOR_1, gs_scissor(0, 383, 0, 299)},
                 {GS_TEST_1, 1 << 16 | 1 << 17}});
    sprite(p, gs_prim(6), rgba(240, 0, 0, 0x80), 0, 0, 352, 272);
    sprite(p, gs_prim(6), rgba(0, 0, 240, 0x80), 16, 16, 16 + W, 16 + H);
    fixtures::GsRecording r;
    const u64 dispfb = 6 << 9 | (u64)16 << 32 | (u64)16 << 43;  // FBW 6, DBX 16, DBY 16
    r.gif(p).picture(1, dispfb, k_display);
    ASSERT_TRUE(fixtures::write_file(dir_ + "/rec.bin", r.bytes()));
    for (const char* scale : {"1", "2"}) {
        if (!replay(std::string("KVORAN_SCALE=") + scale + " KVORAN_SHOT_PRESENT=640x480")) {
            if (err_.find("no GPU for KVORAN_REPLAY_SHOTS") != std::string::npos) SKIP_WITHOUT_GPU("no GPU device");
            FAIL() << err_;
        }
        Picture g;
        ASSERT_TRUE(read_ppm(dir_ + "/shots/frame_0000.ppm", &g)) << err_;
        ASSERT_EQ(g.w, 2 * W);
        ASSERT_EQ(g.h, 2 * H);
        int wrong = 0;
        for (u32 y = 0; y < g.h; ++y)
            for (u32 x = 0; x < g.w; ++x)
                if (g.at(x, y) != 0xF00000u && wrong++ < 8)
                    ADD_FAILURE() << "scale " << scale << ", pixel " << x << "," << y << std::hex << ": " << g.at(x, y);
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
}

TEST_F(ReplayCompare, GpuMatchesSoftwareAtScale3) {
    if (!replay("KVORAN_SCALE=3 KVORAN_SHOT_FULL=1")) {
        if (err_.find("no GPU for KVORAN_REPLAY_SHOTS") != std::string::npos) SKIP_WITHOUT_GPU("no GPU device");
        FAIL() << err_;
    }
    compare_all(3);
}

}  // namespace
