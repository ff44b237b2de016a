// The stream manager of the game's music and voice streams, by the one field the battle uses.
// game_sound.h holds the whole record; it cannot be included beside the engine's header yet
// (both define the engine's vtable constants), so this copy waits to be folded into it.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace StreamManager {
constexpr Field<s32, 0x0C> counter;
}  // namespace StreamManager

}  // namespace guest
