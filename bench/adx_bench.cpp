// ADX block decoding through the guest functions: the mono block decoder and the stereo one (two
// planes) over random code blocks with the prediction of a 500 Hz cutoff at 44100 Hz (goal: at
// least 10 million samples per second, one core).
#include <benchmark/benchmark.h>

#include "guest/cri_adx/cri_adx.h"
#include "tests/support/guest_harness.h"

namespace {

using namespace guest;

constexpr u32 IN = 0x00400000, OUT0 = 0x00800000, OUT1 = 0x00900000, HIST = 0x00A00000, KEY = 0x00A00010;
constexpr u32 BLOCKS = 1024;

struct AdxBench {
    testing_support::GuestHarness h;
    s32 coef1 = 0, coef2 = 0;
    AdxBench() {
        g_release_index = 0;
        GuestContext* ctx = &h.ctx;
        for (u32 i = 0; i < 16; ++i) st<s32>(ctx, adxb_nibble_table + 4 * i, i < 8 ? (s32)i : (s32)i - 16);
        u32 x = 12345;
        for (u32 b = 0; b < 2 * BLOCKS; ++b) {
            for (u32 i = 0; i < 18; ++i) {
                x = x * 1103515245u + 12345u;
                u8 v = (u8)(x >> 16);
                st<u8>(ctx, IN + 18 * b + i, i == 0 ? (u8)(v & 0x03) : v);  // small scales, no end bit
            }
        }
        call(ctx, func_002479B0, 0, 500u, 44100u, HIST + 32, HIST + 34);
        coef1 = ld<s16>(ctx, HIST + 32);
        coef2 = ld<s16>(ctx, HIST + 34);
    }
};

AdxBench& bench() {
    static AdxBench b;
    return b;
}

void BM_AdxMonoBlocks(benchmark::State& state) {
    AdxBench& b = bench();
    GuestContext* ctx = &b.h.ctx;
    for (auto _ : state) {
        adx_call9(ctx, func_002484A0, 0, IN, BLOCKS, OUT0, HIST, (u32)b.coef1, (u32)b.coef2, KEY, 0u, 0u);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((s64)state.iterations() * BLOCKS * 32);
}
BENCHMARK(BM_AdxMonoBlocks);

// Blocks of both channels in turn: the count covers both, the items are samples of both planes.
void BM_AdxStereoBlocks(benchmark::State& state) {
    AdxBench& b = bench();
    GuestContext* ctx = &b.h.ctx;
    for (auto _ : state) {
        adx_call11(ctx, func_00248D90, 0, IN, 2 * BLOCKS, OUT0, HIST, OUT1, HIST + 4, (u32)b.coef1, (u32)b.coef2, KEY,
                   0u, 0u);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((s64)state.iterations() * 2 * BLOCKS * 32);
}
BENCHMARK(BM_AdxStereoBlocks);

}  // namespace
