// Factory classes from 0x399460 to 0x39AB20: four leaf classes with their destructors, classes
// built in the inline form with one or two parts or an ElementPart, and the ExtPartFactoryBase
// destructor before them. The return addresses are the offsets their descriptions give.
#include "guest/factory_ctors_a/factory_ctors_a.h"
#include "guest/factory_dtors_a/factory_dtors_a.h"

namespace guest {

namespace {
// One CommonPart at +384 (64-byte frame): Node +0x1C, the part's calls +0xF4 and +0x104.
void classes_399460_one_part(GuestContext* ctx, u32 o, DataAddr v, u32 self) {
    ctor_factory_object(ctx, o, self, self + 0x1C);
    ctor_own(ctx, o, v);
    ctor_common_part(ctx, o + 384, 8, self, self + 0xF4, self + 0x104);
}
// Two parts (80-byte frame): Node +0x20, the parts' calls +0xF8, +0x108, +0x1AC, +0x1BC.
void classes_399460_two_parts(GuestContext* ctx, u32 o, DataAddr v, bool ext_first, u32 self) {
    ctor_factory_object(ctx, o, self, self + 0x20);
    ctor_own(ctx, o, v);
    if (ext_first) {
        ctor_ext_part(ctx, o + 384, 8, self, self + 0xF8, self + 0x108);
        ctor_common_part(ctx, o + 1984, 8, self, self + 0x1AC, self + 0x1BC);
    } else {
        ctor_common_part(ctx, o + 384, 8, self, self + 0xF8, self + 0x108);
        ctor_ext_part(ctx, o + 1792, 8, self, self + 0x1AC, self + 0x1BC);
    }
}
}  // namespace

// The ExtPartFactoryBase destructor: its part and root inline, with the described return addresses.
GUEST_FUNCTION2(0x003992B0, 0x1B0, 0x0039F5E0, 0x1B0, func_003992B0) {
    FactoryDtor d(ctx, self, false);
    d.release_ra = self + 0x198;
    const u32 o = d.o;
    if (o == 0) return;
    dtor_level(ctx, o, k_ext_part_factory_base, self + 0x44);
    common_words(ctx, o + 384, CommonPartExt::level);
    part_body(ctx, o + 384, self + 0xEC);
    call(ctx, func_00185000, self + 0xF8, o + 384, 0u);
    call(ctx, func_0013B950, self + 0x104, o + 1900, 0u);
    dtor_own(ctx, o, FactoryObject::vt_factory);
    dtor_release_call(ctx, o, self + 0x134);
    FactoryObject::vtable_second.set(ctx, o, ClockNode::vt_node);
    vcall(ctx, o + FactoryObject::second, 12, 20, self + 0x15C);
    FactoryObject::vtable_second.set(ctx, o, ClockNode::vt_link);
    call(ctx, func_002409D0, self + 0x180, o, 0u);
}

GUEST_FUNCTION2(0x00399460, 168, 0x0039F790, 168, func_00399460) { dtor_leaf_described(ctx, self, false, 0x004E1820); }
GUEST_FUNCTION2(0x00399510, 112, 0x0039F840, 112, func_00399510) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 14, 0x004E1820, self);
}
GUEST_FUNCTION2(0x00399580, 168, 0x0039F8B0, 168, func_00399580) { dtor_leaf_described(ctx, self, false, 0x004E17A0); }
GUEST_FUNCTION2(0x00399630, 112, 0x0039F960, 112, func_00399630) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 13, 0x004E17A0, self);
}
GUEST_FUNCTION2(0x00399860, 168, 0x0039FB90, 168, func_00399860) { dtor_leaf_described(ctx, self, false, 0x004E1720); }
GUEST_FUNCTION2(0x00399910, 112, 0x0039FC40, 112, func_00399910) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 11, 0x004E1720, self);
}
GUEST_FUNCTION2(0x00399980, 168, 0x0039FCB0, 168, func_00399980) { dtor_leaf_described(ctx, self, true, 0x004E16A0); }
GUEST_FUNCTION2(0x00399A30, 112, 0x0039FD60, 112, func_00399A30) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, true, 10, 0x004E16A0, self);
}

GUEST_FUNCTION2(0x003996A0, 436, 0x0039F9D0, 436, func_003996A0) {
    FactoryCtor c(ctx, 3);
    classes_399460_one_part(ctx, c.o, 0x004D5B80, self);
}
GUEST_FUNCTION2(0x00399AA0, 436, 0x0039FDD0, 436, func_00399AA0) {
    FactoryCtor c(ctx, 3);
    classes_399460_one_part(ctx, c.o, 0x004D5C00, self);
}
GUEST_FUNCTION2(0x00399C60, 436, 0x0039FF90, 436, func_00399C60) {
    FactoryCtor c(ctx, 3);
    classes_399460_one_part(ctx, c.o, 0x004D5C80, self);
}
GUEST_FUNCTION2(0x00399E20, 624, 0x003A0150, 624, func_00399E20) {
    FactoryCtor c(ctx, 4);
    classes_399460_two_parts(ctx, c.o, 0x004D5D00, false, self);
}
GUEST_FUNCTION2(0x0039A090, 436, 0x003A03C0, 436, func_0039A090) {
    FactoryCtor c(ctx, 3);
    classes_399460_one_part(ctx, c.o, 0x004D5D80, self);
}

// The class with a CommonPart and an ElementPart, after a cleared word at +352.
GUEST_FUNCTION2(0x0039A250, 724, 0x003A0580, 724, func_0039A250) {
    FactoryCtor c(ctx, 4);
    ctor_factory_object(ctx, c.o, self, self + 0x20);
    ctor_own(ctx, c.o, 0x004D5E00);
    st<u32>(ctx, c.o + 352, 0);
    ctor_common_part(ctx, c.o + 384, 8, self, self + 0xFC, self + 0x10C);
    ctor_element_part(ctx, c.o + 1792, self);
}

GUEST_FUNCTION2(0x0039A530, 436, 0x003A0860, 436, func_0039A530) {
    FactoryCtor c(ctx, 3);
    classes_399460_one_part(ctx, c.o, 0x004D5E80, self);
}
GUEST_FUNCTION2(0x0039A6F0, 624, 0x003A0A20, 624, func_0039A6F0) {
    FactoryCtor c(ctx, 4);
    classes_399460_two_parts(ctx, c.o, 0x004D5F00, true, self);
}
GUEST_FUNCTION2(0x0039A960, 436, 0x003A0C90, 436, func_0039A960) {
    FactoryCtor c(ctx, 3);
    classes_399460_one_part(ctx, c.o, 0x004D5F80, self);
}
GUEST_FUNCTION2(0x0039AB20, 624, 0x003A0E50, 624, func_0039AB20) {
    FactoryCtor c(ctx, 4);
    classes_399460_two_parts(ctx, c.o, 0x004D6000, true, self);
}

}  // namespace guest
