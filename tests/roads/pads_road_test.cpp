// The pads road: a --press script reaches the frame core's pad block as the game reads it. It
// crosses the display side's input (the press script and the input poll, display), the pad
// service of the RPC servers and its pad blocks written at every vertical blank (iop, runtime's
// interrupt delivery), the SDK's pad library that opens the port through that service and reads
// the blocks (sdk_iop_clients), the engine's pad device, channels and readers (engine), and the
// frame core's PadTask with its per-frame step and its queries (frame_core), over the SIF client,
// the kernel library and the heap (sdk_kernel) and the static initialisers (static_init).
//
// The game runs from `entry` on the one disc (road_machine.h): the engine's run method builds the
// pad device, whose thread runs its message loop, the dispatcher's vertical-blank dispatch runs
// the device's callback, which posts the poll, and the scheduler steps the PadTask that the
// subsystem creation built first in each frame. The road, as a game module, asks the SDK's pad
// library and the PadTask for the pad words once a frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "guest/frame_core/frame_core.h"
#include "guest/guest.h"
#include "runtime/guest.h"
#include "runtime/interrupts.h"
#include "tests/roads/road_machine.h"

namespace guest {
GUEST_DECLARE(func_00137D68);
GUEST_DECLARE(func_00138DE0);
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);
GUEST_DECLARE2(func_0013E080, 0x0013E080, 0x0013E260);
GUEST_DECLARE2(func_0013E0E0, 0x0013E0E0, 0x0013E2C0);
}  // namespace guest

namespace {

using namespace guest;
using namespace road_machine;

constexpr u32 FRAME_BUFFER = 0x01F02000;  // where the module has the SDK's read copy a frame
constexpr u32 PAD_PORT_COUNT = 0x004FFC84, PAD_SLOT_COUNT = 0x004FFC88;
constexpr u32 CROSS = 0x4000;
// In vertical blanks; the press long enough to hold over several frames, whose steps can take more
// than one blank each.
constexpr s32 PRESS_DELAY = 30, PRESS_LENGTH = 60;

void pads_module(GuestContext* ctx) {
    ev("ports %u slots %u", ld<u32>(ctx, PAD_PORT_COUNT), ld<u32>(ctx, PAD_SLOT_COUNT));
    const u32 pads = call(ctx, func_00138DE0, k_site);

    // CROSS from a while after now.
    const u32 start = press("CROSS", PRESS_DELAY, PRESS_LENGTH);

    // Frames. The SDK's pad library reads the block the service wrote at the vertical blank, and
    // the game asks for the pad words the PadTask's step took from the engine's pad device.
    u32 sdk_frame = 0, core_frame = 0, pressed_frames = 0, held_frames = 0, released_frames = 0;
    u32 stray = 0, both_ok = 1, order_ok = 1;
    for (u32 frame = 1; frame < 8 * PRESS_DELAY; ++frame) {
        next_frame(ctx);
        const u32 length = call(ctx, func_00137D68, k_site, 0u, 0u, FRAME_BUFFER);
        if (!sdk_frame && length == 8 && (~ld<u16>(ctx, FRAME_BUFFER + 2) & 0xFFFF) == CROSS) {
            sdk_frame = frame;
            const u32 v = vblank_count();
            ev("sdk read: %u bytes, status %02X, mode %02X", length, ld<u8>(ctx, FRAME_BUFFER), ld<u8>(ctx, FRAME_BUFFER + 1));
            ev("sdk read: buttons %04X", ld<u16>(ctx, FRAME_BUFFER + 2));
            ev("sdk read within the script's blanks: %u", (u32)(v + 1 >= start && v <= start + PRESS_LENGTH + 1));
        }
        const u32 held = call(ctx, func_0013E080, k_site, pads, 0u);
        const u32 pressed = call(ctx, func_0013E020, k_site, pads, 0u);
        const u32 released = PadPortRecord::released.get(ctx, call(ctx, func_0013E0E0, k_site, pads, 0u));
        if (call(ctx, func_0013E020, k_site, pads, 0xFFFFFFFFu) != pressed || call(ctx, func_0013E020, k_site, pads, 1u) != 0)
            both_ok = 0;
        if ((held | pressed | released) & ~CROSS) ++stray;
        if (pressed == CROSS) {
            ++pressed_frames;
            core_frame = frame;
            if (held_frames != 0 || released_frames != 0) order_ok = 0;
        }
        if (held == CROSS) ++held_frames;
        if (released == CROSS) {
            ++released_frames;
            if (held_frames == 0) order_ok = 0;
            break;
        }
    }
    // The PadTask's step (in the scheduler, before the module) and the module's SDK read take the
    // block of the same vertical blank, or of neighbouring ones when a blank came between the two.
    ev("frame core: pressed on the SDK's frame %u", (u32)(sdk_frame != 0 && core_frame + 1 >= sdk_frame &&
                                                          core_frame <= sdk_frame + 1));
    ev("frame core: pressed on %u frames, released on %u", pressed_frames, released_frames);
    ev("frame core: held on some frames %u, at most the press %u", (u32)(held_frames >= 2),
       (u32)(held_frames <= (u32)PRESS_LENGTH + 1));
    ev("frame core: in order %u, both ports %u, no other button %u", order_ok, both_ok, (u32)(stray == 0));
}

[[noreturn]] void run_road(const std::vector<road_disc::Gap>& without = {}) {
    Options o;
    o.without = without;
    run(pads_module, o);
}

using PadsRoad = road_machine::RoadTest;

// Without the readers' mode-change slot (+32 of their class tables), the pad device's first poll
// stops at the reader that the channel holds for a pad not yet seen.
TEST_F(PadsRoad, WithoutTheReadersModeChangeSlotThePollStops) {
    EXPECT_EXIT(run_road({{0x004DA880 + 32, 0x004DA880 + 36}, {0x004DA8D0 + 32, 0x004DA8D0 + 36},
                          {0x004DA900 + 32, 0x004DA900 + 36}}),
                ::testing::ExitedWithCode(1), "(.|\n)*" + stop_from("func_002A3BA0"));
}

// The press reaches the SDK, then the frame core: pressed on the one frame the button goes down,
// held while the script holds it, released once.
TEST_F(PadsRoad, ThePressReachesTheSdkAndTheFrameCoresPadQueries) {
    EXPECT_EXIT(run_road(), ::testing::ExitedWithCode(0),
                in_order({"event: ports 2 slots 1", "event: sdk read: 8 bytes, status 00, mode 73",
                          "event: sdk read: buttons BFFF", "event: sdk read within the script's blanks: 1",
                          "event: frame core: pressed on the SDK's frame 1",
                          "event: frame core: pressed on 1 frames, released on 1",
                          "event: frame core: held on some frames 1, at most the press 1",
                          "event: frame core: in order 1, both ports 1, no other button 1", "road end"}));
}

}  // namespace
