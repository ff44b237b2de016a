// The "iop-clock" thread: the IOP's time base and the producer of SPU2 sound, in 64-frame
// blocks at 48 kHz, into a ring that the audio mixer reads without a lock. On the wall clock it is
// paced by the reader once one reads; on the blanks' clock by the console's time alone, as the
// mixer is, so that the IOP's time is the console's whatever the device does.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/audio_internal.h"
#include "audio/spu2_internal.h"
#include "platform/platform.h"
#include "runtime/host.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"

namespace {

constexpr u32 RING_FRAMES = 8192;
constexpr u64 RING_AHEAD = 1536;  // frames kept waiting for the reader, about 32 ms
constexpr u32 BLOCK_FRAMES = 64;

// One producer (the clock thread) and one consumer (the audio callback): the producer writes
// frames before it publishes ring_end, the consumer publishes ring_start after reading them.
// With at most 1599 frames waiting the producer never reaches unread frames.
alignas(64) f32 g_ring[RING_FRAMES * 2];
alignas(64) std::atomic<u64> g_ring_end;
alignas(64) std::atomic<u64> g_ring_start;
std::atomic<u32> g_ring_in_use;
std::atomic<u64> g_missing_frames, g_take_calls, g_rendered;

enum DumpState { DUMP_NOT_TRIED, DUMP_OPEN, DUMP_NONE };
FILE* g_dump;
DumpState g_dump_state = DUMP_NOT_TRIED;
u32 g_dump_blocks;

s16 to_pcm16(f32 x) {
    f32 v = x * 32767.0f;
    if (!(v > -32768.0f)) return -32768;  // NaN too
    if (v > 32767.0f) return 32767;
    return (s16)(s32)v;
}

void dump_block(const f32* block) {
    if (g_dump_state == DUMP_NOT_TRIED) {
        const char* path = getenv("KVORAN_SPU_DUMP");
        g_dump = path && *path ? fopen(path, "wb") : nullptr;
        g_dump_state = g_dump ? DUMP_OPEN : DUMP_NONE;
    }
    if (g_dump_state != DUMP_OPEN) return;
    s16 pcm[BLOCK_FRAMES * 2];
    for (u32 i = 0; i < BLOCK_FRAMES * 2; ++i) pcm[i] = to_pcm16(block[i]);
    fwrite(pcm, sizeof pcm, 1, g_dump);
    // The program usually ends without flushing its files: keep at most a tenth of a second back.
    if (++g_dump_blocks % 64 == 0) fflush(g_dump);
}

}  // namespace

namespace {

// The blanks' clock's side of the thread: blocks due by the console's time since the start, or
// asked beyond it; `blocks_done` grows only once a block's IOP work has come to rest.
struct BlockClock {
    std::atomic<u32> running{0};
    std::atomic<s64> start_ns{0};
    std::atomic<u64> blocks_done{0};
    std::atomic<u64> blocks_asked{0};  // a target beyond the console's time, or 0
    const u32* stop = nullptr;
};
BlockClock g_blocks;

u64 blocks_due() {
    const u64 by_time = audio_frames_due(console_time_ns() - g_blocks.start_ns.load(std::memory_order_acquire)) / BLOCK_FRAMES;
    const u64 asked = g_blocks.blocks_asked.load(std::memory_order_acquire);
    return by_time > asked ? by_time : asked;
}

int iop_rests() { return !g_audio_iop.at_rest || g_audio_iop.at_rest(); }

int nothing_due() {
    return g_blocks.blocks_done.load(std::memory_order_acquire) < blocks_due() ||
           (g_blocks.stop && __atomic_load_n(g_blocks.stop, __ATOMIC_ACQUIRE));
}

// The next block's time, past which the thread has something to do.
s64 next_block_ns() {
    const u64 next = g_blocks.blocks_done.load(std::memory_order_relaxed) + 1;
    return g_blocks.start_ns.load(std::memory_order_relaxed) + (s64)(next * BLOCK_FRAMES * 1000000000ull / AUDIO_RATE) + 1;
}

void render_block(f32* block, bool to_ring) {
    memset(block, 0, sizeof(f32) * BLOCK_FRAMES * 2);
    spu2_render(block, BLOCK_FRAMES);
    dump_block(block);
    u64 end = g_ring_end.load(std::memory_order_relaxed);
    u64 waiting = end - g_ring_start.load(std::memory_order_acquire);
    if (!to_ring) {
        g_ring_start.store(end, std::memory_order_release);
    } else if (waiting > RING_FRAMES - BLOCK_FRAMES) {
        // Never over unread frames: a reader behind the console's time misses the blocks the ring
        // has no room for.
        g_missing_frames.fetch_add(BLOCK_FRAMES, std::memory_order_relaxed);
    } else {
        for (u32 i = 0; i < BLOCK_FRAMES; ++i) {
            u32 slot = (u32)((end + i) % RING_FRAMES);
            g_ring[2 * slot] = block[2 * i];
            g_ring[2 * slot + 1] = block[2 * i + 1];
        }
        g_ring_end.store(end + BLOCK_FRAMES, std::memory_order_release);
    }
}

// The blanks' clock: a block at a time up to what is due, the IOP at rest after each before its
// sound is rendered, so that the IOP's time, its threads' work and the SPU2's state at each of
// the guest's blanks are the same at any speed of the host.
void run_by_blocks(const u32* stop) {
    g_blocks.stop = stop;
    if (!spu2_clock_running()) spu2_clock_prepare();
    alignas(32) f32 block[BLOCK_FRAMES * 2];
    for (;;) {
        if (stop && __atomic_load_n(stop, __ATOMIC_ACQUIRE)) return;
        if (g_blocks.blocks_done.load(std::memory_order_acquire) >= blocks_due()) {
            console_time_wait(next_block_ns(), nothing_due);
            continue;
        }
        if (g_audio_iop.clock_block) g_audio_iop.clock_block();
        blank_clock_wait_for(iop_rests);
        render_block(block, g_ring_in_use.load(std::memory_order_acquire) != 0);
        g_rendered.fetch_add(BLOCK_FRAMES, std::memory_order_relaxed);
        g_blocks.blocks_done.fetch_add(1, std::memory_order_acq_rel);
        blank_clock_notify();
    }
}

}  // namespace

void spu2_clock_prepare() {
    if (console_clock() != CLOCK_BLANKS || spu2_clock_running()) return;
    g_blocks.start_ns.store(console_time_ns(), std::memory_order_release);
    g_blocks.running.store(1, std::memory_order_release);
    add_blank_gate(spu2_clock_at_rest);
}

void spu2_clock_cancel() {
    g_blocks.running.store(0, std::memory_order_release);
    blank_clock_notify();
}

int spu2_clock_running() { return g_blocks.running.load(std::memory_order_acquire) != 0; }

int spu2_clock_at_rest() {
    return !spu2_clock_running() || (g_blocks.blocks_done.load(std::memory_order_acquire) >= blocks_due() && iop_rests());
}

void spu2_clock_add_block() {
    g_blocks.blocks_asked.store(g_blocks.blocks_done.load(std::memory_order_acquire) + 1, std::memory_order_release);
    blank_clock_wake();
}

void spu2_clock_run(const u32* stop, s64 (*now_ns)()) {
    if (!now_ns && console_clock() == CLOCK_BLANKS) return run_by_blocks(stop);
    if (!now_ns) now_ns = console_time_ns;
    const bool blanks = console_clock() == CLOCK_BLANKS;
    s64 t0 = now_ns();
    u64 rendered = 0;
    alignas(32) f32 block[BLOCK_FRAMES * 2];
    for (;;) {
        if (stop && __atomic_load_n(stop, __ATOMIC_ACQUIRE)) return;
        u32 in_use = g_ring_in_use.load(std::memory_order_acquire);
        u64 waiting = g_ring_end.load(std::memory_order_relaxed) - g_ring_start.load(std::memory_order_acquire);
        bool due = in_use && !blanks ? waiting < RING_AHEAD : rendered < audio_frames_due(now_ns() - t0);
        if (!due) {
            platform::sleep_ns(1000000);
            continue;
        }
        if (g_audio_iop.clock_block) g_audio_iop.clock_block();
        memset(block, 0, sizeof block);
        spu2_render(block, BLOCK_FRAMES);
        dump_block(block);
        u64 end = g_ring_end.load(std::memory_order_relaxed);
        // Never over unread frames: a reader behind the console's time misses the blocks the ring
        // has no room for.
        if (blanks && waiting > RING_FRAMES - BLOCK_FRAMES) {
            g_missing_frames.fetch_add(BLOCK_FRAMES, std::memory_order_relaxed);
        } else if (in_use) {
            for (u32 i = 0; i < BLOCK_FRAMES; ++i) {
                u32 slot = (u32)((end + i) % RING_FRAMES);
                g_ring[2 * slot] = block[2 * i];
                g_ring[2 * slot + 1] = block[2 * i + 1];
            }
            g_ring_end.store(end + BLOCK_FRAMES, std::memory_order_release);
        } else {
            // Nobody reads yet: the block is dropped and the ring stays empty.
            g_ring_start.store(end, std::memory_order_release);
        }
        rendered += BLOCK_FRAMES;
        g_rendered.store(rendered, std::memory_order_relaxed);
    }
}

void iop_clock_thread() {
    spu2_clock_run(nullptr, nullptr);
    sleep_forever();
}

void spu2_take_output(f32* buffer, u32 frames) {
    u64 calls = g_take_calls.fetch_add(1, std::memory_order_relaxed) + 1;
    if (!g_ring_in_use.load(std::memory_order_relaxed)) {
        g_ring_in_use.store(1, std::memory_order_release);
        return;
    }
    u64 end = g_ring_end.load(std::memory_order_acquire);
    u64 start = g_ring_start.load(std::memory_order_relaxed);
    u64 waiting = end - start;
    if (waiting < frames) g_missing_frames.fetch_add(frames - waiting, std::memory_order_relaxed);
    u64 missing = g_missing_frames.load(std::memory_order_relaxed);
    if (g_verbosity > 1 && calls % 2000 == 0 && missing)
        log_line("iop-lle", "sound: %llu frames missing so far", (unsigned long long)missing);
    u32 n = waiting < frames ? (u32)waiting : frames;
    for (u32 i = 0; i < n; ++i) {
        u32 slot = (u32)((start + i) % RING_FRAMES);
        buffer[2 * i] += g_ring[2 * slot];
        buffer[2 * i + 1] += g_ring[2 * slot + 1];
    }
    g_ring_start.store(start + n, std::memory_order_release);
}

Spu2ClockStats spu2_clock_stats() {
    Spu2ClockStats s;
    s.rendered = g_rendered.load();
    s.ring_start = g_ring_start.load();
    s.ring_end = g_ring_end.load();
    s.missing_frames = g_missing_frames.load();
    s.take_calls = g_take_calls.load();
    s.ring_in_use = g_ring_in_use.load();
    return s;
}

void spu2_clock_reset_for_test() {
    g_ring_start = 0;
    g_ring_end = 0;
    g_ring_in_use = 0;
    g_missing_frames = 0;
    g_take_calls = 0;
    g_rendered = 0;
    if (g_dump) fclose(g_dump);
    g_dump = nullptr;
    g_dump_state = DUMP_NOT_TRIED;
}

int spu2_dump_open() { return g_dump_state == DUMP_OPEN; }
