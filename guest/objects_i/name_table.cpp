// The name table: interning gives one stored copy per distinct text, so the stream nodes that
// carry names compare by address. Names are never removed; the destructor empties the table.
#include "guest/objects_i/objects_i.h"

namespace guest {

GUEST_FUNCTION_EU(0x001CAF10, 0x110, func_001CAF10) {
    u32 table = arg<0>(ctx), name = arg<1>(ctx);
    u32 n = call(ctx, strlen, self, name);
    u32 free_slot = NameTable::slot_count;
    for (u32 i = 0; i < NameTable::slot_count; ++i) {
        poll(ctx);
        u32 stored = ld<u32>(ctx, table + NameTable::slots + 4 * i);
        if (stored == 0) {
            free_slot = i;
            break;
        }
        if (call(ctx, strcmp, self, name, stored) == 0) return ret(ctx, stored);
    }
    // The game guards neither limit; past them a name would land beyond the slots or the pool.
    u32 used = NameTable::used.get(ctx, table);
    if (free_slot == NameTable::slot_count || n + 1 > NameTable::pool_size - used) {
        static bool name_table_logged;
        if (!name_table_logged)
            log_line("guest", "name table: full (%u names, %u of %u bytes); a new name of %u bytes is refused",
                     free_slot, used, NameTable::pool_size, n + 1);
        name_table_logged = true;
        return ret(ctx, 0);
    }
    u32 cursor = NameTable::cursor.get(ctx, table);
    call(ctx, strcpy, self, cursor, name);
    st<u32>(ctx, table + NameTable::slots + 4 * free_slot, cursor);
    NameTable::used.set(ctx, table, used + n + 1);
    NameTable::cursor.set(ctx, table, cursor + n + 1);
    ret(ctx, cursor);
}

GUEST_FUNCTION_EU(0x001CB2E0, 0xA0, func_001CB2E0) {
    u32 table = arg<0>(ctx), flags = arg<1>(ctx);
    if (table == 0) return ret(ctx, 0);
    NameTable::vtable.set(ctx, table, NameTable::vt);
    for (u32 i = 0; i < NameTable::slot_count; ++i) {
        poll(ctx);
        st<u32>(ctx, table + NameTable::slots + 4 * i, 0);
    }
    call(ctx, func_00100430, self, NameTable::pool.get(ctx, table));
    NameTable::pool.set(ctx, table, 0);
    NameTable::cursor.set(ctx, table, 0);
    NameTable::used.set(ctx, table, 0);
    if (objects_i_frees(flags)) call(ctx, func_001004B0, self, table);
    ret(ctx, table);
}

}  // namespace guest
