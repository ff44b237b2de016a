// Slot-index lists: a holder's several files of the resource slot table, acquired into entries,
// polled together and released together.
#include "guest/base_objects/base_objects.h"

namespace guest {

// Create: every entry without a slot, and the table made if it is missing. A count of 0 or less
// makes an empty list and allocates nothing.
GUEST_FUNCTION_EU(0x003217E0, 0x130, func_003217E0) {
    u32 list = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    if (n <= 0) {
        SlotIndexList::entries.set(ctx, list, 0);
        SlotIndexList::count.set(ctx, list, 0);
    } else {
        SlotIndexList::count.set(ctx, list, n);
        u32 bytes = 4 * (u32)n;
        u32 entries = base_objects_need(ctx, call(ctx, func_00100530, self, bytes), "func_003217E0", bytes);
        SlotIndexList::entries.set(ctx, list, entries);
        for (s32 i = 0; i < n; ++i) {
            poll(ctx);
            st<s32>(ctx, entries + 4 * (u32)i, -1);
        }
    }
    call(ctx, func_00322000, self);
}

GUEST_FUNCTION_EU(0x00321630, 0x50, func_00321630) {
    u32 list = arg<0>(ctx);
    u32 file = arg<1>(ctx);
    s32 index = arg<2, s32>(ctx);
    u32 option = arg<3>(ctx);
    s32 slot = (s32)call(ctx, func_00321EA0, self, file, option);
    if (KV_UNLIKELY(index < 0 || index >= SlotIndexList::count.get(ctx, list))) {
        static bool logged = false;
        if (!logged)
            log_line("guest", "slot-index list entry %d lies outside its %d entries; not stored", index,
                     SlotIndexList::count.get(ctx, list));
        logged = true;
        ret(ctx, (u32)slot);
        return;
    }
    u32 at = SlotIndexList::entries.get(ctx, list) + 4 * (u32)index;
    st<s32>(ctx, at, slot);
    ret(ctx, (u32)ld<s32>(ctx, at));
}

// True while a read of the list runs; an entry without a slot polls the whole table.
bool slot_index_list_busy(GuestContext* ctx, u32 list, u32 self) {
    if (ld<u32>(ctx, resource_slot_table_ptr) == 0) return false;
    s32 n = SlotIndexList::count.get(ctx, list);
    u32 entries = SlotIndexList::entries.get(ctx, list);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        s32 slot = ld<s32>(ctx, entries + 4 * (u32)i);
        if (slot < 0) {
            if (slot_table_poll_all(ctx, self)) return true;
        } else {
            u32 r = slot_table_record(ctx, slot);
            if (r != 0 && slot_table_poll_record(ctx, r, self)) return true;
        }
    }
    return false;
}

GUEST_FUNCTION_EU(0x00321440, 0x1F0, func_00321440) { ret(ctx, slot_index_list_busy(ctx, arg<0>(ctx), self) ? 1u : 0u); }

GUEST_FUNCTION_EU(0x00321250, 0x1F0, func_00321250) { ret(ctx, slot_index_list_busy(ctx, arg<0>(ctx), self) ? 0u : 1u); }

// Release: every entry's reference, the table when nothing holds it any more, then the array.
void slot_index_list_release(GuestContext* ctx, u32 list, u32 self) {
    if (ld<u32>(ctx, resource_slot_table_ptr) != 0) {
        s32 n = SlotIndexList::count.get(ctx, list);
        u32 entries = SlotIndexList::entries.get(ctx, list);
        for (s32 i = 0; i < n; ++i) {
            poll(ctx);
            s32 slot = ld<s32>(ctx, entries + 4 * (u32)i);
            if (slot >= 0) slot_table_release(ctx, slot, self);
        }
        slot_table_dispose(ctx, self);
    }
    call(ctx, func_00100430, self, SlotIndexList::entries.get(ctx, list));
    SlotIndexList::entries.set(ctx, list, 0);
    SlotIndexList::count.set(ctx, list, 0);
}

GUEST_FUNCTION_EU(0x00321680, 0x160, func_00321680) { slot_index_list_release(ctx, arg<0>(ctx), self); }

}  // namespace guest
