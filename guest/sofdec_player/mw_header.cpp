// What a movie holds, from the start of its data: the header information record, the readers of
// the header block it shares with the header call-back, and the player's ring of the attributes of
// the last eight header blocks its stream brought.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

// Reads header blocks in two ways that share the same field readers. On request, mwPlyGetHdrInf
// parses the start of the data into a 44-byte record. During playback, the call-back that
// func_0027B438 registers stores each readable block's attributes in the player's ring, where the
// current frame's entry is later looked up by header number. func_0027B3B8 empties the ring and
// puts the counters back to zero. A block opened with func_002985C8 must be given back through
// func_00298690 on every way out.
GUEST_DECLARE_EU(func_0027A1E8);
GUEST_DECLARE_EU(func_0027A238);
GUEST_DECLARE_EU(func_0027B180);
GUEST_DECLARE_EU(func_0027B358);
GUEST_DECLARE_EU(func_0027B388);
GUEST_DECLARE_EU(func_0027B690);
GUEST_DECLARE_EU(func_0027B6A8);
GUEST_DECLARE_EU(func_0027B710);
GUEST_DECLARE_EU(func_0027B728);
GUEST_DECLARE_EU(func_0027B790);

inline constexpr u32 mw_compo_cases = 0x004AF870;  // nine case entries of func_0027B2E0

GUEST_FUNCTION_EU(0x0027A020, 0x1C8, mwPlyGetHdrInf) {
    u32 b = arg<0>(ctx), r = arg<2>(ctx);
    s32 s = arg<1, s32>(ctx);
    // These two refusals leave the caller's record untouched. Past them it is always written, with
    // zeros when the header is not recognised.
    if (b == 0 || r == 0) return mw_report(ctx, self, 0x004AF5D8);
    if (s <= 0) return mw_report(ctx, self, 0x004AF600);
    Frame f(ctx, 0x90);
    // The 44-byte record at 0x10 ends at 0x3C, just below the header record at 0x40, so it can
    // grow by only one word before the two overlap.
    u32 l = f.at(0x10), h = f.at(0x40);
    call(ctx, memset, self, l, 0u, 44u);
    call(ctx, func_00285F50, self, b, s, h);
    if (ld<u8>(ctx, h) != 0 && ld<u8>(ctx, h + 1) != 0) {
        st<u32>(ctx, l + 4, call(ctx, func_0027A1E8, self, h));
        st<u32>(ctx, l + 8, ld<u32>(ctx, h + 20));
        st<u32>(ctx, l + 12, ld<u32>(ctx, h + 24));
        st<u32>(ctx, l + 16, ld<u32>(ctx, h + 32));
        st<u32>(ctx, l + 36, ld<u32>(ctx, h + 44));
        // The byte is sign-extended to a full word, so 0xFF is stored as -1.
        st<s32>(ctx, l + 40, ld<s8>(ctx, h + 40));
        call(ctx, func_0027B180, self, b, s, l);
        // This must come last, because func_0027A238 judges the record by the kind at +4 and the
        // rate at +36, which have to be filled in by then.
        st<u32>(ctx, l, call(ctx, func_0027A238, self, l));
    }
    sfd_copy(ctx, r, l, 44);
}

// The stream kind from the header record's presence words.
GUEST_FUNCTION_EU(0x0027A1E8, 0x50, func_0027A1E8) {
    u32 h = arg<0>(ctx);
    bool a = ld<u32>(ctx, h + 4) != 0, v = ld<u32>(ctx, h + 8) != 0, c = ld<u32>(ctx, h + 12) != 0;
    if (a) return ret(ctx, c ? 1 : 3);
    ret(ctx, v && !c ? 2 : 0);
}

// Kinds 0 and 2 give 0 and kind 3 gives 1 whatever the rate. Only kind 1 looks at the rate: 48000
// or 0 gives 1, while 44100 gives 0.
GUEST_FUNCTION_EU(0x0027A238, 0x78, func_0027A238) {
    u32 l = arg<0>(ctx);
    s32 kind = ld<s32>(ctx, l + 4), rate = ld<s32>(ctx, l + 36);
    if (kind == 0 || kind == 2) return ret(ctx, 0);
    if (kind == 1) return ret(ctx, rate == 0 || rate == 6000 || rate == 12000 || rate == 24000 || rate == 48000 ? 1 : 0);
    ret(ctx, 1);
}

// Four facts of the header block at B + 2048, or else at B + 4096.
GUEST_FUNCTION_EU(0x0027B180, 0x120, func_0027B180) {
    u32 b = arg<0>(ctx), s = arg<1>(ctx), l = arg<2>(ctx);
    // Set before the first return, so that data too short for a block still reads as -1 here; the
    // three words after it then keep the zeros of the caller's memset.
    st<s32>(ctx, l + 20, -1);
    if (s < 2048 || b == 0) return;
    Frame f(ctx, 16);
    for (u32 k = 1; k <= 2; ++k) {
        poll(ctx);
        u32 r = call(ctx, func_002985C8, self, b + 2048 * k, s - 2048 * k);
        // Nothing was opened at this place, so there is nothing to give back and the next place is
        // tried.
        if (r == 0) continue;
        // A block that opens but fails this test is given back before the loop moves on. The -1
        // values stand unless the second place succeeds.
        if (call(ctx, func_002987E0, self, r, f.at(0)) == 0 || ld<u32>(ctx, f.at(0)) == 0) {
            st<s32>(ctx, l + 20, -1);
            st<s32>(ctx, l + 24, -1);
            call(ctx, func_00298690, self, r);
            continue;
        }
        st<u32>(ctx, l + 20, call(ctx, func_0027B150, self, r));
        st<u32>(ctx, l + 24, call(ctx, func_0027B2E0, self, r));
        st<u32>(ctx, l + 28, call(ctx, func_0027B388, self, r));
        st<u32>(ctx, l + 32, call(ctx, func_0027B358, self, r));
        call(ctx, func_00298690, self, r);
        // The first good block wins; the one at 4096 is read only when the one at 2048 fails.
        return;
    }
}

// A reader of the header block, -1 when it refuses.
KV_INLINE void mw_header_field(GuestContext* ctx, u32 self, GuestFunction reader) {
    u32 r = arg<0>(ctx);
    Frame f(ctx, 16);
    if (call(ctx, reader, self, r, f.at(0)) == 0) return ret(ctx, (u32)-1);
    ret(ctx, ld<u32>(ctx, f.at(0)));
}
GUEST_FUNCTION_EU(0x0027B150, 0x30, func_0027B150) { mw_header_field(ctx, self, func_002991E8); }
GUEST_FUNCTION_EU(0x0027B358, 0x30, func_0027B358) { mw_header_field(ctx, self, func_00298FF0); }
GUEST_FUNCTION_EU(0x0027B388, 0x30, func_0027B388) { mw_header_field(ctx, self, func_00299040); }

// The composition mode of the video stream, through the program's case table.
GUEST_FUNCTION_EU(0x0027B2E0, 0x78, func_0027B2E0) {
    auto mode_of = [&](u32 offset) -> u32 {
        switch (offset) {
        case 0x50: return 33;
        case 0x58: return 81;
        case 0x60: return 97;
        case 0x68: return 17;
        default: return 0;
        }
    };
    if (entry != 0 && mode_of(entry - self) != 0) return ret(ctx, mode_of(entry - self));
    u32 r = arg<0>(ctx);
    Frame f(ctx, 16);
    // Mode 17 is the default both when the reader refuses and when the index lies past the nine
    // table entries; the unsigned comparison also catches a negative index.
    if (call(ctx, func_00299B10, self, r, 224u, f.at(0)) == 0) return ret(ctx, 17);
    u32 x = ld<u32>(ctx, f.at(0));
    if (x >= 9) return ret(ctx, 17);
    u32 target = ld<u32>(ctx, mw_compo_cases + 4 * x);
    // The table is read from guest memory, so its targets are checked and not assumed. The
    // subtraction is unsigned, so a target below the function wraps to a large number and fails
    // too; a target that is not one of the four known cases is jumped to as guest code.
    if (target - self < 0x70 && mode_of(target - self) != 0) return ret(ctx, mode_of(target - self));
    jump_ptr(ctx, target);
}
GUEST_ENTRY_EU(0x0027B330, func_0027B2E0);
GUEST_ENTRY_EU(0x0027B338, func_0027B2E0);
GUEST_ENTRY_EU(0x0027B340, func_0027B2E0);
GUEST_ENTRY_EU(0x0027B348, func_0027B2E0);

// Gives 1 only when the first reader succeeds with a nonzero value and the second yields 3. A
// refusal counts as 0 here, not as the -1 of mw_header_field.
GUEST_FUNCTION_EU(0x0027B5C0, 0x68, func_0027B5C0) {
    u32 r = arg<0>(ctx);
    Frame f(ctx, 16);
    if (call(ctx, func_002988D0, self, r, 224u, f.at(0)) == 0 || ld<u32>(ctx, f.at(0)) == 0) return ret(ctx, 0);
    if (call(ctx, func_002997C8, self, r, 224u, f.at(4)) == 0) return ret(ctx, 0);
    ret(ctx, ld<s32>(ctx, f.at(4)) == 3 ? 1 : 0);
}

// ---- The header attribute ring --------------------------------------------------------------------------------
namespace MwHeaderAttr {
// Five words make up an entry. func_0027B690, func_0027B710 and func_0027B790 read it by the plain
// offsets 8, 12 and 16, so a change of layout must reach them as well.
constexpr u32 size_of = 20;
constexpr Field<s32, 0> used;
constexpr Field<s32, 4> number;
constexpr Field<s32, 8> extended;
constexpr Field<s32, 12> word;
constexpr Field<s32, 16> compo;
}  // namespace MwHeaderAttr
// The index is not checked; callers must keep it within 0 to 7.
KV_INLINE u32 mw_header_entry(u32 player, u32 k) { return player + MwPlayer::ring + MwHeaderAttr::size_of * k; }

GUEST_FUNCTION_EU(0x0027B438, 0x50, func_0027B438) {
    u32 player = arg<0>(ctx), h = mw_sfd(ctx, player);
    // Setting 75 takes the guest address of func_0027B488 and setting 76 the player, which the
    // call-back needs as its first argument.
    call(ctx, func_00294740, self, h, 75u, 0x0027B488u);
    call(ctx, func_00294740, self, h, 76u, player);
}

// The header call-back: every header block numbered, its attributes recorded.
GUEST_FUNCTION_EU(0x0027B488, 0x138, func_0027B488) {
    namespace P = MwPlayer;
    u32 player = arg<0>(ctx), b = arg<1>(ctx), s = arg<2>(ctx);
    // Counted before any check, so a block that is then refused still uses up a number.
    P::headers.set(ctx, player, P::headers.get(ctx, player) + 1);
    if (s < 2048 || b == 0) return;
    u32 r = call(ctx, func_002985C8, self, b, s);
    if (r == 0) return;
    Frame f(ctx, 16);
    if (call(ctx, func_002987E0, self, r, f.at(0)) == 0 || ld<u32>(ctx, f.at(0)) == 0) {
        call(ctx, func_00298690, self, r);
        return;
    }
    // All three values are read while the block is open, since it is given back at the end.
    s32 a = (s32)call(ctx, func_0027B5C0, self, r), w = (s32)call(ctx, func_0027B150, self, r), m = (s32)call(ctx, func_0027B2E0, self, r);
    u32 k = (u32)P::ring_next.get(ctx, player) & 7;  // the ring holds eight
    u32 e = mw_header_entry(player, k);
    // The counter has already been raised, so the first block gets number 0.
    MwHeaderAttr::number.set(ctx, e, P::headers.get(ctx, player) - 1);
    MwHeaderAttr::extended.set(ctx, e, a);
    MwHeaderAttr::word.set(ctx, e, w);
    MwHeaderAttr::compo.set(ctx, e, m);
    MwHeaderAttr::used.set(ctx, e, 1);
    // After slot 7 comes slot 0, so the ninth recorded block overwrites the first.
    P::ring_next.set(ctx, player, (s32)((k + 1) % 8));
    call(ctx, func_00298690, self, r);
}

GUEST_FUNCTION_EU(0x0027B3B8, 0x80, func_0027B3B8) {
    namespace P = MwPlayer;
    u32 player = arg<0>(ctx);
    P::headers.set(ctx, player, 0);
    P::frame_header.set(ctx, player, 0);
    P::ring_next.set(ctx, player, 0);
    for (u32 k = 0; k < 8; ++k) {
        poll(ctx);
        u32 e = mw_header_entry(player, k);
        MwHeaderAttr::used.set(ctx, e, 0);
        MwHeaderAttr::number.set(ctx, e, 0);
        MwHeaderAttr::extended.set(ctx, e, 0);
        MwHeaderAttr::word.set(ctx, e, 0);
        // An emptied entry holds 17, the same default that func_0027B2E0 and func_0027B728 fall
        // back to.
        MwHeaderAttr::compo.set(ctx, e, 17);
    }
    // The reset ends by passing the player and 0 to func_0027ED08, which hands them on to the Fx
    // layer.
    set_reg(ctx, A0, player);
    set_reg(ctx, A1, 0);
    jump(ctx, func_0027ED08);
}

// The current frame's header entry (its number modulo 8), or the default when it is empty.
KV_INLINE void mw_header_current(GuestContext* ctx, u32 self, GuestFunction reader, u32 fallback) {
    u32 player = arg<0>(ctx);
    // Number 10 gives slot 2. The remainder is signed, so a negative number gives a negative one,
    // which the mask brings back into 0 to 7: -1 becomes 7.
    u32 k = (u32)rem32(MwPlayer::frame_header.get(ctx, player), 8) & 7;
    if (MwHeaderAttr::used.get(ctx, mw_header_entry(player, k)) == 0) return ret(ctx, fallback);
    ret(ctx, call(ctx, reader, self, player, k));
}
// The fallbacks match what func_0027B3B8 writes into an empty entry: 0 for the first two and 17
// for the composition mode.
GUEST_FUNCTION_EU(0x0027B628, 0x68, func_0027B628) { mw_header_current(ctx, self, func_0027B690, 0); }
GUEST_FUNCTION_EU(0x0027B6A8, 0x68, func_0027B6A8) { mw_header_current(ctx, self, func_0027B710, 0); }
GUEST_FUNCTION_EU(0x0027B728, 0x68, func_0027B728) { mw_header_current(ctx, self, func_0027B790, 17); }
GUEST_FUNCTION_EU(0x0027B690, 0x18, func_0027B690) { ret(ctx, ld<u32>(ctx, mw_header_entry(arg<0>(ctx), arg<1>(ctx)) + 8)); }
GUEST_FUNCTION_EU(0x0027B710, 0x18, func_0027B710) { ret(ctx, ld<u32>(ctx, mw_header_entry(arg<0>(ctx), arg<1>(ctx)) + 12)); }
GUEST_FUNCTION_EU(0x0027B790, 0x18, func_0027B790) { ret(ctx, ld<u32>(ctx, mw_header_entry(arg<0>(ctx), arg<1>(ctx)) + 16)); }
GUEST_FUNCTION_EU(0x0027B138, 0x18, func_0027B138) { jump(ctx, func_0027B6A8); }
// Modes 81 and 97 stay distinct in the ring but are both given out as 65 here; others pass
// unchanged. mwPlyFxSetCompoMode uses this to settle mode 0.
GUEST_FUNCTION_EU(0x0027B2A0, 0x40, func_0027B2A0) {
    u32 m = call(ctx, func_0027B728, self, arg<0>(ctx));
    ret(ctx, m == 81 || m == 97 ? 65 : m);
}
GUEST_FUNCTION_EU(0x0027B7A8, 0x68, func_0027B7A8) { ret(ctx, (u32)MwPlayer::frame_header.get(ctx, arg<0>(ctx))); }

}  // namespace guest
