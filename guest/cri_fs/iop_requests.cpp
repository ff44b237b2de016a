// The IOP requests (commands 32 to 42), the counted request path, and the start and finish of
// the SJX link with its IOP memory, its buffer and command-buffer exchange 0.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
// Each request copies its arguments into one fixed word block, goes out through the link's command
// call and takes its answer from one fixed reply block. The blocks are shared by all requests, so
// an answer has to be read or copied before the next request is sent. Two counters stand apart
// from this: one holds the link bound for plain requests, the other covers the SJX link with its
// memory and exchange. Both take and give back the link's own bind count, so each start needs its
// matching finish.
constexpr u32 k_req_words = 0x00527800;
constexpr u32 k_req_reply = 0x00527900;
constexpr u32 k_req_result = 0x005277C0;
constexpr u32 k_req_open_count = 0x0040B784;
constexpr u32 k_req_link_count = 0x0040B78C;
constexpr u32 k_req_link_buffer = 0x0040B790;
// The address as the IOP heap gave it, kept because the release needs it; the next word holds the
// aligned address inside it.
constexpr u32 k_req_iop_block = 0x0040B794;
constexpr u32 k_req_iop_buffer = 0x0040B798;
constexpr u32 k_req_exchange = 0x0040BA20;
constexpr u32 k_req_buffer_size = 0x0040BA24;
constexpr u32 k_req_ee_block = 0x0040BA28;
// Aligning moves the start up by 1 to 64 bytes, so the block must hold at least 2176 + 64 = 2240
// bytes; 2256 leaves room in every case.
constexpr u32 k_req_block_bytes = 2256;
constexpr u32 k_req_buffer_bytes = 2176;

// One request: the words into the request block, the command call, its first reply word.
u32 request_send(GuestContext* ctx, u32 command, u32 words, u32 nreply, u32 self) {
    // Takes the words straight from the caller's argument registers, so it has to run before any
    // other call reloads them.
    for (u32 i = 0; i < words; ++i) st<u32>(ctx, k_req_words + 4 * i, (u32)ctx->gpr[k_arg_regs[i]].lo);  // no poll: up to three words
    // With no reply words the reply address is 0, and the command call then copies nothing to it.
    // The result is the first word of the link's own reply area.
    return call(ctx, func_0025E3B0, self, command, k_req_words, words, nreply != 0 ? k_req_reply : 0u, nreply);
}
// Commands 39 and 40: $a0, $a1 and the two words at $a2.
u32 request_send_pair(GuestContext* ctx, u32 command, u32 self) {
    u32 a0 = arg<0>(ctx), a1 = arg<1>(ctx), pair = arg<2>(ctx);
    st<u32>(ctx, k_req_words + 0, a0);
    st<u32>(ctx, k_req_words + 4, a1);
    // The pair goes by value: the IOP receives the two words themselves, not an EE address.
    st<u32>(ctx, k_req_words + 8, ld<u32>(ctx, pair));
    st<u32>(ctx, k_req_words + 12, ld<u32>(ctx, pair + 4));
    return call(ctx, func_0025E3B0, self, command, k_req_words, 4u, 0u, 0u);
}
}  // namespace

GUEST_FUNCTION_EU(0x002686D8, 0x58, func_002686D8) {
    request_send(ctx, 32, 3, 1, self);
    ret(ctx, ld<u32>(ctx, k_req_reply));
}
GUEST_FUNCTION_EU(0x00268730, 0x50, func_00268730) {
    request_send(ctx, 33, 2, 1, self);
    ret(ctx, ld<u32>(ctx, k_req_reply));
}
GUEST_FUNCTION_EU(0x00268780, 0x58, func_00268780) {
    request_send(ctx, 34, 3, 1, self);
    ret(ctx, ld<u32>(ctx, k_req_reply));
}
GUEST_FUNCTION_EU(0x002687D8, 0x30, func_002687D8) { ret(ctx, request_send(ctx, 35, 1, 0, self)); }
GUEST_FUNCTION_EU(0x00268808, 0x70, func_00268808) {
    request_send(ctx, 36, 1, 4, self);
    // Copied out of the reply block so that later requests of other kinds leave the result intact.
    // The caller gets the address of this one block, which the next call here overwrites.
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, k_req_result + 4 * i, ld<u32>(ctx, k_req_reply + 4 * i));  // no poll: four words
    ret(ctx, k_req_result);
}
GUEST_FUNCTION_EU(0x00268878, 0x30, func_00268878) { ret(ctx, request_send(ctx, 37, 1, 0, self)); }
GUEST_FUNCTION_EU(0x002688A8, 0x70, func_002688A8) {
    // Read before the request, because the command call puts its own reply address in this
    // argument register.
    u32 out = arg<3>(ctx);
    request_send(ctx, 38, 3, 2, self);
    st<u32>(ctx, out, ld<u32>(ctx, k_req_reply));
    st<u32>(ctx, out + 4, ld<u32>(ctx, k_req_reply + 4));
}
GUEST_FUNCTION_EU(0x00268918, 0x50, func_00268918) { ret(ctx, request_send_pair(ctx, 39, self)); }
GUEST_FUNCTION_EU(0x00268968, 0x50, func_00268968) { ret(ctx, request_send_pair(ctx, 40, self)); }
GUEST_FUNCTION_EU(0x002689B8, 0x50, func_002689B8) {
    request_send(ctx, 41, 2, 1, self);
    ret(ctx, ld<u32>(ctx, k_req_reply));
}
// Command 42 asks for one reply word; the second word it hands on is what an earlier request
// left in the reply block.
GUEST_FUNCTION_EU(0x00268A08, 0x68, func_00268A08) {
    u32 out = arg<3>(ctx);
    request_send(ctx, 42, 3, 1, self);
    st<u32>(ctx, out, ld<u32>(ctx, k_req_reply + 4));
    ret(ctx, ld<u32>(ctx, k_req_reply));
}

GUEST_FUNCTION_EU(0x00268A70, 0x50, func_00268A70) {
    // Only the step from 0 binds the link; later opens just raise this count, so they add nothing
    // to the link's own.
    if (ld<s32>(ctx, k_req_open_count) == 0) call(ctx, func_0025E248, self);
    s32 count = ld<s32>(ctx, k_req_open_count) + 1;
    st<s32>(ctx, k_req_open_count, count);
    ret(ctx, (u32)count);
}
GUEST_FUNCTION_EU(0x00268AC0, 0x40, func_00268AC0) {
    s32 count = ld<s32>(ctx, k_req_open_count) - 1;
    st<s32>(ctx, k_req_open_count, count);
    // The last release gives back the single bind taken by the first open. If no other user holds
    // the link, that call also closes the exchanges still in use.
    if (count == 0) call(ctx, func_0025E338, self);
}
GUEST_FUNCTION_EU(0x00268CB0, 0x18, func_00268CB0) { call(ctx, func_0025E4B8, self); }

GUEST_FUNCTION_EU(0x00268CC8, 0x198, func_00268CC8) {
    // A repeated start only counts; the buffer, the IOP memory and the exchange of the first start
    // stay in use.
    if (ld<s32>(ctx, k_req_link_count) != 0) {
        st<s32>(ctx, k_req_link_count, ld<s32>(ctx, k_req_link_count) + 1);
        return;
    }
    call(ctx, memset, self, k_req_ee_block, 0u, k_req_block_bytes);
    call(ctx, func_0025E248, self);
    // Rounds up to a 64-byte boundary inside the block: 0x0040BA28 + 64 = 0x0040BA68, which masks
    // to 0x0040BA40. That skips 24 bytes, and the 2176 buffer bytes still fit.
    u32 buffer = (k_req_ee_block + 64) & ~63u;
    st<u32>(ctx, k_req_buffer_size, k_req_buffer_bytes);
    st<u32>(ctx, k_req_link_buffer, buffer);
    // An IOP block that is already held is used again; the finish stores 0 here so that the next
    // start allocates a new one.
    if (ld<u32>(ctx, k_req_iop_block) == 0) {
        st<u32>(ctx, k_req_iop_block, call(ctx, sceSifAllocIopHeap, self, k_req_block_bytes));
        if (ld<u32>(ctx, k_req_iop_block) == 0) cri_fatal_stop(ctx, self, 0x004AEB00);
    }
    st<u32>(ctx, k_req_iop_buffer, (ld<u32>(ctx, k_req_iop_block) + 64) & ~63u);
    // Exchange 0 joins the EE buffer and the IOP buffer, both aligned and of the same size, so
    // both addresses must be settled by now.
    u32 exchange = call(ctx, func_0025DEC8, self, 0u, buffer, ld<u32>(ctx, k_req_iop_buffer), k_req_buffer_bytes);
    st<u32>(ctx, k_req_exchange, exchange);
    if (exchange == 0) cri_fatal_stop(ctx, self, 0x004AEB30);
    // The exchange gets its two guest function addresses before command 3 goes to the IOP.
    call(ctx, func_0025E0C8, self, exchange, 0x00268B00u, 0u);
    call(ctx, func_0025E0D8, self, exchange, 0x00268BA0u, 0u);
    call(ctx, func_0025E3B0, self, 3u, k_req_words, 0u, 0u, 0u);
    st<s32>(ctx, k_req_link_count, ld<s32>(ctx, k_req_link_count) + 1);
}

GUEST_FUNCTION_EU(0x00268E60, 0x78, func_00268E60) {
    s32 count = ld<s32>(ctx, k_req_link_count) - 1;
    st<s32>(ctx, k_req_link_count, count);
    if (count != 0) return;
    // The exchange closes before the IOP memory goes back to the heap, since it was opened on a
    // buffer inside that memory.
    call(ctx, func_0025E060, self, ld<u32>(ctx, k_req_exchange));
    st<u32>(ctx, k_req_exchange, 0);
    if (ld<u32>(ctx, k_req_iop_block) != 0) {
        // Takes the address the heap returned, not the aligned one derived from it.
        call(ctx, func_00116A58, self, ld<u32>(ctx, k_req_iop_block));
        st<u32>(ctx, k_req_iop_block, 0);
    }
    // Gives back the bind taken by the start, last, after the exchange that used the link has been
    // closed.
    call(ctx, func_0025E338, self);
}

}  // namespace guest
