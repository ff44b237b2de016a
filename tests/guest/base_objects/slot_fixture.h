// A fake game heap and fake archive files for the slot table and its holders: each loader's read
// runs until the test finishes it, and every loader call is noted.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <algorithm>
#include <array>
#include <vector>

#include "guest/base_objects/base_objects.h"
#include "tests/support/guest_harness.h"

namespace slot_test {

extern std::vector<std::string> g_calls;  // "open 7", "busy", "close", "delete", "free 1234"...
extern std::map<u32, bool> g_running;    // loader -> its read still runs
extern std::vector<u32> g_freed;
extern u32 g_fail_bytes;                 // an allocation of this size fails

class SlotTest : public ::testing::Test {
protected:
    void SetUp() override;
    GuestContext* ctx() { return &h.ctx; }
    u32 run(GuestFunction fn) { return guest::call(ctx(), fn, 0x00100008u); }
    template <class... A>
    u32 run(GuestFunction fn, A... args) {
        return guest::call(ctx(), fn, 0x00100008u, args...);
    }
    u32 record(s32 slot) { return ld<u32>(ctx(), guest::resource_slot_table_ptr) + 20 * (u32)slot; }
    u32 loader(s32 slot) { return guest::ResourceSlotTable::loader.get(ctx(), record(slot)); }
    s32 refs(s32 slot) { return guest::ResourceSlotTable::refs.get(ctx(), record(slot)); }
    s32 in_use() { return ld<s32>(ctx(), guest::resource_slot_in_use); }
    // Lets the read of a slot's loader finish.
    void finish(s32 slot) { g_running[loader(slot)] = false; }
    testing_support::GuestHarness h;
};

}  // namespace slot_test
