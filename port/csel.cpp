// Character select in widescreen: 90 strip pieces instead of 70, the 20 extra ones extending
// both rows beyond the edges of the 4:3 picture.
#include "port/hooks.h"
#include "port/port_internal.h"
#include "port/select_screen.h"
#include "runtime/functions.h"
#include "runtime/guest.h"
#include "runtime/log.h"
#include "runtime/release.h"

using guest::call_ptr;
using guest::reg;
using guest::set_reg;

namespace {

constexpr u32 PIECE_SIZE = 544;
constexpr u32 PIECES = 70;
constexpr u32 WIDE_PIECES = 90;
// Bytes ahead of the first piece; csel_side_array finds the piece count 12 bytes before the array,
// so 4 bytes into this header.
constexpr u32 ARRAY_HEADER = 16;
constexpr u32 EXTRA_LOW = 70;   // pieces 70-79: the lower row's extension
constexpr u32 EXTRA_HIGH = 80;  // pieces 80-89: the upper row's
constexpr u32 PATH_FIRST = 25;  // pieces 25-69 lie along the cursor graph
constexpr u32 PATH_LAST = 69;
constexpr u32 NO_INDEX_PIECE = 44;  // the piece a cursor node with a negative index stands for
constexpr u32 SLOT_INTO = 20;
constexpr u32 SLOT_OUT_OF = 24;

constexpr f32 SPACING = 1.1f;
// Six columns of SPACING, so column 6 stands at the scroll value itself and column 0 at -6.6 when
// the scroll is 0.
constexpr f32 ROW_START = 6.6000004f;
constexpr f32 SCROLL_LIMIT = 13.0f;
constexpr f32 EDGE = 0.5f;

namespace SelectSide {
constexpr guest::Field<u8, 2> first_side;
constexpr guest::Field<u32, 16> pieces;
constexpr guest::Field<u32, 40> group_flag;
constexpr guest::Field<u32, 60> view;
constexpr guest::Field<u32, 64> frames;
constexpr guest::Field<u32, 72> cursor_graph;
}  // namespace SelectSide
namespace StripPiece {
constexpr guest::Field<u32, 0> root;
constexpr guest::Field<u32, 4> node;
constexpr guest::Field<u32, 16> draw_record;
constexpr guest::Field<u32, 20> sprite_block;
constexpr guest::Field<u32, 80> class_table;
}  // namespace StripPiece
namespace Node {
constexpr guest::Field<u32, 140> flags;
constexpr guest::Field<f32, 192> x;
constexpr guest::Field<f32, 196> y;
constexpr guest::Field<u32, 200> z;
constexpr guest::Field<f32, 204> w;
}  // namespace Node

// The hidden state csel_visibility_hook last decided for a side, keyed by the side's guest
// address; side 0 marks a free entry.
struct SideFlag {
    u32 side;
    s32 hidden;
};
SideFlag g_side_flags[8];
// -1 until the environment has been asked, then 0 or 1.
s32 g_wide_select = -1;

KV_INLINE u32 piece_at(u32 array, u32 index) { return array + index * PIECE_SIZE; }

// Finds the side's entry or claims a free one, never answering null; when eight other sides hold
// the table, entry 0 is taken over.
SideFlag* side_flag(u32 side) {
    for (SideFlag& e : g_side_flags)
        if (e.side == side) return &e;
    for (SideFlag& e : g_side_flags)
        if (e.side == 0) {
            e.side = side;
            return &e;
        }
    g_side_flags[0].side = side;  // its flag stays
    return &g_side_flags[0];
}

void csel_piece_visibility(GuestContext* ctx, u32 piece, u32 hidden) {
    u32 root = StripPiece::root.get(ctx, piece);
    guest::vcall(ctx, root, 16, 28, 0, hidden);
}

// Takes z as the bits of a float, so callers convert with f2u or pass 0 for 0.0. The dirty call
// comes last, once the whole position is in guest memory.
void csel_piece_place(GuestContext* ctx, u32 node, f32 x, f32 y, u32 z_bits) {
    Node::x.set(ctx, node, x);
    Node::y.set(ctx, node, y);
    Node::z.set(ctx, node, z_bits);
    Node::w.set(ctx, node, 1.0f);
    Node::flags.set(ctx, node, Node::flags.get(ctx, node) | 1);
    call_ptr(ctx, g_release_addresses.node_mark_dirty_fn, 0, node, 0u);
}

// Calls the class-table entry `slot` on the extra pieces, each with the list that the side's view
// answers. These calls change guest registers, so both callers save the context and put it back.
void strip_pieces_side(GuestContext* ctx, u32 side, u32 array, u32 slot) {
    log_line("csel", "side %08X: %d new strip pieces %s the draw lists", side, 20, slot == SLOT_INTO ? "into" : "out of");
    for (u32 k = 0; k < 10; ++k) {
        u32 piece = piece_at(array, EXTRA_LOW + k);
        u32 ready = call_ptr(ctx, g_release_addresses.draw_entry_ready_fn, 0, StripPiece::root.get(ctx, piece), 0u);
        // Going in, only a pair whose answer is not 1 is handled; coming out, only one whose
        // answer is 1. The lower piece answers for its upper partner too, so the two must move
        // together.
        if ((slot == SLOT_OUT_OF) != (ready == 1)) continue;
        const u32 both[2] = {piece, piece_at(array, EXTRA_HIGH + k)};
        for (u32 p : both) {
            u32 view = SelectSide::view.get(ctx, side);
            u32 list = guest::vcall(ctx, view, 176, 80, 0, 1u);
            guest::vcall(ctx, p, StripPiece::class_table.offset, slot, 0, list);
        }
    }
}

KV_INLINE bool beyond_scroll(f32 b) { return b >= SCROLL_LIMIT || b <= -SCROLL_LIMIT; }

}  // namespace

// Asks the environment once and keeps the answer: only a value of 0 turns the wide strip off.
// Threads that race here store the same answer, so relaxed atomics are enough.
int wide_select_enabled() {
    s32 v = __atomic_load_n(&g_wide_select, __ATOMIC_RELAXED);
    if (v < 0) {
        int n = 0;
        v = port_env_int("KVORAN_WIDE_SELECT", &n) && n == 0 ? 0 : 1;
        __atomic_store_n(&g_wide_select, v, __ATOMIC_RELAXED);
    }
    return v;
}

// Answers the piece array only when its header counts 90 pieces, else 0. Hooks that touch pieces
// 70-89 go by this rather than by the switch, so a side built with 70 is not indexed past its end.
u32 csel_side_array(GuestContext* ctx, u32 side) {
    u32 array = SelectSide::pieces.get(ctx, side);
    if (array == 0 || ld<u32>(ctx, array - 12) != WIDE_PIECES) return 0;
    return array;
}

// Enlarges one allocation from 16 + 70 * 544 = 38096 bytes to 16 + 90 * 544 = 48976; the return
// address and the exact old size single out the call. It belongs with csel_arg_patch_b: 90 pieces
// in the smaller block would run past its end.
void csel_arg_patch_a(GuestContext* ctx) {
    if (reg(ctx, RA) == g_release_addresses.csel_ra_a && reg(ctx, A0) == ARRAY_HEADER + PIECES * PIECE_SIZE &&
        wide_select_enabled())
        set_reg(ctx, A0, ARRAY_HEADER + WIDE_PIECES * PIECE_SIZE);
}

void csel_arg_patch_b(GuestContext* ctx) {
    if (reg(ctx, RA) == g_release_addresses.csel_ra_b && reg(ctx, A3) == PIECE_SIZE && reg(ctx, T0) == PIECES &&
        wide_select_enabled())
        set_reg(ctx, T0, WIDE_PIECES);
}

void csel_layout_hook(GuestContext* ctx) {
    u32 side = reg(ctx, A0);
    u32 array = csel_side_array(ctx, side);
    if (!array) return;
    GuestContext saved = *ctx;
    // The callee reads the scale record through a guest address, so it is built on the guest
    // stack, 16 bytes above the lowered stack pointer. Restoring the saved context gives the 64
    // bytes back.
    set_reg(ctx, SP, reg(ctx, SP) - 64);
    u32 scale = reg(ctx, SP) + 16;
    const f32 record[4] = {1.1f, 0.18333371f, 1.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) st_f(ctx, scale + 4 * i, record[i]);
    u32 frames = ld<u32>(ctx, ld<u32>(ctx, SelectSide::frames.get(ctx, side) + 24));
    const struct {
        u32 first;
        u32 block;
    } groups[2] = {{EXTRA_LOW, frames + 139 * 64}, {EXTRA_HIGH, frames + 140 * 64}};
    for (const auto& g : groups) {
        for (u32 k = 0; k < 10; ++k) {
            u32 piece = piece_at(array, g.first + k);
            guest::vcall(ctx, piece, StripPiece::class_table.offset, 12, 0, scale);
            // Set before the frame step below, which is handed nothing but the piece.
            StripPiece::sprite_block.set(ctx, piece, g.block);
            call_ptr(ctx, g_release_addresses.release_pair_fn, 0, g.block, 0u);
            st<u32>(ctx, StripPiece::draw_record.get(ctx, piece) + 32, ld<u32>(ctx, g.block + 16));
            call_ptr(ctx, g_release_addresses.sprite_frame_step_fn, 0, piece, 0u);
        }
    }
    *ctx = saved;
}

// Sets the visibility of pieces 1-24 and places the 20 extra ones from the scroll value in $f12,
// which is read before any guest call can change it.
void csel_pieces_hook(GuestContext* ctx) {
    u32 side = reg(ctx, A0);
    f32 b = ctx->fpr[12];
    u32 array = csel_side_array(ctx, side);
    if (!array) return;
    GuestContext saved = *ctx;
    // Without the stored flag, the visibility set below would show pieces that
    // csel_visibility_hook has hidden.
    s32 d = side_flag(side)->hidden;
    for (u32 i = 1; i <= 24; ++i) csel_piece_visibility(ctx, piece_at(array, i), d ? 1 : beyond_scroll(b));
    const struct {
        u32 first;
        f32 y;
    } groups[2] = {{EXTRA_LOW, -0.55000055f}, {EXTRA_HIGH, 0.36666685f}};
    for (const auto& g : groups) {
        for (s32 j = 0; j < 10; ++j) {
            bool left = j <= 4;
            // j 0-4 gives columns -5 to -1 and j 5-9 gives 12 to 16, either side of columns 0-11.
            // At scroll 0, column -5 lies at x = -12.1 and column 16 at 11.0.
            s32 e = left ? j - 5 : j + 7;
            // At b = 0.6 the left five are hidden and the right five stay; at -0.6 it is the
            // reverse. Exactly 0.5 or -0.5 hides neither.
            u32 hidden = d || beyond_scroll(b) || (left ? b > EDGE : b < -EDGE);
            u32 piece = piece_at(array, g.first + (u32)j);
            csel_piece_visibility(ctx, piece, hidden);
            f32 x = (b - ROW_START) + (f32)e * SPACING;
            // Neighbouring columns differ by 0.0001 in depth, from -0.0105 at column -5 to -0.0084
            // at column 16.
            f32 z = (f32)e * 0.0001f - 0.01f;
            csel_piece_place(ctx, StripPiece::node.get(ctx, piece), x, g.y, f2u(z));
        }
    }
    *ctx = saved;
}

// Hides every piece of the cursor graph, then walks its nodes from left to right, placing each
// node's piece and showing it where the scroll allows. It serves sides of 70 and of 90 pieces, so
// it reads the array without the count check.
void csel_side_hook(GuestContext* ctx) {
    u32 side = reg(ctx, A0);
    f32 b = ctx->fpr[12];
    u32 array = SelectSide::pieces.get(ctx, side);
    if (array == 0) return;
    bool wide = csel_side_array(ctx, side) != 0;
    for (u32 i = PATH_FIRST; i <= PATH_LAST; ++i) csel_piece_visibility(ctx, piece_at(array, i), 1);

    u32 graph = SelectSide::cursor_graph.get(ctx, side);
    // The wide walk starts five nodes earlier and five columns further left, so column 0 gets the
    // same node either way. A first_side of 0 moves the start three more nodes back, to -12 or -7.
    s32 step = wide ? -9 : -4;
    if (SelectSide::first_side.get(ctx, side) == 0) step -= 3;
    u32 h = call_ptr(ctx, g_release_addresses.cursor_move_fn, 0, graph, step);
    s32 first = wide ? -5 : 0, last = wide ? 16 : 11;
    f32 x = (b - ROW_START) + (f32)first * SPACING;
    for (s32 i = first; i <= last; ++i, x += SPACING) {
        s32 index = ld<s32>(ctx, ld<u32>(ctx, graph + 28) + 12 * h + 8);
        // 44 - 25 = 19 here, which the addition below turns back into piece 44.
        if (index < 0) index = NO_INDEX_PIECE - PATH_FIRST;  // a node without a piece
        // Indexes 0-44 reach pieces 25-69. A larger one would land on an extension piece or past
        // the array, so it is only logged, and the walk goes on to the next column.
        if (index <= (s32)(PATH_LAST - PATH_FIRST)) {
            u32 piece = piece_at(array, PATH_FIRST + (u32)index);
            csel_piece_place(ctx, StripPiece::node.get(ctx, piece), x, -0.36666685f, 0);
            bool shown;
            // The outer columns keep the limits csel_pieces_hook uses for the extension, so all
            // rows lose their left or right end at the same scroll value.
            if (i < 0) shown = b <= EDGE && b > -SCROLL_LIMIT;
            else if (i < 12) shown = !wide || (b > -SCROLL_LIMIT && b < SCROLL_LIMIT);
            else shown = b >= -EDGE && (!wide || b < SCROLL_LIMIT);
            if (shown) csel_piece_visibility(ctx, piece, 0);
        } else {
            log_line("csel", "side %08X: cursor node %u names piece %d, beyond the strip", side, h, index);
        }
        h = call_ptr(ctx, g_release_addresses.cursor_move_forward_fn, 0, graph, h);
    }
}

void csel_strip_hook_a(GuestContext* ctx) {
    u32 side = reg(ctx, A0);
    u32 array = csel_side_array(ctx, side);
    if (!array) return;
    GuestContext saved = *ctx;
    strip_pieces_side(ctx, side, array, SLOT_INTO);
    *ctx = saved;
}

// Acts at one call site, where $s0 holds the side, and only when $a0 is the root of piece 1, so
// calls there for other roots do not repeat the removal.
void csel_strip_hook_b(GuestContext* ctx) {
    if (reg(ctx, RA) != g_release_addresses.csel_ra_c) return;
    u32 side = reg(ctx, S0);
    u32 array = csel_side_array(ctx, side);
    if (!array || reg(ctx, A0) != StripPiece::root.get(ctx, piece_at(array, 1))) return;
    GuestContext saved = *ctx;
    strip_pieces_side(ctx, side, array, SLOT_OUT_OF);
    *ctx = saved;
}

// Acts only on a negative $a2. A nonzero low byte of $a1 hides the extra pieces; otherwise the
// byte that group_flag points to decides.
void csel_visibility_hook(GuestContext* ctx) {
    if ((s32)reg(ctx, A2) >= 0) return;
    u32 side = reg(ctx, A0);
    u32 array = csel_side_array(ctx, side);
    if (!array) return;
    GuestContext saved = *ctx;
    s32 hidden = (reg(ctx, A1) & 0xFF) ? 1 : ld<u8>(ctx, SelectSide::group_flag.get(ctx, side));
    side_flag(side)->hidden = hidden;
    for (u32 i = EXTRA_LOW; i < WIDE_PIECES; ++i) csel_piece_visibility(ctx, piece_at(array, i), (u32)hidden);
    *ctx = saved;
}

// Frees all eight side entries and makes the next wide_select_enabled ask the environment again.
void csel_reset() {
    for (SideFlag& e : g_side_flags) e = SideFlag{};
    g_wide_select = -1;
}
