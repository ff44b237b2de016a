/*
 * Lets host code act as a guest program: the helpers build parameter blocks in guest memory, load
 * the argument registers and enter the kernel through kcall. run installs the guest functions and
 * starts thread 1, ev gathers the event string, and finish prints it and ends the process. The
 * block and stack counters are shared by all callers and only ever advance.
 */
#include "tests/runtime/kernel_scenario.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "runtime/kernel.h"

namespace kscenario {

std::string events;

namespace {
constexpr u32 BLOCKS = 0x00300000;  // parameter blocks and status records
constexpr u32 STACKS = 0x00400000;
constexpr u32 STACK_SIZE = 0x8000;
u32 g_next_block;
u32 g_next_stack;

// Hands out 1024 blocks in rotation, so a block's contents last until 1024 more have been taken.
// Clearing it makes unset parameters 0 and a status that was never written read as zeros.
u32 block() {
    u32 b = BLOCKS + 0x40 * (g_next_block++ % 1024);
    for (u32 i = 0; i < 0x40; i += 4) st<u32>(nullptr, b + i, 0);
    return b;
}

// A scenario that stops making progress would otherwise hang its test: two minutes, far beyond
// what a scenario takes on a loaded machine.
void watchdog(void*) {
    platform::sleep_ns(120'000'000'000);
    fprintf(stderr, "scenario timed out; events: %s\n", events.c_str());
    fflush(stderr);
    _Exit(99);
}
}  // namespace

s32 kcall(GuestContext* ctx, s32 number, u32 a0, u32 a1, u32 a2, u32 a3) {
    guest::set_reg(ctx, A0, a0);
    guest::set_reg(ctx, A1, a1);
    guest::set_reg(ctx, A2, a2);
    guest::set_reg(ctx, A3, a3);
    return (s32)guest::syscall(ctx, number, k_call_site);
}

s32 create_thread(GuestContext* ctx, u32 entry, s32 priority, u32 gp) {
    u32 b = block();
    // There are 64 stacks, from 0x00400000 up to 0x00600000; a 65th thread would share the first
    // one's.
    u32 stack = STACKS + STACK_SIZE * (g_next_stack++ % 64);
    st<u32>(ctx, b + 4, entry);
    st<u32>(ctx, b + 8, stack);
    st<u32>(ctx, b + 12, STACK_SIZE);
    st<u32>(ctx, b + 16, gp);
    st<s32>(ctx, b + 20, priority);
    return kcall(ctx, CREATE_THREAD, b);
}

s32 create_sema(GuestContext* ctx, s32 initial, s32 max) {
    u32 b = block();
    st<s32>(ctx, b + 4, max);
    st<s32>(ctx, b + 8, initial);
    return kcall(ctx, CREATE_SEMA, b);
}

std::vector<s32> sema_status(GuestContext* ctx, s32 id) {
    u32 b = block();
    kcall(ctx, REFER_SEMA_STATUS, (u32)id, b);
    return {ld<s32>(ctx, b), ld<s32>(ctx, b + 4), ld<s32>(ctx, b + 8), ld<s32>(ctx, b + 12)};
}

std::vector<u32> thread_status(GuestContext* ctx, s32 id) {
    u32 b = block();
    s32 r = kcall(ctx, REFER_THREAD_STATUS, (u32)id, b);
    std::vector<u32> words;
    for (u32 i = 0; i < 12; ++i) words.push_back(ld<u32>(ctx, b + 4 * i));
    // The result goes last, so the twelve status words keep their own indexes.
    words.push_back((u32)r);
    return words;
}

void ev(const std::string& e) {
    if (!events.empty()) events += ' ';
    events += e;
}

void finish(GuestContext* ctx, int code) {
    fprintf(stderr, "events: %s\n", events.c_str());
    kcall(ctx, EXIT, (u32)code);
    abort();  // Exit does not return
}

void run(testing_support::GuestHarness& h, GuestFunction main, std::vector<GuestFunctionRecord> others) {
    // main's 0x100 bytes cover k_call_site, so calls made through kcall are logged as coming from
    // main.
    others.push_back({0x00100000, 0x100, main, "main"});
    h.install(std::move(others));
    // The watchdog has to start first, because start_main_thread does not return.
    platform::start_thread(watchdog, nullptr, 0, "watchdog");
    start_main_thread(0x00100000);
}

}  // namespace kscenario
