// The state handlers of the SFD server: stopped, preparing, prepared, running (end detection and
// the automatic pause on data starvation) and state 5. Each returns the new state.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// Moves a handle from stopped through preparing and prepared to running and on to its end, one
// handler call per server step. Each handler weighs the requested state against the present one
// and returns the state that func_00291658 then stores. Leaving the preparing state settles which
// channels are on and how their ends combine (parameters 5, 6, 15 and 25), and the end tests and
// starvation tests of the running state rely on those values later. The running handler looks for
// an end first and considers an automatic pause or resume after that.
GUEST_DECLARE_EU(func_002918A0);
GUEST_DECLARE_EU(func_00291950);
GUEST_DECLARE_EU(func_00291980);
GUEST_DECLARE_EU(func_00291A28);
GUEST_DECLARE_EU(func_00291AB0);
GUEST_DECLARE_EU(func_00291CF8);
GUEST_DECLARE_EU(func_00291DA8);
GUEST_DECLARE_EU(func_00291F28);
GUEST_DECLARE_EU(func_00292008);
GUEST_DECLARE_EU(func_002920A8);
GUEST_DECLARE_EU(func_00292160);
GUEST_DECLARE_EU(func_002921E0);
GUEST_DECLARE_EU(func_00292250);
GUEST_DECLARE_EU(func_00292388);
GUEST_DECLARE_EU(func_002923E0);
GUEST_DECLARE_EU(func_00292470);

// ---- Stopped and preparing ---------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002917B0, 0x30, func_002917B0) {
    // Requests 3, 4 and 6 also lead to state 2, so a stopped handle passes through preparation
    // whatever it was asked for. With another request the state stays as it is.
    u32 h = arg<0>(ctx);
    s32 r = SfdHandle::requested.get(ctx, h);
    if (r == 2 || r == 3 || r == 4 || r == 6) return ret(ctx, 2);
    ret(ctx, (u32)SfdHandle::state.get(ctx, h));
}

// Holds the state until func_002918A0 finds the channels ready, then settles the channel
// parameters before anything else is decided. For request 4 or 6 a closed start gate parks the
// handle in state 3, where func_00291B78 tries the gate again on later steps. An open gate starts
// module 7 before 4 is returned.
GUEST_FUNCTION_EU(0x002917E0, 0xC0, func_002917E0) {
    u32 h = arg<0>(ctx);
    s32 s = SfdHandle::state.get(ctx, h), r = SfdHandle::requested.get(ctx, h);
    if (call(ctx, func_002918A0, self, h) == 0) return ret(ctx, (u32)s);
    call(ctx, func_00291950, self, h);
    if (r == 3) return ret(ctx, 3);
    if (r < 4) return ret(ctx, r == 2 ? 2u : (u32)s);
    if (r == 4 || r == 6) {
        if (call(ctx, func_00291C90, self, h) == 0) return ret(ctx, 3);
        call(ctx, func_00292C60, self, h);
        return ret(ctx, 4);
    }
    ret(ctx, (u32)s);
}

// Are the enabled channels ready?
GUEST_FUNCTION_EU(0x002918A0, 0xB0, func_002918A0) {
    u32 h = arg<0>(ctx);
    // Both start at 1 so that a disabled channel counts as ready; with parameters 5 and 6 both 0
    // the answer is 1. For an enabled channel either flag of its slot is enough, so one that has
    // already ended does not hold up the start.
    s32 a = 1, b = 1;
    if (sfd_param(ctx, h, 5) != 0) a = SfdModuleSlot::flag_a.get(ctx, sfd_slot(h, 6)) | SfdModuleSlot::flag_b.get(ctx, sfd_slot(h, 6));
    if (sfd_param(ctx, h, 6) != 0) b = SfdModuleSlot::flag_a.get(ctx, sfd_slot(h, 7)) | SfdModuleSlot::flag_b.get(ctx, sfd_slot(h, 7));
    ret(ctx, a != 0 && b != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00291950, 0x30, func_00291950) {
    // The order matters: the first call may clear parameters 5 and 6, and the other two derive
    // parameters 15 and 25 from what is left.
    u32 h = arg<0>(ctx);
    call(ctx, func_00291980, self, h);
    call(ctx, func_00291A28, self, h);
    call(ctx, func_00291AB0, self, h);
}

// An enabled channel whose stream holds nothing is turned off.
GUEST_FUNCTION_EU(0x00291980, 0xA8, func_00291980) {
    u32 h = arg<0>(ctx);
    // Both queries on stream 1 must give 0 before parameter 5 is cleared; stream 2 decides
    // parameter 6 in the same way. A parameter value other than 1 is left alone.
    if (sfd_param(ctx, h, 5) == 1 && call(ctx, func_002850C0, self, h, 1u) == 0 && call(ctx, func_002850A0, self, h, 1u) == 0)
        sfd_set_param_word(ctx, h, 5, 0);
    if (sfd_param(ctx, h, 6) == 1 && call(ctx, func_002850C0, self, h, 2u) == 0 && call(ctx, func_002850A0, self, h, 2u) == 0)
        sfd_set_param_word(ctx, h, 6, 0);
    // The parameters are read again here, so the call receives the values after any clearing
    // above.
    call(ctx, func_00293C50, self, h, sfd_param(ctx, h, 5), sfd_param(ctx, h, 6));
}

// Parameter 15 follows the enabled channels.
GUEST_FUNCTION_EU(0x00291A28, 0x88, func_00291A28) {
    // Parameter 15 is also the index by which func_002957F0 picks the time source, so a source
    // tied to a channel that is off gets replaced: 2 becomes 1 without parameter 6, and 1 becomes
    // 2 without parameter 5.
    u32 h = arg<0>(ctx);
    if (sfd_param(ctx, h, 6) == 0 && sfd_param(ctx, h, 15) == 2) call(ctx, func_00294868, self, h, 15u, 1u);
    if (sfd_param(ctx, h, 5) == 0 && sfd_param(ctx, h, 15) == 1) call(ctx, func_00294868, self, h, 15u, 2u);
}

// Parameter 25: how the channels' ends combine.
GUEST_FUNCTION_EU(0x00291AB0, 0xC8, func_00291AB0) {
    u32 h = arg<0>(ctx);
    // The value is the mode that func_002922C0 switches on: 0 needs both ends, 1 takes slot 7, 2
    // takes slot 6, 3 takes whichever comes first. A single enabled channel overrides an earlier
    // setting. With both enabled a nonzero setting is kept, while 0 counts as unset and is worked
    // out again from func_0029C928 and parameter 72.
    bool p5 = sfd_param(ctx, h, 5) == 1, p6 = sfd_param(ctx, h, 6) == 1;
    s32 v;
    if (p5 && !p6) v = 2;
    else if (!p5 && p6) v = 1;
    else if (!p5 && !p6) v = 3;
    else if (sfd_param(ctx, h, 25) != 0) v = sfd_param(ctx, h, 25);
    else if (call(ctx, func_0029C928, self) != 0) v = 3;
    else v = sfd_param(ctx, h, 72) != 0 ? 0 : 3;
    call(ctx, func_00294868, self, h, 25u, v);
}

// Start gate: 1 when the handle may run.
GUEST_FUNCTION_EU(0x00291C90, 0x68, func_00291C90) {
    u32 h = arg<0>(ctx);
    // The gate can hold only while all four conditions are true. With parameter 45 at 3000, a
    // second clock of 2000 keeps it closed and 3000 opens it. While it holds, a channel end by
    // func_002922C0 still opens it, so a very short movie does not wait for the clock.
    if (sfd_param(ctx, h, 14) != 0 && sfd_param(ctx, h, 5) != 0 && SfdTimingRecord::request_b.get(ctx, sfd_timing(h)) == 0 &&
        SfdTimingRecord::second_clock.get(ctx, sfd_timing(h)) < sfd_param(ctx, h, 45))
        return ret(ctx, call(ctx, func_002922C0, self, h) != 0 ? 1 : 0);
    ret(ctx, 1);
}

// Channel end test.
GUEST_FUNCTION_EU(0x002922C0, 0xC8, func_002922C0) {
    u32 h = arg<0>(ctx);
    // With no channel enabled there is nothing to wait for, so this counts as ended.
    if (sfd_param(ctx, h, 5) == 0 && sfd_param(ctx, h, 6) == 0) return ret(ctx, 1);
    s32 e1 = SfdModuleSlot::flag_b.get(ctx, sfd_slot(h, 6)), e2 = SfdModuleSlot::flag_b.get(ctx, sfd_slot(h, 7));
    switch (sfd_param(ctx, h, 25)) {
    // The flags are combined bit by bit, so mode 0 reports an end only when both share a set bit.
    // An unknown mode reports no end.
    case 0: return ret(ctx, (u32)(e1 & e2));
    case 1: return ret(ctx, (u32)e2);
    case 2: return ret(ctx, (u32)e1);
    case 3: return ret(ctx, (u32)(e1 | e2));
    default: return ret(ctx, 0);
    }
}

// Module 7, entry 6: the start of the module that plays.
GUEST_FUNCTION_EU(0x00292C60, 0x28, func_00292C60) { ret(ctx, call(ctx, func_00297128, self, arg<0>(ctx), 7u, 6u, 0u, 0u)); }

// ---- Prepared, running, state 5 ------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00291B78, 0xA0, func_00291B78) {
    // Waits in the prepared state until the start gate opens, then starts module 7 and returns 4.
    // Request 2 sends the handle back to preparing; the channel parameters are not settled again
    // here.
    u32 h = arg<0>(ctx);
    s32 r = SfdHandle::requested.get(ctx, h), s = SfdHandle::state.get(ctx, h);
    if (r == 3) return ret(ctx, 3);
    if (r < 4) return ret(ctx, r == 2 ? 2u : (u32)s);
    if ((r == 4 || r == 6) && call(ctx, func_00291C90, self, h) != 0) {
        call(ctx, func_00292C60, self, h);
        return ret(ctx, 4);
    }
    ret(ctx, (u32)s);
}

// e is nonzero only when an end was found but the stop was refused, and the state is then
// unchanged. After a successful stop e is 0, the state is already 1 and the request is 6, so the
// starvation test declines and 6 is returned. A request of 6 that was set before the start takes
// the same way out without an end being detected.
GUEST_FUNCTION_EU(0x00291C18, 0x70, func_00291C18) {
    u32 h = arg<0>(ctx);
    u32 e = call(ctx, func_002921E0, self, h), p = 0;
    if (e == 0) p = call(ctx, func_00291CF8, self, h);
    if (e == 0 && p == 0 && SfdHandle::requested.get(ctx, h) == 6) return ret(ctx, 6);
    // Read afresh, since the calls above may have changed the state.
    ret(ctx, (u32)SfdHandle::state.get(ctx, h));
}

GUEST_FUNCTION_EU(0x00291C88, 0x8, func_00291C88) { ret(ctx, (u32)SfdHandle::state.get(ctx, arg<0>(ctx))); }

// End detection: four tests; an end stops the handle and asks for state 6.
GUEST_FUNCTION_EU(0x002921E0, 0x70, func_002921E0) {
    u32 h = arg<0>(ctx);
    // The tests stop at the first hit. The stall test comes after the end time and channel tests
    // because it also reports an error code, which a movie that has just ended normally should not
    // raise.
    if (call(ctx, func_00292250, self, h) != 0 || call(ctx, func_002922C0, self, h) != 0 ||
        call(ctx, func_00292388, self, h) != 0 || call(ctx, func_002923E0, self, h) != 0)
        return ret(ctx, call(ctx, func_00292470, self, h));
    ret(ctx, 0);
}

// func_00292D68 sets both the request and the state to 1 on success, so 6 has to be written after
// it or it would be lost. On refusal the request stays as it was and the code goes back to the
// caller.
GUEST_FUNCTION_EU(0x00292470, 0x38, func_00292470) {
    u32 h = arg<0>(ctx);
    u32 r = call(ctx, func_00292D68, self, h);
    if (r == 0) SfdHandle::requested.set(ctx, h, 6);
    ret(ctx, r);
}

// The current time against the end time (parameters 20 and 21; -4 = none).
GUEST_FUNCTION_EU(0x00292250, 0x70, func_00292250) {
    u32 h = arg<0>(ctx);
    if (sfd_param(ctx, h, 20) == -4) return ret(ctx, 0);
    Frame f(ctx, 16);
    call(ctx, func_00295758, self, h, f.at(0), f.at(4));
    s32 t = ld<s32>(ctx, f.at(0)), rate = ld<s32>(ctx, f.at(4));
    // A negative count means there is no time to compare yet, so the movie cannot have reached its
    // end time.
    if (t < 0) return ret(ctx, 0);
    ret(ctx, call(ctx, func_0026BF08, self, t, rate, sfd_param(ctx, h, 20), sfd_param(ctx, h, 21)) == 0 ? 1 : 0);
}

// Keeps the stall and time limit tests from ending a movie whose clock stands still because it is
// paused.
KV_INLINE bool sfd_states_free_running(GuestContext* ctx, u32 h) {
    return SfdHandle::state.get(ctx, h) == 4 && SfdHandle::pause_hold.get(ctx, h) != 1 && SfdHandle::auto_pause.get(ctx, h) != 1;
}

// A stalled clock ends the movie.
GUEST_FUNCTION_EU(0x00292388, 0x58, func_00292388) {
    u32 h = arg<0>(ctx);
    if (!sfd_states_free_running(ctx, h)) return ret(ctx, 0);
    ret(ctx, call(ctx, func_002953F8, self, h) != 0 ? 1 : 0);
}

// The playing-time limit (parameter 54, in thousandths).
GUEST_FUNCTION_EU(0x002923E0, 0x90, func_002923E0) {
    u32 h = arg<0>(ctx);
    if (!sfd_states_free_running(ctx, h)) return ret(ctx, 0);
    Frame f(ctx, 16);
    // This read includes the time offset, unlike the end time test, which uses the plain current
    // time. A limit of 90000 is compared as 90000 / 1000 = 90 against m / n.
    u32 r = call(ctx, func_00295618, self, h, f.at(0), f.at(4));
    s32 m = ld<s32>(ctx, f.at(0)), n = ld<s32>(ctx, f.at(4));
    if (r != 0 || m < 0) return ret(ctx, 0);
    ret(ctx, call(ctx, func_00295B50, self, sfd_param(ctx, h, 54), 1000u, m, n) != 0 ? 1 : 0);
}

// Automatic pause on data starvation, and its resume.
GUEST_FUNCTION_EU(0x00291CF8, 0xB0, func_00291CF8) {
    u32 h = arg<0>(ctx);
    u32 r = 0;
    {
        // The lock spans the test, the flag and the pause call, so the flag and the decision stay
        // together. A step goes one way at most: a pause set now is first tested for resuming on a
        // later step.
        SfdLock lock(ctx, self);
        if (SfdHandle::auto_pause.get(ctx, h) == 0) {
            if (call(ctx, func_00291DA8, self, h) != 0) {
                SfdHandle::auto_pause.set(ctx, h, 1);
                SfdHandle::auto_pause_count.set(ctx, h, SfdHandle::auto_pause_count.get(ctx, h) + 1);
                r = call(ctx, func_002911C0, self, h, 1u);
            }
        } else if (call(ctx, func_00291F28, self, h) != 0) {
            SfdHandle::auto_pause.set(ctx, h, 0);
            r = call(ctx, func_002911C0, self, h, 0u);
        }
    }
    ret(ctx, r);
}

// The margin time d = +4012 - margin x +4016 / 1000000, and the current time.
KV_INLINE bool sfd_states_late(GuestContext* ctx, u32 self, u32 h, u32 margin_param, bool need_positive) {
    // Serves both directions: the pause reads the comparison as zero, the resume as nonzero, and
    // each has its own margin parameter (68 and 69). The margin is in millionths: a count of
    // 900000 at unit 90000 with a margin of 500000 gives d = 900000 - 45000 = 855000, or 9.5
    // seconds.
    Frame f(ctx, 16);
    call(ctx, func_00295758, self, h, f.at(0), f.at(4));
    s32 t = ld<s32>(ctx, f.at(0)), rate = ld<s32>(ctx, f.at(4));
    s32 unit = SfdTimingRecord::pair_unit.get(ctx, sfd_timing(h));
    s32 d = SfdTimingRecord::pair_count.get(ctx, sfd_timing(h)) - sfd_muldiv(ctx, self, sfd_param(ctx, h, margin_param), unit, 1000000);
    if (need_positive) {
        // Blocks a pause before the time has started or while the margin exceeds the whole count.
        if (t <= 0 || d <= 0) return false;
        return call(ctx, func_00295B50, self, t, rate, d, unit) == 0;
    }
    return call(ctx, func_00295B50, self, t, rate, d, unit) != 0;
}

// Starvation: 1 when the handle should pause.
GUEST_FUNCTION_EU(0x00291DA8, 0x180, func_00291DA8) {
    u32 h = arg<0>(ctx);
    // Each test up to the last is a reason not to pause. The state test also covers a handle that
    // end detection stopped earlier in the same step, and an end flag rules out waiting for data
    // that will not come.
    if (sfd_param(ctx, h, 67) == 0 || sfd_param(ctx, h, 15) == 0 || SfdHandle::pause_hold.get(ctx, h) != 0 ||
        SfdHandle::state.get(ctx, h) != 4 || call(ctx, func_00292008, self, h) != 0)
        return ret(ctx, 0);
    if (sfd_param(ctx, h, 5) == 1 && SfdHandle::need_input.get(ctx, h) == 0) return ret(ctx, 0);
    if (sfd_param(ctx, h, 6) == 1 && (s32)call(ctx, func_00285898, self, h, 2u) > 0) return ret(ctx, 0);
    if (call(ctx, func_002971D8, self, h, 1u) != 0 && (s32)call(ctx, func_00285898, self, h, 0u) > 0) return ret(ctx, 0);
    if (sfd_param(ctx, h, 5) == 1 && call(ctx, func_002920A8, self, h) != 0) return ret(ctx, 0);
    ret(ctx, sfd_states_late(ctx, self, h, 68, true) ? 1 : 0);
}

// Resume: 1 when the handle should go on.
GUEST_FUNCTION_EU(0x00291F28, 0xE0, func_00291F28) {
    u32 h = arg<0>(ctx);
    // One reason is enough to resume: an end flag, sufficient data in either enabled channel, or
    // the time margin.
    if (call(ctx, func_00292008, self, h) != 0) return ret(ctx, 1);
    if (sfd_param(ctx, h, 5) == 1 && call(ctx, func_002920A8, self, h) != 0) return ret(ctx, 1);
    if (sfd_param(ctx, h, 6) == 1 && call(ctx, func_00292160, self, h) != 0) return ret(ctx, 1);
    ret(ctx, sfd_states_late(ctx, self, h, 69, false) ? 1 : 0);
}

// A channel's module or any stream record has its end flag.
GUEST_FUNCTION_EU(0x00292008, 0xA0, func_00292008) {
    // Unlike func_002922C0 this ignores parameter 25: one flag anywhere, including the eight
    // stream records, is enough.
    u32 h = arg<0>(ctx);
    if (sfd_param(ctx, h, 5) != 0 && SfdModuleSlot::flag_b.get(ctx, sfd_slot(h, 6)) != 0) return ret(ctx, 1);
    if (sfd_param(ctx, h, 6) != 0 && SfdModuleSlot::flag_b.get(ctx, sfd_slot(h, 7)) != 0) return ret(ctx, 1);
    for (u32 i = 0; i < 8; ++i) {
        poll(ctx);
        if (call(ctx, func_00285878, self, h, i) != 0) return ret(ctx, 1);
    }
    ret(ctx, 0);
}

// The data a channel's stream holds against 80% of its capacity.
KV_INLINE bool sfd_states_enough(GuestContext* ctx, u32 self, u32 h, u32 slot, s32* amount_out) {
    s32 i = SfdModuleSlot::input.get(ctx, sfd_slot(h, slot));
    u32 r = sfd_stream(h, (u32)i);
    u32 b = SfdStreamRecord::sj.get(ctx, r);
    s32 amount = (s32)vcall(ctx, b, 0, 36, self, 1u);
    // Rounded down: a ring of 65536 gives 5242880 / 100 = 52428.
    s32 q = (s32)((u32)SfdStreamRecord::ring_size.get(ctx, r) * 80u) / 100;
    *amount_out = amount;
    return amount >= q;
}

// Parameter 70 is a second, absolute threshold. In a ring of 65536 an amount of 45000 misses the
// 80% mark of 52428 but passes if parameter 70 is 40000.
GUEST_FUNCTION_EU(0x002920A8, 0xB8, func_002920A8) {
    u32 h = arg<0>(ctx);
    s32 amount;
    if (sfd_states_enough(ctx, self, h, 2, &amount)) return ret(ctx, 1);
    ret(ctx, amount >= sfd_param(ctx, h, 70) ? 1 : 0);
}

// Slot 3 has the 80% mark alone, with no absolute threshold.
GUEST_FUNCTION_EU(0x00292160, 0x80, func_00292160) {
    s32 amount;
    ret(ctx, sfd_states_enough(ctx, self, arg<0>(ctx), 3, &amount) ? 1 : 0);
}

}  // namespace guest
