// Tagged blocks: a run of blocks in a region, each a 16-byte text header (a 7-character tag and
// the payload length in 7 hexadecimal digits) followed by its payload.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_tag_digit_chars = 0x0040B5A8;   // digit value to character
constexpr u32 k_tag_digit_values = 0x0040B5C0;  // character to value, 32-bit entries
constexpr u32 k_tag_length = 7;
}  // namespace

GUEST_FUNCTION_EU(0x00268428, 0x98, func_00268428) {
    s32 value = arg<0, s32>(ctx);
    u32 out = arg<1>(ctx);
    for (s32 k = 6; k >= 0; --k) {
        poll(ctx);
        st<u8>(ctx, out + (u32)k, ld<u8>(ctx, k_tag_digit_chars + (u32)(value & 15)));
        value >>= 4;
    }
}

GUEST_FUNCTION_EU(0x002684C0, 0xB0, func_002684C0) {
    u32 digits = arg<0>(ctx);
    s32 value = 0;
    for (u32 k = 0; k < k_tag_length; ++k) {
        poll(ctx);
        s32 c = ld<s8>(ctx, digits + k);
        value = add32(mul32(value, 16), ld<s32>(ctx, k_tag_digit_values + (u32)(4 * c)));
    }
    ret(ctx, (u32)value);
}

GUEST_FUNCTION_EU(0x00268570, 0x60, func_00268570) {
    u32 region = arg<0>(ctx), tag = arg<1>(ctx);
    u32 address = SjChunk::address.get(ctx, region);
    s32 count = SjChunk::count.get(ctx, region);
    call(ctx, memset, self, address, 0u, (u32)count);
    call(ctx, strncpy, self, address, tag, k_tag_length);
    call(ctx, func_00268428, self, count - 16, address + 8);
}

GUEST_FUNCTION_EU(0x002685D0, 0x38, func_002685D0) {
    u32 header = arg<0>(ctx), out = arg<1>(ctx);
    s32 length = (s32)call(ctx, func_002684C0, self, header + 8);
    sj_chunk_set(ctx, out, header + 16, length);
}

// Find a block by tag; the stop tag ends the search, but only after the tag was tested.
GUEST_FUNCTION_EU(0x00268608, 0xD0, func_00268608) {
    u32 region = arg<0>(ctx), tag = arg<1>(ctx), stop = arg<2>(ctx), out = arg<3>(ctx);
    sj_chunk_set(ctx, out, 0, 0);
    u32 p = SjChunk::address.get(ctx, region);
    u32 end = p + (u32)SjChunk::count.get(ctx, region);
    while (p < end) {
        poll(ctx);
        if (call(ctx, strncmp, self, p, tag, k_tag_length) == 0) {
            call(ctx, func_002685D0, self, p, out);
            ret(ctx, p);
            return;
        }
        if (stop != 0 && call(ctx, strncmp, self, p, stop, k_tag_length) == 0) {
            ret(ctx, 0);
            return;
        }
        u32 next = p + 16 + call(ctx, func_002684C0, self, p + 8);
        if (next <= p) {
            // A damaged length that does not move the walk on would never end it.
            static u32 told;
            if (!told++) log_line("cri", "Sj tagged blocks: a block at %08X has a length that goes back; search ended", p);
            ret(ctx, 0);
            return;
        }
        p = next;
    }
    ret(ctx, 0);
}

}  // namespace guest
