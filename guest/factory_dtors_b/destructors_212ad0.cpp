// Destructors of the factory classes with tables 0x4D5B00 to 0x4D6600 (guest 0x212AD0 up to
// 0x216A70): part holders and two holders of four effect members.
#include "guest/factory_dtors_b/factory_dtors_b.h"

namespace guest {

// Finishes factory objects that hold either a row of embedded parts or four equal effect members.
// Each destructor gets the object address from FactoryDtor, returns on null, runs dtor_level with
// its own table, takes the parts from the highest offset down and ends with the factory base. The
// order is the rule to keep: parts lie inside the object, so the base comes last. Which helper
// fits an offset depends on the part's type, since common parts take 1408 bytes and ext parts
// 1600.
GUEST_DECLARE_EU(func_001DBE00);

// Four effect members of class W at +2368, +1696, +1024 and +352: their words, their body where
// their level has one, then their base class's destructor.
void dtors_b_effect_members(GuestContext* ctx, u32 o, u32 w, bool body, GuestFunction base, u32 ra) {
    // Signed on purpose: the values are 2368, 1696, 1024 and 352, then -320 stops the loop.
    // Members are 672 bytes apart, and the highest goes first.
    for (s32 m = 2368; m >= 352; m -= 672) {  // no poll: the class's four members
        // The member's words are set before its body and base destructor run, so both start from
        // this level's table.
        node_words(ctx, o + m, w);
        // Pass false for a class whose level has no body; the member then goes straight to the
        // base destructor.
        if (body) part_body(ctx, o + m, ra);
        // The base destructor varies with the class, so w, body and base must be chosen together.
        call(ctx, base, dtor_ra(ctx, ra), o + m, 0u);
    }
}

// The second macro argument is the guest length in bytes: 0x212AD0 + 432 = 0x212C80, where the
// next function starts. For destructors made of common and ext parts it is 240 plus 192 per part,
// so 432 means one part and helps to check the list of stages.
GUEST_FUNCTION_EU(0x00212AD0, 432, func_00212AD0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5B00, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00212C80, 432, func_00212C80) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5B80, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00212E30, 432, func_00212E30) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5C00, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00212FE0, 432, func_00212FE0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5C80, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// Common part at 384, ext part right behind it at 384 + 1408 = 1792.
GUEST_FUNCTION_EU(0x00213190, 624, func_00213190) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5D00, self);
    stage_ext_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00213400, 432, func_00213400) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5D80, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// The length 684 is 432 + 252: an element part takes 252 bytes of guest code where a common or ext
// part takes 192.
GUEST_FUNCTION_EU(0x002135B0, 684, func_002135B0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5E00, self);
    stage_element_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00213860, 432, func_00213860) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5E80, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// The ext part comes first in memory, which pushes the common part to 384 + 1600 = 1984. Swapping
// the two helpers would treat each part as the wrong type.
GUEST_FUNCTION_EU(0x00213A10, 624, func_00213A10) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5F00, self);
    stage_common_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00213C80, 432, func_00213C80) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5F80, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00213E30, 624, func_00213E30) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6000, self);
    stage_common_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// Same length as func_00213E30 but two common parts, so the upper one sits at 1792, not 1984.
GUEST_FUNCTION_EU(0x002140A0, 624, func_002140A0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6080, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// Offsets add up from below: 384 + 1600 = 1984, + 1600 = 3584, + 1408 = 4992.
GUEST_FUNCTION_EU(0x00214310, 1008, func_00214310) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6100, self);
    stage_common_part(ctx, d.o + 4992, self);
    stage_common_part(ctx, d.o + 3584, self);
    stage_ext_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// Eight common parts; the top one is at 384 + 7 * 1408 = 10240, and the length agrees: 240 + 8 *
// 192 = 1776.
GUEST_FUNCTION_EU(0x00214700, 1776, func_00214700) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6180, self);
    stage_common_part(ctx, d.o + 10240, self);
    stage_common_part(ctx, d.o + 8832, self);
    stage_common_part(ctx, d.o + 7424, self);
    stage_common_part(ctx, d.o + 6016, self);
    stage_common_part(ctx, d.o + 4608, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00214DF0, 1008, func_00214DF0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6200, self);
    stage_common_part(ctx, d.o + 4608, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x002151E0, 1008, func_002151E0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6280, self);
    stage_common_part(ctx, d.o + 4608, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// Three common parts, the same steps dtors_b_common_parts would take from 3200.
GUEST_FUNCTION_EU(0x002155D0, 816, func_002155D0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6300, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// Two ext parts above one common part, so the upper step is 1600: 1792 + 1600 = 3392.
GUEST_FUNCTION_EU(0x00215900, 816, func_00215900) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6380, self);
    stage_ext_part(ctx, d.o + 3392, self);
    stage_ext_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// No body at the members' level, hence false. func_00215E60 runs one, which accounts for its 80
// extra bytes, 20 for each of four members.
GUEST_FUNCTION_EU(0x00215C30, 560, func_00215C30) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6400, self);
    dtors_b_effect_members(ctx, d.o, 0x004CE0B0, false, func_001DBE00, self);
    stage_factory_object(ctx, d.o, self);
}

// Members of the other effect class: a different table, a body call and func_001DBC40 as base
// destructor.
GUEST_FUNCTION_EU(0x00215E60, 640, func_00215E60) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6480, self);
    dtors_b_effect_members(ctx, d.o, 0x004CE180, true, func_001DBC40, self);
    stage_factory_object(ctx, d.o, self);
}

// The ext part is on top here, above two common parts, so it starts at 384 + 2 * 1408 = 3200.
GUEST_FUNCTION_EU(0x002160E0, 816, func_002160E0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6500, self);
    stage_ext_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00216410, 1008, func_00216410) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6580, self);
    stage_common_part(ctx, d.o + 4608, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// Same layout as func_00213190; the table passed to dtor_level is what differs.
GUEST_FUNCTION_EU(0x00216800, 624, func_00216800) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6600, self);
    stage_ext_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

}  // namespace guest
