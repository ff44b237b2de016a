// LayoutCell's loading: the load request, the per-frame load task that reads the cell's entry
// in the background and builds or releases its content, the blocking load, the build from an
// entry, the unload and the copy from a template cell; its mesh drawable and the forwarders to
// it; the PackageSource's release and poll; the kind classes' destructors.
#include "guest/layout/layout.h"

namespace guest {

// Carries a layout cell from a package entry to built content and back. A load request either
// starts a task, whose step moves through waiting, reading and building one call at a time, or
// runs the same path at once and spins until the read ends. Both share the cell's content,
// load_state, request and buffer fields, and both poll the package source before opening it,
// because a source serves one read at a time here. The rest is destruction: the mesh drawable, the
// package source and a family of kind classes whose destructors run level by level.
GUEST_DECLARE(func_00100320);     // flagged allocation
GUEST_DECLARE2(func_00156870, 0x00156870, 0x001573C0);  // ResourcePackage entry size
GUEST_DECLARE_EU(func_00157510);  // open by index
GUEST_DECLARE_EU(func_001572D0);  // read start
GUEST_DECLARE_EU(func_00157110);  // close
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // ResourcePackage reset
GUEST_DECLARE_EU(func_00156B00);  // ResourcePackage finish-load step
GUEST_DECLARE2(func_0014AA10, 0x0014AA10, 0x0014AC10);  // cell entry fix-up
GUEST_DECLARE2(func_0014AA00, 0x0014AA00, 0x0014AC00);  // its model block
GUEST_DECLARE(func_00139AB0);  // task_end
GUEST_DECLARE_EU(func_0013A4F0);  // task_start
GUEST_DECLARE_EU(func_0013AA20);  // get_scheduler
GUEST_DECLARE(func_0013AEA0);  // matrix identity
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE_EU(func_001EF450);  // mesh drawable entries
GUEST_DECLARE_EU(func_001EF080);  // entry vector
GUEST_DECLARE_EU(func_001EF0C0);  // entry byte
GUEST_DECLARE_EU(func_00304BC0);  // release_held_object
GUEST_DECLARE_EU(func_0016C020);

namespace {
constexpr DataAddr cell_task_data = 0x00494630;

// Callers read nonzero as still busy and 0 as free for the next read, with the last one finished.
KV_INLINE u32 cell_source_poll(GuestContext* ctx, u32 cell, u32 self) {
    return vcall(ctx, LayoutCell::source.get(ctx, cell), ResourcePackage::vtable.offset, PackageSource::slot_poll, self);
}

// The cell's entry size through a stack word holding its index.
u32 cell_entry_size(GuestContext* ctx, u32 cell, u32 self) {
    Frame f(ctx, 0x10);
    st<u32>(ctx, f.at(0), LayoutCell::entry.get(ctx, cell));
    return call(ctx, func_00156870, self, LayoutCell::source.get(ctx, cell), f.at(0));
}

// The read of the cell's entry started into a flagged block; 0 when the heap has none.
u32 cell_start_read(GuestContext* ctx, u32 cell, u32 self) {
    // Call this only after cell_source_poll returned 0. The block is taken before the source is
    // opened, so a refused allocation leaves the source untouched and the caller can simply try
    // again. On success the caller owns the block and must keep it until a later poll returns 0.
    u32 src = LayoutCell::source.get(ctx, cell);
    u32 b = call(ctx, func_00100320, self, cell_entry_size(ctx, cell, self));
    if (b == 0) return 0;
    call(ctx, func_00157510, self, src, PackageSource::file_index.get(ctx, src));
    u32 size = cell_entry_size(ctx, cell, self);
    // The offsets table holds one 32-bit word for each entry, so entry 3 takes its offset from the
    // word at offsets + 12.
    u32 offset = ld<u32>(ctx, ResourcePackage::offsets.get(ctx, src) + 4 * LayoutCell::entry.get(ctx, cell));
    call(ctx, func_001572D0, self, src, b, offset, size);
    return b;
}

// The entry must have gone through func_0014AA10 before this; the groups are built from 8 bytes
// into the model block that func_0014AA00 finds in it.
KV_INLINE void cell_build_groups(GuestContext* ctx, u32 cell, u32 entry, u32 self) {
    call(ctx, func_00161820, self, cell, call(ctx, func_0014AA00, self, entry) + 8, 1u, 0u, 1u);
}
// Hands each texture word to func_00161510 together with its index. A cell with no list or a zero
// count is left as it is, and the list itself stays in place, so a later build can go through it
// again.
void cell_textures(GuestContext* ctx, u32 cell, u32 self) {
    if (LayoutCell::textures.get(ctx, cell) == 0 || LayoutCell::texture_count.get(ctx, cell) == 0) return;
    for (s32 i = 0; i < (s32)LayoutCell::texture_count.get(ctx, cell); ++i) {
        poll(ctx);
        call(ctx, func_00161510, self, cell, ld<u32>(ctx, LayoutCell::textures.get(ctx, cell) + 4 * (u32)i), (u32)i);
    }
}
// Builds an identity matrix at the frame's start, puts the cell's position into its translation
// row, copies it to +0x40 and from there into the node. Each matrix takes 0x40 bytes, hence the
// 0x80-byte frame.
void cell_place(GuestContext* ctx, u32 cell, u32 self) {
    Frame f(ctx, 0x80);
    call(ctx, func_0013AEA0, self, f.at(0));
    call(ctx, func_00164B80, self, f.at(0), cell + LayoutCell::position);
    call(ctx, func_0013ADA0, self, f.at(0x40), f.at(0));
    e2d_matrix_copy(ctx, cell + LayoutCell::node, f.at(0x40));
    // The node's matrix was written directly, so the node has to be marked dirty for the change to
    // be noticed.
    call(ctx, func_002A1E20, self, cell + LayoutCell::node);
}
// The field is set even when the allocation failed: drawable is then 0, and the forwarders below
// take that as having no drawable. The drawable is set up on group0, so the groups must be built
// first.
void cell_make_drawable(GuestContext* ctx, u32 cell, u32 self) {
    u32 p = layout_new_mesh_drawable(ctx, cell, self);
    LayoutCell::drawable.set(ctx, cell, p);
    if (p != 0) call(ctx, func_001EF450, self, p, LayoutCell::group0.get(ctx, cell), 2u, 1u);
}
// The task is a part inside the cell, so the scheduler functions get the address of that part and
// not the cell's own.
KV_INLINE void cell_end_task(GuestContext* ctx, u32 cell, u32 self) { call(ctx, func_00139AB0, self, cell + LayoutCell::task); }
}  // namespace

u32 layout_new_mesh_drawable(GuestContext* ctx, u32 owner, u32 self) {
    u32 p = call(ctx, func_00100670, self, LayoutMeshDrawable::size);
    if (p == 0) {
        log_line("layout", "layout member %08X: no memory for its mesh drawable (%u bytes): drawn without it", owner, LayoutMeshDrawable::size);
        return 0;
    }
    // The base and the stream part are constructed first and the vtable words written afterwards,
    // so the words of this class are the ones that stay. The same order is kept for the blend and
    // test parts, whose vtable words lie at +472 and +568.
    call(ctx, func_00141AA0, self, p);
    call(ctx, func_002A25B0, self, p + LayoutMeshDrawable::stream, 1u);
    LayoutMeshDrawable::vtable.set(ctx, p, LayoutMeshDrawable::vt_drawable);
    st<u32>(ctx, p + 176, LayoutMeshDrawable::vt_stream);
    // An empty entry list is set here; func_001EF450 has to run on the drawable before it has
    // entries, as cell_make_drawable does.
    LayoutMeshDrawable::entry_count.set(ctx, p, 0);
    LayoutMeshDrawable::entries.set(ctx, p, 0);
    call(ctx, func_002B1080, self, p + LayoutMeshDrawable::blend);
    st<u32>(ctx, p + 472, BlendStatePart::vt_part);
    call(ctx, func_002B1430, self, p + LayoutMeshDrawable::test);
    st<u32>(ctx, p + 568, TestStatePart::vt_part);
    st<u32>(ctx, p + 608, 0);
    st<u32>(ctx, p + 612, 0);
    return p;
}

// ---- Loading ---------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0016BA30, 0xB0, func_0016BA30) {
    u32 cell = arg<0>(ctx), t = arg<1>(ctx);
    LayoutCell::buffer.set(ctx, cell, 0);
    LayoutCell::load_state.set(ctx, cell, 0);
    LayoutCell::request.set(ctx, cell, 0);
    LayoutCell::source.set(ctx, cell, arg<2>(ctx));
    LayoutCell::content.set(ctx, cell, LayoutCell::content.get(ctx, t));
    LayoutCell::entry.set(ctx, cell, LayoutCell::entry.get(ctx, t));
    LayoutCell::textures.set(ctx, cell, LayoutCell::textures.get(ctx, t));
    LayoutCell::texture_count.set(ctx, cell, LayoutCell::texture_count.get(ctx, t));
    st128(ctx, cell + LayoutCell::position, ld128(ctx, t + LayoutCell::position));
    call(ctx, func_00160CA0, self, cell, t);
    cell_place(ctx, cell, self);
    LayoutCell::drawable_wanted.set(ctx, cell, 0);
    LayoutCell::drawable.set(ctx, cell, 0);
}

// Acts only on content 1, a cell that knows its entry but is not loaded; a cell without an entry
// (0), loading (2) or built (3) is left alone. A nonzero second argument loads before returning.
// The result is 1 on every path, so it does not tell whether anything was built.
GUEST_FUNCTION_EU(0x0016C130, 0xC0, func_0016C130) {
    u32 cell = arg<0>(ctx);
    ret(ctx, 1);
    if (LayoutCell::content.get(ctx, cell) != 1) return;
    s32 state = LayoutCell::task_state.get(ctx, cell);
    // The task is still running, for example releasing the old content, and must not be started
    // twice. The request is left for the release state of func_0016BAE0, which then goes on to
    // load instead of ending the task.
    if (state != 0 && state != Task::ended) {
        LayoutCell::request.set(ctx, cell, 1);
        LayoutCell::content.set(ctx, cell, 2);
    } else if (arg<1>(ctx) != 0) {
        call(ctx, func_0016C020, self, cell);
    } else {
        // The load state is set before the task starts, since a step that found 0 would take the
        // default case and end the task at once.
        LayoutCell::load_state.set(ctx, cell, 1);
        call(ctx, func_0013A4F0, self, call(ctx, func_0013AA20, self), cell + LayoutCell::task);
        LayoutCell::content.set(ctx, cell, 2);
        vcall(ctx, cell, LayoutCell::vtable.offset, LayoutCell::slot_load_started, self);
    }
    // The calls above can leave their own results in the return register, so the 1 is set again.
    ret(ctx, 1);
}

// One step of the load task, run on the cell. Load state 1 waits for the source and starts the
// read, 2 waits for the read and builds, 3 releases the content, and any other value ends the
// task. Request 3 calls a load off and request 1 asks for a new load after a release. For a plain
// load the states run 1, 2, 0 while content goes from 2 to 3.
GUEST_FUNCTION_EU(0x0016BAE0, 0x320, func_0016BAE0) {
    u32 cell = arg<0>(ctx);
    switch (LayoutCell::load_state.get(ctx, cell)) {
    case 3:
        // The release waits, one step after another, until func_00161100 answers nonzero; only
        // then are the groups given up.
        if (call(ctx, func_00161100, self, cell) == 0) return;
        call(ctx, func_00161590, self, cell);
        LayoutCell::content.set(ctx, cell, 1);
        // A load asked for during the release keeps the task alive: the next step finds load state
        // 1 and starts reading.
        if (LayoutCell::request.get(ctx, cell) == 1) {
            LayoutCell::load_state.set(ctx, cell, 1);
            LayoutCell::request.set(ctx, cell, 0);
        } else {
            LayoutCell::load_state.set(ctx, cell, 0);
            cell_end_task(ctx, cell, self);
        }
        return;
    case 2: {
        // The buffer is still being filled while the poll is nonzero, so neither the build nor a
        // cancel may touch or free it before this point.
        if (cell_source_poll(ctx, cell, self) != 0) return;
        u32 buf = LayoutCell::buffer.get(ctx, cell);
        // A cancelled read throws its data away unbuilt. The task is not ended here: the next step
        // finds load state 0 and ends it through the default case.
        if (LayoutCell::request.get(ctx, cell) == 3) {
            LayoutCell::request.set(ctx, cell, 0);
            LayoutCell::load_state.set(ctx, cell, 0);
            call(ctx, func_001004B0, self, buf);
            LayoutCell::buffer.set(ctx, cell, 0);
            return;
        }
        call(ctx, func_0014AA10, self, buf);
        cell_build_groups(ctx, cell, buf, self);
        // The entry's block can go as soon as the groups are built, because the steps after it
        // work from the cell's own fields and groups.
        call(ctx, func_001004B0, self, buf);
        LayoutCell::buffer.set(ctx, cell, 0);
        cell_textures(ctx, cell, self);
        cell_place(ctx, cell, self);
        if (LayoutCell::drawable_wanted.get(ctx, cell) != 0) cell_make_drawable(ctx, cell, self);
        LayoutCell::load_state.set(ctx, cell, 0);
        LayoutCell::content.set(ctx, cell, 3);
        cell_end_task(ctx, cell, self);
        return;
    }
    case 1:
        // Nothing has been read yet, so a cancel has no buffer to drop and goes straight to the
        // release state.
        if (LayoutCell::request.get(ctx, cell) == 3) {
            LayoutCell::load_state.set(ctx, cell, 3);
            LayoutCell::request.set(ctx, cell, 0);
            return;
        }
        // Another read is using the source, perhaps for another cell that shares it; the state
        // stays 1 and the next step asks again.
        if (cell_source_poll(ctx, cell, self) != 0) {
            LayoutCell::buffer.set(ctx, cell, 0);
            return;
        }
        {
            u32 b = cell_start_read(ctx, cell, self);
            LayoutCell::buffer.set(ctx, cell, b);
            if (b != 0) LayoutCell::load_state.set(ctx, cell, 2);  // else tried again next frame
        }
        return;
    // Reached with load state 0 after a cancelled read, and with any value above 3; a leftover
    // request is dropped along with the task.
    default:
        LayoutCell::request.set(ctx, cell, 0);
        LayoutCell::load_state.set(ctx, cell, 0);
        cell_end_task(ctx, cell, self);
        return;
    }
}

// Loads the cell without the task and returns only when the source is idle. Content is not written
// here: setting it to 3 is left to the build called through slot_build, as func_0016C280 does.
GUEST_FUNCTION_EU(0x0016C020, 0x110, func_0016C020) {
    u32 cell = arg<0>(ctx);
    // If the source is already busy, no read is started for this cell. The loop below then only
    // waits for the other read to end, and the cell is left unbuilt with its content unchanged, so
    // a later request can try again.
    u32 b = cell_source_poll(ctx, cell, self) == 0 ? cell_start_read(ctx, cell, self) : 0;
    LayoutCell::buffer.set(ctx, cell, b);
    for (;;) {
        // The wait has no time limit; the poll on each pass keeps the rest of the runtime served
        // while the read runs.
        poll(ctx);
        if (cell_source_poll(ctx, cell, self) == 0) break;
    }
    b = LayoutCell::buffer.get(ctx, cell);
    if (b == 0) {  // no read could be started: nothing to build from
        log_line("layout", "layout cell %08X: its entry could not be read at once: left unbuilt", cell);
        return;
    }
    call(ctx, func_0014AA10, self, b);
    vcall(ctx, cell, LayoutCell::vtable.offset, LayoutCell::slot_build, self, b);
    call(ctx, func_001004B0, self, LayoutCell::buffer.get(ctx, cell));
    LayoutCell::buffer.set(ctx, cell, 0);
}

// Builds a cell from an entry that is already fixed up, in the same order as state 2 of the task.
// The entry stays the caller's: func_0016C020 frees its buffer after the build returns.
GUEST_FUNCTION_EU(0x0016C280, 0x1A0, func_0016C280) {
    u32 cell = arg<0>(ctx);
    cell_build_groups(ctx, cell, arg<1>(ctx), self);
    cell_textures(ctx, cell, self);
    cell_place(ctx, cell, self);
    if (LayoutCell::drawable_wanted.get(ctx, cell) != 0) cell_make_drawable(ctx, cell, self);
    LayoutCell::content.set(ctx, cell, 3);
}

// Builds the groups alone; textures, placement, drawable and the content value are not touched.
GUEST_FUNCTION_EU(0x0016C460, 0x40, func_0016C460) { cell_build_groups(ctx, arg<0>(ctx), arg<1>(ctx), self); }

// Takes the cell back to content 0, so func_0016C130 ignores it until func_0016C420 gives it an
// entry again.
GUEST_FUNCTION_EU(0x0016C200, 0x80, func_0016C200) {
    u32 cell = arg<0>(ctx);
    LayoutCell::content.set(ctx, cell, 0);
    LayoutCell::source.set(ctx, cell, 0);
    LayoutCell::entry.set(ctx, cell, 0);
    LayoutCell::textures.set(ctx, cell, 0);
    LayoutCell::texture_count.set(ctx, cell, 0);
    call(ctx, func_001004B0, self, LayoutCell::buffer.get(ctx, cell));
    LayoutCell::buffer.set(ctx, cell, 0);
    u32 d = LayoutCell::drawable.get(ctx, cell);
    // The drawable was set up on group0, so it is deleted before func_00161590 releases the
    // groups. The argument 1 asks the destructor to free the block as well.
    if (d != 0) vcall(ctx, d, LayoutMeshDrawable::vtable.offset, LayoutMeshDrawable::slot_delete, self, 1u);
    LayoutCell::drawable.set(ctx, cell, 0);
    call(ctx, func_00161590, self, cell);
    u32 items = LayoutCell::task_items.get(ctx, cell);
    if (items != 0) {
        // The stored pointer lies 16 bytes into its heap block, so the block's start is what must
        // be freed: items at 0x1010 are freed as 0x1000.
        call(ctx, func_00100430, self, items - 16);
        LayoutCell::task_items.set(ctx, cell, 0);
    }
}

// Arguments are the cell, source, entry and content. Entry and content keep their low 16 bits, so
// an entry of 0x10002 is stored as 2. A content of 0 marks the cell empty and leaves the old
// source and entry words in place.
GUEST_FUNCTION_EU(0x0016C420, 0x20, func_0016C420) {
    u32 cell = arg<0>(ctx);
    LayoutCell::content.set(ctx, cell, (u16)arg<3>(ctx));
    if (LayoutCell::content.get(ctx, cell) == 0) return;
    LayoutCell::source.set(ctx, cell, arg<1>(ctx));
    LayoutCell::entry.set(ctx, cell, (u16)arg<2>(ctx));
}

// Releases the groups only; content, buffer and drawable stay as they are.
GUEST_FUNCTION_EU(0x0016C440, 0x20, func_0016C440) { call(ctx, func_00161590, self, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0016C1F0, 0x10, func_0016C1F0) { ret(ctx, 1); }
GUEST_FUNCTION_EU(0x0016D1F0, 0x10, func_0016D1F0) {}
GUEST_FUNCTION_EU(0x0016D200, 0x10, func_0016D200) { ret(ctx, cell_task_data); }
// This entry and the two after it are reached with the address of the task part. They step back to
// the start of the cell and jump on, leaving the other argument registers as they came.
GUEST_FUNCTION_EU(0x0016D250, 0x10, func_0016D250) {
    set_reg(ctx, A0, arg<0>(ctx) - LayoutCell::task);
    jump(ctx, func_0016BAE0);
}
GUEST_FUNCTION_EU(0x0016D260, 0x10, func_0016D260) {
    set_reg(ctx, A0, arg<0>(ctx) - LayoutCell::task);
    jump(ctx, func_0016D1F0);
}
GUEST_FUNCTION_EU(0x0016D270, 0x10, func_0016D270) {
    set_reg(ctx, A0, arg<0>(ctx) - LayoutCell::task);
    jump(ctx, func_0016D200);
}

// ---- The mesh drawable and the cell's forwarders ------------------------------------------------------
GUEST_FUNCTION_EU(0x0016B870, 0xE0, func_0016B870) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) return ret(ctx, 0);
    LayoutMeshDrawable::vtable.set(ctx, p, LayoutMeshDrawable::vt_drawable);
    st<u32>(ctx, p + 176, LayoutMeshDrawable::vt_stream);
    call_ptr(ctx, ld<u32>(ctx, LayoutMeshDrawable::vt_drawable + LayoutMeshDrawable::slot_release), self, p);
    st<u32>(ctx, p + 568, TestStatePart::vt_part);
    call(ctx, func_002B13D0, self, p + LayoutMeshDrawable::test, 0u);
    st<u32>(ctx, p + 472, BlendStatePart::vt_part);
    call(ctx, func_002B1020, self, p + LayoutMeshDrawable::blend, 0u);
    call(ctx, func_002A2540, self, p + LayoutMeshDrawable::stream, 0u);
    RootObject::vtable.set(ctx, p, RootObject::vt_root);
    call_ptr(ctx, ld<u32>(ctx, RootObject::vt_root + 12), self, p);
    // The low 16 bits are read as a signed number: 1 frees the block, while 0 and 0xFFFF (-1)
    // destroy the object and leave its memory alone. The address is returned either way.
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, p);
    ret(ctx, p);
}

namespace {
KV_INLINE bool cell_built(GuestContext* ctx, u32 cell) { return LayoutCell::content.get(ctx, cell) == 3; }
// A cell without a drawable answers 0, the same as a drawable whose method returned 0.
KV_INLINE u32 cell_drawable_call(GuestContext* ctx, u32 cell, u32 slot, u32 a, u32 self) {
    u32 d = LayoutCell::drawable.get(ctx, cell);
    return d != 0 ? vcall(ctx, d, LayoutMeshDrawable::vtable.offset, slot, self, a) : 0;
}
}  // namespace

GUEST_FUNCTION_EU(0x0016BE00, 0x30, func_0016BE00) {
    u32 d = LayoutCell::drawable.get(ctx, arg<0>(ctx));
    if (d != 0) call(ctx, func_001EF080, self, d, arg<1>(ctx), arg_f<0>(ctx));
}
GUEST_FUNCTION_EU(0x0016BE30, 0x30, func_0016BE30) {
    u32 d = LayoutCell::drawable.get(ctx, arg<0>(ctx));
    if (d != 0) call(ctx, func_001EF0C0, self, d, arg<1>(ctx), arg<2>(ctx));
}
// Calls before the cell is built are dropped and not remembered, so the caller has to repeat them
// once content is 3. The same holds for func_0016BE90, func_0016BF10 and func_0016BF70.
GUEST_FUNCTION_EU(0x0016BE60, 0x30, func_0016BE60) {
    if (cell_built(ctx, arg<0>(ctx))) call(ctx, func_00160F00, self, arg<0>(ctx), arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x0016BE90, 0x30, func_0016BE90) {
    if (cell_built(ctx, arg<0>(ctx))) call(ctx, func_001611A0, self, arg<0>(ctx), arg<1>(ctx) & 0xFFFF, arg<2>(ctx));
}
// Unlike its neighbours this one does not ask for content 3: the flag goes to the groups in any
// state, and to the drawable if there is one.
GUEST_FUNCTION_EU(0x0016BEC0, 0x50, func_0016BEC0) {
    u32 cell = arg<0>(ctx), flag = arg<1>(ctx);
    call(ctx, func_001612D0, self, cell, flag);
    cell_drawable_call(ctx, cell, LayoutMeshDrawable::slot_flag, flag, self);
}
// The groups and the drawable each keep their own record of the item, so both have to be told,
// here and in func_0016BF70.
GUEST_FUNCTION_EU(0x0016BF10, 0x60, func_0016BF10) {
    u32 cell = arg<0>(ctx), a = arg<1>(ctx);
    if (!cell_built(ctx, cell)) return;
    call(ctx, func_00161350, self, cell, a);
    cell_drawable_call(ctx, cell, LayoutMeshDrawable::slot_remove, a, self);
}
GUEST_FUNCTION_EU(0x0016BF70, 0x70, func_0016BF70) {
    u32 cell = arg<0>(ctx), a = arg<1>(ctx), n = arg<3>(ctx);
    if (!cell_built(ctx, cell)) return;
    call(ctx, func_00161440, self, cell, 0u, a, n);
    u32 d = LayoutCell::drawable.get(ctx, cell);
    if (d != 0) vcall(ctx, d, LayoutMeshDrawable::vtable.offset, LayoutMeshDrawable::slot_add, self, a, cell + LayoutCell::node);
}
// Answers 1 when func_00161100 is nonzero and no load is under way: content 1 or 3 gives 1,
// content 2 gives 0.
GUEST_FUNCTION_EU(0x0016BFE0, 0x40, func_0016BFE0) {
    u32 cell = arg<0>(ctx);
    if (call(ctx, func_00161100, self, cell) == 0) return ret(ctx, 0);
    ret(ctx, LayoutCell::content.get(ctx, cell) != 2 ? 1 : 0);
}

// ---- The package source ------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0016C4A0, 0x60, func_0016C4A0) {
    u32 s = arg<0>(ctx);
    if (PackageSource::file_index.get(ctx, s) == 0) return;
    // The result is not looked at: this is a single poll, not a wait. It comes before the package
    // is freed so that a finished read can still be closed.
    vcall(ctx, s, ResourcePackage::vtable.offset, PackageSource::slot_poll, self);
    call(ctx, func_00100430, self, PackageSource::package.get(ctx, s));
    PackageSource::package.set(ctx, s, 0);
    PackageSource::file_index.set(ctx, s, 0);
    call(ctx, func_00156AD0, self, s);
    // Cleared again after the base reset, so that the index is 0 at the end whatever the reset
    // writes.
    PackageSource::file_index.set(ctx, s, 0);
}

// Returns 1 while the load step still has work and 0 once it is done. The close happens inside the
// poll that returns 0, which is why cell_start_read can open the source right after such a poll.
GUEST_FUNCTION_EU(0x0016C500, 0x40, func_0016C500) {
    u32 s = arg<0>(ctx);
    if (call(ctx, func_00156B00, self, s) != 0) return ret(ctx, 1);
    call(ctx, func_00157110, self, s);
    ret(ctx, 0);
}

// ---- Kind objects ---------------------------------------------------------------------------------------------
namespace {
KV_INLINE void cell_kind_free(GuestContext* ctx, u32 o, u32 flags, u32 self) {
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, o);
}
// The holder's levels: its hook, the held object and buffer released, the base hook.
void cell_kind_holder_levels(GuestContext* ctx, u32 o, u32 self) {
    PackageObject::vtable.set(ctx, o, PackageDrawableObject::vt);
    PackageDrawableObject::set_vtable.set(ctx, o, PackageDrawableObject::vt_set);
    call_ptr(ctx, ld<u32>(ctx, PackageDrawableObject::vt + PackageObject::slot_release), self, o);
    PackageDrawableObject::set_vtable.set(ctx, o, LocatorSpriteSet::vt);
    call(ctx, func_00304BC0, self, o + PackageDrawableObject::set);
    PackageObject::vtable.set(ctx, o, PackageObject::vt);
    call_ptr(ctx, ld<u32>(ctx, PackageObject::vt + PackageObject::slot_release), self, o);
}
// A kind class on the holder: its own two vtables and hook first.
void cell_kind_destroy(GuestContext* ctx, u32 vtable, u32 self) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    PackageObject::vtable.set(ctx, o, vtable);
    PackageDrawableObject::set_vtable.set(ctx, o, vtable + 0x28);
    call_ptr(ctx, ld<u32>(ctx, vtable + PackageObject::slot_release), self, o);
    cell_kind_holder_levels(ctx, o, self);
    cell_kind_free(ctx, o, flags, self);
    ret(ctx, o);
}
// Reached with the address of the set part instead of the object. The address is moved back to the
// object's start and the flags argument passes through unchanged to the destructor.
KV_INLINE void cell_kind_entry(GuestContext* ctx, GuestFunction destructor) {
    set_reg(ctx, A0, arg<0>(ctx) - PackageDrawableObject::set);
    jump(ctx, destructor);
}
}  // namespace

GUEST_FUNCTION_EU(0x0016A210, 0xB0, func_0016A210) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    cell_kind_holder_levels(ctx, o, self);
    cell_kind_free(ctx, o, flags, self);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x0016A2C0, 0x10, func_0016A2C0) { st<u32>(ctx, arg<0>(ctx), arg<1>(ctx)); }

// Destroys a sprite set that stands alone, not inside a holder; the held object is released before
// the block may be freed.
GUEST_FUNCTION_EU(0x0016C540, 0x60, func_0016C540) {
    u32 s = arg<0>(ctx), flags = arg<1>(ctx);
    if (s == 0) return ret(ctx, 0);
    LocatorSpriteSet::vtable.set(ctx, s, LocatorSpriteSet::vt);
    call(ctx, func_00304BC0, self, s);
    cell_kind_free(ctx, s, flags, self);
    ret(ctx, s);
}

// The kinds differ only in the vtable address they pass, and these tables lie 0x40 bytes apart,
// which leaves room for the second one at +0x28.
GUEST_FUNCTION_EU(0x0016C5A0, 0xE0, func_0016C5A0) { cell_kind_destroy(ctx, DataAddr{0x004C9EF0}, self); }
GUEST_FUNCTION_EU(0x0016C680, 0xE0, func_0016C680) { cell_kind_destroy(ctx, DataAddr{0x004C9F30}, self); }
GUEST_FUNCTION_EU(0x0016C760, 0xE0, func_0016C760) { cell_kind_destroy(ctx, DataAddr{0x004C9F70}, self); }
GUEST_FUNCTION_EU(0x0016C840, 0xE0, func_0016C840) { cell_kind_destroy(ctx, DataAddr{0x004C9FB0}, self); }
GUEST_FUNCTION_EU(0x0016C920, 0xE0, func_0016C920) { cell_kind_destroy(ctx, DataAddr{0x004C9FF0}, self); }
GUEST_FUNCTION_EU(0x0016CA00, 0xE0, func_0016CA00) { cell_kind_destroy(ctx, DataAddr{0x004CA030}, self); }
GUEST_FUNCTION_EU(0x0016CAE0, 0xE0, func_0016CAE0) { cell_kind_destroy(ctx, DataAddr{0x004CA070}, self); }
GUEST_FUNCTION_EU(0x0016CBC0, 0xE0, func_0016CBC0) { cell_kind_destroy(ctx, DataAddr{0x004CA0B0}, self); }
GUEST_FUNCTION_EU(0x0016CCA0, 0xE0, func_0016CCA0) { cell_kind_destroy(ctx, DataAddr{0x004CA0F0}, self); }
GUEST_FUNCTION_EU(0x0016CD80, 0xE0, func_0016CD80) { cell_kind_destroy(ctx, DataAddr{0x004CA130}, self); }
GUEST_FUNCTION_EU(0x0016CE60, 0xE0, func_0016CE60) { cell_kind_destroy(ctx, DataAddr{0x004CA170}, self); }
GUEST_FUNCTION_EU(0x0016CF40, 0xE0, func_0016CF40) { cell_kind_destroy(ctx, DataAddr{0x004CA1B0}, self); }
GUEST_FUNCTION_EU(0x0016D020, 0xE0, func_0016D020) { cell_kind_destroy(ctx, DataAddr{0x004CA1F0}, self); }
GUEST_FUNCTION_EU(0x0016D100, 0xE0, func_0016D100) { cell_kind_destroy(ctx, DataAddr{0x004CA230}, self); }
// These entries run downwards in address while their destructors run upwards: 0x0016D3E0 belongs
// to 0x0016C5A0 and 0x0016D310 to 0x0016D100. A wrong pairing would run another kind's release
// hook on the object.
GUEST_FUNCTION_EU(0x0016D3E0, 0x10, func_0016D3E0) { cell_kind_entry(ctx, func_0016C5A0); }
GUEST_FUNCTION_EU(0x0016D3D0, 0x10, func_0016D3D0) { cell_kind_entry(ctx, func_0016C680); }
GUEST_FUNCTION_EU(0x0016D3C0, 0x10, func_0016D3C0) { cell_kind_entry(ctx, func_0016C760); }
GUEST_FUNCTION_EU(0x0016D3B0, 0x10, func_0016D3B0) { cell_kind_entry(ctx, func_0016C840); }
GUEST_FUNCTION_EU(0x0016D3A0, 0x10, func_0016D3A0) { cell_kind_entry(ctx, func_0016C920); }
GUEST_FUNCTION_EU(0x0016D390, 0x10, func_0016D390) { cell_kind_entry(ctx, func_0016CA00); }
GUEST_FUNCTION_EU(0x0016D380, 0x10, func_0016D380) { cell_kind_entry(ctx, func_0016CAE0); }
GUEST_FUNCTION_EU(0x0016D370, 0x10, func_0016D370) { cell_kind_entry(ctx, func_0016CBC0); }
GUEST_FUNCTION_EU(0x0016D360, 0x10, func_0016D360) { cell_kind_entry(ctx, func_0016CCA0); }
GUEST_FUNCTION_EU(0x0016D350, 0x10, func_0016D350) { cell_kind_entry(ctx, func_0016CD80); }
GUEST_FUNCTION_EU(0x0016D340, 0x10, func_0016D340) { cell_kind_entry(ctx, func_0016CE60); }
GUEST_FUNCTION_EU(0x0016D330, 0x10, func_0016D330) { cell_kind_entry(ctx, func_0016CF40); }
GUEST_FUNCTION_EU(0x0016D320, 0x10, func_0016D320) { cell_kind_entry(ctx, func_0016D020); }
GUEST_FUNCTION_EU(0x0016D310, 0x10, func_0016D310) { cell_kind_entry(ctx, func_0016D100); }

}  // namespace guest
