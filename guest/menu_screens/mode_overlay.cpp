// The afterimage member of a game mode: a pose ghost of the mode's model, frozen at a start and
// faded out linearly over the overlay's duration.
#include "guest/menu_screens/menu_screens.h"
#include "guest/menu_screens/mode_overlay.h"

namespace guest {

namespace {
KV_INLINE u32 mode_overlay_root(GuestContext* ctx, u32 ov) {
    return PoseGhost::root.get(ctx, ModeOverlay::ghost.get(ctx, ov));
}
// Slot +28 of the ghost's RootObject table: 0 shows it, 1 hides it.
KV_INLINE void mode_overlay_show(GuestContext* ctx, u32 ov, u32 hide, u32 ra) {
    vcall(ctx, mode_overlay_root(ctx, ov), 16, 28, ra, hide);
}
}  // namespace

// func_002CEFA0(overlay, source model, f12 duration): builds the ghost from the source.
GUEST_FUNCTION2(0x002CEFA0, 0x190, 0x002D2280, 0x190, func_002CEFA0) {
    u32 ov = arg<0>(ctx), src = arg<1>(ctx);
    ModeOverlay::active.set(ctx, ov, 0);
    ModeOverlay::elapsed.set(ctx, ov, 0.0f);
    ModeOverlay::duration.set(ctx, ov, arg_f<0>(ctx));
    ModeOverlay::tint_r.set(ctx, ov, 0.6f);
    ModeOverlay::tint_g.set(ctx, ov, 0.8f);
    ModeOverlay::tint_b.set(ctx, ov, 1.0f);
    ModeOverlay::tint_a.set(ctx, ov, 1.0f);
    // The build below needs the object.
    u32 g = ms_alloc(ctx, "func_002CEFA0", PoseGhost::size, self);
    pose_ghost_construct(ctx, g, self);
    ModeOverlay::ghost.set(ctx, ov, g);
    vcall(ctx, g, 276, 164, self, src);
}

GUEST_FUNCTION2(0x002CED40, 0x10, 0x002D2020, 0x10, func_002CED40) {
    st128(ctx, arg<0>(ctx) + ModeOverlay::tint, ld128(ctx, arg<1>(ctx)));
}

// func_002CEE10(overlay, source): shows the ghost at the source's placement and pose, from the
// start of the fade.
GUEST_FUNCTION_EU(0x002CEE10, 0x90, func_002CEE10) {
    u32 ov = arg<0>(ctx), src = arg<1>(ctx);
    u32 g = ModeOverlay::ghost.get(ctx, ov);
    mode_overlay_show(ctx, ov, 0, self);
    u32 placement = ld<u32>(ctx, src + 912);
    for (u32 i = 0; i < 64; i += 16) st128(ctx, g + PoseGhost::node + i, ld128(ctx, placement + i));  // no poll: a matrix
    call(ctx, func_002A1E20, self, g + PoseGhost::node);
    call(ctx, func_002CE970, self, g, src);
    ModeOverlay::elapsed.set(ctx, ov, 0.0f);
    ModeOverlay::active.set(ctx, ov, 1);
}

// func_002CED50(overlay, f12 step): passes the tint with alpha a x (1 - t / D), then hides the
// ghost once t exceeds D.
GUEST_FUNCTION_EU(0x002CED50, 0xC0, func_002CED50) {
    u32 ov = arg<0>(ctx);
    if (ModeOverlay::active.get(ctx, ov) == 0) return;
    f32 t = fadd(ModeOverlay::elapsed.get(ctx, ov), arg_f<0>(ctx));
    ModeOverlay::elapsed.set(ctx, ov, t);
    f32 d = ModeOverlay::duration.get(ctx, ov);
    Frame f(ctx, 0x30);
    u32 colour = f.at(0x10);
    st_f(ctx, colour + 0, ModeOverlay::tint_r.get(ctx, ov));
    st_f(ctx, colour + 4, ModeOverlay::tint_g.get(ctx, ov));
    st_f(ctx, colour + 8, ModeOverlay::tint_b.get(ctx, ov));
    st_f(ctx, colour + 12, fmul(ModeOverlay::tint_a.get(ctx, ov), fsub(1.0f, fdiv(t, d))));
    vcall(ctx, ModeOverlay::ghost.get(ctx, ov), 276, 64, self, colour);
    if (t > d) {
        mode_overlay_show(ctx, ov, 1, self);
        ModeOverlay::active.set(ctx, ov, 0);
    }
}

GUEST_FUNCTION_EU(0x002CEEA0, 0x40, func_002CEEA0) {
    u32 ov = arg<0>(ctx);
    if (ModeOverlay::active.get(ctx, ov) != 0) mode_overlay_show(ctx, ov, arg<1>(ctx), self);
}

GUEST_FUNCTION_EU(0x002CEEE0, 0x30, func_002CEEE0) {
    vcall(ctx, ModeOverlay::ghost.get(ctx, arg<0>(ctx)), 276, 24, self, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x002CEF10, 0x50, func_002CEF10) {
    u32 ov = arg<0>(ctx);
    vcall(ctx, ModeOverlay::ghost.get(ctx, ov), 276, 20, self, arg<1>(ctx), 0u);
    mode_overlay_show(ctx, ov, 1, self);
}

// func_002CEF60(overlay): deletes the ghost; safe to repeat.
GUEST_FUNCTION2(0x002CEF60, 0x40, 0x002D2240, 0x40, func_002CEF60) {
    u32 ov = arg<0>(ctx);
    u32 g = ModeOverlay::ghost.get(ctx, ov);
    if (g != 0) vcall(ctx, g, 276, 8, self, 1u);
    ModeOverlay::ghost.set(ctx, ov, 0);
}

}  // namespace guest
