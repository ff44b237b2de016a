// The pool's group table: the group record, the object-list builder that fills a group with an
// array of factory objects, the type test, the hand-out by type and the walkers over all objects.
#include "guest/object_lists/object_lists.h"

namespace guest {

// A group record goes from free to claimed and back. func_001722E0 makes it free, func_00171070
// gives the first free one to a type and hangs a factory-made array on it, and func_001719A0
// deletes the array and marks the record free again. The hand-out and the type test search by
// type, while the walkers go through the pool's whole table. A claimed group whose array could not
// be made keeps its type and count with array 0, so the walkers test the array before they compute
// an object address.
GUEST_DECLARE2(func_00368B90, 0x00368B90, 0x0036EEC0);  // the object factory's array creation

namespace {
constexpr u32 pool_groups_type_with_second_texture = 15;
}

GUEST_FUNCTION_EU(0x001722E0, 0x30, func_001722E0) {
    u32 g = arg<0>(ctx);
    PoolGroup::vtable.set(ctx, g, PoolGroup::vt_class);
    PoolGroup::type.set(ctx, g, PoolGroup::free_type);
    PoolGroup::count.set(ctx, g, 0);
    PoolGroup::cursor.set(ctx, g, 0);
    PoolGroup::busy.set(ctx, g, 0);
    PoolGroup::array.set(ctx, g, 0);
    ret(ctx, g);
}

// The array header goes through its own deleting slot with flags 1, and the word is cleared so
// that a second pass finds nothing to delete. The record itself goes back to the heap only when
// the low 16 bits of the flags are above 0.
GUEST_FUNCTION_EU(0x001719A0, 0x90, func_001719A0) {
    u32 g = arg<0>(ctx), flags = arg<1>(ctx);
    PoolGroup::vtable.set(ctx, g, PoolGroup::vt_class);
    u32 array = PoolGroup::array.get(ctx, g);
    if (array != 0) {
        vcall(ctx, array, PoolArray::vtable.offset, 8, self, 1u);
        PoolGroup::array.set(ctx, g, 0);
    }
    PoolGroup::count.set(ctx, g, 0);
    PoolGroup::cursor.set(ctx, g, 0);
    PoolGroup::type.set(ctx, g, PoolGroup::free_type);
    if (object_lists_frees(flags)) call(ctx, func_001004B0, self, g);
    ret(ctx, g);
}

// The types the pool answers with its own root object.
static bool pool_groups_root_type(u32 type) { return type == 0 || type == 46 || type == 47; }

// The first group of the type, or 0.
static u32 pool_groups_find(GuestContext* ctx, u32 pool, u32 type) {
    // The builder refuses a type it has already met, so the first match is also the only one.
    for (u32 j = 0; j < CategoryPool::group_count.get(ctx, pool); ++j) {
        poll(ctx);
        u32 g = CategoryPool::groups.get(ctx, pool) + PoolGroup::size * j;
        if (PoolGroup::type.get(ctx, g) == type) return g;
    }
    return 0;
}

// The Japanese program differs only in its layout: its textures are 80 bytes.
GUEST_FUNCTION2(0x00171070, 0x250, 0x00171C90, 0x250, func_00171070) {
    u32 pool = arg<0>(ctx), type_reg = arg<1>(ctx), count_reg = arg<2>(ctx);
    u32 type = type_reg & 0xFFFF, count = count_reg & 0xFFFF;
    // Root types get no group, because func_00171580 answers them with the pool's own root node.
    if (count == 0 || pool_groups_root_type(type)) return;
    u32 n = CategoryPool::group_count.get(ctx, pool);
    u32 g = 0;
    // Claims take the first free record, so the used groups stand in front and a group of the same
    // type is met before the free one. A full table leaves g at 0 and the request is dropped.
    for (u32 j = 0; j < n; ++j) {
        poll(ctx);
        u32 at = CategoryPool::groups.get(ctx, pool) + PoolGroup::size * j;
        u32 t = PoolGroup::type.get(ctx, at);
        if (t == type) return;
        if (t == PoolGroup::free_type) {
            g = at;
            break;
        }
    }
    if (g == 0) return;
    PoolGroup::type.set(ctx, g, (u16)type);
    PoolGroup::count.set(ctx, g, (u16)count);
    PoolGroup::cursor.set(ctx, g, 0);
    PoolGroup::busy.set(ctx, g, 0);
    Frame f(ctx, 0x10);
    u32 first_out = f.at(0), size_out = f.at(4);
    // The factory answers through these two stack words, the address of the first object and a
    // 16-bit element size. Both are zeroed before the call.
    st<u32>(ctx, first_out, 0);
    st<u16>(ctx, size_out, 0);
    // The factory gets the type register as it came, not the masked type, but the count as the
    // record holds it in 16 bits.
    if (call(ctx, func_00368B90, self, g, type_reg, (u32)PoolGroup::count.get(ctx, g), first_out, size_out) != 0) {
        u32 array = call(ctx, func_00100670, self, PoolArray::size);
        if (array != 0) {
            PoolArray::base.set(ctx, array, ld<u32>(ctx, first_out));
            PoolArray::count.set(ctx, array, PoolGroup::count.get(ctx, g));
            PoolArray::element_size.set(ctx, array, ld<u16>(ctx, size_out));
            PoolArray::vtable.set(ctx, array, PoolArray::vt_class);
        }
        PoolGroup::array.set(ctx, g, array);
    }
    if (PoolGroup::array.get(ctx, g) == 0) return;
    // One array holds objects of one type, so the first object's answer decides for the whole
    // group. Nonzero hands each object the pool itself; 0 hands it the package part and, if the
    // pool has read pictures, a texture.
    u32 kind = vcall(ctx, pool_group_object(ctx, g, 0), PoolObject::vtable, PoolObject::slot_kind, self) & 0xFF;
    for (u32 i = 0; i < PoolGroup::count.get(ctx, g); ++i) {
        poll(ctx);
        u32 object = pool_group_object(ctx, g, i);
        if (kind != 0) {
            vcall(ctx, object, PoolObject::vtable, PoolObject::slot_attach, self, pool);
            continue;
        }
        vcall(ctx, object, PoolObject::vtable, PoolObject::slot_package, self, pool + CategoryPool::package);
        if (CategoryPool::pictures.get(ctx, pool) != 0) {
            u32 texture = CategoryPool::textures.get(ctx, pool);
            // One texture further on is the second texture of the pool's array, 64 bytes on in the
            // European layout and 80 in the Japanese.
            if (type == pool_groups_type_with_second_texture) texture += rel(64, 80);
            vcall(ctx, object, PoolObject::vtable, PoolObject::slot_texture, self, texture);
        }
    }
}

GUEST_FUNCTION_EU(0x00171390, 0x50, func_00171390) {
    ret(ctx, pool_groups_find(ctx, arg<0>(ctx), arg<1>(ctx) & 0xFFFF) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00171580, 0xA0, func_00171580) {
    u32 pool = arg<0>(ctx), id = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx), source = arg<4>(ctx);
    // Without a source the pool's own draw part stands in. The test on pool keeps a null pool from
    // turning into the address 60.
    if (source == 0 && pool != 0) source = pool + CategoryPool::draw_part;
    if (pool_groups_root_type(id & 0xFFFF)) return ret(ctx, pool + CategoryPool::root);
    u32 g = pool_groups_find(ctx, pool, id & 0xFFFF);
    if (g == 0) return ret(ctx, 0);
    ret(ctx, call(ctx, func_00170D60, self, g, a2, source, a3));
}

// Calls a slot of every object of the groups that pass the filter; clears the busy word after
// each group when asked.
static void pool_groups_walk(GuestContext* ctx, u32 pool, bool by_type, u32 type, u32 slot, u32 value,
                             bool clear_busy, u32 ra) {
    // A group without an array is skipped but still has its busy word cleared when that is asked
    // for.
    for (u32 j = 0; j < CategoryPool::group_count.get(ctx, pool); ++j) {
        poll(ctx);
        u32 g = CategoryPool::groups.get(ctx, pool) + PoolGroup::size * j;
        if (by_type && PoolGroup::type.get(ctx, g) != type) continue;
        if (PoolGroup::array.get(ctx, g) != 0) {
            for (u32 i = 0; i < PoolGroup::count.get(ctx, g); ++i) {
                poll(ctx);
                vcall(ctx, pool_group_object(ctx, g, i), PoolObject::vtable, slot, ra, value);
            }
        }
        if (clear_busy) PoolGroup::busy.set(ctx, g, 0);
    }
}

GUEST_FUNCTION_EU(0x001712C0, 0xD0, func_001712C0) {
    pool_groups_walk(ctx, arg<0>(ctx), false, 0, PoolObject::slot_value, arg<1>(ctx), false, self);
}

GUEST_FUNCTION_EU(0x001713E0, 0xE0, func_001713E0) {
    pool_groups_walk(ctx, arg<0>(ctx), true, arg<1>(ctx) & 0xFFFF, PoolObject::slot_release, 0, true, self);
}

GUEST_FUNCTION_EU(0x001714C0, 0xC0, func_001714C0) {
    pool_groups_walk(ctx, arg<0>(ctx), false, 0, PoolObject::slot_release, 0, true, self);
}

// Stops at the first object whose ready slot gives 0. A pool without groups, or with no arrays in
// them, counts as ready.
GUEST_FUNCTION_EU(0x00171620, 0xF0, func_00171620) {
    u32 pool = arg<0>(ctx);
    for (u32 j = 0; j < CategoryPool::group_count.get(ctx, pool); ++j) {
        poll(ctx);
        u32 g = CategoryPool::groups.get(ctx, pool) + PoolGroup::size * j;
        if (PoolGroup::array.get(ctx, g) == 0) continue;
        for (u32 i = 0; i < PoolGroup::count.get(ctx, g); ++i) {
            poll(ctx);
            if (vcall(ctx, pool_group_object(ctx, g, i), PoolObject::vtable, PoolObject::slot_ready, self) == 0)
                return ret(ctx, 0);
        }
    }
    ret(ctx, 1);
}

}  // namespace guest
