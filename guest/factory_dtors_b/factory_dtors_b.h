// The second share of the factory-class destructors, the target-following emitter's start and
// update, and the second-base entries of the factory classes, over the stages of
// guest/factory_dtors_a. European table only: no description gives these functions a Japanese
// address.
#pragma once
#include "guest/factory_dtors_a/factory_dtors_a.h"

namespace guest {

GUEST_DECLARE_EU(func_001DD140);  // EffectObject destructors of the members
GUEST_DECLARE_EU(func_001DD040);
GUEST_DECLARE_EU(func_001DBC40);
GUEST_DECLARE_EU(func_00185CA0);
GUEST_DECLARE_EU(func_001843C0);
GUEST_DECLARE_EU(func_00205FE0);

// A class with its own level, CommonParts from `from` down to +384 inline, and the root.
void dtors_b_common_parts(GuestContext* ctx, u32 o, u32 v, u32 from, u32 ra);
// A class over an intermediate base: its table, the base's level; the caller destroys the base's
// parts out of line and ends with the FactoryObject call.
KV_INLINE void dtors_b_over_base(GuestContext* ctx, u32 o, u32 v, u32 base, u32 ra) {
    dtor_own(ctx, o, v);
    dtor_level(ctx, o, base, ra);
}
// Four effect members of class W at +2368, +1696, +1024 and +352 (672 bytes each), last first.
void dtors_b_effect_members(GuestContext* ctx, u32 o, u32 w, bool body, GuestFunction base, u32 ra);
// CommonParts from `from` down to +384 destroyed out of line with -1.
void dtors_b_common_parts_out_of_line(GuestContext* ctx, u32 o, u32 from, u32 ra);

}  // namespace guest
