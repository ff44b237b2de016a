// Time reads and the time server of SFD handles: the time through the selected source, the
// current time with or without its offset, the frame clocks, the step statistics of a value
// sequence, conversions of stored times and the stall test.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// Keeps and reads the clocks of the handles. On each pass func_00295188 advances the frame clocks
// of the handles that have a request, and other code reads time as a count and a unit, which
// together give seconds. The checked reads validate the handle and pass on to an unchecked twin
// that internal callers use directly. Several functions receive the address of the time area and
// subtract its offset to get back to the handle. The stall test at the end feeds the end detection
// of the running state.
GUEST_DECLARE_EU(func_002951F8);
GUEST_DECLARE_EU(func_00295248);
GUEST_DECLARE_EU(func_002952F0);
GUEST_DECLARE_EU(func_00295740);

// ---- Time reads ---------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00295778, 0x78, func_00295778) {
    // Checks the handle, then leaves the read and its result to func_002957F0.
    u32 h = arg<0>(ctx), pc = arg<1>(ctx), pu = arg<2>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000128)) return;
    call(ctx, func_002957F0, self, h, pc, pu);
}

// Through the time source that parameter 15 selects, under the SFD lock.
GUEST_FUNCTION_EU(0x002957F0, 0x98, func_002957F0) {
    // 0x002957F0 + 0x48 is 0x00295838, the extra entry registered below. Entering there would skip
    // the reading of the arguments and the taking of the lock.
    if (entry == self + 0x48)
        fatal(ctx, "func_002957F0 entered at 0x%08X: that entry continues a time read under way", entry);
    u32 h = arg<0>(ctx), pc = arg<1>(ctx), pu = arg<2>(ctx);
    SfdLock lock(ctx, self);
    u32 i = call(ctx, func_00294A30, self, h, 15u);
    // The record holds a table of guest function addresses, four bytes each, so index 2 reads 8
    // bytes into it. An empty entry falls back to the function at 0x00295888. The source writes
    // the count and unit through pc and pu while the lock is held.
    u32 f = ld<u32>(ctx, h + SfdHandle::time_block + SfdTimingRecord::sources + 4 * i);
    if (f == 0) f = 0x00295888;
    call_ptr(ctx, f, self, h, pc, pu);
}
GUEST_ENTRY_EU(0x00295838, func_002957F0);

GUEST_FUNCTION_EU(0x002956C8, 0x78, func_002956C8) {
    u32 h = arg<0>(ctx), pc = arg<1>(ctx), pu = arg<2>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000127)) return;
    call(ctx, func_00295740, self, h, pc, pu);
}

GUEST_FUNCTION_EU(0x00295740, 0x18, func_00295740) { jump(ctx, func_00295758); }

// The current time as last refreshed.
GUEST_FUNCTION_EU(0x00295758, 0x20, func_00295758) {
    // Copies the stored pair without asking the time source, so the value is as old as the last
    // refresh.
    u32 h = arg<0>(ctx);
    st<s32>(ctx, arg<1>(ctx), SfdTimingRecord::now_count.get(ctx, sfd_timing(h)));
    st<s32>(ctx, arg<2>(ctx), SfdTimingRecord::now_unit.get(ctx, sfd_timing(h)));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002955A0, 0x78, func_002955A0) {
    u32 h = arg<0>(ctx), pc = arg<1>(ctx), pu = arg<2>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000121)) return;
    call(ctx, func_00295618, self, h, pc, pu);
}

// The current time plus the time offset (or time stamp 5 converted into the current unit).
GUEST_FUNCTION_EU(0x00295618, 0xB0, func_00295618) {
    u32 h = arg<0>(ctx), pc = arg<1>(ctx), pu = arg<2>(ctx);
    call(ctx, func_00295758, self, h, pc, pu);
    s32 u = ld<s32>(ctx, pu);
    // A unit of 1 gets no offset. Otherwise an offset already in the same unit is added directly,
    // and failing that a valid stamp 5 is converted: count 3000 at unit 1000 adds 270000 when u is
    // 90000. If neither applies the plain time stands.
    if (u != 1) {
        u32 stamp5 = h + SfdHandle::time_block + SfdTimingRecord::stamp5;
        if (SfdTimingRecord::offset_unit.get(ctx, sfd_timing(h)) == u) {
            st<s32>(ctx, pc, ld<s32>(ctx, pc) + SfdTimingRecord::offset_count.get(ctx, sfd_timing(h)));
        } else if (SfdTimeStamp::valid.get(ctx, stamp5) != 0) {
            s32 add = sfd_muldiv(ctx, self, SfdTimeStamp::count.get(ctx, stamp5), u, SfdTimeStamp::unit.get(ctx, stamp5));
            st<s32>(ctx, pc, ld<s32>(ctx, pc) + add);
        }
    }
    ret(ctx, 0);
}

// $a0 = the time area.
GUEST_FUNCTION_EU(0x00295590, 0x10, func_00295590) {
    // The caller passes the time area, so its offset is taken off to recover the handle. The unit
    // stored here decides whether func_00295618 can use the count without conversion.
    u32 h = arg<0>(ctx) - SfdHandle::time_block;
    SfdTimingRecord::offset_unit.set(ctx, sfd_timing(h), arg<2, s32>(ctx));
    SfdTimingRecord::offset_count.set(ctx, sfd_timing(h), arg<1, s32>(ctx));
}

// Time stamp 5 (or 4) converted into unit u.
GUEST_FUNCTION_EU(0x00295518, 0x78, func_00295518) {
    u32 h = arg<0>(ctx) - SfdHandle::time_block, pw = arg<2>(ctx);
    s32 u = arg<1, s32>(ctx);
    u32 stamp5 = h + SfdHandle::time_block + SfdTimingRecord::stamp5, stamp4 = h + SfdHandle::time_block + SfdTimingRecord::stamp4;
    s32 v = SfdTimeStamp::valid.get(ctx, stamp5);
    // The flag is stored before any early return, so the caller can tell whether stamp 5 or stamp
    // 4 was the one consulted.
    st<s32>(ctx, pw, v);
    s32 k, d;
    if (v != 0) {
        k = SfdTimeStamp::count.get(ctx, stamp5);
        d = SfdTimeStamp::unit.get(ctx, stamp5);
    } else {
        k = SfdTimeStamp::count.get(ctx, stamp4);
        d = SfdTimeStamp::unit.get(ctx, stamp4);
        // Only stamp 4 is checked for a negative count, which yields -1 and leaves the trace words
        // untouched.
        if (k < 0) return ret(ctx, (u32)-1);
    }
    // Computes k x u / d: a count of 1500 at unit 1000 becomes 45 in unit 30.
    s32 r = sfd_muldiv(ctx, self, k, u, d);
    st<s32>(ctx, sfd_trace_stamp_count, k);
    st<s32>(ctx, sfd_trace_stamp_result, r);
    ret(ctx, (u32)r);
}

// The 64-bit time in 90 kHz ticks, in unit u.
GUEST_FUNCTION_EU(0x002954B8, 0x60, func_002954B8) {
    u32 h = arg<0>(ctx) - SfdHandle::time_block;
    s32 u = arg<1, s32>(ctx);
    s64 v = SfdTimingRecord::first_stamp.get(ctx, sfd_timing(h));
    if (v < 0) return ret(ctx, (u32)-1);
    // Multiplying first in 64 bits keeps the fraction until the division: 180000 ticks in unit 30
    // give 5400000 / 90000 = 60. A negative stamp has already returned -1.
    s64 r = sfd_mul64(v, u) / 90000;
    st<s64>(ctx, sfd_trace_ticks, v);
    st<s32>(ctx, sfd_trace_ticks_result, (s32)r);
    ret(ctx, (u32)r);
}

// ---- Step statistics of a value sequence ------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002950A8, 0xA0, func_002950A8) {
    u32 h = arg<0>(ctx) - SfdHandle::time_block;
    s32 x = arg<1, s32>(ctx);
    s32 last = SfdTimingRecord::last_value.get(ctx, sfd_timing(h));
    // The first value has no predecessor, so it is stored without producing a step.
    if (last == k_sfd_no_value) return SfdTimingRecord::last_value.set(ctx, sfd_timing(h), x);
    s32 d = (s32)((u32)x - (u32)last);
    // A repeated value is skipped, which keeps zero out of the smallest step.
    if (d == 0) return;
    SfdTimingRecord::last_value.set(ctx, sfd_timing(h), x);
    if (d > SfdTimingRecord::largest_step.get(ctx, sfd_timing(h))) SfdTimingRecord::largest_step.set(ctx, sfd_timing(h), d);
    if (d < SfdTimingRecord::smallest_step.get(ctx, sfd_timing(h))) SfdTimingRecord::smallest_step.set(ctx, sfd_timing(h), d);
    s32 e = SfdTimingRecord::smooth_step.get(ctx, sfd_timing(h));
    // 0x7FFFFFFF marks a smooth step not yet set. The smooth step rises to a larger step at once
    // but falls by an eighth of the gap: from 3000 with a step of 2200 it goes to 3000 - 100 =
    // 2900. A gap below 8 divides to 0, and the step is then taken over whole, so the value does
    // not get stuck above it.
    if (e == 0x7FFFFFFF || d >= e) return SfdTimingRecord::smooth_step.set(ctx, sfd_timing(h), d);
    s32 q = (s32)((u32)e - (u32)d) / 8;
    SfdTimingRecord::smooth_step.set(ctx, sfd_timing(h), q == 0 ? d : e - q);
}

// The next value expected.
GUEST_FUNCTION_EU(0x00295148, 0x40, func_00295148) {
    u32 h = arg<0>(ctx) - SfdHandle::time_block;
    s32 x = arg<1, s32>(ctx);
    // Tries the smooth step first, then the largest one. With last 1000, smooth 100 and largest
    // 150, x = 1050 gives 1100, x = 1120 gives 1150, and x = 1150 gives 0x7FFFFFFF because no
    // estimate lies beyond it.
    s32 a = SfdTimingRecord::last_value.get(ctx, sfd_timing(h)) + SfdTimingRecord::smooth_step.get(ctx, sfd_timing(h));
    if (x < a) return ret(ctx, (u32)a);
    s32 b = SfdTimingRecord::last_value.get(ctx, sfd_timing(h)) + SfdTimingRecord::largest_step.get(ctx, sfd_timing(h));
    ret(ctx, x < b ? (u32)b : 0x7FFFFFFFu);
}

// ---- Time server --------------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00295188, 0x70, func_00295188) {
    // Counts passes, including those that find no handle.
    st<u32>(ctx, sfd_time_record, ld<u32>(ctx, sfd_time_record) + 1);
    for (u32 i = 0; i < SfdLibraryWork::slot_count; ++i) {
        poll(ctx);
        u32 h = ld<u32>(ctx, sfd_handle_slots + 4 * i);
        // func_00292CE0 and func_00292BA8 clear the request, so a handle being rebuilt or released
        // is passed over while it stays 0.
        if (h != 0 && SfdHandle::requested.get(ctx, h) != 0) call(ctx, func_002951F8, self, h);
    }
}

GUEST_FUNCTION_EU(0x002951F8, 0x50, func_002951F8) {
    u32 h = arg<0>(ctx);
    // The clocks move before func_00295DD0 runs, so that call sees the values of this pass.
    call(ctx, func_00295248, self, h);
    if (sfd_param(ctx, h, 71) == 1) call(ctx, func_00295DD0, self, h);
}

// The frame clocks advance by the speed once per pass.
GUEST_FUNCTION_EU(0x00295248, 0x70, func_00295248) {
    u32 h = arg<0>(ctx);
    // The two clocks have separate conditions but share the speed: at speed 500 a clock of 3000
    // becomes 3500.
    if (call(ctx, func_002952B8, self, h) == 1) SfdTimingRecord::frame_clock.set(ctx, sfd_timing(h), SfdTimingRecord::frame_clock.get(ctx, sfd_timing(h)) + SfdTimingRecord::speed.get(ctx, sfd_timing(h)));
    if (call(ctx, func_002952F0, self, h, h + SfdHandle::time_block) == 1)
        SfdTimingRecord::second_clock.set(ctx, sfd_timing(h), SfdTimingRecord::second_clock.get(ctx, sfd_timing(h)) + SfdTimingRecord::speed.get(ctx, sfd_timing(h)));
}

GUEST_FUNCTION_EU(0x002952B8, 0x38, func_002952B8) {
    u32 h = arg<0>(ctx);
    // A pause of either kind freezes the frame clock.
    ret(ctx, SfdHandle::state.get(ctx, h) == 4 && SfdHandle::pause_hold.get(ctx, h) == 0 && SfdHandle::auto_pause.get(ctx, h) == 0);
}

GUEST_FUNCTION_EU(0x002952F0, 0x28, func_002952F0) {
    u32 h = arg<0>(ctx);
    // A value of -1 switches the second clock off. Otherwise it follows the request and not the
    // state, so it already runs while the handle prepares, which is what lets the start gate
    // func_00291C90 wait on it.
    if (SfdTimingRecord::second_clock.get(ctx, sfd_timing(h)) == -1) return ret(ctx, 0);
    ret(ctx, SfdHandle::requested.get(ctx, h) == 4 ? 1 : 0);
}

// The time-change step: the clock value at the change.
GUEST_FUNCTION_EU(0x00295318, 0x48, func_00295318) {
    u32 h = arg<0>(ctx);
    // Must choose the clock by the same test as func_00295360, which subtracts this value from
    // that clock.
    SfdTimingRecord::change_clock.set(ctx, sfd_timing(h), sfd_param(ctx, h, 71) == 1 ? SfdTimingRecord::frame_clock.get(ctx, sfd_timing(h)) : SfdTimingRecord::ext_count.get(ctx, sfd_timing(h)));
}

// The time since the last time change.
GUEST_FUNCTION_EU(0x00295360, 0x98, func_00295360) {
    u32 h = arg<0>(ctx), pc = arg<2>(ctx), pu = arg<3>(ctx);
    // The unit goes with the clock chosen: sfd_time_unit for the frame clock, ext_unit for the
    // external count.
    if (sfd_param(ctx, h, 71) == 1) {
        st<s32>(ctx, pc, SfdTimingRecord::frame_clock.get(ctx, sfd_timing(h)) - SfdTimingRecord::change_clock.get(ctx, sfd_timing(h)));
        st<s32>(ctx, pu, ld<s32>(ctx, sfd_time_unit));
    } else {
        st<s32>(ctx, pc, SfdTimingRecord::ext_count.get(ctx, sfd_timing(h)) - SfdTimingRecord::change_clock.get(ctx, sfd_timing(h)));
        st<s32>(ctx, pu, SfdTimingRecord::ext_unit.get(ctx, sfd_timing(h)));
    }
}

// Stall test: with the audio channel on, no time change for more than parameter 51 seconds.
// A unit of 0 counts as not stalled.
GUEST_FUNCTION_EU(0x00295438, 0x80, func_00295438) {
    u32 h = arg<0>(ctx);
    if (sfd_param(ctx, h, 6) == 0) return ret(ctx, 0);
    s32 n = sfd_param(ctx, h, 51);
    // A limit of 0 turns the test off.
    if (n == 0) return ret(ctx, 0);
    Frame f(ctx, 16);
    call(ctx, func_00295360, self, h, h + SfdHandle::time_block, f.at(0), f.at(4));
    s32 e = ld<s32>(ctx, f.at(0)), u = ld<s32>(ctx, f.at(4));
    if (u == 0) return ret(ctx, 0);
    // The quotient is in whole seconds and must exceed the limit: with n = 5 and unit 1000, 5999
    // gives 5 and is no stall, while 6000 gives 6 and is one.
    ret(ctx, n < div32(e, u) ? 1 : 0);
}

// Adds the error report to the bare test. The answer is 1 whatever the report returns, and
// func_00292388 turns it into an end of the movie.
GUEST_FUNCTION_EU(0x002953F8, 0x40, func_002953F8) {
    u32 h = arg<0>(ctx);
    if (call(ctx, func_00295438, self, h) == 0) return ret(ctx, 0);
    call(ctx, func_002879A8, self, h, 0xFF000222u);
    ret(ctx, 1);
}

}  // namespace guest
