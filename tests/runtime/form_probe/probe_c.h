// A callee declared in three headers (third).
#pragma once
#include "runtime/guest.h"

namespace guest {
GUEST_DECLARE(func_00100200);
GUEST_DECLARE(probe_unlisted);
GUEST_DECLARE(func_00100600);
}  // namespace guest
