// Destructors of the factory classes with tables 0x4D44F0 to 0x4D4E70 (guest 0x20DF60 up to
// 0x20FF90): holders of one drawable member, their derived classes, and part holders.
#include "guest/drawables/drawables.h"
#include "guest/factory_dtors_a/factory_dtors_a.h"

namespace guest {

GUEST_DECLARE_EU(func_001C8FD0);
GUEST_DECLARE_EU(func_001843C0);
GUEST_DECLARE_EU(func_00185CA0);
GUEST_DECLARE_EU(func_00186260);
GUEST_DECLARE_EU(func_00185BD0);
GUEST_DECLARE_EU(func_001DC840);
GUEST_DECLARE_EU(func_001DCF40);

namespace {
// A DrawableBase-layout member at m of class W: its five words, its body where its level has one,
// then its base class's destructor with 0.
void dtors_20df60_member(GuestContext* ctx, u32 m, u32 w, bool body, GuestFunction base, u32 ra) {
    drawable_words(ctx, m, w);
    if (body) part_body(ctx, m, ra);
    call(ctx, base, dtor_ra(ctx, ra), m, 0u);
}
// One member at +352, inline.
void dtors_20df60_member_holder(GuestContext* ctx, u32 o, u32 v, u32 w, bool body, GuestFunction base, u32 ra) {
    dtor_level(ctx, o, v, ra);
    dtors_20df60_member(ctx, o + 352, w, body, base, ra);
    stage_factory_object(ctx, o, ra);
}
// A derived class of a member holder: both tables, the base's release call, the member out of line.
void dtors_20df60_derived(GuestContext* ctx, u32 o, u32 v, u32 base, GuestFunction member, u32 ra) {
    dtor_own(ctx, o, v);
    dtor_level(ctx, o, base, ra);
    call(ctx, member, dtor_ra(ctx, ra), o + 352, -1);
    stage_factory_object_call(ctx, o, ra);
}
void dtors_20df60_common_parts(GuestContext* ctx, u32 o, u32 v, u32 from, u32 ra) {
    dtor_level(ctx, o, v, ra);
    for (s32 n = from; n >= 384; n -= 1408) stage_common_part(ctx, o + n, ra);  // no poll: a class's few parts
    stage_factory_object(ctx, o, ra);
}
}  // namespace

GUEST_FUNCTION_EU(0x0020DF60, 168, func_0020DF60) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o != 0) dtors_20df60_derived(ctx, d.o, 0x004D44F0, 0x004D7090, func_001DCF40, self);
}

GUEST_FUNCTION_EU(0x0020E010, 1088, func_0020E010) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D4570, self);
    dtors_20df60_member(ctx, d.o + 6016, EffectDrawableExt::vt[0], false, func_001C8FD0, self);
    for (s32 n = 4608; n >= 384; n -= 1408) stage_common_part(ctx, d.o + n, self);  // no poll: the class's four parts
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0020E450, 624, func_0020E450) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20df60_common_parts(ctx, d.o, 0x004D45F0, 1792, self);
}

GUEST_FUNCTION_EU(0x0020E6C0, 340, func_0020E6C0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20df60_member_holder(ctx, d.o, 0x004D4670, 0x004CEEE0, true, func_001C8FD0, self);
}

GUEST_FUNCTION_EU(0x0020E820, 1008, func_0020E820) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D46F0, self);
    stage_common_part(ctx, d.o + 4992, self);
    stage_ext_part(ctx, d.o + 3392, self);
    stage_ext_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0020EC10, 168, func_0020EC10) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o != 0) dtors_20df60_derived(ctx, d.o, 0x004D4770, 0x004D4870, func_00185BD0, self);
}

GUEST_FUNCTION_EU(0x0020ECC0, 168, func_0020ECC0) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o != 0) dtors_20df60_derived(ctx, d.o, 0x004D47F0, 0x004D4870, func_00185BD0, self);
}

// Entered at +0x90 with the member's last word in $v0 (its store at +848, then the FactoryObject
// stage; the member's base is not destroyed), and at +0xC0 at the DrawPart stage of the
// FactoryObject stage.
GUEST_FUNCTION_EU(0x0020ED70, 320, func_0020ED70) {
    const bool at_90 = entry == self + 0x90, at_c0 = entry == self + 0xC0;
    FactoryDtor d(ctx, self, entry, at_90 || at_c0);
    const u32 o = d.o;
    if (at_90) {
        st<u32>(ctx, o + 848, reg(ctx, V0));
        stage_factory_object(ctx, o, self);
        return;
    }
    if (at_c0) {
        FactoryObject::vtable_second.set(ctx, o, ClockNode::vt_node);
        vcall(ctx, o + FactoryObject::second, 12, 20, dtor_ra(ctx, self));
        FactoryObject::vtable_second.set(ctx, o, ClockNode::vt_link);
        call(ctx, func_002409D0, dtor_ra(ctx, self), o, 0u);
        return;
    }
    if (o != 0) dtors_20df60_member_holder(ctx, o, 0x004D4870, BillboardSprayEmitter::vt[0], false, func_00186260, self);
}
GUEST_ENTRY_EU(0x0020EE00, func_0020ED70);
GUEST_ENTRY_EU(0x0020EE30, func_0020ED70);

GUEST_FUNCTION_EU(0x0020EEB0, 168, func_0020EEB0) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o != 0) dtors_20df60_derived(ctx, d.o, 0x004D48F0, 0x004D49F0, func_001DC840, self);
}

GUEST_FUNCTION_EU(0x0020EF60, 168, func_0020EF60) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o != 0) dtors_20df60_derived(ctx, d.o, 0x004D4970, 0x004D49F0, func_001DC840, self);
}

GUEST_FUNCTION_EU(0x0020F010, 320, func_0020F010) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20df60_member_holder(ctx, d.o, 0x004D49F0, 0x004CE7E0, false, func_00185CA0, self);
}

GUEST_FUNCTION_EU(0x0020F150, 168, func_0020F150) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o != 0) dtors_20df60_derived(ctx, d.o, 0x004D4A70, 0x004D4B70, func_00186260, self);
}

GUEST_FUNCTION_EU(0x0020F200, 168, func_0020F200) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o != 0) dtors_20df60_derived(ctx, d.o, 0x004D4AF0, 0x004D4B70, func_00186260, self);
}

GUEST_FUNCTION_EU(0x0020F2B0, 320, func_0020F2B0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20df60_member_holder(ctx, d.o, 0x004D4B70, BillboardStreamEmitter::vt[0], false, func_00185CA0, self);
}

GUEST_FUNCTION_EU(0x0020F3F0, 340, func_0020F3F0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20df60_member_holder(ctx, d.o, 0x004D4BF0, BillboardEmitter::vt[0], true, func_001843C0, self);
}

GUEST_FUNCTION_EU(0x0020F550, 340, func_0020F550) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20df60_member_holder(ctx, d.o, 0x004D4C70, BillboardEmitter::vt[0], true, func_001843C0, self);
}

// Entered at +0x150 at the body call of the ElementPart at +1520, the part in $a0.
GUEST_FUNCTION_EU(0x0020F6B0, 860, func_0020F6B0) {
    const bool inner = entry == self + 0x150;
    FactoryDtor d(ctx, self, entry, inner);
    const u32 o = d.o;
    if (inner) {
        element_part_rest(ctx, o + 1520, reg(ctx, A0), self);
    } else {
        if (o == 0) return;
        dtor_level(ctx, o, 0x004D4CF0, self);
        dtors_20df60_member(ctx, o + 2784, BillboardStreamEmitter::vt[0], false, func_00185CA0, self);
        stage_element_part(ctx, o + 1520, self);
    }
    stage_compact_part(ctx, o + 352, self);
    stage_factory_object(ctx, o, self);
}
GUEST_ENTRY_EU(0x0020F800, func_0020F6B0);

GUEST_FUNCTION_EU(0x0020FA10, 340, func_0020FA10) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20df60_member_holder(ctx, d.o, 0x004D4D70, BillboardEmitter::vt[0], true, func_001843C0, self);
}

GUEST_FUNCTION_EU(0x0020FB70, 624, func_0020FB70) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20df60_common_parts(ctx, d.o, 0x004D4DF0, 1792, self);
}

GUEST_FUNCTION_EU(0x0020FDE0, 432, func_0020FDE0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20df60_common_parts(ctx, d.o, 0x004D4E70, 384, self);
}

}  // namespace guest
