// A hand-built pad history and command table for the command-input matcher, shared by its tests
// and its benchmark: the frame core's ring look-up and live pad query as host fakes.
#pragma once
#include <vector>

#include "guest/bringup/bringup.h"
#include "tests/guest/text_archive/ta_functions.h"
#include "tests/support/guest_harness.h"

namespace command_fixture {

inline constexpr u32 k_history = 0x00650000, k_entries = 0x00650100, k_steps = 0x00651000;
inline constexpr u16 BTN_A = 0x0100, BTN_B = 0x0200, UP = 0x0010, RIGHT = 0x0020, DOWN = 0x0040, LEFT = 0x0080;
extern u16 g_live_held;

struct Step {
    u16 press, hold, release, time;
};

// Registers the fakes, builds an 80-entry ring for port 0 and the button assignment of ports 0-1.
void install(testing_support::GuestHarness& h);
// Appends one frame: the entry at the write index, then the index advances and the next is cleared.
void append(GuestContext* ctx, u16 held, u16 pressed);
// Command id with the steps given (each command's steps in a block of its own).
void command(GuestContext* ctx, u32 id, const std::vector<Step>& steps);
u32 match(GuestContext* ctx, u32 id, u32 facing, u32 consume);

}  // namespace command_fixture
