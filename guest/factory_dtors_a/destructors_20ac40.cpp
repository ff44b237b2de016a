// Destructors of the factory classes with tables 0x4D3A70 to 0x4D4470 (guest 0x20AC40 up to
// 0x20DF60): part holders with their parts inline, two node-drawable member holders, a compact
// part holder and three classes over an intermediate base.
#include "guest/factory_dtors_a/factory_dtors_a.h"

namespace guest {

// Runs the destructors of one family of classes as short bodies over shared stages. A FactoryDtor
// opens the frame and yields the object, which a null test guards on the main entries. The class's
// tables and release call come next, then the embedded parts from the highest offset down, then
// the FactoryObject root. When the FactoryDtor goes out of scope, it releases the object if the
// flags ask for it and restores the caller's registers. Return addresses come from a cursor over
// the guest call instructions, so the calls must keep their order.
GUEST_DECLARE_EU(func_00182C90);
GUEST_DECLARE_EU(func_0017F030);

namespace {
// `from` is the offset of the last part and must be 384 plus a multiple of 1408, or the walk
// misses the part at 384.
void dtors_20ac40_common_parts(GuestContext* ctx, u32 o, u32 v, u32 from, u32 ra) {
    dtor_level(ctx, o, v, ra);
    // From 4608 this visits 4608, 3200, 1792 and 384, then stops at -1024. The counter has to be
    // signed: an unsigned one would wrap there and go on.
    for (s32 n = from; n >= 384; n -= 1408) stage_common_part(ctx, o + n, ra);  // no poll: a class's few parts
    stage_factory_object(ctx, o, ra);
}
// A NodeDrawable-layout member at m: its words from W, its body, its base level.
void dtors_20ac40_node_member(GuestContext* ctx, u32 m, u32 w, GuestFunction base, u32 ra) {
    // The words go in first because the body call dispatches through the table word at m + 8.
    node_words(ctx, m, w);
    part_body(ctx, m, ra);
    // Flags 0 make the base level neither release memory nor destroy virtual bases; the member
    // lies inside the object, whose memory goes back as a whole.
    call(ctx, base, dtor_ra(ctx, ra), m, 0u);
}
}  // namespace

GUEST_FUNCTION_EU(0x0020AC40, 1008, func_0020AC40) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20ac40_common_parts(ctx, d.o, 0x004D3A70, 4608, self);
}

GUEST_FUNCTION_EU(0x0020B030, 624, func_0020B030) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D3AF0, self);
    // The step to this part is 1600, not 1408, because the part at 384 is a CommonPartExt; the
    // mixed spacing rules out the common-part loop.
    stage_common_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0020B2A0, 1008, func_0020B2A0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D3B70, self);
    // Offsets follow from the part sizes: 384 + 1600 = 1984, + 1600 = 3584, + 1408 = 4992.
    stage_common_part(ctx, d.o + 4992, self);
    stage_common_part(ctx, d.o + 3584, self);
    stage_ext_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0020B690, 340, func_0020B690) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D3BF0, self);
    dtors_20ac40_node_member(ctx, d.o + 352, 0x004CE250, func_00182C90, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0020B7F0, 724, func_0020B7F0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D3C70, self);
    stage_ext_part(ctx, d.o + 2624, self);
    // The node member sits between two ext parts, so it is destroyed between them to keep the
    // descending order.
    dtors_20ac40_node_member(ctx, d.o + 1984, 0x004CED40, func_0017F030, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0020BAD0, 624, func_0020BAD0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20ac40_common_parts(ctx, d.o, 0x004D3CF0, 1792, self);
}

// Entered at +0xC0 in the stage of the CommonPart at +6016 after its eighth word: $v1 (0x4D0000
// on the main path) becomes its tenth word, $a1 is its ninth, $a0 the part for its body.
GUEST_FUNCTION_EU(0x0020BD40, 1200, func_0020BD40) {
    // The inner entry resumes on the frame the main entry opened, with the object already in its
    // register, and makes no null test.
    const bool inner = entry == self + 0xC0;
    FactoryDtor d(ctx, self, entry, inner);
    const u32 o = d.o;
    s32 next = 6016;
    if (inner) {
        const u32 p = o + 6016;
        // The sum is written back to $v1 as well as stored, so the register holds what the guest
        // code leaves there. With 0x4D0000 it becomes 0x4D0F70.
        set_reg(ctx, V1, reg(ctx, V1) + 0xF70);
        st<u32>(ctx, p + 1212, reg(ctx, A1));
        st<u32>(ctx, p + 1288, reg(ctx, V1));
        common_offset_word(ctx, p, CommonPart::root);
        // The body call goes through $a0 as it arrived, not through p, although both name the part
        // on the main path.
        common_part_rest(ctx, p, reg(ctx, A0), self);
        // The part at 6016 is finished above, so the loop resumes one part lower; starting at 6016
        // would destroy it twice.
        next = 4608;
    } else {
        if (o == 0) return;
        dtor_level(ctx, o, 0x004D3D70, self);
    }
    // The main path covers 6016, 4608, 3200, 1792 and 384, the inner entry the last four.
    for (s32 n = next; n >= 384; n -= 1408) stage_common_part(ctx, o + n, self);  // no poll: the class's five parts
    stage_factory_object(ctx, o, self);
}
GUEST_ENTRY_EU(0x0020BE00, func_0020BD40);

GUEST_FUNCTION_EU(0x0020C1F0, 432, func_0020C1F0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20ac40_common_parts(ctx, d.o, 0x004D3DF0, 384, self);
}

GUEST_FUNCTION_EU(0x0020C3A0, 432, func_0020C3A0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20ac40_common_parts(ctx, d.o, 0x004D3E70, 384, self);
}

GUEST_FUNCTION_EU(0x0020C550, 432, func_0020C550) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D3EF0, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

// Entered at +0x100 in the delay slot of the part's last call, which it does not make: $a1 = 0,
// then the FactoryObject stage.
GUEST_FUNCTION_EU(0x0020C700, 432, func_0020C700) {
    const bool inner = entry == self + 0x100;
    FactoryDtor d(ctx, self, entry, inner);
    if (inner) {
        // This entry counts the class's own level and its part as done, so neither is run again.
        // The return still passes through the FactoryDtor destructor, which applies the release
        // test and restores the frame.
        set_reg(ctx, A1, 0);
        stage_factory_object(ctx, d.o, self);
        return;
    }
    if (d.o != 0) dtors_20ac40_common_parts(ctx, d.o, 0x004D3F70, 384, self);
}
GUEST_ENTRY_EU(0x0020C800, func_0020C700);

GUEST_FUNCTION_EU(0x0020C8B0, 816, func_0020C8B0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20ac40_common_parts(ctx, d.o, 0x004D3FF0, 3200, self);
}

GUEST_FUNCTION_EU(0x0020CBE0, 624, func_0020CBE0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20ac40_common_parts(ctx, d.o, 0x004D4070, 1792, self);
}

GUEST_FUNCTION_EU(0x0020CE50, 624, func_0020CE50) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D40F0, self);
    // The common part at 384 takes 1408 bytes, which puts the ext part at 1792; in the reverse
    // arrangement the second part starts at 1984.
    stage_ext_part(ctx, d.o + 1792, self);
    stage_common_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0020D0C0, 816, func_0020D0C0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20ac40_common_parts(ctx, d.o, 0x004D4170, 3200, self);
}

GUEST_FUNCTION_EU(0x0020D3F0, 816, func_0020D3F0) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D41F0, self);
    // Down from the top: common parts at 3392 and 1984, then the ext part at 384, whose 1600 bytes
    // explain the 1984.
    stage_common_part(ctx, d.o + 3392, self);
    stage_common_part(ctx, d.o + 1984, self);
    stage_ext_part(ctx, d.o + 384, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0020D720, 528, func_0020D720) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o == 0) return;
    dtor_level(ctx, d.o, 0x004D4270, self);
    // The compact part starts at 352, not at 384 like the common-layout parts.
    stage_compact_part(ctx, d.o + 352, self);
    stage_factory_object(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0020D930, 1008, func_0020D930) {
    FactoryDtor d(ctx, self, entry, false);
    if (d.o != 0) dtors_20ac40_common_parts(ctx, d.o, 0x004D42F0, 4608, self);
}

GUEST_FUNCTION_EU(0x0020DD20, 168, func_0020DD20) {
    // The last argument says that the object is kept in $s0 and the flags in $s1, the opposite of
    // the inline holders above.
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    // The derived tables are overwritten by the base's in the next step before a call is made, so
    // the one release call here dispatches through the base table.
    dtor_own(ctx, d.o, 0x004D4370);
    dtor_level(ctx, d.o, 0x004D6F10, self);
    // Flags -1 are nonzero, so the part's virtual bases are destroyed too, but negative as a
    // signed halfword, so its memory is not released.
    call(ctx, func_001ED9E0, dtor_ra(ctx, self), d.o + 384, -1);
    stage_factory_object_call(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0020DDD0, 204, func_0020DDD0) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtor_own(ctx, d.o, 0x004D43F0);
    dtor_level(ctx, d.o, 0x004D6F90, self);
    // The four passes stand for four separate call instructions in the guest code, so dtor_ra must
    // be asked anew in every pass, giving each call its own return address.
    for (s32 n = 4608; n >= 384; n -= 1408) call(ctx, func_001ED9E0, dtor_ra(ctx, self), d.o + n, -1);  // no poll: the base's four parts
    stage_factory_object_call(ctx, d.o, self);
}

GUEST_FUNCTION_EU(0x0020DEA0, 192, func_0020DEA0) {
    FactoryDtor d(ctx, self, entry, false, true);
    if (d.o == 0) return;
    dtor_own(ctx, d.o, 0x004D4470);
    dtor_level(ctx, d.o, 0x004D7010, self);
    // Two ext parts lie above one common part: 384 + 1408 = 1792, + 1600 = 3392. The destructor
    // called must match the kind of part at that offset.
    call(ctx, func_00189A30, dtor_ra(ctx, self), d.o + 3392, -1);
    call(ctx, func_00189A30, dtor_ra(ctx, self), d.o + 1792, -1);
    call(ctx, func_001ED9E0, dtor_ra(ctx, self), d.o + 384, -1);
    stage_factory_object_call(ctx, d.o, self);
}

}  // namespace guest
