// Fixture for guest areas tested over fakes: guest memory with the area's own table, a fake at
// every address of another area it calls, a bump heap at the allocation entries, and class
// tables whose every slot is a fake of its own, so that a virtual call is recorded with the
// object it was made on.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/functions.h"
#include "runtime/guest.h"
#include "tests/support/guest_harness.h"

namespace fake_area {

using namespace guest;

struct Call {
    u32 address;
    u32 a[8];
    f32 f[4];
};
extern std::vector<Call> g_calls;

using Behaviour = std::function<u32(GuestContext*)>;

// Class tables: slot s of table k is the fake at k_slot_base + 0x1000 * k + s.
inline constexpr u32 k_slot_base = 0x01E00000;
inline constexpr u32 k_heap_base = 0x00800000;

class FakeAreaTest : public ::testing::Test {
public:
    u32 fail_bytes_ = 0;

protected:
    void SetUp() override;
    // The test's guest table and the addresses of other areas it fakes.
    virtual const GuestTableSet& tables() = 0;
    virtual std::vector<u32> faked() = 0;
    GuestContext* ctx() { return &h.ctx; }

    void on(u32 address, Behaviour b);
    // The fake behind slot s of class table k, and that table's guest address.
    static u32 slot(u32 k, u32 s) { return k_slot_base + 0x1000 * k + s; }
    u32 table(u32 k);
    u32 mem(u32 bytes);
    void fail_alloc(u32 bytes) { fail_bytes_ = bytes; }
    std::vector<Call> calls_to(u32 address) const;
    size_t count(u32 address) const { return calls_to(address).size(); }
    // Index of the first call to an address in the record, or -1.
    int first(u32 address) const;

    testing_support::GuestHarness h;

private:
    u32 mem_next_ = 0x00C00000;
    u32 tables_[32] = {};
};

template <class... A>
u32 run(GuestContext* ctx, GuestFunction fn, A... args) {
    return guest::call(ctx, fn, 0x00100008u, args...);
}

}  // namespace fake_area
