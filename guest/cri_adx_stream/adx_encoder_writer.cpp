// The ADX encoder's stream writing: the header with its optional loop section, AINF and attached
// blocks, the block rounds (input gathered, coded, written with the scrambled scale words), the
// end marker, the big-endian writer into an Sj buffer, and the module's small globals and helpers.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
constexpr DataAddr writer_use_count = 0x003F7058;
constexpr DataAddr writer_cb = 0x003F705C;
constexpr DataAddr writer_cb_arg = 0x003F7060;
constexpr DataAddr writer_trailer_text = 0x003F706C;  // address of the text that ends a header
constexpr DataAddr writer_key_string = 0x004AAF68;    // 6 characters
constexpr DataAddr writer_object = 0x004AAFA8;
constexpr u32 writer_ainf = 0x41494E46, writer_cinf = 0x43494E46;

// One value written big-endian through the writer (unit 1, 2 or 4); its success.
bool writer_put(GuestContext* ctx, u32 sj, u32 value, u32 unit, u32 ra) {
    Frame f(ctx, 0x10);
    u32 tmp = f.at(0);
    if (unit == 4) st<u32>(ctx, tmp, value);
    else if (unit == 2) st<u16>(ctx, tmp, (u16)value);
    else st<u8>(ctx, tmp, (u8)value);
    return call(ctx, func_002509E8, ra, tmp, unit, 1u, sj) == 1;
}

// n bytes from guest memory written unchanged; their success.
bool writer_bytes(GuestContext* ctx, u32 sj, u32 source, u32 n, u32 ra) {
    return call(ctx, func_002509E8, ra, source, 1u, n, sj) == n;
}
}  // namespace

// ---- Module globals ---------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00250558, 0x20, 0x002534A8, 0x20, func_00250558) {
    st<s32>(ctx, writer_use_count, ld<s32>(ctx, writer_use_count) + 1);
    ret(ctx, 0);
}
GUEST_FUNCTION2(0x00250578, 0x20, 0x002534C8, 0x20, func_00250578) {
    st<s32>(ctx, writer_use_count, ld<s32>(ctx, writer_use_count) - 1);
    ret(ctx, 0);
}
GUEST_FUNCTION2(0x00250500, 0x8, 0x00253450, 0x8, func_00250500) { ret(ctx, 0); }
GUEST_FUNCTION2(0x00250508, 0x18, 0x00253458, 0x18, func_00250508) {
    st<u32>(ctx, writer_cb, arg<0>(ctx));
    st<u32>(ctx, writer_cb_arg, arg<1>(ctx));
    ret(ctx, 0);
}
GUEST_FUNCTION2(0x00250520, 0x38, 0x00253470, 0x38, func_00250520) {
    u32 cb = ld<u32>(ctx, writer_cb), v = arg<0>(ctx);
    if (cb != 0) call_ptr(ctx, cb, self, ld<u32>(ctx, writer_cb_arg), v);
    ret(ctx, 0);
}

// Key values from a string (string, length, three outputs): the ADXB module's derivation.
GUEST_FUNCTION2(0x00250598, 0x1B8, 0x002534E8, 0x1B8, func_00250598) {
    const u32 a0 = arg<0>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx), a4 = arg<4>(ctx);
    const s32 a1 = arg<1, s32>(ctx);
    if (ld<s32>(ctx, writer_use_count) == 0) call(ctx, func_00250558, self);
    adx_key_derive(ctx, a0, a1, a2, a3, a4);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00250750, 0x70, 0x002536A0, 0x70, func_00250750) {
    ret(ctx, call(ctx, func_00250598, self, (u32)writer_key_string, 6u, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)));
}

GUEST_FUNCTION2(0x002507C0, 0x20, 0x00253710, 0x20, func_002507C0) {
    u32 value = arg<0>(ctx);
    st<s16>(ctx, value, (s16)(ld<s16>(ctx, value) * ld<s16>(ctx, arg<1>(ctx)) + ld<s16>(ctx, arg<2>(ctx))));
}

GUEST_FUNCTION2(0x002507E0, 0x8, 0x00253730, 0x8, func_002507E0) { ret(ctx, 256); }
GUEST_FUNCTION2(0x002507E8, 0x10, 0x00253738, 0x10, func_002507E8) { ret(ctx, writer_object); }

// The byte position after that many samples of 18-byte blocks (channels, base, samples).
GUEST_FUNCTION2(0x002507F8, 0x30, 0x00253748, 0x30, func_002507F8) {
    s32 channels = arg<0, s32>(ctx), base = arg<1, s32>(ctx), samples = arg<2, s32>(ctx);
    ret(ctx, (u32)(base + 4 + div32(samples + 31, 32) * channels * 18));
}

// Loop layout (channels, start, end, header size, lead-in, start byte, end byte out): the lead-in
// and header size that put the block holding the loop start on a 2048-byte boundary.
GUEST_FUNCTION2(0x00250828, 0x158, 0x00253778, 0x158, func_00250828) {
    s32 channels = arg<0, s32>(ctx), start = arg<1, s32>(ctx), end = arg<2, s32>(ctx);
    u32 p_header = arg<3>(ctx), p_lead = arg<4>(ctx), p_start = arg<5>(ctx), p_end = arg<6>(ctx);
    s32 a = channels == 1 ? 64 : 32;
    s32 lead = rem32(a - rem32(start, a), a);
    st<s32>(ctx, p_lead, lead);
    s32 h = (s32)call(ctx, func_00248448, self, 1u, 0u, 4u, 4u);
    s32 v = h + 18 * div32(lead + start + 31, 32) * channels + 4;
    s32 header = h + rem32(2048 - rem32(v, 2048), 2048);
    st<s32>(ctx, p_header, header);
    st<u32>(ctx, p_start, call(ctx, func_002507F8, self, (u32)channels, (u32)header, (u32)(lead + start)));
    st<u32>(ctx, p_end, call(ctx, func_002507F8, self, (u32)channels, (u32)header, (u32)(lead + end)));
}

// An ADX header's fixed fields (buffer, length, sample bits, channels, rate, total out).
GUEST_FUNCTION2(0x00250980, 0x68, 0x002538D0, 0x68, func_00250980) {
    u32 buffer = arg<0>(ctx), length = arg<1>(ctx);
    u32 p_bits = arg<2>(ctx), p_channels = arg<3>(ctx), p_rate = arg<4>(ctx), p_total = arg<5>(ctx);
    Frame f(ctx, 0x20);
    u32 p = f.at(0);
    call(ctx, memset, self, p, 0u, 0x20u);
    s32 r = (s32)adx_call10(ctx, func_00247C38, self, buffer, length, p, p + 2, p + 3, p + 4, p + 5, p + 8, p + 12, p + 16);
    st<s32>(ctx, p_bits, ld<s8>(ctx, p + 3));
    st<s32>(ctx, p_channels, ld<s8>(ctx, p + 5));
    st<u32>(ctx, p_rate, ld<u32>(ctx, p + 8));
    st<u32>(ctx, p_total, ld<u32>(ctx, p + 12));
    ret(ctx, (u32)r);
}

// ---- Writing ----------------------------------------------------------------------------------------

// The big-endian writer (source, unit, count, Sj): count values of unit bytes appended to the
// data line, each byte-reversed; 0 when the free space is short. Units other than 2 and 4 copy
// their bytes unchanged.
GUEST_FUNCTION2(0x002509E8, 0x1C0, 0x00253938, 0x1C0, func_002509E8) {
    u32 source = arg<0>(ctx), unit = arg<1>(ctx), count = arg<2>(ctx), sj = arg<3>(ctx);
    s32 bytes = (s32)(unit * count);
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    sj_get(ctx, sj, k_sj_free, bytes, chunk, self);
    if (SjChunk::count.get(ctx, chunk) < bytes) {
        sj_unget(ctx, sj, k_sj_free, chunk, self);
        return ret(ctx, 0);
    }
    u32 dst = SjChunk::address.get(ctx, chunk);
    if (unit == 4) {
        for (u32 i = 0; i < count; ++i) {
            poll(ctx);
            st<u32>(ctx, dst + 4 * i, __builtin_bswap32(ld<u32>(ctx, source + 4 * i)));
        }
    } else if (unit == 2) {
        for (u32 i = 0; i < count; ++i) {
            poll(ctx);
            st<u16>(ctx, dst + 2 * i, __builtin_bswap16(ld<u16>(ctx, source + 2 * i)));
        }
    } else {
        call(ctx, memcpy, self, dst, source, unit == 1 ? count & 0xFFFF : (u32)bytes);
    }
    sj_put(ctx, sj, k_sj_data, chunk, self);
    ret(ctx, count);
}

// The header (encoder, Sj): the fixed fields, the loop section, the AINF and attached blocks, zero
// bytes up to the trailer text; its length, or 0 when a write does not fit.
GUEST_FUNCTION2(0x00251B28, 0x88, 0x00254A78, 0x88, func_00251B28) {
    using namespace AdxEncoder;
    u32 enc = arg<0>(ctx), sj = arg<1>(ctx);
    u32 text = ld<u32>(ctx, writer_trailer_text);
    s32 l = (s32)call(ctx, strlen, self, text);
    {
        Frame f(ctx, 0x10);
        sj_get(ctx, sj, k_sj_free, 0x7FFFFFFF, f.at(0), self);
        sj_unget(ctx, sj, k_sj_free, f.at(0), self);
        if (SjChunk::count.get(ctx, f.at(0)) < header_offset.get(ctx, enc) + 4) return ret(ctx, 0);
    }
    struct Item {
        u32 value, unit;
    };
    const Item fixed[] = {
        {0x8000, 2},
        {(u32)header_offset.get(ctx, enc), 2},
        {(u32)encoding_type.get(ctx, enc), 1},
        {(u32)block_bytes.get(ctx, enc), 1},
        {(u32)sample_bits.get(ctx, enc), 1},
        {(u32)channels.get(ctx, enc), 1},
        {(u32)sample_rate.get(ctx, enc), 4},
        {(u32)total_samples.get(ctx, enc), 4},
        {(u32)cutoff.get(ctx, enc), 2},
        {4, 1},
        {key_value.get(ctx, enc) != 0 ? 8u : 0u, 1},
        {0, 4},
        {ld<u16>(ctx, enc + FIRST_SAMPLE), 2},
        {ld<u16>(ctx, enc + FIRST_AGAIN), 2},
        {ld<u16>(ctx, enc + FIRST_SAMPLE + 2), 2},
        {ld<u16>(ctx, enc + FIRST_AGAIN + 2), 2},
    };
    for (const Item& item : fixed) {
        poll(ctx);
        if (!writer_put(ctx, sj, item.value, item.unit, self)) return ret(ctx, 0);
    }
    s32 n = 28;
    s32 loops = loop_count.get(ctx, enc);
    if (loops >= 1) {
        if (!writer_put(ctx, sj, (u32)lead_in_samples.get(ctx, enc), 2, self)) return ret(ctx, 0);
        if (!writer_put(ctx, sj, (u32)loops, 2, self)) return ret(ctx, 0);
        n = 32;
        for (s32 i = 0; i < loops; ++i) {
            poll(ctx);
            if (!writer_put(ctx, sj, (u32)i, 2, self) || !writer_put(ctx, sj, 1, 2, self)) return ret(ctx, 0);
            for (u32 w = 0; w < 4; ++w) {
                poll(ctx);
                if (!writer_put(ctx, sj, ld<u32>(ctx, enc + LOOP_WORDS + 4 * w), 4, self)) return ret(ctx, 0);
            }
            n += 20;
        }
    }
    if (extension_flag.get(ctx, enc) == 1) {
        if (loops == 0) {
            if (!writer_put(ctx, sj, 0, 4, self)) return ret(ctx, 0);
            n += 4;
        }
        if (!writer_put(ctx, sj, writer_ainf, 4, self) || !writer_put(ctx, sj, 24, 4, self) ||
            !writer_bytes(ctx, sj, enc + EXTENSION_NAME, 16, self) ||
            !writer_put(ctx, sj, (u32)(u16)extension_value.get(ctx, enc), 2, self) || !writer_put(ctx, sj, 0, 2, self) ||
            !writer_put(ctx, sj, ld<u16>(ctx, enc + EXTENSION_VALUES), 2, self) ||
            !writer_put(ctx, sj, ld<u16>(ctx, enc + EXTENSION_VALUES + 2), 2, self))
            return ret(ctx, 0);
        n += 32;
    }
    if (attached_flag.get(ctx, enc) == 1) {
        if (loops == 0) {
            if (!writer_put(ctx, sj, 0, 4, self)) return ret(ctx, 0);
            n += 4;
        }
        s32 bytes = attached_bytes.get(ctx, enc);
        if (!writer_put(ctx, sj, writer_cinf, 4, self) || !writer_put(ctx, sj, (u32)bytes, 4, self)) return ret(ctx, 0);
        n += 8;
        u32 address = attached_address.get(ctx, enc);
        if (bytes != 0 && address != 0 && !writer_bytes(ctx, sj, address, (u32)bytes, self)) return ret(ctx, 0);
        n += bytes;
    }
    while (n < header_offset.get(ctx, enc) - l) {
        poll(ctx);
        if (!writer_put(ctx, sj, 0, 1, self)) return ret(ctx, 0);
        ++n;
    }
    if (l > 0 && !writer_bytes(ctx, sj, text, (u32)l, self)) return ret(ctx, 0);
    n += l;
    ret(ctx, (u32)(n + 4));
}

// Block rounds while the output has room for a block of every channel; the bytes written.
GUEST_FUNCTION2(0x00251978, 0xB0, 0x002548C8, 0xB0, func_00251978) {
    using namespace AdxEncoder;
    u32 enc = arg<0>(ctx);
    s32 total = 0;
    for (;;) {
        poll(ctx);
        s32 room = sj_count(ctx, output_sj.get(ctx, enc), k_sj_free, self);
        if (div32(div32(room, 18), channels.get(ctx, enc)) < 1) break;
        if (call(ctx, func_00251688, self, enc) == 0) break;
        total += (s32)call(ctx, func_00251848, self, enc);
        if (samples_done.get(ctx, enc) >= sample_limit.get(ctx, enc)) break;
    }
    ret(ctx, (u32)total);
}

// One block round (encoder): the samples gathered (zeros past the limit), every channel coded.
GUEST_FUNCTION2(0x00251688, 0x198, 0x002545D8, 0x198, func_00251688) {
    using namespace AdxEncoder;
    u32 enc = arg<0>(ctx);
    s32 bs = block_samples.get(ctx, enc);
    s32 n = sample_limit.get(ctx, enc) - samples_done.get(ctx, enc);
    if (bs < n) n = bs;
    u32 nch = adx_encoder_channels(ctx, enc);
    Frame f(ctx, 0x10);
    u32 inputs = f.at(0);
    st<u32>(ctx, inputs, enc + BLOCK_INPUT);
    st<u32>(ctx, inputs + 4, enc + BLOCK_INPUT + 64);
    if (call(ctx, func_00251030, self, enc, (u32)samples_done.get(ctx, enc), (u32)n, inputs) == 0) return ret(ctx, 0);
    s32 fill = bs < 32 ? bs : 32;
    for (u32 c = 0; c < nch; ++c) {
        poll(ctx);
        for (s32 i = n < 0 ? 0 : n; i < fill; ++i) {
            poll(ctx);
            st<s16>(ctx, enc + BLOCK_INPUT + 64 * c + 2 * (u32)i, 0);
        }
    }
    samples_done.set(ctx, enc, samples_done.get(ctx, enc) + bs);
    for (u32 c = 0; c < nch; ++c) {
        poll(ctx);
        u32 state = AdxEncoder::coder(ctx, enc, c);
        call(ctx, func_002511A0, self, enc, c);
        st<u16>(ctx, enc + SCALE + 2 * c, AdxCoderState::scale.get(ctx, state));
        st<u64>(ctx, enc + FACTOR + 8 * c, AdxCoderState::factor.get(ctx, state));
        call(ctx, func_00250C88, self, AdxCoderState::predictor.get(ctx, state), enc + HISTORY_PREVIOUS + 2 * c,
             enc + HISTORY_BEFORE + 2 * c);
        call(ctx, func_00251400, self, enc, c);
    }
    ret(ctx, (u32)bs);
}

// Gather (encoder, position, n, address of the two block inputs): n samples of every channel, or
// nothing when one input holds fewer. An input that stops handing out data ends the gathering.
GUEST_FUNCTION2(0x00251030, 0x170, 0x00253F80, 0x170, func_00251030) {
    u32 enc = arg<0>(ctx), inputs = arg<3>(ctx);
    s32 n = arg<2, s32>(ctx);
    u32 nch = adx_encoder_channels(ctx, enc);
    for (u32 c = 0; c < nch; ++c) {
        poll(ctx);
        u32 have = (u32)sj_count(ctx, AdxEncoder::input_sj(ctx, enc, c), k_sj_data, self) >> 1;
        if ((s32)have < n) return ret(ctx, 0);
    }
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    s32 copied = 0;
    for (u32 c = 0; c < nch; ++c) {
        poll(ctx);
        u32 in = AdxEncoder::input_sj(ctx, enc, c), dst = ld<u32>(ctx, inputs + 4 * c);
        for (copied = 0; copied < n;) {
            poll(ctx);
            sj_get(ctx, in, k_sj_data, 2 * (n - copied), chunk, self);
            s32 bytes = SjChunk::count.get(ctx, chunk);
            if (bytes <= 0) break;
            call(ctx, memcpy, self, dst + 2 * (u32)copied, SjChunk::address.get(ctx, chunk), (u32)bytes);
            sj_put(ctx, in, k_sj_free, chunk, self);
            copied += div32(bytes, 2);
        }
    }
    ret(ctx, (u32)copied);
}

// Writes one block round (encoder): per channel the scale word, scrambled with the running key
// (0 for a block of zero codes), and the 16 packed bytes; the bytes written.
GUEST_FUNCTION2(0x00251848, 0x130, 0x00254798, 0x130, func_00251848) {
    using namespace AdxEncoder;
    u32 enc = arg<0>(ctx);
    u32 sj = output_sj.get(ctx, enc);
    s32 total = 0;
    for (u32 c = 0; c < adx_encoder_channels(ctx, enc); ++c) {
        poll(ctx);
        u32 s = ld<u16>(ctx, enc + SCALE + 2 * c);
        u32 key = key_value.get(ctx, enc);
        u32 w = ((s - 1) ^ key) & 0xFFFF;
        key_value.set(ctx, enc, (u16)((key * key_multiplier.get(ctx, enc) + key_addend.get(ctx, enc)) & 0x7FFF));
        u32 packed = enc + PACKED + 16 * c;
        bool zero = true;
        for (u32 i = 0; i < 16; ++i) {
            poll(ctx);
            if (ld<u8>(ctx, packed + i) != 0) zero = false;
        }
        if (zero) w = 0;
        writer_put(ctx, sj, (u32)((s32)(s16)w >> 8), 1, self);
        writer_put(ctx, sj, w & 0xFF, 1, self);
        writer_bytes(ctx, sj, packed, 16, self);
        total += 18;
    }
    ret(ctx, (u32)total);
}

// End marker (encoder): a block (or, with loops, up to the next 2048-byte boundary) tagged 0x8001.
GUEST_FUNCTION2(0x00251A28, 0x100, 0x00254978, 0x100, func_00251A28) {
    using namespace AdxEncoder;
    u32 enc = arg<0>(ctx);
    u32 sj = output_sj.get(ctx, enc);
    s32 written = bytes_written.get(ctx, enc), block = block_bytes.get(ctx, enc);
    s32 size = loop_count.get(ctx, enc) < 1 ? block : (s32)((u32)(written + block + 2047) & ~2047u) - written;
    if (sj_count(ctx, sj, k_sj_free, self) < size) return ret(ctx, 0);
    writer_put(ctx, sj, 0x8001, 2, self);
    writer_put(ctx, sj, (u32)(size - 4), 2, self);
    for (s32 i = 0; i < size - 4; ++i) {
        poll(ctx);
        writer_put(ctx, sj, 0, 1, self);
    }
    ret(ctx, (u32)size);
}

}  // namespace guest
