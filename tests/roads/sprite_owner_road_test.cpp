// A sprite owner on the one disc, as the screens and the battle's HUD hold one: constructed,
// given its records (each record's storage set-up through the record class's table: a textured
// strip packet, the vertex offsets, colours and texture coordinates), then released and given
// back to the heap. The game heap afterwards holds what it held before: each record's storage
// went with its record.
//
// The game runs from `entry` on the one disc (road_machine.h); the road, as a game module, builds
// and releases the owner and reports the heap, read from guest memory as KVORAN_HEAP_LOG reads it.
#include <gtest/gtest.h>

#include "port/heap_report.h"
#include "runtime/guest.h"
#include "tests/roads/road_machine.h"

namespace guest {
GUEST_DECLARE(func_00100670);
GUEST_DECLARE(func_001004B0);
GUEST_DECLARE2(func_0030FEE0, 0x0030FEE0, 0x00314D20);  // the owner's constructor
GUEST_DECLARE_EU(func_0030F8B0);                        // its record creation
GUEST_DECLARE_EU(func_0030FBE0);                        // its release
}  // namespace guest

namespace {

using namespace guest;
using namespace road_machine;

HeapFigures g_start;
void heap_event(const char* when) {
    HeapFigures f;
    if (!heap_figures(&f)) {
        ev("heap %s: not readable", when);
        return;
    }
    ev("heap %s: %d bytes and %d blocks kept", when, (int)(g_start.free_bytes - f.free_bytes), (int)(f.used_blocks - g_start.used_blocks));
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

using SpriteOwnerRoad = road_machine::RoadTest;

TEST_F(SpriteOwnerRoad, AReleasedOwnerGivesBackItsRecordsStorage) {
    EXPECT_EXIT(run(owner_road), ::testing::ExitedWithCode(0),
                in_order({"event: owner of 4 records: the first has a packet yes and 4 vertices",
                          "event: heap after the owner: 0 bytes and 0 blocks kept",
                          "event: owner of 1 records: the first has a packet yes and 4 vertices",
                          "event: heap after the owner: 0 bytes and 0 blocks kept"}));
}

}  // namespace
