// The compact factory classes: one class level over another factory class, whose level they build
// by called constructors (the root by its own, each member by its class's) between the base's
// tables and their own. No description gives their guest sizes: each runs to the next function
// described.
#include "guest/factory_ctors_c/factory_ctors_c.h"

namespace guest {

GUEST_DECLARE2(func_003A9A50, 0x003A9A50, 0x003AFD80);  // the composite member 0x4CEAF0
GUEST_DECLARE2(func_0038ADD0, 0x0038ADD0, 0x00391100);  // the effect member 0x4CED40
GUEST_DECLARE2(func_003AD5D0, 0x003AD5D0, 0x003B3900);  // the two-base class 0x4CE3E0
GUEST_DECLARE2(func_003AD800, 0x003AD800, 0x003B3B30);  // the two-base class 0x4CE6F0
GUEST_DECLARE2(func_003ADE50, 0x003ADE50, 0x003B4180);  // the drawable class 0x4D2400
GUEST_DECLARE2(func_00303880, 0x00303880, 0x00308740);  // the drawable class 0x4D2340
GUEST_DECLARE2(func_00303ED0, 0x00303ED0, 0x00308D90);  // the drawable class 0x4CE8A0
GUEST_DECLARE2(func_001B4EB0, 0x001B4EB0, 0x001B62E0);  // the factory fields' reset

namespace {
// A class over a base whose one member at +352 is built by `member` on it alone.
void compact_classes_member(GuestContext* ctx, u32 o, DataAddr base, GuestFunction member, DataAddr v, u32 ra) {
    ctor_called_start(ctx, o, base, ra);
    call(ctx, member, ra, o + 352);
    ctor_own(ctx, o, v);
}
// A class over a base whose one part at +384 is a CommonPart (or a CommonPartExt when `ext`) by
// its constructor, in charge, with 8.
void compact_classes_part(GuestContext* ctx, u32 o, DataAddr base, bool ext, DataAddr v, u32 ra) {
    ctor_called_start(ctx, o, base, ra);
    call(ctx, ext ? func_0038F2C0 : func_0038C3F0, ra, o + 384, 1u, 8u);
    ctor_own(ctx, o, v);
}
constexpr DataAddr compact_classes_4cba10 = 0x004CBA10, compact_classes_4cc9d0 = 0x004CC9D0;
}  // namespace

// Two groups of a CommonPartExt and ten CommonParts: the base's by their constructors, the class's
// in the body.
GUEST_FUNCTION2(0x003A8EC0, 0x8E0, 0x003AF1F0, 0x8E0, func_003A8EC0) {
    FactoryCtor c(ctx, 4);
    ctor_called_start(ctx, c.o, 0x004D2E70, self);
    call(ctx, func_0038F2C0, self, c.o + 384, 1u, 8u);
    for (u32 k = 0; k < 10; ++k) call(ctx, func_0038C3F0, self, c.o + 1984 + 1408 * k, 1u, 8u);  // no poll: ten parts
    ctor_own(ctx, c.o, 0x004D27D0);
    ctor_ext_part(ctx, c.o + 16064, 8, self);
    for (u32 k = 0; k < 10; ++k) ctor_common_part(ctx, c.o + 17664 + 1408 * k, 8, self);  // no poll: ten parts
}

GUEST_FUNCTION2(0x003A99E0, 0x70, 0x003AFD10, 0x70, func_003A99E0) {
    FactoryCtor c(ctx);
    ctor_called_start(ctx, c.o, 0x004D2EF0, self);
    call(ctx, func_003A9A50, self, c.o + 352, 1u);
    call(ctx, func_0038ADD0, self, c.o + 1536);
    ctor_own(ctx, c.o, 0x004D2850);
}

// A CommonPart and a CommonPartExt, twice: called, then in the body.
GUEST_FUNCTION2(0x003A9CA0, 0x200, 0x003AFFD0, 0x200, func_003A9CA0) {
    FactoryCtor c(ctx, 4);
    ctor_called_start(ctx, c.o, 0x004D5800, self);
    call(ctx, func_0038C3F0, self, c.o + 384, 1u, 8u);
    call(ctx, func_0038F2C0, self, c.o + 1792, 1u, 8u);
    ctor_own(ctx, c.o, 0x004D2A50);
    ctor_common_part(ctx, c.o + 3392, 8, self);
    ctor_ext_part(ctx, c.o + 4800, 8, self);
}

GUEST_FUNCTION2(0x003A9EA0, 0x70, 0x003B01D0, 0x70, func_003A9EA0) {
    FactoryCtor c(ctx);
    compact_classes_part(ctx, c.o, 0x004D5680, false, 0x004D28D0, self);
}

GUEST_FUNCTION2(0x003A9F10, 0x70, 0x003B0240, 0x70, func_003A9F10) {
    FactoryCtor c(ctx);
    compact_classes_part(ctx, c.o, 0x004D5780, false, 0x004D2950, self);
}

GUEST_FUNCTION2(0x003A9F80, 0x70, 0x003B02B0, 0x70, func_003A9F80) {
    FactoryCtor c(ctx);
    compact_classes_part(ctx, c.o, 0x004D5700, false, 0x004D29D0, self);
}

GUEST_FUNCTION2(0x003AD570, 0x60, 0x003B38A0, 0x60, func_003AD570) {
    FactoryCtor c(ctx);
    compact_classes_member(ctx, c.o, 0x004D21C0, func_003AD5D0, 0x004D20C0, self);
}

GUEST_FUNCTION2(0x003AD7A0, 0x60, 0x003B3AD0, 0x60, func_003AD7A0) {
    FactoryCtor c(ctx);
    compact_classes_member(ctx, c.o, 0x004D2240, func_003AD800, 0x004D2140, self);
}

GUEST_FUNCTION2(0x003ADDF0, 0x60, 0x003B4120, 0x60, func_003ADDF0) {
    FactoryCtor c(ctx);
    compact_classes_member(ctx, c.o, 0x004D2540, func_003ADE50, 0x004D22C0, self);
}

GUEST_FUNCTION2(0x003ADF10, 0x60, 0x003B4240, 0x60, func_003ADF10) {
    FactoryCtor c(ctx);
    compact_classes_member(ctx, c.o, 0x004D25C0, func_00303880, 0x004D24C0, self);
}

// The factory fields of the base and their reset, then two four-word groups of the class's own.
GUEST_FUNCTION2(0x003AE200, 0xA0, 0x003B4530, 0xA0, func_003AE200) {
    FactoryCtor c(ctx);
    ctor_called_start(ctx, c.o, ScheduledObject::vt_scheduled, self);
    st<u32>(ctx, c.o + 352, 0);
    st<u32>(ctx, c.o + 364, 0);
    st<u16>(ctx, c.o + 376, 0xFFFF);
    call(ctx, func_001B4EB0, self, c.o);
    ctor_own(ctx, c.o, 0x004CD640);
    static constexpr u32 groups[8] = {0, 0, 0, 0x3F800000, 0, 0, 0, 0x3F800000};
    for (u32 i = 0; i < 8; ++i) st<u32>(ctx, c.o + 384 + 4 * i, groups[i]);  // no poll: eight words
}

GUEST_FUNCTION2(0x003AF310, 0x60, 0x003B5640, 0x60, func_003AF310) {
    FactoryCtor c(ctx);
    compact_classes_member(ctx, c.o, compact_classes_4cba10, func_00303ED0, 0x004CB790, self);
}

GUEST_FUNCTION2(0x003AF370, 0x60, 0x003B56A0, 0x60, func_003AF370) {
    FactoryCtor c(ctx);
    compact_classes_member(ctx, c.o, compact_classes_4cba10, func_00303ED0, 0x004CB810, self);
}

GUEST_FUNCTION2(0x003AF3D0, 0x60, 0x003B5700, 0x60, func_003AF3D0) {
    FactoryCtor c(ctx);
    compact_classes_member(ctx, c.o, compact_classes_4cba10, func_00303ED0, 0x004CB890, self);
}

GUEST_FUNCTION2(0x003AF430, 0x60, 0x003B5760, 0x60, func_003AF430) {
    FactoryCtor c(ctx);
    compact_classes_member(ctx, c.o, compact_classes_4cba10, func_00303ED0, 0x004CB910, self);
}

GUEST_FUNCTION2(0x003AF490, 0x60, 0x003B57C0, 0x60, func_003AF490) {
    FactoryCtor c(ctx);
    compact_classes_member(ctx, c.o, compact_classes_4cba10, func_00303ED0, 0x004CB990, self);
}

GUEST_FUNCTION2(0x003B28E0, 0x70, 0x003B8C10, 0x70, func_003B28E0) {
    FactoryCtor c(ctx);
    compact_classes_part(ctx, c.o, compact_classes_4cc9d0, true, 0x004CC6D0, self);
}

GUEST_FUNCTION2(0x003B2950, 0x70, 0x003B8C80, 0x70, func_003B2950) {
    FactoryCtor c(ctx);
    compact_classes_part(ctx, c.o, compact_classes_4cc9d0, true, 0x004CC750, self);
}

GUEST_FUNCTION2(0x003B29C0, 0x70, 0x003B8CF0, 0x70, func_003B29C0) {
    FactoryCtor c(ctx);
    compact_classes_part(ctx, c.o, compact_classes_4cc9d0, true, 0x004CC7D0, self);
}

GUEST_FUNCTION2(0x003B2A30, 0x70, 0x003B8D60, 0x70, func_003B2A30) {
    FactoryCtor c(ctx);
    compact_classes_part(ctx, c.o, compact_classes_4cc9d0, true, 0x004CC850, self);
}

GUEST_FUNCTION2(0x003B2AA0, 0x70, 0x003B8DD0, 0x70, func_003B2AA0) {
    FactoryCtor c(ctx);
    compact_classes_part(ctx, c.o, compact_classes_4cc9d0, true, 0x004CC8D0, self);
}

GUEST_FUNCTION2(0x003B2B10, 0x70, 0x003B8E40, 0x70, func_003B2B10) {
    FactoryCtor c(ctx);
    compact_classes_part(ctx, c.o, compact_classes_4cc9d0, true, 0x004CC950, self);
}

}  // namespace guest
