// The memory-card client on real guest threads of the EE kernel, in a child process: a request
// from the game's thread reaches the service thread through the runtime's hand-over, is served
// by the card operations over a host card folder, and comes back through the poll and the wait.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "devices/memcard.h"
#include "guest/sdk_iop_clients/iop_clients.h"
#include "platform/platform.h"
#include "runtime/kernel.h"
#include "runtime/release.h"
#include "tests/support/guest_harness.h"
#include "tests/support/temp_files.h"

namespace guest {
GUEST_DECLARE(func_0012FC08);
GUEST_DECLARE(func_0012FD48);
GUEST_DECLARE(func_0012FE10);
GUEST_DECLARE(func_0012FF78);
GUEST_DECLARE(func_001300E8);
GUEST_DECLARE(func_00130BB0);
GUEST_DECLARE(func_00130F18);
GUEST_DECLARE(func_00130F68);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 MAIN = 0x01F00800, SITE = 0x01F00804, PORT = 0x00300000, INFO = 0x00300100, WORDS = 0x00300200;

std::string g_events;
void ev(const std::string& e) {
    if (!g_events.empty()) g_events += ' ';
    g_events += e;
}
void ev_value(const char* what, u32 v) {
    char line[64];
    snprintf(line, sizeof line, "%s=%X", what, v);
    ev(line);
}

// A scenario that stops making progress would otherwise hang its test: two minutes, far beyond
// what a scenario takes on a loaded machine.
void watchdog(void*) {
    platform::sleep_ns(120'000'000'000);
    fprintf(stderr, "scenario timed out; events: %s\n", g_events.c_str());
    fflush(stderr);
    _Exit(99);
}

void scenario_main(GuestContext* ctx, u32) {
    set_reg(ctx, A0, 0);
    set_reg(ctx, A1, 64);
    syscall(ctx, 41, SITE);  // the game's thread below the service thread
    ev_value("start", call(ctx, func_0012FC08, MAIN, 0u));
    st<u32>(ctx, PORT, 2);
    st<u32>(ctx, PORT + 4, 2);
    st<u32>(ctx, PORT + 8, 0);
    st<u32>(ctx, PORT + 12, 0);
    const u32 slot = call(ctx, func_0012FE10, MAIN, PORT);
    ev_value("slot", slot);
    // Posted: the hand-over signals the service thread, which serves it at once.
    ev_value("post", call(ctx, func_001300E8, MAIN, slot, INFO));
    ev_value("poll", call(ctx, func_00130F18, MAIN, WORDS, WORDS + 4));
    ev_value("code", ld<u32>(ctx, WORDS));
    ev_value("result", ld<u32>(ctx, WORDS + 4));
    ev_value("info", ld<u32>(ctx, INFO + 8));
    // The service thread below the game's: the request waits until it is raised again.
    call(ctx, func_0012FF78, MAIN, 100u);
    call(ctx, func_001300E8, MAIN, slot, INFO);
    ev_value("unserved", call(ctx, func_00130F18, MAIN, WORDS, WORDS + 4));
    call(ctx, func_0012FF78, MAIN, 1u);
    ev_value("served", call(ctx, func_00130F18, MAIN, WORDS, WORDS + 4));
    ev_value("twin", call(ctx, func_00130F68, MAIN, slot, INFO));
    ev_value("end", call(ctx, func_0012FD48, MAIN));
    fprintf(stderr, "events: %s\n", g_events.c_str());
    fflush(stderr);
    _Exit(0);
}

class MemcardThreadTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override { testing_support::remove_temp_files(); }
    [[noreturn]] static void scenario(int r, const std::string& card) {
        setenv("KVORAN_MEMCARD", card.c_str(), 1);
        memcard_reset();
        ee_kernel_reset();
        g_release_index = r;
        g_release_addresses = g_release_address_rows[r];
        static testing_support::GuestHarness h;
        // The dispatcher's jump table as the executable has it, for the code posted here.
        const u32 table = r == 1 ? 0x00418400 + 0x6A00 : 0x00418400;
        for (u32 c = 0; c < 99; ++c) st<u32>(&h.ctx, table + 4 * c, 0x00130E58);
        st<u32>(&h.ctx, table, 0x00130C14);  // code 2: the card information
        h.install({{MAIN, 4, scenario_main, "scenario_main"},
                   {0x00130BB0, 0x2C0, func_00130BB0, "func_00130BB0"},
                   {0x0010F680, 0x10, func_0010F680, "func_0010F680"}});
        platform::start_thread(watchdog, nullptr, 0, "watchdog");
        start_main_thread(MAIN);
    }
};

TEST_F(MemcardThreadTest, ARequestTravelsToTheServiceThreadAndBack) {
    const std::string card = testing_support::temp_prefix() + "card";
    std::filesystem::create_directories(card);
    for (int r : {0, 1}) {
        EXPECT_EXIT(scenario(r, card), ::testing::ExitedWithCode(0),
                    "events: start=0 slot=0 post=0 poll=1 code=2 result=0 info=1B58 unserved=0 served=1 twin=0 end=0")
            << r;
    }
    std::error_code ec;
    std::filesystem::remove_all(card, ec);
}

}  // namespace
