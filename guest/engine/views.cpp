// Views: the ViewBase (Camera) record and its perspective projection, the view aim, the screen
// matrix, and the CameraView, a camera that is also a draw layer and draws its node list with
// one world-to-screen matrix.
#include "guest/engine/engine.h"
#include "port/hooks.h"

namespace guest {

namespace {
// Keeps camera records and turns them into the matrices that nodes are drawn with. The aim holds a
// position, a target and angles, and copies position and angles into its view along with a derived
// forward vector; the view matrix is built from that position and those angles. Projection set-up
// stores the projection, the screen matrix and their product. The draw step multiplies the view
// matrix by that product and hands the result to each node, so both must be current before
// drawing. CameraView embeds a ViewBase at offset 0 and a layer at 192, each with its own vtable.
constexpr u32 vt_view_base = 0x004DA750;
constexpr u32 vt_view_aim = 0x004DA570;
constexpr u32 vt_camera_view = 0x004DA620;
constexpr u32 vt_camera_view_layer = 0x004DA630;

namespace ViewBase {
constexpr u32 view = 0;
constexpr u32 projection = 64;
constexpr u32 position = 128;
constexpr u32 angles = 144;
constexpr u32 forward = 160;
constexpr Field<u32, 176> vtable;
}  // namespace ViewBase

namespace CameraView {
constexpr u32 layer = 192;
constexpr u32 screen_block = 256;
constexpr u32 projection_screen = 320;
constexpr u32 screen = 448;
constexpr Field<f32, 556> near_plane;
// Points at node_array inside the same record, so a plain byte copy of a CameraView would still
// refer to the original's list.
constexpr Field<u32, 560> nodes;
constexpr u32 node_array = 564;
constexpr u32 fog = 592;
}  // namespace CameraView

// Calls the guest's atan2f, y first, and takes the result from the float return register before
// another call can replace it.
f32 views_atan2(GuestContext* ctx, f32 y, f32 x, u32 self) {
    call(ctx, atan2f, self, y, x);
    return ret_f_of(ctx);
}
// Copies one row at a time, so source and destination must not partly overlap.
void views_copy_matrix(GuestContext* ctx, u32 dst, u32 src) {
    for (u32 i = 0; i < 4; ++i) st_vec(ctx, dst + 16 * i, ld_vec(ctx, src + 16 * i));  // no poll: four rows
}
}  // namespace

GUEST_DECLARE_EU(func_002A38D0);
GUEST_DECLARE_EU(func_002A1010);
GUEST_DECLARE_EU(func_002A3A20);
GUEST_DECLARE_EU(func_002A39D0);
GUEST_DECLARE_EU(func_002A1130);
GUEST_DECLARE_EU(func_002A0720);
GUEST_DECLARE_EU(func_002A08E0);
GUEST_DECLARE_EU(func_002A2020);  // fog member update
GUEST_DECLARE_EU(func_002A2120);  // fog member destructor
GUEST_DECLARE_EU(func_002A2190);  // fog member constructor
GUEST_DECLARE_EU(func_0029FB90);  // ViewConstants initialiser

// ---- ViewBase and the projection ----------------------------------------------------------------
GUEST_FUNCTION_EU(0x002A3A20, 0x70, func_002A3A20) {
    u32 o = arg<0>(ctx);
    ViewBase::vtable.set(ctx, o, vt_view_base);
    call(ctx, func_002AC130, self, o + ViewBase::view);
    call(ctx, func_002AC130, self, o + ViewBase::projection);
    st_vec(ctx, o + ViewBase::position, {{0, 0, 0, 1.0f}});
    st_vec(ctx, o + ViewBase::angles, {{0, 0, 0, 1.0f}});
    st_vec(ctx, o + ViewBase::forward, {{0, 0, 0, 1.0f}});
    ret(ctx, o);
}

// Puts the base vtable back and releases the record only if the flag asks for it. CameraView's
// destructor passes 0 because its base part is not a separate block.
GUEST_FUNCTION_EU(0x002A39D0, 0x50, func_002A39D0) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o != 0) {
        ViewBase::vtable.set(ctx, o, vt_view_base);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

// The perspective projection: rows (d/x, 0, 0, 0), (0, d/y, 0, 0), (0, 0, (f+n)/(f-n), 1),
// (0, 0, -2fn/(f-n), 0), each step on the console's FPU in the guest's order.
GUEST_FUNCTION_EU(0x002A38D0, 0x100, func_002A38D0) {
    u32 out = arg<0>(ctx);
    f32 d = arg_f<0>(ctx), fx = arg_f<1>(ctx), fy = arg_f<2>(ctx), n = arg_f<3>(ctx), far = arg_f<4>(ctx);
    // Half extents of the view at the near plane. With d = 512, fx = 640 and n = 1, ex is 1.25 and
    // the x scale below is 2 / 2.5 = 0.8, which is d / fx. The longer route is kept for its
    // rounding.
    f32 ex = fdiv(fmul(n, fx), d), ey = fdiv(fmul(n, fy), d);
    Frame f(ctx, 0x40);
    u32 t = f.at(0);
    call(ctx, func_002AC130, self, t);
    // Element (2,3) copies z into w for the perspective divide, and zeroing (3,3) keeps any
    // constant out of w.
    st_f(ctx, t + 44, 1.0f);
    st<u32>(ctx, t + 60, 0);
    f32 two_n = fmul(2.0f, n);
    st_f(ctx, t + 20, fdiv(two_n, fadd(ey, ey)));
    st_f(ctx, t + 0, fdiv(two_n, fadd(ex, ex)));
    st_vec(ctx, out + 0, ld_vec(ctx, t + 0));
    st_vec(ctx, out + 16, ld_vec(ctx, t + 16));
    // Depth runs from -1 at the near plane to 1 at the far one: n = 1 and far = 3 give 4 / 2 = 2
    // and -6 / 2 = -3, so z = 1 yields (2 - 3) / 1 = -1 and z = 3 yields (6 - 3) / 3 = 1.
    f32 p = fmul(far, n), q = fsub(far, n), s = fadd(far, n), m = fmul(-2.0f, p);
    st_f(ctx, t + 40, fdiv(s, q));  // a zero q gives the largest float with the operands' signs
    st_f(ctx, t + 56, fdiv(m, q));
    st_vec(ctx, out + 32, ld_vec(ctx, t + 32));
    st_vec(ctx, out + 48, ld_vec(ctx, t + 48));
}

// The screen matrix: p0..p7 in $f12..$f19, p8 and p9 in the caller's stack slots 0 and 8.
GUEST_FUNCTION_EU(0x002A1010, 0x120, func_002A1010) {
    u32 out = arg<0>(ctx);
    f32 p[10];
    for (int i = 0; i < 8; ++i) p[i] = ctx->fpr[12 + i];  // no poll: eight registers
    // The caller's frame must still be the top of the stack here, as the last two parameters are
    // read relative to $sp.
    u32 sp = reg(ctx, SP);
    p[8] = ld_f(ctx, sp);
    p[9] = ld_f(ctx, sp + 8);
    call(ctx, func_002AC130, self, out);
    // Apart from rounding, p0 and p9 cancel and the scale is p3 * p1; the y scale below is
    // likewise p4 * p2.
    st_f(ctx, out + 0, fdiv(fmul(fdiv(fmul(p[9], p[3]), p[0]), fmul(p[0], p[1])), p[9]));
    st_f(ctx, out + 20, fdiv(fmul(fmul(p[0], p[2]), fdiv(fmul(p[9], p[4]), p[0])), p[9]));
    // Maps projected depth 1 to p7 and -1 to p8: the half difference plus the half sum is p7, and
    // the half sum minus the half difference is p8.
    st_f(ctx, out + 40, fdiv(fsub(p[7], p[8]), 2.0f));
    st_f(ctx, out + 56, fdiv(fadd(p[7], p[8]), 2.0f));
    st_f(ctx, out + 48, p[5]);
    st_f(ctx, out + 52, p[6]);
    st_f(ctx, out + 60, 1.0f);
}

// ---- The view aim --------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002A0180, 0x50, func_002A0180) {
    u32 a = arg<0>(ctx);
    u32 view = arg<1>(ctx);
    st<u32>(ctx, a + 64, vt_view_aim);
    for (u32 i = 0; i < 3; ++i) st_vec(ctx, a + 16 * i, {{0, 0, 0, 1.0f}});  // no poll: three vectors
    st<u32>(ctx, a + 48, view);
    st<u8>(ctx, a + 52, 0);
    ret(ctx, a);
}

GUEST_FUNCTION_EU(0x002A01D0, 0x10, func_002A01D0) {}

// Releases only the aim itself; the view it points to is left alone.
GUEST_FUNCTION_EU(0x002A0130, 0x50, func_002A0130) {
    u32 a = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (a != 0) {
        st<u32>(ctx, a + 64, vt_view_aim);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, a);
    }
    ret(ctx, a);
}

GUEST_FUNCTION_EU(0x0029FEA0, 0xA0, func_0029FEA0) {
    u32 a = arg<0>(ctx);
    // Runs before the copies, so that any position or angles this virtual call changes are the
    // ones the view receives.
    vcall(ctx, a, 64, 8, self);
    u32 view = ld<u32>(ctx, a + 48);
    st_vec(ctx, view + ViewBase::position, ld_vec(ctx, a + 0));
    st_vec(ctx, view + ViewBase::angles, ld_vec(ctx, a + 16));
    Frame f(ctx, 0x60);
    u32 m = f.at(0), fwd = f.at(0x40), out = f.at(0x50);
    call(ctx, func_002AC130, self, m);
    call(ctx, func_002ABE20, self, m, a + 16);
    // Forward is the +z axis turned by the matrix made from the aim's angles.
    st_vec(ctx, fwd, {{0, 0, 1.0f, 1.0f}});
    call(ctx, func_002ACE80, self, out, fwd, m);
    st_vec(ctx, view + ViewBase::forward, ld_vec(ctx, out));
    // Comes last, when the view's position, angles and forward vector all agree.
    vcall(ctx, view, 176, 12, self);
}

// The look-at update: angles from the position and the target. The table lists inner entries of
// this body that continue it with its frame set up; nothing reaches them on their own.
GUEST_FUNCTION_EU(0x0029FF40, 0x1F0, func_0029FF40) {
    u32 a = arg<0>(ctx);
    // This offset is 0x002A012C, the last entry in the table below. It returns at once; the other
    // inner entries stop with the fatal message, since the frame they expect doesn't exist.
    if (entry == self + 0x1EC) return;
    if (entry != 0) fatal(ctx, "look-at update entered inside its body at %08X", entry);
    if (ld<u8>(ctx, a + 52) == 0) return;
    Frame f(ctx, 0x40);
    u32 fw = f.at(0), down = f.at(0x10), r = f.at(0x20), u = f.at(0x30);
    call(ctx, func_002AD040, self, fw, a + 32, a + 0);
    // Subtracting two points with w = 1 leaves w at 0, and the normalise step doesn't touch w.
    st_f(ctx, fw + 12, 1.0f);
    call(ctx, func_002AD410, self, fw);
    st_vec(ctx, down, {{0, -1.0f, 0, 0}});
    // Builds the axes from the view direction and a fixed down vector. Looking along +z, fw is
    // (0,0,1), r becomes (1,0,0) and u becomes (0,1,0), which gives three zero angles.
    call(ctx, func_002AD200, self, r, fw, down);
    call(ctx, func_002AD410, self, r);
    call(ctx, func_002AD200, self, u, fw, r);
    call(ctx, func_002AD410, self, u);
    Vec4 r0 = ld_vec(ctx, fw), r1 = ld_vec(ctx, u), r2 = ld_vec(ctx, r);
    f32 x, y, z;
    // Because down has only a y part, r is (fw.z, 0, -fw.x) before normalising. This test
    // therefore amounts to asking whether the direction has a z part.
    if (r2.v[0] != 0.0f || r2.v[1] != 0.0f) {
        z = views_atan2(ctx, r2.v[1], r2.v[0], self);
        x = views_atan2(ctx, r1.v[2], r0.v[2], self);
        // With r.y at zero, z is either zero or half a turn, by the sign of r.x. In the half-turn
        // case both arguments are negated, so y is measured from the flipped axis.
        y = z != 0.0f ? views_atan2(ctx, fneg(r2.v[2]), fneg(r2.v[0]), self)
                      : views_atan2(ctx, fneg(r2.v[2]), r2.v[0], self);
    } else {
        // Here r.x and r.y are both zero, so z can't be taken from them and is fixed at 0. The
        // sign of y then follows -r.z: looking along +x gives r = (0,0,-1) and a positive y.
        x = views_atan2(ctx, r1.v[0], r0.v[0], self);
        z = 0.0f;
        y = fdiv(fmul(fneg(r2.v[2]), u2f(0x40490FDBu)), 2.0f);
    }
    st_f(ctx, a + 16, x);
    st_f(ctx, a + 20, y);
    st_f(ctx, a + 24, z);
}
GUEST_ENTRY_EU(0x002A000C, func_0029FF40);
GUEST_ENTRY_EU(0x002A001C, func_0029FF40);
GUEST_ENTRY_EU(0x002A0024, func_0029FF40);
GUEST_ENTRY_EU(0x002A002C, func_0029FF40);
GUEST_ENTRY_EU(0x002A0034, func_0029FF40);
GUEST_ENTRY_EU(0x002A0038, func_0029FF40);
GUEST_ENTRY_EU(0x002A0050, func_0029FF40);
GUEST_ENTRY_EU(0x002A0058, func_0029FF40);
GUEST_ENTRY_EU(0x002A007C, func_0029FF40);
GUEST_ENTRY_EU(0x002A012C, func_0029FF40);

// ---- CameraView --------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002A11D0, 0x90, func_002A11D0) {
    u32 v = arg<0>(ctx);
    u32 owner = arg<1>(ctx);
    s32 size = arg<2, s32>(ctx);
    call(ctx, func_002A3A20, self, v);
    call(ctx, func_002A0970, self, v + CameraView::layer, owner, size);
    // Both vtables are written after the base and layer constructors, since the ViewBase one has
    // just installed its own table.
    ViewBase::vtable.set(ctx, v, vt_camera_view);
    st<u32>(ctx, v + CameraView::layer + 4, vt_camera_view_layer);
    call(ctx, func_0029FB90, self, v + CameraView::screen_block);
    CameraView::nodes.set(ctx, v, v + CameraView::node_array);
    call(ctx, func_002AB2A0, self, v + CameraView::node_array, 16, 0);
    call(ctx, func_002A2190, self, v + CameraView::fog);
    ret(ctx, v);
}

// Undoes the constructor in reverse: fog, node array, layer, then base. The layer and base get
// flag 0 because they lie inside this block, which is released once at the end if the flag asks.
GUEST_FUNCTION_EU(0x002A1130, 0xA0, func_002A1130) {
    u32 v = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (v == 0) {
        ret(ctx, 0);
        return;
    }
    ViewBase::vtable.set(ctx, v, vt_camera_view);
    st<u32>(ctx, v + CameraView::layer + 4, vt_camera_view_layer);
    call(ctx, func_002A2120, self, v + CameraView::fog, -1);
    call(ctx, func_002AB240, self, v + CameraView::node_array, 0u);
    call(ctx, func_002A08E0, self, v + CameraView::layer, 0u);
    call(ctx, func_002A39D0, self, v, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, v);
    ret(ctx, v);
}

// Destructor entry for callers holding the layer pointer: it steps back 192 bytes to the record's
// start and jumps on with the flag in $a1 unchanged.
GUEST_FUNCTION_EU(0x002A1260, 0x10, func_002A1260) {
    set_reg(ctx, A0, arg<0>(ctx) - CameraView::layer);
    jump(ctx, func_002A1130);
}

// The draw step: the fog member and the layer part first, then every node with the view matrix
// times the projection-screen matrix.
GUEST_FUNCTION_EU(0x002A0CF0, 0x100, func_002A0CF0) {
    u32 v = arg<0>(ctx);
    u32 target = arg<1>(ctx);
    u32 layer = v + CameraView::layer;
    if (LayerItem::enabled.get(ctx, layer) == 0) return;
    st<u32>(ctx, drawing_view_ptr, v);
    u32 own = LayerItem::frame_packet.get(ctx, layer);
    // A packet of the layer's own takes precedence over the caller's target for everything drawn
    // below.
    u32 t = own != 0 ? own : target;
    call(ctx, func_002A2020, self, v + CameraView::fog, t);
    call(ctx, func_002A0720, self, layer, t);
    st<u32>(ctx, current_camera_ptr, v);
    u32 nodes = CameraView::nodes.get(ctx, v);
    // An empty list ends the draw here, after fog and layer are done and both global pointers are
    // set, but before the view's virtual call.
    if (PointerArray::count.get(ctx, nodes) <= 0) return;
    vcall(ctx, v, 176, 40, self, t);
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    // The count is read again on each pass, so a node that changes the list while drawing affects
    // where the loop ends. The length isn't fixed, hence the poll.
    for (s32 j = 0; j < PointerArray::count.get(ctx, nodes); ++j) {
        poll(ctx);
        // Rebuilt for every node because the node receives m by address; nothing it writes there
        // reaches the next one.
        call(ctx, func_002ABB90, self, m, v + ViewBase::view, v + CameraView::projection_screen);
        u32 node = call(ctx, func_002AAE30, self, nodes, j);
        vcall(ctx, node, Node::vtable.offset, 20, self, t, m);
    }
}

// The projection set-up; the widescreen option widens the horizontal scale at the entry.
GUEST_FUNCTION2(0x002A0E50, 0x1C0, 0x002A3DA0, 0x1C0, func_002A0E50) {
    // Must precede the register reads below, so that a changed horizontal scale reaches the sizes
    // and both matrices.
    widescreen_fov_hook(ctx);
    u32 v = arg<0>(ctx);
    f32 d = ctx->fpr[12], hs = ctx->fpr[13], vs = ctx->fpr[14], cx = ctx->fpr[15], cy = ctx->fpr[16];
    f32 depth0 = ctx->fpr[17], depth1 = ctx->fpr[18], near = ctx->fpr[19];
    f32 far = ld_f(ctx, reg(ctx, SP));
    // Divides the layer's pixel sizes by the scales. The screen matrix multiplies them back in, so
    // in the combined matrix w and h cancel and the x scale comes to about d * hs.
    s32 w = cvt_w_s(fdiv(cvt_s_w(ld<s32>(ctx, v + CameraView::layer + 56)), hs));
    s32 h = cvt_w_s(fdiv(cvt_s_w(ld<s32>(ctx, v + CameraView::layer + 60)), vs));
    // For a height of 448 and vs = 0.25, h is 1792 and then halved to 896.
    if (vs < 0.5f) h >>= 1;
    CameraView::near_plane.set(ctx, v, near);
    Frame f(ctx, 0xA0);
    u32 p = f.at(0x20), s = f.at(0x60);
    call(ctx, func_002A38D0, self, p, d, cvt_s_w(w), cvt_s_w(h), near, far);
    views_copy_matrix(ctx, v + ViewBase::projection, p);
    // These are the outgoing stack arguments: the screen matrix routine finds depth1 at slot 0 and
    // near at slot 8. The two temporary matrices start at 0x20 to stay clear of them.
    st_f(ctx, f.at(0), depth1);
    st_f(ctx, f.at(8), near);
    st_f(ctx, f.at(16), far);
    call(ctx, func_002A1010, self, s, d, hs, vs, cvt_s_w(w), cvt_s_w(h), cx, cy, depth0);
    views_copy_matrix(ctx, v + CameraView::screen, s);
    // Reuses p for the product, which is possible only because the projection was copied out
    // above.
    call(ctx, func_002ABB90, self, p, v + ViewBase::projection, v + CameraView::screen);
    views_copy_matrix(ctx, v + CameraView::projection_screen, p);
}

// The view matrix: the translation by the negated position, then the rotation by the negated
// angles.
GUEST_FUNCTION_EU(0x002A3820, 0xB0, func_002A3820) {
    u32 c = arg<0>(ctx);
    call(ctx, func_002AC130, self, c + ViewBase::view);
    Vec4 pos = ld_vec(ctx, c + ViewBase::position), ang = ld_vec(ctx, c + ViewBase::angles);
    // Fills the translation row, so a camera at (10,0,0) with zero angles stores (-10,0,0) and its
    // own position lands on the origin.
    st_vec(ctx, c + 48, {{fneg(pos.v[0]), fneg(pos.v[1]), fneg(pos.v[2]), pos.v[3]}});
    Frame f(ctx, 0x50);
    u32 r = f.at(0), a = f.at(0x40);
    call(ctx, func_002AC130, self, r);
    st_vec(ctx, a, {{fneg(ang.v[0]), fneg(ang.v[1]), fneg(ang.v[2]), ang.v[3]}});
    call(ctx, func_002ABC60, self, r, a);
    // The rotation is applied after the translation; swapping them would turn the world about its
    // own origin instead of about the camera.
    call(ctx, func_002ABB30, self, c + ViewBase::view, r);
}

}  // namespace guest
