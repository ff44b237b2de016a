// The MPEG library's slice and macroblock layer: the slice start and header, the macroblock
// address increment, the macroblock modes, the motion vectors with their predictors, the start
// of the IPU's block decode into the current slot, skipped macroblocks and dual prime.
#include "guest/sdk_graphics/mpeg.h"

namespace guest {

GUEST_DECLARE(func_00109C48);  // dmvector
GUEST_DECLARE(func_00109DF0);
GUEST_DECLARE(func_0010A8B0);
GUEST_DECLARE(func_0010A938);
GUEST_DECLARE(func_0010AAD8);
GUEST_DECLARE(func_0010B5D8);

namespace {
constexpr DataAddr mpeg_mb_no_slice = 0x00415F88;
constexpr DataAddr mpeg_mb_bad_first = 0x00415FB0;
constexpr DataAddr mpeg_mb_bad_increment = 0x00415F30;
constexpr DataAddr mpeg_mb_bad_type = 0x00416020;
constexpr DataAddr mpeg_mb_skip_in_i = 0x00415FF0;
constexpr Field<u32, 456> mpeg_mb_dc_reset;
constexpr Field<u32, 460> mpeg_mb_qscale;

KV_INLINE u32 mpeg_mb_pmv(u32 pmv, u32 r, u32 s, u32 t) { return pmv + 16 * r + 8 * s + 4 * t; }
KV_INLINE u32 mpeg_mb_vdec(GuestContext* ctx, u32 w, u32 table, u32 ra) { return call(ctx, func_0010AF48, ra, w, table); }
KV_INLINE void mpeg_mb_clear_pmv(GuestContext* ctx, u32 pmv) {
    for (u32 i = 0; i < 8; ++i) {  // no poll: eight words
        st<u32>(ctx, pmv + 4 * i, 0);
    }
}
// The stack words of a call's ninth and later arguments (64-bit slots), then the call.
u32 mpeg_mb_call_stack(GuestContext* ctx, u32 ra, GuestFunction fn, const u32 (&regs)[8], const u32* stack, u32 n) {
    Frame f(ctx, 0x20);
    for (u32 i = 0; i < n; ++i) {  // no poll: at most three words
        st<u64>(ctx, f.at(8 * i), (u64)(s64)(s32)stack[i]);
    }
    return call(ctx, fn, ra, regs[0], regs[1], regs[2], regs[3], regs[4], regs[5], regs[6], regs[7]);
}

// The rest of step 6 and step 7: the macroblock index from the vertical position and the first
// increment, which the skip count holds since step 4.
void mpeg_mb_slice_finish(GuestContext* ctx, u32 w, u32 position, u32 extension, u32 index, u32 skip, u32 pmv) {
    namespace W = MpegWorkArea;
    const u32 row = position + (extension << 7) - 1;
    st<u32>(ctx, index, row * W::mb_width.get(ctx, w) + ld<u32>(ctx, skip) - 1);
    st<u32>(ctx, skip, 1);
    mpeg_mb_dc_reset.set(ctx, w, 1);
    mpeg_mb_clear_pmv(ctx, pmv);
    ret(ctx, 0);
}
}  // namespace

// Slice start ($a2 macroblock index, $a3 skip count, $t0 PMV): 0, 1 after an invalid first
// increment, 2 without a slice start code. The entry at +0xb8 finishes from the vertical
// position in $v0, on what the function keeps across its calls: $s0 the work area, $s1 the
// index, $s2 the skip count and $s3 the PMV addresses; the slice header's result there is the 0
// it always returns.
GUEST_FUNCTION(0x0010A018, 0x130, func_0010A018) {
    namespace W = MpegWorkArea;
    if (entry == self + 0xb8) {
        return mpeg_mb_slice_finish(ctx, (u32)reg(ctx, S0), (u32)reg(ctx, V0), 0, (u32)reg(ctx, S1), (u32)reg(ctx, S2),
                                    (u32)reg(ctx, S3));
    }
    const u32 w = arg<0>(ctx), index = arg<2>(ctx), skip = arg<3>(ctx), pmv = arg<4>(ctx);
    W::mb_error.set(ctx, w, 0);
    call(ctx, func_0010B558, self, w);
    const u32 code = call(ctx, func_0010B1B8, self, w, 32u);
    if (code < 0x00000101 || code > 0x000001AF) {
        call(ctx, func_0010E238, self, w, (u32)mpeg_mb_no_slice, code);
        ret(ctx, 2);
        return;
    }
    call(ctx, func_0010B2D8, self, w, 32u);
    const u32 e = call(ctx, func_0010B5D8, self, w);
    const u32 inc = call(ctx, func_00109DF0, self, w);
    st<u32>(ctx, skip, inc);
    if (W::mb_error.get(ctx, w) != 0) {
        call(ctx, func_0010E270, self, w, (u32)mpeg_mb_bad_first);
        ret(ctx, 1);
        return;
    }
    mpeg_mb_slice_finish(ctx, w, code & 0xFF, e, index, skip, pmv);
}
GUEST_ENTRY(0x0010A0D0, func_0010A018);

// Slice header: quantiser_scale_code and the intra slice fields; $v0 = 0.
GUEST_FUNCTION(0x0010B5D8, 0x68, func_0010B5D8) {
    const u32 w = arg<0>(ctx);
    mpeg_mb_qscale.set(ctx, w, mpeg_get(ctx, w, 5, self));
    if (mpeg_get(ctx, w, 1, self) == 1) {
        mpeg_get(ctx, w, 1, self);
        call(ctx, func_0010B2D8, self, w, 7u);
        call(ctx, func_0010BB40, self, w);
    }
    ret(ctx, 0);
}

// macroblock_address_increment: escapes added, stuffing skipped; 1 with the error flag set for
// an invalid code.
GUEST_FUNCTION(0x00109DF0, 0x110, func_00109DF0) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx);
    u32 total = 0;
    for (;;) {
        poll(ctx);
        const u32 v = mpeg_mb_vdec(ctx, w, 0, self);
        if (v == 34) continue;
        if (v == 35) {
            total += 33;
            continue;
        }
        if (v != 0) {
            ret(ctx, total + v);
            return;
        }
        if (W::mpeg2.get(ctx, w) != 0 && call(ctx, func_0010B1B8, self, w, 11u) == 0x00F) {
            call(ctx, func_0010B2D8, self, w, 11u);
            continue;
        }
        call(ctx, func_0010E238, self, w, (u32)mpeg_mb_bad_increment, v);
        W::mb_error.set(ctx, w, 1);
        ret(ctx, 1);
        return;
    }
}

// Coded macroblock ($a1 macroblock_type, $a2 motion_type, $a3 dct_type, $t0 PMV, $t1 field
// selects, $t2 dmvector): the modes and vectors read and the block decode started; 1, or 0.
GUEST_FUNCTION(0x0010A408, 0x4A8, func_0010A408) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx), type_at = arg<1>(ctx), mtype_at = arg<2>(ctx), dct_at = arg<3>(ctx);
    const u32 pmv = arg<4>(ctx), msel = arg<5>(ctx), dmv = arg<6>(ctx);
    const u32 pct = W::coding_type.get(ctx, w), structure = W::picture_structure.get(ctx, w);
    const bool frame = structure == 3, concealment = W::concealment_vectors.get(ctx, w) != 0;
    st<u32>(ctx, IpuReg::ctrl, (ld<u32>(ctx, IpuReg::ctrl) & 0xF8FFFFFFu) | pct << 24);
    const u32 t = mpeg_mb_vdec(ctx, w, 1, self);
    st<u32>(ctx, type_at, t);
    if (t == 0) {
        call(ctx, func_0010E270, self, w, (u32)mpeg_mb_bad_type);
        W::mb_error.set(ctx, w, 1);
        ret(ctx, 0);
        return;
    }
    if (!(t & 0xC)) {
        if ((t & 1) && concealment) st<u32>(ctx, mtype_at, frame ? 2 : 1);
    } else if (frame && W::frame_pred_frame_dct.get(ctx, w) != 0) {
        st<u32>(ctx, mtype_at, 2);
    } else {
        st<u32>(ctx, mtype_at, mpeg_get(ctx, w, 2, self));
    }
    const u32 m = ld<u32>(ctx, mtype_at);
    const u32 count = frame ? (m == 1 ? 2 : 1) : (m == 2 ? 2 : 1);
    const u32 frame_format = frame && m == 2 ? 1 : 0;
    const u32 dual = m == 3 ? 1 : 0;
    const u32 fif = !frame_format && frame ? 1 : 0;
    u32 dct = 0;
    if (frame && W::frame_pred_frame_dct.get(ctx, w) == 0 && (t & 3)) dct = mpeg_get(ctx, w, 1, self);
    st<u32>(ctx, dct_at, dct);
    if (t & 0x10) mpeg_mb_qscale.set(ctx, w, mpeg_get(ctx, w, 5, self));
    const bool mpeg2 = W::mpeg2.get(ctx, w) != 0;
    if ((t & 8) || ((t & 1) && concealment)) {
        if (!mpeg2) {
            const u32 r = ld<u32>(ctx, w + 368) - 1;
            call(ctx, func_0010AAD8, self, w, mpeg_mb_pmv(pmv, 0, 0, 0), dmv, r, r, 0u, 0u, ld<u32>(ctx, w + 364));
        } else {
            const u32 regs[8] = {w, pmv, dmv, msel, 0, count, frame_format, ld<u32>(ctx, w + 380) - 1};
            const u32 stack[3] = {ld<u32>(ctx, w + 384) - 1, dual, fif};
            mpeg_mb_call_stack(ctx, self, func_0010A938, regs, stack, 3);
        }
    }
    if (W::mb_error.get(ctx, w) != 0) {
        ret(ctx, 0);
        return;
    }
    if (t & 4) {
        if (!mpeg2) {
            const u32 r = ld<u32>(ctx, w + 376) - 1;
            call(ctx, func_0010AAD8, self, w, mpeg_mb_pmv(pmv, 0, 1, 0), dmv, r, r, 0u, 0u, ld<u32>(ctx, w + 372));
        } else {
            const u32 regs[8] = {w, pmv, dmv, msel, 1, count, frame_format, ld<u32>(ctx, w + 388) - 1};
            const u32 stack[3] = {ld<u32>(ctx, w + 392) - 1, 0, fif};
            mpeg_mb_call_stack(ctx, self, func_0010A938, regs, stack, 3);
        }
    }
    if (W::mb_error.get(ctx, w) != 0) {
        ret(ctx, 0);
        return;
    }
    if ((t & 1) && concealment) call(ctx, func_0010B2D8, self, w, 1u);
    const u32 slot = w + 1448 + 320 * W::current_slot.get(ctx, w);
    if (!(t & 3)) {
        st<u32>(ctx, slot + 316, 1);
    } else {
        call(ctx, func_0010CC10, self, ld<u32>(ctx, slot + 4), 0x300u);
        call(ctx, func_0010AC58, self, w);
        call(ctx, func_0010AC28, self, w,
             0x20000000u | (t & 1) << 27 | mpeg_mb_dc_reset.get(ctx, w) << 26 | dct << 25 | mpeg_mb_qscale.get(ctx, w) << 16);
    }
    mpeg_mb_dc_reset.set(ctx, w, 0);
    if (W::mb_error.get(ctx, w) != 0) {
        ret(ctx, 0);
        return;
    }
    if (!(t & 1)) mpeg_mb_dc_reset.set(ctx, w, 1);
    else if (!concealment) mpeg_mb_clear_pmv(ctx, pmv);
    if (pct == 2 && !(t & 9)) {
        st<u32>(ctx, mpeg_mb_pmv(pmv, 0, 0, 0), 0);
        st<u32>(ctx, mpeg_mb_pmv(pmv, 0, 0, 1), 0);
        st<u32>(ctx, mpeg_mb_pmv(pmv, 1, 0, 0), 0);
        st<u32>(ctx, mpeg_mb_pmv(pmv, 1, 0, 1), 0);
        if (frame) {
            st<u32>(ctx, mtype_at, 2);
        } else {
            st<u32>(ctx, mtype_at, 1);
            st<u32>(ctx, msel, structure == 2 ? 1 : 0);
        }
    }
    ret(ctx, 1);
}

// Skipped macroblock ($a1 PMV, $a2 motion_type, $a3 field selects, $t0 macroblock_type): the
// previous macroblock's prediction kept without its intra bit; 1, or 0 in an I picture.
GUEST_FUNCTION(0x0010A348, 0xC0, func_0010A348) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx), pmv = arg<1>(ctx), mtype_at = arg<2>(ctx), msel = arg<3>(ctx), type_at = arg<4>(ctx);
    st<u32>(ctx, w + 1448 + 320 * W::current_slot.get(ctx, w) + 316, 1);
    mpeg_mb_dc_reset.set(ctx, w, 1);
    const u32 pct = W::coding_type.get(ctx, w), structure = W::picture_structure.get(ctx, w);
    if (pct == 2) {
        st<u32>(ctx, mpeg_mb_pmv(pmv, 0, 0, 0), 0);
        st<u32>(ctx, mpeg_mb_pmv(pmv, 0, 0, 1), 0);
        st<u32>(ctx, mpeg_mb_pmv(pmv, 1, 0, 0), 0);
        st<u32>(ctx, mpeg_mb_pmv(pmv, 1, 0, 1), 0);
    }
    if (structure == 3) {
        st<u32>(ctx, mtype_at, 2);
    } else {
        st<u32>(ctx, mtype_at, 1);
        const u32 bottom = structure == 2 ? 1 : 0;
        st<u32>(ctx, msel, bottom);
        st<u32>(ctx, msel + 4, bottom);
    }
    u32 result = 1;
    if (pct == 1) {
        call(ctx, func_0010E270, self, w, (u32)mpeg_mb_skip_in_i);
        result = 0;
    }
    st<u32>(ctx, type_at, ld<u32>(ctx, type_at) & ~1u);
    ret(ctx, result);
}

// motion_vectors(s) ($a1 PMV, $a2 dmvector, $a3 selects, $t0 s, $t1 count, $t2 frame format,
// $t3 horizontal r_size; stack: vertical r_size, dual prime, field in frame).
GUEST_FUNCTION(0x0010A938, 0x1A0, func_0010A938) {
    const u32 w = arg<0>(ctx), pmv = arg<1>(ctx), dmv = arg<2>(ctx), msel = arg<3>(ctx), s = arg<4>(ctx);
    const u32 count = arg<5>(ctx), frame_format = arg<6>(ctx), rh = arg<7>(ctx);
    const u32 sp = reg(ctx, SP);
    const u32 rv = ld<u32>(ctx, sp), dual = ld<u32>(ctx, sp + 8), fif = ld<u32>(ctx, sp + 16);
    if (count == 1) {
        if (frame_format == 0 && dual == 0) {
            const u32 b = mpeg_get(ctx, w, 1, self);
            st<u32>(ctx, msel + 4 * s, b);
            st<u32>(ctx, msel + 8 + 4 * s, b);
        }
        call(ctx, func_0010AAD8, self, w, mpeg_mb_pmv(pmv, 0, s, 0), dmv, rh, rv, dual, fif, 0u);
        st<u32>(ctx, mpeg_mb_pmv(pmv, 1, s, 0), ld<u32>(ctx, mpeg_mb_pmv(pmv, 0, s, 0)));
        st<u32>(ctx, mpeg_mb_pmv(pmv, 1, s, 1), ld<u32>(ctx, mpeg_mb_pmv(pmv, 0, s, 1)));
    } else {
        st<u32>(ctx, msel + 4 * s, mpeg_get(ctx, w, 1, self));
        call(ctx, func_0010AAD8, self, w, mpeg_mb_pmv(pmv, 0, s, 0), dmv, rh, rv, dual, fif, 0u);
        st<u32>(ctx, msel + 8 + 4 * s, mpeg_get(ctx, w, 1, self));
        call(ctx, func_0010AAD8, self, w, mpeg_mb_pmv(pmv, 1, s, 0), dmv, rh, rv, dual, fif, 0u);
    }
}

// motion_vector(r, s) ($a1 the predictor pair, $a2 dmvector, $a3 and $t0 the r_sizes, $t1 dual
// prime, $t2 field in frame, $t3 full sample).
GUEST_FUNCTION(0x0010AAD8, 0x150, func_0010AAD8) {
    const u32 w = arg<0>(ctx), p = arg<1>(ctx), dmv = arg<2>(ctx), rh = arg<3>(ctx), rv = arg<4>(ctx);
    const u32 dual = arg<5>(ctx), fif = arg<6>(ctx), full = arg<7>(ctx);
    u32 mc = mpeg_mb_vdec(ctx, w, 2, self);
    u32 residual = rh != 0 && mc != 0 ? mpeg_get(ctx, w, rh, self) : 0;
    call(ctx, func_0010A8B0, self, p, rh, mc, residual, full);
    if (dual) st<u32>(ctx, dmv, call(ctx, func_00109C48, self, w));
    mc = mpeg_mb_vdec(ctx, w, 2, self);
    residual = rv != 0 && mc != 0 ? mpeg_get(ctx, w, rv, self) : 0;
    if (fif) st<s32>(ctx, p + 4, ld<s32>(ctx, p + 4) >> 1);
    call(ctx, func_0010A8B0, self, p + 4, rv, mc, residual, full);
    if (fif) st<s32>(ctx, p + 4, ld<s32>(ctx, p + 4) * 2);
    if (dual) st<u32>(ctx, dmv + 4, call(ctx, func_00109C48, self, w));
}

// One vector component ($a0 its predictor, $a1 r_size, $a2 motion_code, $a3 motion_residual,
// $t0 full sample), reconstructed in place.
GUEST_FUNCTION(0x0010A8B0, 0x88, func_0010A8B0) {
    const u32 p = arg<0>(ctx), r = arg<1>(ctx) & 31, full = arg<4>(ctx);
    const s32 mc = arg<2, s32>(ctx), res = arg<3, s32>(ctx);
    const s32 f = 1 << r;
    s32 v = ld<s32>(ctx, p);
    if (full != 0) v >>= 1;
    if (mc > 0) {
        v += ((mc - 1) << r) + res + 1;
        if (v >= 16 * f) v -= 32 * f;
    } else if (mc < 0) {
        v -= ((-mc - 1) << r) + res + 1;
        if (v < -16 * f) v += 32 * f;
    }
    st<s32>(ctx, p, full != 0 ? v * 2 : v);
}

// Dual-prime arithmetic ($a1 DMV out, $a2 dmvector, $a3 and $t0 the vector).
GUEST_FUNCTION(0x00109C68, 0x188, func_00109C68) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx), out = arg<1>(ctx), dmv = arg<2>(ctx);
    const s32 x = arg<3, s32>(ctx), y = arg<4, s32>(ctx);
    const s32 d0 = ld<s32>(ctx, dmv), d1 = ld<s32>(ctx, dmv + 4);
    auto h = [](s32 a) { return (a + (a > 0 ? 1 : 0)) >> 1; };
    auto h3 = [](s32 a) { return (3 * a + (a > 0 ? 1 : 0)) >> 1; };
    const u32 structure = W::picture_structure.get(ctx, w);
    if (structure != 3) {
        st<s32>(ctx, out, h(x) + d0);
        st<s32>(ctx, out + 4, h(y) + d1 + (structure == 1 ? -1 : 1));
        return;
    }
    const bool top_first = W::top_field_first.get(ctx, w) != 0;
    st<s32>(ctx, out, (top_first ? h(x) : h3(x)) + d0);
    st<s32>(ctx, out + 4, (top_first ? h(y) : h3(y)) + d1 - 1);
    st<s32>(ctx, out + 8, (top_first ? h3(x) : h(x)) + d0);
    st<s32>(ctx, out + 12, (top_first ? h3(y) : h(y)) + d1 + 1);
}

}  // namespace guest
