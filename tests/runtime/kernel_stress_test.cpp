// Many threads of mixed priorities pass tokens through semaphores, sleep, rotate and change
// priority, while a fast tick raises vertical blanks and DMA completions whose handlers add,
// take and wake. Bounded by a number of passes, and runs on until the handlers have added and
// taken at least once however seldom a loaded machine lets the tick run, with a fixed seed; a
// deadlock or a lost wake-up shows as the scenario's timeout or as a semaphore that has both a
// count and waiters.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "tests/runtime/kernel_scenario.h"

namespace {

using namespace kscenario;

constexpr int WORKERS = 24;
constexpr u64 PASSES = 20000;
constexpr u32 FN_WORKER = 0x00100100, FN_VBLANK = 0x00100200, FN_DMAC = 0x00100300, FN_ALARM = 0x00100400;

u64 g_rng = 0x9E3779B97F4A7C15ull;  // one generator: guest code runs one thread at a time
u32 rnd(u32 n) {
    g_rng ^= g_rng << 13;
    g_rng ^= g_rng >> 7;
    g_rng ^= g_rng << 17;
    return (u32)(g_rng % n);
}

s32 g_sema[WORKERS];
s32 g_thread[WORKERS];
s32 g_done;
u64 g_passes;
u32 g_injected, g_taken;
bool g_finishing;

void worker(GuestContext* ctx, u32) {
    u32 me = guest::arg<0>(ctx);
    for (;;) {
        switch (rnd(16)) {
        case 0:
            kcall(ctx, SLEEP_THREAD);  // woken by the vertical-blank handler, or at once by a counted wake-up
            break;
        case 1:
            kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 8 + rnd(32));
            break;
        case 2:
            kcall(ctx, ROTATE_THREAD_READY_QUEUE, (u32)thread_status(ctx, 0)[6]);
            break;
        }
        kcall(ctx, WAIT_SEMA, (u32)g_sema[me]);
        u32 spins = rnd(64);
        for (u32 i = 0; i < spins; ++i) guest::poll(ctx);
        kcall(ctx, SIGNAL_SEMA, (u32)g_sema[rnd(WORKERS)]);
        if (++g_passes >= PASSES && !g_finishing && g_injected > 0 && g_taken > 0) {
            g_finishing = true;
            kcall(ctx, SIGNAL_SEMA, (u32)g_done);
        }
    }
}

void vblank_handler(GuestContext* ctx, u32) {
    kcall(ctx, -67, (u32)g_sema[rnd(WORKERS)]);
    ++g_injected;
    kcall(ctx, -52, (u32)g_thread[rnd(WORKERS)]);
}

void dmac_handler(GuestContext* ctx, u32) {
    if (kcall(ctx, -70, (u32)g_sema[rnd(WORKERS)]) != -419) ++g_taken;
}

void alarm_handler(GuestContext* ctx, u32) {
    kcall(ctx, -67, (u32)g_sema[rnd(WORKERS)]);
    ++g_injected;
    kcall(ctx, -24, rnd(600), FN_ALARM);
}

void ticker(void*) {
    for (u32 i = 0;; ++i) {
        platform::sleep_ns(150000);
        vblank_tick();
        if (i & 1) raise_dmac_interrupt(3);
    }
}

void stress_main(GuestContext* ctx, u32) {
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 1);
    g_done = create_sema(ctx, 0);
    for (int i = 0; i < WORKERS; ++i) g_sema[i] = create_sema(ctx, i % 4 == 0 ? 1 : 0);
    for (int i = 0; i < WORKERS; ++i) g_thread[i] = create_thread(ctx, FN_WORKER, 8 + (s32)rnd(32));
    kcall(ctx, ADD_INTC_HANDLER, 2, FN_VBLANK);
    kcall(ctx, ADD_DMAC_HANDLER, 3, FN_DMAC);
    kcall(ctx, ENABLE_INTC, 2);
    kcall(ctx, ENABLE_DMAC, 3);
    kcall(ctx, SET_ALARM, 100, FN_ALARM);
    for (int i = 0; i < WORKERS; ++i) kcall(ctx, START_THREAD, (u32)g_thread[i], (u32)i);
    platform::start_thread(ticker, nullptr, 0, "ticker");
    kcall(ctx, WAIT_SEMA, (u32)g_done);

    // Quiet the sources, then take a snapshot: thread 1 outranks every worker, so nothing else
    // runs while it looks.
    kcall(ctx, DISABLE_INTC, 2);
    kcall(ctx, DISABLE_DMAC, 3);
    for (u32 slot = 0; slot < 64; ++slot) kcall(ctx, RELEASE_ALARM, slot);
    kcall(ctx, GET_THREAD_ID);
    std::string problems;
    s32 waiting_on[256] = {};
    for (int i = 0; i < WORKERS; ++i) {
        std::vector<u32> t = thread_status(ctx, g_thread[i]);
        if (t[0] == 4 && t[9] == 2) ++waiting_on[t[10] & 255];
    }
    for (int i = 0; i < WORKERS; ++i) {
        std::vector<s32> s = sema_status(ctx, g_sema[i]);
        if (s[0] > 0 && s[3] > 0) problems += " lost-wakeup:" + std::to_string(i);
        if (s[0] < 0 || s[3] != waiting_on[g_sema[i]]) problems += " count:" + std::to_string(i);
    }
    ev(problems.empty() ? "consistent" : "inconsistent" + problems);
    ev(g_passes >= PASSES && g_injected > 0 && g_taken > 0 ? "interrupted" : "not interrupted");
    finish(ctx);
}

TEST(KernelStress, ThreadsPassingSemaphoresUnderInterruptsNeitherDeadlockNorLoseWakeups) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing_support::GuestHarness h{testing_support::synthetic_program};
    ee_kernel_reset();
    EXPECT_EXIT(run(h, stress_main,
                    {{FN_WORKER, 0x10, worker, "worker"},
                     {FN_VBLANK, 0x10, vblank_handler, "vblank"},
                     {FN_DMAC, 0x10, dmac_handler, "dmac"},
                     {FN_ALARM, 0x10, alarm_handler, "alarm"}}),
                ::testing::ExitedWithCode(0), "events: consistent interrupted\n");
}

}  // namespace
