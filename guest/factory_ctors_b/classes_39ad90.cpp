// Factory classes from 0x39AD90 to 0x39D3D0: classes built in the inline form with CommonParts
// and CommonPartExt parts, two classes of four effect members, leaves of both single-part bases,
// classes over complete factory classes, and the CommonPart element and effect member constructors.
#include "guest/factory_ctors_b/factory_ctors_b.h"
#include "guest/factory_dtors_a/factory_dtors_a.h"

namespace guest {

GUEST_DECLARE(func_001023D0);     // static array construction
GUEST_DECLARE2(func_00183640, 0x00183640, 0x00184580);  // NodeDrawable constructor
GUEST_DECLARE2(func_0038ADD0, 0x0038ADD0, 0x00391100);  // node part 0x4CED40
GUEST_DECLARE2(func_00396540, 0x00396540, 0x0039C870);  // ElementPart, called form
GUEST_DECLARE2(func_0039D080, 0x0039D080, 0x003A33B0);

void ctor_parts_described(GuestContext* ctx, u32 o, DataAddr v, const bool* ext, u32 count, u32 s, u32 node_ra, u32 self) {
    ctor_factory_object(ctx, o, self, self + node_ra);
    ctor_own(ctx, o, v);
    u32 at = 384;
    for (u32 k = 0; k < count; ++k) {  // no poll: a class's few parts
        const u32 ra_root = self + 0xF8 + 0xB4 * k, ra_base = self + 0x108 + 0xB4 * k;
        if (ext[k]) {
            ctor_ext_part(ctx, o + at, s, self, ra_root, ra_base);
            at += 1600;
        } else {
            ctor_common_part(ctx, o + at, s, self, ra_root, ra_base);
            at += 1408;
        }
    }
}

namespace {
void classes_39ad90_parts(GuestContext* ctx, u32 o, DataAddr v, const bool* ext, u32 count, u32 self) {
    ctor_parts_described(ctx, o, v, ext, count, 8, 0x20, self);
}
constexpr const bool* classes_39ad90_common = k_common_parts_only;
}  // namespace

GUEST_FUNCTION2(0x0039AD90, 624, 0x003A10C0, 624, func_0039AD90) {
    FactoryCtor c(ctx, 4);
    classes_39ad90_parts(ctx, c.o, 0x004D6080, classes_39ad90_common, 2, self);
}

GUEST_FUNCTION2(0x0039B000, 984, 0x003A1330, 984, func_0039B000) {
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[4] = {true, true, false, false};
    classes_39ad90_parts(ctx, c.o, 0x004D6100, kinds, 4, self);
}

GUEST_FUNCTION2(0x0039B620, 1704, 0x003A1950, 1704, func_0039B620) {
    FactoryCtor c(ctx, 4);
    classes_39ad90_parts(ctx, c.o, 0x004D6180, classes_39ad90_common, 8, self);
}

GUEST_FUNCTION2(0x0039BCD0, 984, 0x003A2000, 984, func_0039BCD0) {
    FactoryCtor c(ctx, 4);
    classes_39ad90_parts(ctx, c.o, 0x004D6200, classes_39ad90_common, 4, self);
}

GUEST_FUNCTION2(0x0039C0B0, 984, 0x003A23E0, 984, func_0039C0B0) {
    FactoryCtor c(ctx, 4);
    classes_39ad90_parts(ctx, c.o, 0x004D6280, classes_39ad90_common, 4, self);
}

GUEST_FUNCTION2(0x0039C490, 804, 0x003A27C0, 804, func_0039C490) {
    FactoryCtor c(ctx, 4);
    classes_39ad90_parts(ctx, c.o, 0x004D6300, classes_39ad90_common, 3, self);
}

GUEST_FUNCTION2(0x0039C7C0, 804, 0x003A2AF0, 804, func_0039C7C0) {
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[3] = {false, true, true};
    classes_39ad90_parts(ctx, c.o, 0x004D6380, kinds, 3, self);
}

GUEST_FUNCTION2(0x0039D3D0, 804, 0x003A3700, 804, func_0039D3D0) {
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[3] = {false, false, true};
    classes_39ad90_parts(ctx, c.o, 0x004D6500, kinds, 3, self);
}

// Four members of the class 0x4CE0B0 over the effect member constructor.
GUEST_FUNCTION2(0x0039CE60, 540, 0x003A3190, 540, func_0039CE60) {
    FactoryCtor c(ctx, 3);
    ctor_factory_object(ctx, c.o, self, self + 0x1C);
    ctor_own(ctx, c.o, 0x004D6400);
    for (u32 k = 0; k < 4; ++k) {  // no poll: the class's four members
        const u32 m = c.o + 352 + 672 * k;
        call(ctx, func_0039D080, self + 0xEC + 0x48 * k, m);
        part_classes_node_words(ctx, m, 0x004CE0B0);
    }
}

// Four members of the class 0x4CE180 built over the 0x4CED40 node part in the body.
GUEST_FUNCTION2(0x0039D160, 620, 0x003A3490, 620, func_0039D160) {
    FactoryCtor c(ctx, 3);
    ctor_factory_object(ctx, c.o, self, self + 0x1C);
    ctor_own(ctx, c.o, 0x004D6480);
    for (u32 k = 0; k < 4; ++k) {  // no poll: the class's four members
        const u32 m = c.o + 352 + 672 * k;
        call(ctx, func_0038ADD0, self + 0xEC + 0x5C * k, m);
        part_classes_node_words(ctx, m, 0x004CE180);
        call(ctx, func_00149480, self + 0x130 + 0x5C * k, m + 640);
        st<u32>(ctx, m + 656, 0);
        st<u32>(ctx, m + 660, 0);
        st<u32>(ctx, m + 664, 0);
    }
}

// The effect member class 0x4CE180: the NodeDrawable, the 0x4CED40 level, its own level.
GUEST_FUNCTION2(0x0039D080, 0xE0, 0x003A33B0, 0xE0, func_0039D080) {
    FactoryCtor c(ctx);
    const u32 m = c.o;
    call(ctx, func_00183640, self + 0x14, m);
    part_classes_level_4ced40(ctx, m);
    part_classes_node_words(ctx, m, 0x004CE180);
    st<u32>(ctx, m + 640, 0);
    st<u32>(ctx, m + 644, 0);
    st<u32>(ctx, m + 648, 0);
    st_f(ctx, m + 652, 1.0f);
    st<u32>(ctx, m + 656, 0);
    st<u32>(ctx, m + 660, 0);
    st<u32>(ctx, m + 664, 0);
}

GUEST_FUNCTION2(0x0039B3E0, 168, 0x003A1710, 168, func_0039B3E0) { dtor_leaf_described(ctx, self, true, 0x004E1620); }
GUEST_FUNCTION2(0x0039B490, 112, 0x003A17C0, 112, func_0039B490) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, true, 20, 0x004E1620, self);
}
GUEST_FUNCTION2(0x0039B500, 168, 0x003A1830, 168, func_0039B500) { dtor_leaf_described(ctx, self, false, 0x004E15A0); }
GUEST_FUNCTION2(0x0039B5B0, 112, 0x003A18E0, 112, func_0039B5B0) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 19, 0x004E15A0, self);
}

// Over the class of 0x39DD50: its three ElementParts and its CommonPart (with 2) in called form.
GUEST_FUNCTION2(0x0039CAF0, 140, 0x003A2E20, 140, func_0039CAF0) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D6680, self);
    call(ctx, func_00396540, self + 0x38, c.o + 352, 1u);
    call(ctx, func_00396540, self + 0x44, c.o + 1616, 1u);
    call(ctx, func_00396540, self + 0x50, c.o + 2880, 1u);
    call(ctx, func_0038C3F0, self + 0x60, c.o + 4160, 1u, 2u);
    ctor_own(ctx, c.o, 0x004D26C0);
}

GUEST_FUNCTION2(0x0039CDE0, 120, 0x003A3110, 120, func_0039CDE0) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D6810, self);
    call(ctx, func_0038F2C0, self + 0x3C, c.o + 384, 1u, 8u);
    call(ctx, func_0038F2C0, self + 0x4C, c.o + 1984, 1u, 8u);
    ctor_own(ctx, c.o, 0x004D2750);
}

// Over the class with the array of sixteen CommonParts at +1984.
GUEST_FUNCTION2(0x0039CC60, 136, 0x003A2F90, 136, func_0039CC60) {
    FactoryCtor c(ctx);
    ctor_root_and_base(ctx, c.o, 0x004D6710, self);
    call(ctx, func_0038F2C0, self + 0x3C, c.o + 384, 1u, 8u);
    call(ctx, func_001023D0, self + 0x5C, c.o + 1984, rel(0x0039CCF0, 0x003A3020), rel(0x001ED9E0, 0x001EF820), 1408u, 16u);
    ctor_own(ctx, c.o, 0x004E1520);
}

// The array's element: a whole CommonPart with its RootObject inside it.
GUEST_FUNCTION2(0x0039CCF0, 0xF0, 0x003A3020, 0xF0, func_0039CCF0) {
    FactoryCtor c(ctx, 2);
    ctor_common_part(ctx, c.o, 8, self, self + 0x2C, self + 0x3C);
}

// Its destructor: both levels make their release call; the array goes before the part.
GUEST_FUNCTION2(0x0039CB80, 0xE0, 0x003A2EB0, 0xE0, func_0039CB80) {
    FactoryDtor d(ctx, self, false, true);
    d.release_ra = self + 0xBC;
    if (d.o == 0) return;
    dtor_level(ctx, d.o, DataAddr(0x004E1520), self + 0x44);
    dtor_level(ctx, d.o, DataAddr(0x004D6710), self + 0x74);
    stage_array(ctx, d.o + 1984, rel(0x001ED9E0, 0x001EF820), 1408, 16, self + 0x8C);
    call(ctx, func_00189A30, self + 0x98, d.o + 384, -1);
    stage_factory_object_call(ctx, d.o, self + 0xA4);
}

}  // namespace guest
