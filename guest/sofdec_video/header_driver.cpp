// The video decoder's header driver, which walks the start codes of a video elementary stream in
// a Sj buffer and hands every header up to the first slice to its parser, and the publication of
// the parsed values as the stream information.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_00277688, 0x00277688, 0x0027A5D8);
GUEST_DECLARE2(func_0026CE00, 0x0026CE00, 0x0026FD50);
GUEST_DECLARE2(func_0026DB18, 0x0026DB18, 0x00270A68);
GUEST_DECLARE2(func_0026D628, 0x0026D628, 0x00270578);
GUEST_DECLARE2(func_0026D748, 0x0026D748, 0x00270698);
GUEST_DECLARE2(func_00270AF8, 0x00270AF8, 0x00273A48);
GUEST_DECLARE2(func_00271050, 0x00271050, 0x00273FA0);

// Eight bytes, indexed by three flags packed into one number.
constexpr SfdDatum k_header_field_count_table{0x004AEE60, "Sofdec video: the field count table"};

GUEST_FUNCTION2(0x0026CA68, 532, 0x0026F9B8, 532, func_0026CA68) {
    using namespace MpegHeaderState;
    u32 dec = arg<0>(ctx), sj = arg<1>(ctx), h = dec + MpegVideoDecoder::header_state;
    // Expectations left from an earlier walk must not be held against the first header of this
    // one.
    expected_kind.set(ctx, h, 0);
    expected_identifier.set(ctx, h, 0);
    // The count starts from zero here so that the test in the loop sees errors of this walk alone;
    // the earlier total is added back at the end. With 2 kept and 1 new, the state ends at 3 and
    // the result is -2.
    u32 kept = errors.get(ctx, h);
    errors.set(ctx, h, 0);
    u32 result = 0;
    Frame f(ctx, 0x20);
    // Three chunk descriptors, 8 bytes apart in the guest stack frame.
    u32 chunk = f.at(0), first = f.at(8), rest = f.at(16);
    for (;;) {
        poll(ctx);
        u32 kind = call(ctx, func_00277688, self, sj);
        if (kind == 0) break;
        // Asks for as much as the buffer will give in one piece; what the parser leaves goes back
        // below.
        sfd_sj(ctx, sj, SjInterface::get, self, 1u, 0x7FFFFFFFu, chunk);
        u32 a = SjChunk::address.get(ctx, chunk);
        u32 end = 0;
        switch (kind) {
        case KIND_SEQUENCE: end = call(ctx, func_0026CE00, self, dec, a); break;
        case KIND_EXTENSION: end = call(ctx, func_0026DB18, self, dec, a); break;
        case KIND_SEQUENCE_END: end = call(ctx, func_0026D628, self, dec, a); break;
        case KIND_USER_DATA: end = call(ctx, func_0026D748, self, dec, a); break;
        case KIND_GOP: end = call(ctx, func_00270AF8, self, dec, a); break;
        case KIND_PICTURE: end = call(ctx, func_00271050, self, dec, a); break;
        default: break;  // slices: the pictures' data begin
        }
        // An end of 0 means nothing was consumed, so the chunk goes back whole and the slice's
        // start code is still there for the next reader.
        if (end == 0) {
            sfd_sj(ctx, sj, SjInterface::unget, self, 1u, chunk);
            break;
        }
        call(ctx, func_002683C8, self, chunk, end - a, first, rest);
        sfd_sj(ctx, sj, SjInterface::put, self, 0u, first);
        sfd_sj(ctx, sj, SjInterface::unget, self, 1u, rest);
        // Tested after the split, so a faulty header is already consumed and the next call starts
        // behind it.
        if (errors.get(ctx, h) != 0) {
            result = (u32)-2;
            break;
        }
    }
    errors.set(ctx, h, kept + errors.get(ctx, h));
    ret(ctx, result);
}

GUEST_FUNCTION2(0x0026C900, 356, 0x0026F850, 356, func_0026C900) {
    namespace H = MpegHeaderState;
    namespace I = MpegStreamInfo;
    u32 dec = arg<0>(ctx), h = dec + MpegVideoDecoder::header_state, b = dec + MpegVideoDecoder::stream_info;
    I::horizontal_size.set(ctx, b, H::horizontal_size.get(ctx, h));
    I::vertical_size.set(ctx, b, H::vertical_size.get(ctx, h));
    I::mb_width.set(ctx, b, H::mb_width.get(ctx, h));
    I::mb_height.set(ctx, b, H::mb_height.get(ctx, h));
    I::frame_rate_code.set(ctx, b, H::frame_rate_code.get(ctx, h));
    I::temporal_reference.set(ctx, b, H::temporal_reference.get(ctx, h));
    I::picture_coding_type.set(ctx, b, H::picture_coding_type.get(ctx, h));
    I::drop_frame_flag.set(ctx, b, H::drop_frame_flag.get(ctx, h));
    I::hours.set(ctx, b, H::time_code_hours.get(ctx, h));
    I::minutes.set(ctx, b, H::time_code_minutes.get(ctx, h));
    I::seconds.set(ctx, b, H::time_code_seconds.get(ctx, h));
    I::pictures.set(ctx, b, H::time_code_pictures.get(ctx, h));
    // A running count and not a flag: func_0028BA50 recognises a new GOP by comparing the count
    // with the one it kept.
    I::gop_count.set(ctx, b, H::gop_headers.get(ctx, h));
    I::sequence_count.set(ctx, b, H::sequence_headers.get(ctx, h));
    I::picture_structure.set(ctx, b, H::picture_structure.get(ctx, h));
    I::chroma_format.set(ctx, b, H::chroma_format.get(ctx, h));
    // This word and the next are constants, whatever the headers said.
    I::word64.set(ctx, b, 0);
    I::word68.set(ctx, b, 1);
    I::bit_rate.set(ctx, b, H::bit_rate.get(ctx, h));
    I::vbv_buffer_size.set(ctx, b, H::vbv_buffer_size.get(ctx, h));
    // The display sizes are 14-bit fields, so 16 bits hold them.
    I::display_horizontal_size.set(ctx, b, (u16)H::display_horizontal_size.get(ctx, h));
    I::display_vertical_size.set(ctx, b, (u16)H::display_vertical_size.get(ctx, h));
    // Progressive sequence weighs 4, repeat first field 2 and top field first 1: an interlaced
    // stream with both field flags set reads byte 3.
    u32 index = (H::progressive_sequence.get(ctx, h) * 4 + H::repeat_first_field.get(ctx, h) * 2 +
                 H::top_field_first.get(ctx, h)) & 7;
    I::field_count.set(ctx, b, ld<u8>(ctx, sfd_data(ctx, k_header_field_count_table) + index));
    // From here on the values are flags or codes of at most eight bits, so the narrowing loses
    // nothing.
    I::progressive_frame.set(ctx, b, (u8)H::progressive_frame.get(ctx, h));
    I::top_field_first.set(ctx, b, (u8)H::top_field_first.get(ctx, h));
    I::repeat_first_field.set(ctx, b, (u8)H::repeat_first_field.get(ctx, h));
    I::field_parity.set(ctx, b, (u8)H::field_parity.get(ctx, h));
    I::aspect_ratio_information.set(ctx, b, (u8)H::aspect_ratio_information.get(ctx, h));
    I::constrained_parameters_flag.set(ctx, b, (u8)H::constrained_parameters_flag.get(ctx, h));
    I::frame_rate_extension_n.set(ctx, b, (u8)H::frame_rate_extension_n.get(ctx, h));
    I::frame_rate_extension_d.set(ctx, b, (u8)H::frame_rate_extension_d.get(ctx, h));
    I::profile_and_level.set(ctx, b, (u8)H::profile_and_level.get(ctx, h));
    I::progressive_sequence.set(ctx, b, (u8)H::progressive_sequence.get(ctx, h));
    I::low_delay.set(ctx, b, (u8)H::low_delay.get(ctx, h));
    I::video_format.set(ctx, b, (u8)H::video_format.get(ctx, h));
    I::colour_description.set(ctx, b, (u8)H::colour_description.get(ctx, h));
    I::colour_primaries.set(ctx, b, (u8)H::colour_primaries.get(ctx, h));
    I::transfer_characteristics.set(ctx, b, (u8)H::transfer_characteristics.get(ctx, h));
    I::matrix_coefficients.set(ctx, b, (u8)H::matrix_coefficients.get(ctx, h));
}

}  // namespace guest
