// Shared fixture of the battle main update's tests: a BattleState with its two sides, two
// Fighters with their gauge records and vtables, fakes at every address the battle calls
// outside its own area, and the port's two hooks standing in for the real ones.
#pragma once
#include <functional>

#include "guest/battle_main/battle_main.h"
#include "tests/guest/engine/engine_test.h"

namespace battle_test {

using namespace guest;

constexpr u32 B = 0x00600000;          // the BattleState
constexpr u32 F0 = 0x00700000, F1 = 0x00710000;
constexpr u32 PARENT = 0x00620000;     // the battle time node's parent
constexpr u32 BATTLE_VT = 0x00621000;  // the BattleState's Task vtable
constexpr u32 FIGHTER_VT = 0x00622000;
constexpr u32 CONTROLLER_VT = 0x00623000;
constexpr u32 OBJECT_VT = 0x00626000;  // the vtable of any other object a test builds
constexpr u32 CAMERA = 0x00645000;
constexpr u32 C0 = 0x00624000, C1 = 0x00624100;  // the fighters' controllers
// The objects the step handlers reach (step_objects()): the stage, the ScreenFade, the clash event,
// the text overlay and the three display objects with their element list and RootObject.
constexpr u32 STAGE = 0x00650000, FADE = 0x00651000, EVENT = 0x00652000;
constexpr u32 EFFECT = 0x00653000, EFFECT_LIST = 0x00653100, EFFECT_ROOT = 0x00653200;
constexpr u32 OVERLAY_OBJECT = 0x00655000;
// The fake behind slot n of one of the test's vtables.
constexpr u32 slot_fn(u32 vtable, u32 slot) { return 0x00680000 + (vtable - 0x00620000) + slot; }

// A float argument of a recorded call, with the call's own address.
struct FloatCall {
    u32 address;
    f32 f12;
};
extern std::vector<FloatCall> g_float_calls;
extern f32 g_frame_rate;                       // func_002BFA40's answer
extern u32 g_training_calls, g_revival_calls;  // the port hooks' calls
extern std::function<void(GuestContext*)> g_training, g_revival;
extern u32 g_controller_answer[2];             // slot +152 of C0, C1

class BattleTest : public engine_test::EngineTest {
protected:
    void SetUp() override;
    u32 side(u32 i) const { return B + BattleState::sides + BattleSide::size * i; }
    u32 gauge(u32 f) const { return f + Fighter::gauge; }
    std::vector<FloatCall> float_calls_to(u32 address) const;
    // The camera holder at +676: its element and the part whose draw object hides, on OBJECT_VT.
    void camera_holder(u32 holder, u32 element, u32 part, u32 draw);
    // The step handlers' objects (above) in place, every table on OBJECT_VT, with the sides' and
    // the fighters' ModeManager parts' tables.
    void step_objects();
    // The step base's slots +80 and +84 as the game's: the step clears the continuation
    // flags and restarts at phase 0, the phase is stored at once.
    void storing_step_base();
    // The Task steps the battle set through its slot +80, in order.
    std::vector<u32> steps() const;
};

}  // namespace battle_test
