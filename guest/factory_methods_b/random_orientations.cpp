// Factory classes from the sixteen parts turned at random to the fading pair: random
// orientations, bases, four-emitter rows, a mirrored turn, the spiral-point query, the release
// with an entry at its return point, and the fade started by a parameter.
#include "guest/factory_methods_b/factory_methods_b.h"

namespace guest {

// Builds objects from parts or emitters at fixed offsets and drives some of them afterwards, from
// random placements to a timed fade. Set-ups prepare the parts and releases repeat their offsets,
// so the two have to agree. The fade functions share a flag and a remaining time inside the
// object: the parameter handler sets both, the step counts down and colours the two parts, and the
// attach clears both. One release can also be resumed at the return point of its inner call, which
// makes its frame and $s0 part of its contract.
GUEST_DECLARE(func_0013AEA0);  // identity
GUEST_DECLARE(func_0013AD00);  // rotate about Z
GUEST_DECLARE(func_0013AE00);  // rotate about Y
GUEST_DECLARE_EU(func_00180B40);  // rotate about X
GUEST_DECLARE_EU(func_001D3690);  // spiral emitter set-up
GUEST_DECLARE_EU(func_001D2C90);  // the spiral point for the emitter's counter

namespace {

constexpr FactoryPartKind turns_cp = factory_common, turns_cpx = factory_common_ext;
constexpr f32 turns_z[3] = {0, 0, 1}, turns_x[3] = {1, 0, 0};

// A matrix turned by a fresh random angle in [0, 2 pi] about one axis, copied into `to`.
void turns_random(GuestContext* ctx, GuestFunction rotate, u32 to, u32 ra) {
    Frame f(ctx, 0x50);
    u32 angle = f.at(0), m = f.at(0x10);
    // The rotation takes the angle by address, so it is stored in the frame. A draw of 0.25 gives
    // about 1.571, a quarter turn.
    st_f(ctx, angle, fmul(fmb_random_unit(ctx, ra), 6.2831855f));
    call(ctx, func_0013AEA0, ra, m);
    call(ctx, rotate, ra, m, angle);
    call(ctx, func_0013ADA0, ra, to, m);
}

void turns_release_384(GuestContext* ctx, u32 ra) {
    static constexpr u16 offsets[] = {384};
    factory_release(ctx, arg<0>(ctx), offsets, ra);
}
void turns_release_two(GuestContext* ctx, u32 second, u32 ra) {
    // The second offset depends on the first part's kind: 1984 after an extended part, 1792 after
    // a common one.
    const u16 offsets[] = {384, (u16)second};
    factory_release(ctx, arg<0>(ctx), offsets, ra);
}

// A byte flag and a float, both ahead of the first part at 384. Other classes here keep an emitter
// at 352, so these offsets hold for the fading class alone.
constexpr u32 turns_fading = 352, turns_fade_left = 356;
constexpr f32 turns_fade_length = 30.0f;
constexpr ColourTarget turns_pair[] = {{384, factory_slot_colour}, {1984, factory_slot_colour}};

}  // namespace

void fmb_field(GuestContext* ctx, const f32 rect[4], const f32 v[5], u32 ra) {
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x10);
    // `rect` is a host array while the set-up call takes a guest address, so the floats are copied
    // into the frame, which has to stay open until that call returns.
    for (u32 i = 0; i < 4; ++i) st_f(ctx, f.at(4 * i), rect[i]);  // no poll: four floats
    call(ctx, func_001B5750, ra, o);
    call(ctx, func_00222680, ra, o + 352, 64u, f.at(0), v[0], v[1], v[2], v[3], v[4]);
    call(ctx, func_001B50F0, ra, o, o + 352);
}

void fmb_field_values(GuestContext* ctx, u32 ra) {
    u32 o = arg<0>(ctx), id = arg<1>(ctx);
    // Ids 12 and 13 read a float through the third argument. Id 1 does not touch that pointer, and
    // other ids change nothing.
    if (id == 13)
        call(ctx, func_00222B80, ra, o + 352, ld_f(ctx, arg<2>(ctx)));
    else if (id == 12)
        call(ctx, func_00222B70, ra, o + 352, ld_f(ctx, arg<2>(ctx)));
    else if (id == 1)
        st<u8>(ctx, o + 1008, 0);  // the field's running flag
}

void fmb_field_attach(GuestContext* ctx, u32 ra) {
    // Captured first, because the two calls below reuse the argument registers. They reach the
    // same setters as parameters 12 and 13.
    AttachArgs args = factory_attach_args(ctx);
    call(ctx, func_00222B70, ra, args.object + 352, 1.0f);
    call(ctx, func_00222B80, ra, args.object + 352, 40.0f);
    factory_attach(ctx, args, ra);
}

GUEST_FUNCTION2(0x001FD300, 0x70, 0x001FF140, 0x70, func_001FD300) {
    u32 o = arg<0>(ctx);
    vcall(ctx, o + 384, factory_part_vtable, factory_slot_release, self);
    // The extended part at 384 puts the first of the sixteen at 384 + 1600 = 1984.
    for (u32 i = 0; i < 16; ++i) {
        poll(ctx);
        vcall(ctx, o + 1984 + CommonPart::size * i, factory_part_vtable, factory_slot_release, self);
    }
    // The object's list is cleared after the parts have been released.
    call(ctx, func_001B56D0, self, o);
}

// Sixteen parts, each given its float and then turned X.Y.Z by three random angles drawn Z, Y,
// X, before it is listed: 48 numbers from the shared generator in all.
GUEST_FUNCTION2(0x001FD370, 0x2DC, 0x001FF1B0, 0x2DC, func_001FD370) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    factory_part_setup(ctx, o, {384, turns_cpx, 9}, self);
    // Six matrices of 64 bytes, opened once and refilled on each pass of the loop.
    Frame f(ctx, 0x180);
    u32 z = f.at(0), y = f.at(0x40), x = f.at(0x80), xy = f.at(0xC0), c = f.at(0x100), m = f.at(0x140);
    for (u32 i = 0; i < 16; ++i) {
        poll(ctx);
        u32 p = o + 1984 + CommonPart::size * i;
        call(ctx, func_001EAC90, self, p, 10u);
        // The sixteen parts share id 10; their phases run 0, 2, 4 and so on up to 30.
        vcall(ctx, p, factory_part_vtable, factory_slot_phase, self, (f32)(2 * i));
        // The draw order is part of the result: swapping these lines would give the axes different
        // numbers from the shared generator, although the product below would still be X.Y.Z.
        turns_random(ctx, func_0013AD00, z, self);
        turns_random(ctx, func_0013AE00, y, self);
        turns_random(ctx, func_00180B40, x, self);
        // X times Y goes to xy and is copied to c, then c times Z goes to m. Separate destinations
        // keep a product from overwriting its own inputs.
        call(ctx, func_002ABB90, self, xy, x, y);
        call(ctx, func_002AC130, self, c);
        fma_copy_words(ctx, c, xy, 16);
        call(ctx, func_002ABB90, self, m, c, z);
        call(ctx, func_002AC130, self, c);
        fma_copy_words(ctx, c, m, 16);
        vcall(ctx, p, factory_part_vtable, factory_slot_placement, self, c);
        call(ctx, func_001B50F0, self, o, p);
    }
}

GUEST_FUNCTION2(0x001FD650, 0x68, 0x001FF490, 0x68, func_001FD650) {
    // Common, extended, common, common: 1792 + 1600 = 3392, then 3392 + 1408 = 4800.
    static constexpr u16 offsets[] = {384, 1792, 3392, 4800};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001FD6C0, 0xFC, 0x001FF500, 0xFC, func_001FD6C0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, turns_cp, 6}, {1792, turns_cpx, 7}, {3392, turns_cp, 8}, {4800, turns_cp, 8}};
    factory_setup(ctx, o, parts, self);
    // The last two parts share id 8, and only the fourth gets a phase.
    vcall(ctx, o + 4800, factory_part_vtable, factory_slot_phase, self, 8.0f);
    placements_axis(ctx, o + 1792, turns_z, turns_x, self);
}

GUEST_FUNCTION2(0x001FD7C0, 0x48, 0x001FF600, 0x48, func_001FD7C0) { turns_release_two(ctx, 1984, self); }

GUEST_FUNCTION2(0x001FD810, 0x10C, 0x001FF650, 0x10C, func_001FD810) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, turns_cpx, 3}, {1984, turns_cpx, 4}};
    factory_setup(ctx, o, parts, self);
    placements_axis(ctx, o + 384, turns_z, turns_x, self);
    placements_axis(ctx, o + 1984, turns_z, turns_x, self);
}

GUEST_FUNCTION2(0x001FD920, 0x58, 0x001FF760, 0x58, func_001FD920) {
    static constexpr u16 offsets[] = {384, 1792, 3200};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001FD980, 0x6C, 0x001FF7C0, 0x6C, func_001FD980) {
    static constexpr FactorySetupPart parts[] = {{384, turns_cp, 0}, {1792, turns_cp, 2}, {3200, turns_cp, 5}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001FD9F0, 0x38, 0x001FF830, 0x38, func_001FD9F0) { turns_release_384(ctx, self); }

GUEST_FUNCTION2(0x001FDA30, 0x3C, 0x001FF870, 0x3C, func_001FDA30) {
    static constexpr FactorySetupPart parts[] = {{384, turns_cp, 1}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001FDA70, 0x68, 0x001FF8B0, 0x68, func_001FDA70) {
    // The four emitters lie 672 bytes apart: 352 + 672 = 1024, and so on up to 2368.
    static constexpr u16 offsets[] = {352, 1024, 1696, 2368};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001FDAE0, 0x144, 0x001FF920, 0x144, func_001FDAE0) {
    static constexpr u32 rect[4] = {112, 160, 192, 184};
    static constexpr f32 colour[4] = {1.0f, 0.1f, 0.9f, 1.0f}, v[3] = {4.0f, 40.0f, 1.0f};
    factory_four_emitters(ctx, arg<0>(ctx), rect, colour, v, self);
}

GUEST_FUNCTION2(0x001FDC30, 0x8, 0x001FFA70, 0x8, func_001FDC30) {}

GUEST_FUNCTION2(0x001FDC40, 0x38, 0x001FFA80, 0x38, func_001FDC40) { turns_release_384(ctx, self); }

// Mirrored in Y, then turned about Y.
GUEST_FUNCTION2(0x001FDC80, 0xE0, 0x001FFAC0, 0xE0, func_001FDC80) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, turns_cp, 5}};
    factory_setup(ctx, o, parts, self);
    // A point at height 2 goes to -2 and stays there, since a turn about Y leaves Y alone.
    // Mirroring a single axis also reverses the part's handedness.
    placements_product(ctx, o + 384, placements_s(1.0f, -1.0f, 1.0f), placements_r(placement_ry, factory_gp_less(31704)), self);
}

GUEST_FUNCTION2(0x001FDD60, 0x38, 0x001FFBA0, 0x38, func_001FDD60) { turns_release_384(ctx, self); }

GUEST_FUNCTION2(0x001FDDA0, 0x40, 0x001FFBE0, 0x40, func_001FDDA0) {
    static constexpr FactorySetupPart parts[] = {{384, turns_cpx, 21}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001FDDE0, 0x30, 0x001FFC20, 0x30, func_001FDDE0) { factory_broadcast(ctx, arg<0>(ctx), arg<1>(ctx), 576, 0x8000, self); }

GUEST_FUNCTION2(0x001FDE10, 0x48, 0x001FFC50, 0x48, func_001FDE10) { turns_release_two(ctx, 1792, self); }

GUEST_FUNCTION2(0x001FDE60, 0xB0, 0x001FFCA0, 0xB0, func_001FDE60) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    // The parts are set up one at a time, so that the two calls on the first part run before the
    // second is set up.
    factory_part_setup(ctx, o, {384, turns_cp, 16}, self);
    call(ctx, func_001EA6C0, self, o + 384);
    call(ctx, func_001EA540, self, o + 480);
    factory_part_setup(ctx, o, {1792, turns_cp, 17}, self);
    placements_local(ctx, o + 1792, placements_t(0, -0.5f, 0), self);
}

// The 128-bit store drops the low four address bits, as the console's does.
GUEST_FUNCTION2(0x001FDF10, 0x44, 0x001FFD50, 0x44, func_001FDF10) {
    // Other ids return before the destination is even read, so the caller's memory stays as it
    // was.
    if (arg<1>(ctx) != 14) return;
    u32 to = arg<2>(ctx);
    Frame f(ctx, 0x10);
    u32 point = f.at(0);
    call(ctx, func_001D2C90, self, point, arg<0>(ctx) + 352);
    // A destination of 0x1238, for instance, is written at 0x1230.
    st128(ctx, to & ~15u, ld128(ctx, point));
}

GUEST_FUNCTION2(0x001FDF60, 0x38, 0x001FFDA0, 0x38, func_001FDF60) {
    static constexpr u16 offsets[] = {352};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001FDFA0, 0x38, 0x001FFDE0, 0x38, func_001FDFA0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001D3690, self, o + 352);
    call(ctx, func_001B50F0, self, o, o + 352);
}

// Its second half, from the part's return point, clears the list with the object in $s0 and
// closes the frame the first half opened.
GUEST_FUNCTION2(0x001FDFE0, 0x38, 0x001FFE20, 0x38, func_001FDFE0) {
    // self + 0x20 is 0x001FE000, registered below and passed as the return address of the part's
    // release. On this path the frame is already open and the argument registers no longer hold
    // the object.
    if (entry == self + 0x20) {
        call(ctx, func_001B56D0, self, reg(ctx, S0));
        // The size has to match the Frame opened further down.
        fmb_return_through(ctx, 0x20);
        return;
    }
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x20);
    // $s0 is saved before it takes the object, which the second half reads from there.
    f.save(S0, 0);
    f.save(RA, 0x10);
    set_reg(ctx, S0, o);
    vcall(ctx, o + 384, factory_part_vtable, factory_slot_release, self + 0x20);
    // Reached when the release returns here in the ordinary way; the branch at the top does the
    // same step for a resumed call.
    call(ctx, func_001B56D0, self, o);
}
GUEST_ENTRY_EU(0x001FE000, func_001FDFE0);

GUEST_FUNCTION2(0x001FE020, 0x3C, 0x001FFE60, 0x3C, func_001FE020) {
    static constexpr FactorySetupPart parts[] = {{384, turns_cp, 22}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

// A running fade is not restarted.
GUEST_FUNCTION2(0x001FE060, 0x30, 0x001FFEA0, 0x30, func_001FE060) {
    u32 o = arg<0>(ctx);
    // The flag is tested as well as the id, so a repeated parameter does not reset the time left.
    if (arg<1>(ctx) != 1 || ld<u8>(ctx, o + turns_fading) != 0) return;
    st<u8>(ctx, o + turns_fading, 1);
    st_f(ctx, o + turns_fade_left, turns_fade_length);
}

// Once the fade has run out the flag stays set: every later step calls slot +88 again.
GUEST_FUNCTION2(0x001FE090, 0xD0, 0x001FFED0, 0xD0, func_001FE090) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (ld<u8>(ctx, o + turns_fading) != 0) {
        // With 10.0 left and a step of 1.0 this gives 9.0, and so an alpha of 9 / 30 = 0.3.
        f32 left = fsub(ld_f(ctx, o + turns_fade_left), dt);
        st_f(ctx, o + turns_fade_left, left);
        // Stays 0 once the time is up, which also covers a step longer than the time left, where
        // the division would give a negative alpha.
        f32 alpha = 0.0f;
        if (left <= 0.0f)
            vcall(ctx, o, 144, 88, self);
        else
            alpha = fdiv(left, turns_fade_length);
        const f32 colour[4] = {1.0f, 1.0f, 1.0f, alpha};
        factory_colour_parts(ctx, o, colour, turns_pair, self);
    }
    // The parts are stepped whether or not a fade runs, after any colouring, and the result of
    // that step is what the function returns.
    ret(ctx, factory_step_parts(ctx, o, dt, self));
}

// Both parts advanced by one random time in [0, 30], made opaque white, the fade cleared.
GUEST_FUNCTION2(0x001FE160, 0xF0, 0x001FFFA0, 0xF0, func_001FE160) {
    AttachArgs args = factory_attach_args(ctx);
    u32 o = args.object;
    factory_attach(ctx, args, self);
    // One draw serves both parts, so they advance by the same amount; a draw of 0.5 gives 15.0.
    f32 t = fmul(turns_fade_length, fmb_random_unit(ctx, self));
    vcall(ctx, o + 384, factory_part_vtable, factory_slot_step, self, t);
    vcall(ctx, o + 1984, factory_part_vtable, factory_slot_step, self, t);
    static constexpr f32 white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    factory_colour_parts(ctx, o, white, turns_pair, self);
    st_f(ctx, o + turns_fade_left, 0.0f);
    // With the flag clear, the step leaves the colours alone and func_001FE060 can start a new
    // fade.
    st<u8>(ctx, o + turns_fading, 0);
}

GUEST_FUNCTION2(0x001FE250, 0x48, 0x00200090, 0x48, func_001FE250) { turns_release_two(ctx, 1984, self); }

GUEST_FUNCTION2(0x001FE2A0, 0x64, 0x002000E0, 0x64, func_001FE2A0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, turns_cpx, 0}, {1984, turns_cpx, 1}};
    factory_setup(ctx, o, parts, self);
    // The same byte in both extended parts: 384 + 1332 = 1716 and 1984 + 1332 = 3316.
    st<u8>(ctx, o + 1716, 1);
    st<u8>(ctx, o + 3316, 1);
}

}  // namespace guest
