// The second half of the factory classes' methods: they share the first half's set-up, release,
// placement and colour steps; here what their files share besides.
#pragma once
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {

GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // random next
GUEST_DECLARE_EU(func_001EA540);  // test-state preset
GUEST_DECLARE_EU(func_001EA6C0);  // blend preset
GUEST_DECLARE_EU(func_00222B70);  // particle field: the value at +636
GUEST_DECLARE_EU(func_00222B80);  // particle field: the value at +672
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity

// The next random number as a float in [0, 1]: converted unsigned, to nearest, times 2^-32.
KV_INLINE f32 fmb_unit(u32 r) { return fmul((f32)r, 2.3283064e-10f); }
KV_INLINE f32 fmb_random_unit(GuestContext* ctx, u32 ra) { return fmb_unit(call(ctx, func_00194460, ra)); }

// The particle field at +352 from a rectangle of four floats and its five floats, then listed.
void fmb_field(GuestContext* ctx, const f32 rect[4], const f32 floats[5], u32 ra);
// The field's values by parameter: 13 and 12 through its setters, 1 stops it (+1008); the attach
// puts 1.0 and 40.0 back before attaching.
void fmb_field_values(GuestContext* ctx, u32 ra);
void fmb_field_attach(GuestContext* ctx, u32 ra);

// The return of a method entered at an inner point: $s0 and $ra back from the frame the caller
// holds ($sp + 0 and $sp + 16), the frame closed.
KV_INLINE void fmb_return_through(GuestContext* ctx, u32 frame) {
    u32 sp = reg(ctx, SP);
    set_reg64(ctx, S0, ld<u64>(ctx, sp));
    set_reg64(ctx, RA, ld<u64>(ctx, sp + 16));
    set_reg(ctx, SP, sp + frame);
}

}  // namespace guest
