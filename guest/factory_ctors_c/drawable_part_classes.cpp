// Factory classes whose parts are drawable, NodeDrawable and two-base parts, with common parts
// before a drawable member in some. No description gives their guest sizes: each runs to the
// next function described (the same size for the rows of one shape).
#include "guest/drawables/drawables.h"
#include "guest/factory_ctors_c/factory_ctors_c.h"
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE2(func_00303880, 0x00303880, 0x00308740);  // the 0x4D2340 drawable class
GUEST_DECLARE2(func_0038AA40, 0x0038AA40, 0x00390D70);  // the record emitter part 0x4CDA20
GUEST_DECLARE2(func_00394970, 0x00394970, 0x0039ACA0);  // the 0x4CE960 drawable class
GUEST_DECLARE2(func_00303970, 0x00303970, 0x00308830);  // DrawableBase constructor
GUEST_DECLARE2(func_00183640, 0x00183640, 0x00184580);  // NodeDrawable constructor
GUEST_DECLARE2(func_003A6CA0, 0x003A6CA0, 0x003ACFD0);  // the 0x4CF120 drawable member
GUEST_DECLARE2(func_003ADBE0, 0x003ADBE0, 0x003B3F10);  // the 0x4CE630 first base
GUEST_DECLARE2(func_003AD6B0, 0x003AD6B0, 0x003B39E0);  // the 0x4CE570 first base
GUEST_DECLARE2(func_003ADBA0, 0x003ADBA0, 0x003B3ED0);  // the angle record 0x4CE7C0

void drawable_classes_node_part(GuestContext* ctx, u32 p, DataAddr w, u32 ra) {
    call(ctx, func_00183640, ra, p);
    part_classes_node_words(ctx, p, w);
    st<u32>(ctx, p + 624, 0);
    st<u32>(ctx, p + 628, 0);
}

void drawable_classes_part_4d01a0(GuestContext* ctx, u32 p, u32 ra) {
    call(ctx, func_00303970, ra, p);
    part_classes_drawable_words(ctx, p, 0x004D01A0);
    st<u16>(ctx, p + 624, 0);
    st<u32>(ctx, p + 628, 0);
    st<u32>(ctx, p + 632, 0);
    call(ctx, func_00183610, ra, p + 640);
}

void drawable_classes_part_4ce8a0(GuestContext* ctx, u32 p, u32 ra) {
    call(ctx, func_00394970, ra, p);
    part_classes_drawable_words(ctx, p, BillboardSprayEmitter::vt[0]);
    st_f(ctx, p + 656, 60.0f);
    st_f(ctx, p + 660, 120.0f);
    st<u32>(ctx, p + 664, 0);
    st<u32>(ctx, p + 668, 0);
    call(ctx, func_00149480, ra, p + 672);
    call(ctx, func_00149480, ra, p + 688);
}

namespace {
// The 0x4D2400 part over the 0x4D2340 class's constructor.
void drawable_classes_shape_a(GuestContext* ctx, u32 o, DataAddr v, u32 ra) {
    ctor_start(ctx, o, v, ra);
    call(ctx, func_00303880, ra, o + 352);
    part_classes_drawable_words(ctx, o + 352, 0x004D2400);
}
// The 0x4D2340 level built in the body over the record emitter part.
void drawable_classes_shape_b(GuestContext* ctx, u32 o, DataAddr v, u32 ra) {
    ctor_start(ctx, o, v, ra);
    const u32 p = o + 352;
    call(ctx, func_0038AA40, ra, p);
    part_classes_drawable_words(ctx, p, EffectDrawableExt::vt[0]);
    st<u32>(ctx, p + 672, 0);
    st<u32>(ctx, p + 680, 0);
    call(ctx, func_00149480, ra, p + 688);
}
// The 0x4D0260 NodeDrawable part, then the 0x4D01A0 drawable part.
void drawable_classes_shape_c(GuestContext* ctx, u32 o, DataAddr v, u32 ra) {
    ctor_start(ctx, o, v, ra);
    drawable_classes_node_part(ctx, o + 352, 0x004D0260, ra);
    drawable_classes_part_4d01a0(ctx, o + 992, ra);
}
// n CommonParts from +384, then the 0x4CF120 member at m with the family w (and its three words
// when `words`), then its point.
void drawable_classes_commons_member(GuestContext* ctx, u32 o, u32 n, u32 m, DataAddr w, bool words, u32 ra) {
    for (u32 k = 0; k < n; ++k) ctor_common_part(ctx, o + 384 + 1408 * k, 8, ra);  // no poll: the class's parts
    call(ctx, func_003A6CA0, ra, o + m);
    part_classes_drawable_words(ctx, o + m, w);
    if (words) {
        st<u32>(ctx, o + m + 656, 0);
        st<u32>(ctx, o + m + 660, 0);
        st<u32>(ctx, o + m + 664, 0);
    }
    call(ctx, func_00149480, ra, o + m + 672);
}
// The two-base part at +352: its first base, the angle record as its second, the six words.
void drawable_classes_two_base(GuestContext* ctx, u32 o, GuestFunction first, DataAddr w, DataAddr w2, u32 ra) {
    const u32 p = o + 352;
    call(ctx, first, ra, p);
    call(ctx, func_003ADBA0, ra, p + 704);
    part_classes_drawable_words(ctx, p, w);
    st<u32>(ctx, p + 720, w2);
}
}  // namespace

GUEST_FUNCTION2(0x003A63C0, 0x140, 0x003AC6F0, 0x140, func_003A63C0) {
    FactoryCtor c(ctx);
    drawable_classes_shape_a(ctx, c.o, 0x004D7C10, self);
}

GUEST_FUNCTION2(0x003A6500, 0x150, 0x003AC830, 0x150, func_003A6500) {
    FactoryCtor c(ctx);
    drawable_classes_shape_b(ctx, c.o, 0x004D7C90, self);
}

GUEST_FUNCTION2(0x003A6650, 0x170, 0x003AC980, 0x170, func_003A6650) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D7D10, self);
    drawable_classes_part_4ce8a0(ctx, c.o + 352, self);
}

GUEST_FUNCTION2(0x003A6E00, 0x590, 0x003AD130, 0x590, func_003A6E00) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D7E90, self);
    drawable_classes_commons_member(ctx, c.o, 6, 8832, RingEmitterManager::vt_arc, false, self);
}

GUEST_FUNCTION2(0x003A83D0, 0x210, 0x003AE700, 0x210, func_003A83D0) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D8090, self);
    drawable_classes_commons_member(ctx, c.o, 1, 1792, RingEmitterManager::vt, true, self);
}

GUEST_FUNCTION2(0x003A9FF0, 0x140, 0x003B0320, 0x140, func_003A9FF0) {
    FactoryCtor c(ctx);
    drawable_classes_shape_a(ctx, c.o, 0x004D8210, self);
}

GUEST_FUNCTION2(0x003AA130, 0x150, 0x003B0460, 0x150, func_003AA130) {
    FactoryCtor c(ctx);
    drawable_classes_shape_b(ctx, c.o, 0x004D8290, self);
}

// The CommonPart with a render-state member, its RootObject at +1664 placed by the class.
GUEST_FUNCTION2(0x003AB0B0, 0x1C0, 0x003B13E0, 0x1C0, func_003AB0B0) {
    FactoryCtor c(ctx, 2);
    ctor_start(ctx, c.o, 0x004D8510, self);
    ctor_state_group_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x003AB600, 0x140, 0x003B1930, 0x140, func_003AB600) {
    FactoryCtor c(ctx);
    drawable_classes_shape_a(ctx, c.o, 0x004D8610, self);
}

GUEST_FUNCTION2(0x003AB740, 0x150, 0x003B1A70, 0x150, func_003AB740) {
    FactoryCtor c(ctx);
    drawable_classes_shape_b(ctx, c.o, 0x004D8690, self);
}

GUEST_FUNCTION2(0x003AD070, 0x1A0, 0x003B33A0, 0x1A0, func_003AD070) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004CB1A0, self);
    drawable_classes_node_part(ctx, c.o + 352, 0x004D0260, self);
    drawable_classes_node_part(ctx, c.o + 992, 0x004D00D0, self);
}

GUEST_FUNCTION2(0x003AD210, 0x1B0, 0x003B3540, 0x1B0, func_003AD210) {
    FactoryCtor c(ctx);
    drawable_classes_shape_c(ctx, c.o, 0x004CB290, self);
}

GUEST_FUNCTION2(0x003AD3C0, 0x1B0, 0x003B36F0, 0x1B0, func_003AD3C0) {
    FactoryCtor c(ctx);
    drawable_classes_shape_c(ctx, c.o, 0x004CB310, self);
}

GUEST_FUNCTION2(0x003ADA50, 0x150, 0x003B3D80, 0x150, func_003ADA50) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D21C0, self);
    drawable_classes_two_base(ctx, c.o, func_003ADBE0, 0x004CE3E0, 0x004CE498, self);
}

GUEST_FUNCTION2(0x003ADCA0, 0x150, 0x003B3FD0, 0x150, func_003ADCA0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D2240, self);
    drawable_classes_two_base(ctx, c.o, func_003AD6B0, 0x004CE6F0, 0x004CE7A8, self);
}

GUEST_FUNCTION2(0x003ADF70, 0x140, 0x003B42A0, 0x140, func_003ADF70) {
    FactoryCtor c(ctx);
    drawable_classes_shape_a(ctx, c.o, 0x004D2540, self);
}

GUEST_FUNCTION2(0x003AE0B0, 0x150, 0x003B43E0, 0x150, func_003AE0B0) {
    FactoryCtor c(ctx);
    drawable_classes_shape_b(ctx, c.o, 0x004D25C0, self);
}

}  // namespace guest
