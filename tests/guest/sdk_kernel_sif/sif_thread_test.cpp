// The SIF library on real guest threads of the EE kernel, each scenario in a child process: a
// guest RPC server on a thread of its own serves the runtime's calls from the IOP, and a guest
// RPC client on the main thread binds the runtime's IOP heap and allocates.
#include <cstring>
#include <string>

#include "iop/sif.h"
#include "platform/platform.h"
#include "runtime/kernel.h"
#include "tests/guest/sdk_kernel_sif/sif_fixture.h"

namespace sif_test {
namespace {

using namespace guest;

constexpr u32 MAIN = 0x01F00800, SERVER_THREAD = 0x01F00810, SERVER_FUNCTION = 0x01F00820;
constexpr u32 BLOCK = 0x00300000;  // thread parameters
constexpr u32 QUEUE = 0x00300100, SERVER = 0x00300200, SERVER_BUFFER = 0x00310000, ANSWER = 0x00320000;
constexpr u32 SERVER_STACK = 0x00400000;
constexpr u32 EE_SERVER = 0x80000777;
constexpr u32 SITE = 0x01F00804;  // call site of the scenario's own kernel calls

std::string g_events;
void ev(const std::string& e) {
    if (!g_events.empty()) g_events += ' ';
    g_events += e;
}

s32 kcall(GuestContext* ctx, s32 number, u32 a0 = 0, u32 a1 = 0) {
    set_reg(ctx, A0, a0);
    set_reg(ctx, A1, a1);
    return (s32)syscall(ctx, number, SITE);
}

[[noreturn]] void finish(GuestContext* ctx) {
    fprintf(stderr, "events: %s\n", g_events.c_str());
    kcall(ctx, 4, 0);
    abort();
}

// A scenario that stops making progress would otherwise hang its test: two minutes, far beyond
// what a scenario takes on a loaded machine.
void watchdog(void*) {
    platform::sleep_ns(120'000'000'000);
    fprintf(stderr, "scenario timed out; events: %s\n", g_events.c_str());
    fflush(stderr);
    _Exit(99);
}

// ---- The server scenario ---------------------------------------------------------------------

// The server function: (function number, receive buffer, data size) -> answer data.
void server_function(GuestContext* ctx, u32) {
    u32 buffer = arg<1>(ctx), size = arg<2>(ctx);
    std::string data;
    for (u32 i = 0; i < size && ld<u8>(ctx, buffer + i); ++i) data.push_back((char)ld<u8>(ctx, buffer + i));
    char line[96];
    snprintf(line, sizeof line, "fn%u:%s:%u@thread%d", arg<0>(ctx), data.c_str(), size,
             (s32)syscall(ctx, 47, SERVER_FUNCTION));
    ev(line);
    st<u32>(ctx, ANSWER, 0xA0 + arg<0>(ctx));
    ret(ctx, ANSWER);
}

// The server thread, as the game's threads do it: a queue of its own, one server, the loop.
void server_thread(GuestContext* ctx, u32) {
    s32 self = (s32)syscall(ctx, 47, SERVER_THREAD);
    call_ptr(ctx, 0x00112C60, SERVER_THREAD, QUEUE, (u32)self);
    call_ptr(ctx, 0x00112CF8, SERVER_THREAD, SERVER, EE_SERVER, SERVER_FUNCTION, SERVER_BUFFER, 0u, 0u, QUEUE);
    ev("serving");
    call_ptr(ctx, 0x00113110, SERVER_THREAD, QUEUE);
}

void server_main(GuestContext* ctx, u32) {
    kcall(ctx, 41, 0, 64);  // below the server thread
    call_ptr(ctx, 0x001120C0, MAIN, 0u);
    st<u32>(ctx, BLOCK + 4, SERVER_THREAD);
    st<u32>(ctx, BLOCK + 8, SERVER_STACK);
    st<u32>(ctx, BLOCK + 12, 0x10000);
    st<u32>(ctx, BLOCK + 16, 0x00507770);
    st<u32>(ctx, BLOCK + 20, 10);
    s32 thread = kcall(ctx, 32, BLOCK);
    kcall(ctx, 34, (u32)thread, 0);
    ev("started");
    const char hello[] = "hello", world[] = "world!";
    iop_call_ee(EE_SERVER, 5, (const u8*)hello, sizeof hello);
    iop_call_ee(EE_SERVER, 6, (const u8*)world, sizeof world);
    // The calls are delivered at this thread's polls; the server thread takes over for each.
    // However long that takes: the watchdog ends a scenario that never gets there.
    while (g_events.find("fn6") == std::string::npos) poll(ctx);
    ev("main again");
    // The server answered, so the IOP moved on: nothing is left for the guest.
    kernel_poll();
    ev(sif_pending() ? "pending" : "done");
    finish(ctx);
}

// ---- The client scenario ---------------------------------------------------------------------

void client_main(GuestContext* ctx, u32) {
    call_ptr(ctx, 0x001120C0, MAIN, 0u);
    u32 bound = call_ptr(ctx, 0x00116868, MAIN);
    const Addresses& ad = k_addresses[is_jp() ? 1 : 0];
    char line[96];
    snprintf(line, sizeof line, "bound=%d handle=%08X", (s32)bound, ld<u32>(ctx, ad.heap_client + 36));
    ev(line);
    for (u32 size : {100u, 1000u, 64u}) {
        u32 address = call_ptr(ctx, 0x001168F0, MAIN, size);
        snprintf(line, sizeof line, "alloc(%u)=%08X answer=%08X", size, address, ld<u32>(ctx, ad.heap_answer));
        ev(line);
    }
    snprintf(line, sizeof line, "free=%d on thread %d", (s32)call_ptr(ctx, 0x00116A58, MAIN, 0x140000u),
             (s32)syscall(ctx, 47, SITE));
    ev(line);
    finish(ctx);
}

class SifThreadTest : public SifTest {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        SifTest::SetUp();
        g_events.clear();
    }
    [[noreturn]] void scenario(GuestFunction main) {
        add(MAIN, main, "scenario_main");
        add(SERVER_THREAD, server_thread, "server_thread");
        add(SERVER_FUNCTION, server_function, "server_function");
        platform::start_thread(watchdog, nullptr, 0, "watchdog");
        start_main_thread(MAIN);
    }
};

TEST_F(SifThreadTest, AGuestServerOnItsOwnThreadServesTheIopsCalls) {
    EXPECT_EXIT(scenario(server_main), ::testing::ExitedWithCode(0),
                "events: serving started fn5:hello:6@thread2 fn6:world!:7@thread2 main again done");
}

TEST_F(SifThreadTest, AGuestClientBindsTheIopHeapAndAllocates) {
    for (Release r : {EU, JP}) {
        use_release(r);
        EXPECT_EXIT(scenario(client_main), ::testing::ExitedWithCode(0),
                    "events: bound=0 handle=80000003 alloc\\(100\\)=00140000 answer=00140000 "
                    "alloc\\(1000\\)=00140080 answer=00140080 alloc\\(64\\)=00140480 answer=00140480 "
                    "free=0 on thread 1")
            << (r == EU ? "EU" : "JP");
    }
}

}  // namespace
}  // namespace sif_test
