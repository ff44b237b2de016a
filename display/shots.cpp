// The --shot runner: the game runs without a window and the display is written out as a PPM
// picture at each listed vertical blank, with optional local-memory and guest-memory dumps.
#include <SDL3/SDL.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/movie.h"
#include "display/display.h"
#include "display/display_internal.h"
#include "display/gpu.h"
#include "display/input.h"
#include "display/perf.h"
#include "gs/frame.h"
#include "gs/gs_thread.h"
#include "gs/local_memory.h"
#include "gs/prim.h"
#include "gs/readout.h"
#include "iop/pad.h"
#include "platform/platform.h"
#include "port/options.h"
#include "runtime/host.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"
#include "runtime/memory.h"
#include "vu/vif.h"
#include "vu/vu.h"

int write_ppm(const char* path, const u32* pixels, s32 w, s32 h) {
    if (w < 0 || h < 0) {
        errno = EINVAL;
        return -1;
    }
    FILE* f = fopen(path, "wb");
    if (!f) return -1;
    bool ok = fprintf(f, "P6\n%d %d\n255\n", w, h) > 0;
    u8 row[3 * 4096];
    for (s32 y = 0; ok && y < h; ++y) {
        const u32* src = pixels + (size_t)y * (u32)w;
        for (s32 x0 = 0; ok && x0 < w; x0 += 4096) {
            s32 n = w - x0 < 4096 ? w - x0 : 4096;
            for (s32 x = 0; x < n; ++x) {
                u32 p = src[x0 + x];
                row[3 * x] = (u8)p;
                row[3 * x + 1] = (u8)(p >> 8);
                row[3 * x + 2] = (u8)(p >> 16);
            }
            ok = fwrite(row, 3, (size_t)n, f) == (size_t)n;
        }
    }
    // A full disk shows at the latest when the buffered rest is written out.
    int saved = errno;
    if (fclose(f) != 0) ok = false;
    else if (!ok) errno = saved;
    return ok ? 0 : -1;
}

namespace {
// A hexadecimal number of up to eight digits at `p`, nothing else (no sign, no space); the text
// after it in `end`.
bool hex_word(const char* p, u32* out, const char** end) {
    u32 v = 0;
    int digits = 0;
    for (; isxdigit((unsigned char)*p); ++p, ++digits) {
        const int c = tolower((unsigned char)*p);
        v = v << 4 | (u32)(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    *out = v;
    *end = p;
    return digits >= 1 && digits <= 8;
}
}  // namespace

bool ram_when_parse(const char* text, RamWhen* out) {
    RamWhen w;
    const char* p = text;
    if (!hex_word(p, &w.address, &p)) return false;
    while (*p == '+') {
        if (w.steps == RAM_WHEN_STEPS || !hex_word(p + 1, &w.offsets[w.steps], &p)) return false;
        ++w.steps;
    }
    if (*p != '=' || !hex_word(p + 1, &w.value, &p) || *p != 0) return false;
    *out = w;
    return true;
}

bool ram_when_holds(const RamWhen& w, bool (*read)(u32 address, u32* word)) {
    u32 a = w.address, word = 0;
    for (int k = 0; k < w.steps; ++k) {
        if (!read(a, &word) || word == 0) return false;
        a = word + w.offsets[k];
    }
    return read(a, &word) && word == w.value;
}

namespace {

FrameRecord* g_held;

// KVORAN_SHOT_PRESENT as "%dx%d" within 1..4096 each; 0 when it does not hold one.
int shot_present_size(s32* w, s32* h) {
    const char* v = getenv("KVORAN_SHOT_PRESENT");
    if (!v) return 0;
    char* end;
    long pw = strtol(v, &end, 10);
    if (end == v || *end != 'x') return 0;
    const char* rest = end + 1;
    long ph = strtol(rest, &end, 10);
    if (end == rest || pw < 1 || pw > 4096 || ph < 1 || ph > 4096) return 0;
    *w = (s32)pw;
    *h = (s32)ph;
    return 1;
}

// One file of the run that could not be written ends it: the error line, and status 1.
bool written(int result, const char* path) {
    if (result == 0) return true;
    fprintf(stderr, "cannot write %s: %s\n", path, strerror(errno));
    return false;
}

int write_ram_dump(const char* path, const u8* ram) {
    FILE* f = fopen(path, "wb");
    if (!f) return -1;
    bool ok = fwrite(ram, 1, GUEST_RAM_SIZE, f) == GUEST_RAM_SIZE;
    int saved = errno;
    if (fclose(f) != 0) ok = false;
    else if (!ok) errno = saved;
    return ok ? 0 : -1;
}

// The RAM dumps of KVORAN_RAM_DUMP hold the guest's memory as it stands when its shot's vertical
// blank is delivered: the copy is made there, by the guest thread holding the kernel's turn at one
// of its polls, while no guest code runs. The runner's draw before a shot can take several blanks
// on a loaded machine while the game runs on, and a copy taken beside the running game would mix
// the words of several of its frames.
struct RamDumps {
    const s32* list;
    int count;
    int next;   // the shots whose copy is made, by the hook; read by the runner
    u8** copy;  // each shot's copy, until the runner writes it out
};
RamDumps g_dumps;

// KVORAN_RAM_DUMP_WHEN's condition, once read, and the one dump it makes.
struct WhenDump {
    RamWhen when;
    bool armed = false;
    u8* copy = nullptr;  // the copy, set once by the hook
    u32 blank = 0;
    bool written = false;
};
WhenDump g_when;

void read_when_setting() {
    const char* v = getenv("KVORAN_RAM_DUMP_WHEN");
    if (!v || !*v) return;
    if (!ram_when_parse(v, &g_when.when)) {
        log_line("gs", "KVORAN_RAM_DUMP_WHEN: cannot read \"%s\" (address[+offset...]=value, hexadecimal, up to %d offsets); no "
                       "such dump is made",
                 v, RAM_WHEN_STEPS);
        return;
    }
    g_when.armed = true;
}

bool guest_word(u32 a, u32* out) {
    const u8* p = guest_host_ptr(a, 4);
    if (!p || (a & 3) != 0) return false;
    memcpy(out, p, 4);
    return true;
}

void ram_dump_hook(GuestContext*) {
    int i = __atomic_load_n(&g_dumps.next, __ATOMIC_RELAXED);
    const s64 now = (s64)vblank_count();
    for (; i < g_dumps.count && (s64)g_dumps.list[i] <= now; ++i) {
        u8* copy = (u8*)malloc(GUEST_RAM_SIZE);
        if (!copy) fatal(nullptr, "no memory for the %u-byte RAM dump of the shot at %d", GUEST_RAM_SIZE, g_dumps.list[i]);
        memcpy(copy, g_ram, GUEST_RAM_SIZE);
        g_dumps.copy[i] = copy;
        __atomic_store_n(&g_dumps.next, i + 1, __ATOMIC_RELEASE);
    }
    if (g_when.armed && ram_when_holds(g_when.when, guest_word)) {
        g_when.armed = false;
        u8* copy = (u8*)malloc(GUEST_RAM_SIZE);
        if (!copy) fatal(nullptr, "no memory for the %u-byte RAM dump of KVORAN_RAM_DUMP_WHEN", GUEST_RAM_SIZE);
        memcpy(copy, g_ram, GUEST_RAM_SIZE);
        g_when.blank = (u32)now;
        __atomic_store_n(&g_when.copy, copy, __ATOMIC_RELEASE);
    }
}

// The dump of KVORAN_RAM_DUMP_WHEN, once the hook has made it: build/ram_when.bin, and its blank in
// the log. False when it cannot be written.
bool write_when_dump() {
    u8* copy = __atomic_load_n(&g_when.copy, __ATOMIC_ACQUIRE);
    if (!copy || g_when.written) return true;
    g_when.written = true;
    const char* name = "build/ram_when.bin";
    const int result = write_ram_dump(name, copy);
    free(copy);
    if (!written(result, name)) return false;
    log_line("gs", "%s: the RAM at vertical blank %u, when %s", name, g_when.blank, getenv("KVORAN_RAM_DUMP_WHEN"));
    return true;
}

// A shot run keeps one clock, the vertical blanks the guest takes (the blanks' clock), and holds
// a blank until the GS side has run all the guest gave it, the runner has taken its frame records
// and a shot due is taken, as the console's GS is never behind at the blank and its screen is
// there: so the same press script meets the same frames and pictures at any load. None of these
// waits on the blanks: the GS thread and the runner move on without them. The runner takes every
// record as it comes but draws only the frames a shot shows: drawing every frame on a software
// driver would set the run's pace.
constexpr u32 FRAMES_BEHIND_MOST = 1;  // records the runner may still owe

struct ShotRun {
    const s32* list;
    int count;
    std::atomic<int> next;  // the shot the runner takes next
    std::atomic<int> draws{1};  // 0 once the runner found no GPU renderer: it then takes no records
};
ShotRun g_run;

int frames_taken() { return !g_run.draws.load(std::memory_order_acquire) || frame_queue_length() <= FRAMES_BEHIND_MOST; }
// The next blank waits while the runner has a shot due at this one, or before it, to take; after
// the last shot no blank comes, so that what the run leaves ends at its last shot's blank.
int shots_taken() {
    const int i = g_run.next.load(std::memory_order_acquire);
    return i < g_run.count && (s64)g_run.list[i] > (s64)vblank_count();
}

// A shot's blank is delivered with the guest held until the runner has taken the shot: its
// picture, its local memory and its RAM are then the game's as the blank found it (the GS side at
// rest, every record the guest had finished drawn, no guest code running), not a moment of the
// blank's work that the host's timing chose. After the last shot the guest stays held while the
// process ends: let go, it would draw and trace on into that blank as far as the host let it.
void shot_hook(GuestContext*) {
    if (g_dumps.copy || g_when.armed) ram_dump_hook(nullptr);
    blank_clock_wait_for(shots_taken);
}

// With KVORAN_HEARTBEAT naming a file, the runner keeps in it the last vertical blank delivered
// and the run's milliseconds then, rewritten in place some five times a second while the blanks
// move and at the run's end: a watcher tells from it a slow run from one that stopped, and reads
// its pace.
struct Heartbeat {
    FILE* file = nullptr;
    bool looked = false;
    u32 blank = 0;
    s64 start = 0, written = 0;
};
Heartbeat g_heartbeat;

void heartbeat(u32 v, bool last) {
    Heartbeat& h = g_heartbeat;
    const s64 now = platform::monotonic_ns();
    if (!h.looked) {
        h.looked = true;
        h.start = now;
        const char* path = getenv("KVORAN_HEARTBEAT");
        if (path && *path && !(h.file = fopen(path, "w")))
            log_line("gs", "%s: no heartbeat, the file cannot be written (%s)", path, strerror(errno));
        h.blank = v + 1;  // the first look writes
    }
    if (!h.file || v == h.blank || (!last && now - h.written < 200000000)) return;
    h.blank = v;
    h.written = now;
    // Of one length always, so that a rewrite leaves nothing of the one before.
    rewind(h.file);
    fprintf(h.file, "%10u %12lld\n", v, (long long)((now - h.start) / 1000000));
    fflush(h.file);
}

u32* large_picture() {
    static u32* buffer;
    if (!buffer) buffer = (u32*)malloc((size_t)4096 * 4096 * 4);
    if (!buffer) fatal(nullptr, "no memory for the 64 MiB shot buffer");
    return buffer;
}

// The last HELD_MOST records taken, oldest first: a shot draws those not drawn yet (the newest
// alone again where none came since), which rebuild both halves of a double or triple buffered
// display. A record's texture evictions and uploads are applied once, in the records' order: just
// before its draw, or when it is let go undrawn, so that each record draws with the textures it
// carried (a newer one may load another texture into a slot an older one drew with) and the
// renderer's slots stay as the records left them.
constexpr u32 HELD_MOST = 3;
struct Taken {
    FrameRecord* records[HELD_MOST];
    u32 count;
    u32 undrawn;  // the last this many of them, whose uploads wait
};
Taken g_taken;

void let_go_oldest() {
    FrameRecord* oldest = g_taken.records[0];
    if (g_taken.undrawn == g_taken.count) {
        gpu_upload_frame(oldest);
        --g_taken.undrawn;
    }
    frame_record_free(oldest);
    for (u32 i = 1; i < g_taken.count; ++i) g_taken.records[i - 1] = g_taken.records[i];
    --g_taken.count;
}

void take_frames() {
    while (FrameRecord* f = frame_queue_pop()) shot_record_take(f);
    blank_clock_notify();
}

// A record left open with draws for more than two blanks closes at the blank, on the guest's
// thread, while the GS side is at rest: where the runner closed it, the host's timing would
// choose its blank.
void close_stale_record(GuestContext*) { frame_close_stale(); }

}  // namespace

void shot_record_take(FrameRecord* record) {
    if (g_taken.count == HELD_MOST) let_go_oldest();
    g_taken.records[g_taken.count++] = record;
    ++g_taken.undrawn;
}

void shot_records_draw() {
    if (g_taken.count == 0) return;
    if (g_taken.undrawn == 0) {
        gpu_draw_frame(g_taken.records[g_taken.count - 1], nullptr);
        return;
    }
    for (u32 i = g_taken.count - g_taken.undrawn; i < g_taken.count; ++i) {
        gpu_upload_frame(g_taken.records[i]);
        gpu_draw_frame(g_taken.records[i], nullptr);
    }
    g_taken.undrawn = 0;
}

void shot_records_let_go() {
    while (g_taken.count) let_go_oldest();
}

void gpu_frames_drain() {
    frame_close_stale();
    while (FrameRecord* f = frame_queue_pop()) {
        gpu_upload_frame(f);
        frame_record_free(g_held);
        g_held = f;
    }
    if (g_held) gpu_draw_frame(g_held, nullptr);
}

void prepare_shots(const s32* list, int count) {
    if (count <= 0) return;
    g_run.list = list;
    g_run.count = count;
    g_run.next.store(0, std::memory_order_release);
    set_console_clock(CLOCK_BLANKS);
    add_blank_gate(gs_at_rest);
    add_blank_gate(frames_taken);
    add_blank_gate(shots_taken);
    add_vblank_hook(VBLANK_BEFORE_HANDLERS, close_stale_record);
    add_vblank_hook(VBLANK_BEFORE_HANDLERS, shot_hook);
    // The script's presses come with the blanks the game is given from its first on, however long
    // the runner's start (SDL's, the GPU's) or a draw keeps it from looking; the runner takes the
    // source off at its end.
    pad_input_set_source(press_script_word);
    if (!g_ram) return;
    read_when_setting();
    const char* ram = getenv("KVORAN_RAM_DUMP");
    if (ram && atoi(ram) != 0) {
        g_dumps = RamDumps{list, count, 0, (u8**)calloc((size_t)count, sizeof(u8*))};
        if (!g_dumps.copy) fatal(nullptr, "no memory for the RAM dumps' list of %d shots", count);
    }
    // A shot due before the first blank has its copy now, as the game stands before it runs: no
    // delivered blank would make it, and its picture's wait would hold that blank for ever.
    if (g_dumps.copy) ram_dump_hook(nullptr);
}

int run_shots(const s32* list, int count) {
    platform::make_folder("build");  // where the pictures go; a failure shows at the first write
    bool gpu = false;
    if (g_gpu_path) {
        display_video_hints();
        if (SDL_Init(SDL_INIT_VIDEO) && gpu_init(nullptr) == 0) gpu = true;
        else g_gpu_path = 0;  // the GS side rasterizes in software from now on
        platform::renew_exit_guard();  // ahead of what the GPU's libraries registered
    }
    g_run.draws.store(gpu ? 1 : 0, std::memory_order_release);
    struct SourceOff {
        ~SourceOff() { pad_input_set_source(nullptr); }
    } source_off;
    u32 last_look = vblank_count(), last_overlay = 0;
    // As in the window, so that presented shots show the performance overlay while it is on.
    auto refresh_overlay = [&](u32 v) {
        if (v - last_overlay <= 24) return;
        last_overlay = v;
        perf_overlay_refresh();
    };
    for (int i = 0; i < count; ++i) {
        s32 target = list[i];
        while ((s64)vblank_count() < (s64)target) {
            if (const int signal = platform::end_signal()) return display_end_status(signal);
            u32 v = vblank_count();
            heartbeat(v, false);
            const bool new_blank = v != last_look;
            if (new_blank) {
                last_look = v;
                perf_update();
            }
            if (gpu) {
                if (new_blank) {
                    options_overlay_update();
                    refresh_overlay(v);
                }
                take_frames();
            }
            platform::sleep_ns(1000000);
        }

        u32* picture = display_picture();
        u32* shot = picture;
        s32 w = 0, h = 0;
        if (gpu) {
            // By the listed number, also when a loaded machine let the count run past the
            // refresh while the runner waited.
            refresh_overlay((u32)target);
            take_frames();
            shot_records_draw();
            movie_overlay_update();
            s32 pw, ph;
            if (shot_present_size(&pw, &ph)) {
                shot = large_picture();
                gpu_read_present(shot, pw, ph);
                w = pw;
                h = ph;
            } else if (getenv("KVORAN_SHOT_FULL")) {
                shot = large_picture();
                gpu_read_display(shot, 4096, 4096, &w, &h);
            } else {
                gpu_read_display(picture, (s32)PICTURE_SIDE, (s32)PICTURE_SIDE, &w, &h);
            }
        } else {
            u32 rw = 0, rh = 0;
            gs_read_display(picture, PICTURE_SIDE, PICTURE_SIDE, &rw, &rh);
            w = (s32)rw;
            h = (s32)rh;
        }
        if (shot == picture) {
            u32 serial = 0;
            s32 mw, mh;
            if (movie_frame_get((u8*)picture, PICTURE_SIDE * PICTURE_SIDE, &mw, &mh, &serial) && serial != 0) {
                w = mw;
                h = mh;
            }
        }

        char name[64];
        snprintf(name, sizeof name, "build/shot_%04d.ppm", target);
        if (!written(write_ppm(name, shot, w, h), name)) return 1;
        if (getenv("KVORAN_VRAM")) {
            char vram[64];
            snprintf(vram, sizeof vram, "build/vram_%04d.ppm", target);
            gs_read_vram(picture);
            if (!written(write_ppm(vram, picture, (s32)PICTURE_SIDE, (s32)PICTURE_SIDE), vram)) return 1;
            log_line("gs", "PMODE %llX DISPFB1 %llX DISPLAY1 %llX DISPFB2 %llX DISPLAY2 %llX",
                     (unsigned long long)gs_priv_read(0x12000000), (unsigned long long)gs_priv_read(0x12000070),
                     (unsigned long long)gs_priv_read(0x12000080), (unsigned long long)gs_priv_read(0x12000090),
                     (unsigned long long)gs_priv_read(0x120000A0));
        }
        if (g_dumps.copy) {
            while (__atomic_load_n(&g_dumps.next, __ATOMIC_ACQUIRE) <= i) {
                if (const int signal = platform::end_signal()) return display_end_status(signal);
                platform::sleep_ns(1000000);
            }
            char dump[64];
            snprintf(dump, sizeof dump, "build/ram_%04d.bin", target);
            const int result = write_ram_dump(dump, g_dumps.copy[i]);
            free(g_dumps.copy[i]);
            g_dumps.copy[i] = nullptr;
            if (!written(result, dump)) return 1;
        }
        log_line("gs", "%s (%dx%d), %llu primitives so far", name, w, h, (unsigned long long)g_gs_primitives[0]);
        if (!write_when_dump()) return 1;
        g_run.next.store(i + 1, std::memory_order_release);
        blank_clock_notify();
    }
    heartbeat(vblank_count(), true);
    vif_command_stats();
    vu1_program_stats();
    end_of_run_hook();
    return 0;
}
