// The kernel library's exit and program hand-overs, each after the TLB reset, with the argument
// copy into the kernel's argument buffer; the TLB entry writer and the exception handler set-up.
#include "guest/sdk_kernel/sdk_kernel.h"
#include "guest/release_layout.h"

namespace guest {

namespace {
constexpr DataAddr exit_save_area = 0x00505C80;  // 16 bytes per general register
constexpr DataAddr exit_save_hi = 0x00505E80, exit_save_lo = 0x00505E90, exit_save_sa = 0x00505EA0;
constexpr DataAddr exit_save_epc = 0x00505EA8;
constexpr DataAddr exit_argument_buffer_ptr = 0x003D6C20;  // kept by the kernel set-up
constexpr DataAddr exit_copy_pair = 0x003D76D8;            // SetSyscall pair of the byte copy
constexpr DataAddr exit_program_name = 0x004166E0;
constexpr DataAddr exit_tlb_count1 = 0x003D6ED8, exit_tlb_count2 = 0x003D6EDC, exit_tlb_count3 = 0x003D6EE0;
constexpr DataAddr exit_tlb_wired = 0x003D6EE4;
constexpr DataAddr exit_tlb_table1 = 0x003D6EE8, exit_tlb_table2 = 0x003D6EEC, exit_tlb_table3 = 0x003D6EF0;
constexpr DataAddr exit_tlb_layout_text = 0x00416660;
constexpr DataAddr exit_tlb_too_big_text[3] = {{0x00416698}, {0x004166B0}, {0x004166C8}};
constexpr u32 exit_tlb_entries = 48;
constexpr DataAddr exit_handler_word = 0x003D6BD8;
constexpr DataAddr exit_cause_handlers = 0x003D6BE0;

// While a TLB table that does not fit ends the program, the exit's own TLB reset is skipped:
// it would meet the same table and end again, for ever.
bool exit_tlb_failing;
}  // namespace

// Writes one TLB entry (index, page mask, EntryHi, EntryLo0, EntryLo1) for index 13 to 47.
GUEST_FUNCTION(0x00118040, 0x30, func_00118040) {
    u32 index = arg<0>(ctx);
    if (index - 13 > 47 - 13) return ret(ctx, 0xFFFFFFFFu);
    ret(ctx, call(ctx, func_00118030, self, index, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx)));
}

// The TLB reset: the executable's three tables from index 0 (the first two wired), then an entry
// that maps nothing for every index left. Returns the tables' entries x 0x2000.
GUEST_FUNCTION(0x00118110, 0x230, func_00118110) {
    if (exit_tlb_failing) return ret(ctx, 0);
    s32 c1 = ld<s32>(ctx, exit_tlb_count1), c2 = ld<s32>(ctx, exit_tlb_count2), c3 = ld<s32>(ctx, exit_tlb_count3);
    call(ctx, func_00111850, self, exit_tlb_layout_text, c1 - 1, c1, c1 + c2 - 1, c1 + c2, c1 + c2 + c3 - 1);
    mtc0(ctx, COP0_WIRED, 0);
    s32 i = 0;
    auto too_big = [&](int table) {
        call(ctx, func_00111850, self, exit_tlb_too_big_text[table]);
        exit_tlb_failing = true;
        call(ctx, func_00118D48, self, 1u);
        fatal(ctx, "func_00118110: the exit returned");
    };
    auto write_table = [&](u32 table, s32 count) {
        for (s32 k = 0; k < count; ++k, ++i) {
            poll(ctx);
            u32 e = table + 16 * (u32)k;
            call(ctx, func_00118030, self, (u32)i, ld<u32>(ctx, e), ld<u32>(ctx, e + 4), ld<u32>(ctx, e + 8),
                 ld<u32>(ctx, e + 12));
        }
    };
    if (c1 > (s32)exit_tlb_entries) too_big(0);
    write_table(ld<u32>(ctx, exit_tlb_table1), c1);
    if (i + c2 > (s32)exit_tlb_entries) too_big(1);
    write_table(ld<u32>(ctx, exit_tlb_table2), c2);
    st<u32>(ctx, exit_tlb_wired, (u32)i);
    mtc0(ctx, COP0_WIRED, (u32)i);
    if (c3 > 0) {
        if (i + c3 > (s32)exit_tlb_entries) too_big(2);
        write_table(ld<u32>(ctx, exit_tlb_table3), c3);
    }
    s32 k = i;
    for (s32 j = k; j < (s32)exit_tlb_entries; ++j) {
        poll(ctx);
        call(ctx, func_00118030, self, (u32)j, 0u, 0xE0000000u + (u32)j * 0x2000, 0u, 0u);
    }
    ret(ctx, (u32)k * 0x2000);
}

// The step before every exit and hand-over: the TLB reset on a 32 MiB machine, else number 130.
GUEST_FUNCTION(0x001180D0, 0x40, func_001180D0) {
    if (call(ctx, func_0010FAC0, self) == GUEST_RAM_SIZE) call(ctx, func_00118110, self);
    else call(ctx, func_0010FAD0, self);
}

GUEST_FUNCTION(0x00118C88, 0x8, func_00118C88) { jump(ctx, func_001180D0); }

// Copies the program name and up to 15 arguments into the kernel's argument buffer: 16 pointer
// slots, then the strings from +64. Returns the name's copy, buffer + 64.
GUEST_FUNCTION(0x00118B70, 0x118, func_00118B70) {
    u32 name = arg<0>(ctx), argv = arg<2>(ctx);
    s32 argc = arg<1, s32>(ctx);
    Frame f(ctx, 0x30);
    u32 cursor = f.at(0x10);  // the copy's source for each pointer slot
    u32 slot = ld<u32>(ctx, exit_argument_buffer_ptr);
    u32 result = slot + 64;
    st<u32>(ctx, cursor, result);
    call(ctx, func_00118B60, self, ld<u32>(ctx, exit_copy_pair), ld<u32>(ctx, exit_copy_pair + 4));
    s32 count = argc > 15 ? 15 : argc;
    auto copy_string = [&](u32 text) {
        call(ctx, func_00118B20, self, slot, cursor, 4u);
        slot += 4;
        u32 n = call(ctx, strlen, self, text) + 1;
        call(ctx, func_00118B20, self, ld<u32>(ctx, cursor), text, n);
        st<u32>(ctx, cursor, ld<u32>(ctx, cursor) + n);
    };
    copy_string(name);
    for (u32 i = 0; count > 0; ++i, --count) {
        poll(ctx);
        copy_string(ld<u32>(ctx, argv + 4 * i));
    }
    ret(ctx, result);
}

// Ends the program with the status in $a0.
GUEST_FUNCTION(0x00118D48, 0x28, func_00118D48) {
    u32 status = arg<0>(ctx);
    call(ctx, func_00118C88, self);
    call(ctx, func_0010F280, self, status);
}

// Hands over to the program at path (path, argc, argv); returns only when the kernel refuses.
GUEST_FUNCTION(0x00118D00, 0x48, func_00118D00) {
    u32 path = arg<0>(ctx), argc = arg<1>(ctx), argv = arg<2>(ctx);
    u32 copy = call(ctx, func_00118B70, self, path, argc, argv);
    call(ctx, func_00118C88, self);
    ret(ctx, call(ctx, func_0010F2A0, self, copy, argc, ld<u32>(ctx, exit_argument_buffer_ptr) + 4));
}

// Hands over to a program already in memory (a, b passed on, argc, argv).
GUEST_FUNCTION(0x00118C90, 0x70, func_00118C90) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx), argc = arg<2>(ctx), argv = arg<3>(ctx);
    call(ctx, func_00118B70, self, exit_program_name, argc, argv);
    call(ctx, func_00118C88, self);
    ret(ctx, call(ctx, func_0010F2B0, self, a, b, argc, ld<u32>(ctx, exit_argument_buffer_ptr) + 4));
}

// Hands over through number 123 (argc, argv).
GUEST_FUNCTION(0x00118D70, 0x50, func_00118D70) {
    u32 argc = arg<0>(ctx), argv = arg<1>(ctx);
    call(ctx, func_00118B70, self, exit_program_name, argc, argv);
    call(ctx, func_00118C88, self);
    ret(ctx, call(ctx, func_0010FA80, self, argc, ld<u32>(ctx, exit_argument_buffer_ptr) + 4));
}

// Keeps the handler and installs the dispatcher for exception causes 1 to 3; returns the handler.
GUEST_FUNCTION(0x00117DF8, 0x60, func_00117DF8) {
    u32 handler = arg<0>(ctx);
    st<u32>(ctx, exit_handler_word, handler);
    for (u32 cause = 1; cause <= 3; ++cause) {
        poll(ctx);
        call(ctx, func_0010F310, self, cause, 0x00118340u);
    }
    ret(ctx, handler);
}

// (cause 1 to 13, handler): keeps the handler, installs the dispatcher for that cause and returns
// the handler kept before; -1 for any other cause.
GUEST_FUNCTION(0x00117E58, 0x88, func_00117E58) {
    u32 cause = arg<0>(ctx), handler = arg<1>(ctx);
    if (cause - 1 > 12) return ret(ctx, 0xFFFFFFFFu);
    u32 word = exit_cause_handlers + 4 * cause;
    u32 old = ld<u32>(ctx, word);
    st<u32>(ctx, word, handler);
    call(ctx, cause <= 3 ? func_0010F310 : func_0010F320, self, cause, 0x00118580u);
    ret(ctx, old);
}

// The exception dispatcher's kernel-level entry (0x118340) and exit (0x118480). The kernel raises
// no exception, so neither runs in this system; the code between them, which calls the kept
// handler, has no description and is left out.
GUEST_FUNCTION(0x00118340, 0x360, func_00118340) {
    if (entry != self + 0x140) {
        for (u32 r = AT; r <= RA; ++r)  // no poll: registers
            if (r != K0 && r != K1) st128(ctx, exit_save_area + 16 * r, ctx->gpr[r]);
        st128(ctx, exit_save_hi, ctx->hi);
        st128(ctx, exit_save_lo, ctx->lo);
        st<u64>(ctx, exit_save_sa, ctx->sa);
        set_reg(ctx, K0, exit_save_area);
        u32 epc = mfc0(ctx, COP0_EPC);
        set_reg(ctx, A0, mfc0(ctx, COP0_STATUS));
        set_reg(ctx, A1, mfc0(ctx, COP0_CAUSE));
        set_reg(ctx, A2, epc);
        set_reg(ctx, A3, mfc0(ctx, COP0_BADVADDR));
        set_reg(ctx, T0, exit_save_area);
        st<u32>(ctx, exit_save_epc, epc);
        static u32 told;
        if (!told++) log_line("kernel", "exception dispatcher at 0x118440: not implemented");
    }
    mtc0(ctx, COP0_STATUS, mfc0(ctx, COP0_STATUS) & ~0x1Bu);
    mtc0(ctx, COP0_EPC, ld<u32>(ctx, exit_save_epc));
    ctx->sa = ld<u64>(ctx, exit_save_sa) & 0xF;
    ctx->hi = ld128(ctx, exit_save_hi);
    ctx->lo = ld128(ctx, exit_save_lo);
    for (u32 r = AT; r <= RA; ++r)  // no poll: registers
        if (r != K0 && r != K1) ctx->gpr[r] = ld128(ctx, exit_save_area + 16 * r);
    mtc0(ctx, COP0_STATUS, mfc0(ctx, COP0_STATUS) | 0x13u);
}
GUEST_ENTRY(0x00118480, func_00118340);

}  // namespace guest
