// Host fakes for the statistics area's tests: one recording function registered at every
// address a test needs, with an optional behaviour per address, and a small bump heap.
#pragma once
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "runtime/guest.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace fake_calls {

using namespace guest;

struct Call {
    u32 addr;
    u32 a[8];
    f32 f[4];
};

inline std::vector<Call> g_log;
inline std::map<u32, std::function<void(GuestContext*)>> g_behaviour;
inline u32 g_heap_next, g_heap_fail_size = 0xFFFFFFFF;

inline void fake_entry(GuestContext* ctx, u32 entry) {
    Call c{entry, {}, {}};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    for (int i = 0; i < 4; ++i) c.f[i] = ctx->fpr[12 + i];
    g_log.push_back(c);
    auto it = g_behaviour.find(entry);
    set_reg(ctx, V0, 0);
    ret_f(ctx, 0.0f);
    if (it != g_behaviour.end()) it->second(ctx);
}

inline std::vector<Call> calls(u32 addr) {
    std::vector<Call> r;
    for (const Call& c : g_log)
        if (c.addr == addr) r.push_back(c);
    return r;
}
inline size_t count(u32 addr) { return calls(addr).size(); }
// The position of the first call to addr in the log, or -1.
inline int first(u32 addr) {
    for (size_t i = 0; i < g_log.size(); ++i)
        if (g_log[i].addr == addr) return (int)i;
    return -1;
}

// Registers the fake at every address; a later address list replaces the table.
inline void install(testing_support::GuestHarness& h, const std::vector<u32>& addrs) {
    std::vector<GuestFunctionRecord> r;
    for (u32 a : addrs) r.push_back({a, 4, fake_entry, "fake"});
    h.install(r);
}

inline void reset(u32 heap) {
    g_log.clear();
    g_behaviour.clear();
    g_heap_next = heap;
    g_heap_fail_size = 0xFFFFFFFF;
}

// The game heap's two allocations: zeroed blocks, 0 for the size that is made to fail.
inline void heap(GuestContext* ctx) {
    u32 size = arg<0>(ctx);
    if (size == g_heap_fail_size) {
        ret(ctx, 0);
        return;
    }
    u32 at = g_heap_next;
    g_heap_next += (size + 0x7F) & ~0x3Fu;
    std::memset(g_ram + at, 0, size);
    ret(ctx, at);
}

// A class table at vt whose slot s holds base + s; the fakes are registered by the caller.
inline void vtable(GuestContext* ctx, u32 vt, u32 base, u32 slots = 0x100) {
    for (u32 s = 0; s < slots; s += 4) st<u32>(ctx, vt + s, base + s);
}
inline std::vector<u32> slot_addresses(u32 base, u32 slots = 0x100) {
    std::vector<u32> r;
    for (u32 s = 0; s < slots; s += 4) r.push_back(base + s);
    return r;
}

}  // namespace fake_calls
