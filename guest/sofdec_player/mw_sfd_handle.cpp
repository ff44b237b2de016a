// The SFD handle of a player: every buffer of the video and SFD layers sized from the creation
// parameters and taken from the work area, the decoder's set-up records, the SfdCreateParams from
// the stream mode's template, the handle and its error callback. Stream modes other than 1 to 3
// have no template and are refused as a refused handle creation.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

// Forward declarations: the creation below calls these before their bodies appear, and
// func_002795B8 is defined in mw_setup.cpp.
GUEST_DECLARE_EU(func_00278BF0);
GUEST_DECLARE_EU(func_00278D00);
GUEST_DECLARE_EU(func_00279580);
GUEST_DECLARE_EU(func_002795B8);

inline constexpr u32 mw_sizes = 0x0052B520;  // +0 aligned input buffer, then s1 .. s4, totals, s6, s5
inline constexpr u32 mw_s1 = 0x0052B524, mw_s2 = 0x0052B528, mw_s3 = 0x0052B52C, mw_s4 = 0x0052B530;
inline constexpr u32 mw_s5 = 0x0052B540, mw_s6 = 0x0052B53C;
// The set-up records and the size words are single blocks at fixed guest addresses, shared by all
// players. Each creation overwrites them, so two creations must not interleave.
inline constexpr u32 mw_decoder_setup = 0x0040E1E0;
inline constexpr u32 mw_mode1_setup = 0x0040E208;
// Indexed by stream mode minus 1, hence the range check before use.
inline constexpr u32 mw_templates[3] = {0x0040E108, 0x0040E150, 0x0040E198};
inline constexpr u32 mw_ring_reserve_word = 0x0040E224;
inline constexpr u32 mw_supplied_count_word = 0x0040E228;
inline constexpr u32 mw_supplied_size_word = 0x0040E22C;
// A count word of 0 means that buffers come from the work area. Otherwise this table supplies
// them: entries 0 and 1 for the decoder's work, entries from 2 on for the pictures, with one size
// word covering them all.
inline constexpr u32 mw_supplied_buffers = 0x0052B548;
inline constexpr u32 mw_extra_modes = 0x004AF240;  // six case entries of func_00279580
inline constexpr u32 k_mw_decoder_work2 = 540880;

namespace MwSfdHandleFrame {
// The areas are packed: the 16 picture addresses end at 0xA0, exactly where sizes begins. A 17th
// address would overwrite w, which is why func_00278D00 refuses larger counts.
constexpr u32 size_of = 0x110;
constexpr u32 params = 0x10;    // SfdCreateParams, 68 bytes
constexpr u32 decoder = 0x58;   // two addresses
constexpr u32 pictures = 0x60;  // 16 addresses
constexpr u32 sizes = 0xA0;     // w, x, y and the picture geometry
}  // namespace MwSfdHandleFrame

GUEST_FUNCTION_EU(0x00278E68, 0x718, func_00278E68) {
    namespace F = MwSfdHandleFrame;
    namespace C = SfdCreateParams;
    u32 player = arg<0>(ctx), q = arg<1>(ctx);
    Frame f(ctx, F::size_of);
    u32 params = f.at(F::params), decoder = f.at(F::decoder), pictures = f.at(F::pictures), sizes = f.at(F::sizes);
    call(ctx, func_002786B0, self, q, mw_s1, mw_s2, mw_s3, mw_s4, mw_s5, mw_s6);
    call(ctx, func_002787E8, self, q, 0x0052B534u, 0x0052B538u);
    call(ctx, func_00278938, self, q, sizes, sizes + 4);
    u32 w = ld<u32>(ctx, sizes), x = ld<u32>(ctx, sizes + 4);
    u32 y = call(ctx, func_00278958, self);
    u32 s1 = ld<u32>(ctx, mw_s1), s2 = ld<u32>(ctx, mw_s2), s3 = ld<u32>(ctx, mw_s3), s4 = ld<u32>(ctx, mw_s4);
    // One allocation holds the three areas s2, s3 and s4. Each of these two blocks has 64 spare
    // bytes. All allocations are made first and tested together further down.
    u32 a = call(ctx, MWSFD_Malloc, self, player, s2 + s3 + s4 + 64);
    u32 b = call(ctx, MWSFD_Malloc, self, player, s1 + 64);
    s32 r1 = (s32)call(ctx, func_00278BF0, self, player, q, decoder);
    s32 r2 = (s32)call(ctx, func_00278D00, self, player, q, pictures);
    s32 mode = MwCreateParams::stream_mode.get(ctx, q);
    u32 e5 = 0, e6 = 0;
    if (call(ctx, func_00279580, self, mode) == 1) {
        e5 = call(ctx, MWSFD_Malloc, self, player, ld<u32>(ctx, mw_s5));
        e6 = call(ctx, MWSFD_Malloc, self, player, ld<u32>(ctx, mw_s6));
    }
    u32 u = call(ctx, MWSFD_Malloc, self, player, 2048u);
    u32 k = call(ctx, MWSFD_Malloc, self, player, w);
    u32 xb = call(ctx, MWSFD_Malloc, self, player, x);
    u32 yb = call(ctx, MWSFD_Malloc, self, player, y);
    if (a == 0 || b == 0 || r1 != 0 || r2 != 0 || u == 0 || k == 0 || yb == 0 || xb == 0) {
        mw_report(ctx, self, 0x004AF1A0);
        call(ctx, func_0027A498, self, player);
        return ret(ctx, 0);
    }
    // The extra buffers have a test of their own because 0 is their normal value in modes that do
    // not need them.
    if (call(ctx, func_00279580, self, mode) == 1 && (e5 == 0 || e6 == 0)) {
        mw_report(ctx, self, 0x004AF1C0);
        call(ctx, func_0027A498, self, player);
        return ret(ctx, 0);
    }
    // Rounds the input buffer up to a 64-byte boundary. With b = 0x1010 the result is 0x1040; the
    // shift is at most 63 bytes, so the 64 spare ones cover it and s1 bytes remain usable.
    u32 input = (b + 63) & ~63u;
    st<u32>(ctx, mw_sizes, input);
    u32 geo = sizes + 16;
    call(ctx, func_00278798, self, q, geo, geo + 4, geo + 8, geo + 12);
    s32 width = ld<s32>(ctx, geo), height = ld<s32>(ctx, geo + 4);
    st<s32>(ctx, mw_decoder_setup + 0, ld<s32>(ctx, geo + 8));
    st<s32>(ctx, mw_decoder_setup + 4, ld<s32>(ctx, geo + 12));
    st<s32>(ctx, mw_decoder_setup + 8, width);
    st<s32>(ctx, mw_decoder_setup + 12, height);
    st<s32>(ctx, mw_decoder_setup + 16, 0);
    st<s32>(ctx, mw_decoder_setup + 20, width);
    st<s32>(ctx, mw_decoder_setup + 24, height);
    st<s32>(ctx, mw_decoder_setup + 28, MwCreateParams::pictures.get(ctx, q));
    st<s32>(ctx, mw_decoder_setup + 32, 0);
    // Stored in every mode, so the record does not keep addresses from an earlier creation; it is
    // handed over in mode 1 only.
    st<u32>(ctx, mw_mode1_setup + 8, e5);
    st<u32>(ctx, mw_mode1_setup + 24, e6);
    s32 reserve = ld<s32>(ctx, mw_ring_reserve_word);
    if (mode < 1 || mode > 3) {  // no template: the handle cannot be described
        call(ctx, func_0027BCE8, self, (u32)-305);
        mw_report(ctx, self, 0x004AF1E0);
        return ret(ctx, 0);
    }
    sfd_copy(ctx, params, mw_templates[mode - 1], C::size_of);
    // Mode 2 fixes the ring's reserve at 2048, while the create parameters below still take the
    // word's value. The reserve is cut from s1: 98304 bytes leave a ring of 96256.
    s32 ring_reserve = mode == 2 ? 2048 : reserve;
    MwPlayer::ring_buffer.set(ctx, player, input);
    MwPlayer::ring_reserve.set(ctx, player, ring_reserve);
    MwPlayer::ring_size.set(ctx, player, (s32)s1 - ring_reserve);
    s32 s2v = ld<s32>(ctx, mw_s2);
    if (s2v != 0) {
        if (reserve == 0) {  // the guest's division would trap
            call(ctx, func_0027BCE8, self, (u32)-305);
            mw_report(ctx, self, 0x004AF1E0);
            return ret(ctx, 0);
        }
        // Rounds s2 down to a multiple of reserve: 10000 with a reserve of 4096 loses 1808 and
        // becomes 8192. The block was allocated with the unrounded size, so the smaller value
        // still fits.
        s2v -= rem32(s2v, reserve);
        st<s32>(ctx, mw_s2, s2v);
    }
    u32 format = call(ctx, func_002788E8, self, MwCreateParams::format.get(ctx, q));
    // Only the fields that depend on this player are patched over the template copy; the words at
    // +0 and +20 to +36 keep the template's values.
    st<u32>(ctx, params + 4, a);
    st<s32>(ctx, params + 8, s2v);
    st<u32>(ctx, params + 12, s3);
    st<u32>(ctx, params + 16, s4);
    st<s32>(ctx, params + 40, reserve);
    st<s32>(ctx, params + 44, MwCreateParams::pictures.get(ctx, q));
    st<s32>(ctx, params + 48, MwCreateParams::width.get(ctx, q));
    st<s32>(ctx, params + 52, MwCreateParams::height.get(ctx, q));
    st<u32>(ctx, params + 56, format);
    st<u32>(ctx, params + 60, k);
    st<u32>(ctx, params + 64, w);
    // The decoder gets its buffers before the handle is created. Both address arrays live in this
    // function's frame, so the pointers to them are good only until it returns.
    call(ctx, func_00289DD0, self, mw_decoder_setup, decoder, pictures);
    if (mode == 1) call(ctx, func_00282370, self, mw_mode1_setup);
    call(ctx, func_002904C0, self, 1u);
    u32 h = call(ctx, func_00292568, self, params, 0u);
    if (h == 0) {
        call(ctx, func_0027BCE8, self, (u32)-305);
        mw_report(ctx, self, 0x004AF1E0);
        return ret(ctx, 0);
    }
    if (call(ctx, func_00287A58, self, h, 0x0027BE00u, player) != 0) {
        call(ctx, func_0027BCE8, self, (u32)-303);
        mw_report(ctx, self, 0x004AF210);
        return ret(ctx, 0);
    }
    // This buffer is where mwPlyStartFnameLp reads the file name from when it enters it in the
    // seamless list.
    MwPlayer::name.set(ctx, player, yb);
    MwPlayer::name_size.set(ctx, player, y);
    call(ctx, func_002795B8, self, player, u, 2048u, 64u);
    ret(ctx, h);
}

// The video decoder's two work buffers.
GUEST_FUNCTION_EU(0x00278BF0, 0x110, func_00278BF0) {
    u32 player = arg<0>(ctx), q = arg<1>(ctx), out = arg<2>(ctx);
    // Four and a half bytes per pixel plus a fixed part: 640 x 448 gives 1290240 + 10304 =
    // 1300544.
    s32 d1 = (s32)((u32)MwCreateParams::width.get(ctx, q) * (u32)MwCreateParams::height.get(ctx, q) * 9u) / 2 + 10304;
    s32 d2 = (s32)k_mw_decoder_work2;
    s32 count = ld<s32>(ctx, mw_supplied_count_word), size = ld<s32>(ctx, mw_supplied_size_word);
    u32 b0 = 0, b1 = 0;
    if (count == 0) {
        b0 = call(ctx, MWSFD_Malloc, self, player, d1);
        b1 = call(ctx, MWSFD_Malloc, self, player, d2);
    } else if (count >= 2 && d1 <= size && d2 <= size) {
        b0 = ld<u32>(ctx, mw_supplied_buffers);
        b1 = ld<u32>(ctx, mw_supplied_buffers + 4);
    }
    st<u32>(ctx, out, b0);
    st<u32>(ctx, out + 4, b1);
    ret(ctx, b0 != 0 && b1 != 0 ? 0 : (u32)-1);
}

// The picture buffers: at most the 16 the creation's array holds.
GUEST_FUNCTION_EU(0x00278D00, 0x168, func_00278D00) {
    u32 player = arg<0>(ctx), q = arg<1>(ctx), out = arg<2>(ctx);
    s32 n = MwCreateParams::pictures.get(ctx, q);
    if (n > 16) {
        // The counter limits the log line to the first refusal; later ones still return -1.
        static u32 told;
        if (!told++) log_line("sofdec", "player creation: %d picture buffers, the creation holds 16", n);
        return ret(ctx, (u32)-1);
    }
    u32 format = call(ctx, func_002788E8, self, MwCreateParams::format.get(ctx, q));
    // Counts whole 16 x 16 blocks, so a remainder in width or height is dropped. 640 x 448 has 40
    // x 28 = 1120 blocks, hence 430144 bytes at 384 per block or 1146944 at 1024, the 64 extra
    // bytes included.
    s32 m = (MwCreateParams::width.get(ctx, q) / 16) * (MwCreateParams::height.get(ctx, q) / 16);
    s32 size = m * (format == 2 ? 1024 : 384) + 64;
    s32 count = ld<s32>(ctx, mw_supplied_count_word);
    bool missing = false;
    if (count == 0) {
        // The loop goes on after a failed allocation, so every one of the n slots is written and
        // none is left with old frame contents.
        for (s32 i = 0; i < n; ++i) {
            poll(ctx);
            u32 p = call(ctx, MWSFD_Malloc, self, player, size);
            st<u32>(ctx, out + 4 * (u32)i, p);
            if (p == 0) missing = true;
        }
        return ret(ctx, missing ? (u32)-1 : 0);
    }
    // Two more than n are required because the first two entries belong to func_00278BF0; 8
    // pictures need a count of at least 10.
    if (count < n + 2 || ld<s32>(ctx, mw_supplied_size_word) < size) return ret(ctx, (u32)-1);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 p = ld<u32>(ctx, mw_supplied_buffers + 8 + 4 * (u32)i);
        st<u32>(ctx, out + 4 * (u32)i, p);
        if (p == 0) missing = true;
    }
    ret(ctx, missing ? (u32)-1 : 0);
}

// Whether the stream mode needs the two extra buffers, through the program's case table.
GUEST_FUNCTION_EU(0x00279580, 0x38, func_00279580) {
    // These two offsets are the case bodies of the guest's switch. Arriving at one of them
    // directly gives its answer without looking at the mode.
    if (entry == self + 0x28) return ret(ctx, 0);
    if (entry == self + 0x30) return ret(ctx, 1);
    u32 mode = arg<0>(ctx);
    // The comparison is unsigned, so a negative mode also lands here and gets 1 instead of
    // indexing outside the six-entry table.
    if (mode > 5) return ret(ctx, 1);
    u32 target = ld<u32>(ctx, mw_extra_modes + 4 * mode);
    if (target == self + 0x28) return ret(ctx, 0);
    if (target == self + 0x30) return ret(ctx, 1);
    // A table entry that is neither of the known cases is followed as a guest address.
    jump_ptr(ctx, target);
}
// Registers the two case bodies as entry points of their own, which is what makes the tests on
// entry above reachable.
GUEST_ENTRY_EU(0x002795A8, func_00279580);
GUEST_ENTRY_EU(0x002795B0, func_00279580);

}  // namespace guest
