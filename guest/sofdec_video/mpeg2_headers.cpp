// The MPEG-2 header path: a unit hands its stream's headers to its video decoder through the
// decoder interface and copies the decoder's results back, so that its accessors answer alike
// for both stream kinds.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_0026BF50, 0x0026BF50, 0x0026EEA0);
GUEST_DECLARE2(func_0026C158, 0x0026C158, 0x0026F0A8);
GUEST_DECLARE2(func_0026C180, 0x0026C180, 0x0026F0D0);
GUEST_DECLARE2(func_0026C1A8, 0x0026C1A8, 0x0026F0F8);
GUEST_DECLARE2(func_0026C1D0, 0x0026C1D0, 0x0026F120);
GUEST_DECLARE2(func_0026C200, 0x0026C200, 0x0026F150);
GUEST_DECLARE2(func_0026C228, 0x0026C228, 0x0026F178);
GUEST_DECLARE2(func_0026C250, 0x0026C250, 0x0026F1A0);
GUEST_DECLARE2(func_0026C278, 0x0026C278, 0x0026F1C8);
GUEST_DECLARE2(func_00278390, 0x00278390, 0x0027B2E0);

// Answers -1 when func_0026BF50 gives 0 and -2 when func_0026C1D0 does not give 0. In both cases
// func_00278390 is not reached, so the unit keeps the stream information it had.
GUEST_FUNCTION2(0x002782C8, 200, 0x0027B218, 200, func_002782C8) {
    u32 u = arg<0>(ctx), sj = arg<1>(ctx);
    if (call(ctx, func_0026BF50, self) == 0) return ret(ctx, (u32)-1);
    u32 dec = MpegUnit::decoder.get(ctx, u);
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        // Each output is a record of three words, 12 bytes apart: for k = 2 the words are read at
        // 24, 28 and 32 past user_outputs.
        u32 o = u + MpegUnit::user_outputs + 12 * k;
        call(ctx, func_0026C158, self, dec, k, ld<u32>(ctx, o), ld<u32>(ctx, o + 4), ld<u32>(ctx, o + 8));
    }
    call(ctx, func_0026C180, self, dec, MpegUnit::user_buffer.get(ctx, u), MpegUnit::user_capacity.get(ctx, u));
    if (call(ctx, func_0026C1D0, self, dec, sj) != 0) return ret(ctx, (u32)-2);
    call(ctx, func_0026C1A8, self, dec, 0u, MpegUnit::user_stored.addr(u));
    call(ctx, func_00278390, self, u);
    ret(ctx, 0);
}

// The record at 0x10 has 128 bytes of the frame before the first result word at 0x90, so
// MpegStreamInfo::area must not grow beyond that.
GUEST_FUNCTION2(0x00278390, 320, 0x0027B2E0, 320, func_00278390) {
    u32 u = arg<0>(ctx), dec = MpegUnit::decoder.get(ctx, u);
    Frame f(ctx, 176);
    u32 r = f.at(0x10), a = f.at(0x90), b = f.at(0x94), c = f.at(0x98), d = f.at(0x9C), e = f.at(0xA0), g = f.at(0xA4);
    call(ctx, func_0026C200, self, dec, r);
    call(ctx, func_0026C228, self, dec, a);
    call(ctx, func_0026C250, self, dec, b, c, d);
    call(ctx, func_0026C278, self, dec, e, g);
    for (u32 i = 0; i < MpegStreamInfo::area; ++i) st<u8>(ctx, u + MpegUnit::info + i, ld<u8>(ctx, r + i));  // no poll: a fixed record
    MpegUnit::bit_rate.set(ctx, u, ld<u32>(ctx, a));
    MpegUnit::broken_link.set(ctx, u, ld<u32>(ctx, g));
    // The MPEG-1 reader stores the header's own field, which counts units of 16384 bits, or 2048
    // bytes. The division brings a byte count to the same unit, dropping any remainder: 40960
    // gives 20.
    MpegUnit::vbv_buffer_size.set(ctx, u, (u32)(ld<s32>(ctx, b) / 2048));
    MpegUnit::vbv_delay.set(ctx, u, ld<u32>(ctx, c));
    MpegUnit::closed_gop.set(ctx, u, ld<u32>(ctx, e));
}

}  // namespace guest
