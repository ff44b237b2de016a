// The audio output: one SDL stream of float stereo at 48 kHz whose callback mixes the ADX
// voices, the SPU2 output ring and movie sound, and the optional WAV dump of the mix.
#include <SDL3/SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "audio/adxi_internal.h"
#include "audio/audio_internal.h"
#include "audio/spu2.h"
#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"

AudioIopLink g_audio_iop;

namespace {

constexpr u32 WAV_MAX_DATA = 0xFFFFFFFFu - 36;  // the RIFF size word holds data + 36

std::atomic<int> g_state;  // 0 not tried, -1 not running, 1 running
std::mutex g_start_mutex;
// The device's stream, forgotten as SDL destroys it (SDL_Quit destroys every stream), so that
// nothing that comes later, the WAV's close at the end of the run above all, meets a freed one.
std::mutex g_stream_mutex;
SDL_AudioStream* g_stream;  // under g_stream_mutex
std::atomic<int> g_mixer_running;  // the blanks' clock's mixer thread

// Only the callback thread uses this.
alignas(64) f32 g_mix[AUDIO_MAX_FRAMES * 2];

// The dump is written by the callback on the wall clock and by the mixer thread on the blanks';
// the exit handler completes it under the same lock.
std::mutex g_wav_mutex;
alignas(64) s16 g_pcm[AUDIO_MAX_FRAMES * 2];
FILE* g_wav;
u32 g_wav_bytes;
bool g_wav_full_told;

void forget_stream(void*, void*) {
    std::lock_guard<std::mutex> lock(g_stream_mutex);
    g_stream = nullptr;
}

// Keeps the stream until SDL destroys it; where SDL cannot tell of that, it is not kept.
void keep_stream(SDL_AudioStream* stream) {
    {
        std::lock_guard<std::mutex> lock(g_stream_mutex);
        g_stream = stream;
    }
    // SDL runs the clean-up as the stream's properties go with it, and at once where it cannot set them.
    SDL_SetPointerPropertyWithCleanup(SDL_GetAudioStreamProperties(stream), "kvoran.audio.output", stream, forget_stream, nullptr);
}

void (*g_movie_source)(f32*, u32);
int (*g_movie_rest)();

void put_u32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = (u8)(v >> (8 * i));
}
void put_u16(u8* p, u16 v) {
    p[0] = (u8)v;
    p[1] = (u8)(v >> 8);
}

// One voice into the pass: linear interpolation between the last two input frames.
void mix_adx_voice(AdxVoice* v, f32* mix, u32 frames) {
    SjxRing* left = adx_find_ring(v->left_ring);
    SjxRing* right = v->channels >= 2 ? adx_find_ring(v->right_ring) : nullptr;
    f64 step = v->rate ? (f64)v->rate / AUDIO_RATE : 1.0;
    constexpr f32 k_scale = 1.0f / 32768.0f;
    f32 gain = v->volume * k_scale;
    const u8* iop_memory = g_audio_iop.ram;
    for (u32 i = 0; i < frames; ++i) {
        while (!v->primed || v->position >= 1.0) {
            int ok_left = 0, ok_right = 1;
            s16 l = adx_queue_pop_sample_fast(left, iop_memory, &ok_left);
            s16 r = l;
            if (ok_left && right) r = adx_queue_pop_sample_fast(right, iop_memory, &ok_right);
            if (!ok_left || !ok_right) {
                v->primed = 0;
                return;
            }
            if (v->primed) {
                v->prev_left = v->cur_left;
                v->prev_right = v->cur_right;
                v->cur_left = l;
                v->cur_right = r;
                v->position -= 1.0;
            } else {
                v->prev_left = v->cur_left = l;
                v->prev_right = v->cur_right = r;
                v->primed = 1;
                v->position = 0.0;
            }
        }
        f32 t = (f32)v->position;
        f32 pl = v->prev_left, pr = v->prev_right;
        mix[2 * i] += (pl + ((f32)v->cur_left - pl) * t) * gain;
        mix[2 * i + 1] += (pr + ((f32)v->cur_right - pr) * t) * gain;
        v->position += step;
    }
}

void write_dump(const f32* mix, u32 frames) {
    std::lock_guard<std::mutex> lock(g_wav_mutex);
    if (!g_wav) return;
    u32 bytes = wav_bytes_allowed(g_wav_bytes, frames * 4);
    if (bytes < frames * 4 && !g_wav_full_told) {
        log_line("adxi", "the WAV dump is full at %u bytes of sound: the rest is not written", g_wav_bytes + bytes);
        g_wav_full_told = true;
    }
    u32 samples = bytes / 2;
    for (u32 i = 0; i < samples; ++i) g_pcm[i] = (s16)(s32)(mix[i] * 32767.0f);
    size_t written = fwrite(g_pcm, 4, samples / 2, g_wav);
    g_wav_bytes += (u32)written * 4;
}

void mix_voices(f32* mix, u32 frames) {
    std::lock_guard<std::mutex> lock(g_audio_mutex);
    for (AdxVoice& v : g_adxi.voices)
        if (v.active && v.playing) mix_adx_voice(&v, mix, frames);
}

void clamp(f32* mix, u32 frames) {
    for (u32 i = 0; i < frames * 2; ++i) {
        f32 x = mix[i];
        mix[i] = x > 1.0f ? 1.0f : x < -1.0f ? -1.0f : x;
    }
}

void open_dump() {
    const char* dump = getenv("KVORAN_AUDIO_DUMP");
    if (!dump || !*dump) return;
    FILE* f = fopen(dump, "wb");
    if (f && wav_write_header(f, 0) == 0) {
        std::lock_guard<std::mutex> lock(g_wav_mutex);
        g_wav_bytes = 0;
        g_wav = f;
        // Both orderly ends: the program's return and the quick exit that ends a run whose
        // guest threads are still running.
        atexit(wav_close_at_exit);
        at_quick_exit(wav_close_at_exit);
    } else if (f) {
        fclose(f);
    }
}

// The blanks' clock's mixer: the output mixed in short passes as the console's time reaches them,
// dumped, and handed to the device, which plays what was mixed and no more (silence where the
// console is behind it); a device that falls behind the console loses what it has no room for.
// It is a unit of the clock: at rest once it has mixed up to the console's time, which it does
// only after the sound's sources (the SPU2 blocks, the movie) have come to rest there.
constexpr u32 MIXER_PASS_MOST = 256;        // frames of one pass, about 5 ms
constexpr u32 DEVICE_QUEUED_MOST = 9600;    // frames queued for the device, 0.2 s
struct Mixer {
    std::atomic<s64> start_ns{0};  // the console's time when the mixer was started
    std::atomic<u64> mixed{0};
};
Mixer g_mixer;

u64 mixer_due() { return audio_frames_due(console_time_ns() - g_mixer.start_ns.load(std::memory_order_acquire)); }

int mixer_at_rest() {
    return !g_mixer_running.load(std::memory_order_acquire) || g_mixer.mixed.load(std::memory_order_acquire) >= mixer_due();
}

int sources_at_rest() {
    return (!spu2_clock_running() || spu2_clock_at_rest()) && (!g_movie_rest || g_movie_rest());
}

void mixer_thread(void*) {
    static f32 mix[MIXER_PASS_MOST * 2];
    const s64 t0 = g_mixer.start_ns.load(std::memory_order_acquire);
    for (;;) {
        u64 mixed = g_mixer.mixed.load(std::memory_order_relaxed);
        const u64 due = mixer_due();
        if (mixed >= due) {
            console_time_wait(t0 + (s64)((mixed + 1) * 1000000000ull / AUDIO_RATE) + 1, nullptr);
            continue;
        }
        blank_clock_wait_for(sources_at_rest);
        while (mixed < due) {
            const u32 frames = due - mixed < MIXER_PASS_MOST ? (u32)(due - mixed) : MIXER_PASS_MOST;
            audio_mix_pass(mix, frames);
            write_dump(mix, frames);
            {
                std::lock_guard<std::mutex> lock(g_stream_mutex);
                if (g_stream && SDL_GetAudioStreamQueued(g_stream) < (int)(DEVICE_QUEUED_MOST * 8))
                    SDL_PutAudioStreamData(g_stream, mix, (int)(frames * 8));
            }
            mixed += frames;
        }
        g_mixer.mixed.store(mixed, std::memory_order_release);
        blank_clock_notify();
    }
}

}  // namespace

s64 audio_env_number(const char* name, int* set) {
    const char* s = getenv(name);
    if (set) *set = s != nullptr;
    if (!s) return 0;
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v') ++s;
    bool negative = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    s64 v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;  // a huge value still counts as on
    }
    return negative ? -v : v;
}

int audio_output_running() { return g_state.load(std::memory_order_acquire) == 1; }

int audio_voices_mixed() {
    return console_clock() == CLOCK_BLANKS ? g_mixer_running.load(std::memory_order_acquire) : audio_output_running();
}

void audio_set_movie_source(void (*mix)(f32*, u32)) { g_movie_source = mix; }
void audio_set_movie_rest(int (*at_rest)()) { g_movie_rest = at_rest; }

void audio_attach_iop(const AudioIopLink& link) { g_audio_iop = link; }

u32 audio_dump_bytes() { return g_wav_bytes; }

int wav_write_header(FILE* file, u32 data_bytes) {
    u8 h[WAV_HEADER_BYTES];
    memcpy(h, "RIFF", 4);
    put_u32(h + 4, data_bytes + 36);
    memcpy(h + 8, "WAVEfmt ", 8);
    put_u32(h + 16, 16);
    put_u16(h + 20, 1);  // PCM
    put_u16(h + 22, 2);
    put_u32(h + 24, AUDIO_RATE);
    put_u32(h + 28, AUDIO_RATE * 4);
    put_u16(h + 32, 4);
    put_u16(h + 34, 16);
    memcpy(h + 36, "data", 4);
    put_u32(h + 40, data_bytes);
    if (fseek(file, 0, SEEK_SET) != 0) return -1;
    return fwrite(h, sizeof h, 1, file) == 1 ? 0 : -1;
}

u32 wav_bytes_allowed(u32 written, u32 wanted) {
    u32 room = written >= WAV_MAX_DATA ? 0 : (WAV_MAX_DATA - written) & ~3u;
    return wanted < room ? wanted : room;
}

void wav_close_at_exit() {
    {
        std::lock_guard<std::mutex> lock(g_wav_mutex);
        if (!g_wav) return;
    }
    // The stream's lock holds the device's callback off while the header is rewritten; a stream
    // SDL has destroyed (the window's end quits SDL first) is no longer known here.
    std::lock_guard<std::mutex> kept(g_stream_mutex);
    if (g_stream) SDL_LockAudioStream(g_stream);
    {
        std::lock_guard<std::mutex> lock(g_wav_mutex);
        if (g_wav) {
            wav_write_header(g_wav, g_wav_bytes);
            fclose(g_wav);
            g_wav = nullptr;
        }
    }
    if (g_stream) SDL_UnlockAudioStream(g_stream);
}

void audio_mix_pass(f32* mix, u32 frames) {
    if (frames > AUDIO_MAX_FRAMES) frames = AUDIO_MAX_FRAMES;
    memset(mix, 0, frames * 2 * sizeof(f32));
    mix_voices(mix, frames);
    spu2_take_output(mix, frames);
    if (g_movie_source) g_movie_source(mix, frames);
    clamp(mix, frames);
}

void audio_callback(void*, SDL_AudioStream* stream, int bytes_wanted, int) {
    while (bytes_wanted >= 8) {
        u32 frames = (u32)bytes_wanted / 8;
        if (frames > AUDIO_MAX_FRAMES) frames = AUDIO_MAX_FRAMES;
        u32 bytes = frames * 8;
        audio_mix_pass(g_mix, frames);
        if (stream) SDL_PutAudioStreamData(stream, g_mix, (int)bytes);
        write_dump(g_mix, frames);
        bytes_wanted -= (int)bytes;
    }
}

void audio_start() {
    if (g_state.load(std::memory_order_acquire) != 0) return;
    std::lock_guard<std::mutex> lock(g_start_mutex);
    if (g_state.load(std::memory_order_relaxed) != 0) return;
    g_state.store(-1, std::memory_order_release);
    // On the blanks' clock the sound is mixed on the console's time whether or not there is a
    // device, so that the game's streams are consumed alike on any machine.
    const bool blanks = console_clock() == CLOCK_BLANKS;
    if (blanks) {
        open_dump();
        // Its start and its gate are the guest's, here: the thread may first run after a blank.
        g_mixer.start_ns.store(console_time_ns(), std::memory_order_release);
        add_blank_gate(mixer_at_rest);
        if (platform::start_thread(mixer_thread, nullptr, 0, "mixer") == 0) g_mixer_running.store(1, std::memory_order_release);
        else log_line("adxi", "cannot start the mixer thread: the streams are drained without it");
    }
    int set = 0;
    s64 wanted = audio_env_number("KVORAN_AUDIO", &set);
    if (set && wanted == 0) return;
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
        log_line("adxi", "no audio: %s", SDL_GetError());
        return;
    }
    SDL_AudioSpec spec{SDL_AUDIO_F32LE, 2, (int)AUDIO_RATE};
    SDL_AudioStream* stream =
        SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, blanks ? nullptr : audio_callback, nullptr);
    if (!stream) {
        log_line("adxi", "no audio device: %s", SDL_GetError());
        return;
    }
    keep_stream(stream);
    if (!blanks) open_dump();
    SDL_ResumeAudioStreamDevice(stream);
    g_state.store(1, std::memory_order_release);
    log_line("adxi", "sound through SDL (%s)", SDL_GetCurrentAudioDriver());
}
