// The display-order table of an SFD handle: for every accepted header unit the picture's field
// position (the fields shown before it in its GOP) in a 64-slot table by temporal reference, and
// the anchor picture completed once the B pictures before it in display order are known.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Works out positions by chaining: each slot holds a field count and a position, and a picture
// starts where the nearest earlier slot with a known count ends. func_0028C038 copies the unit's
// time code, marks slots that are not known yet, fills the picture's own slot, and for a B picture
// moves the anchor behind it.
GUEST_DECLARE2(func_0028CB60, 0x0028CB60, 0x0028FAB0);
GUEST_DECLARE2(func_0028C2C0, 0x0028C2C0, 0x0028F210);
GUEST_DECLARE2(func_0028DED8, 0x0028DED8, 0x00290E28);

// In a count it marks a slot with no known picture; in the position of slot 0 it marks a GOP whose
// start has not been placed.
constexpr u16 k_display_none = 0xFFFF;

// Four bytes a slot, the count at +0 and the position at +2. The index wraps, so temporal
// reference 70 uses slot 6.
KV_INLINE u32 display_order_slot(u32 handle, u32 k) { return handle + SfdHandle::display_order + 4 * (k & 63); }

GUEST_FUNCTION2(0x0028CB60, 80, 0x0028FAB0, 80, func_0028CB60) {
    using namespace TimeCode;
    u32 info = arg<0>(ctx), code = arg<1>(ctx);
    frame_rate_code.set(ctx, code, MpegStreamInfo::frame_rate_code.get(ctx, info));
    drop_frame_flag.set(ctx, code, MpegStreamInfo::drop_frame_flag.get(ctx, info));
    hours.set(ctx, code, MpegStreamInfo::hours.get(ctx, info));
    minutes.set(ctx, code, MpegStreamInfo::minutes.get(ctx, info));
    seconds.set(ctx, code, MpegStreamInfo::seconds.get(ctx, info));
    pictures.set(ctx, code, MpegStreamInfo::pictures.get(ctx, info));
    temporal_reference.set(ctx, code, MpegStreamInfo::temporal_reference.get(ctx, info));
    // The byte is sign-extended, so 0xFF becomes 0xFFFF, the value of k_display_none.
    field_count.set(ctx, code, (u16)(s16)ld<s8>(ctx, info + 84));
    field_position.set(ctx, code, 0);
}

GUEST_FUNCTION2(0x0028C038, 644, 0x0028EF88, 644, func_0028C038) {
    u32 handle = arg<0>(ctx), info = arg<1>(ctx), new_gop = arg<2>(ctx), record = sfd_decoder(ctx, handle);
    u32 tref = MpegStreamInfo::temporal_reference.get(ctx, info), type = MpegStreamInfo::picture_coding_type.get(ctx, info);
    u32 i = tref % 64;
    call(ctx, func_0028CB60, self, info, handle + SfdHandle::current_time_code);
    // Without a decoded anchor there is no gap to mark and no anchor to complete.
    u32 anchor = SfdVideoDecoder::newer_anchor.get(ctx, record);
    if (new_gop != 0) {
        for (s32 k = 63; k >= 0; --k) {
            poll(ctx);
            st<u16>(ctx, display_order_slot(handle, (u32)k), k_display_none);
        }
        st<u16>(ctx, display_order_slot(handle, 0) + 2, k_display_none);
    } else if ((type == 1 || type == 2) && anchor != 0) {
        u32 p = VideoPictureEntry::temporal_reference.get(ctx, anchor);
        // Temporal references have ten bits and wrap at 1024. For p = 1022 and tref = 1, e is
        // 1025, and 1023 and 1024 are marked, in slots 63 and 0.
        u32 e = p <= tref ? tref : tref + 1024;
        for (u32 k = p + 1; k < e; ++k) {
            poll(ctx);
            st<u16>(ctx, display_order_slot(handle, k), k_display_none);
        }
    }
    u32 slot = display_order_slot(handle, i);
    st<u16>(ctx, slot, ld<u16>(ctx, handle + SfdTimes::current_field_count));
    if (new_gop != 0 || (tref == 0 && ld<u16>(ctx, display_order_slot(handle, 0) + 2) == k_display_none)) {
        st<u16>(ctx, slot + 2, 0);
    } else {
        // If slot 4 is unknown and slot 3 has position 6 and count 2, a picture in slot 5 gets
        // position 8. Adding 64 keeps the index from going below 0, and a step of 64 comes round
        // to the picture's own slot.
        for (u32 back = 1; back <= 64; ++back) {
            poll(ctx);
            u32 other = display_order_slot(handle, i + 64 - back);
            u16 count = ld<u16>(ctx, other);
            if (count != k_display_none) {
                st<u16>(ctx, slot + 2, (u16)(ld<u16>(ctx, other + 2) + count));
                break;
            }
        }
    }
    u16 position = ld<u16>(ctx, slot + 2);
    st<u16>(ctx, handle + SfdTimes::current_field_position, position);
    if (type == 3 && ld<u16>(ctx, slot) != 0 && anchor != 0) {
        // A B picture is shown before the newer anchor, which thus starts after it: position 2 and
        // count 2 put the anchor at 4, and each further B picture moves it again. Slot and entry
        // are both updated before the two calls receive the anchor.
        u16 after = (u16)(position + ld<u16>(ctx, slot));
        st<u16>(ctx, display_order_slot(handle, VideoPictureEntry::temporal_reference.get(ctx, anchor)) + 2, after);
        VideoPictureEntry::field_position.set(ctx, anchor, after);
        call(ctx, func_0028C2C0, self, handle, anchor);
        call(ctx, func_0028DED8, self, handle, anchor);
    }
}

}  // namespace guest
