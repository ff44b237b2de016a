#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "iop/iop_clock.h"
#include "iop/iop_events.h"
#include "iop/iop_kernel.h"
#include "iop/iop_threads.h"
#include "iop/irx.h"
#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "tests/iop/guest_sif.h"
#include "tests/iop/iop_test_support.h"
#include "tests/iop/module_fixture.h"
#include "tests/support/host_load.h"

namespace {

using namespace iop_test;
using fixtures::Label;
using fixtures::MipsAssembler;
using namespace fixtures::mips;

constexpr u32 LOG = 0x8000;     // u32 count, then the values threads appended
constexpr u32 FLAG = 0x8800;
constexpr u32 PARAMS = 0x8900;  // thread and semaphore parameter records
constexpr u32 TIMER_STATE = 0x8A00;

// IOP programs for the threads under test, with the kernel calls at host stubs.
class IopThreadTest : public IopTest {
protected:
    void SetUp() override {
        IopTest::SetUp();
        k_wait_sema = a.absolute(stubs.add(iop_thsemap_wait_sema));
        k_signal_sema = a.absolute(stubs.add(iop_thsemap_signal_sema));
        k_sleep = a.absolute(stubs.add(iop_thbase_sleep_thread));
        k_start = a.absolute(stubs.add(iop_thbase_start_thread));
        k_thread_id = a.absolute(stubs.add(iop_thbase_get_thread_id));
        k_delay = a.absolute(stubs.add(iop_thbase_delay_thread));
        k_vblank = a.absolute(stubs.add(iop_vblank_wait_vblank_end));
        k_terminate = a.absolute(stubs.add(iop_thbase_terminate_thread));
        k_register_rpc = a.absolute(stubs.add(iop_sifcmd_register_rpc));
        k_rpc_loop = a.absolute(stubs.add(iop_sifcmd_rpc_loop));
        host.r[IOP_SP] = 0x2F000;
    }
    void TearDown() override {
        ASSERT_EQ(iop_wait_idle(60000), 0);
        IopTest::TearDown();
    }

    // Appends v0 to the log.
    void append(MipsAssembler& m) {
        m.li(t0, LOG);
        m.lw(t1, 0, t0);
        m.sll(t2, t1, 2);
        m.addu(t2, t2, t0);
        m.sw(v0, 4, t2);
        m.addiu(t1, t1, 1);
        m.sw(t1, 0, t0);
    }
    void prologue(MipsAssembler& m) {
        // The outgoing argument area at 16-39 stays free for calls with more than four arguments.
        m.addiu(sp, sp, -48);
        m.sw(ra, 40, sp);
        m.sw(s0, 44, sp);
        m.move(s0, a0);
    }
    void epilogue(MipsAssembler& m) {
        m.lw(ra, 40, sp);
        m.lw(s0, 44, sp);
        m.jr(ra);
        m.addiu(sp, sp, 48);
    }
    void kcall(MipsAssembler& m, Label fn) {
        m.jal(fn);
        m.nop();
    }
    u32 at(Label l) { return a.address_of(l, CODE); }
    // Waits without waiting (no kernel call) until the word at `address` is not 0.
    void spin_until_set(u32 address) {
        Label spin = a.here();
        a.li(t0, address);
        a.lw(t1, 0, t0);
        a.beq(t1, zero, spin);
        a.nop();
    }
    // A thread that counts its turns at FLAG + 4 until FLAG is set, and never waits.
    Label busy_until_flag() {
        Label busy = a.here();
        Label turn = a.here();
        a.li(t0, FLAG);
        a.lw(t1, 4, t0);
        a.addiu(t1, t1, 1);
        a.sw(t1, 4, t0);
        a.lw(t2, 0, t0);
        a.beq(t2, zero, turn);
        a.nop();
        a.jr(ra);
        a.nop();
        return busy;
    }
    void finish() { place(a); }

    // Host functions called as host code, holding the baton.
    u32 host_call(IopHostFunction fn, std::initializer_list<u32> args) {
        iop_host_begin();
        u32 i = 0;
        for (u32 v : args) {
            if (i < 4) host.r[IOP_A0 + i] = v;
            else wr32(host.r[IOP_SP] + 4 * i, v);
            ++i;
        }
        fn(&host);
        u32 r = host.r[IOP_V0];
        iop_host_end();
        return r;
    }
    u32 create_thread(Label entry, u32 priority) {
        wr32(PARAMS + 8, at(entry));
        wr32(PARAMS + 12, 0x800);
        wr32(PARAMS + 16, priority);
        return host_call(iop_thbase_create_thread, {PARAMS});
    }
    u32 create_sema(s32 count, s32 maximum) {
        wr32(PARAMS + 0x40 + 8, (u32)count);
        wr32(PARAMS + 0x40 + 12, (u32)maximum);
        return host_call(iop_thsemap_create_sema, {PARAMS + 0x40});
    }
    void settle() { ASSERT_EQ(iop_wait_idle(60000), 0); }
    std::vector<u32> log() {
        std::vector<u32> v;
        for (u32 i = 0; i < rd32(LOG); ++i) v.push_back(rd32(LOG + 4 + 4 * i));
        return v;
    }
    // One sound block of the clock thread, then the threads it woke run to their next wait.
    // The clock only tries the IOP mutex: when a waiting thread held it for a moment (waking to
    // test its turn) the block's tick is left to the next one. Here it is made up at once, as
    // the clock does it, so that every block ticks.
    void clock_block() {
        iop_clock_block();
        if (iop_event_pending() && iop_interrupts_enabled() == 1) {
            iop_host_begin();
            iop_tick();
            iop_host_end();
        }
        settle();
    }

    // A net for waits that a fault leaves waiting for ever: whether done() came true in 60 s.
    template <class Done>
    static bool eventually(Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        return done();
    }

    MipsAssembler a;
    Stubs stubs;
    IopContext host{};
    Label k_wait_sema, k_signal_sema, k_sleep, k_start, k_thread_id, k_delay, k_vblank, k_terminate, k_register_rpc,
        k_rpc_loop;
};

TEST_F(IopThreadTest, SemaphoresWakeByPriorityThenInTheOrderTheyWaited) {
    // Each thread waits on the semaphore in its argument, then logs its id and ends.
    Label waiter = a.here();
    prologue(a);
    a.jal(k_wait_sema);
    a.move(a0, s0);
    kcall(a, k_thread_id);
    append(a);
    epilogue(a);
    finish();

    u32 s = create_sema(0, 10);
    u32 first = create_thread(waiter, 20), second = create_thread(waiter, 20), urgent = create_thread(waiter, 5);
    for (u32 t : {second, first, urgent}) {
        EXPECT_EQ(host_call(iop_thbase_start_thread, {t, s}), 0u);
        settle();
    }
    EXPECT_TRUE(log().empty());
    // The urgent thread waited last but has the lowest priority value.
    EXPECT_EQ(host_call(iop_thsemap_signal_sema, {s}), 0u);
    settle();
    EXPECT_EQ(log(), (std::vector<u32>{urgent}));
    // Two signals in a row: equal priorities run in the order of the signals.
    iop_host_begin();
    host.r[IOP_A0] = s;
    iop_thsemap_signal_sema(&host);
    iop_thsemap_isignal_sema(&host);
    iop_host_end();
    settle();
    EXPECT_EQ(log(), (std::vector<u32>{urgent, second, first}));
}

TEST_F(IopThreadTest, SemaphoreCountsAndBadIds) {
    u32 s = create_sema(1, 1);
    EXPECT_EQ(host_call(iop_thsemap_signal_sema, {s}), 0u);  // at its maximum: unchanged
    EXPECT_EQ(host_call(iop_thsemap_poll_sema, {s}), 0u);
    EXPECT_EQ((s32)host_call(iop_thsemap_poll_sema, {s}), -419);
    std::string log = captured([&] { EXPECT_EQ(host_call(iop_thsemap_wait_sema, {s}), 0u); });
    EXPECT_NE(log.find("WaitSema(1) outside a thread would block"), std::string::npos);
    EXPECT_EQ(host_call(iop_thsemap_delete_sema, {s}), 0u);
    for (IopHostFunction fn : {iop_thsemap_signal_sema, iop_thsemap_isignal_sema, iop_thsemap_wait_sema,
                               iop_thsemap_poll_sema, iop_thsemap_delete_sema})
        for (u32 id : {0u, s, 65u}) EXPECT_EQ((s32)host_call(fn, {id}), -408) << id;
    for (int i = 0; i < 64; ++i) EXPECT_EQ(create_sema(0, 1), (u32)i + 1);
    EXPECT_EQ((s32)create_sema(0, 1), -400);
}

TEST_F(IopThreadTest, AWakeupBeforeSleepLetsTheNextSleepReturnAtOnce) {
    Label sleeper = a.here();
    prologue(a);
    kcall(a, k_sleep);
    a.li(v0, 1);
    append(a);
    kcall(a, k_sleep);
    a.li(v0, 2);
    append(a);
    epilogue(a);
    finish();

    u32 t = create_thread(sleeper, 30);
    EXPECT_EQ(host_call(iop_thbase_wakeup_thread, {t}), 0u);  // dormant: counted
    EXPECT_EQ(host_call(iop_thbase_start_thread, {t, 0}), 0u);
    settle();
    EXPECT_EQ(log(), (std::vector<u32>{1}));
    EXPECT_EQ(host_call(iop_thbase_iwakeup_thread, {t}), 0u);
    settle();
    EXPECT_EQ(log(), (std::vector<u32>{1, 2}));
    EXPECT_EQ((s32)host_call(iop_thbase_wakeup_thread, {33}), -407);
    // From host code SleepThread returns at once.
    EXPECT_EQ(host_call(iop_thbase_sleep_thread, {}), 0u);
}

TEST_F(IopThreadTest, StartingABetterThreadPreemptsTheRunningOne) {
    // The starter starts the thread in its argument, then logs 2; the started one logs 1.
    Label starter = a.here();
    prologue(a);
    a.move(a0, s0);
    a.jal(k_start);
    a.move(a1, zero);
    a.li(v0, 2);
    append(a);
    epilogue(a);
    Label worker = a.here();
    prologue(a);
    a.li(v0, 1);
    append(a);
    epilogue(a);
    finish();

    u32 low = create_thread(starter, 50), high = create_thread(worker, 10);
    EXPECT_EQ(host_call(iop_thbase_start_thread, {low, high}), 0u);
    settle();
    EXPECT_EQ(log(), (std::vector<u32>{1, 2}));

    // An equal priority does not preempt.
    wr32(LOG, 0);
    u32 equal = create_thread(worker, 50);
    EXPECT_EQ(host_call(iop_thbase_start_thread, {low, equal}), 0u);  // low ended: dormant again
    settle();
    EXPECT_EQ(log(), (std::vector<u32>{2, 1}));
    EXPECT_EQ((s32)host_call(iop_thbase_start_thread, {equal + 1, 0}), -407);  // free record
}

// Host code comes in beside a thread that never waits (at its next block's worth of instructions)
// and starts two threads: the one better than the busy thread runs to its wait before the busy one
// has the baton back, and the host's settle sees it come to rest though the baton is never free;
// the worse one runs only once the busy thread ends.
TEST_F(IopThreadTest, HostCodesThreadsRunToRestBesideAThreadThatNeverWaits) {
    constexpr u32 TURNS = FLAG + 4;
    Label busy = busy_until_flag();
    // Logs the busy thread's turns, or 7777 with a non-zero argument, and sleeps.
    Label sleeper = a.here();
    prologue(a);
    a.li(t0, TURNS);
    a.lw(v0, 0, t0);
    Label logged = a.label();
    a.beq(s0, zero, logged);
    a.nop();
    a.li(v0, 7777);
    a.bind(logged);
    append(a);
    kcall(a, k_sleep);
    epilogue(a);
    finish();

    const u32 busy_id = create_thread(busy, 50), better = create_thread(sleeper, 20), worse = create_thread(sleeper, 60);
    EXPECT_EQ(host_call(iop_thbase_start_thread, {busy_id, 0}), 0u);
    ASSERT_TRUE(eventually([] { return rd32(TURNS) != 0; }));

    iop_host_begin();
    const u32 turns = rd32(TURNS);
    for (u32 id : {better, worse}) {
        host.r[IOP_A0] = id;
        host.r[IOP_A1] = id == worse;
        iop_thbase_start_thread(&host);
        EXPECT_EQ(host.r[IOP_V0], 0u);
    }
    iop_host_end();
    EXPECT_EQ(iop_host_settle(60000), 0);
    EXPECT_EQ(log(), (std::vector<u32>{turns}));
    // The busy thread runs on, and the worse thread waits for it.
    EXPECT_TRUE(eventually([&] { return rd32(TURNS) != turns; }));
    EXPECT_EQ(log(), (std::vector<u32>{turns}));
    wr32(FLAG, 1);
    settle();
    EXPECT_EQ(log(), (std::vector<u32>{turns, 7777}));
}

// On the wall clock host code comes in beside a thread that never waits, as loads do: whatever
// ends the run of what it started (their rest, a thread of theirs that ends, the next host entry
// while one of them still runs) the busy thread has the baton back ahead of its equal, which runs
// only once the busy thread ends.
TEST_F(IopThreadTest, TheThreadHostCodeTookTheBatonFromRunsAgainWhateverEndsTheRun) {
    constexpr u32 TURNS = FLAG + 4, GO = FLAG + 8;
    Label busy = busy_until_flag();
    // Logs its argument and sleeps.
    Label sleeper = a.here();
    prologue(a);
    a.move(v0, s0);
    append(a);
    kcall(a, k_sleep);
    epilogue(a);
    // Waits without waiting until GO is set, then logs its argument and ends.
    Label ender = a.here();
    prologue(a);
    spin_until_set(GO);
    a.move(v0, s0);
    append(a);
    epilogue(a);
    finish();

    const u32 busy_id = create_thread(busy, 50), equal = create_thread(sleeper, 50);
    const u32 quick = create_thread(ender, 20), better = create_thread(ender, 20);
    EXPECT_EQ(host_call(iop_thbase_start_thread, {busy_id, 0}), 0u);
    ASSERT_TRUE(eventually([] { return rd32(TURNS) != 0; }));
    auto start = [&](u32 id, u32 argument) {
        host.r[IOP_A0] = id;
        host.r[IOP_A1] = argument;
        iop_thbase_start_thread(&host);
        EXPECT_EQ(host.r[IOP_V0], 0u);
    };

    // A thread of the busy one's priority and a better one that ends at once: the run ends at its
    // rest once the better one has ended, and the equal one waits behind the busy one.
    wr32(GO, 1);
    iop_host_begin();
    start(equal, 5555);
    start(quick, 1111);
    iop_host_end();
    EXPECT_EQ(iop_host_settle(60000), 0);
    u32 turns = rd32(TURNS);
    EXPECT_TRUE(eventually([&] { return rd32(TURNS) != turns || log().size() > 1; }));
    EXPECT_EQ(log(), (std::vector<u32>{1111}));

    // A better thread that runs until GO is set: the next host entry ends its run, and it has the
    // baton back from that one; once it ends the busy thread runs again, still ahead of its equal.
    wr32(GO, 0);
    iop_host_begin();
    turns = rd32(TURNS);
    start(better, 7777);
    iop_host_end();
    EXPECT_EQ(host_call(iop_thbase_get_thread_id, {}), 256u);
    EXPECT_EQ(rd32(TURNS), turns);
    wr32(GO, 1);
    EXPECT_TRUE(eventually([&] { return rd32(TURNS) != turns || log().size() > 2; }));
    EXPECT_EQ(log(), (std::vector<u32>{1111, 7777}));
    EXPECT_NE(rd32(TURNS), turns);
    wr32(FLAG, 1);
    settle();
    EXPECT_EQ(log(), (std::vector<u32>{1111, 7777, 5555}));
}

// On the wall clock host code comes in a microsecond after it went out, again and again, beside a
// thread that never waits, and every fifth entry wakes a better thread that runs a while and sleeps
// again. An entry while the better thread runs takes the baton from it, stalled, and ends its run,
// so that its sleep hands the baton to the busy thread, which waits for its next block, while host
// code may be waiting to come in: the busy thread lets it in. Every entry comes in, the better
// thread runs a round for each wake-up and the busy thread runs on, at every load of the host. The
// better thread runs a block and a half or thirty-one and a half blocks: which of the two sleeps
// while host code waits to come in depends on the host's load.
TEST_F(IopThreadTest, HostCodeComingInAgainAndAgainBesideAThreadThatNeverWaitsAlwaysComesIn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr u32 TURNS = FLAG + 4, ROUNDS = FLAG + 12;
    constexpr u32 ENTRIES = 400, WAKE_EVERY = 5;
    // Host code comes in within milliseconds, even on a processor shared with busy loops.
    constexpr unsigned HANG_SECONDS = 30;
    constexpr u32 BLOCK_TURNS = 0xC000 / 3;  // turns of three instructions in a block's allowance
    const char* const load_names[] = {"idle", "on one processor shared with three busy loops",
                                      "with a busy loop on every processor"};  // by HostLoad
    Label busy = busy_until_flag();
    // Sleeps; once woken runs its turns, counts its round at ROUNDS and sleeps again.
    auto worker = [&](u32 turns) {
        Label round = a.here();
        kcall(a, k_sleep);
        a.li(t1, turns);
        count_down_t1(a);
        a.li(t0, ROUNDS);
        a.lw(t1, 0, t0);
        a.addiu(t1, t1, 1);
        a.b(round);
        a.sw(t1, 0, t0);
        return round;
    };
    struct Worker {
        const char* name;
        Label entry;
    };
    const Worker workers[] = {{"a block and a half", worker(BLOCK_TURNS * 3 / 2)},
                              {"thirty-one and a half blocks", worker(BLOCK_TURNS * 63 / 2)}};
    finish();

    auto road = [&](const Worker& w, testing_support::HostLoad load) -> std::string {
        testing_support::LoadedHost loaded(load, 3);
        const u32 busy_id = create_thread(busy, 50), worker_id = create_thread(w.entry, 20);
        if (host_call(iop_thbase_start_thread, {worker_id, 0}) != 0 || host_call(iop_thbase_start_thread, {busy_id, 0}) != 0)
            return "the threads did not start\n";
        if (!eventually([] { return rd32(TURNS) != 0; })) return "the busy thread did not run\n";
        static char hung[200];
        fail_after(HANG_SECONDS, hung);
        const u32 turns = rd32(TURNS);
        u32 wakes = 0;
        for (u32 entry = 0; entry < ENTRIES; ++entry) {
            snprintf(hung, sizeof hung, "%s, a better thread running %s: entry %u never came in\n", load_names[load],
                     w.name, entry);
            alarm(HANG_SECONDS);
            iop_host_begin();
            if (entry % WAKE_EVERY == 0) {
                host.r[IOP_A0] = worker_id;
                iop_thbase_wakeup_thread(&host);
                ++wakes;
            }
            iop_host_end();
            platform::sleep_ns(1000);
        }
        std::string failed;
        if (rd32(TURNS) == turns) failed += "the busy thread did not run between the entries\n";
        wr32(FLAG, 1);
        if (iop_wait_idle(60000) != 0) failed += "the threads did not come to rest once the busy one ended\n";
        alarm(0);
        if (rd32(ROUNDS) != wakes)
            failed += "the better thread ran " + std::to_string(rd32(ROUNDS)) + " rounds for " + std::to_string(wakes) +
                      " wake-ups\n";
        return failed.empty() ? "" : std::string(load_names[load]) + ", a better thread running " + w.name + ": " + failed;
    };
    for (const Worker& w : workers)
        for (testing_support::HostLoad load : {testing_support::LOAD_IDLE, testing_support::LOAD_EVERY_PROCESSOR_BUSY,
                                               testing_support::LOAD_SHARED_PROCESSOR})
            EXPECT_EXIT(end_child(road(w, load)), ::testing::ExitedWithCode(0), "") << load_names[load] << ", " << w.name;
}

TEST_F(IopThreadTest, TerminatedThreadsEndTheirHostThreadAndCanStartAgain) {
    Label waiter = a.here();
    prologue(a);
    a.jal(k_wait_sema);
    a.move(a0, s0);
    kcall(a, k_thread_id);
    append(a);
    epilogue(a);
    // Tries to terminate itself and logs the answer.
    Label self = a.here();
    prologue(a);
    kcall(a, k_thread_id);
    a.jal(k_terminate);
    a.move(a0, v0);
    append(a);
    epilogue(a);
    finish();

    u32 s = create_sema(0, 5);
    u32 t = create_thread(waiter, 20);
    EXPECT_EQ(host_call(iop_thbase_start_thread, {t, s}), 0u);
    settle();
    EXPECT_EQ((s32)host_call(iop_thbase_start_thread, {t, s}), -407);  // not dormant
    EXPECT_EQ(host_call(iop_thbase_terminate_thread, {t}), 0u);
    EXPECT_EQ(host_call(iop_thsemap_signal_sema, {s}), 0u);  // nobody waits now: counted
    settle();
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(host_call(iop_thbase_start_thread, {t, s}), 0u);
    settle();
    EXPECT_EQ(log(), (std::vector<u32>{t}));

    u32 me = create_thread(self, 20);
    EXPECT_EQ(host_call(iop_thbase_start_thread, {me, 0}), 0u);
    settle();
    EXPECT_EQ((s32)log().back(), -407);
    EXPECT_EQ(host_call(iop_thbase_delete_thread, {me}), 0u);
    EXPECT_EQ((s32)host_call(iop_thbase_delete_thread, {me}), -407);
    EXPECT_EQ((s32)host_call(iop_thbase_terminate_thread, {0}), -407);
}

TEST_F(IopThreadTest, DelaysEndAtTheFirstTickAtOrAfterTheirTime) {
    Label delayed = a.here();
    prologue(a);
    a.jal(k_delay);
    a.move(a0, s0);
    a.move(v0, s0);
    append(a);
    epilogue(a);
    finish();

    // 2000 us are 73,728 cycles: more than one sound block of 49,152, less than two.
    u32 t = create_thread(delayed, 20);
    EXPECT_EQ(host_call(iop_thbase_start_thread, {t, 2000}), 0u);
    settle();
    clock_block();
    EXPECT_TRUE(log().empty());
    clock_block();
    EXPECT_EQ(log(), (std::vector<u32>{2000}));
    EXPECT_EQ(iop_clock(), 2u * 0xC000);

    u32 quick = create_thread(delayed, 20);
    EXPECT_EQ(host_call(iop_thbase_start_thread, {quick, 1000}), 0u);
    settle();
    clock_block();
    EXPECT_EQ(log(), (std::vector<u32>{2000, 1000}));

    // USec2SysClock: 36.864 cycles per microsecond, as a 64-bit value.
    EXPECT_EQ(host_call(iop_thbase_usec_to_sysclock, {1000, PARAMS}), 0u);
    EXPECT_EQ(rd32(PARAMS), 36864u);
    EXPECT_EQ(rd32(PARAMS + 4), 0u);
    host_call(iop_thbase_usec_to_sysclock, {0xFFFFFFFF, PARAMS});
    u64 c = 0xFFFFFFFFull * 36864000;
    EXPECT_EQ(rd32(PARAMS), (u32)(c / 1000000));
    EXPECT_EQ(rd32(PARAMS + 4), (u32)(c / (1000000ull << 32)));
}

TEST_F(IopThreadTest, VerticalBlankWaitsEndEvery614400Cycles) {
    Label waiter = a.here();
    Label loop = a.here();
    kcall(a, k_vblank);
    a.li(t0, FLAG);
    a.lw(t1, 0, t0);
    a.addiu(t1, t1, 1);
    a.b(loop);
    a.sw(t1, 0, t0);
    finish();

    u32 t = create_thread(waiter, 20);
    EXPECT_EQ(host_call(iop_thbase_start_thread, {t, 0}), 0u);
    settle();
    clock_block();  // 49,152 cycles: the first vertical blank
    EXPECT_EQ(rd32(FLAG), 1u);
    for (int i = 0; i < 12; ++i) clock_block();  // 638,976 < 49,152 + 614,400
    EXPECT_EQ(rd32(FLAG), 1u);
    clock_block();
    EXPECT_EQ(rd32(FLAG), 2u);
    EXPECT_EQ(host_call(iop_thbase_terminate_thread, {t}), 0u);
}

// The blanks' clock without its clock thread: the test gives the IOP its blocks as that thread
// does, each once the IOP has come to rest after the one before.
class IopBlanksClockTest : public IopThreadTest {
protected:
    void SetUp() override {
        set_console_clock(CLOCK_BLANKS);
        IopThreadTest::SetUp();
    }
    void TearDown() override {
        IopThreadTest::TearDown();
        set_console_clock(CLOCK_WALL);
    }
    static bool rests() { return eventually(iop_at_rest); }
    static bool block() {
        iop_clock_block();
        return rests();
    }
};

// A thread that never waits, ready behind a better one stalled for its next block, is ended by host
// code: its host thread, waiting for its own next block, ends and leaves that stall alone, so the
// IOP stays at rest and the better thread goes on at the next block.
TEST_F(IopBlanksClockTest, AThreadEndedBesideAStalledHolderLeavesTheIopAtRest) {
    constexpr u32 TURNS = FLAG + 4;
    constexpr u32 TWO_BLOCKS_AND_A_HALF = 0xC000 * 5 / 6;  // turns of three instructions
    // Counts its turns at TURNS for ever.
    Label busy = a.here();
    count_for_ever(a, a.absolute(TURNS));
    // Runs as many turns as its argument says, logs it and ends.
    Label worker = a.here();
    a.move(t1, a0);
    count_down_t1(a);
    a.move(v0, a0);
    append(a);
    a.jr(ra);
    a.nop();
    finish();

    for (IopHostFunction end : {iop_thbase_terminate_thread, iop_thbase_delete_thread}) {
        const u32 busy_id = create_thread(busy, 50), better = create_thread(worker, 20);
        // The busy thread's start runs it a block's worth; then it holds the baton, stalled.
        EXPECT_EQ(host_call(iop_thbase_start_thread, {busy_id, 0}), 0u);
        ASSERT_TRUE(rests());
        ASSERT_TRUE(block());
        // The better thread runs a block's worth in its start's run, the next block ends that run
        // and the busy thread is ready behind it, and it is stalled for the block after.
        EXPECT_EQ(host_call(iop_thbase_start_thread, {better, TWO_BLOCKS_AND_A_HALF}), 0u);
        ASSERT_TRUE(rests());
        ASSERT_TRUE(block());
        const u32 turns = rd32(TURNS);
        EXPECT_EQ(host_call(end, {busy_id}), 0u);
        // The ended thread's host thread has the IOP mutex after host code: time for it to take it
        // before the look at the IOP's rest, which a stall it cleared would leave waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(rests());
        ASSERT_TRUE(block());
        EXPECT_EQ(log().back(), TWO_BLOCKS_AND_A_HALF);
        ASSERT_TRUE(block());
        EXPECT_EQ(rd32(TURNS), turns);
    }
}

class IopTimerTest : public IopThreadTest {
protected:
    // A handler that counts its calls at TIMER_STATE and answers the word after the count.
    void handler_program() {
        handler = a.here();
        a.lw(t0, 0, a0);
        a.addiu(t0, t0, 1);
        a.sw(t0, 0, a0);
        a.jr(ra);
        a.lw(v0, 4, a0);
        finish();
    }
    u32 start_timer(u32 compare, u32 prescale, u32 answer) {
        wr32(TIMER_STATE, 0);
        wr32(TIMER_STATE + 4, answer);
        u32 id = host_call(iop_timrman_alloc_hard_timer, {1, 32, prescale});
        EXPECT_EQ(host_call(iop_timrman_set_timer_handler, {id, compare, at(handler), TIMER_STATE}), 0u);
        EXPECT_EQ(host_call(iop_timrman_start_hard_timer, {id}), 0u);
        return id;
    }
    Label handler;
};

TEST_F(IopTimerTest, HandlersRunAtMostEightTimesPerTick) {
    handler_program();
    u32 id = start_timer(100, 1, 1);
    clock_block();
    EXPECT_EQ(rd32(TIMER_STATE), 8u);
    // Resynchronised to now + 1: the next tick runs it 8 times again.
    clock_block();
    EXPECT_EQ(rd32(TIMER_STATE), 16u);
    EXPECT_EQ(host_call(iop_timrman_get_timer_counter, {id}), 2u * 0xC000);
    EXPECT_EQ(host_call(iop_timrman_stop_hard_timer, {id}), 0u);
    clock_block();
    EXPECT_EQ(rd32(TIMER_STATE), 16u);
}

TEST_F(IopTimerTest, AnswersStopTheTimerOrBecomeItsCompareValue) {
    handler_program();
    u32 id = start_timer(100, 1, 0);
    clock_block();
    clock_block();
    EXPECT_EQ(rd32(TIMER_STATE), 1u);  // 0 stopped it
    EXPECT_EQ(host_call(iop_timrman_free_hard_timer, {id}), 0u);

    // 30,000 x prescale 1: calls at 100 and 30,100 in the first block of 49,152 cycles.
    u32 other = start_timer(100, 1, 30000);
    EXPECT_EQ(other, id);  // the freed timer is taken again
    clock_block();
    EXPECT_EQ(rd32(TIMER_STATE), 2u);
    // A prescale of 4 makes the counter and the period four times slower.
    EXPECT_EQ(host_call(iop_timrman_setup_hard_timer, {other, 1, 0, 4}), 0u);
    EXPECT_EQ(host_call(iop_timrman_get_timer_counter, {other}), 0xC000u / 4);
}

TEST_F(IopTimerTest, TimerIdsAndInterruptsOff) {
    handler_program();
    EXPECT_EQ((s32)host_call(iop_timrman_set_timer_handler, {1, 1, 0, 0}), -151);
    EXPECT_EQ((s32)host_call(iop_timrman_start_hard_timer, {9}), -151);
    EXPECT_EQ(host_call(iop_timrman_get_timer_counter, {9}), 0u);
    for (u32 i = 1; i <= 4; ++i) EXPECT_EQ(host_call(iop_timrman_alloc_hard_timer, {1, 32, 0}), i);
    EXPECT_EQ((s32)host_call(iop_timrman_alloc_hard_timer, {1, 32, 0}), -150);
    for (u32 i = 1; i <= 4; ++i) host_call(iop_timrman_free_hard_timer, {i});

    // While interrupts are suspended the clock ticks nothing; resuming runs the tick at once.
    start_timer(100, 1, 0);
    EXPECT_EQ(host_call(iop_intrman_cpu_suspend_intr, {0}), 0u);
    clock_block();
    EXPECT_EQ(rd32(TIMER_STATE), 0u);
    EXPECT_EQ(iop_event_pending(), 1u);
    EXPECT_EQ(host_call(iop_intrman_cpu_resume_intr, {1}), 0u);
    EXPECT_EQ(rd32(TIMER_STATE), 1u);
    EXPECT_EQ(iop_event_pending(), 0u);
}

TEST_F(IopTimerTest, TransferHandlersRunOnTheTick) {
    Label on_done = a.here();
    a.li(t0, TIMER_STATE);
    a.sw(a0, 8, t0);
    a.jr(ra);
    a.sw(a1, 12, t0);
    finish();
    u32 old;
    iop_set_transfer_handler(1, at(on_done), 0x77, &old);
    wr32(TIMER_STATE + 8, 0xFFFF);
    iop_set_transfer_done(1);
    clock_block();
    EXPECT_EQ(rd32(TIMER_STATE + 8), 1u);
    EXPECT_EQ(rd32(TIMER_STATE + 12), 0x77u);
    // Taken once: the next tick does not run it again.
    wr32(TIMER_STATE + 8, 0xFFFF);
    clock_block();
    EXPECT_EQ(rd32(TIMER_STATE + 8), 0xFFFFu);
}

TEST_F(IopTimerTest, ABusyThreadIsInterruptedByTheTickBetweenInstructions) {
    // The thread spins until the timer handler sets FLAG; the clock cannot take the baton from
    // it, so the tick runs inside the interpreter.
    Label set_flag = a.here();
    a.li(t0, FLAG);
    a.li(t1, 1);
    a.sw(t1, 0, t0);
    a.jr(ra);
    a.move(v0, zero);
    Label spinner = a.here();
    prologue(a);
    spin_until_set(FLAG);
    a.li(v0, 9);
    append(a);
    epilogue(a);
    finish();

    u32 id = host_call(iop_timrman_alloc_hard_timer, {1, 32, 1});
    host_call(iop_timrman_set_timer_handler, {id, 1000, at(set_flag), 0});
    host_call(iop_timrman_start_hard_timer, {id});
    u32 t = create_thread(spinner, 20);
    EXPECT_EQ(host_call(iop_thbase_start_thread, {t, 0}), 0u);
    // The clock on a thread of its own, as the "iop-clock" thread runs it; the spinner holds the
    // IOP mutex the whole time it runs, so waiting for it to end takes the mutex only then.
    std::atomic<bool> stop{false};
    std::thread clock([&] {
        while (!stop) {
            iop_clock_block();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_EQ(iop_wait_idle(60000), 0);
    stop = true;
    clock.join();
    EXPECT_EQ(log(), (std::vector<u32>{9}));
}

TEST_F(IopThreadTest, AModuleRpcCallWaitsForTheRpcThreadToReachItsLoop) {
    constexpr u32 SERVER_DATA = 0x8B00, QUEUE = 0x8C00, BUFFER = 0x8D00;
    // The server function answers fn + 1000 in the first word of its buffer.
    Label serve = a.here();
    a.addiu(t0, a0, 1000);
    a.sw(t0, 0, a1);
    a.jr(ra);
    a.move(v0, a1);
    // The RPC thread registers its server, waits on the semaphore in its argument, then loops.
    Label rpc_thread = a.here();
    prologue(a);
    a.li(a0, SERVER_DATA);
    a.li(a1, 0x900);
    a.la(a2, serve);
    a.li(a3, BUFFER);
    a.li(t0, QUEUE);
    a.sw(zero, 16, sp);
    a.sw(zero, 20, sp);
    a.sw(t0, 24, sp);
    kcall(a, k_register_rpc);
    a.jal(k_wait_sema);
    a.move(a0, s0);
    a.li(a0, QUEUE);
    kcall(a, k_rpc_loop);
    epilogue(a);
    finish();

    sif_start();
    GuestSif g;
    g.init();
    u32 s = create_sema(0, 1);
    u32 t = create_thread(rpc_thread, 20);
    EXPECT_EQ(host_call(iop_thbase_start_thread, {t, s}), 0u);
    settle();

    std::atomic<bool> done{false};
    std::thread ee([&] {
        g.call(0x900, 5, 0, GuestSif::ANSWER, 4);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done);  // the RPC thread waits on the semaphore, not in its loop
    EXPECT_EQ(host_call(iop_thsemap_signal_sema, {s}), 0u);
    ee.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(guest_word(GuestSif::ANSWER), 1005u);
    // A second call finds the thread in its loop.
    g.call(0x900, 7, 0, GuestSif::ANSWER, 4);
    EXPECT_EQ(guest_word(GuestSif::ANSWER), 1007u);
    settle();
    EXPECT_EQ(host_call(iop_thbase_terminate_thread, {t}), 0u);

    std::string log = captured([&] { EXPECT_EQ(host_call(iop_sifcmd_rpc_loop, {QUEUE}), 0u); });
    EXPECT_NE(log.find("outside a thread would never return"), std::string::npos);
}

// The wall clock's path of a module call that is never answered, its server spinning or asleep:
// the IOP's time goes on (driven here a hundred blocks a millisecond) and after 20 s of it the
// call ends the run with a line naming the server and the function, and the fatal dump. A
// spinning server holds the IOP mutex for good, so the call's wait cannot be on it.
TEST_F(ModuleTest, ACallNeverAnsweredEndsTheRunOnTheWallClockToo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (ServerEnd end : {SERVER_SPINS, SERVER_SLEEPS}) {
        auto call = [&]() -> std::string {
            DriverShape silent;
            silent.end = end;
            use_drivers(silent);
            load_driver();
            u32 receive = bind_driver();
            std::thread([] {
                for (;;) {
                    for (int i = 0; i < 100; ++i) iop_clock_block();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }).detach();
            fail_past_iop_clock(30ull * 36864000, "30 s of the IOP's time passed in the call\n");
            fail_after(300, "the call never ended\n");
            g.send_data(le_words({0}), receive);
            g.call(0x900, 4, 4, GuestSif::ANSWER, 16);
            return "the call came back\n";
        };
        EXPECT_EXIT(end_child(call()), ::testing::ExitedWithCode(1),
                    "server 900 has not answered function 4 in 20 s of the IOP's time.*"
                    "FATAL .*IOP server 900 never answered function 4")
            << (end == SERVER_SPINS ? "spinning" : "asleep");
    }
}

// Where loads would start the "iop-clock" thread and none runs, its start having failed, the IOP's
// time stands: a call into a module says so at once and ends the run with the fatal dump, whatever
// its server would do (this one answers without waiting). A driver that did not stay resident is
// never called: its servers are not bound (ADriverThatDoesNotStayResidentNeverTakesTheServer).
TEST_F(ModuleTest, ACallWithoutTheIopsClockEndsTheRunAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto call = [&]() -> std::string {
        iop_set_clock_start(1);
        iop_set_clock_thread_starter(no_thread_start);
        const std::string log = load_driver();
        if (log.find("cannot start the iop-clock thread: the IOP's time stands") == std::string::npos)
            return "no failed start of the clock thread in:\n" + log;
        const u32 receive = bind_driver();
        if (receive != rpc_server_buffer(0x900) || receive == 0xE0000) return "the driver's server is not bound\n";
        fail_after(60, "the call never ended\n");
        g.send_data(le_words({0}), receive);
        g.call(0x900, 4, 4, GuestSif::ANSWER, 16);
        return "the call came back\n";
    };
    EXPECT_EXIT(end_child(call()), ::testing::ExitedWithCode(1),
                "server 900 cannot answer function 4: the IOP's clock does not run.*FATAL .*IOP server 900 called "
                "without the IOP's clock");
}

// A driver whose start gives up keeps its threads, and what they register, whenever they do, is
// not bound: the guest's calls stay with the host replacement, or with a driver that runs, and a
// server of another id stays unknown. It registers as its RPC thread starts (in the load's settle),
// in its start function, or only once the test lets it after the load; beside a thread of its own
// that never waits, once the settle has timed out. Beside that thread a running driver's RPC thread
// takes the baton only at the ticks that blocks of the IOP's time bring: they come a block a
// millisecond there. A driver of another server that runs, loaded after it, binds its own server
// and nothing of the one that gave up: the calls go where they went.
TEST_F(ModuleTest, ADriverThatDoesNotStayResidentNeverTakesTheServer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* RSSD = " 3:1 3:2 3:3";
    constexpr const char* RUNNING = " 3:42 3:43 3:44";
    constexpr const char* NO_SERVER = " 0:0 0:0 0:0";
    struct Case {
        const char* name;
        bool after_a_running_driver;
        Registration registers;
        bool busy_beside;
        u32 server;
        const char* answers;
    };
    const Case cases[] = {
        {"alone, registering as its thread starts", false, REGISTERS_IN_THREAD, false, 0x900, RSSD},
        {"alone, registering in its start", false, REGISTERS_IN_START, false, 0x900, RSSD},
        {"alone, registering after the load", false, REGISTERS_WHEN_LET, false, 0x900, RSSD},
        {"alone, registering after the settle timed out", false, REGISTERS_WHEN_LET, true, 0x900, RSSD},
        {"alone, registering another server after the load", false, REGISTERS_WHEN_LET, false, 0x902, NO_SERVER},
        {"after a running driver, registering as its thread starts", true, REGISTERS_IN_THREAD, false, 0x900, RUNNING},
        {"after a running driver, registering in its start", true, REGISTERS_IN_START, false, 0x900, RUNNING},
        {"after a running driver, registering after the load", true, REGISTERS_WHEN_LET, false, 0x900, RUNNING},
        {"after a running driver, registering after the settle timed out", true, REGISTERS_WHEN_LET, true, 0x900,
         RUNNING},
    };
    for (const Case& c : cases) {
        auto run = [&]() -> std::string {
            DriverShape gives_up;
            gives_up.resident = false;
            gives_up.registers = c.registers;
            gives_up.busy_thread = c.busy_beside;
            gives_up.server = c.server;
            DriverShape later;
            later.server = 0x904;
            std::vector<fixtures::IsoFile> files = {{"LATER/SSD.IRX", sound_driver(later)}};
            if (c.after_a_running_driver) {
                files.push_back({"SSD.IRX", sound_driver({})});
                files.push_back({"RSSD.IRX", sound_driver(gives_up)});
            } else {
                files.push_back({"SSD.IRX", sound_driver(gives_up)});
            }
            use_disc(files);
            fail_after(120, "a load or a call never ended\n");
            std::string failed;
            u32 bound_before = 0xE0000;
            if (c.after_a_running_driver) {
                const std::string first = load_driver();
                if (first.find("started: 0") == std::string::npos) failed += "the first driver does not run:\n" + first;
                bound_before = bind_driver();
            }
            std::string log = load_driver(c.after_a_running_driver ? "RSSD.IRX" : "SSD.IRX", !c.busy_beside);
            if (log.find("could not run: the sound effects stay silent") == std::string::npos)
                failed += "the driver's start did not give up:\n" + log;
            if (c.busy_beside && log.find("threads still busy after 200 ms") == std::string::npos)
                failed += "the settle did not time out:\n" + log;
            // Only once a load has given the IOP its stacks, as the clock thread starts only then.
            if (c.busy_beside)
                std::thread([] {
                    for (;;) {
                        iop_clock_block();
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                }).detach();
            if (c.registers == REGISTERS_WHEN_LET) {
                if (log.find("RPC server") != std::string::npos) failed += "it registered before it was let:\n" + log;
                log = captured([&] { let_register(); });
            }
            if (log.find("did not stay resident: not bound") == std::string::npos)
                failed += "no registration of its server in:\n" + log;
            const u32 receive = bind_driver(c.server);
            if (c.answers != NO_SERVER && receive != bound_before)
                failed += "the server is bound to " + hex(receive) + ", no longer to " + hex(bound_before) + "\n";
            const std::string answers = three_calls(c.server, receive);
            if (answers != c.answers) failed += "the calls answered" + answers + ", not" + c.answers + "\n";

            log = load_driver("LATER\\SSD.IRX", !c.busy_beside);
            if (log.find("LATER\\SSD.IRX;1 started: 0") == std::string::npos) failed += "the later driver does not run:\n" + log;
            const u32 receive_then = bind_driver(c.server);
            if (c.answers != NO_SERVER && receive_then != bound_before)
                failed += "after the later driver's load the server is bound to " + hex(receive_then) + ", no longer to " +
                          hex(bound_before) + "\n";
            // The host replacement's reply counter goes on.
            const char* due_then = c.answers == RSSD ? " 3:4 3:5 3:6" : c.answers;
            const std::string answers_then = three_calls(c.server, receive_then);
            if (answers_then != due_then)
                failed += "after the later driver's load the calls answered" + answers_then + ", not" + due_then + "\n";
            return failed;
        };
        EXPECT_EXIT(end_child(run()), ::testing::ExitedWithCode(0), "") << c.name;
    }
}

// A driver that runs, loaded after one that did not stay resident, answers the guest's calls with
// its own server: the RPC loop of the first, which keeps its threads and its record of the server
// and is made ready by every call too, finds no call of its own.
TEST_F(ModuleTest, ADriverThatRunsAfterOneThatDidNotStayResidentAnswersWithItsOwnServer) {
    DriverShape gives_up;
    gives_up.resident = false;
    const DriverShape runs;
    use_drivers(gives_up, &runs);
    std::string log = load_driver();
    EXPECT_NE(log.find("did not stay resident: not bound"), std::string::npos) << log;
    log = load_driver("RSSD.IRX");
    EXPECT_NE(log.find("cdrom0:\\RSSD.IRX;1 started: 0"), std::string::npos) << log;
    const u32 receive = bind_driver();
    EXPECT_NE(receive, 0xE0000u);
    EXPECT_EQ(three_calls(0x900, receive), " 3:42 3:43 3:44");
}

// On the wall clock a second driver loads beside the first, whose threads wait, after the loader's
// settle, and both answer.
TEST_F(ModuleTest, ASecondDriverLoadsBesideTheFirstOnTheWallClock) {
    DriverShape second;
    second.server = 0x902;
    use_drivers({}, &second);
    std::string log = load_driver();
    u32 first = bind_driver();
    log += load_driver("RSSD.IRX");
    EXPECT_NE(log.find("cdrom0:\\SSD.IRX;1 started: 0"), std::string::npos) << log;
    EXPECT_NE(log.find("cdrom0:\\RSSD.IRX;1 started: 0"), std::string::npos) << log;
    EXPECT_NE(log.find("RPC server 902: function"), std::string::npos) << log;
    EXPECT_EQ(log.find("threads still busy"), std::string::npos) << log;
    u32 receives[2] = {first, bind_driver(0x902)};
    const u32 servers[2] = {0x900, 0x902};
    for (int i = 0; i < 2; ++i) {
        g.send_data(le_words({40 + (u32)i}), receives[i]);
        g.call(servers[i], 3, 4, GuestSif::ANSWER, 16);
        serve_ee();
        EXPECT_EQ(answer(0), 3u) << std::hex << servers[i];
        EXPECT_EQ(answer(1), 41u + i) << std::hex << servers[i];
    }
}

}  // namespace

namespace {

// On the wall clock a driver thread that never waits holds the IOP mutex for as long as it runs:
// the loader's settle gives up after its 200 ms, a module call comes in beside it, a second driver
// loads beside it and answers, and the thread runs on through all of it. The IOP's blocks are
// driven here a block a millisecond, as the clock thread gives them.
TEST_F(ModuleTest, ADriverThreadThatNeverWaitsLetsCallsAndASecondLoadInOnTheWallClock) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [&]() -> std::string {
        DriverShape busy, second;
        busy.busy_thread = true;
        second.server = 0x902;
        use_drivers(busy, &second);
        fail_after(120, "a load or a call beside the busy thread never ended\n");
        std::string failed, log = load_driver("SSD.IRX", false);
        if (log.find("threads still busy after 200 ms") == std::string::npos) failed += "the settle did not give up:\n" + log;
        // Only once the load has given the IOP its stacks, as the clock thread starts only then: a
        // tick before it would make them beside the load.
        std::thread([] {
            for (;;) {
                iop_clock_block();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }).detach();
        u32 receives[2] = {bind_driver(), 0};
        auto ask = [&](u32 server, u32 receive) {
            g.send_data(le_words({7}), receive);
            g.call(server, 4, 4, GuestSif::ANSWER, 20);
            serve_ee();
            if (answer(0) != 4 || answer(1) != 8) failed += "no answer from server " + std::to_string(server) + "\n";
            return answer(4);
        };
        const u32 turns = ask(0x900, receives[0]);
        log = load_driver("RSSD.IRX", false);
        if (log.find("cdrom0:\\RSSD.IRX;1 started: 0") == std::string::npos) failed += "no second start in:\n" + log;
        receives[1] = bind_driver(0x902);
        ask(0x902, receives[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (ask(0x900, receives[0]) <= turns) failed += "the busy thread no longer runs\n";
        return failed;
    };
    EXPECT_EXIT(end_child(run()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
