// The collection viewers' destructors, their classes' static-record and empty functions, and the
// second-base entries through which the tasks' other two tables reach their destructors.
#include "guest/scene_setup/scene_setup.h"
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_001022C0);     // object array delete
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE_EU(func_003110C0);  // SpriteHandle release
GUEST_DECLARE2(func_0031F610, 0x0031F610, 0x003243E0);  // cursor graph clean-up
GUEST_DECLARE_EU(func_002CF360);  // the collection task's destructor
GUEST_DECLARE_EU(func_002D3AB0);  // the model display task's destructor

namespace {

// Releases the object whose address is stored at field: vt is the offset of its table word, slot
// the entry to call, and 1 the argument passed. A null field skips the call, and the field ends up
// zero either way.
void viewer_member(GuestContext* ctx, u32 field, u32 vt, u32 slot, u32 ra) {
    u32 o = ld<u32>(ctx, field);
    if (o != 0) vcall(ctx, o, vt, slot, ra, 1u);
    st<u32>(ctx, field, 0);
}

// The resources (+68), the cursor graph block (+72) and the sprite record object (+76).
void viewer_common_members(GuestContext* ctx, u32 v, u32 ra) {
    viewer_member(ctx, v + 68, 8, 8, ra);
    // The graph has no virtual release here: its clean-up runs first, while the block still
    // exists, and then the block goes back to the game heap.
    u32 graph = ld<u32>(ctx, v + 72);
    if (graph != 0) {
        call(ctx, func_0031F610, ra, graph);
        call(ctx, func_001004B0, ra, graph);
    }
    st<u32>(ctx, v + 72, 0);
    viewer_member(ctx, v + 76, 0, 152, ra);
}

// Shared body of the four viewer destructors. A null object does no work and returns 0; otherwise
// the address is returned even when the block has been freed, so the result must not be taken as a
// live object.
void viewer_destroy(GuestContext* ctx, const ViewerClass& k, void (*members)(GuestContext*, u32, u32), u32 ra) {
    u32 v = arg<0>(ctx), flags = arg<1>(ctx);
    if (v != 0) {
        // The three tables are set to this class's own before the members are released, so virtual
        // calls on the viewer during the teardown resolve to this class.
        st<u32>(ctx, v + 56, k.vt_main);
        st<u32>(ctx, v + 20, k.vt_items);
        st<u32>(ctx, v + 36, k.vt_links);
        if (members != nullptr) members(ctx, v, ra);
        // Members go before the Task part, and the block is freed last because both steps still
        // use it. The Task destructor gets 0; freeing is decided here from the caller's flags,
        // where 1 frees and 0 or 0xFFFF (read as -1) does not.
        call(ctx, func_00139F30, ra, v, 0u);
        if (collection_frees(flags)) call(ctx, func_001004B0, ra, v);
    }
    ret(ctx, v);
}

// Cannot share viewer_common_members, since +76 holds an object array here: it goes to the array
// delete with the element destructor, not through a virtual call.
void viewer_model_members(GuestContext* ctx, u32 v, u32 ra) {
    call(ctx, func_001022C0, ra, ld<u32>(ctx, v + 76), (u32)SpriteOwner::dtor);
    st<u32>(ctx, v + 76, 0);
    viewer_member(ctx, v + 68, 8, 8, ra);
    u32 graph = ld<u32>(ctx, v + 72);
    if (graph != 0) {
        call(ctx, func_0031F610, ra, graph);
        call(ctx, func_001004B0, ra, graph);
    }
    st<u32>(ctx, v + 72, 0);
    // The object at +80 keeps its table word at +56, unlike the one at +68, which has it at +8.
    viewer_member(ctx, v + 80, 56, 44, ra);
}

void viewer_picture_members(GuestContext* ctx, u32 v, u32 ra) {
    viewer_common_members(ctx, v, ra);
    // The handle is passed on without a null test here, and the field is cleared afterwards.
    call(ctx, func_003110C0, ra, ld<u32>(ctx, v + 80), 1u);
    st<u32>(ctx, v + 80, 0);
}

// Turns a pointer to an inner base back into the viewer's start: 0x1018 less 24 gives 0x1000. Only
// the first argument is rewritten, so the caller's delete flag reaches the destructor unchanged.
KV_INLINE void viewer_second_base(GuestContext* ctx, u32 amount, GuestFunction destructor) {
    set_reg(ctx, A0, arg<0>(ctx) - amount);
    jump(ctx, destructor);
}
}  // namespace

// No member function is given: the sequence's own step function deletes the screen at +64 before
// it ends the task.
GUEST_FUNCTION_EU(0x002D5A80, 0x80, func_002D5A80) { viewer_destroy(ctx, viewer_sequence, nullptr, self); }
GUEST_FUNCTION_EU(0x002D5B40, 0x100, func_002D5B40) { viewer_destroy(ctx, viewer_model, viewer_model_members, self); }
GUEST_FUNCTION_EU(0x002D5C80, 0xF0, func_002D5C80) { viewer_destroy(ctx, viewer_sprite, viewer_common_members, self); }
GUEST_FUNCTION_EU(0x002D5D90, 0x100, func_002D5D90) { viewer_destroy(ctx, viewer_picture, viewer_picture_members, self); }

// These come in five pairs: the first returns a fixed address, going down by 8 from 0x004B28F0 to
// 0x004B28D0, and the second does nothing.
GUEST_FUNCTION_EU(0x002D5B00, 0x10, func_002D5B00) { ret(ctx, 0x004B28F0); }
GUEST_FUNCTION_EU(0x002D5B10, 0x10, func_002D5B10) {}
GUEST_FUNCTION_EU(0x002D5B20, 0x10, func_002D5B20) { ret(ctx, 0x004B28E8); }
GUEST_FUNCTION_EU(0x002D5B30, 0x10, func_002D5B30) {}
GUEST_FUNCTION_EU(0x002D5C40, 0x10, func_002D5C40) { ret(ctx, 0x004B28E0); }
GUEST_FUNCTION_EU(0x002D5C50, 0x10, func_002D5C50) {}
GUEST_FUNCTION_EU(0x002D5C60, 0x10, func_002D5C60) { ret(ctx, 0x004B28D8); }
GUEST_FUNCTION_EU(0x002D5C70, 0x10, func_002D5C70) {}
GUEST_FUNCTION_EU(0x002D5D70, 0x10, func_002D5D70) { ret(ctx, 0x004B28D0); }
GUEST_FUNCTION_EU(0x002D5D80, 0x10, func_002D5D80) {}

// Each destructor has two entries, for the bases at +4 and +24. The amount must match the base the
// pointer refers to; the wrong one would give the destructor an address 20 bytes off.
GUEST_FUNCTION_EU(0x002D5E90, 0x10, func_002D5E90) { viewer_second_base(ctx, 4, func_002D5D90); }
GUEST_FUNCTION_EU(0x002D5EA0, 0x10, func_002D5EA0) { viewer_second_base(ctx, 24, func_002D5D90); }
GUEST_FUNCTION_EU(0x002D5EB0, 0x10, func_002D5EB0) { viewer_second_base(ctx, 4, func_002D5C80); }
GUEST_FUNCTION_EU(0x002D5EC0, 0x10, func_002D5EC0) { viewer_second_base(ctx, 24, func_002D5C80); }
GUEST_FUNCTION_EU(0x002D5ED0, 0x10, func_002D5ED0) { viewer_second_base(ctx, 4, func_002D3AB0); }
GUEST_FUNCTION_EU(0x002D5EE0, 0x10, func_002D5EE0) { viewer_second_base(ctx, 24, func_002D3AB0); }
GUEST_FUNCTION_EU(0x002D5EF0, 0x10, func_002D5EF0) { viewer_second_base(ctx, 4, func_002D5B40); }
GUEST_FUNCTION_EU(0x002D5F00, 0x10, func_002D5F00) { viewer_second_base(ctx, 24, func_002D5B40); }
GUEST_FUNCTION_EU(0x002D5F10, 0x10, func_002D5F10) { viewer_second_base(ctx, 4, func_002D5A80); }
GUEST_FUNCTION_EU(0x002D5F20, 0x10, func_002D5F20) { viewer_second_base(ctx, 24, func_002D5A80); }
GUEST_FUNCTION_EU(0x002D5F30, 0x10, func_002D5F30) { viewer_second_base(ctx, 4, func_002CF360); }
GUEST_FUNCTION_EU(0x002D5F40, 0x10, func_002D5F40) { viewer_second_base(ctx, 24, func_002CF360); }

}  // namespace guest
