// The picture information text a movie may carry in each picture's user data: its search, and the
// readers of its fields (a two-digit version, five flag characters, four three-digit hexadecimal
// numbers), reached through wrappers over the player's Fx handle.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// Locates a fixed 35-byte text record in a picture's user data and decodes single fields from it
// on demand. func_0029C560 reports the record's address and length, and the wrappers load such a
// pair from the handle into the argument registers before jumping to a reader. Each reader starts
// by rejecting an absent record, and those for the later fields first parse the version through
// func_0029C0C8, because older records do not count as carrying them. Nothing is kept between
// calls.
GUEST_DECLARE_EU(func_0029C0C8);
GUEST_DECLARE_EU(func_0029C110);
GUEST_DECLARE_EU(func_0029C150);
GUEST_DECLARE_EU(func_0029C190);
GUEST_DECLARE_EU(func_0029C1F0);
GUEST_DECLARE_EU(func_0029C280);
GUEST_DECLARE_EU(func_0029C2E8);
GUEST_DECLARE_EU(func_0029C368);
GUEST_DECLARE_EU(func_0029C3E8);
GUEST_DECLARE_EU(func_0029C468);
GUEST_DECLARE_EU(func_0029C4E8);
GUEST_DECLARE_EU(func_0029C548);
GUEST_DECLARE_EU(func_0029C628);

inline constexpr u32 fx_info_marker = 0x004B1FB8, fx_info_first = 0x004B2028;
inline constexpr u32 fx_info_a = 0x004B1FE8, fx_info_b = 0x004B2000, fx_info_c = 0x004B2018, fx_info_d1 = 0x004B2010;
inline constexpr u32 fx_info_e = 0x004B1FE0;
// The last of the four numbers starts at +32 and takes three characters, so the record ends at
// +35.
inline constexpr u32 k_fx_info_size = 35;

// The wrappers: the record and its length from the Fx handle.
KV_INLINE void fx_info_wrap(GuestContext* ctx, GuestFunction reader) {
    // The handle must be read before A0 is overwritten. The reader is entered by a jump, so its
    // result goes straight back to the wrapper's caller.
    u32 h = arg<0>(ctx);
    set_reg(ctx, A0, FxHandle::picture_info.get(ctx, h));
    set_reg(ctx, A1, (u32)FxHandle::picture_info_length.get(ctx, h));
    jump(ctx, reader);
}
GUEST_FUNCTION_EU(0x0029AEC0, 0x20, func_0029AEC0) { fx_info_wrap(ctx, func_0029C0C8); }
GUEST_FUNCTION_EU(0x0029AEE0, 0x20, func_0029AEE0) { fx_info_wrap(ctx, func_0029C110); }
GUEST_FUNCTION_EU(0x0029AF00, 0x20, func_0029AF00) { fx_info_wrap(ctx, func_0029C150); }
GUEST_FUNCTION_EU(0x0029AF20, 0x20, func_0029AF20) { fx_info_wrap(ctx, func_0029C190); }
GUEST_FUNCTION_EU(0x0029AF40, 0x20, func_0029AF40) { fx_info_wrap(ctx, func_0029C1F0); }
GUEST_FUNCTION_EU(0x0029AF60, 0x20, func_0029AF60) { fx_info_wrap(ctx, func_0029C280); }
GUEST_FUNCTION_EU(0x0029AF80, 0x20, func_0029AF80) { fx_info_wrap(ctx, func_0029C2E8); }
GUEST_FUNCTION_EU(0x0029AFA0, 0x20, func_0029AFA0) { fx_info_wrap(ctx, func_0029C368); }
GUEST_FUNCTION_EU(0x0029AFC0, 0x20, func_0029AFC0) { fx_info_wrap(ctx, func_0029C3E8); }
GUEST_FUNCTION_EU(0x0029AFE0, 0x20, func_0029AFE0) { fx_info_wrap(ctx, func_0029C468); }

// func_0029C560 stores address 0 when it finds no marker, and this test turns that into a result
// of 0 in each reader.
KV_INLINE bool fx_info_none(GuestContext* ctx) { return arg<0>(ctx) == 0 || arg<1, s32>(ctx) < 0; }
// One character of the record against the first character of a guest text.
KV_INLINE bool fx_info_is(GuestContext* ctx, u32 self, u32 at, u32 text) { return call(ctx, strncmp, self, at, text, 1u) == 0; }

// The version: two decimal digits at +16.
GUEST_FUNCTION_EU(0x0029C0C8, 0x48, func_0029C0C8) {
    if (fx_info_none(ctx)) return ret(ctx, 0);
    u32 t = arg<0>(ctx);
    Frame f(ctx, 16);
    // The two digits are copied out because the flag at +18 follows them directly. With digits
    // "02" and a flag of '1', atoi on the record itself would read 021 and return 21 instead of 2.
    st<u8>(ctx, f.at(0), ld<u8>(ctx, t + 16));
    st<u8>(ctx, f.at(1), ld<u8>(ctx, t + 17));
    st<u8>(ctx, f.at(2), 0);
    ret(ctx, call(ctx, atoi, self, f.at(0)));
}

// This flag and the one at +19 are read whatever the version; the flags from +20 on depend on it.
GUEST_FUNCTION_EU(0x0029C110, 0x40, func_0029C110) {
    if (fx_info_none(ctx)) return ret(ctx, 0);
    ret(ctx, fx_info_is(ctx, self, arg<0>(ctx) + 18, fx_info_a) ? 1 : 0);
}
GUEST_FUNCTION_EU(0x0029C150, 0x40, func_0029C150) {
    if (fx_info_none(ctx)) return ret(ctx, 0);
    ret(ctx, fx_info_is(ctx, self, arg<0>(ctx) + 19, fx_info_b) ? 1 : 0);
}

// The version as the readers of the later fields read it.
KV_INLINE s32 fx_info_version(GuestContext* ctx, u32 self, u32 t, u32 length) { return (s32)call(ctx, func_0029C0C8, self, t, length); }

GUEST_FUNCTION_EU(0x0029C190, 0x60, func_0029C190) {
    if (fx_info_none(ctx)) return ret(ctx, 0);
    u32 t = arg<0>(ctx), length = arg<1>(ctx);
    // Version 0 is treated as having no flag at +20; the fields after it need version 2 or later.
    if (fx_info_version(ctx, self, t, length) == 0) return ret(ctx, 0);
    ret(ctx, fx_info_is(ctx, self, t + 20, fx_info_c) ? 1 : 0);
}
GUEST_FUNCTION_EU(0x0029C1F0, 0x90, func_0029C1F0) {
    if (fx_info_none(ctx)) return ret(ctx, 0);
    u32 t = arg<0>(ctx), length = arg<1>(ctx);
    if ((u32)fx_info_version(ctx, self, t, length) < 2) return ret(ctx, 0);
    // One character with three outcomes: 1 for the first text, 2 for the second and 0 for anything
    // else, which is also the answer for an absent or older record.
    if (fx_info_is(ctx, self, t + 21, fx_info_d1)) return ret(ctx, 1);
    ret(ctx, fx_info_is(ctx, self, t + 21, fx_info_c) ? 2 : 0);
}
GUEST_FUNCTION_EU(0x0029C280, 0x68, func_0029C280) {
    if (fx_info_none(ctx)) return ret(ctx, 0);
    u32 t = arg<0>(ctx), length = arg<1>(ctx);
    if ((u32)fx_info_version(ctx, self, t, length) < 2) return ret(ctx, 0);
    // The sense is reversed here: a match gives 0 and any other character gives 1. A result of 0
    // therefore also covers an absent record and a version below 2.
    ret(ctx, fx_info_is(ctx, self, t + 22, fx_info_e) ? 0 : 1);
}

// Shared body of the four number readers, whose offsets 23, 26, 29 and 32 stand three characters
// apart.
KV_INLINE void fx_info_number(GuestContext* ctx, u32 self, u32 offset) {
    if (fx_info_none(ctx)) return ret(ctx, 0);
    u32 t = arg<0>(ctx), length = arg<1>(ctx);
    if ((u32)fx_info_version(ctx, self, t, length) < 2) return ret(ctx, 0);
    ret(ctx, call(ctx, func_0029C4E8, self, t, length, offset));
}
GUEST_FUNCTION_EU(0x0029C2E8, 0x80, func_0029C2E8) { fx_info_number(ctx, self, 23); }
GUEST_FUNCTION_EU(0x0029C368, 0x80, func_0029C368) { fx_info_number(ctx, self, 26); }
GUEST_FUNCTION_EU(0x0029C3E8, 0x80, func_0029C3E8) { fx_info_number(ctx, self, 29); }
GUEST_FUNCTION_EU(0x0029C468, 0x80, func_0029C468) { fx_info_number(ctx, self, 32); }

// Three hexadecimal characters at T + K, parsed alone.
GUEST_FUNCTION_EU(0x0029C4E8, 0x60, func_0029C4E8) {
    if (fx_info_none(ctx)) return ret(ctx, 0);
    u32 t = arg<0>(ctx), k = arg<2>(ctx);
    Frame f(ctx, 16);
    // The numbers follow each other without a separator, so parsing in place would run into the
    // next one. From "0FF1A0" only "0FF" is copied, which gives 255; the largest possible value is
    // FFF, or 4095.
    for (u32 i = 0; i < 3; ++i) st<u8>(ctx, f.at(i), ld<u8>(ctx, t + k + i));  // no poll: three characters
    st<u8>(ctx, f.at(3), 0);
    ret(ctx, call(ctx, func_0029C548, self, f.at(0), 0u, 16u));
}

// A plain jump with the argument registers untouched, so the caller's text, end pointer and base
// reach strtoul as given.
GUEST_FUNCTION_EU(0x0029C548, 0x18, func_0029C548) { jump(ctx, strtoul); }

// The search: the last marker whose 8 bytes lie in the data.
GUEST_FUNCTION_EU(0x0029C560, 0xC8, func_0029C560) {
    u32 b = arg<0>(ctx), pa = arg<2>(ctx), pl = arg<3>(ctx);
    s32 n = arg<1, s32>(ctx);
    // Both results are cleared first, so empty data or a search without a hit leaves address and
    // length 0.
    st<u32>(ctx, pa, 0);
    st<u32>(ctx, pl, 0);
    if (b == 0 || n <= 0) return;
    // The bound keeps the 8-byte compare inside the data: 8 bytes allow one try at i = 0, and
    // fewer allow none.
    for (s32 i = 0; i + 8 <= n; ++i) {
        poll(ctx);
        u32 at = b + (u32)i;
        // A one-byte compare skips most positions before the full marker is tried.
        if (call(ctx, memcmp, self, at, fx_info_first, 1u) != 0) continue;
        if (call(ctx, memcmp, self, at, fx_info_marker, 8u) != 0) continue;
        // The loop goes on after a hit, and a later marker overwrites both results, which is how
        // the last one wins.
        st<u32>(ctx, pa, at);
        st<u32>(ctx, pl, call(ctx, func_0029C628, self, at));
    }
}

// The length is fixed and not measured: 35 for any address but 0.
GUEST_FUNCTION_EU(0x0029C628, 0x10, func_0029C628) { ret(ctx, arg<0>(ctx) != 0 ? k_fx_info_size : 0); }

}  // namespace guest
