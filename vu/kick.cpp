// Where VU1's XGKICK and VIF1's DIRECT hand their GIF packets: the GIF's PATH1 and PATH2, or a
// test's capture. Kept apart from vu_internal.h, which gives the translated programs their own
// gif_path1 that calls through vu1_kick.
#include "gs/gif.h"

void (*vu1_kick)(const u8* vu1_data_memory, u32 address) = gif_path1;
void (*vif1_direct)(const u8* data, u32 qwords) = gif_path2;
