// DMA controller: what guest memory's slow path hands over to it.
#pragma once
#include "runtime/types.h"

// Register read in 0x10008000-0x1000EFFF (address without segment bits).
u32 dmac_read(u32 address);
// Register write; 1 when the controller took it, 0 when it belongs in the EE register store.
int dmac_write(u32 address, u32 value);
