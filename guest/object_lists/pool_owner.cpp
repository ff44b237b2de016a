// The pool owners: registration into the handle list, placing the owner and its pools in the
// draw-part tree, questions and forwards to the pools, release and destruction.
#include "guest/object_lists/object_lists.h"
#include "guest/root_object/root_object.h"

namespace guest {

GUEST_FUNCTION_EU(0x00170080, 0x60, func_00170080) {
    u32 o = arg<0>(ctx);
    clock_tree_reset(ctx, o);
    PoolOwner::count.set(ctx, o, 0);
    for (u32 i = 0; i < PoolOwner::capacity; ++i) {
        poll(ctx);
        st<u16>(ctx, o + PoolOwner::handles + 2 * i, 0);
    }
}

// The program's points at +0x8, +0xc, +0x10, +0x28 and +0x34 inside the registration are not
// listed: they are known only as instruction offsets that "continue the same steps", with no step
// named for any of them, so no body could go on from there; nothing enters them.
GUEST_FUNCTION_EU(0x00170010, 0x70, func_00170010) {
    u32 o = arg<0>(ctx);
    u32 count = PoolOwner::count.get(ctx, o);
    // A thirteenth handle would be written past the list: refuse it.
    if (count >= PoolOwner::capacity) {
        log_line("guest", "pool owner 0x%08X: its list of %u handles is full; the registration is refused", o,
                 PoolOwner::capacity);
        return ret(ctx, 0);
    }
    u32 handle = call(ctx, func_00170820, self, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx));
    u32 at = o + PoolOwner::handles + 2 * count;
    st<u16>(ctx, at, (u16)handle);
    if (ld<u16>(ctx, at) != 0) PoolOwner::count.set(ctx, o, (u16)(count + 1));
    ret(ctx, handle);
}

GUEST_FUNCTION_EU(0x00170670, 0x60, func_00170670) {
    u32 o = arg<0>(ctx);
    clock_tree_reset(ctx, o);
    u32 handle = call(ctx, func_00170820, self, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx));
    PoolOwner::first_handle.set(ctx, o, (u16)handle);
    ret(ctx, handle);
}

// Steps 1 and 2 of attach: out of the old parent, under the new one (the default owner for none).
static void pool_owner_place(GuestContext* ctx, u32 o, u32 parent, u32 ra) {
    if (PoolOwner::parent.get(ctx, o) != 0) vcall(ctx, o, PoolOwner::vtable.offset, PoolOwner::slot_detach, ra);
    if (parent == 0) parent = default_draw_owner;
    vcall(ctx, parent, PoolOwner::vtable.offset, PoolOwner::slot_add_child, ra, o);
}

static void pool_owner_attach_pool(GuestContext* ctx, u32 o, u32 handle, u32 value, u32 ra) {
    if (handle == 0) return;
    u32 slot = handle & 15;
    u32 pool = registry_pool(ctx, handle);
    if (pool == 0) return;
    u32 cat = CategoryPool::category.get(ctx, pool);
    u32 mode = cat == 99 ? 3 : cat == 98 ? 2 : 0;
    vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_attach, ra, (u32)(u8)(128 + 4 * slot), mode, value,
          o);
}

GUEST_FUNCTION_EU(0x0016FE30, 0x140, func_0016FE30) {
    u32 o = arg<0>(ctx), value = arg<1>(ctx), parent = arg<2>(ctx);
    pool_owner_place(ctx, o, parent, self);
    u32 n = PoolOwner::count.get(ctx, o);
    for (u32 k = 0; k < n; ++k) {
        poll(ctx);
        pool_owner_attach_pool(ctx, o, ld<u16>(ctx, o + PoolOwner::handles + 2 * k), value, self);
    }
}

GUEST_FUNCTION_EU(0x00170490, 0x100, func_00170490) {
    u32 o = arg<0>(ctx), value = arg<1>(ctx), parent = arg<2>(ctx);
    pool_owner_place(ctx, o, parent, self);
    pool_owner_attach_pool(ctx, o, PoolOwner::first_handle.get(ctx, o), value, self);
}

GUEST_FUNCTION_EU(0x0016FD90, 0xA0, func_0016FD90) {
    u32 o = arg<0>(ctx);
    u32 n = PoolOwner::count.get(ctx, o);
    for (u32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 pool = registry_pool(ctx, ld<u16>(ctx, o + PoolOwner::handles + 2 * k));
        if (pool != 0 && vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_all, self) == 0)
            return ret(ctx, 0);
    }
    ret(ctx, 1);
}

// Its last steps, entered at +0x8c (the saved registers put back) and +0x94 (the frame popped),
// return with $v0 as they find it: this body keeps no guest frame of its own to pop.
GUEST_FUNCTION_EU(0x0016FF70, 0xA0, func_0016FF70) {
    if (entry != 0) return;
    u32 o = arg<0>(ctx);
    u32 n = PoolOwner::count.get(ctx, o);
    for (u32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 pool = registry_pool(ctx, ld<u16>(ctx, o + PoolOwner::handles + 2 * k));
        if (pool != 0 && vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_any, self) != 0)
            return ret(ctx, 1);
    }
    ret(ctx, 0);
}
GUEST_ENTRY_EU(0x0016FFFC, func_0016FF70);
GUEST_ENTRY_EU(0x00170004, func_0016FF70);

// A forward to the owner's first pool with the argument registers passed through.
static void pool_owner_forward(GuestContext* ctx, u32 slot) {
    u32 pool = registry_pool(ctx, PoolOwner::first_handle.get(ctx, arg<0>(ctx)));
    if (pool == 0) return ret(ctx, 0);
    set_reg(ctx, A0, pool);
    jump_ptr(ctx, ld<u32>(ctx, CategoryPool::vtable.get(ctx, pool) + slot));
}

GUEST_FUNCTION_EU(0x001701F0, 0x40, func_001701F0) { pool_owner_forward(ctx, CategoryPool::slot_broadcast); }
GUEST_FUNCTION_EU(0x00170230, 0x40, func_00170230) { pool_owner_forward(ctx, CategoryPool::slot_forward); }
GUEST_FUNCTION_EU(0x00170410, 0x40, func_00170410) { pool_owner_forward(ctx, CategoryPool::slot_all); }
GUEST_FUNCTION_EU(0x00170450, 0x40, func_00170450) { pool_owner_forward(ctx, CategoryPool::slot_range); }

// Release of one handle: the pool's slot +44 with 1, the registry slot emptied.
static void pool_owner_release_handle(GuestContext* ctx, u32 handle, u32 ra) {
    u32 at = ObjectRegistry::slots + 4 * (handle & 15);
    u32 pool = ld<u32>(ctx, at);
    if (pool != 0) vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_release, ra, 1u);
    st<u32>(ctx, at, 0);
}

// Out of the parent's child chain.
static void pool_owner_leave_parent(GuestContext* ctx, u32 o) {
    u32 p = PoolOwner::parent.get(ctx, o);
    if (p != 0) {
        u32 next = PoolOwner::next.get(ctx, o);
        u32 c = PoolOwner::child.get(ctx, p);
        if (c == o) {
            PoolOwner::child.set(ctx, p, next);
        } else {
            while (c != 0 && PoolOwner::next.get(ctx, c) != o) {
                poll(ctx);
                c = PoolOwner::next.get(ctx, c);
            }
            if (c != 0) PoolOwner::next.set(ctx, c, next);
        }
    }
    PoolOwner::next.set(ctx, o, 0);
    PoolOwner::parent.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x0016FAC0, 0x110, func_0016FAC0) {
    u32 o = arg<0>(ctx);
    u32 n = PoolOwner::count.get(ctx, o);
    for (u32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 at = o + PoolOwner::handles + 2 * k;
        u32 handle = ld<u16>(ctx, at);
        if (handle == 0) continue;
        pool_owner_release_handle(ctx, handle, self);
        st<u16>(ctx, at, 0);
    }
    pool_owner_leave_parent(ctx, o);
}

GUEST_FUNCTION_EU(0x00170590, 0xE0, func_00170590) {
    u32 o = arg<0>(ctx);
    u32 handle = PoolOwner::first_handle.get(ctx, o);
    if (handle != 0) {
        pool_owner_release_handle(ctx, handle, self);
        PoolOwner::first_handle.set(ctx, o, 0);
    }
    pool_owner_leave_parent(ctx, o);
}

GUEST_FUNCTION_EU(0x0016F250, 0xA0, func_0016F250) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        PoolOwner::vtable.set(ctx, o, PoolOwner::vt_class);
        vcall(ctx, o, PoolOwner::vtable.offset, PoolOwner::slot_release_pools, self);
        PoolOwner::vtable.set(ctx, o, ClockNode::vt_node);
        call_ptr(ctx, ld<u32>(ctx, ClockNode::vt_node + PoolOwner::slot_release_hook), self, o);
        PoolOwner::vtable.set(ctx, o, ClockNode::vt_link);
        if (object_lists_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

}  // namespace guest
