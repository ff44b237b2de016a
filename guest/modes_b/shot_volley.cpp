// The shot volley: started at a transform, it fires up to twenty mode shots one per interval
// from behind it with a random spread, places an object around the transform with each shot and
// emits secondary objects at a second interval; it switches off once every shot has ended.
#include "guest/modes_b/modes_b.h"

namespace guest {

using namespace modes_b;

namespace {
constexpr u32 volley_shot_interval = 0x004B86C8;
constexpr u32 volley_secondary_interval = 0x004B86D0;
constexpr u32 volley_pitch_range = 0x004B3F90;  // times pi
constexpr f32 volley_launch_back = 5.0f;
}  // namespace

static u32 volley_shot(u32 v, u32 i) { return v + ShotVolley::shots + ModeShot::size * i; }

static void volley_release_shots(GuestContext* ctx, u32 v, u32 ra) {
    for (u32 i = 0; i < ShotVolley::shot_count; ++i) {
        poll(ctx);
        call(ctx, func_00327EC0, ra, volley_shot(v, i));
    }
}

GUEST_FUNCTION2(0x00327AB0, 0xE0, 0x0032C9C0, 0xE0, func_00327AB0) {
    u32 v = arg<0>(ctx);
    s32 first = arg<4, s32>(ctx), second = arg<5, s32>(ctx);
    ShotVolley::active.set(ctx, v, 0);
    ShotVolley::shot_key.set(ctx, v, (u16)arg<1>(ctx));
    ShotVolley::secondary_key.set(ctx, v, (u16)arg<2>(ctx));
    ShotVolley::placed_key.set(ctx, v, (u16)arg<3>(ctx));
    for (u32 k = 8; k <= 24; k += 4) st<u32>(ctx, v + k, 0);  // no poll: five words
    call(ctx, func_002AC130, self, v + ShotVolley::base);
    call(ctx, func_002AC130, self, v + ShotVolley::launch);
    for (u32 i = 0; i < ShotVolley::shot_count; ++i) {
        poll(ctx);
        call(ctx, func_003284C0, self, volley_shot(v, i), (u32)first, (u32)second);
    }
}

GUEST_FUNCTION2(0x00327900, 0x1B0, 0x0032C810, 0x1B0, func_00327900) {
    u32 v = arg<0>(ctx), manager = arg<1>(ctx), m = arg<2>(ctx);
    if (ShotVolley::active.get(ctx, v) != 0) {
        volley_release_shots(ctx, v, self);
        ShotVolley::active.set(ctx, v, 0);
    }
    ShotVolley::active.set(ctx, v, 1);
    for (u32 k = 8; k <= 20; k += 4) st<u32>(ctx, v + k, 0);  // no poll: four words
    ShotVolley::manager.set(ctx, v, manager);
    for (u32 k = 0; k < 64; k += 16) {  // no poll: four rows
        st128(ctx, v + ShotVolley::base + k, ld128(ctx, m + k));
        st128(ctx, v + ShotVolley::launch + k, ld128(ctx, m + k));
    }
    Frame f(ctx, 0x20);
    u32 z = f.at(0x00), back = f.at(0x10);
    call(ctx, func_00147B10, self, z, m);
    call(ctx, func_002ACFD0, self, back, z, volley_launch_back);
    u32 row = v + ShotVolley::launch + 48;
    for (u32 k = 0; k < 12; k += 4) st_f(ctx, row + k, fsub(ld_f(ctx, m + 48 + k), ld_f(ctx, back + k)));  // no poll: x, y, z
    st_f(ctx, row + 12, 1.0f);
}

// The Japanese twin takes its European size, the distance to the Japanese release's next given
// twin (0x32C770).
GUEST_FUNCTION2(0x00327840, 0x20, 0x0032C750, 0x20, func_00327840) {
    u32 v = arg<0>(ctx);
    if (ShotVolley::active.get(ctx, v) != 0) ShotVolley::fired.set(ctx, v, (s32)ShotVolley::shot_count);
}

GUEST_FUNCTION2(0x00327860, 0xA0, 0x0032C770, 0xA0, func_00327860) {
    u32 v = arg<0>(ctx);
    if (ShotVolley::active.get(ctx, v) != 0) volley_release_shots(ctx, v, self);
    ShotVolley::active.set(ctx, v, 0);
}

// The per-frame driver: the shots in flight step by the battle's frame time; new shots by the
// shot timer, each advanced at once by the time the timer ran past its interval; secondary
// objects by their own timer, while fewer than twenty shots were fired before this call.
GUEST_FUNCTION2(0x00327270, 0x5D0, 0x0032C180, 0x5D0, func_00327270) {
    u32 v = arg<0>(ctx), mode = arg<1>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (ShotVolley::active.get(ctx, v) == 0) return;
    ShotVolley::elapsed.set(ctx, v, fadd(ShotVolley::elapsed.get(ctx, v), dt));
    ShotVolley::shot_timer.set(ctx, v, fadd(ShotVolley::shot_timer.get(ctx, v), dt));
    ShotVolley::secondary_timer.set(ctx, v, fadd(ShotVolley::secondary_timer.get(ctx, v), dt));
    s32 fired = ShotVolley::fired.get(ctx, v);
    bool finished = fired > 19;
    f32 st = BattleState::frame_step.get(ctx, ld<u32>(ctx, battle_state_ptr));
    for (s32 i = 0; i < ShotVolley::fired.get(ctx, v); ++i) {
        poll(ctx);
        call(ctx, func_00327B90, self, volley_shot(v, (u32)i), mode, st);
        if (ModeShot::object.get(ctx, volley_shot(v, (u32)i)) != 0) finished = false;
    }
    if (finished) {
        volley_release_shots(ctx, v, self);
        ShotVolley::active.set(ctx, v, 0);
        return;
    }
    if (ShotVolley::fired.get(ctx, v) >= (s32)ShotVolley::shot_count) return;
    u32 manager = ShotVolley::manager.get(ctx, v);
    Frame f(ctx, 0x160);
    u32 t = f.at(0x000), scratch = f.at(0x040), w = f.at(0x080), p = f.at(0x0C0), rz = f.at(0x100);
    u32 off = f.at(0x140), angle = f.at(0x150);
    f32 i1 = eu_ld<f32>(ctx, volley_shot_interval, "the shot volley's shot interval");
    if (ShotVolley::shot_timer.get(ctx, v) >= i1) {
        do {
            poll(ctx);
            u32 shot = volley_shot(v, (u32)ShotVolley::fired.get(ctx, v));
            call(ctx, func_00327F20, self, shot, manager, (u32)ShotVolley::shot_key.get(ctx, v), v + ShotVolley::launch, 1u);
            call(ctx, func_00327B90, self, shot, mode, fsub(ShotVolley::shot_timer.get(ctx, v), i1));
            if (u32 o = modes_create(ctx, manager, ShotVolley::placed_key.get(ctx, v), 0, BattleState::time_node, self)) {
                f32 r1 = modes_b_random(ctx, self), r2 = modes_b_random(ctx, self), r3 = modes_b_random(ctx, self);
                st_f(ctx, off, fsub(fmul(2.0f, r3), 1.0f));
                st_f(ctx, off + 4, fsub(fmul(2.0f, r2), 1.0f));
                st_f(ctx, off + 8, fsub(fmul(2.0f, r1), 1.0f));
                st_f(ctx, off + 12, 1.0f);
                modes_b_translation(ctx, t, scratch, off, self);
                call(ctx, func_002ABB90, self, w, v + ShotVolley::base, t);
                vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_follow, self, w);
            }
            ShotVolley::shot_timer.set(ctx, v, fsub(ShotVolley::shot_timer.get(ctx, v), i1));
            ShotVolley::fired.set(ctx, v, ShotVolley::fired.get(ctx, v) + 1);
        } while (ShotVolley::fired.get(ctx, v) < (s32)ShotVolley::shot_count && ShotVolley::shot_timer.get(ctx, v) >= i1);
    }
    f32 i2 = eu_ld<f32>(ctx, volley_secondary_interval, "the shot volley's secondary interval");
    if (ShotVolley::secondary_timer.get(ctx, v) >= i2) {
        f32 range = fmul(eu_ld<f32>(ctx, volley_pitch_range, "the shot volley's pitch range"), 3.1415927f);
        do {
            poll(ctx);
            if (u32 o = modes_create(ctx, manager, ShotVolley::secondary_key.get(ctx, v), 0, BattleState::time_node, self)) {
                st_f(ctx, angle, fmul(modes_b_random(ctx, self), 6.2831855f));
                call(ctx, func_0013AEA0, self, rz);
                call(ctx, func_0013AD00, self, rz, angle);
                st_f(ctx, angle, fmul(modes_b_random(ctx, self), range));
                call(ctx, func_0013AEA0, self, t);
                call(ctx, func_00180B40, self, t, angle);
                call(ctx, func_002ABB90, self, p, t, rz);
                call(ctx, func_002ABB90, self, w, p, v + ShotVolley::base);
                vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_follow, self, w);
                vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_float, self,
                      fsub(ShotVolley::secondary_timer.get(ctx, v), i2));
            }
            ShotVolley::secondary_timer.set(ctx, v, fsub(ShotVolley::secondary_timer.get(ctx, v), i2));
        } while (ShotVolley::secondary_timer.get(ctx, v) >= i2);
    }
}

}  // namespace guest
