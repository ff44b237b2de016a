// The road of one battle: the top-level flow runs from the variant select through the save-data
// state and its selection state, whose rotation starts the random battle; the random battle task
// picks a pairing from the disc's pairing table, builds the battle's match record and the
// BattleState and starts it as its child; the task scheduler then steps the battle once per frame
// through its step table, to its end and back to the flow, whose selection state runs the title
// again.
//
// The game runs from `entry` on the one disc (road_machine.h); the module only presses and
// watches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/guest.h"
#include "runtime/guest.h"
#include "runtime/log.h"
#include "gs/frame.h"
#include "tests/roads/road_machine.h"

namespace {

using namespace guest;
using namespace road_machine;

constexpr u32 k_task_table = 28, k_flow = 4;  // the system object's task table, its top-level flow

GuestContext* g_ctx = nullptr;

// At a stop, the words of the object in $a0 that hold class tables, to tell which class the slot
// belongs to.
void tell_object(const char* name, u32 value) {
    if (!g_ctx || std::string(name) != "a0" || value < 0x00100000 || value >= 0x01FFFC00) return;
    std::string words;
    for (u32 k = 0; k < 0x400; k += 4) {
        const u32 w = ld<u32>(g_ctx, value + k);
        if (w >= 0x003C0000 && w < 0x00500000) {
            char b[32];
            snprintf(b, sizeof b, " +%u:%08X", k, w);
            words += b;
        }
    }
    ev("a0 %08X holds%s", value, words.c_str());
}

// The frame records the display loop would take: counted and dropped; the first one of the fight
// is told (its draws, and how many of them draw textured). The GS side closes a record on its own
// thread, by the next vertical blank, so a fight frame may pass before the first record arrives:
// the answer says whether one is still to be told.
u32 g_records = 0;
bool take_records(bool tell) {
    while (FrameRecord* r = frame_queue_pop()) {
        ++g_records;
        if (tell) {
            u32 textured = 0;
            for (u32 i = 0; i < r->draw_count; ++i) textured += r->draws[i].tme;
            ev("record %u: %u draws (%u textured), %u vertices", g_records, r->draw_count, textured, r->vertex_count);
            tell = false;
        }
        frame_record_free(r);
    }
    return tell;
}

struct Watch {
    u32 task = ~0u, step = ~0u, state[2] = {~0u, ~0u};
};

// One frame: the task's state, the battle's step and phase and the fighters' states, each told
// when it changes. Returns the battle (0 once the task has let it go).
u32 watch(GuestContext* ctx, u32 t, u32 frame, Watch& w) {
    const u32 state = ld<u16>(ctx, t);
    if (state != w.task) ev("frame %u: random battle task state %04X", frame, state), w.task = state;
    const u32 b = ld<u32>(ctx, t + 60);
    if (b == 0) return 0;
    const u32 step = (u32)ld<u16>(ctx, b) << 16 | ld<u16>(ctx, b + 60);
    if (step != w.step) ev("frame %u: battle step %u phase %u", frame, step >> 16, step & 0xFFFF), w.step = step;
    // The fighters' words hold what the block held until the set-up has cleared them.
    for (u32 p = 0; p < 2 && step >> 16 != 0; ++p) {
        const u32 f = ld<u32>(ctx, b + 968 + 4 * p);
        const u32 s = f ? ld<u32>(ctx, f + 34704) : ~0u;
        if (f && s != w.state[p]) ev("frame %u: fighter %u state %u", frame, p, s), w.state[p] = s;
    }
    return b;
}

constexpr u32 k_fight = 4 << 16 | 41;  // the fight's phase of each fight frame
constexpr u32 k_random_battle_vtable = 0x004DC0E0, k_title_vtable = 0x004D9E20;

void battle(GuestContext* ctx) {
    g_ctx = ctx;
    add_fatal_register_report(tell_object);
    const u32 flow = ld<u32>(ctx, system_member(ctx, k_task_table) + k_flow);
    // CROSS picks the variant, UP and CROSS answer the save-data state's question after it; the
    // flow then plays its movie, runs the title, which closes when its music ends, and its
    // selection, whose rotation starts the random battle.
    for (u32 i = 0; i < 16; ++i) press("CROSS", (s32)(40 + 12 * i), 4);
    u32 t = 0, state = ~0u;
    for (u32 k = 0; k < 3000 && t == 0; ++k) {
        next_frame(ctx);
        take_records(false);
        if (ld<u32>(ctx, flow + 60) != state) state = ld<u32>(ctx, flow + 60), ev("the flow in state %u", state);
        answer_save_question(ctx);
        const u32 child = ld<u32>(ctx, flow + 64);
        if (child != 0 && ld<u32>(ctx, child + 56) == k_random_battle_vtable) t = child;
    }
    if (t == 0) end();
    ev("the flow's random battle state runs its task");
    Watch w;
    u32 frame = 0, b = 0;
    for (; frame < 300 && w.step != k_fight; ++frame) {
        next_frame(ctx);
        take_records(false);
        b = watch(ctx, t, frame, w);
    }
    if (w.step != k_fight) end();
    // The fight: its frames, the clock and the fighters' places.
    auto place = [&](u32 p) {
        const u32 f = ld<u32>(ctx, b + 968 + 4 * p), m = ld<u32>(ctx, f + 44);
        char t[160];
        snprintf(t, sizeof t, "%g, %g / work %g, %g / line %g", ld_f(ctx, m + 48), ld_f(ctx, m + 56), ld_f(ctx, f + 34512),
                 ld_f(ctx, f + 34520), ld_f(ctx, b + 1296 + 4 * p));
        return std::string(t);
    };
    // A random battle is a match nobody attends (its record's byte +2): no time limit, so the
    // remaining time stays 0, and the unattended match's own clock runs instead.
    ev("fight: time limit %u, remaining time %g, unattended time %g; fighter 0 at (%s), fighter 1 at (%s)",
       ld<u16>(ctx, b + 846), ld_f(ctx, b + 1884), ld_f(ctx, b + 1320), place(0).c_str(), place(1).c_str());
    bool untold = true;
    for (u32 k = 0; k < 30; ++k, ++frame) {
        next_frame(ctx);
        untold = take_records(untold);
        watch(ctx, t, frame, w);
    }
    ev("after 30 fight frames: remaining time %g, fight time %g, unattended time %g; fighter 0 at (%s), fighter 1 at "
       "(%s)",
       ld_f(ctx, b + 1884), ld_f(ctx, b + 1904), ld_f(ctx, b + 1320), place(0).c_str(), place(1).c_str());
    // START on a pad ends a match nobody attends (the fight phase's own test): the battle fades to
    // black, tears down and lets the task go on.
    // Held for half a second, longer than any stretch between two of the fight's pad reads (the
    // fight takes the press itself).
    press("START", 0, 30);
    ev("START pressed");
    for (u32 k = 0; k < 200 && (b = watch(ctx, t, frame, w)) != 0; ++k, ++frame) {
        next_frame(ctx);
        take_records(false);
    }
    ev("frame %u: the battle has ended, the task in state %04X", frame, ld<u16>(ctx, t));
    // The task ends; the flow releases it and goes on to its selection state, whose title runs.
    for (u32 k = 0; k < 600; ++k, ++frame) {
        next_frame(ctx);
        take_records(false);
        // The task's block may hold the next child once the flow has released the task.
        if (ld<u32>(ctx, flow + 64) == t && ld<u32>(ctx, t + 56) == k_random_battle_vtable) {
            watch(ctx, t, frame, w);
            continue;
        }
        if (ld<u32>(ctx, flow + 60) != state) state = ld<u32>(ctx, flow + 60), ev("frame %u: the flow in state %u", frame, state);
        const u32 child = ld<u32>(ctx, flow + 64);
        if (child != 0 && ld<u32>(ctx, child + 56) == k_title_vtable) {
            ev("frame %u: the title scene runs again", frame);
            break;
        }
    }
    end();
}

using BattleRoad = road_machine::RoadTest;

// CROSS picks the variant and the flow goes through its states to the selection, whose rotation
// starts the random battle (its state 2); the task picks a pairing (state 0x100), builds and
// starts the battle (0x101); the battle's set-up step creates its objects (phase 0), waits for its
// sound bank (phase 1), builds its stage (10, 11), the interlude and its opening scripts (20 to
// 32), the registry list (50), loads and builds its effect set (80, 81), creates and starts both
// fighters (60 to 62: their models, modes and controllers), builds its HUD (40, 41), arms the
// clash event and loads its files (70, 72), fades in and places the stage's shadows (90 to 94);
// the step between fights (3) starts the fight (step 4), whose frames draw and whose unattended
// clock runs; START ends the match (step 2, the fade to black), the teardown (step 1) waits for
// every component and stream, releases the battle's objects, fighters and effect set and ends
// the battle; the task releases the battle and its pictures and ends (states 0x103, 0xFF00,
// 0xFF01), and the flow goes on to its selection state (7), whose title scene runs again.
TEST_F(BattleRoad, TheFlowsRandomBattleFightsEndsAndTheFlowGoesBackToTheTitle) {
    std::vector<std::string> events = {"event: the flow in state 5", "event: the flow in state 7", "event: the flow in state 2",
                                       "event: the flow's random battle state runs its task",
                                       "event: frame [0-9]+: random battle task state 0100",
                                       "event: frame [0-9]+: random battle task state 0101"};
    for (u32 phase : {0, 1, 10, 11, 20, 30, 31, 32, 50, 80, 81, 60, 62, 61, 62, 61, 40, 41, 70, 72, 90, 91, 92, 93, 94})
        events.push_back("event: frame [0-9]+: battle step 0 phase " + std::to_string(phase));
    for (u32 phase : {0, 1, 10}) events.push_back("event: frame [0-9]+: battle step 3 phase " + std::to_string(phase));
    events.push_back("event: frame [0-9]+: battle step 4 phase 0");
    events.push_back("event: frame [0-9]+: battle step 4 phase 41");
    // The fighters start on the stage's start line, half the start distance either side of its centre.
    events.push_back("event: fight: time limit 0, remaining time 0, unattended time [0-9.e+-]+; fighter 0 at \\(-80, .*"
                     "fighter 1 at \\(80, .*");
    events.push_back("event: record [0-9]+: [1-9][0-9]* draws \\([1-9][0-9]* textured\\), [0-9]+ vertices");
    events.push_back("event: after 30 fight frames: remaining time 0, fight time [1-9][0-9.e+-]*, unattended time [1-9][0-9.e+-]*;.*");
    events.push_back("event: START pressed");
    events.push_back("event: frame [0-9]+: battle step 2 phase 0");
    for (u32 phase = 0; phase <= 6; ++phase)
        events.push_back("event: frame [0-9]+: battle step 1 phase " + std::to_string(phase));
    for (const char* state : {"0103", "FF00"}) events.push_back(std::string("event: frame [0-9]+: random battle task state ") + state);
    events.push_back("event: frame [0-9]+: the battle has ended, the task in state FF00");
    events.push_back("event: frame [0-9]+: random battle task state FF01");
    events.push_back("event: frame [0-9]+: the flow in state 7");
    events.push_back("event: frame [0-9]+: the title scene runs again");
    events.push_back("road end");
    road_machine::Options o;
    o.gpu_path = 1;
    EXPECT_EXIT(run(battle, o), ::testing::ExitedWithCode(0), in_order(events));
}

}  // namespace
