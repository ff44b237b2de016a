// The destructors of the character model's part holders (the PackageElementSet, the
// KeyTrackPackage with its cursor base, the heap TextureSetRecord) and the module's entry
// points, most of them adjusting entries from a part of a model or a holder.
#include "guest/text_archive/text_archive.h"

namespace guest {

// Destroys the holders that hang off a character model and redirects calls that arrive on an inner
// part to the routine for the whole object. Each destructor accepts a null object, releases the
// contents before the memory, lets the flags decide about freeing, and returns the address it was
// given. The adjusting entries turn the part's address back into the owner's and then enter the
// shared routine.
GUEST_DECLARE_EU(func_0015AD40);  // KeyTrackPackage destructor
GUEST_DECLARE_EU(func_0015AB10);  // teardown
GUEST_DECLARE_EU(func_00157680);  // readiness
GUEST_DECLARE_EU(func_00157740);  // CharacterModel destructor
GUEST_DECLARE_EU(func_00158A80);  // update
GUEST_DECLARE_EU(func_00158CC0);  // frame step
GUEST_DECLARE_EU(func_00159430);  // draw-time update
GUEST_DECLARE_EU(func_001578C0);  // ModelPartLoader destructor

namespace {
constexpr u32 holders_class_data = 0x0048FEF0;
// The root part goes through ta_from_part with the own_root offset, whereas the other entries
// below subtract a fixed distance.
u32 holders_model_of_root(GuestContext* ctx, u32 part) { return ta_from_part(ctx, part, 20, CharacterModel::own_root); }
}  // namespace

GUEST_FUNCTION2(0x0015ADE0, 0x60, 0x0015B9D0, 0x60, func_0015ADE0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        // Resetting the table first makes virtual calls during the teardown resolve to this class,
        // as C++ destructors do.
        PackageElementSet::vtable.set(ctx, o, PackageElementSet::vt_set);
        call(ctx, func_001F23C0, self, o, flags);
        ta_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x0015AD40, 0xA0, func_0015AD40) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        ArchiveFile::vtable.set(ctx, o, KeyTrackPackage::vt_package);
        KeyTrackCursor::vtable.set(ctx, key_track_cursor(o), KeyTrackPackage::vt_cursor);
        // Replaces the table stored just above: the cursor base is torn down after the package's
        // own part and before the package view, the reverse of construction.
        KeyTrackCursor::vtable.set(ctx, key_track_cursor(o), KeyTrackCursor::vt_cursor);
        package_view_destroy(ctx, o, ResourcePackage::vt_package, self);
        ta_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

// Frees from the cursor's own address, so it suits a cursor that is a block of its own. For one
// inside a KeyTrackPackage, func_0015BC40 steps back to the package and runs that destructor
// instead.
GUEST_FUNCTION2(0x0015AAC0, 0x50, 0x0015B6B0, 0x50, func_0015AAC0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        KeyTrackCursor::vtable.set(ctx, o, KeyTrackCursor::vt_cursor);
        ta_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x0015B470, 0x60, func_0015B470) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        call(ctx, func_002BDCA0, self, o);
        ta_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x0015BBF0, 0x10, func_0015BBF0) { ret(ctx, holders_class_data); }
GUEST_FUNCTION_EU(0x0015BC00, 0x10, func_0015BC00) {}
GUEST_FUNCTION_EU(0x0015BC10, 0x10, func_0015BC10) {}
GUEST_FUNCTION_EU(0x0015BC20, 0x10, func_0015BC20) { ta_enter(ctx, arg<0>(ctx) - 4, func_001578C0); }
// An argument of 0x1018 becomes 0x1000; the entry above reaches the same object from 0x1004.
GUEST_FUNCTION_EU(0x0015BC30, 0x10, func_0015BC30) { ta_enter(ctx, arg<0>(ctx) - 24, func_001578C0); }
GUEST_FUNCTION_EU(0x0015BC40, 0x10, func_0015BC40) { ta_enter(ctx, arg<0>(ctx) - KeyTrackPackage::cursor, func_0015AD40); }
GUEST_FUNCTION_EU(0x0015BC50, 0x10, func_0015BC50) { ta_enter(ctx, holders_model_of_root(ctx, arg<0>(ctx)), func_00157680); }
GUEST_FUNCTION_EU(0x0015BC60, 0x10, func_0015BC60) { ta_enter(ctx, holders_model_of_root(ctx, arg<0>(ctx)), func_0015AB10); }
// The same destructor is also entered from the stream and player parts below, so destroying the
// model through any of these three takes down the whole of it.
GUEST_FUNCTION_EU(0x0015BC70, 0x10, func_0015BC70) { ta_enter(ctx, holders_model_of_root(ctx, arg<0>(ctx)), func_00157740); }
GUEST_FUNCTION_EU(0x0015BC80, 0x10, func_0015BC80) { ta_enter(ctx, arg<0>(ctx) - ModelElement::stream, func_00159430); }
GUEST_FUNCTION_EU(0x0015BC90, 0x10, func_0015BC90) { ta_enter(ctx, arg<0>(ctx) - ModelElement::stream, func_00158A80); }
GUEST_FUNCTION_EU(0x0015BCA0, 0x10, func_0015BCA0) { ta_enter(ctx, arg<0>(ctx) - ModelElement::stream, func_00157740); }
GUEST_FUNCTION_EU(0x0015BCB0, 0x10, func_0015BCB0) { ta_enter(ctx, arg<0>(ctx) - ModelElement::player, func_00158CC0); }
GUEST_FUNCTION_EU(0x0015BCC0, 0x10, func_0015BCC0) { ta_enter(ctx, arg<0>(ctx) - ModelElement::player, func_00157740); }

}  // namespace guest
