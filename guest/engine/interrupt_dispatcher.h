// The engine's interrupt dispatcher as the game's other areas reach it: the word at +164 holds the
// address of its PointerArray of vertical-blank callbacks (the array itself lies behind it), which
// is what a membership test of that list is handed.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace InterruptDispatcher {
constexpr Field<u32, 164> vblank_callbacks;
}  // namespace InterruptDispatcher

}  // namespace guest
