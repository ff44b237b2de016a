// The first factory classes of the second share of constructors (0x397810 to 0x399240): classes
// built in the inline form with CommonParts, CommonPartExt parts or an ElementPart, a class of four
// effect members, two leaf classes with their destructors, and the single-part clear.
#include "guest/factory_ctors_a/factory_ctors_a.h"
#include "guest/factory_dtors_a/factory_dtors_a.h"

namespace guest {

GUEST_DECLARE2(func_0038ADD0, 0x0038ADD0, 0x00391100);  // node part 0x4CED40
GUEST_DECLARE_EU(func_001B56D0);  // PartList clear

namespace {
// A class with one CommonPart at +384 (a 64-byte frame).
void classes_397810_one_part(GuestContext* ctx, u32 o, DataAddr v, u32 ra) {
    ctor_start(ctx, o, v, ra);
    ctor_common_part(ctx, o + 384, 8, ra);
}
}  // namespace

GUEST_FUNCTION2(0x00397810, 624, 0x0039DB40, 624, func_00397810) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D5580, self);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_common_part(ctx, c.o + 1984, 8, self);
}

GUEST_FUNCTION2(0x00397A80, 436, 0x0039DDB0, 436, func_00397A80) {
    FactoryCtor c(ctx, 3);
    classes_397810_one_part(ctx, c.o, 0x004D5600, self);
}

GUEST_FUNCTION2(0x00397C40, 436, 0x0039DF70, 436, func_00397C40) {
    FactoryCtor c(ctx, 3);
    classes_397810_one_part(ctx, c.o, 0x004D5680, self);
}

GUEST_FUNCTION2(0x00397E00, 436, 0x0039E130, 436, func_00397E00) {
    FactoryCtor c(ctx, 3);
    classes_397810_one_part(ctx, c.o, 0x004D5700, self);
}

GUEST_FUNCTION2(0x00397FC0, 436, 0x0039E2F0, 436, func_00397FC0) {
    FactoryCtor c(ctx, 3);
    classes_397810_one_part(ctx, c.o, 0x004D5780, self);
}

GUEST_FUNCTION2(0x00398180, 624, 0x0039E4B0, 624, func_00398180) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D5800, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1792, 8, self);
}

GUEST_FUNCTION2(0x003983F0, 436, 0x0039E720, 436, func_003983F0) {
    FactoryCtor c(ctx, 3);
    classes_397810_one_part(ctx, c.o, 0x004D5880, self);
}

GUEST_FUNCTION2(0x003985B0, 436, 0x0039E8E0, 436, func_003985B0) {
    FactoryCtor c(ctx, 3);
    classes_397810_one_part(ctx, c.o, 0x004D5900, self);
}

GUEST_FUNCTION2(0x00398890, 436, 0x0039EBC0, 436, func_00398890) {
    FactoryCtor c(ctx, 3);
    classes_397810_one_part(ctx, c.o, 0x004D5980, self);
}

// Four effect members of class 0x4CE180 at +352, 672 bytes apart, over the 0x4CED40 node part.
GUEST_FUNCTION2(0x00398A50, 620, 0x0039ED80, 620, func_00398A50) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004D5A00, self);
    for (u32 m = c.o + 352; m < c.o + 352 + 4 * 672; m += 672) {  // no poll: the class's four members
        call(ctx, func_0038ADD0, self, m);
        part_classes_node_words(ctx, m, 0x004CE180);
        call(ctx, func_00149480, self, m + 640);
        st<u32>(ctx, m + 656, 0);
        st<u32>(ctx, m + 660, 0);
        st<u32>(ctx, m + 664, 0);
    }
}

GUEST_FUNCTION2(0x00398CC0, 720, 0x0039EFF0, 720, func_00398CC0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004D5A80, self);
    ctor_common_part(ctx, c.o + 384, 8, self);
    ctor_element_part(ctx, c.o + 1792, self);
}

GUEST_FUNCTION2(0x00398F90, 436, 0x0039F2C0, 436, func_00398F90) {
    FactoryCtor c(ctx, 3);
    classes_397810_one_part(ctx, c.o, 0x004D5B00, self);
}

GUEST_FUNCTION2(0x00398820, 112, 0x0039EB50, 112, func_00398820) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 1, 0x004E19A0, self);
}

GUEST_FUNCTION2(0x00398770, 168, 0x0039EAA0, 168, func_00398770) {
    FactoryDtor d(ctx, self, false, true);
    if (d.o != 0) dtor_leaf(ctx, d.o, false, 0x004E19A0, self);
}

GUEST_FUNCTION2(0x00399240, 112, 0x0039F570, 112, func_00399240) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, true, 15, 0x004E1920, self);
}

GUEST_FUNCTION2(0x00399150, 168, 0x0039F480, 168, func_00399150) {
    FactoryDtor d(ctx, self, false, true);
    if (d.o != 0) dtor_leaf(ctx, d.o, true, 0x004E1920, self);
}

// The single-part clear: the part's body (slot +76 through +392), then the PartList clear, whose
// result it returns.
GUEST_FUNCTION2(0x00399200, 56, 0x0039F530, 56, func_00399200) {
    Frame f(ctx, 32);
    f.save128(S0, 0);
    f.save(RA, 16);
    const u32 o = arg<0>(ctx);
    set_reg(ctx, S0, o);
    part_body(ctx, o + 384, self);
    call(ctx, func_001B56D0, self, o);
}

}  // namespace guest
