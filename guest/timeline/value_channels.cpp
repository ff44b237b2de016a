// The tracks' animated values: position, four opacity channels (4 = all of them), scale,
// rotation and pivot, each a KeyframeCurve that the track's step moves by the frame time.
#include "guest/timeline/timeline.h"

namespace guest {

namespace {

constexpr s32 channels_all = 4;

// Opacity channels lie one curve size apart and the number isn't checked here: only 0 to 3 name a
// channel, so callers must handle 4 first.
KV_INLINE u32 channels_curve(u32 t, s32 channel) { return t + TimelineTrack::opacity + KeyframeCurve::size * (u32)channel; }

}  // namespace

// Places a point at (x, y) at once. The value is stored before the travel is worked out from it,
// so for x = 5 the travel is 5 - 5 = 0 and the target is 5: value and target agree.
GUEST_FUNCTION_EU(0x0022E990, 0x2C, func_0022E990) {
    u32 t = arg<0>(ctx);
    f32 x = arg_f<0>(ctx), y = arg_f<1>(ctx);
    KeyframeCurve::x.set(ctx, t, x);
    KeyframeCurve::y.set(ctx, t, y);
    st_f(ctx, t + KeyframeCurve::travel + 0, fsub(x, KeyframeCurve::x.get(ctx, t)));
    st_f(ctx, t + KeyframeCurve::travel + 4, fsub(y, KeyframeCurve::y.get(ctx, t)));
    KeyframeCurve::target_x.set(ctx, t, x);
    KeyframeCurve::target_y.set(ctx, t, y);
}

// The three-number form of func_0022E990, written through the small setters: func_0022E960 takes
// the travel, which is again 0, and the last three calls store the targets of x, y and z.
GUEST_FUNCTION_EU(0x0022E850, 0xB8, func_0022E850) {
    u32 t = arg<0>(ctx);
    f32 v[3] = {arg_f<0>(ctx), arg_f<1>(ctx), arg_f<2>(ctx)};
    for (u32 i = 0; i < 3; ++i) st_f(ctx, t + 16 + 4 * i, v[i]);  // no poll: three stores
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        call(ctx, func_0022E960, self, t, i, fsub(v[i], ld_f(ctx, t + 16 + 4 * i)));
    }
    call(ctx, func_0022E930, self, t, v[0]);
    call(ctx, func_0022E920, self, t, v[1]);
    call(ctx, func_0022E910, self, t, v[2]);
}

// Starts a move of the curve to a point over d. These are the same four calls, in the same order,
// as the scale move in func_00230000, which passes 0 as the second number.
GUEST_FUNCTION_EU(0x00230640, 0x54, func_00230640) {
    u32 k = arg<0>(ctx);
    f32 d = arg_f<2>(ctx);
    call(ctx, func_002267C0, self, k, arg_f<0>(ctx), arg_f<1>(ctx));
    call(ctx, func_002267B0, self, k, 0.0f);
    call(ctx, func_002267A0, self, k, d);
    call(ctx, func_00226750, self, k, 1u);
}

GUEST_FUNCTION_EU(0x00230630, 0x8, func_00230630) { KeyframeCurve::motion.set(ctx, arg<0>(ctx), (u16)arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0022FC50, 0x8, func_0022FC50) { ret_f(ctx, KeyframeCurve::z.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x0022FC10, 0xC, func_0022FC10) {
    TimelineTrack::pivot_x.set(ctx, arg<0>(ctx), arg_f<0>(ctx));
    TimelineTrack::pivot_y.set(ctx, arg<0>(ctx), arg_f<1>(ctx));
}
GUEST_FUNCTION_EU(0x0022CE20, 0x8, func_0022CE20) { ret_f(ctx, TimelineTrack::pivot_x.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0022CE40, 0x8, func_0022CE40) { ret_f(ctx, TimelineTrack::pivot_y.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0022FC00, 0x8, func_0022FC00) { TimelineTrack::factor.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0022DF10, 0x8, func_0022DF10) { ret_f(ctx, TimelineTrack::factor.get(ctx, arg<0>(ctx))); }

// Moves one opacity channel to v over d, or all four alike for channel 4. The channel is taken as
// a signed 16-bit number, whatever the upper half of the register holds.
GUEST_FUNCTION_EU(0x002300D0, 0xF0, func_002300D0) {
    u32 t = arg<0>(ctx);
    s32 ch = (s16)arg<1>(ctx);
    f32 v = arg_f<0>(ctx), d = arg_f<1>(ctx);
    if (ch != channels_all) {
        timeline_curve_move(ctx, self, channels_curve(t, ch), v, d);
        return;
    }
    for (s32 i = 0; i < 4; ++i) {
        poll(ctx);
        timeline_curve_move(ctx, self, channels_curve(t, i), v, d);
    }
}

GUEST_FUNCTION_EU(0x002301C0, 0xBC, func_002301C0) {
    u32 t = arg<0>(ctx);
    s32 ch = (s16)arg<1>(ctx);
    f32 v = arg_f<0>(ctx);
    if (ch != channels_all) {
        timeline_curve_set(ctx, self, channels_curve(t, ch), v);
        return;
    }
    for (s32 i = 0; i < 4; ++i) {
        poll(ctx);
        timeline_curve_set(ctx, self, channels_curve(t, i), v);
    }
}

// Reading channel 4 gives the mean of the four: values 1, 1, 0 and 0 add up to 2, and 2 * 0.25 is
// 0.5.
GUEST_FUNCTION_EU(0x00230280, 0x118, func_00230280) {
    u32 t = arg<0>(ctx);
    s32 ch = (s16)arg<1>(ctx);
    if (ch != channels_all) {
        ret_f(ctx, KeyframeCurve::x.get(ctx, channels_curve(t, ch)));
        return;
    }
    f32 sum = 0.0f;
    for (s32 i = 0; i < 4; ++i) {
        poll(ctx);
        sum = fadd(sum, KeyframeCurve::x.get(ctx, channels_curve(t, i)));
    }
    ret_f(ctx, fmul(sum, 0.25f));
}

// The channel is the third argument here, not the second as in the calls above, because the motion
// type comes before it.
GUEST_FUNCTION_EU(0x002303A0, 0xE0, func_002303A0) {
    u32 t = arg<0>(ctx);
    u16 type = (u16)arg<1>(ctx);
    s32 ch = (s16)arg<2>(ctx);
    if (ch != channels_all) {
        KeyframeCurve::motion.set(ctx, channels_curve(t, ch), type);
        return;
    }
    for (s32 i = 0; i < 4; ++i) {
        poll(ctx);
        KeyframeCurve::motion.set(ctx, channels_curve(t, i), type);
    }
}

// The scale move, with entries part-way in that run the rest with the registers as they are.
GUEST_FUNCTION_EU(0x00230000, 0x5C, func_00230000) {
    // How far into the routine control came in: 0 for a normal call, 0x24 for entry 0x00230024.
    // Each step below runs only if its own offset isn't behind that, so 0x24 skips func_002267C0
    // and begins with the 0 for func_002267B0.
    u32 at = entry == 0 ? 0 : entry - self;
    u32 k = 0;
    if (at < 0x4C) {
        if (at == 0) {
            // Only a start at 0 makes the 48-byte frame; the later entries need SP to point at one
            // already, since the end gives 48 back on each path.
            set_reg(ctx, SP, reg(ctx, SP) - 48);
            st<u32>(ctx, reg(ctx, SP) + 32, reg(ctx, RA));
        }
        if (at <= 0x8) {
            st<u64>(ctx, reg(ctx, SP) + 16, reg64(ctx, S0));
            st_f(ctx, reg(ctx, SP) + 0, ctx->fpr[20]);
            set_reg(ctx, S0, arg<0>(ctx));
            // The time moves to fpr[20], because fpr[12] and fpr[13] are overwritten for the calls
            // before it is needed.
            ctx->fpr[20] = ctx->fpr[13];
        }
        // Taken from S0 and not from the argument, which a later entry no longer has to hold.
        k = reg(ctx, S0) + TimelineTrack::scale;
        if (at <= 0x18) ctx->fpr[13] = 0.0f;
        if (at <= 0x1C) call(ctx, func_002267C0, self, k);
        if (at <= 0x24) ctx->fpr[12] = 0.0f;
        if (at <= 0x28) call(ctx, func_002267B0, self, k);
        if (at <= 0x2C) {
            ctx->fpr[12] = ctx->fpr[20];
            call(ctx, func_002267A0, self, k);
        }
        call(ctx, func_00226750, self, k, 1u);
        set_reg(ctx, RA, ld<u32>(ctx, reg(ctx, SP) + 32));
    }
    // Entry 0x4C restores the saved registers and the stack but keeps RA as it is; entry 0x54 only
    // gives the stack back.
    if (at < 0x54) {
        ctx->fpr[20] = ld_f(ctx, reg(ctx, SP) + 0);
        set_reg64(ctx, S0, ld<u64>(ctx, reg(ctx, SP) + 16));
    }
    set_reg(ctx, SP, reg(ctx, SP) + 48);
}
GUEST_ENTRY_EU(0x00230008, func_00230000);
GUEST_ENTRY_EU(0x00230018, func_00230000);
GUEST_ENTRY_EU(0x0023001C, func_00230000);
GUEST_ENTRY_EU(0x00230020, func_00230000);
GUEST_ENTRY_EU(0x00230024, func_00230000);
GUEST_ENTRY_EU(0x00230028, func_00230000);
GUEST_ENTRY_EU(0x0023002C, func_00230000);
GUEST_ENTRY_EU(0x00230040, func_00230000);
GUEST_ENTRY_EU(0x0023004C, func_00230000);
GUEST_ENTRY_EU(0x00230054, func_00230000);

GUEST_FUNCTION_EU(0x00230060, 0x48, func_00230060) { timeline_curve_set(ctx, self, arg<0>(ctx) + TimelineTrack::scale, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x002300B0, 0x8, func_002300B0) { ret_f(ctx, KeyframeCurve::x.get(ctx, arg<0>(ctx) + TimelineTrack::scale)); }
GUEST_FUNCTION_EU(0x002300C0, 0x8, func_002300C0) { KeyframeCurve::motion.set(ctx, arg<0>(ctx) + TimelineTrack::scale, (u16)arg<1>(ctx)); }

GUEST_FUNCTION_EU(0x0022FC60, 0x5C, func_0022FC60) {
    timeline_curve_move(ctx, self, arg<0>(ctx) + TimelineTrack::rotation, arg_f<0>(ctx), arg_f<1>(ctx));
}
GUEST_FUNCTION_EU(0x0022FCC0, 0x48, func_0022FCC0) { timeline_curve_set(ctx, self, arg<0>(ctx) + TimelineTrack::rotation, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0022FD10, 0x8, func_0022FD10) { ret_f(ctx, KeyframeCurve::x.get(ctx, arg<0>(ctx) + TimelineTrack::rotation)); }
GUEST_FUNCTION_EU(0x0022FD20, 0x8, func_0022FD20) { KeyframeCurve::motion.set(ctx, arg<0>(ctx) + TimelineTrack::rotation, (u16)arg<1>(ctx)); }

// Back to the defaults: runner rewound, opacity and scale 1, rotation 0, pivot in the middle.
// The position stays.
GUEST_FUNCTION_EU(0x0022E9D0, 0x104, func_0022E9D0) {
    u32 t = arg<0>(ctx);
    u32 r = TimelineTrack::runner.get(ctx, t);
    // With no time left and event index 0, the next step that may run starts firing from the first
    // event; the delay of 0 first costs one frame in tracks_may_run.
    TimelineRunner::time_left.set(ctx, r, 0.0f);
    TimelineRunner::event_index.set(ctx, r, 0);
    TimelineRunner::start_delay.set(ctx, r, 0.0f);
    TimelineTrack::kind.set(ctx, t, 1);
    for (s32 i = 0; i < 4; ++i) {
        poll(ctx);
        call(ctx, func_001F1E00, self, channels_curve(t, i));
        timeline_curve_set(ctx, self, channels_curve(t, i), 1.0f);
    }
    call(ctx, func_001F1E00, self, t + TimelineTrack::scale);
    timeline_curve_set(ctx, self, t + TimelineTrack::scale, 1.0f);
    call(ctx, func_001F1E00, self, t + TimelineTrack::rotation);
    timeline_curve_set(ctx, self, t + TimelineTrack::rotation, 0.0f);
    TimelineTrack::pivot_y.set(ctx, t, 0.5f);
    TimelineTrack::pivot_x.set(ctx, t, 0.5f);
    TimelineTrack::factor.set(ctx, t, 1.0f);
}

// Moves one curve by one frame's time; the sprite track's step calls it for its colour and picture
// curves.
GUEST_FUNCTION_EU(0x0022E150, 0x20, func_0022E150) { call(ctx, func_001F1AB0, self, arg<0>(ctx), ld_f(ctx, default_draw_step)); }

// Puts the curve's value at (v, 0) straight away, then asks for a move to that same v with a time
// of 0.
GUEST_FUNCTION_EU(0x0022D040, 0x54, func_0022D040) {
    u32 k = arg<0>(ctx);
    f32 v = arg_f<0>(ctx);
    KeyframeCurve::x.set(ctx, k, v);
    KeyframeCurve::y.set(ctx, k, 0.0f);
    timeline_curve_move(ctx, self, k, v, 0.0f);
}

// The three target setters also return the number they stored, as an assignment does.
GUEST_FUNCTION_EU(0x0022E910, 0xC, func_0022E910) {
    KeyframeCurve::target_z.set(ctx, arg<0>(ctx), arg_f<0>(ctx));
    ret_f(ctx, arg_f<0>(ctx));
}
GUEST_FUNCTION_EU(0x0022E920, 0xC, func_0022E920) {
    KeyframeCurve::target_y.set(ctx, arg<0>(ctx), arg_f<0>(ctx));
    ret_f(ctx, arg_f<0>(ctx));
}
GUEST_FUNCTION_EU(0x0022E930, 0xC, func_0022E930) {
    KeyframeCurve::target_x.set(ctx, arg<0>(ctx), arg_f<0>(ctx));
    ret_f(ctx, arg_f<0>(ctx));
}
GUEST_FUNCTION_EU(0x0022E940, 0x8, func_0022E940) { ret_f(ctx, KeyframeCurve::z.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0022E950, 0x8, func_0022E950) { ret_f(ctx, KeyframeCurve::y.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0022E980, 0x8, func_0022E980) { ret_f(ctx, KeyframeCurve::x.get(ctx, arg<0>(ctx))); }
// There is no range check: the index must be 0 to 2, as func_0022E850 passes it.
GUEST_FUNCTION_EU(0x0022E960, 0x14, func_0022E960) { st_f(ctx, arg<0>(ctx) + KeyframeCurve::travel + 4 * arg<1>(ctx), arg_f<0>(ctx)); }

}  // namespace guest
