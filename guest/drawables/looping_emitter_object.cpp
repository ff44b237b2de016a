// The looping emitter object: an emitter object whose first apply ties the owner's elements named
// by a fixed text to looping records, stepped before every emitter update; and its teardown.
#include "guest/drawables/drawables.h"

namespace guest {

// func_003041B0 runs on the whole object first, so the two tables stored here are the ones that
// stay. A records word of 0 means not built yet: func_003042E0 tests it to build once,
// func_003045F0 to skip the record steps.
GUEST_FUNCTION_EU(0x00304680, 0x50, func_00304680) {
    u32 o = arg<0>(ctx);
    call(ctx, func_003041B0, self, o);
    PackageObject::vtable.set(ctx, o, LoopingEmitterObject::vt);
    PackageDrawableObject::set_vtable.set(ctx, o, LoopingEmitterObject::vt_set);
    LoopingEmitterObject::records.set(ctx, o, 0);
    LoopingEmitterObject::count.set(ctx, o, 0);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00304500, 0x40, func_00304500) {
    u32 r = arg<0>(ctx);
    call(ctx, func_002AC130, self, r);
    LoopRecord::element.set(ctx, r, 0);
    LoopRecord::time.set(ctx, r, 0.0f);
    LoopRecord::period.set(ctx, r, 0.0f);
    ret(ctx, r);
}

namespace {
// True when the text occurs anywhere in the name, not just at its start, unlike the prefix tests
// of the locator sprite set.
bool looping_emitter_picks(GuestContext* ctx, u32 name, u32 self) {
    call(ctx, strstr, self, name, LoopingEmitterObject::other_name);  // searched, and not used
    return call(ctx, strstr, self, name, LoopingEmitterObject::name) != 0;
}
}  // namespace

GUEST_FUNCTION_EU(0x003042E0, 0x220, func_003042E0) {
    u32 o = arg<0>(ctx), a1 = arg<1>(ctx), value = arg<2>(ctx);
    u32 owner = PackageObject::owner.get(ctx, o);
    // With no match, records stays 0 and the scan runs again on the next apply.
    if (LoopingEmitterObject::records.get(ctx, o) == 0) {
        u32 n = LayoutOwner::second_count.get(ctx, owner);
        u32 recs = LayoutOwner::second_records.get(ctx, owner);
        u32 count = 0;
        for (u32 i = 0; i < n; ++i) {
            poll(ctx);
            if (looping_emitter_picks(ctx, recs + LayoutOwner::locator_size * i + LayoutOwner::locator_name, self)) ++count;
        }
        if (count != 0) {
            LoopingEmitterObject::count.set(ctx, o, (s32)count);
            u32 bytes = count * LoopRecord::size_of + 16;
            u32 block = drawables_need(ctx, call(ctx, func_00100530, self, bytes), "func_003042E0", bytes);
            // func_00102580 is given the record constructor 0x00304500, the size and the count;
            // the address it returns, not block, is stored and indexed.
            u32 first = call(ctx, func_00102580, self, block, 0x00304500u, 0u, LoopRecord::size_of, count);
            LoopingEmitterObject::records.set(ctx, o, first);
            u32 elems = ld<u32>(ctx, owner + 348);
            u32 j = 0;
            for (u32 i = 0; i < n; ++i) {
                poll(ctx);
                // Same test as the counting pass, so j stays below count. Elements are indexed by
                // locator and records by match: matches at locators 1 and 3 tie record 0 to
                // element 1 and record 1 to element 3.
                if (!looping_emitter_picks(ctx, recs + LayoutOwner::locator_size * i + LayoutOwner::locator_name, self))
                    continue;
                ctx->fpr[12] = 600.0f;
                call(ctx, func_002BCEF0, self, first + LoopRecord::size_of * j, ld<u32>(ctx, elems + 4 * i));
                ++j;
            }
        }
    }
    // Tested after the records step, so they get built even when the value is unchanged. a1 is not
    // compared: a call that changes only a1 ends here.
    if (EmitterObject::value.get(ctx, o) == value) return;
    EmitterObject::value.set(ctx, o, value);
    emitter_object_attach_emitter(ctx, o, value, self);
    call(ctx, func_00304A40, self, o + PackageDrawableObject::set, a1, value, owner);
}

GUEST_FUNCTION_EU(0x003045F0, 0x90, func_003045F0) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (LoopingEmitterObject::records.get(ctx, o) != 0) {
        for (s32 i = 0; i < LoopingEmitterObject::count.get(ctx, o); ++i) {
            poll(ctx);
            call(ctx, func_002BCE90, self, LoopingEmitterObject::records.get(ctx, o) + LoopRecord::size_of * (u32)i, dt);
        }
    }
    call(ctx, func_00303D40, self, o, dt);
}

GUEST_FUNCTION_EU(0x00304540, 0xB0, func_00304540) {
    u32 o = arg<0>(ctx);
    // Clearing records lets a later apply build them afresh. count keeps its old number, which
    // func_003045F0 does not read while records is 0.
    call(ctx, func_001004B0, self, LoopingEmitterObject::records.get(ctx, o));
    LoopingEmitterObject::records.set(ctx, o, 0);
    emitter_object_release(ctx, o, self);
}

GUEST_FUNCTION_EU(0x00305500, 0x190, func_00305500) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        // As in a C++ destructor, each level's tables are in place while its release runs, so
        // slot_release is dispatched twice, first through the looping tables and then through the
        // emitter's. The object's own memory goes last, if the flags ask for it.
        PackageObject::vtable.set(ctx, o, LoopingEmitterObject::vt);
        PackageDrawableObject::set_vtable.set(ctx, o, LoopingEmitterObject::vt_set);
        vcall(ctx, o, 4, PackageObject::slot_release, self);
        PackageObject::vtable.set(ctx, o, EmitterObject::vt);
        PackageDrawableObject::set_vtable.set(ctx, o, EmitterObject::vt_set);
        vcall(ctx, o, 4, PackageObject::slot_release, self);
        emitter_object_destroy_bases(ctx, o, self);
        if (drawables_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

// Destructors entered through the locator sprite set part.
GUEST_FUNCTION_EU(0x00305D60, 0x10, func_00305D60) {
    set_reg(ctx, A0, arg<0>(ctx) - PackageDrawableObject::set);
    jump(ctx, func_0016A210);
}
// Only $a0 changes, so the flags in $a1 reach func_00305500 as passed. set is 16, so a part at
// 0x1010 gives the object at 0x1000.
GUEST_FUNCTION_EU(0x00305D70, 0x10, func_00305D70) {
    set_reg(ctx, A0, arg<0>(ctx) - PackageDrawableObject::set);
    jump(ctx, func_00305500);
}
GUEST_FUNCTION_EU(0x00305D80, 0x10, func_00305D80) {
    set_reg(ctx, A0, arg<0>(ctx) - PackageDrawableObject::set);
    jump(ctx, func_003046D0);
}

}  // namespace guest
