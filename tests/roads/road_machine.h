// The machine of the roads: the whole guest program's European table selected as start-up selects
// it, the units wired, the one disc of road_disc.cpp written and opened and its executable loaded
// and identified as the port executable does it, in a child process next to the GS,
// vertical-blank and IOP threads; then the program runs from `entry`, its engine threads in their
// own run loops and the game's frame step on every frame.
//
// A road is a game module: an EE thread of the road's own (created before `entry`, at a host
// address outside the program's code) waits until the game's frame step runs, then registers a
// frame client of its own in the engine's application registry, after the application object, and
// runs its body inside that client's frame callback: each next_frame hands the frame back to the
// engine thread and waits for the callback of the next one. The body calls the game's own
// functions as a game module would and reports what reached the far end as "event:" lines on
// standard error.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/functions.h"
#include "runtime/guest.h"
#include "tests/roads/road_disc.h"

namespace road_machine {

inline constexpr u32 k_site = 0x01F00804;  // the return address the road passes: its module's code
inline constexpr u32 k_system_object_ptr = 0x005000A0, k_application = 0x00524F90;

// One event line on standard error, written at once, so that a run that ends in the fatal dump
// still shows the events before it.
void ev(const char* format, ...);

// Hands the frame back and returns inside the next frame's callback.
void next_frame(GuestContext* ctx);
// The system object's member at that offset.
u32 system_member(GuestContext* ctx, u32 offset);

// A pattern of these lines in this order, with any other output between them (the log lines of
// the program's other threads).
std::string in_order(const std::vector<std::string>& lines);
// The first of these patterns that no line of out after the previous one's matches, or "" when
// each matches a line of its own in this order.
std::string first_missing(const std::string& out, const std::vector<std::string>& patterns);
// The pattern of the fatal dump's line for a call from `function` that reaches address 0.
std::string stop_from(const char* function);

// A press of `button` (a press script's name) held for `length` vertical blanks, from `delay`
// blanks after now, read by the display side's input poll as the window's loop runs it. Returns
// the blank the press starts at. On the second port (`port` 1) the press stands in for the
// second gamepad, whose buttons the input poll takes for that port: the road's own buttons then
// replace the gamepad's after each poll (a road with second-port presses sets `second_pad`).
u32 press(const char* button, s32 delay, s32 length, u32 port = 0);

// Answers the save-data state's question as a player who goes on without the card, once a frame
// while the flow may be in that state: its window opens with its cursor on the second answer (the
// card check and the load); UP moves it to the first, which CROSS takes. Each press comes once
// the window takes presses and half a second after the last, so that the list has seen it. True
// while the flow is in that state, whose presses are then the helper's.
bool answer_save_question(GuestContext* ctx);

// Points KVORAN_MEMCARD at a card folder of the running test's own, "card" in its temporary
// folder, whose path already names the test.
void use_own_card();

// The file a road's run writes its output to, for its test to read afterwards: the parent names
// it and the child, which runs the test again, finds the name already set. With KVORAN_BOOT_KEEP
// naming a folder, the file goes there and stays.
std::string road_log_path(const char* road);

// Ends the road with the line its test looks for last, and the process with 0.
[[noreturn]] void end();

struct Options {
    std::vector<road_disc::Gap> without;    // stretches of the disc's table left out
    std::vector<road_disc::Override> with;  // words of the table with another value
    u32 gpu_path = 0;                       // 1: the GS side builds frame records, as the port executable does
    bool second_pad = false;                // a second gamepad open from the start (port 2 connected)
    std::vector<GuestFunctionRecord> more;  // host functions of the road's own module (outside the program's code)
    uint32_t files_before = ~0u;            // the disc's archive leaves out the files from this index on
    unsigned seconds = 60;                  // the road fails after this long of the console's time
    bool wall_clock = false;                // the window's clock in place of a shot run's blanks
};

// Runs the program with the road's body as a module once the game's frame step runs; never
// returns: the child ends with 0 after the road, with 99 when the road hangs.
[[noreturn]] void run(void (*body)(GuestContext* ctx), const Options& options = {});

// The roads run in a child process each, next to the GS, vertical-blank and IOP threads.
class RoadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace road_machine
