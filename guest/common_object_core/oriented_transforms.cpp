// The transform updates of the oriented and extended common objects: they keep their node's
// place in the tree but take the orientation from a matrix of their own, optionally turned
// towards the view; and the reset of the extended base's transform fields.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

GUEST_DECLARE_EU(func_001479C0);  // angle about Y of a matrix's position
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // a matrix's translation row
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // (0, 0, 0, 1) into a row
GUEST_DECLARE_EU(func_00147530);  // shortest-arc quaternion
GUEST_DECLARE_EU(func_00147860);  // matrix of a quaternion
GUEST_DECLARE_EU(func_001478B0);  // quaternion about an axis
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);  // translation matrix of a point
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);  // a matrix's translation row
GUEST_DECLARE_EU(func_001E9970);  // Euler angles of a matrix
GUEST_DECLARE_EU(func_002ABA40);  // rigid inverse
GUEST_DECLARE_EU(func_002AD2E0);  // dot product

namespace {

constexpr u32 oriented_node = CommonObjectBase::vertex_stream;
constexpr u32 oriented_world = oriented_node + Node::world;
constexpr u32 oriented_orientation = 1344;  // of the oriented base
constexpr u32 oriented_heading = 1408;
constexpr f32 oriented_pi = 3.14159274f;

// A matrix of the frame: set to the identity first, as every temporary of these updates is.
KV_INLINE u32 oriented_temp(GuestContext* ctx, Frame& f, u32 at, u32 ra) {
    u32 m = f.at(at);
    call(ctx, func_002AC130, ra, m);
    return m;
}
// out = a x b through a fresh temporary.
KV_INLINE void oriented_product(GuestContext* ctx, u32 out, u32 a, u32 b, u32 ra) {
    call(ctx, func_002ABB90, ra, out, a, b);
}
// m with its row 3 as (0, 0, 0, 1), copied and rigidly inverted into out.
void oriented_rotation_inverse(GuestContext* ctx, u32 out, u32 m, u32 ra) {
    call(ctx, func_00147BA0, ra, call(ctx, func_00147BD0, ra, m));
    call(ctx, func_0013ADA0, ra, out, m);
    call(ctx, func_002ABA40, ra, out);
}
// The identity turned about Y by the angle at `angle`, into out.
void oriented_yaw(GuestContext* ctx, u32 out, u32 scratch, u32 angle, u32 ra) {
    call(ctx, func_0013AEA0, ra, scratch);
    call(ctx, func_0013AE00, ra, scratch, angle);
    call(ctx, func_0013ADA0, ra, out, scratch);
}
// T(pos(w)) into out.
void oriented_translation(GuestContext* ctx, u32 out, u32 w, u32 v, u32 ra) {
    call(ctx, func_001DFB00, ra, v, w);
    call(ctx, func_001DFA10, ra, out, v);
}
}  // namespace

// func_001EC010(object, parent, w): the orientation at the node's place, turned about Y by the
// heading of that place when the flag asks.
GUEST_FUNCTION_EU(0x001EC010, 0x260, func_001EC010) {
    u32 o = arg<0>(ctx), parent = arg<1>(ctx), w = arg<2>(ctx);
    Frame f(ctx, 0x180);
    u32 wm = oriented_temp(ctx, f, 0, self), t = oriented_temp(ctx, f, 0x40, self);
    u32 v = f.at(0x140), angle = f.at(0x150);
    u32 lw = oriented_temp(ctx, f, 0x80, self);
    oriented_product(ctx, lw, o + oriented_node + Node::local, parent, self);
    matrix_copy(ctx, wm, lw);
    oriented_translation(ctx, t, wm, v, self);
    if (ld<u8>(ctx, o + oriented_heading) == 0) {
        oriented_product(ctx, o + oriented_world, o + oriented_orientation, t, self);
    } else {
        call(ctx, func_001479C0, self, angle, wm);
        u32 r = oriented_temp(ctx, f, 0xC0, self), s = oriented_temp(ctx, f, 0x100, self);
        oriented_yaw(ctx, r, s, angle, self);
        oriented_product(ctx, s, o + oriented_orientation, r, self);
        oriented_product(ctx, o + oriented_world, s, t, self);
    }
    node_world_finish(ctx, o + oriented_node, w, self);
}

// func_001EC270(object, parent, w): pre-transform x local x parent, then by the facing mode: the
// screen-facing, axis-constrained or upright billboard, or none.
GUEST_FUNCTION_EU(0x001EC270, 0x7C0, func_001EC270) {
    using namespace CommonObjectBaseExt;
    u32 o = arg<0>(ctx), parent = arg<1>(ctx), w = arg<2>(ctx);
    Frame f(ctx, 0x300);
    u32 p = oriented_temp(ctx, f, 0, self), l = oriented_temp(ctx, f, 0x40, self);
    u32 ml = oriented_temp(ctx, f, 0x80, self), wm = oriented_temp(ctx, f, 0xC0, self);
    u32 v = f.at(0x280), d = f.at(0x290), n = f.at(0x2A0), q = f.at(0x2B0), q2 = f.at(0x2C0), e = f.at(0x2D0);
    matrix_copy(ctx, p, parent);
    matrix_copy(ctx, l, o + oriented_node + Node::local);
    oriented_product(ctx, ml, o + matrix, l, self);
    oriented_product(ctx, wm, ml, p, self);
    u32 world = o + oriented_world;
    u32 mode = word1508.get(ctx, o);
    if (mode == 0 && axis_flag.get(ctx, o) != 0) {
        // The axis A is the vector at +1472 (`direction`), the facing vector F the one at +1488.
        u32 view = facing_view(ctx, self);
        for (u32 i = 0; i < 12; i += 4) st_f(ctx, d + i, fsub(ld_f(ctx, view + 128 + i), ld_f(ctx, wm + 48 + i)));  // no poll: x, y, z
        st_f(ctx, d + 12, ld_f(ctx, view + 140));
        call(ctx, func_002AD410, self, d);
        u32 wc = oriented_temp(ctx, f, 0x100, self), winv = oriented_temp(ctx, f, 0x140, self);
        matrix_copy(ctx, wc, wm);
        oriented_rotation_inverse(ctx, winv, wc, self);
        call(ctx, func_002ACE80, self, d, d, winv);
        call(ctx, func_002AD200, self, n, o + direction, d);
        call(ctx, func_002AD410, self, n);
        u32 r = oriented_temp(ctx, f, 0x180, self);
        call(ctx, func_002AD2E0, self, o + axis, n);
        if (!(ret_f_of(ctx) < 0.0f)) {
            call(ctx, func_00147530, self, q, o + axis, n);
            call(ctx, func_00147860, self, r, q);
        } else {
            for (u32 i = 0; i < 12; i += 4) st_f(ctx, v + i, fneg(ld_f(ctx, o + axis + i)));  // no poll: x, y, z
            st_f(ctx, v + 12, ld_f(ctx, o + axis + 12));
            u32 rpi = oriented_temp(ctx, f, 0x1C0, self), rq = oriented_temp(ctx, f, 0x200, self);
            call(ctx, func_001478B0, self, q2, o + direction, oriented_pi);
            call(ctx, func_00147860, self, rpi, q2);
            call(ctx, func_00147530, self, q, v, n);
            call(ctx, func_00147860, self, rq, q);
            oriented_product(ctx, r, rpi, rq, self);
        }
        u32 or_m = oriented_temp(ctx, f, 0x240, self);
        oriented_product(ctx, or_m, o + second_matrix, r, self);
        oriented_product(ctx, world, or_m, wm, self);
    } else {
        u32 view = facing_view(ctx, self);
        u32 vc = oriented_temp(ctx, f, 0x100, self), vinv = oriented_temp(ctx, f, 0x140, self);
        matrix_copy(ctx, vc, view);
        oriented_rotation_inverse(ctx, vinv, vc, self);
        if (mode == 0 || mode == 2) {  // other modes: the world matrix is not written
            u32 r = vinv;
            if (mode == 2) {
                call(ctx, func_001E9970, self, e, vinv, 4u);
                r = oriented_temp(ctx, f, 0x180, self);
                oriented_yaw(ctx, r, oriented_temp(ctx, f, 0x1C0, self), e + 4, self);
            }
            u32 t = oriented_temp(ctx, f, 0x200, self), or_m = oriented_temp(ctx, f, 0x240, self);
            oriented_translation(ctx, t, wm, v, self);
            oriented_product(ctx, or_m, o + second_matrix, r, self);
            oriented_product(ctx, world, or_m, t, self);
        }
    }
    node_world_finish(ctx, o + oriented_node, w, self);
}

// func_001ECA30(object): pre-transform and orientation identity, no axis; the mode and vectors
// are kept.
GUEST_FUNCTION_EU(0x001ECA30, 0x40, func_001ECA30) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002AC130, self, o + CommonObjectBaseExt::matrix);
    call(ctx, func_002AC130, self, o + CommonObjectBaseExt::second_matrix);
    CommonObjectBaseExt::axis_flag.set(ctx, o, 0);
}

}  // namespace guest
