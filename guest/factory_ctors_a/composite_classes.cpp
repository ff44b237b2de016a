// Composite factory classes in called form (the root by its constructor, the base class's tables,
// its parts and members by their constructors, the class's tables) and the two drawable member
// classes over the 0x4CF120 level they hold.
#include "guest/factory_ctors_a/factory_ctors_a.h"
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE2(func_00303970, 0x00303970, 0x00308830);  // DrawableBase constructor
GUEST_DECLARE2(func_003962F0, 0x003962F0, 0x0039C620);
GUEST_DECLARE2(func_00396E90, 0x00396E90, 0x0039D1C0);

namespace {
// The common intermediate level 0x4CF120 of the two member classes, over the DrawableBase.
void composite_classes_member_base(GuestContext* ctx, u32 x, u32 ra) {
    call(ctx, func_00303970, ra, x);
    part_classes_drawable_words(ctx, x, 0x004CF120);
    st<u32>(ctx, x + 624, 0);
    st<u32>(ctx, x + 628, 0);
    st<u32>(ctx, x + 632, 0);
    st_f(ctx, x + 636, 1.0f);
    st_f(ctx, x + 640, 1.0f);
    st<u16>(ctx, x + 648, 0);
    st<u16>(ctx, x + 650, 0);
    st<u8>(ctx, x + 652, 0);
}
void composite_classes_point_words(GuestContext* ctx, u32 at) {
    st<u32>(ctx, at, 0);
    st<u32>(ctx, at + 4, 0);
    st<u32>(ctx, at + 8, 0);
    st_f(ctx, at + 12, 1.0f);
}
// CommonParts by their constructor (in charge, 8) at `first` and every 1408 bytes after it.
void composite_classes_common_parts(GuestContext* ctx, u32 o, u32 first, u32 count, u32 ra) {
    for (u32 i = 0; i < count; ++i) call(ctx, func_0038C3F0, ra, o + first + 1408 * i, 1u, 8u);  // no poll: a class's few parts
}
}  // namespace

GUEST_FUNCTION2(0x003962F0, 0xE0, 0x0039C620, 0xE0, func_003962F0) {
    FactoryCtor c(ctx);
    composite_classes_member_base(ctx, c.o, self);
    part_classes_drawable_words(ctx, c.o, RingEmitterManager::vt_arc);
    composite_classes_point_words(ctx, c.o + 672);
}

GUEST_FUNCTION2(0x00396E90, 0xE0, 0x0039D1C0, 0xE0, func_00396E90) {
    FactoryCtor c(ctx);
    composite_classes_member_base(ctx, c.o, self);
    part_classes_drawable_words(ctx, c.o, RingEmitterManager::vt);
    st<u32>(ctx, c.o + 656, 0);
    st<u32>(ctx, c.o + 660, 0);
    st<u32>(ctx, c.o + 664, 0);
    composite_classes_point_words(ctx, c.o + 672);
}

GUEST_FUNCTION2(0x00396240, 0xB0, 0x0039C570, 0xB0, func_00396240) {
    FactoryCtor c(ctx);
    ctor_called_start(ctx, c.o, 0x004D7E10, self);
    composite_classes_common_parts(ctx, c.o, 384, 5, self);
    call(ctx, func_003962F0, self, c.o + 7424);
    ctor_own(ctx, c.o, 0x004D4FF0);
}

GUEST_FUNCTION2(0x003963D0, 0xC0, 0x0039C700, 0xC0, func_003963D0) {
    FactoryCtor c(ctx);
    ctor_called_start(ctx, c.o, 0x004D7E90, self);
    composite_classes_common_parts(ctx, c.o, 384, 6, self);
    call(ctx, func_003962F0, self, c.o + 8832);
    ctor_own(ctx, c.o, 0x004D5070);
}

GUEST_FUNCTION2(0x00396E20, 0x70, 0x0039D150, 0x70, func_00396E20) {
    FactoryCtor c(ctx);
    ctor_called_start(ctx, c.o, 0x004D8090, self);
    call(ctx, func_0038C3F0, self, c.o + 384, 1u, 8u);
    call(ctx, func_00396E90, self, c.o + 1792);
    ctor_own(ctx, c.o, 0x004D5280);
}

GUEST_FUNCTION2(0x00396F70, 0xB0, 0x0039D2A0, 0xB0, func_00396F70) {
    FactoryCtor c(ctx);
    ctor_called_start(ctx, c.o, 0x004D8110, self);
    st<u32>(ctx, c.o + 352, 0);
    composite_classes_common_parts(ctx, c.o, 384, 5, self);
    ctor_own(ctx, c.o, 0x004D5300);
}

GUEST_FUNCTION2(0x00397020, 0x90, 0x0039D350, 0x90, func_00397020) {
    FactoryCtor c(ctx);
    ctor_called_start(ctx, c.o, 0x004D8190, self);
    call(ctx, func_0038F2C0, self, c.o + 384, 1u, 8u);
    call(ctx, func_0038C3F0, self, c.o + 1984, 1u, 8u);
    call(ctx, func_0038C3F0, self, c.o + 3392, 1u, 8u);
    ctor_own(ctx, c.o, 0x004D5380);
}

}  // namespace guest
