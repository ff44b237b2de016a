// The memory-card file side's state per slot, the card header image, the block list, and the
// allocation table's links: read, written and searched through one cached indirect cluster and
// one cached table cluster.
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

namespace {
constexpr u32 mc_table_links = 256;  // per cluster

// Every word of the state but +0x888 and +0x88C; the current folder made the root.
void mc_table_reset(GuestContext* ctx, u32 slot) {
    const u32 p = memcard_fs_port(slot);
    MemcardFsPort::table_cluster.set(ctx, p, -1);
    MemcardFsPort::indirect_index.set(ctx, p, -1);
    MemcardFsPort::dirty.set(ctx, p, 0);
    MemcardFsPort::search.set(ctx, p, 0);
    st<u8>(ctx, p + MemcardFsPort::current_path, ld<u8>(ctx, memcard_separator));
    st<u8>(ctx, p + MemcardFsPort::current_path + 1, ld<u8>(ctx, memcard_separator + 1));
}

// The table cluster that holds link n made the cached one (the changed one written back first);
// false with the error word set when that fails.
bool mc_table_load(GuestContext* ctx, u32 self, u32 slot, u32 n, u32 error) {
    const u32 p = memcard_fs_port(slot);
    const u32 c = call(ctx, func_001319F8, self, slot, n, error);
    if (ld<u32>(ctx, error) != 0) return false;
    if ((u32)MemcardFsPort::table_cluster.get(ctx, p) != c) {
        if (call(ctx, func_00131B18, self, slot) == 0 ||
            call(ctx, func_00135C30, self, slot, p + MemcardFsPort::table, c, 1u) == 0) {
            st<u32>(ctx, error, MC_FS_IO);
            return false;
        }
        MemcardFsPort::table_cluster.set(ctx, p, (s32)c);
    }
    return true;
}

// Whether the block is one of the header's 32 listed blocks.
bool mc_table_block_listed(GuestContext* ctx, u32 slot, u32 block) {
    const u32 list = memcard_card_header(slot) + MemcardCardHeader::block_list;
    for (u32 i = 0; i < 32; ++i) {
        poll(ctx);
        if (ld<u32>(ctx, list + 4 * i) == block) return true;
    }
    return false;
}
}  // namespace

// State set-up of both slots; $v0 = 1.
GUEST_FUNCTION(0x00131938, 0x60, func_00131938) {
    for (u32 slot = 0; slot < 2; ++slot) {  // no poll: two slots
        mc_table_reset(ctx, slot);
        MemcardFsPort::word888.set(ctx, memcard_fs_port(slot), 1);
        MemcardFsPort::ready.set(ctx, memcard_fs_port(slot), 0);
    }
    ret(ctx, 1);
}

// State reset of slot $a0; $v0 = 1.
GUEST_FUNCTION(0x00131998, 0x60, func_00131998) {
    mc_table_reset(ctx, arg<0>(ctx));
    ret(ctx, 1);
}

// Header load ($a0 slot): page 0 read and its first 388 bytes kept; 1, or 0.
GUEST_FUNCTION(0x001359F8, 0x118, func_001359F8) {
    const u32 slot = arg<0>(ctx);
    if (call(ctx, func_00136E30, self, slot, (u32)memcard_page_buffer, 0u, 1u, 0u) == 0) {
        ret(ctx, 0);
        return;
    }
    call(ctx, memcpy, self, memcard_card_header(slot), (u32)memcard_page_buffer, MemcardCardHeader::size);
    ret(ctx, 1);
}

// Header store ($a0 slot): the header over an erased page written as page 0; 1, or 0.
GUEST_FUNCTION(0x00135B10, 0x120, func_00135B10) {
    const u32 slot = arg<0>(ctx);
    call(ctx, memset, self, (u32)memcard_page_buffer, 0xFFu, 2048u);
    call(ctx, memcpy, self, (u32)memcard_page_buffer, memcard_card_header(slot), MemcardCardHeader::size);
    ret(ctx, call(ctx, func_00137020, self, slot, (u32)memcard_page_buffer, 0u, 1u) != 0 ? 1 : 0);
}

// Whether an absolute cluster's erase block is in the block list ($a0 slot, $a1 cluster); a
// header with 0 pages per block has no blocks listed.
GUEST_FUNCTION(0x00136238, 0x60, func_00136238) {
    const u32 slot = arg<0>(ctx), header = memcard_card_header(slot);
    const s32 ppb = MemcardCardHeader::pages_per_block.get(ctx, header);
    if (ppb == 0) {
        ret(ctx, 0);
        return;
    }
    const s32 block = arg<1, s32>(ctx) * (s32)MemcardCardHeader::cluster_factor.get(ctx, header) / ppb;
    ret(ctx, mc_table_block_listed(ctx, slot, (u32)block) ? 1 : 0);
}

// Whether a block ($a1) is in the block list.
GUEST_FUNCTION(0x00136298, 0x48, func_00136298) {
    ret(ctx, mc_table_block_listed(ctx, arg<0>(ctx), arg<1>(ctx)) ? 1 : 0);
}

// Block scan ($a0 slot, $a1 geometry record, $a2 a list of 32 words): the marked blocks listed;
// 1, or 0 when a page read fails. Every block is judged on the same two pages from page 0. A
// record with 0 pages per block lists nothing.
GUEST_FUNCTION(0x001362E0, 0x150, func_001362E0) {
    const u32 slot = arg<0>(ctx), geometry = arg<1>(ctx), list = arg<2>(ctx);
    const s32 page_size = ld<s32>(ctx, geometry), ppb = ld<s32>(ctx, geometry + 4), pages = ld<s32>(ctx, geometry + 8);
    if (ppb == 0) {
        log_line("mc", "block scan of a card with 0 pages per block: nothing listed");
        ret(ctx, 1);
        return;
    }
    const s32 blocks = pages / ppb;
    u32 listed = 0;
    for (s32 b = 1; b < blocks && listed < 32; ++b) {
        poll(ctx);
        if (call(ctx, func_00136E30, self, slot, (u32)memcard_page_buffer, 0u, 2u, 0u) == 0) {
            ret(ctx, 0);
            return;
        }
        bool marked = false;
        for (s32 i = 0; i < page_size / 2 && !marked; ++i) {
            poll(ctx);
            marked = ld<u32>(ctx, memcard_page_buffer + 4 * (u32)i) != 0xFFFFFFFFu;
        }
        if (marked) st<u32>(ctx, list + 4 * listed++, (u32)b);
    }
    ret(ctx, 1);
}

// The table cluster that holds link n ($a0 slot, $a1 n, $a2 error word): its absolute number,
// or 0 with the error word set.
GUEST_FUNCTION(0x001319F8, 0x120, func_001319F8) {
    const u32 slot = arg<0>(ctx), error = arg<2>(ctx);
    const s32 n = arg<1, s32>(ctx);
    const u32 p = memcard_fs_port(slot);
    const s32 k = n / 65536;
    if (MemcardFsPort::indirect_index.get(ctx, p) != k) {
        const u32 indirect = ld<u32>(ctx, memcard_card_header(slot) + MemcardCardHeader::indirect + 4 * (u32)k);
        if (call(ctx, func_00135C30, self, slot, p + MemcardFsPort::indirect, indirect, 1u) == 0) {
            st<u32>(ctx, error, MC_FS_IO);
            ret(ctx, 0);
            return;
        }
        MemcardFsPort::indirect_index.set(ctx, p, k);
    }
    const s32 table = ld<s32>(ctx, p + MemcardFsPort::indirect + 4 * (u32)(n / 256 % 256));
    if (table < 0) {
        st<u32>(ctx, error, MC_FS_BAD_TABLE);
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, error, 0);
    ret(ctx, (u32)table);
}

// Write back the cached table cluster when it changed ($a0 slot): 1, or 0 when the write failed.
GUEST_FUNCTION(0x00131B18, 0x90, func_00131B18) {
    const u32 slot = arg<0>(ctx), p = memcard_fs_port(slot);
    const s32 cluster = MemcardFsPort::table_cluster.get(ctx, p);
    if (cluster > 0 && MemcardFsPort::dirty.get(ctx, p) == 1 &&
        call(ctx, func_00135C70, self, slot, p + MemcardFsPort::table, cluster, 1u) == 0) {
        ret(ctx, 0);
        return;
    }
    MemcardFsPort::dirty.set(ctx, p, 0);
    ret(ctx, 1);
}

// Read a link ($a0 slot, $a1 n, $a2 error word): the link, or 0 with the error word set.
GUEST_FUNCTION(0x00131BA8, 0x168, func_00131BA8) {
    const u32 slot = arg<0>(ctx), n = arg<1>(ctx), error = arg<2>(ctx);
    const u32 p = memcard_fs_port(slot);
    if (!mc_table_load(ctx, self, slot, n, error)) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, error, 0);
    ret(ctx, ld<u32>(ctx, p + MemcardFsPort::table + 4 * (n % mc_table_links)));
}

// Read a link strictly: 0x7FFFFFFF also sets the error word.
GUEST_FUNCTION(0x00131D10, 0x48, func_00131D10) {
    const u32 error = arg<2>(ctx);
    const u32 link = call(ctx, func_00131BA8, self, arg<0>(ctx), arg<1>(ctx), error);
    if (link == 0x7FFFFFFF) st<u32>(ctx, error, MC_FS_BAD_LINK);
    ret(ctx, link);
}

// Write a link ($a0 slot, $a1 n, $a2 value, $a3 error word): into the cached table cluster,
// marked changed; 1, or 0 with the error word set.
GUEST_FUNCTION(0x00131D58, 0x130, func_00131D58) {
    const u32 slot = arg<0>(ctx), n = arg<1>(ctx), value = arg<2>(ctx), error = arg<3>(ctx);
    const u32 p = memcard_fs_port(slot);
    if (!mc_table_load(ctx, self, slot, n, error)) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, p + MemcardFsPort::table + 4 * (n % mc_table_links), value);
    MemcardFsPort::dirty.set(ctx, p, 1);
    st<u32>(ctx, error, 0);
    ret(ctx, 1);
}

// Find a free cluster ($a0 slot, $a1 error word): from the search position to the end, then
// once more from 0; the cluster, or 0 with the error word set.
GUEST_FUNCTION(0x00131E88, 0x130, func_00131E88) {
    const u32 slot = arg<0>(ctx), error = arg<1>(ctx);
    const u32 p = memcard_fs_port(slot);
    const s32 end = (s32)MemcardCardHeader::allocatable.get(ctx, memcard_card_header(slot));
    st<u32>(ctx, error, 0);
    for (;;) {
        poll(ctx);
        for (s32 n = MemcardFsPort::search.get(ctx, p); n < end; ++n) {
            poll(ctx);
            const u32 link = call(ctx, func_00131BA8, self, slot, (u32)n, error);
            if (ld<u32>(ctx, error) != 0) {
                ret(ctx, 0);
                return;
            }
            if (!(link & 0x80000000u)) {
                MemcardFsPort::search.set(ctx, p, n);
                ret(ctx, (u32)n);
                return;
            }
        }
        if (MemcardFsPort::search.get(ctx, p) == 0) {
            st<u32>(ctx, error, MC_FS_FULL);
            ret(ctx, 0);
            return;
        }
        MemcardFsPort::search.set(ctx, p, 0);
    }
}

// Count the free clusters from the search position on ($a0 slot, $a1 error word).
GUEST_FUNCTION(0x00131FB8, 0xD8, func_00131FB8) {
    const u32 slot = arg<0>(ctx), error = arg<1>(ctx);
    const u32 p = memcard_fs_port(slot);
    const s32 end = (s32)MemcardCardHeader::allocatable.get(ctx, memcard_card_header(slot));
    st<u32>(ctx, error, 0);
    u32 count = 0;
    for (s32 n = MemcardFsPort::search.get(ctx, p); n < end; ++n) {
        poll(ctx);
        const u32 link = call(ctx, func_00131BA8, self, slot, (u32)n, error);
        if (ld<u32>(ctx, error) != 0) {
            ret(ctx, 0);
            return;
        }
        if (!(link & 0x80000000u)) ++count;
    }
    ret(ctx, count);
}

// Chain length ($a0 slot, $a1 first relative cluster): the clusters of the chain, or an error
// code. A chain longer than the table's clusters loops: it ends as a bad link.
GUEST_FUNCTION(0x00132220, 0xA8, func_00132220) {
    const u32 slot = arg<0>(ctx);
    u32 cluster = arg<1>(ctx);
    const u32 limit = MemcardCardHeader::allocatable.get(ctx, memcard_card_header(slot));
    Frame f(ctx, 0x20);
    const u32 error = f.at(0x10);
    for (u32 count = 1;; ++count) {
        poll(ctx);
        const u32 link = call(ctx, func_00131D10, self, slot, cluster, error);
        if (ld<u32>(ctx, error) != 0) {
            ret(ctx, ld<u32>(ctx, error));
            return;
        }
        if (link == 0xFFFFFFFFu) {
            ret(ctx, count);
            return;
        }
        if (!(link & 0x80000000u) || count > limit) {
            ret(ctx, MC_FS_BAD_LINK);
            return;
        }
        cluster = link & 0x7FFFFFFF;
    }
}

}  // namespace guest
