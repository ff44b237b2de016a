// The effect classes: the particle and effect drawables, their destructors, the emitters'
// set-up, restart and release, particle spawning and the entries that reach their methods.
#pragma once
#include "runtime/guest.h"

namespace guest {

// The heap's services.
GUEST_DECLARE(func_00100670);
GUEST_DECLARE(func_00100530);
GUEST_DECLARE(func_001004B0);
GUEST_DECLARE(func_00100430);

}  // namespace guest
