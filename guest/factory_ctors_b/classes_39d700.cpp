// Factory classes from 0x39D700 to 0x39FA90 built in the inline form: part runs, the class with
// the array of sixteen CommonParts, two effect member classes, and the inner entry of 0x39F350.
#include "guest/factory_ctors_a/factory_ctors_a.h"

namespace guest {

GUEST_DECLARE(func_001023D0);     // static array construction
GUEST_DECLARE2(func_00183640, 0x00183640, 0x00184580);  // NodeDrawable constructor
GUEST_DECLARE2(func_0039D080, 0x0039D080, 0x003A33B0);  // effect member 0x4CE180

namespace {
enum : u8 { classes_39d700_common, classes_39d700_ext };
// Parts back to back from +384, each by its inline construction with 8.
void classes_39d700_parts(GuestContext* ctx, u32 o, DataAddr v, const u8* kinds, u32 count, u32 ra) {
    ctor_factory_object(ctx, o, ra);
    ctor_own(ctx, o, v);
    u32 at = 384;
    for (u32 k = 0; k < count; ++k) {  // no poll: a class's few parts
        if (kinds[k] == classes_39d700_ext) {
            ctor_ext_part(ctx, o + at, 8, ra);
            at += 1600;
        } else {
            ctor_common_part(ctx, o + at, 8, ra);
            at += 1408;
        }
    }
}
constexpr u8 classes_39d700_commons[4] = {};
constexpr u8 classes_39d700_exts[2] = {classes_39d700_ext, classes_39d700_ext};
}  // namespace

GUEST_FUNCTION2(0x0039D700, 984, 0x003A3A30, 984, func_0039D700) {
    FactoryCtor c(ctx, 4);
    classes_39d700_parts(ctx, c.o, 0x004D6580, classes_39d700_commons, 4, self);
}

GUEST_FUNCTION2(0x0039DAE0, 624, 0x003A3E10, 624, func_0039DAE0) {
    FactoryCtor c(ctx, 4);
    static constexpr u8 kinds[2] = {classes_39d700_common, classes_39d700_ext};
    classes_39d700_parts(ctx, c.o, 0x004D6600, kinds, 2, self);
}

GUEST_FUNCTION2(0x0039E250, 468, 0x003A4580, 468, func_0039E250) {
    FactoryCtor c(ctx, 3);
    classes_39d700_parts(ctx, c.o, 0x004D6710, classes_39d700_exts, 1, self);
    call(ctx, func_001023D0, self, c.o + 1984, rel(0x0039CCF0, 0x003A3020), rel(0x001ED9E0, 0x001EF820), 1408u, 16u);
}

GUEST_FUNCTION2(0x0039E430, 984, 0x003A4760, 984, func_0039E430) {
    FactoryCtor c(ctx, 4);
    static constexpr u8 kinds[4] = {classes_39d700_common, classes_39d700_ext, classes_39d700_common, classes_39d700_common};
    classes_39d700_parts(ctx, c.o, 0x004D6790, kinds, 4, self);
}

GUEST_FUNCTION2(0x0039E810, 624, 0x003A4B40, 624, func_0039E810) {
    FactoryCtor c(ctx, 4);
    classes_39d700_parts(ctx, c.o, 0x004D6810, classes_39d700_exts, 2, self);
}

GUEST_FUNCTION2(0x0039EA80, 804, 0x003A4DB0, 804, func_0039EA80) {
    FactoryCtor c(ctx, 4);
    classes_39d700_parts(ctx, c.o, 0x004D6890, classes_39d700_commons, 3, self);
}

GUEST_FUNCTION2(0x0039EDB0, 436, 0x003A50E0, 436, func_0039EDB0) {
    FactoryCtor c(ctx, 3);
    classes_39d700_parts(ctx, c.o, 0x004D6910, classes_39d700_commons, 1, self);
}

GUEST_FUNCTION2(0x0039EF70, 540, 0x003A52A0, 540, func_0039EF70) {
    FactoryCtor c(ctx, 3);
    ctor_factory_object(ctx, c.o, self);
    ctor_own(ctx, c.o, 0x004D6990);
    for (u32 m = c.o + 352; m < c.o + 352 + 4 * 672; m += 672) {  // no poll: the class's four members
        call(ctx, func_0039D080, self, m);
        part_classes_node_words(ctx, m, 0x004CE0B0);
    }
}

GUEST_FUNCTION2(0x0039F190, 436, 0x003A54C0, 436, func_0039F190) {
    FactoryCtor c(ctx, 3);
    classes_39d700_parts(ctx, c.o, 0x004D6A10, classes_39d700_commons, 1, self);
}

// Entered at +0x14C inside its part's construction, after the part's first three words: the rest
// of the part from the registers the normal path leaves ($s0 the part, $s1 the object, $a1 the high
// half of the tenth word, $a2, $a3, $t0 the ninth, eighth and seventh, $t1 the RootObject's), then
// the epilogue of its 64-byte frame.
GUEST_FUNCTION2(0x0039F350, 436, 0x003A5680, 436, func_0039F350) {
    if (entry == self + 0x14C) {
        const u32 p = reg(ctx, S0);
        set_reg(ctx, A1, reg(ctx, A1) + 0xDE0);
        set_reg(ctx, V1, DataAddr(0x004D0D28));
        set_reg(ctx, V0, reg(ctx, S1));
        ctor_ext_part_tail_registers(ctx, p);
        ctor_frame_leave(ctx, 3);
        return;
    }
    FactoryCtor c(ctx, 3);
    classes_39d700_parts(ctx, c.o, 0x004D6A90, classes_39d700_exts, 1, self);
}
GUEST_ENTRY_EU(0x0039F49C, func_0039F350);

GUEST_FUNCTION2(0x0039F510, 624, 0x003A5840, 624, func_0039F510) {
    FactoryCtor c(ctx, 4);
    classes_39d700_parts(ctx, c.o, 0x004D6B10, classes_39d700_commons, 2, self);
}

GUEST_FUNCTION2(0x0039F780, 336, 0x003A5AB0, 336, func_0039F780) {
    FactoryCtor c(ctx, 2);
    ctor_factory_object(ctx, c.o, self);
    ctor_own(ctx, c.o, 0x004D6B90);
    const u32 m = c.o + 352;
    call(ctx, func_00183640, self, m);
    part_classes_node_words(ctx, m, 0x004CEE10);
    st<u32>(ctx, m + 624, 0);
    st<u32>(ctx, m + 628, 0);
    st<u32>(ctx, m + 632, 0);
    st<u16>(ctx, m + 636, 0);
    st<u16>(ctx, m + 638, 0);
}

GUEST_FUNCTION2(0x0039F8D0, 436, 0x003A5C00, 436, func_0039F8D0) {
    FactoryCtor c(ctx, 3);
    classes_39d700_parts(ctx, c.o, 0x004D6C10, classes_39d700_commons, 1, self);
}

GUEST_FUNCTION2(0x0039FA90, 632, 0x003A5DC0, 632, func_0039FA90) {
    FactoryCtor c(ctx, 4);
    ctor_factory_object(ctx, c.o, self);
    ctor_own(ctx, c.o, 0x004D6C90);
    st<u8>(ctx, c.o + 352, 0);
    st<u32>(ctx, c.o + 356, 0);
    ctor_ext_part(ctx, c.o + 384, 8, self);
    ctor_ext_part(ctx, c.o + 1984, 8, self);
}

}  // namespace guest
