// The scripted scene's per-frame method: finishes asset reads, moves the camera layer's eye (an
// orbit about the target or a linear move), runs the current phase, and updates the voice watch,
// the scene layouts and the other members; with the small vector, matrix and angle methods its
// camera code uses.
#include "guest/character_select/side_panel_view.h"
#include "guest/common_object_core/object_protocol.h"
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(fmodf, 0x0011F8C8);
GUEST_DECLARE_EU(func_00149470);  // copy a point
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // the point (0, 0, 0, 1)
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // attach a loaded package
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // view transform rebuild
GUEST_DECLARE_EU(func_0015CFD0);  // copy a matrix
GUEST_DECLARE_EU(func_0015D000);
GUEST_DECLARE_EU(func_0015D060);
GUEST_DECLARE2(func_00183610, 0x00183610, 0x00184550);  // identity matrix
GUEST_DECLARE_EU(func_0019F680);  // its target point
GUEST_DECLARE_EU(func_0019FFB0);  // the sub-scene pass
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE_EU(func_002AC040);  // rotation about y
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // point times matrix
GUEST_DECLARE_EU(func_003128F0);  // sprite-control list step
GUEST_DECLARE_EU(func_003141E0);  // the stage record's step
GUEST_DECLARE_EU(func_00314910);
GUEST_DECLARE_EU(func_00321B20);  // release finished resource slots
GUEST_DECLARE_EU(func_001A1F90);  // the voice watch
GUEST_DECLARE_EU(func_001A2F40);
GUEST_DECLARE_EU(func_001A3160);
GUEST_DECLARE_EU(func_001A3400);
GUEST_DECLARE_EU(func_001A2C20);
GUEST_DECLARE_EU(func_001A2C60);
GUEST_DECLARE_EU(func_001A2CA0);
GUEST_DECLARE_EU(func_001A2DC0);
GUEST_DECLARE_EU(func_001A2DD0);
GUEST_DECLARE_EU(func_001A2EB0);
GUEST_DECLARE_EU(func_001A2EE0);

namespace {
constexpr f32 update_pi = 3.1415927f, update_two_pi = 6.2831855f;

// Finishes the reads of up to eight assets. States 0 and 2 are passed over, and an asset whose
// method still answers 1 is tried again next frame. State 2 is stored after the package is
// attached, so each read is attached once.
void update_assets(GuestContext* ctx, u32 s, u32 self) {
    for (u32 i = 0; i < 8; ++i) {
        poll(ctx);
        u32 l = ld<u32>(ctx, s + 872 + 4 * i);
        if (l == 0) continue;
        u32 state = ld<u32>(ctx, l + 100);
        if (state == 0 || state == 2) continue;
        if ((vcall(ctx, l, 16, 24, self) & 0xFF) == 1) continue;
        vcall(ctx, l, 16, 28, self);
        call(ctx, func_001569F0, self, l, ld<u32>(ctx, l + 96));
        st<u32>(ctx, l + 100, 2);
        if (ld<u8>(ctx, l + 104) != 0) call(ctx, func_00314910, self, l + 36, l, ld<u32>(ctx, l + 108));
    }
}

// Moves the camera for one frame, or leaves the view untouched when neither motion applies. Both
// motions end in func_001A2EB0, which stores the points and rebuilds the view.
void update_camera(GuestContext* ctx, u32 s, u32 self) {
    f32 dt = ld_f(ctx, s + 84);
    u32 v = ld<u32>(ctx, s + 860);
    Frame f(ctx, 0xE0);
    u32 e = f.at(0x00), t = f.at(0x10), step = f.at(0x20), m = f.at(0x40), rot = f.at(0x80), target = f.at(0xC0);
    call(ctx, func_00149480, self, e);
    call(ctx, func_00149480, self, t);
    call(ctx, func_00183610, self, m);
    u32 mode = SidePanelView::flags.get(ctx, v);  // the camera motion mode
    if (mode == SidePanelView::camera_orbit) {
        // The angle's change is speed times frame time, which keeps the orbit's pace independent
        // of the frame rate.
        st_f(ctx, step, fmul(ld_f(ctx, v + 1520), dt));
        call(ctx, func_001A2DD0, self, v + SidePanelView::orbit, step);
        u32 r = call(ctx, func_001A2CA0, self, rot, call(ctx, func_001A2DC0, self, v + SidePanelView::orbit));
        call(ctx, func_0015CFD0, self, m, r);
        // In an orbit the first camera point is an offset from the target, not a position. It is
        // turned about y first and the target added afterwards; the other order would swing the
        // eye about the world's origin. Half a turn takes the offset (0, 5, 10) to (0, 5, -10).
        call(ctx, func_00149470, self, e, v + SidePanelView::camera_points);
        call(ctx, func_001A2C60, self, e, m);
        call(ctx, func_0019F680, self, target, screens_view_record(ctx, v, self));
        call(ctx, func_001A2C20, self, e, target);
        call(ctx, func_0019F680, self, target, screens_view_record(ctx, v, self));
        call(ctx, func_001A2EB0, self, v, e, target);
    } else if (mode == SidePanelView::camera_move && SidePanelView::move_time.get(ctx, v) > 0.0f) {
        f32 total = SidePanelView::move_time.get(ctx, v);
        f32 done = fadd(ld_f(ctx, v + 1508), dt);
        // Caps the elapsed time so the move ends exactly on its last points. With a total of 2.0,
        // an elapsed 1.9 and a step of 0.2, the sum 2.1 becomes 2.0 and the fraction 1.
        if (!(done < total)) done = total;
        st_f(ctx, v + 1508, done);
        f32 p = fdiv(done, total);
        u32 pts = v + SidePanelView::camera_points;
        // The four points lie 16 bytes apart: the eye goes from the first to the third, the aimed
        // point from the second to the fourth. `rot` serves here only as room for the result.
        call(ctx, func_001A2EE0, self, rot, pts + 0, pts + 32, p);
        call(ctx, func_00149470, self, e, rot);
        call(ctx, func_001A2EE0, self, rot, pts + 16, pts + 48, p);
        call(ctx, func_00149470, self, t, rot);
        call(ctx, func_001A2EB0, self, v, e, t);
        // The exact comparison works because of the cap above. A zero time ends the move and also
        // keeps the division from being reached with a zero total; the elapsed time at +1508 is
        // not reset here.
        if (done == total) SidePanelView::move_time.set(ctx, v, 0.0f);
    }
}
}  // namespace

// The Japanese copy (0x1A3C10, the European size) takes the view transform record from the select
// file's func_001797F0.
GUEST_FUNCTION2(0x001A28A0, 0x380, 0x001A3C10, 0x380, func_001A28A0) {
    u32 s = arg<0>(ctx);
    update_assets(ctx, s, self);
    update_camera(ctx, s, self);
    switch (ScriptedScene::phase.get(ctx, s)) {
        case 0: call(ctx, func_001A3160, self, s); break;
        case 1: call(ctx, func_001A3400, self, s); break;
        case 2: call(ctx, func_001A2F40, self, s); break;
        default: break;
    }
    call(ctx, func_00321B20, self);
    // Runs before the sub-scene pass below, so a speaker whose line has ended is already in state
    // 5 when that pass starts.
    call(ctx, func_001A1F90, self, s);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 at = s + 928 + 4 * i;
        u32 k = ld<u32>(ctx, at);
        if (k == 0) continue;
        vcall(ctx, k, 56, 192, self, ld_f(ctx, s + 84));
        // A layout that reaches state 5 is deleted right after its step, and its slot is cleared
        // so the next frame does not call into it.
        if (ld<s32>(ctx, k + 416) == 5) {
            vcall(ctx, k, 56, Task::slot_delete, self, 1u);
            st<u32>(ctx, at, 0);
        }
    }
    st<u32>(ctx, s + 864, 0);
    if (u32 list = ld<u32>(ctx, s + 1068); list != 0) call(ctx, func_003128F0, self, list, ld_f(ctx, s + 84));
    call(ctx, func_0019FFB0, self, s);
    call(ctx, func_003141E0, self, ld<u32>(ctx, s + 944), ld_f(ctx, s + 84));
}

// Adds in place and leaves the fourth component of `p` as it was.
GUEST_FUNCTION_EU(0x001A2C20, 0x40, func_001A2C20) {
    u32 p = arg<0>(ctx), q = arg<1>(ctx);
    for (u32 c = 0; c < 3; ++c) st_f(ctx, p + 4 * c, fadd(ld_f(ctx, p + 4 * c), ld_f(ctx, q + 4 * c)));  // no poll: xyz
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x001A2C60, 0x40, func_001A2C60) {
    u32 p = arg<0>(ctx), m = arg<1>(ctx);
    Frame f(ctx, 0x10);
    u32 copy = f.at(0);
    // The product is written back over `p`, so the source is copied first.
    st128(ctx, copy, ld128(ctx, p));
    call(ctx, func_002ACE80, self, p, copy, m);
    ret(ctx, p);
}

// Builds the rotation about y for the angle stored at the address `angle`, not for a value passed
// directly. The work is done in frame matrices and `out` is written at the end.
GUEST_FUNCTION_EU(0x001A2CA0, 0x120, func_001A2CA0) {
    u32 out = arg<0>(ctx), angle = arg<1>(ctx);
    static_identity_ensure(ctx, self);
    Frame f(ctx, 0x140);
    u32 m = f.at(0x00), r = f.at(0x40), p = f.at(0x80), q = f.at(0xC0);
    call(ctx, func_002AC130, self, m);
    matrix_copy(ctx, m, static_identity_matrix);
    u32 rm = call(ctx, func_0015D060, self, r);
    call(ctx, func_002AC040, self, rm, ld_f(ctx, angle));
    u32 pm = call(ctx, func_002ABB90, self, p, rm, m);
    u32 qm = call(ctx, func_0015D000, self, q, pm);
    call(ctx, func_0015CFD0, self, m, qm);
    call(ctx, func_002AC130, self, out);
    matrix_copy(ctx, out, m);
    ret(ctx, out);
}

// Returns the member's own address, which serves as the angle's address because the angle is the
// member's first float.
GUEST_FUNCTION_EU(0x001A2DC0, 0x10, func_001A2DC0) { ret(ctx, arg<0>(ctx)); }

// Brings an angle into the range from -pi to pi; values already inside, both ends included, come
// back unchanged. fmodf keeps the sign of its first argument, so each side needs its own shift.
// For 4.0, 7.1416 leaves 0.8584, and less pi that is -2.2832; for -4.0 the result is 2.2832.
f32 screens_angle_wrap(GuestContext* ctx, f32 a, u32 self) {
    if (a > update_pi) {
        call(ctx, fmodf, self, fadd(a, update_pi), update_two_pi);
        return fsub(ret_f_of(ctx), update_pi);
    }
    if (a < -update_pi) {
        call(ctx, fmodf, self, fsub(a, update_pi), update_two_pi);
        return fadd(ret_f_of(ctx), update_pi);
    }
    return a;
}

// Reads and writes the angle through the member's own virtual methods. It is wrapped on each step,
// so it does not grow while an orbit keeps running.
GUEST_FUNCTION_EU(0x001A2DD0, 0xE0, func_001A2DD0) {
    u32 member = arg<0>(ctx), step_at = arg<1>(ctx);
    vcall(ctx, member, 4, 8, self);
    f32 a = screens_angle_wrap(ctx, fadd(ret_f_of(ctx), ld_f(ctx, step_at)), self);
    vcall(ctx, member, 4, 12, self, a);
    ret(ctx, member);
}

GUEST_FUNCTION_EU(0x001A2EB0, 0x30, func_001A2EB0) {
    u32 v = arg<0>(ctx);
    st128(ctx, v + 800, ld128(ctx, arg<1>(ctx)));
    st128(ctx, v + 816, ld128(ctx, arg<2>(ctx)));
    st<u32>(ctx, v + 832, 0);
    // The rebuild works on the record at +784, which holds the fields just written, so it has to
    // come after them.
    call(ctx, func_0015CEB0, self, v + 784);
}

// Interpolates x, y and z and sets the fourth component to 1. From 10 to 20 with t 0.25 the result
// is 12.5. `t` is not limited here; the camera move keeps its fraction from passing 1.
GUEST_FUNCTION_EU(0x001A2EE0, 0x60, func_001A2EE0) {
    u32 out = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    f32 t = arg_f<0>(ctx);
    for (u32 c = 0; c < 3; ++c) {  // no poll: xyz
        f32 x = ld_f(ctx, a + 4 * c);
        st_f(ctx, out + 4 * c, fadd(x, fmul(fsub(ld_f(ctx, b + 4 * c), x), t)));
    }
    st_f(ctx, out + 12, 1.0f);
}

}  // namespace guest
