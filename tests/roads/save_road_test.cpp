// The road of one save: the memory-card task that writes the save image to the card folder and
// reads it back. It crosses the static initialisers' default save image (static_init,
// save_data), the bring-up glue's card service set-up with the SDK's device-bus and memory-card
// clients and the client's service thread (bringup, save_data, sdk_iop_clients), and the
// memory-card task's constructor and set-up with the request layer's socket open (frame_core,
// save_data, sdk_iop_clients), over the kernel library and the heap (sdk_kernel), on the real
// kernel, SIF link and RPC servers; the card folder (devices/memcard) is the test's own.
//
// The game runs from `entry` on the one disc (road_machine.h); the road, as a game module, builds
// the memory-card task as its owners build it (1560 bytes from the game heap and the task's
// constructor) and runs its set-up, which the task reaches through its card work area's class
// table: its first step opens the card socket through the request layer and the SDK client, its
// second opens the task's resource package, archive file 12592, by index through slot +12 of the
// package's class table (the archive file's open by index). The save flow road
// (save_flow_road_test.cpp) goes on from here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "guest/guest.h"
#include "runtime/guest.h"
#include "tests/roads/road_machine.h"

namespace guest {
GUEST_DECLARE(func_00100670);
GUEST_DECLARE_EU(func_0013CF80);
GUEST_DECLARE_EU(func_002D9D90);
}  // namespace guest

namespace {

using namespace guest;
using namespace road_machine;

constexpr u32 SAVE_DATA = 0x00539C20;

// The save image's checksum: bytes +16 to +3494, a zero byte counting as 1.
u32 save_checksum(GuestContext* ctx, u32 image) {
    u32 sum = 0;
    for (u32 i = 16; i < 3495; ++i) {
        const u8 b = ld<u8>(ctx, image + i);
        sum += b ? b : 1;
    }
    return sum;
}

void save_module(GuestContext* ctx) {
    ev("save image: magic %08X, checksum matching %u", ld<u32>(ctx, SAVE_DATA),
       (u32)(ld<u32>(ctx, SAVE_DATA + 4) == save_checksum(ctx, SAVE_DATA)));
    const u32 flow = call(ctx, func_00100670, k_site, 1560u);
    call(ctx, func_0013CF80, k_site, flow);
    ev("card work area: socket %d, request state %u, error class %d", ld<s32>(ctx, flow + 1180), ld<u32>(ctx, flow + 1196),
       ld<s32>(ctx, flow + 1200));
    call(ctx, func_002D9D90, k_site, flow);
    ev("set up: package file %u open %u, socket %d", ld<u32>(ctx, flow + 1212), (u32)ld<u8>(ctx, flow + 1208),
       ld<s32>(ctx, flow + 1180));
}

[[noreturn]] void run_road() {
    use_own_card();
    run(save_module);
}

using SaveRoad = road_machine::RoadTest;

TEST_F(SaveRoad, TheTaskOpensTheCardAndItsPackageByIndex) {
    EXPECT_EXIT(run_road(), ::testing::ExitedWithCode(0),
                in_order({"CreateThread [0-9]+: entry 00130BB0 \\(func_00130BB0\\) stack 0050C300\\+C000 prio 1",
                          "event: save image: magic 47584D43, checksum matching 1",
                          "event: card work area: socket -1, request state 0, error class -1",
                          "event: set up: package file 12592 open 1, socket [0-9]+", "road end"}));
}

}  // namespace
