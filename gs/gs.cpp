#include "gs/gs.h"

#include "gs/dmac.h"
#include "gs/gif.h"
#include "gs/gs_thread.h"
#include "runtime/interrupts.h"
#include "runtime/memory.h"
#include "runtime/vu0.h"

namespace {

// The registers the GS side's transfers change as they complete: VIF1's and the GIF's channels and
// D_STAT. A read of one first lets the GS side run what it was given, so that it reads the same
// whatever the host's speed; the others (the SIF's polled status, the scratchpad's channels) are
// the guest's own and read at once.
int dmac_window_read(u32 address, u32, u32* value) {
    const u32 p = mmio_physical(address);
    const int channel = dmac_channel_of(p);
    if (channel == DMA_VIF1 || channel == DMA_GIF || p == DMA_D_STAT) gs_settle();
    *value = dmac_read(p);
    return 1;
}

// A 64-bit write goes past the controller to the register store.
int dmac_window_write(u32 address, u32 size, u64 value) {
    return size <= 4 && dmac_write(mmio_physical(address), (u32)value);
}

// GIF_STAT: the paths busy while a transfer is queued or running.
int gif_window_read(u32 address, u32, u32* value) {
    if (mmio_physical(address) != 0x10003020) return 0;
    *value = dma_pending() ? 0x1F000E00u : 0;
    return 1;
}

// CSR: the field bit follows the vertical-blank count.
int gs_window_read(u32 address, u32, u32* value) {
    if (mmio_physical(address) != 0x12001000) return 0;
    *value = (vblank_count() & 1) ? 0x200C : 0x000C;
    return 1;
}

// DISPFB1 and DISPFB2: kept, then the picture closes.
int gs_window_write(u32 address, u32 size, u64 value) {
    u32 p = mmio_physical(address);
    if (p != 0x12000070 && p != 0x12000090) return 0;
    mmio_store_write(address, size, value);
    gs_flip();
    return 1;
}

}  // namespace

void gs_connect() {
    mmio_map(0x10003000, 0x800, gif_window_read, nullptr);
    mmio_map(0x10008000, 0x7000, dmac_window_read, dmac_window_write);
    mmio_map(0x12000000, 0x2000, gs_window_read, gs_window_write);
    dmac_attach(DMA_GIF, DmaChannelUnit{gif_path3, nullptr, 0});
    vu0_attach_vu1_busy(dma_pending);
}
