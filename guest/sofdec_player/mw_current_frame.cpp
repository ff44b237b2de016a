// The current frame of a playing handle: late frames dropped while frame sync is off, the frame
// information filled, its user data captured, the conversion settings kept in step, and the
// frame type decided.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

// Current frame (handle, MwFrameInfo); no frame gives a picture address of 0.
GUEST_FUNCTION_EU(0x0027A5D0, 0x178, mwPlyGetCurFrm) {
    u32 h = arg<0>(ctx), frm = arg<1>(ctx);
    if (!mw_check(ctx, h, self)) {
        mw_report(ctx, self, mw_msg::frame_bad_handle);
        return MwFrameInfo::buffer.set(ctx, frm, 0);
    }
    u32 sfd = call(ctx, mwPlyGetSfdHn, self, h);
    Frame f(ctx, 16);
    u32 slot = f.at(0);
    st<u32>(ctx, slot, 0);
    call(ctx, func_00293338, self, sfd, slot);
    u32 frame = ld<u32>(ctx, slot);
    if (frame == 0) return MwFrameInfo::buffer.set(ctx, frm, 0);
    if (MwPlayer::frame_sync.get(ctx, h) == 0) {
        s32 n = MwPlayer::pictures.get(ctx, h);
        for (s32 i = 0; i < n; ++i) {
            poll(ctx);
            if (call(ctx, mwPlyIsNextFrmReady, self, h) != 1) break;
            call(ctx, func_002933F0, self, sfd, frame);
            MwPlayer::skipped.set(ctx, h, MwPlayer::skipped.get(ctx, h) + 1);
            st<u32>(ctx, slot, 0);
            call(ctx, func_00293338, self, sfd, slot);
            frame = ld<u32>(ctx, slot);
        }
        if (frame == 0) return MwFrameInfo::buffer.set(ctx, frm, 0);
    }
    MwPlayer::frame.set(ctx, h, frame);
    MwPlayer::taken.set(ctx, h, MwPlayer::taken.get(ctx, h) + 1);
    call(ctx, func_0027ABE0, self, h, frame);
    call(ctx, func_0027A810, self, h, frame, frm);
    call(ctx, func_0027AC28, self, h, frame);
    call(ctx, func_0027A748, self, h, frm);
    call(ctx, func_0027A798, self, h);
    MwFrameInfo::frame_type.set(ctx, frm, (s32)call(ctx, mwsffrm_DecideFrmType, self, h, frame));
    MwPlayer::frame_header.set(ctx, h, MwFrameInfo::header.get(ctx, frm));
    call(ctx, func_0027ECD8, self, h, call(ctx, func_0027B728, self, h));
}

// Word +44 of the frames: a new value parses the user data again.
GUEST_FUNCTION_EU(0x0027A748, 0x50, func_0027A748) {
    u32 h = arg<0>(ctx);
    s32 word = MwFrameInfo::header.get(ctx, arg<1>(ctx));
    if (MwPlayer::last_frame_word.get(ctx, h) < word) call(ctx, func_0027F210, self, h);
    MwPlayer::last_frame_word.set(ctx, h, word);
}

// The conversion object's user-data switch.
GUEST_FUNCTION_EU(0x0027A798, 0x78, func_0027A798) {
    u32 h = arg<0>(ctx);
    u32 t = call(ctx, func_0027B628, self, h) == 1 ? 1 : 0;
    if (MwPlayer::user_data.get(ctx, h) != 0) t = call(ctx, func_0027F8D8, self, h) == 1 ? 1 : 0;
    call(ctx, func_0027ED20, self, h, t);
}

// Frame type (handle, SFD frame) -> 0 or 2.
GUEST_FUNCTION_EU(0x0027AB38, 0xA8, mwsffrm_DecideFrmType) {
    u32 h = arg<0>(ctx), frame = arg<1>(ctx);
    s32 structure = SfdFrameRecord::picture_structure.get(ctx, frame);
    u32 type = 0;
    if (structure == 1 || structure == 2) type = 2;
    else if (structure == 3) type = SfdFrameRecord::progressive.get(ctx, frame) == 0 ? 2 : 0;
    else mw_report(ctx, self, mw_msg::frame_structure);
    if (call(ctx, func_0027BB18, self) == 1 && call(ctx, func_0027F908, self, h) == 1) type = 2;
    ret(ctx, type);
}

// User-data capture (handle, SFD frame): the picture's user data searched and copied, and handed
// to the conversion object.
GUEST_FUNCTION_EU(0x0027AC28, 0x100, func_0027AC28) {
    u32 h = arg<0>(ctx), frame = arg<1>(ctx);
    u32 copy = MwPlayer::copy_buffer.get(ctx, h);
    if (call(ctx, func_0027BB18, self) != 1 || copy == 0) return;
    u32 record = SfdFrameRecord::user_data.get(ctx, frame);
    u32 address = record != 0 ? ld<u32>(ctx, record) : 0;
    s32 count = record != 0 ? ld<s32>(ctx, record + 4) : 0;
    Frame f(ctx, 16);
    u32 found_out = f.at(0), length_out = f.at(4);
    st<u32>(ctx, found_out, 0);
    st<u32>(ctx, length_out, 0);
    if (address != 0 && count >= 5) call(ctx, func_0029C560, self, address + 4, (u32)(count - 4), found_out, length_out);
    u32 found = ld<u32>(ctx, found_out);
    s32 length = ld<s32>(ctx, length_out);
    if (found != 0 && length > 0) {
        s32 size = MwPlayer::copy_size.get(ctx, h);
        if (length > size) length = size;
        call(ctx, memset, self, copy, 0u, (u32)size);
        call(ctx, memcpy, self, copy, found, (u32)length);
        MwPlayer::user_data.set(ctx, h, copy);
        MwPlayer::user_data_length.set(ctx, h, length);
    } else {
        MwPlayer::user_data.set(ctx, h, 0);
        MwPlayer::user_data_length.set(ctx, h, 0);
    }
    call(ctx, func_0027F8C0, self, h, MwPlayer::user_data.get(ctx, h), (u32)MwPlayer::user_data_length.get(ctx, h));
}

}  // namespace guest
