// The CMPS blocks' LZSS decoder through its guest function: output bytes per second for 1 MiB
// of mixed literals and 18-byte references (goal: at least 100 MB/s).
#include <benchmark/benchmark.h>

#include <vector>

#include "guest/object_lists/object_lists.h"
#include "tests/support/guest_harness.h"

namespace {

using namespace guest;

constexpr u32 SRC = 0x00400000, DST = 0x00800000;
constexpr u32 OUT_BYTES = 1u << 20;

testing_support::GuestHarness& harness() {
    static testing_support::GuestHarness h;
    return h;
}

// Groups of four literals and four references to 20 bytes back, 18 bytes each.
void write_stream() {
    GuestContext* ctx = &harness().ctx;
    u32 at = SRC, produced = 0, r = 4078, seed = 12345;
    while (produced < OUT_BYTES) {  // no poll: builds the fixture on the host
        st<u8>(ctx, at++, 0x55);
        for (int item = 0; item < 8; ++item) {  // no poll: eight items of a group
            if ((item & 1) == 0) {
                seed = seed * 1103515245u + 12345u;
                st<u8>(ctx, at++, (u8)(seed >> 16));
                r = (r + 1) & 0xFFF;
                produced += 1;
            } else {
                u32 pos = (r - 20) & 0xFFF;
                st<u8>(ctx, at++, (u8)pos);
                st<u8>(ctx, at++, (u8)(((pos >> 4) & 0xF0) | 15));
                r = (r + 18) & 0xFFF;
                produced += 18;
            }
        }
    }
}

void BM_CmpsDecode(benchmark::State& state) {
    GuestContext* ctx = &harness().ctx;
    write_stream();
    for (auto _ : state) {
        call(ctx, func_00173610, 0, SRC, DST, OUT_BYTES);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((s64)state.iterations() * OUT_BYTES);
}

}  // namespace

BENCHMARK(BM_CmpsDecode);
BENCHMARK_MAIN();
