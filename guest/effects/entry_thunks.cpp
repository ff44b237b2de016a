// The effect classes' this-adjusting entries: a virtual call through a secondary table of an
// effect class passes the address of a base sub-object, and the entry turns it into the address
// the method expects before going on in it. Three kinds: a fixed offset taken from $a0, the same
// from $a1 (the methods that take a result address first), and a virtual-base entry that adds the
// base's adjustment word (left in $t9) and takes the level value. Each is its own guest function,
// one line of the same form, in address order.
#include "guest/effects/effects.h"

namespace guest {

// The methods the entries reach, in the order of their addresses.
GUEST_DECLARE2(func_00150870, 0x00150870, 0x001513C0);  // element list: updates its elements
// The two-address form takes the address in the function's own name and a second one that cannot
// be worked out from it: here the two lie 0xB50 apart, while for func_001ED2A0 at the end of the
// list the distance is 0x1E40. The EU form is given only the name. A table row passes its target
// by name, so a new target needs a declaration ahead of the table.
GUEST_DECLARE2(func_001509F0, 0x001509F0, 0x00151540);  // element list: leaves its scene
GUEST_DECLARE_EU(func_00182B50);  // destructor, class 0x4CFE50 (NodeDrawable family)
GUEST_DECLARE_EU(func_00183030);  // destructor entry of the NodeDrawable-family destructor body
GUEST_DECLARE_EU(func_00185BD0);  // destructor entry of a common-base destructor body
GUEST_DECLARE_EU(func_00185CA0);  // destructor, class 0x4CEA30 (DrawableBase family)
GUEST_DECLARE_EU(func_00186260);  // destructor, class 0x4CE960 (DrawableBase family)
GUEST_DECLARE_EU(func_001881A0);  // destructor, class 0x4D01A0 (DrawableBase family)
GUEST_DECLARE_EU(func_001B2280);  // calls virtual slot +344
GUEST_DECLARE_EU(func_001B22B0);  // calls virtual slot +216
GUEST_DECLARE_EU(func_001C8600);  // destructor, effect class 0x4CF8A0
GUEST_DECLARE_EU(func_001C94E0);  // destructor, effect class 0x4CF9E0
GUEST_DECLARE_EU(func_001CCAF0);  // emitter release
GUEST_DECLARE_EU(func_001CD000);  // screen-space emitter step
GUEST_DECLARE_EU(func_001CD400);  // stops the held object
GUEST_DECLARE_EU(func_001CDC80);  // emitter draw step
GUEST_DECLARE_EU(func_001CE270);  // emitter draw step (screen-size scaling)
GUEST_DECLARE_EU(func_001CE7F0);  // emitter release
GUEST_DECLARE_EU(func_001CF0F0);  // emitter release
GUEST_DECLARE_EU(func_001CF8A0);  // destroying wrapper (+704 part)
GUEST_DECLARE_EU(func_001CF8D0);  // emitter step over func_001DF610
GUEST_DECLARE_EU(func_001CFB00);  // destroying wrapper (+704 part)
GUEST_DECLARE_EU(func_001CFB30);  // emitter step over func_001DF1C0
GUEST_DECLARE_EU(func_001D1860);  // emitter release
GUEST_DECLARE_EU(func_001D1FE0);  // emitter draw step
GUEST_DECLARE_EU(func_001D26B0);  // emitter release
// One row reaches this method, and it subtracts 64. The only other row with that offset leads to
// func_001D3620, so a change to the 64 concerns just these two targets, at the very end of the
// table.
GUEST_DECLARE_EU(func_001D2730);  // destructor, emitter class 0x4CDE70
GUEST_DECLARE_EU(func_001D28B0);  // emitter draw step
GUEST_DECLARE_EU(func_001D2AE0);  // emitter release
GUEST_DECLARE_EU(func_001D2EB0);  // emitter draw step
GUEST_DECLARE_EU(func_001D3590);  // emitter release
GUEST_DECLARE_EU(func_001D3620);  // destructor, element class 0x4CDE00
GUEST_DECLARE_EU(func_001D3BA0);  // emitter release (forwarder)
GUEST_DECLARE_EU(func_001D4C00);  // emitter release
GUEST_DECLARE_EU(func_001D50A0);  // emitter release
GUEST_DECLARE_EU(func_001D52B0);  // sets the render state FRAME value
GUEST_DECLARE_EU(func_001D5570);  // emitter draw step
GUEST_DECLARE_EU(func_001D5CB0);  // emitter release
GUEST_DECLARE_EU(func_001D66D0);  // emitter release
GUEST_DECLARE_EU(func_001D7060);  // emitter draw step (screen-size scaling)
GUEST_DECLARE_EU(func_001D7620);  // emitter release
GUEST_DECLARE_EU(func_001D7940);  // emitter release
GUEST_DECLARE_EU(func_001D7DE0);  // emitter release
GUEST_DECLARE_EU(func_001D82C0);  // emitter step
GUEST_DECLARE_EU(func_001D8430);  // emitter release
GUEST_DECLARE_EU(func_001D8470);  // emitter set-up
GUEST_DECLARE_EU(func_001D84F0);  // emitter release
GUEST_DECLARE_EU(func_001D8AD0);  // emitter release
GUEST_DECLARE_EU(func_001D9130);  // emitter step
GUEST_DECLARE_EU(func_001D9500);  // emitter release
GUEST_DECLARE_EU(func_001D9830);  // emitter release
GUEST_DECLARE_EU(func_001D9B30);  // emitter draw step
GUEST_DECLARE_EU(func_001DAA10);  // emitter release
GUEST_DECLARE_EU(func_001DAF40);  // emitter release
GUEST_DECLARE_EU(func_001DB330);  // emitter release
GUEST_DECLARE_EU(func_001DB6F0);  // emitter release
GUEST_DECLARE_EU(func_001DB850);  // destructor, effect class 0x4CDEB0
GUEST_DECLARE_EU(func_001DBA10);  // destructor, effect class 0x4CDF70
GUEST_DECLARE_EU(func_001DBB50);  // destructor, effect class 0x4CE0B0
GUEST_DECLARE_EU(func_001DBC40);  // destructor, effect class 0x4CED40
GUEST_DECLARE_EU(func_001DBE00);  // destructor, effect class 0x4CE180
GUEST_DECLARE_EU(func_001DBF00);  // destructor, effect class 0x4CE250
GUEST_DECLARE_EU(func_001DBFF0);  // destructor, effect class 0x4CE320
GUEST_DECLARE_EU(func_001DC1B0);  // destructor, effect class 0x4CE3E0
GUEST_DECLARE_EU(func_001DC2C0);  // destructor, effect class 0x4CE570
GUEST_DECLARE_EU(func_001DC3B0);  // destructor, effect class 0x4CE4B0
GUEST_DECLARE_EU(func_001DC570);  // destructor, effect class 0x4CE630
GUEST_DECLARE_EU(func_001DC640);  // destructor, effect class 0x4CE6F0
// This method and func_001DCC40 are the targets whose rows adjust $a1. For them $a0 has to arrive
// exactly as the caller set it, since it carries the result address and not the object.
GUEST_DECLARE_EU(func_001DC810);  // forwarding method
GUEST_DECLARE_EU(func_001DC840);  // destructor, effect class 0x4CE7E0
// Eight rows lead here, more than one for each kind of correction: fixed offsets 96, 144, 176, 192
// and 240, and virtual-base pairs 20/432, 280/464 and 416/752. All of them must produce the same
// object address, so a change in the layout this method assumes touches each of those constants.
GUEST_DECLARE_EU(func_001DC930);  // destructor, composite effect class 0x4CEAF0
GUEST_DECLARE_EU(func_001DCC40);  // forwarding method
GUEST_DECLARE_EU(func_001DCC70);  // destructor, effect class 0x4CEC70
GUEST_DECLARE_EU(func_001DCD80);  // destructor, effect class 0x4CEE10
GUEST_DECLARE_EU(func_001DCF40);  // destructor, effect class 0x4CEEE0
GUEST_DECLARE_EU(func_001DD040);  // destructor, effect class 0x4CEFA0
GUEST_DECLARE_EU(func_001DD140);  // destructor, effect class 0x4CF060
GUEST_DECLARE_EU(func_001DD240);  // destructor, effect class 0x4CF120
GUEST_DECLARE_EU(func_001DD400);  // destructor, effect class 0x4CF1E0
// Nine rows lead here: fixed offsets 96, 144, 192, 480, 896, 1104, 1168 and 1216, plus the
// virtual-base pair 20/1664. The rows do not form one block by kind, because the table follows
// entry addresses and the virtual-base rows fall between the fixed ones.
GUEST_DECLARE_EU(func_001DD560);  // destructor, common-part effect class 0x4CF2B0
GUEST_DECLARE_EU(func_001DD790);  // destructor, effect class 0x4CF440
GUEST_DECLARE_EU(func_001DD950);  // destructor, effect class 0x4CF510
GUEST_DECLARE_EU(func_001DDB10);  // destructor, effect class 0x4CF5D0
GUEST_DECLARE_EU(func_001DDC10);  // destructor, effect class 0x4CF690
GUEST_DECLARE_EU(func_001DDD00);  // destructor, effect class 0x4CF760
GUEST_DECLARE_EU(func_001DDEE0);  // destructor, effect class 0x4CFB20
GUEST_DECLARE_EU(func_001DE110);  // destructor, effect class 0x4CFC50
GUEST_DECLARE_EU(func_001DE2D0);  // destructor, effect class 0x4CFD20
GUEST_DECLARE_EU(func_001DE410);  // destructor, effect class 0x4D00D0
GUEST_DECLARE_EU(func_001DE5D0);  // destructor, effect class 0x4D0260
GUEST_DECLARE_EU(func_001DE790);  // destructor, effect class 0x4D0330
GUEST_DECLARE_EU(func_001DE8A0);  // destructor, effect class 0x4D0470
GUEST_DECLARE_EU(func_001DEA50);  // EffectEmitter release
// The corrections used for this method (144, 192, 1168, 1216 and the pair 20/1664) all occur again
// on rows for func_001DD560. Both methods therefore count from the same object address, and the
// two sets of constants have to stay in step.
GUEST_DECLARE_EU(func_001EAC40);  // CommonPart restart
GUEST_DECLARE_EU(func_001EB630);  // rebuilds the matrices at +192 and +256
GUEST_DECLARE_EU(func_001EBA00);  // returns the state byte +152
GUEST_DECLARE_EU(func_001EBA10);  // stores the state byte +152
GUEST_DECLARE_EU(func_001EBA30);  // draw-entry readiness
GUEST_DECLARE_EU(func_001EBA80);  // passes +404 to the node member when ready
GUEST_DECLARE_EU(func_001EBAF0);  // stores the system object's word +12 at +404 when ready
GUEST_DECLARE_EU(func_001EBB80);  // stores the word +404
GUEST_DECLARE_EU(func_001EC270);  // transform and draw of the extended common base
GUEST_DECLARE_EU(func_001ECA30);  // resets the extended common base matrices
GUEST_DECLARE_EU(func_001ECB30);  // extended common base update
// This has the same short description as func_001EBA00 but is a separate target with its own rows:
// 144 and the pair 20/1664 here, 144 and the pair 20/432 there. Swapping one for the other would
// pair a method with a correction computed for a different object layout.
GUEST_DECLARE_EU(func_001ECFF0);  // returns the state byte +152
GUEST_DECLARE_EU(func_001ED000);  // stores the state byte +152
GUEST_DECLARE_EU(func_001ED010);  // draw-entry readiness
GUEST_DECLARE_EU(func_001ED060);  // detaches from the parent node
GUEST_DECLARE_EU(func_001ED0F0);  // attaches to the parent node
GUEST_DECLARE2(func_001ED2A0, 0x001ED2A0, 0x001EF0E0);  // common base reset
GUEST_DECLARE_EU(func_001ED570);  // extended common base transform update

namespace {

// Common body of the fixed rows. The caller passes the register that holds the sub-object address
// and the distance k of that sub-object from the address the target works with. The other
// registers are left alone, so the target sees the remaining arguments as the original caller set
// them. There is no test of the incoming address; it has to be a real sub-object address lying
// exactly k bytes in.
KV_INLINE void effects_fixed(GuestContext* ctx, Reg r, u32 k, GuestFunction target) {
    // With k = 96 and $a0 = 0x00500060 the register becomes 0x00500000. The subtraction is
    // unsigned 32-bit, so it wraps instead of failing when the register holds less than k. It must
    // come before the jump, because the target reads its object address from this same register.
    set_reg(ctx, r, reg(ctx, r) - k);
    // Control goes on in the target as a jump and not as a call: no helper here writes $ra, so the
    // target returns straight to whoever made the virtual call. Nothing may be added after this
    // line that relies on the target having finished inside the entry.
    jump(ctx, target);
}

// Three fixed entries have a second entry after their jump: it only subtracts and returns.
KV_INLINE void effects_fixed_with_return(GuestContext* ctx, u32 entry, u32 self, Reg r, u32 k, GuestFunction target) {
    // The subtraction stands ahead of the entry test because both ways in need it. Moving it below
    // the test would make the second entry return with the register unchanged.
    set_reg(ctx, r, reg(ctx, r) - k);
    // self is the address of the row and entry is the address control came in at. For the row at
    // 0x001E0010, coming in at 0x001E0010 falls through to the jump, while coming in at 0x001E0014
    // equals self + 4 and returns with the adjusted register and without running the target.
    if (entry == self + 4) return;
    jump(ctx, target);
}

// Here the correction has two parts: a word read from guest memory at x bytes past the incoming
// address, and the constant k. Since the word is loaded on every call, the same row can give
// different corrections for different objects, which a fixed row cannot. The incoming address must
// be one from which p + x is readable and holds that word.
KV_INLINE void effects_virtual_base(GuestContext* ctx, Reg r, u32 x, u32 k, GuestFunction target) {
    // The incoming address is kept in a local because it is used twice, once to find the word and
    // once as the start of the sum. Both uses need the value from before the register is
    // rewritten.
    u32 p = reg(ctx, r);
    // x is counted from the unadjusted address. Loading after the register has been changed would
    // fetch a word from a different place in the object.
    u32 word = ld<u32>(ctx, p + x);
    // The word stays in $t9 as part of the guest state that the entry leaves behind, although the
    // sum below uses the local copy. Dropping this store would leave an older value in the
    // register when the target starts.
    set_reg(ctx, T9, word);
    // The word may stand for a negative number, and unsigned wrapping then gives the right sum.
    // With p = 0x00600000, word = 0xFFFFFFF0 (minus 16) and k = 1664, the result is 0x005FF970,
    // which is p - 16 - 1664. With a word of 0 the entry acts like a fixed one that subtracts k.
    set_reg(ctx, r, p + word - k);
    jump(ctx, target);
}

}  // namespace

// Each row gives the entry's guest address, its size in bytes and the function name, which repeats
// the address. Rows begin every 0x10 bytes: the fixed ones cover 0x8 and the virtual-base ones
// 0x10. Several rows share a target because each secondary table sits at its own distance. For an
// object at 0x00500000, the sub-object at +96 arrives as 0x00500060 and the one at +752 as
// 0x005002F0, and both come out as 0x00500000.
GUEST_FUNCTION_EU(0x001DFEA0, 0x8, func_001DFEA0) { effects_fixed(ctx, A0, 96, func_001DE8A0); }
// Offset 144 appears twice in this group, here for func_001DB6F0 and on the next row for
// func_001DE8A0. The offset belongs to the sub-object and the target to the slot called through
// it, so one sub-object needs an entry for each method reached through it.
GUEST_FUNCTION_EU(0x001DFEB0, 0x8, func_001DFEB0) { effects_fixed(ctx, A0, 144, func_001DB6F0); }
GUEST_FUNCTION_EU(0x001DFEC0, 0x8, func_001DFEC0) { effects_fixed(ctx, A0, 144, func_001DE8A0); }
GUEST_FUNCTION_EU(0x001DFED0, 0x8, func_001DFED0) { effects_fixed(ctx, A0, 176, func_001DE8A0); }
GUEST_FUNCTION_EU(0x001DFEE0, 0x8, func_001DFEE0) { effects_fixed(ctx, A0, 336, func_001DE8A0); }
// 752 comes before 688 here and in the later groups that have both. The rows are ordered by entry
// address and not by offset, so sorting them by offset would break the address order of the table.
GUEST_FUNCTION_EU(0x001DFEF0, 0x8, func_001DFEF0) { effects_fixed(ctx, A0, 752, func_001DE8A0); }
GUEST_FUNCTION_EU(0x001DFF00, 0x8, func_001DFF00) { effects_fixed(ctx, A0, 688, func_001DB6F0); }
GUEST_FUNCTION_EU(0x001DFF10, 0x8, func_001DFF10) { effects_fixed(ctx, A0, 688, func_001DE8A0); }
// The next target repeats the shape of the group before it: the same offsets in the same sequence,
// with func_001DB330 in the place of func_001DB6F0 at 144 and 688. Comparing two such groups row
// by row is a quick way to check a constant.
GUEST_FUNCTION_EU(0x001DFF20, 0x8, func_001DFF20) { effects_fixed(ctx, A0, 96, func_001DE790); }
GUEST_FUNCTION_EU(0x001DFF30, 0x8, func_001DFF30) { effects_fixed(ctx, A0, 144, func_001DB330); }
GUEST_FUNCTION_EU(0x001DFF40, 0x8, func_001DFF40) { effects_fixed(ctx, A0, 144, func_001DE790); }
GUEST_FUNCTION_EU(0x001DFF50, 0x8, func_001DFF50) { effects_fixed(ctx, A0, 176, func_001DE790); }
GUEST_FUNCTION_EU(0x001DFF60, 0x8, func_001DFF60) { effects_fixed(ctx, A0, 336, func_001DE790); }
GUEST_FUNCTION_EU(0x001DFF70, 0x8, func_001DFF70) { effects_fixed(ctx, A0, 752, func_001DE790); }
GUEST_FUNCTION_EU(0x001DFF80, 0x8, func_001DFF80) { effects_fixed(ctx, A0, 688, func_001DB330); }
GUEST_FUNCTION_EU(0x001DFF90, 0x8, func_001DFF90) { effects_fixed(ctx, A0, 688, func_001DE790); }
// This group stops after 336. The sub-objects at 752 and 688 in the groups before it have no rows
// for func_001DE5D0, so the set of offsets cannot be assumed from a neighbouring group.
GUEST_FUNCTION_EU(0x001DFFA0, 0x8, func_001DFFA0) { effects_fixed(ctx, A0, 96, func_001DE5D0); }
GUEST_FUNCTION_EU(0x001DFFB0, 0x8, func_001DFFB0) { effects_fixed(ctx, A0, 144, func_001DAF40); }
GUEST_FUNCTION_EU(0x001DFFC0, 0x8, func_001DFFC0) { effects_fixed(ctx, A0, 144, func_001DE5D0); }
GUEST_FUNCTION_EU(0x001DFFD0, 0x8, func_001DFFD0) { effects_fixed(ctx, A0, 176, func_001DE5D0); }
GUEST_FUNCTION_EU(0x001DFFE0, 0x8, func_001DFFE0) { effects_fixed(ctx, A0, 336, func_001DE5D0); }
// For this target the fourth offset is 496 and not 336. Groups further down follow one pattern or
// the other, so 336 and 496 are not interchangeable: using the wrong one would move the object
// address by 160 bytes.
GUEST_FUNCTION_EU(0x001DFFF0, 0x8, func_001DFFF0) { effects_fixed(ctx, A0, 96, func_001881A0); }
GUEST_FUNCTION_EU(0x001E0000, 0x8, func_001E0000) { effects_fixed(ctx, A0, 144, func_001881A0); }
// The helper with the return path needs entry and self, which the plain fixed rows do not pass on.
// It is used on just the rows that have a second address registered directly below them.
GUEST_FUNCTION_EU(0x001E0010, 0x8, func_001E0010) { effects_fixed_with_return(ctx, entry, self, A0, 176, func_001881A0); }
// This ties the address 0x001E0014 to the same function body. It has to be the row's address plus
// 4, since that is the value the helper compares against; with another value the test would fail
// and control would go on into the target.
GUEST_ENTRY_EU(0x001E0014, func_001E0010);
GUEST_FUNCTION_EU(0x001E0020, 0x8, func_001E0020) { effects_fixed_with_return(ctx, entry, self, A0, 496, func_001881A0); }
GUEST_ENTRY_EU(0x001E0024, func_001E0020);
GUEST_FUNCTION_EU(0x001E0030, 0x8, func_001E0030) { effects_fixed(ctx, A0, 96, func_001DE410); }
GUEST_FUNCTION_EU(0x001E0040, 0x8, func_001E0040) { effects_fixed(ctx, A0, 144, func_001D9830); }
// Offset 144 also stands on the row above, for func_001D9830, but only this one has a second entry
// at 0x001E0054. Coming in there takes 144 from $a0 and returns, so func_001DE410 is not run.
GUEST_FUNCTION_EU(0x001E0050, 0x8, func_001E0050) { effects_fixed_with_return(ctx, entry, self, A0, 144, func_001DE410); }
GUEST_ENTRY_EU(0x001E0054, func_001E0050);
GUEST_FUNCTION_EU(0x001E0060, 0x8, func_001E0060) { effects_fixed(ctx, A0, 176, func_001DE410); }
GUEST_FUNCTION_EU(0x001E0070, 0x8, func_001E0070) { effects_fixed(ctx, A0, 336, func_001DE410); }
// All six offsets of this group lead to func_00183030 and no other method is mixed in. The group
// for func_001C94E0 further down is built the same way.
GUEST_FUNCTION_EU(0x001E0080, 0x8, func_001E0080) { effects_fixed(ctx, A0, 96, func_00183030); }
GUEST_FUNCTION_EU(0x001E0090, 0x8, func_001E0090) { effects_fixed(ctx, A0, 144, func_00183030); }
GUEST_FUNCTION_EU(0x001E00A0, 0x8, func_001E00A0) { effects_fixed(ctx, A0, 176, func_00183030); }
GUEST_FUNCTION_EU(0x001E00B0, 0x8, func_001E00B0) { effects_fixed(ctx, A0, 336, func_00183030); }
GUEST_FUNCTION_EU(0x001E00C0, 0x8, func_001E00C0) { effects_fixed(ctx, A0, 752, func_00183030); }
GUEST_FUNCTION_EU(0x001E00D0, 0x8, func_001E00D0) { effects_fixed(ctx, A0, 688, func_00183030); }
GUEST_FUNCTION_EU(0x001E00E0, 0x8, func_001E00E0) { effects_fixed(ctx, A0, 96, func_00182B50); }
GUEST_FUNCTION_EU(0x001E00F0, 0x8, func_001E00F0) { effects_fixed(ctx, A0, 144, func_001D9500); }
GUEST_FUNCTION_EU(0x001E0100, 0x8, func_001E0100) { effects_fixed(ctx, A0, 144, func_00182B50); }
GUEST_FUNCTION_EU(0x001E0110, 0x8, func_001E0110) { effects_fixed(ctx, A0, 176, func_00182B50); }
GUEST_FUNCTION_EU(0x001E0120, 0x8, func_001E0120) { effects_fixed(ctx, A0, 336, func_00182B50); }
GUEST_FUNCTION_EU(0x001E0130, 0x8, func_001E0130) { effects_fixed(ctx, A0, 752, func_00182B50); }
// Offset 688 serves three targets in a row here: func_001D9130, func_001D9500 and func_00182B50.
// The first has no row at 144, unlike the other two, so the sub-objects at 144 and 688 do not lead
// to the same set of methods.
GUEST_FUNCTION_EU(0x001E0140, 0x8, func_001E0140) { effects_fixed(ctx, A0, 688, func_001D9130); }
GUEST_FUNCTION_EU(0x001E0150, 0x8, func_001E0150) { effects_fixed(ctx, A0, 688, func_001D9500); }
GUEST_FUNCTION_EU(0x001E0160, 0x8, func_001E0160) { effects_fixed(ctx, A0, 688, func_00182B50); }
GUEST_FUNCTION_EU(0x001E0170, 0x8, func_001E0170) { effects_fixed(ctx, A0, 96, func_001DE2D0); }
GUEST_FUNCTION_EU(0x001E0180, 0x8, func_001E0180) { effects_fixed(ctx, A0, 144, func_001D8AD0); }
GUEST_FUNCTION_EU(0x001E0190, 0x8, func_001E0190) { effects_fixed(ctx, A0, 144, func_001DE2D0); }
GUEST_FUNCTION_EU(0x001E01A0, 0x8, func_001E01A0) { effects_fixed(ctx, A0, 176, func_001DE2D0); }
GUEST_FUNCTION_EU(0x001E01B0, 0x8, func_001E01B0) { effects_fixed(ctx, A0, 336, func_001DE2D0); }
GUEST_FUNCTION_EU(0x001E01C0, 0x8, func_001E01C0) { effects_fixed(ctx, A0, 752, func_001DE2D0); }
GUEST_FUNCTION_EU(0x001E01D0, 0x8, func_001E01D0) { effects_fixed(ctx, A0, 688, func_001D8AD0); }
GUEST_FUNCTION_EU(0x001E01E0, 0x8, func_001E01E0) { effects_fixed(ctx, A0, 688, func_001DE2D0); }
GUEST_FUNCTION_EU(0x001E01F0, 0x8, func_001E01F0) { effects_fixed(ctx, A0, 96, func_001DE110); }
GUEST_FUNCTION_EU(0x001E0200, 0x8, func_001E0200) { effects_fixed(ctx, A0, 144, func_001D84F0); }
GUEST_FUNCTION_EU(0x001E0210, 0x8, func_001E0210) { effects_fixed(ctx, A0, 144, func_001DE110); }
GUEST_FUNCTION_EU(0x001E0220, 0x8, func_001E0220) { effects_fixed(ctx, A0, 176, func_001DE110); }
GUEST_FUNCTION_EU(0x001E0230, 0x8, func_001E0230) { effects_fixed(ctx, A0, 336, func_001DE110); }
GUEST_FUNCTION_EU(0x001E0240, 0x8, func_001E0240) { effects_fixed(ctx, A0, 96, func_001DDEE0); }
GUEST_FUNCTION_EU(0x001E0250, 0x8, func_001E0250) { effects_fixed(ctx, A0, 144, func_001D8430); }
GUEST_FUNCTION_EU(0x001E0260, 0x8, func_001E0260) { effects_fixed(ctx, A0, 144, func_001DDEE0); }
GUEST_FUNCTION_EU(0x001E0270, 0x8, func_001E0270) { effects_fixed(ctx, A0, 176, func_001DDEE0); }
GUEST_FUNCTION_EU(0x001E0280, 0x8, func_001E0280) { effects_fixed(ctx, A0, 336, func_001DDEE0); }
GUEST_FUNCTION_EU(0x001E0290, 0x8, func_001E0290) { effects_fixed(ctx, A0, 688, func_001DDEE0); }
// Four methods are reached from the sub-object at 624. The row above, at 688, leads to
// func_001DDEE0 only. In this group func_001D8430 is thus paired with 144 and 624, where the first
// groups pair the corresponding method with 144 and 688.
GUEST_FUNCTION_EU(0x001E02A0, 0x8, func_001E02A0) { effects_fixed(ctx, A0, 624, func_001D82C0); }
GUEST_FUNCTION_EU(0x001E02B0, 0x8, func_001E02B0) { effects_fixed(ctx, A0, 624, func_001D8430); }
GUEST_FUNCTION_EU(0x001E02C0, 0x8, func_001E02C0) { effects_fixed(ctx, A0, 624, func_001D8470); }
GUEST_FUNCTION_EU(0x001E02D0, 0x8, func_001E02D0) { effects_fixed(ctx, A0, 624, func_001DDEE0); }
GUEST_FUNCTION_EU(0x001E02E0, 0x8, func_001E02E0) { effects_fixed(ctx, A0, 96, func_001C94E0); }
GUEST_FUNCTION_EU(0x001E02F0, 0x8, func_001E02F0) { effects_fixed(ctx, A0, 144, func_001C94E0); }
GUEST_FUNCTION_EU(0x001E0300, 0x8, func_001E0300) { effects_fixed(ctx, A0, 176, func_001C94E0); }
GUEST_FUNCTION_EU(0x001E0310, 0x8, func_001E0310) { effects_fixed(ctx, A0, 336, func_001C94E0); }
GUEST_FUNCTION_EU(0x001E0320, 0x8, func_001E0320) { effects_fixed(ctx, A0, 752, func_001C94E0); }
GUEST_FUNCTION_EU(0x001E0330, 0x8, func_001E0330) { effects_fixed(ctx, A0, 688, func_001C94E0); }
GUEST_FUNCTION_EU(0x001E0340, 0x8, func_001E0340) { effects_fixed(ctx, A0, 96, func_001C8600); }
GUEST_FUNCTION_EU(0x001E0350, 0x8, func_001E0350) { effects_fixed(ctx, A0, 144, func_001D7DE0); }
GUEST_FUNCTION_EU(0x001E0360, 0x8, func_001E0360) { effects_fixed(ctx, A0, 144, func_001C8600); }
GUEST_FUNCTION_EU(0x001E0370, 0x8, func_001E0370) { effects_fixed(ctx, A0, 176, func_001C8600); }
GUEST_FUNCTION_EU(0x001E0380, 0x8, func_001E0380) { effects_fixed(ctx, A0, 336, func_001C8600); }
GUEST_FUNCTION_EU(0x001E0390, 0x8, func_001E0390) { effects_fixed(ctx, A0, 752, func_001C8600); }
GUEST_FUNCTION_EU(0x001E03A0, 0x8, func_001E03A0) { effects_fixed(ctx, A0, 688, func_001D7DE0); }
GUEST_FUNCTION_EU(0x001E03B0, 0x8, func_001E03B0) { effects_fixed(ctx, A0, 688, func_001C8600); }
GUEST_FUNCTION_EU(0x001E03C0, 0x8, func_001E03C0) { effects_fixed(ctx, A0, 96, func_001DDD00); }
GUEST_FUNCTION_EU(0x001E03D0, 0x8, func_001E03D0) { effects_fixed(ctx, A0, 144, func_001D7940); }
GUEST_FUNCTION_EU(0x001E03E0, 0x8, func_001E03E0) { effects_fixed(ctx, A0, 144, func_001DDD00); }
GUEST_FUNCTION_EU(0x001E03F0, 0x8, func_001E03F0) { effects_fixed(ctx, A0, 176, func_001DDD00); }
GUEST_FUNCTION_EU(0x001E0400, 0x8, func_001E0400) { effects_fixed(ctx, A0, 336, func_001DDD00); }
GUEST_FUNCTION_EU(0x001E0410, 0x8, func_001E0410) { effects_fixed(ctx, A0, 688, func_001DDD00); }
// As in the func_001DDEE0 group, the method that shares offset 144 with the destructor comes back
// at 624 and not at 688. The two offsets are 64 bytes apart, so a mix-up would still give a
// plausible-looking address inside or near the object.
GUEST_FUNCTION_EU(0x001E0420, 0x8, func_001E0420) { effects_fixed(ctx, A0, 624, func_001D7940); }
GUEST_FUNCTION_EU(0x001E0430, 0x8, func_001E0430) { effects_fixed(ctx, A0, 624, func_001DDD00); }
GUEST_FUNCTION_EU(0x001E0440, 0x8, func_001E0440) { effects_fixed(ctx, A0, 96, func_001DDC10); }
GUEST_FUNCTION_EU(0x001E0450, 0x8, func_001E0450) { effects_fixed(ctx, A0, 144, func_001D7620); }
GUEST_FUNCTION_EU(0x001E0460, 0x8, func_001E0460) { effects_fixed(ctx, A0, 144, func_001DDC10); }
// The draw step func_001D7060 is entered from the sub-object at 176, while func_001D7620 is
// entered from the one at 144. Other groups with a row for a draw step use 176 for it too, next to
// a second 176 row for the destructor.
GUEST_FUNCTION_EU(0x001E0470, 0x8, func_001E0470) { effects_fixed(ctx, A0, 176, func_001D7060); }
GUEST_FUNCTION_EU(0x001E0480, 0x8, func_001E0480) { effects_fixed(ctx, A0, 176, func_001DDC10); }
GUEST_FUNCTION_EU(0x001E0490, 0x8, func_001E0490) { effects_fixed(ctx, A0, 336, func_001DDC10); }
GUEST_FUNCTION_EU(0x001E04A0, 0x8, func_001E04A0) { effects_fixed(ctx, A0, 96, func_001DDB10); }
GUEST_FUNCTION_EU(0x001E04B0, 0x8, func_001E04B0) { effects_fixed(ctx, A0, 144, func_001DAA10); }
GUEST_FUNCTION_EU(0x001E04C0, 0x8, func_001E04C0) { effects_fixed(ctx, A0, 144, func_001DDB10); }
GUEST_FUNCTION_EU(0x001E04D0, 0x8, func_001E04D0) { effects_fixed(ctx, A0, 176, func_001D9B30); }
GUEST_FUNCTION_EU(0x001E04E0, 0x8, func_001E04E0) { effects_fixed(ctx, A0, 176, func_001DDB10); }
// Fourth offset 496 again, in a group that also has a draw-step row at 176. The choice between 336
// and 496 therefore does not depend on whether such a row is present.
GUEST_FUNCTION_EU(0x001E04F0, 0x8, func_001E04F0) { effects_fixed(ctx, A0, 496, func_001DDB10); }
GUEST_FUNCTION_EU(0x001E0500, 0x8, func_001E0500) { effects_fixed(ctx, A0, 96, func_001DD950); }
GUEST_FUNCTION_EU(0x001E0510, 0x8, func_001E0510) { effects_fixed(ctx, A0, 144, func_001D66D0); }
GUEST_FUNCTION_EU(0x001E0520, 0x8, func_001E0520) { effects_fixed(ctx, A0, 144, func_001DD950); }
GUEST_FUNCTION_EU(0x001E0530, 0x8, func_001E0530) { effects_fixed(ctx, A0, 176, func_001DD950); }
GUEST_FUNCTION_EU(0x001E0540, 0x8, func_001E0540) { effects_fixed(ctx, A0, 496, func_001DD950); }
GUEST_FUNCTION_EU(0x001E0550, 0x8, func_001E0550) { effects_fixed(ctx, A0, 96, func_001DD790); }
GUEST_FUNCTION_EU(0x001E0560, 0x8, func_001E0560) { effects_fixed(ctx, A0, 144, func_001D5CB0); }
GUEST_FUNCTION_EU(0x001E0570, 0x8, func_001E0570) { effects_fixed(ctx, A0, 144, func_001DD790); }
GUEST_FUNCTION_EU(0x001E0580, 0x8, func_001E0580) { effects_fixed(ctx, A0, 176, func_001D5570); }
GUEST_FUNCTION_EU(0x001E0590, 0x8, func_001E0590) { effects_fixed(ctx, A0, 176, func_001DD790); }
GUEST_FUNCTION_EU(0x001E05A0, 0x8, func_001E05A0) { effects_fixed(ctx, A0, 336, func_001DD790); }
GUEST_FUNCTION_EU(0x001E05B0, 0x8, func_001E05B0) { effects_fixed(ctx, A0, 96, func_001DD560); }
GUEST_FUNCTION_EU(0x001E05C0, 0x8, func_001E05C0) { effects_fixed(ctx, A0, 144, func_001DD560); }
// The six virtual-base rows from here share the word at +20 and the constant 1664. If $a0 is
// 0x00600000 and the word there is 0, the target receives 0x005FF980. Their targets also have
// fixed rows that subtract 144, which serve calls arriving through a different sub-object. The
// result is the same object address only if each constant is matched with its own table.
GUEST_FUNCTION_EU(0x001E05D0, 0x10, func_001E05D0) { effects_virtual_base(ctx, A0, 20, 1664, func_001ECFF0); }
GUEST_FUNCTION_EU(0x001E05E0, 0x10, func_001E05E0) { effects_virtual_base(ctx, A0, 20, 1664, func_001ED000); }
GUEST_FUNCTION_EU(0x001E05F0, 0x10, func_001E05F0) { effects_virtual_base(ctx, A0, 20, 1664, func_001ED010); }
GUEST_FUNCTION_EU(0x001E0600, 0x10, func_001E0600) { effects_virtual_base(ctx, A0, 20, 1664, func_001ED060); }
GUEST_FUNCTION_EU(0x001E0610, 0x10, func_001E0610) { effects_virtual_base(ctx, A0, 20, 1664, func_001EAC40); }
GUEST_FUNCTION_EU(0x001E0620, 0x10, func_001E0620) { effects_virtual_base(ctx, A0, 20, 1664, func_001DD560); }
// func_001D52B0 is entered from the sub-objects at 480 and 192, each time just ahead of the
// func_001DD560 row for the same offset. The two rows of a pair must keep the same constant,
// because they describe one sub-object.
GUEST_FUNCTION_EU(0x001E0630, 0x8, func_001E0630) { effects_fixed(ctx, A0, 480, func_001D52B0); }
GUEST_FUNCTION_EU(0x001E0640, 0x8, func_001E0640) { effects_fixed(ctx, A0, 480, func_001DD560); }
GUEST_FUNCTION_EU(0x001E0650, 0x8, func_001E0650) { effects_fixed(ctx, A0, 896, func_001DD560); }
GUEST_FUNCTION_EU(0x001E0660, 0x8, func_001E0660) { effects_fixed(ctx, A0, 192, func_001D52B0); }
GUEST_FUNCTION_EU(0x001E0670, 0x8, func_001E0670) { effects_fixed(ctx, A0, 192, func_001DD560); }
GUEST_FUNCTION_EU(0x001E0680, 0x8, func_001E0680) { effects_fixed(ctx, A0, 1104, func_001DD560); }
GUEST_FUNCTION_EU(0x001E0690, 0x8, func_001E0690) { effects_fixed(ctx, A0, 1168, func_001DD560); }
GUEST_FUNCTION_EU(0x001E06A0, 0x8, func_001E06A0) { effects_fixed(ctx, A0, 1216, func_001DD560); }
// These four rows take func_001EAC40 from fixed distances, while its row at 0x001E0610 goes
// through the word at +20. The distances 144, 192, 1168 and 1216 match rows for func_001DD560
// above.
GUEST_FUNCTION_EU(0x001E06B0, 0x8, func_001E06B0) { effects_fixed(ctx, A0, 144, func_001EAC40); }
GUEST_FUNCTION_EU(0x001E06C0, 0x8, func_001E06C0) { effects_fixed(ctx, A0, 192, func_001EAC40); }
GUEST_FUNCTION_EU(0x001E06D0, 0x8, func_001E06D0) { effects_fixed(ctx, A0, 1168, func_001EAC40); }
GUEST_FUNCTION_EU(0x001E06E0, 0x8, func_001E06E0) { effects_fixed(ctx, A0, 1216, func_001EAC40); }
GUEST_FUNCTION_EU(0x001E06F0, 0x8, func_001E06F0) { effects_fixed(ctx, A0, 96, func_001DD400); }
GUEST_FUNCTION_EU(0x001E0700, 0x8, func_001E0700) { effects_fixed(ctx, A0, 144, func_001D50A0); }
GUEST_FUNCTION_EU(0x001E0710, 0x8, func_001E0710) { effects_fixed(ctx, A0, 144, func_001DD400); }
GUEST_FUNCTION_EU(0x001E0720, 0x8, func_001E0720) { effects_fixed(ctx, A0, 176, func_001DD400); }
GUEST_FUNCTION_EU(0x001E0730, 0x8, func_001E0730) { effects_fixed(ctx, A0, 336, func_001DD400); }
// A lone row for func_001ED570, placed between the groups of func_001DD400 and func_001DD240
// because its address falls there. It belongs to neither group's destructor.
GUEST_FUNCTION_EU(0x001E0740, 0x8, func_001E0740) { effects_fixed(ctx, A0, 176, func_001ED570); }
GUEST_FUNCTION_EU(0x001E0750, 0x8, func_001E0750) { effects_fixed(ctx, A0, 96, func_001DD240); }
GUEST_FUNCTION_EU(0x001E0760, 0x8, func_001E0760) { effects_fixed(ctx, A0, 144, func_001DD240); }
GUEST_FUNCTION_EU(0x001E0770, 0x8, func_001E0770) { effects_fixed(ctx, A0, 176, func_001DD240); }
GUEST_FUNCTION_EU(0x001E0780, 0x8, func_001E0780) { effects_fixed(ctx, A0, 496, func_001DD240); }
GUEST_FUNCTION_EU(0x001E0790, 0x8, func_001E0790) { effects_fixed(ctx, A0, 96, func_001DD140); }
GUEST_FUNCTION_EU(0x001E07A0, 0x8, func_001E07A0) { effects_fixed(ctx, A0, 144, func_001DD140); }
GUEST_FUNCTION_EU(0x001E07B0, 0x8, func_001E07B0) { effects_fixed(ctx, A0, 176, func_001DD140); }
GUEST_FUNCTION_EU(0x001E07C0, 0x8, func_001E07C0) { effects_fixed(ctx, A0, 496, func_001DD140); }
GUEST_FUNCTION_EU(0x001E07D0, 0x8, func_001E07D0) { effects_fixed(ctx, A0, 96, func_001DD040); }
GUEST_FUNCTION_EU(0x001E07E0, 0x8, func_001E07E0) { effects_fixed(ctx, A0, 144, func_001D4C00); }
GUEST_FUNCTION_EU(0x001E07F0, 0x8, func_001E07F0) { effects_fixed(ctx, A0, 144, func_001DD040); }
GUEST_FUNCTION_EU(0x001E0800, 0x8, func_001E0800) { effects_fixed(ctx, A0, 176, func_001DD040); }
GUEST_FUNCTION_EU(0x001E0810, 0x8, func_001E0810) { effects_fixed(ctx, A0, 496, func_001DD040); }
GUEST_FUNCTION_EU(0x001E0820, 0x8, func_001E0820) { effects_fixed(ctx, A0, 96, func_001DCF40); }
GUEST_FUNCTION_EU(0x001E0830, 0x8, func_001E0830) { effects_fixed(ctx, A0, 144, func_001D3BA0); }
GUEST_FUNCTION_EU(0x001E0840, 0x8, func_001E0840) { effects_fixed(ctx, A0, 144, func_001DCF40); }
GUEST_FUNCTION_EU(0x001E0850, 0x8, func_001E0850) { effects_fixed(ctx, A0, 176, func_001DCF40); }
GUEST_FUNCTION_EU(0x001E0860, 0x8, func_001E0860) { effects_fixed(ctx, A0, 496, func_001DCF40); }
GUEST_FUNCTION_EU(0x001E0870, 0x8, func_001E0870) { effects_fixed(ctx, A0, 96, func_001DCD80); }
GUEST_FUNCTION_EU(0x001E0880, 0x8, func_001E0880) { effects_fixed(ctx, A0, 144, func_001D3590); }
GUEST_FUNCTION_EU(0x001E0890, 0x8, func_001E0890) { effects_fixed(ctx, A0, 144, func_001DCD80); }
GUEST_FUNCTION_EU(0x001E08A0, 0x8, func_001E08A0) { effects_fixed(ctx, A0, 176, func_001D2EB0); }
GUEST_FUNCTION_EU(0x001E08B0, 0x8, func_001E08B0) { effects_fixed(ctx, A0, 176, func_001DCD80); }
GUEST_FUNCTION_EU(0x001E08C0, 0x8, func_001E08C0) { effects_fixed(ctx, A0, 336, func_001DCD80); }
GUEST_FUNCTION_EU(0x001E08D0, 0x8, func_001E08D0) { effects_fixed(ctx, A0, 96, func_001DBC40); }
GUEST_FUNCTION_EU(0x001E08E0, 0x8, func_001E08E0) { effects_fixed(ctx, A0, 144, func_001DBC40); }
GUEST_FUNCTION_EU(0x001E08F0, 0x8, func_001E08F0) { effects_fixed(ctx, A0, 176, func_001D28B0); }
GUEST_FUNCTION_EU(0x001E0900, 0x8, func_001E0900) { effects_fixed(ctx, A0, 176, func_001DBC40); }
GUEST_FUNCTION_EU(0x001E0910, 0x8, func_001E0910) { effects_fixed(ctx, A0, 336, func_001DBC40); }
GUEST_FUNCTION_EU(0x001E0920, 0x8, func_001E0920) { effects_fixed(ctx, A0, 96, func_001DCC70); }
GUEST_FUNCTION_EU(0x001E0930, 0x8, func_001E0930) { effects_fixed(ctx, A0, 144, func_001D26B0); }
GUEST_FUNCTION_EU(0x001E0940, 0x8, func_001E0940) { effects_fixed(ctx, A0, 144, func_001DCC70); }
GUEST_FUNCTION_EU(0x001E0950, 0x8, func_001E0950) { effects_fixed(ctx, A0, 176, func_001D1FE0); }
GUEST_FUNCTION_EU(0x001E0960, 0x8, func_001E0960) { effects_fixed(ctx, A0, 176, func_001DCC70); }
GUEST_FUNCTION_EU(0x001E0970, 0x8, func_001E0970) { effects_fixed(ctx, A0, 336, func_001DCC70); }
GUEST_FUNCTION_EU(0x001E0980, 0x8, func_001E0980) { effects_fixed(ctx, A0, 96, func_001DC930); }
// The six rows from here, all subtracting 144, name the same targets in the same order as the six
// virtual-base rows that follow them. A target added to or removed from one set is worth checking
// against the other.
GUEST_FUNCTION_EU(0x001E0990, 0x8, func_001E0990) { effects_fixed(ctx, A0, 144, func_001EBA00); }
GUEST_FUNCTION_EU(0x001E09A0, 0x8, func_001E09A0) { effects_fixed(ctx, A0, 144, func_001EBA10); }
GUEST_FUNCTION_EU(0x001E09B0, 0x8, func_001E09B0) { effects_fixed(ctx, A0, 144, func_001EBA30); }
GUEST_FUNCTION_EU(0x001E09C0, 0x8, func_001E09C0) { effects_fixed(ctx, A0, 144, func_001EBA80); }
GUEST_FUNCTION_EU(0x001E09D0, 0x8, func_001E09D0) { effects_fixed(ctx, A0, 144, func_001EBB80); }
GUEST_FUNCTION_EU(0x001E09E0, 0x8, func_001E09E0) { effects_fixed(ctx, A0, 144, func_001DC930); }
// Same word position as the 1664 rows, +20, but with the constant 432. The constant goes with the
// object layout behind the table and not with the position of the word, so x alone does not tell
// which k is right.
GUEST_FUNCTION_EU(0x001E09F0, 0x10, func_001E09F0) { effects_virtual_base(ctx, A0, 20, 432, func_001EBA00); }
GUEST_FUNCTION_EU(0x001E0A00, 0x10, func_001E0A00) { effects_virtual_base(ctx, A0, 20, 432, func_001EBA10); }
GUEST_FUNCTION_EU(0x001E0A10, 0x10, func_001E0A10) { effects_virtual_base(ctx, A0, 20, 432, func_001EBA30); }
GUEST_FUNCTION_EU(0x001E0A20, 0x10, func_001E0A20) { effects_virtual_base(ctx, A0, 20, 432, func_001EBA80); }
GUEST_FUNCTION_EU(0x001E0A30, 0x10, func_001E0A30) { effects_virtual_base(ctx, A0, 20, 432, func_001EBB80); }
GUEST_FUNCTION_EU(0x001E0A40, 0x10, func_001E0A40) { effects_virtual_base(ctx, A0, 20, 432, func_001DC930); }
// The object address is in $a1 here, so both the load at +280 and the adjustment work on $a1.
// Using $a0 would read the word from the result area and shift the address the result is written
// to.
GUEST_FUNCTION_EU(0x001E0A50, 0x10, func_001E0A50) { effects_virtual_base(ctx, A1, 280, 464, func_001DCC40); }
GUEST_FUNCTION_EU(0x001E0A60, 0x10, func_001E0A60) { effects_virtual_base(ctx, A0, 280, 464, func_001B22B0); }
GUEST_FUNCTION_EU(0x001E0A70, 0x10, func_001E0A70) { effects_virtual_base(ctx, A0, 280, 464, func_001EBA30); }
// The constant is 288 where the rows around it have 464, a difference of 176. With $a0 =
// 0x00600000 and a word of 0, this target gets 0x005FFEE0 while func_001DC930 gets 0x005FFE30. The
// element-list method thus works on a part 176 bytes into the object that the other targets take,
// and the smaller constant is intended for it alone.
GUEST_FUNCTION_EU(0x001E0A80, 0x10, func_001E0A80) { effects_virtual_base(ctx, A0, 280, 288, func_001509F0); }
GUEST_FUNCTION_EU(0x001E0A90, 0x10, func_001E0A90) { effects_virtual_base(ctx, A0, 280, 464, func_001EBAF0); }
GUEST_FUNCTION_EU(0x001E0AA0, 0x10, func_001E0AA0) { effects_virtual_base(ctx, A0, 280, 464, func_001EBB80); }
GUEST_FUNCTION_EU(0x001E0AB0, 0x10, func_001E0AB0) { effects_virtual_base(ctx, A0, 280, 464, func_001DC930); }
// The word is at +416 for these three rows. The 176-byte step shows up again: 752 - 576 = 176, so
// func_00150870 receives the address 176 bytes beyond the one that func_001EB630 and func_001DC930
// receive for the same input.
GUEST_FUNCTION_EU(0x001E0AC0, 0x10, func_001E0AC0) { effects_virtual_base(ctx, A0, 416, 576, func_00150870); }
GUEST_FUNCTION_EU(0x001E0AD0, 0x10, func_001E0AD0) { effects_virtual_base(ctx, A0, 416, 752, func_001EB630); }
GUEST_FUNCTION_EU(0x001E0AE0, 0x10, func_001E0AE0) { effects_virtual_base(ctx, A0, 416, 752, func_001DC930); }
// Fixed counterpart of the +280 row for func_001DCC40: again $a1 is moved and $a0 passes through.
// The rows after it return to $a0, so the register has to be checked row by row and not taken from
// the neighbours.
GUEST_FUNCTION_EU(0x001E0AF0, 0x8, func_001E0AF0) { effects_fixed(ctx, A1, 176, func_001DCC40); }
GUEST_FUNCTION_EU(0x001E0B00, 0x8, func_001E0B00) { effects_fixed(ctx, A0, 176, func_001B22B0); }
GUEST_FUNCTION_EU(0x001E0B10, 0x8, func_001E0B10) { effects_fixed(ctx, A0, 176, func_001EBAF0); }
GUEST_FUNCTION_EU(0x001E0B20, 0x8, func_001E0B20) { effects_fixed(ctx, A0, 176, func_001EBB80); }
GUEST_FUNCTION_EU(0x001E0B30, 0x8, func_001E0B30) { effects_fixed(ctx, A0, 176, func_001DC930); }
// func_001EBB80 and func_001DC930 come in pairs at 176, 192 and 240. In each pair both rows undo
// the same distance and differ only in the method they go on to.
GUEST_FUNCTION_EU(0x001E0B40, 0x8, func_001E0B40) { effects_fixed(ctx, A0, 192, func_001EBB80); }
GUEST_FUNCTION_EU(0x001E0B50, 0x8, func_001E0B50) { effects_fixed(ctx, A0, 192, func_001DC930); }
GUEST_FUNCTION_EU(0x001E0B60, 0x8, func_001E0B60) { effects_fixed(ctx, A0, 240, func_001EBB80); }
GUEST_FUNCTION_EU(0x001E0B70, 0x8, func_001E0B70) { effects_fixed(ctx, A0, 240, func_001DC930); }
// Three groups of the plainest form start here, for func_00185CA0, func_00186260 and
// func_00185BD0. Each has the offsets 96, 144, 176 and 496 and no row for another method.
GUEST_FUNCTION_EU(0x001E0B80, 0x8, func_001E0B80) { effects_fixed(ctx, A0, 96, func_00185CA0); }
GUEST_FUNCTION_EU(0x001E0B90, 0x8, func_001E0B90) { effects_fixed(ctx, A0, 144, func_00185CA0); }
GUEST_FUNCTION_EU(0x001E0BA0, 0x8, func_001E0BA0) { effects_fixed(ctx, A0, 176, func_00185CA0); }
GUEST_FUNCTION_EU(0x001E0BB0, 0x8, func_001E0BB0) { effects_fixed(ctx, A0, 496, func_00185CA0); }
GUEST_FUNCTION_EU(0x001E0BC0, 0x8, func_001E0BC0) { effects_fixed(ctx, A0, 96, func_00186260); }
GUEST_FUNCTION_EU(0x001E0BD0, 0x8, func_001E0BD0) { effects_fixed(ctx, A0, 144, func_00186260); }
GUEST_FUNCTION_EU(0x001E0BE0, 0x8, func_001E0BE0) { effects_fixed(ctx, A0, 176, func_00186260); }
GUEST_FUNCTION_EU(0x001E0BF0, 0x8, func_001E0BF0) { effects_fixed(ctx, A0, 496, func_00186260); }
GUEST_FUNCTION_EU(0x001E0C00, 0x8, func_001E0C00) { effects_fixed(ctx, A0, 96, func_00185BD0); }
GUEST_FUNCTION_EU(0x001E0C10, 0x8, func_001E0C10) { effects_fixed(ctx, A0, 144, func_00185BD0); }
GUEST_FUNCTION_EU(0x001E0C20, 0x8, func_001E0C20) { effects_fixed(ctx, A0, 176, func_00185BD0); }
GUEST_FUNCTION_EU(0x001E0C30, 0x8, func_001E0C30) { effects_fixed(ctx, A0, 496, func_00185BD0); }
GUEST_FUNCTION_EU(0x001E0C40, 0x8, func_001E0C40) { effects_fixed(ctx, A0, 96, func_001DC840); }
GUEST_FUNCTION_EU(0x001E0C50, 0x8, func_001E0C50) { effects_fixed(ctx, A0, 144, func_001D1860); }
GUEST_FUNCTION_EU(0x001E0C60, 0x8, func_001E0C60) { effects_fixed(ctx, A0, 144, func_001DC840); }
GUEST_FUNCTION_EU(0x001E0C70, 0x8, func_001E0C70) { effects_fixed(ctx, A0, 176, func_001DC840); }
GUEST_FUNCTION_EU(0x001E0C80, 0x8, func_001E0C80) { effects_fixed(ctx, A0, 496, func_001DC840); }
// The four rows from here lead to the first four targets of the +20/1664 rows, this time with a
// fixed 144. No word is read and $t9 keeps the caller's value, which is the visible difference
// between the two ways in.
GUEST_FUNCTION_EU(0x001E0C90, 0x8, func_001E0C90) { effects_fixed(ctx, A0, 144, func_001ECFF0); }
GUEST_FUNCTION_EU(0x001E0CA0, 0x8, func_001E0CA0) { effects_fixed(ctx, A0, 144, func_001ED000); }
GUEST_FUNCTION_EU(0x001E0CB0, 0x8, func_001E0CB0) { effects_fixed(ctx, A0, 144, func_001ED010); }
GUEST_FUNCTION_EU(0x001E0CC0, 0x8, func_001E0CC0) { effects_fixed(ctx, A0, 144, func_001ED060); }
GUEST_FUNCTION_EU(0x001E0CD0, 0x8, func_001E0CD0) { effects_fixed(ctx, A0, 144, func_001ECA30); }
// func_001ECB30 has rows at 480 and 192, func_001EC270 only at 480. An entry exists for a
// particular method and sub-object, so the missing combination is not filled in by any shared
// code.
GUEST_FUNCTION_EU(0x001E0CE0, 0x8, func_001E0CE0) { effects_fixed(ctx, A0, 480, func_001ECB30); }
GUEST_FUNCTION_EU(0x001E0CF0, 0x8, func_001E0CF0) { effects_fixed(ctx, A0, 480, func_001EC270); }
// $a1 is adjusted again, by 192, while the rows below take the same 192 from $a0. The target's
// argument order decides the register; the offset says only where the sub-object lies.
GUEST_FUNCTION_EU(0x001E0D00, 0x8, func_001E0D00) { effects_fixed(ctx, A1, 192, func_001DC810); }
GUEST_FUNCTION_EU(0x001E0D10, 0x8, func_001E0D10) { effects_fixed(ctx, A0, 192, func_001B2280); }
GUEST_FUNCTION_EU(0x001E0D20, 0x8, func_001E0D20) { effects_fixed(ctx, A0, 192, func_001ECB30); }
GUEST_FUNCTION_EU(0x001E0D30, 0x8, func_001E0D30) { effects_fixed(ctx, A0, 192, func_001ED010); }
GUEST_FUNCTION_EU(0x001E0D40, 0x8, func_001E0D40) { effects_fixed(ctx, A0, 192, func_001ED0F0); }
GUEST_FUNCTION_EU(0x001E0D50, 0x8, func_001E0D50) { effects_fixed(ctx, A0, 192, func_001ECA30); }
// func_001ECA30 is reached from 144, 192, 1168 and 1216, the same four distances as func_001EAC40.
// Its rows are split up by those of other methods that fall between them in address order.
GUEST_FUNCTION_EU(0x001E0D60, 0x8, func_001E0D60) { effects_fixed(ctx, A0, 1168, func_001ECA30); }
GUEST_FUNCTION_EU(0x001E0D70, 0x8, func_001E0D70) { effects_fixed(ctx, A0, 1168, func_001ED2A0); }
GUEST_FUNCTION_EU(0x001E0D80, 0x8, func_001E0D80) { effects_fixed(ctx, A0, 1216, func_001ECA30); }
GUEST_FUNCTION_EU(0x001E0D90, 0x8, func_001E0D90) { effects_fixed(ctx, A0, 96, func_001DC640); }
GUEST_FUNCTION_EU(0x001E0DA0, 0x8, func_001E0DA0) { effects_fixed(ctx, A0, 144, func_001CFB00); }
GUEST_FUNCTION_EU(0x001E0DB0, 0x8, func_001E0DB0) { effects_fixed(ctx, A0, 144, func_001DC640); }
GUEST_FUNCTION_EU(0x001E0DC0, 0x8, func_001E0DC0) { effects_fixed(ctx, A0, 176, func_001DC640); }
GUEST_FUNCTION_EU(0x001E0DD0, 0x8, func_001E0DD0) { effects_fixed(ctx, A0, 496, func_001DC640); }
// The sub-object at 704 leads to func_001CFB00, func_001CFB30 and func_001DC640. The first and the
// last are also reached from 144, but func_001CFB30 has this one row, so its 704 has no second row
// to compare with.
GUEST_FUNCTION_EU(0x001E0DE0, 0x8, func_001E0DE0) { effects_fixed(ctx, A0, 704, func_001CFB00); }
GUEST_FUNCTION_EU(0x001E0DF0, 0x8, func_001E0DF0) { effects_fixed(ctx, A0, 704, func_001CFB30); }
GUEST_FUNCTION_EU(0x001E0E00, 0x8, func_001E0E00) { effects_fixed(ctx, A0, 704, func_001DC640); }
GUEST_FUNCTION_EU(0x001E0E10, 0x8, func_001E0E10) { effects_fixed(ctx, A0, 96, func_001DC570); }
GUEST_FUNCTION_EU(0x001E0E20, 0x8, func_001E0E20) { effects_fixed(ctx, A0, 144, func_001DC570); }
GUEST_FUNCTION_EU(0x001E0E30, 0x8, func_001E0E30) { effects_fixed(ctx, A0, 176, func_001DC570); }
GUEST_FUNCTION_EU(0x001E0E40, 0x8, func_001E0E40) { effects_fixed(ctx, A0, 496, func_001DC570); }
GUEST_FUNCTION_EU(0x001E0E50, 0x8, func_001E0E50) { effects_fixed(ctx, A0, 96, func_001DC2C0); }
GUEST_FUNCTION_EU(0x001E0E60, 0x8, func_001E0E60) { effects_fixed(ctx, A0, 144, func_001DC2C0); }
GUEST_FUNCTION_EU(0x001E0E70, 0x8, func_001E0E70) { effects_fixed(ctx, A0, 176, func_001DC2C0); }
GUEST_FUNCTION_EU(0x001E0E80, 0x8, func_001E0E80) { effects_fixed(ctx, A0, 496, func_001DC2C0); }
GUEST_FUNCTION_EU(0x001E0E90, 0x8, func_001E0E90) { effects_fixed(ctx, A0, 96, func_001DC3B0); }
GUEST_FUNCTION_EU(0x001E0EA0, 0x8, func_001E0EA0) { effects_fixed(ctx, A0, 144, func_001DEA50); }
GUEST_FUNCTION_EU(0x001E0EB0, 0x8, func_001E0EB0) { effects_fixed(ctx, A0, 144, func_001DC3B0); }
GUEST_FUNCTION_EU(0x001E0EC0, 0x8, func_001E0EC0) { effects_fixed(ctx, A0, 176, func_001DC3B0); }
GUEST_FUNCTION_EU(0x001E0ED0, 0x8, func_001E0ED0) { effects_fixed(ctx, A0, 496, func_001DC3B0); }
GUEST_FUNCTION_EU(0x001E0EE0, 0x8, func_001E0EE0) { effects_fixed(ctx, A0, 96, func_001DC1B0); }
// This group mirrors the func_001DC640 group: func_001CF8A0 is entered from 144 and from 704, and
// func_001CF8D0 from 704 only. With an object at 0x00500000, the two sub-objects arrive as
// 0x00500090 and 0x005002C0, and both rows hand on 0x00500000.
GUEST_FUNCTION_EU(0x001E0EF0, 0x8, func_001E0EF0) { effects_fixed(ctx, A0, 144, func_001CF8A0); }
GUEST_FUNCTION_EU(0x001E0F00, 0x8, func_001E0F00) { effects_fixed(ctx, A0, 144, func_001DC1B0); }
GUEST_FUNCTION_EU(0x001E0F10, 0x8, func_001E0F10) { effects_fixed(ctx, A0, 176, func_001DC1B0); }
GUEST_FUNCTION_EU(0x001E0F20, 0x8, func_001E0F20) { effects_fixed(ctx, A0, 496, func_001DC1B0); }
GUEST_FUNCTION_EU(0x001E0F30, 0x8, func_001E0F30) { effects_fixed(ctx, A0, 704, func_001CF8A0); }
GUEST_FUNCTION_EU(0x001E0F40, 0x8, func_001E0F40) { effects_fixed(ctx, A0, 704, func_001CF8D0); }
GUEST_FUNCTION_EU(0x001E0F50, 0x8, func_001E0F50) { effects_fixed(ctx, A0, 704, func_001DC1B0); }
GUEST_FUNCTION_EU(0x001E0F60, 0x8, func_001E0F60) { effects_fixed(ctx, A0, 96, func_001DBFF0); }
GUEST_FUNCTION_EU(0x001E0F70, 0x8, func_001E0F70) { effects_fixed(ctx, A0, 144, func_001CF0F0); }
GUEST_FUNCTION_EU(0x001E0F80, 0x8, func_001E0F80) { effects_fixed(ctx, A0, 144, func_001DBFF0); }
GUEST_FUNCTION_EU(0x001E0F90, 0x8, func_001E0F90) { effects_fixed(ctx, A0, 176, func_001DBFF0); }
GUEST_FUNCTION_EU(0x001E0FA0, 0x8, func_001E0FA0) { effects_fixed(ctx, A0, 496, func_001DBFF0); }
GUEST_FUNCTION_EU(0x001E0FB0, 0x8, func_001E0FB0) { effects_fixed(ctx, A0, 96, func_001DBF00); }
GUEST_FUNCTION_EU(0x001E0FC0, 0x8, func_001E0FC0) { effects_fixed(ctx, A0, 144, func_001CE7F0); }
GUEST_FUNCTION_EU(0x001E0FD0, 0x8, func_001E0FD0) { effects_fixed(ctx, A0, 144, func_001DBF00); }
// As in the other groups with a draw step, it sits at 176 between the 144 rows and the
// destructor's own 176 row. The row addresses rise steadily, but the target addresses do not, so
// targets are no guide to where a row belongs.
GUEST_FUNCTION_EU(0x001E0FE0, 0x8, func_001E0FE0) { effects_fixed(ctx, A0, 176, func_001CE270); }
GUEST_FUNCTION_EU(0x001E0FF0, 0x8, func_001E0FF0) { effects_fixed(ctx, A0, 176, func_001DBF00); }
GUEST_FUNCTION_EU(0x001E1000, 0x8, func_001E1000) { effects_fixed(ctx, A0, 336, func_001DBF00); }
GUEST_FUNCTION_EU(0x001E1010, 0x8, func_001E1010) { effects_fixed(ctx, A0, 96, func_001DBE00); }
GUEST_FUNCTION_EU(0x001E1020, 0x8, func_001E1020) { effects_fixed(ctx, A0, 144, func_001DBE00); }
GUEST_FUNCTION_EU(0x001E1030, 0x8, func_001E1030) { effects_fixed(ctx, A0, 176, func_001DBE00); }
GUEST_FUNCTION_EU(0x001E1040, 0x8, func_001E1040) { effects_fixed(ctx, A0, 336, func_001DBE00); }
GUEST_FUNCTION_EU(0x001E1050, 0x8, func_001E1050) { effects_fixed(ctx, A0, 96, func_001DBB50); }
GUEST_FUNCTION_EU(0x001E1060, 0x8, func_001E1060) { effects_fixed(ctx, A0, 144, func_001D2AE0); }
GUEST_FUNCTION_EU(0x001E1070, 0x8, func_001E1070) { effects_fixed(ctx, A0, 144, func_001DBB50); }
GUEST_FUNCTION_EU(0x001E1080, 0x8, func_001E1080) { effects_fixed(ctx, A0, 176, func_001CDC80); }
GUEST_FUNCTION_EU(0x001E1090, 0x8, func_001E1090) { effects_fixed(ctx, A0, 176, func_001DBB50); }
GUEST_FUNCTION_EU(0x001E10A0, 0x8, func_001E10A0) { effects_fixed(ctx, A0, 336, func_001DBB50); }
GUEST_FUNCTION_EU(0x001E10B0, 0x8, func_001E10B0) { effects_fixed(ctx, A0, 96, func_001DBA10); }
GUEST_FUNCTION_EU(0x001E10C0, 0x8, func_001E10C0) { effects_fixed(ctx, A0, 144, func_001CD400); }
GUEST_FUNCTION_EU(0x001E10D0, 0x8, func_001E10D0) { effects_fixed(ctx, A0, 144, func_001DBA10); }
GUEST_FUNCTION_EU(0x001E10E0, 0x8, func_001E10E0) { effects_fixed(ctx, A0, 176, func_001CD000); }
GUEST_FUNCTION_EU(0x001E10F0, 0x8, func_001E10F0) { effects_fixed(ctx, A0, 176, func_001DBA10); }
GUEST_FUNCTION_EU(0x001E1100, 0x8, func_001E1100) { effects_fixed(ctx, A0, 336, func_001DBA10); }
// The pair 752 and 688 returns here in the same order as in the first groups. func_001CD400 is
// entered from 144 and 688, and func_001CD000 only from 176.
GUEST_FUNCTION_EU(0x001E1110, 0x8, func_001E1110) { effects_fixed(ctx, A0, 752, func_001DBA10); }
GUEST_FUNCTION_EU(0x001E1120, 0x8, func_001E1120) { effects_fixed(ctx, A0, 688, func_001CD400); }
GUEST_FUNCTION_EU(0x001E1130, 0x8, func_001E1130) { effects_fixed(ctx, A0, 688, func_001DBA10); }
GUEST_FUNCTION_EU(0x001E1140, 0x8, func_001E1140) { effects_fixed(ctx, A0, 96, func_001DB850); }
GUEST_FUNCTION_EU(0x001E1150, 0x8, func_001E1150) { effects_fixed(ctx, A0, 144, func_001CCAF0); }
GUEST_FUNCTION_EU(0x001E1160, 0x8, func_001E1160) { effects_fixed(ctx, A0, 144, func_001DB850); }
GUEST_FUNCTION_EU(0x001E1170, 0x8, func_001E1170) { effects_fixed(ctx, A0, 176, func_001DB850); }
GUEST_FUNCTION_EU(0x001E1180, 0x8, func_001E1180) { effects_fixed(ctx, A0, 496, func_001DB850); }
// The last two rows subtract 64, an offset used nowhere else in the table. They lead to two
// different destructors, so unlike the groups above they are not two ways into one method. For a
// sub-object at 0x00500040 each hands on 0x00500000.
GUEST_FUNCTION_EU(0x001E1190, 0x8, func_001E1190) { effects_fixed(ctx, A0, 64, func_001D2730); }
GUEST_FUNCTION_EU(0x001E11A0, 0x8, func_001E11A0) { effects_fixed(ctx, A0, 64, func_001D3620); }

}  // namespace guest
