// The sparkle's per-frame update: which points flash this frame, and where, how large and how
// bright each shown one is, written into its sprite mesh.
#include "guest/engine/engine.h"
#include "guest/frame_core/angle.h"
#include "guest/layout/layout_view.h"
#include "guest/scene_updaters/scene_updaters.h"

namespace guest {

GUEST_DECLARE(func_00121728);     // float to double
GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE_EU(acosf, 0x0011F880);
GUEST_DECLARE_EU(isnan, 0x0011EE20);
GUEST_DECLARE2(func_00150670, 0x00150670, 0x001511C0);  // the system's layout view
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);  // vector from four floats
GUEST_DECLARE_EU(func_0013E5D0);  // normalise xyz
GUEST_DECLARE_EU(func_0013E5B0);  // dot
GUEST_DECLARE_EU(func_0013E570);  // clamp
GUEST_DECLARE_EU(func_0013AF50);  // wrapped angle: set
GUEST_DECLARE_EU(func_0013B000);  // wrapped angle: get
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // translation row
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // (0, 0, 0, 1)
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // scale
GUEST_DECLARE_EU(func_002AD0F0);  // add
GUEST_DECLARE_EU(func_002AD2E0);  // dot
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // random
GUEST_DECLARE_EU(func_001CA290);  // copy three floats
GUEST_DECLARE_EU(func_002B8BB0);
GUEST_DECLARE_EU(func_002B88F0);
GUEST_DECLARE_EU(func_002B8620);
GUEST_DECLARE_EU(func_002B8A90);
GUEST_DECLARE_EU(func_002B8730);

namespace {
namespace S = ModelSparkle;
namespace P = SparklePoint;

// These are guest data addresses, not values. The two passed to func_002B8730 go in as addresses;
// the others are read with ld_f when needed.
constexpr u32 sparkle_x0 = 0x004FFC40, sparkle_z0 = 0x004FFC44, sparkle_k = 0x004FFC48, sparkle_hidden = 0x004FFC4C;
constexpr u32 sparkle_position_w = 0x004FFC50, sparkle_normal_w = 0x004FFC54, sparkle_shown = 0x004FFC58;
constexpr u32 sparkle_upper = 0x004FFC5C, sparkle_lower = 0x004FFC60;

// The factor is 2 to the power -32, which scales the 32-bit random word into the range 0 to 1:
// 0x80000000 gives 0.5.
f32 sparkle_update_random(GuestContext* ctx, u32 ra) { return fmul((f32)call(ctx, func_00194460, ra), 2.3283064e-10f); }

void sparkle_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

// R = the joint matrix without its translation.
void sparkle_rotation(GuestContext* ctx, u32 r, u32 m, u32 ra) {
    // The copy comes first so that the joint's own matrix keeps its translation. func_00147BD0
    // returns the address of the copy's translation row, which is then overwritten with (0, 0, 0,
    // 1).
    call(ctx, func_0013ADA0, ra, r, m);
    call(ctx, func_00147BA0, ra, call(ctx, func_00147BD0, ra, r));
}

// out = the point's vector a through matrix ma, or the weighted sum with b through mb.
void sparkle_blend(GuestContext* ctx, u32 out, u32 a, u32 ma, u32 b, u32 mb, f32 w, bool two, u32 tmp, u32 ra) {
    // With a single joint the result is complete here, and b, mb, w and tmp are not read, so the
    // caller may leave them empty. With two joints, w = 0.75 gives three quarters of a's result
    // plus one quarter of b's; tmp must not overlap out.
    call(ctx, func_002ACE80, ra, out, a, ma);
    if (!two) return;
    call(ctx, func_002ACFD0, ra, out, out, w);
    call(ctx, func_002ACE80, ra, tmp, b, mb);
    call(ctx, func_002ACFD0, ra, tmp, tmp, fsub(1.0f, w));
    call(ctx, func_002AD0F0, ra, out, out, tmp);
}

// Returns the signed angle between the offset from (x0, z0) and the direction (0, -1). An offset
// of (1, 0) gives a dot product of 0 and so +pi/2, (-1, 0) gives -pi/2, and (0, -1) gives 0. A
// zero offset has no direction to normalise, so it returns 0 early.
f32 sparkle_heading(GuestContext* ctx, u32 dir, Frame& f, u32 ra) {
    f32 x = ld_f(ctx, dir), z = ld_f(ctx, dir + 8);
    f32 x0 = ld_f(ctx, sparkle_x0), z0 = ld_f(ctx, sparkle_z0);
    if (x == x0 && z == z0) return 0.0f;
    u32 v = f.at(0x100), down = f.at(0x110), u = f.at(0x120);
    call(ctx, func_0013E630, ra, v, fsub(x, x0), fsub(z, z0), 0.0f, 1.0f);
    call(ctx, func_0013E5D0, ra, v, v);
    call(ctx, func_0013E630, ra, down, 0.0f, -1.0f, 0.0f, 1.0f);
    call(ctx, func_0013E5B0, ra, v, down);
    st_f(ctx, u, ret_f_of(ctx));
    call(ctx, func_0013E570, ra, u, sparkle_lower, sparkle_upper);
    call(ctx, acosf, ra, ret_f_of(ctx));
    f32 a = ret_f_of(ctx);
    // isnan takes a double, hence the widening. acosf has no value outside -1 to 1, and a NaN here
    // would spread into the angle of every shown sprite, so it becomes heading 0.
    call(ctx, func_00121728, ra, a);
    call(ctx, isnan, ra, ret64_of(ctx));
    if (reg(ctx, V0) != 0) return 0.0f;
    // acosf only covers 0 to pi and cannot tell one side from the other; the sign comes from
    // comparing x with x0.
    return x0 > x ? fneg(a) : a;
}

}  // namespace

// Zoom, jitter and the sprite angle are worked out once and shared by all points of the frame. The
// loop then hides each point and shows it again only if it passes the phase, facing and depth
// tests.
GUEST_FUNCTION_EU(0x00231A60, 0x880, func_00231A60) {
    u32 obj = arg<0>(ctx), view = arg<1>(ctx);
    Frame f(ctx, 0x180);
    u32 layout = ld<u32>(ctx, current_view_ptr);
    if (layout == 0) layout = call(ctx, func_00150670, self);
    // The divisor is half the default field of view in radians. With a default of 60 degrees it is
    // 0.5236, so a layout value of 0.2618 gives zoom 0.5.
    f32 zoom = fdiv(ld_f(ctx, layout + 916), fdiv(fdiv(fmul(ld_f(ctx, LayoutView::default_fov), 3.1415927f), 180.0f), 2.0f));
    // The negated test also turns a NaN into 1, so zoom can shrink the sprites but not enlarge
    // them.
    if (!(zoom <= 1.0f)) zoom = 1.0f;
    f32 jitter = fmul(sparkle_update_random(ctx, self), 0.2f);
    u32 camera = ld<u32>(ctx, current_camera_ptr);
    u32 dir = camera + 160;
    f32 h = sparkle_heading(ctx, dir, f, self);
    u32 a1 = f.at(0x130), a2 = f.at(0x138), a3 = f.at(0x140), angle = f.at(0x148);
    const u32 local_angles[3] = {a1, a2, a3};
    for (u32 a : local_angles) Angle::vtable.set(ctx, a, Angle::vt_angle);  // no poll: three local angles
    // Each step reads back the wrapped angle before using it, so the division by sparkle_k acts on
    // the wrapped heading. Dividing the raw sum instead could give another angle.
    call(ctx, func_0013AF50, self, a1, fadd(1.5707964f, h));
    call(ctx, func_0013B000, self, a1);
    call(ctx, func_0013AF50, self, a2, fdiv(ret_f_of(ctx), ld_f(ctx, sparkle_k)));
    call(ctx, func_0013B000, self, a2);
    call(ctx, func_0013AF50, self, a3, fadd(jitter, ret_f_of(ctx)));
    st_f(ctx, angle, ld_f(ctx, a3));

    u32 block = S::mesh.get(ctx, obj) + 112;
    // Scratch layout: 16-byte vectors from 0x00, two 64-byte matrices at 0x60 and 0xA0, then size
    // and colour. The angle at 0x148 must stay untouched through the loop, since each shown point
    // passes its address.
    u32 pos = f.at(0x00), nor = f.at(0x10), tmp = f.at(0x20), e = f.at(0x30), q = f.at(0x40), local = f.at(0x50);
    u32 ra_m = f.at(0x60), rb_m = f.at(0xA0), size = f.at(0xE0), colour = f.at(0xF0);
    u32 owner = S::owner.get(ctx, obj);
    for (u32 i = 0; i < S::point_count.get(ctx, obj); ++i) {
        poll(ctx);
        u32 p = S::points.get(ctx, obj) + P::size_of * i;
        // Hiding comes first, so every later continue leaves the point hidden without more work.
        call(ctx, func_002B8730, self, block, i, sparkle_hidden);
        f32 phase = P::phase.get(ctx, p);
        if (!(phase < 30.0f)) continue;
        u32 joints = ld<u32>(ctx, owner + 900);
        // Joint records are 288 bytes with the matrix at 64, so joint 2 is found at 640. An index
        // of 255 in joint_b means there is no second joint.
        u32 ma = joints + 288 * P::joint_a.get(ctx, p) + 64;
        bool two = P::joint_b.get(ctx, p) != 255;
        u32 mb = two ? joints + 288 * P::joint_b.get(ctx, p) + 64 : 0;
        f32 w = two ? P::weight.get(ctx, p) : 0.0f;
        sparkle_blend(ctx, pos, p + P::position_a, ma, p + P::position_b, mb, w, two, tmp, self);
        // Normals use matrices without translation, because moving a joint must not tilt them.
        // rb_m is filled only with two joints, and sparkle_blend reads it only then.
        sparkle_rotation(ctx, ra_m, ma, self);
        if (two) sparkle_rotation(ctx, rb_m, mb, self);
        sparkle_blend(ctx, nor, p + P::normal_a, ra_m, p + P::normal_b, rb_m, w, two, tmp, self);
        st_f(ctx, pos + 12, ld_f(ctx, sparkle_position_w));
        st_f(ctx, nor + 12, ld_f(ctx, sparkle_normal_w));
        // A weighted sum of two unit normals is shorter than 1 when they differ, which would dim
        // the facing term below.
        call(ctx, func_002AD410, self, nor);
        u32 eye = camera + 128;
        sparkle_vec(ctx, e, fsub(ld_f(ctx, eye), ld_f(ctx, pos)), fsub(ld_f(ctx, eye + 4), ld_f(ctx, pos + 4)),
                    fsub(ld_f(ctx, eye + 8), ld_f(ctx, pos + 8)), 1.0f);
        call(ctx, func_002AD410, self, e);
        // This must follow the computation of e, which needs the unmoved position. Only xyz
        // changes; w keeps the value set above.
        for (u32 c = 0; c < 12; c += 4) st_f(ctx, pos + c, fmadd(ld_f(ctx, pos + c), 0.5f, ld_f(ctx, e + c)));  // no poll: xyz
        call(ctx, func_002AD2E0, self, dir, nor);
        f32 d = ret_f_of(ctx);
        // Only normals pointing against the camera vector pass. The fourth power narrows the
        // flash: d = -1 gives facing 1, while d = -0.5 gives 0.0625.
        if (!(fneg(d) > 0.0f)) continue;
        f32 sq = fmul(fneg(d), fneg(d));
        f32 facing = fmul(sq, sq);
        // Half a sine wave over the 30 units of phase: 0 at phase 0, full brightness at 15, and
        // back towards 0 at 30.
        call(ctx, sinf, self, fmul(fdiv(phase, 30.0f), 3.1415927f));
        f32 b = fmul(facing, ret_f_of(ctx));
        call(ctx, func_002ACE80, self, q, pos, view);
        f32 qw = ld_f(ctx, q + 12);
        if (!(qw > 0.0f)) continue;
        // Size grows linearly with depth up to 3 at w = 20, so w = 10 gives 1.5. With facing and
        // zoom at 1 and a random value of 0.5, the final size is 0.75.
        f32 s = qw >= 20.0f ? 3.0f : fmul(fdiv(qw, 20.0f), 3.0f);
        s = fmul(fmul(s, facing), zoom);
        s = fmul(s, fadd(0.25f, fmul(0.5f, sparkle_update_random(ctx, self))));
        call(ctx, func_001CA290, self, local, pos);
        call(ctx, func_002B8BB0, self, block, i, local);
        st_f(ctx, size, s);
        st_f(ctx, size + 4, s);
        call(ctx, func_002B88F0, self, block, i, size);
        // Brightness goes into the top byte over white, with 128 as full: b = 0.5 gives
        // 0x40FFFFFF.
        st<u32>(ctx, colour, 0x00FFFFFFu | ((u32)cvt_w_s(fmul(128.0f, b)) & 0xFF) << 24);
        call(ctx, func_002B8A90, self, block, i, colour);
        call(ctx, func_002B8730, self, block, i, sparkle_shown);
        call(ctx, func_002B8620, self, block, i, angle);
    }
}

}  // namespace guest
