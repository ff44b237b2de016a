// VIF0 and VIF1: what the DMA controller and the GS replay feed.
#pragma once
#include <stdio.h>

#include "runtime/types.h"

// A vector interface's registers and the command it is still gathering data for. Stored byte
// for byte in GS recordings: 263256 bytes.
struct VifState {
    u32 unit;      // 0 for VIF0, 1 for VIF1
    u32 pending;   // command word whose data is being gathered; 0xFFFFFFFF when none
    u32 needed;    // data words the pending command needs
    u32 gathered;  // data words gathered so far
    u32 payload[65536];
    u32 cl;
    u32 wl;
    u32 mode;
    u32 mask;
    u32 row[4];
    u32 col[4];
    u32 base;
    u32 ofst;
    u32 tops;
    u32 itop;
    u32 reserved;
    u32 dbf;
    u64 counters[128];  // commands executed, by command code
};
static_assert(sizeof(VifState) == 263256, "the VIF record is a file format");

extern VifState g_vif[2];
// Where DIRECT and DIRECTHL send their packets: the GIF's PATH2, or a test's capture.
extern void (*vif1_direct)(const u8* data, u32 qwords);

void vif0_feed(const u8* data, u32 qwords);
void vif1_feed(const u8* data, u32 qwords);
// The upper 64 bits of a source-chain DMA tag (two words), when the channel's CHCR.TTE is set.
void vif_feed_tag(int unit, const u32* tag_words);
void vif_feed(VifState* vif, const u32* words, unsigned count);

// Logs the command counts of both VIFs (end of a --shot run).
void vif_command_stats();
// Writes or reads the whole VIF1 record; 1 on success, 0 on a failed or short read.
int vif1_state_io(FILE* file, int write);

// One UNPACK as the VIF hands it over.
struct VifUnpackParams {
    u32 command;  // the UNPACK command word
    u32 cl;
    u32 wl;
    u32 mode;  // 0 none, 1 offset, 2 difference, 3 treated as 0
    u32 mask;
    u32* row;  // read, and written back in the difference mode
    const u32* col;
    s32 tops;  // added to the address: TOPS for VIF1 with FLG set, else 0
};
// Unpacks the command's vectors from data into the unit's data memory.
void vif_unpack(int unit, const VifUnpackParams* params, const void* data);
// The general algorithm alone, which defines the result of every fast path.
void vif_unpack_reference(int unit, const VifUnpackParams* params, const void* data);
// MPG for unit 0 or 1: words into micro memory, invalidating decoded code only where it changed.
void vu_mpg(int unit, unsigned byte_address, const u32* words, unsigned count);
