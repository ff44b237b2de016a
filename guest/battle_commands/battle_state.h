// BattleState: the battle's state record (the fields the battle support classes use; the area of
// the battle commands owns the record).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace BattleState {
constexpr Field<u32, 668> view_matrix;   // the camera's view Matrix4
constexpr Field<u32, 684> sound_object;  // positioned effects
}  // namespace BattleState

}  // namespace guest
