// Three set-ups of factory classes with three or four particle parts inside the object: two
// emitters, a record emitter and a third emitter or an emitter manager, each configured with its
// class's constants and appended right after.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

// The record emitter: its element count, then its three ranges, low before high.
void multi_emitter_records(GuestContext* ctx, u32 o, u32 at, u32 count, const f32 (&r)[6], u32 ra) {
    call(ctx, func_001DAFD0, ra, o + at, count);
    call(ctx, func_001DAC40, ra, o + at, r[0], r[1], r[2], r[3], r[4], r[5]);
    part_append(ctx, o, o + at, ra);
}

// The emitter manager's set-up and its records' values and directions, up to the colour call. The
// vectors live in the 96-byte frame: directions at +0 and +16, colours at +48 ($a1) and +32 ($a2).
void multi_emitter_manager(GuestContext* ctx, u32 m, u32 count, u32 sp, u32 ra) {
    call(ctx, func_001DAA90, ra, m, count);
    call(ctx, func_001DA530, ra, m, 30.0f, 60.0f);
    vector_put(ctx, sp, -2.0f, -2.0f, -2.0f, 1.0f);
    vector_put(ctx, sp + 16, 2.0f, 2.0f, 2.0f, 1.0f);
    call(ctx, func_001DA290, ra, m, sp, sp + 16);
    call(ctx, func_001DA1C0, ra, m, 0.1f, 0.3f);
    vector_put(ctx, sp + 48, 0.5f, 0.45f, 0.4f, 1.0f);
    vector_put(ctx, sp + 32, 0.5f, 0.3f, 0.2f, 1.0f);
}

// The 96-byte frame: $s0 at +64, $ra at +80.
constexpr u32 multi_emitter_frame = 96;
constexpr SavedRegister multi_emitter_saved[] = {{RA, 80, false}, {S0, 64, false}};
u32 multi_emitter_open(GuestContext* ctx) {
    set_reg64(ctx, SP, reg64(ctx, SP) - multi_emitter_frame);
    u32 sp = reg(ctx, SP);
    st<u64>(ctx, sp + 64, reg64(ctx, S0));
    st<u64>(ctx, sp + 80, reg64(ctx, RA));
    set_reg(ctx, S0, arg<0>(ctx));
    return sp;
}

constexpr f32 multi_emitter_ranges_D30[6] = {10.0f, 30.0f, 4.0f, 8.0f, 0.2f, 2.0f};
constexpr f32 multi_emitter_ranges_E80[6] = {15.0f, 30.0f, 2.0f, 8.0f, 0.2f, 1.5f};
constexpr f32 multi_emitter_ranges_080[6] = {15.0f, 20.0f, 2.0f, 4.0f, 0.2f, 1.0f};

}  // namespace

// Entered at +0xD0, its return: it pops its 32-byte frame.
GUEST_FUNCTION_EU(0x00183D30, 0xE0, func_00183D30) {
    if (entry == self + 0xD0) {
        set_reg64(ctx, SP, reg64(ctx, SP) + 32);
        return;
    }
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    call(ctx, func_001DB730, self, o + 352, 2u, 20.0f);
    part_append(ctx, o, o + 352, self);
    call(ctx, func_001DB370, self, o + 1552, 30.0f, 2.0f);
    part_append(ctx, o, o + 1552, self);
    multi_emitter_records(ctx, o, 2752, 8, multi_emitter_ranges_D30, self);
    call(ctx, func_001D98C0, self, o + 3392, 16u);
    part_append(ctx, o, o + 3392, self);
}
GUEST_ENTRY_EU(0x00183E00, func_00183D30);

// Entered at +0x180, the delay slot of the colour call: $v0 to the third float of the first colour,
// no call, then the append of the manager for the object in $s0 and the epilogue.
GUEST_FUNCTION_EU(0x00183E80, 0x1A0, func_00183E80) {
    if (entry == self + 0x180) {
        st<u32>(ctx, reg(ctx, SP) + 56, reg(ctx, V0));
    } else {
        u32 sp = multi_emitter_open(ctx);
        u32 o = reg(ctx, S0);
        call(ctx, func_001B5750, self, o);
        call(ctx, func_001DB730, self, o + 352, 1u, 15.0f);
        part_append(ctx, o, o + 352, self);
        call(ctx, func_001DB370, self, o + 1552, 20.0f, 1.0f);
        part_append(ctx, o, o + 1552, self);
        multi_emitter_records(ctx, o, 2752, 16, multi_emitter_ranges_E80, self);
        multi_emitter_manager(ctx, o + 3392, 16, sp, self);
        call(ctx, func_001D9B90, self, o + 3392, sp + 48, sp + 32);
    }
    u32 o = reg(ctx, S0);
    part_append(ctx, o, o + 3392, self);
    frame_leave(ctx, multi_emitter_frame, multi_emitter_saved, 2);
}
GUEST_ENTRY_EU(0x00184000, func_00183E80);

GUEST_FUNCTION_EU(0x00184080, 0x180, func_00184080) {
    u32 o = arg<0>(ctx);
    Frame f(ctx, multi_emitter_frame);
    u32 sp = f.at(0);
    call(ctx, func_001B5750, self, o);
    call(ctx, func_001DB730, self, o + 352, 0u, 15.0f);
    part_append(ctx, o, o + 352, self);
    multi_emitter_records(ctx, o, 1552, 8, multi_emitter_ranges_080, self);
    multi_emitter_manager(ctx, o + 2192, 8, sp, self);
    call(ctx, func_001D9B90, self, o + 2192, sp + 48, sp + 32);
    part_append(ctx, o, o + 2192, self);
}

}  // namespace guest
