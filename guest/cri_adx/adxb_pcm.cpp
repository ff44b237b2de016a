// RIFF WAVE and the 16-byte-unit PCM container: kind tests, header parsers, header decoders and
// the PCM steps, whose shape the AIFF and AU steps share.
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace {
constexpr DataAddr adxb_wave_riff = 0x004AA440;
constexpr DataAddr adxb_wave_wave = 0x004AA448;
constexpr DataAddr adxb_wave_fmt = 0x003EAFC0;
constexpr DataAddr adxb_wave_data = 0x003EAFC4;
constexpr DataAddr adxb_container_mark = 0x004AA428;

// The first position from 0 at which the 4-byte tag lies wholly inside the buffer, or -1.
s32 adxb_wave_find(GuestContext* ctx, u32 buffer, s32 length, u32 tag) {
    for (s32 i = 0; i + 4 <= length; ++i) {
        poll(ctx);
        if (adx_same(ctx, buffer + (u32)i, tag, 4)) return i;
    }
    return -1;
}

// One input sample of a layout as a 16-bit sample; bytes per sample beside it.
s32 adxb_pcm_sample(GuestContext* ctx, AdxbPcmSample kind, u32 a) {
    switch (kind) {
    case PCM_S16_LE: return (s16)le16(ctx, a);
    case PCM_S16_BE: return (s16)be16(ctx, a);
    case PCM_U8: return (s16)(((ld<u8>(ctx, a) + 0xFF80u) * 0x100u) & 0xFF00u);
    case PCM_S8: return (s16)(ld<u8>(ctx, a) << 8);
    case PCM_MULAW: return ld<s16>(ctx, adxb_mulaw_table + 2 * ld<u8>(ctx, a));
    case PCM_BYTE_PAIR: return (s16)le16(ctx, a);
    }
    return 0;
}
u32 adxb_pcm_bytes(AdxbPcmSample kind) { return kind == PCM_U8 || kind == PCM_S8 || kind == PCM_MULAW ? 1 : 2; }
}  // namespace

// The PCM step: in state 1 with the block decoder idle, as many frames as the input, the room
// and the planes up to their wrap point allow are converted at once; then the step is done.
void adxb_pcm_step(GuestContext* ctx, u32 r, AdxbPcmSample kind, u32 ra) {
    using namespace AdxbDecoder;
    if (step_state.get(ctx, r) == STARTED && (s32)call(ctx, func_00259BE0, ra, block_decoder.get(ctx, r)) == 0) {
        call_ptr(ctx, area_cb.get(ctx, r), ra, area_cb_ctx.get(ctx, r), r + write_pos.offset, r + room.offset,
                 r + remaining.offset);
        s32 wpos = write_pos.get(ctx, r);
        s32 n = p_pcm_length.get(ctx, r) - wpos;
        if (room.get(ctx, r) < n) n = room.get(ctx, r);
        if (input_units.get(ctx, r) < n) n = input_units.get(ctx, r);
        s32 nch = channels.get(ctx, r);
        u32 out0 = p_pcm_buffer.get(ctx, r) + 2 * (u32)wpos;
        u32 out1 = nch == 2 ? p_pcm_buffer.get(ctx, r) + 2 * (u32)(p_plane_stride.get(ctx, r) + wpos) : 0;
        u32 in = input.get(ctx, r), bps = adxb_pcm_bytes(kind);
        for (s32 i = 0; i < n; ++i) {
            poll(ctx);
            u32 o = 2 * (u32)i;
            if (nch != 2) {
                st<s16>(ctx, out0 + o, (s16)adxb_pcm_sample(ctx, kind, in + bps * (u32)i));
            } else if (kind == PCM_BYTE_PAIR) {
                u32 at = in + 4 * (u32)i;
                st<u16>(ctx, out0 + o, (u16)(ld<u8>(ctx, at) | ld<u8>(ctx, at + 2) << 8));
                st<u16>(ctx, out1 + o, (u16)(ld<u8>(ctx, at + 1) | ld<u8>(ctx, at + 3) << 8));
            } else {
                u32 at = in + 2 * bps * (u32)i;
                st<s16>(ctx, out0 + o, (s16)adxb_pcm_sample(ctx, kind, at));
                st<s16>(ctx, out1 + o, (s16)adxb_pcm_sample(ctx, kind, at + bps));
            }
        }
        step_state.set(ctx, r, DECODING);
        step_samples.set(ctx, r, n);
        step_bytes.set(ctx, r, mul32(mul32((s32)bps, nch), n));
    }
    if (step_state.get(ctx, r) == DECODING) {
        call_ptr(ctx, done_cb.get(ctx, r), ra, done_cb_ctx.get(ctx, r), (u32)step_bytes.get(ctx, r),
                 (u32)step_samples.get(ctx, r));
        step_state.set(ctx, r, STEP_DONE);
    }
}

// WAVE test: the RIFF and WAVE marks.
GUEST_FUNCTION2(0x00247850, 0x68, 0x0024A7A0, 0x68, func_00247850) {
    u32 buffer = arg<0>(ctx);
    ret(ctx, adx_same(ctx, buffer, adxb_wave_riff, 4) && adx_same(ctx, buffer + 8, adxb_wave_wave, 4) ? 1 : 0);
}

// WAVE parser (buffer, length, header size, encoding, sample bits, block size, channels, rate;
// total samples, samples per block and subtype in the stack slots). Chunks whose fields lie past
// the buffer, a zero block alignment and a zero channel count are refused before any division.
GUEST_FUNCTION2(0x00247070, 0x230, 0x00249FC0, 0x230, func_00247070) {
    u32 buffer = arg<0>(ctx);
    s32 length = arg<1, s32>(ctx);
    u32 header_size = arg<2>(ctx), encoding = arg<3>(ctx), sample_bits = arg<4>(ctx), block_size = arg<5>(ctx);
    u32 channels = arg<6>(ctx), rate = arg<7>(ctx), total = stack_arg(ctx, 0), per_block = stack_arg(ctx, 1);
    u32 subtype = stack_arg(ctx, 2);
    s32 i = adxb_wave_find(ctx, buffer, length, adxb_wave_fmt);
    if (i < 0 || (i & 3) != 0 || i + 24 > length) return ret(ctx, (u32)-1);
    u32 f = buffer + (u32)i + 8;
    if (le16(ctx, f) >= 2) return ret(ctx, (u32)-1);
    s32 j = adxb_wave_find(ctx, buffer, length, adxb_wave_data);
    if (j < 0 || j + 8 > length) return ret(ctx, (u32)-1);
    st<u16>(ctx, header_size, (u16)(j + 8));
    s32 d = (s32)le32(ctx, buffer + (u32)j + 4);
    st<u8>(ctx, encoding, 0xFF);
    st<u32>(ctx, rate, le32(ctx, f + 4));
    st<u8>(ctx, channels, ld<u8>(ctx, f + 2));
    st<u8>(ctx, sample_bits, ld<u8>(ctx, f + 14));
    st<u8>(ctx, block_size, ld<u8>(ctx, f + 12));
    s32 align = ld<s8>(ctx, block_size), nch = ld<s8>(ctx, channels);
    if (align == 0 || nch == 0) return ret(ctx, (u32)-1);
    st<s32>(ctx, total, div32(d, align));
    st<s32>(ctx, per_block, 1);
    switch (ld<s8>(ctx, sample_bits)) {
    case 16: st<s16>(ctx, subtype, 0); break;
    case 8: st<s16>(ctx, subtype, 1); break;
    case 4:
        st<u8>(ctx, block_size, (u8)(ld<u8>(ctx, channels) * 2));
        st<s32>(ctx, per_block, 4);
        st<s32>(ctx, total, div32(div32(d, 2), nch));
        st<u8>(ctx, sample_bits, 16);
        st<s16>(ctx, subtype, 2);
        break;
    default: break;
    }
    bool bad = ld<s8>(ctx, sample_bits) == 0 || ld<s8>(ctx, block_size) == 0 || (nch != 1 && nch != 2) ||
               ld<u32>(ctx, rate) == 0;
    ret(ctx, bad ? (u32)-1 : 0);
}

namespace {
// The header decoders of the two PCM kinds: the parser into the record, then the common end.
void adxb_pcm_decode_header(GuestContext* ctx, GuestFunction parser, s16 kind, u32 ra) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx), buffer = arg<1>(ctx), length = arg<2>(ctx);
    Frame f(ctx, 0x20);
    u32 size = f.at(0x10);
    header_taken.set(ctx, r, 1);
    if ((s32)adx_call11(ctx, parser, ra, buffer, length, size, r + 12, r + 13, r + 15, r + 14, r + 20, r + 24, r + 16,
                        r + 156) < 0)
        return ret(ctx, 0);
    adxb_pcm_header_end(ctx, r);
    format.set(ctx, r, kind);
    ret(ctx, ld<u16>(ctx, size));
}
}  // namespace

GUEST_FUNCTION2(0x002472A0, 0x100, 0x0024A1F0, 0x100, func_002472A0) { adxb_pcm_decode_header(ctx, func_00247070, AdxbDecoder::WAVE, self); }

// WAVE step by subtype: byte pairs, 8-bit unsigned, 16-bit little-endian.
GUEST_FUNCTION2(0x002478B8, 0x58, 0x0024A808, 0x58, func_002478B8) {
    u32 r = arg<0>(ctx);
    switch (AdxbDecoder::pcm_subtype.get(ctx, r)) {
    case 2: call(ctx, func_002476B0, self, r); break;
    case 1: call(ctx, func_00247518, self, r); break;
    case 0: call(ctx, func_002473A0, self, r); break;
    default: break;
    }
}

GUEST_FUNCTION2(0x002473A0, 0x178, 0x0024A2F0, 0x178, func_002473A0) { adxb_pcm_step(ctx, arg<0>(ctx), PCM_S16_LE, self); }
GUEST_FUNCTION2(0x00247518, 0x198, 0x0024A468, 0x198, func_00247518) { adxb_pcm_step(ctx, arg<0>(ctx), PCM_U8, self); }
GUEST_FUNCTION2(0x002476B0, 0x1A0, 0x0024A600, 0x1A0, func_002476B0) { adxb_pcm_step(ctx, arg<0>(ctx), PCM_BYTE_PAIR, self); }

// Container test: its 4-byte mark.
GUEST_FUNCTION2(0x00247048, 0x28, 0x00249F98, 0x28, func_00247048) { ret(ctx, adx_same(ctx, arg<0>(ctx), adxb_container_mark, 4) ? 1 : 0); }

// Container parser (the WAVE parser's arguments): everything behind the mark is accepted, but a
// buffer too short to hold the fields read (up to byte 43) waits for more bytes.
GUEST_FUNCTION2(0x00246CB8, 0x120, 0x00249C08, 0x120, func_00246CB8) {
    u32 buffer = arg<0>(ctx);
    if (arg<1, s32>(ctx) < 44) return ret(ctx, (u32)-1);
    u32 header_size = arg<2>(ctx), encoding = arg<3>(ctx), sample_bits = arg<4>(ctx), block_size = arg<5>(ctx);
    u32 channels = arg<6>(ctx), rate = arg<7>(ctx), total = stack_arg(ctx, 0), per_block = stack_arg(ctx, 1);
    u32 subtype = stack_arg(ctx, 2);
    st<u16>(ctx, header_size, (u16)(ld<u8>(ctx, buffer + 7) * 16));
    st<u8>(ctx, channels, (u8)((ld<u8>(ctx, buffer + 9) & 3) + 1));
    st<u32>(ctx, rate, le16(ctx, buffer + 42));
    u8 layout = ld<u8>(ctx, buffer + 8);
    if (layout == 1) st<s16>(ctx, subtype, 1);
    else if (layout == 0) st<s16>(ctx, subtype, 0);
    else if (layout == 2 || layout == 3) st<s16>(ctx, subtype, 2);
    st<u8>(ctx, block_size, 2);
    st<s32>(ctx, per_block, 1);
    st<s32>(ctx, total, div32((s32)le32(ctx, buffer + 12), 2));
    st<u8>(ctx, sample_bits, 16);
    st<u8>(ctx, encoding, 0xFF);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00246DD8, 0xF8, 0x00249D28, 0xF8, func_00246DD8) {
    adxb_pcm_decode_header(ctx, func_00246CB8, AdxbDecoder::CONTAINER, self);
}

// Container step: its samples are always 16-bit little-endian.
GUEST_FUNCTION2(0x00246ED0, 0x178, 0x00249E20, 0x178, func_00246ED0) { adxb_pcm_step(ctx, arg<0>(ctx), PCM_S16_LE, self); }

}  // namespace guest
