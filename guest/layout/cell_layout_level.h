// The CellLayout level that every class over it builds first and takes down last: the Task base,
// the Node at +64 and the RootObject at +224, under the layout's five class tables.
#pragma once
#include "guest/layout/cell_layout.h"
#include "guest/root_object/root_object.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_0013A040);                            // Task constructor
GUEST_DECLARE2(func_00240AE0, 0x00240AE0, 0x00243A30);  // Node constructor
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE(func_00139F30);                            // Task destructor
GUEST_DECLARE_EU(func_002409D0);                         // Node destructor

namespace CellLayout {
// Where a class level over the layout keeps its five tables, in the order of vt.
constexpr u32 table_offsets[5] = {56, 20, 36, 208, 240};
inline constexpr DataAddr vt[5] = {vt_task, vt_task2, vt_task3, vt_node, vt_root};
constexpr u32 task_priority = 1536;  // the Task base's argument
}  // namespace CellLayout

// One class level's five tables, in the order of CellLayout::vt.
template <class T>
KV_INLINE void cell_layout_store_tables(GuestContext* ctx, u32 o, const T (&tables)[5]) {
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx, o + CellLayout::table_offsets[i], (u32)tables[i]);  // no poll: five words
}

// The bases and the layout's tables, as every constructor of a class over the layout starts.
KV_INLINE void cell_layout_base_build(GuestContext* ctx, u32 o, u32 ra) {
    call(ctx, func_0013A040, ra, o, CellLayout::task_priority);
    call(ctx, func_00240AE0, ra, o + CellLayout::node);
    call(ctx, func_00141AA0, ra, o + CellLayout::root);
    cell_layout_store_tables(ctx, o, CellLayout::vt);
}

// Zeroes from..to (both included) in stores of width bytes, as the layout's constructor clears
// its fields.
KV_INLINE void cell_layout_clear_range(GuestContext* ctx, u32 from, u32 to, u32 width) {
    for (u32 a = from; a <= to; a += width) {
        poll(ctx);
        if (width == 4) st<u32>(ctx, a, 0);
        else if (width == 2) st<u16>(ctx, a, 0);
        else st<u8>(ctx, a, 0);
    }
}

// The layout's own construction: its bases and tables, its fields cleared field by field at
// their widths, no preset selected.
KV_INLINE void cell_layout_build(GuestContext* ctx, u32 o, u32 ra) {
    cell_layout_base_build(ctx, o, ra);
    cell_layout_clear_range(ctx, o + 244, o + 260, 4);
    cell_layout_clear_range(ctx, o + 264, o + 268, 2);
    cell_layout_clear_range(ctx, o + 270, o + 272, 1);
    cell_layout_clear_range(ctx, o + 276, o + 284, 4);
    cell_layout_clear_range(ctx, o + 288, o + 292, 2);
    st<u16>(ctx, o + CellLayout::preset_index.offset, 0xFFFF);
    cell_layout_clear_range(ctx, o + 296, o + 324, 4);
    for (u32 g = 0; g < 3; ++g) {
        poll(ctx);
        st<u16>(ctx, o + 328 + 12 * g, 0);
        st<u32>(ctx, o + 332 + 12 * g, 0);
        st<u32>(ctx, o + 336 + 12 * g, 0);
    }
    st<u16>(ctx, o + 364, 0);
    st<u32>(ctx, o + 368, 0);
    st<u16>(ctx, o + 372, 0);
    cell_layout_clear_range(ctx, o + 376, o + 392, 4);
    cell_layout_clear_range(ctx, o + 396, o + 398, 1);
    st<u32>(ctx, o + 400, 0);
    st<u8>(ctx, o + 404, 0);
    st<u32>(ctx, o + 408, 0);
    st<u32>(ctx, o + 412, 0);
}

// The layout's level of a destructor: its tables, the task's slot +160, then the RootObject, the
// Node and the Task bases.
KV_INLINE void cell_layout_level_destroy(GuestContext* ctx, u32 o, u32 ra) {
    cell_layout_store_tables(ctx, o, CellLayout::vt);
    vcall(ctx, o, 56, 160, ra);
    RootObject::vtable.set(ctx, o + CellLayout::root, RootObject::vt_root);
    vcall(ctx, o + CellLayout::root, 16, 12, ra);
    call(ctx, func_002409D0, ra, o + CellLayout::node, 0u);
    call(ctx, func_00139F30, ra, o, 0u);
}

}  // namespace guest
