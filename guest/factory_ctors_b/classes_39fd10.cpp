// Factory classes from 0x39FD10 to 0x3A22A0: part runs in the inline form (with 8, or 2), two
// classes with the drawable member 0x4CEEE0, and two PartFactoryBase leaves with their destructors.
// The inner entries of four of these constructors are not built (see the note).
#include "guest/factory_ctors_b/factory_ctors_b.h"

namespace guest {

GUEST_DECLARE_EU(func_0038AA40);  // drawable part 0x4CDA20

namespace {
// The drawable member 0x4CEEE0 at +352 over the record emitter part.
void classes_39fd10_drawable(GuestContext* ctx, u32 o, u32 v, u32 self) {
    ctor_factory_object(ctx, o, self, self + 0x18);
    ctor_own(ctx, o, v);
    call(ctx, func_0038AA40, self + 0xE8, o + 352);
    part_classes_drawable_words(ctx, o + 352, 0x004CEEE0);
    st<u32>(ctx, o + 1024, 0);
    call(ctx, func_00149480, self + 0x130, o + 1040);
}
}  // namespace

GUEST_FUNCTION_EU(0x0039FD10, 804, func_0039FD10) {
    FactoryCtor c(ctx, 4);
    ctor_parts_described(ctx, c.o, 0x004D6D10, k_common_parts_only, 3, 8, 0x20, self);
}

GUEST_FUNCTION_EU(0x003A0040, 624, func_003A0040) {
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[2] = {false, true};
    ctor_parts_described(ctx, c.o, 0x004D6D90, kinds, 2, 8, 0x20, self);
}

GUEST_FUNCTION_EU(0x003A02B0, 804, func_003A02B0) {
    FactoryCtor c(ctx, 4);
    ctor_parts_described(ctx, c.o, 0x004D6E10, k_common_parts_only, 3, 8, 0x20, self);
}

GUEST_FUNCTION_EU(0x003A05E0, 804, func_003A05E0) {
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[3] = {true, true, true};
    ctor_parts_described(ctx, c.o, 0x004D6E90, kinds, 3, 8, 0x20, self);
}

// One CommonPart with 2 (64-byte frame): the Node +0x1C, the part's calls +0xF4 and +0x104.
GUEST_FUNCTION_EU(0x003A0910, 436, func_003A0910) {
    FactoryCtor c(ctx, 3);
    ctor_factory_object(ctx, c.o, self, self + 0x1C);
    ctor_own(ctx, c.o, 0x004D6F10);
    ctor_common_part(ctx, c.o + 384, 2, self, self + 0xF4, self + 0x104);
}

GUEST_FUNCTION_EU(0x003A0AD0, 984, func_003A0AD0) {
    FactoryCtor c(ctx, 4);
    ctor_parts_described(ctx, c.o, 0x004D6F90, k_common_parts_only, 4, 2, 0x20, self);
}

GUEST_FUNCTION_EU(0x003A0EB0, 804, func_003A0EB0) {
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[3] = {false, true, true};
    ctor_parts_described(ctx, c.o, 0x004D7010, kinds, 3, 2, 0x20, self);
}

GUEST_FUNCTION_EU(0x003A11E0, 328, func_003A11E0) {
    FactoryCtor c(ctx, 2);
    classes_39fd10_drawable(ctx, c.o, 0x004D7090, self);
}

GUEST_FUNCTION_EU(0x003A1330, 1524, func_003A1330) {
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[7] = {false, false, false, true, true, true, true};
    ctor_parts_described(ctx, c.o, 0x004D7110, kinds, 7, 8, 0x20, self);
}

GUEST_FUNCTION_EU(0x003A1930, 624, func_003A1930) {
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[2] = {true, true};
    ctor_parts_described(ctx, c.o, 0x004D7190, kinds, 2, 8, 0x20, self);
}

GUEST_FUNCTION_EU(0x003A1BA0, 328, func_003A1BA0) {
    FactoryCtor c(ctx, 2);
    classes_39fd10_drawable(ctx, c.o, 0x004D7210, self);
}

GUEST_FUNCTION_EU(0x003A1CF0, 984, func_003A1CF0) {
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[4] = {false, true, true, false};
    ctor_parts_described(ctx, c.o, 0x004D7290, kinds, 4, 8, 0x20, self);
}

GUEST_FUNCTION_EU(0x003A20D0, 168, func_003A20D0) { dtor_leaf_described(ctx, self, false, 0x004E14A0); }
GUEST_FUNCTION_EU(0x003A2180, 112, func_003A2180) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 15, 0x004E14A0, self);
}
GUEST_FUNCTION_EU(0x003A21F0, 168, func_003A21F0) { dtor_leaf_described(ctx, self, false, 0x004E1420); }
GUEST_FUNCTION_EU(0x003A22A0, 112, func_003A22A0) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 14, 0x004E1420, self);
}

}  // namespace guest
