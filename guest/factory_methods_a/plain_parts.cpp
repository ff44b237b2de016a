// Factory classes of one to three parts placed once: single-part set-ups, a part turned by a
// rotation times a shift, shifted second parts, and the colour and broadcast of a listed part.
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {

// Builds, places and releases objects whose parts sit at fixed byte offsets inside them. A set-up
// passes a table of offset, kind and id to factory_setup, or sets up parts singly, and then
// applies rotations, shifts, phases or flag bytes. Those later steps rely on the parts being
// ready. Releases use offset tables that have to agree with the set-ups, and the spacing in both
// depends on the kind of each part. A message method copies a colour, and another method
// broadcasts a value and then applies a test-state preset.
GUEST_DECLARE_EU(func_001EA540);  // test-state preset

namespace {

// The kind decides how much room a part takes before the next one. A plain_cp part spans 1408
// bytes (384 to 1792) and a plain_cpx part 1600 (384 to 1984). Changing a part's kind therefore
// moves all later offsets, in the set-up and in its release.
constexpr FactoryPartKind plain_cp = factory_common, plain_cpx = factory_common_ext;
constexpr f32 plain_y[3] = {0, 1, 0}, plain_z[3] = {0, 0, 1}, plain_minus_z[3] = {0, 0, -1};

void plain_release_384(GuestContext* ctx, u32 ra) {
    static constexpr u16 offsets[] = {384};
    factory_release(ctx, arg<0>(ctx), offsets, ra);
}
void plain_setup_384(GuestContext* ctx, u8 id, u32 ra) {
    // This table cannot be static constexpr like the others, because the id is known only when the
    // method is called.
    const FactorySetupPart parts[] = {{384, plain_cp, id}};
    factory_setup(ctx, arg<0>(ctx), parts, ra);
}
void plain_release_two(GuestContext* ctx, u32 ra) {
    // These offsets suit a first part of the plain_cp kind. Where a plain_cpx part comes first the
    // second starts at 1984, and the class has its own release table.
    static constexpr u16 offsets[] = {384, 1792};
    factory_release(ctx, arg<0>(ctx), offsets, ra);
}
void plain_release_three(GuestContext* ctx, u32 ra) {
    static constexpr u16 offsets[] = {384, 1792, 3200};
    factory_release(ctx, arg<0>(ctx), offsets, ra);
}

}  // namespace

GUEST_FUNCTION2(0x001F7330, 0x38, 0x001F9170, 0x38, func_001F7330) { plain_release_384(ctx, self); }
GUEST_FUNCTION2(0x001F7370, 0x3C, 0x001F91B0, 0x3C, func_001F7370) { plain_setup_384(ctx, 3, self); }
GUEST_FUNCTION2(0x001F73B0, 0x38, 0x001F91F0, 0x38, func_001F73B0) { plain_release_384(ctx, self); }
GUEST_FUNCTION2(0x001F73F0, 0x3C, 0x001F9230, 0x3C, func_001F73F0) { plain_setup_384(ctx, 2, self); }
GUEST_FUNCTION2(0x001F7430, 0x38, 0x001F9270, 0x38, func_001F7430) { plain_release_384(ctx, self); }

GUEST_FUNCTION2(0x001F7470, 0x80, 0x001F92B0, 0x80, func_001F7470) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, plain_cpx, 1}};
    factory_setup(ctx, o, parts, self);
    // The address is byte 1408 of the part, since 384 + 1408 = 1792. That is just past the span of
    // a plain_cp part, so the matrix fits only because this one is plain_cpx, with 192 bytes more.
    placements_store(ctx, o + 1792, placements_r(placement_ry, factory_gp_less(31592)), self);
}

GUEST_FUNCTION2(0x001F74F0, 0x38, 0x001F9330, 0x38, func_001F74F0) { plain_release_384(ctx, self); }
GUEST_FUNCTION2(0x001F7530, 0x3C, 0x001F9370, 0x3C, func_001F7530) { plain_setup_384(ctx, 0, self); }

GUEST_FUNCTION2(0x001F7570, 0x58, 0x001F93B0, 0x58, func_001F7570) {
    static constexpr ColourTarget to[] = {{384, factory_slot_colour}};
    // Code 3 copies the colour from argument 2 to the part at 384; other codes are ignored.
    if (arg<1>(ctx) == 3) factory_colour_copy(ctx, arg<0>(ctx), arg<2>(ctx), to, self);
}

// The element list of the first part always gets 0x8000, whatever the parts were given.
GUEST_FUNCTION2(0x001F75D0, 0x38, 0x001F9410, 0x38, func_001F75D0) {
    u32 o = arg<0>(ctx);
    factory_broadcast(ctx, o, arg<1>(ctx), 576, 0x8000, self);
    // The preset takes the address 96 bytes into the part: 384 + 96 = 480.
    call(ctx, func_001EA540, self, o + 480);
}

GUEST_FUNCTION2(0x001F7610, 0x58, 0x001F9450, 0x58, func_001F7610) { plain_release_three(ctx, self); }

GUEST_FUNCTION2(0x001F7670, 0x15C, 0x001F94B0, 0x15C, func_001F7670) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, plain_cp, 48}, {1792, plain_cp, 49}, {3200, plain_cp, 50}};
    factory_setup(ctx, o, parts, self);
    // A rotation and a shift do not commute, so swapping these two arguments would put the part
    // somewhere else.
    placements_product(ctx, o + 3200, placements_r(placement_rx, factory_gp_less(31596)), placements_t(0, -21.0f, 0), self);
    placements_local(ctx, o + 1792, placements_t(0, -0.5f, 0), self);
}

GUEST_FUNCTION2(0x001F77D0, 0x48, 0x001F9610, 0x48, func_001F77D0) { plain_release_two(ctx, self); }

GUEST_FUNCTION2(0x001F7820, 0xA0, 0x001F9660, 0xA0, func_001F7820) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, plain_cp, 46}, {1792, plain_cp, 47}};
    factory_setup(ctx, o, parts, self);
    placements_local(ctx, o + 1792, placements_t(0, -0.5f, 0), self);
}

GUEST_FUNCTION2(0x001F78C0, 0x48, 0x001F9700, 0x48, func_001F78C0) { plain_release_two(ctx, self); }

GUEST_FUNCTION2(0x001F7910, 0x58, 0x001F9750, 0x58, func_001F7910) {
    // The larger kind comes last here, so it pushes no other part along and plain_release_two
    // still has the right offsets.
    static constexpr FactorySetupPart parts[] = {{384, plain_cp, 44}, {1792, plain_cpx, 45}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001F7970, 0x58, 0x001F97B0, 0x58, func_001F7970) { plain_release_three(ctx, self); }

GUEST_FUNCTION2(0x001F79D0, 0xD0, 0x001F9810, 0xD0, func_001F79D0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, plain_cp, 42}, {1792, plain_cp, 42}, {3200, plain_cp, 43}};
    factory_setup(ctx, o, parts, self);
    // The first two parts share id 42. The phase of 14.0, given to the second alone, is what sets
    // them apart, and it has to follow the set-up.
    vcall(ctx, o + 1792, factory_part_vtable, factory_slot_phase, self, 14.0f);
    placements_local(ctx, o + 3200, placements_t(0, -0.5f, 0), self);
}

GUEST_FUNCTION2(0x001F7AA0, 0x58, 0x001F98E0, 0x58, func_001F7AA0) {
    static constexpr u16 offsets[] = {384, 1984, 3392};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F7B00, 0xE8, 0x001F9940, 0xE8, func_001F7B00) {
    u32 o = arg<0>(ctx);
    // The plain_cpx part comes first, which gives 384 + 1600 = 1984 and then 1984 + 1408 = 3392,
    // the offsets func_001F7AA0 releases.
    static constexpr FactorySetupPart parts[] = {{384, plain_cpx, 40}, {1984, plain_cp, 41}, {3392, plain_cp, 41}};
    factory_setup(ctx, o, parts, self);
    placements_axis(ctx, o + 384, plain_y, plain_minus_z, self);
    vcall(ctx, o + 3392, factory_part_vtable, factory_slot_phase, self, 20.0f);
}

GUEST_FUNCTION2(0x001FA050, 0x48, 0x001FBE90, 0x48, func_001FA050) { plain_release_two(ctx, self); }

GUEST_FUNCTION2(0x001FA0A0, 0x54, 0x001FBEE0, 0x54, func_001FA0A0) {
    static constexpr FactorySetupPart parts[] = {{384, plain_cp, 4}, {1792, plain_cp, 6}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001FA100, 0x38, 0x001FBF40, 0x38, func_001FA100) { plain_release_384(ctx, self); }

GUEST_FUNCTION2(0x001FA140, 0x70, 0x001FBF80, 0x70, func_001FA140) {
    // The object is taken from the argument register before the first call, because calls pass
    // their own arguments through the same registers.
    u32 o = arg<0>(ctx);
    plain_setup_384(ctx, 5, self);
    placements_local(ctx, o + 384, placements_r(placement_ry, factory_gp_less(31644)), self);
}

GUEST_FUNCTION2(0x001FA1B0, 0xB0, 0x001FBFF0, 0xB0, func_001FA1B0) { factory_half_part_glow(ctx, 3, self); }

// The bytes come after every reset, which would clear them.
GUEST_FUNCTION2(0x001FA260, 0xB4, 0x001FC0A0, 0xB4, func_001FA260) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, plain_cp, 3}, {1792, plain_cp, 3}, {3200, plain_cp, 3}, {4608, plain_cp, 3}, {6016, plain_cp, 3}};
    factory_setup(ctx, o, parts, self);
    for (const FactorySetupPart& p : parts) {
        poll(ctx);
        // The byte lies at 1332 in each part, so the first write is at 384 + 1332 = 1716 and the
        // last at 6016 + 1332 = 7348.
        st<u8>(ctx, o + p.offset + 1332, 1);
    }
}

GUEST_FUNCTION2(0x001FA320, 0x6C, 0x001FC160, 0x6C, func_001FA320) {
    static constexpr FactorySetupPart parts[] = {{384, plain_cpx, 0}, {1984, plain_cp, 1}, {3392, plain_cp, 2}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001FA390, 0x68, 0x001FC1D0, 0x68, func_001FA390) {
    // Two plain_cpx parts and then two plain_cp parts: steps of 1600, 1600 and 1408 bytes.
    // func_001FA400 sets up the same layout.
    static constexpr u16 offsets[] = {384, 1984, 3584, 4992};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001FA400, 0x15C, 0x001FC240, 0x15C, func_001FA400) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, plain_cpx, 16}, {1984, plain_cpx, 16}, {3584, plain_cp, 17}, {4992, plain_cp, 17}};
    factory_setup(ctx, o, parts, self);
    placements_axis(ctx, o + 384, plain_y, plain_minus_z, self);
    placements_axis(ctx, o + 1984, plain_y, plain_minus_z, self);
    // Both plain_cp parts have id 17, and the phase of 20.0 goes to the second one only.
    vcall(ctx, o + 4992, factory_part_vtable, factory_slot_phase, self, 20.0f);
}

GUEST_FUNCTION2(0x001FA560, 0x38, 0x001FC3A0, 0x38, func_001FA560) { plain_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FA5A0, 0x3C, 0x001FC3E0, 0x3C, func_001FA5A0) { plain_setup_384(ctx, 13, self); }
GUEST_FUNCTION2(0x001FA5E0, 0x38, 0x001FC420, 0x38, func_001FA5E0) { plain_release_384(ctx, self); }
GUEST_FUNCTION2(0x001FA620, 0x3C, 0x001FC460, 0x3C, func_001FA620) { plain_setup_384(ctx, 12, self); }

GUEST_FUNCTION2(0x001FA660, 0x48, 0x001FC4A0, 0x48, func_001FA660) {
    static constexpr u16 offsets[] = {384, 1984};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

// The orientation written in place, then turned about X; the second part shifted down.
GUEST_FUNCTION2(0x001FA6B0, 0x148, 0x001FC4F0, 0x148, func_001FA6B0) {
    u32 o = arg<0>(ctx);
    // Parts are set up one at a time here, so the method makes this opening call itself before the
    // first of them.
    call(ctx, func_001B5750, self, o);
    factory_part_setup(ctx, o, {384, plain_cpx, 14}, self);
    // The offsets count from the part and lie beyond byte 1408, so this works on a plain_cpx part
    // only. On a plain_cp part they would fall into whatever follows it.
    factory_orient_const(ctx, o + 384, 1504, 1472, 1488, plain_y, plain_z, self);
    placements_local(ctx, o + 384, placements_r(placement_rx, factory_gp_less(31648)), self);
    factory_part_setup(ctx, o, {1984, plain_cp, 15}, self);
    placements_local(ctx, o + 1984, placements_t(0, -0.5f, 0), self);
}

}  // namespace guest
