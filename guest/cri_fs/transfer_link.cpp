// Transfer links: data from an EE Sj buffer's data line into an Sj buffer whose free chunks lie
// in IOP memory, by SIF DMA in whole multiples of 64 bytes; the pump steps every link and then
// the command-buffer exchanges.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_tl_start_count = 0x003FA60C;
constexpr u32 k_tl_table_bytes = 2048;
// Largest positive 32-bit count, used to ask a line for as much as it can give.
constexpr u32 k_tl_all = 0x7FFFFFFF;

KV_INLINE u32 tl_link(u32 i) { return TransferLink::table + TransferLink::size * i; }

// A finished transfer: the source space back to the source's free line, the data into the
// destination's data line.
void tl_complete(GuestContext* ctx, u32 link, u32 self) {
    // The chunks were stored in the link when the transfer began, so completion needs nothing but
    // the link.
    u32 source_chunk = link + TransferLink::source_chunk, destination_chunk = link + TransferLink::destination_chunk;
    sj_call(ctx, TransferLink::source.get(ctx, link), SjInterface::put, self, 0u, source_chunk);
    // Emptied once handed over, so the link no longer names space that now belongs to the buffer.
    sj_chunk_set(ctx, source_chunk, 0, 0);
    sj_call(ctx, TransferLink::destination.get(ctx, link), SjInterface::put, self, 1u, destination_chunk);
    sj_chunk_set(ctx, destination_chunk, 0, 0);
    // Cleared last, when both buffers have their chunks back.
    TransferLink::in_flight.set(ctx, link, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x0025D9B0, 0x68, func_0025D9B0) {
    call(ctx, func_0024E8D0, self, 0x004ACBD0u, ld<u32>(ctx, k_tl_start_count));
    // Only a start from a count of 0 clears the table; a nested start leaves existing links in
    // place.
    if (ld<s32>(ctx, k_tl_start_count) == 0) call(ctx, memset, self, TransferLink::table, 0u, k_tl_table_bytes);
    st<s32>(ctx, k_tl_start_count, ld<s32>(ctx, k_tl_start_count) + 1);
    call(ctx, func_0024E8D0, self, 0x004ACBE8u);
}
// Leaves the table as it is; the next start from 0 clears it.
GUEST_FUNCTION_EU(0x0025DA18, 0x18, func_0025DA18) { st<s32>(ctx, k_tl_start_count, ld<s32>(ctx, k_tl_start_count) - 1); }

GUEST_FUNCTION_EU(0x0025DA30, 0xF0, func_0025DA30) {
    u32 source = arg<0>(ctx), destination = arg<1>(ctx);
    // Both the search and the claim lie between this call and func_00265F78, and the full-table
    // case passes through the closing call too.
    call(ctx, func_00265F60, self);
    u32 link = 0;
    for (u32 i = 0; i < TransferLink::count; ++i) {
        poll(ctx);
        if (TransferLink::in_use.get(ctx, tl_link(i)) == 0) {
            link = tl_link(i);
            break;
        }
    }
    if (link == 0) {
        // With no free record, link stays 0, and that is what the caller gets.
        call(ctx, func_0024E8D0, self, 0x004ACBF8u, TransferLink::count, TransferLink::count);
    } else {
        // Removes what an earlier user of the record left, such as its transfer id and chunks. The
        // new link is in use but inactive, so it moves nothing until func_0025DB48 is called.
        call(ctx, memset, self, link, 0u, TransferLink::size);
        TransferLink::active.set(ctx, link, 0);
        TransferLink::unit.set(ctx, link, 64);
        TransferLink::source.set(ctx, link, source);
        TransferLink::destination.set(ctx, link, destination);
        TransferLink::in_use.set(ctx, link, 1);
        TransferLink::in_flight.set(ctx, link, 0);
        TransferLink::word48.set(ctx, link, 1);
        TransferLink::word52.set(ctx, link, 0);
    }
    call(ctx, func_00265F78, self);
    ret(ctx, link);
}

// Only marks the link; the first transfer begins when the link is next stepped.
GUEST_FUNCTION_EU(0x0025DB48, 0x10, func_0025DB48) {
    u32 link = arg<0>(ctx);
    TransferLink::counter.set(ctx, link, 0);
    TransferLink::active.set(ctx, link, 1);
}

GUEST_FUNCTION_EU(0x0025DB58, 0xB0, func_0025DB58) {
    u32 link = arg<0>(ctx);
    // Cleared first, so that no step starts a new transfer on this link while the old one is
    // waited for.
    TransferLink::active.set(ctx, link, 0);
    if (TransferLink::in_flight.get(ctx, link) != 1) return;
    // Waits until the status turns negative; 0 or more counts as still running, as in the pump.
    while ((s32)call(ctx, func_0010FA00, self, TransferLink::transfer.get(ctx, link)) >= 0) {
        poll(ctx);
    }
    // Even a stopped link has to return its chunks, or both buffers would lose that space.
    tl_complete(ctx, link, self);
}

// Frees the record without looking at a transfer, so stop the link first: chunks in flight are not
// returned here, and the pump still polls a record that is active and in flight.
GUEST_FUNCTION_EU(0x0025DB20, 0x28, func_0025DB20) {
    u32 link = arg<0>(ctx);
    call(ctx, func_00265F60, self);
    TransferLink::in_use.set(ctx, link, 0);
    call(ctx, func_00265F78, self);
}

GUEST_FUNCTION_EU(0x0025D8E8, 0x8, func_0025D8E8) { ret(ctx, (u32)(s32)(s8)TransferLink::active.get(ctx, arg<0>(ctx))); }

// One link: complete the transfer in flight, then start the next with as much as both sides
// allow, rounded down to the unit.
GUEST_FUNCTION_EU(0x0025D578, 0x370, func_0025D578) {
    u32 link = arg<0>(ctx);
    if (TransferLink::active.get(ctx, link) != 1) return;
    // Does not ask whether the transfer has ended. It relies on the pump, which steps links only
    // after finding none running, so another caller must make that check itself.
    if (TransferLink::in_flight.get(ctx, link) == 1) tl_complete(ctx, link, self);
    if (TransferLink::in_flight.get(ctx, link) != 0) return;
    u32 source = TransferLink::source.get(ctx, link), destination = TransferLink::destination.get(ctx, link);
    Frame f(ctx, 0x30);
    // d is data taken from the source, s is space taken from the destination; the letters do not
    // stand for the two ends.
    u32 d = f.at(0x00), d_rest = f.at(0x08), s = f.at(0x10), s_rest = f.at(0x18);
    sj_call(ctx, source, SjInterface::get, self, 1u, k_tl_all, d);
    sj_call(ctx, destination, SjInterface::get, self, 0u, k_tl_all, s);
    // The smaller side decides, then whole units are kept: 1000 bytes of data and 300 of space
    // give 300, then 256 with a unit of 64. That leaves 744 and 44 bytes to hand back.
    s32 n = SjChunk::count.get(ctx, d);
    if (SjChunk::count.get(ctx, s) < n) n = SjChunk::count.get(ctx, s);
    s32 unit = TransferLink::unit.get(ctx, link);
    n = div32(n, unit) * unit;
    call(ctx, func_002683C8, self, d, (u32)n, d, d_rest);
    // What is not sent goes back by unget to the line it came from, where put would move it on.
    // Both rests are returned before the test of n, so that early exit comes after the hand-back.
    sj_call(ctx, source, SjInterface::unget, self, 1u, d_rest);
    call(ctx, func_002683C8, self, s, (u32)n, s, s_rest);
    sj_call(ctx, destination, SjInterface::unget, self, 0u, s_rest);
    if (n <= 0) return;
    u32 d_address = SjChunk::address.get(ctx, d), s_address = SjChunk::address.get(ctx, s);
    s32 d_count = SjChunk::count.get(ctx, d);
    // The count is tested first, then the data address, then the space address; the first that is
    // not a multiple of 64 picks the message, and the link then stops fatally.
    u32 misaligned = (d_count & 63) ? 0x004ACB00 : (d_address & 63) ? 0x004ACB58 : (s_address & 63) ? 0x004ACB80 : 0;
    if (misaligned != 0) {
        call(ctx, func_0024E8D0, self, misaligned);
        cri_fatal_stop(ctx, self, 0x004ACB28, d_address, s_address, (u32)d_count);
    }
    // The end is the last byte, not one past it: 0x00100000 with 256 bytes gives 0x001000FF. This
    // has to come before the transfer is queued.
    call(ctx, func_0010FF58, self, d_address, d_address + (u32)d_count - 1);
    u32 descriptor = link + TransferLink::descriptor;
    // Drops the top four address bits, so 0x20123440 becomes 0x00123440. Only the descriptor gets
    // the masked form; the chunk stored below keeps the address the buffer handed out.
    st<u32>(ctx, descriptor + 0, d_address & 0x0FFFFFFF);
    st<u32>(ctx, descriptor + 4, s_address);
    st<u32>(ctx, descriptor + 8, (u32)d_count);
    st<u32>(ctx, descriptor + 12, 0);
    u32 id = call(ctx, func_0010FA20, self, descriptor, 1u);
    TransferLink::transfer.set(ctx, link, id);
    // An id of 0 means nothing was queued. Both chunks are handed back and in_flight stays 0, so
    // the next step tries again with the same data.
    if (id == 0) {
        call(ctx, func_0024E8D0, self, 0x004ACBA8u);
        sj_call(ctx, source, SjInterface::unget, self, 1u, d);
        sj_call(ctx, destination, SjInterface::unget, self, 0u, s);
        return;
    }
    // Recorded for tl_complete, which returns exactly these chunks; in_flight is set once both are
    // in place.
    sj_chunk_set(ctx, link + TransferLink::source_chunk, d_address, d_count);
    sj_chunk_set(ctx, link + TransferLink::destination_chunk, s_address, SjChunk::count.get(ctx, s));
    TransferLink::in_flight.set(ctx, link, 1);
}

// The pump: no link is stepped while any active transfer still runs.
GUEST_FUNCTION_EU(0x0025D8F0, 0xC0, func_0025D8F0) {
    // A single running transfer ends this round for all links and for the exchanges below. This
    // check is what lets func_0025D578 complete a transfer without asking for its status.
    for (u32 i = 0; i < TransferLink::count; ++i) {
        poll(ctx);
        u32 link = tl_link(i);
        if (TransferLink::active.get(ctx, link) == 1 && TransferLink::in_flight.get(ctx, link) == 1 &&
            (s32)call(ctx, func_0010FA00, self, TransferLink::transfer.get(ctx, link)) >= 0)
            return;
    }
    for (u32 i = 0; i < TransferLink::count; ++i) {
        poll(ctx);
        // Tests in_use only; the step itself turns away links that are not active.
        if (TransferLink::in_use.get(ctx, tl_link(i)) == 1) call(ctx, func_0025D578, self, tl_link(i));
    }
    call(ctx, func_0025E4B8, self);
}

}  // namespace guest
