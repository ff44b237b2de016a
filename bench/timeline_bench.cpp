// One frame's step of 100 timeline tracks through the guest functions: each track counts its
// time down, fires one event (a pivot command through its target's entry thunk and a jump back
// to the event) and steps its seven curves. Goal: at least 1 million track steps per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "guest/timeline/timeline.h"
#include "tests/support/guest_harness.h"

extern const GuestTableSet TL_GUEST_TABLES;

namespace {

using namespace guest;

constexpr u32 k_tracks = 100;
constexpr u32 k_objects = 0x00600000;
constexpr u32 k_target_table = 0x00500000;
constexpr u32 k_runner_table = 0x00500200;
constexpr u32 k_block = 0x00580000;

// The keyframe curves' step: nothing is moving.
void curve_step(GuestContext* ctx, u32) { ret(ctx, 0); }
void nothing(GuestContext*, u32) {}

struct TimelineBench {
    testing_support::GuestHarness h;
    std::vector<u32> tracks;
    TimelineBench() {
        g_release_index = 0;
        const GuestTableSet& t = TL_GUEST_TABLES;
        std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
        records.push_back({0x001F1AB0, 4, curve_step, "curve step"});
        records.push_back({0x00001000, 4, nothing, "other slot"});
        h.install(std::move(records));
        GuestContext* ctx = &h.ctx;
        for (u32 off = 0; off < 0x200; off += 4) st<u32>(ctx, k_target_table + off, 0x00001000);
        st<u32>(ctx, k_target_table + 256, 0x00230A90);  // pivot, through its thunk
        st<u32>(ctx, k_runner_table + 20, 0x0022FAA0);
        st<u32>(ctx, k_runner_table + 36, 0x0022FC20);
        st<u32>(ctx, k_runner_table + 48, 0x0022FA60);
        st_f(ctx, default_draw_step, 1.0f);
        // The interpreter's dispatch table as the game has it (in part): opcodes 12 and 19.
        st<u32>(ctx, 0x004A91D0 + 4 * 12, 0x0022EF70 + 0x560);
        st<u32>(ctx, 0x004A91D0 + 4 * 19, 0x0022EF70 + 0x930);
        // One entry of one event: {pivot 0.25, 0.75; jump to event id 0}, delay 1.0.
        const u32 words[] = {1, 0, 0, 0, 0, 0, 2, 19, 2, 0x3E800000, 0x3F400000, 12, 1, 0};
        for (u32 i = 0; i < 14; ++i) st<u32>(ctx, k_block + 4 * i, words[i]);
        st<u32>(ctx, k_block + 0, 1);  // event count
        st<s32>(ctx, k_block + 4, -1);
        st_f(ctx, k_block + 8, 1.0f);
        st<u32>(ctx, k_block + 12, k_block + 24);
        st<u32>(ctx, k_block + 16, 0);
        for (u32 i = 0; i < k_tracks; ++i) {
            u32 o = k_objects + i * 0x300;
            st<u32>(ctx, o + 108, o + 636);
            st<u32>(ctx, o + 636, o + 628);
            st<u32>(ctx, o + 628, k_target_table);
            st<s32>(ctx, o + 632, 0);
            st<u32>(ctx, o + 636 + 28, k_runner_table);
            st<u8>(ctx, o + 636 + 4, 3);
            st_f(ctx, o + 636 + 8, -1.0f);
            st_f(ctx, o + 636 + 12, 1.0f);
            st<u32>(ctx, o + 636 + 20, k_block + 8);
            tracks.push_back(o);
        }
    }
};

void BM_TimelineTrackStep(benchmark::State& state) {
    static TimelineBench b;
    GuestContext* ctx = &b.h.ctx;
    call(ctx, func_0022EAE0, 0x00100008u, b.tracks[0]);
    if (ld_f(ctx, b.tracks[0] + 120) != 0.25f || ld_f(ctx, b.tracks[0] + 636 + 12) != 1.0f) {
        state.SkipWithError("the track's event did not fire");
        return;
    }
    for (auto _ : state) {
        for (u32 t : b.tracks) call(ctx, func_0022EAE0, 0x00100008u, t);
    }
    benchmark::DoNotOptimize(ld_f(ctx, b.tracks[0] + 120));
    state.SetItemsProcessed((s64)state.iterations() * k_tracks);
}
BENCHMARK(BM_TimelineTrackStep);

}  // namespace
