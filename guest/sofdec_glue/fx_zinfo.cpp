// Z information from the movie header (the tagged Z block with the depth range of every frame) and
// the Z conversion tables built from it: 256 entries mapping a depth sample to a 16- or 32-bit Z.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_DECLARE_EU(func_00268608);  // tagged-block search
GUEST_DECLARE_EU(func_0029B148);
GUEST_DECLARE_EU(func_0029B170);
GUEST_DECLARE_EU(func_0029B3A0);
GUEST_DECLARE_EU(func_0029B438);
GUEST_DECLARE_EU(func_0029B578);
GUEST_DECLARE_EU(func_0029B5C8);
GUEST_DECLARE_EU(func_0029B6C0);
GUEST_DECLARE_EU(func_0029B750);

inline constexpr u32 fx_tag_z = 0x004B1E20, fx_tag_z_end = 0x004B1E28, fx_tag_a = 0x004B1E30, fx_tag_b = 0x004B1E40;
inline constexpr u32 fx_tag_inner_end = 0x004B1E38, fx_tag_size = 0x004B1E48, fx_format_size = 0x004B1E50;
inline constexpr u32 fx_tag_frames = 0x004B1E58, fx_format_frame = 0x004B1E60;
inline constexpr u32 fx_msg_z16_range = 0x004B1D18, fx_msg_z32_range = 0x004B1D48, fx_msg_z16_direct = 0x004B1E70;

// ---- Z information ------------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0029AA88, 0x98, func_0029AA88) {
    u32 h = arg<0>(ctx), header = arg<1>(ctx), length = arg<2>(ctx);
    FxHandle::header.set(ctx, h, header);
    FxHandle::header_length.set(ctx, h, length);
    Frame f(ctx, 32);
    st<u32>(ctx, f.at(0), header);
    st<u32>(ctx, f.at(4), length);
    call(ctx, func_00268608, self, f.at(0), fx_tag_z, fx_tag_z_end, f.at(8));
    call(ctx, func_0029B148, self, FxHandle::zinfo.get(ctx, h), ld<u32>(ctx, f.at(8)), ld<u32>(ctx, f.at(12)));
    FxHandle::has_header.set(ctx, h, 1);
}

// Records the block and marks the search as done even if the address is 0, then splits the block
// into its sub-blocks.
GUEST_FUNCTION_EU(0x0029B148, 0x28, func_0029B148) {
    u32 z = arg<0>(ctx);
    FxZInfo::block_length.set(ctx, z, arg<2>(ctx));
    FxZInfo::searched.set(ctx, z, 1);
    FxZInfo::block.set(ctx, z, arg<1>(ctx));
    call(ctx, func_0029B170, self, z);
}

GUEST_FUNCTION_EU(0x0029B170, 0xE8, func_0029B170) {
    namespace Z = FxZInfo;
    u32 z = arg<0>(ctx);
    // With no block, both sub-blocks are still marked present but get address 0. Readers must
    // therefore test the address as well as the mark, as func_0029B3A0 does.
    if (Z::block.get(ctx, z) == 0) {
        Z::a_present.set(ctx, z, 1);
        Z::a.set(ctx, z, 0);
        Z::a_length.set(ctx, z, 0);
        Z::b_present.set(ctx, z, 1);
        Z::b.set(ctx, z, 0);
        Z::b_length.set(ctx, z, 0);
        return;
    }
    Frame f(ctx, 32);
    st<u32>(ctx, f.at(0), Z::block.get(ctx, z));
    st<u32>(ctx, f.at(4), Z::block_length.get(ctx, z));
    call(ctx, func_00268608, self, f.at(0), fx_tag_a, fx_tag_inner_end, f.at(8));
    // The result pair at +8 is used again for sub-block B, so A has to be copied out before the
    // second search.
    Z::a.set(ctx, z, ld<u32>(ctx, f.at(8)));
    Z::a_length.set(ctx, z, ld<u32>(ctx, f.at(12)));
    Z::a_present.set(ctx, z, 1);
    call(ctx, func_00268608, self, f.at(0), fx_tag_b, fx_tag_inner_end, f.at(8));
    Z::b_present.set(ctx, z, 1);
    Z::b.set(ctx, z, ld<u32>(ctx, f.at(8)));
    Z::b_length.set(ctx, z, ld<u32>(ctx, f.at(12)));
}

// A tagged block of sub-block B: {address, length} into the two words, {0, 0} when none.
GUEST_FUNCTION_EU(0x0029B3A0, 0x80, func_0029B3A0) {
    namespace Z = FxZInfo;
    u32 z = arg<0>(ctx), tag = arg<1>(ctx), end_tag = arg<2>(ctx), pa = arg<3>(ctx), pl = arg<4>(ctx);
    // Covers both a sub-block not looked for yet and one that was looked for and not found.
    if (Z::b_present.get(ctx, z) != 1 || Z::b.get(ctx, z) == 0) {
        st<u32>(ctx, pa, 0);
        st<u32>(ctx, pl, 0);
        return;
    }
    Frame f(ctx, 32);
    st<u32>(ctx, f.at(0), Z::b.get(ctx, z));
    st<u32>(ctx, f.at(4), Z::b_length.get(ctx, z));
    call(ctx, func_00268608, self, f.at(0), tag, end_tag, f.at(8));
    st<u32>(ctx, pa, ld<u32>(ctx, f.at(8)));
    st<u32>(ctx, pl, ld<u32>(ctx, f.at(12)));
}

// The depth range of frame F; the full range when the header has none for it. A record past the
// end of the per-frame table, or one that does not scan, is the full range too.
GUEST_FUNCTION_EU(0x0029B288, 0x118, func_0029B288) {
    // Two tagged blocks are needed: one gives the text size of a record, the other holds the
    // records one after another. Both outputs are written on every path, so callers need no
    // defaults of their own.
    u32 z = arg<0>(ctx), frame = arg<1>(ctx), plow = arg<2>(ctx), phigh = arg<3>(ctx);
    auto full = [&]() {
        st<s32>(ctx, plow, 0);
        st<s32>(ctx, phigh, 0x7FFFFFFF);
    };
    Frame f(ctx, 48);
    call(ctx, func_0029B3A0, self, z, fx_tag_size, fx_tag_inner_end, f.at(0), f.at(4));
    if (ld<u32>(ctx, f.at(0)) == 0) return full();
    st<u32>(ctx, f.at(8), 0);
    // The comparison is signed because sscanf returns a negative value when the text ends before
    // the first number.
    if ((s32)call(ctx, sscanf, self, ld<u32>(ctx, f.at(0)), fx_format_size, f.at(8)) < 1) return full();
    u32 size = ld<u32>(ctx, f.at(8));
    // Overwrites the address and length of the size block, which is no longer needed once the size
    // has been read.
    call(ctx, func_0029B3A0, self, z, fx_tag_frames, fx_tag_inner_end, f.at(0), f.at(4));
    u32 table = ld<u32>(ctx, f.at(0)), table_length = ld<u32>(ctx, f.at(4));
    if (table == 0) return full();
    // The product is 64-bit so that a large frame number cannot wrap back into the table: size
    // 0x10000 and frame 0x10000 would give 0 in 32 bits. Past the check the offset is below a
    // 32-bit length, so the 32-bit product for the record address is exact.
    u64 at = (u64)size * frame;
    if (at >= table_length) return full();
    u32 record = table + size * frame;
    // All three numbers must scan. The first is read but not used; the second is the low end and
    // the third the high end.
    if ((s32)call(ctx, sscanf, self, record, fx_format_frame, f.at(16), f.at(20), f.at(24)) < 3) return full();
    st<s32>(ctx, plow, ld<s32>(ctx, f.at(20)));
    st<s32>(ctx, phigh, ld<s32>(ctx, f.at(24)));
}

GUEST_FUNCTION_EU(0x0029ABA0, 0x20, func_0029ABA0) {
    u32 h = arg<0>(ctx), desc = arg<1>(ctx);
    call(ctx, func_0029B288, self, FxHandle::zinfo.get(ctx, h), (u32)FxCnvFrmDesc::frame.get(ctx, desc), arg<2>(ctx), arg<3>(ctx));
}

// Gives back the block found by the header search, or 0 for both address and length when no search
// has been made on this record.
GUEST_FUNCTION_EU(0x0029B258, 0x30, func_0029B258) {
    u32 z = arg<0>(ctx);
    bool searched = FxZInfo::searched.get(ctx, z) == 1;
    st<u32>(ctx, arg<2>(ctx), searched ? FxZInfo::block_length.get(ctx, z) : 0);
    st<u32>(ctx, arg<1>(ctx), searched ? FxZInfo::block.get(ctx, z) : 0);
}

// ---- Z tables --------------------------------------------------------------------------------------------------
KV_INLINE void fx_zinfo_table(GuestContext* ctx, u32 self, s32 bits, u32 message) {
    u32 h = arg<0>(ctx), desc = arg<1>(ctx);
    u32 z = FxHandle::zinfo.get(ctx, h);
    if (call(ctx, func_0029B948, self, z) != 1) return fx_error(ctx, self, message);
    // Must come before the build, because func_0029B5C8 picks the 16- or 32-bit converter from
    // this field.
    FxZInfo::bits.set(ctx, z, bits);
    call(ctx, func_0029A300, self, h, desc);
}
GUEST_FUNCTION_EU(0x0029A480, 0x78, func_0029A480) { fx_zinfo_table(ctx, self, 16, fx_msg_z16_range); }
GUEST_FUNCTION_EU(0x0029A4F8, 0x78, func_0029A4F8) { fx_zinfo_table(ctx, self, 32, fx_msg_z32_range); }

GUEST_FUNCTION_EU(0x0029A300, 0x20, func_0029A300) {
    u32 h = arg<0>(ctx), desc = arg<1>(ctx);
    call(ctx, func_0029B578, self, FxHandle::zinfo.get(ctx, h), (u32)FxCnvFrmDesc::frame.get(ctx, desc), FxHandle::table0.get(ctx, h));
}

// Reads the frame's depth range into two scratch words and builds from it. A frame without a
// record gets a table over the full range.
GUEST_FUNCTION_EU(0x0029B578, 0x50, func_0029B578) {
    u32 z = arg<0>(ctx), frame = arg<1>(ctx), t = arg<2>(ctx);
    Frame f(ctx, 16);
    call(ctx, func_0029B288, self, z, frame, f.at(0), f.at(4));
    call(ctx, func_0029B5C8, self, z, ld<u32>(ctx, f.at(0)), ld<u32>(ctx, f.at(4)), t);
}

GUEST_FUNCTION_EU(0x0029B5C8, 0xF8, func_0029B5C8) {
    u32 z = arg<0>(ctx), low = arg<1>(ctx), high = arg<2>(ctx), t = arg<3>(ctx);
    // The work area holds the finished table in its first 1024 bytes and the ramp of 256 words in
    // the next 1024, so it must have room for 2048 bytes.
    u32 ramp = t + 1024;
    // A 16-bit table fills only 512 bytes, so the rest stays zero. If the 16-bit converter reports
    // an error, the whole table stays zero.
    call(ctx, memset, self, t, 0u, 1024u);
    call(ctx, func_0029B438, self, z, low, high, ramp);
    u32 builder = FxZInfo::builder.get(ctx, z);
    // A builder set in the record replaces both converters. It gets the ramp, the table and the
    // near and far values, and the bit width is not consulted.
    if (builder != 0) {
        call_ptr(ctx, builder, self, ramp, t, FxZInfo::near_z.get(ctx, z), FxZInfo::far_z.get(ctx, z));
        return;
    }
    // Any width other than 16 takes the 32-bit converter.
    if (FxZInfo::bits.get(ctx, z) == 16) call(ctx, func_0029B6C0, self, z, ramp, t);
    else call(ctx, func_0029B750, self, z, ramp, t);
}

GUEST_FUNCTION_EU(0x0029B420, 0x18, func_0029B420) { jump(ctx, func_0029B438); }

// The ramp: 0 below the range, low, a rise of 207 steps, high, and 0x7FFFFFFF above.
GUEST_FUNCTION_EU(0x0029B438, 0x140, func_0029B438) {
    u32 low = arg<1>(ctx), high = arg<2>(ctx), r = arg<3>(ctx);
    // The most negative 32-bit value is replaced by the largest positive one, for either end of
    // the range.
    if (low == 0x80000000u) low = 0x7FFFFFFF;
    if (high == 0x80000000u) high = 0x7FFFFFFF;
    // The division drops the remainder. For the full range, 0x7FFFFFFF / 207 gives 10374317, so
    // entry 223 is 206 * 10374317 = 2137109302, and entry 224 takes high itself rather than a
    // rounded sum.
    u32 step = high == low ? 0 : (high - low) / 207u;
    for (u32 i = 0; i < 256; ++i) {
        poll(ctx);
        u32 v;
        // Entries 0 to 8 are 0, 9 to 16 are low, 17 to 223 rise, 224 to 239 are high and 240 to
        // 255 are the maximum. Entry 17 has a step count of 0, so the rise starts exactly at low.
        if (i < 9) v = 0;
        else if (i < 17) v = low;
        else if (i < 224) v = low + step * (i - 17);
        else if (i < 240) v = high;
        else v = 0x7FFFFFFF;
        st<u32>(ctx, r + 4 * i, v);
    }
}

// 16-bit Z: the ramp shifted, only with the direct-Z flag.
GUEST_FUNCTION_EU(0x0029B6C0, 0x90, func_0029B6C0) {
    u32 r = arg<1>(ctx), t = arg<2>(ctx);
    if (ld<s32>(ctx, fx_direct_z) != 1) return fx_error(ctx, self, fx_msg_z16_direct);
    for (u32 i = 0; i < 256; ++i) {
        poll(ctx);
        // Shifting by 15 keeps the top 16 of the ramp's 31 bits, so 0x7FFFFFFF becomes 0xFFFF.
        st<u16>(ctx, t + 2 * i, (u16)(ld<u32>(ctx, r + 4 * i) >> 15));
    }
}

// 32-bit Z: shifted with the direct-Z flag, else the reciprocal of the depth scaled by far.
GUEST_FUNCTION_EU(0x0029B750, 0x148, func_0029B750) {
    u32 z = arg<0>(ctx), r = arg<1>(ctx), t = arg<2>(ctx);
    bool direct = ld<s32>(ctx, fx_direct_z) == 1;
    f32 far_z = FxZInfo::far_z.get(ctx, z);
    for (u32 i = 0; i < 256; ++i) {
        poll(ctx);
        u32 x = ld<u32>(ctx, r + 4 * i);
        if (direct) {
            // Drops the low 7 bits and moves the other 24 to the top of the word: 0x7FFFFFFF
            // becomes 0xFFFFFF00.
            st<u32>(ctx, t + 4 * i, (x & 0x7FFFFF80u) << 1);
            continue;
        }
        // A depth of 0 would make the divisor below zero, so 1 stands in for it. The ramp entry is
        // changed as well as the local value.
        if (x == 0) {
            x = 1;
            st<u32>(ctx, r + 4 * i, 1);
        }
        // With the constants 2147483520 and 16777215, the result is 16777215 / (x * far /
        // 2147483520). For far 1.0, the largest depth gives about 16777215 and half that depth
        // about twice as much, so nearer samples get larger Z values.
        f32 d = fmul(fpu_clamp((f32)x), far_z);
        f32 q = fdiv(d, u2f(0x4EFFFFFFu));
        f32 v = fdiv(u2f(0x4B7FFFFFu), q);
        u32 out;
        // The float conversion yields a signed word, so values from 2^31 up are converted in two
        // parts: 3000000000 leaves a rest of 852516352, and setting the top bit restores it. From
        // 2^32 up the result stays at 0xFFFFFFFF.
        if (v >= 2147483648.0f) {
            f32 rest = fsub(v, 2147483648.0f);
            out = rest >= 2147483648.0f ? 0xFFFFFFFFu : 0x80000000u | (u32)cvt_w_s(rest);
        } else {
            out = (u32)cvt_w_s(v);
        }
        st<u32>(ctx, t + 4 * i, out);
    }
}

// Is the Z range set? Both near and far 0.0 (either sign) is not.
GUEST_FUNCTION_EU(0x0029B948, 0x30, func_0029B948) {
    u32 z = arg<0>(ctx);
    ret(ctx, FxZInfo::near_z.get(ctx, z) == 0.0f && FxZInfo::far_z.get(ctx, z) == 0.0f ? 0 : 1);
}

}  // namespace guest
