// Display selectors of entry ids and the per-type value tables of a binding's last type.
#include "guest/front_end/front_end.h"

namespace guest {

GUEST_DECLARE2(func_0023FAB0, 0x0023FAB0, 0x002429E0);  // an id of the random-pick range
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the shared random word

GUEST_FUNCTION_EU(0x002BDAE0, 0x140, func_002BDAE0) {
    s32 index = arg<1, s32>(ctx);
    // A negative index would read before the table: it is out of range like one of 6 or more.
    if (index >= 6 || index < 0) {
        ret(ctx, 0);
        return;
    }
    u16 type = PackageElementBinding::type.get(ctx, arg<0>(ctx));
    u32 table = type == 5 ? 0x004102D0 : type == 4 ? 0x004102B0 : 0x00410290;
    ret(ctx, ld<u32>(ctx, table + 4 * (u32)index));
}

GUEST_FUNCTION_EU(0x002BDD20, 0x140, func_002BDD20) {
    u32 id = arg<0>(ctx) & 0xFFFF;
    switch (id) {
    case 210: case 200: ret(ctx, 0x404); return;
    case 180: case 220: ret(ctx, 0x405); return;
    case 1260: case 1250: ret(ctx, 0x005); return;
    case 160: case 80: case 150: case 40: ret(ctx, 0x200); return;
    case 140: case 70: case 130: case 30: ret(ctx, 0x100); return;
    default: break;
    }
    if (call(ctx, func_0023FAB0, self, id) != 0) {
        ret(ctx, 0x300 + (call(ctx, func_00194460, self) & 3));
        return;
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_JP(0x002C0C70, 0x2B0, func_002BDD20) {
    u32 id = arg<0>(ctx) & 0xFFFF;
    switch (id) {
    case 190: ret(ctx, 0x300); return;
    case 210: case 200: case 180: case 220: case 1260: case 1250: ret(ctx, 0x400); return;
    default: break;
    }
    ret(ctx, call(ctx, func_0023FAB0, self, id) != 0 ? 0x300 : 0);
}

}  // namespace guest
