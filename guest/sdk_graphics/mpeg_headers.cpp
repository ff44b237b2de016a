// The MPEG library's header parsing above the slice: the start-code loop up to the next picture,
// the GOP and picture headers with the display number, the extension and user data loop, and the
// picture coding, picture display, quant matrix and identifier-4 extensions.
#include "guest/sdk_graphics/mpeg.h"

namespace guest {

namespace {
constexpr DataAddr mpeg_headers_parsers = 0x00416040;  // 11 extension parsers
constexpr DataAddr mpeg_headers_chroma_intra = 0x00416070;
constexpr DataAddr mpeg_headers_chroma_non_intra = 0x00416098;
// The widths of fields read and dropped.
constexpr u32 mpeg_headers_time_code[6] = {1, 5, 6, 1, 6, 6};
constexpr u32 mpeg_headers_composite[5] = {1, 3, 1, 7, 8};
constexpr u32 mpeg_headers_id4[10] = {1, 8, 1, 7, 1, 20, 1, 22, 1, 22};

// IPU_CTRL's field at `shift` of `mask` bits replaced by the value.
void mpeg_headers_ctrl(GuestContext* ctx, u32 clear, u32 value, u32 shift) {
    st<u32>(ctx, IpuReg::ctrl, (ld<u32>(ctx, IpuReg::ctrl) & clear) | value << shift);
}

// A quantiser matrix the IPU reads itself from the bitstream.
void mpeg_headers_setiq(GuestContext* ctx, u32 w, u32 command, u32 ra) {
    call(ctx, func_0010AC58, ra, w);
    call(ctx, func_0010AC28, ra, w, command);
    call(ctx, func_0010AC58, ra, w);
}
}  // namespace

// Start-code loop ($a0 work area): the picture_coding_type after a picture header, 0 at the
// sequence end, -1 once the abort flag is set. The picture's time stamps come from callback
// type 5; without one they are -1 (none).
GUEST_FUNCTION(0x0010B640, 0x120, func_0010B640) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx);
    if (W::abort.get(ctx, w) != 0) {
        ret(ctx, (u32)-1);
        return;
    }
    for (;;) {
        poll(ctx);
        call(ctx, func_0010B558, self, w);
        const u32 code = mpeg_get(ctx, w, 32, self);
        if (code == 0x000001B7) {
            ret(ctx, 0);
            return;
        }
        if (code == 0x000001B3) {
            call(ctx, func_0010E3E8, self, w);
        } else if (code == 0x000001B8) {
            call(ctx, func_0010BC00, self, w);
        } else if (code == 0x00000100) {
            call(ctx, func_0010B760, self, w);
            Frame f(ctx, 0x30);
            const u32 record = f.at(0x10);
            st<u32>(ctx, record, MPEG_CB_TIME_STAMPS);
            st<s64>(ctx, record + 8, -1);
            st<s64>(ctx, record + 16, -1);
            call(ctx, func_0010D968, self, W::owner.get(ctx, w), record);
            W::picture_pts.set(ctx, w, ld<s64>(ctx, record + 8));
            W::picture_pts2.set(ctx, w, ld<s64>(ctx, record + 16));
            ret(ctx, W::coding_type.get(ctx, w));
            return;
        }
        if (W::abort.get(ctx, w) != 0) {
            ret(ctx, (u32)-1);
            return;
        }
    }
}

// GOP header: a new display-number base, the time code dropped, closed_gop and broken_link.
GUEST_FUNCTION(0x0010BC00, 0xA0, func_0010BC00) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx);
    W::references_missing.set(ctx, w, 0);
    W::gop_first.set(ctx, w, 1);
    W::display_base.set(ctx, w, W::display_largest.get(ctx, w) + 1);
    for (u32 n : mpeg_headers_time_code) {  // no poll: the six time-code fields
        mpeg_get(ctx, w, n, self);
    }
    W::closed_gop.set(ctx, w, mpeg_get(ctx, w, 1, self));
    W::broken_link.set(ctx, w, mpeg_get(ctx, w, 1, self));
    call(ctx, func_0010B828, self, w);
}

// Picture header: temporal_reference, picture_coding_type, the vectors' codes of P and B
// pictures, the extra information, the extensions, then the display number.
GUEST_FUNCTION(0x0010B760, 0xC8, func_0010B760) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx);
    const u32 tr = mpeg_get(ctx, w, 10, self);
    const u32 type = mpeg_get(ctx, w, 3, self);
    W::coding_type.set(ctx, w, type);
    mpeg_get(ctx, w, 16, self);
    if (type == 2 || type == 3) {
        st<u32>(ctx, w + 364, mpeg_get(ctx, w, 1, self));
        st<u32>(ctx, w + 368, mpeg_get(ctx, w, 3, self));
    }
    if (type == 3) {
        st<u32>(ctx, w + 372, mpeg_get(ctx, w, 1, self));
        st<u32>(ctx, w + 376, mpeg_get(ctx, w, 3, self));
    }
    call(ctx, func_0010BB40, self, w);
    call(ctx, func_0010B828, self, w);
    call(ctx, func_0010BB88, self, w, tr);
}

// Display number ($a1 temporal_reference): the GOP's base plus it; the largest kept.
GUEST_FUNCTION(0x0010BB88, 0x78, func_0010BB88) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx), tr = arg<1>(ctx);
    if (W::coding_type.get(ctx, w) != 3 && tr != 0) W::gop_first.set(ctx, w, 0);
    const s32 number = W::display_base.get(ctx, w) + (s32)tr;
    W::display_number.set(ctx, w, number);
    if (W::display_largest.get(ctx, w) < number) W::display_largest.set(ctx, w, number);
}

// Extensions and user data: each extension to the parser its identifier names (above 10: the
// parser of 0), user data skipped; returns at any other start code, not consuming it.
GUEST_FUNCTION(0x0010B828, 0x128, func_0010B828) {
    const u32 w = arg<0>(ctx);
    u32 parsers[11];
    for (u32 i = 0; i < 11; ++i) {  // no poll: eleven words
        parsers[i] = ld<u32>(ctx, mpeg_headers_parsers + 4 * i);
    }
    call(ctx, func_0010B558, self, w);
    for (;;) {
        poll(ctx);
        const u32 code = call(ctx, func_0010B1B8, self, w, 32u);
        if (code == 0x000001B5) {
            call(ctx, func_0010B2D8, self, w, 32u);
            u32 id = mpeg_get(ctx, w, 4, self);
            if (id > 10) id = 0;
            call_ptr(ctx, parsers[id], self, w);
        } else if (code == 0x000001B2) {
            call(ctx, func_0010B2D8, self, w, 32u);
        } else {
            return;
        }
        call(ctx, func_0010B558, self, w);
    }
}

// Picture coding extension: the f_codes, the IPU's per-picture control bits and the picture's
// structure and flags.
GUEST_FUNCTION(0x0010B950, 0x1F0, func_0010B950) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx);
    for (u32 i = 0; i < 4; ++i) {  // no poll: four f_codes
        st<u32>(ctx, w + 380 + 4 * i, mpeg_get(ctx, w, 4, self));
    }
    mpeg_headers_ctrl(ctx, 0xFFFCFFFFu, mpeg_get(ctx, w, 2, self), 16);  // intra_dc_precision
    const u32 structure = mpeg_get(ctx, w, 2, self);
    W::picture_structure.set(ctx, w, structure);
    if (W::first_structure.get(ctx, w) == 0) W::first_structure.set(ctx, w, structure);
    W::top_field_first.set(ctx, w, mpeg_get(ctx, w, 1, self));
    W::frame_pred_frame_dct.set(ctx, w, mpeg_get(ctx, w, 1, self));
    W::concealment_vectors.set(ctx, w, mpeg_get(ctx, w, 1, self));
    mpeg_headers_ctrl(ctx, 0xFFBFFFFFu, mpeg_get(ctx, w, 1, self), 22);  // q_scale_type
    mpeg_headers_ctrl(ctx, 0xFFDFFFFFu, mpeg_get(ctx, w, 1, self), 21);  // intra_vlc_format
    mpeg_headers_ctrl(ctx, 0xFFEFFFFFu, mpeg_get(ctx, w, 1, self), 20);  // alternate_scan
    W::repeat_first_field.set(ctx, w, mpeg_get(ctx, w, 1, self));
    mpeg_get(ctx, w, 1, self);  // chroma_420_type
    W::progressive_frame.set(ctx, w, mpeg_get(ctx, w, 1, self));
    if (mpeg_get(ctx, w, 1, self) == 1) {
        for (u32 n : mpeg_headers_composite) {  // no poll: the composite display fields
            mpeg_get(ctx, w, n, self);
        }
    }
}

// Picture display extension: as many centre offsets as the picture shows fields or frames.
GUEST_FUNCTION(0x0010BD68, 0xF8, func_0010BD68) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx);
    u32 n;
    if (W::progressive_sequence.get(ctx, w) != 0) {
        n = W::repeat_first_field.get(ctx, w) == 0 ? 1 : W::top_field_first.get(ctx, w) != 0 ? 3 : 2;
    } else {
        n = W::picture_structure.get(ctx, w) != 3 ? 1 : W::repeat_first_field.get(ctx, w) != 0 ? 3 : 2;
    }
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u32>(ctx, w + 420 + 4 * i, mpeg_get(ctx, w, 16, self));
        mpeg_get(ctx, w, 1, self);
        st<u32>(ctx, w + 432 + 4 * i, mpeg_get(ctx, w, 16, self));
        mpeg_get(ctx, w, 1, self);
    }
}

// Quant matrix extension: the luminance matrices loaded by the IPU from the bitstream; chroma
// matrices (not 4:2:0) only reported.
GUEST_FUNCTION(0x0010BCA0, 0xC8, func_0010BCA0) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx);
    const u32 intra = mpeg_get(ctx, w, 1, self);
    W::load_intra.set(ctx, w, intra);
    if (intra == 1) mpeg_headers_setiq(ctx, w, 0x50000000, self);
    const u32 non_intra = mpeg_get(ctx, w, 1, self);
    W::load_non_intra.set(ctx, w, non_intra);
    if (non_intra == 1) mpeg_headers_setiq(ctx, w, 0x58000000, self);
    if (mpeg_get(ctx, w, 1, self) == 1) call(ctx, func_0010E270, self, w, (u32)mpeg_headers_chroma_intra);
    if (mpeg_get(ctx, w, 1, self) == 1) call(ctx, func_0010E270, self, w, (u32)mpeg_headers_chroma_non_intra);
}

// Identifier-4 extension: ten fields read and dropped.
GUEST_FUNCTION(0x0010BE60, 0x90, func_0010BE60) {
    const u32 w = arg<0>(ctx);
    for (u32 n : mpeg_headers_id4) {  // no poll: ten fields
        mpeg_get(ctx, w, n, self);
    }
}

}  // namespace guest
