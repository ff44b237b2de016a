// The transition mode's objects: its destructor, which deletes the chain set it owns, the chain
// set's destructor (three chain records, two model elements, an archive file) and the chain
// record's, over one clear step that both run; and two empty methods of the same file.
#include "guest/mode_manager/mode_companion_rig.h"
#include "guest/modes_d/chain_records.h"
#include "guest/modes_d/modes_d.h"

namespace guest {

namespace {
constexpr DataAddr transition_vtable{0x004DEE90, 0x004E58C0};
constexpr u32 transition_chain_set = 144;  // the first of the mode's own members
constexpr u32 chain_set_vtable_offset = 43136, chain_set_vtable = 0x004DEF20;
constexpr u32 chain_set_archive = 4, chain_set_buffer = 24, chain_set_elements = 32, chain_set_records = 1568;
constexpr u32 chain_record_size = 13856, chain_record_count = 3;
constexpr u32 chain_record_links = 16, chain_link_size = 768, chain_link_count = 18, chain_link_vtable = 12,
              chain_link_clear = 20;
constexpr u32 chain_record_table = 13840, chain_record_table_vtable = 13848;
constexpr u32 chain_record_destructor = 0x00337FE0;
constexpr DataAddr composite_element_destructor{0x00150E60, 0x001519B0};
}  // namespace

GUEST_DECLARE(func_00102360);           // array element destroy
GUEST_DECLARE_EU(func_0030B7D0);        // TransformTable entries release
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);        // ArchiveFile destructor
GUEST_DECLARE2(func_00150E60, 0x00150E60, 0x001519B0);  // CompositeModelElement destructor

// Each link's clear call, the table's entries, and the built byte.
static void chain_record_clear(GuestContext* ctx, u32 r, u32 ra) {
    for (u32 j = 0; j < chain_link_count; ++j) {
        poll(ctx);
        vcall(ctx, r + chain_record_links + chain_link_size * j, chain_link_vtable, chain_link_clear, ra);
    }
    call(ctx, func_0030B7D0, ra, r + chain_record_table);
    st<u8>(ctx, r, 0);
}

// func_00337DD0(mode, flags): the transition mode's deleting destructor. The Japanese copy takes
// the European size: the Japanese chain set's destructor that follows it is not placed.
GUEST_FUNCTION2(0x00337DD0, 0xE0, 0x0033CF40, 0xE0, func_00337DD0) {
    u32 mode = arg<0>(ctx), flags = arg<1>(ctx);
    if (mode == 0) return ret(ctx, 0);
    GameMode::vtable.set(ctx, mode, transition_vtable);
    if (u32 set = ld<u32>(ctx, GameMode::members(mode) + transition_chain_set)) vcall(ctx, set, chain_set_vtable_offset, 8, self, 1u);
    st<u32>(ctx, GameMode::members(mode) + transition_chain_set, 0);
    mode_destroy_base(ctx, mode, self);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, mode);
    ret(ctx, mode);
}

// func_00337EB0(set, flags): the chain set's deleting destructor.
GUEST_FUNCTION_EU(0x00337EB0, 0x130, func_00337EB0) {
    u32 set = arg<0>(ctx), flags = arg<1>(ctx);
    if (set == 0) return ret(ctx, 0);
    st<u32>(ctx, set + chain_set_vtable_offset, chain_set_vtable);
    for (u32 i = 0; i < chain_record_count; ++i) {
        poll(ctx);
        chain_record_clear(ctx, set + chain_set_records + chain_record_size * i, self);
    }
    st<u32>(ctx, set + chain_set_buffer, 0);
    call(ctx, func_00102360, self, set + chain_set_records, chain_record_destructor, chain_record_size, chain_record_count);
    call(ctx, func_00102360, self, set + chain_set_elements, (u32)composite_element_destructor, chain_link_size, 2u);
    call(ctx, func_001575C0, self, set + chain_set_archive, -1);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, set);
    ret(ctx, set);
}

// func_00337FE0(record, flags): the chain record's destructor; inside a chain set its clear step
// runs a second time. The Japanese one (0x33D150) keeps the layout; the release of the table's
// entries has no Japanese record, so the Japanese destruction ends there.
GUEST_FUNCTION2(0x00337FE0, 0xE0, 0x0033D150, 0xE0, func_00337FE0) {
    u32 r = arg<0>(ctx), flags = arg<1>(ctx);
    if (r == 0) return ret(ctx, 0);
    modes_d::ChainRecord::vtable.set(ctx, r, modes_d::ChainRecord::vt_record);
    chain_record_clear(ctx, r, self);
    st<u32>(ctx, r + chain_record_table_vtable, ChainNodeList::vt_list);
    call(ctx, func_0030B7D0, self, r + chain_record_table);
    call(ctx, func_00102360, self, r + chain_record_links, (u32)composite_element_destructor, chain_link_size, chain_link_count);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, r);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x00339100, 0x10, func_00339100) {}
GUEST_FUNCTION_EU(0x00339110, 0x10, func_00339110) {}

}  // namespace guest
