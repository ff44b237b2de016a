// The named-value registry: names of up to 12 characters and their 32-bit values. Nothing in
// the game initialises it, so every look-up answers -1 there.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
// A fixed area is cut into 16-byte records, each a 12-byte name followed by its value.
// Initialising clears the area and stores its start and record count, registering fills the first
// free record, and a look-up scans by name. A start of 0 marks the registry as closed, and an
// empty name marks a free record.
constexpr u32 k_nv_first = 0x0052502C;
constexpr u32 k_nv_count = 0x00525030;
constexpr u32 k_nv_area = 0x00525038;
constexpr u32 k_nv_area_bytes = 256;
constexpr u32 k_nv_record = 16;
constexpr u32 k_nv_name = 12;
}  // namespace

GUEST_FUNCTION_EU(0x00259E48, 0x80, func_00259E48) {
    call(ctx, memset, self, k_nv_area, 0u, k_nv_area_bytes);
    u32 first = (k_nv_area + 3) & ~3u;
    st<u32>(ctx, k_nv_first, first);
    // The area is already aligned, so this gives 256 / 16 = 16 records.
    st<s32>(ctx, k_nv_count, (s32)((k_nv_area + k_nv_area_bytes - first) / k_nv_record));
}

GUEST_FUNCTION_EU(0x00259EC8, 0x18, func_00259EC8) {
    st<u32>(ctx, k_nv_first, 0);
    st<s32>(ctx, k_nv_count, 0);
}

GUEST_FUNCTION_EU(0x00259EE0, 0x50, func_00259EE0) {
    u32 first = ld<u32>(ctx, k_nv_first);
    for (s32 i = 0; i < ld<s32>(ctx, k_nv_count); ++i) {
        poll(ctx);
        u32 record = first + k_nv_record * (u32)i;
        if (ld<u8>(ctx, record) == 0) {
            ret(ctx, record);
            return;
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00259F30, 0x98, func_00259F30) {
    u32 name = arg<0>(ctx);
    // An empty name would compare equal to a free record, so it is answered as not found without a
    // scan.
    if (ld<u8>(ctx, name) != 0) {
        for (s32 i = 0; i < ld<s32>(ctx, k_nv_count); ++i) {
            poll(ctx);
            u32 record = ld<u32>(ctx, k_nv_first) + k_nv_record * (u32)i;
            // Compares at most 12 characters, the same limit as the stored name, so longer names
            // that agree that far count as equal.
            if (call(ctx, strncmp, self, record, name, k_nv_name) == 0) {
                ret(ctx, record);
                return;
            }
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00259FC8, 0x78, func_00259FC8) {
    u32 name = arg<0>(ctx), value = arg<1>(ctx);
    if (ld<u32>(ctx, k_nv_first) == 0) {
        ret(ctx, (u32)-1);
        return;
    }
    // Takes a free record without looking for the name: registering a name twice fills two
    // records, and a look-up finds the earlier one.
    u32 record = call(ctx, func_00259EE0, self);
    if (record == 0) {
        ret(ctx, (u32)-2);
        return;
    }
    // A name of 12 characters fills the field with no terminator; the value starts right behind
    // it.
    call(ctx, strncpy, self, record, name, k_nv_name);
    st<u32>(ctx, record + k_nv_name, value);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0025A040, 0x50, func_0025A040) {
    u32 name = arg<0>(ctx), out = arg<1>(ctx);
    if (ld<u32>(ctx, k_nv_first) == 0) {
        ret(ctx, (u32)-1);
        return;
    }
    u32 record = call(ctx, func_00259F30, self, name);
    if (record == 0) {
        // On failure the caller's output word is left unwritten.
        ret(ctx, (u32)-3);
        return;
    }
    st<u32>(ctx, out, ld<u32>(ctx, record + k_nv_name));
    ret(ctx, 0);
}

}  // namespace guest
