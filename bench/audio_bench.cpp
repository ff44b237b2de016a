// Sound speed: SPU2 rendering of 48 voices with reverb on both cores, as a multiple of real
// time, and one mixer pass of 4096 frames over 16 ADX voices.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "audio/adxi_internal.h"
#include "audio/audio_internal.h"
#include "audio/spu2_internal.h"
#include "iop/iop.h"
#include "iop/iop_ram.h"
#include "runtime/log.h"

namespace {

u64 g_allocations;

u32 sd_id(u32 reg, u32 core, u32 voice = 0) { return reg << 8 | voice << 1 | core; }

// A looping sample of 64 blocks with every filter, and all 48 voices on it, sending to both
// dry sides and to the reverb of each core. Pitches: spread over 0x0800-0x1760 (0.5 to 1.46
// samples a frame, where sampled sounds of 22.05 to 48 kHz and their bends lie), or all at
// the 0x3FFF limit (almost four samples a frame, the worst case).
void set_up_spu2(bool fastest) {
    g_verbosity = 0;
    spu2_init();
    u8 block[16];
    u32 seed = 12345;
    for (u32 b = 0; b < 64; ++b) {
        block[0] = (u8)((b % 5) << 4 | (2 + b % 8));
        block[1] = b == 0 ? 4 : b == 63 ? 3 : 0;
        for (u32 i = 2; i < 16; ++i) {
            seed = seed * 1103515245 + 12345;
            block[i] = (u8)(seed >> 16);
        }
        spu2_write_ram(0x10000 + 16 * b, block, 16);
    }
    for (u32 c = 0; c < 2; ++c) {
        for (u32 v = 0; v < SPU2_VOICES; ++v) {
            spu2_set_addr(sd_id(32, c, v), 0x10000 + 16 * ((v * 7) % 64));
            spu2_set_param(sd_id(0, c, v), 0x1000);
            spu2_set_param(sd_id(1, c, v), 0x1000);
            spu2_set_param(sd_id(2, c, v), fastest ? 0x3FFF : (u16)(0x0800 + 0x00A0 * v));
            spu2_set_param(sd_id(3, c, v), 0x00FF);
            spu2_set_param(sd_id(4, c, v), 0x1F1F);
        }
        for (u32 reg = 24; reg <= 27; ++reg) spu2_set_switch(sd_id(reg, c), 0xFFFFFF);
        spu2_set_param(sd_id(9, c), 0x3FFF);
        spu2_set_param(sd_id(10, c), 0x3FFF);
        spu2_set_core_attr(sd_id(0, c) | 1 << 1, 1);
        spu2_set_effect_attr(c, 0x105, 0x3000, 0x3000, 0, 0);
        spu2_set_switch(sd_id(21, c), 0xFFFFFF);
    }
}

void BM_Spu2Render48VoicesWithReverb(benchmark::State& state) {
    set_up_spu2(state.range(0) != 0);
    alignas(32) f32 out[2 * 64];
    u64 active = 0;
    for (auto _ : state) {
        memset(out, 0, sizeof out);
        spu2_render(out, 64);
        benchmark::DoNotOptimize(out);
    }
    for (const Spu2Core& core : g_spu2_cores)
        for (const Spu2Voice& v : core.voices) active += v.env_phase != ENV_OFF;
    state.counters["voices_active"] = (f64)active;
    // Seconds of sound per second of work: the multiple of real time.
    state.counters["x_realtime"] = benchmark::Counter(64.0 / 48000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Spu2Render48VoicesWithReverb)->ArgName("max_pitch")->Arg(0)->Arg(1);

// 16 stereo voices on all 32 rings, each ring holding plenty of PCM; every pass starts from a
// full queue, so each consumes 4096 frames of every ring.
void BM_MixerPass4096Frames16AdxVoices(benchmark::State& state) {
    g_verbosity = 0;
    iop_connect();  // the ADX player reads the IOP's memory
    adxi_reset_for_test();
    u8* ram = iop_ram();
    for (u32 i = 0; i < IOP_RAM_SIZE; ++i) ram[i] = (u8)(i * 7);
    for (u32 r = 0; r < SJX_RINGS; ++r) {
        SjxRing& ring = g_adxi.rings[r];
        ring.active = 1;
        ring.remote_id = 0x100 + r;
    }
    for (u32 v = 0; v < ADX_VOICES; ++v) {
        AdxVoice& voice = g_adxi.voices[v];
        voice = AdxVoice{};
        voice.active = voice.playing = 1;
        voice.handle = 0x180000 + 0x100 * v;
        voice.left_ring = 0x100 + 2 * v;
        voice.right_ring = 0x100 + 2 * v + 1;
        voice.channels = 2;
        voice.rate = v & 1 ? 44100 : 48000;
        voice.volume = 0.5f;
    }
    alignas(64) static f32 mix[2 * AUDIO_MAX_FRAMES];
    u64 allocations = 0;
    for (auto _ : state) {
        for (u32 r = 0; r < SJX_RINGS; ++r) {
            SjxRing& ring = g_adxi.rings[r];
            ring.pending_head = 0;
            ring.pending_count = 4;
            for (u32 k = 0; k < 4; ++k) ring.pending[k] = {0x10000 * (r % 30) + 0x2000 * k, 0x2000};
            ring.done_count = 0;
        }
        u64 before = g_allocations;
        audio_mix_pass(mix, AUDIO_MAX_FRAMES);
        allocations += g_allocations - before;
        benchmark::DoNotOptimize(mix);
    }
    state.counters["allocations"] = (f64)allocations;
}
BENCHMARK(BM_MixerPass4096Frames16AdxVoices)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counts heap allocations made through operator new while the benchmarks run.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    ++g_allocations;
    void* p = malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void operator delete(void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
