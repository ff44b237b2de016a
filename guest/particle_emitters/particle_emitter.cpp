// The trail emitter: a TrailElement whose head wanders by a random walk around an anchor node's
// position, committing a trail point every 2.0 time units and fading out over the last 30 % of
// its lifetime.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

namespace {
namespace E = ParticleEmitter;

// The guest data float that the random start leaves in the head's w (gp - 31904).
constexpr u32 particle_emitter_head_w = 0x004FFAD0;

// Clears the committed points, puts the head point at the head, keeps the anchor and starts the
// drawable.
void particle_emitter_begin(GuestContext* ctx, u32 obj, u32 a1, u32 anchor, u32 ra) {
    u32 element = E::element.get(ctx, obj);
    // The old points go first, so the head point set next begins a new trail. Both starts must
    // have written the head before they come here.
    TrailElement::count.set(ctx, element, 0);
    call(ctx, func_0018C3C0, ra, element, obj + E::head);
    E::anchor.set(ctx, obj, anchor);
    call(ctx, func_001ED6F0, ra, obj, a1, 0u);
}

}  // namespace

void trail_element_build(GuestContext* ctx, u32 element, u32 n, u32 ra) {
    // The ribbon constructor runs first and the trail's tables go in over its result; the
    // destructor func_001D2730 steps back through the same layers in reverse.
    call(ctx, func_0018D950, ra, element, n & 0xFFFF);
    ParticleElement::vtable.set(ctx, element, TrailElementClass::vt);
    ParticleElement::second_vtable.set(ctx, element, TrailElementClass::vt_second);
    TrailElement::count.set(ctx, element, 0);
}

void emitter_follow_anchor(GuestContext* ctx, u32 object, u32 anchor, u32 ra) {
    Frame f(ctx, 0x50);
    u32 m = f.at(0);
    // Only the anchor's translation is taken, so its rotation and scale don't reach the trail. The
    // head is kept relative to this node.
    call(ctx, func_0013AEA0, ra, m);
    call(ctx, func_00164B80, ra, m, anchor + NodeWorld::translation);
    call(ctx, func_0013ADA0, ra, object + E::local_matrix, m);
    // The mark must follow the copy, as it announces the new local matrix.
    call(ctx, func_002A1E20, ra, object + E::leaf);
}

void trail_emitter_set_up(GuestContext* ctx, const TrailSetUp& a, u32 ra) {
    u32 obj = a.object;
    call(ctx, func_001ED930, ra, obj);
    u32 element = call(ctx, func_00100670, ra, TrailElementClass::size);
    if (element != 0) trail_element_build(ctx, element, a.points, ra);
    E::element.set(ctx, obj, element);
    // The later steps write through the element: without one the set-up cannot go on.
    if (KV_UNLIKELY(element == 0)) fatal(ctx, "%s: the game heap has no block of %u bytes", a.who, TrailElementClass::size);
    call(ctx, func_0018C420, ra, element);
    // The rectangle comes as two corners but the texture call takes a corner and an extent: (16,
    // 32, 48, 96) becomes 16, 32, 32, 64.
    s32 x0 = ld<s32>(ctx, a.rect), y0 = ld<s32>(ctx, a.rect + 4);
    s32 x1 = ld<s32>(ctx, a.rect + 8), y1 = ld<s32>(ctx, a.rect + 12);
    call(ctx, a.texture, ra, element, (s32)(s16)x0, (s32)(s16)y0, (s32)(s16)(x1 - x0), (s32)(s16)(y1 - y0));
    Frame f(ctx, 0x20);
    u32 colour = f.at(0);
    st128(ctx, colour, ld128(ctx, a.colour));
    call(ctx, func_0018CDA0, ra, element, colour);
    // The element stores half the requested width: 3.0 becomes 1.5.
    RibbonElement::width.set(ctx, element, fmul(a.width, 0.5f));
    call(ctx, func_002A27F0, ra, E::render_owner.get(ctx, obj), element);
    // The emitter's own hook comes last, when the element is complete and linked.
    vcall(ctx, obj, 8, E::slot_setup_done, ra);
}

GUEST_FUNCTION_EU(0x001CE100, 0x170, func_001CE100) {
    u32 obj = arg<0>(ctx), n = arg<1>(ctx) & 0xFFFF;
    // Both floats are read before the shared set-up, whose calls pass their own arguments through
    // the same context.
    const f32 lifetime = arg_f<1>(ctx), pull = arg_f<2>(ctx);
    trail_emitter_set_up(ctx, {obj, n, arg<2>(ctx), arg<3>(ctx), arg_f<0>(ctx), func_0018D010, "func_001CE100"}, self);
    // The step timer and the head are not set here, so one of the two starts has to run before the
    // first update.
    E::elapsed.set(ctx, obj, 0.0f);
    E::points.set(ctx, obj, (u16)n);
    E::lifetime.set(ctx, obj, lifetime);
    E::pull.set(ctx, obj, pull);
}

GUEST_FUNCTION_EU(0x001CDA90, 0x1F0, func_001CDA90) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), anchor = arg<2>(ctx);
    E::elapsed.set(ctx, obj, 0.0f);
    E::step_timer.set(ctx, obj, 0.0f);
    // The draws fill the axes backwards: 0.25, 0.5 and 0.75 give the direction (0.5, 0, -0.5).
    // Normalised and scaled by 10, it puts the head 10 units from the anchor.
    f32 r1 = random_unit(ctx, self);
    f32 r2 = random_unit(ctx, self);
    f32 r3 = random_unit(ctx, self);
    Frame f(ctx, 0x20);
    u32 dir = f.at(0);
    element_vector(ctx, dir, fsub(fmul(2.0f, r3), 1.0f), fsub(fmul(2.0f, r2), 1.0f), fsub(fmul(2.0f, r1), 1.0f), 1.0f);
    call(ctx, func_002AD410, self, dir);
    call(ctx, func_002ACFD0, self, obj + E::head, dir, 10.0f);
    // This comes after the scale, which writes its result to the same vector.
    E::head_w.set(ctx, obj, ld_f(ctx, particle_emitter_head_w));
    particle_emitter_begin(ctx, obj, a1, anchor, self);
}

GUEST_FUNCTION_EU(0x001CE060, 0xA0, func_001CE060) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), anchor = arg<2>(ctx);
    E::elapsed.set(ctx, obj, 0.0f);
    E::step_timer.set(ctx, obj, 0.0f);
    // The head is relative to the anchor, so zero starts the trail on the anchor itself.
    element_vector(ctx, obj + E::head, 0.0f, 0.0f, 0.0f, 1.0f);
    particle_emitter_begin(ctx, obj, a1, anchor, self);
}

namespace {

// The head's jump of the wandering update: -0.75 + 1.5 r per axis, x from the third draw.
void particle_emitter_jump(GuestContext* ctx, u32 obj, u32 ra) {
    f32 r1 = random_unit(ctx, ra);
    f32 r2 = random_unit(ctx, ra);
    f32 r3 = random_unit(ctx, ra);
    const f32 jump[3] = {r3, r2, r1};
    for (u32 i = 0; i < 3; ++i) {  // no poll: the three axes
        u32 at = obj + E::head + 4 * i;
        // Draws of 0, 0.5 and 1 move an axis by -0.75, 0 and 0.75. Nothing pulls the head back, so
        // this walk can drift to any distance.
        st_f(ctx, at, fadd(ld_f(ctx, at), fadd(-0.75f, fmul(1.5f, jump[i]))));
    }
}

// The tethered step: a random direction pulled back toward the anchor by k, of length 1.5.
void particle_emitter_tether(GuestContext* ctx, u32 obj, u32 ra) {
    f32 r1 = random_unit(ctx, ra);
    f32 r2 = random_unit(ctx, ra);
    f32 r3 = random_unit(ctx, ra);
    Frame f(ctx, 0x40);
    u32 r = f.at(0), d = f.at(16), p = f.at(32);
    element_vector(ctx, r, fsub(fmul(2.0f, r3), 1.0f), fsub(fmul(2.0f, r2), 1.0f), fsub(fmul(2.0f, r1), 1.0f), 1.0f);
    // The direction is normalised in a copy, since the head itself must keep its distance from the
    // anchor.
    st128(ctx, d, ld128(ctx, obj + E::head));
    call(ctx, func_002AD410, ra, d);
    // The negated direction points at the anchor and the pull weighs it against the random vector:
    // 0 leaves pure chance, larger values bring the head home more surely. With the head at (10,
    // 0, 0), a pull of 2 and a random (0.5, 0, 0), the sum is (-1.5, 0, 0) and the head steps to
    // 8.5.
    element_vector(ctx, p, fneg(ld_f(ctx, d)), fneg(ld_f(ctx, d + 4)), fneg(ld_f(ctx, d + 8)), ld_f(ctx, d + 12));
    call(ctx, func_002ACFD0, ra, p, p, E::pull.get(ctx, obj));
    call(ctx, func_002AD0F0, ra, p, p, r);
    call(ctx, func_002AD410, ra, p);
    call(ctx, func_002ACFD0, ra, p, p, 1.5f);
    // The head's w is left as the start wrote it.
    for (u32 i = 0; i < 3; ++i) {  // no poll: the three axes
        u32 at = obj + E::head + 4 * i;
        st_f(ctx, at, fadd(ld_f(ctx, at), ld_f(ctx, p + 4 * i)));
    }
}

// The two updates of the layout, apart from how the head moves.
void particle_emitter_update(GuestContext* ctx, u32 obj, f32 dt, void (*move)(GuestContext*, u32, u32), u32 ra) {
    // A step of no time changes nothing and answers that the trail is still running.
    if (dt == 0.0f) {
        ret(ctx, 0);
        return;
    }
    // The anchor is followed on every update, not just when the head moves, so the trail doesn't
    // lag behind it between steps.
    emitter_follow_anchor(ctx, obj, E::anchor.get(ctx, obj), ra);
    E::elapsed.set(ctx, obj, fadd(E::elapsed.get(ctx, obj), dt));
    E::step_timer.set(ctx, obj, fadd(E::step_timer.get(ctx, obj), dt));
    if (E::step_timer.get(ctx, obj) >= 2.0f) {
        // The order matters: the move changes only the emitter's head, the commit then keeps the
        // element's previous head point as a trail point, and only afterwards does the new head
        // replace it. However long dt is, one update makes one move; a step of 7.0 from zero
        // commits once and leaves 1.0 on the timer.
        move(ctx, obj, ra);
        u32 element = E::element.get(ctx, obj);
        call(ctx, func_0018C2D0, ra, element, 1u);
        emitter_timer_wrap(ctx, obj + E::step_timer.offset);
        call(ctx, func_0018C3C0, ra, element, obj + E::head);
    }
    f32 lifetime = E::lifetime.get(ctx, obj), elapsed = E::elapsed.get(ctx, obj);
    // This test also guards the division below: a lifetime of 0 ends here. The last update has
    // still moved the trail but sends no colour.
    if (lifetime <= elapsed) {
        ret(ctx, 1);
        return;
    }
    f32 alpha = 1.0f;
    // The fade starts at exactly 1.0, so there is no jump: with a lifetime of 100, the alpha is
    // 1.0 at 70 and 0.5 at 85.
    if (!(elapsed <= fmul(0.7f, lifetime))) alpha = fdiv(fsub(lifetime, elapsed), fmul(0.3f, lifetime));
    Frame f(ctx, 0x20);
    u32 colour = f.at(0);
    element_vector(ctx, colour, 1.0f, 1.0f, 1.0f, alpha);
    vcall(ctx, obj, 8, E::slot_colour, ra, colour);
    ret(ctx, 0);
}

}  // namespace

void emitter_timer_wrap(GuestContext* ctx, u32 timer) {
    // The remainder is kept rather than zeroed, so the pace doesn't slip: 5.5 becomes 1.5.
    while (ld_f(ctx, timer) >= 2.0f) {
        poll(ctx);
        st_f(ctx, timer, fsub(ld_f(ctx, timer), 2.0f));
    }
}

// This update and the tethered one differ only in the move they pass; the shared update sets the
// answer, 1 once the lifetime is over.
GUEST_FUNCTION_EU(0x001CDD20, 0x340, func_001CDD20) {
    particle_emitter_update(ctx, arg<0>(ctx), arg_f<0>(ctx), particle_emitter_jump, self);
}

GUEST_FUNCTION_EU(0x001CD640, 0x450, func_001CD640) {
    particle_emitter_update(ctx, arg<0>(ctx), arg_f<0>(ctx), particle_emitter_tether, self);
}

GUEST_FUNCTION_EU(0x001CDC80, 0xA0, func_001CDC80) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    // A hidden emitter returns before the strip is rebuilt, so it costs no more than this query.
    if (vcall(ctx, obj + E::root, 16, E::root_slot_hidden, self) != 0) return;
    Frame f(ctx, 0x50);
    u32 m = f.at(0);
    call(ctx, func_0013AEA0, self, m);
    matrix_copy(ctx, m, obj + E::world_matrix);
    // The strip is rebuilt with the current world matrix before the draw pass.
    call(ctx, func_0018B840, self, E::element.get(ctx, obj), m);
    call(ctx, func_001ED570, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001D2AE0, 0x60, func_001D2AE0) {
    u32 obj = arg<0>(ctx);
    if (E::element.get(ctx, obj) != 0) {
        // The element leaves the render list before it is destroyed, so the list never holds a
        // freed block. The flag 1 passed to its destructor asks for the memory to be freed too.
        call(ctx, func_002A27A0, self, E::render_owner.get(ctx, obj), E::element.get(ctx, obj));
        if (u32 element = E::element.get(ctx, obj)) vcall(ctx, element, 0, TrailElementClass::slot_destroy, self, 1u);
        // The cleared word makes a second release skip the element; the render-list words below
        // are cleared in either case.
        E::element.set(ctx, obj, 0);
    }
    call(ctx, func_001ED910, self, obj);
}

GUEST_FUNCTION_EU(0x001D2730, 0xA0, func_001D2730) {
    u32 element = arg<0>(ctx), flags = arg<1>(ctx);
    // A null element is passed over and returned as it came.
    if (element != 0) {
        ParticleElement::vtable.set(ctx, element, TrailElementClass::vt);
        ParticleElement::second_vtable.set(ctx, element, TrailElementClass::vt_second);
        call(ctx, func_0018C3E0, self, element);
        // The base tables go in once the trail's own part is torn down, so the rest of the
        // destruction sees a plain ribbon. The base destructor gets 0, and the caller's flags
        // decide about the block in the last call.
        ParticleElement::vtable.set(ctx, element, TrailElementClass::vt_base);
        ParticleElement::second_vtable.set(ctx, element, TrailElementClass::vt_base_second);
        call(ctx, func_0018D7A0, self, element);
        call(ctx, func_00191BC0, self, element, 0u);
        object_free_by_flags(ctx, element, flags, self);
    }
    ret(ctx, element);
}

}  // namespace guest
