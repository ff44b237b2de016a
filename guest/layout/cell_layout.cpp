// CellLayout: the release that empties it (a borrowed copy leaves what it shares with its
// template), the kind object's and marker node's per-frame calls, the layout and collision grid
// queries, the small routines beside them and the preset start with the classes' adjusting
// entries.
#include "guest/layout/layout.h"

namespace guest {

// Empties a cell layout, answers questions about its grids, and holds destructors and entry points
// that shift $a0 before continuing elsewhere. State lives in guest memory at fixed offsets from
// the layout's address, and the Field accessors read and write it there. The release func_00168AA0
// goes through the members in a set order, and the borrowed flag decides whether shared blocks are
// freed or only forgotten. The collision queries first fetch the grid through
// cell_layout_collision_grid and treat 0 as no grid. func_0016B410 sets a preset and step 0, then
// hands the layout to the scheduler for the builder's step machine.
GUEST_DECLARE_EU(func_00141EB0);  // object tree update
GUEST_DECLARE_EU(func_001700E0);  // registered node's per-frame step
GUEST_DECLARE2(func_0014A6D0, 0x0014A6D0, 0x0014A8D0);  // the collision block's grid
GUEST_DECLARE2(func_0014A8B0, 0x0014A8B0, 0x0014AAB0);  // a face list's marks cleared
GUEST_DECLARE(func_0013A470);  // task_add_child
GUEST_DECLARE_EU(func_0013AA20);  // get_scheduler
GUEST_DECLARE_EU(func_00167CD0);
GUEST_DECLARE_EU(func_00167CE0);
GUEST_DECLARE_EU(func_001685F0);
GUEST_DECLARE_EU(func_00168AA0);

namespace {
// Deletes the object in `word` through slot +8 of the vtable at `vtable` with 1; clears the word.
void cell_layout_delete(GuestContext* ctx, u32 layout, u32 word, u32 vtable, u32 self) {
    u32 o = ld<u32>(ctx, layout + word);
    // The 1 is the destructor's flags argument: destroy the object and free its block as well, as
    // cell_layout_free_by_flags reads it.
    if (o != 0) vcall(ctx, o, vtable, 8, self, 1u);
    st<u32>(ctx, layout + word, 0);
}
// There is no null test here, so the free routine is also called with 0 for an absent block.
// Clearing the word keeps a second release from freeing the block twice.
void cell_layout_free(GuestContext* ctx, u32 layout, u32 word, u32 self) {
    call(ctx, func_001004B0, self, ld<u32>(ctx, layout + word));
    st<u32>(ctx, layout + word, 0);
}
// A counted array freed through its block, 16 bytes before element 0.
void cell_layout_free_counted(GuestContext* ctx, u32 layout, u32 word, u32 self) {
    u32 a = ld<u32>(ctx, layout + word);
    // The test matters because 0 - 16 would pass 0xFFFFFFF0 as a block. The word is left set: the
    // callers clear it themselves, since a borrowed layout must clear it without freeing.
    if (a != 0) call(ctx, func_00100430, self, a - 16);
}
// A table of `count` objects each deleted through the vtable at `vtable`, then the table freed.
void cell_layout_delete_table(GuestContext* ctx, u32 table, u32 count, u32 vtable, u32 self) {
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 o = ld<u32>(ctx, table + 4 * i);
        // `vtable` is the byte offset of the vtable pointer inside the object, which differs
        // between classes; empty entries are skipped.
        if (o != 0) vcall(ctx, o, vtable, 8, self, 1u);
        st<u32>(ctx, table + 4 * i, 0);
    }
}
// Only the records are shared with the template. The group objects and their table are released
// for a borrowed copy too.
void cell_layout_release_groups(GuestContext* ctx, u32 l, u32 count_at, u32 records_at, u32 table_at, bool owner, u32 self) {
    if (owner) cell_layout_free_counted(ctx, l, records_at, self);
    st<u32>(ctx, l + records_at, 0);
    u32 table = ld<u32>(ctx, l + table_at);
    if (table != 0) {
        // The count is read here, so it must not be cleared before the table is done.
        cell_layout_delete_table(ctx, table, ld<u16>(ctx, l + count_at), LayeredModel::vtable.offset, self);
        call(ctx, func_001004B0, self, table);
        st<u32>(ctx, l + table_at, 0);
    }
    st<u16>(ctx, l + count_at, 0);
}

// The grid coordinate of an offset: the quotient, one less for a negative offset, truncated.
KV_INLINE s32 cell_layout_grid_coordinate(f32 d, f32 size) {
    // With size 10, an offset of 25 gives 2.5 and so 2, and an offset of -5 gives -0.5 - 1 = -1.5
    // and so -1. Without the subtraction, -5 would truncate to 0 and share a cell with +5. An
    // offset of exactly -10 gives -2.
    f32 q = fdiv(d, size);
    if (d < 0.0f) q = fsub(q, 1.0f);
    return cvt_w_s(q);
}
// Uses the words at +0 and +8 of the position and skips the height between them. The results are
// signed and not limited to the grid, so a caller must check the range before indexing with them.
void cell_layout_position_to_cell(GuestContext* ctx, u32 pos, f32 size, f32 ox, f32 oz, u32 col_at, u32 row_at) {
    st<s32>(ctx, col_at, cell_layout_grid_coordinate(fsub(ld_f(ctx, pos), ox), size));
    st<s32>(ctx, row_at, cell_layout_grid_coordinate(fsub(ld_f(ctx, pos + 8), oz), size));
}
// The collision grid of the layout, or 0.
u32 cell_layout_collision_grid(GuestContext* ctx, u32 layout, u32 self) {
    u32 block = CellLayout::collision.get(ctx, layout);
    if (block == 0) return 0;
    return call(ctx, func_0014A6D0, self, block);
}
// Cells are stored row by row. With 4 columns, column 1 of row 2 is entry 2 * 4 + 1 = 9, at byte
// 72. A column past the end must be refused, because it would otherwise land in the next row.
u32 cell_layout_collision_cell(GuestContext* ctx, u32 grid, s32 col, s32 row) {
    if (grid == 0 || col < 0 || row < 0) return 0;
    u32 cols = CollisionGrid::columns.get(ctx, grid);
    if ((u32)col >= cols || (u32)row >= CollisionGrid::rows.get(ctx, grid)) return 0;
    return CollisionGrid::cells.get(ctx, grid) + ((u32)row * cols + (u32)col) * CollisionGrid::cell_size_bytes;
}

// The three deleting destructors of 32.206 free the same way.
KV_INLINE void cell_layout_free_by_flags(GuestContext* ctx, u32 o, u32 flags, u32 self) {
    // Only the low half counts, as a signed value: 1 frees the block, while 0 and 0xFFFF (-1)
    // destroy without freeing.
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, o);
}
}  // namespace

// Members that belong to this layout alone are released whatever the borrowed flag says. Members
// shared with a template are freed only by the owner, but their words are cleared in both cases.
GUEST_FUNCTION_EU(0x00168AA0, 0x4C0, func_00168AA0) {
    u32 l = arg<0>(ctx);
    // 0 is a valid preset row, so the empty value is 0xFFFF, which layout_preset_valid refuses.
    CellLayout::preset_index.set(ctx, l, 0xFFFF);
    CellLayout::cell_size.set(ctx, l, 0.0f);
    CellLayout::origin_x.set(ctx, l, 0.0f);
    CellLayout::origin_z.set(ctx, l, 0.0f);
    CellLayout::columns.set(ctx, l, 0);
    CellLayout::rows.set(ctx, l, 0);
    CellLayout::preset.set(ctx, l, 0);
    CellLayout::streamed.set(ctx, l, 0);
    cell_layout_delete(ctx, l, CellLayout::file.offset, ResourcePackage::vtable.offset, self);
    cell_layout_free(ctx, l, CellLayout::buffer.offset, self);
    cell_layout_free(ctx, l, CellLayout::cell_index_buffer.offset, self);
    cell_layout_delete(ctx, l, CellLayout::cell_package.offset, ResourcePackage::vtable.offset, self);
    cell_layout_free(ctx, l, CellLayout::unpacked.offset, self);
    CellLayout::column_cursor.set(ctx, l, 0);
    CellLayout::row_cursor.set(ctx, l, 0);
    CellLayout::entry_cursor.set(ctx, l, 0);
    CellLayout::busy.set(ctx, l, 0);
    // Read once, before the flag is cleared at the end. Cleared earlier, a copy would count as
    // owner and free arrays its template still uses.
    const bool owner = CellLayout::borrowed.get(ctx, l) == 0;
    if (owner) cell_layout_free_counted(ctx, l, CellLayout::points_a.offset, self);
    CellLayout::points_a.set(ctx, l, 0);
    CellLayout::count_d.set(ctx, l, 0);
    if (owner) cell_layout_free_counted(ctx, l, CellLayout::points_b.offset, self);
    CellLayout::points_b.set(ctx, l, 0);
    CellLayout::count_e.set(ctx, l, 0);
    CellLayout::no_collision.set(ctx, l, 0);
    CellLayout::no_drawables.set(ctx, l, 0);
    CellLayout::shared_records_only.set(ctx, l, 0);
    call(ctx, func_00100430, self, CellLayout::collision.get(ctx, l));
    CellLayout::collision.set(ctx, l, 0);
    CellLayout::shared_record.set(ctx, l, 0);
    if (owner) {
        // One count covers both the textures and the render records, and it is needed before
        // texture_count is cleared below.
        u32 n = CellLayout::texture_count.get(ctx, l);
        u32 t = CellLayout::textures.get(ctx, l), r = CellLayout::render_records.get(ctx, l);
        if (t != 0) cell_layout_delete_table(ctx, t, n, TextureImage::vtable.offset, self);
        // The render records keep their vtable pointer at +28, unlike the textures.
        if (r != 0) cell_layout_delete_table(ctx, r, n, 28, self);
        // The tables go after the objects they list, since the deletions above read the object
        // addresses from them.
        call(ctx, func_00100430, self, t);
        call(ctx, func_00100430, self, r);
        call(ctx, func_001004B0, self, CellLayout::texture_buffer.get(ctx, l));
    }
    CellLayout::texture_buffer.set(ctx, l, 0);
    CellLayout::textures.set(ctx, l, 0);
    CellLayout::render_records.set(ctx, l, 0);
    CellLayout::texture_count.set(ctx, l, 0);
    if (owner) {
        cell_layout_delete(ctx, l, CellLayout::source.offset, ResourcePackage::vtable.offset, self);
        cell_layout_free_counted(ctx, l, CellLayout::grid.offset, self);
    }
    // Cleared outside the owner test, so that a borrowed copy also drops the addresses of its
    // template's source and grid.
    CellLayout::source.set(ctx, l, 0);
    CellLayout::grid.set(ctx, l, 0);
    // The cells are this layout's own, so there is no owner test. The destructor passed here is
    // the one builder_cells named when it made the array.
    call(ctx, func_001022C0, self, CellLayout::cells.get(ctx, l), LayoutCell::destructor);
    CellLayout::cells.set(ctx, l, 0);
    cell_layout_release_groups(ctx, l, CellLayout::count_a.offset, CellLayout::records_a.offset, CellLayout::groups_a.offset, owner, self);
    cell_layout_release_groups(ctx, l, CellLayout::count_b.offset, CellLayout::records_b.offset, CellLayout::groups_b.offset, owner, self);
    if (owner) cell_layout_free_counted(ctx, l, CellLayout::records_c.offset, self);
    CellLayout::records_c.set(ctx, l, 0);
    // The node through which the markers are registered is deleted before the markers' own block
    // is freed.
    cell_layout_delete(ctx, l, CellLayout::marker_node.offset, MarkerNode::vtable.offset, self);
    call(ctx, func_00100430, self, CellLayout::markers.get(ctx, l));
    CellLayout::markers.set(ctx, l, 0);
    CellLayout::count_c.set(ctx, l, 0);
    // The model elements keep their vtable pointer at another offset than the layered groups, so
    // each deletion must name the offset of its own class.
    cell_layout_delete(ctx, l, CellLayout::model_b.offset, StaticModelElement::vtable.offset, self);
    cell_layout_delete(ctx, l, CellLayout::group_c.offset, LayeredModel::vtable.offset, self);
    cell_layout_delete(ctx, l, CellLayout::model_a.offset, StaticModelElement::vtable.offset, self);
    cell_layout_delete(ctx, l, CellLayout::group_d.offset, LayeredModel::vtable.offset, self);
    cell_layout_delete(ctx, l, CellLayout::kind.offset, PackageObject::vtable.offset, self);
    // Cleared last: the layout now holds nothing shared, and whatever is built in it next is its
    // own.
    CellLayout::borrowed.set(ctx, l, 0);
}

// Passes the frame on to the kind object's service slot; a layout without a kind object does
// nothing.
GUEST_FUNCTION_EU(0x00163DC0, 0x30, func_00163DC0) {
    u32 kind = CellLayout::kind.get(ctx, arg<0>(ctx));
    if (kind != 0) vcall(ctx, kind, PackageObject::vtable.offset, PackageObject::slot_service, self);
}

// The step arrives in a float register and is saved before the calls. The marker node's tree is
// updated with it first, then the node takes its own per-frame step.
GUEST_FUNCTION2(0x00162D30, 0x40, 0x00163930, 0x40, func_00162D30) {
    u32 l = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    if (CellLayout::marker_node.get(ctx, l) == 0) return;
    call(ctx, func_00141EB0, self, CellLayout::marker_node.get(ctx, l), step);
    call(ctx, func_001700E0, self, CellLayout::marker_node.get(ctx, l));
}

// ---- Grid queries --------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x001689D0, 0xD0, func_001689D0) {
    u32 l = arg<0>(ctx);
    // Uses the layout's own cell size and origin, not those of the collision grid, so the two
    // position queries can number the same place differently.
    cell_layout_position_to_cell(ctx, arg<1>(ctx), CellLayout::cell_size.get(ctx, l), CellLayout::origin_x.get(ctx, l),
                                 CellLayout::origin_z.get(ctx, l), arg<2>(ctx), arg<3>(ctx));
}

GUEST_FUNCTION_EU(0x001688A0, 0x130, func_001688A0) {
    // The arguments are taken out of the registers first, because the guest call below may
    // overwrite them.
    const u32 position = arg<1>(ctx), col_out = arg<2>(ctx), row_out = arg<3>(ctx);
    u32 grid = cell_layout_collision_grid(ctx, arg<0>(ctx), self);
    // No grid gives column 0 and row 0, the same answer as the first cell. func_00164390 tells the
    // cases apart, since it reports 0 columns and 0 rows without a grid.
    if (grid == 0) {
        st<s32>(ctx, col_out, 0);
        st<s32>(ctx, row_out, 0);
        return;
    }
    cell_layout_position_to_cell(ctx, position, CollisionGrid::cell_size.get(ctx, grid), CollisionGrid::origin_x.get(ctx, grid),
                                 CollisionGrid::origin_z.get(ctx, grid), col_out, row_out);
}

GUEST_FUNCTION_EU(0x00164390, 0x70, func_00164390) {
    const u32 columns_out = arg<1>(ctx), rows_out = arg<2>(ctx);
    u32 grid = cell_layout_collision_grid(ctx, arg<0>(ctx), self);
    st<u16>(ctx, columns_out, grid != 0 ? CollisionGrid::columns.get(ctx, grid) : 0);
    st<u16>(ctx, rows_out, grid != 0 ? CollisionGrid::rows.get(ctx, grid) : 0);
}

GUEST_FUNCTION_EU(0x00164400, 0xA0, func_00164400) {
    // The low halves are sign-extended, so 0xFFFF becomes -1 and the lookup answers 0 for it.
    const s32 col = (s16)(u16)arg<1>(ctx), row = (s16)(u16)arg<2>(ctx);
    u32 grid = cell_layout_collision_grid(ctx, arg<0>(ctx), self);
    ret(ctx, cell_layout_collision_cell(ctx, grid, col, row));
}

// Visits every cell of the collision grid and clears the marks of its face lists; without a grid
// there is nothing to do.
GUEST_FUNCTION_EU(0x001644A0, 0x190, func_001644A0) {
    u32 grid = cell_layout_collision_grid(ctx, arg<0>(ctx), self);
    if (grid == 0) return;
    s32 cols = CollisionGrid::columns.get(ctx, grid), rows = CollisionGrid::rows.get(ctx, grid);
    for (s32 c = 0; c < cols; ++c) {
        poll(ctx);
        for (s32 r = 0; r < rows; ++r) {
            poll(ctx);
            u32 cell = cell_layout_collision_cell(ctx, grid, (s16)c, (s16)r);
            if (cell == 0) continue;
            // A cell is two list addresses, at +0 and +4, and either may be 0 for an empty list.
            for (u32 k = 0; k < 8; k += 4) {
                poll(ctx);
                u32 list = ld<u32>(ctx, cell + k);
                if (list != 0) call(ctx, func_0014A8B0, self, list);
            }
        }
    }
}

// ---- Small routines and destructors -------------------------------------------------------------
GUEST_FUNCTION2(0x00164B80, 0x10, 0x00165780, 0x10, func_00164B80) {
    u32 m = arg<0>(ctx);
    // Replaces only the fourth 16-byte row, at +48; the first 48 bytes stay as they are.
    st128(ctx, m + 48, ld128(ctx, arg<1>(ctx)));
    ret(ctx, m);
}

GUEST_FUNCTION_EU(0x00164B40, 0x40, func_00164B40) {
    u32 n = arg<0>(ctx);
    // The copy must come first: the routine called next works on the node, and step 91 of the
    // builder runs it on the layout's node as well.
    e2d_matrix_copy(ctx, n, arg<1>(ctx));
    call(ctx, func_002A1E20, self, n);
}

// Gives the index of the first row whose resident package equals the key, so the lowest row wins
// among duplicates, or -1 when none of the 30 rows matches.
GUEST_FUNCTION_EU(0x00164E70, 0x40, func_00164E70) {
    u32 key = arg<0>(ctx);
    for (u32 i = 0; i < LayoutPreset::rows; ++i) {
        poll(ctx);
        if (LayoutPreset::resident_package.get(ctx, LayoutPreset::table + LayoutPreset::size * i) == key) return ret(ctx, i);
    }
    ret(ctx, -1);
}

GUEST_FUNCTION_EU(0x00164630, 0x30, func_00164630) {
    // strstr gives an address or 0, which is reduced to 1 or 0. The marker text may stand anywhere
    // in the name, and case matters.
    ret(ctx, call(ctx, strstr, self, arg<0>(ctx), MarkerPreset::marker_text) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00164EB0, 0x30, func_00164EB0) {
    u32 w = ld<u32>(ctx, arg<0>(ctx) + 48);
    // Both 0 and 4 answer 0; any other value of the word answers 1.
    ret(ctx, w == 0 || w == 4 ? 0 : 1);
}

// Only forgets the owner; nothing is released.
GUEST_FUNCTION_EU(0x00168FD0, 0x10, func_00168FD0) { PackageObject::owner.set(ctx, arg<0>(ctx), 0); }

GUEST_FUNCTION_EU(0x00164DD0, 0xA0, func_00164DD0) {
    u32 n = arg<0>(ctx), flags = arg<1>(ctx);
    if (n != 0) {
        // The class's own vtable goes back in first, so that the virtual call below reaches this
        // class's function. The base tables then follow one by one, each set before its own part
        // is taken down.
        MarkerNode::vtable.set(ctx, n, MarkerNode::vt_marker_node);
        vcall(ctx, n, MarkerNode::vtable.offset, 24, self);
        MarkerNode::vtable.set(ctx, n, ClockNode::vt_node);
        // The function address is read straight from the base table, so the call does not depend
        // on the object's vtable word.
        call_ptr(ctx, ld<u32>(ctx, ClockNode::vt_node + 20), self, n);
        MarkerNode::vtable.set(ctx, n, ClockNode::vt_link);
        cell_layout_free_by_flags(ctx, n, flags, self);
    }
    // The address is returned even when the block has just been freed, and is then only a value.
    ret(ctx, n);
}

GUEST_FUNCTION_EU(0x00168F60, 0x70, func_00168F60) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        // Set before the call, so that the release slot is this class's own.
        PackageObject::vtable.set(ctx, o, PackageObject::vt);
        vcall(ctx, o, PackageObject::vtable.offset, PackageObject::slot_release, self);
        cell_layout_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00163A60, 0x80, func_00163A60) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        // The object carries two vtable pointers, at +16 and +176, and both are restored before
        // the virtual call through the first.
        st<u32>(ctx, o + 16, DataAddr{0x004CA480});
        st<u32>(ctx, o + 176, DataAddr{0x004CA4A4});
        vcall(ctx, o, 16, 12, self);
        // Flags 0 ask the base destructor to free nothing; the block is freed once, by the line
        // below.
        call(ctx, func_00161970, self, o, 0u);
        cell_layout_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

// ---- The preset start and the adjusting entries --------------------------------------------------
GUEST_FUNCTION_EU(0x0016B410, 0x90, func_0016B410) {
    u32 l = arg<0>(ctx);
    // A row outside the table leaves the layout unchanged and out of the scheduler.
    if (!layout_preset_valid(l, arg<1>(ctx) & 0xFFFF)) return;
    CellLayout::borrowed.set(ctx, l, 0);
    CellLayout::preset_index.set(ctx, l, (u16)arg<1>(ctx));
    CellLayout::preset.set(ctx, l, LayoutPreset::table + LayoutPreset::size * CellLayout::preset_index.get(ctx, l));
    // With this set, step 100 of the builder goes on to read the cell data instead of ending the
    // build.
    CellLayout::streamed.set(ctx, l, 1);
    CellLayout::busy.set(ctx, l, 0);
    CellLayout::column_cursor.set(ctx, l, 0);
    CellLayout::row_cursor.set(ctx, l, 0);
    vcall(ctx, l, CellLayout::task_vtable.offset, CellLayout::slot_started, self);
    // Written after the started call, so the build begins at step 0 whatever that call leaves in
    // the word.
    CellLayout::step.set(ctx, l, 0);
    // The scheduler's word +8 is the parent under which the layout is added as a task.
    u32 root = ld<u32>(ctx, call(ctx, func_0013AA20, self) + 8);
    ret(ctx, call(ctx, func_0013A470, self, root, l));
}

namespace {
// An entry that takes `delta` from $a0 and continues in `fn` with the other registers as they are.
KV_INLINE void cell_layout_adjust(GuestContext* ctx, u32 delta, GuestFunction fn) {
    // For a layout's part at +224, subtracting 224 gives the layout itself. The jump makes the
    // target return straight to the original caller, with its result untouched.
    set_reg(ctx, A0, arg<0>(ctx) - delta);
    jump(ctx, fn);
}
}  // namespace

GUEST_FUNCTION_EU(0x0016D210, 0x10, func_0016D210) { cell_layout_adjust(ctx, 32, func_00163A60); }
// This and the three entries below reach the destructor of LayoutCell from parts at +32, +212,
// +232 and +208 of a cell.
GUEST_FUNCTION_EU(0x0016D220, 0x10, func_0016D220) { cell_layout_adjust(ctx, 32, func_001638B0); }
GUEST_FUNCTION_EU(0x0016D230, 0x10, func_0016D230) { cell_layout_adjust(ctx, 212, func_001638B0); }
GUEST_FUNCTION_EU(0x0016D240, 0x10, func_0016D240) { cell_layout_adjust(ctx, 232, func_001638B0); }
GUEST_FUNCTION_EU(0x0016D280, 0x10, func_0016D280) { cell_layout_adjust(ctx, 208, func_001638B0); }
// From here on the deltas belong to the layout: 64 is its node part and 224 its root part.
GUEST_FUNCTION_EU(0x0016D3F0, 0x10, func_0016D3F0) { cell_layout_adjust(ctx, 4, func_00162F60); }
GUEST_FUNCTION_EU(0x0016D400, 0x10, func_0016D400) { cell_layout_adjust(ctx, 24, func_00162F60); }
GUEST_FUNCTION_EU(0x0016D410, 0x10, func_0016D410) { cell_layout_adjust(ctx, 64, func_00162F60); }
GUEST_FUNCTION_EU(0x0016D460, 0x10, func_0016D460) { cell_layout_adjust(ctx, 224, func_00162F60); }
GUEST_FUNCTION_EU(0x0016D420, 0x10, func_0016D420) { cell_layout_adjust(ctx, 224, func_00167CD0); }
GUEST_FUNCTION_EU(0x0016D430, 0x10, func_0016D430) { cell_layout_adjust(ctx, 224, func_00167CE0); }
GUEST_FUNCTION_EU(0x0016D440, 0x10, func_0016D440) { cell_layout_adjust(ctx, 224, func_001685F0); }
// Lets a caller that holds only the root part run the full release above.
GUEST_FUNCTION_EU(0x0016D450, 0x10, func_0016D450) { cell_layout_adjust(ctx, 224, func_00168AA0); }
GUEST_FUNCTION_EU(0x0016D1E0, 0x10, func_0016D1E0) { ret(ctx, arg<0>(ctx)); }

}  // namespace guest
