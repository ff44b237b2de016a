// The ADX stream header: the tag search, the signature test and the parsers of its fixed
// fields, cutoff, version, history, loop section and AINF block, the end-of-data marker and
// the padded header length of the encoder. Leaf functions over a caller's buffer.
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace {
constexpr DataAddr adx_header_signature = 0x004AA450;  // 6 bytes
constexpr u32 adx_header_ainf_tag = 0x41494E46;        // "AINF"

// Bytes 0 and 1 of the buffer against the tag 0x80, 0x00 (header) or 0x80, 0x01 (end marker).
bool adx_header_tagged(GuestContext* ctx, u32 buffer, u8 second) {
    return ld<u8>(ctx, buffer) == 0x80 && ld<u8>(ctx, buffer + 1) == second;
}
s32 adx_header_offset(GuestContext* ctx, u32 buffer) { return (s16)be16(ctx, buffer + 2); }

// The minimum checks every parser past the fixed fields makes: -1 short, -2 untagged, 0 fine.
s32 adx_header_check(GuestContext* ctx, u32 buffer, s32 length, s32 min_length, s32 min_offset) {
    if (length < min_length) return -1;
    if (!adx_header_tagged(ctx, buffer, 0x00)) return -2;
    if (adx_header_offset(ctx, buffer) < min_offset) return -1;
    return 0;
}

// Version and flags into a frame, through the guest parser; its result.
s32 adx_header_version(GuestContext* ctx, u32 buffer, s32 length, u8* version, u32 ra) {
    Frame f(ctx, 0x10);
    s32 r = (s32)call(ctx, func_00247DB8, ra, buffer, length, f.at(0), f.at(1));
    *version = ld<u8>(ctx, f.at(0));
    return r;
}

// The opening of the parsers of the sections behind the fixed fields: the version, then the
// minimum checks with the least length for version 4 or for the others (the least header
// offset 4 below it). The loop section's offset in the header, or a negative result.
s32 adx_header_section(GuestContext* ctx, u32 buffer, s32 length, s32 least_v4, s32 least_other, u32 ra) {
    u8 version;
    s32 r = adx_header_version(ctx, buffer, length, &version, ra);
    if (r < 0) return r;
    s32 m = version == 4 ? least_v4 : least_other;
    r = adx_header_check(ctx, buffer, length, m, m - 4);
    if (r < 0) return r;
    return version == 4 ? 32 : 20;
}
}  // namespace

// Tag search: the first even offset that holds 0x80, 0x00.
GUEST_FUNCTION2(0x00247B10, 0x80, 0x0024AA60, 0x80, func_00247B10) {
    u32 buffer = arg<0>(ctx), out = arg<2>(ctx);
    s32 length = arg<1, s32>(ctx);
    if (length - 1 <= 0) {
        st<u16>(ctx, out, 0);
        return ret(ctx, (u32)-1);
    }
    for (s32 i = 0; i < length - 1; i += 2) {
        poll(ctx);
        if (ld<u16>(ctx, buffer + (u32)i) == 0x0080) {
            st<u16>(ctx, out, (u16)i);
            return ret(ctx, 0);
        }
    }
    st<u16>(ctx, out, 0);
    ret(ctx, (u32)-1);
}

// Signature test of a long buffer: the 6 bytes just before the header size. A header offset
// that puts them past the buffer is refused rather than read.
GUEST_FUNCTION2(0x00247B90, 0xA8, 0x0024AAE0, 0xA8, func_00247B90) {
    u32 buffer = arg<0>(ctx), out = arg<2>(ctx);
    s32 length = arg<1, s32>(ctx);
    if (length < 16 || !adx_header_tagged(ctx, buffer, 0x00)) return ret(ctx, 0);
    u32 c = be16(ctx, buffer + 2);
    if (length <= 32767 || c + 4 > (u32)length) return ret(ctx, 0);
    for (u32 i = 0; i < 6; ++i) {  // no poll: six bytes
        if (ld<u8>(ctx, buffer + c - 2 + i) != ld<u8>(ctx, adx_header_signature + i)) return ret(ctx, 0);
    }
    if (out) st<u16>(ctx, out, (u16)(c + 4));
    ret(ctx, 1);
}

// Fixed fields: header size, encoding, block size, sample bits, channels, rate, total, and the
// samples per block derived from them. Sample bits (stack slot order) come before block size.
GUEST_FUNCTION2(0x00247C38, 0x100, 0x0024AB88, 0x100, func_00247C38) {
    u32 buffer = arg<0>(ctx);
    s32 length = arg<1, s32>(ctx);
    u32 header_size = arg<2>(ctx), encoding = arg<3>(ctx), sample_bits = arg<4>(ctx), block_size = arg<5>(ctx);
    u32 channels = arg<6>(ctx), rate = arg<7>(ctx), total = stack_arg(ctx, 0), per_block = stack_arg(ctx, 1);
    if (length < 16) return ret(ctx, (u32)-1);
    if (!adx_header_tagged(ctx, buffer, 0x00)) return ret(ctx, (u32)-2);
    st<u16>(ctx, header_size, (u16)(be16(ctx, buffer + 2) + 4));
    st<u8>(ctx, encoding, ld<u8>(ctx, buffer + 4));
    st<u8>(ctx, block_size, ld<u8>(ctx, buffer + 5));
    st<u8>(ctx, sample_bits, ld<u8>(ctx, buffer + 6));
    st<u8>(ctx, channels, ld<u8>(ctx, buffer + 7));
    st<u32>(ctx, rate, be32(ctx, buffer + 8));
    st<u32>(ctx, total, be32(ctx, buffer + 12));
    s32 bits = ld<s8>(ctx, sample_bits), size = ld<s8>(ctx, block_size);
    st<s32>(ctx, per_block, bits == 0 ? 0 : div32(size * 8 - 16, bits));
    ret(ctx, 0);
}

// Cutoff frequency.
GUEST_FUNCTION2(0x00247D38, 0x80, 0x0024AC88, 0x80, func_00247D38) {
    u32 buffer = arg<0>(ctx);
    s32 r = adx_header_check(ctx, buffer, arg<1, s32>(ctx), 18, 14);
    if (r < 0) return ret(ctx, (u32)r);
    st<u16>(ctx, arg<2>(ctx), (u16)be16(ctx, buffer + 16));
    ret(ctx, 0);
}

// Version and flags.
GUEST_FUNCTION2(0x00247DB8, 0x78, 0x0024AD08, 0x78, func_00247DB8) {
    u32 buffer = arg<0>(ctx);
    s32 r = adx_header_check(ctx, buffer, arg<1, s32>(ctx), 20, 16);
    if (r < 0) return ret(ctx, (u32)r);
    st<u8>(ctx, arg<2>(ctx), ld<u8>(ctx, buffer + 18));
    st<u8>(ctx, arg<3>(ctx), ld<u8>(ctx, buffer + 19));
    ret(ctx, 0);
}

// History of the two channels, from version 4 on; zeros before it.
GUEST_FUNCTION2(0x00247E30, 0x138, 0x0024AD80, 0x138, func_00247E30) {
    u32 buffer = arg<0>(ctx), previous = arg<2>(ctx), before = arg<3>(ctx);
    s32 length = arg<1, s32>(ctx);
    u8 version;
    if (adx_header_version(ctx, buffer, length, &version, self) < 0) return ret(ctx, (u32)-1);
    if (version < 4) {
        st<s16>(ctx, previous, 0);
        st<s16>(ctx, before, 0);
        st<s16>(ctx, previous + 2, 0);
        st<s16>(ctx, before + 2, 0);
        return ret(ctx, 0);
    }
    s32 r = adx_header_check(ctx, buffer, length, 32, 28);
    if (r < 0) return ret(ctx, (u32)r);
    st<u16>(ctx, previous, (u16)be16(ctx, buffer + 24));
    st<u16>(ctx, before, (u16)be16(ctx, buffer + 26));
    st<u16>(ctx, previous + 2, (u16)be16(ctx, buffer + 28));
    st<u16>(ctx, before + 2, (u16)be16(ctx, buffer + 30));
    ret(ctx, 0);
}

// Loop section: at +32 for version 4, +20 otherwise; the points only with a loop count of 1.
GUEST_FUNCTION2(0x00247F68, 0x260, 0x0024AEB8, 0x260, func_00247F68) {
    u32 buffer = arg<0>(ctx), head = arg<2>(ctx), count = arg<3>(ctx);
    u32 out4 = arg<4>(ctx), out5 = arg<5>(ctx), out6 = arg<6>(ctx), out7 = arg<7>(ctx);
    s32 length = arg<1, s32>(ctx);
    st<u16>(ctx, count, 0);
    s32 r = adx_header_section(ctx, buffer, length, 60, 48, self);
    if (r < 0) return ret(ctx, (u32)r);
    u32 l = buffer + (u32)r;
    st<s32>(ctx, head, (s16)be16(ctx, l));
    st<u16>(ctx, count, (u16)be16(ctx, l + 2));
    if ((s16)be16(ctx, l + 2) != 1) return ret(ctx, (u32)-2);
    st<u16>(ctx, out4, (u16)be16(ctx, l + 6));
    st<u32>(ctx, out5, be32(ctx, l + 8));
    st<u32>(ctx, out6, be32(ctx, l + 12));
    st<u32>(ctx, out7, be32(ctx, l + 16));
    st<u32>(ctx, stack_arg(ctx, 0), be32(ctx, l + 20));
    ret(ctx, 0);
}

// AINF block: behind the loop section when the header has one, else 4 bytes into it. A block
// that would run past the buffer is refused as too short instead of being read.
GUEST_FUNCTION2(0x002481C8, 0x220, 0x0024B118, 0x220, func_002481C8) {
    u32 buffer = arg<0>(ctx), ainf_length = arg<2>(ctx), id = arg<3>(ctx), volume = arg<4>(ctx), pan = arg<5>(ctx);
    s32 length = arg<1, s32>(ctx);
    st<u32>(ctx, ainf_length, 0);
    s32 r = adx_header_section(ctx, buffer, length, 72, 60, self);
    if (r < 0) return ret(ctx, (u32)r);
    u32 l = (u32)r;
    u32 p = be16(ctx, buffer + l + 2) != 0 ? l + 24 : l + 4;
    if ((s32)(p + 32) > length) return ret(ctx, (u32)-1);
    p += buffer;
    if (be32(ctx, p) != adx_header_ainf_tag) return ret(ctx, (u32)-2);
    st<u32>(ctx, ainf_length, be32(ctx, p + 4));
    for (u32 i = 0; i < 16; ++i) {  // no poll: sixteen bytes
        st<u8>(ctx, id + i, ld<u8>(ctx, p + 8 + i));
    }
    st<u16>(ctx, volume, (u16)be16(ctx, p + 24));
    st<u16>(ctx, pan, (u16)be16(ctx, p + 28));
    st<u16>(ctx, pan + 2, (u16)be16(ctx, p + 30));
    ret(ctx, 0);
}

// End-of-data marker: its size, the length field plus 4.
GUEST_FUNCTION2(0x002483E8, 0x60, 0x0024B338, 0x60, func_002483E8) {
    u32 buffer = arg<0>(ctx);
    if (arg<1, s32>(ctx) < 16) return ret(ctx, (u32)-1);
    if (!adx_header_tagged(ctx, buffer, 0x01)) return ret(ctx, (u32)-2);
    st<u16>(ctx, arg<2>(ctx), (u16)(be16(ctx, buffer + 2) + 4));
    ret(ctx, 0);
}

// Padded header length: the smallest multiple of unit above a + b + 33 (57 for mode 1), less b.
GUEST_FUNCTION2(0x00248448, 0x58, 0x0024B398, 0x58, func_00248448) {
    u32 k = arg<0>(ctx) == 0 ? 33 : 57, a = arg<1>(ctx), b = arg<2>(ctx), unit = arg<3>(ctx);
    ret(ctx, divu32(a + b + unit + k, unit) * unit - b);
}

}  // namespace guest
