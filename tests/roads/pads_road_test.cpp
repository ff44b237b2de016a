// The pads road: a --press script reaches the frame core's pad block as the game reads it. It
// crosses the display side's input (the press script and the input poll, display), the pad
// service of the RPC servers and its pad blocks written at every vertical blank (iop, runtime's
// interrupt delivery), the SDK's pad library that opens the port through that service and reads
// the blocks (sdk_iop_clients), the engine's pad device, channels and readers (engine), and the
// frame core's PadTask with its per-frame step and its queries (frame_core), over the SIF client,
// the kernel library and the heap (sdk_kernel) and the static initialisers (static_init).
//
// Everything runs on the real kernel in a child process, with the whole guest program's European
// table selected as start-up selects it and the executable of start_data.cpp loaded from a file.
// EE thread 1 runs the road's driver, at an address outside the program's code, which stands in
// for what cannot run yet: the start-up code up to `main`'s engine call, and the engine's
// threads, whose bodies no description gives (see startup_road_test.cpp). The driver calls the
// game's own functions in the game's order: the kernel library's set-up, `main`'s heap and
// static initialiser steps, the engine's bring-up, the pad device as the engine's run method
// builds it and the PadTask as the subsystem creation builds it; then, once per vertical blank,
// the pad device's vertical-blank callback (as the interrupt dispatcher's vertical-blank dispatch
// calls it), one pass of the device thread's message loop (the wait, the message's execute and
// its deletion) and the PadTask's step (as the scheduler runs it first in each frame).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/input.h"
#include "guest/frame_core/frame_core.h"
#include "guest/guest.h"
#include "platform/platform.h"
#include "runtime/guest.h"
#include "runtime/interrupts.h"
#include "tests/roads/road_machine.h"
#include "tests/roads/start_data.h"
#include "tests/support/temp_files.h"

namespace guest {
GUEST_DECLARE(func_00100670);
GUEST_DECLARE(func_00137D68);
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);
GUEST_DECLARE2(func_0013E080, 0x0013E080, 0x0013E260);
GUEST_DECLARE2(func_0013E0E0, 0x0013E0E0, 0x0013E2C0);
GUEST_DECLARE_EU(func_0013E140);
GUEST_DECLARE_EU(func_0013E190);
GUEST_DECLARE_EU(func_0013E1E0);
GUEST_DECLARE_EU(func_00237550);
GUEST_DECLARE_EU(func_002A42D0);
GUEST_DECLARE(func_002A4580);
GUEST_DECLARE_EU(func_002AA8F0);
}  // namespace guest

namespace {

using namespace guest;
using road_machine::ev;
using road_machine::SITE;
using road_machine::wait_vblank;

constexpr u32 FRAME_BUFFER = 0x01F00000;  // where the driver has the SDK's read copy a frame
constexpr u32 PAD_PORT_COUNT = 0x004FFC84, PAD_SLOT_COUNT = 0x004FFC88;
constexpr u32 CROSS = 0x4000;
constexpr s32 PRESS_DELAY = 30, PRESS_LENGTH = 20;  // in vertical blanks

bool g_disc_words;  // the run with the disc words no description gives

// The display loop's input poll, as often as the window's loop would run it.
void feed_input(void*) {
    for (;;) {
        input_poll();
        platform::sleep_ns(1000000);
    }
}

void driver(GuestContext* ctx, u32) {
    // The start-up code, main's heap and static initialisers; then the engine's bring-up.
    road_machine::start_program(ctx);
    call(ctx, func_00237550, SITE);
    ev("ports %u slots %u", ld<u32>(ctx, PAD_PORT_COUNT), ld<u32>(ctx, PAD_SLOT_COUNT));
    // The engine's run method builds the pad device: its channels open the ports.
    const u32 device = call(ctx, func_00100670, SITE, 160u);
    call(ctx, func_002A42D0, SITE, device, ld<u32>(ctx, PAD_PORT_COUNT), ld<u32>(ctx, PAD_SLOT_COUNT), 1u);
    // The subsystem creation builds the PadTask and binds its two records to the ports.
    const u32 pads = call(ctx, func_00100670, SITE, 516u);
    call(ctx, func_0013E1E0, SITE, pads);
    call(ctx, func_0013E190, SITE, pads);

    // The script, complete before its reader starts: CROSS from a while after now.
    const u32 start = vblank_count() + PRESS_DELAY;
    char script[64], bad[64] = "";
    snprintf(script, sizeof script, "%u:CROSS:%d", start, PRESS_LENGTH);
    if (parse_press_script(script, bad, sizeof bad) != 0) ev("script refused");
    platform::start_thread(feed_input, nullptr, 0, "main");

    // Frames. The SDK's pad library reads the block the service wrote at the vertical blank;
    // then the vertical-blank callback posts the poll, the device thread's loop runs it, the
    // scheduler steps the PadTask, and the game asks for the pad words. With the described data
    // alone the engine's poll cannot run, so it waits until the press has reached the SDK.
    u32 sdk_frame = 0, core_frame = 0, pressed_frames = 0, held_frames = 0, released_frames = 0;
    u32 stray = 0, both_ok = 1, order_ok = 1;
    for (u32 frame = 1; frame < 8 * PRESS_DELAY; ++frame) {
        wait_vblank(ctx);
        const u32 length = call(ctx, func_00137D68, SITE, 0u, 0u, FRAME_BUFFER);
        if (!sdk_frame && length == 8 && (~ld<u16>(ctx, FRAME_BUFFER + 2) & 0xFFFF) == CROSS) {
            sdk_frame = frame;
            const u32 v = vblank_count();
            ev("sdk read: %u bytes, status %02X, mode %02X", length, ld<u8>(ctx, FRAME_BUFFER), ld<u8>(ctx, FRAME_BUFFER + 1));
            ev("sdk read: buttons %04X", ld<u16>(ctx, FRAME_BUFFER + 2));
            ev("sdk read within the script's blanks: %u", (u32)(v + 1 >= start && v <= start + PRESS_LENGTH + 1));
        }
        if (!g_disc_words && !sdk_frame) continue;
        call(ctx, func_002A4580, SITE, device + 148);
        const u32 message = call(ctx, func_002AA8F0, SITE, device, 16u);
        vcall(ctx, message, 0, 12, SITE);
        if (message) vcall(ctx, message, 0, 8, SITE, 1u);
        call(ctx, func_0013E140, SITE, pads);
        const u32 held = call(ctx, func_0013E080, SITE, pads, 0u);
        const u32 pressed = call(ctx, func_0013E020, SITE, pads, 0u);
        const u32 released = PadPortRecord::released.get(ctx, call(ctx, func_0013E0E0, SITE, pads, 0u));
        if (call(ctx, func_0013E020, SITE, pads, 0xFFFFFFFFu) != pressed || call(ctx, func_0013E020, SITE, pads, 1u) != 0)
            both_ok = 0;
        if ((held | pressed | released) & ~CROSS) ++stray;
        if ((held | pressed | released) && !sdk_frame) order_ok = 0;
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
    // The engine reads the block the SDK read in the same frame, or the next one when a vertical
    // blank came between the two.
    ev("frame core: pressed on the SDK's frame %u", (u32)(core_frame >= sdk_frame && core_frame <= sdk_frame + 1));
    ev("frame core: pressed on %u frames, released on %u", pressed_frames, released_frames);
    ev("frame core: held on some frames %u, at most the press %u", (u32)(held_frames >= 2),
       (u32)(held_frames <= (u32)PRESS_LENGTH + 1));
    ev("frame core: in order %u, both ports %u, no other button %u", order_ok, both_ok, (u32)(stray == 0));
    road_machine::end();
}

[[noreturn]] void run_road(bool disc_words, const std::string& folder) {
    g_disc_words = disc_words;
    using namespace road_start;
    road_machine::run(driver, joined({startup_words(), pad_words(), disc_words ? pad_disc_words() : std::vector<DataWord>{}}),
                      folder, 0);
}

using PadsRoad = road_machine::RoadTest;

const char* const k_sdk_events =
    "event: ports 2 slots 1\n(.|\n)*"
    "port 0 opened, buffer [0-9A-F]+\n(.|\n)*"
    "event: sdk read: 8 bytes, status 00, mode 73\n"
    "event: sdk read: buttons BFFF\n"
    "event: sdk read within the script's blanks: 1\n";

// With the data words the descriptions give, the road runs up to the engine's first poll: the
// reader that the channel holds for a pad not yet seen calls its mode-change test through slot
// +32 of its class table, and which of the two tests that slot holds is disc data.
TEST_F(PadsRoad, WithTheDescribedDataThePressReachesTheSdkAndStopsAtTheReadersClassTable) {
    EXPECT_EXIT(run_road(false, testing_support::temp_prefix()), ::testing::ExitedWithCode(1),
                std::string(k_sdk_events) +
                    "(.|\n)*" + road_machine::stop_at_zero("func_002A3BA0"));
}

// With the two disc words in place (the readers' mode-change slot and the state step's case for
// a stable pad, start_data.cpp), the press reaches the frame core: pressed on the one frame the
// button goes down, held while the script holds it, released once.
TEST_F(PadsRoad, WithTheDiscWordsThePressReachesTheFrameCoresPadQueries) {
    EXPECT_EXIT(run_road(true, testing_support::temp_prefix()), ::testing::ExitedWithCode(0),
                std::string(k_sdk_events) +
                    "(.|\n)*event: frame core: pressed on the SDK's frame 1\n"
                    "event: frame core: pressed on 1 frames, released on 1\n"
                    "event: frame core: held on some frames 1, at most the press 1\n"
                    "event: frame core: in order 1, both ports 1, no other button 1\n"
                    "road end\n");
}

}  // namespace
