// Destructors of the factory classes with tables 0x4D3070 to 0x4D39F0 (guest 0x208140 up to
// 0x20AC40): common-part holders with their parts inline, and classes over an intermediate base
// whose parts go out of line.
#include "guest/drawables/drawables.h"
#include "guest/factory_dtors_a/factory_dtors_a.h"

namespace guest {

GUEST_DECLARE_EU(func_002049E0);
GUEST_DECLARE_EU(func_001C8FD0);

namespace {
void dtors_208140_common_parts(GuestContext* ctx, u32 o, u32 v, u32 from, u32 ra) {
    dtor_level(ctx, o, v, ra);
    for (s32 n = from; n >= 384; n -= 1408) stage_common_part(ctx, o + n, ra);  // no poll: a class's few parts
    stage_factory_object(ctx, o, ra);
}
void dtors_208140_ext_parts(GuestContext* ctx, u32 o, u32 v, u32 from, u32 ra) {
    dtor_level(ctx, o, v, ra);
    for (s32 n = from; n >= 384; n -= 1600) stage_ext_part(ctx, o + n, ra);  // no poll: a class's few parts
    stage_factory_object(ctx, o, ra);
}
// The class over an intermediate base V': the base's release call and its parts out of line.
void dtors_208140_over_base(GuestContext* ctx, u32 o, u32 v, u32 base, u32 ra) {
    dtor_own(ctx, o, v);
    dtor_level(ctx, o, base, ra);
}
}  // namespace

GUEST_FUNCTION_EU(0x00208140, 816, func_00208140) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_208140_common_parts(ctx, d.o, 0x004D3070, 3200, self);
}

GUEST_FUNCTION_EU(0x00208470, 432, func_00208470) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_208140_common_parts(ctx, d.o, 0x004D30F0, 384, self);
}

GUEST_FUNCTION_EU(0x00208620, 432, func_00208620) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_208140_common_parts(ctx, d.o, 0x004D3170, 384, self);
}

GUEST_FUNCTION_EU(0x002087D0, 624, func_002087D0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_208140_common_parts(ctx, d.o, 0x004D31F0, 1792, self);
}

GUEST_FUNCTION_EU(0x00208A40, 816, func_00208A40) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_208140_ext_parts(ctx, d.o, 0x004D3270, 3584, self);
}

GUEST_FUNCTION_EU(0x00208D70, 816, func_00208D70) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_208140_common_parts(ctx, d.o, 0x004D32F0, 3200, self);
}

// Entered at +0x160 in the stage of the CommonPartExt at +3584, after its first four words, with
// its RootObject in $t1 and the word for it in $t2; its next five words come from $t0, $a3, $a2,
// $a1 and $v1, and its body runs through $a0.
GUEST_FUNCTION_EU(0x002090A0, 1008, func_002090A0) {
    const bool inner = entry == self + 0x160;
    FactoryDtor d(ctx, self, entry, inner);
    const u32 o = d.o;
    s32 next = 5184;
    if (inner) {
        const u32 p = o + 3584;
        st<u32>(ctx, reg(ctx, T1) + 16, reg(ctx, T2));
        st<u32>(ctx, p + 624, reg(ctx, T0) + 3440);
        st<u32>(ctx, p + 952, reg(ctx, A3) + 3472);
        st<u32>(ctx, p + 1148, reg(ctx, A2) + 3520);
        st<u32>(ctx, p + 1212, reg(ctx, A1) + 3532);
        st<u32>(ctx, p + 1288, reg(ctx, V1) + 3552);
        common_offset_word(ctx, p, CommonPartExt::root);
        ext_part_rest(ctx, p, reg(ctx, A0), self);
        next = 1984;
    } else {
        if (o == 0) return;
        dtor_level(ctx, o, 0x004D3370, self);
    }
    for (s32 n = next; n >= 384; n -= 1600) stage_ext_part(ctx, o + n, self);  // no poll: the class's four parts
    stage_factory_object(ctx, o, self);
}
GUEST_ENTRY_EU(0x00209200, func_002090A0);

// Entered at +0x170 in the stage of the CommonPart at +384, at its seventh word ($a3), the next
// three from $a2, $a1 and $v1, its body through $a0.
GUEST_FUNCTION_EU(0x00209490, 624, func_00209490) {
    const bool inner = entry == self + 0x170;
    FactoryDtor d(ctx, self, entry, inner);
    const u32 o = d.o;
    if (inner) {
        const u32 p = o + 384;
        st<u32>(ctx, p + 952, reg(ctx, A3));
        st<u32>(ctx, p + 1148, reg(ctx, A2) + 3920);
        st<u32>(ctx, p + 1212, reg(ctx, A1) + 3932);
        st<u32>(ctx, p + 1288, reg(ctx, V1) + 3952);
        common_offset_word(ctx, p, CommonPart::root);
        common_part_rest(ctx, p, reg(ctx, A0), self);
    } else {
        if (o == 0) return;
        dtor_level(ctx, o, 0x004D33F0, self);
        stage_common_part(ctx, o + 1792, self);
        stage_common_part(ctx, o + 384, self);
    }
    stage_factory_object(ctx, o, self);
}
GUEST_ENTRY_EU(0x00209600, func_00209490);

GUEST_FUNCTION_EU(0x00209700, 320, func_00209700) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D3470, self);
    drawable_words(ctx, d.o + 352, 0x004D2400);
    call(ctx, func_002049E0, dtor_ra(ctx, self), d.o + 352, 0u);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00209840, 320, func_00209840) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D34F0, self);
    drawable_words(ctx, d.o + 352, EffectDrawableExt::vt[0]);
    call(ctx, func_001C8FD0, dtor_ra(ctx, self), d.o + 352, 0u);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00209980, 180, func_00209980) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtors_208140_over_base(ctx, d.o, 0x004D3570, 0x004D8810, self);
    call(ctx, func_00189A30, dtor_ra(ctx, self), d.o + 1984, -1);
    call(ctx, func_00189A30, dtor_ra(ctx, self), d.o + 384, -1);
    stage_factory_object_call(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00209A40, 168, func_00209A40) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtors_208140_over_base(ctx, d.o, 0x004D35F0, 0x004D8890, self);
    call(ctx, func_001ED9E0, dtor_ra(ctx, self), d.o + 384, -1);
    stage_factory_object_call(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00209AF0, 168, func_00209AF0) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtors_208140_over_base(ctx, d.o, 0x004D3670, 0x004D8910, self);
    call(ctx, func_00189A30, dtor_ra(ctx, self), d.o + 384, -1);
    stage_factory_object_call(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00209BA0, 180, func_00209BA0) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtors_208140_over_base(ctx, d.o, 0x004D36F0, 0x004D8990, self);
    call(ctx, func_00189A30, dtor_ra(ctx, self), d.o + 1792, -1);
    call(ctx, func_001ED9E0, dtor_ra(ctx, self), d.o + 384, -1);
    stage_factory_object_call(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00209C60, 816, func_00209C60) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_208140_common_parts(ctx, d.o, 0x004D3770, 3200, self);
}

GUEST_FUNCTION_EU(0x00209F90, 624, func_00209F90) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D37F0, self);
    stage_oriented_part(ctx, d.o + 1856, self);
    stage_oriented_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0020A200, 624, func_0020A200) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_208140_ext_parts(ctx, d.o, 0x004D3870, 1984, self);
}

// Entered at +0x190 at the release of the memory: the object in $s1 goes back whatever the flags.
GUEST_FUNCTION_EU(0x0020A470, 432, func_0020A470) {
    const bool inner = entry == self + 0x190;
    FactoryDtor d(ctx, self, entry, inner);
    if (inner) {
        call(ctx, func_001004B0, dtor_ra(ctx, self), d.o);
        d.release_test = false;
        return;
    }
    if (d.o != 0) dtors_208140_common_parts(ctx, d.o, 0x004D38F0, 384, self);
}
GUEST_ENTRY_EU(0x0020A600, func_0020A470);

GUEST_FUNCTION_EU(0x0020A620, 168, func_0020A620) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtors_208140_over_base(ctx, d.o, 0x004D3970, 0x004D8790, self);
    call(ctx, func_001ED9E0, dtor_ra(ctx, self), d.o + 384, -1);
    stage_factory_object_call(ctx, d.o, self);
}

// Entered at +0x330 at the CommonObjectBase call of the stage of the CommonPart at +3200, the part
// in $a0.
GUEST_FUNCTION_EU(0x0020A6D0, 1392, func_0020A6D0) {
    const bool inner = entry == self + 0x330;
    FactoryDtor d(ctx, self, entry, inner);
    const u32 o = d.o;
    if (inner) {
        call(ctx, func_001849F0, dtor_ra(ctx, self), reg(ctx, A0), 0u);
        call(ctx, func_0013B950, dtor_ra(ctx, self), o + 3200 + CommonPart::root, 0u);
    } else {
        if (o == 0) return;
        dtor_level(ctx, o, 0x004D39F0, self);
        stage_common_part(ctx, o + 7616, self);
        stage_ext_part(ctx, o + 6016, self);
        stage_common_part(ctx, o + 4608, self);
        stage_common_part(ctx, o + 3200, self);
    }
    stage_common_part(ctx, o + 1792, self);
    stage_common_part(ctx, o + 384, self);
    stage_factory_object(ctx, o, self);
}
GUEST_ENTRY_EU(0x0020AA00, func_0020A6D0);

}  // namespace guest
