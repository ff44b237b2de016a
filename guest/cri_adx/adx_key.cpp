// ADX key values: the derivation of the three 16-bit values (start, multiplier, addend) from a
// key string, the record's and the module's default values, and the key selection of a header.
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace {
constexpr DataAddr adx_key_fixed_string = 0x004AA3D0;  // 6 characters
constexpr DataAddr adx_key_count_format = 0x004AA420;

// The fold of the derivation over the string's characters, from its own starting entry of the
// key table: each character picks one of the first 256 entries, the product with the running
// value reduced by the signed remainder picks the next running value.
s32 adx_key_fold(GuestContext* ctx, u32 string, s32 length, s32 seed) {
    s32 v = ld<s16>(ctx, adxb_key_table + 2 * (u32)seed);
    for (s32 i = 0; i < length; ++i) {
        poll(ctx);
        s32 c = ld<s8>(ctx, string + (u32)i);
        s32 product = (s32)((u32)v * (u32)(s32)ld<s16>(ctx, adxb_key_table + 2 * (u32)(c + 128)));
        v = ld<s16>(ctx, adxb_key_table + 2 * (u32)rem32(product, 1024));
    }
    return v;
}
}  // namespace

// The three values into the outputs; zeros for a null string without a length.
void adx_key_derive(GuestContext* ctx, u32 string, s32 length, u32 start, u32 multiplier, u32 addend) {
    st<u16>(ctx, start, 0);
    st<u16>(ctx, multiplier, 0);
    st<u16>(ctx, addend, 0);
    if (string == 0 && length <= 0) return;
    if (string == 0) length = 0;  // no caller passes it; taken as an empty string
    st<u16>(ctx, start, (u16)adx_key_fold(ctx, string, length, k_adx_key_seed_entries[0]));
    st<u16>(ctx, multiplier, (u16)adx_key_fold(ctx, string, length, k_adx_key_seed_entries[1]));
    st<u16>(ctx, addend, (u16)adx_key_fold(ctx, string, length, k_adx_key_seed_entries[2]));
}

// Derivation (string, length, start, multiplier, addend); counts the module up when it is not.
GUEST_FUNCTION2(0x00245680, 0x1B8, 0x002485D0, 0x1B8, func_00245680) {
    const u32 a0 = arg<0>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx), a4 = arg<4>(ctx);
    const s32 a1 = arg<1, s32>(ctx);
    if (ld<s32>(ctx, adxb_init_count) == 0) call(ctx, func_00245640, self);
    adx_key_derive(ctx, a0, a1, a2, a3, a4);
    ret(ctx, 0);
}

// A record's key values from a string.
GUEST_FUNCTION2(0x00246238, 0x68, 0x00249188, 0x68, func_00246238) {
    u32 r = arg<0>(ctx), string = arg<1>(ctx);
    u32 length = call(ctx, strlen, self, string);
    call(ctx, func_00245680, self, string, length, r + 160, r + 162, r + 164);
}

// The module's default key values from a string.
GUEST_FUNCTION2(0x002462A0, 0x48, 0x002491F0, 0x48, func_002462A0) {
    u32 string = arg<0>(ctx);
    u32 length = call(ctx, strlen, self, string);
    u32 d = adxb_key_defaults;
    call(ctx, func_00245680, self, string, length, d, d + 2, d + 4);
}

// The values of the fixed 6-character string.
GUEST_FUNCTION2(0x00245838, 0x70, 0x00248788, 0x70, func_00245838) {
    call(ctx, func_00245680, self, (u32)adx_key_fixed_string, 6u, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx));
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x002462E8, 0x20, 0x00249238, 0x20, func_002462E8) {
    u32 r = arg<0>(ctx);
    st<u16>(ctx, arg<1>(ctx), AdxbDecoder::key_start.get(ctx, r));
    st<u16>(ctx, arg<2>(ctx), AdxbDecoder::key_multiplier.get(ctx, r));
    st<u16>(ctx, arg<3>(ctx), AdxbDecoder::key_addend.get(ctx, r));
}

GUEST_FUNCTION2(0x00246308, 0x10, 0x00249258, 0x10, func_00246308) {
    u32 r = arg<0>(ctx);
    AdxbDecoder::key_start.set(ctx, r, (u16)arg<1>(ctx));
    AdxbDecoder::key_multiplier.set(ctx, r, (u16)arg<2>(ctx));
    AdxbDecoder::key_addend.set(ctx, r, (u16)arg<3>(ctx));
}

// One step of a running value: value x multiplier + addend, 16 bits.
GUEST_FUNCTION2(0x002458A8, 0x20, 0x002487F8, 0x20, func_002458A8) {
    u32 value = arg<0>(ctx);
    st<u16>(ctx, value, (u16)(ld<u16>(ctx, value) * ld<u16>(ctx, arg<1>(ctx)) + ld<u16>(ctx, arg<2>(ctx))));
    ret(ctx, 0);
}

// Key selection of a header (record, version, flags, total samples, three outputs): none before
// version 4; from the sample count's text when a high flag bit is set; the record's values (the
// defaults while they are all 0) with flag bit 3; none otherwise.
GUEST_FUNCTION2(0x00246318, 0x100, 0x00249268, 0x100, func_00246318) {
    u32 r = arg<0>(ctx), version = arg<1>(ctx) & 0xFF, flags = arg<2>(ctx) & 0xFF, total = arg<3>(ctx);
    u32 start = arg<4>(ctx), multiplier = arg<5>(ctx), addend = arg<6>(ctx);
    if ((version & 0xFC) == 0) {
        st<u16>(ctx, start, 0);
        st<u16>(ctx, multiplier, 0);
        st<u16>(ctx, addend, 0);
    } else if (flags & 0xF0) {
        // The text goes into a buffer larger than its 16 bytes, and cleared, so that a long
        // format text cannot run into the caller's frame and a short one reads no stale bytes.
        Frame f(ctx, 0x40);
        u32 text = f.at(0);
        call(ctx, memset, self, text, 0u, 0x40u);
        call(ctx, sprintf, self, text, (u32)adx_key_count_format, total);
        call(ctx, func_00245680, self, text, 8u, start, multiplier, addend);
    } else if (flags & 0x08) {
        if (ld<u32>(ctx, r + 160) == 0 && ld<u16>(ctx, r + 164) == 0) {
            u32 d = adxb_key_defaults;
            AdxbDecoder::key_start.set(ctx, r, ld<u16>(ctx, d));
            AdxbDecoder::key_multiplier.set(ctx, r, ld<u16>(ctx, d + 2));
            AdxbDecoder::key_addend.set(ctx, r, ld<u16>(ctx, d + 4));
        }
        st<u16>(ctx, start, AdxbDecoder::key_start.get(ctx, r));
        st<u16>(ctx, multiplier, AdxbDecoder::key_multiplier.get(ctx, r));
        st<u16>(ctx, addend, AdxbDecoder::key_addend.get(ctx, r));
    } else {
        st<u16>(ctx, start, 0);
        st<u16>(ctx, multiplier, 0);
        st<u16>(ctx, addend, 0);
    }
    ret(ctx, 0);
}

}  // namespace guest
