// Interrupt delivery (vertical blank, DMAC completions, alarms, their order and registers), the
// memory watch, COP0 and the EE timers; then delivery to running guest threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "runtime/guest.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/kernel_internal.h"
#include "runtime/log.h"
#include "runtime/runtime.h"
#include "tests/runtime/kernel_scenario.h"

namespace {

using namespace kscenario;

constexpr u32 FN_A = 0x00100100, FN_B = 0x00100200, FN_HANDLER = 0x00100300, FN_ALARM = 0x00100400;

std::string g_seen;  // what the handlers saw, one word per run

void record_handler(GuestContext* ctx, u32) {
    char w[96];
    snprintf(w, sizeof w, "h%u(a1=%X a2=%X ra=%X sp=%X gp=%X)", guest::arg<0>(ctx), guest::arg<1>(ctx),
             guest::arg<2>(ctx), guest::reg(ctx, RA), guest::reg(ctx, SP), guest::reg(ctx, GP));
    g_seen += w;
}

void record_alarm(GuestContext* ctx, u32) {
    char w[64];
    snprintf(w, sizeof w, "alarm%u(hsync=%u arg=%X)", guest::arg<0>(ctx), guest::arg<1>(ctx), guest::arg<2>(ctx));
    g_seen += w;
}

class Interrupts : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        runtime_connect();
        ee_kernel_reset();
        g_seen.clear();
        events.clear();
        h.install({{FN_HANDLER, 0x10, record_handler, "handler"}, {FN_ALARM, 0x10, record_alarm, "alarm"}});
    }
    void TearDown() override { ee_kernel_reset(); }
    s32 call(s32 number, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0) {
        return kcall(&h.ctx, number, a0, a1, a2, a3);
    }
    void vblank() {
        vblank_tick();
        kernel_poll();
    }
    testing_support::GuestHarness h{testing_support::synthetic_program};
};

TEST_F(Interrupts, TwoTicksBeforeADeliveryAreOneVerticalBlank) {
    call(ADD_INTC_HANDLER, 2, FN_HANDLER, 0, 0x22);
    call(ADD_INTC_HANDLER, 3, FN_HANDLER, 0, 0x33);
    call(ENABLE_INTC, 2);
    call(ENABLE_INTC, 3);
    ::testing::internal::CaptureStderr();
    vblank_tick();
    vblank_tick();
    EXPECT_EQ(interrupt_pending(), 1u);
    kernel_poll();
    EXPECT_EQ(interrupt_pending(), 0u);
    EXPECT_EQ(vblank_count(), 1u);
    EXPECT_EQ(kernel::hsync_count(), 312u);  // one 50 Hz frame
    EXPECT_EQ(g_seen, "h2(a1=22 a2=0 ra=0 sp=80000 gp=0)h3(a1=33 a2=0 ra=0 sp=80000 gp=0)");
    kernel_poll();  // nothing pending: nothing runs
    EXPECT_EQ(vblank_count(), 1u);
    call(SET_GS_CRT, 0, 2, 0);
    vblank();
    EXPECT_EQ(vblank_count(), 2u);
    EXPECT_EQ(kernel::hsync_count(), 312u + 262u);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("first INTC interrupt 2 -> 00100300\n"), std::string::npos) << log;
    EXPECT_NE(log.find("first INTC interrupt 3 -> 00100300\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("first INTC interrupt 2", log.find("first INTC interrupt 2") + 1), std::string::npos) << log;
}

TEST_F(Interrupts, DisabledCausesAndRemovedHandlersDoNotRun) {
    call(ADD_INTC_HANDLER, 2, FN_HANDLER, 0, 1);
    s32 slot = call(ADD_INTC_HANDLER, 2, FN_HANDLER, 0, 2);
    vblank();  // cause 2 is not enabled
    EXPECT_EQ(g_seen, "");
    call(ENABLE_INTC, 2);
    call(REMOVE_INTC_HANDLER, 2, (u32)slot);
    vblank();
    EXPECT_EQ(g_seen, "h2(a1=1 a2=0 ra=0 sp=80000 gp=0)");
}

TEST_F(Interrupts, DmacCompletions) {
    for (u32 ch : {2u, 3u, 5u}) call(ADD_DMAC_HANDLER, ch, FN_HANDLER, 0, 0xD0 + ch);
    call(ENABLE_DMAC, 3);
    call(ENABLE_DMAC, 5);
    raise_dmac_interrupt(2);  // disabled: dropped
    kernel_poll();
    call(ENABLE_DMAC, 2);
    kernel_poll();  // and not brought back by enabling it
    EXPECT_EQ(g_seen, "");
    raise_dmac_interrupt(35);  // channel 3: the number's low 5 bits
    raise_dmac_interrupt(2);
    raise_dmac_interrupt(5);  // SIF0 completions come through the SIF link only
    kernel_poll();
    EXPECT_EQ(g_seen, "h2(a1=D2 a2=0 ra=0 sp=80000 gp=0)h3(a1=D3 a2=0 ra=0 sp=80000 gp=0)");
    g_seen.clear();
    call(DISABLE_DMAC, 5);
    ::testing::internal::CaptureStderr();
    sif0_interrupt(nullptr);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("SIF0 interrupt while DMAC channel 5 is disabled\n"), std::string::npos) << log;
    EXPECT_EQ(g_seen, "h5(a1=D5 a2=0 ra=0 sp=80000 gp=0)");
}

TEST_F(Interrupts, DeliveryOrderIsDmacThenVerticalBlankThenAlarms) {
    call(ADD_INTC_HANDLER, 3, FN_HANDLER);
    call(ADD_INTC_HANDLER, 2, FN_HANDLER);
    call(ADD_DMAC_HANDLER, 4, FN_HANDLER);
    call(ENABLE_INTC, 2);
    call(ENABLE_INTC, 3);
    call(ENABLE_DMAC, 4);
    call(SET_ALARM, 0, FN_ALARM, 0xA);
    vblank_tick();
    raise_dmac_interrupt(4);
    kernel_poll();
    EXPECT_EQ(g_seen,
              "h4(a1=0 a2=0 ra=0 sp=80000 gp=0)h2(a1=0 a2=0 ra=0 sp=80000 gp=0)h3(a1=0 a2=0 ra=0 sp=80000 gp=0)"
              "alarm0(hsync=312 arg=A)");
}

// What the units above register at start-up, faked: a SIF link holding packets, the
// vertical-blank hooks on both sides of the INTC handlers, the display mode.
u32 g_fake_packets;
int fake_pending() { return (int)g_fake_packets; }
void fake_poll(GuestContext*) {}
void fake_deliver(GuestContext* ctx, void (*each)(GuestContext*)) {
    for (; g_fake_packets; --g_fake_packets) {
        g_seen += "packet ";
        each(ctx);
    }
}
void fake_transfer(GuestContext*, u32 source, u32 destination, u32 size) {
    char w[48];
    snprintf(w, sizeof w, "dma(%X>%X,%X) ", source, destination, size);
    g_seen += w;
}
void fake_mode(u32 interlace, u32 mode, u32 field) { g_seen += "mode(" + std::to_string(interlace) + "," + std::to_string(mode) + "," + std::to_string(field) + ") "; }
void before_handlers(GuestContext*) { g_seen += "before "; }
void after_handlers(GuestContext*) { g_seen += "after "; }

// The registrations live for the process: the scenario runs in a child.
TEST_F(Interrupts, RegisteredSourcesKeepTheirPlacesInTheOrder) {
    EXPECT_EXIT(
        {
            kernel_attach_sif(SifLink{fake_transfer, fake_poll, fake_pending, fake_deliver});
            kernel_attach_display_mode(fake_mode);
            add_vblank_hook(VBLANK_AFTER_HANDLERS, after_handlers);
            add_vblank_hook(VBLANK_BEFORE_HANDLERS, before_handlers);
            add_vblank_hook(VBLANK_BEFORE_HANDLERS, before_handlers);  // once is enough
            call(ADD_INTC_HANDLER, 2, FN_HANDLER, 0, 2);
            call(ADD_DMAC_HANDLER, 4, FN_HANDLER, 0, 4);
            call(ADD_DMAC_HANDLER, 5, FN_HANDLER, 0, 5);
            call(ENABLE_INTC, 2);
            call(ENABLE_DMAC, 4);
            call(ENABLE_DMAC, 5);
            call(SET_ALARM, 0, FN_ALARM, 0xA);
            g_seen.clear();
            vblank_tick();
            raise_dmac_interrupt(4);
            g_fake_packets = 1;
            kernel_poll();
            st<u32>(&h.ctx, 0x00200000, 0x1000);
            st<u32>(&h.ctx, 0x00200004, 0x2000);
            st<u32>(&h.ctx, 0x00200008, 0x40);
            call(119, 0x00200000, 1);  // SifSetDma of one transfer
            call(SET_GS_CRT, 1, 2, 0);
            const std::string want =
                "packet h5(a1=5 a2=0 ra=0 sp=80000 gp=0)h4(a1=4 a2=0 ra=0 sp=80000 gp=0)before "
                "h2(a1=2 a2=0 ra=0 sp=80000 gp=0)after alarm0(hsync=312 arg=A)dma(1000>2000,40) mode(1,2,0) ";
            if (g_seen != want) {
                fprintf(stderr, "seen: %s\n", g_seen.c_str());
                exit(1);
            }
            exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Interrupts, AlarmsFireWhenTheirHsyncCountIsReached) {
    call(SET_GS_CRT, 0, 2, 0);  // 262 h-syncs a frame
    EXPECT_EQ(call(SET_ALARM, 262, FN_ALARM, 1), 0);
    EXPECT_EQ(call(SET_ALARM, 263, FN_ALARM, 2), 1);
    EXPECT_EQ(call(SET_ALARM, 100, FN_ALARM, 3), 2);
    EXPECT_EQ(call(RELEASE_ALARM, 2), 0);
    vblank();
    EXPECT_EQ(g_seen, "alarm0(hsync=262 arg=1)");
    EXPECT_EQ(call(SET_ALARM, 0, FN_ALARM, 4), 0);  // the freed slot is taken again
    vblank();
    EXPECT_EQ(g_seen, "alarm0(hsync=262 arg=1)alarm0(hsync=524 arg=4)alarm1(hsync=524 arg=2)");
}

// A handler's own kernel calls and polls deliver nothing more: no nesting.
void nesting_handler(GuestContext* ctx, u32) {
    g_seen += "n";
    vblank_tick();
    kcall(ctx, -67, 1);
    kernel_poll();
}

// A counted loop polls before its first iteration and then once a stride: what is raised before
// it is delivered at once, what is raised in a whole stride at the start of the next, and what is
// raised in the last, partial one waits for the next poll. A body waiting for a handler's work
// leaves at the first iteration after the delivery.
u32 g_done;  // iterations the loop had run when the handler ran
std::vector<u32> g_delivered_at;
void count_handler(GuestContext*, u32) { g_delivered_at.push_back(g_done); }

TEST_F(Interrupts, ACountedLoopPollsBeforeItsFirstIterationAndOnceAStride) {
    h.install({{FN_HANDLER, 0x10, count_handler, "handler"}});
    call(ADD_INTC_HANDLER, 2, FN_HANDLER);
    call(ENABLE_INTC, 2);
    g_delivered_at.clear();
    g_done = 0;
    constexpr u32 S = guest::POLL_STRIDE;
    vblank_tick();
    guest::counted_loop(&h.ctx, 2 * S + 10, [&](u32 i) {
        if (i == 5 || i == 2 * S + 3) vblank_tick();
        g_done = i + 1;
    });
    EXPECT_EQ(g_delivered_at, (std::vector<u32>{0, S}));
    EXPECT_EQ(interrupt_pending(), 1u);
    kernel_poll();
    g_delivered_at.clear();
    g_done = 0;
    guest::counted_loop(&h.ctx, 1u << 30, [&](u32 i) {
        if (i == 5) vblank_tick();
        g_done = i + 1;
        return g_delivered_at.empty();
    });
    EXPECT_EQ(g_delivered_at, std::vector<u32>{S});
    EXPECT_EQ(g_done, S + 1);
    guest::counted_loop(&h.ctx, 0, [&](u32) { ADD_FAILURE() << "a loop of no iterations runs no body"; });
}

// A wait polls once every WAIT_STRIDE turns: a wait already done polls nothing, a handler raised
// during one runs at the next poll and the wait ends on the turn after it, and a word another
// thread writes ends it with no interrupt at all (each turn reads guest memory afresh).
constexpr u32 WAIT_WORD = 0x00180000;
void wait_word_handler(GuestContext* ctx, u32) {
    g_delivered_at.push_back(g_done);
    st<u32>(ctx, WAIT_WORD, 1);
}

TEST_F(Interrupts, AWaitPollsOnceAStrideAndSeesEachWriteOnItsTurn) {
    h.install({{FN_HANDLER, 0x10, wait_word_handler, "handler"}});
    call(ADD_INTC_HANDLER, 2, FN_HANDLER);
    call(ENABLE_INTC, 2);
    g_delivered_at.clear();
    constexpr u32 S = guest::WAIT_STRIDE;
    u32 turns = 0;
    auto waiting = [&] {
        g_done = turns++;
        if (turns == 10) vblank_tick();
        return ld<u32>(&h.ctx, WAIT_WORD) == 0;
    };

    st<u32>(&h.ctx, WAIT_WORD, 1);
    vblank_tick();
    guest::wait_while(&h.ctx, waiting);
    EXPECT_EQ(turns, 1u);
    EXPECT_EQ(interrupt_pending(), 1u);  // a wait done at once does not poll
    kernel_poll();
    EXPECT_EQ(g_delivered_at, std::vector<u32>{0});

    g_delivered_at.clear();
    st<u32>(&h.ctx, WAIT_WORD, 0);
    turns = 0;
    guest::wait_while(&h.ctx, waiting);
    EXPECT_EQ(g_delivered_at, std::vector<u32>{S - 1});
    EXPECT_EQ(turns, S + 1);

    st<u32>(&h.ctx, WAIT_WORD, 0);
    std::thread writer([] {
        platform::sleep_ns(2'000'000);
        __atomic_store_n((u32*)(g_ram + WAIT_WORD), 1u, __ATOMIC_RELAXED);
    });
    guest::wait_while(&h.ctx, [&] { return ld<u32>(&h.ctx, WAIT_WORD) == 0; });
    writer.join();
    EXPECT_EQ(ld<u32>(&h.ctx, WAIT_WORD), 1u);
}

TEST_F(Interrupts, HandlersDoNotNest) {
    h.add(FN_A, nesting_handler, "nesting");
    call(ADD_INTC_HANDLER, 2, FN_A);
    call(ENABLE_INTC, 2);
    vblank();
    EXPECT_EQ(g_seen, "n");
    EXPECT_EQ(vblank_count(), 1u);
    EXPECT_EQ(interrupt_pending(), 1u);  // the handler's tick waits for the next poll
    kernel_poll();
    EXPECT_EQ(g_seen, "nn");
}

TEST_F(Interrupts, MemoryWatchPrintsFortyFrames) {
    setenv("KVORAN_WATCH", "4ff000,100,10", 1);
    st<u32>(&h.ctx, 0x004FF000, 0x00200000);
    st<u32>(&h.ctx, 0x00200010, 0xCAFEBABE);
    g_verbosity = 0;  // the watch prints whatever the verbosity
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 150; ++i) {
        if (i == 120) st<u32>(&h.ctx, 0x00200010, 0x12345678);
        vblank();
    }
    std::string log = ::testing::internal::GetCapturedStderr();
    g_verbosity = 1;
    unsetenv("KVORAN_WATCH");
    std::string want;
    for (u32 n = 100; n < 140; ++n) {
        char line[64];
        snprintf(line, sizeof line, "[watch %5u] 00200010 = %08X\n", n, n < 121 ? 0xCAFEBABE : 0x12345678);
        want += line;
    }
    EXPECT_EQ(log, want);
}

TEST_F(Interrupts, MemoryWatchOfAnUnreadableAddressSwitchesItselfOff) {
    setenv("KVORAN_WATCH", "40000000", 1);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) vblank();
    std::string log = ::testing::internal::GetCapturedStderr();
    unsetenv("KVORAN_WATCH");
    EXPECT_NE(log.find("KVORAN_WATCH: 40000000 cannot be read; the watch is off\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("[watch"), std::string::npos) << log;
}

// A counter read between two clock readings on each side of a pause: its advance must lie
// between the inner and the outer interval at the counter's rate. Retried when the host took
// so long that the counter could have wrapped.
template <class Read>
void expect_rate(Read read, double hz, u64 wrap, s64 pause_ns) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        s64 t0 = platform::monotonic_ns();
        u64 c0 = read();
        s64 t1 = platform::monotonic_ns();
        if (pause_ns >= 1000000) platform::sleep_ns(pause_ns);
        else while (platform::monotonic_ns() - t1 < pause_ns) {}  // a sleep this short overshoots
        s64 t2 = platform::monotonic_ns();
        u64 c1 = read();
        s64 t3 = platform::monotonic_ns();
        double lo = (double)(t2 - t1) * hz / 1e9 - 1, hi = (double)(t3 - t0) * hz / 1e9 + 1;
        if (hi >= (double)wrap) continue;
        u64 d = (c1 - c0) & (wrap - 1);
        EXPECT_GE((double)d, lo);
        EXPECT_LE((double)d, hi);
        return;
    }
    ADD_FAILURE() << "the host never ran the pause in time";
}

TEST_F(Interrupts, Cop0) {
    EXPECT_EQ(cop0_read(&h.ctx, 12), 0x70030C13u);
    EXPECT_EQ(cop0_read(&h.ctx, 15), 0x2E20u);
    for (u32 r : {0u, 6u, 8u, 13u, 14u, 28u}) EXPECT_EQ(cop0_read(&h.ctx, r), 0u) << r;
    ee_disable_interrupts(&h.ctx);
    EXPECT_EQ(cop0_read(&h.ctx, 12), 0x70020C13u);
    ee_enable_interrupts(&h.ctx);
    EXPECT_EQ(cop0_read(&h.ctx, 12), 0x70030C13u);
    cop0_write(&h.ctx, 12, 0x1234);
    cop0_write(&h.ctx, 9, 5);
    cop0_write(&h.ctx, 15, 5);
    EXPECT_EQ(cop0_read(&h.ctx, 12), 0x1234u);
    EXPECT_EQ(cop0_read(&h.ctx, 15), 0x2E20u);
    expect_rate([&] { return (u64)cop0_read(&h.ctx, 9); }, 294912000.0, 1ull << 32, 2000000);
}

TEST_F(Interrupts, EeTimerRegisters) {
    // Counting off: COUNT holds its low 16 bits.
    st<u32>(&h.ctx, 0x10000000, 0x12345);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x10000000), 0x2345u);
    EXPECT_EQ(ld<u32>(&h.ctx, 0xB0000000), 0x2345u);
    st<u32>(&h.ctx, 0x10000020, 0x1FFFF);
    st<u32>(&h.ctx, 0x10000030, 0x2AAAA);
    st<u32>(&h.ctx, 0x10001810, 0xFFFF);  // timer 3's MODE
    EXPECT_EQ(ld<u32>(&h.ctx, 0x10000020), 0xFFFFu);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x10000030), 0xAAAAu);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x10001810), 0x3FFu);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x10000010), 0u);
    u32 v = 0;
    EXPECT_EQ(ee_timer_read(0x10000040, &v), 0);  // not a timer register
    EXPECT_EQ(ee_timer_write(0x10000840, 1), 0);
    EXPECT_EQ(ee_timer_read(0x10002000, &v), 0);
    EXPECT_EQ(ee_timer_read(0x10000808, &v), 1);  // the offset's low four bits do not count

    // Counting at 576 kHz, then frozen by a MODE write that stops it.
    s64 counting = platform::monotonic_ns();
    st<u32>(&h.ctx, 0x10000800, 100);
    st<u32>(&h.ctx, 0x10000810, 0x82);
    expect_rate([] { return (u64)ee_timer_count(1); }, 576000.0, 65536, 5000000);
    st<u32>(&h.ctx, 0x10000810, 0x02);
    u32 frozen = ee_timer_count(1);
    s64 counted = platform::monotonic_ns() - counting;
    platform::sleep_ns(1000000);
    EXPECT_EQ(ee_timer_count(1), frozen);
    // At least the 5 ms pause at 576 kHz, unless a loaded machine took so long that it wrapped.
    if (100 + (double)counted * 576000.0 / 1e9 < 65536.0) {
        EXPECT_GE(frozen, 100u + 2880u);
    }
}

TEST_F(Interrupts, BusClockTimerAdvancesAbout147456PerMillisecond) {
    st<u32>(&h.ctx, 0x10000010, 0x80);
    expect_rate([] { return (u64)ee_timer_count(0); }, 147456000.0, 65536, 100000);
    st<u32>(&h.ctx, 0x10000010, 0x81);  // 9.216 MHz
    expect_rate([] { return (u64)ee_timer_count(0); }, 9216000.0, 65536, 1000000);
    st<u32>(&h.ctx, 0x10000010, 0x83);  // h-blank rate
    expect_rate([] { return (u64)ee_timer_count(0); }, 15625.0, 65536, 3000000);
}

// ---- The blanks' clock -------------------------------------------------------------------------

constexpr s64 PERIOD_50HZ = 20000000, PERIOD_60HZ = 16683333;

// A gate the tests open and close, and a unit beside the guest that waits for the console's time.
std::atomic<int> g_gate_open{1};
int test_gate() { return g_gate_open.load(); }

struct TestUnit {
    std::atomic<s64> waiting_for{0};  // 0 none, -1 busy
    std::atomic<s64> woke_at_time{-1};
    std::atomic<int> woke_at_blank{-1};
};
TestUnit g_unit;
int unit_at_rest() {
    const s64 w = g_unit.waiting_for.load();
    return w == 0 || (w > 0 && w > console_time_ns());
}

TEST_F(Interrupts, OnTheBlanksClockAGuestThatNeverWaitsTakesItsBlankWhenItsPollsUseOneUp) {
    set_console_clock(CLOCK_BLANKS);
    for (s64 period : {PERIOD_50HZ, PERIOD_60HZ}) {
        const u32 before = vblank_count();
        // Twice a blank's polls: a count that never takes the blank stops here, not in a loop for ever.
        const s64 most = 2 * (period / BLANK_POLL_NS + 1);
        s64 polls = 0;
        while (vblank_count() == before && polls < most) {
            guest::poll(&h.ctx);
            ++polls;
        }
        ASSERT_NE(vblank_count(), before) << "no blank in " << polls << " polls of a guest that never waits, at " << period;
        // The polls a blank's work may make, and the one past them that takes the blank.
        EXPECT_EQ(polls, period / BLANK_POLL_NS + 1) << period;
        call(SET_GS_CRT, 0, 2, 0);
        kernel_wait();  // a blank at 60 Hz: the work after it is a 60 Hz blank's
    }
    EXPECT_EQ(vblank_count(), 4u);
    EXPECT_EQ(console_time_ns(), PERIOD_50HZ + 3 * PERIOD_60HZ) << "each blank taken adds its own period";
}

TEST_F(Interrupts, OnTheBlanksClockTheGuestsClocksCountItsWorkWithinTheBlankAndTheUnitsSeeTheBlanksAlone) {
    set_console_clock(CLOCK_BLANKS);
    st<u32>(&h.ctx, 0x10000010, 0x80);  // timer 0 at the bus clock, 147.456 MHz
    const u32 timer0 = ee_timer_count(0);
    const u32 count0 = cop0_read(&h.ctx, 9);
    const s64 guest0 = guest_time_ns();
    platform::sleep_ns(3 * PERIOD_50HZ);  // the host's time is nothing to the console
    EXPECT_EQ(guest_time_ns(), guest0);
    EXPECT_EQ(ee_timer_count(0), timer0);
    for (int i = 0; i < 1000; ++i) guest::poll(&h.ctx);
    // A thousand polls: 100 microseconds of the console's work.
    EXPECT_EQ(guest_time_ns() - guest0, 1000 * BLANK_POLL_NS);
    EXPECT_EQ((u32)(ee_timer_count(0) - timer0) & 0xFFFF, 14745u);
    EXPECT_NEAR((double)(u32)(cop0_read(&h.ctx, 9) - count0), 29491.2, 1.0);
    EXPECT_EQ(console_time_ns(), 0) << "the units beside the guest see the blanks' time alone";
    kernel_wait();  // nothing pending: the next blank
    EXPECT_EQ(vblank_count(), 1u);
    EXPECT_EQ(guest_time_ns(), PERIOD_50HZ);
    EXPECT_EQ(console_time_ns(), PERIOD_50HZ);
}

TEST_F(Interrupts, OnTheBlanksClockAClosedGateHoldsTheBlankAndAUnitCatchesUpWithTheTimeBeforeItComes) {
    set_console_clock(CLOCK_BLANKS);
    g_gate_open = 0;
    g_unit.waiting_for = 0;
    g_unit.woke_at_time = -1;
    g_unit.woke_at_blank = -1;
    add_blank_gate(test_gate);
    add_blank_gate(test_gate);  // once is enough
    add_blank_gate(unit_at_rest);
    // The unit has something to do once the console's time reaches 20 ms.
    g_unit.waiting_for = PERIOD_50HZ;
    std::thread unit([] {
        console_time_wait(PERIOD_50HZ, nullptr);
        g_unit.waiting_for = -1;
        g_unit.woke_at_time = console_time_ns();
        g_unit.woke_at_blank = (int)vblank_count();
        platform::sleep_ns(PERIOD_50HZ);  // its work takes the host a while
        g_unit.waiting_for = 0;
        blank_clock_notify();
    });
    std::atomic<int> opened{0};
    std::thread opener([&] {
        platform::sleep_ns(3 * PERIOD_50HZ);
        opened = 1;
        g_gate_open = 1;
        blank_clock_notify();
    });
    kernel_wait();
    EXPECT_EQ(opened.load(), 1) << "the blank came through the closed gate";
    EXPECT_EQ(vblank_count(), 1u);
    EXPECT_EQ(g_unit.woke_at_time.load(), PERIOD_50HZ);
    EXPECT_EQ(g_unit.woke_at_blank.load(), 0) << "the blank came before the unit had caught up";
    EXPECT_EQ(g_unit.waiting_for.load(), 0);
    unit.join();
    opener.join();
}

TEST_F(Interrupts, OnTheBlanksClockACompletionRaisedBesideTheGuestComesWithTheNextBlank) {
    set_console_clock(CLOCK_BLANKS);
    call(ADD_DMAC_HANDLER, 2, FN_HANDLER, 0, 0xD2);
    call(ENABLE_DMAC, 2);
    std::thread gs_side([] { raise_dmac_interrupt(2); });
    gs_side.join();
    EXPECT_EQ(interrupt_pending(), 0u);
    kernel_poll();
    EXPECT_EQ(g_seen, "") << "the completion came at a poll the host's timing chose";
    kernel_wait();
    EXPECT_EQ(vblank_count(), 1u);
    EXPECT_EQ(g_seen, "h2(a1=D2 a2=0 ra=0 sp=80000 gp=0)");
}

// A thread that waits takes the next blank; one waiting on memory too, however long the wait;
// three blanks take at least two of the console's periods on the host (no faster than its pace).
void blank_counter(GuestContext* ctx, u32) { st<u32>(ctx, 0x00200000, ld<u32>(ctx, 0x00200000) + 1); }

s32 g_sema;

void waiting_main(GuestContext* ctx, u32) {
    set_console_clock(CLOCK_BLANKS);
    const s64 start = platform::monotonic_ns();
    s32 sema = create_sema(ctx, 0);
    g_sema = sema;
    kcall(ctx, ADD_INTC_HANDLER, 2, FN_B);
    kcall(ctx, ADD_INTC_HANDLER, 2, FN_HANDLER);
    kcall(ctx, ENABLE_INTC, 2);
    kcall(ctx, WAIT_SEMA, (u32)sema);  // no thread ready: the kernel takes the blank
    ev("w" + std::to_string(vblank_count()) + "@" + std::to_string(console_time_ns() / 1000000));
    const u32 seen = ld<u32>(ctx, 0x00200000);
    guest::wait_while(ctx, [&] { return ld<u32>(ctx, 0x00200000) == seen; });
    ev("m" + std::to_string(vblank_count()) + "@" + std::to_string(console_time_ns() / 1000000));
    kcall(ctx, WAIT_SEMA, (u32)sema);  // blank 2's signal, which found no thread waiting
    kcall(ctx, WAIT_SEMA, (u32)sema);
    ev("w" + std::to_string(vblank_count()));
    ev(platform::monotonic_ns() - start >= 2 * PERIOD_50HZ ? "paced" : "too fast");
    finish(ctx);
}

void signal_handler(GuestContext* ctx, u32) { kcall(ctx, -67, (u32)g_sema); }

TEST_F(Interrupts, OnTheBlanksClockAThreadThatWaitsTakesTheNextBlankAndSoDoesAWaitOnMemory) {
    EXPECT_EXIT(run(h, waiting_main, {{FN_B, 0x10, blank_counter, "counter"}, {FN_HANDLER, 0x10, signal_handler, "signal"}}),
                ::testing::ExitedWithCode(0), "events: w1@20 m2@40 w3 paced\n");
}

// ---- Delivery to running guest threads ------------------------------------------------------


void woken_thread(GuestContext* ctx, u32) {
    kcall(ctx, WAIT_SEMA, (u32)g_sema);
    ev("A");
}

void signalling_alarm(GuestContext* ctx, u32) {
    char w[64];
    snprintf(w, sizeof w, "h1(id=%d gp=%X)", kcall(ctx, -47), guest::reg(ctx, GP));
    ev(w);
    kcall(ctx, -67, (u32)g_sema);
    ev("h2");
}

void gp_handler(GuestContext* ctx, u32) {
    char w[32];
    snprintf(w, sizeof w, "i(gp=%X)", guest::reg(ctx, GP));
    ev(w);
}

void alarm_main(GuestContext* ctx, u32) {
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 10);
    guest::set_reg(ctx, GP, 0x00123450);
    g_sema = create_sema(ctx, 0);
    s32 a = create_thread(ctx, FN_A, 5);
    kcall(ctx, START_THREAD, (u32)a);
    kcall(ctx, ADD_INTC_HANDLER, 2, FN_HANDLER);
    kcall(ctx, ENABLE_INTC, 2);
    kcall(ctx, SET_ALARM, 0, FN_B);
    vblank_tick();
    ev("t");
    kcall(ctx, GET_THREAD_ID);  // delivers: the woken thread runs once the handler has returned
    ev("M");
    finish(ctx);
}

// The INTC handler gets the interrupted thread's $gp; the alarm finds it as that handler left it.
TEST_F(Interrupts, ISignalSemaFromAnAlarmHandlerSwitchesAtTheEndOfTheCall) {
    EXPECT_EXIT(run(h, alarm_main,
                    {{FN_A, 0x10, woken_thread, "woken"},
                     {FN_B, 0x10, signalling_alarm, "alarm"},
                     {FN_HANDLER, 0x10, gp_handler, "handler"}}),
                ::testing::ExitedWithCode(0), "events: t i\\(gp=123450\\) h1\\(id=1 gp=123450\\) h2 A M\n");
}

void poll_handler(GuestContext* ctx, u32) { kcall(ctx, -67, (u32)g_sema); }

void poll_main(GuestContext* ctx, u32) {
    kcall(ctx, CHANGE_THREAD_PRIORITY, 0, 10);
    g_sema = create_sema(ctx, 0);
    s32 a = create_thread(ctx, FN_A, 5);
    kcall(ctx, START_THREAD, (u32)a);
    kcall(ctx, ADD_INTC_HANDLER, 2, FN_B);
    kcall(ctx, ENABLE_INTC, 2);
    vblank_tick();
    u32 sum = 0;
    for (u32 i = 0; i < 1000; ++i) sum += ld<u32>(ctx, 0x00200000 + 4 * i);  // no poll: nothing is delivered
    ev("t" + std::to_string(sum));
    guest::poll(ctx);
    ev("M");
    finish(ctx);
}

TEST_F(Interrupts, AKernelPollDeliversAndPreempts) {
    EXPECT_EXIT(run(h, poll_main, {{FN_A, 0x10, woken_thread, "woken"}, {FN_B, 0x10, poll_handler, "handler"}}),
                ::testing::ExitedWithCode(0), "events: t0 A M\n");
}

void ticker(void*) {
    platform::sleep_ns(20000000);
    vblank_tick();
}

void idle_main(GuestContext* ctx, u32) {
    g_sema = create_sema(ctx, 0);
    kcall(ctx, ADD_INTC_HANDLER, 2, FN_B);
    kcall(ctx, ENABLE_INTC, 2);
    platform::start_thread(ticker, nullptr, 0, "ticker");
    kcall(ctx, WAIT_SEMA, (u32)g_sema);  // nothing else can run: the kernel waits for the tick
    ev("M" + std::to_string(vblank_count()));
    finish(ctx);
}

TEST_F(Interrupts, WhenNoThreadIsReadyTheKernelWaitsForInterrupts) {
    EXPECT_EXIT(run(h, idle_main, {{FN_B, 0x10, poll_handler, "handler"}}), ::testing::ExitedWithCode(0),
                "events: M1\n");
}

// Three ticks take at least 40 ms (60 ms at 50 Hz, less what passed before `start`), and they
// come, within half a minute however loaded the machine.
void clock_main(GuestContext* ctx, u32) {
    start_vblank_thread();
    s64 start = platform::monotonic_ns();
    while (vblank_count() < 3) {
        guest::poll(ctx);
        if (platform::monotonic_ns() - start > 30'000'000'000) break;
    }
    s64 ms = (platform::monotonic_ns() - start) / 1000000;
    ev(ms >= 40 && vblank_count() >= 3 ? "ticked" : "took " + std::to_string(ms) + " ms");
    finish(ctx);
}

TEST_F(Interrupts, TheVerticalBlankThreadTicksAt50HzFirst) {
    EXPECT_EXIT(run(h, clock_main), ::testing::ExitedWithCode(0), "events: ticked\n");
}

}  // namespace
