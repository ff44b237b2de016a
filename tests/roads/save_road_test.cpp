// The road of one save: the memory-card task that writes the save image to the card folder and
// reads it back. It crosses the static initialisers' default save image (static_init,
// save_data), the bring-up glue's card service set-up with the SDK's device-bus and memory-card
// clients and the client's service thread (bringup, save_data, sdk_iop_clients), and the
// memory-card task's constructor and set-up with the request layer's socket open (frame_core,
// save_data, sdk_iop_clients), over the kernel library and the heap (sdk_kernel), on the real
// kernel, SIF link and RPC servers; the card folder (devices/memcard) is the test's own.
//
// EE thread 1 runs the road's driver (road_machine.h), standing in for the start-up code: after
// `main`'s heap and static initialisers and the engine's bring-up glue it builds the memory-card
// task as its owners build it (1560 bytes from the game heap and the task's constructor) and
// runs its set-up, which the task reaches through its card work area's class table.
//
// It stops in that set-up. Its first step opens the card socket through the request layer and the
// SDK client; its second opens the task's resource package, archive file 12592, through slot +12
// of the package's class table 0x4C96B0 (the dump shows 12592 in $a1); which
// function that slot holds is disc data no description gives (the archive layer's description
// names the archive file's five operations and leaves their slots to the guest data), so the
// call reaches address 0 and the program ends in the fatal dump. (The package's callers pass file
// indices, so the slot is the open by index; the save flow road, save_flow_road_test.cpp, runs on
// the media disc that fills it and goes on from here.) Everything after it needs more
// disc data than the descriptions give: the package read through the archive reader; the caption
// object that carries the flows' status messages, whose class tables (the labelled window's and
// its text label's) are disc data; and the package's icon model, which is save file 1. So no
// request of the save or load flow reaches the card folder yet.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "guest/guest.h"
#include "runtime/guest.h"
#include "tests/roads/road_machine.h"
#include "tests/roads/start_data.h"
#include "tests/support/temp_files.h"

namespace guest {
GUEST_DECLARE(func_00100670);
GUEST_DECLARE_EU(func_0013CF80);
GUEST_DECLARE_EU(func_00237550);
GUEST_DECLARE_EU(func_002D9D90);
}  // namespace guest

namespace {

using namespace guest;
using road_machine::ev;
using road_machine::SITE;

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

void driver(GuestContext* ctx, u32) {
    road_machine::start_program(ctx);
    ev("save image: magic %08X, checksum matching %u", ld<u32>(ctx, SAVE_DATA),
       (u32)(ld<u32>(ctx, SAVE_DATA + 4) == save_checksum(ctx, SAVE_DATA)));
    call(ctx, func_00237550, SITE);
    const u32 flow = call(ctx, func_00100670, SITE, 1560u);
    call(ctx, func_0013CF80, SITE, flow);
    ev("card work area: socket %d, request state %u, error class %d", ld<s32>(ctx, flow + 1180), ld<u32>(ctx, flow + 1196),
       ld<s32>(ctx, flow + 1200));
    call(ctx, func_002D9D90, SITE, flow);
    road_machine::end();
}

[[noreturn]] void run_road(const std::string& folder) {
    setenv("KVORAN_MEMCARD", (folder + "card").c_str(), 1);
    road_machine::run(driver, road_start::startup_words(), folder, 0);
}

using SaveRoad = road_machine::RoadTest;

TEST_F(SaveRoad, TheTaskOpensTheCardAndStopsAtItsPackagesClassTable) {
    EXPECT_EXIT(run_road(testing_support::temp_prefix()), ::testing::ExitedWithCode(1),
                "event: save image: magic 47584D43, checksum matching 1\n(.|\n)*"
                "CreateThread [0-9]+: entry 00130BB0 \\(func_00130BB0\\) stack 0050C300\\+C000 prio 1\n(.|\n)*"
                "event: card work area: socket -1, request state 0, error class -1\n(.|\n)*" +
                    road_machine::stop_at_zero("func_002D9D90") + "\n(.|\n)*a1=0000000000003130");
}

}  // namespace
