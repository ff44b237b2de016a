// GS recordings: a snapshot of the GS, VIF1 and VU1 state, then every block and tag the DMA
// controller hands VIF1 and the GIF, and every picture end (the replay is a mode of start-up).
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "gs/frame.h"
#include "gs/gif.h"
#include "gs/gs_regs.h"
#include "gs/gsrec.h"
#include "gs/local_memory.h"
#include "gs/prim.h"
#include "gs/transfer.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"

namespace {

// The pending IMAGE buffer never holds more (gs_image_append's limit).
constexpr u32 k_max_pending = 0x40000000;
// KVORAN_GSREC_FROM's and KVORAN_GSREC_FRAMES's values when they are not set.
constexpr u32 k_default_from = 9000;
constexpr u32 k_default_pictures = 150;

struct Recorder {
    // -1 not configured, 0 off, 1 waiting for the start, 2 recording. The DMA controller reads it
    // on every block; it leaves 2 only under the lock.
    std::atomic<int> state{-1};
    u32 from = k_default_from;
    u32 pictures = k_default_pictures;
    u32 recorded = 0;
    FILE* file = nullptr;
    const char* path = nullptr;
};
Recorder g_rec;
// Held while a record is written and while the recording ends: the end of the run, on another
// thread, waits for the record under way, so that the file holds whole records only.
std::mutex& g_rec_mutex = *new std::mutex;
int (*g_vif1_part)(FILE* file, int write);
int (*g_vu1_part)(FILE* file, int write);

bool write_all(FILE* f, const void* data, size_t bytes) { return bytes == 0 || fwrite(data, 1, bytes, f) == bytes; }
bool read_all(FILE* f, void* data, size_t bytes) { return bytes == 0 || fread(data, 1, bytes, f) == bytes; }

// Zeros up to `offset`: a part that its writer left short keeps the file's layout.
bool pad_to(FILE* f, long offset) {
    static const u8 zeros[4096] = {};
    long at = ftell(f);
    if (at < 0 || at > offset) return false;
    while (at < offset) {
        size_t n = (size_t)(offset - at) < sizeof zeros ? (size_t)(offset - at) : sizeof zeros;
        if (!write_all(f, zeros, n)) return false;
        at += (long)n;
    }
    return true;
}

// A register file that primitive assembly and the transfers can run on.
bool registers_possible(const GsRegisterFile& r) {
    return r.queue_count >= 0 && r.queue_count <= 3 && (r.transfer_active == 0 || r.transfer_active == 1) &&
           r.dsax < 2048 && r.dsay < 2048 && r.rrw < 4096 && r.rrh < 4096 && (u64)r.transfer_pixels <= (u64)r.rrw * r.rrh;
}

bool gif_path_possible(const GifPathState& p) {
    u32 nreg = (u32)(p.tag >> 60);
    if (nreg == 0) nreg = 16;
    return p.loops >= 0 && p.loops <= 0x7FFF && p.reg_index >= 0 && (u32)p.reg_index < nreg;
}

// Closes the recording's file and ends the recording; whether the close succeeded (errno says why
// not). The lock is held.
bool end_recording() {
    const bool closed = !g_rec.file || fclose(g_rec.file) == 0;
    g_rec.file = nullptr;
    g_rec.state.store(0, std::memory_order_relaxed);
    return closed;
}

// A write failed (errno says why); the lock is held.
void stop_recording() {
    const int error = errno;
    end_recording();
    log_line("gsrec", "recording stopped: %s cannot be written (%s), %u of %u pictures in it", g_rec.path,
             error ? strerror(error) : "a short write", g_rec.recorded, g_rec.pictures);
}

bool write_record(u32 type, const void* data, u32 length) {
    static const u8 zeros[16] = {};
    u32 header[4] = {type, length, 0, 0};
    return write_all(g_rec.file, header, 16) && write_all(g_rec.file, data, length) &&
           write_all(g_rec.file, zeros, (size_t)(gsrec_padded(length) - length));
}

// FNV-1a over bytes.
KV_INLINE u64 fold(u64 h, const void* data, size_t bytes) {
    const u8* p = (const u8*)data;
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

}  // namespace

void gsrec_attach_vu_parts(int (*vif1_io)(FILE* file, int write), int (*vu1_io)(FILE* file, int write)) {
    g_vif1_part = vif1_io;
    g_vu1_part = vu1_io;
}

int gs_state_io(FILE* f, int write) {
    if (write) {
        GsImageBuffer& img = g_gs_image;
        bool ok = write_all(f, &g_gs_regs, sizeof g_gs_regs) && write_all(f, g_gs_local, GS_LOCAL_BYTES) &&
                  write_all(f, g_gs_page_counters, sizeof g_gs_page_counters) &&
                  write_all(f, g_gs_render_target_pages, sizeof g_gs_render_target_pages) &&
                  write_all(f, g_gif_paths, sizeof g_gif_paths) && write_all(f, &g_gif_current_path, 4) &&
                  write_all(f, &img.length, 4) && write_all(f, &img.expected, 4) && write_all(f, img.data, img.length);
        return ok ? 0 : -1;
    }
    // Read into place only what has been checked; local memory and the counters can hold anything.
    GsRegisterFile regs;
    GifPathState paths[3];
    u32 path, length, expected;
    if (!read_all(f, &regs, sizeof regs)) return -1;
    if (!registers_possible(regs)) return -2;
    if (!read_all(f, g_gs_local, GS_LOCAL_BYTES) || !read_all(f, g_gs_page_counters, sizeof g_gs_page_counters) ||
        !read_all(f, g_gs_render_target_pages, sizeof g_gs_render_target_pages) || !read_all(f, paths, sizeof paths) ||
        !read_all(f, &path, 4) || !read_all(f, &length, 4) || !read_all(f, &expected, 4))
        return -1;
    for (const GifPathState& p : paths)
        if (!gif_path_possible(p)) return -2;
    if (path > 3 || length > k_max_pending) return -2;
    // A length beyond the end of the file is a short read, found before memory is taken for it.
    long at = ftell(f);
    if (at >= 0 && fseek(f, 0, SEEK_END) == 0) {
        long end = ftell(f);
        if (fseek(f, at, SEEK_SET) != 0 || end < at || (u64)(end - at) < length) return -1;
    }
    GsImageBuffer& img = g_gs_image;
    if (length > img.capacity) {
        u8* grown = (u8*)realloc(img.data, length);
        if (!grown) return -1;
        img.data = grown;
        img.capacity = length;
    }
    if (!read_all(f, img.data, length)) return -1;
    img.length = length;
    img.expected = expected;
    g_gs_regs = regs;
    ++g_gs_regs_epoch;
    memcpy(g_gif_paths, paths, sizeof paths);
    g_gif_current_path = path;
    ++g_gs_write_generation;  // the texture lookup's fast cache must look again
    return 0;
}

void gsrec_record(u32 type, const void* data, u32 length) {
    std::lock_guard<std::mutex> lock(g_rec_mutex);
    if (g_rec.file && !write_record(type, data, length)) stop_recording();
}

void gsrec_capture(u32 channel, u32 is_tag, const u8* data, u32 length) {
    if (g_rec.state.load(std::memory_order_relaxed) != 2 || !data) return;
    if (is_tag) {
        if (channel == 1) gsrec_record(GSREC_VIF1_TAG, data, 8);
    } else if (channel == 1) {
        gsrec_record(GSREC_VIF1, data, length);
    } else if (channel == 2) {
        gsrec_record(GSREC_GIF, data, length);
    }
}

void gsrec_reset() {
    std::lock_guard<std::mutex> lock(g_rec_mutex);
    if (g_rec.file) fclose(g_rec.file);
    g_rec.file = nullptr;
    g_rec.path = nullptr;
    g_rec.from = k_default_from;
    g_rec.pictures = k_default_pictures;
    g_rec.recorded = 0;
    g_rec.state.store(-1, std::memory_order_relaxed);
}

void gsrec_run_ends() {
    std::lock_guard<std::mutex> lock(g_rec_mutex);
    Recorder& r = g_rec;
    const int state = r.state.load(std::memory_order_relaxed);
    if (state == 1) {
        log_line("gsrec", "nothing recorded in %s: the run ended at vertical blank %u, before the recording's start at %u",
                 r.path, vblank_count(), r.from);
        r.state.store(0, std::memory_order_relaxed);
    } else if (state == 2) {
        // Closed before the line, so that the file is complete on disk when the line is read.
        if (end_recording()) log_line("gsrec", "recording cut short: %u of %u pictures in %s", r.recorded, r.pictures, r.path);
        else log_line("gsrec", "recording cut short: %s cannot be written (%s)", r.path, strerror(errno));
    }
}

void gsrec_tick(const u64 display[5]) {
    Recorder& r = g_rec;
    int state = r.state.load(std::memory_order_relaxed);
    if (state < 0) {
        // Under the lock: the end of the run, on another thread, reads what is set here.
        std::lock_guard<std::mutex> lock(g_rec_mutex);
        r.path = getenv("KVORAN_GSREC");
        if (const char* v = getenv("KVORAN_GSREC_FROM")) r.from = (u32)atoi(v);
        if (const char* v = getenv("KVORAN_GSREC_FRAMES")) r.pictures = (u32)atoi(v);
        state = r.path && *r.path ? 1 : 0;
        r.state.store(state, std::memory_order_relaxed);
        static bool registered;
        if (state == 1 && !registered) {
            // Both orderly ends: main's return, and the quick exit that ends a run whose guest
            // threads still run.
            registered = true;
            atexit(gsrec_run_ends);
            at_quick_exit(gsrec_run_ends);
        }
    }
    if (state == 1) {
        if (vblank_count() < r.from) return;
        std::lock_guard<std::mutex> lock(g_rec_mutex);
        if (r.state.load(std::memory_order_relaxed) != 1) return;  // the run has ended
        errno = 0;
        r.file = fopen(r.path, "wb");
        if (!r.file) {
            log_line("gsrec", "cannot create the recording %s: %s", r.path, strerror(errno ? errno : EIO));
            r.state.store(0, std::memory_order_relaxed);
            return;
        }
        // Each part has its fixed size whatever its writer managed.
        long gs_end = 16 + (long)GSREC_GS_STATE_BYTES + (long)g_gs_image.length;
        bool ok = write_all(r.file, GSREC_MAGIC, 16) && gs_state_io(r.file, 1) == 0 && pad_to(r.file, gs_end);
        if (ok) {
            if (g_vif1_part) g_vif1_part(r.file, 1);
            ok = pad_to(r.file, gs_end + GSREC_VIF1_BYTES);
        }
        if (ok) {
            if (g_vu1_part) g_vu1_part(r.file, 1);
            ok = pad_to(r.file, gs_end + GSREC_VIF1_BYTES + GSREC_VU1_BYTES);
        }
        if (!ok) {
            stop_recording();
            return;
        }
        r.state.store(2, std::memory_order_relaxed);
        log_line("gsrec", "recording %u pictures from vertical blank %u", r.pictures, vblank_count());
        return;
    }
    if (state != 2) return;
    std::lock_guard<std::mutex> lock(g_rec_mutex);
    if (!r.file) return;
    if (!write_record(GSREC_PICTURE, display, 5 * sizeof(u64))) {
        stop_recording();
        return;
    }
    if (++r.recorded >= r.pictures) {
        if (end_recording()) log_line("gsrec", "recording done");
        else log_line("gsrec", "recording stopped: %s cannot be written (%s)", r.path, strerror(errno));
    }
}

u64 gs_frame_hash(u64 h, const FrameRecord* f) {
    u8 previous[sizeof(DrawEntry)];
    for (u32 i = 0; i < f->draw_count; ++i) {
        const DrawEntry& e = f->draws[i];
        DrawEntry masked = e;
        masked.first_vertex = masked.vertex_count = 0;
        if (i == 0 || memcmp(&masked, previous, sizeof masked) != 0) h = fold(h, &masked, sizeof masked);
        memcpy(previous, &masked, sizeof masked);
        u64 first = e.first_vertex, count = e.vertex_count;
        if (first > f->vertex_count) first = f->vertex_count;
        if (count > f->vertex_count - first) count = f->vertex_count - first;
        h = fold(h, f->vertices + first, count * sizeof(DrawVertex));
    }
    for (u32 i = 0; i < f->upload_count; ++i) {
        const TextureUpload& u = f->uploads[i];
        const u32 head[3] = {u.slot, u.width, u.height};
        h = fold(h, head, sizeof head);
        u64 texels = (u64)u.width * u.height;
        if (u.sub_width) {
            const u32 sub[5] = {u.sub_x, u.sub_y, u.sub_width, u.sub_height, u.fill};
            h = fold(h, sub, sizeof sub);
            texels = (u64)u.sub_width * u.sub_height;
        }
        if (u.pixels) h = fold(h, u.pixels, texels * 4);
    }
    return fold(h, f->released, (size_t)f->released_count * 4);
}
