// The MPEG library's motion compensation: each macroblock's predictions planned by the rules of
// ISO/IEC 13818-2 7.6 (references, source positions, kernels), the reference macroblocks fetched
// into the scratchpad, and a macroblock later the sixteen prediction kernels run and the
// prediction and coefficients packed into the picture.
#include "guest/sdk_graphics/mpeg.h"

namespace guest {

GUEST_DECLARE(func_00107E90);  // prediction planning
GUEST_DECLARE(func_00108598);  // one prediction entry
GUEST_DECLARE(func_001098C8);  // pack a sum
GUEST_DECLARE(func_00109928);  // pack
GUEST_DECLARE(func_00109C68);  // dual prime

namespace {
constexpr DataAddr mpeg_pred_luma_kernels = 0x003D65E0;
constexpr DataAddr mpeg_pred_chroma_kernels = 0x003D6600;
constexpr DataAddr mpeg_pred_bad_motion = 0x00415E70;
constexpr DataAddr mpeg_pred_bad_frame_forward = 0x00415E98;
constexpr DataAddr mpeg_pred_bad_field_forward = 0x00415EB8;
constexpr DataAddr mpeg_pred_bad_field_backward = 0x00415ED8;
constexpr DataAddr mpeg_pred_intra_no_blocks = 0x00415EF8;
constexpr u32 mpeg_pred_limits = 0x00109970;  // eight halfword upper limits (a code literal)
constexpr u32 mpeg_pred_entries = 4;

KV_INLINE u32 mpeg_pred_slot(GuestContext* ctx, u32 w) { return w + 1448 + 320 * MpegWorkArea::current_slot.get(ctx, w); }
KV_INLINE s32 mpeg_pred_word(GuestContext* ctx, u32 a, u32 offset) { return ld<s32>(ctx, a + offset); }

// One entry of the planning: E(record word, sf, df, yo, h, vx, vy, f, a).
void mpeg_pred_entry(GuestContext* ctx, u32 ra, u32 w, u32 record_word, s32 x, s32 y, s32 sf, s32 df, s32 yo, s32 h,
                     s32 vx, s32 vy, s32 f, s32 a) {
    Frame frame(ctx, 0x20);
    const s32 stack[4] = {vx, vy, f, a};
    for (u32 i = 0; i < 4; ++i) {  // no poll: four stack words
        st<u64>(ctx, frame.at(8 * i), (u64)(s64)stack[i]);
    }
    call(ctx, func_00108598, ra, w, ld<u32>(ctx, record_word), sf, df, yo, h, x, y);
}

// A row split: rows from the upper macroblock and from the lower one.
void mpeg_pred_split(s32 offset, s32 rows, s32 f, bool half, s32 size, s32* up, s32* low) {
    if (!half) {
        if (offset + (rows << f) < size + 1) {
            *up = rows, *low = 0;
        } else {
            *up = (size >> f) - (offset >> f);
            *low = (offset >> f) + rows - (size >> f);
        }
    } else if (offset + (rows << f) < size) {
        *up = rows, *low = 0;
    } else {
        *up = (size >> f) - (offset >> f) - 1;
        *low = rows - *up;
    }
}

// A prediction kernel: index bit 2 average, bit 1 horizontal half-sample, bit 0 vertical;
// luminance rows of 16 samples, chrominance of 8 (Cb, then Cr 64 bytes on).
void mpeg_pred_kernel(GuestContext* ctx, u32 params, u32 index, bool luma) {
    const u32 n = luma ? 16 : 8, jump = luma ? 128 : 320;
    const bool average = index & 4, xh = index & 2, yh = index & 1;
    const u32 o = ld<u32>(ctx, params + 4);
    const s32 up = ld<s32>(ctx, params + 8), low = ld<s32>(ctx, params + 12);
    const u32 step = ld<u32>(ctx, params + 16);
    for (u32 plane = 0; plane < (luma ? 1u : 2u); ++plane) {
        poll(ctx);
        u32 dst = ld<u32>(ctx, params) + plane * 128;
        u32 left = ld<u32>(ctx, params + 20) + plane * 64, right = ld<u32>(ctx, params + 24) + plane * 64;
        // A source row: the n bytes at the left half then the n at the right, from byte o on.
        auto row = [&](u16 (&s)[17]) {
            u8 bytes[32];
            for (u32 i = 0; i < n; ++i) {  // no poll: one row's bytes
                bytes[i] = ld<u8>(ctx, (left & ~(n - 1)) + i);
                bytes[n + i] = ld<u8>(ctx, (right & ~(n - 1)) + i);
            }
            for (u32 j = 0; j <= n; ++j) {  // no poll: one row's samples
                s[j] = o + j < 2 * n ? bytes[o + j] : 0;
            }
        };
        u16 a[17], b[17];
        if (yh) row(a);
        for (s32 part = 0; part < 2; ++part) {
            poll(ctx);
            const s32 rows = part == 0 ? up : low;
            if (part == 1) left += jump, right += jump;
            for (s32 r = 0; r < rows; ++r) {
                poll(ctx);
                if (yh) {
                    left += step, right += step;
                    row(b);
                } else {
                    row(a);
                }
                for (u32 j = 0; j < n; ++j) {  // no poll: one row's samples
                    u32 v;
                    if (xh && yh) v = (a[j] + a[j + 1] + b[j] + b[j + 1] + 2) >> 2;
                    else if (xh) v = (a[j] + a[j + 1] + 1) >> 1;
                    else if (yh) v = (a[j] + b[j] + 1) >> 1;
                    else v = a[j];
                    const u32 at = dst + 2 * j;
                    if (average) v = (ld<u16>(ctx, at) + v + 1) >> 1;
                    st<u16>(ctx, at, (u16)v);
                }
                if (yh) {
                    for (u32 j = 0; j <= n; ++j) {  // no poll: one row's samples
                        a[j] = b[j];
                    }
                } else {
                    left += step, right += step;
                }
                dst += 2 * step;
            }
        }
    }
}

// The sample packing: 384 halfwords (or the sums of two blocks of them, wrapping at 16 bits)
// clamped lane by lane to 0 and the literal's limits, stored as bytes.
void mpeg_pred_pack(GuestContext* ctx, u32 d, u32 a, u32 b, bool sum) {
    u16 limit[8];
    const u128 l = ld128(ctx, mpeg_pred_limits);
    __builtin_memcpy(limit, &l, 16);
    for (u32 pass = 0; pass < 24; ++pass) {
        poll(ctx);
        u8 out[16];
        for (u32 q = 0; q < 2; ++q) {  // no poll: two quadwords
            const u128 qa = ld128(ctx, a + 32 * pass + 16 * q);
            u16 ha[8], hb[8] = {};
            __builtin_memcpy(ha, &qa, 16);
            if (sum) {
                const u128 qb = ld128(ctx, b + 32 * pass + 16 * q);
                __builtin_memcpy(hb, &qb, 16);
            }
            for (u32 i = 0; i < 8; ++i) {  // no poll: eight lanes
                s16 v = (s16)(u16)(ha[i] + hb[i]);
                s32 c = v < 0 ? 0 : v;
                if (c > (s16)limit[i]) c = (s16)limit[i];
                out[8 * q + i] = (u8)c;
            }
        }
        u128 packed;
        __builtin_memcpy(&packed, out, 16);
        st128(ctx, d + 16 * pass, packed);
    }
}
}  // namespace

// Macroblock set-up ($a1 index, $a2 skip count, $a3 macroblock_type, $t0 motion_type, $t1 PMV,
// $t2 field selects, $t3 dmvector): the slot planned and its fetch started; 1, or 0 after an
// invalid motion_type (or with no sequence header's width to place the macroblock by).
GUEST_FUNCTION(0x00107C40, 0x250, func_00107C40) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx), index = arg<1>(ctx), skip = arg<2>(ctx), type = arg<3>(ctx), motion = arg<4>(ctx);
    const u32 pmv = arg<5>(ctx), msel = arg<6>(ctx), dmv = arg<7>(ctx);
    const s32 width = (s32)W::mb_width.get(ctx, w);
    if (width == 0) {
        log_line("mpeg", "macroblock before any sequence header: no picture width to place it by");
        W::mb_error.set(ctx, w, 1);
        ret(ctx, 0);
        return;
    }
    const s32 col = (s32)index % width, row = (s32)index / width;
    const u32 s = mpeg_pred_slot(ctx, w);
    if (!(type & 1)) {
        if (motion - 1 >= 3) {
            call(ctx, func_0010E238, self, w, (u32)mpeg_pred_bad_motion, motion);
            W::mb_error.set(ctx, w, 1);
            ret(ctx, 0);
            return;
        }
        call(ctx, func_00107E90, self, w, (u32)(col * 16), (u32)(row * 16), type, motion, pmv, msel, dmv);
        while (ld<u32>(ctx, IpuReg::d9_chcr) & HwReg::chcr_str) {
            poll(ctx);
        }
        call(ctx, func_0010CAA0, self, w);
        st<u32>(ctx, s + 312, 1);
    } else {
        while (ld<u32>(ctx, IpuReg::d9_chcr) & HwReg::chcr_str) {
            poll(ctx);
        }
        st<u32>(ctx, s + 312, 0);
    }
    st<u32>(ctx, s + 308, skip == 1 && (type & 2) ? 1 : 0);
    st<u32>(ctx, s + 304, type & 1);
    const u32 structure = W::picture_structure.get(ctx, w);
    const u32 r = ld<u32>(ctx, w + (structure == 3 ? 472 : structure == 2 ? 504 : 488));
    st<u32>(ctx, s + 296, MpegPictureRecord::data.get(ctx, r) + (u32)(col * (s32)MpegPictureRecord::mb_height.get(ctx, r) + row) * 384);
    ret(ctx, 1);
}

// Prediction planning ($a1 x, $a2 y, $a3 macroblock_type, $t0 motion_type, $t1 PMV, $t2
// selects, $t3 dmvector): the current slot's entries, forward then backward. The entry at
// +0x370 lies in the 16x8 branch of field pictures, before the upper half's entry: from there
// the two halves and the backward planning run on what the function keeps across its calls,
// its arguments in $s0 to $s7 in their order; the backward entries average (a forward branch
// was taken).
GUEST_FUNCTION(0x00107E90, 0x708, func_00107E90) {
    namespace W = MpegWorkArea;
    const bool g2 = entry == self + 0x370;
    const Reg kept[8] = {S0, S1, S2, S3, S4, S5, S6, S7};
    u32 in[8];
    for (u32 i = 0; i < 8; ++i) in[i] = g2 ? (u32)reg(ctx, kept[i]) : (u32)reg(ctx, (Reg)(A0 + i));  // no poll: eight registers
    const u32 w = in[0], type = in[3], motion = in[4];
    const s32 x = (s32)in[1], y = (s32)in[2];
    const u32 pmv = in[5], msel = in[6], dmv = in[7];
    auto P = [&](u32 r, u32 s, u32 t) { return mpeg_pred_word(ctx, pmv, 16 * r + 8 * s + 4 * t); };
    auto M = [&](u32 r, u32 s) { return mpeg_pred_word(ctx, msel, 8 * r + 4 * s); };
    auto E = [&](u32 record_word, s32 sf, s32 df, s32 yo, s32 h, s32 vx, s32 vy, s32 f, s32 a) {
        mpeg_pred_entry(ctx, self, w, w + record_word, x, y, sf, df, yo, h, vx, vy, f, a);
    };
    if (!g2) st<u32>(ctx, mpeg_pred_slot(ctx, w) + 300, 0);
    const bool forward = g2 || (type & 8) || W::coding_type.get(ctx, w) == 2;
    const s32 a = forward ? 1 : 0;
    Frame frame(ctx, 0x20);
    const u32 dmvout = frame.at(0x10);
    const u32 structure = W::picture_structure.get(ctx, w);
    if (structure == 3 && !g2) {
        if (forward) {
            if (motion == 2 || !(type & 8)) {
                E(464, 0, 0, 0, 16, P(0, 0, 0), P(0, 0, 1), 0, 0);
            } else if (motion == 1) {
                E(464, M(0, 0), 0, 0, 8, P(0, 0, 0), P(0, 0, 1) >> 1, 1, 0);
                E(464, M(1, 0), 1, 0, 8, P(1, 0, 0), P(1, 0, 1) >> 1, 1, 0);
            } else if (motion == 3) {
                call(ctx, func_00109C68, self, w, dmvout, dmv, (u32)P(0, 0, 0), (u32)(P(0, 0, 1) >> 1));
                const s32 d00 = ld<s32>(ctx, dmvout), d01 = ld<s32>(ctx, dmvout + 4);
                const s32 d10 = ld<s32>(ctx, dmvout + 8), d11 = ld<s32>(ctx, dmvout + 12);
                E(464, 0, 0, 0, 8, P(0, 0, 0), P(0, 0, 1) >> 1, 1, 0);
                E(464, 1, 0, 0, 8, d00, d01, 1, 1);
                E(464, 1, 1, 0, 8, P(0, 0, 0), P(0, 0, 1) >> 1, 1, 0);
                E(464, 0, 1, 0, 8, d10, d11, 1, 1);
            } else {
                call(ctx, func_0010E238, self, w, (u32)mpeg_pred_bad_frame_forward, motion);
            }
        }
        if (type & 4) {
            if (motion == 2) {
                E(468, 0, 0, 0, 16, P(0, 1, 0), P(0, 1, 1), 0, a);
            } else {
                E(468, M(0, 1), 0, 0, 8, P(0, 1, 0), P(0, 1, 1) >> 1, 1, a);
                E(468, M(1, 1), 1, 0, 8, P(1, 1, 0), P(1, 1, 1) >> 1, 1, a);
            }
        }
    } else {
        const s32 cur = structure == 2 ? 1 : 0;
        const u32 F[4] = {480, 496, 484, 500};
        const bool second = ld<u32>(ctx, w + 312) != 0, p_picture = W::coding_type.get(ctx, w) == 2;
        auto Fs = [&](s32 m) { return F[2 * (p_picture && second && m != cur ? 1 : 0) + (m & 1)]; };
        auto Bk = [&](s32 m) { return m == 0 ? 484u : 500u; };
        if (forward) {
            if (!g2 && (motion == 1 || !(type & 8))) {
                E(Fs(M(0, 0)), 0, 0, 0, 16, P(0, 0, 0), P(0, 0, 1), 0, 0);
            } else if (g2 || motion == 2) {
                E(Fs(M(0, 0)), 0, 0, 0, 8, P(0, 0, 0), P(0, 0, 1), 0, 0);
                E(Fs(M(1, 0)), 0, 0, 8, 8, P(1, 0, 0), P(1, 0, 1), 0, 0);
            } else if (motion == 3) {
                const s32 d = second ? 1 : 0;
                call(ctx, func_00109C68, self, w, dmvout, dmv, (u32)P(0, 0, 0), (u32)P(0, 0, 1));
                const s32 d00 = ld<s32>(ctx, dmvout), d01 = ld<s32>(ctx, dmvout + 4);
                E(F[cur], 0, 0, 0, 16, P(0, 0, 0), P(0, 0, 1), 0, 0);
                E(F[2 * d + 1 - cur], 0, 0, 0, 16, d00, d01, 0, 1);
            } else {
                call(ctx, func_0010E238, self, w, (u32)mpeg_pred_bad_field_forward, motion);
            }
        }
        if (type & 4) {
            if (motion == 1) {
                E(Bk(M(0, 1)), 0, 0, 0, 16, P(0, 1, 0), P(0, 1, 1), 0, a);
            } else if (motion == 2) {
                E(Bk(M(0, 1)), 0, 0, 0, 8, P(0, 1, 0), P(0, 1, 1), 0, a);
                E(Bk(M(1, 1)), 0, 0, 8, 8, P(1, 1, 0), P(1, 1, 1), 0, a);
            } else {
                call(ctx, func_0010E238, self, w, (u32)mpeg_pred_bad_field_backward, motion);
            }
        }
    }
}
GUEST_ENTRY(0x00108200, func_00107E90);

// One prediction entry ($a1 reference record, $a2 source field, $a3 destination field, $t0 row
// offset, $t1 rows, $t2 x, $t3 y; stack: vx, vy, field flag, average flag): the luminance and
// chrominance parameters, kernels and the two reference macroblock addresses. A slot holds four
// entries: a fifth is refused with a log line.
GUEST_FUNCTION(0x00108598, 0x420, func_00108598) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx), r = arg<1>(ctx);
    const s32 sf = arg<2, s32>(ctx), df = arg<3, s32>(ctx), yo = arg<4, s32>(ctx), h = arg<5, s32>(ctx);
    const s32 x = arg<6, s32>(ctx), y = arg<7, s32>(ctx);
    const u32 sp = reg(ctx, SP);
    const s32 vx = ld<s32>(ctx, sp), vy = ld<s32>(ctx, sp + 8), f = ld<s32>(ctx, sp + 16) & 1, a = ld<s32>(ctx, sp + 24);
    const u32 s = mpeg_pred_slot(ctx, w);
    const u32 n = ld<u32>(ctx, s + 300);
    if (n >= mpeg_pred_entries) {
        log_line("mpeg", "a fifth prediction entry for one macroblock: refused");
        return;
    }
    const u32 p = s + 72 + 28 * n, q = s + 184 + 28 * n;
    const u32 d = W::prediction_block.get(ctx, w);
    const s32 height = (s32)MpegPictureRecord::mb_height.get(ctx, r);
    // Luminance.
    const s32 sx = x + (vx >> 1), sy = y + (f == 0 ? vy >> 1 : vy & ~1) + sf + yo;
    const s32 xh = vx & 1, yh = vy & 1;
    const s32 col = sx >> 4, row = sy >> 4, xi = sx - 16 * col, yi = sy - 16 * row;
    const s32 m = col * height + row;
    st<u32>(ctx, p + 0, d + 32 * (u32)(yo + df));
    st<s32>(ctx, p + 4, xi);
    st<s32>(ctx, p + 16, 16 << f);
    s32 up, low;
    mpeg_pred_split(yi, h, f, yh != 0, 16, &up, &low);
    st<s32>(ctx, p + 8, up);
    st<s32>(ctx, p + 12, low);
    const u32 g = ld<u32>(ctx, s) + 1536 * n;
    st<u32>(ctx, p + 20, g + 16 * (u32)yi);
    st<u32>(ctx, p + 24, g + 16 * (u32)yi + 768);
    st<u32>(ctx, s + 40 + 4 * n, ld<u32>(ctx, mpeg_pred_luma_kernels + 4 * (u32)(4 * a + 2 * xh + yh)));
    // Chrominance (4:2:0): the vectors halved toward zero.
    auto c = [](s32 v) { return (v + (v < 0 ? 1 : 0)) >> 1; };
    const s32 cvx = c(vx), cvy = c(vy), cxh = cvx & 1, cyh = cvy & 1;
    const s32 cx = (x >> 1) + (cvx >> 1);
    const s32 cy = (y >> 1) + (f == 0 ? cvy >> 1 : (cvy >> 1) * 2) + sf + (yo >> 1);
    const s32 ccol = cx >> 3, crow = cy >> 3, cxi = cx & 7, cyi = cy - 8 * crow, ch = h >> 1;
    st<u32>(ctx, q + 0, d + 512 + 16 * (u32)((yo >> 1) + df));
    st<s32>(ctx, q + 4, cxi);
    st<s32>(ctx, q + 16, 8 << f);
    mpeg_pred_split(cyi, ch, f, cyh != 0, 8, &up, &low);
    st<s32>(ctx, q + 8, up);
    st<s32>(ctx, q + 12, low);
    const u32 cb = g + 384 * (u32)((ccol - col) * 2 + (crow - row)) + 256 + 8 * (u32)cyi;
    st<u32>(ctx, q + 20, cb);
    st<u32>(ctx, q + 24, cb + 768);
    st<u32>(ctx, s + 56 + 4 * n, ld<u32>(ctx, mpeg_pred_chroma_kernels + 4 * (u32)(4 * a + 2 * cxh + cyh)));
    const u32 base = MpegPictureRecord::data.get(ctx, r);
    st<u32>(ctx, s + 8 + 4 * n, base + 384 * (u32)m);
    st<u32>(ctx, s + 24 + 4 * n, base + 384 * (u32)(m + height));
    st<u32>(ctx, s + 300, n + 1);
}

// Completion ($a1 slot): the kernels of its entries in order, then the prediction and the
// coefficients packed into the picture. The entry at +0x48 follows the motion test: from there
// the kernels run whatever the slot's flag says, on what the function keeps across its calls,
// $s0 the work area and $s1 the slot.
GUEST_FUNCTION(0x001089B8, 0x220, func_001089B8) {
    const bool inner = entry == self + 0x48;
    const u32 w = inner ? (u32)reg(ctx, S0) : arg<0>(ctx);
    const u32 s = inner ? (u32)reg(ctx, S1) : w + 1448 + 320 * (arg<1>(ctx) & 1);
    if (inner || ld<u32>(ctx, s + 312) != 0) {
        for (u32 i = 0; i < ld<u32>(ctx, s + 300) && i < mpeg_pred_entries; ++i) {
            poll(ctx);
            call_ptr(ctx, ld<u32>(ctx, s + 40 + 4 * i), self, s + 72 + 28 * i);
            call_ptr(ctx, ld<u32>(ctx, s + 56 + 4 * i), self, s + 184 + 28 * i);
        }
    }
    const bool intra = ld<u32>(ctx, s + 304) != 0, no_blocks = ld<u32>(ctx, s + 316) != 0;
    if (intra && no_blocks) call(ctx, func_0010E270, self, w, (u32)mpeg_pred_intra_no_blocks);
    const u32 dest = ld<u32>(ctx, s + 296), coefficients = ld<u32>(ctx, s + 4);
    const u32 prediction = MpegWorkArea::prediction_block.get(ctx, w);
    set_reg(ctx, A0, dest);
    if (intra) {
        set_reg(ctx, A1, coefficients);
        jump(ctx, func_00109928);
    } else if (!no_blocks) {
        set_reg(ctx, A1, prediction);
        set_reg(ctx, A2, coefficients);
        jump(ctx, func_001098C8);
    } else {
        set_reg(ctx, A1, prediction);
        jump(ctx, func_00109928);
    }
}
GUEST_ENTRY(0x00108A00, func_001089B8);

// Packing ($a0 destination; $a1 and $a2 two blocks of 384 samples, or $a1 alone).
GUEST_FUNCTION(0x001098C8, 0x60, func_001098C8) { mpeg_pred_pack(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), true); }
GUEST_FUNCTION(0x00109928, 0x60, func_00109928) { mpeg_pred_pack(ctx, arg<0>(ctx), arg<1>(ctx), 0, false); }

// The sixteen prediction kernels ($a0 MpegPredictionParams), by index: 0 copy, 1 vertical
// half-sample, 2 horizontal, 3 both, 4-7 the same averaged into the prediction block; each
// luminance kernel beside its chrominance one. The program's points inside the row steps of
// three of them (+0x60 of 0x108DA0, +0x40 of 0x1095C0, +0x50 of 0x1097B0) are not listed: the
// walk's pointers, counters and kept row stand in registers nobody names, at an instruction of
// the step nobody names, so no body could go on from there; nothing enters them.
GUEST_FUNCTION(0x00108BD8, 0x78, func_00108BD8) { mpeg_pred_kernel(ctx, arg<0>(ctx), 0, true); }
GUEST_FUNCTION(0x00108C50, 0x98, func_00108C50) { mpeg_pred_kernel(ctx, arg<0>(ctx), 0, false); }
GUEST_FUNCTION(0x00108CE8, 0xB8, func_00108CE8) { mpeg_pred_kernel(ctx, arg<0>(ctx), 1, true); }
GUEST_FUNCTION(0x00108DA0, 0xD0, func_00108DA0) { mpeg_pred_kernel(ctx, arg<0>(ctx), 1, false); }
GUEST_FUNCTION(0x00108E70, 0xB0, func_00108E70) { mpeg_pred_kernel(ctx, arg<0>(ctx), 2, true); }
GUEST_FUNCTION(0x00108F20, 0xB8, func_00108F20) { mpeg_pred_kernel(ctx, arg<0>(ctx), 2, false); }
GUEST_FUNCTION(0x00108FD8, 0xF8, func_00108FD8) { mpeg_pred_kernel(ctx, arg<0>(ctx), 3, true); }
GUEST_FUNCTION(0x001090D0, 0x100, func_001090D0) { mpeg_pred_kernel(ctx, arg<0>(ctx), 3, false); }
GUEST_FUNCTION(0x001091D0, 0xA0, func_001091D0) { mpeg_pred_kernel(ctx, arg<0>(ctx), 4, true); }
GUEST_FUNCTION(0x00109270, 0xB0, func_00109270) { mpeg_pred_kernel(ctx, arg<0>(ctx), 4, false); }
GUEST_FUNCTION(0x00109320, 0xE0, func_00109320) { mpeg_pred_kernel(ctx, arg<0>(ctx), 5, true); }
GUEST_FUNCTION(0x00109400, 0xE8, func_00109400) { mpeg_pred_kernel(ctx, arg<0>(ctx), 5, false); }
GUEST_FUNCTION(0x001094E8, 0xD8, func_001094E8) { mpeg_pred_kernel(ctx, arg<0>(ctx), 6, true); }
GUEST_FUNCTION(0x001095C0, 0xD0, func_001095C0) { mpeg_pred_kernel(ctx, arg<0>(ctx), 6, false); }
GUEST_FUNCTION(0x00109690, 0x120, func_00109690) { mpeg_pred_kernel(ctx, arg<0>(ctx), 7, true); }
GUEST_FUNCTION(0x001097B0, 0x118, func_001097B0) { mpeg_pred_kernel(ctx, arg<0>(ctx), 7, false); }

}  // namespace guest
