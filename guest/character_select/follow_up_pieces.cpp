// The follow-up selection's object and its panel's pieces: the task's constructor, its resource
// holder's destructor, and the panel's carousel step, set-up layout, per-frame layout and
// visibility. The panel is a smaller strip than a side's (tiles 1.0 wide, five entries shown of
// eleven) and no runtime hook widens it.
#include "guest/character_select/character_select.h"
#include "guest/base_objects/base_object.h"

namespace guest {

GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject constructor
GUEST_DECLARE2(func_0031EFD0, 0x0031EFD0, 0x00323DA0);  // cursor graph: the cell some steps away
GUEST_DECLARE2(func_0031F0B0, 0x0031F0B0, 0x00323E80);  // cursor graph: the next cell
GUEST_DECLARE2(func_0031F200, 0x0031F200, 0x00323FD0);  // cursor graph: make a cell current
GUEST_DECLARE2(func_0031F3E0, 0x0031F3E0, 0x003241B0);  // cursor graph: the chosen record index
GUEST_DECLARE2(func_00313770, 0x00313770, 0x003185B0);  // play a sound entry

namespace {
constexpr u32 follow_pieces_frame_entry = 27;  // an entry that cannot be taken
constexpr u16 follow_pieces_left = 0x80, follow_pieces_right = 0x20;

// k is not checked here. Row tiles take 0 to 9 and entries start at first_entry, so each caller
// has to keep k below piece_count and call only once the pieces exist.
u32 follow_piece(GuestContext* ctx, u32 p, u32 k) { return FollowUpPanel::pieces.get(ctx, p) + StripPiece::size * k; }
// Follows two pointers: the word at +24 of the panel's resource holder, then the first word it
// points to. The holder must have its resources before the layout set-up runs.
u32 follow_frames(GuestContext* ctx, u32 p) { return ld<u32>(ctx, ld<u32>(ctx, FollowUpPanel::resources.get(ctx, p) + 24)); }
void follow_piece_hidden(GuestContext* ctx, u32 piece, u32 hidden, u32 self) {
    vcall(ctx, StripPiece::root.get(ctx, piece), 16, SelectPiece::root_slot_hidden, self, hidden);
}

// The entry piece of a record id: 10 + id, the last one for a negative id; an id past the strip is
// logged once and gives none.
bool follow_entry_piece(s32 id, u32& k) {
    // Id 3 gives piece 13. A large positive id stays large after the cast, so the bound check
    // below rejects it instead of indexing past the strip.
    k = id < 0 ? FollowUpPanel::piece_count - 1 : FollowUpPanel::first_entry + (u32)id;
    if (k < FollowUpPanel::piece_count) return true;
    static bool logged;
    if (!logged) log_line("guest", "follow-up panel: record id %d names no piece; ignored", id);
    logged = true;
    return false;
}

// The cell number is used directly as the record index, which relies on the graph keeping cells
// and records in the same order.
s32 follow_record_id(GuestContext* ctx, u32 p, u32 cell) {
    return SlotRecord::id.get(ctx, CursorGraph::records.get(ctx, FollowUpPanel::graph.get(ctx, p)) + SlotRecord::size * cell);
}

// The graph moves to the new cell at once. The returned -1.0 or 1.0 is added to the scroll by the
// caller, so the strip is first drawn one tile off, where it stood before the move, and then
// slides to rest.
f32 follow_move(GuestContext* ctx, u32 p, s32 dir, u32 self) {
    u32 graph = FollowUpPanel::graph.get(ctx, p);
    u32 cell = call(ctx, func_0031EFD0, self, graph, dir);
    call(ctx, func_0031F200, self, graph, cell);
    call(ctx, func_00313770, self, FollowUpPanel::sound_player.get(ctx, p), 1u, 3u, 127u, 64u);
    return dir < 0 ? -1.0f : 1.0f;
}
}  // namespace

// The holder's own table goes back in first, so the teardown starts from this class before the
// base levels run, as in a C++ destructor chain.
void select_holder_teardown(GuestContext* ctx, u32 holder, u32 self) {
    st<u32>(ctx, holder + 8, FollowUpSelect::vt_holder);
    base_object_levels_destroy(ctx, holder, self);
}

// Builds the task in C++ order: the Task base first, then this class's three tables over it, then
// the members. Nothing is allocated for the panel here; the task's first states do that.
GUEST_FUNCTION2(0x0017CE10, 0xD0, 0x0017DD50, 0xD0, func_0017CE10) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0013A040, self, t, 1536u);
    Task::vtable.set(ctx, t, FollowUpSelect::vt_main);
    Task::vt_items.set(ctx, t, FollowUpSelect::vt_items);
    Task::vt_links.set(ctx, t, FollowUpSelect::vt_links);
    // The base table is stored and then replaced by vt_result two lines below, as base and derived
    // constructors do in turn. The later store is the one that must remain.
    st<u32>(ctx, t + 64, ChoicePair::vt_base);
    FollowUpSelect::result_flags.set(ctx, t, 0);
    st<u32>(ctx, t + 64, FollowUpSelect::vt_result);
    FollowUpSelect::value.set(ctx, t, 0);
    st_f(ctx, t + 84, 0.0f);
    st_f(ctx, t + 80, 0.0f);
    FollowUpSelect::repeat_delay.set(ctx, t, 15.0f);
    FollowUpSelect::repeat_interval.set(ctx, t, SelectScene::repeat_interval_bits);
    call(ctx, func_00321210, self, t + FollowUpSelect::holder);
    st<u32>(ctx, t + FollowUpSelect::holder + 8, FollowUpSelect::vt_holder);
    CursorGraph::cells.set(ctx, t + FollowUpSelect::graph, 0);
    CursorGraph::cursor.set(ctx, t + FollowUpSelect::graph, 0);
    // These zeros carry meaning. A zero panel makes the per-frame update skip the panel, zero
    // packets and view make the first state create them, and the owned bits record which of them
    // it created.
    FollowUpSelect::panel.set(ctx, t, 0);
    FollowUpSelect::packets.set(ctx, t, 0);
    FollowUpSelect::view.set(ctx, t, 0);
    FollowUpSelect::owned.set(ctx, t, 0);
    FollowUpSelect::accepted.set(ctx, t, 0);
    // A negative port means that either pad may choose; follow_choose then merges the two pads'
    // words.
    FollowUpSelect::port.set(ctx, t, -1);
    ret(ctx, t);
}

// A null holder is passed over and returned as null. The memory is freed only if the flags ask for
// it, and the returned address is then no longer usable.
GUEST_FUNCTION_EU(0x0017CEE0, 0xA0, func_0017CEE0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        select_holder_teardown(ctx, o, self);
        if (select_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

// Moves the carousel by at most one entry per call. At rest it takes a new direction; during a
// slide it eases the scroll to 0 and, on arrival, goes straight on if the same direction is still
// given.
GUEST_FUNCTION2(0x0017CF80, 0x240, 0x0017DEC0, 0x240, func_0017CF80) {
    u32 p = arg<0>(ctx);
    u16 bits = (u16)arg<1>(ctx);
    // The mark lasts until the panel's per-frame update clears it at its end.
    FollowUpPanel::changed.set(ctx, p, (u8)arg<2>(ctx));
    f32 dt = ld_f(ctx, default_draw_step), s = 0.0f;
    f32 scroll = FollowUpPanel::scroll.get(ctx, p);
    if (scroll == 0.0f) {
        // Once a record has been chosen the strip takes no new move. The test sits in the resting
        // branch only, so a slide already under way still finishes.
        if ((s32)call(ctx, func_0031F3E0, self, FollowUpPanel::graph.get(ctx, p)) >= 0) return;
        if (bits & follow_pieces_left) s = follow_move(ctx, p, -1, self);
        else if (bits & follow_pieces_right) s = follow_move(ctx, p, 1, self);
    } else {
        FollowUpPanel::settled.set(ctx, p, -1);
        // A tile is 1.0 wide, so with a step of 1.0 a slide takes four calls: -1.0, -0.75, -0.5,
        // -0.25, 0.
        f32 step = fmul(0.25f, dt);
        // A negative scroll comes from a move to the left and rises to 0; a positive one comes
        // from the right and falls. Only the bit of the slide's own direction is looked at on
        // arrival, so a reversal has to wait for the next call at rest.
        if (scroll <= 0.0f) {
            scroll = fadd(scroll, step);
            if (scroll >= 0.0f) {
                // Any overshoot is dropped, so rounding or a long step can't build up an offset
                // between strip and graph.
                scroll = 0.0f;
                FollowUpPanel::scroll.set(ctx, p, scroll);
                if (bits & follow_pieces_left) s = follow_move(ctx, p, -1, self);
            }
        } else {
            scroll = fsub(scroll, step);
            if (scroll <= 0.0f) {
                scroll = 0.0f;
                FollowUpPanel::scroll.set(ctx, p, scroll);
                if (bits & follow_pieces_right) s = follow_move(ctx, p, 1, self);
            }
        }
        FollowUpPanel::scroll.set(ctx, p, scroll);
    }
    // s is 0 unless a move was made. Holding left on arrival gives 0 + -1.0, so the next slide
    // starts in the same call, without a frame at rest.
    FollowUpPanel::scroll.set(ctx, p, fadd(FollowUpPanel::scroll.get(ctx, p), s));
}

// Pieces 0 to 4 form one row and 5 to 9 the other. They have the same scale and differ only in
// frame, 1 or 2; their positions come from func_0017D4D0.
GUEST_FUNCTION_EU(0x0017D640, 0x140, func_0017D640) {
    u32 p = arg<0>(ctx);
    u32 frames = follow_frames(ctx, p);
    for (u32 k = 0; k < 5; ++k) {
        poll(ctx);
        strip_piece_scale(ctx, follow_piece(ctx, p, k), 1.0f, 0.06666667f, self);
        strip_piece_frame_in(ctx, frames, follow_piece(ctx, p, k), 1, self);
        strip_piece_scale(ctx, follow_piece(ctx, p, k + 5), 1.0f, 0.06666667f, self);
        strip_piece_frame_in(ctx, frames, follow_piece(ctx, p, k + 5), 2, self);
    }
}

GUEST_FUNCTION_EU(0x0017D320, 0x1B0, func_0017D320) {
    u32 p = arg<0>(ctx);
    u32 frames = follow_frames(ctx, p);
    for (u32 k = 0; k < 11; ++k) {
        poll(ctx);
        u32 piece = follow_piece(ctx, p, FollowUpPanel::first_entry + k);
        strip_piece_scale(ctx, piece, 1.0f, 0.75f, self);
        // The eleven entries take frames 16 to 26 in piece order; 27, the next one, is kept for
        // entries that can't be taken.
        strip_piece_frame_in(ctx, frames, piece, 16 + k, self);
    }
    u32 records = CursorGraph::records.get(ctx, FollowUpPanel::graph.get(ctx, p));
    for (u32 k = 0; k < 11; ++k) {
        poll(ctx);
        u32 rec = records + SlotRecord::size * k;
        // This pass must come after the first, since it overwrites the normal frame of the blocked
        // entries.
        if (SlotRecord::state.get(ctx, rec) == SlotRecord::available) continue;
        s32 id = SlotRecord::id.get(ctx, rec);
        u32 piece_k = 0;
        // A negative id falls back on the record's own index instead of the last piece: a negative
        // id in record 10 gives piece 20.
        if (!follow_entry_piece(id < 0 ? (s32)k : id, piece_k)) continue;
        strip_piece_frame_in(ctx, frames, follow_piece(ctx, p, piece_k), follow_pieces_frame_entry, self);
    }
}

GUEST_FUNCTION_EU(0x0017D4D0, 0x170, func_0017D4D0) {
    u32 p = arg<0>(ctx);
    f32 offset = arg_f<0>(ctx);
    const f32 rows_y[2] = {-0.44166666f, 0.375f};
    for (u32 row = 0; row < 2; ++row) {
        poll(ctx);
        // Both start again for each row. With offset 0 the tiles stand at -2.5, -1.5, -0.5, 0.5
        // and 1.5, and z grows by 0.0001 per tile so that neighbours never share a depth.
        f32 x = fsub(offset, 2.5f), z = -0.01f;
        for (u32 k = 0; k < 5; ++k) {
            poll(ctx);
            strip_piece_place(ctx, follow_piece(ctx, p, 5 * row + k), x, rows_y[row], z, self);
            x = fadd(x, 1.0f);
            z = fadd(z, 0.0001f);
        }
    }
}

GUEST_FUNCTION_EU(0x0017D1C0, 0x160, func_0017D1C0) {
    u32 p = arg<0>(ctx);
    f32 offset = arg_f<0>(ctx);
    // All entries are hidden first, because those shown by the last call may have left the five
    // visible places.
    for (u32 k = FollowUpPanel::first_entry; k < FollowUpPanel::piece_count; ++k) {
        poll(ctx);
        follow_piece_hidden(ctx, follow_piece(ctx, p, k), 1, self);
    }
    u32 graph = FollowUpPanel::graph.get(ctx, p);
    // Starting two steps back puts the current cell third, at x = -0.5 when the offset is 0.
    u32 cell = call(ctx, func_0031EFD0, self, graph, -2);
    f32 x = fsub(offset, 2.5f);
    for (u32 i = 0; i < 5; ++i) {
        poll(ctx);
        u32 k = 0;
        if (follow_entry_piece(follow_record_id(ctx, p, cell), k)) {
            u32 piece = follow_piece(ctx, p, k);
            strip_piece_place(ctx, piece, x, -0.375f, 0.0f, self);
            follow_piece_hidden(ctx, piece, 0, self);
        }
        // The cell and x advance even if the record named no piece, so a bad id leaves a gap and
        // doesn't shift its neighbours.
        cell = call(ctx, func_0031F0B0, self, graph, cell);
        x = fadd(x, 1.0f);
    }
}

GUEST_FUNCTION_EU(0x0017D780, 0x130, func_0017D780) {
    u32 p = arg<0>(ctx);
    u8 flag = (u8)arg<1>(ctx);
    s32 group = arg<2, s32>(ctx);
    u32 groups = FollowUpPanel::groups.get(ctx, p), owner = FollowUpPanel::owner.get(ctx, p);
    // A negative group addresses the whole panel and is remembered in hide_all; otherwise the flag
    // belongs to one group.
    if (group < 0) {
        FollowUpPanel::hide_all.set(ctx, p, flag);
        // Clearing hide_all doesn't show a group whose own flag still hides it: flag 0 with group
        // 0's byte at 1 gives hidden = 1.
        u32 hidden = (flag != 0 || ld<u8>(ctx, groups) != 0) ? 1 : 0;
        if (FollowUpPanel::pieces.get(ctx, p) != 0) {
            for (u32 k = 0; k < FollowUpPanel::piece_count; ++k) {
                poll(ctx);
                follow_piece_hidden(ctx, follow_piece(ctx, p, k), hidden, self);
            }
        }
        vcall(ctx, owner, 0, SpriteOwner::slot_hide, self, hidden, -1);
        return;
    }
    // Only group 0 exists (the pieces and the one owner); any other is logged once and left alone.
    if (group >= FollowUpPanel::group_count.get(ctx, p)) {
        static bool logged;
        if (!logged) log_line("guest", "follow-up panel visibility: group %d of %d; ignored", group, FollowUpPanel::group_count.get(ctx, p));
        logged = true;
        return;
    }
    // The group's flag is kept even while hide_all is set, so it takes effect later when the whole
    // panel is shown again. Only the group's owner is told here; the pieces keep their state,
    // which lets the strip slide in while the owner is hidden.
    st<u8>(ctx, groups + (u32)group, flag);
    u32 hidden = (FollowUpPanel::hide_all.get(ctx, p) != 0 || flag != 0) ? 1 : 0;
    vcall(ctx, owner + SpriteOwner::size * (u32)group, 0, SpriteOwner::slot_hide, self, hidden, -1);
}

}  // namespace guest
