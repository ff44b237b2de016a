// The element classes' destructors, which unwind each class chain level by level down to the
// draw class, their second-table entries, and the ray element's setters and the identity
// operations that sit beside them.
#include "guest/particle_elements/particle_elements.h"

namespace guest {

// Tears elements down from the most derived class to the draw class, driven by constant chains of
// levels. For each level element_destroy installs that level's tables and then runs its release
// step, so a virtual call made there reaches that level's own version. The draw class's destructor
// follows, and the object's memory is freed last, if the caller's flags ask for it. Entries made
// through the second table first move the pointer back to the object's start and then join the
// same path. The ray setters keep a cached cosine and sine in step with the angle.
GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE_JP(cosf, 0x0011F450);

namespace {

// Says what a level gives up: nothing, whatever its virtual slot 64 does, the heap block of the
// sized arrays, or a separately allocated points array.
enum ElementRelease : u8 { release_none, release_slot, release_block, release_points };

// A class level: its primary table (the Japanese one where that release has the class at an
// address of its own) and its release step.
struct ElementLevel {
    DataAddr table;
    ElementRelease release;
};

// Relies on the caller having just installed the level's tables, since slot 64 is looked up
// through the object.
void element_level_release(GuestContext* ctx, u32 obj, ElementRelease r, u32 ra) {
    switch (r) {
    case release_none: break;
    case release_slot: vcall(ctx, obj, 0, 64, ra); break;
    case release_block: {
        for (u32 off = 160; off <= 172; off += 4) st<u32>(ctx, obj + off, 0);  // no poll: four fields
        // The block is freed only when present, and its field is cleared afterwards, so running
        // this step again would free nothing.
        u32 block = ParticleElementDyn::block.get(ctx, obj);
        if (block != 0) call(ctx, func_001004B0, ra, block);
        ParticleElementDyn::block.set(ctx, obj, 0);
        break;
    }
    case release_points: {
        u32 points = ld<u32>(ctx, obj + 212);
        // The stored pointer lies 16 bytes into its allocation, so the start is recovered before
        // freeing. The zero test has to come first, as 0 - 16 would become 0xFFFFFFF0 and be
        // passed on as an address.
        if (points != 0) call(ctx, func_00100430, ra, points - 16);
        st<u32>(ctx, obj + 212, 0);
        break;
    }
    }
}

// N is deduced from the chain, so the walk always matches its length. The chain must run from most
// derived to base, and draw_destructor must belong to the draw class under the last level.
template <u32 N>
void element_destroy(GuestContext* ctx, const ElementLevel (&levels)[N], GuestFunction draw_destructor, u32 ra) {
    u32 obj = arg<0>(ctx);
    // The low 16 bits are read as signed: 1 frees the object at the end, while 0 or 0xFFFF (-1)
    // destroys it and leaves its memory to the caller.
    s16 flags = (s16)arg<1>(ctx);
    // A null object is accepted and nothing is touched.
    if (obj == 0) return ret(ctx, 0);
    for (const ElementLevel& l : levels) {  // no poll: the class chain, a few fixed levels
        // Installing the tables before the release step matters: otherwise slot 64 would still
        // resolve to the more derived class, whose part has already been torn down.
        element_set_tables(ctx, obj, l.table);
        element_level_release(ctx, obj, l.release, ra);
    }
    // Passes 0 as the flags argument; freeing the object is decided by the next line.
    call(ctx, draw_destructor, ra, obj, 0u);
    if (flags > 0) call(ctx, func_001004B0, ra, obj);
    // Returns the address even when the object has just been freed, so it must not be read through
    // in that case.
    ret(ctx, obj);
}

// The fixed bases hold their arrays inside the object and need only their tables restored; the
// sized base also has a block to give back.
constexpr ElementLevel element_p4{ParticleElement4::table, release_none};
constexpr ElementLevel element_p5{ParticleElement5::table, release_none};
constexpr ElementLevel element_p14{ParticleElement14::table, release_none};
constexpr ElementLevel element_p50{ParticleElement50::table, release_none};
constexpr ElementLevel element_p66{ParticleElement66::table, release_none};
constexpr ElementLevel element_dyn{ParticleElementDyn::table, release_block};
constexpr ElementLevel element_quad{QuadParticle::table, release_slot};
constexpr ElementLevel element_pivot{k_pivot_quad_table, release_slot};

constexpr ElementLevel chain_p4[] = {element_p4};
constexpr ElementLevel chain_p5[] = {element_p5};
constexpr ElementLevel chain_p14[] = {element_p14};
constexpr ElementLevel chain_p50[] = {element_p50};
constexpr ElementLevel chain_p66[] = {element_p66};
constexpr ElementLevel chain_dyn[] = {element_dyn};
// Array order is destruction order, with the base level last.
constexpr ElementLevel chain_quad[] = {element_quad, element_p4};
constexpr ElementLevel chain_soft_disc[] = {{k_soft_disc_table, release_slot}, element_p14};
constexpr ElementLevel chain_pivot[] = {element_pivot, element_quad, element_p4};
// The longest kind of chain: slot 64 runs three times, under the rising, pivot and quad tables in
// turn, and the last level only switches tables.
constexpr ElementLevel chain_rising[] = {{k_rising_quad_table, release_slot}, element_pivot, element_quad, element_p4};
constexpr ElementLevel chain_ray[] = {{RayElement::table, release_slot}, element_p5};
constexpr ElementLevel chain_flat[] = {{k_flat_quad_table, release_slot}, element_quad, element_p4};
constexpr ElementLevel chain_streak[] = {{k_streak_quad_table, release_slot}, element_pivot, element_quad, element_p4};
constexpr ElementLevel chain_spiral[] = {{k_spiral_arm_table, release_none}, element_p66};
// The points array goes first and the sized base's block second, so both allocations are returned
// before the draw class is destroyed.
constexpr ElementLevel chain_ribbon[] = {{k_ribbon_table, release_points}, element_dyn};
constexpr ElementLevel chain_ring[] = {{k_ring_table, release_none}, element_p66};

// A second-table entry: the object starts 64 bytes before the second base.
void element_second_entry(GuestContext* ctx, GuestFunction destructor) {
    // Only the first argument is rewritten; the flags stay in their register, and the jump lets
    // the destructor return straight to the original caller. The pointer must be a real second
    // base: 0 would turn into 0xFFFFFFC0 and pass the destructor's null test.
    set_reg(ctx, A0, arg<0>(ctx) - 64);
    jump(ctx, destructor);
}

// Must follow each change of the angle, as the cosine and sine are stored rather than computed on
// use. The comma expression makes the call first and then picks up its float result, before the
// next call can replace it.
void element_ray_angle(GuestContext* ctx, u32 obj, u32 ra) {
    RayElement::cos_angle.set(ctx, obj, (call(ctx, cosf, ra, RayElement::angle.get(ctx, obj)), ret_f_of(ctx)));
    RayElement::sin_angle.set(ctx, obj, (call(ctx, sinf, ra, RayElement::angle.get(ctx, obj)), ret_f_of(ctx)));
}

}  // namespace

// The draw destructor goes with the chain's last level: func_002B4BF0 for the 4-vertex, 50-vertex
// and sized bases, func_002B4010 for the 5- and 14-vertex ones, func_002B67A0 for the 66-vertex
// one.
GUEST_FUNCTION_EU(0x00191950, 0x70, func_00191950) { element_destroy(ctx, chain_p4, func_002B4BF0, self); }
GUEST_FUNCTION_EU(0x0018FB30, 0x70, func_0018FB30) { element_destroy(ctx, chain_p5, func_002B4010, self); }
GUEST_FUNCTION_EU(0x001909B0, 0x70, func_001909B0) { element_destroy(ctx, chain_p14, func_002B4010, self); }
GUEST_FUNCTION_EU(0x0018E020, 0x70, func_0018E020) { element_destroy(ctx, chain_p50, func_002B4BF0, self); }
GUEST_FUNCTION2(0x0018B3B0, 0x70, 0x0018C2F0, 0x70, func_0018B3B0) { element_destroy(ctx, chain_p66, func_002B67A0, self); }
GUEST_FUNCTION_EU(0x00191BC0, 0xA0, func_00191BC0) { element_destroy(ctx, chain_dyn, func_002B4BF0, self); }
GUEST_FUNCTION_EU(0x00191820, 0xA0, func_00191820) { element_destroy(ctx, chain_quad, func_002B4BF0, self); }
GUEST_FUNCTION_EU(0x00190860, 0xA0, func_00190860) { element_destroy(ctx, chain_soft_disc, func_002B4010, self); }
GUEST_FUNCTION_EU(0x00194190, 0xD0, func_00194190) { element_destroy(ctx, chain_pivot, func_002B4BF0, self); }
GUEST_FUNCTION_EU(0x00194090, 0x100, func_00194090) { element_destroy(ctx, chain_rising, func_002B4BF0, self); }
GUEST_FUNCTION_EU(0x00193FF0, 0xA0, func_00193FF0) { element_destroy(ctx, chain_ray, func_002B4010, self); }
GUEST_FUNCTION_EU(0x00193E60, 0xD0, func_00193E60) { element_destroy(ctx, chain_flat, func_002B4BF0, self); }
GUEST_FUNCTION_EU(0x00193D50, 0x100, func_00193D50) { element_destroy(ctx, chain_streak, func_002B4BF0, self); }
GUEST_FUNCTION_EU(0x00193CB0, 0x90, func_00193CB0) { element_destroy(ctx, chain_spiral, func_002B67A0, self); }
GUEST_FUNCTION_EU(0x00193BE0, 0xD0, func_00193BE0) { element_destroy(ctx, chain_ribbon, func_002B4BF0, self); }
GUEST_FUNCTION2(0x0018AD20, 0x90, 0x0018BC60, 0x90, func_0018AD20) { element_destroy(ctx, chain_ring, func_002B67A0, self); }

// Each entry must name the destructor of its own class, because that one function unwinds the
// complete chain.
GUEST_FUNCTION_EU(0x00194260, 0x8, func_00194260) { element_second_entry(ctx, func_00191950); }
GUEST_FUNCTION_EU(0x00194270, 0x8, func_00194270) { element_second_entry(ctx, func_0018FB30); }
GUEST_FUNCTION_EU(0x00194280, 0x8, func_00194280) { element_second_entry(ctx, func_001909B0); }
GUEST_FUNCTION_EU(0x00194290, 0x8, func_00194290) { element_second_entry(ctx, func_0018E020); }
GUEST_FUNCTION_EU(0x001942A0, 0x8, func_001942A0) { element_second_entry(ctx, func_0018B3B0); }
GUEST_FUNCTION_EU(0x001942B0, 0x8, func_001942B0) { element_second_entry(ctx, func_00191BC0); }
GUEST_FUNCTION_EU(0x001942C0, 0x8, func_001942C0) { element_second_entry(ctx, func_00191820); }
GUEST_FUNCTION_EU(0x001942D0, 0x8, func_001942D0) { element_second_entry(ctx, func_00190860); }
GUEST_FUNCTION_EU(0x001942E0, 0x8, func_001942E0) { element_second_entry(ctx, func_00194190); }
GUEST_FUNCTION_EU(0x001942F0, 0x8, func_001942F0) { element_second_entry(ctx, func_00194090); }
GUEST_FUNCTION_EU(0x00194300, 0x8, func_00194300) { element_second_entry(ctx, func_00193FF0); }
GUEST_FUNCTION_EU(0x00194310, 0x8, func_00194310) { element_second_entry(ctx, func_00189570); }
GUEST_FUNCTION_EU(0x00194320, 0x8, func_00194320) { element_second_entry(ctx, func_00193E60); }
GUEST_FUNCTION_EU(0x00194330, 0x8, func_00194330) { element_second_entry(ctx, func_00188F80); }
GUEST_FUNCTION_EU(0x00194340, 0x8, func_00194340) { element_second_entry(ctx, func_00193D50); }
GUEST_FUNCTION_EU(0x00194350, 0x8, func_00194350) { element_second_entry(ctx, func_00193CB0); }
GUEST_FUNCTION_EU(0x00194360, 0x8, func_00194360) { element_second_entry(ctx, func_00193BE0); }
GUEST_FUNCTION_EU(0x00194370, 0x8, func_00194370) { element_second_entry(ctx, func_0018AD20); }

GUEST_FUNCTION_EU(0x00193F30, 0x10, func_00193F30) {
    // Moves all 16 bytes at once, so the fourth component is replaced along with the other three.
    st128(ctx, arg<0>(ctx) + RayElement::centre, ld128(ctx, arg<1>(ctx)));
}
GUEST_FUNCTION_EU(0x00193F40, 0x20, func_00193F40) {
    // The width is halved on storing while the length is kept whole: 10 and 40 are stored as 5 and
    // 40.
    RayElement::half_width.set(ctx, arg<0>(ctx), fmul(0.5f, arg_f<0>(ctx)));
    RayElement::length.set(ctx, arg<0>(ctx), arg_f<1>(ctx));
}
GUEST_FUNCTION_EU(0x00193F60, 0x40, func_00193F60) {
    // The angle is stored first because element_ray_angle reads it back from the object.
    RayElement::angle.set(ctx, arg<0>(ctx), arg_f<0>(ctx));
    element_ray_angle(ctx, arg<0>(ctx), self);
}
GUEST_FUNCTION_EU(0x00193FA0, 0x40, func_00193FA0) {
    u32 obj = arg<0>(ctx);
    // Turns the ray by a relative amount. The sum is not brought back into one turn, so repeated
    // steps keep adding up in the field.
    RayElement::angle.set(ctx, obj, fadd(RayElement::angle.get(ctx, obj), arg_f<0>(ctx)));
    element_ray_angle(ctx, obj, self);
}
// Hands its argument back unchanged, as do the two functions below.
GUEST_FUNCTION_EU(0x00193D40, 0x10, func_00193D40) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00193E50, 0x10, func_00193E50) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00193FE0, 0x10, func_00193FE0) { ret(ctx, arg<0>(ctx)); }

}  // namespace guest
