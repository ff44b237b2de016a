// The kernel library's set-up, run once by the start-up code before interrupts are enabled: two
// lock semaphores, the kernel's table of call handlers, the kernel patches, the timer service,
// the request thread and the IOP reset callback tables. A kernel patch is SDK code copied into
// kernel memory with SetSyscall calls that point call numbers at it; the kernel runs a handler
// only where it is a guest function, so of the patches only the copy routines ever run.
#include "guest/sdk_kernel/sdk_kernel.h"
#include "guest/release_layout.h"

namespace guest {

namespace {
constexpr DataAddr kset_malloc_lock_sema = 0x003D6F10;
constexpr DataAddr kset_second_sema = 0x003D6F14;
constexpr DataAddr kset_handler_table_base = 0x003D6EF8;
constexpr DataAddr kset_search_pairs = 0x003D6F00;
constexpr DataAddr kset_argument_buffer_ptr = 0x003D6C20;
constexpr u32 kset_kernel_start = 0x80000000, kset_kernel_end = 0x80080000;
// The two kernel patches' pair tables and the blocks they copy.
constexpr DataAddr kset_patch_1960_pairs = 0x003D76C0, kset_patch_1960_block = 0x003D6F18;
constexpr DataAddr kset_patch_816_pairs = 0x003D6C28, kset_patch_816_block = 0x003D68A8;

// One kernel patch: the installer's own entries of numbers 116, 90 and 91, its pair table
// {number, handler}, the block it copies, how many pairs are installed as they stand and how
// many only name a number whose handler the kernel gives (number 91).
struct KernelPatch {
    GuestFunction set_syscall;
    GuestFunction copy;
    GuestFunction kernel_address;
    u32 pairs;
    u32 fixed_pairs, named_pairs;
    u32 source, destination, bytes;
};

void kset_install_patch(GuestContext* ctx, const KernelPatch& p, u32 ra) {
    auto set_pair = [&](u32 pair) {
        call(ctx, p.set_syscall, ra, ld<u32>(ctx, pair), ld<u32>(ctx, pair + 4));
    };
    set_pair(p.pairs);
    call(ctx, p.copy, ra, p.destination, p.source, p.bytes);
    call(ctx, func_0010F8E0, ra, 0u);
    call(ctx, func_0010F8E0, ra, 2u);
    for (u32 i = 1; i < p.fixed_pairs; ++i) {
        poll(ctx);
        set_pair(p.pairs + 8 * i);
    }
    for (u32 i = 0; i < p.named_pairs; ++i) {
        poll(ctx);
        u32 number = ld<u32>(ctx, p.pairs + 8 * (p.fixed_pairs + i));
        u32 handler = call(ctx, p.kernel_address, ra, number);
        call(ctx, p.set_syscall, ra, number, handler);
    }
}
}  // namespace

// Copies byte count / 4 words, ascending (the remainder is ignored); the kernel patches install
// these as the handlers of number 90, the copy into kernel memory.
static void kset_copy_words(GuestContext* ctx) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx), words = arg<2>(ctx) / 4;
    for (u32 i = 0; i < words; ++i) {
        poll(ctx);
        st<u32>(ctx, to + 4 * i, ld<u32>(ctx, from + 4 * i));
    }
    ret(ctx, 0);
}
GUEST_FUNCTION(0x00117EF0, 0x38, func_00117EF0) { kset_copy_words(ctx); }
GUEST_FUNCTION(0x00118778, 0x38, func_00118778) { kset_copy_words(ctx); }
GUEST_FUNCTION(0x001189C0, 0x38, func_001189C0) { kset_copy_words(ctx); }

// The same with a byte count, byte by byte.
GUEST_FUNCTION(0x00118B30, 0x30, func_00118B30) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx), bytes = arg<2>(ctx);
    for (u32 i = 0; i < bytes; ++i) {
        poll(ctx);
        st<u8>(ctx, to + i, ld<u8>(ctx, from + i));
    }
    ret(ctx, 0);
}

// Creates the two lock semaphores (count 1 of 1): newlib's allocation lock, then the second.
GUEST_FUNCTION(0x00118710, 0x48, func_00118710) {
    Frame f(ctx, 0x30);
    u32 params = f.at(0x0);
    st<u32>(ctx, params + 4, 1);
    st<u32>(ctx, params + 8, 1);
    st<u32>(ctx, kset_malloc_lock_sema, call(ctx, func_0010F660, self, params));
    u32 second = call(ctx, func_0010F660, self, params);
    st<u32>(ctx, kset_second_sema, second);
    ret(ctx, second);
}

GUEST_FUNCTION(0x00118758, 0x10, func_00118758) { ret(ctx, ld<u32>(ctx, kset_second_sema)); }

// (start, end, value): the first word from start, below end, equal to value, or 0. Each word is
// read before its address is compared with end.
GUEST_FUNCTION(0x001187B0, 0x40, func_001187B0) {
    u32 at = arg<0>(ctx), end = arg<1>(ctx), value = arg<2>(ctx);
    for (;; at += 4) {
        poll(ctx);
        u32 word = ld<u32>(ctx, at);
        if (at >= end) return ret(ctx, 0);
        if (word == value) return ret(ctx, at);
    }
}

// The handler address the kernel's table holds for a call number, read through number 90.
GUEST_FUNCTION(0x00118800, 0x38, func_00118800) {
    u32 number = arg<0>(ctx);
    Frame f(ctx, 0x20);
    u32 word = f.at(0x0);
    call(ctx, func_00118768, self, word, ld<u32>(ctx, kset_handler_table_base) + 4 * number, 4u);
    ret(ctx, ld<u32>(ctx, word));
}

// Finds the kernel's table of call handlers: after installing the search (131) and the word copy
// (90) as handlers, the base is where the slot of 131 holds the first and that of 90 the second.
GUEST_FUNCTION(0x00118838, 0x100, func_00118838) {
    constexpr u32 search = 0x001187B0, copy = 0x00118778;
    for (u32 pair = kset_search_pairs; pair < kset_search_pairs + 16; pair += 8) {
        poll(ctx);
        call(ctx, func_00118938, self, ld<u32>(ctx, pair), ld<u32>(ctx, pair + 4));
    }
    auto find = [&](u32 from, u32 value) {
        u32 found = call(ctx, func_001187F0, self, from, kset_kernel_end, value);
        // Without the search as number 131's handler the answer is 0 for ever.
        if (found == 0) fatal(ctx, "kernel set-up: the kernel's table of call handlers was not found");
        return found;
    };
    u32 a_at = find(kset_kernel_start, search), b_at = find(kset_kernel_start, copy);
    u32 a = a_at - 4 * 131, b = b_at - 4 * 90;
    while (a != b) {
        poll(ctx);
        if (a < b) {
            a_at = find(a_at + 4, search);
            a = a_at - 4 * 131;
        } else {
            b_at = find(b_at + 4, copy);
            b = b_at - 4 * 90;
        }
    }
    st<u32>(ctx, kset_handler_table_base, a);
}

// Probes the system word: 1 when the kernel does not keep a 1 written into its bits 13 to 15.
// The word read first is always written back.
GUEST_FUNCTION(0x00118A08, 0x68, func_00118A08) {
    Frame f(ctx, 0x20);
    u32 a = f.at(0x0), b = f.at(0x4);
    call(ctx, func_0010F710, self, a);
    st<u32>(ctx, b, (ld<u32>(ctx, a) & ~0xE000u) | 0x2000u);
    call(ctx, func_0010F700, self, b);
    call(ctx, func_0010F710, self, b);
    call(ctx, func_0010F700, self, a);
    ret(ctx, ((ld<u32>(ctx, b) >> 13) & 7) == 0 ? 1 : 0);
}

// The 1960-byte kernel patch, when the probe asks for it.
GUEST_FUNCTION(0x00118A70, 0xB0, func_00118A70) {
    if (!call(ctx, func_00118A08, self)) return;
    const KernelPatch patch = {&func_001189A0, &func_001189B0, &func_001189F8,
                               kset_patch_1960_pairs, 2, 1, kset_patch_1960_block, 0x80074000, 1960};
    kset_install_patch(ctx, patch, self);
}

// The 816-byte kernel patch; afterwards number 91 for 3 gives the argument buffer's address.
GUEST_FUNCTION(0x00117F48, 0xC8, func_00117F48) {
    const KernelPatch patch = {&func_00117F38, &func_00117EE0, &func_00117F28,
                               kset_patch_816_pairs, 3, 5, kset_patch_816_block, 0x80075000, 816};
    kset_install_patch(ctx, patch, self);
    st<u32>(ctx, kset_argument_buffer_ptr, call(ctx, func_00117F28, self, 3u));
}

// The kernel set-up.
GUEST_FUNCTION(0x00118948, 0x58, func_00118948) {
    u32 return_to = reg(ctx, RA);
    call(ctx, func_00118710, self);
    call(ctx, func_00118838, self);
    call(ctx, func_00118E28, self);
    call(ctx, func_00118FA0, self, 2u);  // the timer service on bus clock / 256
    call(ctx, func_001191E0, self);
    call(ctx, func_00110438, self);
    call(ctx, func_00118A70, self);
    call(ctx, func_00117F48, self);
    set_reg(ctx, RA, return_to);
    jump(ctx, func_0011A658);
}

}  // namespace guest
