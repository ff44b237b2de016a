// Five factory-class constructors that the guest table also enters inside their bodies. An inner
// entry runs the rest of the same straight-line code on the registers and the frame its caller
// hands over, then the main entry's epilogue; the values the main path forms in registers a few
// instructions ahead of their stores are taken from those registers there.
#include "guest/factory_ctors_a/factory_ctors_a.h"
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE2(func_00183640, 0x00183640, 0x00184580);  // NodeDrawable constructor
GUEST_DECLARE2(func_0018ECE0, 0x0018ECE0, 0x0018FC20);  // particle element constructor
GUEST_DECLARE2(func_003A6CA0, 0x003A6CA0, 0x003ACFD0);  // the 0x4CF120 drawable member

namespace {
// The end of a CommonPart's construction at q from its RootObject word on ($t1 the word's upper
// half, as the guest forms it).
void multi_entry_common_tail(GuestContext* ctx, u32 q) {
    st<u32>(ctx, ld<u32>(ctx, q + 448) + 16, reg(ctx, T1) + 0x0FB8);
    st<u32>(ctx, q + 624, DataAddr(0x004D0F00));
    st<u32>(ctx, q + 952, DataAddr(0x004D0F20));
    st<u32>(ctx, q + 1148, DataAddr(0x004D0F50));
    st<u32>(ctx, q + 1212, DataAddr(0x004D0F5C));
    st<u32>(ctx, q + 1288, DataAddr(0x004D0F70));
    const u32 root = ld<u32>(ctx, q + 448);
    st<u32>(ctx, root + 20, q + 1340 - root);
    st<u32>(ctx, q + 1336, 0xFFFFFFFF);
}

// The 0x4D7E10 class from its CommonPart `first` on: the rest of its five parts, the 0x4CF060
// member over the 0x4CF120 one, the member's point.
void multi_entry_4d7e10_parts(GuestContext* ctx, u32 o, u32 first, u32 ra) {
    for (u32 k = first; k < 5; ++k) ctor_common_part(ctx, o + 384 + 1408 * k, 8, ra);  // no poll: five parts
    call(ctx, func_003A6CA0, ra, o + 7424);
    part_classes_drawable_words(ctx, o + 7424, RingEmitterManager::vt_arc);
    call(ctx, func_00149480, ra, o + 8096);
}

// The 0x4CC290 class after its root: the NodeDrawable with the particle element as its second
// base at +624, their words, the fields and the point.
void multi_entry_4cc290_level(GuestContext* ctx, u32 o, u32 ra) {
    ctor_own(ctx, o, 0x004CC290);
    const u32 q = o + 352;
    call(ctx, func_00183640, ra, q);
    call(ctx, func_0018ECE0, ra, q + 624);
    part_classes_node_words(ctx, q, 0x004CFB20);
    st<u32>(ctx, q + 624, DataAddr(0x004CFBF0));
    st<u32>(ctx, q + 688, DataAddr(0x004CFC18));
    st<u32>(ctx, q + 4432, 0);
    st<u32>(ctx, q + 4436, 0);
    st<u32>(ctx, q + 4440, 0);
    call(ctx, func_00149480, ra, q + 4448);
}

// func_003AFFF0 from the instruction at `at` (an offset into it) to its last store: the root's
// second base and FactoryObject level on the registers the guest forms them in, the PartList
// cleared from $a1 and $a2, the class's tables and its six words.
void multi_entry_4cbc10_from(GuestContext* ctx, u32 at) {
    const u32 o = reg(ctx, S0);
    switch (at) {
    case 0x20:
        st<u32>(ctx, o + 172, reg(ctx, V0));
        set_reg(ctx, V1, k_half_upper);
        [[fallthrough]];
    case 0x28:
        st<u32>(ctx, o + 160, 0);
        set_reg(ctx, A1, ctor_half(reg(ctx, A1), k_half_second_node));
        set_reg(ctx, V0, k_half_upper);
        [[fallthrough]];
    case 0x34:
        st<u32>(ctx, o + 164, 0);
        st<u32>(ctx, o + 168, 0);
        set_reg(ctx, A0, 0x3F800000);
        [[fallthrough]];
    case 0x40:
        st<u32>(ctx, o + 172, reg(ctx, A1));
        set_reg(ctx, V1, ctor_half(reg(ctx, V1), k_half_factory));
        set_reg(ctx, V0, ctor_half(reg(ctx, V0), k_half_factory_second));
        [[fallthrough]];
    case 0x4C:
        st<u32>(ctx, o + 176, 0);
        set_reg(ctx, A2, 0);
        [[fallthrough]];
    case 0x54:
        st<u32>(ctx, o + 180, reg(ctx, A0));
        set_reg(ctx, A1, o);
        [[fallthrough]];
    case 0x5C:
        st<u32>(ctx, o + 184, 0);
        break;
    default:
        fatal(ctx, "func_003AFFF0 entered at +%X, which is none of its entries", at);
    }
    st<u32>(ctx, o + 188, 0);
    st<u32>(ctx, o + 200, 0);
    st<u32>(ctx, o + 196, 0);
    st<u8>(ctx, o + 192, 0);
    st<u32>(ctx, o + 144, reg(ctx, V1));
    st<u32>(ctx, o + 172, reg(ctx, V0));
    st<u32>(ctx, o + 332, 0);
    st<u32>(ctx, o + 336, 0);
    st<u32>(ctx, o + 340, 0);
    st<u16>(ctx, o + 344, 0);
    st<u16>(ctx, o + 346, 0);
    st<u16>(ctx, o + 348, 0);
    ctor_part_list_clear_registers(ctx);
    ctor_own(ctx, o, 0x004CBC10);
    for (u32 w = 352; w <= 372; w += 4) st<u32>(ctx, o + w, 0);  // no poll: six words
}
}  // namespace

// Two ElementParts, the compact class in charge, a CommonPartExt and two more ElementParts.
// Entered at +0x4A8 inside the CommonPartExt's words: $s3 the part, $v0 its fourth word, $t1 the
// upper half of its RootObject's, $s1 the VertexStream flag of the last two parts.
GUEST_FUNCTION2(0x003A7390, 1876, 0x003AD6C0, 1876, func_003A7390) {
    if (entry == self + 0x4A8) {
        const u32 q = reg(ctx, S3), o = reg(ctx, S0);
        set_reg(ctx, V1, reg(ctx, V0));
        set_reg(ctx, T1, reg(ctx, T1) + 0x0E2C);
        set_reg(ctx, T0, DataAddr(0x004D0D90));
        set_reg(ctx, A3, DataAddr(0x004D0DC0));
        set_reg(ctx, A2, DataAddr(0x004D0DCC));
        set_reg(ctx, A1, DataAddr(0x004D0DE0));
        ctor_ext_part_tail_registers(ctx, q);
        ctor_element_part(ctx, o + 5696, self, reg(ctx, S1));
        ctor_element_part(ctx, o + 6960, self, reg(ctx, S1));
        set_reg(ctx, V0, o);
        ctor_frame_leave(ctx, 4);
        return;
    }
    FactoryCtor c(ctx, 4);
    ctor_factory_object(ctx, c.o, self);
    ctor_own(ctx, c.o, 0x004D7D90);
    ctor_element_part(ctx, c.o + 352, self);
    ctor_element_part(ctx, c.o + 1616, self);
    ctor_compact_class(ctx, c.o + 2880, true, self);
    ctor_ext_part(ctx, c.o + 4096, 8, self);
    ctor_element_part(ctx, c.o + 5696, self);
    ctor_element_part(ctx, c.o + 6960, self);
}
GUEST_ENTRY2(0x003A7838, 0x003ADB68, func_003A7390);

// The 0x4D7E10 class: five CommonParts and the drawable member. Entered at +0x13C inside the
// first part's words: $s0 the object, $s2 the part, $t1 the upper half of its RootObject's word.
GUEST_FUNCTION2(0x003A67C0, 1244, 0x003ACAF0, 1244, func_003A67C0) {
    if (entry == self + 0x13C) {
        const u32 o = reg(ctx, S0);
        multi_entry_common_tail(ctx, reg(ctx, S2));
        multi_entry_4d7e10_parts(ctx, o, 1, self);
        set_reg(ctx, V0, o);
        ctor_frame_leave(ctx, 4);
        return;
    }
    FactoryCtor c(ctx, 4);
    ctor_factory_object(ctx, c.o, self);
    ctor_own(ctx, c.o, 0x004D7E10);
    multi_entry_4d7e10_parts(ctx, c.o, 0, self);
}
GUEST_ENTRY2(0x003A68FC, 0x003ACC2C, func_003A67C0);

// Three words and the compact class in charge at +384. Entered at +0x100 at its first base
// pointer: $s2 the object, $s1 the class, $a0, $v1 and $v0 its three bases, $s0 the VertexStream
// flag.
GUEST_FUNCTION2(0x003B0100, 596, 0x003B6430, 596, func_003B0100) {
    if (entry == self + 0x100) {
        const u32 o = reg(ctx, S2), p = reg(ctx, S1);
        ctor_virtual_bases(ctx, p, reg(ctx, A0), reg(ctx, V1), reg(ctx, V0), reg(ctx, S0), self);
        ctor_compact_class(ctx, p, false, self);
        set_reg(ctx, V0, o);
        ctor_frame_leave(ctx, 3);
        return;
    }
    FactoryCtor c(ctx, 3);
    ctor_factory_object(ctx, c.o, self);
    ctor_own(ctx, c.o, 0x004CBC90);
    st<u32>(ctx, c.o + 352, 0);
    st<u32>(ctx, c.o + 356, 0);
    st<u32>(ctx, c.o + 360, 0);
    ctor_compact_class(ctx, c.o + 384, true, self);
}
GUEST_ENTRY2(0x003B0200, 0x003B6530, func_003B0100);

// The NodeDrawable with a particle element as its second base. Entered at +0x88 in the root's
// halfword stores: $s1 the object, $a1 and $a2 the PartList clear's cursor and count.
GUEST_FUNCTION2(0x003B1F70, 368, 0x003B82A0, 368, func_003B1F70) {
    if (entry == self + 0x88) {
        const u32 o = reg(ctx, S1);
        st<u16>(ctx, o + 344, 0);
        st<u16>(ctx, o + 346, 0);
        st<u16>(ctx, o + 348, 0);
        ctor_part_list_clear_registers(ctx);
        multi_entry_4cc290_level(ctx, o, self);
        set_reg(ctx, V0, o);
        ctor_frame_leave(ctx, 2);
        return;
    }
    FactoryCtor c(ctx, 2);
    ctor_factory_object(ctx, c.o, self);
    multi_entry_4cc290_level(ctx, c.o, self);
}
GUEST_ENTRY2(0x003B1FF8, 0x003B8328, func_003B1F70);

// The root alone and six words. The seven inner entries lie in the root's second-base and
// FactoryObject stores; the main path runs the same code from the first of them.
GUEST_FUNCTION2(0x003AFFF0, 260, 0x003B6320, 260, func_003AFFF0) {
    if (entry != 0) {
        multi_entry_4cbc10_from(ctx, entry - self);
        set_reg(ctx, V0, reg(ctx, S0));
        ctor_frame_leave(ctx, 1);
        return;
    }
    FactoryCtor c(ctx);
    call(ctx, func_00240AE0, self, c.o);
    set_reg(ctx, V0, DataAddr(0x004C8AC0));
    set_reg(ctx, A1, k_half_upper);
    multi_entry_4cbc10_from(ctx, 0x20);
}
GUEST_ENTRY2(0x003B0010, 0x003B6340, func_003AFFF0);
GUEST_ENTRY2(0x003B0018, 0x003B6348, func_003AFFF0);
GUEST_ENTRY2(0x003B0024, 0x003B6354, func_003AFFF0);
GUEST_ENTRY2(0x003B0030, 0x003B6360, func_003AFFF0);
GUEST_ENTRY2(0x003B003C, 0x003B636C, func_003AFFF0);
GUEST_ENTRY2(0x003B0044, 0x003B6374, func_003AFFF0);
GUEST_ENTRY2(0x003B004C, 0x003B637C, func_003AFFF0);

// The 0x4D7D90 object, then an intermediate level's tables and the class's own.
GUEST_FUNCTION2(0x003AB5A0, 88, 0x003B18D0, 88, func_003AB5A0) {
    FactoryCtor c(ctx);
    call(ctx, func_003A7390, self, c.o);
    ctor_own(ctx, c.o, 0x004D50F0);
    ctor_own(ctx, c.o, 0x004D2B60);
}

}  // namespace guest
