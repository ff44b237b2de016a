// Destructors of the factory classes with tables 0x4D6680 to 0x4D7090 (guest 0x216A70 up to
// 0x219FD4) and of class 0x4D8310 (guest 0x21FE10).
#include "guest/factory_dtors_b/factory_dtors_b.h"

namespace guest {

// Finishes further factory objects in the usual order: own level, embedded parts from high to low
// offset, factory base, with a null object returning at once. Besides rows of common, ext and
// element parts there are an array of parts, four effect members handled by
// dtors_b_effect_members, and single members finished by words, body and base destructor.
// func_0021FE10 writes the factory base stage out instead of calling stage_factory_object, because
// execution can be resumed inside it. For that it passes values between steps in guest registers,
// and a resumed step relies on what the caller left there.
GUEST_DECLARE_EU(func_001DBE00);
GUEST_DECLARE_EU(func_0017F030);
GUEST_DECLARE_EU(func_001C8FD0);

// Element parts are 1264 bytes apart at 352, 1616 and 2880. The third would end at 4144, but the
// common part begins at 4160, so its offset cannot be had by adding sizes alone. Length check: 240
// + 192 + 3 * 252 = 1188.
GUEST_FUNCTION_EU(0x00216A70, 1188, func_00216A70) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6680, self);
    stage_common_part(ctx, d.o + 4160, self);
    stage_element_part(ctx, d.o + 2880, self);
    stage_element_part(ctx, d.o + 1616, self);
    stage_element_part(ctx, d.o + 352, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00216F20, 456, func_00216F20) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6710, self);
    // The array starts where the 1600-byte ext part at 384 ends. Its elements are common parts:
    // 1408 is their usual spacing, and the destructor is given as the guest address of
    // func_001ED9E0, not as a function symbol.
    stage_array(ctx, d.o + 1984, 0x001ED9E0, 1408, 16, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// The ext part sits between common parts, so the steps are uneven: 384 + 1408 = 1792, + 1600 =
// 3392, + 1408 = 4800.
GUEST_FUNCTION_EU(0x002170F0, 1008, func_002170F0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6790, self);
    stage_common_part(ctx, d.o + 4800, self);
    stage_common_part(ctx, d.o + 3392, self);
    stage_ext_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// Two ext parts, 1600 bytes apart, with no common part.
GUEST_FUNCTION_EU(0x002174E0, 624, func_002174E0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6810, self);
    stage_ext_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00217750, 816, func_00217750) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6890, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00217A80, 432, func_00217A80) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6910, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// The members are finished exactly as in func_00215C30; just the object's own table differs.
GUEST_FUNCTION_EU(0x00217C30, 560, func_00217C30) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6990, self);
    dtors_b_effect_members(ctx, d.o, 0x004CE0B0, false, func_001DBE00, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00217E60, 432, func_00217E60) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6A10, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// The single part at 384 is an ext part. Its length of 432 equals that of a destructor with one
// common part, so the length does not tell the two types apart.
GUEST_FUNCTION_EU(0x00218010, 432, func_00218010) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6A90, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x002181C0, 624, func_002181C0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6B10, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// The member's words have to be in place before part_body, and func_0017F030 then finishes its
// base with 0. Only after that may the enclosing object's base go.
GUEST_FUNCTION_EU(0x00218430, 340, func_00218430) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6B90, self);
    node_words(ctx, d.o + 352, 0x004CEE10);
    part_body(ctx, d.o + 352, self);
    call(ctx, func_0017F030, dtor_ra(ctx, self), d.o + 352, 0u);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00218590, 432, func_00218590) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6C10, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// Same parts as func_002174E0 under another table.
GUEST_FUNCTION_EU(0x00218740, 624, func_00218740) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6C90, self);
    stage_ext_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x002189B0, 816, func_002189B0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6D10, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// Common part below, ext part above, so the ext part is at 1792 and not at 1984.
GUEST_FUNCTION_EU(0x00218CE0, 624, func_00218CE0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6D90, self);
    stage_ext_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00218F50, 816, func_00218F50) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6E10, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// Three ext parts in a row: 384, 1984 and 3584, with 1600 between them.
GUEST_FUNCTION_EU(0x00219280, 816, func_00219280) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6E90, self);
    stage_ext_part(ctx, d.o + 3584, self);
    stage_ext_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x002195B0, 432, func_002195B0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6F10, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00219760, 1008, func_00219760) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D6F90, self);
    stage_common_part(ctx, d.o + 4608, self);
    stage_common_part(ctx, d.o + 3200, self);
    stage_common_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// The second ext part is 1600 above the first, at 3392; with common parts throughout it would be
// at 3200.
GUEST_FUNCTION_EU(0x00219B50, 816, func_00219B50) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7010, self);
    stage_ext_part(ctx, d.o + 3392, self);
    stage_ext_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// Like func_00218430 in its steps, but the member's words are set by drawable_words instead of
// node_words, so the two are not interchangeable.
GUEST_FUNCTION_EU(0x00219E80, 340, func_00219E80) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D7090, self);
    drawable_words(ctx, d.o + 352, 0x004CEEE0);
    part_body(ctx, d.o + 352, self);
    call(ctx, func_001C8FD0, dtor_ra(ctx, self), d.o + 352, 0u);
    stage_factory_object(ctx, d.o, self);
}

// The body of func_0021FE10's FactoryObject stage step by step, as its eleven inner entries
// resume it: the DrawPart level's table formed from $v0, its hook through $t9, the base table,
// then the Node. Each entry reads the registers its first instructions read.
GUEST_FUNCTION_EU(0x0021FE10, 624, func_0021FE10) {
    // Entry 0 is the plain call; any other value is an absolute address inside this function and
    // is turned into an offset below.
    const bool inner = entry != 0;
    FactoryDtor d(ctx, self, entry, inner);
    const u32 o = d.o;
    auto r = [ctx](Reg x) { return reg(ctx, x); };
    auto set = [ctx](Reg x, u32 v) { set_reg(ctx, x, v); };
    switch (inner ? entry - self : 0) {
    case 0:
        // Tested on the plain path alone; a resumed step goes on with o unchecked.
        if (o == 0) return;
        dtor_level(ctx, o, 0x004D8310, self);
        stage_common_part(ctx, o + 1792, self);
        stage_common_part(ctx, o + 384, self);
        // From here on the factory base is finished, after both common parts are done. The
        // numbered steps that follow belong to this stage too.
        dtor_own(ctx, o, FactoryObject::vt_factory);
        dtor_release_call(ctx, o, self);
        [[fallthrough]];
    case 0x1F0:
        set(A0, o + 160);
        // Tests the address o + 160, which is zero only if the sum wraps. Entries from 0x200 on
        // skip the test.
        if (r(A0) == 0) goto node;
        [[fallthrough]];
    case 0x200:
        set(V0, 0x004D0000);
        [[fallthrough]];
    case 0x204:
        // Writes 0x4D0000 - 29984 = 0x4C8AE0 at o + 172, which is +12 of the part at o + 160. A
        // resume here needs 0x4D0000 in $v0.
        st<u32>(ctx, o + 172, r(V0) - 29984);
        [[fallthrough]];
    // Reads back the word stored just above, so on the plain path the hook comes from the table at
    // 0x4C8AE0. Moving the store below this load would call the hook of whichever table was there
    // before.
    case 0x20C:
        set(T9, ld<u32>(ctx, r(A0) + 12));
        [[fallthrough]];
    case 0x210:
        set(T9, ld<u32>(ctx, r(T9) + 20));
        // The hook's address comes from +20 in the table, and it gets the part at o + 160, not the
        // object. A resume at 0x210 must bring the table in $t9 and the part in $a0.
        call_ptr(ctx, r(T9), dtor_ra(ctx, self), r(A0));
        [[fallthrough]];
    case 0x218:
    case 0x21C:
        set(V0, o + 160);
        [[fallthrough]];
    case 0x220:
        // A resume at 0x220 brings its own $v0; with 0 there the table change is skipped.
        if (r(V0) == 0) goto node;
        [[fallthrough]];
    case 0x224:
    case 0x228:
        // Replaces the table word only after the hook has run, since the hook was found through
        // the earlier one.
        FactoryObject::vtable_second.set(ctx, o, ClockNode::vt_link);
    node:
        // Both the skipped and the full path meet here, so the node is finished whichever way the
        // tests went.
        call(ctx, func_002409D0, dtor_ra(ctx, self), o, 0u);
        return;
    // This resume point lies past the node's destructor call: it clears $a1 and returns without
    // touching the object.
    case 0x23C:
        set(A1, 0);
        return;
    default:
        fatal(ctx, "func_0021FE10 entered at %08X, which is none of its entries", entry);
    }
}
// The addresses must match the cases above: 0x220000 - 0x21FE10 = 0x1F0, and 0x22004C gives 0x23C.
// One without a case would end in the fatal branch.
GUEST_ENTRY_EU(0x00220000, func_0021FE10);
GUEST_ENTRY_EU(0x00220010, func_0021FE10);
GUEST_ENTRY_EU(0x00220014, func_0021FE10);
GUEST_ENTRY_EU(0x0022001C, func_0021FE10);
GUEST_ENTRY_EU(0x00220020, func_0021FE10);
GUEST_ENTRY_EU(0x00220028, func_0021FE10);
GUEST_ENTRY_EU(0x0022002C, func_0021FE10);
GUEST_ENTRY_EU(0x00220030, func_0021FE10);
GUEST_ENTRY_EU(0x00220034, func_0021FE10);
GUEST_ENTRY_EU(0x00220038, func_0021FE10);
GUEST_ENTRY_EU(0x0022004C, func_0021FE10);

}  // namespace guest
