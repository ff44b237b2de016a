// The screen fade: one coloured rectangle over the screen whose colour moves from a start colour
// to a target colour, stepped once per frame; and the entries through which the vtables of a
// fade holder's parts reach the holder's methods.
#include "guest/engine/engine.h"
#include "guest/object_lists/object_lists.h"

namespace guest {

// Blends a colour between two endpoints by a progress value and hands the result to a rectangle
// element embedded in the fade. A fade is constructed by func_00178800, fitted to the screen by
// func_00173380, launched by one of four starts, advanced by func_00172DE0 and asked for
// completion through func_00172D40. The element keeps its own copy of rectangle and colour, so a
// change to the fade's fields reaches it through object_lists_fade_refresh. The entries at the end
// turn the address of a holder's part into the holder's address before jumping on.
GUEST_DECLARE2(func_0014CFE0, 0x0014CFE0, 0x0014D1F0);  // rectangle element constructor
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw-entry readiness
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);  // colour red
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);  // colour green
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);  // colour blue
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha

namespace {
constexpr f32 screen_fade_depth = 16777210.0f;
// Readiness is tested for equality with this value, so any other state, including a requested
// detach (2 in the holder's code), counts as not attached.
constexpr u32 screen_fade_attached = 1;
}  // namespace

// The 8 is where the element keeps its vtable pointer: 64 + 8 is the fade's word 72.
static u32 screen_fade_element_call(GuestContext* ctx, u32 fade, u32 slot, u32 ra, u32 a1 = 0) {
    return vcall(ctx, fade + ScreenFade::element, 8, slot, ra, a1);
}

static void screen_fade_colour(GuestContext* ctx, u32 at, f32 r, f32 g, f32 b, f32 a) {
    st_f(ctx, at, r);
    st_f(ctx, at + 4, g);
    st_f(ctx, at + 8, b);
    st_f(ctx, at + 12, a);
}

// The element takes the screen rectangle and the current colour.
void object_lists_fade_refresh(GuestContext* ctx, u32 fade, u32 ra) {
    // The fade stores edges while the element wants origin and size: left 10 and right 650 become
    // x 10 and width 640.
    f32 left = ScreenFade::left.get(ctx, fade), top = ScreenFade::top.get(ctx, fade);
    ScreenFade::x.set(ctx, fade, left);
    ScreenFade::y.set(ctx, fade, top);
    ScreenFade::width.set(ctx, fade, fsub(ScreenFade::right.get(ctx, fade), left));
    ScreenFade::height.set(ctx, fade, fsub(ScreenFade::bottom.get(ctx, fade), top));
    st128(ctx, fade + ScreenFade::element_colour, ld128(ctx, fade + ScreenFade::current_colour));
    // The apply slot runs last, once the rectangle and all four colour components are in place.
    screen_fade_element_call(ctx, fade, ScreenFade::element_apply, ra);
}

static bool screen_fade_element_attached(GuestContext* ctx, u32 fade, u32 ra) {
    return call(ctx, func_001419B0, ra, ScreenFade::element_root.get(ctx, fade)) == screen_fade_attached;
}

void object_lists_fade_show(GuestContext* ctx, u32 fade, u32 part, u32 ra) {
    // Refreshing before the attachment test means that showing an already attached fade still
    // updates its rectangle and colour.
    object_lists_fade_refresh(ctx, fade, ra);
    if (!screen_fade_element_attached(ctx, fade, ra))
        screen_fade_element_call(ctx, fade, ScreenFade::element_show, ra, part);
}

void object_lists_fade_hide(GuestContext* ctx, u32 fade, u32 ra) {
    if (screen_fade_element_attached(ctx, fade, ra)) screen_fade_element_call(ctx, fade, ScreenFade::element_hide, ra);
}

// The constructor leaves progress and step unwritten; they first get values in func_00173380 or in
// a start. The vtable is written twice, and the panel table is the one that remains.
GUEST_FUNCTION2(0x00178800, 0x90, 0x001796D0, 0x90, func_00178800) {
    u32 f = arg<0>(ctx);
    ScreenFade::vtable.set(ctx, f, ScreenFade::vt_class);
    screen_fade_colour(ctx, f + ScreenFade::target_colour, 0.0f, 0.0f, 0.0f, 1.0f);
    screen_fade_colour(ctx, f + ScreenFade::start_colour, 0.0f, 0.0f, 0.0f, 1.0f);
    screen_fade_colour(ctx, f + ScreenFade::current_colour, 0.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_0014CFE0, self, f + ScreenFade::element, 1u);
    ScreenFade::left.set(ctx, f, 0.0f);
    ScreenFade::top.set(ctx, f, 0.0f);
    ScreenFade::right.set(ctx, f, 0.0f);
    ScreenFade::bottom.set(ctx, f, 0.0f);
    ScreenFade::set_up.set(ctx, f, 0);
    ScreenFade::vtable.set(ctx, f, ScreenFade::vt_panel);
    ret(ctx, f);
}

GUEST_FUNCTION_EU(0x00173380, 0x130, func_00173380) {
    u32 f = arg<0>(ctx);
    // Current and target both become opaque black here, so func_00172D40 reports completion right
    // after set-up although progress is only 0.05.
    ScreenFade::step.set(ctx, f, 0.05f);
    ScreenFade::progress.set(ctx, f, 0.05f);
    screen_fade_colour(ctx, f + ScreenFade::current_colour, 0.0f, 0.0f, 0.0f, 1.0f);
    screen_fade_colour(ctx, f + ScreenFade::target_colour, 0.0f, 0.0f, 0.0f, 1.0f);
    u32 engine = ld<u32>(ctx, engine_object_ptr);
    s32 x = ld<s32>(ctx, engine + 48), y = ld<s32>(ctx, engine + 52);
    s32 w = ld<s32>(ctx, engine + 56), h = ld<s32>(ctx, engine + 60);
    ScreenFade::left.set(ctx, f, cvt_s_w(x));
    ScreenFade::top.set(ctx, f, cvt_s_w(y));
    // The sum is taken unsigned so that an overflow wraps instead of being undefined; x 0 and w
    // 640 give a right edge of 640.
    ScreenFade::right.set(ctx, f, cvt_s_w((s32)((u32)x + (u32)w)));
    ScreenFade::bottom.set(ctx, f, cvt_s_w((s32)((u32)y + (u32)h)));
    // Repeated calls refit the rectangle but run the element's set-up slot once, until the
    // holder's func_00172CA0 or its destructor clears the flag.
    if (ScreenFade::set_up.get(ctx, f) == 0) {
        screen_fade_element_call(ctx, f, ScreenFade::element_set_up, self);
        ScreenFade::set_up.set(ctx, f, 1);
    }
    call(ctx, func_0014E7A0, self, f + ScreenFade::element, screen_fade_depth);
    object_lists_fade_refresh(ctx, f, self);
}

GUEST_FUNCTION_EU(0x00172D00, 0x40, func_00172D00) {
    u32 h = arg<0>(ctx);
    call(ctx, func_00173380, self, ld<u32>(ctx, h));
    // The argument is a holder: its second word points to the element list, and 448 + 256 is the
    // holder's list_root field, 704. The 1 stored there is the layer that func_00172B40 turns into
    // draw list index 2.
    u32 root = ld<u32>(ctx, ld<u32>(ctx, h + 4) + 256);
    st<u32>(ctx, root + 4, 1);
}

// The four starts: from-colour into start and current, to-colour into target.
static void screen_fade_start(GuestContext* ctx, f32 from_rgb, f32 from_a, f32 to_rgb, f32 to_a, bool refresh,
                              u32 ra) {
    u32 f = arg<0>(ctx), part = arg<1>(ctx);
    f32 step = arg_f<0>(ctx);
    ScreenFade::progress.set(ctx, f, 0.0f);
    screen_fade_colour(ctx, f + ScreenFade::start_colour, from_rgb, from_rgb, from_rgb, from_a);
    screen_fade_colour(ctx, f + ScreenFade::current_colour, from_rgb, from_rgb, from_rgb, from_a);
    screen_fade_colour(ctx, f + ScreenFade::target_colour, to_rgb, to_rgb, to_rgb, to_a);
    ScreenFade::step.set(ctx, f, step);
    if (refresh) object_lists_fade_refresh(ctx, f, ra);
    // Going through the vtable matters for a fade inside a holder, because the holder's builder
    // replaces this word (16 + 388 = 404) with its own table.
    vcall(ctx, f, ScreenFade::vtable.offset, ScreenFade::slot_show, ra, part);
}

// In each of the four starts red, green and blue are the same at both ends, so only alpha moves:
// clear to white, white to clear, clear to black, black to clear.
GUEST_FUNCTION_EU(0x00172FD0, 0xE0, func_00172FD0) { screen_fade_start(ctx, 1.0f, 0.0f, 1.0f, 1.0f, true, self); }
GUEST_FUNCTION_EU(0x00173150, 0xE0, func_00173150) { screen_fade_start(ctx, 1.0f, 1.0f, 1.0f, 0.0f, true, self); }
GUEST_FUNCTION_EU(0x00173230, 0xE0, func_00173230) { screen_fade_start(ctx, 0.0f, 0.0f, 0.0f, 1.0f, true, self); }
GUEST_FUNCTION_EU(0x00173310, 0x70, func_00173310) { screen_fade_start(ctx, 0.0f, 1.0f, 0.0f, 0.0f, false, self); }

GUEST_FUNCTION_EU(0x00172DE0, 0x1F0, func_00172DE0) {
    u32 f = arg<0>(ctx);
    f32 factor = arg_f<0>(ctx);
    // With step 0.05 and factor 1 a fade takes about twenty calls; a larger factor shortens it in
    // proportion.
    f32 p = fadd(ScreenFade::progress.get(ctx, f), fmul(ScreenFade::step.get(ctx, f), factor));
    ScreenFade::progress.set(ctx, f, p);
    if (p < 1.0f) {
        // The order must match the component offsets 0, 4, 8 and 12, since index i picks both the
        // setter and the floats it blends.
        static constexpr GuestFunction setters[4] = {func_00162D00, func_00162CF0, func_00162CE0, func_00162CD0};
        for (u32 i = 0; i < 4; ++i) {
            poll(ctx);
            f32 s = ld_f(ctx, f + ScreenFade::start_colour + 4 * i);
            f32 t = ld_f(ctx, f + ScreenFade::target_colour + 4 * i);
            // Blending starts from the start colour, not the current one, so rounding does not
            // build up in the colour: alpha 1 to 0 at progress 0.25 gives 0.75.
            call(ctx, setters[i], self, f + ScreenFade::current_colour, fadd(s, fmul(p, fsub(t, s))));
        }
    } else {
        // Overshoot is cut to exactly 1 and the target copied whole, which the exact comparisons
        // in func_00172D40 rely on.
        ScreenFade::progress.set(ctx, f, 1.0f);
        st128(ctx, f + ScreenFade::current_colour, ld128(ctx, f + ScreenFade::target_colour));
    }
    object_lists_fade_refresh(ctx, f, self);
}

GUEST_FUNCTION2(0x00172D40, 0xA0, 0x00173A70, 0xA0, func_00172D40) {
    u32 f = arg<0>(ctx);
    bool same = true;
    for (u32 i = 0; i < 4 && same; ++i) {
        poll(ctx);
        same = ld_f(ctx, f + ScreenFade::current_colour + 4 * i) == ld_f(ctx, f + ScreenFade::target_colour + 4 * i);
    }
    // Equal colours are enough, so a fade whose two ends match is finished before its first step.
    ret(ctx, same || ScreenFade::progress.get(ctx, f) == 1.0f ? 1 : 0);
}

GUEST_FUNCTION_EU(0x001730B0, 0xA0, func_001730B0) { object_lists_fade_show(ctx, arg<0>(ctx), arg<1>(ctx), self); }

GUEST_FUNCTION_EU(0x001734B0, 0x50, func_001734B0) { object_lists_fade_hide(ctx, arg<0>(ctx), self); }

// ---- Entries of a fade holder's parts ---------------------------------------------------------------
// Each adds the offset word of the part it is entered with to the register, subtracts the part's
// offset in the holder and goes on in the holder's method.
static void screen_fade_entry(GuestContext* ctx, Reg r, u32 word, u32 part, GuestFunction body) {
    u32 v = reg(ctx, r);
    // For func_00173500 the register holds holder + 16, and 16 + 400 is the holder's fade_offset;
    // with 0 there, subtracting 16 yields the holder. Unsigned arithmetic lets a negative offset
    // word wrap correctly.
    set_reg(ctx, r, v + ld<u32>(ctx, v + word) - part);
    jump(ctx, body);
}

GUEST_FUNCTION_EU(0x00173500, 0x10, func_00173500) { screen_fade_entry(ctx, A0, 400, 16, func_00172750); }
GUEST_FUNCTION_EU(0x00173510, 0x10, func_00173510) { screen_fade_entry(ctx, A0, 400, 16, func_001726B0); }
// Root object part: 420 + 20 is root_offset, 440.
GUEST_FUNCTION_EU(0x00173520, 0x10, func_00173520) { screen_fade_entry(ctx, A0, 20, 420, func_00172810); }
GUEST_FUNCTION_EU(0x00173530, 0x10, func_00173530) { screen_fade_entry(ctx, A0, 20, 420, func_00172750); }
GUEST_FUNCTION_EU(0x00173540, 0x10, func_00173540) { screen_fade_entry(ctx, A0, 20, 420, func_00172CA0); }
GUEST_FUNCTION_EU(0x00173550, 0x10, func_00173550) { screen_fade_entry(ctx, A0, 20, 420, func_00172860); }
// List part: 448 + 280 is list_offset, 728. This entry adjusts A1 because func_001727A0 takes the
// result address first and the holder second.
GUEST_FUNCTION_EU(0x00173560, 0x10, func_00173560) { screen_fade_entry(ctx, A1, 280, 448, func_001727A0); }
GUEST_FUNCTION_EU(0x00173570, 0x10, func_00173570) { screen_fade_entry(ctx, A0, 280, 448, func_001727D0); }
GUEST_FUNCTION_EU(0x00173580, 0x10, func_00173580) { screen_fade_entry(ctx, A0, 280, 448, func_00172810); }
GUEST_FUNCTION_EU(0x00173590, 0x10, func_00173590) { screen_fade_entry(ctx, A0, 280, 448, func_00172CA0); }
GUEST_FUNCTION_EU(0x001735A0, 0x10, func_001735A0) { screen_fade_entry(ctx, A0, 280, 448, func_00172860); }
// Stream part: 736 + 416 is stream_offset, 1152.
GUEST_FUNCTION_EU(0x001735B0, 0x10, func_001735B0) { screen_fade_entry(ctx, A0, 416, 736, func_00172A40); }
GUEST_FUNCTION_EU(0x001735C0, 0x10, func_001735C0) { screen_fade_entry(ctx, A0, 416, 736, func_00172860); }

}  // namespace guest
