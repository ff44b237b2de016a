// One player's side of the select: its set-up (visibility groups, strip pieces, sprite owners and
// their records), the visibility switch and the draw-list attach.
#include "guest/character_select/character_select.h"
#include "port/hooks.h"

namespace guest {

// Sets up and controls the pieces and sprite owners of one side. The set-up allocates 70 strip
// pieces and four owners and fills the owners from record tables chosen by the side's index; the
// attach step then puts the pieces into the view's draw lists and gives the owners their draw
// target. Visibility is kept as one byte per group plus a side-wide flag, with non-zero meaning
// hidden: group 0 stands for the pieces and groups 1 to 4 for owners 0 to 3. The side's index,
// graph and loader must be filled in before the set-up reads them.
GUEST_DECLARE(func_00102580);     // array new
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw-entry readiness: 1 when in a draw list
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // sprite owner set-up
GUEST_DECLARE_EU(func_002B0FA0);  // blend packet set-up
GUEST_DECLARE_EU(func_00179A30);
GUEST_DECLARE2(func_00179D80, 0x00179D80, 0x0017AC70);

// Each array block has 16 extra bytes in front of its elements. With 544-byte pieces that makes 16
// + 70 * 544 = 38096.
constexpr u32 select_side_piece_bytes = 16 + 70 * StripPiece::size;  // 38096
constexpr u32 select_side_owner_bytes = 16 + 4 * SpriteOwner::size;
constexpr u32 select_side_colour_bytes = 16 + 4 * 16;

// The value in ra reaches the allocator as the call's return address, while self only names the
// function in the error message.
static u32 select_side_alloc(GuestContext* ctx, u32 bytes, u32 ra, u32 self) {
    u32 block = call(ctx, func_00100530, ra, bytes);
    if (block == 0) fatal(ctx, "select side set-up (func_%08X): no memory for a %u-byte array", self, bytes);
    return block;
}

static u32 select_side_owner(GuestContext* ctx, u32 side, u32 k) {
    return SelectSide::sprite_owners.get(ctx, side) + SpriteOwner::size * k;
}

// The frame table of the cursor's current cell, once its file has been read; else 0.
static u32 select_side_cell_frames(GuestContext* ctx, u32 side, u32 self) {
    u32 cursor = CursorGraph::cursor.get(ctx, SelectSide::graph.get(ctx, side));
    s32 cell = (s16)vcall(ctx, cursor, 8, 20, self);
    u32 loader = SelectSide::loader.get(ctx, side);
    // The loader keeps two tables indexed by cell: 4-byte words at +120 that stay 0 until the file
    // is read, and 8-byte entries at +124 that begin with the frame table. Cell 3 tests byte
    // offset 12 of the first and reads offset 24 of the second.
    if (ld<u32>(ctx, ld<u32>(ctx, loader + 120) + 4 * (u32)cell) == 0) return 0;
    return ld<u32>(ctx, ld<u32>(ctx, loader + 124) + 8 * (u32)cell);
}

// A sprite record table of the select (guest data of the disc) whose Japanese address no
// description gives.
static u32 select_side_records(GuestContext* ctx, u32 eu) { return eu_data(ctx, eu, "a sprite record table of the select side"); }

// Four white colours in the first record of an owner, marked as its own colours.
static void select_side_colours(GuestContext* ctx, u32 owner, u32 self) {
    u32 block = select_side_alloc(ctx, select_side_colour_bytes, self, self);
    u32 colours = call(ctx, func_00102580, self, block, 0x0014B060u, 0u, 16u, 4u);
    // Four colours of four floats each make 16 values, which fill the 64 bytes after the block's
    // first 16.
    for (u32 i = 0; i < 16; ++i) {
        poll(ctx);
        st_f(ctx, colours + 4 * i, 1.0f);
    }
    u32 record = SpriteOwner::records.get(ctx, owner);
    st<u32>(ctx, record + 280, colours);
    // The bit is added with OR so that the record's other flags survive. The owner must have been
    // set up already, or there would be no record to write to.
    st<u32>(ctx, record + 268, ld<u32>(ctx, record + 268) | 0x100);
}

GUEST_FUNCTION2(0x0017B580, 0x40, 0x0017C470, 0x40, func_0017B580) {
    u32 d = arg<0>(ctx);
    SelectSide::step.set(ctx, d, 0);
    static constexpr u32 cleared[] = {12, 16, 20, 24, 28, 32, 40, 60, 64, 68, 72};
    for (u32 at : cleared) {  // no poll: a fixed list
        st<u32>(ctx, d + at, 0);
    }
    ret(ctx, d);
}

// The Japanese copy (0x17C050, the European size) passes piece constructors whose Japanese
// addresses are not given: it stops there.
GUEST_FUNCTION2(0x0017B160, 0x420, 0x0017C050, 0x420, func_0017B160) {
    u32 d = arg<0>(ctx);
    // The count must match the five bytes allocated on the next line, since the loop below and the
    // range check in func_0017A030 both rely on it.
    SelectSide::group_count.set(ctx, d, 5);
    SelectSide::visibility.set(ctx, d, select_side_alloc(ctx, 5, self, self));
    for (s32 i = 0; i < SelectSide::group_count.get(ctx, d); ++i) {
        poll(ctx);
        st<u8>(ctx, SelectSide::visibility.get(ctx, d) + (u32)i, 0);
    }
    SelectSide::hide_all.set(ctx, d, 0);
    SelectSide::changed.set(ctx, d, 0);
    SelectSide::set_up.set(ctx, d, 1);
    // The runtime's wide select widens this array at these two return addresses (each release's own).
    u32 block = call(ctx, func_00100530, rel(0x0017B1D0u, 0x0017C0C0u), select_side_piece_bytes);
    if (block == 0) fatal(ctx, "select side set-up (func_0017B160): no memory for a %u-byte piece array", select_side_piece_bytes);
    u32 ctor = StripPiece::ctor(ctx);
    // The helper builds all 70 pieces in place and gets the destructor as well; select_scene.cpp
    // names the same one when it deletes the array.
    SelectSide::pieces.set(ctx, d, call(ctx, func_00102580, rel(0x0017B1F8u, 0x0017C0E8u), block, ctor, (u32)StripPiece::dtor, StripPiece::size, 70u));
    block = select_side_alloc(ctx, select_side_owner_bytes, self, self);
    SelectSide::sprite_owners.set(ctx, d, call(ctx, func_00102580, self, block, (u32)SpriteOwner::ctor,
                                               (u32)SpriteOwner::dtor, SpriteOwner::size, 4u));

    bool second = SelectSide::index.get(ctx, d) != 0;
    call(ctx, func_0030FCB0, self, select_side_owner(ctx, d, 0), select_side_frames(ctx, d), (u32)SelectSide::owner_records,
         select_side_records(ctx, second ? 0x003E7DD0u : 0x003E7D90u), -1, 0.0f);
    // If the cell's file has not been read, the frame table passed here is 0. Owner 3 also has to
    // be set up before its record count is read further down.
    call(ctx, func_0030FCB0, self, select_side_owner(ctx, d, 3), select_side_cell_frames(ctx, d, self),
         select_side_records(ctx, 0x003E7D50u), select_side_records(ctx, second ? 0x003E7FA0u : 0x003E7E30u), -1, 0.0f);
    for (u32 k = 1; k <= 2; ++k) {
        poll(ctx);
        call(ctx, func_0030FCB0, self, select_side_owner(ctx, d, k), select_side_cell_frames(ctx, d, self),
             select_side_records(ctx, 0x003E7D50u), select_side_records(ctx, second ? 0x003E7F80u : 0x003E7E10u), -1, 0.0f);
        select_side_colours(ctx, select_side_owner(ctx, d, k), self);
    }
    // Both arrays get one 4-byte entry per record of owner 3, so a count of 6 gives 24 bytes each.
    u32 count = (u32)SpriteOwner::count.get(ctx, select_side_owner(ctx, d, 3));
    SelectSide::record_scales.set(ctx, d, call(ctx, func_00100530, self, 4 * count));
    SelectSide::record_words.set(ctx, d, call(ctx, func_00100530, self, 4 * count));
    call(ctx, func_00179A30, self, d);
    call(ctx, func_00179D80, self, d);

    u32 piece0 = select_side_piece(ctx, d, 0);
    // The scale method takes a guest address, so the four floats are built in a guest stack frame
    // and not in a host variable.
    Frame f(ctx, 0x20);
    u32 scale = f.at(0);
    st_f(ctx, scale + 0, 1.6500001f);
    st_f(ctx, scale + 4, 1.1000006f);
    st_f(ctx, scale + 8, 1.0f);
    st_f(ctx, scale + 12, 1.0f);
    vcall(ctx, piece0, 80, SelectPiece::slot_scale, self, scale);
    u32 blend = ld<u32>(ctx, piece0 + 4) + SelectPiece::node_blend;
    call(ctx, func_002B0FA0, self, blend, 0u, 2u, 0u, 1u, 0u);
    vcall(ctx, blend, 8, 12, self);
}

static void select_side_set_piece_hidden(GuestContext* ctx, u32 piece, u32 hidden, u32 self) {
    vcall(ctx, StripPiece::root.get(ctx, piece), 16, SelectPiece::root_slot_hidden, self, hidden);
}

// Either flag is enough to hide a group. With hide_all 0 and the group's byte 1 the answer is
// still hidden, so showing the whole side does not reveal a group that was hidden on its own.
static u32 select_side_group_hidden(GuestContext* ctx, u32 d, u32 group) {
    return SelectSide::hide_all.get(ctx, d) != 0 || ld<u8>(ctx, SelectSide::visibility.get(ctx, d) + group) != 0;
}

GUEST_FUNCTION2(0x0017A030, 0x1B0, 0x0017AF20, 0x1B0, func_0017A030) {
    csel_visibility_hook(ctx);
    u32 d = arg<0>(ctx);
    u8 flag = (u8)arg<1>(ctx);
    s32 group = arg<2, s32>(ctx);
    // A negative group means the whole side. Only hide_all changes; the group bytes keep their
    // values, and the state of every piece and owner is then worked out again from both.
    if (group < 0) {
        SelectSide::hide_all.set(ctx, d, flag);
        if (SelectSide::pieces.get(ctx, d) != 0) {
            for (u32 i = 0; i < SelectSide::pieces_guest; ++i) {
                poll(ctx);
                select_side_set_piece_hidden(ctx, select_side_piece(ctx, d, i), select_side_group_hidden(ctx, d, 0), self);
            }
        }
        if (SelectSide::sprite_owners.get(ctx, d) != 0) {
            for (u32 k = 0; k < SelectSide::owner_count; ++k) {
                poll(ctx);
                // Group 0 belongs to the pieces, so owner k answers to group k + 1.
                vcall(ctx, select_side_owner(ctx, d, k), 0, SpriteOwner::slot_hide, self,
                      select_side_group_hidden(ctx, d, k + 1), -1);
            }
        }
        return;
    }
    // A group beyond the five is logged once and left alone.
    if (group >= SelectSide::group_count.get(ctx, d)) {
        // The flag is static, so the single log line is shared by both sides and all later calls.
        static bool logged;
        if (!logged) log_line("guest", "select side visibility: group %d of %d; ignored", group, SelectSide::group_count.get(ctx, d));
        logged = true;
        return;
    }
    // The byte is stored before the arrays are tested, so the choice is remembered even when there
    // is nothing to switch yet.
    st<u8>(ctx, SelectSide::visibility.get(ctx, d) + (u32)group, flag);
    if (group == 0) {
        if (SelectSide::pieces.get(ctx, d) == 0) return;
        u32 hidden = select_side_group_hidden(ctx, d, 0);
        u32 piece0 = select_side_piece(ctx, d, 0);
        // Unlike the side-wide case, this switches piece 0 alone, and only once it is in a draw
        // list.
        if (call(ctx, func_001419B0, self, StripPiece::root.get(ctx, piece0)) == 1)
            select_side_set_piece_hidden(ctx, piece0, hidden, self);
    } else if (SelectSide::sprite_owners.get(ctx, d) != 0) {
        vcall(ctx, select_side_owner(ctx, d, (u32)group - 1), 0, SpriteOwner::slot_hide, self,
              select_side_group_hidden(ctx, d, (u32)group), -1);
    }
}

// Adds a piece to the view's draw list of a layer.
static void select_side_attach(GuestContext* ctx, u32 d, u32 piece, u32 layer, u32 self) {
    u32 list = vcall(ctx, SelectSide::view.get(ctx, d), 176, 80, self, layer);
    vcall(ctx, piece, 80, SelectPiece::slot_attach, self, list);
}

static bool select_side_listed(GuestContext* ctx, u32 piece, u32 self) {
    return call(ctx, func_001419B0, self, StripPiece::root.get(ctx, piece)) == 1;
}

// Can be called again without listing a piece twice, because pieces already in a draw list are
// skipped. It does hide the pieces from 25 on each time.
GUEST_FUNCTION2(0x0017A1E0, 0x1D0, 0x0017B0D0, 0x1D0, func_0017A1E0) {
    csel_strip_hook_a(ctx);
    u32 d = arg<0>(ctx);
    // A side whose piece or owner array could not be allocated skips those.
    if (SelectSide::pieces.get(ctx, d) != 0) {
        u32 piece0 = select_side_piece(ctx, d, 0);
        if (!select_side_listed(ctx, piece0, self)) select_side_attach(ctx, d, piece0, 3, self);
        for (u32 k = 0; k < 12; ++k) {
            poll(ctx);
            // Pieces go in pairs, 1 with 13 up to 12 with 24. Only the first of a pair is tested,
            // so the two must always be attached together.
            if (select_side_listed(ctx, select_side_piece(ctx, d, 1 + k), self)) continue;
            select_side_attach(ctx, d, select_side_piece(ctx, d, 1 + k), 1, self);
            select_side_attach(ctx, d, select_side_piece(ctx, d, 13 + k), 1, self);
        }
        for (u32 i = 25; i < SelectSide::pieces_guest; ++i) {
            poll(ctx);
            u32 piece = select_side_piece(ctx, d, i);
            // These pieces are hidden directly, whatever group 0 says, and before they are
            // attached, so they enter the list already hidden.
            select_side_set_piece_hidden(ctx, piece, 1, self);
            if (!select_side_listed(ctx, piece, self)) select_side_attach(ctx, d, piece, 0, self);
        }
    }
    if (SelectSide::sprite_owners.get(ctx, d) != 0) {
        u32 target = ld<u32>(ctx, system_object(ctx) + 8);
        for (u32 k = 0; k < SelectSide::owner_count; ++k) {
            poll(ctx);
            // A missing target is passed on as 0; adding 672 to it would produce an address that
            // looks valid.
            vcall(ctx, select_side_owner(ctx, d, k), 0, SpriteOwner::slot_draw_target, self, target != 0 ? target + 672 : 0u);
        }
    }
}

}  // namespace guest
