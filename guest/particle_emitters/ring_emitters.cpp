// The ring and arc-burst sprite emitters: the sprite-quad emitter with particles spawned on a
// random point of a ring (without end), or in a cube around an origin that falls away on an
// accelerating path (one burst).
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE_JP(cosf, 0x0011F450);

namespace {
namespace RM = RingEmitterManager;
namespace EM = EmitterManager;
namespace PR = ParticleRecord;


void ring_emitters_restart(GuestContext* ctx, u32 ra) {
    u32 obj = arg<0>(ctx);
    RM::elapsed.set(ctx, obj, 0.0f);
    element_vector(ctx, obj + RM::origin, 0.0f, 0.0f, 0.0f, 1.0f);
    sprite_emitter_restart(ctx, obj, arg<1>(ctx), arg<2>(ctx), ra);
}

// A spawn interval that never shrinks the timer would spawn for ever where the cursor wraps.
void ring_emitters_interval_check(GuestContext* ctx, u32 obj, const char* who) {
    if (KV_UNLIKELY(!(EM::interval.get(ctx, obj) > 0.0f)))
        fatal(ctx, "%s: a spawn interval of %g never ends the spawn loop", who, (double)EM::interval.get(ctx, obj));
}

void ring_emitters_spawn(GuestContext* ctx, u32 obj, f32 x, f32 y, f32 z, u32 ra) {
    u32 rec = EM::records.get(ctx, obj) + PR::size * EM::cursor.get(ctx, obj);
    PR::active.set(ctx, rec, 1);
    PR::age.set(ctx, rec, EM::timer.get(ctx, obj));
    element_vector(ctx, rec + PR::position, x, y, z, 1.0f);
    PR::lifetime.set(ctx, rec, fadd(60.0f, fmul(20.0f, random_unit(ctx, ra))));
}

}  // namespace

GUEST_FUNCTION_EU(0x001D4060, 0x90, func_001D4060) {
    u32 obj = arg<0>(ctx);
    f32 value = arg_f<0>(ctx), radius = arg_f<1>(ctx);
    Frame f(ctx, 0x10);
    u32 uv = f.at(0);
    element_vector(ctx, uv, 0.69140625f, 0.78515625f, 0.80859375f, 0.90234375f);
    call(ctx, func_001D4C80, self, obj, 64u, uv, 5.0f, 0.1f, 2.0f);
    RM::value660.set(ctx, obj, value);
    RM::radius.set(ctx, obj, radius);
}

GUEST_FUNCTION_EU(0x001D3F60, 0x100, func_001D3F60) { ring_emitters_restart(ctx, self); }
GUEST_FUNCTION_EU(0x001D44A0, 0x100, func_001D44A0) { ring_emitters_restart(ctx, self); }

GUEST_FUNCTION_EU(0x001D3CF0, 0x270, func_001D3CF0) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    f32 elapsed = fadd(RM::elapsed.get(ctx, obj), dt);
    if (!(elapsed < 240.0f)) elapsed = fsub(elapsed, 240.0f);
    RM::elapsed.set(ctx, obj, elapsed);
    f32 a = fmul(random_unit(ctx, self), 6.2831855f);
    f32 r = RM::radius.get(ctx, obj);
    call(ctx, sinf, self, a);
    f32 s = ret_f_of(ctx);
    call(ctx, cosf, self, a);
    f32 c = ret_f_of(ctx);
    u32 origin = obj + RM::origin;
    element_vector(ctx, origin, fmul(r, c), 0.0f, fmul(r, s), 1.0f);
    EM::timer.set(ctx, obj, fadd(EM::timer.get(ctx, obj), dt));
    // The ring keeps spawning as its cursor wraps: only the interval can end the loop.
    if (EM::interval.get(ctx, obj) <= EM::timer.get(ctx, obj) && EM::spawning.get(ctx, obj) != 0)
        ring_emitters_interval_check(ctx, obj, "func_001D3CF0");
    u32 count = EM::count.get(ctx, obj);
    while (EM::interval.get(ctx, obj) <= EM::timer.get(ctx, obj) && EM::spawning.get(ctx, obj) != 0) {
        poll(ctx);
        // An empty pool has no record at the cursor: nothing is spawned into it.
        if (count == 0) break;
        ring_emitters_spawn(ctx, obj, ld_f(ctx, origin), ld_f(ctx, origin + 4), ld_f(ctx, origin + 8), self);
        u32 cursor = EM::cursor.get(ctx, obj) + 1u;
        EM::cursor.set(ctx, obj, (u16)(cursor >= count ? 0 : cursor));
        EM::timer.set(ctx, obj, fsub(EM::timer.get(ctx, obj), EM::interval.get(ctx, obj)));
    }
    ret(ctx, sprite_emitter_step_all(ctx, obj, dt, EM::size.get(ctx, obj), 1, self));
}

GUEST_FUNCTION_EU(0x001D40F0, 0x3B0, func_001D40F0) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    f32 elapsed = fadd(RM::elapsed.get(ctx, obj), dt);
    RM::elapsed.set(ctx, obj, elapsed);
    f32 t = fdiv(elapsed, 15.0f);
    f32 k = fmul(t, t);
    u32 origin = obj + RM::origin;
    element_vector(ctx, origin, fadd(0.0f, fmul(0.0f, k)), fadd(0.0f, fmul(-15.0f, k)), fadd(5.0f, fmul(2.0f, k)), 1.0f);
    EM::timer.set(ctx, obj, fadd(EM::timer.get(ctx, obj), dt));
    sprite_emitter_burst(ctx, obj, origin, self);
    u32 finished = EM::spawning.get(ctx, obj) == 0 ? 1 : 0;
    ret(ctx, sprite_emitter_step_all(ctx, obj, dt, EM::size.get(ctx, obj), finished, self));
}

}  // namespace guest
