// The last factory classes: parts placed by a shift or a turn, the full-screen part, particle
// fields stopped by a parameter, extended parts whose matrix is a turn written in place (one by a
// random angle), and three extended parts with floats and bases before three common parts.
#include "guest/factory_methods_b/factory_methods_b.h"

namespace guest {

GUEST_DECLARE_EU(func_001D5480);  // full-screen part reset and set-up
GUEST_DECLARE(func_0013AEA0);  // identity
GUEST_DECLARE(func_0013AD00);  // rotate about Z

namespace {

constexpr FactoryPartKind last_cp = factory_common, last_cpx = factory_common_ext;
constexpr f32 last_z[3] = {0, 0, 1}, last_x[3] = {1, 0, 0};

void last_release(GuestContext* ctx, const u16* offsets, u32 n, u32 ra) { factory_release(ctx, arg<0>(ctx), offsets, n, ra); }
constexpr u16 last_three[] = {384, 1792, 3200}, last_352[] = {352};

void last_shifted(GuestContext* ctx, u8 id, u32 ra) {
    u32 o = arg<0>(ctx);
    const FactorySetupPart parts[] = {{384, last_cp, id}};
    factory_setup(ctx, o, parts, ra);
    placements_local(ctx, o + 384, placements_t(0, -0.5f, 0), ra);
}

constexpr f32 last_rect[4] = {0.50390625f, 0.78515625f, 0.62109375f, 0.90234375f};
void last_stop(GuestContext* ctx) {
    if (arg<1>(ctx) == 1) st<u8>(ctx, arg<0>(ctx) + 1008, 0);  // the field's running flag
}

}  // namespace

GUEST_FUNCTION2(0x00202F50, 0x38, 0x00204D90, 0x38, func_00202F50) { last_release(ctx, last_three, 1, self); }
GUEST_FUNCTION2(0x00202F90, 0x88, 0x00204DD0, 0x88, func_00202F90) { last_shifted(ctx, 6, self); }
GUEST_FUNCTION2(0x00203020, 0x38, 0x00204E60, 0x38, func_00203020) { last_release(ctx, last_three, 1, self); }

GUEST_FUNCTION2(0x00203060, 0x3C, 0x00204EA0, 0x3C, func_00203060) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    call(ctx, func_001D5480, self, o + 384, 4u);
    call(ctx, func_001B50F0, self, o, o + 384);
}

GUEST_FUNCTION2(0x002030A0, 0x58, 0x00204EE0, 0x58, func_002030A0) { last_release(ctx, last_three, 3, self); }

GUEST_FUNCTION2(0x00203100, 0x14C, 0x00204F40, 0x14C, func_00203100) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, last_cp, 0}, {1792, last_cp, 1}, {3200, last_cp, 2}};
    factory_setup(ctx, o, parts, self);
    placements_local(ctx, o + 384, placements_t(0, 0, -2.0f), self);
    placements_local(ctx, o + 1792, placements_t(0, 0, 1.0f), self);
    placements_local(ctx, o + 3200, placements_t(0, 0, 2.0f), self);
}

GUEST_FUNCTION2(0x00203250, 0x14, 0x00205090, 0x14, func_00203250) { last_stop(ctx); }
GUEST_FUNCTION2(0x00203270, 0x38, 0x002050B0, 0x38, func_00203270) { last_release(ctx, last_352, 1, self); }
GUEST_FUNCTION2(0x002032B0, 0x88, 0x002050F0, 0x88, func_002032B0) {
    static constexpr f32 v[5] = {2.0f, 4.0f, 1.0f, 40.0f, 20.0f};
    fmb_field(ctx, last_rect, v, self);
}
GUEST_FUNCTION2(0x00203340, 0x14, 0x00205180, 0x14, func_00203340) { last_stop(ctx); }
GUEST_FUNCTION2(0x00203360, 0x38, 0x002051A0, 0x38, func_00203360) { last_release(ctx, last_352, 1, self); }
GUEST_FUNCTION2(0x002033A0, 0x84, 0x002051E0, 0x84, func_002033A0) {
    static constexpr f32 v[5] = {2.0f, 1.0f, 1.0f, 50.0f, 40.0f};
    fmb_field(ctx, last_rect, v, self);
}

GUEST_FUNCTION2(0x00203430, 0x38, 0x00205270, 0x38, func_00203430) { last_release(ctx, last_three, 1, self); }
GUEST_FUNCTION2(0x00203470, 0x88, 0x002052B0, 0x88, func_00203470) { last_shifted(ctx, 20, self); }
GUEST_FUNCTION2(0x00203500, 0x38, 0x00205340, 0x38, func_00203500) { last_release(ctx, last_three, 1, self); }

GUEST_FUNCTION2(0x00203540, 0x70, 0x00205380, 0x70, func_00203540) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, last_cp, 6}};
    factory_setup(ctx, o, parts, self);
    placements_local(ctx, o + 384, placements_r(placement_ry, factory_gp_less(31788)), self);
}

GUEST_FUNCTION2(0x002035B0, 0x48, 0x002053F0, 0x48, func_002035B0) {
    static constexpr u16 offsets[] = {384, 1984};
    last_release(ctx, offsets, 2, self);
}

GUEST_FUNCTION2(0x00203600, 0x5C, 0x00205440, 0x5C, func_00203600) {
    static constexpr FactorySetupPart parts[] = {{384, last_cpx, 15}, {1984, last_cpx, 16}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x00203660, 0x38, 0x002054A0, 0x38, func_00203660) { last_release(ctx, last_three, 1, self); }

GUEST_FUNCTION2(0x002036A0, 0x3C, 0x002054E0, 0x3C, func_002036A0) {
    static constexpr FactorySetupPart parts[] = {{384, last_cp, 14}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x002036E0, 0x38, 0x00205520, 0x38, func_002036E0) { last_release(ctx, last_three, 1, self); }

// One draw per set-up: the part's matrix becomes a turn about Z by an angle in [0, pi].
GUEST_FUNCTION2(0x00203720, 0xE0, 0x00205560, 0xE0, func_00203720) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, last_cpx, 10}};
    factory_setup(ctx, o, parts, self);
    f32 angle = fmul(fmb_random_unit(ctx, self), 3.1415927f);
    Frame f(ctx, 0x10);
    st_f(ctx, f.at(0), angle);
    placements_store(ctx, o + 384 + 1408, placements_r(placement_rz, f.at(0)), self);
}

GUEST_FUNCTION2(0x00203800, 0x1C, 0x00205640, 0x1C, func_00203800) { ret(ctx, factory_step_parts(ctx, arg<0>(ctx), arg_f<0>(ctx), self)); }

GUEST_FUNCTION2(0x00203820, 0x48, 0x00205660, 0x48, func_00203820) { last_release(ctx, last_three, 2, self); }

GUEST_FUNCTION2(0x00203870, 0xC8, 0x002056B0, 0xC8, func_00203870) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, last_cp, 9}, {1792, last_cpx, 13}};
    factory_setup(ctx, o, parts, self);
    placements_store(ctx, o + 1792 + 1408, placements_r(placement_ry, factory_gp_less(31792)), self);
    vcall(ctx, o + 384, factory_part_vtable, factory_slot_phase, self, 4.0f);
    vcall(ctx, o + 1792, factory_part_vtable, factory_slot_phase, self, 4.0f);
}

GUEST_FUNCTION2(0x00203940, 0x88, 0x00205780, 0x88, func_00203940) {
    static constexpr u16 offsets[] = {384, 1984, 3584, 5184, 6592, 8000};
    last_release(ctx, offsets, 6, self);
}

namespace {
// Extended part k from its float on (its slot +328 call and its basis), then the parts after it
// in full and the three common parts.
void last_parts_from(GuestContext* ctx, u32 o, u32 k, u32 self) {
    for (; k < 3; ++k) {
        poll(ctx);
        u32 p = o + 384 + CommonPartExt::size * k;
        vcall(ctx, p, factory_part_vtable, factory_slot_phase, self, 2.0f * (f32)k);
        placements_axis(ctx, p, last_z, last_x, self);
        if (k < 2) factory_part_setup(ctx, o, {(u16)(p - o + CommonPartExt::size), last_cpx, 2}, self);
    }
    static constexpr FactorySetupPart parts[] = {{5184, last_cp, 0}, {6592, last_cp, 1}, {8000, last_cp, 3}};
    for (const FactorySetupPart& p : parts) {
        poll(ctx);
        factory_part_setup(ctx, o, p, self);
    }
}
}  // namespace

// All three extended parts take the id 2; the third common part takes 3, not 2. The inner
// entries resume inside the extended parts with the object in $s0; the caller's frame, whose
// layout nothing gives, is left as the caller made it.
GUEST_FUNCTION2(0x002039D0, 0x208, 0x00205810, 0x208, func_002039D0) {
    u32 o = reg(ctx, S0);
    if (entry == self + 0x30) return last_parts_from(ctx, o, 0, self);  // part 0 is not appended
    if (entry == self + 0x94) {  // part 0's basis from the caller's registers
        call(ctx, func_001811E0, self, (u32)reg(ctx, A0), 1u, (u32)reg(ctx, A2), (u32)reg(ctx, A3));
        factory_part_setup(ctx, o, {(u16)(384 + CommonPartExt::size), last_cpx, 2}, self);
        return last_parts_from(ctx, o, 1, self);
    }
    if (entry == self + 0xA8) {  // part 1 takes $v0 as its id, without its reset
        u32 p = o + 384 + CommonPartExt::size;
        CommonPartExt::entry_id.set(ctx, p, (u32)reg(ctx, V0));
        call(ctx, func_001B50F0, self, o, p);
        return last_parts_from(ctx, o, 1, self);
    }
    o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    factory_part_setup(ctx, o, {384, last_cpx, 2}, self);
    last_parts_from(ctx, o, 0, self);
}
GUEST_ENTRY_EU(0x00203A00, func_002039D0);
GUEST_ENTRY_EU(0x00203A64, func_002039D0);
GUEST_ENTRY_EU(0x00203A78, func_002039D0);

}  // namespace guest
