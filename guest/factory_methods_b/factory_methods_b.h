// The second half of the factory classes' methods: they share the first half's set-up, release,
// placement and colour steps; here what their files share besides.
#pragma once
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {

GUEST_DECLARE_EU(func_00194460);  // random next
GUEST_DECLARE_EU(func_001EA540);  // test-state preset
GUEST_DECLARE_EU(func_001EA6C0);  // blend preset
GUEST_DECLARE_EU(func_001CE100);  // emitter set-up from a rectangle, a colour and three floats
GUEST_DECLARE_EU(func_0013ADA0);  // matrix copy
GUEST_DECLARE_EU(func_002ABB90);  // matrix product
GUEST_DECLARE_EU(func_002AC130);  // identity

// The next random number as a float in [0, 1]: converted unsigned, to nearest, times 2^-32.
KV_INLINE f32 fmb_unit(u32 r) { return fmul((f32)r, 2.3283064e-10f); }
KV_INLINE f32 fmb_random_unit(GuestContext* ctx, u32 ra) { return fmb_unit(call(ctx, func_00194460, ra)); }

// Four emitters at +352 + 672 * i set up from one rectangle and colour, then listed in order.
void fmb_four_emitters(GuestContext* ctx, u32 object, const u32 rect[4], const f32 colour[4], const f32 floats[3], u32 ra);

}  // namespace guest
