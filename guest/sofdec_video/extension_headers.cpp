// The video decoder's parser of the extension headers: the common part with its order and level
// checks, and the nine extensions of ISO/IEC 13818-2 reached through the dispatch table.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Turns one extension header in guest memory into words of the decoder's header state and returns
// the address where the bit reader stopped. A normal call starts at the start code, counts the
// header, checks it and picks a parser through the table; entry at a parser's own address goes
// straight to that extension's fields. Failed checks go to header_error and, except for an
// identifier with no table slot, reading carries on, so the driver looks at the error count after
// the call. Some parsers use values that earlier headers stored, so headers must be parsed in
// stream order.
GUEST_DECLARE2(func_0026CC88, 0x0026CC88, 0x0026FBD8);
GUEST_DECLARE2(func_0026CDF8, 0x0026CDF8, 0x0026FD48);
GUEST_DECLARE2(func_0026CD38, 0x0026CD38, 0x0026FC88);
GUEST_DECLARE2(func_0026CD88, 0x0026CD88, 0x0026FCD8);

constexpr SfdDatum k_extension_dispatch{0x004AEE90, "Sofdec video: the extension parsers' dispatch table"};  // ten entry addresses, by identifier - 1
// Indexed by chroma_format, which the sequence extension forces to 1, so the word at byte 4 is the
// one read.
constexpr SfdDatum k_chroma_table{0x004AEE50, "Sofdec video: the chroma format table"};
constexpr SfdDatum k_dc_table_a{0x004AEE70, "Sofdec video: the first intra DC table"};
constexpr SfdDatum k_dc_table_b{0x004AEE80, "Sofdec video: the second intra DC table"};

// Entry offsets of the parsers inside the extension parser.
enum : u32 {
    // The offsets hold for both address layouts: 0x0026DD98 - 0x0026DB18 and 0x00270CE8 -
    // 0x00270A68 both give 0x280.
    EXT_SEQUENCE = 0x280, EXT_SEQUENCE_DISPLAY = 0x890, EXT_QUANT_MATRIX = 0xCA8, EXT_COPYRIGHT = 0x1028,
    EXT_SEQUENCE_SCALABLE = 0x1548, EXT_PICTURE_DISPLAY = 0x1BF0, EXT_PICTURE_CODING = 0x1E58,
    EXT_PICTURE_SPATIAL = 0x2978, EXT_PICTURE_TEMPORAL = 0x2D90, EXT_NO_PARSER = 0x2F80,
};

static void extension_headers_matrix(GuestContext* ctx, u32 h, SfdBits& bits, u32 offset) {
    using namespace MpegHeaderState;
    // A matrix sits between its own flag and the next one, so it has to be passed before the
    // following call reads its flag.
    u32 flag = bits.get(1);
    st<u32>(ctx, h + offset, flag);
    if (flag == 1) header_skip_matrix(ctx, bits);
}

// One extension's fields, from the bit after its identifier; false for an offset that holds no
// parser.
static bool extension_headers_parse(GuestContext* ctx, u32 dec, u32 parser, SfdBits& bits, u32 self) {
    using namespace MpegHeaderState;
    u32 h = dec + MpegVideoDecoder::header_state;
    // Every call moves the reader, so the calls must stay in bitstream order; the comma operators
    // run them left to right.
    auto field = [&](u32 offset, u32 n) { st<u32>(ctx, h + offset, bits.get(n)); };
    auto marker = [&] { marker_bit.set(ctx, h, bits.get(1)); };
    switch (parser) {
    case EXT_SEQUENCE:
        field(68, 8), field(72, 1), field(76, 2), field(80, 2), field(84, 2), field(88, 12);
        marker();
        field(92, 8), field(96, 1), field(100, 2), field(104, 5);
        // A format other than 1 (4:2:0) is reported and then replaced by 1, so the table lookup
        // below uses index 1 either way.
        if (chroma_format.get(ctx, h) != 1) {
            chroma_format.set(ctx, h, 1);
            header_error(ctx, h);
        }
        chroma_table_word.set(ctx, h, ld<u32>(ctx, sfd_data(ctx, k_chroma_table) + 4 * chroma_format.get(ctx, h)));
        call(ctx, func_0026CC88, self, h);
        // The extension supplies the bits above the 18 of the sequence header: extension 1 with
        // value 5 gives 262144 + 5 = 262149. The buffer size joins the same way above 10 bits.
        bit_rate.set(ctx, h, ld<u32>(ctx, h + 88) << 18 | bit_rate_value.get(ctx, h));
        vbv_buffer_size.set(ctx, h, ld<u32>(ctx, h + 92) << 10 | vbv_buffer_size_value.get(ctx, h));
        return true;
    case EXT_SEQUENCE_DISPLAY:
        field(108, 3), field(112, 1);
        // When the flag is 0 the three colour words are not in the stream and keep their earlier
        // values.
        if (colour_description.get(ctx, h) == 1) field(116, 8), field(120, 8), field(124, 8);
        field(128, 14);
        marker();
        field(132, 14);
        return true;
    case EXT_QUANT_MATRIX:
        extension_headers_matrix(ctx, h, bits, 36);
        extension_headers_matrix(ctx, h, bits, 40);
        extension_headers_matrix(ctx, h, bits, 344);
        extension_headers_matrix(ctx, h, bits, 348);
        call(ctx, func_0026CDF8, self, h);
        return true;
    case EXT_COPYRIGHT:
        field(412, 1), field(416, 8), field(420, 1), field(424, 7);
        marker();
        field(428, 20);
        marker();
        field(432, 22);
        marker();
        field(436, 22);
        return true;
    case EXT_SEQUENCE_SCALABLE: {
        sequence_scalable_present.set(ctx, h, 1);
        field(136, 2), field(140, 4);
        u32 mode = ld<u32>(ctx, h + 136);
        // Mode 1 (spatial) and mode 3 (temporal) carry further fields; for modes 0 and 2 the
        // extension ends here.
        if (mode == 1) {
            field(144, 14);
            marker();
            field(148, 14), field(152, 5), field(156, 5), field(160, 5), field(164, 5);
        } else if (mode == 3) {
            field(168, 1);
            if (ld<u32>(ctx, h + 168) == 1) field(172, 1);
            field(176, 3), field(180, 3);
        }
        return true;
    }
    case EXT_PICTURE_DISPLAY: {
        // The count depends on the picture structure and repeat flag already in the state, so it
        // is worked out before the loop.
        call(ctx, func_0026CD38, self, h);
        u32 n = frame_centre_offsets.get(ctx, h);
        // The limit of 3 keeps the two lists apart: the first fills words 352, 356 and 360, and a
        // fourth value would land on 364, where the second begins.
        for (u32 i = 0; i < n && i < 3; ++i) {
            poll(ctx);
            field(352 + 4 * i, 16);
            marker();
            field(364 + 4 * i, 16);
            marker();
        }
        return true;
    }
    case EXT_PICTURE_CODING:
        for (u32 offset = 260; offset <= 272; offset += 4) field(offset, 4);  // no poll: four fields
        field(276, 2), field(280, 2);
        for (u32 offset = 284; offset <= 320; offset += 4) field(offset, 1);  // no poll: ten flags
        // The last of the ten flags, at 320, tells whether these 20 further bits are present.
        if (ld<u32>(ctx, h + 320) == 1) field(324, 1), field(328, 3), field(332, 1), field(336, 7), field(340, 8);
        call(ctx, func_0026CC88, self, h);
        call(ctx, func_0026CD88, self, h);
        // Needs the parity that func_0026CD88 has just set. A frame picture or the first field of
        // a pair clears the mark; the second field leaves it as it was.
        if (field_parity.get(ctx, h) == 0) MpegVideoDecoder::user_stored.set(ctx, dec, 0);
        return true;
    case EXT_PICTURE_SPATIAL:
        picture_spatial_scalable_present.set(ctx, h, 1);
        field(388, 10);
        marker();
        field(392, 15);
        marker();
        field(396, 15), field(400, 2), field(404, 1), field(408, 1);
        return true;
    case EXT_PICTURE_TEMPORAL:
        field(376, 2), field(380, 10);
        marker();
        field(384, 10);
        return true;
    case EXT_NO_PARSER:
        // Returning true keeps the caller from reporting the same header a second time.
        header_error(ctx, h);
        return true;
    default:
        return false;
    }
}

// Every path ends with both expectations cleared.
static void extension_headers_end(GuestContext* ctx, u32 h, u32 end) {
    using namespace MpegHeaderState;
    expected_kind.set(ctx, h, 0);
    expected_identifier.set(ctx, h, 0);
    ret(ctx, end);
}

GUEST_FUNCTION2(0x0026DB18, 12256, 0x00270A68, 12256, func_0026DB18) {
    using namespace MpegHeaderState;
    u32 dec = arg<0>(ctx), a = arg<1>(ctx), h = dec + MpegVideoDecoder::header_state;
    SfdBits bits{ctx, a};
    // Steps over the 32-bit start code and the 4-bit identifier, where a parser's fields begin.
    bits.skip(36);
    // Entered at a parser (through the dispatch's computed jump): that extension alone.
    if (entry != 0 && extension_headers_parse(ctx, dec, entry - self, bits, self))
        return extension_headers_end(ctx, h, bits.end());
    // Back to the start code. An entry offset without a parser has read no fields, so it too gets
    // the full treatment from here.
    bits.bit = 0;
    extension_headers.set(ctx, h, extension_headers.get(ctx, h) + 1);
    extension_start_code.set(ctx, h, bits.get(32));
    u32 id = bits.get(4);
    extension_identifier.set(ctx, h, id);
    u32 expected = expected_kind.get(ctx, h), expected_id = expected_identifier.get(ctx, h);
    if (expected != 0 && expected != KIND_EXTENSION) header_error(ctx, h);
    else if (expected_id != 0 && expected_id != id) header_error(ctx, h);
    u32 level = header_level.get(ctx, h);
    // Identifiers 1, 2 and 5 demand level 1, and 3, 4 and 7 to 10 demand level 3. Identifier 6
    // meets neither test and is left to its table word.
    if ((id == 1 || id == 2 || id == 5) && level != 1) header_error(ctx, h);
    if ((id == 3 || id == 4 || (id >= 7 && id <= 10)) && level != 3) header_error(ctx, h);
    if (id == 0 || id > 10) {
        header_error(ctx, h);
        return extension_headers_end(ctx, h, bits.end());
    }
    u32 target = ld<u32>(ctx, sfd_data(ctx, k_extension_dispatch) + 4 * (id - 1));
    // The unsigned difference also rules out targets below the function, which wrap to large
    // values.
    if (target - self < 12256) {
        // A table word inside this function that is no parser's entry reads as no parser.
        if (!extension_headers_parse(ctx, dec, target - self, bits, self)) header_error(ctx, h);
        return extension_headers_end(ctx, h, bits.end());
    }
    // A target outside this function gets the original arguments back in the registers and reads
    // the header itself.
    set_reg(ctx, A0, dec);
    set_reg(ctx, A1, a);
    jump_ptr(ctx, target);
}
// Ten of these addresses are parser entries. Those from 0x00270018 to 0x00270068 give offsets
// 0x2500 to 0x2550, which match no parser, so arriving there runs the whole function from the
// start code.
GUEST_ENTRY2(0x0026DD98, 0x00270CE8, func_0026DB18);
GUEST_ENTRY2(0x0026E3A8, 0x002712F8, func_0026DB18);
GUEST_ENTRY2(0x0026E7C0, 0x00271710, func_0026DB18);
GUEST_ENTRY2(0x0026EB40, 0x00271A90, func_0026DB18);
GUEST_ENTRY2(0x0026F060, 0x00271FB0, func_0026DB18);
GUEST_ENTRY2(0x0026F708, 0x00272658, func_0026DB18);
GUEST_ENTRY2(0x0026F970, 0x002728C0, func_0026DB18);
GUEST_ENTRY2(0x00270018, 0x00272F68, func_0026DB18);
GUEST_ENTRY2(0x0027001C, 0x00272F6C, func_0026DB18);
GUEST_ENTRY2(0x00270020, 0x00272F70, func_0026DB18);
GUEST_ENTRY2(0x00270024, 0x00272F74, func_0026DB18);
GUEST_ENTRY2(0x00270028, 0x00272F78, func_0026DB18);
GUEST_ENTRY2(0x00270030, 0x00272F80, func_0026DB18);
GUEST_ENTRY2(0x00270038, 0x00272F88, func_0026DB18);
GUEST_ENTRY2(0x0027003C, 0x00272F8C, func_0026DB18);
GUEST_ENTRY2(0x00270050, 0x00272FA0, func_0026DB18);
GUEST_ENTRY2(0x00270064, 0x00272FB4, func_0026DB18);
GUEST_ENTRY2(0x00270068, 0x00272FB8, func_0026DB18);
GUEST_ENTRY2(0x00270490, 0x002733E0, func_0026DB18);
GUEST_ENTRY2(0x002708A8, 0x002737F8, func_0026DB18);
GUEST_ENTRY2(0x00270A98, 0x002739E8, func_0026DB18);

// number_of_frame_centre_offsets.
GUEST_FUNCTION2(0x0026CD38, 80, 0x0026FC88, 80, func_0026CD38) {
    using namespace MpegHeaderState;
    u32 h = arg<0>(ctx);
    u32 structure = picture_structure.get(ctx, h);
    // The first condition that holds decides. An interlaced frame picture (structure 3) gets 3
    // with repeat_first_field 1 and 2 without; a single field, structure 1 or 2, gets 1.
    u32 n = progressive_sequence.get(ctx, h) == 1   ? 1
            : structure == 1 || structure == 2      ? 1
            : repeat_first_field.get(ctx, h) == 1   ? 3
                                                    : 2;
    frame_centre_offsets.set(ctx, h, n);
}

// Field parity and the field-picture count, and the intra DC tables' words.
GUEST_FUNCTION2(0x0026CD88, 108, 0x0026FCD8, 108, func_0026CD88) {
    using namespace MpegHeaderState;
    u32 h = arg<0>(ctx);
    if (picture_structure.get(ctx, h) == 3) {
        field_pictures.set(ctx, h, 0);
        field_parity.set(ctx, h, 0);
    } else {
        // Parity comes from the count before it is raised: successive field pictures give 0, 1, 0,
        // 1 until a frame picture resets the count.
        field_parity.set(ctx, h, field_pictures.get(ctx, h) % 2);
        field_pictures.set(ctx, h, field_pictures.get(ctx, h) + 1);
    }
    // The mask keeps the index within the four words of each table.
    u32 dc = intra_dc_precision.get(ctx, h) & 3;
    dc_table_a.set(ctx, h, ld<u32>(ctx, sfd_data(ctx, k_dc_table_a) + 4 * dc));
    dc_table_b.set(ctx, h, ld<u32>(ctx, sfd_data(ctx, k_dc_table_b) + 4 * dc));
}

}  // namespace guest
