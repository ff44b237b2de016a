// Movie decode rate against real time: the movie thread decodes, converts and publishes a
// 640x448 MPEG-2 stream with sound as fast as it can (no presentation pacing), the video on the
// decoder's two slice threads; and how soon a stop ends a paced playback.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "devices/disc.h"
#include "devices/movie.h"
#include "runtime/log.h"
#include "tests/fixtures/iso_builder.h"

namespace {

bool open_disc(u32* lsn, u32* size) {
    static int state;  // 0 not tried, 1 open, -1 failed
    static u32 file_lsn, file_size;
    if (state == 0) {
        std::ifstream in(KVORAN_BENCH_MOVIE, std::ios::binary);
        std::vector<u8> movie((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string path = std::string(P_tmpdir) + "/kvoran_bench_movie.iso";
        g_verbosity = 0;
        state = !movie.empty() && fixtures::write_file(path, fixtures::build_iso({{"MOVIE/BENCH.MPG", movie}})) &&
                        cdvd_open_image(path.c_str()) == 0 && cdvd_find_file("MOVIE/BENCH.MPG", &file_lsn, &file_size)
                    ? 1
                    : -1;
        remove(path.c_str());  // the open image stays readable where the host allows it
    }
    *lsn = file_lsn;
    *size = file_size;
    return state == 1;
}

void BM_MovieDecode640x448(benchmark::State& state) {
    u32 lsn, size;
    if (!open_disc(&lsn, &size)) {
        state.SkipWithError("no benchmark stream");
        return;
    }
    movie_set_paced(0);
    u32 pictures = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (movie_start(lsn, size) != 0) {
            state.SkipWithError("the movie thread cannot be started");
            return;
        }
        while (!movie_finished()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<u8> picture(640 * 448 * 4);
        s32 w, h;
        u32 serial = 0;
        movie_frame_get(picture.data(), 640 * 448, &w, &h, &serial);
        pictures = serial;
        movie_stop();
        state.SetIterationTime(seconds);
    }
    state.counters["pictures"] = pictures;
    state.counters["x_real_time"] =
        benchmark::Counter(KVORAN_BENCH_MOVIE_SECONDS * (double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pictures_per_s"] = benchmark::Counter((double)pictures * (double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovieDecode640x448)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// From the stop request to the thread's end, while the paced thread waits for its next picture.
// The target: well within one picture (40 ms at 25 a second).
void BM_MovieStop(benchmark::State& state) {
    u32 lsn, size;
    if (!open_disc(&lsn, &size)) {
        state.SkipWithError("no benchmark stream");
        return;
    }
    movie_set_paced(1);
    std::vector<u8> picture(640 * 448 * 4);
    for (auto _ : state) {
        if (movie_start(lsn, size) != 0) {
            state.SkipWithError("the movie thread cannot be started");
            return;
        }
        s32 w, h;
        u32 serial = 0;
        while (movie_frame_get(picture.data(), 640 * 448, &w, &h, &serial) == 0 || serial < 2) {
            if (movie_finished()) {
                state.SkipWithError("the movie ended before its second picture");
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        auto start = std::chrono::steady_clock::now();
        movie_stop();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_MovieStop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
