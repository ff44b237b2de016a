// GS recording: the "kvoran gsrec 1" file holds the GS, VIF1 and VU1 state at its start, then
// every VIF1 and GIF DMA block, VIF1 DMA tag and picture end as typed records (start-up's
// --gs-replay plays it back).
#pragma once
#include <stdio.h>

#include "platform/platform.h"
#include "runtime/types.h"

struct FrameRecord;

// The file's first 16 bytes: 14 characters and two zero bytes.
inline constexpr char GSREC_MAGIC[16] = "kvoran gsrec 1";
// Record types.
enum : u32 { GSREC_VIF1 = 1, GSREC_GIF = 2, GSREC_VIF1_TAG = 3, GSREC_PICTURE = 4 };
// Fixed sizes of the snapshot's parts.
inline constexpr u32 GSREC_GS_STATE_BYTES = 4197364 - 16;  // without the pending IMAGE bytes
inline constexpr u32 GSREC_VIF1_BYTES = 263256;
inline constexpr u32 GSREC_VU1_BYTES = 33480;
// The display registers a picture record holds: PMODE, DISPFB1, DISPLAY1, DISPFB2, DISPLAY2.
inline constexpr u32 GSREC_DISPLAY_REGS[5] = {0x12000000, 0x12000070, 0x12000080, 0x12000090, 0x120000A0};
// What a record of `length` bytes of data takes after its 16-byte header: the data and the zeros
// after it up to a whole quadword.
inline constexpr u64 gsrec_padded(u32 length) { return ((u64)length + 15) / 16 * 16; }

// The writers of the snapshot's VIF1 and VU1 parts (1 on success), which the VU side registers at
// start-up; without them those parts are zeros.
void gsrec_attach_vu_parts(int (*vif1_io)(FILE* file, int write), int (*vu1_io)(FILE* file, int write));
// Every block the DMA controller passes on (is_tag 0) and every tag it hands a VIF (is_tag 1).
void gsrec_capture(u32 channel, u32 is_tag, const u8* data, u32 length);
// The GS recording's step at every picture end, on either renderer, with the display registers
// PMODE, DISPFB1, DISPLAY1, DISPFB2 and DISPLAY2 as the picture's flip left them.
void gsrec_tick(const u64 display[5]);
// Closes a recording under way and reads the environment again at the next picture end (tests).
void gsrec_reset();
// The run ends (the shot list done, a signal, the window closed, the guest's exit, main's
// return; the recorder has the process call it): a recording that has not all its pictures is
// closed after its last whole record and the log says how many pictures the file holds; one that
// has not started yet says that nothing was recorded. However a recording ends (its pictures all
// there, the run's end, a write that fails: a full disk at any point), the file is left at its
// last whole record, and the pictures the log counts are those whole in it.
void gsrec_run_ends();
// A test's stand-in for a full or failing disk, asked before each write of the recording's
// records (step write while it records, flush as it ends: *bytes of them at offset `at`) and after
// its close: it answers the errno the step fails with, or 0 to let it run; a failing write writes
// the first *bytes first (all of them unless the hook lowers it). The program sets none.
using GsrecWriteFault = int (*)(platform::WriteStep step, u64 at, size_t* bytes);
void gsrec_set_write_fault_hook(GsrecWriteFault hook);
// Appends one record to the recording.
void gsrec_record(u32 type, const void* data, u32 length);
// Writes or reads the GS part of the snapshot: 0; -1 on a failed write or a short read (the state
// may be partly loaded); -2 for a state no GS could be in (nothing of it is loaded).
int gs_state_io(FILE* file, int write);
// Folds one frame record into an FNV-1a hash.
u64 gs_frame_hash(u64 hash, const FrameRecord* frame);
