// The road of the post-match menu: the versus from the title, one player on the first port choosing
// both sides, a round that side 0 wins by knocking the computer out, and the menu the battle opens
// after the winner's result display, answered with each of its items in turn. The first, the
// rematch, puts the same two fighters back into a new fight; that fight, won the same way, has its
// menu answered with the second, which leaves the battle for the character select, which opens
// again; chosen again, it builds a new battle, whose menu's third item ends the versus, and the
// flow goes back to its title.
//
// The road's module presses as a player would, from what the game shows: CROSS until a fight
// starts (UP and CROSS for the save-data state's question), RIGHT and SQUARE in the fight until
// the round leaves it, SQUARE while the result display is up, the menu's items once its list
// waits for a choice. It reads what the game's code did from guest memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "port/heap_report.h"
#include "runtime/host.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"
#include "tests/roads/boot_trace.h"
#include "tests/roads/heap_check.h"
#include "tests/roads/road_machine.h"
#include "tests/support/temp_files.h"

namespace {

using namespace guest;
using namespace road_machine;

constexpr u32 k_task_table = 28, k_flow = 4;  // the system object's task table, its top-level flow
constexpr u32 k_loop_table = 0x004D1C90;       // the battle loop task's class
constexpr u32 k_battle_state = 0x0050023C;     // the word that points to the battle while one exists

u32 flow_task(GuestContext* ctx) { return ld<u32>(ctx, system_member(ctx, k_task_table) + k_flow); }

GuestContext* g_ctx = nullptr;
u32 g_loop = 0;

// What the battle holds.
struct Battle {
    u32 at = 0, step = 0, phase = 0, fighters[2] = {0, 0}, controllers[2] = {0, 0}, menu = 0, results = 0;
    s32 winner = 0;
    u32 limit = 0, exits = 0;  // the exit bytes +1898 .. +1901, the first in the low byte
    u32 state[2] = {0, 0}, wins[2] = {0, 0};
    f32 remaining = 0, life[2] = {0, 0}, x[2] = {0, 0};
};
// A word the road may read: in main memory, aligned (a battle being built still holds the heap's
// leftovers where its pointers will be).
bool readable(u32 a, u32 size = 4) { return a != 0 && a % 4 == 0 && a < 0x02000000 - size; }

Battle battle(GuestContext* ctx) {
    Battle r;
    r.at = ld<u32>(ctx, k_battle_state);
    if (!readable(r.at)) return r = Battle{};
    const u32 b = r.at;
    r.step = ld<u16>(ctx, b), r.phase = ld<u16>(ctx, b + 60);
    for (u32 k = 0; k < 2; ++k) {
        r.fighters[k] = ld<u32>(ctx, b + 968 + 4 * k);
        r.controllers[k] = ld<u32>(ctx, b + 976 + 4 * k);
        if (const u32 f = r.fighters[k]; readable(f, 35520)) {
            r.life[k] = ld_f(ctx, f + 34736);
            r.state[k] = ld<u32>(ctx, f + 34704);
            const u32 placement = ld<u32>(ctx, f + 44);
            if (readable(placement, 64)) r.x[k] = ld_f(ctx, placement + 48);  // its translation row
        }
        r.wins[k] = ld<u16>(ctx, b + 1922 + 2 * k);
    }
    r.results = ld<u32>(ctx, b + 1928);
    r.menu = ld<u32>(ctx, b + 1940);
    r.winner = ld<s16>(ctx, b + 1896);
    r.limit = ld<u16>(ctx, b + 846);
    r.remaining = ld_f(ctx, b + 1884);
    r.exits = ld<u32>(ctx, b + 1898);
    return r;
}

// The post-match menu's widget once its list waits for a choice (shown, its fade-in over), or 0.
u32 menu_waiting(GuestContext* ctx, u32 menu) {
    if (!readable(menu, 104) || ld<u16>(ctx, menu) != 256) return 0;
    const u32 w = ld<u32>(ctx, menu + 64);
    return readable(w, 196) && ld<u16>(ctx, w + 104) == 3 ? w : 0;
}

// What the loop, the battle and the flow hold, told when they change.
void tell_state() {
    static u32 told_flow = ~0u, told_loop = ~0u, told_step = ~0u, told_phase = ~0u, told_select = ~0u;
    GuestContext* ctx = g_ctx;
    if (!ctx) return;
    const u32 flow = flow_task(ctx);
    const u32 state = flow ? ld<u32>(ctx, flow + 60) : ~0u;
    if (state != told_flow) ev("flow state %u at vertical blank %u", state, vblank_count());
    told_flow = state;
    if (!g_loop) return;
    const u32 loop = ld<u16>(ctx, g_loop);
    if (loop != told_loop) ev("battle loop step %u at vertical blank %u", loop, vblank_count());
    told_loop = loop;
    const u32 select = loop == 513 ? ld<u32>(ctx, g_loop + 60) : 0;
    const u32 select_step = readable(select) ? ld<u16>(ctx, select) : ~0u;
    if (select && select_step != told_select) ev("select step %X", select_step);
    told_select = select_step;
    const Battle b = battle(ctx);
    if (b.at && (b.step != told_step || b.phase != told_phase))
        ev("battle step %u phase %u at vertical blank %u", b.step, b.phase, vblank_count());
    told_step = b.at ? b.step : ~0u, told_phase = b.at ? b.phase : ~0u;
}

void tell_at_the_stop(const char* name, u32) {
    static bool told = false;  // once: a read of the telling itself must not stop it again
    if (std::string(name) == "ra" && !told) told = true, tell_state();
}

// Frames until `done` holds, telling the state each frame; a fatal stop of the road past `limit`.
template <class Done>
void until(GuestContext* ctx, u32 limit, const char* what, Done done) {
    for (u32 frame = 0; frame < limit; ++frame) {
        tell_state();
        if (done()) return;
        next_frame(ctx);
    }
    fatal(ctx, "road: %s never came", what);
}

// The heap as a menu finds it, and the room of the scene root's child array then, told as an event.
u32 g_menus = 0;
void tell_the_heap(GuestContext* ctx) {
    HeapFigures f{};
    const bool read = heap_figures(&f);
    const unsigned room = heap_check::scene_root_room([&](uint32_t a) { return ld<u32>(ctx, a); });
    if (!read) {
        ev("the heap at menu %u: not readable", ++g_menus);
        return;
    }
    ev("the heap at menu %u: %u bytes free in %u blocks (the largest %u), %u blocks in use; the scene root's child "
       "array's room %u",
       ++g_menus, f.free_bytes, f.free_blocks, f.largest, f.used_blocks, room);
}

// `button` pressed until `seen` holds: held ten blanks, longer than the game's frame steps stand
// apart (eight blanks at most, the step's clamp), and short of the pad's auto-repeat; pressed again
// when no frame saw it within 90 frames.
template <class Seen>
void press_until(GuestContext* ctx, const char* button, const char* what, Seen seen) {
    for (u32 k = 0; k < 8; ++k) {
        const u32 from = press(button, 2, 10, 0);
        for (u32 frame = 0; frame < 90; ++frame) {
            tell_state();
            if (seen()) {
                if (k > 0) ev("%s seen at the press from vertical blank %u, the %u%s", button, from, k + 1, k == 1 ? "nd" : "th");
                return;
            }
            next_frame(ctx);
        }
    }
    fatal(ctx, "road: %s never came", what);
}

// The menu of the battle's round answered with `item` (0 to 2): DOWN presses from its first item,
// each seen by the list before the next, then CROSS.
void answer(GuestContext* ctx, u32 item) {
    // The winner's result display first, which SQUARE closes.
    u32 w = 0, frame = 0, results = 0;
    until(ctx, 6000, "the post-match menu", [&] {
        const Battle b = battle(ctx);
        if (b.results && !results) ev("the result display %08X at vertical blank %u", results = b.results, vblank_count());
        if (b.results && ++frame % 30 == 0) press("SQUARE", 2, 6, 0);
        return (w = menu_waiting(ctx, b.menu)) != 0;
    });
    tell_the_heap(ctx);
    const Battle b = battle(ctx);
    ev("post-match menu %08X waits at vertical blank %u: the battle in step %u phase %u, cursor on item %d, winner %d, "
       "win counters %u %u, lives %g %g, the computer's state %u",
       b.menu, vblank_count(), b.step, b.phase, ld<s16>(ctx, w + 172), b.winner, b.wins[0], b.wins[1], b.life[0], b.life[1],
       b.state[1]);
    for (u32 k = 0; k < item; ++k) {
        const s32 from = ld<s16>(ctx, w + 172);
        press_until(ctx, "DOWN", "the cursor's move", [&] { return ld<s16>(ctx, w + 172) != from; });
        for (u32 f = 0; f < 20; ++f) next_frame(ctx);  // the press released and seen so
    }
    const u32 menu = b.menu;
    ev("cursor on item %d; CROSS from vertical blank %u", ld<s16>(ctx, w + 172), vblank_count() + 2);
    // Taken once the list has decided (its byte +180), or once the menu's task has gone on.
    press_until(ctx, "CROSS", "the menu's choice", [&] { return ld<u16>(ctx, menu) != 256 || ld<u8>(ctx, w + 180) != 0; });
    until(ctx, 600, "the menu's answer", [&] { return ld<u16>(ctx, menu) != 256 || ld<u32>(ctx, menu + 48) == 4; });
    ev("the menu answered %d at vertical blank %u", ld<s32>(ctx, menu + 60), vblank_count());
}

// The fight that starts: what the battle holds at its first frame of the fight proper (against
// `before`'s battle and fighters, when given), then side 0 knocks the computer out: RIGHT walks
// its fighter up to the computer's, and SQUARE, the options' action 1, strikes every 24 frames
// (a short RIGHT in its place while the computer stands off) until the round leaves the fight.
void fight(GuestContext* ctx, const char* which, const Battle* before) {
    until(ctx, 3000, which, [&] {
        const Battle b = battle(ctx);
        return b.at && b.step == 4 && b.phase == 41;
    });
    const Battle b = battle(ctx);
    std::string same;
    if (before)
        same = std::string(b.at == before->at ? "the same battle, " : "another battle, ") +
               (b.fighters[0] == before->fighters[0] && b.fighters[1] == before->fighters[1] ? "the same" : "other") + " ";
    ev("%s at vertical blank %u: %sfighters at x %g and %g in states %u and %u, lives %g %g, time limit %u, remaining time "
       "%.1f, winner %d, exit bytes %08X, event call %u",
       which, vblank_count(), same.c_str(), b.x[0], b.x[1], b.state[0], b.state[1], b.life[0], b.life[1], b.limit, b.remaining,
       b.winner, b.exits, (u32)ld<u16>(ctx, b.at + 1532));
    // RIGHT a third of a second at a time, each walk over before the next, until the two stand
    // close.
    u32 walks = 0;
    for (; walks < 48; ++walks) {
        const Battle now = battle(ctx);
        if (now.x[1] - now.x[0] <= 16.0f) break;
        const u32 until_blank = press("RIGHT", 2, 20, 0) + 20 + 10;
        while (vblank_count() < until_blank) {
            tell_state();
            next_frame(ctx);
        }
    }
    const Battle walked = battle(ctx);
    ev("side 0 walked to x %g in %u walks, the computer at x %g; the clock %s: remaining time %.1f", walked.x[0], walks,
       walked.x[1], walked.remaining < b.remaining ? "runs" : "stands", walked.remaining);
    u32 frame = 0, strikes = 0, closings = 0;
    until(ctx, 3000, "the knock-out", [&] {
        const Battle now = battle(ctx);
        if (now.step != 4) return true;
        if (frame++ % 24 == 0) {
            // The computer walks by its own decisions and a hit drives it back: a short RIGHT closes
            // in on it again before the next strike.
            if (now.state[0] == 0 && now.x[1] - now.x[0] > 24.0f) {
                press("RIGHT", 2, 10, 0);
                ++closings;
            } else {
                press("SQUARE", 2, 6, 0);
                ++strikes;
            }
        }
        return false;
    });
    const Battle out = battle(ctx);
    ev("the round leaves the fight after %u strikes at vertical blank %u: step %u, lives %g %g (%u short walks between)",
       strikes, vblank_count(), out.step, out.life[0], out.life[1], closings);
}

void postmatch(GuestContext* ctx) {
    g_ctx = ctx;
    add_fatal_register_report(tell_at_the_stop);
    // CROSS every second until the flow runs the versus and its battle fights; the save-data state's
    // question is answered with the first answer, which goes on without the card.
    for (u32 frame = 0;; ++frame) {
        tell_state();
        if (!g_loop) {
            const u32 flow = flow_task(ctx), child = ld<u32>(ctx, flow + 64);
            if (child && ld<u32>(ctx, child + 56) == k_loop_table) {
                g_loop = child;
                ev("the flow runs the versus: its battle loop task at step %u after %u vertical blanks", (u32)ld<u16>(ctx, g_loop),
                   vblank_count());
            }
        }
        const Battle b = battle(ctx);
        if (b.at && b.step == 4) break;
        if (frame > 6000) fatal(ctx, "road: the versus never fought");
        if (!answer_save_question(ctx) && !b.at && frame % 60 == 0) press("CROSS", 2, 8, 0);  // none once the battle is built
        next_frame(ctx);
    }
    fight(ctx, "the first fight", nullptr);
    const Battle first = battle(ctx);

    // The first item: the rematch. The menu waits after the winner's result display; the heap as
    // it stands then is what the rematch's menu finds again.
    answer(ctx, 0);
    fight(ctx, "the rematch", &first);

    // The second item: the character select.
    answer(ctx, 1);
    u32 select = 0;
    until(ctx, 3000, "the select again", [&] {
        select = ld<u16>(ctx, g_loop) == 513 && ld<u32>(ctx, k_battle_state) == 0 ? ld<u32>(ctx, g_loop + 60) : 0;
        return select != 0;
    });
    ev("the select again at vertical blank %u: no battle, the loop's exit bytes %08X", vblank_count(),
       ld<u32>(ctx, g_loop + 70));
    // It loads and lets its sides enter, then waits for side 0's pick.
    u32 told = ~0u;
    std::string steps;
    until(ctx, 3000, "the select's pick", [&] {
        const u32 step = ld<u16>(ctx, select);
        char hex[16];
        snprintf(hex, sizeof hex, "%s%X", steps.empty() ? "" : " ", step);
        if (step != told) steps += hex;
        told = step;
        return step == 0x501;
    });
    ev("the select's steps: %s", steps.c_str());

    // Both sides chosen again and the stage (CROSS each second): another battle, won the same way;
    // its menu's third item leaves the versus, and the flow goes back to its title.
    for (u32 frame = 0;; ++frame) {
        tell_state();
        const Battle b = battle(ctx);
        if (b.at && b.step == 4) break;
        if (frame > 3000) fatal(ctx, "road: the second battle never fought");
        if (!b.at && frame % 60 == 0) press("CROSS", 2, 8, 0);  // none once the battle is built: it needs none
        next_frame(ctx);
    }
    fight(ctx, "the second battle", nullptr);
    answer(ctx, 2);
    const u32 flow = flow_task(ctx), title = 7;
    until(ctx, 3000, "the title", [&] { return ld<u32>(ctx, flow + 60) == title; });
    ev("the flow at its title at vertical blank %u: the battle loop %s, %s", vblank_count(),
       ld<u32>(ctx, flow + 64) == g_loop ? "still its child" : "gone", ld<u32>(ctx, k_battle_state) == 0 ? "no battle" : "a battle");
    for (u32 f = 0; f < 120; ++f) {
        tell_state();
        next_frame(ctx);
    }
    ev("two seconds later, at vertical blank %u: flow state %u", vblank_count(), ld<u32>(ctx, flow + 60));
    road_machine::end();
}

[[noreturn]] void run_postmatch() {
    const int fd = open(road_log_path("postmatch").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, 2);
    g_trace = 1;
    Options o;
    o.with = road_disc::flow_versus_at_once();
    o.gpu_path = 1;  // frame records, as the port executable builds them
    o.seconds = 600;
    run(postmatch, o);
}

using PostMatchRoad = road_machine::RoadTest;

// The vertical blank the line that matches `pattern` (the first, or the one after `skip` others)
// names after "vertical blank ", or 0.
unsigned blank_of(const std::string& out, const std::string& pattern, unsigned skip = 0) {
    std::istringstream in(out);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, std::regex(pattern)) && std::regex_search(line, m, std::regex("vertical blank ([0-9]+)")) &&
            skip-- == 0)
            return (unsigned)std::stoul(m[1]);
    return 0;
}

// The versus' round, won by side 0's knock-out, ends in the winner's result display, which SQUARE
// closes, and the menu waits on its first item; CROSS takes it: the menu's task ends with its
// answer 0, the battle closes the clash event and restarts the fight with the same two fighters,
// whose step between fights gives the round its time again and plays the event call of a versus:
// the fighters stand at their places again in state 0 with their lives whole, and the clock runs.
// That round is won by a knock-out as well, its win counted, and DOWN and CROSS take the second
// item: the battle is torn down with its exit byte for the select set, the battle loop copies it,
// resets its selection and opens the select again, which loads, lets its side enter and waits for
// the pick. Chosen again, the select builds a new battle, whose round won the same way has its menu
// answered with the third item: the battle loop ends and the flow is back at its title. The heap
// stands the same at the three menus, each round's result display and each battle having given
// back all they took: as many blocks in use at each, and the same free bytes from the menu where
// the scene root's child array has the room it keeps. No fatal dump, and the program's status 0.
TEST_F(PostMatchRoad, TheMenuAfterAVersusRoundRematchesThenReopensTheSelectAndLastLeavesForTheTitle) {
    const std::string path = road_log_path("postmatch");
    EXPECT_EXIT(run_postmatch(), ::testing::ExitedWithCode(0), "");
    const std::string out = boot_trace::read_file(path);
    const std::vector<boot_trace::Traced> trace = boot_trace::trace_of(out);
    std::set<std::string> distinct;
    for (const boot_trace::Traced& t : trace) distinct.insert(t.name);
    const unsigned end = blank_of(out, "^event: two seconds later");
    printf("post-match road: %zu distinct guest functions ran in %u vertical blanks\n", distinct.size(), end);
    EXPECT_EQ(out.find("*** FATAL"), std::string::npos) << boot_trace::from_fatal(out).substr(0, 4000);
    // A fight's first frame: both fighters at their places in state 0 with their lives whole, the
    // round's time (less a frame or two), nobody the winner, the event call of a versus.
    const std::string fight = "fighters at x -80 and 80 in states 0 and 0, lives 100 100, time limit 600, remaining time "
                              "(600\\.0|59[0-9]\\.[0-9]), winner -1, exit bytes 00000000, event call 8$";
    const std::string walked = "^event: side 0 walked to x [0-9.]+ in [0-9]+ walks, the computer at x [0-9.-]+; the clock runs";
    const std::string knocked_out = "^event: the round leaves the fight after [0-9]+ strikes at vertical blank [0-9]+: step 6, "
                                    "lives 100 (0|-[0-9.]+) \\([0-9]+ short walks between\\)$";
    const std::string results = "^event: the result display [0-9A-F]{8} at vertical blank [0-9]+$";
    // The menu on its first item, side 0 the winner with its wins counted, the computer down.
    const auto menu = [](const char* wins) {
        return std::string("^event: post-match menu [0-9A-F]{8} waits at vertical blank [0-9]+: the battle in step 7 phase 60, "
                           "cursor on item 0, winner 0, win counters ") +
               wins + ", lives 100 (0|-[0-9.]+), the computer's state 50$";
    };
    EXPECT_EQ(first_missing(out, {
                  "^event: the flow runs the versus",
                  "^event: the first fight at vertical blank [0-9]+: " + fight, walked,
                  // the knock-out: the revival's clash (step 6), the main update's phases up to the menu's
                  "^event: battle step 6 phase 0 ", knocked_out, "^event: battle step 7 phase 0 ",
                  "^event: battle step 7 phase 44 ", results, "^event: battle step 7 phase 60 ", menu("1 0"),
                  "^event: cursor on item 0; CROSS from vertical blank [0-9]+$",
                  "^event: the menu answered 0 at vertical blank [0-9]+$",
                  // the rematch: the fight restarted, the step between fights, the fight again
                  "^event: battle step 7 phase 61 ", "^event: battle step 7 phase 62 ", "^event: battle step 3 phase 0 ",
                  "^event: battle step 3 phase 2 ", "^event: battle step 3 phase 11 ", "^event: battle step 4 phase 0 ",
                  "^event: battle step 4 phase 41 ",
                  "^event: the rematch at vertical blank [0-9]+: the same battle, the same " + fight, walked, knocked_out,
                  "^event: battle step 7 phase 0 ", results, menu("2 0"),
                  "^event: cursor on item 1; CROSS from vertical blank [0-9]+$",
                  "^event: the menu answered 1 at vertical blank [0-9]+$",
                  // the select again: the teardown, the loop's copy of the exit bytes and the select
                  "^event: battle step 7 phase 62 ", "^event: battle step 1 phase 0 ", "^event: battle step 1 phase 6 ",
                  "^event: battle loop step 1027 ", "^event: battle loop step 512 ", "^event: battle loop step 513 ",
                  "^event: the select again at vertical blank [0-9]+: no battle, the loop's exit bytes 00000100$",
                  "^event: the select's steps: 0 1 2 3 101 102 103 500 501$",
                  // chosen again: both sides, the stage, the select's end and a new battle
                  "^event: select step 800$", "^event: select step A01$", "^event: select step B00$",
                  "^event: select step FF03$", "^event: battle loop step 1024 ", "^event: battle step 0 phase 0 ",
                  "^event: the second battle at vertical blank [0-9]+: " + fight, walked, knocked_out, results, menu("1 0"),
                  "^event: cursor on item 2; CROSS from vertical blank [0-9]+$",
                  "^event: the menu answered 2 at vertical blank [0-9]+$",
                  // the third item: the battle torn down, the loop ended, the title
                  "^event: battle step 1 phase 0 ", "^event: battle loop step 1027 ",
                  "^event: the flow at its title at vertical blank [0-9]+: the battle loop gone, no battle$",
                  "^event: two seconds later, at vertical blank [0-9]+: flow state 7$",
                  "^road end",
              }),
              "")
        << out.substr(std::min(out.size(), out.find("event: the flow runs")), 8000);
    // The heap as the first menu found it at the rematch's and at the new battle's, read with the
    // room of the scene root's child array at each.
    std::vector<heap_check::HeapAt> menus;
    {
        std::istringstream in(out);
        std::string line;
        std::smatch m;
        const std::regex told("^event: the heap at menu ([0-9]+): (.*); the scene root's child array's room ([0-9]+)$");
        while (std::getline(in, line))
            if (std::regex_search(line, m, told)) {
                const unsigned room = (unsigned)std::stoul(m[3]);
                menus.push_back(heap_check::heap_at("menu " + m[1].str(), m[2], room, room));
            }
    }
    ASSERT_EQ(menus.size(), 3u) << out.substr(std::min(out.size(), out.find("event: the flow runs")), 8000);
    heap_check::expect_the_heap_as_first_found(menus);
    // What the game's code first ran after each answer: the fight restart after the first, the
    // teardown and the loop's reset of its selection after the second, the loop's deletion after the
    // third.
    const unsigned first = blank_of(out, "^event: cursor on item 0; CROSS"), second = blank_of(out, "^event: cursor on item 1; CROSS"),
                   last = blank_of(out, "^event: cursor on item 2; CROSS");
    const auto ran_at = [&](const char* name) {
        for (const boot_trace::Traced& t : trace)
            if (t.name == name) return t.vblank;
        return 0u;
    };
    EXPECT_GE(ran_at("func_002EF380"), first);
    EXPECT_LT(ran_at("func_002EF380"), second);
    EXPECT_GE(ran_at("func_002F1EE0"), second);
    EXPECT_GE(ran_at("func_0013DC20"), ran_at("func_002F1EE0"));
    EXPECT_LT(ran_at("func_0013DC20"), last);
    EXPECT_GE(ran_at("func_001F0410"), last);
    printf("the first fight at vertical blank %u, its knock-out at %u, the first menu at %u and its answer at %u; the rematch at "
           "%u, its knock-out at %u, the second answer at %u; the select again at %u; the new battle's fight at %u, its knock-out "
           "at %u, the third answer at %u; the title at %u\n",
           blank_of(out, "^event: the first fight at"), blank_of(out, "^event: the round leaves the fight"),
           blank_of(out, "^event: post-match menu"), first, blank_of(out, "^event: the rematch at"),
           blank_of(out, "^event: the round leaves the fight", 1), second, blank_of(out, "^event: the select again"),
           blank_of(out, "^event: the second battle at"), blank_of(out, "^event: the round leaves the fight", 2), last,
           blank_of(out, "^event: the flow at its title"));
}

}  // namespace
