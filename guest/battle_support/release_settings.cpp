// Settings that differ between the releases (the build edition, the start-up variant), a code
// test of the front end and the save data's name texts.
#include "guest/battle_support/battle_support.h"

namespace guest {

GUEST_FUNCTION_EU(0x0023FC40, 0x8, func_0023FC40) { ret(ctx, 2); }
GUEST_FUNCTION_JP(0x00242B60, 0x8, func_0023FC40) { ret(ctx, 0); }

GUEST_FUNCTION_EU(0x0023FC20, 0x14, func_0023FC20) {
    st<u16>(ctx, release_setting, 1);
    st<u16>(ctx, variant_index, 2);
}
GUEST_FUNCTION_JP(0x00242B50, 0xC, func_0023FC20) {
    st<u16>(ctx, release_setting, 0);
    st<u16>(ctx, variant_index, 0);
}

GUEST_FUNCTION_EU(0x0023FC00, 0x8, func_0023FC00) { st<u16>(ctx, variant_index, (u16)arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0023FC10, 0x8, func_0023FC10) { st<u16>(ctx, release_setting, (u16)arg<0>(ctx)); }

// 1 for the 25 multiples of ten from 1000 to 1240.
GUEST_FUNCTION2(0x0023FAB0, 0x144, 0x002429E0, 0x144, func_0023FAB0) {
    u32 code = (u16)arg<0>(ctx);
    ret(ctx, code >= 1000 && code <= 1240 && code % 10 == 0);
}

// The Japanese copies read the release's own table, whose place no description gives.
GUEST_FUNCTION2(0x0023FC80, 0x28, 0x00242BA0, 0x28, func_0023FC80) {
    u32 table = eu_data(ctx, name_texts, "save-name table");
    ret(ctx, ld<u32>(ctx, table + 48 * (u32)(s32)(s16)arg<0>(ctx)));
}
GUEST_FUNCTION2(0x0023FC50, 0x28, 0x00242B70, 0x28, func_0023FC50) {
    u32 table = eu_data(ctx, name_texts, "save-name table");
    ret(ctx, ld<u32>(ctx, table + 12 + 48 * (u32)(s32)(s16)arg<0>(ctx)));
}

}  // namespace guest
