// The scene's event runner: runs the events at the cursors of both event lists for the set-up or
// the running pass, moves each cursor past the events that finished, decides the frame's outcome
// and restarts the clock on request; then, with the image flag set, the image pass (morph, move,
// scroll, colours and angle of each image record, pushed into the layout object's display element)
// and the picture fade.
#include "guest/screens/screens.h"

namespace guest {

// Steps two linked event lists against a millisecond clock and then animates the image records.
// Each event goes through runner_handle, whose answer decides whether its list's cursor moves on,
// and list B can be held back by what list A did in the same call. The image pass works in seconds
// and interpolates from start values kept in each record, so progress depends on the clock and not
// on the number of calls. A morph comes before the move and scroll steps because it rewrites the
// fields they compare. The helpers share one scratch buffer from the runner's stack frame.
GUEST_DECLARE_EU(func_001CB090);  // the view task's clock, ms
GUEST_DECLARE_EU(func_001CB020);  // clock restart and shared view reset
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);  // ColourRGBA: red
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);  // green
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);  // blue
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // alpha
GUEST_DECLARE2(func_0015F270, 0x0015F270, 0x0015FE70);  // layout object: colour bytes
GUEST_DECLARE_EU(func_0016E300);  // layout object methods, empty in this program
GUEST_DECLARE_EU(func_0016E310);
GUEST_DECLARE_EU(func_0016E320);

namespace {
// The handlers the runner tells apart, compared by their addresses in each program.
KV_INLINE u32 runner_image_handler() { return rel(0x001AF680u, 0x001B0AB0u); }
KV_INLINE u32 runner_gate_open() { return rel(0x001AD1E0u, 0x001AE610u); }
KV_INLINE u32 runner_gate_close() { return rel(0x001AD1D0u, 0x001AE600u); }
constexpr DataAddr runner_picture_colour{0x004FF96C, 0x00506770};  // three floats of the small data, gp-32256
constexpr u16 runner_outcome_done = 9;

f32 runner_clock(GuestContext* ctx, u32 s, u32 self) {
    call(ctx, func_001CB090, self, s);
    return ret_f_of(ctx);
}
u32 runner_node(GuestContext* ctx, u32 e) { return SceneEvent::node.get(ctx, e); }
u32 runner_handler(GuestContext* ctx, u32 e) { return StreamNode::value.get(ctx, runner_node(ctx, e)); }
u32 runner_kind(GuestContext* ctx, u32 e) { return StreamNode::code.get(ctx, runner_node(ctx, e)); }
// Kind 12 belongs to the set-up pass in both lists; the other set-up kinds differ between list A
// and list B.
bool runner_a_setup_kind(u32 k) { return k == 0 || k == 1 || k == 4 || k == 5 || k == 12; }
bool runner_b_setup_kind(u32 k) { return k == 8 || k == 9 || k == 12; }

// One event: 5 while not due, 0 once finished, else its handler's answer (called again later).
u32 runner_handle(GuestContext* ctx, u32 s, u32 e, u32 self) {
    // Event times are in seconds and the clock is in milliseconds: a time of 2.5 is due once the
    // clock reads 2500. An untimed event is due at once.
    if (SceneEvent::timed.get(ctx, e) != 0 && fmul(SceneEvent::time.get(ctx, e), 1000.0f) > runner_clock(ctx, s, self)) return 5;
    // An event can be met again after it has finished, when the runner held the cursor on it.
    // Answering 0 here keeps its handler from running twice.
    if (SceneEvent::started.get(ctx, e) != 0) return 0;
    // The flag is already set while the handler runs, and is taken back on a nonzero answer so
    // that the next pass calls the handler again.
    SceneEvent::started.set(ctx, e, 1);
    u32 n = runner_node(ctx, e);
    u32 r = call_ptr(ctx, StreamNode::value.get(ctx, n), self, s, StreamNode::first.get(ctx, n), 0u);
    if (r != 0) SceneEvent::started.set(ctx, e, 0);
    return r;
}

// A list-B gate event the runner holds until list A ran in the same call.
bool runner_gate_event(GuestContext* ctx, u32 s, u32 e) {
    // The opening handler counts while the gate is open and the closing one while it is closed.
    // The flag is read at the moment of the call, so a test made after the handler sees the state
    // the handler left.
    u32 h = runner_handler(ctx, e);
    bool open = ScriptedScene::gate.get(ctx, s) != 0;
    return (open && h == runner_gate_open()) || (!open && h == runner_gate_close());
}

// Computes a + (b - a) * p without clamping p: from 10 to 30 at 0.25 gives 15. Callers limit p
// themselves.
f32 runner_lerp(f32 a, f32 b, f32 p) { return fadd(fmul(fsub(b, a), p), fadd(a, 0.0f)); }

// ---- The image pass -------------------------------------------------------------------------
namespace SceneImage {
constexpr Field<s32, 16> slot;
constexpr u32 edges = 20;  // u8 top, right, bottom, left
constexpr Field<f32, 24> edge_on;
constexpr u32 colour_a = 28, layout_colour = 44, colour_b = 60;
constexpr u32 quad = 76;  // four s16 pairs
constexpr u32 pivot = 92;  // s16 x, y, then f32 scale
constexpr Field<f32, 96> fit;
constexpr Field<f32, 132> x;
constexpr Field<f32, 136> y;
constexpr Field<f32, 140> to_x;
constexpr Field<f32, 144> to_y;
constexpr Field<f32, 148> accel;
constexpr Field<f32, 152> speed;
constexpr Field<f32, 156> move_start;
constexpr Field<f32, 160> move_time;
constexpr Field<u8, 184> turning;
constexpr Field<f32, 196> angle;
constexpr Field<f32, 200> angle_from;
constexpr Field<f32, 204> angle_to;
constexpr Field<f32, 208> turn_start;
constexpr Field<f32, 212> turn_time;
constexpr Field<f32, 216> scroll_x;
constexpr Field<f32, 220> scroll_y;
// The scroll value already passed on to the layout object; its difference from scroll_x is the
// step still to be made.
constexpr Field<f32, 224> applied_x;
constexpr Field<f32, 228> applied_y;
// The signed fraction of a scroll step that has not yet added up to a whole unit.
constexpr Field<f32, 232> carry_x;
constexpr Field<f32, 236> carry_y;
constexpr Field<u8, 240> recolour;
constexpr Field<u8, 241> update;
constexpr Field<u8, 242> morphing;
constexpr Field<f32, 244> morph_start;
constexpr Field<f32, 248> morph_time;
constexpr u32 from_quad = 256, to_quad = 320;  // four 16-byte vertices
constexpr u32 from_pivot = 384, to_pivot = 400;  // x, y, scale
constexpr u32 offset = 416, from_offset = 432, to_offset = 448;
constexpr u32 from_scroll = 464, to_scroll = 480;
}  // namespace SceneImage

// The display element's calls: a0 = the element, or a0 = the buffer to fill and a1 = the element.
u32 runner_slot(GuestContext* ctx, u32 d, u32 slot) { return ld<u32>(ctx, ld<u32>(ctx, d + 80) + slot); }

// Sends a position to the element, reads the element's own answer back into the same buffer and
// copies that to offset 268 of the layout object, so the layout holds what the element reports and
// not merely what was asked for.
void runner_place(GuestContext* ctx, u32 l, u32 d, u32 buf, f32 x, f32 y, u32 self) {
    st_f(ctx, buf + 0, x);
    st_f(ctx, buf + 4, y);
    st_f(ctx, buf + 8, 0.0f);
    st_f(ctx, buf + 12, 1.0f);
    vcall(ctx, d, 80, 48, self, buf);
    call_ptr(ctx, runner_slot(ctx, d, 72), self, buf, d);
    for (u32 k = 0; k < 4; ++k) st<u32>(ctx, l + 268 + 4 * k, ld<u32>(ctx, buf + 4 * k));  // no poll: four floats
    call(ctx, func_0016E300, self, l);
}

// Bounding box of a quad's corners. The start values give way to coordinates between 0 and 9999.
struct RunnerExtent {
    f32 lo_x = 9999.0f, lo_y = 9999.0f, hi_x = 0.0f, hi_y = 0.0f;
    void add(f32 x, f32 y) {
        if (x < lo_x) lo_x = x;
        if (x > hi_x) hi_x = x;
        if (y < lo_y) lo_y = y;
        if (y > hi_y) hi_y = y;
    }
    f32 w() const { return fsub(hi_x, lo_x); }
    f32 h() const { return fsub(hi_y, lo_y); }
};

void runner_morph(GuestContext* ctx, u32 l, u32 d, u32 im, f32 t, u32 buf, u32 self) {
    // A morph with no duration keeps p at 1 and finishes in this call, with no division by zero.
    f32 p = 1.0f;
    if (SceneImage::morph_time.get(ctx, im) > 0.0f)
        p = fdiv(fsub(t, SceneImage::morph_start.get(ctx, im)), SceneImage::morph_time.get(ctx, im));
    // Past the end, p is pinned to 1 so the last pass lands on the target values. With a start of
    // 10 and a time of 2, t = 10.5 gives 0.25 and t = 12 ends the morph.
    if (!(p < 1.0f)) {
        SceneImage::morphing.set(ctx, im, 0);
        p = 1.0f;
    }
    // Extents of the start quad, the target quad and the blended quad. The blended one takes the
    // float corners, not the 16-bit values stored in the record.
    RunnerExtent es, et, em;
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        u32 sv = im + SceneImage::from_quad + 16 * k, tv = im + SceneImage::to_quad + 16 * k;
        f32 mx = runner_lerp(ld_f(ctx, sv), ld_f(ctx, tv), p), my = runner_lerp(ld_f(ctx, sv + 4), ld_f(ctx, tv + 4), p);
        st<s16>(ctx, im + SceneImage::quad + 4 * k, (s16)cvt_w_s(mx));
        st<s16>(ctx, im + SceneImage::quad + 4 * k + 2, (s16)cvt_w_s(my));
        es.add(ld_f(ctx, sv), ld_f(ctx, sv + 4));
        et.add(ld_f(ctx, tv), ld_f(ctx, tv + 4));
        em.add(mx, my);
    }
    // The displayed size is what gets blended, and the scale is derived from it. A quad 100 wide
    // at scale 1 turning into one 200 wide at scale 2 from the same left edge shows 250 units
    // halfway; divided by the blended width of 150 that is a scale of about 1.67, not 1.5.
    f32 ks = ld_f(ctx, im + SceneImage::from_pivot + 8), kt = ld_f(ctx, im + SceneImage::to_pivot + 8);
    f32 fx = fdiv(runner_lerp(fmul(ks, es.w()), fmul(kt, et.w()), p), em.w());
    f32 fy = fdiv(runner_lerp(fmul(ks, es.h()), fmul(kt, et.h()), p), em.h());
    for (u32 c = 0; c < 2; ++c)  // no poll: x and y
        st<s16>(ctx, im + SceneImage::pivot + 2 * c,
                (s16)cvt_w_s(runner_lerp(ld_f(ctx, im + SceneImage::from_pivot + 4 * c), ld_f(ctx, im + SceneImage::to_pivot + 4 * c), p)));
    // The smaller scale keeps the picture within the blended size in both directions. The field
    // sits right after the two pivot values, so the call below that passes the pivot's address
    // hands over the scale with it.
    SceneImage::fit.set(ctx, im, fx > fy ? fy : fx);
    // The old scroll value becomes the applied one before the new value is stored. That leaves a
    // difference for runner_images to find, so runner_scroll makes the step later in the same
    // round.
    SceneImage::applied_x.set(ctx, im, SceneImage::scroll_x.get(ctx, im));
    SceneImage::applied_y.set(ctx, im, SceneImage::scroll_y.get(ctx, im));
    SceneImage::scroll_x.set(ctx, im, runner_lerp(ld_f(ctx, im + SceneImage::from_scroll), ld_f(ctx, im + SceneImage::to_scroll), p));
    SceneImage::scroll_y.set(ctx, im, runner_lerp(ld_f(ctx, im + SceneImage::from_scroll + 4), ld_f(ctx, im + SceneImage::to_scroll + 4), p));

    s16 x0 = ld<s16>(ctx, im + SceneImage::quad), y0 = ld<s16>(ctx, im + SceneImage::quad + 2);
    u32 nx = buf, ny = buf + 4, rect = buf + 16;
    // The first corner is passed negated and added back to the position further down: a corner at
    // 40 with an offset of 100 gives -40 here and x = 140.
    st_f(ctx, nx, fneg(cvt_s_w(x0)));
    st_f(ctx, ny, fneg(cvt_s_w(y0)));
    vcall(ctx, d, 80, 8, self, im + SceneImage::quad);
    vcall(ctx, d, 80, 12, self, im + SceneImage::quad, nx, ny);
    vcall(ctx, d, 80, 16, self, im + SceneImage::pivot);
    call_ptr(ctx, runner_slot(ctx, d, 76), self, rect, d);
    if (SceneImage::edge_on.get(ctx, im) != 0.0f) {
        s32 rx = ld<s32>(ctx, rect), ry = ld<s32>(ctx, rect + 4), rw = ld<s32>(ctx, rect + 8), rh = ld<s32>(ctx, rect + 12);
        // Stretching to the top edge moves the origin to 0 and grows the height by the same
        // amount, so the bottom stays in place: y 30 with height 200 becomes y 0 with height 230,
        // limited to 448.
        if (ld<u8>(ctx, im + SceneImage::edges + 0) != 0) {
            rh += ry;
            if (rh > 447) rh = 448;
            ry = 0;
        }
        // Has to follow the top edge step, since it uses the y that step may have set to 0; with
        // both flags set the rectangle covers the full 448.
        if (ld<u8>(ctx, im + SceneImage::edges + 2) != 0) rh = 448 - ry;
        if (ld<u8>(ctx, im + SceneImage::edges + 3) != 0) {
            rw += rx;
            if (rw > 511) rw = 512;
            rx = 0;
        }
        // Like the bottom edge, this depends on the x left by the left edge step, and with both
        // flags set the width becomes 512.
        if (ld<u8>(ctx, im + SceneImage::edges + 1) != 0) rw = 512 - rx;
        st<s32>(ctx, rect, rx);
        st<s32>(ctx, rect + 4, ry);
        st<s32>(ctx, rect + 8, rw);
        st<s32>(ctx, rect + 12, rh);
    }
    if (SceneImage::slot.get(ctx, im) != -1) call(ctx, func_0016E320, self, l, rect, SceneImage::fit.get(ctx, im));
    for (u32 c = 0; c < 2; ++c)  // no poll: x and y
        st_f(ctx, im + SceneImage::offset + 4 * c,
             runner_lerp(ld_f(ctx, im + SceneImage::from_offset + 4 * c), ld_f(ctx, im + SceneImage::to_offset + 4 * c), p));
    SceneImage::x.set(ctx, im, fadd(ld_f(ctx, im + SceneImage::offset), cvt_s_w(x0)));
    SceneImage::y.set(ctx, im, fadd(ld_f(ctx, im + SceneImage::offset + 4), cvt_s_w(y0)));
    // Making the target equal to the new position keeps runner_move from running on this record
    // after the morph, and drops a move that was still under way.
    SceneImage::to_x.set(ctx, im, SceneImage::x.get(ctx, im));
    SceneImage::to_y.set(ctx, im, SceneImage::y.get(ctx, im));
    runner_place(ctx, l, d, buf + 32, SceneImage::x.get(ctx, im), SceneImage::y.get(ctx, im), self);
}

void runner_move(GuestContext* ctx, u32 l, u32 d, u32 im, f32 t, u32 buf, u32 self) {
    // The stored x and y stay at the start of the move until it ends. Each pass computes the
    // position afresh from them, and storing an intermediate position would make the next pass
    // start from the wrong place.
    f32 sx = SceneImage::x.get(ctx, im), sy = SceneImage::y.get(ctx, im);
    f32 ex = SceneImage::to_x.get(ctx, im), ey = SceneImage::to_y.get(ctx, im);
    f32 p = fdiv(fsub(t, SceneImage::move_start.get(ctx, im)), SceneImage::move_time.get(ctx, im));
    // Time runs from 0 to 10 over the move, the scale the speed and acceleration values are used
    // with.
    f32 big_t = fmul(10.0f, p), px = ex, py = ey;
    if (big_t >= 10.0f) {
        // Once the stored position equals the target, runner_images no longer calls this function
        // for the record.
        SceneImage::x.set(ctx, im, ex);
        SceneImage::y.set(ctx, im, ey);
    } else {
        f32 a = SceneImage::accel.get(ctx, im), v = SceneImage::speed.get(ctx, im), s;
        // Without acceleration the move is linear and the speed field is not used.
        if (a == 0.0f) {
            s = fdiv(big_t, 10.0f);
        } else {
            // Distance under constant acceleration as a share of 100: speed 0 and acceleration 2
            // give 25 / 100 = 0.25 at time 5 and 100 / 100 = 1 at time 10.
            s = fdiv(fadd(fmul(v, big_t), fmul(fmul(fmul(0.5f, a), big_t), big_t)), 100.0f);
            // The curve can reach the target before its time is up, and the move then ends early.
            // The start was copied to sx and sy beforehand, so the interpolation below still works
            // and yields the target.
            if (s > 1.0f) {
                s = 1.0f;
                SceneImage::x.set(ctx, im, ex);
                SceneImage::y.set(ctx, im, ey);
            }
        }
        px = runner_lerp(sx, ex, s);
        py = runner_lerp(sy, ey, s);
    }
    runner_place(ctx, l, d, buf, px, py, self);
}

// The integer steps of a scroll, with the fraction carried until it makes a whole one.
s32 runner_scroll_step(GuestContext* ctx, f32 delta, u32 carry_at) {
    // A delta of 2.6 with 0.5 carried splits into 2 and 0.6; the carry reaches 1.1, so the step
    // becomes 3 and 0.1 stays behind. Negative deltas mirror this with a negative carry.
    s32 i = cvt_w_s(delta);
    f32 frac = fsub(delta, cvt_s_w(i));
    if (frac != 0.0f) {
        f32 c = fadd(ld_f(ctx, carry_at), frac);
        if (c >= 1.0f) {
            c = fsub(c, 1.0f);
            i = add32(i, 1);
        } else if (c <= -1.0f) {
            c = fadd(c, 1.0f);
            i = sub32(i, 1);
        }
        st_f(ctx, carry_at, c);
    }
    return i;
}

void runner_scroll(GuestContext* ctx, u32 l, u32 im, u32 self) {
    s32 ix = runner_scroll_step(ctx, fsub(SceneImage::scroll_x.get(ctx, im), SceneImage::applied_x.get(ctx, im)), im + 232);
    s32 iy = runner_scroll_step(ctx, fsub(SceneImage::scroll_y.get(ctx, im), SceneImage::applied_y.get(ctx, im)), im + 236);
    call(ctx, func_0016E310, self, l, (s32)(s16)ix, (s32)(s16)iy);
    // The full scroll value is recorded, fraction included, because the part not yet moved is held
    // in the carry. Recording just the whole step would count the fraction twice.
    SceneImage::applied_x.set(ctx, im, SceneImage::scroll_x.get(ctx, im));
    SceneImage::applied_y.set(ctx, im, SceneImage::scroll_y.get(ctx, im));
}

void runner_set_colour(GuestContext* ctx, u32 record, u32 from, u32 self) {
    // Four consecutive floats are taken in the order red, green, blue, alpha.
    call(ctx, func_00162D00, self, record, ld_f(ctx, from + 0));
    call(ctx, func_00162CF0, self, record, ld_f(ctx, from + 4));
    call(ctx, func_00162CE0, self, record, ld_f(ctx, from + 8));
    call(ctx, func_00162CD0, self, record, ld_f(ctx, from + 12));
}

void runner_colours(GuestContext* ctx, u32 l, u32 d, u32 im, u32 buf, u32 self) {
    if (SceneImage::recolour.get(ctx, im) != 0) {
        // The element has two colour records, at offsets 48 and 64, and its slot 44 is called
        // after each is filled.
        runner_set_colour(ctx, d + 48, im + SceneImage::colour_a, self);
        vcall(ctx, d, 80, 44, self);
        runner_set_colour(ctx, d + 64, im + SceneImage::colour_b, self);
        vcall(ctx, d, 80, 44, self);
        // Alpha is scaled to 128 while the colour channels are scaled to 255.
        const f32 scales[4] = {255.0f, 255.0f, 255.0f, 128.0f};
        for (u32 c = 0; c < 4; ++c)  // no poll: four channels
            st<u8>(ctx, buf + c, screens_colour_byte(ld_f(ctx, im + SceneImage::layout_colour + 4 * c), scales[c]));
        call(ctx, func_0015F270, self, l, buf);
    }
    vcall(ctx, d, 80, 44, self);
    // The request is used up here, but recolour is left set, so a later update of this record
    // sends the colours again.
    SceneImage::update.set(ctx, im, 0);
}

void runner_turn(GuestContext* ctx, u32 d, u32 im, f32 t, u32 buf, u32 self) {
    // Ends a turn that has arrived, including one that landed exactly at p = 1 in the previous
    // pass, where the test below does not clear the flag.
    if (SceneImage::angle.get(ctx, im) == SceneImage::angle_to.get(ctx, im)) {
        SceneImage::turning.set(ctx, im, 0);
        return;
    }
    f32 p = fdiv(fsub(t, SceneImage::turn_start.get(ctx, im)), SceneImage::turn_time.get(ctx, im));
    // A late pass still sets the final angle before the turn stops. From 0 to 90 over 2 seconds, a
    // pass half a second in gives 22.5 and one after 2.1 seconds gives 90.
    if (p > 1.0f) {
        SceneImage::turning.set(ctx, im, 0);
        p = 1.0f;
    }
    SceneImage::angle.set(ctx, im, runner_lerp(SceneImage::angle_from.get(ctx, im), SceneImage::angle_to.get(ctx, im), p));
    st_f(ctx, buf, SceneImage::angle.get(ctx, im));
    vcall(ctx, d, 80, 84, self, buf);
    vcall(ctx, d, 80, 44, self);
}

void runner_images(GuestContext* ctx, u32 s, u32 buf, u32 self) {
    u32 l = ld<u32>(ctx, s + 160);
    if (l == 0) return;
    for (u32 i = 0; i < ScriptedScene::resource_count; ++i) {
        poll(ctx);
        u32 d = ld<u32>(ctx, l + 248);
        if (d == 0) return;
        // The clock is turned into seconds, the unit of the start and duration fields in the
        // records.
        f32 t = fdiv(runner_clock(ctx, s, self), 1000.0f);
        u32 im = ld<u32>(ctx, s + ScriptedScene::resources + 4 * i);
        // Empty slots are skipped, so the records need not be contiguous.
        if (im == 0) continue;
        // The morph comes first: it settles the position and leaves a scroll difference, and the
        // two comparisons below act on those results.
        if (SceneImage::morphing.get(ctx, im) != 0) runner_morph(ctx, l, d, im, t, buf, self);
        if (SceneImage::x.get(ctx, im) != SceneImage::to_x.get(ctx, im) || SceneImage::y.get(ctx, im) != SceneImage::to_y.get(ctx, im))
            runner_move(ctx, l, d, im, t, buf, self);
        if (SceneImage::scroll_x.get(ctx, im) != SceneImage::applied_x.get(ctx, im) ||
            SceneImage::scroll_y.get(ctx, im) != SceneImage::applied_y.get(ctx, im))
            runner_scroll(ctx, l, im, self);
        // Colours are sent for the record whose index is stored at scene offset 1864. Another
        // record keeps its request pending until that index names it.
        if (SceneImage::update.get(ctx, im) != 0 && ld<s32>(ctx, s + 1864) == (s32)i) runner_colours(ctx, l, d, im, buf, self);
        if (SceneImage::turning.get(ctx, im) != 0) runner_turn(ctx, d, im, t, buf, self);
    }
}

// Keeps the alpha in step in the scene, the picture and the picture's element, refills the
// element's colour from the shared words, and then calls the element's slot 36.
void runner_picture_alpha(GuestContext* ctx, u32 s, f32 a, u32 self) {
    st_f(ctx, s + 312, a);
    u32 pic = ld<u32>(ctx, s + 284);
    st_f(ctx, pic + 348, a);
    u32 e = pic + 28;
    for (u32 c = 0; c < 3; ++c) st_f(ctx, e + 264 + 4 * c, ld_f(ctx, runner_picture_colour + 4 * c));  // no poll: RGB
    st_f(ctx, e + 276, a);
    vcall(ctx, e, 8, 36, self);
}

void runner_picture_fade(GuestContext* ctx, u32 s, u32 self) {
    // Either flag suspends the fade with its state and alpha unchanged, so it resumes from the
    // same point.
    if (ld<u8>(ctx, s + 1074) != 0 || ld<u8>(ctx, s + 305) != 0) return;
    s32 state = ld<s32>(ctx, s + 308);
    f32 a = ld_f(ctx, s + 312);
    // State 3 raises the alpha by 0.1 a call and becomes 4; state 5 lowers it and becomes 2. The
    // state changes on the call after the limit was reached, so the final alpha is shown first.
    // Other states do nothing.
    if (state == 3) {
        if (a >= 1.0f) {
            st<s32>(ctx, s + 308, 4);
            return;
        }
        a = fadd(a, 0.1f);
        runner_picture_alpha(ctx, s, a >= 1.0f ? 1.0f : a, self);
    } else if (state == 5) {
        if (a <= 0.0f) {
            st<s32>(ctx, s + 308, 2);
            return;
        }
        a = fsub(a, 0.1f);
        runner_picture_alpha(ctx, s, a <= 0.0f ? 0.0f : a, self);
    }
}
}  // namespace

// The Japanese runner is the same code over the Japanese handlers and colour words.
GUEST_FUNCTION2(0x001A4E40, 0x1480, 0x001A6240, 0x1480, func_001A4E40) {
    u32 s = arg<0>(ctx);
    bool setup = arg<1>(ctx) != 0;
    // This value survives when list A's cursor is already null on entry. The call that finishes
    // the last event still takes that event's 0, so the end is reported one call later at the
    // earliest.
    u32 r = runner_outcome_done;
    bool a_in_setup = false, a_ran = false, image_seen = false;
    while (u32 e = ScriptedScene::cursor_a.get(ctx, s)) {
        poll(ctx);
        bool setup_kind = runner_a_setup_kind(runner_kind(ctx, e));
        // An event of the other pass ends the loop with the cursor on it, which keeps the list in
        // order across set-up and running calls.
        if (setup != setup_kind) {
            r = 0;
            break;
        }
        u32 answer = runner_handle(ctx, s, e, self);
        // A nonzero answer stops the list with the cursor still on this event, so the next call
        // tries it again.
        r = answer;
        // An event counts here even if it was not yet due. Finishing an image event withdraws
        // that, and later events of the same call do not restore it, so a gate in list B stays
        // held for this call.
        if (setup) a_in_setup = true;
        else if (!image_seen) a_ran = true;
        if (answer != 0) break;
        if (runner_handler(ctx, e) == runner_image_handler()) {
            a_ran = false;
            image_seen = true;
        }
        ScriptedScene::cursor_a.set(ctx, s, SceneEvent::next.get(ctx, e));
    }
    // After list A had set-up work, one gate event at list B's cursor is stepped over if the gate
    // already has the matching state; its handler is not called here.
    if (a_in_setup) {
        u32 b = ScriptedScene::cursor_b.get(ctx, s);
        if (b != 0 && runner_gate_event(ctx, s, b)) ScriptedScene::cursor_b.set(ctx, s, SceneEvent::next.get(ctx, b));
    }
    u32 v = 0;
    while (u32 e = ScriptedScene::cursor_b.get(ctx, s)) {
        poll(ctx);
        if (setup != runner_b_setup_kind(runner_kind(ctx, e))) {
            v = 0;
            break;
        }
        v = runner_handle(ctx, s, e, self);
        if (v != 0) break;
        // The handler has already run at this point. The cursor stays on the event, and the next
        // call gets 0 from its started flag and tests the hold again.
        if (runner_gate_event(ctx, s, e) && !a_ran) break;  // held until list A runs
        ScriptedScene::cursor_b.set(ctx, s, SceneEvent::next.get(ctx, e));
    }
    // An answer of 2 or 5 from list B replaces list A's outcome, while other answers from B are
    // dropped. If A gave 2 and B gives 5, the result is 5 and the clock is not restarted.
    if (v == 2) r = 2;
    if (v == 5) r = 5;
    // The restart comes before the image pass, so the animations below read the restarted clock.
    if (r == 2) call(ctx, func_001CB020, self, s, 0.0f);
    // Runs whatever the outcome of the lists was, so images keep moving while an event is still
    // waiting for its time.
    if (ld<u8>(ctx, s + 1090) != 0) {
        Frame f(ctx, 0x60);
        runner_images(ctx, s, f.at(0x10), self);
        runner_picture_fade(ctx, s, self);
    }
    ret(ctx, r);
}

}  // namespace guest
