// The machine of the roads that run on the real kernel: the whole guest program's European table
// selected as start-up selects it, with the road's driver added at an address outside the
// program's code; the units wired, the image opened and the executable of start_data.cpp loaded
// and identified as the port executable does it; then EE thread 1 runs the driver. The driver
// stands in for what cannot run yet (the start-up code up to `main`'s engine call and the
// engine's threads, whose bodies no description gives) and calls the game's own functions.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/functions.h"
#include "runtime/guest.h"
#include "tests/roads/start_data.h"

namespace road_machine {

inline constexpr u32 DRIVER = 0x01F00800;  // outside the program's code
inline constexpr u32 SITE = DRIVER + 4;

// One event line on standard error, written at once, so that a run that ends in the fatal dump
// still shows the events before it.
void ev(const char* format, ...);
// Polls the kernel until the next vertical blank.
void wait_vblank(GuestContext* ctx);
// The start-up code's kernel calls and set-up as `entry` makes them before `main`, then `main`'s
// game heap and the static initialisers' walk.
void start_program(GuestContext* ctx);

// Ends the road with the line its test looks for last, and the process with 0.
[[noreturn]] void end();
// The pattern of the fatal dump's line for a call from `function` that reaches address 0.
std::string stop_at_zero(const char* function);

// Writes the executable carrying `words` and the image into `folder`, starts the machine and
// runs `driver` on EE thread 1; the driver ends the process. With `gpu_path` the GS side builds
// frame records, as the port executable does; without it the software rasterizer draws.
[[noreturn]] void run(GuestFunction driver, const std::vector<road_start::DataWord>& words, const std::string& folder,
                      u32 gpu_path);
// The machine up to its first EE thread: the program's table with `records` added (addresses
// outside the program's code), the units, the image and the executable, written into `folder`;
// the SIF link and the vertical-blank clock started. Returns the executable's entry.
u32 prepare(const std::vector<GuestFunctionRecord>& records, const std::vector<uint8_t>& executable,
            const std::vector<uint8_t>& image, const std::string& folder, u32 gpu_path);

// The roads run in a child process each, next to the GS, vertical-blank and IOP threads.
class RoadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace road_machine
