// The tail of the block of the part list and the scheduled object: the ObjectHolderPart, which
// holds one other factory object by pointer, the destructors of the ScheduledObject and of its
// subclass 0x4CD640, a few trivial methods and the this-adjusting entries into them.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

namespace {

// Both table words go in before the body call, because the body is looked up through the first of
// them; that makes each level run its own body, not that of a more derived class.
void object_holder_level(GuestContext* ctx, u32 o, u32 v, u32 v_second, u32 ra) {
    FactoryObject::vtable.set(ctx, o, v);
    FactoryObject::vtable_second.set(ctx, o, v_second);
    object_body(ctx, o, FactoryObject::vtable.offset, FactoryObject::slot_body, ra);
}

}  // namespace

// Releases the held object through its own table and then forgets it, so a second call does
// nothing. The pointer is cleared only after the release returns.
GUEST_FUNCTION_EU(0x001B58D0, 0x40, func_001B58D0) {
    u32 part = arg<0>(ctx), held = ObjectHolderPart::held.get(ctx, part);
    if (held == 0) return;
    vcall(ctx, held, FactoryObject::vtable.offset, FactoryObject::slot_release, self);
    ObjectHolderPart::held.set(ctx, part, 0);
}

// Returns 1 when the part is free: nothing is held, or the held object no longer reports itself
// alive. In the second case the pointer is dropped without a release, so a later func_001B58D0
// does not call into that object.
GUEST_FUNCTION_EU(0x001B5910, 0x60, func_001B5910) {
    u32 part = arg<0>(ctx), held = ObjectHolderPart::held.get(ctx, part);
    if (held == 0) return ret(ctx, 1);
    if (vcall(ctx, held, FactoryObject::vtable.offset, FactoryObject::slot_alive, self) == 0) {
        ObjectHolderPart::held.set(ctx, part, 0);
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}

// Forgets the held object without calling it, unlike func_001B58D0.
GUEST_FUNCTION_EU(0x001B5980, 0x10, func_001B5980) { ObjectHolderPart::held.set(ctx, arg<0>(ctx), 0); }

// The held object is not released.
GUEST_FUNCTION_EU(0x001B5990, 0x130, func_001B5990) {
    u32 part = arg<0>(ctx), flags = arg<1>(ctx);
    if (part != 0) {
        st<u32>(ctx, part + 8, ObjectHolderPart::vt_holder);
        st<u32>(ctx, part + 104, ObjectHolderPart::vt_holder_test);
        st<u32>(ctx, part + 160, ObjectHolderPart::vt_holder_root);
        // Must run before the base is destroyed, which overwrites these three table words with its
        // own and then calls the same slot again for its level.
        object_body(ctx, part, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
        render_state_object_destroy(ctx, part, self);
        object_free_by_flags(ctx, part, flags, self);
    }
    ret(ctx, part);
}

// The anchors at +356 and the parts are not touched.
GUEST_FUNCTION_EU(0x001B5AC0, 0xF0, func_001B5AC0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        object_holder_level(ctx, o, ScheduledObject::vt_scheduled, ScheduledObject::vt_scheduled_second, self);
        factory_object_level(ctx, o, self);
        object_free_by_flags(ctx, o, flags, self);
    }
    // After a freeing call this is only the old address, no longer a usable object.
    ret(ctx, o);
}

// Unwinds from the most derived level down: subclass, ScheduledObject, then the factory object
// base. The storage goes last, since every level still writes its table words into the object.
GUEST_FUNCTION_EU(0x001B5790, 0x120, func_001B5790) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        object_holder_level(ctx, o, ScheduledObject::vt_subclass, ScheduledObject::vt_subclass_second, self);
        object_holder_level(ctx, o, ScheduledObject::vt_scheduled, ScheduledObject::vt_scheduled_second, self);
        factory_object_level(ctx, o, self);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

// The empty methods here set no result; only func_001B5780 and func_001B5970 return a fixed value,
// 1 and 0.
GUEST_FUNCTION_EU(0x001B5760, 0x10, func_001B5760) {}
GUEST_FUNCTION_EU(0x001B5770, 0x10, func_001B5770) {}
GUEST_FUNCTION_EU(0x001B5780, 0x10, func_001B5780) { ret(ctx, 1); }
GUEST_FUNCTION_EU(0x001B58B0, 0x10, func_001B58B0) {}
GUEST_FUNCTION_EU(0x001B58C0, 0x10, func_001B58C0) {}
GUEST_FUNCTION_EU(0x001B5970, 0x10, func_001B5970) { ret(ctx, 0); }

GUEST_FUNCTION_EU(0x001B5BB0, 0x10, func_001B5BB0) { adjust_this(ctx, 160, func_00170C10); }
GUEST_FUNCTION_EU(0x001B5BC0, 0x10, func_001B5BC0) { adjust_this(ctx, 160, func_001B5AC0); }
// For the holder, 96 and 144 are the offsets of its test packet and RootObject parts. A call made
// through the RootObject part of a holder at 0x1000 arrives with 0x1090, and taking off 144 gives
// 0x1000 again.
GUEST_FUNCTION_EU(0x001B5BD0, 0x10, func_001B5BD0) { adjust_this(ctx, 96, func_001B5990); }
GUEST_FUNCTION_EU(0x001B5BE0, 0x10, func_001B5BE0) { adjust_this(ctx, 144, func_001B5980); }
GUEST_FUNCTION_EU(0x001B5BF0, 0x10, func_001B5BF0) { adjust_this(ctx, 144, func_001B5990); }
GUEST_FUNCTION_EU(0x001B5C00, 0x10, func_001B5C00) { adjust_this(ctx, 160, func_001B5790); }
GUEST_FUNCTION_EU(0x001B5C10, 0x10, func_001B5C10) { adjust_this(ctx, 160, func_001B0F70); }

}  // namespace guest
