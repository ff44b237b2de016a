// A sequence header, GOP or picture header unit at the front of the video input: the unit's
// headers read, the picture information copied into the video decoder record, a new sequence
// header checked against the set-up's picture size, the time stamp and time code worked out, and
// on the first sequence header the stream information and the picture buffers set up.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Reads the headers of one unit, decides whether the picture may be used and records what later
// steps need about it. The return value carries error codes, while the result word carries the
// outcome of the header read; a refused unit returns 0 with -2 in that word. Picture information
// lands in the decoder record first, and the size checks, reference tracking, GOP detection and
// time stamps work from that copy. Units of an accepted kind end in a set-up step that fills the
// handle's stream information and lays out the picture buffers, and which does nothing once the
// bit-rate word is set.
GUEST_DECLARE2(func_00275EB0, 0x00275EB0, 0x00278E00);
GUEST_DECLARE2(func_00275EF0, 0x00275EF0, 0x00278E40);
GUEST_DECLARE2(func_00275BD8, 0x00275BD8, 0x00278B28);
GUEST_DECLARE2(func_00275EC8, 0x00275EC8, 0x00278E18);
GUEST_DECLARE2(func_00275CE0, 0x00275CE0, 0x00278C30);
GUEST_DECLARE2(func_00275D40, 0x00275D40, 0x00278C90);
GUEST_DECLARE2(func_00274C00, 0x00274C00, 0x00277B50);
GUEST_DECLARE2(func_0028B9B8, 0x0028B9B8, 0x0028E908);
GUEST_DECLARE2(func_0028B910, 0x0028B910, 0x0028E860);
GUEST_DECLARE2(func_0028BDA8, 0x0028BDA8, 0x0028ECF8);
GUEST_DECLARE2(func_0028C038, 0x0028C038, 0x0028EF88);
GUEST_DECLARE2(func_0028C390, 0x0028C390, 0x0028F2E0);
GUEST_DECLARE2(func_0028C938, 0x0028C938, 0x0028F888);
GUEST_DECLARE2(func_0028CA18, 0x0028CA18, 0x0028F968);
GUEST_DECLARE2(func_0028CBB0, 0x0028CBB0, 0x0028FB00);
GUEST_DECLARE2(func_0028CCE0, 0x0028CCE0, 0x0028FC30);
GUEST_DECLARE2(func_0028CE00, 0x0028CE00, 0x0028FD50);
GUEST_DECLARE2(func_0028CE38, 0x0028CE38, 0x0028FD88);
GUEST_DECLARE2(func_0028E820, 0x0028E820, 0x00291770);
GUEST_DECLARE2(func_0028F0B8, 0x0028F0B8, 0x00292008);
GUEST_DECLARE2(func_00271EB0, 0x00271EB0, 0x00274E00);

GUEST_FUNCTION2(0x0028BA50, 856, 0x0028E9A0, 856, func_0028BA50) {
    using namespace SfdVideoDecoder;
    u32 handle = arg<0>(ctx), chunk = arg<1>(ctx), sj = arg<2>(ctx), kind = arg<3>(ctx), result = arg<4>(ctx);
    u32 record = sfd_decoder(ctx, handle), u = unit.get(ctx, record), pi = record + info;
    user_bytes.set(ctx, record, 0);
    call(ctx, func_00275EB0, self, u, user_slot.get(ctx, record), user_slot_size.get(ctx, record));
    // Taken before and after the header read; the difference is the amount the read used up.
    u32 before = call(ctx, func_002675B0, self, sj, 0u, 1u);
    st<u32>(ctx, result, call(ctx, func_00275EF0, self, u, sj));
    u32 used = call(ctx, func_002675B0, self, sj, 0u, 1u) - before;
    u32 code = call(ctx, func_0028B9B8, self, handle, ld<u32>(ctx, result), used, 0xFF000F04u);
    // Runs before the error return, so the used amount is accounted for even when the read failed.
    call(ctx, func_0028B910, self, handle, used);
    if (code != 0) return ret(ctx, code);
    // The caller finds the -2 in the result word; it is not an error code.
    if (ld<s32>(ctx, result) == -2) return ret(ctx, 0);
    st<u32>(ctx, result, call(ctx, func_00275BD8, self, u, pi));
    if (ld<u32>(ctx, result) != 0) return ret(ctx, call(ctx, func_002879A8, self, handle, 0xFF000F05u));
    u32 width = MpegStreamInfo::horizontal_size.get(ctx, pi), height = MpegStreamInfo::vertical_size.get(ctx, pi);
    if (kind & KIND_SEQUENCE) {
        // The width is above 0 once func_0028CE00 has filled the block, so the first sequence
        // header passes. After a 320x240 set-up, a 640x480 header is refused with -2.
        s32 set_width = ld<s32>(ctx, handle + SfdHandle::stream_info);
        if (set_width > 0 && (width != (u32)set_width || height != ld<u32>(ctx, handle + SfdHandle::stream_info + 4))) {
            st<s32>(ctx, result, -2);
            return ret(ctx, 0);
        }
        // The picture-size hook is called with its own address first.
        if (u32 hook = sfd_setting(ctx, handle, 95)) {
            // A nonzero answer from the hook refuses the size in the same way.
            if (call_ptr(ctx, hook, self, hook, width, height) != 0) {
                st<s32>(ctx, result, -2);
                return ret(ctx, 0);
            }
        }
    }
    u32 type = MpegStreamInfo::picture_coding_type.get(ctx, pi);
    // An intra picture needs no reference, so it ends the damage; the flag otherwise lasts from
    // picture to picture.
    if (type == 1) reference_damaged.set(ctx, record, 0);
    u32 anchor = newer_anchor.get(ctx, record);
    if (SfdHandle::output_layout.get(ctx, handle) == 3 && anchor != 0) {
        u32 tref = MpegStreamInfo::temporal_reference.get(ctx, pi), anchor_tref = VideoPictureEntry::temporal_reference.get(ctx, anchor);
        // A B picture is shown before its newer anchor. With the anchor at 5, a B picture numbered
        // 6 belongs to an anchor that did not arrive.
        if (type == 3 && tref >= anchor_tref) reference_damaged.set(ctx, record, 1);
        // A P picture should be numbered after the anchor, so 3 after 8 marks damage. The limit of
        // 511 lets the 10-bit number wrap: 1 after 1022 is a normal step.
        if (type == 2 && tref < anchor_tref && anchor_tref <= 511) reference_damaged.set(ctx, record, 1);
    }
    call(ctx, func_00275EC8, self, u, 0u, user_bytes.addr(record));
    s32 gops = (s32)MpegStreamInfo::gop_count.get(ctx, pi);
    // Any difference counts as a new GOP, not just a larger count.
    if (gops != gop_count.get(ctx, record)) {
        gop_count.set(ctx, record, gops);
        new_gop.set(ctx, record, 1);
    } else {
        new_gop.set(ctx, record, 0);
    }
    u32 a = SjChunk::address.get(ctx, chunk), n = (u32)SjChunk::count.get(ctx, chunk);
    if (kind & KIND_SEQUENCE) {
        if (u32 callback = sfd_setting(ctx, handle, 77)) {
            // The length runs from the start of the unit through the slice's 4-byte start code: a
            // slice 100 bytes in gives 104. Without a slice in the chunk the callback is not
            // called.
            if (u32 slice = call(ctx, func_00274C00, self, a, n, (u32)KIND_SLICE))
                call_ptr(ctx, callback, self, sfd_setting(ctx, handle, 78), a, slice + 4 - a);
        }
    }
    u32 picture = call(ctx, func_00274C00, self, a, n, (u32)KIND_PICTURE);
    Frame f(ctx, 0x10);
    u32 relative = f.at(0), raw = f.at(8);
    // Fills both 8-byte slots: the raw time is kept in the record at once, the relative one goes
    // to func_0028C390 below.
    call(ctx, func_0028BDA8, self, handle, pi, picture, relative, raw, new_gop.get(ctx, record));
    time_stamp.set(ctx, record, ld<s64>(ctx, raw));
    // For a kind that is not accepted, the headers are consumed and the record updated, but the
    // time code and set-up steps are left out.
    if ((kind & accepted_kinds.get(ctx, record)) == 0) return ret(ctx, 0);
    call(ctx, func_0028C038, self, handle, pi, new_gop.get(ctx, record));
    call(ctx, func_0028C390, self, handle, pi, ld<u64>(ctx, relative), new_gop.get(ctx, record));
    call(ctx, func_0028C938, self, handle);
    call(ctx, func_0028CA18, self, handle);
    ret(ctx, call(ctx, func_0028CBB0, self, handle, u, pi, chunk));
}

// The stream set-up, once: while the handle has no bit-rate word yet.
GUEST_FUNCTION2(0x0028CBB0, 300, 0x0028FB00, 300, func_0028CBB0) {
    u32 handle = arg<0>(ctx), u = arg<1>(ctx), pi = arg<2>(ctx), chunk = arg<3>(ctx), record = sfd_decoder(ctx, handle);
    u32 block = handle + SfdHandle::stream_info;
    // This word is the rate that func_0028CE00 stores, so a nonzero rate closes the set-up for
    // later units.
    if (ld<u32>(ctx, block + 16) != 0) return ret(ctx, 0);
    Frame f(ctx, 0x20);
    u32 rate = f.at(0), vbv = f.at(4), delay = f.at(8), average = f.at(12);
    if (call(ctx, func_00275CE0, self, u, rate) != 0) return ret(ctx, call(ctx, func_002879A8, self, handle, 0xFF000F16u));
    call(ctx, func_00275D40, self, u, vbv, delay, average);
    if (sfd_setting(ctx, handle, 60) == 0) {
        SfdVideoDecoder::stream_limit.set(ctx, record, 0);
    } else {
        s32 v = (s32)call(ctx, func_00285080, self, handle, 1u);
        // An average of -1 means there is none, and the vbv figure stands in. The limit is the
        // smaller of this and v: with v 300000, average -1 and vbv 229376 it is 229376.
        s32 bytes = ld<s32>(ctx, average) == -1 ? ld<s32>(ctx, vbv) : ld<s32>(ctx, average);
        SfdVideoDecoder::stream_limit.set(ctx, record, v < bytes ? v : bytes);
    }
    call(ctx, func_0028CCE0, self, handle, ld<u32>(ctx, rate), chunk);
    // Must come before func_0028CE38, which reads the width and height from this block.
    call(ctx, func_0028CE00, self, block, ld<u32>(ctx, rate), pi, ld<u32>(ctx, vbv));
    ret(ctx, call(ctx, func_0028CE38, self, handle, block));
}

// The stream header block of the player side: the first sequence header unit, the byte rate and
// the first picture's time-code record, filled once.
GUEST_FUNCTION2(0x0028CCE0, 284, 0x0028FC30, 284, func_0028CCE0) {
    u32 handle = arg<0>(ctx), rate = arg<1>(ctx), chunk = arg<2>(ctx);
    u32 block = call(ctx, func_0028F0B8, self, handle);
    // The first word marks the block as filled; it is set last, after everything else has been
    // written.
    if (block == 0 || ld<u32>(ctx, block) != 0) return;
    s32 n = SjChunk::count.get(ctx, chunk);
    // The copy starts at 56 and its length is kept at 568, so 512 bytes are exactly what fits
    // between them.
    if (n > 512) n = 512;
    call(ctx, func_00271EB0, self, block + 56, SjChunk::address.get(ctx, chunk), (u32)n);
    st<s32>(ctx, block + 568, n);
    // MPEG counts the bit rate in units of 400 bits, or 50 bytes, per second: 3750 gives 187500.
    // For 0x3FFFF, with all 18 bits set, the rate and the word after it are both 0.
    st<u32>(ctx, block + 4, rate == 0x3FFFF ? 0 : rate * 50);
    st<u32>(ctx, block + 8, rate == 0x3FFFF ? 0 : 1);
    sfd_copy(ctx, block + 12, handle + SfdHandle::first_picture, TimeCodeRecord::size);
    st<u32>(ctx, block, 1);
}

// The first two words copied are the width and height that func_0028BA50 holds later sequence
// headers against.
GUEST_FUNCTION2(0x0028CE00, 52, 0x0028FD50, 52, func_0028CE00) {
    u32 block = arg<0>(ctx), rate = arg<1>(ctx), pi = arg<2>(ctx), vbv = arg<3>(ctx);
    for (u32 o = 0; o < 16; o += 4) st<u32>(ctx, block + o, ld<u32>(ctx, pi + o));  // no poll: four words
    st<u32>(ctx, block + 16, rate);
    st<u32>(ctx, block + 20, MpegStreamInfo::frame_rate_code.get(ctx, pi));
    st<u32>(ctx, block + 32, vbv);
}

// Bytes of one picture: macroblocks of 1024 bytes in the 32-bit colour layout, 384 otherwise.
static s32 header_units_picture_bytes(s32 width, s32 height, s32 layout) {
    // The divisions drop partial macroblocks. For 320x240 that is 20 * 15 = 300 macroblocks:
    // 115264 bytes in the ordinary layout, 307264 in layout 2.
    return (width / 16) * (height / 16) * (layout == 2 ? 1024 : 384) + 64;
}

GUEST_FUNCTION2(0x0028CE38, 440, 0x0028FD88, 440, func_0028CE38) {
    using namespace SfdVideoDecoder;
    u32 handle = arg<0>(ctx), block = arg<1>(ctx), record = sfd_decoder(ctx, handle);
    s32 width = ld<s32>(ctx, block), height = ld<s32>(ctx, block + 4);
    // Areas are compared, not sides: a maximum of 640x480 also admits 480x640.
    if (width * height > max_width.get(ctx, record) * max_height.get(ctx, record))
        return ret(ctx, call(ctx, func_002879A8, self, handle, 0xFF000F17u));
    s32 layout = SfdHandle::output_layout.get(ctx, handle);
    s32 bytes = header_units_picture_bytes(width, height, layout);
    // Compared in bytes under the current layout, so a different shape passes if it needs no more
    // room than the configured buffer size.
    if (header_units_picture_bytes(buffer_width.get(ctx, record), buffer_height.get(ctx, record), layout) < bytes)
        return ret(ctx, call(ctx, func_002879A8, self, handle, 0xFF000F18u));
    s32 count = buffer_count.get(ctx, record);
    if (count > (s32)VideoPictureEntry::count) count = (s32)VideoPictureEntry::count;  // checked at initialisation
    // Without an area the buffer addresses already in the record stay in use.
    if (u32 area = buffer_area.get(ctx, record)) {
        for (s32 i = 0; i < count; ++i) {
            poll(ctx);
            // The stride is the size of the actual picture, not of the configured maximum: at
            // 115264 bytes, buffer 2 starts 230528 bytes into the area.
            st<u32>(ctx, record + buffers + 4 * (u32)i, area + (u32)i * (u32)bytes);
        }
    }
    entry_count.set(ctx, record, count);
    // Runs after the addresses and the count are in place, since it receives both.
    call(ctx, func_0028E820, self, record + entries, record + buffers, (u32)count);
    ret(ctx, 0);
}

}  // namespace guest
