// RecordObjectSet: one scene described by one resource package. Its constructor, its three
// resets and the read of its package file; and the small helpers the folder shares.
#include "guest/random_records/random_records.h"

namespace guest {

void delete_member(GuestContext* ctx, u32 at, u32 vtable_offset, u32 self) {
    u32 o = ld<u32>(ctx, at);
    if (o != 0) vcall(ctx, o, vtable_offset, 8, self, 1u);
    st<u32>(ctx, at, 0);
}

u32 cue_actor(GuestContext* ctx, u32 table, u32 cue) {
    u32 slot = ActorCue::slot.get(ctx, cue);
    if (slot < 12) return cue_table_actor(ctx, table, slot);
    static bool told = false;
    if (!told) log_line("scene", "actor cue %08X names slot %u of a table of 12: no actor (told once)", cue, slot);
    told = true;
    return 0;
}

GUEST_FUNCTION_EU(0x0019B430, 0xE0, func_0019B430) {
    u32 set = arg<0>(ctx);
    RecordSet::vtable.set(ctx, set, RecordSet::vt_set);
    call(ctx, func_00157630, self, set);
    ResourcePackage::vtable.set(ctx, set, ResourcePackage::vt_package);
    ResourcePackage::offsets.set(ctx, set, 0);
    ResourcePackage::base.set(ctx, set, 0);
    ResourcePackage::types.set(ctx, set, 0);
    ResourcePackage::count.set(ctx, set, 0);
    ResourcePackage::flags.set(ctx, set, 0);
    RecordSet::timing.set(ctx, set, 0);
    for (u32 off = 56; off <= 108; off += 4) st<u32>(ctx, set + off, 0);  // no poll: fourteen words
    RecordSet::table.set(ctx, set, 0);
    RecordSet::object_list.set(ctx, set, 0);
    RecordSet::build_flags.set(ctx, set, 0);
    for (u32 off = 156; off <= 180; off += 4) st<u32>(ctx, set + off, 0);  // no poll: seven words
    for (u32 off = 192; off <= 195; ++off) st<u8>(ctx, set + off, 0);  // no poll: four bytes
    RecordSet::first_step.set(ctx, set, 1);
    RecordSet::bound_flag.set(ctx, set, 0);
    RecordSet::started.set(ctx, set, 0);
    ret(ctx, set);
}

GUEST_FUNCTION_EU(0x0019A320, 0x40, func_0019A320) {
    u32 set = arg<0>(ctx);
    for (u32 off = 152; off >= 134; off -= 2) st<u16>(ctx, set + off, 0);  // no poll: ten counts
    static const u32 cleared[5] = {184, 188, 112, 116, 120};
    for (u32 off : cleared) st<u32>(ctx, set + off, 0);  // no poll: five words
}

GUEST_FUNCTION_EU(0x0019A1F0, 0xA0, func_0019A1F0) {
    u32 set = arg<0>(ctx);
    vcall(ctx, set, RecordSet::vtable.offset, RecordSet::slot_release_parts, self);
    if (RecordSet::owns_list.get(ctx, set) != 0) {
        delete_member(ctx, set + RecordSet::list0.offset, PoolOwner::vtable.offset, self);
        RecordSet::owns_list.set(ctx, set, 0);
    }
    for (u32 k = 0; k < 3; ++k) st<u32>(ctx, set + RecordSet::lists + 4 * k, 0);  // no poll: three lists
    delete_member(ctx, set + RecordSet::bound.offset, 224, self);
    RecordSet::owner2.set(ctx, set, 0);
    RecordSet::holder.set(ctx, set, 0);
    RecordSet::context.set(ctx, set, 0);
    RecordSet::object_list.set(ctx, set, 0);
}

GUEST_FUNCTION_EU(0x0019A360, 0x50, func_0019A360) {
    u32 set = arg<0>(ctx);
    vcall(ctx, set, RecordSet::vtable.offset, RecordSet::slot_reset_a, self);
    vcall(ctx, set, RecordSet::vtable.offset, RecordSet::slot_reset_b, self);
    RecordSet::start_offset.set(ctx, set, 0.0f);
    RecordSet::clock.set(ctx, set, 0.0f);
}

GUEST_FUNCTION_EU(0x0019A0F0, 0x90, func_0019A0F0) {
    u32 set = arg<0>(ctx);
    u32 file = ld<u32>(ctx, arg<1>(ctx));
    if (file == 0) return;
    vcall(ctx, set, ResourcePackage::vtable.offset, ResourcePackage::slot_open, self, file);
    u32 bytes = vcall(ctx, set, ResourcePackage::vtable.offset, ResourcePackage::slot_size, self);
    u32 buffer = call(ctx, func_00100320, self, bytes);
    RecordSet::read_buffer.set(ctx, set, buffer);
    if (buffer == 0) {
        // No read may start without its buffer: the file is closed again and the package is not
        // loadable, so the loading query hands nothing over.
        log_line("scene", "package file %u: the game heap has no %u bytes for it: not loadable", file, bytes);
        call(ctx, func_00156AD0, self, set);
        return;
    }
    vcall(ctx, set, ResourcePackage::vtable.offset, ResourcePackage::slot_read, self, buffer, 0u, 0u);
    RecordSet::owns_read.set(ctx, set, 1);
}

}  // namespace guest
