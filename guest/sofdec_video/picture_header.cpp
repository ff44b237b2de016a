// The video decoder's picture header parser: the fields, the picture counts, the order check
// and the values MPEG-2 fixes, leaving the header state expecting a picture coding extension.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Reads every field in stream order through one shared bit cursor, so no read can be moved or left
// out without shifting all later ones. The main parser counts the header and checks its order
// before reading, calls the motion helper once for type 2 and twice for type 3, then walks the
// optional extra bytes. A failed check calls header_error and has no early return of its own.
static void picture_header_motion(GuestContext* ctx, u32 h, SfdBits& bits, u32 full_pel, u32 f_code) {
    using namespace MpegHeaderState;
    st<u32>(ctx, h + full_pel, bits.get(1));
    st<u32>(ctx, h + f_code, bits.get(3));
    if (ld<u32>(ctx, h + full_pel) != 0) header_error(ctx, h);
    if (ld<u32>(ctx, h + f_code) != 7) header_error(ctx, h);
}

GUEST_FUNCTION2(0x00271050, 1784, 0x00273FA0, 1784, func_00271050) {
    using namespace MpegHeaderState;
    u32 dec = arg<0>(ctx), a = arg<1>(ctx), h = dec + MpegVideoDecoder::header_state;
    header_level.set(ctx, h, 3);
    picture_headers.set(ctx, h, picture_headers.get(ctx, h) + 1);
    header_order_check(ctx, h, KIND_PICTURE);
    SfdBits bits{ctx, a};
    picture_start_code.set(ctx, h, bits.get(32));
    temporal_reference.set(ctx, h, bits.get(10));
    u32 type = bits.get(3);
    picture_coding_type.set(ctx, h, type);
    vbv_delay.set(ctx, h, bits.get(16));
    if (type < 1 || type > 3) header_error(ctx, h);
    if (type == 2 || type == 3) picture_header_motion(ctx, h, bits, 232, 236);
    if (type == 3) picture_header_motion(ctx, h, bits, 240, 244);
    extra_bit_picture.set(ctx, h, bits.get(1));
    // Each flag of 1 announces one byte and another flag, so 1, byte, 1, byte, 0 runs twice and
    // keeps the last byte.
    while (extra_bit_picture.get(ctx, h) == 1) {
        poll(ctx);
        extra_information_picture.set(ctx, h, bits.get(8));
        extra_bit_picture.set(ctx, h, bits.get(1));
    }
    // One word per type: type 2 counts at pictures_by_type + 8.
    u32 count = h + pictures_by_type + 4 * type;
    st<u32>(ctx, count, ld<u32>(ctx, count) + 1);
    expected_identifier.set(ctx, h, 8);
    expected_kind.set(ctx, h, KIND_EXTENSION);
    ret(ctx, bits.end());
}

}  // namespace guest
