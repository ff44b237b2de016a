// The ADX PS2 manager on real guest threads of the EE kernel, in a child process: the game's
// set-up makes its threads at their priorities, the lock call-backs lift the lock owner, the
// vertical-blank pass wakes the server threads, the frame wait hands the processor over and the
// finish stops every thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "tests/support/guest_harness.h"
#include "guest/cri_adx/cri_adx.h"

namespace {

using namespace guest;
using namespace AdxPs2Manager;

constexpr u32 MAIN = 0x01F00800, SITE = 0x01F00804, HELPER = 0x01F00810, VBLANK = 0x01F00820;
constexpr u32 STATUS = 0x00300000, BLOCK = 0x00300100;

std::string g_events;
void ev(const std::string& e) {
    if (!g_events.empty()) g_events += ' ';
    g_events += e;
}

s32 kcall(GuestContext* ctx, s32 number, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0) {
    set_reg(ctx, A0, a0);
    set_reg(ctx, A1, a1);
    set_reg(ctx, A2, a2);
    set_reg(ctx, A3, a3);
    return (s32)syscall(ctx, number, SITE);
}
s32 self_id(GuestContext* ctx) { return kcall(ctx, 47); }
u32 status_of(GuestContext* ctx, u32 id) {
    kcall(ctx, 48, id, STATUS);
    return ld<u32>(ctx, STATUS);
}
s32 priority_of(GuestContext* ctx, u32 id) {
    kcall(ctx, 48, id, STATUS);
    return ld<s32>(ctx, STATUS + 24);
}
std::string who(GuestContext* ctx) {
    s32 id = self_id(ctx);
    if ((u32)id == ld<u32>(ctx, id_class2)) return "c2";
    if ((u32)id == ld<u32>(ctx, id_class4)) return "c4";
    if ((u32)id == ld<u32>(ctx, id_class6)) return "c6";
    if ((u32)id == ld<u32>(ctx, id_main)) return "main";
    return "t" + std::to_string(id);
}

// The server manager's side: its nesting lock calls the installed call-backs; the class runs
// say which thread ran them.
u32 g_lock_cb, g_unlock_cb;
void fake_set_lock_cb(GuestContext* ctx, u32) { g_lock_cb = arg<0>(ctx); }
void fake_set_unlock_cb(GuestContext* ctx, u32) { g_unlock_cb = arg<0>(ctx); }
void fake_lock(GuestContext* ctx, u32) {
    if (g_lock_cb) call_ptr(ctx, g_lock_cb, SITE, 0u);
}
void fake_unlock(GuestContext* ctx, u32) {
    if (g_unlock_cb) call_ptr(ctx, g_unlock_cb, SITE, 0u);
}
void fake_class(GuestContext* ctx, u32 entry) {
    const char* names[] = {"class0", "class1", "class2", "class3", "class4", "class5", "class6", "class7"};
    u32 n = (entry - 0x00269AA8) / 0x18;
    ev(std::string(names[n & 7]) + "@" + who(ctx));
    ret(ctx, 0);
}
void fake_nothing(GuestContext* ctx, u32) { ret(ctx, 0); }

void watchdog(void*) {
    platform::sleep_ns(20'000'000'000);
    fprintf(stderr, "scenario timed out; events: %s\n", g_events.c_str());
    fflush(stderr);
    _Exit(99);
}

[[noreturn]] void finish(GuestContext* ctx) {
    fprintf(stderr, "events: %s\n", g_events.c_str());
    kcall(ctx, 4, 0);
    abort();
}

// The game's vertical-blank handler: the manager's pass, as the sound layer makes it.
void vblank_handler(GuestContext* ctx, u32) {
    ev("vblank");
    call(ctx, func_0024E100, VBLANK, 0u);
    ret(ctx, 0);
}

// A low thread that raises one vertical blank once every manager thread and the main thread
// wait; the woken threads run when its poll delivers the interrupt.
void helper(GuestContext* ctx, u32) {
    for (;;) {
        if (ld<s32>(ctx, main_wake) == 1) break;
        poll(ctx);
    }
    vblank_tick();
    poll(ctx);
    call(ctx, func_0010F4A0, HELPER);
}

void scenario(GuestContext* ctx, u32) {
    kcall(ctx, 41, 0, 30);  // the game's thread, at 30
    kcall(ctx, 16, 2, VBLANK, 0, 0);
    kcall(ctx, 20, 2);
    call(ctx, func_0024D7E0, MAIN, 0u);
    ev("setup");
    ev("guard=" + std::to_string(status_of(ctx, ld<u32>(ctx, id_guard))) + "/" +
       std::to_string(priority_of(ctx, ld<u32>(ctx, id_guard))));
    ev("c2=" + std::to_string(status_of(ctx, ld<u32>(ctx, id_class2))) + "/" +
       std::to_string(priority_of(ctx, ld<u32>(ctx, id_class2))));
    ev("main=" + std::to_string(priority_of(ctx, 0)));
    ev("creation=" + std::to_string(ld<s32>(ctx, creation_priority)));
    // The lock lifts its owner to the lock priority and lets the guard run; nesting counts.
    call(ctx, func_00269118, MAIN);
    call(ctx, func_00269118, MAIN);
    ev("locked=" + std::to_string(priority_of(ctx, 0)) + "/guard" +
       std::to_string(status_of(ctx, ld<u32>(ctx, id_guard))));
    call(ctx, func_00269130, MAIN);
    call(ctx, func_00269130, MAIN);
    ev("unlocked=" + std::to_string(priority_of(ctx, 0)) + "/guard" +
       std::to_string(status_of(ctx, ld<u32>(ctx, id_guard))));
    // The frame wait: the main thread sleeps until the class-2 thread wakes it after a vblank.
    st<u32>(ctx, BLOCK + 4, HELPER);
    st<u32>(ctx, BLOCK + 8, 0x00400000);
    st<u32>(ctx, BLOCK + 12, 0x4000);
    st<u32>(ctx, BLOCK + 16, 0x00507770);
    st<u32>(ctx, BLOCK + 20, 40);
    s32 helper_id = kcall(ctx, 32, BLOCK);
    kcall(ctx, 34, (u32)helper_id, 0);
    call(ctx, BtlLoad_EndStageSwap, MAIN);
    ev("woken wake=" + std::to_string(ld<s32>(ctx, main_wake)));
    ev("ticks=" + std::to_string(ld<s32>(ctx, adx_vblank_ticks)));
    // The finish stops every thread and gives the main thread its priority back.
    call(ctx, func_0024D9C0, MAIN);
    ev("finished ids=" + std::to_string(ld<u32>(ctx, id_class2) | ld<u32>(ctx, id_class4) | ld<u32>(ctx, id_class6) |
                                        ld<u32>(ctx, id_guard)));
    ev("main=" + std::to_string(priority_of(ctx, 0)));
    ev("busy=" + std::to_string(call(ctx, File_IsBusy, MAIN)));
    // A finish without a set-up leaves the count at 0: the manager still reads as not set up.
    call(ctx, func_0024E5F8, MAIN);
    ev("again count=" + std::to_string(ld<s32>(ctx, setup_count)) + " busy=" + std::to_string(call(ctx, File_IsBusy, MAIN)));
    finish(ctx);
}

class Ps2ManagerTest : public ::testing::Test {
protected:
    testing_support::GuestHarness h;
};

TEST_F(Ps2ManagerTest, ThreadsPrioritiesAndHandOver) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [&]() {
        g_release_index = 0;
        std::vector<GuestFunctionRecord> records = {
            {MAIN, 4, scenario, "scenario"},
            {HELPER, 4, helper, "helper"},
            {VBLANK, 4, vblank_handler, "vblank_handler"},
            {0x00269920, 4, fake_set_lock_cb, "set_lock_cb"},
            {0x00269938, 4, fake_set_unlock_cb, "set_unlock_cb"},
            {0x00269118, 4, fake_lock, "lock"},
            {0x00269130, 4, fake_unlock, "unlock"},
            {0x0024CA40, 4, func_0024CA40, "func_0024CA40"},
            {0x0024CAC8, 4, func_0024CAC8, "func_0024CAC8"},
            {0x0024CC88, 4, func_0024CC88, "func_0024CC88"},
            {0x0024CD78, 4, func_0024CD78, "func_0024CD78"},
            {0x0024CE80, 4, func_0024CE80, "func_0024CE80"},
            {0x0024CF70, 4, func_0024CF70, "func_0024CF70"},
        };
        for (u32 n = 0; n < 8; ++n) records.push_back({0x00269AA8 + 0x18 * n, 4, fake_class, "class"});
        for (u32 a : {0x00269C38u, 0x00269C78u, 0x00269848u, 0x00269DA8u, 0x00269DD8u, 0x002692F0u})
            records.push_back({a, 4, fake_nothing, "nothing"});
        h.install(records);
        platform::start_thread(watchdog, nullptr, 0, "watchdog");
        start_main_thread(MAIN);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
                "events: class2@c2 class4@c4 class6@c6 setup guard=8/8 c2=4/16 main=24 creation=30 "
                "locked=1/guard2 unlocked=24/guard8 vblank class0@[a-z0-9-]+ class2@c2 class4@c4 woken wake=1 ticks=1 "
                "finished ids=0 main=30 busy=0 again count=0 busy=0");
}

}  // namespace
