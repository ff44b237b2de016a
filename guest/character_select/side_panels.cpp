// A side's two information panels kept up with its cursor cell: the animated picture of owner 3,
// rebuilt from the cell's data once loaded, and the labels of owner 0 for the cell's character.
#include "guest/character_select/character_select.h"

namespace guest {

// Works from the cell under a side's cursor, and is called both by an entering step and by the
// tail of func_0017A3B0. The loader's state byte for the cell decides whether owner 3's records
// are rebuilt and scaled by the side's record_scales, or its group is hidden. The graph's record
// for the same cell then picks owner 0's label frames. Each owner is written first and gets its
// slot 180 call last.
GUEST_DECLARE_EU(func_0030EC50);  // sprite owner: rebuild records
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);
GUEST_DECLARE2(func_0030F310, 0x0030F310, 0x00314200);
GUEST_DECLARE2(func_0017A030, 0x0017A030, 0x0017AF20);

constexpr u32 side_panels_label_first = 0x003E7D10, side_panels_label_second = 0x003E7D2C;
constexpr u32 side_panels_record_size = 320;

// A record's float getter at a slot, and a setter at another.
static f32 side_panels_get(GuestContext* ctx, u32 r, u32 slot, u32 self) {
    vcall(ctx, r, 8, slot, self);
    return ret_f_of(ctx);
}
static void side_panels_set(GuestContext* ctx, u32 r, u32 slot, f32 v, u32 self) { vcall(ctx, r, 8, slot, self, v); }

GUEST_FUNCTION_EU(0x00179330, 0x300, func_00179330) {
    u32 d = arg<0>(ctx);
    u32 graph = SelectSide::graph.get(ctx, d);
    s32 cell = (s16)vcall(ctx, CursorGraph::cursor.get(ctx, graph), 8, 20, self);
    u32 loader = SelectSide::loader.get(ctx, d);
    u32 owners = SelectSide::sprite_owners.get(ctx, d);
    u32 owner0 = owners, owner3 = owners + 3 * SpriteOwner::size;

    // The loader stores 2 only after it has built the cell's sprite record from the file, so the
    // record table can be read here. States 0 and 1 hide group 4 instead.
    if (ld<u8>(ctx, ld<u32>(ctx, loader + 116) + (u32)cell) == 2) {
        u32 frames = ld<u32>(ctx, ld<u32>(ctx, loader + 120) + 4 * (u32)cell) != 0
                         ? ld<u32>(ctx, ld<u32>(ctx, loader + 124) + 8 * (u32)cell)
                         : 0;
        st<u32>(ctx, owner3 + 132, frames);
        call(ctx, func_0030EC50, self, owner3, 0u);
        for (s32 k = 0; k < SpriteOwner::count.get(ctx, owner3); ++k) {
            poll(ctx);
            u32 r = SpriteOwner::records.get(ctx, owner3) + side_panels_record_size * (u32)k;
            f32 s = ld_f(ctx, SelectSide::record_scales.get(ctx, d) + 4 * (u32)k);
            side_panels_set(ctx, r, 124, fmul(-0.5f, side_panels_get(ctx, r, 100, self)), self);
            side_panels_set(ctx, r, 124, fmul(s, side_panels_get(ctx, r, 152, self)), self);
            side_panels_set(ctx, r, 128, fneg(side_panels_get(ctx, r, 104, self)), self);
            // Scales about -192, which stays put: with s at 1.5, -100 becomes 1.5 * 92 - 192 =
            // -54. Slot 156 is read after the store through slot 128 above, so keep that order.
            side_panels_set(ctx, r, 128, fsub(fmul(s, fadd(192.0f, side_panels_get(ctx, r, 156, self))), 192.0f), self);
            side_panels_set(ctx, r, 64, fmul(s, side_panels_get(ctx, r, 100, self)), self);
            side_panels_set(ctx, r, 68, fmul(s, side_panels_get(ctx, r, 104, self)), self);
            s32 n = SpriteOwner::count.get(ctx, owner3);
            // Grows with the record's place: four records get 0.0625, 0.125, 0.1875 and 0.25.
            side_panels_set(ctx, r, 148, fmul(fdiv(cvt_s_w(k + 1), cvt_s_w(n)), 0.25f), self);
        }
        vcall(ctx, owner3, 0, 180, self);
    } else {
        call(ctx, func_0017A030, self, d, 1u, 4u);
    }

    u32 rec = CursorGraph::records.get(ctx, graph) + SlotRecord::size * (u32)cell;
    s32 id = SlotRecord::id.get(ctx, rec);
    // Two frames per id from 46 on: id 10 gives 66 and 67. A negative id counts as 44, whose 134
    // goes to the second label alone, as does 135 for a locked cell.
    if (id < 0) id = 44;
    s32 f = 46 + 2 * id;
    u32 side_index = SelectSide::index.get(ctx, d);
    u32 p = SelectSide::set_up.get(ctx, d) == 1 ? 141 + side_index : 143;
    u32 records0 = SpriteOwner::records.get(ctx, owner0);
    st<u32>(ctx, records0 + 188, select_side_frames(ctx, d) + 64 * p);

    if (SlotRecord::state.get(ctx, rec) == SlotRecord::locked) {
        vcall(ctx, owner0, 0, SpriteOwner::slot_hide, self, 1u, 1u);
        f = 135;
    } else if (f == 134) {
        vcall(ctx, owner0, 0, SpriteOwner::slot_hide, self, 1u, 1u);
    } else {
        st<s32>(ctx, side_panels_label_first, f);
        vcall(ctx, owner0, 0, SpriteOwner::slot_hide, self, 0u, 1u);
        call(ctx, func_0030F550, self, owner0, 4u, 1u, 0u);
        call(ctx, func_0030F310, self, owner0, 1u);
        u32 r1 = records0 + side_panels_record_size;
        // Side 1 is aligned by its right edge: a picture 40 wide goes to 52 - 40 = 12. The width
        // is read after the calls above, from the entry the record points at by then.
        f32 x = side_index == 0 ? 10.0f : fsub(52.0f, cvt_s_w(ld<u16>(ctx, ld<u32>(ctx, r1 + 188) + 52)));
        side_panels_set(ctx, r1, 124, x, self);
        f += 1;
    }
    st<s32>(ctx, side_panels_label_second, f);
    call(ctx, func_0030F550, self, owner0, 5u, 2u, 0u);
    call(ctx, func_0030F310, self, owner0, 2u);
    u32 r2 = records0 + 2 * side_panels_record_size;
    f32 x = side_index == 0 ? 2.0f : fsub(44.0f, cvt_s_w(ld<u16>(ctx, ld<u32>(ctx, r2 + 188) + 52)));
    side_panels_set(ctx, r2, 124, x, self);
    vcall(ctx, owner0, 0, 180, self);
}

}  // namespace guest
