// The sprite track's draw preparation: the element's position in the parent track's space, its
// angle and scale, the quad's corners, opacity, colours and texture coordinates with the flips,
// then the element's own update.
#include "guest/timeline/timeline.h"
#include "guest/frame_core/angle.h"

namespace guest {

GUEST_DECLARE(fmodf, 0x0011F8C8);
GUEST_DECLARE(func_0013AEA0);  // identity
GUEST_DECLARE(func_0013AD00);  // rotation about z
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // Vector4 times Matrix4
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // Vector4 times a factor
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE2(func_0014BE80, 0x0014BE80, 0x0014C080);  // element update
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);  // colour blue
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);  // green
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);  // red

namespace {

constexpr f32 draw_pi = 3.1415927f, draw_two_pi = 6.2831855f;

// Brings an angle in radians into -pi to pi; one already inside, bounds included, comes back
// unchanged. For 4.0 the sum 7.1416 leaves 0.8584 after fmodf, and taking pi off gives -2.2832.
// The negative branch mirrors this because fmodf keeps the sign of its dividend.
f32 draw_wrap(GuestContext* ctx, u32 self, f32 a) {
    if (a > draw_pi) {
        call(ctx, fmodf, self, fadd(a, draw_pi), draw_two_pi);
        return fsub(ret_f_of(ctx), draw_pi);
    }
    if (a < -draw_pi) {
        call(ctx, fmodf, self, fsub(a, draw_pi), draw_two_pi);
        return fadd(ret_f_of(ctx), draw_pi);
    }
    return a;
}

f32 draw_slot_f(GuestContext* ctx, u32 self, u32 object, u32 vt, u32 slot) {
    // The float answer sits in the context, so it must be fetched before the next call replaces
    // it.
    vcall(ctx, object, vt, slot, self);
    return ret_f_of(ctx);
}

}  // namespace

GUEST_FUNCTION_EU(0x0022D730, 0x7D8, func_0022D730) {
    u32 t = arg<0>(ctx);
    Frame f(ctx, 0xC0);
    u32 a = f.at(0), b = f.at(8), p = f.at(0x10), m = f.at(0x20), mc = f.at(0x60), v = f.at(0xA0);
    u32 element = t + TimelineSpriteTrack::element;
    // Both angle objects are called through the table at +4, so it has to be in place before the
    // first vcall.
    st<u32>(ctx, a + 4, Angle::vt_angle);
    st<u32>(ctx, b + 4, Angle::vt_angle);
    // These defaults leave a track without a parent unmoved, unscaled and at its own opacity. The
    // id -2 stands for no parent; with any other id the node's parent link must be set.
    f32 px = 0.0f, py = 0.0f, pz = 0.0f, s = 1.0f, o = 1.0f;
    vcall(ctx, a, 4, 12, self, 0.0f);
    if (ld<s16>(ctx, t + 102) != -2) {
        u32 target = TimelineNode::target.get(ctx, TimelineNode::parent.get(ctx, t + TimelineTrack::node));
        px = draw_slot_f(ctx, self, target, 0, 220);
        py = draw_slot_f(ctx, self, target, 0, 224);
        pz = draw_slot_f(ctx, self, target, 0, 228);
        s = draw_slot_f(ctx, self, target, 0, 216);
        timeline_slot(ctx, target, 100, self, 4u);
        o = ret_f_of(ctx);
        f32 r = draw_slot_f(ctx, self, target, 0, 212);
        // Rotation is kept in turns. A parent at 0.75 gives 4.712 radians, which wraps to -1.571.
        vcall(ctx, a, 4, 12, self, draw_wrap(ctx, self, fmul(draw_two_pi, r)));
    }
    call(ctx, func_0013AEA0, self, m);
    f32 angle = draw_slot_f(ctx, self, a, 4, 8);
    st_f(ctx, f.at(0xB0), angle);
    call(ctx, func_0013AD00, self, m, f.at(0xB0));
    call(ctx, func_0013ADA0, self, mc, m);
    // The order is turn, scale, shift. With a parent at (100, 50), scale 2 and angle 0, an own
    // position of (10, 0) ends at (120, 50).
    call(ctx, func_002ACE80, self, v, t + 16, mc);
    call(ctx, func_002ACFD0, self, v, v, s);
    st_f(ctx, p, fadd(px, ld_f(ctx, v)));
    st_f(ctx, p + 4, fadd(py, ld_f(ctx, v + 4)));
    st_f(ctx, p + 8, fadd(pz, ld_f(ctx, v + 8)));
    st_f(ctx, p + 12, 1.0f);
    call(ctx, func_0014E770, self, element, p);
    timeline_sprite_quad(ctx, self, t);
    u32 colours = ld<u32>(ctx, t + SpriteTrackElement::colours);
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        // The value of a curve lies 16 bytes into it, so the opacity curve at 144 is read at 160,
        // one curve of 80 bytes per corner.
        call(ctx, func_00162CD0, self, colours + 16 * k, fmul(o, ld_f(ctx, t + 160 + 80 * k)));
    }
    st_f(ctx, t + 2320, fmul(ld_f(ctx, t + 480), s));
    vcall(ctx, b, 4, 12, self, fmul(draw_two_pi, ld_f(ctx, t + 560)));
    // Parent and own angle are added and the sum is wrapped again, since it can leave the range
    // even when both parts are inside it.
    f32 sum = fadd(draw_slot_f(ctx, self, a, 4, 8), draw_slot_f(ctx, self, b, 4, 8));
    vcall(ctx, b, 4, 12, self, draw_wrap(ctx, self, sum));
    st_f(ctx, t + 2316, draw_slot_f(ctx, self, b, 4, 8));
    st_f(ctx, t + 2324, draw_slot_f(ctx, self, t, 624, 228));
    f32 u = ld_f(ctx, t + 1680), vv = ld_f(ctx, t + 1760), w = ld_f(ctx, t + 1840), h = ld_f(ctx, t + 1920);
    // The far edges name the last texel inside the rectangle: u 64 with width 32 covers 64 to 95.
    f32 ul = u, ur = fsub(fadd(u, w), 1.0f), vt = vv, vb = fsub(fadd(vv, h), 1.0f);
    u8 flags = TimelineSpriteTrack::picture_flags.get(ctx, t);
    // A flip swaps texture coordinates and leaves the vertices alone, so the quad keeps its place
    // around the pivot.
    if (flags & 2) {
        f32 x = ul;
        ul = ur;
        ur = x;
    }
    if (flags & 4) {
        f32 x = vt;
        vt = vb;
        vb = x;
    }
    u32 uv = ld<u32>(ctx, t + SpriteTrackElement::texcoords);
    // The pairs run left top, left bottom, right top, right bottom, the same corner order that
    // timeline_sprite_quad writes.
    const f32 coords[8] = {ul, vt, ul, vb, ur, vt, ur, vb};
    for (u32 i = 0; i < 8; ++i) st_f(ctx, uv + 4 * i, coords[i]);  // no poll: four corners
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        u32 rec = colours + 16 * k;
        call(ctx, func_00162D00, self, rec, ld_f(ctx, t + 720 + 80 * k));
        call(ctx, func_00162CF0, self, rec, ld_f(ctx, t + 720 + 320 + 80 * k));
        call(ctx, func_00162CE0, self, rec, ld_f(ctx, t + 720 + 640 + 80 * k));
    }
    // The element is updated last, once position, quad, colours and coordinates are all written.
    call(ctx, func_0014BE80, self, element);
}

}  // namespace guest
