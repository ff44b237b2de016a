// ViewTransform: the record that places a layout view from an eye, a target and a roll, its
// camera-track attach, per-frame advance (with holds that bank the frame steps) and evaluation,
// the view matrix builder, and three Matrix4 routines beside it.
#include "guest/text_archive/text_archive.h"

namespace guest {

GUEST_DECLARE_EU(func_0015C400);  // evaluate
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // view matrix builder
GUEST_DECLARE_EU(func_0015CCF0);  // vector sample
GUEST_DECLARE2(func_00162100, 0x00162100, 0x00162D00);  // set a view's half field of view

namespace {
void view_copy_matrix(GuestContext* ctx, u32 to, u32 from) {
    for (u32 row = 0; row < 4; ++row) ta_copy_qword(ctx, to + 16 * row, from + 16 * row);  // no poll: four rows
}
// The flags of the key a time selects, counted only when the key lies within 1.0 of the time.
u16 view_near_flags(GuestContext* ctx, u32 keys, u32 count, f32 t) {
    CameraKey k = camera_find(ctx, keys, (s32)count, t, 16);
    return (f32)CameraVectorKey::time.get(ctx, k.key) <= fadd(t, 1.0f) ? CameraVectorKey::flags.get(ctx, k.key) : 0;
}
}  // namespace

GUEST_FUNCTION_EU(0x0015CE20, 0x90, func_0015CE20) {
    u32 r = arg<0>(ctx);
    ViewTransform::view.set(ctx, r, SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self)));
    ta_set_vec(ctx, r + ViewTransform::eye, 0.0f, 0.0f, 0.0f, 1.0f);
    ta_set_vec(ctx, r + ViewTransform::target, 0.0f, 0.0f, 0.0f, 1.0f);
    ViewTransform::block.set(ctx, r, 0);
    ViewTransform::eye_keys.set(ctx, r, 0);
    ViewTransform::target_keys.set(ctx, r, 0);
    ViewTransform::roll_keys.set(ctx, r, 0);
    ViewTransform::fov_keys.set(ctx, r, 0);
    ta_set_vec(ctx, r + ViewTransform::offset, 0.0f, 0.0f, 0.0f, 1.0f);
    ViewTransform::holding.set(ctx, r, 0);
    ViewTransform::vtable.set(ctx, r, ViewTransform::vt_record);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x0015CDD0, 0x50, func_0015CDD0) {
    u32 r = arg<0>(ctx), flags = arg<1>(ctx);
    if (r != 0) {
        ViewTransform::vtable.set(ctx, r, ViewTransform::vt_record);
        ta_free_by_flags(ctx, r, flags, self);
    }
    ret(ctx, r);
}

// Attach: the key arrays from the block's counts, the initial field of view, time 0, and an
// evaluation. A block of 0 stops the tracks.
GUEST_FUNCTION_EU(0x0015C310, 0xF0, func_0015C310) {
    u32 r = arg<0>(ctx), b = arg<1>(ctx);
    ViewTransform::block.set(ctx, r, b);
    if (b == 0) return;
    u32 eye = b + CameraTrackBlock::keys;
    u32 target = eye + 16 * CameraTrackBlock::eye_count.get(ctx, b);
    u16 rolls = CameraTrackBlock::roll_count.get(ctx, b);
    u32 roll = rolls != 0 ? target + 16 * CameraTrackBlock::target_count.get(ctx, b) : 0;
    u32 fov = CameraTrackBlock::fov_count.get(ctx, b) != 0 ? roll + 8 * rolls : 0;
    ViewTransform::eye_keys.set(ctx, r, eye);
    ViewTransform::target_keys.set(ctx, r, target);
    ViewTransform::roll_keys.set(ctx, r, roll);
    ViewTransform::fov_keys.set(ctx, r, fov);
    u32 view = ViewTransform::view.get(ctx, r);
    if (view != 0) call(ctx, func_00162100, self, view, fdiv(CameraTrackBlock::initial_fov.get(ctx, b), 2.0f));
    ViewTransform::time.set(ctx, r, 0.0f);
    ViewTransform::banked.set(ctx, r, 0.0f);
    call(ctx, func_0015C400, self, r);
}

// Advance by half the frame step. A hold (bit 1 on the eye or target key reached, or bit 0 on
// both) freezes the pose and banks the step; the first advance after it releases the bank.
GUEST_FUNCTION_EU(0x0015C070, 0x2A0, func_0015C070) {
    u32 r = arg<0>(ctx);
    f32 s = ld_f(ctx, arg<1>(ctx));
    u32 b = ViewTransform::block.get(ctx, r);
    if (b == 0 || !(ViewTransform::time.get(ctx, r) < CameraTrackBlock::duration.get(ctx, b))) {
        ret_f(ctx, s);
        return;
    }
    f32 t = fadd(ViewTransform::time.get(ctx, r), fdiv(s, 2.0f));
    ViewTransform::time.set(ctx, r, t);
    u16 target = view_near_flags(ctx, ViewTransform::target_keys.get(ctx, r), CameraTrackBlock::target_count.get(ctx, b), t);
    u16 eye = view_near_flags(ctx, ViewTransform::eye_keys.get(ctx, r), CameraTrackBlock::eye_count.get(ctx, b), t);
    bool hold = ((eye | target) & k_key_hold) != 0 || ((eye & target) & k_key_cut) != 0;
    if (hold) {
        ViewTransform::banked.set(ctx, r, fadd(ViewTransform::banked.get(ctx, r), s));
        ViewTransform::holding.set(ctx, r, 1);
        ret_f(ctx, 0.0f);
        return;
    }
    call(ctx, func_0015C400, self, r);
    f32 released = fadd(ViewTransform::banked.get(ctx, r), s);
    ViewTransform::banked.set(ctx, r, 0.0f);
    ViewTransform::holding.set(ctx, r, 0);
    ret_f(ctx, released);
}

// Evaluate the tracks at the current time, add the offset and rebuild the view matrix.
GUEST_FUNCTION_EU(0x0015C400, 0x4D0, func_0015C400) {
    u32 r = arg<0>(ctx);
    u32 b = ViewTransform::block.get(ctx, r);
    if (b == 0) return;
    Frame f(ctx, 0x30);
    u32 e = f.at(0), g = f.at(16), count = f.at(32);
    u32 time = ViewTransform::time.addr(r);
    st<u32>(ctx, count, CameraTrackBlock::eye_count.get(ctx, b));
    call(ctx, func_0015CCF0, self, e, ViewTransform::eye_keys.get(ctx, r), count, time);
    st<u32>(ctx, count, CameraTrackBlock::target_count.get(ctx, b));
    call(ctx, func_0015CCF0, self, g, ViewTransform::target_keys.get(ctx, r), count, time);
    f32 t = ViewTransform::time.get(ctx, r);
    u32 roll = ViewTransform::roll_keys.get(ctx, r), fov = ViewTransform::fov_keys.get(ctx, r), view = ViewTransform::view.get(ctx, r);
    if (roll != 0) ViewTransform::roll.set(ctx, r, camera_scalar(ctx, roll, CameraTrackBlock::roll_count.get(ctx, b), t, true));
    if (fov != 0 && view != 0) {
        f32 h = fdiv(camera_scalar(ctx, fov, CameraTrackBlock::fov_count.get(ctx, b), t, true), 2.0f);
        if (h != LayoutView::half_fov.get(ctx, view)) call(ctx, func_00162100, self, view, h);
    }
    u32 offset = r + ViewTransform::offset;
    for (u32 c = 0; c < 12; c += 4) {  // no poll: x, y, z
        st_f(ctx, r + ViewTransform::eye + c, fadd(ld_f(ctx, e + c), ld_f(ctx, offset + c)));
        st_f(ctx, r + ViewTransform::target + c, fadd(ld_f(ctx, g + c), ld_f(ctx, offset + c)));
    }
    Vector4::w.set(ctx, r + ViewTransform::eye, 1.0f);
    Vector4::w.set(ctx, r + ViewTransform::target, 1.0f);
    call(ctx, func_0015CEB0, self, r);
}

// The view matrix: the look-at object makes the view rebuild its matrix from eye and target,
// then the roll turns it about the view's own z axis.
GUEST_FUNCTION2(0x0015CEB0, 0x120, 0x0015DAB0, 0x120, func_0015CEB0) {
    u32 r = arg<0>(ctx);
    u32 view = ViewTransform::view.get(ctx, r);
    if (view == 0) return;
    Frame f(ctx, 0xD0);
    u32 look = f.at(0), roll = f.at(0x80);
    call(ctx, func_002A0180, self, look, view);
    ta_copy_qword(ctx, look, r + ViewTransform::eye);
    ta_copy_qword(ctx, look + 32, r + ViewTransform::target);
    st<u8>(ctx, look + 52, 1);
    call(ctx, func_0029FEA0, self, look);
    call(ctx, func_002AC130, self, roll);
    call(ctx, func_002ABFE0, self, roll, ViewTransform::roll.get(ctx, r));
    call(ctx, func_002ABB90, self, view + Node::local, view + Node::local, roll);
    call(ctx, func_002A0130, self, look, (u32)-1);
}

GUEST_FUNCTION_EU(0x0015CFD0, 0x30, func_0015CFD0) {
    view_copy_matrix(ctx, arg<0>(ctx), arg<1>(ctx));
    ret(ctx, arg<0>(ctx));
}

GUEST_FUNCTION_EU(0x0015D000, 0x60, func_0015D000) {
    u32 dst = arg<0>(ctx), src = arg<1>(ctx);
    call(ctx, func_002AC130, self, dst);
    view_copy_matrix(ctx, dst, src);
    ret(ctx, dst);
}

GUEST_FUNCTION_EU(0x0015D060, 0x30, func_0015D060) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002AC130, self, o);
    ret(ctx, o);
}

}  // namespace guest
