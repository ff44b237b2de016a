// The memory-card client's card operations, kept by the runtime as a host folder: each body
// is one call of its host replacement.
#include "devices/memcard.h"
#include "runtime/guest.h"

namespace guest {

GUEST_FUNCTION(0x00132320, 908, func_00132320) { memcard_get_info(ctx); }
GUEST_FUNCTION(0x001326B0, 2296, func_001326B0) { memcard_ok_a(ctx); }
GUEST_FUNCTION(0x00132FA8, 256, func_00132FA8) { memcard_ok_b(ctx); }
GUEST_FUNCTION(0x00133320, 1208, func_00133320) { memcard_stat(ctx); }
GUEST_FUNCTION(0x001337D8, 612, func_001337D8) { memcard_read(ctx); }
GUEST_FUNCTION(0x00134230, 1472, func_00134230) { memcard_create(ctx); }
GUEST_FUNCTION(0x001347F0, 1308, func_001347F0) { memcard_write(ctx); }
GUEST_FUNCTION(0x00134D10, 620, func_00134D10) { memcard_delete(ctx); }
GUEST_FUNCTION(0x00134F80, 388, func_00134F80) { memcard_chdir(ctx); }
GUEST_FUNCTION(0x00135108, 1136, func_00135108) { memcard_list(ctx); }
GUEST_FUNCTION(0x00135578, 280, func_00135578) { memcard_ok_c(ctx); }
GUEST_FUNCTION(0x00135690, 460, func_00135690) { memcard_rename(ctx); }

}  // namespace guest
