// VU1 speed in instruction pairs per second, on one synthetic transform-and-kick program (64
// vertices through a matrix, the perspective divide and FTOI4 into a GIF packet, then XGKICK):
// the interpreter, the translated program called directly, and the run driver's whole native
// path (lookup and hop loop included). XGKICK goes nowhere, so only the VU is measured.
#include <benchmark/benchmark.h>

#include "tests/fixtures/vu_programs.h"
#include "vu/vu.h"
#include "vu/vu_internal.h"

extern const Vu1BuiltinTable g_vu_bench_table;

namespace {

constexpr u32 k_top = 0x40;
constexpr u32 k_vertices = 64;

void no_kick(const u8*, u32) {}

struct Bench {
    int (*program)(Vu*) = nullptr;
    u32 start = 0;
    u64 pairs_per_run = 0;

    Bench() {
        fixtures::VuSuite suite = fixtures::vu_bench_suite();
        start = suite.images[0].starts[0];
        memcpy(vu1_micro, suite.images[0].micro.data(), sizeof vu1_micro);
        vu_micro_written(1, 0, sizeof vu1_micro);
        vu1_kick = no_kick;
        g_vu1_builtin = &g_vu_bench_table;
        vu1_native_reset();
        u8 reach[2048];
        vu1_reach(vu1_micro, start, reach);
        program = vu1_builtin_lookup(vu1_program_hash(vu1_micro, start, reach));
        reset();
        pairs_per_run = vu_interpret(&g_vu[1]);
    }
    void reset() {
        fixtures::vu_bench_data(vu1_mem, k_top, k_vertices);
        vu1_top = k_top;
        Vu& v = g_vu[1];
        v.vf[0] = VuVector{{0, 0, 0, 1}};
        restart();
    }
    // The program reads its input and writes its packet elsewhere, so a run leaves the input as
    // it found it: the next run needs only its start again, and the timed loops time the VU alone.
    void restart() { g_vu[1].pc = start * 8; }
};

Bench& bench() {
    static Bench b;
    return b;
}

struct Modes {
    u32 csr = _mm_getcsr();
    Modes() { _mm_setcsr(csr | 0x8040); }
    ~Modes() { _mm_setcsr(csr); }
};

void BM_VuInterpreter(benchmark::State& state) {
    Bench& b = bench();
    Modes modes;
    u64 pairs = 0;
    b.reset();
    for (auto _ : state) {
        b.restart();
        pairs += vu_interpret(&g_vu[1]);
    }
    state.SetItemsProcessed((int64_t)pairs);
    state.counters["pairs/run"] = (double)b.pairs_per_run;
}
BENCHMARK(BM_VuInterpreter);

void BM_VuTranslated(benchmark::State& state) {
    Bench& b = bench();
    if (!b.program) {
        state.SkipWithError("the transform-and-kick program is not built in");
        return;
    }
    Modes modes;
    b.reset();
    int result = 0;
    for (auto _ : state) {
        b.restart();
        result |= b.program(&g_vu[1]);
    }
    if (result != 0) state.SkipWithError("the program did not run to its end");
    state.SetItemsProcessed((int64_t)(state.iterations() * b.pairs_per_run));
}
BENCHMARK(BM_VuTranslated);

void BM_VuRunDriverNative(benchmark::State& state) {
    Bench& b = bench();
    b.reset();
    for (auto _ : state) vu_run(1, (int)b.start, 0);
    state.SetItemsProcessed((int64_t)(state.iterations() * b.pairs_per_run));
}
BENCHMARK(BM_VuRunDriverNative);

}  // namespace
