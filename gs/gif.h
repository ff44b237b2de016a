// GIF paths: what VIF1 and VU1 deliver to the GS.
#pragma once
#include "runtime/types.h"

// XGKICK of VU1: `address` is a quadword address in the 16 KiB VU1 data memory.
void gif_path1(const u8* vu1_data_memory, u32 address);
void gif_path2(const u8* data, u32 qwords);
void gif_path3(const u8* data, u32 qwords);
