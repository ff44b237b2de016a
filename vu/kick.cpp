// XGKICK's destination, kept apart from vu_internal.h (which gives the translated programs
// their own gif_path1 that calls through this pointer).
#include "gs/gif.h"

void (*vu1_kick)(const u8* vu1_data_memory, u32 address) = gif_path1;
