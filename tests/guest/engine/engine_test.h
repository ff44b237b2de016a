// Shared fixture of the engine library's tests: guest memory, a test table with host fakes of
// the game heap (a bump allocator that records its calls) and of the SDK interrupt pair, and
// small helpers for vectors and matrices.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "guest/engine/engine.h"
#include "tests/support/guest_harness.h"

namespace engine_test {

struct Call {
    u32 address;
    u32 a[4];
};
extern std::vector<Call> g_calls;
extern u32 g_heap_next;      // the bump allocator's next block
extern bool g_heap_fails;    // allocations answer 0
extern u32 g_di_count, g_ei_count;
std::vector<Call> calls_to(u32 address);
void record(GuestContext* ctx, u32 address);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    GuestContext* ctx() { return &h.ctx; }
    // Registers a fake (or a function under test) at an address of the test table.
    void fake(u32 address, GuestFunction fn, const char* name = "fake", u32 size = 4) { h.add(address, fn, name, size); }
    // A fake that records its call and answers `result`.
    void recorder(u32 address, u32 result = 0);
    void put_vec(u32 a, f32 x, f32 y, f32 z, f32 w);
    std::vector<f32> vec(u32 a);
    void put_matrix(u32 a, const f32 m[16]);
    std::vector<f32> matrix(u32 a);
    testing_support::GuestHarness h;
};

}  // namespace engine_test
