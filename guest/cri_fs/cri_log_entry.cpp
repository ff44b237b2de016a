// The CRI middleware's print function: its body is the runtime's CRI log.
#include "devices/cri_log.h"
#include "runtime/guest.h"

namespace guest {

GUEST_FUNCTION2(0x0024E8D0, 0x80, 0x00251820, 0x80, func_0024E8D0) { cri_log(ctx); }

}  // namespace guest
