// The movie player: what the audio mixer takes from it.
#pragma once
#include "runtime/types.h"

// Adds the movie's samples (48 kHz float stereo) into the mix buffer.
void movie_audio_mix(f32* buffer, u32 frames);
