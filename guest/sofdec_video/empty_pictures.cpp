// The empty-picture tests of P and B pictures: a first slice whose first and last macroblocks are
// predicted with zero motion and no coded blocks, with only skipped macroblocks between them.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_00274C00, 0x00274C00, 0x00277B50);
GUEST_DECLARE2(func_00274A68, 0x00274A68, 0x002779B8);

// The common part of both tests up to the last macroblock: false at the first mismatch.
static bool empty_pictures_slice(GuestContext* ctx, SfdBits& bits, u32 macroblocks, bool (*rule)(SfdBits&)) {
    if (bits.get(32) != 0x00000101) return false;
    bits.skip(5);
    if (bits.get(1) != 0 || bits.get(1) != 1) return false;
    if (!rule(bits)) return false;
    s32 r = (s32)macroblocks - 1;
    while (bits.peek(11) == 0x008) {
        poll(ctx);
        bits.skip(11);
        r -= 33;
        if (r <= 33) break;
    }
    if (r < 1 || r > 33) return false;
    u16 code = ld<u16>(ctx, sfd_data(ctx, k_increment_codes) + 2 * (u32)r);
    if (bits.get(code & 0xFF) != (u32)(code >> 8)) return false;
    return rule(bits);
}

static bool empty_pictures_b_rule(SfdBits& bits) {
    u32 v = bits.peek(6);
    if (v == 11) bits.skip(6);
    else if (v == 22 || v == 23) bits.skip(5);
    else return false;
    return true;
}

static bool empty_pictures_p_rule(SfdBits& bits) { return bits.get(5) == 7; }

GUEST_FUNCTION2(0x00274E18, 1188, 0x00277D68, 1188, func_00274E18) {
    u32 data = arg<0>(ctx), size = arg<1>(ctx);
    SfdBits bits{ctx, data};
    bool pass = empty_pictures_slice(ctx, bits, arg<2>(ctx), empty_pictures_b_rule) && bits.consumed() <= size;
    ret(ctx, pass ? 1u : 0u);
}

GUEST_FUNCTION2(0x002752C0, 1340, 0x00278210, 1340, func_002752C0) {
    u32 data = arg<0>(ctx);
    s32 size = arg<1, s32>(ctx);
    SfdBits bits{ctx, data};
    if (!empty_pictures_slice(ctx, bits, arg<2>(ctx), empty_pictures_p_rule) || (s32)bits.consumed() > size)
        return ret(ctx, 0);
    u32 position = data + bits.consumed();
    s32 remaining = size - (s32)bits.consumed();
    for (;;) {
        poll(ctx);
        u32 p = call(ctx, func_00274C00, self, position, remaining, (u32)KIND_HEADERS);
        if (p == 0) return ret(ctx, 0);
        u32 kind = call(ctx, func_00274A68, self, p);
        if (kind == KIND_SEQUENCE_END) return ret(ctx, (s32)(p + 4 - data) <= size ? 1u : 0u);
        if (kind == KIND_GOP) return ret(ctx, (s32)(p + 7 - data) < size && (ld<u8>(ctx, p + 7) & 0x40) ? 1u : 0u);
        if (kind == KIND_PICTURE && ((ld<u8>(ctx, p + 5) >> 3) & 7) != 3) return ret(ctx, 0);
        position = p + 1;
        remaining = size - (s32)(p + 1 - data);
    }
}

}  // namespace guest
