// The sound-driver client's data transfers: uploads to the driver in chunks of at most
// 0x10000 bytes, each acknowledged by call-back 37, and downloads arriving in call-backs 27.
#include "guest/game_sound/game_sound.h"

namespace guest {

namespace {
bool ssd_transfers_busy(GuestContext* ctx) { return (ssd_flags(ctx) & k_ssd_transfer) != 0; }

// Sends one chunk as command 32 or 33 with the header words (address, size, third word); a
// chunk that cannot be queued ends the transfer as failed instead of leaving it running for good.
void ssd_transfers_send(GuestContext* ctx, u32 command, u32 from, u32 chunk, u32 third, u32 self) {
    u32 words[3] = {from, chunk, third};
    ssd_set_flags(ctx, ssd_flags(ctx) | k_ssd_query | k_ssd_transfer);
    Frame f(ctx, 48);
    u32 header = f.at(0);
    for (u32 i = 0; i < 3; ++i) st<u32>(ctx, header + 16 + 4 * i, words[i]);  // no poll: three words
    if ((s32)call(ctx, func_00241B90, self, command, header, from, chunk) == k_ssd_no_slot)
        ssd_transfer_failed(ctx, self);
}
}  // namespace

void ssd_transfer_failed(GuestContext* ctx, u32 self) {
    ssd_set_flags(ctx, ssd_flags(ctx) & ~k_ssd_transfer);
    call(ctx, func_00241868, self);
}

// Upload start: the first chunk of the block (or of its first $a1 bytes) as command 32.
GUEST_FUNCTION_EU(0x002429E0, 0xD0, func_002429E0) {
    u32 block = arg<0>(ctx), third = arg<2>(ctx);
    s32 limit = arg<1, s32>(ctx);
    const u32 s = k_ssd;
    call(ctx, func_00242C78, self, 1u);
    u32 total = ld<u32>(ctx, block + 8);
    u32 l = (limit <= 0 || (u32)limit > total) ? total : (u32)limit;
    u32 chunk = l < k_ssd_chunk ? l : k_ssd_chunk;
    u32 id = ld<u16>(ctx, block + 50);
    SsdClientState::transfer_left.set(ctx, s, l - chunk);
    SsdClientState::transfer_block_id.set(ctx, s, id);
    SsdClientState::transfer_block_left.set(ctx, s, total - chunk);
    SsdClientState::transfer_half.set(ctx, s, 0);
    SsdClientState::transfer_cursor.set(ctx, s, block + chunk);
    ssd_transfers_send(ctx, 32, block, chunk, third, self);
    ret(ctx, id);
}

// Call-back 37: the next chunk, or the end of the upload after the last one or a refusal.
GUEST_FUNCTION_EU(0x002417C8, 0xA0, func_002417C8) {
    u32 record = arg<0>(ctx);
    const u32 s = k_ssd;
    ssd_set_flags(ctx, ssd_flags(ctx) & ~k_ssd_transfer);
    u32 left = SsdClientState::transfer_left.get(ctx, s);
    if ((s32)SsdCallbackRecord::w0.get(ctx, record) < 0 || left == 0) {
        call(ctx, func_00241868, self);
        return;
    }
    u32 chunk = left < k_ssd_chunk ? left : k_ssd_chunk;
    u32 from = SsdClientState::transfer_cursor.get(ctx, s);
    SsdClientState::transfer_cursor.set(ctx, s, from + chunk);
    SsdClientState::transfer_left.set(ctx, s, left - chunk);
    ssd_transfers_send(ctx, 33, from, chunk, left - chunk == 0 ? 1 : 0, self);
}

// Upload end: the waiters woken, the end function called once. Its inner entries release the
// caller's 32-byte frame.
GUEST_FUNCTION_EU(0x00241868, 0x78, func_00241868) {
    const u32 s = k_ssd;
    if (entry != self + 0x70) {
        ssd_wake_list(ctx, s + SsdClientState::transfer_waiters.offset, false, self);
        u32 end = SsdClientState::transfer_end.get(ctx, s);
        if (end != 0) {
            call_ptr(ctx, end, self, 0u, 0u, SsdClientState::transfer_end_argument.get(ctx, s));
            SsdClientState::transfer_end.set(ctx, s, 0);
        }
    }
    if (entry == self + 0x4 || entry == self + 0x70) set_reg(ctx, SP, reg(ctx, SP) + 32);
}
GUEST_ENTRY_EU(0x0024186C, func_00241868);
GUEST_ENTRY_EU(0x002418D8, func_00241868);

// One more chunk of the current block, as a transfer of its own.
GUEST_FUNCTION_EU(0x00242AB0, 0xA8, func_00242AB0) {
    u32 from = arg<0>(ctx), count = arg<1>(ctx), third = arg<2>(ctx);
    const u32 s = k_ssd;
    if (count > k_ssd_chunk) return ret(ctx, -1);
    call(ctx, func_00242C78, self, 1u);
    s32 left = (s32)SsdClientState::transfer_block_left.get(ctx, s);
    if (left <= 0) return ret(ctx, 0);
    u32 n = count < (u32)left ? count : (u32)left;
    SsdClientState::transfer_block_left.set(ctx, s, (u32)left - n);
    ssd_transfers_send(ctx, 33, from, n, third, self);
    ret(ctx, 0);
}

// Download start: command 27; the data comes back in call-backs 27.
GUEST_FUNCTION_EU(0x00242958, 0x88, func_00242958) {
    u32 to = arg<0>(ctx), w0 = arg<1>(ctx), count = arg<2>(ctx);
    const u32 s = k_ssd;
    call(ctx, func_00242C78, self, 1u);
    SsdClientState::transfer_cursor.set(ctx, s, to);
    ssd_set_flags(ctx, (ssd_flags(ctx) | k_ssd_transfer) & ~k_ssd_query);
    SsdClientState::transfer_half.set(ctx, s, 0);
    u32 words[2] = {w0, count};
    SsdClientState::transfer_left.set(ctx, s, count);
    Frame f(ctx, 48);
    u32 header = f.at(0);
    for (u32 i = 0; i < 2; ++i) st<u32>(ctx, header + 16 + 4 * i, words[i]);  // no poll: two words
    s32 r = (s32)call(ctx, func_00241B90, self, 27u, header, 0u, 0u);
    if (r == k_ssd_no_slot) {
        ssd_set_flags(ctx, ssd_flags(ctx) & ~k_ssd_transfer);
        ssd_wake_list(ctx, s + SsdClientState::transfer_waiters.offset, false, self);
    }
    ret(ctx, r);
}

// Call-back 27: one chunk stored at the cursor; the last one ends the download and wakes the
// transfer waiters, which would otherwise sleep until some later upload ended.
GUEST_FUNCTION_EU(0x00241758, 0x70, func_00241758) {
    u32 record = arg<0>(ctx);
    const u32 s = k_ssd;
    u32 n = SsdCallbackRecord::w1.get(ctx, record);
    if (n > k_ssd_chunk) {
        static bool logged;
        if (!logged) log_line("ssd", "download chunk of %u bytes cut to the call-back buffer's 0x10000", n);
        logged = true;
        n = k_ssd_chunk;
    }
    u32 to = SsdClientState::transfer_cursor.get(ctx, s);
    call(ctx, func_002425C8, self, to, record + SsdCallbackRecord::payload, n);
    SsdClientState::transfer_cursor.set(ctx, s, to + n);
    if (SsdCallbackRecord::w2.get(ctx, record) == 0) {
        ssd_set_flags(ctx, ssd_flags(ctx) & ~k_ssd_transfer);
        ssd_wake_list(ctx, s + SsdClientState::transfer_waiters.offset, false, self);
    }
}

GUEST_FUNCTION_EU(0x00242C78, 0xD0, func_00242C78) {
    if (!ssd_transfers_busy(ctx)) return ret(ctx, 0);
    if (arg<0, s32>(ctx) != 1) return ret(ctx, 1);
    ssd_wait_listed(ctx, k_ssd + SsdClientState::transfer_waiters.offset, ssd_transfers_busy, self);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00242D48, 0x18, func_00242D48) {
    SsdClientState::transfer_end.set(ctx, k_ssd, arg<0>(ctx));
    SsdClientState::transfer_end_argument.set(ctx, k_ssd, arg<1>(ctx));
}

}  // namespace guest
