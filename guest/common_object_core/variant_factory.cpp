// The schedule of a ScheduledObject built from its resource record, its parts created for the
// empty slots, values sent to the parts of one group, and the variant factory that builds a part
// of one of eight classes from its kind bits.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

namespace {

// These bits only turn a finished part. func_001B2530 masks them out when it picks the class.
constexpr u32 variant_factory_orientation_bits = 0x10 | 0x20 | 0x40 | 0x200;
// This bit is part of the selector: it turns 6 into 0x106 and 0x80 into 0x180.
constexpr u32 variant_factory_table_bit = 0x100;
// func_001B2530 refuses this kind; func_001B4080 builds such a part itself.
constexpr u32 variant_factory_holder_kind = 5;
constexpr u32 variant_factory_turn_compact = 0x004FF984;  // floats in the program's small data
constexpr u32 variant_factory_turn_ext = 0x004FF988;

// The PlacedObjectBase subclass 0x4D0B30 (1472 bytes, its RootObject at +1416).
constexpr CommonLevel variant_factory_placed_level = {0x004D0B30, DataAddr{0x004D0B44}, DataAddr{0x004D0B58}, DataAddr{0x004D0B98}, DataAddr{0x004D0C9C},
                                                      DataAddr{0x004D0BE0}, DataAddr{0x004D0C00}, DataAddr{0x004D0C30}, DataAddr{0x004D0C3C}, DataAddr{0x004D0C50}, 1416};
// The CompactObjectBase subclass 0x4D0FE0 is the FacingElementPart.
constexpr const CompactObjectBase::Level& variant_factory_compact_level = FacingElementPart::level;

// Returns raw storage, or 0 on failure. The caller must test it and then run the construction
// steps.
u32 variant_factory_alloc(GuestContext* ctx, u32 bytes, u32 ra) { return call(ctx, func_00100670, ra, bytes); }

void variant_factory_vector(GuestContext* ctx, u32 v, f32 x, f32 y, f32 z, u32 ra) { call(ctx, func_0013E630, ra, v, x, y, z, 1.0f); }

// The orientation step of the two classes with an axis.
void variant_factory_orient(GuestContext* ctx, u32 obj, u32 flags, GuestFunction setter, u32 turn, u32 matrix_at,
                            u32 word_at, u32 ra) {
    Frame f(ctx, 0x100);
    // Bit 0x200 chooses between two ways to orient the part: without it, axis pairs go to the
    // setter; with it, a matrix is written into the object.
    if ((flags & 0x200) == 0) {
        u32 d = f.at(0), s = f.at(0x10);
        // The three axis tests are independent and run in this order, so 0x30 calls the setter
        // twice. With no axis bit set the object keeps the orientation its reset gave it.
        if (flags & 0x10) {
            variant_factory_vector(ctx, d, 1.0f, 0.0f, 0.0f, ra);
            variant_factory_vector(ctx, s, 0.0f, 0.0f, -1.0f, ra);
            call(ctx, setter, ra, obj, 1u, d, s);
        }
        if (flags & 0x20) {
            variant_factory_vector(ctx, d, 0.0f, 1.0f, 0.0f, ra);
            variant_factory_vector(ctx, s, 0.0f, 0.0f, -1.0f, ra);
            call(ctx, setter, ra, obj, 1u, d, s);
        }
        if (flags & 0x40) {
            variant_factory_vector(ctx, d, 0.0f, 0.0f, 1.0f, ra);
            // The second vector is the x axis here, because the (0, 0, -1) used for the other two
            // axes would lie along the first vector.
            variant_factory_vector(ctx, s, 1.0f, 0.0f, 0.0f, ra);
            call(ctx, setter, ra, obj, 1u, d, s);
        }
        return;
    }
    // The matrix is worked out in the frame, with turn passed as the address of a float, and only
    // the final copy goes into the object.
    u32 m = f.at(0x20), copy = f.at(0x60);
    call(ctx, func_0013AEA0, ra, m);
    call(ctx, func_0013AE00, ra, m, turn);
    call(ctx, func_0013ADA0, ra, copy, m);
    matrix_copy(ctx, obj + matrix_at, copy);
    // Together with 0x200, bit 0x20 does not select the y axis; it sets the word at word_at to 2.
    if (flags & 0x20) st<u32>(ctx, obj + word_at, 2);
}

// The construction step of each selector; the object is the allocation (non-zero).
void variant_factory_build(GuestContext* ctx, u32 selector, u32 obj, s32 entry_id, u32 ra) {
    // The cases must match those of variant_factory_size, which decides whether this function is
    // reached. Base parts are built before the final class's table words are stored, so the object
    // ends up with the tables of its own class.
    switch (selector) {
    case 1:
        call(ctx, func_00183640, ra, obj);
        break;
    case 2:
        call(ctx, func_00183640, ra, obj);
        // The object starts as the class of selector 1. Its table words are then replaced, and the
        // placement part is added behind it.
        node_layout_store(ctx, obj, PlacedNodeDrawable::vt);
        call(ctx, func_00183610, ra, obj + PlacedNodeDrawable::placement);
        break;
    case 3:
        render_state_object_build(ctx, obj, ra);
        call(ctx, func_002B7B40, ra, obj + DrawableBase::render_node, 1u);
        call(ctx, func_002A2950, ra, obj + DrawableBase::draw_record, 0u);
        drawable_layout_store(ctx, obj, DrawableBase::vt[0]);
        call(ctx, func_002B2810, ra, obj + DrawableBase::colour);
        for (u32 w = 608; w <= 620; w += 4) st<u32>(ctx, obj + w, 0);  // no poll: four words
        break;
    case 4:
        // The pointer to the RootObject is set and that object is built before the base's
        // construction step runs. Selectors 0x106 and 0x180 keep the same order.
        CommonObjectBase::root_ptr.set(ctx, obj, obj + 1416);
        call(ctx, func_00141AA0, ra, obj + 1416);
        call(ctx, func_001B36C0, ra, obj, 0u, 8u);
        common_level_store(ctx, obj, variant_factory_placed_level);
        st<u32>(ctx, obj + 1412, 0xFFFFFFFFu);
        // The entry id takes the place of the -1 just stored. A negative id from the schedule is
        // kept as it is.
        st<u32>(ctx, obj + 1412, (u32)entry_id);
        break;
    case 6: {
        using namespace CompactObjectBase;
        // The three inner bases are built first, at the offsets given here, and the members
        // follow. Selector 0x80 does the same with its own offsets.
        compact_bases_build(ctx, obj, obj + root, obj + element_list, obj + vertex_stream, ra);
        call(ctx, func_001B3F50, ra, obj);
        call(ctx, func_00150D60, ra, obj + element, 0u);
        call(ctx, func_001B3F30, ra, obj + cursor);
        call(ctx, func_001B3EF0, ra, obj + track);
        compact_level_store(ctx, obj, level);
        call(ctx, func_002AC130, ra, obj + matrix);
        for (u32 i = 0; i < 16; i += 4) st_f(ctx, obj + colour + i, 1.0f);  // no poll: four channels
        key.set(ctx, obj, -1);
        st<u32>(ctx, obj + 404, 0);
        st<u32>(ctx, obj + 408, 0);
        st<u32>(ctx, obj + 412, 0);
        break;
    }
    case 0x80: {
        compact_bases_build(ctx, obj, obj + 520, obj + 544, obj + 832, ra);
        call(ctx, func_001B3D00, ra, obj, 0u);
        compact_level_store(ctx, obj, variant_factory_compact_level);
        // This is the matrix at +416 that variant_factory_orient overwrites when bit 0x200 is set;
        // the word cleared at +516 is the one it may set to 2.
        call(ctx, func_00183610, ra, obj + 416);
        call(ctx, func_00149480, ra, obj + 480);
        call(ctx, func_00149480, ra, obj + 496);
        st<u8>(ctx, obj + 512, 0);
        st<u32>(ctx, obj + 516, 0);
        break;
    }
    case 0x106:
        CommonObjectBase::root_ptr.set(ctx, obj, obj + CommonPart::root);
        call(ctx, func_00141AA0, ra, obj + CommonPart::root);
        call(ctx, func_001B3AD0, ra, obj, 0u, 8u);
        common_level_store(ctx, obj, CommonPart::level);
        // The id stays -1 here. For this selector the real id is passed to the reset call instead.
        CommonPart::entry_id.set(ctx, obj, 0xFFFFFFFFu);
        break;
    case 0x180:
        CommonObjectBase::root_ptr.set(ctx, obj, obj + CommonPartExt::root);
        call(ctx, func_00141AA0, ra, obj + CommonPartExt::root);
        call(ctx, func_001B38B0, ra, obj, 0u, 8u);
        common_level_store(ctx, obj, CommonPartExt::level);
        CommonPartExt::entry_id.set(ctx, obj, 0xFFFFFFFFu);
        CommonPartExt::entry_id.set(ctx, obj, (u32)entry_id);
        break;
    default:
        break;
    }
}

// Also serves as the test for a known selector, since 0 means that no class fits. Kind 4 with the
// table bit gives 0x104, which is not listed, so no part is made.
u32 variant_factory_size(u32 selector) {
    switch (selector) {
    case 1: return NodeDrawable::size;
    case 2: return PlacedNodeDrawable::size;
    case 3: return DrawableBase::size;
    case 4: return 1472;
    case 6: return CompactObjectBase::size;
    case 0x80: return 1264;
    case 0x106: return CommonPart::size;
    case 0x180: return CommonPartExt::size;
    default: return 0;
    }
}

// Brings a newly built part to its starting state. It must follow variant_factory_build, and some
// selectors share one reset function.
void variant_factory_reset(GuestContext* ctx, u32 selector, u32 obj, s32 entry_id, u32 ra) {
    switch (selector) {
    case 1:
    case 2: call(ctx, func_001ED930, ra, obj); break;
    case 3: call(ctx, func_001EBF90, ra, obj); break;
    case 4:
    case 0x180: call(ctx, func_001ED2A0, ra, obj); break;
    case 6:
    // The id is passed as an unsigned word, so -1 arrives as 0xFFFFFFFF.
    case 0x80: call(ctx, func_001EBB90, ra, obj, (u32)entry_id, -1.0f); break;
    case 0x106: call(ctx, func_001EAC90, ra, obj, (u32)entry_id); break;
    default: break;
    }
}

}  // namespace

GUEST_FUNCTION_EU(0x001B2530, 0xC50, func_001B2530) {
    u32 kind = arg<0>(ctx), table = arg<2>(ctx), kind_out = arg<3>(ctx);
    s32 entry_id = arg<1, s32>(ctx);
    // Returns before kind_out is written, so the caller's kind is unchanged.
    if (kind == variant_factory_holder_kind) return ret(ctx, 0);
    u32 flags = kind;
    // A negative id means no table entry: the lookup is skipped and the table bit is not added.
    if (entry_id >= 0) {
        // An id the table does not hold gives the address past its last entry: no bit for it,
        // rather than a read past the table.
        u32 e = call(ctx, func_001F0FC0, self, table, (u32)entry_id);
        u32 end = PartTable::entries.get(ctx, table) + PartTable::entry_size * PartTable::count.get(ctx, table);
        if (e != end && PartTable::entry_bit.get(ctx, e) != 0) flags |= variant_factory_table_bit;
    }
    // Written before the class is known, so the caller gets the flags even when no part is made.
    // func_001B4080 passes the anchor's own kind field, which thereby gains the table bit.
    if (kind_out != 0) st<u32>(ctx, kind_out, flags);
    // Kind 0x90 with a table bit gives flags 0x190 and selector 0x180; the 0x10 remains in flags
    // for the orientation step.
    u32 selector = flags & ~variant_factory_orientation_bits;
    u32 bytes = variant_factory_size(selector);
    if (bytes == 0) return ret(ctx, 0);
    u32 obj = variant_factory_alloc(ctx, bytes, self);
    // A failed allocation builds nothing and resets nothing (the game's code reset address 0).
    if (obj == 0) return ret(ctx, 0);
    variant_factory_build(ctx, selector, obj, entry_id, self);
    variant_factory_reset(ctx, selector, obj, entry_id, self);
    // Only these two classes take an orientation. They get flags rather than the selector, which
    // has lost the orientation bits, and it happens after the reset so that the reset cannot undo
    // it.
    if (selector == 0x80)
        variant_factory_orient(ctx, obj, flags, func_001B3C90, variant_factory_turn_compact, 416, 516, self);
    else if (selector == 0x180)
        variant_factory_orient(ctx, obj, flags, func_001811E0, variant_factory_turn_ext, 1408, 1508, self);
    // The part receives the table last, when it is built, reset and turned. This is the slot
    // func_001B55D0 calls on every part of a list.
    vcall(ctx, obj, RenderStateObject::vtable.offset, PartList::slot_word80, self, table);
    ret(ctx, obj);
}

GUEST_FUNCTION_EU(0x001B4230, 0x210, func_001B4230) {
    u32 o = arg<0>(ctx), owner = arg<1>(ctx);
    s16 id = ScheduledObject::schedule_id.get(ctx, o);
    if (id == -1) return;
    u32 rec = call(ctx, func_001F0F00, self, owner + CategoryPool::package, (u32)(s32)id);
    // Nothing on the object has changed yet, so a missing or oversized record leaves it as it was.
    // A count equal to max_entries is refused as well.
    if (rec == 0 || ScheduleRecord::entry_count.get(ctx, rec) >= ScheduleRecord::max_entries) return;
    ScheduledObject::word378.set(ctx, o, ScheduleRecord::word10.get(ctx, rec));
    // g becomes the registry slot that holds the owner, or stays -1 when the owner is in none.
    s32 g = -1;
    for (u32 j = 0; j < ObjectRegistry::slot_count; ++j) {
        poll(ctx);
        if (ld<u32>(ctx, ObjectRegistry::slots + 4 * j) == owner) {
            g = (s32)j;
            break;
        }
    }
    // Takes the entry count and runs before the loop below writes to the anchors.
    call(ctx, func_001B22F0, self, o, (u32)ScheduleRecord::entry_count.get(ctx, rec));
    for (u32 i = 0; i < ScheduleRecord::entry_count.get(ctx, rec); ++i) {
        poll(ctx);
        u32 e = rec + ScheduleRecord::entries + ScheduleEntry::size * i, a = PartAnchor::at(ctx, o, i);
        PartAnchor::kind.set(ctx, a, ScheduleEntry::kind.get(ctx, e));
        PartAnchor::start.set(ctx, a, ScheduleEntry::start.get(ctx, e));
        PartAnchor::record_index.set(ctx, a, ScheduleEntry::record_index.get(ctx, e));
        PartAnchor::attach_mode.set(ctx, a, ScheduleEntry::attach_mode.get(ctx, e));
        PartAnchor::group_source.set(ctx, a, ScheduleEntry::group_source.get(ctx, e));
        PartAnchor::group.set(ctx, a, ScheduleEntry::group.get(ctx, e));
        PartAnchor::entry_id.set(ctx, a, ScheduleEntry::entry_id.get(ctx, e));
        PartAnchor::offset_x.set(ctx, a, ScheduleEntry::offset_x.get(ctx, e));
        PartAnchor::offset_y.set(ctx, a, ScheduleEntry::offset_y.get(ctx, e));
        PartAnchor::offset_z.set(ctx, a, ScheduleEntry::offset_z.get(ctx, e));
        for (u32 b = 0; b < 4; ++b) st<u8>(ctx, a + PartAnchor::bytes188 + b, ld<u8>(ctx, e + ScheduleEntry::bytes28 + b));  // no poll: four bytes
        // A group_source of 0 or more replaces the recorded group with the owner's registry slot.
        // With the owner in slot 3 and a recorded group of 7, source 0 gives 3 and source -1 keeps
        // 7.
        if (PartAnchor::group_source.get(ctx, a) >= 0) PartAnchor::group.set(ctx, a, (s16)g);
    }
    for (u32 j = 0; j < ObjectRegistry::slot_count; ++j) {
        poll(ctx);
        u32 x = ld<u32>(ctx, ObjectRegistry::slots + 4 * j);
        // Empty registry slots are skipped, and so are pools whose slot_any answers non-zero.
        if (x == 0 || vcall(ctx, x, CategoryPool::vtable.offset, CategoryPool::slot_any, self) != 0) continue;
        // j goes along as the group number, the same numbering that g gives the anchors above. The
        // data call comes before the texture call, which is made only for a pool with pictures.
        vcall(ctx, o, FactoryObject::vtable.offset, FactoryObject::slot_registry_data, self, x + CategoryPool::package, j);
        if (CategoryPool::pictures.get(ctx, x) != 0)
            vcall(ctx, o, FactoryObject::vtable.offset, FactoryObject::slot_registry_word, self, CategoryPool::textures.get(ctx, x), j);
    }
}

GUEST_FUNCTION_EU(0x001B4080, 0x1B0, func_001B4080) {
    u32 o = arg<0>(ctx), table = arg<1>(ctx);
    s32 group = arg<2, s32>(ctx);
    for (u32 i = 0; (s32)i < (s32)ScheduledObject::anchor_count.get(ctx, o); ++i) {
        poll(ctx);
        // A filled slot is left alone, so the function can be called once per group and each call
        // adds only what is still lacking.
        if (PartList::entry(ctx, o, i) != 0) continue;
        u32 a = PartAnchor::at(ctx, o, i), part;
        // Holder parts are created whatever the group, so the first call makes them for all
        // anchors of this kind.
        if (PartAnchor::kind.get(ctx, a) == variant_factory_holder_kind) {
            s16 id = PartAnchor::entry_id.get(ctx, a);
            // A negative id is stored as request 0.
            u32 v = id < 0 ? 0 : (u32)id;
            part = call(ctx, func_00100670, self, ObjectHolderPart::size);
            if (part != 0) {
                render_state_object_build(ctx, part, self);
                // The base construction has stored its own three table words; they are replaced
                // with the holder's before the reset call below.
                st<u32>(ctx, part + 8, ObjectHolderPart::vt_holder);
                st<u32>(ctx, part + 104, ObjectHolderPart::vt_holder_test);
                st<u32>(ctx, part + 160, ObjectHolderPart::vt_holder_root);
                ObjectHolderPart::owner.set(ctx, part, 0);
                ObjectHolderPart::held.set(ctx, part, 0);
                ObjectHolderPart::request_id.set(ctx, part, (u16)v);
                call(ctx, func_001ED9A0, self, part);
            }
        } else if (PartAnchor::group.get(ctx, a) == group) {
            // The address of the anchor's kind is passed as the output, so the anchor afterwards
            // holds the full flags of its part.
            part = call(ctx, func_001B2530, self, PartAnchor::kind.get(ctx, a), (u32)(s32)PartAnchor::entry_id.get(ctx, a), table,
                        PartAnchor::kind.addr(a));
        } else {
            // The slot stays empty until a call with this anchor's group comes.
            continue;
        }
        // The part goes into slot i, not behind the last part as func_001B50F0 would put it,
        // because a part and its anchor are matched by index.
        st<u32>(ctx, o + PartList::entries + 4 * i, part);
        PartList::count.set(ctx, o, (s16)(PartList::count.get(ctx, o) + 1));
    }
}

GUEST_FUNCTION_EU(0x001B3FD0, 0xB0, func_001B3FD0) {
    u32 o = arg<0>(ctx), value = arg<1>(ctx);
    s32 group = arg<2, s32>(ctx);
    for (u32 i = 0; (s32)i < (s32)PartList::count.get(ctx, o); ++i) {
        poll(ctx);
        u32 part = PartList::entry(ctx, o, i);
        // The group is read from the anchor with the same index as the part. Slots that are still
        // empty are passed over.
        if (PartAnchor::group.get(ctx, PartAnchor::at(ctx, o, i)) == group && part != 0)
            vcall(ctx, part, RenderStateObject::vtable.offset, PartList::slot_word84, self, value);
    }
}

}  // namespace guest
