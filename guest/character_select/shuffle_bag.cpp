// Shuffle bags: the ids of a slot table's available entries in random order, none repeated
// before all have been handed out; the bag refills from the unlock flags when it runs out. The
// character bag and the ten-entry bag run the same code over their own table.
#include "guest/character_select/character_select.h"

namespace guest {

namespace ShuffleBag {
constexpr Field<s32, 0> next;
constexpr Field<u32, 4> ids;
constexpr Field<s32, 8> count;
}  // namespace ShuffleBag

struct ShuffleBagTable {
    u32 slots, count, flags, defaults;
};
constexpr ShuffleBagTable shuffle_bag_characters{select_tables_eu.characters, SlotTables::character_count,
                                                 select_tables_eu.character_flags(), 0};
constexpr ShuffleBagTable shuffle_bag_ten{select_tables_eu.ten, SlotTables::ten_count, select_tables_eu.ten_flags(), 0};
constexpr ShuffleBagTable shuffle_bag_characters_jp{select_tables_jp.characters, SlotTables::character_count,
                                                    select_tables_jp.character_flags(), select_tables_jp.character_defaults};
constexpr ShuffleBagTable shuffle_bag_ten_jp{select_tables_jp.ten, SlotTables::ten_count, select_tables_jp.ten_flags(),
                                             select_tables_jp.ten_defaults};

// Shared with the choice pairs' resolution and the select states.
void slot_table_refresh(GuestContext* ctx, u32 slots, u32 count, u32 flags, u32 defaults) {
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u8 f = ld<u8>(ctx, flags + i);
        u32 rec = slots + SlotRecord::size * i;
        if (defaults != 0) SlotRecord::state.set(ctx, rec, ld<s32>(ctx, defaults + 4 * i));
        if (f & 2)
            SlotRecord::state.set(ctx, rec, SlotRecord::locked);
        else if (f & 1)
            SlotRecord::state.set(ctx, rec, SlotRecord::available);
    }
}

static void shuffle_bag_fill(GuestContext* ctx, u32 bag, const ShuffleBagTable& t, u32 self) {
    slot_table_refresh(ctx, t.slots, t.count, t.flags, t.defaults);
    u32 ids = ShuffleBag::ids.get(ctx, bag);
    ShuffleBag::count.set(ctx, bag, 0);
    for (u32 i = 0; i < t.count; ++i) {
        poll(ctx);
        u32 rec = t.slots + SlotRecord::size * i;
        if (SlotRecord::state.get(ctx, rec) != SlotRecord::available) continue;
        s32 n = ShuffleBag::count.get(ctx, bag);
        st<s32>(ctx, ids + 4 * (u32)n, SlotRecord::id.get(ctx, rec));
        ShuffleBag::count.set(ctx, bag, n + 1);
    }
    st<s32>(ctx, ids + 4 * (u32)ShuffleBag::count.get(ctx, bag), -1);
    if (ShuffleBag::count.get(ctx, bag) >= 2) {
        for (int swap = 0; swap < 200; ++swap) {
            poll(ctx);
            u32 a = remu32(call(ctx, func_00194460, self), (u32)ShuffleBag::count.get(ctx, bag));
            u32 b = remu32(call(ctx, func_00194460, self), (u32)ShuffleBag::count.get(ctx, bag));
            if (ShuffleBag::count.get(ctx, bag) == 2) {
                b = a ^ 1;
            } else {
                while (b == a) {
                    poll(ctx);
                    b = remu32(call(ctx, func_00194460, self), (u32)ShuffleBag::count.get(ctx, bag));
                }
            }
            s32 x = ld<s32>(ctx, ids + 4 * a), y = ld<s32>(ctx, ids + 4 * b);
            st<s32>(ctx, ids + 4 * a, y);
            st<s32>(ctx, ids + 4 * b, x);
        }
    }
    ShuffleBag::next.set(ctx, bag, 0);
}

static void shuffle_bag_create(GuestContext* ctx, u32 bag, const ShuffleBagTable& t, u32 self) {
    u32 bytes = 4 * (t.count + 1);
    u32 ids = call(ctx, func_00100530, self, bytes);
    if (ids == 0) fatal(ctx, "shuffle bag create (func_%08X): no memory for a %u-byte id array", self, bytes);
    ShuffleBag::ids.set(ctx, bag, ids);
    shuffle_bag_fill(ctx, bag, t, self);
}

// The next id. A bag without any available entry holds only the end mark: it answers -1 on
// every draw (refilling each time, so an entry unlocked since is found) and never reads past it.
static s32 shuffle_bag_draw(GuestContext* ctx, u32 bag, const ShuffleBagTable& t, u32 self) {
    u32 ids = ShuffleBag::ids.get(ctx, bag);
    if (ld<s32>(ctx, ids + 4 * (u32)ShuffleBag::next.get(ctx, bag)) == -1) shuffle_bag_fill(ctx, bag, t, self);
    s32 next = ShuffleBag::next.get(ctx, bag);
    s32 id = ld<s32>(ctx, ids + 4 * (u32)next);
    if (id != -1) ShuffleBag::next.set(ctx, bag, next + 1);
    return id;
}

static void shuffle_bag_release(GuestContext* ctx, u32 bag, u32 self) {
    call(ctx, func_001004B0, self, ShuffleBag::ids.get(ctx, bag));
    ShuffleBag::ids.set(ctx, bag, 0);
}

// The character bag.
GUEST_FUNCTION_EU(0x001753B0, 0x10, func_001753B0) {
    ShuffleBag::ids.set(ctx, arg<0>(ctx), 0);
    ret(ctx, arg<0>(ctx));
}
GUEST_FUNCTION_EU(0x00175370, 0x40, func_00175370) { shuffle_bag_create(ctx, arg<0>(ctx), shuffle_bag_characters, self); }
GUEST_FUNCTION_JP(0x001760C0, 0x40, func_00175370) { shuffle_bag_create(ctx, arg<0>(ctx), shuffle_bag_characters_jp, self); }
GUEST_FUNCTION_EU(0x00175110, 0x60, func_00175110) {
    ret(ctx, shuffle_bag_draw(ctx, arg<0>(ctx), shuffle_bag_characters, self));
}
GUEST_FUNCTION_JP(0x00175E50, 0x60, func_00175110) {
    ret(ctx, shuffle_bag_draw(ctx, arg<0>(ctx), shuffle_bag_characters_jp, self));
}
GUEST_FUNCTION_EU(0x00175340, 0x30, func_00175340) { shuffle_bag_release(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x00175170, 0x1D0, func_00175170) { shuffle_bag_fill(ctx, arg<0>(ctx), shuffle_bag_characters, self); }
// As the ten-entry bag's, the Japanese fill is the European one with the default store, and the
// bag's release (0x30) lies after it, before the opening at 0x1760C0.
GUEST_FUNCTION_JP(0x00175EB0, 0x1E0, func_00175170) { shuffle_bag_fill(ctx, arg<0>(ctx), shuffle_bag_characters_jp, self); }

// The ten-entry bag.
GUEST_FUNCTION2(0x00175100, 0x10, 0x00175E40, 0x10, func_00175100) {
    ShuffleBag::ids.set(ctx, arg<0>(ctx), 0);
    ret(ctx, arg<0>(ctx));
}
GUEST_FUNCTION_EU(0x001750C0, 0x40, func_001750C0) { shuffle_bag_create(ctx, arg<0>(ctx), shuffle_bag_ten, self); }
GUEST_FUNCTION_JP(0x00175E00, 0x40, func_001750C0) { shuffle_bag_create(ctx, arg<0>(ctx), shuffle_bag_ten_jp, self); }
GUEST_FUNCTION_EU(0x00174E60, 0x60, func_00174E60) { ret(ctx, shuffle_bag_draw(ctx, arg<0>(ctx), shuffle_bag_ten, self)); }
GUEST_FUNCTION_JP(0x00175B90, 0x60, func_00174E60) { ret(ctx, shuffle_bag_draw(ctx, arg<0>(ctx), shuffle_bag_ten_jp, self)); }
GUEST_FUNCTION2(0x00175090, 0x30, 0x00175DD0, 0x30, func_00175090) { shuffle_bag_release(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x00174EC0, 0x1D0, func_00174EC0) { shuffle_bag_fill(ctx, arg<0>(ctx), shuffle_bag_ten, self); }
// The Japanese functions of the ten-entry bag lie in the European order, so the fill reaches to the
// release's copy at 0x175DD0.
GUEST_FUNCTION_JP(0x00175BF0, 0x1E0, func_00174EC0) { shuffle_bag_fill(ctx, arg<0>(ctx), shuffle_bag_ten_jp, self); }

// ---- Same-character variant separation ------------------------------------------------------------
namespace MatchSides {
constexpr Field<u16, 4> character0;
constexpr Field<u16, 12> variant0;
constexpr Field<u16, 56> character1;
constexpr Field<u16, 64> variant1;
constexpr Field<u32, 112> opponents;
constexpr u32 entry_size = 52, entry_variant = 8;
}  // namespace MatchSides

GUEST_FUNCTION_EU(0x001753C0, 0xE0, func_001753C0) {
    u32 m = arg<0>(ctx), side = arg<1>(ctx);
    u32 list = MatchSides::opponents.get(ctx, m);
    if (list == 0) {
        if (MatchSides::character0.get(ctx, m) == MatchSides::character1.get(ctx, m) &&
            MatchSides::variant0.get(ctx, m) == MatchSides::variant1.get(ctx, m)) {
            u32 at = m + 12 + MatchSides::entry_size * (side ^ 1);
            st<u16>(ctx, at, ld<u16>(ctx, at) ^ 1);
        }
        return;
    }
    for (u32 e = list; ld<u16>(ctx, e) != 0xFFFF; e += MatchSides::entry_size) {
        poll(ctx);
        if (ld<u16>(ctx, e) != MatchSides::character0.get(ctx, m) ||
            ld<u16>(ctx, e + MatchSides::entry_variant) != MatchSides::variant0.get(ctx, m))
            continue;
        u32 at = side == 0 ? e + MatchSides::entry_variant : MatchSides::variant0.addr(m);
        st<u16>(ctx, at, ld<u16>(ctx, at) ^ 1);
    }
}

}  // namespace guest
