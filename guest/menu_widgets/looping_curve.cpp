// The curve setters, the bit setter, and the looping curve that restarts its motion from 0
// whenever it arrives (the bobbing of the item list's scroll arrows).
#include "guest/root_object/clock_tree.h"
#include "guest/menu_widgets/menu_widgets.h"

namespace guest {

// Runs a two-axis motion held in guest memory and starts it again whenever a step finds it
// finished. The setters write the current point, the target, the distance to go and the timing;
// func_002266A0 starts a motion and saves its type, reach and duration. func_00226640 then
// advances it one step per call, replaying the saved values when flag value 2 is clear, so the
// start has to come before the first step.
GUEST_DECLARE_EU(func_001F1AB0);   // curve_evaluate

namespace LoopingCurve {
constexpr Field<u8, 0> flags;
constexpr Field<u16, 2> motion;
constexpr Field<f32, 16> x;
constexpr Field<f32, 20> y;
constexpr Field<f32, 32> target_x;
constexpr Field<f32, 36> target_y;
constexpr Field<f32, 48> elapsed;
constexpr Field<f32, 52> duration;
constexpr Field<f32, 56> to_go_x;
constexpr Field<f32, 60> to_go_y;
constexpr Field<u8, 80> hold;
constexpr Field<u8, 81> started;
constexpr Field<s32, 84> loop_motion;
constexpr Field<f32, 88> loop_x;
constexpr Field<f32, 92> loop_duration;
}  // namespace LoopingCurve

namespace {

void lc_set_current(GuestContext* ctx, u32 c, f32 x, f32 y) {
    LoopingCurve::x.set(ctx, c, x);
    LoopingCurve::y.set(ctx, c, y);
}
void lc_aim(GuestContext* ctx, u32 c, f32 x, f32 y) {
    // The distance is measured from the current point as it is now, so that point must be set
    // first: from x 3 to target 10, to_go_x becomes 7.
    LoopingCurve::to_go_x.set(ctx, c, fsub(x, LoopingCurve::x.get(ctx, c)));
    LoopingCurve::to_go_y.set(ctx, c, fsub(y, LoopingCurve::y.get(ctx, c)));
    LoopingCurve::target_x.set(ctx, c, x);
    LoopingCurve::target_y.set(ctx, c, y);
}
void lc_move(GuestContext* ctx, u32 c, f32 x, f32 d) {
    lc_aim(ctx, c, x, 0.0f);
    LoopingCurve::elapsed.set(ctx, c, 0.0f);
    LoopingCurve::duration.set(ctx, c, d);
    LoopingCurve::flags.set(ctx, c, LoopingCurve::flags.get(ctx, c) | 2);
}
void lc_bitset(GuestContext* ctx, u32 bits, s32 i) {
    if (i < 0) {  // it would write before the array
        log_line("guest", "bitset_set: negative index %d refused", i);
        return;
    }
    // Index 10 lands in byte 10 / 8 = 1 with mask 1 << 2 = 4. The array's length is not known
    // here, so the caller keeps the index inside it.
    u32 at = bits + (u32)(i / 8);
    st<u8>(ctx, at, (u8)(ld<u8>(ctx, at) | ((1u << (i % 8)) & 0xFF)));
}
void lc_start(GuestContext* ctx, u32 c, u32 type, f32 x, f32 d) {
    using namespace LoopingCurve;
    lc_set_current(ctx, c, 0.0f, 0.0f);
    lc_move(ctx, c, 0.0f, 0.0f);
    lc_aim(ctx, c, x, 0.0f);
    elapsed.set(ctx, c, 0.0f);
    duration.set(ctx, c, d);
    // flags sits at offset 0, so the record's address doubles as the bit array, and index 1 is the
    // value 2 that func_00226640 tests.
    lc_bitset(ctx, c, 1);
    motion.set(ctx, c, (u16)type);
    hold.set(ctx, c, 0);
    started.set(ctx, c, 1);
    // These three copies feed the next restart, which writes the same values back.
    loop_motion.set(ctx, c, (s32)type);
    loop_x.set(ctx, c, x);
    loop_duration.set(ctx, c, d);
}
}  // namespace

GUEST_FUNCTION_EU(0x002266A0, 0xB0, func_002266A0) {
    lc_start(ctx, arg<0>(ctx), arg<1>(ctx), arg_f<0>(ctx), arg_f<1>(ctx));
}

GUEST_FUNCTION_EU(0x00226640, 0x60, func_00226640) {
    using namespace LoopingCurve;
    u32 c = arg<0>(ctx);
    // A nonzero hold returns before the restart test, so a held curve is neither restarted nor
    // advanced.
    if (hold.get(ctx, c) != 0) return;
    if ((flags.get(ctx, c) & 2) == 0)
        lc_start(ctx, c, (u32)loop_motion.get(ctx, c), loop_x.get(ctx, c), loop_duration.get(ctx, c));
    call(ctx, func_001F1AB0, self, c, ld_f(ctx, default_draw_step));
}

GUEST_FUNCTION_EU(0x00226830, 0x10, func_00226830) { lc_set_current(ctx, arg<0>(ctx), arg_f<0>(ctx), arg_f<1>(ctx)); }
GUEST_FUNCTION_EU(0x002267C0, 0x30, func_002267C0) { lc_aim(ctx, arg<0>(ctx), arg_f<0>(ctx), arg_f<1>(ctx)); }
GUEST_FUNCTION_EU(0x002267F0, 0x40, func_002267F0) { lc_move(ctx, arg<0>(ctx), arg_f<0>(ctx), arg_f<1>(ctx)); }
GUEST_FUNCTION_EU(0x002267B0, 0x10, func_002267B0) { LoopingCurve::elapsed.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x002267A0, 0x10, func_002267A0) { LoopingCurve::duration.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x00226750, 0x50, func_00226750) { lc_bitset(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }

}  // namespace guest
