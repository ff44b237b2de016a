// The guest program's start-up code: the executable's entry, which the runtime runs as EE
// thread 1, and the two small functions behind it that end the program or the calling thread.
#include "guest/sdk_kernel/heap.h"

namespace guest {

GUEST_DECLARE(main, 0x00137510);
GUEST_DECLARE(func_00118948);  // the kernel library's set-up

namespace {
constexpr u32 startup_setup_thread_pc = 0x001000E8;  // the inline kernel calls' sites
constexpr u32 startup_setup_heap_pc = 0x00100110;
constexpr u32 startup_main_stack_size = 0x80000;
// The zero-filled data area (end exclusive), where the kernel's heap begins, and the argument
// block (the count word, then the vector from +4).
constexpr DataAddr startup_bss_start{0x00500080, 0x00506F00};
constexpr DataAddr startup_bss_end{0x0053C100, 0x00543000};
constexpr DataAddr startup_kernel_heap_start{0x0053C100, 0x00543000};
constexpr DataAddr startup_argument_block{0x00500480, 0x00507300};
}  // namespace

// Clears the register file, zero-fills the data area, sets up the main thread and the kernel's
// heap, sets up the kernel library, enables interrupts and runs main, then newlib's exit.
GUEST_FUNCTION(0x00100008, 0x210, entry) {
    for (u32 r = AT; r <= RA; ++r)  // no poll: registers
        if (r != K0 && r != K1) ctx->gpr[r] = u128{};
    ctx->hi = u128{};
    ctx->lo = u128{};
    ctx->sa = 0;
    for (f32& f : ctx->fpr) f = 0.0f;  // no poll: registers
    ctx->fpu_acc = fadd(ctx->fpr[0], ctx->fpr[1]);
    ctx->fcr31 = 0;

    // Single bytes up to a 16-byte boundary, quadwords, then single bytes to the end.
    u32 at = startup_bss_start, end = startup_bss_end;
    for (; at < end && (at & 15); ++at) {
        poll(ctx);
        st<u8>(ctx, at, 0);
    }
    for (; at + 16 <= end; at += 16) {
        poll(ctx);
        st128(ctx, at, u128{});
    }
    for (; at < end; ++at) {
        poll(ctx);
        st<u8>(ctx, at, 0);
    }

    set_reg(ctx, A0, sdk_gp);
    set_reg(ctx, A1, 0xFFFFFFFFu);  // the stack at the top of memory
    set_reg(ctx, A2, startup_main_stack_size);
    set_reg(ctx, A3, startup_argument_block);
    set_reg(ctx, T0, 0x00100220);
    u32 sp = syscall(ctx, 60, startup_setup_thread_pc);  // SetupThread
    set_reg(ctx, GP, sdk_gp);
    set_reg(ctx, SP, sp);

    set_reg(ctx, A0, startup_kernel_heap_start);
    set_reg(ctx, A1, 0xFFFFFFFFu);  // up to the stack
    syscall(ctx, 61, startup_setup_heap_pc);  // SetupHeap

    call(ctx, func_00118948, self);
    call(ctx, func_0010F8E0, self, 0u);  // data-cache write-back
    ee_enable_interrupts(ctx);
    u32 result = call(ctx, main, self, ld<u32>(ctx, startup_argument_block), startup_argument_block + 4);
    set_reg(ctx, A0, result);
    jump(ctx, exit);
    fatal(ctx, "entry: newlib's exit returned");
}

// The program's final exit: on to the kernel library's exit with the status in $a0.
GUEST_FUNCTION(0x00100218, 0x8, func_00100218) { jump(ctx, func_00118D48); }

// Ends the calling thread (kernel call 35, which does not return); SetupThread is given its
// address. Its second entry is the heap's statistics entry ($a0 a five-word record): the walk
// runs into a record of its own under the engine's lock, then the words are copied out.
GUEST_FUNCTION(0x00100220, 0xA0, func_00100220) {
    if (entry == self + 0x10) {
        constexpr u32 ra = 0x00100230;
        u32 out = arg<0>(ctx);
        Frame f(ctx, 0x30);
        u32 record = f.at(0x10);
        call(ctx, func_002A8650, ra);
        call(ctx, func_00100850, ra, record, heap_descriptor);
        call(ctx, func_002A8600, ra);
        for (u32 i = 0; i < 5; ++i)  // no poll: five words, straight-line in the guest
            st<u32>(ctx, out + 4 * i, ld<u32>(ctx, record + 4 * i));
        return;
    }
    syscall(ctx, 35, 0x00100224);
    fatal(ctx, "func_00100220: the thread's exit returned");
}
GUEST_ENTRY(0x00100230, func_00100220);

}  // namespace guest
