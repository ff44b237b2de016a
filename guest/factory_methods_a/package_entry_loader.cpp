// Package entry loaders: a file read in the background, then one record of element objects,
// animation sets and data copies built per step, so loading runs beside the game's frames.
#include "guest/factory_methods_a/package_entry_loader.h"

#include "guest/frame_core/frame_core.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

// Loads an archive file in the background and turns it into records a step at a time.
// func_001F1620 prepares the record table, func_001F13E0 or func_001F1300 opens the file and
// starts the read, and the owner then calls func_001F1230, which repeats func_001F1010 while the
// frame has time left. A step returns 1 while work remains and 0 once the file object is gone, so
// the file field doubles as the busy mark. A package read ends with func_001F16F0 building each
// record; a plain read just leaves its buffer in the loader for func_001F14C0 to free.
GUEST_DECLARE(func_00100430);     // game heap array release
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE(func_00100530);     // game heap array allocation
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_001022C0);     // array deletion
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(memcpy, 0x00127218);
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE2(func_0013FEC0, 0x0013FEC0, 0x001400A0);  // body of a model data block
GUEST_DECLARE2(func_0013FED0, 0x0013FED0, 0x001400B0);  // model data relocation
GUEST_DECLARE_EU(func_001400B0);  // model-data preparation
GUEST_DECLARE2(func_00150D60, 0x00150D60, 0x001518B0);  // 768-byte composite element constructor
GUEST_DECLARE2(func_00152580, 0x00152580, 0x001530D0);  // 960-byte composite element constructor
GUEST_DECLARE_EU(func_00155540);  // fill an AnimationSet from model data
GUEST_DECLARE_EU(func_001559F0);  // AnimationSet constructor
GUEST_DECLARE2(func_00156870, 0x00156870, 0x001573C0);  // ResourcePackage entry size
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // ResourcePackage attach
GUEST_DECLARE_EU(func_00156AA0);  // package magic test
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // ResourcePackage reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE2(func_002A78D0, 0x002A78D0, 0x002AA820);  // scan-line time since the frame began
GUEST_DECLARE_EU(func_002BFA70);  // 0 in the 50 Hz video mode

// A ResourcePackage in place: the ArchiveFile part, the package table, no package attached.
void package_view_build(GuestContext* ctx, u32 view, u32 ra) {
    // The constructor runs first to build the ArchiveFile part; then the table is switched to the
    // package's so that virtual calls reach its methods. The zeroed fields from +20 to +35 stand
    // for no attached package.
    call(ctx, func_00157630, ra, view);
    ResourcePackage::vtable.set(ctx, view, ResourcePackage::vt_package);
    st<u32>(ctx, view + 20, 0);
    st<u32>(ctx, view + 24, 0);
    st<u32>(ctx, view + 28, 0);
    st<u16>(ctx, view + 32, 0);
    st<u16>(ctx, view + 34, 0);
}

namespace {

void loader_drop_file(GuestContext* ctx, u32 loader, u32 ra) {
    u32 file = PackageEntryLoader::file.get(ctx, loader);
    // Argument 1 asks the destructor to free the object as well, which suits a file object from
    // the game heap. The zero stored next is what makes later steps return 0.
    if (file != 0) vcall(ctx, file, 16, 8, ra, 1u);
    PackageEntryLoader::file.set(ctx, loader, 0);
}

// Shared by both kinds of read: buffer_offset picks the loader field that receives the buffer (8
// package, 12 plain) and state picks the branch func_001F1010 will take.
void loader_start(GuestContext* ctx, u32 loader, u32 file_name, u32 buffer_offset, u32 state, u32 ra) {
    // Without a name no file object is made and the state is left alone; only the chosen buffer
    // field is cleared.
    if (file_name == 0) {
        st<u32>(ctx, loader + buffer_offset, 0);
        return;
    }
    u32 view = call(ctx, func_00100670, ra, ResourcePackage::size_of);
    if (view == 0) fatal(ctx, "package entry loader: no file object of %u bytes", ResourcePackage::size_of);
    package_view_build(ctx, view, ra);
    PackageEntryLoader::file.set(ctx, loader, view);
    // The open slot is fetched from the table's fixed address, the same table package_view_build
    // has just installed in the object. The file must be open before its size can be asked for,
    // and the size is needed for the buffer.
    call_ptr(ctx, ld<u32>(ctx, ResourcePackage::vt_package + ResourcePackage::slot_open), ra, view, file_name);
    u32 bytes = vcall(ctx, view, 16, ResourcePackage::slot_size, ra);
    u32 block = call(ctx, func_00100530, ra, bytes);
    st<u32>(ctx, loader + buffer_offset, block);
    if (block == 0) {
        // A read into no buffer would write through address 0: without one the read is not
        // started, and the file goes too, so that the loader's step reports it done (with nothing
        // built) where its owner would wait for a read that never comes.
        log_line("guest", "package entry loader: no read buffer of %u bytes; the read is not started", bytes);
        loader_drop_file(ctx, loader, ra);
        return;
    }
    // The state is set once the read has been started, so a refused start leaves it as it was.
    vcall(ctx, view, 16, ResourcePackage::slot_read, ra, block, 0u, 0u);
    PackageEntryLoader::state.set(ctx, loader, state);
}

// Builds record `index` from `data`; an index beyond the owner's table is refused.
void loader_build(GuestContext* ctx, u32 loader, u32 index, u32 data, u32 ra) {
    // The number of entries comes from the file while the table size was fixed by the owner. A
    // refused entry is skipped, and the step still moves on, so loading comes to an end.
    if (index >= PackageEntryLoader::count.get(ctx, loader)) {
        static bool logged = false;
        if (!logged) log_line("guest", "package entry loader: entry %u beyond its %u records skipped", index,
                              PackageEntryLoader::count.get(ctx, loader));
        logged = true;
        return;
    }
    u32 record = PackageEntryLoader::records.get(ctx, loader) + PackageEntryRecord::size * index;
    // Replaces the -1 of an empty record; the number is also the key that func_001F0FC0 compares.
    // Record 3 starts 84 bytes into the table.
    PackageEntryRecord::index.set(ctx, record, (s32)index);
    call(ctx, func_001F16F0, ra, record, data);
}

// Ends a package load. The copies made for entry types 1 to 3 are separate blocks, so they do not
// depend on the buffer freed here.
void loader_finish(GuestContext* ctx, u32 loader, u32 ra) {
    call(ctx, func_001004B0, ra, PackageEntryLoader::package_buffer.get(ctx, loader));
    PackageEntryLoader::package_buffer.set(ctx, loader, 0);
    loader_drop_file(ctx, loader, ra);
    PackageEntryLoader::state.set(ctx, loader, 0);
}

// Gives the record its own block, which its destructor later frees with the array release. A
// failed allocation stops the program, so the result is not tested by callers.
u32 loader_copy(GuestContext* ctx, u32 data, u32 bytes, u32 ra) {
    u32 block = call(ctx, func_00100530, ra, bytes);
    if (block == 0) fatal(ctx, "package entry record: no copy of %u bytes", bytes);
    call(ctx, memcpy, ra, block, data, bytes);
    return block;
}

}  // namespace

// Advances the load by one stage or one record. A return of 1 means call again, and 0 means
// nothing is loading any more.
GUEST_FUNCTION_EU(0x001F1010, 0x220, func_001F1010) {
    u32 loader = arg<0>(ctx);
    u32 file = PackageEntryLoader::file.get(ctx, loader);
    if (file == 0) return ret(ctx, 0);
    switch (PackageEntryLoader::state.get(ctx, loader)) {
    case 4:
        // A plain read needs no building: once it is over only the file object goes, and the bytes
        // stay in plain_buffer.
        if (vcall(ctx, file, 16, ResourcePackage::slot_reading, self) != 0) return ret(ctx, 1);
        vcall(ctx, file, 16, ResourcePackage::slot_finish, self);
        loader_drop_file(ctx, loader, self);
        PackageEntryLoader::state.set(ctx, loader, 0);
        return ret(ctx, 0);
    case 1:
        if (vcall(ctx, file, 16, ResourcePackage::slot_reading, self) != 0) return ret(ctx, 1);
        vcall(ctx, file, 16, ResourcePackage::slot_finish, self);
        // The buffer can be attached only when the read is over, since the package tables are
        // found in it. No record is built in this step; that starts with the next one.
        call(ctx, func_001569F0, self, file, PackageEntryLoader::package_buffer.get(ctx, loader));
        PackageEntryLoader::next.set(ctx, loader, 0);
        PackageEntryLoader::state.set(ctx, loader, 2);
        return ret(ctx, 1);
    case 2: {
        u32 first = ResourcePackage::base.get(ctx, file) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, file));
        // The first entry decides the layout. If it is not itself a package, the whole file
        // describes a single record, so the buffer is built as one and the load ends at once.
        if (call(ctx, func_00156AA0, self, first) == 0) {
            u32 index = PackageEntryLoader::next.get(ctx, loader);
            loader_build(ctx, loader, index, PackageEntryLoader::package_buffer.get(ctx, loader), self);
            PackageEntryLoader::next.set(ctx, loader, index + 1);
            loader_finish(ctx, loader, self);
            return ret(ctx, 0);
        }
        // Here each entry is a package of its own and gives one record. The fall-through builds
        // the first in this same step.
        PackageEntryLoader::state.set(ctx, loader, 3);
        [[fallthrough]];
    }
    case 3: {
        u32 index = PackageEntryLoader::next.get(ctx, loader);
        u32 data = ResourcePackage::base.get(ctx, file) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, file) + 4 * index);
        loader_build(ctx, loader, index, data, self);
        PackageEntryLoader::next.set(ctx, loader, index + 1);
        // With 3 entries the steps for indexes 0 and 1 return 1, and the step for index 2 finishes
        // the load and returns 0.
        if (index + 1 < ResourcePackage::count.get(ctx, file)) return ret(ctx, 1);
        loader_finish(ctx, loader, self);
        return ret(ctx, 0);
    }
    default:
        return ret(ctx, 1);
    }
}

// Steps while the frame timer is below 80 % of one frame's visible lines (two at 30 fps).
GUEST_FUNCTION_EU(0x001F1230, 0xD0, func_001F1230) {
    u32 loader = arg<0>(ctx);
    if (PackageEntryLoader::file.get(ctx, loader) == 0) return ret(ctx, 0);
    u32 system = call(ctx, func_00139590, self);
    u32 factor = SystemObject::request_30fps.get(ctx, system) != 0 ? 2 : 1;
    u32 lines = call(ctx, func_002BFA70, self) != 0 ? 240 : 256;
    // Multiplying before dividing keeps the precision. The limits are 192 lines for 240, 204 for
    // 256 (204.8 cut down), and 384 and 409 when the frame lasts twice as long.
    u32 limit = lines * factor * 80 / 100;
    u32 r = 1;
    while (r != 0) {
        poll(ctx);
        // The time is tested before a step, not during one, so a step begun just under the limit
        // may run past it. If the frame is already late no step runs and the 1 set above is
        // returned, telling the owner to come back.
        if (call(ctx, func_002A78D0, self) >= limit) break;
        r = call(ctx, func_001F1010, self, loader);
    }
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x001F1300, 0xE0, func_001F1300) {
    // Offset 12 is plain_buffer, and state 4 has the step stop after the read.
    loader_start(ctx, arg<0>(ctx), arg<1>(ctx), 12, 4, self);
}

GUEST_FUNCTION_EU(0x001F13E0, 0xE0, func_001F13E0) {
    // Offset 8 is package_buffer, and state 1 leads on to attaching the package and building
    // records.
    loader_start(ctx, arg<0>(ctx), arg<1>(ctx), 8, 1, self);
}

GUEST_FUNCTION_EU(0x001F14C0, 0x80, func_001F14C0) {
    u32 loader = arg<0>(ctx);
    PackageEntryLoader::count.set(ctx, loader, 0);
    PackageEntryLoader::next.set(ctx, loader, 0);
    // The deletion is given func_001F1540 as the record destructor, so the elements, animation
    // sets and copies held by the records go with the table.
    call(ctx, func_001022C0, self, PackageEntryLoader::records.get(ctx, loader), 0x001F1540u);
    PackageEntryLoader::records.set(ctx, loader, 0);
    // The file object goes before the buffers, because it reads into one and, once attached, has
    // its package in it.
    loader_drop_file(ctx, loader, self);
    call(ctx, func_001004B0, self, PackageEntryLoader::package_buffer.get(ctx, loader));
    PackageEntryLoader::package_buffer.set(ctx, loader, 0);
    call(ctx, func_001004B0, self, PackageEntryLoader::plain_buffer.get(ctx, loader));
    PackageEntryLoader::plain_buffer.set(ctx, loader, 0);
}

// Serves both a record inside the table and one allocated alone: the low half of the flags, taken
// as signed, decides whether the record's own memory is freed. 1 frees it; 0 and 0xFFFF (-1) do
// not.
GUEST_FUNCTION_EU(0x001F1540, 0xE0, func_001F1540) {
    u32 record = arg<0>(ctx);
    u32 flags = arg<1>(ctx);
    if (record == 0) return ret(ctx, 0);
    PackageEntryRecord::index.set(ctx, record, -1);
    struct Owned {
        u32 offset, vtable;  // vtable 0: a plain block
        GuestFunction release;
    };
    // Each row must match how func_001F16F0 filled that field. Objects are destroyed through the
    // table pointer at the given offset; the two copies go to the array release because
    // loader_copy used the array allocation, and the header to the plain release.
    const Owned owned[] = {
        {4, 276, nullptr}, {8, 12, nullptr}, {12, 0, func_00100430},
        {16, 44, nullptr}, {20, 0, func_00100430}, {24, 0, func_001004B0},
    };
    for (const Owned& o : owned) {  // no poll: six host constants
        u32 p = ld<u32>(ctx, record + o.offset);
        if (o.release != nullptr) call(ctx, o.release, self, p);
        else if (p != 0) vcall(ctx, p, o.vtable, 8, self, 1u);
        // Zeroing each field once its content is gone keeps a second pass from releasing it again.
        st<u32>(ctx, record + o.offset, 0);
    }
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, record);
    ret(ctx, record);
}

GUEST_FUNCTION_EU(0x001F1620, 0xA0, func_001F1620) {
    u32 loader = arg<0>(ctx);
    u32 count = arg<1>(ctx);
    PackageEntryLoader::file.set(ctx, loader, 0);
    PackageEntryLoader::package_buffer.set(ctx, loader, 0);
    PackageEntryLoader::plain_buffer.set(ctx, loader, 0);
    PackageEntryLoader::next.set(ctx, loader, 0);
    PackageEntryLoader::count.set(ctx, loader, count);
    // Room for the records plus 16 bytes for the array construction: 10 records ask for 296. The
    // table begins at the address the construction returns, not at the block.
    u32 block = call(ctx, func_00100530, self, count * PackageEntryRecord::size + 16);
    u32 first = call(ctx, func_00102580, self, block, 0x001F16C0u, 0x001F1540u, PackageEntryRecord::size, count);
    PackageEntryLoader::records.set(ctx, loader, first);
}

GUEST_FUNCTION_EU(0x001F16C0, 0x30, func_001F16C0) {
    u32 record = arg<0>(ctx);
    PackageEntryRecord::index.set(ctx, record, -1);
    // The destructor reads these six fields, so they must be 0 until something is built into them.
    for (u32 o = 4; o < PackageEntryRecord::size; o += 4) st<u32>(ctx, record + o, 0);  // no poll: six words
    ret(ctx, record);
}

// Opens the entry as a package through a temporary view and sorts its sub-entries by type into the
// record's fields. Types above 3 are passed over, and a field whose type does not occur keeps its
// earlier value.
GUEST_FUNCTION_EU(0x001F16F0, 0x340, func_001F16F0) {
    u32 record = arg<0>(ctx);
    u32 data = arg<1>(ctx);
    Frame f(ctx, 0x40);
    u32 view = f.at(0x10);
    // The view's fields end at 0x10 + 36 = 0x34, so this word does not overlap them.
    u32 index_word = f.at(0x38);  // the entry size reads its index through memory
    package_view_build(ctx, view, self);
    call(ctx, func_001569F0, self, view, data);
    u32 types = ResourcePackage::types.get(ctx, view);
    // A package without a type table has no typed sub-entries to build.
    u32 count = types != 0 ? ResourcePackage::count.get(ctx, view) : 0;
    for (u32 j = 0; j < count; ++j) {
        poll(ctx);
        u32 sub = ResourcePackage::base.get(ctx, view) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, view) + 4 * j);
        // The type table runs parallel to the offset table, with 2 bytes per entry against 4.
        switch (ld<u16>(ctx, types + 2 * j)) {
        case 0: {
            // Relocation comes before the body is looked up and read. The halfword at +12 of the
            // body then chooses the element: 1 gives the 768-byte kind, anything else the 960-byte
            // kind.
            call(ctx, func_0013FED0, self, sub);
            u32 body = call(ctx, func_0013FEC0, self, sub);
            if (ld<u16>(ctx, body + 12) == 1) {
                u32 element = call(ctx, func_00100670, self, 768u);
                if (element != 0) element = call(ctx, func_00150D60, self, element, 1u);
                // A failed allocation is tolerated here: the field becomes 0 and the set-up call
                // is skipped.
                PackageEntryRecord::element2.set(ctx, record, element);
                if (element != 0) vcall(ctx, element, 12, 12, self, sub, 1u, 1u);
            } else {
                u32 element = call(ctx, func_00100670, self, 960u);
                if (element != 0) element = call(ctx, func_00152580, self, element, 1u);
                PackageEntryRecord::element.set(ctx, record, element);
                if (element != 0) vcall(ctx, element, 276, 124, self, sub, 1u);
            }
            break;
        }
        case 1: {
            st<u32>(ctx, index_word, j);
            u32 bytes = call(ctx, func_00156870, self, view, index_word);
            u32 model = loader_copy(ctx, sub, bytes, self);
            PackageEntryRecord::model.set(ctx, record, model);
            u32 set = call(ctx, func_00100670, self, 64u);
            if (set != 0) set = call(ctx, func_001559F0, self, set);
            PackageEntryRecord::animation.set(ctx, record, set);
            // The copy is prepared before the animation set is filled from it, and it is prepared
            // even when no set could be allocated.
            call(ctx, func_001400B0, self, model);
            if (set != 0) call(ctx, func_00155540, self, set, model);
            break;
        }
        case 2: {
            st<u32>(ctx, index_word, j);
            u32 bytes = call(ctx, func_00156870, self, view, index_word);
            PackageEntryRecord::data.set(ctx, record, loader_copy(ctx, sub, bytes, self));
            break;
        }
        case 3: {
            u32 block = call(ctx, func_00100670, self, 24u);
            if (block == 0) fatal(ctx, "package entry record: no header copy of 24 bytes");
            PackageEntryRecord::header.set(ctx, record, block);
            // Only the first 24 bytes are kept, whatever the entry's size.
            call(ctx, memcpy, self, block, sub, 24u);
            break;
        }
        default:
            break;
        }
    }
    // The view lies in this function's frame, so it is taken apart by hand, and the final
    // destructor gets 0 instead of 1 because there is no heap block to free.
    call(ctx, func_00156AD0, self, view);
    ResourcePackage::vtable.set(ctx, view, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, view);
    call(ctx, func_001575C0, self, view, 0u);
}

}  // namespace guest
