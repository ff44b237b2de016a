// The memory-card file side's page layer: numbered commands to the card over the device bus's
// second bulk channel, their two reply halves and waits, the slots' geometry, and the set-up and
// teardown of the layer's semaphores.
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

GUEST_DECLARE(func_001368E0);
GUEST_DECLARE(func_001368A0);
GUEST_DECLARE(func_00136AB8);
GUEST_DECLARE(func_00136430);
GUEST_DECLARE(func_00136518);
GUEST_DECLARE(func_00137500);

namespace {
constexpr DataAddr mcdev_reply_seq = 0x003DA510;
constexpr DataAddr mcdev_command_code = 0x003DA514;
constexpr DataAddr mcdev_spare_sema = 0x0051E180;
constexpr DataAddr mcdev_command = 0x0051E1C0;
constexpr DataAddr mcdev_reply0 = 0x00520240;
constexpr DataAddr mcdev_reply1 = 0x005202C0;
constexpr DataAddr mcdev_retry_message = 0x00418618;
constexpr DataAddr mcdev_no_geometry_message = 0x00418608;
constexpr DataAddr mcdev_too_large_message = 0x00418628;
constexpr u32 mcdev_end_function = 0x00136590;
constexpr u32 mcdev_length = 0x2080;
constexpr u32 mcdev_data = 0x28, mcdev_data_room = 0x2000;
constexpr u32 mcdev_reply_status = 8, mcdev_reply_data = 12;

enum McdevWait : u32 { MCDEV_NEWER_HALF, MCDEV_FIRST_HALF };

// The geometry words +0x08 to +0x18 from the slot: false for a slot whose pages per block is 0,
// whose block count would divide by it.
bool mcdev_geometry(GuestContext* ctx, u32 slot, bool with_blocks) {
    const u32 s = memcard_slot(slot), c = mcdev_command;
    const s32 ppb = (s32)MemcardPortSlot::pages_per_block.get(ctx, s);
    if (with_blocks && ppb == 0) {
        log_line("mc", "card slot %u has 0 pages per block: its command is refused", slot);
        return false;
    }
    st<u32>(ctx, c + 0x08, MemcardPortSlot::page_size.get(ctx, s));
    st<u32>(ctx, c + 0x0C, (u32)ppb);
    st<u32>(ctx, c + 0x10, MemcardPortSlot::pages.get(ctx, s));
    if (with_blocks) {
        const s32 blocks = (s32)MemcardPortSlot::pages.get(ctx, s) / ppb;
        st<s32>(ctx, c + 0x14, blocks - 1);
        st<s32>(ctx, c + 0x18, blocks - 2);
    }
    return true;
}

// The fields of a page range: the first page and the count, no extra words, the flag.
void mcdev_range(GuestContext* ctx, u32 first, u32 count, u32 flag) {
    const u32 c = mcdev_command;
    st<u32>(ctx, c + 0x00, first);
    st<u32>(ctx, c + 0x04, count);
    st<u32>(ctx, c + 0x1C, 0);
    st<u32>(ctx, c + 0x20, 0);
    st<u32>(ctx, c + 0x24, flag);
}

// Steps 4 to 8 of every command: the length word, the reply halves cleared (and their cache
// range run where the command wants it), the command number, the send retried until the bulk
// channel takes it, then the wait; the reply half to evaluate.
u32 mcdev_send(GuestContext* ctx, u32 self, u32 slot, u32 number, bool flush, McdevWait wait, bool log_retries) {
    Frame f(ctx, 0x20);
    const u32 length = f.at(0x10);
    st<u32>(ctx, length, mcdev_length);
    call(ctx, memset, self, (u32)mcdev_reply0, 0u, 256u);
    if (flush) call(ctx, func_0010FF58, self, (u32)mcdev_reply0, mcdev_reply0 + 0xFF);
    st<u32>(ctx, mcdev_command_code, number);
    const u32 s = memcard_slot(slot);
    while (call(ctx, func_0012F988, self, MemcardPortSlot::handle.get(ctx, s), ld<u32>(ctx, mcdev_command_code), length,
                (u32)mcdev_command, mcdev_end_function) != 1) {
        poll(ctx);
        if (log_retries) call(ctx, func_00111888, self, (u32)mcdev_retry_message);
    }
    const u32 handle = MemcardPortSlot::handle.get(ctx, s);
    return call(ctx, wait == MCDEV_NEWER_HALF ? func_00136430 : func_00136518, self, handle);
}

// Step 1: a device the status test reports absent (3) gets no command.
KV_INLINE bool mcdev_absent(GuestContext* ctx, u32 self, u32 slot) {
    return call(ctx, func_0012F2E0, self, MemcardPortSlot::handle.get(ctx, memcard_slot(slot))) == 3;
}

KV_INLINE s32 mcdev_status(GuestContext* ctx, u32 half) { return ld<s32>(ctx, half + mcdev_reply_status); }
}  // namespace

// Set-up: the reply sequence cleared, the two semaphores created, both slots free with the
// default geometry; $v0 = 1.
GUEST_FUNCTION(0x001365C0, 0xA8, func_001365C0) {
    st<s32>(ctx, mcdev_reply_seq, 0);
    Frame f(ctx, 0x30);
    const u32 param = f.at(0x10);
    st<s32>(ctx, param + 4, 127);
    st<s32>(ctx, param + 8, 0);
    st<u32>(ctx, mcdev_spare_sema, call(ctx, func_0010F660, self, param));
    st<u32>(ctx, memcard_done_sema, call(ctx, func_0010F660, self, param));
    for (u32 i = 0; i < 2; ++i) {  // no poll: two slots
        const u32 s = memcard_slot(i);
        MemcardPortSlot::in_use.set(ctx, s, 0);
        MemcardPortSlot::page_size.set(ctx, s, 0x200);
        MemcardPortSlot::pages_per_block.set(ctx, s, 0x10);
        MemcardPortSlot::pages.set(ctx, s, 0x4000);
    }
    ret(ctx, 1);
}

// Teardown: the two semaphores deleted; $v0 = 1.
GUEST_FUNCTION(0x00136668, 0x50, func_00136668) {
    const s32 spare = ld<s32>(ctx, mcdev_spare_sema), done = ld<s32>(ctx, memcard_done_sema);
    if (spare >= 0) call(ctx, func_0010F670, self, spare);
    if (done >= 0) call(ctx, func_0010F670, self, done);
    ret(ctx, 1);
}

// Read pages ($a0 slot, $a1 destination, $a2 first page, $a3 count, $t0 flag): the count after
// copying the pages from the second reply half on, 0 on failure.
GUEST_FUNCTION(0x00136E30, 0x1D0, func_00136E30) {
    const u32 slot = arg<0>(ctx), dest = arg<1>(ctx), first = arg<2>(ctx), count = arg<3>(ctx), flag = arg<4>(ctx);
    if (mcdev_absent(ctx, self, slot)) {
        ret(ctx, 0);
        return;
    }
    const u32 c = mcdev_command;
    if (!mcdev_geometry(ctx, slot, true)) {
        ret(ctx, 0);
        return;
    }
    mcdev_range(ctx, first, count, flag);
    const u32 half = mcdev_send(ctx, self, slot, 1, false, MCDEV_FIRST_HALF, true);
    if (mcdev_status(ctx, half) == 0) {
        ret(ctx, 0);
        return;
    }
    const u32 page = ld<u32>(ctx, c + 0x08);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        const u32 from = mcdev_reply1 + i * page;
        call(ctx, func_0010FF58, self, from, from + page - 1);
        call(ctx, memcpy, self, dest + i * page, from, page);
    }
    ret(ctx, count);
}

// Read pages with the slot's flag ($a0-$a3 as the read).
GUEST_FUNCTION(0x00137000, 0x20, func_00137000) {
    set_reg(ctx, T0, MemcardPortSlot::geometry_known.get(ctx, memcard_slot(arg<0>(ctx))));
    jump(ctx, func_00136E30);
}

// Write pages ($a0 slot, $a1 source, $a2 first page, $a3 count): the count when the card took
// them, else 0; more than 0x2000 bytes are refused with a message.
GUEST_FUNCTION(0x00137020, 0x1B8, func_00137020) {
    const u32 slot = arg<0>(ctx), src = arg<1>(ctx), first = arg<2>(ctx), count = arg<3>(ctx);
    if (mcdev_absent(ctx, self, slot)) {
        ret(ctx, 0);
        return;
    }
    const u32 s = memcard_slot(slot), c = mcdev_command;
    const u32 bytes = count * MemcardPortSlot::page_size.get(ctx, s);
    if (bytes > mcdev_data_room) {
        call(ctx, func_00111888, self, (u32)mcdev_too_large_message);
        ret(ctx, 0);
        return;
    }
    if (!mcdev_geometry(ctx, slot, true)) {
        ret(ctx, 0);
        return;
    }
    mcdev_range(ctx, first, count, MemcardPortSlot::geometry_known.get(ctx, s));
    call(ctx, memcpy, self, c + mcdev_data, src, bytes);
    const u32 half = mcdev_send(ctx, self, slot, 2, true, MCDEV_NEWER_HALF, false);
    ret(ctx, mcdev_status(ctx, half) != 0 ? count : 0);
}

// Geometry ($a0 slot, $a1 a 16-byte record): the card's page size, pages per block and pages
// stored in the slot and copied to the record; 1, or 0.
GUEST_FUNCTION(0x001368E0, 0x1D8, func_001368E0) {
    const u32 slot = arg<0>(ctx), rec = arg<1>(ctx);
    if (mcdev_absent(ctx, self, slot)) {
        ret(ctx, 0);
        return;
    }
    const u32 c = mcdev_command;
    for (u32 off = 0x08; off <= 0x24; off += 4) {  // no poll: eight words
        st<u32>(ctx, c + off, 0);
    }
    const u32 half = mcdev_send(ctx, self, slot, 3, true, MCDEV_NEWER_HALF, false);
    if (mcdev_status(ctx, half) == 0) {
        ret(ctx, 0);
        return;
    }
    const u32 d = half + mcdev_reply_data;
    const u32 page = ld<u8>(ctx, d) | (u32)ld<u8>(ctx, d + 1) << 8;
    const u32 ppb = ld<u8>(ctx, d + 2) | (u32)ld<u8>(ctx, d + 3) << 8;
    u32 pages = 0;
    for (u32 i = 0; i < 4; ++i) {  // no poll: four bytes
        pages |= (u32)ld<u8>(ctx, d + 4 + i) << (8 * i);
    }
    const u32 s = memcard_slot(slot);
    MemcardPortSlot::page_size.set(ctx, s, page);
    MemcardPortSlot::pages_per_block.set(ctx, s, ppb);
    MemcardPortSlot::pages.set(ctx, s, pages);
    MemcardPortSlot::geometry_known.set(ctx, s, 1);
    for (u32 i = 0; i < 16; i += 4) {  // no poll: four words
        st<u32>(ctx, rec + i, ld<u32>(ctx, s + 8 + i));
    }
    ret(ctx, 1);
}

// The geometry record ($a1, 16 bytes) into slot $a0's geometry words; $v0 = 1.
GUEST_FUNCTION(0x001368A0, 0x40, func_001368A0) {
    const u32 s = memcard_slot(arg<0>(ctx)), rec = arg<1>(ctx);
    for (u32 i = 0; i < 16; i += 4) {  // no poll: four words
        st<u32>(ctx, s + 8 + i, ld<u32>(ctx, rec + i));
    }
    ret(ctx, 1);
}

// Geometry from a card header image ($a0 slot, $a1 header): page size +0x28, pages per block
// +0x2C, the card's kilobytes +0x30 turned into pages. A header with a page size of 0 is
// refused (0) instead of dividing by it.
GUEST_FUNCTION(0x001322C8, 0x58, func_001322C8) {
    const u32 slot = arg<0>(ctx), header = arg<1>(ctx);
    const u32 page = ld<u16>(ctx, header + 0x28);
    if (page == 0) {
        log_line("mc", "card header with a page size of 0: no geometry taken from it");
        ret(ctx, 0);
        return;
    }
    Frame f(ctx, 0x20);
    const u32 rec = f.at(0x10);
    st<u32>(ctx, rec, page);
    st<u32>(ctx, rec + 4, ld<u16>(ctx, header + 0x2C));
    st<u32>(ctx, rec + 8, ld<u32>(ctx, header + 0x30) * 1024 / page);
    st<u32>(ctx, rec + 12, 1);
    ret(ctx, call(ctx, func_001368A0, self, slot, rec));
}

// Forwarders to the geometry and to command 4.
GUEST_FUNCTION(0x001359B8, 0x20, func_001359B8) { jump(ctx, func_001368E0); }
GUEST_FUNCTION(0x001359D8, 0x20, func_001359D8) { jump(ctx, func_00136AB8); }

// Command 4 ($a0 slot): the reply's status.
GUEST_FUNCTION(0x00136AB8, 0xF0, func_00136AB8) {
    const u32 slot = arg<0>(ctx);
    if (mcdev_absent(ctx, self, slot)) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, (u32)mcdev_status(ctx, mcdev_send(ctx, self, slot, 4, false, MCDEV_NEWER_HALF, false)));
}

// Command 6 ($a0 slot): the reply's status; a slot without geometry is refused with a message.
GUEST_FUNCTION(0x00136BA8, 0x168, func_00136BA8) {
    const u32 slot = arg<0>(ctx);
    if (mcdev_absent(ctx, self, slot)) {
        ret(ctx, 0);
        return;
    }
    const u32 s = memcard_slot(slot);
    if (MemcardPortSlot::page_size.get(ctx, s) == 0 || MemcardPortSlot::pages_per_block.get(ctx, s) == 0) {
        call(ctx, func_00111888, self, (u32)mcdev_no_geometry_message);
        ret(ctx, 0);
        return;
    }
    mcdev_geometry(ctx, slot, true);
    st<u32>(ctx, mcdev_command + 0x24, MemcardPortSlot::geometry_known.get(ctx, s));
    ret(ctx, (u32)mcdev_status(ctx, mcdev_send(ctx, self, slot, 6, false, MCDEV_NEWER_HALF, false)));
}

// Command 10 ($a0 slot, $a1 eight bytes): the reply's status, its eight data bytes copied first
// when it succeeded.
GUEST_FUNCTION(0x00136D10, 0x120, func_00136D10) {
    const u32 slot = arg<0>(ctx), out = arg<1>(ctx);
    if (mcdev_absent(ctx, self, slot)) {
        ret(ctx, 0);
        return;
    }
    const u32 half = mcdev_send(ctx, self, slot, 10, false, MCDEV_NEWER_HALF, false);
    const s32 status = mcdev_status(ctx, half);
    if (status != 0) {
        for (u32 i = 0; i < 8; ++i) {  // no poll: eight bytes
            st<u8>(ctx, out + i, ld<u8>(ctx, half + mcdev_reply_data + i));
        }
    }
    ret(ctx, (u32)status);
}

// Command 11 ($a0 slot, $a1 first page, $a2 count): the count when the card took it, else 0.
GUEST_FUNCTION(0x001371D8, 0x178, func_001371D8) {
    const u32 slot = arg<0>(ctx), first = arg<1>(ctx), count = arg<2>(ctx);
    if (mcdev_absent(ctx, self, slot)) {
        ret(ctx, 0);
        return;
    }
    if (!mcdev_geometry(ctx, slot, true)) {
        ret(ctx, 0);
        return;
    }
    mcdev_range(ctx, first, count, MemcardPortSlot::geometry_known.get(ctx, memcard_slot(slot)));
    const u32 half = mcdev_send(ctx, self, slot, 11, false, MCDEV_NEWER_HALF, false);
    ret(ctx, mcdev_status(ctx, half) != 0 ? count : 0);
}

// Command 9 ($a0 slot, $a1 its word): 1 when the card took it, else 0.
GUEST_FUNCTION(0x00137350, 0x150, func_00137350) {
    const u32 slot = arg<0>(ctx), word = arg<1>(ctx);
    if (mcdev_absent(ctx, self, slot)) {
        ret(ctx, 0);
        return;
    }
    const u32 c = mcdev_command;
    st<u32>(ctx, c + 0x00, 0);
    st<u32>(ctx, c + 0x04, 1);
    mcdev_geometry(ctx, slot, false);
    st<u32>(ctx, c + 0x1C, 0);
    st<u32>(ctx, c + 0x20, word);
    const u32 half = mcdev_send(ctx, self, slot, 9, true, MCDEV_NEWER_HALF, false);
    ret(ctx, mcdev_status(ctx, half) != 0 ? 1 : 0);
}

// The reply half with the newer answer ($a0 device handle); an unanswered reply counts as a
// failed command (half 0 with its status cleared).
GUEST_FUNCTION(0x00136430, 0xE8, func_00136430) {
    const u32 handle = arg<0>(ctx);
    st<s32>(ctx, mcdev_reply_seq, 0);
    call(ctx, func_00137500, self);
    call(ctx, func_0010FF58, self, (u32)mcdev_reply0, mcdev_reply0 + 0xFF);
    const s32 a = ld<s32>(ctx, mcdev_reply0), b = ld<s32>(ctx, mcdev_reply1), seq = ld<s32>(ctx, mcdev_reply_seq);
    if (a > seq && a > b) {
        st<s32>(ctx, mcdev_reply_seq, a);
        ret(ctx, mcdev_reply0);
        return;
    }
    if (b > seq && b > a) {
        st<s32>(ctx, mcdev_reply_seq, b);
        ret(ctx, mcdev_reply1);
        return;
    }
    call(ctx, func_0012F2E0, self, handle);
    st<s32>(ctx, mcdev_reply0 + mcdev_reply_status, 0);
    ret(ctx, mcdev_reply0);
}

// The first reply half, for the page read ($a0 device handle).
GUEST_FUNCTION(0x00136518, 0x78, func_00136518) {
    const u32 handle = arg<0>(ctx);
    call(ctx, func_00137500, self);
    call(ctx, func_0010FF58, self, (u32)mcdev_reply0, mcdev_reply0 + 0x7F);
    if (ld<s32>(ctx, mcdev_reply0) <= 0) {
        call(ctx, func_0012F2E0, self, handle);
        st<s32>(ctx, mcdev_reply0 + mcdev_reply_status, 0);
    }
    ret(ctx, mcdev_reply0);
}

// The bulk send's end function, in interrupt context: the request semaphore signalled, then EI.
GUEST_FUNCTION(0x00136590, 0x30, func_00136590) {
    call(ctx, func_0010F690, self, ld<u32>(ctx, memcard_done_sema));
    ee_enable_interrupts(ctx);
}

// Waits on the request semaphore for a device reply.
GUEST_FUNCTION(0x00137500, 0x10, func_00137500) { call(ctx, func_0010F6A0, self, ld<u32>(ctx, memcard_done_sema)); }

}  // namespace guest
