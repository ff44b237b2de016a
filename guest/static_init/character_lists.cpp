// The clash event's character list tables: ids 5 to 9 and 44 to 48 (and, in tables a and b, 10
// to 14) share the lists of ids 0 to 4, which the executable's data holds only once; plus two
// constant vectors and the five tuning values set from their defaults. Every source keeps its
// loaded value and is never a destination, so a copy can be redone without changing anything.
#include "guest/static_init/static_init.h"

namespace guest {

namespace {

constexpr DataAddr cl_vectors{0x00495C10, 0x0049C3B0};
constexpr DataAddr cl_tables{0x004A2910, 0x004A90B0};
constexpr DataAddr cl_table_a{0x004A6F40, 0x004AD6E0}, cl_table_b{0x004A80B0, 0x004AE850};
constexpr DataAddr cl_tuning{0x004A8250, 0x004AE9F0}, cl_tuning_defaults{0x004B7960, 0x004BE210};
constexpr u32 cl_table_stride = 400, cl_table_count = 41;
constexpr u32 cl_entries_bytes = 40;  // entries 0 to 4, two words each

constexpr u32 cl_vector_words[8] = {0x3F800000, 0xC1200000, 0, 0x3F800000, 0, 0xC1200000, 0, 0x3F800000};

void cl_copy_entries(GuestContext* ctx, u32 table, u32 to_offset) {
    for (u32 i = 0; i < cl_entries_bytes; i += 4) {
        poll(ctx);
        st<u32>(ctx, table + to_offset + i, ld<u32>(ctx, table + i));
    }
}

}  // namespace

// The EU table's inner entries resume inside table 8 or table 18; they redo that table whole and
// finish the sequence.
GUEST_FUNCTION2(0x004BF7B0, 10636, 0x004C60B0, 10636, func_004BF7B0) {
    u32 first_table = 0;
    if (entry == self + 0x11C8)  // 0x4C0978
        first_table = 18;
    else if (entry != 0)
        first_table = 8;
    if (entry == 0) {
        for (u32 i = 0; i < 8; ++i) {
            poll(ctx);
            st<u32>(ctx, cl_vectors + 4 * i, cl_vector_words[i]);
        }
    }
    for (u32 k = first_table; k < cl_table_count; ++k) {
        poll(ctx);
        u32 table = cl_tables + cl_table_stride * k;
        cl_copy_entries(ctx, table, 40);   // ids 5 to 9
        cl_copy_entries(ctx, table, 352);  // ids 44 to 48
    }
    const u32 shared[2] = {cl_table_a, cl_table_b};
    for (u32 table : shared) {
        poll(ctx);
        cl_copy_entries(ctx, table, 40);
        cl_copy_entries(ctx, table, 80);  // ids 10 to 14
        cl_copy_entries(ctx, table, 352);
    }
    for (u32 j = 0; j < 5; ++j) {
        poll(ctx);
        st<u32>(ctx, cl_tuning + 8 * j, ld<u32>(ctx, cl_tuning_defaults + 8 * j));
    }
}
GUEST_ENTRY_EU(0x004C0020, func_004BF7B0);
GUEST_ENTRY_EU(0x004C002C, func_004BF7B0);
GUEST_ENTRY_EU(0x004C0030, func_004BF7B0);
GUEST_ENTRY_EU(0x004C0040, func_004BF7B0);
GUEST_ENTRY_EU(0x004C0050, func_004BF7B0);
GUEST_ENTRY_EU(0x004C0054, func_004BF7B0);
GUEST_ENTRY_EU(0x004C0078, func_004BF7B0);
GUEST_ENTRY_EU(0x004C0978, func_004BF7B0);

}  // namespace guest
