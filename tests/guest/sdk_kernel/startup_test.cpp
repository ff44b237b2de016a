// The guest start-up on the real kernel: thread 1 runs `entry` from the release's generated
// table, through the kernel library's set-up, into `main`, which builds the heap and hands the
// thread to the engine; host fakes stand in for the engine. Each run ends the process through
// the Exit kernel call, so each is a death test.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "guest/sdk_kernel/sdk_kernel.h"
#include "runtime/kernel.h"
#include "tests/support/guest_harness.h"

extern const GuestTableSet g_kvoran_guest_tables;

namespace {

using namespace guest;

constexpr u32 FAKE_CTOR = 0x00300000;

// The data the start-up and main use, in each release.
struct Layout {
    u32 gp, bss_start, bss_end, argument_block, argc, argv, heap_ready, ctors, ctors_end;
};
const Layout k_layouts[2] = {
    {0x00507770, 0x00500080, 0x0053C100, 0x00500480, 0x00500090, 0x00500094, 0x00500080, 0x004C86C0, 0x004C8770},
    {0x0050E570, 0x00506F00, 0x00543000, 0x00507300, 0x00506F10, 0x00506F14, 0x00506F00, 0x004CEFC0, 0x004CF070},
};
const Layout& layout() { return k_layouts[g_release_index == 1 ? 1 : 0]; }
u32 g_ctor_calls;
std::string g_failures;

void check(bool ok, const char* what) {
    if (!ok) g_failures += std::string(what) + "; ";
}

void fake_ctor(GuestContext*, u32) { ++g_ctor_calls; }
void fake_lock(GuestContext*, u32) {}

// The engine's initialisation: main's state as it hands over to the engine.
void fake_engine_init(GuestContext* ctx, u32) {
    const Layout& d = layout();
    check(reg(ctx, GP) == d.gp, "gp");
    check(reg(ctx, SP) + 0x20 == 0x01FFFFC0, "main's stack");  // main keeps a 0x20-byte frame
    check(arg<1>(ctx) == 256 && arg<2>(ctx) == 48 && arg<3>(ctx) == 0x10000, "engine arguments");
    check(ld<u16>(ctx, d.argc) == 0, "argc");
    check(ld<u32>(ctx, d.argv) == d.argument_block + 4, "argv");
    check(ld<u32>(ctx, d.argument_block) == 0, "argument count word");
    u32 left = 0;
    for (u32 a = d.bss_start; a < d.bss_end; ++a) left += ld<u8>(ctx, a) == 0xAA;
    check(left == 0, "zero-filled data area");
    check(g_ctor_calls == (d.ctors_end - d.ctors) / 4, "static constructors");
    check(ld<u8>(ctx, d.heap_ready) == 1, "heap built");
    check(interrupts_enabled(ctx), "interrupts on");
}

// The engine's wait: the end of the run, with what was found.
void fake_engine_wait(GuestContext* ctx, u32) {
    fprintf(stderr, "failures: [%s]\n", g_failures.c_str());
    set_reg(ctx, A0, g_failures.empty() ? 7 : 3);
    syscall(ctx, 4, 0x00300010);
}

// The executable's data that the start-up relies on, which the disc would bring.
void load_release_data(GuestContext* ctx) {
    const Layout& d = layout();
    for (u32 a = d.bss_start; a < d.bss_end; a += 4) st<u32>(ctx, a, 0xAAAAAAAA);
    // The executable's data words, at the release's own addresses.
    st<u32>(ctx, (u32)DataAddr(0x003D6F00), 131);  // the kernel set-up's search pairs
    st<u32>(ctx, (u32)DataAddr(0x003D6F04), 0x001187B0);
    st<u32>(ctx, (u32)DataAddr(0x003D6F08), 90);
    st<u32>(ctx, (u32)DataAddr(0x003D6F0C), 0x00118778);
    st<u32>(ctx, (u32)DataAddr(0x003D67D4), d.bss_end);  // newlib's break
    st<s32>(ctx, (u32)DataAddr(0x003D7E88) + 8, -1);     // the timer service not yet set up
    st<s32>(ctx, (u32)DataAddr(0x003D7E88) + 28, -1);
    for (u32 a = d.ctors; a < d.ctors_end; a += 4) st<u32>(ctx, a, FAKE_CTOR);
}

[[noreturn]] void run_thread1(int release) {
    g_release_index = release;
    static testing_support::GuestHarness h;
    const GuestTableSet& t = g_kvoran_guest_tables;
    std::vector<GuestFunctionRecord> records(t.table[release], t.table[release] + t.count[release]);
    records.push_back({FAKE_CTOR, 4, fake_ctor, "static constructor"});
    records.push_back({0x002A7DF0, 4, fake_engine_init, "engine init"});
    records.push_back({0x002AAB10, 4, fake_engine_wait, "engine wait"});
    records.push_back({0x002A8650, 4, fake_lock, "engine_lock"});
    records.push_back({0x002A8600, 4, fake_lock, "engine_unlock"});
    h.install(records);
    load_release_data(&h.ctx);
    start_main_thread(0x00100008);
}

TEST(StartupTest, EntryRunsToMainOnTheKernelEuropean) {
    EXPECT_EXIT(run_thread1(0), ::testing::ExitedWithCode(7),
                "SetupThread\\(gp=00507770, stack=FFFFFFFF, size=80000\\) -> sp 01FFFFC0(.|\n)*"
                "SetupHeap\\(0053C100, FFFFFFFF\\)(.|\n)*failures: \\[\\]");
}

// The Japanese entry runs the same way as far as the heap's first allocation, which takes the
// engine's interrupt lock: the Japanese program has it at no known address and stops there.
TEST(StartupTest, EntryRunsToTheEngineLockOfTheHeapOnTheKernelJapanese) {
    EXPECT_DEATH(run_thread1(1),
                 "SetupThread\\(gp=0050E570, stack=FFFFFFFF, size=80000\\) -> sp 01FFFFC0(.|\n)*"
                 "SetupHeap\\(00543000, FFFFFFFF\\)(.|\n)*call to func_002A8650, which is not built for the Japanese release");
}

}  // namespace
