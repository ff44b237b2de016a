// Package entry look-ups: the data of one entry of an object's package, and a keyed record.
#include "guest/factory_methods_a/package_entry_loader.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

// Finds data in packages and record tables already in memory. func_001F0F00 opens a temporary view
// on an object's package to work out one entry's address, while func_001F0FC0 searches 28-byte
// records for a key; neither keeps any state between calls.
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // ResourcePackage attach
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // ResourcePackage reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor

GUEST_FUNCTION_EU(0x001F0F00, 0xC0, func_001F0F00) {
    u32 data = ld<u32>(ctx, arg<0>(ctx) + 12);
    // The index is a signed halfword, so 0xFFFF is -1 and gives 0, as does an index at or past the
    // package's count.
    s16 n = (s16)(arg<1>(ctx) & 0xFFFF);
    if (data == 0 || n < 0) return ret(ctx, 0);
    Frame f(ctx, 0x40);
    u32 view = f.at(0x10);
    package_view_build(ctx, view, self);
    call(ctx, func_001569F0, self, view, data);
    u32 found = 0;
    if ((u32)n < ResourcePackage::count.get(ctx, view))
        found = ResourcePackage::base.get(ctx, view) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, view) + 4 * (u32)n);
    // The address is worked out before the view is reset, as it needs the view's base and offset
    // table.
    ResourcePackage::vtable.set(ctx, view, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, view);
    call(ctx, func_001575C0, self, view, 0u);
    ret(ctx, found);
}

GUEST_FUNCTION_EU(0x001F0FC0, 0x50, func_001F0FC0) {
    u32 table = arg<0>(ctx);
    s32 key = arg<1, s32>(ctx);
    // In a PackageEntryLoader these offsets are next and records, which limits the search to
    // entries already stepped through.
    s32 count = ld<s32>(ctx, table + 20);
    u32 records = ld<u32>(ctx, table + 24);
    s32 i = 0;
    for (; i < count; ++i) {
        poll(ctx);
        if (ld<s32>(ctx, records + 28 * (u32)i) == key) break;
    }
    // A key that is not found gives the address just past the last record, not 0.
    ret(ctx, records + 28 * (u32)(i > 0 ? i : 0));
}

}  // namespace guest
