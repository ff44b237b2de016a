// The SDK's kernel call entries and its interrupt pair, through their generated guest function
// table: every entry's address, number and call site, checked against the entry list.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/functions.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/log.h"
#include "tests/runtime/kernel_scenario.h"

extern const GuestTableSet g_kentries_guest_tables;

namespace {

using namespace kscenario;

struct Entry {
    u32 address;
    s32 number;
};

// The entry list: the main block, eight numbers per 0x80 bytes, then the local entries.
std::vector<Entry> expected_entries() {
    const std::vector<s32> block = {
        0,   1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,  13,   14,   15,   16,  16,
        17,  18,   18,   19,   20,   21,   22,   23,   252,  253,  -26,  -27,  -28, -29,  -254, -255, 32,  33,
        34,  35,   36,   37,   -38,  39,   40,   41,   -42,  43,   -44,  45,   -46, 47,   48,   -49,  50,  51,
        -52, 53,   -54,  55,   -56,  57,   -58,  59,   60,   61,   62,   63,   64,  65,   66,   -67,  68,  69,
        -70, 71,   -72,  73,   74,   75,   76,   77,   78,   79,   80,   81,   82,  -83,  84,   -85,  86,  87,
        -88, 89,   -90,  91,   92,   -92,  93,   -93,  94,   -94,  95,   -95,  96,  97,   98,   99,   100, 102,
        -103, -104, -106, 107, 108,  109,  110,  111,  112,  -112, 113,  -113, 114, 115,  116,  117,  118, -118,
        119, -119, 120,  -120, 121,  122,  123,  124,  125,  126,  127,  130,
    };
    std::vector<Entry> v;
    for (size_t k = 0; k < block.size(); ++k) v.push_back({0x0010F240u + 16u * (u32)k, block[k]});
    const std::vector<Entry> local = {
        {0x00117EE0, 90},  {0x00117F28, 91},  {0x00117F38, 116}, {0x00118010, 85},  {0x00118020, -85},
        {0x00118030, 86},  {0x00118070, -86}, {0x00118080, 87},  {0x00118090, -87}, {0x001180A0, 88},
        {0x001180B0, -88}, {0x001180C0, 89},  {0x00118768, 90},  {0x001187F0, 131}, {0x00118938, 116},
        {0x001189A0, 116}, {0x001189B0, 90},  {0x001189F8, 91},  {0x00118B20, 90},  {0x00118B60, 116},
        {0x00118DC0, 116}, {0x00118DD0, 90},  {0x00118E18, 91},
    };
    v.insert(v.end(), local.begin(), local.end());
    return v;
}

constexpr u32 FN_RECORDER = 0x00100000;
u32 g_recorded_ra;
s32 g_recorded_v1;
void recorder(GuestContext* ctx, u32) {
    g_recorded_ra = guest::reg(ctx, RA);
    g_recorded_v1 = (s32)guest::reg(ctx, V1);
    guest::ret(ctx, 0x5EED);
}

class KernelEntries : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ee_kernel_reset();
        const GuestTableSet& t = g_kentries_guest_tables;
        std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
        records.push_back({FN_RECORDER, 0x10, recorder, "recorder"});
        h.install(std::move(records));
    }
    void TearDown() override { ee_kernel_reset(); }
    // Calls the entry at address with $a0, $a1; returns $v0.
    s32 enter(u32 address, u32 a0 = 0, u32 a1 = 0) {
        guest::set_reg(&h.ctx, A0, a0);
        guest::set_reg(&h.ctx, A1, a1);
        guest::set_reg(&h.ctx, RA, 0x00100008);
        guest_call(&h.ctx, address);
        return (s32)guest::reg(&h.ctx, V0);
    }
    testing_support::GuestHarness h{testing_support::synthetic_program};
};

TEST_F(KernelEntries, EveryEntryHasItsAddressNumberAndCallSite) {
    std::vector<Entry> want = expected_entries();
    ASSERT_EQ(want.size(), 161u);
    ASSERT_EQ(g_kentries_guest_tables.count[0], 161 + 2);  // and the interrupt pair
    EXPECT_EQ(g_kentries_guest_tables.count[1], g_kentries_guest_tables.count[0]);  // both releases
    for (s32 n = 0; n < 256; ++n)
        if (n != SET_SYSCALL) kcall(&h.ctx, SET_SYSCALL, (u32)n, FN_RECORDER);
    kcall(&h.ctx, SET_SYSCALL, SET_SYSCALL, FN_RECORDER);  // last: from here on it is the recorder's
    g_verbosity = 3;
    for (const Entry& e : want) {
        const GuestFunctionRecord* r = find_guest_function(e.address);
        ASSERT_NE(r, nullptr) << std::hex << e.address;
        EXPECT_EQ(r->size, 0x10u);
        char name[16];
        snprintf(name, sizeof name, "func_%08X", e.address);
        EXPECT_STREQ(r->name, name);
        g_recorded_ra = 0;
        ::testing::internal::CaptureStderr();
        s32 result = enter(e.address);
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ((s32)guest::reg(&h.ctx, V1), e.number) << name;
        if (e.number >= 0) {
            // A SetSyscall handler serves it, entered with $ra after the entry's syscall.
            EXPECT_EQ(g_recorded_ra, e.address + 8) << name;
            EXPECT_EQ(g_recorded_v1, e.number) << name;
            EXPECT_EQ(result, 0x5EED) << name;
        } else {
            // The interrupt form is served by the kernel itself, at the entry's call site.
            EXPECT_EQ(g_recorded_ra, 0u) << name;
            char line[64];
            snprintf(line, sizeof line, ": -0x%X(0, 0, 0) from %s\n", (u32)-e.number, name);
            EXPECT_NE(log.find(line), std::string::npos) << name << ": " << log;
            EXPECT_EQ(guest::reg(&h.ctx, RA), 0x00100008u) << name;  // no register but $v1 and $v0
        }
        guest::set_reg(&h.ctx, RA, 0x00100008);
    }
    g_verbosity = 1;
}

TEST_F(KernelEntries, ServicesThroughTheirEntries) {
    // Both entries of 16 fill the same table.
    EXPECT_EQ(enter(0x0010F340, 2, FN_RECORDER), 0);
    EXPECT_EQ(enter(0x0010F350, 2, FN_RECORDER), 1);
    EXPECT_EQ(enter(0x0010F370, 3, FN_RECORDER), 0);  // 18: the DMAC table
    EXPECT_EQ(enter(0x0010F380, 3, FN_RECORDER), 1);
    // 69 on an empty semaphore.
    s32 s = create_sema(&h.ctx, 0);
    EXPECT_EQ(enter(0x0010F6B0, (u32)s), -419);
    EXPECT_EQ(enter(0x0010F6C0, (u32)s), -419);
    EXPECT_EQ(sema_status(&h.ctx, s)[0], 0);
    // A handler for 67 does not take the interrupt form -67.
    kcall(&h.ctx, SET_SYSCALL, 67, FN_RECORDER);
    EXPECT_EQ(enter(0x0010F690, (u32)s), s);
    EXPECT_EQ(sema_status(&h.ctx, s)[0], 1);
    // 74 changes nothing that 75 reads.
    st<u32>(&h.ctx, 0x00300000, 7);
    EXPECT_EQ(enter(0x0010F700, 0x00300000), 0);
    st<u32>(&h.ctx, 0x00300000, 7);
    EXPECT_EQ(enter(0x0010F710, 0x00300000), 0);
    EXPECT_EQ(ld<u32>(&h.ctx, 0x00300000), 576u);
    // A handler that is no guest function makes the number return 0 with no service.
    kcall(&h.ctx, SET_SYSCALL, 127, 0x00200000);
    EXPECT_EQ(enter(0x0010FAC0), 0);
    kcall(&h.ctx, SET_SYSCALL, 127, 0);
    EXPECT_EQ(enter(0x0010FAC0), 0x2000000);
}

using KernelEntriesDeathTest = KernelEntries;

TEST_F(KernelEntriesDeathTest, ExitNeverReturnsToTheEntry) {
    EXPECT_EXIT(
        {
            enter(0x0010F280, 3);
            fprintf(stderr, "returned\n");
        },
        ::testing::ExitedWithCode(3), "Exit\\(3\\)\n$");
}

void exit_worker(GuestContext* ctx, u32) {
    ev("B");
    finish(ctx);
}
void exit_main(GuestContext* ctx, u32) {
    s32 b = create_thread(ctx, 0x00100200, 20);
    kcall(ctx, START_THREAD, (u32)b);
    guest_call(ctx, 0x0010F4A0);  // 36: ends and deletes thread 1
    ev("never");
}

TEST_F(KernelEntriesDeathTest, ExitThreadNeverReturnsToTheEntry) {
    const GuestTableSet& t = g_kentries_guest_tables;
    std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
    records.push_back({0x00100200, 0x10, exit_worker, "worker"});
    EXPECT_EXIT(run(h, exit_main, records), ::testing::ExitedWithCode(0),
                "thread 1 exits\n.*events: B\n");
}

// ---- The interrupt pair -----------------------------------------------------------------------

TEST_F(KernelEntries, InterruptPairNestsAndKeepsStatus) {
    constexpr u32 DI = 0x001186A0, EI = 0x001186F8;
    EXPECT_EQ(enter(DI), 1);
    EXPECT_EQ(cop0_read(&h.ctx, 12), 0x70020C13u);
    EXPECT_EQ(enter(DI), 0);  // already off: stays off
    EXPECT_EQ(cop0_read(&h.ctx, 12), 0x70020C13u);
    EXPECT_EQ(enter(EI), 0);  // the outer section's end
    EXPECT_EQ(cop0_read(&h.ctx, 12), 0x70030C13u);
    EXPECT_EQ(enter(EI), 1);  // on stays on
    EXPECT_EQ(cop0_read(&h.ctx, 12), 0x70030C13u);
    // Interrupts are not delivered by the pair: only at kernel calls and polls.
    vblank_tick();
    enter(DI);
    enter(EI);
    EXPECT_EQ(vblank_count(), 0u);
    kernel_poll();
    EXPECT_EQ(vblank_count(), 1u);
}

}  // namespace
