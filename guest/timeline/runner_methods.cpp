// The runner's methods (play state, coding, delays, the event jump), the picture look-up, the
// destructors of the track, runner and node parts, and the plain track's answers to the picture
// operations that only the sprite track carries out.
#include "guest/timeline/timeline.h"

namespace guest {

namespace {

// The argument is a mask, not a bit number, and the other flags survive: 0x0B with mask 2 switched
// off becomes 0x09. The cast brings the widened result back to the single byte the field holds.
KV_INLINE void runner_flag(GuestContext* ctx, u32 r, u32 bit, bool on) {
    u8 f = TimelineRunner::flags.get(ctx, r);
    TimelineRunner::flags.set(ctx, r, on ? (u8)(f | bit) : (u8)(f & ~bit));
}

// A part built alone goes back to its own tables: its target displacement is where its own
// layout puts the target.
KV_INLINE void runner_own_target(GuestContext* ctx, u32 target, u32 vt, u32 expected) {
    // The subtraction is unsigned and then read as signed, so a target lying past its expected
    // place gets a negative displacement. With the target at 0x100 and the layout expecting 0x120
    // the word becomes 0x20; it is 0 when both agree.
    TimelineTarget::vtable.set(ctx, target, vt);
    TimelineTarget::displacement.set(ctx, target, (s32)(expected - target));
}

}  // namespace

// The flag is written before slot 28 is called, so an override already sees the new state. The
// slot's argument is the opposite of the flag: 0 goes with the bit set here, 1 with the bit
// cleared in func_002307D0.
GUEST_FUNCTION_EU(0x00230800, 0x30, func_00230800) {
    u32 r = arg<0>(ctx);
    runner_flag(ctx, r, 1, true);
    vcall(ctx, r, 28, 28, self, 0u);
}
GUEST_FUNCTION_EU(0x002307D0, 0x30, func_002307D0) {
    u32 r = arg<0>(ctx);
    runner_flag(ctx, r, 1, false);
    vcall(ctx, r, 28, 28, self, 1u);
}
GUEST_FUNCTION_EU(0x002307C0, 0x10, func_002307C0) { runner_flag(ctx, arg<0>(ctx), 2, true); }
GUEST_FUNCTION_EU(0x002307B0, 0x10, func_002307B0) { runner_flag(ctx, arg<0>(ctx), 2, false); }
// Any non-zero argument is reduced to the one bit. Mask 8 is what func_0022FC20 reads back with
// its shift by 3.
GUEST_FUNCTION_EU(0x0022FA10, 0x28, func_0022FA10) { runner_flag(ctx, arg<0>(ctx), 8, arg<1>(ctx) != 0); }
GUEST_FUNCTION_EU(0x0022FC20, 0x10, func_0022FC20) { ret(ctx, (TimelineRunner::flags.get(ctx, arg<0>(ctx)) >> 3) & 1u); }
// A shift by 2 reads mask 4, which is a different flag from the mask 2 that func_002307C0 and
// func_002307B0 change.
GUEST_FUNCTION_EU(0x0022E170, 0x10, func_0022E170) { ret(ctx, (TimelineRunner::flags.get(ctx, arg<0>(ctx)) >> 2) & 1u); }
GUEST_FUNCTION_EU(0x0022FA40, 0x8, func_0022FA40) { TimelineRunner::start_delay.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }

// Restarts the wait of the current event by loading its full delay. The index is used as it
// stands, so the event array must be set and the index must lie inside it.
GUEST_FUNCTION_EU(0x0022FAA0, 0x28, func_0022FAA0) {
    u32 r = arg<0>(ctx);
    u32 e = TimelineRunner::events.get(ctx, r) + TimelineEvent::size * (u32)(s32)TimelineRunner::event_index.get(ctx, r);
    TimelineRunner::time_left.set(ctx, r, TimelineEvent::delay.get(ctx, e));
}

// Jumps to the event with the id. The search stops at the track's event count, which the
// runner's event array keeps just before it: an absent id leaves the runner where it is.
GUEST_FUNCTION_EU(0x0022FA60, 0x34, func_0022FA60) {
    u32 r = arg<0>(ctx);
    // Only the low half of the argument counts, sign-extended: 0xFFFF searches for id -1.
    s32 id = (s16)arg<1>(ctx);
    u32 events = TimelineRunner::events.get(ctx, r);
    // Stepping back by the offset of the events inside an entry gives the entry's start. This
    // holds only while the runner's array pointer is the one embedded in a track entry.
    s32 count = TimelineEntry::event_count.get(ctx, events - TimelineEntry::events);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        // The search runs from the front, so with duplicate ids the lowest index wins.
        if (TimelineEvent::id.get(ctx, events + TimelineEvent::size * (u32)i) == id) {
            TimelineRunner::event_index.set(ctx, r, (s16)i);
            // Drops what was left of the former event's wait. The new event's own delay is not
            // loaded here; func_0022FAA0 does that.
            TimelineRunner::time_left.set(ctx, r, 0.0f);
            return;
        }
    }
    // One flag serves every runner and every id, so only the first failed jump of the whole run is
    // logged.
    static bool logged;
    if (!logged) {
        logged = true;
        log_line("timeline", "jump to event id %d, which the track does not have: the track stays on its event", id);
    }
}

GUEST_FUNCTION_EU(0x0022FF90, 0x8, func_0022FF90) { TimelineRunner::word18.set(ctx, arg<0>(ctx), (u16)arg<1>(ctx)); }
// The pointer is stored without a count. A later jump by id finds the count in front of the array,
// so the address given here has to be that of an entry's event array.
GUEST_FUNCTION_EU(0x002306B0, 0x8, func_002306B0) { TimelineRunner::events.set(ctx, arg<0>(ctx), arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x002306A0, 0x8, func_002306A0) { TimelineRunner::pictures.set(ctx, arg<0>(ctx), arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0022FA50, 0x8, func_0022FA50) { ret(ctx, TimelineRunner::pictures.get(ctx, arg<0>(ctx))); }

// Destructor of the runner part. It answers 0 for a null address and otherwise the address it was
// given, even after func_001004B0 has had it.
GUEST_FUNCTION_EU(0x0022FAD0, 0x74, func_0022FAD0) {
    u32 w = arg<0>(ctx), flags = arg<1>(ctx);
    if (w == 0) {
        ret(ctx, 0);
        return;
    }
    TimelineRunner::vtable.set(ctx, w, timeline_vt_runner_own);
    runner_own_target(ctx, TimelineRunner::target.get(ctx, w), timeline_vt_runner_target, w + TimelineRunner::own_target);
    // The runner only forgets its two arrays; nothing is released through these pointers.
    TimelineRunner::events.set(ctx, w, 0);
    TimelineRunner::pictures.set(ctx, w, 0);
    // The low half of the flags is tested as a signed number: 1 makes the call, while 0 and 0xFFFF
    // (-1) skip it.
    if ((s16)flags > 0) call(ctx, func_001004B0, self, w);
    ret(ctx, w);
}

// Picture n of a picture table: a plain address array, or a package's offsets plus its base.
GUEST_FUNCTION_EU(0x0022FBC0, 0x3C, func_0022FBC0) {
    // The first word selects the form. When it is 0, the word at +8 is the address of a plain
    // array; otherwise it leads to a package with its offset table at +20 and base at +24. Entry 3
    // is read 12 bytes into either table, and n is not checked against a length.
    u32 t = arg<0>(ctx), n = arg<1>(ctx);
    u32 q = ld<u32>(ctx, t);
    ret(ctx, q == 0 ? ld<u32>(ctx, ld<u32>(ctx, t + 8) + 4 * n) : ld<u32>(ctx, ld<u32>(ctx, q + 20) + 4 * n) + ld<u32>(ctx, q + 24));
}

// Destructor of the whole track. The tables go back to the track's own first, then the curves are
// torn down, then the node part, and the runner part last. A null track is answered with 0, which
// lets the script holder pass on a player it never made.
GUEST_FUNCTION_EU(0x0022EC80, 0x154, func_0022EC80) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    // Runner and target are reached through stored pointers, not through fixed offsets, because a
    // larger object may have placed them elsewhere.
    u32 runner = TimelineTrack::runner.get(ctx, t);
    u32 target = TimelineRunner::target.get(ctx, runner);
    TimelineTrack::vtable.set(ctx, t, TimelineTrack::vt_track);
    TimelineRunner::vtable.set(ctx, runner, TimelineTrack::vt_runner);
    TimelineTarget::vtable.set(ctx, target, TimelineTrack::vt_target);
    TimelineTrack::node_vtable.set(ctx, t, TimelineTrack::vt_node);
    TimelineTarget::displacement.set(ctx, target, (s32)(t + TimelineTrack::target - target));
    call(ctx, func_001F1A30, self, t + TimelineTrack::rotation, -1);
    call(ctx, func_001F1A30, self, t + TimelineTrack::scale, -1);
    // The four opacity curves lie end to end, so the array helper gets the address of the same
    // routine, the size of one curve and the count 4.
    call(ctx, func_00102360, self, t + TimelineTrack::opacity, 0x001F1A30u, KeyframeCurve::size, 4u);
    TimelineTrack::node_vtable.set(ctx, t, timeline_vt_node_own);
    runner_own_target(ctx, TimelineTrack::node_target.get(ctx, t), timeline_vt_node_target, t + TimelineTrack::node + TimelineNode::own_target);
    call(ctx, func_001F1A30, self, t, 0u);
    // The runner part is torn down for any non-zero flags, but func_001004B0 below needs a
    // positive low half. So -1 does the first without the second, and 0 does neither.
    if (flags != 0) {
        u32 r = t + TimelineTrack::runner_part;
        TimelineRunner::vtable.set(ctx, r, timeline_vt_runner_own);
        runner_own_target(ctx, TimelineRunner::target.get(ctx, r), timeline_vt_runner_target, r + TimelineRunner::own_target);
        TimelineRunner::events.set(ctx, r, 0);
        TimelineRunner::pictures.set(ctx, r, 0);
    }
    if ((s16)flags > 0) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

// Takes the address of the node part, not of the track around it. Null handling and the signed
// flag test match the runner's destructor.
GUEST_FUNCTION_EU(0x0022FB50, 0x6C, func_0022FB50) {
    u32 n = arg<0>(ctx), flags = arg<1>(ctx);
    if (n == 0) {
        ret(ctx, 0);
        return;
    }
    TimelineNode::vtable.set(ctx, n, timeline_vt_node_own);
    runner_own_target(ctx, TimelineNode::target.get(ctx, n), timeline_vt_node_target, n + TimelineNode::own_target);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, n);
    ret(ctx, n);
}

GUEST_FUNCTION_EU(0x0022E9C0, 0x8, func_0022E9C0) {}

// The plain track's answers to the sprite track's picture operations.
GUEST_FUNCTION_EU(0x0022E840, 0x8, func_0022E840) {}
// The empty bodies let a caller send one slot to all tracks without asking each for its kind.
GUEST_FUNCTION_EU(0x0022E830, 0x8, func_0022E830) {}
GUEST_FUNCTION_EU(0x0022E810, 0x14, func_0022E810) {
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, arg<0>(ctx) + 4 * i, 0);  // no poll: four stores
}
GUEST_FUNCTION_EU(0x0022FC30, 0x8, func_0022FC30) { ret(ctx, 1); }
GUEST_FUNCTION_EU(0x0022FC40, 0x8, func_0022FC40) {}
GUEST_FUNCTION_EU(0x0022FFE0, 0x8, func_0022FFE0) {}
GUEST_FUNCTION_EU(0x0022FFF0, 0x8, func_0022FFF0) {}
GUEST_FUNCTION_EU(0x00230900, 0x8, func_00230900) {}
GUEST_FUNCTION_EU(0x00230910, 0x8, func_00230910) {}
// The 0.0 has to be written: with an empty body the caller would read the float result left by
// some earlier call.
GUEST_FUNCTION_EU(0x00230880, 0xC, func_00230880) { ret_f(ctx, 0.0f); }
GUEST_FUNCTION_EU(0x00230890, 0x8, func_00230890) {}
GUEST_FUNCTION_EU(0x002308A0, 0x8, func_002308A0) {}
GUEST_FUNCTION_EU(0x002308B0, 0x8, func_002308B0) {}
GUEST_FUNCTION_EU(0x002308C0, 0xC, func_002308C0) { ret_f(ctx, 0.0f); }
GUEST_FUNCTION_EU(0x002308D0, 0x8, func_002308D0) {}
GUEST_FUNCTION_EU(0x002308E0, 0x8, func_002308E0) {}
GUEST_FUNCTION_EU(0x002308F0, 0x8, func_002308F0) {}
GUEST_FUNCTION_EU(0x0022FFA0, 0xC, func_0022FFA0) { ret_f(ctx, 0.0f); }
GUEST_FUNCTION_EU(0x0022FFB0, 0xC, func_0022FFB0) { ret_f(ctx, 0.0f); }
GUEST_FUNCTION_EU(0x0022FFC0, 0xC, func_0022FFC0) { ret_f(ctx, 0.0f); }
GUEST_FUNCTION_EU(0x0022FFD0, 0xC, func_0022FFD0) { ret_f(ctx, 0.0f); }
GUEST_FUNCTION_EU(0x00230920, 0x8, func_00230920) {}
GUEST_FUNCTION_EU(0x00230930, 0x8, func_00230930) {}
GUEST_FUNCTION_EU(0x00230940, 0x8, func_00230940) {}
GUEST_FUNCTION_EU(0x002306C0, 0x8, func_002306C0) {}

}  // namespace guest
