// The stream manager of the game's music and voice streams, as the battle uses it.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace StreamManager {
constexpr Field<u32, 12> word_12;
}  // namespace StreamManager

}  // namespace guest
