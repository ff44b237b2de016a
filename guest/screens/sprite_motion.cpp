// A scene picture in motion: the per-frame update that steps its frame animation on the scene
// clock and eases its position, scale, angle and alpha channels; its show; and the commands
// that set those values at once or start their channels.
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // a RootObject's draw state
GUEST_DECLARE_EU(func_001CB090);  // a scene's clock, milliseconds
GUEST_DECLARE_EU(func_001AA070);  // the quad's anchor change

namespace {
constexpr u32 motion_tint = 0x004FF96C;  // three floats: the quad's red, green and blue

// The fields of one eased channel (position or scale).
struct MotionChannel {
    // Each member is a byte offset from the sprite, not a value, so the same functions serve both
    // channels. current, start and target each locate an x, y pair; running is a byte flag and the
    // rest are floats.
    u32 current, start, target, running, accel, start_time, duration, speed;
};
constexpr MotionChannel motion_position{204, 224, 240, 256, 260, 264, 268, 272};
constexpr MotionChannel motion_scale{276, 288, 304, 320, 324, 328, 332, 336};

u32 motion_quad(GuestContext* ctx, u32 s) { return SceneSprite::quad.get(ctx, s); }
// Goes through the quad's own table. The callers store their new quad fields first and call this
// last, so that the rebuild sees them.
void motion_rebuild(GuestContext* ctx, u32 s, u32 self) { vcall(ctx, motion_quad(ctx, s), 8, 36, self); }
// The result is in milliseconds. Frame animation uses it as it stands, while the eased channels
// need it divided by 1000.
f32 motion_clock(GuestContext* ctx, u32 scene, u32 self) {
    call(ctx, func_001CB090, self, scene);
    return ret_f_of(ctx);
}

// The quad's size is the cell size times the current scale: a cell 64 wide at scale 1.5 gives 96.
void motion_size(GuestContext* ctx, u32 s) {
    u32 q = motion_quad(ctx, s);
    SpriteQuad::w.set(ctx, q, fmul(cvt_s_w(SceneSprite::cell_w.get(ctx, s)), ld_f(ctx, s + 276)));
    SpriteQuad::h.set(ctx, q, fmul(cvt_s_w(SceneSprite::cell_h.get(ctx, s)), ld_f(ctx, s + 280)));
}

void motion_place(GuestContext* ctx, u32 s) {
    u32 q = motion_quad(ctx, s);
    SpriteQuad::x.set(ctx, q, ld_f(ctx, s + 204));
    SpriteQuad::y.set(ctx, q, ld_f(ctx, s + 208));
}

// The texel rectangle of the current cell: cells are numbered row by row over the texture.
void motion_cell(GuestContext* ctx, u32 s) {
    // The cell number is the first cell (+32) plus the current frame (+34), wrapped to 16 bits.
    // With a texture 256 wide and cells of 64 by 32 there are 4 columns, so first cell 4 and frame
    // 2 give cell 6: column 2, row 1, x 128, y 32.
    s32 w = SceneSprite::cell_w.get(ctx, s), h = SceneSprite::cell_h.get(ctx, s);
    s32 cols = div32(ld<u16>(ctx, s + 374), w);
    s32 n = (u16)(ld<u16>(ctx, s + 32) + ld<u16>(ctx, s + 34));
    s32 per_row = (u16)cols;
    s32 x = rem32(n, per_row) * w, y = div32(n, per_row) * h;
    u32 q = motion_quad(ctx, s);
    SpriteQuad::u0.set(ctx, q, cvt_s_w(x));
    SpriteQuad::v0.set(ctx, q, cvt_s_w(y));
    // The far edge is the cell's last texel, not the next cell's first: x 128 and width 64 give
    // 191.
    SpriteQuad::u1.set(ctx, q, fsub(fadd(cvt_s_w(w), cvt_s_w(x)), 1.0f));
    SpriteQuad::v1.set(ctx, q, fsub(fadd(cvt_s_w(h), cvt_s_w(y)), 1.0f));
}

// Milliseconds for the current frame, from the table at +40 that func_001A96D0 fills.
f32 motion_duration(GuestContext* ctx, u32 s) { return ld_f(ctx, s + 40 + 4 * ld<u16>(ctx, s + 34)); }

// An eased channel's value at `now`: true when it is due to finish at the target by its time.
// The curve reaching 1.0 gives the target and stops the channel at once.
bool motion_ease(GuestContext* ctx, u32 s, const MotionChannel& c, f32 now, f32& x, f32& y) {
    // t is the elapsed share of the duration. The curve works on a time that runs from 0 to 10,
    // hence the scaling.
    f32 t = fdiv(fsub(now, ld_f(ctx, s + c.start_time)), ld_f(ctx, s + c.duration));
    f32 big_t = fmul(t, 10.0f);
    f32 tx = ld_f(ctx, s + c.target), ty = ld_f(ctx, s + c.target + 4);
    if (big_t >= 10.0f) {
        x = tx, y = ty;
        return true;
    }
    f32 a = ld_f(ctx, s + c.accel), k;
    if (a != 0.0f) {
        // Distance under constant acceleration, a/2 * T * T + speed * T, out of 100. With a = 1
        // the speed is 5, so at half time (T = 5) k is 0.375; a = 0 takes the linear branch
        // instead.
        k = fdiv(fadd(fmul(fmul(fmul(a, 0.5f), big_t), big_t), fmul(ld_f(ctx, s + c.speed), big_t)), 100.0f);
        // An acceleration below -2 gets here before the time is up. With a = -3 the speed is 25
        // and k reaches 1 at T = 6.67, two thirds of the way through.
        if (k >= 1.0f) {
            x = tx, y = ty;
            // Cleared here because the false result tells the caller not to do it; the caller
            // still stores and draws the target.
            st<u8>(ctx, s + c.running, 0);
            return false;
        }
    } else {
        k = fdiv(big_t, 10.0f);
    }
    f32 sx = ld_f(ctx, s + c.start), sy = ld_f(ctx, s + c.start + 4);
    x = fadd(sx, fmul(fsub(tx, sx), k));
    y = fadd(sy, fmul(fsub(ty, sy), k));
    return false;
}

// An exact comparison, which works because a finished ease stores the target itself and not a
// computed value near it.
bool motion_at_target(GuestContext* ctx, u32 s, const MotionChannel& c) {
    return ld_f(ctx, s + c.target) == ld_f(ctx, s + c.current) && ld_f(ctx, s + c.target + 4) == ld_f(ctx, s + c.current + 4);
}

void motion_position_step(GuestContext* ctx, u32 s, f32 now, u32 self) {
    const MotionChannel& c = motion_position;
    if (motion_at_target(ctx, s, c)) return st<u8>(ctx, s + c.running, 0);
    f32 x, y;
    bool done = motion_ease(ctx, s, c, now, x, y);
    // Stored before motion_place, which reads the position back from the sprite.
    st_f(ctx, s + 204, x);
    st_f(ctx, s + 208, y);
    motion_place(ctx, s);
    motion_size(ctx, s);
    motion_rebuild(ctx, s, self);
    if (done) st<u8>(ctx, s + c.running, 0);
}

void motion_scale_step(GuestContext* ctx, u32 s, f32 now, u32 self) {
    const MotionChannel& c = motion_scale;
    if (motion_at_target(ctx, s, c)) return st<u8>(ctx, s + c.running, 0);
    f32 x, y;
    bool done = motion_ease(ctx, s, c, now, x, y);
    // Negative means keep the quad's anchor. Otherwise the change comes before motion_size, since
    // func_001AA070 uses the quad's old width and height; it returns at once if the anchor is
    // already the same.
    if (s32 anchor = ld<s32>(ctx, s + 220); anchor >= 0) {
        st<s32>(ctx, s + 220, anchor);
        call(ctx, func_001AA070, self, motion_quad(ctx, s), anchor);
    }
    st_f(ctx, s + 276, x);
    st_f(ctx, s + 280, y);
    // Overwrites the point that the anchor change moved: the sprite's own position is what counts,
    // now read as the place of the new anchor.
    motion_place(ctx, s);
    motion_size(ctx, s);
    motion_rebuild(ctx, s, self);
    if (done) st<u8>(ctx, s + c.running, 0);
}

void motion_angle_step(GuestContext* ctx, u32 s, f32 now, u32 self) {
    // The angle's running flag is the float at +192, not a byte. The move is linear: from 0 to 90
    // over 4 seconds, 1 second in gives 22.5.
    f32 target = ld_f(ctx, s + 188);
    if (target == ld_f(ctx, s + 172)) return st_f(ctx, s + 192, 0.0f);
    f32 t = fdiv(fsub(now, ld_f(ctx, s + 196)), ld_f(ctx, s + 200));
    bool done = !(t < 1.0f);
    f32 from = ld_f(ctx, s + 184);
    f32 angle = done ? target : fadd(from, fmul(fsub(target, from), t));
    st_f(ctx, s + 172, angle);
    SpriteQuad::angle.set(ctx, motion_quad(ctx, s), angle);
    motion_rebuild(ctx, s, self);
    if (done) st_f(ctx, s + 192, 0.0f);
}

// Resets the quad's colour to the shared tint along with the alpha. The sprite's own alpha at +348
// is left for the caller to store.
void motion_alpha_set(GuestContext* ctx, u32 s, f32 alpha, u32 self) {
    u32 q = motion_quad(ctx, s);
    for (u32 i = 0; i < 3; ++i) st_f(ctx, q + SpriteQuad::rgba + 4 * i, ld_f(ctx, motion_tint + 4 * i));  // no poll: three colours
    st_f(ctx, q + SpriteQuad::rgba + 12, alpha);
    motion_rebuild(ctx, s, self);
}

void motion_alpha_step(GuestContext* ctx, u32 s, f32 now, u32 self) {
    f32 target = ld_f(ctx, s + 356);
    if (target == ld_f(ctx, s + 348)) return st<u8>(ctx, s + 368, 0);
    f32 t = fdiv(fsub(now, ld_f(ctx, s + 360)), ld_f(ctx, s + 364));
    bool done = !(t < 1.0f);
    f32 from = ld_f(ctx, s + 352);
    f32 alpha = done ? target : fadd(from, fmul(fsub(target, from), t));
    st_f(ctx, s + 348, alpha);
    motion_alpha_set(ctx, s, alpha, self);
    if (done) st<u8>(ctx, s + 368, 0);
}

void motion_anchor_step(GuestContext* ctx, u32 s, s32 anchor, u32 self) {
    if (anchor < 0) return;
    // Kept in the sprite as well, because motion_scale_step applies it again on each step.
    st<s32>(ctx, s + 220, anchor);
    call(ctx, func_001AA070, self, motion_quad(ctx, s), anchor);
}

// A channel's start: the current value, the target, the timing and the curve's initial speed
// that lands on the target at the end time.
void motion_start(GuestContext* ctx, const MotionChannel& c, u32 s, u32 self) {
    // The arguments are taken before the anchor's call.
    f32 tx = arg_f<0>(ctx), ty = arg_f<1>(ctx), from = arg_f<2>(ctx), to = arg_f<3>(ctx), a = arg_f<4>(ctx);
    motion_anchor_step(ctx, s, arg<1, s32>(ctx), self);
    // Only the first two components take part in the easing; the other two are fixed at 0 and 1.
    const f32 start[4] = {ld_f(ctx, s + c.current), ld_f(ctx, s + c.current + 4), 0.0f, 1.0f};
    const f32 target[4] = {tx, ty, 0.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) {  // no poll: four components
        st_f(ctx, s + c.start + 4 * i, start[i]);
        st_f(ctx, s + c.target + 4 * i, target[i]);
    }
    // Both times are points on the scene clock in seconds, not lengths: 2.0 and 3.5 give a
    // duration of 1.5.
    st_f(ctx, s + c.start_time, from);
    st_f(ctx, s + c.duration, fsub(to, from));
    st_f(ctx, s + c.accel, a);
    // Solves the curve for a distance of 100 at T = 10: 50a + 10 * speed = 100. For a = 1 that is
    // (100 - 50) / 10 = 5.
    st_f(ctx, s + c.speed, fdiv(fsub(100.0f, fmul(100.0f, fmul(a, 0.5f))), 10.0f));
    st<u8>(ctx, s + c.running, 1);
}

// A channel's value set at once (its running flag left alone), after the anchor step.
void motion_set(GuestContext* ctx, const MotionChannel& c, u32 s, u32 self) {
    f32 x = arg_f<0>(ctx), y = arg_f<1>(ctx);
    motion_anchor_step(ctx, s, arg<1, s32>(ctx), self);
    // A channel that is still running computes from its start and target, so its next step
    // replaces this value unless it equals the target.
    st_f(ctx, s + c.current, x);
    st_f(ctx, s + c.current + 4, y);
    motion_place(ctx, s);
    motion_size(ctx, s);
    motion_rebuild(ctx, s, self);
}
}  // namespace

GUEST_FUNCTION_EU(0x001A8570, 0xA10, func_001A8570) {
    u32 s = arg<0>(ctx), scene = arg<1>(ctx);
    u32 q = motion_quad(ctx, s);
    // Nothing moves unless the root's draw state is 1, and a sprite under removal is left as it
    // is.
    if (call(ctx, func_001419B0, self, SpriteQuad::root.get(ctx, q)) != 1) return;
    if (SceneSprite::removal.get(ctx, s) != 0) return;
    // The animation holds once the current frame equals the stop frame at +382, provided the stop
    // is switched on at +380.
    bool stopped = ld<u8>(ctx, s + 380) != 0 && ld<u16>(ctx, s + 34) == ld<u16>(ctx, s + 382);
    if (ld<u8>(ctx, s + 379) != 0 && !stopped) {
        u32 owner = SceneSprite::owner.get(ctx, s);
        if (ld_f(ctx, s + 168) <= motion_clock(ctx, owner, self)) {
            u16 frame = ld<u16>(ctx, s + 34) + 1;
            // Advances one frame per update however late it is, and wraps after the last: with 4
            // frames, 3 is followed by 0.
            st<u16>(ctx, s + 34, frame < ld<u16>(ctx, s + 36) ? frame : 0);
            f32 wait = motion_duration(ctx, s);
            // The next change is timed from the clock now, not from the missed due time, so a
            // delay is not caught up.
            st_f(ctx, s + 168, fadd(wait, motion_clock(ctx, owner, self)));
            motion_cell(ctx, s);
            motion_rebuild(ctx, s, self);
        }
    }
    // Seconds from here on, to match the start times and durations of the channels.
    f32 now = fdiv(motion_clock(ctx, scene, self), 1000.0f);
    if (ld<u8>(ctx, s + 256) != 0) motion_position_step(ctx, s, now, self);
    if (ld<u8>(ctx, s + 320) != 0) motion_scale_step(ctx, s, now, self);
    if (ld_f(ctx, s + 192) != 0.0f) motion_angle_step(ctx, s, now, self);
    if (ld<u8>(ctx, s + 368) != 0) motion_alpha_step(ctx, s, now, self);
}

GUEST_FUNCTION_EU(0x001A9510, 0x190, func_001A9510) {
    u32 s = arg<0>(ctx), part = arg<1>(ctx);
    // Without a given part, the default is found at +672 in the SystemObject's member at +8, or
    // stays 0 if there is no such member.
    if (part == 0) {
        u32 member = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
        part = member != 0 ? member + 672 : 0;
    }
    vcall(ctx, motion_quad(ctx, s), 8, 48, self, part);
    // Gives the current frame its full time from the moment of the show.
    if (ld<u8>(ctx, s + 379) != 0) {
        f32 wait = motion_duration(ctx, s);
        st_f(ctx, s + 168, fadd(wait, motion_clock(ctx, SceneSprite::owner.get(ctx, s), self)));
    }
    motion_cell(ctx, s);
    motion_rebuild(ctx, s, self);
}

GUEST_FUNCTION_EU(0x001A90A0, 0x100, func_001A90A0) { motion_start(ctx, motion_position, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x001A92A0, 0x100, func_001A92A0) { motion_start(ctx, motion_scale, arg<0>(ctx), self); }

GUEST_FUNCTION_EU(0x001A91A0, 0x100, func_001A91A0) { motion_set(ctx, motion_position, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x001A93A0, 0x100, func_001A93A0) { motion_set(ctx, motion_scale, arg<0>(ctx), self); }

// Starts a linear alpha move from the current alpha; the float arguments are target, start time
// and end time. The quad changes only when motion_alpha_step runs.
GUEST_FUNCTION_EU(0x001A8F80, 0x30, func_001A8F80) {
    u32 s = arg<0>(ctx);
    st_f(ctx, s + 352, ld_f(ctx, s + 348));
    st_f(ctx, s + 356, arg_f<0>(ctx));
    st_f(ctx, s + 360, arg_f<1>(ctx));
    st_f(ctx, s + 364, fsub(arg_f<2>(ctx), arg_f<1>(ctx)));
    st<u8>(ctx, s + 368, 1);
}

GUEST_FUNCTION_EU(0x001A8FB0, 0x60, func_001A8FB0) {
    u32 s = arg<0>(ctx);
    f32 alpha = arg_f<0>(ctx);
    st_f(ctx, s + 348, alpha);
    motion_alpha_set(ctx, s, alpha, self);
}

GUEST_FUNCTION_EU(0x001A9010, 0x50, func_001A9010) {
    u32 s = arg<0>(ctx);
    // A move that interrupts a running one starts from that move's target.
    st_f(ctx, s + 184, ld_f(ctx, s + (ld_f(ctx, s + 192) != 0.0f ? 188 : 172)));
    // Must follow the store above, which may still need the old target: a move from 0 to 90
    // interrupted at 30 restarts from 90.
    st_f(ctx, s + 188, arg_f<0>(ctx));
    st_f(ctx, s + 176, arg_f<1>(ctx));
    st_f(ctx, s + 180, arg_f<2>(ctx));
    st_f(ctx, s + 196, arg_f<3>(ctx));
    st_f(ctx, s + 200, fsub(arg_f<4>(ctx), arg_f<3>(ctx)));
    st_f(ctx, s + 192, 1.0f);
}

GUEST_FUNCTION_EU(0x001A9060, 0x40, func_001A9060) {
    u32 s = arg<0>(ctx);
    st_f(ctx, s + 172, arg_f<0>(ctx));
    st_f(ctx, s + 176, arg_f<1>(ctx));
    st_f(ctx, s + 180, arg_f<2>(ctx));
    SpriteQuad::angle.set(ctx, motion_quad(ctx, s), arg_f<0>(ctx));
    motion_rebuild(ctx, s, self);
}

GUEST_FUNCTION_EU(0x001A96D0, 0x120, func_001A96D0) {
    u32 s = arg<0>(ctx), from = arg<1>(ctx);
    u16 count = (u16)arg<2>(ctx);
    // The table at +40 has room for 32 floats and ends at +168, where the next frame's due time
    // lies. A larger count is refused before anything is written.
    if (count > 32) return ret(ctx, 0);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        // Seconds to milliseconds, the unit of the frame clock: 0.1 becomes 100.
        st_f(ctx, s + 40 + 4 * i, fmul(ld_f(ctx, from + 4 * i), 1000.0f));
    }
    st<u16>(ctx, s + 36, count);
    st<u8>(ctx, s + 379, 1);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001A96A0, 0x30, func_001A96A0) {
    u32 s = arg<0>(ctx);
    u16 frame = (u16)arg<1>(ctx);
    if (frame > ld<u16>(ctx, s + 36)) return ret(ctx, 0);
    // Stores the number only; the texel rectangle follows when motion_cell next runs.
    st<u16>(ctx, s + 34, frame);
    ret(ctx, 1);
}

// The animation plays on until it arrives at this frame and then holds there.
GUEST_FUNCTION_EU(0x001A94B0, 0x10, func_001A94B0) {
    st<u16>(ctx, arg<0>(ctx) + 382, (u16)arg<1>(ctx));
    st<u8>(ctx, arg<0>(ctx) + 380, 1);
}

// Lets a held animation go on; if its due time has passed, the next update that runs it changes
// the frame.
GUEST_FUNCTION_EU(0x001A94A0, 0x10, func_001A94A0) { st<u8>(ctx, arg<0>(ctx) + 380, 0); }

}  // namespace guest
