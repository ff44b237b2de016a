// ChainBuffer: double-buffered DMA chain storage, and the writers that append one DMA tag (with
// its two VIF codes and, for some tags, the data behind it) at its write pointer.
#include "guest/render_state/render_state.h"

namespace guest {

// Every writer claims its bytes first: a packet that would pass the end of the current half
// ends through the fatal dump instead of overwriting whatever lies behind the chain storage.
static u32 chain_buffer_claim(GuestContext* ctx, u32 chain, u32 bytes, const char* who) {
    u32 at = ChainBuffer::write.get(ctx, chain);
    u32 start = ChainBuffer::half_start.get(ctx, chain);
    u32 end = start + ChainBuffer::half_qwords.get(ctx, chain) * 16;
    if (KV_UNLIKELY(at < start || at > end || bytes > end - at))
        fatal(ctx, "%s: draw chain overflow: %u bytes at %08X, the half %08X ends at %08X", who, bytes, at, start, end);
    ChainBuffer::write.set(ctx, chain, at + bytes);
    return at;
}

// A DMA tag: its low doubleword, then VIF code 0 and VIF code 1.
KV_INLINE void chain_buffer_tag(GuestContext* ctx, u32 at, u32 tag, u32 address, u32 vif0, u32 vif1) {
    st128(ctx, at, u128{(u64)address << 32 | tag, (u64)vif1 << 32 | vif0});
}

KV_INLINE void chain_buffer_copy(GuestContext* ctx, u32 to, u32 from, s32 qwords) {
    for (s32 i = 0; i < qwords; ++i) {
        poll(ctx);
        rs_copy_qword(ctx, to + 16 * (u32)i, from + 16 * (u32)i);
    }
}

// Initialiser: two halves of N quadwords (N rounded up to 8) in one 128-byte aligned block.
GUEST_FUNCTION_EU(0x002AECD0, 0xA0, func_002AECD0) {
    u32 chain = arg<0>(ctx), quadwords = arg<1>(ctx);
    ChainBuffer::table.set(ctx, chain, rs_chain_buffer_table);
    u32 size = ((quadwords + 7) & ~7u) * 32;
    call(ctx, func_002AB430, self, chain, size, 128u);
    u32 start = AlignedBuffer::start.get(ctx, chain);
    if (KV_UNLIKELY(size != 0 && start == 0))
        fatal(ctx, "func_002AECD0: the game heap has no block for %u bytes of draw chain", size);
    ChainBuffer::half_index.set(ctx, chain, 0);
    ChainBuffer::half_start.set(ctx, chain, 0);
    ChainBuffer::write.set(ctx, chain, 0);
    u32 half_qwords = AlignedBuffer::size.get(ctx, chain) >> 5;
    ChainBuffer::half_qwords.set(ctx, chain, half_qwords);
    u32 half0 = start | k_uncached;
    ChainBuffer::half0.set(ctx, chain, half0);
    ChainBuffer::half1.set(ctx, chain, half0 + (half_qwords << 4));
    ChainBuffer::write.set(ctx, chain, half0);
    ChainBuffer::half_start.set(ctx, chain, half0);
    ret(ctx, chain);
}

GUEST_FUNCTION_EU(0x002AEC70, 0x60, func_002AEC70) {
    u32 chain = arg<0>(ctx), flags = arg<1>(ctx);
    if (chain != 0) {
        ChainBuffer::table.set(ctx, chain, rs_chain_buffer_table);
        call(ctx, func_002AB360, self, chain, -1);
        rs_free_by_flags(ctx, chain, flags, self);
    }
    ret(ctx, chain);
}

// Flip: closes the current half with a RET tag (so that a CALL can enter it) and makes the other
// half current. Result: the closed half's DMA address, or 0 when it was empty.
GUEST_FUNCTION_EU(0x00240B60, 0x70, func_00240B60) {
    u32 chain = arg<0>(ctx);
    u32 result = 0;
    u32 start = ChainBuffer::half_start.get(ctx, chain);
    if (start != ChainBuffer::write.get(ctx, chain)) {
        call(ctx, func_002AE940, self, chain, 0u, 0u);
        result = start & ~k_uncached;
    }
    u32 index = ChainBuffer::half_index.get(ctx, chain) ^ 1;
    ChainBuffer::half_index.set(ctx, chain, index);
    u32 next = index == 0 ? ChainBuffer::half0.get(ctx, chain) : ChainBuffer::half1.get(ctx, chain);
    ChainBuffer::half_start.set(ctx, chain, next);
    ChainBuffer::write.set(ctx, chain, next);
    ret(ctx, result);
}

// REF tag: the DMA controller reads the bytes at the address when it runs the chain.
GUEST_FUNCTION_EU(0x002AEB00, 0x60, func_002AEB00) {
    u32 chain = arg<0>(ctx), address = arg<1>(ctx);
    u32 qwc = (u32)(arg<2, s32>(ctx) >> 4);
    u32 at = chain_buffer_claim(ctx, chain, 16, "func_002AEB00");
    chain_buffer_tag(ctx, at, k_dma_ref | qwc, address, arg<3>(ctx), arg<4>(ctx));
}

// CNT tag followed by a copy of the data.
GUEST_FUNCTION_EU(0x002AEB60, 0x80, func_002AEB60) {
    u32 chain = arg<0>(ctx), source = arg<1>(ctx);
    s32 qwc = arg<2, s32>(ctx) >> 4;
    u32 at = chain_buffer_claim(ctx, chain, 16 + 16 * (u32)(qwc > 0 ? qwc : 0), "func_002AEB60");
    chain_buffer_tag(ctx, at, k_dma_cnt | (u32)qwc, 0, arg<3>(ctx), arg<4>(ctx));
    chain_buffer_copy(ctx, at + 16, source, qwc);
}

// CNT tag alone: the caller writes the data behind it.
GUEST_FUNCTION_EU(0x002AEBE0, 0x50, func_002AEBE0) {
    u32 chain = arg<0>(ctx);
    u32 qwc = (u32)(arg<1, s32>(ctx) >> 4);
    u32 at = chain_buffer_claim(ctx, chain, 16, "func_002AEBE0");
    chain_buffer_tag(ctx, at, k_dma_cnt | qwc, 0, arg<2>(ctx), arg<3>(ctx));
}

// Quadwords alone, no tag.
GUEST_FUNCTION_EU(0x002AEC30, 0x40, func_002AEC30) {
    u32 chain = arg<0>(ctx), source = arg<1>(ctx);
    s32 qwords = arg<2, s32>(ctx);
    if (qwords <= 0) return;
    u32 at = chain_buffer_claim(ctx, chain, 16 * (u32)qwords, "func_002AEC30");
    chain_buffer_copy(ctx, at, source, qwords);
}

// CALL tag into a closed half.
GUEST_FUNCTION_EU(0x002AE9C0, 0x50, func_002AE9C0) {
    u32 chain = arg<0>(ctx), target = arg<1>(ctx);
    u32 at = chain_buffer_claim(ctx, chain, 16, "func_002AE9C0");
    chain_buffer_tag(ctx, at, k_dma_call | (arg<2>(ctx) >> 4), target, k_vif_flusha, k_vif_nop);
}

// RET tag with its data.
GUEST_FUNCTION_EU(0x002AE940, 0x80, func_002AE940) {
    u32 chain = arg<0>(ctx), source = arg<1>(ctx);
    u32 qwc = arg<2>(ctx) >> 4;
    u32 at = chain_buffer_claim(ctx, chain, 16 + 16 * qwc, "func_002AE940");
    chain_buffer_tag(ctx, at, k_dma_ret | qwc, source, k_vif_flusha, k_vif_nop);
    chain_buffer_copy(ctx, at + 16, source, (s32)qwc);
}

// The closing packet: END with FLUSHA and DIRECT 2, carrying a GIF A+D write of 0 to FINISH.
GUEST_FUNCTION_EU(0x002AE8B0, 0x90, func_002AE8B0) {
    u32 chain = arg<0>(ctx);
    u32 at = chain_buffer_claim(ctx, chain, 48, "func_002AE8B0");
    chain_buffer_tag(ctx, at, k_dma_end | 2, 0, k_vif_flusha, k_vif_direct | 2);
    st128(ctx, at + 16, u128{0x1000000000008001ull, 0xE});
    st128(ctx, at + 32, u128{0, 0x61});
}

// VU1 microprogram upload: a REF to the code behind FLUSHA and MPG; NUM 0 loads 256 instructions.
GUEST_FUNCTION_EU(0x002AEA10, 0x80, func_002AEA10) {
    u32 chain = arg<0>(ctx), program = arg<1>(ctx), bytes = arg<2>(ctx), load = arg<3>(ctx);
    u32 num = bytes < 2048 ? bytes >> 3 : 0;
    u32 at = chain_buffer_claim(ctx, chain, 16, "func_002AEA10");
    chain_buffer_tag(ctx, at, k_dma_ref | ((bytes + 8) >> 4), program, k_vif_flusha, k_vif_mpg | num << 16 | load);
}

// The same upload for callers that pass fewer than 2048 bytes.
GUEST_FUNCTION_EU(0x002AEA90, 0x70, func_002AEA90) {
    u32 chain = arg<0>(ctx), program = arg<1>(ctx), bytes = arg<2>(ctx), load = arg<3>(ctx);
    u32 at = chain_buffer_claim(ctx, chain, 16, "func_002AEA90");
    chain_buffer_tag(ctx, at, k_dma_ref | ((bytes + 8) >> 4), program, k_vif_flusha, k_vif_mpg | (bytes >> 3) << 16 | load);
}

}  // namespace guest
