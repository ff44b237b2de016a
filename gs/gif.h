// GIF paths: what VIF1 and VU1 deliver to the GS, and the GIF DMA channel.
#pragma once
#include "runtime/types.h"

// Where a path stands within a packet; a GS recording stores the three states byte for byte.
struct GifPathState {
    u64 tag;       // low half of the open GIFtag, 0 when none is open
    u64 regs;      // its register descriptors
    s32 loops;     // loops (PACKED, REGLIST) or quadwords (IMAGE) still to come
    s32 reg_index; // next descriptor within the loop
};
static_assert(sizeof(GifPathState) == 24);

// PATH1, PATH2, PATH3.
extern GifPathState g_gif_paths[3];
// 1, 2 or 3: the path of the packet being read.
extern u32 g_gif_current_path;
// GIFtags read so far.
extern u64 g_gif_tag_count;

// Reads quadwords of GIF packets on one path; the number consumed. With stop_at_eop it stops
// once the packet whose tag has EOP is complete.
u32 gif_packet(GifPathState* state, const u8* data, u32 qwords, int stop_at_eop);

// XGKICK of VU1: `address` is a quadword address in the 16 KiB VU1 data memory.
void gif_path1(const u8* vu1_data_memory, u32 address);
void gif_path2(const u8* data, u32 qwords);
void gif_path3(const u8* data, u32 qwords);
