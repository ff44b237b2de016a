// Shared fixture of the common object tests: guest memory with the test executable's table, a
// recording fake at every callee and class-table slot the tests name, a bump heap, and helpers to
// read what the fakes saw.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "guest/common_object_core/common_object_core.h"
#include "tests/guest/common_object_core/co_functions.h"
#include "tests/support/guest_harness.h"

namespace co_test {

// What a fake saw: its address, $a0-$t3, $f12-$f17, and the words at $a0 + 8 and $a0 + 16 then
// (the table words of the object it was called on).
struct Call {
    u32 address;
    u32 a[8];
    f32 f[6];
    u32 w8, w16;
};

inline constexpr u32 k_heap_base = 0x01000000;

class CoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    GuestContext* ctx() { return &h.ctx; }

    // A recording fake at the address: it gives `result` in $v0 (and in $f0 as a float's bits),
    // or runs `act` after recording.
    void fake(u32 address, u32 result = 0);
    void fake_do(u32 address, std::function<void(GuestContext*)> act);
    void result(u32 address, u32 value) { results_[address] = value; }
    // Slot `offset` of the class table at `table` leads to a recording fake at `target`.
    void slot(u32 table, u32 offset, u32 target, u32 result_value = 0);

    // A zeroed, 16-byte aligned block of test memory.
    u32 mem(u32 bytes);
    // Addresses given a recording fake at set-up (set before SetUp runs), in one installation.
    std::vector<u32> preset_fakes;
    // The fake game heap: allocations of `fail_bytes` bytes fail.
    u32 fail_bytes = 0;
    std::vector<u32> freed;

    std::vector<Call> calls;
    std::vector<Call> calls_to(u32 address) const;
    std::vector<u32> order() const;  // the addresses called, in order
    // The addresses called among `of`, in order.
    std::vector<u32> order_of(std::initializer_list<u32> of) const;

    testing_support::GuestHarness h;

private:
    static void recorder(GuestContext* ctx, u32 entry);
    static void heap_alloc(GuestContext* ctx, u32 entry);
    static void heap_free(GuestContext* ctx, u32 entry);
    std::map<u32, u32> results_;
    std::map<u32, std::function<void(GuestContext*)>> acts_;
    u32 heap_next_ = k_heap_base;
    u32 mem_next_ = 0x00C00000;
    static CoTest* current_;
};

template <class... A>
u32 run(GuestContext* ctx, GuestFunction fn, A... args) {
    return guest::call(ctx, fn, 0x00100008u, args...);
}
template <class... A>
u32 run_at(GuestContext* ctx, GuestFunction fn, u32 entry, A... args) {
    return guest::call_at(ctx, fn, entry, 0x00100008u, args...);
}

inline u32 f2w(f32 v) { return f2u(v); }
inline void put_vector(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}
inline void put_identity(GuestContext* ctx, u32 at) {
    for (u32 i = 0; i < 16; ++i) st_f(ctx, at + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
}

}  // namespace co_test
