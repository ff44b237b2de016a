// VIF0 and VIF1: what the DMA controller feeds.
#pragma once
#include <stdio.h>

#include "runtime/types.h"

void vif0_feed(const u8* data, u32 qwords);
void vif1_feed(const u8* data, u32 qwords);
// The upper 64 bits of a source-chain DMA tag (two words), when the channel's CHCR.TTE is set.
void vif_feed_tag(int unit, const u32* tag_words);

// Writes or reads the whole VIF1 record of a GS recording; 1 on success, 0 on a failed or
// short read.
int vif1_state_io(FILE* file, int write);
