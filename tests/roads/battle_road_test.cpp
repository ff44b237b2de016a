// The road of one battle: the random battle task that the top-level flow's random battle state
// creates picks a pairing from the disc's pairing table, builds the battle's match record and the
// BattleState (battle_commands' constructor, battle_main's match set-up) and starts it as its
// child; the task scheduler then steps the battle once per frame through its step table.
//
// The game runs from `entry` on the one disc (road_machine.h). The module stands in for the
// flow's random battle state (its step 0: the 72-byte task built, its do-nothing call, the task
// added under the top-level flow), which the flow on this disc does not reach from its own states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/guest.h"
#include "runtime/guest.h"
#include "runtime/log.h"
#include "gs/frame.h"
#include "tests/roads/road_machine.h"

namespace guest {
GUEST_DECLARE(func_00100670);
GUEST_DECLARE(func_0013A470);
GUEST_DECLARE_EU(func_002C0490);
GUEST_DECLARE_EU(func_002C0480);
}  // namespace guest

namespace {

using namespace guest;
using namespace road_machine;

constexpr u32 k_task_table = 28, k_flow = 4;  // the system object's task table, its top-level flow

u32 allocate(GuestContext* ctx, u32 bytes) {
    const u32 at = call(ctx, func_00100670, k_site, bytes);
    if (at == 0) fatal(ctx, "road: no memory for %u bytes", bytes);
    return at;
}

GuestContext* g_ctx = nullptr;
u32 g_task = 0;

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
// is told (its draws, and how many of them draw textured).
u32 g_records = 0;
void take_records(bool tell) {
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
    for (u32 p = 0; p < 2; ++p) {
        const u32 f = ld<u32>(ctx, b + 968 + 4 * p);
        const u32 s = f ? ld<u32>(ctx, f + 34704) : ~0u;
        if (f && s != w.state[p]) ev("frame %u: fighter %u state %u", frame, p, s), w.state[p] = s;
    }
    return b;
}

constexpr u32 k_fight = 4 << 16 | 41;  // the fight's phase of each fight frame

void battle(GuestContext* ctx) {
    g_ctx = ctx;
    add_fatal_register_report(tell_object);
    const u32 flow = ld<u32>(ctx, system_member(ctx, k_task_table) + k_flow);
    // The flow's random battle state, step 0.
    const u32 t = allocate(ctx, 72);
    call(ctx, func_002C0490, k_site, t);
    call(ctx, func_002C0480, k_site, t);
    call(ctx, func_0013A470, k_site, flow, t);
    g_task = t;
    ev("random battle task started under the flow");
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
        const u32 m = ld<u32>(ctx, ld<u32>(ctx, b + 968 + 4 * p) + 44);
        return std::to_string(ld_f(ctx, m + 48)) + ", " + std::to_string(ld_f(ctx, m + 56));
    };
    const f32 clock0 = ld_f(ctx, b + 1884);
    ev("fight: time limit %u, remaining time %g; fighter 0 at (%s), fighter 1 at (%s)", ld<u16>(ctx, b + 846), clock0,
       place(0).c_str(), place(1).c_str());
    for (u32 k = 0; k < 30; ++k, ++frame) {
        next_frame(ctx);
        take_records(k == 0);
        watch(ctx, t, frame, w);
    }
    ev("after 30 fight frames: remaining time %g, fight time %g; fighter 0 at (%s), fighter 1 at (%s)",
       ld_f(ctx, b + 1884), ld_f(ctx, b + 1904), place(0).c_str(), place(1).c_str());
    // START on a pad ends a match nobody attends (the fight phase's own test): the battle fades to
    // black, tears down and lets the task go on.
    press("START", 0, 4);
    ev("START pressed");
    for (u32 k = 0; k < 200 && (b = watch(ctx, t, frame, w)) != 0; ++k, ++frame) {
        next_frame(ctx);
        take_records(false);
    }
    ev("frame %u: the battle has ended, the task in state %04X", frame, ld<u16>(ctx, t));
    for (u32 k = 0; k < 10; ++k, ++frame) {
        next_frame(ctx);
        take_records(false);
        watch(ctx, t, frame, w);
    }
    end();
}

using BattleRoad = road_machine::RoadTest;

// The task picks a pairing (state 0x100), builds and starts the battle (0x101); the battle's
// set-up step creates its objects (phase 0), waits for its sound bank (phase 1), builds its
// stage (10, 11), the interlude and its opening scripts (20 to 32), the registry list (50),
// loads and builds its effect set (80, 81), creates and starts both fighters (60 to 62: their
// models, modes and controllers), builds its HUD (40, 41), arms the clash event and loads its
// files (70, 72), fades in and places the stage's shadows (90 to 94); the step between fights
// (3) then starts the fight (step 4), whose frames draw; START ends the match (step 2, the fade
// to black) and the teardown (step 1) stops in the detach of the battle's components.
TEST_F(BattleRoad, TheRandomBattleSetsUpAndStartsTheFight) {
    std::vector<std::string> events = {"event: random battle task started under the flow",
                                       "event: frame [0-9]+: random battle task state 0100",
                                       "event: frame [0-9]+: random battle task state 0101"};
    for (u32 phase : {0, 1, 10, 11, 20, 30, 31, 32, 50, 80, 81, 60, 62, 61, 62, 61, 40, 41, 70, 72, 90, 91, 92, 93, 94})
        events.push_back("event: frame [0-9]+: battle step 0 phase " + std::to_string(phase));
    for (u32 phase : {0, 1, 10}) events.push_back("event: frame [0-9]+: battle step 3 phase " + std::to_string(phase));
    events.push_back("event: frame [0-9]+: battle step 4 phase 0");
    events.push_back("event: frame [0-9]+: battle step 4 phase 41");
    events.push_back("event: record [0-9]+: [1-9][0-9]* draws \\([1-9][0-9]* textured\\), [0-9]+ vertices");
    events.push_back("event: START pressed");
    events.push_back("event: frame [0-9]+: battle step 2 phase 0");
    events.push_back("event: frame [0-9]+: battle step 1 phase 0");
    events.push_back(stop_from("func_002F9A80"));
    road_machine::Options o;
    o.gpu_path = 1;
    EXPECT_EXIT(run(battle, o), ::testing::ExitedWithCode(1), in_order(events));
}

}  // namespace
