// The sound-driver client end to end: the real guest functions of the client, the SDK's SIF
// library and kernel calls on real EE threads, against the runtime's replacement driver on IOP
// server 0x900, whose call-backs come back on EE server 0x901. Each scenario runs in a child
// process, as the kernel's threads do not end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "guest/game_sound/game_sound.h"
#include "iop/iop.h"
#include "iop/sif.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "runtime/kernel.h"
#include "tests/support/guest_harness.h"

extern const GuestTableSet g_gsdriver_guest_tables;

namespace guest {
GUEST_DECLARE_EU(func_00242FA0);
GUEST_DECLARE_EU(func_00242EC8);
GUEST_DECLARE_EU(func_00240F28);
GUEST_DECLARE(func_001120C0);  // SIF RPC initialisation
GUEST_DECLARE_EU(func_00242088);
GUEST_DECLARE_EU(func_002420E8);
GUEST_DECLARE_EU(func_00242210);
GUEST_DECLARE_EU(func_00242488);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 MAIN = 0x01F00800, ALLOCATE = 0x01F00810, RELEASE = 0x01F00820, SITE = 0x01F00804;
constexpr u32 PARAMS = 0x00300000, WORD = 0x00300040, BLOCK = 0x00310000;
constexpr u32 S = SsdClientState::address;

std::string g_events;
u32 g_heap = 0x00400000;

void ev(const std::string& e) {
    if (!g_events.empty()) g_events += ' ';
    g_events += e;
}

[[noreturn]] void finish(GuestContext* ctx) {
    fprintf(stderr, "events: %s\n", g_events.c_str());
    set_reg(ctx, A0, 0);
    syscall(ctx, 4, SITE);
    abort();
}

void watchdog(void*) {
    platform::sleep_ns(120'000'000'000);
    fprintf(stderr, "scenario timed out; events: %s\n", g_events.c_str());
    fflush(stderr);
    _Exit(99);
}

// The client's allocation pair: a bump allocator over free guest memory.
void allocate(GuestContext* ctx, u32) {
    u32 block = g_heap;
    g_heap += (arg<0>(ctx) + 63) & ~63u;
    ret(ctx, block);
}
void release(GuestContext*, u32) {}

// Polls a reply until it is in; the code and the word it hands out.
std::string answer(GuestContext* ctx) {
    s32 code;
    while ((code = (s32)call(ctx, func_00241010, SITE, WORD)) < 0) poll(ctx);
    char text[48];
    snprintf(text, sizeof text, "code=%d word=%u", code, ld<u32>(ctx, WORD));
    return text;
}

void scenario_main(GuestContext* ctx, u32) {
    set_reg(ctx, A0, 0);
    set_reg(ctx, A1, 64);
    syscall(ctx, 41, SITE);  // below the client's threads
    call(ctx, func_001120C0, SITE, 0u);
    SsdClientParams::buffer_size.set(ctx, PARAMS, 0x20000);
    SsdClientParams::priority.set(ctx, PARAMS, 10);
    SsdClientParams::slot_count.set(ctx, PARAMS, 16);
    SsdClientParams::allocate.set(ctx, PARAMS, ALLOCATE);
    SsdClientParams::release.set(ctx, PARAMS, RELEASE);
    call(ctx, func_00240BD0, SITE, PARAMS);
    char line[96];
    snprintf(line, sizeof line, "started flags=%X stamp=%08X callbacks=%u", SsdClientState::flags.get(ctx, S),
             SsdClientState::ready_stamp.get(ctx, S), SsdClientState::callbacks.get(ctx, S));
    ev(line);

    u32 sequence = call(ctx, func_00242FA0, SITE, 0x10005u, 2u, 127u, 64u);
    snprintf(line, sizeof line, "play seq=%u", sequence);
    ev(line);
    ev(answer(ctx));
    call(ctx, func_00242EC8, SITE, 0x10005u, 2u);
    ev("query " + answer(ctx));

    // An upload of 0x18000 bytes: command 32, then one command 33 after the driver's call-back 37.
    st<u32>(ctx, BLOCK + 8, 0x18000);
    st<u16>(ctx, BLOCK + 50, 0x33);
    u32 id = call(ctx, func_002429E0, SITE, BLOCK, 0u, 0u);
    u32 waited = call(ctx, func_00242C78, SITE, 1u);
    snprintf(line, sizeof line, "upload id=%X wait=%u flags=%X callbacks=%u", id, waited, SsdClientState::flags.get(ctx, S),
             SsdClientState::callbacks.get(ctx, S));
    ev(line);

    // The client's arena over 4 KiB of the EE's memory.
    call(ctx, func_00242088, SITE, 0x00340000u, 0x1000u);
    u32 low = call(ctx, func_002420E8, SITE, 100u, 1u), high = call(ctx, func_00242210, SITE, 100u, 2u);
    snprintf(line, sizeof line, "arena %X %X count=%u", low, high, call(ctx, func_00242488, SITE));
    ev(line);

    call(ctx, func_00240F28, SITE);
    snprintf(line, sizeof line, "shut down flags=%X", SsdClientState::flags.get(ctx, S));
    ev(line);
    finish(ctx);
}

class SsdDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        memset(g_ram, 0, GUEST_RAM_SIZE);
        ee_kernel_reset();
        iop_connect();
        iop_reset();
        sif_start();
        g_release_index = 0;
        const GuestTableSet& t = g_gsdriver_guest_tables;
        std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
        records.push_back({MAIN, 4, scenario_main, "scenario_main"});
        records.push_back({ALLOCATE, 4, allocate, "allocate"});
        records.push_back({RELEASE, 4, release, "release"});
        h.install(std::move(records));
        h.reset_context();
        g_events.clear();
    }
    void TearDown() override {
        iop_reset();
        ee_kernel_reset();
    }
    testing_support::GuestHarness h;
};

TEST_F(SsdDriverTest, StartUpCommandsRepliesCallBacksAndAnUpload) {
    EXPECT_EXIT(
        {
            platform::start_thread(watchdog, nullptr, 0, "watchdog");
            start_main_thread(MAIN);
        },
        ::testing::ExitedWithCode(0),
        "events: started flags=3 stamp=04052700 callbacks=1 play seq=2 code=1 word=[0-9]+ query code=0 word=1 "
        "upload id=33 wait=0 flags=23 callbacks=3 arena 340080 340F80 count=2 shut down flags=0");
}

}  // namespace
