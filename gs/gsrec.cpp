// GS recordings: a snapshot of the GS, VIF1 and VU1 state, then every block and tag the DMA
// controller hands VIF1 and the GIF, and every picture end (the replay is a mode of start-up).
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "gs/frame.h"
#include "gs/gif.h"
#include "gs/gs_regs.h"
#include "gs/gsrec.h"
#include "gs/local_memory.h"
#include "gs/prim.h"
#include "gs/transfer.h"
#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"

namespace {

// The pending IMAGE buffer never holds more (gs_image_append's limit).
constexpr u32 k_max_pending = 0x40000000;
// KVORAN_GSREC_FROM's and KVORAN_GSREC_FRAMES's values when they are not set.
constexpr u32 k_default_from = 9000;
constexpr u32 k_default_pictures = 150;
// The records gather here and go to the file, flushed, when this fills and when the recording
// ends: each write to the disk is one of these, and its failure is seen at once.
constexpr size_t k_out_bytes = 64 << 10;

struct Recorder {
    // -1 not configured, 0 off, 1 waiting for the start, 2 recording. The DMA controller reads it
    // on every block; it leaves 2 only under the lock.
    std::atomic<int> state{-1};
    u32 from = k_default_from;
    u32 pictures = k_default_pictures;
    u32 recorded = 0;  // pictures handed to the file
    FILE* file = nullptr;
    const char* path = nullptr;
    u64 records_at = 0;  // where the records start: the end of a snapshot the disk holds whole
    u8 out[k_out_bytes];
    size_t out_used = 0;
    u64 written = 0;   // bytes the disk has taken
    u32 flushed = 0;   // pictures the disk has taken whole
    int error = 0;     // the first write's failure
};
Recorder g_rec;
// Held while a record is written and while the recording ends: the end of the run, on another
// thread, waits for the record under way, so that the file holds whole records only.
std::mutex& g_rec_mutex = *new std::mutex;
int (*g_vif1_part)(FILE* file, int write);
int (*g_vu1_part)(FILE* file, int write);
std::atomic<GsrecWriteFault> g_write_fault;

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

// Writes the waiting records to the file and flushes it; false once a write has failed (the
// lock is held).
bool drain(platform::WriteStep step) {
    Recorder& r = g_rec;
    if (r.error) return false;
    size_t landing = r.out_used;
    const GsrecWriteFault fault = g_write_fault.load(std::memory_order_relaxed);
    int error = fault ? fault(step, r.written, &landing) : 0;
    if (landing > r.out_used) landing = r.out_used;
    errno = 0;
    const size_t put = landing ? fwrite(r.out, 1, landing, r.file) : 0;
    const bool flushed = fflush(r.file) == 0;
    if (!error && (put != landing || !flushed)) error = errno ? errno : EIO;
    r.written += put;
    r.out_used = 0;
    // The pictures handed whole before this write are on the disk with it.
    if (!error) r.flushed = r.recorded;
    r.error = error;
    return !error;
}

// Hands bytes to the file; false once a write has failed.
bool put(const void* data, size_t bytes) {
    Recorder& r = g_rec;
    const u8* p = (const u8*)data;
    while (bytes) {
        const size_t n = bytes < k_out_bytes - r.out_used ? bytes : k_out_bytes - r.out_used;
        memcpy(r.out + r.out_used, p, n);
        r.out_used += n;
        p += n;
        bytes -= n;
        if (r.out_used == k_out_bytes && !drain(platform::WriteStep::write)) return false;
    }
    return !r.error;
}

bool write_record(u32 type, const void* data, u32 length) {
    static const u8 zeros[16] = {};
    u32 header[4] = {type, length, 0, 0};
    return put(header, 16) && put(data, length) && put(zeros, (size_t)(gsrec_padded(length) - length));
}

// The end of the last whole record of the file at `path`, `size` bytes long, whose records start
// at `records_at`, and the pictures up to it: walked as the replay walks it. false when the file
// cannot be read back.
struct Whole {
    u64 end;
    u32 pictures;
};
bool whole_records(const char* path, u64 records_at, u64 size, Whole* w) {
    *w = {0, 0};
    if (size < records_at) return true;
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    w->end = records_at;
    u32 header[4];
    bool read = true;
    while (size - w->end >= 16) {
        read = fseek(f, (long)w->end, SEEK_SET) == 0 && read_all(f, header, 16);
        if (!read) break;
        const u64 next = w->end + 16 + gsrec_padded(header[1]);
        if (next > size) break;
        w->pictures += header[0] == GSREC_PICTURE;
        w->end = next;
    }
    fclose(f);
    return read;
}

// Ends the recording, its last records written and its file closed, and leaves the file at its
// last whole record, or empty without a whole snapshot, so that a file that a full disk cut
// inside a record still replays. Answers that record's end (0 without a whole snapshot) and the
// pictures whole up to it, read back from the file where a write failed; *error is 0 or why a
// write failed. The lock is held.
Whole end_recording(int* error) {
    Recorder& r = g_rec;
    if (r.out_used) drain(platform::WriteStep::flush);
    int closed = fclose(r.file) == 0 ? 0 : errno ? errno : EIO;
    r.file = nullptr;
    r.state.store(0, std::memory_order_relaxed);
    const GsrecWriteFault fault = g_write_fault.load(std::memory_order_relaxed);
    size_t none = 0;
    if (!closed && fault) closed = fault(platform::WriteStep::close, r.written, &none);
    *error = r.error ? r.error : closed;
    // A device or a FIFO is neither read back nor cut, nor is a file that cannot be read or whose
    // offsets the file calls cannot reach (beyond 2 GiB where `long` is 32 bits): it holds what
    // the disk took.
    const Whole taken{r.records_at ? r.written : 0, r.records_at ? r.flushed : 0};
    // Every write went whole: the file ends at a record, and the end of a long recording is not
    // held up reading it back.
    if (!*error) return taken;
    std::error_code e;
    if (!std::filesystem::is_regular_file(r.path, e)) return taken;
    const std::uintmax_t size = std::filesystem::file_size(r.path, e);
    if (e || size > (std::uintmax_t)LONG_MAX) return taken;
    Whole w{0, 0};
    if (r.records_at && !whole_records(r.path, r.records_at, size, &w)) return taken;
    if (size > w.end) {
        std::filesystem::resize_file(r.path, w.end, e);
        if (e) log_line("gsrec", "%s cannot be cut back to its last whole record (%s)", r.path, e.message().c_str());
    }
    return w;
}

// What a recording that a failed write ended holds; the lock is held.
void log_stopped(const char* how, int error, const Whole& kept) {
    const Recorder& r = g_rec;
    if (kept.end == 0)
        log_line("gsrec", "%s: %s cannot be written (%s), nothing recorded", how, r.path, strerror(error));
    else
        log_line("gsrec", "%s: %s cannot be written (%s), %u of %u pictures in it", how, r.path, strerror(error), kept.pictures,
                 r.pictures);
}

// A write failed; the lock is held.
void stop_recording() {
    int error = 0;
    const Whole kept = end_recording(&error);
    log_stopped("recording stopped", error ? error : EIO, kept);
}

// A count of KVORAN_GSREC_FROM or KVORAN_GSREC_FRAMES: decimal digits only, within 32 bits.
bool read_count(const char* text, u32* value) {
    if (!(*text >= '0' && *text <= '9')) return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long n = strtoull(text, &end, 10);
    if (*end || errno == ERANGE || n > 0xFFFFFFFFull) return false;
    *value = (u32)n;
    return true;
}

// FNV-1a over bytes.
KV_INLINE u64 fold(u64 h, const void* data, size_t bytes) {
    const u8* p = (const u8*)data;
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

}  // namespace

void gsrec_set_write_fault_hook(GsrecWriteFault hook) { g_write_fault.store(hook); }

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
    g_rec.records_at = 0;
    g_rec.out_used = 0;
    g_rec.written = 0;
    g_rec.flushed = 0;
    g_rec.error = 0;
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
        int error = 0;
        const Whole kept = end_recording(&error);
        if (error) log_stopped("recording cut short", error, kept);
        else log_line("gsrec", "recording cut short: %u of %u pictures in %s", kept.pictures, r.pictures, r.path);
    }
}

void gsrec_tick(const u64 display[5]) {
    Recorder& r = g_rec;
    int state = r.state.load(std::memory_order_relaxed);
    if (state < 0) {
        // Under the lock: the end of the run, on another thread, reads what is set here.
        std::lock_guard<std::mutex> lock(g_rec_mutex);
        r.path = getenv("KVORAN_GSREC");
        state = r.path && *r.path ? 1 : 0;
        // A value that is no count is named and left out, as if it were not set.
        const char* from = getenv("KVORAN_GSREC_FROM");
        if (state == 1 && from && !read_count(from, &r.from))
            log_line("gsrec", "KVORAN_GSREC_FROM=%s is no vertical blank: not used, the recording starts at %u", from, r.from);
        const char* frames = getenv("KVORAN_GSREC_FRAMES");
        u32 pictures = 0;
        if (state == 1 && frames && (!read_count(frames, &pictures) || pictures == 0))
            log_line("gsrec", "KVORAN_GSREC_FRAMES=%s is no count of pictures (1 or more): not used, the recording takes %u",
                     frames, r.pictures);
        else if (state == 1 && frames)
            r.pictures = pictures;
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
        // The records follow a snapshot that the disk holds whole.
        ok = ok && fflush(r.file) == 0;
        if (!ok) {
            r.error = errno ? errno : EIO;
            stop_recording();
            return;
        }
        r.records_at = r.written = (u64)(gs_end + GSREC_VIF1_BYTES + GSREC_VU1_BYTES);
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
        int error = 0;
        const Whole kept = end_recording(&error);
        if (error) log_stopped("recording stopped", error, kept);
        else log_line("gsrec", "recording done");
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
