// The clash panels' artwork sprites built from layout records, the charge panel (four buttons
// fill a gauge whose filling button becomes a prompt for the lane; two turning and cycling
// decorations) and the countdown panel (one timer counted down from just under 11, shown as a
// digit).
#include "guest/frame_core/frame_core.h"
#include "guest/option_classes/clash_display.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

// Builds the panels' sprites from layout records and runs the charge and countdown panels frame by
// frame. Each panel's set-up must come first: it creates the sprite array, starts the slides and
// fades, and fills the RangeTimers that the frame functions read. A frame function steps the
// sprite animations, advances its timers and rewrites texture rectangles when a timer's whole part
// changes. The charge panel hands out its result as a pending button, the countdown panel by
// raising its task step.
GUEST_DECLARE(func_00100530);                           // array allocation
GUEST_DECLARE(func_00102580);                           // array construction
GUEST_DECLARE(func_00138DE0);                           // the pad state
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // a port's buttons
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // normal alpha blending
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE2(func_002DD740, 0x002DD740, 0x002E1D70);  // mirror u
GUEST_DECLARE2(func_002DD720, 0x002DD720, 0x002E1D50);  // mirror v
GUEST_DECLARE2(func_002DDB00, 0x002DDB00, 0x002E2140);  // animations running
GUEST_DECLARE2(func_002DD510, 0x002DD510, 0x002E1B40);  // animate between two vectors
GUEST_DECLARE2(func_002DD4C0, 0x002DD4C0, 0x002E1AF0);  // animate between two values
GUEST_DECLARE_EU(func_001B5CF0);                        // sound effect on a slot
GUEST_DECLARE_EU(func_00356F80);
GUEST_DECLARE_EU(func_003574D0);
GUEST_DECLARE_EU(func_00358340);

namespace {

namespace Lay = SpriteLayoutRecord;
namespace Spr = PanelSprite;
namespace Rt = RangeTimer;
constexpr u32 clash_gauges_sprite_ctor = 0x002DDF90, clash_gauges_sprite_dtor = 0x002DDE80;
constexpr u32 clash_gauges_press_floor = 0x004FFFEC, clash_gauges_required = 0x004BB320;
// Entries are pairs of signed halfwords, u then v, four bytes each. The ten digit entries end
// exactly where the three frame entries begin.
constexpr u32 clash_gauges_frame_origins = 0x00414058, clash_gauges_digit_origins = 0x00414030;

f32 clash_gauges_ft(GuestContext* ctx) { return ld_f(ctx, default_draw_step); }
f32 clash_gauges_hf(GuestContext* ctx, u32 at) { return (f32)ld<s16>(ctx, at); }

void clash_gauges_apply(GuestContext* ctx, u32 sprite, u32 ra) { vcall(ctx, sprite, Spr::vptr.offset, Spr::slot_apply, ra); }

// A sprite's texture rectangle moved to a new origin, its size kept.
void clash_gauges_retexture(GuestContext* ctx, u32 s, u32 origin, u32 ra) {
    // Absolute differences, so a rectangle with u1 below u0 still yields a positive size. With u
    // from 64 to 96 and a new origin of 128, the result is 128 to 160.
    f32 w = fabs_(fsub(Spr::u1.get(ctx, s), Spr::u0.get(ctx, s)));
    f32 h = fabs_(fsub(Spr::v1.get(ctx, s), Spr::v0.get(ctx, s)));
    f32 u = clash_gauges_hf(ctx, origin), v = clash_gauges_hf(ctx, origin + 2);
    Spr::u0.set(ctx, s, u);
    Spr::v0.set(ctx, s, v);
    Spr::u1.set(ctx, s, fadd(u, w));
    Spr::v1.set(ctx, s, fadd(v, h));
    clash_gauges_apply(ctx, s, ra);
}

// An upward step; at the upper bound the timer wraps or stops a unit below it.
void clash_gauges_step_up(GuestContext* ctx, u32 t, bool whole_stop) {
    f32 v = Rt::value.get(ctx, t);
    // Kept before the step so that clash_gauges_whole_changed can compare the two values
    // afterwards.
    Rt::previous.set(ctx, t, v);
    v = fadd(v, fmul(Rt::rate.get(ctx, t), clash_gauges_ft(ctx)));
    f32 up = Rt::upper.get(ctx, t);
    // Reaching the bound exactly counts as passing it. Without wrap, an upper bound of 6 stops the
    // value at 5; with wrap, 4.1 in the range 0 to 4 becomes 0.1. One range is subtracted, so a
    // single step must be shorter than the range.
    if (!(v < up)) {
        if (Rt::wrap.get(ctx, t) == 0) v = whole_stop ? clash_trunc_f(fsub(up, 1.0f)) : fsub(up, 1.0f);
        else v = fsub(v, fsub(up, Rt::lower.get(ctx, t)));
    }
    Rt::value.set(ctx, t, v);
}

// Previous starts equal to the value, so no change of whole part is seen until a step has been
// made.
void clash_gauges_timer(GuestContext* ctx, u32 t, f32 lower, f32 upper, f32 rate, u8 wrap, f32 start) {
    Rt::lower.set(ctx, t, lower);
    Rt::upper.set(ctx, t, upper);
    Rt::rate.set(ctx, t, rate);
    Rt::wrap.set(ctx, t, wrap);
    Rt::value.set(ctx, t, start);
    Rt::previous.set(ctx, t, start);
}

// Going from 2.2 to 2.9 is no change, from 2.9 to 3.1 it is; sprites are thus left alone between
// whole steps.
bool clash_gauges_whole_changed(GuestContext* ctx, u32 t) {
    return clash_trunc(Rt::value.get(ctx, t)) != clash_trunc(Rt::previous.get(ctx, t));
}

}  // namespace

void clash_panel_step_sprites(GuestContext* ctx, u32 panel, u32 ra) {
    // A panel with a count of zero is passed over without touching its sprite pointer.
    for (u32 i = 0; i < ClashPanel::sprite_count.get(ctx, panel); ++i) {
        poll(ctx);
        u32 s = clash_panel_sprite(ctx, panel, i);
        if (call(ctx, func_002DDB00, ra, s) != 0) vcall(ctx, s, Spr::vptr.offset, Spr::slot_step, ra);
    }
}

void clash_panel_build(GuestContext* ctx, u32 panel, u32 textures, u32 table, u32 count, u32 written_flag, u32 ra) {
    // The table is shared guest data, so its depths are written once and later panels reuse them.
    // Record k gets the base plus k: with a base of 100, record 3 lies at 103. This has to precede
    // the build, which copies the depths into the sprites.
    if (ld<u8>(ctx, written_flag) == 0) {
        s16 g = ld<s16>(ctx, clash_depth_base);
        for (u32 k = 0; k < count; ++k) {
            poll(ctx);
            Lay::depth.set(ctx, table + Lay::size * k, (s16)(g + (s16)k));
        }
        st<u8>(ctx, written_flag, 1);
    }
    call(ctx, func_00358890, ra, panel, textures, table, count);
}

void clash_panel_slide_in(GuestContext* ctx, u32 panel, u32 i, f32 dx, u32 ra) {
    u32 s = clash_panel_sprite(ctx, panel, i);
    Frame f(ctx, 0x30);
    u32 from = f.at(0x10), to = f.at(0x20);
    // The target is the sprite's present position, copied word for word, so the sprite must
    // already stand at its final place.
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, to + k, ld<u32>(ctx, s + Spr::position + k));  // no poll: one vector
    // With x = 40 and dx = -300 the slide runs from -260 to 40; y and depth are the same at both
    // ends.
    st_f(ctx, from, fadd(ld_f(ctx, to), dx));
    st_f(ctx, from + 4, fadd(ld_f(ctx, to + 4), 0.0f));
    st_f(ctx, from + 8, fadd(ld_f(ctx, to + 8), 0.0f));
    st_f(ctx, from + 12, 1.0f);
    call(ctx, func_002DD510, ra, s, 0u, from, to, 2u, 30.0f);
}

void clash_panel_fade_in(GuestContext* ctx, u32 panel, u32 i, u32 ra) {
    // Runs from 0 to 1 over the same 30 as the slide, so sprites started together also finish
    // together.
    call(ctx, func_002DD4C0, ra, clash_panel_sprite(ctx, panel, i), 3u, 1u, 0.0f, 1.0f, 30.0f);
}

// $a0 the panel, $a1 the texture table, $a2 the first layout record, $a3 the count.
GUEST_FUNCTION_EU(0x00358890, 0x2A0, func_00358890) {
    u32 p = arg<0>(ctx), textures = arg<1>(ctx), table = arg<2>(ctx), n = arg<3>(ctx);
    // The block has 16 bytes more than the sprites need. The first sprite's address is what the
    // construction returns, and that is what the panel keeps, not the block's address.
    u32 bytes = n * ClashPanel::sprite_size + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    // Stops here, since the construction would otherwise write through address 0.
    if (block == 0) fatal(ctx, "clash panel 0x%08X: no memory for its %u artwork sprites (%u bytes)", p, n, bytes);
    u32 first = call(ctx, func_00102580, self, block, clash_gauges_sprite_ctor, clash_gauges_sprite_dtor,
                     ClashPanel::sprite_size, n);
    ClashPanel::sprites.set(ctx, p, first);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 e = first + ClashPanel::sprite_size * i, r = table + Lay::size * i;
        // Runs before the fields are filled, so the values from the record are laid over what it
        // sets up.
        vcall(ctx, e, Spr::vptr.offset, Spr::slot_init, self, 8u, 0u);
        // Texture entries are 64 bytes apart and the index is signed: index 2 gives textures +
        // 128.
        Spr::texture.set(ctx, e, textures + 64 * (u32)(s32)Lay::texture.get(ctx, r));
        Spr::x.set(ctx, e, (f32)Lay::x.get(ctx, r));
        Spr::y.set(ctx, e, (f32)Lay::y.get(ctx, r));
        call(ctx, func_0014E7A0, self, e, (f32)Lay::depth.get(ctx, r));
        call(ctx, func_00162CD0, self, e + Spr::colour, 1.0f);
        s16 w = Lay::width.get(ctx, r), h = Lay::height.get(ctx, r);
        s16 sw = Lay::shown_width.get(ctx, r), sh = Lay::shown_height.get(ctx, r);
        // A shown size of 0 falls back to the texel size. A record 32 wide with a shown width of
        // 64 draws 32 texels stretched to 64.
        Spr::width.set(ctx, e, (f32)(sw != 0 ? sw : w));
        Spr::height.set(ctx, e, (f32)(sh != 0 ? sh : h));
        f32 u = (f32)Lay::u.get(ctx, r), v = (f32)Lay::v.get(ctx, r);
        Spr::u0.set(ctx, e, u);
        Spr::v0.set(ctx, e, v);
        // The far edge uses the texel size even when the sprite is drawn larger or smaller.
        Spr::u1.set(ctx, e, fadd(u, (f32)w));
        Spr::v1.set(ctx, e, fadd(v, (f32)h));
        call(ctx, func_0014E900, self, e);
        u32 flags = Lay::flags.get(ctx, r);
        if (flags & Lay::mirror_u) call(ctx, func_002DD740, self, e);
        if (flags & Lay::mirror_v) call(ctx, func_002DD720, self, e);
        // Needs the final drawn size, so it follows the width and height above. A centre of x =
        // 100 with a width of 40 becomes a left edge of 80.
        if (flags & Lay::centred) {
            Spr::x.set(ctx, e, fsub(Spr::x.get(ctx, e), fdiv(Spr::width.get(ctx, e), 2.0f)));
            Spr::y.set(ctx, e, fsub(Spr::y.get(ctx, e), fdiv(Spr::height.get(ctx, e), 2.0f)));
        }
    }
    // Set last, once all sprites are filled in, because the stepping loops run up to this count.
    ClashPanel::sprite_count.set(ctx, p, n);
}

// ---- The charge panel ---------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x00356EC0, 0xC0, func_00356EC0) {
    u32 p = arg<0>(ctx);
    clash_panel_step_sprites(ctx, p, self);
    // Once the task has left step 0, the slides and fades go on but the gauge and the decorations
    // stand still.
    if (Task::step.get(ctx, p) != 0) return;
    call(ctx, func_003574D0, self, p);
    // Called for an inactive panel as well: the argument is then 0, presses are ignored and the
    // bar is still drawn.
    call(ctx, func_00356F80, self, p, (u32)ClashPanel::active.get(ctx, p));
}

// $a1 non-zero: presses count this frame. Then the bar is drawn at the gauge's fill.
GUEST_FUNCTION_EU(0x00356F80, 0x550, func_00356F80) {
    u32 p = arg<0>(ctx), take = arg<1>(ctx);
    u32 gauge = p + ChargePanel::gauge;
    u32 controller = ClashPanel::controller.get(ctx, p);
    if (take != 0) {
        // The side number also selects the pad port.
        s32 port = (s16)(u16)ClashSidePanel::side.get(ctx, p);
        u32 m = call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), port) & 0xFFFF;
        // Limits how many buttons count in one frame: 3 for a value below 5, otherwise 4. The
        // guest word can raise this but not lower it, and beyond 4 it has no effect as four
        // buttons are tested.
        u32 limit = ClashSidePanel::value.get(ctx, p) < 5 ? 3 : 4;
        u32 floor = ld<u32>(ctx, clash_gauges_press_floor);
        if (floor > limit) limit = floor;
        u32 presses = 0;
        for (u32 k = 0; k < 4; ++k) {
            poll(ctx);
            u32 b = ld<u32>(ctx, clash_button_masks + 4 * k);
            // A controller object, when present, answers for the button in place of the pad.
            // Buttons are taken in table order, so with a limit of 3 and all four pressed the last
            // one is dropped.
            bool pressed = controller != 0 ? vcall(ctx, controller, 8, 196, self, b & 0xFFFF) != 0 : (b & m) != 0;
            if (!pressed) continue;
            clash_gauges_step_up(ctx, gauge, true);
            // Full means the whole part has reached the upper bound less 1, for example 5 with an
            // upper bound of 6. The gauge empties at once, so another press in the same frame
            // already counts towards the next filling.
            if (clash_trunc(Rt::value.get(ctx, gauge)) == clash_trunc(fsub(Rt::upper.get(ctx, gauge), 1.0f))) {
                f32 empty = clash_trunc_f(Rt::lower.get(ctx, gauge));
                Rt::value.set(ctx, gauge, empty);
                Rt::previous.set(ctx, gauge, empty);
                // The button that completed the gauge is the one kept; the clash task collects it
                // and sets the field back to none.
                ChargePanel::pending.set(ctx, p, b);
                if (controller != 0) vcall(ctx, controller, 8, 208, self, 153.0f, 20.0f);
            }
            if (++presses >= limit) break;
        }
        // One sound on slot 0 for the frame, however many presses were counted.
        if (presses != 0) call(ctx, func_001B5CF0, self, ClashPanel::sound_bank.get(ctx, p), 0u, 2u, 127u, 63u);
    }
    u32 bar = clash_panel_sprite(ctx, p, ChargePanel::bar);
    // Measures come from the copied layout, because the bar sprite's own width, x and u are
    // overwritten on each draw.
    u32 lay = p + ChargePanel::bar_layout;
    // The fill moves in whole steps: a value of 2.7 with an upper bound of 6 gives 2 / 5 = 0.4,
    // and a full width of 200 is then drawn as 80.
    f32 r = fdiv(clash_trunc_f(Rt::value.get(ctx, gauge)), clash_trunc_f(fsub(Rt::upper.get(ctx, gauge), 1.0f)));
    f32 w = (f32)Lay::width.get(ctx, lay);
    s16 shown = Lay::shown_width.get(ctx, lay);
    f32 full = (f32)(shown != 0 ? shown : Lay::width.get(ctx, lay));
    f32 width = fmul(full, r);
    Spr::width.set(ctx, bar, width);
    f32 x = (f32)Lay::x.get(ctx, lay), u = (f32)Lay::u.get(ctx, lay);
    u32 side = ClashSidePanel::side.get(ctx, p);
    // Side 0 keeps the left edge fixed and shows the left part of the texture, so the bar grows to
    // the right.
    if (side == 0) {
        Spr::x.set(ctx, bar, x);
        Spr::u0.set(ctx, bar, u);
        Spr::u1.set(ctx, bar, fadd(u, fmul(w, r)));
    } else if (side == 1) {
        // Side 1 keeps the right edge fixed. With x = 10, full = 200 and width = 80 the bar starts
        // at 130 and still ends at 210; the texture is cut from its right end to match.
        Spr::x.set(ctx, bar, fsub(fadd(x, full), width));
        Spr::u0.set(ctx, bar, fsub(fadd(u, w), fmul(w, r)));
        Spr::u1.set(ctx, bar, fadd(u, w));
    }
    clash_gauges_apply(ctx, bar, self);
}

// The turning decoration (sprite 11) and the three-frame one (sprite 12).
GUEST_FUNCTION_EU(0x003574D0, 0x380, func_003574D0) {
    u32 p = arg<0>(ctx);
    u32 spin = p + ChargePanel::spin, frames = p + ChargePanel::frames;
    clash_gauges_step_up(ctx, spin, false);
    clash_gauges_step_up(ctx, frames, false);
    if (clash_gauges_whole_changed(ctx, spin)) {
        u32 n = clash_trunc(Rt::value.get(ctx, spin));
        u32 s = clash_panel_sprite(ctx, p, 11);
        // Over one cycle of four whole steps u is mirrored four times and v twice. Both are even,
        // so the flips cancel out and the next cycle starts from the same picture.
        if (n == 0 || n == 2) {
            call(ctx, func_002DD740, self, s);
        } else if (n == 1 || n == 3) {
            call(ctx, func_002DD740, self, s);
            call(ctx, func_002DD720, self, s);
        }
        clash_gauges_apply(ctx, s, self);
    }
    if (clash_gauges_whole_changed(ctx, frames)) {
        u32 k = clash_trunc(Rt::value.get(ctx, frames));
        // Entries past the third do not belong to this table, so the sprite keeps its last frame;
        // the log line is written once per run.
        if (k >= 3) {
            static bool logged = false;
            if (!logged) log_line("guest", "charge panel 0x%08X: frame %u of the three-frame decoration; it is not shown", p, k);
            logged = true;
            return;
        }
        clash_gauges_retexture(ctx, clash_panel_sprite(ctx, p, 12), clash_gauges_frame_origins + 4 * k, self);
    }
}

GUEST_FUNCTION_EU(0x00357850, 0x10, func_00357850) {}

// $a1 the texture table.
GUEST_FUNCTION_EU(0x00357860, 0x850, func_00357860) {
    u32 p = arg<0>(ctx), textures = arg<1>(ctx);
    f32 dx = 0.0f;
    u32 side = ClashSidePanel::side.get(ctx, p);
    if (side == 0 || side == 1) {
        u32 table = side == 0 ? 0x004BB5D0 : 0x004BB720;
        clash_panel_build(ctx, p, textures, table, ChargePanel::sprite_count, side == 0 ? 0x00500378 : 0x0050037C, self);
        u32 bar = table + Lay::size * ChargePanel::bar;
        // The first 20 bytes go over as halfwords and the flags as a word, which makes up the
        // whole 24-byte record. Copied after the build, so the depth is already filled in.
        for (u32 k = 0; k < 20; k += 2) st<u16>(ctx, p + ChargePanel::bar_layout + k, ld<u16>(ctx, bar + k));  // no poll: ten halfwords
        Lay::flags.set(ctx, p + ChargePanel::bar_layout, Lay::flags.get(ctx, bar));
        // Side 0 comes in from the left, side 1 from the right.
        dx = side == 0 ? -300.0f : 300.0f;
    }
    // Together the two lists name each of the 14 sprites exactly once; keep it so when moving one
    // between them.
    static constexpr u32 sliding[5] = {3, 4, 5, 9, 10}, fading[9] = {0, 1, 2, 6, 7, 8, 11, 12, 13};
    for (u32 i : sliding) clash_panel_slide_in(ctx, p, i, dx, self);  // no poll: five sprites
    for (u32 i : fading) clash_panel_fade_in(ctx, p, i, self);        // no poll: nine sprites
    // The rate is about 0.222, so at a frame step of 1 a whole step takes 4.5 frames and a full
    // cycle 18. The three-frame timer below advances by a third, nine frames a cycle.
    clash_gauges_timer(ctx, p + ChargePanel::spin, 0.0f, 4.0f, u2f(0x3E638E39), 1, 0.0f);
    clash_gauges_timer(ctx, p + ChargePanel::frames, 0.0f, 3.0f, u2f(0x3EAAAAAB), 1, 0.0f);
    u32 id = ClashSidePanel::value.get(ctx, p);
    // The bound is one above the required count because the gauge is full at the bound less 1. An
    // entry of 5 scaled by 1.5 gives 7.5, cut to 7, and a bound of 8.
    f32 presses = fmul((f32)ld<u8>(ctx, clash_gauges_required + id), ld_f(ctx, vibration_node_step));
    clash_gauges_timer(ctx, p + ChargePanel::gauge, 0.0f, fadd(clash_trunc_f(presses), 1.0f), 1.0f, 0,
                       clash_trunc_f(0.0f));
    // Draws the bar empty without reading any button; the gauge timer and the layout copy have to
    // be ready by now.
    call(ctx, func_00356F80, self, p, 0u);
    ChargePanel::pending.set(ctx, p, 0xFFFFFFFFu);
    ChargePanel::word116.set(ctx, p, 0);
}

// ---- The countdown panel -------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x00358800, 0x90, func_00358800) { clash_panel_step_sprites(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x003584D0, 0x10, func_003584D0) {}

// $a1 the texture table.
GUEST_FUNCTION_EU(0x003584E0, 0x320, func_003584E0) {
    u32 p = arg<0>(ctx), textures = arg<1>(ctx);
    u32 side = ClashMeterPanel::side.get(ctx, p);
    if (side == 0 || side == 1)
        clash_panel_build(ctx, p, textures, side == 0 ? 0x004BB410 : 0x004BB4F0, CountdownPanel::sprite_count,
                          side == 0 ? 0x00500370 : 0x00500374, self);
    for (u32 i = 0; i < CountdownPanel::sprite_count; ++i) clash_panel_fade_in(ctx, p, i, self);  // no poll: nine sprites
    f32 upper = u2f(0x412FFFFF);  // just below 11
    // Runs from just under 10 down to just under 1 at 0.015 a step, about 600 frames at a frame
    // step of 1. The whole part thus goes from 9 to 0, one value for each of the ten digits.
    clash_gauges_timer(ctx, p + CountdownPanel::timer, u2f(0x3F7FFFEF), upper, u2f(0x3C75C290), 0, fsub(upper, 1.0f));
    // The countdown waits until the clash task sets this flag when it starts the panels.
    ClashMeterPanel::running.set(ctx, p, 0);
    call(ctx, func_00358340, self, p);
}

GUEST_FUNCTION_EU(0x00358210, 0x130, func_00358210) {
    u32 p = arg<0>(ctx);
    clash_panel_step_sprites(ctx, p, self);
    // Holds the timer before the start and after the end, while the sprite animations above
    // continue.
    if (Task::step.get(ctx, p) != 0 || ClashMeterPanel::running.get(ctx, p) == 0) return;
    u32 t = p + CountdownPanel::timer;
    f32 v = Rt::value.get(ctx, t), lower = Rt::lower.get(ctx, t);
    Rt::previous.set(ctx, t, v);
    v = fmsub(v, Rt::rate.get(ctx, t), clash_gauges_ft(ctx));
    // Clamping to the bound itself is what lets the exact comparison below detect the end.
    if (v < lower) v = Rt::wrap.get(ctx, t) == 0 ? lower : fadd(v, fsub(Rt::upper.get(ctx, t), lower));
    Rt::value.set(ctx, t, v);
    if (v == lower) {
        ClashMeterPanel::running.set(ctx, p, 0);
        // The raised step tells the clash task that time has run out, which it records as outcome
        // 1.
        Task::step.set(ctx, p, (u16)(Task::step.get(ctx, p) + 1));
    }
    call(ctx, func_00358340, self, p);
}

// The digit: entry 9 - whole part of the table, the whole part held to 0 to 9.
GUEST_FUNCTION_EU(0x00358340, 0x190, func_00358340) {
    u32 p = arg<0>(ctx);
    u32 t = p + CountdownPanel::timer;
    u32 a = clash_trunc(Rt::value.get(ctx, t)), b = clash_trunc(Rt::previous.get(ctx, t));
    // The texture is rewritten only when the whole part differs from the previous step's.
    if (a == b) return;
    // The signed view turns very large unsigned values negative, so they are held to 0 and the
    // table index stays within 0 to 9.
    s32 whole = (s32)a;
    if (whole < 0) whole = 0;
    if (whole > 9) whole = 9;
    // The table runs from 9 down to 0: a value of 7.3 has the whole part 7 and takes entry 2, 8
    // bytes in.
    clash_gauges_retexture(ctx, clash_panel_sprite(ctx, p, CountdownPanel::digit),
                           clash_gauges_digit_origins + 4 * (u32)(9 - whole), self);
}

}  // namespace guest
