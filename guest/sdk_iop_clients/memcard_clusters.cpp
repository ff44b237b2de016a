// The memory-card file side's cluster transfers: clusters as page runs, and one write-combining
// cache per slot that gathers up to eight consecutive clusters of one erase block.
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

namespace {
constexpr u32 mc_clusters_cache_size = 8;

// The slot's cluster factor, or 0 for a slot index the header table does not hold.
KV_INLINE u32 mc_clusters_factor(GuestContext* ctx, u32 slot) {
    return MemcardCardHeader::cluster_factor.get(ctx, memcard_card_header(slot));
}

void mc_clusters_copy(GuestContext* ctx, u32 dest, u32 src) {
    for (u32 i = 0; i < k_memcard_cluster; i += 4) {  // no poll: 256 words
        st<u32>(ctx, dest + i, ld<u32>(ctx, src + i));
    }
}

void mc_clusters_fill(GuestContext* ctx, u32 cache, u32 src, s32 cluster, s32 block) {
    MemcardWriteCache::first.set(ctx, cache, cluster);
    MemcardWriteCache::last.set(ctx, cache, cluster);
    MemcardWriteCache::block.set(ctx, cache, block);
    MemcardWriteCache::count.set(ctx, cache, 0);
    mc_clusters_copy(ctx, cache + MemcardWriteCache::data, src);
}
}  // namespace

// Read and write clusters ($a0 slot, $a1 buffer, $a2 first absolute cluster, $a3 count): the
// page read's or write's answer.
GUEST_FUNCTION(0x00135C30, 0x40, func_00135C30) {
    const u32 slot = arg<0>(ctx), f = mc_clusters_factor(ctx, slot);
    set_reg(ctx, A2, arg<2>(ctx) * f);
    set_reg(ctx, A3, arg<3>(ctx) * f);
    jump(ctx, func_00137000);
}
GUEST_FUNCTION(0x00135C70, 0x40, func_00135C70) {
    const u32 slot = arg<0>(ctx), f = mc_clusters_factor(ctx, slot);
    set_reg(ctx, A2, arg<2>(ctx) * f);
    set_reg(ctx, A3, arg<3>(ctx) * f);
    jump(ctx, func_00137020);
}

// Both caches emptied; $v0 = 1.
GUEST_FUNCTION(0x00135980, 0x38, func_00135980) {
    for (u32 i = 0; i < 2; ++i) {  // no poll: two caches
        MemcardWriteCache::first.set(ctx, memcard_write_cache(i), -1);
        MemcardWriteCache::count.set(ctx, memcard_write_cache(i), 0);
    }
    ret(ctx, 1);
}

// Flush ($a0 slot): the run held written as one, the cache emptied whatever the write answered.
GUEST_FUNCTION(0x00135CB0, 0x70, func_00135CB0) {
    const u32 slot = arg<0>(ctx), cache = memcard_write_cache(slot);
    const s32 first = MemcardWriteCache::first.get(ctx, cache);
    if (first != -1)
        call(ctx, func_00135C70, self, slot, cache + MemcardWriteCache::data, first, MemcardWriteCache::count.get(ctx, cache));
    MemcardWriteCache::first.set(ctx, cache, -1);
    MemcardWriteCache::count.set(ctx, cache, 0);
    ret(ctx, 1);
}

// Cached cluster write ($a0 slot, $a1 1024 bytes, $a2 relative cluster): extends the run held,
// or flushes it and starts a new one; $v0 = 1. A header with 0 pages per block has no erase
// blocks: the write is refused (0) instead of dividing by it.
GUEST_FUNCTION(0x00135D20, 0x398, func_00135D20) {
    const u32 slot = arg<0>(ctx), src = arg<1>(ctx), cache = memcard_write_cache(slot);
    const u32 header = memcard_card_header(slot);
    const s32 c = arg<2, s32>(ctx) + (s32)MemcardCardHeader::first_cluster.get(ctx, header);
    const s32 ppb = MemcardCardHeader::pages_per_block.get(ctx, header);
    if (ppb == 0) {
        log_line("mc", "card header with 0 pages per block: cluster write refused");
        ret(ctx, 0);
        return;
    }
    const s32 b = c * (s32)mc_clusters_factor(ctx, slot) / ppb;
    const s32 count = MemcardWriteCache::count.get(ctx, cache);
    if (MemcardWriteCache::first.get(ctx, cache) == -1) {
        mc_clusters_fill(ctx, cache, src, c, b);
    } else if (c == MemcardWriteCache::last.get(ctx, cache) + 1 && count < (s32)mc_clusters_cache_size &&
               MemcardWriteCache::block.get(ctx, cache) == b) {
        MemcardWriteCache::last.set(ctx, cache, c);
        mc_clusters_copy(ctx, cache + MemcardWriteCache::data + k_memcard_cluster * (u32)count, src);
    } else {
        call(ctx, func_00135CB0, self, slot);
        mc_clusters_fill(ctx, cache, src, c, b);
    }
    MemcardWriteCache::count.set(ctx, cache, MemcardWriteCache::count.get(ctx, cache) + 1);
    ret(ctx, 1);
}

// Cached cluster read ($a0 slot, $a1 1024 bytes, $a2 relative cluster): 1 from the run held,
// else the read of that one cluster from the card.
GUEST_FUNCTION(0x001360B8, 0x140, func_001360B8) {
    const u32 slot = arg<0>(ctx), dest = arg<1>(ctx), cache = memcard_write_cache(slot);
    const s32 c = arg<2, s32>(ctx) + (s32)MemcardCardHeader::first_cluster.get(ctx, memcard_card_header(slot));
    const s32 first = MemcardWriteCache::first.get(ctx, cache);
    if (c >= first && c < first + MemcardWriteCache::count.get(ctx, cache)) {
        mc_clusters_copy(ctx, dest, cache + MemcardWriteCache::data + k_memcard_cluster * (u32)(c - first));
        ret(ctx, 1);
        return;
    }
    ret(ctx, call(ctx, func_00135C30, self, slot, dest, c, 1u));
}

// Forwarders of the cached read and write.
GUEST_FUNCTION(0x001361F8, 0x20, func_001361F8) { jump(ctx, func_001360B8); }
GUEST_FUNCTION(0x00136218, 0x20, func_00136218) { jump(ctx, func_00135D20); }

}  // namespace guest
