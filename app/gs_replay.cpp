// --gs-replay: a GS recording played back without the game, through VIF1, VU1 and the GIF into
// frame records, timed per picture, with pictures from the GPU renderer on request.
#include "app/gs_replay.h"

#include <SDL3/SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "display/gpu.h"
#include "gs/frame.h"
#include "gs/gif.h"
#include "gs/gs_thread.h"
#include "gs/gsrec.h"
#include "gs/local_memory.h"
#include "gs/transfer.h"
#include "platform/platform.h"
#include "runtime/host.h"
#include "runtime/log.h"
#include "runtime/memory.h"
#include "vu/vif.h"
#include "vu/vu.h"
#include "vu/vu_state.h"

namespace {

double now_ms() { return (double)platform::monotonic_ns() / 1e6; }
bool read_all(FILE* f, void* data, size_t bytes) { return bytes == 0 || fread(data, 1, bytes, f) == bytes; }

}  // namespace

int gsrec_frame_ppm(const char* folder, u32 number) {
    static u32* picture;
    if (!picture) {
        picture = (u32*)malloc(64u << 20);
        if (!picture) {
            fprintf(stderr, "no memory for the replay's pictures\n");
            return -1;
        }
    }
    int w = 0, h = 0;
    const char* present = getenv("KVORAN_SHOT_PRESENT");
    if (present && sscanf(present, "%dx%d", &w, &h) == 2 && w >= 1 && w <= 4096 && h >= 1 && h <= 4096) {
        gpu_read_present(picture, w, h);
    } else {
        gpu_read_display(picture, 1024, 1024, &w, &h);
        w = w < 0 ? 0 : w > 1024 ? 1024 : w;
        h = h < 0 ? 0 : h > 1024 ? 1024 : h;
    }
    if (w == 0 || h == 0) return 0;  // nothing on display
    char path[1200];
    snprintf(path, sizeof path, "%s/frame_%04u.ppm", folder, number);
    FILE* f = fopen(path, "wb");
    if (!f) {
        fprintf(stderr, "%s: %s\n", path, strerror(errno));
        return -1;
    }
    fprintf(f, "P6\n%d %d\n255\n", w, h);
    u8* row = (u8*)malloc((size_t)w * 3);
    bool written = row != nullptr;
    for (int y = 0; row && y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            u32 p = picture[(size_t)y * w + x];
            row[x * 3] = (u8)p;
            row[x * 3 + 1] = (u8)(p >> 8);
            row[x * 3 + 2] = (u8)(p >> 16);
        }
        written = written && fwrite(row, 1, (size_t)w * 3, f) == (size_t)w * 3;
    }
    free(row);
    if (fclose(f) != 0) written = false;
    if (!written) {
        fprintf(stderr, "%s: %s\n", path, row ? strerror(errno) : "no memory for a row");
        return -1;
    }
    return 0;
}

const char* gs_replay_load_state(FILE* f, long* records_at) {
    int state = gs_state_io(f, 0);
    if (state == -2) return "not a GS recording";
    // The VIF1 and VU1 parts have fixed sizes: the records start after them whatever their
    // readers took.
    *records_at = 16 + (long)GSREC_GS_STATE_BYTES + (long)g_gs_image.length + GSREC_VIF1_BYTES + GSREC_VU1_BYTES;
    long gs_end = *records_at - GSREC_VIF1_BYTES - GSREC_VU1_BYTES;
    bool ok = state == 0 && fseek(f, gs_end, SEEK_SET) == 0;
    if (ok) {
        vif1_state_io(f, 0);
        ok = fseek(f, gs_end + GSREC_VIF1_BYTES, SEEK_SET) == 0;
    }
    if (ok) vu1_state_io(f, 0);
    return ok ? nullptr : "cannot read";
}

int gs_replay_record(u32 type, const u8* body, u32 length, u32 record) {
    switch (type) {
    case GSREC_VIF1: {
        // The game's VU1 programs end; a record whose programs run on for more pairs than one
        // program may (a crafted file) stops the replay instead of running for minutes.
        g_vu_pair_budget = VU_PAIR_LIMIT;
        vif1_feed(body, length / 16);
        bool over = g_vu_pair_budget == 0;
        g_vu_pair_budget = VU_UNBOUNDED;
        if (over) {
            log_line("gsrec", "record %u runs more than %u VU1 instruction pairs: the replay stops", record, VU_PAIR_LIMIT);
            return -1;
        }
        return 0;
    }
    case GSREC_GIF: gif_path3(body, length / 16); return 0;
    case GSREC_VIF1_TAG:
        if (length >= 8) vif_feed_tag(1, (const u32*)body);
        return 0;
    case GSREC_PICTURE: {
        if (length >= 40) {
            u64 display[5];
            memcpy(display, body, sizeof display);
            for (int i = 0; i < 5; ++i) gs_priv_write(GSREC_DISPLAY_REGS[i], display[i]);
        }
        gs_frame_close_locked();
        return 1;
    }
    default: return 0;
    }
}

bool gs_replay_record_whole(u32 record, u64 remaining, u32 length, char* why, size_t size) {
    // The recorder writes a record whole, padding and all (a write that fails stops it): a file
    // that ends inside one was cut, by a full disk or by the end of the run that wrote it.
    const u64 padded = gsrec_padded(length);
    if (remaining < 16)
        snprintf(why, size, "record %u has %llu of its 16 header bytes: the recording is cut short", record,
                 (unsigned long long)remaining);
    else if (length > remaining - 16)
        snprintf(why, size, "record %u claims %u bytes, but only %llu remain: the recording is cut short", record, length,
                 (unsigned long long)(remaining - 16));
    else if (padded > remaining - 16)
        snprintf(why, size, "record %u has %llu of the %llu padding bytes after its %u bytes of data: the recording is cut short",
                 record, (unsigned long long)(remaining - 16 - length), (unsigned long long)(padded - length), length);
    else
        return true;
    return false;
}

int gs_replay(const char* path, int warm_up) {
    // As the image and the executable: a FIFO or a device is refused, not waited on.
    bool not_regular = false;
    errno = 0;
    FILE* f = platform::open_regular_file(path, &not_regular);
    if (!f) {
        fprintf(stderr, "%s: cannot open the GS recording: %s\n", path,
                not_regular ? "not a regular file" : strerror(errno ? errno : ENOENT));
        return 1;
    }
    char magic[16];
    if (fread(magic, 1, 16, f) != 16 || memcmp(magic, GSREC_MAGIC, 16) != 0) {
        fprintf(stderr, "%s: not a GS recording\n", path);
        fclose(f);
        return 1;
    }
    g_gpu_path = 1;
    const char* shots = getenv("KVORAN_REPLAY_SHOTS");
    if (shots && !*shots) shots = nullptr;
    int every = 10;
    if (const char* v = getenv("KVORAN_REPLAY_EVERY")) every = atoi(v) > 0 ? atoi(v) : 1;
    // The pictures' folder is made if missing, with the folders above it; anything else of that
    // name would take no picture.
    std::error_code error;
    if (shots) std::filesystem::create_directories(shots, error);
    if (shots && !std::filesystem::is_directory(shots, error)) {
        fprintf(stderr, "KVORAN_REPLAY_SHOTS: %s is not a folder and cannot be made one\n", shots);
        fclose(f);
        return 1;
    }
    if (shots && (!SDL_InitSubSystem(SDL_INIT_VIDEO) || gpu_init(nullptr) != 0)) {
        fprintf(stderr, "no GPU for KVORAN_REPLAY_SHOTS\n");
        fclose(f);
        return 1;
    }
    u32 warm = warm_up > 0 ? (u32)warm_up : 0;

    long records_at = 0;
    if (const char* why = gs_replay_load_state(f, &records_at)) {
        fprintf(stderr, "%s: %s\n", path, why);
        fclose(f);
        return 1;
    }
    long size = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
    if (size < records_at || fseek(f, records_at, SEEK_SET) != 0) {
        fclose(f);
        fprintf(stderr, "%s: cannot read\n", path);
        return 1;
    }
    // Records are read one at a time into one buffer, grown to the largest record: the file
    // itself can be far larger than any record.
    u64 length = (u64)(size - records_at);
    u8* data = nullptr;
    u64 capacity = 0;

    double t0 = now_ms(), t1 = t0, drain = 0.0;
    u32 pictures = 0, frames = 0, shot = 0, record = 0;
    u64 draws = 0, hash = 0xCBF29CE484222325ull;
    u64 at = 0;
    int status = 0;
    while (at < length) {
        u32 header[4] = {};
        if (length - at >= 16 && !read_all(f, header, 16)) {
            fprintf(stderr, "%s: cannot read record %u\n", path, record);
            status = 1;
            break;
        }
        // A recording cut short: what was replayed is not the whole of it.
        char why[160];
        if (!gs_replay_record_whole(record, length - at, header[1], why, sizeof why)) {
            fprintf(stderr, "%s: %s\n", path, why);
            status = 1;
            break;
        }
        u32 type = header[0], size32 = header[1];
        const u64 padded = gsrec_padded(size32);
        if (padded > capacity) {
            host_aligned_free(data);
            capacity = padded;
            data = (u8*)host_aligned_alloc(64, capacity + 64);
            if (!data) {
                log_line("gsrec", "no memory for a record of %u bytes", size32);
                status = 1;
                break;
            }
        }
        if (!read_all(f, data, (size_t)padded)) {
            fprintf(stderr, "%s: cannot read record %u\n", path, record);
            status = 1;
            break;
        }
        int played = gs_replay_record(type, data, size32, record);
        if (played < 0) status = 1;
        if (played == 1) {
            double start = now_ms();
            while (FrameRecord* frame = frame_queue_pop()) {
                if (pictures >= warm) {
                    hash = gs_frame_hash(hash, frame);
                    ++frames;
                    draws += frame->draw_count;
                }
                if (shots) {
                    gpu_upload_frame(frame);
                    gpu_draw_frame(frame, nullptr);
                    if (status == 0 && shot % (u32)every == 0 && gsrec_frame_ppm(shots, shot) != 0) status = 1;
                    ++shot;
                }
                frame_record_free(frame);
            }
            if (pictures >= warm) drain += now_ms() - start;
            if (++pictures == warm) t1 = now_ms();
        }
        if (status != 0) break;
        at += 16 + padded;
        ++record;
    }
    fclose(f);
    host_aligned_free(data);
    double t_end = now_ms();
    printf("%u pictures shown (%u timed): %u frames, %llu draws, %.3f ms per frame, all %.0f ms, hash %016llx\n", pictures,
           pictures > warm ? pictures - warm : 0, frames, (unsigned long long)draws,
           frames ? (t_end - t1 - drain) / frames : 0.0, t_end - t0, (unsigned long long)hash);
    fflush(stdout);
    return status;
}
