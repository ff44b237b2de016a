// The road of the versus: the top-level flow from the variant select through the movie and the
// title to the versus, whose battle loop task opens the character select, both players choosing
// through presses (player 1 on the first port, player 2 on the second), up to the loop's step that
// builds the battle.
//
// The road's module stands in for nothing: it presses CROSS until the flow runs the versus (the
// variant select takes it, the save-data state's question takes UP and CROSS, the title's drum
// menu opens at once at the versus and a CROSS confirms it), then finds the flow's battle loop
// task and presses for the select as it shows its steps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "runtime/host.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"
#include "tests/roads/boot_trace.h"
#include "tests/roads/road_machine.h"
#include "tests/support/temp_files.h"

namespace {

using namespace guest;
using namespace road_machine;

constexpr u32 k_task_table = 28, k_flow = 4;  // the system object's task table, its top-level flow
constexpr u32 k_versus_state = 12;             // the flow's state of the versus (the drum's entry 1)
constexpr u32 k_loop_table = 0x004D1C90;       // the battle loop task's class

u32 flow_task(GuestContext* ctx) { return ld<u32>(ctx, system_member(ctx, k_task_table) + k_flow); }

GuestContext* g_ctx = nullptr;
u32 g_loop = 0;

// The current cell of a cursor graph (its cell cursor's +4).
s32 cursor_cell(GuestContext* ctx, u32 graph) {
    const u32 cursor = ld<u32>(ctx, graph + 4);
    return cursor ? ld<s16>(ctx, cursor + 4) : -1;
}

// What the loop and its select hold, told when they change and at a stop.
void tell_state() {
    static u32 told_loop = ~0u, told_screen = ~0u, told_sides = ~0u;
    if (!g_ctx || !g_loop) return;
    const u32 step = ld<u16>(g_ctx, g_loop);
    // The screen word holds the select only while the loop waits for it (the flow leaves it as
    // the heap gave it before the loop's first step).
    const u32 screen = step == 513 ? ld<u32>(g_ctx, g_loop + 60) : 0;
    const u32 screen_step = screen ? ld<u16>(g_ctx, screen) : ~0u;
    if (step != told_loop) ev("battle loop step %u", step);
    if (screen && screen_step != told_screen) ev("select step %X", screen_step);
    const u32 sides = screen ? ld<u32>(g_ctx, screen + 304) : 0;
    const u32 side_steps = sides ? ld<u16>(g_ctx, sides) | (u32)ld<u16>(g_ctx, sides + 80) << 16 : ~0u;
    if (sides && side_steps != told_sides) ev("sides' steps %u, %u", side_steps & 0xFFFF, side_steps >> 16);
    told_loop = step;
    told_screen = screen_step;
    told_sides = side_steps;
}

void tell_at_the_stop(const char* name, u32) {
    if (std::string(name) == "ra") tell_state();
}

void versus(GuestContext* ctx) {
    g_ctx = ctx;
    add_fatal_register_report(tell_at_the_stop);
    // CROSS every second until the flow runs the versus and its child is the battle loop; the
    // save-data state's question is answered with the first answer, which goes on without the card.
    for (u32 frame = 0; frame < 3000 && !g_loop; ++frame) {
        const u32 flow = flow_task(ctx);
        const u32 child = ld<u32>(ctx, flow + 64);
        if (ld<s32>(ctx, flow + 60) == (s32)k_versus_state && child && ld<u32>(ctx, child + 56) == k_loop_table) {
            g_loop = child;
            break;
        }
        if (!answer_save_question(ctx) && frame % 60 == 0) press("CROSS", 2, 8, 0);
        next_frame(ctx);
    }
    if (!g_loop) fatal(ctx, "road: the flow never ran the versus");
    ev("the flow runs the versus: its battle loop task at step %u after %u vertical blanks", (u32)ld<u16>(ctx, g_loop),
       vblank_count());
    // The presses follow what the game shows: every press is long enough for several of the
    // game's pad reads and shorter than the select's repeat delay (15 frames' time).
    u32 phase = 0, waited = 0, moves_end = 0;
    // The select repeats a held direction by elapsed time, and a frame that spans more than one
    // vertical blank can take a direction that is still held as a repeat: a cursor that went past
    // its cell once the presses have ended is brought back, as a player would.
    auto bring_back = [&](s32 cell, s32 want, u32 port) {
        const u32 at = press(cell > want ? "LEFT" : "RIGHT", 2, 4, port);
        ev("cursor of port %u on cell %d, not %d: a press from vertical blank %u brings it back", port + 1, cell, want, at);
        moves_end = at + 4;
    };
    for (u32 frame = 0; frame < 3000; ++frame) {
        tell_state();
        if (frame % 100 == 0) {
            const u32 screen = ld<u16>(ctx, g_loop) == 513 ? ld<u32>(ctx, g_loop + 60) : 0;
            const u32 companion = screen ? ld<u32>(ctx, screen + 300) : 0;
            ev("frame %u, vertical blank %u: companion step %u", frame, vblank_count(), companion ? ld<u16>(ctx, companion) : 0);
        }
        const u32 screen = ld<u16>(ctx, g_loop) == 513 ? ld<u32>(ctx, g_loop + 60) : 0;
        const u32 step = screen ? ld<u16>(ctx, screen) : 0;
        const u32 follow = screen ? ld<u32>(ctx, screen + 256) : 0;
        ++waited;
        const bool moved = vblank_count() > moves_end + 6;  // the presses over and seen
        if (phase == 0 && step == 0x401) {
            // Both players at once: player 1 moves right and player 2 left, each onto the other's
            // first character.
            const u32 at = press("RIGHT", 2, 10, 0);
            ev("presses from vertical blank %u: port 1 RIGHT, port 2 LEFT", at);
            press("LEFT", 2, 10, 1);
            moves_end = at + 10;
            phase = 1, waited = 0;
        } else if (phase == 1 && moved) {
            const s32 c0 = cursor_cell(ctx, screen + 160), c1 = cursor_cell(ctx, screen + 192);
            if ((c0 == 1 && c1 == 0) || waited > 240) {
                // Both confirm with TRIANGLE (CROSS, read on both ports, would also answer the
                // flow's variant select, which waits beside the loop).
                ev("cursors on cells %d and %d; from vertical blank %u: TRIANGLE on each port", c0, c1, press("TRIANGLE", 2, 20, 0));
                press("TRIANGLE", 12, 20, 1);
                phase = 2, waited = 0;
            } else {
                if (c0 != 1 && c0 >= 0) bring_back(c0, 1, 0);
                if (c1 != 0 && c1 >= 0) bring_back(c1, 0, 1);
            }
        } else if (phase == 2 && step == 0xA01 && follow && ld<u16>(ctx, follow) == 0x201) {
            // The follow-up pick, by both ports: player 2 moves right, player 1 accepts with CROSS.
            const u32 at = press("RIGHT", 2, 10, 1);
            ev("follow-up presses from vertical blank %u: port 2 RIGHT", at);
            moves_end = at + 10;
            phase = 3, waited = 0;
        } else if (phase == 3 && follow && moved) {
            const s32 c = cursor_cell(ctx, follow + 140);
            if (c == 1 || waited > 240) {
                ev("follow-up cursor on cell %d; from vertical blank %u: port 1 CROSS", c, press("CROSS", 2, 20, 0));
                phase = 4, waited = 0;
            } else if (c >= 0) {
                bring_back(c, 1, 1);
            }
        }
        if (ld<u16>(ctx, g_loop) >= 1024) break;
        next_frame(ctx);
    }
    tell_state();
    // The selection the loop keeps (+100): the flags and the resolved record B (+128), from which
    // the step it is in builds the battle.
    const u32 b = g_loop + 128;
    ev("selection: flags %u, players' slots %d %d, mode %d, characters %d %d, forms %u %u, follow-up %d",
       ld<u32>(ctx, g_loop + 100), ld<s16>(ctx, b), ld<s16>(ctx, b + 2), ld<s32>(ctx, b + 4), ld<s16>(ctx, b + 8),
       ld<s16>(ctx, b + 10), (u32)ld<u8>(ctx, b + 12), (u32)ld<u8>(ctx, b + 13), ld<s32>(ctx, b + 16));
    ev("battle loop at step %u after %u vertical blanks", (u32)ld<u16>(ctx, g_loop), vblank_count());
    road_machine::end();
}

[[noreturn]] void run_versus() {
    const int fd = open(road_log_path("versus").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, 2);
    g_trace = 1;
    Options o;
    o.second_pad = true;
    o.with = road_disc::flow_versus_at_once();
    o.gpu_path = 1;  // frame records, as the port executable builds them
    run(versus, o);
}

using VersusRoad = road_machine::RoadTest;

// The flow's versus opens the loop, the loop the select (both ports have a controller: mode 1,
// both players at once); the
// select loads, its two sides enter, each player moves onto the other's first character and
// confirms, the follow-up pick is taken by both ports, the select finishes and tears down, and
// the loop keeps the resolved selection and goes on to the step that builds the battle.
TEST_F(VersusRoad, BothPlayersChooseAndTheLoopGoesOnToBuildTheBattle) {
    const std::string path = road_log_path("versus");
    EXPECT_EXIT(run_versus(), ::testing::ExitedWithCode(0), "");
    const std::string out = boot_trace::read_file(path);
    std::set<std::string> distinct;
    for (const boot_trace::Traced& t : boot_trace::trace_of(out)) distinct.insert(t.name);
    unsigned blanks = 0;
    const size_t at = out.find("event: battle loop at step 1024 after ");
    if (at != std::string::npos) blanks = (unsigned)strtoul(out.c_str() + at + 38, nullptr, 10);
    printf("versus road: %zu distinct guest functions ran in %u vertical blanks\n", distinct.size(), blanks);
    EXPECT_EQ(out.find("*** FATAL"), std::string::npos) << boot_trace::from_fatal(out).substr(0, 2000);
    EXPECT_EQ(first_missing(out, {
                         "^event: the flow runs the versus: its battle loop task at step [0-9]+ after [0-9]+ vertical blanks$",
                         "^event: battle loop step 512$",
                         "^event: select step 0$",
                         "^event: select step 3$",
                         // entering (257 the scroll, which one long frame may finish at once, 258 and 259 the owners' moves)
                         "^event: sides' steps 25[7-9], 25[7-9]$",
                         "^event: sides' steps 0, 0$",
                         "^event: select step 401$",
                         "^event: presses from vertical blank [0-9]+: port 1 RIGHT, port 2 LEFT$",
                         "^event: cursors on cells 1 and 0; from vertical blank [0-9]+: TRIANGLE on each port$",
                         "^event: select step 800$",
                         "^event: select step A01$",
                         "^event: follow-up presses from vertical blank [0-9]+: port 2 RIGHT$",
                         "^event: follow-up cursor on cell 1; from vertical blank [0-9]+: port 1 CROSS$",
                         "^event: select step B00$",
                         "^event: select step FF00$",
                         "^event: battle loop step 1024$",
                         "event: selection: flags 1, players' slots 0 1, mode 1, characters 1 0, forms 1 1, follow-up 1",
                         "^road end",
                     }),
              "")
        << (out.find("event: selection:") == std::string::npos ? std::string("no selection line")
                                                               : out.substr(out.find("event: selection:"), 120));
    // Both sides confirmed, each on its own.
    EXPECT_EQ(first_missing(out, {"^event: sides' steps 769, "}), "");
    EXPECT_EQ(first_missing(out, {"^event: sides' steps [0-9]+, 769$"}), "");
}

}  // namespace
