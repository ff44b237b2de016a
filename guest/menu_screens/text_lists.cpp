// Text lists and package-entry look-ups: the menu texts by number.
#include "guest/menu_screens/menu_screens.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // package view over data
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // view reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // view destructor
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // view constructor

namespace {
// The entry's address through a temporary package view at +48 of a 96-byte frame; `first` also
// reads the entry's first halfword before the view goes.
u32 text_entry(GuestContext* ctx, u32 holder, u32 index, bool first, u32 ra) {
    Frame f(ctx, 96);
    u32 p = f.at(48);
    call(ctx, func_00157630, ra, p);
    ResourcePackage::offsets.set(ctx, p, 0);
    ResourcePackage::base.set(ctx, p, 0);
    ResourcePackage::vtable.set(ctx, p, ResourcePackage::vt_package);
    ResourcePackage::types.set(ctx, p, 0);
    ResourcePackage::count.set(ctx, p, 0);
    ResourcePackage::flags.set(ctx, p, 0);
    u32 idx = index & 0xFFFF;
    call(ctx, func_001569F0, ra, p, ld<u32>(ctx, holder));
    u32 result = ld<u32>(ctx, ResourcePackage::offsets.get(ctx, p) + 4 * idx) + ResourcePackage::base.get(ctx, p);
    if (first) result = ld<u16>(ctx, result);
    ResourcePackage::vtable.set(ctx, p, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, ra, p);
    call(ctx, func_001575C0, ra, p, 0u);
    return result;
}
}  // namespace

GUEST_FUNCTION_EU(0x002C6450, 0x20, func_002C6450) {
    u32 base = ld<u32>(ctx, arg<0>(ctx));
    u32 off = ld<u16>(ctx, base + 2 + 2 * (arg<1>(ctx) & 0xFFFF));
    ret(ctx, base + 2 * off);
}

GUEST_FUNCTION_EU(0x002C6470, 0x10, func_002C6470) {
    st<u32>(ctx, arg<0>(ctx), arg<1>(ctx));
    ret(ctx, arg<0>(ctx));
}

GUEST_FUNCTION_EU(0x002C6480, 0xA0, func_002C6480) { ret(ctx, text_entry(ctx, arg<0>(ctx), arg<1>(ctx), false, self)); }
GUEST_FUNCTION_EU(0x002C6520, 0xA0, func_002C6520) { ret(ctx, text_entry(ctx, arg<0>(ctx), arg<1>(ctx), true, self)); }

}  // namespace guest
