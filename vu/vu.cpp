#include "vu/vu.h"

#include "gs/dmac.h"
#include "gs/gs_thread.h"
#include "gs/gsrec.h"
#include "runtime/memory.h"
#include "vu/vif.h"

namespace {

void vif0_tag(const u32* upper_words) { vif_feed_tag(0, upper_words); }
void vif1_tag(const u32* upper_words) { vif_feed_tag(1, upper_words); }

// VIF0_STAT: VIF0 runs inside the guest's DMA write, so it is never seen busy.
int vif0_window_read(u32 address, u32, u32* value) {
    if (mmio_physical(address) != 0x10003800) return 0;
    *value = 0;
    return 1;
}

// VIF1_STAT: busy while a transfer is queued or running on the GS side.
int vif1_window_read(u32 address, u32, u32* value) {
    if (mmio_physical(address) != 0x10003C00) return 0;
    *value = dma_pending() ? 0x1F000000u : 0;
    return 1;
}

}  // namespace

void vu_connect() {
    mmio_map(0x10003800, 0x400, vif0_window_read, nullptr);
    mmio_map(0x10003C00, 0x400, vif1_window_read, nullptr);
    dmac_attach(DMA_VIF0, DmaChannelUnit{vif0_feed, vif0_tag, 0});
    dmac_attach(DMA_VIF1, DmaChannelUnit{vif1_feed, vif1_tag, 0});
    gsrec_attach_vu_parts(vif1_state_io, vu1_state_io);
}
