// The clash event's file tables on the one disc: a side table built as the event's start builds
// its two (the bank's constructor, then its entries and key list), and the event's own table
// built as the event builds it (its class, its archive file, its header reset, then its 30
// entries and 30 keys); each destroyed by its class's destructor, which releases the table through
// slot +12 of the class table the disc gives. The game heap afterwards holds what it held before:
// the table's entries and its key list went with it.
//
// A sprite owner, as the screens and the battle's HUD hold one: constructed, given its records
// (each record's storage set-up through the record class's table: a textured strip packet, the
// vertex offsets, colours and texture coordinates), then released and given back to the heap,
// which afterwards holds what it held before: each record's storage went with its record.
//
// A labelled window, as the clash event builds its speaker panel: constructed, its widget and
// label built from a position, a size and the text block's style entry (the label's text element
// builds its canvas: a one-picture TIM2 file, its holders and the texture over it), then
// destroyed; the text sprite's destructor level releases what the sprite built through the slot
// +24 of its class table that the disc gives, and the heap afterwards holds what it held before.
//
// The game runs from `entry` on the one disc (road_machine.h); the road, as a game module, builds
// and destroys the tables, the owner and the window and reports the heap, read from guest memory as
// KVORAN_HEAP_LOG reads it.
#include <gtest/gtest.h>

#include "port/heap_report.h"
#include "runtime/guest.h"
#include "tests/roads/road_machine.h"

namespace guest {
GUEST_DECLARE(func_00100670);
GUEST_DECLARE_EU(func_001C4870);  // the side table's constructor
GUEST_DECLARE_EU(func_001C7D10);  // a side table's entries and key list
GUEST_DECLARE_EU(func_001C1910);  // the side table's destructor
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_001C67B0);  // the own table's header reset
GUEST_DECLARE_EU(func_001C7E60);  // the own table's entries and key list
GUEST_DECLARE_EU(func_001C4AF0);  // the own table's destructor
GUEST_DECLARE(func_001004B0);
GUEST_DECLARE2(func_0030FEE0, 0x0030FEE0, 0x00314D20);  // the sprite owner's constructor
GUEST_DECLARE_EU(func_0030F8B0);                        // its record creation
GUEST_DECLARE_EU(func_0030FBE0);                        // its release
GUEST_DECLARE_EU(func_002BB8B0);  // the labelled window's constructor
GUEST_DECLARE_EU(func_002BB420);  // its build from a position and a size
GUEST_DECLARE_EU(func_002BB6E0);  // its destructor
GUEST_DECLARE_EU(func_0022ACB0);  // the text block's entry
}  // namespace guest

namespace {

using namespace guest;
using namespace road_machine;

// The heap against the one read at the start: the bytes and the blocks the tables kept. The bytes
// are those in use: a free block's header counts with its payload, so that free space split in
// two around a block that moved is not taken for bytes kept.
HeapFigures g_start;
void heap_event(const char* when) {
    HeapFigures f;
    if (!heap_figures(&f)) {
        ev("heap %s: not readable", when);
        return;
    }
    const auto unused = [](const HeapFigures& h) { return (long long)h.free_bytes + (long long)heap_header_size * h.free_blocks; };
    ev("heap %s: %d bytes and %d blocks kept", when, (int)(unused(g_start) - unused(f)), (int)(f.used_blocks - g_start.used_blocks));
}

void tables(GuestContext* ctx) {
    if (!heap_figures(&g_start)) ev("heap before the tables: not readable");
    // The side table, as the event's start makes each of its two banks.
    u32 side = call(ctx, func_00100670, k_site, 48u);
    call(ctx, func_001C4870, k_site, side);
    call(ctx, func_001C7D10, k_site, side, 257u, 361u);
    ev("side table: %d entries, a key list of %d", ld<s32>(ctx, side + 4), ld<s32>(ctx, side + 16));
    call(ctx, func_001C1910, k_site, side, 1u);
    heap_event("after the side table");
    // The event's own table, as the event holds it at its +220.
    u32 own = call(ctx, func_00100670, k_site, 48u);
    st<u32>(ctx, own + 44, 0x004CD900);
    call(ctx, func_00157630, k_site, own + 20);
    call(ctx, func_001C67B0, k_site, own);
    call(ctx, func_001C7E60, k_site, own, 30u, 30u);
    ev("own table: %d entries, a key list of %d", ld<s32>(ctx, own + 4), ld<s32>(ctx, own + 16));
    call(ctx, func_001C4AF0, k_site, own, 1u);
    heap_event("after the own table");
    end();
}

void owner_road(GuestContext* ctx) {
    if (!heap_figures(&g_start)) ev("heap before the owner: not readable");
    for (u32 count : {4u, 1u}) {
        u32 owner = call(ctx, func_00100670, k_site, 160u);
        call(ctx, func_0030FEE0, k_site, owner);
        call(ctx, func_0030F8B0, k_site, owner, count);
        const u32 record = ld<u32>(ctx, owner + 144);
        ev("owner of %u records: the first has a packet %s and %u vertices", count, ld<u32>(ctx, record + 184) ? "yes" : "no",
           (u32)ld<u16>(ctx, record + 168));
        call(ctx, func_0030FBE0, k_site, owner);
        call(ctx, func_001004B0, k_site, owner);
        heap_event("after the owner");
    }
    end();
}

void labelled_window_road(GuestContext* ctx) {
    if (!heap_figures(&g_start)) ev("heap before the window: not readable");
    u32 window = call(ctx, func_00100670, k_site, 976u);
    call(ctx, func_002BB8B0, k_site, window, 1u);
    {
        Frame f(ctx, 0x20);
        const u32 position = f.at(0), size = f.at(0x10);
        const f32 at[4] = {40.0f, 300.0f, 1500.0f, 1.0f}, extent[2] = {272.0f, 240.0f};
        for (u32 i = 0; i < 4; ++i) st_f(ctx, position + 4 * i, at[i]);
        for (u32 i = 0; i < 2; ++i) st_f(ctx, size + 4 * i, extent[i]);
        const u32 style = call(ctx, func_0022ACB0, k_site, ld<u32>(ctx, ld<u32>(ctx, k_system_object_ptr)), 1u);
        call(ctx, func_002BB420, k_site, window, position, size, 1u, style, 0u, 0u, 0u);
    }
    // The label's text element at +16, its TIM2 file at its +380: the picture's width and height.
    const u32 file = ld<u32>(ctx, window + 16 + 380);
    ev("labelled window: a canvas of %u x %u", file ? (u32)ld<u16>(ctx, file + 36) : 0u, file ? (u32)ld<u16>(ctx, file + 38) : 0u);
    call(ctx, func_002BB6E0, k_site, window, 1u);
    heap_event("after the window");
    end();
}

using FileTablesRoad = road_machine::RoadTest;
using SpriteOwnerRoad = road_machine::RoadTest;
using LabelledWindowRoad = road_machine::RoadTest;

TEST_F(FileTablesRoad, TheTablesDestructorsGiveBackTheirEntriesAndKeyLists) {
    EXPECT_EXIT(run(tables), ::testing::ExitedWithCode(0),
                in_order({"event: side table: 257 entries, a key list of 361",
                          "event: heap after the side table: 0 bytes and 0 blocks kept",
                          "event: own table: 30 entries, a key list of 30",
                          "event: heap after the own table: 0 bytes and 0 blocks kept"}));
}

TEST_F(SpriteOwnerRoad, AReleasedOwnerGivesBackItsRecordsStorage) {
    EXPECT_EXIT(run(owner_road), ::testing::ExitedWithCode(0),
                in_order({"event: owner of 4 records: the first has a packet yes and 4 vertices",
                          "event: heap after the owner: 0 bytes and 0 blocks kept",
                          "event: owner of 1 records: the first has a packet yes and 4 vertices",
                          "event: heap after the owner: 0 bytes and 0 blocks kept"}));
}

TEST_F(LabelledWindowRoad, ADestroyedWindowGivesBackItsLabelsCanvas) {
    EXPECT_EXIT(run(labelled_window_road), ::testing::ExitedWithCode(0),
                in_order({"event: labelled window: a canvas of 240 x 208", "event: heap after the window: 0 bytes and 0 blocks kept"}));
}

}  // namespace
