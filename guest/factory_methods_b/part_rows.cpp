// Factory classes of common and extended part rows: hung and turned parts, bases, rows without
// further set-up, emitters stopped by a parameter, and the set-up whose extended parts share an
// orientation turned about X.
#include "guest/factory_methods_b/factory_methods_b.h"

namespace guest {

// Sets up, places and releases objects whose parts lie at fixed byte offsets, working directly on
// guest memory and registers. Part set-ups either hand a table of offset, kind and id to
// factory_setup and then add phases or placements, or, for the shared-orientation pair, reset and
// list the parts through a helper first. A release repeats the offsets of its set-up, so a layout
// change has to be made in both. The longest set-up can also be entered midway, which ties its
// frame layout, its register use and the order of its steps together.
GUEST_DECLARE_EU(func_001D3BC0);  // emitter set-up with fixed values
GUEST_DECLARE(func_0013AEA0);  // identity
GUEST_DECLARE_EU(func_00180B40);  // rotate about X
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix

namespace {

// The offset tables show the space a part takes: 1408 bytes for a common one (384 + 1408 = 1792)
// and 1600 for an extended one (1792 + 1600 = 3392). An offset therefore depends on the kinds of
// the parts in front of it.
constexpr FactoryPartKind rows_cp = factory_common, rows_cpx = factory_common_ext;
constexpr f32 rows_y[3] = {0, 1, 0}, rows_minus_z[3] = {0, 0, -1};

// Reads the object from the first argument register, so it has to run before another call reuses
// that register. n may be smaller than the table, as with rows_two and n = 1, but not larger,
// since the pointer carries no length.
void rows_release(GuestContext* ctx, const u16* offsets, u32 n, u32 ra) { factory_release(ctx, arg<0>(ctx), offsets, n, ra); }
// The call goes through the part's own vtable, so common and extended parts can both be passed.
KV_INLINE void rows_phase(GuestContext* ctx, u32 part, f32 v, u32 ra) {
    vcall(ctx, part, factory_part_vtable, factory_slot_phase, ra, v);
}
void rows_emitter(GuestContext* ctx, u32 ra) {
    // Read once up front: the first call takes o + 352 as its own first argument and so replaces
    // the object's address in that register.
    u32 o = arg<0>(ctx);
    call(ctx, func_001D3BC0, ra, o + 352);
    call(ctx, func_001B50F0, ra, o, o + 352);
}
void rows_stop(GuestContext* ctx) {
    // Other parameter ids leave the object as it is. 1008 is byte 656 of the emitter at 352.
    if (arg<1>(ctx) == 1) st<u8>(ctx, arg<0>(ctx) + 1008, 0);  // the emitter's active flag
}
// A matrix turned about X by the float at `angle`, built and copied, into `to`.
void rows_turn_x(GuestContext* ctx, u32 to, u32 angle, u32 ra) {
    // Scratch for 4 x 4 floats. The identity has to come first because the rotation works on the
    // matrix already there; `to` is written by the final copy.
    Frame f(ctx, 0x40);
    call(ctx, func_0013AEA0, ra, f.at(0));
    call(ctx, func_00180B40, ra, f.at(0), angle);
    call(ctx, func_0013ADA0, ra, to, f.at(0));
}

// The common, two extended and common part reset with their ids before any is listed.
void rows_reset_then_list(GuestContext* ctx, u32 o, const u32 ids[4], u32 ra) {
    call(ctx, func_001B5750, ra, o);
    call(ctx, func_001EAC90, ra, o + 384, ids[0]);
    // func_001ED2A0 gets just the part's address, so the id has to be in the part before the call.
    // The common parts take theirs as an argument instead.
    CommonPartExt::entry_id.set(ctx, o + 1792, ids[1]);
    call(ctx, func_001ED2A0, ra, o + 1792);
    CommonPartExt::entry_id.set(ctx, o + 3392, ids[2]);
    call(ctx, func_001ED2A0, ra, o + 3392);
    call(ctx, func_001EAC90, ra, o + 4992, ids[3]);
    static constexpr u32 listed[] = {384, 1792, 3392, 4992};
    for (u32 p : listed) {
        poll(ctx);
        call(ctx, func_001B50F0, ra, o, o + p);
    }
}

// The two extended parts' own matrices turned about X by the floats below $gp at `first` and
// `second`; then their shared orientation: B = (0, 1, 0) turned by the float at `turn_b`, A =
// (0, 0, 1) by the one at `turn_a`, B as direction and B x A normalised as normal.
void rows_shared_orientation(GuestContext* ctx, u32 o, u32 first, u32 second, u32 turn_b, u32 turn_a, u32 ra) {
    // 1408 is where an extended part keeps its own matrix, so the first one's lies at 1792 + 1408
    // = 3200.
    placements_store(ctx, o + 1792 + 1408, placements_r(placement_rx, factory_gp_less(first)), ra);
    placements_store(ctx, o + 3392 + 1408, placements_r(placement_rx, factory_gp_less(second)), ra);
    // Three vectors of 16 bytes and one matrix of 64 fill the 0x70 bytes.
    Frame f(ctx, 0x70);
    u32 a = f.at(0), b = f.at(0x10), t = f.at(0x20), m = f.at(0x30);
    factory_origin(ctx, a);
    st_f(ctx, a + 8, 1.0f);
    factory_origin(ctx, b);
    st_f(ctx, b + 4, 1.0f);
    rows_turn_x(ctx, m, factory_gp_less(turn_b), ra);
    // The product goes to t and is then copied back, so the vector being read is not also the one
    // being written.
    call(ctx, func_002ACE80, ra, t, b, m);
    fma_copy_words(ctx, b, t, 4);
    rows_turn_x(ctx, m, factory_gp_less(turn_a), ra);
    call(ctx, func_002ACE80, ra, t, a, m);
    fma_copy_words(ctx, a, t, 4);
    // 1504, 1472 and 1488 are the flag, direction and normal inside an extended part; ffeb0_from
    // writes the same fields by absolute offset, such as 1792 + 1472 = 3264. Both parts get the
    // same b and a, so their orientations agree.
    factory_orient_inline(ctx, o + 1792, 1504, 1472, 1488, b, a, ra);
    factory_orient_inline(ctx, o + 3392, 1504, 1472, 1488, b, a, ra);
}

// The second offset depends on the first part alone, so rows_two also fits an object whose second
// part is extended.
constexpr u16 rows_three[] = {384, 1792, 3200}, rows_two[] = {384, 1792};

}  // namespace

GUEST_FUNCTION2(0x001FE310, 0x38, 0x00200150, 0x38, func_001FE310) {
    u32 o = arg<0>(ctx);
    factory_broadcast(ctx, o, arg<1>(ctx), 576, 0x8000, self);
    // 480 lies 96 bytes into the part at 384, the same spot func_001FEFE0 passes to this call at
    // the end of its set-up.
    call(ctx, func_001EA540, self, o + 480);
}

GUEST_FUNCTION2(0x001FE350, 0x58, 0x00200190, 0x58, func_001FE350) { rows_release(ctx, rows_three, 3, self); }

// The third part turned about X first, then hung 21.0 below along the parent's Y.
GUEST_FUNCTION2(0x001FE3B0, 0x15C, 0x002001F0, 0x15C, func_001FE3B0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, rows_cp, 35}, {1792, rows_cp, 36}, {3200, rows_cp, 37}};
    factory_setup(ctx, o, parts, self);
    // The order matters: if the shift came first, the turn would swing the 21.0 offset about X
    // too, and a quarter turn would move it from Y onto Z.
    placements_product(ctx, o + 3200, placements_r(placement_rx, factory_gp_less(31708)), placements_t(0, -21.0f, 0), self);
    placements_local(ctx, o + 1792, placements_t(0, -0.5f, 0), self);
}

GUEST_FUNCTION2(0x001FE510, 0x48, 0x00200350, 0x48, func_001FE510) { rows_release(ctx, rows_two, 2, self); }

GUEST_FUNCTION2(0x001FE560, 0x58, 0x002003A0, 0x58, func_001FE560) {
    static constexpr FactorySetupPart parts[] = {{384, rows_cp, 33}, {1792, rows_cpx, 34}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001FE5C0, 0x58, 0x00200400, 0x58, func_001FE5C0) { rows_release(ctx, rows_three, 3, self); }

GUEST_FUNCTION2(0x001FE620, 0xD0, 0x00200460, 0xD0, func_001FE620) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, rows_cp, 31}, {1792, rows_cp, 31}, {3200, rows_cp, 32}};
    factory_setup(ctx, o, parts, self);
    // The first two parts share id 31; the phase of 14.0 is given to the second alone.
    rows_phase(ctx, o + 1792, 14.0f, self);
    placements_local(ctx, o + 3200, placements_t(0, -0.5f, 0), self);
}

GUEST_FUNCTION2(0x001FE6F0, 0x58, 0x00200530, 0x58, func_001FE6F0) {
    // Three extended parts, hence steps of 1600 bytes.
    static constexpr u16 offsets[] = {384, 1984, 3584};
    rows_release(ctx, offsets, 3, self);
}

GUEST_FUNCTION2(0x001FE750, 0x1A0, 0x00200590, 0x1A0, func_001FE750) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, rows_cpx, 29}, {1984, rows_cpx, 30}, {3584, rows_cpx, 30}};
    factory_setup(ctx, o, parts, self);
    // Walks the set-up table again, so a row added there is oriented as well; the release table
    // above has to grow with it.
    for (const FactorySetupPart& p : parts) {
        poll(ctx);
        placements_axis(ctx, o + p.offset, rows_y, rows_minus_z, self);
    }
    // The second and third parts share id 30, and only the third gets a phase.
    rows_phase(ctx, o + 3584, 20.0f, self);
}

// A count of 1 stops after offset 384, matching the single part of the set-up below.
GUEST_FUNCTION2(0x001FE8F0, 0x38, 0x00200730, 0x38, func_001FE8F0) { rows_release(ctx, rows_two, 1, self); }

GUEST_FUNCTION2(0x001FE930, 0x70, 0x00200770, 0x70, func_001FE930) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, rows_cp, 28}};
    factory_setup(ctx, o, parts, self);
    // The angle is fetched from guest memory at $gp - 31712 when the set-up runs; it is not a
    // constant of this code.
    placements_local(ctx, o + 384, placements_r(placement_rx, factory_gp_less(31712)), self);
}

GUEST_FUNCTION2(0x001FE9A0, 0x68, 0x002007E0, 0x68, func_001FE9A0) {
    static constexpr u16 offsets[] = {384, 1792, 3200, 4608};
    rows_release(ctx, offsets, 4, self);
}

GUEST_FUNCTION2(0x001FEA10, 0x9C, 0x00200850, 0x9C, func_001FEA10) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, rows_cp, 23}, {1792, rows_cp, 24}, {3200, rows_cp, 25}, {4608, rows_cp, 25}};
    factory_setup(ctx, o, parts, self);
    // The last two parts share id 25, and only the fourth gets a phase.
    rows_phase(ctx, o + 4608, 20.0f, self);
}

GUEST_FUNCTION2(0x001FEAB0, 0x58, 0x002008F0, 0x58, func_001FEAB0) {
    static constexpr u16 offsets[] = {384, 1792, 3392};
    rows_release(ctx, offsets, 3, self);
}

GUEST_FUNCTION2(0x001FEB10, 0xC0, 0x00200950, 0xC0, func_001FEB10) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, rows_cp, 26}, {1792, rows_cpx, 27}, {3392, rows_cpx, 27}};
    factory_setup(ctx, o, parts, self);
    // The two extended parts share id 27; the phase goes to the second of them, while the turn
    // below concerns the common part in front.
    rows_phase(ctx, o + 3392, 4.0f, self);
    placements_local(ctx, o + 384, placements_r(placement_rx, factory_gp_less(31716)), self);
}

GUEST_FUNCTION2(0x001FEBD0, 0x14, 0x00200A10, 0x14, func_001FEBD0) { rows_stop(ctx); }

GUEST_FUNCTION2(0x001FEBF0, 0x38, 0x00200A30, 0x38, func_001FEBF0) {
    // An emitter starts at 352, ahead of the 384 where the part rows begin, so it needs its own
    // table.
    static constexpr u16 offsets[] = {352};
    rows_release(ctx, offsets, 1, self);
}

GUEST_FUNCTION2(0x001FEC30, 0x38, 0x00200A70, 0x38, func_001FEC30) { rows_emitter(ctx, self); }

GUEST_FUNCTION2(0x001FEC70, 0x98, 0x00200AB0, 0x98, func_001FEC70) {
    // Three steps of 1408 past the common parts, then steps of 1600: 3200 + 1408 = 4608 and 4608 +
    // 1600 = 6208.
    static constexpr u16 offsets[] = {384, 1792, 3200, 4608, 6208, 7808, 9408};
    rows_release(ctx, offsets, 7, self);
}

GUEST_FUNCTION2(0x001FED10, 0xDC, 0x00200B50, 0xDC, func_001FED10) {
    // The ids jump from 13 to 16, so they cannot be derived from the row number.
    static constexpr FactorySetupPart parts[] = {{384, rows_cp, 9},    {1792, rows_cp, 10},  {3200, rows_cp, 11}, {4608, rows_cpx, 12},
                                                 {6208, rows_cpx, 13}, {7808, rows_cpx, 16}, {9408, rows_cpx, 17}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001FEDF0, 0x48, 0x00200C30, 0x48, func_001FEDF0) {
    static constexpr u16 offsets[] = {384, 1984};
    rows_release(ctx, offsets, 2, self);
}

GUEST_FUNCTION2(0x001FEE40, 0x5C, 0x00200C80, 0x5C, func_001FEE40) {
    // Ids 12 and 13 appear here without the common parts in front. Since the first part is now
    // extended, the second lies at 384 + 1600 = 1984.
    static constexpr FactorySetupPart parts[] = {{384, rows_cpx, 12}, {1984, rows_cpx, 13}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001FEEA0, 0x14, 0x00200CE0, 0x14, func_001FEEA0) { rows_stop(ctx); }

GUEST_FUNCTION2(0x001FEEC0, 0x38, 0x00200D00, 0x38, func_001FEEC0) {
    static constexpr u16 offsets[] = {352};
    rows_release(ctx, offsets, 1, self);
}

GUEST_FUNCTION2(0x001FEF00, 0x38, 0x00200D40, 0x38, func_001FEF00) { rows_emitter(ctx, self); }

// Passes the parameter on without the extra call on the first part that func_001FE310 makes.
GUEST_FUNCTION2(0x001FEF40, 0x30, 0x00200D80, 0x30, func_001FEF40) { factory_broadcast(ctx, arg<0>(ctx), arg<1>(ctx), 576, 0x8000, self); }

GUEST_FUNCTION2(0x001FEF70, 0x68, 0x00200DB0, 0x68, func_001FEF70) {
    // Common, extended, extended, common: the layout that rows_reset_then_list builds.
    static constexpr u16 offsets[] = {384, 1792, 3392, 4992};
    rows_release(ctx, offsets, 4, self);
}

// Every part reset before any is listed; the extended parts share the orientation turned about X.
GUEST_FUNCTION2(0x001FEFE0, 0x2E0, 0x00200E20, 0x2E0, func_001FEFE0) {
    u32 o = arg<0>(ctx);
    static constexpr u32 ids[4] = {0, 1, 2, 3};
    rows_reset_then_list(ctx, o, ids, self);
    placements_local(ctx, o + 384, placements_r(placement_rx, factory_gp_less(31736)), self);
    // The numbers are distances below $gp in parameter order: the two parts' own matrices, then B,
    // then A. Swapping the last two would turn each base vector by the other's angle.
    rows_shared_orientation(ctx, o, 31732, 31728, 31724, 31720, self);
    // Both calls aim at the first part, at its start and 96 bytes in.
    call(ctx, func_001EA6C0, self, o + 384);
    call(ctx, func_001EA540, self, o + 480);
}

GUEST_FUNCTION2(0x001FFC30, 0x38, 0x00201A70, 0x38, func_001FFC30) { rows_release(ctx, rows_two, 1, self); }

GUEST_FUNCTION2(0x001FFC70, 0x3C, 0x00201AB0, 0x3C, func_001FFC70) {
    static constexpr FactorySetupPart parts[] = {{384, rows_cp, 13}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001FFCB0, 0x38, 0x00201AF0, 0x38, func_001FFCB0) { rows_release(ctx, rows_two, 1, self); }

GUEST_FUNCTION2(0x001FFCF0, 0x3C, 0x00201B30, 0x3C, func_001FFCF0) {
    static constexpr FactorySetupPart parts[] = {{384, rows_cp, 11}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001FFD30, 0x48, 0x00201B70, 0x48, func_001FFD30) { rows_release(ctx, rows_two, 2, self); }

GUEST_FUNCTION2(0x001FFD80, 0xBC, 0x00201BC0, 0xBC, func_001FFD80) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, rows_cp, 10}, {1792, rows_cp, 10}};
    factory_setup(ctx, o, parts, self);
    // Both parts carry id 10 and differ by their angles, read from $gp - 31752 and $gp - 31748.
    placements_local(ctx, o + 384, placements_r(placement_rx, factory_gp_less(31752)), self);
    placements_local(ctx, o + 1792, placements_r(placement_rx, factory_gp_less(31748)), self);
}

GUEST_FUNCTION2(0x001FFE40, 0x68, 0x00201C80, 0x68, func_001FFE40) {
    static constexpr u16 offsets[] = {384, 1792, 3392, 4992};
    rows_release(ctx, offsets, 4, self);
}

namespace {

// The second shared-orientation set-up keeps its matrices and vectors in a 944-byte frame ($s0
// saved whole at +0, $ra at +16) whose layout its seventeen inner entries resume on.
constexpr u32 ffeb0_frame = 944;
// Byte distances from the function's start: 0x001FFEB0 + 0x150 = 0x00200000, the first address
// registered below. A value here needs a matching case in ffeb0_from and a GUEST_ENTRY_EU line.
constexpr u16 ffeb0_entries[17] = {0x150, 0x154, 0x158, 0x160, 0x164, 0x168, 0x16C, 0x170, 0x174,
                                   0x178, 0x17C, 0x180, 0x188, 0x190, 0x1D0, 0x1E8, 0x238};
constexpr u32 ffeb0_one = 0x3F800000;  // the float 1.0 as the guest moves it through a GPR

// Matches exactly: an offset between two entries, such as 0x15C, gives false, and the set-up then
// runs from its start.
bool ffeb0_is_entry(u32 at) {
    for (u16 e : ffeb0_entries)  // no poll: seventeen offsets
        if (e == at) return true;
    return false;
}

// Reads $sp afresh, so the same offsets work over the frame of a full run and over one that an
// inner entry finds already open.
KV_INLINE u32 ffeb0_sp(GuestContext* ctx, u32 offset) { return reg(ctx, SP) + offset; }

void ffeb0_words(GuestContext* ctx, const u16* offsets, u32 n, u32 value) {
    for (u32 i = 0; i < n; ++i) st<u32>(ctx, ffeb0_sp(ctx, offsets[i]), value);  // no poll: a few words
}

// Steps 8 to 11 from the guest offset `at` on, instruction group by instruction group, over the
// frame at $sp and the object in $s0: an inner entry starts here with the caller's registers.
void ffeb0_from(GuestContext* ctx, u32 at, u32 ra) {
    // The object comes from $s0 and not from an argument; the full run puts it there before
    // calling.
    u32 o = reg(ctx, S0);
    // The cases fall through in guest order. A value needed past a label has to travel in a guest
    // register or in the frame, because a C++ local set in an earlier case would be missing when
    // execution starts at a later one.
    switch (at) {
        case 0x150: ctx->gpr[V0] = ld128(ctx, ffeb0_sp(ctx, 496)); [[fallthrough]];
        case 0x154: set_reg(ctx, A0, ffeb0_sp(ctx, 96)); [[fallthrough]];
        case 0x158:
            st128(ctx, ffeb0_sp(ctx, 928), ctx->gpr[V0]);
            call(ctx, func_0013AEA0, ra, reg(ctx, A0));
            [[fallthrough]];
        case 0x160: set_reg(ctx, A0, ffeb0_sp(ctx, 96)); [[fallthrough]];
        case 0x164: call(ctx, func_00180B40, ra, reg(ctx, A0), factory_gp_less(31756)); [[fallthrough]];
        case 0x168:  // the delay slot of that call: entered here, it does not run
        // Takes the matrix address from $v0, the return register of the call before, so an entry
        // here depends on the $v0 it arrives with.
        case 0x16C: set_reg(ctx, A1, reg(ctx, V0)); [[fallthrough]];
        case 0x170:
            set_reg(ctx, A0, ffeb0_sp(ctx, 656));
            call(ctx, func_0013ADA0, ra, reg(ctx, A0), reg(ctx, A1));
            [[fallthrough]];
        case 0x174:  // the delay slot of that call, as above
        case 0x178: set_reg(ctx, A0, ffeb0_sp(ctx, 480)); [[fallthrough]];
        case 0x17C: set_reg(ctx, A1, ffeb0_sp(ctx, 912)); [[fallthrough]];
        case 0x180:
            set_reg(ctx, A2, ffeb0_sp(ctx, 656));
            call(ctx, func_002ACE80, ra, reg(ctx, A0), reg(ctx, A1), reg(ctx, A2));
            [[fallthrough]];
        case 0x188:
            set_reg(ctx, V1, ffeb0_one);
            // $a3 carries the turned A over the next label, where it is stored to 912 and 624.
            ctx->gpr[A3] = ld128(ctx, ffeb0_sp(ctx, 480));
            [[fallthrough]];
        case 0x190: {
            static constexpr u16 ones[2] = {636, 652}, zeros[6] = {624, 628, 632, 640, 644, 648};
            // These words have to be written before the whole vectors at 624 and 640, which cover
            // the same 32 bytes. Done afterwards, they would replace A and B with (0, 0, 0, 1).
            ffeb0_words(ctx, ones, 2, reg(ctx, V1));
            set_reg(ctx, V0, 1);
            set_reg(ctx, A0, ffeb0_sp(ctx, 368));
            ctx->gpr[V1] = ld128(ctx, ffeb0_sp(ctx, 928));
            set_reg(ctx, A1, ffeb0_sp(ctx, 640));
            set_reg(ctx, A2, ffeb0_sp(ctx, 624));
            ffeb0_words(ctx, zeros, 6, 0);
            st128(ctx, ffeb0_sp(ctx, 912), ctx->gpr[A3]);
            st128(ctx, ffeb0_sp(ctx, 624), ctx->gpr[A3]);
            st128(ctx, ffeb0_sp(ctx, 640), ctx->gpr[V1]);
            [[fallthrough]];
        }
        case 0x1D0:
            // $v0 holds the 1 set in the previous case and has to be stored before the next line
            // reuses the register.
            st<u8>(ctx, o + 3296, (u8)reg(ctx, V0));
            ctx->gpr[V0] = ld128(ctx, ffeb0_sp(ctx, 640));
            st128(ctx, o + 3264, ctx->gpr[V0]);
            // B x A goes into 368, with $a1 at B in 640 and $a2 at A in 624. Unturned vectors
            // would give (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
            call(ctx, func_002AD200, ra, reg(ctx, A0), reg(ctx, A1), reg(ctx, A2));
            set_reg(ctx, V0, ffeb0_one);
            st<u32>(ctx, ffeb0_sp(ctx, 400), 0);
            [[fallthrough]];
        case 0x1E8: {
            static constexpr u16 cleared[2] = {404, 408}, ones[2] = {604, 620}, low[2] = {592, 596};
            st<u32>(ctx, ffeb0_sp(ctx, 412), reg(ctx, V0));
            ffeb0_words(ctx, cleared, 2, 0);
            // The raw product stays at 368; the copy at 400 is normalised in place and then
            // becomes the part's normal.
            st128(ctx, ffeb0_sp(ctx, 400), ld128(ctx, ffeb0_sp(ctx, 368)));
            call(ctx, func_002AD410, ra, ffeb0_sp(ctx, 400));
            st128(ctx, o + 3280, ld128(ctx, ffeb0_sp(ctx, 400)));
            set_reg(ctx, A3, ffeb0_one);
            set_reg(ctx, V0, 1);
            set_reg(ctx, A0, ffeb0_sp(ctx, 352));
            set_reg(ctx, A1, ffeb0_sp(ctx, 608));
            set_reg(ctx, A2, ffeb0_sp(ctx, 592));
            ffeb0_words(ctx, ones, 2, reg(ctx, A3));
            // The second part repeats the steps with 352, 608 and 592 in place of 368, 640 and
            // 624. $a3 held 1.0 until the line above, so it can take A only now.
            ctx->gpr[A3] = ld128(ctx, ffeb0_sp(ctx, 912));
            ctx->gpr[V1] = ld128(ctx, ffeb0_sp(ctx, 928));
            ffeb0_words(ctx, low, 2, 0);
            [[fallthrough]];
        }
        case 0x238: {
            static constexpr u16 zeros[4] = {600, 608, 612, 616}, normal[3] = {384, 388, 392};
            ffeb0_words(ctx, zeros, 4, 0);
            st128(ctx, ffeb0_sp(ctx, 592), ctx->gpr[A3]);
            st128(ctx, ffeb0_sp(ctx, 608), ctx->gpr[V1]);
            // The same fields in the second extended part: 3392 + 1504 = 4896, then 4864 for the
            // direction and 4880 for the normal.
            st<u8>(ctx, o + 4896, (u8)reg(ctx, V0));
            st128(ctx, o + 4864, ld128(ctx, ffeb0_sp(ctx, 608)));
            call(ctx, func_002AD200, ra, reg(ctx, A0), reg(ctx, A1), reg(ctx, A2));
            ffeb0_words(ctx, normal, 3, 0);
            st<u32>(ctx, ffeb0_sp(ctx, 396), ffeb0_one);
            st128(ctx, ffeb0_sp(ctx, 384), ld128(ctx, ffeb0_sp(ctx, 352)));
            call(ctx, func_002AD410, ra, ffeb0_sp(ctx, 384));
            st128(ctx, o + 4880, ld128(ctx, ffeb0_sp(ctx, 384)));
            break;
        }
        // Neither caller gets here: one passes 0x150, the other checks ffeb0_is_entry first. An
        // offset without a case would skip the orientations and still move the last part.
        default: break;
    }
    // The last part moved by -0.5 along Y.
    placements_matrix(ctx, ffeb0_sp(ctx, 32), ffeb0_sp(ctx, 512), placements_t(0, -0.5f, 0), ra);
    // The part is handed the copy at 528, not the working matrix at 32.
    call(ctx, func_0013ADA0, ra, ffeb0_sp(ctx, 528), ffeb0_sp(ctx, 32));
    vcall(ctx, o + 4992, factory_part_vtable, factory_slot_placement, ra, ffeb0_sp(ctx, 528));
}

// A matrix turned about X by the float below $gp at `turn`, built at `work` and copied to `copy`.
void ffeb0_turned(GuestContext* ctx, u32 work, u32 copy, u32 turn, u32 ra) {
    call(ctx, func_0013AEA0, ra, ffeb0_sp(ctx, work));
    call(ctx, func_00180B40, ra, ffeb0_sp(ctx, work), factory_gp_less(turn));
    call(ctx, func_0013ADA0, ra, ffeb0_sp(ctx, copy), ffeb0_sp(ctx, work));
}

}  // namespace

// As the shared-orientation set-up above with its own ids and angles; the last part moved down
// instead of the first turned, and no presets. Its inner entries resume it inside the two
// orientations with the caller's frame and registers, and return through that frame.
GUEST_FUNCTION2(0x001FFEB0, 0x2E8, 0x00201CF0, 0x2E8, func_001FFEB0) {
    // A zero `entry` is ruled out first. An entry at the function's own address gives 0, which is
    // not in the table, so that too runs the whole set-up.
    u32 at = entry - self;
    if (entry != 0 && ffeb0_is_entry(at)) {
        ffeb0_from(ctx, at, self);
        u32 sp = reg(ctx, SP);
        // No Frame object exists on this path, so the registers are restored by hand from the
        // places where the full run saves them.
        ctx->gpr[S0] = ld128(ctx, sp);
        set_reg64(ctx, RA, ld<u64>(ctx, sp + 16));
        set_reg(ctx, SP, sp + ffeb0_frame);
        return;
    }
    u32 o = arg<0>(ctx);
    Frame f(ctx, ffeb0_frame);
    // Saved in full before $s0 is overwritten with the object; the return of an inner entry reads
    // these same offsets.
    f.save128(S0, 0);
    f.save(RA, 16);
    set_reg(ctx, S0, o);
    static constexpr u32 ids[4] = {11, 13, 14, 15};
    rows_reset_then_list(ctx, o, ids, self);
    // Work and copy areas take 64 bytes each: 288 to 351 and 848 to 911 here, 224 to 287 and 784
    // to 847 for the second part. They end just below the vectors at 912.
    ffeb0_turned(ctx, 288, 848, 31768, self);
    ffeb0_turned(ctx, 224, 784, 31764, self);
    // Four 16-byte rows per matrix, into the extended parts' own matrices at 1792 + 1408 = 3200
    // and 3392 + 1408 = 4800.
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st128(ctx, o + 3200 + 16 * i, ld128(ctx, f.at(848 + 16 * i)));
        st128(ctx, o + 4800 + 16 * i, ld128(ctx, f.at(784 + 16 * i)));
    }
    // B goes to 928 and A to 912, where ffeb0_from expects them, with 1.0 as the fourth float.
    static constexpr f32 b[4] = {0.0f, 1.0f, 0.0f, 1.0f}, a[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) {  // no poll: two vectors
        st_f(ctx, f.at(928 + 4 * i), b[i]);
        st_f(ctx, f.at(912 + 4 * i), a[i]);
    }
    ffeb0_turned(ctx, 160, 720, 31760, self);
    // Turns B alone. The result at 496 is the first thing case 0x150 loads, and the turn of A
    // follows there.
    call(ctx, func_002ACE80, self, f.at(496), f.at(928), f.at(720));
    ffeb0_from(ctx, 0x150, self);
}

// These addresses lead to one function, which tells them apart by `entry`. An address added here
// without its offset in ffeb0_entries would run the set-up from the top.
GUEST_ENTRY_EU(0x00200000, func_001FFEB0);
GUEST_ENTRY_EU(0x00200004, func_001FFEB0);
GUEST_ENTRY_EU(0x00200008, func_001FFEB0);
GUEST_ENTRY_EU(0x00200010, func_001FFEB0);
GUEST_ENTRY_EU(0x00200014, func_001FFEB0);
GUEST_ENTRY_EU(0x00200018, func_001FFEB0);
GUEST_ENTRY_EU(0x0020001C, func_001FFEB0);
GUEST_ENTRY_EU(0x00200020, func_001FFEB0);
GUEST_ENTRY_EU(0x00200024, func_001FFEB0);
GUEST_ENTRY_EU(0x00200028, func_001FFEB0);
GUEST_ENTRY_EU(0x0020002C, func_001FFEB0);
GUEST_ENTRY_EU(0x00200030, func_001FFEB0);
GUEST_ENTRY_EU(0x00200038, func_001FFEB0);
GUEST_ENTRY_EU(0x00200040, func_001FFEB0);
GUEST_ENTRY_EU(0x00200080, func_001FFEB0);
GUEST_ENTRY_EU(0x00200098, func_001FFEB0);
GUEST_ENTRY_EU(0x002000E8, func_001FFEB0);

GUEST_FUNCTION2(0x002001A0, 0x38, 0x00201FE0, 0x38, func_002001A0) { rows_release(ctx, rows_two, 1, self); }

GUEST_FUNCTION2(0x002001E0, 0x80, 0x00202020, 0x80, func_002001E0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, rows_cpx, 10}};
    factory_setup(ctx, o, parts, self);
    // 384 + 1408 = 1792 is the extended part's own matrix here, not the start of a second part as
    // in the common rows.
    placements_store(ctx, o + 384 + 1408, placements_r(placement_ry, factory_gp_less(31772)), self);
}

}  // namespace guest
