// Six set-ups of factory classes whose one part is an extended common part: its entry id, its
// reset, a fixed direction and axis and, in four of them, a turn about Z into its second matrix.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

// The 80-byte frame of the two set-ups without a turn: $s0 at +0, $s1 at +16, $ra at +32.
constexpr SavedRegister oriented_saved[] = {{RA, 32, false}, {S1, 16, true}, {S0, 0, true}};

void oriented_setup(GuestContext* ctx, u32 o, u32 id, u32 angle, u32 ra) {
    u32 part = o + 384;
    call(ctx, func_001B5750, ra, o);
    ext_part_setup(ctx, o, 384, id, ra);
    methods_axis_up_forward(ctx, part, ra);
    if (angle == 0) return;
    Frame f(ctx, 0x80);
    u32 m = f.at(0), copy = f.at(0x40);
    call(ctx, func_0013AEA0, ra, m);
    call(ctx, func_0013AD00, ra, m, angle);
    call(ctx, func_0013ADA0, ra, copy, m);
    matrix_copy(ctx, o + 1792, copy);
}

// The frame of the two set-ups with continuation entries, opened in guest memory.
void oriented_open(GuestContext* ctx) {
    set_reg64(ctx, SP, reg64(ctx, SP) - 80);
    u32 sp = reg(ctx, SP);
    st128(ctx, sp, ctx->gpr[S0]);
    st128(ctx, sp + 16, ctx->gpr[S1]);
    st<u64>(ctx, sp + 32, reg64(ctx, RA));
}

}  // namespace

GUEST_FUNCTION_EU(0x001837C0, 0xE0, func_001837C0) { oriented_setup(ctx, arg<0>(ctx), 28, 0x004FF86C, self); }
GUEST_FUNCTION_EU(0x001838A0, 0xE0, func_001838A0) { oriented_setup(ctx, arg<0>(ctx), 28, 0x004FF868, self); }
GUEST_FUNCTION_EU(0x00183A20, 0xE0, func_00183A20) { oriented_setup(ctx, arg<0>(ctx), 27, 0x004FF864, self); }
GUEST_FUNCTION_EU(0x00183B00, 0xE0, func_00183B00) { oriented_setup(ctx, arg<0>(ctx), 27, 0x004FF860, self); }

// Entered at +0x80, the axis-setter call: $a0 = the part, $a2 = the up vector, $v0 = the forward
// vector, the frame open.
GUEST_FUNCTION_EU(0x00183980, 0xA0, func_00183980) {
    if (entry == self + 0x80) {
        call(ctx, func_001811E0, self, arg<0>(ctx), 1u, arg<2>(ctx), reg(ctx, V0));
    } else {
        oriented_open(ctx);
        u32 o = arg<0>(ctx);
        call(ctx, func_001B5750, self, o);
        ext_part_setup(ctx, o, 384, 28, self);
        methods_axis_up_forward(ctx, o + 384, self);
    }
    frame_leave(ctx, 80, oriented_saved, 3);
}
GUEST_ENTRY_EU(0x00183A00, func_00183980);

// Entered at +0x20, its step 2, with $s1 = the object, $a0 = the part and $v0 = the entry id.
GUEST_FUNCTION_EU(0x00183BE0, 0xA0, func_00183BE0) {
    u32 o, id;
    if (entry == self + 0x20) {
        o = reg(ctx, S1);
        id = reg(ctx, V0);
    } else {
        oriented_open(ctx);
        o = arg<0>(ctx);
        set_reg(ctx, S1, o);
        id = 27;
        call(ctx, func_001B5750, self, o);
    }
    ext_part_setup(ctx, o, 384, id, self);
    methods_axis_up_forward(ctx, o + 384, self);
    frame_leave(ctx, 80, oriented_saved, 3);
}
GUEST_ENTRY_EU(0x00183C00, func_00183BE0);

}  // namespace guest
