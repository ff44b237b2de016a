// The record-index companion of mode id 15: the indexes of eight named element records of its
// manager, resolved once when it is built.
#include "guest/mode_manager/mode_manager.h"
#include "guest/modes_b/modes_b.h"

namespace guest {

namespace {
constexpr u32 record_index_names = 0x00413BC0;  // eight name addresses
constexpr u32 record_index_vtable = 0x004DE850;
}  // namespace

GUEST_DECLARE2(func_001E8730, 0x001E8730, 0x001EA3D0);  // ModeCompanion base constructor
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // element index by name

GUEST_FUNCTION_EU(0x00327120, 0x90, func_00327120) {
    u32 c = arg<0>(ctx);
    call(ctx, func_001E8730, self, c, arg<1>(ctx));
    st<u32>(ctx, c + 20, record_index_vtable);
    st<u32>(ctx, c + 24, 0);
    for (u32 i = 0; i < 8; ++i) {
        poll(ctx);
        u32 index = call(ctx, func_00151580, self, ld<u32>(ctx, c + 4), ld<u32>(ctx, record_index_names + 4 * i));
        st<u16>(ctx, c + 28 + 2 * i, (u16)index);
    }
    ret(ctx, c);
}

GUEST_FUNCTION_EU(0x00327070, 0xA0, func_00327070) {
    u32 c = arg<0>(ctx), flags = arg<1>(ctx);
    if (c == 0) return ret(ctx, 0);
    ModeCompanion::vtable.set(ctx, c, record_index_vtable);
    mode_companion_level_destroy(ctx, c, self);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, c);
    ret(ctx, c);
}

GUEST_FUNCTION_EU(0x00327110, 0x10, func_00327110) {}

}  // namespace guest
