// The struggle's meter: it ties both fighters' mode managers, six indicator sprites, an element,
// an animated object and scene parts together; shifts the side values, attaches and detaches its
// parts, lays out, zooms and pulses indicators, and releases its members.
#include "guest/root_object/clock_tree.h"
#include "guest/clash_event/clash_event.h"

namespace guest {

namespace {
// Works on one meter record in guest memory, whose words point at two side managers, an array of
// six sprites and further parts. Separate entry points attach and detach those parts, ask whether
// they have all finished, and release them. The per-frame steps shift the two side values in
// opposite directions and scale the indicators about a common corner. Layout rows give positions,
// while progress and a countdown give scale and alpha. Release clears the pointers it has handled,
// so the destructor can run it again on a meter already released.
constexpr u32 meter_rows = 0x00495C30, meter_indices = 0x003E8130, meter_pulse_index = 0x004FF9B8;
constexpr u32 meter_sprite_size = 1184, meter_sprites = 6;
constexpr u32 meter_vt = 0x004CD980;

u32 meter_sprite(GuestContext* ctx, u32 m, u32 i) { return ld<u32>(ctx, m + 4) + meter_sprite_size * i; }
bool meter_drawn(GuestContext* ctx, u32 root, u32 self) { return call(ctx, func_001419B0, self, root) == 1; }
bool meter_sprite_drawn(GuestContext* ctx, u32 sprite, u32 self) {
    return meter_drawn(ctx, ld<u32>(ctx, ld<u32>(ctx, sprite) + 12), self);
}
// Tolerates a meter without a sprite array and detaches just the sprites whose draw state is 1, so
// repeating it every frame sends no second detach to a sprite that has left that state.
void meter_detach_drawn(GuestContext* ctx, u32 m, u32 self) {
    if (ld<u32>(ctx, m + 4) == 0) return;
    for (u32 i = 0; i < meter_sprites; ++i) {
        poll(ctx);
        u32 sp = meter_sprite(ctx, m, i);
        if (meter_sprite_drawn(ctx, sp, self)) vcall(ctx, sp, 64, 24, self, ld<u32>(ctx, m + 44));
    }
}
// Places a sprite's element by its layout row, scaled by s away from row 4's corner.
void meter_place(GuestContext* ctx, u32 sprite, u32 index, f32 s) {
    // Rows are 20 bytes long, and their halfwords are read unsigned, so a coordinate cannot be
    // negative here.
    u32 r = meter_rows + 20 * index, c = meter_rows + 20 * 4;
    auto v = [&](u32 rec, u32 at) { return cvt_s_w((s32)ld<u16>(ctx, rec + at)); };
    f32 rw = v(r, 10), rh = v(r, 12), rx = v(r, 14), ry = v(r, 16), tw = v(c, 10), tx = v(c, 14), ty = v(c, 16);
    f32 t = fsub(s, 1.0f);
    u32 el = ld<u32>(ctx, sprite);
    // The fixed point is row 4's top right corner. With rx 100, rw 20, a row 4 right edge of 200
    // and s 2, x becomes 120 - 40 - 80 = 0 and the width 40, so the right edge lies 160 from the
    // fixed point instead of 80. At s 1 the result is plain rx.
    st_f(ctx, el + 32, fsub(fsub(fadd(rx, rw), fmul(rw, s)), fmul(t, fsub(fadd(tx, tw), fadd(rx, rw)))));
    st_f(ctx, el + 36, fsub(ry, fmul(t, fsub(ty, ry))));
    st_f(ctx, el + 164, fmul(rw, s));
    st_f(ctx, el + 168, fmul(rh, s));
}
// The side value of a side manager: the value object's float +28, changed only while its record allows.
u32 meter_value_object(GuestContext* ctx, u32 manager) {
    u32 member = ld<u32>(ctx, manager + 704);
    if (ld<u16>(ctx, ld<u32>(ctx, member + 28) + 16) == 0) return 0;
    return ld<u32>(ctx, member + 68);
}
}  // namespace

// Moves side 0 by x and side 1 by -x. Each side is tested alone, so one value can change while the
// other stays.
GUEST_FUNCTION_EU(0x001C4D40, 0x130, func_001C4D40) {
    u32 m = arg<0>(ctx);
    f32 x = arg_f<0>(ctx);
    Frame f(ctx, 0x10);
    st_f(ctx, f.at(0), x);  // the animation step takes its step through a pointer
    call(ctx, func_0015C070, self, ld<u32>(ctx, m + 56) + 784, f.at(0));
    f32 d = x;
    for (u32 i = 0; i < 2; ++i) {  // no poll: two sides
        u32 manager = ld<u32>(ctx, m + 12 + 4 * i);
        u32 obj = meter_value_object(ctx, manager);
        f32 v = obj != 0 ? ld_f(ctx, obj + 28) : 0.0f;
        if (obj != 0) {
            if (d < 0.0f) {
                // A step that would leave the range is dropped whole, not clamped: 1 with a step
                // of -2 stays 1, and 39 with a step of 2 stays 39. Zero can be reached, 40 cannot.
                if (fneg(d) <= v) st_f(ctx, obj + 28, fadd(v, d));
            } else if (fadd(v, d) < 40.0f) {
                st_f(ctx, obj + 28, fadd(v, d));
            }
        }
        // Called for both sides even when the value did not change.
        vcall(ctx, manager, 276, 240, self, 0.0f);
        d = fneg(d);
    }
}

GUEST_FUNCTION_EU(0x001C4E70, 0x120, func_001C4E70) {
    u32 m = arg<0>(ctx);
    for (u32 i = 0; i < 2; ++i) {  // no poll: two sides
        u32 manager = ld<u32>(ctx, m + 12 + 4 * i);
        if (manager != 0) vcall(ctx, manager, 276, 24, self, ld<u32>(ctx, m + 52));
    }
    u32 registry = ld<u32>(ctx, m + 36);
    if (registry != 0) {
        vcall(ctx, registry, 144, 88, self);
        // Cleared so that a second detach does not call the registry again.
        st<u32>(ctx, m + 36, 0);
    }
    u32 member = ld<u32>(ctx, m + 60);
    if (member != 0) vcall(ctx, member, 80, 20, self, 0u);
    u32 el = ld<u32>(ctx, m + 8);
    if (el != 0) vcall(ctx, el, 8, 44, self);
    if (ld<u32>(ctx, m + 4) != 0) {
        for (u32 i = 0; i < meter_sprites; ++i) {
            poll(ctx);
            // Unlike meter_detach_drawn, this detaches all six sprites whatever their draw state.
            vcall(ctx, meter_sprite(ctx, m, i), 64, 24, self, ld<u32>(ctx, m + 44));
        }
    }
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (b != 0) call(ctx, func_002F7350, self, b);
}

GUEST_FUNCTION_EU(0x001C4F90, 0xA0, func_001C4F90) {
    u32 m = arg<0>(ctx);
    for (u32 i = 0; i < 2; ++i) {  // no poll: two sides
        u32 manager = ld<u32>(ctx, m + 12 + 4 * i);
        // A manager already drawn is left alone, so attaching twice does not repeat the call.
        if (manager != 0 && !meter_drawn(ctx, ld<u32>(ctx, manager + 256), self)) vcall(ctx, manager, 276, 172, self, ld<u32>(ctx, m + 52));
    }
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (b != 0) call(ctx, func_002F73D0, self, b);
}

// Returns 1 only if every part present answers nonzero, and stops at the first zero. Absent parts
// are skipped, so an empty meter gives 1.
GUEST_FUNCTION_EU(0x001C5030, 0x100, func_001C5030) {
    u32 m = arg<0>(ctx);
    for (u32 i = 0; i < 2; ++i) {  // no poll: two sides
        u32 manager = ld<u32>(ctx, m + 12 + 4 * i);
        if (manager != 0 && vcall(ctx, manager, 276, 28, self) == 0) return ret(ctx, 0);
    }
    if (ld<u32>(ctx, m + 4) != 0) {
        for (u32 i = 0; i < meter_sprites; ++i) {
            poll(ctx);
            if (vcall(ctx, meter_sprite(ctx, m, i), 64, 28, self) == 0) return ret(ctx, 0);
        }
    }
    u32 el = ld<u32>(ctx, m + 8);
    if (el != 0 && vcall(ctx, ld<u32>(ctx, el + 12), 16, 24, self) == 0) return ret(ctx, 0);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001C5180, 0x3D0, func_001C5180) {
    u32 m = arg<0>(ctx);
    f32 p = arg_f<0>(ctx);
    if (p < 0.0f || p > 1.0f) return meter_detach_drawn(ctx, m, self);
    // The first index comes from the meter itself, the other two from the fixed table.
    const u32 index[3] = {ld<u16>(ctx, m + 116), ld<u32>(ctx, meter_indices + 4), ld<u32>(ctx, meter_indices + 8)};
    bool first = ld_f(ctx, m + 80) != 0.0f;
    // The first two sprites and the third exclude each other, switched by whether the float at +80
    // is zero.
    const bool show[3] = {first, first, !first};
    // The scale holds at 1 for the first half, then grows linearly: p 0.75 gives 1.5 and p 1 gives
    // 2.
    f32 s = p < 0.5f ? 1.0f : fadd(1.0f, fmul(2.0f, fsub(p, 0.5f)));
    for (u32 k = 0; k < 3; ++k) {  // no poll: three sprites
        u32 sp = meter_sprite(ctx, m, index[k]);
        meter_place(ctx, sp, index[k], s);
        vcall(ctx, ld<u32>(ctx, sp), 8, 36, self);
        bool drawn = meter_sprite_drawn(ctx, sp, self);
        // Attach and detach are sent only when the wanted state differs from the current one.
        if (show[k] && !drawn) vcall(ctx, sp, 64, 20, self, ld<u32>(ctx, m + 44), 0u);
        else if (!show[k] && drawn) vcall(ctx, sp, 64, 24, self, ld<u32>(ctx, m + 44));
    }
}

GUEST_FUNCTION_EU(0x001C5550, 0x310, func_001C5550) {
    u32 m = arg<0>(ctx);
    f32 tau = ld_f(ctx, m + 112);
    if (tau < 0.0f) return meter_detach_drawn(ctx, m, self);
    u32 index = ld<u32>(ctx, meter_pulse_index);
    f32 q, alpha;
    if (tau < 30.0f) {
        q = fdiv(tau, 30.0f);
        alpha = q;
    } else {
        q = fdiv(fsub(60.0f, tau), 30.0f);
        alpha = 1.0f;
    }
    u32 sp = meter_sprite(ctx, m, index);
    meter_place(ctx, sp, index, fadd(1.0f, q));
    u32 el = ld<u32>(ctx, sp);
    call(ctx, func_00162CD0, self, el + 192, alpha);
    vcall(ctx, el, 8, 36, self);
    if (!meter_sprite_drawn(ctx, sp, self)) vcall(ctx, sp, 64, 20, self, ld<u32>(ctx, m + 44), 0u);
    // Once this goes below zero, the next call detaches the drawn sprites and returns before
    // counting further.
    st_f(ctx, m + 112, fsub(tau, ld_f(ctx, default_draw_step)));
}

GUEST_FUNCTION_EU(0x001C5860, 0x1B0, func_001C5860) {
    u32 m = arg<0>(ctx);
    // These two pointers are dropped without a destructor call; the meter does not own their
    // objects.
    st<u32>(ctx, m + 52, 0);
    st<u32>(ctx, m + 56, 0);
    if (ld<u32>(ctx, m + 12) != 0) {
        for (u32 i = 0; i < 2; ++i) {  // no poll: two sides
            u32 manager = ld<u32>(ctx, m + 12 + 4 * i);
            if (manager == 0) continue;
            // Both managers are handed the objects at +24 and +28 before the loop below destroys
            // them, so this order must stay.
            vcall(ctx, manager, 276, 144, self, ld<u32>(ctx, m + 24));
            vcall(ctx, manager, 276, 144, self, ld<u32>(ctx, m + 28));
            bool keep = ld<u8>(ctx, m + 20 + i) != 0;
            for (u32 off = 4016; off <= 4020; off += 4) {  // no poll: the mode and its companion
                u32 o = ld<u32>(ctx, manager + off);
                if (o == 0) continue;
                u16 flags = ld<u16>(ctx, o);
                // The side's byte at +20 decides whether bit 3 is set or cleared; the other flag
                // bits are kept.
                st<u16>(ctx, o, keep ? (u16)(flags | 8) : (u16)(flags & ~8));
            }
            st<u32>(ctx, m + 12 + 4 * i, 0);
        }
    }
    const struct {
        u32 at, vt;
    } members[] = {{60, 80}, {24, 32}, {28, 32}};
    for (auto& k : members) {  // no poll: three members
        u32 o = ld<u32>(ctx, m + k.at);
        // The vtable pointer sits at a different offset in each class, hence the pairs in the
        // table.
        if (o != 0) vcall(ctx, o, k.vt, 8, self, 1u);
        st<u32>(ctx, m + k.at, 0);
    }
    u32 arr = ld<u32>(ctx, m + 4);
    if (arr != 0) call(ctx, func_001022C0, self, arr, 1u);  // each sprite by its destructor, last first
    st<u32>(ctx, m + 4, 0);
    u32 el = ld<u32>(ctx, m + 8);
    if (el != 0) vcall(ctx, el, 8, 8, self, 1u);
    st<u32>(ctx, m + 8, 0);
}

GUEST_FUNCTION_EU(0x001C1890, 0x80, func_001C1890) {
    u32 m = arg<0>(ctx), flags = arg<1>(ctx);
    if (m == 0) return ret(ctx, 0);
    st<u32>(ctx, m + 120, meter_vt);
    st<u32>(ctx, m + 40, 0);
    call(ctx, func_001C5860, self, m);
    // The object at +0 outlives func_001C5860 and goes only with the meter itself.
    u32 member = ld<u32>(ctx, m);
    if (member != 0) vcall(ctx, member, 20, 8, self, 1u);
    st<u32>(ctx, m, 0);
    // The low half is read as signed: 1 frees the memory, while 0 and 0xFFFF destroy without
    // freeing.
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, m);
    ret(ctx, m);
}

// Gives 1 for draw states 0 and 3. State 1, which counts as drawn above, gives 0.
GUEST_FUNCTION_EU(0x001C5130, 0x50, func_001C5130) {
    u32 o = ld<u32>(ctx, arg<0>(ctx));
    u32 state = call(ctx, func_001419B0, self, ld<u32>(ctx, o + 12));
    ret(ctx, state == 3 || state == 0 ? 1 : 0);
}

}  // namespace guest
