// The resource slot table: archive files read once into a shared table of 24 reference-counted
// records, completed by polling and freed by their last holder. The European program only.
#include "guest/base_objects/base_objects.h"

namespace guest {

GUEST_DECLARE_EU(func_00157510);  // ArchiveFile: open by index

u32 slot_table_record(GuestContext* ctx, s32 slot) {
    u32 table = ld<u32>(ctx, resource_slot_table_ptr);
    if (table == 0 || slot < 0) return 0;
    if (KV_UNLIKELY(slot >= (s32)ResourceSlotTable::records)) {
        static bool logged = false;
        if (!logged) log_line("guest", "resource slot %d lies outside the table's 24; taken as no slot", slot);
        logged = true;
        return 0;
    }
    return table + ResourceSlotTable::record_size * (u32)slot;
}

void slot_table_complete(GuestContext* ctx, u32 record, u32 self) {
    vcall(ctx, ResourceSlotTable::loader.get(ctx, record), ArchiveFile::vtable.offset, ArchiveFile::slot_close, self);
    u32 loader = ResourceSlotTable::loader.get(ctx, record);
    if (loader != 0) vcall(ctx, loader, ArchiveFile::vtable.offset, ArchiveFile::slot_delete, self, 1u);
    ResourceSlotTable::loader.set(ctx, record, 0);
}

// True while the record's read runs; a finished read is completed.
bool slot_table_poll_record(GuestContext* ctx, u32 record, u32 self) {
    u32 loader = ResourceSlotTable::loader.get(ctx, record);
    if (loader == 0) return false;
    if (vcall(ctx, loader, ArchiveFile::vtable.offset, ArchiveFile::slot_poll, self) != 0) return true;
    slot_table_complete(ctx, record, self);
    return false;
}

// Records in order up to the first whose read runs; those before it are completed.
bool slot_table_poll_all(GuestContext* ctx, u32 self) {
    u32 table = ld<u32>(ctx, resource_slot_table_ptr);
    if (table == 0) return false;
    for (u32 i = 0; i < ResourceSlotTable::records; ++i) {
        poll(ctx);
        if (slot_table_poll_record(ctx, table + ResourceSlotTable::record_size * i, self)) return true;
    }
    return false;
}

void slot_table_release(GuestContext* ctx, s32 slot, u32 self) {
    u32 r = slot_table_record(ctx, slot);
    if (r == 0 || ResourceSlotTable::refs.get(ctx, r) == 0) return;
    s32 refs = ResourceSlotTable::refs.get(ctx, r) - 1;
    ResourceSlotTable::refs.set(ctx, r, refs);
    if (refs > 0) return;
    u32 loader = ResourceSlotTable::loader.get(ctx, r);
    if (loader != 0) vcall(ctx, loader, ArchiveFile::vtable.offset, ArchiveFile::slot_delete, self, 1u);
    ResourceSlotTable::loader.set(ctx, r, 0);
    ResourceSlotTable::file.set(ctx, r, 0);
    ResourceSlotTable::user.set(ctx, r, 0);
    ResourceSlotTable::refs.set(ctx, r, 0);
    call(ctx, func_00100430, self, ResourceSlotTable::data.get(ctx, r));
    ResourceSlotTable::data.set(ctx, r, 0);
    st<s32>(ctx, resource_slot_in_use, ld<s32>(ctx, resource_slot_in_use) - 1);
}

// Frees the table once no record is in use.
void slot_table_dispose(GuestContext* ctx, u32 self) {
    u32 table = ld<u32>(ctx, resource_slot_table_ptr);
    if (table == 0 || ld<s32>(ctx, resource_slot_in_use) != 0) return;
    call(ctx, func_00100430, self, table - 16);
    st<u32>(ctx, resource_slot_table_ptr, 0);
}

GUEST_FUNCTION_EU(0x00322000, 0x260, func_00322000) {
    if (ld<u32>(ctx, resource_slot_table_ptr) != 0) return;
    st<s32>(ctx, resource_slot_in_use, 0);
    u32 block = base_objects_need(ctx, call(ctx, func_00100530, self, ResourceSlotTable::block_size), "func_00322000",
                                  ResourceSlotTable::block_size);
    u32 table = call(ctx, func_00102580, self, block, 0x00322260u, 0u, ResourceSlotTable::record_size,
                     ResourceSlotTable::records);
    st<u32>(ctx, resource_slot_table_ptr, table);
    for (u32 i = 0; i < ResourceSlotTable::records; ++i) {
        poll(ctx);
        u32 r = table + ResourceSlotTable::record_size * i;
        ResourceSlotTable::loader.set(ctx, r, 0);
        ResourceSlotTable::refs.set(ctx, r, 0);
        ResourceSlotTable::file.set(ctx, r, 0);
        ResourceSlotTable::data.set(ctx, r, 0);
        ResourceSlotTable::user.set(ctx, r, 0);
    }
}

// Record constructor of the table's array construction.
GUEST_FUNCTION_EU(0x00322260, 0x10, func_00322260) {
    u32 r = arg<0>(ctx);
    ResourceSlotTable::loader.set(ctx, r, 0);
    ResourceSlotTable::data.set(ctx, r, 0);
    ret(ctx, r);
}

// Acquire: the first record holding the file is shared; the walk stops at the first free record,
// so a holder of the file behind it is not found and the file is read again there.
GUEST_FUNCTION_EU(0x00321EA0, 0xF0, func_00321EA0) {
    s32 file = arg<0, s32>(ctx);
    u32 option = arg<1>(ctx);
    u32 table = ld<u32>(ctx, resource_slot_table_ptr);
    if (file == 0 || table == 0) {
        ret(ctx, (u32)-1);
        return;
    }
    s32 free_slot = -1;
    for (u32 i = 0; i < ResourceSlotTable::records; ++i) {
        poll(ctx);
        u32 r = table + ResourceSlotTable::record_size * i;
        if (ResourceSlotTable::file.get(ctx, r) == file) {
            ResourceSlotTable::refs.set(ctx, r, ResourceSlotTable::refs.get(ctx, r) + 1);
            ret(ctx, i);
            return;
        }
        if (ResourceSlotTable::file.get(ctx, r) == 0) {
            free_slot = (s32)i;
            break;
        }
    }
    if (free_slot < 0) {
        ret(ctx, (u32)-1);
        return;
    }
    call(ctx, func_00321D50, self, table + ResourceSlotTable::record_size * (u32)free_slot, (u32)file, option);
    st<s32>(ctx, resource_slot_in_use, ld<s32>(ctx, resource_slot_in_use) + 1);
    ret(ctx, (u32)free_slot);
}

// Load one record: a new loader opens the file and reads it whole into a buffer of its size. The
// open is the archive file's open by index: the file's table slot +12 is its open by name, which
// its other callers pass names to, and a file index handed to it would open nothing.
GUEST_FUNCTION_EU(0x00321D50, 0x150, func_00321D50) {
    u32 r = arg<0>(ctx);
    u32 file = arg<1>(ctx);
    u32 option = arg<2>(ctx);
    ResourceSlotTable::user.set(ctx, r, 0);
    ResourceSlotTable::refs.set(ctx, r, 1);
    ResourceSlotTable::file.set(ctx, r, (s32)file);
    u32 loader = base_objects_need(ctx, call(ctx, func_00100670, self, ArchiveFile::size_of), "func_00321D50",
                                   ArchiveFile::size_of);
    call(ctx, func_00157630, self, loader);
    ResourceSlotTable::loader.set(ctx, r, loader);
    // The loader is a plain ArchiveFile, whose slot +12 is its open by name: a file index given
    // there would name no file and nothing would load. The archive file's open by index takes it.
    call(ctx, func_00157510, self, loader, file);
    u32 size = vcall(ctx, loader, ArchiveFile::vtable.offset, ArchiveFile::slot_size, self);
    u32 data = call(ctx, option == 0 ? func_00100530 : func_00100320, self, size);
    ResourceSlotTable::data.set(ctx, r, base_objects_need(ctx, data, "func_00321D50", size));
    vcall(ctx, loader, ArchiveFile::vtable.offset, ArchiveFile::slot_read, self, data, 0u, 0u);
    slot_table_poll_record(ctx, r, self);
}

// Fetch: the buffer as soon as it exists, also while the read still runs.
GUEST_FUNCTION_EU(0x00321A60, 0xC0, func_00321A60) {
    u32 r = slot_table_record(ctx, arg<0, s32>(ctx));
    if (r == 0) {
        ret(ctx, 0);
        return;
    }
    slot_table_poll_record(ctx, r, self);
    ret(ctx, ResourceSlotTable::refs.get(ctx, r) > 0 ? ResourceSlotTable::data.get(ctx, r) : 0u);
}

// Busy query of one slot, or of the whole table for a negative one.
GUEST_FUNCTION_EU(0x00321BE0, 0x170, func_00321BE0) {
    s32 slot = arg<0, s32>(ctx);
    if (slot < 0) {
        ret(ctx, slot_table_poll_all(ctx, self) ? 1u : 0u);
        return;
    }
    u32 r = slot_table_record(ctx, slot);
    ret(ctx, r != 0 && slot_table_poll_record(ctx, r, self) ? 1u : 0u);
}

// Completes every finished read; running ones stay.
GUEST_FUNCTION_EU(0x00321B20, 0xC0, func_00321B20) {
    u32 table = ld<u32>(ctx, resource_slot_table_ptr);
    if (ld<s32>(ctx, resource_slot_in_use) == 0 || table == 0) return;
    for (u32 i = 0; i < ResourceSlotTable::records; ++i) {
        poll(ctx);
        slot_table_poll_record(ctx, table + ResourceSlotTable::record_size * i, self);
    }
}

GUEST_FUNCTION_EU(0x003219B0, 0xB0, func_003219B0) { slot_table_release(ctx, arg<0, s32>(ctx), self); }

GUEST_FUNCTION_EU(0x00321930, 0x40, func_00321930) {
    u32 r = slot_table_record(ctx, arg<0, s32>(ctx));
    ret(ctx, r != 0 && ResourceSlotTable::refs.get(ctx, r) > 0 ? ResourceSlotTable::user.get(ctx, r) : 0u);
}

GUEST_FUNCTION_EU(0x00321970, 0x40, func_00321970) {
    u32 r = slot_table_record(ctx, arg<0, s32>(ctx));
    if (r != 0 && ResourceSlotTable::refs.get(ctx, r) > 0) ResourceSlotTable::user.set(ctx, r, (u16)arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x00321F90, 0x30, func_00321F90) {
    u32 r = slot_table_record(ctx, arg<0, s32>(ctx));
    ret(ctx, r != 0 ? (u32)ResourceSlotTable::file.get(ctx, r) : 0u);
}

GUEST_FUNCTION_EU(0x00321FC0, 0x40, func_00321FC0) { slot_table_dispose(ctx, self); }

}  // namespace guest
