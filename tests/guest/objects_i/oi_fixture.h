// The tests' fixture for the view task, its name table and the node streams: the folder's own
// table with the C library's string routines beside it, a bump heap that can be made to fail,
// and recording fakes at the other areas' functions and at the slots of a recording class table.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "guest/objects_i/objects_i.h"
#include "tests/support/guest_harness.h"

namespace oi_test {

struct Call {
    u32 address, a0, a1;
};
extern std::vector<Call> g_calls;
extern std::vector<u32> g_freed;
extern u32 g_fail_bytes;  // an allocation of this size fails (0: none does)
std::vector<Call> calls_to(u32 address);
// A fake that records its call and returns what g_result holds for its address (0 else).
extern std::map<u32, u32> g_result;
void recording_fake(GuestContext* ctx, u32 entry);

// The recording class table: slot +N of its table is the recording fake at k_slot_fns + N.
inline constexpr u32 k_class_table = 0x00004000;
inline constexpr u32 k_slot_fns = 0x00020000;

class ObjectsITest : public ::testing::Test {
protected:
    void SetUp() override;
    GuestContext* ctx() { return &h.ctx; }
    // Gives the class table of the guest data at `table` the recording slots.
    void recording_slots(u32 table);
    template <class... A>
    u32 run(GuestFunction fn, A... args) {
        return guest::call(ctx(), fn, 0x00100008u, args...);
    }
    u32 mem(u32 bytes);
    // Writes a zero-terminated text into fresh test memory.
    u32 text(const char* s);
    testing_support::GuestHarness h;

private:
    u32 mem_next_ = 0x00C00000;
};

}  // namespace oi_test
