// The factory classes' shared set-up and release, the set-ups that do nothing more, the releases,
// and the two set-ups whose ten parts run staggered by a phase each.
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {
// Fills an object's part list and empties it again. A set-up resets the list, then readies and
// appends its parts one by one, so the list order is the order of the calls; emitters, drawables
// and particle fields have their own helpers ending in the same append, func_001B50F0. The list
// reset is declared as leaving the count alone, and the clear comes only from factory_release.
// Between the two, other helpers pass colours, values, the time step and the attach arguments on
// to the parts. The numbered guest functions mostly just supply rows of offsets and ids.
GUEST_DECLARE_EU(func_001CE100);  // emitter set-up from a rectangle, a colour and three floats
GUEST_DECLARE_EU(func_001D4C80);  // emitter set-up from a texture rectangle and three floats
GUEST_DECLARE_EU(func_001D4060);  // emitter set-up from two floats
}  // namespace guest

namespace guest {

void factory_part_setup(GuestContext* ctx, u32 object, FactorySetupPart part, u32 ra) {
    // Offsets count from the start of the object, as the parts lie inside it.
    u32 p = object + part.offset;
    switch (part.kind) {
        case factory_common: call(ctx, func_001EAC90, ra, p, (u32)part.id); break;
        case factory_common_ext:
            // The base reset takes no id, so it is stored by hand beforehand. For a part at 384
            // the id at +1512 is object + 1896.
            CommonPartExt::entry_id.set(ctx, p, part.id);
            call(ctx, func_001ED2A0, ra, p);
            break;
        case factory_base_1472:
            // The same procedure with the id at +1412: for the part at 384 that is object + 1796.
            st<u32>(ctx, p + 1412, part.id);
            call(ctx, func_001ED2A0, ra, p);
            break;
    }
    // Appending comes last, so a part enters the list only after its reset.
    call(ctx, func_001B50F0, ra, object, p);
}

void factory_setup(GuestContext* ctx, u32 object, const FactorySetupPart* parts, u32 count, u32 ra) {
    // Must come before the first append. With a count of 0 this is still done and nothing is
    // added.
    call(ctx, func_001B5750, ra, object);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        factory_part_setup(ctx, object, parts[i], ra);
    }
}

void factory_release(GuestContext* ctx, u32 object, const u16* offsets, u32 count, u32 ra) {
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        // The offsets come from the caller's row, not from the list, so a row has to name the
        // parts its set-up added.
        u32 p = object + offsets[i];
        vcall(ctx, p, factory_part_vtable, factory_slot_release, ra);
    }
    // Cleared only after the last part has been released.
    call(ctx, func_001B56D0, ra, object);
}

void factory_drawable_setup(GuestContext* ctx, u32 object, u32 offset, u32 id, u32 ra) {
    // The object's list is not reset here; the caller does that once before its first drawable, or
    // earlier entries would be affected by a second reset.
    call(ctx, func_001EBB90, ra, object + offset, id, -1.0f);
    call(ctx, func_001B50F0, ra, object, object + offset);
}

void factory_drawable_axis(GuestContext* ctx, u32 part, u32 flag_at, u32 direction_at, u32 axis_at, const f32 d[3],
                           const f32 r[3], u32 ra) {
    Frame f(ctx, 0x10);
    u32 reference = f.at(0);
    // The reference is needed only for the cross product, so it stays on the stack and is not kept
    // in the part.
    for (u32 i = 0; i < 3; ++i) st_f(ctx, reference + 4 * i, r[i]);  // no poll: three floats
    st_f(ctx, reference + 12, 1.0f);
    st<u8>(ctx, part + flag_at, 1);
    for (u32 i = 0; i < 3; ++i) st_f(ctx, part + direction_at + 4 * i, d[i]);  // no poll: three floats
    st_f(ctx, part + direction_at + 12, 1.0f);
    // Reads the direction back from the part, which is why it is written first. Unlike
    // factory_orient_inline, the cross product and the normalising both work in place in the part.
    // Direction y with reference z gives (1, 0, 0); parallel vectors would give zero.
    call(ctx, func_002AD200, ra, part + axis_at, part + direction_at, reference);
    call(ctx, func_002AD410, ra, part + axis_at);
}

void factory_particle_field(GuestContext* ctx, u32 object, u32 count, const f32 rect[4], const f32 v[5], u32 ra) {
    Frame f(ctx, 0x10);
    u32 r = f.at(0);
    for (u32 i = 0; i < 4; ++i) st_f(ctx, r + 4 * i, rect[i]);  // no poll: four floats
    // Resets the list itself, so this replaces factory_setup for an object whose field sits at
    // +352; parts appended earlier would have to be added again afterwards.
    call(ctx, func_001B5750, ra, object);
    call(ctx, func_00222680, ra, object + 352, count, r, v[0], v[1], v[2], v[3], v[4]);
    call(ctx, func_001B50F0, ra, object, object + 352);
}

void factory_colour_copy(GuestContext* ctx, u32 object, u32 from, const ColourTarget* to, u32 n, u32 ra) {
    Frame f(ctx, 0x10);
    u32 c = f.at(0);
    factory_origin(ctx, c);
    // Overwrites the whole of the default, the fourth component included, so the colour is exactly
    // the 16 bytes at the guest address.
    fma_copy_words(ctx, c, from, 4);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        // Every target gets the address of the same stack copy, valid only during the call. The
        // slot comes from the row because kinds of part take their colour through different slots.
        vcall(ctx, object + to[i].offset, factory_part_vtable, to[i].slot, ra, c);
    }
}

void factory_colour_parts(GuestContext* ctx, u32 object, const f32 rgba[4], const ColourTarget* to, u32 n, u32 ra) {
    Frame f(ctx, 0x10);
    u32 c = f.at(0);
    // The values come from a host array here, so they have to be laid out in guest memory before a
    // slot can read them.
    for (u32 i = 0; i < 4; ++i) st_f(ctx, c + 4 * i, rgba[i]);  // no poll: four floats
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        vcall(ctx, object + to[i].offset, factory_part_vtable, to[i].slot, ra, c);
    }
}

void factory_broadcast(GuestContext* ctx, u32 object, u32 value, u32 list, u32 flag, u32 ra) {
    call(ctx, func_001B55D0, ra, object, value);
    // 0 stands for no element list, so a list at offset 0 of the object could not be named.
    if (list) call(ctx, func_00152A10, ra, object + list, flag);
}

u32 factory_step_parts(GuestContext* ctx, u32 object, f32 dt, u32 ra) { return call(ctx, func_001B5170, ra, object, dt); }

void factory_attach(GuestContext* ctx, const AttachArgs& a, u32 ra) {
    // Takes the saved arguments rather than the live registers, which calls made since the entry
    // may have changed.
    call(ctx, func_001B53B0, ra, a.object, a.parent, a.owner, a.matrix);
}

void factory_four_emitters(GuestContext* ctx, u32 o, const u32 rect[4], const f32 colour[4], const f32 v[3], u32 ra) {
    // Resets the list here, so an object using this helper adds further parts after it, not
    // before.
    call(ctx, func_001B5750, ra, o);
    Frame f(ctx, 0x20);
    u32 r = f.at(0), c = f.at(0x10);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        // The rectangle arrives as raw words and is stored bit for bit, while the colour arrives
        // as floats.
        st<u32>(ctx, r + 4 * i, rect[i]);
        st_f(ctx, c + 4 * i, colour[i]);
    }
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        // With a stride of 672 the emitters start at 352, 1024, 1696 and 2368. They share one
        // rectangle and one colour on the stack.
        call(ctx, func_001CE100, ra, o + 352 + 672 * i, 4u, r, c, v[0], v[1], v[2]);
    }
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        call(ctx, func_001B50F0, ra, o, o + 352 + 672 * i);
    }
}

void factory_sparks(GuestContext* ctx, u32 o, u32 at, u32 count, u32 ra) {
    Frame f(ctx, 0x10);
    // In 256ths the values are 177, 201, 207 and 231, so both pairs span 24.
    static constexpr f32 rect[4] = {0.69140625f, 0.78515625f, 0.80859375f, 0.90234375f};
    for (u32 i = 0; i < 4; ++i) st_f(ctx, f.at(4 * i), rect[i]);  // no poll: four floats
    call(ctx, func_001D4C80, ra, o + at, count, f.at(0), 6.0f, 0.03f, 0.33f);
    // Appends without resetting the list, so the caller must have reset it already.
    call(ctx, func_001B50F0, ra, o, o + at);
}

void factory_emitter_values(GuestContext* ctx) {
    // The third argument is a guest address and is read only for 13 and 12; for 1 it is left
    // alone, and other ids change nothing.
    u32 o = arg<0>(ctx), id = arg<1>(ctx);
    if (id == 13)
        st<u32>(ctx, o + 1020, ld<u32>(ctx, arg<2>(ctx)));
    else if (id == 12)
        st<u32>(ctx, o + 996, ld<u32>(ctx, arg<2>(ctx)));
    else if (id == 1)
        st<u8>(ctx, o + 988, 0);  // the emitter stops emitting
}

void factory_emitter_attach(GuestContext* ctx, f32 last, u32 ra) {
    // Read before anything else is called, since a call would reuse the argument registers.
    AttachArgs args = factory_attach_args(ctx);
    // These are the two fields factory_emitter_values can change, so they are set before the
    // attach and not after it.
    st_f(ctx, args.object + 996, 1.0f);
    st_f(ctx, args.object + 1020, last);
    factory_attach(ctx, args, ra);
}

void factory_half_part_glow(GuestContext* ctx, u32 id, u32 ra) {
    u32 o = arg<0>(ctx);
    // Not static because the id is known only at run time. It is cut to a byte, so it must lie in
    // 0 to 255.
    const FactorySetupPart parts[] = {{384, factory_common, (u8)id}};
    factory_setup(ctx, o, parts, ra);
    placements_local(ctx, o + 384, placements_s(0.5f, 0.5f, 0.5f), ra);
    // This is object + 1716, four bytes below the part's id at +1336.
    st<u8>(ctx, o + 384 + 1332, 1);
    // The glow emitter starts right after the common part: 384 + 1408 = 1792. It is appended
    // second, so it follows the part in the list.
    call(ctx, func_001D4060, ra, o + 1792, 0.0f, 4.0f);
    call(ctx, func_001B50F0, ra, o, o + 1792);
}

namespace {
constexpr FactoryPartKind setups_cp = factory_common, setups_cpx = factory_common_ext;
}  // namespace

// Set-ups with nothing beyond their parts.
GUEST_FUNCTION_EU(0x001F4120, 0x40, func_001F4120) {
    // The template overload takes the count from the array, so adding a row needs no second
    // change.
    static constexpr FactorySetupPart parts[] = {{384, setups_cp, 4}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}
GUEST_FUNCTION_EU(0x001F4160, 0x40, func_001F4160) {
    static constexpr FactorySetupPart parts[] = {{384, setups_cp, 2}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}
GUEST_FUNCTION_EU(0x001F41A0, 0x40, func_001F41A0) {
    static constexpr FactorySetupPart parts[] = {{384, setups_cp, 3}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}
GUEST_FUNCTION_EU(0x001F4AC0, 0x60, func_001F4AC0) {
    // Common parts lie 1408 bytes apart: 384 + 1408 = 1792.
    static constexpr FactorySetupPart parts[] = {{384, setups_cp, 14}, {1792, setups_cp, 15}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}
GUEST_FUNCTION_EU(0x001F4DD0, 0x40, func_001F4DD0) {
    static constexpr FactorySetupPart parts[] = {{384, setups_cp, 13}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}
GUEST_FUNCTION_EU(0x001F5270, 0x40, func_001F5270) {
    static constexpr FactorySetupPart parts[] = {{384, setups_cp, 5}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}
GUEST_FUNCTION_EU(0x001F5920, 0x70, func_001F5920) {
    // Ids need not be consecutive; 7 is left out here. The list follows the order of the row.
    static constexpr FactorySetupPart parts[] = {{384, setups_cp, 6}, {1792, setups_cp, 8}, {3200, setups_cp, 9}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}
GUEST_FUNCTION_EU(0x001F5DA0, 0x60, func_001F5DA0) {
    static constexpr FactorySetupPart parts[] = {{384, setups_cp, 0}, {1792, setups_cp, 1}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}
GUEST_FUNCTION_EU(0x001F5FE0, 0x60, func_001F5FE0) {
    // Extended parts are 1600 bytes apart, so the second is at 1984 and not at 1792 as in a row of
    // common parts.
    static constexpr FactorySetupPart parts[] = {{384, setups_cpx, 22}, {1984, setups_cpx, 23}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}
GUEST_FUNCTION_EU(0x001F6040, 0x40, func_001F6040) {
    static constexpr FactorySetupPart parts[] = {{384, setups_cp, 21}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}
GUEST_FUNCTION_EU(0x001F64C0, 0x60, func_001F64C0) {
    static constexpr FactorySetupPart parts[] = {{384, setups_cpx, 11}, {1984, setups_cpx, 12}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}
GUEST_FUNCTION_EU(0x001F6560, 0x40, func_001F6560) {
    static constexpr FactorySetupPart parts[] = {{384, setups_cp, 10}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

// Releases: the listed parts through their slot +76, then the list cleared.
GUEST_FUNCTION_EU(0x001F3A50, 0x40, func_001F3A50) {
    // 352 is also where factory_particle_field and the first of factory_four_emitters are placed;
    // parts reset through a FactorySetupPart row start at 384 or later.
    static constexpr u16 offsets[] = {352};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F48B0, 0x40, func_001F48B0) {
    static constexpr u16 offsets[] = {352};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F49A0, 0x40, func_001F49A0) {
    static constexpr u16 offsets[] = {352};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F4A70, 0x50, func_001F4A70) {
    static constexpr u16 offsets[] = {384, 1792};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F4B20, 0x70, func_001F4B20) {
    // Four offsets at the extended part's stride of 1600.
    static constexpr u16 offsets[] = {384, 1984, 3584, 5184};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F4D90, 0x40, func_001F4D90) {
    static constexpr u16 offsets[] = {384};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F4E10, 0xA0, func_001F4E10) {
    // The spacing is uneven: 1600 once, then 1408 twice, then a jump of 4224 from 4800 to 9024,
    // then 1408 twice. A loop with a fixed stride could not replace this row.
    static constexpr u16 offsets[] = {384, 1984, 3392, 4800, 9024, 10432, 11840};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F5150, 0x50, func_001F5150) {
    // The two parts are 1184 bytes apart, which is neither the common nor the extended stride.
    static constexpr u16 offsets[] = {352, 1536};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F5230, 0x40, func_001F5230) {
    static constexpr u16 offsets[] = {384};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F52B0, 0x40, func_001F52B0) {
    static constexpr u16 offsets[] = {384};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F5330, 0x60, func_001F5330) {
    static constexpr u16 offsets[] = {384, 1792, 3200};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F54E0, 0x40, func_001F54E0) {
    static constexpr u16 offsets[] = {384};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F5590, 0x40, func_001F5590) {
    static constexpr u16 offsets[] = {384};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F5640, 0x50, func_001F5640) {
    static constexpr u16 offsets[] = {384, 1792};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F5730, 0x60, func_001F5730) {
    // Three parts at the extended stride, against the common stride of 1408 in the next release.
    static constexpr u16 offsets[] = {384, 1984, 3584};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F58C0, 0x60, func_001F58C0) {
    static constexpr u16 offsets[] = {384, 1792, 3200};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F5990, 0x70, func_001F5990) {
    static constexpr u16 offsets[] = {384, 1984, 3584, 5184};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F5D50, 0x50, func_001F5D50) {
    static constexpr u16 offsets[] = {384, 1792};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F5E20, 0x40, func_001F5E20) {
    static constexpr u16 offsets[] = {352};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F5F10, 0x40, func_001F5F10) {
    static constexpr u16 offsets[] = {352};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F6230, 0x60, func_001F6230) {
    static constexpr u16 offsets[] = {384, 1792, 3200};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F6350, 0x50, func_001F6350) {
    // The stride is 1472, as for the two factory_base_1472 parts that func_001F63A0 sets up.
    static constexpr u16 offsets[] = {384, 1856};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F6470, 0x50, func_001F6470) {
    static constexpr u16 offsets[] = {384, 1984};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}
GUEST_FUNCTION_EU(0x001F6520, 0x40, func_001F6520) {
    static constexpr u16 offsets[] = {384};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

namespace {

// The extended part, then ten common parts in two groups of five, each given its phase as it is
// appended: the first group at 0, 12 .. 48, the second at 6, 18 .. 54.
void setups_phased(GuestContext* ctx, u32 object, u32 ext, u32 ext_id, u32 first, u32 id_a, u32 id_b, u32 ra) {
    // Done by hand because the phase is given between one append and the next reset, which
    // factory_setup has no step for.
    call(ctx, func_001B5750, ra, object);
    // The casts narrow offset and id to the row's field sizes, so the offset must stay below 65536
    // and the id below 256.
    factory_part_setup(ctx, object, {(u16)ext, factory_common_ext, (u8)ext_id}, ra);
    for (u32 k = 0; k < 10; ++k) {
        poll(ctx);
        u32 p = object + first + CommonPart::size * k;
        // Parts 0 to 4 share one id and parts 5 to 9 the other; what sets the parts of a group
        // apart is place and phase.
        call(ctx, func_001EAC90, ra, p, k < 5 ? id_a : id_b);
        call(ctx, func_001B50F0, ra, object, p);
        // k = 2 gives 24, k = 5 gives 6 and k = 7 gives 6 + 12 * 2 = 30. The second group falls
        // midway between the first, so the ten phases together run from 0 to 54 in steps of 6.
        f32 phase = k < 5 ? 12.0f * (f32)k : 6.0f + 12.0f * (f32)(k - 5);
        vcall(ctx, p, factory_part_vtable, factory_slot_phase, ra, phase);
    }
}

}  // namespace

// The extended part at 16064 is followed 1600 bytes later by the first of the ten, at 17664. 16064
// fits the 16-bit offset, and the later parts are addressed in 32 bits.
GUEST_FUNCTION_EU(0x001F3E70, 0x220, func_001F3E70) { setups_phased(ctx, arg<0>(ctx), 16064, 21, 17664, 23, 24, self); }
// The same arrangement at the start of the part area: 384 + 1600 = 1984.
GUEST_FUNCTION_EU(0x001F4EB0, 0x220, func_001F4EB0) { setups_phased(ctx, arg<0>(ctx), 384, 9, 1984, 11, 12, self); }

}  // namespace guest
