// GS recording and replay: the "kvoran gsrec 1" file holds the GS, VIF1 and VU1 state at its
// start, then every VIF1 and GIF DMA block, VIF1 DMA tag and picture end as typed records.
#pragma once
#include <stdio.h>

#include "runtime/types.h"

struct FrameRecord;

// Record types.
enum : u32 { GSREC_VIF1 = 1, GSREC_GIF = 2, GSREC_VIF1_TAG = 3, GSREC_PICTURE = 4 };
// Fixed sizes of the snapshot's parts.
inline constexpr u32 GSREC_GS_STATE_BYTES = 4197364 - 16;  // without the pending IMAGE bytes
inline constexpr u32 GSREC_VIF1_BYTES = 263256;
inline constexpr u32 GSREC_VU1_BYTES = 33480;

// Replays a GS recording, the first `warm_up` pictures untimed; the program's exit status.
int gs_replay(const char* file, int warm_up);
// Every block the DMA controller passes on (is_tag 0) and every tag it hands a VIF (is_tag 1).
void gsrec_capture(u32 channel, u32 is_tag, const u8* data, u32 length);
// The GS recording's step at every picture end.
void gsrec_tick();
// Appends one record to the recording.
void gsrec_record(u32 type, const void* data, u32 length);
// Writes or reads the GS part of the snapshot: 0; -1 on a failed write or a short read (the state
// may be partly loaded); -2 for a state no GS could be in (nothing of it is loaded).
int gs_state_io(FILE* file, int write);
// Folds one frame record into an FNV-1a hash.
u64 gs_frame_hash(u64 hash, const FrameRecord* frame);
// Writes the replayed picture as folder/frame_NNNN.ppm.
void gsrec_frame_ppm(const char* folder, u32 number);
