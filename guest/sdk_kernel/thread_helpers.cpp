// The kernel library's request thread, which carries out thread operations that an interrupt
// handler must not make on the thread it interrupted, the interrupt-context entries that queue
// them, and DelayThread, a timed sleep through an alarm and a semaphore.
#include "guest/sdk_kernel/sdk_kernel.h"
#include "guest/release_layout.h"

namespace guest {

// The request ring: out and in indexes (the stored value is the previous masked index plus 1),
// then 512 entries of {u8 kind, u8 argument}.
namespace ThreadRequestRing {
constexpr Field<u32, 0x0> out;
constexpr Field<u32, 0x4> in;
constexpr u32 ENTRIES = 0x8;
constexpr u32 MASK = 0x1FF;
enum Kind : u8 { WAKE_UP = 0, ROTATE = 1, SUSPEND = 2 };
}  // namespace ThreadRequestRing

namespace {
constexpr DataAddr threq_stack = 0x00500800;
constexpr DataAddr threq_sema = 0x00500C00;
constexpr DataAddr threq_ring = 0x00500C08;
constexpr DataAddr threq_thread = 0x003D67D8;
constexpr u32 threq_stack_size = 0x400;
constexpr DataAddr threq_bad_kind_text = 0x004163A0;
constexpr DataAddr threq_delay_option = 0x004163C8;
constexpr u32 threq_current_thread_pc = 0x00110518;  // the inline -47's site

// Semaphore and thread parameter blocks: only the words named are written.
u32 threq_create_sema(GuestContext* ctx, u32 max, u32 initial, const u32* option, u32 ra) {
    Frame f(ctx, 0x20);
    u32 block = f.at(0x0);
    st<u32>(ctx, block + 4, max);
    st<u32>(ctx, block + 8, initial);
    if (option) st<u32>(ctx, block + 20, *option);
    return call(ctx, func_0010F660, ra, block);
}

// Queues a request from interrupt context and signals the request thread; returns the argument.
u32 threq_queue(GuestContext* ctx, u8 kind, u32 argument, u32 ra) {
    using namespace ThreadRequestRing;
    u32 sema = ld<u32>(ctx, threq_sema);
    u32 i = in.get(ctx, threq_ring) & MASK;
    in.set(ctx, threq_ring, i + 1);
    st<u8>(ctx, threq_ring + ENTRIES + 2 * i, kind);
    st<u8>(ctx, threq_ring + ENTRIES + 2 * i + 1, (u8)argument);
    call(ctx, func_0010F690, ra, sema);
    return argument;
}

// Wake-up and suspend from an interrupt handler: the kernel's interrupt-context call for any
// thread but the one interrupted, whose request goes to the request thread.
void threq_from_interrupt(GuestContext* ctx, u8 kind, GuestFunction direct, u32 ra) {
    u32 id = arg<0>(ctx);
    u32 current = syscall(ctx, -47, threq_current_thread_pc);
    if (current != id) return ret(ctx, call(ctx, direct, ra, id));
    if (current > 255 || ld<u32>(ctx, threq_thread) == 0) return ret(ctx, 0xFFFFFFFFu);
    ret(ctx, threq_queue(ctx, kind, current, ra));
}
}  // namespace

// The request thread ($a0 the ring): one request per semaphore count, for ever.
GUEST_FUNCTION(0x00110360, 0xD8, func_00110360) {
    using namespace ThreadRequestRing;
    u32 ring = arg<0>(ctx);
    for (;;) {
        poll(ctx);
        call(ctx, func_0010F6A0, self, ld<u32>(ctx, threq_sema));
        u32 i = out.get(ctx, ring) & MASK;
        out.set(ctx, ring, i + 1);
        u32 at = ring + ENTRIES + 2 * i;
        u8 kind = ld<u8>(ctx, at);
        u32 argument = ld<u8>(ctx, at + 1);
        if (kind == ROTATE) call(ctx, func_0010F510, self, argument);
        else if (kind == WAKE_UP) call(ctx, func_0010F590, self, argument);
        else if (kind == SUSPEND) call(ctx, func_0010F5D0, self, argument);
        else call(ctx, func_00111850, self, threq_bad_kind_text, 0u, at + 1);  // $a1: the kind test's 0
    }
}

// Sets up the request thread once: its semaphore, the thread at priority 0 over the ring, and
// the calling thread lowered to priority 1. Returns the thread's id, or -1.
GUEST_FUNCTION(0x00110438, 0xD8, func_00110438) {
    using namespace ThreadRequestRing;
    if (ld<s32>(ctx, threq_thread) > 0) return ret(ctx, 0xFFFFFFFFu);
    s32 sema = (s32)threq_create_sema(ctx, 255, 0, nullptr, self);
    st<u32>(ctx, threq_sema, (u32)sema);
    if (sema < 0) return ret(ctx, 0xFFFFFFFFu);
    s32 thread;
    {
        Frame f(ctx, 0x30);
        u32 block = f.at(0x0);
        st<u32>(ctx, block + 4, 0x00110360);
        st<u32>(ctx, block + 8, threq_stack);
        st<u32>(ctx, block + 12, threq_stack_size);
        st<u32>(ctx, block + 16, sdk_gp);
        st<u32>(ctx, block + 20, 0);
        thread = (s32)call(ctx, func_0010F460, self, block);
    }
    st<u32>(ctx, threq_thread, (u32)thread);
    if (thread < 0) {
        call(ctx, func_0010F670, self, ld<u32>(ctx, threq_sema));
        return ret(ctx, 0xFFFFFFFFu);
    }
    out.set(ctx, threq_ring, 0);
    in.set(ctx, threq_ring, 0);
    call(ctx, func_0010F480, self, (u32)thread, threq_ring);
    call(ctx, func_0010F4F0, self, call(ctx, func_0010F550, self), 1u);
    ret(ctx, ld<u32>(ctx, threq_thread));
}

// Wake-up from an interrupt handler.
GUEST_FUNCTION(0x00110510, 0x98, func_00110510) {
    threq_from_interrupt(ctx, ThreadRequestRing::WAKE_UP, func_0010F5A0, self);
}

// Rotation of a priority's ready queue from an interrupt handler: always queued.
GUEST_FUNCTION(0x001105A8, 0x68, func_001105A8) {
    u32 priority = arg<0>(ctx);
    if (priority > 127 || ld<u32>(ctx, threq_thread) == 0) return ret(ctx, 0xFFFFFFFFu);
    ret(ctx, threq_queue(ctx, ThreadRequestRing::ROTATE, priority, self));
}

// Suspension from an interrupt handler.
GUEST_UNLISTED(iSuspendThread) { threq_from_interrupt(ctx, ThreadRequestRing::SUSPEND, func_0010F5E0, self); }

// Sleeps the calling thread for $a0 microseconds: an alarm signals a semaphore of its own.
GUEST_UNLISTED(DelayThread) {
    u32 microseconds = arg<0>(ctx);
    if (!interrupts_enabled(ctx)) return ret(ctx, 0x80008008u);
    u32 option = threq_delay_option;
    s32 sema = (s32)threq_create_sema(ctx, 1, 0, &option, self);
    if (sema < 0) return ret(ctx, 0x80008003u);
    call(ctx, func_0011A168, self, 0u, microseconds);
    u64 ticks = ret64_of(ctx);
    s32 alarm = (s32)call(ctx, func_0011A318, self, ticks, 0x00110788u, (u32)sema);
    if (alarm < 0) {
        call(ctx, func_0010F670, self, (u32)sema);
        return ret(ctx, (u32)alarm);
    }
    call(ctx, func_0010F6A0, self, (u32)sema);
    call(ctx, func_0010F670, self, (u32)sema);
    ret(ctx, 0);
}

// DelayThread's alarm: signals the semaphore in $a3 from interrupt context and ends the alarm.
GUEST_FUNCTION(0x00110788, 0x28, func_00110788) {
    call(ctx, func_0010F690, self, arg<3>(ctx));
    ee_enable_interrupts(ctx);
    ret(ctx, 0);
}

}  // namespace guest
