// CellDrawPass: the draw pass that divides the frame into a grid of capture-sized cells, with 32
// textured cell sprites and 32 plain cell quads placed into them, ten sets of transfer, tail and
// scissor packets and an outline batch; construction, destruction, set-up, reset and stop.
#include "guest/bringup/bringup.h"

namespace guest {

namespace {
// A chain level in func_00239120 takes two sprites and one quad, so 32 sprites bound the chain at
// 32 / 2 = 16 levels, and half the quads stay unused by it.
constexpr u32 cells_sprites = 32, cells_quads = 32;

u32 cell_sprite(GuestContext* ctx, u32 o, u32 i) { return CellDrawPass::cell_sprites.get(ctx, o) + k_frame_sprite_cell.size * i; }
u32 cell_quad(GuestContext* ctx, u32 o, u32 i) { return CellDrawPass::cell_quads.get(ctx, o) + k_quad_cell.size * i; }
// What func_00102580 returns, not the allocated block, is the array that gets stored and later
// handed back to the array delete.
u32 cell_array(GuestContext* ctx, u32 count, u32 size, u32 ctor, u32 dtor, u32 self) {
    u32 block = ta_alloc(ctx, func_00100530, count * size + 16, self, "func_00239510");
    return call(ctx, func_00102580, self, block, ctor, dtor, size, count);
}
// Reset's release of one array: each element's release slot, then the array delete.
void cell_release(GuestContext* ctx, u32 o, bool quads, u32 self) {
    u32 array = quads ? CellDrawPass::cell_quads.get(ctx, o) : CellDrawPass::cell_sprites.get(ctx, o);
    // The pointer is cleared after a release, so a second reset in a row stops here.
    if (array == 0) return;
    s32 count = quads ? CellDrawPass::cell_quad_count.get(ctx, o) : CellDrawPass::cell_sprite_count.get(ctx, o);
    u32 size = quads ? k_quad_cell.size : k_frame_sprite_cell.size;
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        vcall(ctx, array + size * (u32)i, 8, 24, self);
    }
    // The address given here must be the destructor that set-up passed to cell_array for the same
    // kind of cell, so a change there needs the same change here.
    call(ctx, func_001022C0, self, array, quads ? 0x0023AAA0u : 0x0023A240u);
    if (quads) {
        CellDrawPass::cell_quads.set(ctx, o, 0);
        CellDrawPass::cell_quad_count.set(ctx, o, 0);
    } else {
        CellDrawPass::cell_sprites.set(ctx, o, 0);
        CellDrawPass::cell_sprite_count.set(ctx, o, 0);
    }
}
void cell_forward(GuestContext* ctx, u32 self) { call_ptr(ctx, ld<u32>(ctx, LayoutView::vtable.get(ctx, arg<0>(ctx)) + 72), self); }
// The offset selects the member, so one body serves both batches. The member is cleared last, and
// the draw skips a null outline batch.
void cell_drop_batch(GuestContext* ctx, u32 o, u32 offset, u32 self) {
    u32 batch = ld<u32>(ctx, o + offset);
    if (batch == 0) return;
    vcall(ctx, batch, 8, 44, self);
    vcall(ctx, batch, 8, 8, self, 1u);
    st<u32>(ctx, o + offset, 0);
}
}  // namespace

// Cell numbers wrap at the cell count, then run left to right and top to bottom. With 5 columns,
// 20 cells and a 128 by 112 view, cell 27 becomes 7, in column 2 of row 1, at x 256 and y 112. The
// step is the view's own size while set-up counts cells by the capture image's size, so the cells
// tile the frame only when the two agree.
bool cell_rect(GuestContext* ctx, u32 o, s32 n, s32* x, s32* y, s32* w, s32* h) {
    s32 count = CellDrawPass::cell_count.get(ctx, o), columns = CellDrawPass::cell_columns.get(ctx, o);
    s32 r = rem32(n, count);
    *w = LayoutView::width.get(ctx, o);
    *h = LayoutView::height.get(ctx, o);
    *x = rem32(r, columns) * *w;
    *y = div32(r, columns) * *h;
    // False means an empty grid; the placement methods then log once and place nothing.
    return count != 0 && columns != 0;
}

// Element constructor for the scissor array: the array builder passes only the element, so the
// four zero bounds that func_002B1560 takes are supplied here.
GUEST_FUNCTION_EU(0x00239F80, 0x30, func_00239F80) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002B1560, self, o, 0u, 0u, 0u, 0u);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00239CA0, 0x160, func_00239CA0) {
    u32 o = arg<0>(ctx);
    draw_pass_build(ctx, o, arg<1>(ctx), arg<2>(ctx), self);
    // draw_pass_build has just stored the DrawPass tables, so this class's own must be written
    // after it.
    LayoutView::vtable.set(ctx, o, CellDrawPass::vt_pass);
    LayoutView::part_vtable.set(ctx, o, CellDrawPass::vt_pass196);
    call(ctx, func_0014AFB0, self, o + CellDrawPass::overlay_element, 1u);
    // The strides 96, 12 and 48 are also written out in the frame draw and set-up, which index
    // these arrays by hand, and in the destructor.
    call(ctx, func_001023D0, self, o + CellDrawPass::cell_transfers, 0x002B1240u, 0x002B11E0u, 96u, 10u);
    call(ctx, func_001023D0, self, o + CellDrawPass::cell_tails, 0x002B1A50u, 0x002B19F0u, 12u, 10u);
    call(ctx, func_001023D0, self, o + CellDrawPass::cell_scissors, 0x00239F80u, 0x002B1500u, 48u, 10u);
    CellDrawPass::second_capture.set(ctx, o, 0);
    CellDrawPass::outline_batch.set(ctx, o, 0);
    CellDrawPass::extra_batch.set(ctx, o, 0);
    CellDrawPass::cell_quad_count.set(ctx, o, 0);
    CellDrawPass::cell_sprite_count.set(ctx, o, 0);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00237F20, 0x1A0, func_00237F20) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    // A null object returns null before anything is touched.
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    // The tables go back to this level first, so that slot +60 is the one of this class.
    // draw_pass_destroy_parts then does the same for DrawPass, so the slot is called once per
    // level.
    LayoutView::vtable.set(ctx, o, CellDrawPass::vt_pass);
    LayoutView::part_vtable.set(ctx, o, CellDrawPass::vt_pass196);
    vcall(ctx, o, 176, 60, self);
    // The members go in the reverse order of their construction, and the DrawPass parts they were
    // built after go last.
    call(ctx, func_00102360, self, o + CellDrawPass::cell_scissors, 0x002B1500u, 48u, 10u);
    call(ctx, func_00102360, self, o + CellDrawPass::cell_tails, 0x002B19F0u, 12u, 10u);
    call(ctx, func_00102360, self, o + CellDrawPass::cell_transfers, 0x002B11E0u, 96u, 10u);
    call(ctx, func_0014AEC0, self, o + CellDrawPass::overlay_element, (u32)-1);
    draw_pass_destroy_parts(ctx, o, self);
    ta_free_by_flags(ctx, o, flags, self);
    ret(ctx, o);
}

constexpr u32 cells_quad_corners = 4;

// Set-up: the screen item and capture target, the grid from frame buffer 0 and the capture
// picture, the 32 sprites and 32 quads in their cells, the view's registrations, the outline.
GUEST_FUNCTION_EU(0x00239510, 0x3E0, func_00239510) {
    u32 o = arg<0>(ctx), rect = arg<1>(ctx), target = arg<2>(ctx);
    call(ctx, func_0023B660, self, o, rect, target);
    call(ctx, func_0014AE40, self, o + CellDrawPass::overlay_element);
    CellDrawPass::cell_cursor.set(ctx, o, 0);
    // func_0023B660 has stored target as the capture image, so this choice must follow it. With a
    // null target, second_capture has to be set already, because the record is read next without a
    // test.
    u32 record = DrawPass::capture_image.get(ctx, o) != 0 ? DrawPass::capture_image.get(ctx, o) : CellDrawPass::second_capture.get(ctx, o);
    u32 image = RenderPacketRecord::image_buffer.get(ctx, record), f0 = ta_frame_buffer(ctx, 0);
    s32 fw = FrameBufferImage::width.get(ctx, f0), fh = FrameBufferImage::height.get(ctx, f0);
    // The divisions drop the remainder: a 640 by 448 frame with a 256 by 256 image gives 2
    // columns, 1 row and 2 cells, leaving the rest outside the grid. An image wider or taller than
    // the frame gives no cells.
    s32 columns = div32(fw, ImageBuffer::width.get(ctx, image)), rows = div32(fh, ImageBuffer::height.get(ctx, image));
    CellDrawPass::cell_columns.set(ctx, o, columns);
    CellDrawPass::cell_rows.set(ctx, o, rows);
    CellDrawPass::cell_count.set(ctx, o, columns * rows);
    // Only the first two of the ten are filled, both with the whole frame. The draw sends one
    // before the overlay element and one after it, so the outline is again drawn under the full
    // frame.
    for (u32 k = 0; k < 2; ++k)  // no poll: two scissors
        call(ctx, func_002B14C0, self, o + CellDrawPass::cell_scissors + 48 * k, 0u, (u32)fw, 0u, (u32)fh);
    CellDrawPass::cell_sprite_count.set(ctx, o, (s32)cells_sprites);
    CellDrawPass::cell_sprites.set(ctx, o, cell_array(ctx, cells_sprites, k_frame_sprite_cell.size, 0x0023A480, 0x0023A240, self));
    for (u32 i = 0; i < cells_sprites; ++i) {
        poll(ctx);
        u32 s = cell_sprite(ctx, o, i);
        vcall(ctx, s, 8, 20, self);
        TargetCell::byte25.set(ctx, s, 0);
        // Sprite i reads cell i and is placed below into cell i + 1, both at full size. With 20
        // cells, sprite 19 reads cell 19 and lands in cell 0, and sprite 20 repeats sprite 0.
        call(ctx, func_00238CB0, self, o, s, i, 1.0f);
        call(ctx, func_0014E870, self, s);
        call(ctx, func_001EA380, self, s + k_frame_sprite_cell.test_packet);
        call(ctx, func_00238B20, self, o, s, i + 1, 1.0f);
    }
    CellDrawPass::cell_quad_count.set(ctx, o, (s32)cells_quads);
    CellDrawPass::cell_quads.set(ctx, o, cell_array(ctx, cells_quads, k_quad_cell.size, 0x0023AC60, 0x0023AAA0, self));
    for (u32 i = 0; i < cells_quads; ++i) {
        poll(ctx);
        u32 q = cell_quad(ctx, o, i);
        // The quad's slot +20 is its storage, for the four corners the placement below writes.
        vcall(ctx, q, 8, 20, self, cells_quad_corners);
        call(ctx, func_0014E870, self, q);
        call(ctx, func_001EA380, self, q + k_quad_cell.test_packet);
        TargetCell::byte25.set(ctx, q, 0);
        call(ctx, func_00238980, self, o, q, i);
    }
    call(ctx, func_001624B0, self, o, 1u);
    call(ctx, func_00162490, self, o, 0u);
    call(ctx, func_00162560, self, o, 1u);
    {
        // The zero is passed by its guest address, so it needs a stack slot that lives until the
        // call returns.
        Frame f(ctx, 0x10);
        st<u32>(ctx, f.at(0), 0);
        call(ctx, func_00161E80, self, o, f.at(0));
    }
    u32 batch = ta_alloc(ctx, func_00100670, OutlineBatch::size_of, self, "func_00239510");
    // The batch is constructed in place, each level storing its tables over those of the level
    // before. The vt_batch pair must come last, before slot +48 is called on the batch.
    call(ctx, func_002B1080, self, batch + OutlineBatch::blend);
    StatePacket::table.set(ctx, batch + OutlineBatch::blend, BlendStatePart::vt_part);
    call(ctx, func_002B1430, self, batch + OutlineBatch::test);
    StatePacket::table.set(ctx, batch + OutlineBatch::test, TestStatePart::vt_part);
    StatePacket::table.set(ctx, batch + OutlineBatch::blend, OutlineBatch::vt_base);
    StatePacket::table.set(ctx, batch + OutlineBatch::test, OutlineBatch::vt_base_test);
    OutlineBatch::buffer.set(ctx, batch, 0);
    OutlineBatch::vertex_count.set(ctx, batch, 0);
    StatePacket::table.set(ctx, batch + OutlineBatch::blend, OutlineBatch::vt_batch);
    StatePacket::table.set(ctx, batch + OutlineBatch::test, OutlineBatch::vt_batch_test);
    CellDrawPass::outline_batch.set(ctx, o, batch);
    vcall(ctx, batch, 8, 48, self, rect);
    // The count was zeroed above, so the loop covers just the vertices that slot +48 has made.
    for (s32 j = 0; j < OutlineBatch::vertex_count.get(ctx, batch); ++j) {
        poll(ctx);
        // Vertices are 32 bytes apart: vertex 2 starts at 64 and its second half, cleared here, at
        // 80. The draw rewrites only the first half, and does so for five vertices without reading
        // the count.
        ta_set_vec(ctx, call(ctx, func_00238690, self, batch) + 32 * (u32)j + 16, 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// The grid numbers and the cursor keep their old values here; the next set-up computes them again.
GUEST_FUNCTION_EU(0x002386A0, 0x190, func_002386A0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001623C0, self, o);
    DrawPass::capture_image.set(ctx, o, 0);
    CellDrawPass::second_capture.set(ctx, o, 0);
    CellDrawPass::second_capture_cell.set(ctx, o, 0);
    vcall(ctx, o + CellDrawPass::overlay_element, 64, 12, self);
    cell_release(ctx, o, false, self);
    cell_release(ctx, o, true, self);
    cell_drop_batch(ctx, o, CellDrawPass::outline_batch.offset, self);
    cell_drop_batch(ctx, o, CellDrawPass::extra_batch.offset, self);
}

// The cells are stopped but not released, so the arrays remain for a later spawn or chain.
GUEST_FUNCTION_EU(0x00239BC0, 0xE0, func_00239BC0) {
    u32 o = arg<0>(ctx);
    for (s32 i = 0; i < CellDrawPass::cell_sprite_count.get(ctx, o); ++i) {
        poll(ctx);
        vcall(ctx, cell_sprite(ctx, o, (u32)i), 8, 44, self);
    }
    for (s32 i = 0; i < CellDrawPass::cell_quad_count.get(ctx, o); ++i) {
        poll(ctx);
        vcall(ctx, cell_quad(ctx, o, (u32)i), 8, 44, self);
    }
    // As in func_0023B230, the view's active byte is cleared only if the pass itself had set it; a
    // view made active by other means stays active.
    if (DrawPass::self_enabled.get(ctx, o) != 0) {
        LayoutView::active.set(ctx, o, 0);
        DrawPass::self_enabled.set(ctx, o, 0);
    }
    vcall(ctx, o + CellDrawPass::overlay_element, 64, 20, self);
}

// Three methods with one body: slot +72 of the pass, with the arguments as they came.
GUEST_FUNCTION_EU(0x00239090, 0x30, func_00239090) { cell_forward(ctx, self); }
GUEST_FUNCTION_EU(0x002390C0, 0x30, func_002390C0) { cell_forward(ctx, self); }
GUEST_FUNCTION_EU(0x002390F0, 0x30, func_002390F0) { cell_forward(ctx, self); }

// These entries take a pointer to the part 192 bytes into the pass and step back to its start: a
// part at 0x10C0 belongs to a pass at 0x1000. The first enters the draw, the second the
// destructor.
GUEST_FUNCTION_EU(0x0023BA40, 0x10, func_0023BA40) { ta_enter(ctx, arg<0>(ctx) - 192, func_002380C0); }
GUEST_FUNCTION_EU(0x0023BA50, 0x10, func_0023BA50) { ta_enter(ctx, arg<0>(ctx) - 192, func_00237F20); }

}  // namespace guest
