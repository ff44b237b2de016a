/*
 * Registers movie_audio_mix and movie_at_rest with the audio output.
 */
#include "devices/devices.h"

#include "audio/audio.h"
#include "devices/movie.h"

void devices_connect() {
    audio_set_movie_source(movie_audio_mix);
    audio_set_movie_rest(movie_at_rest);
}
