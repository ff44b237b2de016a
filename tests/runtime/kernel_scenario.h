// Kernel scenarios: guest threads written as host functions in the guest form, run by the real
// kernel from thread 1. A scenario ends the process (the Exit kernel call, or the fatal dump),
// so each runs as the statement of a death test; it records what happened in an event string
// that its end prints as "events: ...".
#pragma once
#include <string>
#include <vector>

#include "runtime/guest.h"
#include "tests/support/guest_harness.h"

namespace kscenario {

// Kernel call numbers the tests use by name.
enum Call : s32 {
    SET_GS_CRT = 2,
    EXIT = 4,
    ADD_INTC_HANDLER = 16,
    REMOVE_INTC_HANDLER = 17,
    ADD_DMAC_HANDLER = 18,
    ENABLE_INTC = 20,
    DISABLE_INTC = 21,
    ENABLE_DMAC = 22,
    DISABLE_DMAC = 23,
    SET_ALARM = 24,
    RELEASE_ALARM = 25,
    CREATE_THREAD = 32,
    DELETE_THREAD = 33,
    START_THREAD = 34,
    EXIT_THREAD = 35,
    EXIT_DELETE_THREAD = 36,
    TERMINATE_THREAD = 37,
    CHANGE_THREAD_PRIORITY = 41,
    ROTATE_THREAD_READY_QUEUE = 43,
    RELEASE_WAIT_THREAD = 45,
    GET_THREAD_ID = 47,
    REFER_THREAD_STATUS = 48,
    SLEEP_THREAD = 50,
    WAKEUP_THREAD = 51,
    CANCEL_WAKEUP_THREAD = 53,
    SUSPEND_THREAD = 55,
    RESUME_THREAD = 57,
    SETUP_THREAD = 60,
    SETUP_HEAP = 61,
    END_OF_HEAP = 62,
    CREATE_SEMA = 64,
    DELETE_SEMA = 65,
    SIGNAL_SEMA = 66,
    WAIT_SEMA = 68,
    POLL_SEMA = 69,
    REFER_SEMA_STATUS = 71,
    SET_SYSCALL = 116,
};

// Guest address of the test's kernel calls (the call site the kernel logs).
inline constexpr u32 k_call_site = 0x00100004;

// A kernel call with up to four arguments; returns $v0.
s32 kcall(GuestContext* ctx, s32 number, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0);

// CreateThread from a parameter block in guest memory, with a stack of its own.
s32 create_thread(GuestContext* ctx, u32 entry, s32 priority, u32 gp = 0);
// CreateSema with the given initial and maximum counts.
s32 create_sema(GuestContext* ctx, s32 initial, s32 max = 64);
// ReferSemaStatus: {count, max, initial, waiters}.
std::vector<s32> sema_status(GuestContext* ctx, s32 id);
// ReferThreadStatus: the twelve words, and the result in [12].
std::vector<u32> thread_status(GuestContext* ctx, s32 id);

extern std::string events;
void ev(const std::string& e);
// Prints "events: <events>" and ends the process through the Exit kernel call.
[[noreturn]] void finish(GuestContext* ctx, int code = 0);

// Installs the scenario's guest functions (main at 0x00100000, the others as given) and runs
// thread 1 from main; never returns.
[[noreturn]] void run(testing_support::GuestHarness& h, GuestFunction main,
                      std::vector<GuestFunctionRecord> others = {});

}  // namespace kscenario
