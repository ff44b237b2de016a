// The sprite track's picture and its values: loading a picture into the texture and the quad,
// the source rectangle, the displayed size, the corner colours, flips, blending, showing, the
// resets and the extra curves' step.
#include "guest/timeline/timeline.h"

namespace guest {

namespace {

// Starts of the displayed width and height curves, then of the source left, top, width and height.
// The reset and the step both walk this list, so a curve left out here would be neither reset nor
// stepped.
constexpr u32 sprite_extra_curves[6] = {1984, 2064, 1664, 1744, 1824, 1904};
constexpr u32 sprite_unit_curves[5] = {144, 224, 304, 384, 464};  // opacity channels and scale

// Three groups of four curves, 80 bytes each: component 2 of corner 3 lies at 640 + 240 = 880. The
// twelve are contiguous, which the loops that step by 80 * i rely on.
KV_INLINE u32 sprite_colour(u32 t, u32 g, u32 k) { return t + TimelineSpriteTrack::colours + 320 * g + 80 * k; }

KV_INLINE f32 sprite_own_f(GuestContext* ctx, u32 self, u32 t, u32 slot) {
    vcall(ctx, t, 624, slot, self);
    return ret_f_of(ctx);
}

// Stops the runner at its first event with no delay pending and resets the curves the sprite adds,
// before handing the track to func_0022E9D0.
void sprite_reset_curves(GuestContext* ctx, u32 self, u32 t) {
    TimelineRunner::time_left.set(ctx, TimelineTrack::runner.get(ctx, t), 0.0f);
    TimelineRunner::event_index.set(ctx, TimelineTrack::runner.get(ctx, t), 0);
    TimelineRunner::start_delay.set(ctx, TimelineTrack::runner.get(ctx, t), 0.0f);
    // Clears the loaded bit together with both flips, so the next func_0022C7D0 takes its
    // first-load path again.
    TimelineSpriteTrack::picture_flags.set(ctx, t, 0);
    for (u32 g = 0; g < 3; ++g) {
        poll(ctx);
        for (u32 k = 0; k < 4; ++k) {
            poll(ctx);
            call(ctx, func_001F1E00, self, sprite_colour(t, g, k));
        }
    }
    for (u32 c : sprite_extra_curves) {
        poll(ctx);
        call(ctx, func_001F1E00, self, t + c);
    }
    call(ctx, func_0022E9D0, self, t);
}

// Zero clears the flip, but a non-zero request toggles it. From flags 1, asking twice for bit 2
// gives 3 and then 1.
void sprite_flip(GuestContext* ctx, u32 t, u32 on, u8 bit) {
    u8 f = TimelineSpriteTrack::picture_flags.get(ctx, t);
    TimelineSpriteTrack::picture_flags.set(ctx, t, on == 0 ? (u8)(f & ~bit) : (u8)(f ^ bit));
}

// The source rectangle's first size, the sizing to the picture and the two own slots.
void sprite_size_source(GuestContext* ctx, u32 self, u32 t, u32 picture) {
    call(ctx, func_0022CFF0, self, t, 0.0f);
    call(ctx, func_0022CFA0, self, t, 0.0f);
    // The size 2 is only provisional: func_0022D570 at the end replaces it with the picture's own
    // width and height, so that call has to stay last.
    call(ctx, func_0022CF50, self, t, 2.0f);
    call(ctx, func_0022CF00, self, t, 2.0f);
    vcall(ctx, t, 624, 84, self, 0u);
    vcall(ctx, t, 624, 88, self, 0u);
    call(ctx, func_0022D570, self, t, picture);
}

}  // namespace

// Corner bit 2 selects the right edge and bit 1 the bottom edge. Coordinates are measured from the
// pivot, which is given as a fraction of the displayed size: width 100 with pivot 0.25 puts the
// left edge at -25 and the right edge at 75. The sizes must be set before this runs.
void timeline_sprite_quad(GuestContext* ctx, u32 self, u32 t) {
    u32 v = ld<u32>(ctx, t + SpriteTrackElement::vertices);
    for (u32 corner = 0; corner < 4; ++corner) {
        poll(ctx);
        f32 h = sprite_own_f(ctx, self, t, 104), py = sprite_own_f(ctx, self, t, 220);
        f32 w = sprite_own_f(ctx, self, t, 96), px = sprite_own_f(ctx, self, t, 216);
        st_f(ctx, v + 8 * corner, (corner & 2) ? fmul(w, fsub(1.0f, px)) : fneg(fmul(w, px)));
        st_f(ctx, v + 8 * corner + 4, (corner & 1) ? fmul(h, fsub(1.0f, py)) : fneg(fmul(h, py)));
    }
}

// Gives the sprite a picture. The loaded bit decides between a full set-up and a mere exchange of
// the image.
GUEST_FUNCTION_EU(0x0022C7D0, 0x644, func_0022C7D0) {
    u32 t = arg<0>(ctx), picture = arg<1>(ctx), record = arg<2>(ctx);
    u32 element = t + TimelineSpriteTrack::element;
    if ((TimelineSpriteTrack::picture_flags.get(ctx, t) & 1) == 0) {
        call(ctx, func_0014F0A0, self, t + TimelineSpriteTrack::image, picture, ld<u32>(ctx, record + 4), -1, 0u);
        call(ctx, func_0014C3D0, self, element, 4u);
        // The element's texture is the image embedded in the track, so the element must not be
        // used after the track is gone.
        st<u32>(ctx, t + SpriteTrackElement::texture, t + TimelineSpriteTrack::image);
        for (u32 i = 0; i < ld<u16>(ctx, t + SpriteTrackElement::items); ++i) {
            poll(ctx);
            call(ctx, func_00162CD0, self, ld<u32>(ctx, t + SpriteTrackElement::colours) + 16 * i, 1.0f);
        }
        // All three colour components go to 1.0 at all four corners, so the picture starts
        // untinted.
        for (u32 g = 0; g < 3; ++g) {
            poll(ctx);
            call(ctx, func_0022D0A0, self, t, g, 1.0f);
        }
        for (u32 c : sprite_unit_curves) {
            poll(ctx);
            call(ctx, func_0022D040, self, t + c, 1.0f);
        }
        // The sizing comes before the quad because the corners are computed from the displayed
        // size it sets.
        sprite_size_source(ctx, self, t, picture);
        timeline_sprite_quad(ctx, self, t);
        vcall(ctx, element, 8, 36, self);
        vcall(ctx, element, 8, 48, self, TimelineSpriteTrack::owner_word.get(ctx, t));
        vcall(ctx, t, 624, 76, self, 0u);
        // The flags are read afresh, since the virtual calls above may have changed them. The
        // loaded bit is set only now, after the whole set-up; func_0022B9A0 answers from it.
        TimelineSpriteTrack::picture_flags.set(ctx, t, (u8)(TimelineSpriteTrack::picture_flags.get(ctx, t) | 1));
        return;
    }
    // For a track already loaded only the image, the sizes and the quad are renewed. This path
    // does not set the colour, opacity and scale curves back to 1.
    call(ctx, func_0014EFD0, self, t + TimelineSpriteTrack::image, picture, 1u, 1u);
    sprite_size_source(ctx, self, t, picture);
    timeline_sprite_quad(ctx, self, t);
    vcall(ctx, element, 8, 36, self);
}

// Fits the track to a picture: texture coordinates over the whole of it, and both the source and
// the displayed size equal to its size in texels.
GUEST_FUNCTION_EU(0x0022D570, 0x1C0, func_0022D570) {
    u32 t = arg<0>(ctx), picture = arg<1>(ctx);
    s32 w = ld<u16>(ctx, picture + 36), h = ld<u16>(ctx, picture + 38);
    u32 uv = ld<u32>(ctx, t + SpriteTrackElement::texcoords);
    // The x, y pairs follow the corner order of the quad. The far coordinates are the last texel,
    // so a 64 by 32 picture ends at 63 and 31, while the sizes below stay 64 and 32.
    const s32 coords[8] = {0, 0, 0, h - 1, w - 1, 0, w - 1, h - 1};
    for (u32 i = 0; i < 8; ++i) st_f(ctx, uv + 4 * i, cvt_s_w(coords[i]));  // no poll: four corners
    call(ctx, func_0022CF50, self, t, cvt_s_w(w));
    call(ctx, func_0022CF00, self, t, cvt_s_w(h));
    vcall(ctx, t, 624, 92, self, cvt_s_w(w));
    vcall(ctx, t, 624, 100, self, cvt_s_w(h));
}

// Corners (left, top, right, bottom) in; left, top, width and height kept.
GUEST_FUNCTION_EU(0x0022D150, 0x2BC, func_0022D150) {
    u32 t = arg<0>(ctx), c = arg<1>(ctx);
    f32 l = ld_f(ctx, c), tp = ld_f(ctx, c + 4), r = ld_f(ctx, c + 8), b = ld_f(ctx, c + 12);
    call(ctx, func_0022D040, self, t + TimelineSpriteTrack::source, l);
    call(ctx, func_0022D040, self, t + TimelineSpriteTrack::source + 80, tp);
    // Sizes are plain differences: corners (16, 8, 48, 40) are kept as left 16, top 8, width 32
    // and height 32. The texture coordinates are not touched here; the draw preparation rebuilds
    // them from these curves.
    call(ctx, func_0022CF50, self, t, fsub(r, l));
    call(ctx, func_0022CF00, self, t, fsub(b, tp));
    vcall(ctx, t, 624, 92, self, fsub(r, l));
    vcall(ctx, t, 624, 100, self, fsub(b, tp));
    // The quad reads the displayed size, so it has to follow the two slot calls above.
    timeline_sprite_quad(ctx, self, t);
    vcall(ctx, t + TimelineSpriteTrack::element, 8, 36, self);
}

// The inverse of func_0022D150: the stored left 16, top 8, width 32 and height 32 come out as (16,
// 8, 48, 40). The answer goes to the buffer in the first argument, and the track is the second.
GUEST_FUNCTION_EU(0x0022D120, 0x24, func_0022D120) {
    u32 out = arg<0>(ctx), t = arg<1>(ctx);
    f32 l = ld_f(ctx, t + 1680), tp = ld_f(ctx, t + 1760);
    st_f(ctx, out, l);
    st_f(ctx, out + 4, tp);
    st_f(ctx, out + 8, fadd(l, ld_f(ctx, t + 1840)));
    st_f(ctx, out + 12, fadd(tp, ld_f(ctx, t + 1920)));
}

// The setters take the start of a curve, whereas the getters read its value 16 bytes further on.
// The width set through 1824 is therefore read at 1840.
GUEST_FUNCTION_EU(0x0022CFF0, 0x48, func_0022CFF0) { timeline_curve_set(ctx, self, arg<0>(ctx) + 1664, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0022CFA0, 0x48, func_0022CFA0) { timeline_curve_set(ctx, self, arg<0>(ctx) + 1744, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0022CF50, 0x48, func_0022CF50) { timeline_curve_set(ctx, self, arg<0>(ctx) + 1824, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0022CF00, 0x48, func_0022CF00) { timeline_curve_set(ctx, self, arg<0>(ctx) + 1904, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0022D560, 0x8, func_0022D560) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 1840)); }
GUEST_FUNCTION_EU(0x0022D550, 0x8, func_0022D550) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 1920)); }

// Moves the displayed width to the first float over the time given by the second; func_0022FDF0
// does the same for the height.
GUEST_FUNCTION_EU(0x0022FF20, 0x5C, func_0022FF20) { timeline_curve_move(ctx, self, arg<0>(ctx) + 1984, arg_f<0>(ctx), arg_f<1>(ctx)); }
// Sets the displayed width at once. The current value goes first, so the motion of length 0 that
// follows has nothing to cover. The answer of the last call stays in the context as this method's
// float result.
GUEST_FUNCTION_EU(0x0022FE70, 0x4C, func_0022FE70) {
    u32 k = arg<0>(ctx) + 1984;
    // Taken out before the first call, because calls pass their own arguments through the same
    // context.
    f32 v = arg_f<0>(ctx);
    call(ctx, func_0022FF10, self, k, v);
    call(ctx, func_0022FED0, self, k, v, 0.0f);
    call(ctx, func_0022FEC0, self, k);
}
GUEST_FUNCTION_EU(0x0022FE60, 0x8, func_0022FE60) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 2000)); }
// Keeps the low half of the argument in the 16-bit word 2 bytes into the width curve;
// func_0022FE50 does so for the height curve.
GUEST_FUNCTION_EU(0x0022FF80, 0x8, func_0022FF80) { st<u16>(ctx, arg<0>(ctx) + 1986, (u16)arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0022FDF0, 0x5C, func_0022FDF0) { timeline_curve_move(ctx, self, arg<0>(ctx) + 2064, arg_f<0>(ctx), arg_f<1>(ctx)); }
GUEST_FUNCTION_EU(0x0022FD40, 0x4C, func_0022FD40) {
    u32 k = arg<0>(ctx) + 2064;
    f32 v = arg_f<0>(ctx);
    call(ctx, func_0022FDE0, self, k, v);
    call(ctx, func_0022FDA0, self, k, v, 0.0f);
    call(ctx, func_0022FD90, self, k);
}
GUEST_FUNCTION_EU(0x0022FD30, 0x8, func_0022FD30) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 2080)); }
GUEST_FUNCTION_EU(0x0022FE50, 0x8, func_0022FE50) { st<u16>(ctx, arg<0>(ctx) + 2066, (u16)arg<1>(ctx)); }

// The curve routines of the displayed size: current value, a zero-length motion to it, read back.
namespace {
void sprite_current(GuestContext* ctx) {
    KeyframeCurve::x.set(ctx, arg<0>(ctx), arg_f<0>(ctx));
    KeyframeCurve::y.set(ctx, arg<0>(ctx), 0.0f);
}
void sprite_motion_to(GuestContext* ctx) {
    u32 k = arg<0>(ctx);
    f32 x = arg_f<0>(ctx), d = arg_f<1>(ctx);
    // Travel is the distance still to cover, so it depends on the current value at this moment:
    // from 40 to 100 it is 60. The second component always travels back to 0.
    st_f(ctx, k + KeyframeCurve::travel, fsub(x, KeyframeCurve::x.get(ctx, k)));
    st_f(ctx, k + KeyframeCurve::travel + 4, fneg(KeyframeCurve::y.get(ctx, k)));
    KeyframeCurve::target_x.set(ctx, k, x);
    KeyframeCurve::target_y.set(ctx, k, 0.0f);
    KeyframeCurve::elapsed.set(ctx, k, 0.0f);
    KeyframeCurve::duration.set(ctx, k, d);
    // Only bit 2 is added; the curve's other flags are kept.
    KeyframeCurve::flags.set(ctx, k, (u8)(KeyframeCurve::flags.get(ctx, k) | 2));
}
}  // namespace
GUEST_FUNCTION_EU(0x0022FF10, 0xC, func_0022FF10) { sprite_current(ctx); }
GUEST_FUNCTION_EU(0x0022FDE0, 0xC, func_0022FDE0) { sprite_current(ctx); }
GUEST_FUNCTION_EU(0x0022FED0, 0x3C, func_0022FED0) { sprite_motion_to(ctx); }
GUEST_FUNCTION_EU(0x0022FDA0, 0x3C, func_0022FDA0) { sprite_motion_to(ctx); }
GUEST_FUNCTION_EU(0x0022FEC0, 0x8, func_0022FEC0) { ret_f(ctx, KeyframeCurve::x.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0022FD90, 0x8, func_0022FD90) { ret_f(ctx, KeyframeCurve::x.get(ctx, arg<0>(ctx))); }

namespace {
// The curve at v: current value, a zero-length move to it, read back.
void sprite_set_and_read(GuestContext* ctx, u32 self) {
    u32 k = arg<0>(ctx);
    f32 v = arg_f<0>(ctx);
    // The current value is written before the move, so the move starts at its own target.
    KeyframeCurve::x.set(ctx, k, v);
    KeyframeCurve::y.set(ctx, k, 0.0f);
    timeline_curve_move(ctx, self, k, v, 0.0f);
    ret_f(ctx, KeyframeCurve::x.get(ctx, k));
}
}  // namespace
GUEST_FUNCTION_EU(0x0022D4F0, 0x5C, func_0022D4F0) { sprite_set_and_read(ctx, self); }
GUEST_FUNCTION_EU(0x0022D450, 0x5C, func_0022D450) { sprite_set_and_read(ctx, self); }
// Sets the displayed width and then asks slot 96 for it. The float result is therefore that slot's
// answer, which an override can make differ from the value passed in.
GUEST_FUNCTION_EU(0x0022D4B0, 0x38, func_0022D4B0) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0022D4F0, self, t + 1984, arg_f<0>(ctx));
    vcall(ctx, t, 624, 96, self);
}
GUEST_FUNCTION_EU(0x0022D410, 0x38, func_0022D410) {
    u32 t = arg<0>(ctx);
    // The height curve's counterpart of func_0022D4B0, answered through slot 104.
    call(ctx, func_0022D450, self, t + 2064, arg_f<0>(ctx));
    vcall(ctx, t, 624, 104, self);
}
GUEST_FUNCTION_EU(0x0022CE30, 0x8, func_0022CE30) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 2000)); }
GUEST_FUNCTION_EU(0x0022CE50, 0x8, func_0022CE50) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 2080)); }

// Moves all twelve colour curves to one value over one duration, so every corner gets the same
// grey level in the end.
GUEST_FUNCTION_EU(0x00230480, 0xBC, func_00230480) {
    u32 t = arg<0>(ctx);
    // Both floats are saved before the loop, since each call in it overwrites the argument slots
    // of the context.
    f32 v = arg_f<0>(ctx), d = arg_f<1>(ctx);
    for (u32 i = 0; i < 12; ++i) {
        poll(ctx);
        call(ctx, func_002267F0, self, t + TimelineSpriteTrack::colours + 80 * i, v, d);
    }
}
// The immediate form of func_00230480: the same twelve curves are set without a duration.
GUEST_FUNCTION_EU(0x00230540, 0xAC, func_00230540) {
    u32 t = arg<0>(ctx);
    f32 v = arg_f<0>(ctx);
    for (u32 i = 0; i < 12; ++i) {
        poll(ctx);
        call(ctx, func_0022D040, self, t + TimelineSpriteTrack::colours + 80 * i, v);
    }
}
GUEST_FUNCTION_EU(0x002305F0, 0x40, func_002305F0) {
    u32 t = arg<0>(ctx);
    for (u32 i = 0; i < 12; ++i) {
        poll(ctx);
        // Reading the argument inside the loop works only because no call in it goes through the
        // context's arguments.
        KeyframeCurve::motion.set(ctx, t + TimelineSpriteTrack::colours + 80 * i, (u16)arg<1>(ctx));
    }
}

// One colour component of the four corners at once; a component beyond blue is ignored.
GUEST_FUNCTION_EU(0x0022D0A0, 0x80, func_0022D0A0) {
    u32 t = arg<0>(ctx);
    // The low half is sign-extended, so 0xFFFF becomes -1 and is turned away by the range test
    // instead of indexing far past the curves.
    s32 g = (s16)arg<1>(ctx);
    if (g < 0 || g > 2) {
        static bool logged;
        if (!logged) {
            logged = true;
            log_line("timeline", "colour component %d of sprite track %08X is not red, green or blue: ignored", g, t);
        }
        return;
    }
    f32 v = arg_f<0>(ctx);
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        call(ctx, func_0022D040, self, sprite_colour(t, (u32)g, k), v);
    }
}

// Bit 2 mirrors left and right, bit 4 in func_0022CE60 top and bottom. The swap itself takes place
// in the draw preparation.
GUEST_FUNCTION_EU(0x0022CEB0, 0x48, func_0022CEB0) { sprite_flip(ctx, arg<0>(ctx), arg<1>(ctx), 2); }
GUEST_FUNCTION_EU(0x0022CE60, 0x48, func_0022CE60) { sprite_flip(ctx, arg<0>(ctx), arg<1>(ctx), 4); }

GUEST_FUNCTION_EU(0x0022C740, 0x6C, func_0022C740) {
    u32 e = arg<0>(ctx) + TimelineSpriteTrack::element;
    // Only the low half of the mode counts, and whatever is not 0, 1 or 2 takes the default
    // routine, negative values included.
    switch ((s16)arg<1>(ctx)) {
    case 0: call(ctx, func_0014E900, self, e); break;
    case 1: call(ctx, func_0014E930, self, e); break;
    case 2: call(ctx, func_0014E8D0, self, e); break;
    default: call(ctx, func_0014E8A0, self, e); break;
    }
}

GUEST_FUNCTION_EU(0x0022C7B0, 0x14, func_0022C7B0) {
    // The stored byte has the reverse sense of the argument: showing with 1 stores 0, and 0 stores
    // 1.
    st<u8>(ctx, TimelineSpriteTrack::element_root.get(ctx, arg<0>(ctx)) + 8, arg<1>(ctx) == 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x0022C6D0, 0x4C, func_0022C6D0) {
    u32 state = call(ctx, func_001419B0, self, TimelineSpriteTrack::element_root.get(ctx, arg<0>(ctx)));
    // States 0 and 3 both answer 1; any other state answers 0.
    ret(ctx, state == 3 || state == 0);
}

GUEST_FUNCTION_EU(0x0022C720, 0x1C, func_0022C720) { call(ctx, func_0014BBB0, self, arg<0>(ctx) + TimelineSpriteTrack::element); }

GUEST_FUNCTION_EU(0x00230850, 0x8, func_00230850) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + SpriteTrackElement::x)); }
GUEST_FUNCTION_EU(0x00230840, 0x8, func_00230840) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + SpriteTrackElement::y)); }
GUEST_FUNCTION_EU(0x00230830, 0x8, func_00230830) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + SpriteTrackElement::z)); }
GUEST_FUNCTION_EU(0x00230870, 0x8, func_00230870) { ret(ctx, 1); }
GUEST_FUNCTION_EU(0x00230860, 0x8, func_00230860) {}

GUEST_FUNCTION_EU(0x0022DF20, 0xDC, func_0022DF20) {
    u32 t = arg<0>(ctx);
    sprite_reset_curves(ctx, self, t);
    // The script holder recognises sprite tracks by kind 2. func_0022E740 does the same reset but
    // leaves the kind as it is.
    TimelineTrack::kind.set(ctx, t, 2);
}
GUEST_FUNCTION_EU(0x0022E740, 0xBC, func_0022E740) { sprite_reset_curves(ctx, self, arg<0>(ctx)); }

// Advances the eighteen curves that the sprite adds, twelve for colour and six for sizes and
// source. The step is read from guest memory for each curve, so it follows the current value of
// default_draw_step.
GUEST_FUNCTION_EU(0x002306D0, 0xE0, func_002306D0) {
    u32 t = arg<0>(ctx);
    for (u32 i = 0; i < 12; ++i) {
        poll(ctx);
        call(ctx, func_001F1AB0, self, t + TimelineSpriteTrack::colours + 80 * i, ld_f(ctx, default_draw_step));
    }
    for (u32 c : sprite_extra_curves) {
        poll(ctx);
        call(ctx, func_001F1AB0, self, t + c, ld_f(ctx, default_draw_step));
    }
}

GUEST_FUNCTION_EU(0x0022E800, 0xC, func_0022E800) {
    // Clears only the first byte of the object and hands its address back.
    st<u8>(ctx, arg<0>(ctx), 0);
    ret(ctx, arg<0>(ctx));
}

}  // namespace guest
