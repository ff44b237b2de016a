// The drawable factory classes: a FactoryObject root built in the body, then one or two drawable
// or node parts, each its base constructor followed by the levels of its class.
#include "guest/drawables/drawables.h"
#include "guest/factory_ctors_a/factory_ctors_a.h"

namespace guest {

// Each constructor here opens a FactoryCtor, which saves the guest registers, takes the object
// from argument 0 and hands it back as the result when the scope ends. The root comes next,
// through ctor_start or, in one case, through another constructor from this group. A part then
// gets its base constructor and after it a level helper, which writes the class's table words and
// sets the fields the class adds. That order matters, because a level's words have to be the last
// ones stored in their slots. The helpers share no host state; they work on guest memory through
// ctx.
GUEST_DECLARE2(func_00303970, 0x00303970, 0x00308830);  // DrawableBase constructor
GUEST_DECLARE_EU(func_00303FC0);  // the 0x4CEA30 class's constructor
GUEST_DECLARE2(func_00303880, 0x00303880, 0x00308740);  // the 0x4D2340 class's constructor
GUEST_DECLARE2(func_00183640, 0x00183640, 0x00184580);  // NodeDrawable constructor
GUEST_DECLARE2(func_00183140, 0x00183140, 0x00184080);  // the placed NodeDrawable's constructor
GUEST_DECLARE2(func_001918C0, 0x001918C0, 0x00192800);  // particle element constructor
GUEST_DECLARE2(func_0014A310, 0x0014A310, 0x0014A510);  // small record clear
GUEST_DECLARE2(func_0038AA40, 0x0038AA40, 0x00390D70);
GUEST_DECLARE2(func_0038ADD0, 0x0038ADD0, 0x00391100);
GUEST_DECLARE_EU(func_0038A680);
GUEST_DECLARE2(func_00394970, 0x00394970, 0x0039ACA0);
GUEST_DECLARE_EU(func_0038A7D0);

namespace {
// Leaves (0, 0, 0, 1.0) in the 16 bytes at the address, so a field built this way must not be
// replaced by a plain zero fill.
void drawable_classes_point(GuestContext* ctx, u32 at, u32 ra) { call(ctx, func_00149480, ra, at); }
// Covers 2 * count bytes. From p + 1220 with a count of 7, the last store is at p + 1232 and p +
// 1234 stays untouched.
void drawable_classes_halfwords(GuestContext* ctx, u32 from, u32 count) {
    for (u32 i = 0; i < count; ++i) st<u16>(ctx, from + 2 * i, 0);  // no poll: a few stores, each 16 bits
}
// The node levels with a particle element second base at p + e: its five words, the element's two.
void drawable_classes_element_words(GuestContext* ctx, u32 p, DataAddr w, u32 e) {
    part_classes_node_words(ctx, p, w);
    // The element's two words point into the same table block as the node's. With w at 0x4CF8A0
    // and e at 688, p + 688 gets 0x4CF970 and p + 752 gets 0x4CF998.
    st<u32>(ctx, p + e, w + 0xD0);
    st<u32>(ctx, p + e + 64, w + 0xF8);
}
// The fields the 0x4CF8A0, 0x4CF9E0 and 0x4CF760 levels keep from element + 496 on.
void drawable_classes_element_fields(GuestContext* ctx, u32 f, u32 ra) {
    // The point fills f + 16 to f + 31, which is why the last word sits at f + 32. The word at f +
    // 12 is not written here.
    st<u32>(ctx, f, 0);
    st_f(ctx, f + 4, 4.0f);
    st_f(ctx, f + 8, 1.0f);
    drawable_classes_point(ctx, f + 16, ra);
    st<u32>(ctx, f + 32, 0);
}

// Expects the part func_0038AA40 has built at p. Its own fields start at +672, and the words at
// +676 and +684 are left as they were.
void level_4d2340(GuestContext* ctx, u32 p, u32 ra) {
    part_classes_drawable_words(ctx, p, EffectDrawableExt::vt[0]);
    st<u32>(ctx, p + 672, 0);
    st<u32>(ctx, p + 680, 0);
    drawable_classes_point(ctx, p + 688, ra);
}
void level_4ceee0(GuestContext* ctx, u32 p, u32 ra) {
    part_classes_drawable_words(ctx, p, 0x004CEEE0);
    st<u32>(ctx, p + 672, 0);
    drawable_classes_point(ctx, p + 688, ra);
}
void level_4ce960(GuestContext* ctx, u32 p) {
    part_classes_drawable_words(ctx, p, BillboardStreamEmitter::vt[0]);
    billboard_stream_emitter_defaults(ctx, p);
}
// The fields run without a gap from +656 to +703: two floats, two zero words, then two points of
// 16 bytes each.
void level_4ce8a0(GuestContext* ctx, u32 p, u32 ra) {
    part_classes_drawable_words(ctx, p, BillboardSprayEmitter::vt[0]);
    st_f(ctx, p + 656, 60.0f);
    st_f(ctx, p + 660, 120.0f);
    st<u32>(ctx, p + 664, 0);
    st<u32>(ctx, p + 668, 0);
    drawable_classes_point(ctx, p + 672, ra);
    drawable_classes_point(ctx, p + 688, ra);
}
void level_4cec70(GuestContext* ctx, u32 p, u32 ra) {
    part_classes_node_words(ctx, p, 0x004CEC70);
    call(ctx, func_0014A310, ra, p + 640);
    st<u32>(ctx, p + 660, 0);
}
// The three cleared words end at +699 and the matrix starts at +704, so the word at +700 keeps
// whatever it held.
void level_4ce250(GuestContext* ctx, u32 p, u32 ra) {
    part_classes_node_words(ctx, p, 0x004CE250);
    st<u32>(ctx, p + 688, 0);
    st<u32>(ctx, p + 692, 0);
    st<u32>(ctx, p + 696, 0);
    call(ctx, func_00183610, ra, p + 704);
}
void level_4cf8a0(GuestContext* ctx, u32 p, u32 ra) {
    drawable_classes_element_words(ctx, p, 0x004CF8A0, 688);
    drawable_classes_element_fields(ctx, p + 1184, ra);
}
void level_4cf9e0(GuestContext* ctx, u32 p, u32 ra) {
    // The shared fields start at 688 + 496 = 1184 and their last word ends at 1219, so the
    // halfwords follow directly at 1220.
    drawable_classes_element_words(ctx, p, 0x004CF9E0, 688);
    drawable_classes_element_fields(ctx, p + 1184, ra);
    drawable_classes_halfwords(ctx, p + 1220, 7);
}
void level_4cdf70(GuestContext* ctx, u32 p) {
    drawable_classes_element_words(ctx, p, 0x004CDF70, 688);
    // The stores keep this sequence rather than rising offsets. Since each value is zero, the
    // final memory is the same either way.
    static constexpr u32 order[5] = {1232, 1244, 1248, 1240, 1236};
    for (u32 at : order) st<u32>(ctx, p + at, 0);  // no poll: five words
}
// The element lies at +624 here, 64 bytes lower than in level_4cf9e0, so the later offsets drop by
// 64 too: 1184 becomes 1120 and 1220 becomes 1156.
void level_4cf760(GuestContext* ctx, u32 p, u32 ra) {
    drawable_classes_element_words(ctx, p, 0x004CF760, 624);
    drawable_classes_element_fields(ctx, p + 1120, ra);
    drawable_classes_halfwords(ctx, p + 1156, 7);
}
// A placed node part with its particle element at +688 (0x4D1850 level through its constructor).
void drawable_classes_placed_with_element(GuestContext* ctx, u32 p, u32 ra) {
    call(ctx, func_00183140, ra, p);
    call(ctx, func_001918C0, ra, p + 688);
}
}  // namespace

GUEST_FUNCTION_EU(0x0038A0C0, 552, func_0038A0C0) {
    // Must stand before the first call, since it reads the object from argument 0, which later
    // calls use for part addresses.
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D09C0, self);
    drawable_classes_placed_with_element(ctx, c.o + 352, self);
    level_4cf9e0(ctx, c.o + 352, self);
    // The second part starts 1248 bytes after the first, whose last halfword ends at 1234 from its
    // own start.
    drawable_classes_placed_with_element(ctx, c.o + 1600, self);
    level_4cf8a0(ctx, c.o + 1600, self);
}

GUEST_FUNCTION_EU(0x0038A2F0, 408, func_0038A2F0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D0A40, self);
    call(ctx, func_00183640, self, c.o + 352);
    // The element goes at 624 inside the part, matching the offset level_4cf760 uses for the
    // element's words. Changing one without the other would put the words outside the element.
    call(ctx, func_001918C0, self, c.o + 352 + 624);
    level_4cf760(ctx, c.o + 352, self);
}

GUEST_FUNCTION_EU(0x0038A490, 484, func_0038A490) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004CD9A0, self);
    call(ctx, func_00303970, self, c.o + 352);
    // Base constructor plus emitter level form the first part, and the second part begins 672
    // bytes later, at 352 + 672 = 1024.
    part_classes_emitter_level(ctx, c.o + 352);
    call(ctx, func_0038A680, self, c.o + 1024);
    level_4cdf70(ctx, c.o + 1024);
}

GUEST_FUNCTION_EU(0x0038A770, 88, func_0038A770) {
    FactoryCtor c(ctx);
    // Builds the whole object, root and both parts, so ctor_start must not run here as well. Only
    // the tables at +144 and +172 change afterwards, and the second ctor_own decides their final
    // values.
    call(ctx, func_0038A7D0, self, c.o);
    ctor_own(ctx, c.o, 0x004CDB60);
    ctor_own(ctx, c.o, 0x004CDAE0);
}

GUEST_FUNCTION_EU(0x0038A7D0, 504, func_0038A7D0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004CDBE0, self);
    call(ctx, func_00303970, self, c.o + 352);
    part_classes_emitter_level(ctx, c.o + 352);
    drawable_classes_placed_with_element(ctx, c.o + 1024, self);
    level_4cf8a0(ctx, c.o + 1024, self);
}

GUEST_FUNCTION2(0x0038AC80, 328, 0x00390FB0, 328, func_0038AC80) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D2640, self);
    call(ctx, func_0038ADD0, self, c.o + 352);
    level_4cec70(ctx, c.o + 352, self);
}

GUEST_FUNCTION2(0x0038B640, 316, 0x00391970, 316, func_0038B640) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D2BF0, self);
    call(ctx, func_00303880, self, c.o + 352);
    // Replaces the words of the 0x4D2340 class with those of 0x4D2400 and adds no field of its
    // own. func_0038EFB0 builds the same part under different root tables.
    part_classes_drawable_words(ctx, c.o + 352, 0x004D2400);
}

GUEST_FUNCTION2(0x0038B780, 332, 0x00391AB0, 332, func_0038B780) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D2C70, self);
    call(ctx, func_0038AA40, self, c.o + 352);
    // Here the 0x4D2340 level is written in the body over the emitter part, while func_0038B640
    // reaches it through func_00303880.
    level_4d2340(ctx, c.o + 352, self);
}

GUEST_FUNCTION2(0x0038EFB0, 316, 0x003952E0, 316, func_0038EFB0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3470, self);
    call(ctx, func_00303880, self, c.o + 352);
    part_classes_drawable_words(ctx, c.o + 352, 0x004D2400);
}

GUEST_FUNCTION2(0x0038F0F0, 332, 0x00395420, 332, func_0038F0F0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D34F0, self);
    call(ctx, func_0038AA40, self, c.o + 352);
    level_4d2340(ctx, c.o + 352, self);
}

GUEST_FUNCTION2(0x003911C0, 336, 0x003974F0, 336, func_003911C0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D3BF0, self);
    call(ctx, func_00183140, self, c.o + 352);
    level_4ce250(ctx, c.o + 352, self);
}

GUEST_FUNCTION2(0x00394210, 328, 0x0039A540, 328, func_00394210) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D4670, self);
    call(ctx, func_0038AA40, self, c.o + 352);
    level_4ceee0(ctx, c.o + 352, self);
}

GUEST_FUNCTION2(0x00394800, 356, 0x0039AB30, 356, func_00394800) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D4870, self);
    call(ctx, func_00394970, self, c.o + 352);
    level_4ce8a0(ctx, c.o + 352, self);
}

GUEST_FUNCTION2(0x00394BC0, 316, 0x0039AEF0, 316, func_00394BC0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D49F0, self);
    call(ctx, func_00303FC0, self, c.o + 352);
    part_classes_drawable_words(ctx, c.o + 352, 0x004CE7E0);
}

GUEST_FUNCTION2(0x00394DC0, 336, 0x0039B0F0, 336, func_00394DC0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D4B70, self);
    call(ctx, func_00303FC0, self, c.o + 352);
    level_4ce960(ctx, c.o + 352);
}

GUEST_FUNCTION2(0x00394F10, 336, 0x0039B240, 336, func_00394F10) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D4BF0, self);
    call(ctx, func_00303970, self, c.o + 352);
    // Base and level are applied separately here, where func_00394BC0 and func_00394DC0 call
    // func_00303FC0 for the 0x4CEA30 class and then put another level on top.
    part_classes_level_4cea30(ctx, c.o + 352);
}

}  // namespace guest
