// The collection task's member release, the backdrop task's destructor and two one-line methods.
#include "guest/scene_setup/scene_setup.h"

namespace guest {

GUEST_DECLARE_EU(func_003110C0);  // SpriteHandle release (tests for 0 itself)
GUEST_DECLARE_EU(func_003138F0);  // sound list release
GUEST_DECLARE(func_00139F30);  // Task destructor

namespace {
// A member deleted through a slot of the table at `vt` of the object.
struct CollectionMember {
    u32 offset, vt, slot;
};
constexpr CollectionMember collection_members_before[] = {
    {104, 28, 8}, {124, 0, 152}, {132, 8, 8}};
constexpr CollectionMember collection_members_after[] = {
    {120, 176, 8}, {116, 176, 8}, {112, 176, 8}, {108, 176, 8}, {60, 8, 8}, {136, 56, 44}, {184, 56, 44}};

void collection_members_drop(GuestContext* ctx, u32 task, const CollectionMember& m, u32 ra) {
    u32 o = ld<u32>(ctx, task + m.offset);
    if (o != 0) vcall(ctx, o, m.vt, m.slot, ra, 1u);
    st<u32>(ctx, task + m.offset, 0);
}
}  // namespace

// func_002D2690(task): every member destroyed in order and cleared; safe to repeat.
GUEST_FUNCTION_EU(0x002D2690, 0x1A0, func_002D2690) {
    u32 t = arg<0>(ctx);
    for (const CollectionMember& m : collection_members_before) collection_members_drop(ctx, t, m, self);  // no poll: three members
    call(ctx, func_003110C0, self, CollectionTask::picture.get(ctx, t), 1u);
    CollectionTask::picture.set(ctx, t, 0);
    for (const CollectionMember& m : collection_members_after) collection_members_drop(ctx, t, m, self);  // no poll: seven members
    u32 sounds = CollectionTask::sounds.get(ctx, t);
    if (sounds != 0) {
        call(ctx, func_003138F0, self, sounds);
        call(ctx, func_001004B0, self, sounds);
    }
    CollectionTask::sounds.set(ctx, t, 0);
}

// func_002D2830(backdrop, flags): the backdrop task's destructor.
GUEST_FUNCTION_EU(0x002D2830, 0x80, func_002D2830) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        st<u32>(ctx, o + 56, 0x004E0550);
        st<u32>(ctx, o + 20, 0x004E0558);
        st<u32>(ctx, o + 36, 0x004E0564);
        call(ctx, func_00139F30, self, o, 0u);
        if (collection_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002CF340, 0x10, func_002CF340) { ret(ctx, 0x004B28F8); }
GUEST_FUNCTION_EU(0x002CF350, 0x10, func_002CF350) {}

}  // namespace guest
