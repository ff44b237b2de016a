// The held emitter part's frame step: it stays on the node it follows, steps its ring of fading
// elements and, while emitting, starts one every interval at a random offset inside a cube.
#include "guest/scene_objects/scene_objects.h"

namespace guest {

GUEST_DECLARE_EU(func_001C9F10);  // fade record: step
GUEST_DECLARE_EU(func_001CA1E0);  // fade record: start
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);  // translation matrix from the static identity
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);  // a matrix's translation row
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // node_mark_dirty

namespace {
constexpr u32 held_record_size = 48;

// The render member's local matrix becomes a translation to the followed node's position.
void held_follow(GuestContext* ctx, u32 o, u32 ra) {
    Frame f(ctx, 0xA0);
    u32 world = f.at(0), row = f.at(0x40), moved = f.at(0x50);
    u32 node = HeldEmitterPart::followed.get(ctx, o);
    for (u32 k = 0; k < 64; k += 4) {
        poll(ctx);
        st<u32>(ctx, world + k, ld<u32>(ctx, node + 64 + k));
    }
    call(ctx, func_001DFB00, ra, row, world);
    call(ctx, func_001DFA10, ra, moved, row);
    for (u32 k = 0; k < 64; k += 4) {
        poll(ctx);
        st<u32>(ctx, o + HeldEmitterPart::member + k, ld<u32>(ctx, moved + k));
    }
    call(ctx, func_002A1E20, ra, o + HeldEmitterPart::member);
}

KV_INLINE u32 held_record(GuestContext* ctx, u32 o, u32 i) { return HeldEmitterPart::ring.get(ctx, o) + held_record_size * i; }
}  // namespace

GUEST_FUNCTION_EU(0x002BD350, 0x440, func_002BD350) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (HeldEmitterPart::timer.get(ctx, o) < 0.0f) {
        HeldEmitterPart::timer.set(ctx, o, 0.0f);
        held_follow(ctx, o, self);
        return ret(ctx, 0);
    }
    HeldEmitterPart::timer.set(ctx, o, fadd(HeldEmitterPart::timer.get(ctx, o), dt));
    HeldEmitterPart::age.set(ctx, o, fadd(HeldEmitterPart::age.get(ctx, o), dt));
    f32 lifetime = HeldEmitterPart::lifetime.get(ctx, o);
    if (lifetime > 0.0f && !(HeldEmitterPart::age.get(ctx, o) < lifetime)) HeldEmitterPart::emitting.set(ctx, o, 0);
    held_follow(ctx, o, self);
    u32 done = HeldEmitterPart::emitting.get(ctx, o) == 0 ? 1 : 0;
    f32 k = fmul(HeldEmitterPart::factor.get(ctx, o), HeldEmitterPart::spread.get(ctx, o));
    u32 target = HeldEmitterPart::target.get(ctx, o);
    for (u32 i = 0; i < HeldEmitterPart::count.get(ctx, o); ++i) {
        poll(ctx);
        call(ctx, func_001C9F10, self, held_record(ctx, o, i), target, i, dt, k);
        if (ld<u8>(ctx, held_record(ctx, o, i) + 36) != 0) done = 0;
    }
    Frame f(ctx, 0x10);
    u32 offset = f.at(0);
    // An interval of 0 or less would never end the loop: one step spawns at most one ring's worth.
    u32 spawns = 0;
    while (!(HeldEmitterPart::timer.get(ctx, o) < HeldEmitterPart::interval.get(ctx, o)) && HeldEmitterPart::emitting.get(ctx, o) != 0) {
        poll(ctx);
        if (spawns == HeldEmitterPart::count.get(ctx, o)) {
            static bool logged;
            if (!logged)
                log_line("guest", "func_002BD350: one step would spawn more than the ring's %u elements (interval %g)",
                         (u32)HeldEmitterPart::count.get(ctx, o), (double)HeldEmitterPart::interval.get(ctx, o));
            logged = true;
            break;
        }
        ++spawns;
        f32 s = HeldEmitterPart::spread.get(ctx, o);
        f32 r1 = so_random_fraction(ctx, self), r2 = so_random_fraction(ctx, self), r3 = so_random_fraction(ctx, self);
        auto component = [s](f32 r) { return fdiv(fadd(fneg(s), fmul(fsub(s, fneg(s)), r)), 2.0f); };
        st_f(ctx, offset, component(r3));
        st_f(ctx, offset + 4, component(r2));
        st_f(ctx, offset + 8, component(r1));
        st_f(ctx, offset + 12, 1.0f);
        u32 d = HeldEmitterPart::next.get(ctx, o);
        call(ctx, func_001CA1E0, self, held_record(ctx, o, d), offset, HeldEmitterPart::timer.get(ctx, o),
             HeldEmitterPart::duration.get(ctx, o));
        HeldEmitterPart::timer.set(ctx, o, fsub(HeldEmitterPart::timer.get(ctx, o), HeldEmitterPart::interval.get(ctx, o)));
        if (!(HeldEmitterPart::timer.get(ctx, o) < HeldEmitterPart::interval.get(ctx, o)))
            call(ctx, func_001C9F10, self, held_record(ctx, o, d), target, d, HeldEmitterPart::timer.get(ctx, o),
                 fmul(HeldEmitterPart::factor.get(ctx, o), HeldEmitterPart::spread.get(ctx, o)));
        u32 next = d + 1;
        if (!(next < HeldEmitterPart::count.get(ctx, o))) next = 0;
        HeldEmitterPart::next.set(ctx, o, (u16)next);
        done = 0;
    }
    ret(ctx, done);
}

}  // namespace guest
