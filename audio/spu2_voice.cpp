// The SPU2 voice engine's state, key on and off, and the render; the mix itself is in
// audio/spu2_mix.cpp.
#include <cstring>

#include "audio/audio_internal.h"
#include "audio/spu2_internal.h"
#include "runtime/log.h"

// Holds the sound memory, both cores, the pending interrupt flag and the mutex that guards them,
// and turns voice state into output. Decoding, envelopes and mixing go through a kernel table
// picked at startup to suit the processor. Key on and key off only prepare voice state, which the
// kernels then advance as they mix. Those two and spu2_mix_core take no lock, so their caller must
// hold g_spu2_mutex, as spu2_render does.
alignas(64) s16 g_spu2_ram[SPU2_RAM_SIZE / 2];
Spu2Core g_spu2_cores[2];
u32 g_spu2_irq_pending;
std::mutex g_spu2_mutex;

#if defined(KVORAN_SPU2_AVX2)
bool spu2_cpu_has_avx2() {
    // Needed because this runs during static initialisation, possibly before the runtime has
    // filled in the processor data that the checks below read.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
#else
bool spu2_cpu_has_avx2() { return false; }
#endif

// Chosen once, before the clock thread or any test runs.
const Spu2Kernels* g_spu2_kernels = spu2_cpu_has_avx2() ? &g_spu2_kernels_avx2 : &g_spu2_kernels_baseline;

void spu2_decode_block(Spu2Core* core, u32 core_index, Spu2Voice* v) { g_spu2_kernels->decode_block(core, core_index, v); }

void spu2_envelope_step(Spu2Voice* v) { g_spu2_kernels->envelope_step(v); }

// Restarts every voice whose bit is set, even one that is still sounding.
void spu2_key_on(u32 core_index, u32 mask) {
    Spu2Core* core = &g_spu2_cores[core_index & 1];
    for (u32 n = 0; n < SPU2_VOICES; ++n) {
        if (!(mask & (1u << n))) continue;
        Spu2Voice* v = &core->voices[n];
        if (g_verbosity > 2)
            log_line("spu2", "key on %d:%02d at %06X pitch %04X adsr %04X %04X vol %04X %04X mix %d%d", (int)(core_index & 1),
                     (int)n, v->start_addr, v->pitch, v->adsr1, v->adsr2, v->vol_left, v->vol_right,
                     (int)((core->VMIXL >> n) & 1), (int)((core->VMIXR >> n) & 1));
        // An SPU2 ADPCM block decodes to 28 samples, so this index marks the current block as used
        // up and playback begins with a fresh one.
        v->decoded_index = 28;
        v->pitch_counter = 0;
        v->next_addr = v->start_addr;
        // The decoder predicts from its last two samples; clearing them keeps the previous sound
        // out of the new one.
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
        // A voice that is already off is skipped, otherwise it would be brought back into its
        // release phase.
        if (!(mask & (1u << n)) || v->env_phase == ENV_OFF) continue;
        // The level is left alone, so the release fades from wherever the envelope stands.
        v->env_phase = ENV_RELEASE;
        v->env_counter = 0;
    }
}

void spu2_init() {
    {
        std::lock_guard<std::mutex> lock(g_spu2_mutex);
        memset(g_spu2_cores, 0, sizeof g_spu2_cores);
        // This has to follow the memset, which would leave the index at 0. Sound memory itself is
        // not cleared.
        for (Spu2Core& core : g_spu2_cores)
            for (Spu2Voice& v : core.voices) v.decoded_index = 28;
        // Each core gets its own 128 KiB block at the top of memory. The largest preset takes 6148
        // * 16 = 98368 bytes, so the two work areas don't overlap.
        g_spu2_cores[0].effect_end = 0x1DFFFF;
        g_spu2_cores[1].effect_end = 0x1FFFFF;
    }
    log_line("spu2", "init");
}

void spu2_mix_core(u32 core_index, f32* dry_left, f32* dry_right, u32 frames) {
    core_index &= 1;
    if (frames > SPU2_MAX_FRAMES) frames = SPU2_MAX_FRAMES;
    g_spu2_kernels->mix_core(&g_spu2_cores[core_index], core_index, dry_left, dry_right, frames);
}

// Adds to out, which is interleaved stereo, and does not overwrite it. Frames beyond
// SPU2_MAX_FRAMES are not rendered and their part of out stays untouched.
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
            // Copied under the lock so that the gains and the final sum can be worked out after it
            // is released.
            master[c][0] = g_spu2_cores[c].master_vol_left;
            master[c][1] = g_spu2_cores[c].master_vol_right;
        }
    }
    // Core 0 reaches the output through core 1's master volume as well.
    f32 g0l = spu2_volume_gain(master[0][0]), g0r = spu2_volume_gain(master[0][1]);
    f32 g1l = spu2_volume_gain(master[1][0]), g1r = spu2_volume_gain(master[1][1]);
    for (u32 i = 0; i < frames; ++i) {
        // With both master gains at 0.5, 0.8 from core 0 and 0.2 from core 1 add (0.4 + 0.2) * 0.5
        // = 0.3.
        out[2 * i] += (left0[i] * g0l + left1[i]) * g1l;
        out[2 * i + 1] += (right0[i] * g0r + right1[i]) * g1r;
    }
}
