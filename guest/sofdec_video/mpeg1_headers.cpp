// A decoding unit's readers of the MPEG-1 sequence, group of pictures and picture headers,
// which fill the unit and its stream information directly from the head of its input.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// The fixed-field reader: bytes past the limit (the end of the chunk) read as 0 and mark the
// header as cut off.
u32 SfdBits::get(u32 n) {
    u32 v = peek(n);
    bit += n;
    return v;
}

u32 SfdBits::peek(u32 n) {
    u32 v = 0;
    for (u32 i = 0; i < n; ++i) {  // no poll: at most 32 bits of one field
        u32 b = bit + i;
        u32 address = start + (b >> 3);
        u32 byte = 0;
        if (limit != 0 && address >= limit) overrun = true;
        else byte = ld<u8>(ctx, address);
        v = v << 1 | ((byte >> (7 - (b & 7))) & 1);
    }
    return v;
}

// The frame of the three readers: the header's chunk taken into the unit's working chunk, read
// from the bit after its start code. A header the chunk cuts off consumes nothing: the chunk goes
// back to the data line whole and the reader answers -3, a lack of data.
static SfdBits mpeg1_headers_begin(GuestContext* ctx, u32 unit, u32 sj, u32 ra) {
    u32 chunk = unit + MpegUnit::chunk;
    sfd_sj(ctx, sj, SjInterface::get, ra, 1u, 0x7FFFFFFFu, chunk);
    u32 a = SjChunk::address.get(ctx, chunk);
    SfdBits bits{ctx, a};
    bits.limit = a + (u32)SjChunk::count.get(ctx, chunk);
    bits.skip(32);
    return bits;
}

static void mpeg1_headers_finish(GuestContext* ctx, u32 unit, u32 sj, const SfdBits& bits, u32 ra) {
    u32 chunk = unit + MpegUnit::chunk;
    if (bits.overrun) {
        sfd_sj(ctx, sj, SjInterface::unget, ra, 1u, chunk);
        ret(ctx, (u32)-3);
        return;
    }
    Frame f(ctx, 0x10);
    call(ctx, func_002683C8, ra, chunk, bits.consumed(), f.at(0), f.at(8));
    sfd_sj(ctx, sj, SjInterface::put, ra, 0u, f.at(0));
    sfd_sj(ctx, sj, SjInterface::unget, ra, 1u, f.at(8));
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00276298, 1720, 0x002791E8, 1720, func_00276298) {
    using namespace MpegStreamInfo;
    u32 unit = arg<0>(ctx), sj = arg<1>(ctx), info = unit + MpegUnit::info;
    MpegUnit::last_header.set(ctx, unit, 1);
    sequence_count.set(ctx, info, sequence_count.get(ctx, info) + 1);
    SfdBits bits = mpeg1_headers_begin(ctx, unit, sj, self);
    u32 h = bits.get(12), v = bits.get(12);
    horizontal_size.set(ctx, info, h);
    vertical_size.set(ctx, info, v);
    u32 aspect = bits.get(4);
    MpegUnit::aspect_code.set(ctx, unit, aspect);
    frame_rate_code.set(ctx, info, bits.get(4));
    u32 rate = bits.get(18);
    MpegUnit::bit_rate.set(ctx, unit, rate);
    bits.skip(1);
    u32 vbv = bits.get(10);
    MpegUnit::vbv_buffer_size.set(ctx, unit, vbv);
    u32 constrained = bits.get(1);
    MpegUnit::constrained.set(ctx, unit, constrained);
    if (bits.get(1)) header_skip_matrix(ctx, bits);
    if (bits.get(1)) header_skip_matrix(ctx, bits);
    mb_width.set(ctx, info, (h + 15) >> 4);
    mb_height.set(ctx, info, (v + 15) >> 4);
    MpegUnit::mb_count_minus_1.set(ctx, unit, mb_width.get(ctx, info) * mb_height.get(ctx, info) - 1);
    bit_rate.set(ctx, info, rate);
    vbv_buffer_size.set(ctx, info, vbv);
    aspect_ratio_information.set(ctx, info, (u8)aspect);
    constrained_parameters_flag.set(ctx, info, (u8)constrained);
    mpeg1_headers_finish(ctx, unit, sj, bits, self);
}

GUEST_FUNCTION2(0x00276950, 620, 0x002798A0, 620, func_00276950) {
    using namespace MpegStreamInfo;
    u32 unit = arg<0>(ctx), sj = arg<1>(ctx), info = unit + MpegUnit::info;
    MpegUnit::last_header.set(ctx, unit, 2);
    gop_count.set(ctx, info, gop_count.get(ctx, info) + 1);
    SfdBits bits = mpeg1_headers_begin(ctx, unit, sj, self);
    drop_frame_flag.set(ctx, info, bits.get(1));
    hours.set(ctx, info, bits.get(5));
    minutes.set(ctx, info, bits.get(6));
    bits.skip(1);
    seconds.set(ctx, info, bits.get(6));
    pictures.set(ctx, info, bits.get(6));
    MpegUnit::closed_gop.set(ctx, unit, bits.get(1));
    MpegUnit::broken_link.set(ctx, unit, bits.get(1));
    mpeg1_headers_finish(ctx, unit, sj, bits, self);
}

// A motion record {f_code - 1, 28 - f_code, 1 << (f_code - 1)} after its full-pel flag.
static void mpeg1_headers_motion(GuestContext* ctx, u32 record, SfdBits& bits) {
    st<u32>(ctx, record, bits.get(1));
    u32 f = bits.get(3);
    st<u32>(ctx, record + 4, f - 1);
    st<u32>(ctx, record + 8, 28 - f);
    st<u32>(ctx, record + 12, 1u << ((f - 1) & 31));
}

GUEST_FUNCTION2(0x00276BC0, 1440, 0x00279B10, 1440, func_00276BC0) {
    using namespace MpegStreamInfo;
    u32 unit = arg<0>(ctx), sj = arg<1>(ctx), info = unit + MpegUnit::info;
    MpegUnit::last_header.set(ctx, unit, 3);
    SfdBits bits = mpeg1_headers_begin(ctx, unit, sj, self);
    temporal_reference.set(ctx, info, bits.get(10));
    u32 type = bits.get(3);
    picture_coding_type.set(ctx, info, type);
    MpegUnit::vbv_delay.set(ctx, unit, bits.get(16));
    if (type == 2 || type == 3) mpeg1_headers_motion(ctx, unit + MpegUnit::forward_motion, bits);
    if (type == 3) mpeg1_headers_motion(ctx, unit + MpegUnit::backward_motion, bits);
    MpegUnit::word724.set(ctx, unit, MpegUnit::word732.get(ctx, unit));
    s32 count = SjChunk::count.get(ctx, unit + MpegUnit::chunk);
    for (;;) {
        poll(ctx);
        if (count <= (s32)(bits.bit >> 3)) {
            bits.overrun = true;
            break;
        }
        if (bits.peek(1) == 0) {
            bits.skip(1);
            break;
        }
        bits.skip(9);
    }
    mpeg1_headers_finish(ctx, unit, sj, bits, self);
}

}  // namespace guest
