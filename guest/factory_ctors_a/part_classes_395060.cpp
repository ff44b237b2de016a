// The factory classes from 0x395060 to 0x397650 built from the shared steps: classes built in the
// inline form (the root, the class's tables, CommonParts, CommonPartExt parts or one drawable
// member), and leaf classes of PartFactoryBase with their destructors.
#include "guest/factory_ctors_a/factory_ctors_a.h"
#include "guest/factory_dtors_a/factory_dtors_a.h"

namespace guest {

// Builds and tears down factory objects in guest memory, one guest function per class. FactoryCtor
// supplies the object address as c.o, a shared step lays down the root and the class's tables, and
// the parts then go in at fixed offsets above them. The leaf classes come in constructor and
// destructor pairs that must name the same table address; dtor_leaf takes the levels in the
// reverse order of ctor_leaf.
GUEST_DECLARE2(func_00303970, 0x00303970, 0x00308830);  // DrawableBase constructor

namespace {
// The drawable member 0x4CEA30 at +352, as func_00303FC0 builds it.
void classes_395060_drawable(GuestContext* ctx, u32 o, DataAddr v, u32 ra) {
    ctor_factory_object(ctx, o, ra);
    ctor_own(ctx, o, v);
    call(ctx, func_00303970, ra, o + 352);
    // Has to follow the DrawableBase constructor, because this level writes its own table words
    // and defaults over that base. The five words land at object offsets 360, 456, 512, 672 and
    // 848, which is 352 plus 8, 104, 160, 320 and 496.
    part_classes_level_4cea30(ctx, o + 352);
}
}  // namespace

GUEST_FUNCTION2(0x00395060, 0x150, 0x0039B390, 0x150, func_00395060) {
    FactoryCtor c(ctx, 2);
    classes_395060_drawable(ctx, c.o, 0x004D4C70, self);
}

GUEST_FUNCTION2(0x00395690, 0x150, 0x0039B9C0, 0x150, func_00395690) {
    FactoryCtor c(ctx, 2);
    classes_395060_drawable(ctx, c.o, 0x004D4D70, self);
}

GUEST_FUNCTION2(0x003960F0, 0x150, 0x0039C420, 0x150, func_003960F0) {
    FactoryCtor c(ctx, 2);
    classes_395060_drawable(ctx, c.o, 0x004D4F70, self);
}

GUEST_FUNCTION2(0x00395B70, 0x1B4, 0x0039BEA0, 0x1B4, func_00395B70) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D4E70, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x00396C60, 0x1B4, 0x0039CF90, 0x1B4, func_00396C60) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D5200, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x00397490, 0x1B4, 0x0039D7C0, 0x1B4, func_00397490) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D5480, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x00397650, 0x1B4, 0x0039D980, 0x1B4, func_00397650) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D5500, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
}

GUEST_FUNCTION2(0x00395900, 0x270, 0x0039BC30, 0x270, func_00395900) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D4DF0, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    // A CommonPart takes up 1408 bytes here, so the second one starts at 384 + 1408 = 1792.
    ctor_common_part(ctx, c.o + 1792, 8, self);
}

GUEST_FUNCTION2(0x003969F0, 0x270, 0x0039CD20, 0x270, func_003969F0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D5180, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1792, 8, self);
}

GUEST_FUNCTION2(0x003970B0, 0x3D8, 0x0039D3E0, 0x3D8, func_003970B0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D5400, self);
    // CommonPartExt parts are spaced 1600 bytes apart and CommonParts 1408, which gives 384 + 1600
    // = 1984, 1984 + 1600 = 3584 and 3584 + 1408 = 4992.
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
    ctor_common_part(ctx, c.o + 3584, 8, self);
    ctor_common_part(ctx, c.o + 4992, 8, self);
}

GUEST_FUNCTION2(0x00395260, 112, 0x0039B590, 112, func_00395260) {
    FactoryCtor c(ctx);
    // The false picks the plain CommonPart base, so the 9 is stored at +1792 and not at +1984. The
    // class table goes in last, over the base's table that stands while the part is built.
    ctor_leaf(ctx, c.o, false, 9, 0x004E1BA0, self);
}

GUEST_FUNCTION2(0x003951B0, 168, 0x0039B4E0, 168, func_003951B0) {
    FactoryDtor d(ctx, self, false, true);
    // A null object skips the teardown. The table must match the one func_00395260 stores.
    if (d.o != 0) dtor_leaf(ctx, d.o, false, 0x004E1BA0, self);
}

GUEST_FUNCTION2(0x00395890, 112, 0x0039BBC0, 112, func_00395890) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 11, 0x004E1B20, self);
}

GUEST_FUNCTION2(0x003957E0, 168, 0x0039BB10, 168, func_003957E0) {
    FactoryDtor d(ctx, self, false, true);
    if (d.o != 0) dtor_leaf(ctx, d.o, false, 0x004E1B20, self);
}

GUEST_FUNCTION2(0x00396860, 112, 0x0039CB90, 112, func_00396860) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 8, 0x004E1AA0, self);
}

GUEST_FUNCTION2(0x003967B0, 168, 0x0039CAE0, 168, func_003967B0) {
    FactoryDtor d(ctx, self, false, true);
    if (d.o != 0) dtor_leaf(ctx, d.o, false, 0x004E1AA0, self);
}

GUEST_FUNCTION2(0x00396980, 112, 0x0039CCB0, 112, func_00396980) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 7, 0x004E1A20, self);
}

GUEST_FUNCTION2(0x003968D0, 168, 0x0039CC00, 168, func_003968D0) {
    FactoryDtor d(ctx, self, false, true);
    if (d.o != 0) dtor_leaf(ctx, d.o, false, 0x004E1A20, self);
}

}  // namespace guest
