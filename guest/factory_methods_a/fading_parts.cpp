// Factory classes from the five-part plain set-ups up to the five parts that hold, then fade out:
// their set-ups, releases, colour parameters, the fade step and its attach.
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {

// Sets up, colours, steps and releases factory objects whose parts sit inline at fixed byte
// offsets from the object's address. A set-up typically runs a table of offset, kind and number
// through the factory helpers, then gives single parts a phase or placement; its release lists the
// same offsets, so both must change together. The last class keeps two timers behind its parts:
// attach clears them, a parameter loads the second, and the step counts the first up, then turns
// the second's countdown into alpha.
GUEST_DECLARE_EU(func_001CE980);  // emitter set-up, no arguments
GUEST_DECLARE_EU(func_001D2B40);  // strip emitter set-up from a rectangle and a float
GUEST_DECLARE(func_0013ADA0);  // matrix copy

namespace {

// In these layouts the next part starts 1408 bytes after a common part (384, 1792) and 1600 bytes
// after an extended one (6016, 7616). Changing a part's kind therefore moves each later offset, in
// the release list too.
constexpr FactoryPartKind fading_cp = factory_common, fading_cpx = factory_common_ext;
constexpr f32 fading_z[3] = {0, 0, 1}, fading_x[3] = {1, 0, 0}, fading_y[3] = {0, 1, 0}, fading_minus_z[3] = {0, 0, -1};

KV_INLINE void fading_phase(GuestContext* ctx, u32 part, f32 v, u32 ra) {
    vcall(ctx, part, factory_part_vtable, factory_slot_phase, ra, v);
}

// The five parts that fade, and the two timers after them.
constexpr ColourTarget fading_five[] = {{384, factory_slot_colour},
                                        {1792, factory_slot_colour},
                                        {3200, factory_slot_colour},
                                        {4608, factory_slot_colour},
                                        {6016, factory_slot_colour}};
// 7424 is 6016 + 1408, just past the fifth part. The first timer counts up, the second down; zero
// in the second means that no fade is armed.
constexpr u32 fading_hold = 7424, fading_left = 7428;
constexpr f32 fading_hold_time = 60.0f, fading_length = 20.0f;

}  // namespace

GUEST_FUNCTION2(0x001F65A0, 0x70, 0x001F83E0, 0x70, func_001F65A0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, fading_cp, 5}};
    factory_setup(ctx, o, parts, self);
    placements_local(ctx, o + 384, placements_r(placement_ry, factory_gp_less(31576)), self);
}

GUEST_FUNCTION2(0x001F6610, 0x88, 0x001F8450, 0x88, func_001F6610) {
    static constexpr u16 offsets[] = {384, 1792, 3200, 4608, 6016, 7616};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F66A0, 0x158, 0x001F84E0, 0x158, func_001F66A0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {
        {384, fading_cp, 0}, {1792, fading_cp, 0}, {3200, fading_cp, 0}, {4608, fading_cp, 1}, {6016, fading_cpx, 2}, {7616, fading_cp, 3}};
    factory_setup(ctx, o, parts, self);
    // The three parts numbered 0 are told apart by phase. The call goes through the part's own
    // table, so it follows factory_setup.
    fading_phase(ctx, o + 384, 0.0f, self);
    fading_phase(ctx, o + 1792, 2.0f, self);
    fading_phase(ctx, o + 3200, 4.0f, self);
    placements_axis(ctx, o + 6016, fading_z, fading_x, self);
}

GUEST_FUNCTION2(0x001F6800, 0x68, 0x001F8640, 0x68, func_001F6800) {
    static constexpr u16 offsets[] = {384, 1792, 3200, 4608};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F6870, 0xE0, 0x001F86B0, 0xE0, func_001F6870) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, fading_cp, 19}, {1792, fading_cp, 19}, {3200, fading_cp, 20}, {4608, fading_cp, 20}};
    factory_setup(ctx, o, parts, self);
    // The phases rise by 4 while alternating between the pairs: number 19 gets 0 and 8, number 20
    // gets 4 and 12.
    fading_phase(ctx, o + 384, 0.0f, self);
    fading_phase(ctx, o + 3200, 4.0f, self);
    fading_phase(ctx, o + 1792, 8.0f, self);
    fading_phase(ctx, o + 4608, 12.0f, self);
}

GUEST_FUNCTION2(0x001F6950, 0x48, 0x001F8790, 0x48, func_001F6950) {
    static constexpr u16 offsets[] = {384, 1984};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F69A0, 0x98, 0x001F87E0, 0x98, func_001F69A0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, fading_cpx, 17}, {1984, fading_cp, 18}};
    factory_setup(ctx, o, parts, self);
    placements_store(ctx, o + 1792, placements_r(placement_ry, factory_gp_less(31580)), self);
}

GUEST_FUNCTION2(0x001F6A40, 0x68, 0x001F8880, 0x68, func_001F6A40) {
    static constexpr u16 offsets[] = {384, 1984, 3584, 4992};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F6AB0, 0x15C, 0x001F88F0, 0x15C, func_001F6AB0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, fading_cpx, 15}, {1984, fading_cpx, 15}, {3584, fading_cp, 16}, {4992, fading_cp, 16}};
    factory_setup(ctx, o, parts, self);
    placements_axis(ctx, o + 384, fading_y, fading_minus_z, self);
    placements_axis(ctx, o + 1984, fading_y, fading_minus_z, self);
    fading_phase(ctx, o + 4992, 20.0f, self);
}

GUEST_FUNCTION2(0x001F6C10, 0x38, 0x001F8A50, 0x38, func_001F6C10) {
    static constexpr u16 offsets[] = {352};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F6C50, 0x38, 0x001F8A90, 0x38, func_001F6C50) {
    u32 o = arg<0>(ctx);
    // The emitter is set up first and only then handed to func_001B50F0 together with its owner.
    call(ctx, func_001CE980, self, o + 352);
    call(ctx, func_001B50F0, self, o, o + 352);
}

// The colour parameter (3) to the two extended parts and the strip emitter between them.
GUEST_FUNCTION2(0x001F6C90, 0x88, 0x001F8AD0, 0x88, func_001F6C90) {
    static constexpr ColourTarget to[] = {{384, factory_slot_colour}, {1984, 200}, {2624, factory_slot_colour}};
    if (arg<1>(ctx) == 3) factory_colour_copy(ctx, arg<0>(ctx), arg<2>(ctx), to, self);
}

GUEST_FUNCTION2(0x001F6D20, 0x58, 0x001F8B60, 0x58, func_001F6D20) {
    static constexpr u16 offsets[] = {384, 1984, 2624};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F6D80, 0x12C, 0x001F8BC0, 0x12C, func_001F6D80) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    factory_part_setup(ctx, o, {384, fading_cpx, 4}, self);
    {
        Frame f(ctx, 0x10);
        // The callee takes a guest address, so the four words go into a guest stack frame, which
        // the braces limit to this call.
        u32 rect = f.at(0);
        st<u32>(ctx, rect, 224);
        st<u32>(ctx, rect + 4, 32);
        st<u32>(ctx, rect + 8, 256);
        st<u32>(ctx, rect + 12, 64);
        call(ctx, func_001D2B40, self, o + 1984, 4u, rect, 2.0f);
    }
    call(ctx, func_001B50F0, self, o, o + 1984);
    factory_part_setup(ctx, o, {2624, fading_cpx, 5}, self);
    st<u8>(ctx, o + 384 + 1332, 1);
    st<u8>(ctx, o + 2624 + 1332, 1);
    // Both targets lie 1408 bytes into their extended part: 384 + 1408 = 1792 and 2624 + 1408 =
    // 4032. If a part moves, its placement offset must move with it.
    placements_store(ctx, o + 1792, placements_r(placement_ry, factory_gp_less(31588)), self);
    placements_store(ctx, o + 4032, placements_r(placement_ry, factory_gp_less(31584)), self);
}

GUEST_FUNCTION2(0x001F6EB0, 0x48, 0x001F8CF0, 0x48, func_001F6EB0) {
    static constexpr u16 offsets[] = {384, 1792};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F6F00, 0x54, 0x001F8D40, 0x54, func_001F6F00) {
    static constexpr FactorySetupPart parts[] = {{384, fading_cp, 13}, {1792, fading_cp, 14}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

// Parameter 1 arms the fade; it starts once the hold time is reached.
GUEST_FUNCTION2(0x001F6F60, 0x20, 0x001F8DA0, 0x20, func_001F6F60) {
    // Sent during the hold, the value waits, as the step leaves this timer alone until then. Sent
    // again during a fade, it restarts the count at 20.
    if (arg<1>(ctx) == 1) st_f(ctx, arg<0>(ctx) + fading_left, fading_length);
}

// The test uses the hold from before this step, so one step either holds or fades. With a dt of 1
// the 60th step brings the hold to 60 and the 61st is the first that can fade. If nothing arms the
// fade, the parts simply keep stepping.
GUEST_FUNCTION2(0x001F6F80, 0x10C, 0x001F8DC0, 0x10C, func_001F6F80) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    f32 hold = ld_f(ctx, o + fading_hold);
    if (hold < fading_hold_time) {
        st_f(ctx, o + fading_hold, fadd(hold, dt));
    } else {
        f32 left = ld_f(ctx, o + fading_left);
        if (left > 0.0f) {
            left = fsub(left, dt);
            st_f(ctx, o + fading_left, left);
            // With a dt of 1 the 19th fading step leaves 1 and writes alpha 1 / 20 = 0.05. The
            // 20th reaches 0 and returns before the colour is written, so the parts get no zero or
            // negative alpha from here.
            if (left <= 0.0f) {
                ret(ctx, 1);  // the fade has ended: the parts do not step
                return;
            }
            const f32 colour[4] = {1.0f, 1.0f, 1.0f, fdiv(left, fading_length)};
            factory_colour_parts(ctx, o, colour, fading_five, self);
        }
    }
    ret(ctx, factory_step_parts(ctx, o, dt, self));
}

// Clearing the timers and restoring white lets a reused object begin with a full hold instead of
// the alpha its last fade left. It also drops a fade armed before the attach.
GUEST_FUNCTION2(0x001F7090, 0xD8, 0x001F8ED0, 0xD8, func_001F7090) {
    AttachArgs args = factory_attach_args(ctx);
    u32 o = args.object;
    st_f(ctx, o + fading_hold, 0.0f);
    st_f(ctx, o + fading_left, 0.0f);
    static constexpr f32 white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    factory_colour_parts(ctx, o, white, fading_five, self);
    factory_attach(ctx, args, self);
}

GUEST_FUNCTION2(0x001F7170, 0x78, 0x001F8FB0, 0x78, func_001F7170) {
    static constexpr u16 offsets[] = {384, 1792, 3200, 4608, 6016};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001F71F0, 0x138, 0x001F9030, 0x138, func_001F71F0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {
        {384, fading_cp, 6}, {1792, fading_cp, 7}, {3200, fading_cp, 8}, {4608, fading_cp, 9}, {6016, fading_cp, 10}};
    factory_setup(ctx, o, parts, self);
    // One matrix, handed to each part in turn.
    Frame f(ctx, 0x90);
    u32 m = f.at(0), copy = f.at(0x40);
    placements_matrix(ctx, m, f.at(0x80), placements_t(0, 13.0f, 0), self);
    call(ctx, func_0013ADA0, self, copy, m);
    for (const FactorySetupPart& p : parts) {
        poll(ctx);
        // The five calls share one address in this function's frame: a change made to the copy by
        // one part would be seen by the next, and the address is valid only until this function
        // returns.
        vcall(ctx, o + p.offset, factory_part_vtable, factory_slot_placement, self, copy);
    }
}

}  // namespace guest
