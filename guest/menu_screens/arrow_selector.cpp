// The value selector base: init with its range and two arrow sprites, placement, the arrows'
// outward bounce, the per-frame focus, stepping and step sound, and the move.
#include "guest/factory_methods_a/keyframe_curve.h"
#include "guest/menu_screens/arrow_selector.h"
#include "guest/menu_screens/menu_screens.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

// Builds and runs a value with an arrow sprite on each side. arrow_selector_construct zeroes the
// pointers and builds the two curves, then an init allocates the range and the arrows; the other
// functions follow these pointers unchecked, so init must come first. A curve's x decides where
// its arrow stands: the update copies it into the sprite each frame, so code that moves the arrows
// ends with func_002CD4D0, which restarts the curves from the sprites. Stepping the value goes
// through the object's own table at offset 208, so a derived selector can decide what a step does.
GUEST_DECLARE(func_00100530);  // game-heap array allocation
GUEST_DECLARE(func_00102580);  // object array construction
GUEST_DECLARE(func_001023D0);  // in-place object array construction
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // normal alpha blending
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE_EU(func_001F1AB0);  // curve step
GUEST_DECLARE_EU(func_002CD640);  // curve start
GUEST_DECLARE2(func_002CD4D0, 0x002CD4D0, 0x002D0790);

namespace {
// Serves both as the length given to the curve start and as the limit at which the update rewinds
// elapsed, so the two stay in step.
constexpr DataAddr arrow_selector_period{0x004FFCE0, 0x00506AE8};
constexpr DataAddr arrow_selector_gap{0x00500230, 0x005070B4};

KV_INLINE u32 arrow_selector_arrow(GuestContext* ctx, u32 s, u32 i) {
    return ld<u32>(ctx, s + ArrowSelector::arrows()) + ArrowSelector::arrow_size * i;
}
KV_INLINE u32 arrow_selector_curve(u32 s, u32 i) { return s + ArrowSelector::curves + ArrowSelector::curve_size * i; }
KV_INLINE void arrow_selector_refresh(GuestContext* ctx, u32 arrow, u32 ra) { vcall(ctx, arrow, 8, 36, ra); }

// init(selector, row key, value count, a3, address of the picture holder's pointer, enabled).
void arrow_selector_init(GuestContext* ctx, const char* who, u32 ra) {
    u32 s = arg<0>(ctx), key = arg<1>(ctx), count = arg<2>(ctx), holder_at = arg<4>(ctx);
    u8 enabled = (u8)arg<5>(ctx);
    ArrowSelector::arrows_enabled.set(ctx, s, enabled);
    // The range and the arrows are used unchecked from here on.
    u32 range = ms_alloc(ctx, who, SelectorRange::size, ra);
    SelectorRange::value.set(ctx, range, 0.0f);
    SelectorRange::minimum.set(ctx, range, 0.0f);
    SelectorRange::maximum.set(ctx, range, 1.0f);
    SelectorRange::wrap.set(ctx, range, 0);
    st<u32>(ctx, s + ArrowSelector::range(), range);
    SelectorRange::value.set(ctx, range, 0.0f);
    SelectorRange::minimum.set(ctx, range, 0.0f);
    // Values are numbered from 0, so a count of 5 gives a maximum of 4.0.
    SelectorRange::maximum.set(ctx, range, cvt_s_w((s32)(count - 1)));
    // This is 784 bytes: two arrows of 384 and 16 beyond them. The address the array call returns,
    // not the block's, is the one kept.
    u32 bytes = 2 * ArrowSelector::arrow_size + 16;
    u32 block = call(ctx, func_00100530, ra, bytes);
    if (block == 0) fatal(ctx, "%s: no memory for %u bytes", who, bytes);
    u32 arrows = call(ctx, func_00102580, ra, block, (u32)ArrowSelector::arrow_ctor, (u32)ArrowSelector::arrow_dtor,
                      ArrowSelector::arrow_size, 2u);
    st<u32>(ctx, s + ArrowSelector::arrows(), arrows);
    u32 holder = ld<u32>(ctx, holder_at);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 a = arrows + ArrowSelector::arrow_size * i;
        vcall(ctx, a, 8, 20, ra);
        st<u32>(ctx, a + 160, holder + 64);
        f32 w = cvt_s_w(ld<u16>(ctx, holder + 116)), h = cvt_s_w(ld<u16>(ctx, holder + 118));
        st_f(ctx, a + 32, 0.0f);
        st_f(ctx, a + 36, 0.0f);
        ctx->fpr[12] = 4500.0f;
        call(ctx, func_0014E7A0, ra, a);
        st_f(ctx, a + 164, w);
        st_f(ctx, a + 168, h);
        f32 inset = fsub(w, 3.0f);
        // The right arrow gets the horizontal picture bounds swapped, so one picture, mirrored,
        // serves both sides. With a width of 32 the left runs from 3 to 29 and the right from 29
        // to 3.
        st_f(ctx, a + 172, i == 0 ? 3.0f : inset);
        st_f(ctx, a + 176, 0.0f);
        st_f(ctx, a + 180, i == 0 ? inset : 3.0f);
        st_f(ctx, a + 184, h);
        ctx->fpr[12] = 0.0f;
        call(ctx, func_00162CD0, ra, a + 192);
        call(ctx, func_0014E900, ra, a);
        arrow_selector_refresh(ctx, a, ra);
        // Slot 40 shows an arrow and slot 44 hides it, so disabled arrows start hidden.
        vcall(ctx, a, 8, enabled == 0 ? 44 : 40, ra);
    }
    // Starting as focused makes the first update of a row that is not current see a change and
    // hide the arrows; starting at 0, they would stay shown.
    ArrowSelector::focused.set(ctx, s, 1);
    st<u16>(ctx, arrow_selector_curve(s, 0) + 2, 3);
    st<u16>(ctx, arrow_selector_curve(s, 1) + 2, 3);
    // Needs the depth set in the loop above, since the curves copy x, y and depth from the arrows.
    call(ctx, func_002CD4D0, ra, s);
    st<u32>(ctx, s + ArrowSelector::row_key(), key);
    // Only the Japanese layout has this field; in the European one offset 20 is the frames
    // counter.
    if (is_jp()) ArrowSelector::picture_width_jp.set(ctx, s, cvt_s_w(ld<u16>(ctx, holder + 116)));
}
}  // namespace

void arrow_selector_construct(GuestContext* ctx, u32 s, u32 ra) {
    ArrowSelector::vtable.set(ctx, s, ArrowSelector::vt_base);
    ArrowSelector::focused.set(ctx, s, 0);
    ArrowSelector::step_speed.set(ctx, s, 1.0f);
    ArrowSelector::largest_step.set(ctx, s, 1.0f);
    st<u32>(ctx, s + ArrowSelector::frames(), 0);
    st<u32>(ctx, s + ArrowSelector::arrows(), 0);
    st<u32>(ctx, s + ArrowSelector::range(), 0);
    // Two curves of 80 bytes from offset 48 end at 208, right where the table pointer sits.
    call(ctx, func_001023D0, ra, s + ArrowSelector::curves, (u32)ArrowSelector::curve_ctor, (u32)ArrowSelector::curve_dtor,
         ArrowSelector::curve_size, 2u);
    st<u32>(ctx, s + ArrowSelector::row_key(), 0);
    ArrowSelector::widest.set(ctx, s, 0.0f);
    ArrowSelector::centre.set(ctx, s, 0.0f);
}

GUEST_FUNCTION_EU(0x002CD1F0, 0x2E0, func_002CD1F0) { arrow_selector_init(ctx, "func_002CD1F0", self); }
// The Japanese init keeps the arrow picture's width as its last step.
GUEST_FUNCTION_JP(0x002D0470, 0x320, func_002CD1F0) { arrow_selector_init(ctx, "func_002D0470", self); }

// func_002CD4D0(selector): each arrow's curve from its position outward by the bounce distance.
GUEST_FUNCTION2(0x002CD4D0, 0x170, 0x002D0790, 0x170, func_002CD4D0) {
    u32 s = arg<0>(ctx);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 a = arrow_selector_arrow(ctx, s, i), c = arrow_selector_curve(s, i);
        f32 x = ld_f(ctx, a + 32), y = ld_f(ctx, a + 36), depth = ld_f(ctx, a + 40);
        KeyframeCurve::x.set(ctx, c, x);
        KeyframeCurve::y.set(ctx, c, y);
        KeyframeCurve::z.set(ctx, c, depth);
        f32 distance = ld_f(ctx, ArrowSelector::arrow_distance);
        // Outward means left for arrow 0 and right for arrow 1: with a distance of 8, an x of 100
        // leads to 92 or 108.
        ctx->fpr[12] = fadd(x, i == 0 ? fneg(distance) : distance);
        ctx->fpr[13] = y;
        ctx->fpr[14] = depth;
        ctx->fpr[15] = ld_f(ctx, arrow_selector_period);
        call(ctx, func_002CD640, self, c);
        KeyframeCurve::elapsed.set(ctx, c, 0.0f);
    }
}

// func_002CD0E0(selector, f12 left edge, f13 width): the arrows either side of the value field.
GUEST_FUNCTION_EU(0x002CD0E0, 0x110, func_002CD0E0) {
    u32 s = arg<0>(ctx);
    f32 left = arg_f<0>(ctx), width = arg_f<1>(ctx), gap = ld_f(ctx, arrow_selector_gap);
    u32 l = arrow_selector_arrow(ctx, s, 0), r = arrow_selector_arrow(ctx, s, 1);
    // Each arrow overlaps the field by the gap. With gap 4, left 100, width 60 and an arrow 16
    // wide, the left arrow starts at 4 + 100 - 16 = 88 and the right at 100 - 4 + 60 = 156; the
    // centre becomes 130.
    st_f(ctx, l + 32, fsub(fadd(gap, left), ld_f(ctx, l + 164)));
    arrow_selector_refresh(ctx, l, self);
    st_f(ctx, r + 32, fadd(fsub(left, gap), width));
    arrow_selector_refresh(ctx, r, self);
    call(ctx, func_002CD4D0, self, s);
    ArrowSelector::centre.set(ctx, s, fadd(left, fdiv(width, 2.0f)));
}

// func_002CCDC0(selector, current row key, pressed buttons, f12 fade level).
GUEST_FUNCTION_EU(0x002CCDC0, 0x320, func_002CCDC0) {
    u32 s = arg<0>(ctx), current = arg<1>(ctx), pressed = arg<2>(ctx);
    f32 fade = arg_f<0>(ctx);
    bool focused = ld<u32>(ctx, s + ArrowSelector::row_key()) == current;
    bool enabled = ArrowSelector::arrows_enabled.get(ctx, s) != 0;
    f32 period = ld_f(ctx, arrow_selector_period);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 a = arrow_selector_arrow(ctx, s, i), c = arrow_selector_curve(s, i);
        // Rewinding at the end of the period makes the bounce repeat. The sprite takes the x left
        // by the previous update, as the curve is stepped only afterwards.
        if (!(KeyframeCurve::elapsed.get(ctx, c) < period)) KeyframeCurve::elapsed.set(ctx, c, 0.0f);
        st_f(ctx, a + 32, KeyframeCurve::x.get(ctx, c));
        arrow_selector_refresh(ctx, a, self);
        if (focused && enabled) {
            ctx->fpr[12] = ld_f(ctx, default_draw_step);
            call(ctx, func_001F1AB0, self, c);
        }
    }
    // Arrows are shown or hidden only when the focus changes. A focused selector with disabled
    // arrows takes the hiding branch too.
    if (ArrowSelector::focused.get(ctx, s) != (focused ? 1 : 0)) {
        ArrowSelector::focused.set(ctx, s, focused ? 1 : 0);
        for (u32 i = 0; i < 2; ++i) {
            poll(ctx);
            u32 a = arrow_selector_arrow(ctx, s, i), c = arrow_selector_curve(s, i);
            if (focused && enabled) {
                vcall(ctx, a, 8, 40, self);
                KeyframeCurve::elapsed.set(ctx, c, 0.0f);
            } else {
                vcall(ctx, a, 8, 44, self);
                KeyframeCurve::elapsed.set(ctx, c, 0.0f);
                Frame f(ctx, 0x20);
                u32 at = f.at(0x10);
                st_f(ctx, at + 0, KeyframeCurve::x.get(ctx, c));
                st_f(ctx, at + 4, KeyframeCurve::y.get(ctx, c));
                st_f(ctx, at + 8, KeyframeCurve::z.get(ctx, c));
                st_f(ctx, at + 12, 1.0f);
                call(ctx, func_0014E770, self, a, at);
            }
        }
    }
    u32 frames = ld<u32>(ctx, s + ArrowSelector::frames()) + 1;
    st<u32>(ctx, s + ArrowSelector::frames(), frames);
    if (focused) {
        bool stepped = true;
        if ((pressed & 0x20) != 0) {
            vcall(ctx, s, 208, 32, self);  // right wins over left
        } else if ((pressed & 0x80) != 0) {
            vcall(ctx, s, 208, 36, self);
        } else {
            stepped = false;
        }
        u32 range = ld<u32>(ctx, s + ArrowSelector::range());
        f32 lo = SelectorRange::minimum.get(ctx, range), hi = SelectorRange::maximum.get(ctx, range);
        // Limits the sound of a held button to every third update: after the reset the counter
        // reads 1, 2, then 3. A range of one value (0 to 0) has no width and makes no sound.
        if (stepped && cvt_w_s(fsub(hi, lo)) != 0 && ld<u32>(ctx, s + ArrowSelector::frames()) >= 3) {
            st<u32>(ctx, s + ArrowSelector::frames(), 0);
            f32 v = SelectorRange::value.get(ctx, range);
            // The value is read after the step: without wrap, a selector standing at either end is
            // silent, while a wrapping one sounds there too.
            if (SelectorRange::wrap.get(ctx, range) != 0 || (v != hi && v != lo)) ms_sound(ctx, 1, self);
        }
    }
    // Only levels strictly between 0 and 1 are written; at exactly 0 or 1 the alpha keeps its last
    // value.
    if (fade > 0.0f && fade < 1.0f) {
        for (u32 i = 0; i < 2; ++i) {
            poll(ctx);
            u32 a = arrow_selector_arrow(ctx, s, i);
            ctx->fpr[12] = fade;
            call(ctx, func_00162CD0, self, a + 192);
            arrow_selector_refresh(ctx, a, self);
        }
    }
}

// func_002CD740(selector, f12 left arrow x, f13 y): moves both arrows, keeping their spacing.
GUEST_FUNCTION_EU(0x002CD740, 0x100, func_002CD740) {
    u32 s = arg<0>(ctx);
    f32 x = arg_f<0>(ctx), y = arg_f<1>(ctx);
    u32 l = arrow_selector_arrow(ctx, s, 0), r = arrow_selector_arrow(ctx, s, 1);
    f32 lx = ld_f(ctx, l + 32), rx = ld_f(ctx, r + 32);
    // The centre moves by the same offset as the left arrow. With arrows at 88 and 156 and the
    // centre at 130, a new x of 100 gives 100, 168 and 142.
    ArrowSelector::centre.set(ctx, s, fadd(fsub(x, lx), ArrowSelector::centre.get(ctx, s)));
    const f32 to[2] = {x, fadd(x, fsub(rx, lx))};
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 a = i == 0 ? l : r;
        st_f(ctx, a + 32, to[i]);
        st_f(ctx, a + 36, y);
        arrow_selector_refresh(ctx, a, self);
    }
    call(ctx, func_002CD4D0, self, s);
}

}  // namespace guest
