// Local-to-local transfers: the battle frame's two 256 x 256 copies of PSMT4HH into PSMT4, and
// copies within one format, by blocks and pixel by pixel (the reference), in pixels a second.
#include <benchmark/benchmark.h>

#include "gs/gs_regs.h"
#include "gs/local_memory.h"
#include "gs/transfer.h"

namespace {

struct Copy {
    u32 sbp, sbw, spsm, dbp, dbw, dpsm, w, h;
};

// The source at (0, 0), the destination at (0, 0) of its buffer.
void set_copy(const Copy& c) {
    GsRegisterFile& r = g_gs_regs;
    r.bitbltbuf = (u64)c.sbp | (u64)c.sbw << 16 | (u64)c.spsm << 24 | (u64)c.dbp << 32 | (u64)c.dbw << 48 | (u64)c.dpsm << 56;
    r.trxpos = 0;
    r.dsax = r.dsay = 0;
    r.rrw = c.w;
    r.rrh = c.h;
}

const Copy k_copies[] = {
    {0x2000, 4, PSMT4HH, 0x3000, 4, PSMT4, 256, 256},  // the battle frame's
    {0x2000, 4, PSMCT32, 0x3000, 4, PSMCT32, 256, 256},
    {0x2000, 4, PSMCT16, 0x3000, 4, PSMCT16S, 256, 256},
    {0x2000, 4, PSMT8, 0x3000, 4, PSMT8H, 256, 256},
};

void copy_bench(benchmark::State& state, void (*copy)()) {
    const Copy& c = k_copies[state.range(0)];
    for (u32 i = 0; i < GS_LOCAL_BYTES; ++i) g_gs_local[i] = (u8)(i * 2654435761u >> 13);
    set_copy(c);
    for (auto _ : state) {
        copy();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((int64_t)state.iterations() * c.w * c.h);
    state.SetLabel("psm " + std::to_string(c.spsm) + " to " + std::to_string(c.dpsm));
}

void BM_LocalCopyByBlocks(benchmark::State& state) { copy_bench(state, gs_local_copy); }
void BM_LocalCopyByPixels(benchmark::State& state) { copy_bench(state, gs_local_copy_by_pixels); }
BENCHMARK(BM_LocalCopyByBlocks)->DenseRange(0, 3);
BENCHMARK(BM_LocalCopyByPixels)->DenseRange(0, 3);

}  // namespace
