// The time sources of an SFD handle: none, the frame clock, the caller's own time, the user's
// time function and the external clock; and their setters.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// Answers "what time is it" for a handle as a count and a unit written through two pointers. The
// source functions first ask func_00295A48 whether the handle is playing; if not, the answer is -1
// with unit 1, while -2 with unit 1 means playing but without a time. The functions sit in the
// slots that func_00295E50 fills, and the setters choose a slot by passing setting 15 and its
// number to func_00294868. The external clock also keeps its last reading and a running count in
// the handle's timing record between calls.
KV_INLINE void sfd_time_source_put(GuestContext* ctx, u32 pc, u32 pu, s32 count, s32 unit) {
    st<s32>(ctx, pc, count);
    st<s32>(ctx, pu, unit);
}

// Playing test: states 4 and 6, also negated by an error report.
GUEST_FUNCTION_EU(0x00295A48, 0x50, func_00295A48) {
    s32 s = SfdHandle::state.get(ctx, arg<0>(ctx));
    if (s == 4 || s == -4 || s == 6 || s == -6) return ret(ctx, 1);
    // The test writes the not-playing answer itself, so a caller that gets 0 may return at once,
    // as the external clock does.
    sfd_time_source_put(ctx, arg<1>(ctx), arg<2>(ctx), -1, 1);
    ret(ctx, 0);
}

// Slot 0, no time source: it yields only the two special counts, -2 while playing and -1
// otherwise.
GUEST_FUNCTION_EU(0x00295888, 0x48, func_00295888) {
    u32 h = arg<0>(ctx), pc = arg<1>(ctx), pu = arg<2>(ctx);
    if (call(ctx, func_00295A48, self, h, pc, pu) != 0) sfd_time_source_put(ctx, pc, pu, -2, 1);
    else sfd_time_source_put(ctx, pc, pu, -1, 1);
    ret(ctx, 0);
}

// Slot 1: the frame clock as count, with the unit read from the library's global word at each call
// rather than stored with the handle.
GUEST_FUNCTION_EU(0x002958D0, 0x60, func_002958D0) {
    u32 h = arg<0>(ctx), pc = arg<1>(ctx), pu = arg<2>(ctx);
    if (call(ctx, func_00295A48, self, h, pc, pu) != 0)
        sfd_time_source_put(ctx, pc, pu, SfdTimingRecord::frame_clock.get(ctx, sfd_timing(h)), ld<s32>(ctx, sfd_time_unit));
    else sfd_time_source_put(ctx, pc, pu, -1, 1);
    ret(ctx, 0);
}

// Slot 3: while the handle plays, both outputs are left untouched, so the pair the caller put
// there beforehand stands as the time.
GUEST_FUNCTION_EU(0x00295930, 0x20, func_00295930) {
    u32 h = arg<0>(ctx), pc = arg<1>(ctx), pu = arg<2>(ctx);
    if (call(ctx, func_00295A48, self, h, pc, pu) == 0) sfd_time_source_put(ctx, pc, pu, -1, 1);
    ret(ctx, 0);
}

// The external clock, accumulated across its wraps.
GUEST_FUNCTION_EU(0x00295950, 0xF8, func_00295950) {
    u32 h = arg<0>(ctx), pc = arg<1>(ctx), pu = arg<2>(ctx);
    if (call(ctx, func_00295A48, self, h, pc, pu) == 0) return ret(ctx, 0);
    u32 f = SfdTimingRecord::ext_function.get(ctx, sfd_timing(h));
    if (f == 0) {
        sfd_time_source_put(ctx, pc, pu, -2, 1);
        return ret(ctx, 0);
    }
    Frame fr(ctx, 16);
    u32 r = call_ptr(ctx, f, self, SfdTimingRecord::ext_argument.get(ctx, sfd_timing(h)), fr.at(0), fr.at(4));
    s32 v = ld<s32>(ctx, fr.at(0)), u = ld<s32>(ctx, fr.at(4));
    // Time is added only when func_002952B8 answers nonzero and an earlier reading exists.
    // Otherwise only the last reading moves on, so what passed in that span is not added later.
    if (call(ctx, func_002952B8, self, h) != 0 && SfdTimingRecord::ext_last.get(ctx, sfd_timing(h)) != k_sfd_no_value) {
        s32 delta = v - SfdTimingRecord::ext_last.get(ctx, sfd_timing(h));
        // The clock runs from 0 to the wrap value inclusive. With wrap 999, last 990 and now 5,
        // the delta is -985 + 1000 = 15. Only one wrap between two readings can be recovered.
        if (delta < 0) delta += SfdTimingRecord::ext_wrap.get(ctx, sfd_timing(h)) + 1;
        SfdTimingRecord::ext_count.set(ctx, sfd_timing(h), SfdTimingRecord::ext_count.get(ctx, sfd_timing(h)) + delta);
    }
    SfdTimingRecord::ext_last.set(ctx, sfd_timing(h), v);
    SfdTimingRecord::ext_unit.set(ctx, sfd_timing(h), u);
    // The accumulated count goes out, not the raw reading, so a wrap does not show as a step back.
    sfd_time_source_put(ctx, pc, pu, SfdTimingRecord::ext_count.get(ctx, sfd_timing(h)), SfdTimingRecord::ext_unit.get(ctx, sfd_timing(h)));
    ret(ctx, r);
}

// Stores a source function in a slot; the index is used as given, so callers must keep it within 0
// to 5.
GUEST_FUNCTION_EU(0x00295E50, 0x10, func_00295E50) {
    st<u32>(ctx, arg<0>(ctx) + SfdHandle::time_block + SfdTimingRecord::sources + 4 * arg<2>(ctx), arg<1>(ctx));
}

// The user's time function in slot 4.
GUEST_FUNCTION_EU(0x00295B68, 0x88, func_00295B68) {
    u32 h = arg<0>(ctx), f = arg<1>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000123)) return;
    // Byte offset 16 is slot 4. A zero function empties the slot but leaves the selected source as
    // it was.
    st<u32>(ctx, h + SfdHandle::time_block + SfdTimingRecord::sources + 16, f);
    if (f != 0) call(ctx, func_00294868, self, h, 15u, 4u);
    ret(ctx, 0);
}

// The external clock: with a function, source 5 and no periodic update; without, the frame clock.
GUEST_FUNCTION_EU(0x00295BF0, 0xF0, func_00295BF0) {
    u32 h = arg<0>(ctx), f = arg<1>(ctx), argument = arg<3>(ctx);
    s32 wrap = arg<2, s32>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000129)) return;
    if (f != 0) {
        // The function, its argument and its wrap are stored before source 5 is selected, so the
        // source finds them complete on its first call.
        SfdTimingRecord::ext_argument.set(ctx, sfd_timing(h), argument);
        SfdTimingRecord::ext_function.set(ctx, sfd_timing(h), f);
        SfdTimingRecord::ext_wrap.set(ctx, sfd_timing(h), wrap);
        call(ctx, func_00294868, self, h, 15u, 5u);
        call(ctx, func_00294868, self, h, 71u, 0u);
    } else {
        // The reverse order: the handle moves to the frame clock first, and the function is
        // cleared last, once source 5 is no longer selected.
        call(ctx, func_00294868, self, h, 71u, 1u);
        call(ctx, func_00294868, self, h, 15u, 1u);
        SfdTimingRecord::ext_argument.set(ctx, sfd_timing(h), argument);
        SfdTimingRecord::ext_wrap.set(ctx, sfd_timing(h), wrap);
        SfdTimingRecord::ext_function.set(ctx, sfd_timing(h), 0);
    }
    ret(ctx, 0);
}

// Stores the word as given; the selected source does not change.
GUEST_FUNCTION_EU(0x00295AF8, 0x58, func_00295AF8) {
    u32 h = arg<0>(ctx), v = arg<1>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000124)) return;
    SfdTimingRecord::source6.set(ctx, sfd_timing(h), v);
    ret(ctx, 0);
}

}  // namespace guest
