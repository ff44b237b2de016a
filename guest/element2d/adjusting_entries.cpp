// The this-adjusting entries of the element classes' base-part vtables: each turns the part's
// address in $a0 into the object's and continues in the method, which answers the caller. A
// virtual-base part keeps its displacement in the word after its vtable pointer, so one entry
// serves wherever the part lies; a non-virtual part lies at a fixed offset.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
// $a0 = part + displacement (the word at part + `word`, left in $t9) - R.
KV_INLINE void adjusting_entries_virtual(GuestContext* ctx, u32 word, u32 r, GuestFunction method) {
    // The part address is read before $a0 is overwritten. The sum is unsigned and wraps, so a
    // negative displacement works too: a word of 0xFFFFFFF0 (-16) with R 160 gives part - 176.
    u32 part = arg<0>(ctx), d = ld<u32>(ctx, part + word);
    set_reg(ctx, T9, d);
    set_reg(ctx, A0, part + d - r);
    // A jump, not a call: the method returns straight to the entry's caller, and only $a0 and $t9
    // have been changed on the way.
    jump(ctx, method);
}
// $a0 = part - K.
KV_INLINE void adjusting_entries_fixed(GuestContext* ctx, u32 k, GuestFunction method) {
    // Nothing is loaded and $t9 keeps its value, unlike in the virtual form. These entries span 8
    // guest bytes, the virtual ones 16.
    set_reg(ctx, A0, arg<0>(ctx) - k);
    jump(ctx, method);
}
}  // namespace

// Each entry has two guest addresses, the second 0x210 above the first, and the function name
// follows the first. The ranges overlap: 0x0014ECF0 is this entry's second address but the first
// of func_0014ECF0, so an address alone does not identify an entry. With R 160, a displacement of
// 0 gives part - 160 and one of 16 gives part - 144.
GUEST_FUNCTION2(0x0014EAE0, 0x10, 0x0014ECF0, 0x10, func_0014EAE0) { adjusting_entries_virtual(ctx, 20, 160, func_0014E7D0); }
GUEST_FUNCTION2(0x0014EAF0, 0x10, 0x0014ED00, 0x10, func_0014EAF0) { adjusting_entries_virtual(ctx, 20, 160, func_0014E960); }
// R is 208 for this pair. The same number serves below as a fixed distance, where no displacement
// is added.
GUEST_FUNCTION2(0x0014EB00, 0x10, 0x0014ED10, 0x10, func_0014EB00) { adjusting_entries_virtual(ctx, 20, 208, func_0014D9B0); }
GUEST_FUNCTION2(0x0014EB10, 0x10, 0x0014ED20, 0x10, func_0014EB10) { adjusting_entries_virtual(ctx, 20, 208, func_0014E550); }
// R is 356 for these four entries; the displacement still comes from the word at 20.
GUEST_FUNCTION2(0x0014EB20, 0x10, 0x0014ED30, 0x10, func_0014EB20) { adjusting_entries_virtual(ctx, 20, 356, func_0014DAD0); }
GUEST_FUNCTION2(0x0014EB30, 0x10, 0x0014ED40, 0x10, func_0014EB30) { adjusting_entries_virtual(ctx, 20, 356, func_0014DB30); }
GUEST_FUNCTION2(0x0014EB40, 0x10, 0x0014ED50, 0x10, func_0014EB40) { adjusting_entries_virtual(ctx, 20, 356, func_00145330); }
GUEST_FUNCTION2(0x0014EB50, 0x10, 0x0014ED60, 0x10, func_0014EB50) { adjusting_entries_virtual(ctx, 20, 356, func_0014E280); }
// Leads to the same method as the entry above, but from a part at the fixed offset 208. Both forms
// have to produce the address the method expects, so the two constants cannot be exchanged.
GUEST_FUNCTION2(0x0014EB60, 0x8, 0x0014ED70, 0x8, func_0014EB60) { adjusting_entries_fixed(ctx, 208, func_0014E280); }
// R is 420 for these four. The last one's method, func_0014D830, is also entered from the fixed
// part at 208 further down.
GUEST_FUNCTION2(0x0014EB70, 0x10, 0x0014ED80, 0x10, func_0014EB70) { adjusting_entries_virtual(ctx, 20, 420, func_0014D120); }
GUEST_FUNCTION2(0x0014EB80, 0x10, 0x0014ED90, 0x10, func_0014EB80) { adjusting_entries_virtual(ctx, 20, 420, func_0014D180); }
GUEST_FUNCTION2(0x0014EB90, 0x10, 0x0014EDA0, 0x10, func_0014EB90) { adjusting_entries_virtual(ctx, 20, 420, func_0014D9C0); }
GUEST_FUNCTION2(0x0014EBA0, 0x10, 0x0014EDB0, 0x10, func_0014EBA0) { adjusting_entries_virtual(ctx, 20, 420, func_0014D830); }
GUEST_FUNCTION2(0x0014EBB0, 0x8, 0x0014EDC0, 0x8, func_0014EBB0) { adjusting_entries_fixed(ctx, 208, func_0014D3A0); }
// These three take a part only 12 bytes into the object.
GUEST_FUNCTION2(0x0014EBC0, 0x8, 0x0014EDD0, 0x8, func_0014EBC0) { adjusting_entries_fixed(ctx, 12, func_002A6A10); }
GUEST_FUNCTION2(0x0014EBD0, 0x8, 0x0014EDE0, 0x8, func_0014EBD0) { adjusting_entries_fixed(ctx, 12, func_002A6A60); }
GUEST_FUNCTION2(0x0014EBE0, 0x8, 0x0014EDF0, 0x8, func_0014EBE0) { adjusting_entries_fixed(ctx, 12, func_002A6AB0); }
GUEST_FUNCTION2(0x0014EBF0, 0x8, 0x0014EE00, 0x8, func_0014EBF0) { adjusting_entries_fixed(ctx, 208, func_0014D300); }
GUEST_FUNCTION2(0x0014EC00, 0x8, 0x0014EE10, 0x8, func_0014EC00) { adjusting_entries_fixed(ctx, 208, func_0014D830); }
// R is 272 for these four. The last, to func_0014CEA0, has a fixed counterpart below that
// subtracts 160.
GUEST_FUNCTION2(0x0014EC10, 0x10, 0x0014EE20, 0x10, func_0014EC10) { adjusting_entries_virtual(ctx, 20, 272, func_0014C8A0); }
GUEST_FUNCTION2(0x0014EC20, 0x10, 0x0014EE30, 0x10, func_0014EC20) { adjusting_entries_virtual(ctx, 20, 272, func_0014C900); }
GUEST_FUNCTION2(0x0014EC30, 0x10, 0x0014EE40, 0x10, func_0014EC30) { adjusting_entries_virtual(ctx, 20, 272, func_0014CDF0); }
GUEST_FUNCTION2(0x0014EC40, 0x10, 0x0014EE50, 0x10, func_0014EC40) { adjusting_entries_virtual(ctx, 20, 272, func_0014CEA0); }
// Here 160 is the whole distance, not an R to be combined with a displacement as in the first
// entries.
GUEST_FUNCTION2(0x0014EC50, 0x8, 0x0014EE60, 0x8, func_0014EC50) { adjusting_entries_fixed(ctx, 160, func_0014CAD0); }
// Again three entries for a part at offset 12, with another set of methods.
GUEST_FUNCTION2(0x0014EC60, 0x8, 0x0014EE70, 0x8, func_0014EC60) { adjusting_entries_fixed(ctx, 12, func_002A75A0); }
GUEST_FUNCTION2(0x0014EC70, 0x8, 0x0014EE80, 0x8, func_0014EC70) { adjusting_entries_fixed(ctx, 12, func_002A75C0); }
GUEST_FUNCTION2(0x0014EC80, 0x8, 0x0014EE90, 0x8, func_0014EC80) { adjusting_entries_fixed(ctx, 12, func_002A75E0); }
GUEST_FUNCTION2(0x0014EC90, 0x8, 0x0014EEA0, 0x8, func_0014EC90) { adjusting_entries_fixed(ctx, 160, func_0014CA70); }
GUEST_FUNCTION2(0x0014ECA0, 0x8, 0x0014EEB0, 0x8, func_0014ECA0) { adjusting_entries_fixed(ctx, 160, func_0014CEA0); }
// R is 196 for this group of four.
GUEST_FUNCTION2(0x0014ECB0, 0x10, 0x0014EEC0, 0x10, func_0014ECB0) { adjusting_entries_virtual(ctx, 20, 196, func_0014BBB0); }
GUEST_FUNCTION2(0x0014ECC0, 0x10, 0x0014EED0, 0x10, func_0014ECC0) { adjusting_entries_virtual(ctx, 20, 196, func_0014BC10); }
GUEST_FUNCTION2(0x0014ECD0, 0x10, 0x0014EEE0, 0x10, func_0014ECD0) { adjusting_entries_virtual(ctx, 20, 196, func_0014C350); }
GUEST_FUNCTION2(0x0014ECE0, 0x10, 0x0014EEF0, 0x10, func_0014ECE0) { adjusting_entries_virtual(ctx, 20, 196, func_0014C530); }
// R is 188 for this group of four.
GUEST_FUNCTION2(0x0014ECF0, 0x10, 0x0014EF00, 0x10, func_0014ECF0) { adjusting_entries_virtual(ctx, 20, 188, func_0014B180); }
GUEST_FUNCTION2(0x0014ED00, 0x10, 0x0014EF10, 0x10, func_0014ED00) { adjusting_entries_virtual(ctx, 20, 188, func_0014B1E0); }
GUEST_FUNCTION2(0x0014ED10, 0x10, 0x0014EF20, 0x10, func_0014ED10) { adjusting_entries_virtual(ctx, 20, 188, func_0014B7D0); }
GUEST_FUNCTION2(0x0014ED20, 0x10, 0x0014EF30, 0x10, func_0014ED20) { adjusting_entries_virtual(ctx, 20, 188, func_0014B980); }
// func_0014E7D0 is also the target of the first entry, there with R 160 and here with 184. The
// adjustment belongs to the entry, not the method, so it cannot be looked up by target.
GUEST_FUNCTION2(0x0014ED30, 0x10, 0x0014EF40, 0x10, func_0014ED30) { adjusting_entries_virtual(ctx, 20, 184, func_0014E7D0); }
GUEST_FUNCTION2(0x0014ED40, 0x10, 0x0014EF50, 0x10, func_0014ED40) { adjusting_entries_virtual(ctx, 20, 184, func_0014B080); }
// In these three the displacement lies in the part's word at 12, not 20; reading at 20 would
// adjust by an unrelated value.
GUEST_FUNCTION2(0x0014ED50, 0x10, 0x0014EF60, 0x10, func_0014ED50) { adjusting_entries_virtual(ctx, 12, 68, func_0014AB50); }
GUEST_FUNCTION2(0x0014ED60, 0x10, 0x0014EF70, 0x10, func_0014ED60) { adjusting_entries_virtual(ctx, 12, 68, func_0014AD20); }
GUEST_FUNCTION2(0x0014ED70, 0x10, 0x0014EF80, 0x10, func_0014ED70) { adjusting_entries_virtual(ctx, 12, 68, func_0014AEC0); }
// The displacement is back in the word at 20, with R 84.
GUEST_FUNCTION2(0x0014ED80, 0x10, 0x0014EF90, 0x10, func_0014ED80) { adjusting_entries_virtual(ctx, 20, 84, func_0014AD30); }
GUEST_FUNCTION2(0x0014ED90, 0x10, 0x0014EFA0, 0x10, func_0014ED90) { adjusting_entries_virtual(ctx, 20, 84, func_0014AD40); }
GUEST_FUNCTION2(0x0014EDA0, 0x10, 0x0014EFB0, 0x10, func_0014EDA0) { adjusting_entries_virtual(ctx, 20, 84, func_0014AE30); }
// Shares func_0014AEC0 with the last of the word-12 entries: both the word and R differ (20 and 84
// against 12 and 68), so they must be changed as a pair.
GUEST_FUNCTION2(0x0014EDB0, 0x10, 0x0014EFC0, 0x10, func_0014EDB0) { adjusting_entries_virtual(ctx, 20, 84, func_0014AEC0); }

}  // namespace guest
