// The this-adjusting entries at the end of the particle-field object file: each takes the
// object from a secondary base's address and continues in the method.
#include "guest/objects_i/objects_i.h"

namespace guest {

GUEST_DECLARE_EU(func_001ED330);  // transform pass of the extended common object base
GUEST_DECLARE_EU(func_001EBD60);  // drawable detach
GUEST_DECLARE_EU(func_001EBC00);  // draw pass
GUEST_DECLARE_EU(func_001C8FD0);  // ParticleFieldDrawable destructor
GUEST_DECLARE_EU(func_001C95F0);  // ParticleFieldDrawable release
GUEST_DECLARE_EU(func_001C8430);  // ParticleFieldEffectA destructor
GUEST_DECLARE_EU(func_001C9230);  // ParticleFieldEffect destructor
GUEST_DECLARE_EU(func_001C9410);  // ParticleFieldEffectB destructor
GUEST_DECLARE_EU(func_001C9190);  // ParticleFieldEffectC destructor

namespace {
KV_INLINE void entry_less(GuestContext* ctx, u32 offset) { set_reg(ctx, A0, arg<0>(ctx) - offset); }
}  // namespace

GUEST_FUNCTION_EU(0x001CA2C0, 0x10, func_001CA2C0) {
    entry_less(ctx, 176);
    jump(ctx, func_001ED330);
}
GUEST_FUNCTION_EU(0x001CA2E0, 0x10, func_001CA2E0) {
    entry_less(ctx, 160);
    jump(ctx, func_001C9230);
}
GUEST_FUNCTION_EU(0x001CA2F0, 0x10, func_001CA2F0) {
    entry_less(ctx, 160);
    jump(ctx, func_001C9410);
}
GUEST_FUNCTION_EU(0x001CA300, 0x10, func_001CA300) {
    entry_less(ctx, 160);
    jump(ctx, func_001C9190);
}
GUEST_FUNCTION_EU(0x001CA310, 0x10, func_001CA310) {
    entry_less(ctx, 96);
    jump(ctx, func_001C8FD0);
}
GUEST_FUNCTION_EU(0x001CA320, 0x10, func_001CA320) {
    entry_less(ctx, 144);
    jump(ctx, func_001EBD60);
}
GUEST_FUNCTION_EU(0x001CA330, 0x10, func_001CA330) {
    entry_less(ctx, 144);
    jump(ctx, func_001C95F0);
}
GUEST_FUNCTION_EU(0x001CA340, 0x10, func_001CA340) {
    entry_less(ctx, 144);
    jump(ctx, func_001C8FD0);
}
GUEST_FUNCTION_EU(0x001CA350, 0x10, func_001CA350) {
    entry_less(ctx, 176);
    jump(ctx, func_001EBC00);
}
GUEST_FUNCTION_EU(0x001CA360, 0x10, func_001CA360) {
    entry_less(ctx, 176);
    jump(ctx, func_001C8FD0);
}
GUEST_FUNCTION_EU(0x001CA370, 0x10, func_001CA370) {
    entry_less(ctx, 496);
    jump(ctx, func_001C8FD0);
}
GUEST_FUNCTION_EU(0x001CA380, 0x10, func_001CA380) {
    entry_less(ctx, 160);
    jump(ctx, func_001C8430);
}

}  // namespace guest
