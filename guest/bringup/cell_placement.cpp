// CellDrawPass per frame and its cell placement: the frame draw (content, scissors around the
// overlay element, the current cell's outline and its captures, the capture matrix), the
// placement of quads and sprites into cells, a sprite's texture source cell, the spawn, the
// default layout and the chain of shrinking and enlarging cells.
#include "guest/bringup/bringup.h"

namespace guest {

namespace {
constexpr f32 placement_depth = 16777087.0f;  // 0x4B7FFF7F
constexpr f32 spawn_depth = 16777214.0f;      // 0x4B7FFFFE

u32 placement_sprite(GuestContext* ctx, u32 o, u32 i) { return CellDrawPass::cell_sprites.get(ctx, o) + k_frame_sprite_cell.size * i; }
u32 placement_quad(GuestContext* ctx, u32 o, u32 i) { return CellDrawPass::cell_quads.get(ctx, o) + k_quad_cell.size * i; }
u32 placement_overlay(u32 o) { return o + CellDrawPass::overlay_element; }
void placement_colours(GuestContext* ctx, u32 cell, f32 r, f32 g, f32 b, f32 a) {
    for (u32 v = 0; v < TargetCell::vertex_count.get(ctx, cell); ++v) {
        poll(ctx);
        ta_set_vec(ctx, TargetCell::colours.get(ctx, cell) + 16 * v, r, g, b, a);
    }
}
void placement_corners(GuestContext* ctx, u32 cell, f32 hw, f32 hh) {
    const f32 xy[8] = {fneg(hw), fneg(hh), fneg(hw), hh, hw, fneg(hh), hw, hh};
    u32 corners = TargetCell::corners.get(ctx, cell);
    for (u32 i = 0; i < 8; ++i) st_f(ctx, corners + 4 * i, xy[i]);  // no poll: four corners
}
// The placement of a cell into cell n: its own scissor and scissor state take the cell's rectangle.
void placement_scissor(GuestContext* ctx, u32 cell, const TargetCellLayout& l, s32 x, s32 y, s32 w, s32 h, u32 self) {
    u32 state = cell + l.scissor;
    call(ctx, func_002B14C0, self, state + ScissorState::own, (u32)x, (u32)(x + w), (u32)y, (u32)(y + h));
    ScissorState::x.set(ctx, state, x);
    ScissorState::y.set(ctx, state, y);
    ScissorState::width.set(ctx, state, w);
    ScissorState::height.set(ctx, state, h);
    ScissorState::enabled.set(ctx, state, 1);
}
bool placement_cell(GuestContext* ctx, u32 o, s32 n, s32* x, s32* y, s32* w, s32* h) {
    if (cell_rect(ctx, o, n, x, y, w, h)) return true;
    static bool told;
    if (!told) log_line("drawpass", "cell draw pass %08X has no cells (%d columns, %d cells): nothing is placed", o,
                        CellDrawPass::cell_columns.get(ctx, o), CellDrawPass::cell_count.get(ctx, o));
    told = true;
    return false;
}
void placement_outline(GuestContext* ctx, u32 records, s32 x, s32 y, s32 w, s32 h) {
    f32 x1 = cvt_s_w(x), y1 = cvt_s_w(y);
    f32 x2 = fsub(fadd(x1, cvt_s_w(w)), 1.0f), y2 = fsub(fadd(y1, cvt_s_w(h)), 1.0f);
    const f32 xy[10] = {x1, y1, x1, y2, x2, y2, x2, y1, x1, y1};
    for (u32 j = 0; j < 5; ++j) ta_set_vec(ctx, records + 32 * j, xy[2 * j], xy[2 * j + 1], 0.0f, 1.0f);  // no poll: five vertices
}
// One capture of a cell of the back buffer to the viewport's position in a capture target.
void placement_capture(GuestContext* ctx, u32 o, s32 cell, u32 target_record, u32 k, bool map_psm, u32 target, u32 self) {
    s32 x, y, w, h;
    cell_rect(ctx, o, cell, &x, &y, &w, &h);
    Frame f(ctx, 0x10);
    ta_set_rect(ctx, f.at(0), x, y, w, h);
    u32 transfer = o + CellDrawPass::cell_transfers + 96 * k, tail = o + CellDrawPass::cell_tails + 12 * k;
    capture_fill(ctx, transfer, f.at(0), o + LayoutView::viewport, target_record, map_psm, self);
    vcall(ctx, transfer, 8, 16, self, target);
    vcall(ctx, tail, 8, 16, self, target);
}
}  // namespace

GUEST_FUNCTION_EU(0x002380C0, 0x540, func_002380C0) {
    u32 o = arg<0>(ctx);
    if (LayoutView::active.get(ctx, o) == 0) return;
    u32 target = LayoutView::held.get(ctx, o) != 0 ? LayoutView::held.get(ctx, o) : arg<1>(ctx);
    call(ctx, func_002A0CF0, self, o, target);
    vcall(ctx, o + CellDrawPass::cell_scissors, 8, 16, self, target);
    vcall(ctx, placement_overlay(o), 64, 28, self, target);
    vcall(ctx, o + CellDrawPass::cell_scissors + 48, 8, 16, self, target);
    u32 batch = CellDrawPass::outline_batch.get(ctx, o);
    if (batch != 0) {
        s32 x, y, w, h;
        cell_rect(ctx, o, CellDrawPass::cell_cursor.get(ctx, o), &x, &y, &w, &h);
        placement_outline(ctx, call(ctx, func_00238690, self, batch), x, y, w, h);
        vcall(ctx, batch, 8, 16, self, target);
    }
    u32 capture = DrawPass::capture_image.get(ctx, o);
    if (capture != 0) placement_capture(ctx, o, CellDrawPass::cell_cursor.get(ctx, o), capture, 0, true, target, self);
    u32 second = CellDrawPass::second_capture.get(ctx, o);
    if (second != 0) placement_capture(ctx, o, CellDrawPass::second_capture_cell.get(ctx, o), second, 2, false, target, self);
    capture_tex_matrix(ctx, o, self);
}

GUEST_FUNCTION_EU(0x00238980, 0x1A0, func_00238980) {
    u32 o = arg<0>(ctx), q = arg<1>(ctx);
    s32 x, y, w, h;
    if (!placement_cell(ctx, o, arg<2, s32>(ctx), &x, &y, &w, &h)) return;
    s32 hw = w / 2, hh = h / 2;
    Element2D::x.set(ctx, q, cvt_s_w(x + hw));
    Element2D::y.set(ctx, q, cvt_s_w(y + hh));
    call(ctx, func_0014E7A0, self, q, placement_depth);
    placement_corners(ctx, q, cvt_s_w(hw), cvt_s_w(hh));
    vcall(ctx, q, 8, 36, self);
    placement_scissor(ctx, q, k_quad_cell, x, y, w, h, self);
}

GUEST_FUNCTION_EU(0x00238B20, 0x190, func_00238B20) {
    u32 o = arg<0>(ctx), s = arg<1>(ctx);
    f32 scale = arg_f<0>(ctx);
    s32 x, y, w, h;
    if (!placement_cell(ctx, o, arg<2, s32>(ctx), &x, &y, &w, &h)) return;
    f32 half_w = cvt_s_w(w / 2), half_h = cvt_s_w(h / 2);
    Element2D::x.set(ctx, s, fsub(fadd(cvt_s_w(x), half_w), 0.5f));
    Element2D::y.set(ctx, s, fsub(fadd(cvt_s_w(y), half_h), 0.5f));
    call(ctx, func_0014E7A0, self, s, placement_depth);
    placement_corners(ctx, s, fmul(scale, half_w), fmul(scale, half_h));
    vcall(ctx, s, 8, 36, self);
    placement_scissor(ctx, s, k_frame_sprite_cell, x, y, w, h, self);
}

// A sprite's texture source: the cell, or its central part at scale s, with both textures'
// CLAMP set to the cell's region.
GUEST_FUNCTION_EU(0x00238CB0, 0x1C0, func_00238CB0) {
    u32 o = arg<0>(ctx), s = arg<1>(ctx);
    f32 scale = arg_f<0>(ctx);
    s32 x, y, w, h;
    if (!placement_cell(ctx, o, arg<2, s32>(ctx), &x, &y, &w, &h)) return;
    f32 fw = cvt_s_w(w), fh = cvt_s_w(h), fx = cvt_s_w(x), fy = cvt_s_w(y);
    f32 ox = cvt_s_w(cvt_w_s(fdiv(fmul(fw, fsub(1.0f, scale)), 2.0f)));
    f32 oy = cvt_s_w(cvt_w_s(fdiv(fmul(fh, fsub(1.0f, scale)), 2.0f)));
    f32 left = fadd(fx, ox), right = fsub(fadd(fx, fw), ox), top = fadd(fy, oy), bottom = fsub(fadd(fy, fh), oy);
    const f32 uv[8] = {left, top, left, bottom, right, top, right, bottom};
    u32 coords = TargetCell::texcoords.get(ctx, s);
    for (u32 i = 0; i < 8; ++i) st_f(ctx, coords + 4 * i, uv[i]);  // no poll: four corners
    vcall(ctx, s, 8, 36, self);
    for (u32 k = 0; k < 2; ++k) {  // no poll: the pair's two textures
        u32 block = TextureImage::texture_regs.get(ctx, TargetCell::textures.get(ctx, s) + TextureImage::size * k);
        call(ctx, func_002B16B0, self, block + 32, 2u, 2u);
        call(ctx, func_002B1650, self, block + 32, (u32)x, (u32)(x + w - 1), (u32)y, (u32)(y + h - 1));
    }
}

// Spawn: the first free sprite (and a free quad must exist) draws the current cell into the
// next one, with its alpha running from a at the top to b at the bottom.
GUEST_FUNCTION_EU(0x00238E70, 0x220, func_00238E70) {
    u32 o = arg<0>(ctx);
    f32 a = arg_f<0>(ctx), b = arg_f<1>(ctx);
    auto first_free = [&](u32 array, s32 count, u32 size) -> u32 {
        for (s32 i = 0; i < count; ++i) {
            poll(ctx);
            u32 cell = array + size * (u32)i;
            if (call(ctx, func_001419B0, self, Element2D::root.get(ctx, cell)) != 1) return cell;
        }
        return 0;
    };
    u32 s = first_free(CellDrawPass::cell_sprites.get(ctx, o), CellDrawPass::cell_sprite_count.get(ctx, o), k_frame_sprite_cell.size);
    u32 q = first_free(CellDrawPass::cell_quads.get(ctx, o), CellDrawPass::cell_quad_count.get(ctx, o), k_quad_cell.size);
    if (s == 0 || q == 0) return;
    s32 count = CellDrawPass::cell_count.get(ctx, o), m = CellDrawPass::cell_cursor.get(ctx, o);
    CellDrawPass::cell_cursor.set(ctx, o, rem32(m + 1, count));
    call(ctx, func_0014E870, self, s);
    call(ctx, func_001EA380, self, s + k_frame_sprite_cell.test_packet);
    TargetCell::flags.set(ctx, s, TargetCell::flags.get(ctx, s) | 0x8);
    u32 colours = TargetCell::colours.get(ctx, s);
    for (u32 v = 0; v < 4; ++v) call(ctx, func_00162CD0, self, colours + 16 * v, fmul(2.0f, v % 2 == 0 ? a : b));  // no poll: four vertices
    call(ctx, func_00238CB0, self, o, s, (u32)m, 1.0f);
    call(ctx, func_00238B20, self, o, s, (u32)rem32(m + 1, count), 1.0f);
    call(ctx, func_0014E7A0, self, s, spawn_depth);
    vcall(ctx, s, 8, 48, self, placement_overlay(o));
}

GUEST_FUNCTION_EU(0x00239330, 0x1E0, func_00239330) {
    u32 o = arg<0>(ctx);
    for (s32 i = 0; i < CellDrawPass::cell_sprite_count.get(ctx, o); ++i) {
        poll(ctx);
        u32 s = placement_sprite(ctx, o, (u32)i);
        call(ctx, func_00238CB0, self, o, s, 0u, 1.0f);
        call(ctx, func_00238B20, self, o, s, 1u, 1.0f);
        for (u32 k = 0; k < 2; ++k)  // no poll: the pair's two textures
            call(ctx, func_002B1840, self, TextureImage::texture_regs.get(ctx, TargetCell::textures.get(ctx, s) + TextureImage::size * k) + 32, 0u);
        placement_colours(ctx, s, 1.0f, 1.0f, 1.0f, 1.0f);
        vcall(ctx, s, 8, 44, self);
    }
    for (s32 i = 0; i < CellDrawPass::cell_quad_count.get(ctx, o); ++i) {
        poll(ctx);
        u32 q = placement_quad(ctx, o, (u32)i);
        call(ctx, func_00238980, self, o, q, 1u);
        placement_colours(ctx, q, 1.0f, 1.0f, 1.0f, 1.0f);
        vcall(ctx, q, 8, 44, self);
    }
    CellDrawPass::cell_cursor.set(ctx, o, 0);
}

// The chain: each level covers cell 1 with a quad of zero colour, draws cell 0 shrunk into the
// middle of cell 1 and the middle of cell 1 enlarged back over cell 0. The levels are bounded by
// the sprites and quads the set-up made.
GUEST_FUNCTION_EU(0x00239120, 0x210, func_00239120) {
    u32 o = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    call_ptr(ctx, ld<u32>(ctx, LayoutView::vtable.get(ctx, o) + 72), self);
    CellDrawPass::cell_cursor.set(ctx, o, 0);
    s32 most = CellDrawPass::cell_sprite_count.get(ctx, o) / 2;
    if (CellDrawPass::cell_quad_count.get(ctx, o) < most) most = CellDrawPass::cell_quad_count.get(ctx, o);
    if (n > most) {
        log_line("drawpass", "a chain of %d levels on %d sprites and %d quads: %d levels are built", n,
                 CellDrawPass::cell_sprite_count.get(ctx, o), CellDrawPass::cell_quad_count.get(ctx, o), most);
        n = most;
    }
    s32 d = (s32)placement_depth;
    for (s32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 q = placement_quad(ctx, o, (u32)k), s0 = placement_sprite(ctx, o, 2 * (u32)k), s1 = placement_sprite(ctx, o, 2 * (u32)k + 1);
        call(ctx, func_0014E840, self, q);
        call(ctx, func_001EA380, self, q + k_quad_cell.test_packet);
        placement_colours(ctx, q, 0.0f, 0.0f, 0.0f, 0.0f);
        call(ctx, func_00238980, self, o, q, 1u);
        call(ctx, func_0014E7A0, self, q, cvt_s_w(d++));
        vcall(ctx, q, 8, 48, self, placement_overlay(o));
        call(ctx, func_0014E870, self, s0);
        call(ctx, func_00238CB0, self, o, s0, 0u, 1.0f);
        call(ctx, func_00238B20, self, o, s0, 1u, 0.5f);
        call(ctx, func_0014E7A0, self, s0, cvt_s_w(d++));
        vcall(ctx, s0, 8, 48, self, placement_overlay(o));
        call(ctx, func_0014E870, self, s1);
        call(ctx, func_00238CB0, self, o, s1, 1u, 0.5f);
        call(ctx, func_00238B20, self, o, s1, 0u, 1.0f);
        call(ctx, func_0014E7A0, self, s1, cvt_s_w(d++));
        vcall(ctx, s1, 8, 48, self, placement_overlay(o));
    }
}

}  // namespace guest
