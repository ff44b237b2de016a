// The object registry: twelve slots of category pools, the handles that name them, and the routing
// of requests, range requests, object lists and broadcasts over an owner's handle list.
#include "guest/engine/interrupt_dispatcher.h"
#include "guest/object_lists/object_lists.h"

namespace guest {

// Pools are built into a fixed table of guest words and afterwards named by 16-bit handles whose
// low four bits are the table index. func_00170D00 has to empty the table and seed the handle
// counter before func_00170820 can register anything. A lookup walks either one owner's handle
// list or the whole table by category, stops at the first pool that qualifies, and ends in a
// virtual call on it. Runs of range requests also take the pad callback out of the vertical-blank
// list while they are served. Zero means no pool, no handle or no result along these paths.
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE_EU(func_002A44B0);  // the pad device
GUEST_DECLARE_EU(func_002AADE0);  // pointer array membership
GUEST_DECLARE_EU(func_002A8FB0);  // remove a vertical-blank callback
GUEST_DECLARE_EU(func_002A9030);  // insert a vertical-blank callback

namespace {
// Bounds the terminator scan in func_0016FA10: a run of exactly 710 pairs is still served, a
// longer one is dropped whole.
constexpr u32 registry_max_pairs = 710;
}  // namespace

// The callback object sits 148 bytes into the device; without a device the answer is 0, not the
// bare offset.
u32 object_lists_pad_callback(GuestContext* ctx, u32 ra) {
    u32 device = call(ctx, func_002A44B0, ra);
    return device != 0 ? device + 148 : 0;
}

// Membership is tested before removal, so a 0 result means nothing was taken out and the caller
// must not put anything back.
u32 object_lists_take_pad_callback(GuestContext* ctx, u32 ra) {
    u32 cb = object_lists_pad_callback(ctx, ra);
    u32 owner = ld<u32>(ctx, interrupt_dispatcher_ptr);
    if (call(ctx, func_002AADE0, ra, InterruptDispatcher::vblank_callbacks.get(ctx, owner), cb) == 0) return 0;
    call(ctx, func_002A8FB0, ra, owner, cb);
    return cb;
}

// Call this only after a take that returned nonzero; otherwise a callback that was not in the list
// would be inserted.
void object_lists_restore_pad_callback(GuestContext* ctx, u32 cb, u32 ra) {
    call(ctx, func_002A9030, ra, ld<u32>(ctx, interrupt_dispatcher_ptr), cb, 0u);
}

// The category of a type id: the first non-empty record whose bounds hold it, else 105.
static u32 registry_category_of(GuestContext* ctx, u32 id) {
    // Only the low half takes part: 0x00010005 is looked up as 5.
    id &= 0xFFFF;
    for (u32 i = 0; i < IdRangeRecord::count; ++i) {
        poll(ctx);
        u32 rec = id_range_record(i);
        u32 low = IdRangeRecord::low.get(ctx, rec);
        // A low bound of 0 marks an empty record, so id 0 never matches. Both bounds are
        // inclusive, and where records overlap the lower index wins.
        if (low != 0 && low <= id && id <= IdRangeRecord::high.get(ctx, rec)) return i;
    }
    return ObjectRegistry::no_category;
}

// Whether a pool's range holds the id (a record whose high is below its low still gives {low}).
static bool registry_range_holds(GuestContext* ctx, u32 pool, u32 id) {
    u32 cat = CategoryPool::category.get(ctx, pool);
    // These defaults stand for a pool whose category has no record: its range is then just id 0.
    s32 low = 0, count = 1;
    if (cat < IdRangeRecord::count) {
        u32 rec = id_range_record(cat);
        low = IdRangeRecord::low.get(ctx, rec);
        count = (s32)IdRangeRecord::high.get(ctx, rec) - low + 1;
        // Bounds 10 and 14 give a count of 5, so 10 to 14 are held. With a low of 0 the high bound
        // is ignored and only id 0 is held.
        if (count <= 0 || low == 0) count = 1;
    }
    s32 v = (s32)(id & 0xFFFF);
    return low <= v && v < low + count;
}

// Steps 3 to 5 of a request: every registered pool of the id's category, in slot order.
static u32 registry_request_by_category(GuestContext* ctx, u32 id, u32 a2, u32 a3, u32 source, u32 ra) {
    u32 cat = registry_category_of(ctx, id);
    for (u32 i = 0; i < ObjectRegistry::slot_count; ++i) {
        poll(ctx);
        u32 pool = ld<u32>(ctx, ObjectRegistry::slots + 4 * i);
        if (pool == 0 || CategoryPool::category.get(ctx, pool) != cat) continue;
        // Sharing the category is not enough, the pool must also accept the id. The first that
        // does gives the final answer, even if its request returns 0.
        if (vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_takes, ra, id) != 0)
            return vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_request, ra, id, a2, a3, source);
    }
    return 0;
}

// The first of the owner's pools (in list order) whose range holds the id.
static u32 registry_pool_for_range(GuestContext* ctx, u32 owner, u32 id) {
    // Unlike a request, this judges by the category's record alone and never asks the pool through
    // its takes slot.
    u32 n = PoolOwner::count.get(ctx, owner);
    for (u32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 pool = registry_pool(ctx, ld<u16>(ctx, owner + PoolOwner::handles + 2 * k));
        if (pool != 0 && registry_range_holds(ctx, pool, id)) return pool;
    }
    return 0;
}

// Returns the new handle, or 0 when the table is full or memory runs out; in both cases the table
// and the counter are left untouched.
GUEST_FUNCTION2(0x00170820, 0x1B0, 0x00171430, 0x1B0, func_00170820) {
    u32 a0 = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx);
    u32 slot = 0;
    // The lowest empty slot is used, so a released slot is filled again before higher ones.
    while (slot < ObjectRegistry::slot_count && ld<u32>(ctx, ObjectRegistry::slots + 4 * slot) != 0) {
        poll(ctx);
        ++slot;
    }
    if (slot == ObjectRegistry::slot_count) return ret(ctx, 0);
    u32 pool = call(ctx, func_00100670, self, CategoryPool::size);
    // A pool the heap cannot supply names no pool, as a full registry does.
    if (pool == 0) {
        log_line("guest", "object registry: no memory for a %u-byte category pool", CategoryPool::size);
        return ret(ctx, 0);
    }
    call(ctx, func_0013A040, self, pool, CategoryPool::priority);
    object_lists_draw_part_construct(ctx, pool + CategoryPool::draw_part);
    call(ctx, func_00170CD0, self, pool + CategoryPool::package);
    // The pool's own vtables go in after the base and embedded parts are constructed, so they are
    // the ones that remain, and before the virtual start call below, which depends on them.
    CategoryPool::vtable.set(ctx, pool, CategoryPool::vt_main);
    CategoryPool::vtable_items.set(ctx, pool, CategoryPool::vt_items);
    CategoryPool::vtable_links.set(ctx, pool, CategoryPool::vt_links);
    CategoryPool::vtable_draw.set(ctx, pool, CategoryPool::vt_draw);
    CategoryPool::vtable_package.set(ctx, pool, CategoryPool::vt_package);
    CategoryPool::file.set(ctx, pool, 0);
    CategoryPool::loading.set(ctx, pool, 0);
    CategoryPool::texture_support.set(ctx, pool, 0);
    CategoryPool::owns_texture_support.set(ctx, pool, 0);
    CategoryPool::attached.set(ctx, pool, 0);
    CategoryPool::category.set(ctx, pool, ObjectRegistry::no_category);
    CategoryPool::pictures.set(ctx, pool, 0);
    CategoryPool::buffers.set(ctx, pool, 0);
    CategoryPool::textures.set(ctx, pool, 0);
    call(ctx, func_00170B20, self, pool + CategoryPool::root);
    CategoryPool::group_count.set(ctx, pool, 0);
    CategoryPool::groups.set(ctx, pool, 0);
    // The slot is filled before the start call, so table walks can already find the pool and a
    // registration nested in the start would pick another slot.
    st<u32>(ctx, ObjectRegistry::slots + 4 * slot, pool);
    vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_start, self, a0, a1, a2, a3);
    const u32 counter_word = eu_data(ctx, ObjectRegistry::handle_counter, "the registry's handle counter");
    u16 counter = ld<u16>(ctx, counter_word);
    // The counter moves in steps of 16, leaving the low four bits for the slot: counter 32 with
    // slot 3 gives handle 35, and the next counter is 48. A reused slot therefore gets a different
    // handle until the counter wraps.
    u32 handle = (u32)(counter | slot);
    counter = (u16)(counter + 16);
    // The Japanese program tests the serial bits alone; for the multiples of 16 held it is the same.
    if (is_jp() ? (counter & 0xFFF0) == 0 : counter == 0) counter = 16;
    st<u16>(ctx, counter_word, counter);
    ret(ctx, handle);
}

// Only the words are cleared: pools still in the table are neither released nor freed here.
GUEST_FUNCTION_EU(0x00170D00, 0x50, func_00170D00) {
    for (u32 i = 0; i < ObjectRegistry::slot_count; ++i) {
        poll(ctx);
        st<u32>(ctx, ObjectRegistry::slots + 4 * i, 0);
    }
    st<u16>(ctx, ObjectRegistry::handle_counter, 16);
    st<u32>(ctx, ObjectRegistry::shared_object_word, 0);
    st<u32>(ctx, ObjectRegistry::shared_object_uses, 0);
    st<u32>(ctx, current_view_ptr, 0);
}

// The owner's own pools are asked first, in list order, and the whole table is searched by
// category only if none of them takes the id. A missing source is replaced by the owner.
GUEST_FUNCTION_EU(0x0016F410, 0x1F0, func_0016F410) {
    u32 owner = arg<0>(ctx), id = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx), source = arg<4>(ctx);
    if (source == 0) source = owner;
    u32 n = PoolOwner::count.get(ctx, owner);
    for (u32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 pool = registry_pool(ctx, ld<u16>(ctx, owner + PoolOwner::handles + 2 * k));
        if (pool == 0) continue;
        if (vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_takes, self, id) != 0)
            return ret(ctx, vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_request, self, id, a2, a3,
                                  source));
    }
    ret(ctx, registry_request_by_category(ctx, id, a2, a3, source, self));
}

// Serves owners that keep a single handle.
GUEST_FUNCTION_EU(0x00170270, 0x1A0, func_00170270) {
    u32 owner = arg<0>(ctx), id = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx), source = arg<4>(ctx);
    if (source == 0) source = owner;
    u32 low = id & 0xFFFF;
    // Low halves 1 to 98 are routed through the table whatever pool the owner has. Others, such as
    // 0 or 99, go straight to its single pool without the takes test.
    if (low >= 1 && low <= 98) return ret(ctx, registry_request_by_category(ctx, id, a2, a3, source, self));
    u32 pool = registry_pool(ctx, PoolOwner::first_handle.get(ctx, owner));
    if (pool == 0) return ret(ctx, 0);
    ret(ctx, vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_request, self, id, a2, a3, source));
}

// Has no owner to fall back on, so a source of 0 is passed on as it is.
GUEST_FUNCTION_EU(0x001706D0, 0x150, func_001706D0) {
    u32 id = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx);
    ret(ctx, registry_request_by_category(ctx, id, a1, a2, a3, self));
}

// Covers the owner's list only. A 0 here does not mean func_0016F410 would fail, since that one
// goes on to the whole table.
GUEST_FUNCTION_EU(0x0016F600, 0xB0, func_0016F600) {
    u32 owner = arg<0>(ctx), id = arg<1>(ctx);
    u32 n = PoolOwner::count.get(ctx, owner);
    for (u32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 pool = registry_pool(ctx, ld<u16>(ctx, owner + PoolOwner::handles + 2 * k));
        if (pool != 0 && vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_takes, self, id) != 0)
            return ret(ctx, 1);
    }
    ret(ctx, 0);
}

// An id outside every range of the owner's pools is dropped silently.
GUEST_FUNCTION_EU(0x0016F6B0, 0x100, func_0016F6B0) {
    u32 owner = arg<0>(ctx), id = arg<1>(ctx), argument = arg<2>(ctx);
    u32 pool = registry_pool_for_range(ctx, owner, id);
    if (pool != 0) vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_range, self, id, argument);
}

// A run is a row of 4-byte pairs, id then count, ended by an id of 0; this measures it and hands
// it on.
GUEST_FUNCTION_EU(0x0016FA10, 0x50, func_0016FA10) {
    u32 owner = arg<0>(ctx), run = arg<1>(ctx);
    u32 n = 0;
    if (ld<u16>(ctx, run) != 0) {
        n = 1;
        // The bound is tested before the read, so no pair beyond index 710 is touched.
        while (n <= registry_max_pairs && ld<u16>(ctx, run + 4 * n) != 0) {
            poll(ctx);
            ++n;
        }
    }
    // Reached when pair 710 still has a nonzero id: no terminator was found in bounds, so none of
    // the run is served.
    if (n == registry_max_pairs + 1) return;
    call(ctx, func_0016F7B0, self, owner, run, n);
}

GUEST_FUNCTION_EU(0x0016F7B0, 0x1E0, func_0016F7B0) {
    u32 owner = arg<0>(ctx), run = arg<1>(ctx);
    s32 n = arg<2, s32>(ctx);
    // The guard object lives on the stack: its byte says whether the callback stays out.
    Frame f(ctx, 0x10);
    u32 guard = f.at(0);
    u32 cb = object_lists_take_pad_callback(ctx, self);
    // 0 records that the callback was taken out and is owed back; 1 records that it was not in the
    // list.
    st<u8>(ctx, guard, cb != 0 ? 0 : 1);
    for (s32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 id = ld<u16>(ctx, run + 4 * (u32)k), count = ld<u16>(ctx, run + 4 * (u32)k + 2);
        // The pool is looked up anew for each pair, so one run may feed several pools; a pair with
        // no matching pool is skipped and the rest still go out.
        u32 pool = registry_pool_for_range(ctx, owner, id);
        if (pool != 0) vcall(ctx, pool, CategoryPool::vtable.offset, CategoryPool::slot_range, self, id, count);
    }
    if (ld<u8>(ctx, guard) == 0) object_lists_restore_pad_callback(ctx, object_lists_pad_callback(ctx, self), self);
}

// Does the same restoring as the end of func_0016F7B0, for a guard passed by address. The byte is
// read before the optional free, and a null guard is just returned.
GUEST_FUNCTION_EU(0x0016F990, 0x80, func_0016F990) {
    u32 guard = arg<0>(ctx), flags = arg<1>(ctx);
    if (guard != 0) {
        if (ld<u8>(ctx, guard) == 0)
            object_lists_restore_pad_callback(ctx, object_lists_pad_callback(ctx, self), self);
        if (object_lists_frees(flags)) call(ctx, func_001004B0, self, guard);
    }
    ret(ctx, guard);
}

// Handles that resolve to no pool are passed over, and the pools' results are ignored.
static void registry_broadcast(GuestContext* ctx, u32 owner, u32 slot, u32 value, u32 ra) {
    u32 n = PoolOwner::count.get(ctx, owner);
    for (u32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 pool = registry_pool(ctx, ld<u16>(ctx, owner + PoolOwner::handles + 2 * k));
        if (pool != 0) vcall(ctx, pool, CategoryPool::vtable.offset, slot, ra, value);
    }
}

GUEST_FUNCTION_EU(0x0016F380, 0x90, func_0016F380) {
    registry_broadcast(ctx, arg<0>(ctx), CategoryPool::slot_broadcast, arg<1>(ctx), self);
}

GUEST_FUNCTION_EU(0x0016F2F0, 0x90, func_0016F2F0) {
    registry_broadcast(ctx, arg<0>(ctx), CategoryPool::slot_broadcast2, arg<1>(ctx), self);
}

// Yields the pool's address, not its handle; if several pools share the category, the earliest in
// the owner's list is returned.
GUEST_FUNCTION_EU(0x0016FA60, 0x60, func_0016FA60) {
    u32 owner = arg<0>(ctx), category = arg<1>(ctx);
    u32 n = PoolOwner::count.get(ctx, owner);
    for (u32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 pool = registry_pool(ctx, ld<u16>(ctx, owner + PoolOwner::handles + 2 * k));
        if (pool != 0 && CategoryPool::category.get(ctx, pool) == category) return ret(ctx, pool);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_JP(0x0016FEF0, 0x10, func_0016FEF0) { ret(ctx, 0); }

}  // namespace guest
