// The synthetic guest program: guest functions in the guest form, registered in the test
// build's table together with the SDK's kernel call entries, which it calls as the game does.
//
// `entry` checks the start-up state it was given, sets up its stack and heap, then runs the
// kernel through its paces: threads of three priorities, semaphores, a vertical-blank INTC
// handler that wakes a sleeping thread, a DMAC handler, an alarm. Each step notes a letter in
// guest memory; the order of the letters is fixed by the scheduling rules, whenever the
// vertical blanks come. It ends with Exit(42), or through the fatal dump when the order is wrong.
//
// `func_00100800`, the entry of the second executable, starts one thread and returns: when that
// thread returns too, every thread has ended.
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_0010F260);  // SetGsCrt
GUEST_DECLARE(func_0010F280);  // Exit
GUEST_DECLARE(func_0010F340);  // AddIntcHandler
GUEST_DECLARE(func_0010F370);  // AddDmacHandler
GUEST_DECLARE(func_0010F3A0);  // EnableIntc
GUEST_DECLARE(func_0010F3C0);  // EnableDmac
GUEST_DECLARE(func_0010F460);  // CreateThread
GUEST_DECLARE(func_0010F480);  // StartThread
GUEST_DECLARE(func_0010F4F0);  // ChangeThreadPriority
GUEST_DECLARE(func_0010F550);  // GetThreadId
GUEST_DECLARE(func_0010F580);  // SleepThread
GUEST_DECLARE(func_0010F5A0);  // iWakeupThread
GUEST_DECLARE(func_0010F660);  // CreateSema
GUEST_DECLARE(func_0010F680);  // SignalSema
GUEST_DECLARE(func_0010F690);  // iSignalSema
GUEST_DECLARE(func_0010F6A0);  // WaitSema
GUEST_DECLARE(func_0010F6B0);  // PollSema

namespace {

// The program's variables, in its data segment's zeroed part.
namespace Vars {
constexpr u32 base = 0x00400800;
constexpr Field<u32, 0x00> note_count;
constexpr Field<u32, 0x04> done_sema;
constexpr Field<u32, 0x08> work_sema;
constexpr Field<u32, 0x0C> alarm_sema;
constexpr Field<u32, 0x10> high_thread;
constexpr Field<u32, 0x14> woken;
constexpr Field<u32, 0x18> vblanks;
constexpr u32 notes = base + 0x40;  // the letters, NUL-terminated
constexpr u32 params = base + 0x100;  // CreateThread and CreateSema parameter blocks
}  // namespace Vars

constexpr u32 test_program_stacks = 0x00480000;
constexpr u32 test_program_stack_size = 0x4000;
constexpr char test_program_expected[] = "HmabWDxMAMBMLE";

void test_program_note(GuestContext* ctx, char letter) {
    u32 n = Vars::note_count.get(ctx, Vars::base);
    if (n >= 0xBF) return;
    st<u8>(ctx, Vars::notes + n, (u8)letter);
    st<u8>(ctx, Vars::notes + n + 1, 0);
    Vars::note_count.set(ctx, Vars::base, n + 1);
}

int test_program_noted(GuestContext* ctx, char letter) {
    u32 n = Vars::note_count.get(ctx, Vars::base);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        if (ld<u8>(ctx, Vars::notes + i) == (u8)letter) return 1;
    }
    return 0;
}

s32 test_program_thread(GuestContext* ctx, u32 entry, s32 priority, u32 index, u32 ra) {
    u32 p = Vars::params;
    st<u32>(ctx, p + 4, entry);
    st<u32>(ctx, p + 8, test_program_stacks + index * test_program_stack_size);
    st<u32>(ctx, p + 12, test_program_stack_size);
    st<u32>(ctx, p + 16, reg(ctx, GP));
    st<s32>(ctx, p + 20, priority);
    return (s32)call(ctx, func_0010F460, ra, p);
}

u32 test_program_sema(GuestContext* ctx, u32 ra) {
    u32 p = Vars::params + 0x40;
    st<s32>(ctx, p + 4, 8);
    st<s32>(ctx, p + 8, 0);
    return call(ctx, func_0010F660, ra, p);
}

void test_program_check(GuestContext* ctx, bool ok, const char* what) {
    if (!ok) fatal(ctx, "kernel check failed: %s", what);
}

}  // namespace

// The priority-5 thread: sleeps until the vertical blank wakes it.
GUEST_FUNCTION(0x00100300, 0x80, func_00100300) {
    test_program_note(ctx, 'H');
    call(ctx, func_0010F580, 0x00100308);
    test_program_note(ctx, 'W');
    u32 work = Vars::work_sema.get(ctx, Vars::base);
    call(ctx, func_0010F680, 0x00100310, work);  // wakes the first worker: no switch, it has priority 20
    call(ctx, func_0010F680, 0x00100318, work);
    raise_dmac_interrupt(3);  // as the DMA controller does when a transfer completes
    call(ctx, func_0010F550, 0x00100320);  // the handler runs at the end of this call
    test_program_note(ctx, 'x');
}

// The two priority-20 workers: note their letter, wait for work, note it in upper case, signal.
GUEST_FUNCTION(0x00100400, 0x80, func_00100400) {
    char letter = (char)arg<0>(ctx);
    test_program_note(ctx, letter);
    call(ctx, func_0010F6A0, 0x00100408, Vars::work_sema.get(ctx, Vars::base));
    test_program_note(ctx, (char)(letter - 'a' + 'A'));
    call(ctx, func_0010F680, 0x00100410, Vars::done_sema.get(ctx, Vars::base));
}

// INTC handler of the vertical blank start: once both workers wait, it wakes the sleeper.
GUEST_FUNCTION(0x00100500, 0x40, func_00100500) {
    Vars::vblanks.set(ctx, Vars::base, Vars::vblanks.get(ctx, Vars::base) + 1);
    if (Vars::woken.get(ctx, Vars::base) || !test_program_noted(ctx, 'b')) return;
    Vars::woken.set(ctx, Vars::base, 1);
    call(ctx, func_0010F5A0, 0x00100520, Vars::high_thread.get(ctx, Vars::base));
}

// DMAC handler of channel 3.
GUEST_FUNCTION(0x00100540, 0x40, func_00100540) {
    test_program_check(ctx, arg<0>(ctx) == 3, "the DMAC handler's cause");
    test_program_note(ctx, 'D');
    call(ctx, func_0010F690, 0x00100550, Vars::done_sema.get(ctx, Vars::base));
}

// The alarm's handler: $a2 is its argument, the semaphore to signal.
GUEST_FUNCTION(0x00100580, 0x40, func_00100580) {
    test_program_note(ctx, 'L');
    call(ctx, func_0010F690, 0x00100590, arg<2>(ctx));
}

// main: the kernel exercise.
GUEST_FUNCTION(0x00100100, 0x200, func_00100100) {
    call(ctx, func_0010F260, 0x00100108, 1u, 2u, 1u);  // NTSC: the 60 Hz clock
    test_program_check(ctx, call(ctx, func_0010F4F0, 0x00100110, 0u, 10u) == 0, "thread 1's first priority");
    u32 done = test_program_sema(ctx, 0x00100118), work = test_program_sema(ctx, 0x00100120);
    u32 alarm = test_program_sema(ctx, 0x00100128);
    Vars::done_sema.set(ctx, Vars::base, done);
    Vars::work_sema.set(ctx, Vars::base, work);
    Vars::alarm_sema.set(ctx, Vars::base, alarm);
    test_program_check(ctx, (s32)call(ctx, func_0010F6B0, 0x00100130, work) == -419, "PollSema on an empty semaphore");

    call(ctx, func_0010F340, 0x00100138, 2u, 0x00100500u, 0u, 0u);  // vertical blank start
    call(ctx, func_0010F3A0, 0x00100140, 2u);
    call(ctx, func_0010F370, 0x00100148, 3u, 0x00100540u, 0u, 0u);
    call(ctx, func_0010F3C0, 0x00100150, 3u);

    s32 high = test_program_thread(ctx, 0x00100300, 5, 0, 0x00100158);
    s32 low1 = test_program_thread(ctx, 0x00100400, 20, 1, 0x00100160);
    s32 low2 = test_program_thread(ctx, 0x00100400, 20, 2, 0x00100168);
    Vars::high_thread.set(ctx, Vars::base, (u32)high);
    call(ctx, func_0010F480, 0x00100170, low1, (u32)'a');  // priority 20: they wait for their turn
    call(ctx, func_0010F480, 0x00100178, low2, (u32)'b');
    call(ctx, func_0010F480, 0x00100180, high, 0u);  // priority 5 runs at once, and sleeps
    test_program_note(ctx, 'm');

    // Everyone waits now, until the vertical-blank handler wakes the sleeper, which hands work
    // to the two others and raises a DMA completion whose handler lets this thread go on.
    call(ctx, func_0010F6A0, 0x00100188, done);
    test_program_note(ctx, 'M');
    // The two workers signal in turn; each signal hands the turn back at once.
    call(ctx, func_0010F6A0, 0x00100190, done);
    test_program_note(ctx, 'M');
    call(ctx, func_0010F6A0, 0x00100198, done);
    test_program_note(ctx, 'M');

    // An alarm one frame away.
    set_reg(ctx, A0, 262);
    set_reg(ctx, A1, 0x00100580);
    set_reg(ctx, A2, alarm);
    test_program_check(ctx, (s32)syscall(ctx, 24, 0x001001A4) >= 0, "SetAlarm");
    call(ctx, func_0010F6A0, 0x001001A8, alarm);
    test_program_note(ctx, 'E');

    u32 n = Vars::note_count.get(ctx, Vars::base);
    bool same = n == sizeof test_program_expected - 1;
    for (u32 i = 0; same && i < n; ++i) {
        poll(ctx);
        same = ld<u8>(ctx, Vars::notes + i) == (u8)test_program_expected[i];
    }
    if (!same) {
        char got[0xC0];
        for (u32 i = 0; i <= n && i < sizeof got; ++i)  // no poll: a copy for the message
            got[i] = (char)ld<u8>(ctx, Vars::notes + i);
        got[sizeof got - 1] = 0;
        fatal(ctx, "kernel check failed: the threads ran as %s, not as %s", got, test_program_expected);
    }
    test_program_check(ctx, Vars::vblanks.get(ctx, Vars::base) > 0, "the vertical-blank handler ran");
    call(ctx, func_0010F280, 0x001001F0, 42u);
}

GUEST_FUNCTION(0x00100000, 0x40, entry) {
    // The loaded data segment is in guest memory, and thread 1 starts on the stack that
    // start-up gives it.
    bool ok = ld<u32>(ctx, 0x00400000) == 0x726F766B /* "kvor" */ && reg(ctx, SP) == 0x1FFFFE0;
    test_program_check(ctx, ok, "start-up state");
    set_reg(ctx, A0, 0x00408000);  // gp
    set_reg(ctx, A1, 0xFFFFFFFF);  // the stack at the top of memory
    set_reg(ctx, A2, 0x10000);
    u32 sp = syscall(ctx, 60, 0x00100014);
    test_program_check(ctx, sp == 0x1FFFFC0, "SetupThread's stack pointer");
    set_reg(ctx, SP, sp);
    set_reg(ctx, GP, 0x00408000);
    set_reg(ctx, A0, 0x00500000);
    set_reg(ctx, A1, 0xFFFFFFFF);
    test_program_check(ctx, syscall(ctx, 61, 0x00100024) == 0x1FF0000, "SetupHeap's end");
    call(ctx, func_00100100, 0x00100030);
}

GUEST_FUNCTION(0x00100840, 0x10, func_00100840) { test_program_note(ctx, 'R'); }

// The second executable's entry: one thread, then both return.
GUEST_FUNCTION(0x00100800, 0x40, func_00100800) {
    s32 t = test_program_thread(ctx, 0x00100840, 20, 3, 0x00100808);
    call(ctx, func_0010F480, 0x00100810, t, 0u);
}

}  // namespace guest
