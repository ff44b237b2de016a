// Shared fixture of the SDK kernel library's tests: guest memory, a test table with host fakes
// at the addresses of the functions other areas will build (the engine's lock, newlib's print,
// the soft-float widening), and host definitions of the C library routines that have no address.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/sdk_kernel/sdk_kernel.h"
#include "tests/support/guest_harness.h"

namespace sdk_test {

// What the fakes saw.
struct Record {
    u32 address;
    u32 a[4];
    u64 a3_wide;
};
extern std::vector<Record> g_calls;
extern int g_lock_depth;      // the engine lock's nesting counter
extern u32 g_lock_taken;      // how many times it went from 0 to 1
extern u32 g_malloc_result;   // what the fake malloc answers
std::vector<Record> calls_to(u32 address);

class SdkKernelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    GuestContext* ctx() { return &h.ctx; }
    void release(int index) { g_release_index = index; }
    // Registers another fake (or a test's own guest function) in the test table.
    void fake(u32 address, GuestFunction fn, const char* name, u32 size = 4) { h.add(address, fn, name, size); }
    void put_string(u32 address, const std::string& text);
    std::string get_string(u32 address);
    testing_support::GuestHarness h;
};

}  // namespace sdk_test
