// The set-ups of the two largest factory classes of their stretch: nine parts (four extended and
// four common parts and an emitter manager) and five parts (two, two and one), each part placed
// with fixed offsets and turns and the emitter given its spawn ranges.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

// Turn angles in the program's small data.
constexpr u32 multi_five_turn0 = 0x004FF874, multi_five_turn1 = 0x004FF878, multi_five_turn2 = 0x004FF87C;
constexpr u32 multi_nine_turn0 = 0x004FF880, multi_nine_turn1 = 0x004FF884, multi_nine_turn2 = 0x004FF888,
              multi_nine_turn3 = 0x004FF88C;

// The five-part set-up's 1152-byte frame: $s0 at +1104, $s1 at +1120, $ra at +1136.
constexpr u32 multi_frame = 1152;
constexpr SavedRegister multi_saved[] = {{RA, 1136, false}, {S1, 1120, true}, {S0, 1104, true}};

// I turned about an axis by the float at `angle`, copied through a temporary, into `to`.
void multi_turn(GuestContext* ctx, GuestFunction turn, u32 angle, u32 to, u32 scratch, u32 ra) {
    call(ctx, func_0013AEA0, ra, scratch);
    call(ctx, turn, ra, scratch, angle);
    call(ctx, func_0013ADA0, ra, to, scratch);
}
// T(0, y, 0) into `to`.
void multi_translation(GuestContext* ctx, f32 y, u32 to, u32 v, u32 ra) {
    call(ctx, func_0013AEA0, ra, to);
    vector_put(ctx, v, 0.0f, y, 0.0f, 1.0f);
    call(ctx, func_00164B80, ra, to, v);
}
// Slot +340 of an extended part with (0, -10, 0, 1).
void multi_offset(GuestContext* ctx, u32 part, u32 v, u32 ra) {
    vector_put(ctx, v, 0.0f, -10.0f, 0.0f, 1.0f);
    part_slot(ctx, part, 340, ra, v);
}
// Slot +336 of a common part with R x T(0, -5, 0), or T alone.
void multi_placed(GuestContext* ctx, u32 part, u32 angle, f32 y, u32 scratch, u32 ra) {
    u32 t = scratch, r = scratch + 64, p = scratch + 128, tmp = scratch + 192, v = scratch + 256;
    multi_translation(ctx, y, t, v, ra);
    if (angle == 0) {
        part_slot(ctx, part, 336, ra, t);
        return;
    }
    multi_turn(ctx, func_0013AE00, angle, r, tmp, ra);
    call(ctx, func_002ABB90, ra, tmp, r, t);
    call(ctx, func_0013ADA0, ra, p, tmp);
    part_slot(ctx, part, 336, ra, p);
}

// The emitter's set-up and its ranges, up to its directions' upper bound u.
void multi_emitter_head(GuestContext* ctx, u32 m, u32 ra) {
    call(ctx, func_001D6E60, ra, m, 32u);
    call(ctx, func_001DA530, ra, m, 30.0f, 90.0f);
}
void multi_emitter_tail(GuestContext* ctx, u32 o, u32 m, f32 u, u32 scratch, u32 ra) {
    u32 lo = scratch, hi = scratch + 16, c0 = scratch + 32, c1 = scratch + 48, t = scratch + 64;
    vector_put(ctx, lo, -20.0f, -20.0f, -20.0f, 1.0f);
    vector_put(ctx, hi, u, u, u, 1.0f);
    call(ctx, func_001DA290, ra, m, lo, hi);
    call(ctx, func_001DA1C0, ra, m, 0.1f, 0.75f);
    vector_put(ctx, c0, 0.5f, 0.25f, 0.0f, 1.0f);
    vector_put(ctx, c1, 1.0f, 1.0f, 1.0f, 1.0f);
    call(ctx, func_001D9B90, ra, m, c0, c1);
    multi_translation(ctx, -10.0f, t, lo, ra);
    matrix_copy(ctx, m + 640, t);
    part_append(ctx, o, m, ra);
}

}  // namespace

GUEST_FUNCTION_EU(0x001817E0, 0x590, func_001817E0) {
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x5B0);
    u32 s = f.at(0), v = f.at(0x500);
    call(ctx, func_001B5750, self, o);
    const u32 ext_at[4] = {384, 1984, 3584, 5184}, ext_id[4] = {1, 1, 2, 2};
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        ext_part_setup(ctx, o, ext_at[i], ext_id[i], self);
    }
    const u32 common_at[4] = {6784, 8192, 9600, 11008}, common_id[4] = {3, 4, 4, 5};
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        common_part_setup(ctx, o, common_at[i], common_id[i], self);
    }
    multi_offset(ctx, o + 384, v, self);
    multi_offset(ctx, o + 1984, v, self);
    multi_turn(ctx, func_0013AE00, multi_nine_turn0, o + 3392, s, self);
    multi_turn(ctx, func_0013AD00, multi_nine_turn1, o + 4992, s, self);
    multi_turn(ctx, func_0013AD00, multi_nine_turn2, o + 6592, s, self);
    multi_offset(ctx, o + 3584, v, self);
    multi_offset(ctx, o + 5184, v, self);
    multi_placed(ctx, o + 8192, 0, -5.0f, s, self);
    multi_placed(ctx, o + 9600, multi_nine_turn3, -5.0f, s, self);
    multi_placed(ctx, o + 11008, 0, -10.0f, s, self);
    part_slot(ctx, o + 1984, 328, self, 3.0f);
    methods_axis_up_forward(ctx, o + 3584, self);
    methods_axis_up_forward(ctx, o + 5184, self);
    multi_emitter_head(ctx, o + 12416, self);
    multi_emitter_tail(ctx, o, o + 12416, 20.0f, s, self);
}

// Entered at +0x320 with the object in $s0, the bound u's bits in $a1 and the frame open.
GUEST_FUNCTION_EU(0x00181EE0, 0x430, func_00181EE0) {
    if (entry != self + 0x320) {
        u32 o = arg<0>(ctx);
        set_reg64(ctx, SP, reg64(ctx, SP) - multi_frame);
        u32 sp = reg(ctx, SP);
        st128(ctx, sp + 1104, ctx->gpr[S0]);
        st128(ctx, sp + 1120, ctx->gpr[S1]);
        st<u64>(ctx, sp + 1136, reg64(ctx, RA));
        set_reg(ctx, S0, o);
        u32 s = sp, v = sp + 0x400;
        call(ctx, func_001B5750, self, o);
        ext_part_setup(ctx, o, 384, 2, self);
        ext_part_setup(ctx, o, 1984, 2, self);
        common_part_setup(ctx, o, 3584, 4, self);
        common_part_setup(ctx, o, 4992, 4, self);
        multi_turn(ctx, func_0013AD00, multi_five_turn0, o + 1792, s, self);
        multi_turn(ctx, func_0013AD00, multi_five_turn1, o + 3392, s, self);
        multi_offset(ctx, o + 384, v, self);
        multi_offset(ctx, o + 1984, v, self);
        multi_placed(ctx, o + 3584, 0, -5.0f, s, self);
        multi_placed(ctx, o + 4992, multi_five_turn2, -5.0f, s, self);
        methods_axis_up_forward(ctx, o + 384, self);
        methods_axis_up_forward(ctx, o + 1984, self);
        multi_emitter_head(ctx, o + 6400, self);
        set_reg(ctx, A1, f2u(20.0f));
    }
    u32 o = reg(ctx, S0);
    multi_emitter_tail(ctx, o, o + 6400, u2f(arg<1>(ctx)), reg(ctx, SP), self);
    frame_leave(ctx, multi_frame, multi_saved, 3);
}
GUEST_ENTRY_EU(0x00182200, func_00181EE0);

}  // namespace guest
