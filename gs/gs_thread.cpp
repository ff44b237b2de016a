#include "gs/gs_thread.h"

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "gs/dmac.h"
#include "gs/frame.h"
#include "gs/gsrec.h"
#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"
#include "runtime/memory.h"

u32 g_gpu_path = 1;

namespace {

// The ring holds channel numbers only; the data stays in guest memory until the thread runs
// the transfer. An entry keeps its slot while it is processed. The lock and conditions are
// never destroyed: the thread still waits on them while the process exits.
std::mutex& g_queue_mutex = *new std::mutex;
std::condition_variable& g_not_full = *new std::condition_variable;
std::condition_variable& g_not_empty = *new std::condition_variable;
u32 g_ring[64];
// A picture end's display registers as the guest's flip left them, in its entry's slot: the GS
// side reaches the entry later, when the guest may have written the next picture's.
u64 g_ring_display[64][5];
u32 g_head, g_count;

u32 g_pending;
u32 g_pictures_queued, g_pictures_done;
int g_switch = -1;  // -1 undecided, 0 no thread, 1 running
std::mutex g_start_mutex;

void thread_body(void*) { gs_thread_main(); }

void read_display(u64 display[5]) {
    for (int i = 0; i < 5; ++i) display[i] = gs_priv_read(GSREC_DISPLAY_REGS[i]);
}

// Queues an entry: a channel, or a picture end with the display registers of its flip.
void queue_entry(u32 entry, const u64* display) {
    std::unique_lock<std::mutex> lock(g_queue_mutex);
    g_not_full.wait(lock, [] { return g_count < 64; });
    const u32 slot = (g_head + g_count) % 64;
    g_ring[slot] = entry;
    if (display) memcpy(g_ring_display[slot], display, sizeof g_ring_display[slot]);
    ++g_count;
    g_not_empty.notify_one();
}

}  // namespace

void gs_thread_start() {
    if (__atomic_load_n(&g_switch, __ATOMIC_ACQUIRE) != -1) return;
    std::lock_guard<std::mutex> lock(g_start_mutex);
    if (g_switch != -1) return;
    const char* v = getenv("KVORAN_GSTHREAD");
    int on = !(v && atoi(v) == 0);
    if (on && platform::start_thread(thread_body, nullptr, 16u << 20, "gs") != 0) {
        log_line("gs", "cannot start the GS thread: transfers run on the guest's thread");
        on = 0;
    }
    __atomic_store_n(&g_switch, on, __ATOMIC_RELEASE);
}

int gs_thread_running() { return __atomic_load_n(&g_switch, __ATOMIC_ACQUIRE) == 1; }

void gs_queue_push(u32 entry) { queue_entry(entry, nullptr); }

void gs_thread_hand_off(u32 channel) {
    // Counted before it is queued, so the guest sees the channel busy from its write on.
    __atomic_fetch_add(&g_pending, 1, __ATOMIC_SEQ_CST);
    gs_queue_push(channel);
}

int dma_pending() {
    gs_settle();
    return __atomic_load_n(&g_pending, __ATOMIC_SEQ_CST) != 0;
}

void gs_settle() {
    if (console_clock() != CLOCK_BLANKS || !gs_thread_running()) return;
    std::unique_lock<std::mutex> lock(g_queue_mutex);
    g_not_full.wait(lock, [] { return __atomic_load_n(&g_pending, __ATOMIC_SEQ_CST) == 0; });
}

int gs_at_rest() {
    std::lock_guard<std::mutex> lock(g_queue_mutex);
    return g_count == 0;
}

void gs_thread_main() {
    for (;;) {
        u32 entry;
        u64 display[5];
        {
            std::unique_lock<std::mutex> lock(g_queue_mutex);
            g_not_empty.wait(lock, [] { return g_count > 0; });
            entry = g_ring[g_head];
            memcpy(display, g_ring_display[g_head], sizeof display);
        }
        if (entry == GS_QUEUE_PICTURE_END) {
            gsrec_tick(display);
            gs_frame_close_locked();
        } else if (entry == GS_QUEUE_PICTURE_MARK) {
            gsrec_tick(display);
            gs_software_picture_end();
        } else {
            dma_run_chain(entry);
        }
        if (entry == GS_QUEUE_PICTURE_END || entry == GS_QUEUE_PICTURE_MARK) {
            __atomic_fetch_add(&g_pictures_done, 1, __ATOMIC_SEQ_CST);
        } else {
            // The guest that sees nothing pending also sees STR clear, the status bit and the
            // interrupt.
            dma_complete(entry);
            __atomic_fetch_sub(&g_pending, 1, __ATOMIC_SEQ_CST);
        }
        {
            std::lock_guard<std::mutex> lock(g_queue_mutex);
            --g_count;
            g_head = (g_head + 1) % 64;
            g_not_full.notify_all();
        }
        blank_clock_notify();
    }
}

u32 gs_pictures_behind() {
    // The done count first: a picture queued and reached in between leaves the difference whole.
    const u32 done = __atomic_load_n(&g_pictures_done, __ATOMIC_SEQ_CST);
    return __atomic_load_n(&g_pictures_queued, __ATOMIC_SEQ_CST) - done;
}

void gs_flip() {
    // The software path's pictures are read from local memory: a mark behind the picture's
    // transfers ends the picture where the GS side has drawn it, and a recording takes its picture
    // record there, after the same blocks as on the GPU path.
    const bool software = !g_gpu_path;
    if (!software) gs_thread_start();
    u64 display[5];
    read_display(display);
    if (gs_thread_running()) {
        __atomic_fetch_add(&g_pictures_queued, 1, __ATOMIC_SEQ_CST);
        queue_entry(software ? GS_QUEUE_PICTURE_MARK : GS_QUEUE_PICTURE_END, display);
        return;
    }
    gsrec_tick(display);  // a recording counts pictures without the GS thread too
    if (software) gs_software_picture_end();
    else gs_frame_close_locked();
}
