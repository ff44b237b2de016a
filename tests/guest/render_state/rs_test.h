// Shared fixture of the render-state tests: guest memory, the folder's own table, host fakes for
// the areas it calls (game heap, engine library, SDK graphics and pad libraries, frame core) at
// their addresses, and the slots of the program's virtual tables that the tests reach.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "guest/render_state/render_state.h"
#include "tests/guest/render_state/rs_functions.h"
#include "tests/support/guest_harness.h"

namespace rs_test {

// What a fake saw: its address, $a0-$t3 and $f12.
struct Call {
    u32 address;
    u32 a[8];
    f32 f12;
};
extern std::vector<Call> g_calls;
std::vector<Call> calls_to(u32 address);

// The game heap's fake: a bump allocator in a region of its own. An allocation of
// g_fail_bytes bytes fails (0: none fails).
inline constexpr u32 k_heap_base = 0x01000000;
extern u32 g_heap_next;
extern u32 g_fail_bytes;
extern std::vector<u32> g_freed;  // every block given back (both release entries)

// Fakes with a result to give.
extern u32 g_pad_ready;
extern std::vector<u32> g_actuator_items;  // item 3 of actuator i; the size is the count
extern u32 g_actuator_send_result;
extern std::vector<std::vector<u8>> g_actuator_sent;
extern s32 g_opener_size;  // what an ADXF opener reports as the file size
extern u32 g_root_state;   // what the readiness check answers

// Rectangles the FlatSpritePacket fake was sent with.
struct Rect {
    s32 x, y, w, h;
};
extern std::vector<Rect> g_sprites;

// Engine addresses the fakes stand at.
enum : u32 {
    FN_SPRITE_SEND = 0x002A74B0,
    FN_VERTEX_COUNT = 0x002A2FC0,
    FN_GS_BLOCK_DELETE = 0x0014EDC0,
    FN_ALIGNED_DELETE = 0x002AB3B0,   // a test address for the AlignedBuffer table's slot +8
    FN_OPENER_SIZE = 0x00001000,      // test addresses for the ADXF openers' slots
    FN_OPENER_DELETE = 0x00001010,
    FN_ITEM_DELETE = 0x00001020,      // bound items and list members of the tests
    FN_ITEM_DRAW = 0x00001030,
    FN_KIND_QUERY = 0x00001040,
    FN_RECORDER = 0x00001050,         // records its call and returns 0
};
inline constexpr u32 k_item_table = 0x00002000;    // a test class table: +8 delete, +24 draw
inline constexpr u32 k_opener_table = 0x00002100;  // the ADXF openers' tables in the tests
inline constexpr u32 k_system_object = 0x00003000;
inline constexpr u32 k_aligned_table = 0x004DAD68;

// A GS memory block as the tests compare it.
struct Block {
    s32 start, size;
    u32 mask;
    bool operator==(const Block& o) const { return start == o.start && size == o.size && mask == o.mask; }
};
inline std::ostream& operator<<(std::ostream& os, const Block& b) {
    return os << "{" << std::hex << b.start << ", " << b.size << ", " << b.mask << std::dec << "}";
}

class RenderStateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    GuestContext* ctx() { return &h.ctx; }
    // Registers another fake in the test table.
    void fake(u32 address, GuestFunction fn, const char* name, u32 size = 4) { h.add(address, fn, name, size); }
    // A guest slot of a class table.
    void slot(u32 table, u32 offset, u32 target) { st<u32>(ctx(), table + offset, target); }

    // A zeroed, 16-byte aligned block of test memory (not from the game heap).
    u32 mem(u32 bytes);
    void put_string(u32 address, const std::string& text);

    // The GS memory manager at 0x539BC0 as the static initialisers build it: one free block of all
    // 0x100000 words. Then its free list, and one block.
    void gs_manager();
    std::vector<Block> gs_blocks();
    Block block(u32 address);

    // A ChainBuffer of n quadwords per half, and what its current half holds.
    u32 new_chain(u32 quadwords = 256);
    std::vector<u128> chain_qwords(u32 chain);
    u32 chain_used(u32 chain);

    testing_support::GuestHarness h;

private:
    u32 mem_next_ = 0x00C00000;
};

// Calls a guest function with arguments and returns $v0.
template <class... A>
u32 run(GuestContext* ctx, GuestFunction fn, A... args) {
    return guest::call(ctx, fn, 0x00100008u, args...);
}

inline bool same(const u128& a, u64 lo, u64 hi) { return a.lo == lo && a.hi == hi; }
::testing::AssertionResult qword_is(const u128& q, u64 lo, u64 hi);

}  // namespace rs_test
