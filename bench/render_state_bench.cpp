// Packet building for one frame: 2,000 state-packet sends (blend, test, texture and scissor
// packets) and 500 VU1 mesh batches (five strips of 100 batches) into one draw chain, then the
// flip that closes it. Goal: under 1 ms a frame.
#include <benchmark/benchmark.h>

#include "tests/guest/render_state/rs_fakes.h"

// The benchmark reaches its guest functions by name: no table of its own beside the fakes.
extern const GuestTableSet g_rs_bench_tables;
const GuestTableSet g_rs_bench_tables{};

namespace {

using namespace guest;

void BM_FramePackets(benchmark::State& state) {
    testing_support::GuestHarness h;
    rs_test::rs_install(h);
    // The strip class's operations its constructor reaches through its table.
    h.add(0x002B3840, func_002B3840, "func_002B3840");
    h.add(0x002B3720, func_002B3720, "func_002B3720");
    GuestContext* ctx = &h.ctx;
    auto call0 = [&](GuestFunction fn, auto... args) { return call(ctx, fn, 0x00100008u, args...); };
    u32 at = 0x00C00000;
    auto mem = [&](u32 bytes) {
        u32 a = at;
        at += (bytes + 15) & ~15u;
        return a;
    };
    u32 chain = mem(ChainBuffer::size_of);
    call0(func_002AECD0, chain, 16384u);
    u32 blend = mem(96), test = mem(48), tex = mem(80), scissor = mem(48);
    call0(func_002B1080, blend);
    call0(func_002B1430, test);
    call0(func_002B1950, tex);
    call0(func_002B1560, scissor, 0u, 639u, 0u, 447u);
    // Five strips of 216 x 100 + 2 vertices: 100 batches of 218 each.
    u32 meshes[5];
    for (u32& m : meshes) {
        m = mem(160);
        call0(func_002B38F0, m, 21602u);
    }
    u64 qwords = 0;
    for (auto _ : state) {
        for (u32 i = 0; i < 500; ++i) {
            call0(func_002B0F40, blend, chain);
            call0(func_002B12C0, test, chain);
            call0(func_002B1630, tex, chain);
            call0(func_002B14A0, scissor, chain);
        }
        for (u32 m : meshes) call0(func_002B35B0, m, chain);
        qwords = (ChainBuffer::write.get(ctx, chain) - ChainBuffer::half_start.get(ctx, chain)) / 16;
        benchmark::DoNotOptimize(call0(func_00240B60, chain));
    }
    state.counters["chain_qwords"] = (double)qwords;
}
BENCHMARK(BM_FramePackets)->Unit(benchmark::kMicrosecond);

}  // namespace
