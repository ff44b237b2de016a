// The sprite-table companions of mode ids 23 and 35: each fills its sprite table from its own
// data block and hands it to the manager's state record on the mode's or companion's request.
#include "guest/modes_f/modes_f.h"

namespace guest {

GUEST_DECLARE2(func_001E8950, 0x001E8950, 0x001EA790);  // the state record's row count

namespace {
constexpr ModesECompanion k_companion_23 = {
    {0x004DF6B0, 0}, {0x004BAC18, 0}, {0x004A8ED0, 0}, func_001E8950, "the sprite-table companion of mode 23"};
constexpr ModesECompanion k_companion_35 = {
    {0x004DF780, 0}, {0x004BB1F8, 0}, {0x004A8ED0, 0}, func_001E8950, "the sprite-table companion of mode 35"};
}  // namespace

GUEST_FUNCTION_EU(0x00349230, 0x50, func_00349230) {
    ret(ctx, modes_e_companion_build(ctx, arg<0>(ctx), arg<1>(ctx), k_companion_23, self));
}
GUEST_FUNCTION_EU(0x00349180, 0xB0, func_00349180) { modes_e_companion_draw(ctx, arg<0>(ctx), arg_f<0>(ctx), k_companion_23, self); }
GUEST_FUNCTION_EU(0x00349280, 0x10, func_00349280) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION_EU(0x00349290, 0xA0, func_00349290) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_companion_23, self));
}

GUEST_FUNCTION_EU(0x00349620, 0x50, func_00349620) {
    ret(ctx, modes_e_companion_build(ctx, arg<0>(ctx), arg<1>(ctx), k_companion_35, self));
}
GUEST_FUNCTION_EU(0x00349570, 0xB0, func_00349570) { modes_e_companion_draw(ctx, arg<0>(ctx), arg_f<0>(ctx), k_companion_35, self); }
GUEST_FUNCTION_EU(0x00349670, 0x10, func_00349670) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION_EU(0x00349680, 0xA0, func_00349680) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_companion_35, self));
}

}  // namespace guest
