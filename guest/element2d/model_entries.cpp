// The adjusting entries of the model classes' part vtables (StaticModelElement,
// BillboardModelElement, ModelElement, ElementList) and the small methods that follow them. A
// virtual-base entry leaves the displacement word in $t9, as the guest's does.
#include "guest/element2d/element2d.h"

namespace guest {

// These targets expect the address of the object itself, while a caller that goes through a part's
// vtable holds only the address of that part. The entries below move the pointer by a stored or a
// fixed distance and then jump, with the other arguments left as they came. The first address is
// the EU one, the second the Japanese one; GUEST_DECLARE_EU gives just the first.
GUEST_DECLARE2(func_00151DD0, 0x00151DD0, 0x00152920);  // ModelElement release
GUEST_DECLARE2(func_00151230, 0x00151230, 0x00151D80);  // ModelElement destructor
GUEST_DECLARE2(func_00151AE0, 0x00151AE0, 0x00152630);  // ModelElement draw update
GUEST_DECLARE2(func_00151620, 0x00151620, 0x00152170);  // ModelElement pose update
GUEST_DECLARE2(func_00150270, 0x00150270, 0x00150DC0);  // BillboardModelElement facing transform
GUEST_DECLARE2(func_0014FF40, 0x0014FF40, 0x00150A90);
GUEST_DECLARE2(func_0014FF70, 0x0014FF70, 0x00150AC0);
GUEST_DECLARE2(func_0014FEF0, 0x0014FEF0, 0x00150A40);
GUEST_DECLARE2(func_0014FF80, 0x0014FF80, 0x00150AD0);
GUEST_DECLARE2(func_00150BF0, 0x00150BF0, 0x00151740);
GUEST_DECLARE2(func_00150690, 0x00150690, 0x001511E0);
GUEST_DECLARE2(func_00150E60, 0x00150E60, 0x001519B0);
GUEST_DECLARE2(func_001509F0, 0x001509F0, 0x00151540);
GUEST_DECLARE2(func_00150AA0, 0x00150AA0, 0x001515F0);
GUEST_DECLARE2(func_00150870, 0x00150870, 0x001513C0);
GUEST_DECLARE2(func_001511E0, 0x001511E0, 0x00151D30);
GUEST_DECLARE2(func_00150190, 0x00150190, 0x00150CE0);
GUEST_DECLARE2(func_001CA9B0, 0x001CA9B0, 0x001CC2E0);  // attach to a PointerArray (object classes)
GUEST_DECLARE_EU(func_001CA990);  // detach from it
GUEST_DECLARE_EU(func_001CA960);  // draw flag byte

namespace {
// r = r + (the displacement word at r + w) - R, the word left in $t9.
KV_INLINE void model_entries_virtual(GuestContext* ctx, Reg r, u32 w, s32 base, GuestFunction method) {
    u32 part = reg(ctx, r);
    // The distance comes from memory because a virtual base can lie at another offset in each
    // class built on this one. The constructor levels must have stored the word before an entry is
    // used.
    u32 d = ld<u32>(ctx, part + w);
    set_reg(ctx, T9, d);
    // For a part at element + 1000 with a word of -88 and base 912, this gives element + 1000 - 88
    // - 912, the element again. The sum wraps in 32 bits, so negative words and bases need no case
    // of their own.
    set_reg(ctx, r, part + d - (u32)base);
    jump(ctx, method);
}
KV_INLINE void model_entries_fixed(GuestContext* ctx, u32 n, GuestFunction method) {
    // A constant is enough for the stream and player parts, whose offsets in the element are
    // fixed. No displacement word is read and $t9 keeps its value.
    set_reg(ctx, A0, arg<0>(ctx) - n);
    jump(ctx, method);
}
}  // namespace

// Base 912 is ModelElement::root_offset: these three entries start from the RootObject and reach
// the element even where a derived class keeps its RootObject further on.
GUEST_FUNCTION2(0x001526F0, 0x10, 0x00153240, 0x10, func_001526F0) { model_entries_virtual(ctx, A0, 20, 912, func_001511E0); }
GUEST_FUNCTION2(0x00152700, 0x10, 0x00153250, 0x10, func_00152700) { model_entries_virtual(ctx, A0, 20, 912, func_00151DD0); }
GUEST_FUNCTION2(0x00152710, 0x10, 0x00153260, 0x10, func_00152710) { model_entries_virtual(ctx, A0, 20, 912, func_00151230); }
// 288 is ModelElement::stream. The destructor also has an entry for this part, so destroying
// through the stream pointer still takes down the whole element.
GUEST_FUNCTION2(0x00152720, 0x8, 0x00153270, 0x8, func_00152720) { model_entries_fixed(ctx, 288, func_00151AE0); }
GUEST_FUNCTION2(0x00152730, 0x8, 0x00153280, 0x8, func_00152730) { model_entries_fixed(ctx, 288, func_00151230); }
// 704 is ModelElement::player. The pose update takes the element and adds 704 again to find its
// player, so handing it the player address would make it read 704 bytes too far.
GUEST_FUNCTION2(0x00152740, 0x8, 0x00153290, 0x8, func_00152740) { model_entries_fixed(ctx, 704, func_00151620); }
GUEST_FUNCTION2(0x00152750, 0x8, 0x001532A0, 0x8, func_00152750) { model_entries_fixed(ctx, 704, func_00151230); }
GUEST_FUNCTION2(0x001544F0, 0x10, 0x00155040, 0x10, func_001544F0) { model_entries_virtual(ctx, A0, 20, 280, func_0014FEF0); }
GUEST_FUNCTION2(0x00154500, 0x10, 0x00155050, 0x10, func_00154500) { model_entries_virtual(ctx, A0, 20, 280, func_001536F0); }
GUEST_FUNCTION2(0x00154510, 0x10, 0x00155060, 0x10, func_00154510) { model_entries_virtual(ctx, A0, 20, 280, func_00150190); }
GUEST_FUNCTION2(0x00150FF0, 0x10, 0x00151B40, 0x10, func_00150FF0) { model_entries_virtual(ctx, A0, 20, 16, func_00150BF0); }
GUEST_FUNCTION2(0x00151000, 0x10, 0x00151B50, 0x10, func_00151000) { model_entries_virtual(ctx, A0, 20, 16, func_00150E60); }
// The part arrives in A1 here, so that register is adjusted and A0 goes through untouched.
// Adjusting A0 instead would damage the other argument and leave the target with a part address.
GUEST_FUNCTION2(0x00151010, 0x10, 0x00151B60, 0x10, func_00151010) { model_entries_virtual(ctx, A1, 280, 48, func_0014FF40); }
GUEST_FUNCTION2(0x00151020, 0x10, 0x00151B70, 0x10, func_00151020) { model_entries_virtual(ctx, A0, 280, 48, func_0014FF70); }
GUEST_FUNCTION2(0x00151030, 0x10, 0x00151B80, 0x10, func_00151030) { model_entries_virtual(ctx, A0, 280, 48, func_001509F0); }
GUEST_FUNCTION2(0x00151040, 0x10, 0x00151B90, 0x10, func_00151040) { model_entries_virtual(ctx, A0, 280, 48, func_00150AA0); }
GUEST_FUNCTION2(0x00151050, 0x10, 0x00151BA0, 0x10, func_00151050) { model_entries_virtual(ctx, A0, 280, 48, func_00150BF0); }
GUEST_FUNCTION2(0x00151060, 0x10, 0x00151BB0, 0x10, func_00151060) { model_entries_virtual(ctx, A0, 280, 48, func_00150E60); }
// The offset of the displacement word belongs to the part the call comes through: +416 here, +280
// and +20 above. It must change together with the base.
GUEST_FUNCTION2(0x00151070, 0x10, 0x00151BC0, 0x10, func_00151070) { model_entries_virtual(ctx, A0, 416, 336, func_00150870); }
GUEST_FUNCTION2(0x00151080, 0x10, 0x00151BD0, 0x10, func_00151080) { model_entries_virtual(ctx, A0, 416, 336, func_00150E60); }
// The base is negative, so subtracting it moves the pointer forward: a word of 0 turns part into
// part + 32.
GUEST_FUNCTION2(0x00151090, 0x10, 0x00151BE0, 0x10, func_00151090) { model_entries_virtual(ctx, A0, 20, -32, func_0014FEF0); }
GUEST_FUNCTION2(0x001510A0, 0x10, 0x00151BF0, 0x10, func_001510A0) { model_entries_virtual(ctx, A0, 20, 80, func_00150690); }
GUEST_FUNCTION2(0x001510B0, 0x10, 0x00151C00, 0x10, func_001510B0) { model_entries_virtual(ctx, A0, 20, 80, func_0014FF80); }
// The bases from here on are 64 above those of the earlier group with the same word offset: 48
// becomes 112 and 336 becomes 400. The same target therefore needs a separate entry for each
// layout.
GUEST_FUNCTION2(0x001510C0, 0x10, 0x00151C10, 0x10, func_001510C0) { model_entries_virtual(ctx, A1, 280, 112, func_0014FF40); }
GUEST_FUNCTION2(0x001510D0, 0x10, 0x00151C20, 0x10, func_001510D0) { model_entries_virtual(ctx, A0, 280, 112, func_0014FF70); }
GUEST_FUNCTION2(0x001510E0, 0x10, 0x00151C30, 0x10, func_001510E0) { model_entries_virtual(ctx, A0, 280, 112, func_001509F0); }
GUEST_FUNCTION2(0x001510F0, 0x10, 0x00151C40, 0x10, func_001510F0) { model_entries_virtual(ctx, A0, 280, 112, func_00150AA0); }
GUEST_FUNCTION2(0x00151100, 0x10, 0x00151C50, 0x10, func_00151100) { model_entries_virtual(ctx, A0, 280, 112, func_00150690); }
GUEST_FUNCTION2(0x00151110, 0x10, 0x00151C60, 0x10, func_00151110) { model_entries_virtual(ctx, A0, 280, 112, func_0014FF80); }
GUEST_FUNCTION2(0x00151120, 0x10, 0x00151C70, 0x10, func_00151120) { model_entries_virtual(ctx, A0, 416, 400, func_00150870); }
GUEST_FUNCTION2(0x00151130, 0x10, 0x00151C80, 0x10, func_00151130) { model_entries_virtual(ctx, A0, 416, 400, func_00150270); }
GUEST_FUNCTION2(0x00151140, 0x10, 0x00151C90, 0x10, func_00151140) { model_entries_virtual(ctx, A0, 416, 400, func_0014FF80); }

// The model vector of a ModelElement, at its VertexStream part's +224 (element + 512).
GUEST_FUNCTION2(0x00151150, 0x10, 0x00151CA0, 0x10, func_00151150) { st128(ctx, arg<0>(ctx) + 512, ld128(ctx, arg<1>(ctx))); }
GUEST_FUNCTION2(0x00151160, 0x20, 0x00151CB0, 0x20, func_00151160) {
    u32 out = arg<0>(ctx), element = arg<1>(ctx);
    // This default must be stored before the copy, which covers the same 16 bytes; in the other
    // order the caller would get 0, 0, 0, 1. The output must not be element + 512 itself, or the
    // vector would be lost before it is read.
    e2d_put_words(ctx, out, 0, 0, 0, f2u(1.0f));
    st128(ctx, out, ld128(ctx, element + 512));
}
// This and the next two methods pass both arguments on unadjusted, so the pointer must already be
// the one the shared function expects.
GUEST_FUNCTION2(0x00151180, 0x20, 0x00151CD0, 0x20, func_00151180) { call(ctx, func_001CA9B0, self, arg<0>(ctx), arg<1>(ctx)); }
GUEST_FUNCTION2(0x001511A0, 0x20, 0x00151CF0, 0x20, func_001511A0) { call(ctx, func_001CA990, self, arg<0>(ctx), arg<1>(ctx)); }
GUEST_FUNCTION2(0x001511C0, 0x20, 0x00151D10, 0x20, func_001511C0) { call(ctx, func_001CA960, self, arg<0>(ctx), arg<1>(ctx)); }

}  // namespace guest
