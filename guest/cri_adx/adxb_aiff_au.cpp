// AIFF and AU data for the ADXB decoder: kind tests, parsers, header decoders and the PCM steps
// of their sample layouts (16-bit big-endian, 8-bit two's complement, 8-bit mu-law).
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace {
constexpr DataAddr adxb_aiff_form = 0x004A9B80;
constexpr DataAddr adxb_aiff_aiff = 0x004A9B88;
constexpr DataAddr adxb_au_snd = 0x004A9B90;
constexpr DataAddr adxb_au_sd = 0x004A9B98;
constexpr u32 adxb_aiff_tag_form = 0x464F524D, adxb_aiff_tag_aiff = 0x41494646;
constexpr u32 adxb_aiff_tag_ssnd = 0x53534E44, adxb_aiff_tag_comm = 0x434F4D4D;

// The AIFF and AU header decoders: the parse into the record (AU with its subtype), the common
// end, the kind and its subtype; the header size, or 0 when the parse fails.
void adxb_aiff_au_decode(GuestContext* ctx, GuestFunction parse, bool au, u32 ra) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx), buffer = arg<1>(ctx), length = arg<2>(ctx);
    Frame f(ctx, 0x20);
    u32 size = f.at(0x10), subtype = f.at(0x14);
    header_taken.set(ctx, r, 1);
    s32 got = au ? (s32)adx_call11(ctx, parse, ra, buffer, length, size, r + 12, r + 13, r + 15, r + 14, r + 20, r + 24,
                                   r + 16, subtype)
                 : (s32)adx_call10(ctx, parse, ra, buffer, length, size, r + 12, r + 13, r + 15, r + 14, r + 20, r + 24,
                                   r + 16);
    if (got < 0) return ret(ctx, 0);
    adxb_pcm_header_end(ctx, r);
    if (au) {
        format.set(ctx, r, AU);
        pcm_subtype.set(ctx, r, (s16)ld<u32>(ctx, subtype));
    } else {
        format.set(ctx, r, AIFF);
        pcm_subtype.set(ctx, r, sample_bits.get(ctx, r) == 8 ? 1 : 0);
    }
    ret(ctx, (u32)(s32)ld<s16>(ctx, size));
}

// The AIFF and AU header parses around their parsers: header size, encoding 0xFF, the parsed
// values, one sample per block and the bytes per frame; 0 or -1.
void adxb_aiff_au_parse(GuestContext* ctx, bool au, u32 ra) {
    u32 buffer = arg<0>(ctx);
    s32 length = arg<1, s32>(ctx);
    u32 header_size = arg<2>(ctx), encoding = arg<3>(ctx), sample_bits = arg<4>(ctx), block_size = arg<5>(ctx);
    u32 channels = arg<6>(ctx), rate = arg<7>(ctx), total = stack_arg(ctx, 0), per_block = stack_arg(ctx, 1);
    u32 subtype = au ? stack_arg(ctx, 2) : 0;
    if (length < (au ? 8 : 4096)) {
        st<u16>(ctx, header_size, 0);
        return ret(ctx, (u32)-1);
    }
    Frame f(ctx, 0x20);
    u32 p_rate = f.at(0), p_channels = f.at(4), p_bits = f.at(8), p_frames = f.at(12);
    u32 samples = au ? call(ctx, func_00244B68, ra, buffer, (u32)length, p_rate, p_channels, p_bits, p_frames, subtype)
                     : call(ctx, func_00244208, ra, buffer, p_rate, p_channels, p_bits, p_frames);
    if (samples == 0) return ret(ctx, (u32)-1);
    u16 size = (u16)(samples - buffer);
    st<u16>(ctx, header_size, size);
    if ((s16)size <= 0) return ret(ctx, (u32)-1);
    st<u8>(ctx, encoding, 0xFF);
    st<u8>(ctx, sample_bits, (u8)ld<u32>(ctx, p_bits));
    st<u8>(ctx, channels, (u8)ld<u32>(ctx, p_channels));
    st<u32>(ctx, rate, ld<u32>(ctx, p_rate));
    st<u32>(ctx, total, ld<u32>(ctx, p_frames));
    st<s32>(ctx, per_block, 1);
    st<u8>(ctx, block_size, (u8)div32(ld<s8>(ctx, sample_bits) * ld<s8>(ctx, channels), 8));
    ret(ctx, 0);
}
}  // namespace

// ---- AIFF ---------------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00244598, 0x68, 0x002474E8, 0x68, func_00244598) {
    u32 buffer = arg<0>(ctx);
    ret(ctx, adx_same(ctx, buffer, adxb_aiff_form, 4) && adx_same(ctx, buffer + 8, adxb_aiff_aiff, 4) ? 1 : 0);
}

// AIFF parser (buffer, rate, channels, sample bits, sample frames): the first sample frame once
// both COMM and SSND are seen, else 0. A chunk whose size would not move the scan on ends it.
GUEST_FUNCTION2(0x00244208, 0x390, 0x00247158, 0x390, func_00244208) {
    u32 buffer = arg<0>(ctx), rate = arg<1>(ctx), channels = arg<2>(ctx), bits = arg<3>(ctx), frames = arg<4>(ctx);
    if (be32(ctx, buffer) != adxb_aiff_tag_form || be32(ctx, buffer + 8) != adxb_aiff_tag_aiff) return ret(ctx, 0);
    u32 end = buffer + 8 + be32(ctx, buffer + 4);
    if (!(buffer + 12 < end)) return ret(ctx, 0);
    bool comm = false, ssnd = false;
    u32 sample = 0;
    for (u32 cursor = buffer + 12; cursor < end;) {
        poll(ctx);
        u32 tag = be32(ctx, cursor);
        s32 s = (s32)be32(ctx, cursor + 4);
        u32 data = cursor + 8, next;
        if (tag == adxb_aiff_tag_ssnd && !ssnd) {
            ssnd = true;
            sample = data + 8 + be32(ctx, data);
            if (comm) return ret(ctx, sample);
            next = data + 4;
        } else if (tag == adxb_aiff_tag_comm && !comm) {
            if (s <= 17) return ret(ctx, 0);
            comm = true;
            st<u32>(ctx, channels, be16(ctx, data));
            st<u32>(ctx, frames, be32(ctx, data + 2));
            st<u32>(ctx, bits, be16(ctx, data + 6));
            u32 e = be16(ctx, data + 8), m = be16(ctx, data + 10);
            st<u32>(ctx, rate, m >> ((16398 - e) & 31));
            if (ssnd) return ret(ctx, sample);
            next = data + 18;
        } else if (tag == adxb_aiff_tag_ssnd || tag == adxb_aiff_tag_comm) {
            next = data;
        } else {
            next = data + ((u32)(s + 1) & ~1u);
        }
        if (next <= cursor) return ret(ctx, 0);
        cursor = next;
    }
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00244600, 0x110, 0x00247550, 0x110, func_00244600) { adxb_aiff_au_parse(ctx, false, self); }
GUEST_FUNCTION2(0x00244710, 0x118, 0x00247660, 0x118, func_00244710) { adxb_aiff_au_decode(ctx, func_00244600, false, self); }

GUEST_FUNCTION2(0x00244B40, 0x28, 0x00247A90, 0x28, func_00244B40) {
    u32 r = arg<0>(ctx);
    call(ctx, AdxbDecoder::pcm_subtype.get(ctx, r) == 1 ? func_002449C0 : func_00244828, self, r);
}

GUEST_FUNCTION2(0x00244828, 0x198, 0x00247778, 0x198, func_00244828) { adxb_pcm_step(ctx, arg<0>(ctx), PCM_S16_BE, self); }
GUEST_FUNCTION2(0x002449C0, 0x180, 0x00247910, 0x180, func_002449C0) { adxb_pcm_step(ctx, arg<0>(ctx), PCM_S8, self); }

// ---- AU -----------------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00244E80, 0x58, 0x00247DD0, 0x58, func_00244E80) {
    u32 buffer = arg<0>(ctx);
    ret(ctx, adx_same(ctx, buffer, adxb_au_snd, 4) || adx_same(ctx, buffer, adxb_au_sd, 4) ? 1 : 0);
}

// AU parser (buffer, length, rate, channels, sample bits, sample frames, subtype): the address
// of the samples, or 0. A channel count of 0 is refused before the frames are counted.
GUEST_FUNCTION2(0x00244B68, 0x318, 0x00247AB8, 0x318, func_00244B68) {
    u32 buffer = arg<0>(ctx), rate = arg<2>(ctx), channels = arg<3>(ctx), bits = arg<4>(ctx), frames = arg<5>(ctx);
    u32 subtype = arg<6>(ctx);
    s32 length = arg<1, s32>(ctx);
    if (!adx_same(ctx, buffer, adxb_au_snd, 4) && !adx_same(ctx, buffer, adxb_au_sd, 4)) return ret(ctx, 0);
    u32 offset = be32(ctx, buffer + 4);
    if ((s32)offset > length) return ret(ctx, 0);
    u32 kind;
    switch (be32(ctx, buffer + 12)) {
    case 2: kind = 1; break;
    case 1: kind = 2; break;
    case 3: kind = 0; break;
    default: return ret(ctx, 0);
    }
    s32 nch = (s32)be32(ctx, buffer + 20);
    if (nch == 0) return ret(ctx, 0);
    st<u32>(ctx, subtype, kind);
    st<u32>(ctx, bits, kind == 0 ? 16 : 8);
    st<u32>(ctx, rate, be32(ctx, buffer + 16));
    st<u32>(ctx, channels, (u32)nch);
    s32 size = (s32)be32(ctx, buffer + 8);
    st<s32>(ctx, frames, kind == 0 ? div32(div32(size, 2), nch) : div32(size, nch));
    ret(ctx, buffer + offset);
}

GUEST_FUNCTION2(0x00244ED8, 0x110, 0x00247E28, 0x110, func_00244ED8) { adxb_aiff_au_parse(ctx, true, self); }
GUEST_FUNCTION2(0x00244FE8, 0x100, 0x00247F38, 0x100, func_00244FE8) { adxb_aiff_au_decode(ctx, func_00244ED8, true, self); }

GUEST_FUNCTION2(0x002455A8, 0x40, 0x002484F8, 0x40, func_002455A8) {
    u32 r = arg<0>(ctx);
    s16 subtype = AdxbDecoder::pcm_subtype.get(ctx, r);
    call(ctx, subtype == 2 ? func_00245400 : subtype == 1 ? func_00245280 : func_002450E8, self, r);
}

GUEST_FUNCTION2(0x002450E8, 0x198, 0x00248038, 0x198, func_002450E8) { adxb_pcm_step(ctx, arg<0>(ctx), PCM_S16_BE, self); }
GUEST_FUNCTION2(0x00245280, 0x180, 0x002481D0, 0x180, func_00245280) { adxb_pcm_step(ctx, arg<0>(ctx), PCM_S8, self); }
GUEST_FUNCTION2(0x00245400, 0x1A8, 0x00248350, 0x1A8, func_00245400) { adxb_pcm_step(ctx, arg<0>(ctx), PCM_MULAW, self); }

}  // namespace guest
