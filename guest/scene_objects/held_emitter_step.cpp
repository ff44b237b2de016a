// The frame step of an emitter holder object's held emitter part (an extended particle field
// drawable): it stays on the node it follows, steps its ring of fade records and, while
// spawning, starts one every interval at a random offset inside a cube.
#include "guest/drawables/drawables.h"
#include "guest/scene_objects/scene_objects.h"

namespace guest {

GUEST_DECLARE_EU(func_001C9F10);  // fade record: step
GUEST_DECLARE_EU(func_001CA1E0);  // fade record: start
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);  // translation matrix from the static identity
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);  // a matrix's translation row
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // node_mark_dirty

namespace {
// The render node's local matrix becomes a translation to the position of the followed node (the
// object word; its world Matrix4 at +64).
void held_follow(GuestContext* ctx, u32 o, u32 ra) {
    Frame f(ctx, 0xA0);
    u32 world = f.at(0), row = f.at(0x40), moved = f.at(0x50);
    u32 node = EffectDrawableExt::object.get(ctx, o);
    for (u32 k = 0; k < 64; k += 4) {
        poll(ctx);
        st<u32>(ctx, world + k, ld<u32>(ctx, node + 64 + k));
    }
    call(ctx, func_001DFB00, ra, row, world);
    call(ctx, func_001DFA10, ra, moved, row);
    for (u32 k = 0; k < 64; k += 4) {
        poll(ctx);
        st<u32>(ctx, o + DrawableBase::render_node + k, ld<u32>(ctx, moved + k));
    }
    call(ctx, func_002A1E20, ra, o + DrawableBase::render_node);
}

KV_INLINE u32 held_record(GuestContext* ctx, u32 o, u32 i) {
    return ParticleField::records.get(ctx, o) + FadeRecord::bytes * i;
}
}  // namespace

GUEST_FUNCTION_EU(0x002BD350, 0x440, func_002BD350) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (ParticleField::accumulator.get(ctx, o) < 0.0f) {  // stopped
        ParticleField::accumulator.set(ctx, o, 0.0f);
        held_follow(ctx, o, self);
        return ret(ctx, 0);
    }
    ParticleField::accumulator.set(ctx, o, fadd(ParticleField::accumulator.get(ctx, o), dt));
    EffectDrawableExt::elapsed.set(ctx, o, fadd(EffectDrawableExt::elapsed.get(ctx, o), dt));
    f32 lifetime = EffectDrawableExt::duration.get(ctx, o);  // 0 or less: unlimited
    if (lifetime > 0.0f && !(EffectDrawableExt::elapsed.get(ctx, o) < lifetime))
        ParticleField::spawning.set(ctx, o, 0);
    held_follow(ctx, o, self);
    u32 done = ParticleField::spawning.get(ctx, o) == 0 ? 1 : 0;
    f32 k = fmul(ParticleField::drift.get(ctx, o), ParticleField::scale.get(ctx, o));
    u32 target = ParticleField::mesh.get(ctx, o);
    for (u32 i = 0; i < ParticleField::count.get(ctx, o); ++i) {
        poll(ctx);
        call(ctx, func_001C9F10, self, held_record(ctx, o, i), target, i, dt, k);
        if (FadeRecord::active.get(ctx, held_record(ctx, o, i)) != 0) done = 0;
    }
    Frame f(ctx, 0x10);
    u32 offset = f.at(0);
    // An interval of 0 or less would never end the loop: one step spawns at most one ring's worth.
    u32 spawns = 0;
    while (!(ParticleField::accumulator.get(ctx, o) < ParticleField::interval.get(ctx, o)) &&
           ParticleField::spawning.get(ctx, o) != 0) {
        poll(ctx);
        if (spawns == ParticleField::count.get(ctx, o)) {
            static bool logged;
            if (!logged)
                log_line("guest", "func_002BD350: one step would spawn more than the ring's %u elements (interval %g)",
                         (u32)ParticleField::count.get(ctx, o), (double)ParticleField::interval.get(ctx, o));
            logged = true;
            break;
        }
        ++spawns;
        f32 s = ParticleField::scale.get(ctx, o);
        f32 r1 = so_random_fraction(ctx, self), r2 = so_random_fraction(ctx, self), r3 = so_random_fraction(ctx, self);
        auto component = [s](f32 r) { return fdiv(fadd(fneg(s), fmul(fsub(s, fneg(s)), r)), 2.0f); };
        st_f(ctx, offset, component(r3));
        st_f(ctx, offset + 4, component(r2));
        st_f(ctx, offset + 8, component(r1));
        st_f(ctx, offset + 12, 1.0f);
        u32 d = ParticleField::slot.get(ctx, o);
        call(ctx, func_001CA1E0, self, held_record(ctx, o, d), offset, ParticleField::accumulator.get(ctx, o),
             ParticleField::life.get(ctx, o));
        ParticleField::accumulator.set(ctx, o,
                                       fsub(ParticleField::accumulator.get(ctx, o), ParticleField::interval.get(ctx, o)));
        if (!(ParticleField::accumulator.get(ctx, o) < ParticleField::interval.get(ctx, o)))
            call(ctx, func_001C9F10, self, held_record(ctx, o, d), target, d, ParticleField::accumulator.get(ctx, o),
                 fmul(ParticleField::drift.get(ctx, o), ParticleField::scale.get(ctx, o)));
        u32 next = d + 1;
        if (!(next < ParticleField::count.get(ctx, o))) next = 0;
        ParticleField::slot.set(ctx, o, (u16)next);
        done = 0;
    }
    ret(ctx, done);
}

}  // namespace guest
