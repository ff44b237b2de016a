// The level slider: a value selector whose 0 to 100 value is a knob on a bar between the arrows.
#include "guest/menu_screens/arrow_selector.h"
#include "guest/menu_screens/menu_screens.h"

namespace guest {

GUEST_DECLARE(func_00100530);  // game-heap array allocation
GUEST_DECLARE(func_00102580);  // object array construction
GUEST_DECLARE(func_001022C0);  // object array delete
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // normal alpha blending
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE2(func_002CD1F0, 0x002CD1F0, 0x002D0470);  // selector init
GUEST_DECLARE_EU(func_002CCDC0);  // selector update
GUEST_DECLARE_EU(func_002CD0E0);  // selector place
GUEST_DECLARE_EU(func_002CD740);  // selector move

namespace {
constexpr DataAddr slider_bar_picture{0x004FFCF8, 0x00506B00}, slider_knob_picture{0x004FFCFC, 0x00506B04};
// Stride in bytes of one sprite. The arrow pair and the bar and knob pair are both arrays of this
// stride, so one size serves both accessors below.
constexpr u32 slider_sprite = 384;

// Index 0 is the bar and index 1 the knob, side by side in one array. The address is valid only
// between func_002CB970, which stores it, and func_002CBFE0, which clears it.
KV_INLINE u32 slider_part(GuestContext* ctx, u32 s, u32 i) { return SliderSelector::bar.get(ctx, s) + slider_sprite * i; }
KV_INLINE u32 slider_arrow(GuestContext* ctx, u32 s, u32 i) {
    return ld<u32>(ctx, s + ArrowSelector::arrows()) + slider_sprite * i;
}
KV_INLINE void slider_refresh(GuestContext* ctx, u32 sprite, u32 ra) { vcall(ctx, sprite, 8, 36, ra); }
// The answer comes from the object whose address the sprite holds at +12, not from the sprite
// itself; zero means not ready.
KV_INLINE u32 slider_ready(GuestContext* ctx, u32 sprite, u32 ra) {
    return vcall(ctx, ld<u32>(ctx, sprite + 12), 16, 24, ra);
}
}  // namespace

GUEST_FUNCTION2(0x002CC040, 0x90, 0x002CF2C0, 0x90, func_002CC040) {
    u32 s = arg<0>(ctx);
    arrow_selector_construct(ctx, s, self);
    // Written after the base construction, so the slider's table is the one left in place. The bar
    // stays 0 until func_002CB970 builds the sprites.
    ArrowSelector::vtable.set(ctx, s, SliderSelector::vt_slider);
    SliderSelector::bar.set(ctx, s, 0);
    ret(ctx, s);
}

// func_002CBDF0(slider): the knob 6 pixels right of the bar's x plus 1.12 per value.
GUEST_FUNCTION2(0x002CBDF0, 0x70, 0x002CF070, 0x70, func_002CBDF0) {
    u32 s = arg<0>(ctx);
    u32 knob = slider_part(ctx, s, 1);
    f32 value = SelectorRange::value.get(ctx, ld<u32>(ctx, s + ArrowSelector::range()));
    // With the bar at x 200, value 0 puts the knob at 206, value 50 at 262 and value 100 at 318.
    // The bar's x must therefore be final before this runs.
    st_f(ctx, knob + 32, fadd(fadd(6.0f, ld_f(ctx, slider_part(ctx, s, 0) + 32)), fmul(value, 1.12f)));
    slider_refresh(ctx, knob, self);
}

GUEST_FUNCTION2(0x002CBE60, 0x70, 0x002CF0E0, 0x70, func_002CBE60) {
    u32 s = arg<0>(ctx);
    vcall(ctx, slider_arrow(ctx, s, 0), 8, 44, self);
    vcall(ctx, slider_arrow(ctx, s, 1), 8, 44, self);
    vcall(ctx, slider_part(ctx, s, 0), 8, 44, self);
    vcall(ctx, slider_part(ctx, s, 1), 8, 44, self);
}

// Unlike func_002CBE60, this reaches only the bar and the knob and leaves the arrows alone.
GUEST_FUNCTION2(0x002CBED0, 0x50, 0x002CF150, 0x50, func_002CBED0) {
    u32 s = arg<0>(ctx);
    vcall(ctx, slider_part(ctx, s, 0), 8, 40, self);
    vcall(ctx, slider_part(ctx, s, 1), 8, 40, self);
}

// Ready when the arrows, the bar and the knob all are; the first that is not ends the query.
GUEST_FUNCTION2(0x002CBF20, 0xC0, 0x002CF1A0, 0xC0, func_002CBF20) {
    u32 s = arg<0>(ctx);
    const u32 sprites[4] = {slider_arrow(ctx, s, 0), slider_arrow(ctx, s, 1), slider_part(ctx, s, 0), slider_part(ctx, s, 1)};
    for (u32 sprite : sprites) {  // no poll: four sprites
        if (slider_ready(ctx, sprite, self) == 0) {
            ret(ctx, 0);
            return;
        }
    }
    ret(ctx, 1);
}

GUEST_FUNCTION2(0x002CBFE0, 0x60, 0x002CF260, 0x60, func_002CBFE0) {
    u32 s = arg<0>(ctx);
    call(ctx, func_001004B0, self, ld<u32>(ctx, s + ArrowSelector::range()));
    st<u32>(ctx, s + ArrowSelector::range(), 0);
    call(ctx, func_001022C0, self, ld<u32>(ctx, s + ArrowSelector::arrows()), rel(0x0014E280u, 0x0014E490u));
    st<u32>(ctx, s + ArrowSelector::arrows(), 0);
    // One array delete covers both the bar and the knob, so the knob must not be released
    // separately. Each pointer is zeroed once its block is gone, so no stale address stays in the
    // slider.
    call(ctx, func_001022C0, self, SliderSelector::bar.get(ctx, s), rel(0x0014E280u, 0x0014E490u));
    SliderSelector::bar.set(ctx, s, 0);
}

// func_002CB970(slider, row, address of the widget, address of the picture table).
GUEST_FUNCTION2(0x002CB970, 0x150, 0x002CEBF0, 0x150, func_002CB970) {
    u32 s = arg<0>(ctx), row = arg<1>(ctx) & 0xFFFF, widget_at = arg<2>(ctx), pictures_at = arg<3>(ctx);
    // The selector level comes first: the arrows used at the end of this function are not built
    // here.
    call(ctx, func_002CD1F0, self, s, row + 1, 101u, widget_at, pictures_at, 1u);
    u32 bytes = 2 * slider_sprite + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    if (block == 0) fatal(ctx, "func_002CB970: no memory for %u bytes", bytes);
    // The slider keeps the address the array construction returns, not the raw block, which is 2 *
    // 384 + 16 = 784 bytes.
    SliderSelector::bar.set(ctx, s, call(ctx, func_00102580, self, block, rel(0x0014E400u, 0x0014E610u), rel(0x0014E280u, 0x0014E490u), slider_sprite, 2u));
    u32 widget = ld<u32>(ctx, widget_at), table = ld<u32>(ctx, pictures_at);
    u32 size = vcall(ctx, widget, 56, 140, self);
    // Read before the next call on the widget, so nothing that call writes can change the width.
    f32 width = ld_f(ctx, size);
    u32 pos = vcall(ctx, widget, 56, 132, self);
    Frame f(ctx, 0x20);
    u32 p = f.at(0x10);
    // The x is the middle of the widget: position 100 and width 400 give 300. Both sprites share
    // it at first.
    st_f(ctx, p + 0, fadd(ld_f(ctx, pos), fmul(0.5f, width)));
    st_f(ctx, p + 4, 0.0f);
    st_f(ctx, p + 8, 1500.0f);
    st_f(ctx, p + 12, 1.0f);
    const u32 numbers[2] = {slider_bar_picture, slider_knob_picture};
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 sprite = slider_part(ctx, s, i);
        vcall(ctx, sprite, 8, 20, self);
        // The picture number is read from guest memory and picks a 64-byte record: number 3 lies
        // at table + 192.
        u32 picture = table + 64 * ld<u32>(ctx, numbers[i]);
        st<u32>(ctx, sprite + 160, picture);
        // One less than the picture's size: a picture 64 wide gives 63. The same pair serves as
        // the sprite's size and as the second corner of the rectangle that starts at 0, 0.
        f32 w = fsub(cvt_s_w(ld<u16>(ctx, picture + 52)), 1.0f), h = fsub(cvt_s_w(ld<u16>(ctx, picture + 54)), 1.0f);
        u32 item = ld<u32>(ctx, widget + 140) + 528 * row;
        f32 y = fadd(ld_f(ctx, item + 36), fmul(0.5f, ld_f(ctx, item + 168)));
        u32 again = vcall(ctx, widget, 56, 132, self);
        // The row's middle, raised by 4 and taken relative to the widget's y. A row at y 200 with
        // height 20 has its middle at 210; with the widget at y 50 the result is 156.
        st_f(ctx, p + 4, fsub(fsub(y, 4.0f), ld_f(ctx, again + 4)));
        call(ctx, func_0014E770, self, sprite, p);
        st_f(ctx, sprite + 164, w);
        st_f(ctx, sprite + 168, h);
        st_f(ctx, sprite + 172, 0.0f);
        st_f(ctx, sprite + 176, 0.0f);
        st_f(ctx, sprite + 180, w);
        st_f(ctx, sprite + 184, h);
        // Alpha starts at 0, so the bar and knob stay invisible until func_002CB860 passes a fade
        // above 0.
        ctx->fpr[12] = 0.0f;
        call(ctx, func_00162CD0, self, sprite + 192);
        call(ctx, func_0014E900, self, sprite);
        vcall(ctx, sprite, 8, 40, self);
    }
    u32 bar = slider_part(ctx, s, 0), knob = slider_part(ctx, s, 1);
    // Both sprites were placed with the same depth, so the knob's is moved by 10 to separate it
    // from the bar.
    ctx->fpr[12] = fadd(ld_f(ctx, knob + 40), 10.0f);
    call(ctx, func_0014E7A0, self, knob);
    slider_refresh(ctx, bar, self);
    slider_refresh(ctx, knob, self);
    // 1972 is 30 * 64 + 52, the width field of picture 30; here the full width is taken, without
    // the subtraction of 1.
    ArrowSelector::widest.set(ctx, s, cvt_s_w(ld<u16>(ctx, table + 1972)));
    f32 middle = fadd(ld_f(ctx, bar + 36), fdiv(ld_f(ctx, bar + 168), 2.0f));
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 a = slider_arrow(ctx, s, i);
        // Centres each arrow vertically on the bar: a bar at y 156 with height 15 has its middle
        // at 163.5, so an arrow 31 high goes to y 148.
        st_f(ctx, a + 36, fsub(middle, fdiv(ld_f(ctx, a + 168), 2.0f)));
    }
}

GUEST_FUNCTION2(0x002CB860, 0xC0, 0x002CEAE0, 0xC0, func_002CB860) {
    u32 s = arg<0>(ctx);
    f32 fade = arg_f<0>(ctx);
    call(ctx, func_002CCDC0, self, s, arg<1>(ctx), arg<2>(ctx));  // f12 passes on unchanged
    // A fade of 0 or less, or above 1, leaves the bar and knob with the alpha they had; it does
    // not hide them.
    if (fade > 0.0f && fade <= 1.0f) {
        for (u32 i = 0; i < 2; ++i) {
            poll(ctx);
            u32 sprite = slider_part(ctx, s, i);
            // Loaded again on each pass, since the calls in the loop may overwrite the float
            // argument register.
            ctx->fpr[12] = fade;
            call(ctx, func_00162CD0, self, sprite + 192);
            slider_refresh(ctx, sprite, self);
        }
    }
}

GUEST_FUNCTION2(0x002CB920, 0x50, 0x002CEBA0, 0x50, func_002CB920) {
    u32 s = arg<0>(ctx);
    call(ctx, func_002CD0E0, self, s);  // f12, f13 pass on unchanged
    u32 bar = slider_part(ctx, s, 0);
    // Centre 320 and bar width 127 give x 256.5. Only the bar moves here; the knob keeps its old x
    // until func_002CBDF0 derives it from the bar again.
    st_f(ctx, bar + 32, fsub(ArrowSelector::centre.get(ctx, s), fdiv(ld_f(ctx, bar + 164), 2.0f)));
}

// func_002CBD40(slider, f12 x, f13 y): the bar and knob follow the arrows by the distance they
// moved (requested minus recorded, the arrows' own way).
GUEST_FUNCTION2(0x002CBD40, 0xB0, 0x002CEFC0, 0xB0, func_002CBD40) {
    u32 s = arg<0>(ctx);
    f32 x = arg_f<0>(ctx), y = arg_f<1>(ctx);
    u32 left = slider_arrow(ctx, s, 0);
    // Taken before func_002CD740 moves the arrows; read afterwards, the old position would be lost
    // and the distance wrong. An arrow at x 100 asked to go to 120 gives dx 20.
    f32 x0 = ld_f(ctx, left + 32), y0 = ld_f(ctx, left + 36);
    call(ctx, func_002CD740, self, s);
    f32 dx = fsub(x, x0), dy = fsub(y, y0);
    u32 bar = slider_part(ctx, s, 0), knob = slider_part(ctx, s, 1);
    st_f(ctx, bar + 32, fadd(ld_f(ctx, bar + 32), dx));
    st_f(ctx, bar + 36, fadd(ld_f(ctx, bar + 36), dy));
    // The knob gets only the vertical shift, because its x depends on the bar's x and the value,
    // as func_002CBDF0 computes it.
    st_f(ctx, knob + 36, fadd(ld_f(ctx, knob + 36), dy));
    vcall(ctx, s, 208, 44, self);
    slider_refresh(ctx, bar, self);
    slider_refresh(ctx, knob, self);
}

}  // namespace guest
