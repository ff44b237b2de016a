// The resource package view: an ArchiveFile that loads a package (magic, entry count, flags,
// offset table, optional type table) and looks its entries up by index, by type and by the
// n-th entry of a type.
#include "guest/text_archive/text_archive.h"

namespace guest {

namespace {
u16 package_type(GuestContext* ctx, u32 pkg, u32 i) { return ld<u16>(ctx, ResourcePackage::types.get(ctx, pkg) + 2 * i); }
bool package_has_magic(GuestContext* ctx, u32 data, u32 self) {
    return call(ctx, strncmp, self, data, package_magic, 3u) == 0;
}
}  // namespace

// Attach: the header is parsed without a look at the magic.
GUEST_FUNCTION2(0x001569F0, 0xB0, 0x00157540, 0xB0, func_001569F0) {
    u32 pkg = arg<0>(ctx), data = arg<1>(ctx);
    if (data != 0) ArchiveFile::buffer.set(ctx, pkg, data);
    u32 buffer = ArchiveFile::buffer.get(ctx, pkg);
    if (buffer == 0) return;
    ResourcePackage::base.set(ctx, pkg, buffer);
    u16 flags = ld<u16>(ctx, buffer + 6), count = ld<u16>(ctx, buffer + 4);
    ResourcePackage::flags.set(ctx, pkg, flags);
    ResourcePackage::count.set(ctx, pkg, count);
    u32 offsets = buffer + 8;
    ResourcePackage::offsets.set(ctx, pkg, offsets);
    if (flags & ResourcePackage::k_no_types) {
        ResourcePackage::types.set(ctx, pkg, 0);
    } else {
        u32 types = offsets + 4 * count;
        if (flags & ResourcePackage::k_closing_offset) types += 4;
        ResourcePackage::types.set(ctx, pkg, types);
    }
}

// Finish a load: once the read is over, a buffer that starts with the magic is attached once.
GUEST_FUNCTION_EU(0x00156B00, 0x90, func_00156B00) {
    u32 pkg = arg<0>(ctx);
    u32 busy = call(ctx, func_00157250, self, pkg);
    u32 buffer = ArchiveFile::buffer.get(ctx, pkg);
    if (busy == 0 && ResourcePackage::offsets.get(ctx, pkg) == 0 && buffer != 0 && package_has_magic(ctx, buffer, self))
        call(ctx, func_001569F0, self, pkg, 0u);
    ret(ctx, busy);
}

GUEST_FUNCTION2(0x00156AD0, 0x30, 0x00157620, 0x30, func_00156AD0) {
    u32 pkg = arg<0>(ctx);
    ResourcePackage::offsets.set(ctx, pkg, 0);
    ResourcePackage::types.set(ctx, pkg, 0);
    ResourcePackage::count.set(ctx, pkg, 0);
    call(ctx, func_00157590, self, pkg);
}

GUEST_FUNCTION_EU(0x00156AA0, 0x30, func_00156AA0) { ret(ctx, package_has_magic(ctx, arg<0>(ctx), self) ? 1 : 0); }

// Entry size, the index passed by address.
GUEST_FUNCTION2(0x00156870, 0x30, 0x001573C0, 0x30, func_00156870) {
    u32 pkg = arg<0>(ctx), i = ld<u32>(ctx, arg<1>(ctx));
    u32 offsets = ResourcePackage::offsets.get(ctx, pkg);
    ret(ctx, ld<u32>(ctx, offsets + 4 * (i + 1)) - ld<u32>(ctx, offsets + 4 * i));
}

// The (n + 1)-th entry of a type, in index order.
GUEST_FUNCTION2(0x001568A0, 0x90, 0x001573F0, 0x90, func_001568A0) {
    u32 pkg = arg<0>(ctx);
    u16 type = (u16)arg<1>(ctx);
    s16 n = (s16)arg<2>(ctx);
    u16 count = ResourcePackage::count.get(ctx, pkg);
    if (count == 0 || ResourcePackage::types.get(ctx, pkg) == 0) {
        ret(ctx, 0);
        return;
    }
    for (u16 i = 0; i < count; ++i) {
        poll(ctx);
        if (package_type(ctx, pkg, i) != type) continue;
        n = (s16)(n - 1);
        if (n < 0) {
            ret(ctx, package_entry(ctx, pkg, i));
            return;
        }
    }
    ret(ctx, 0);
}

// The first entry of a type. A package without a type table has none: 0xFFFF, where the guest
// would read types from address 0.
GUEST_FUNCTION_EU(0x00156930, 0x60, func_00156930) {
    u32 pkg = arg<0>(ctx);
    u16 type = (u16)arg<1>(ctx);
    u16 count = ResourcePackage::count.get(ctx, pkg);
    if (ResourcePackage::types.get(ctx, pkg) != 0) {
        for (u16 i = 0; i < count; ++i) {
            poll(ctx);
            if (package_type(ctx, pkg, i) == type) {
                ret(ctx, i);
                return;
            }
        }
    }
    ret(ctx, 0xFFFF);
}

GUEST_FUNCTION_EU(0x00156990, 0x60, func_00156990) {
    u32 pkg = arg<0>(ctx);
    u16 type = (u16)arg<1>(ctx);
    u16 count = ResourcePackage::count.get(ctx, pkg), found = 0;
    if (ResourcePackage::types.get(ctx, pkg) != 0) {
        for (u16 i = 0; i < count; ++i) {
            poll(ctx);
            if (package_type(ctx, pkg, i) == type) ++found;
        }
    }
    ret(ctx, found);
}

}  // namespace guest
