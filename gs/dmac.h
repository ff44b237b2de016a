// DMA controller: the EE's ten DMA channels as the guest drives them through their registers.
#pragma once
#include "runtime/types.h"

// A channel's 256-byte register window as 64 words; every word reads back as written.
struct DmaChannel {
    u32 words[64];
};
enum : u32 { DMA_CHCR = 0x00 / 4, DMA_MADR = 0x10 / 4, DMA_QWC = 0x20 / 4, DMA_TADR = 0x30 / 4,
             DMA_ASR0 = 0x40 / 4, DMA_ASR1 = 0x50 / 4, DMA_SADR = 0x80 / 4 };
enum : u32 { DMA_VIF0, DMA_VIF1, DMA_GIF, DMA_FROM_IPU, DMA_TO_IPU, DMA_SIF0, DMA_SIF1, DMA_SIF2,
             DMA_FROM_SPR, DMA_TO_SPR, DMA_CHANNELS };

extern DmaChannel g_dma_channels[DMA_CHANNELS];
// D_STAT: channel status bits 0-9, mask bits 16-25.
extern u32 g_dma_stat;
inline constexpr u32 DMA_D_STAT = 0x1000E010;

// The unit on a channel's far end, registered at start-up: VIF0 and VIF1 (the VU side), the GIF
// (PATH3) and the SIF. A started chain hands each block to `block` and, on a VIF channel with
// CHCR.TTE set, each tag's upper 64 bits to `tag`. A channel without a unit walks its chain and
// drops the blocks (the IPU). A unit whose transfers are made elsewhere (the SIF's, by the kernel
// calls) sets made_elsewhere: a start then only clears STR; nothing runs, nothing completes.
struct DmaChannelUnit {
    void (*block)(const u8* data, u32 qwords);
    void (*tag)(const u32* upper_words);
    int made_elsewhere;
};
void dmac_attach(u32 channel, const DmaChannelUnit& unit);

// Register read in 0x10008000-0x1000EFFF (address without segment bits).
u32 dmac_read(u32 address);
// Register write; 1 when the controller took it, 0 when it belongs in the EE register store.
int dmac_write(u32 address, u32 value);
// The channel whose register window holds the address, or -1.
int dmac_channel_of(u32 address);

// Runs the transfer of channel 0-4 as its registers stand; the caller completes it.
void dma_run_chain(u32 channel);
// Completion: QWC 0, STR clear, the status bit set, the channel's interrupt raised.
void dma_complete(u32 channel);
// Hands one block to the channel's consumer.
void dma_transfer(u32 channel, const u8* data, u32 qwords);
// Host memory of a DMA address (bit 31 or the flag: the scratchpad).
u8* dma_address(u32 address, int scratchpad);
void spr_copy(int to_scratchpad, u32 main_address, u32 scratchpad_address, u32 qwords);

// Sees every block before its consumer does (tests and fuzzing); null normally.
extern void (*g_dma_block_tap)(u32 channel, const u8* data, u32 qwords);
