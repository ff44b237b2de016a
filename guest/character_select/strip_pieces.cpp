// The layout of a side's strip pieces: scale, frame and quad of every piece at set-up, and every
// frame the positions of the two strip rows and of the highlight. The runtime's wide select lays
// out pieces 70 to 89 beside this code, which only touches pieces 0 to 69.
#include "guest/character_select/character_select.h"
#include "port/hooks.h"

namespace guest {

GUEST_DECLARE2(func_0014EE30, 0x0014EE30, 0x0014F730);  // take a sprite frame
GUEST_DECLARE2(func_0030D620, 0x0030D620, 0x00312520);  // rebuild a piece's quad
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node and its children dirty
GUEST_DECLARE2(func_0031F3E0, 0x0031F3E0, 0x003241B0);  // the cursor graph's current record index

constexpr u32 strip_frame_lower = 139, strip_frame_upper = 140, strip_frame_locked = 45;
constexpr u32 strip_highlight_frames = 0x004FF858;
constexpr f32 strip_tile = 1.1f, strip_first_x = 6.6000004f;

void strip_piece_frame(GuestContext* ctx, u32 side, u32 piece, u32 frame, u32 self) {
    strip_piece_frame_in(ctx, select_side_frames(ctx, side), piece, frame, self);
}

void strip_piece_frame_in(GuestContext* ctx, u32 frames, u32 piece, u32 frame, u32 self) {
    u32 entry = frames + 64 * frame;
    StripPiece::picture.set(ctx, piece, entry);
    call(ctx, func_0014EE30, self, entry);
    st<u32>(ctx, StripPiece::colour.get(ctx, piece) + 32, ld<u32>(ctx, entry + 16));
    call(ctx, func_0030D620, self, piece);
}

void strip_piece_scale(GuestContext* ctx, u32 piece, f32 x, f32 y, u32 self) {
    Frame f(ctx, 0x20);
    u32 v = f.at(0);
    st_f(ctx, v + 0, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, 1.0f);
    st_f(ctx, v + 12, 1.0f);
    vcall(ctx, piece, 80, SelectPiece::slot_scale, self, v);
}

void strip_piece_place(GuestContext* ctx, u32 piece, f32 x, f32 y, f32 z, u32 self) {
    u32 node = StripPiece::stream.get(ctx, piece);
    u32 at = node + SelectPiece::node_position;
    st_f(ctx, at + 0, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, 1.0f);
    st<u32>(ctx, node + SelectPiece::node_flags, ld<u32>(ctx, node + SelectPiece::node_flags) | 1);
    call(ctx, func_002A1E20, self, node);
}

GUEST_FUNCTION_EU(0x00179A30, 0x80, func_00179A30) {
    u32 d = arg<0>(ctx);
    for (u32 k = 0; k < 45; ++k) {
        poll(ctx);
        u32 piece = select_side_piece(ctx, d, 25 + k);
        strip_piece_scale(ctx, piece, 1.1f, 0.7333337f, self);
        strip_piece_frame(ctx, d, piece, k, self);
    }
    // A cell that cannot be chosen shows the locked frame, on the piece its id names.
    u32 records = CursorGraph::records.get(ctx, SelectSide::graph.get(ctx, d));
    for (u32 k = 0; k < 45; ++k) {
        poll(ctx);
        u32 rec = records + SlotRecord::size * k;
        if (SlotRecord::state.get(ctx, rec) == SlotRecord::available) continue;
        s32 id = SlotRecord::id.get(ctx, rec);
        u32 target = id < 0 ? 25 + k : 25 + (u32)id;
        if (target >= SelectSide::pieces_guest) {
            static bool logged;
            if (!logged) log_line("guest", "select strip: cell %u names piece %u of %u; ignored", k, target, SelectSide::pieces_guest);
            logged = true;
            continue;
        }
        strip_piece_frame(ctx, d, select_side_piece(ctx, d, target), strip_frame_locked, self);
    }
}

// The Japanese copies of the three functions the wide select hooks lie 0xEF0 higher (the hooks'
// sites); each keeps its European size, as the Japanese copies beside them do.
GUEST_FUNCTION2(0x00179D80, 0x150, 0x0017AC70, 0x150, func_00179D80) {
    csel_layout_hook(ctx);
    u32 d = arg<0>(ctx);
    for (u32 k = 0; k < 12; ++k) {
        poll(ctx);
        u32 lower = select_side_piece(ctx, d, 1 + k), upper = select_side_piece(ctx, d, 13 + k);
        strip_piece_scale(ctx, lower, 1.1f, 0.18333371f, self);
        strip_piece_frame(ctx, d, lower, strip_frame_lower, self);
        strip_piece_scale(ctx, upper, 1.1f, 0.18333371f, self);
        strip_piece_frame(ctx, d, upper, strip_frame_upper, self);
    }
}

GUEST_FUNCTION2(0x001798C0, 0x170, 0x0017A7B0, 0x170, func_001798C0) { csel_side_hook(ctx); }

GUEST_FUNCTION2(0x00179BF0, 0x190, 0x0017AAE0, 0x190, func_00179BF0) {
    csel_pieces_hook(ctx);
    u32 d = arg<0>(ctx);
    f32 offset = arg_f<0>(ctx);
    const f32 rows_y[2] = {-0.55000055f, 0.36666685f};
    for (u32 row = 0; row < 2; ++row) {
        poll(ctx);
        f32 x = fsub(offset, strip_first_x), z = -0.01f;
        for (u32 k = 0; k < 12; ++k) {
            poll(ctx);
            strip_piece_place(ctx, select_side_piece(ctx, d, 1 + 12 * row + k), x, rows_y[row], z, self);
            x = fadd(x, strip_tile);
            z = fadd(z, 0.0001f);
        }
    }
}

GUEST_FUNCTION_EU(0x00179ED0, 0x160, func_00179ED0) {
    u32 d = arg<0>(ctx);
    u32 n = SelectSide::set_up.get(ctx, d) == 0 ? 2 : SelectSide::index.get(ctx, d);
    if (n > 2) n = 2;  // the table holds three frame numbers
    u32 piece0 = select_side_piece(ctx, d, 0);
    strip_piece_frame(ctx, d, piece0, ld<u16>(ctx, strip_highlight_frames + 2 * n), self);
    f32 x = SelectSide::index.get(ctx, d) == 0 ? fsub(1.6500001f, 0.82500005f) : fsub(-1.6500001f, 0.82500005f);
    strip_piece_place(ctx, piece0, x, -0.5500003f, -0.02f, self);
    bool still = SelectSide::changed.get(ctx, d) == 0 &&
                 (s32)call(ctx, func_0031F3E0, self, SelectSide::graph.get(ctx, d)) < 0;
    st_f(ctx, StripPiece::colour.get(ctx, piece0) + 12, still ? 1.0f : SelectSide::highlight_alpha.get(ctx, d));
}

}  // namespace guest
