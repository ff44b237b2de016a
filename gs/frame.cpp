/*
 * Passes pictures from the GS side to the display side in a fixed pool of eight records. A record
 * goes round one way: g_current takes the draws, gs_frame_close queues it, frame_queue_pop marks
 * it held and frame_record_free puts it back on the free list. One record is current at each
 * moment, so at most seven are queued, held or free. An optional log beside this writes a line of
 * timings per picture.
 */
#include "gs/frame.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "gs/prim.h"
#include "gs/run_stats.h"
#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"
#include "runtime/memory.h"

namespace {

// Not recursive: gs_frame_close expects it held, while gs_frame_close_locked, frame_close_stale
// and the queue functions take it themselves and must not be called with it held.
std::mutex g_frame_mutex;
FrameRecord g_records[8];
FrameRecord* g_current = &g_records[0];
FrameRecord* g_free[8];
u32 g_free_count;
bool g_pool_ready;
FrameRecord* g_queue[8];
u32 g_queue_count;
bool g_held[8];  // popped by the display side and not yet freed
u32 g_serial = 1;
u32 g_last_close_vblank;

// Frame log: -1 not yet decided, 0 off, 1 on.
int g_log_state = -1;
FILE* g_log;
bool g_log_has_previous;
s64 g_log_previous_ns;
RunStats g_log_previous_stats;

// Grows an array of `size`-byte elements to hold one more than `count`; a failure is fatal,
// since the GS side cannot go on without the picture it is building.
void grow(void** array, u32* capacity, u32 count, u32 needed, size_t size, const char* what) {
    if (count + needed <= *capacity) return;
    // With a capacity of 1024, a count of 1000 and 1100 more needed, c goes to 2048 and then 4096.
    u32 c = *capacity ? *capacity : 1024;
    while (c < count + needed) c *= 2;
    // realloc of the null array a record starts with acts as malloc. The block may move, so a
    // pointer from an earlier reserve is good only until the next growth.
    void* p = realloc(*array, (size_t)c * size);
    if (!p) fatal(nullptr, "no memory for %u %s of a frame record", c, what);
    *array = p;
    *capacity = c;
}

// A frame log that cannot be opened or written (a folder of that name, a full disk) says so once,
// with the reason, and the log is off from then on: its lines would be lost without a word.
void frame_log_off(const char* path, const char* what, int error) {
    log_line("gs", "frame log %s: %s (%s), no frame log from here on", path, what, strerror(error));
    if (g_log) fclose(g_log);
    g_log = nullptr;
    g_log_state = 0;
}

// The first call reads the environment and, with a file open, writes just the heading and takes
// the baseline; each later line is the difference from the call before. The statics have no lock
// of their own, so the caller holds the frame mutex.
void frame_log_line() {
    static const char* path;
    if (g_log_state < 0) {
        path = getenv("KVORAN_FRAME_LOG");
        g_log_state = 0;
        if (!path || !*path) return;
        g_log = fopen(path, "w");
        if (!g_log) return frame_log_off(path, "cannot be opened", errno);
        g_log_state = 1;
        if (fputs("vblank,ms,vu_ms,vu_interp_ms,gs_ms,jit_queued,jit_cached,pipes,pipe_ms,lookups,lookup_ms,hops\n", g_log) < 0)
            return frame_log_off(path, "cannot be written", errno);
    }
    if (g_log_state != 1) return;
    s64 now = platform::monotonic_ns();
    RunStats s = g_run_stats;
    if (g_log_has_previous) {
        const RunStats& p = g_log_previous_stats;
        auto ms = [](u64 ns) { return (double)ns / 1000000.0; };
        int written = fprintf(g_log, "%u,%.2f,%.2f,%.2f,%.2f,%llu,%llu,%llu,%.2f,%llu,%.2f,%llu\n", vblank_count(),
                              (double)(now - g_log_previous_ns) / 1000000.0, ms(s.vu1_ns - p.vu1_ns),
                              ms(s.vu1_interp_ns - p.vu1_interp_ns), ms(s.gs_ns - p.gs_ns),
                              (unsigned long long)(s.jit_queued - p.jit_queued), (unsigned long long)(s.jit_cached - p.jit_cached),
                              (unsigned long long)(s.pipelines - p.pipelines), ms(s.pipeline_ns - p.pipeline_ns),
                              (unsigned long long)(s.lookups - p.lookups), ms(s.lookup_ns - p.lookup_ns),
                              (unsigned long long)(s.hops - p.hops));
        // fprintf may only fill the buffer, so it is the flush that brings a full disk to light
        // here.
        if (written < 0 || fflush(g_log) != 0) return frame_log_off(path, "cannot be written", errno);
    }
    g_log_has_previous = true;
    g_log_previous_ns = now;
    g_log_previous_stats = s;
}

}  // namespace

RunStats g_run_stats;
int perf_timing = 0;

void frame_lock() { g_frame_mutex.lock(); }
void frame_unlock() { g_frame_mutex.unlock(); }
FrameRecord* gs_frame_current() { return g_current; }

// Leaves draw_count alone: the entry belongs to the picture once the caller raises the count, and
// until then it holds whatever was there.
DrawEntry* frame_draw_reserve(FrameRecord* f) {
    grow((void**)&f->draws, &f->draw_capacity, f->draw_count, 1, sizeof(DrawEntry), "draws");
    return &f->draws[f->draw_count];
}

DrawVertex* frame_vertices_grow(FrameRecord* f, u32 count) {
    grow((void**)&f->vertices, &f->vertex_capacity, f->vertex_count, count, sizeof(DrawVertex), "vertices");
    return &f->vertices[f->vertex_count];
}

// Counts the entry at once, unlike the two functions above, and zeroes it, so that pixels is null
// until the caller sets it and frame_record_free can free it either way.
TextureUpload* frame_upload_append(FrameRecord* f) {
    grow((void**)&f->uploads, &f->upload_capacity, f->upload_count, 1, sizeof(TextureUpload), "texture uploads");
    TextureUpload* u = &f->uploads[f->upload_count++];
    *u = TextureUpload{};
    return u;
}

void frame_released_append(FrameRecord* f, u32 slot) {
    grow((void**)&f->released, &f->released_capacity, f->released_count, 1, sizeof(u32), "released slots");
    f->released[f->released_count++] = slot;
}

// Keeps the arrays and capacities for reuse. Pixels have to be freed before this, as upload_count
// is what finds them.
static void clear_counts(FrameRecord* f) {
    f->draw_count = f->vertex_count = f->upload_count = f->released_count = 0;
}

// A picture without draws stays open too, and its uploads and released slots go with the next one.
// With seven records queued or held, g_free_count is 0 and a picture with draws stays open as
// well.
void gs_frame_close() {
    if (!g_pool_ready) {
        g_pool_ready = true;
        for (FrameRecord& r : g_records)
            if (&r != g_current) g_free[g_free_count++] = &r;
    }
    // With the display behind, the picture stays open and the next one's draws join it: the GS
    // side never waits and nothing is dropped.
    if (g_current->draw_count == 0 || g_queue_count == 8 || g_free_count == 0) return;
    frame_log_line();
    static const u32 k_display_regs[5] = {0x12000000, 0x12000070, 0x12000080, 0x12000090, 0x120000A0};
    for (int i = 0; i < 5; ++i) g_current->display[i] = gs_priv_read(k_display_regs[i]);
    g_current->serial = (s32)g_serial;
    // Atomic because gs_frames_closed reads it without the mutex; the plain read beside it is
    // enough, as the writer holds the mutex.
    __atomic_store_n(&g_serial, g_serial + 1, __ATOMIC_RELAXED);
    g_queue[g_queue_count++] = g_current;
    g_current = g_free[--g_free_count];
    clear_counts(g_current);
    g_last_close_vblank = vblank_count();
}

void gs_frame_close_locked() {
    std::lock_guard<std::mutex> lock(g_frame_mutex);
    gs_frame_close();
}

// After a close at blank 100 a picture stays open at 102 and closes at 103. If no record is free
// it stays open, and the next call tries again.
void frame_close_stale() {
    std::lock_guard<std::mutex> lock(g_frame_mutex);
    if (g_current->draw_count >= 1 && vblank_count() - g_last_close_vblank > 2) gs_frame_close();
}

FrameRecord* frame_queue_pop() {
    std::lock_guard<std::mutex> lock(g_frame_mutex);
    if (g_queue_count == 0) return nullptr;
    FrameRecord* r = g_queue[0];
    for (u32 i = 1; i < g_queue_count; ++i) g_queue[i - 1] = g_queue[i];
    --g_queue_count;
    g_held[r - g_records] = true;
    return r;
}

u32 frame_queue_length() {
    std::lock_guard<std::mutex> lock(g_frame_mutex);
    return g_queue_count;
}

void frame_record_free(FrameRecord* record) {
    if (!record) return;
    std::lock_guard<std::mutex> lock(g_frame_mutex);
    // A record freed twice, or one never popped, would let two owners build into one record.
    if (record < g_records || record >= g_records + 8 || !g_held[record - g_records]) {
        log_line("gs", "frame record %p freed but not held by the display: ignored", (void*)record);
        return;
    }
    g_held[record - g_records] = false;
    // Has to come before clear_counts, which zeroes upload_count. The pixels must have been
    // allocated with malloc or its relatives.
    for (u32 i = 0; i < record->upload_count; ++i) free(record->uploads[i].pixels);
    clear_counts(record);
    g_free[g_free_count++] = record;
}

u32 gs_frames_closed() { return __atomic_load_n(&g_serial, __ATOMIC_RELAXED); }

// The primitive total tells whether anything was drawn since the last logged picture: if it stood
// at 500 then and still does, no line is written.
void gs_software_picture_end() {
    static u64 primitives_logged;
    const u64 primitives = __atomic_load_n(&g_gs_primitives[0], __ATOMIC_RELAXED);
    if (primitives == primitives_logged) return;
    primitives_logged = primitives;
    std::lock_guard<std::mutex> lock(g_frame_mutex);
    frame_log_line();
}
