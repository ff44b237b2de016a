// Command-buffer exchanges: an EE buffer sent again and again to a fixed IOP address by SIF
// DMA, each filling only after the IOP acknowledged the one before by raising the count in
// the buffer's last word.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
// Three running totals over all exchanges; only the fill count is read back here, as the number
// the default fill prints.
constexpr u32 k_xch_done_calls = 0x003FAE20;
constexpr u32 k_xch_fill_calls = 0x003FAE24;
constexpr u32 k_xch_steps = 0x003FAE28;
constexpr u32 k_xch_fill_format = 0x004ACC40;
constexpr u32 k_xch_status_word = 60;  // of the status block

KV_INLINE void xch_count(GuestContext* ctx, u32 word) { st<s32>(ctx, word, ld<s32>(ctx, word) + 1); }
}  // namespace

// Opens exchange k and returns its record address, or 0 when a check fails, the slot is taken or
// the IOP side gives no handle. The record stays untouched until that handle is stored, so a
// refused open leaves a live exchange as it was.
GUEST_FUNCTION_EU(0x0025DEC8, 0x198, func_0025DEC8) {
    u32 k = arg<0>(ctx), buffer = arg<1>(ctx), iop = arg<2>(ctx), size = arg<3>(ctx);
    // The EE's data cache works in 64-byte lines, so a buffer aligned and sized to 64 shares no
    // line with other data, and its status block has a line to itself.
    if (buffer & 63) {
        call(ctx, func_0024E8D0, self, 0x004ACC58u, buffer);
        ret(ctx, 0);
        return;
    }
    if (iop & 31) {
        call(ctx, func_0024E8D0, self, 0x004ACC78u, iop);
        ret(ctx, 0);
        return;
    }
    if (size & 63) {
        call(ctx, func_0024E8D0, self, 0x004ACC98u, size);
        ret(ctx, 0);
        return;
    }
    if (k >= CommandExchange::count) {
        call(ctx, func_0024E8D0, self, 0x004ACCB0u, k);
        ret(ctx, 0);
        return;
    }
    u32 r = CommandExchange::table + CommandExchange::size * k;
    if (CommandExchange::in_use.get(ctx, r) != 0) {
        ret(ctx, 0);
        return;
    }
    u32 handle = call(ctx, func_0025DD38, self, k, buffer, iop, size);
    CommandExchange::iop_handle.set(ctx, r, handle);
    if (handle == 0) {
        call(ctx, func_0024E8D0, self, 0x004ACCC8u);
        ret(ctx, 0);
        return;
    }
    // The last 64 bytes are the status block, the rest is payload: size 256 gives 192 data bytes
    // and a status block at buffer + 192, addressed through the uncached view.
    CommandExchange::data_size.set(ctx, r, (s32)size - 64);
    CommandExchange::buffer_size.set(ctx, r, size);
    CommandExchange::iop_address.set(ctx, r, iop);
    CommandExchange::status_block.set(ctx, r, (buffer + size - 64) | 0x20000000);
    CommandExchange::sequence.set(ctx, r, 0);
    CommandExchange::buffer.set(ctx, r, buffer);
    CommandExchange::in_flight.set(ctx, r, 0);
    // Only the payload is cleared. The status word is not read until a send has marked the buffer
    // in flight, and that send writes the word first.
    call(ctx, memset, self, buffer, 0u, size - 64);
    call(ctx, func_0010FF58, self, buffer, buffer + size - 1);
    call(ctx, func_00110098, self, buffer, buffer + size - 1);
    // Default call-backs, defined at the end of the file, serve until the owner installs its own.
    CommandExchange::fill_function.set(ctx, r, 0x0025DE10);
    CommandExchange::in_use.set(ctx, r, 1);
    CommandExchange::done_argument.set(ctx, r, 0);
    CommandExchange::fill_argument.set(ctx, r, 0);
    CommandExchange::enabled.set(ctx, r, 1);
    CommandExchange::done_function.set(ctx, r, 0x0025DDF8);
    ret(ctx, r);
}

// Close: no new sends, the buffer in flight waited out, the IOP told, the record zeroed.
GUEST_FUNCTION_EU(0x0025E060, 0x68, func_0025E060) {
    u32 r = arg<0>(ctx);
    // Must come before the wait: the pass below may complete the buffer, and an enabled exchange
    // could be filled and sent again in the same step, leaving in_flight at 1. The done function
    // still runs for that last buffer.
    CommandExchange::enabled.set(ctx, r, 0);
    while (CommandExchange::in_flight.get(ctx, r) == 1) {
        poll(ctx);
        call(ctx, func_0025E4B8, self);
    }
    // The IOP handle is needed here, so the record is zeroed afterwards.
    call(ctx, func_0025DDA8, self, CommandExchange::iop_handle.get(ctx, r));
    call(ctx, memset, self, r, 0u, CommandExchange::size);
}

GUEST_FUNCTION_EU(0x0025E0C8, 0x10, func_0025E0C8) {
    u32 r = arg<0>(ctx);
    CommandExchange::done_argument.set(ctx, r, arg<2>(ctx));
    CommandExchange::done_function.set(ctx, r, arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x0025E0D8, 0x10, func_0025E0D8) {
    u32 r = arg<0>(ctx);
    CommandExchange::fill_argument.set(ctx, r, arg<2>(ctx));
    CommandExchange::fill_function.set(ctx, r, arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x0025DEB0, 0x18, func_0025DEB0) {
    u32 r = arg<0>(ctx);
    CommandExchange::fill_argument.set(ctx, r, 0);
    CommandExchange::done_function.set(ctx, r, 0);
    CommandExchange::done_argument.set(ctx, r, 0);
    CommandExchange::fill_function.set(ctx, r, 0);
}
// Gives the address for any index below 16, open or not, and 0 otherwise: k = 3 gives 0x003FAE30 +
// 204 = 0x003FAEFC.
GUEST_FUNCTION_EU(0x0025DE80, 0x30, func_0025DE80) {
    u32 k = arg<0>(ctx);
    ret(ctx, k < CommandExchange::count ? CommandExchange::table + CommandExchange::size * k : 0);
}

// Steps every open exchange once, in index order; the close also calls this to drive its wait.
GUEST_FUNCTION_EU(0x0025E4B8, 0x60, func_0025E4B8) {
    call(ctx, func_00265F60, self);
    for (u32 k = 0; k < CommandExchange::count; ++k) {
        poll(ctx);
        u32 r = CommandExchange::table + CommandExchange::size * k;
        if (CommandExchange::in_use.get(ctx, r) == 1) call(ctx, func_0025E0E8, self, r);
    }
    call(ctx, func_00265F78, self);
}

// One exchange's step: complete an acknowledged buffer, then fill and send the next one.
GUEST_FUNCTION_EU(0x0025E0E8, 0x160, func_0025E0E8) {
    u32 r = arg<0>(ctx);
    xch_count(ctx, k_xch_steps);
    u32 buffer = CommandExchange::buffer.get(ctx, r);
    if (CommandExchange::in_flight.get(ctx, r) == 1) {
        // The status block is the buffer's last 64 bytes through the uncached view, where the IOP writes.
        s32 ack = ld_uncached<s32>(ctx, CommandExchange::status_block.get(ctx, r) + k_xch_status_word);
        // Complete once the IOP's count exceeds the one sent: the first send carries 1, an answer
        // of 2 completes it, 2 is adopted, and the next send carries 3.
        if (CommandExchange::sequence.get(ctx, r) < ack) {
            s32 data = CommandExchange::data_size.get(ctx, r);
            call(ctx, func_00110098, self, buffer, buffer + (u32)data - 1);
            call_ptr(ctx, CommandExchange::done_function.get(ctx, r), self, CommandExchange::done_argument.get(ctx, r),
                     buffer, (u32)data);
            // Cleared after the done function returns, so the buffer still counts as in flight
            // while that function reads it.
            CommandExchange::in_flight.set(ctx, r, 0);
            CommandExchange::sequence.set(
                ctx, r, ld_uncached<s32>(ctx, CommandExchange::status_block.get(ctx, r) + k_xch_status_word));
        }
    }
    // Tests two flag bytes at once, little-endian: in_flight must be 0 and enabled 1. An idle open
    // record masks to 0x10000, one in flight to 0x10100. The global gate must be open too.
    if ((ld<u32>(ctx, r) & 0xFFFF00) == 0x10000 && ld<s32>(ctx, k_exchange_sending) == 1) {
        s32 data = CommandExchange::data_size.get(ctx, r);
        call_ptr(ctx, CommandExchange::fill_function.get(ctx, r), self, CommandExchange::fill_argument.get(ctx, r), buffer,
                 (u32)data);
        s32 sequence = CommandExchange::sequence.get(ctx, r) + 1;
        CommandExchange::sequence.set(ctx, r, sequence);
        // Written before the DMA starts, so the new count travels as the buffer's last word and is
        // the value the acknowledgement must exceed.
        st_uncached<s32>(ctx, CommandExchange::status_block.get(ctx, r) + k_xch_status_word, sequence);
        // The write-back covers the payload only, since the status word bypassed the cache; the
        // second range runs to the buffer's end, as data + 63 is size - 1.
        call(ctx, func_0010FF58, self, buffer, buffer + (u32)data - 1);
        call(ctx, func_00110098, self, buffer, buffer + (u32)data + 63);
        u32 d = r + CommandExchange::descriptor;
        st<u32>(ctx, d + 4, CommandExchange::iop_address.get(ctx, r));
        st<u32>(ctx, d + 8, CommandExchange::buffer_size.get(ctx, r));
        st<u32>(ctx, d + 0, buffer & 0x0FFFFFFF);
        st<u32>(ctx, d + 12, 0);
        u32 id = call(ctx, func_0010FA20, self, d, 1u);
        CommandExchange::in_flight.set(ctx, r, 1);
        CommandExchange::transfer.set(ctx, r, id);
    }
}

GUEST_FUNCTION_EU(0x0025DDF8, 0x18, func_0025DDF8) { xch_count(ctx, k_xch_done_calls); }

// Default fill: a 0xAA pattern with formatted text over its start. The count is raised after
// printing, so the first fill prints 0. The step ignores the returned length.
GUEST_FUNCTION_EU(0x0025DE10, 0x70, func_0025DE10) {
    u32 buffer = arg<1>(ctx);
    s32 size = arg<2, s32>(ctx);
    if (size > 0) call(ctx, memset, self, buffer, 0xAAu, (u32)size);
    u32 n = call(ctx, sprintf, self, buffer, k_xch_fill_format, ld<u32>(ctx, k_xch_fill_calls));
    xch_count(ctx, k_xch_fill_calls);
    ret(ctx, n);
}

}  // namespace guest
