// The memory-card file side's folder entries: two 512-byte entries per cluster along a folder's
// chain, read and written by index, found by name, counted free and added.
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

GUEST_DECLARE(func_00132090);
GUEST_DECLARE(func_00133A40);
GUEST_DECLARE(func_00131E88);  // find a free cluster

namespace {
constexpr DataAddr mc_dirs_cluster_buffer = 0x00519540;
constexpr DataAddr mc_dirs_current = 0x00418590;  // the current folder's entry name
constexpr DataAddr mc_dirs_parent = 0x00418598;   // the parent folder's entry name
constexpr u32 mc_dirs_entry = 512;
constexpr u32 mc_dirs_in_use = 0x8000;
constexpr u32 mc_dirs_folder_limit = 20;
constexpr u32 mc_dirs_end = 0xFFFFFFFFu;

KV_INLINE u32 mc_dirs_attribute(GuestContext* ctx, u32 e) { return ld<u16>(ctx, e); }

// The strict link of a cluster: false with the code in *code when it failed.
bool mc_dirs_link(GuestContext* ctx, u32 self, u32 slot, u32 cluster, u32 error, u32* link) {
    *link = call(ctx, func_00131D10, self, slot, cluster, error);
    return ld<u32>(ctx, error) == 0;
}

// Walks a folder's chain to the cluster of entry i: 0 with *cluster set, or the error code
// (`past_end` when the chain ends first).
u32 mc_dirs_walk(GuestContext* ctx, u32 self, u32 slot, u32* cluster, u32* index, u32 past_end) {
    Frame f(ctx, 0x20);
    const u32 error = f.at(0x10);
    while (*index >= 2) {
        poll(ctx);
        u32 link;
        if (!mc_dirs_link(ctx, self, slot, *cluster, error, &link)) return ld<u32>(ctx, error);
        if (link == mc_dirs_end) return past_end;
        *cluster = link & 0x7FFFFFFF;
        *index -= 2;
    }
    return 0;
}

void mc_dirs_copy(GuestContext* ctx, u32 dest, u32 src) {
    for (u32 i = 0; i < mc_dirs_entry; i += 4) {  // no poll: 128 words
        st<u32>(ctx, dest + i, ld<u32>(ctx, src + i));
    }
}

// A name shorter than 32 characters that equals the given guest string.
bool mc_dirs_named(GuestContext* ctx, u32 self, u32 entry, u32 name) {
    return call(ctx, strlen, self, entry + 0x40) < 32 && call(ctx, strcmp, self, entry + 0x40, name) == 0;
}
}  // namespace

// Read entry by index ($a0 slot, $a1 512 bytes, $a2 folder's first cluster, $a3 index).
GUEST_FUNCTION(0x00132090, 0x190, func_00132090) {
    const u32 slot = arg<0>(ctx), dest = arg<1>(ctx);
    u32 cluster = arg<2>(ctx), index = arg<3>(ctx);
    const u32 r = mc_dirs_walk(ctx, self, slot, &cluster, &index, MC_NO_ENTRY);
    if (r != 0) {
        ret(ctx, r);
        return;
    }
    if (call(ctx, func_001360B8, self, slot, (u32)mc_dirs_cluster_buffer, cluster) == 0) {
        ret(ctx, MC_FS_IO);
        return;
    }
    mc_dirs_copy(ctx, dest, mc_dirs_cluster_buffer + mc_dirs_entry * (index % 2));
    st<u8>(ctx, dest + 0x5F, 0);
    ret(ctx, 0);
}

// Write entry by index ($a0 slot, $a1 512 bytes, $a2 folder's first cluster, $a3 index).
GUEST_FUNCTION(0x00133A40, 0x1A8, func_00133A40) {
    const u32 slot = arg<0>(ctx), src = arg<1>(ctx);
    u32 cluster = arg<2>(ctx), index = arg<3>(ctx);
    const u32 r = mc_dirs_walk(ctx, self, slot, &cluster, &index, MC_FS_IO);
    if (r != 0) {
        ret(ctx, r);
        return;
    }
    if (call(ctx, func_001360B8, self, slot, (u32)mc_dirs_cluster_buffer, cluster) == 0) {
        ret(ctx, MC_FS_IO);
        return;
    }
    mc_dirs_copy(ctx, mc_dirs_cluster_buffer + mc_dirs_entry * (index % 2), src);
    ret(ctx, call(ctx, func_00135D20, self, slot, (u32)mc_dirs_cluster_buffer, cluster) == 0 ? MC_FS_IO : 0);
}

// Find by name ($a0 slot, $a1 512 bytes or 0, $a2 index word or 0, $a3 name, $t0 folder's first
// cluster, $t1 its entry count): 0 found, else an error code.
GUEST_FUNCTION(0x001330A8, 0x278, func_001330A8) {
    const u32 slot = arg<0>(ctx), dest = arg<1>(ctx), index_word = arg<2>(ctx), name = arg<3>(ctx);
    u32 cluster = arg<4>(ctx);
    s32 remaining = arg<5, s32>(ctx);
    Frame f(ctx, 0x420);
    const u32 buffer = f.at(0x10), error = f.at(0x410);
    u32 x = 0;
    for (bool first = true;; first = false) {
        poll(ctx);
        if (call(ctx, func_001360B8, self, slot, buffer, cluster) == 0) {
            ret(ctx, MC_FS_IO);
            return;
        }
        if (first && (!mc_dirs_named(ctx, self, buffer, (u32)mc_dirs_current) ||
                      !mc_dirs_named(ctx, self, buffer + mc_dirs_entry, (u32)mc_dirs_parent))) {
            ret(ctx, MC_FS_BAD_LINK);
            return;
        }
        for (u32 i = 0; i < 2 && remaining > 0; ++i) {
            poll(ctx);
            const u32 e = buffer + mc_dirs_entry * i;
            if (mc_dirs_attribute(ctx, e) & mc_dirs_in_use) {
                st<u8>(ctx, e + 0x5F, 0);
                if (call(ctx, strcmp, self, name, e + 0x40) == 0) {
                    if (dest != 0) mc_dirs_copy(ctx, dest, e);
                    if (index_word != 0) st<u32>(ctx, index_word, x);
                    ret(ctx, 0);
                    return;
                }
            }
            ++x;
            --remaining;
        }
        u32 link;
        if (!mc_dirs_link(ctx, self, slot, cluster, error, &link)) {
            ret(ctx, ld<u32>(ctx, error));
            return;
        }
        if (link == mc_dirs_end) {
            ret(ctx, MC_NO_ENTRY);
            return;
        }
        cluster = link & 0x7FFFFFFF;
    }
}

// Count free slots ($a0 slot, $a1 folder's first cluster, $a2 its entry count, $a3 error
// word): the count, or -1 with the error word set.
GUEST_FUNCTION(0x00133BE8, 0x130, func_00133BE8) {
    const u32 slot = arg<0>(ctx), error = arg<3>(ctx);
    u32 cluster = arg<1>(ctx);
    s32 remaining = arg<2, s32>(ctx);
    const u32 buffer = mc_dirs_cluster_buffer;
    u32 free_slots = 0;
    st<u32>(ctx, error, 0);
    for (;;) {
        poll(ctx);
        if (call(ctx, func_001360B8, self, slot, buffer, cluster) == 0) {
            st<u32>(ctx, error, MC_FS_IO);
            ret(ctx, (u32)-1);
            return;
        }
        for (u32 i = 0; i < 2; ++i) {
            poll(ctx);
            --remaining;
            if (!(mc_dirs_attribute(ctx, buffer + mc_dirs_entry * i) & mc_dirs_in_use)) ++free_slots;
            if (remaining == 0) {
                ret(ctx, i == 0 ? free_slots + 1 : free_slots);
                return;
            }
        }
        u32 link;
        if (!mc_dirs_link(ctx, self, slot, cluster, error, &link)) {
            ret(ctx, (u32)-1);
            return;
        }
        if (link == mc_dirs_end) {
            ret(ctx, free_slots);
            return;
        }
        cluster = link & 0x7FFFFFFF;
    }
}

// Add an entry ($a0 slot, $a1 the entry, $a2 folder's first cluster, $a3 its entry count, $t0
// error word): the new entry's index, or -1 with the error word set. The folder's own entry in
// its parent counts the new one.
GUEST_FUNCTION(0x00133D18, 0x518, func_00133D18) {
    const u32 slot = arg<0>(ctx), entry_in = arg<1>(ctx), first_cluster = arg<2>(ctx), error = arg<4>(ctx);
    s32 remaining = arg<3, s32>(ctx);
    const u32 buffer = mc_dirs_cluster_buffer;
    Frame f(ctx, 0x420);
    const u32 saved = f.at(0x10), own = f.at(0x210);
    st<s32>(ctx, saved + 0x10, -1);
    u32 cluster = first_cluster, x = 0;
    auto fail = [&](u32 code) {
        if (code != 0) st<u32>(ctx, error, code);
        ret(ctx, (u32)-1);
    };
    for (;;) {
        poll(ctx);
        if (call(ctx, func_001360B8, self, slot, buffer, cluster) == 0) return fail(MC_FS_IO);
        bool placed = false;
        bool appended = false;
        for (u32 i = 0; i < 2; ++i) {
            poll(ctx);
            const u32 e = buffer + mc_dirs_entry * i;
            if ((mc_dirs_attribute(ctx, e) & 1) && call(ctx, strcmp, self, e + 0x40, (u32)mc_dirs_current) == 0)
                mc_dirs_copy(ctx, saved, e);
            if (!(mc_dirs_attribute(ctx, e) & mc_dirs_in_use) || remaining == 0) {
                mc_dirs_copy(ctx, e, entry_in);
                if (call(ctx, func_00135D20, self, slot, buffer, cluster) == 0) return fail(MC_FS_IO);
                if (remaining != 0) {
                    st<u32>(ctx, error, 0);
                    ret(ctx, x);
                    return;
                }
                placed = appended = true;
                break;
            }
            if (remaining > 0) --remaining;
            ++x;
        }
        if (!placed) {
            if (first_cluster != 0 && x >= mc_dirs_folder_limit) return fail(MC_NO_SLOT);
            u32 link;
            if (!mc_dirs_link(ctx, self, slot, cluster, error, &link)) return fail(0);
            if (link != mc_dirs_end) {
                cluster = link & 0x7FFFFFFF;
                continue;
            }
            // Extend the folder by a free cluster holding the new entry in its first slot.
            const u32 n = call(ctx, func_00131E88, self, slot, error);
            if (ld<u32>(ctx, error) != 0) return fail(0);
            call(ctx, func_00131D58, self, slot, cluster, n | 0x80000000u, error);
            if (ld<u32>(ctx, error) != 0) return fail(0);
            call(ctx, func_00131D58, self, slot, n, mc_dirs_end, error);
            if (ld<u32>(ctx, error) != 0) return fail(0);
            mc_dirs_copy(ctx, buffer, entry_in);
            st<u16>(ctx, buffer + mc_dirs_entry, 0);
            if (call(ctx, func_00135D20, self, slot, buffer, n) == 0) return fail(MC_FS_IO);
            appended = true;
        }
        if (appended) break;
    }
    // The folder's own entry: at index +0x14 of the folder that starts at +0x10 of the saved
    // current-folder entry.
    if (ld<s32>(ctx, saved + 0x10) == -1) return fail(MC_FS_BAD_LINK);
    u32 r = call(ctx, func_00132090, self, slot, own, ld<u32>(ctx, saved + 0x10), ld<u32>(ctx, saved + 0x14));
    if (r == 0) {
        st<u32>(ctx, own + 4, ld<u32>(ctx, own + 4) + 1);
        r = call(ctx, func_00133A40, self, slot, own, ld<u32>(ctx, saved + 0x10), ld<u32>(ctx, saved + 0x14));
    }
    if (r != 0) return fail(r);
    st<u32>(ctx, error, 0);
    ret(ctx, x);
}

}  // namespace guest
