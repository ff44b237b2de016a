// The command-input matcher through its guest functions: a 64-command synthetic table checked
// against a full 80-entry history (goal: under 20 us for the whole table), with the frame core's
// ring look-up and live pad query as host fakes.
#include <benchmark/benchmark.h>

#include "tests/guest/bringup/command_fixture.h"

namespace {

using namespace guest;
using namespace command_fixture;

struct MatcherBench {
    testing_support::GuestHarness h;
    MatcherBench() {
        g_release_index = 0;
        install(h);
        GuestContext* ctx = &h.ctx;
        // Commands of two to four steps: directions, then a button, with windows of 8 to 30.
        static constexpr u16 directions[6] = {0x0200, 0x0100, 0x0080, 0x0400, 0x0800, 0x2000};
        for (u32 id = 0; id < 64; ++id) {
            std::vector<Step> steps;
            u32 n = 2 + id % 3;
            for (u32 i = 0; i + 1 < n; ++i) steps.push_back({directions[(id + i) % 6], 0, 0, (u16)(4 + (id + i) % 7)});
            steps.push_back({(u16)(0x0002 << (id % 4)), (u16)(id % 5 == 0 ? 0x0200 : 0), 0, (u16)(4 + id % 5)});
            command(ctx, id, steps);
        }
        // A full history: a stick turning down, down-forward, forward and back again, each change a
        // new press, with one of four buttons pressed every fifth frame.
        static constexpr u16 pad[12] = {DOWN, DOWN, DOWN | RIGHT, RIGHT, RIGHT, 0, DOWN, DOWN | LEFT, LEFT, LEFT, UP, 0};
        static constexpr u16 buttons[4] = {BTN_A, BTN_B, 0x0400, 0x0800};
        u16 previous = 0;
        for (u32 i = 0; i < 80; ++i) {
            u16 held = (u16)(pad[(i / 2) % 12] | (i % 5 == 0 ? buttons[(i / 5) % 4] : 0));
            append(ctx, held, (u16)(held & ~previous));
            previous = held;
        }
    }
};

void BM_CommandTable64Against80Entries(benchmark::State& state) {
    static MatcherBench b;
    GuestContext* ctx = &b.h.ctx;
    u32 matched = 0;
    for (auto _ : state) {
        for (u32 id = 0; id < 64; ++id) matched += match(ctx, id, id & 1, 0);
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matched per table"] = benchmark::Counter((double)matched / (double)state.iterations());
}
BENCHMARK(BM_CommandTable64Against80Entries)->Unit(benchmark::kMicrosecond);

}  // namespace
