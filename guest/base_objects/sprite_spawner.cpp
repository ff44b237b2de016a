// The sprite particle spawner: a pool of quad sprite elements lent to particles that follow the
// key path of their kind, turn at their own spin and give the element back when the path ends.
// Each kind launches one particle per interval with a random texture cell, size and spin.
#include "guest/base_objects/base_objects.h"
#include "guest/element2d/element_2d.h"
#include "guest/element2d/quad_sprite_element.h"
#include "guest/element2d/textured_element.h"
#include "guest/root_object/root_object.h"

namespace guest {

// Launches, moves and retires short-lived 2D sprites. Setup builds the element pool, the particle
// array, and one key path and one timer per kind; launches start once an interval is set. Each
// step moves the busy particles first, then counts the timers down and gives a due launch to the
// first idle particle. Index -1 marks a particle as idle; any other index names the pool element
// it holds, which stays on the used list until the path ends. Particles read the spawner's speed
// through its address, and particles of one kind share that kind's path object.
GUEST_DECLARE(func_001022C0);     // array deletion
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's MT19937 generator
GUEST_DECLARE_EU(func_001A7FF0);  // an empty function
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // normal alpha blending
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);  // colour red
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);  // colour green
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);  // colour blue
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha

namespace {

namespace SS = SpriteSpawner;
namespace SP = SpriteParticle;
namespace EP = SpriteElementPool;

// Guest addresses handed on as plain values. The elements must be deleted with the same destructor
// they were made with.
constexpr u32 spawner_element_ctor = 0x0014D9D0, spawner_element_dtor = 0x0014D830;
constexpr u32 spawner_slot_setup = 20, spawner_slot_update = 36, spawner_slot_refresh = 44, spawner_slot_attach = 112;
constexpr u32 spawner_root_ready = 24, spawner_root_park = 28;
constexpr f32 spawner_pi = 3.14159274f, spawner_two_pi = 6.28318548f;  // 0x40490FDB, 0x40C90FDB
constexpr f32 spawner_first_spin = 0.01f;                               // 0x3C23D70A
constexpr f32 spawner_cell = 24.0f, spawner_cell_last = 23.0f;          // a row of 11 cells of 24 x 24

// There is no bounds check: -1 would give an address one element before the array, so callers rule
// out idle particles first.
u32 spawner_element(GuestContext* ctx, u32 pool, s32 index) {
    return EP::elements.get(ctx, pool) + EP::element_size * (u32)index;
}

// Root slot +28: 1 parks the element, 0 shows it.
void spawner_park(GuestContext* ctx, u32 element, u32 parked, u32 self) {
    vcall(ctx, Element2D::root.get(ctx, element), RootObject::vtable.offset, spawner_root_park, self, parked);
}

// Only x and y reach the element; the third component stays in the particle. The update slot runs
// after the writes, as it does wherever element fields change here.
void spawner_place(GuestContext* ctx, u32 particle, u32 element, u32 self) {
    Element2D::x.set(ctx, element, ld_f(ctx, particle + SP::position));
    Element2D::y.set(ctx, element, ld_f(ctx, particle + SP::position + 4));
    vcall(ctx, element, Element2D::vtable.offset, spawner_slot_update, self);
}

u32 spawner_random(GuestContext* ctx, u32 self) { return call(ctx, func_00194460, self); }

// An array block the spawner fills at once: its failure ends here.
u32 spawner_array(GuestContext* ctx, const char* function, u32 ctor, u32 dtor, u32 size, s32 count, u32 self) {
    // The block is 16 bytes larger than the elements need. Callers keep the address that
    // func_00102580 returns, not the block's own, and later pass it to func_001022C0.
    u32 bytes = (u32)count * size + 16;
    u32 block = base_objects_need(ctx, call(ctx, func_00100530, self, bytes), function, bytes);
    return call(ctx, func_00102580, self, block, ctor, dtor, size, (u32)count);
}

// The links in index order, all free.
void spawner_links(GuestContext* ctx, u32 pool) {
    u32 links = EP::links.get(ctx, pool);
    // With a capacity of 3 the (previous, next) pairs are (-1, 1), (0, 2) and (1, -1), the free
    // head is 0 and the free count 3. Loans are forgotten, so on a reset the particles must
    // already be idle.
    for (s32 i = 0; i < EP::capacity.get(ctx, pool); ++i) {
        poll(ctx);
        u32 l = links + PoolLink::size_of * (u32)i;
        PoolLink::own.set(ctx, l, (s16)i);
        PoolLink::previous.set(ctx, l, (s16)(i == 0 ? -1 : i - 1));
        PoolLink::next.set(ctx, l, (s16)(i == EP::capacity.get(ctx, pool) - 1 ? -1 : i + 1));
    }
    EP::free_head.set(ctx, pool, 0);
    EP::used_head.set(ctx, pool, -1);
    EP::free_count.set(ctx, pool, EP::capacity.get(ctx, pool));
}

void spawner_delete(GuestContext* ctx, u32 object, u32 flags, u32 self) {
    // Memory is freed only if the low 16 bits of flags, read as signed, are above 0: 1 frees,
    // while 0 and 0xFFFF do not. The address is returned in either case.
    if (object != 0 && (s16)flags > 0) call(ctx, func_001004B0, self, object);
    ret(ctx, object);
}

// Launches kind k into particle p.
void spawner_launch(GuestContext* ctx, u32 s, s32 k, u32 p, u32 self) {
    u32 pool = SS::pool.get(ctx, s);
    // Lends the particle an element. If the pool is empty the index stays -1, which is what the
    // test below looks for.
    call(ctx, func_00323420, self, p, pool, SS::texture.get(ctx, s));
    s32 index = SP::index.get(ctx, p);
    if (index < 0) {
        // The pool holds an element for every particle: an empty one means a damaged spawner.
        static bool logged = false;
        if (!logged) log_line("guest", "sprite spawner: no free element for an idle particle; the launch is skipped");
        logged = true;
        return;
    }
    u32 path = SS::paths.get(ctx, s) + KeyPath::size_of * (u32)k;
    u32 kind = SS::kinds.get(ctx, s) + SpriteParticleKind::size_of * (u32)k;
    u32 e = spawner_element(ctx, pool, index);
    SP::path.set(ctx, p, path);
    SP::time.set(ctx, p, 0.0f);
    SP::rate.set(ctx, p, 0.01f);
    SP::speed.set(ctx, p, 0);
    call(ctx, func_0031F9C0, self, path, 0.0f);
    // The path's point at time 0 becomes the starting position. From here on the step adds only
    // differences between path points, so this copy must follow the evaluation at 0.
    st128(ctx, p + SP::position, ld128(ctx, path + KeyPath::output));
    spawner_place(ctx, p, e, self);
    SP::rate.set(ctx, p, SpriteParticleKind::rate.get(ctx, kind));
    // This is an address, not a value: the step reads the spawner's speed through it, so a change
    // made by func_00322270 reaches particles already in flight. The spawner must stay in place
    // while they run.
    SP::speed.set(ctx, p, s + SS::speed.offset);
    // The random word is scaled to the range 0 to 1, which makes the spin 0.01 to 0.02 per step. A
    // word of 0x80000000 gives r = 0.5 and a spin of 0.015.
    f32 r = fmul((f32)spawner_random(ctx, self), 2.3283064e-10f);  // 2^-32
    SP::spin.set(ctx, p, fmul(fadd(1.0f, r), 0.01f));
    // One factor from 0.5 to 1.5 scales both sides, so the kind's proportions hold apart from the
    // 1 taken off each. For a kind width of 2 and a factor of 1.0, the width is 2 * 1 * 24 - 1 =
    // 47.
    f32 f = fadd(0.5f, fdiv((f32)spawner_random(ctx, self), 4294967296.0f));
    TexturedElement::width.set(ctx, e, fsub(fmul(fmul(SpriteParticleKind::width.get(ctx, kind), f), spawner_cell), 1.0f));
    TexturedElement::height.set(ctx, e, fsub(fmul(fmul(SpriteParticleKind::height.get(ctx, kind), f), spawner_cell), 1.0f));
    call(ctx, func_0014E7A0, self, e, SpriteParticleKind::depth.get(ctx, kind));
    // Replaces the full alpha set when the element was lent, so a launch during a fade matches the
    // particles already flying.
    call(ctx, func_00162CD0, self, e + TexturedElement::colour, SS::alpha.get(ctx, s));
    vcall(ctx, e, Element2D::vtable.offset, spawner_slot_update, self);
    spawner_place(ctx, p, e, self);
    // Attaches the element unless its root already reports 1. With no owner, 0 is passed instead
    // of the bare offset owner_part.
    if (call(ctx, func_001419B0, self, Element2D::root.get(ctx, e)) != 1) {
        u32 owner = SS::owner.get(ctx, s);
        vcall(ctx, e, Element2D::vtable.offset, spawner_slot_attach, self, owner != 0 ? owner + SS::owner_part : 0u);
    }
    // Shown last, once position, size and alpha are in place, so nothing from the element's
    // previous use appears.
    spawner_park(ctx, e, 0, self);
}

}  // namespace

// These zeros are tested later: func_003223E0 deletes the paths if they are nonzero, and the
// release checks pool and owns. The other fields get no value here.
GUEST_FUNCTION_EU(0x00323140, 0x20, func_00323140) {
    u32 s = arg<0>(ctx);
    SS::paths.set(ctx, s, 0);
    SS::kinds.set(ctx, s, 0);
    SS::pool.set(ctx, s, 0);
    SS::owns.set(ctx, s, 0);
    ret(ctx, s);
}

// Makes as many elements as particles, so an idle particle implies a free element. The texture is
// not set here, though each launch reads it.
GUEST_FUNCTION_EU(0x00322E00, 0x1E0, func_00322E00) {
    u32 s = arg<0>(ctx), owner = arg<2>(ctx), kinds = arg<3>(ctx);
    s32 count = arg<1, s32>(ctx), kind_count = arg<4, s32>(ctx);
    u32 pool = base_objects_need(ctx, call(ctx, func_00100670, self, EP::size_of), "func_00322E00", EP::size_of);
    EP::links.set(ctx, pool, 0);
    EP::capacity.set(ctx, pool, 0);
    EP::elements.set(ctx, pool, 0);
    SS::pool.set(ctx, s, pool);
    u32 elements = spawner_array(ctx, "func_00322E00", spawner_element_ctor, spawner_element_dtor, EP::element_size, count, self);
    call(ctx, func_001A7FF0, self, elements, 0u, 0x004B84B8u, 0x004B84A0u, 298u);
    EP::elements.set(ctx, pool, elements);
    call(ctx, func_00323020, self, pool, (u32)count);
    // Elements are set up once and parked, and stay parked until a launch shows them.
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 e = spawner_element(ctx, pool, i);
        vcall(ctx, e, Element2D::vtable.offset, spawner_slot_setup, self);
        spawner_park(ctx, e, 1, self);
    }
    SS::count.set(ctx, s, count);
    SS::particles.set(ctx, s, spawner_array(ctx, "func_00322E00", 0x00322FE0, 0x00322BA0, SP::size_of, count, self));
    SS::owner.set(ctx, s, owner);
    call(ctx, func_003223E0, self, s, kinds, (u32)kind_count);
    // Interval 0 holds launches back until func_00322270 stores a positive one.
    SS::interval.set(ctx, s, 0);
    SS::alpha.set(ctx, s, 1.0f);
    SS::speed.set(ctx, s, 1.0f);
}

// Replaces the set of kinds. The kinds array is borrowed: only its address is stored, so it must
// outlive its use here. Busy particles hold addresses into the path array, so they should be idle
// when it is replaced. Timers start at a whole number from 0 to 29, whatever the interval.
GUEST_FUNCTION_EU(0x003223E0, 0x180, func_003223E0) {
    u32 s = arg<0>(ctx), kinds = arg<1>(ctx);
    s32 n = arg<2, s32>(ctx);
    if (u32 old = SS::paths.get(ctx, s)) {
        call(ctx, func_001022C0, self, old, 0x00322580u);
        SS::paths.set(ctx, s, 0);
    }
    SS::kind_count.set(ctx, s, n);
    SS::kinds.set(ctx, s, kinds);
    // Path i belongs to kind i and serves all particles of that kind, so its output holds only the
    // latest evaluation.
    SS::paths.set(ctx, s, spawner_array(ctx, "func_003223E0", 0x00322560, 0x00322580, KeyPath::size_of, n, self));
    u32 bytes = 4 * (u32)n, timers = call(ctx, func_00100530, self, bytes);
    // With no kinds the request is for 0 bytes, so a null result counts as a failure only when n
    // is above 0.
    SS::timers.set(ctx, s, n > 0 ? base_objects_need(ctx, timers, "func_003223E0", bytes) : timers);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 kind = kinds + SpriteParticleKind::size_of * (u32)i;
        call(ctx, func_00320B80, self, SS::paths.get(ctx, s) + KeyPath::size_of * (u32)i, 1u,
             (u32)SpriteParticleKind::key_count.get(ctx, kind), SpriteParticleKind::keys.get(ctx, kind), 0u, 0u);
        // A random start, so that the kinds do not fire together.
        st_f(ctx, SS::timers.get(ctx, s) + 4 * (u32)i, cvt_s_w((s32)remu32(spawner_random(ctx, self), 30)));
    }
}

GUEST_FUNCTION_EU(0x00323020, 0x110, func_00323020) {
    u32 pool = arg<0>(ctx);
    s32 capacity = arg<1, s32>(ctx);
    EP::links.set(ctx, pool, spawner_array(ctx, "func_00323020", 0x00323130, 0x00322BF0, PoolLink::size_of, capacity, self));
    // Capacity and link indices are signed 16-bit values with -1 as the list end, so 32767 is the
    // largest pool. The capacity must be stored before spawner_links, which reads it back.
    EP::capacity.set(ctx, pool, (s16)capacity);
    spawner_links(ctx, pool);
}

// Moving comes before launching, so an element given back in this step can be lent again at once,
// and a new particle makes its first move in the next step.
GUEST_FUNCTION_EU(0x003225E0, 0x4A0, func_003225E0) {
    u32 s = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    for (s32 i = 0; i < SS::count.get(ctx, s); ++i) {
        poll(ctx);
        call(ctx, func_00323160, self, SS::particles.get(ctx, s) + SP::size_of * (u32)i, step);
    }
    // Interval 0 stops the launches only; particles in flight have already been moved above.
    if (SS::interval.get(ctx, s) == 0) return;
    for (s32 k = 0; k < SS::kind_count.get(ctx, s); ++k) {
        poll(ctx);
        u32 timer = SS::timers.get(ctx, s) + 4 * (u32)k;
        // Timers run in the same unit as step. Overshoot is dropped on reload: with 0.5 left, a
        // step of 2 gives -1.5, and the timer restarts at the full interval.
        st_f(ctx, timer, fsub(ld_f(ctx, timer), step));
        if (!(ld_f(ctx, timer) <= 0.0f)) continue;
        // Reloaded before the search: a kind that finds every particle busy waits a whole interval.
        st_f(ctx, timer, cvt_s_w(SS::interval.get(ctx, s)));
        // The search runs anew for each kind that is due, so it skips a particle another kind took
        // earlier in the same step.
        u32 idle = 0;
        for (s32 i = 0; i < SS::count.get(ctx, s) && idle == 0; ++i) {
            poll(ctx);
            u32 p = SS::particles.get(ctx, s) + SP::size_of * (u32)i;
            if (SP::index.get(ctx, p) == -1) idle = p;
        }
        if (idle != 0) spawner_launch(ctx, s, k, idle, self);
    }
}

// The entry at +0x14 follows the prologue: the particle in $s0, on the caller's frame.
GUEST_FUNCTION_EU(0x00323160, 0x2C0, func_00323160) {
    u32 p = entry == self + 0x14 ? (u32)reg(ctx, S0) : arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    s32 index = SP::index.get(ctx, p);
    if (index == -1) return;
    f32 t = SP::time.get(ctx, p);
    SP::previous.set(ctx, p, t);
    f32 advance = fmul(SP::rate.get(ctx, p), step);
    // A speed address of 0 means no factor. With rate 0.01, step 1 and a speed of 2, time advances
    // by 0.02, so a path ending at 1.0 lasts about 50 steps.
    if (u32 speed = SP::speed.get(ctx, p)) advance = fmul(ld_f(ctx, speed), advance);
    t = fadd(t, advance);
    SP::time.set(ctx, p, t);
    u32 path = SP::path.get(ctx, p), pool = SP::pool.get(ctx, p);
    u32 e = spawner_element(ctx, pool, index);
    // The end time is the last key's: a path of no keys has none and no time to run, so its
    // particle ends here, with no read before its key array.
    s32 count = KeyPath::count.get(ctx, path);
    bool moving = false;
    if (count >= 1) {
        u32 last = KeyPath::keys.get(ctx, path) + KeyPath::key_size * (u32)(count - 1);
        // The comparison is strict: a particle whose time lands exactly on the last key's time
        // ends now.
        moving = ld_f(ctx, last + KeyPath::key_time) > t;
    } else {
        static bool logged = false;
        if (!logged) {
            logged = true;
            log_line("guest", "sprite particle on a key path of %d keys: no path to follow, it ends", count);
        }
    }
    if (moving) {
        // Both evaluations write to the same output, so the new point is saved in movement before
        // the old time is evaluated. If x is 12 at the new time and 10 at the old, the particle
        // moves by 2 from wherever it is.
        call(ctx, func_0031F9C0, self, path, t);
        st128(ctx, p + SP::movement, ld128(ctx, path + KeyPath::output));
        call(ctx, func_0031F9C0, self, path, SP::previous.get(ctx, p));
        for (u32 c = 0; c < 12; c += 4) {  // no poll: x, y and z
            f32 d = fsub(ld_f(ctx, p + SP::movement + c), ld_f(ctx, path + KeyPath::output + c));
            st_f(ctx, p + SP::movement + c, d);
            st_f(ctx, p + SP::position + c, fadd(ld_f(ctx, p + SP::position + c), d));
        }
        Element2D::x.set(ctx, e, ld_f(ctx, p + SP::position));
        Element2D::y.set(ctx, e, ld_f(ctx, p + SP::position + 4));
        // The spin turns per step, whatever the frame step.
        f32 angle = fadd(SP::angle.get(ctx, p), SP::spin.get(ctx, p));
        // Keeps the angle from -pi up to but not including pi: 3.15 becomes about -3.133. One
        // correction is enough because a launched particle's spin is at most 0.02.
        if (!(angle < spawner_pi)) angle = fsub(angle, spawner_two_pi);
        else if (angle < -spawner_pi) angle = fadd(angle, spawner_two_pi);
        SP::angle.set(ctx, p, angle);
        QuadSpriteElement::value.set(ctx, e, angle);
        vcall(ctx, e, Element2D::vtable.offset, spawner_slot_update, self);
        return;
    }
    // The path has ended: the element goes back to the pool.
    u32 links = EP::links.get(ctx, pool);
    u32 link = links + PoolLink::size_of * (u32)index;
    s16 prev = PoolLink::previous.get(ctx, link), next = PoolLink::next.get(ctx, link);
    // A previous of -1 means this link heads the used list, so the head moves on to next;
    // otherwise the neighbour before it is joined to next.
    if (prev == -1) EP::used_head.set(ctx, pool, next);
    else PoolLink::next.set(ctx, links + PoolLink::size_of * (u32)(s32)prev, next);
    if (next != -1) PoolLink::previous.set(ctx, links + PoolLink::size_of * (u32)(s32)next, prev);
    // The free list is last in, first out, and is followed through next alone. The stale previous
    // left here is reset when func_00323420 takes the link again.
    PoolLink::next.set(ctx, link, EP::free_head.get(ctx, pool));
    EP::free_head.set(ctx, pool, (s16)index);
    EP::free_count.set(ctx, pool, (s16)(EP::free_count.get(ctx, pool) + 1));
    spawner_park(ctx, e, 1, self);
    SP::pool.set(ctx, p, 0);
    // Makes the particle available to the launch search. The angle is cleared with it because a
    // launch does not set one.
    SP::index.set(ctx, p, -1);
    SP::angle.set(ctx, p, 0.0f);
}
GUEST_ENTRY_EU(0x00323174, func_00323160);

GUEST_FUNCTION_EU(0x00323420, 0x1B0, func_00323420) {
    u32 p = arg<0>(ctx), pool = arg<1>(ctx), texture = arg<2>(ctx);
    SP::pool.set(ctx, p, pool);
    // An empty pool leaves the particle idle and every element as it is.
    if (EP::free_count.get(ctx, pool) != 0) {
        u32 links = EP::links.get(ctx, pool);
        s16 index = EP::free_head.get(ctx, pool);
        u32 link = links + PoolLink::size_of * (u32)(s32)index;
        // When the last free element is taken, its next of -1 becomes the free head.
        EP::free_head.set(ctx, pool, PoolLink::next.get(ctx, link));
        PoolLink::previous.set(ctx, link, -1);
        s16 used = EP::used_head.get(ctx, pool);
        PoolLink::next.set(ctx, link, used);
        // The old head must point back at the new one, or unlinking it later would go wrong.
        // Taking 0 and then 1 from a fresh pool leaves used head 1, link 1 with next 0, and link 0
        // with previous 1.
        if (used >= 0) PoolLink::previous.set(ctx, links + PoolLink::size_of * (u32)(s32)used, index);
        EP::used_head.set(ctx, pool, index);
        EP::free_count.set(ctx, pool, (s16)(EP::free_count.get(ctx, pool) - 1));
        SP::index.set(ctx, p, index);
        u32 e = spawner_element(ctx, pool, index);
        TexturedElement::texture.set(ctx, e, texture);
        // Picks one of the 11 cells in the top row: a random word of 25 gives 25 % 11 = 3, so left
        // is 72 and right is 95.
        f32 left = fmul(cvt_s_w((s32)remu32(spawner_random(ctx, self), 11)), spawner_cell);
        TexturedElement::left.set(ctx, e, left);
        TexturedElement::top.set(ctx, e, 0.0f);
        TexturedElement::right.set(ctx, e, fadd(left, spawner_cell_last));
        TexturedElement::bottom.set(ctx, e, spawner_cell_last);
        // A starting size of one cell, which the launch replaces with the kind's scaled size.
        TexturedElement::width.set(ctx, e, spawner_cell_last);
        TexturedElement::height.set(ctx, e, spawner_cell_last);
        call(ctx, func_0014E900, self, e);
        u32 colour = e + TexturedElement::colour;
        call(ctx, func_00162D00, self, colour, 1.0f);
        call(ctx, func_00162CF0, self, colour, 1.0f);
        call(ctx, func_00162CE0, self, colour, 1.0f);
        call(ctx, func_00162CD0, self, colour, 1.0f);
        vcall(ctx, e, Element2D::vtable.offset, spawner_slot_update, self);
    }
    SP::spin.set(ctx, p, spawner_first_spin);
}

// Stores the alpha for later launches and applies it to the elements now lent. Idle particles are
// skipped, as they hold no element.
GUEST_FUNCTION_EU(0x00322300, 0xE0, func_00322300) {
    u32 s = arg<0>(ctx);
    f32 alpha = arg_f<0>(ctx);
    SS::alpha.set(ctx, s, alpha);
    for (s32 i = 0; i < SS::count.get(ctx, s); ++i) {
        poll(ctx);
        u32 p = SS::particles.get(ctx, s) + SP::size_of * (u32)i;
        s32 index = SP::index.get(ctx, p);
        if (index == -1) continue;
        u32 e = spawner_element(ctx, SP::pool.get(ctx, p), index);
        call(ctx, func_00162CD0, self, e + TexturedElement::colour, alpha);
        vcall(ctx, e, Element2D::vtable.offset, spawner_slot_update, self);
    }
}

// Goes by pool capacity rather than by particle, so parked elements are refreshed too. Setup must
// have made the pool first.
GUEST_FUNCTION_EU(0x00322290, 0x70, func_00322290) {
    u32 pool = SS::pool.get(ctx, arg<0>(ctx));
    for (s32 i = 0; i < EP::capacity.get(ctx, pool); ++i) {
        poll(ctx);
        vcall(ctx, spawner_element(ctx, pool, i), Element2D::vtable.offset, spawner_slot_refresh, self);
    }
}

// Returns 1 only if every element's root reports ready, and stops at the first that does not. A
// pool of capacity 0 also gives 1.
GUEST_FUNCTION_EU(0x00322C40, 0x90, func_00322C40) {
    u32 pool = SS::pool.get(ctx, arg<0>(ctx));
    for (s32 i = 0; i < EP::capacity.get(ctx, pool); ++i) {
        poll(ctx);
        u32 root = Element2D::root.get(ctx, spawner_element(ctx, pool, i));
        if (vcall(ctx, root, RootObject::vtable.offset, spawner_root_ready, self) == 0) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

// Ends all flights at once. Particles go idle before the links are rebuilt, so none keeps an index
// into a list that no longer counts it as lent. Interval and timers are untouched, so launching
// goes on afterwards.
GUEST_FUNCTION_EU(0x00322CD0, 0x130, func_00322CD0) {
    u32 s = arg<0>(ctx);
    for (s32 i = 0; i < SS::count.get(ctx, s); ++i) {
        poll(ctx);
        u32 p = SS::particles.get(ctx, s) + SP::size_of * (u32)i;
        SP::pool.set(ctx, p, 0);
        SP::index.set(ctx, p, -1);
        SP::angle.set(ctx, p, 0.0f);
    }
    u32 pool = SS::pool.get(ctx, s);
    for (s32 i = 0; i < EP::capacity.get(ctx, pool); ++i) {
        poll(ctx);
        spawner_park(ctx, spawner_element(ctx, pool, i), 1, self);
    }
    spawner_links(ctx, pool);
}

// Links and elements go before the pool record that holds their addresses. The kinds array is
// borrowed, so its pointer is only cleared.
GUEST_FUNCTION_EU(0x00322A80, 0x120, func_00322A80) {
    u32 s = arg<0>(ctx);
    if (u32 pool = SS::pool.get(ctx, s)) {
        call(ctx, func_001022C0, self, EP::links.get(ctx, pool), 0x00322BF0u);
        EP::links.set(ctx, pool, 0);
        EP::capacity.set(ctx, pool, 0);
        call(ctx, func_001022C0, self, EP::elements.get(ctx, pool), spawner_element_dtor);
        EP::elements.set(ctx, pool, 0);
        call(ctx, func_001004B0, self, pool);
    }
    SS::pool.set(ctx, s, 0);
    call(ctx, func_001022C0, self, SS::particles.get(ctx, s), 0x00322BA0u);
    SS::particles.set(ctx, s, 0);
    call(ctx, func_001022C0, self, SS::paths.get(ctx, s), 0x00322580u);
    SS::paths.set(ctx, s, 0);
    // The timers are plain words made without constructors, so they go back through the plain
    // release and not through array deletion.
    call(ctx, func_00100430, self, SS::timers.get(ctx, s));
    SS::timers.set(ctx, s, 0);
    // The texture, array and object are released only if the spawner owns them; otherwise their
    // pointers are left as they are.
    if (SS::owns.get(ctx, s) != 0) {
        if (u32 texture = SS::texture.get(ctx, s)) {
            // The two objects keep their table address at different offsets, 60 here and 28 below.
            vcall(ctx, texture, 60, 8, self, 1u);
            SS::texture.set(ctx, s, 0);
        }
        call(ctx, func_00100430, self, SS::owned_array.get(ctx, s));
        SS::owned_array.set(ctx, s, 0);
        if (u32 object = SS::owned_object.get(ctx, s)) {
            vcall(ctx, object, 28, 8, self, 1u);
            SS::owned_object.set(ctx, s, 0);
        }
    }
    SS::kinds.set(ctx, s, 0);
}

GUEST_FUNCTION_EU(0x00322270, 0x20, func_00322270) {
    u32 s = arg<0>(ctx);
    s32 interval = arg<1, s32>(ctx);
    // Zero in this field means launching is off, so 0 and negative values become 1. Running timers
    // are not changed; the new interval counts from their next reload.
    SS::interval.set(ctx, s, interval > 0 ? interval : 1);
    SS::speed.set(ctx, s, arg_f<0>(ctx));
}

// ---- The array elements' constructors and deleting destructors ------------------------------------

GUEST_FUNCTION_EU(0x00322FE0, 0x40, func_00322FE0) {
    u32 p = arg<0>(ctx);
    const f32 vectors[8] = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (u32 i = 0; i < 8; ++i) st_f(ctx, p + SP::position + 4 * i, vectors[i]);  // no poll: two vectors
    SP::angle.set(ctx, p, 0.0f);
    SP::pool.set(ctx, p, 0);
    // Idle from the start. Path, time, rate and speed get no value here, because the step reads
    // them only after a launch has set them.
    SP::index.set(ctx, p, -1);
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x00322BA0, 0x50, func_00322BA0) { spawner_delete(ctx, arg<0>(ctx), arg<1>(ctx), self); }
// Sets nothing: spawner_links fills in all the links once the array exists.
GUEST_FUNCTION_EU(0x00323130, 0x10, func_00323130) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00322BF0, 0x50, func_00322BF0) { spawner_delete(ctx, arg<0>(ctx), arg<1>(ctx), self); }

GUEST_FUNCTION_EU(0x00322560, 0x20, func_00322560) {
    u32 path = arg<0>(ctx);
    st_f(ctx, path + 0, 0.0f);
    st_f(ctx, path + 4, 0.0f);
    st_f(ctx, path + 8, 0.0f);
    st_f(ctx, path + 12, 1.0f);
    ret(ctx, path);
}

GUEST_FUNCTION_EU(0x00322580, 0x60, func_00322580) {
    u32 path = arg<0>(ctx), flags = arg<1>(ctx);
    // The path's own release must run before its memory is freed. A null path skips both.
    if (path != 0) call(ctx, func_00320B20, self, path);
    spawner_delete(ctx, path, flags, self);
}

}  // namespace guest
