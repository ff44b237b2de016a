// The value selector base's small methods: set value, the two steps, hide, readiness, release
// and the trivial entries. The Japanese program's copies run from 0x2D0B00 to 0x2D0D50: the first
// is the set value's. Which method the last is the description leaves open (the last of its list is
// the constant, the last by address the empty method, and the set value's own distance puts the
// release there), so that address has no record.
#include "guest/menu_screens/arrow_selector.h"
#include "guest/menu_screens/menu_screens.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

GUEST_DECLARE(func_001022C0);  // object array delete

namespace {
constexpr u32 arrow_methods_least_down = 0x004FFCF0, arrow_methods_least_up = 0x004FFCEC;

// The step: speed x frame time, at least the smallest step and at most the largest.
f32 arrow_methods_step(GuestContext* ctx, u32 s, u32 least_at) {
    f32 v = fmul(ArrowSelector::step_speed.get(ctx, s), ld_f(ctx, default_draw_step));
    f32 least = ld_f(ctx, least_at), most = ArrowSelector::largest_step.get(ctx, s);
    if (least > v) return least;
    return v <= most ? v : most;
}
KV_INLINE u32 arrow_methods_range(GuestContext* ctx, u32 s) { return ld<u32>(ctx, s + ArrowSelector::range()); }
KV_INLINE u32 arrow_methods_arrows(GuestContext* ctx, u32 s) { return ld<u32>(ctx, s + ArrowSelector::arrows()); }
}  // namespace

GUEST_FUNCTION2(0x002CD840, 0x40, 0x002D0B00, 0x40, func_002CD840) {
    u32 s = arg<0>(ctx);
    SelectorRange::value.set(ctx, arrow_methods_range(ctx, s), cvt_s_w(arg<1, s32>(ctx)));
    vcall(ctx, s, 208, 44, self);
}

GUEST_FUNCTION_EU(0x002CD880, 0xA0, func_002CD880) {
    u32 s = arg<0>(ctx), r = arrow_methods_range(ctx, s);
    f32 v = fsub(SelectorRange::value.get(ctx, r), arrow_methods_step(ctx, s, arrow_methods_least_down));
    SelectorRange::value.set(ctx, r, v);
    if (v < SelectorRange::minimum.get(ctx, r))
        SelectorRange::value.set(ctx, r, SelectorRange::wrap.get(ctx, r) != 0 ? SelectorRange::maximum.get(ctx, r)
                                                                              : SelectorRange::minimum.get(ctx, r));
    vcall(ctx, s, 208, 44, self);
}

GUEST_FUNCTION_EU(0x002CD920, 0xA0, func_002CD920) {
    u32 s = arg<0>(ctx), r = arrow_methods_range(ctx, s);
    f32 v = fadd(SelectorRange::value.get(ctx, r), arrow_methods_step(ctx, s, arrow_methods_least_up));
    SelectorRange::value.set(ctx, r, v);
    if (v > SelectorRange::maximum.get(ctx, r))
        SelectorRange::value.set(ctx, r, SelectorRange::wrap.get(ctx, r) != 0 ? SelectorRange::minimum.get(ctx, r)
                                                                              : SelectorRange::maximum.get(ctx, r));
    vcall(ctx, s, 208, 44, self);
}

GUEST_FUNCTION_EU(0x002CD9C0, 0x50, func_002CD9C0) {
    u32 a = arrow_methods_arrows(ctx, arg<0>(ctx));
    vcall(ctx, a, 8, 44, self);
    vcall(ctx, a + ArrowSelector::arrow_size, 8, 44, self);
}

GUEST_FUNCTION_EU(0x002CDA10, 0x10, func_002CDA10) {}

// Ready once both arrows' RootObjects answer; the right one is asked only after the left.
GUEST_FUNCTION_EU(0x002CDA20, 0x70, func_002CDA20) {
    u32 a = arrow_methods_arrows(ctx, arg<0>(ctx));
    if (vcall(ctx, ld<u32>(ctx, a + 12), 16, 24, self) == 0) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, vcall(ctx, ld<u32>(ctx, a + ArrowSelector::arrow_size + 12), 16, 24, self) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002CDA90, 0x40, func_002CDA90) {
    u32 s = arg<0>(ctx);
    call(ctx, func_001004B0, self, arrow_methods_range(ctx, s));
    st<u32>(ctx, s + ArrowSelector::range(), 0);
    call(ctx, func_001022C0, self, arrow_methods_arrows(ctx, s), 0x0014E280u);
    st<u32>(ctx, s + ArrowSelector::arrows(), 0);
}

GUEST_FUNCTION_EU(0x002CDAD0, 0x10, func_002CDAD0) { ret(ctx, 0x004B2848); }
GUEST_FUNCTION_EU(0x002CDAE0, 0x10, func_002CDAE0) {}

}  // namespace guest
