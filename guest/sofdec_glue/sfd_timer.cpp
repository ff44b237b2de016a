// The timer record of the audio clock: the audio track's coarse time anchored to the system
// clock, extrapolated with it, re-anchored when the two run apart and nudged in half correction
// steps when the average of the last N differences exceeds one step; the output never goes back.
// A time pair {count, unit} whose unit is 0 counts as no time: the guest's division would trap.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// Turns an audio time and a system time into one output time. func_002971F8 gives a record its
// defaults, the small setters adjust them, and func_002973F8 does the work for each new pair of
// times. The shared state is the anchor, a system count and the output count that belongs to it:
// output between audio updates is the anchor plus the system time since. The ring routines average
// how far audio and output differ, and that average decides when the anchor is nudged. Moving the
// anchor to follow the audio must go with a ring reset or shift, since the stored differences are
// measured against it.
GUEST_DECLARE_EU(func_00297920);

// x * y / z with a 64-bit product and quotient; 0 when z is 0 (a unit of 0 is no time).
KV_INLINE s64 sfd_timer_muldiv(s64 x, s64 y, s64 z) { return z == 0 ? 0 : div64(sfd_mul64(x, y), z); }

// ---- The record and its setters ---------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002971F8, 0xE0, func_002971F8) {
    namespace T = SfdTimerRecord;
    u32 t = arg<0>(ctx);
    call(ctx, memset, self, t, 0u, T::size_of);
    T::follow.set(ctx, t, 1);
    T::ring_length.set(ctx, t, 10);
    T::correct.set(ctx, t, 1);
    T::hold_back.set(ctx, t, 0);
    T::synced.set(ctx, t, 0);
    // Runs after the memset, so the reset count goes from 0 to 1.
    call(ctx, func_002972D8, self, t);
    T::audio_count.set(ctx, t, 0);
    T::out_unit.set(ctx, t, 1);
    // Step and threshold are converted to audio counts on use. At an audio unit of 48000 the
    // default step is 48000 x 16683 / 1000000 = 800 counts, and the threshold of 200000 gives
    // 9600.
    T::step_count.set(ctx, t, 16683);
    T::threshold_count.set(ctx, t, 200000);
    T::later_offset_unit.set(ctx, t, 1000000);
    // -1 means no anchor yet: extrapolation yields 0, and the first sync uses the first offset
    // instead of the later one.
    T::anchor_system.set(ctx, t, -1);
    T::audio_unit.set(ctx, t, 1);
    T::system_count.set(ctx, t, 0);
    T::system_unit.set(ctx, t, 1);
    T::out_count.set(ctx, t, 0);
    T::step_unit.set(ctx, t, 1000000);
    T::threshold_unit.set(ctx, t, 1000000);
    T::first_offset_count.set(ctx, t, 0);
    T::first_offset_unit.set(ctx, t, 1000000);
    T::later_offset_count.set(ctx, t, 0);
    T::anchor_output.set(ctx, t, 0);
    T::highest_audio.set(ctx, t, 0);
    // The counters from +400 to +440, but the count of ring resets, which the reset above made 1.
    for (u32 o = 400; o <= 440; o += 4) {
        poll(ctx);
        if (o != T::ring_resets.offset) st<s32>(ctx, t + o, 0);
    }
    // Restarts the log, if a buffer is set. The log is shared, so setting up one record also wipes
    // the lines of others.
    call(ctx, func_00297988, self);
}

// Empties all 60 slots, not just the N in use, so a later, longer N meets no stale values. Empty
// slots count as 0 in the average: with N = 10, a first difference of 500 averages to 50, which
// damps corrections right after a reset.
GUEST_FUNCTION_EU(0x002972D8, 0x40, func_002972D8) {
    namespace T = SfdTimerRecord;
    u32 t = arg<0>(ctx);
    call(ctx, memset, self, t + T::ring, 0u, 4 * T::ring_capacity);
    T::ring_writes.set(ctx, t, 0);
    T::ring_resets.set(ctx, t, T::ring_resets.get(ctx, t) + 1);
}

// With 0, func_002973F8 hands the audio pair through unchanged and leaves the record alone.
GUEST_FUNCTION_EU(0x00297318, 0x8, func_00297318) { SfdTimerRecord::correct.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
// Exactly 1 keeps the record out of sync, so the output waits at the highest audio time.
GUEST_FUNCTION_EU(0x00297390, 0x8, func_00297390) { SfdTimerRecord::hold_back.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
// 1 enables re-anchoring and nudging toward the audio; 0 lets func_002973A0 advance the output
// instead.
GUEST_FUNCTION_EU(0x00297398, 0x8, func_00297398) { SfdTimerRecord::follow.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
// Zero and negative lengths are ignored and the old one stays; lengths above 60 are stored here
// and bounded on use.
GUEST_FUNCTION_EU(0x00297380, 0x10, func_00297380) {
    if (arg<1, s32>(ctx) > 0) SfdTimerRecord::ring_length.set(ctx, arg<0>(ctx), arg<1, s32>(ctx));
}

// The four time pairs: $a1 the address of {count, unit}.
KV_INLINE void sfd_timer_pair(GuestContext* ctx, u32 offset) {
    // The unit is stored 8 bytes behind the count, so the record must keep each of these count
    // fields directly before its unit.
    u32 t = arg<0>(ctx), p = arg<1>(ctx);
    st<s64>(ctx, t + offset, ld<s64>(ctx, p));
    st<s64>(ctx, t + offset + 8, ld<s64>(ctx, p + 8));
}
GUEST_FUNCTION_EU(0x00297320, 0x18, func_00297320) { sfd_timer_pair(ctx, SfdTimerRecord::step_count.offset); }
GUEST_FUNCTION_EU(0x00297338, 0x18, func_00297338) { sfd_timer_pair(ctx, SfdTimerRecord::threshold_count.offset); }
GUEST_FUNCTION_EU(0x00297350, 0x18, func_00297350) { sfd_timer_pair(ctx, SfdTimerRecord::first_offset_count.offset); }
GUEST_FUNCTION_EU(0x00297368, 0x18, func_00297368) { sfd_timer_pair(ctx, SfdTimerRecord::later_offset_count.offset); }

// The last output advances by the pair's time while the record does not follow the audio.
GUEST_FUNCTION_EU(0x002973A0, 0x58, func_002973A0) {
    namespace T = SfdTimerRecord;
    u32 t = arg<0>(ctx), p = arg<1>(ctx);
    if (T::follow.get(ctx, t) != 0) return;
    s64 unit = ld<s64>(ctx, p + 8);
    if (unit == 0) return;
    // The pair is converted to the output unit first: 1/50 at an output unit of 48000 adds 960.
    T::out_count.set(ctx, t, T::out_count.get(ctx, t) + sfd_timer_muldiv(T::out_unit.get(ctx, t), ld<s64>(ctx, p), unit));
}

// ---- The correction -------------------------------------------------------------------------------------------
// $a0 record, $a1 audio pair A (its count may be raised), $a2 system pair S, $a3 output pair O.
GUEST_FUNCTION_EU(0x002973F8, 0x468, func_002973F8) {
    namespace T = SfdTimerRecord;
    if (entry == self + 0x440)
        fatal(ctx, "func_002973F8 entered at 0x%08X: that entry is the exit of a correction under way", entry);
    u32 t = arg<0>(ctx), pa = arg<1>(ctx), ps = arg<2>(ctx), po = arg<3>(ctx);
    s64 a_count = ld<s64>(ctx, pa), a_unit = ld<s64>(ctx, pa + 8);
    s64 s_count = ld<s64>(ctx, ps), s_unit = ld<s64>(ctx, ps + 8);
    // A system unit of 1, as in the -1/1 pair below, carries no running clock. The audio passes
    // through, and neither the record nor the log is updated.
    if (s_unit == 1 || T::correct.get(ctx, t) == 0) {
        st<s64>(ctx, po, a_count);
        st<s64>(ctx, po + 8, a_unit);
        return;
    }
    if (s_unit == 0 || a_unit == 0) {  // no time
        st<s64>(ctx, po, -1);
        st<s64>(ctx, po + 8, 1);
        return;
    }
    // Audio that steps back is held at its highest count, also in the caller's pair. Counts are
    // compared without converting units, so the audio unit must stay the same while a record is in
    // use.
    if (a_count < T::highest_audio.get(ctx, t)) {
        a_count = T::highest_audio.get(ctx, t);
        st<s64>(ctx, pa, a_count);
    }
    s32 sync;
    if (T::hold_back.get(ctx, t) == 1) {
        T::synced.set(ctx, t, 0);
        sync = 0;
    } else {
        sync = T::synced.get(ctx, t);
        if (sync == 0) {
            // Sync starts only once audio moves past its highest count, so a stalled track does
            // not start it. This test must run before the highest count is raised below, or it
            // could not succeed.
            if (T::highest_audio.get(ctx, t) < a_count) {
                T::synced.set(ctx, t, 1);
                bool first = T::anchor_system.get(ctx, t) == -1;
                s64 x = first ? sfd_timer_muldiv(a_unit, T::first_offset_count.get(ctx, t), T::first_offset_unit.get(ctx, t))
                              : sfd_timer_muldiv(a_unit, T::later_offset_count.get(ctx, t), T::later_offset_unit.get(ctx, t));
                T::anchor_system.set(ctx, t, s_count);
                T::anchor_output.set(ctx, t, a_count + x);
                // The stored differences belong to the old anchor and would distort the new
                // average.
                call(ctx, func_002972D8, self, t);
                sync = 1;
            } else if (T::follow.get(ctx, t) == 0) {
                T::synced.set(ctx, t, 1);
                sync = 1;
            }
        }
    }
    if (a_count > T::highest_audio.get(ctx, t)) T::highest_audio.set(ctx, t, a_count);
    // Example: anchor 2000000 with output 96000, system now 2500000 at unit 1000000, audio unit
    // 48000: 96000 + 48000 x 500000 / 1000000 = 120000.
    auto extrapolate = [&]() -> s64 {
        s64 anchor = T::anchor_system.get(ctx, t);
        if (anchor == -1) return 0;
        return T::anchor_output.get(ctx, t) + sfd_timer_muldiv(a_unit, s_count - anchor, s_unit);
    };
    s64 p = extrapolate();
    if (sync != 0 && T::follow.get(ctx, t) == 1) {
        s64 d = sfd_timer_muldiv(a_unit, T::threshold_count.get(ctx, t), T::threshold_unit.get(ctx, t));
        s64 diff = a_count - p;
        // Too far apart in either direction: jump straight to the audio time. A difference of
        // exactly the threshold still goes to the average.
        if (diff > d || (diff < 0 && -diff > d)) {
            T::anchor_system.set(ctx, t, s_count);
            T::anchor_output.set(ctx, t, a_count);
            call(ctx, func_002972D8, self, t);
            T::threshold_anchors.set(ctx, t, T::threshold_anchors.get(ctx, t) + 1);
        } else {
            call(ctx, func_00297860, self, t, (u32)diff);
            s64 avg = (s32)call(ctx, func_00297920, self, t);
            s64 e = sfd_timer_muldiv(a_unit, T::step_count.get(ctx, t), T::step_unit.get(ctx, t));
            if (e != 0 && e < (avg < 0 ? -avg : avg)) {  // a step of 0 corrects nothing
                // The correction is counted in half steps, one fewer than fit. With e = 800 and an
                // average of 1000, q = 2, k = 1 and the correction is 400; with -2000, q = -5, k =
                // -4 and it is -1600. Part of the difference is left standing, so the output does
                // not overshoot the average.
                s64 q = div64(2 * avg, e), k;
                if (avg > e) {
                    k = q - 1;
                    T::forward_steps.set(ctx, t, T::forward_steps.get(ctx, t) + (s32)k);
                } else {
                    k = q + 1;
                    T::backward_steps.set(ctx, t, T::backward_steps.get(ctx, t) - (s32)k);
                }
                s64 corr = div64(sfd_mul64(k, e), 2);
                T::anchor_system.set(ctx, t, s_count);
                T::anchor_output.set(ctx, t, p + corr);
                // The output line moved by corr, so the stored differences must shrink by the same
                // amount; otherwise the next call would correct the same error again.
                call(ctx, func_002978C0, self, t, (u32)corr);
            }
        }
    }
    // Out of sync, the estimate may not run past the audio heard so far. It is pinned there, or at
    // the last output when the record does not follow the audio.
    if (sync == 0 && T::highest_audio.get(ctx, t) < p) {
        T::anchor_system.set(ctx, t, s_count);
        T::anchor_output.set(ctx, t, T::follow.get(ctx, t) == 0 ? T::out_count.get(ctx, t) : T::highest_audio.get(ctx, t));
        T::unsynced_anchors.set(ctx, t, T::unsynced_anchors.get(ctx, t) + 1);
    }
    // Extrapolated again because the anchor may have moved since p was computed.
    s64 o_count = T::anchor_system.get(ctx, t) == -1 ? 0 : extrapolate(), o_unit = a_unit;
    // After a backward correction the last output is repeated, with its unit, until the estimate
    // catches up.
    if (o_count < T::out_count.get(ctx, t)) {
        o_count = T::out_count.get(ctx, t);
        o_unit = T::out_unit.get(ctx, t);
    }
    st<s64>(ctx, po, o_count);
    st<s64>(ctx, po + 8, o_unit);
    T::audio_count.set(ctx, t, a_count);
    T::audio_unit.set(ctx, t, a_unit);
    T::system_count.set(ctx, t, s_count);
    T::system_unit.set(ctx, t, s_unit);
    T::out_count.set(ctx, t, o_count);
    T::out_unit.set(ctx, t, o_unit);
    s32 m = (s32)(a_count - o_count);
    // Extremes of audio minus output are kept apart for the two sync states. They start at 0, so a
    // maximum does not fall below 0 nor a minimum rise above it.
    if (sync != 0) {
        if (m > T::synced_max.get(ctx, t)) T::synced_max.set(ctx, t, m);
        if (m < T::synced_min.get(ctx, t)) T::synced_min.set(ctx, t, m);
    } else {
        if (m > T::unsynced_max.get(ctx, t)) T::unsynced_max.set(ctx, t, m);
        if (m < T::unsynced_min.get(ctx, t)) T::unsynced_min.set(ctx, t, m);
    }
    st<u32>(ctx, sfd_timer_log_record, t);
    // Comes last because the log line is built from the fields just stored.
    call(ctx, func_00297AE8, self, t);
}
// 0x00297838 is the function's start plus 0x440, the entry its first test stops on.
GUEST_ENTRY_EU(0x00297838, func_002973F8);

// ---- The ring of the last N differences -------------------------------------------------------------------------
// N outside the 60 slots the record holds is bounded to them; an N of 0 averages to 0.
KV_INLINE u32 sfd_timer_ring_length(GuestContext* ctx, u32 t) {
    s32 n = SfdTimerRecord::ring_length.get(ctx, t);
    if (n < 0 || n > (s32)SfdTimerRecord::ring_capacity) {
        // One flag for the whole program: the message appears once, whichever record causes it.
        static u32 told;
        if (!told++) log_line("sofdec", "timer record %08X: ring length %d outside the record's 60 slots", t, n);
        return SfdTimerRecord::ring_capacity;
    }
    return (u32)n;
}

// Divides by N even when fewer differences have been stored. The sum wraps in 32 bits, and the
// signed division truncates toward zero: a sum of -25 over 10 slots gives -2.
GUEST_FUNCTION_EU(0x00297920, 0x50, func_00297920) {
    u32 t = arg<0>(ctx), n = sfd_timer_ring_length(ctx, t);
    u32 sum = 0;
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        sum += ld<u32>(ctx, t + SfdTimerRecord::ring + 4 * i);
    }
    ret(ctx, n == 0 ? 0 : (u32)((s32)sum / (s32)n));
}

GUEST_FUNCTION_EU(0x00297860, 0x60, func_00297860) {
    namespace T = SfdTimerRecord;
    u32 t = arg<0>(ctx), n = sfd_timer_ring_length(ctx, t);
    if (n != 0) {
        // The write counter picks the slot, overwriting the oldest: with N = 10 and 23 writes so
        // far, slot 3. A counter that has wrapped negative gives a negative remainder, so the sign
        // is dropped.
        s32 slot = rem32(T::ring_writes.get(ctx, t), (s32)n);
        if (slot < 0) slot = -slot;
        st<u32>(ctx, t + T::ring + 4 * (u32)slot, arg<1>(ctx));
    }
    T::ring_writes.set(ctx, t, T::ring_writes.get(ctx, t) + 1);
    s32 avg = (s32)call(ctx, func_00297920, self, t);
    // Both averages match here; func_002978C0 later changes only average2, so after a nudge
    // average holds the value before it and average2 the one after.
    T::average2.set(ctx, t, avg);
    T::average.set(ctx, t, avg);
}

// Subtracts v from all N slots, unwritten ones included, so the average drops by v: 1000 with a
// correction of 400 becomes 600. The write counter is unchanged.
GUEST_FUNCTION_EU(0x002978C0, 0x60, func_002978C0) {
    namespace T = SfdTimerRecord;
    u32 t = arg<0>(ctx), n = sfd_timer_ring_length(ctx, t), v = arg<1>(ctx);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 a = t + T::ring + 4 * i;
        st<u32>(ctx, a, ld<u32>(ctx, a) - v);
    }
    T::average2.set(ctx, t, (s32)call(ctx, func_00297920, self, t));
}

}  // namespace guest
