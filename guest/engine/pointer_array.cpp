// PointerArray, the growable array of 32-bit entries behind every engine list, and the
// PointerList holder. While the locked byte is set, the changing operations do nothing.
#include "guest/engine/engine.h"

namespace guest {

namespace {
// Keeps a counted run of 32-bit words in a guest block of its own, while a small header holds the
// block's address, capacities, growth step, count and lock byte. Insertion replaces a full block
// with a larger one; removal by value or by index shares pointer_array_close, which shifts entries
// and leaves the capacity alone; clearing goes back to the initial capacity. The insertion, the
// lookup and the removal by index count negative indices from the end. Entries are plain words,
// and nothing here frees what they refer to.
u32 pointer_array_slot(GuestContext* ctx, u32 array, s32 i) { return PointerArray::data.get(ctx, array) + 4 * (u32)i; }

// Moves data[k + 1 .. count - 1] down one place and drops the count.
void pointer_array_close(GuestContext* ctx, u32 array, s32 k, s32 count) {
    u32 data = PointerArray::data.get(ctx, array);
    // Going upward reads each word before it is overwritten. With count 4 and k 1, slots 1 and 2
    // take slots 2 and 3, the count becomes 3 and slot 3 keeps its stale word.
    for (s32 i = k; i + 1 < count; ++i) {
        poll(ctx);
        st<u32>(ctx, data + 4 * (u32)i, ld<u32>(ctx, data + 4 * (u32)(i + 1)));
    }
    PointerArray::count.set(ctx, array, count - 1);
}
}  // namespace

GUEST_FUNCTION2(0x002AB2A0, 0x70, 0x002AE1F0, 0x70, func_002AB2A0) {
    u32 array = arg<0>(ctx);
    s32 capacity = arg<1, s32>(ctx);
    s32 growth = arg<2, s32>(ctx);
    u32 data = call(ctx, func_00100530, self, (u32)capacity * 4);
    PointerArray::data.set(ctx, array, data);
    PointerArray::initial_capacity.set(ctx, array, capacity);
    PointerArray::capacity.set(ctx, array, capacity);
    // A growth of 0 means the initial capacity is the step: 8 entries grow to 16, then 24.
    PointerArray::growth.set(ctx, array, growth == 0 ? capacity : growth);
    PointerArray::count.set(ctx, array, 0);
    PointerArray::locked.set(ctx, array, 0);
    ret(ctx, array);
}

GUEST_FUNCTION_EU(0x002AB240, 0x60, func_002AB240) {
    u32 array = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (array != 0) {
        // The data block goes first because its address lives in the header that may be freed
        // next. The lock is not consulted here.
        call(ctx, func_00100430, self, PointerArray::data.get(ctx, array));
        if (engine_frees(flag)) call(ctx, func_001004B0, self, array);
    }
    ret(ctx, array);
}

GUEST_FUNCTION2(0x002AB090, 0x1B0, 0x002ADFE0, 0x1B0, func_002AB090) {
    u32 array = arg<0>(ctx);
    u32 value = arg<1>(ctx);
    s32 i = arg<2, s32>(ctx);
    s32 count = PointerArray::count.get(ctx, array);
    // With count 5, index -1 becomes 4, so the value lands before the last entry; appending takes
    // index 5, the count itself.
    if (i < 0) i = count + i;
    if (i > count || i < 0) return;
    if (PointerArray::locked.get(ctx, array) != 0) return;
    s32 capacity = PointerArray::capacity.get(ctx, array);
    if (capacity < count + 1) {
        s32 grown = capacity + PointerArray::growth.get(ctx, array);
        // Covers a step too small to make room: an array built with capacity 0 and growth 0 grows
        // to 1.
        if (grown < count + 1) grown = count + 1;
        u32 fresh = call(ctx, func_00100530, self, (u32)grown * 4);
        u32 old = PointerArray::data.get(ctx, array);
        for (s32 k = 0; k < count; ++k) {
            poll(ctx);
            st<u32>(ctx, fresh + 4 * (u32)k, ld<u32>(ctx, old + 4 * (u32)k));
        }
        call(ctx, func_00100430, self, old);
        PointerArray::data.set(ctx, array, fresh);
        PointerArray::capacity.set(ctx, array, grown);
    }
    u32 data = PointerArray::data.get(ctx, array);
    // Runs from the end downward so no word is overwritten before it has moved; an append skips
    // the loop.
    for (s32 k = count; k > i; --k) {
        poll(ctx);
        st<u32>(ctx, data + 4 * (u32)k, ld<u32>(ctx, data + 4 * (u32)(k - 1)));
    }
    st<u32>(ctx, data + 4 * (u32)i, value);
    PointerArray::count.set(ctx, array, count + 1);
}

GUEST_FUNCTION_EU(0x002AAE30, 0x50, func_002AAE30) {
    u32 array = arg<0>(ctx);
    s32 i = arg<1, s32>(ctx);
    s32 count = PointerArray::count.get(ctx, array);
    if (i < 0) i = count + i;
    // An index out of range gives 0, which a caller cannot tell from a stored 0.
    ret(ctx, (i >= 0 && i < count) ? ld<u32>(ctx, pointer_array_slot(ctx, array, i)) : 0);
}

GUEST_FUNCTION_EU(0x002AADE0, 0x50, func_002AADE0) {
    u32 array = arg<0>(ctx);
    u32 value = arg<1>(ctx);
    s32 count = PointerArray::count.get(ctx, array);
    u32 found = 0;
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        if (ld<u32>(ctx, pointer_array_slot(ctx, array, i)) == value) {
            found = 1;
            break;
        }
    }
    ret(ctx, found);
}

GUEST_FUNCTION_EU(0x002AAEF0, 0xF0, func_002AAEF0) {
    u32 array = arg<0>(ctx);
    u32 value = arg<1>(ctx);
    s32 count = PointerArray::count.get(ctx, array);
    s32 k = -1;
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        if (ld<u32>(ctx, pointer_array_slot(ctx, array, i)) == value) {
            // The first match is taken; later duplicates stay in the array.
            k = i;
            break;
        }
    }
    if (k < 0 || PointerArray::locked.get(ctx, array) != 0) {
        ret(ctx, 0);
        return;
    }
    u32 result = ld<u32>(ctx, pointer_array_slot(ctx, array, k));
    pointer_array_close(ctx, array, k, count);
    ret(ctx, result);
}

GUEST_FUNCTION_EU(0x002AAFE0, 0xB0, func_002AAFE0) {
    u32 array = arg<0>(ctx);
    s32 i = arg<1, s32>(ctx);
    s32 count = PointerArray::count.get(ctx, array);
    if (i < 0) i = count + i;
    if (i >= count || i < 0 || PointerArray::locked.get(ctx, array) != 0) {
        ret(ctx, 0);
        return;
    }
    // Must be read before the close, which overwrites this slot.
    u32 result = ld<u32>(ctx, pointer_array_slot(ctx, array, i));
    pointer_array_close(ctx, array, i, count);
    ret(ctx, result);
}

GUEST_FUNCTION_EU(0x002AAE80, 0x70, func_002AAE80) {
    u32 array = arg<0>(ctx);
    if (PointerArray::locked.get(ctx, array) != 0) return;
    s32 initial = PointerArray::initial_capacity.get(ctx, array);
    // A grown block is swapped for one of the initial size. The old entries need no copy, since
    // the count drops to 0.
    if (initial < PointerArray::capacity.get(ctx, array)) {
        call(ctx, func_00100430, self, PointerArray::data.get(ctx, array));
        PointerArray::data.set(ctx, array, call(ctx, func_00100530, self, (u32)initial * 4));
        PointerArray::capacity.set(ctx, array, initial);
    }
    PointerArray::count.set(ctx, array, 0);
}

GUEST_FUNCTION_EU(0x002AAD50, 0x70, func_002AAD50) {
    u32 object = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (object != 0) {
        // The embedded array gets flag 0 because its header is part of the object, whose own block
        // is handled on the next line.
        if (flag != 0) call(ctx, func_002AB240, self, object + PointerList::embedded, 0u);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, object);
    }
    ret(ctx, object);
}

}  // namespace guest
