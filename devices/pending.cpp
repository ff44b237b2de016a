// Stands in for the movie player until it is built: no movie sound.
#include "devices/movie.h"

void movie_audio_mix(f32*, u32) {}
