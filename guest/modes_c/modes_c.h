// Game-mode classes C: the fighter-bound modes that keep handed objects, fire seeker, barrage and
// fan shots, and the companions that animate their parts; what their files share.
#pragma once
#include "guest/mode_manager/mode_manager.h"
#include "guest/modes_a/modes_a.h"
#include "runtime/guest.h"

namespace guest {

constexpr u32 modes_c_battle_ptr = 0x0050023C;  // gp-30004; 0 while no battle exists

GUEST_DECLARE_EU(func_001E87D0);  // GameMode constructor
GUEST_DECLARE_EU(func_001E85F0);  // GameMode overlay step
GUEST_DECLARE_EU(func_001E8090);  // GameMode event hook
GUEST_DECLARE_EU(func_001E7100);  // GameMode release (returns at once)

}  // namespace guest
