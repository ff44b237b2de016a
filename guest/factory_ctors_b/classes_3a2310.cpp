// Factory classes from 0x3A2310 to 0x3A3860: ten PartFactoryBase leaves with their destructors,
// two part runs, two classes with a record emitter member and the class over the six-part
// composite class.
#include "guest/drawables/drawables.h"
#include "guest/factory_ctors_b/factory_ctors_b.h"

namespace guest {

// Rebuilds guest factory objects as the guest's own constructors do, each function defined here
// being registered under two addresses that lie 0x6330 apart. A class with parts or a member opens
// a FactoryCtor, takes the object address from c.o and works outward: the root, the class's
// tables, then what lies behind the root. Leaves come as a destructor and a constructor that name
// the same table address. Values made from self go down as the return addresses of nested calls.
GUEST_DECLARE2(func_00303880, 0x00303880, 0x00308740);  // the 0x4D2340 emitter class
GUEST_DECLARE2(func_0038AA40, 0x0038AA40, 0x00390D70);  // drawable part 0x4CDA20
GUEST_DECLARE2(func_003A7390, 0x003A7390, 0x003AD6C0);  // the six-part composite class 0x4D7D90

GUEST_FUNCTION2(0x003A2310, 168, 0x003A8640, 168, func_003A2310) { dtor_leaf_described(ctx, self, false, 0x004E13A0); }
GUEST_FUNCTION2(0x003A23C0, 112, 0x003A86F0, 112, func_003A23C0) {
    FactoryCtor c(ctx);
    // The table address must be the one the destructor above names. The number before it tells the
    // leaves of this run apart: 13 here, then 12, 11, 4 and so on.
    ctor_leaf(ctx, c.o, false, 13, 0x004E13A0, self);
}
GUEST_FUNCTION2(0x003A2430, 168, 0x003A8760, 168, func_003A2430) { dtor_leaf_described(ctx, self, false, 0x004E1320); }
GUEST_FUNCTION2(0x003A24E0, 112, 0x003A8810, 112, func_003A24E0) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 12, 0x004E1320, self);
}
GUEST_FUNCTION2(0x003A2550, 168, 0x003A8880, 168, func_003A2550) { dtor_leaf_described(ctx, self, false, 0x004E12A0); }
GUEST_FUNCTION2(0x003A2600, 112, 0x003A8930, 112, func_003A2600) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 11, 0x004E12A0, self);
}
GUEST_FUNCTION2(0x003A2EE0, 168, 0x003A9210, 168, func_003A2EE0) { dtor_leaf_described(ctx, self, false, 0x004E1220); }
GUEST_FUNCTION2(0x003A2F90, 112, 0x003A92C0, 112, func_003A2F90) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 4, 0x004E1220, self);
}
GUEST_FUNCTION2(0x003A3000, 168, 0x003A9330, 168, func_003A3000) { dtor_leaf_described(ctx, self, false, 0x004E11A0); }
GUEST_FUNCTION2(0x003A30B0, 112, 0x003A93E0, 112, func_003A30B0) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 3, 0x004E11A0, self);
}
GUEST_FUNCTION2(0x003A3120, 168, 0x003A9450, 168, func_003A3120) { dtor_leaf_described(ctx, self, false, 0x004E1120); }
GUEST_FUNCTION2(0x003A31D0, 112, 0x003A9500, 112, func_003A31D0) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 2, 0x004E1120, self);
}
GUEST_FUNCTION2(0x003A3240, 168, 0x003A9570, 168, func_003A3240) { dtor_leaf_described(ctx, self, false, 0x004E10A0); }
GUEST_FUNCTION2(0x003A32F0, 112, 0x003A9620, 112, func_003A32F0) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 1, 0x004E10A0, self);
}
GUEST_FUNCTION2(0x003A3360, 168, 0x003A9690, 168, func_003A3360) { dtor_leaf_described(ctx, self, false, 0x004E1020); }
// The leaf that passes 0 is 108 bytes long, not 112 like its siblings, yet the next function still
// starts 0x70 later, at 0x3A3480.
GUEST_FUNCTION2(0x003A3410, 108, 0x003A9740, 108, func_003A3410) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 0, 0x004E1020, self);
}
GUEST_FUNCTION2(0x003A3480, 168, 0x003A97B0, 168, func_003A3480) { dtor_leaf_described(ctx, self, false, 0x004E0FA0); }
GUEST_FUNCTION2(0x003A3530, 112, 0x003A9860, 112, func_003A3530) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 33, 0x004E0FA0, self);
}
GUEST_FUNCTION2(0x003A35A0, 168, 0x003A98D0, 168, func_003A35A0) { dtor_leaf_described(ctx, self, false, 0x004E0F20); }
GUEST_FUNCTION2(0x003A3650, 112, 0x003A9980, 112, func_003A3650) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 32, 0x004E0F20, self);
}

GUEST_FUNCTION2(0x003A2670, 624, 0x003A89A0, 624, func_003A2670) {
    FactoryCtor c(ctx, 4);
    // Two CommonParts, at +384 and +1792. With k = 1 the second part's RootObject call returns to
    // self + 0x1AC and its base's to self + 0x1BC.
    ctor_parts_described(ctx, c.o, 0x004D7310, k_common_parts_only, 2, 8, 0x20, self);
}

GUEST_FUNCTION2(0x003A28E0, 1524, 0x003A8C10, 1524, func_003A28E0) {
    FactoryCtor c(ctx, 4);
    // One entry per part, so its length must equal the count of 7 passed below. The two
    // CommonPartExt parts take 1600 bytes each and the CommonParts 1408, which puts the parts at
    // +384, +1984, +3584, +4992, +6400, +7808 and +9216.
    static constexpr bool kinds[7] = {true, true, false, false, false, false, false};
    ctor_parts_described(ctx, c.o, 0x004D7390, kinds, 7, 8, 0x20, self);
}

GUEST_FUNCTION2(0x003A3720, 316, 0x003A9A50, 316, func_003A3720) {
    FactoryCtor c(ctx, 2);
    ctor_factory_object(ctx, c.o, self, self + 0x18);
    ctor_own(ctx, c.o, 0x004D7410);
    call(ctx, func_00303880, self + 0xE8, c.o + 352);
    // Goes after the member's constructor, which builds the 0x4D2340 level; these words then make
    // the member a 0x4D2400 one.
    part_classes_drawable_words(ctx, c.o + 352, 0x004D2400);
}

GUEST_FUNCTION2(0x003A3860, 332, 0x003A9B90, 332, func_003A3860) {
    FactoryCtor c(ctx, 2);
    ctor_factory_object(ctx, c.o, self, self + 0x18);
    ctor_own(ctx, c.o, 0x004D7490);
    call(ctx, func_0038AA40, self + 0xE8, c.o + 352);
    part_classes_drawable_words(ctx, c.o + 352, EffectDrawableExt::vt[0]);
    // Counted from the member at +352, these are its +672 and +680, and the call below builds at
    // its +688. The word between them, +1028, is not set here.
    st<u32>(ctx, c.o + 1024, 0);
    st<u32>(ctx, c.o + 1032, 0);
    call(ctx, func_00149480, self + 0x134, c.o + 1040);
}

// Over the six-part composite class: its whole object, then the middle level's tables and its own.
GUEST_FUNCTION2(0x003A36C0, 88, 0x003A99F0, 88, func_003A36C0) {
    FactoryCtor c(ctx);
    call(ctx, func_003A7390, self + 0x14, c.o);
    // Both calls write to the same object, so the later one decides which class it ends up as;
    // swapped, it would be left with the middle level's tables.
    ctor_own(ctx, c.o, 0x004D50F0);
    ctor_own(ctx, c.o, 0x004D2AD0);
}

}  // namespace guest
