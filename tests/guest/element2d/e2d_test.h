// The element library's test fixture: guest memory with fakes at the engine's, render-state's and
// root object's addresses that record their calls, a bump allocator for the game heap, and vtables
// built in guest memory.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "guest/element2d/element2d.h"
#include "tests/support/guest_harness.h"

namespace e2d_test {

using namespace guest;

// One recorded call of a fake: its address, the eight integer arguments and $f12.
struct Call {
    u32 fn;
    u32 a[8];
    f32 f;
    u32 at_a1[4];  // the four words $a1 pointed at during the call (records passed on the stack)
};

extern std::vector<Call> g_calls;
extern std::map<u32, u32> g_returns;  // what a fake answers, by address (0 when absent)
extern u32 g_heap;                    // the bump allocator's next block

void record(GuestContext* ctx, u32 fn);
template <u32 A>
void fake(GuestContext* ctx, u32) {
    record(ctx, A);
}

// Guest memory places of the tests.
inline constexpr u32 k_vtables = 0x00710000;  // vtables built by the tests
inline constexpr u32 k_methods = 0x00720000;  // fake virtual methods (k_methods + 4 * n)
inline constexpr u32 k_system = 0x00730000;   // the SystemObject

class ElementTest : public ::testing::Test {
protected:
    void SetUp() override;
    GuestContext* ctx() { return &h.ctx; }
    // Selects a release (0 European, 1 Japanese) and installs the fakes of it.
    void release(int index);
    // The calls made to `fn`, in order.
    std::vector<Call> calls_to(u32 fn) const;
    // A vtable at k_vtables + 0x100 * n whose every slot is the fake method k_methods + 4 * n.
    u32 vtable(u32 n);
    // Zeroes `size` bytes at `at`.
    void clear(u32 at, u32 size);
    testing_support::GuestHarness h;
    std::vector<GuestFunctionRecord> extra;  // test-specific records, installed by release()
};

}  // namespace e2d_test
