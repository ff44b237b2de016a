// Stands in for the IOP side until it is built: no SIF link, no pads.
#include "iop/pad.h"
#include "iop/sif.h"
#include "runtime/log.h"

void sif_start() {}
void sif_dma_to_iop(GuestContext*, u32 source, u32 destination, u32 size) {
    log_line("iop", "SIF DMA %08X -> %08X (%u bytes): the IOP is not implemented", source, destination, size);
}
int sif_pending() { return 0; }
void sif_deliver(GuestContext*, void (*)(GuestContext*)) {}
void sif_poll(GuestContext*) {}
void pad_update(GuestContext*) {}
u16 pad_input_word(u32) { return 0; }

#include "iop/iop_clock.h"

void iop_clock_block() {}

#include "iop/iop_events.h"
#include "iop/iop_ram.h"

u8* iop_ram() {
    alignas(64) static u8 ram[IOP_RAM_SIZE];
    return ram;
}

// Nothing reads them until the IOP tick exists.
static u32 g_pending_transfer_done[2];
static u32 g_pending_event_flag;
void iop_set_transfer_done(u32 core) { __atomic_store_n(&g_pending_transfer_done[core & 1], 1u, __ATOMIC_RELEASE); }
void iop_set_event_flag() { __atomic_store_n(&g_pending_event_flag, 1u, __ATOMIC_RELEASE); }
