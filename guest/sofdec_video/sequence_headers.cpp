// The video decoder's parsers of the sequence header, the group of pictures header, the sequence
// end and user data, the picture sizes derived from the header fields, and the delivery of user
// data to the outputs the decoder record names.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Turns header bytes into fields of the header state and returns the address where reading
// continues. The sequence, group and sequence end parsers set a header level, and user data relies
// on the level left by the header before it to choose its output. Counting and the order check
// come before the bits are read. A sequence header also derives the picture sizes, checks its
// values and leaves an extension expected, while a sequence end clears that expectation.
GUEST_DECLARE2(func_0026CC80, 0x0026CC80, 0x0026FBD0);
GUEST_DECLARE2(func_0026CC88, 0x0026CC88, 0x0026FBD8);
GUEST_DECLARE2(func_0026CDF8, 0x0026CDF8, 0x0026FD48);
GUEST_DECLARE2(func_0026D960, 0x0026D960, 0x002708B0);
GUEST_DECLARE2(func_0026DAD8, 0x0026DAD8, 0x00270A28);

constexpr SfdDatum k_second_field_mark{0x004AEE68, "Sofdec video: the second field's mark"};  // 8 bytes put before a second field's user data

// The field type carries the offset 1168, so this helper accepts only a counter at that offset;
// the other parsers count in place.
static void sequence_headers_add(GuestContext* ctx, u32 h, const Field<u32, 1168>& counter) {
    using namespace MpegHeaderState;
    counter.set(ctx, h, counter.get(ctx, h) + 1);
}

void header_skip_matrix(GuestContext* ctx, SfdBits& bits) {
    using namespace MpegHeaderState;
    // A matrix is 64 values of 8 bits. They are not kept, but the cursor has to pass them to reach
    // what follows.
    for (u32 i = 0; i < 64; ++i) {
        poll(ctx);
        bits.skip(8);
    }
}

GUEST_FUNCTION2(0x0026CE00, 2088, 0x0026FD50, 2088, func_0026CE00) {
    using namespace MpegHeaderState;
    u32 dec = arg<0>(ctx), a = arg<1>(ctx), h = dec + MpegVideoDecoder::header_state;
    header_level.set(ctx, h, 1);
    sequence_headers_add(ctx, h, sequence_headers);
    header_order_check(ctx, h, KIND_SEQUENCE);
    call(ctx, func_0026CC80, self, h);
    SfdBits bits{ctx, a};
    sequence_header_code.set(ctx, h, bits.get(32));
    horizontal_size_value.set(ctx, h, bits.get(12));
    vertical_size_value.set(ctx, h, bits.get(12));
    aspect_ratio_information.set(ctx, h, bits.get(4));
    frame_rate_code.set(ctx, h, bits.get(4));
    bit_rate_value.set(ctx, h, bits.get(18));
    marker_bit.set(ctx, h, bits.get(1));
    vbv_buffer_size_value.set(ctx, h, bits.get(10));
    constrained_parameters_flag.set(ctx, h, bits.get(1));
    load_intra_quantiser_matrix.set(ctx, h, bits.get(1));
    // The first matrix lies between the two load flags, so the second flag can be read only after
    // the skip.
    if (load_intra_quantiser_matrix.get(ctx, h) == 1) header_skip_matrix(ctx, bits);
    load_non_intra_quantiser_matrix.set(ctx, h, bits.get(1));
    if (load_non_intra_quantiser_matrix.get(ctx, h) == 1) header_skip_matrix(ctx, bits);
    // Has to run before the checks below, which test the derived width and height and not the raw
    // 12-bit values.
    call(ctx, func_0026CC88, self, h);
    call(ctx, func_0026CDF8, self, h);
    u32 width = horizontal_size.get(ctx, h), height = vertical_size.get(ctx, h);
    u32 aspect = aspect_ratio_information.get(ctx, h), rate = frame_rate_code.get(ctx, h);
    if (width == 0) header_error(ctx, h);
    if (height == 0) header_error(ctx, h);
    if (aspect < 1 || aspect > 4) header_error(ctx, h);
    if (rate < 1 || rate > 8) header_error(ctx, h);
    if (marker_bit.get(ctx, h) == 0) header_error(ctx, h);
    if (constrained_parameters_flag.get(ctx, h) == 1) header_error(ctx, h);
    // A size that is not a multiple of 16 only counts as a warning, since the derived sizes round
    // up to whole macroblocks: 720 by 360 gives one, for the height. Zero is left out because it
    // was already reported as an error.
    if (width != 0 && width % 16 != 0) warnings.set(ctx, h, warnings.get(ctx, h) + 1);
    if (height != 0 && height % 16 != 0) warnings.set(ctx, h, warnings.get(ctx, h) + 1);
    // Identifier 1 is the MPEG-2 sequence extension.
    expected_identifier.set(ctx, h, 1);
    expected_kind.set(ctx, h, KIND_EXTENSION);
    ret(ctx, bits.end());
}

GUEST_FUNCTION2(0x0026CC80, 8, 0x0026FBD0, 8, func_0026CC80) {}
GUEST_FUNCTION2(0x0026CDF8, 8, 0x0026FD48, 8, func_0026CDF8) {}

// The sizes derived from the header fields, size extensions and picture structure included.
GUEST_FUNCTION2(0x0026CC88, 172, 0x0026FBD8, 172, func_0026CC88) {
    using namespace MpegHeaderState;
    u32 h = arg<0>(ctx);
    // The extension supplies the bits above the header's 12: extension 1 with value 904 gives 4096
    // + 904 = 5000.
    u32 width = horizontal_size_extension.get(ctx, h) << 12 | horizontal_size_value.get(ctx, h);
    u32 height = vertical_size_extension.get(ctx, h) << 12 | vertical_size_value.get(ctx, h);
    horizontal_size.set(ctx, h, width);
    vertical_size.set(ctx, h, height);
    u32 mbw = (width + 15) >> 4;
    // A progressive sequence rounds the height up to 16 lines, any other to 32, so that each of
    // the two fields has whole macroblocks. A height of 720 gives 45 rows when progressive, 46 for
    // a frame picture (structure 3) and 23 for a single field.
    u32 mbh = progressive_sequence.get(ctx, h) == 1 ? (height + 15) >> 4
              : picture_structure.get(ctx, h) == 3  ? 2 * ((height + 31) >> 5)
                                                    : (height + 31) >> 5;
    mb_width.set(ctx, h, mbw);
    mb_height.set(ctx, h, mbh);
    coded_width.set(ctx, h, mbw * 16);
    coded_height.set(ctx, h, mbh * 16);
    // Chroma has half the luma size both ways, taken from the rounded size: 46 rows give 736 luma
    // lines and 368 chroma lines.
    chroma_width.set(ctx, h, mbw * 16 / 2);
    chroma_height.set(ctx, h, mbh * 16 / 2);
}

GUEST_FUNCTION2(0x00270AF8, 1368, 0x00273A48, 1368, func_00270AF8) {
    using namespace MpegHeaderState;
    u32 dec = arg<0>(ctx), a = arg<1>(ctx), h = dec + MpegVideoDecoder::header_state;
    header_level.set(ctx, h, 2);
    gop_headers.set(ctx, h, gop_headers.get(ctx, h) + 1);
    header_order_check(ctx, h, KIND_GOP);
    SfdBits bits{ctx, a};
    group_start_code.set(ctx, h, bits.get(32));
    drop_frame_flag.set(ctx, h, bits.get(1));
    time_code_hours.set(ctx, h, bits.get(5));
    time_code_minutes.set(ctx, h, bits.get(6));
    // The marker bit sits between minutes and seconds in the stream, so it must be read here to
    // keep the later fields aligned.
    marker_bit.set(ctx, h, bits.get(1));
    time_code_seconds.set(ctx, h, bits.get(6));
    time_code_pictures.set(ctx, h, bits.get(6));
    closed_gop.set(ctx, h, bits.get(1));
    broken_link.set(ctx, h, bits.get(1));
    ret(ctx, bits.end());
}

GUEST_FUNCTION2(0x0026D628, 288, 0x00270578, 288, func_0026D628) {
    using namespace MpegHeaderState;
    u32 dec = arg<0>(ctx), a = arg<1>(ctx), h = dec + MpegVideoDecoder::header_state;
    header_level.set(ctx, h, 1);
    sequence_ends.set(ctx, h, sequence_ends.get(ctx, h) + 1);
    header_order_check(ctx, h, KIND_SEQUENCE_END);
    SfdBits bits{ctx, a};
    sequence_end_code.set(ctx, h, bits.get(32));
    // Clears the extension that an earlier header may have left expected.
    expected_kind.set(ctx, h, 0);
    expected_identifier.set(ctx, h, 0);
    // The end code is nothing but its four bytes, so the next address needs no cursor.
    ret(ctx, a + 4);
}

// User data: the start code and the bytes up to the next start-code prefix (at most 1 MiB).
GUEST_FUNCTION2(0x0026D748, 536, 0x00270698, 536, func_0026D748) {
    using namespace MpegHeaderState;
    u32 dec = arg<0>(ctx), a = arg<1>(ctx), h = dec + MpegVideoDecoder::header_state;
    // The header level is left alone on purpose: it still names the preceding header, and
    // func_0026D960 picks the output by it.
    user_data_headers.set(ctx, h, user_data_headers.get(ctx, h) + 1);
    header_order_check(ctx, h, KIND_USER_DATA);
    SfdBits bits{ctx, a};
    user_data_start_code.set(ctx, h, bits.get(32));
    u32 n = 0;
    // The prefix itself is not consumed. If 41 42 00 00 01 follows the start code, n stops at 2,
    // six bytes are delivered with the start code, and a + 6 is returned. Without a prefix, the
    // search ends at n = 0x100000.
    while (n <= 0xFFFFF) {
        poll(ctx);
        u32 p = a + 4 + n;
        if (ld<u8>(ctx, p) == 0 && ld<u8>(ctx, p + 1) == 0 && ld<u8>(ctx, p + 2) == 1) break;
        ++n;
    }
    call(ctx, func_0026D960, self, dec, a, n + 4);
    ret(ctx, a + 4 + n);
}

// A block of user data to the output of the current header level and, at picture level, to the
// picture user-data buffer.
GUEST_FUNCTION2(0x0026D960, 372, 0x002708B0, 372, func_0026D960) {
    using namespace MpegHeaderState;
    u32 dec = arg<0>(ctx), a = arg<1>(ctx), c = arg<2>(ctx), h = dec + MpegVideoDecoder::header_state;
    u32 level = header_level.get(ctx, h);
    if (level > 3) {
        // The parsers set levels 1 to 3 only; the outputs are four.
        static u32 told;
        if (!told++) log_line("sofdec", "video decoder: user data at header level %u is not delivered", level);
        return;
    }
    // Each output takes 12 bytes: the stream, then a callback, then the callback's argument. Level
    // 3 therefore starts 36 bytes in.
    u32 o = dec + MpegVideoDecoder::user_outputs + 12 * level;
    if (u32 sj = ld<u32>(ctx, o)) {
        // The data is delivered before the callback runs, so the callback can already find it in
        // the stream. Without a stream, the callback is not called either.
        sfd_deliver(ctx, sj, a, c, self);
        if (u32 callback = ld<u32>(ctx, o + 4)) call_ptr(ctx, callback, self, ld<u32>(ctx, o + 8), level);
    }
    // This buffer does not depend on the output above; picture-level data can go to both, to one
    // or to neither.
    if (level == 3 && MpegVideoDecoder::user_buffer.get(ctx, dec) != 0) {
        // The mark goes in first, so that it stands directly before the second field's data.
        if (field_parity.get(ctx, h) != 0) call(ctx, func_0026DAD8, self, dec, sfd_data(ctx, k_second_field_mark), 8u);
        call(ctx, func_0026DAD8, self, dec, a, c);
    }
}

// Appends to the picture user-data buffer what still fits.
GUEST_FUNCTION2(0x0026DAD8, 64, 0x00270A28, 64, func_0026DAD8) {
    using namespace MpegHeaderState;
    u32 dec = arg<0>(ctx), a = arg<1>(ctx), c = arg<2>(ctx);
    s32 stored = (s32)MpegVideoDecoder::user_stored.get(ctx, dec);
    s32 room = (s32)MpegVideoDecoder::user_capacity.get(ctx, dec) - stored;
    // Signed arithmetic lets a full buffer fall out at the next test. With a capacity of 100 and
    // 90 stored, a block of 16 has its first 10 bytes copied and the other 6 dropped.
    s32 n = (s32)c < room ? (s32)c : room;
    if (n <= 0) return;
    call(ctx, memcpy, self, MpegVideoDecoder::user_buffer.get(ctx, dec) + (u32)stored, a, (u32)n);
    // Advances by the bytes copied and not by the bytes offered, so this step cannot take the
    // stored count past the capacity.
    MpegVideoDecoder::user_stored.set(ctx, dec, (u32)(stored + n));
}

}  // namespace guest
