// Sound output: what the IOP side and the movie player call.
#pragma once

// Opens the sound output once; later calls return at once.
void audio_start();

#include "runtime/context.h"

// Writes 128 host bytes to guest memory byte by byte (fast path or slow path).
void guest_write_block128(GuestContext* ctx, u32 guest_address, const u8* bytes);
