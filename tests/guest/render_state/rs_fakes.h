// Host fakes of the areas the render-state classes call (game heap, engine library, SDK graphics
// and pad libraries, frame core) at their addresses, the slots of the program's virtual tables
// that the tests reach, and what the fakes saw. Shared by the tests and the benchmark.
#pragma once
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
    FN_ALIGNED_DELETE = 0x00001060,   // a test address for the AlignedBuffer table's slot +8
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

// Installs the folder's table and the fakes in the harness, writes the table slots and the VU1
// program words, and forgets what the fakes saw.
void rs_install(testing_support::GuestHarness& h);
// A block of the fake game heap.
u32 rs_heap_take(u32 bytes);

}  // namespace rs_test
