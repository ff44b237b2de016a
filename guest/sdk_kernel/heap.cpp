// The game heap's allocation: the entries the game calls, the core allocator, the first-fit
// search, the take with its split, the free-block array and the block check. Everything but the
// direction byte and the lazy set-up runs under the engine's nesting interrupt lock.
#include "guest/sdk_kernel/heap.h"

#include "port/hooks.h"

namespace guest {

// Indexes and counts of the nine-slot free-block array come from guest memory: a damaged one is
// logged once and its writes skipped rather than landing outside the descriptor.
static bool heap_array_index_ok(s32 i, const char* what) {
    if (i >= 0 && i < (s32)HeapDescriptor::SLOT_COUNT) return true;
    static u32 told;
    if (!told++) log_line("main", "game heap: free-block array %s %d out of range; the write is skipped", what, i);
    return false;
}

u32 heap_check_and_report(GuestContext* ctx, u32 block, u32 ra) {
    using namespace HeapBlock;
    u32 result = 0;
    if ((block & 0x0FFFFFFF) >= GUEST_RAM_SIZE) result = 4;
    else if (!has_magic(ctx, block)) result = 1;
    else if (prev.get(ctx, next.get(ctx, block)) != block) result = 2;
    else if (next.get(ctx, prev.get(ctx, block)) != block) result = 3;
    if (result == 0) return 0;
    // The report's lines run on into each other: the outside-memory report prints all four.
    u32 first_line = result == 4 ? 0 : result;
    for (u32 i = first_line; i < 4; ++i) {
        poll(ctx);
        call(ctx, printf, ra, heap_check_texts[i]);
    }
    return result;
}

// The smallest multiple of the unit not below the value (signed, truncating division).
GUEST_FUNCTION(0x00101EE0, 0x20, func_00101EE0) {
    using namespace HeapBlock;
    s32 value = arg<0, s32>(ctx), unit = arg<1, s32>(ctx);
    // The EE's division: a unit of 0 gives 0, as the guest's own code does.
    ret(ctx, (u32)div32((s32)((u32)value + (u32)unit - 1u), unit) * (u32)unit);
}

// Free-array insertion (array, block): 1 when the block is held, 0 when it stays out.
GUEST_FUNCTION(0x00101870, 0x420, func_00101870) {
    using namespace HeapBlock;
    u32 array = arg<0>(ctx), block = arg<1>(ctx);
    s32 count = FreeArray::count.get(ctx, array);
    if (count > (s32)HeapDescriptor::HELD_MAX || !heap_array_index_ok(count, "count")) {
        heap_array_index_ok(HeapDescriptor::SLOT_COUNT, "count");
        ret(ctx, 0);
        return;
    }
    if (count == 0) {
        FreeArray::set_slot(ctx, array, 0, block);
        free_slot.set(ctx, block, 0);
        FreeArray::count.set(ctx, array, 1);
        ret(ctx, 1);
        return;
    }
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 held = FreeArray::slot(ctx, array, (u32)i);
        if (held == block) {
            ret(ctx, 1);
            return;
        }
        if (held > block) {
            for (s32 j = count - 1; j >= i; --j) {
                poll(ctx);
                u32 moved = FreeArray::slot(ctx, array, (u32)j);
                FreeArray::set_slot(ctx, array, (u32)j + 1, moved);
                free_slot.set(ctx, moved, (s16)(j + 1));
            }
            FreeArray::set_slot(ctx, array, (u32)i, block);
            free_slot.set(ctx, block, (s16)i);
            if (count < (s32)HeapDescriptor::HELD_MAX) ++count;
            FreeArray::count.set(ctx, array, (s16)count);
            // With a full array this clears slot 8: the former eighth entry drops out.
            FreeArray::set_slot(ctx, array, (u32)count, 0);
            ret(ctx, 1);
            return;
        }
    }
    if (count < (s32)HeapDescriptor::HELD_MAX) {
        free_slot.set(ctx, block, (s16)count);
        FreeArray::set_slot(ctx, array, (u32)count, block);
        FreeArray::count.set(ctx, array, (s16)(count + 1));
        ret(ctx, 1);
        return;
    }
    ret(ctx, 0);
}

// Free-array removal (array, sentinel, block): 1 when the block was held, 0 otherwise.
GUEST_FUNCTION(0x00101C90, 0x250, func_00101C90) {
    using namespace HeapBlock;
    u32 array = arg<0>(ctx), sentinel = arg<1>(ctx), block = arg<2>(ctx);
    s32 i = free_slot.get(ctx, block);
    if (i < 0) {
        ret(ctx, 0);
        return;
    }
    // Slots up to the new count are written; an index at or above it moves nothing.
    s32 count = FreeArray::count.get(ctx, array) - 1;
    if (count >= (s32)HeapDescriptor::SLOT_COUNT) {
        heap_array_index_ok(count, "count");
        ret(ctx, 0);
        return;
    }
    FreeArray::count.set(ctx, array, (s16)count);
    if (count >= 1) {
        for (s32 j = i + 1; j <= count; ++j) {
            poll(ctx);
            u32 moved = FreeArray::slot(ctx, array, (u32)j);
            FreeArray::set_slot(ctx, array, (u32)j - 1, moved);
            free_slot.set(ctx, moved, (s16)(j - 1));
        }
        // Refill from above the highest held entry. The block being removed may still read as
        // free there (a take of a whole block removes it before marking it in use): it is no
        // candidate, or the array would keep a block that is about to be in use.
        for (u32 c = next.get(ctx, FreeArray::slot(ctx, array, (u32)count - 1)); c != sentinel; c = next.get(ctx, c)) {
            poll(ctx);
            if (c != block && is_free(ctx, c)) {
                FreeArray::set_slot(ctx, array, (u32)count, c);
                free_slot.set(ctx, c, (s16)count);
                FreeArray::count.set(ctx, array, (s16)(count + 1));
                break;
            }
        }
    }
    free_slot.set(ctx, block, -1);
    ret(ctx, 1);
}

// Search (descriptor, needed, direction): the first block that fits, or 0.
GUEST_FUNCTION(0x001010F0, 0x5E0, func_001010F0) {
    using namespace HeapBlock;
    u32 desc = arg<0>(ctx), needed = arg<1>(ctx), direction = arg<2>(ctx);
    u32 first = HeapDescriptor::first.get(ctx, desc);
    auto fits = [&](u32 b) { return is_free(ctx, b) && size.get(ctx, b) >= needed; };
    heap_check_and_report(ctx, first, self);
    if (direction == 1) {
        for (u32 c = prev.get(ctx, first); c != first; c = prev.get(ctx, c)) {
            poll(ctx);
            heap_check_and_report(ctx, c, self);
            if (fits(c)) return ret(ctx, c);
        }
        return ret(ctx, 0);
    }
    u32 array = desc + HeapDescriptor::FREE_SLOTS;
    s32 count = FreeArray::count.get(ctx, array);
    for (s32 i = 0; i < count && i < (s32)HeapDescriptor::SLOT_COUNT; ++i) {
        poll(ctx);
        u32 c = FreeArray::slot(ctx, array, (u32)i);
        heap_check_and_report(ctx, c, self);
        if (fits(c)) return ret(ctx, c);
    }
    if (count < (s32)HeapDescriptor::HELD_MAX) return ret(ctx, 0);  // every free block was seen
    for (u32 c = next.get(ctx, FreeArray::slot(ctx, array, 7)); c != first; c = next.get(ctx, c)) {
        poll(ctx);
        heap_check_and_report(ctx, c, self);
        if (fits(c)) return ret(ctx, c);
    }
    ret(ctx, 0);
}

// Take (descriptor, block, needed, $t0 direction): the allocated header, split off the block
// when more than 64 bytes would be left over.
GUEST_FUNCTION(0x00100DB0, 0x290, func_00100DB0) {
    using namespace HeapBlock;
    u32 desc = arg<0>(ctx), block = arg<1>(ctx), needed = arg<2>(ctx), direction = arg<4>(ctx);
    u32 array = desc + HeapDescriptor::FREE_SLOTS;
    heap_check_and_report(ctx, block, self);
    u32 rest = size.get(ctx, block) - needed;
    u32 taken = block;
    if (rest > HEADER) {
        bool top_down = direction == 1;
        u32 made = top_down ? block + rest : block + needed;
        set_magic(ctx, made);
        size.set(ctx, made, top_down ? needed : rest);
        flags.set(ctx, made, 0);
        free_slot.set(ctx, made, -1);
        u32 above = next.get(ctx, block);
        prev.set(ctx, made, block);
        next.set(ctx, made, above);
        prev.set(ctx, above, made);
        next.set(ctx, block, made);
        size.set(ctx, block, top_down ? rest : needed);
        u32 free_part = block;
        if (top_down) {
            taken = made;
        } else {
            data.set(ctx, made, made + HEADER);
            tag_a.set(ctx, made, 0);
            tag_b.set(ctx, made, 0);
            free_part = made;
        }
        // The free part takes over the block's place in the array, which stays sorted.
        s32 s = free_slot.get(ctx, block);
        if (s >= 0 && heap_array_index_ok(s, "slot")) {
            free_slot.set(ctx, free_part, (s16)s);
            FreeArray::set_slot(ctx, array, (u32)s, free_part);
        }
    } else {
        call(ctx, func_00101C90, self, array, HeapDescriptor::first.get(ctx, desc), block);
    }
    flags.set(ctx, taken, HeapDescriptor::resident.get(ctx, desc) ? (u16)(RESIDENT | IN_USE) : IN_USE);
    free_slot.set(ctx, taken, -1);
    data.set(ctx, taken, taken + HEADER);
    HeapDescriptor::in_use.set(ctx, desc, HeapDescriptor::in_use.get(ctx, desc) + 1);
    ret(ctx, taken);
}

// Core allocator (descriptor, size, $a3 direction, $t0 and $t1 caller tags): the payload address.
GUEST_FUNCTION(0x00101040, 0xB0, func_00101040) {
    using namespace HeapBlock;
    u32 desc = arg<0>(ctx), bytes = arg<1>(ctx), direction = arg<3>(ctx);
    u32 tag0 = arg<4>(ctx), tag1 = arg<5>(ctx);
    u32 needed = call(ctx, func_00101EE0, self, bytes, 64u) + call(ctx, func_00101EE0, self, 32u, 64u);
    u32 block = call(ctx, func_001010F0, self, desc, needed, direction);
    if (block == 0) {
        // Nothing fits: the callers test for 0, and no header is made at address 0.
        log_line("main", "game heap exhausted: no free block of %u bytes for %u asked", needed, bytes);
        return ret(ctx, 0);
    }
    u32 header = call(ctx, func_00100DB0, self, desc, block, needed, 0u, direction);
    tag_a.set(ctx, header, tag0);
    tag_b.set(ctx, header, tag1);
    ret(ctx, header + HEADER);
}

// The lazy set-up that an allocation entry runs while heap_ready is 0, outside the lock: probe
// newlib's heap, reset the descriptor and lay down the initial blocks.
static void heap_lazy_setup(GuestContext* ctx, u32 ra) {
    using namespace HeapBlock;
    u32 probe = call(ctx, malloc, ra, heap_probe_size());
    call(ctx, free, ra, probe);
    HeapDescriptor::first.set(ctx, heap_descriptor, 0);
    HeapDescriptor::resident.set(ctx, heap_descriptor, 1);
    u32 array = heap_descriptor + HeapDescriptor::FREE_SLOTS;
    FreeArray::count.set(ctx, array, 0);
    for (u32 i = 0; i < HeapDescriptor::SLOT_COUNT; ++i) {
        poll(ctx);
        FreeArray::set_slot(ctx, array, i, 0);
    }
    call(ctx, func_001016D0, ra, heap_descriptor, heap_base, heap_size());
    st<u8>(ctx, heap_ready, 1);
}

// The three allocation entries' shared body: direction, lazy set-up, then the core allocator
// under the engine's lock.
static void heap_allocate(GuestContext* ctx, u32 bytes, u32 direction, u32 ra) {
    using namespace HeapBlock;
    if (ld<u8>(ctx, heap_ready) == 0) heap_lazy_setup(ctx, ra);
    call(ctx, func_002A8650, ra);
    u32 payload = call(ctx, func_00101040, ra, heap_descriptor, bytes, 0u, direction, 0u, 0u);
    call(ctx, func_002A8600, ra);
    ret(ctx, payload);
}

// General allocation: the direction from heap_top_down.
GUEST_FUNCTION(0x00100670, 0x140, func_00100670) {
    using namespace HeapBlock;
    u32 bytes = arg<0>(ctx);
    u32 direction = ld<u8>(ctx, heap_top_down) ? 1 : 0;
    heap_allocate(ctx, bytes, direction, self);
}

// The same allocation, used by the game's array creation, behind the select-screen patch.
GUEST_FUNCTION(0x00100530, 0x140, func_00100530) {
    using namespace HeapBlock;
    csel_arg_patch_a(ctx);
    u32 bytes = arg<0>(ctx);
    u32 direction = ld<u8>(ctx, heap_top_down) ? 1 : 0;
    heap_allocate(ctx, bytes, direction, self);
}

// Top-down allocation.
GUEST_FUNCTION(0x00100320, 0x110, func_00100320) { heap_allocate(ctx, arg<0>(ctx), 1, self); }

}  // namespace guest
