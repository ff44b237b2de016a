// The clash event's file-slot requests (each side's list by character and matchup, the common
// slots, the event's own slots and clip set), the picks of the clash's variants, the resource
// holder over a loaded package and script block, and the two slot-table classes' destructors.
#include "guest/clash_event/clash_event.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

namespace {
// Fills the slot tables that say which file belongs in which slot, picks variants for the sides,
// and builds and ends the resource holder. Each side's table is emptied, filled from the
// character's lists and marked, and only when both are ready are the common slots requested. The
// event's own table is served apart, with three numbers chosen by the clip set. The methods rely
// on the start step having made the banks and on both fighters being set.
constexpr u32 slots_characters = 0x004A6600, slots_matchups = 0x004A6790, slots_extra_keys = 0x003E8140;
constexpr u32 slots_clip_table = 0x004A8740, slots_pick_variants = 0x004FF9C8;
constexpr u32 slots_vt_side_table = 0x004CD910, slots_vt_own_table = 0x004CD900, slots_vt_holder = 0x004CD920;

u32 slots_side_table(GuestContext* ctx, u32 e, u32 s) { return NovaburstEventBase::side_tables.get(ctx, e) + 48 * s; }
u32 slots_character(GuestContext* ctx, u32 e, u32 s) { return Fighter::mode_id.get(ctx, NovaburstEventBase::fighter.get(ctx, e + 4 * s)); }
// Appends each 4-byte {slot id, file number} entry of a list.
void slots_append_entries(GuestContext* ctx, u32 table, s32 count, u32 entries, u32 self) {
    // A list address of 0 means no entries, whatever the count says; a count of zero or less also
    // adds nothing.
    if (entries == 0) return;
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        call(ctx, func_001C74B0, self, table, (u32)ld<u16>(ctx, entries + 4 * (u32)i), (u32)ld<u16>(ctx, entries + 4 * (u32)i + 2));
    }
}
void slots_append_line(GuestContext* ctx, u32 table, u32 own, u32 key, u32 self) {
    // The key serves both to look the file up and as the slot's id. File 0 means the character has
    // none for this key, and no slot is added.
    u32 file = call(ctx, func_001BB4B0, self, 0u, own, key);
    if (file != 0) call(ctx, func_001C74B0, self, table, key, file);
}
// A slot the loading treats as one of a group: word +8 cleared, group word 1.
void slots_group(GuestContext* ctx, u32 table, u32 id) {
    // Slots are 32 bytes long and the id is not checked. Id 256 lies at byte 8192, which fits
    // because setup_banks builds each bank with 257.
    u32 slot = ld<u32>(ctx, table) + 32 * id;
    st<u32>(ctx, slot + 8, 0);
    st<u16>(ctx, slot + 30, 1);
}
void slots_table_destroy(GuestContext* ctx, u32 vt, u32 self) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) return ret(ctx, 0);
    // The class's own table pointer goes in first, so the slot 12 call reaches this class's
    // method. The member at +20 is embedded and so ends with -1, which frees nothing.
    st<u32>(ctx, t + 44, vt);
    vcall(ctx, t, 44, 12, self);
    call(ctx, func_001575C0, self, t + 20, (u32)-1);
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}
}  // namespace

GUEST_FUNCTION_EU(0x001C3CD0, 0x390, func_001C3CD0) {
    u32 e = arg<0>(ctx);
    if (NovaburstEventBase::side_tables.get(ctx, e) == 0) return;
    for (u32 s = 0; s < 2; ++s) {
        poll(ctx);
        u32 t = slots_side_table(ctx, e, s);
        // The fighters are read without a test, so both must be set before this runs: each side
        // also needs the other one's character.
        u32 own = slots_character(ctx, e, s), other = slots_character(ctx, e, 1 - s);
        call(ctx, func_001C7500, self, t);
        u32 rec = slots_characters + 8 * own;
        slots_append_entries(ctx, t, ld<s32>(ctx, rec), ld<u32>(ctx, rec + 4), self);
        u32 match = slots_matchups + 8 * own;
        u32 opponents = ld<u32>(ctx, match + 4);
        // The matchup record holds a count and a list of 8-byte records, one per opponent. With a
        // count of 7, opponent 6 is read at +48, while opponent 7 is past the end and adds
        // nothing.
        if (opponents != 0 && (s32)other < ld<s32>(ctx, match)) {
            u32 o = opponents + 8 * other;
            slots_append_entries(ctx, t, ld<s32>(ctx, o), ld<u32>(ctx, o + 4), self);
        }
        for (u32 id = 249; id <= 256; ++id) slots_group(ctx, t, id);  // no poll: eight slots
        for (u32 key = 160; key <= 212; ++key) {
            poll(ctx);
            slots_append_line(ctx, t, own, key, self);
        }
        for (u32 k = 0; k < 7; ++k) {
            poll(ctx);
            slots_append_line(ctx, t, own, ld<u32>(ctx, slots_extra_keys + 4 * k), self);
        }
    }
    // The last id follows the variant index: index 3 requests slot 243. These requests wait until
    // both tables are filled, as they name slots by id.
    const u32 common[] = {249, 30, 10, 250, 110, 90, 240u + ld<u16>(ctx, variant_index)};
    for (u32 s = 0; s < 2; ++s) {
        poll(ctx);
        for (u32 id : common) call(ctx, func_001C7100, self, slots_side_table(ctx, e, s), id, 1u);  // no poll: seven slots
    }
}

// Slots 1 and 2 get their numbers in setup_after_choice and setup_rest, so the start step has to
// come first.
GUEST_FUNCTION_EU(0x001C4210, 0x50, func_001C4210) {
    u32 e = arg<0>(ctx), own = e + NovaburstEventBase::own_table;
    call(ctx, func_001C63B0, self, own, 1u, 1u);
    call(ctx, func_001C63B0, self, own, 2u, 1u);
    call(ctx, func_001C40B0, self, e);
}

GUEST_FUNCTION_EU(0x001C40B0, 0x160, func_001C40B0) {
    u32 e = arg<0>(ctx);
    u32 offset;
    if (entry != 0) {
        offset = entry - self;
    } else {
        u32 o = NovaburstEventBase::clip_object.get(ctx, e);
        if (o == 0) return;
        // The bound protects the ten-word table. The word found there, not the set number itself,
        // decides the case.
        u32 set = ld<u16>(ctx, o + 294);
        if (set >= 10) return;
        offset = ld<u32>(ctx, slots_clip_table + 4 * set) - self;
    }
    // The ten cases sit 0x10 apart, from 0x54 to 0xE4. The offset is unsigned, so a word below the
    // method's address wraps to a large value and is refused as well.
    if (offset < 0x54 || offset > 0xE4 || (offset - 0x54) % 0x10 != 0)
        fatal(ctx, "clash clip set: table word %08X is none of its cases", offset + self);
    // Each case owns three numbers in a row. Offset 0x54 gives 12563, 12564 and 12562 for slots
    // 16, 19 and 29; offset 0xE4 gives 12590, 12591 and 12589.
    u32 g = 12563 + 3 * ((offset - 0x54) / 0x10);
    u32 own = e + NovaburstEventBase::own_table;
    call(ctx, func_001C6710, self, own, 16u, g);
    call(ctx, func_001C6710, self, own, 19u, g + 1);
    call(ctx, func_001C6710, self, own, 29u, g - 1);
    slots_group(ctx, own, 29);
}
GUEST_ENTRY_EU(0x001C4104, func_001C40B0);
GUEST_ENTRY_EU(0x001C4114, func_001C40B0);
GUEST_ENTRY_EU(0x001C4124, func_001C40B0);
GUEST_ENTRY_EU(0x001C4134, func_001C40B0);
GUEST_ENTRY_EU(0x001C4144, func_001C40B0);
GUEST_ENTRY_EU(0x001C4154, func_001C40B0);
GUEST_ENTRY_EU(0x001C4164, func_001C40B0);
GUEST_ENTRY_EU(0x001C4174, func_001C40B0);
GUEST_ENTRY_EU(0x001C4184, func_001C40B0);
GUEST_ENTRY_EU(0x001C4194, func_001C40B0);

GUEST_FUNCTION_EU(0x001C4260, 0x170, func_001C4260) {
    u32 e = arg<0>(ctx);
    if (NovaburstEventBase::side_tables.get(ctx, e) == 0) return;
    Frame f(ctx, 0x20);
    u32 r = f.at(0);
    for (u32 s = 0; s < 2; ++s) {
        poll(ctx);
        u32 t = slots_side_table(ctx, e, s);
        call(ctx, func_00194380, self, 0u, 4u, r, 3u);
        u16 v[4];
        for (u32 k = 0; k < 4; ++k) v[k] = ld<u16>(ctx, slots_pick_variants + 2 * k);  // no poll: four words
        u32 draws[3];
        // The mask keeps each draw between 0 and 3, so it can index the four variant words
        // whatever value was drawn.
        for (u32 k = 0; k < 3; ++k) draws[k] = ld<u32>(ctx, r + 4 * k) & 3;  // no poll: three draws
        u16 index[3], variant[3];
        index[0] = 0;
        variant[0] = v[draws[0]];
        u32 base = call(ctx, func_001C7440, self, t, 0u), n = 1;
        // A new variant is drawn only for an entry that differs from the first. If the lookups
        // give A, A, B and the draws are 2, 0, 3, the indices become 0, 0, 1 and the variants
        // v[2], v[2], v[0]: B uses the second draw, since n counts distinct entries.
        for (u32 k = 1; k < 3; ++k) {  // no poll: two entries
            if (call(ctx, func_001C7440, self, t, k) == base) {
                index[k] = index[k - 1];
                variant[k] = variant[k - 1];
            } else {
                index[k] = (u16)n;
                variant[k] = v[draws[n]];
                ++n;
            }
        }
        for (u32 k = 0; k < 3; ++k) {  // no poll: three entries
            st<u16>(ctx, e + 368 + 6 * s + 2 * k, index[k]);
            st<u16>(ctx, e + 380 + 6 * s + 2 * k, variant[k]);
        }
    }
}

GUEST_FUNCTION_EU(0x001C43D0, 0x50, func_001C43D0) {
    u32 e = arg<0>(ctx);
    // These are the values setup_rest writes, so the two places must stay in step. The three
    // arrays adjoin, 12 bytes each from 356, with side 1 starting 6 bytes into each.
    const u16 variants[3] = {3, 0, 2};
    for (u32 s = 0; s < 2; ++s) {  // no poll: two sides
        for (u32 k = 0; k < 3; ++k) {  // no poll: three entries
            st<u16>(ctx, e + 356 + 6 * s + 2 * k, 0);
            st<u16>(ctx, e + 368 + 6 * s + 2 * k, (u16)k);
            st<u16>(ctx, e + 380 + 6 * s + 2 * k, variants[k]);
        }
    }
}

// Builds the parts of a wrapper: view at +0, script holder at +4, table at +8 and texture at +12.
// Old pointers are overwritten without a release, so the wrapper must be empty, as
// setup_timeline_wrapper leaves it.
GUEST_FUNCTION_EU(0x001C4BC0, 0x180, func_001C4BC0) {
    u32 h = arg<0>(ctx), w = arg<1>(ctx), package = arg<2>(ctx), script = arg<3>(ctx);
    u32 table = call(ctx, func_00100670, self, 12u);
    if (table != 0) {
        for (u32 k = 0; k < 3; ++k) st<u32>(ctx, table + 4 * k, 0);  // no poll: three words
    }
    st<u32>(ctx, h + 8, table);
    u32 view = call(ctx, func_00100670, self, 36u);
    if (view != 0) {
        call(ctx, func_00157630, self, view);
        st<u32>(ctx, view + 16, ResourcePackage::vt_package);
        call(ctx, func_001569F0, self, view, package);
    }
    st<u32>(ctx, h + 0, view);
    // The table only borrows the view; the wrapper's own word at +0 is the one through which the
    // view is later released.
    if (table != 0) {
        st<u32>(ctx, table + 0, view);
        st<u32>(ctx, table + 4, w);
    }
    u32 texture = call(ctx, func_00100670, self, 64u);
    if (texture != 0) call(ctx, func_0014F940, self, texture);
    st<u32>(ctx, h + 12, texture);
    // A failed allocation skips the steps that would read through it.
    if (table != 0 && view != 0 && texture != 0) {
        u32 picture = call(ctx, func_0022FBC0, self, table, 1u);
        call(ctx, func_0014F0A0, self, texture, picture, w, (u32)-1, 0u);
    } else {
        log_line("guest", "clash resource holder: an allocation failed; its texture is not set");
    }
    call(ctx, func_0022B8A0, self, script);
    u32 holder = call(ctx, func_00100670, self, 108u);
    if (holder != 0) call(ctx, func_0022C610, self, holder, 1u);
    st<u32>(ctx, h + 4, holder);
    if (holder == 0) {
        log_line("guest", "clash resource holder: no memory for the 108-byte script holder; the script does not run");
        return;
    }
    u32 layer = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    // The layer and the table are handed over before the script is, and the scheduler gets the
    // holder's first word last, once the script is in place.
    call(ctx, func_0022C3F0, self, holder, layer != 0 ? layer + 672 : 0u);
    if (table != 0) call(ctx, func_0022BE40, self, holder, table);
    call(ctx, func_0022C190, self, holder, script);
    call(ctx, func_0022BF30, self, holder);
    u32 scheduler = call(ctx, func_0013AA20, self);
    call(ctx, func_0013A4F0, self, scheduler, ld<u32>(ctx, holder));
}

GUEST_FUNCTION_EU(0x001C17B0, 0xE0, func_001C17B0) {
    u32 h = arg<0>(ctx), flags = arg<1>(ctx);
    if (h == 0) return ret(ctx, 0);
    st<u32>(ctx, h + 16, slots_vt_holder);
    u32 table = ld<u32>(ctx, h + 8);
    if (table != 0) {
        // The table is plain memory without a method table, so its words are cleared and it is
        // freed directly. The view it points to is released below, once, through the wrapper.
        for (u32 k = 0; k < 3; ++k) st<u32>(ctx, table + 4 * k, 0);  // no poll: three words
        call(ctx, func_001004B0, self, table);
    }
    st<u32>(ctx, h + 8, 0);
    const struct {
        u32 at, vt;
    } members[] = {{4, 40}, {0, 16}, {12, 60}};
    // Each class keeps its table pointer at a different place, hence the pairs; 16 for the view is
    // where its builder stored vt_package. The script holder goes before the view and the texture.
    // Parts whose allocation failed are 0 and are skipped.
    for (auto& m : members) {  // no poll: three members
        u32 o = ld<u32>(ctx, h + m.at);
        if (o != 0) vcall(ctx, o, m.vt, 8, self, 1u);
        st<u32>(ctx, h + m.at, 0);
    }
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, h);
    ret(ctx, h);
}

// setup_banks gives this address to the array constructor as the destructor of the two banks, so
// its arguments must keep the object and flags order.
GUEST_FUNCTION_EU(0x001C1910, 0x80, func_001C1910) { slots_table_destroy(ctx, slots_vt_side_table, self); }
GUEST_FUNCTION_EU(0x001C4AF0, 0x80, func_001C4AF0) { slots_table_destroy(ctx, slots_vt_own_table, self); }

}  // namespace guest
