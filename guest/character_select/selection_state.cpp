// The scene's selection state: a cursor graph per side over the character table, the confirmed
// character of each side, and the order in which the sides confirmed (an index list).
#include "guest/character_select/character_select.h"

namespace guest {

GUEST_DECLARE2(func_0031F810, 0x0031F810, 0x003245E0);  // cursor graph set-up
GUEST_DECLARE2(func_0031F2B0, 0x0031F2B0, 0x00324080);  // cursor graph: the record of an id
GUEST_DECLARE2(func_0031F200, 0x0031F200, 0x00323FD0);  // cursor graph: move to a cell
GUEST_DECLARE2(func_0031F320, 0x0031F320, 0x003240F0);  // cursor graph: the current record can be chosen
GUEST_DECLARE2(func_0031F3E0, 0x0031F3E0, 0x003241B0);  // cursor graph: the chosen record index
GUEST_DECLARE2(func_0031F380, 0x0031F380, 0x00324150);  // cursor graph: choose the current record
GUEST_DECLARE2(func_0031F3F0, 0x0031F3F0, 0x003241C0);  // cursor graph: the current record's value
GUEST_DECLARE2(func_0031F3C0, 0x0031F3C0, 0x00324190);  // cursor graph: the current record's id
GUEST_DECLARE2(func_0031F610, 0x0031F610, 0x003243E0);
GUEST_DECLARE2(func_00313AC0, 0x00313AC0, 0x00318900);  // sound player constructor
GUEST_DECLARE2(func_00313930, 0x00313930, 0x00318770);  // sound player set-up
GUEST_DECLARE_EU(func_003138F0);  // sound player release

namespace IndexList {
constexpr Field<u32, 0> entries;  // {s32 next, s32 taken} each
constexpr Field<s32, 4> count;
constexpr Field<s32, 8> taken_head;
constexpr Field<s32, 12> free_head;
}  // namespace IndexList

constexpr u32 selection_player_size = 12;

static u32 index_list_next(GuestContext* ctx, u32 list, s32 i) { return IndexList::entries.get(ctx, list) + 8 * (u32)i; }

// An index the list does not hold is logged once and changes nothing.
static bool index_list_valid(GuestContext* ctx, u32 list, s32 i) {
    if (i >= 0 && i < IndexList::count.get(ctx, list)) return true;
    static bool logged;
    if (!logged) log_line("guest", "select index list: index %d of %d; ignored", i, IndexList::count.get(ctx, list));
    logged = true;
    return false;
}

// Unlinks i from the list whose head is at head_at; false when i is not on it.
static bool index_list_unlink(GuestContext* ctx, u32 list, u32 head_at, s32 i) {
    s32 head = ld<s32>(ctx, head_at);
    if (head == i) {
        st<s32>(ctx, head_at, ld<s32>(ctx, index_list_next(ctx, list, i)));
        return true;
    }
    for (s32 p = head; p != -1; p = ld<s32>(ctx, index_list_next(ctx, list, p))) {
        poll(ctx);
        if (ld<s32>(ctx, index_list_next(ctx, list, p)) == i) {
            st<s32>(ctx, index_list_next(ctx, list, p), ld<s32>(ctx, index_list_next(ctx, list, i)));
            return true;
        }
    }
    return false;
}

// The same body in both releases: it touches no data of its own.
GUEST_FUNCTION2(0x0017C2E0, 0xF0, 0x0017D200, 0xF0, func_0017C2E0) {
    u32 list = arg<0>(ctx);
    s32 i = arg<1, s32>(ctx);
    if (!index_list_valid(ctx, list, i)) return;
    u32 e = index_list_next(ctx, list, i);
    if (ld<s32>(ctx, e + 4) != 0 || IndexList::free_head.get(ctx, list) == -1) return;
    if (!index_list_unlink(ctx, list, list + 12, i)) return;
    s32 tail = IndexList::taken_head.get(ctx, list);
    if (tail == -1) {
        IndexList::taken_head.set(ctx, list, i);
    } else {
        while (ld<s32>(ctx, index_list_next(ctx, list, tail)) != -1) {
            poll(ctx);
            tail = ld<s32>(ctx, index_list_next(ctx, list, tail));
        }
        st<s32>(ctx, index_list_next(ctx, list, tail), i);
    }
    st<s32>(ctx, e, -1);
    st<s32>(ctx, e + 4, 1);
}

GUEST_FUNCTION2(0x0017C240, 0xA0, 0x0017D160, 0xA0, func_0017C240) {
    u32 list = arg<0>(ctx);
    s32 i = arg<1, s32>(ctx);
    if (!index_list_valid(ctx, list, i)) return;
    u32 e = index_list_next(ctx, list, i);
    if (ld<s32>(ctx, e + 4) == 0) return;
    if (!index_list_unlink(ctx, list, list + 8, i)) return;
    st<s32>(ctx, e, IndexList::free_head.get(ctx, list));
    IndexList::free_head.set(ctx, list, i);
    st<s32>(ctx, e + 4, 0);
}

static void select_state_set_up(GuestContext* ctx, const SelectTables& t, u32 self) {
    u32 s = arg<0>(ctx), a1 = arg<1>(ctx), t0 = arg<4>(ctx);
    s32 initial[2] = {arg<2, s32>(ctx), arg<3, s32>(ctx)};
    for (s32& v : initial) {  // no poll: two values
        if (v >= 44) v -= 44;
    }
    slot_table_refresh(ctx, t.characters, SlotTables::character_count, t.character_flags(), t.character_defaults);
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        u32 graph = s + SelectScene::cursors + CursorGraph::size_of * side;
        call(ctx, func_0031F810, self, graph, 45u, t.characters, 15u, 0u, 1u);
        u32 index = call(ctx, func_0031F2B0, self, graph, initial[side]);
        call(ctx, func_0031F200, self, graph, index);
    }
    st<u32>(ctx, s + 120, a1);
    st<u32>(ctx, s + 132, t0);
    u32 list = s + SelectScene::order_list;
    IndexList::count.set(ctx, list, 2);
    u32 entries = call(ctx, func_00100530, self, 16u);
    if (entries == 0) fatal(ctx, "select state set-up (func_%08X): no memory for a %u-byte index list", self, 16u);
    IndexList::entries.set(ctx, list, entries);
    for (s32 i = 0; i < 2; ++i) {
        poll(ctx);
        st<s32>(ctx, entries + 8 * (u32)i, i + 1);
        st<s32>(ctx, entries + 8 * (u32)i + 4, 0);
    }
    st<s32>(ctx, entries + 8, -1);
    IndexList::free_head.set(ctx, list, 0);
    IndexList::taken_head.set(ctx, list, -1);
    u32 player = call(ctx, func_00100670, self, selection_player_size);
    if (player == 0) fatal(ctx, "select state set-up (func_%08X): no memory for a %u-byte sound player", self,
                                selection_player_size);
    call(ctx, func_00313AC0, self, player);
    SelectScene::sound_player.set(ctx, s, player);
    call(ctx, func_00313930, self, player, 1u);
}

GUEST_FUNCTION_EU(0x0017C070, 0x1D0, func_0017C070) { select_state_set_up(ctx, select_tables_eu, self); }
GUEST_FUNCTION_JP(0x0017CF70, 0x1F0, func_0017C070) { select_state_set_up(ctx, select_tables_jp, self); }

// The cursor graphs, the index list and the sound player go; the member release starts so too.
void select_state_release(GuestContext* ctx, u32 s, u32 self) {
    call(ctx, func_0031F610, self, s + SelectScene::cursors);
    call(ctx, func_0031F610, self, s + SelectScene::cursors + CursorGraph::size_of);
    call(ctx, func_00100430, self, SelectScene::order_entries.get(ctx, s));
    SelectScene::order_entries.set(ctx, s, 0);
    if (u32 player = SelectScene::sound_player.get(ctx, s); player != 0) {
        call(ctx, func_003138F0, self, player);
        call(ctx, func_001004B0, self, player);
    }
    SelectScene::sound_player.set(ctx, s, 0);
}

GUEST_FUNCTION_EU(0x0017C000, 0x70, func_0017C000) { select_state_release(ctx, arg<0>(ctx), self); }

// One side's pick. The alternative form adds 44 to the picked value; the Japanese release adds it
// only to a value of 0 to 4.
static void select_pick(GuestContext* ctx, const SelectTables& t, bool jp, u32 self) {
    u32 s = arg<0>(ctx), side = arg<1>(ctx) & 1, byte = arg<2>(ctx), allow_alt = arg<3>(ctx);
    u32 graph = s + SelectScene::cursors + CursorGraph::size_of * side;
    if (call(ctx, func_0031F320, self, graph) == 0 || (s32)call(ctx, func_0031F3E0, self, graph) >= 0) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_0031F380, self, graph);
    u8 alt = 0;
    if (allow_alt != 0) {
        s32 id = (s32)call(ctx, func_0031F3F0, self, graph);
        if (id >= 0 && id < 5) alt = ld<u8>(ctx, t.alt_flags() + (u32)id) & 1;
    }
    st<u8>(ctx, s + 156 + side, alt);
    s32 value = (s32)call(ctx, func_0031F3C0, self, graph);
    if (alt && (!jp || (value >= 0 && value < 5))) value += 44;
    st<u16>(ctx, s + 124 + 2 * side, (u16)value);
    st<u8>(ctx, s + 128 + side, (u8)byte);
    call(ctx, func_0017C2E0, self, s + SelectScene::order_list, side);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0017BE80, 0x160, func_0017BE80) { select_pick(ctx, select_tables_eu, false, self); }
GUEST_FUNCTION_JP(0x0017CD70, 0x170, func_0017BE80) { select_pick(ctx, select_tables_jp, true, self); }

}  // namespace guest
