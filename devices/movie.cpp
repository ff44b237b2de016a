#include "devices/movie.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "audio/audio.h"
#include "devices/disc.h"
#include "devices/movie_input.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "runtime/host.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"
#include "runtime/memory.h"
#include "runtime/release.h"

s64 (*g_movie_clock)() = console_time_ns;  // the console's time: the pictures and sound keep the game's pace

namespace {

constexpr u32 RING_SAMPLES = 384000;  // 4 s of 48 kHz stereo
constexpr int IO_BUFFER_SIZE = 65536;
constexpr s64 SLEEP_STEP_NS = 5000000;  // a stop request is seen within this
constexpr size_t THREAD_STACK = 4u << 20;

struct MoviePlayer {
    u32 lsn;
    u32 size;
    std::atomic<bool> active{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> paced{true};
    s64 clock_start;  // written and read by the thread only
    // On the blanks' clock: the console's time the thread waits for, or BUSY while it works.
    std::atomic<s64> waiting_for{0};

    // The movie lock: the published picture and the audio ring.
    std::mutex lock;
    u8* picture;
    u64 picture_pixels;  // capacity of the buffer
    s32 width, height;
    u32 serial;
    f32 ring[RING_SAMPLES];
    u32 read_position;
    u32 fill;

    // The thread is detached; this stands for joining it.
    std::mutex exit_lock;
    std::condition_variable exit_signal;
    bool exited = true;
};

// Never destroyed: the movie thread may still wait on it when the process ends.
MoviePlayer& g_movie = *new MoviePlayer();

s64 movie_now_ns() { return g_movie_clock(); }

constexpr s64 BUSY = -1;

// On the blanks' clock the movie is a unit of the console: it decodes and shows what the console's
// time has reached, then rests until the guest's next blank moves the time on.
bool on_blanks() { return console_clock() == CLOCK_BLANKS && g_movie_clock == console_time_ns; }

int stop_asked() { return g_movie.stop.load() || !g_movie.paced.load(); }

// Waits until the movie clock reaches the time given, in steps short enough to see a stop.
void movie_sleep_until(double seconds) {
    s64 target = g_movie.clock_start + (s64)(seconds * 1e9);
    if (on_blanks()) {
        if (stop_asked() || movie_now_ns() >= target) return;
        g_movie.waiting_for.store(target, std::memory_order_release);
        console_time_wait(target, stop_asked);
        g_movie.waiting_for.store(BUSY, std::memory_order_release);
        return;
    }
    for (;;) {
        if (g_movie.stop.load() || !g_movie.paced.load()) return;
        s64 now = movie_now_ns();
        if (now >= target) return;
        s64 left = target - now;
        platform::sleep_ns(left < SLEEP_STEP_NS ? left : SLEEP_STEP_NS);
    }
}

double movie_clock_seconds() { return (double)(movie_now_ns() - g_movie.clock_start) / 1e9; }

struct Decoder {
    int stream = -1;
    AVCodecContext* codec = nullptr;
};

// Video decodes on this many slice threads: the pictures come out in order, one packet in, one
// picture out, as with one thread, and the movie keeps well ahead of its presentation times.
constexpr int VIDEO_SLICE_THREADS = 2;

// Opens the decoder of a stream; on failure the stream counts as absent.
void open_decoder(AVFormatContext* format, int stream, Decoder* d) {
    if (stream < 0) return;
    const AVCodec* codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (context && codec->type == AVMEDIA_TYPE_VIDEO) {
        context->thread_count = VIDEO_SLICE_THREADS;
        context->thread_type = FF_THREAD_SLICE;
    }
    if (!context || avcodec_parameters_to_context(context, format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(context, codec, nullptr) < 0) {
        log_line("movie", "no decoder for stream %d", stream);
        avcodec_free_context(&context);
        return;
    }
    d->stream = stream;
    d->codec = context;
}

struct Playback {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    MovieInput* input = nullptr;
    Decoder video, audio;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    u8* staging = nullptr;
    u64 staging_size = 0;
    f32* samples = nullptr;
    int samples_capacity = 0;  // stereo frames
    double video_time = 0;
};

// The converted picture becomes the published one by trading buffers with it: the lock is held
// for a few words, not for a copy of the picture. The staging buffer holds at least the picture's
// pixels; the published one's old buffer comes back as the next staging buffer.
void publish_picture(Playback& p, s32 width, s32 height) {
    std::lock_guard<std::mutex> hold(g_movie.lock);
    u8* published = g_movie.picture;
    u64 published_pixels = g_movie.picture_pixels;
    g_movie.picture = p.staging;
    g_movie.picture_pixels = p.staging_size / 4;
    g_movie.width = width;
    g_movie.height = height;
    ++g_movie.serial;
    p.staging = published;
    p.staging_size = published_pixels * 4;
}

void handle_video(Playback& p, AVFrame* frame) {
    AVStream* stream = p.format->streams[p.video.stream];
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE) p.video_time = (double)frame->best_effort_timestamp * av_q2d(stream->time_base);
    int w = frame->width, h = frame->height;
    if (w <= 0 || h <= 0) return;
    p.scaler = sws_getCachedContext(p.scaler, w, h, (AVPixelFormat)frame->format, w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                    nullptr, nullptr, nullptr);
    if (!p.scaler) return;
    u64 bytes = (u64)w * (u64)h * 4;
    if (bytes > p.staging_size) {
        // realloc, not av_realloc: the buffer may go on as the published picture, which outlives
        // the playback.
        u8* grown = (u8*)realloc(p.staging, bytes);
        if (!grown) return;
        p.staging = grown;
        p.staging_size = bytes;
    }
    u8* planes[4] = {p.staging, nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(p.scaler, frame->data, frame->linesize, 0, h, planes, strides);
    movie_sleep_until(p.video_time);
    if (g_movie.stop.load()) return;
    publish_picture(p, w, h);
}

void append_samples(const f32* samples, u32 count) {
    std::lock_guard<std::mutex> hold(g_movie.lock);
    u32 room = RING_SAMPLES - g_movie.fill;
    if (count > room) count = room;  // a full ring drops what does not fit
    u32 at = (g_movie.read_position + g_movie.fill) % RING_SAMPLES;
    for (u32 i = 0; i < count; ++i) {
        g_movie.ring[at] = samples[i];
        if (++at == RING_SAMPLES) at = 0;
    }
    g_movie.fill += count;
}

void handle_audio(Playback& p, AVFrame* frame) {
    if (!p.resampler) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        AVChannelLayout in_layout;
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&in_layout, frame->ch_layout.nb_channels);
        else av_channel_layout_copy(&in_layout, &frame->ch_layout);
        int r = swr_alloc_set_opts2(&p.resampler, &stereo, AV_SAMPLE_FMT_FLT, 48000, &in_layout, (AVSampleFormat)frame->format,
                                    frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in_layout);
        if (r < 0 || swr_init(p.resampler) < 0) {
            swr_free(&p.resampler);  // this frame is dropped; the next one tries again
            return;
        }
    }
    int wanted = swr_get_out_samples(p.resampler, frame->nb_samples);
    if (wanted <= 0) return;
    if (wanted > p.samples_capacity) {
        f32* grown = (f32*)av_realloc(p.samples, (size_t)wanted * 2 * sizeof(f32));
        if (!grown) return;
        p.samples = grown;
        p.samples_capacity = wanted;
    }
    u8* out[1] = {(u8*)p.samples};
    int got = swr_convert(p.resampler, out, p.samples_capacity, (const u8**)frame->extended_data, frame->nb_samples);
    if (got > 0) append_samples(p.samples, (u32)got * 2);
}

// Takes every frame the decoder has ready; the number taken.
int drain(Playback& p, Decoder& d, bool video) {
    if (!d.codec) return 0;
    int taken = 0;
    while (!g_movie.stop.load() && avcodec_receive_frame(d.codec, p.frame) >= 0) {
        if (video) handle_video(p, p.frame);
        else handle_audio(p, p.frame);
        av_frame_unref(p.frame);
        ++taken;
    }
    return taken;
}

u32 ring_fill() {
    std::lock_guard<std::mutex> hold(g_movie.lock);
    return g_movie.fill;
}

void play(Playback& p) {
    p.input = (MovieInput*)calloc(1, sizeof(MovieInput));
    u8* io_buffer = (u8*)av_malloc(IO_BUFFER_SIZE);
    p.format = avformat_alloc_context();
    if (!p.input || !io_buffer || !p.format) {
        av_free(io_buffer);
        log_line("movie", "not a video FFmpeg can read");
        return;
    }
    p.input->lsn = g_movie.lsn;
    p.input->size = g_movie.size;
    p.io = avio_alloc_context(io_buffer, IO_BUFFER_SIZE, 0, p.input, movie_avio_read, nullptr, movie_avio_seek);
    if (!p.io) {
        av_free(io_buffer);
        log_line("movie", "not a video FFmpeg can read");
        return;
    }
    p.format->pb = p.io;
    p.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // A failed open frees the format context and clears the pointer.
    if (avformat_open_input(&p.format, nullptr, nullptr, nullptr) < 0 || avformat_find_stream_info(p.format, nullptr) < 0) {
        log_line("movie", "not a video FFmpeg can read");
        return;
    }

    open_decoder(p.format, av_find_best_stream(p.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0), &p.video);
    open_decoder(p.format, av_find_best_stream(p.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0), &p.audio);
    if (!p.video.codec) return;  // sound alone is not played

    log_line("movie", "%dx%d %s%s", p.video.codec->width, p.video.codec->height, p.video.codec->codec->name,
             p.audio.codec ? ", with sound" : "");
    g_movie.clock_start = movie_now_ns();
    if (g_movie.stop.load()) return;

    p.frame = av_frame_alloc();
    p.packet = av_packet_alloc();
    if (!p.frame || !p.packet) return;
    bool end_of_input = false;
    while (!g_movie.stop.load()) {
        if (!end_of_input) {
            if (av_read_frame(p.format, p.packet) >= 0) {
                int stream = p.packet->stream_index;
                Decoder* d = stream == p.video.stream ? &p.video : stream == p.audio.stream && p.audio.codec ? &p.audio : nullptr;
                if (d) avcodec_send_packet(d->codec, p.packet);
                av_packet_unref(p.packet);
                if (d) drain(p, *d, d == &p.video);
                continue;
            }
            // End of input or a read error: flush both decoders.
            avcodec_send_packet(p.video.codec, nullptr);
            if (p.audio.codec) avcodec_send_packet(p.audio.codec, nullptr);
            end_of_input = true;
        }
        int taken = drain(p, p.video, true);
        taken += drain(p, p.audio, false);
        if (!taken) break;
    }
    if (g_movie.stop.load()) return;

    // Let the last picture stand for a moment and the sound play out, for about a second at most.
    movie_sleep_until(p.video_time + 0.04);
    for (int i = 0; i < 100 && !g_movie.stop.load() && ring_fill() > 0; ++i) {
        if (!g_movie.paced.load()) break;
        movie_sleep_until(movie_clock_seconds() + 0.01);
    }
    log_line("movie", "ended at %.1f s", p.video_time);
}

void release(Playback& p) {
    av_frame_free(&p.frame);
    av_packet_free(&p.packet);
    avcodec_free_context(&p.video.codec);
    avcodec_free_context(&p.audio.codec);
    sws_freeContext(p.scaler);
    swr_free(&p.resampler);
    av_free(p.samples);
    free(p.staging);
    avformat_close_input(&p.format);
    if (p.format) avformat_free_context(p.format);
    if (p.io) {
        av_freep(&p.io->buffer);
        avio_context_free(&p.io);
    }
    free(p.input);
}

void movie_thread() {
    Playback p;
    play(p);
    release(p);
    g_movie.finished.store(true);
}

void movie_thread_entry(void*) {
    name_thread("movie");
    movie_thread();
    {
        std::lock_guard<std::mutex> hold(g_movie.exit_lock);
        g_movie.exited = true;
        g_movie.exit_signal.notify_all();
    }
    g_movie.waiting_for.store(0, std::memory_order_release);
    blank_clock_notify();
}

}  // namespace

int movie_avio_read(void* opaque, u8* buffer, int size) {
    MovieInput* in = (MovieInput*)opaque;
    if (size <= 0) return AVERROR_EOF;
    int copied = 0;
    u32 file_sectors = (u32)(((u64)in->size + 2047) / 2048);
    while (copied < size && in->position < in->size) {
        u32 chunk = (u32)(in->position / 2048) & ~(MOVIE_CHUNK_SECTORS - 1);
        if (!in->cached || in->chunk != chunk) {
            u32 sectors = file_sectors - chunk < MOVIE_CHUNK_SECTORS ? file_sectors - chunk : MOVIE_CHUNK_SECTORS;
            in->cached = false;
            if (cdvd_read_sectors(in->lsn + chunk, sectors, in->chunk_data) != 0) return copied ? copied : AVERROR(EIO);
            in->chunk = chunk;
            in->cached = true;
        }
        u64 in_chunk = in->position - (u64)chunk * 2048;
        u64 n = in->size - in->position;
        if (n > sizeof in->chunk_data - in_chunk) n = sizeof in->chunk_data - in_chunk;
        if (n > (u64)(size - copied)) n = (u64)(size - copied);
        memcpy(buffer + copied, in->chunk_data + in_chunk, (size_t)n);
        copied += (int)n;
        in->position += n;
    }
    return copied ? copied : AVERROR_EOF;
}

s64 movie_avio_seek(void* opaque, s64 offset, int whence) {
    MovieInput* in = (MovieInput*)opaque;
    if (whence & AVSEEK_SIZE) return in->size;
    s64 target;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = (s64)in->position + offset; break;
        case SEEK_END: target = (s64)in->size + offset; break;
        default: return -1;
    }
    if (target < 0 || target > (s64)in->size) return -1;
    in->position = (u64)target;
    return target;
}

int movie_start(u32 lsn, u32 size) {
    movie_stop();  // one playback at a time
    // FFmpeg's own messages about damaged streams only with -v.
    av_log_set_level(g_verbosity >= 2 ? AV_LOG_ERROR : AV_LOG_QUIET);
    g_movie.lsn = lsn;
    g_movie.size = size;
    audio_start();
    g_movie.finished.store(false);
    {
        std::lock_guard<std::mutex> hold(g_movie.lock);
        g_movie.serial = 0;
        g_movie.fill = 0;
    }
    g_movie.stop.store(false);
    {
        std::lock_guard<std::mutex> hold(g_movie.exit_lock);
        g_movie.exited = false;
    }
    // Busy from here, on the guest's thread: the blank after this one waits for the movie's start.
    if (on_blanks()) {
        g_movie.waiting_for.store(BUSY, std::memory_order_release);
        add_blank_gate(movie_at_rest);
    }
    g_movie.active.store(true);
    if (platform::start_thread(movie_thread_entry, nullptr, THREAD_STACK, "movie") != 0) {
        g_movie.waiting_for.store(0, std::memory_order_release);
        g_movie.active.store(false);
        std::lock_guard<std::mutex> hold(g_movie.exit_lock);
        g_movie.exited = true;
        return -1;
    }
    return 0;
}

void movie_stop() {
    if (!g_movie.active.load()) return;
    g_movie.stop.store(true);
    blank_clock_wake();
    {
        std::unique_lock<std::mutex> wait(g_movie.exit_lock);
        g_movie.exit_signal.wait(wait, [] { return g_movie.exited; });
    }
    std::lock_guard<std::mutex> hold(g_movie.lock);
    g_movie.active.store(false);
    g_movie.fill = 0;
}

int movie_frame_get(u8* destination, u32 capacity, s32* width, s32* height, u32* serial) {
    if (!g_movie.active.load()) return 0;
    std::lock_guard<std::mutex> hold(g_movie.lock);
    if (!g_movie.active.load() || g_movie.serial == 0) return 0;
    u64 pixels = (u64)g_movie.width * (u64)g_movie.height;
    if (g_movie.serial != *serial && pixels <= capacity) {
        memcpy(destination, g_movie.picture, pixels * 4);
        *width = g_movie.width;
        *height = g_movie.height;
        *serial = g_movie.serial;
    }
    return 1;
}

void movie_audio_mix(f32* buffer, u32 frames) {
    if (!g_movie.active.load()) return;
    std::lock_guard<std::mutex> hold(g_movie.lock);
    u32 n = g_movie.fill < 2 * frames ? g_movie.fill : 2 * frames;
    u32 at = g_movie.read_position;
    for (u32 i = 0; i < n; ++i) {
        buffer[i] += g_movie.ring[at];
        if (++at == RING_SAMPLES) at = 0;
    }
    g_movie.read_position = at;
    g_movie.fill -= n;
}

int movie_active() { return g_movie.active.load() ? 1 : 0; }

int movie_at_rest() {
    const s64 waiting = g_movie.waiting_for.load(std::memory_order_acquire);
    if (waiting == BUSY) return 0;
    return waiting == 0 || waiting > console_time_ns();
}
int movie_finished() { return g_movie.finished.load() ? 1 : 0; }

u32 movie_audio_fill() {
    std::lock_guard<std::mutex> hold(g_movie.lock);
    return g_movie.fill;
}

void movie_set_paced(int paced) {
    g_movie.paced.store(paced != 0);
    blank_clock_wake();
}

void movie_play_hook(GuestContext* ctx) {
    u32 task = (u32)ctx->gpr[A0].lo;
    switch (ld<u16>(ctx, task)) {
        case 0: {
            u16 index = ld<u16>(ctx, task + 64);
            u32 name_address = ld<u32>(ctx, g_release_addresses.movie_name_table + 4u * index);
            if (!name_address) {
                ctx->gpr[A0].lo = (u64)(s64)(s32)task;
                guest_call(ctx, g_release_addresses.task_end_fn);
                return;
            }
            char name[128];
            u32 n = 0;
            for (; n < 127; ++n) {
                name[n] = (char)ld<u8>(ctx, name_address + n);
                if (!name[n]) break;
            }
            name[n] = 0;
            char path[160];
            snprintf(path, sizeof path, "\\%s;1", name);
            u32 lsn = 0, size = 0;
            if (cdvd_find_file(path, &lsn, &size)) {
                log_line("movie", "playing %s", name);
                movie_start(lsn, size);
            } else {
                log_line("movie", "%s not on the disc", path);
            }
            st<u16>(ctx, task, 1);
            return;
        }
        case 1: {
            guest_call(ctx, g_release_addresses.system_field28_fn);
            u32 block = (u32)ctx->gpr[V0].lo;
            ctx->gpr[A0].lo = block;  // zero-extended, as the pad query takes it
            ctx->gpr[A1].lo = (u64)-1;
            guest_call(ctx, g_release_addresses.pad_pressed_fn);
            if ((u32)ctx->gpr[V0].lo & 0x0008) {  // START skips the movie
                // The Japanese task is 72 bytes: it has no byte +72 to mark the skip in.
                if (g_release_index != 1) st<u8>(ctx, task + 72, 1);
                movie_stop();
            }
            if (g_movie.active.load() && !g_movie.finished.load()) return;
            st<u16>(ctx, task, 2);
            return;
        }
        case 2:
            movie_stop();
            st<u32>(ctx, task + 68, 0);
            ctx->gpr[A0].lo = (u64)(s64)(s32)task;
            guest_call(ctx, g_release_addresses.task_end_fn);
            return;
        default:
            return;
    }
}
