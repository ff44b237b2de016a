// Shared fixture of the timeline tests: the frame core tests' recording fakes, fakes at the
// keyframe curve, task, element and picture routines the timeline calls, recording tables at the
// timeline classes' vtable addresses, and builders of script blocks.
#pragma once
#include <vector>

#include "guest/timeline/timeline.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0022B8A0);
GUEST_DECLARE_EU(func_0022C190);
GUEST_DECLARE_EU(func_0022C610);
GUEST_DECLARE_EU(func_0022C560);
GUEST_DECLARE_EU(func_0022C3F0);
GUEST_DECLARE_EU(func_0022BFA0);
GUEST_DECLARE_EU(func_0022BF30);
GUEST_DECLARE_EU(func_0022BAC0);
GUEST_DECLARE_EU(func_0022BD20);
GUEST_DECLARE_EU(func_0022BB60);
GUEST_DECLARE_EU(func_0022BA40);
GUEST_DECLARE_EU(func_0022B9A0);
GUEST_DECLARE_EU(func_0022BE50);
GUEST_DECLARE_EU(func_0022FA60);
GUEST_DECLARE_EU(func_0022FAA0);
GUEST_DECLARE_EU(func_0022FBC0);
GUEST_DECLARE_EU(func_00230800);
GUEST_DECLARE_EU(func_002307D0);
GUEST_DECLARE_EU(func_002301C0);
GUEST_DECLARE_EU(func_00230280);
GUEST_DECLARE_EU(func_00230000);
GUEST_DECLARE_EU(func_0022E990);
GUEST_DECLARE_EU(func_0022E000);
}  // namespace guest

namespace tl_test {

using namespace fc_test;

// A script block written word by word: entries of events of command lists, laid out after the
// header and relocated in place by the code under test.
struct Command {
    f32 op_f;  // the float-coded opcode, or the opcode when integer-coded
    std::vector<u32> args;  // raw words
    s32 count = -1;  // the argument count word; -1: the number of args
};
struct Event {
    f32 delay;
    std::vector<Command> commands;
    s32 id = 0;
    bool no_list = false;
};
struct Entry {
    s32 parent;
    std::vector<Event> events;
    bool absent = false;
};

// Recording tables: of the targets and runners the tests build by hand, and of the class tables
// at the timeline's vtable addresses.
inline constexpr u32 k_target_table = 0;
inline constexpr u32 k_runner_table = 1;
inline constexpr u32 k_track_target = 2;
inline constexpr u32 k_sprite_target = 3;
inline constexpr u32 k_track_class = 4;
inline constexpr u32 k_sprite_class = 5;
inline constexpr u32 k_track_node = 6;
inline constexpr u32 k_sprite_node = 7;
inline constexpr u32 k_track_runner = 8;
inline constexpr u32 k_sprite_runner = 9;
inline constexpr u32 k_image_class = 10;
inline constexpr u32 k_root_class = 11;
inline constexpr u32 k_other = 12;

class TimelineTest : public FrameCoreTest {
protected:
    void SetUp() override;
    // Writes the block at `at` with offsets, integer-coded (or float-coded) command words.
    u32 block(u32 at, const std::vector<Entry>& entries, bool integer = true);
    // A runner with its target, whose tables are the recording tables; the runner's own slots
    // +20 and +36 are the real delay load and bit-3 question.
    u32 runner(u32 events, bool integer);
    // The recorded calls to slot `offset` of recording table `table`.
    std::vector<Call> slot_calls(u32 table, u32 offset) { return calls_to(slot_fn(table, offset)); }
};

}  // namespace tl_test
