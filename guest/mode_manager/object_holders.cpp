// Object holders: single holders and rings of eight, in which game modes keep the objects they
// start, poll them and release them.
#include "guest/mode_manager/mode_manager.h"

namespace guest {

// The release rule: slot +88 of the held object, or with the flag set slot +104 with (1, 0).
// The holder's object word is left to the caller.
void object_holder_release(GuestContext* ctx, u32 holder, u32 ra) {
    u32 object = ObjectHolder::object.get(ctx, holder);
    if (ObjectHolder::keep.get(ctx, holder) == 0) {
        vcall(ctx, object, ObjectHolder::object_vtable, ObjectHolder::slot_release, ra);
    } else {
        vcall(ctx, object, ObjectHolder::object_vtable, ObjectHolder::slot_notify, ra, 1u, 0u);
    }
}

namespace {
bool g_object_holders_ring_logged = false;
void object_holders_store(GuestContext* ctx, u32 holder, u32 object, u32 flag, u32 ra) {
    if (ObjectHolder::object.get(ctx, holder) != 0) {
        object_holder_release(ctx, holder, ra);
        ObjectHolder::object.set(ctx, holder, 0);
    }
    ObjectHolder::object.set(ctx, holder, object);
    ObjectHolder::keep.set(ctx, holder, (u8)flag);
}
}  // namespace

// func_001E75C0(holder): empties the holder without releasing its object.
GUEST_FUNCTION2(0x001E75C0, 0x10, 0x001E8FB0, 0x10, func_001E75C0) {
    u32 holder = arg<0>(ctx);
    ObjectHolder::object.set(ctx, holder, 0);
    ObjectHolder::keep.set(ctx, holder, 0);
}

// func_001E7530(holder, object, flag): releases what the holder has and holds the object.
GUEST_FUNCTION2(0x001E7530, 0x90, 0x001E8F20, 0x90, func_001E7530) {
    object_holders_store(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), self);
}

// func_001E74C0(holder): releases the held object; the flag stays.
GUEST_FUNCTION2(0x001E74C0, 0x70, 0x001E8EB0, 0x70, func_001E74C0) {
    u32 holder = arg<0>(ctx);
    if (ObjectHolder::object.get(ctx, holder) == 0) return;
    object_holder_release(ctx, holder, self);
    ObjectHolder::object.set(ctx, holder, 0);
}

void object_holder_poll(GuestContext* ctx, u32 holder, u32 ra) {
    u32 object = ObjectHolder::object.get(ctx, holder);
    if (object == 0) return;
    if (vcall(ctx, object, ObjectHolder::object_vtable, ObjectHolder::slot_busy, ra) != 0) return;
    if (ObjectHolder::object.get(ctx, holder) == 0) return;
    object_holder_release(ctx, holder, ra);
    ObjectHolder::object.set(ctx, holder, 0);
}

void object_holders_clear(GuestContext* ctx, u32 first, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        ObjectHolder::object.set(ctx, first + ObjectHolder::size * i, 0);
        ObjectHolder::keep.set(ctx, first + ObjectHolder::size * i, 0);
    }
}

// func_001E7430(holder): releases the held object once it is no longer busy.
GUEST_FUNCTION2(0x001E7430, 0x90, 0x001E8E20, 0x90, func_001E7430) { object_holder_poll(ctx, arg<0>(ctx), self); }

// func_001E73E0(holder): the held object while it is busy, else 0.
GUEST_FUNCTION_EU(0x001E73E0, 0x50, func_001E73E0) {
    u32 holder = arg<0>(ctx);
    u32 object = ObjectHolder::object.get(ctx, holder);
    if (object == 0) return ret(ctx, 0);
    if (vcall(ctx, object, ObjectHolder::object_vtable, ObjectHolder::slot_busy, self) == 0) return ret(ctx, 0);
    ret(ctx, ObjectHolder::object.get(ctx, holder));
}

// func_001E7390(ring): empties the ring without releasing anything.
GUEST_FUNCTION2(0x001E7390, 0x50, 0x001E8D80, 0x50, func_001E7390) {
    u32 ring = arg<0>(ctx);
    ObjectHolderRing::next.set(ctx, ring, 0);
    for (u32 i = 0; i < ObjectHolderRing::count; ++i) {
        poll(ctx);
        u32 holder = ring + ObjectHolderRing::holders + ObjectHolder::size * i;
        ObjectHolder::object.set(ctx, holder, 0);
        ObjectHolder::keep.set(ctx, holder, 0);
    }
}

// func_001E72D0(ring, object, flag): holds the object in the next holder, releasing the oldest.
GUEST_FUNCTION2(0x001E72D0, 0xC0, 0x001E8CC0, 0xC0, func_001E72D0) {
    u32 ring = arg<0>(ctx);
    u32 i = ObjectHolderRing::next.get(ctx, ring);
    if (i >= ObjectHolderRing::count) {  // only the add and the reset write it; a damaged ring adds nothing
        if (!g_object_holders_ring_logged) {
            g_object_holders_ring_logged = true;
            log_line("guest", "object holder ring %08X: next index %u is past its eight holders", ring, i);
        }
        return;
    }
    object_holders_store(ctx, ring + ObjectHolderRing::holders + ObjectHolder::size * i, arg<1>(ctx), arg<2>(ctx), self);
    ObjectHolderRing::next.set(ctx, ring, i + 1 < ObjectHolderRing::count ? i + 1 : 0);
}

void object_holders_release_all(GuestContext* ctx, u32 first, u32 count, u32 ra) {
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 holder = first + ObjectHolder::size * i;
        if (ObjectHolder::object.get(ctx, holder) == 0) continue;
        object_holder_release(ctx, holder, ra);
        ObjectHolder::object.set(ctx, holder, 0);
    }
}

// func_001E7240(ring): releases every held object; the flags and the index stay.
GUEST_FUNCTION2(0x001E7240, 0x90, 0x001E8C30, 0x90, func_001E7240) {
    object_holders_release_all(ctx, arg<0>(ctx) + ObjectHolderRing::holders, ObjectHolderRing::count, self);
}

}  // namespace guest
