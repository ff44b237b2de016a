// The MPEG library's picture records and display order: the roles of the three groups rotated
// for each picture, the record it goes into described from the headers, the picture due for
// display output, and a picture's size checked against the caller's output area.
#include "guest/sdk_graphics/mpeg.h"

namespace guest {

namespace {
constexpr DataAddr mpeg_records_too_large = 0x00416108;
// The table's entries: group g (frame, top, bottom) at W+464 + 16g, roles forward, backward,
// current, B picture.
enum : u32 { MPEG_FORWARD = 0, MPEG_BACKWARD = 4, MPEG_CURRENT = 8, MPEG_B = 12 };

KV_INLINE u32 mpeg_records_slot(u32 w, u32 group, u32 role) { return w + MpegWorkArea::record_table + 16 * group + role; }
KV_INLINE u32 mpeg_records_get(GuestContext* ctx, u32 w, u32 group, u32 role) {
    return ld<u32>(ctx, mpeg_records_slot(w, group, role));
}
KV_INLINE bool mpeg_records_done(GuestContext* ctx, u32 w, u32 group, u32 role) {
    return MpegPictureRecord::state.get(ctx, mpeg_records_get(ctx, w, group, role)) == 1;
}
}  // namespace

// Record preparation ($a0 work area, $a1 second-field flag): the roles, the picture's record
// described; 1 when its references are complete.
GUEST_FUNCTION(0x0010C050, 0x2B8, func_0010C050) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx), second = arg<1>(ctx);
    const u32 type = W::coding_type.get(ctx, w), structure = W::picture_structure.get(ctx, w);
    const bool frame = structure == 3;
    const s32 threshold = frame ? 2 : 4;
    bool ready = false;
    if (type == 3) {
        for (u32 g = 0; g < 3; ++g) {  // no poll: three groups
            st<u32>(ctx, mpeg_records_slot(w, g, MPEG_CURRENT), mpeg_records_get(ctx, w, g, MPEG_B));
        }
        if (W::counter0.get(ctx, w) + W::counter1.get(ctx, w) >= threshold) {
            W::references_missing.set(ctx, w, 0);
            W::broken_link.set(ctx, w, 0);
            W::closed_gop.set(ctx, w, 0);
        }
        if ((W::references_missing.get(ctx, w) != 0 || W::broken_link.get(ctx, w) != 0) && W::closed_gop.get(ctx, w) == 0) {
            for (u32 g = 0; g < 3; ++g) {  // no poll: three groups
                MpegPictureRecord::state.set(ctx, mpeg_records_get(ctx, w, g, MPEG_FORWARD), 0);
            }
        }
        W::references_missing.set(ctx, w, 0);
        W::broken_link.set(ctx, w, 0);
        const bool closed = W::closed_gop.get(ctx, w) != 0;
        if (frame) {
            if (mpeg_records_done(ctx, w, 0, MPEG_FORWARD) || closed) ready = mpeg_records_done(ctx, w, 0, MPEG_BACKWARD);
        } else if ((mpeg_records_done(ctx, w, 1, MPEG_FORWARD) && mpeg_records_done(ctx, w, 2, MPEG_FORWARD)) || closed) {
            ready = mpeg_records_done(ctx, w, 1, MPEG_BACKWARD) && mpeg_records_done(ctx, w, 2, MPEG_BACKWARD);
        }
    } else {
        for (u32 g = 0; g < 3; ++g) {  // no poll: three groups
            if (second == 0) {
                const u32 f = mpeg_records_get(ctx, w, g, MPEG_FORWARD), b = mpeg_records_get(ctx, w, g, MPEG_BACKWARD);
                st<u32>(ctx, mpeg_records_slot(w, g, MPEG_FORWARD), b);
                st<u32>(ctx, mpeg_records_slot(w, g, MPEG_BACKWARD), f);
            }
            st<u32>(ctx, mpeg_records_slot(w, g, MPEG_CURRENT), mpeg_records_get(ctx, w, g, MPEG_BACKWARD));
        }
        if (type != 2) {
            ready = true;
        } else if (frame) {
            ready = mpeg_records_done(ctx, w, 0, MPEG_FORWARD);
        } else {
            const u32 other = structure == 1 ? 2 : 1;  // the pair's first field's group
            ready = (second != 0 && mpeg_records_done(ctx, w, other, MPEG_BACKWARD)) ||
                    (mpeg_records_done(ctx, w, 1, MPEG_FORWARD) && mpeg_records_done(ctx, w, 2, MPEG_FORWARD));
        }
    }
    u32 group = 0;
    if (structure == 1) group = 1;
    else if (structure == 2) group = 2;
    else if (structure != 3) log_line("mpeg", "picture_structure %u: described in the frame group", structure);
    const u32 r = mpeg_records_get(ctx, w, group, MPEG_CURRENT);
    namespace P = MpegPictureRecord;
    P::state.set(ctx, r, 0);
    P::pts.set(ctx, r, W::picture_pts.get(ctx, w));
    P::pts2.set(ctx, r, W::picture_pts2.get(ctx, w));
    P::coding_type.set(ctx, r, type);
    P::structure.set(ctx, r, structure);
    P::progressive_sequence.set(ctx, r, W::progressive_sequence.get(ctx, w));
    P::progressive_frame.set(ctx, r, W::progressive_frame.get(ctx, w));
    P::top_field_first.set(ctx, r, W::top_field_first.get(ctx, w));
    P::repeat_first_field.set(ctx, r, W::repeat_first_field.get(ctx, w));
    for (u32 i = 0; i < 6; ++i) {  // no poll: six offsets
        st<u32>(ctx, r + P::centre_offsets + 4 * i, ld<u32>(ctx, w + 420 + 4 * i));
    }
    P::display_width.set(ctx, r, W::display_horizontal.get(ctx, w));
    P::display_height.set(ctx, r, W::display_vertical.get(ctx, w));
    ret(ctx, ready ? 1 : 0);
}

// Output of the picture due ($a0 work area, $a1 decoded-picture count, $a2 output switch): a
// reference picture from the forward role, a B picture from its own record; 2 when it armed
// the time-stamp override, else 1.
GUEST_FUNCTION(0x0010BFC0, 0x90, func_0010BFC0) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx), n = arg<1>(ctx), go = arg<2>(ctx);
    if (go != 0) {
        const bool b = W::coding_type.get(ctx, w) == 3;
        const u32 role = b ? MPEG_B : MPEG_FORWARD;
        if (W::picture_structure.get(ctx, w) == 3) {
            call(ctx, func_0010C7D8, self, w, mpeg_records_get(ctx, w, 0, role), n - 1);
        } else {
            call(ctx, func_0010C8E8, self, w, mpeg_records_get(ctx, w, 1, role), mpeg_records_get(ctx, w, 2, role), n - 1);
        }
    }
    if (W::override_state.get(ctx, w) == 1) {
        W::override_state.set(ctx, w, 2);
        ret(ctx, 2);
        return;
    }
    ret(ctx, 1);
}

// Size check ($a0 work area, $a1 record): 1 when the picture fits the output area, else a
// report with its size and 0.
GUEST_FUNCTION(0x0010C308, 0xA0, func_0010C308) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx), r = arg<1>(ctx);
    namespace P = MpegPictureRecord;
    bool ok;
    if (W::out_height.get(ctx, w) == 0) {
        ok = (s32)(P::mb_width.get(ctx, r) * P::mb_height.get(ctx, r)) <= (s32)W::out_size.get(ctx, w);
    } else {
        ok = (s32)P::width.get(ctx, r) <= (s32)W::out_width.get(ctx, w) &&
             (s32)P::height.get(ctx, r) <= (s32)W::out_height.get(ctx, w);
    }
    if (!ok) {
        Frame f(ctx, 0x120);
        const u32 buffer = f.at(0x10);
        call(ctx, sprintf, self, buffer, (u32)mpeg_records_too_large, P::width.get(ctx, r), P::height.get(ctx, r));
        call(ctx, func_0010E270, self, w, buffer);
    }
    ret(ctx, ok ? 1 : 0);
}

}  // namespace guest
