// The MPEG library's picture output: the caller's decoder record filled with the picture's time
// stamps and flags, the sequence values copied, and the picture written colour-converted through
// the IPU or as raw macroblocks through the scratchpad.
#include "guest/sdk_graphics/mpeg.h"

namespace guest {

namespace {
constexpr DataAddr mpeg_output_display_lengths = 0x003D6648;  // 16 words

u64 mpeg_output_flags(GuestContext* ctx, u32 r) {
    namespace P = MpegPictureRecord;
    return (u64)P::coding_type.get(ctx, r) | (u64)P::structure.get(ctx, r) << 3 |
           (u64)P::repeat_first_field.get(ctx, r) << 5 | (u64)P::top_field_first.get(ctx, r) << 6 |
           (u64)P::progressive_frame.get(ctx, r) << 7 | (u64)P::progressive_sequence.get(ctx, r) << 8;
}

// The copy of a raw channel start: interrupts off around the registers.
void mpeg_output_spr(GuestContext* ctx, u32 ra, u32 sadr, u32 madr, u32 qwc, u32 chcr, u32 address, u32 count, u32 value) {
    const bool on = gfx_interrupts_off(ctx, ra);
    st<u32>(ctx, sadr, 0);
    st<u32>(ctx, madr, address);
    st<u32>(ctx, qwc, count);
    st<u32>(ctx, chcr, value);
    gfx_interrupts_restore(ctx, on, ra);
}
}  // namespace

// Time stamps and flags ($a0 work area, $a1 record, $a2 time stamp, $a3 second time stamp, $t0
// flags word): a missing time stamp interpolated from the last output's when asked, the
// caller's override taken once armed.
GUEST_FUNCTION(0x0010C660, 0x178, func_0010C660) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx), r = arg<1>(ctx), ts = arg<2>(ctx), ts2 = arg<3>(ctx), flags = arg<4>(ctx);
    const s64 own = MpegPictureRecord::pts.get(ctx, r);
    s64 stamp = own;
    if (W::interpolate.get(ctx, w) != 0 && own < 0) {
        const s32 base = W::last_pts.get(ctx, w);
        if (base >= 0) {
            const s64 step = W::interpolate_step.get(ctx, w);
            const s32 len = (s32)(u32)W::display_length.get(ctx, w);
            const u32 alt = W::alternator.get(ctx, w);
            const bool odd = (step & 1) && (len & 1);
            const u32 extra = odd && (alt & 1) ? 1 : 0;
            call(ctx, __muldi3, self, (u64)step, (u64)(s64)len);
            stamp = (s64)(s32)((u32)(ret64_of(ctx) >> 1) + extra + (u32)base);
            if (odd) W::alternator.set(ctx, w, alt + 1);
        }
    }
    st<s64>(ctx, ts, stamp);
    if (W::override_state.get(ctx, w) == 2 && W::override_pts.get(ctx, w) >= 0) {
        st<s64>(ctx, ts, W::override_pts.get(ctx, w));
        W::override_state.set(ctx, w, 0);
        W::override_pts.set(ctx, w, -1);
    }
    st<s64>(ctx, ts2, MpegPictureRecord::pts2.get(ctx, r));
    st<u64>(ctx, flags, mpeg_output_flags(ctx, r));
}

// Picture marked output: the first output fixes the base of the picture count; $v0 = 1.
GUEST_FUNCTION(0x0010C638, 0x28, func_0010C638) {
    const u32 w = arg<0>(ctx);
    if (MpegWorkArea::output_phase.get(ctx, w) != 2) {
        MpegWorkArea::first_output.set(ctx, w, MpegWorkArea::decoded.get(ctx, w));
        MpegWorkArea::output_phase.set(ctx, w, 2);
    }
    MpegWorkArea::picture_output.set(ctx, w, 1);
    ret(ctx, 1);
}

// Frame picture ($a0 work area, $a1 record); $v0 = 1. The entries at +0x28 and +0xa8 are the
// delay slots of its first two calls: entered there, the slot's instruction runs ($a3 += 24, or
// $v0 stored as the last of the six offsets), then the call with the argument registers as they
// are, then the rest on what the function keeps across its calls, $s0 the work area and $s1 the
// record.
GUEST_FUNCTION(0x0010C7D8, 0x110, func_0010C7D8) {
    namespace W = MpegWorkArea;
    const bool inner = entry == self + 0x28 || entry == self + 0xa8;
    const u32 w = inner ? (u32)reg(ctx, S0) : arg<0>(ctx), r = inner ? (u32)reg(ctx, S1) : arg<1>(ctx);
    const u32 d = W::owner.get(ctx, w);
    if (entry != self + 0xa8) {
        if (entry == self + 0x28) {
            call(ctx, func_0010C660, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx) + 24, arg<4>(ctx));
        } else {
            call(ctx, func_0010C660, self, w, r, d + 16, d + 24, d + 32);
        }
        W::last_pts.set(ctx, w, (s32)(u32)MpegDecoder::pts.get(ctx, d));
        const u32 index = (u32)(MpegDecoder::flags.get(ctx, d) >> 5) & 0xF;
        W::display_length.set(ctx, w, ld<u32>(ctx, mpeg_output_display_lengths + 4 * index));
        W::display_width.set(ctx, w, MpegPictureRecord::display_width.get(ctx, r));
        W::display_height.set(ctx, w, MpegPictureRecord::display_height.get(ctx, r));
        for (u32 i = 0; i < 6; ++i) {  // no poll: six words
            st<u32>(ctx, w + W::centre_offsets + 4 * i, ld<u32>(ctx, r + MpegPictureRecord::centre_offsets + 4 * i));
        }
    } else {
        st<u32>(ctx, w + W::centre_offsets + 20, (u32)reg(ctx, V0));
    }
    const bool in_slot = entry == self + 0xa8;
    if (call(ctx, func_0010C308, self, in_slot ? arg<0>(ctx) : w, in_slot ? arg<1>(ctx) : r) == 0) {
        ret(ctx, 1);
        return;
    }
    if (MpegPictureRecord::state.get(ctx, r) == 1) {
        if (W::output_mode.get(ctx, w) == 0) call(ctx, func_0010C3A8, self, w, r);
        else call(ctx, func_0010D1A0, self, w, r);
        call(ctx, func_0010C638, self, w);
    }
    ret(ctx, 1);
}
GUEST_ENTRY(0x0010C800, func_0010C7D8);
GUEST_ENTRY(0x0010C880, func_0010C7D8);

// Field pair ($a0 work area, $a1 top field, $a2 bottom field): both fields' time stamps and
// flags, output as one frame of twice the field height; $v0 = 1.
GUEST_FUNCTION(0x0010C8E8, 0x1B8, func_0010C8E8) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx), top = arg<1>(ctx), bottom = arg<2>(ctx);
    const bool top_first = W::picture_structure.get(ctx, w) == 2;
    const u32 first = top_first ? top : bottom, second = top_first ? bottom : top;
    const u64 bit = top_first ? 0x40 : 0;
    const u32 d = W::owner.get(ctx, w);
    call(ctx, func_0010C660, self, w, first, d + 16, d + 24, d + 32);
    W::display_length.set(ctx, w, 1);
    W::last_pts.set(ctx, w, (s32)(u32)MpegDecoder::pts.get(ctx, d));
    call(ctx, func_0010C660, self, w, second, d + 40, d + 48, d + 56);
    W::display_length.set(ctx, w, 1);
    W::last_pts.set(ctx, w, (s32)(u32)MpegDecoder::field_pts.get(ctx, d));
    MpegDecoder::flags.set(ctx, d, MpegDecoder::flags.get(ctx, d) | bit);
    MpegDecoder::field_flags.set(ctx, d, MpegDecoder::field_flags.get(ctx, d) | bit);
    W::display_width.set(ctx, w, MpegPictureRecord::display_width.get(ctx, first));
    W::display_height.set(ctx, w, MpegPictureRecord::display_height.get(ctx, first));
    const u32 c = MpegPictureRecord::centre_offsets;
    st<u32>(ctx, w + 204, ld<u32>(ctx, first + c));
    st<u32>(ctx, w + 208, ld<u32>(ctx, second + c + 4));
    st<u32>(ctx, w + 216, ld<u32>(ctx, first + c + 12));
    st<u32>(ctx, w + 220, ld<u32>(ctx, second + c + 16));
    if (call(ctx, func_0010C308, self, w, top) == 0) {
        ret(ctx, 1);
        return;
    }
    if (MpegPictureRecord::state.get(ctx, top) == 1 && MpegPictureRecord::state.get(ctx, bottom) == 1) {
        MpegPictureRecord::mb_height.set(ctx, top, 2 * MpegPictureRecord::mb_height.get(ctx, top));
        if (W::output_mode.get(ctx, w) == 0) call(ctx, func_0010C3A8, self, w, top);
        else call(ctx, func_0010D1A0, self, w, top);
        MpegPictureRecord::mb_height.set(ctx, top, (u32)((s32)MpegPictureRecord::mb_height.get(ctx, top) >> 1));
        call(ctx, func_0010C638, self, w);
    }
    ret(ctx, 1);
}

// Raw output ($a0 work area, $a1 record): each macroblock column staged through the scratchpad
// into the output, linear or into the caller's rectangle; a field picture in a rectangle in two
// passes.
GUEST_FUNCTION(0x0010C3A8, 0x290, func_0010C3A8) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx), r = arg<1>(ctx);
    u32 src = MpegPictureRecord::data.get(ctx, r) & 0x0FFFFFFFu, dst = W::output.get(ctx, w) & 0x0FFFFFFFu;
    const u32 h = MpegPictureRecord::mb_height.get(ctx, r), mw = MpegPictureRecord::mb_width.get(ctx, r);
    const u32 rect_h = W::out_height.get(ctx, w);
    u32 passes = 1, column = h * 384, stride = rect_h == 0 ? column : (rect_h >> 4) * 384;
    if (W::picture_structure.get(ctx, w) != 3 && rect_h != 0) {
        passes = 2;
        column = (h >> 1) * 384;
        stride = (rect_h >> 4) * 192;
    }
    const u32 qwc = column >> 4;
    for (u32 pass = 0; pass < passes; ++pass) {
        poll(ctx);
        u32 d = dst;
        for (u32 col = 0; col < mw; ++col) {
            poll(ctx);
            mpeg_output_spr(ctx, self, IpuReg::d9_sadr, IpuReg::d9_madr, IpuReg::d9_qwc, IpuReg::d9_chcr, src, qwc, 0x101);
            while (ld<u32>(ctx, IpuReg::d9_chcr) & HwReg::chcr_str) {
                poll(ctx);
            }
            mpeg_output_spr(ctx, self, IpuReg::d8_sadr, IpuReg::d8_madr, IpuReg::d8_qwc, IpuReg::d8_chcr, d, qwc, 0x100);
            while ((ld<u32>(ctx, IpuReg::d8_chcr) & HwReg::chcr_str) || ld<u32>(ctx, IpuReg::d8_qwc) != 0) {
                poll(ctx);
            }
            src += column;
            d += stride;
        }
        dst += W::out_size.get(ctx, w) * 192;
    }
}

}  // namespace guest
