// The sound side's shared pieces: the output, the IOP link, and what the ADX server and the
// tests reach. Only audio/ and tests/audio include this.
#pragma once
#include <cstdio>

#include "audio/audio.h"

struct SDL_AudioStream;

inline constexpr u32 AUDIO_RATE = 48000;
inline constexpr u32 AUDIO_MAX_FRAMES = 4096;  // frames of one mixing pass
inline constexpr u32 WAV_HEADER_BYTES = 44;

// 1 while the SDL stream runs (not before it is tried, not after it failed or was switched off).
int audio_output_running();

// The SDL stream callback: mixes in passes of at most 4096 frames until fewer than 8 bytes are wanted.
void audio_callback(void* user_data, SDL_AudioStream* stream, int bytes_wanted, int total_bytes);
// One pass: ADX voices, the SPU2 ring, movie sound, then the clamp, into `mix` (cleared first).
void audio_mix_pass(f32* mix, u32 frames);
// 1 while the ADX voices are mixed, and so their rings consumed: by the device's callback on the
// wall clock, by the mixer thread on the blanks'. Otherwise the ADX server drains its rings itself.
int audio_voices_mixed();

// Frames due at 48 kHz after `elapsed` nanoseconds, without overflowing on a long run.
inline u64 audio_frames_due(s64 elapsed) {
    if (elapsed <= 0) return 0;
    const u64 e = (u64)elapsed;
    return e / 1000000000 * AUDIO_RATE + e % 1000000000 * AUDIO_RATE / 1000000000;
}

// The WAV dump: the 44-byte header for that many data bytes, at the start of the file.
int wav_write_header(FILE* file, u32 data_bytes);
void wav_close_at_exit();
// How many of `wanted` bytes may still be appended after `written` without the header's
// sizes wrapping: a multiple of 4.
u32 wav_bytes_allowed(u32 written, u32 wanted);
u32 audio_dump_bytes();

// A numeric environment variable as the sound reads it: optional blanks and sign, then decimal
// digits (none counts as 0). 0 when unset, with *set = 0.
s64 audio_env_number(const char* name, int* set);

// The IOP link that start-up registered.
extern AudioIopLink g_audio_iop;
