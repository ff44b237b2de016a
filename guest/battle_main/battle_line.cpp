// The arena step after each sub-step's movement (distance limit, bodies on the battle line or
// in free space, facing) and the battle line itself: placing the fighters from their line
// coordinates, rebuilding the line from where they stand, and turning a fighter to the other.
#include "guest/battle_main/battle_main.h"

namespace guest {

// Settles where the two fighters stand after they have moved. A step first pulls each back within
// the distance limit, then resolves their bodies, then turns them to face each other. Bodies are
// resolved in one of two ways: as coordinates on the battle line, from which the positions are
// then written, or directly in space, after which the line is rebuilt from the positions. The
// line's centre, angle and two coordinates are kept in the battle state, so either way they match
// the fighters when the step goes on to the facing.
inline constexpr DataAddr arena_limit{0x004B76D0, 0x004BDF70};

// Gives the address inside the fighter's transform, not a copy, so a write through it moves the
// fighter.
static u32 line_pos(GuestContext* ctx, u32 f) { return Fighter::transform.get(ctx, f) + 48; }

// The four values are computed before the first store, so they may come from the vector being
// written.
static void line_set(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    Vector4::x.set(ctx, at, x);
    Vector4::y.set(ctx, at, y);
    Vector4::z.set(ctx, at, z);
    Vector4::w.set(ctx, at, w);
}

// A copy of v with its y at the ground height.
static void line_flatten(GuestContext* ctx, u32 out, u32 v) {
    line_set(ctx, out, Vector4::x.get(ctx, v), ld_f(ctx, ground_height), Vector4::z.get(ctx, v), Vector4::w.get(ctx, v));
}

static f32 line_length(GuestContext* ctx, u32 v, u32 self) {
    call(ctx, func_002AD340, self, v);
    return ret_f_of(ctx);
}

// The ground distance of two already flattened vectors, through a scratch vector.
static f32 line_ground_distance(GuestContext* ctx, u32 scratch, u32 a, u32 b, u32 self) {
    // Overwrites the scratch vector with the difference. Both heights are the ground height and
    // cancel out, leaving the distance in x and z.
    call(ctx, func_0019F550, self, scratch, a, b);
    return line_length(ctx, scratch, self);
}

// Turns line coordinates into positions. Each fighter is a point on the local z axis, rotated by
// the line's angle and moved to its centre. Height is not part of the line, so each y is read
// beforehand and written back.
GUEST_FUNCTION_EU(0x002F82F0, 0x190, func_002F82F0) {
    u32 b = arg<0>(ctx);
    u32 f[2] = {battle_side_fighter(ctx, b, 0, self), battle_side_fighter(ctx, b, 1, self)};
    f32 y[2] = {Vector4::y.get(ctx, line_pos(ctx, f[0])), Vector4::y.get(ctx, line_pos(ctx, f[1]))};
    f32 s[2] = {BattleState::line_s0.get(ctx, b), BattleState::line_s1.get(ctx, b)};
    f32 w[2] = {ld_f(ctx, line_w0), ld_f(ctx, line_w1)};
    Frame frame(ctx, 0x120);
    u32 angle = frame.at(0x00), rotation = frame.at(0x10), m = frame.at(0x50), v = frame.at(0xD0), p = frame.at(0xE0);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        st_f(ctx, angle, fneg(BattleState::line_angle.get(ctx, b)));
        call(ctx, func_0013AEA0, self, rotation);
        call(ctx, func_0013AE00, self, rotation, angle);
        call(ctx, func_0013ADA0, self, m, rotation);
        // The coordinate is negated: -2 for fighter 0 gives z = 2, and 3 for fighter 1 gives z =
        // -3, on opposite sides of the centre.
        line_set(ctx, v, 0.0f, 0.0f, fneg(s[i]), 1.0f);
        call(ctx, func_002ACE80, self, p, v, m);
        call(ctx, func_002AD0F0, self, p, p, b + BattleState::line_centre);
        line_set(ctx, line_pos(ctx, f[i]), Vector4::x.get(ctx, p), y[i], Vector4::z.get(ctx, p), w[i]);
    }
}

// The reverse of the placing function: takes the positions as they are and derives centre,
// coordinates and angle from them. It moves neither fighter.
GUEST_FUNCTION_EU(0x002F8480, 0x350, func_002F8480) {
    u32 b = arg<0>(ctx);
    u32 f0 = battle_side_fighter(ctx, b, 0, self), f1 = battle_side_fighter(ctx, b, 1, self);
    Frame frame(ctx, 0x80);
    u32 p0 = frame.at(0x00), p1 = frame.at(0x10), h = frame.at(0x20), d = frame.at(0x30), a = frame.at(0x40),
        down = frame.at(0x50), u_word = frame.at(0x60);
    f32 g = ld_f(ctx, ground_height);
    line_flatten(ctx, p0, line_pos(ctx, f0));
    line_flatten(ctx, p1, line_pos(ctx, f1));
    u32 centre = b + BattleState::line_centre;
    line_set(ctx, d, fsub(Vector4::x.get(ctx, p1), Vector4::x.get(ctx, p0)), fsub(Vector4::y.get(ctx, p1), Vector4::y.get(ctx, p0)),
             fsub(Vector4::z.get(ctx, p1), Vector4::z.get(ctx, p0)), fsub(Vector4::w.get(ctx, p1), Vector4::w.get(ctx, p0)));
    // Half the difference added to fighter 0's position gives the midpoint: for x of 2 and 8, the
    // half is 3 and the centre 5.
    call(ctx, func_002ACFD0, self, h, d, 0.5f);
    line_set(ctx, centre, fadd(Vector4::x.get(ctx, p0), Vector4::x.get(ctx, h)), g, fadd(Vector4::z.get(ctx, p0), Vector4::z.get(ctx, h)),
             1.0f);
    const u32 ends[2] = {p0, p1};
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 e = ends[i];
        line_set(ctx, d, fsub(Vector4::x.get(ctx, e), Vector4::x.get(ctx, centre)), fsub(Vector4::y.get(ctx, e), Vector4::y.get(ctx, centre)),
                 fsub(Vector4::z.get(ctx, e), Vector4::z.get(ctx, centre)), 0.0f);
        f32 l = line_length(ctx, d, self);
        // Fighter 0 is on the negative side and fighter 1 on the positive. In the example above
        // the coordinates are -3 and 3.
        if (i == 0) BattleState::line_s0.set(ctx, b, fneg(l));
        else BattleState::line_s1.set(ctx, b, l);
    }
    // Computed again because the loop used d as its scratch vector.
    line_set(ctx, d, fsub(Vector4::x.get(ctx, p1), Vector4::x.get(ctx, p0)), fsub(Vector4::y.get(ctx, p1), Vector4::y.get(ctx, p0)),
             fsub(Vector4::z.get(ctx, p1), Vector4::z.get(ctx, p0)), 0.0f);
    call(ctx, func_002AD410, self, d);
    f32 dx = Vector4::x.get(ctx, d), dz = Vector4::z.get(ctx, d);
    f32 rx = ld_f(ctx, line_ref_x), rz = ld_f(ctx, line_ref_z);
    f32 theta = 0.0f;
    if (dx != rx || dz != rz) {
        call(ctx, func_0013E630, self, a, fsub(dx, rx), fsub(dz, rz), 0.0f, 1.0f);
        call(ctx, func_0013E5D0, self, a, a);
        // The direction is treated as a flat vector with z in the place of y, and measured against
        // (0, -1). That is the negative z axis, on which the placing function puts positive
        // coordinates.
        line_set(ctx, down, 0.0f, -1.0f, 0.0f, 1.0f);
        call(ctx, func_0013E5B0, self, a, down);
        st_f(ctx, u_word, ret_f_of(ctx));
        // Rounding can carry a cosine slightly past 1, where acosf gives NaN, so it is held
        // between the two bounds first.
        call(ctx, func_0013E570, self, u_word, line_cos_lo, line_cos_hi);
        call(ctx, acosf, self, ret_f_of(ctx));
        theta = ret_f_of(ctx);
        call(ctx, func_00121728, self, theta);
        // The guest's isnan takes a double, hence the conversion before it. NaN becomes 0 so that
        // it cannot spread into positions through the line's angle. As acosf never gives a
        // negative angle, the side on which x lies supplies the sign.
        if (call(ctx, isnan, self, ret64_of(ctx)) != 0) theta = 0.0f;
        else if (rx > dx) theta = fneg(theta);
    }
    BattleState::line_angle.set(ctx, b, theta);
}

// Compares the fighter's own z axis with the direction to the other and calls for a turn when the
// two agree too well.
GUEST_FUNCTION_EU(0x002F87D0, 0x140, func_002F87D0) {
    u32 f = arg<0>(ctx), o = arg<1>(ctx);
    Frame frame(ctx, 0x90);
    u32 r = frame.at(0x00), forward = frame.at(0x40), axis = frame.at(0x50), v = frame.at(0x60);
    call(ctx, func_0013ADA0, self, r, Fighter::transform.get(ctx, f));
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, r));
    line_set(ctx, axis, 0.0f, 0.0f, 1.0f, 1.0f);
    call(ctx, func_002ACE80, self, forward, axis, r);
    u32 pf = line_pos(ctx, f), po = line_pos(ctx, o);
    line_set(ctx, v, fsub(Vector4::x.get(ctx, po), Vector4::x.get(ctx, pf)), ld_f(ctx, facing_height),
             fsub(Vector4::z.get(ctx, po), Vector4::z.get(ctx, pf)), 1.0f);
    call(ctx, func_002AD410, self, v);
    call(ctx, func_002AD2E0, self, forward, v);
    // Below the threshold nothing happens; at or above it the fighter turns. With a threshold of
    // -0.5, a z axis pointing straight away from the other gives -1 and is left alone, while one
    // pointing at it gives 1 and is turned.
    if (Fighter::facing_threshold.get(ctx, f) > ret_f_of(ctx)) return;
    call(ctx, func_002EA600, self, f, o);
}

// ---- The arena step -----------------------------------------------------------------------------

// Keeps fighter `me` within the limit of the other's previous position; see the two stages.
static void arena_limit_distance(GuestContext* ctx, u32 me, u32 flat_me, u32 flat_other, u32 flat_prev_me,
                                 u32 flat_prev_other, f32 y_me, f32 k, u32 scratch, u32 x, u32 self) {
    f32 limit = ld_f(ctx, arena_limit);
    // The test uses the other's previous position, but the pull further down aims from its current
    // one.
    if (!(line_ground_distance(ctx, scratch, flat_me, flat_prev_other, self) > limit)) return;
    u32 pos = line_pos(ctx, me);
    // A fighter without the line flag goes straight back to its own previous ground position,
    // whatever k is. The copied vector carries the ground height, so the fighter's y has to be
    // restored.
    if (Fighter::line_flag.get(ctx, me) == 0) {
        call(ctx, func_00149470, self, pos, flat_prev_me);
        Vector4::y.set(ctx, pos, y_me);
        return;
    }
    call(ctx, func_0019F550, self, scratch, flat_me, flat_other);
    call(ctx, func_002AD410, self, scratch);
    // Builds the point exactly at the limit, on the line from the other fighter to this one. With
    // the other at 0, this one at 12 and a limit of 10, the point is 10.
    call(ctx, func_002ACFD0, self, scratch, scratch, limit);
    call(ctx, func_0023D2E0, self, x, flat_other, scratch);
    Vector4::w.set(ctx, x, 1.0f);
    if (k > 0.0f) {
        // Moves k of the remaining way: from 12 towards 10 with k = 0.25 gives 11.5. From 1
        // upwards the point is taken as it is, so the fighter never overshoots it, and with k at 0
        // or below it stays put.
        if (k < 1.0f) {
            call(ctx, func_0019F550, self, scratch, x, pos);
            call(ctx, func_002ACFD0, self, scratch, scratch, k);
            call(ctx, func_0023D2E0, self, pos, pos, scratch);
        } else {
            call(ctx, func_00149470, self, pos, x);
        }
    }
    Vector4::y.set(ctx, pos, y_me);
}

// The distance fighter f moved along its own forward axis in this sub-step.
static f32 arena_forward_move(GuestContext* ctx, u32 f, u32 m, u32 r, u32 out, u32 self) {
    u32 pos = line_pos(ctx, f), prev = f + Fighter::previous_position;
    call(ctx, func_0019F550, self, m, pos, prev);
    Vector4::y.set(ctx, m, ld_f(ctx, ground_height));
    call(ctx, func_0013ADA0, self, r, Fighter::transform.get(ctx, f));
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, r));
    call(ctx, func_002ABA40, self, r);
    call(ctx, func_002ACE80, self, out, m, r);
    // The sign is dropped here; the caller restores it with arena_heading, because the sign needed
    // depends on which end of the line the fighter has.
    return fabs_(Vector4::z.get(ctx, out));
}

// dot(normalise(to - from), normalise(moved - from)).
static f32 arena_heading(GuestContext* ctx, u32 from, u32 to, u32 moved, u32 a, u32 c, u32 self) {
    // With both vectors normalised the result is a cosine: positive for a move towards the target,
    // negative for one away from it.
    call(ctx, func_0019F550, self, a, to, from);
    call(ctx, func_002AD410, self, a);
    call(ctx, func_0019F550, self, c, moved, from);
    call(ctx, func_002AD410, self, c);
    call(ctx, func_002AD2E0, self, a, c);
    return ret_f_of(ctx);
}

GUEST_DECLARE_JP(func_002FCB90);  // the boundary step alone

// Resolves the two bodies against each other. Before it pushes them apart in free space the
// Japanese release runs the boundary step once more, with the factor 1.0.
static void arena_bodies(GuestContext* ctx, u32 b, bool jp, u32 self) {
    u32 f0 = battle_side_fighter(ctx, b, 0, self), f1 = battle_side_fighter(ctx, b, 1, self);
    // Unless both bodies take part, the contact flags and the line keep their earlier values.
    if (Fighter::body_flag.get(ctx, f0) == 0 || Fighter::body_flag.get(ctx, f1) == 0) return;
    f32 r0 = Fighter::body_radius.get(ctx, f0), r1 = Fighter::body_radius.get(ctx, f1);
    u32 pos0 = line_pos(ctx, f0), pos1 = line_pos(ctx, f1);
    Frame frame(ctx, 0x100);
    u32 a = frame.at(0x00), c = frame.at(0x10), g0 = frame.at(0x20), g1 = frame.at(0x30), m = frame.at(0x40),
        out = frame.at(0x50), r = frame.at(0x60);
    bool line = false;
    if (Fighter::line_flag.get(ctx, f0) != 0 && Fighter::line_flag.get(ctx, f1) != 0) {
        line_flatten(ctx, g0, pos0);
        line_flatten(ctx, g1, pos1);
        // The line is used while the fighters are further apart on the ground than in height. A
        // ground distance of 3 with heights 0 and 2 uses it; with heights 0 and 4 the bodies are
        // resolved in space.
        line = line_ground_distance(ctx, a, g0, g1, self) > fabs_(fsub(Vector4::y.get(ctx, pos0), Vector4::y.get(ctx, pos1)));
    }
    if (line) {
        f32 d0 = arena_forward_move(ctx, f0, m, r, out, self);
        f32 d1 = arena_forward_move(ctx, f1, m, r, out, self);
        u32 prev0 = f0 + Fighter::previous_position, prev1 = f1 + Fighter::previous_position;
        // Coordinates grow from fighter 0 towards fighter 1. Advancing therefore raises s0 but
        // lowers s1, which is why the two tests are opposite.
        if (arena_heading(ctx, prev0, prev1, pos0, a, c, self) < 0.0f) d0 = fneg(d0);
        if (arena_heading(ctx, prev1, prev0, pos1, a, c, self) >= 0.0f) d1 = fneg(d1);
        f32 s0 = BattleState::line_s0.get(ctx, b), s1 = BattleState::line_s1.get(ctx, b);
        f32 gap = fsub(fabs_(fsub(s1, s0)), fadd(r0, r1));
        // d0 - d1 is how much the fighters close in. With coordinates -2 and 2 and radii of 0.5
        // the gap is 3, so moves of 2 and -1.5 close 3.5 and make contact.
        u8 contact = fsub(d0, d1) > gap ? 1 : 0;
        s0 = fadd(s0, d0);
        s1 = fadd(s1, d1);
        if (contact) {
            // Sets the bodies touching around the middle of where they would have ended. The moves
            // above lead to 0 and 0.5, so the middle is 0.25 and the results -0.25 and 0.75,
            // exactly the two radii apart.
            f32 mid = fadd(s0, fmul(fsub(s1, s0), 0.5f));
            s0 = fsub(mid, r0);
            s1 = fadd(mid, r1);
        }
        BattleState::line_s0.set(ctx, b, s0);
        BattleState::line_s1.set(ctx, b, s1);
        Fighter::contact.set(ctx, f0, contact);
        Fighter::contact.set(ctx, f1, contact);
        // Reads the coordinates just stored, so it has to follow them. Centre and angle stay as
        // they were.
        call(ctx, func_002F82F0, self, b);
        return;
    }
    if (jp) call(ctx, func_002FCB90, self, b, 1.0f);
    call(ctx, func_0019F550, self, a, pos0, pos1);
    call(ctx, func_002AD410, self, a);
    line_set(ctx, c, fneg(Vector4::x.get(ctx, a)), fneg(Vector4::y.get(ctx, a)), fneg(Vector4::z.get(ctx, a)), Vector4::w.get(ctx, a));
    f32 y0 = Vector4::y.get(ctx, pos0), y1 = Vector4::y.get(ctx, pos1);
    u8 contact = call(ctx, func_001484B0, self, pos0, pos1, a, c, r0, r1) != 0 ? 1 : 0;
    // Heights go back to their values from before the push, so contact moves the fighters in x and
    // z alone.
    if (contact) {
        Vector4::y.set(ctx, pos0, y0);
        Vector4::y.set(ctx, pos1, y1);
    }
    Fighter::contact.set(ctx, f0, contact);
    Fighter::contact.set(ctx, f1, contact);
    // The positions were changed without the line, so its coordinates must be derived anew before
    // a later step can add moves to them.
    call(ctx, func_002F8480, self, b);
}

// The boundary step of both fighters: each kept within the limit of the other's previous
// position, k of the way there.
static void arena_boundary(GuestContext* ctx, u32 b, f32 k, u32 self) {
    u32 f0 = battle_fighter(ctx, b, 0), f1 = battle_fighter(ctx, b, 1);
    Frame frame(ctx, 0x80);
    u32 p0 = frame.at(0x00), p1 = frame.at(0x10), q0 = frame.at(0x20), q1 = frame.at(0x30), scratch = frame.at(0x40),
        x = frame.at(0x50);
    f32 y0 = Vector4::y.get(ctx, line_pos(ctx, f0)), y1 = Vector4::y.get(ctx, line_pos(ctx, f1));
    // All four flattened copies are taken before either fighter is moved, so the second call does
    // not see the first one's correction and the order of the two does not matter.
    line_flatten(ctx, p0, line_pos(ctx, f0));
    line_flatten(ctx, p1, line_pos(ctx, f1));
    line_flatten(ctx, q0, f0 + Fighter::previous_position);
    line_flatten(ctx, q1, f1 + Fighter::previous_position);
    arena_limit_distance(ctx, f0, p0, p1, q0, q1, y0, k, scratch, x, self);
    arena_limit_distance(ctx, f1, p1, p0, q1, q0, y1, k, scratch, x, self);
}

// The arena step of one sub-step. The Japanese release runs its boundary step as a function of
// its own.
static void arena_step(GuestContext* ctx, u32 b, bool jp, u32 self) {
    // A frame step of 1 covers a tenth of the way back to the limit; from 10 upwards all of it is
    // covered at once.
    f32 k = fmul(0.1f, BattleState::frame_step.get(ctx, b));
    if (jp) call(ctx, func_002FCB90, self, b, k);
    else arena_boundary(ctx, b, k, self);
    arena_bodies(ctx, b, jp, self);
    u32 s0 = battle_side_fighter(ctx, b, 0, self), s1 = battle_side_fighter(ctx, b, 1, self);
    bool t0 = Fighter::face_flag.get(ctx, s0) != 0, t1 = Fighter::face_flag.get(ctx, s1) != 0;
    bool h0 = Fighter::facing_priority.get(ctx, s0) != 0, h1 = Fighter::facing_priority.get(ctx, s1) != 0;
    // A fighter with its face flag set turns unless the other alone has priority. With equal
    // priorities both may turn. This comes last so that it works from the final positions.
    if (t0 && !(h1 && !h0)) call(ctx, func_002F87D0, self, s0, s1);
    if (t1 && !(h0 && !h1)) call(ctx, func_002F87D0, self, s1, s0);
}

GUEST_FUNCTION_EU(0x002F7590, 0x4D0, func_002F7590) { arena_step(ctx, arg<0>(ctx), false, self); }
GUEST_FUNCTION_JP(0x002FC2D0, 0x4D0, func_002F7590) { arena_step(ctx, arg<0>(ctx), true, self); }
// Takes k from the caller: the step passes its scaled factor, and the body resolution passes 1.0,
// which removes the whole excess of a fighter with the line flag.
GUEST_FUNCTION_JP(0x002FCB90, 0x2A0, func_002FCB90) { arena_boundary(ctx, arg<0>(ctx), arg_f<0>(ctx), self); }

}  // namespace guest
