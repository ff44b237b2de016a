// MotionRect: a placed rectangle with a depth and a target that it moves to over a given time
// along one of five replaceable motion curves; its setters and getters, the start of a move, the
// per-frame motion step with its arrival test and the three default curves.
#include "guest/root_object/clock_tree.h"
#include "guest/layout/layout.h"

namespace guest {


namespace {

KV_INLINE void motion_virtual(GuestContext* ctx, u32 o, u32 slot, u32 self) { vcall(ctx, o, MotionRect::vtable.offset, slot, self); }
// Both corners of the rectangle at `at` moved to (x, y) keeping its size.
void motion_move_rect(GuestContext* ctx, u32 o, u32 at, f32 x, f32 y) {
    u32 r = o + at;
    // The far corner is computed first because it needs the old near corner. Moving {10, 20, 50,
    // 60} to (100, 200) gives {100, 200, 140, 240}.
    st_f(ctx, r + 8, fadd(fsub(ld_f(ctx, r + 8), ld_f(ctx, r)), x));
    st_f(ctx, r, x);
    st_f(ctx, r + 12, fadd(fsub(ld_f(ctx, r + 12), ld_f(ctx, r + 4)), y));
    st_f(ctx, r + 4, y);
}
// Restarts the clock and raises the moving flag. Both half flags are cleared so that a mode 3 move
// is split afresh; position and target are left alone.
void motion_start(GuestContext* ctx, u32 o, f32 duration) {
    MotionRect::duration.set(ctx, o, duration);
    MotionRect::previous_time.set(ctx, o, 0.0f);
    MotionRect::elapsed.set(ctx, o, 0.0f);
    u8 f = MotionRect::flags.get(ctx, o);
    f = (u8)((f | MotionRect::moving) & ~MotionRect::second_half & ~MotionRect::first_half);
    MotionRect::flags.set(ctx, o, f);
}
KV_INLINE void motion_set_target(GuestContext* ctx, u32 o, f32 x, f32 y, u32 self) {
    vcall(ctx, o, MotionRect::vtable.offset, MotionRect::slot_set_target, self, x, y);
}
KV_INLINE void motion_function(GuestContext* ctx, u32 o, u32 n, u32 dx, u32 dy, u32 self) {
    // A curve receives two guest addresses for its x and y steps and the address of the state,
    // from which it finds the object again.
    call_ptr(ctx, ld<u32>(ctx, o + MotionRect::functions + 4 * n), self, dx, dy, o + MotionRect::state);
}
// Takes the object from the running guest function's first argument, so it works only inside a
// function that has the object there.
KV_INLINE void motion_install(GuestContext* ctx, u32 n, u32 fn) { st<u32>(ctx, arg<0>(ctx) + MotionRect::functions + 4 * n, fn); }

// The MotionState fields the curves read: offsets of the object less 4.
struct MotionCurve {
    f32 t, T, u, x0, y0, tx, ty, dx, dy;
};
MotionCurve motion_curve(GuestContext* ctx, u32 s) {
    MotionCurve c;
    // The curves are given the state address; taking its offset off leads back to the object,
    // whose field offsets are used below.
    u32 o = s - MotionRect::state;
    c.t = MotionRect::elapsed.get(ctx, o);
    c.T = MotionRect::duration.get(ctx, o);
    // The fraction of the move already done. The motion step calls a curve only while t is below
    // T, so T is above 0 there.
    c.u = fdiv(c.t, c.T);
    c.x0 = MotionRect::x0.get(ctx, o);
    c.y0 = MotionRect::y0.get(ctx, o);
    c.tx = MotionRect::tx0.get(ctx, o);
    c.ty = MotionRect::ty0.get(ctx, o);
    c.dx = MotionRect::total_x.get(ctx, o);
    c.dy = MotionRect::total_y.get(ctx, o);
    return c;
}
}  // namespace

GUEST_FUNCTION_EU(0x0016D470, 0x10, func_0016D470) {}
GUEST_FUNCTION_EU(0x0016D820, 0x10, func_0016D820) {}
GUEST_FUNCTION_EU(0x0016D480, 0x30, func_0016D480) {
    // Goes through the same update slot as func_0016D4B0, with the default step in place of the
    // caller's.
    vcall(ctx, arg<0>(ctx), MotionRect::vtable.offset, MotionRect::slot_update, self, ld_f(ctx, default_draw_step));
}
GUEST_FUNCTION_EU(0x0016D4B0, 0x30, func_0016D4B0) {
    vcall(ctx, arg<0>(ctx), MotionRect::vtable.offset, MotionRect::slot_update, self, arg_f<0>(ctx));
}
// Modes 0, 1, 2 and 4 use the curve of the same number; mode 3 runs curve 1 for the first half of
// the way and curve 2 for the second.
GUEST_FUNCTION_EU(0x0016D4E0, 0x10, func_0016D4E0) { MotionRect::mode.set(ctx, arg<0>(ctx), (u16)arg<1>(ctx)); }
// The value is the guest address of a function taking the x step address, the y step address and
// the state address, as motion_function passes them.
GUEST_FUNCTION_EU(0x0016D590, 0x10, func_0016D590) { motion_install(ctx, 0, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0016D5A0, 0x10, func_0016D5A0) { motion_install(ctx, 1, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0016D5B0, 0x10, func_0016D5B0) { motion_install(ctx, 2, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0016D5C0, 0x10, func_0016D5C0) { motion_install(ctx, 3, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0016D5D0, 0x10, func_0016D5D0) { motion_install(ctx, 4, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0016D5E0, 0x10, func_0016D5E0) { MotionRect::parameter1.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0016D5F0, 0x10, func_0016D5F0) { MotionRect::parameter2.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0016D600, 0x10, func_0016D600) { MotionRect::parameter3.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0016D6A0, 0x10, func_0016D6A0) { ret_f(ctx, MotionRect::x0.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0016D740, 0x10, func_0016D740) { ret_f(ctx, MotionRect::y0.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0016D750, 0x30, func_0016D750) {
    // The value is stored before the virtual call, so whatever answers the slot sees the new one.
    MotionRect::z.set(ctx, arg<0>(ctx), arg_f<0>(ctx));
    motion_virtual(ctx, arg<0>(ctx), MotionRect::slot_z, self);
}
GUEST_FUNCTION_EU(0x0016D780, 0x10, func_0016D780) { ret_f(ctx, MotionRect::z.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0016D790, 0x30, func_0016D790) {
    u32 o = arg<0>(ctx);
    // The width is kept as the far edge: the near edge stays and x1 moves. The target rectangle is
    // not resized.
    MotionRect::x1.set(ctx, o, fadd(MotionRect::x0.get(ctx, o), arg_f<0>(ctx)));
    motion_virtual(ctx, o, MotionRect::slot_width, self);
}
GUEST_FUNCTION_EU(0x0016D7C0, 0x10, func_0016D7C0) {
    ret_f(ctx, fsub(MotionRect::x1.get(ctx, arg<0>(ctx)), MotionRect::x0.get(ctx, arg<0>(ctx))));
}
GUEST_FUNCTION_EU(0x0016D7D0, 0x30, func_0016D7D0) {
    u32 o = arg<0>(ctx);
    MotionRect::y1.set(ctx, o, fadd(MotionRect::y0.get(ctx, o), arg_f<0>(ctx)));
    motion_virtual(ctx, o, MotionRect::slot_height, self);
}
GUEST_FUNCTION_EU(0x0016D800, 0x10, func_0016D800) {
    ret_f(ctx, fsub(MotionRect::y1.get(ctx, arg<0>(ctx)), MotionRect::y0.get(ctx, arg<0>(ctx))));
}
// Gives the flag bit itself, zero or nonzero, not necessarily 1.
GUEST_FUNCTION_EU(0x0016D810, 0x10, func_0016D810) { ret(ctx, MotionRect::flags.get(ctx, arg<0>(ctx)) & MotionRect::moving); }

GUEST_FUNCTION_EU(0x0016D610, 0x90, func_0016D610) {
    u32 o = arg<0>(ctx);
    f32 x = arg_f<0>(ctx), y = MotionRect::y0.get(ctx, o);
    // Current and target rectangles both go to the new x and the present y, so no distance is
    // left; a running move then ends at its next step if the tolerance is above 0.
    motion_move_rect(ctx, o, MotionRect::x0.offset, x, y);
    motion_move_rect(ctx, o, MotionRect::tx0.offset, x, y);
    motion_virtual(ctx, o, MotionRect::slot_x, self);
}
GUEST_FUNCTION_EU(0x0016D6B0, 0x90, func_0016D6B0) {
    u32 o = arg<0>(ctx);
    f32 x = MotionRect::x0.get(ctx, o), y = arg_f<0>(ctx);
    motion_move_rect(ctx, o, MotionRect::x0.offset, x, y);
    motion_move_rect(ctx, o, MotionRect::tx0.offset, x, y);
    motion_virtual(ctx, o, MotionRect::slot_y, self);
}
GUEST_FUNCTION_EU(0x0016DE00, 0x70, func_0016DE00) {
    u32 o = arg<0>(ctx);
    // Sets both coordinates at once and, unlike the single setters, makes no virtual call.
    motion_move_rect(ctx, o, MotionRect::x0.offset, arg_f<0>(ctx), arg_f<1>(ctx));
    motion_move_rect(ctx, o, MotionRect::tx0.offset, arg_f<0>(ctx), arg_f<1>(ctx));
}
GUEST_FUNCTION_EU(0x0016DC20, 0x50, func_0016DC20) {
    u32 o = arg<0>(ctx);
    f32 x = arg_f<0>(ctx), y = arg_f<1>(ctx);
    // The totals are the distance from the present position, so they are right only if the object
    // is where the move begins. Curves 1 and 2 later recover the start as target minus total.
    MotionRect::total_x.set(ctx, o, fsub(x, MotionRect::x0.get(ctx, o)));
    MotionRect::total_y.set(ctx, o, fsub(y, MotionRect::y0.get(ctx, o)));
    motion_move_rect(ctx, o, MotionRect::tx0.offset, x, y);
}
GUEST_FUNCTION_EU(0x0016D4F0, 0x60, func_0016D4F0) {
    u32 o = arg<0>(ctx);
    f32 x = arg_f<0>(ctx), y = arg_f<1>(ctx);
    // The clock is reset first, then the target is set through the virtual slot, which a derived
    // class may answer.
    motion_start(ctx, o, arg_f<2>(ctx));
    motion_set_target(ctx, o, x, y, self);
}
// Starts the clock toward the target already stored; the totals stay as they were last computed.
GUEST_FUNCTION_EU(0x0016D550, 0x40, func_0016D550) { motion_start(ctx, arg<0>(ctx), arg_f<0>(ctx)); }

GUEST_FUNCTION_EU(0x0016DE70, 0x80, func_0016DE70) {
    u32 o = arg<0>(ctx);
    // Slots 64, 68, 72, 76 and 80, one virtual installer for each of the five curves, so a class
    // can replace a single one.
    for (u32 slot = 64; slot <= 80; slot += 4) motion_virtual(ctx, o, slot, self);  // no poll: five installers
    vcall(ctx, o + MotionRect::state, 96, 8, self);
}
// The defaults are guest addresses of functions below: curve 0 is linear, 1 starts slowly, 2 ends
// slowly, 3 and 4 do nothing.
GUEST_FUNCTION_EU(0x0016DCB0, 0x10, func_0016DCB0) { motion_install(ctx, 0, 0x0016DDB0); }
GUEST_FUNCTION_EU(0x0016DCA0, 0x10, func_0016DCA0) { motion_install(ctx, 1, 0x0016DD50); }
GUEST_FUNCTION_EU(0x0016DC90, 0x10, func_0016DC90) { motion_install(ctx, 2, 0x0016DCE0); }
GUEST_FUNCTION_EU(0x0016DC80, 0x10, func_0016DC80) { motion_install(ctx, 3, 0x0016DCC0); }
GUEST_FUNCTION_EU(0x0016DC70, 0x10, func_0016DC70) { motion_install(ctx, 4, 0x0016DCD0); }
GUEST_FUNCTION_EU(0x0016DCC0, 0x10, func_0016DCC0) {}
// An empty curve leaves the steps at 0, so a mode 4 move with this default stands still until its
// time is up and then jumps to the target.
GUEST_FUNCTION_EU(0x0016DCD0, 0x10, func_0016DCD0) {}

GUEST_FUNCTION_EU(0x0016DBE0, 0x40, func_0016DBE0) {
    u32 o = arg<0>(ctx);
    // An object at rest is not stepped, so its clock stands still too.
    if ((MotionRect::flags.get(ctx, o) & MotionRect::moving) != 0)
        vcall(ctx, o, MotionRect::vtable.offset, MotionRect::slot_step, self, arg_f<0>(ctx));
}

GUEST_FUNCTION_EU(0x0016D830, 0x3B0, func_0016D830) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    f32 t = MotionRect::elapsed.get(ctx, o), T = MotionRect::duration.get(ctx, o);
    f32 x0 = MotionRect::x0.get(ctx, o), y0 = MotionRect::y0.get(ctx, o);
    f32 tx = MotionRect::tx0.get(ctx, o), ty = MotionRect::ty0.get(ctx, o), tol = MotionRect::tolerance.get(ctx, o);
    // Arrival is by time or by nearness on both axes together. The comparison is strict: with
    // tolerance 0.5, distances of 0.4 and 0.5 do not count yet.
    bool arrived = t >= T || (tol > fabs_(fsub(tx, x0)) && tol > fabs_(fsub(ty, y0)));
    s16 mode = (s16)MotionRect::mode.get(ctx, o);
    u8 flags = MotionRect::flags.get(ctx, o);
    if (arrived) {
        // Puts the rectangle exactly on the target, so no remainder from the curves or the
        // tolerance is left.
        motion_move_rect(ctx, o, MotionRect::x0.offset, tx, ty);
        if (mode != 3) {
            MotionRect::flags.set(ctx, o, (u8)(flags & ~MotionRect::moving));
        } else if ((flags & MotionRect::first_half) != 0) {
            // End of the first half: the full target comes back and half the saved duration is
            // set. A move from 0 to 100 in 2.0 has run to 50 in 1.0 and now gets 1.0 for the rest.
            for (u32 w = 0; w < 16; w += 4) st<u32>(ctx, o + MotionRect::tx0.offset + w, ld<u32>(ctx, o + MotionRect::saved_target + w));  // no poll: four words
            MotionRect::duration.set(ctx, o, fdiv(MotionRect::saved_duration.get(ctx, o), 2.0f));
            MotionRect::elapsed.set(ctx, o, 0.0f);
            // The target is set to itself so that the totals are measured again, now from the
            // midpoint.
            motion_set_target(ctx, o, MotionRect::tx0.get(ctx, o), MotionRect::ty0.get(ctx, o), self);
            // Read again because the virtual call may have changed the flags.
            flags = MotionRect::flags.get(ctx, o);
            MotionRect::flags.set(ctx, o, (u8)((flags & ~MotionRect::first_half) | MotionRect::second_half));
        } else if ((flags & MotionRect::second_half) != 0) {
            flags = (u8)(flags & ~MotionRect::second_half);
            MotionRect::flags.set(ctx, o, (u8)(flags & ~MotionRect::moving));
        }
        return;
    }
    Frame frame(ctx, 0x10);
    u32 dx = frame.at(0), dy = frame.at(4);
    // The steps live in guest memory so that the curves can write them; the zeros stand when a
    // curve writes nothing or the mode has no curve.
    st_f(ctx, dx, 0.0f);
    st_f(ctx, dy, 0.0f);
    switch (mode) {
    case 0: motion_function(ctx, o, 0, dx, dy, self); break;
    case 1: motion_function(ctx, o, 1, dx, dy, self); break;
    case 2: motion_function(ctx, o, 2, dx, dy, self); break;
    case 4: motion_function(ctx, o, 4, dx, dy, self); break;
    case 3:
        if ((flags & (MotionRect::first_half | MotionRect::second_half)) == 0) {
            // First step of a mode 3 move: the real target and duration must be saved before the
            // midpoint and half the time replace them.
            for (u32 w = 0; w < 16; w += 4) st<u32>(ctx, o + MotionRect::saved_target + w, ld<u32>(ctx, o + MotionRect::tx0.offset + w));  // no poll: four words
            MotionRect::saved_duration.set(ctx, o, T);
            f32 mx = fadd(x0, fdiv(fsub(tx, x0), 2.0f)), my = fadd(y0, fdiv(fsub(ty, y0), 2.0f));
            motion_set_target(ctx, o, mx, my, self);
            MotionRect::duration.set(ctx, o, fdiv(MotionRect::duration.get(ctx, o), 2.0f));
            MotionRect::flags.set(ctx, o, (u8)(MotionRect::flags.get(ctx, o) | MotionRect::first_half));
        }
        // Read again to pick up the first_half flag set just above, so the first half already runs
        // in this step.
        flags = MotionRect::flags.get(ctx, o);
        if ((flags & MotionRect::first_half) != 0) {
            motion_function(ctx, o, 1, dx, dy, self);
        } else if ((flags & MotionRect::second_half) != 0) {
            motion_function(ctx, o, 2, dx, dy, self);
        }
        break;
    default: break;
    }
    f32 mx = ld_f(ctx, dx), my = ld_f(ctx, dy);
    // Both corners get the same step, which keeps the size.
    MotionRect::x0.set(ctx, o, fadd(MotionRect::x0.get(ctx, o), mx));
    MotionRect::y0.set(ctx, o, fadd(MotionRect::y0.get(ctx, o), my));
    MotionRect::x1.set(ctx, o, fadd(MotionRect::x1.get(ctx, o), mx));
    MotionRect::y1.set(ctx, o, fadd(MotionRect::y1.get(ctx, o), my));
    // Time advances after the curve has run, so the first step of a move is taken at time 0 and
    // the default curves give no movement there.
    MotionRect::elapsed.set(ctx, o, fadd(MotionRect::elapsed.get(ctx, o), dt));
}

GUEST_FUNCTION_EU(0x0016DDB0, 0x50, func_0016DDB0) {
    u32 s = arg<2>(ctx), o = s - MotionRect::state;
    MotionCurve c = motion_curve(ctx, s);
    // Only the time since the last call counts: with total 100, duration 2.0 and time going from
    // 0.5 to 1.0, the step is 25.
    f32 step = fsub(c.t, MotionRect::previous_time.get(ctx, o));
    st_f(ctx, arg<0>(ctx), fdiv(fmul(step, c.dx), c.T));
    st_f(ctx, arg<1>(ctx), fdiv(fmul(step, c.dy), c.T));
    MotionRect::previous_time.set(ctx, o, c.t);
}

GUEST_FUNCTION_EU(0x0016DD50, 0x60, func_0016DD50) {
    MotionCurve c = motion_curve(ctx, arg<2>(ctx));
    // Target minus total is the position where the move began.
    f32 sx = fsub(c.tx, c.dx), sy = fsub(c.ty, c.dy);
    // The way due by now is total * u^3, and the step is that less the way already gone. With
    // start 0, total 80, u 0.5 and x0 at 4, 10 is due and the step is 6, so rounding does not add
    // up.
    st_f(ctx, arg<0>(ctx), fsub(fmul(c.u, fmul(fmul(c.dx, c.u), c.u)), fsub(c.x0, sx)));
    st_f(ctx, arg<1>(ctx), fsub(fmul(c.u, fmul(fmul(c.dy, c.u), c.u)), fsub(c.y0, sy)));
}

GUEST_FUNCTION_EU(0x0016DCE0, 0x70, func_0016DCE0) {
    MotionCurve c = motion_curve(ctx, arg<2>(ctx));
    f32 s = fsub(1.0f, c.u);
    // Mirror of curve 1: total * (1 - u)^3 is the way that should remain. With target 80, total
    // 80, u 0.5 and x0 at 60, 20 remains and 10 should, so the step is 10.
    st_f(ctx, arg<0>(ctx), fsub(fadd(fsub(c.tx, c.x0), 0.0f), fmul(s, fmul(fmul(c.dx, s), s))));
    st_f(ctx, arg<1>(ctx), fsub(fadd(fsub(c.ty, c.y0), 0.0f), fmul(s, fmul(fmul(c.dy, s), s))));
}

}  // namespace guest
