// The part classes embedded in the factory classes, with the steps that destroy each in place,
// and the out-of-line destructors of seven of them.
#include "guest/drawables/drawables.h"
#include "guest/common_object/common_object.h"

namespace guest {

// Pairs a part's table address with the functions that take the part apart, and supplies
// destructors that several of these rows name. A destructor works from the outermost level
// inwards: it stores a level's table words, runs the body found through them where that level has
// one, and leaves the base steps to run with flags 0. The caller's own flags are used only at the
// end, when the storage is dealt with. A null object skips all of these steps, and the object
// address is the result either way.
const PartClass part_4D00D0 = {0x004D00D0, part_node, true, 0, nullptr, func_0017F030, nullptr};
const PartClass part_4D0260 = {0x004D0260, part_node, true, 0, nullptr, func_0017F030, nullptr};
const PartClass part_4CF440 = {0x004CF440, part_node, true, 0, nullptr, func_0017F030, nullptr};
const PartClass part_4CFC50 = {0x004CFC50, part_node, true, 0, nullptr, func_0017F030, nullptr};
const PartClass part_4CF1E0 = {0x004CF1E0, part_node, true, 0, nullptr, func_00182C90, nullptr};
const PartClass part_4CF690 = {0x004CF690, part_node, true, 0, nullptr, func_00182C90, nullptr};
// The fourth and fifth values go together: either 0 with nullptr, or an offset with a destructor,
// here 624 with func_00188F80. Change them as a pair.
const PartClass part_4CFB20 = {0x004CFB20, part_node, true, 624, func_00188F80, func_0017F030, nullptr};
const PartClass part_4CFD20 = {0x004CFD20, part_node, true, 688, func_00189570, func_00182C90, nullptr};
const PartClass part_4D0330 = {0x004D0330, part_node, true, 688, func_00191820, func_00182C90, nullptr};
const PartClass part_4D0470 = {0x004D0470, part_node, true, 688, func_00191820, func_00182C90, nullptr};
const PartClass part_4D01A0 = {0x004D01A0, part_drawable, true, 0, nullptr, func_001843C0, nullptr};
const PartClass part_4CDEB0 = {0x004CDEB0, part_drawable, true, 0, nullptr, func_001843C0, nullptr};
const PartClass part_4CE320 = {0x004CE320, part_drawable, true, 0, nullptr, func_001843C0, nullptr};
const PartClass part_4CF510 = {0x004CF510, part_drawable, true, 0, nullptr, func_001843C0, nullptr};
const PartClass part_4CF5D0 = {0x004CF5D0, part_drawable, true, 0, nullptr, func_001881A0, nullptr};
const PartClass part_4CE8A0 = {BillboardSprayEmitter::vt[0], part_drawable, false, 0, nullptr, func_00186260, nullptr};
// Only the two part_common rows carry a level, because such an object has a whole set of table
// words to put back, the RootObject's among them, and not just one table address.
const PartClass part_common_4D0E50 = {0x004D0E50, part_common, true, 0, nullptr, func_001849F0, &CommonPart::level};
const PartClass part_common_ext_4D0CC0 = {0x004D0CC0, part_common, true, 0, nullptr, func_00185000, &CommonPartExt::level};
const PartClass part_compact_4D1160 = {0x004D1160, part_compact, true, 0, nullptr, nullptr, nullptr};

namespace {

// The 0x4CEA30 level with its body, then the DrawableBase steps with flags 0 in place.
void part_classes_effect_4cea30(GuestContext* ctx, u32 o, u32 ra) {
    // The table goes in before the body runs, since the body is looked up through the object's
    // table. With the order reversed, the body of a more derived level would run a second time.
    drawable_layout_store(ctx, o, BillboardEmitter::vt[0]);
    object_body(ctx, o, RenderStateObject::vtable.offset, RenderStateObject::slot_body, ra);
    drawable_layout_store(ctx, o, DrawableBase::vt[0]);
    drawable_base_destroy_body(ctx, o, ra);
}

// A ParticleElement level: its two words, its body (slot +64 of the table at +0).
void part_classes_element_level(GuestContext* ctx, u32 o, u32 v0, u32 v64, u32 ra) {
    st<u32>(ctx, o, v0);
    st<u32>(ctx, o + 64, v64);
    // Reads the table word just stored at +0, so the level's own body runs and not that of the
    // class built on top of it.
    vcall(ctx, o, 0, 64, ra);
}

}  // namespace

GUEST_FUNCTION_EU(0x00185CA0, 0x1C0, func_00185CA0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        part_classes_effect_4cea30(ctx, o, self);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00186260, 0xF0, func_00186260) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        drawable_layout_store(ctx, o, BillboardStreamEmitter::vt[0]);
        drawable_layout_store(ctx, o, BillboardEmitter::vt[0]);
        object_body(ctx, o, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
        // Flags 0 keep the base destructor from acting on the storage; the caller's flags are
        // applied once, in the next step.
        call(ctx, func_001843C0, self, o, 0u);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

// Entered at +0x40 inside its frame with $s0 = the flags, $a0 = the object, $v0 = 0x4CE8C8 and
// $v1 = 0x4D0000, after its first two words.
GUEST_FUNCTION_EU(0x00185BD0, 0xD0, func_00185BD0) {
    // The inner entry is 0x00185BD0 + 0x40 = 0x00185C10. There the flags must come from $s0,
    // because $a1 no longer has to hold them.
    bool inner = entry == self + 0x40;
    u32 o = arg<0>(ctx), flags = inner ? reg(ctx, S0) : arg<1>(ctx);
    if (inner) {
        st<u32>(ctx, o + 160, reg(ctx, V0));
        // With $v1 = 0x4D0000 this gives 0x4D0000 - 0x16F8 = 0x4CE908. The three stores complete
        // the level that drawable_layout_store writes in one go on the normal path.
        st<u32>(ctx, o + 320, reg(ctx, V1) - 0x16F8);
        st<u32>(ctx, o + 496, BillboardSprayEmitter::vt[4]);
    } else if (o != 0) {
        drawable_layout_store(ctx, o, BillboardSprayEmitter::vt[0]);
    }
    if (o != 0) {
        drawable_layout_store(ctx, o, BillboardStreamEmitter::vt[0]);
        // The stream level just stored has its words replaced without a body call here;
        // func_00185CA0 stores the next level and runs that one's body.
        call(ctx, func_00185CA0, self, o, 0u);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
    // Only the inner entry arrives with a guest frame already open, so only it has one to close.
    if (inner) destructor_frame_leave(ctx);
}
GUEST_ENTRY_EU(0x00185C10, func_00185BD0);

GUEST_FUNCTION_EU(0x001881A0, 0x1C0, func_001881A0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        // The level comes from the part_4D01A0 row, so editing that row's table address also
        // changes this destructor.
        drawable_layout_store(ctx, o, part_4D01A0.v);
        object_body(ctx, o, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
        drawable_layout_store(ctx, o, DrawableBase::vt[0]);
        drawable_base_destroy_body(ctx, o, self);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

// The CommonPartExt: its own level, the extended base's level with its body, the common base's
// destructor, its RootObject at +1516 only with flags.
GUEST_FUNCTION_EU(0x00189A30, 0xA0, func_00189A30) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        common_level_store(ctx, o, CommonPartExt::level);
        object_body(ctx, o, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
        common_level_store(ctx, o, CommonObjectBaseExt::level);
        object_body(ctx, o, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
        // With flags 0 func_001849F0 leaves the RootObject alone. It would otherwise look for it
        // at CommonObjectBase::size, while this class keeps it further out.
        call(ctx, func_001849F0, self, o, 0u);
        // This has to follow the level stores above, which write the RootObject's table through
        // the object's root pointer.
        if (flags != 0) root_object_destroy_in_place(ctx, o + CommonPartExt::root, self);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00188F80, 0xA0, func_00188F80) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        part_classes_element_level(ctx, o, DataAddr{0x004CCD00}, DataAddr{0x004CCD28}, self);
        // The second level only gets its two words back, with no body call, before the base
        // destructor runs. As in the first pair, the second table lies 0x28 past the first:
        // 0x4CD0B0 + 0x28 = 0x4CD0D8.
        st<u32>(ctx, o, DataAddr{0x004CD0B0});
        st<u32>(ctx, o + 64, DataAddr{0x004CD0D8});
        call(ctx, func_002B4BF0, self, o, 0u);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00189570, 0x80, func_00189570) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        // One level only, unlike func_00188F80: after its body the rest is left to func_00190860.
        part_classes_element_level(ctx, o, DataAddr{0x004CCDC0}, DataAddr{0x004CCDE8}, self);
        call(ctx, func_00190860, self, o, 0u);
        object_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

}  // namespace guest
