// Package element bindings: clear, share, build, look up the element of a type, release.
#include "guest/front_end/front_end.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

GUEST_DECLARE_EU(func_00156930);  // first entry of a type
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // view over package data
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // view close
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // view destructor
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // view constructor
GUEST_DECLARE_EU(func_001F2450);  // element set build from a package
GUEST_DECLARE2(func_001F2640, 0x001F2640, 0x001F4480);  // element set constructor

namespace {
constexpr u32 binding_builder_word = 0x004FFCAC;

// The borrowed mark keeps its value here: sharing sets it after this call, and release reads it
// before zeroing it.
void binding_clear(GuestContext* ctx, u32 b) {
    PackageElementBinding::count.set(ctx, b, 0);
    PackageElementBinding::type.set(ctx, b, 0);
    PackageElementBinding::package.set(ctx, b, 0);
    PackageElementBinding::holder.set(ctx, b, 0);
}
}  // namespace

// The copy points at the source's own package and element set, so the source must keep them alive
// for as long as the copy is used. The two bindings must differ, because the clear runs before the
// source is read. Any set the destination already holds is dropped without being deleted.
GUEST_FUNCTION_EU(0x002BD9A0, 0x40, func_002BD9A0) {
    u32 b = arg<0>(ctx), s = arg<1>(ctx);
    binding_clear(ctx, b);
    PackageElementBinding::type.set(ctx, b, PackageElementBinding::type.get(ctx, s));
    PackageElementBinding::count.set(ctx, b, PackageElementBinding::count.get(ctx, s));
    PackageElementBinding::package.set(ctx, b, PackageElementBinding::package.get(ctx, s));
    PackageElementBinding::holder.set(ctx, b, PackageElementBinding::holder.get(ctx, s));
    PackageElementBinding::borrowed.set(ctx, b, 1);
}

GUEST_FUNCTION_EU(0x002BD9E0, 0x100, func_002BD9E0) {
    u32 b = arg<0>(ctx);
    u16 type = ld<u16>(ctx, arg<1>(ctx));
    PackageElementBinding::type.set(ctx, b, type);
    // The new type is stored even when the binding is empty; the answer is then 0 and no view is
    // opened.
    if (PackageElementBinding::count.get(ctx, b) == 0) {
        ret(ctx, 0);
        return;
    }
    Frame f(ctx, 0x50);
    u32 view = f.at(0x10);
    call(ctx, func_00157630, self, view);
    ResourcePackage::vtable.set(ctx, view, ResourcePackage::vt_package);
    call(ctx, func_001569F0, self, view, PackageElementBinding::package.get(ctx, b));
    u32 index = call(ctx, func_00156930, self, view, (u32)type) & 0xFFFF;
    u32 holder = PackageElementBinding::holder.get(ctx, b);
    u32 result = 0;
    // Index 0xFFFF means the package has no entry of this type. Otherwise the word at +12 of the
    // set is the base of 64-byte elements, so index 3 gives base + 192.
    if (index != 0xFFFF && holder != 0) result = ld<u32>(ctx, holder + 12) + 64 * index;
    ResourcePackage::vtable.set(ctx, view, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, view);
    call(ctx, func_001575C0, self, view, 0u);
    ret(ctx, result);
}

GUEST_FUNCTION_EU(0x002BDC20, 0x80, func_002BDC20) {
    u32 b = arg<0>(ctx), word = arg<1>(ctx);
    Frame f(ctx, 0x30);
    u32 kept = f.at(0x10);
    // The build takes this argument by address, so it needs a slot in the frame that lasts through
    // the call.
    st<u32>(ctx, kept, arg<2>(ctx));
    u32 holder = call(ctx, func_00100670, self, 24u);
    if (holder != 0) call(ctx, func_001F2640, self, holder);
    PackageElementBinding::holder.set(ctx, b, holder);
    if (holder == 0) {
        // Without its set nothing is built: the binding stays empty and answers no element.
        log_line("guest", "func_002BDC20: no memory for a 24-byte element set; the binding stays empty");
        PackageElementBinding::count.set(ctx, b, 0);
        return;
    }
    // The package word must already be in the binding, as it is read here and not passed in.
    call(ctx, func_001F2450, self, holder, PackageElementBinding::package.get(ctx, b), word, binding_builder_word, kept, 1u);
    PackageElementBinding::count.set(ctx, b, ld<u16>(ctx, holder + 16));
}

// An owned set is deleted and the package word stays, while a borrowed binding only forgets both
// pointers, leaving them to their owner. A second release finds no holder and deletes nothing.
GUEST_FUNCTION_EU(0x002BDCA0, 0x60, func_002BDCA0) {
    u32 b = arg<0>(ctx);
    if (PackageElementBinding::borrowed.get(ctx, b) == 0) {
        u32 holder = PackageElementBinding::holder.get(ctx, b);
        if (holder != 0) vcall(ctx, holder, 20, 8, self, 1u);
        PackageElementBinding::holder.set(ctx, b, 0);
    } else {
        PackageElementBinding::holder.set(ctx, b, 0);
        PackageElementBinding::package.set(ctx, b, 0);
    }
    // With a count of 0, later lookups answer 0 before they touch the package or the set.
    PackageElementBinding::count.set(ctx, b, 0);
    PackageElementBinding::borrowed.set(ctx, b, 0);
}

GUEST_FUNCTION_EU(0x002BDD00, 0x20, func_002BDD00) { binding_clear(ctx, arg<0>(ctx)); }

}  // namespace guest
