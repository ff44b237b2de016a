// The static initialisers: the start-up functions that the constructor list runs before the
// game's engine starts. Each builds one source file's global objects in place, fills its tables
// and puts the objects' destructors on the exit-time destructor chain.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00102A50);  // registers a destructor on the chain: (object, destructor, record)
GUEST_DECLARE(func_001023D0);  // constructs a static array in place

// A stage's colour parameters: a kind-0 part and two kind-1 elements, each a KindParam of a
// derived class that adds no field. The readers take the kind-0 part and element 0.
namespace StageParamSet {
constexpr u32 size_of = 176;
constexpr u32 part = 0x00, element0 = 0x30, element1 = 0x70;
constexpr u32 element_size = 64;
}  // namespace StageParamSet

}  // namespace guest
