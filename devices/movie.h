// The movie player: the game's movie task step plays its movie through FFmpeg on the
// "movie" thread; the display shows the published picture and the mixer adds the sound.
#pragma once
#include "runtime/context.h"

// The game's movie task step, once per game frame; $a0 = the movie task.
void movie_play_hook(GuestContext* ctx);

// Starts playing the disc file at lsn (size bytes) on the "movie" thread: 0, or -1 when the
// thread cannot be started.
int movie_start(u32 lsn, u32 size);
// Stops a running playback and waits for its thread to end.
void movie_stop();

// The current picture for the display loop, the movie overlay and the shot runner: when a
// playback is active and has published a picture, answers 1 and, when its serial differs from
// *serial and it holds at most capacity pixels, copies it (width x height RGBA, rows top to
// bottom) and stores width, height and serial. Answers 0 when there is no picture.
int movie_frame_get(u8* destination, u32 capacity, s32* width, s32* height, u32* serial);

// Adds the movie's samples (48 kHz float stereo) into the mix buffer.
void movie_audio_mix(f32* buffer, u32 frames);

int movie_active();
// On the blanks' clock: 1 while the movie waits for the console's time (or none plays).
int movie_at_rest();
int movie_finished();
// Samples waiting in the audio ring (two a stereo frame).
u32 movie_audio_fill();
// 1 (the default): pictures wait for their presentation time; 0: decode as fast as possible.
void movie_set_paced(int paced);
// The clock that presentation times are kept by: the host's monotonic clock; tests set their own.
extern s64 (*g_movie_clock)();
