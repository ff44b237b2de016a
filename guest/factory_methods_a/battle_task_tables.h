// The battle's class tables: the Task levels (+56, +20, +36) of its own class and of the layer
// under it, and its camera and framing members' (at +1004 and +1120). With the task layers here,
// where its destructor lives, for its constructor in the battle commands too.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace BattleState {
constexpr u32 vt_task_layer[3] = {0x004D1D40, 0x004D1D48, 0x004D1D54};
constexpr u32 vt_task[3] = {0x004DD3A0, 0x004DD3A8, 0x004DD3B4};
constexpr u32 vt_camera = 0x004DD5F0, vt_framing = 0x004DD610;
}  // namespace BattleState

}  // namespace guest
