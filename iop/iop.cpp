/*
 * Joins the IOP side to the rest of the program and puts it back to its starting state.
 * iop_connect hands the kernel, the DMA controller and the sound side the functions and memory
 * they need. iop_reset calls the modules' own resets, threads first, and clears IOP RAM last.
 */
#include "iop/iop.h"

#include <cstring>

#include "audio/audio.h"
#include "gs/dmac.h"
#include "iop/iop_clock.h"
#include "iop/iop_cpu.h"
#include "iop/iop_events.h"
#include "iop/iop_kernel.h"
#include "iop/iop_mem.h"
#include "iop/iop_threads.h"
#include "iop/irx.h"
#include "iop/pad.h"
#include "iop/rpc_servers.h"
#include "iop/sif.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"

static_assert(IOP_RAM_MASK == AUDIO_IOP_RAM_MASK, "the sound side masks IOP addresses as the IOP does");

void iop_connect() {
    kernel_attach_sif(SifLink{sif_dma_to_iop, sif_poll, sif_pending, sif_deliver});
    add_vblank_hook(VBLANK_BEFORE_HANDLERS, pad_update);
    for (u32 channel = DMA_SIF0; channel <= DMA_SIF2; ++channel) dmac_attach(channel, DmaChannelUnit{nullptr, nullptr, 1});
    audio_attach_iop(AudioIopLink{iop_ram(), iop_clock_block, iop_set_transfer_done, iop_set_event_flag, iop_at_rest});
}

void iop_reset() {
    iop_threads_reset();
    iop_cpu_reset();
    iop_loader_reset();
    iop_libs_reset();
    sif_reset();
    rpc_servers_reset();
    pad_reset();
    memset(g_iop_mem, 0, IOP_RAM_SIZE);
}
