// Factory classes of particle emitters set up from a count, a texture cell and a size, their
// drawable companions, and the five-drawable class whose parts stretch along z with a value.
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {

// Sets up, places, signals and releases objects that hold their emitters and drawables at fixed
// byte offsets inside themselves. A set-up prepares the object first, then sets up its parts in
// place and lists them, with presets and placements following the part they act on. A release
// hands factory_release a table of part offsets, so a part added to a set-up also has to be added
// to its release. Message methods compare argument 1 with a code and do nothing for other values.
// Many entry points just choose counts, cells and ids for the shared helpers.
GUEST_DECLARE_EU(func_001EA540);  // test-state preset
GUEST_DECLARE_EU(func_001EA6C0);  // blend preset
GUEST_DECLARE_EU(func_001D18E0);  // emitter set-up: count, cell, size
GUEST_DECLARE_EU(func_001D0E80);  // the same with a byte and a float more

namespace {

constexpr FactoryPartKind particles_cp = factory_common;
// A drawable is placed in one of two ways: through its virtual slot 208, or by storing a matrix
// straight into it at byte 416.
constexpr u32 particles_drawable_slot = 208, particles_drawable_matrix = 416;

void particles_release_352(GuestContext* ctx, u32 ra) {
    static constexpr u16 offsets[] = {352};
    factory_release(ctx, arg<0>(ctx), offsets, ra);
}

// The emitter's presets once it is listed: its test state, then its blend.
void particles_presets(GuestContext* ctx, u32 emitter, u32 ra) {
    // The two presets take different addresses: the test state lies 96 bytes into the emitter,
    // while the blend preset wants the emitter itself.
    call(ctx, func_001EA540, ra, emitter + 96);
    call(ctx, func_001EA6C0, ra, emitter);
}

// The emitter at +352 through the plain set-up.
void particles_plain(GuestContext* ctx, u32 count, u32 cell, u32 ra) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, ra, o);
    // The set-up takes an address inside the object, so the emitter needs no allocation of its
    // own. It has to be set up before the next call lists it.
    call(ctx, func_001D18E0, ra, o + 352, count, cell, 0.66f);
    call(ctx, func_001B50F0, ra, o, o + 352);
    particles_presets(ctx, o + 352, ra);
}

// An emitter through the set-up with a byte and a float more, listed.
void particles_more(GuestContext* ctx, u32 o, u32 at, u32 count, u32 cell, u32 byte, f32 value, u32 ra) {
    // Neither the opening func_001B5750 nor the presets run here, so a caller can combine this
    // emitter with drawables in one object. The caller must make the opening call before this and
    // apply the presets after it.
    call(ctx, func_001D0E80, ra, o + at, count, cell, byte, value, 0.66f);
    call(ctx, func_001B50F0, ra, o, o + at);
}
void particles_more_352(GuestContext* ctx, u32 cell, u32 ra) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, ra, o);
    particles_more(ctx, o, 352, 32, cell, 1, 1.0f, ra);
    particles_presets(ctx, o + 352, ra);
}

// Parameter 1 stops both drawables and the emitter's emitting.
void particles_stop_trio(GuestContext* ctx, u32 ra) {
    u32 o = arg<0>(ctx);
    // Any other message code leaves the parts running.
    if (arg<1>(ctx) != 1) return;
    vcall(ctx, o + 352, factory_part_vtable, 92, ra);
    vcall(ctx, o + 1520, factory_part_vtable, 92, ra);
    // This is byte 636 of the emitter at 2784, since 2784 + 636 = 3420. particles_stop_352 clears
    // the same byte of its emitter: 352 + 636 = 988.
    st<u8>(ctx, o + 3420, 0);
}

void particles_release_trio(GuestContext* ctx, u32 ra) {
    // Two drawables and then the emitter, as func_001F9050 and func_001F9430 lay them out.
    static constexpr u16 offsets[] = {352, 1520, 2784};
    factory_release(ctx, arg<0>(ctx), offsets, ra);
}

void particles_stop_352(GuestContext* ctx) {
    if (arg<1>(ctx) == 1) st<u8>(ctx, arg<0>(ctx) + 988, 0);  // the emitter stops emitting
}

// Parts listed in offset order with their ids, then the sparks emitter from its rectangle.
void particles_sparks(GuestContext* ctx, const FactorySetupPart* parts, u32 n, u32 emitter, u32 count, u32 ra) {
    u32 o = arg<0>(ctx);
    factory_setup(ctx, o, parts, n, ra);
    // The emitter argument is an offset in the object, not an address. Parts are 1408 bytes apart,
    // and the emitter takes the place after the last one: 6016 + 1408 = 7424 with five parts, 8832
    // with six.
    factory_sparks(ctx, o, emitter, count, ra);
}

// The drawables that func_001F9DA0 orients. Its fifth, at 2880, is absent on purpose of this
// table, because it gets no orientation there.
constexpr u32 particles_stretched[] = {352, 1616, 5696, 6960};

}  // namespace

GUEST_FUNCTION2(0x001F8B40, 0x5C, 0x001FA980, 0x5C, func_001F8B40) { particles_plain(ctx, 32, 2, self); }
GUEST_FUNCTION2(0x001F8BA0, 0x5C, 0x001FA9E0, 0x5C, func_001F8BA0) { particles_plain(ctx, 32, 0, self); }
GUEST_FUNCTION2(0x001F8C00, 0x38, 0x001FAA40, 0x38, func_001F8C00) { particles_release_352(ctx, self); }
GUEST_FUNCTION2(0x001F8C40, 0x5C, 0x001FAA80, 0x5C, func_001F8C40) { particles_plain(ctx, 32, 1, self); }
GUEST_FUNCTION2(0x001F8CA0, 0x68, 0x001FAAE0, 0x68, func_001F8CA0) { particles_more_352(ctx, 2, self); }
GUEST_FUNCTION2(0x001F8D10, 0x68, 0x001FAB50, 0x68, func_001F8D10) { particles_more_352(ctx, 0, self); }
GUEST_FUNCTION2(0x001F8D80, 0x14, 0x001FABC0, 0x14, func_001F8D80) { particles_stop_352(ctx); }
GUEST_FUNCTION2(0x001F8DA0, 0x38, 0x001FABE0, 0x38, func_001F8DA0) { particles_release_352(ctx, self); }
GUEST_FUNCTION2(0x001F8DE0, 0x68, 0x001FAC20, 0x68, func_001F8DE0) { particles_more_352(ctx, 1, self); }
GUEST_FUNCTION2(0x001F8E50, 0x38, 0x001FAC90, 0x38, func_001F8E50) { particles_release_352(ctx, self); }
GUEST_FUNCTION2(0x001F8E90, 0x5C, 0x001FACD0, 0x5C, func_001F8E90) { particles_plain(ctx, 128, 2, self); }
GUEST_FUNCTION2(0x001F8EF0, 0x38, 0x001FAD30, 0x38, func_001F8EF0) { particles_release_352(ctx, self); }
GUEST_FUNCTION2(0x001F8F30, 0x5C, 0x001FAD70, 0x5C, func_001F8F30) { particles_plain(ctx, 128, 0, self); }
GUEST_FUNCTION2(0x001F8F90, 0x54, 0x001FADD0, 0x54, func_001F8F90) { particles_stop_trio(ctx, self); }
GUEST_FUNCTION2(0x001F8FF0, 0x58, 0x001FAE30, 0x58, func_001F8FF0) { particles_release_trio(ctx, self); }

GUEST_FUNCTION2(0x001F9050, 0x11C, 0x001FAE90, 0x11C, func_001F9050) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    // Each drawable is set up before its placement is written, and the emitter comes last with its
    // presets. The offsets must stay those of particles_release_trio and particles_stop_trio,
    // which find the parts by the same numbers.
    factory_drawable_setup(ctx, o, 352, 8, self);
    placements_to_slot(ctx, o + 352, particles_drawable_slot, placements_r(placement_rx, factory_gp_less(31632)), self);
    factory_drawable_setup(ctx, o, 1520, 1, self);
    // The matrix goes directly to 1520 + 416 = 1936 in the object, whereas the drawable at 352
    // took its rotation through slot 208.
    placements_store(ctx, o + 1520 + particles_drawable_matrix, placements_r(placement_ry, factory_gp_less(31628)), self);
    particles_more(ctx, o, 2784, 64, 2, 0, 2.0f, self);
    particles_presets(ctx, o + 2784, self);
}

GUEST_FUNCTION2(0x001F9170, 0x38, 0x001FAFB0, 0x38, func_001F9170) { particles_release_352(ctx, self); }
GUEST_FUNCTION2(0x001F91B0, 0x5C, 0x001FAFF0, 0x5C, func_001F91B0) { particles_plain(ctx, 128, 2, self); }

GUEST_FUNCTION2(0x001F9210, 0x48, 0x001FB050, 0x48, func_001F9210) {
    static constexpr u16 offsets[] = {384, 1792};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F9260, 0x54, 0x001FB0A0, 0x54, func_001F9260) {
    // Each entry gives an offset in the object, a part kind and an id. The offsets are those that
    // func_001F9210 releases.
    static constexpr FactorySetupPart parts[] = {{384, particles_cp, 6}, {1792, particles_cp, 7}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001F92C0, 0x38, 0x001FB100, 0x38, func_001F92C0) {
    static constexpr u16 offsets[] = {384};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F9300, 0x70, 0x001FB140, 0x70, func_001F9300) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, particles_cp, 4}};
    factory_setup(ctx, o, parts, self);
    placements_local(ctx, o + 384, placements_r(placement_ry, factory_gp_less(31636)), self);
}

GUEST_FUNCTION2(0x001F9370, 0x54, 0x001FB1B0, 0x54, func_001F9370) { particles_stop_trio(ctx, self); }
GUEST_FUNCTION2(0x001F93D0, 0x58, 0x001FB210, 0x58, func_001F93D0) { particles_release_trio(ctx, self); }

// The second drawable is listed before the first; the release still takes them in offset order.
GUEST_FUNCTION2(0x001F9430, 0x138, 0x001FB270, 0x138, func_001F9430) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    factory_drawable_setup(ctx, o, 1520, 1, self);
    placements_store(ctx, o + 1520 + particles_drawable_matrix, placements_r(placement_ry, factory_gp_less(31640)), self);
    // This drawable is placed in both ways: the rotation about Y is stored in its matrix, then a
    // shift of 0.4 along z goes through slot 208.
    placements_to_slot(ctx, o + 1520, particles_drawable_slot, placements_t(0, 0, 0.4f), self);
    factory_drawable_setup(ctx, o, 352, 0, self);
    particles_more(ctx, o, 2784, 64, 1, 0, 2.0f, self);
    particles_presets(ctx, o + 2784, self);
}

GUEST_FUNCTION2(0x001F9570, 0x38, 0x001FB3B0, 0x38, func_001F9570) { particles_release_352(ctx, self); }
GUEST_FUNCTION2(0x001F95B0, 0x5C, 0x001FB3F0, 0x5C, func_001F95B0) { particles_plain(ctx, 128, 1, self); }

GUEST_FUNCTION2(0x001F9610, 0x274, 0x001FB450, 0x274, func_001F9610) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {
        {384, particles_cp, 17}, {1792, particles_cp, 18}, {3200, particles_cp, 19}, {4608, particles_cp, 20}, {6016, particles_cp, 25}};
    // The table reaches the helper as a bare pointer, so the 5 has to be kept equal to its number
    // of entries.
    particles_sparks(ctx, parts, 5, 7424, 30, self);
    // Ids 17 and 18 are moved back along z by 5.0 and 4.0, and the remaining three parts are
    // lowered by 0.5.
    placements_local(ctx, o + 384, placements_t(0, 0, -5.0f), self);
    placements_local(ctx, o + 1792, placements_t(0, 0, -4.0f), self);
    placements_local(ctx, o + 3200, placements_t(0, -0.5f, 0), self);
    placements_local(ctx, o + 4608, placements_t(0, -0.5f, 0), self);
    placements_local(ctx, o + 6016, placements_t(0, -0.5f, 0), self);
}

GUEST_FUNCTION2(0x001F9890, 0x1F4, 0x001FB6D0, 0x1F4, func_001F9890) {
    u32 o = arg<0>(ctx);
    // The ids of func_001F9610 with 16 put in front, so each of them sits one place, 1408 bytes,
    // further on. The drop of 0.5 still goes to ids 19, 20 and 25, now at 4608, 6016 and 7424. Ids
    // 17 and 18 get no shift in this class.
    static constexpr FactorySetupPart parts[] = {{384, particles_cp, 16},  {1792, particles_cp, 17}, {3200, particles_cp, 18},
                                                 {4608, particles_cp, 19}, {6016, particles_cp, 20}, {7424, particles_cp, 25}};
    particles_sparks(ctx, parts, 6, 8832, 60, self);
    placements_local(ctx, o + 4608, placements_t(0, -0.5f, 0), self);
    placements_local(ctx, o + 6016, placements_t(0, -0.5f, 0), self);
    placements_local(ctx, o + 7424, placements_t(0, -0.5f, 0), self);
}

GUEST_FUNCTION2(0x001F9A90, 0x34, 0x001FB8D0, 0x34, func_001F9A90) {
    u32 o = arg<0>(ctx);
    // With code 5, argument 2 is the address of a float. The value read there goes to the object's
    // own length slot, through the vtable pointer at +144.
    if (arg<1>(ctx) == 5) vcall(ctx, o, 144, factory_slot_length, self, ld_f(ctx, arg<2>(ctx)));
}

// The stretch by v: the near parts' z scale grows to 1.0 at 33.0; beyond it the far parts grow
// and move out by 15.0 per 27.0; the tip sits at v - 1.0.
GUEST_FUNCTION2(0x001F9AD0, 0x248, 0x001FB910, 0x248, func_001F9AD0) {
    // For example, v = 60.0 lies 60 - 33 = 27 beyond the near span, which is one whole far span:
    // the far parts have moved out by 15.0 and the tip sits at 59.0.
    static constexpr Stretch stretch = {33.0f, 27.0f, 15.0f, 1.0f};
    factory_stretch(ctx, arg<0>(ctx), arg_f<0>(ctx), stretch, self);
}

GUEST_FUNCTION2(0x001F9D20, 0x78, 0x001FBB60, 0x78, func_001F9D20) {
    static constexpr u16 offsets[] = {352, 1616, 2880, 5696, 6960};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F9DA0, 0x2B0, 0x001FBBE0, 0x2B0, func_001F9DA0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    // The two tables run in parallel, so entry i of one belongs to entry i of the other. The ids
    // are out of sequence: the drawable at 2880 takes 13.
    static constexpr u16 at[] = {352, 1616, 2880, 5696, 6960};
    static constexpr u8 ids[] = {9, 10, 13, 11, 12};
    for (u32 i = 0; i < 5; ++i) {
        poll(ctx);
        factory_drawable_setup(ctx, o, at[i], ids[i], self);
    }
    static constexpr f32 forward[3] = {0, 0, 1.0f}, left[3] = {-1.0f, 0, 0};
    for (u32 p : particles_stretched) {
        poll(ctx);
        // The three numbers are offsets within the drawable, 16 bytes apart, where its orientation
        // is written. The drawables must already be set up, hence the separate second loop.
        factory_orient_const(ctx, o + p, 512, 480, 496, forward, left, self);
    }
    // The starting length of 0.1 goes through the same slot that message 5 uses. It comes last
    // because stretching acts on parts that have to be set up and oriented by then.
    vcall(ctx, o, 144, factory_slot_length, self, 0.1f);
}

}  // namespace guest
