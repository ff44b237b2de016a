// Read-only queries of an ADXT handle: the decoded header's facts, the fill of the input and
// channel buffers, the time the input lasts, the reload threshold test, completion, the decoder's
// counts and owned objects; and two tests of a byte buffer for an ADX header and end marker.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
// A header fact: -1 for a null handle (reported), 0 before the header is decoded.
void query_header(GuestContext* ctx, DataAddr message, GuestFunction getter, u32 ra) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, ra, message);
        return ret(ctx, (u32)-1);
    }
    if (AdxtHandle::status.get(ctx, h) < AdxtHandle::BUFFERING) return ret(ctx, 0);
    ret(ctx, call(ctx, getter, ra, AdxtHandle::decoder.get(ctx, h)));
}

s32 query_play_data(GuestContext* ctx, u32 h, u32 ra) {
    return sj_count(ctx, AdxtHandle::play_sj.get(ctx, h), k_sj_data, ra);
}
}  // namespace

GUEST_FUNCTION2(0x00255ED0, 0x88, 0x00258E20, 0x88, func_00255ED0) { adx_entry(ctx, self, adxt_GetSfreq); }
GUEST_FUNCTION2(0x00255F58, 0x88, 0x00258EA8, 0x88, func_00255F58) { adx_entry(ctx, self, adxt_GetNumChan); }
GUEST_FUNCTION2(0x00255FE0, 0x88, 0x00258F30, 0x88, func_00255FE0) { adx_entry(ctx, self, adxt_GetHdrLen); }
GUEST_FUNCTION2(0x00256068, 0x88, 0x00258FB8, 0x88, func_00256068) { adx_entry(ctx, self, adxt_GetFmtBps); }
GUEST_FUNCTION2(0x00256A60, 0x98, 0x002599B0, 0x98, func_00256A60) { adx_entry(ctx, self, adxt_GetNumSctIbuf); }
GUEST_FUNCTION2(0x00256AF8, 0xB0, 0x00259A48, 0xB0, func_00256AF8) { adx_entry(ctx, self, adxt_GetNumSmplObuf); }
GUEST_FUNCTION2(0x00256BA8, 0x128, 0x00259AF8, 0x128, func_00256BA8) { adx_entry(ctx, self, adxt_GetIbufRemainTime); }
GUEST_FUNCTION2(0x00256CD0, 0xA8, 0x00259C20, 0xA8, func_00256CD0) { adx_entry(ctx, self, ADXT_IsIbufSafety); }
GUEST_FUNCTION2(0x00256DC0, 0x70, 0x00259D10, 0x70, func_00256DC0) { adx_entry(ctx, self, adxt_IsCompleted); }
GUEST_FUNCTION2(0x00257138, 0x68, 0x0025A088, 0x68, func_00257138) { adx_entry(ctx, self, adxt_GetInputSj); }
GUEST_FUNCTION2(0x00257900, 0x70, 0x0025A850, 0x70, func_00257900) { adx_entry(ctx, self, adxt_GetDecNumSmpl); }
GUEST_FUNCTION2(0x00257970, 0x70, 0x0025A8C0, 0x70, func_00257970) { adx_entry(ctx, self, adxt_GetDecDtLen); }
GUEST_FUNCTION2(0x002574F8, 0x38, 0x0025A448, 0x38, func_002574F8) { adx_entry(ctx, self, func_00257530); }
GUEST_FUNCTION2(0x00257EA8, 0x38, 0x0025ADF8, 0x38, func_00257EA8) { adx_entry(ctx, self, func_00257EE0); }

GUEST_UNLISTED(adxt_GetNumSmpl) { query_header(ctx, 0x004AB1A8, func_002502A0, self); }
GUEST_UNLISTED(adxt_GetSfreq) { query_header(ctx, 0x004AB1D8, func_00250228, self); }
GUEST_UNLISTED(adxt_GetNumChan) { query_header(ctx, 0x004AB208, func_00250240, self); }
GUEST_UNLISTED(adxt_GetHdrLen) { query_header(ctx, 0x004AB238, func_002504A8, self); }
GUEST_UNLISTED(adxt_GetFmtBps) { query_header(ctx, 0x004AB268, func_002504B0, self); }

// Whole sectors of data in the play buffer.
GUEST_UNLISTED(adxt_GetNumSctIbuf) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB4A8);
        return ret(ctx, (u32)-1);
    }
    if (AdxtHandle::play_sj.get(ctx, h) == 0) return ret(ctx, 0);
    ret(ctx, (u32)div32(query_play_data(ctx, h, self), 2048));
}

// Samples of data in a channel's buffer; a channel beyond the two slots answers 0.
GUEST_UNLISTED(adxt_GetNumSmplObuf) {
    u32 h = arg<0>(ctx);
    s32 channel = arg<1, s32>(ctx);
    if (h == 0 || channel < 0) {
        adx_error(ctx, self, 0x004AB4D8);
        return ret(ctx, (u32)-1);
    }
    if (channel > 1) return ret(ctx, 0);
    u32 sj = AdxtHandle::channel_buffer(ctx, h, (u32)channel);
    if (sj == 0) return ret(ctx, 0);
    ret(ctx, (u32)div32(sj_count(ctx, sj, k_sj_data, self), 2));
}

// Seconds the buffered input lasts: 18 bytes per 32 samples and channel. A channel count of 0
// (no decodable header) answers 0 seconds instead of dividing by it.
GUEST_UNLISTED(adxt_GetIbufRemainTime) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB508);
        return ret_f(ctx, -1.0f);
    }
    if ((s32)call(ctx, adxt_GetStat, self, h) < 2 || AdxtHandle::play_sj.get(ctx, h) == 0) return ret_f(ctx, 0.0f);
    s32 bytes = query_play_data(ctx, h, self);
    s32 channels = (s32)call(ctx, adxt_GetNumChan, self, h);
    s32 rate = (s32)call(ctx, adxt_GetSfreq, self, h);
    if (channels == 0) return ret_f(ctx, 0.0f);
    s32 samples = div32(bytes, channels * 18) * 32;
    ret_f(ctx, fdiv(cvt_s_w(samples), cvt_s_w(rate)));
}

// 1 when the play buffer holds the reload threshold's sectors.
GUEST_UNLISTED(ADXT_IsIbufSafety) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB540);
        return ret(ctx, (u32)-1);
    }
    if (AdxtHandle::play_sj.get(ctx, h) == 0) return ret(ctx, 0);
    ret(ctx, query_play_data(ctx, h, self) >= (s32)AdxtHandle::reload_sectors.get(ctx, h) * 2048 ? 1 : 0);
}

GUEST_UNLISTED(adxt_IsCompleted) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB570);
        return ret(ctx, (u32)-1);
    }
    ret(ctx, AdxtHandle::status.get(ctx, h) == AdxtHandle::ENDED ? 1 : 0);
}

GUEST_UNLISTED(adxt_GetInputSj) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB660);
        return ret(ctx, 0);
    }
    ret(ctx, AdxtHandle::play_sj.get(ctx, h));
}

GUEST_UNLISTED(adxt_GetDecNumSmpl) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB758);
        return ret(ctx, (u32)-1);
    }
    ret(ctx, call(ctx, func_00250090, self, AdxtHandle::decoder.get(ctx, h)));
}

GUEST_UNLISTED(adxt_GetDecDtLen) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB788);
        return ret(ctx, (u32)-1);
    }
    ret(ctx, call(ctx, func_00250088, self, AdxtHandle::decoder.get(ctx, h)));
}

GUEST_FUNCTION2(0x00257530, 0x8, 0x0025A480, 0x8, func_00257530) { ret(ctx, AdxtHandle::stream.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00257EE0, 0x8, 0x0025AE30, 0x8, func_00257EE0) { ret(ctx, AdxtHandle::output.get(ctx, arg<0>(ctx))); }

// Header test (buffer, length, header size out): 1 with the header size when the fixed fields parse.
GUEST_FUNCTION2(0x00257A60, 0x98, 0x0025A9B0, 0x98, func_00257A60) {
    u32 buffer = arg<0>(ctx), length = arg<1>(ctx), out = arg<2>(ctx);
    if (arg<1, s32>(ctx) < 2 || ld<u8>(ctx, buffer) != 0x80 || ld<u8>(ctx, buffer + 1) != 0x00) return ret(ctx, 0);
    Frame f(ctx, 0x30);
    u32 p = f.at(0);
    if ((s32)adx_call10(ctx, func_00247C38, self, buffer, length, p, p + 2, p + 3, p + 4, p + 5, p + 8, p + 12, p + 16) < 0)
        return ret(ctx, 0);
    st<s32>(ctx, out, ld<s16>(ctx, p));
    ret(ctx, 1);
}

// End-marker test (buffer, length, size out): 1 with the length for a buffer starting 0x80 0x01.
GUEST_FUNCTION2(0x00257AF8, 0x40, 0x0025AA48, 0x40, func_00257AF8) {
    u32 buffer = arg<0>(ctx);
    s32 length = arg<1, s32>(ctx);
    if (length < 2 || ld<u8>(ctx, buffer) != 0x80 || ld<u8>(ctx, buffer + 1) != 0x01) return ret(ctx, 0);
    st<s32>(ctx, arg<2>(ctx), length);
    ret(ctx, 1);
}

}  // namespace guest
