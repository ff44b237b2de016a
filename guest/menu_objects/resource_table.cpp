// The resource table: loads whole archive files into numbered slots, tells whether reads still
// run, and hands out each slot's data unpacked (a CMPS block) and relocated (a script block).
#include "guest/menu_objects/menu_objects.h"
#include "guest/text_archive/text_archive.h"

namespace guest {

GUEST_DECLARE_EU(func_00157510);  // ArchiveFile: open by index

namespace {

constexpr u32 resource_loader_vptr = 16;  // the ArchiveFile's table pointer
constexpr u32 resource_slot_delete = 8, resource_slot_read = 20, resource_slot_poll = 24, resource_slot_size = 32;
constexpr u32 resource_archive_file_size = 20;
constexpr u32 resource_cmps_magic = 0x53504D43;  // "CMPS"

// The slot's pointer, or 0 for an index at or past the count (refused with one log line).
u32 resource_slot(GuestContext* ctx, u32 table, u32 slot, const char* what) {
    // Only the low 16 bits count, so 0x10002 means slot 2. The result is the address of the slot's
    // pointer, not of an entry, so callers still have to test what the slot holds.
    u32 i = slot & 0xFFFF;
    if (i < ResourceTable::count.get(ctx, table)) return ResourceTable::entries.get(ctx, table) + 4 * i;
    static bool logged;
    if (!logged)
        log_line("guest", "resource table 0x%08X: %s of slot %u, past its %u slots; refused", table, what, i,
                 ResourceTable::count.get(ctx, table));
    logged = true;
    return 0;
}

// Deletes the loader, frees the data buffer, frees the entry, then empties the slot so it can be
// loaded again. The caller must have checked the index and that the slots array exists. Blocks
// from func_00100530 (data) go back through func_00100430, and blocks from func_00100670 (entries)
// through func_001004B0; keep the pairs matched.
void resource_release(GuestContext* ctx, u32 table, u32 i, u32 self) {
    u32 at = ResourceTable::entries.get(ctx, table) + 4 * i;
    if (u32 e = ld<u32>(ctx, at)) {
        if (u32 loader = ResourceEntry::loader.get(ctx, e)) vcall(ctx, loader, resource_loader_vptr, resource_slot_delete, self, 1u);
        ResourceEntry::loader.set(ctx, e, 0);
        call(ctx, func_00100430, self, ResourceEntry::data.get(ctx, e));
        ResourceEntry::data.set(ctx, e, 0);
        call(ctx, func_001004B0, self, e);
    }
    st<u32>(ctx, at, 0);
}

}  // namespace

void menu_objects_out_of_memory(GuestContext* ctx, const char* what, u32 bytes) {
    fatal(ctx, "%s: the game heap has no block of %u bytes", what, bytes);
}

u32 menu_objects_alloc(GuestContext* ctx, GuestFunction allocator, u32 bytes, const char* what, u32 self) {
    u32 p = call(ctx, allocator, self, bytes);
    if (p == 0) menu_objects_out_of_memory(ctx, what, bytes);
    return p;
}

u32 menu_objects_scene_list(GuestContext* ctx, u32 self) {
    u32 scene = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    return scene != 0 ? scene + 672 : 0;
}

u32 menu_objects_package_entry(GuestContext* ctx, u32 view, u32 package, u32 index, u32 self) {
    package_view_build(ctx, view, ResourcePackage::vt_package, self);
    call(ctx, func_001569F0, self, view, package);
    // The address must be worked out while the view is still filled, before the two calls below.
    // Index 3, for example, adds the word at offsets + 12 to the base; the caller must pass an
    // index the package has.
    u32 entry = ResourcePackage::base.get(ctx, view) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, view) + 4 * index);
    call(ctx, func_00156AD0, self, view);
    call(ctx, func_001575C0, self, view, 0u);
    return entry;
}

// Allocates nothing: with count 0 the index check refuses a load until func_002DCAB0 has sized the
// table.
GUEST_FUNCTION_EU(0x002DCC30, 0x20, func_002DCC30) {
    u32 t = arg<0>(ctx);
    ResourceTable::vptr.set(ctx, t, ResourceTable::vt_table);
    ResourceTable::entries.set(ctx, t, 0);
    ResourceTable::count.set(ctx, t, 0);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x002DCAB0, 0x60, func_002DCAB0) {
    u32 t = arg<0>(ctx), n = arg<1>(ctx);
    ResourceTable::count.set(ctx, t, n);
    u32 entries = menu_objects_alloc(ctx, func_00100530, n * 4, "resource table slots", self);
    ResourceTable::entries.set(ctx, t, entries);
    // Zero marks an empty slot, and load, fetch and release branch on it, so the new memory has to
    // be cleared before they run.
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u32>(ctx, entries + 4 * i, 0);
    }
}

GUEST_FUNCTION_EU(0x002DC950, 0x160, func_002DC950) {
    u32 t = arg<0>(ctx), file = arg<1>(ctx), flags_at = arg<2>(ctx);
    u32 at = resource_slot(ctx, t, arg<3>(ctx), "load");
    // An occupied slot is left as it is; it has to be released before another file can go in.
    if (at == 0 || ld<u32>(ctx, at) != 0) return;
    u32 e = menu_objects_alloc(ctx, func_00100670, ResourceEntry::size, "resource table entry", self);
    ResourceEntry::loader.set(ctx, e, 0);
    ResourceEntry::data.set(ctx, e, 0);
    ResourceEntry::flags.set(ctx, e, 0);
    st<u32>(ctx, at, e);
    u32 loader = menu_objects_alloc(ctx, func_00100670, resource_archive_file_size, "resource table file", self);
    call(ctx, func_00157630, self, loader);
    ResourceEntry::loader.set(ctx, e, loader);
    if (ld<u8>(ctx, flags_at) & ResourceLoadFlags::variant_file) {
        // File index and shift are both taken as signed 16-bit values: file 300 with a shift of -4
        // opens 296.
        s16 shift = ld<s16>(ctx, variant_file_offsets + 2 * ld<u16>(ctx, variant_index));
        file = (u32)((s32)(s16)file + (s32)shift);
    }
    // The loader is a plain ArchiveFile, whose slot +12 is its open by name: a file index given
    // there would name no file and nothing would load. The archive file's open by index takes it.
    call(ctx, func_00157510, self, loader, file);
    // The size is asked for once the file is open, and the buffer must exist before the read
    // starts. The read may still run on return, so the data is not ready until func_002DC7D0 gives
    // 0 for this slot.
    u32 bytes = vcall(ctx, loader, resource_loader_vptr, resource_slot_size, self);
    u32 buffer = menu_objects_alloc(ctx, func_00100530, bytes, "resource table file buffer", self);
    ResourceEntry::data.set(ctx, e, buffer);
    vcall(ctx, loader, resource_loader_vptr, resource_slot_read, self, buffer, 0u, 0u);
    ResourceEntry::flags.set(ctx, e, ld<u8>(ctx, flags_at));
}

GUEST_FUNCTION_EU(0x002DC7B0, 0x20, func_002DC7B0) {
    u32 at = resource_slot(ctx, arg<0>(ctx), arg<1>(ctx), "present test");
    // A slot counts as present from the start of its load, so 1 does not mean that the read is
    // over.
    ret(ctx, at != 0 && ld<u32>(ctx, at) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002DC7D0, 0xE0, func_002DC7D0) {
    u32 t = arg<0>(ctx), which = arg<1>(ctx);
    u32 busy = 0, n = ResourceTable::count.get(ctx, t);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 e = ld<u32>(ctx, ResourceTable::entries.get(ctx, t) + 4 * i);
        // 0xFFFFFFFF asks about the whole table. Another value is compared in full, not cut to 16
        // bits, so one past the count matches no slot and gives 0.
        if (e == 0 || (which != 0xFFFFFFFFu && which != i)) continue;
        u32 loader = ResourceEntry::loader.get(ctx, e);
        if (loader == 0) continue;  // an entry without a file has no read to run
        // The single | makes the poll run for each matching loader even after busy is set. Only
        // the low byte of its answer counts.
        if (((u8)vcall(ctx, loader, resource_loader_vptr, resource_slot_poll, self) | busy) != 0) busy = 1;
    }
    ret(ctx, busy);
}

GUEST_FUNCTION_EU(0x002DC6A0, 0x110, func_002DC6A0) {
    u32 at = resource_slot(ctx, arg<0>(ctx), arg<1>(ctx), "fetch");
    u32 e = at != 0 ? ld<u32>(ctx, at) : 0;
    u32 loader = e != 0 ? ResourceEntry::loader.get(ctx, e) : 0;
    if (loader == 0) {
        ret(ctx, 0);  // an empty slot or one without a file has no data
        return;
    }
    // The answer is dropped and nothing waits here, so a caller makes sure beforehand that the
    // read is over.
    vcall(ctx, loader, resource_loader_vptr, resource_slot_poll, self);
    u32 data = ResourceEntry::data.get(ctx, e);
    if (ld<u32>(ctx, data) == resource_cmps_magic) {
        u32 bytes = ld<u32>(ctx, data + 8);
        u32 unpacked = menu_objects_alloc(ctx, func_00100530, bytes, "resource table unpacked data", self);
        // The packed block is the source, so it is freed only after unpacking. The entry then
        // points at the new buffer, which later fetches return and release frees.
        call(ctx, func_001735D0, self, data, unpacked);
        call(ctx, func_00100430, self, data);
        ResourceEntry::data.set(ctx, e, unpacked);
        data = unpacked;
    }
    u8 flags = ResourceEntry::flags.get(ctx, e);
    if (flags & ResourceLoadFlags::script_block) {
        // Relocation depends on where the block finally lies, so it follows unpacking. The mask
        // 0xFD then clears the bit of value 2 (flags 3 become 1), which keeps a later fetch from
        // relocating the block twice.
        call(ctx, func_0022B8A0, self, data);
        ResourceEntry::flags.set(ctx, e, (u8)(flags & 0xFD));
    }
    ret(ctx, data);
}

GUEST_FUNCTION_EU(0x002DC8B0, 0xA0, func_002DC8B0) {
    u32 t = arg<0>(ctx), i = arg<1>(ctx) & 0xFFFF;
    if (ResourceTable::entries.get(ctx, t) == 0 || i >= ResourceTable::count.get(ctx, t)) return;
    resource_release(ctx, t, i, self);
}

GUEST_FUNCTION_EU(0x002DCB10, 0x120, func_002DCB10) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    ResourceTable::vptr.set(ctx, t, ResourceTable::vt_table);
    // The slot index is 16 bits wide: a count past 65535 would never end the guest's loop.
    for (u32 i = 0; i < ResourceTable::count.get(ctx, t) && i < 0x10000; ++i) {
        poll(ctx);
        if (ResourceTable::entries.get(ctx, t) != 0) resource_release(ctx, t, i, self);
    }
    call(ctx, func_00100430, self, ResourceTable::entries.get(ctx, t));
    ResourceTable::entries.set(ctx, t, 0);
    ResourceTable::count.set(ctx, t, 0);
    // The low 16 bits are read as signed: 1 frees the table object itself, 0 leaves its memory to
    // the caller.
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

}  // namespace guest
