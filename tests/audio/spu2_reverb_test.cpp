// The SPU2 reverb: preset loading, the work area, activity and the impulse response.
#include <gtest/gtest.h>

#include <vector>

#include "audio_test_util.h"

using namespace audio_test;

namespace {

// Fixture for the reverb tests. Besides the preset registers, the reverb keeps its position, phase
// and delay lines in globals, so a run left over from another test would change the results.
class Spu2Reverb : public ::testing::Test {
protected:
    void SetUp() override { reset_spu2(); }
};

// Word indices into a preset. The words that name places in the work area count in units of 8
// bytes, as the tap addresses further down show.
enum { APF1_OFFSET = 0, WALL_VOL = 7, SAME_DST_LEFT = 10, COMB1_LEFT = 12, APF1_LEFT = 26, APF2_LEFT = 28 };

// Runs the reverb of core 0 over `frames` frames with sends given per frame.
void run_reverb(const std::vector<f32>& send_left, const std::vector<f32>& send_right, std::vector<f32>* out_left,
                std::vector<f32>* out_right) {
    // The length comes from the left send alone, so send_right must hold at least as many frames.
    u32 frames = (u32)send_left.size();
    out_left->assign(frames, 0.0f);
    out_right->assign(frames, 0.0f);
    // The engine's inner functions are called directly here, so the test takes the lock on the
    // shared state itself.
    std::lock_guard<std::mutex> lock(g_spu2_mutex);
    // Long runs are cut into pieces of at most SPU2_MAX_FRAMES. The core keeps its reverb state
    // between calls, so the pieces join into one continuous run.
    for (u32 done = 0; done < frames; done += SPU2_MAX_FRAMES) {
        u32 n = frames - done < SPU2_MAX_FRAMES ? frames - done : SPU2_MAX_FRAMES;
        spu2_reverb_run(&g_spu2_cores[0], send_left.data() + done, send_right.data() + done, out_left->data() + done,
                        out_right->data() + done, n);
    }
}

}  // namespace

TEST_F(Spu2Reverb, PresetLoadSetsTheWorkAreaBelowItsEnd) {
    // Mode 1 takes 620 units of 16 bytes, 0x26C0 in all, and 0x1E0001 - 0x26C0 is 0x1DD941. The
    // depths are stored as 16-bit words, so -5 becomes 0xFFFB.
    spu2_set_effect_attr(0, 1, 0x1234, -5, 0, 0);
    const Spu2Core& core = g_spu2_cores[0];
    EXPECT_EQ(core.effect_mode, 1u);
    EXPECT_EQ(core.effect_start, 0x1DD941u);  // 0x1DFFFF + 2 - 620 * 16
    EXPECT_EQ(core.effect_vol_left, 0x1234);
    EXPECT_EQ(core.effect_vol_right, 0xFFFB);
    EXPECT_EQ(memcmp(core.preset, k_reverb_presets[1], sizeof core.preset), 0);
    // Mode 10 and above change nothing.
    spu2_set_effect_attr(0, 10, 0, 0, 0, 0);
    spu2_set_effect_attr(0, 0xFF, 0, 0, 0, 0);
    EXPECT_EQ(core.effect_mode, 1u);
    EXPECT_EQ(core.effect_vol_left, 0x1234);
}

TEST_F(Spu2Reverb, ModeBit8ClearsExactlyTheWorkArea) {
    // Fill the whole memory with a nonzero value, so both a cleared word and an untouched one can
    // be recognised.
    for (u32 i = 0; i < SPU2_RAM_SIZE / 2; ++i) g_spu2_ram[i] = 0x1111;
    spu2_set_addr(sd_id(29, 1), 0x100000);  // end 0x11FFFF
    // The low byte 5 is the preset and bit 8 asks for the clear. The end was moved beforehand,
    // since the start is worked out from it.
    spu2_set_effect_attr(1, 0x105, 0, 0, 0, 0);
    const Spu2Core& core = g_spu2_cores[1];
    EXPECT_EQ(core.effect_mode, 5u);
    EXPECT_EQ(core.effect_end, 0x11FFFFu);
    u32 start = core.effect_start;
    EXPECT_EQ(start, 0x11FFFFu + 2 - 2782 * 16);
    // The four samples sit on either side of both edges: the outer two must survive and the inner
    // two must be 0.
    EXPECT_EQ(spu2_sample(start - 2), 0x1111);
    EXPECT_EQ(spu2_sample(start + 1), 0);
    EXPECT_EQ(spu2_sample(0x11FFFE), 0);
    EXPECT_EQ(spu2_sample(0x120000), 0x1111);
}

TEST_F(Spu2Reverb, EchoPresetsTakeDelayAndFeedback) {
    spu2_set_effect_attr(0, 7, 0, 0, 0, 0);
    // This points into the core itself, so it shows the result of each later preset load.
    const u16* p = g_spu2_cores[0].preset;
    // The word is (delay + 1) * 64 - 3, which is 61 for delay 0. The comb word is 9 + 32 * (delay
    // + 1), and the wall volume is feedback * 258.
    EXPECT_EQ(p[SAME_DST_LEFT], 61);  // 64 - 3
    EXPECT_EQ(p[COMB1_LEFT], 41);     // 9 + 32
    EXPECT_EQ(p[WALL_VOL], 0);
    // Delay 127 and feedback 128 give the table's row 7.
    spu2_set_effect_attr(0, 7, 0, 0, 127, 128);
    EXPECT_EQ(memcmp(p, k_reverb_presets[7], 64), 0);
    // The arithmetic wraps at 16 bits.
    spu2_set_effect_attr(0, 8, 0, 0, 0x3FF, 0x1000);
    // 0x400 * 64 is exactly 65536, which wraps to 0, so the word becomes 0xFFFD. The feedback
    // product 0x102000 likewise keeps just 0x2000.
    EXPECT_EQ(p[SAME_DST_LEFT], (u16)(0x400 * 64 - 3));
    EXPECT_EQ(p[WALL_VOL], (u16)(0x1000 * 258));
}

TEST_F(Spu2Reverb, SwitchedOffReverbTakesNoSendsAndKeepsItsState) {
    for (u32 b = 0; b < 40; ++b) put_block(0x1000 + 16 * b, flat_block(0x00, 0, 3));
    spu2_set_effect_attr(0, 2, 0x7FFF, 0x7FFF, 0, 0);
    full_voice(0, 0, 0x1000);
    // With the dry masks clear, the reverb is the voice's one way to the output, so any sound
    // heard must have passed through it.
    spu2_set_switch(sd_id(25, 0), 1);  // effect send only, no dry mix
    spu2_set_switch(sd_id(27, 0), 1);
    spu2_set_switch(sd_id(21, 0), 1);
    f32 left[256] = {}, right[256] = {};
    {
        std::lock_guard<std::mutex> lock(g_spu2_mutex);
        spu2_mix_core(0, left, right, 256);
    }
    for (u32 i = 0; i < 256; ++i) ASSERT_EQ(left[i], 0.0f);
    // The position and phase stand still as well: with the attribute off the reverb is not stepped
    // at all.
    EXPECT_EQ(g_spu2_cores[0].reverb_pos, 0u);
    EXPECT_EQ(g_spu2_cores[0].reverb_phase, 0u);

    // Switched on: the same voice now reaches the output through the reverb.
    spu2_set_core_attr(1 << 1, 1);
    spu2_set_switch(sd_id(21, 0), 1);
    {
        std::lock_guard<std::mutex> lock(g_spu2_mutex);
        // The reverb answers only after its delays, so 20 passes of 256 frames, 5120 in all, give
        // the sound time to come back.
        for (u32 k = 0; k < 20; ++k) spu2_mix_core(0, left, right, 256);
    }
    EXPECT_NE(g_spu2_cores[0].reverb_pos, 0u);
    f32 energy = 0;
    for (u32 i = 0; i < 256; ++i) energy += left[i] * left[i];
    EXPECT_GT(energy, 0.0f);
}

TEST_F(Spu2Reverb, WritesHoldTo16BitsWhileTheOutputKeepsItsValue) {
    Spu2Core& core = g_spu2_cores[0];
    // The preset is loaded for its work area bounds and the depths; its words are replaced below.
    spu2_set_effect_attr(0, 1, 0x4000, 0x4000, 0, 0);
    // Every tap reads 32767; the combs and all-pass gains near 1 sum far beyond 16 bits.
    for (u32 a = core.effect_start; a <= core.effect_end; a += 2) spu2_store_sample(a, 32767);
    // Zeroed words leave the remaining taps at offset 0 and the remaining gains at 0, so the gains
    // set next decide the result.
    memset(core.preset, 0, sizeof core.preset);
    for (u32 k : {3u, 4u, 5u, 6u, 8u, 9u}) core.preset[k] = 0x7FFF;
    // The two all-pass stages get separate places, so each one's write can be read back by itself.
    core.preset[APF1_LEFT] = 10;
    core.preset[APF2_LEFT] = 20;
    // The sends are silent, so whatever comes out was read from the work area.
    std::vector<f32> send(2, 0.0f), l, r;
    run_reverb(send, send, &l, &r);
    // The step ran on the second frame: its writes hold at 32767, its output does not.
    EXPECT_EQ(spu2_sample(core.effect_start + 10 * 8), 32767);
    EXPECT_EQ(spu2_sample(core.effect_start + 20 * 8), 32767);
    EXPECT_GT(core.reverb_cur_left, 100000.0f);
    // Depth 0x4000 is a gain of 0.5, and samples are scaled by 1/32768, which together make
    // 1/65536.
    EXPECT_FLOAT_EQ(l[1], core.reverb_cur_left / 65536.0f);
    // Negative side: -32768.
    for (u32 a = core.effect_start; a <= core.effect_end; a += 2) spu2_store_sample(a, -32768);
    run_reverb(send, send, &l, &r);
    // The reverb steps once in two frames and moves on by one 16-bit sample, so the second run
    // writes 2 bytes further along.
    EXPECT_EQ(spu2_sample(core.effect_start + 2 + 10 * 8), -32768);
    EXPECT_LT(core.reverb_cur_left, -100000.0f);
}

// Goldens from an independent reference: preset 3, depth 0x4000 (output = return / 65536),
// an impulse of 1.0 on the left send at frame 0 and -0.5 on the right at frame 1.
TEST_F(Spu2Reverb, ImpulseResponseMatchesTheReference) {
    spu2_set_effect_attr(0, 0x103, 0x4000, 0x4000, 0, 0);
    std::vector<f32> send_left(4800, 0.0f), send_right(4800, 0.0f), l, r;
    // The impulses differ in side, frame and sign, so swapped channels or a dropped odd frame
    // would change the response.
    send_left[0] = 1.0f;
    send_right[1] = -0.5f;
    run_reverb(send_left, send_right, &l, &r);

    struct Tap {
        u32 frame;
        f32 value;
    };
    const Tap left_taps[] = {{1769, -0.0471938178f}, {1770, -0.0235969089f}, {1771, -0.00555317383f},
                             {1772, -0.0263734963f}, {1773, -0.000652930525f}, {1774, -0.00310305227f}};
    const Tap right_taps[] = {{2145, 0.0272165257f}, {2146, 0.0136082629f}, {2147, 0.00320061506f},
                              {2148, 0.0152085703f}, {2149, 0.000376542943f}, {2150, 0.00178857904f}};
    // The silence before the first reflection must be exactly 0; a wrong delay or a leak of the
    // dry send would break it.
    for (u32 i = 0; i < 1769; ++i) ASSERT_EQ(l[i], 0.0f) << i;
    for (u32 i = 0; i < 2145; ++i) ASSERT_EQ(r[i], 0.0f) << i;
    for (const Tap& t : left_taps) EXPECT_FLOAT_EQ(l[t.frame], t.value) << t.frame;
    for (const Tap& t : right_taps) EXPECT_FLOAT_EQ(r[t.frame], t.value) << t.frame;

    // Energy of left and right over ten windows of 480 frames. The first left tap, frame 1769,
    // falls in window 3 (1440-1919) and the first right tap, 2145, in window 4, which is where the
    // nonzero entries begin.
    const f64 windows[10][2] = {
        {0, 0}, {0, 0}, {0, 0}, {0.0082042647784600631, 0}, {0, 0.0020509879497129101},
        {0.011696628038064998, 0.00083144225511850808}, {0.0098726355036046921, 0.0019755661880830606},
        {0.0031673114021458487, 0.0034325116056881048}, {0.016200997192162, 0.001932496879496762},
        {0.0053722358832304371, 0.0022851957870588754},
    };
    for (u32 w = 0; w < 10; ++w) {
        f64 el = 0, er = 0;
        for (u32 i = w * 480; i < w * 480 + 480; ++i) {
            el += (f64)l[i] * l[i];
            er += (f64)r[i] * r[i];
        }
        // The fixed part of the tolerance serves the windows whose expected energy is 0, where a
        // relative one would allow no rounding at all.
        EXPECT_NEAR(el, windows[w][0], 1e-9 + windows[w][0] * 1e-6) << "window " << w;
        EXPECT_NEAR(er, windows[w][1], 1e-9 + windows[w][1] * 1e-6) << "window " << w;
    }
}
