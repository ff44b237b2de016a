// The options record: defaults, the level factor, the three gain curves, the controller entries
// and their reset.
#include "guest/menu_screens/options_record.h"
#include "tests/guest/front_end/fe_fixture.h"
#include "tests/guest/menu_screens/ms_functions.h"

namespace fe_test {
namespace {

// These tests call the record's functions directly on its fixed guest address and compare the
// words they leave or answer. Integer answers come from run, float answers from fpr[0]. The record
// starts with seven setting words, followed by two controller entries of 36 bytes at +28 and +64,
// each made of eight action words and a vibration word.
constexpr u32 R = OptionsRecord::address;

class OptionsRecordTest : public FrontEndTest {};

TEST_F(OptionsRecordTest, DefaultsFillEveryField) {
    // Filled with a pattern first, so a field the defaults miss shows up as 0x5A5A5A5A and cannot
    // pass for a zero.
    memset(g_ram + R, 0x5A, OptionsRecord::size_of);
    EXPECT_EQ(run(ctx(), func_002C5110), R);
    EXPECT_EQ(run(ctx(), func_002C5120), R);
    EXPECT_EQ(run(ctx(), func_002C53F0, R), R);
    run(ctx(), func_002C53B0, R);
    const s32 head[7] = {1, 1, 1, 0, 100, 100, 100};
    for (u32 i = 0; i < 7; ++i) EXPECT_EQ(ld<s32>(ctx(), R + 4 * i), head[i]) << i;
    const s32 actions[8] = {1, 2, 3, 4, 5, 0, 6, 0};
    for (u32 p = 0; p < 2; ++p) {
        for (u32 k = 0; k < 8; ++k) EXPECT_EQ((s32)run(ctx(), func_002C52F0, R, p, k), actions[k]);
        EXPECT_EQ(ld<s32>(ctx(), R + 60 + 36 * p), 0);
    }
}

// The Japanese program keeps the record at 0x540B94; its query of the record's +8 answers that word
// where the European one answers 1.
TEST_F(OptionsRecordTest, TheJapaneseRecordAndItsThirdSetting) {
    select(1);
    constexpr u32 J = 0x00540B94;
    EXPECT_EQ(run(ctx(), func_002C5110), J);
    EXPECT_EQ(run(ctx(), func_002C5120), J);
    for (s32 v : {0, 1, 3}) {
        st<s32>(ctx(), J + 8, v);
        EXPECT_EQ((s32)run(ctx(), func_002C5310, J), v);
    }
    // The curve gives 0.75 + 0.0025 * 60 = 0.9.
    st<s32>(ctx(), J + 16, 60);
    run(ctx(), func_002C51F0, J);
    EXPECT_FLOAT_EQ(ctx()->fpr[0], 0.9f);  // the same curve over the Japanese record's +16
    // The word at +8 still holds 3 from the loop, yet the European function answers 1.
    select(0);
    EXPECT_EQ(run(ctx(), func_002C5310, J), 1u);
}

// For levels 1 to 3 the integer answer repeats the bits of the float factor. Outside that range
// the factor is 0.0 and the integer answer is 1.
TEST_F(OptionsRecordTest, LevelFactor) {
    struct Case {
        s32 level;
        u32 bits, v0;
    } cases[] = {{1, 0x3E99999A, 0x3E99999A}, {2, 0x3F000000, 0x3F000000}, {3, 0x3F333333, 0x3F333333},
                 {0, 0, 1}, {4, 0, 1}};
    for (const Case& c : cases) {
        OptionsRecord::level.set(ctx(), R, c.level);
        EXPECT_EQ(run(ctx(), func_002C5130, R), c.v0) << c.level;
        EXPECT_EQ(__builtin_bit_cast(u32, ctx()->fpr[0]), c.bits) << c.level;
    }
}

TEST_F(OptionsRecordTest, GainCurves) {
    // From volume 1 up the expected gains lie on straight lines: 0.64 + 0.0036v, 0.75 + 0.0025v
    // and 0.05 + 0.0095v, the last held at 1.0 (150 would give 1.475). Volume 0 gives 0.0, so
    // there is a jump between 0 and 1. At -20 the first and third give v / 100, the second 0.0.
    struct Case {
        s32 volume;
        f32 g24, g16, g20;
    } cases[] = {{0, 0.0f, 0.0f, 0.0f}, {100, 1.0f, 1.0f, 1.0f}, {150, 1.18f, 1.125f, 1.0f},
                 {1, 0.6436f, 0.7525f, 0.0595f}, {-20, -0.2f, 0.0f, -0.2f}};
    for (const Case& c : cases) {
        OptionsRecord::stream_volume_2.set(ctx(), R, c.volume);
        OptionsRecord::stream_volume_1.set(ctx(), R, c.volume);
        OptionsRecord::effect_volume.set(ctx(), R, c.volume);
        run(ctx(), func_002C5190, R);
        EXPECT_NEAR(ctx()->fpr[0], c.g24, 1e-5) << c.volume;
        run(ctx(), func_002C51F0, R);
        EXPECT_NEAR(ctx()->fpr[0], c.g16, 1e-5) << c.volume;
        EXPECT_EQ(run(ctx(), func_002C5250, R), 0x3F800000u);
        EXPECT_NEAR(ctx()->fpr[0], c.g20, 1e-5) << c.volume;
    }
    OptionsRecord::effect_volume.set(ctx(), R, 0);
    run(ctx(), func_002C5250, R);
    // The bit comparison also tells 0.0 from -0.0, which a float comparison would treat as equal.
    EXPECT_EQ(__builtin_bit_cast(u32, ctx()->fpr[0]), 0u) << "exactly 0.0";
}

TEST_F(OptionsRecordTest, ControllerResetAndQueries) {
    // Only the low 16 bits of the port count: 0x1FFFF and 0xFFFFFFFF both end in 0xFFFF, which
    // resets both entries. Port 2 matches neither entry and resets nothing.
    struct Case {
        u32 port;
        bool reset0, reset1;
    } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {0xFFFFFFFF, true, true}, {0x1FFFF, true, true}};
    for (const Case& c : cases) {
        // With every word at 0x11111111, a 6 in the seventh action or a 0 in the vibration word
        // can only come from the reset.
        memset(g_ram + R, 0x11, OptionsRecord::size_of);
        run(ctx(), func_002C5330, R, c.port);
        EXPECT_EQ(ld<s32>(ctx(), R + 28 + 4 * 6) == 6, c.reset0) << c.port;
        EXPECT_EQ(ld<s32>(ctx(), R + 64 + 4 * 6) == 6, c.reset1) << c.port;
        EXPECT_EQ(ld<s32>(ctx(), R + 60) == 0, c.reset0) << c.port;
        EXPECT_EQ(ld<s32>(ctx(), R + 96) == 0, c.reset1) << c.port;
        EXPECT_EQ(ld<u32>(ctx(), R + 24), 0x11111111u) << "the volumes stay";
    }
    const s32 vibration[] = {0, 1, 2};
    // Just the value 1 counts as on; 2 answers 0 like 0 does.
    for (s32 v : vibration) {
        st<s32>(ctx(), R + 96, v);
        EXPECT_EQ(run(ctx(), func_002C52D0, R, 1u), v == 1 ? 1u : 0u) << v;
    }
    // Both queries answer 1 whatever pointer they get, zero included.
    EXPECT_EQ(run(ctx(), func_002C5310, 0u), 1u);
    EXPECT_EQ(run(ctx(), func_002C5320, 0x12345678u), 1u);
}

}  // namespace
}  // namespace fe_test
