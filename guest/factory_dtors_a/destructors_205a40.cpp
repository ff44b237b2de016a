// Destructors of the factory classes at guest 0x205A40 up to 0x208140: the classes over a base
// with parts, the six-part composite class and its two subclasses, the common-part holders, and
// the RenderStateGroup member.
#include "guest/drawables/drawables.h"
#include "guest/factory_dtors_a/factory_dtors_a.h"

namespace guest {

GUEST_DECLARE_EU(func_001DBC40);
GUEST_DECLARE_EU(func_001DC930);
GUEST_DECLARE_EU(func_002049E0);
GUEST_DECLARE_EU(func_001C8FD0);
GUEST_DECLARE_EU(func_0017F030);
GUEST_DECLARE_EU(func_00205FE0);
GUEST_DECLARE_EU(func_002B0E10);
GUEST_DECLARE2(func_002B1020, 0x002B1020, 0x002B3F70);
GUEST_DECLARE2(func_002B13D0, 0x002B13D0, 0x002B4320);
GUEST_DECLARE_EU(func_002A76F0);

namespace {
// The CompactObjectBase subclass 0x4CEAF0, a member at +352 whose virtual bases lie 16 bytes on.
constexpr CompactObjectBase::Level dtors_205a40_composite_member = {
    0x004CEAF0, 0x004CEB04, 0x004CEB18, 0x004CEB58, 0x004CEBFC, 0x004CEBD8, 0x004CEC44, 0x004CEB84, 0x004CEB98,
    432,        464,        752};
constexpr u32 dtors_205a40_effect_member = 0x004CED40;

// A class over a base with one CommonPart at +384, destroyed out of line.
void dtors_205a40_common_base(GuestContext* ctx, u32 o, u32 v, u32 base, u32 ra) {
    dtor_own(ctx, o, v);
    dtor_level(ctx, o, base, ra);
    call(ctx, func_001ED9E0, dtor_ra(ctx, ra), o + 384, -1);
    stage_factory_object_call(ctx, o, ra);
}
// A subclass of the six-part composite class: its table, the empty middle level, the base's destructor.
void dtors_205a40_composite_subclass(GuestContext* ctx, u32 o, u32 v, u32 ra) {
    dtor_own(ctx, o, v);
    dtor_own(ctx, o, 0x004D50F0);
    call(ctx, func_00205FE0, dtor_ra(ctx, ra), o, 0u);
}
// A class with its own level, its CommonPart at +384 and the root.
void dtors_205a40_one_common_part(GuestContext* ctx, u32 o, u32 v, u32 ra) {
    dtor_level(ctx, o, v, ra);
    stage_common_part(ctx, o + 384, ra);
    stage_factory_object(ctx, o, ra);
}
}  // namespace

GUEST_FUNCTION_EU(0x00205A40, 180, func_00205A40) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_own(ctx, d.o, 0x004D2850);
    dtor_level(ctx, d.o, 0x004D2EF0, self);
    call(ctx, func_001DBC40, dtor_ra(ctx, self), d.o + 1536, -1);
    call(ctx, func_001DC930, dtor_ra(ctx, self), d.o + 352, -1);
    stage_factory_object_call(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00205B00, 168, func_00205B00) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_205a40_common_base(ctx, d.o, 0x004D28D0, 0x004D5680, self);
}

GUEST_FUNCTION_EU(0x00205BB0, 168, func_00205BB0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_205a40_common_base(ctx, d.o, 0x004D2950, 0x004D5780, self);
}

GUEST_FUNCTION_EU(0x00205C60, 168, func_00205C60) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_205a40_common_base(ctx, d.o, 0x004D29D0, 0x004D5700, self);
}

GUEST_FUNCTION_EU(0x00205D10, 564, func_00205D10) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_own(ctx, d.o, 0x004D2A50);
    stage_ext_part(ctx, d.o + 4800, self);
    stage_common_part(ctx, d.o + 3392, self);
    dtor_level(ctx, d.o, 0x004D5800, self);
    call(ctx, func_00189A30, dtor_ra(ctx, self), d.o + 1792, -1);
    call(ctx, func_001ED9E0, dtor_ra(ctx, self), d.o + 384, -1);
    stage_factory_object_call(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00205F50, 136, func_00205F50) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_205a40_composite_subclass(ctx, d.o, 0x004D2AD0, self);
}

// Entered at +0x420 at the null test of the part stage at +1616 ($a0 = the part), and at +0x620
// in the FactoryObject stage, where its first table is completed from $v1 (0x4D0000 on the main
// path) before its store.
GUEST_FUNCTION_EU(0x00205FE0, 1728, func_00205FE0) {
    const bool at_420 = entry == self + 0x420, at_620 = entry == self + 0x620;
    FactoryDtor d(ctx, self, entry, at_420 || at_620);
    const u32 o = d.o;
    if (at_620) {
        st<u32>(ctx, o + 144, reg(ctx, V1) + (FactoryObject::vt_factory - 0x004D0000));
        st<u32>(ctx, o + 172, FactoryObject::vt_factory_second);
        stage_factory_object_from_release(ctx, o, self);
        return;
    }
    if (at_420) {
        const u32 p = reg(ctx, A0);
        if (p != 0) stage_element_part(ctx, p, self);
    } else {
        if (o == 0) return;
        dtor_level(ctx, o, 0x004D7D90, self);
        stage_element_part(ctx, o + 6960, self);
        stage_element_part(ctx, o + 5696, self);
        stage_ext_part(ctx, o + 4096, self);
        stage_compact_part(ctx, o + 2880, self);
        stage_element_part(ctx, o + 1616, self);
    }
    stage_element_part(ctx, o + 352, self);
    stage_factory_object(ctx, o, self);
}
GUEST_ENTRY_EU(0x00206400, func_00205FE0);
GUEST_ENTRY_EU(0x00206600, func_00205FE0);

GUEST_FUNCTION_EU(0x002066A0, 136, func_002066A0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_205a40_composite_subclass(ctx, d.o, 0x004D2B60, self);
}

GUEST_FUNCTION_EU(0x00206730, 320, func_00206730) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D2BF0, self);
    drawable_words(ctx, d.o + 352, 0x004D2400);
    call(ctx, func_002049E0, dtor_ra(ctx, self), d.o + 352, 0u);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00206870, 320, func_00206870) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D2C70, self);
    drawable_words(ctx, d.o + 352, EffectDrawableExt::vt[0]);
    call(ctx, func_001C8FD0, dtor_ra(ctx, self), d.o + 352, 0u);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x002069B0, 624, func_002069B0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D2CF0, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00206C20, 1008, func_00206C20) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D2D70, self);
    for (s32 n = 5184; n >= 384; n -= 1600) stage_ext_part(ctx, d.o + n, self);  // no poll: the class's four parts
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00207010, 432, func_00207010) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_205a40_one_common_part(ctx, d.o, 0x004D2DF0, self);
}

// Entered at +0x40 in the stage of the CommonPart at +14656 right after its body call, and at
// +0x840 in the stage of the CommonPartExt at +384, where its tenth word is completed from $v1
// (0x4D0000 on the main path), after the store of $a1 as its ninth; $a0 is the part for its body.
GUEST_FUNCTION_EU(0x002071C0, 2352, func_002071C0) {
    const bool at_40 = entry == self + 0x40, at_840 = entry == self + 0x840;
    FactoryDtor d(ctx, self, entry, at_40 || at_840);
    const u32 o = d.o;
    if (at_840) {
        const u32 p = o + 384, tenth = reg(ctx, V1) + (CommonPartExt::level.v1288 - 0x004D0000);
        st<u32>(ctx, p + 1212, reg(ctx, A1));
        st<u32>(ctx, p + 1288, tenth);
        common_offset_word(ctx, p, CommonPartExt::root);
        ext_part_rest(ctx, p, reg(ctx, A0), self);
        stage_factory_object(ctx, o, self);
        return;
    }
    s32 next = 14656;
    if (at_40) {
        call(ctx, func_001849F0, dtor_ra(ctx, self), o + 14656, 0u);
        call(ctx, func_0013B950, dtor_ra(ctx, self), o + 14656 + CommonPart::root, 0u);
        next = 14656 - 1408;
    } else {
        if (o == 0) return;
        dtor_level(ctx, o, 0x004D2E70, self);
    }
    for (s32 n = next; n >= 1984; n -= 1408) stage_common_part(ctx, o + n, self);  // no poll: the class's ten parts
    stage_ext_part(ctx, o + 384, self);
    stage_factory_object(ctx, o, self);
}
GUEST_ENTRY_EU(0x00207200, func_002071C0);
GUEST_ENTRY_EU(0x00207A00, func_002071C0);

// Entered at +0x110 inside the member stage at +352, at the load of the member's RootObject
// through its ElementList ($t1), before the store of $t3 there; $t2 is the VertexStream's word,
// $t0 and $a3 the high half of the two words after it, $a0 the member.
GUEST_FUNCTION_EU(0x00207AF0, 572, func_00207AF0) {
    const bool inner = entry == self + 0x110;
    FactoryDtor d(ctx, self, entry, inner);
    const u32 o = d.o;
    u32 m = o + 352;
    if (inner) {
        m = reg(ctx, A0);
        const CompactObjectBase::Level& l = dtors_205a40_composite_member;
        const u32 list = reg(ctx, T1);
        const u32 root = ElementList::root.get(ctx, list);
        st<u32>(ctx, root + 16, reg(ctx, T3));
        const u32 stream = CompactObjectBase::vertex_stream_ptr.get(ctx, m);
        st<u32>(ctx, stream + 144, reg(ctx, T2));
        st<u32>(ctx, m + 236, reg(ctx, T0) + (l.v236 - 0x004D0000));
        st<u32>(ctx, m + 312, reg(ctx, A3) + (l.v312 - 0x004D0000));
        st<u32>(ctx, root + 20, m + l.root_at - root);
        st<u32>(ctx, list + 280, m + l.list_at - list);
        const u32 stream_again = CompactObjectBase::vertex_stream_ptr.get(ctx, m);
        st<u32>(ctx, stream_again + 416, m + l.stream_at - stream_again);
    } else {
        if (o == 0) return;
        dtor_level(ctx, o, 0x004D2EF0, self);
        node_words(ctx, o + 1536, dtors_205a40_effect_member);
        part_body(ctx, o + 1536, self);
        call(ctx, func_0017F030, dtor_ra(ctx, self), o + 1536, 0u);
        compact_words(ctx, m, dtors_205a40_composite_member);
    }
    call(ctx, func_001B3370, dtor_ra(ctx, self), m, 0u);
    call(ctx, func_002A2540, dtor_ra(ctx, self), m + 752, 0u);
    call(ctx, func_00150190, dtor_ra(ctx, self), m + 464, 0u);
    call(ctx, func_0013B950, dtor_ra(ctx, self), m + 432, 0u);
    stage_factory_object(ctx, o, self);
}
GUEST_ENTRY_EU(0x00207C00, func_00207AF0);

GUEST_FUNCTION_EU(0x00207D30, 432, func_00207D30) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_205a40_one_common_part(ctx, d.o, 0x004D2F70, self);
}

// Entered at +0x120 in the FactoryObject stage, at its release call.
GUEST_FUNCTION_EU(0x00207EE0, 428, func_00207EE0) {
    const bool inner = entry == self + 0x120;
    FactoryDtor d(ctx, self, entry, inner);
    const u32 o = d.o;
    if (inner) {
        stage_factory_object_from_release(ctx, o, self);
        return;
    }
    if (o == 0) return;
    dtor_level(ctx, o, 0x004D2FF0, self);
    stage_grouped_part(ctx, o + 384, self);
    stage_factory_object(ctx, o, self);
}
GUEST_ENTRY_EU(0x00208000, func_00207EE0);

// RenderStateGroup: two FRAME packets, the blend and test packet subclasses, the state packet.
GUEST_FUNCTION_EU(0x00208090, 176, func_00208090) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    call(ctx, func_002B0E10, dtor_ra(ctx, self), d.o + 272, -1);
    call(ctx, func_002B0E10, dtor_ra(ctx, self), d.o + 224, -1);
    st<u32>(ctx, d.o + 136, BlendStatePart::vt_part);
    call(ctx, func_002B1020, dtor_ra(ctx, self), d.o + 128, 0u);
    st<u32>(ctx, d.o + 88, TestStatePart::vt_part);
    call(ctx, func_002B13D0, dtor_ra(ctx, self), d.o + 80, 0u);
    call(ctx, func_002A76F0, dtor_ra(ctx, self), d.o, -1);
}

}  // namespace guest
