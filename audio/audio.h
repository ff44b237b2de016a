// The sound side: the SPU2 with its voices, reverb and block transfers, the "iop-clock" thread
// that renders it, CRI's host ADX player ("cri-adxi") and the SDL sound output that mixes them
// with the movie's sound. The IOP side and the movie player call it; what it needs of the IOP
// and of the movie player they register with it at start-up.
#pragma once
#include "runtime/context.h"

// Opens the sound output once; later calls return at once.
void audio_start();

// Writes 128 host bytes to guest memory byte by byte (fast path or slow path).
void guest_write_block128(GuestContext* ctx, u32 guest_address, const u8* bytes);

// The IOP that the SPU2 and the ADX player sit on, registered by the IOP side: its memory, where
// block transfers and ADX chunks come from (2 MiB, every address masked with AUDIO_IOP_RAM_MASK);
// its clock, which the "iop-clock" thread advances by every block of sound it renders; and the
// flags a finished SPU2 transfer raises for the IOP tick.
struct AudioIopLink {
    const u8* ram;
    void (*clock_block)();
    void (*transfer_done)(u32 core);
    void (*event_flag)();
    int (*at_rest)();  // no IOP code runs (the blanks' clock waits for it after each block)
};
inline constexpr u32 AUDIO_IOP_RAM_MASK = 0x1FFFFF;
void audio_attach_iop(const AudioIopLink& link);

// The movie's sound, which every pass adds after the ADX voices and the SPU2 output: the movie
// player registers it at start-up; null: none.
void audio_set_movie_source(void (*mix)(f32* buffer, u32 frames));
// On the blanks' clock: 1 while the movie has decoded all the console's time asks of it, so that
// the mixer takes the same sound of it at any speed of the host.
void audio_set_movie_rest(int (*at_rest)());
