// Frames of a player: the SFD frame record turned into the application's frame record, the frame's
// attributes kept in the player, picture type and format mappings, and the release, frame sync and
// counters of the frames taken.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

// Translates between SFD frame records and the application's frame records, and keeps the counters
// that pair each taken frame with its release. For a new frame, mwPlyGetCurFrm first stores the
// attributes with func_0027ABE0 and then fills the application's record with func_0027A810, which
// maps format and type and derives frame numbers from times. The counters taken, released and
// skipped live in the player: mwPlyGetCurFrm raises taken and skipped, and mwPlyRelCurFrm settles
// taken against released.
GUEST_DECLARE_EU(func_0027AA60);
GUEST_DECLARE_EU(func_0027AA90);
GUEST_DECLARE_EU(func_0027AE50);
GUEST_DECLARE_EU(func_0027AEF8);
GUEST_DECLARE_EU(func_0027A5C8);

GUEST_FUNCTION_EU(0x0027A810, 0x1B8, func_0027A810) {
    namespace F = SfdFrameRecord;
    namespace O = MwFrameInfo;
    u32 player = arg<0>(ctx), rec = arg<1>(ctx), out = arg<2>(ctx);
    u32 format = call(ctx, func_0027AA90, self, F::picture_format.get(ctx, rec));
    u32 type = call(ctx, mwl_convPtypeFromSFD, self, F::picture_type.get(ctx, rec));
    Frame f(ctx, 16);
    // A failure is reported but does not stop the conversion: the rest of the record is still
    // filled in.
    if (call(ctx, func_00296370, self, mw_sfd(ctx, player), f.at(0)) != 0) mw_report(ctx, self, 0x004AF6F0);
    s32 r = ld<s32>(ctx, f.at(0));
    s32 unit = F::time_unit.get(ctx, rec);
    // Both times use the same rate and unit, so frame1 and frame2 can be compared with each other.
    u32 frame1 = call(ctx, func_0027AA60, self, F::time1.get(ctx, rec), r, unit);
    u32 frame2 = call(ctx, func_0027AA60, self, F::time2.get(ctx, rec), r, unit);
    O::buffer.set(ctx, out, F::buffer.get(ctx, rec));
    O::format.set(ctx, out, (s32)format);
    O::width.set(ctx, out, F::width.get(ctx, rec));
    O::height.set(ctx, out, F::height.get(ctx, rec));
    O::word16.set(ctx, out, F::word8.get(ctx, rec));
    O::word20.set(ctx, out, F::word12.get(ctx, rec));
    O::type.set(ctx, out, (s32)type);
    O::rate.set(ctx, out, r);
    O::frame1.set(ctx, out, (s32)frame1);
    O::time1.set(ctx, out, F::time1.get(ctx, rec));
    O::unit.set(ctx, out, unit);
    O::header.set(ctx, out, F::header_number.get(ctx, rec));
    O::frame2.set(ctx, out, (s32)frame2);
    O::time2.set(ctx, out, F::time2.get(ctx, rec));
    O::word56.set(ctx, out, F::word36.get(ctx, rec));
    O::word60.set(ctx, out, F::word40.get(ctx, rec));
    call(ctx, func_0027A9C8, self, player, rec, out);
    // The last 56 bytes are copied as seven doublewords without interpretation, so the two tails
    // must keep the same layout.
    for (u32 i = 0; i < 7; ++i) {
        poll(ctx);
        st<u64>(ctx, out + O::tail + 8 * i, ld<u64>(ctx, rec + F::tail + 8 * i));
    }
}

// A time in ticks of unit z as a frame number at r frames per 1000 s.
GUEST_FUNCTION_EU(0x0027AA60, 0x30, func_0027AA60) {
    s32 x = arg<0, s32>(ctx), y = arg<1, s32>(ctx), z = arg<2, s32>(ctx);
    // Computes x * y / (z * 1000): 60000 ticks at a unit of 30000 are 2 seconds, and at rate
    // 30000, which is 30 frames a second, that gives frame 60. The product with 1000 is formed
    // unsigned because signed overflow is undefined in C++; a unit up to 2147483 keeps it positive
    // as an s32.
    ret(ctx, (u32)sfd_muldiv(ctx, self, x, y, (s32)((u32)z * 1000u)));
}

// Formats 1 and 2 pass through and everything else, 0 included, becomes 3. Both directions share
// this mapping, so a value that has been through it once does not change again.
KV_INLINE u32 mw_frame_format(u32 f) { return f == 1 || f == 2 ? f : 3; }
GUEST_FUNCTION_EU(0x0027AA90, 0xA8, func_0027AA90) { ret(ctx, mw_frame_format(arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0027AE50, 0xA8, func_0027AE50) { ret(ctx, mw_frame_format(arg<0>(ctx))); }

// Types 1 to 4 have the same numbers on both sides. Any other value, such as 0 or 5, is reported
// with the direction's own message and replaced by 1, so the caller still gets a type in range.
KV_INLINE void mw_frame_type(GuestContext* ctx, u32 self, u32 message) {
    u32 t = arg<0>(ctx);
    if (t >= 1 && t <= 4) return ret(ctx, t);
    mw_report(ctx, self, message);
    ret(ctx, 1);
}
GUEST_UNLISTED_EU(mwl_convPtypeFromSFD) { mw_frame_type(ctx, self, 0x004AF710); }
GUEST_UNLISTED_EU(mwl_convPtypeToSFD) { mw_frame_type(ctx, self, 0x004AF770); }

// The frame's attributes kept for the conversions.
GUEST_FUNCTION_EU(0x0027ABE0, 0x48, func_0027ABE0) {
    namespace F = SfdFrameRecord;
    namespace P = MwPlayer;
    // These are copies, so the conversions can use them without the SFD record at hand; they
    // describe the latest frame only, since each call overwrites them. attr_h has no source in the
    // record and starts at 0 for every frame.
    u32 player = arg<0>(ctx), rec = arg<1>(ctx);
    P::attr_a.set(ctx, player, F::picture_structure.get(ctx, rec));
    P::attr_b.set(ctx, player, F::word92.get(ctx, rec));
    P::attr_c.set(ctx, player, F::progressive.get(ctx, rec));
    P::attr_d.set(ctx, player, F::byte109.get(ctx, rec));
    P::attr_e.set(ctx, player, F::byte110.get(ctx, rec));
    P::attr_f.set(ctx, player, F::word60.get(ctx, rec));
    P::attr_g.set(ctx, player, F::word64.get(ctx, rec));
    P::attr_h.set(ctx, player, 0);
}

// The application's frame record back into an SFD frame record.
GUEST_FUNCTION_EU(0x0027AD88, 0xC8, func_0027AD88) {
    namespace F = SfdFrameRecord;
    namespace O = MwFrameInfo;
    // The rate, both frame numbers, time2 and the tail of the application's record are not read,
    // so a change the application makes there does not reach the SFD record.
    u32 in = arg<0>(ctx), rec = arg<1>(ctx);
    F::buffer.set(ctx, rec, O::buffer.get(ctx, in));
    F::picture_format.set(ctx, rec, (s32)call(ctx, func_0027AE50, self, O::format.get(ctx, in)));
    F::width.set(ctx, rec, O::width.get(ctx, in));
    F::height.set(ctx, rec, O::height.get(ctx, in));
    F::word8.set(ctx, rec, O::word16.get(ctx, in));
    F::word12.set(ctx, rec, O::word20.get(ctx, in));
    F::picture_type.set(ctx, rec, (s32)call(ctx, mwl_convPtypeToSFD, self, O::type.get(ctx, in)));
    F::word20.set(ctx, rec, O::time1.get(ctx, in));
    F::time_unit.set(ctx, rec, O::unit.get(ctx, in));
    F::word36.set(ctx, rec, O::word56.get(ctx, in));
    F::word40.set(ctx, rec, O::word60.get(ctx, in));
    F::header_number.set(ctx, rec, O::header.get(ctx, in));
}

GUEST_FUNCTION_EU(0x0027AD50, 0x38, func_0027AD50) {
    u32 a0 = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx), out = arg<3>(ctx);
    // The upper 16 bytes of the frame receive the intermediate record, which is exactly what
    // func_0027AEF8 reads: three words and two halfwords.
    Frame f(ctx, 32);
    call(ctx, func_00289F60, self, a0, a1, a2, f.at(0x10));
    call(ctx, func_0027AEF8, self, f.at(0x10), out);
}

// Reorders a 16-byte record into six words. The halfwords are sign-extended, so 0xFFFF is stored
// as -1, and the one at +12 fills both of the last two words.
GUEST_FUNCTION_EU(0x0027AEF8, 0x30, func_0027AEF8) {
    u32 in = arg<0>(ctx), out = arg<1>(ctx);
    st<u32>(ctx, out + 0, ld<u32>(ctx, in + 8));
    st<u32>(ctx, out + 4, ld<u32>(ctx, in + 0));
    st<u32>(ctx, out + 8, ld<u32>(ctx, in + 4));
    st<s32>(ctx, out + 12, ld<s16>(ctx, in + 14));
    st<s32>(ctx, out + 16, ld<s16>(ctx, in + 12));
    st<s32>(ctx, out + 20, ld<s16>(ctx, in + 12));
}

// ---- Release, frame sync and counters --------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0027A520, 0xA8, mwPlySetFrmSync) {
    u32 player = arg<0>(ctx);
    s32 on = arg<1, s32>(ctx);
    if (mw_dead(ctx, self, player, 0x004AF660)) return;
    // Stored as given; mwPlyGetCurFrm tests it only against 0, and 0 lets it drop a frame when the
    // next one is ready.
    MwPlayer::frame_sync.set(ctx, player, on);
}

// A dead player answers 0, which cannot be told apart from frame sync being off.
GUEST_UNLISTED_EU(mwPlyGetFrmSync) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004AF690)) return ret(ctx, 0);
    ret(ctx, call(ctx, func_0027A5C8, self, player));
}

GUEST_FUNCTION_EU(0x0027A5C8, 0x8, func_0027A5C8) { ret(ctx, (u32)MwPlayer::frame_sync.get(ctx, arg<0>(ctx))); }

// Only the frame taken last, and only once.
GUEST_FUNCTION_EU(0x0027AF28, 0xA8, mwPlyRelCurFrm) {
    namespace P = MwPlayer;
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004AF798)) return;
    s32 taken = P::taken.get(ctx, player), released = P::released.get(ctx, player);
    u32 frame = P::frame.get(ctx, player);
    u32 h = call(ctx, mwPlyGetSfdHn, self, player);
    if (released < taken) {
        call(ctx, func_002933F0, self, h, frame);
        // taken is pulled back to match released: with taken 5 and released 3 both become 4, so a
        // second call without a new frame releases nothing. Setting only released would let the
        // same frame be released again.
        P::taken.set(ctx, player, released + 1);
        P::released.set(ctx, player, released + 1);
    }
}

// mwPlyGetCurFrm drops its frame only on an answer of exactly 1, so the 0 for a dead player also
// ends its loop.
GUEST_FUNCTION_EU(0x0027AFD0, 0x100, mwPlyIsNextFrmReady) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004AF7C8)) return ret(ctx, 0);
    ret(ctx, call(ctx, func_0028F730, self, call(ctx, mwPlyGetSfdHn, self, player)));
}

// Counts the frames mwPlyGetCurFrm released unseen while frame sync was 0.
GUEST_UNLISTED_EU(mwPlyGetNumSkipDisp) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004AF838)) return ret(ctx, 0);
    ret(ctx, (u32)MwPlayer::skipped.get(ctx, player));
}

GUEST_UNLISTED_EU(mwPlyGetNumRemainFrm) {
    u32 player = arg<0>(ctx);
    if (mw_dead(ctx, self, player, 0x004AF898)) return ret(ctx, 0);
    ret(ctx, call(ctx, func_0028F5F0, self, call(ctx, mwPlyGetSfdHn, self, player)));
}

// Gives released + 1 while a frame is still held, released when the counters agree, and 0 if
// released is ahead: taken 4 with released 3 gives 4, and so does 4 with 4, but 4 with 5 gives 0.
GUEST_FUNCTION_EU(0x0027B0D0, 0x68, func_0027B0D0) {
    u32 player = arg<0>(ctx);
    s32 taken = MwPlayer::taken.get(ctx, player), released = MwPlayer::released.get(ctx, player);
    ret(ctx, released < taken ? (u32)(released + 1) : released == taken ? (u32)released : 0);
}

}  // namespace guest
