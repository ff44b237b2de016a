// Small routines of this object file that other areas call: the mode-id grouping, a word of a
// static table, and the pointer-array handles (an object whose first word is a PointerArray).
#include "guest/objects_i/objects_i.h"

namespace guest {

GUEST_DECLARE_EU(func_002AAE80);  // empty a pointer array
GUEST_DECLARE_EU(func_002AAEF0);  // remove an entry
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // insert an entry at an index

namespace {

struct LookupGroup {
    u16 id, group;
};
// In the order the game compares them.
constexpr LookupGroup lookup_groups[] = {
    {40, 30}, {39, 28}, {38, 27}, {37, 29}, {36, 21}, {48, 4}, {14, 4}, {9, 4},  {47, 3}, {13, 3}, {8, 3}, {17, 2},
    {46, 2},  {12, 2},  {7, 2},   {16, 1},  {45, 1},  {11, 1}, {6, 1},  {15, 0}, {44, 0}, {10, 0}, {5, 0},
};
constexpr u32 lookup_words = 0x003E8640;

}  // namespace

GUEST_FUNCTION_EU(0x001CA390, 0x20, func_001CA390) { ret(ctx, ld<u32>(ctx, lookup_words + 4 * arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x001CA3B0, 0x160, func_001CA3B0) {
    u32 mode = arg<0>(ctx);
    for (const LookupGroup& g : lookup_groups) {
        poll(ctx);
        if ((mode & 0xFFFF) == g.id) return ret(ctx, g.group);
    }
    ret(ctx, mode);
}

GUEST_FUNCTION_EU(0x001CA960, 0x10, func_001CA960) { st<u32>(ctx, arg<0>(ctx) + 224, arg<1>(ctx) & 0xFF); }

GUEST_FUNCTION_EU(0x001CA970, 0x20, func_001CA970) { call(ctx, func_002AAE80, self, ld<u32>(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x001CA990, 0x20, func_001CA990) {
    ret(ctx, call(ctx, func_002AAEF0, self, ld<u32>(ctx, arg<0>(ctx)), arg<1>(ctx)));
}

// The pointer-array append: the same at 0x1CC2E0 in the Japanese program (the European size).
GUEST_FUNCTION2(0x001CA9B0, 0x20, 0x001CC2E0, 0x20, func_001CA9B0) {
    u32 array = ld<u32>(ctx, arg<0>(ctx));
    call(ctx, func_002AB090, self, array, arg<1>(ctx), ld<u32>(ctx, array + 16));
}

}  // namespace guest
