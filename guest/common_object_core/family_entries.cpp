// The this-adjusting entry points of the common object family: a call through a base's table
// arrives at the base; each entry turns the pointer back into the overriding object, by a fixed
// offset or through the virtual base's fix-up word, and goes on in the target. One entry serves
// every table that needs its conversion and target.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

// Two addresses are given for one function, the first matching its name. The entries below use the
// name alone, so they do not depend on which address applies.
GUEST_DECLARE2(func_00150870, 0x00150870, 0x001513C0);  // composite element update
GUEST_DECLARE2(func_001509F0, 0x001509F0, 0x00151540);  // composite element removal
GUEST_DECLARE_EU(func_0017F030);
GUEST_DECLARE_EU(func_00182C90);
GUEST_DECLARE_EU(func_001843C0);
GUEST_DECLARE_EU(func_00185000);
GUEST_DECLARE_EU(func_00189A30);
GUEST_DECLARE_EU(func_001B22B0);
GUEST_DECLARE_EU(func_001B3180);
GUEST_DECLARE_EU(func_001B3370);
GUEST_DECLARE_EU(func_001DCC40);
GUEST_DECLARE_EU(func_001EA8D0);
GUEST_DECLARE_EU(func_001EAC40);
GUEST_DECLARE_EU(func_001EAD20);
GUEST_DECLARE_EU(func_001EB500);
GUEST_DECLARE_EU(func_001EB630);
GUEST_DECLARE_EU(func_001EBA00);
GUEST_DECLARE_EU(func_001EBA10);
GUEST_DECLARE_EU(func_001EBA30);
GUEST_DECLARE_EU(func_001EBA80);
GUEST_DECLARE_EU(func_001EBAF0);
GUEST_DECLARE_EU(func_001EBB80);
GUEST_DECLARE_EU(func_001EBF50);
GUEST_DECLARE_EU(func_001EC010);
GUEST_DECLARE_EU(func_001ECA30);
GUEST_DECLARE_EU(func_001ECFF0);
GUEST_DECLARE_EU(func_001ED000);
GUEST_DECLARE_EU(func_001ED010);
GUEST_DECLARE_EU(func_001ED060);
GUEST_DECLARE_EU(func_001ED250);
GUEST_DECLARE_EU(func_001ED910);
GUEST_DECLARE2(func_001ED9E0, 0x001ED9E0, 0x001EF820);
GUEST_DECLARE_EU(func_001EDBE0);

namespace {

// Through a virtual base: its word at `word` holds (subobject + d) - base, so base + word - d is
// the subobject of the class being built or destroyed, the complete object otherwise. The word
// passes through $t9, as the entries load it there.
KV_INLINE u32 adjusting_from_base(GuestContext* ctx, u32 base, u32 word, u32 d) {
    // The word corrects the distance d. With d = 1336 and the base 1336 bytes into the subobject,
    // the word is 0 and the result is base - 1336. With the base 1400 bytes in, the word is -64
    // and the result is base - 1400. A negative word works because u32 arithmetic wraps.
    set_reg(ctx, T9, ld<u32>(ctx, base + word));
    return base + reg(ctx, T9) - d;
}
// Control leaves by a jump and no return address is passed, so the target returns straight to the
// caller of the entry. The word must be read before $a0 is replaced, because it is found through
// the incoming base pointer.
KV_INLINE void adjust_virtual(GuestContext* ctx, u32 word, u32 d, GuestFunction target) {
    set_reg(ctx, A0, adjusting_from_base(ctx, arg<0>(ctx), word, d));
    jump(ctx, target);
}
// The same on $a1, for a target that returns a record through the address in $a0.
KV_INLINE void adjust_virtual_a1(GuestContext* ctx, u32 word, u32 d, GuestFunction target) {
    // $a0 is left alone here, as it still carries the address for the result; the object has moved
    // one argument along.
    set_reg(ctx, A1, adjusting_from_base(ctx, arg<1>(ctx), word, d));
    jump(ctx, target);
}

}  // namespace

// The entries run in address order, 16 bytes apart. A fixed offset takes 8 bytes, room for two
// MIPS instructions, and a virtual base takes 16, room for four. These first four bring bases at
// 96, 144, 176 and 336 to one target.
GUEST_FUNCTION_EU(0x001EDEA0, 0x8, func_001EDEA0) { adjust_this(ctx, 96, func_0017F030); }
GUEST_FUNCTION_EU(0x001EDEB0, 0x8, func_001EDEB0) { adjust_this(ctx, 144, func_0017F030); }
GUEST_FUNCTION_EU(0x001EDEC0, 0x8, func_001EDEC0) { adjust_this(ctx, 176, func_0017F030); }
GUEST_FUNCTION_EU(0x001EDED0, 0x8, func_001EDED0) { adjust_this(ctx, 336, func_0017F030); }
GUEST_FUNCTION_EU(0x001EDEE0, 0x8, func_001EDEE0) { adjust_this(ctx, 96, func_00182C90); }
// Offset 144 appears twice in this group, here and in the next line, with different targets. An
// offset alone therefore does not identify an entry; a table has to name the one with the right
// target as well.
GUEST_FUNCTION_EU(0x001EDEF0, 0x8, func_001EDEF0) { adjust_this(ctx, 144, func_001ED910); }
GUEST_FUNCTION_EU(0x001EDF00, 0x8, func_001EDF00) { adjust_this(ctx, 144, func_00182C90); }
GUEST_FUNCTION_EU(0x001EDF10, 0x8, func_001EDF10) { adjust_this(ctx, 176, func_00182C90); }
GUEST_FUNCTION_EU(0x001EDF20, 0x8, func_001EDF20) { adjust_this(ctx, 336, func_00182C90); }
// From here a pattern starts that returns for several targets: fixed offsets 96 and 144, six
// entries through the word at 20, then fixed offsets 480, 896, 192, 1104, 1168 and 1216.
GUEST_FUNCTION_EU(0x001EDF30, 0x8, func_001EDF30) { adjust_this(ctx, 96, func_001849F0); }
GUEST_FUNCTION_EU(0x001EDF40, 0x8, func_001EDF40) { adjust_this(ctx, 144, func_001849F0); }
// The word lies 20 bytes into the virtual base and is measured against 1336. Both numbers must
// agree with the code that fills the word; a changed d would shift the object pointer by the
// difference, for example 4 bytes too low with 1340.
GUEST_FUNCTION_EU(0x001EDF50, 0x10, func_001EDF50) { adjust_virtual(ctx, 20, 1336, func_001ECFF0); }
GUEST_FUNCTION_EU(0x001EDF60, 0x10, func_001EDF60) { adjust_virtual(ctx, 20, 1336, func_001ED000); }
GUEST_FUNCTION_EU(0x001EDF70, 0x10, func_001EDF70) { adjust_virtual(ctx, 20, 1336, func_001ED010); }
GUEST_FUNCTION_EU(0x001EDF80, 0x10, func_001EDF80) { adjust_virtual(ctx, 20, 1336, func_001ED060); }
GUEST_FUNCTION_EU(0x001EDF90, 0x10, func_001EDF90) { adjust_virtual(ctx, 20, 1336, func_001ED250); }
// The last entry of the six goes to the same target as the fixed offsets around it, so that
// function receives the same kind of pointer whether the call came through a virtual base or not.
GUEST_FUNCTION_EU(0x001EDFA0, 0x10, func_001EDFA0) { adjust_virtual(ctx, 20, 1336, func_001849F0); }
// These offsets are not in ascending order: 192 follows 896. The order here is that of the entry
// addresses, not of the object's layout.
GUEST_FUNCTION_EU(0x001EDFB0, 0x8, func_001EDFB0) { adjust_this(ctx, 480, func_001849F0); }
GUEST_FUNCTION_EU(0x001EDFC0, 0x8, func_001EDFC0) { adjust_this(ctx, 896, func_001849F0); }
GUEST_FUNCTION_EU(0x001EDFD0, 0x8, func_001EDFD0) { adjust_this(ctx, 192, func_001849F0); }
GUEST_FUNCTION_EU(0x001EDFE0, 0x8, func_001EDFE0) { adjust_this(ctx, 1104, func_001849F0); }
GUEST_FUNCTION_EU(0x001EDFF0, 0x8, func_001EDFF0) { adjust_this(ctx, 1168, func_001849F0); }
GUEST_FUNCTION_EU(0x001EE000, 0x8, func_001EE000) { adjust_this(ctx, 1216, func_001849F0); }
GUEST_FUNCTION_EU(0x001EE010, 0x8, func_001EE010) { adjust_this(ctx, 96, func_00185000); }
GUEST_FUNCTION_EU(0x001EE020, 0x8, func_001EE020) { adjust_this(ctx, 144, func_00185000); }
// The first four targets are those used with 1336 above. They need entries of their own because d
// is a constant of the entry: here the base normally lies 1512 bytes in, so the word is measured
// against that.
GUEST_FUNCTION_EU(0x001EE030, 0x10, func_001EE030) { adjust_virtual(ctx, 20, 1512, func_001ECFF0); }
GUEST_FUNCTION_EU(0x001EE040, 0x10, func_001EE040) { adjust_virtual(ctx, 20, 1512, func_001ED000); }
GUEST_FUNCTION_EU(0x001EE050, 0x10, func_001EE050) { adjust_virtual(ctx, 20, 1512, func_001ED010); }
GUEST_FUNCTION_EU(0x001EE060, 0x10, func_001EE060) { adjust_virtual(ctx, 20, 1512, func_001ED060); }
// The fifth target differs from the 1336 group, which has func_001ED250 in this place, while the
// four before it are shared.
GUEST_FUNCTION_EU(0x001EE070, 0x10, func_001EE070) { adjust_virtual(ctx, 20, 1512, func_001ECA30); }
GUEST_FUNCTION_EU(0x001EE080, 0x10, func_001EE080) { adjust_virtual(ctx, 20, 1512, func_00185000); }
GUEST_FUNCTION_EU(0x001EE090, 0x8, func_001EE090) { adjust_this(ctx, 480, func_00185000); }
GUEST_FUNCTION_EU(0x001EE0A0, 0x8, func_001EE0A0) { adjust_this(ctx, 896, func_00185000); }
GUEST_FUNCTION_EU(0x001EE0B0, 0x8, func_001EE0B0) { adjust_this(ctx, 192, func_00185000); }
GUEST_FUNCTION_EU(0x001EE0C0, 0x8, func_001EE0C0) { adjust_this(ctx, 1104, func_00185000); }
GUEST_FUNCTION_EU(0x001EE0D0, 0x8, func_001EE0D0) { adjust_this(ctx, 1168, func_00185000); }
GUEST_FUNCTION_EU(0x001EE0E0, 0x8, func_001EE0E0) { adjust_this(ctx, 1216, func_00185000); }
GUEST_FUNCTION_EU(0x001EE0F0, 0x8, func_001EE0F0) { adjust_this(ctx, 96, func_001B3180); }
GUEST_FUNCTION_EU(0x001EE100, 0x8, func_001EE100) { adjust_this(ctx, 144, func_001B3180); }
// The same six-entry shape with d = 1412. Sending one of these calls through the 1512 entry would
// give a pointer 100 bytes too low.
GUEST_FUNCTION_EU(0x001EE110, 0x10, func_001EE110) { adjust_virtual(ctx, 20, 1412, func_001ECFF0); }
GUEST_FUNCTION_EU(0x001EE120, 0x10, func_001EE120) { adjust_virtual(ctx, 20, 1412, func_001ED000); }
GUEST_FUNCTION_EU(0x001EE130, 0x10, func_001EE130) { adjust_virtual(ctx, 20, 1412, func_001ED010); }
GUEST_FUNCTION_EU(0x001EE140, 0x10, func_001EE140) { adjust_virtual(ctx, 20, 1412, func_001ED060); }
GUEST_FUNCTION_EU(0x001EE150, 0x10, func_001EE150) { adjust_virtual(ctx, 20, 1412, func_001ED250); }
GUEST_FUNCTION_EU(0x001EE160, 0x10, func_001EE160) { adjust_virtual(ctx, 20, 1412, func_001B3180); }
GUEST_FUNCTION_EU(0x001EE170, 0x8, func_001EE170) { adjust_this(ctx, 480, func_001B3180); }
GUEST_FUNCTION_EU(0x001EE180, 0x8, func_001EE180) { adjust_this(ctx, 896, func_001B3180); }
GUEST_FUNCTION_EU(0x001EE190, 0x8, func_001EE190) { adjust_this(ctx, 192, func_001B3180); }
GUEST_FUNCTION_EU(0x001EE1A0, 0x8, func_001EE1A0) { adjust_this(ctx, 1104, func_001B3180); }
GUEST_FUNCTION_EU(0x001EE1B0, 0x8, func_001EE1B0) { adjust_this(ctx, 1168, func_001B3180); }
GUEST_FUNCTION_EU(0x001EE1C0, 0x8, func_001EE1C0) { adjust_this(ctx, 1216, func_001B3180); }
GUEST_FUNCTION_EU(0x001EE1D0, 0x8, func_001EE1D0) { adjust_this(ctx, 96, func_001843C0); }
// This target is reached from offset 144 alone, while func_001843C0 is reached from 96, 144, 176
// and 496.
GUEST_FUNCTION_EU(0x001EE1E0, 0x8, func_001EE1E0) { adjust_this(ctx, 144, func_001EBF50); }
GUEST_FUNCTION_EU(0x001EE1F0, 0x8, func_001EE1F0) { adjust_this(ctx, 144, func_001843C0); }
GUEST_FUNCTION_EU(0x001EE200, 0x8, func_001EE200) { adjust_this(ctx, 176, func_001843C0); }
GUEST_FUNCTION_EU(0x001EE210, 0x8, func_001EE210) { adjust_this(ctx, 496, func_001843C0); }
GUEST_FUNCTION_EU(0x001EE220, 0x8, func_001EE220) { adjust_this(ctx, 96, func_001B3370); }
GUEST_FUNCTION_EU(0x001EE230, 0x8, func_001EE230) { adjust_this(ctx, 144, func_001B3370); }
// This group deals with an object that is reached through three virtual bases, whose words lie at
// 20, 280 and 416. With the words at 0, the bases themselves lie 416, 448 and 736 bytes into the
// object.
GUEST_FUNCTION_EU(0x001EE240, 0x10, func_001EE240) { adjust_virtual(ctx, 20, 416, func_001EBA00); }
GUEST_FUNCTION_EU(0x001EE250, 0x10, func_001EE250) { adjust_virtual(ctx, 20, 416, func_001EBA10); }
GUEST_FUNCTION_EU(0x001EE260, 0x10, func_001EE260) { adjust_virtual(ctx, 20, 416, func_001EBA30); }
GUEST_FUNCTION_EU(0x001EE270, 0x10, func_001EE270) { adjust_virtual(ctx, 20, 416, func_001EBA80); }
GUEST_FUNCTION_EU(0x001EE280, 0x10, func_001EE280) { adjust_virtual(ctx, 20, 416, func_001EBB80); }
GUEST_FUNCTION_EU(0x001EE290, 0x10, func_001EE290) { adjust_virtual(ctx, 20, 416, func_001B3370); }
// The object arrives in $a1, since this target returns a record through $a0. Using adjust_virtual
// here would shift the result address and leave the object pointer at the base.
GUEST_FUNCTION_EU(0x001EE2A0, 0x10, func_001EE2A0) { adjust_virtual_a1(ctx, 280, 448, func_001DCC40); }
GUEST_FUNCTION_EU(0x001EE2B0, 0x10, func_001EE2B0) { adjust_virtual(ctx, 280, 448, func_001B22B0); }
GUEST_FUNCTION_EU(0x001EE2C0, 0x10, func_001EE2C0) { adjust_virtual(ctx, 280, 448, func_001EBA30); }
// Here d is 272, not 448, through the same word. The pointer comes out 448 - 272 = 176 bytes
// higher, so the target receives the part at offset 176 of the object, not its start.
GUEST_FUNCTION_EU(0x001EE2D0, 0x10, func_001EE2D0) { adjust_virtual(ctx, 280, 272, func_001509F0); }
GUEST_FUNCTION_EU(0x001EE2E0, 0x10, func_001EE2E0) { adjust_virtual(ctx, 280, 448, func_001EBAF0); }
GUEST_FUNCTION_EU(0x001EE2F0, 0x10, func_001EE2F0) { adjust_virtual(ctx, 280, 448, func_001EBB80); }
GUEST_FUNCTION_EU(0x001EE300, 0x10, func_001EE300) { adjust_virtual(ctx, 280, 448, func_001B3370); }
// The same 176 bytes again, now through the word at 416: 736 - 560 = 176. Both composite element
// targets thus work on the part at one place in the object, whichever base the call arrives by.
GUEST_FUNCTION_EU(0x001EE310, 0x10, func_001EE310) { adjust_virtual(ctx, 416, 560, func_00150870); }
GUEST_FUNCTION_EU(0x001EE320, 0x10, func_001EE320) { adjust_virtual(ctx, 416, 736, func_001EB630); }
GUEST_FUNCTION_EU(0x001EE330, 0x10, func_001EE330) { adjust_virtual(ctx, 416, 736, func_001B3370); }
// Fixed offsets 176, 192 and 240 complete the entries for func_001B3370. Offset 176 is also where
// the two composite element entries above point, but this one converts back to the start of the
// object.
GUEST_FUNCTION_EU(0x001EE340, 0x8, func_001EE340) { adjust_this(ctx, 176, func_001B3370); }
GUEST_FUNCTION_EU(0x001EE350, 0x8, func_001EE350) { adjust_this(ctx, 192, func_001B3370); }
GUEST_FUNCTION_EU(0x001EE360, 0x8, func_001EE360) { adjust_this(ctx, 240, func_001B3370); }
GUEST_FUNCTION_EU(0x001EE370, 0x8, func_001EE370) { adjust_this(ctx, 96, func_001EDBE0); }
// func_001EB500 has fixed entries as well as virtual ones, so in this group two targets share the
// offsets 144, 176, 192 and 240.
GUEST_FUNCTION_EU(0x001EE380, 0x8, func_001EE380) { adjust_this(ctx, 144, func_001EB500); }
GUEST_FUNCTION_EU(0x001EE390, 0x8, func_001EE390) { adjust_this(ctx, 144, func_001EDBE0); }
// This object has the same three words, but its bases lie further in: 520, 544 and 832 in place of
// 416, 448 and 736. The first four targets are the same functions as in the 416 group.
GUEST_FUNCTION_EU(0x001EE3A0, 0x10, func_001EE3A0) { adjust_virtual(ctx, 20, 520, func_001EBA00); }
GUEST_FUNCTION_EU(0x001EE3B0, 0x10, func_001EE3B0) { adjust_virtual(ctx, 20, 520, func_001EBA10); }
GUEST_FUNCTION_EU(0x001EE3C0, 0x10, func_001EE3C0) { adjust_virtual(ctx, 20, 520, func_001EBA30); }
GUEST_FUNCTION_EU(0x001EE3D0, 0x10, func_001EE3D0) { adjust_virtual(ctx, 20, 520, func_001EBA80); }
GUEST_FUNCTION_EU(0x001EE3E0, 0x10, func_001EE3E0) { adjust_virtual(ctx, 20, 520, func_001EB500); }
GUEST_FUNCTION_EU(0x001EE3F0, 0x10, func_001EE3F0) { adjust_virtual(ctx, 20, 520, func_001EDBE0); }
// The distances fit together: the base at 520 has its word at 520 + 20 = 540, which ends at 544,
// just where the next base starts. As before, this target takes the object in $a1.
GUEST_FUNCTION_EU(0x001EE400, 0x10, func_001EE400) { adjust_virtual_a1(ctx, 280, 544, func_001DCC40); }
GUEST_FUNCTION_EU(0x001EE410, 0x10, func_001EE410) { adjust_virtual(ctx, 280, 544, func_001B22B0); }
GUEST_FUNCTION_EU(0x001EE420, 0x10, func_001EE420) { adjust_virtual(ctx, 280, 544, func_001EBA30); }
// The part at 176 once more: 544 - 368 = 176. If the object's layout changes, this d has to move
// together with the 544 of its neighbours.
GUEST_FUNCTION_EU(0x001EE430, 0x10, func_001EE430) { adjust_virtual(ctx, 280, 368, func_001509F0); }
GUEST_FUNCTION_EU(0x001EE440, 0x10, func_001EE440) { adjust_virtual(ctx, 280, 544, func_001EBAF0); }
GUEST_FUNCTION_EU(0x001EE450, 0x10, func_001EE450) { adjust_virtual(ctx, 280, 544, func_001EB500); }
GUEST_FUNCTION_EU(0x001EE460, 0x10, func_001EE460) { adjust_virtual(ctx, 280, 544, func_001EDBE0); }
// Through the third base the sum is 832 - 656 = 176, so the element update and the element removal
// agree on the part.
GUEST_FUNCTION_EU(0x001EE470, 0x10, func_001EE470) { adjust_virtual(ctx, 416, 656, func_00150870); }
GUEST_FUNCTION_EU(0x001EE480, 0x10, func_001EE480) { adjust_virtual(ctx, 416, 832, func_001EAD20); }
GUEST_FUNCTION_EU(0x001EE490, 0x10, func_001EE490) { adjust_virtual(ctx, 416, 832, func_001EDBE0); }
// Two entries per offset from here on, first for func_001EB500 and then for func_001EDBE0, at 176,
// 192 and 240.
GUEST_FUNCTION_EU(0x001EE4A0, 0x8, func_001EE4A0) { adjust_this(ctx, 176, func_001EB500); }
GUEST_FUNCTION_EU(0x001EE4B0, 0x8, func_001EE4B0) { adjust_this(ctx, 176, func_001EDBE0); }
GUEST_FUNCTION_EU(0x001EE4C0, 0x8, func_001EE4C0) { adjust_this(ctx, 192, func_001EB500); }
GUEST_FUNCTION_EU(0x001EE4D0, 0x8, func_001EE4D0) { adjust_this(ctx, 192, func_001EDBE0); }
GUEST_FUNCTION_EU(0x001EE4E0, 0x8, func_001EE4E0) { adjust_this(ctx, 240, func_001EB500); }
GUEST_FUNCTION_EU(0x001EE4F0, 0x8, func_001EE4F0) { adjust_this(ctx, 240, func_001EDBE0); }
GUEST_FUNCTION_EU(0x001EE500, 0x8, func_001EE500) { adjust_this(ctx, 96, func_001ED9E0); }
GUEST_FUNCTION_EU(0x001EE510, 0x8, func_001EE510) { adjust_this(ctx, 144, func_001ED9E0); }
// d = 1340 is 4 more than in the 1336 group, and the first four targets are the same. The two sets
// cannot be merged, since each would miss the other's object by those 4 bytes.
GUEST_FUNCTION_EU(0x001EE520, 0x10, func_001EE520) { adjust_virtual(ctx, 20, 1340, func_001ECFF0); }
GUEST_FUNCTION_EU(0x001EE530, 0x10, func_001EE530) { adjust_virtual(ctx, 20, 1340, func_001ED000); }
GUEST_FUNCTION_EU(0x001EE540, 0x10, func_001EE540) { adjust_virtual(ctx, 20, 1340, func_001ED010); }
GUEST_FUNCTION_EU(0x001EE550, 0x10, func_001EE550) { adjust_virtual(ctx, 20, 1340, func_001ED060); }
// This target occurs once in the list, in the place where other groups have func_001ED250 or
// func_001ECA30.
GUEST_FUNCTION_EU(0x001EE560, 0x10, func_001EE560) { adjust_virtual(ctx, 20, 1340, func_001EAC40); }
GUEST_FUNCTION_EU(0x001EE570, 0x10, func_001EE570) { adjust_virtual(ctx, 20, 1340, func_001ED9E0); }
GUEST_FUNCTION_EU(0x001EE580, 0x8, func_001EE580) { adjust_this(ctx, 480, func_001ED9E0); }
GUEST_FUNCTION_EU(0x001EE590, 0x8, func_001EE590) { adjust_this(ctx, 896, func_001ED9E0); }
GUEST_FUNCTION_EU(0x001EE5A0, 0x8, func_001EE5A0) { adjust_this(ctx, 192, func_001ED9E0); }
GUEST_FUNCTION_EU(0x001EE5B0, 0x8, func_001EE5B0) { adjust_this(ctx, 1104, func_001ED9E0); }
GUEST_FUNCTION_EU(0x001EE5C0, 0x8, func_001EE5C0) { adjust_this(ctx, 1168, func_001ED9E0); }
GUEST_FUNCTION_EU(0x001EE5D0, 0x8, func_001EE5D0) { adjust_this(ctx, 1216, func_001ED9E0); }
GUEST_FUNCTION_EU(0x001EE5E0, 0x8, func_001EE5E0) { adjust_this(ctx, 96, func_00189A30); }
GUEST_FUNCTION_EU(0x001EE5F0, 0x8, func_001EE5F0) { adjust_this(ctx, 144, func_00189A30); }
// Here d is 1516, 4 more than the 1512 group, and the six targets match that group except for the
// last.
GUEST_FUNCTION_EU(0x001EE600, 0x10, func_001EE600) { adjust_virtual(ctx, 20, 1516, func_001ECFF0); }
GUEST_FUNCTION_EU(0x001EE610, 0x10, func_001EE610) { adjust_virtual(ctx, 20, 1516, func_001ED000); }
GUEST_FUNCTION_EU(0x001EE620, 0x10, func_001EE620) { adjust_virtual(ctx, 20, 1516, func_001ED010); }
GUEST_FUNCTION_EU(0x001EE630, 0x10, func_001EE630) { adjust_virtual(ctx, 20, 1516, func_001ED060); }
GUEST_FUNCTION_EU(0x001EE640, 0x10, func_001EE640) { adjust_virtual(ctx, 20, 1516, func_001ECA30); }
GUEST_FUNCTION_EU(0x001EE650, 0x10, func_001EE650) { adjust_virtual(ctx, 20, 1516, func_00189A30); }
GUEST_FUNCTION_EU(0x001EE660, 0x8, func_001EE660) { adjust_this(ctx, 480, func_00189A30); }
GUEST_FUNCTION_EU(0x001EE670, 0x8, func_001EE670) { adjust_this(ctx, 896, func_00189A30); }
GUEST_FUNCTION_EU(0x001EE680, 0x8, func_001EE680) { adjust_this(ctx, 192, func_00189A30); }
GUEST_FUNCTION_EU(0x001EE690, 0x8, func_001EE690) { adjust_this(ctx, 1104, func_00189A30); }
GUEST_FUNCTION_EU(0x001EE6A0, 0x8, func_001EE6A0) { adjust_this(ctx, 1168, func_00189A30); }
GUEST_FUNCTION_EU(0x001EE6B0, 0x8, func_001EE6B0) { adjust_this(ctx, 1216, func_00189A30); }
GUEST_FUNCTION_EU(0x001EE6C0, 0x8, func_001EE6C0) { adjust_this(ctx, 96, func_001EA8D0); }
// Unlike the earlier groups of this shape, this one also reaches func_001ED250 by fixed offsets,
// at 144, 192, 1168 and 1216.
GUEST_FUNCTION_EU(0x001EE6D0, 0x8, func_001EE6D0) { adjust_this(ctx, 144, func_001ED250); }
GUEST_FUNCTION_EU(0x001EE6E0, 0x8, func_001EE6E0) { adjust_this(ctx, 144, func_001EA8D0); }
// The 1412 group with 4 added: the first five targets are the same, and the sixth is
// func_001EA8D0.
GUEST_FUNCTION_EU(0x001EE6F0, 0x10, func_001EE6F0) { adjust_virtual(ctx, 20, 1416, func_001ECFF0); }
GUEST_FUNCTION_EU(0x001EE700, 0x10, func_001EE700) { adjust_virtual(ctx, 20, 1416, func_001ED000); }
GUEST_FUNCTION_EU(0x001EE710, 0x10, func_001EE710) { adjust_virtual(ctx, 20, 1416, func_001ED010); }
GUEST_FUNCTION_EU(0x001EE720, 0x10, func_001EE720) { adjust_virtual(ctx, 20, 1416, func_001ED060); }
GUEST_FUNCTION_EU(0x001EE730, 0x10, func_001EE730) { adjust_virtual(ctx, 20, 1416, func_001ED250); }
GUEST_FUNCTION_EU(0x001EE740, 0x10, func_001EE740) { adjust_virtual(ctx, 20, 1416, func_001EA8D0); }
// Base 480 has an overrider of its own, func_001EC010, where other bases of this group go to
// func_001ED250.
GUEST_FUNCTION_EU(0x001EE750, 0x8, func_001EE750) { adjust_this(ctx, 480, func_001EC010); }
GUEST_FUNCTION_EU(0x001EE760, 0x8, func_001EE760) { adjust_this(ctx, 480, func_001EA8D0); }
// Bases 896 and 1104 have a single entry each in this group, for func_001EA8D0.
GUEST_FUNCTION_EU(0x001EE770, 0x8, func_001EE770) { adjust_this(ctx, 896, func_001EA8D0); }
GUEST_FUNCTION_EU(0x001EE780, 0x8, func_001EE780) { adjust_this(ctx, 192, func_001ED250); }
GUEST_FUNCTION_EU(0x001EE790, 0x8, func_001EE790) { adjust_this(ctx, 192, func_001EA8D0); }
GUEST_FUNCTION_EU(0x001EE7A0, 0x8, func_001EE7A0) { adjust_this(ctx, 1104, func_001EA8D0); }
GUEST_FUNCTION_EU(0x001EE7B0, 0x8, func_001EE7B0) { adjust_this(ctx, 1168, func_001ED250); }
GUEST_FUNCTION_EU(0x001EE7C0, 0x8, func_001EE7C0) { adjust_this(ctx, 1168, func_001EA8D0); }
GUEST_FUNCTION_EU(0x001EE7D0, 0x8, func_001EE7D0) { adjust_this(ctx, 1216, func_001ED250); }
GUEST_FUNCTION_EU(0x001EE7E0, 0x8, func_001EE7E0) { adjust_this(ctx, 1216, func_001EA8D0); }

}  // namespace guest
