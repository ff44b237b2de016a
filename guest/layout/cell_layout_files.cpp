// The builder's file steps: the layout file taken into the layout's record arrays and cell
// table, the texture package made into TextureImages with their render records, the element
// groups of the element packages and files (CMPS-packed or not) and the two model elements. A
// member the heap refuses stays 0 (logged) and no call goes through it.
#include "guest/layout/layout.h"

namespace guest {

GUEST_DECLARE(func_00100320);     // flagged allocation
GUEST_DECLARE2(func_0014A900, 0x0014A900, 0x0014AB00);  // layout file fix-up
GUEST_DECLARE2(func_0014A8F0, 0x0014A8F0, 0x0014AAF0);  // its header
GUEST_DECLARE2(func_0013FED0, 0x0013FED0, 0x001400B0);  // model data relocation
GUEST_DECLARE_EU(func_001735D0);  // CMPS unpack
GUEST_DECLARE2(func_001538E0, 0x001538E0, 0x00154430);  // ElementList constructor
GUEST_DECLARE2(func_00150D60, 0x00150D60, 0x001518B0);  // composite model element constructor
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // TextureImage from a TIM2 picture
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // texture render record constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // its packets
GUEST_DECLARE_EU(func_002B1840);  // texture function bits cleared
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // ResourcePackage reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor

namespace {
constexpr u32 files_cmps = 0x53504D43;  // "CMPS"
constexpr u32 files_block_list = 0x0053DBC4;
constexpr u32 files_free_tag = 0xFFFFFF;
constexpr u32 files_placement_a = 0x0016AA50, files_placement_c = 0x0016A9C0, files_point_a = 0x0016A970,
              files_point_b = 0x0016A920, files_grid_cell = 0x0016A900;

// A counted array of `count` records of `size` bytes made by `constructor`; 0 (logged) when refused.
u32 files_counted(GuestContext* ctx, u32 l, u32 count, u32 size, u32 constructor, const char* what, u32 self) {
    // The request is 16 bytes larger than the records themselves: 1200 cells of 4 bytes ask for
    // 4816. Callers index record 0 from the address func_00102580 returns, not from `block`. A
    // count of 0 still asks for the 16 bytes.
    u32 block = call(ctx, func_00100530, self, count * size + 16);
    if (block == 0) {
        layout_refused(ctx, l, what, count * size + 16);
        return 0;
    }
    return call(ctx, func_00102580, self, block, constructor, 0u, size, count);
}

// One record copied from the file: a placement (matrix, name, value and flags; not the padding)
// or a point (its vector, then four words).
void files_copy_placement(GuestContext* ctx, u32 d, u32 s) {
    e2d_matrix_copy(ctx, d, s);
    for (u32 b = 0; b < 32; ++b) st<u8>(ctx, d + PlacementRecord::name + b, ld<u8>(ctx, s + PlacementRecord::name + b));  // no poll: 32 bytes
    PlacementRecord::value.set(ctx, d, PlacementRecord::value.get(ctx, s));
    PlacementRecord::flags.set(ctx, d, PlacementRecord::flags.get(ctx, s));
}
void files_copy_point(GuestContext* ctx, u32 d, u32 s) {
    // Covers bytes 0 to 31 of the point: one 128-bit move for the vector, then the words at +16,
    // +20, +24 and +28.
    st128(ctx, d, ld128(ctx, s));
    for (u32 w = 16; w < 32; w += 4) st<u32>(ctx, d + w, ld<u32>(ctx, s + w));  // no poll: four words
}

// A record array of the file copied into a new counted array; a refused array leaves a count of 0.
void files_records(GuestContext* ctx, u32 l, u32 count_at, u32 array_at, u32 from, u32 size, u32 constructor,
                   void (*copy)(GuestContext*, u32, u32), u32 self) {
    // The count must already be in the layout, since it is read from there and not passed in. With
    // a count of 0 the function returns before touching the array member, which keeps its earlier
    // value. The file and the new array share one stride, `size`, so record i sits at the same
    // distance from both starts.
    u32 n = ld<u16>(ctx, l + count_at);
    if (n == 0) return;
    u32 a = files_counted(ctx, l, n, size, constructor, "layout records", self);
    st<u32>(ctx, l + array_at, a);
    if (a == 0) {
        // Zeroing the count keeps later steps off the absent array. For the placements of groups a
        // and b, files_package_group then sees no entries and closes the package at once instead
        // of reading a matrix through address 0.
        st<u16>(ctx, l + count_at, 0);
        return;
    }
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        copy(ctx, a + size * i, from + size * i);
    }
}

// The tag is compared as one little-endian word, so the byte 0x43, "C", comes first in the buffer.
// The test has to run before func_0013FED0, which is meant for model data and not for the packed
// form.
KV_INLINE bool files_packed(GuestContext* ctx, u32 buffer) { return ld<u32>(ctx, buffer) == files_cmps; }

// The layout's textures handed to an object through slot +32 of the vtable at `vtable`.
void files_textures(GuestContext* ctx, u32 l, u32 object, u32 vtable, u32 self) {
    // A zero object is accepted, so callers need not test a refused group first. The table and its
    // count come from func_00169290, which has to be finished before a group or list is given its
    // textures. An entry is passed together with its index k.
    u32 t = CellLayout::textures.get(ctx, l);
    if (t == 0 || object == 0) return;
    for (u32 k = 0; k < CellLayout::texture_count.get(ctx, l); ++k) {
        poll(ctx);
        vcall(ctx, object, vtable, LayeredModel::slot_texture, self, ld<u32>(ctx, t + 4 * k), k);
    }
}
KV_INLINE u32 files_group_call(GuestContext* ctx, u32 g, u32 slot, u32 a, u32 self) {
    // The vtable is read from the group itself, so `g` must not be 0; the callers test it first.
    return vcall(ctx, g, LayeredModel::vtable.offset, slot, self, a);
}

// The end of a package's groups: the cursor back to 0, the buffer freed, the package deleted.
void files_package_done(GuestContext* ctx, u32 l, u32 self) {
    // The cursor returns to 0 because the groups of a and b share it, and the next package must
    // start at its first entry. Clearing the buffer and file members after the release leaves no
    // stale address in the layout.
    CellLayout::entry_cursor.set(ctx, l, 0);
    call(ctx, func_001004B0, self, CellLayout::buffer.get(ctx, l));
    CellLayout::buffer.set(ctx, l, 0);
    u32 f = CellLayout::file.get(ctx, l);
    if (f != 0) vcall(ctx, f, ResourcePackage::vtable.offset, 8, self, 1u);
    CellLayout::file.set(ctx, l, 0);
}

// One group of a loaded element package per call; 1 after the last.
u32 files_package_group(GuestContext* ctx, u32 l, u32 count_at, u32 records_at, u32 table_at, u32 a3, bool extra, u32 self) {
    // A resumable step whose place is kept in entry_cursor, which must be 0 at the first call.
    // With three records the calls handle entries 0, 1 and 2 and return 0, 0 and 1; the last one
    // also closes the package. An empty record array closes it on the first call.
    u32 n = ld<u16>(ctx, l + count_at);
    if (n == 0) {
        files_package_done(ctx, l, self);
        return 1;
    }
    u32 i = CellLayout::entry_cursor.get(ctx, l);
    u32 pkg = CellLayout::file.get(ctx, l);
    // The package's offsets are relative to its base, so both the package object and its data have
    // to stay alive until the last group is built. Entry i is matched with placement record i by
    // position alone, with no comparison of names.
    u32 data = ResourcePackage::base.get(ctx, pkg) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, pkg) + 4 * i);
    u32 g = layout_new_group(ctx, l, self);
    // Stored even when it is 0, so the table entry is defined for a refused group. The cursor
    // still advances below, and one refusal does not stop the rest of the package.
    st<u32>(ctx, ld<u32>(ctx, l + table_at) + 4 * i, g);
    // Relocation comes before the build, which receives the same address and works on the
    // relocated data.
    call(ctx, func_0013FED0, self, data);
    if (g != 0) {
        vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_build, self, data, 1u, a3, 0u, 1u);
        files_textures(ctx, l, g, LayeredModel::vtable.offset, self);
        // The placement is written into the node after the build, and func_002A1E20 then runs on
        // that node with the new matrix in place. Moving the copy after that call would have it
        // work on the earlier matrix.
        e2d_matrix_copy(ctx, g + LayeredModel::node, ld<u32>(ctx, l + records_at) + PlacementRecord::size * i);
        call(ctx, func_002A1E20, self, g + LayeredModel::node);
        if (extra) {
            files_group_call(ctx, g, LayeredModel::slot_f48, 128, self);
            files_group_call(ctx, g, LayeredModel::slot_f44, 64, self);
        }
        files_group_call(ctx, g, LayeredModel::slot_flags, 0x8000, self);
    }
    // The narrowing loses nothing: n came from a 16-bit count and i is below it, so i + 1 is at
    // most 65535.
    CellLayout::entry_cursor.set(ctx, l, (u16)(i + 1));
    if (i + 1 < n) return 0;
    files_package_done(ctx, l, self);
    return 1;
}

// A whole-file group built from `data` and completed: textures, entry word 2, its flag slots.
void files_complete_group(GuestContext* ctx, u32 l, u32 g, u32 data, u32 self) {
    // `data` may be 0 when the caller has built the group already, as func_00166D40 and
    // func_00166AC0 do in order to release the unpacked block first. The remaining steps then
    // apply to that built group.
    if (g == 0) return;
    if (data != 0) vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_build, self, data, 1u, 0u, 0u, 1u);
    files_textures(ctx, l, g, LayeredModel::vtable.offset, self);
    RootObject::entry_flag.set(ctx, g + LayeredModel::root, 2);
    files_group_call(ctx, g, LayeredModel::slot_flags, 0x8000, self);
    files_group_call(ctx, g, LayeredModel::slot_f48, 128, self);
}

// The unpacked copy of a packed buffer in a flagged block, or 0 (logged) when refused.
u32 files_unpack(GuestContext* ctx, u32 l, u32 buffer, u32 self) {
    // The word at +8 of the packed header gives the size of the block to allocate, so the buffer
    // must have passed files_packed first. The block belongs to the caller, who frees it
    // separately from the packed buffer.
    u32 size = ld<u32>(ctx, buffer + 8);
    u32 b = call(ctx, func_00100320, self, size);
    if (b == 0) {
        layout_refused(ctx, l, "unpacked file", size);
        return 0;
    }
    call(ctx, func_001735D0, self, buffer, b);
    return b;
}

// The model data of the +248 buffer: unpacked into a block freed after `apply`, or the buffer.
void files_model_data(GuestContext* ctx, u32 l, u32 element, u32 a2, u32 self) {
    u32 buf = CellLayout::buffer.get(ctx, l);
    // `data` equal to `buf` later marks the case with no separate block. Only an unpacked copy is
    // freed here; the layout's own buffer is left for the caller to free and clear. A refused
    // unpack ends the function before relocation, so packed bytes are never treated as model data.
    u32 data = buf;
    if (files_packed(ctx, buf)) data = files_unpack(ctx, l, buf, self);
    if (data == 0) return;
    call(ctx, func_0013FED0, self, data);
    if (element != 0) vcall(ctx, element, StaticModelElement::vtable.offset, StaticModelElement::slot_build, self, data, a2, 1u);
    if (data != buf) call(ctx, func_001004B0, self, data);
}
}  // namespace

u32 layout_new_group(GuestContext* ctx, u32 l, u32 self) {
    u32 g = layered_model_new(ctx, self);
    if (g == 0) layout_refused(ctx, l, "element group", LayeredModel::size);
    return g;
}

u32 layout_new_model_element(GuestContext* ctx, u32 l, u8 wanted, u32 self) {
    u32 e = call(ctx, func_00100670, self, StaticModelElement::size);
    if (e == 0) {
        layout_refused(ctx, l, "model element", StaticModelElement::size);
        return 0;
    }
    // The root, list and stream live inside the element's own allocation, so these are interior
    // addresses and must not be freed separately.
    u32 root = e + LayoutModelElement::root, list = e + LayoutModelElement::list, stream = e + LayoutModelElement::stream;
    // The three pointers are stored before any constructor runs, and the parts are constructed
    // before the element. func_00150D60 then gets 0, whereas func_00166FF0, which sets up no parts
    // beforehand, passes it 1.
    LayoutModelElement::root_pointer.set(ctx, e, root);
    StaticModelElement::list.set(ctx, e, list);
    StaticModelElement::stream.set(ctx, e, stream);
    call(ctx, func_00141AA0, self, root);
    call(ctx, func_001538E0, self, list, 0u);
    call(ctx, func_002A25B0, self, stream, 1u);
    call(ctx, func_00150D60, self, e, 0u);
    // These vtables go in after all the constructor calls, so that the ones belonging to this
    // combined type are what remains in the element and its parts.
    StaticModelElement::vtable.set(ctx, e, LayoutModelElement::vt_element);
    ElementList::vtable.set(ctx, list, LayoutModelElement::vt_list);
    RootObject::vtable.set(ctx, ElementList::root.get(ctx, list), LayoutModelElement::vt_root);
    Node::vtable.set(ctx, stream, LayoutModelElement::vt_stream);
    RootObject::adjust.set(ctx, root, 0);
    st<u32>(ctx, list + ElementList::root_offset, 0);
    st<u32>(ctx, stream + 416, 0);
    LayoutModelElement::drawable.set(ctx, e, 0);
    // `wanted` is recorded here while the drawable itself starts at 0. func_00166760 passes 1 when
    // no_drawables is 0, and 0 otherwise.
    LayoutModelElement::drawable_wanted.set(ctx, e, wanted);
    return e;
}

// ---- The layout file ------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0016A2D0, 0xE0, func_0016A2D0) {
    // Returns 0 and changes no layout member while the read is still running, so it is called
    // again until it returns 1. By then the buffer and the file object are gone and only the
    // copied arrays remain.
    u32 l = arg<0>(ctx);
    u32 f = CellLayout::file.get(ctx, l);
    if (vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_reading, self) != 0) return ret(ctx, 0);
    vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_finish, self);
    CellLayout::busy.set(ctx, l, 0);
    u32 buf = CellLayout::buffer.get(ctx, l);
    // The fix-up has to precede the header reads: the words at +28 to +48 are used below as plain
    // addresses, with no base added.
    call(ctx, func_0014A900, self, buf);
    u32 h = call(ctx, func_0014A8F0, self, buf);
    // The header starts with three floats at +0, +4 and +8, followed by eight 16-bit values from
    // +12 to +26 and six array addresses from +28 to +48. The counts are stored first because
    // files_records takes them from the layout.
    CellLayout::cell_size.set(ctx, l, ld_f(ctx, h));
    CellLayout::origin_x.set(ctx, l, ld_f(ctx, h + 4));
    CellLayout::origin_z.set(ctx, l, ld_f(ctx, h + 8));
    CellLayout::columns.set(ctx, l, ld<u16>(ctx, h + 12));
    CellLayout::rows.set(ctx, l, ld<u16>(ctx, h + 14));
    CellLayout::texture_count.set(ctx, l, ld<u16>(ctx, h + 16));
    CellLayout::count_a.set(ctx, l, ld<u16>(ctx, h + 18));
    CellLayout::count_b.set(ctx, l, ld<u16>(ctx, h + 20));
    CellLayout::count_c.set(ctx, l, ld<u16>(ctx, h + 22));
    CellLayout::count_d.set(ctx, l, ld<u16>(ctx, h + 24));
    CellLayout::count_e.set(ctx, l, ld<u16>(ctx, h + 26));
    const u32 placement = PlacementRecord::size, point = LayoutPoint::size;
    files_records(ctx, l, CellLayout::count_a.offset, CellLayout::records_a.offset, ld<u32>(ctx, h + 28), placement, files_placement_a,
                  files_copy_placement, self);
    files_records(ctx, l, CellLayout::count_b.offset, CellLayout::records_b.offset, ld<u32>(ctx, h + 32), placement, files_placement_a,
                  files_copy_placement, self);
    files_records(ctx, l, CellLayout::count_c.offset, CellLayout::records_c.offset, ld<u32>(ctx, h + 36), placement, files_placement_c,
                  files_copy_placement, self);
    files_records(ctx, l, CellLayout::count_d.offset, CellLayout::points_a.offset, ld<u32>(ctx, h + 40), point, files_point_a,
                  files_copy_point, self);
    files_records(ctx, l, CellLayout::count_e.offset, CellLayout::points_b.offset, ld<u32>(ctx, h + 44), point, files_point_b,
                  files_copy_point, self);
    // Local copies keep the file's dimensions even if the members are zeroed below. A grid of 40
    // by 30 gives 1200 cells in one flat table; the copy loop tests `grid` as well, so it does
    // nothing after a refusal.
    u32 cols = CellLayout::columns.get(ctx, l), rows = CellLayout::rows.get(ctx, l);
    u32 grid = files_counted(ctx, l, cols * rows, LayoutGridCell::size, files_grid_cell, "cell table", self);
    CellLayout::grid.set(ctx, l, grid);
    if (grid == 0) {  // no table: a grid of no cells
        CellLayout::columns.set(ctx, l, 0);
        CellLayout::rows.set(ctx, l, 0);
    }
    u32 from = ld<u32>(ctx, h + 48);
    for (u32 i = 0; grid != 0 && i < cols * rows; ++i) {
        poll(ctx);
        // A cell in the file is 4 bytes, `used` in the first half and `ordinal` in the second, in
        // the same flat order as the table.
        LayoutGridCell::used.set(ctx, grid + 4 * i, ld<u16>(ctx, from + 4 * i));
        LayoutGridCell::ordinal.set(ctx, grid + 4 * i, ld<u16>(ctx, from + 4 * i + 2));
    }
    call(ctx, func_001697B0, self, l, (u32)CellLayout::preset_index.get(ctx, l));
    // The record arrays and the cell table are copies by now, so releasing the file's buffer does
    // not affect them.
    call(ctx, func_001004B0, self, CellLayout::buffer.get(ctx, l));
    CellLayout::buffer.set(ctx, l, 0);
    f = CellLayout::file.get(ctx, l);
    if (f != 0) vcall(ctx, f, ResourcePackage::vtable.offset, 8, self, 1u);
    CellLayout::file.set(ctx, l, 0);
    ret(ctx, 1);
}

namespace {
void files_placement_record(GuestContext* ctx, u32 r, u32 self) {
    call(ctx, func_002AC130, self, r);
    for (u32 b = 0; b < 32; ++b) st<u8>(ctx, r + PlacementRecord::name + b, 0);  // no poll: 32 bytes
    PlacementRecord::value.set(ctx, r, 0);
    PlacementRecord::flags.set(ctx, r, 0);
}
void files_point(GuestContext* ctx, u32 p, const u32 (&tail)[4]) {
    // The vector is (0, 0, 0, 1), with the 1.0 passed as its float bits because the helper stores
    // words. For arrays made by files_records these defaults last only until files_copy_point
    // overwrites all 32 bytes.
    e2d_put_words(ctx, p, 0, 0, 0, f2u(1.0f));
    e2d_put_words(ctx, p + 16, tail[0], tail[1], tail[2], tail[3]);
}
}  // namespace

// Reached by address: files_records hands it to files_counted for the arrays of a and b. The
// constructor for c has the same body at its own address, and both return the record they were
// given.
GUEST_FUNCTION_EU(0x0016AA50, 0x90, func_0016AA50) {
    u32 o = arg<0>(ctx);
    files_placement_record(ctx, o, self);
    ret(ctx, o);
}
GUEST_FUNCTION_EU(0x0016A9C0, 0x90, func_0016A9C0) {
    u32 o = arg<0>(ctx);
    files_placement_record(ctx, o, self);
    ret(ctx, o);
}
GUEST_FUNCTION_EU(0x0016A970, 0x50, func_0016A970) {
    files_point(ctx, arg<0>(ctx), {f2u(1.0f), 0x80808080u, 0x46494649u, 0x59635963u});
    ret(ctx, arg<0>(ctx));
}
GUEST_FUNCTION_EU(0x0016A920, 0x50, func_0016A920) {
    files_point(ctx, arg<0>(ctx), {0x80808080u, 0xDDD0DDD0u, 0xCC0CCC0Cu, 0xB0BBB0BBu});
    ret(ctx, arg<0>(ctx));
}
// An unfilled cell has `used` at 0 and 0xFFFF as its ordinal, so it differs from a cell holding
// ordinal 0.
GUEST_FUNCTION_EU(0x0016A900, 0x20, func_0016A900) {
    LayoutGridCell::used.set(ctx, arg<0>(ctx), 0);
    LayoutGridCell::ordinal.set(ctx, arg<0>(ctx), 0xFFFF);
}

// ---- The texture package ----------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x001696A0, 0x110, func_001696A0) {
    u32 l = arg<0>(ctx);
    Frame frame(ctx, 0x40);
    // A second package object lives in the guest stack frame. It is initialised here and torn down
    // at the end of the function; the file opened below belongs to the heap object alone.
    u32 local = frame.at(0);
    layout_package_init(ctx, local, self);
    u32 f = call(ctx, func_00100670, self, ResourcePackage::size_of);
    if (f == 0) {
        layout_refused(ctx, l, "file object", ResourcePackage::size_of);
    } else {
        layout_package_init(ctx, f, self);
    }
    CellLayout::file.set(ctx, l, f);
    if (f != 0) {
        vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_open, self,
              LayoutPreset::texture_package.get(ctx, CellLayout::preset.get(ctx, l)));
        // The package has to be open before its size is asked for, and the size decides the block
        // that the read fills.
        u32 size = vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_size, self);
        u32 b = call(ctx, func_00100320, self, size);
        // The block is kept in texture_buffer, apart from the ordinary file buffer, and
        // func_00169290 does not free it when it deletes the package object.
        CellLayout::texture_buffer.set(ctx, l, b);
        if (b == 0) {
            layout_refused(ctx, l, "texture package", size);
        } else {
            vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_read, self, b, 0u, 0u);
            // Set only once a read has been started. If the file object or the block is refused,
            // `busy` keeps its earlier value.
            CellLayout::busy.set(ctx, l, 1);
        }
    }
    // The same closing sequence as in func_001691F0: base vtable, reset, then the archive
    // destructor. The last argument is 0 because the object is in the frame and its memory is not
    // the heap's to release.
    ResourcePackage::vtable.set(ctx, local, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, local);
    call(ctx, func_001575C0, self, local, 0u);
}

namespace {
// The picture fits: a free texture memory block at least its pixel count (the first such ends the walk).
bool files_picture_fits(GuestContext* ctx, s32 pixels) {
    // The list head is read from a fixed guest address; a node has its successor at +4, its size
    // at +8 and its tag at +16. The walk only looks and reserves nothing, so the answer holds for
    // the list as it is now. A 256 by 128 picture needs a free block of at least 32768.
    for (u32 n = ld<u32>(ctx, files_block_list); n != 0; n = ld<u32>(ctx, n + 4)) {
        poll(ctx);
        if (ld<u32>(ctx, n + 16) == files_free_tag && ld<s32>(ctx, n + 8) >= pixels) return true;
    }
    return false;
}
}  // namespace

// Called repeatedly like the layout file step: 0 while the read runs, 1 once the images exist and
// the package object is deleted.
GUEST_FUNCTION_EU(0x00169290, 0x410, func_00169290) {
    u32 l = arg<0>(ctx);
    u32 f = CellLayout::file.get(ctx, l);
    if (vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_reading, self) != 0) return ret(ctx, 0);
    vcall(ctx, f, ResourcePackage::vtable.offset, ResourcePackage::slot_finish, self);
    CellLayout::busy.set(ctx, l, 0);
    u32 n = CellLayout::texture_count.get(ctx, l);
    // The smaller count wins. If the layout names 12 textures and the package holds 10, ten are
    // made and 10 is written back at the end, which keeps files_textures inside the table.
    if (ResourcePackage::count.get(ctx, f) < n) n = ResourcePackage::count.get(ctx, f);
    u32 images = call(ctx, func_00100530, self, n * 4), records = call(ctx, func_00100530, self, n * 4);
    CellLayout::textures.set(ctx, l, images);
    CellLayout::render_records.set(ctx, l, records);
    if (images == 0 || records == 0) {
        layout_refused(ctx, l, "texture tables", n * 4);
        // Both tables are needed, so the loss of either leaves no textures. The zero reaches
        // texture_count below, and a table that was allocated is then not walked.
        n = 0;
    }
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        // Cleared first because an entry may never be assigned: an image that uses the shared
        // record leaves its own record entry at 0.
        st<u32>(ctx, images + 4 * i, 0);
        st<u32>(ctx, records + 4 * i, 0);
    }
    u32 shared = CellLayout::shared_record.get(ctx, l);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 p = ResourcePackage::base.get(ctx, f) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, f) + 4 * i);
        u32 t = call(ctx, func_00100670, self, TextureImage::size);
        if (t != 0) call(ctx, func_0014F940, self, t);
        st<u32>(ctx, images + 4 * i, t);
        if (t == 0) {
            layout_refused(ctx, l, "texture", TextureImage::size);
            continue;
        }
        if (CellLayout::shared_records_only.get(ctx, l) != 0) {
            call(ctx, func_0014F0A0, self, t, p, shared, p, 0u);
        } else {
            u32 w = ld<u16>(ctx, p + TextureImage::tim2_width), h = ld<u16>(ctx, p + TextureImage::tim2_height);
            bool fits = files_picture_fits(ctx, (s32)(w * h));
            // A picture that fits gets its own record, built with 1. One that does not fit uses
            // the shared record if there is one, and otherwise gets its own record built with 0.
            // With a largest free block of 32768, a 256 by 256 picture (65536) takes one of the
            // last two ways.
            if (!fits && shared != 0) {
                call(ctx, func_0014F0A0, self, t, p, shared, p, 0u);
            } else {
                u32 r = call(ctx, func_00100670, self, 32u);
                if (r != 0) call(ctx, func_0014FE60, self, r);
                st<u32>(ctx, records + 4 * i, r);
                if (r == 0) layout_refused(ctx, l, "texture render record", 32);
                if (r != 0) call(ctx, func_0014FCE0, self, r, w, h, fits ? 1u : 0u, 1u);
                call(ctx, func_0014F0A0, self, t, p, r, t, 0u);
            }
        }
        // Reached for an image with a shared record as well as for one with its own; a refused
        // image has already left the loop body.
        call(ctx, func_002B1840, self, TextureImage::texture_regs.get(ctx, t) + 32, 0u);
    }
    CellLayout::texture_count.set(ctx, l, (u16)n);
    f = CellLayout::file.get(ctx, l);
    if (f != 0) vcall(ctx, f, ResourcePackage::vtable.offset, 8, self, 1u);
    CellLayout::file.set(ctx, l, 0);
    ret(ctx, 1);
}

// Teardown runs from the derived part to the base: the source's vtable and its package member go
// first, then the package reset and the archive destructor run under the base vtable. A zero
// object returns 0 with nothing touched.
GUEST_FUNCTION_EU(0x001691F0, 0xA0, func_001691F0) {
    u32 s = arg<0>(ctx), flags = arg<1>(ctx);
    if (s == 0) return ret(ctx, 0);
    ResourcePackage::vtable.set(ctx, s, PackageSource::vt_source);
    call(ctx, func_00100430, self, PackageSource::package.get(ctx, s));
    PackageSource::package.set(ctx, s, 0);
    PackageSource::file_index.set(ctx, s, 0);
    call(ctx, func_00156AD0, self, s);
    ResourcePackage::vtable.set(ctx, s, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, s);
    call(ctx, func_001575C0, self, s, 0u);
    // Only the low 16 bits count, taken as signed: 1 frees the object's memory, while 0 and 0xFFFF
    // (-1) leave it to the owner. The address returned afterwards is just a value when the memory
    // has been freed.
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, s);
    ret(ctx, s);
}

// ---- Element group chunks ---------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00166410, 0x260, func_00166410) {
    u32 l = arg<0>(ctx);
    ret(ctx, files_package_group(ctx, l, CellLayout::count_b.offset, CellLayout::records_b.offset, CellLayout::groups_b.offset, 0, false, self));
}

// The same walk as for groups b, but the build receives 4 instead of 0 and the two extra flag
// slots are called.
GUEST_FUNCTION_EU(0x001671F0, 0x2F0, func_001671F0) {
    u32 l = arg<0>(ctx);
    ret(ctx, files_package_group(ctx, l, CellLayout::count_a.offset, CellLayout::records_a.offset, CellLayout::groups_a.offset, 4, true, self));
}

GUEST_FUNCTION_EU(0x00166E60, 0x190, func_00166E60) {
    u32 l = arg<0>(ctx);
    // Passes 1 where the chunks that finish in one call pass 0. This work is split over two calls,
    // and func_00166D40 clears `busy` at the end of the second.
    if (!layout_finish_read(ctx, l, 1, self)) return ret(ctx, 0);
    CellLayout::group_c.set(ctx, l, layout_new_group(ctx, l, self));
    u32 buf = CellLayout::buffer.get(ctx, l);
    // A 0 here has two meanings, a file that was not packed or a refused block. The next step
    // tells them apart by testing the buffer's tag again, so the buffer must stay untouched until
    // then.
    CellLayout::unpacked.set(ctx, l, files_packed(ctx, buf) ? files_unpack(ctx, l, buf, self) : 0);
    ret(ctx, 1);
}

// The second half of group c, to be run after func_00166E60 has returned 1. It relocates and
// builds from whichever copy is usable, releases both, and then adds textures and flags even if
// there was no data to build from.
GUEST_FUNCTION_EU(0x00166D40, 0x120, func_00166D40) {
    u32 l = arg<0>(ctx);
    u32 buf = CellLayout::buffer.get(ctx, l), unpacked = CellLayout::unpacked.get(ctx, l);
    u32 data = unpacked != 0 ? unpacked : buf;
    if (unpacked == 0 && files_packed(ctx, buf)) data = 0;  // its unpacked copy was refused
    if (data != 0) call(ctx, func_0013FED0, self, data);
    u32 g = CellLayout::group_c.get(ctx, l);
    if (g != 0 && data != 0) vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_build, self, data, 1u, 0u, 0u, 1u);
    call(ctx, func_001004B0, self, unpacked);
    CellLayout::unpacked.set(ctx, l, 0);
    call(ctx, func_001004B0, self, buf);
    CellLayout::buffer.set(ctx, l, 0);
    files_complete_group(ctx, l, g, 0, self);
    CellLayout::busy.set(ctx, l, 0);
    ret(ctx, 1);
}

// Handles group d in a single call, with the unpacked block held in a local instead of the layout.
// That block is freed straight after the build, the file buffer at the end.
GUEST_FUNCTION_EU(0x00166AC0, 0x280, func_00166AC0) {
    u32 l = arg<0>(ctx);
    if (!layout_finish_read(ctx, l, 0, self)) return ret(ctx, 0);
    u32 g = layout_new_group(ctx, l, self);
    CellLayout::group_d.set(ctx, l, g);
    u32 buf = CellLayout::buffer.get(ctx, l);
    u32 data = files_packed(ctx, buf) ? files_unpack(ctx, l, buf, self) : buf;
    if (data != 0) {
        call(ctx, func_0013FED0, self, data);
        if (g != 0) vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_build, self, data, 1u, 0u, 0u, 1u);
        if (data != buf) call(ctx, func_001004B0, self, data);
    }
    files_complete_group(ctx, l, g, 0, self);
    call(ctx, func_001004B0, self, buf);
    CellLayout::buffer.set(ctx, l, 0);
    ret(ctx, 1);
}

// ---- Model chunks ---------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00166760, 0x360, func_00166760) {
    u32 l = arg<0>(ctx);
    if (!layout_finish_read(ctx, l, 0, self)) return ret(ctx, 0);
    u32 e = layout_new_model_element(ctx, l, CellLayout::no_drawables.get(ctx, l) == 0 ? 1 : 0, self);
    CellLayout::model_a.set(ctx, l, e);
    // The 1 is passed on to the element's build slot; func_00166FF0 passes 0 there. The list is
    // read from the element only after this build, so the loop below sees the elements as the
    // build left them.
    files_model_data(ctx, l, e, 1, self);
    if (e != 0) {
        u32 list = StaticModelElement::list.get(ctx, e);
        files_textures(ctx, l, list, ElementList::vtable.offset, self);
        RootObject::entry_flag.set(ctx, ElementList::root.get(ctx, list), 1);
        vcall(ctx, list, ElementList::vtable.offset, LayeredModel::slot_flags, self, 0x8002u);
        u32 items = ElementList::elements.get(ctx, list);
        for (u32 j = 0; j < ElementList::count.get(ctx, list); ++j) {
            poll(ctx);
            u32 el = ld<u32>(ctx, items + 4 * j);
            // Empty entries in the element table are skipped, because the packet address below is
            // computed from the element and would otherwise be a small bogus address.
            if (el == 0) continue;
            u32 packet = el + 240;
            call(ctx, func_002B1350, self, packet, 1u, 7u, 0u, 0u);
            call(ctx, func_002B1310, self, packet, 0u, 0u);  // destination alpha test off; its mode is not given: 0
            call(ctx, func_002B12E0, self, packet, 1u, 2u);
            // The packet is an object embedded at +240 of the element, with its own vtable pointer
            // at +8. Its slot 12 is called after the three settings above, so it runs with those
            // values in place.
            vcall(ctx, packet, 8, 12, self);
        }
    }
    call(ctx, func_001004B0, self, CellLayout::buffer.get(ctx, l));
    CellLayout::buffer.set(ctx, l, 0);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x00166FF0, 0x200, func_00166FF0) {
    u32 l = arg<0>(ctx);
    if (!layout_finish_read(ctx, l, 0, self)) return ret(ctx, 0);
    u32 e = call(ctx, func_00100670, self, StaticModelElement::size);
    if (e != 0) {
        // The element is constructed in one call with 1, and the list used below is read back from
        // it afterwards.
        call(ctx, func_00150D60, self, e, 1u);
    } else {
        layout_refused(ctx, l, "model element", StaticModelElement::size);
    }
    CellLayout::model_b.set(ctx, l, e);
    // Called even when the element was refused: the data is still unpacked and relocated, the
    // build is skipped, and a temporary block is freed as usual. The file buffer is released at
    // the end in either case.
    files_model_data(ctx, l, e, 0, self);
    if (e != 0) {
        u32 list = StaticModelElement::list.get(ctx, e);
        files_textures(ctx, l, list, ElementList::vtable.offset, self);
        RootObject::entry_flag.set(ctx, ElementList::root.get(ctx, list), 2);
        vcall(ctx, list, ElementList::vtable.offset, LayeredModel::slot_flags, self, 0x8000u);
    }
    call(ctx, func_001004B0, self, CellLayout::buffer.get(ctx, l));
    CellLayout::buffer.set(ctx, l, 0);
    ret(ctx, 1);
}

}  // namespace guest
