// The MPEG library's decode calls: the three entry points, the loop that reads headers up to a
// picture and dispatches it by kind within the caller's limits, frame pictures and field
// pairs, and the end-of-sequence flush of the last reference picture.
#include "guest/sdk_graphics/mpeg.h"

namespace guest {

namespace {
constexpr DataAddr mpeg_decode_dispatch = 0x00416240;  // five targets by the header loop's result
constexpr DataAddr mpeg_decode_misaligned = 0x00416198;
constexpr DataAddr mpeg_decode_aborted_on_entry = 0x004161D8;
constexpr DataAddr mpeg_decode_aborted = 0x00416218;
constexpr DataAddr mpeg_decode_missing_field = 0x00416258;
// The dispatch targets inside the loop, by their offset.
enum : u32 { MPEG_TARGET_END = 0xe8, MPEG_TARGET_FIRST = 0xfc, MPEG_TARGET_SECOND = 0x12c, MPEG_TARGET_THIRD = 0x150 };

// The entry points' common shape: the output parameters stored, then the loop.
void mpeg_decode_enter(GuestContext* ctx, u32 mode, u32 out_w, u32 out_h, u32 size) {
    const u32 w = MpegDecoder::work.get(ctx, arg<0>(ctx));
    MpegWorkArea::output_mode.set(ctx, w, mode);
    MpegWorkArea::output.set(ctx, w, (arg<1>(ctx) & 0x0FFFFFFFu) | 0x20000000u);
    MpegWorkArea::out_width.set(ctx, w, out_w);
    MpegWorkArea::out_height.set(ctx, w, out_h);
    MpegWorkArea::out_size.set(ctx, w, size);
    jump(ctx, func_0010DB70);
}

KV_INLINE bool mpeg_decode_beyond(s32 counter, s32 limit) { return limit != -1 && counter >= limit; }
}  // namespace

// Decode with colour-converted output ($a0 decoder, $a1 output, $a2 size in macroblocks), with
// raw output, and with raw output into a rectangle ($a2, $a3 its width and height).
GUEST_FUNCTION(0x0010D730, 0x48, func_0010D730) { mpeg_decode_enter(ctx, 1, 0, 0, arg<2>(ctx)); }
GUEST_FUNCTION(0x0010D778, 0x48, func_0010D778) { mpeg_decode_enter(ctx, 0, 0, 0, arg<2>(ctx)); }
GUEST_FUNCTION(0x0010D7C0, 0x50, func_0010D7C0) {
    mpeg_decode_enter(ctx, 0, arg<2>(ctx) << 4, arg<3>(ctx) << 4, arg<2>(ctx) * arg<3>(ctx));
}

// The decode loop ($a0 decoder): 1 once a picture was output or the sequence ended, -1 on error
// or abort. The dispatch targets are entries inside it: entered at one, with the registers the
// loop keeps ($s0 the work area, $s1 the decoder), its handler runs and the loop goes on.
GUEST_FUNCTION(0x0010DB70, 0x1B8, func_0010DB70) {
    namespace W = MpegWorkArea;
    const bool inner = entry != 0;
    const u32 d = inner ? (u32)reg(ctx, S1) : arg<0>(ctx), w = inner ? (u32)reg(ctx, S0) : MpegDecoder::work.get(ctx, d);
    if (!inner) {
        W::sequence_end.set(ctx, w, 0);
        if (W::output.get(ctx, w) & 0x3F) {
            call(ctx, func_0010E238, self, w, (u32)mpeg_decode_misaligned, W::output.get(ctx, w));
            ret(ctx, (u32)-1);
            return;
        }
        if (W::abort.get(ctx, w) != 0) {
            call(ctx, func_00111888, self, (u32)mpeg_decode_aborted_on_entry);
            ret(ctx, (u32)-1);
            return;
        }
        W::picture_output.set(ctx, w, 0);
    }
    // The target of the kind last read; a handler's -1 dispatches the same kind again.
    s32 last = 0;
    u32 target = inner ? entry : 0;
    bool dispatch_now = inner;
    for (;;) {
        poll(ctx);
        if (!dispatch_now && last != -1) {
            s32 kind = 0;
            for (;;) {
                poll(ctx);
                const s32 r = (s32)call(ctx, func_0010B640, self, w);
                if (r < 0) {
                    ret(ctx, (u32)-1);
                    return;
                }
                kind = r;
                if (r == 0 || W::first_structure.get(ctx, w) == W::picture_structure.get(ctx, w) || W::mpeg2.get(ctx, w) == 0)
                    break;
            }
            target = kind < 5 ? ld<u32>(ctx, mpeg_decode_dispatch + 4 * (u32)kind) : 0;
        }
        dispatch_now = false;
        if (target != 0) {
            if (target == self + MPEG_TARGET_END) {
                call(ctx, func_0010E008, self, d);
                W::sequence_end.set(ctx, w, 1);
            } else if (target == self + MPEG_TARGET_FIRST) {
                W::counter2.set(ctx, w, 0);
                W::counter1.set(ctx, w, 0);
                W::counter0.set(ctx, w, 0);
                last = (s32)call(ctx, func_0010DE48, self, d, 0u, W::limit0.get(ctx, w));
                W::counter0.set(ctx, w, W::counter0.get(ctx, w) + 1);
            } else if (target == self + MPEG_TARGET_SECOND) {
                last = (s32)call(ctx, func_0010DE48, self, d, W::counter1.get(ctx, w), W::limit1.get(ctx, w));
                W::counter1.set(ctx, w, W::counter1.get(ctx, w) + 1);
            } else if (target == self + MPEG_TARGET_THIRD) {
                last = (s32)call(ctx, func_0010DE48, self, d, W::counter2.get(ctx, w), W::limit2.get(ctx, w));
                W::counter2.set(ctx, w, W::counter2.get(ctx, w) + 1);
            } else {
                jump_ptr(ctx, target);
                return;
            }
        }
        if (W::abort.get(ctx, w) != 0) {
            call(ctx, func_00111888, self, (u32)mpeg_decode_aborted);
            ret(ctx, (u32)-1);
            return;
        }
        if (W::picture_output.get(ctx, w) != 0 || W::sequence_end.get(ctx, w) != 0) {
            ret(ctx, 1);
            return;
        }
    }
}
GUEST_ENTRY(0x0010DC58, func_0010DB70);
GUEST_ENTRY(0x0010DC6C, func_0010DB70);
GUEST_ENTRY(0x0010DC9C, func_0010DB70);
GUEST_ENTRY(0x0010DCC0, func_0010DB70);

// A picture by its structure ($a0 decoder, $a1 counter, $a2 limit).
GUEST_FUNCTION(0x0010DE48, 0x48, func_0010DE48) {
    const u32 w = MpegDecoder::work.get(ctx, arg<0>(ctx));
    jump(ctx, MpegWorkArea::picture_structure.get(ctx, w) == 3 ? func_0010DD28 : func_0010DE90);
}

// Frame picture ($a0 decoder, $a1 counter, $a2 limit): decoded within the limit, beyond it
// only its record prepared and the owner asked for data; then the picture due output.
GUEST_FUNCTION(0x0010DD28, 0x120, func_0010DD28) {
    namespace W = MpegWorkArea;
    const u32 d = arg<0>(ctx), w = MpegDecoder::work.get(ctx, d);
    const bool within = !mpeg_decode_beyond(arg<1, s32>(ctx), arg<2, s32>(ctx));
    u32 r;
    if (within) {
        if (W::output_phase.get(ctx, w) == 0) {
            MpegDecoder::picture_count.set(ctx, d, 0);
            W::output_phase.set(ctx, w, 1);
        }
        r = call(ctx, func_0010C050, self, w, 0u);
        if (r != 0) r = (s32)call(ctx, func_0010BEF0, self, w) > 0 ? 1 : 0;
    } else {
        r = call(ctx, func_0010C050, self, w, 0u);
        call(ctx, func_0010D9E0, self, d);
    }
    if (W::abort.get(ctx, w) != 0) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_0010BFC0, self, w, (u32)W::decoded.get(ctx, w), W::since_flush.get(ctx, w));
    if (W::picture_structure.get(ctx, w) != 3 && within) st<u32>(ctx, w + 312, ld<u32>(ctx, w + 312) == 0 ? 1 : 0);
    MpegDecoder::picture_count.set(ctx, d, W::decoded.get(ctx, w) - W::first_output.get(ctx, w));
    if (ld<u32>(ctx, w + 312) == 0) {
        W::decoded.set(ctx, w, W::decoded.get(ctx, w) + 1);
        W::since_flush.set(ctx, w, W::since_flush.get(ctx, w) + 1);
    }
    ret(ctx, r);
}

// Field pair ($a0 decoder, $a1 counter, $a2 limit): the first field, the next header, the
// second field; 1 when the second was decoded, 0 otherwise, -1 when no second field follows.
GUEST_FUNCTION(0x0010DE90, 0x178, func_0010DE90) {
    namespace W = MpegWorkArea;
    const u32 d = arg<0>(ctx), w = MpegDecoder::work.get(ctx, d);
    const bool within = !mpeg_decode_beyond(arg<1, s32>(ctx), arg<2, s32>(ctx));
    st<u32>(ctx, w + 312, 0);
    if (W::output_phase.get(ctx, w) == 0) {
        MpegDecoder::picture_count.set(ctx, d, 0);
        W::output_phase.set(ctx, w, 1);
    }
    if (call(ctx, func_0010C050, self, w, 0u) != 0 && within) call(ctx, func_0010BEF0, self, w);
    if (W::abort.get(ctx, w) != 0) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, w + 312, 1);
    if (call(ctx, func_0010B640, self, w) == 0) {
        call(ctx, func_0010E008, self, d);
        W::sequence_end.set(ctx, w, 1);
        ret(ctx, 0);
        return;
    }
    const u32 want = W::first_structure.get(ctx, w) == 1 ? 2 : 1;
    if (W::picture_structure.get(ctx, w) != want) {
        ret(ctx, (u32)-1);
        return;
    }
    u32 ok = 0;
    if (call(ctx, func_0010C050, self, w, 1u) != 0 && within) ok = call(ctx, func_0010BEF0, self, w) != 0 ? 1 : 0;
    if (W::abort.get(ctx, w) != 0) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_0010BFC0, self, w, (u32)W::decoded.get(ctx, w), W::since_flush.get(ctx, w));
    st<u32>(ctx, w + 312, 0);
    MpegDecoder::picture_count.set(ctx, d, W::decoded.get(ctx, w) - W::first_output.get(ctx, w));
    W::decoded.set(ctx, w, W::decoded.get(ctx, w) + 1);
    W::since_flush.set(ctx, w, W::since_flush.get(ctx, w) + 1);
    if (!within) call(ctx, func_0010D9E0, self, d);
    ret(ctx, ok);
}

// End-of-sequence flush ($a0 decoder): the last reference picture output once; 1 when flushed.
GUEST_FUNCTION(0x0010E008, 0x68, func_0010E008) {
    namespace W = MpegWorkArea;
    const u32 d = arg<0>(ctx), w = MpegDecoder::work.get(ctx, d);
    if (W::since_flush.get(ctx, w) == 0 || W::output_phase.get(ctx, w) == 0) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_0010E080, self, w);
    MpegDecoder::picture_count.set(ctx, d, W::decoded.get(ctx, w) - W::first_output.get(ctx, w));
    W::since_flush.set(ctx, w, 0);
    ret(ctx, 1);
}

// Backward reference output ($a0 work area), or the report of a missing second field. The entry
// at +0x18 is the report's delay slot: the report's arguments stand in $a0 and $a1, the work area
// is kept in $s0 for the store after the call, and the slot loads $a2 from W+304.
GUEST_FUNCTION(0x0010E080, 0x80, func_0010E080) {
    namespace W = MpegWorkArea;
    if (entry == self + 0x18) {
        const u32 w = (u32)reg(ctx, S0);
        call(ctx, func_0010E270, self, arg<0>(ctx), arg<1>(ctx), (u32)W::decoded.get(ctx, w));
        st<u32>(ctx, w + 312, 0);
        return;
    }
    const u32 w = arg<0>(ctx);
    if (ld<u32>(ctx, w + 312) == 0) {
        if (W::picture_structure.get(ctx, w) == 3) {
            call(ctx, func_0010C7D8, self, w, ld<u32>(ctx, w + 468));
        } else {
            call(ctx, func_0010C8E8, self, w, ld<u32>(ctx, w + 484), ld<u32>(ctx, w + 500));
        }
    } else {
        call(ctx, func_0010E270, self, w, (u32)mpeg_decode_missing_field);
    }
    st<u32>(ctx, w + 312, 0);
}
GUEST_ENTRY(0x0010E098, func_0010E080);

}  // namespace guest
