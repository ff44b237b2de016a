// The SPU2 core mix: ADPCM decoding, pitch and interpolation, envelopes, the voice sums, the
// reverb network and the block-transfer input. This file is compiled twice, for the x86-64
// baseline and for CPUs with AVX2 (SPU2_KERNELS names the table each build defines); the
// clock thread takes the one the CPU runs. Both builds give the same bits: floating-point
// contraction is off, so every product and sum is rounded as written.
//
// Everything here has internal linkage or is always inlined: an inline function emitted by the
// AVX2 build could otherwise stand in for the baseline's on a CPU without AVX2.
#include <cstring>

#include "audio/audio_internal.h"
#include "audio/spu2_internal.h"

#ifndef SPU2_KERNELS
#error "SPU2_KERNELS names the kernel table this build defines"
#endif

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

constexpr s32 k_filter_pairs[5][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};

KV_INLINE s16 clamp16(s32 v) { return (s16)(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

// A block's header: filter and shift, the out-of-range values taken as the largest.
KV_INLINE u32 block_filter(const u8* block) {
    u32 filter = (block[0] >> 4) & 7;
    return filter > 4 ? 4 : filter;
}
KV_INLINE u32 block_shift(const u8* block) {
    u32 shift = block[0] & 0xF;
    return shift >= 13 ? 9 : shift;
}
KV_INLINE const u8* block_at(u32 address) { return spu2_ram_bytes() + (address & 0x1FFFF0); }

// The nibble j of a block, in the top bits of a 16-bit value and shifted down.
KV_INLINE s32 block_raw(const u8* block, u32 shift, u32 j) {
    u32 byte = block[2 + j / 2];
    u32 nibble = (j & 1) ? byte >> 4 : byte & 0xF;
    return (s16)(u16)(nibble << 12) >> shift;
}

// The 28 samples of a block from the filter history, which it carries on.
void decode_samples(const u8* block, s32* hist1, s32* hist2, s16* out) {
    u32 shift = block_shift(block), filter = block_filter(block);
    s32 f0 = k_filter_pairs[filter][0], f1 = k_filter_pairs[filter][1];
    // The nibbles first, all at once; then the filter's chain, which is one sample after another.
    s32 raw[28];
    for (u32 j = 0; j < 28; ++j) raw[j] = block_raw(block, shift, j);
    s32 h1 = *hist1, h2 = *hist2;
    for (u32 j = 0; j < 28; ++j) {
        s32 sample = raw[j] + ((h1 * f0 + h2 * f1 + 32) >> 6);
        // Rarely out of range: a branch keeps the clamp off the history's dependency chain.
        if (KV_UNLIKELY((u32)(sample + 32768) > 0xFFFF)) sample = clamp16(sample);
        out[j] = (s16)sample;
        h2 = h1;
        h1 = sample;
    }
    *hist1 = h1;
    *hist2 = h2;
}

// What decoding the block at next_addr does besides its samples.
KV_INLINE void block_header(Spu2Core* core, u32 core_index, Spu2Voice* v, const u8* block) {
    v->block_flags = block[1];
    if (v->block_flags & 4) v->loop_addr = v->next_addr & ~0xFu;
    if ((core->attr & 4) && (v->next_addr ^ core->irq_addr) < 16)
        __atomic_fetch_or(&g_spu2_irq_pending, 1u << core_index, __ATOMIC_ACQ_REL);
}

void decode_block(Spu2Core* core, u32 core_index, Spu2Voice* v) {
    const u8* block = block_at(v->next_addr);
    block_header(core, core_index, v, block);
    s32 h1 = v->hist1, h2 = v->hist2;
    decode_samples(block, &h1, &h2, v->decoded);
    v->hist1 = (s16)h1;
    v->hist2 = (s16)h2;
}

// What one phase of the envelope does: direction, curve, rate.
struct EnvRate {
    bool up, exponential;
    s32 shift, step_value;
};

KV_INLINE bool env_rate(const Spu2Voice* v, EnvRate* r) {
    u32 a1 = v->adsr1, a2 = v->adsr2;
    switch (v->env_phase) {
    case ENV_ATTACK: *r = {true, (a1 >> 15) != 0, (s32)((a1 >> 10) & 0x1F), 7 - (s32)((a1 >> 8) & 3)}; return true;
    case ENV_DECAY: *r = {false, true, (s32)((a1 >> 4) & 0xF), -8}; return true;
    case ENV_SUSTAIN: {
        bool up = !((a2 >> 14) & 1);
        s32 rate = (s32)((a2 >> 6) & 3);
        *r = {up, (a2 >> 15) != 0, (s32)((a2 >> 8) & 0x1F), up ? 7 - rate : -8 + rate};
        return true;
    }
    case ENV_RELEASE: *r = {false, ((a2 >> 5) & 1) != 0, (s32)(a2 & 0x1F), -8}; return true;
    default: return false;
    }
}

KV_INLINE s32 env_period(const EnvRate& r, s32 level) {
    s32 period = 1 << (r.shift > 11 ? r.shift - 11 : 0);
    if (r.exponential && r.up && level > 0x6000) period *= 4;
    return period;
}

// The phase the level leads to, with no step taken.
KV_INLINE s32 env_next_phase(const Spu2Voice* v) {
    s32 sustain_level = (s32)((v->adsr1 & 0xF) + 1) * 0x800;
    switch (v->env_phase) {
    case ENV_ATTACK: return v->env_level > 0x7FFE ? ENV_DECAY : ENV_ATTACK;
    case ENV_DECAY: return v->env_level <= sustain_level ? ENV_SUSTAIN : ENV_DECAY;
    case ENV_RELEASE: return v->env_level <= 0 ? ENV_OFF : ENV_RELEASE;
    default: return v->env_phase;
    }
}

void envelope_step(Spu2Voice* v) {
    EnvRate r;
    if (!env_rate(v, &r)) return;
    s32 period = env_period(r, v->env_level);
    s32 step = r.step_value * (1 << (r.shift < 11 ? 11 - r.shift : 0));
    if (r.exponential && !r.up) step = (step * v->env_level) >> 15;
    if (v->env_counter + 1 < period) {
        v->env_counter += 1;
    } else {
        v->env_counter = 0;
        v->env_level += step;
        if (v->env_level > 0x7FFF) v->env_level = 0x7FFF;
        if (v->env_level < 0) {
            v->env_level = 0;
            if (v->env_phase == ENV_DECAY) v->env_phase = ENV_SUSTAIN;
            else if (v->env_phase == ENV_RELEASE) v->env_phase = ENV_OFF;
            return;
        }
    }
    s32 next = env_next_phase(v);
    if (next != v->env_phase) {
        v->env_phase = next;
        v->env_counter = 0;
    }
}

// Between level steps the envelope only counts frames. The plan says for how long: until the
// counter reaches the period, unless the phase is about to change without a step.
struct EnvPlan {
    s32 period;
    bool full_step_due;
};

KV_INLINE EnvPlan env_plan(const Spu2Voice* v) {
    EnvRate r;
    if (!env_rate(v, &r)) return {0, true};
    return {env_period(r, v->env_level), env_next_phase(v) != v->env_phase};
}

// Catmull-Rom between s1 and s2 at t = fraction / 4096, scaled by the envelope. The one formula
// of both the frame-by-frame path and the runs below, so that both round alike.
KV_INLINE f32 interpolate(f32 f0, f32 f1, f32 f2, f32 f3, u32 fraction, f32 amplitude) {
    f32 t = (f32)fraction * (1.0f / 4096.0f);
    f32 value = f1 + 0.5f * t * ((f2 - f0) + t * ((2.0f * f0 - 5.0f * f1 + 4.0f * f2 - f3) + t * (3.0f * (f1 - f2) + f3 - f0)));
    return value * amplitude;
}

#if defined(__AVX2__)
// Eight frames at a time: the same operations in the same order as `interpolate`, lane by lane.
KV_INLINE __m256 interpolate8(__m256 f0, __m256 f1, __m256 f2, __m256 f3, __m256i fraction, __m256 amplitude) {
    __m256 t = _mm256_mul_ps(_mm256_cvtepi32_ps(fraction), _mm256_set1_ps(1.0f / 4096.0f));
    __m256 cubic = _mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(3.0f), _mm256_sub_ps(f1, f2)), f3), f0);
    __m256 square = _mm256_sub_ps(_mm256_add_ps(_mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(2.0f), f0),
                                                              _mm256_mul_ps(_mm256_set1_ps(5.0f), f1)),
                                                _mm256_mul_ps(_mm256_set1_ps(4.0f), f2)),
                                  f3);
    __m256 inner = _mm256_add_ps(_mm256_sub_ps(f2, f0), _mm256_mul_ps(t, _mm256_add_ps(square, _mm256_mul_ps(t, cubic))));
    __m256 value = _mm256_add_ps(f1, _mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(0.5f), t), inner));
    return _mm256_mul_ps(value, amplitude);
}
#endif

// Frames 1..n of a stretch in which the envelope only counts: frame k plays from the stream at
// `at` + the samples fetched by then, at the fraction left.
void interpolate_run(f32* __restrict out, const f32* __restrict stream, u32 at, u32 pc, u32 step, f32 amplitude,
                     u32 n) {
    u32 k = 0;
#if defined(__AVX2__)
    const __m256i lanes = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 8);
    const __m256i mask = _mm256_set1_epi32(0xFFF);
    const __m256 amp = _mm256_set1_ps(amplitude);
    for (; k + 8 <= n; k += 8) {
        __m256i total = _mm256_add_epi32(_mm256_set1_epi32((s32)(pc + step * k)),
                                         _mm256_mullo_epi32(_mm256_set1_epi32((s32)step), lanes));
        __m256i index = _mm256_add_epi32(_mm256_set1_epi32((s32)at), _mm256_srli_epi32(total, 12));
        __m256 f0 = _mm256_i32gather_ps(stream, index, 4);
        __m256 f1 = _mm256_i32gather_ps(stream + 1, index, 4);
        __m256 f2 = _mm256_i32gather_ps(stream + 2, index, 4);
        __m256 f3 = _mm256_i32gather_ps(stream + 3, index, 4);
        _mm256_storeu_ps(out + k, interpolate8(f0, f1, f2, f3, _mm256_and_si256(total, mask), amp));
    }
#endif
    for (; k < n; ++k) {
        u32 total = pc + step * (k + 1);
        const f32* s = stream + at + (total >> 12);
        out[k] = interpolate(s[0], s[1], s[2], s[3], total & 0xFFF, amplitude);
    }
}

// The voice's samples into one mix array: a loop the compiler turns into vector code.
KV_INLINE void add_scaled(f32* __restrict dst, const f32* __restrict src, f32 gain, u32 n) {
    if (gain == 0.0f) return;
    for (u32 i = 0; i < n; ++i) dst[i] += src[i] * gain;
}

// Blocks a voice can decode in one call: it fetches fewer than four samples a frame.
constexpr u32 k_stream_blocks = SPU2_MAX_FRAMES * 4 / 28 + 2;

// A voice's decoding is one long chain, each sample waiting for the one before: fast voices
// spend most of their time there. So the blocks the voices of a group will decode in this call
// are worked out first and decoded side by side, one voice a vector lane; the mix then takes
// them in order. What it takes is what decoding on the spot would give: the same blocks, from
// the same history. A voice that stops early leaves its later blocks unused.
#if defined(__AVX2__)
constexpr u32 k_lanes = 8;
#elif defined(__SSE2__)
constexpr u32 k_lanes = 4;
#else
constexpr u32 k_lanes = 1;
#endif

struct PreDecoded {
    u32 count;  // blocks planned
    u32 taken;  // blocks the mix has used
    u32 address[k_stream_blocks];
    s16 hist1, hist2;  // the history the first one starts from
    s16 samples[k_stream_blocks][28];
};

// The block addresses the voice's fetches reach in `frames` frames, as the mix's fetching walks
// them (finishing a block moves on by 16 bytes or to the loop address; a loop end without
// repeat stops the voice).
void plan_blocks(const Spu2Voice* v, u32 frames, PreDecoded* pre) {
    u32 step = v->pitch > 0x3FFF ? 0x3FFF : v->pitch;
    u32 fetches = (v->pitch_counter + step * frames) >> 12;
    s32 index = v->decoded_index;
    if (index < 0 || index > 28) index = 28;
    u32 next = v->next_addr, loop = v->loop_addr;
    u8 flags = v->block_flags;
    pre->count = pre->taken = 0;
    pre->hist1 = v->hist1;
    pre->hist2 = v->hist2;
    for (u32 taken = 0; taken < fetches;) {
        if (index < 28) {
            u32 room = (u32)(28 - index), take = fetches - taken < room ? fetches - taken : room;
            index += (s32)take;
            taken += take;
        } else {
            if (pre->count == k_stream_blocks) return;
            const u8* block = block_at(next);
            pre->address[pre->count++] = next;
            flags = block[1];
            if (flags & 4) loop = next & ~0xFu;
            index = 1;
            taken += 1;
        }
        if (index == 28) {
            if (!(flags & 1)) next = (next + 16) & SPU2_RAM_MASK;
            else if (flags & 2) next = loop;
            else return;
        }
    }
}

#if defined(__SSE2__)
// One 32-bit word a lane, in the widest registers the build has.
#if defined(__AVX2__)
using Lanes = __m256i;
KV_INLINE Lanes lanes_load(const void* p) { return _mm256_load_si256((const __m256i*)p); }
KV_INLINE Lanes lanes_set(s32 x) { return _mm256_set1_epi32(x); }
KV_INLINE Lanes lanes_add(Lanes a, Lanes b) { return _mm256_add_epi32(a, b); }
KV_INLINE Lanes lanes_sra(Lanes a, int n) { return _mm256_srai_epi32(a, n); }
KV_INLINE Lanes lanes_sll(Lanes a, int n) { return _mm256_slli_epi32(a, n); }
KV_INLINE Lanes lanes_madd16(Lanes a, Lanes b) { return _mm256_madd_epi16(a, b); }
// Each 128-bit half: its four words saturated to 16 bits, twice.
KV_INLINE Lanes lanes_pack16(Lanes a) { return _mm256_packs_epi32(a, a); }
KV_INLINE Lanes lanes_interleave16(Lanes a, Lanes b) { return _mm256_unpacklo_epi16(a, b); }
KV_INLINE void lanes_store16(s16* out, Lanes packed) {
    _mm_storel_epi64((__m128i*)out, _mm256_castsi256_si128(packed));
    _mm_storel_epi64((__m128i*)(out + 4), _mm256_extracti128_si256(packed, 1));
}
#else
using Lanes = __m128i;
KV_INLINE Lanes lanes_load(const void* p) { return _mm_load_si128((const __m128i*)p); }
KV_INLINE Lanes lanes_set(s32 x) { return _mm_set1_epi32(x); }
KV_INLINE Lanes lanes_add(Lanes a, Lanes b) { return _mm_add_epi32(a, b); }
KV_INLINE Lanes lanes_sra(Lanes a, int n) { return _mm_srai_epi32(a, n); }
KV_INLINE Lanes lanes_sll(Lanes a, int n) { return _mm_slli_epi32(a, n); }
KV_INLINE Lanes lanes_madd16(Lanes a, Lanes b) { return _mm_madd_epi16(a, b); }
KV_INLINE Lanes lanes_pack16(Lanes a) { return _mm_packs_epi32(a, a); }
KV_INLINE Lanes lanes_interleave16(Lanes a, Lanes b) { return _mm_unpacklo_epi16(a, b); }
KV_INLINE void lanes_store16(s16* out, Lanes packed) { _mm_storel_epi64((__m128i*)out, packed); }
#endif
#endif

// Decodes the planned blocks of up to k_lanes voices side by side. Lane state: the history as
// one 32-bit word (h1 low, h2 high), so one multiply-add of 16-bit pairs gives h1 f0 + h2 f1;
// the sum saturated to 16 bits is the clamp.
void decode_planned(PreDecoded* const* pre, u32 lanes) {
    u32 most = 0;
    for (u32 l = 0; l < lanes; ++l)
        if (pre[l]->count > most) most = pre[l]->count;
    if (!most) return;
#if defined(__SSE2__)
    alignas(32) s32 raw[28][k_lanes];
    alignas(32) u32 coef[k_lanes], hist[k_lanes];
    alignas(32) s16 out[28][k_lanes];
    for (u32 l = 0; l < k_lanes; ++l) hist[l] = l < lanes ? (u32)(u16)pre[l]->hist1 | (u32)(u16)pre[l]->hist2 << 16 : 0;
    Lanes h = lanes_load(hist);
    // The last samples packed as the chain packs them: h1 in each half's low words.
    Lanes prev = lanes_pack16(lanes_sra(lanes_sll(h, 16), 16));
    const Lanes round = lanes_set(32);
    for (u32 n = 0; n < most; ++n) {
        for (u32 l = 0; l < k_lanes; ++l) {
            if (l >= lanes || n >= pre[l]->count) {
                coef[l] = 0;
                for (u32 j = 0; j < 28; ++j) raw[j][l] = 0;
                continue;
            }
            const u8* block = block_at(pre[l]->address[n]);
            u32 filter = block_filter(block), shift = block_shift(block);
            coef[l] = (u32)(u16)k_filter_pairs[filter][0] | (u32)(u16)k_filter_pairs[filter][1] << 16;
            for (u32 b = 0; b < 14; ++b) {
                u32 byte = block[2 + b];
                raw[2 * b][l] = (s16)(u16)(byte << 12) >> shift;
                raw[2 * b + 1][l] = (s16)(u16)((byte >> 4) << 12) >> shift;
            }
        }
        const Lanes c = lanes_load(coef);
        for (u32 j = 0; j < 28; ++j) {
            Lanes sum = lanes_add(lanes_madd16(h, c), round);
            Lanes packed = lanes_pack16(lanes_add(lanes_sra(sum, 6), lanes_load(raw[j])));
            h = lanes_interleave16(packed, prev);
            prev = packed;
            lanes_store16(out[j], packed);
        }
        for (u32 l = 0; l < lanes; ++l)
            if (n < pre[l]->count)
                for (u32 j = 0; j < 28; ++j) pre[l]->samples[n][j] = out[j][l];
    }
#else
    for (u32 l = 0; l < lanes; ++l) {
        s32 h1 = pre[l]->hist1, h2 = pre[l]->hist2;
        for (u32 n = 0; n < pre[l]->count; ++n) decode_samples(block_at(pre[l]->address[n]), &h1, &h2, pre[l]->samples[n]);
    }
#endif
}

// The voice's stream in one call: four samples before the current block, then each block as it
// is decoded, one after another. The four interpolation samples are stream[block + index ..
// block + index + 3], so going on into the next block is `block += 28` with index 28 -> 0.
struct VoiceStream {
    f32 samples[32 + 28 * k_stream_blocks];
    u32 block;   // where the current block's window starts
    s32 index;   // the voice's decoded_index: 0..28 within the current block
    PreDecoded* pre;
};

KV_INLINE void stream_decode_next(VoiceStream* s, Spu2Core* core, u32 core_index, Spu2Voice* v) {
    s->block += 28;
    PreDecoded* pre = s->pre;
    // The planned block, when it is the one due from the history it was decoded from.
    const s16* samples = v->decoded;
    if (pre->taken < pre->count && pre->address[pre->taken] == v->next_addr &&
        (pre->taken ? pre->samples[pre->taken - 1][27] == v->hist1 && pre->samples[pre->taken - 1][26] == v->hist2
                    : pre->hist1 == v->hist1 && pre->hist2 == v->hist2)) {
        samples = pre->samples[pre->taken++];
        block_header(core, core_index, v, block_at(v->next_addr));
        memcpy(v->decoded, samples, sizeof v->decoded);
        v->hist1 = samples[27];
        v->hist2 = samples[26];
    } else {
        pre->taken = pre->count;
        decode_block(core, core_index, v);
    }
    // From the planned block itself: reading back what was just stored would wait on the stores.
    f32* d = s->samples + s->block + 4;
    for (u32 k = 0; k < 28; ++k) d[k] = (f32)samples[k];
    s->index = 1;
}

// What finishing the current block does; false when the voice stops there.
KV_INLINE bool block_finished(Spu2Core* core, Spu2Voice* v, u32 bit) {
    if (v->block_flags & 1) {
        core->end_flags |= bit;
        v->next_addr = v->loop_addr;
        if (!(v->block_flags & 2)) {
            v->env_level = 0;
            v->env_phase = ENV_OFF;
            return false;
        }
    } else {
        v->next_addr = (v->next_addr + 16) & SPU2_RAM_MASK;
    }
    return true;
}

// Takes `fetches` samples in order, decoding and finishing blocks on the way; the number taken
// before the voice stopped (it stops on the fetch that finishes a loop-end block without
// repeat), or `fetches`.
KV_INLINE u32 stream_fetch(VoiceStream* s, Spu2Core* core, u32 core_index, Spu2Voice* v, u32 bit, u32 fetches) {
    u32 taken = 0;
    while (taken < fetches) {
        if (s->index < 28) {
            u32 room = (u32)(28 - s->index), take = fetches - taken < room ? fetches - taken : room;
            s->index += (s32)take;
            taken += take;
        } else {
            stream_decode_next(s, core, core_index, v);
            taken += 1;
        }
        if (s->index == 28 && !block_finished(core, v, bit)) return taken;
    }
    return taken;
}

void mix_voice(Spu2Core* core, u32 core_index, u32 voice_index, bool reverb, f32* dry_left, f32* dry_right,
               f32* send_left, f32* send_right, u32 frames, PreDecoded* pre) {
    Spu2Voice* v = &core->voices[voice_index];
    u32 bit = 1u << voice_index;
    f32 gain_left = spu2_volume_gain(v->vol_left), gain_right = spu2_volume_gain(v->vol_right);
    f32 dl = (core->VMIXL & bit) ? gain_left : 0.0f;
    f32 dr = (core->VMIXR & bit) ? gain_right : 0.0f;
    f32 sl = reverb && (core->VMIXEL & bit) ? gain_left : 0.0f;
    f32 sr = reverb && (core->VMIXER & bit) ? gain_right : 0.0f;
    bool sends = sl != 0.0f || sr != 0.0f;
    u32 step = v->pitch > 0x3FFF ? 0x3FFF : v->pitch;
    constexpr f32 k_level_scale = 1.0f / 1073741824.0f;  // 2^-30: sample x level to full scale

    // The hot state lives in locals for the whole call and goes back at the end.
    u32 pc = v->pitch_counter;
    VoiceStream s;
    s.pre = pre;
    s.block = 0;
    s.index = v->decoded_index;
    if (s.index < 0 || s.index > 28) s.index = 28;
    for (u32 k = 0; k < 28; ++k) s.samples[4 + k] = (f32)v->decoded[k];
    for (u32 k = 0; k < 4; ++k) s.samples[s.index + k] = (f32)v->interp[k];
    s32 counter = v->env_counter;
    EnvPlan plan = env_plan(v);
    alignas(32) f32 out[SPU2_MAX_FRAMES];
    u32 produced = 0;
    f32 amplitude = (f32)v->env_level * k_level_scale;
    bool stopped = false;
    for (u32 i = 0; i < frames;) {
        // The frames up to the next envelope step only count it: their samples are fetched in
        // one go and interpolated together.
        u32 run = 0;
        if (!plan.full_step_due && counter + 1 < plan.period) {
            run = (u32)(plan.period - 1 - counter);
            if (run > frames - i) run = frames - i;
        }
        if (run) {
            u32 at = s.block + (u32)s.index;
            u32 fetches = (pc + step * run) >> 12;
            u32 taken = stream_fetch(&s, core, core_index, v, bit, fetches);
            if (taken < fetches) {
                // Stopped on the frame whose fetches reach `taken`: the frames before it play.
                u32 stop_frame = ((taken << 12) - pc + step - 1) / step;  // 1-based
                interpolate_run(out + i, s.samples, at, pc, step, amplitude, stop_frame - 1);
                produced = i + stop_frame - 1;
                pc = (pc + step * stop_frame) & 0xFFF;
                stopped = true;
                break;
            }
            interpolate_run(out + i, s.samples, at, pc, step, amplitude, run);
            pc = (pc + step * run) & 0xFFF;
            counter += (s32)run;
            i += run;
            produced = i;
            continue;
        }
        // A frame that steps the envelope.
        pc += step;
        u32 fetches = pc >> 12;
        pc &= 0xFFF;
        if (stream_fetch(&s, core, core_index, v, bit, fetches) < fetches) {
            stopped = true;
            break;
        }
        const f32* w = s.samples + s.block + s.index;
        out[i] = interpolate(w[0], w[1], w[2], w[3], pc, amplitude);
        produced = ++i;
        if (counter + 1 < plan.period && !plan.full_step_due) {
            counter += 1;
            continue;
        }
        v->env_counter = counter;
        envelope_step(v);
        counter = v->env_counter;
        if (v->env_phase == ENV_OFF) break;
        plan = env_plan(v);
        amplitude = (f32)v->env_level * k_level_scale;
    }
    v->pitch_counter = pc;
    v->decoded_index = s.index;
    for (u32 k = 0; k < 4; ++k) v->interp[k] = (s16)(s32)s.samples[s.block + s.index + k];
    if (!stopped) v->env_counter = counter;
    add_scaled(dry_left, out, dl, produced);
    add_scaled(dry_right, out, dr, produced);
    if (sends) {
        add_scaled(send_left, out, sl, produced);
        add_scaled(send_right, out, sr, produced);
    }
}

s16 iop_sample(u32 address) {
    const u8* ram = g_audio_iop.ram;
    return (s16)(ram[address & AUDIO_IOP_RAM_MASK] | ram[(address + 1) & AUDIO_IOP_RAM_MASK] << 8);
}

// The block-transfer input: a run of 1024-byte units, 256 left samples then 256 right ones.
void mix_stream(Spu2Core* core, u32 core_index, f32* dry_left, f32* dry_right, u32 frames) {
    f32 gain_left = spu2_volume_gain(core->stream_vol_left) / 32768.0f;
    f32 gain_right = spu2_volume_gain(core->stream_vol_right) / 32768.0f;
    u32 size = core->stream_size, half = size / 2;
    u32 pos = core->stream_pos;
    for (u32 i = 0; i < frames; ++i) {
        u32 a = (pos & ~1u) + core->stream_iop_addr;
        dry_left[i] += (f32)iop_sample(a) * gain_left;
        dry_right[i] += (f32)iop_sample(a + 0x200) * gain_right;
        u32 next = pos + 2;
        if ((next & 0x1FF) == 0) next = pos + 0x202;
        if (pos < half && next >= half) spu2_transfer_done(core_index);
        pos = next;
        if (pos >= size) {
            spu2_transfer_done(core_index);
            if (core->stream_loop) {
                pos = 0;
            } else {
                __atomic_store_n(&core->stream_pos, pos, __ATOMIC_RELAXED);
                __atomic_store_n(&core->stream_active, 0u, __ATOMIC_RELAXED);
                return;
            }
        }
        __atomic_store_n(&core->stream_pos, pos, __ATOMIC_RELAXED);
    }
}

// The reverb network at 24 kHz over the work area in sound memory.

// The work area seen from the current position: offsets in bytes, wrapping both ways.
struct WorkArea {
    u32 start, size, pos;
    u32 address(s64 x) const {
        s64 r = (s64)pos + x;
        // Taps lie within one turn of the area almost always; a division only otherwise.
        if (KV_UNLIKELY(r < 0 || r >= (s64)size)) {
            r %= (s64)size;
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

KV_INLINE f32 gain(u16 word) { return (f32)(s16)word / 32768.0f; }
KV_INLINE s64 tap(u16 word) { return (s64)word * 8; }

void reverb_step(Spu2Core* core) {
    using namespace spu2_preset;
    const u16* p = core->preset;
    WorkArea w{core->effect_start, core->effect_end - core->effect_start + 1, core->reverb_pos};
    core->reverb_prev_left = core->reverb_cur_left;
    core->reverb_prev_right = core->reverb_cur_right;
    f32 in_left = core->reverb_in_left * gain(p[IN_VOL_LEFT]);
    f32 in_right = core->reverb_in_right * gain(p[IN_VOL_RIGHT]);
    f32 iir = gain(p[IIR_VOL]), wall = gain(p[WALL_VOL]);

    // Reflections: same side, then cross side.
    auto reflect = [&](u16 dst, u16 src, f32 input) {
        f32 before = w.at(tap(dst) - 2);
        w.put(tap(dst), (w.at(tap(src)) * wall + input - before) * iir + before);
    };
    reflect(p[SAME_DST_LEFT], p[SAME_SRC_LEFT], in_left);
    reflect(p[SAME_DST_RIGHT], p[SAME_SRC_RIGHT], in_right);
    reflect(p[DIFF_DST_LEFT], p[DIFF_SRC_RIGHT], in_left);
    reflect(p[DIFF_DST_RIGHT], p[DIFF_SRC_LEFT], in_right);

    // Combs, then the two all-pass stages.
    s64 apf1_off = tap(p[APF1_OFFSET]), apf2_off = tap(p[APF2_OFFSET]);
    f32 apf1_vol = gain(p[APF1_VOL]), apf2_vol = gain(p[APF2_VOL]);
    auto side = [&](u32 right) -> f32 {
        f32 sum = w.at(tap(p[COMB1_LEFT + right])) * gain(p[COMB1_VOL]) + w.at(tap(p[COMB2_LEFT + right])) * gain(p[COMB2_VOL]) +
                  w.at(tap(p[COMB3_LEFT + right])) * gain(p[COMB3_VOL]) + w.at(tap(p[COMB4_LEFT + right])) * gain(p[COMB4_VOL]);
        s64 apf1 = tap(p[APF1_LEFT + right]), apf2 = tap(p[APF2_LEFT + right]);
        f32 a = sum - w.at(apf1 - apf1_off) * apf1_vol;
        w.put(apf1, a);
        f32 b = w.at(apf1 - apf1_off) + a * apf1_vol - w.at(apf2 - apf2_off) * apf2_vol;
        w.put(apf2, b);
        return w.at(apf2 - apf2_off) + b * apf2_vol;
    };
    core->reverb_cur_left = side(0);
    core->reverb_cur_right = side(1);

    core->reverb_pos = (core->reverb_pos + 2) % w.size;
    core->reverb_in_left = core->reverb_in_right = 0.0f;
}

void reverb_run(Spu2Core* core, const f32* send_left, const f32* send_right, f32* dry_left, f32* dry_right,
                u32 frames) {
    f32 vol_left = (f32)(s16)core->effect_vol_left / (32768.0f * 32768.0f);
    f32 vol_right = (f32)(s16)core->effect_vol_right / (32768.0f * 32768.0f);
    for (u32 i = 0; i < frames; ++i) {
        // Two frames summed are their average at 16-bit scale.
        core->reverb_in_left += send_left[i] * 16384.0f;
        core->reverb_in_right += send_right[i] * 16384.0f;
        f32 out_left, out_right;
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

void mix_core(Spu2Core* core, u32 core_index, f32* dry_left, f32* dry_right, u32 frames) {
    bool reverb = (core->attr & 2) && core->effect_mode != 0 && core->effect_start < core->effect_end;
    alignas(32) f32 send_left[SPU2_MAX_FRAMES], send_right[SPU2_MAX_FRAMES];
    if (reverb) {
        memset(send_left, 0, frames * sizeof(f32));
        memset(send_right, 0, frames * sizeof(f32));
    }
    for (u32 first = 0; first < SPU2_VOICES; first += k_lanes) {
        u32 lanes = SPU2_VOICES - first < k_lanes ? SPU2_VOICES - first : k_lanes;
        PreDecoded pre[k_lanes];
        PreDecoded* lane[k_lanes];
        for (u32 l = 0; l < lanes; ++l) {
            lane[l] = &pre[l];
            pre[l].count = pre[l].taken = 0;
            if (core->voices[first + l].env_phase != ENV_OFF) plan_blocks(&core->voices[first + l], frames, &pre[l]);
        }
        decode_planned(lane, lanes);
        for (u32 l = 0; l < lanes; ++l)
            if (core->voices[first + l].env_phase != ENV_OFF)
                mix_voice(core, core_index, first + l, reverb, dry_left, dry_right, send_left, send_right, frames, &pre[l]);
    }
    if (reverb) reverb_run(core, send_left, send_right, dry_left, dry_right, frames);
    if (core->stream_active && core->stream_size) mix_stream(core, core_index, dry_left, dry_right, frames);
}

}  // namespace

extern const Spu2Kernels SPU2_KERNELS = {mix_core, decode_block, envelope_step, reverb_run};
