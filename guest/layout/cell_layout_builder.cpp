// The cell layout's package builder: the step machine that reads the preset's files one request
// or one package entry at a time, its per-frame driver within 80 % of the frame's scan lines, the
// starters (in the background as a task, or at once with waiting loops), the file-read handlers,
// the cell data package and the grid pass that hands every cell its entry. A block the heap
// refuses ends the build with a log line: nothing is called or stored through address 0.
#include "guest/layout/layout.h"

namespace guest {

// Builds a cell layout through numbered steps: builder_step performs one and returns the next
// number, builder_stay to repeat it, or builder_end. func_00165F10 runs steps within a frame's
// time budget, while func_0016AAE0 repeats each step until it is done and follows a slightly
// different order. Most file reads are split in two: layout_start_read opens the file, allocates
// and sets busy, and a later step polls until the read is over. Between steps the state lives in
// the layout itself, in its step, file, buffer and cursor words. The cells are filled last, by the
// grid pass one at a time or by their own loads.
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_00157510);  // open by index
GUEST_DECLARE_EU(func_001570E0);  // size
GUEST_DECLARE_EU(func_001572D0);  // read start
GUEST_DECLARE_EU(func_00157250);  // busy query
GUEST_DECLARE_EU(func_00157110);  // close
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // ResourcePackage attach
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // ResourcePackage reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE(func_00100320);     // flagged allocation
GUEST_DECLARE2(func_0014A6E0, 0x0014A6E0, 0x0014A8E0);  // collision block fix-up
GUEST_DECLARE2(func_0014AA10, 0x0014AA10, 0x0014AC10);  // cell entry fix-up
GUEST_DECLARE2(func_002A78D0, 0x002A78D0, 0x002AA820);  // scan-line timer
GUEST_DECLARE(func_00139AB0);  // task_end
GUEST_DECLARE(func_0013A470);  // task_add_child
GUEST_DECLARE_EU(func_0013AA20);  // get_scheduler
GUEST_DECLARE_EU(func_0016A2D0);
GUEST_DECLARE_EU(func_001696A0);
GUEST_DECLARE_EU(func_00169290);
GUEST_DECLARE_EU(func_00163AE0);
GUEST_DECLARE_EU(func_001674E0);
GUEST_DECLARE_EU(func_001671F0);
GUEST_DECLARE_EU(func_00166670);
GUEST_DECLARE_EU(func_00166410);
GUEST_DECLARE_EU(func_00166FF0);
GUEST_DECLARE_EU(func_00166E60);
GUEST_DECLARE_EU(func_00166D40);
GUEST_DECLARE_EU(func_00166AC0);
GUEST_DECLARE_EU(func_00166760);
GUEST_DECLARE_EU(func_00166320);
GUEST_DECLARE_EU(func_00164B90);
GUEST_DECLARE_EU(func_00165FD0);
GUEST_DECLARE_EU(func_0016C130);
GUEST_DECLARE_EU(func_0016AAE0);

namespace {
// No case has this number, so the step machine's default branch takes it and ends the task. It has
// to fit the 16-bit step word.
constexpr u16 builder_end = 2000;
// Cannot collide with a step, since steps are 16 bits wide; callers test for it before storing.
constexpr u32 builder_stay = 0xFFFFFFFF;

// A new file object of `size` bytes, or 0 (logged) when the heap has none.
u32 builder_new_package(GuestContext* ctx, u32 l, u32 size, u32 self) {
    u32 f = call(ctx, func_00100670, self, size);
    if (f == 0) {
        layout_refused(ctx, l, "file object", size);
        return 0;
    }
    // Only the ResourcePackage words are set up. A caller that asks for a larger type must set its
    // vtable and extra words itself.
    layout_package_init(ctx, f, self);
    return f;
}

// Load F into the buffer word B: a file object at +244, the whole file read into a flagged block.
bool builder_load(GuestContext* ctx, u32 l, u32 index, u32 buffer_word, u32 self) {
    return layout_start_read(ctx, l, index, buffer_word, func_00100320, self) != 0;
}

// Leaves busy at 0, so the per-frame driver may go on to the next step in the same frame.
KV_INLINE bool builder_finish(GuestContext* ctx, u32 l, u32 self) { return layout_finish_read(ctx, l, 0, self); }
// Reads one file index from the preset row; 0 means that the row names no such file.
KV_INLINE u32 builder_word(GuestContext* ctx, u32 l, u32 offset) { return ld<u32>(ctx, CellLayout::preset.get(ctx, l) + offset); }

// An optional file step: skip to `skip` without a file, else load it into +248 and go on.
u32 builder_optional(GuestContext* ctx, u32 l, u32 offset, u32 skip, u32 next, u32 self) {
    u32 index = builder_word(ctx, l, offset);
    if (index == 0) return skip;
    // For step 30, a row without model_b goes to 40 and one with it goes to 31. A refused buffer
    // ends the whole build.
    return builder_load(ctx, l, index, CellLayout::buffer.offset, self) ? next : builder_end;
}
KV_INLINE u32 builder_repeat(GuestContext* ctx, GuestFunction h, u32 l, u32 next, u32 self) {
    // A handler answers 0 while it still has work or a read is pending, and the same step then
    // runs again.
    return call(ctx, h, self, l) != 0 ? next : builder_stay;
}

// A table of `count` cleared words from the array allocation, or 0 (logged) when refused.
u32 builder_table(GuestContext* ctx, u32 l, u32 count, const char* what, u32 self) {
    u32 t = call(ctx, func_00100530, self, count * 4);
    if (t == 0) {
        // A count of 0 may give no block without being a failure, so it is not logged; callers
        // have to look at the count as well as at the result.
        if (count != 0) layout_refused(ctx, l, what, count * 4);
        return 0;
    }
    // Cleared so that a release in the middle of the build finds 0 in the entries not yet filled
    // and skips them.
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        st<u32>(ctx, t + 4 * i, 0);
    }
    return t;
}

// Step 5: the PackageSource the cells load from, read whole into its own array block.
u32 builder_source(GuestContext* ctx, u32 l, u32 self) {
    u32 s = builder_new_package(ctx, l, PackageSource::size, self);
    // Stored before it is used, so that a build ending halfway leaves the object where the
    // layout's release finds it.
    CellLayout::source.set(ctx, l, s);
    if (s == 0) return builder_end;
    // Replaces the plain package vtable that builder_new_package has just set, and the two extra
    // words are cleared by hand for the same reason.
    ResourcePackage::vtable.set(ctx, s, PackageSource::vt_source);
    PackageSource::package.set(ctx, s, 0);
    PackageSource::file_index.set(ctx, s, 0);
    // The file must be open before its size can be asked for.
    call(ctx, func_00157510, self, s, builder_word(ctx, l, LayoutPreset::resident_package.offset));
    u32 size = call(ctx, func_001570E0, self, s);
    u32 b = call(ctx, func_00100530, self, size);
    PackageSource::package.set(ctx, s, b);
    if (b == 0) {
        layout_refused(ctx, l, "resident package", size);
        return builder_end;
    }
    call(ctx, func_001572D0, self, s, b, 0u, 0u);
    // The cell data file is not read here; only its index is noted, for the cells to load from.
    PackageSource::file_index.set(ctx, s, builder_word(ctx, l, LayoutPreset::cell_data.offset));
    // Busy makes the per-frame driver stop for this frame instead of polling the read in a loop.
    CellLayout::busy.set(ctx, l, 1);
    return 6;
}

// Step 7: the cell array, columns x rows cells constructed in one array block.
u32 builder_cells(GuestContext* ctx, u32 l, u32 self) {
    u32 n = (u32)CellLayout::columns.get(ctx, l) * CellLayout::rows.get(ctx, l);
    // The extra 16 bytes are the header in front of element 0 of a counted array. A grid of 4 by 3
    // cells takes 12 * 336 + 16 = 4048 bytes.
    u32 block = call(ctx, func_00100530, self, n * LayoutCell::size + 16);
    if (block == 0) {
        layout_refused(ctx, l, "cell array", n * LayoutCell::size + 16);
        return builder_end;
    }
    CellLayout::cells.set(ctx, l, call(ctx, func_00102580, self, block, LayoutCell::constructor, LayoutCell::destructor, LayoutCell::size, n));
    // The cursors go back to the first cell for the pass over the cells in step 8.
    CellLayout::column_cursor.set(ctx, l, 0);
    CellLayout::row_cursor.set(ctx, l, 0);
    return 8;
}

// Step 303 (and the start at once): the cell data package over the two buffers.
bool builder_cell_package(GuestContext* ctx, u32 l, u32 self) {
    u32 p = builder_new_package(ctx, l, CellDataPackage::size, self);
    // The word is stored even when it is 0, so the layout never keeps an old package address.
    CellLayout::cell_package.set(ctx, l, p);
    if (p == 0) return false;
    ResourcePackage::vtable.set(ctx, p, CellDataPackage::vt_package);
    CellDataPackage::index_buffer.set(ctx, p, 0);
    CellDataPackage::records.set(ctx, p, 0);
    // The package is attached over the index buffer, read in step 300, from which the grid pass
    // takes its offsets. The records are the separate buffer read in step 302.
    call(ctx, func_001569F0, self, p, CellLayout::cell_index_buffer.get(ctx, l));
    CellDataPackage::index_buffer.set(ctx, p, CellLayout::cell_index_buffer.get(ctx, l));
    CellDataPackage::records.set(ctx, p, CellLayout::buffer.get(ctx, l));
    // The grid pass of step 304 starts from these cursors.
    CellLayout::column_cursor.set(ctx, l, 0);
    CellLayout::row_cursor.set(ctx, l, 0);
    return true;
}

// Cells lie row by row, in the same order as the grid entries, so one index serves both arrays.
KV_INLINE u32 builder_cell(GuestContext* ctx, u32 l, u32 col, u32 row) {
    return CellLayout::cells.get(ctx, l) + (row * CellLayout::columns.get(ctx, l) + col) * LayoutCell::size;
}

// Step 200: the cells started one after another, the one under the cursor held while it loads.
u32 builder_start_cells(GuestContext* ctx, u32 l, u32 self) {
    // Set on every pass, so the driver leaves its loop after this step and at most one cell is
    // started in a frame.
    CellLayout::busy.set(ctx, l, 1);
    u32 col = CellLayout::column_cursor.get(ctx, l), row = CellLayout::row_cursor.get(ctx, l);
    // Content 2 means that the cell under the cursor is still loading, and the cursor must not
    // move past it.
    if (LayoutCell::content.get(ctx, builder_cell(ctx, l, col, row)) == 2) return builder_stay;
    for (;;) {
        poll(ctx);
        // Past the last column the cursor wraps to the start of the next row; past the last row
        // the build is over.
        if (++col >= CellLayout::columns.get(ctx, l)) {
            col = 0;
            ++row;
        }
        CellLayout::column_cursor.set(ctx, l, (u16)col);
        CellLayout::row_cursor.set(ctx, l, (u16)row);
        if (row >= CellLayout::rows.get(ctx, l)) return builder_end;
        u32 cell = builder_cell(ctx, l, col, row);
        // A cell with no content has nothing to load and is passed over within the same call.
        if (LayoutCell::content.get(ctx, cell) == 0) continue;
        call(ctx, func_0016C130, self, cell, 0u);
        return builder_stay;
    }
}

// Performs step `s` of the layout; the step that follows (builder_stay: the same again).
u32 builder_step(GuestContext* ctx, u32 l, u32 s, u32 self) {
    // Steps that belong to one file share a group of ten: the first starts the read and the later
    // ones wait and build. A row without that file can therefore jump straight to the next group.
    switch (s) {
    case 0: return builder_load(ctx, l, builder_word(ctx, l, LayoutPreset::layout_file.offset), CellLayout::buffer.offset, self) ? 1 : builder_end;
    case 1: return builder_repeat(ctx, func_0016A2D0, l, 2, self);
    case 2:
        call(ctx, func_001696A0, self, l, (u32)CellLayout::preset_index.get(ctx, l));
        // The start routine's result is not looked at; success is judged by the file object and
        // the texture buffer it has left in the layout.
        return CellLayout::file.get(ctx, l) != 0 && CellLayout::texture_buffer.get(ctx, l) != 0 ? 3 : builder_end;
    case 3: return builder_repeat(ctx, func_00169290, l, 4, self);
    case 4: {
        // Only used cells are numbered. Entries used as 1, 0, 1, 1 get 0, none, 1, 2, and the grid
        // pass uses that number to find a cell's data in the package.
        u32 counter = 0, grid = CellLayout::grid.get(ctx, l);
        u32 n = (u32)CellLayout::rows.get(ctx, l) * CellLayout::columns.get(ctx, l);
        for (u32 i = 0; i < n; ++i) {
            poll(ctx);
            u32 e = grid + LayoutGridCell::size * i;
            if (LayoutGridCell::used.get(ctx, e) != 0) LayoutGridCell::ordinal.set(ctx, e, (u16)counter++);
        }
        return 5;
    }
    case 5: return builder_source(ctx, l, self);
    case 6: {
        u32 src = CellLayout::source.get(ctx, l);
        // The source is polled directly, because it is not the object in the layout's file word.
        // It is closed and attached only once the whole package has been read.
        if (call(ctx, func_00157250, self, src) != 0) return builder_stay;
        call(ctx, func_00157110, self, src);
        call(ctx, func_001569F0, self, src, PackageSource::package.get(ctx, src));
        CellLayout::busy.set(ctx, l, 0);
        return 7;
    }
    case 7: return builder_cells(ctx, l, self);
    case 8: return builder_repeat(ctx, func_00163AE0, l, 10, self);
    case 10:
        // Without the file the count must be 0, since the layout's release walks as many group
        // entries as it says.
        if (builder_word(ctx, l, LayoutPreset::elements_a.offset) == 0) CellLayout::count_a.set(ctx, l, 0);
        return builder_optional(ctx, l, LayoutPreset::elements_a.offset, 20, 11, self);
    case 11: return builder_repeat(ctx, func_001674E0, l, 12, self);
    case 12: return builder_repeat(ctx, func_001671F0, l, 20, self);
    // A 0 means either no file or a refused buffer; both go on at step 30 without these groups.
    case 20: return call(ctx, func_00166670, self, l, builder_word(ctx, l, LayoutPreset::elements_b.offset)) == 0 ? 30 : 21;
    case 21: {
        u32 f = CellLayout::file.get(ctx, l);
        // The file object is finished but not deleted here, since it is also the package whose
        // entry count is read next.
        if (vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_reading, self) != 0) return builder_stay;
        vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_finish, self);
        CellLayout::busy.set(ctx, l, 0);
        // The count comes from the package itself and is read only after the finish call. In step
        // 11 the count is already in the layout.
        u32 count = ResourcePackage::count.get(ctx, CellLayout::file.get(ctx, l));
        CellLayout::count_b.set(ctx, l, (u16)count);
        u32 t = builder_table(ctx, l, count, "element group table", self);
        CellLayout::groups_b.set(ctx, l, t);
        CellLayout::entry_cursor.set(ctx, l, 0);
        // An empty package also has no table, so only a missing table with a nonzero count ends
        // the build.
        return t == 0 && count != 0 ? builder_end : 22;
    }
    case 22: return builder_repeat(ctx, func_00166410, l, 30, self);
    case 30: return builder_optional(ctx, l, LayoutPreset::model_b.offset, 40, 31, self);
    case 31: return builder_repeat(ctx, func_00166FF0, l, 40, self);
    case 40: return builder_optional(ctx, l, LayoutPreset::element_c.offset, 50, 41, self);
    case 41: return builder_repeat(ctx, func_00166E60, l, 42, self);
    case 42: return builder_repeat(ctx, func_00166D40, l, 50, self);
    case 50: return builder_optional(ctx, l, LayoutPreset::element_d.offset, 60, 51, self);
    case 51: return builder_repeat(ctx, func_00166AC0, l, 60, self);
    case 60: return builder_optional(ctx, l, LayoutPreset::model_a.offset, 70, 61, self);
    case 61: return builder_repeat(ctx, func_00166760, l, 70, self);
    // No file, the no_collision flag and a refused buffer all answer 0, and the layout is then
    // built without collision data.
    case 70: return call(ctx, func_00166320, self, l, builder_word(ctx, l, LayoutPreset::collision.offset)) == 0 ? 80 : 71;
    case 71:
        if (!builder_finish(ctx, l, self)) return builder_stay;
        // The fix-up needs the complete block, and the collision queries need the fix-up, because
        // they take the grid from the block.
        call(ctx, func_0014A6E0, self, CellLayout::collision.get(ctx, l));
        return 80;
    case 80: call(ctx, func_00164B90, self, l); return 90;
    case 90: {
        // One value from the current layout view is passed to every texture's upload; empty
        // entries in the table are skipped.
        u32 param = ld<u32>(ctx, SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self)) + 236);
        u32 n = CellLayout::texture_count.get(ctx, l), t = CellLayout::textures.get(ctx, l);
        for (u32 k = 0; k < n; ++k) {
            poll(ctx);
            u32 tex = ld<u32>(ctx, t + 4 * k);
            if (tex != 0) vcall(ctx, tex, TextureImage::vtable.offset, TextureImage::slot_upload, self, param);
        }
        return 91;
    }
    case 91: call(ctx, func_002A1E20, self, l + CellLayout::node); return 100;
    case 100:
        // A layout that is not streamed ends here, and func_00167590 can load its cells
        // separately.
        if (CellLayout::streamed.get(ctx, l) == 0) return builder_end;
        CellLayout::column_cursor.set(ctx, l, 0);
        CellLayout::row_cursor.set(ctx, l, 0);
        return 300;
    case 200: return builder_start_cells(ctx, l, self);
    case 300: {
        u32 index = builder_word(ctx, l, LayoutPreset::resident_package.offset);
        if (index == 0) return builder_stay;
        // The same file that step 5 read for the source, read again here into a buffer of its own
        // for the cell data package.
        return builder_load(ctx, l, index, CellLayout::cell_index_buffer.offset, self) ? 301 : builder_end;
    }
    case 301: return builder_finish(ctx, l, self) ? 302 : builder_stay;
    case 302: {
        u32 index = builder_word(ctx, l, LayoutPreset::cell_data.offset);
        if (index == 0) return builder_stay;
        return builder_load(ctx, l, index, CellLayout::buffer.offset, self) ? 303 : builder_end;
    }
    case 303:
        // The package may only be built over buffers that have been read completely, so the step
        // repeats until then.
        if (!builder_finish(ctx, l, self)) return builder_stay;
        return builder_cell_package(ctx, l, self) ? 304 : builder_end;
    case 304: return builder_repeat(ctx, func_00165FD0, l, builder_end, self);
    // Reached with builder_end: ends the task, after which the driver sees that it is no longer
    // active and stops.
    default: call(ctx, func_00139AB0, self, l); return builder_stay;
    }
}

// The at-once build: a step run until it moves on, the kernel polled on every pass.
u32 builder_run_to_end(GuestContext* ctx, u32 l, u32 s, u32 self) {
    for (;;) {
        poll(ctx);
        // The step number is held by the caller; the layout's own step word is neither read nor
        // written here.
        u32 next = builder_step(ctx, l, s, self);
        if (next != builder_stay) return next;
    }
}
}  // namespace

void layout_package_init(GuestContext* ctx, u32 block, u32 self) {
    // The constructor of the file part runs first, and the package vtable is set after it so that
    // it is the one that stays.
    call(ctx, func_00157630, self, block);
    ResourcePackage::vtable.set(ctx, block, ResourcePackage::vt_package);
    ResourcePackage::offsets.set(ctx, block, 0);
    ResourcePackage::base.set(ctx, block, 0);
    ResourcePackage::types.set(ctx, block, 0);
    ResourcePackage::count.set(ctx, block, 0);
    ResourcePackage::flags.set(ctx, block, 0);
}

// Returns 1 with a read under way, or 0 with no file object left. `alloc` must suit the way the
// block is freed later: collision data uses func_00100530 and goes through func_00100430, while
// the buffers use func_00100320 and go through func_001004B0.
u32 layout_start_read(GuestContext* ctx, u32 l, u32 index, u32 buffer_word, GuestFunction alloc, u32 self) {
    u32 f = builder_new_package(ctx, l, ResourcePackage::size_of, self);
    CellLayout::file.set(ctx, l, f);
    if (f == 0) return 0;
    vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_open, self, index);
    u32 size = vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_size, self);
    u32 b = call(ctx, alloc, self, size);
    // Stored even when refused, so the word holds 0 and not the address of an earlier block.
    st<u32>(ctx, l + buffer_word, b);
    if (b == 0) {
        layout_refused(ctx, l, "file buffer", size);
        // The open file object is deleted at once, so that no later step can wait for a read that
        // was never started.
        vcall(ctx, f, ResourcePackage::vtable.offset, 8, self, 1u);
        CellLayout::file.set(ctx, l, 0);
        return 0;
    }
    vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_read, self, b, 0u, 0u);
    CellLayout::busy.set(ctx, l, 1);
    return 1;
}

// While the read is under way it returns false and changes nothing, so it can be called every
// frame. Afterwards the file object is deleted, but the buffer stays in the word that
// layout_start_read was given.
bool layout_finish_read(GuestContext* ctx, u32 l, u8 busy_after, u32 self) {
    u32 f = CellLayout::file.get(ctx, l);
    if (vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_reading, self) != 0) return false;
    vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_finish, self);
    CellLayout::busy.set(ctx, l, busy_after);
    // Read again after the finish call, so the deletion uses what the layout holds now.
    f = CellLayout::file.get(ctx, l);
    if (f != 0) vcall(ctx, f, ResourcePackage::vtable.offset, 8, self, 1u);
    CellLayout::file.set(ctx, l, 0);
    return true;
}

// Logs a block the heap refused for the layout's build; the build stops there.
void layout_refused(GuestContext* ctx, u32 layout, const char* what, u32 size) {
    log_line("layout", "cell layout %08X: no memory for its %s (%u bytes): left out", layout, what, size);
}

GUEST_FUNCTION_EU(0x00164EE0, 0x8A0, func_00164EE0) {
    u32 l = arg<0>(ctx);
    u32 next = builder_step(ctx, l, CellLayout::step.get(ctx, l), self);
    // A step that stays leaves the word alone, and the next call runs it again.
    if (next != builder_stay) CellLayout::step.set(ctx, l, (u16)next);
}

GUEST_FUNCTION_EU(0x00165F10, 0xC0, func_00165F10) {
    u32 l = arg<0>(ctx);
    u32 frames = SystemObject::request_30fps.get(ctx, call(ctx, func_00139590, self)) != 0 ? 2 : 1;
    u32 lines = call(ctx, func_002BFA70, self) != 0 ? 240 : 256;
    // With 256 lines and one frame the budget is 256 * 80 / 100 = 204 lines; at 30 frames a second
    // it is 409. With 240 lines the values are 192 and 384.
    u32 budget = lines * frames * 80 / 100;
    for (;;) {
        poll(ctx);
        call(ctx, func_00164EE0, self, l);
        u32 t = call(ctx, func_002A78D0, self);
        // Tested after the step, so even a frame already over budget performs one. A pending read
        // also ends the loop, since more passes in this frame would only poll it.
        if (t >= budget || CellLayout::busy.get(ctx, l) != 0 || CellLayout::task_state.get(ctx, l) != Task::active) break;
    }
}

GUEST_FUNCTION_EU(0x00167590, 0x3F0, func_00167590) {
    u32 l = arg<0>(ctx), now = arg<1>(ctx), with_data = arg<2>(ctx);
    CellLayout::busy.set(ctx, l, 0);
    // In the background the layout becomes a task under the scheduler and the per-frame driver
    // does the loading.
    if (now == 0) {
        vcall(ctx, l, CellLayout::task_vtable.offset, CellLayout::slot_started, self);
        CellLayout::column_cursor.set(ctx, l, 0);
        CellLayout::row_cursor.set(ctx, l, 0);
        call(ctx, func_0013A470, self, ld<u32>(ctx, call(ctx, func_0013AA20, self) + 8), l);
        // Step 300 reads the two cell data files and builds the cells from them; step 200 starts
        // the cells' own loads one by one. It is written last, so nothing the calls above store
        // can replace it.
        CellLayout::step.set(ctx, l, with_data != 0 ? 300 : 200);
        return;
    }
    if (with_data == 0) {
        for (u32 r = 0; r < CellLayout::rows.get(ctx, l); ++r) {
            poll(ctx);
            for (u32 c = 0; c < CellLayout::columns.get(ctx, l); ++c) {
                poll(ctx);
                // The second argument is 1 here, where step 200 passes 0 and then waits for the
                // cell.
                call(ctx, func_0016C130, self, builder_cell(ctx, l, c, r), 1u);
            }
        }
        return;
    }
    // Both cell data files are needed here; a preset without them has nothing to load.
    if (builder_word(ctx, l, LayoutPreset::resident_package.offset) == 0 || builder_word(ctx, l, LayoutPreset::cell_data.offset) == 0) {
        // This test is needed because steps 300 and 302 repeat for a missing file, and the waiting
        // loop below would then never end.
        log_line("layout", "cell layout %08X: its preset names no cell data files: nothing loaded", l);
        return;
    }
    // Runs steps 300 to 303 in turn. 304 leaves the loop normally, and builder_end means a refused
    // block that is already logged.
    for (u32 s = 300; s < 304;) {
        poll(ctx);
        s = builder_run_to_end(ctx, l, s, self);
        if (s == builder_end) return;
    }
    for (;;) {
        poll(ctx);
        // Each call handles one cell and answers nonzero after the last, when it has also freed
        // the package and both buffers.
        if (call(ctx, func_00165FD0, self, l) != 0) break;
    }
}

namespace {
// Shared steps of the two starters: the preset row taken, then the build as a task or at once.
void builder_start(GuestContext* ctx, u32 l, u32 preset, u32 now, u32 parent, u32 self) {
    // The layout owns what it is about to build, so a later release frees all of it.
    CellLayout::borrowed.set(ctx, l, 0);
    CellLayout::streamed.set(ctx, l, 0);
    CellLayout::busy.set(ctx, l, 0);
    CellLayout::preset.set(ctx, l, preset);
    CellLayout::column_cursor.set(ctx, l, 0);
    CellLayout::row_cursor.set(ctx, l, 0);
    if (now != 0) {
        // At once, the layout is neither told that it has started nor added to the scheduler; the
        // build is over when this returns.
        call(ctx, func_0016AAE0, self, l);
        return;
    }
    vcall(ctx, l, CellLayout::task_vtable.offset, CellLayout::slot_started, self);
    CellLayout::step.set(ctx, l, 0);
    // Without a parent the layout goes under the scheduler's own root task.
    if (parent == 0) parent = ld<u32>(ctx, call(ctx, func_0013AA20, self) + 8);
    call(ctx, func_0013A470, self, parent, l);
}

// The at-once order: the package source before the textures, and nothing after step 90.
constexpr u16 builder_at_once_after[][2] = {{1, 5}, {6, 4}, {4, 2}, {3, 7}};
}  // namespace

// A preset index the table has no row for is refused.
bool layout_preset_valid(u32 layout, u32 index) {
    // Rows 0 to 29 pass; this also refuses 0xFFFF, the index of an emptied layout.
    if (index < LayoutPreset::rows) return true;
    log_line("layout", "cell layout %08X: preset %u is not a row of the preset table: not built", layout, index);
    return false;
}

GUEST_FUNCTION_EU(0x0016B4A0, 0xA0, func_0016B4A0) {
    // Takes the address of a preset row instead of an index, so there is no range test and
    // preset_index is left as it was.
    builder_start(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), self);
}

GUEST_FUNCTION_EU(0x0016B540, 0xC0, func_0016B540) {
    // Only the low 16 bits count, so 0x10001 selects row 1.
    u32 l = arg<0>(ctx), index = arg<1>(ctx) & 0xFFFF;
    if (!layout_preset_valid(l, index)) return;
    CellLayout::preset_index.set(ctx, l, (u16)index);
    // A row is 76 bytes, so row 2 starts 152 bytes into the table.
    builder_start(ctx, l, LayoutPreset::table + LayoutPreset::size * index, arg<2>(ctx), arg<3>(ctx), self);
}

GUEST_FUNCTION_EU(0x0016AAE0, 0x930, func_0016AAE0) {
    u32 l = arg<0>(ctx);
    // Step 90 is the last one run, since the loop ends before 91 and so before the streaming
    // steps.
    for (u32 s = 0; s != 91;) {
        poll(ctx);
        u32 next = builder_run_to_end(ctx, l, s, self);
        if (next == builder_end) return;  // refused, already logged
        // Replaces the next step where this build differs: the steps run 0, 1, 5, 6, 4, 2, 3, 7
        // and then as in the background. The lookup goes by the step just finished, not by the one
        // it returned.
        for (const auto& m : builder_at_once_after) {
            poll(ctx);
            if (m[0] == s) next = m[1];
        }
        s = next;
    }
}

// ---- File-read handlers and the cell data package ------------------------------------------------
GUEST_FUNCTION_EU(0x00166320, 0xF0, func_00166320) {
    u32 l = arg<0>(ctx), index = arg<1>(ctx);
    if (index == 0 || CellLayout::no_collision.get(ctx, l) != 0) {
        // Cleared so that the collision queries find no block and answer 0.
        CellLayout::collision.set(ctx, l, 0);
        return ret(ctx, 0);
    }
    // Refused: the layout goes on without collision data, as one whose preset names none.
    ret(ctx, layout_start_read(ctx, l, index, CellLayout::collision.offset, func_00100530, self));
}

GUEST_FUNCTION_EU(0x00166670, 0xF0, func_00166670) {
    u32 l = arg<0>(ctx), index = arg<1>(ctx);
    // Answers 0 before touching the layout, so step 20 can skip the groups.
    if (index == 0) return ret(ctx, 0);
    ret(ctx, layout_start_read(ctx, l, index, CellLayout::buffer.offset, func_00100320, self));
}

GUEST_FUNCTION_EU(0x001674E0, 0xB0, func_001674E0) {
    // Waits for the read like layout_finish_read, but leaves the file object in the layout and
    // adds the table for the groups.
    u32 l = arg<0>(ctx);
    u32 f = CellLayout::file.get(ctx, l);
    if (vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_reading, self) != 0) return ret(ctx, 0);
    vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_finish, self);
    CellLayout::busy.set(ctx, l, 0);
    // The count is already in the layout at this point; a count of 0 needs no table.
    u32 count = CellLayout::count_a.get(ctx, l);
    if (count != 0) {
        u32 t = builder_table(ctx, l, count, "element group table", self);
        CellLayout::groups_a.set(ctx, l, t);
        if (t == 0) CellLayout::count_a.set(ctx, l, 0);  // no table: no group is built
    }
    // The entry cursor goes back to the first entry for step 12.
    CellLayout::entry_cursor.set(ctx, l, 0);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x00166270, 0x90, func_00166270) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) return ret(ctx, 0);
    // Undoes the object in reverse order of its making: its own release through its own vtable,
    // then the package reset, then the file destructor.
    ResourcePackage::vtable.set(ctx, p, CellDataPackage::vt_package);
    vcall(ctx, p, ResourcePackage::vtable.offset, CellDataPackage::slot_release, self);
    ResourcePackage::vtable.set(ctx, p, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, p);
    // Flags 0 keep the file destructor from freeing the block, which is decided once, by the line
    // below.
    call(ctx, func_001575C0, self, p, 0u);
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, p);
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x00166300, 0x20, func_00166300) {
    u32 p = arg<0>(ctx);
    // The buffers are only forgotten, not freed: they belong to the layout, and the grid pass
    // frees them after deleting the package.
    CellDataPackage::index_buffer.set(ctx, p, 0);
    CellDataPackage::records.set(ctx, p, 0);
    call(ctx, func_00156AD0, self, p);
}

// ---- The grid pass ------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00165FD0, 0x2A0, func_00165FD0) {
    u32 l = arg<0>(ctx);
    u32 col = CellLayout::column_cursor.get(ctx, l), row = CellLayout::row_cursor.get(ctx, l);
    u32 cols = CellLayout::columns.get(ctx, l);
    // With 5 columns, column 2 of row 3 is cell 17, whose grid entry is at byte 68 and whose cell
    // is at byte 5712.
    u32 n = row * cols + col;
    u32 e = CellLayout::grid.get(ctx, l) + LayoutGridCell::size * n;
    u32 c = CellLayout::cells.get(ctx, l) + LayoutCell::size * n;
    if (LayoutGridCell::used.get(ctx, e) == 0) {
        // An unused grid entry has no data in the package, so its cell is given an empty source
        // instead of being built.
        vcall(ctx, c, LayoutCell::vtable.offset, LayoutCell::slot_set_source, self, 0u, 0u, 0u);
    } else {
        u32 pkg = CellLayout::cell_package.get(ctx, l);
        // The cell's ordinal picks a word in the offset table, and that offset counts from the
        // start of the records. Ordinal 3 reads the word at +12.
        u32 data = CellDataPackage::records.get(ctx, pkg) +
                   ld<u32>(ctx, ResourcePackage::offsets.get(ctx, pkg) + 4 * LayoutGridCell::ordinal.get(ctx, e));
        // The entry is fixed up in place before the cell is built from it.
        call(ctx, func_0014AA10, self, data);
        vcall(ctx, c, LayoutCell::vtable.offset, LayoutCell::slot_build, self, data);
    }
    u32 textures = CellLayout::textures.get(ctx, l);
    // The cell gets only the address and size of the layout's texture table, not a copy of it.
    LayoutCell::textures.set(ctx, c, textures);
    LayoutCell::texture_count.set(ctx, c, CellLayout::texture_count.get(ctx, l));
    // Only a cell that was really built, content 3, has anything to receive the textures.
    if (LayoutCell::content.get(ctx, c) == 3) {
        for (u32 k = 0; k < LayoutCell::texture_count.get(ctx, c); ++k) {
            poll(ctx);
            call(ctx, func_00161510, self, c, ld<u32>(ctx, LayoutCell::textures.get(ctx, c) + 4 * k), k);
        }
    }
    for (u32 k = 0; k < CellLayout::texture_count.get(ctx, l); ++k) {
        poll(ctx);
        if (LayoutCell::content.get(ctx, c) == 3) call(ctx, func_00161510, self, c, ld<u32>(ctx, textures + 4 * k), k);
    }
    // The cursors are stored after every cell, which lets the background build stop between two
    // calls and go on with the next cell.
    if (++col >= cols) {
        col = 0;
        ++row;
    }
    CellLayout::column_cursor.set(ctx, l, (u16)col);
    CellLayout::row_cursor.set(ctx, l, (u16)row);
    // 0 tells the caller that cells remain; the clean-up below runs once, after the last row.
    if (row < CellLayout::rows.get(ctx, l)) return ret(ctx, 0);
    u32 pkg = CellLayout::cell_package.get(ctx, l);
    // The package goes before the two buffers, because it still holds their addresses.
    if (pkg != 0) vcall(ctx, pkg, ResourcePackage::vtable.offset, 8, self, 1u);
    CellLayout::cell_package.set(ctx, l, 0);
    call(ctx, func_001004B0, self, CellLayout::cell_index_buffer.get(ctx, l));
    // Both words are cleared after the frees, so that the layout's release does not free the
    // buffers a second time.
    CellLayout::cell_index_buffer.set(ctx, l, 0);
    call(ctx, func_001004B0, self, CellLayout::buffer.get(ctx, l));
    CellLayout::buffer.set(ctx, l, 0);
    ret(ctx, 1);
}

}  // namespace guest
