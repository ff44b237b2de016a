// The sprite sheet loader: waits for its list's files, then makes a package view over entry 0's
// data and a 512 x 512 render-packet record and sets the owner's sprite set up from them.
#include "guest/base_objects/base_objects.h"

namespace guest {

// Meant to be called until it returns 0: while the list is busy it returns 1 and builds nothing.
// The packet record and the package view are each made once, with a zero field meaning not made
// yet. The second function takes this down again: it releases the list, deletes the view, frees
// the sprite set and clears each pointer as it goes.
GUEST_FUNCTION_EU(0x00320CF0, 0x340, func_00320CF0) {
    u32 l = arg<0>(ctx);
    if (slot_index_list_busy(ctx, l + SpriteSheetLoader::list, self)) {
        ret(ctx, 1);
        return;
    }
    if (SpriteSheetLoader::packets.get(ctx, l) == 0) {
        u32 rec = base_objects_need(ctx, call(ctx, func_00100670, self, SpriteSheetLoader::packets_size), "func_00320CF0",
                                    SpriteSheetLoader::packets_size);
        call(ctx, func_0014FE60, self, rec);
        SpriteSheetLoader::packets.set(ctx, l, rec);
        call(ctx, func_0014FCE0, self, rec, 512u, 512u, 0u, 1u);
        SpriteSheetLoader::flags.set(ctx, l, SpriteSheetLoader::flags.get(ctx, l) | SpriteSheetLoader::owns_packets);
    }
    // A nonzero package marks the setup as done, so later calls return 0 and the sprite set is not
    // set up twice.
    if (SpriteSheetLoader::package.get(ctx, l) != 0) {
        ret(ctx, 0);
        return;
    }
    u32 view = base_objects_need(ctx, call(ctx, func_00100670, self, SpriteSheetLoader::package_size), "func_00320CF0",
                                 SpriteSheetLoader::package_size);
    u32 data = 0;
    u32 entries = SlotIndexList::entries.get(ctx, l + SpriteSheetLoader::list);
    // Without an entry array, -1 goes to the lookup. If no record comes back, or its refs are not
    // above 0 after the poll, data stays 0 and the view is still built, over address 0.
    s32 slot = entries != 0 ? ld<s32>(ctx, entries) : -1;
    u32 r = slot_table_record(ctx, slot);
    if (r != 0) {
        slot_table_poll_record(ctx, r, self);
        if (ResourceSlotTable::refs.get(ctx, r) > 0) data = ResourceSlotTable::data.get(ctx, r);
    }
    call(ctx, func_00157630, self, view);
    st<u32>(ctx, view + ArchiveFile::vtable.offset, ResourcePackage::vt_package);
    call(ctx, func_001569F0, self, view, data);
    SpriteSheetLoader::package.set(ctx, l, view);
    call(ctx, func_0030FF60, self, SpriteSheetLoader::sprites.get(ctx, l), view, SpriteSheetLoader::packets.get(ctx, l), 0u);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00321030, 0x1E0, func_00321030) {
    u32 l = arg<0>(ctx);
    slot_index_list_release(ctx, l + SpriteSheetLoader::list, self);
    u32 view = SpriteSheetLoader::package.get(ctx, l);
    if (view != 0) vcall(ctx, view, ArchiveFile::vtable.offset, ArchiveFile::slot_delete, self, 1u);
    SpriteSheetLoader::package.set(ctx, l, 0);
    u32 sprites = SpriteSheetLoader::sprites.get(ctx, l);
    if (sprites != 0) {
        call(ctx, func_003102C0, self, sprites);
        call(ctx, func_001004B0, self, sprites);
    }
    SpriteSheetLoader::sprites.set(ctx, l, 0);
    u32 flags = SpriteSheetLoader::flags.get(ctx, l);
    // The flag is set only where the loader made the record itself, so a record that was already
    // present stays, pointer included.
    if (flags & SpriteSheetLoader::owns_packets) {
        u32 rec = SpriteSheetLoader::packets.get(ctx, l);
        if (rec != 0) vcall(ctx, rec, 28, 8, self, 1u);
        SpriteSheetLoader::packets.set(ctx, l, 0);
        SpriteSheetLoader::flags.set(ctx, l, flags & ~SpriteSheetLoader::owns_packets);
    }
}

}  // namespace guest
