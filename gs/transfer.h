// Local-memory transfers: host to local (IMAGE data of a GIF path) and local to local.
#pragma once
#include "runtime/types.h"

// IMAGE bytes of the current host-to-local transfer not yet written into local memory.
struct GsImageBuffer {
    u8* data;
    u32 length;
    u32 capacity;
    u32 expected;  // bytes of the whole rectangle, set when its first bytes arrive
};
extern GsImageBuffer g_gs_image;

// Appends to the pending bytes; 0, or -1 when no memory could be had (the bytes are dropped).
int gs_image_append(const u8* data, u32 bytes);
// Writes what is pending; the pending length is 0 afterwards.
void gs_local_upload();
// The local-to-local transfer that a TRXDIR write with direction 2 starts: whole blocks of an
// aligned rectangle at a time, the rest pixel by pixel.
void gs_local_copy();
// The same transfer one pixel at a time: the reference the block path is held to.
void gs_local_copy_by_pixels();

// Host-to-local transfers written and skipped as repeats, for the performance overlay.
extern u64 g_gs_uploads_done;
extern u64 g_gs_uploads_skipped;
