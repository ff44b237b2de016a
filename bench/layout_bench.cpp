// The cell layout over a 32 x 32 grid: the per-frame visibility pass against a view wedge (cells
// whose slots do nothing) and the collision-grid look-ups of every cell, through the guest
// functions with the engine's real vector routines. Goal: at least 1 million cell tests a second.
#include <benchmark/benchmark.h>

#include "guest/layout/layout.h"
#include "tests/support/guest_harness.h"

namespace guest {
// The visibility benchmark times func_00163DF0. The look-up benchmark times func_001688A0 and then
// func_00164400, which takes what the first left in guest memory.
GUEST_DECLARE2(func_00163DF0, 0x00163DF0, 0x001649F0);
GUEST_DECLARE_EU(func_00164400);
GUEST_DECLARE_EU(func_001688A0);
}  // namespace guest

namespace {

using namespace guest;

// Hand-placed guest addresses that must not overlap. The 32 * 32 = 1024 cells have 0xF0000 bytes
// before k_vtable, so LayoutCell::size may be at most 960.
constexpr u32 k_side = 32, k_layout = 0x00600000, k_cells = 0x00610000, k_vtable = 0x00700000, k_task_vtable = 0x00701000,
              k_block = 0x00780000, k_grid = 0x00780100, k_collision_cells = 0x00781000, k_vectors = 0x00790000;

void bench_nothing(GuestContext*, u32) {}
void bench_zero(GuestContext* ctx, u32) { ret(ctx, 0u); }

void bench_setup(testing_support::GuestHarness& h) {
    h.install({{0x00701100, 4, bench_zero, "cell flags"}, {0x00700100, 4, bench_nothing, "cell slot"}});
    GuestContext* ctx = &h.ctx;
    // All 256 words of the table lead to the same empty stub, so whichever slot the pass calls on
    // a cell adds only the cost of the call.
    for (u32 i = 0; i < 0x400; i += 4) st<u32>(ctx, k_vtable + i, 0x00700100);
    st<u32>(ctx, k_task_vtable + CellLayout::slot_cell_flags, 0x00701100);
    // Clears 104 words before the fields are set; done later, it would wipe them.
    for (u32 i = 0; i < 416; i += 4) st<u32>(ctx, k_layout + i, 0);
    CellLayout::task_vtable.set(ctx, k_layout, k_task_vtable);
    // An identity matrix: i % 5 == 0 picks elements 0, 5, 10 and 15, the diagonal of a 4 x 4.
    for (u32 i = 0; i < 16; ++i) st_f(ctx, k_layout + CellLayout::node + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
    CellLayout::columns.set(ctx, k_layout, k_side);
    CellLayout::rows.set(ctx, k_layout, k_side);
    CellLayout::cell_size.set(ctx, k_layout, 4.0f);
    // 32 cells of 4 units are 128 units, so an origin of -64 centres the grid on zero in x and z.
    CellLayout::origin_x.set(ctx, k_layout, -64.0f);
    CellLayout::origin_z.set(ctx, k_layout, -64.0f);
    CellLayout::cells.set(ctx, k_layout, k_cells);
    for (u32 i = 0; i < k_side * k_side; ++i) {
        u32 c = k_cells + LayoutCell::size * i;
        for (u32 k = 0; k < LayoutCell::size; k += 4) st<u32>(ctx, c + k, 0);
        // Has to follow the clearing loop above, which covers the vtable word too.
        LayoutCell::vtable.set(ctx, c, k_vtable);
    }
    // The view wedge's heights and half-openings.
    st_f(ctx, 0x004FF844, 6.0f);
    st_f(ctx, 0x004FF848, 2.0f);
    st_f(ctx, 0x004FF84C, 0.6f);
    st_f(ctx, 0x004FF850, -0.6f);
    // A collision grid of the same size.
    st<u32>(ctx, k_block + 8, k_grid);
    CollisionGrid::cell_size.set(ctx, k_grid, 4.0f);
    CollisionGrid::origin_x.set(ctx, k_grid, -64.0f);
    CollisionGrid::origin_z.set(ctx, k_grid, -64.0f);
    CollisionGrid::columns.set(ctx, k_grid, k_side);
    CollisionGrid::rows.set(ctx, k_grid, k_side);
    CollisionGrid::cells.set(ctx, k_grid, k_collision_cells);
    // The layout reaches the grid in two steps: this field holds the block, and the block's word
    // at +8 holds the grid.
    CellLayout::collision.set(ctx, k_layout, k_block);
}

void BM_CellVisibilityPass(benchmark::State& state) {
    testing_support::GuestHarness h;
    bench_setup(h);
    GuestContext* ctx = &h.ctx;
    const u32 eye = k_vectors, target = k_vectors + 16;
    for (auto _ : state) {
        // Both vectors are written again on each pass, so every call starts from the same view
        // whatever the last one left there. The plain 0 is also the bit pattern of 0.0f.
        e2d_put_words(ctx, eye, 0, f2u(6.0f), f2u(-40.0f), f2u(1.0f));
        e2d_put_words(ctx, target, f2u(10.0f), f2u(2.0f), f2u(20.0f), f2u(1.0f));
        call(ctx, func_00163DF0, 0, k_layout, eye, target);
    }
    // Counts all 1024 cells per pass, visible or not.
    state.SetItemsProcessed((s64)state.iterations() * k_side * k_side);
}
BENCHMARK(BM_CellVisibilityPass)->Unit(benchmark::kMicrosecond);

void BM_CollisionGridLookups(benchmark::State& state) {
    testing_support::GuestHarness h;
    bench_setup(h);
    GuestContext* ctx = &h.ctx;
    const u32 pos = k_vectors + 32, out = k_vectors + 48;
    u32 found = 0;
    for (auto _ : state) {
        for (u32 i = 0; i < k_side * k_side; ++i) {
            // Aims at the middle of each cell: cell 0 spans -64 to -60, so its centre is -62. For
            // i = 33 the column and row are both 1, giving x = z = -58.
            e2d_put_words(ctx, pos, f2u(-62.0f + 4.0f * (f32)(i % k_side)), 0, f2u(-62.0f + 4.0f * (f32)(i / k_side)), f2u(1.0f));
            call(ctx, func_001688A0, 0, k_layout, pos, out, out + 4);
            // Depends on the call before it, which was given out and out + 4 as the places for its
            // results. Counting the non-zero returns keeps them in use.
            found += call(ctx, func_00164400, 0, k_layout, ld<u32>(ctx, out), ld<u32>(ctx, out + 4)) != 0;
        }
    }
    benchmark::DoNotOptimize(found);
    // One item is a whole look-up: writing the position and making both guest calls.
    state.SetItemsProcessed((s64)state.iterations() * k_side * k_side);
}
BENCHMARK(BM_CollisionGridLookups)->Unit(benchmark::kMicrosecond);

}  // namespace
