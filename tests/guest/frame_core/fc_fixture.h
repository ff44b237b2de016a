// Shared fixture of the frame core's and the record-built objects' tests: guest memory with the
// test's table, a recording fake at every address of another area that the folders call (it
// records its arguments and returns what the test set for its address), a bump heap, the guest
// runtime's array routines, the engine's VU0 maths on the host, and recording class tables.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/support/guest_harness.h"

namespace fc_test {

// What a fake saw: its address, $a0-$t3, $f12-$f15, and $ra.
struct Call {
    u32 address;
    u32 a[8];
    f32 f[4];
    u32 ra;
};
extern std::vector<Call> g_calls;
std::vector<Call> calls_to(u32 address);
size_t count_of(u32 address);
// The order of the recorded calls to the given addresses, as their indexes in `of`.
std::vector<u32> order_of(std::initializer_list<u32> of);

// The recording fake itself, for a test that registers it at further addresses.
void recording_fake(GuestContext* ctx, u32 entry);

// Results of the recording fakes, by address ($v0 and $f0).
extern std::map<u32, u32> g_result;
extern std::map<u32, f32> g_result_f;

// The game heap's fake: a bump allocator from k_heap_base; an allocation of g_fail_bytes bytes
// fails (0: none does). Blocks given back are in g_freed.
inline constexpr u32 k_heap_base = 0x01000000;
extern u32 g_fail_bytes;
extern std::vector<u32> g_freed;
u32 heap_take(u32 bytes);

// Recording class tables: every slot of table i is a recording fake at slot_fn(i, offset).
inline constexpr u32 k_class_tables = 0x00004000;
inline constexpr u32 k_slot_fns = 0x00020000;
inline constexpr u32 k_tables = 16;
KV_INLINE u32 class_table(u32 i) { return k_class_tables + 0x100 * i; }
KV_INLINE u32 slot_fn(u32 i, u32 offset) { return k_slot_fns + 0x100 * i + offset; }

// The Task class's main table as the disc has it: its slots are those of recording table 15.
inline constexpr u32 k_task_table = 0x004C87F0;
inline constexpr u32 k_task_slots = 15;

// The Angle class table as the disc has it: its slots +8 and +12 are the frame core's getter and
// setter.
inline constexpr u32 k_angle_table = 0x004C8900;

class FrameCoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    GuestContext* ctx() { return &h.ctx; }
    // Another fake (replacing any at its address).
    void fake(u32 address, GuestFunction fn, u32 size = 4) { h.add(address, fn, "test fake", size); }
    // Runs the test in the Japanese release's table.
    void use_japanese();
    // A zeroed, 16-byte aligned block of test memory (not from the game heap).
    u32 mem(u32 bytes);
    // Gives a class table of the guest data the slots of recording table i.
    void class_slots(u32 table, u32 i);
    // An object whose table (pointer at `vtable_offset`) is recording table i.
    u32 object(u32 bytes, u32 vtable_offset, u32 table);
    testing_support::GuestHarness h;

private:
    u32 mem_next_ = 0x00C00000;
};

// Calls a guest function with arguments and returns $v0.
template <class... A>
u32 run(GuestContext* ctx, GuestFunction fn, A... args) {
    return guest::call(ctx, fn, 0x00100008u, args...);
}

}  // namespace fc_test
