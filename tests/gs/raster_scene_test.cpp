// Synthetic scenes drawn by the software rasterizer from GIF packets and read back through the
// display readout, against golden pictures in tests/gs/golden (KVORAN_UPDATE_GOLDENS=1 rewrites
// them; a picture that differs is written beside the test's output as <name>.actual.png).
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <string>
#include <vector>

#include "gs/readout.h"
#include "tests/gs/texture_env.h"
#include "tests/gs/texture_test_support.h"

namespace {

using fixtures::GifPacket;

constexpr u32 W = 128, H = 96;

// Window coordinates: the offset puts the frame's corner at 1024.
f32 X(f32 x) { return 1024 + x; }

// GIF packets of A+D writes, one register a tag, through PATH3.
struct Scene {
    GifPacket p;
    Scene& reg(u32 r, u64 v) {
        p.tag(1, false, GifPacket::PACKED, 1, 0xE).ad(r, v);
        return *this;
    }
    Scene& prim(u32 type, bool iip = false, bool tme = false, bool abe = false, bool fst = false, bool fge = false,
                u32 ctxt = 0) {
        return reg(GS_PRIM, fixtures::gs_prim(type, iip, tme, abe, fst, ctxt) | (u64)fge << 5);
    }
    Scene& colour(u32 rgba, f32 q = 1.0f) { return reg(GS_RGBAQ, rgba | (u64)f2u(q) << 32); }
    Scene& st(f32 s, f32 t) { return reg(GS_ST, f2u(s) | (u64)f2u(t) << 32); }
    Scene& uv(u32 u, u32 v) { return reg(GS_UV, u | (u64)v << 16); }
    Scene& fog(u32 f) { return reg(GS_FOG, (u64)f << 56); }
    Scene& xyz(f32 x, f32 y, u32 z = 0) { return reg(GS_XYZ2, fixtures::gs_xyz((u32)(x * 16), (u32)(y * 16), z)); }
    Scene& v(f32 x, f32 y, u32 rgba, u32 z = 0) { return colour(rgba).xyz(x, y, z); }
    Scene& sprite(f32 x0, f32 y0, f32 x1, f32 y1, u32 rgba, u32 z = 0) {
        return prim(6).colour(rgba).xyz(x0, y0, z).xyz(x1, y1, z);
    }
    void run() const { gif_path3(p.data(), p.qwords()); }
};

bool write_png(const std::string& path, const std::vector<u32>& rgba) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = W;
    image.height = H;
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

std::vector<u32> read_png(const std::string& path) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<u32> out((size_t)image.width * image.height);
    if (image.width != W || image.height != H || !png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
    return out;
}

class SceneTest : public gs_test::TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        g_gpu_path = 0;
        gs_priv_write(0x12000000, 1);
        gs_priv_write(0x12000070, 0 | 2 << 9);                           // FBP 0, FBW 2, PSMCT32
        gs_priv_write(0x12000080, (u64)(W - 1) << 32 | (u64)(H - 1) << 44);  // DW, DH
        Scene s;
        s.reg(GS_FRAME_1, fixtures::gs_frame(0, 2))
            .reg(GS_ZBUF_1, 0x40 | (u64)PSMCT24 << 24 | 1ull << 32)
            .reg(GS_SCISSOR_1, fixtures::gs_scissor(0, W - 1, 0, H - 1))
            .reg(GS_XYOFFSET_1, fixtures::gs_xyoffset(1024 * 16, 1024 * 16))
            .reg(GS_TEST_1, 0)
            .reg(GS_ALPHA_1, 0)
            .reg(GS_TEXA, 0x80 | 0x80ull << 32);
        s.run();
        background().run();
    }
    void TearDown() override {
        g_gpu_path = 1;
        gs_priv_write(0x12000000, 0);
        TextureTest::TearDown();
    }
    static Scene background() {
        Scene s;
        s.sprite(X(0), X(0), X(W), X(H), 0x80402820);
        return s;
    }

    static std::vector<u32> picture() {
        std::vector<u32> out(W * H);
        u32 w = 0, h = 0;
        gs_read_display(out.data(), W, H, &w, &h);
        EXPECT_EQ(w, W);
        EXPECT_EQ(h, H);
        return out;
    }

    void expect_golden(const char* name) {
        std::vector<u32> got = picture();
        std::string golden = std::string(KVORAN_GS_GOLDEN_DIR) + "/" + name + ".png";
        if (getenv("KVORAN_UPDATE_GOLDENS")) {
            ASSERT_TRUE(write_png(golden, got));
            return;
        }
        std::vector<u32> want = read_png(golden);
        ASSERT_EQ(want.size(), got.size()) << golden << " cannot be read";
        u32 differ = 0;
        for (size_t i = 0; i < got.size(); ++i) differ += got[i] != want[i];
        if (differ) write_png(texture_test_folder() + "/" + name + ".actual.png", got);
        EXPECT_EQ(differ, 0u) << name << ": pixels differ from " << golden;
    }

    // A 32 x 32 PSMT8 texture (rings around the centre, with index 0 outside the outer ring and
    // in a cross) over a 256-colour wheel at 0x3000 whose entry 0 has alpha 0.
    static void upload_ring_texture() {
        std::vector<u32> clut(256);
        for (u32 i = 0; i < 256; ++i) {
            f64 a = i / 256.0 * 6.2831853;
            u32 r = (u32)(127.5 + 127.5 * cos(a)), g = (u32)(127.5 + 127.5 * cos(a - 2.0944)), b = (u32)(127.5 + 127.5 * cos(a + 2.0944));
            clut[i] = 0x80000000u | b << 16 | g << 8 | r;
        }
        clut[0] = 0x00FFFFFF;
        // The CLUT buffer holds entry i at the CSM1 place of i.
        std::vector<u32> buffer(256);
        for (u32 i = 0; i < 256; ++i) buffer[(2 * (i / 32) + ((i >> 3) & 1)) * 16 + (i & 7) + ((i & 16) ? 8 : 0)] = clut[i];
        gs_test::upload(0x3000, 1, PSMCT32, 16, 16, buffer.data(), buffer.size() * 4);
        std::vector<u8> indices(32 * 32);
        for (u32 y = 0; y < 32; ++y)
            for (u32 x = 0; x < 32; ++x) {
                f64 d = sqrt((x - 15.5) * (x - 15.5) + (y - 15.5) * (y - 15.5));
                u32 i = d > 15.5 || x == 15 || y == 15 ? 0 : 1 + (u32)(d * 16) % 255;
                indices[y * 32 + x] = (u8)i;
            }
        gs_test::upload(0x2000, 2, PSMT8, 32, 32, indices.data(), indices.size());
    }
    // A 16 x 16 PSMCT16 texture: a 4 x 4 checker of two colours with a lighter border.
    static void upload_checker16() {
        std::vector<u16> t(16 * 16);
        for (u32 y = 0; y < 16; ++y)
            for (u32 x = 0; x < 16; ++x) {
                bool on = ((x / 4) ^ (y / 4)) & 1;
                u16 c = on ? (u16)(0x1F | 0x10 << 5) : (u16)(0x04 << 10 | 0x08 << 5);
                if (x == 0 || y == 0) c = 0x7FFF;
                t[y * 16 + x] = (u16)(c | 0x8000);
            }
        gs_test::upload(0x2800, 1, PSMCT16, 16, 16, t.data(), t.size() * 2);
    }
};

// Flat triangles, a strip and a fan (each triangle takes its last vertex's colour), lines, a line
// strip and points.
Scene flat_scene() {
    Scene s;
    s.prim(3).v(X(4), X(4), 0x80FF0000).v(X(60), X(10), 0x8000FF00).v(X(20), X(50), 0x800000FF);
    s.prim(4).v(X(70), X(5), 0x80FFFFFF).v(X(120), X(5), 0x80FF00FF).v(X(70), X(30), 0x8000FFFF).v(X(120), X(30), 0x80FFFF00);
    s.prim(5).v(X(40), X(70), 0x80808080).v(X(70), X(55), 0x8000C0FF).v(X(75), X(75), 0x80FF8000).v(X(55), X(92), 0x8040FF40);
    s.prim(1).v(X(90), X(40), 0x80FFFFFF).v(X(125), X(90), 0x80FFFFFF);
    s.prim(2).v(X(5), X(60), 0x80FFFF00).v(X(30), X(65), 0x80FFFF00).v(X(10), X(90), 0x8000FFFF).v(X(35), X(88), 0x80FF00FF);
    for (u32 i = 0; i < 8; ++i) s.prim(0).v(X(85 + 4 * i), X(60 - 2 * i), 0x80FFFFFF);
    return s;
}

TEST_F(SceneTest, Flat) {
    flat_scene().run();
    expect_golden("flat");
}

Scene gouraud_scene(bool fog) {
    Scene s;
    if (fog) s.reg(0x3D, 0xFFFFFF).fog(0x40);  // FOGCOL white, a fog factor on every vertex
    s.prim(3, true, false, false, false, fog).v(X(4), X(90), 0x80FF0000).v(X(64), X(4), 0x8000FF00).v(X(124), X(90), 0x800000FF);
    s.prim(4, true, false, false, false, fog);
    for (u32 i = 0; i <= 8; ++i) {
        u32 grey = i * 255 / 8;
        s.v(X(8 + 14 * i), X(62), 0x80000000 | grey << 16 | (255 - grey)).v(X(8 + 14 * i), X(80), 0x80000000 | grey << 8);
    }
    return s;
}

TEST_F(SceneTest, Gouraud) {
    gouraud_scene(false).run();
    expect_golden("gouraud");
}

// Fog is not emulated by the software rasterizer: FGE and FOG leave the picture as it was.
TEST_F(SceneTest, Fogged) {
    gouraud_scene(true).run();
    std::vector<u32> fogged = picture();
    expect_golden("fogged");
    background().run();
    gouraud_scene(false).run();
    EXPECT_EQ(fogged, picture());
}

TEST_F(SceneTest, Textured) {
    upload_ring_texture();
    upload_checker16();
    Scene s;
    u64 ring = fixtures::gs_tex0(0x2000, 2, PSMT8, 5, 5, 1, 0) | (u64)0x3000 << 37;
    u64 checker = fixtures::gs_tex0(0x2800, 1, PSMCT16, 4, 4, 1, 1);
    // Sprite in UV, repeated twice across, modulated by grey; index 0 cut out by the alpha test.
    s.reg(GS_TEX0_1, ring).reg(GS_CLAMP_1, 0).reg(GS_TEST_1, 1 | 6 << 1 | 0 << 4);
    s.prim(6, false, true, false, true).colour(0x80808080).uv(0, 0).xyz(X(2), X(2)).uv(64 * 16, 32 * 16).xyz(X(66), X(34));
    // The same texture on a perspective quad (STQ), decal, clamped.
    s.reg(GS_TEX0_1, (ring & ~(3ull << 35)) | 1ull << 35).reg(GS_CLAMP_1, 1 | 1 << 2).reg(GS_TEST_1, 0);
    s.prim(4, false, true);
    s.colour(0x80FFFFFF, 1.0f).st(0, 0).xyz(X(70), X(4));
    s.colour(0x80FFFFFF, 0.4f).st(0.4f, 0).xyz(X(124), X(16));
    s.colour(0x80FFFFFF, 1.0f).st(0, 1.0f).xyz(X(70), X(44));
    s.colour(0x80FFFFFF, 0.4f).st(0.4f, 0.4f).xyz(X(124), X(34));
    // The 16-bit checker on a Gouraud-modulated triangle, repeated.
    s.reg(GS_TEX0_1, checker & ~(3ull << 35)).reg(GS_CLAMP_1, 0);
    s.prim(3, true, true, false, true);
    s.colour(0x80FF8080).uv(0, 0).xyz(X(4), X(40));
    s.colour(0x8080FF80).uv(48 * 16, 0).xyz(X(60), X(50));
    s.colour(0x808080FF).uv(0, 48 * 16).xyz(X(20), X(92));
    // Region repeat: (u AND 7) OR 2 and (v AND 5) OR 8 fold the coordinates onto a few columns
    // and rows of the checker.
    s.reg(GS_TEX0_1, checker).reg(GS_CLAMP_1, 3 | 3 << 2 | 7 << 4 | 2 << 14 | 5ull << 24 | 8ull << 34);
    s.prim(6, false, true, false, true).colour(0x80808080).uv(0, 0).xyz(X(70), X(52)).uv(56 * 16, 40 * 16).xyz(X(126), X(92));
    s.run();
    expect_golden("textured");
}

TEST_F(SceneTest, AlphaBlended) {
    Scene s;
    for (u32 i = 0; i < 8; ++i) s.sprite(X(i * 16), X(0), X(i * 16 + 8), X(H), 0x80C0C0C0);
    // (Cs - Cd) x As + Cd at As 0x20, 0x40, 0x60.
    s.reg(GS_ALPHA_1, 0 | 1 << 2 | 0 << 4 | 1 << 6);
    for (u32 i = 0; i < 3; ++i)
        s.prim(3, false, false, true).v(X(4 + 20 * i), X(4), 0x20000000u * (i + 1) | 0x0000FF).v(X(40 + 20 * i), X(4), 0x20000000u * (i + 1) | 0x0000FF)
            .v(X(22 + 20 * i), X(50), 0x20000000u * (i + 1) | 0x0000FF);
    // Cs x FIX + Cd, additive, Gouraud.
    s.reg(GS_ALPHA_1, 0 | 2 << 2 | 2 << 4 | 1 << 6 | 0x40ull << 32);
    s.prim(3, true, false, true).v(X(84), X(4), 0x8000FF00).v(X(124), X(10), 0x80FF0000).v(X(100), X(50), 0x800000FF);
    // (0 - Cs) x As + Cd: subtractive.
    s.reg(GS_ALPHA_1, 2 | 0 << 2 | 0 << 4 | 1 << 6);
    s.prim(6, false, false, true).colour(0x80406080).xyz(X(10), X(56)).xyz(X(60), X(90));
    // Cyan at As 0x40 over the stripes.
    s.reg(GS_ALPHA_1, 0 | 1 << 2 | 0 << 4 | 1 << 6);
    s.prim(6, false, false, true).colour(0x40FFFF00).xyz(X(70), X(60)).xyz(X(124), X(92));
    s.run();
    expect_golden("alpha");
}

TEST_F(SceneTest, DepthTested) {
    Scene s;
    // Depth cleared to 0, then GEQUAL with 24-bit depth written.
    s.reg(GS_ZBUF_1, 0x40 | (u64)PSMCT24 << 24).reg(GS_TEST_1, 1 << 16 | 1 << 17);
    s.sprite(X(0), X(0), X(W), X(H), 0x80402820, 0);
    s.reg(GS_TEST_1, 1 << 16 | 2 << 17);
    // Two triangles through each other: depth varies across each, the nearer one shows.
    s.prim(3, true).v(X(4), X(10), 0x80FF4040, 0x100000).v(X(120), X(30), 0x80FF4040, 0xF00000).v(X(20), X(90), 0x80FF8080, 0x100000);
    s.prim(3, true).v(X(10), X(60), 0x804040FF, 0x800000).v(X(110), X(4), 0x804040FF, 0x800000).v(X(124), X(92), 0x808080FF, 0x800000);
    // GREATER at the depth already there draws only where it is nearer.
    s.reg(GS_TEST_1, 1 << 16 | 3 << 17);
    s.sprite(X(40), X(40), X(90), X(56), 0x8040FF40, 0x800000);
    // With ZMSK the depth is tested but kept.
    s.reg(GS_ZBUF_1, 0x40 | (u64)PSMCT24 << 24 | 1ull << 32).reg(GS_TEST_1, 1 << 16 | 2 << 17);
    s.sprite(X(96), X(60), X(124), X(92), 0x80FFFFFF, 0x900000);
    s.sprite(X(100), X(64), X(120), X(88), 0x80000000, 0x880000);
    s.run();
    expect_golden("depth");
}

TEST_F(SceneTest, Scissored) {
    Scene s;
    s.reg(GS_SCISSOR_1, fixtures::gs_scissor(16, 111, 8, 71));
    s.sprite(X(0), X(0), X(W), X(H), 0x80604040);
    s.prim(3, true).v(X(-20), X(-20), 0x80FF0000).v(X(140), X(40), 0x8000FF00).v(X(40), X(120), 0x800000FF);
    // Context 2 with a scissor of its own.
    s.reg(GS_FRAME_2, fixtures::gs_frame(0, 2))
        .reg(GS_ZBUF_2, 0x40 | 1ull << 32)
        .reg(GS_XYOFFSET_2, fixtures::gs_xyoffset(1024 * 16, 1024 * 16))
        .reg(GS_SCISSOR_2, fixtures::gs_scissor(60, 127, 50, 95))
        .reg(GS_TEST_2, 0);
    s.prim(6, false, false, false, false, false, 1).colour(0x80FFFF00).xyz(X(0), X(0)).xyz(X(W), X(H));
    s.prim(1, false, false, false, false, false, 1).v(X(30), X(95), 0x80000000).v(X(127), X(55), 0x80000000);
    s.run();
    expect_golden("scissor");
}

}  // namespace
