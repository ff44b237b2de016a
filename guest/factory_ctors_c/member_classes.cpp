// The member and intermediate-class constructors of the third share: drawable levels over the
// DrawableBase (built in the body or by its constructor), the 0x4CE7C0 angle record as a second
// base, the 0x4CEAF0 composite member and the 0x4CCDC0 particle element.
#include "guest/drawables/drawables.h"
#include "guest/factory_ctors_a/factory_ctors_a.h"

namespace guest {

GUEST_DECLARE2(func_00303970, 0x00303970, 0x00308830);  // DrawableBase constructor
GUEST_DECLARE2(func_0038AA40, 0x0038AA40, 0x00390D70);  // the record emitter part
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_00190900, 0x00190900, 0x00191840);  // particle element constructor
GUEST_DECLARE2(func_003AD8F0, 0x003AD8F0, 0x003B3C20);
GUEST_DECLARE2(func_003AD6B0, 0x003AD6B0, 0x003B39E0);

namespace {
constexpr u32 member_classes_minus_pi = 0xC0490FDB, member_classes_pi = 0x40490FDB;
// The 0x4CE4B0 level's fields.
void member_classes_4ce4b0_fields(GuestContext* ctx, u32 p) {
    st<u32>(ctx, p + 624, 0);
    st<u32>(ctx, p + 628, 0);
    st<u32>(ctx, p + 632, 0);
    st_f(ctx, p + 636, 1.0f);
    st_f(ctx, p + 640, 1.0f);
    st<u32>(ctx, p + 644, 0);
    st<u32>(ctx, p + 648, 0);
    st<u16>(ctx, p + 652, 0);
    st<u16>(ctx, p + 654, 0);
    st<u8>(ctx, p + 656, 0);
}
// The 0x4CE570 level over the 0x4CE4B0 one, its point by the point constructor.
void member_classes_4ce570(GuestContext* ctx, u32 p, u32 ra) {
    part_classes_drawable_words(ctx, p, 0x004CE570);
    st<u32>(ctx, p + 672, 0);
    st<u32>(ctx, p + 680, 0);
    call(ctx, func_00149480, ra, p + 688);
}
// The angle record 0x4CE7C0 as the second base at +704, its table at +720.
void member_classes_angles(GuestContext* ctx, u32 p) {
    st<u32>(ctx, p + 720, DataAddr(0x004CE7C0));
    st_f(ctx, p + 704, 0.0f);
    st<u32>(ctx, p + 708, member_classes_minus_pi);
    st<u32>(ctx, p + 712, member_classes_pi);
    st_f(ctx, p + 716, 0.0f);
}
}  // namespace

GUEST_FUNCTION2(0x003A6CA0, 344, 0x003ACFD0, 344, func_003A6CA0) {
    const u32 p = arg<0>(ctx);
    part_classes_drawable_base(ctx, p, self);
    part_classes_drawable_words(ctx, p, 0x004CF120);
    st<u32>(ctx, p + 624, 0);
    st<u32>(ctx, p + 628, 0);
    st<u32>(ctx, p + 632, 0);
    st_f(ctx, p + 636, 1.0f);
    st_f(ctx, p + 640, 1.0f);
    st<u16>(ctx, p + 648, 0);
    st<u16>(ctx, p + 650, 0);
    st<u8>(ctx, p + 652, 0);
    ret(ctx, p);
}

GUEST_FUNCTION2(0x003AD8F0, 352, 0x003B3C20, 352, func_003AD8F0) {
    const u32 p = arg<0>(ctx);
    part_classes_drawable_base(ctx, p, self);
    part_classes_drawable_words(ctx, p, 0x004CE4B0);
    member_classes_4ce4b0_fields(ctx, p);
    ret(ctx, p);
}

GUEST_FUNCTION2(0x003AFEA0, 328, 0x003B61D0, 328, func_003AFEA0) {
    const u32 p = arg<0>(ctx);
    part_classes_drawable_base(ctx, p, self);
    part_classes_drawable_words(ctx, p, 0x004D01A0);
    st<u16>(ctx, p + 624, 0);
    st<u32>(ctx, p + 628, 0);
    st<u32>(ctx, p + 632, 0);
    call(ctx, func_002AC130, self, p + 640);
    ret(ctx, p);
}

// Over the DrawableBase constructor; its point stored word by word.
GUEST_FUNCTION2(0x003AD6B0, 228, 0x003B39E0, 228, func_003AD6B0) {
    FactoryCtor c(ctx);
    const u32 p = c.o;
    call(ctx, func_00303970, self, p);
    part_classes_drawable_words(ctx, p, 0x004CE4B0);
    member_classes_4ce4b0_fields(ctx, p);
    part_classes_drawable_words(ctx, p, 0x004CE570);
    st<u32>(ctx, p + 672, 0);
    st<u32>(ctx, p + 680, 0);
    st<u32>(ctx, p + 688, 0);
    st<u32>(ctx, p + 692, 0);
    st<u32>(ctx, p + 696, 0);
    st_f(ctx, p + 700, 1.0f);
}

GUEST_FUNCTION2(0x003ADBE0, 184, 0x003B3F10, 184, func_003ADBE0) {
    FactoryCtor c(ctx);
    call(ctx, func_003AD8F0, self, c.o);
    member_classes_4ce570(ctx, c.o, self);
    part_classes_drawable_words(ctx, c.o, 0x004CE630);
}

GUEST_FUNCTION2(0x003AD800, 240, 0x003B3B30, 240, func_003AD800) {
    FactoryCtor c(ctx);
    call(ctx, func_003AD8F0, self, c.o);
    member_classes_4ce570(ctx, c.o, self);
    member_classes_angles(ctx, c.o);
    part_classes_drawable_words(ctx, c.o, 0x004CE6F0);
    st<u32>(ctx, c.o + 720, DataAddr(0x004CE7A8));
}

GUEST_FUNCTION2(0x003AD5D0, 216, 0x003B3900, 216, func_003AD5D0) {
    FactoryCtor c(ctx);
    call(ctx, func_003AD6B0, self, c.o);
    part_classes_drawable_words(ctx, c.o, 0x004CE630);
    member_classes_angles(ctx, c.o);
    part_classes_drawable_words(ctx, c.o, 0x004CE3E0);
    st<u32>(ctx, c.o + 720, DataAddr(0x004CE498));
}

GUEST_FUNCTION2(0x003ADBA0, 52, 0x003B3ED0, 52, func_003ADBA0) {
    const u32 p = arg<0>(ctx);
    st<u32>(ctx, p + 16, DataAddr(0x004CE7C0));
    st_f(ctx, p + 0, 0.0f);
    st<u32>(ctx, p + 4, member_classes_minus_pi);
    st<u32>(ctx, p + 8, member_classes_pi);
    st_f(ctx, p + 12, 0.0f);
    ret(ctx, p);
}

GUEST_FUNCTION2(0x003ADE50, 184, 0x003B4180, 184, func_003ADE50) {
    FactoryCtor c(ctx);
    call(ctx, func_0038AA40, self, c.o);
    part_classes_drawable_words(ctx, c.o, EffectDrawableExt::vt[0]);
    st<u32>(ctx, c.o + 672, 0);
    st<u32>(ctx, c.o + 680, 0);
    call(ctx, func_00149480, self, c.o + 688);
    part_classes_drawable_words(ctx, c.o, 0x004D2400);
}

// The composite member, in charge of its bases when the low halfword of $a1 is not zero.
GUEST_FUNCTION2(0x003A9A50, 592, 0x003AFD80, 592, func_003A9A50) {
    FactoryCtor c(ctx, 2);
    ctor_composite_member(ctx, c.o, (u16)arg<1>(ctx) != 0, self);
}

GUEST_FUNCTION2(0x003B1C90, 104, 0x003B7FC0, 104, func_003B1C90) {
    FactoryCtor c(ctx);
    call(ctx, func_00190900, self, c.o, 6u);
    st<u32>(ctx, c.o + 0, DataAddr(0x004CCDC0));
    st<u32>(ctx, c.o + 64, DataAddr(0x004CCDE8));
    st_f(ctx, c.o + 1024, 0.0f);
    st_f(ctx, c.o + 1028, 1.0f);
    st_f(ctx, c.o + 1032, 60.0f);
    st<u32>(ctx, c.o + 1040, 0);
    st<u32>(ctx, c.o + 1044, 0);
    st<u32>(ctx, c.o + 1048, 0);
    st_f(ctx, c.o + 1052, 1.0f);
}

}  // namespace guest
