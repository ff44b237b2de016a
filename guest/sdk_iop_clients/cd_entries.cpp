// The CD library's entries that the runtime answers from the disc image: each body is one
// call of its host replacement.
#include "devices/cd.h"
#include "runtime/guest.h"

namespace guest {

GUEST_FUNCTION(0x001229E0, 0x318, func_001229E0) { sce_cd_search_file_hook(ctx); }
GUEST_FUNCTION(0x00122F20, 0xA0, func_00122F20) { sce_cd_done_hook(ctx); }
GUEST_FUNCTION(0x00123250, 0x2E0, func_00123250) { sce_cd_init_hook(ctx); }
GUEST_FUNCTION(0x00123530, 0x1F8, func_00123530) { sce_cd_ready_hook(ctx); }
GUEST_FUNCTION(0x00123728, 0x208, func_00123728) { sce_cd_ready_hook(ctx); }
GUEST_FUNCTION(0x00123930, 0x1E0, func_00123930) { sce_cd_read_hook(ctx); }
GUEST_FUNCTION(0x00123BE0, 0x98, func_00123BE0) { sce_cd_disc_type_hook(ctx); }
GUEST_FUNCTION(0x00123C78, 0x98, func_00123C78) { sce_cd_error_hook(ctx); }
GUEST_FUNCTION(0x00123D10, 0xB8, func_00123D10) { sce_cd_ok_hook(ctx); }
GUEST_FUNCTION(0x00123DC8, 0xD0, sceCdMmode, "func_00123DC8") { sce_cd_mmode_hook(ctx); }

}  // namespace guest
