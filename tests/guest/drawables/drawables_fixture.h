// The drawables' test fixture: the folder's own table with host fakes beside it, a bump heap
// whose frees are noted, and a recorder of the calls the fakes see.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/drawables/drawables.h"
#include "tests/support/guest_harness.h"

extern const GuestTableSet g_drawables_guest_tables;

namespace drawables_test {

extern std::vector<std::string> g_calls;
extern std::vector<u32> g_freed;
extern u32 g_fail_bytes;
void note(const std::string& line);

class DrawablesTest : public ::testing::Test {
protected:
    void SetUp() override;
    GuestContext* ctx() { return &h.ctx; }
    // Installs the folder's table, the heap and the given fakes.
    void install(std::vector<GuestFunctionRecord> fakes);
    template <class... A>
    u32 run(u32 address, A... args) {
        return guest::call_ptr(ctx(), address, 0x00100008u, args...);
    }
    // A fake at an address that notes "name a0" and returns $a0.
    static GuestFunctionRecord recorder(u32 address, const char* name);
    u32 mem(u32 bytes);
    testing_support::GuestHarness h;

private:
    u32 mem_next_ = 0x00C00000;
};

}  // namespace drawables_test
