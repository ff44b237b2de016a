// The colour record: setters, filters, blend and the packed-word conversions.
#include "guest/layout/layout.h"
#include "tests/guest/element2d/e2d_test.h"

namespace guest {
// Each declaration pairs a routine's address in release 0 with its address in release 1, which is
// 0xC00 higher in all six.
GUEST_DECLARE2(func_001628C0, 0x001628C0, 0x001634C0);
GUEST_DECLARE2(func_00162930, 0x00162930, 0x00163530);
GUEST_DECLARE2(func_00162980, 0x00162980, 0x00163580);
GUEST_DECLARE2(func_001629F0, 0x001629F0, 0x001635F0);
GUEST_DECLARE2(func_00162B30, 0x00162B30, 0x00163730);
GUEST_DECLARE2(func_00162D10, 0x00162D10, 0x00163910);
}  // namespace guest

namespace {

using namespace guest;
using namespace e2d_test;

const u32 k_colour = 0x00600000, k_word = 0x00600100;

class ColourTest : public ElementTest {
protected:
    void colour(u32 at, f32 r, f32 g, f32 b, f32 a) {
        ColourRGBA::red.set(ctx(), at, r);
        ColourRGBA::green.set(ctx(), at, g);
        ColourRGBA::blue.set(ctx(), at, b);
        ColourRGBA::alpha.set(ctx(), at, a);
    }
    std::vector<f32> channels(u32 at) {
        return {ColourRGBA::red.get(ctx(), at), ColourRGBA::green.get(ctx(), at), ColourRGBA::blue.get(ctx(), at),
                ColourRGBA::alpha.get(ctx(), at)};
    }
    // Packs by way of k_colour, so a record a test has left there is overwritten.
    u32 packed(f32 r, f32 g, f32 b, f32 a) {
        colour(k_colour, r, g, b, a);
        return call(ctx(), func_00162B30, 0, k_colour);
    }
};

TEST_F(ColourTest, EveryByteThroughFromPackedAndBackInBothReleases) {
    for (int r : {0, 1}) {
        release(r);
        // As 7 is odd, v * 7 mod 256 also visits every value, so all four bytes cover 0 to 255.
        // For v = 1 the word is 0x0107FE01.
        for (u32 v = 0; v < 256; ++v) {
            // each byte in each place, the others varying too
            u32 word = v | ((255 - v) << 8) | (((v * 7) & 0xFF) << 16) | (v << 24);
            st<u32>(ctx(), k_word, word);
            call(ctx(), func_001629F0, 0, k_colour, k_word);
            // Packing floors, so a channel unpacked even slightly too low would come back one less
            // than the byte it started as.
            ASSERT_EQ(call(ctx(), func_00162B30, 0, k_colour), word) << r << " " << v;
        }
        st<u32>(ctx(), k_word, 0xFF000000u);
        call(ctx(), func_001629F0, 0, k_colour, k_word);
        // Alpha is scaled by 128, not 255: 0xFF / 128 = 1.9921875, which an f32 holds exactly.
        EXPECT_EQ(ColourRGBA::alpha.get(ctx(), k_colour), 1.9921875f);
        EXPECT_EQ(call(ctx(), func_00162D10, 0), r == 0 ? 0x00494628u : 0x0049ADC8u);
    }
}

TEST_F(ColourTest, PackingFloorsAndWrapsWithoutClamping) {
    struct Case {
        f32 r, g, b, a;
        u32 word;
    };
    // Red, green and blue are multiplied by 255 and alpha by 128, then floored and cut to a byte,
    // with red lowest. So 0.5 gives 127 (0x7F) and 64 (0x40), alpha 2.0 gives 256 and wraps to 0,
    // and red -0.5 gives -127.5, floored to -128, which is byte 0x80.
    for (Case c : {Case{1, 1, 1, 1, 0x80FFFFFF}, Case{0.5f, 0.5f, 0.5f, 0.5f, 0x407F7F7F}, Case{0, 0, 0, 2.0f, 0x00000000},
                   Case{-0.5f, 0, 0, 0, 0x00000080}, Case{0, 0, 1.0f, 1.9921875f, 0xFFFF0000}}) {
        EXPECT_EQ(packed(c.r, c.g, c.b, c.a), c.word) << std::hex << c.word;
    }
    st<u32>(ctx(), k_word, 0x80FFFFFFu);
    call(ctx(), func_001629F0, 0, k_colour, k_word);
    EXPECT_EQ(channels(k_colour), (std::vector<f32>{1, 1, 1, 1}));
}

TEST_F(ColourTest, SettersFiltersAndBlend) {
    colour(k_colour, 0, 0, 0, 0);
    call(ctx(), func_00162D00, 0, k_colour, 0.25f);
    call(ctx(), func_00162CF0, 0, k_colour, 0.5f);
    call(ctx(), func_00162CE0, 0, k_colour, 0.75f);
    // The four setters run in channel order, red first; alpha 3.0 must be stored as it is, without
    // a clamp.
    call(ctx(), func_00162CD0, 0, k_colour, 3.0f);
    EXPECT_EQ(channels(k_colour), (std::vector<f32>{0.25f, 0.5f, 0.75f, 3.0f}));

    struct Invert {
        f32 r, g, b;
        std::vector<f32> out;
    };
    // One channel at 1/128 (0.0078125) or above is enough to invert all three, while 0.0078 lies
    // just below and leaves the record alone. Alpha stays 0.3 either way.
    for (Invert c : {Invert{0.0078125f, 0, 0, {0.9921875f, 1, 1, 0.3f}}, Invert{0.0078f, 0, 0, {0.0078f, 0, 0, 0.3f}},
                     Invert{0, 0, 0.5f, {1, 1, 0.5f, 0.3f}}}) {
        colour(k_colour, c.r, c.g, c.b, 0.3f);
        call(ctx(), func_001628C0, 0, k_colour);
        EXPECT_EQ(channels(k_colour), c.out) << c.r;
    }
    // The grey is a weighted sum written to all three channels; pure red shows its weight, 0.299.
    colour(k_colour, 1, 0, 0, 0.3f);
    call(ctx(), func_00162930, 0, k_colour);
    EXPECT_EQ(channels(k_colour), (std::vector<f32>{0.299f, 0.299f, 0.299f, 0.3f}));

    // The blend into a third record and into its own source agree.
    const u32 from = 0x00600200, to = 0x00600300, out = 0x00600400;
    // Red runs from 0 to 1, so the blended red equals t itself; t = 2 must extrapolate to 2 rather
    // than stop at 1.
    for (f32 t : {0.0f, 1.0f, 0.25f, 2.0f}) {
        colour(from, 0, 1, 0.5f, 1);
        colour(to, 1, 0, 0.5f, 0);
        call(ctx(), func_00162980, 0, out, from, to, t);
        std::vector<f32> separate = channels(out);
        EXPECT_EQ(separate[0], t) << t;
        // With the output on top of the first source, a channel read after it was overwritten
        // would make the two results differ.
        call(ctx(), func_00162980, 0, from, from, to, t);
        EXPECT_EQ(channels(from), separate) << t;
    }
}

}  // namespace
