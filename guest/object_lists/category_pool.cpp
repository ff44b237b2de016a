// The category pool object: its destructor, its package part, the pool array's destructor, and
// the hand-out, idle release and busy step over its groups.
#include "guest/object_lists/object_lists.h"
#include "guest/root_object/root_object.h"

namespace guest {

GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE_EU(func_001F14C0);  // package release

// Tears the pool down from the class's own work to its base: teardown slot, root, package, draw
// part, Task, and at last the memory.
GUEST_FUNCTION_EU(0x0016FBD0, 0x1C0, func_0016FBD0) {
    u32 pool = arg<0>(ctx), flags = arg<1>(ctx);
    if (pool != 0) {
        // All five vtable words go back to this class before the virtual teardown call, so that it
        // runs at the pool's own level.
        CategoryPool::vtable.set(ctx, pool, CategoryPool::vt_main);
        CategoryPool::vtable_items.set(ctx, pool, CategoryPool::vt_items);
        CategoryPool::vtable_links.set(ctx, pool, CategoryPool::vt_links);
        CategoryPool::vtable_draw.set(ctx, pool, CategoryPool::vt_draw);
        CategoryPool::vtable_package.set(ctx, pool, CategoryPool::vt_package);
        vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_teardown, self);
        // The 0 keeps this call from freeing anything: the part lies inside the pool's block.
        call(ctx, func_001709D0, self, pool + CategoryPool::root, 0u);
        CategoryPool::vtable_package.set(ctx, pool, PackagePart::vt_class);
        call(ctx, func_001F14C0, self, pool + CategoryPool::package);
        CategoryPool::vtable_draw.set(ctx, pool, ClockNode::vt_node);
        // The hook's address is read from the fixed vtable and not through the object, so the call
        // does not depend on the word stored there.
        call_ptr(ctx, ld<u32>(ctx, ClockNode::vt_node + PoolOwner::slot_release_hook), self,
                 pool + CategoryPool::draw_part);
        CategoryPool::vtable_draw.set(ctx, pool, ClockNode::vt_link);
        call(ctx, func_00139F30, self, pool, 0u);
        // The block is freed after every part is finished with. The result is still the pool's
        // address, which a caller must not use as an object once it has been freed.
        if (object_lists_frees(flags)) call(ctx, func_001004B0, self, pool);
    }
    ret(ctx, pool);
}

GUEST_FUNCTION_EU(0x00170CD0, 0x30, func_00170CD0) {
    u32 p = arg<0>(ctx);
    PackagePart::vtable.set(ctx, p, PackagePart::vt_class);
    // Clears seven words, from +0 to +24.
    for (u32 i = 0; i < 7; ++i) {
        poll(ctx);
        st<u32>(ctx, p + 4 * i, 0);
    }
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x00170AC0, 0x60, func_00170AC0) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p != 0) {
        PackagePart::vtable.set(ctx, p, PackagePart::vt_class);
        call(ctx, func_001F14C0, self, p);
        if (object_lists_frees(flags)) call(ctx, func_001004B0, self, p);
    }
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x00170E80, 0xB0, func_00170E80) {
    u32 a = arg<0>(ctx), flags = arg<1>(ctx);
    if (a != 0) {
        PoolArray::vtable.set(ctx, a, PoolArray::vt_class);
        u32 offset = 0;
        // The count is signed, so zero or less skips the loop. Count, base and element size are
        // read afresh on each pass.
        for (s32 i = 0; i < PoolArray::count.get(ctx, a); ++i) {
            poll(ctx);
            // The elements share one block, which is released once after the loop.
            vcall(ctx, PoolArray::base.get(ctx, a) + offset, PoolObject::vtable, PoolObject::slot_delete, self, -1);
            // With an element size of 352 the offsets run 0, 352, 704.
            offset += (u32)PoolArray::element_size.get(ctx, a);
        }
        call(ctx, func_001004B0, self, PoolArray::base.get(ctx, a));
        PoolArray::base.set(ctx, a, 0);
        if (object_lists_frees(flags)) call(ctx, func_001004B0, self, a);
    }
    ret(ctx, a);
}

// Hands out the next object that is not busy, going round the group from its cursor, and returns 0
// when there is none.
GUEST_FUNCTION_EU(0x00170D60, 0x120, func_00170D60) {
    u32 g = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx);
    u32 count = PoolGroup::count.get(ctx, g);
    // An empty group must leave here, because the cursor step below divides by the count.
    if (count == 0 || PoolGroup::array.get(ctx, g) == 0) return ret(ctx, 0);
    u32 tries = 0;
    u32 k = PoolGroup::cursor.get(ctx, g);
    u32 object;
    for (;;) {
        poll(ctx);
        // The cursor moves on before the object is asked, so the next request starts behind it.
        // With 4 objects, cursor 3 wraps to (3 + 1) % 4 = 0.
        PoolGroup::cursor.set(ctx, g, (u16)remu32(k + 1, count));
        object = pool_group_object(ctx, g, k);
        if (vcall(ctx, object, PoolObject::vtable, PoolObject::slot_busy, self) == 0) break;
        // After as many refusals as there are objects, the cursor is back where it started.
        if (++tries == count) return ret(ctx, 0);
        k = PoolGroup::cursor.get(ctx, g);
    }
    vcall(ctx, object, PoolObject::vtable, PoolObject::slot_start, self, a1, a2, a3);
    // Marks the group so that object_lists_step_busy_groups visits it; without this the started
    // object would not be stepped there.
    PoolGroup::busy.set(ctx, g, 1);
    ret(ctx, object);
}

// Frees a group's array and returns the group to the free state; its busy word stays.
static void category_pool_release_group(GuestContext* ctx, u32 g, u32 ra) {
    u32 array = PoolGroup::array.get(ctx, g);
    // The array's destructor is called with 1. The fields are reset afterwards, since the array
    // needs its group's pointer until then.
    if (array != 0) vcall(ctx, array, PoolArray::vtable.offset, 8, ra, 1u);
    PoolGroup::array.set(ctx, g, 0);
    PoolGroup::count.set(ctx, g, 0);
    PoolGroup::cursor.set(ctx, g, 0);
    PoolGroup::type.set(ctx, g, PoolGroup::free_type);
}

// Releases the first group of the given type whose objects all answer ready. A busy group is
// passed over and the search goes on to later groups of that type.
GUEST_FUNCTION_EU(0x00170F30, 0x140, func_00170F30) {
    u32 pool = arg<0>(ctx), type = arg<1>(ctx) & 0xFFFF;
    for (u32 j = 0; j < CategoryPool::group_count.get(ctx, pool); ++j) {
        poll(ctx);
        u32 g = CategoryPool::groups.get(ctx, pool) + PoolGroup::size * j;
        if (PoolGroup::type.get(ctx, g) != type) continue;
        bool idle = true;
        // A group whose objects were never made has none to ask.
        for (u32 i = 0; PoolGroup::array.get(ctx, g) != 0 && i < PoolGroup::count.get(ctx, g); ++i) {
            poll(ctx);
            if (vcall(ctx, pool_group_object(ctx, g, i), PoolObject::vtable, PoolObject::slot_ready, self) == 0) {
                idle = false;
                break;
            }
        }
        if (idle) {
            category_pool_release_group(ctx, g, self);
            // One group per call: further idle groups of the same type stay.
            return;
        }
    }
}

// One step of the busy groups: every object's step, busy kept while one answers busy.
void object_lists_step_busy_groups(GuestContext* ctx, u32 pool, u32 ra) {
    for (u32 j = 0; j < CategoryPool::group_count.get(ctx, pool); ++j) {
        poll(ctx);
        u32 g = CategoryPool::groups.get(ctx, pool) + PoolGroup::size * j;
        if (PoolGroup::busy.get(ctx, g) == 0 || PoolGroup::array.get(ctx, g) == 0) continue;
        // Cleared before the steps, so that a hand-out from this group during a step can set it
        // again and is not lost.
        PoolGroup::busy.set(ctx, g, 0);
        for (u32 i = 0; i < PoolGroup::count.get(ctx, g); ++i) {
            poll(ctx);
            u32 object = pool_group_object(ctx, g, i);
            vcall(ctx, object, PoolObject::vtable, PoolObject::slot_step, ra);
            // Asked after the step, so an object that finishes now no longer keeps the group busy.
            // One busy object among many is enough.
            if (vcall(ctx, object, PoolObject::vtable, PoolObject::slot_busy, ra) != 0) PoolGroup::busy.set(ctx, g, 1);
        }
    }
}

GUEST_FUNCTION_EU(0x001700E0, 0x110, func_001700E0) {
    u32 pool = registry_pool(ctx, PoolOwner::first_handle.get(ctx, arg<0>(ctx)));
    // A handle that leads to no pool makes this step do nothing.
    if (pool != 0) object_lists_step_busy_groups(ctx, pool, self);
}

GUEST_FUNCTION_EU(0x00170D50, 0x10, func_00170D50) { ret(ctx, 0); }

}  // namespace guest
