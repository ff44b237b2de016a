// CommonPart and its keyed siblings: the reset, restart and rebind of the factory classes'
// parts, the oriented part's matrix setters and destructor.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

GUEST_DECLARE_EU(func_001EA710);  // additive blend preset
GUEST_DECLARE_EU(func_001EA4D0);  // test preset: alpha NEVER 128, RGB only, depth GEQUAL
GUEST_DECLARE_EU(func_001B8C90);  // track cursor rewind
GUEST_DECLARE_EU(func_001B8C20);  // track cursor bind
GUEST_DECLARE2(func_00151FA0, 0x00151FA0, 0x00152AF0);  // composite element rebuild from layout
GUEST_DECLARE_EU(func_001558E0);  // AnimationSet share
GUEST_DECLARE_EU(func_001E9E90);  // matrix track data
GUEST_DECLARE2(func_00152BB0, 0x00152BB0, 0x00153700);  // matrix member to the elements
GUEST_DECLARE2(func_00152A10, 0x00152A10, 0x00153560);  // a value to every element

namespace {

constexpr s32 common_part_no_key = -1;
bool g_common_part_missing_logged = false;

// The words a reset and a restart clear, and the colour back to white.
void common_part_clear(GuestContext* ctx, u32 part) {
    CommonObjectBase::attach_word.set(ctx, part, 0);
    CommonObjectBase::parent.set(ctx, part, 0);
    CommonObjectBase::texture.set(ctx, part, 0);
    CommonObjectBase::start_delay.set(ctx, part, 0);
    CommonObjectBase::delay_left.set(ctx, part, 0);
    CommonObjectBase::loop.set(ctx, part, 0);
    CommonObjectBase::element_state.set(ctx, part, 1);
    for (u32 i = 0; i < 4; ++i) st_f(ctx, part + CommonObjectBase::colour + 4 * i, 1.0f);  // no poll: four channels
}

void common_part_base_reset(GuestContext* ctx, u32 object, u32 ra) {
    RenderStateObject::root_flag.set(ctx, object, 1);
    call(ctx, func_001EA710, ra, object);
    call(ctx, func_001EA4D0, ra, object + RenderStateObject::test);
    RootObject::entry_flag.set(ctx, CommonObjectBase::root_ptr.get(ctx, object), 1);
    call(ctx, func_001B8C90, ra, object + CommonObjectBase::cursor);
    common_part_clear(ctx, object);
}

}  // namespace

u32 part_table_entry(GuestContext* ctx, u32 part, u32 table, s32 key, u32 ra) {
    u32 entry = call(ctx, func_001F0FC0, ra, table, (u32)key);
    // A key the table lacks leads past its last entry: nothing is rebound from there.
    u32 first = PartTable::entries.get(ctx, table);
    u32 end = first + PartTable::entry_size * PartTable::count.get(ctx, table);
    if (entry >= first && entry < end) return entry;
    if (!g_common_part_missing_logged) {
        g_common_part_missing_logged = true;
        log_line("guest", "part %08X: key %d is not in its part table %08X; not rebound", part, key, table);
    }
    return 0;
}

namespace {

// Rebinds the part's members to the table's entry for the key at key_offset.
void common_part_rebind(GuestContext* ctx, u32 part, u32 table, u32 key_offset, u32 ra) {
    u32 entry = part_table_entry(ctx, part, table, ld<s32>(ctx, part + key_offset), ra);
    if (entry == 0) return;
    u32 element = part + CommonObjectBase::element;
    call(ctx, func_00151FA0, ra, element, PartKeyEntry::layout.get(ctx, entry));
    call(ctx, func_001558E0, ra, part + CommonObjectBase::animation, PartKeyEntry::animation.get(ctx, entry));
    call(ctx, func_001B8C20, ra, part + CommonObjectBase::cursor, PartKeyEntry::track.get(ctx, entry));
    call(ctx, func_001E9E90, ra, part + CommonObjectBase::track, PartKeyEntry::matrix_data.get(ctx, entry));
    call(ctx, func_00152BB0, ra, element, part + CommonObjectBase::track, 0u);
    call(ctx, func_00152A10, ra, element, 0u);
}

}  // namespace

// func_001EAC90(part, key): the key, then the common object base's reset.
GUEST_FUNCTION2(0x001EAC90, 0x90, 0x001ECAD0, 0x90, func_001EAC90) {
    u32 part = arg<0>(ctx);
    CommonPart::entry_id.set(ctx, part, arg<1>(ctx));
    common_part_base_reset(ctx, part, self);
}

// func_001ED2A0(object): the common object base's full reset: draw layer 1, additive blending,
// colour written without alpha and depth, the virtual base's entry word, the track cursor
// rewound, the attachment and timing fields cleared. The state word is left: no detach.
GUEST_FUNCTION2(0x001ED2A0, 0x90, 0x001EF0E0, 0x90, func_001ED2A0) { common_part_base_reset(ctx, arg<0>(ctx), self); }

// func_001ED250(object): the attachment and timing fields cleared, white.
GUEST_FUNCTION_EU(0x001ED250, 0x50, func_001ED250) { common_part_clear(ctx, arg<0>(ctx)); }

// func_001EAC40(part): no key, the attachment words cleared, white; render states kept.
GUEST_FUNCTION_EU(0x001EAC40, 0x50, func_001EAC40) {
    u32 part = arg<0>(ctx);
    CommonPart::entry_id.set(ctx, part, (u32)common_part_no_key);
    common_part_clear(ctx, part);
}

// The rebinds of the three keyed classes, by their key words.
GUEST_FUNCTION_EU(0x001EABB0, 0x90, func_001EABB0) {
    common_part_rebind(ctx, arg<0>(ctx), arg<1>(ctx), CommonPart::entry_id.offset, self);
}
GUEST_FUNCTION_EU(0x001EAA90, 0x90, func_001EAA90) {
    common_part_rebind(ctx, arg<0>(ctx), arg<1>(ctx), CommonPartOriented::key.offset, self);
}
GUEST_FUNCTION_EU(0x001EAB20, 0x90, func_001EAB20) {
    common_part_rebind(ctx, arg<0>(ctx), arg<1>(ctx), CommonPartExt::entry_id.offset, self);
}

// func_001EA890(part, matrix) / func_001EA8C0(part, row): the orientation matrix, whole or its
// translation row.
GUEST_FUNCTION_EU(0x001EA890, 0x30, func_001EA890) {
    u32 to = arg<0>(ctx) + PlacedObjectBase::placement, from = arg<1>(ctx);
    for (u32 i = 0; i < 4; ++i) st128(ctx, to + 16 * i, ld128(ctx, from + 16 * i));  // no poll: four rows
}
GUEST_FUNCTION_EU(0x001EA8C0, 0x10, func_001EA8C0) {
    st128(ctx, arg<0>(ctx) + PlacedObjectBase::placement + 48, ld128(ctx, arg<1>(ctx)));
}

// func_001ED9E0(part, flags): the common part's destructor: its own stage, then the common object
// base's with flags 0, then its RootObject for a complete object.
GUEST_FUNCTION2(0x001ED9E0, 0x200, 0x001EF820, 0x200, func_001ED9E0) {
    u32 part = arg<0>(ctx), flags = arg<1>(ctx);
    if (part == 0) return ret(ctx, 0);
    common_level_store(ctx, part, CommonPart::level);
    object_body(ctx, part, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
    common_level_store(ctx, part, CommonObjectBase::level);
    common_base_destroy_parts(ctx, part, self);
    if (flags != 0) root_object_destroy_in_place(ctx, part + CommonPart::root, self);
    object_free_by_flags(ctx, part, flags, self);
    ret(ctx, part);
}

// func_001EA8D0(part, flags): the oriented part's destructor.
GUEST_FUNCTION_EU(0x001EA8D0, 0x1C0, func_001EA8D0) {
    u32 part = arg<0>(ctx), flags = arg<1>(ctx);
    if (part == 0) return ret(ctx, 0);
    common_level_store(ctx, part, CommonPartOriented::level);
    object_body(ctx, part, RenderStateObject::vtable.offset, RenderStateObject::slot_body, self);
    common_level_store(ctx, part, PlacedObjectBase::level);
    call(ctx, func_001849F0, self, part, 0u);
    if (flags != 0) root_object_destroy_in_place(ctx, part + CommonPartOriented::root, self);
    object_free_by_flags(ctx, part, flags, self);
    ret(ctx, part);
}

}  // namespace guest
