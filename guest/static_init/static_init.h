// The static initialisers: the start-up functions that the constructor list runs before the
// game's engine starts. Each builds one source file's global objects in place, fills its tables
// and puts the objects' destructors on the exit-time destructor chain.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00102A50);  // registers a destructor on the chain: (object, destructor, record)
GUEST_DECLARE(func_001023D0);  // constructs a static array in place

}  // namespace guest
