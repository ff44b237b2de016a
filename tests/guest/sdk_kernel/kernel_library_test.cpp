// The SDK kernel library over the real kernel: the timer service and its alarms, the IOP reset
// callback tables, the standard library's heap break, the kernel set-up's search and copies,
// the cache and cause helpers and the thread helpers' refusals.
#include "runtime/kernel.h"
#include "tests/guest/sdk_kernel/sdk_test.h"

namespace guest {
GUEST_DECLARE(func_001190F8);
GUEST_DECLARE(func_00119AA8);
GUEST_DECLARE(func_00119CD0);
GUEST_DECLARE(func_00119EF8);
GUEST_DECLARE(func_00119540);
GUEST_DECLARE(func_0011A538);
GUEST_DECLARE(func_0011A680);
GUEST_DECLARE(func_0011A700);
GUEST_DECLARE(func_0011A7B8);
GUEST_DECLARE(func_0010FD60);
GUEST_DECLARE(func_0010FE38);
GUEST_DECLARE(func_001187B0);
GUEST_DECLARE(func_00117EF0);
GUEST_DECLARE(func_00118A08);
GUEST_DECLARE(func_00118838);
GUEST_DECLARE(func_00118800);
GUEST_DECLARE(func_00118778);
GUEST_DECLARE(func_0010FF58);
GUEST_DECLARE(func_00110130);
GUEST_DECLARE(func_001105A8);
GUEST_DECLARE(DelayThread);
}  // namespace guest

namespace {

using namespace guest;
using namespace sdk_test;

constexpr u32 S = 0x003D7E88;  // TimerServiceState
constexpr u32 TIMER_MODE = 0x10001010, TIMER_COMP = 0x10001020;

class KernelLibraryTest : public SdkKernelTest {
protected:
    void SetUp() override {
        SdkKernelTest::SetUp();
        ee_kernel_reset();
        st<s32>(ctx(), S + 8, -1);
        st<s32>(ctx(), S + 28, -1);
        st<u32>(ctx(), TIMER_MODE, 0);  // the timer stopped, as at start
        mtc0(ctx(), COP0_STATUS, 0x70030C13);
    }
    u32 timer_setup() { return call(ctx(), func_00118FA0, 0, 2u); }
    u32 allocate() { return call(ctx(), func_00119920, 0); }
    u64 count(u32 id) {
        call(ctx(), func_00119EF8, 0, id);
        return ret64_of(ctx());
    }
    void usage(u32* used, u32* free_handles) {
        call(ctx(), func_00119AA8, 0, 0x00320000u, 0x00320004u);
        *used = ld<u32>(ctx(), 0x00320000);
        *free_handles = ld<u32>(ctx(), 0x00320004);
    }
};

TEST_F(KernelLibraryTest, TimerServiceSetUpOnceAndEnd) {
    EXPECT_EQ(timer_setup(), 0u);
    EXPECT_GE(ld<s32>(ctx(), S + 8), 0);
    EXPECT_EQ(ld<u32>(ctx(), TIMER_MODE) & 0x383, 0x382u);  // counting on bus clock / 256, both interrupts
    EXPECT_EQ(ld<u32>(ctx(), S + 20), 0x00505EC0u);
    EXPECT_EQ(timer_setup(), 0x80008001u);
    u32 id = allocate();
    EXPECT_EQ(call(ctx(), func_001190F8, 0), 0x80000010u);
    call(ctx(), func_00119A08, 0, id);
    EXPECT_EQ(call(ctx(), func_001190F8, 0), 0u);
    EXPECT_EQ(ld<s32>(ctx(), S + 8), -1);
    EXPECT_EQ(call(ctx(), func_001190F8, 0), 0x80008001u);
}

TEST_F(KernelLibraryTest, CounterHandlesAllocateFreeAndRefuseStaleIds) {
    timer_setup();
    std::vector<u32> ids;
    for (int i = 0; i < 128; ++i) ids.push_back(allocate());
    EXPECT_EQ(allocate(), 0x80008005u);
    u32 used, free_handles;
    usage(&used, &free_handles);
    EXPECT_EQ(used, 128u);
    EXPECT_EQ(free_handles, 0u);
    EXPECT_EQ(call(ctx(), func_00119A08, 0, ids[5]), 0u);
    EXPECT_EQ(call(ctx(), func_00119A08, 0, ids[5]), 0x80008002u);  // freed: its tag no longer matches
    u32 again = allocate();
    EXPECT_NE(again, ids[5]);
    EXPECT_EQ(again >> 10, ids[5] >> 10);  // the same record
    EXPECT_EQ(call(ctx(), func_00119BB8, 0, ids[5]), 0x80008002u);
    EXPECT_EQ(call(ctx(), func_00119A08, 0, 0xFFFFFFFFu), 0x80008002u);
    EXPECT_EQ(call(ctx(), func_00119A08, 0, 0x00001001u), 0x80008002u);  // no handle of the pool
}

TEST_F(KernelLibraryTest, StoppedHandlesKeepTheirCount) {
    timer_setup();
    u32 id = allocate();
    EXPECT_EQ(count(id), 0u);
    EXPECT_EQ(call(ctx(), func_00119BB8, 0, id), 0u);
    EXPECT_EQ(call(ctx(), func_00119BB8, 0, id), 1u);
    EXPECT_EQ(call(ctx(), func_00119CD0, 0, id), 1u);
    u64 stopped = count(id);
    EXPECT_EQ(count(id), stopped);
    EXPECT_EQ(call(ctx(), func_00119CD0, 0, id), 0u);
    call(ctx(), func_00119EF8, 0, 0x7FFFFFFFu);
    EXPECT_EQ(ret64_of(ctx()), ~0ull);
}

TEST_F(KernelLibraryTest, AlarmsShareACompareWhenClose) {
    timer_setup();
    u32 a = allocate(), b = allocate();
    call(ctx(), func_00119BB8, 0, a);
    call(ctx(), func_00119BB8, 0, b);
    u32 ha = (a >> 10) << 6, hb = (b >> 10) << 6;
    auto due = [&](u32 h) { return ld<u64>(ctx(), h + 32) + ld<u64>(ctx(), h + 16) - ld<u64>(ctx(), h + 24); };
    for (u64 gap : {(u64)0x7000, (u64)0x7400}) {
        call(ctx(), func_0011A040, 0, a, (u64)0x1000000, 0x00300000u, 1u);
        call(ctx(), func_0011A040, 0, b, (u64)0x1000000 + gap, 0x00300000u, 2u);
        EXPECT_EQ(ld<u32>(ctx(), S + 24), ha);  // sorted by due time
        EXPECT_EQ(ld<u32>(ctx(), ha), hb);
        EXPECT_EQ(ld<u32>(ctx(), hb + 4), ha);
        // Each alarm is due its delay after the timer's count when it was set, and the count runs on
        // in real time between the two calls: the due times stand the gap and that time apart. The
        // gap of 0x7000 lies 0x333 bus cycles (5.5 us) inside the bound of a shared compare, which
        // the calls take on a slow machine (under the sanitizers, most runs).
        u64 first = due(ha), second = due(hb);
        u32 comp = ld<u32>(ctx(), TIMER_COMP);
        EXPECT_EQ(comp, (u32)((second - first < 0x7333 ? second : first) >> 8) & 0xFFFF) << gap << " " << second - first;
    }
    // Removing the alarm takes the handle out of the list.
    call(ctx(), func_0011A040, 0, a, (u64)0, 0u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), S + 24), hb);
    // A stopped handle with an alarm is out of the list; freeing it leaves the list whole.
    call(ctx(), func_00119CD0, 0, b);
    EXPECT_EQ(ld<u32>(ctx(), S + 24), 0u);
    call(ctx(), func_0011A040, 0, a, (u64)0x2000000, 0x00300000u, 1u);
    EXPECT_EQ(call(ctx(), func_00119A08, 0, b), 0u);
    EXPECT_EQ(ld<u32>(ctx(), S + 24), ha);
}

TEST_F(KernelLibraryTest, OverflowInterruptOnlyRearms) {
    timer_setup();
    u32 id = allocate();
    call(ctx(), func_00119BB8, 0, id);
    st<s32>(ctx(), S + 28, 5);
    EXPECT_EQ(call(ctx(), func_00119540, 0, 11u, 0u, 0u), 0u);
    EXPECT_EQ(ld<s32>(ctx(), S + 28), -1);
    EXPECT_TRUE(interrupts_enabled(ctx()));
}

TEST_F(KernelLibraryTest, OneShotAlarmsTakeRecordsAndHandles) {
    timer_setup();
    std::vector<u32> alarms;
    for (int i = 0; i < 64; ++i) {
        u32 id = call(ctx(), func_0011A318, 0, (u64)147456, 0x00300000u, (u32)i);
        ASSERT_EQ(id & 1, 1u) << i;
        alarms.push_back(id);
    }
    u32 used, free_handles;
    usage(&used, &free_handles);
    EXPECT_EQ(call(ctx(), func_0011A318, 0, (u64)147456, 0x00300000u, 0u), 0x80008005u);
    usage(&used, &free_handles);
    EXPECT_EQ(used, 64u);  // the 65th took no handle
    EXPECT_EQ(call(ctx(), func_0011A318, 0, (u64)1, 0u, 0u), 0x80000016u);
    EXPECT_EQ(call(ctx(), func_0011A538, 0, alarms[3]), 0u);
    EXPECT_EQ(call(ctx(), func_0011A538, 0, alarms[3]), 0x80008002u);
    usage(&used, &free_handles);
    EXPECT_EQ(used, 63u);
}

u32 g_callback_gp[3], g_callback_args[3][2], g_callback_calls;
void reset_callback(GuestContext* ctx, u32) {
    g_callback_gp[g_callback_calls] = reg(ctx, GP);
    g_callback_args[g_callback_calls][0] = arg<0>(ctx);
    g_callback_args[g_callback_calls][1] = arg<1>(ctx);
    ++g_callback_calls;
}

TEST_F(KernelLibraryTest, IopResetCallbackTables) {
    g_callback_calls = 0;
    fake(0x00031000, reset_callback, "callback");
    call(ctx(), func_0011A658, 0);
    EXPECT_EQ(call(ctx(), func_0011A700, 0, 0x8000001Fu, 0x00031000u, 7u), 0u);
    EXPECT_EQ(call(ctx(), func_0011A700, 0, 0x80000020u, 0x00031000u, 7u), 0x80000069u);
    EXPECT_EQ(call(ctx(), func_0011A700, 0, 0u, 0x00031000u, 7u), 0x80000069u);  // no user table
    EXPECT_EQ(call(ctx(), func_0011A7B8, 0, 0u), (u32)-105);
    st<u32>(ctx(), 0x00330000, 0xFFFFFFFF);
    EXPECT_EQ(call(ctx(), func_0011A680, 0, 0x00330000u, 4u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00330000), 0u);  // cleared
    EXPECT_EQ(call(ctx(), func_0011A680, 0, 0x00330000u, 4u), 0x00330000u);
    set_reg(ctx(), GP, 0x1234);
    call(ctx(), func_0011A700, 0, 0u, 0x00031000u, 10u);
    call(ctx(), func_0011A700, 0, 1u, 0x00031000u, 11u);
    call(ctx(), func_0011A700, 0, 2u, 0x00031000u, 12u);
    EXPECT_EQ(call(ctx(), func_0011A7B8, 0, 1u), 0u);
    set_reg(ctx(), GP, 0x5678);
    call(ctx(), func_0011A810, 0, 0u, 1u);
    ASSERT_EQ(g_callback_calls, 2u);  // the cleared entry is skipped, the one after it called
    EXPECT_EQ(g_callback_args[0][0], 1u);
    EXPECT_EQ(g_callback_args[0][1], 10u);
    EXPECT_EQ(g_callback_args[1][1], 12u);
    EXPECT_EQ(g_callback_gp[0], 0x1234u);
    EXPECT_EQ(reg(ctx(), GP), 0x5678u);
    call(ctx(), func_0011A810, 0, 1u, 0u);  // the built-in table: its last entry
    EXPECT_EQ(g_callback_calls, 3u);
    EXPECT_EQ(g_callback_args[2][1], 7u);
}

void errno_record(GuestContext* ctx, u32) { ret(ctx, 0x00340000); }

TEST_F(KernelLibraryTest, HeapBreak) {
    fake(0x001254D0, errno_record, "func_001254D0");
    set_reg(ctx(), A0, 0x00600000);
    set_reg(ctx(), A1, 0x00100000);
    syscall(ctx(), 61, 0x00100000);  // SetupHeap: the end at 0x700000
    st<u32>(ctx(), 0x003D67D4, 0x00600000);
    EXPECT_EQ(call(ctx(), func_0010FD60, 0, 0u), 0x00600000u);
    EXPECT_EQ(call(ctx(), func_0010FD60, 0, 0x00100000u), 0x00600000u);  // up to the end exactly
    EXPECT_EQ(ld<u32>(ctx(), 0x003D67D4), 0x00700000u);
    EXPECT_EQ(call(ctx(), func_0010FD60, 0, 1u), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), 0x00340000), 12u);
    EXPECT_EQ(ld<u32>(ctx(), 0x003D67D4), 0x00700000u);
    EXPECT_EQ(call(ctx(), func_0010FD60, 0, (u32)-0x1000), 0x00700000u);
    ee_disable_interrupts(ctx());
    call(ctx(), func_0010FD60, 0, 0u);
    EXPECT_FALSE(interrupts_enabled(ctx()));
    EXPECT_EQ(call(ctx(), func_0010FE38, 0, 2u, 5u), 0u);
}

TEST_F(KernelLibraryTest, KernelSetUpFindsTheHandlerTable) {
    // The search and the word copy as handlers of 131 and 90, as the executable's pairs name them.
    fake(0x001187B0, func_001187B0, "func_001187B0", 0x40);
    fake(0x00118778, func_00118778, "func_00118778", 0x38);
    st<u32>(ctx(), 0x003D6F00, 131);
    st<u32>(ctx(), 0x003D6F04, 0x001187B0);
    st<u32>(ctx(), 0x003D6F08, 90);
    st<u32>(ctx(), 0x003D6F0C, 0x00118778);
    call(ctx(), func_00118838, 0);
    EXPECT_EQ(ld<u32>(ctx(), 0x003D6EF8), 0x80000800u);
    EXPECT_EQ(call(ctx(), func_00118800, 0, 131u), 0x001187B0u);
    EXPECT_EQ(call(ctx(), func_00118800, 0, 90u), 0x00118778u);
    EXPECT_EQ(call(ctx(), func_00118800, 0, 100u), 0u);
    // The probe of the system word: 1, and the word read first is written back.
    EXPECT_EQ(call(ctx(), func_00118A08, 0), 1u);
}

TEST_F(KernelLibraryTest, SearchAndCopyEdges) {
    st<u32>(ctx(), 0x00350000, 0xABCD);
    st<u32>(ctx(), 0x00350008, 0xABCD);
    EXPECT_EQ(call(ctx(), func_001187B0, 0, 0x00350000u, 0x00350000u, 0xABCDu), 0u);
    EXPECT_EQ(call(ctx(), func_001187B0, 0, 0x00350000u, 0x00350010u, 0xABCDu), 0x00350000u);
    EXPECT_EQ(call(ctx(), func_001187B0, 0, 0x00350004u, 0x00350010u, 0xABCDu), 0x00350008u);
    st<u32>(ctx(), 0x00360000, 0x11111111);
    st<u32>(ctx(), 0x00360004, 0x22222222);
    EXPECT_EQ(call(ctx(), func_00117EF0, 0, 0x00370000u, 0x00360000u, 3u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00370000), 0u);
    call(ctx(), func_00117EF0, 0, 0x00370000u, 0x00360000u, 6u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00370000), 0x11111111u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00370004), 0u);
}

TEST_F(KernelLibraryTest, CacheAndStatusHelpers) {
    ee_disable_interrupts(ctx());
    u32 status = mfc0(ctx(), COP0_STATUS);
    call(ctx(), func_0010FF58, 0, 0x00100010u, 0x00100020u);
    EXPECT_EQ(mfc0(ctx(), COP0_STATUS), status);
    ee_enable_interrupts(ctx());
    call(ctx(), func_0010FF58, 0, 0x00100010u, 0x00100020u);
    EXPECT_TRUE(interrupts_enabled(ctx()));
    EXPECT_EQ(reg(ctx(), T0), 4096u);  // the walk ran all 64 indexes
    // The cause call keeps the interrupt state and answers with the kernel's result.
    EXPECT_EQ(call(ctx(), func_001101A8, 0, 9u), 1u);  // enabled now, was disabled
    EXPECT_EQ(call(ctx(), func_00110140, 0, 9u), 1u);
    EXPECT_EQ(call(ctx(), func_00110140, 0, 9u), 0u);
    EXPECT_TRUE(interrupts_enabled(ctx()));
    mtc0(ctx(), COP0_STATUS, 0x10000);
    EXPECT_EQ(call(ctx(), func_00110130, 0), 1u);
    mtc0(ctx(), COP0_STATUS, 0x10001);
    EXPECT_EQ(call(ctx(), func_00110130, 0), 0u);
}

TEST_F(KernelLibraryTest, ThreadHelpersRefuse) {
    st<u32>(ctx(), 0x003D67D8, 0);
    EXPECT_EQ(call(ctx(), func_001105A8, 0, 128u), 0xFFFFFFFFu);
    EXPECT_EQ(call(ctx(), func_001105A8, 0, 3u), 0xFFFFFFFFu);  // no request thread
    st<u32>(ctx(), 0x003D67D8, 2);
    EXPECT_EQ(call(ctx(), func_001105A8, 0, 3u), 3u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00500C08 + 4), 1u);  // in index
    EXPECT_EQ(ld<u8>(ctx(), 0x00500C08 + 8), 1u);   // kind: rotate
    EXPECT_EQ(ld<u8>(ctx(), 0x00500C08 + 9), 3u);
    ee_disable_interrupts(ctx());
    EXPECT_EQ(call(ctx(), DelayThread, 0, 1000u), 0x80008008u);
}

}  // namespace
