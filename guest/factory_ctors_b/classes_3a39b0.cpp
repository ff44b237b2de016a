// The last factory classes of the second share (0x3A39B0 to 0x3A5060): part runs in the inline
// form, the class with the placed node part 0x4CF1E0, and five PartFactoryBase leaves.
#include "guest/factory_ctors_b/factory_ctors_b.h"

namespace guest {

// Constructs the remaining factory classes of this share, again root first, then tables, then
// parts. Classes made up of CommonParts alone go through one local helper that needs just the
// table address and the part count, while the class with a CommonPartExt and the one with a node
// part spell out their steps. The five leaves pair a destructor with a constructor over one table
// address. Here the constructors pass plain self as the return address for all their nested calls.
GUEST_DECLARE2(func_00183140, 0x00183140, 0x00184080);  // the placed NodeDrawable's constructor

namespace {
void classes_3a39b0_commons(GuestContext* ctx, u32 o, DataAddr v, u32 count, u32 ra) {
    ctor_factory_object(ctx, o, ra);
    ctor_own(ctx, o, v);
    // CommonParts lie 1408 bytes apart, so a count of 4 gives +384, +1792, +3200 and +4608. A
    // CommonPartExt is longer and would not fit this stride.
    for (u32 k = 0; k < count; ++k) ctor_common_part(ctx, o + 384 + 1408 * k, 8, ra);  // no poll: a class's few parts
}
}  // namespace

GUEST_FUNCTION2(0x003A39B0, 984, 0x003A9CE0, 984, func_003A39B0) {
    FactoryCtor c(ctx, 4);
    classes_3a39b0_commons(ctx, c.o, 0x004D7510, 4, self);
}

GUEST_FUNCTION2(0x003A4000, 624, 0x003AA330, 624, func_003A4000) {
    FactoryCtor c(ctx, 4);
    classes_3a39b0_commons(ctx, c.o, 0x004D7610, 2, self);
}

GUEST_FUNCTION2(0x003A4390, 436, 0x003AA6C0, 436, func_003A4390) {
    FactoryCtor c(ctx, 3);
    classes_3a39b0_commons(ctx, c.o, 0x004D7690, 1, self);
}

GUEST_FUNCTION2(0x003A4550, 436, 0x003AA880, 436, func_003A4550) {
    FactoryCtor c(ctx, 3);
    classes_3a39b0_commons(ctx, c.o, 0x004D7710, 1, self);
}

GUEST_FUNCTION2(0x003A4710, 436, 0x003AAA40, 436, func_003A4710) {
    FactoryCtor c(ctx, 3);
    classes_3a39b0_commons(ctx, c.o, 0x004D7790, 1, self);
}

GUEST_FUNCTION2(0x003A48D0, 624, 0x003AAC00, 624, func_003A48D0) {
    FactoryCtor c(ctx, 4);
    classes_3a39b0_commons(ctx, c.o, 0x004D7810, 2, self);
}

GUEST_FUNCTION2(0x003A5060, 436, 0x003AB390, 436, func_003A5060) {
    FactoryCtor c(ctx, 3);
    classes_3a39b0_commons(ctx, c.o, 0x004D7B90, 1, self);
}

GUEST_FUNCTION2(0x003A4EA0, 436, 0x003AB1D0, 436, func_003A4EA0) {
    FactoryCtor c(ctx, 3);
    ctor_factory_object(ctx, c.o, self);
    ctor_own(ctx, c.o, 0x004D7910);
    // The helper above places CommonParts only, hence the separate steps. The guest size is still
    // 436, as for one CommonPart, though this part reaches to +1984 instead of +1792.
    ctor_ext_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x003A3D90, 328, 0x003AA0C0, 328, func_003A3D90) {
    FactoryCtor c(ctx, 2);
    ctor_factory_object(ctx, c.o, self);
    ctor_own(ctx, c.o, 0x004D7590);
    call(ctx, func_00183140, self, c.o + 352);
    // The constructor has to run before this, since these words and the two stores below finish
    // the part it built. From the part's start at +352 the stores fall at +688 and +772.
    part_classes_node_words(ctx, c.o + 352, 0x004CF1E0);
    st<u32>(ctx, c.o + 1040, 0);
    st_f(ctx, c.o + 1124, 1.0f);
}

GUEST_FUNCTION2(0x003A3EE0, 168, 0x003AA210, 168, func_003A3EE0) { dtor_leaf_described(ctx, self, false, 0x004E0EA0); }
GUEST_FUNCTION2(0x003A3F90, 112, 0x003AA2C0, 112, func_003A3F90) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 19, 0x004E0EA0, self);
}
GUEST_FUNCTION2(0x003A4270, 168, 0x003AA5A0, 168, func_003A4270) { dtor_leaf_described(ctx, self, false, 0x004E0E20); }
GUEST_FUNCTION2(0x003A4320, 112, 0x003AA650, 112, func_003A4320) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 17, 0x004E0E20, self);
}
GUEST_FUNCTION2(0x003A4B40, 168, 0x003AAE70, 168, func_003A4B40) { dtor_leaf_described(ctx, self, false, 0x004E0DA0); }
GUEST_FUNCTION2(0x003A4BF0, 112, 0x003AAF20, 112, func_003A4BF0) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 6, 0x004E0DA0, self);
}
GUEST_FUNCTION2(0x003A4C60, 168, 0x003AAF90, 168, func_003A4C60) { dtor_leaf_described(ctx, self, false, 0x004E0D20); }
GUEST_FUNCTION2(0x003A4D10, 112, 0x003AB040, 112, func_003A4D10) {
    FactoryCtor c(ctx);
    // The number 1 is also used by the leaf with table 0x4E10A0, so a leaf is identified by its
    // table address and not by this number.
    ctor_leaf(ctx, c.o, false, 1, 0x004E0D20, self);
}
GUEST_FUNCTION2(0x003A4D80, 168, 0x003AB0B0, 168, func_003A4D80) { dtor_leaf_described(ctx, self, false, 0x004E0CA0); }
// As with the other leaf that passes 0, the size is 108 and not 112.
GUEST_FUNCTION2(0x003A4E30, 108, 0x003AB160, 108, func_003A4E30) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 0, 0x004E0CA0, self);
}

}  // namespace guest
