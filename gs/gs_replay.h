// GS recording and replay.
#pragma once
#include "runtime/types.h"

// Replays a GS recording `count` times; the program's exit status.
int gs_replay(const char* file, int count);
// Every block the DMA controller passes on (is_tag 0) and every tag it hands a VIF (is_tag 1).
void gsrec_capture(u32 channel, u32 is_tag, const u8* data, u32 length);
// The GS recording's step at every picture end.
void gsrec_tick();
