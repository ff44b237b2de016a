// Destructors of the factory classes with tables 0x4D4EF0 to 0x4D5A80 (guest 0x20FF90 up to
// 0x212ACC).
#include "guest/drawables/drawables.h"
#include "guest/factory_dtors_b/factory_dtors_b.h"

namespace guest {

// Tears down guest factory objects in the order C++ unwinds a class: the class's own level first,
// then the embedded parts from the highest offset to the lowest, then the factory base at offset
// 0. FactoryDtor yields the object address o, and a null o ends the call before any step on the
// object. Most classes go through the stage_ helpers; those that build FactoryDtor with a fifth
// argument of true call guest destructors with -1 instead. func_0020FF90 can also be resumed in
// the middle of its body, so it keeps its working values in guest registers between steps.
void dtors_b_common_parts(GuestContext* ctx, u32 o, u32 v, u32 from, u32 ra) {
    dtor_level(ctx, o, v, ra);
    // The counter must be signed: after the part at 384 it becomes -1024 and the loop ends, where
    // an unsigned one would wrap and go on. The start has to be 384 plus a multiple of 1408; 1792
    // gives two parts, at 1792 and 384.
    for (s32 n = (s32)from; n >= 384; n -= 1408) stage_common_part(ctx, o + n, ra);  // no poll: a class's few parts
    stage_factory_object(ctx, o, ra);
}

void dtors_b_common_parts_out_of_line(GuestContext* ctx, u32 o, u32 from, u32 ra) {
    // Same walk with a guest call for each part: from 6016 it visits 6016, 4608, 3200, 1792 and
    // 384.
    for (s32 n = (s32)from; n >= 384; n -= 1408) call(ctx, func_001ED9E0, dtor_ra(ctx, ra), o + n, -1);  // no poll: a class's few parts
}

// The body of func_0020FF90 step by step, as its thirteen inner entries resume it: the member at
// +2784 (0x4CE960, no body call at its level), the ElementPart at +1520, the compact part at +352.
// Each entry reads the registers its first instructions read; the steps keep them as the guest does.
GUEST_FUNCTION_EU(0x0020FF90, 860, func_0020FF90) {
    // The fourth argument is true for a resumed call, where o belongs to a destructor already
    // under way.
    FactoryDtor d(ctx, self, entry, entry != 0);
    const u32 o = d.o;
    const u32 hi = 0x004D0000;
    auto r = [ctx](Reg x) { return reg(ctx, x); };
    auto set = [ctx](Reg x, u32 v) { set_reg(ctx, x, v); };
    // An entry of 0 is an ordinary call from the top; otherwise entry is an absolute guest address
    // and its distance from self picks the step, so 0x210004 - 0x20FF90 = 0x74.
    switch (entry == 0 ? 0 : entry - self) {
    case 0:
        if (o == 0) return;
        dtor_level(ctx, o, 0x004D4EF0, self);
        set(A0, o + 2784);
        // This tests the member's address, not a pointer stored in the object. With o non-null it
        // is zero only if the sum wraps, and the member is then skipped.
        if (r(A0) == 0) {
            set(A0, o + 1520);
            goto list_test;
        }
        set(V0, BillboardStreamEmitter::vt[0]);
        set(V1, BillboardStreamEmitter::vt[1]);
        // Table words of the member, written at its +8, +104, +160, +320 and +496. The last three
        // are formed from 0x4D0000: minus 5752 is 0x4CE988, minus 5688 is 0x4CE9C8, minus 5656 is
        // 0x4CE9E8.
        st<u32>(ctx, o + 2792, r(V0));
        set(A1, 0);
        set(V0, hi);
        st<u32>(ctx, o + 2888, r(V1));
        set(V0, r(V0) - 5752);
        [[fallthrough]];
    // A resume here stores $v0 before setting it, so the register must already hold the finished
    // table address. The following entries depend on $v0 and $v1 in the same way, which is why the
    // order of these small steps matters.
    case 0x74:
        set(V1, hi);
        st<u32>(ctx, o + 2944, r(V0));
        set(V1, r(V1) - 5688);
        [[fallthrough]];
    case 0x80:
        set(V0, hi);
        [[fallthrough]];
    case 0x84:
        st<u32>(ctx, o + 3104, r(V1));
        [[fallthrough]];
    case 0x88:
        set(V0, r(V0) - 5656);
        [[fallthrough]];
    case 0x8C:
        st<u32>(ctx, o + 3280, r(V0));
        // $a0 still holds o + 2784 from the top of the function; an entry further down has to
        // bring it along.
        call(ctx, func_00185CA0, dtor_ra(ctx, self), r(A0), r(A1));
        [[fallthrough]];
    case 0x94:
        set(A0, o + 1520);
        [[fallthrough]];
    case 0x98:
    list_test:
        // The normal path jumps over step 0x9C, so $a0 stays o + 1520 for the part_body call
        // below.
        if (r(A0) == 0) {
            set(A0, o + 352);
            goto compact_test;
        }
        goto list_words;
    // Resuming here loads o + 352 without a test and runs into the list words, so part_body below
    // then receives o + 352 while the other calls still use p = o + 1520.
    case 0x9C:
        set(A0, o + 352);
    list_words:
        set(V0, hi);
        set(V1, 0x004D0FE0);
        set(T0, hi);
        // Table words at +8, +104, +160 and +188 of the part at o + 1520: 0x4D0FE0, 0x4D0FF4,
        // 0x4D1008 and 0x4D1048.
        st<u32>(ctx, o + 1528, r(V1));
        set(V0, r(V0) + 4084);
        [[fallthrough]];
    case 0xB8:
        set(V1, hi);
        st<u32>(ctx, o + 1624, r(V0));
        set(V1, r(V1) + 4104);
        [[fallthrough]];
    case 0xC4:
        set(V0, hi);
        st<u32>(ctx, o + 1680, r(V1));
        set(V0, r(V0) + 4168);
        st<u32>(ctx, o + 1708, r(V0));
        set(T2, hi);
        set(V0, ld<u32>(ctx, o + 1696));
        [[fallthrough]];
    // Needs the pointer from o + 1696 in $v0 and 0x4D0000 in $t0 and $t2; the other upper halves
    // are loaded below. $t0 becomes 0x4D10EC and $t2 becomes 0x4D10C8.
    case 0xDC: {
        const u32 p = o + 1520, list = r(V0);
        set(T0, r(T0) + 4332);
        set(T1, hi);
        set(A3, hi);
        set(A2, hi);
        set(T2, r(T2) + 4296);
        st<u32>(ctx, list + 276, r(T0));
        const u32 root = ElementList::root.get(ctx, list);
        st<u32>(ctx, root + 16, r(T2));
        const u32 stream = CompactObjectBase::vertex_stream_ptr.get(ctx, p);
        st<u32>(ctx, stream + 144, r(T1) + 0x1134);
        st<u32>(ctx, p + 236, r(A3) + 0x1074);
        st<u32>(ctx, p + 312, r(A2) + 0x1088);
        // Stores a distance, not an address: how far p + 520 lies from root, which is 0 if root is
        // that very place. Unsigned wraparound still gives the right sum when the target lies
        // below. The same is done for p + 544 and p + 832, the addresses destroyed further down.
        st<u32>(ctx, root + 20, p + 520 - root);
        st<u32>(ctx, list + 280, p + 544 - list);
        // The pointer is read a second time, after the stores above, so a store that changed it
        // would take effect here.
        const u32 stream_again = CompactObjectBase::vertex_stream_ptr.get(ctx, p);
        st<u32>(ctx, stream_again + 416, p + 832 - stream_again);
        // The body runs once all the words of this level are in place and before the base
        // destructor gets the part.
        part_body(ctx, r(A0), self);
        // With 0 as second argument the pieces at p + 832, p + 544 and p + 520 are finished by
        // separate calls, highest first. func_00210630 passes -1 to the same function and makes no
        // such calls.
        call(ctx, func_001B3370, dtor_ra(ctx, self), p, 0u);
        call(ctx, func_002A2540, dtor_ra(ctx, self), p + 832, 0u);
        call(ctx, func_00150190, dtor_ra(ctx, self), p + 544, 0u);
        call(ctx, func_0013B950, dtor_ra(ctx, self), p + 520, 0u);
        set(A0, o + 352);
    }
    compact_test:
        if (r(A0) == 0) goto root;
        [[fallthrough]];
    // p is computed from o, but part_body takes $a0, so a resume here must supply o + 352 in that
    // register.
    case 0x198: {
        const u32 p = o + 352;
        compact_words(ctx, p, CompactObjectBase::level);
        part_body(ctx, r(A0), self);
        call(ctx, func_00185270, dtor_ra(ctx, self), p + 240, 0u);
        call(ctx, func_00185200, dtor_ra(ctx, self), p + 192, 0u);
        call(ctx, func_00150E60, dtor_ra(ctx, self), p + 176, 0u);
    }
        [[fallthrough]];
    // The last three calls are the same functions as for the part at +1520, here at +736, +448 and
    // +416 of the part at +352.
    case 0x280:
        set(A0, o + 352);
        call(ctx, func_00183290, dtor_ra(ctx, self), o + 352, 0u);
        call(ctx, func_002A2540, dtor_ra(ctx, self), o + 1088, 0u);
        call(ctx, func_00150190, dtor_ra(ctx, self), o + 800, 0u);
        call(ctx, func_0013B950, dtor_ra(ctx, self), o + 768, 0u);
    root:
        // Reached on each path that does not end in an error, and last, because the parts lie
        // inside the object whose base is finished here.
        stage_factory_object(ctx, o, self);
        return;
    default:
        // A registered entry address without a matching case ends here instead of running some
        // other step.
        fatal(ctx, "func_0020FF90 entered at %08X, which is none of its entries", entry);
    }
}
// Each address below must equal 0x20FF90 plus one of the case offsets above; adding or moving a
// case means changing both places.
GUEST_ENTRY_EU(0x00210004, func_0020FF90);
GUEST_ENTRY_EU(0x00210010, func_0020FF90);
GUEST_ENTRY_EU(0x00210014, func_0020FF90);
GUEST_ENTRY_EU(0x00210018, func_0020FF90);
GUEST_ENTRY_EU(0x0021001C, func_0020FF90);
GUEST_ENTRY_EU(0x00210024, func_0020FF90);
GUEST_ENTRY_EU(0x00210028, func_0020FF90);
GUEST_ENTRY_EU(0x0021002C, func_0020FF90);
GUEST_ENTRY_EU(0x00210048, func_0020FF90);
GUEST_ENTRY_EU(0x00210054, func_0020FF90);
GUEST_ENTRY_EU(0x0021006C, func_0020FF90);
GUEST_ENTRY_EU(0x00210128, func_0020FF90);
GUEST_ENTRY_EU(0x00210210, func_0020FF90);

// One drawable at +352: its words come before part_body, and its base destructor follows with 0.
GUEST_FUNCTION_EU(0x002102F0, 340, func_002102F0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D4F70, self);
    drawable_words(ctx, d.o + 352, BillboardEmitter::vt[0]);
    part_body(ctx, d.o + 352, self);
    call(ctx, func_001843C0, dtor_ra(ctx, self), d.o + 352, 0u);
    stage_factory_object(ctx, d.o, self);
}

// The slot at 7424 = 384 + 5 * 1408 continues the row of common parts but has a destructor of its
// own, so it is called first and the walk starts at 6016.
GUEST_FUNCTION_EU(0x00210450, 228, func_00210450) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtors_b_over_base(ctx, d.o, 0x004D4FF0, 0x004D7E10, self);
    call(ctx, func_001DD140, dtor_ra(ctx, self), d.o + 7424, -1);
    dtors_b_common_parts_out_of_line(ctx, d.o, 6016, self);
    stage_factory_object_call(ctx, d.o, self);
}

// One common part more than func_00210450: the odd part moves up to 8832 and six follow, from 7424
// down.
GUEST_FUNCTION_EU(0x00210540, 240, func_00210540) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtors_b_over_base(ctx, d.o, 0x004D5070, 0x004D7E90, self);
    call(ctx, func_001DD140, dtor_ra(ctx, self), d.o + 8832, -1);
    dtors_b_common_parts_out_of_line(ctx, d.o, 7424, self);
    stage_factory_object_call(ctx, d.o, self);
}

// Mixed part types, so the calls are written out. The func_001EDBE0 parts are 1264 bytes apart
// where they adjoin, for example 352 and 1616.
GUEST_FUNCTION_EU(0x00210630, 228, func_00210630) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtors_b_over_base(ctx, d.o, 0x004D50F0, 0x004D7D90, self);
    call(ctx, func_001EDBE0, dtor_ra(ctx, self), d.o + 6960, -1);
    call(ctx, func_001EDBE0, dtor_ra(ctx, self), d.o + 5696, -1);
    call(ctx, func_00189A30, dtor_ra(ctx, self), d.o + 4096, -1);
    call(ctx, func_001B3370, dtor_ra(ctx, self), d.o + 2880, -1);
    call(ctx, func_001EDBE0, dtor_ra(ctx, self), d.o + 1616, -1);
    call(ctx, func_001EDBE0, dtor_ra(ctx, self), d.o + 352, -1);
    stage_factory_object_call(ctx, d.o, self);
}

// Two common parts, at 1792 and 384; the functions that pass 384 hold a single one.
GUEST_FUNCTION_EU(0x00210720, 624, func_00210720) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_b_common_parts(ctx, d.o, 0x004D5180, 1792, self);
}

GUEST_FUNCTION_EU(0x00210990, 432, func_00210990) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_b_common_parts(ctx, d.o, 0x004D5200, 384, self);
}

GUEST_FUNCTION_EU(0x00210B40, 180, func_00210B40) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtors_b_over_base(ctx, d.o, 0x004D5280, 0x004D8090, self);
    call(ctx, func_001DD040, dtor_ra(ctx, self), d.o + 1792, -1);
    call(ctx, func_001ED9E0, dtor_ra(ctx, self), d.o + 384, -1);
    stage_factory_object_call(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00210C00, 216, func_00210C00) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtors_b_over_base(ctx, d.o, 0x004D5300, 0x004D8110, self);
    dtors_b_common_parts_out_of_line(ctx, d.o, 6016, self);
    stage_factory_object_call(ctx, d.o, self);
}

// The part at 384 takes 1600 bytes, so the common parts start at 1984 rather than 1792.
GUEST_FUNCTION_EU(0x00210CE0, 192, func_00210CE0) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtors_b_over_base(ctx, d.o, 0x004D5380, 0x004D8190, self);
    call(ctx, func_001ED9E0, dtor_ra(ctx, self), d.o + 3392, -1);
    call(ctx, func_001ED9E0, dtor_ra(ctx, self), d.o + 1984, -1);
    call(ctx, func_00189A30, dtor_ra(ctx, self), d.o + 384, -1);
    stage_factory_object_call(ctx, d.o, self);
}

// Two ext parts of 1600 bytes (384, 1984) lie below two common parts of 1408 bytes (3584, 4992).
GUEST_FUNCTION_EU(0x00210DA0, 1008, func_00210DA0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5400, self);
    stage_common_part(ctx, d.o + 4992, self);
    stage_common_part(ctx, d.o + 3584, self);
    stage_ext_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00211190, 432, func_00211190) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_b_common_parts(ctx, d.o, 0x004D5480, 384, self);
}

GUEST_FUNCTION_EU(0x00211340, 432, func_00211340) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_b_common_parts(ctx, d.o, 0x004D5500, 384, self);
}

GUEST_FUNCTION_EU(0x002114F0, 624, func_002114F0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5580, self);
    stage_common_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00211760, 432, func_00211760) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_b_common_parts(ctx, d.o, 0x004D5600, 384, self);
}

GUEST_FUNCTION_EU(0x00211910, 432, func_00211910) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_b_common_parts(ctx, d.o, 0x004D5680, 384, self);
}

GUEST_FUNCTION_EU(0x00211AC0, 432, func_00211AC0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_b_common_parts(ctx, d.o, 0x004D5700, 384, self);
}

GUEST_FUNCTION_EU(0x00211C70, 432, func_00211C70) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_b_common_parts(ctx, d.o, 0x004D5780, 384, self);
}

// The reverse layout of func_002114F0: with the common part first, the ext part starts at 384 +
// 1408 = 1792.
GUEST_FUNCTION_EU(0x00211E20, 624, func_00211E20) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5800, self);
    stage_ext_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x00212090, 432, func_00212090) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_b_common_parts(ctx, d.o, 0x004D5880, 384, self);
}

GUEST_FUNCTION_EU(0x00212240, 432, func_00212240) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_b_common_parts(ctx, d.o, 0x004D5900, 384, self);
}

GUEST_FUNCTION_EU(0x002123F0, 432, func_002123F0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_b_common_parts(ctx, d.o, 0x004D5980, 384, self);
}

GUEST_FUNCTION_EU(0x002125A0, 640, func_002125A0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5A00, self);
    // Visits 2368, 1696, 1024 and 352; the next value is -320, so m has to be signed. It does the
    // same steps as dtors_b_effect_members with a body.
    for (s32 m = 2368; m >= 352; m -= 672) {  // no poll: the class's four members
        node_words(ctx, d.o + m, 0x004CE180);
        part_body(ctx, d.o + m, self);
        call(ctx, func_001DBC40, dtor_ra(ctx, self), d.o + m, 0u);
    }
    stage_factory_object(ctx, d.o, self);
}

// An element part follows the common part here, so +1792 needs stage_element_part, not the ext or
// common helper.
GUEST_FUNCTION_EU(0x00212820, 684, func_00212820) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D5A80, self);
    stage_element_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

}  // namespace guest
