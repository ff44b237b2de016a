// Shared fixture of the fighters' tests: two Fighters built by their constructor on the engine
// fixture's heap, with the guest tables their destructor and operations read filled with
// recorders, and fakes at every address the fighters call outside their area.
#pragma once
#include "guest/battle_fighters/battle_fighters.h"
#include "tests/guest/engine/engine_test.h"

namespace fighter_test {

using namespace guest;

constexpr u32 F0 = 0x00700000, F1 = 0x00710000;
constexpr u32 B = 0x00600000;  // the BattleState
// The fake behind slot n of a guest table the fighters call through.
constexpr u32 slot_fn(u32 table, u32 slot) { return 0x00800000 + ((table + slot) & 0xFFFFF) * 4; }

class FighterTest : public engine_test::EngineTest {
protected:
    void SetUp() override;
    // A guest table whose slots below `slots` bytes are recorders of their own.
    void table(u32 address, u32 slots = 512);
    void build(u32 f, u32 in_charge = 1);
    // F0 and F1 joined to the two sides of the BattleState B, which the battle pointer names.
    void sides();
};

}  // namespace fighter_test
