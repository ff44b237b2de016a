// The breakable parts of a battle stage: the record's construction and set-up, the chain links,
// the element's matrix, the restore, the flag tests and the element calls.
#include "guest/battle_support/stage_part.h"
#include "guest/drawables/drawables.h"

namespace guest {

namespace {

// The part's element through its owner's first list, and the element's local matrix.
u32 breakable_element(GuestContext* ctx, u32 part) {
    // There is no check here: the part's owner must be set and its index must lie within the
    // owner's list. Entries are 4-byte addresses, so index 3 reads the word at +12.
    return ld<u32>(ctx, LayoutOwner::first_objects.get(ctx, StagePart::owner.get(ctx, part)) + 4 * StagePart::index.get(ctx, part));
}
// Byte offset of the matrix inside the element; set-up reads it there and the restore writes it
// back.
constexpr u32 breakable_node = 288;

void breakable_copy_matrix(GuestContext* ctx, u32 to, u32 from) {
    for (u32 row = 0; row < 4; ++row) {
        poll(ctx);
        drawables_copy_vec(ctx, to + 16 * row, from + 16 * row);
    }
}

}  // namespace

// Tests bit 2 alone: a byte of 0x6 gives 1, a byte of 0x2 gives 0.
GUEST_FUNCTION_EU(0x00305E20, 0x10, func_00305E20) { ret(ctx, (ld<u8>(ctx, arg<0>(ctx) + 2) & 0x4) != 0 ? 1u : 0u); }

// Either bit 1 or bit 2 is enough, so a byte of 0x2 gives 1 here but 0 in func_00305E20.
GUEST_FUNCTION_EU(0x00305E30, 0x10, func_00305E30) { ret(ctx, (ld<u8>(ctx, arg<0>(ctx) + 2) & 0x6) != 0 ? 1u : 0u); }

GUEST_FUNCTION_EU(0x00305D90, 0x90, func_00305D90) {
    u32 part = arg<0>(ctx), to_element = arg<1>(ctx), to_companion = arg<2>(ctx);
    // Must precede the element lookup, which reads through the owner; a newly constructed part has
    // owner 0 and is skipped.
    if (StagePart::owner.get(ctx, part) == 0) return;
    vcall(ctx, breakable_element(ctx, part), 276, 108, self, to_element);
    u16 c = StagePart::attachment.get(ctx, part);
    // The attachment indexes the owner's third list, so the marker for none has to be caught
    // before the load. The element has received its value by then.
    if (c == StagePart::no_index) return;
    u32 companion = ld<u32>(ctx, LayoutOwner::third_objects.get(ctx, StagePart::owner.get(ctx, part)) + 4 * c);
    vcall(ctx, companion, 144, 92, self, to_companion);
}

GUEST_FUNCTION_EU(0x003065B0, 0x70, func_003065B0) {
    u32 to = arg<0>(ctx), part = arg<1>(ctx);
    // The copy that follows replaces all four rows, so the result is the element's matrix alone.
    call(ctx, func_002AC130, self, to);
    breakable_copy_matrix(ctx, to, breakable_element(ctx, part) + breakable_node);
}

GUEST_FUNCTION_EU(0x00306D50, 0xD0, func_00306D50) {
    u32 part = arg<0>(ctx);
    u32 element = breakable_element(ctx, part);
    // Puts back the matrix that func_00306F20 captured, then marks the node dirty once the new
    // rows are in place.
    breakable_copy_matrix(ctx, element + breakable_node, part + StagePart::initial);
    call(ctx, func_002A1E20, self, element + breakable_node);
    StagePart::state.set(ctx, part, 1);
    u32 owner = StagePart::owner.get(ctx, part);
    if (owner == 0) return;
    // The same two calls as in func_00305D90, with 0 for both the element and its companion.
    vcall(ctx, breakable_element(ctx, part), 276, 108, self, 0u);
    u16 c = StagePart::attachment.get(ctx, part);
    if (c == StagePart::no_index) return;
    vcall(ctx, ld<u32>(ctx, LayoutOwner::third_objects.get(ctx, owner) + 4 * c), 144, 92, self, 0u);
}

// The last part of the child chain from a part; the links form trees, so the walk ends.
GUEST_FUNCTION_EU(0x00306E20, 0xD0, func_00306E20) {
    u32 part = arg<0>(ctx);
    // A part without a child is its own result; for a chain A, B, C the walk returns C from any of
    // the three.
    for (u32 next = StagePart::child.get(ctx, part); next != 0; next = StagePart::child.get(ctx, part)) {
        poll(ctx);
        part = next;
    }
    ret(ctx, part);
}

GUEST_FUNCTION_EU(0x00306EF0, 0x10, func_00306EF0) { ret(ctx, StagePart::child.get(ctx, arg<0>(ctx))); }
// The two link setters each write one side only, so a caller joining two parts has to set the
// parent of one and the child of the other.
GUEST_FUNCTION_EU(0x00306F00, 0x10, func_00306F00) { StagePart::parent.set(ctx, arg<0>(ctx), arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x00306F10, 0x10, func_00306F10) { StagePart::child.set(ctx, arg<0>(ctx), arg<1>(ctx)); }

GUEST_FUNCTION_EU(0x00306F20, 0x150, func_00306F20) {
    u32 part = arg<0>(ctx), owner = arg<1>(ctx);
    u16 index = (u16)arg<2>(ctx);
    StagePart::owner.set(ctx, part, owner);
    StagePart::index.set(ctx, part, index);
    // Owner and index must already be stored, because this call finds the element through them.
    call(ctx, func_003065B0, self, part + StagePart::initial, part);
    StagePart::effect.set(ctx, part, 0);
    StagePart::attachment.set(ctx, part, StagePart::no_index);
    StagePart::partner_of.set(ctx, part, StagePart::no_index);
    Frame f(ctx, 0x10);
    // Offset 48 is the matrix's fourth row, its position; the query gets a stack copy of it.
    drawables_copy_vec(ctx, f.at(0), part + StagePart::initial + 48);
    // Only the low byte of the result counts. When it is 0, the part's own starting position
    // serves as its ground point.
    if ((call(ctx, func_0023D570, self, owner, f.at(0), part + StagePart::ground) & 0xFF) == 0)
        drawables_copy_vec(ctx, part + StagePart::ground, part + StagePart::initial + 48);
    StagePart::effect_timer.set(ctx, part, 0.0f);
    // Locators are 112 bytes apart: index 3 starts at +336, and its flags halfword is at +434.
    u32 locator = LayoutOwner::first_records.get(ctx, owner) + LayoutOwner::locator_size * index;
    StagePart::flags.set(ctx, part, ld<u16>(ctx, locator + 98));
    if (StagePart::flags.get(ctx, part) & 0x4) vcall(ctx, breakable_element(ctx, part), 276, 52, self, 0x8002u);
}

// Index and effect timer are not written here; func_00306F20 gives them their values, so it has to
// run before the element is looked up.
GUEST_FUNCTION_EU(0x00307070, 0xB0, func_00307070) {
    u32 part = arg<0>(ctx);
    StagePart::vtable.set(ctx, part, StagePart::vt_part);
    StagePart::state.set(ctx, part, 0);
    StagePart::flags.set(ctx, part, 0);
    StagePart::owner.set(ctx, part, 0);
    StagePart::child.set(ctx, part, 0);
    StagePart::parent.set(ctx, part, 0);
    // 0 would be a usable list index, so having no attachment needs its own marker.
    StagePart::attachment.set(ctx, part, StagePart::no_index);
    StagePart::partner_of.set(ctx, part, StagePart::no_index);
    call(ctx, func_002AC130, self, part + StagePart::initial);
    drawables_set_vec(ctx, part + StagePart::ground, 0.0f, 0.0f, 0.0f, 1.0f);
    StagePart::effect.set(ctx, part, 0);
    drawables_set_vec(ctx, part + StagePart::velocity, 0.0f, 0.0f, 0.0f, 1.0f);
    drawables_set_vec(ctx, part + StagePart::acceleration, 0.0f, 0.0f, 0.0f, 1.0f);
    drawables_set_vec(ctx, part + StagePart::spin, 0.0f, 0.0f, 0.0f, 1.0f);
    drawables_set_vec(ctx, part + StagePart::break_point, 0.0f, 0.0f, 0.0f, 1.0f);
    ret(ctx, part);
}

}  // namespace guest
