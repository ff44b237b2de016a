// Computed guest calls over the European table as the build makes it: its addresses, sizes and
// entry points, every function a host function of its own, called in a scattered order. The
// host functions are stand-ins (the real ones would run guest code on an empty machine), one per
// distinct function of the real table, so the indirect call finds as many targets as in the game.
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "runtime/functions.h"

extern const GuestTableSet g_kvoran_guest_tables;

namespace {

GuestContext g_ctx;
u32 g_sink;

template <u32 K>
void stand_in(GuestContext*, u32 entry) {
    g_sink += K ^ entry;  // a body of its own, so that no two stand-ins are folded into one
}

constexpr u32 k_stand_ins = 16384;
template <u32... K>
constexpr std::array<GuestFunction, sizeof...(K)> stand_in_table(std::integer_sequence<u32, K...>) {
    return {&stand_in<K>...};
}
constexpr auto k_functions = stand_in_table(std::make_integer_sequence<u32, k_stand_ins>{});

struct Table {
    std::vector<GuestFunctionRecord> records;
    u32 distinct = 0;
};

const Table& european_table() {
    static Table table = [] {
        Table t;
        const GuestTableSet& set = g_kvoran_guest_tables;
        std::map<GuestFunction, GuestFunction> stand_in_of;
        for (s32 i = 0; i < set.count[0]; ++i) {
            GuestFunctionRecord r = set.table[0][i];
            auto [at, added] = stand_in_of.try_emplace(r.function, k_functions[stand_in_of.size() % k_stand_ins]);
            r.function = at->second;
            t.records.push_back(r);
        }
        t.distinct = (u32)stand_in_of.size();
        return t;
    }();
    return table;
}

// The addresses called: a scattered order over `targets` records of the table spread over all of
// it (0: every record), each a record's address.
constexpr u32 k_calls = 1 << 14;
std::vector<u32> call_order(const Table& t, u32 targets) {
    u32 n = (u32)t.records.size();
    if (targets == 0 || targets > n) targets = n;
    std::vector<u32> order(k_calls);
    u64 x = 12345;
    for (u32& a : order) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        a = t.records[(u64)((x >> 33) % targets) * n / targets].address;
    }
    return order;
}

void report(benchmark::State& state, const Table& t) {
    u32 targets = (u32)state.range(0);
    state.counters["targets"] = targets ? targets : (double)t.records.size();
    state.counters["records"] = (double)t.records.size();
    state.counters["functions"] = (double)t.distinct;
    state.counters["span_KiB"] = (double)(t.records.back().address + t.records.back().size - t.records.front().address) / 1024;
}

// guest_call as generated code makes it: the address to the host function, then the call.
void BM_ComputedCall(benchmark::State& state) {
    const Table& t = european_table();
    std::vector<u32> order = call_order(t, (u32)state.range(0));
    select_guest_table(t.records.data(), (s32)t.records.size());
    size_t k = 0;
    for (auto _ : state) guest_call(&g_ctx, order[k++ & (k_calls - 1)]);
    benchmark::DoNotOptimize(g_sink);
    report(state, t);
    select_guest_table(nullptr, 0);
}
// Every record of the table, and a hot set of 512 records as a frame's virtual calls are.
BENCHMARK(BM_ComputedCall)->ArgName("targets")->Arg(0)->Arg(512);

// The floor under it: the same calls in the same order straight through host pointers, with no
// look-up, so that what is left over is the look-up's own cost.
void BM_HostIndirectCall(benchmark::State& state) {
    const Table& t = european_table();
    std::vector<u32> order = call_order(t, (u32)state.range(0));
    std::map<u32, GuestFunction> by_address;
    for (const GuestFunctionRecord& r : t.records) by_address[r.address] = r.function;
    std::vector<GuestFunction> functions;
    for (u32 a : order) functions.push_back(by_address[a]);
    size_t k = 0;
    for (auto _ : state) {
        size_t i = k++ & (k_calls - 1);
        functions[i](&g_ctx, order[i]);
    }
    benchmark::DoNotOptimize(g_sink);
    report(state, t);
}
BENCHMARK(BM_HostIndirectCall)->ArgName("targets")->Arg(0)->Arg(512);

}  // namespace
