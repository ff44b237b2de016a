// ADX playback through the guest functions from end to end: a stereo stream at 44100 Hz, ten
// seconds long, played from memory by an ADXT handle's server passes (stream-joint, ADXB and
// block decoders over the CRI Sj rings) into the tests' model of the PS2RNA voice. Items are the
// stream's samples of both channels (the drain's silence not counted); guest memory is set up
// afresh outside the timing.
#include <benchmark/benchmark.h>

#include "guest/cri_adx_stream/cri_adx_stream.h"
#include "tests/guest/cri_adx/adx_reference.h"
#include "tests/guest/cri_adx_stream/play_fixture.h"

extern const GuestTableSet g_bench_adx_play_guest_tables;

namespace {

using namespace guest;

void BM_AdxPlayback(benchmark::State& state) {
    constexpr u32 blocks = 441000 / 32;
    adx_play::AdxPlay p(g_bench_adx_play_guest_tables);
    adx_test::AdxFile file;
    file.channels = 2;
    file.total = 32 * blocks;
    file.blocks = adx_test::random_blocks(2 * blocks, 9);
    s64 samples = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.start();
        u32 h = p.play(file, adx_play::FROM_MEMORY);
        state.ResumeTiming();
        for (int i = 0; i < 100000 && AdxtHandle::status.get(p.ctx(), h) != 5; ++i) p.pass();
        samples += 2 * (s64)file.total;
    }
    if (!adx_play::g_reports.empty()) state.SkipWithError("the library reported an error");
    state.SetItemsProcessed(samples);
    g_release_index = -1;
}
BENCHMARK(BM_AdxPlayback)->Unit(benchmark::kMillisecond);

}  // namespace
