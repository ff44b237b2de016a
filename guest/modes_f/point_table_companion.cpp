// The point-table companion of mode ids 40, 30 and 31: its sprite table, the anchor-point draw on
// the mode's or companion's request, and its destructor.
#include "guest/modes_f/modes_f.h"

namespace guest {

namespace {
constexpr ModesECompanion k_point_table_companion = {
    {0x004DF510, 0}, {0x004BA5E8, 0}, {0x004A8ED0, 0}, func_001E8950, "the point-table companion"};
}  // namespace

GUEST_FUNCTION_EU(0x00347550, 0x50, func_00347550) {
    ret(ctx, modes_e_companion_build(ctx, arg<0>(ctx), arg<1>(ctx), k_point_table_companion, self));
}
GUEST_FUNCTION_EU(0x003474A0, 0xB0, func_003474A0) {
    modes_e_companion_draw(ctx, arg<0>(ctx), arg_f<0>(ctx), k_point_table_companion, self);
}
GUEST_FUNCTION_EU(0x003475A0, 0x10, func_003475A0) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION_EU(0x003475B0, 0xA0, func_003475B0) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_point_table_companion, self));
}

}  // namespace guest
