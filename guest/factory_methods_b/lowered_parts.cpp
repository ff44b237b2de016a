// Factory classes of lowered part rows, tilted single parts, particle fields and emitters whose
// values parameters set and attaches restore, and the piece stretched along z to a length.
#include "guest/factory_methods_b/factory_methods_b.h"

namespace guest {

// Sets up, releases and steers objects built from rows of parts, a particle field or emitter at
// +352, or the six members of a piece that can be given a length. Set-ups make the object's own
// call first, then set up and list each member, then place or tint it; releases name the members
// by the same offsets. Three functions also have an inner entry, which finishes the work from the
// registers and stack frame a caller already holds and then closes that frame. The piece's set-up
// ends by giving it a length, parameter 5 changes that length, and its attach returns all six
// members to identity.
GUEST_DECLARE_EU(func_001D0870);  // emitter set-up from a count, a cell, two colours and five floats
// Declared ahead because func_00200E70 calls it before its definition.
GUEST_DECLARE2(func_00200EA0, 0x00200EA0, 0x00202CE0);  // the piece's length, below

namespace {

constexpr FactoryPartKind lowered_cp = factory_common, lowered_cpx = factory_common_ext;
constexpr f32 lowered_y[3] = {0, 1, 0}, lowered_minus_z[3] = {0, 0, -1};
// The first and last are byte offsets into a method table; the middle one is where a drawable
// keeps its matrix, counted from the drawable's start.
constexpr u32 lowered_slot_tint = 176, lowered_drawable_matrix = 416, lowered_drawable_slot = 208;

void lowered_release(GuestContext* ctx, const u16* offsets, u32 n, u32 ra) { factory_release(ctx, arg<0>(ctx), offsets, n, ra); }
// Entry k is 384 + 1408 * k, so the last is 384 + 9856 = 10240. Releases pass a count to take only
// the first parts of the row; the count may not exceed 8, and nothing here checks it.
constexpr u16 lowered_row[] = {384, 1792, 3200, 4608, 6016, 7424, 8832, 10240}, lowered_352[] = {352};

KV_INLINE void lowered_setup_one(GuestContext* ctx, u8 id, u32 ra) {
    const FactorySetupPart parts[] = {{384, lowered_cp, id}};
    factory_setup(ctx, arg<0>(ctx), parts, ra);
}
KV_INLINE void lowered_setup_two(GuestContext* ctx, u8 a, u8 b, u32 ra) {
    const FactorySetupPart parts[] = {{384, lowered_cp, a}, {1792, lowered_cp, b}};
    factory_setup(ctx, arg<0>(ctx), parts, ra);
}

// A tint of four floats built on the stack, handed to the emitter's slot +176.
void lowered_tint(GuestContext* ctx, u32 emitter, const f32 c[4], u32 ra) {
    // The callee reads guest memory, so the host array is copied into a guest frame first. The
    // address is good only until this function returns.
    Frame f(ctx, 0x10);
    for (u32 i = 0; i < 4; ++i) st_f(ctx, f.at(4 * i), c[i]);  // no poll: four floats
    vcall(ctx, emitter, factory_part_vtable, lowered_slot_tint, ra, f.at(0));
}

// The sparkling particle field at +352: five floats, listed, blended and tinted.
void lowered_field(GuestContext* ctx, f32 drift, f32 life, f32 last, u32 ra) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, ra, o);
    {
        // The inner scope gives the rectangle's frame back before the later calls; only the
        // field's set-up needs it.
        Frame f(ctx, 0x10);
        // In 256ths: 177, 201, 207 and 231, again 30/256 between the first and third and between
        // the second and fourth.
        static constexpr f32 rect[4] = {0.69140625f, 0.78515625f, 0.80859375f, 0.90234375f};
        for (u32 i = 0; i < 4; ++i) st_f(ctx, f.at(4 * i), rect[i]);  // no poll: four floats
        call(ctx, func_00222680, ra, o + 352, 64u, f.at(0), 2.0f, drift, 1.0f, life, last);
    }
    call(ctx, func_001B50F0, ra, o, o + 352);
    call(ctx, func_001EA6C0, ra, o + 352);
    // The tint comes after the set-up and the blend preset, so neither can replace it.
    static constexpr f32 pale[4] = {0.8f, 0.9f, 1.0f, 0.3f};
    lowered_tint(ctx, o + 352, pale, ra);
}


}  // namespace

GUEST_FUNCTION2(0x00200260, 0xA8, 0x002020A0, 0xA8, func_00200260) { lowered_release(ctx, lowered_row, 8, self); }

GUEST_FUNCTION2(0x00200310, 0x258, 0x00202150, 0x258, func_00200310) {
    // The address 0x00200544 is 0x00200310 + 0x234. On this entry $s0 holds the object and the
    // finished matrix lies at $sp + 304, so one placement call for the part at +4608 is left. The
    // caller's frame of 608 bytes is then closed.
    if (entry == self + 0x234) {  // the last placement's call, from the caller's frame
        vcall(ctx, reg(ctx, S0) + 4608, factory_part_vtable, factory_slot_placement, self, reg(ctx, SP) + 304);
        fmb_return_through(ctx, 608);
        return;
    }
    u32 o = arg<0>(ctx);
    // Ids go by position with lowered_row. The last three parts share id 9 and are told apart by
    // the phases below.
    static constexpr u8 ids[] = {4, 5, 6, 7, 8, 9, 9, 9};
    call(ctx, func_001B5750, self, o);
    for (u32 i = 0; i < 8; ++i) {
        poll(ctx);
        factory_part_setup(ctx, o, {lowered_row[i], lowered_cp, ids[i]}, self);
    }
    static constexpr f32 phases[3] = {0.0f, 6.0f, 12.0f};
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        // Entries 5, 6 and 7 are the parts at 7424, 8832 and 10240, which get 0, 6 and 12.
        vcall(ctx, o + lowered_row[5 + i], factory_part_vtable, factory_slot_phase, self, phases[i]);
    }
    // The first four parts hang 5 units apart, the lowest at -17. The fifth, at +6016, gets
    // neither a drop nor a phase.
    static constexpr f32 drops[4] = {-17.0f, -12.0f, -7.0f, -2.0f};
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        placements_local(ctx, o + lowered_row[i], placements_t(0, drops[i], 0), self);
    }
}

GUEST_ENTRY_EU(0x00200544, func_00200310);

GUEST_FUNCTION2(0x00200570, 0x38, 0x002023B0, 0x38, func_00200570) { lowered_release(ctx, lowered_row, 1, self); }

GUEST_FUNCTION2(0x002005B0, 0x70, 0x002023F0, 0x70, func_002005B0) {
    // Kept before the set-up, whose calls reuse the argument registers; reading argument 0
    // afterwards could give another address.
    const u32 in0 = arg<0>(ctx);
    lowered_setup_one(ctx, 0, self);
    placements_local(ctx, in0 + 384, placements_r(placement_rx, factory_gp_less(31776)), self);
}

GUEST_FUNCTION2(0x00200620, 0x38, 0x00202460, 0x38, func_00200620) { lowered_release(ctx, lowered_row, 1, self); }
GUEST_FUNCTION2(0x00200660, 0x3C, 0x002024A0, 0x3C, func_00200660) { lowered_setup_one(ctx, 1, self); }

GUEST_FUNCTION2(0x002006A0, 0x48, 0x002024E0, 0x48, func_002006A0) {
    static constexpr u16 offsets[] = {384, 1984};
    lowered_release(ctx, offsets, 2, self);
}

GUEST_FUNCTION2(0x002006F0, 0x16C, 0x00202530, 0x16C, func_002006F0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, lowered_cpx, 13}, {1984, lowered_cpx, 15}};
    factory_setup(ctx, o, parts, self);
    placements_axis(ctx, o + 384, lowered_y, lowered_minus_z, self);
    placements_axis(ctx, o + 1984, lowered_y, lowered_minus_z, self);
    // Only the second part is lowered, by writing its matrix directly at 1984 + 1408 = 3392 from
    // the object.
    placements_store(ctx, o + 1984 + 1408, placements_t(0, -0.5f, 0), self);
}

GUEST_FUNCTION2(0x00200860, 0x38, 0x002026A0, 0x38, func_00200860) { lowered_release(ctx, lowered_row, 1, self); }
GUEST_FUNCTION2(0x002008A0, 0x3C, 0x002026E0, 0x3C, func_002008A0) { lowered_setup_one(ctx, 0, self); }

GUEST_FUNCTION2(0x002008E0, 0x14, 0x00202720, 0x14, func_002008E0) {
    // The byte lies 656 into the field at +352. Other parameters change nothing.
    if (arg<1>(ctx) == 1) st<u8>(ctx, arg<0>(ctx) + 1008, 0);  // the field's running flag
}

GUEST_FUNCTION2(0x00200900, 0x38, 0x00202740, 0x38, func_00200900) { lowered_release(ctx, lowered_352, 1, self); }
GUEST_FUNCTION2(0x00200940, 0xD0, 0x00202780, 0xD0, func_00200940) { lowered_field(ctx, -2.0f, 40.0f, 20.0f, self); }

GUEST_FUNCTION2(0x00200A10, 0x58, 0x00202850, 0x58, func_00200A10) { fmb_field_values(ctx, self); }
// This puts back 1.0 and 40.0, constants held in fmb_field_attach; lowered_field's arguments do
// not reach it.
GUEST_FUNCTION2(0x00200A70, 0x78, 0x002028B0, 0x78, func_00200A70) { fmb_field_attach(ctx, self); }

GUEST_FUNCTION2(0x00200AF0, 0x38, 0x00202930, 0x38, func_00200AF0) { lowered_release(ctx, lowered_352, 1, self); }
// Compared with the other field, the drift is a quarter as strong, and the last two floats are 50
// and 40 instead of 40 and 20.
GUEST_FUNCTION2(0x00200B30, 0xD0, 0x00202970, 0xD0, func_00200B30) { lowered_field(ctx, -0.5f, 50.0f, 40.0f, self); }

GUEST_FUNCTION2(0x00200C00, 0x40, 0x00202A40, 0x40, func_00200C00) { factory_emitter_values(ctx); }
GUEST_FUNCTION2(0x00200C40, 0x28, 0x00202A80, 0x28, func_00200C40) { factory_emitter_attach(ctx, 60.0f, self); }

GUEST_FUNCTION2(0x00200C70, 0x38, 0x00202AB0, 0x38, func_00200C70) { lowered_release(ctx, lowered_352, 1, self); }

GUEST_FUNCTION2(0x00200CB0, 0xD8, 0x00202AF0, 0xD8, func_00200CB0) {
    // The address 0x00200D08 is 0x00200CB0 + 0x58. The caller's frame of 80 bytes holds the saved
    // registers at +0 and +16, the tint at +32, the second colour at +48 and the first at +64. The
    // object is in $s0.
    if (entry == self + 0x58) {  // the emitter's set-up with what the caller left, and the rest
        u32 sp = reg(ctx, SP), o = reg(ctx, S0);
        set_reg(ctx, A2, 3);
        set_reg(ctx, A3, 0);
        set_reg(ctx, T0, sp + 64);
        set_reg(ctx, T1, sp + 48);
        // $v0 carries the bits of the fourth float, so they are moved unchanged and not converted.
        // The fifth float repeats the third, just as the full path below passes 60.0 for both.
        ctx->fpr[15] = __builtin_bit_cast(f32, (u32)reg(ctx, V0));
        ctx->fpr[16] = ctx->fpr[14];
        // Three words of the second colour are cleared; its fourth word, and the whole first
        // colour, stay as the caller stored them.
        for (u32 i = 0; i < 3; ++i) {
            poll(ctx);
            st_f(ctx, sp + 48 + 4 * i, 0.0f);
        }
        // No arguments are given, so the callee takes the registers as they stand: $a0, $a1 and
        // the first three floats from the caller, the rest from the lines above. No other call may
        // come between.
        call(ctx, func_001D0870, self);
        call(ctx, func_001B50F0, self, o, o + 352);
        static constexpr f32 tint[4] = {0.3f, 0.4f, 0.5f, 1.0f};
        for (u32 i = 0; i < 4; ++i) st_f(ctx, sp + 32 + 4 * i, tint[i]);  // no poll: four floats
        vcall(ctx, o + 352, factory_part_vtable, lowered_slot_tint, self, sp + 32);
        fmb_return_through(ctx, 80);
        return;
    }
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    {
        Frame f(ctx, 0x20);
        u32 grey = f.at(0), black = f.at(0x10);
        // The first three floats are 3.0 and the fourth is set to 1.0 on its own after the loop.
        for (u32 i = 0; i < 3; ++i) {
            poll(ctx);
            st_f(ctx, grey + 4 * i, 3.0f);
        }
        st_f(ctx, grey + 12, 1.0f);
        factory_origin(ctx, black);
        call(ctx, func_001D0870, self, o + 352, 48u, 3u, 0u, grey, black, 2.0f, 30.0f, 60.0f, 0.66f, 60.0f);
    }
    call(ctx, func_001B50F0, self, o, o + 352);
    static constexpr f32 tint[4] = {0.3f, 0.4f, 0.5f, 1.0f};
    lowered_tint(ctx, o + 352, tint, self);
}

GUEST_ENTRY_EU(0x00200D08, func_00200CB0);

// After the attach the piece stands at its rest matrix, whatever length was set before.
GUEST_FUNCTION2(0x00200D90, 0xE0, 0x00202BD0, 0xE0, func_00200D90) {
    AttachArgs args = factory_attach_args(ctx);
    u32 o = args.object;
    factory_attach(ctx, args, self);
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    call(ctx, func_002AC130, self, m);
    // The four drawables at 352, 1616, 5696 and 6960 take the identity straight into their matrix
    // at +416. The one at 2880 receives its address through method slot 208, and the extended part
    // at 4096 keeps its matrix at +1408. A new member needs its own line here.
    fma_copy_words(ctx, o + 352 + lowered_drawable_matrix, m, 16);
    fma_copy_words(ctx, o + 1616 + lowered_drawable_matrix, m, 16);
    vcall(ctx, o + 2880, factory_part_vtable, lowered_drawable_slot, self, m);
    fma_copy_words(ctx, o + 4096 + 1408, m, 16);
    fma_copy_words(ctx, o + 5696 + lowered_drawable_matrix, m, 16);
    fma_copy_words(ctx, o + 6960 + lowered_drawable_matrix, m, 16);
}

GUEST_FUNCTION2(0x00200E70, 0x2C, 0x00202CB0, 0x2C, func_00200E70) {
    // Argument 2 is the address of the length, read only for parameter 5.
    if (arg<1>(ctx) == 5) call(ctx, func_00200EA0, self, arg<0>(ctx), ld_f(ctx, arg<2>(ctx)));
}

// Up to 7.98 the near section shrinks along z; beyond it the far section stretches by a quarter
// of the excess and moves out twice as fast; the end piece sits half a unit short of x.
GUEST_FUNCTION2(0x00200EA0, 0x24C, 0x00202CE0, 0x24C, func_00200EA0) {
    // At 11.98 the excess is 4.0, so the far section stretches by 1.0 and the end piece sits at
    // 11.48.
    static constexpr Stretch piece = {7.98f, 4.0f, 2.0f, 0.5f};
    factory_stretch(ctx, arg<0>(ctx), arg_f<0>(ctx), piece, self);
}

// The element lists get 1 whatever the parts were given.
GUEST_FUNCTION2(0x002010F0, 0x54, 0x00202F30, 0x54, func_002010F0) {
    u32 o = arg<0>(ctx);
    factory_broadcast(ctx, o, arg<1>(ctx), 0, 0, self);
    // These are the words at +176 of the drawables at 352, 1616, 5696 and 6960: 352 + 176 = 528,
    // and so on. So 1792 is not the start of a part here. Each word is loaded and its value passed
    // on, after the broadcast has run.
    static constexpr u32 lists[] = {528, 1792, 5872, 7136};
    for (u32 l : lists) {
        poll(ctx);
        call(ctx, func_00152A10, self, ld<u32>(ctx, o + l), 1u);
    }
}

GUEST_FUNCTION2(0x00201150, 0x88, 0x00202F90, 0x88, func_00201150) {
    // The address 0x0020118C is 0x00201150 + 0x3C. The first three of the six members are left out
    // on this entry; the other three are released in the same order as below, then the object's
    // own call is made and the caller's frame of 32 bytes closed.
    if (entry == self + 0x3C) {  // the last three parts and the list, from the caller's frame
        u32 o = reg(ctx, S0);
        static constexpr u32 rest[] = {4096, 5696, 6960};
        for (u32 p : rest) {
            poll(ctx);
            vcall(ctx, o + p, factory_part_vtable, factory_slot_release, self);
        }
        call(ctx, func_001B56D0, self, o);
        fmb_return_through(ctx, 32);
        return;
    }
    static constexpr u16 offsets[] = {352, 1616, 2880, 4096, 5696, 6960};
    lowered_release(ctx, offsets, 6, self);
}

GUEST_ENTRY_EU(0x0020118C, func_00201150);

GUEST_FUNCTION2(0x002011E0, 0x254, 0x00203020, 0x254, func_002011E0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    factory_drawable_setup(ctx, o, 352, 12, self);
    factory_drawable_setup(ctx, o, 1616, 13, self);
    factory_drawable_setup(ctx, o, 2880, 14, self);
    factory_part_setup(ctx, o, {4096, lowered_cpx, 15}, self);
    factory_drawable_setup(ctx, o, 5696, 18, self);
    factory_drawable_setup(ctx, o, 6960, 19, self);
    st<u8>(ctx, o + 4096 + 1332, 1);
    // The same four drawables whose lists func_002010F0 sets. Each gets the vectors (0, 0, 1, 1)
    // and (1, 0, 0, 1), rebuilt in a new frame on every pass.
    static constexpr u32 oriented[] = {352, 1616, 5696, 6960};
    for (u32 p : oriented) {
        poll(ctx);
        Frame f(ctx, 0x20);
        call(ctx, func_0013E630, self, f.at(0), 0.0f, 0.0f, 1.0f, 1.0f);
        call(ctx, func_0013E630, self, f.at(0x10), 1.0f, 0.0f, 0.0f, 1.0f);
        call(ctx, func_001B3C90, self, o + p, 1u, f.at(0), f.at(0x10));
    }
    // This comes last because the length is applied to members that must already be set up. At 0.1
    // it is far below 7.98, so the piece starts with its near section shrunk.
    call(ctx, func_00200EA0, self, o, 0.1f);
}

GUEST_FUNCTION2(0x00201440, 0x78, 0x00203280, 0x78, func_00201440) { lowered_release(ctx, lowered_row, 5, self); }

GUEST_FUNCTION2(0x002014C0, 0x228, 0x00203300, 0x228, func_002014C0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {
        {384, lowered_cp, 21}, {1792, lowered_cp, 22}, {3200, lowered_cp, 23}, {4608, lowered_cp, 24}, {6016, lowered_cp, 29}};
    factory_setup(ctx, o, parts, self);
    // The sparks take the next place in the row, 6016 + 1408 = 7424.
    factory_sparks(ctx, o, 7424, 30, self);
    // The first two parts move along z, the next two drop by half a unit, and the fifth stays
    // where its set-up left it.
    placements_local(ctx, o + 384, placements_t(0, 0, -5.0f), self);
    placements_local(ctx, o + 1792, placements_t(0, 0, -4.0f), self);
    placements_local(ctx, o + 3200, placements_t(0, -0.5f, 0), self);
    placements_local(ctx, o + 4608, placements_t(0, -0.5f, 0), self);
}

GUEST_FUNCTION2(0x002016F0, 0x88, 0x00203530, 0x88, func_002016F0) { lowered_release(ctx, lowered_row, 6, self); }

GUEST_FUNCTION2(0x00201780, 0x1A8, 0x002035C0, 0x1A8, func_00201780) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, lowered_cp, 20},  {1792, lowered_cp, 21}, {3200, lowered_cp, 22},
                                                 {4608, lowered_cp, 23}, {6016, lowered_cp, 24}, {7424, lowered_cp, 29}};
    factory_setup(ctx, o, parts, self);
    // With six parts in the row the sparks move on to 8832, and they are given 60 instead of 30.
    factory_sparks(ctx, o, 8832, 60, self);
    // Ids 23 and 24 are lowered as in the five-part row, but they sit one place later because id
    // 20 comes first. Ids 21 and 22 are not moved here.
    placements_local(ctx, o + 4608, placements_t(0, -0.5f, 0), self);
    placements_local(ctx, o + 6016, placements_t(0, -0.5f, 0), self);
}

GUEST_FUNCTION2(0x00201930, 0x48, 0x00203770, 0x48, func_00201930) { lowered_release(ctx, lowered_row, 2, self); }
GUEST_FUNCTION2(0x00201980, 0x54, 0x002037C0, 0x54, func_00201980) { lowered_setup_two(ctx, 10, 11, self); }
GUEST_FUNCTION2(0x002019E0, 0x48, 0x00203820, 0x48, func_002019E0) { lowered_release(ctx, lowered_row, 2, self); }
GUEST_FUNCTION2(0x00201A30, 0x54, 0x00203870, 0x54, func_00201A30) { lowered_setup_two(ctx, 8, 9, self); }
GUEST_FUNCTION2(0x00201A90, 0x38, 0x002038D0, 0x38, func_00201A90) { lowered_release(ctx, lowered_row, 1, self); }

GUEST_FUNCTION2(0x00201AD0, 0x70, 0x00203910, 0x70, func_00201AD0) {
    // Read before the set-up for the same reason as in func_002005B0.
    const u32 in0 = arg<0>(ctx);
    lowered_setup_one(ctx, 6, self);
    placements_local(ctx, in0 + 384, placements_r(placement_ry, factory_gp_less(31780)), self);
}

GUEST_FUNCTION2(0x00201B40, 0x74, 0x00203980, 0x74, func_00201B40) {
    // One colour goes to two members through different slots: the part at +384 takes it in its
    // colour slot, the member at +1792 in slot 176, the one lowered_tint uses.
    static constexpr ColourTarget to[] = {{384, factory_slot_colour}, {1792, lowered_slot_tint}};
    if (arg<1>(ctx) == 3) factory_colour_copy(ctx, arg<0>(ctx), arg<2>(ctx), to, self);
}

GUEST_FUNCTION2(0x00201BC0, 0x48, 0x00203A00, 0x48, func_00201BC0) { lowered_release(ctx, lowered_row, 2, self); }

GUEST_FUNCTION2(0x00201C10, 0xB0, 0x00203A50, 0xB0, func_00201C10) { factory_half_part_glow(ctx, 4, self); }

}  // namespace guest
