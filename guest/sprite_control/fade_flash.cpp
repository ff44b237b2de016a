// Fade and flash control: fades to and from black or white through a screen fade, and a
// full-screen flash whose alpha blinks, pulses or fades down over a timed pattern, in frame
// units of 1/60 second.
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE2(func_0014CE00, 0x0014CE00, 0x0014D010);  // coloured element reset
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // ColourRGBA alpha
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // ScreenFade done
GUEST_DECLARE_EU(func_00172DE0);  // ScreenFade step
GUEST_DECLARE_EU(func_00172FD0);  // fade in from white
GUEST_DECLARE_EU(func_00173150);  // fade out to white
GUEST_DECLARE_EU(func_00173230);  // fade in from black
GUEST_DECLARE_EU(func_00173310);  // fade out to black
GUEST_DECLARE_EU(func_00173380);  // ScreenFade init
GUEST_DECLARE2(func_0030D370, 0x0030D370, 0x00312270);  // the flash pattern step

namespace {

void fade_flash_switch(GuestContext* ctx, u32 root, u32 self, u32 on) { vcall(ctx, root, 16, 28, self, on); }
void fade_flash_apply(GuestContext* ctx, u32 o, u32 self) {
    vcall(ctx, o + FadeFlashControl::flash, 8, FadeFlashControl::slot_apply, self);
}

// The current scene part: the system object's scene holder + 672, or 0 without one.
u32 fade_flash_scene_part(GuestContext* ctx, u32 self) {
    u32 holder = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    return holder != 0 ? holder + 672 : 0;
}

}  // namespace

GUEST_FUNCTION2(0x0030CCB0, 0x460, 0x00311B90, 0x460, func_0030CCB0) {
    u32 o = arg<0>(ctx);
    s32 code = arg<1, s32>(ctx);
    f32 seconds = arg_f<0>(ctx), rate = arg_f<1>(ctx);
    GuestFunction start = nullptr;
    switch (code) {
    case 0x100: start = func_00173310; break;
    case 0x101: start = func_00173230; break;
    case 0x200: start = func_00173150; break;
    case 0x201: start = func_00172FD0; break;
    default: break;
    }
    u32 fade = o + FadeFlashControl::fade;
    if (start != nullptr) {
        FadeFlashControl::fade_code.set(ctx, o, (u32)code);
        if (seconds != 0.0f) {
            call(ctx, start, self, fade, FadeFlashControl::scene_part.get(ctx, o), fdiv(1.0f, fmul(60.0f, seconds)));
        } else {
            call(ctx, start, self, fade, fade_flash_scene_part(ctx, self), 1.0f);
            call(ctx, func_00172DE0, self, fade, 1.0f);
        }
        return;
    }
    if (code < 0x300 || code > 0x302) return;
    FadeFlashControl::flash_code.set(ctx, o, (u32)code);
    FadeFlashControl::mode.set(ctx, o, (u32)code - 0x300 + 1);
    u32 e = o + FadeFlashControl::flash;
    FadeFlashControl::element_remaining.set(ctx, e, seconds != 0.0f ? fmul(60.0f, seconds) : fdiv(2.0f, rate));
    FadeFlashControl::element_rate.set(ctx, e, rate);
    FadeFlashControl::element_phase.set(ctx, e, 0.0f);
    call(ctx, func_00162CD0, self, o + FadeFlashControl::colour, 0.0f);
    fade_flash_apply(ctx, o, self);
    fade_flash_switch(ctx, FadeFlashControl::flash_root.get(ctx, o), self, 0);
}

GUEST_FUNCTION2(0x0030D110, 0x30, 0x00311FF0, 0x30, func_0030D110) {
    u32 o = arg<0>(ctx);
    st128(ctx, o + FadeFlashControl::colour, ld128(ctx, arg<1>(ctx)));
    fade_flash_apply(ctx, o, self);
}

GUEST_FUNCTION_EU(0x0030D140, 0x30, func_0030D140) {
    ret(ctx, vcall(ctx, FadeFlashControl::fade_root.get(ctx, arg<0>(ctx)), 16, 24, self));
}
// The Japanese one answers 0 while the flash element's entry answers 0.
GUEST_FUNCTION_JP(0x00312020, 0x50, func_0030D140) {
    u32 o = arg<0>(ctx);
    if (vcall(ctx, FadeFlashControl::flash_root.get(ctx, o), 16, 24, self) == 0) return ret(ctx, 0);
    ret(ctx, vcall(ctx, FadeFlashControl::fade_root.get(ctx, o), 16, 24, self));
}

GUEST_FUNCTION2(0x0030D170, 0x40, 0x00312070, 0x40, func_0030D170) {
    u32 o = arg<0>(ctx);
    vcall(ctx, o + FadeFlashControl::fade, FadeFlashControl::fade_vtable.offset - FadeFlashControl::fade, 12, self);
    vcall(ctx, o + FadeFlashControl::flash, 8, FadeFlashControl::slot_pass, self);
}

GUEST_FUNCTION2(0x0030D1B0, 0xE0, 0x003120B0, 0xE0, func_0030D1B0) {
    u32 o = arg<0>(ctx);
    f32 t = arg_f<0>(ctx);
    u32 fade = o + FadeFlashControl::fade;
    call(ctx, func_00172DE0, self, fade, t);
    u32 code = FadeFlashControl::fade_code.get(ctx, o);
    if (code == 0x200 || code == 0x100) {
        u32 done = call(ctx, func_00172D40, self, fade) != 0 ? 1 : 0;
        fade_flash_switch(ctx, FadeFlashControl::fade_root.get(ctx, o), self, done);
    } else if (code == 0x201 || code == 0x101) {
        fade_flash_switch(ctx, FadeFlashControl::fade_root.get(ctx, o), self, 0);
    }
    call(ctx, func_0030D370, self, o + FadeFlashControl::flash, t);
}

GUEST_FUNCTION2(0x0030D290, 0xE0, 0x00312190, 0xE0, func_0030D290) {
    u32 o = arg<0>(ctx);
    u32 part = arg<1>(ctx);
    f32 depth = arg_f<0>(ctx);
    FadeFlashControl::scene_part.set(ctx, o, part);
    call(ctx, func_00173380, self, o + FadeFlashControl::fade);
    call(ctx, func_0014E7A0, self, o + FadeFlashControl::fade_element, depth);
    FadeFlashControl::fade_code.set(ctx, o, 0);
    call(ctx, func_0014CE00, self, o + FadeFlashControl::flash);
    const f32 white[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    for (u32 i = 0; i < 4; ++i) {  // no poll: four floats
        st_f(ctx, o + FadeFlashControl::colour + 4 * i, white[i]);
    }
    FadeFlashControl::flash_x.set(ctx, o, 0.0f);
    FadeFlashControl::flash_y.set(ctx, o, 0.0f);
    call(ctx, func_0014E7A0, self, o + FadeFlashControl::flash, depth);
    FadeFlashControl::width.set(ctx, o, 512.0f);
    FadeFlashControl::height.set(ctx, o, 512.0f);
    fade_flash_apply(ctx, o, self);
    vcall(ctx, o + FadeFlashControl::flash, 8, FadeFlashControl::slot_attach, self, part);
    fade_flash_switch(ctx, FadeFlashControl::flash_root.get(ctx, o), self, 1);
    FadeFlashControl::mode.set(ctx, o, 0);
    FadeFlashControl::flash_code.set(ctx, o, 0);
}

// The flash pattern over the flash element: the remaining time runs down (its end switches the
// element off), the phase turns over every 2.0 and the alpha follows the mode. On the step that
// ends the pattern the alpha is 0.
GUEST_FUNCTION2(0x0030D370, 0x1D0, 0x00312270, 0x1D0, func_0030D370) {
    u32 e = arg<0>(ctx);
    f32 t = arg_f<0>(ctx);
    if (FadeFlashControl::element_mode.get(ctx, e) == 0) return;
    f32 remaining = FadeFlashControl::element_remaining.get(ctx, e);
    if (remaining > 0.0f) {
        remaining = fsub(remaining, t);
        FadeFlashControl::element_remaining.set(ctx, e, remaining);
        if (remaining <= 0.0f) {
            fade_flash_switch(ctx, FadeFlashControl::element_root.get(ctx, e), self, 1);
            FadeFlashControl::element_mode.set(ctx, e, 0);
        }
    }
    u32 mode = FadeFlashControl::element_mode.get(ctx, e);
    f32 alpha = 0.0f;
    if (mode >= 1 && mode <= 3) {
        f32 x = fadd(FadeFlashControl::element_phase.get(ctx, e), fmul(FadeFlashControl::element_rate.get(ctx, e), t));
        if (x >= 2.0f) x = fsub(x, 2.0f);
        FadeFlashControl::element_phase.set(ctx, e, x);
        if (mode == 3) {
            alpha = fsub(1.0f, fdiv(x, 2.0f));
        } else if (mode == 2) {
            alpha = x <= 1.0f ? x : fsub(2.0f, x);
        } else {
            alpha = x < 1.0f ? 1.0f : 0.0f;
        }
    }
    call(ctx, func_00162CD0, self, e + FadeFlashControl::element_colour, alpha);
    vcall(ctx, e, 8, FadeFlashControl::slot_apply, self);
}

}  // namespace guest
