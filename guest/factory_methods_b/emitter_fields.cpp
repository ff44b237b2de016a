// Factory classes with particle fields whose values parameters change and attaches restore,
// rows of parts turned about Z or moved, and a part coloured by a parameter and reset to white
// after every attach.
#include "guest/factory_methods_b/factory_methods_b.h"

namespace guest {

// Builds and releases objects made of rows of parts or of one particle field or emitter at +352,
// and answers the parameters sent to them. Set-ups give parts an id and may then turn or move
// them, or pass a float to their phase slot, which tells apart two parts that share an id.
// Parameter methods take the parameter's number in argument 1 and ignore numbers they do not know.
// Attach methods take their arguments first and put values back to fixed defaults, the field's
// before the attach and the colour after it.
GUEST_DECLARE_EU(func_001D5140);  // twenty-element emitter set-up

namespace {

constexpr FactoryPartKind fields_cp = factory_common, fields_cpx = factory_common_ext;

// The count travels separately because a pointer does not carry the array's length; it must not
// exceed the entries behind the pointer.
void fields_release(GuestContext* ctx, const u16* offsets, u32 n, u32 ra) { factory_release(ctx, arg<0>(ctx), offsets, n, ra); }
constexpr u16 fields_two[] = {384, 1792}, fields_352[] = {352};

// In 256ths these are 113, 17, 143 and 47, so the third and fourth lie 30/256 beyond the first and
// second.
constexpr f32 fields_rect[4] = {0.44140625f, 0.06640625f, 0.55859375f, 0.18359375f};

void fields_stop(GuestContext* ctx) {
    // The byte belongs to the field at +352, at 1008 - 352 = 656 from its start. The parameter's
    // value in argument 2 is not read.
    if (arg<1>(ctx) == 1) st<u8>(ctx, arg<0>(ctx) + 1008, 0);  // the emitter's running flag
}

}  // namespace

GUEST_FUNCTION2(0x001FF2C0, 0x48, 0x00201100, 0x48, func_001FF2C0) { fields_release(ctx, fields_two, 2, self); }

GUEST_FUNCTION2(0x001FF310, 0x54, 0x00201150, 0x54, func_001FF310) {
    static constexpr FactorySetupPart parts[] = {{384, fields_cp, 9}, {1792, fields_cp, 10}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

// The member at +9216 is released although no set-up here gives it anything.
GUEST_FUNCTION2(0x001FF370, 0x98, 0x002011B0, 0x98, func_001FF370) {
    static constexpr u16 offsets[] = {384, 1984, 3584, 4992, 6400, 7808, 9216};
    fields_release(ctx, offsets, 7, self);
}

GUEST_FUNCTION2(0x001FF410, 0x154, 0x00201250, 0x154, func_001FF410) {
    u32 o = arg<0>(ctx);
    // An extended part takes 1600 bytes and a common one 1408, hence 384, 1984 and 3584, then
    // 4992, 6400 and 7808. A change of kind shifts every later offset, here and in the release.
    static constexpr FactorySetupPart parts[] = {{384, fields_cpx, 5}, {1984, fields_cpx, 6}, {3584, fields_cp, 7},
                                                 {4992, fields_cp, 8},  {6400, fields_cp, 7},  {7808, fields_cp, 8}};
    factory_setup(ctx, o, parts, self);
    // Ids 7 and 8 are each used twice. The second pair is set apart by its turn about Z, with an
    // angle of its own for each part, and by the 4.0 sent to the phase slot.
    placements_local(ctx, o + 6400, placements_r(placement_rz, factory_gp_less(31744)), self);
    placements_local(ctx, o + 7808, placements_r(placement_rz, factory_gp_less(31740)), self);
    vcall(ctx, o + 6400, factory_part_vtable, factory_slot_phase, self, 4.0f);
    vcall(ctx, o + 7808, factory_part_vtable, factory_slot_phase, self, 4.0f);
}

GUEST_FUNCTION2(0x001FF570, 0x14, 0x002013B0, 0x14, func_001FF570) { fields_stop(ctx); }
GUEST_FUNCTION2(0x001FF590, 0x38, 0x002013D0, 0x38, func_001FF590) { fields_release(ctx, fields_352, 1, self); }

GUEST_FUNCTION2(0x001FF5D0, 0x88, 0x00201410, 0x88, func_001FF5D0) {
    static constexpr f32 v[5] = {2.0f, 4.0f, 1.0f, 40.0f, 20.0f};
    fmb_field(ctx, fields_rect, v, self);
}

GUEST_FUNCTION2(0x001FF660, 0x58, 0x002014A0, 0x58, func_001FF660) { fmb_field_values(ctx, self); }

// The field's two values are back to the set-up's before the attach.
GUEST_FUNCTION2(0x001FF6C0, 0x78, 0x00201500, 0x78, func_001FF6C0) { fmb_field_attach(ctx, self); }

GUEST_FUNCTION2(0x001FF740, 0x38, 0x00201580, 0x38, func_001FF740) { fields_release(ctx, fields_352, 1, self); }

GUEST_FUNCTION2(0x001FF780, 0x84, 0x002015C0, 0x84, func_001FF780) {
    // Against the other field's list the second float is 1 instead of 4, the fourth 50 instead of
    // 40 and the last 40 instead of 20; the rectangle is shared.
    static constexpr f32 v[5] = {2.0f, 1.0f, 1.0f, 50.0f, 40.0f};
    fmb_field(ctx, fields_rect, v, self);
}

GUEST_FUNCTION2(0x001FF810, 0x68, 0x00201650, 0x68, func_001FF810) {
    static constexpr u16 offsets[] = {384, 1792, 3200, 4608};
    fields_release(ctx, offsets, 4, self);
}

GUEST_FUNCTION2(0x001FF880, 0xE8, 0x002016C0, 0xE8, func_001FF880) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, fields_cp, 20}, {1792, fields_cp, 20}, {3200, fields_cp, 22}, {4608, fields_cp, 23}};
    factory_setup(ctx, o, parts, self);
    // The first two parts have the same id 20, and only the second is given 4.0.
    vcall(ctx, o + 1792, factory_part_vtable, factory_slot_phase, self, 4.0f);
    placements_local(ctx, o + 3200, placements_t(0, -0.5f, 0), self);
}

GUEST_FUNCTION2(0x001FF970, 0x38, 0x002017B0, 0x38, func_001FF970) { fields_release(ctx, fields_352, 1, self); }

GUEST_FUNCTION2(0x001FF9B0, 0x40, 0x002017F0, 0x40, func_001FF9B0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    // The emitter is set up between the object's own call and the one that lists it, so it is
    // complete by the time it is listed.
    call(ctx, func_001D5140, self, o + 352, 1.0f);
    call(ctx, func_001B50F0, self, o, o + 352);
}

GUEST_FUNCTION2(0x001FF9F0, 0x48, 0x00201830, 0x48, func_001FF9F0) { fields_release(ctx, fields_two, 2, self); }

GUEST_FUNCTION2(0x001FFA40, 0x6C, 0x00201880, 0x6C, func_001FFA40) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, fields_cp, 18}, {1792, fields_cp, 18}};
    factory_setup(ctx, o, parts, self);
    vcall(ctx, o + 1792, factory_part_vtable, factory_slot_phase, self, 1.0f);
}

GUEST_FUNCTION2(0x001FFAB0, 0x58, 0x002018F0, 0x58, func_001FFAB0) {
    static constexpr ColourTarget to[] = {{384, factory_slot_colour}};
    // Argument 2 is the address of the colour and is used only for parameter 3. Each target pairs
    // a part's offset with the method slot that takes the colour.
    if (arg<1>(ctx) == 3) factory_colour_copy(ctx, arg<0>(ctx), arg<2>(ctx), to, self);
}

// The attach walks the parts with their earlier colour; white comes after it.
GUEST_FUNCTION2(0x001FFB10, 0x4C, 0x00201950, 0x4C, func_001FFB10) {
    // Taken before the attach, because the object is needed again for the white.
    AttachArgs args = factory_attach_args(ctx);
    factory_attach(ctx, args, self);
    static constexpr ColourTarget to[] = {{384, factory_slot_colour}};
    static constexpr f32 white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    factory_colour_parts(ctx, args.object, white, to, self);
}

GUEST_FUNCTION2(0x001FFB60, 0x38, 0x002019A0, 0x38, func_001FFB60) {
    static constexpr u16 offsets[] = {384};
    fields_release(ctx, offsets, 1, self);
}

GUEST_FUNCTION2(0x001FFBA0, 0x88, 0x002019E0, 0x88, func_001FFBA0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, fields_cp, 8}};
    factory_setup(ctx, o, parts, self);
    placements_local(ctx, o + 384, placements_t(0, 0, 20.0f), self);
}

}  // namespace guest
