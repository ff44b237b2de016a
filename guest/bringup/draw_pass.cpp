// DrawPass: a LayoutView that draws its content and then copies its viewport of the back buffer
// into a capture image with a local-to-local transfer, keeping the matrix that maps into it; its
// construction (inline in its derived class), destructor, draw, projection set-up, screen item,
// clear and switches, the view-item destructor and its adjusting entries.
#include "guest/bringup/bringup.h"

namespace guest {

namespace {
// The PSM a capture reads the 32-bit back buffer as: an 8-bit or 4-bit target from its upper bits.
u32 pass_source_psm(u32 target_psm) {
    if (target_psm == 0x13) return 0x1B;
    if (target_psm == 0x14 || target_psm == 0x24) return 0x2C;
    return target_psm;
}
}  // namespace

void draw_pass_build(GuestContext* ctx, u32 o, u32 a1, u32 a2, u32 self) {
    call(ctx, func_001626E0, self, o, a1, a2);
    LayoutView::vtable.set(ctx, o, DrawPass::vt_pass);
    LayoutView::part_vtable.set(ctx, o, DrawPass::vt_pass196);
    call(ctx, func_002B1240, self, o + DrawPass::capture_transfer);
    call(ctx, func_002B1A50, self, o + DrawPass::capture_tail);
    DrawPass::capture_image.set(ctx, o, 0);
    Frame f(ctx, 0x20);
    u32 zero = f.at(0), colour = f.at(16);
    ta_set_vec(ctx, zero, 0.0f, 0.0f, 0.0f, 0.0f);
    st<u32>(ctx, colour, 0x80808080);
    call(ctx, func_002A7760, self, o + DrawPass::screen_item, zero, colour, 0u);
    call(ctx, func_002B1430, self, o + DrawPass::screen_item + 80);
    call(ctx, func_002B1430, self, o + DrawPass::screen_item + 128);
    call(ctx, func_002AC130, self, o + DrawPass::capture_view_matrix);
    call(ctx, func_002AC130, self, o + DrawPass::capture_tex_matrix);
    DrawPass::self_enabled.set(ctx, o, 0);
}

void draw_pass_destroy_parts(GuestContext* ctx, u32 o, u32 self) {
    LayoutView::vtable.set(ctx, o, DrawPass::vt_pass);
    LayoutView::part_vtable.set(ctx, o, DrawPass::vt_pass196);
    vcall(ctx, o, 176, 60, self);
    call(ctx, func_002B13D0, self, o + DrawPass::screen_item + 128, (u32)-1);
    call(ctx, func_002B13D0, self, o + DrawPass::screen_item + 80, (u32)-1);
    call(ctx, func_002A76F0, self, o + DrawPass::screen_item, (u32)-1);
    call(ctx, func_002B19F0, self, o + DrawPass::capture_tail, (u32)-1);
    call(ctx, func_002B11E0, self, o + DrawPass::capture_transfer, (u32)-1);
    layout_view_level_destroy(ctx, o, self);
}

// The capture transfer: the rectangle of the back buffer into the target's ImageBuffer.
void capture_fill(GuestContext* ctx, u32 packet, u32 source_rect, u32 point, u32 target_record, bool map_psm, u32 self) {
    u32 back = ta_back_buffer(ctx);
    s32 sbp = (s32)(ta_gs_base(ctx, FrameBufferImage::memory.get(ctx, back)) & ~0x7FFu) / 64;
    s32 sbw = FrameBufferImage::width.get(ctx, back) / 64;
    u32 image = RenderPacketRecord::image_buffer.get(ctx, target_record);
    s32 dbp = (s32)ta_gs_base(ctx, ImageBuffer::memory.get(ctx, image)) / 64;
    s32 dbw = ImageBuffer::width.get(ctx, image) / 64;
    u32 dpsm = ImageBuffer::psm.get(ctx, image);
    ta_fill_transfer(ctx, packet, (u32)sbp, (u32)sbw, map_psm ? pass_source_psm(dpsm) : dpsm, source_rect, (u32)dbp, (u32)dbw, dpsm,
                     point, self);
}

void capture_tex_matrix(GuestContext* ctx, u32 o, u32 self) {
    Frame f(ctx, 0xC0);
    u32 b = f.at(0x40), product = f.at(0x80);
    const f32 rows23[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 0.0f, 1.0f};
    for (u32 i = 0; i < 8; ++i) st_f(ctx, f.at(8 * i), rows23[i]);  // no poll: the stack arguments
    call(ctx, func_002AC180, self, b, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    call(ctx, func_002ABB90, self, product, o + Node::local, o + DrawPass::capture_view_matrix);
    call(ctx, func_002ABB90, self, o + DrawPass::capture_tex_matrix, product, b);
}

GUEST_FUNCTION_EU(0x00239E00, 0x110, func_00239E00) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    draw_pass_destroy_parts(ctx, o, self);
    ta_free_by_flags(ctx, o, flags, self);
    ret(ctx, o);
}

// Draw: the content first, then the viewport of the back buffer into the capture image (the
// pass is enabled only while it has one), then the capture matrix.
GUEST_FUNCTION_EU(0x0023B440, 0x1F0, func_0023B440) {
    u32 o = arg<0>(ctx);
    if (LayoutView::active.get(ctx, o) == 0) return;
    u32 target = LayoutView::held.get(ctx, o) != 0 ? LayoutView::held.get(ctx, o) : arg<1>(ctx);
    call(ctx, func_002A0CF0, self, o, target);
    u32 viewport = o + LayoutView::viewport;
    capture_fill(ctx, o + DrawPass::capture_transfer, viewport, viewport, DrawPass::capture_image.get(ctx, o), true, self);
    vcall(ctx, o + DrawPass::capture_transfer, 8, 16, self, target);
    vcall(ctx, o + DrawPass::capture_tail, 8, 16, self, target);
    capture_tex_matrix(ctx, o, self);
}

// Projection set-up from the viewport, the screen size and the half field of view.
GUEST_FUNCTION_EU(0x0023B270, 0x1D0, func_0023B270) {
    u32 o = arg<0>(ctx);
    s32 w = LayoutView::width.get(ctx, o), h = LayoutView::height.get(ctx, o);
    s32 x = LayoutView::x.get(ctx, o), y = LayoutView::y.get(ctx, o);
    s32 screen_w = ta_screen(ctx, 56), screen_h = ta_screen(ctx, 60);
    call(ctx, func_002BF9B0, self);
    f32 k = ret_f_of(ctx), fw = cvt_s_w(w), fh = cvt_s_w(h);
    call(ctx, tanf, self, LayoutView::half_fov.get(ctx, o));
    f32 focal = fdiv(fmul(fmul(fw, k), 0.5f), ret_f_of(ctx));
    s32 ox = x + 2048 - ((screen_w - w) >> 1), oy = y + 2048 - ((screen_h - h) >> 1);
    {
        Frame f(ctx, 0x10);
        st_f(ctx, f.at(0), 65536.0f);
        vcall(ctx, o, 176, 44, self, oy, ox, focal, fdiv(fw, fw), fdiv(fw, fh), cvt_s_w(ox), cvt_s_w(oy), 1.0f, 16777215.0f, 1.0f);
    }
    Frame f(ctx, 0x40);
    call(ctx, func_002A38D0, self, f.at(0), focal, fw, fh, 1.0f, 65536.0f);
    for (u32 row = 0; row < 4; ++row) ta_copy_qword(ctx, o + DrawPass::capture_view_matrix + 16 * row, f.at(16 * row));  // no poll: four rows
}

GUEST_FUNCTION_EU(0x0023B660, 0x120, func_0023B660) {
    u32 o = arg<0>(ctx), item = arg<1>(ctx), target = arg<2>(ctx);
    call(ctx, func_00162290, self, o, item, target);
    u32 member = o + DrawPass::screen_item, test1 = member + 80, test2 = member + 128;
    {
        Frame f(ctx, 0x10);
        st<u32>(ctx, f.at(0), 0);
        call(ctx, func_002A7670, self, member, f.at(0));
    }
    st<u64>(ctx, member + 64, ld<u64>(ctx, item));
    st<u64>(ctx, member + 72, ld<u64>(ctx, item + 8));
    call(ctx, func_002A7610, self, member, 0u);
    call(ctx, func_002B1350, self, test1, 0u, 1u, 0u, 0u);
    call(ctx, func_002B1310, self, test1, 0u, 0u);
    call(ctx, func_002B12E0, self, test1, 1u, 1u);
    call(ctx, func_002B1350, self, test2, 1u, 7u, 0u, 0u);
    call(ctx, func_002B1310, self, test2, 0u, 0u);
    call(ctx, func_002B12E0, self, test2, 1u, 2u);
    vcall(ctx, member, 8, 12, self);
    vcall(ctx, test1, 8, 12, self);
    vcall(ctx, test2, 8, 12, self);
    DrawPass::capture_image.set(ctx, o, target);
}

GUEST_FUNCTION_EU(0x0023B630, 0x30, func_0023B630) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001623C0, self, o);
    DrawPass::capture_image.set(ctx, o, 0);
}

// The switches touch the view's enable byte only while the pass owns the enabled state.
GUEST_FUNCTION_EU(0x0023B250, 0x20, func_0023B250) {
    u32 o = arg<0>(ctx);
    if (DrawPass::self_enabled.get(ctx, o) != 0) return;
    LayoutView::active.set(ctx, o, 1);
    DrawPass::self_enabled.set(ctx, o, 1);
}
GUEST_FUNCTION_EU(0x0023B230, 0x20, func_0023B230) {
    u32 o = arg<0>(ctx);
    if (DrawPass::self_enabled.get(ctx, o) == 0) return;
    LayoutView::active.set(ctx, o, 0);
    DrawPass::self_enabled.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x00239F10, 0x70, func_00239F10) {
    u32 item = arg<0>(ctx), flags = arg<1>(ctx);
    if (item != 0) {
        call(ctx, func_002B13D0, self, item + 128, (u32)-1);
        call(ctx, func_002B13D0, self, item + 80, (u32)-1);
        call(ctx, func_002A76F0, self, item, (u32)-1);
        ta_free_by_flags(ctx, item, flags, self);
    }
    ret(ctx, item);
}

GUEST_FUNCTION_EU(0x0023B880, 0x10, func_0023B880) { ta_enter(ctx, arg<0>(ctx) - 192, func_0023B440); }
GUEST_FUNCTION_EU(0x0023B890, 0x10, func_0023B890) { ta_enter(ctx, arg<0>(ctx) - 192, func_00239E00); }

}  // namespace guest
