// The options overlay: keys, the first pad port's filter, the input history texts, when it
// draws, and its picture for a fixed state against a golden image.
#include <SDL3/SDL.h>
#include <png.h>

#include <cstdlib>
#include <vector>

#include "port/hooks.h"
#include "port/options.h"
#include "port/training.h"
#include "tests/port/port_test.h"

namespace {

using namespace port_test;

constexpr u16 SELECT = PAD_SELECT, START = PAD_START, UP = PAD_UP, DOWN = PAD_DOWN, LEFT = PAD_LEFT,
              RIGHT = PAD_RIGHT, CROSS = PAD_CROSS, CIRCLE = PAD_CIRCLE;
// SDL scancodes, which name a key's position, not SDL key codes.
constexpr int F5 = 62, ESCAPE = 41;

class OptionsTest : public PortTest {};

TEST_F(OptionsTest, KeysOpenAndClose) {
    // The result is 1 when the overlay takes the key. ESCAPE is taken only while the overlay is
    // open, so otherwise it goes on to the game.
    EXPECT_EQ(options_key(ESCAPE), 0);
    EXPECT_EQ(options_key(59), 0);
    EXPECT_EQ(options_key(F5), 1);
    EXPECT_TRUE(options_overlay_open());
    EXPECT_EQ(options_key(ESCAPE), 1);
    EXPECT_FALSE(options_overlay_open());
    EXPECT_EQ(options_key(F5), 1);
    EXPECT_EQ(options_key(F5), 1);
    EXPECT_FALSE(options_overlay_open());
}

// Each options_pad call is one reading of the pad. It returns what the game may see and acts on
// buttons that were up in the previous reading, so the order of calls matters.
TEST_F(OptionsTest, SelectStartOpensAndTheGameSeesNeither) {
    EXPECT_EQ(options_pad(SELECT), SELECT);
    EXPECT_EQ(options_pad(SELECT | START), 0);
    EXPECT_TRUE(options_overlay_open());
    EXPECT_EQ(options_pad(SELECT | START), 0);
    EXPECT_EQ(options_pad(SELECT | START | CIRCLE), 0);  // CIRCLE closes
    EXPECT_FALSE(options_overlay_open());
    EXPECT_EQ(options_pad(SELECT | START), 0);  // START hidden under SELECT, SELECT still swallowed
    // START was held all along and shows again once SELECT is up, because it is hidden only under
    // SELECT here.
    EXPECT_EQ(options_pad(START), START);
    EXPECT_EQ(options_pad(SELECT | START | CROSS), SELECT | CROSS);  // START was not newly pressed
    EXPECT_FALSE(options_overlay_open());
}

TEST_F(OptionsTest, ButtonsHeldWhenItClosesStayHiddenUntilReleased) {
    options_key(F5);
    EXPECT_EQ(options_pad(CROSS), 0);
    EXPECT_EQ(options_pad(CROSS | CIRCLE), 0);
    EXPECT_FALSE(options_overlay_open());
    // CROSS was down when CIRCLE closed the overlay, so it stays hidden while UP, pressed later,
    // passes. The next reading without CROSS lifts the hiding.
    EXPECT_EQ(options_pad(CROSS | UP), UP);
    EXPECT_EQ(options_pad(UP), UP);
    EXPECT_EQ(options_pad(UP | CROSS), UP | CROSS);
}

TEST_F(OptionsTest, CursorWrapsAndRowsStepTheirSettings) {
    options_key(F5);
    options_pad(UP);
    // UP from row 0 wraps to the last row, so the rows run from 0 to 10.
    EXPECT_EQ(options_overlay_cursor(), 10);  // Novaburst Counter
    // An empty reading between presses is needed, since a held button does not step again.
    options_pad(0);
    options_pad(DOWN);
    EXPECT_EQ(options_overlay_cursor(), 0);
    options_pad(0);
    options_pad(DOWN);
    options_pad(0);
    options_pad(DOWN);  // row 2: Block
    // Block starts at 0 and has three values: 0 to 1, 2, back to 0, then 1.
    const s32 right[4] = {1, 2, 0, 1};
    for (s32 want : right) {
        options_pad(0);
        options_pad(RIGHT);
        EXPECT_EQ(training_setting(TRAINING_BLOCK), want);
    }
    options_pad(0);
    options_pad(LEFT);
    EXPECT_EQ(training_setting(TRAINING_BLOCK), 0);
    options_pad(0);
    options_pad(LEFT);
    EXPECT_EQ(training_setting(TRAINING_BLOCK), 2);
    options_pad(0);
    // From 2, CROSS steps forward and wraps to 0. LEFT would have given 1.
    options_pad(CROSS | LEFT);  // CROSS wins
    EXPECT_EQ(training_setting(TRAINING_BLOCK), 0);
    EXPECT_EQ(options_pad(CROSS | LEFT), 0);  // held, not new: nothing more
    EXPECT_EQ(training_setting(TRAINING_BLOCK), 0);
    // The file already holds the new values, with no separate save call: steps are written as they
    // happen.
    EXPECT_EQ(read_data_file("training"), "01111011010\n");
    options_pad(0);
    // One up and one down cancel out, so the cursor ends on row 2 again.
    options_pad(UP | DOWN);  // both apply
    EXPECT_EQ(options_overlay_cursor(), 2);
}

// The first character is the direction as on a number pad, 5 being neutral; the buttons follow in
// a fixed order. With opposite directions held, UP beats DOWN and RIGHT beats LEFT, so all four
// give 9. SELECT and START leave no text.
TEST_F(OptionsTest, InputHistoryTexts) {
    struct Case {
        u16 buttons;
        const char* text;
    } cases[] = {
        {0, "5"},
        {UP | RIGHT | CROSS | PAD_R1, "9 X R1"},
        {DOWN | LEFT, "1"},
        {UP | DOWN | LEFT | RIGHT, "9"},
        {0xFFFF & ~(UP | RIGHT), "1 Sq Tr X O L1 R1 L2 R2"},
        {LEFT | CIRCLE | PAD_SQUARE, "4 Sq O"},
    };
    for (const Case& c : cases) {
        char text[48];
        options_input_text(c.buttons, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

// ---- Drawing --------------------------------------------------------------------------------

constexpr u32 BATTLE = 0x00600000;
constexpr u32 FIGHTER[2] = {0x00700000, 0x00720000};

class OverlayDrawTest : public PortTest {
protected:
    void SetUp() override {
        PortTest::SetUp();
        surface = SDL_CreateSurface(480, 360, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        put32(BATTLE + 968, FIGHTER[0]);
        put32(BATTLE + 972, FIGHTER[1]);
        // Each fighter's life gauge is a float at +34736 and starts at 100.
        for (u32 f : FIGHTER) putf(f + 34736, 100.0f);
    }
    void TearDown() override {
        options_reset();
        SDL_DestroySurface(surface);
        PortTest::TearDown();
    }
    // Runs one battle frame, then moves the clock on, so on return the last battle frame is one
    // blank old.
    void frame() {
        guest::set_reg(ctx, A0, BATTLE);
        training_frame(ctx);
        ++g_fake.vblank;
    }
    // The hook runs while the gauge still holds the old life. The loss is in memory for the next
    // frame(): a first hit of 12.5 leaves 87.5.
    void hit(int slot, f32 damage) {
        u32 gauge = FIGHTER[slot] + 34736;
        guest::set_reg(ctx, A0, gauge);
        training_life_hook(ctx);
        putf(gauge, getf(gauge) - damage);
    }
    bool blank() const {
        const u8* p = (const u8*)surface->pixels;
        for (int i = 0; i < surface->h * surface->pitch; ++i)
            if (p[i]) return false;
        return true;
    }
    SDL_Surface* surface = nullptr;
};

TEST_F(OverlayDrawTest, DrawsOnlyWhenOpenOrTrainingInABattle) {
    EXPECT_EQ(options_draw(surface), 0);
    frame();
    EXPECT_EQ(options_draw(surface), 0);  // a battle, but training is off
    // No new battle frame is needed: the last one is a single blank old, which still counts as
    // being in a battle.
    training_set_menu_choice(1);
    EXPECT_EQ(options_draw(surface), 1);
    EXPECT_FALSE(blank());
    g_fake.vblank += 9;  // the last battle frame was ten blanks ago
    EXPECT_EQ(options_draw(surface), 0);
    options_key(F5);
    EXPECT_EQ(options_draw(surface), 1);
    // Only the menu: nothing left of the menu's box.
    const u8* p = (const u8*)surface->pixels;
    // Byte 3 of an RGBA32 pixel is alpha. The pixel at x 20 must be clear again, while x 240, the
    // middle of the 480 wide surface, belongs to the menu.
    EXPECT_EQ(p[(180 * surface->pitch) + 4 * 20 + 3], 0);
    EXPECT_NE(p[(180 * surface->pitch) + 4 * 240 + 3], 0);
    EXPECT_EQ(options_draw(nullptr), 0);
}

void write_png(const char* path, const SDL_Surface* s) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)s->w;
    image.height = (png_uint_32)s->h;
    image.format = PNG_FORMAT_RGBA;
    png_image_write_to_file(&image, path, 0, s->pixels, s->pitch, nullptr);
}

// Returns an empty vector on failure and then leaves w and h untouched. The format is set after
// the header is read, because that step fills in the file's own format, and before the buffer is
// sized from it.
std::vector<u8> read_png(const char* path, u32* w, u32* h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<u8> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for packed rows, so pixel (x, y) starts at 4 * (y * w + x).
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *w = image.width;
    *h = image.height;
    return pixels;
}

// The menu open on the Block row over a training battle's read-outs, on the widescreen
// surface. Regenerate the picture with PORT_TEST_WRITE_GOLDEN=1 and look at it before checking
// it in.
TEST_F(OverlayDrawTest, PictureOfAFixedStateMatchesTheGoldenImage) {
    // Replaces the fixture's 480 wide surface; TearDown then destroys the new one.
    SDL_DestroySurface(surface);
    surface = SDL_CreateSurface(640, 360, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    training_set_menu_choice(1);
    frame();
    hit(0, 12.5f);
    frame();
    // With the frame before it this puts twenty frames between the two hits on fighter 0, whose
    // life goes from 100 to 87.5 to 80.
    for (int i = 0; i < 19; ++i) frame();
    hit(0, 7.5f);
    frame();
    hit(1, 33.25f);
    // The pad words are held for five, three and one frames, so the input history has runs of
    // different lengths to show.
    g_fake.pad = UP | RIGHT | CROSS | PAD_R1;
    for (int i = 0; i < 5; ++i) frame();
    g_fake.pad = PAD_SQUARE | DOWN;
    for (int i = 0; i < 3; ++i) frame();
    g_fake.pad = 0;
    frame();
    options_key(F5);
    // Two presses with a release after each move the cursor from row 0 to row 2.
    options_pad(DOWN);
    options_pad(0);
    options_pad(DOWN);
    options_pad(0);
    ASSERT_EQ(options_draw(surface), 1);

    const std::string golden = std::string(PORT_TEST_SOURCE_DIR) + "/options_overlay.png";
    // When writing, the new picture is read straight back below, so the comparison is then against
    // itself.
    if (getenv("PORT_TEST_WRITE_GOLDEN")) write_png(golden.c_str(), surface);
    u32 w = 0, h = 0;
    std::vector<u8> want = read_png(golden.c_str(), &w, &h);
    ASSERT_FALSE(want.empty()) << "cannot read " << golden;
    // The loop indexes both pictures with w and h, so a wrong size must stop the test here.
    ASSERT_EQ(w, 640u);
    ASSERT_EQ(h, 360u);
    int differing = 0, first = -1;
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x) {
            // Surface rows are pitch bytes apart and may be padded; the golden picture's rows are
            // packed.
            const u8* got = (const u8*)surface->pixels + y * surface->pitch + 4 * x;
            const u8* ref = want.data() + 4 * (y * w + x);
            if (memcmp(got, ref, 4) != 0) {
                // Keeps the first difference as a single index: 1290 would be reported as 10,2.
                if (first < 0) first = (int)(y * w + x);
                ++differing;
            }
        }
    EXPECT_EQ(differing, 0) << "first at " << first % 640 << "," << first / 640;
    // Goes beside the private folder, because TearDown deletes the folder itself.
    if (differing) write_png((data_home + "/../options_overlay_actual.png").c_str(), surface);
}

}  // namespace
