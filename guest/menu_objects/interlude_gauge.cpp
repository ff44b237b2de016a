// The interlude gauge: six elements on one texture laid out by the interlude's level, the first
// tinted with a colour that follows the level and pulses, a glow behind it that spins faster as
// the level rises, and two elements that bob with the interlude's phase.
#include "guest/frame_core/frame_core.h"
#include "guest/menu_objects/menu_objects.h"

namespace guest {

namespace {

// Builds, animates and takes down a gauge made of an element array and a separate glow.
// func_002E1320 creates the parts, attaches them and runs a first update; it expects the gauge's
// table to be set already, since the element count comes from a virtual call. After that
// func_002E09A0 is the entry for updates: state 0 lays out, tints and spins the parts, state 10
// fades them, and other states do nothing. The glow is derived from element 0 at each running
// update, so that element has to be finished first.
constexpr u32 gauge_layouts = 0x004B2BD0;
constexpr u32 gauge_level_low = 0x004FFDE8, gauge_level_high = 0x004FFDEC, gauge_spin = 0x004FFDF0;
constexpr u32 gauge_glow_low = 0x004FFDF4, gauge_glow_high = 0x004FFDF8, gauge_fade_low = 0x004FFDFC,
              gauge_fade_high = 0x004FFE00;
constexpr f32 gauge_pi = 3.14159274f;  // 0x40490FDB
constexpr u32 gauge_el_prepare = 20, gauge_el_apply = 36, gauge_el_detach = 44, gauge_el_attach = 112;

u32 gauge_count(GuestContext* ctx, u32 g, u32 self) {
    return vcall(ctx, g, InterludeDisplay::vptr.offset, InterludeDisplay::slot_count, self);
}
u32 gauge_element(GuestContext* ctx, u32 g, u32 i) {
    return InterludeDisplay::elements.get(ctx, g) + InterludeDisplay::element_size * i;
}
void gauge_call(GuestContext* ctx, u32 e, u32 slot, u32 self) { vcall(ctx, e, 8, slot, self); }
void gauge_call(GuestContext* ctx, u32 e, u32 slot, u32 a1, u32 self) { vcall(ctx, e, 8, slot, self, a1); }
// Slot 28 with argument 1 on the object at e + 12 is the same call the echo effect makes on a copy
// whose time is over.
void gauge_root_visible(GuestContext* ctx, u32 e, u32 self) { vcall(ctx, ld<u32>(ctx, e + 12), 16, 28, self, 1u); }
f32 gauge_clamp(f32 v, f32 low, f32 high) { return v < low ? low : v > high ? high : v; }

void gauge_running(GuestContext* ctx, u32 g, u32 index, u32 bob, f32 level, u32 self) {
    // The whole-number level is held between two limits read from memory because it indexes the
    // layouts, which are 132 bytes apart. The spin further down uses the unlimited fractional
    // level instead.
    s32 l = cvt_w_s(level), low = ld<s32>(ctx, gauge_level_low), high = ld<s32>(ctx, gauge_level_high);
    if (l < low) l = low;
    if (l > high) l = high;
    call(ctx, func_002E16B0, self, g, gauge_layouts + 132 * (u32)l, (index & 1) == 0 ? 1u : 0u);
    bool bright = InterludeGauge::pulse.get(ctx, g) == 1;
    u32 target = g + InterludeGauge::target;
    f32 b = cvt_s_w((s32)bob);
    auto aim = [&](f32 r, f32 gr, f32 bl, f32 f) {
        st_f(ctx, target, r);
        st_f(ctx, target + 4, gr);
        st_f(ctx, target + 8, bl);
        // The strength f is mapped into 0.3 to 1.0, so the tint never aims at full transparency:
        // level 3 aims at 1.0 when bright and 0.3 + 0.7 * 0.4 = 0.58 when dim.
        st_f(ctx, target + 12, fadd(0.3f, fmul(0.7f, f)));
    };
    auto bob_y = [&](u32 i, f32 by) {
        u32 e = gauge_element(ctx, g, i);
        // The bob is added to the y already there, so it has to follow the layout call. A bob of 3
        // moves element 5 by 6 and, at level 3, element 2 by 3; read as signed, it can also move
        // them the other way.
        st_f(ctx, e + 36, fadd(ld_f(ctx, e + 36), fmul(by, b)));
    };
    if (l == 3) {
        aim(1.0f, 0.5f, 0.5f, bright ? 1.0f : 0.4f);
        bob_y(5, 2.0f);
        bob_y(2, 1.0f);
    } else if (l == 2) {
        aim(1.0f, 1.0f, 1.0f, bright ? 0.8f : 0.3f);
        bob_y(5, 2.0f);
    } else if (l == 1 || l == 0) {
        aim(0.5f, 0.5f, 1.0f, bright ? 0.7f : 0.2f);
        bob_y(5, 2.0f);
    }
    f32 step = ld_f(ctx, vibration_node_step);
    u32 current = g + InterludeGauge::current;
    for (u32 c = 0; c < 4; ++c) {
        poll(ctx);
        // The tint closes a fixed share of the gap at an update, 4 percent for colour and 10
        // percent for alpha at step 1. Alpha moves faster because it carries the pulse.
        f32 k = c < 3 ? 0.04f : 0.1f, now = ld_f(ctx, current + 4 * c);
        st_f(ctx, current + 4 * c, fadd(now, fmul(fmul(k, step), fsub(ld_f(ctx, target + 4 * c), now))));
    }
    u32 first = gauge_element(ctx, g, 0);
    for (u32 c = 0; c < 16; c += 4) st<u32>(ctx, first + 192 + c, ld<u32>(ctx, current + c));  // no poll: four words
    // Such an approach never quite arrives, so a gap under 0.001 counts as reached and turns the
    // pulse round. Between 0.79 and 0.44, the two alphas of levels 0 and 1, that takes about 56
    // updates at step 1.
    if (fabs_(fsub(ld_f(ctx, target + 12), ld_f(ctx, current + 12))) < 0.001f)
        InterludeGauge::pulse.set(ctx, g, bright ? 0 : 1);
    for (u32 i = 0; (u16)i < gauge_count(ctx, g, self); i = (u16)(i + 1)) {
        poll(ctx);
        gauge_call(ctx, gauge_element(ctx, g, i), gauge_el_apply, self);
    }
    u32 glow = InterludeGauge::glow.get(ctx, g);
    // The glow is positioned at the middle of element 0, not at its corner, and then takes over
    // its size and tint. Its depth is not copied and stays as func_002E1320 set it.
    st_f(ctx, glow + 32, fadd(ld_f(ctx, first + 32), fdiv(ld_f(ctx, first + 164), 2.0f)));
    st_f(ctx, glow + 36, fadd(ld_f(ctx, first + 36), fdiv(ld_f(ctx, first + 168), 2.0f)));
    for (u32 off = 164; off <= 184; off += 4) st<u32>(ctx, glow + off, ld<u32>(ctx, first + off));  // no poll: six words
    for (u32 off = 192; off <= 204; off += 4) st<u32>(ctx, glow + off, ld<u32>(ctx, first + off));  // no poll: four words
    f32 lv = fmul(0.8f, level);
    // The turn is a base in degrees plus 1.5 times the cube of 0.8 * level: level 1 adds 0.768
    // degrees, level 3 adds 20.736. It is taken off once an update and does not depend on the
    // step.
    f32 spin = fadd(fdiv(fmul(ld_f(ctx, gauge_spin), gauge_pi), 180.0f),
                    fdiv(fmul(fmul(1.5f, fmul(fmul(lv, lv), lv)), gauge_pi), 180.0f));
    st_f(ctx, glow + 416, fsub(ld_f(ctx, glow + 416), spin));
    gauge_call(ctx, glow, gauge_el_apply, self);
}

void gauge_fading(GuestContext* ctx, u32 g, u32 self) {
    // A nonzero answer from the idle slot holds the fade back for this update.
    if ((u8)vcall(ctx, g, InterludeDisplay::vptr.offset, InterludeDisplay::slot_idle, self) != 0) return;
    f32 d = fmul(0.1f, ld_f(ctx, vibration_node_step));
    u32 glow = InterludeGauge::glow.get(ctx, g);
    f32 a = gauge_clamp(fsub(ld_f(ctx, glow + 204), d), ld_f(ctx, gauge_glow_low), ld_f(ctx, gauge_glow_high));
    call(ctx, func_00162CD0, self, glow + 192, a);
    gauge_call(ctx, glow, gauge_el_apply, self);
    // Completion is judged from the alpha actually stored after limiting, so it needs lower limits
    // that do not exceed 0. At step 1 an alpha of 1 takes about ten updates to run out.
    bool complete = ld_f(ctx, glow + 204) <= 0.0f;
    f32 low = ld_f(ctx, gauge_fade_low), high = ld_f(ctx, gauge_fade_high);
    for (u32 i = 0; (u16)i < gauge_count(ctx, g, self); i = (u16)(i + 1)) {
        poll(ctx);
        u32 e = gauge_element(ctx, g, i);
        call(ctx, func_00162CD0, self, e + 192, gauge_clamp(fsub(ld_f(ctx, e + 204), d), low, high));
        gauge_call(ctx, e, gauge_el_apply, self);
        // A single element still showing keeps the whole gauge in the fade, even when the glow is
        // already gone.
        if (ld_f(ctx, e + 204) > 0.0f) complete = false;
    }
    if (complete) {
        vcall(ctx, g, InterludeDisplay::vptr.offset, InterludeDisplay::slot_detach, self);
        InterludeDisplay::state.set(ctx, g, InterludeDisplay::done);
    }
}

}  // namespace

GUEST_FUNCTION_EU(0x002E1320, 0x2D0, func_002E1320) {
    u32 g = arg<0>(ctx), record = arg<1>(ctx), index = arg<2>(ctx) & 0xFFFF;
    f32 depth = arg_f<0>(ctx);
    u32 block = call(ctx, func_0022AC70, self, ld<u32>(ctx, call(ctx, func_00139590, self)), 7u);
    u32 texture = menu_objects_alloc(ctx, func_00100670, 64, "interlude gauge texture", self);
    call(ctx, func_0014F940, self, texture);
    InterludeDisplay::textures.set(ctx, g, texture);
    call(ctx, func_0014F0A0, self, texture, block, record, 0xFFFFFFFFu, 0u);
    u32 n = gauge_count(ctx, g, self);
    // As with the echo copies, 16 bytes go on top of the elements and the pointer kept is the one
    // the array call returns.
    u32 bytes = n * InterludeDisplay::element_size + 16;
    u32 elements = menu_objects_alloc(ctx, func_00100530, bytes, "interlude gauge elements", self);
    InterludeDisplay::elements.set(ctx, g, call(ctx, func_00102580, self, elements, 0x0014E400u, 0x0014E280u,
                                                InterludeDisplay::element_size, n));
    for (u32 i = 0; (u16)i < gauge_count(ctx, g, self); i = (u16)(i + 1)) {
        poll(ctx);
        u32 e = gauge_element(ctx, g, i);
        gauge_call(ctx, e, gauge_el_prepare, self);
        st<u32>(ctx, e + 160, texture);
        call(ctx, func_00162CD0, self, e + 192, 1.0f);
        // Elements are stacked one unit apart from depth upwards, and the glow below gets depth -
        // 1, which puts it behind element 0.
        call(ctx, func_0014E7A0, self, e, fadd(cvt_s_w((s32)i), depth));
        call(ctx, func_0014E900, self, e);
        gauge_call(ctx, e, gauge_el_apply, self);
    }
    gauge_root_visible(ctx, gauge_element(ctx, g, 0), self);
    u32 glow = menu_objects_alloc(ctx, func_00100670, InterludeGauge::glow_size, "interlude gauge glow", self);
    call(ctx, func_0014D9D0, self, glow, 1u);
    InterludeGauge::glow.set(ctx, g, glow);
    gauge_call(ctx, glow, gauge_el_prepare, self);
    st<u32>(ctx, glow + 160, texture);
    call(ctx, func_00162CD0, self, glow + 192, 1.0f);
    call(ctx, func_0014E7A0, self, glow, fsub(depth, 1.0f));
    call(ctx, func_0014E930, self, glow);
    gauge_call(ctx, glow, gauge_el_apply, self);
    // The tint starts at zero in every component, so element 0 comes up from transparent even
    // though its alpha was set to 1 above; the pulse starts on its bright half.
    for (u32 c = 0; c < 32; c += 4) st<u32>(ctx, g + InterludeGauge::current + c, 0);  // no poll: eight words
    InterludeGauge::pulse.set(ctx, g, 1);
    u32 scene = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    vcall(ctx, g, InterludeDisplay::vptr.offset, InterludeDisplay::slot_attach, self, scene != 0 ? scene + 672 : 0u);
    // This first update writes to the glow and walks the elements, so it must come after both
    // exist. It only has an effect if the state is 0 at this point.
    call(ctx, func_002E09A0, self, g, index, 0u, 0.0f);
}

GUEST_FUNCTION_EU(0x002E09A0, 0x6F0, func_002E09A0) {
    u32 g = arg<0>(ctx);
    switch (InterludeDisplay::state.get(ctx, g)) {
    case 0: gauge_running(ctx, g, arg<1>(ctx) & 0xFFFF, arg<2>(ctx), arg_f<0>(ctx), self); break;
    case 10: gauge_fading(ctx, g, self); break;
    default: break;
    }
}

// Only the state changes here; the fade itself is carried out by later updates.
GUEST_FUNCTION_EU(0x002E1090, 0x10, func_002E1090) { InterludeDisplay::state.set(ctx, arg<0>(ctx), InterludeDisplay::fading); }
GUEST_FUNCTION_EU(0x002E1310, 0x10, func_002E1310) { ret(ctx, 6); }

GUEST_FUNCTION_EU(0x002E10A0, 0xF0, func_002E10A0) {
    u32 g = arg<0>(ctx);
    u32 glow_root = ld<u32>(ctx, InterludeGauge::glow.get(ctx, g) + 12);
    // Only the low byte of the answer counts. The glow and then the elements are asked in turn,
    // and the first zero ends the check with 0.
    if ((u8)vcall(ctx, glow_root, 16, 24, self) == 0) {
        ret(ctx, 0);
        return;
    }
    for (u32 i = 0; (u16)i < gauge_count(ctx, g, self); i = (u16)(i + 1)) {
        poll(ctx);
        if ((u8)vcall(ctx, ld<u32>(ctx, gauge_element(ctx, g, i) + 12), 16, 24, self) == 0) {
            ret(ctx, 0);
            return;
        }
    }
    u32 table = InterludeDisplay::table.get(ctx, g);
    // With the parts ready, the answer is 1 if there is no table or if func_002DC7D0 returns a
    // zero low byte for it.
    ret(ctx, table == 0 || (u8)call(ctx, func_002DC7D0, self, table, 0xFFFFFFFFu) == 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002E1190, 0xB0, func_002E1190) {
    u32 g = arg<0>(ctx);
    gauge_call(ctx, InterludeGauge::glow.get(ctx, g), gauge_el_detach, self);
    for (u32 i = 0; (u16)i < gauge_count(ctx, g, self); i = (u16)(i + 1)) {
        poll(ctx);
        gauge_call(ctx, gauge_element(ctx, g, i), gauge_el_detach, self);
    }
}

GUEST_FUNCTION_EU(0x002E1240, 0xD0, func_002E1240) {
    u32 g = arg<0>(ctx), part = arg<1>(ctx);
    gauge_call(ctx, InterludeGauge::glow.get(ctx, g), gauge_el_attach, part, self);
    for (u32 i = 0; (u16)i < gauge_count(ctx, g, self); i = (u16)(i + 1)) {
        poll(ctx);
        gauge_call(ctx, gauge_element(ctx, g, i), gauge_el_attach, part, self);
    }
    // Repeats after attaching the call that func_002E1320 makes on element 0 before it.
    gauge_root_visible(ctx, gauge_element(ctx, g, 0), self);
}

GUEST_FUNCTION_EU(0x002E15F0, 0xC0, func_002E15F0) {
    u32 g = arg<0>(ctx), flags = arg<1>(ctx);
    if (g == 0) {
        ret(ctx, 0);
        return;
    }
    // The gauge's own table is restored while its parts are taken down, and the base's goes in
    // only once they are gone. Texture and glow may be 0 and are then skipped, and the three
    // pointers are cleared so none is left pointing at a released part.
    InterludeDisplay::vptr.set(ctx, g, InterludeGauge::vt_gauge);
    if (u32 texture = InterludeDisplay::textures.get(ctx, g)) vcall(ctx, texture, 60, 8, self, 1u);
    InterludeDisplay::textures.set(ctx, g, 0);
    call(ctx, func_001022C0, self, InterludeDisplay::elements.get(ctx, g), 0x0014E280u);
    InterludeDisplay::elements.set(ctx, g, 0);
    if (u32 glow = InterludeGauge::glow.get(ctx, g)) vcall(ctx, glow, 8, 8, self, 1u);
    InterludeGauge::glow.set(ctx, g, 0);
    InterludeDisplay::vptr.set(ctx, g, InterludeDisplay::vt_base);
    // As elsewhere, the low half of flags must be positive for the object itself to be passed on;
    // the parts above are released either way.
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, g);
    ret(ctx, g);
}

}  // namespace guest
