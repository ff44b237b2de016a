// The SPU2 voice engine: ADPCM, loop flags, pitch, interpolation, envelopes, volumes, the mix.
#include <gtest/gtest.h>

#include <vector>

#include "audio_test_util.h"

using namespace audio_test;

namespace {

// Fixture for the voice tests. The trailing underscore keeps its name apart from Spu2Voice, the
// engine's voice struct that the tests use.
class Spu2Voice_ : public ::testing::Test {
protected:
    void SetUp() override { reset_spu2(); }
};

// FNV-1a hash over the samples, low byte first. Taking the bytes by shifting keeps the digest
// independent of the host's byte order.
u64 fnv_samples(const s16* s, u32 n) {
    u64 h = 0xcbf29ce484222325ull;
    for (u32 i = 0; i < n; ++i)
        for (u32 k = 0; k < 2; ++k) {
            h ^= (u8)((u16)s[i] >> (8 * k));
            h *= 0x100000001b3ull;
        }
    return h;
}

// Nibble patterns of the goldens: j -> (j * mul + add) & 15.
Block pattern_block(u8 header, u32 mul, u32 add) {
    u8 n[28];
    // With an odd multiplier, any 16 steps in a row pass through all 16 nibble values, so each
    // block exercises every one. Pattern (5, 3) begins 3, 8, 13, 2.
    for (u32 j = 0; j < 28; ++j) n[j] = (u8)((j * mul + add) & 15);
    return adpcm_block(header, 0, n);
}

// Decodes pattern A then pattern B with the filter history carried across.
std::vector<s16> decode_pair(u8 header) {
    put_block(0x1000, pattern_block(header, 5, 3));
    put_block(0x1010, pattern_block(header, 11, 7));
    // The voice starts with zero history and lives through both passes of the loop. That carries
    // hist1 and hist2 from the first block into the second.
    Spu2Voice v{};
    std::vector<s16> out;
    for (u32 a : {0x1000u, 0x1010u}) {
        // Decoding does not move next_addr, so each block's address is set by hand.
        v.next_addr = a;
        spu2_decode_block(&g_spu2_cores[0], 0, &v);
        out.insert(out.end(), v.decoded, v.decoded + 28);
    }
    return out;
}

// Mixes one core alone into fresh arrays.
void mix(u32 core, u32 frames, std::vector<f32>* left, std::vector<f32>* right) {
    // The buffers are zeroed first, so what they hold afterwards comes from this mix.
    left->assign(frames, 0.0f);
    right->assign(frames, 0.0f);
    std::lock_guard<std::mutex> lock(g_spu2_mutex);
    // One mixer call takes at most SPU2_MAX_FRAMES. Voice state stays in the core, so several
    // calls, or several mix() calls in a row, play on without a seam.
    for (u32 done = 0; done < frames; done += SPU2_MAX_FRAMES) {
        u32 n = frames - done < SPU2_MAX_FRAMES ? frames - done : SPU2_MAX_FRAMES;
        spu2_mix_core(core, left->data() + done, right->data() + done, n);
    }
}

// Switch 21 is key on; bit n of the mask starts voice n.
void key_on(u32 core, u32 mask) { spu2_set_switch(sd_id(21, core), mask); }

}  // namespace

// Goldens from an independent reference decoder: each filter at shift 2, two blocks in a row.
TEST_F(Spu2Voice_, AdpcmBlocksOfEachFilterMatchTheReference) {
    // One row per filter. The first nibble is 3 and the history is zero, so each row starts with
    // (3 << 12) >> 2 = 3072. The next nibble, 8, means -8 and gives -8192. Filter 0 outputs that
    // as it is, filter 1 adds 3072 * 60 / 64 for -5312, and filter 4 adds 3072 * 122 / 64 for
    // -2336.
    const s16 golden[5][56] = {
        {3072, -8192, -3072, 2048, 7168, -4096, 1024, 6144, -5120, 0, 5120, -6144, -1024, 4096, -7168, -2048, 3072, -8192, -3072,
         2048, 7168, -4096, 1024, 6144, -5120, 0, 5120, -6144, 7168, 2048, -3072, -8192, 3072, -2048, -7168, 4096, -1024, -6144,
         5120, 0, -5120, 6144, 1024, -4096, 7168, 2048, -3072, -8192, 3072, -2048, -7168, 4096, -1024, -6144, 5120, 0},
        {3072, -5312, -8052, -5501, 2011, -2211, -1049, 5161, -282, -264, 4873, -1576, -2501, 1751, -5526, -7229, -3705, -11665,
         -14008, -11084, -3223, -7118, -5649, 848, -4325, -4055, 1318, -4908, 2567, 4455, 1105, -7156, -3637, -5458, -12285, -7421,
         -7981, -13626, -7654, -7176, -11847, -4963, -3629, -7498, 139, 2178, -1030, -9158, -5514, -7217, -13934, -8967, -9431,
         -14986, -8929, -8371},
        {3072, -2672, -10369, -14413, -10306, -10904, -10195, -3316, -2795, -2328, 3208, 1512, -914, 1225, -4224, -10633, -12602,
         -22197, -32718, -32768, -25129, -22626, -19215, -9999, -7475, -5307, 1657, 1145, 7879, 15275, 17974, 11694, 9481, 5487,
         -5012, -9368, -13785, -23302, -25550, -26977, -32768, -30817, -27726, -28877, -22193, -14367, -10856, -16026, -16904,
         -19401, -28295, -30983, -32768, -32768, -27136, -22136},
        {3072, -3488, -11053, -11879, -1523, 3780, 8121, 15331, 11377, 4246, 1845, -6968, -13279, -10249, -11450, -10773, -3584,
         -4422, -6763, -4508, 6077, 9083, 9710, 13207, 6759, -1000, -2220, -8684, -4222, 3046, 5220, -2817, -5727, -8397, -15104,
         -11816, -6137, -5387, 2145, 7914, 5155, 7237, 7676, 1439, 2775, 5061, 2293, -9030, -12726, -13775, -17325, -10595, -2359,
         -651, 6150, 9977},
        {3072, -2336, -10405, -15597, -12809, -13891, -13447, -6467, -4841, -3165, 3625, 3733, 2694, 5732, 1233, -5071, -7751,
         -18213, -30524, -32768, -26680, -24235, -20161, -9568, -4458, 472, 10199, 12855, 22111, 32146, 32767, 24133, 18356, 10318,
         -4708, -14552, -24350, -32768, -32768, -31744, -32768, -26560, -18886, -15197, -4096, 8487, 16946, 16155, 17981, 17083,
         8539, 4358, -722, -11606, -16327, -20243},
    };
    for (u32 filter = 0; filter < 5; ++filter) {
        // The header byte holds the filter in its high nibble and the shift in its low one.
        std::vector<s16> out = decode_pair((u8)(filter << 4 | 2));
        for (u32 i = 0; i < 56; ++i) ASSERT_EQ(out[i], golden[filter][i]) << "filter " << filter << " sample " << i;
    }
}

// Every filter (5-7 decode as 4) and every shift (13-15 decode as 9), by digest of the same pair.
TEST_F(Spu2Voice_, AdpcmFilterAndShiftGridMatchesTheReference) {
    // Rows are filters and columns are shifts. Columns 13-15 repeat column 9, which pins down how
    // the out-of-range shifts decode.
    const u64 golden[5][16] = {
        {0x1EF21E787580B0A5ULL, 0xBE7AC671E78EEB45ULL, 0xBD290630795290D5ULL, 0x226BBEA63CB1345DULL, 0x63782C06472D7771ULL,
         0x48F1D82F76AA194BULL, 0xDFC085292E6935E0ULL, 0xD2131724B6533B10ULL, 0x0E4DF2BCA69D65B0ULL, 0x21615EF0FC9BC9D0ULL,
         0xB5BF2D8B837EAA80ULL, 0x0A27FE473A630BE0ULL, 0xBB006E295E5DDA80ULL, 0x21615EF0FC9BC9D0ULL, 0x21615EF0FC9BC9D0ULL,
         0x21615EF0FC9BC9D0ULL},
        {0xF11C94972F22CB37ULL, 0x49B1AB5ECABD251DULL, 0x5C1D12C649DC00ABULL, 0x46E4653B3E5407EEULL, 0xABB264FE46EF0A30ULL,
         0xB9660808B02FA86AULL, 0xDAAB1745E8D17910ULL, 0x2445CDD2D84C55C3ULL, 0xEF722E5719865408ULL, 0xF4AED718BD4BC24DULL,
         0xA6B7A112B1616633ULL, 0x8BFA7791230BFC0FULL, 0x4AD9B08D55998725ULL, 0xF4AED718BD4BC24DULL, 0xF4AED718BD4BC24DULL,
         0xF4AED718BD4BC24DULL},
        {0x57962644A34BFCE8ULL, 0x2504DA641279DE73ULL, 0x9CFF711100C07806ULL, 0xA013BE7DC4649056ULL, 0x081D16A8D6F8EEFFULL,
         0xD3AF0937F6DC8DE0ULL, 0x2E5801B7856C4988ULL, 0xE3017EA4D8B925DAULL, 0x46D38C2D4CB6E664ULL, 0x47541353749F5538ULL,
         0xBC2E7A72FE3A522CULL, 0x4D63BA6F7C41D083ULL, 0x9A3BACF8DFFF02F1ULL, 0x47541353749F5538ULL, 0x47541353749F5538ULL,
         0x47541353749F5538ULL},
        {0x33D5316BD4E48AC0ULL, 0x054FA4B927746AACULL, 0x74026A465FAB9BB9ULL, 0xCB687BCC3652A74DULL, 0xA5D08FE136A626E3ULL,
         0xE0D60D5DBDB3B0D9ULL, 0x94D45C898E8266A8ULL, 0x0DED64E05B31E783ULL, 0x72A21183B3484D60ULL, 0x642F98D1C7929D5FULL,
         0x62EA5B241FF950B0ULL, 0xB8FBEF34FAA347C9ULL, 0x4EEEBF9E6ED2D470ULL, 0x642F98D1C7929D5FULL, 0x642F98D1C7929D5FULL,
         0x642F98D1C7929D5FULL},
        {0x906D12AEF20D741EULL, 0x1FD5E453DDA25F86ULL, 0x71585B995F67A7D7ULL, 0xF8D44D23B6656F07ULL, 0xA5E8F15122BC409AULL,
         0xA597EB87DA568035ULL, 0xC0866FB5BED6DAA2ULL, 0xBC4BDF8363A59883ULL, 0x22FB28629246C6FDULL, 0xA69AC6B662CA1F6DULL,
         0x00DFA8694589B495ULL, 0xD9986D42E25BD981ULL, 0xCC8423ACFB113F02ULL, 0xA69AC6B662CA1F6DULL, 0xA69AC6B662CA1F6DULL,
         0xA69AC6B662CA1F6DULL},
    };
    for (u32 filter = 0; filter < 8; ++filter)
        for (u32 shift = 0; shift < 16; ++shift) {
            std::vector<s16> out = decode_pair((u8)(filter << 4 | shift));
            // Filters 5-7 are compared with row 4. A digest says only that a pair differs; the
            // sample table in the test above helps to find where.
            EXPECT_EQ(fnv_samples(out.data(), 56), golden[filter > 4 ? 4 : filter][shift])
                << "filter " << filter << " shift " << shift;
        }
}

TEST_F(Spu2Voice_, AdpcmNibblesAreSignedAndClamped) {
    // Filter 0: the nibble is the sample's top four bits, shifted right arithmetically.
    u8 n[28] = {7, 8, 15, 1};
    // Shift 0: nibble 7 becomes 7 << 12 = 28672, 8 becomes -32768 and 15 becomes -4096.
    put_block(0x100, adpcm_block(0x00, 0, n));
    // Shift 12 brings the same nibbles down to 7, -8 and -1. A logical shift would turn the
    // negative ones into positive numbers.
    put_block(0x110, adpcm_block(0x0C, 0, n));
    Spu2Voice v{};
    v.next_addr = 0x100;
    spu2_decode_block(&g_spu2_cores[0], 0, &v);
    EXPECT_EQ(v.decoded[0], 28672);
    EXPECT_EQ(v.decoded[1], -32768);
    EXPECT_EQ(v.decoded[2], -4096);
    EXPECT_EQ(v.decoded[3], 4096);
    v.next_addr = 0x110;
    spu2_decode_block(&g_spu2_cores[0], 0, &v);
    EXPECT_EQ(v.decoded[0], 7);
    EXPECT_EQ(v.decoded[1], -8);
    EXPECT_EQ(v.decoded[2], -1);
    // Filter 4 at full history drives the sum past 16 bits: it holds at the limit.
    put_block(0x120, flat_block(0x40, 0, 7));
    // hist1 is the newest sample and hist2 the one before it. Filter 4 adds about 62462 to the
    // nibble's 28672, far above the 16-bit limit.
    v.hist1 = 32767;
    v.hist2 = 0;
    v.next_addr = 0x120;
    spu2_decode_block(&g_spu2_cores[0], 0, &v);
    EXPECT_EQ(v.decoded[0], 32767);
    // The history keeps the clamped output, not the raw sum, so an overflow does not feed back
    // into later samples.
    EXPECT_EQ(v.hist1, v.decoded[27]);
    EXPECT_EQ(v.hist2, v.decoded[26]);
}

TEST_F(Spu2Voice_, VolumeWordsMapToGains) {
    struct Case {
        u16 word;
        f32 gain;
    } cases[] = {
        {0x0000, 0.0f}, {0x2000, 0.5f}, {0x3FFF, 32766.0f / 32768.0f}, {0x4000, -1.0f},
        {0x6000, -0.5f}, {0x7FFF, -2.0f / 32768.0f}, {0x8000, 1.0f}, {0xFFFF, 1.0f}, {0x1000, 0.25f},
    };
    // Below 0x8000 the word is doubled and read as a signed 16-bit fraction: 0x6000 becomes
    // 0xC000, which is -16384 / 32768 = -0.5. That is why 0x4000 jumps to -1. The two words with
    // bit 15 set give full gain.
    for (const Case& c : cases) EXPECT_EQ(spu2_volume_gain(c.word), c.gain) << std::hex << c.word;
}

TEST_F(Spu2Voice_, LoopEndWithoutRepeatStopsTheVoiceAtOnce) {
    put_block(0x2000, flat_block(0x00, 0, 1));
    put_block(0x2010, flat_block(0x00, LOOP_END, 1));
    put_block(0x2020, flat_block(0x00, 0, 7));  // never reached
    // Voice 3 is used so that the mix mask, key mask and end flag are tested on a bit other than
    // the first.
    full_voice(0, 3, 0x2000);
    spu2_set_switch(sd_id(24, 0), 1u << 3);
    key_on(0, 1u << 3);
    std::vector<f32> l, r;
    mix(0, 100, &l, &r);
    const Spu2Voice& v = g_spu2_cores[0].voices[3];
    EXPECT_EQ(v.env_phase, ENV_OFF);
    EXPECT_EQ(v.env_level, 0);
    EXPECT_EQ(spu2_get_switch(sd_id(23, 0)), 1u << 3);
    // The address still moves to the loop point, even though the voice has stopped.
    EXPECT_EQ(v.next_addr, v.loop_addr);
    // Sound for the 56 samples, silence from the frame the block ended on.
    EXPECT_NE(l[40], 0.0f);
    // Two blocks of 28 samples at one sample per frame end at frame 56. Any sound later would mean
    // the third block was read or the old sample was held.
    for (u32 i = 56; i < 100; ++i) ASSERT_EQ(l[i], 0.0f) << i;
    EXPECT_EQ(r[40], 0.0f);  // not in VMIXR
}

TEST_F(Spu2Voice_, LoopEndWithRepeatReturnsToTheLoopStart) {
    put_block(0x3000, flat_block(0x00, 0, 1));
    put_block(0x3010, flat_block(0x00, LOOP_START, 2));
    put_block(0x3020, flat_block(0x00, LOOP_END | LOOP_REPEAT, 3));
    full_voice(1, 0, 0x3000);
    key_on(1, 1);
    std::vector<f32> l, r;
    // 84 frames are exactly 3 * 28, so the run stops just as the last block ends: its end flag is
    // set and the jump back is done, but the loop's first block has not been fetched.
    mix(1, 84, &l, &r);  // three blocks
    const Spu2Voice& v = g_spu2_cores[1].voices[0];
    // The loop point was picked up from the LOOP_START flag when the second block was decoded; the
    // test does not set it.
    EXPECT_EQ(v.loop_addr, 0x3010u);
    EXPECT_EQ(v.next_addr, 0x3010u);
    EXPECT_EQ(spu2_get_switch(sd_id(23, 1)), 1u);
    EXPECT_NE(v.env_phase, ENV_OFF);
    // Switch 23 clears the flags whatever the value; the next pass sets the bit again.
    spu2_set_switch(sd_id(23, 1), 0);
    EXPECT_EQ(spu2_get_switch(sd_id(23, 1)), 0u);
    // This pass plays the block at 0x3010, which has no LOOP_END, so the flag must stay clear.
    mix(1, 28, &l, &r);
    EXPECT_EQ(spu2_get_switch(sd_id(23, 1)), 0u);
    EXPECT_EQ(v.next_addr, 0x3020u);
    // The next 28 frames finish the block at 0x3020, which sets the flag and loops back once more.
    mix(1, 28, &l, &r);
    EXPECT_EQ(spu2_get_switch(sd_id(23, 1)), 1u);
    EXPECT_EQ(v.next_addr, 0x3010u);
}

TEST_F(Spu2Voice_, PitchAdvancesThroughTheSampleAndIsLimited) {
    // Pitch is a step with 12 fraction bits, so 0x1000 is one sample. A block counts as done when
    // its 28th sample is used up, not when it is decoded: 279 whole samples finish nine blocks
    // (252) and leave the tenth part-played.
    struct Case {
        u16 pitch;
        u32 frames, blocks_done;
    } cases[] = {
        {0x1000, 280, 10},  // one sample per frame
        {0x0800, 560, 10},  // half speed
        {0x3FFF, 70, 9},    // just under four: 70 * 0x3FFF / 0x1000 = 279.98 samples
        {0x4000, 70, 9},    // acts as 0x3FFF
        {0xFFFF, 70, 9},
    };
    for (const Case& c : cases) {
        // The cases share one test, so the fixture's reset has to be repeated for each of them.
        reset_spu2();
        for (u32 b = 0; b < 64; ++b) put_block(0x10000 + 16 * b, flat_block(0x00, 0, (u8)(b & 7)));
        full_voice(0, 0, 0x10000, c.pitch);
        key_on(0, 1);
        std::vector<f32> l, r;
        mix(0, c.frames, &l, &r);
        const Spu2Voice& v = g_spu2_cores[0].voices[0];
        EXPECT_EQ(v.next_addr, 0x10000u + 16 * c.blocks_done) << std::hex << c.pitch;
        // The counter keeps the fraction left after whole samples are taken out. For 0x3FFF, 70 *
        // 16383 = 1146810, which is 279 samples and 4026 / 4096 of the next.
        EXPECT_EQ(v.pitch_counter, (u32)(c.frames * (c.pitch > 0x3FFF ? 0x3FFF : c.pitch)) & 0xFFF) << std::hex << c.pitch;
    }
}

TEST_F(Spu2Voice_, PitchZeroHoldsTheSampleWhileTheEnvelopeRuns) {
    put_block(0x500, flat_block(0x00, 0, 3));
    full_voice(0, 1, 0x500, 0);
    spu2_set_param(sd_id(3, 0, 1), 0x2800 | 0xF);  // attack linear shift 10: 14 a frame
    key_on(0, 2);
    std::vector<f32> l, r;
    mix(0, 50, &l, &r);
    const Spu2Voice& v = g_spu2_cores[0].voices[1];
    // decoded_index stays at 28, where key on put it: with no advance no sample is ever asked for,
    // so no block is fetched.
    EXPECT_EQ(v.decoded_index, 28);  // nothing fetched
    EXPECT_EQ(v.next_addr, 0x500u);
    // The envelope runs per frame and not per sample, so it climbs 14 in each of the 50 frames to
    // 700.
    EXPECT_EQ(v.env_level, 50 * 14);
}

// Catmull-Rom reproduces a straight line: half-way between 1000 and 2000 is 1500.
TEST_F(Spu2Voice_, InterpolationBetweenTheMiddleSamples) {
    // The voice is set up by hand, without key on, so the interpolation window and the phase are
    // known exactly.
    Spu2Voice& v = g_spu2_cores[0].voices[0];
    v = Spu2Voice{};
    const s16 ramp[4] = {0, 1000, 2000, 3000};
    // The window holds four samples, and the output lies between the middle two, interp[1] and
    // interp[2].
    memcpy(v.interp, ramp, sizeof ramp);
    // The decoded samples carry the ramp on from 3000, so the line stays straight when the window
    // shifts.
    for (u32 j = 0; j < 28; ++j) v.decoded[j] = (s16)(4000 + 1000 * j);
    // Index 0 marks the block as unread, so samples come from the array and sound memory is not
    // touched.
    v.decoded_index = 0;
    v.pitch = 0x800;
    v.env_level = 0x4000;
    v.env_phase = ENV_SUSTAIN;
    v.adsr1 = 0xF;
    v.adsr2 = 0x1F00;  // sustain up, slowest: no step within the test
    // Bit 15 set means a gain of exactly 1, which leaves the volume out of the expected values.
    v.vol_left = 0x8000;
    g_spu2_cores[0].VMIXL = 1;
    std::vector<f32> l, r;
    mix(0, 3, &l, &r);
    // Frame 0 at t = 0.5 of 1000..2000; frame 1 takes 4000 and sits at 2000 (t = 0);
    // frame 2 at t = 0.5 of 2000..3000.
    const f32 scale = (f32)0x4000 / 1073741824.0f;
    // The counter advances before the output is taken, which is why the first frame is already at
    // t = 0.5.
    EXPECT_FLOAT_EQ(l[0], 1500.0f * scale);
    EXPECT_FLOAT_EQ(l[1], 2000.0f * scale);
    EXPECT_FLOAT_EQ(l[2], 2500.0f * scale);
    // A bend: with s = 0, 0, 1000, 0 the curve at t = 0.5 is 562.5.
    const s16 bend[4] = {0, 0, 1000, 0};
    memcpy(v.interp, bend, sizeof bend);
    // Clearing the fraction puts the next frame at t = 0.5 again. There the curve weighs the
    // samples -1, 9, 9, -1 over 16, so the bend gives 9 * 1000 / 16 = 562.5.
    v.pitch_counter = 0;
    mix(0, 1, &l, &r);
    EXPECT_FLOAT_EQ(l[0], 562.5f * scale);
}

// Envelope goldens from an independent reference: phase changes {frame, phase, level} and
// levels at chosen frames, with key off at the given frame.
TEST_F(Spu2Voice_, EnvelopeStepsThroughAttackDecaySustainRelease) {
    // One phase change, with the phase and level right after the step that caused it. The phase
    // numbers used are 2 for decay, 3 for sustain and 0 for off.
    struct Change {
        u32 frame;
        s32 phase, level;
    };
    // A level to check after the step of one frame. Probes must be listed in rising frame order,
    // because the loop waits for each before it looks at the next.
    struct Probe {
        u32 frame;
        s32 level;
    };
    struct Case {
        u16 adsr1, adsr2;
        u32 key_off, frames;
        std::vector<Change> changes;
        std::vector<Probe> probes;
    };
    // In the first case the attack adds 14 a frame: frame 100 holds 101 * 14 = 1414, and step
    // 2341, at frame 2340, reaches the 32767 limit. Decay ends once the level is at or below (7 +
    // 1) * 2048 = 16384, here 16370. In the last case the attack adds 7 once in 32 frames, so the
    // level is 217 at key off; the release takes 8 every 4 frames and needs 28 steps, ending at
    // frame 1111.
    const Case cases[] = {
        // Linear attack, exponential decay to sustain level 7, sustain falling slowly, linear release.
        {0x2857, 0x5406, 6000, 6200, {{2340, 2, 32767}, {2384, 3, 16370}, {6063, 0, 0}},
         {{0, 14}, {1, 28}, {100, 1414}, {1000, 14014}, {2340, 32767}, {2400, 16370}, {3500, 16354}, {5999, 16314}, {6010, 13498},
          {6100, 0}}},
        // Exponential attack slowing above 0x6000, sustain rising exponentially, exponential release.
        {0x913B, 0x8FA8, 3000, 4000, {{72, 2, 32767}, {77, 3, 23729}},
         {{0, 768}, {10, 8448}, {31, 24576}, {32, 25344}, {40, 26880}, {60, 30720}, {100, 23734}, {2999, 24594}, {3010, 24065},
          {3500, 9077}, {3999, 3269}}},
        // Fastest attack and decay, linear sustain fall that bottoms out at 0, release from 0.
        {0x0000, 0x4BC0, 1500, 2000, {{2, 2, 32767}, {6, 3, 2047}, {1500, 0, 0}},
         {{0, 14336}, {1, 28672}, {2, 32767}, {10, 2027}, {100, 1577}, {1000, 0}, {1499, 0}}},
        // Key off during a slow attack, linear release.
        {0x4000, 0x000D, 1000, 1200, {{1111, 0, 0}}, {{0, 0}, {31, 7}, {100, 21}, {1000, 217}, {1050, 121}}},
    };
    for (const Case& c : cases) {
        Spu2Voice v{};
        v.adsr1 = c.adsr1;
        v.adsr2 = c.adsr2;
        v.env_phase = ENV_ATTACK;
        std::vector<Change> changes;
        std::vector<Probe> probes;
        size_t next_probe = 0;
        for (u32 i = 0; i < c.frames; ++i) {
            // Does by hand what switch 22 does to a running voice: the phase becomes release and
            // the counter restarts. A voice that is already off is left alone.
            if (i == c.key_off && v.env_phase != ENV_OFF) {
                v.env_phase = ENV_RELEASE;
                v.env_counter = 0;
            }
            // Read after the key off, so the switch to release is not recorded and the expected
            // lists have no entry for it. They hold just the changes made by the step itself.
            s32 before = v.env_phase;
            spu2_envelope_step(&v);
            if (v.env_phase != before) changes.push_back({i, v.env_phase, v.env_level});
            if (next_probe < c.probes.size() && c.probes[next_probe].frame == i) {
                EXPECT_EQ(v.env_level, c.probes[next_probe].level) << std::hex << c.adsr1 << " " << c.adsr2 << std::dec << " frame " << i;
                ++next_probe;
            }
        }
        // An ASSERT, because the loop below indexes both lists with the same k and must not run
        // past the shorter one.
        ASSERT_EQ(changes.size(), c.changes.size()) << std::hex << c.adsr1;
        for (size_t k = 0; k < changes.size(); ++k) {
            EXPECT_EQ(changes[k].frame, c.changes[k].frame) << std::hex << c.adsr1;
            EXPECT_EQ(changes[k].phase, c.changes[k].phase) << std::hex << c.adsr1;
            EXPECT_EQ(changes[k].level, c.changes[k].level) << std::hex << c.adsr1;
        }
    }
}

TEST_F(Spu2Voice_, KeyOnRestartsAndKeyOffReleases) {
    put_block(0x800, flat_block(0x00, 0, 2));
    put_block(0x810, flat_block(0x00, LOOP_END | LOOP_REPEAT | LOOP_START, 2));
    full_voice(0, 5, 0x800);
    Spu2Voice& v = g_spu2_cores[0].voices[5];
    // Key off of a voice that is off changes nothing.
    Spu2Voice before = v;
    // The voice has not been keyed on yet. Moving it to release here would make an idle voice
    // count as running.
    spu2_set_switch(sd_id(22, 0), 1u << 5);
    EXPECT_EQ(memcmp(&before, &v, sizeof v), 0);

    key_on(0, 1u << 5);
    std::vector<f32> l, r;
    mix(0, 40, &l, &r);
    // 40 frames finish the first block and go 12 samples into the second. That is enough for the
    // second block's LOOP_START to set the loop point checked below.
    EXPECT_EQ(v.next_addr, 0x810u);
    EXPECT_EQ(v.env_phase, ENV_SUSTAIN);
    // A marker value, so that a key on which clears or rewrites the flags would be noticed.
    v.block_flags = 0x55;
    // Key on again: back to the start with a fresh attack; the loop point and flags stay.
    key_on(0, 1u << 5);
    EXPECT_EQ(v.next_addr, 0x800u);
    EXPECT_EQ(v.env_phase, ENV_ATTACK);
    EXPECT_EQ(v.env_level, 0);
    // 28 drops what was left of the old block, so the next frame fetches from the start address.
    EXPECT_EQ(v.decoded_index, 28);
    EXPECT_EQ(v.loop_addr, 0x810u);
    EXPECT_EQ(v.block_flags, 0x55);
    // The interpolation window is emptied too; otherwise old samples would bleed into the first
    // frames of the new note.
    EXPECT_EQ(v.interp[3], 0);

    spu2_set_switch(sd_id(22, 0), 1u << 5);
    EXPECT_EQ(v.env_phase, ENV_RELEASE);
    EXPECT_EQ(v.env_counter, 0);
}

TEST_F(Spu2Voice_, IrqAddressIsReportedOnlyWhenEnabled) {
    for (u32 b = 0; b < 8; ++b) put_block(0x4000 + 16 * b, flat_block(0x00, 0, 1));
    // Blocks are 16 bytes, so the fourth covers 0x4030-0x403F. The address need not be the block's
    // first byte.
    spu2_set_addr(sd_id(31, 0), 0x4038);  // inside the fourth block
    full_voice(0, 0, 0x4000);
    key_on(0, 1);
    std::vector<f32> l, r;
    // 200 frames reach the eighth block, well past the IRQ address, so the missing report below is
    // due to the attribute alone.
    mix(0, 200, &l, &r);
    EXPECT_EQ(spu2_take_irq(), 0u);  // attr bit 2 clear

    spu2_set_core_attr(sd_id(0, 0) | 2 << 1, 1);  // bit 2: the IRQ check
    EXPECT_EQ(spu2_get_core_attr(sd_id(0, 0) | 2 << 1), 1u);
    // Key on returns the voice to 0x4000, so it passes the address again, this time with the check
    // enabled.
    key_on(0, 1);
    mix(0, 3 * 28, &l, &r);
    EXPECT_EQ(spu2_take_irq(), 0u);  // three blocks: not yet
    // The report comes when the fourth block is fetched, and that happens on the first frame after
    // the third block has been used up.
    mix(0, 1, &l, &r);
    EXPECT_EQ(spu2_take_irq(), 1u);
    // Taking the report clears it, so one hit is seen once.
    EXPECT_EQ(spu2_take_irq(), 0u);
}

TEST_F(Spu2Voice_, RenderAppliesMasterVolumesAndLimitsFrames) {
    // Nibble 4 at shift 12 decodes to 4, and a constant sample makes interpolation drop out of the
    // expected value.
    for (u32 b = 0; b < 32; ++b) put_block(0x6000 + 16 * b, flat_block(0x0C, 0, 4));  // samples of 4
    for (u32 c = 0; c < 2; ++c) {
        full_voice(c, 0, 0x6000);
        spu2_set_switch(sd_id(24, c), 1);
        spu2_set_switch(sd_id(26, c), 1);
        key_on(c, 1);
        // This must come after key on, which sets the level back to 0.
        spu2_set_param(sd_id(5, c, 0), 0x7FFF);
    }
    spu2_set_param(sd_id(9, 0), 0x2000);   // core 0 left 0.5
    spu2_set_param(sd_id(10, 0), 0x8000);  // core 0 right 1.0
    spu2_set_param(sd_id(9, 1), 0x8000);   // core 1 left 1.0
    spu2_set_param(sd_id(10, 1), 0x1000);  // core 1 right 0.25
    // The buffer is filled with 7 to show that rendering adds to what is there, and to mark the
    // frames it never reaches.
    std::vector<f32> out(2 * 300, 7.0f);
    spu2_render(out.data(), 300);
    // The sample times the full envelope level, scaled by 2^30, times the gain 32766 / 32768 that
    // the volume word 0x3FFF gives.
    f32 voice = 4.0f * 32767.0f / 1073741824.0f * (32766.0f / 32768.0f);
    // Core 0's output, after its own master volume, is added to core 1's mix, and the sum goes
    // through core 1's master volume. So on the left core 0 counts 0.5 and core 1 counts 1. Index
    // 200 is the left side of frame 100.
    EXPECT_FLOAT_EQ(out[200], 7.0f + (voice * 0.5f + voice) * 1.0f);
    EXPECT_FLOAT_EQ(out[201], 7.0f + (voice * 1.0f + voice) * 0.25f);
    EXPECT_NE(out[2 * 255], 7.0f);
    // 300 frames were asked for but one call stops at 256. The floats from 512 on must keep their
    // 7.
    for (u32 i = 2 * 256; i < 600; ++i) ASSERT_EQ(out[i], 7.0f) << i;
}

TEST_F(Spu2Voice_, BlockTransferInputPlaysLeftAndRightHalves) {
    // 2 units of 1024 bytes: left samples at +0, right at +0x200 in each unit.
    u8* ram = iop_ram();
    for (u32 unit = 0; unit < 2; ++unit)
        for (u32 k = 0; k < 256; ++k) {
            // A ramp of 50 per sample identifies every position and peaks at 50 * 511 = 25550,
            // within 16 bits. The right side is its negative, so swapped halves would show.
            s16 left = (s16)(50 * (unit * 256 + k)), right = (s16)-left;
            memcpy(ram + 0x8000 + 1024 * unit + 2 * k, &left, 2);
            memcpy(ram + 0x8000 + 1024 * unit + 0x200 + 2 * k, &right, 2);
        }
    // Registers 15 and 16 are the stream volumes; bit 15 set gives them a gain of 1.
    spu2_set_param(sd_id(15, 0), 0x8000);
    spu2_set_param(sd_id(16, 0), 0x8000);
    EXPECT_EQ(spu2_block_trans(0, 0x10, 0x8000, 3000), 0u);  // looping; 3000 runs over 2048
    EXPECT_EQ(g_spu2_cores[0].stream_size, 2048u);
    std::vector<f32> l, r;
    // 256 frames take 512 bytes from each half, which is one whole 1024-byte unit.
    mix(0, 256, &l, &r);
    EXPECT_FLOAT_EQ(l[5], 250.0f / 32768.0f);
    EXPECT_FLOAT_EQ(r[5], -250.0f / 32768.0f);
    EXPECT_FLOAT_EQ(l[255], 12750.0f / 32768.0f);
    // Bit 24 marks the second half of the buffer. The address goes to the next unit, 0x8400,
    // because the bytes at 0x8200 are the first unit's right samples.
    EXPECT_EQ(spu2_block_trans_status(0), 1u << 24 | (0x8000 + 1024));  // the second half starts
    mix(0, 1, &l, &r);
    EXPECT_FLOAT_EQ(l[0], 12800.0f / 32768.0f);
    // The address advances by 2 bytes a frame, one 16-bit sample of the left half.
    EXPECT_EQ(spu2_block_trans_status(0), 1u << 24 | (0x8000 + 1024 + 2));
    mix(0, 255, &l, &r);
    EXPECT_EQ(spu2_block_trans_status(0), (u32)0x8000);  // looped back to the start
    EXPECT_EQ(g_spu2_cores[0].stream_active, 1u);

    // Without the loop bit the input stops at the end of the buffer.
    spu2_block_trans(0, 0x00, 0x8000, 2048);
    // The buffer holds 512 frames and 600 are mixed, so the stop falls inside this run.
    mix(0, 600, &l, &r);
    EXPECT_EQ(spu2_block_trans_status(0), 0u);
    EXPECT_FLOAT_EQ(l[511], 25550.0f / 32768.0f);
    for (u32 i = 512; i < 600; ++i) ASSERT_EQ(l[i], 0.0f) << i;

    // Less than 1024 bytes: size 0, nothing is added.
    spu2_block_trans(0, 0x00, 0x8000, 1000);
    mix(0, 64, &l, &r);
    for (f32 x : l) ASSERT_EQ(x, 0.0f);
    spu2_block_trans(0, 0x02, 0, 0);
    EXPECT_EQ(spu2_block_trans_status(0), 0u);
}

// The mix counts envelope frames on its own between level steps; it must land where the
// envelope stepped frame by frame lands, in every phase and across key off.
TEST_F(Spu2Voice_, TheMixKeepsTheEnvelopeExactlyInStep) {
    // The first four pairs are those of the envelope test above; the last two add further rate and
    // mode settings.
    const u16 settings[][2] = {{0x2857, 0x5406}, {0x913B, 0x8FA8}, {0x0000, 0x4BC0}, {0x4000, 0x000D}, {0x7F7F, 0xFFFF}, {0x80FF, 0xC02A}};
    for (const auto& s : settings) {
        reset_spu2();
        // The block loops to itself, so the voice cannot run out of data and only its envelope can
        // end it.
        put_block(0x900, flat_block(0x00, LOOP_START | LOOP_END | LOOP_REPEAT, 1));
        full_voice(0, 2, 0x900);
        spu2_set_param(sd_id(3, 0, 2), s[0]);
        spu2_set_param(sd_id(4, 0, 2), s[1]);
        key_on(0, 1u << 2);
        // The copy is taken after key on and before the first mix, so both start the attack from
        // the same state.
        Spu2Voice reference = g_spu2_cores[0].voices[2];
        std::vector<f32> l, r;
        for (u32 block = 0; block < 40; ++block) {
            // Block 25 starts at frame 5000. The fast settings are long past their attack by then,
            // while the slow ones may still be in it.
            if (block == 25) {
                spu2_set_switch(sd_id(22, 0), 1u << 2);
                // The same change switch 22 makes, including its rule that a voice already off
                // stays off.
                reference.env_phase = reference.env_phase ? ENV_RELEASE : ENV_OFF;
                reference.env_counter = 0;
            }
            // 200 is not a multiple of 32, the step interval of a slow attack such as 0x4000, so
            // the mix ends between two level steps and has to carry its count over.
            mix(0, 200, &l, &r);
            for (u32 i = 0; i < 200 && reference.env_phase != ENV_OFF; ++i) spu2_envelope_step(&reference);
            const Spu2Voice& v = g_spu2_cores[0].voices[2];
            ASSERT_EQ(v.env_phase, reference.env_phase) << std::hex << s[0] << " " << s[1] << std::dec << " block " << block;
            ASSERT_EQ(v.env_level, reference.env_level) << std::hex << s[0] << " " << s[1] << std::dec << " block " << block;
            // The counter is compared only while the voice runs; once it is off, phase and level
            // are what must agree.
            if (v.env_phase != ENV_OFF) {
                ASSERT_EQ(v.env_counter, reference.env_counter) << block;
            }
        }
    }
}
