// Kernel calls served on the test's own host thread, where no guest thread holds the turn: the
// results and failure codes of the calls that do not block, the logs, SetSyscall overrides and
// the SIF calls.
#include <gtest/gtest.h>

#include <string>

#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/log.h"
#include "tests/runtime/kernel_scenario.h"

namespace {

using namespace kscenario;

// Kernel state belongs to the process, not to the fixture, so it is reset both before and after
// each test. The tests expect slots and ids to count up from the first free one, which a leftover
// handler, thread or semaphore would shift.
class KernelCalls : public ::testing::Test {
protected:
    void SetUp() override {
        // The threadsafe style starts the test program afresh for a death test's child instead of
        // continuing from a bare fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ee_kernel_reset();
    }
    void TearDown() override { ee_kernel_reset(); }
    // Loads all four argument registers, so an omitted argument is 0 and never a leftover of the
    // previous call. $t0 is not loaded; a test that needs it sets it itself.
    s32 call(s32 number, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0) {
        return kcall(&h.ctx, number, a0, a1, a2, a3);
    }
    testing_support::GuestHarness h{testing_support::synthetic_program};
};

TEST_F(KernelCalls, SetupThreadAndSetupHeap) {
    ::testing::internal::CaptureStderr();
    // A stack of FFFFFFFF asks for the top of memory: 0x2000000 - 0x10000 gives the base
    // 0x1FF0000, and $sp starts 0x40 below the top, at 0x1FFFFC0.
    EXPECT_EQ(call(SETUP_THREAD, 0x00500000, 0xFFFFFFFF, 0x10000), 0x1FFFFC0);
    std::vector<u32> t = thread_status(&h.ctx, 1);
    EXPECT_EQ(t[2], 0x1FF0000u);  // stack base
    EXPECT_EQ(t[3], 0x10000u);
    EXPECT_EQ(t[4], 0x00500000u);  // gp
    // With size FFFFFFFF the heap runs up to the stack base set above; with a real size it ends at
    // start plus size, 0x600000 + 0x100000 = 0x700000.
    EXPECT_EQ(call(SETUP_HEAP, 0x00600000, 0xFFFFFFFF), 0x1FF0000);
    EXPECT_EQ(call(END_OF_HEAP), 0x1FF0000);
    EXPECT_EQ(call(SETUP_HEAP, 0x00600000, 0x100000), 0x700000);
    EXPECT_EQ(call(END_OF_HEAP), 0x700000);
    // An explicit stack is used where it is given: 0x200000 + 0x8000 - 0x40 = 0x207FC0.
    EXPECT_EQ(call(SETUP_THREAD, 0, 0x00200000, 0x8000), 0x207FC0);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("SetupThread(gp=00500000, stack=FFFFFFFF, size=10000) -> sp 01FFFFC0\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("SetupHeap(00600000, FFFFFFFF) -> end 01FF0000\n"), std::string::npos) << log;
}

TEST_F(KernelCalls, InterruptMaskResults) {
    // The rows run in order on the same masks, so they can't be rearranged. A result of 1 means
    // the call changed the cause's bit, 0 that it was already so. Causes wrap at 32: 34 finds
    // cause 2 already enabled, and enabling 37 is what lets the last row disable 5.
    struct Case {
        s32 number;
        u32 cause;
        s32 result;
    } cases[] = {
        {ENABLE_INTC, 2, 1},  {ENABLE_INTC, 2, 0},  {-26, 34, 0},          {DISABLE_INTC, 2, 1},
        {DISABLE_INTC, 2, 0}, {-27, 3, 0},          {ENABLE_DMAC, 5, 1},   {-28, 5, 0},
        {DISABLE_DMAC, 5, 1}, {-29, 5, 0},          {ENABLE_DMAC, 37, 1},  {DISABLE_DMAC, 5, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(call(c.number, c.cause), c.result) << c.number << " " << c.cause;
}

// The handler tests need only an address that resolves to a name in the log, so the body is empty.
void handler(GuestContext*, u32) {}

TEST_F(KernelCalls, HandlerTablesHold64AndReuseFreedSlots) {
    h.add(0x00100100, handler, "handler");
    ::testing::internal::CaptureStderr();
    // Slots are handed out from 0 upwards, and the result is the slot number.
    for (s32 i = 0; i < 64; ++i) ASSERT_EQ(call(ADD_INTC_HANDLER, 2, 0x00100100, 0, 7), i);
    EXPECT_EQ(call(ADD_INTC_HANDLER, 2, 0x00100100), -1);
    EXPECT_EQ(call(ADD_DMAC_HANDLER, 3, 0x00100100), 0);  // a table of its own
    EXPECT_EQ(call(REMOVE_INTC_HANDLER, 9, 64 + 17), 0);  // slot 17 (the index wraps at 64; the cause is not compared)
    // Slot 17 is the only free one, so getting it back proves both the wrap of 81 to 17 and the
    // removal under another cause.
    EXPECT_EQ(call(ADD_INTC_HANDLER, 3, 0x00100100), 17);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("AddIntcHandler(cause 2, 00100100 handler) = 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("AddIntcHandler(cause 2, 00100100 handler) = -1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("AddDmacHandler(cause 3, 00100100 handler) = 0\n"), std::string::npos) << log;
}

TEST_F(KernelCalls, ThreadAndSemaphoreTablesFill) {
    u32 block = 0x00300000;
    // CreateThread's block: entry at +4, stack at +8, its size at +12, gp at +16 and priority at
    // +20. The words at +28 and +32 are only checked to come back in the status.
    st<u32>(&h.ctx, block + 4, 0x00100100);
    st<u32>(&h.ctx, block + 8, 0x00400000);
    st<u32>(&h.ctx, block + 12, 0x1000);
    st<u32>(&h.ctx, block + 16, 0x00500000);
    st<s32>(&h.ctx, block + 20, 17);
    st<u32>(&h.ctx, block + 28, 0xA77);
    st<u32>(&h.ctx, block + 32, 0x0F7);
    g_verbosity = 0;
    // Ids start at 1, so 255 threads fill the table and the next creation fails.
    for (s32 id = 1; id < 256; ++id) ASSERT_EQ(call(CREATE_THREAD, block), id);
    EXPECT_EQ(call(CREATE_THREAD, block), -1);
    g_verbosity = 1;
    std::vector<u32> t = thread_status(&h.ctx, 200);
    // Word 0 is 0x10 for a thread created but not started, the priority 17 comes back twice, and
    // the final 2 is the call's result rather than a status word.
    std::vector<u32> want = {0x10, 0x00100100, 0x00400000, 0x1000, 0x00500000, 17, 17, 0xA77, 0x0F7, 0, 0, 0, 2};
    EXPECT_EQ(t, want);
    EXPECT_EQ(call(DELETE_THREAD, 300), 0);  // out of range: nothing
    // Still full: 300 was not reduced to its low 8 bits, 44, as a semaphore id would be.
    EXPECT_EQ(call(CREATE_THREAD, block), -1);
    EXPECT_EQ(call(DELETE_THREAD, 77), 0);
    EXPECT_EQ(call(CREATE_THREAD, block), 77);
    EXPECT_EQ(call(REFER_THREAD_STATUS, 256, 0x00300100), 0);  // no such thread: nothing written

    for (s32 id = 1; id < 256; ++id) ASSERT_EQ(create_sema(&h.ctx, 3, 5), id);
    EXPECT_EQ(create_sema(&h.ctx, 0), -1);
    EXPECT_EQ(call(DELETE_SEMA, 0x100 + 9), 0);  // the id's low 8 bits
    EXPECT_EQ(create_sema(&h.ctx, 1, 2), 9);
    EXPECT_EQ(sema_status(&h.ctx, 9), (std::vector<s32>{1, 2, 1, 0}));
}

TEST_F(KernelCalls, SemaphoresWithoutBlocking) {
    s32 s = create_sema(&h.ctx, 0, 1);
    // Polling an empty semaphore gives -419 in both the normal and the interrupt form, and leaves
    // the count at 0.
    EXPECT_EQ(call(POLL_SEMA, (u32)s), -419);
    EXPECT_EQ(call(-70, (u32)s), -419);
    EXPECT_EQ(sema_status(&h.ctx, s)[0], 0);
    // The id's low 8 bits pick the semaphore, yet the result is the plain id, unlike PollSema
    // below. Two signals take the count from 0 to 2 although the maximum is 1.
    EXPECT_EQ(call(SIGNAL_SEMA, (u32)s + 0x300), s);  // the maximum is not enforced
    EXPECT_EQ(call(-67, (u32)s), s);
    EXPECT_EQ(sema_status(&h.ctx, s)[0], 2);
    EXPECT_EQ(call(POLL_SEMA, (u32)s + 0x100), s + 0x100);  // the result is $a0 as given
    // The poll took the count from 2 to 1, so this wait finds one left and returns at once with
    // the count at 0.
    EXPECT_EQ(call(WAIT_SEMA, (u32)s), s);
    EXPECT_EQ(sema_status(&h.ctx, s)[0], 0);
    ::testing::internal::CaptureStderr();
    // The count is 0 now, but the host thread can't be put to sleep by the guest scheduler: the
    // call logs that and returns as if it had succeeded.
    EXPECT_EQ(call(WAIT_SEMA, (u32)s), s);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("WaitSema(" + std::to_string(s) + ") outside a thread would block"), std::string::npos) << log;
    EXPECT_EQ(call(REFER_SEMA_STATUS, (u32)s, 0), s);  // no record: nothing written at 0
}

TEST_F(KernelCalls, SmallServices) {
    // The filler shows that the 576 read below was really written by a call.
    st<u32>(&h.ctx, 0x00300000, 0xDEADBEEF);
    EXPECT_EQ(call(74, 0x00300000), 0);
    EXPECT_EQ(call(75, 0x00300000), 0);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x00300000), 576u);
    for (s32 n : {100, 104, -104, 115, 124, 126}) EXPECT_EQ(call(n, 1, 2, 3), 0) << n;
    // 112 reads a value that 113 replaces, returning the old one. The interrupt forms work on the
    // same value: -112 sees the 0x1234 that 113 stored, and -113 puts 0xFF00 back.
    EXPECT_EQ(call(112), 0xFF00);
    EXPECT_EQ(call(113, 0x1234), 0xFF00);
    EXPECT_EQ(call(-112), 0x1234);
    EXPECT_EQ(call(-113, 0xFF00), 0x1234);
    EXPECT_EQ(call(127), 0x2000000);
    EXPECT_EQ(call(GET_THREAD_ID), -1);  // no guest thread holds the turn
    // Reads the full $v0 left by the call just above, so no other call may come between them.
    EXPECT_EQ(guest::reg64(&h.ctx, V0), 0xFFFFFFFFFFFFFFFFull);  // results are sign-extended
}

TEST_F(KernelCalls, SetGsCrtChoosesTheClock) {
    EXPECT_EQ(vblank_period_ns(), 20000000);  // 50 Hz until the guest chooses
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(call(SET_GS_CRT, 1, 2, 1), 0);
    EXPECT_EQ(video_60hz(), 1u);
    // 60 Hz here is the NTSC rate, 60000/1001 fields a second, hence 16683333 ns and not 16666667.
    EXPECT_EQ(vblank_period_ns(), 16683333);
    // Mode 7 leaves the 60 Hz clock in place; mode 3 then switches back to 50 Hz.
    call(SET_GS_CRT, 0, 7, 0);
    EXPECT_EQ(video_60hz(), 1u);
    call(SET_GS_CRT, 1, 3, 0);
    EXPECT_EQ(video_60hz(), 0u);
    EXPECT_EQ(vblank_period_ns(), 20000000);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("SetGsCrt(interlace=1, mode=2, field=1)\n"), std::string::npos) << log;
}

TEST_F(KernelCalls, UnservedNumbersAreLoggedEveryTime) {
    // The 0x100 bytes from 0x00100000 cover k_call_site, which is how the log comes to name
    // "caller".
    h.add(0x00100000, handler, "caller", 0x100);
    ::testing::internal::CaptureStderr();
    // The log line also prints $t0, which call() does not load.
    guest::set_reg(&h.ctx, T0, 0x55);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(call(6, 0x11, 0x22, 0x33, 0x44), 0);
    guest::set_reg(&h.ctx, T0, 0);
    EXPECT_EQ(call(-92, 1), 0);
    EXPECT_EQ(call(200), 0);
    EXPECT_EQ(call(0x7FFFFFFF), 0);
    std::string log = ::testing::internal::GetCapturedStderr();
    const std::string six =
        "syscall 0x6 (a0=00000011 a1=00000022 a2=00000033 a3=00000044 t0=00000055) from caller: not implemented\n";
    size_t first = log.find(six);
    ASSERT_NE(first, std::string::npos) << log;
    // Searching again past the first match demands a second copy, so a log that reported each
    // number once would fail.
    EXPECT_NE(log.find(six, first + 1), std::string::npos) << log;
    EXPECT_NE(log.find("syscall -0x5C (a0=00000001"), std::string::npos) << log;
    EXPECT_NE(log.find("syscall 0xC8 ("), std::string::npos) << log;
    EXPECT_NE(log.find("syscall 0x7FFFFFFF ("), std::string::npos) << log;
}

TEST_F(KernelCalls, VerboseCallTrace) {
    h.add(0x00100000, handler, "caller", 0x100);
    // The call trace appears at this verbosity; it is put back to 1 because the setting outlives
    // the test.
    g_verbosity = 3;
    ::testing::internal::CaptureStderr();
    call(-67, 5, 6, 7);
    g_verbosity = 1;
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[sys        0] thread -1: -0x43(5, 6, 7) from caller\n"), std::string::npos) << log;
}

u32 g_override_ra;
// Returns a value that the kernel's own 112 and 113 don't give here, and keeps $ra to show how an
// override is entered.
void override_fn(GuestContext* ctx, u32) {
    g_override_ra = guest::reg(ctx, RA);
    guest::ret(ctx, 0xABCD);
}

TEST_F(KernelCalls, SetSyscallOverridesTheNumber) {
    h.add(0x00100200, override_fn, "patch");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(call(SET_SYSCALL, 113, 0x00100200), 0);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x800 + 4 * 113), 0x00100200u);  // the guest's mirror of the table
    EXPECT_EQ(call(113, 0x77), 0xABCD);
    // The override is entered like a called function, with $ra on the instruction after the
    // syscall.
    EXPECT_EQ(g_override_ra, k_call_site + 4);
    // Getting 0xFF00 shows that the overridden call never stored its 0x77; this call does, and 112
    // reads it next.
    EXPECT_EQ(call(-113, 0x77), 0xFF00);  // the interrupt form still reaches the kernel
    EXPECT_EQ(call(112), 0x77);
    // A patch that is no guest function disables the number, logged on the 1st and 257th use.
    EXPECT_EQ(call(SET_SYSCALL, 112, 0x00700000), 0);
    for (int i = 0; i < 257; ++i) EXPECT_EQ(call(112), 0);
    // A handler of 0 gives the number back to the kernel's own service.
    EXPECT_EQ(call(SET_SYSCALL, 112, 0), 0);
    EXPECT_EQ(call(112), 0x77);
    // Nor is a patch in the 256 bytes below the first function's.
    EXPECT_EQ(call(SET_SYSCALL, 111, 0x00100100), 0);
    EXPECT_EQ(call(111), 0);
    EXPECT_EQ(call(SET_SYSCALL, 300, 0x00100200), 0);  // beyond the table: only logged
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("SetSyscall(113, 00100200 patch)\n"), std::string::npos) << log;
    const std::string skipped = "syscall 112 -> kernel patch at 00700000: skipped (HLE)\n";
    size_t first = log.find(skipped);
    ASSERT_NE(first, std::string::npos) << log;
    size_t second = log.find(skipped, first + 1);
    ASSERT_NE(second, std::string::npos) << log;
    // There must be no third line: 257 uses log exactly two.
    EXPECT_EQ(log.find(skipped, second + 1), std::string::npos) << log;
    EXPECT_NE(log.find("syscall 111 -> kernel patch at 00100100: skipped (HLE)\n"), std::string::npos) << log;
}

TEST_F(KernelCalls, SifCalls) {
    sif_init_registers();
    // 122 reads a register and 121 writes one; registers 2 and 4 start with the values set by
    // sif_init_registers.
    EXPECT_EQ(call(122, 2), 0x1F000);
    EXPECT_EQ(call(122, 4), 0x70000);
    EXPECT_EQ(call(121, 4, 0x5), 0);
    EXPECT_EQ(call(122, 4), 0x70005);  // registers 3 and 4 collect bits
    call(121, 3, 0x10);
    call(121, 3, 0x01);
    EXPECT_EQ(call(122, 3), 0x11);
    // Register 6 is simply overwritten: the same two writes that gave 0x11 in register 3 leave
    // 0x01.
    call(121, 6, 0x10);
    call(121, 6, 0x01);
    EXPECT_EQ(call(122, 6), 0x01);
    call(121, 0x80000002, 0x99);  // software register 2
    EXPECT_EQ(call(122, 0x80000002), 0x99);
    EXPECT_EQ(call(122, 0xFFFFFFE2), 0x99);  // the same register: the low 5 bits count
    // The top bit selects a separate bank, so writing software register 2 left this one alone.
    EXPECT_EQ(call(122, 2), 0x1F000);
    // A write to register 8 is accepted but reads back as 0.
    call(121, 8, 0x5);
    EXPECT_EQ(call(122, 8), 0);
    EXPECT_EQ(call(118), -1);
    EXPECT_EQ(call(-118), -1);
    EXPECT_EQ(call(120), 0);

    // Each descriptor goes to the SIF link; the result counts the calls.
    u32 d = 0x00300000;
    for (u32 i = 0; i < 2; ++i) {
        st<u32>(&h.ctx, d + 16 * i, 0x00310000 + 0x100 * i);
        st<u32>(&h.ctx, d + 16 * i + 4, 0x00080000 + 0x100 * i);
        st<u32>(&h.ctx, d + 16 * i + 8, 64);
    }
    EXPECT_EQ(call(119, d, 2), 1);
    // The interrupt form shares the counter, and a call with no descriptors still counts.
    EXPECT_EQ(call(-119, d, 0), 2);
    EXPECT_EQ(call(119, d, 1), 3);
}

TEST_F(KernelCalls, AlarmSlots) {
    h.add(0x00100100, handler, "alarm");
    for (s32 i = 0; i < 64; ++i) ASSERT_EQ(call(SET_ALARM, 1000, 0x00100100, (u32)i), i);
    // -30 draws on the same slots as SetAlarm, and -31 below frees them as ReleaseAlarm does.
    EXPECT_EQ(call(-30, 1000, 0x00100100), -1);
    EXPECT_EQ(call(RELEASE_ALARM, 64), 0);  // beyond the slots: nothing
    // Still full, so 64 did not wrap to slot 0 as a handler index would.
    EXPECT_EQ(call(-30, 1000, 0x00100100), -1);
    EXPECT_EQ(call(-31, 40), 0);
    EXPECT_EQ(call(SET_ALARM, 1000, 0x00100100), 40);
}

using KernelCallsDeathTest = KernelCalls;

TEST_F(KernelCallsDeathTest, ExitEndsTheProcessWithTheCode) {
    // The closing $ requires the Exit line to be the last output.
    EXPECT_EXIT(call(EXIT, 7), ::testing::ExitedWithCode(7), "Exit\\(7\\)\n$");
    EXPECT_EXIT(call(EXIT, 0), ::testing::ExitedWithCode(0), "Exit\\(0\\)");
}

TEST_F(KernelCallsDeathTest, ExitThreadNeedsAGuestThread) {
    // With no guest thread to end, the call is fatal and the process exits with 1.
    EXPECT_EXIT(call(EXIT_THREAD), ::testing::ExitedWithCode(1), "FATAL \\(thread -1\\): ExitThread outside a guest thread");
}

}  // namespace
