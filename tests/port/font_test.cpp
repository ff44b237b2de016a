// High-resolution font on a synthetic text canvas: the font file search, the glyph table from
// the game's code tables, the blit records, recognition of the canvas texture and its redraw
// at four times the size with DejaVu Sans, and the cases that must not be recognised.
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "port/font.h"
#include "port/font_internal.h"
#include "port/hooks.h"
#include "tests/port/font_fixture.h"
#include "tests/port/port_test.h"

namespace {

using namespace port_test;
using namespace font_fixture;

class FontTest : public PortTest {
protected:
    void SetUp() override {
        PortTest::SetUp();
        setenv("KVORAN_FONT", DEJAVU, 1);
        font_fixture::install();
        font_fixture::palette(palette);
    }
    void blit(u32 glyph, s32 x, s32 y, u32 w = 16, u32 h = 22, u32 colour = COLOUR, u32 source = 0) {
        font_fixture::blit(ctx, glyph, x, y, w, h, colour, source);
    }
    void write_hi() { font_fixture::write_hi(ctx); }
    std::vector<u8> texture(u32 width = STRIDE, u32 height = CANVAS_H) { return font_fixture::texture(width, height); }
    struct Picture {
        u32* pixels = nullptr;
        u32 w = 0, h = 0, rect[4] = {9, 9, 9, 9}, background = 7;
        ~Picture() { free(pixels); }
        // The palette index drawn at picture (x, y), for the compact form.
        u32 at(u32 x, u32 y) const { return pixels[(y - rect[1]) * rect[2] + (x - rect[0])] & 0xFF; }
    };
    void redraw(const std::vector<u8>& t, u32 width, u32 height, Picture* p) {
        p->pixels = font_text_redraw(t.data(), width, height, palette, &p->w, &p->h, p->rect, &p->background);
    }
    u32 palette[256];
};

TEST_F(FontTest, FontFileSearchTakesTheSmallestNameInByteOrder) {
    std::string folder = data_home + "/search";
    std::filesystem::create_directories(folder);
    char path[1100];
    EXPECT_EQ(font_find(folder.c_str(), path, sizeof path), 0);
    for (const char* name : {"b.ttf", ".ttf", "A.otf", "notes.txt", "c.TTF"}) std::ofstream(folder + "/" + name) << "x";
    ASSERT_EQ(font_find(folder.c_str(), path, sizeof path), 1);
    EXPECT_EQ(std::string(path), folder + "/A.otf");
    std::filesystem::remove(folder + "/A.otf");
    std::filesystem::remove(folder + "/b.ttf");
    ASSERT_EQ(font_find(folder.c_str(), path, sizeof path), 1);
    EXPECT_EQ(std::string(path), folder + "/c.TTF");  // five characters count, case aside
    EXPECT_EQ(font_find((folder + "/missing").c_str(), path, sizeof path), 0);
}

TEST_F(FontTest, VariableAndFoldersDecideTheFont) {
    setenv("KVORAN_FONT", "0", 1);
    std::filesystem::create_directories(data_home + "/kvoran/fonts");
    std::filesystem::copy_file(DEJAVU, data_home + "/kvoran/fonts/Sans.ttf");
    EXPECT_EQ(font_enabled(), 0);

    port_state_reset();
    setenv("KVORAN_FONT", "", 1);  // empty: search the folders
    testing::internal::CaptureStderr();
    EXPECT_EQ(font_enabled(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("texts drawn with " + data_home + "/kvoran/fonts/Sans.ttf"),
              std::string::npos);

    // Without one in the data folder, the working folder's: an install folder that the game is
    // started in.
    std::filesystem::remove_all(data_home + "/kvoran/fonts");
    const std::string install = data_home + "/install";
    std::filesystem::create_directories(install + "/fonts");
    std::filesystem::copy_file(DEJAVU, install + "/fonts/Installed.ttf");
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(install);
    port_state_reset();
    testing::internal::CaptureStderr();
    EXPECT_EQ(font_enabled(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("texts drawn with fonts/Installed.ttf"), std::string::npos);
    std::filesystem::current_path(here);

    port_state_reset();
    setenv("KVORAN_FONT", (data_home + "/none.ttf").c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(font_enabled(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open " + data_home + "/none.ttf: the disc's font"),
              std::string::npos);
}

TEST_F(FontTest, GlyphTableKeepsTheFirstCodeOfEachGlyph) {
    write_hi();
    blit(G_ZED, 26, 4);
    blit(G_W, 34, 4);
    const CanvasRecord& r = g_font.current[0];
    ASSERT_EQ(r.count, 5u);
    EXPECT_EQ(r.buffer, CANVAS);
    EXPECT_EQ(r.glyphs[0].code, 'H');
    EXPECT_EQ(r.glyphs[0].position, 4 * STRIDE + 4);
    EXPECT_EQ(r.glyphs[0].colour, COLOUR);
    EXPECT_EQ(r.glyphs[2].code, '!');  // table B, after table A's count
    EXPECT_EQ(r.glyphs[2].glyph, G_BANG);
    EXPECT_EQ(r.glyphs[3].code, 'Z');  // table A wins over table B's Q
    EXPECT_EQ(r.glyphs[4].code, 'W');  // the first of table A's two codes
}

TEST_F(FontTest, BlitRecordsFollowTheCanvas) {
    blit(G_BIG, 2, 4, 16, 22);  // 352 pixels: recorded
    blit(G_BIG, 12, 4, 19, 19);  // 361: not
    blit(G_I, -1, 4);
    // Sizes whose product wraps in 32 bits to a small area (65537 x 65535 is 2^32 - 1): not
    // recorded either (the hook alone: the game would draw for ever).
    const u32 wrapping[2][2] = {{65537, 65535}, {0x10000, 0x10000}};
    for (const u32* size : wrapping) {
        guest::set_reg(ctx, A0, SPRITE);
        guest::set_reg(ctx, A1, font_fixture::glyph_source(G_I));
        guest::set_reg(ctx, A2, 20);
        guest::set_reg(ctx, A3, 4);
        guest::set_reg(ctx, T0, size[0]);
        guest::set_reg(ctx, T1, size[1]);
        guest::set_reg(ctx, T2, COLOUR);
        font_blit_hook(ctx);
    }
    const CanvasRecord& r = g_font.current[0];
    EXPECT_EQ(r.count, 1u);
    blit(G_I, 2, 4);  // the same place again: one record
    EXPECT_EQ(r.count, 1u);
    EXPECT_EQ(r.glyphs[0].glyph, G_I);
    blit(G_H, 10, 4);
    EXPECT_EQ(r.count, 2u);

    // The game clears the canvas and writes a new text: the old list becomes the previous one.
    for (u32 i = 0; i < STRIDE * CANVAS_H; ++i) put8(CANVAS + i, 0);
    blit(G_W, 2, 4);
    EXPECT_EQ(r.count, 1u);
    EXPECT_EQ(r.glyphs[0].glyph, G_W);
    EXPECT_EQ(g_font.previous[0].count, 2u);
    EXPECT_EQ(g_font.previous[0].glyphs[1].glyph, G_H);
}

TEST_F(FontTest, GlyphsOutsideMainMemoryOrTheFontBlockAreNotRecorded) {
    const u32 sources[] = {
        0x70000040,                   // the scratchpad
        0x10000040,                   // hardware registers
        0x01FFFFF0,                   // pixels would run past the end of memory
        0x00000020,                   // no room for a header below
        glyph_source(G_H) + 2,        // no TIM2 header before it
    };
    for (u32 s : sources) blit(G_H, 2, 4, 16, 22, COLOUR, s);
    // A font block too far below, and one below 0x100000, are not searched for.
    constexpr u32 FAR = 0x00400000;
    put32(FAR + 0x70000, 0x324D4954);
    blit(G_H, 2, 4, 16, 22, COLOUR, FAR + 0x70000 + 64);
    put32(0x000F0000, 0x324D4954);
    blit(G_H, 2, 4, 16, 22, COLOUR, 0x000F0000 + 64);
    EXPECT_EQ(g_font.current[0].count, 0u);
    put32(SPRITE + 392, 1025);  // a stride the game never uses
    blit(G_H, 2, 4);
    EXPECT_EQ(g_font.current[0].count, 0u);
}

void save_png(const std::string& path, const u32* pixels, u32 w, u32 h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    std::vector<u32> grey(pixels, pixels + (size_t)w * h);
    for (u32& p : grey) {
        u32 i = p & 0xFF, level = i & 15;
        p = i ? 0xFF000000u | (level * 17) * 0x010101u : 0xFF402000u;
    }
    png_image_write_to_file(&image, path.c_str(), 0, grey.data(), (png_int_32)(4 * w), nullptr);
}

TEST_F(FontTest, RecordedCanvasIsRedrawnFourTimesLarger) {
    write_hi();
    std::vector<u8> t = texture();
    Picture p;
    redraw(t, STRIDE, CANVAS_H, &p);
    ASSERT_NE(p.pixels, nullptr);
    EXPECT_EQ(p.w, 4 * STRIDE);
    EXPECT_EQ(p.h, 4 * CANVAS_H);
    // The box around the three glyphs, 48 pixels each way, inside the picture.
    EXPECT_EQ(p.rect[0], 0u);
    EXPECT_EQ(p.rect[1], 0u);
    EXPECT_EQ(p.rect[2], 4 * 52 + 48);
    EXPECT_EQ(p.rect[3], 4 * CANVAS_H);
    EXPECT_EQ(p.background, 0u);
    if (getenv("PORT_TEST_KEEP_PICTURES"))
        save_png("/tmp/kvoran_font_redraw.png", p.pixels, p.rect[2], p.rect[3]);

    // Every drawn pixel is in the text's palette row; strokes reach level 15, outlines 1-3.
    int levels[16] = {0};
    for (u32 y = 0; y < p.rect[3]; ++y)
        for (u32 x = 0; x < p.rect[2]; ++x) {
            u32 i = p.at(x, y);
            if (!i) continue;
            ASSERT_EQ(i >> 4, COLOUR) << x << "," << y;
            ++levels[i & 15];
        }
    EXPECT_GT(levels[15], 500);
    EXPECT_GT(levels[1] + levels[2] + levels[3], 1000);
    EXPECT_EQ(levels[0], 0);  // level 0 of the row would be background-coloured text
    // A quarter down the H, the two stems: two runs of solid pixels in its cell.
    u32 y = 16 + 18, runs = 0;
    bool inside = false;
    for (u32 x = 16; x < 16 + 64; ++x) {
        bool solid = (p.at(x, y) & 15) >= 12;
        runs += solid && !inside;
        inside = solid;
    }
    EXPECT_EQ(runs, 2u);

    // The same texture again reuses the picture; one texel changed is no longer this text.
    Picture again;
    redraw(t, STRIDE, CANVAS_H, &again);
    ASSERT_NE(again.pixels, nullptr);
    EXPECT_EQ(memcmp(again.pixels, p.pixels, 4 * p.rect[2] * p.rect[3]), 0);
    t[10 * STRIDE + 30] ^= 1;
    Picture changed;
    redraw(t, STRIDE, CANVAS_H, &changed);
    EXPECT_EQ(changed.pixels, nullptr);
    t[10 * STRIDE + 30] ^= 1;
    t[31 * STRIDE + 127] = 5;  // outside every glyph, still inside the canvas
    redraw(t, STRIDE, CANVAS_H, &changed);
    EXPECT_EQ(changed.pixels, nullptr);
}

TEST_F(FontTest, WiderTextureKeepsItsOtherContentScaled) {
    write_hi();
    std::vector<u8> t = texture(256);
    t[3 * 256 + 200] = 0x25;
    Picture p;
    redraw(t, 256, CANVAS_H, &p);
    ASSERT_NE(p.pixels, nullptr);
    EXPECT_EQ(p.rect[2], 0u);  // the whole picture
    EXPECT_EQ(p.w, 1024u);
    auto at = [&](u32 x, u32 y) { return p.pixels[y * 1024 + x] & 0xFF; };
    for (u32 dy = 0; dy < 4; ++dy)
        for (u32 dx = 0; dx < 4; ++dx) EXPECT_EQ(at(800 + dx, 12 + dy), 0x25u);
    EXPECT_EQ(at(804, 12), 0u);
    EXPECT_EQ(at(300, 60), 0u);  // right of the box, inside the canvas: background
    EXPECT_EQ(at(511, 127), 0u);
    u32 drawn = 0;
    for (u32 y = 0; y < 128; ++y)
        for (u32 x = 0; x < 256; ++x) drawn += at(x, y) != 0;
    EXPECT_GT(drawn, 1000u);
}

TEST_F(FontTest, GlyphWithoutACodeIsTheGamesGlyphInBlocks) {
    blit(G_NOCODE, 2, 4);
    std::vector<u8> t = texture();
    Picture p;
    redraw(t, STRIDE, CANVAS_H, &p);
    ASSERT_NE(p.pixels, nullptr);
    // Each of the game's pixels becomes a 4 by 4 block at four times its place.
    for (u32 j = 0; j < 22; ++j)
        for (u32 k = 0; k < 16; ++k) {
            u32 want = t[(4 + j) * STRIDE + 4 + k];
            for (u32 d = 0; d < 4; ++d) ASSERT_EQ(p.at(16 + 4 * k + d, 16 + 4 * j + d), want) << k << "," << j;
        }
}

TEST_F(FontTest, WideGlyphIsSqueezedIntoItsCell) {
    blit(G_W, 2, 4, 8, 22);  // W in an 8-pixel cell: at most (8 - 2) * 4 = 24 pixels wide
    blit(G_I, 10, 4, 16, 22);
    std::vector<u8> t = texture();
    Picture p;
    redraw(t, STRIDE, CANVAS_H, &p);
    ASSERT_NE(p.pixels, nullptr);
    u32 left = 9999, right = 0;
    for (u32 y = 0; y < p.rect[3]; ++y)
        for (u32 x = 0; x < 4 * 20; ++x)  // the W cell, ending where the i's begins
            if ((p.at(x, y) & 15) >= 4) {  // coverage, not the outline
                left = x < left ? x : left;
                right = x > right ? x : right;
            }
    ASSERT_LT(left, right);
    EXPECT_LE(right - left + 1, 26u);
    EXPECT_GE(right - left + 1, 18u);
    EXPECT_NEAR((left + right) / 2.0, 16 + 16, 3.0);  // centred in its cell
}

TEST_F(FontTest, OldTextStillMatchesAfterTheCanvasWasRewritten) {
    write_hi();
    std::vector<u8> old_text = texture();
    for (u32 i = 0; i < STRIDE * CANVAS_H; ++i) put8(CANVAS + i, 0);
    blit(G_W, 6, 4);
    Picture p;
    redraw(old_text, STRIDE, CANVAS_H, &p);
    EXPECT_NE(p.pixels, nullptr);
    Picture fresh;
    redraw(texture(), STRIDE, CANVAS_H, &fresh);
    EXPECT_NE(fresh.pixels, nullptr);
}

// A canvas of stride 1 (a text measured one pixel wide) and a glyph the game blits at a place whose
// canvas byte, y * stride + 2 * x, lies in the last bytes of the 32-bit range (x saturated from a
// wild cursor): its row plus its height wraps past 2^32 to a row inside the texture. Such a record
// is no text of the texture: the redraw answers null and writes nothing outside its picture.
TEST_F(FontTest, AGlyphWhoseRowAndHeightWrapPast32BitsIsNoTextOfTheTexture) {
    put32(SPRITE + 392, 1);
    put8(glyph_source(G_H), 0x0F);  // its one recorded column is drawn: a level-15 pixel in every row
    const s32 places[][2] = {{0x7FFFFFFF, 0}, {0x7FFFFFF8, 15}};  // canvas bytes 0xFFFFFFFE, 0xFFFFFFFF
    for (const s32* at : places) {
        g_font.current[0].count = 0;
        blit(G_H, at[0], at[1], 1, 22);
        ASSERT_EQ(g_font.current[0].count, 1u);
        ASSERT_EQ(g_font.current[0].stride, 1u);
        ASSERT_EQ(g_font.current[0].glyphs[0].position, (u32)at[1] + 2u * (u32)at[0]);
        std::vector<u8> t(16 * CANVAS_H, 0);
        Picture p;
        redraw(t, 16, CANVAS_H, &p);
        EXPECT_EQ(p.pixels, nullptr) << at[0] << "," << at[1];
    }
}

TEST_F(FontTest, UnreadableFontFileDisablesRedrawsAfterOneLine) {
    std::string bad = data_home + "/bad.ttf";
    std::ofstream(bad) << "not a font";
    setenv("KVORAN_FONT", bad.c_str(), 1);
    write_hi();
    std::vector<u8> t = texture();
    testing::internal::CaptureStderr();
    Picture p, q;
    redraw(t, STRIDE, CANVAS_H, &p);
    redraw(t, STRIDE, CANVAS_H, &q);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.pixels, nullptr);
    EXPECT_EQ(q.pixels, nullptr);
    size_t first = log.find("FreeType cannot read " + bad);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("FreeType cannot read", first + 1), std::string::npos);
}

}  // namespace
