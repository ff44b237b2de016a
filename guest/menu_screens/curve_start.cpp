// Starting a keyframe curve towards a new target, and the Vector4 component getters its callers
// feed the target from.
#include "guest/factory_methods_a/keyframe_curve.h"
#include "guest/menu_screens/menu_screens.h"

namespace guest {

GUEST_DECLARE_EU(func_0022E980);  // curve x
GUEST_DECLARE_EU(func_0022E950);  // curve y
GUEST_DECLARE_EU(func_0022E940);  // curve z
GUEST_DECLARE_EU(func_0022E960);  // travel on an axis
GUEST_DECLARE_EU(func_0022E930);  // target x
GUEST_DECLARE_EU(func_0022E920);  // target y
GUEST_DECLARE_EU(func_0022E910);  // target z

namespace {
KV_INLINE f32 curve_start_read(GuestContext* ctx, GuestFunction get, u32 curve, u32 ra) {
    call(ctx, get, ra, curve);
    return ret_f_of(ctx);
}
KV_INLINE void curve_start_store(GuestContext* ctx, GuestFunction put, u32 curve, f32 v, u32 ra) {
    ctx->fpr[12] = v;
    call(ctx, put, ra, curve);
}
}  // namespace

// func_002CD640(curve, f12..f14 target, f15 duration): moves from the current value to the target.
GUEST_FUNCTION_EU(0x002CD640, 0xD0, func_002CD640) {
    u32 c = arg<0>(ctx);
    const f32 to[3] = {arg_f<0>(ctx), arg_f<1>(ctx), arg_f<2>(ctx)};
    f32 duration = arg_f<3>(ctx);
    const GuestFunction current[3] = {func_0022E980, func_0022E950, func_0022E940};
    for (u32 i = 0; i < 3; ++i) {  // no poll: three axes
        f32 travel = fsub(to[i], curve_start_read(ctx, current[i], c, self));
        ctx->fpr[12] = travel;
        call(ctx, func_0022E960, self, c, i);
    }
    curve_start_store(ctx, func_0022E930, c, to[0], self);
    curve_start_store(ctx, func_0022E920, c, to[1], self);
    curve_start_store(ctx, func_0022E910, c, to[2], self);
    KeyframeCurve::elapsed.set(ctx, c, 0.0f);
    KeyframeCurve::duration.set(ctx, c, duration);
    KeyframeCurve::flags.set(ctx, c, KeyframeCurve::flags.get(ctx, c) | 2);
}

GUEST_FUNCTION_EU(0x002CD730, 0x10, func_002CD730) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 0)); }
GUEST_FUNCTION_EU(0x002CD720, 0x10, func_002CD720) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 4)); }
GUEST_FUNCTION_EU(0x002CD710, 0x10, func_002CD710) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 8)); }

}  // namespace guest
