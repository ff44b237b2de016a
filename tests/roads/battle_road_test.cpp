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
    u32 last_task = ~0u, last_step = ~0u;
    for (u32 frame = 0; frame < 1200; ++frame) {
        next_frame(ctx);
        const u32 state = ld<u16>(ctx, t);
        if (state != last_task) ev("frame %u: random battle task state %04X", frame, state), last_task = state;
        const u32 b = ld<u32>(ctx, t + 60);
        if (b != 0) {
            const u32 step = (u32)ld<u16>(ctx, b) << 16 | ld<u16>(ctx, b + 60);
            if (step != last_step) ev("frame %u: battle step %u phase %u", frame, step >> 16, step & 0xFFFF), last_step = step;
        }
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
// (3) then starts the fight (step 4), whose first draws stop.
TEST_F(BattleRoad, TheRandomBattleSetsUpAndStartsTheFight) {
    std::vector<std::string> events = {"event: random battle task started under the flow",
                                       "event: frame [0-9]+: random battle task state 0100",
                                       "event: frame [0-9]+: random battle task state 0101"};
    for (u32 phase : {0, 1, 10, 11, 20, 30, 31, 32, 50, 80, 81, 60, 62, 61, 62, 61, 40, 41, 70, 72, 90, 91, 92, 93, 94})
        events.push_back("event: frame [0-9]+: battle step 0 phase " + std::to_string(phase));
    for (u32 phase : {0, 1, 10}) events.push_back("event: frame [0-9]+: battle step 3 phase " + std::to_string(phase));
    events.push_back("event: frame [0-9]+: battle step 4 phase 0");
    events.push_back(stop_from("func_002EC370"));
    EXPECT_EXIT(run(battle), ::testing::ExitedWithCode(1), in_order(events));
}

}  // namespace
