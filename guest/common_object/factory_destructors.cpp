// The destructors of the factory classes of this code: the full form (the class's own level, each
// embedded part with its class's steps, the FactoryObject level), the delegating form over two
// intermediate classes, and the second entries that ten of them have inside them.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

// In each of these tables the part with the highest offset comes first, so the parts are destroyed
// from the end of the object towards its start. The entry count is passed separately at the call
// and must be kept equal to the table's length.
const FactoryPart factory_parts_0017EE70[] = {{992, &part_4D00D0}, {352, &part_4D0260}};
const FactoryPart factory_parts_00184200[] = {{992, &part_4D01A0}, {352, &part_4D0260}};
const FactoryPart factory_parts_00184520[] = {{992, &part_4D01A0}, {352, &part_4D0260}};
const FactoryPart factory_parts_001846E0[] = {{352, &part_4CDEB0}};
const FactoryPart factory_parts_00184840[] = {{384, &part_common_4D0E50}};
const FactoryPart factory_parts_00184CA0[] = {{384, &part_common_4D0E50}};
const FactoryPart factory_parts_00184E50[] = {{384, &part_common_ext_4D0CC0}};
// Two CommonPartExt parts lie 1600 bytes apart: 384 + 1600 = 1984. A CommonPart takes 1408, which
// is why a second part after one starts at 1792.
const FactoryPart factory_parts_001852E0[] = {{1984, &part_common_ext_4D0CC0}, {384, &part_common_ext_4D0CC0}};
const FactoryPart factory_parts_00185550[] = {{384, &part_common_ext_4D0CC0}};
const FactoryPart factory_parts_00185700[] = {{1984, &part_common_ext_4D0CC0}, {384, &part_common_ext_4D0CC0}};
const FactoryPart factory_parts_00185970[] = {{384, &part_common_4D0E50}};
const FactoryPart factory_parts_00186120[] = {{352, &part_4CE8A0}};
const FactoryPart factory_parts_00186350[] = {{352, &part_4CE320}};
const FactoryPart factory_parts_001864B0[] = {{384, &part_common_4D0E50}};
const FactoryPart factory_parts_00186660[] = {{352, &part_4CF1E0}};
const FactoryPart factory_parts_001868B0[] = {{384, &part_compact_4D1160}};
// The part at +384 is the 1408-byte kind here, so the extended one follows it at 1792 and not at
// 1984.
const FactoryPart factory_parts_00186AC0[] = {{1792, &part_common_ext_4D0CC0}, {384, &part_common_4D0E50}};
// Four extended parts at 384, 1984, 3584 and 5184, then the part at 384 + 4 * 1600 = 6784.
// func_001812E0 sets up the same five offsets.
const FactoryPart factory_parts_00186D30[] = {{6784, &part_4CF440}, {5184, &part_common_ext_4D0CC0}, {3584, &part_common_ext_4D0CC0}, {1984, &part_common_ext_4D0CC0}, {384, &part_common_ext_4D0CC0}};
const FactoryPart factory_parts_00187190[] = {{352, &part_4CF510}};
const FactoryPart factory_parts_001872F0[] = {{1984, &part_common_ext_4D0CC0}, {384, &part_common_ext_4D0CC0}};
const FactoryPart factory_parts_00187560[] = {{1984, &part_common_ext_4D0CC0}, {384, &part_common_ext_4D0CC0}};
const FactoryPart factory_parts_001877D0[] = {{1984, &part_common_ext_4D0CC0}, {384, &part_common_ext_4D0CC0}};
// From the start of the object: four extended parts at steps of 1600 up to 5184, four common ones
// from 6784 at steps of 1408, and the last part at 11008 + 1408 = 12416. The second entry of
// func_00187A40 indexes this table by position, so its order can't change without that index.
const FactoryPart factory_parts_00187A40[] = {{12416, &part_4CF5D0}, {11008, &part_common_4D0E50}, {9600, &part_common_4D0E50}, {8192, &part_common_4D0E50}, {6784, &part_common_4D0E50}, {5184, &part_common_ext_4D0CC0}, {3584, &part_common_ext_4D0CC0}, {1984, &part_common_ext_4D0CC0}, {384, &part_common_ext_4D0CC0}};
// Two extended parts, two common ones and the part at +6400. The second entry of func_00188360
// resumes at index 1 of this table.
const FactoryPart factory_parts_00188360[] = {{6400, &part_4CF5D0}, {4992, &part_common_4D0E50}, {3584, &part_common_4D0E50}, {1984, &part_common_ext_4D0CC0}, {384, &part_common_ext_4D0CC0}};
const FactoryPart factory_parts_001887C0[] = {{1792, &part_common_4D0E50}, {384, &part_common_4D0E50}};
const FactoryPart factory_parts_00188A30[] = {{352, &part_4CF690}};
const FactoryPart factory_parts_00188B90[] = {{1792, &part_common_4D0E50}, {384, &part_common_4D0E50}};
const FactoryPart factory_parts_00188E00[] = {{352, &part_4CFB20}};
const FactoryPart factory_parts_00189080[] = {{352, &part_4CFC50}};
const FactoryPart factory_parts_001893A0[] = {{352, &part_4CFD20}};
const FactoryPart factory_parts_001897D0[] = {{384, &part_common_4D0E50}};
const FactoryPart factory_parts_00189F70[] = {{384, &part_common_ext_4D0CC0}};
const FactoryPart factory_parts_0018A120[] = {{3392, &part_4D00D0}, {2752, &part_4D0260}, {1552, &part_4D0330}, {352, &part_4D0470}};
const FactoryPart factory_parts_0018A3F0[] = {{3392, &part_4D01A0}, {2752, &part_4D0260}, {1552, &part_4D0330}, {352, &part_4D0470}};
const FactoryPart factory_parts_0018A6C0[] = {{2192, &part_4D01A0}, {1552, &part_4D0260}, {352, &part_4D0470}};

// The delegating form: its own words, the intermediate class's words and body, the part's
// complete destruction without a free, the FactoryObject destructor with flags 0.
void factory_destructors_delegate(GuestContext* ctx, u32 v, u32 intermediate, GuestFunction part_dtor, u32 part_at, u32 ra) {
    // Object and flags are copied out first because the calls below reuse the argument registers.
    // The flags are needed again at the very end.
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    // A null object skips all the steps, the free included, and is returned as it came.
    if (o != 0) {
        factory_level_store(ctx, o, v);
        // Overwrites the words stored just before, so the body that follows runs with the
        // intermediate class's table in place and not with the derived one.
        factory_level_store(ctx, o, intermediate);
        object_body(ctx, o, FactoryObject::vtable.offset, FactoryObject::slot_body, ra);
        // The part and the base are both told not to free, with -1 and 0. The storage belongs to
        // the whole object and is released once, by the caller's flags, after both are done.
        call(ctx, part_dtor, ra, o + part_at, -1);
        call(ctx, func_00170C10, ra, o, 0u);
        object_free_by_flags(ctx, o, flags, ra);
    }
    ret(ctx, o);
}

// The end of a second entry: $v0 = the object, then the destructor's epilogue.
void factory_destructors_leave(GuestContext* ctx, u32 o) {
    // For the second entries that took the object from $s1 and the flags from $s0. Leaving the
    // frame comes last, when neither register is needed any more.
    ret(ctx, o);
    destructor_frame_leave(ctx);
}

}  // namespace

// Object and flags aren't passed on here: factory_destroy finds them in the argument registers, so
// nothing may change $a0 or $a1 before it. What varies by class is the table address, the part
// list and its length.
GUEST_FUNCTION_EU(0x0017EE70, 0x70, func_0017EE70) { factory_destroy(ctx, DataAddr{0x004CB1A0}, factory_parts_0017EE70, 2, self); }
GUEST_FUNCTION_EU(0x00184200, 0x1C0, func_00184200) { factory_destroy(ctx, DataAddr{0x004CB290}, factory_parts_00184200, 2, self); }
GUEST_FUNCTION_EU(0x00184520, 0x30, func_00184520) { factory_destroy(ctx, DataAddr{0x004CB310}, factory_parts_00184520, 2, self); }
GUEST_FUNCTION_EU(0x001846E0, 0x160, func_001846E0) { factory_destroy(ctx, DataAddr{0x004CB390}, factory_parts_001846E0, 1, self); }
GUEST_FUNCTION_EU(0x00184840, 0x1B0, func_00184840) { factory_destroy(ctx, DataAddr{0x004CB410}, factory_parts_00184840, 1, self); }
GUEST_FUNCTION_EU(0x00184E50, 0x1B0, func_00184E50) { factory_destroy(ctx, DataAddr{0x004CB510}, factory_parts_00184E50, 1, self); }
GUEST_FUNCTION_EU(0x001852E0, 0x270, func_001852E0) { factory_destroy(ctx, DataAddr{0x004CB590}, factory_parts_001852E0, 2, self); }
GUEST_FUNCTION_EU(0x00185970, 0x1B0, func_00185970) { factory_destroy(ctx, DataAddr{0x004CB710}, factory_parts_00185970, 1, self); }
// Two address and size pairs share one body. They lie 0xF40 apart here, and offsets are taken from
// self, so the body itself needs no second set of numbers.
GUEST_FUNCTION2(0x00186350, 0x160, 0x00187290, 0x160, func_00186350) { factory_destroy(ctx, DataAddr{0x004CBA90}, factory_parts_00186350, 1, self); }
GUEST_FUNCTION2(0x001864B0, 0x1B0, 0x001873F0, 0x1B0, func_001864B0) { factory_destroy(ctx, DataAddr{0x004CBB10}, factory_parts_001864B0, 1, self); }
GUEST_FUNCTION_EU(0x00186660, 0x160, func_00186660) { factory_destroy(ctx, DataAddr{0x004CBB90}, factory_parts_00186660, 1, self); }
// A class without embedded parts: a null list with a count of 0 leaves just the class's own level
// and the base.
GUEST_FUNCTION_EU(0x001867C0, 0xF0, func_001867C0) { factory_destroy(ctx, DataAddr{0x004CBC10}, nullptr, 0, self); }
GUEST_FUNCTION_EU(0x00186AC0, 0x270, func_00186AC0) { factory_destroy(ctx, DataAddr{0x004CBD10}, factory_parts_00186AC0, 2, self); }
GUEST_FUNCTION_EU(0x00186D30, 0x460, func_00186D30) { factory_destroy(ctx, DataAddr{0x004CBD90}, factory_parts_00186D30, 5, self); }
GUEST_FUNCTION_EU(0x00187190, 0x100, func_00187190) { factory_destroy(ctx, DataAddr{0x004CBE10}, factory_parts_00187190, 1, self); }
GUEST_FUNCTION_EU(0x001872F0, 0x100, func_001872F0) { factory_destroy(ctx, DataAddr{0x004CBE90}, factory_parts_001872F0, 2, self); }
GUEST_FUNCTION_EU(0x00187560, 0x270, func_00187560) { factory_destroy(ctx, DataAddr{0x004CBF10}, factory_parts_00187560, 2, self); }
GUEST_FUNCTION_EU(0x001877D0, 0x270, func_001877D0) { factory_destroy(ctx, DataAddr{0x004CBF90}, factory_parts_001877D0, 2, self); }
GUEST_FUNCTION2(0x001887C0, 0x270, 0x00189700, 0x270, func_001887C0) { factory_destroy(ctx, DataAddr{0x004CC110}, factory_parts_001887C0, 2, self); }
GUEST_FUNCTION2(0x00188A30, 0x160, 0x00189970, 0x160, func_00188A30) { factory_destroy(ctx, DataAddr{0x004CC190}, factory_parts_00188A30, 1, self); }
GUEST_FUNCTION2(0x00188B90, 0x270, 0x00189AD0, 0x270, func_00188B90) { factory_destroy(ctx, DataAddr{0x004CC210}, factory_parts_00188B90, 2, self); }
GUEST_FUNCTION2(0x00188E00, 0x180, 0x00189D40, 0x180, func_00188E00) { factory_destroy(ctx, DataAddr{0x004CC290}, factory_parts_00188E00, 1, self); }
GUEST_FUNCTION2(0x00189080, 0x160, 0x00189FC0, 0x160, func_00189080) { factory_destroy(ctx, DataAddr{0x004CC310}, factory_parts_00189080, 1, self); }
GUEST_FUNCTION2(0x001895F0, 0xF0, 0x0018A530, 0xF0, func_001895F0) { factory_destroy(ctx, DataAddr{0x004CC550}, nullptr, 0, self); }
GUEST_FUNCTION2(0x001896E0, 0x20, 0x0018A620, 0x20, func_001896E0) { factory_destroy(ctx, DataAddr{0x004CC5D0}, nullptr, 0, self); }
GUEST_FUNCTION2(0x001897D0, 0x1A0, 0x0018A710, 0x1A0, func_001897D0) { factory_destroy(ctx, DataAddr{0x004CC650}, factory_parts_001897D0, 1, self); }
// This class's table, 0x4CC9D0, is the intermediate one in the delegating destructors further
// down, and its part at +384 is the one they destroy.
GUEST_FUNCTION_EU(0x00189F70, 0x50, func_00189F70) { factory_destroy(ctx, DataAddr{0x004CC9D0}, factory_parts_00189F70, 1, self); }
GUEST_FUNCTION2(0x0018A120, 0x1C0, 0x0018B060, 0x1C0, func_0018A120) { factory_destroy(ctx, DataAddr{0x004CCA50}, factory_parts_0018A120, 4, self); }
GUEST_FUNCTION2(0x0018A3F0, 0x140, 0x0018B330, 0x140, func_0018A3F0) { factory_destroy(ctx, DataAddr{0x004CCAD0}, factory_parts_0018A3F0, 4, self); }

// Entered at +0x160 with $s1 = the object, $s0 = the flags and $v0 = object + 160: the second
// base's last word, the Node base and the free.
GUEST_FUNCTION_EU(0x00184CA0, 0x1B0, func_00184CA0) {
    // 0x00184E00 - 0x00184CA0 = 0x160. By this point the part at +384 is finished, so no part
    // table is used, and the class's own level must not be stored again.
    if (entry == self + 0x160) {
        u32 o = reg(ctx, S1);
        // $v0 is the address of the second base inside the object. Its null test covers this one
        // store; the Node base and the free follow either way.
        if (reg(ctx, V0) != 0) FactoryObject::vtable_second.set(ctx, o, ClockNode::vt_link);
        call(ctx, func_002409D0, self, o, 0u);
        // Last, because the calls before it still work on the object's memory. The Node destructor
        // got flags 0, so the storage is still there to release.
        object_free_by_flags(ctx, o, reg(ctx, S0), self);
        return factory_destructors_leave(ctx, o);
    }
    factory_destroy(ctx, DataAddr{0x004CB490}, factory_parts_00184CA0, 1, self);
}
GUEST_ENTRY_EU(0x00184E00, func_00184CA0);

// Entered at +0xB0 inside the destruction of its CommonPartExt at +384, with $a0 = the part and
// the table addresses in $a1 to $a3 and $v1.
GUEST_FUNCTION_EU(0x00185550, 0x1B0, func_00185550) {
    // 0x00185600 - 0x00185550 = 0xB0. The part's first table words are already written when
    // control arrives, and this branch does the remaining ones before finishing the part and the
    // object.
    if (entry == self + 0xB0) {
        u32 o = reg(ctx, S1), part = arg<0>(ctx);
        // The four words are at +952, +1148, +1212 and +1288 of the part at +384. The first
        // address arrives complete in $a3; the others need their low part added to the register.
        st<u32>(ctx, o + 1336, arg<3>(ctx));
        st<u32>(ctx, o + 1532, arg<2>(ctx) + 0xDC0);
        st<u32>(ctx, o + 1596, arg<1>(ctx) + 0xDCC);
        st<u32>(ctx, o + 1672, reg(ctx, V1) + 0xDE0);
        // The part keeps its RootObject pointer at +448, which is 832 from the object. It is read
        // while the part is still intact, before the destructor calls below.
        u32 root = ld<u32>(ctx, o + 832);
        object_offset_word(ctx, root, RootObject::adjust.offset, o + 1900);
        // The body runs after the table words are in place, because it is called through the
        // part's table.
        object_body(ctx, part, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
        call(ctx, func_00185000, self, part, 0u);
        // The sub-object at +1516 of the part, 384 + 1516 = 1900, goes after the part itself.
        // Flags of 0 keep both calls from freeing memory inside the object.
        call(ctx, func_0013B950, self, o + 1900, 0u);
        // No parts are left, because the one being destroyed at entry was the last; what remains
        // is the base level and the free by the caller's flags.
        factory_destroy_rest(ctx, o, reg(ctx, S0), nullptr, 0, self);
        return factory_destructors_leave(ctx, o);
    }
    factory_destroy(ctx, DataAddr{0x004CB610}, factory_parts_00185550, 1, self);
}
GUEST_ENTRY_EU(0x00185600, func_00185550);

// Entered at +0x100, where its part at +1984 is done: the part at +384 and the rest.
GUEST_FUNCTION_EU(0x00185700, 0x270, func_00185700) {
    if (entry == self + 0x100) {
        u32 o = reg(ctx, S1);
        // Skips table entry 0, the part at +1984, and passes the one entry left, the part at +384.
        // Starting from entry 0 would destroy the first part twice.
        factory_destroy_rest(ctx, o, reg(ctx, S0), factory_parts_00185700 + 1, 1, self);
        return factory_destructors_leave(ctx, o);
    }
    factory_destroy(ctx, DataAddr{0x004CB690}, factory_parts_00185700, 2, self);
}
GUEST_ENTRY_EU(0x00185800, func_00185700);

// Entered at +0xE0 with $a0 = object + 160 and $t9 = the second base's table: its slot +20, its
// last word, the Node base and the free.
GUEST_FUNCTION_EU(0x00186120, 0x140, func_00186120) {
    // 0x00186200 - 0x00186120 = 0xE0. $t9 and $a0 must both still hold what the caller loaded,
    // since the slot is read through one and called with the other.
    if (entry == self + 0xE0) {
        u32 o = reg(ctx, S1);
        call_ptr(ctx, ld<u32>(ctx, reg(ctx, T9) + 20), self, arg<0>(ctx));
        // Follows the slot call, which has to see the second base under its own table. Unlike in
        // func_00184CA0, no null test guards this store, because the entry lies past it.
        FactoryObject::vtable_second.set(ctx, o, ClockNode::vt_link);
        call(ctx, func_002409D0, self, o, 0u);
        object_free_by_flags(ctx, o, reg(ctx, S0), self);
        return factory_destructors_leave(ctx, o);
    }
    factory_destroy(ctx, DataAddr{0x004CBA10}, factory_parts_00186120, 1, self);
}
GUEST_ENTRY_EU(0x00186200, func_00186120);

// Entered at +0x150 with $a0 = object + 832, the ElementList of its compact part.
GUEST_FUNCTION_EU(0x001868B0, 0x210, func_001868B0) {
    // 0x00186A00 - 0x001868B0 = 0x150. The list is at 384 + 448 = 832, the next thing destroyed is
    // at 384 + 416 = 800, and with those two the compact part is finished.
    if (entry == self + 0x150) {
        u32 o = reg(ctx, S1);
        call(ctx, func_00150190, self, arg<0>(ctx), 0u);
        call(ctx, func_0013B950, self, o + 800, 0u);
        factory_destroy_rest(ctx, o, reg(ctx, S0), nullptr, 0, self);
        return factory_destructors_leave(ctx, o);
    }
    factory_destroy(ctx, DataAddr{0x004CBC90}, factory_parts_001868B0, 1, self);
}
GUEST_ENTRY_EU(0x00186A00, func_001868B0);

// Entered at +0x1C0 inside the destruction of its CommonPart at +9600, with $a0 = the part, the
// table addresses in $a1 to $t0 and $t2, and $t1 = the part's RootObject.
GUEST_FUNCTION_EU(0x00187A40, 0x760, func_00187A40) {
    // 0x00187C00 - 0x00187A40 = 0x1C0. The parts at 12416 and 11008 are already destroyed and the
    // one at 9600 is halfway through.
    if (entry == self + 0x1C0) {
        u32 o = reg(ctx, S1), part = arg<0>(ctx);
        // The first store goes through the RootObject in $t1, not through the object. The ones
        // below are offsets into the part at +9600: 10224 is +624 and 10552 is +952.
        st<u32>(ctx, reg(ctx, T1) + 16, reg(ctx, T2));
        st<u32>(ctx, o + 10224, arg<4>(ctx) + 0xF00);
        st<u32>(ctx, o + 10552, arg<3>(ctx) + 0xF20);
        st<u32>(ctx, o + 10748, arg<2>(ctx) + 0xF50);
        st<u32>(ctx, o + 10812, arg<1>(ctx) + 0xF5C);
        // Written from its full address, while the four stores above add a low part to a register
        // loaded before the entry.
        st<u32>(ctx, o + 10888, DataAddr{0x004D0F70});
        object_offset_word(ctx, ld<u32>(ctx, o + 10048), RootObject::adjust.offset, o + 10940);
        object_body(ctx, part, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
        call(ctx, func_001849F0, self, part, 0u);
        // In this kind of part the sub-object is at +1340, so 9600 + 1340 = 10940; in the extended
        // kind it is at +1516.
        call(ctx, func_0013B950, self, o + 10940, 0u);
        // Entries 0 to 2 are 12416, 11008 and 9600, all done by now. The six left run from 8192
        // down to 384, so 3 + 6 must stay equal to the table's 9.
        factory_destroy_rest(ctx, o, reg(ctx, S0), factory_parts_00187A40 + 3, 6, self);
        return factory_destructors_leave(ctx, o);
    }
    factory_destroy(ctx, DataAddr{0x004CC010}, factory_parts_00187A40, 9, self);
}
GUEST_ENTRY_EU(0x00187C00, func_00187A40);

// Entered at +0xA0 with $a0 = object + 6400, its drawable part; the Japanese table has no such entry.
GUEST_FUNCTION2(0x00188360, 0x460, 0x001892A0, 0x460, func_00188360) {
    // 0x00188400 - 0x00188360 = 0xA0. The class's own level is done, and the first part's
    // destructor call is the next step.
    if (entry == self + 0xA0) {
        u32 o = reg(ctx, S1);
        call(ctx, func_001881A0, self, arg<0>(ctx), 0u);
        // The part at +6400 was entry 0 and has just been destroyed, so four remain: 4992, 3584,
        // 1984 and 384.
        factory_destroy_rest(ctx, o, reg(ctx, S0), factory_parts_00188360 + 1, 4, self);
        return factory_destructors_leave(ctx, o);
    }
    factory_destroy(ctx, DataAddr{0x004CC090}, factory_parts_00188360, 5, self);
}
GUEST_ENTRY_EU(0x00188400, func_00188360);

// Its second base is the node-drawable class 0x4CFD20 at +352: the class's words for it go first.
GUEST_FUNCTION2(0x001893A0, 0x1D0, 0x0018A2E0, 0x1D0, func_001893A0) {
    // Spelled out and not passed to factory_destroy because the store for the second base has to
    // fall between the class's own words and the body. The body then finds this class's words in
    // both places.
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        factory_level_store(ctx, o, DataAddr{0x004CC3A0});
        particle_layout_store(ctx, o + 352, DataAddr{0x004CC420}, 688);
        object_body(ctx, o, FactoryObject::vtable.offset, FactoryObject::slot_body, self);
        // The part at +352 is destroyed here with its own class's steps, after the body has run
        // with this class's words in it.
        factory_destroy_rest(ctx, o, flags, factory_parts_001893A0, 1, self);
    }
    ret(ctx, o);
}

// Entered at +0x140 inside the destruction of its part at +352, with $a0 = the part and
// $v1 = 0x4D0000.
GUEST_FUNCTION2(0x0018A6C0, 0x240, 0x0018B600, 0x240, func_0018A6C0) {
    // 0x0018A800 - 0x0018A6C0 and 0x0018B740 - 0x0018B600 are both 0x140, so one test serves both
    // address pairs.
    if (entry == self + 0x140) {
        u32 o = reg(ctx, S1), part = arg<0>(ctx);
        // With $v1 = 0x4D0000 the stored address is 0x4D04D8. The four words are at +320, +336,
        // +688 and +752 of the part at +352.
        st<u32>(ctx, o + 672, reg(ctx, V1) + 0x4D8);
        st<u32>(ctx, o + 688, DataAddr{0x004D04F0});
        st<u32>(ctx, o + 1040, DataAddr{0x004D0540});
        st<u32>(ctx, o + 1104, DataAddr{0x004D0568});
        object_body(ctx, part, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
        // The sub-object at +688 of the part, 352 + 688 = 1040, is destroyed before the part that
        // contains it.
        call(ctx, func_00191820, self, o + 1040, 0u);
        call(ctx, func_00182C90, self, o + 352, 0u);
        // The part at +352 is the last of the three in the table, so the list is empty here.
        factory_destroy_rest(ctx, o, reg(ctx, S0), nullptr, 0, self);
        return factory_destructors_leave(ctx, o);
    }
    factory_destroy(ctx, DataAddr{0x004CCB50}, factory_parts_0018A6C0, 3, self);
}
GUEST_ENTRY2(0x0018A800, 0x0018B740, func_0018A6C0);

// The delegating form over the intermediate classes 0x4CBA10 and 0x4CC9D0.
GUEST_FUNCTION_EU(0x00185B20, 0xB0, func_00185B20) { factory_destructors_delegate(ctx, DataAddr{0x004CB790}, DataAddr{0x004CBA10}, func_00185BD0, 352, self); }
// This group differs in the first table address alone. The intermediate 0x4CBA10 is the table of
// func_00186120, whose single part is at +352, so that offset and func_00185BD0 belong together.
GUEST_FUNCTION_EU(0x00185E60, 0xB0, func_00185E60) { factory_destructors_delegate(ctx, DataAddr{0x004CB810}, DataAddr{0x004CBA10}, func_00185BD0, 352, self); }
GUEST_FUNCTION_EU(0x00185F10, 0xB0, func_00185F10) { factory_destructors_delegate(ctx, DataAddr{0x004CB890}, DataAddr{0x004CBA10}, func_00185BD0, 352, self); }
GUEST_FUNCTION_EU(0x00185FC0, 0xB0, func_00185FC0) { factory_destructors_delegate(ctx, DataAddr{0x004CB910}, DataAddr{0x004CBA10}, func_00185BD0, 352, self); }
GUEST_FUNCTION_EU(0x00186070, 0xB0, func_00186070) { factory_destructors_delegate(ctx, DataAddr{0x004CB990}, DataAddr{0x004CBA10}, func_00185BD0, 352, self); }
// For the intermediate class 0x4CC9D0 the part is at +384 and its destructor is func_00189A30. The
// offset, the destructor and the intermediate table must be changed as a set.
GUEST_FUNCTION2(0x00189980, 0xB0, 0x0018A8C0, 0xB0, func_00189980) { factory_destructors_delegate(ctx, DataAddr{0x004CC6D0}, DataAddr{0x004CC9D0}, func_00189A30, 384, self); }
GUEST_FUNCTION2(0x00189C00, 0xB0, 0x0018AB40, 0xB0, func_00189C00) { factory_destructors_delegate(ctx, DataAddr{0x004CC750}, DataAddr{0x004CC9D0}, func_00189A30, 384, self); }
GUEST_FUNCTION2(0x00189CB0, 0x90, 0x0018ABF0, 0x90, func_00189CB0) { factory_destructors_delegate(ctx, DataAddr{0x004CC7D0}, DataAddr{0x004CC9D0}, func_00189A30, 384, self); }
// Entered at +0xA0, its last instruction: the frame released, $v0 as it is.
GUEST_FUNCTION2(0x00189D60, 0xB0, 0x0018ACA0, 0xB0, func_00189D60) {
    // 0x00189E00 - 0x00189D60 = 0xA0. The saved registers are already restored at this point, so
    // leaving through factory_destructors_leave would load them a second time and replace $v0.
    if (entry == self + 0xA0) {
        set_reg64(ctx, SP, reg64(ctx, SP) + 48);
        return;
    }
    factory_destructors_delegate(ctx, DataAddr{0x004CC850}, DataAddr{0x004CC9D0}, func_00189A30, 384, self);
}
GUEST_ENTRY2(0x00189E00, 0x0018AD40, func_00189D60);
GUEST_FUNCTION2(0x00189E10, 0xB0, 0x0018AD50, 0xB0, func_00189E10) { factory_destructors_delegate(ctx, DataAddr{0x004CC8D0}, DataAddr{0x004CC9D0}, func_00189A30, 384, self); }
GUEST_FUNCTION2(0x00189EC0, 0xB0, 0x0018AE00, 0xB0, func_00189EC0) { factory_destructors_delegate(ctx, DataAddr{0x004CC950}, DataAddr{0x004CC9D0}, func_00189A30, 384, self); }

}  // namespace guest
