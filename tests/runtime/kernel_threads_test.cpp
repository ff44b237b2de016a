// Scheduling: the priority rule, the ready order among equals, blocking and waking, thread ends
// and restarts, and threads that stop themselves. Each scenario runs in a child process.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/platform.h"
#include "runtime/kernel.h"
#include "tests/runtime/kernel_scenario.h"

namespace {

using namespace kscenario;

class KernelThreads : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ee_kernel_reset();
        events.clear();
    }
    testing_support::GuestHarness h{testing_support::synthetic_program};
};

constexpr u32 FN_A = 0x00100100, FN_B = 0x00100200, FN_C = 0x00100300, FN_D = 0x00100400;

s32 g_sema;

std::string tag_of(GuestContext* ctx) { return std::string(1, (char)guest::arg<0>(ctx)); }

// ---- The priority rule and the order among equals -------------------------------------------

void prio_sleeper(GuestContext* ctx, u32) {
    ev("C");
    kcall(ctx, SLEEP_THREAD);
    ev("never");
}
void prio_signaller(GuestContext* ctx, u32) {
    ev(tag_of(ctx));
    kcall(ctx, SIGNAL_SEMA, (u32)g_sema);
    ev("late");
}
void prio_main(GuestContext* ctx, u32) {
    g_sema = create_sema(ctx, 0);
    s32 a = create_thread(ctx, FN_A, 10), b = create_thread(ctx, FN_A, 10), c = create_thread(ctx, FN_B, 5);
    kcall(ctx, START_THREAD, (u32)b, 'B');  // ready before a, though a has the lower id
    kcall(ctx, START_THREAD, (u32)a, 'A');
    kcall(ctx, START_THREAD, (u32)c);
    ev("m");  // thread 1 has priority 0: nothing started so far runs before it blocks
    kcall(ctx, WAIT_SEMA, (u32)g_sema);
    ev("M");
    finish(ctx);
}

TEST_F(KernelThreads, LowestPriorityValueRunsThenTheFirstReadyAmongEquals) {
    EXPECT_EXIT(run(h, prio_main, {{FN_A, 0x10, prio_signaller, "signaller"}, {FN_B, 0x10, prio_sleeper, "sleeper"}}),
                ::testing::ExitedWithCode(0), "events: m C B M\n");
}

void equal_worker(GuestContext*, u32) { ev("A"); }
void equal_main(GuestContext* ctx, u32) {
    s32 a = create_thread(ctx, FN_A, 20);
    kcall(ctx, START_THREAD, (u32)a);
    s32 old = kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 20);  // equal to the ready thread's: no switch
    ev("m" + std::to_string(old));
    old = kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 21);
    ev("M" + std::to_string(old));
    finish(ctx);
}

TEST_F(KernelThreads, AnEqualPriorityNeverPreempts) {
    EXPECT_EXIT(run(h, equal_main, {{FN_A, 0x10, equal_worker, "worker"}}), ::testing::ExitedWithCode(0),
                "events: m0 A M20\n");
}

void rotate_worker(GuestContext* ctx, u32) {
    ev(tag_of(ctx));
    kcall(ctx, ROTATE_THREAD_READY_QUEUE, 10);
    ev(tag_of(ctx) + "2");
}
void rotate_main(GuestContext* ctx, u32) {
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 10);
    s32 a = create_thread(ctx, FN_A, 10), b = create_thread(ctx, FN_A, 10);
    kcall(ctx, START_THREAD, (u32)a, 'A');
    kcall(ctx, START_THREAD, (u32)b, 'B');
    kcall(ctx, ROTATE_THREAD_READY_QUEUE, 11);  // not its priority: nothing happens
    ev("m");
    kcall(ctx, ROTATE_THREAD_READY_QUEUE, 10);
    ev("M");
    kcall(ctx, -44, 10);  // the interrupt-context form does nothing
    ev("n");
    finish(ctx);
}

TEST_F(KernelThreads, RotatingTheReadyQueueGoesBehindTheEquals) {
    EXPECT_EXIT(run(h, rotate_main, {{FN_A, 0x10, rotate_worker, "worker"}}), ::testing::ExitedWithCode(0),
                "events: m A B M n\n");
}

// ---- Semaphores ------------------------------------------------------------------------------

void count_signaller(GuestContext* ctx, u32) {
    ev("A");
    kcall(ctx, SIGNAL_SEMA, (u32)g_sema);
}
void count_main(GuestContext* ctx, u32) {
    g_sema = create_sema(ctx, 2);
    s32 a = create_thread(ctx, FN_A, 20);
    kcall(ctx, START_THREAD, (u32)a);
    for (int i = 0; i < 2; ++i) ev("w" + std::to_string(kcall(ctx, WAIT_SEMA, (u32)g_sema) == g_sema));
    kcall(ctx, WAIT_SEMA, (u32)g_sema);  // blocks until the worker signals
    ev("M");
    finish(ctx);
}

TEST_F(KernelThreads, WaitSemaTakesTheInitialCountThenBlocks) {
    EXPECT_EXIT(run(h, count_main, {{FN_A, 0x10, count_signaller, "signaller"}}), ::testing::ExitedWithCode(0),
                "events: w1 w1 A M\n");
}

void best_waiter(GuestContext* ctx, u32) {
    std::string tag = tag_of(ctx);
    kcall(ctx, WAIT_SEMA, (u32)g_sema);
    ev(tag);
}
void best_main(GuestContext* ctx, u32) {
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 40);
    g_sema = create_sema(ctx, 0);
    s32 a = create_thread(ctx, FN_A, 30), b = create_thread(ctx, FN_A, 20);
    s32 c = create_thread(ctx, FN_A, 25), d = create_thread(ctx, FN_A, 25);
    kcall(ctx, START_THREAD, (u32)a, 'A');  // each runs at once and waits
    kcall(ctx, START_THREAD, (u32)b, 'B');
    kcall(ctx, START_THREAD, (u32)d, 'D');  // D waits before C, but C has the lower id
    kcall(ctx, START_THREAD, (u32)c, 'C');
    std::vector<s32> s = sema_status(ctx, g_sema);
    ev("waiters" + std::to_string(s[3]));
    for (int i = 0; i < 5; ++i) kcall(ctx, SIGNAL_SEMA, (u32)g_sema);
    s = sema_status(ctx, g_sema);
    ev("count" + std::to_string(s[0]) + " waiters" + std::to_string(s[3]));
    finish(ctx);
}

TEST_F(KernelThreads, SignalSemaWakesTheBestWaiterThenTheLowestId) {
    EXPECT_EXIT(run(h, best_main, {{FN_A, 0x10, best_waiter, "waiter"}}), ::testing::ExitedWithCode(0),
                "events: waiters4 B C D A count1 waiters0\n");
}

void release_waiter(GuestContext* ctx, u32) {
    s32 r = kcall(ctx, WAIT_SEMA, (u32)g_sema);
    ev("released" + std::to_string(r == g_sema));
}
void release_main(GuestContext* ctx, u32) {
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 10);
    g_sema = create_sema(ctx, 0);
    s32 a = create_thread(ctx, FN_A, 5);
    kcall(ctx, START_THREAD, (u32)a);
    std::vector<u32> t = thread_status(ctx, a);
    ev("status" + std::to_string(t[0]) + " type" + std::to_string(t[9]) + " id" + std::to_string(t[10] == (u32)g_sema));
    kcall(ctx, RELEASE_WAIT_THREAD, (u32)a);
    ev("waiters" + std::to_string(sema_status(ctx, g_sema)[3]));
    finish(ctx);
}

TEST_F(KernelThreads, ReleaseWaitThreadWithdrawsASemaphoreWait) {
    EXPECT_EXIT(run(h, release_main, {{FN_A, 0x10, release_waiter, "waiter"}}), ::testing::ExitedWithCode(0),
                "events: status4 type2 id1 released1 waiters0\n");
}

// ---- Sleeping, waking, suspending ------------------------------------------------------------

void sleep_worker(GuestContext* ctx, u32) {
    kcall(ctx, SLEEP_THREAD);
    ev("A");
}
void sleep_main(GuestContext* ctx, u32) {
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 10);
    kcall(ctx, WAKEUP_THREAD, 1);
    kcall(ctx, WAKEUP_THREAD, 1);
    kcall(ctx, SLEEP_THREAD);  // uses one of the two wake-ups
    ev("c" + std::to_string(kcall(ctx, CANCEL_WAKEUP_THREAD, 0)));
    s32 a = create_thread(ctx, FN_A, 5);
    kcall(ctx, START_THREAD, (u32)a);
    std::vector<u32> t = thread_status(ctx, a);
    ev("status" + std::to_string(t[0]) + " type" + std::to_string(t[9]));
    kcall(ctx, WAKEUP_THREAD, (u32)a);
    ev("M");
    finish(ctx);
}

TEST_F(KernelThreads, SleepUsesAPendingWakeupOrWaitsForOne) {
    EXPECT_EXIT(run(h, sleep_main, {{FN_A, 0x10, sleep_worker, "sleeper"}}), ::testing::ExitedWithCode(0),
                "events: c1 status4 type1 A M\n");
}

void suspend_worker(GuestContext*, u32) { ev("A"); }
void suspend_main(GuestContext* ctx, u32) {
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 10);
    s32 a = create_thread(ctx, FN_A, 20);
    kcall(ctx, START_THREAD, (u32)a);
    kcall(ctx, SUSPEND_THREAD, (u32)a);
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 30);  // the worker would run now, but it is suspended
    ev("m" + std::to_string(thread_status(ctx, a)[0]));
    kcall(ctx, RESUME_THREAD, (u32)a);
    ev("M");
    finish(ctx);
}

TEST_F(KernelThreads, ASuspendedThreadRunsOnlyAfterResume) {
    EXPECT_EXIT(run(h, suspend_main, {{FN_A, 0x10, suspend_worker, "worker"}}), ::testing::ExitedWithCode(0),
                "events: m8 A M\n");
}

// ---- Ends and restarts -------------------------------------------------------------------------

void restart_worker(GuestContext* ctx, u32) {
    std::string tag = std::to_string(guest::arg<0>(ctx));
    ev("a" + tag);
    kcall(ctx, WAIT_SEMA, (u32)g_sema);
    ev("w" + tag);
}
void restart_exiter(GuestContext* ctx, u32) {
    ev("x");
    kcall(ctx, EXIT_THREAD);
    ev("never");
}
void restart_deleter(GuestContext* ctx, u32) {
    ev("y");
    kcall(ctx, EXIT_DELETE_THREAD);
    ev("never");
}
void restart_main(GuestContext* ctx, u32) {
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 10);
    g_sema = create_sema(ctx, 0);
    s32 a = create_thread(ctx, FN_A, 5);
    kcall(ctx, START_THREAD, (u32)a, 1);  // waits on the semaphore
    kcall(ctx, TERMINATE_THREAD, (u32)a);
    // Its host thread still stands in WaitSema: the start only makes it ready, and it goes on
    // from there, with its own argument.
    kcall(ctx, START_THREAD, (u32)a, 2);
    ev("m");
    // It returned from its entry: a new host thread starts at the entry.
    kcall(ctx, START_THREAD, (u32)a, 3);
    s32 x = create_thread(ctx, FN_B, 5);
    kcall(ctx, START_THREAD, (u32)x);
    ev("dormant" + std::to_string(thread_status(ctx, x)[0] == 0x10));
    kcall(ctx, START_THREAD, (u32)x);
    s32 y = create_thread(ctx, FN_C, 5);
    kcall(ctx, START_THREAD, (u32)y);
    ev("free" + std::to_string(thread_status(ctx, y)[0] == 0));
    ev("reuse" + std::to_string(create_thread(ctx, FN_C, 50) == y));
    finish(ctx);
}

TEST_F(KernelThreads, StartAfterReturnOrExitBeginsAtTheEntryButAfterTerminateGoesOn) {
    EXPECT_EXIT(run(h, restart_main,
                    {{FN_A, 0x10, restart_worker, "worker"},
                     {FN_B, 0x10, restart_exiter, "exiter"},
                     {FN_C, 0x10, restart_deleter, "deleter"}}),
                ::testing::ExitedWithCode(0), "events: a1 w1 m a3 x dormant1 x y free1 reuse1\n");
}

// A thread that exits from deep inside guest frames, again and again: every start begins at the
// entry, the frames it left are abandoned, never resumed nor unwound (the guards' destructors do
// not run), and every exited thread gives its host stack back.
int g_guards_destroyed;
struct Guard {
    ~Guard() { ++g_guards_destroyed; }
};
void nested_exit(GuestContext* ctx, int depth) {
    guest::Frame frame(ctx, 32);
    frame.save(S0, 16);
    Guard guard;
    if (depth == 0) kcall(ctx, EXIT_THREAD);
    else nested_exit(ctx, depth - 1);
    ev("never");
}
int g_starts;
void exiting_worker(GuestContext* ctx, u32) {
    ++g_starts;
    nested_exit(ctx, 8);
}
void exits_main(GuestContext* ctx, u32) {
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 10);
    s32 a = create_thread(ctx, FN_A, 5);
    for (int i = 0; i < 200; ++i) kcall(ctx, START_THREAD, (u32)a);  // it runs and exits at once
    ev("starts" + std::to_string(g_starts));
    ev("unwound" + std::to_string(g_guards_destroyed));
    ev("stacks" + std::to_string(platform::own_stacks_in_use()));  // thread 1's own
    ev("dormant" + std::to_string(thread_status(ctx, a)[0] == 0x10));
    finish(ctx);
}

TEST_F(KernelThreads, ExitThreadAbandonsTheGuestFramesAndGivesTheStackBack) {
    EXPECT_EXIT(run(h, exits_main, {{FN_A, 0x10, exiting_worker, "worker"}}), ::testing::ExitedWithCode(0),
                "events: starts200 unwound0 stacks1 dormant1\n");
}

void recreate_old(GuestContext* ctx, u32) {
    kcall(ctx, WAIT_SEMA, (u32)g_sema);
    ev("old");  // the deleted thread's code must never go on
}
void recreate_new(GuestContext*, u32) { ev("new"); }
void recreate_main(GuestContext* ctx, u32) {
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 10);
    g_sema = create_sema(ctx, 0);
    s32 a = create_thread(ctx, FN_A, 5);
    kcall(ctx, START_THREAD, (u32)a);
    kcall(ctx, TERMINATE_THREAD, (u32)a);
    kcall(ctx, DELETE_THREAD, (u32)a);
    s32 b = create_thread(ctx, FN_B, 5);
    ev("same" + std::to_string(a == b));
    kcall(ctx, START_THREAD, (u32)b);
    kcall(ctx, SIGNAL_SEMA, (u32)g_sema);
    kcall(ctx, START_THREAD, (u32)b);
    ev("M");
    finish(ctx);
}

TEST_F(KernelThreads, ARecreatedRecordNeverWakesTheDeletedThreadsHostThread) {
    EXPECT_EXIT(run(h, recreate_main, {{FN_A, 0x10, recreate_old, "old"}, {FN_B, 0x10, recreate_new, "new"}}),
                ::testing::ExitedWithCode(0), "events: same1 new new M\n");
}

void self_worker(GuestContext* ctx, u32) {
    s32 me = kcall(ctx, GET_THREAD_ID);
    ev("a");
    kcall(ctx, SUSPEND_THREAD, (u32)me);
    ev("r");
    kcall(ctx, TERMINATE_THREAD, (u32)me);
    ev("t");
    kcall(ctx, DELETE_THREAD, (u32)me);
    ev("never");
}
void self_main(GuestContext* ctx, u32) {
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 10);
    s32 a = create_thread(ctx, FN_A, 5);
    kcall(ctx, START_THREAD, (u32)a);
    ev("m");
    kcall(ctx, RESUME_THREAD, (u32)a);
    ev("n");
    kcall(ctx, START_THREAD, (u32)a);
    ev("o" + std::to_string(thread_status(ctx, a)[0]));
    finish(ctx);
}

TEST_F(KernelThreads, AThreadThatStopsItselfGivesUpItsTurn) {
    EXPECT_EXIT(run(h, self_main, {{FN_A, 0x10, self_worker, "worker"}}), ::testing::ExitedWithCode(0),
                "events: a m r n t o0\n");
}

void ended_worker(GuestContext*, u32) { ev("A"); }
void ended_main(GuestContext* ctx, u32) {
    s32 a = create_thread(ctx, FN_A, 20);
    kcall(ctx, START_THREAD, (u32)a);
    // Returning makes thread 1 dormant; the worker runs and returns too.
}

TEST_F(KernelThreads, WhenTheLastThreadEndsTheProgramEnds) {
    EXPECT_EXIT(run(h, ended_main, {{FN_A, 0x10, ended_worker, "worker"}}), ::testing::ExitedWithCode(1),
                "thread 1 returned\n.*thread 2 starts at 00100100 \\(worker\\), prio 20\n.*thread 2 returned\n"
                "\n\\*\\*\\* FATAL \\(thread 2\\): every thread has ended\n$");
}

void start_log_main(GuestContext* ctx, u32) {
    s32 a = create_thread(ctx, FN_A, 20, 0x00445566);
    kcall(ctx, START_THREAD, (u32)a, 0x1234);
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 30);
    finish(ctx);
}
void start_log_worker(GuestContext* ctx, u32) {
    char line[96];
    snprintf(line, sizeof line, "a0=%X gp=%X sp=%X ra=%X id=%d", guest::arg<0>(ctx), guest::reg(ctx, GP),
             guest::reg(ctx, SP), guest::reg(ctx, RA), ctx->thread_id);
    ev(line);
}

TEST_F(KernelThreads, AThreadStartsWithItsArgumentGpAndStackTop) {
    EXPECT_EXIT(run(h, start_log_main, {{FN_A, 0x10, start_log_worker, "worker"}}), ::testing::ExitedWithCode(0),
                "CreateThread 2: entry 00100100 \\(worker\\) stack 00400000\\+8000 prio 20\n.*"
                "events: a0=1234 gp=445566 sp=407FE0 ra=0 id=2\n");
}

// An exit from a library (not the kernel's Exit) runs the static destructors while the game's
// host threads wait for their turn: the process still ends, with the exit's status.
std::atomic<bool> g_exiting;
void exit_worker(GuestContext* ctx, u32) {
    kcall(ctx, SIGNAL_SEMA, (u32)g_sema);  // thread 1 takes the turn back; this one waits for it
    ev("never");
}
void exit_main(GuestContext* ctx, u32) {
    g_sema = create_sema(ctx, 0);
    s32 a = create_thread(ctx, FN_A, 20);
    kcall(ctx, START_THREAD, (u32)a);
    kcall(ctx, WAIT_SEMA, (u32)g_sema);
    fprintf(stderr, "exit while thread %d waits for its turn\n", a);
    g_exiting = true;
    exit(3);
}

TEST_F(KernelThreads, AnExitWhileAThreadWaitsForItsTurnEndsTheProcess) {
    EXPECT_EXIT(run(h, exit_main, {{FN_A, 0x10, exit_worker, "worker"}}), ::testing::ExitedWithCode(3),
                "exit while thread 2 waits for its turn\n");
}

}  // namespace

// Under LeakSanitizer that exit checks for leaks, and the scenario's threads still hold what they
// use; a run ends with its blocks held by design.
extern "C" int __lsan_is_turned_off() { return g_exiting.load(); }
