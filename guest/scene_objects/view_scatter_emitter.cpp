// The view scatter emitter: particles spawned at a fixed rate in a box in front of the current
// view, drifted together by one velocity, each updating itself.
#include "guest/drawables/drawables.h"
#include "guest/engine/engine.h"
#include "guest/particle_emitters/billboard_emitter_record.h"
#include "guest/scene_objects/scene_objects.h"

namespace guest {

// Spawns particles around a point 50 units ahead of the viewer and moves all records by one shared
// drift. func_002BBD50 does both on each call: while emission is on it turns elapsed time into
// spawns, writing records in turn at a cursor that wraps at the count. It then shifts every
// record, lets it update itself and works out whether the emitter has finished. The emission flag,
// cursor, timer and record array live in the emitter, so their state carries over from call to
// call. The last two functions pass sync and free on to the shared emitter code.
GUEST_DECLARE2(func_00150670, 0x00150670, 0x001511C0);  // the current scene object
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the next 32-bit random number
GUEST_DECLARE_EU(func_001D07B0);  // particle emitter: sync
GUEST_DECLARE_EU(func_001D1460);  // particle record: spawn
GUEST_DECLARE_EU(func_001D1860);  // particle emitter: free
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vec_scale
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // vec_normalise

namespace {
constexpr u32 scatter_record_size = 80;

u32 scatter_view(GuestContext* ctx, u32 ra) {
    // Falls back to the current scene object when no view is set; the caller reads an eye position
    // at +800 and a target at +816 from either one.
    u32 v = ld<u32>(ctx, current_view_ptr);
    return v != 0 ? v : call(ctx, func_00150670, ra);
}

// A value between -p and p for the fraction u.
f32 scatter_spread(f32 p, f32 u) { return fadd(fmul(fsub(p, fneg(p)), u), fneg(p)); }

void scatter_vec(GuestContext* ctx, u32 v, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, w);
}
}  // namespace

// Scales a 32-bit random number by 2^-32, so 0x80000000 gives 0.5. The largest values can round up
// to exactly 1.0 in the float conversion, so callers must not rely on the result being below 1.
f32 so_random_fraction(GuestContext* ctx, u32 ra) { return fmul((f32)call(ctx, func_00194460, ra), 2.3283064e-10f); }

// Returns 1 once emission is off and no record is marked live, otherwise 0. Switching emission off
// stops only the spawning; existing records still drift and update.
GUEST_FUNCTION_EU(0x002BBD50, 0x610, func_002BBD50) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    namespace B = BillboardEmitter;
    namespace BS = BillboardStreamEmitter;
    namespace BY = BillboardSprayEmitter;
    Frame f(ctx, 0x50);
    u32 d = f.at(0), s = f.at(0x10), p = f.at(0x20), v = f.at(0x30), g = f.at(0x40);
    if (B::emitting.get(ctx, o) != 0) {
        BS::timer.set(ctx, o, fadd(BS::timer.get(ctx, o), dt));
        u32 eye = scatter_view(ctx, self) + 800;
        u32 target = scatter_view(ctx, self) + 816;
        f32 ex = ld_f(ctx, eye), ey = ld_f(ctx, eye + 4), ez = ld_f(ctx, eye + 8);
        scatter_vec(ctx, d, fsub(ld_f(ctx, target), ex), fsub(ld_f(ctx, target + 4), ey), fsub(ld_f(ctx, target + 8), ez), 1.0f);
        call(ctx, func_002AD410, self, d);
        call(ctx, func_002ACFD0, self, s, d, 50.0f);
        // With the eye at (0, 0, 10) looking at the origin, the direction is (0, 0, -1) and the
        // box centre lands at (0, 0, -40).
        f32 cx = fadd(ex, ld_f(ctx, s)), cy = fadd(ey, ld_f(ctx, s + 4)), cz = fadd(ez, ld_f(ctx, s + 8));
        if (B::count.get(ctx, o) == 0) {
            // Spawning fills the record at the index before comparing it with the count.
            static bool logged;
            if (!logged) log_line("guest", "func_002BBD50: emitter %08x has no particle records, nothing spawns", o);
            logged = true;
        } else if (!(BS::interval.get(ctx, o) > 0.0f)) {
            // The negated comparison also sends a NaN period here, not just zero and negative
            // ones.
            fatal(ctx, "func_002BBD50: emission period %g never ends the spawn loop", (double)BS::interval.get(ctx, o));
        } else {
            // Spawns one particle per full period and keeps the remainder: a period of 0.5 and a
            // timer of 1.25 give two spawns and leave 0.25.
            while (!(BS::interval.get(ctx, o) > BS::timer.get(ctx, o))) {
                poll(ctx);
                f32 p680 = ld_f(ctx, o + BY::position_spread + 8);
                // The seven draws for a particle go into locals to fix their order: position z, y,
                // x, then velocity z, y, x, then lifetime. As arguments of one call their order
                // would be unspecified in C++ and the random sequence could change.
                f32 u1 = so_random_fraction(ctx, self);
                f32 p676 = ld_f(ctx, o + BY::position_spread + 4);
                f32 u2 = so_random_fraction(ctx, self);
                f32 p672 = ld_f(ctx, o + BY::position_spread);
                f32 u3 = so_random_fraction(ctx, self);
                f32 p696 = ld_f(ctx, o + BY::velocity_spread + 8);
                f32 u4 = so_random_fraction(ctx, self);
                f32 p692 = ld_f(ctx, o + BY::velocity_spread + 4);
                f32 u5 = so_random_fraction(ctx, self);
                f32 p688 = ld_f(ctx, o + BY::velocity_spread);
                f32 u6 = so_random_fraction(ctx, self);
                scatter_vec(ctx, v, scatter_spread(p688, u6), scatter_spread(p692, u5), scatter_spread(p696, u4), 1.0f);
                // Each offset is independent per axis: a spread of 3 with fraction 0.25 gives 6 *
                // 0.25 - 3 = -1.5 from the centre.
                scatter_vec(ctx, p, fadd(cx, scatter_spread(p672, u3)), fadd(cy, scatter_spread(p676, u2)),
                            fadd(cz, scatter_spread(p680, u1)), 1.0f);
                f32 lo = BY::life_low.get(ctx, o), hi = BY::life_high.get(ctx, o);
                f32 u7 = so_random_fraction(ctx, self);
                // Limits of 2 and 4 with fraction 0.25 give a lifetime of 2.5.
                f32 life = fadd(fmul(fsub(hi, lo), u7), lo);
                u16 next = B::cursor.get(ctx, o);
                // The record at the cursor is passed on without a check here for whether it is
                // still live, so the count limits how many particles exist at once.
                call(ctx, func_001D1460, self, B::particles.get(ctx, o) + scatter_record_size * next, p, v, life);
                next = (u16)(next + 1);
                B::cursor.set(ctx, o, next);
                if (!(next < B::count.get(ctx, o))) {
                    B::cursor.set(ctx, o, 0);
                    if (BS::one_shot.get(ctx, o) != 0) {
                        B::emitting.set(ctx, o, 0);
                        // The subtraction below still runs after this, leaving the timer at minus
                        // one period. That is under the period, so the spawn loop ends with this
                        // particle.
                        BS::timer.set(ctx, o, 0.0f);
                    }
                }
                BS::timer.set(ctx, o, fsub(BS::timer.get(ctx, o), BS::interval.get(ctx, o)));
            }
        }
    }
    u32 result = B::emitting.get(ctx, o) == 0 ? 1 : 0;
    for (u32 i = 0; i < B::count.get(ctx, o); ++i) {
        poll(ctx);
        call(ctx, func_002ACFD0, self, g, o + ObjectEmitterDrawable::drift, dt);
        st_f(ctx, g + 12, 1.0f);
        u32 rec = B::particles.get(ctx, o) + scatter_record_size * i;
        // Only x, y and z move; the record's fourth float is left alone.
        for (u32 k = 0; k < 3; ++k) {  // no poll: three lanes
            st_f(ctx, rec + 4 * k, fadd(ld_f(ctx, rec + 4 * k), ld_f(ctx, g + 4 * k)));
        }
        vcall(ctx, rec, 64, 8, self, B::stream.get(ctx, o), i);
        // Read after the record's own update, so a change the update makes to this byte already
        // counts in this call's result.
        if (ld<u8>(ctx, rec + 60) != 0) result = 0;
    }
    ret(ctx, result);
}

GUEST_FUNCTION_EU(0x002BC360, 0x20, func_002BC360) { call(ctx, func_001D07B0, self, arg<0>(ctx), arg<1>(ctx), 0u); }
// Jumps instead of calling, so the shared free routine receives the arguments just as they came
// in.
GUEST_FUNCTION_EU(0x002BC380, 0x20, func_002BC380) { jump(ctx, func_001D1860); }

}  // namespace guest
