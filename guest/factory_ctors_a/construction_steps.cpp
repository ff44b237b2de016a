// The construction steps the factory-class constructors share, and the FactoryObject constructor.
#include "guest/common_object_core/common_object_core.h"
#include "guest/factory_ctors_a/factory_ctors_a.h"

namespace guest {

GUEST_DECLARE2(func_001B38B0, 0x001B38B0, 0x001B4CE0);  // CommonObjectBaseExt constructor
GUEST_DECLARE_EU(func_001B36C0);  // the oriented CommonObjectBase constructor
GUEST_DECLARE2(func_0038D6D0, 0x0038D6D0, 0x00393A00);  // render-state group member

namespace {

// One pass of the PartList clear: eight entries from `at`.
void construction_steps_clear_pass(GuestContext* ctx, u32 at) {
    for (u32 i = 0; i < 8; ++i) st<u32>(ctx, at + 204 + 4 * i, 0);  // no poll: eight stores of one guest pass
}

// The common-layout words of a part level: +8, +104, +160, +468, the RootObject's +16 (through
// +448), +624, +952, +1148, +1212, +1288, then the offset word for the level's place `end`.
struct CtorLevel {
    DataAddr v[10];
    u32 end;
};
constexpr CtorLevel ctor_common_base = {{0x004D16C0, 0x004D16D4, 0x004D16E8, 0x004D1728, 0x004D1828, 0x004D1770,
                                         0x004D1790, 0x004D17C0, 0x004D17CC, 0x004D17E0}, 1336};
constexpr CtorLevel ctor_common_part_level = {{0x004D0E50, 0x004D0E64, 0x004D0E78, 0x004D0EB8, 0x004D0FB8, 0x004D0F00,
                                               0x004D0F20, 0x004D0F50, 0x004D0F5C, 0x004D0F70}, 1340};
constexpr CtorLevel ctor_ext_base = {{0x004D1530, 0x004D1544, 0x004D1558, 0x004D1598, 0x004D169C, 0x004D15E0,
                                      0x004D1600, 0x004D1630, 0x004D163C, 0x004D1650}, 1512};
constexpr CtorLevel ctor_ext_part_level = {{0x004D0CC0, 0x004D0CD4, 0x004D0CE8, 0x004D0D28, 0x004D0E2C, 0x004D0D70,
                                            0x004D0D90, 0x004D0DC0, 0x004D0DCC, 0x004D0DE0}, 1516};
constexpr CtorLevel ctor_state_group_level = {{0x004CF2B0, 0x004CF2C4, 0x004CF2D8, 0x004CF318, 0x004CF418, 0x004CF360,
                                               0x004CF380, 0x004CF3B0, 0x004CF3BC, 0x004CF3D0}, 1664};
constexpr CtorLevel ctor_matrix_part_level = {{0x004D0B30, 0x004D0B44, 0x004D0B58, 0x004D0B98, 0x004D0C9C, 0x004D0BE0,
                                               0x004D0C00, 0x004D0C30, 0x004D0C3C, 0x004D0C50}, 1416};
void construction_steps_level(GuestContext* ctx, u32 p, const CtorLevel& l) {
    static constexpr u32 at[4] = {8, 104, 160, 468};
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, p + at[i], l.v[i]);  // no poll: four words
    st<u32>(ctx, ld<u32>(ctx, p + 448) + 16, l.v[4]);
    static constexpr u32 rest[5] = {624, 952, 1148, 1212, 1288};
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx, p + rest[i], l.v[5 + i]);  // no poll: five words
    const u32 root = ld<u32>(ctx, p + 448);
    st<u32>(ctx, root + 20, p + l.end - root);
}
// func_0038BF20 from the store of $v0 at +172 of $s1: its CommonPart from $s0, its result $s1.
void construction_steps_class_4d2df0(GuestContext* ctx, u32 ra) {
    const u32 o = reg(ctx, S1), p = reg(ctx, S0);
    st<u32>(ctx, o + 172, reg(ctx, V0));
    st<u32>(ctx, o + 832, p + 1340);
    call(ctx, func_00141AA0, ra, p + 1340);
    call(ctx, func_001B3AD0, ra, p, 0u, 8u);
    construction_steps_level(ctx, p, ctor_common_part_level);
    st<u32>(ctx, p + 1336, 0xFFFFFFFF);
    ret(ctx, o);
}
// func_00390050 from its base's words (loaded when `load`, else as $v1 and $v0 hold them).
void construction_steps_class_4e1ca0(GuestContext* ctx, bool load, u32 ra) {
    const u32 o = reg(ctx, S0);
    if (load) {
        set_reg(ctx, V1, DataAddr(0x004E1F20));
        set_reg(ctx, V0, DataAddr(0x004E1F38));
    }
    st<u32>(ctx, o + 144, reg(ctx, V1));
    st<u32>(ctx, o + 172, reg(ctx, V0));
    call(ctx, func_0038C3F0, ra, o + 384, 1u, 8u);
    st<u32>(ctx, o + 1792, 6);
    st<u32>(ctx, o + 144, DataAddr(0x004E1CA0));
    st<u32>(ctx, o + 172, DataAddr(0x004E1CB8));
    ret(ctx, o);
}
}  // namespace

void ctor_frame_leave(GuestContext* ctx, u32 n) {
    const u32 sp = reg(ctx, SP);
    set_reg64(ctx, RA, ld<u64>(ctx, sp + 16 * n));
    for (u32 k = n; k-- > 0;) ctx->gpr[S0 + k] = ld128(ctx, sp + 16 * k);  // no poll: a few registers
    set_reg64(ctx, SP, reg64(ctx, SP) + 16 * (n + 1));
}

void ctor_ext_part_tail_registers(GuestContext* ctx, u32 p) {
    st<u32>(ctx, p + 468, reg(ctx, V1));
    set_reg(ctx, A0, ld<u32>(ctx, p + 448));
    set_reg(ctx, V1, DataAddr(0x004D0D70));
    st<u32>(ctx, reg(ctx, A0) + 16, reg(ctx, T1));
    st<u32>(ctx, p + 624, reg(ctx, V1));
    set_reg(ctx, A0, p + 1516);
    st<u32>(ctx, p + 952, reg(ctx, T0));
    set_reg(ctx, V1, 0xFFFFFFFF);
    st<u32>(ctx, p + 1148, reg(ctx, A3));
    st<u32>(ctx, p + 1212, reg(ctx, A2));
    st<u32>(ctx, p + 1288, reg(ctx, A1));
    set_reg(ctx, A1, ld<u32>(ctx, p + 448));
    set_reg(ctx, A0, reg(ctx, A0) - reg(ctx, A1));
    st<u32>(ctx, reg(ctx, A1) + 20, reg(ctx, A0));
    st<u32>(ctx, p + 1512, reg(ctx, V1));
}

namespace {
void construction_steps_clear_pass_registers(GuestContext* ctx) {
    construction_steps_clear_pass(ctx, reg(ctx, A1));
    set_reg(ctx, A2, reg(ctx, A2) + 8);
    set_reg(ctx, A1, reg(ctx, A1) + 32);
}
}  // namespace

void ctor_part_list_clear_registers(GuestContext* ctx) {
    construction_steps_clear_pass_registers(ctx);
    while ((s32)reg(ctx, A2) < 32) {
        poll(ctx);
        construction_steps_clear_pass_registers(ctx);
    }
}

void ctor_factory_object(GuestContext* ctx, u32 o, u32 ra, u32 ra_node) {
    call(ctx, func_00240AE0, ra_node ? ra_node : ra, o);
    st<u32>(ctx, o + 172, ClockNode::vt_link);
    st<u32>(ctx, o + 160, 0);
    st<u32>(ctx, o + 164, 0);
    st<u32>(ctx, o + 168, 0);
    st<u32>(ctx, o + 172, ClockNode::vt_node);
    st<u32>(ctx, o + 176, 0);
    st<u32>(ctx, o + 180, 0x3F800000);
    st<u32>(ctx, o + 184, 0);
    st<u32>(ctx, o + 188, 0);
    st<u32>(ctx, o + 200, 0);
    st<u32>(ctx, o + 196, 0);
    st<u8>(ctx, o + 192, 0);
    st<u32>(ctx, o + 144, FactoryObject::vt_factory);
    st<u32>(ctx, o + 172, FactoryObject::vt_factory_second);
    st<u32>(ctx, o + 332, 0);
    st<u32>(ctx, o + 336, 0);
    st<u32>(ctx, o + 340, 0);
    st<u16>(ctx, o + 344, 0);
    st<u16>(ctx, o + 346, 0);
    st<u16>(ctx, o + 348, 0);
    construction_steps_clear_pass(ctx, o);
    for (u32 pass = 1; pass < 4; ++pass) {
        poll(ctx);
        construction_steps_clear_pass(ctx, o + 32 * pass);
    }
}

void ctor_common_part(GuestContext* ctx, u32 p, u32 s, u32 ra, u32 ra_root, u32 ra_base) {
    st<u32>(ctx, p + 448, p + 1340);
    call(ctx, func_00141AA0, ra_root ? ra_root : ra, p + 1340);
    call(ctx, func_001B3AD0, ra_base ? ra_base : ra, p, 0u, s);
    construction_steps_level(ctx, p, ctor_common_part_level);
    st<u32>(ctx, p + 1336, 0xFFFFFFFF);
}

void ctor_state_group_part(GuestContext* ctx, u32 p, u32 s, u32 ra) {
    st<u32>(ctx, p + 448, p + 1664);
    call(ctx, func_00141AA0, ra, p + 1664);
    call(ctx, func_0038C3F0, ra, p, 0u, s);
    construction_steps_level(ctx, p, ctor_state_group_level);
    call(ctx, func_0038D6D0, ra, p + 1344);
}

void ctor_matrix_part(GuestContext* ctx, u32 p, u32 s, u32 ra) {
    st<u32>(ctx, p + 448, p + 1416);
    call(ctx, func_00141AA0, ra, p + 1416);
    call(ctx, func_001B36C0, ra, p, 0u, s);
    construction_steps_level(ctx, p, ctor_matrix_part_level);
    st<u32>(ctx, p + 1412, 0xFFFFFFFF);
}

void ctor_ext_part(GuestContext* ctx, u32 p, u32 s, u32 ra, u32 ra_root, u32 ra_base) {
    st<u32>(ctx, p + 448, p + 1516);
    call(ctx, func_00141AA0, ra_root ? ra_root : ra, p + 1516);
    call(ctx, func_001B38B0, ra_base ? ra_base : ra, p, 0u, s);
    construction_steps_level(ctx, p, ctor_ext_part_level);
    st<u32>(ctx, p + 1512, 0xFFFFFFFF);
}

// The FactoryObject constructor; the registers it leaves are those of its last steps.
GUEST_FUNCTION2(0x0038ABA0, 0xE0, 0x00390ED0, 0xE0, func_0038ABA0) {
    FactoryCtor c(ctx);
    ctor_factory_object(ctx, c.o, self + 0x14);
    set_reg(ctx, A0, 0x3F800000);
    set_reg(ctx, A1, c.o + 128);
    set_reg(ctx, A2, 32);
    set_reg(ctx, V1, FactoryObject::vt_factory);
}

// CommonPart: the RootObject when in charge (low halfword of $a1), the CommonObjectBase level
// built in the body, its colour through the four-float store, then the CommonPart level.
// European only: its composite-element and AnimationSet callees have no known Japanese address,
// so the Japanese copies of its callers reach 0x392720 through the table.
GUEST_FUNCTION2(0x0038C3F0, 492, 0x00392720, 492, func_0038C3F0) {
    const u32 p = arg<0>(ctx), in_charge = arg<1>(ctx), s = arg<2>(ctx);
    if ((u16)in_charge != 0) {
        st<u32>(ctx, p + 448, p + 1340);
        call(ctx, func_00141AA0, self, p + 1340);
    }
    call(ctx, func_001B3F50, self, p);
    call(ctx, func_00152580, self, p + 192, 0u);
    call(ctx, func_00155990, self, p + 1104, s);
    call(ctx, func_001B3F30, self, p + 1168);
    call(ctx, func_001B3EF0, self, p + 1216);
    construction_steps_level(ctx, p, ctor_common_base);
    call(ctx, func_0013E630, self, p + 1296, 1.0f, 1.0f, 1.0f, 1.0f);
    for (u32 at = 1312; at <= 1328; at += 4) st<u32>(ctx, p + at, 0);  // no poll: five words
    st<u8>(ctx, p + 1332, 0);
    st<u8>(ctx, p + 1333, 1);
    construction_steps_level(ctx, p, ctor_common_part_level);
    st<u32>(ctx, p + 1336, 0xFFFFFFFF);
    ret(ctx, p);
}

// CommonPartExt: the RootObject when in charge, the CommonObjectBase level by its constructor,
// the CommonObjectBaseExt level in the body, then the CommonPartExt level.
GUEST_FUNCTION2(0x0038F2C0, 432, 0x003955F0, 432, func_0038F2C0) {
    const u32 p = arg<0>(ctx), in_charge = arg<1>(ctx), s = arg<2>(ctx);
    if ((u16)in_charge != 0) {
        st<u32>(ctx, p + 448, p + 1516);
        call(ctx, func_00141AA0, self, p + 1516);
    }
    call(ctx, func_001B3AD0, self, p, 0u, s);
    construction_steps_level(ctx, p, ctor_ext_base);
    call(ctx, func_00183610, self, p + 1344);
    call(ctx, func_00183610, self, p + 1408);
    call(ctx, func_00149480, self, p + 1472);
    call(ctx, func_00149480, self, p + 1488);
    st<u8>(ctx, p + 1504, 0);
    st<u32>(ctx, p + 1508, 0);
    construction_steps_level(ctx, p, ctor_ext_part_level);
    st<u32>(ctx, p + 1512, 0xFFFFFFFF);
    ret(ctx, p);
}

}  // namespace guest

namespace guest {

// The class 0x4D2DF0 stores its own tables before its CommonPart, which it builds in the body.
// Entered at +0xE0 on its 64-byte frame with $s1 = the object, $s0 = the part and $v0 the word
// for +172.
GUEST_FUNCTION2(0x0038BF20, 0x1C0, 0x00392250, 0x1C0, func_0038BF20) {
    if (entry != self + 0xE0) {
        Frame f(ctx, 64);
        f.save128(S0, 0);
        f.save128(S1, 16);
        f.save128(S2, 32);
        f.save(RA, 48);
        const u32 o = arg<0>(ctx);
        set_reg(ctx, S1, o);
        ctor_factory_object(ctx, o, self);
        st<u32>(ctx, o + 144, DataAddr(0x004D2DF0));
        set_reg(ctx, S0, o + 384);
        set_reg(ctx, V0, DataAddr(0x004D2E08));
        construction_steps_class_4d2df0(ctx, self);
        return;
    }
    construction_steps_class_4d2df0(ctx, self);
    ctor_frame_leave(ctx, 3);
}
GUEST_ENTRY_EU(0x0038C000, func_0038BF20);

// The single-part class with constant 6. Entered at +0x10 with the root built at $a0, and at
// +0x24 with the base's words in $v1 and $v0, both on its 32-byte frame.
GUEST_FUNCTION2(0x00390050, 0x70, 0x00396380, 0x70, func_00390050) {
    const bool inner = entry == self + 0x10 || entry == self + 0x24;
    if (!inner) {
        Frame f(ctx, 32);
        f.save128(S0, 0);
        f.save(RA, 16);
        set_reg(ctx, S0, arg<0>(ctx));
        call(ctx, func_0038ABA0, self + 0x14, arg<0>(ctx));
        construction_steps_class_4e1ca0(ctx, true, self);
        return;
    }
    if (entry == self + 0x10) set_reg(ctx, S0, arg<0>(ctx));
    construction_steps_class_4e1ca0(ctx, entry == self + 0x10, self);
    ctor_frame_leave(ctx, 1);
}
GUEST_ENTRY_EU(0x00390060, func_00390050);
GUEST_ENTRY_EU(0x00390074, func_00390050);

}  // namespace guest
