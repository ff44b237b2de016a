// The SPU2 reverb: presets, the work area in sound memory and the 24 kHz reverb network.
#include "audio/spu2_internal.h"

// Words by index: apf1/apf2 offsets, iir, comb1-4, wall, apf1/apf2 gains, then the tap and
// write points (left, right pairs) and the two input gains.
const u16 k_reverb_presets[10][32] = {
    {0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0001, 0x0001, 0x0000, 0x0000, 0x0000, 0x0000,
     0x0000, 0x0000, 0x0001, 0x0001, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000},
    {0x007D, 0x005B, 0x6D80, 0x54B8, 0xBED0, 0x0000, 0x0000, 0xBA80, 0x5800, 0x5300, 0x04D6, 0x0333, 0x03F0, 0x0227, 0x0374, 0x01EF,
     0x0336, 0x01B7, 0x0335, 0x01B6, 0x0334, 0x01B5, 0x0334, 0x01B5, 0x0334, 0x01B5, 0x01B4, 0x0136, 0x00B8, 0x005C, 0x8000, 0x8000},
    {0x0033, 0x0025, 0x70F0, 0x4FA8, 0xBCE0, 0x4410, 0xC0F0, 0x9C00, 0x5280, 0x4EC0, 0x03E4, 0x031B, 0x03A4, 0x02AF, 0x0372, 0x0266,
     0x031C, 0x025D, 0x025C, 0x018E, 0x022F, 0x0135, 0x01D2, 0x00B7, 0x018F, 0x00B5, 0x00B4, 0x0080, 0x004C, 0x0026, 0x8000, 0x8000},
    {0x00B1, 0x007F, 0x70F0, 0x4FA8, 0xBCE0, 0x4510, 0xBEF0, 0xB4C0, 0x5280, 0x4EC0, 0x0904, 0x076B, 0x0824, 0x065F, 0x07A2, 0x0616,
     0x076C, 0x05ED, 0x05EC, 0x042E, 0x050F, 0x0305, 0x0462, 0x02B7, 0x042F, 0x0265, 0x0264, 0x01B2, 0x0100, 0x0080, 0x8000, 0x8000},
    {0x00E3, 0x00A9, 0x6F60, 0x4FA8, 0xBCE0, 0x4510, 0xBEF0, 0xA680, 0x5680, 0x52C0, 0x0DFB, 0x0B58, 0x0D09, 0x0A3C, 0x0BD9, 0x0973,
     0x0B59, 0x08DA, 0x08D9, 0x05E9, 0x07EC, 0x04B0, 0x06EF, 0x03D2, 0x05EA, 0x031D, 0x031C, 0x0238, 0x0154, 0x00AA, 0x8000, 0x8000},
    {0x01A5, 0x0139, 0x6000, 0x5000, 0x4C00, 0xB800, 0xBC00, 0xC000, 0x6000, 0x5C00, 0x15BA, 0x11BB, 0x14C2, 0x10BD, 0x11BC, 0x0DC1,
     0x11C0, 0x0DC3, 0x0DC0, 0x09C1, 0x0BC4, 0x07C1, 0x0A00, 0x06CD, 0x09C2, 0x05C1, 0x05C0, 0x041A, 0x0274, 0x013A, 0x8000, 0x8000},
    {0x033D, 0x0231, 0x7E00, 0x5000, 0xB400, 0xB000, 0x4C00, 0xB000, 0x6000, 0x5400, 0x1ED6, 0x1A31, 0x1D14, 0x183B, 0x1BC2, 0x16B2,
     0x1A32, 0x15EF, 0x15EE, 0x1055, 0x1334, 0x0F2D, 0x11F6, 0x0C5D, 0x1056, 0x0AE1, 0x0AE0, 0x07A2, 0x0464, 0x0232, 0x8000, 0x8000},
    {0x0003, 0x0003, 0x7FFF, 0x7FFF, 0x0000, 0x0000, 0x0000, 0x8100, 0x0000, 0x0000, 0x1FFD, 0x0FFD, 0x1009, 0x0009, 0x0000, 0x0000,
     0x1009, 0x0009, 0x1FFF, 0x1FFF, 0x1FFE, 0x1FFE, 0x1FFE, 0x1FFE, 0x1FFE, 0x1FFE, 0x1008, 0x1004, 0x0008, 0x0004, 0x8000, 0x8000},
    {0x0003, 0x0003, 0x7FFF, 0x7FFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x1FFD, 0x0FFD, 0x1009, 0x0009, 0x0000, 0x0000,
     0x1009, 0x0009, 0x1FFF, 0x1FFF, 0x1FFE, 0x1FFE, 0x1FFE, 0x1FFE, 0x1FFE, 0x1FFE, 0x1008, 0x1004, 0x0008, 0x0004, 0x8000, 0x8000},
    {0x0017, 0x0013, 0x70F0, 0x4FA8, 0xBCE0, 0x4510, 0xBEF0, 0x8500, 0x5F80, 0x54C0, 0x0371, 0x02AF, 0x02E5, 0x01DF, 0x02B0, 0x01D7,
     0x0358, 0x026A, 0x01D6, 0x011E, 0x012D, 0x00B1, 0x011F, 0x0059, 0x01A0, 0x00E3, 0x0058, 0x0040, 0x0028, 0x0014, 0x8000, 0x8000},
};

// Work area size of each preset in units of 16 bytes, indexed like k_reverb_presets. Preset 1
// needs 620 * 16 = 9920 bytes, just enough for its farthest tap at 0x04D6 * 8 = 9904.
const u16 k_reverb_area_units[10] = {1, 620, 500, 1156, 1790, 2782, 3948, 6148, 6148, 960};

namespace {

// The order must match the columns of k_reverb_presets. Each RIGHT entry must also directly follow
// its LEFT one, because reverb_step reaches the right side by adding 1 to the left index.
enum PresetWord : u32 {
    APF1_OFFSET, APF2_OFFSET, IIR_VOL, COMB1_VOL, COMB2_VOL, COMB3_VOL, COMB4_VOL, WALL_VOL, APF1_VOL, APF2_VOL,
    SAME_DST_LEFT, SAME_DST_RIGHT, COMB1_LEFT, COMB1_RIGHT, COMB2_LEFT, COMB2_RIGHT, SAME_SRC_LEFT, SAME_SRC_RIGHT,
    DIFF_DST_LEFT, DIFF_DST_RIGHT, COMB3_LEFT, COMB3_RIGHT, COMB4_LEFT, COMB4_RIGHT, DIFF_SRC_LEFT, DIFF_SRC_RIGHT,
    APF1_LEFT, APF1_RIGHT, APF2_LEFT, APF2_RIGHT, IN_VOL_LEFT, IN_VOL_RIGHT,
};

// The work area seen from the current position: offsets in bytes, wrapping both ways.
struct WorkArea {
    // All three are in bytes, and pos stays below size.
    u32 start, size, pos;
    u32 address(s64 x) const {
        // Signed 64-bit arithmetic, since a tap minus an all-pass offset can be negative.
        s64 r = (s64)pos + x;
        // Taps lie within one turn of the area almost always; a division only otherwise.
        if (KV_UNLIKELY(r < 0 || r >= (s64)size)) {
            r %= (s64)size;
            // The remainder keeps the sign of the dividend, so a negative one is lifted into
            // range: with size 16, -18 gives -2 and then 14.
            if (r < 0) r += size;
        }
        return start + (u32)r;
    }
    f32 at(s64 x) const { return (f32)spu2_sample(address(x)); }
    void put(s64 x, f32 value) const {
        // Truncated toward zero, then held to 16 bits.
        f32 v = value > 32767.0f ? 32767.0f : value < -32768.0f ? -32768.0f : value;
        spu2_store_sample(address(x), (s16)(s32)v);
    }
};

// Preset gains are signed 16-bit fractions: 0x5800 is 0.6875 and 0x8000 is -1.0.
KV_INLINE f32 gain(u16 word) { return (f32)(s16)word / 32768.0f; }
// Preset offsets count units of 8 bytes, or four samples: 0x007D is 1000 bytes.
KV_INLINE s64 tap(u16 word) { return (s64)word * 8; }

// Runs one step of the network on the input gathered since the last step. The order matters
// because all stages share one work area: a comb tap that falls on a reflection's write point
// reads the value stored in this same step.
void reverb_step(Spu2Core* core) {
    const u16* p = core->preset;
    WorkArea w{core->effect_start, core->effect_end - core->effect_start + 1, core->reverb_pos};
    // The previous output is kept because spu2_reverb_run averages it with the new one on the
    // frames between steps.
    core->reverb_prev_left = core->reverb_cur_left;
    core->reverb_prev_right = core->reverb_cur_right;
    f32 in_left = core->reverb_in_left * gain(p[IN_VOL_LEFT]);
    f32 in_right = core->reverb_in_right * gain(p[IN_VOL_RIGHT]);
    f32 iir = gain(p[IIR_VOL]), wall = gain(p[WALL_VOL]);

    // Reflections: same side, then cross side.
    auto reflect = [&](u16 dst, u16 src, f32 input) {
        // The position moves on by 2 bytes per step, so the sample just before the write point is
        // the one this reflection stored last time. That makes the line below a one-pole filter:
        // the new value moves from the old one towards the input by the fraction iir.
        f32 before = w.at(tap(dst) - 2);
        w.put(tap(dst), (w.at(tap(src)) * wall + input - before) * iir + before);
    };
    reflect(p[SAME_DST_LEFT], p[SAME_SRC_LEFT], in_left);
    reflect(p[SAME_DST_RIGHT], p[SAME_SRC_RIGHT], in_right);
    // The left write point takes its feedback from the right source and the reverse, which carries
    // the echo across the stereo field.
    reflect(p[DIFF_DST_LEFT], p[DIFF_SRC_RIGHT], in_left);
    reflect(p[DIFF_DST_RIGHT], p[DIFF_SRC_LEFT], in_right);

    // Combs, then the two all-pass stages.
    s64 apf1_off = tap(p[APF1_OFFSET]), apf2_off = tap(p[APF2_OFFSET]);
    f32 apf1_vol = gain(p[APF1_VOL]), apf2_vol = gain(p[APF2_VOL]);
    // The argument is 0 for left and 1 for right, and is added to the LEFT index of each pair.
    auto side = [&](u32 right) -> f32 {
        f32 sum = w.at(tap(p[COMB1_LEFT + right])) * gain(p[COMB1_VOL]) + w.at(tap(p[COMB2_LEFT + right])) * gain(p[COMB2_VOL]) +
                  w.at(tap(p[COMB3_LEFT + right])) * gain(p[COMB3_VOL]) + w.at(tap(p[COMB4_LEFT + right])) * gain(p[COMB4_VOL]);
        s64 apf1 = tap(p[APF1_LEFT + right]), apf2 = tap(p[APF2_LEFT + right]);
        f32 a = sum - w.at(apf1 - apf1_off) * apf1_vol;
        w.put(apf1, a);
        // The delayed sample is read again after the put on purpose. With an all-pass offset of 0,
        // as in preset 0, it is the sample that was just stored, so the earlier read can't be
        // reused.
        f32 b = w.at(apf1 - apf1_off) + a * apf1_vol - w.at(apf2 - apf2_off) * apf2_vol;
        w.put(apf2, b);
        return w.at(apf2 - apf2_off) + b * apf2_vol;
    };
    core->reverb_cur_left = side(0);
    core->reverb_cur_right = side(1);

    core->reverb_pos = (core->reverb_pos + 2) % w.size;
    // The inputs are sums, so they must return to zero before spu2_reverb_run gathers the next
    // pair of frames.
    core->reverb_in_left = core->reverb_in_right = 0.0f;
}

}  // namespace

// Feeds the send signal to the network and adds its output to the dry buffers, taking one reverb
// step for every two frames.
void spu2_reverb_run(Spu2Core* core, const f32* send_left, const f32* send_right, f32* dry_left, f32* dry_right,
                     u32 frames) {
    // One division by 32768 turns the depth into a gain, the other brings the 16-bit scale output
    // back to unit scale. Depth 0x4000 with an output of 8192 gives 0.5 * 0.25 = 0.125.
    f32 vol_left = (f32)(s16)core->effect_vol_left / (32768.0f * 32768.0f);
    f32 vol_right = (f32)(s16)core->effect_vol_right / (32768.0f * 32768.0f);
    for (u32 i = 0; i < frames; ++i) {
        // Two frames summed are their average at 16-bit scale.
        core->reverb_in_left += send_left[i] * 16384.0f;
        core->reverb_in_right += send_right[i] * 16384.0f;
        f32 out_left, out_right;
        // The phase lives in the core, so a call with an odd number of frames leaves off mid-pair
        // and the next call carries on from there.
        if (core->reverb_phase == 1) {
            reverb_step(core);
            out_left = core->reverb_cur_left;
            out_right = core->reverb_cur_right;
        } else {
            out_left = (core->reverb_prev_left + core->reverb_cur_left) * 0.5f;
            out_right = (core->reverb_prev_right + core->reverb_cur_right) * 0.5f;
        }
        core->reverb_phase = 1 - core->reverb_phase;
        dry_left[i] += out_left * vol_left;
        dry_right[i] += out_right * vol_right;
    }
}

// The low byte of mode selects the preset and bit 8 asks for the work area to be cleared. A preset
// number of 10 or more leaves the core unchanged.
void spu2_set_effect_attr(u32 core_index, u32 mode, s16 left_depth, s16 right_depth, u32 delay, u32 feedback) {
    u32 m = mode & 0xFF;
    if (m >= 10) return;
    std::lock_guard<std::mutex> lock(g_spu2_mutex);
    Spu2Core* core = &g_spu2_cores[core_index & 1];
    u16* p = core->preset;
    // The full preset is copied first, since the echo adjustments below build on its words.
    for (u32 i = 0; i < 32; ++i) p[i] = k_reverb_presets[m][i];
    if (m == 7 || m == 8) {
        // The echo presets: delay and feedback in 16-bit arithmetic that wraps.
        u16 d = (u16)(delay + 1);
        // Feedback 127 gives 0x7FFE, a gain of almost 1; feedback 0 silences the wall.
        p[WALL_VOL] = (u16)(feedback * 258);
        // Delay 127 makes d 128 and reproduces the table: 128 * 64 - 3 = 0x1FFD here, 128 * 32 - 3
        // = 0x0FFD on the right and 9 + 4096 = 0x1009 for the left source.
        p[SAME_DST_LEFT] = (u16)(d * 64 - p[APF1_OFFSET]);
        p[SAME_DST_RIGHT] = (u16)(d * 32 - p[APF2_OFFSET]);
        p[SAME_SRC_LEFT] = (u16)(p[SAME_SRC_RIGHT] + d * 32);
        p[COMB1_LEFT] = (u16)(p[COMB1_RIGHT] + d * 32);
        p[APF1_LEFT] = (u16)(p[APF2_LEFT] + d * 32);
        p[APF1_RIGHT] = (u16)(p[APF2_RIGHT] + d * 32);
    }
    core->effect_mode = m;
    // The new area may be smaller than the last, and an old position could lie outside it.
    core->reverb_pos = 0;
    core->effect_vol_left = (u16)left_depth;
    core->effect_vol_right = (u16)right_depth;
    // The end stays where spu2_set_addr or spu2_init put it, and the start moves down to make room
    // for the preset.
    core->effect_start = core->effect_end + 2 - (u32)k_reverb_area_units[m] * 16;
    // The comparison skips the clearing if the subtraction wrapped below address zero. The mutex
    // is still held, so the renderer can't run over a half-cleared area.
    if ((mode & 0x100) && core->effect_end >= core->effect_start)
        for (u32 a = core->effect_start; a <= core->effect_end; a += 2) spu2_store_sample(a, 0);
}
