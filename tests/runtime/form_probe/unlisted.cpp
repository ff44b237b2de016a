// A function without an address, alone in its file: nothing but a call by name reaches it.
#include "runtime/guest.h"

namespace guest {
GUEST_UNLISTED(probe_unlisted) { ret(ctx, arg<0>(ctx) * 2); }
}  // namespace guest
