// More factory classes with drawable and NodeDrawable parts: classes with fields only, one part
// with fields of its own, common parts before a member, and parts with a particle element as
// their second base.
#include "guest/factory_ctors_c/factory_ctors_c.h"

namespace guest {

GUEST_DECLARE2(func_001B4EB0, 0x001B4EB0, 0x001B62E0);  // the factory fields' reset
GUEST_DECLARE2(func_00303970, 0x00303970, 0x00308830);  // DrawableBase constructor
GUEST_DECLARE2(func_00394970, 0x00394970, 0x0039ACA0);  // the 0x4CE960 drawable class
GUEST_DECLARE2(func_00183140, 0x00183140, 0x00184080);  // the 0x4D1850 NodeDrawable class
GUEST_DECLARE2(func_00183640, 0x00183640, 0x00184580);  // NodeDrawable constructor
GUEST_DECLARE2(func_001918C0, 0x001918C0, 0x00192800);  // the 0x4CCFC0 particle element
GUEST_DECLARE2(func_003AFEA0, 0x003AFEA0, 0x003B61D0);  // the 0x4D01A0 drawable member
GUEST_DECLARE2(func_003B1C90, 0x003B1C90, 0x003B7FC0);  // the 0x4CCDC0 particle element

namespace {
constexpr f32 drawable_b_ten = 10.0f;

// A part's seven words: the NodeDrawable layout's five (family w), then +688 and +752.
void drawable_b_two_base_words(GuestContext* ctx, u32 p, DataAddr w, DataAddr w688, DataAddr w752) {
    part_classes_node_words(ctx, p, w);
    st<u32>(ctx, p + 688, w688);
    st<u32>(ctx, p + 752, w752);
}
// The two-base part (the 0x4D1850 class and the particle element at +688), its words and its four
// fields (the third 1.0 when `one`).
void drawable_b_two_base(GuestContext* ctx, u32 p, DataAddr w, DataAddr w688, DataAddr w752, bool one, u32 ra) {
    call(ctx, func_00183140, ra, p);
    call(ctx, func_001918C0, ra, p + 688);
    drawable_b_two_base_words(ctx, p, w, w688, w752);
    st<u32>(ctx, p + 1184, 0);
    st<u32>(ctx, p + 1188, 0);
    st_f(ctx, p + 1192, one ? 1.0f : 0.0f);
    st<u32>(ctx, p + 1196, 0);
}
void drawable_b_part_4d0470(GuestContext* ctx, u32 p, u32 ra) {
    drawable_b_two_base(ctx, p, 0x004D0470, 0x004D0540, 0x004D0568, false, ra);
}
void drawable_b_part_4d0330(GuestContext* ctx, u32 p, u32 ra) {
    drawable_b_two_base(ctx, p, 0x004D0330, 0x004D0400, 0x004D0428, true, ra);
}
// ext CommonPartExt parts from +384, then n CommonParts, then the 0x4CF5D0 member over the
// 0x4D01A0 one.
void drawable_b_parts_member(GuestContext* ctx, u32 o, u32 ext, u32 n, u32 ra) {
    u32 at = 384;
    for (u32 k = 0; k < ext; ++k, at += 1600) ctor_ext_part(ctx, o + at, 8, ra);  // no poll: the class's parts
    for (u32 k = 0; k < n; ++k, at += 1408) ctor_common_part(ctx, o + at, 8, ra);  // no poll: the class's parts
    call(ctx, func_003AFEA0, ra, o + at);
    part_classes_drawable_words(ctx, o + at, 0x004CF5D0);
}
// The drawable part over the DrawableBase with the family w.
void drawable_b_drawable(GuestContext* ctx, u32 p, DataAddr w, u32 ra) {
    call(ctx, func_00303970, ra, p);
    part_classes_drawable_words(ctx, p, w);
}
// The NodeDrawable part over the 0x4D1850 class with the family w.
void drawable_b_node_1850(GuestContext* ctx, u32 p, DataAddr w, u32 ra) {
    call(ctx, func_00183140, ra, p);
    part_classes_node_words(ctx, p, w);
}
}  // namespace

// The factory fields, set here and again (with the rest) by their reset.
GUEST_FUNCTION2(0x003AE2A0, 260, 0x003B45D0, 260, func_003AE2A0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, ScheduledObject::vt_scheduled, self);
    st<u32>(ctx, c.o + 352, 0);
    st<u32>(ctx, c.o + 364, 0);
    st<u16>(ctx, c.o + 376, 0xFFFF);
    call(ctx, func_001B4EB0, self, c.o);
}

GUEST_FUNCTION2(0x003AE3B0, 436, 0x003B46E0, 436, func_003AE3B0) {
    FactoryCtor c(ctx, 2);
    ctor_start(ctx, c.o, 0x004CB390, self);
    const u32 p = c.o + 352;
    drawable_b_drawable(ctx, p, 0x004CDEB0, self);
    st<u32>(ctx, p + 624, 0);
    st<u32>(ctx, p + 628, 0);
    st<u16>(ctx, p + 632, 0);
    st<u16>(ctx, p + 634, 0);
    st<u8>(ctx, p + 636, 0);
    st<u8>(ctx, p + 637, 0);
    call(ctx, func_0013E630, self, p + 640, 0.0f, 1.0f, 0.0f, 1.0f);
    call(ctx, func_0013E630, self, p + 656, -drawable_b_ten, -drawable_b_ten, -drawable_b_ten, 1.0f);
    call(ctx, func_0013E630, self, p + 672, drawable_b_ten, drawable_b_ten, drawable_b_ten, 1.0f);
    st<u32>(ctx, p + 688, 0);
}

GUEST_FUNCTION2(0x003AF4F0, 356, 0x003B5820, 356, func_003AF4F0) {
    FactoryCtor c(ctx, 2);
    ctor_start(ctx, c.o, 0x004CBA10, self);
    drawable_classes_part_4ce8a0(ctx, c.o + 352, self);
}

GUEST_FUNCTION2(0x003AF660, 328, 0x003B5990, 328, func_003AF660) {
    FactoryCtor c(ctx, 2);
    ctor_start(ctx, c.o, 0x004CBB90, self);
    drawable_b_node_1850(ctx, c.o + 352, 0x004CF1E0, self);
    st<u32>(ctx, c.o + 352 + 688, 0);
    st_f(ctx, c.o + 352 + 772, 1.0f);
}

GUEST_FUNCTION2(0x003AF7B0, 1776, 0x003B5AE0, 1776, func_003AF7B0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004CC010, self);
    drawable_b_parts_member(ctx, c.o, 4, 4, self);
}

GUEST_FUNCTION2(0x003B05D0, 1096, 0x003B6900, 1096, func_003B05D0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004CBD90, self);
    for (u32 at = 384; at < 6784; at += 1600) ctor_ext_part(ctx, c.o + at, 8, self);  // no poll: four parts
    const u32 p = c.o + 6784;
    call(ctx, func_00183640, self, p);
    part_classes_node_words(ctx, p, 0x004CF440);
    call(ctx, func_00149480, self, p + 624);
    st<u32>(ctx, p + 640, 0);
    st<u32>(ctx, p + 644, 0);
    st_f(ctx, p + 648, 1.0f);
    st<u32>(ctx, p + 652, 0);
    st<u16>(ctx, p + 656, 0);
    st<u16>(ctx, p + 658, 0);
    st<u8>(ctx, p + 660, 0);
}

GUEST_FUNCTION2(0x003B0A20, 352, 0x003B6D50, 352, func_003B0A20) {
    FactoryCtor c(ctx, 2);
    ctor_start(ctx, c.o, 0x004CBE10, self);
    const u32 p = c.o + 352;
    drawable_b_drawable(ctx, p, 0x004CF510, self);
    st<u32>(ctx, p + 624, 0);
    st<u32>(ctx, p + 628, 0);
    st<u32>(ctx, p + 632, 0);
    st_f(ctx, p + 636, 1.0f);
    st<u16>(ctx, p + 640, 0);
    st<u16>(ctx, p + 642, 0);
    st<u8>(ctx, p + 644, 0);
    st<u32>(ctx, p + 648, 0);
}

GUEST_FUNCTION2(0x003B12D0, 1056, 0x003B7600, 1056, func_003B12D0) {
    FactoryCtor c(ctx, 4);
    ctor_start(ctx, c.o, 0x004CC090, self);
    drawable_b_parts_member(ctx, c.o, 2, 2, self);
}

GUEST_FUNCTION2(0x003B1960, 336, 0x003B7C90, 336, func_003B1960) {
    FactoryCtor c(ctx, 2);
    ctor_start(ctx, c.o, 0x004CC190, self);
    const u32 p = c.o + 352;
    drawable_b_node_1850(ctx, p, 0x004CF690, self);
    st<u32>(ctx, p + 688, 0);
    st<u32>(ctx, p + 692, 0);
    st<u32>(ctx, p + 696, 0);
    call(ctx, func_00183610, self, p + 704);
}

// The part is one of the class's bases: built under the FactoryObject tables, then the class's
// tables and its own seven words over the part's.
GUEST_FUNCTION2(0x003B1AB0, 472, 0x003B7DE0, 472, func_003B1AB0) {
    FactoryCtor c(ctx, 2);
    ctor_factory_object(ctx, c.o, self);
    const u32 p = c.o + 352;
    call(ctx, func_00183140, self, p);
    call(ctx, func_003B1C90, self, p + 688);
    drawable_b_two_base_words(ctx, p, 0x004CFD20, 0x004CFDF0, 0x004CFE18);
    st<u32>(ctx, p + 1744, 0);
    st<u32>(ctx, p + 1748, 0);
    st<u32>(ctx, p + 1752, 0);
    call(ctx, func_00149480, self, p + 1760);
    call(ctx, func_00149480, self, p + 1776);
    call(ctx, func_00149480, self, p + 1792);
    ctor_own(ctx, c.o, 0x004CC3A0);
    drawable_b_two_base_words(ctx, p, 0x004CC420, 0x004CC4F0, 0x004CC518);
    st<u32>(ctx, c.o + 2160, 0);
}

GUEST_FUNCTION2(0x003B20E0, 320, 0x003B8410, 320, func_003B20E0) {
    FactoryCtor c(ctx, 2);
    ctor_start(ctx, c.o, 0x004CC310, self);
    call(ctx, func_00183640, self, c.o + 352);
    part_classes_node_words(ctx, c.o + 352, 0x004CFC50);
    st<u32>(ctx, c.o + 976, 0);
}

GUEST_FUNCTION2(0x003B2220, 352, 0x003B8550, 352, func_003B2220) {
    FactoryCtor c(ctx, 2);
    ctor_start(ctx, c.o, 0x004CBA90, self);
    const u32 p = c.o + 352;
    drawable_b_drawable(ctx, p, 0x004CE320, self);
    st<u32>(ctx, p + 624, 0);
    st<u32>(ctx, p + 628, 0);
    st<u16>(ctx, p + 632, 0);
    st<u16>(ctx, p + 634, 0);
    st<u8>(ctx, p + 636, 0);
    for (u32 at = 640; at <= 652; at += 4) st<u32>(ctx, p + at, 0);  // no poll: four words
}

GUEST_FUNCTION2(0x003B2380, 240, 0x003B86B0, 240, func_003B2380) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004CC550, self);
    st<u32>(ctx, c.o + 352, 0);
}

GUEST_FUNCTION2(0x003B2470, 240, 0x003B87A0, 240, func_003B2470) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004CC5D0, self);
    st<u32>(ctx, c.o + 352, 0);
}

GUEST_FUNCTION2(0x003B2B80, 656, 0x003B8EB0, 656, func_003B2B80) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004CCA50, self);
    drawable_b_part_4d0470(ctx, c.o + 352, self);
    drawable_b_part_4d0330(ctx, c.o + 1552, self);
    drawable_classes_node_part(ctx, c.o + 2752, 0x004D0260, self);
    drawable_classes_node_part(ctx, c.o + 3392, 0x004D00D0, self);
}

GUEST_FUNCTION2(0x003B2E10, 668, 0x003B9140, 668, func_003B2E10) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004CCAD0, self);
    drawable_b_part_4d0470(ctx, c.o + 352, self);
    drawable_b_part_4d0330(ctx, c.o + 1552, self);
    drawable_classes_node_part(ctx, c.o + 2752, 0x004D0260, self);
    drawable_classes_part_4d01a0(ctx, c.o + 3392, self);
}

GUEST_FUNCTION2(0x003B30B0, 544, 0x003B93E0, 544, func_003B30B0) {
    FactoryCtor c(ctx, 3);
    ctor_start(ctx, c.o, 0x004CCB50, self);
    drawable_b_part_4d0470(ctx, c.o + 352, self);
    drawable_classes_node_part(ctx, c.o + 1552, 0x004D0260, self);
    drawable_classes_part_4d01a0(ctx, c.o + 2192, self);
}

}  // namespace guest
