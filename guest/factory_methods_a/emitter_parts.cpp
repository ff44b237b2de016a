// Factory classes with a drawable or an emitter among their parts: the drawable's colour and
// broadcast, the emitter set-ups with their presets, the emitter's flags set by parameters and
// attach, and the set-up whose two extended parts get orientations turned by rotations about X.
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {

GUEST_DECLARE_EU(func_001EA540);  // test-state preset
GUEST_DECLARE_EU(func_001EA6C0);  // blend preset
GUEST_DECLARE_EU(func_001EA4D0);  // the resets' test-state preset
GUEST_DECLARE_EU(func_001D3BC0);  // emitter set-up with fixed values
GUEST_DECLARE_EU(func_001D0870);  // emitter set-up from a count, a cell, two colours and five floats
GUEST_DECLARE(func_0013AEA0);  // identity
GUEST_DECLARE_EU(func_00180B40);  // rotate about X
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix

namespace {

constexpr FactoryPartKind emitters_cp = factory_common, emitters_cpx = factory_common_ext;

KV_INLINE void emitters_phase(GuestContext* ctx, u32 part, f32 v, u32 ra) {
    vcall(ctx, part, factory_part_vtable, factory_slot_phase, ra, v);
}

// A member set up by a routine of its own, then listed.
void emitters_own(GuestContext* ctx, GuestFunction setup, u32 ra) {
    u32 o = arg<0>(ctx);
    call(ctx, setup, ra, o + 352);
    call(ctx, func_001B50F0, ra, o, o + 352);
}

void emitters_release_352(GuestContext* ctx, u32 ra) {
    static constexpr u16 offsets[] = {352};
    factory_release(ctx, arg<0>(ctx), offsets, ra);
}

// The emitter at +352 from its texture cell, flag byte and last float, with white and grey.
void emitters_cell(GuestContext* ctx, u32 cell, u32 flag, f32 last, u32 ra) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, ra, o);
    Frame f(ctx, 0x20);
    u32 c1 = f.at(0), c2 = f.at(0x10);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        st_f(ctx, c1 + 4 * i, 1.0f);
        st_f(ctx, c2 + 4 * i, 0.3f);
    }
    st_f(ctx, c1 + 12, 1.0f);
    st_f(ctx, c2 + 12, 1.0f);
    call(ctx, func_001D0870, ra, o + 352, 64u, cell, flag, c1, c2, 1.0f, 60.0f, 120.0f, 0.66f, last);
    call(ctx, func_001B50F0, ra, o, o + 352);
    call(ctx, func_001EA540, ra, o + 448);
    call(ctx, func_001EA6C0, ra, o + 352);
}

// A matrix turned about X by the float at `angle`, built and copied, into `to`.
void emitters_turn_x(GuestContext* ctx, u32 to, u32 angle, u32 ra) {
    Frame f(ctx, 0x40);
    call(ctx, func_0013AEA0, ra, f.at(0));
    call(ctx, func_00180B40, ra, f.at(0), angle);
    call(ctx, func_0013ADA0, ra, to, f.at(0));
}

}  // namespace

GUEST_FUNCTION2(0x001F7BF0, 0x58, 0x001F9A30, 0x58, func_001F7BF0) {
    static constexpr ColourTarget to[] = {{352, 220}};
    if (arg<1>(ctx) == 3) factory_colour_copy(ctx, arg<0>(ctx), arg<2>(ctx), to, self);
}

// The drawable's element list is the one its pointer names at the time of the call.
GUEST_FUNCTION2(0x001F7C50, 0x30, 0x001F9A90, 0x30, func_001F7C50) {
    u32 o = arg<0>(ctx);
    factory_broadcast(ctx, o, arg<1>(ctx), 0, 0, self);
    call(ctx, func_00152A10, self, ld<u32>(ctx, o + 528), 0x8000u);
}

GUEST_FUNCTION2(0x001F7C80, 0x38, 0x001F9AC0, 0x38, func_001F7C80) { emitters_release_352(ctx, self); }

GUEST_FUNCTION2(0x001F7CC0, 0x54, 0x001F9B00, 0x54, func_001F7CC0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    factory_drawable_setup(ctx, o, 352, 27, self);
    call(ctx, func_001EA6C0, self, o + 352);
    call(ctx, func_001EA540, self, o + 448);
}

GUEST_FUNCTION2(0x001F7D20, 0x68, 0x001F9B60, 0x68, func_001F7D20) {
    static constexpr u16 offsets[] = {384, 1792, 3200, 4608};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F7D90, 0x11C, 0x001F9BD0, 0x11C, func_001F7D90) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, emitters_cp, 31}, {1792, emitters_cp, 32}, {3200, emitters_cp, 39}, {4608, emitters_cp, 38}};
    factory_setup(ctx, o, parts, self);
    placements_local(ctx, o + 3200, placements_t(0, -0.5f, 0), self);
    placements_local(ctx, o + 4608, placements_t(0, -0.5f, 0), self);
}

GUEST_FUNCTION2(0x001F7EB0, 0x70, 0x001F9CF0, 0x70, func_001F7EB0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, emitters_cp, 26}};
    factory_setup(ctx, o, parts, self);
    placements_local(ctx, o + 384, placements_r(placement_rx, factory_gp_less(31600)), self);
}

GUEST_FUNCTION2(0x001F7F20, 0x9C, 0x001F9D60, 0x9C, func_001F7F20) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, emitters_cp, 21}, {1792, emitters_cp, 22}, {3200, emitters_cp, 23}, {4608, emitters_cp, 23}};
    factory_setup(ctx, o, parts, self);
    emitters_phase(ctx, o + 4608, 20.0f, self);
}

GUEST_FUNCTION2(0x001F7FC0, 0xC0, 0x001F9E00, 0xC0, func_001F7FC0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, emitters_cp, 24}, {1792, emitters_cpx, 25}, {3392, emitters_cpx, 25}};
    factory_setup(ctx, o, parts, self);
    emitters_phase(ctx, o + 3392, 4.0f, self);
    placements_local(ctx, o + 384, placements_r(placement_rx, factory_gp_less(31604)), self);
}

GUEST_FUNCTION2(0x001F8080, 0x38, 0x001F9EC0, 0x38, func_001F8080) { emitters_own(ctx, func_001D3BC0, self); }

GUEST_FUNCTION2(0x001F80C0, 0xB0, 0x001F9F00, 0xB0, func_001F80C0) {
    static constexpr ColourTarget to[] = {
        {384, factory_slot_colour}, {1792, factory_slot_colour}, {3200, factory_slot_colour}, {4608, factory_slot_colour}};
    u32 id = arg<1>(ctx);
    if (id == 15)
        st<u8>(ctx, arg<0>(ctx) + 6672, 0);  // the emitter's running flag
    else if (id == 3)
        factory_colour_copy(ctx, arg<0>(ctx), arg<2>(ctx), to, self);
}

GUEST_FUNCTION2(0x001F8170, 0x48, 0x001F9FB0, 0x48, func_001F8170) {
    u32 o = arg<0>(ctx);
    factory_broadcast(ctx, o, arg<1>(ctx), 576, 0x8000, self);
    call(ctx, func_00152A10, self, o + 1984, 0x8000u);
    call(ctx, func_00152A10, self, o + 3392, 0x8000u);
}

GUEST_FUNCTION2(0x001F81C0, 0x78, 0x001FA000, 0x78, func_001F81C0) {
    static constexpr u16 offsets[] = {384, 1792, 3200, 4608, 6016};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

// Four parts, then the particle field set up, preset and coloured before it is listed last.
GUEST_FUNCTION2(0x001F8240, 0x164, 0x001FA080, 0x164, func_001F8240) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, emitters_cp, 11}, {1792, emitters_cp, 12}, {3200, emitters_cp, 13}, {4608, emitters_cp, 14}};
    factory_setup(ctx, o, parts, self);
    for (const FactorySetupPart& p : parts) {
        poll(ctx);
        st<u8>(ctx, o + p.offset + 1332, 1);
    }
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        call(ctx, func_001EA540, self, o + parts[i].offset + 96);
    }
    Frame f(ctx, 0x20);
    u32 colour = f.at(0), tint = f.at(0x10);
    static constexpr f32 green[4] = {0.25390625f, 0.87890625f, 0.37109375f, 0.99609375f}, dim[4] = {0.3f, 0.2f, 0.1f, 1.0f};
    for (u32 i = 0; i < 4; ++i) st_f(ctx, colour + 4 * i, green[i]);  // no poll: four floats
    call(ctx, func_00222680, self, o + 6016, 64u, colour, 5.0f, 0.1f, 1.0f, 60.0f, 60.0f);
    call(ctx, func_001EA6C0, self, o + 6016);
    call(ctx, func_001EA4D0, self, o + 6112);
    for (u32 i = 0; i < 4; ++i) st_f(ctx, tint + 4 * i, dim[i]);  // no poll: four floats
    vcall(ctx, o + 6016, factory_part_vtable, 176, self, tint);
    call(ctx, func_001B50F0, self, o, o + 6016);
}

GUEST_FUNCTION2(0x001F83B0, 0x48, 0x001FA1F0, 0x48, func_001F83B0) {
    static constexpr u16 offsets[] = {384, 1792};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F8400, 0x54, 0x001FA240, 0x54, func_001F8400) {
    static constexpr FactorySetupPart parts[] = {{384, emitters_cp, 9}, {1792, emitters_cp, 10}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001F8460, 0x14, 0x001FA2A0, 0x14, func_001F8460) {
    if (arg<1>(ctx) == 1) st<u8>(ctx, arg<0>(ctx) + 1008, 0);  // the emitter's active flag
}

GUEST_FUNCTION2(0x001F8480, 0x38, 0x001FA2C0, 0x38, func_001F8480) { emitters_release_352(ctx, self); }
GUEST_FUNCTION2(0x001F84C0, 0x38, 0x001FA300, 0x38, func_001F84C0) { emitters_own(ctx, func_001D3BC0, self); }

GUEST_FUNCTION2(0x001F8500, 0x30, 0x001FA340, 0x30, func_001F8500) { factory_broadcast(ctx, arg<0>(ctx), arg<1>(ctx), 576, 0x8000, self); }

GUEST_FUNCTION2(0x001F8530, 0x68, 0x001FA370, 0x68, func_001F8530) {
    static constexpr u16 offsets[] = {384, 1792, 3392, 4992};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

// Two extended parts share one orientation: the up and forward axes each turned about X, their
// normalised cross product as the normal, written in place.
GUEST_FUNCTION2(0x001F85A0, 0x2E0, 0x001FA3E0, 0x2E0, func_001F85A0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, emitters_cp, 0}, {1792, emitters_cpx, 1}, {3392, emitters_cpx, 2}, {4992, emitters_cp, 3}};
    factory_setup(ctx, o, parts, self);
    placements_local(ctx, o + 384, placements_r(placement_rx, factory_gp_less(31624)), self);
    placements_store(ctx, o + 3200, placements_r(placement_rx, factory_gp_less(31620)), self);
    placements_store(ctx, o + 4800, placements_r(placement_rx, factory_gp_less(31616)), self);
    Frame f(ctx, 0x70);
    u32 a = f.at(0), b = f.at(0x10), t = f.at(0x20), m = f.at(0x30);
    factory_origin(ctx, a);
    st_f(ctx, a + 4, 1.0f);
    factory_origin(ctx, b);
    st_f(ctx, b + 8, 1.0f);
    emitters_turn_x(ctx, m, factory_gp_less(31612), self);
    call(ctx, func_002ACE80, self, t, a, m);
    fma_copy_words(ctx, a, t, 4);
    emitters_turn_x(ctx, m, factory_gp_less(31608), self);
    call(ctx, func_002ACE80, self, t, b, m);
    fma_copy_words(ctx, b, t, 4);
    factory_orient_inline(ctx, o + 1792, 1504, 1472, 1488, a, b, self);
    factory_orient_inline(ctx, o + 3392, 1504, 1472, 1488, a, b, self);
    call(ctx, func_001EA6C0, self, o + 384);
    call(ctx, func_001EA540, self, o + 480);
}

GUEST_FUNCTION2(0x001F8880, 0xAC, 0x001FA6C0, 0xAC, func_001F8880) { emitters_cell(ctx, 2, 1, 0.0f, self); }
GUEST_FUNCTION2(0x001F8930, 0xAC, 0x001FA770, 0xAC, func_001F8930) { emitters_cell(ctx, 1, 1, 0.0f, self); }

GUEST_FUNCTION2(0x001F89E0, 0x40, 0x001FA820, 0x40, func_001F89E0) { factory_emitter_values(ctx); }

// The two emitter values the set-up gives come back at every attach.
GUEST_FUNCTION2(0x001F8A20, 0x28, 0x001FA860, 0x28, func_001F8A20) { factory_emitter_attach(ctx, 40.0f, self); }

GUEST_FUNCTION2(0x001F8A50, 0x38, 0x001FA890, 0x38, func_001F8A50) { emitters_release_352(ctx, self); }
GUEST_FUNCTION2(0x001F8A90, 0xB0, 0x001FA8D0, 0xB0, func_001F8A90) { emitters_cell(ctx, 0, 0, 40.0f, self); }

}  // namespace guest
