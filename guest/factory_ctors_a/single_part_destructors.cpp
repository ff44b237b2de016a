// Destructors of the single-part classes (PartFactoryBase, tables 0x4E1F20 / 0x4E1F38: a
// FactoryObject with one CommonPart at +384 and a class constant at +1792) and the base's clear
// method. The derived classes store their tables, then the base's, make the base's release call
// and destroy the part and the root out of line; the base destroys them inline.
#include "guest/factory_ctors_a/factory_ctors_a.h"
#include "guest/factory_dtors_a/factory_dtors_a.h"

namespace guest {

GUEST_DECLARE_EU(func_001B56D0);  // PartList clear

void ctor_leaf(GuestContext* ctx, u32 o, bool ext, u32 k, DataAddr v, u32 self) {
    call(ctx, func_0038ABA0, self + 0x14, o);
    ctor_own(ctx, o, ext ? k_ext_part_factory_base : k_part_factory_base);
    call(ctx, ext ? func_0038F2C0 : func_0038C3F0, self + 0x3C, o + 384, 1u, 8u);
    st<u32>(ctx, o + (ext ? 1984 : 1792), k);
    ctor_own(ctx, o, v);
}

void dtor_leaf(GuestContext* ctx, u32 o, bool ext, DataAddr v, u32 ra) {
    dtor_own(ctx, o, v);
    dtor_level(ctx, o, ext ? k_ext_part_factory_base : k_part_factory_base, ra);
    call(ctx, ext ? func_00189A30 : func_001ED9E0, ra, o + 384, -1);
    stage_factory_object_call(ctx, o, ra);
}

void dtor_leaf_described(GuestContext* ctx, u32 self, bool ext, DataAddr v) {
    FactoryDtor d(ctx, self, false, true);
    d.release_ra = self + 0x90;
    if (d.o == 0) return;
    dtor_own(ctx, d.o, v);
    dtor_level(ctx, d.o, ext ? k_ext_part_factory_base : k_part_factory_base, self + 0x60);
    call(ctx, ext ? func_00189A30 : func_001ED9E0, self + 0x6C, d.o + 384, -1);
    stage_factory_object_call(ctx, d.o, self + 0x78);
}

namespace {
constexpr DataAddr single_part_base = k_part_factory_base;
void single_part_leaf(GuestContext* ctx, u32 o, DataAddr v, u32 ra) { dtor_leaf(ctx, o, false, v, ra); }
}  // namespace

GUEST_FUNCTION2(0x0038C0E0, 168, 0x00392410, 168, func_0038C0E0) {
    FactoryDtor d(ctx, self, false, true);
    if (d.o != 0) single_part_leaf(ctx, d.o, 0x004E1FA0, self);
}

GUEST_FUNCTION2(0x0038C240, 432, 0x00392570, 432, func_0038C240) {
    FactoryDtor d(ctx, self, false, true);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, single_part_base, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// The base's clear: the part's body (slot +76), then the PartList clear.
GUEST_FUNCTION2(0x0038C190, 0x40, 0x003924C0, 0x40, func_0038C190) {
    const u32 o = arg<0>(ctx);
    part_body(ctx, o + 384, self);
    call(ctx, func_001B56D0, self, o);
}

GUEST_FUNCTION2(0x0038CEB0, 168, 0x003931E0, 168, func_0038CEB0) {
    FactoryDtor d(ctx, self, false, true);
    if (d.o != 0) single_part_leaf(ctx, d.o, 0x004E1EA0, self);
}

GUEST_FUNCTION2(0x0038CFD0, 168, 0x00393300, 168, func_0038CFD0) {
    FactoryDtor d(ctx, self, false, true);
    if (d.o != 0) single_part_leaf(ctx, d.o, 0x004E1E20, self);
}

GUEST_FUNCTION2(0x0038DAD0, 168, 0x00393E00, 168, func_0038DAD0) {
    FactoryDtor d(ctx, self, false, true);
    if (d.o != 0) single_part_leaf(ctx, d.o, 0x004E1DA0, self);
}

GUEST_FUNCTION2(0x0038E510, 168, 0x00394840, 168, func_0038E510) {
    FactoryDtor d(ctx, self, false, true);
    if (d.o != 0) single_part_leaf(ctx, d.o, 0x004E1D20, self);
}

// Its inner entries run on its frame (object in $s0, flags in $s1): +0x68 at the FactoryObject
// call, +0x78 at the release test, +0x7C at a release test on the halfword in bits 48 to 63 of
// $v0, +0x8C after the release, +0x94 and +0x98 in the epilogue ($v0 as it is; at +0x98 $ra too).
GUEST_FUNCTION2(0x0038FFA0, 168, 0x003962D0, 168, func_0038FFA0) {
    const u32 at = entry == 0 ? 0 : entry - self;
    if (at == 0x94 || at == 0x98) {
        const u32 sp = reg(ctx, SP);
        if (at == 0x94) set_reg64(ctx, RA, ld<u64>(ctx, sp + 32));
        ctx->gpr[S1] = ld128(ctx, sp + 16);
        ctx->gpr[S0] = ld128(ctx, sp + 0);
        set_reg64(ctx, SP, reg64(ctx, SP) + 48);
        return;
    }
    const bool inner = at == 0x68 || at == 0x78 || at == 0x7C || at == 0x8C;
    FactoryDtor d(ctx, self, inner, true);
    switch (at) {
    case 0:
        if (d.o != 0) single_part_leaf(ctx, d.o, 0x004E1CA0, self);
        return;
    case 0x68:
        stage_factory_object_call(ctx, d.o, self);
        return;
    case 0x78:
        return;
    case 0x7C:
        d.release_test = false;
        if ((s16)(u16)(reg64(ctx, V0) >> 48) > 0) call(ctx, func_001004B0, self, d.o);
        return;
    default:  // 0x8C
        set_reg(ctx, A0, d.o);
        d.release_test = false;
        return;
    }
}
GUEST_ENTRY_EU(0x00390008, func_0038FFA0);
GUEST_ENTRY_EU(0x00390018, func_0038FFA0);
GUEST_ENTRY_EU(0x0039001C, func_0038FFA0);
GUEST_ENTRY_EU(0x0039002C, func_0038FFA0);
GUEST_ENTRY_EU(0x00390034, func_0038FFA0);
GUEST_ENTRY_EU(0x00390038, func_0038FFA0);

GUEST_FUNCTION2(0x00390130, 168, 0x00396460, 168, func_00390130) {
    FactoryDtor d(ctx, self, false, true);
    if (d.o != 0) single_part_leaf(ctx, d.o, 0x004E1C20, self);
}

}  // namespace guest
