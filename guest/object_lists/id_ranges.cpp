// Lookups over the id range table: the category of an id, a category's range size, the two
// groups of 49 categories and the fixed code map to factory types.
#include "guest/object_lists/object_lists.h"

namespace guest {

GUEST_FUNCTION_EU(0x001723E0, 0x60, func_001723E0) {
    u32 id = arg<0>(ctx) & 0xFFFF;
    for (u32 i = 0; i < IdRangeRecord::count; ++i) {
        poll(ctx);
        u32 rec = id_range_record(i);
        u32 low = IdRangeRecord::low.get(ctx, rec);
        if (low != 0 && low <= id && id <= IdRangeRecord::high.get(ctx, rec)) return ret(ctx, i);
    }
    ret(ctx, ObjectRegistry::no_category);
}

GUEST_FUNCTION_EU(0x00172440, 0x40, func_00172440) {
    u32 rec = id_range_record(arg<0>(ctx));
    s32 low = IdRangeRecord::low.get(ctx, rec);
    s32 size = (s32)IdRangeRecord::high.get(ctx, rec) - low + 1;
    ret(ctx, low == 0 || size <= 0 ? 1 : (u32)size);
}

GUEST_FUNCTION_EU(0x00172480, 0x70, func_00172480) {
    u32 member = arg<0>(ctx) & 0xFFFF, group = arg<1>(ctx) & 0xFFFF;
    if (group < 2) {
        u32 index = 49 * group + member;
        if (index < 98 && IdRangeRecord::first_package.get(ctx, id_range_record(index)) != 0) return ret(ctx, index);
    }
    ret(ctx, ObjectRegistry::no_category);
}

GUEST_FUNCTION_EU(0x001724F0, 0x40, func_001724F0) {
    u32 v = arg<0>(ctx) & 0xFFFF;
    ret(ctx, v < 64 ? (u16)(v + 98) : 0);
}

namespace {
struct IdRangesCode {
    u16 code, type;
};
constexpr IdRangesCode id_ranges_codes[] = {
    {492, 709}, {491, 708}, {490, 707}, {45, 706}, {37, 705}, {36, 704}, {35, 703}, {34, 702},
    {33, 701},  {32, 700},  {3, 697},   {2, 696},  {1, 695},  {16, 699}, {13, 698},
};
}  // namespace

GUEST_FUNCTION_EU(0x00172310, 0xD0, func_00172310) {
    u32 code = arg<0>(ctx) & 0xFFFF;
    for (const IdRangesCode& c : id_ranges_codes) {  // no poll: a table of the host's
        if (c.code == code) return ret(ctx, c.type);
    }
    ret(ctx, 0);
}

}  // namespace guest
