// The timed particle elements' constructors (the fading and the rising quad), and the rising and
// fading clusters: arrays of those elements randomised once and driven as one part.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

// Two constructors build timed elements on a common base, and two sets of cluster entry points run
// arrays of them through shared helpers. A ClusterKind carries what differs: stride, constructor
// and destructor addresses, and the name given to the allocator. Set-up allocates, constructs,
// initialises and links the elements; update and restart then reach them through their virtual
// slots, and release unlinks and deletes them. The rising cluster gets its random values from a
// separate call after set-up, while the fading one draws them during set-up.
GUEST_DECLARE2(func_001918C0, 0x001918C0, 0x00192800);  // particle element constructor
GUEST_DECLARE_EU(func_0018FDB0);  // rising element: lifetime, size and rise
GUEST_DECLARE_EU(func_002A2670);  // render list broadcast
GUEST_DECLARE(func_001022C0);     // array deletion
GUEST_DECLARE_EU(func_0018E270);  // fading element: lifetime and size

namespace {
namespace RC = RisingCluster;

// The particle element, then the timed part: two points at the origin.
void timed_element_build(GuestContext* ctx, u32 e, u32 ra) {
    call(ctx, func_001918C0, ra, e);
    // The calling constructor sets its own table straight after this helper, so the pivot table
    // holds only during the base stage.
    element_set_tables(ctx, e, k_pivot_quad_table);
    element_vector(ctx, e + PivotQuadElement::pivot, 0.0f, 0.0f, 0.0f, 1.0f);
    element_vector(ctx, e + PivotQuadElement::angles, 0.0f, 0.0f, 0.0f, 1.0f);
}

// The two clusters differ in their element class.
struct ClusterKind {
    // element_size is both the allocation unit and the stride of cluster_element, so it must match
    // what the constructor at ctor builds.
    u32 element_size, ctor, dtor;
    const char* who;
};
constexpr ClusterKind rising_kind = {RC::element_size, 0x001DB0C0, RC::element_dtor, "func_001DAFD0"};
// Compared by address in cluster_set_up, so the fading entry points must pass this very object and
// not a copy of it.
constexpr ClusterKind fading_kind = {576, 0x001D9A80, 0x00193D50, "func_001D98C0"};

// Elements 0 .. count - 1 of a cluster; none once the array is gone.
u32 cluster_count(GuestContext* ctx, u32 obj) {
    // The stored count is signed and release does not clear it; the null test on the array is what
    // makes loops after release do nothing. A negative count also gives 0.
    s32 n = RC::count.get(ctx, obj);
    return RC::elements.get(ctx, obj) != 0 && n > 0 ? (u32)n : 0;
}

u32 cluster_element(GuestContext* ctx, const ClusterKind& k, u32 obj, u32 i) {
    return RC::elements.get(ctx, obj) + k.element_size * i;
}

// The set-up: the drawable reset, the element array, each element prepared (and, for the fading
// cluster, given its lifetime and size) and linked, then the render list told 0.
void cluster_set_up(GuestContext* ctx, const ClusterKind& k, u32 ra) {
    u32 obj = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    call(ctx, func_001ED930, ra, obj);
    RC::count.set(ctx, obj, n);
    u32 count = n > 0 ? (u32)n : 0;
    // The update and the restart call every element without a test.
    u32 block = pe_alloc_checked(ctx, func_00100530, k.element_size * count + 16, ra, k.who);
    // The stored pointer is the one the array constructor returns, not the raw block; indexing and
    // the later array deletion both work from it.
    RC::elements.set(ctx, obj, call(ctx, func_00102580, ra, block, k.ctor, k.dtor, k.element_size, count));
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 e = cluster_element(ctx, k, obj, i);
        // Runs before the element is given values or linked, so the render list never receives one
        // that has not been through its init slot.
        vcall(ctx, e, 0, SpriteElementSlots::slot_init, ra);
        if (&k == &fading_kind) {
            f32 r1 = random_unit(ctx, ra), r2 = random_unit(ctx, ra);
            // The second draw sets the first value, from 6 to 25, and the first draw sets the
            // second, from 15 to 30. Swapping r1 and r2 would change the look for the same random
            // sequence.
            call(ctx, func_0018E270, ra, e, fadd(6.0f, fmul(19.0f, r2)), fadd(15.0f, fmul(15.0f, r1)));
        }
        call(ctx, func_002A27F0, ra, RC::render_owner.get(ctx, obj), e);
    }
    call(ctx, func_002A2670, ra, RC::render_owner.get(ctx, obj), 0u);
}

// Returns 1 only if no element answered 0, and so also for an empty cluster.
u32 cluster_update(GuestContext* ctx, const ClusterKind& k, u32 ra) {
    u32 obj = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 finished = 1;
    for (u32 i = 0; i < cluster_count(ctx, obj); ++i) {
        poll(ctx);
        // There is no early exit: stopping at the first unfinished element would leave the ones
        // after it without their time step.
        if (vcall(ctx, cluster_element(ctx, k, obj, i), 0, RC::slot_element_update, ra, dt) == 0) finished = 0;
    }
    return finished;
}

// The elements restart first, then the cluster's own base restart receives the two arguments
// passed through.
void cluster_restart(GuestContext* ctx, const ClusterKind& k, u32 ra) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    for (u32 i = 0; i < cluster_count(ctx, obj); ++i) {
        poll(ctx);
        vcall(ctx, cluster_element(ctx, k, obj, i), 0, RC::slot_element_restart, ra);
    }
    call(ctx, func_001ED6F0, ra, obj, a1, a2);
}

void cluster_release(GuestContext* ctx, const ClusterKind& k, u32 ra) {
    u32 obj = arg<0>(ctx);
    // The null test makes a second release skip straight to the base call.
    if (u32 elements = RC::elements.get(ctx, obj)) {
        for (u32 i = 0; i < cluster_count(ctx, obj); ++i) {
            poll(ctx);
            // Elements leave the render list before the array is deleted, otherwise the list would
            // hold pointers into freed memory.
            call(ctx, func_002A27A0, ra, RC::render_owner.get(ctx, obj), cluster_element(ctx, k, obj, i));
        }
        call(ctx, func_001022C0, ra, elements, k.dtor);
        RC::elements.set(ctx, obj, 0);
    }
    call(ctx, func_001ED910, ra, obj);
}

}  // namespace

// Starts with usable defaults, size 1 and lifetime 20, which the fading cluster's set-up replaces
// element by element.
GUEST_FUNCTION_EU(0x001D9A80, 0xB0, func_001D9A80) {
    namespace S = StreakQuadElement;
    u32 e = arg<0>(ctx);
    timed_element_build(ctx, e, self);
    element_set_tables(ctx, e, k_streak_quad_table);
    S::age.set(ctx, e, 0.0f);
    S::size.set(ctx, e, 1.0f);
    S::lifetime.set(ctx, e, 20.0f);
    st_f(ctx, e + 540, 0.0f);
    element_vector(ctx, e + S::colour, 0.0f, 0.0f, 0.0f, 1.0f);
    st_f(ctx, e + 560, 0.5f);
    ret(ctx, e);
}

// Duration, size and rise stay zero until func_001DAC40 randomises the cluster, so that call
// belongs between set-up and use.
GUEST_FUNCTION_EU(0x001DB0C0, 0xA0, func_001DB0C0) {
    namespace R = RisingQuadElement;
    u32 e = arg<0>(ctx);
    timed_element_build(ctx, e, self);
    element_set_tables(ctx, e, k_rising_quad_table);
    element_vector(ctx, e + R::base, 0.0f, 0.0f, 0.0f, 1.0f);
    R::duration.set(ctx, e, 0.0f);
    R::rise.set(ctx, e, 0.0f);
    R::elapsed.set(ctx, e, 0.0f);
    R::size.set(ctx, e, 0.0f);
    ret(ctx, e);
}

GUEST_FUNCTION_EU(0x001DAFD0, 0xF0, func_001DAFD0) { cluster_set_up(ctx, rising_kind, self); }

// Call after set-up, as an absent array makes the loop do nothing. Calling it again draws new
// values for the existing elements.
GUEST_FUNCTION_EU(0x001DAC40, 0x1C0, func_001DAC40) {
    u32 obj = arg<0>(ctx);
    f32 life_lo = arg_f<0>(ctx), life_hi = arg_f<1>(ctx), size_lo = arg_f<2>(ctx), size_hi = arg_f<3>(ctx),
        rise_lo = arg_f<4>(ctx), rise_hi = arg_f<5>(ctx);
    for (u32 i = 0; i < cluster_count(ctx, obj); ++i) {
        poll(ctx);
        // Used in reverse: the third draw sets lifetime, the second size and the first rise. A
        // lifetime range of 10 to 30 with u3 = 0.25 gives 15.
        f32 u1 = random_unit(ctx, self), u2 = random_unit(ctx, self), u3 = random_unit(ctx, self);
        call(ctx, func_0018FDB0, self, cluster_element(ctx, rising_kind, obj, i), fadd(life_lo, fmul(fsub(life_hi, life_lo), u3)),
             fadd(size_lo, fmul(fsub(size_hi, size_lo), u2)), fadd(rise_lo, fmul(fsub(rise_hi, rise_lo), u1)));
    }
}

GUEST_FUNCTION_EU(0x001DAE00, 0xA0, func_001DAE00) { ret(ctx, cluster_update(ctx, rising_kind, self)); }
GUEST_FUNCTION_EU(0x001DAEA0, 0xA0, func_001DAEA0) { cluster_restart(ctx, rising_kind, self); }
GUEST_FUNCTION_EU(0x001DAF40, 0x90, func_001DAF40) { cluster_release(ctx, rising_kind, self); }

GUEST_FUNCTION_EU(0x001D98C0, 0x1C0, func_001D98C0) { cluster_set_up(ctx, fading_kind, self); }
GUEST_FUNCTION_EU(0x001D9640, 0xA0, func_001D9640) { ret(ctx, cluster_update(ctx, fading_kind, self)); }
GUEST_FUNCTION_EU(0x001D96E0, 0xA0, func_001D96E0) { cluster_restart(ctx, fading_kind, self); }
GUEST_FUNCTION_EU(0x001D9830, 0x90, func_001D9830) { cluster_release(ctx, fading_kind, self); }

// Passes the same texel rectangle to every element of the fading cluster.
GUEST_FUNCTION_EU(0x001D9780, 0xB0, func_001D9780) {
    u32 obj = arg<0>(ctx), x = arg<1>(ctx), y = arg<2>(ctx), w = arg<3>(ctx), h = arg<4>(ctx);
    for (u32 i = 0; i < cluster_count(ctx, obj); ++i) {
        poll(ctx);
        vcall(ctx, cluster_element(ctx, fading_kind, obj, i), 0, SpriteElementSlots::slot_texels, self, x, y, w, h);
    }
}

}  // namespace guest
