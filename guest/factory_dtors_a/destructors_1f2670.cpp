// Destructors of the scheduled-object holders, the composite element holders and the drawable
// member classes they embed (guest 0x1F2670 and 0x203BE0 up to 0x205A40).
#include "guest/drawables/drawables.h"
#include "guest/factory_dtors_a/factory_dtors_a.h"

namespace guest {

GUEST_DECLARE_EU(func_001B1080);  // ScheduledObject destructor, the array's element destructor
GUEST_DECLARE_EU(func_001DC1B0);
GUEST_DECLARE_EU(func_001DC640);
GUEST_DECLARE_EU(func_001DC750);
GUEST_DECLARE_EU(func_001DC570);
GUEST_DECLARE_EU(func_001DC2C0);
GUEST_DECLARE_EU(func_001C8FD0);
GUEST_DECLARE_EU(func_001843C0);
GUEST_DECLARE2(func_0014A2A0, 0x0014A2A0, 0x0014A4A0);
GUEST_DECLARE_EU(func_001DBC40);
GUEST_DECLARE_EU(func_00204910);
GUEST_DECLARE_EU(func_002049E0);

namespace {
constexpr u32 dtors_1f2670_scheduled_set = 0x004CD5A0;
constexpr u32 dtors_1f2670_member_a = 0x004D2400;

// The ScheduledObject-set level: its release call, its four scheduled objects, the root.
void dtors_1f2670_scheduled_set_stages(GuestContext* ctx, u32 o, u32 v, u32 ra) {
    dtor_own(ctx, o, v);
    dtor_level(ctx, o, dtors_1f2670_scheduled_set, ra);
    stage_array(ctx, o + 352, 0x001B1080, 400, 4, ra);
    stage_factory_object(ctx, o, ra);
}

// A second-base member of the 0x4CE3E0 kind at +352: its six words from table W (the sixth at
// member +720), the second base's destructor, then the member's base level.
void dtors_1f2670_second_base_member(GuestContext* ctx, u32 o, u32 w, GuestFunction base, u32 ra) {
    drawable_words(ctx, o + 352, w);
    st<u32>(ctx, o + 352 + 720, w + 0xB8);
    call(ctx, func_001DC750, dtor_ra(ctx, ra), o + 1056, 0u);
    call(ctx, base, dtor_ra(ctx, ra), o + 352, 0u);
}
}  // namespace

GUEST_FUNCTION_EU(0x001F2670, 268, func_001F2670) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_own(ctx, d.o, 0x004D1DA0);
    dtor_level(ctx, d.o, ScheduledObject::vt_scheduled, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00203BE0, 292, func_00203BE0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_1f2670_scheduled_set_stages(ctx, d.o, 0x004D1E30, self);
}

// Entered at +0xF0 inside the stage of the part at +2880, at the store of its ElementList's offset
// word: $a1 = the ElementList, $v1 = the word, $v0 = where the part places its VertexStream, $a0 =
// the part for its body call.
GUEST_FUNCTION_EU(0x00203D10, 996, func_00203D10) {
    const bool inner = entry == self + 0xF0;
    FactoryDtor d(ctx, self, entry, inner);
    const u32 o = d.o;
    if (inner) {
        st<u32>(ctx, reg(ctx, A1) + 280, reg(ctx, V1));
        const u32 stream = CompactObjectBase::vertex_stream_ptr.get(ctx, o + 2880);
        st<u32>(ctx, stream + 416, reg(ctx, V0) - stream);
        element_part_rest(ctx, o + 2880, reg(ctx, A0), self);
    } else {
        if (o == 0) return;
        dtor_level(ctx, o, 0x004D1EB0, self);
        stage_element_part(ctx, o + 2880, self);
    }
    stage_element_part(ctx, o + 1616, self);
    stage_element_part(ctx, o + 352, self);
    stage_factory_object(ctx, o, self);
}
GUEST_ENTRY_EU(0x00203E00, func_00203D10);

GUEST_FUNCTION_EU(0x00204100, 292, func_00204100) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_1f2670_scheduled_set_stages(ctx, d.o, 0x004D1F40, self);
}

GUEST_FUNCTION_EU(0x00204230, 292, func_00204230) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_1f2670_scheduled_set_stages(ctx, d.o, 0x004D1FC0, self);
}

GUEST_FUNCTION_EU(0x00204360, 292, func_00204360) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_1f2670_scheduled_set_stages(ctx, d.o, 0x004D2040, self);
}

GUEST_FUNCTION_EU(0x00204490, 152, func_00204490) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtor_own(ctx, d.o, 0x004D20C0);
    dtor_own(ctx, d.o, 0x004D21C0);
    call(ctx, func_001DC1B0, dtor_ra(ctx, self), d.o + 352, -1);
    stage_factory_object_call(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00204530, 152, func_00204530) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtor_own(ctx, d.o, 0x004D2140);
    dtor_own(ctx, d.o, 0x004D2240);
    call(ctx, func_001DC640, dtor_ra(ctx, self), d.o + 352, -1);
    stage_factory_object_call(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x002045D0, 328, func_002045D0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_own(ctx, d.o, 0x004D21C0);
    dtors_1f2670_second_base_member(ctx, d.o, 0x004CE3E0, func_001DC570, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00204720, 328, func_00204720) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_own(ctx, d.o, 0x004D2240);
    dtors_1f2670_second_base_member(ctx, d.o, 0x004CE6F0, func_001DC2C0, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00204870, 152, func_00204870) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtor_own(ctx, d.o, 0x004D22C0);
    dtor_own(ctx, d.o, 0x004D2540);
    call(ctx, func_00204910, dtor_ra(ctx, self), d.o + 352, -1);
    stage_factory_object_call(ctx, d.o, self);
}

// The drawable member classes: their tables lie at +8, +104, +160, +320 and +496.
GUEST_FUNCTION_EU(0x00204910, 208, func_00204910) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    drawable_words(ctx, d.o, dtors_1f2670_member_a);
    drawable_words(ctx, d.o, EffectDrawableExt::vt[0]);
    call(ctx, func_001C8FD0, dtor_ra(ctx, self), d.o, 0u);
}

GUEST_FUNCTION_EU(0x002049E0, 228, func_002049E0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    drawable_words(ctx, d.o, EffectDrawableExt::vt[0]);
    drawable_words(ctx, d.o, ParticleField::vt[0]);
    part_body(ctx, d.o, self);
    call(ctx, func_001843C0, dtor_ra(ctx, self), d.o, 0u);
}

GUEST_FUNCTION_EU(0x00204AD0, 152, func_00204AD0) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtor_own(ctx, d.o, 0x004D24C0);
    dtor_own(ctx, d.o, 0x004D25C0);
    call(ctx, func_002049E0, dtor_ra(ctx, self), d.o + 352, -1);
    stage_factory_object_call(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00204B70, 300, func_00204B70) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_own(ctx, d.o, 0x004D2540);
    drawable_words(ctx, d.o + 352, dtors_1f2670_member_a);
    call(ctx, func_002049E0, dtor_ra(ctx, self), d.o + 352, 0u);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00204CA0, 300, func_00204CA0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_own(ctx, d.o, 0x004D25C0);
    drawable_words(ctx, d.o + 352, EffectDrawableExt::vt[0]);
    call(ctx, func_001C8FD0, dtor_ra(ctx, self), d.o + 352, 0u);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00204DD0, 352, func_00204DD0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D2640, self);
    node_words(ctx, d.o + 352, 0x004CEC70);
    part_body(ctx, d.o + 352, self);
    call(ctx, func_0014A2A0, dtor_ra(ctx, self), d.o + 992, -1);
    call(ctx, func_001DBC40, dtor_ra(ctx, self), d.o + 352, 0u);
    stage_factory_object(ctx, d.o, self);
}

// Entered at +0xD0, in the epilogue after the reload of $ra.
GUEST_FUNCTION_EU(0x00204F30, 224, func_00204F30) {
    if (entry == self + 0xD0) return dtor_epilogue_entry(ctx);
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D26C0, self);
    dtor_level(ctx, d.o, 0x004D6680, self);
    call(ctx, func_001ED9E0, dtor_ra(ctx, self), d.o + 4160, -1);
    call(ctx, func_001EDBE0, dtor_ra(ctx, self), d.o + 2880, -1);
    call(ctx, func_001EDBE0, dtor_ra(ctx, self), d.o + 1616, -1);
    call(ctx, func_001EDBE0, dtor_ra(ctx, self), d.o + 352, -1);
    stage_factory_object_call(ctx, d.o, self);
}
GUEST_ENTRY_EU(0x00205000, func_00204F30);

GUEST_FUNCTION_EU(0x00205010, 200, func_00205010) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D2750, self);
    dtor_level(ctx, d.o, 0x004D6810, self);
    call(ctx, func_00189A30, dtor_ra(ctx, self), d.o + 1984, -1);
    call(ctx, func_00189A30, dtor_ra(ctx, self), d.o + 384, -1);
    stage_factory_object_call(ctx, d.o, self);
}

// Entered at +0x120 inside the stage of the CommonPart at +28928, at its third word ($v1 the
// word, $t2 the high half of its fifth, $a0 the part for its body call), and at +0x520 inside the
// stage of the one at +21888, at its seventh word ($a3, $a2 the seventh and eighth, $a1 and $v1 the
// high halves of the ninth and tenth).
GUEST_FUNCTION_EU(0x002050E0, 2400, func_002050E0) {
    const bool at_120 = entry == self + 0x120, at_520 = entry == self + 0x520;
    FactoryDtor d(ctx, self, entry, at_120 || at_520);
    const u32 o = d.o;
    s32 next = 30336;  // the next CommonPart stage of the class's own run
    if (at_120) {
        const u32 p = o + 28928;
        st<u32>(ctx, p + 160, reg(ctx, V1));
        st<u32>(ctx, p + 468, CommonPart::level.v468);
        st<u32>(ctx, CommonObjectBase::root_ptr.get(ctx, p) + 16, reg(ctx, T2) + 0xFB8);
        st<u32>(ctx, p + 624, CommonPart::level.v624);
        st<u32>(ctx, p + 952, CommonPart::level.v952);
        st<u32>(ctx, p + 1148, CommonPart::level.v1148);
        st<u32>(ctx, p + 1212, CommonPart::level.v1212);
        st<u32>(ctx, p + 1288, CommonPart::level.v1288);
        common_offset_word(ctx, p, CommonPart::root);
        common_part_rest(ctx, p, reg(ctx, A0), self);
        next = 28928 - 1408;
    } else if (at_520) {
        const u32 p = o + 21888;
        st<u32>(ctx, p + 952, reg(ctx, A3));
        st<u32>(ctx, p + 1148, reg(ctx, A2));
        st<u32>(ctx, p + 1212, reg(ctx, A1) + 0xF5C);
        st<u32>(ctx, p + 1288, reg(ctx, V1) + 0xF70);
        common_offset_word(ctx, p, CommonPart::root);
        common_part_rest(ctx, p, reg(ctx, A0), self);
        next = 21888 - 1408;
    } else {
        if (o == 0) return;
        dtor_own(ctx, o, 0x004D27D0);
    }
    for (s32 n = next; n >= 17664; n -= 1408) stage_common_part(ctx, o + n, self);  // no poll: the class's ten parts
    stage_ext_part(ctx, o + 16064, self);
    dtor_level(ctx, o, 0x004D2E70, self);
    for (s32 n = 14656; n >= 1984; n -= 1408) call(ctx, func_001ED9E0, dtor_ra(ctx, self), o + n, -1);  // no poll: the base's ten parts
    call(ctx, func_00189A30, dtor_ra(ctx, self), o + 384, -1);
    stage_factory_object_call(ctx, o, self);
}
GUEST_ENTRY_EU(0x00205200, func_002050E0);
GUEST_ENTRY_EU(0x00205600, func_002050E0);

}  // namespace guest
