// Factory classes from 0x39FD10 to 0x3A22A0: part runs in the inline form (with 8, or 2), two
// classes with the drawable member 0x4CEEE0, and two PartFactoryBase leaves with their destructors.
// Four of the constructors have inner entries, resumed on the registers and the 80-byte frame as
// they find them.
#include "guest/factory_ctors_b/factory_ctors_b.h"

namespace guest {

GUEST_DECLARE2(func_0038AA40, 0x0038AA40, 0x00390D70);  // drawable part 0x4CDA20
GUEST_DECLARE2(func_001B38B0, 0x001B38B0, 0x001B4CE0);  // CommonObjectBaseExt constructor

namespace {
// The drawable member 0x4CEEE0 at +352 over the record emitter part.
void classes_39fd10_drawable(GuestContext* ctx, u32 o, DataAddr v, u32 self) {
    ctor_factory_object(ctx, o, self, self + 0x18);
    ctor_own(ctx, o, v);
    call(ctx, func_0038AA40, self + 0xE8, o + 352);
    part_classes_drawable_words(ctx, o + 352, 0x004CEEE0);
    st<u32>(ctx, o + 1024, 0);
    call(ctx, func_00149480, self + 0x130, o + 1040);
}
// The 80-byte frame's epilogue: $ra, $s3 to $s0 back, $sp raised.
void classes_39fd10_epilogue(GuestContext* ctx) { ctor_frame_leave(ctx, 4); }
// The end of a CommonPartExt part's construction for the part in $s1 (its words, offset word and
// last word), $v0 = $s3, the scratch registers as the guest leaves them.
void classes_39fd10_ext_tail(GuestContext* ctx) {
    const u32 p = reg(ctx, S1);
    st<u32>(ctx, p + 8, DataAddr(0x004D0CC0));
    st<u32>(ctx, p + 104, DataAddr(0x004D0CD4));
    st<u32>(ctx, p + 160, DataAddr(0x004D0CE8));
    st<u32>(ctx, p + 468, DataAddr(0x004D0D28));
    set_reg(ctx, V0, reg(ctx, S3));
    st<u32>(ctx, ld<u32>(ctx, p + 448) + 16, DataAddr(0x004D0E2C));
    st<u32>(ctx, p + 624, DataAddr(0x004D0D70));
    st<u32>(ctx, p + 952, DataAddr(0x004D0D90));
    st<u32>(ctx, p + 1148, DataAddr(0x004D0DC0));
    st<u32>(ctx, p + 1212, DataAddr(0x004D0DCC));
    st<u32>(ctx, p + 1288, DataAddr(0x004D0DE0));
    const u32 root = ld<u32>(ctx, p + 448);
    st<u32>(ctx, root + 20, p + 1516 - root);
    st<u32>(ctx, p + 1512, 0xFFFFFFFF);
    set_reg(ctx, A0, p + 1516 - root);
    set_reg(ctx, A1, root);
    set_reg(ctx, V1, 0xFFFFFFFF);
    set_reg(ctx, A2, DataAddr(0x004D0DCC));
    set_reg(ctx, A3, DataAddr(0x004D0DC0));
    set_reg(ctx, T0, DataAddr(0x004D0D90));
    set_reg(ctx, T1, DataAddr(0x004D0E2C));
}
// One PartList clearing pass on $a1 and $a2; the result says whether another follows.
bool classes_39fd10_clear_pass(GuestContext* ctx) {
    const u32 at = reg(ctx, A1);
    st<u32>(ctx, at + 204, 0);
    set_reg(ctx, A2, reg(ctx, A2) + 8);
    st<u32>(ctx, at + 208, 0);
    set_reg(ctx, V0, (s32)reg(ctx, A2) < 32 ? 1 : 0);
    for (u32 i = 2; i < 8; ++i) st<u32>(ctx, at + 204 + 4 * i, 0);  // no poll: six stores of one guest pass
    set_reg(ctx, A1, at + 32);
    return reg(ctx, V0) != 0;
}
}  // namespace

// Entered in its last instructions: +0x300 at the last part's offset word ($a0 at $a1 + 20) and -1
// ($v1 at $s1 + 1336), +0x308, +0x30C and +0x314 in the epilogue's reloads, +0x320 at the return;
// $v0 stays as it came.
GUEST_FUNCTION2(0x0039FD10, 804, 0x003A6040, 804, func_0039FD10) {
    const u32 at = entry == 0 ? 0 : entry - self;
    if (at == 0) {
        FactoryCtor c(ctx, 4);
        ctor_parts_described(ctx, c.o, 0x004D6D10, k_common_parts_only, 3, 8, 0x20, self);
        return;
    }
    const u32 sp = reg(ctx, SP);
    switch (at) {
    case 0x300:
        st<u32>(ctx, reg(ctx, A1) + 20, reg(ctx, A0));
        st<u32>(ctx, reg(ctx, S1) + 1336, reg(ctx, V1));
        [[fallthrough]];
    case 0x308:
        set_reg64(ctx, RA, ld<u64>(ctx, sp + 64));
        [[fallthrough]];
    case 0x30C:
        ctx->gpr[S3] = ld128(ctx, sp + 48);
        ctx->gpr[S2] = ld128(ctx, sp + 32);
        [[fallthrough]];
    case 0x314:
        ctx->gpr[S1] = ld128(ctx, sp + 16);
        ctx->gpr[S0] = ld128(ctx, sp + 0);
        [[fallthrough]];
    case 0x320:
        set_reg64(ctx, SP, reg64(ctx, SP) + 80);
        return;
    default:
        fatal(ctx, "func_0039FD10 entered at %08X, which is none of its entries", entry);
    }
}
GUEST_ENTRY_EU(0x003A0010, func_0039FD10);
GUEST_ENTRY_EU(0x003A0018, func_0039FD10);
GUEST_ENTRY_EU(0x003A001C, func_0039FD10);
GUEST_ENTRY_EU(0x003A0024, func_0039FD10);
GUEST_ENTRY_EU(0x003A0030, func_0039FD10);

// Its body instruction by instruction: the entries +0x4 to +0x88 lie in the prologue and the
// FactoryObject steps (each keeps to the registers it finds, so +0x4 leaves $sp 80 bytes high and
// +0x24 on stores $v0 - 30016 whatever $v0 holds), +0x1BC after its CommonPartExt part's base call.
// Those entries are the European program's alone; its Japanese copy forms its own tables.
GUEST_FUNCTION2(0x003A0040, 624, 0x003A6370, 624, func_003A0040) {
    auto r = [ctx](Reg x) { return reg(ctx, x); };
    auto set = [ctx](Reg x, u32 v) { set_reg(ctx, x, v); };
    const u32 at = entry == 0 ? 0 : entry - self;
    switch (at) {
    case 0:
        set_reg64(ctx, SP, reg64(ctx, SP) - 80);
        [[fallthrough]];
    case 0x4: {
        const u32 sp = r(SP);
        st<u64>(ctx, sp + 64, reg64(ctx, RA));
        st128(ctx, sp + 48, ctx->gpr[S3]);
        st128(ctx, sp + 32, ctx->gpr[S2]);
        set(S3, r(A0));
        st128(ctx, sp + 16, ctx->gpr[S1]);
        st128(ctx, sp + 0, ctx->gpr[S0]);
        call(ctx, func_00240AE0, self + 0x20, r(A0));
        set(V0, k_half_upper);
    }
        [[fallthrough]];
    case 0x24: {
        const u32 o = r(S3);
        set(A1, k_half_upper);
        set(V0, ctor_half(r(V0), k_half_second_link));
        set(V1, k_half_upper);
        st<u32>(ctx, o + 172, r(V0));
        set(A1, ctor_half(r(A1), k_half_second_node));
        st<u32>(ctx, o + 160, 0);
        set(V0, k_half_upper);
        st<u32>(ctx, o + 164, 0);
    }
        [[fallthrough]];
    case 0x44:
        set(A0, 0x3F800000);
        st<u32>(ctx, r(S3) + 168, 0);
        [[fallthrough]];
    case 0x4C: {
        const u32 o = r(S3);
        set(V1, ctor_half(r(V1), k_half_factory));
        st<u32>(ctx, o + 172, r(A1));
        set(V0, ctor_half(r(V0), k_half_factory_second));
        st<u32>(ctx, o + 176, 0);
        set(A2, 0);
        st<u32>(ctx, o + 180, r(A0));
        set(A1, o);
        st<u32>(ctx, o + 184, 0);
        st<u32>(ctx, o + 188, 0);
        st<u32>(ctx, o + 200, 0);
        st<u32>(ctx, o + 196, 0);
        st<u8>(ctx, o + 192, 0);
        st<u32>(ctx, o + 144, r(V1));
        st<u32>(ctx, o + 172, r(V0));
        st<u32>(ctx, o + 332, 0);
    }
        [[fallthrough]];
    case 0x88: {
        const u32 o = r(S3);
        st<u32>(ctx, o + 336, 0);
        st<u32>(ctx, o + 340, 0);
        st<u16>(ctx, o + 344, 0);
        st<u16>(ctx, o + 346, 0);
        st<u16>(ctx, o + 348, 0);
        bool more = classes_39fd10_clear_pass(ctx);
        while (more) {
            poll(ctx);
            more = classes_39fd10_clear_pass(ctx);
        }
        ctor_own(ctx, o, 0x004D6D90);
        set(S2, o + 384);
        set(S0, 1);
        ctor_common_part(ctx, o + 384, 8, self, self + 0xF8, self + 0x108);
        set(S1, o + 1792);
        st<u32>(ctx, o + 1792 + 448, o + 1792 + 1516);
        call(ctx, func_00141AA0, self + 0x1AC, o + 1792 + 1516);
        call(ctx, func_001B38B0, self + 0x1BC, o + 1792, 0u, 8u);
    }
        [[fallthrough]];
    case 0x1BC:
        classes_39fd10_ext_tail(ctx);
        classes_39fd10_epilogue(ctx);
        return;
    default:
        fatal(ctx, "func_003A0040 entered at %08X, which is none of its entries", entry);
    }
}
GUEST_ENTRY_EU(0x003A0044, func_003A0040);
GUEST_ENTRY_EU(0x003A0064, func_003A0040);
GUEST_ENTRY_EU(0x003A0084, func_003A0040);
GUEST_ENTRY_EU(0x003A008C, func_003A0040);
GUEST_ENTRY_EU(0x003A00C8, func_003A0040);
GUEST_ENTRY_EU(0x003A01FC, func_003A0040);

GUEST_FUNCTION2(0x003A02B0, 804, 0x003A65E0, 804, func_003A02B0) {
    FactoryCtor c(ctx, 4);
    ctor_parts_described(ctx, c.o, 0x004D6E10, k_common_parts_only, 3, 8, 0x20, self);
}

// Entered at +0x244 at the end of its second part ($s2, its RootObject pointer in $a1 and its place
// in $v1), it builds the third part at $s1 and ends.
GUEST_FUNCTION2(0x003A05E0, 804, 0x003A6910, 804, func_003A05E0) {
    if (entry == self + 0x244) {
        set_reg(ctx, V0, 0xFFFFFFFF);
        const u32 third = reg(ctx, S1), root = third + 1516;
        set_reg(ctx, A0, root);
        set_reg(ctx, V1, reg(ctx, V1) - reg(ctx, A1));
        st<u32>(ctx, reg(ctx, A1) + 20, reg(ctx, V1));
        st<u32>(ctx, reg(ctx, S2) + 1512, reg(ctx, V0));
        st<u32>(ctx, reg(ctx, S3) + 4032, root);
        call(ctx, func_00141AA0, self + 0x260, root);
        call(ctx, func_001B38B0, self + 0x270, third, 0u, 8u);
        classes_39fd10_ext_tail(ctx);
        classes_39fd10_epilogue(ctx);
        return;
    }
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[3] = {true, true, true};
    ctor_parts_described(ctx, c.o, 0x004D6E90, kinds, 3, 8, 0x20, self);
}
GUEST_ENTRY_EU(0x003A0824, func_003A05E0);

// One CommonPart with 2 (64-byte frame): the Node +0x1C, the part's calls +0xF4 and +0x104.
GUEST_FUNCTION2(0x003A0910, 436, 0x003A6C40, 436, func_003A0910) {
    FactoryCtor c(ctx, 3);
    ctor_factory_object(ctx, c.o, self, self + 0x1C);
    ctor_own(ctx, c.o, 0x004D6F10);
    ctor_common_part(ctx, c.o + 384, 2, self, self + 0xF4, self + 0x104);
}

GUEST_FUNCTION2(0x003A0AD0, 984, 0x003A6E00, 984, func_003A0AD0) {
    FactoryCtor c(ctx, 4);
    ctor_parts_described(ctx, c.o, 0x004D6F90, k_common_parts_only, 4, 2, 0x20, self);
}

GUEST_FUNCTION2(0x003A0EB0, 804, 0x003A71E0, 804, func_003A0EB0) {
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[3] = {false, true, true};
    ctor_parts_described(ctx, c.o, 0x004D7010, kinds, 3, 2, 0x20, self);
}

GUEST_FUNCTION2(0x003A11E0, 328, 0x003A7510, 328, func_003A11E0) {
    FactoryCtor c(ctx, 2);
    classes_39fd10_drawable(ctx, c.o, 0x004D7090, self);
}

// Entered at +0x590 in its last part's construction after the part's first three words, with the
// part in $s2 and the rest of its words in $v1 (high half), $t1, $t0, $a3, $a2 and $a1.
GUEST_FUNCTION2(0x003A1330, 1524, 0x003A7660, 1524, func_003A1330) {
    if (entry == self + 0x590) {
        const u32 p = reg(ctx, S2);
        set_reg(ctx, V1, reg(ctx, V1) + 3368);
        set_reg(ctx, V0, reg(ctx, S0));
        ctor_ext_part_tail_registers(ctx, p);
        classes_39fd10_epilogue(ctx);
        return;
    }
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[7] = {false, false, false, true, true, true, true};
    ctor_parts_described(ctx, c.o, 0x004D7110, kinds, 7, 8, 0x20, self);
}
GUEST_ENTRY_EU(0x003A18C0, func_003A1330);

GUEST_FUNCTION2(0x003A1930, 624, 0x003A7C60, 624, func_003A1930) {
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[2] = {true, true};
    ctor_parts_described(ctx, c.o, 0x004D7190, kinds, 2, 8, 0x20, self);
}

GUEST_FUNCTION2(0x003A1BA0, 328, 0x003A7ED0, 328, func_003A1BA0) {
    FactoryCtor c(ctx, 2);
    classes_39fd10_drawable(ctx, c.o, 0x004D7210, self);
}

GUEST_FUNCTION2(0x003A1CF0, 984, 0x003A8020, 984, func_003A1CF0) {
    FactoryCtor c(ctx, 4);
    static constexpr bool kinds[4] = {false, true, true, false};
    ctor_parts_described(ctx, c.o, 0x004D7290, kinds, 4, 8, 0x20, self);
}

GUEST_FUNCTION2(0x003A20D0, 168, 0x003A8400, 168, func_003A20D0) { dtor_leaf_described(ctx, self, false, 0x004E14A0); }
GUEST_FUNCTION2(0x003A2180, 112, 0x003A84B0, 112, func_003A2180) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 15, 0x004E14A0, self);
}
GUEST_FUNCTION2(0x003A21F0, 168, 0x003A8520, 168, func_003A21F0) { dtor_leaf_described(ctx, self, false, 0x004E1420); }
GUEST_FUNCTION2(0x003A22A0, 112, 0x003A85D0, 112, func_003A22A0) {
    FactoryCtor c(ctx);
    ctor_leaf(ctx, c.o, false, 14, 0x004E1420, self);
}

}  // namespace guest
