// VIF0 and VIF1: what the DMA controller feeds.
#pragma once
#include "runtime/types.h"

void vif0_feed(const u8* data, u32 qwords);
void vif1_feed(const u8* data, u32 qwords);
