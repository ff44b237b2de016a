// A listed function that calls an unlisted one in another file, compiled apart from it.
#include "tests/runtime/form_probe/probe.h"

namespace guest {
GUEST_FUNCTION(0x00100600, 0x10, func_00100600) { ret(ctx, call(ctx, probe_unlisted, self, arg<0>(ctx)) + 1); }
}  // namespace guest
