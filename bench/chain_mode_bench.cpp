// One chain-mode frame through the guest functions: both chains hang free with all their links
// shown, so the frame steps two point tables of 100 entries and orients and places 198 links and
// two end pieces (look-at, two rotations and their products each).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "guest/modes_f/chain_mode.h"
#include "tests/support/guest_harness.h"

// Times one call of the frame function on a chain mode built by hand in guest memory. The
// constructor installs the function table with small host functions added, then lays out the mode,
// its owner, the node matrices and both point tables. Guest code reaches the host functions
// through vtables written here, so slot addresses and installed records must agree. Tables are set
// up once and carry over from frame to frame; only the chain lengths are written again.
extern const GuestTableSet CHAIN_BENCH_TABLES;

namespace {

using namespace guest;

constexpr u32 k_mode = 0x00600000, k_owner = 0x00300000, k_nodes = 0x00310000, k_entries = 0x00320000;
constexpr u32 k_owner_vt = 0x00380000, k_mode_vt = 0x00380100, k_root_vt = 0x00380200;
// Made-up function addresses: each is both installed as a record and stored in a vtable, so an
// indirect call lands in its host function.
constexpr u32 k_slot_matrix = 0x00001000, k_slot_visible = 0x00001010, k_slot_ceiling = 0x00001020, k_slot_busy = 0x00001030,
              k_slot_switch = 0x00001040;

void nothing(GuestContext*, u32) {}
void visible(GuestContext* ctx, u32) { ret_f(ctx, 1.0f); }
void idle(GuestContext* ctx, u32) { ret(ctx, 0); }
void ceiling(GuestContext* ctx, u32) {
    u32 out = arg<0>(ctx);
    st_f(ctx, out, 0.0f);
    st_f(ctx, out + 4, 50.0f);
    st_f(ctx, out + 8, 0.0f);
    st_f(ctx, out + 12, 1.0f);
}

struct ChainBench {
    testing_support::GuestHarness h;
    ChainBench() {
        g_release_index = 0;
        const GuestTableSet& t = CHAIN_BENCH_TABLES;
        std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
        records.push_back({k_slot_matrix, 4, nothing, "owner matrix"});
        records.push_back({k_slot_visible, 4, visible, "owner visible"});
        records.push_back({k_slot_ceiling, 4, ceiling, "owner ceiling"});
        records.push_back({k_slot_busy, 4, idle, "mode busy"});
        records.push_back({k_slot_switch, 4, nothing, "element switch"});
        records.push_back({0x002CED50, 4, nothing, "overlay step"});  // the mode's two overlays are idle
        h.install(std::move(records));
        GuestContext* ctx = &h.ctx;
        // Clear first: the owner and vtable pointers below lie inside this range.
        std::memset(g_ram + k_mode, 0, ChainMode::size);
        st<u32>(ctx, k_mode + 4, k_owner);
        st<u32>(ctx, k_mode + 132, k_mode_vt);
        st<u32>(ctx, k_mode_vt + 116, k_slot_busy);
        st<u32>(ctx, k_owner + 276, k_owner_vt);
        st<u32>(ctx, k_owner_vt + 176, k_slot_matrix);
        st<u32>(ctx, k_owner_vt + 236, k_slot_visible);
        st<u32>(ctx, k_owner_vt + 244, k_slot_ceiling);
        st<u32>(ctx, k_root_vt + 28, k_slot_switch);
        st<u32>(ctx, k_owner + 900, k_nodes);
        // A node is 288 bytes, 72 floats. Floats 0, 5, 10 and 15 become 1, an identity matrix at
        // its start; the rest are zero.
        for (u32 n = 0; n < 50; ++n)
            for (u32 i = 0; i < 72; ++i) st_f(ctx, k_nodes + 288 * n + 4 * i, i % 5 == 0 && i < 16 ? 1.0f : 0.0f);  // no poll: set-up
        for (u32 i = 0; i < 202; ++i) {  // no poll: set-up
            // Indices 0 to 199 are the links, 100 a chain (199 is link 99 of chain 1); 200 and 201
            // are the two end pieces.
            u32 e = i < 200 ? chain_link(k_mode, i / 100, i % 100) : chain_end(k_mode, i - 200);
            st<u32>(ctx, e, e + 0x100);
            st<u32>(ctx, e + 0x100 + 256, e + 0x200);
            st<u32>(ctx, e + 0x200 + 16, k_root_vt);
            st<u32>(ctx, e + 4, e + 0x40);
        }
        for (u32 ch = 0; ch < 2; ++ch) {  // no poll: set-up
            // 100 entries of 112 bytes take 0x2BC0 bytes, so the 0x4000 spacing keeps the two
            // tables apart.
            u32 table = chain_table(k_mode, ch), entries = k_entries + 0x4000 * ch;
            st<u32>(ctx, table, entries);
            st<u16>(ctx, table + 4, 100);
            for (u32 k = 0; k < 100; ++k) {  // no poll: set-up
                u32 e = entries + 112 * k;
                st_f(ctx, e, 0.6f);
                // Points hang straight down 0.6 apart: entry 99 starts at -59.4, matching the full
                // length of 60 set in frame().
                st_f(ctx, e + 16 + 4, -0.6f * (f32)k);
                st_f(ctx, e + 16 + 12, 1.0f);
                st_f(ctx, e + 32 + 4, -1.0f);
            }
            st<u16>(ctx, chain_anchor(k_mode, ch), (u16)ch);
            // Path nodes are 2 to 24, clear of anchors 0 and 1 and within the 50 nodes filled
            // above.
            for (u32 k = 0; k < 23; ++k) st<u16>(ctx, chain_path(k_mode, ch, k), (u16)(2 + k));  // no poll: set-up
        }
        for (u32 a = 0x004FFFCC; a <= 0x004FFFE0; a += 4) st_f(ctx, a, 0.1f);  // no poll: set-up
    }
    void frame() {
        for (u32 ch = 0; ch < 2; ++ch) st_f(&h.ctx, chain_length(k_mode, ch), 60.0f);  // no poll: both chains full
        call(&h.ctx, func_00349BA0, 0, k_mode, 1.0f);
    }
};

void BM_ChainModeFrame(benchmark::State& state) {
    ChainBench b;
    for (auto _ : state) b.frame();
    state.SetItemsProcessed(state.iterations() * 200);
    state.SetLabel("links");
}
BENCHMARK(BM_ChainModeFrame);

}  // namespace
