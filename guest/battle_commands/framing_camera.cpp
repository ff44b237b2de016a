// The framing camera: it follows one point per fighter, frames both (eye, target and half
// field-of-view angle), keeps the eye clear of the fighters and the stage, smooths its approach in
// a frame turned to the eye's yaw, and decides which fighter stands on which side of the screen.
#include "guest/battle_commands/battle_commands.h"

namespace guest {

GUEST_DECLARE_EU(acosf, 0x0011F880);
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // node record of a part
GUEST_DECLARE_EU(func_00148310);  // leash
GUEST_DECLARE_EU(func_001486D0);  // clearance
GUEST_DECLARE(func_0013AE00);  // matrix rotate about y
GUEST_DECLARE(func_0013AEA0);  // matrix identity
GUEST_DECLARE_EU(func_0019F550);  // vector difference
GUEST_DECLARE_EU(func_0023CC20);  // stage clearance test
GUEST_DECLARE_EU(func_002F8280);  // battle: the pair check
GUEST_DECLARE_EU(func_003020B0);  // track update
GUEST_DECLARE_EU(func_00302150);  // side decision
GUEST_DECLARE_EU(func_00302470);  // framing

namespace {
constexpr u32 fc_near = 0x004B76E8, fc_far = 0x004B76D0, fc_f0 = 0x004B76D8, fc_f1 = 0x004B76E0;
constexpr u32 fc_pull_height = 0x004B7740, fc_lower = 0x004B7748, fc_spread = 0x004B76F8, fc_rise = 0x004B7700;
constexpr u32 fc_pull = 0x004B7770, fc_shift = 0x004B7778, fc_d0 = 0x004B7750, fc_d1 = 0x004B7758;
constexpr u32 fc_a0 = 0x004B7760, fc_a1 = 0x004B7768, fc_clearance = 0x004B76F0;
constexpr u32 fc_rx0 = 0x004B7710, fc_rx1 = 0x004B7718, fc_ry_in = 0x004B7720, fc_rz_in = 0x004B7730;
constexpr u32 fc_ry_out = 0x004B7728, fc_rz_out = 0x004B7738, fc_target_rate = 0x004B7708;
constexpr u32 fc_flat = 0x004FFE70, fc_cos_lo = 0x004FFE6C, fc_cos_hi = 0x004FFE68;
constexpr u32 fc_side_b_height = 0x004FFE64, fc_side_a_height = 0x004FFE60;
constexpr u32 fc_orbit_default = 0x004FFE5C, fc_orbit_split = 0x004FFE58, fc_stage_heights = 0x004B45F0;
constexpr u32 fc_eye = 16, fc_target = 32, fc_angle = 48, fc_track_a = 80, fc_track_b = 112, fc_hold = 144, fc_blocked = 148;
constexpr u32 fc_screen_side = 34724, fc_view_side = 34728;

struct V3 {
    f32 x, y, z;
};
V3 fc_ld(GuestContext* ctx, u32 a) { return {ld_f(ctx, a), ld_f(ctx, a + 4), ld_f(ctx, a + 8)}; }
void fc_st(GuestContext* ctx, u32 a, V3 v) {
    st_f(ctx, a, v.x);
    st_f(ctx, a + 4, v.y);
    st_f(ctx, a + 8, v.z);
    st_f(ctx, a + 12, 1.0f);
}
V3 fc_sub(V3 a, V3 b) { return {fsub(a.x, b.x), fsub(a.y, b.y), fsub(a.z, b.z)}; }
V3 fc_add(V3 a, V3 b) { return {fadd(a.x, b.x), fadd(a.y, b.y), fadd(a.z, b.z)}; }
V3 fc_scale(V3 a, f32 k) { return {fmul(a.x, k), fmul(a.y, k), fmul(a.z, k)}; }
f32 fc_dot(V3 a, V3 b) { return fadd(fadd(fmul(a.x, b.x), fmul(a.y, b.y)), fmul(a.z, b.z)); }
f32 fc_len(V3 a) { return fsqrt(fc_dot(a, a)); }
// The flattened copy (its height the ground-plane constant) and its normalised direction.
V3 fc_flatten(GuestContext* ctx, V3 a) { return {a.x, ld_f(ctx, fc_flat), a.z}; }
V3 fc_hdir(GuestContext* ctx, V3 a) {
    V3 f = fc_flatten(ctx, a);
    f32 l = fc_len(f);
    return l == 0.0f ? V3{0, 0, 0} : fc_scale(f, fdiv(1.0f, l));
}
f32 fc_c(GuestContext* ctx, u32 a) { return ld_f(ctx, a); }
f32 fc_abs(f32 v) { return v < 0.0f ? fneg(v) : v; }

// The node a track follows: its world matrix's translation row.
u32 fc_node_position(GuestContext* ctx, u32 f, u32 self) {
    u32 node = call(ctx, func_00151560, self, f + Fighter::display_part, (u32)ld<u16>(ctx, f + 1024));
    return node + 112 + 48;
}
// A point turned about the vertical axis through the origin by an angle.
V3 fc_turn(GuestContext* ctx, V3 v, f32 angle, u32 frame, u32 self) {
    u32 m = frame, a = frame + 64, in = frame + 80, out = frame + 96;
    st_f(ctx, a, angle);
    call(ctx, func_0013AEA0, self, m);
    call(ctx, func_0013AE00, self, m, a);
    fc_st(ctx, in, v);
    call(ctx, func_002ACE80, self, out, in, m);
    return fc_ld(ctx, out);
}
u32 fc_stage(GuestContext* ctx) {
    u32 b = battle_commands_state(ctx);
    return b != 0 ? ld<u32>(ctx, b + 680) : 0;
}
void fc_clear(GuestContext* ctx, u32 point, const u32 (&refs)[4], u32 self) {
    for (u32 r : refs) call(ctx, func_001486D0, self, point, r, ld_f(ctx, fc_clearance), 0.0f);  // no poll: four points
}
}  // namespace

GUEST_FUNCTION_EU(0x003020B0, 0xA0, func_003020B0) {
    u32 t = arg<0>(ctx), f = ld<u32>(ctx, t);
    if (f == 0) return;
    call(ctx, func_00148310, self, t + 16, fc_node_position(ctx, f, self), 2.0f);
}

// The program's points at +0x990 and +0x9a8 inside the target shift are not listed: they "run the
// rest of the routine" on the eye, the target, the spread and the angle terms it holds in
// registers nobody names, so no body could go on from there; nothing enters them.
GUEST_FUNCTION_EU(0x00302470, 0xB70, func_00302470) {
    u32 b = arg<0>(ctx), eye_out = arg<1>(ctx), target_out = arg<2>(ctx), angle_out = arg<3>(ctx);
    u32 ein = arg<4>(ctx), tin = arg<5>(ctx);
    Frame fr(ctx, 0x80);
    V3 A = fc_ld(ctx, b + fc_track_a + 16), B = fc_ld(ctx, b + fc_track_b + 16);
    V3 D = fc_sub(B, A);
    V3 M = fc_add(A, fc_scale(fc_flatten(ctx, D), 0.5f));
    f32 L = fc_len(D), near = fc_c(ctx, fc_near), far = fc_c(ctx, fc_far);
    f32 lc = L < near ? near : L > far ? far : L;
    f32 t = fdiv(fsub(lc, near), fsub(far, near));
    f32 E = fmul(L > near ? L : near, fadd(fc_c(ctx, fc_f0), fmul(t, fsub(fc_c(ctx, fc_f1), fc_c(ctx, fc_f0)))));
    V3 O = fc_scale(fc_hdir(ctx, D), E);
    u32 fa = ld<u32>(ctx, b + fc_track_a), fb = ld<u32>(ctx, b + fc_track_b);
    bool split = ld<u32>(ctx, fa + fc_screen_side) == 0 && ld<u32>(ctx, fb + fc_screen_side) == 1;
    V3 turned = fc_turn(ctx, O, fc_c(ctx, split ? fc_orbit_split : fc_orbit_default), fr.at(0), self);
    V3 eye{fadd(M.x, turned.x), M.y, fadd(M.z, turned.z)}, target = M;
    u32 stage = fc_stage(ctx);
    if (stage != 0) {
        f32 h = cvt_s_w(ld<s16>(ctx, fc_stage_heights + 12 * ld<u16>(ctx, stage + 464) + 6));
        eye.y = fsub(h, 8.0f);
        target.y = fsub(h, 9.0f);
        f32 g = fc_abs(fsub(A.y < B.y ? A.y : B.y, fsub(h, 9.0f)));
        f32 k = fmul(fc_c(ctx, fc_pull_height), g);
        eye = fc_add(eye, fc_scale(fc_hdir(ctx, fc_sub(eye, target)), k));
        f32 lower = fmul(k, fc_c(ctx, fc_lower));
        eye.y = fsub(eye.y, lower);
        target.y = fsub(target.y, lower);
    }
    V3 Ein = ein != 0 ? fc_ld(ctx, ein) : eye, Tin = tin != 0 ? fc_ld(ctx, tin) : target;
    f32 cosv = fc_abs(fc_dot(fc_hdir(ctx, fc_sub(Tin, Ein)), fc_hdir(ctx, D)));
    f32 s = fc_len(fc_flatten(ctx, D));
    if (s > fc_c(ctx, fc_spread))
        eye.y = fadd(eye.y, fmul(fmul(fsub(1.0f, cosv), fc_c(ctx, fc_rise)), fsub(s, fc_c(ctx, fc_spread))));
    eye = fc_add(eye, fc_scale(fc_hdir(ctx, fc_sub(eye, target)), fmul(fmul(cosv, fc_c(ctx, fc_pull)), s)));
    V3 da = fc_sub(Ein, A), db = fc_sub(Ein, B);
    V3 N = fc_dot(da, da) < fc_dot(db, db) ? A : B;
    target = fc_add(target, fc_scale(fc_hdir(ctx, fc_sub(N, target)), fmul(fmul(cosv, fc_c(ctx, fc_shift)), s)));
    f32 d2 = fc_len(fc_sub(eye, target)), d0 = fc_c(ctx, fc_d0), d1 = fc_c(ctx, fc_d1);
    if (d2 < d0) d2 = d0;
    f32 t2 = fdiv(fsub(d2 < d1 ? d2 : d1, d0), fsub(d1, d0));
    f32 degrees = fadd(fc_c(ctx, fc_a0), fmul(t2, fsub(fc_c(ctx, fc_a1), fc_c(ctx, fc_a0))));
    fc_st(ctx, eye_out, eye);
    fc_st(ctx, target_out, target);
    st_f(ctx, angle_out, fdiv(fdiv(fmul(degrees, 3.14159274f), 180.0f), 2.0f));
}

// The program's point at +0xc8, inside the second point transform, is not listed: it would go on
// with the node positions, the first transformed x and the view matrix in registers nobody names,
// so no body could go on from there; nothing enters it.
GUEST_FUNCTION_EU(0x00302150, 0x320, func_00302150) {
    u32 b = arg<0>(ctx);
    u32 battle = battle_commands_state(ctx);
    u32 fa = ld<u32>(ctx, b + fc_track_a), fb = ld<u32>(ctx, b + fc_track_b);
    if (battle == 0 || fa == 0 || fb == 0) return ret(ctx, 0);
    Frame fr(ctx, 0x40);
    V3 na = fc_ld(ctx, fc_node_position(ctx, fa, self)), nb = fc_ld(ctx, fc_node_position(ctx, fb, self));
    u32 view = ld<u32>(ctx, battle + 668);
    u32 in = fr.at(0), out = fr.at(16);
    fc_st(ctx, in, {na.x, fc_c(ctx, fc_side_a_height), na.z});
    call(ctx, func_002ACE80, self, out, in, view);
    f32 xa = ld_f(ctx, out);
    fc_st(ctx, in, {nb.x, fc_c(ctx, fc_side_b_height), nb.z});
    call(ctx, func_002ACE80, self, out, in, view);
    f32 xb = ld_f(ctx, out);
    bool a_right = xa >= xb;
    st<u32>(ctx, fa + fc_view_side, a_right ? 1 : 0);
    st<u32>(ctx, fb + fc_view_side, a_right ? 0 : 1);
    bool now = false;
    if (call(ctx, func_002F8280, self, battle) == 0) {
        const u32 fighters[2] = {fa, fb};
        for (u32 f : fighters) {  // no poll: two fighters
            u32 mark = call(ctx, func_002E9E20, self, f);
            if (mark == 2 || mark == 3 || mark == 5 || mark == 6 || mark == 7) now = true;
        }
    }
    if (!now && !(fc_len(fc_sub(na, nb)) > 20.0f)) return ret(ctx, 0);
    u32 before = ld<u32>(ctx, fa + fc_screen_side);
    st<u32>(ctx, fa + fc_screen_side, a_right ? 1 : 0);
    st<u32>(ctx, fb + fc_screen_side, a_right ? 0 : 1);
    ret(ctx, ld<u32>(ctx, fa + fc_screen_side) != before ? 1 : 0);
}

GUEST_FUNCTION_EU(0x003018B0, 0x800, func_003018B0) {
    u32 out = arg<0>(ctx), b = arg<1>(ctx);
    f32 dt = arg_f<0>(ctx);
    Frame fr(ctx, 0x180);
    u32 ed = fr.at(0), td = fr.at(16), ad = fr.at(32), en = fr.at(48), work = fr.at(64), rec = fr.at(0x100), hit = fr.at(0x120);
    call(ctx, func_003020B0, self, b + fc_track_a, dt);
    call(ctx, func_003020B0, self, b + fc_track_b, dt);
    call(ctx, func_00302470, self, b, ed, td, ad, b + fc_eye, b + fc_target);
    const u32 refs_d[4] = {b + fc_track_a + 16, b + fc_track_b + 16, td, b + fc_target};
    fc_clear(ctx, ed, refs_d, self);
    V3 A = fc_ld(ctx, b + fc_track_a + 16), B = fc_ld(ctx, b + fc_track_b + 16), cur = fc_ld(ctx, b + fc_eye);
    V3 M = fc_add(A, fc_scale(fc_sub(B, A), 0.5f));
    f32 cphi = fc_abs(fc_dot(fc_hdir(ctx, fc_sub(cur, M)), fc_hdir(ctx, fc_sub(A, M))));
    f32 rx = fadd(fc_c(ctx, fc_rx0), fmul(cphi, fsub(fc_c(ctx, fc_rx1), fc_c(ctx, fc_rx0))));
    f32 beta = 0.0f;
    if (cur.x != M.x || cur.z != M.z) {
        f32 qx = fsub(M.x, cur.x), qy = fsub(M.z, cur.z);
        f32 l = fsqrt(fadd(fmul(qx, qx), fmul(qy, qy)));
        f32 c = fneg(fdiv(qy, l));
        f32 lo = fc_c(ctx, fc_cos_lo), hi = fc_c(ctx, fc_cos_hi);
        c = c < lo ? lo : c > hi ? hi : c;
        call(ctx, acosf, self, c);
        f32 r = ret_f_of(ctx);
        if (r == r) beta = cur.x > M.x ? fneg(r) : r;  // not a number: no yaw
    }
    V3 p1 = fc_turn(ctx, cur, beta, work, self), p2 = fc_turn(ctx, fc_ld(ctx, ed), beta, work, self);
    bool in = fsub(p2.z, p1.z) < 0.0f;
    f32 ry = fc_c(ctx, in ? fc_ry_in : fc_ry_out), rz = fc_c(ctx, in ? fc_rz_in : fc_rz_out);
    V3 S{fadd(p1.x, fmul(fmul(rx, dt), fsub(p2.x, p1.x))), fadd(p1.y, fmul(fmul(ry, dt), fsub(p2.y, p1.y))),
         fadd(p1.z, fmul(fmul(rz, dt), fsub(p2.z, p1.z)))};
    fc_st(ctx, en, fc_turn(ctx, S, fneg(beta), work, self));
    fc_clear(ctx, en, refs_d, self);
    st<u8>(ctx, b + fc_blocked, 0);
    u32 battle = battle_commands_state(ctx);
    if (battle != 0) {
        fc_st(ctx, rec, cur);
        st128(ctx, rec + 16, ld128(ctx, en));
        if (call(ctx, func_0023CC20, self, ld<u32>(ctx, battle + 680), work, 1u, rec, hit, 1.0f, 2.0f) != 0) {
            st128(ctx, en, ld128(ctx, hit));
            st<u8>(ctx, b + fc_blocked, 1);
        }
    }
    st128(ctx, b + fc_eye, ld128(ctx, en));
    f32 step = fmul(0.1f, dt), want = ld_f(ctx, ad), angle = ld_f(ctx, b + fc_angle);
    if (fc_abs(fsub(want, angle)) < step) angle = want;
    else angle = want > angle ? fadd(angle, step) : fsub(angle, step);
    st_f(ctx, b + fc_angle, angle);
    f32 rate = fc_c(ctx, fc_target_rate);
    if (rate >= 1.0f) {
        st128(ctx, b + fc_target, ld128(ctx, td));
    } else if (rate > 0.0f) {
        call(ctx, func_0019F550, self, work, td, b + fc_target);
        fc_st(ctx, b + fc_target, fc_add(fc_ld(ctx, b + fc_target), fc_scale(fc_ld(ctx, work), rate)));
    }
    f32 hold = ld_f(ctx, b + fc_hold);
    if (hold != 0.0f) {
        hold = fsub(hold, dt);
        st_f(ctx, b + fc_hold, hold < 0.0f ? 0.0f : hold);
    } else if (call(ctx, func_00302150, self, b) != 0) {
        st_f(ctx, b + fc_hold, 10.0f);
    }
    st128(ctx, out, ld128(ctx, b + fc_eye));
    st128(ctx, out + 16, ld128(ctx, b + fc_target));
    st_f(ctx, out + 32, ld_f(ctx, b + fc_angle));
}

}  // namespace guest
