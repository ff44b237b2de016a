// The SPU2 voice engine: ADPCM decoding, pitch and interpolation, envelopes and the core mix.
#include <cstring>

#include "audio/audio_internal.h"
#include "audio/spu2_internal.h"
#include "runtime/log.h"

alignas(64) s16 g_spu2_ram[SPU2_RAM_SIZE / 2];
Spu2Core g_spu2_cores[2];
u32 g_spu2_irq_pending;
std::mutex g_spu2_mutex;

namespace {

constexpr s32 k_filter_pairs[5][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};

s16 clamp16(s32 v) { return (s16)(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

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

// The voice's samples into one mix array: a loop the compiler turns into vector code.
KV_INLINE void add_scaled(f32* __restrict dst, const f32* __restrict src, f32 gain, u32 n) {
    if (gain == 0.0f) return;
    for (u32 i = 0; i < n; ++i) dst[i] += src[i] * gain;
}

void mix_voice(Spu2Core* core, u32 core_index, u32 voice_index, bool reverb, f32* dry_left, f32* dry_right,
               f32* send_left, f32* send_right, u32 frames) {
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

    // The hot state lives in locals for the whole call and goes back at the end. The stream
    // around the current block is one array: window[j] is the sample j - 4 places from the
    // block's first, so the four interpolation samples after `index` fetches are
    // window[index .. index + 3], and fetching within the block is one addition.
    u32 pc = v->pitch_counter;
    s32 index = v->decoded_index;
    if (index < 0 || index > 28) index = 28;
    f32 window[32];
    for (u32 k = 0; k < 28; ++k) window[4 + k] = (f32)v->decoded[k];
    for (u32 k = 0; k < 4; ++k) window[index + k] = (f32)v->interp[k];
    s32 counter = v->env_counter;
    EnvPlan plan = env_plan(v);
    alignas(32) f32 out[SPU2_MAX_FRAMES];
    u32 produced = 0;
    f32 amplitude = (f32)v->env_level * k_level_scale;
    bool stopped = false;
    for (u32 i = 0; i < frames; ++i) {
        pc += step;
        u32 fetches = pc >> 12;
        pc &= 0xFFF;
        if (index + (s32)fetches < 28) {
            index += (s32)fetches;
        } else {
            // One sample at a time across the block's end.
            for (u32 f = 0; f < fetches; ++f) {
                if (index < 28) {
                    ++index;
                } else {
                    for (u32 k = 0; k < 4; ++k) window[k] = window[index + k];
                    spu2_decode_block(core, core_index, v);
                    for (u32 k = 0; k < 28; ++k) window[4 + k] = (f32)v->decoded[k];
                    index = 1;
                }
                if (index < 28) continue;
                if (v->block_flags & 1) {
                    core->end_flags |= bit;
                    v->next_addr = v->loop_addr;
                    if (!(v->block_flags & 2)) {
                        // A voice that has just stopped decodes nothing more.
                        v->env_level = 0;
                        v->env_phase = ENV_OFF;
                        stopped = true;
                        break;
                    }
                } else {
                    v->next_addr = (v->next_addr + 16) & SPU2_RAM_MASK;
                }
            }
            if (stopped) break;
        }
        f32 f0 = window[index], f1 = window[index + 1], f2 = window[index + 2], f3 = window[index + 3];
        // Catmull-Rom between s1 and s2.
        f32 t = (f32)pc * (1.0f / 4096.0f);
        f32 value = f1 + 0.5f * t * ((f2 - f0) + t * ((2.0f * f0 - 5.0f * f1 + 4.0f * f2 - f3) + t * (3.0f * (f1 - f2) + f3 - f0)));
        out[i] = value * amplitude;
        produced = i + 1;
        // Envelope: count, or step when the plan says so.
        if (counter + 1 < plan.period && !plan.full_step_due) {
            counter += 1;
            continue;
        }
        v->env_counter = counter;
        spu2_envelope_step(v);
        counter = v->env_counter;
        if (v->env_phase == ENV_OFF) break;
        plan = env_plan(v);
        amplitude = (f32)v->env_level * k_level_scale;
    }
    v->pitch_counter = pc;
    v->decoded_index = index;
    for (u32 k = 0; k < 4; ++k) v->interp[k] = (s16)(s32)window[index + k];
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

}  // namespace

void spu2_decode_block(Spu2Core* core, u32 core_index, Spu2Voice* v) {
    u32 base = v->next_addr & 0x1FFFF0;
    const u8* block = spu2_ram_bytes() + base;
    u32 filter = (block[0] >> 4) & 7;
    if (filter > 4) filter = 4;
    u32 shift = block[0] & 0xF;
    if (shift >= 13) shift = 9;
    v->block_flags = block[1];
    if (v->block_flags & 4) v->loop_addr = v->next_addr & ~0xFu;
    if ((core->attr & 4) && (v->next_addr ^ core->irq_addr) < 16)
        __atomic_fetch_or(&g_spu2_irq_pending, 1u << core_index, __ATOMIC_ACQ_REL);
    s32 f0 = k_filter_pairs[filter][0], f1 = k_filter_pairs[filter][1];
    s32 h1 = v->hist1, h2 = v->hist2;
    for (u32 j = 0; j < 28; ++j) {
        u32 byte = block[2 + j / 2];
        u32 nibble = (j & 1) ? byte >> 4 : byte & 0xF;
        s32 raw = (s16)(u16)(nibble << 12) >> shift;
        s32 sample = raw + ((h1 * f0 + h2 * f1 + 32) >> 6);
        // Rarely out of range: a branch keeps the clamp off the history's dependency chain.
        if (KV_UNLIKELY((u32)(sample + 32768) > 0xFFFF)) sample = clamp16(sample);
        v->decoded[j] = (s16)sample;
        h2 = h1;
        h1 = sample;
    }
    v->hist1 = (s16)h1;
    v->hist2 = (s16)h2;
}

void spu2_envelope_step(Spu2Voice* v) {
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

void spu2_key_on(u32 core_index, u32 mask) {
    Spu2Core* core = &g_spu2_cores[core_index & 1];
    for (u32 n = 0; n < SPU2_VOICES; ++n) {
        if (!(mask & (1u << n))) continue;
        Spu2Voice* v = &core->voices[n];
        if (g_verbosity > 2)
            log_line("spu2", "key on %d:%02d at %06X pitch %04X adsr %04X %04X vol %04X %04X mix %d%d", (int)(core_index & 1),
                     (int)n, v->start_addr, v->pitch, v->adsr1, v->adsr2, v->vol_left, v->vol_right,
                     (int)((core->VMIXL >> n) & 1), (int)((core->VMIXR >> n) & 1));
        v->decoded_index = 28;
        v->pitch_counter = 0;
        v->next_addr = v->start_addr;
        v->hist1 = v->hist2 = 0;
        v->env_level = 0;
        v->env_phase = ENV_ATTACK;
        memset(v->interp, 0, sizeof v->interp);
        v->env_counter = 0;
        core->end_flags &= ~(1u << n);
    }
}

void spu2_key_off(u32 core_index, u32 mask) {
    Spu2Core* core = &g_spu2_cores[core_index & 1];
    for (u32 n = 0; n < SPU2_VOICES; ++n) {
        Spu2Voice* v = &core->voices[n];
        if (!(mask & (1u << n)) || v->env_phase == ENV_OFF) continue;
        v->env_phase = ENV_RELEASE;
        v->env_counter = 0;
    }
}

void spu2_init() {
    {
        std::lock_guard<std::mutex> lock(g_spu2_mutex);
        memset(g_spu2_cores, 0, sizeof g_spu2_cores);
        for (Spu2Core& core : g_spu2_cores)
            for (Spu2Voice& v : core.voices) v.decoded_index = 28;
        g_spu2_cores[0].effect_end = 0x1DFFFF;
        g_spu2_cores[1].effect_end = 0x1FFFFF;
    }
    log_line("spu2", "init");
}

void spu2_mix_core(u32 core_index, f32* dry_left, f32* dry_right, u32 frames) {
    core_index &= 1;
    Spu2Core* core = &g_spu2_cores[core_index];
    if (frames > SPU2_MAX_FRAMES) frames = SPU2_MAX_FRAMES;
    bool reverb = (core->attr & 2) && core->effect_mode != 0 && core->effect_start < core->effect_end;
    alignas(32) f32 send_left[SPU2_MAX_FRAMES], send_right[SPU2_MAX_FRAMES];
    if (reverb) {
        memset(send_left, 0, frames * sizeof(f32));
        memset(send_right, 0, frames * sizeof(f32));
    }
    for (u32 n = 0; n < SPU2_VOICES; ++n)
        if (core->voices[n].env_phase != ENV_OFF)
            mix_voice(core, core_index, n, reverb, dry_left, dry_right, send_left, send_right, frames);
    if (reverb) spu2_reverb_run(core, send_left, send_right, dry_left, dry_right, frames);
    if (core->stream_active && core->stream_size) mix_stream(core, core_index, dry_left, dry_right, frames);
}

void spu2_render(f32* out, u32 frames) {
    alignas(32) f32 left0[SPU2_MAX_FRAMES] = {}, right0[SPU2_MAX_FRAMES] = {};
    alignas(32) f32 left1[SPU2_MAX_FRAMES] = {}, right1[SPU2_MAX_FRAMES] = {};
    u16 master[2][2];
    {
        std::lock_guard<std::mutex> lock(g_spu2_mutex);
        if (frames > SPU2_MAX_FRAMES) frames = SPU2_MAX_FRAMES;
        spu2_mix_core(0, left0, right0, frames);
        spu2_mix_core(1, left1, right1, frames);
        for (u32 c = 0; c < 2; ++c) {
            master[c][0] = g_spu2_cores[c].master_vol_left;
            master[c][1] = g_spu2_cores[c].master_vol_right;
        }
    }
    // Core 0 reaches the output through core 1's master volume as well.
    f32 g0l = spu2_volume_gain(master[0][0]), g0r = spu2_volume_gain(master[0][1]);
    f32 g1l = spu2_volume_gain(master[1][0]), g1r = spu2_volume_gain(master[1][1]);
    for (u32 i = 0; i < frames; ++i) {
        out[2 * i] += (left0[i] * g0l + left1[i]) * g1l;
        out[2 * i + 1] += (right0[i] * g0r + right1[i]) * g1r;
    }
}
