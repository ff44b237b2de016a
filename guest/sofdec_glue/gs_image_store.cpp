// The GS image store of the frame conversion's glue: a rectangle of GS memory copied back to main
// memory, with the GS interrupt mask, the FINISH event and DMA channel 1 put back in order.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_DECLARE(sceGsSyncPath, 0x00104EB8);
GUEST_DECLARE(sceGsExecStoreImage, 0x00105538);
GUEST_DECLARE(func_00105C90);  // GS interrupt mask
GUEST_DECLARE(func_00105BC8);  // set the GS interrupt mask

inline constexpr u32 k_store_dma1_chcr = 0x10009000;
inline constexpr u32 k_store_gs_csr = 0x12001000;

GUEST_FUNCTION_EU(0x0029CB40, 0x90, func_0029CB40) {
    u32 record = arg<0>(ctx);
    call(ctx, sceGsSyncPath, self, 0u, 0u);
    u32 mask = call(ctx, func_00105C90, self);
    u32 chcr = ld<u32>(ctx, k_store_dma1_chcr);
    call(ctx, sceGsExecStoreImage, self, record + 16, ld<u32>(ctx, record + 128));
    call(ctx, func_00105BC8, self, mask & ~0x200u);
    st<u64>(ctx, k_store_gs_csr, 2);
    st<u32>(ctx, k_store_dma1_chcr, chcr & ~0x100u);
}

}  // namespace guest
