// The harness of the file-read, sound and movie roads. The whole guest program's European table
// runs, in a child process, over the real kernel, SIF link, RPC servers, disc image, sound side and
// movie player, wired as start-up wires them; the executable of media_data.cpp is loaded from a
// file and runs from `entry`: the start-up code, `main` with the static initialisers, the engine's
// initialisation (the engine's objects, the interrupt dispatcher's thread, the bring-up of the
// IOP modules, pads, sound driver, memory card and ADX), and main's hand-over to the engine's
// thread.
//
// The engine's threads enter their bodies through slot +8 of their thread records' tables, which
// no description gives: the dispatcher's, the movie manager's and the pad device's stand-ins run
// the run loops their classes describe; the EngineObject's thread runs the road's driver, which
// stands in for the engine's run method and its frame messages: it builds the pad device and
// registers it as the run method does, runs the application start (the DVD directory and the
// movie system), and then, once per vertical blank, carries out the messages posted to the
// engine's thread (the system set-up's display requests) and runs the frame step's two
// registries: the application's frame callback (the system set-up, the subsystem creation, then
// the game's frame step with its task scheduler) and the service registry (the ADX server pass).
// The frame step's layer draw between them is left out: it stops at the plain draw chain's begin
// (slot +12 of its table), which no description gives, and it is the frame road's part.
//
// A road then asks for its work between two frames, as a game module would, and reports what
// reached the far end as "event:" lines on standard error.
#pragma once
#include <string>
#include <vector>

#include "runtime/guest.h"
#include "tests/roads/media_data.h"
#include "tests/roads/road_machine.h"

namespace road_media {

using road_machine::ev;
inline constexpr u32 k_site = road_machine::SITE;  // the return address the driver passes
inline constexpr u32 k_system_object_ptr = 0x005000A0, k_application = 0x00524F90;

// One engine frame as the driver runs it (see above); the first ones bring the system up.
void engine_frame(GuestContext* ctx);
// The system object's member at that offset.
u32 system_member(GuestContext* ctx, u32 offset);

// A pattern of these lines in this order, with any other output between them (the log lines of
// the program's other threads).
std::string in_order(const std::vector<std::string>& lines);

// Runs the program with the road's body called on the engine's thread once the game's frame
// step runs; never returns: the child ends with 0 after the road, with 99 when the road hangs.
// A road may add words and archive files of its own to the disc.
[[noreturn]] void run(void (*road)(GuestContext* ctx), Flow flow, const std::vector<u8>& movie = {},
                      const DiscAdditions& more = {});

}  // namespace road_media
