// Shared fixture of the front-end flow's and the menu screens' tests: guest memory with the
// executable's own table (FE_GUEST_TABLES), recording fakes at the addresses of other areas a
// test names (each records its arguments and answers what the test set), and a bump heap.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "runtime/release.h"
#include "tests/support/guest_harness.h"

extern const GuestTableSet FE_GUEST_TABLES;

namespace fe_test {

using namespace guest;

struct Call {
    u32 address;
    u32 a[8];
    f32 f12;
};

inline std::vector<Call> g_calls;
inline std::map<u32, std::function<u32(GuestContext*)>> g_behaviour;
inline u32 g_heap_next;
inline u32 g_fail_bytes;
inline std::vector<u32> g_freed;

inline void fe_record(GuestContext* ctx, u32 entry) {
    Call c{entry, {}, ctx->fpr[12]};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    g_calls.push_back(c);
}
inline void fe_recorder(GuestContext* ctx, u32 entry) {
    fe_record(ctx, entry);
    auto b = g_behaviour.find(entry);
    ret(ctx, b != g_behaviour.end() ? b->second(ctx) : 0u);
}
inline u32 fe_heap_take(u32 bytes) {
    if (g_fail_bytes != 0 && bytes == g_fail_bytes) return 0;
    u32 block = g_heap_next;
    u32 rounded = (bytes + 31) & ~31u;
    g_heap_next += rounded ? rounded : 32;
    memset(g_ram + block, 0xCD, rounded);  // fresh heap memory is not zero
    return block;
}

// The labelled window's func_002BAF40 as its owner builds it: an 8-byte pair of zeros, its
// address at +940 of the window (0 when the allocation fails).
inline u32 fe_window_offset_pair(GuestContext* ctx) {
    u32 pair = fe_heap_take(8);
    st<u32>(ctx, pair, 0);
    st<u32>(ctx, pair + 4, 0);
    st<u32>(ctx, guest::arg<0>(ctx) + 940, pair);
    return 0;
}
inline void fe_alloc(GuestContext* ctx, u32 entry) {
    fe_record(ctx, entry);
    ret(ctx, fe_heap_take(arg<0>(ctx)));
}
inline void fe_free(GuestContext* ctx, u32 entry) {
    fe_record(ctx, entry);
    if (arg<0>(ctx) != 0) g_freed.push_back(arg<0>(ctx));
}

inline std::vector<Call> calls_to(u32 address) {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}

class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        memset(g_ram, 0, GUEST_RAM_SIZE);
        g_calls.clear();
        g_behaviour.clear();
        g_freed.clear();
        g_fail_bytes = 0;
        g_heap_next = 0x01000000;
        select(0);
    }
    GuestContext* ctx() { return &h.ctx; }
    // Selects a release's table (0 European, 1 Japanese) with the fakes named so far.
    void select(int release) {
        g_release_index = release;
        g_release_addresses = g_release_address_rows[release];
        h.reset_context();
        const GuestTableSet& t = FE_GUEST_TABLES;
        std::vector<GuestFunctionRecord> r(t.table[release], t.table[release] + t.count[release]);
        r.push_back({0x00100670, 4, fe_alloc, "alloc"});
        r.push_back({0x001004B0, 4, fe_free, "free"});
        // Where the release's program has no function, a call there shows as the call into nothing.
        for (u32 a : fakes_)
            if (testing_support::fake_allowed(release, a)) r.push_back({a, 4, fe_recorder, "fake"});
        h.install(std::move(r));
    }
    // Recording fakes at these addresses (of other areas, or slots of test tables).
    void fake(std::initializer_list<u32> addresses) {
        for (u32 a : addresses) fakes_.push_back(a);
        select(g_release_index);
    }
    void on(u32 address, std::function<u32(GuestContext*)> b) { g_behaviour[address] = std::move(b); }
    u32 mem(u32 bytes) {
        u32 at = mem_next_;
        mem_next_ += (bytes + 15) & ~15u;
        memset(g_ram + at, 0, bytes);
        return at;
    }
    // A class table whose slot at each offset below 0x100 is a recording fake at base + offset.
    void table(u32 address, u32 base) {
        for (u32 off = 0; off < 0x100; off += 4) {
            st<u32>(ctx(), address + off, base + off);
            fakes_.push_back(base + off);
        }
        select(g_release_index);
    }
    testing_support::GuestHarness h;

private:
    std::vector<u32> fakes_;
    u32 mem_next_ = 0x00C00000;
};

template <class... A>
u32 run(GuestContext* ctx, GuestFunction fn, A... args) {
    return guest::call(ctx, fn, 0x00100008u, args...);
}

}  // namespace fe_test
