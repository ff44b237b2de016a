// The carousel step of a side: left and right move the cursor one cell and kick the portrait
// scroll, which runs back to rest; a held button repeats when it gets there. Once the scroll has
// rested a frame time unit the cell's portrait is asked for, and shown when loaded.
#include "guest/character_select/character_select.h"

namespace guest {

GUEST_DECLARE2(func_0031F3E0, 0x0031F3E0, 0x003241B0);  // cursor graph: current record index
GUEST_DECLARE2(func_0031F450, 0x0031F450, 0x00324220);
GUEST_DECLARE2(func_0031EFD0, 0x0031EFD0, 0x00323DA0);  // cursor graph: the cell a move reaches
GUEST_DECLARE2(func_0031F200, 0x0031F200, 0x00323FD0);  // cursor graph: move to a cell
GUEST_DECLARE2(func_00313770, 0x00313770, 0x003185B0);  // play a sound entry
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);
GUEST_DECLARE2(func_0030F310, 0x0030F310, 0x00314200);
GUEST_DECLARE2(func_0030E810, 0x0030E810, 0x00313700);
GUEST_DECLARE2(func_0017A030, 0x0017A030, 0x0017AF20);

// The two tables lie 64 bytes apart, which is the 16 words that carousel_copy_colours takes from
// either one.
constexpr u32 carousel_colours_normal = 0x005244C0, carousel_colours_locked = 0x00524500;
constexpr u32 carousel_left = 0x80, carousel_right = 0x20;
// The kick is four return steps long: at a frame step of 1, a scroll of 1.1 runs back through
// roughly 0.825, 0.55 and 0.275 to rest. Changing one constant alone changes how long a move lasts
// and how fast a held button repeats.
constexpr f32 carousel_kick = 1.1f, carousel_return = 0.275f;

// The result is cut to a signed 16-bit value, so 0xFFFF becomes -1, which the step below treats as
// no cell.
static s32 carousel_cell(GuestContext* ctx, u32 d, u32 self) {
    return (s16)vcall(ctx, CursorGraph::cursor.get(ctx, SelectSide::graph.get(ctx, d)), 8, 20, self);
}

static void carousel_move(GuestContext* ctx, u32 d, s32 dir, u32 self) {
    u32 graph = SelectSide::graph.get(ctx, d);
    u32 m = call(ctx, func_0031EFD0, self, graph, dir);
    call(ctx, func_0031F200, self, graph, m);
}

static void carousel_sound(GuestContext* ctx, u32 d, u32 self) {
    call(ctx, func_00313770, self, SelectSide::sound_player.get(ctx, d), 1u, 3u, 127u, 64u);
}

// The pointer at loader + 116 leads to one state byte per cell. Only the value 2 counts as loaded.
static bool carousel_loaded(GuestContext* ctx, u32 d, s32 cell) {
    return ld<u8>(ctx, ld<u32>(ctx, SelectSide::loader.get(ctx, d) + 116) + (u32)cell) == 2;
}

static u32 carousel_colours(GuestContext* ctx, u32 d, s32 cell) {
    u32 rec = CursorGraph::records.get(ctx, SelectSide::graph.get(ctx, d)) + SlotRecord::size * (u32)cell;
    const bool locked = SlotRecord::state.get(ctx, rec) == SlotRecord::locked;
    return locked ? eu_data(ctx, carousel_colours_locked, "the carousel's locked colours")
                  : eu_data(ctx, carousel_colours_normal, "the carousel's colours");
}

// The destination is reached through the owner's records pointer, so the colours land in what the
// owner holds at that moment. carousel_show therefore copies them last, after its rebuild calls.
static void carousel_copy_colours(GuestContext* ctx, u32 owner, u32 colours) {
    u32 to = ld<u32>(ctx, SpriteOwner::records.get(ctx, owner) + 280);
    for (u32 i = 0; i < 64; i += 4) {
        poll(ctx);
        st<u32>(ctx, to + i, ld<u32>(ctx, colours + i));
    }
}

// Shows a loaded cell's portrait on an owner: its frames, its records rebuilt and centred, and
// the cell's colours.
static void carousel_show(GuestContext* ctx, u32 d, u32 owner, s32 cell, u32 colours, u32 self) {
    u32 loader = SelectSide::loader.get(ctx, d);
    // A zero word for the cell in the first array means no frames. Otherwise they come from the
    // second array, whose entries are 8 bytes: cell 3 tests the word at +12 and reads the one at
    // +24.
    u32 frames = ld<u32>(ctx, ld<u32>(ctx, loader + 120) + 4 * (u32)cell) != 0
                     ? ld<u32>(ctx, ld<u32>(ctx, loader + 124) + 8 * (u32)cell)
                     : 0;
    st<u32>(ctx, owner + 132, frames);
    call(ctx, func_0030F550, self, owner, (u32)SelectSide::index.get(ctx, d), 0u, 0u);
    call(ctx, func_0030F310, self, owner, 0u);
    u32 r = SpriteOwner::records.get(ctx, owner);
    // Each float result is fetched before the next call can replace it. The first is halved and
    // negated, the second negated whole: 128 and 96 give offsets of -64 and -96.
    vcall(ctx, r, 8, 100, self);
    f32 w = ret_f_of(ctx);
    vcall(ctx, r, 8, 124, self, fmul(-0.5f, w));
    vcall(ctx, r, 8, 104, self);
    f32 h = ret_f_of(ctx);
    vcall(ctx, r, 8, 128, self, fneg(h));
    carousel_copy_colours(ctx, owner, colours);
}

// Works in two halves. The first reads the scroll and the buttons and decides which cells need
// drawing: old_cell is the one a fresh press leaves, new_cell the one arrived at or rested on, and
// -1 leaves that owner alone. The second half puts old_cell on the third sprite owner and new_cell
// on the second.
GUEST_FUNCTION2(0x00178BC0, 0x2A0, 0x00179AB0, 0x2A0, func_00178BC0) {
    u32 d = arg<0>(ctx), input = arg<1>(ctx);
    s32 old_cell = -1, new_cell = -1;
    f32 kick = 0.0f, t = ld_f(ctx, default_draw_step);
    u32 graph = SelectSide::graph.get(ctx, d);
    SelectSide::changed.set(ctx, d, (u8)arg<2>(ctx));

    f32 scroll = SelectSide::scroll.get(ctx, d);
    // The exact comparison works because the end of a scroll stores a plain 0.0f instead of what
    // the arithmetic left over.
    if (scroll == 0.0f) {
        // A record index of 0 or more means this side has already chosen, so its cursor no longer
        // starts a move. If both buttons are down, left wins.
        if ((s32)call(ctx, func_0031F3E0, self, graph) < 0 && (input & (carousel_left | carousel_right))) {
            s32 dir = (input & carousel_left) ? -1 : 1;
            // Read before the move, while the cursor is still on the cell being left.
            old_cell = carousel_cell(ctx, d, self);
            call(ctx, func_0031F450, self, graph);
            carousel_move(ctx, d, dir, self);
            kick = dir < 0 ? -carousel_kick : carousel_kick;
            carousel_sound(ctx, d, self);
        }
        // A zero kick means no move began in this call, so the rest time at +48 may run down. From
        // 1.0 with a step of 0.5 it reaches 0 on the second resting call, and it stays at or below
        // 0 until the next scroll.
        if (kick == 0.0f) {
            f32 settle = fsub(ld_f(ctx, d + 48), t);
            st_f(ctx, d + 48, settle);
            if (settle <= 0.0f) {
                new_cell = carousel_cell(ctx, d, self);
                call(ctx, func_0031F450, self, graph);
                if (!carousel_loaded(ctx, d, new_cell)) {
                    // Leaves the wanted cell in this side's 16-bit request slot, +112 for index 0
                    // and +114 for index 1. Nothing is drawn in this call; later resting calls
                    // test the cell again until it is loaded.
                    st<u16>(ctx, SelectSide::loader.get(ctx, d) + 112 + 2 * SelectSide::index.get(ctx, d),
                            (u16)carousel_cell(ctx, d, self));
                    new_cell = -1;
                }
            }
        }
    } else {
        // While scrolling, the rest time is wound back to a full unit and the shown cell at +52 is
        // forgotten, so the portrait is set up again after the scroll even if the cursor returns
        // to the same cell.
        st_f(ctx, d + 48, 1.0f);
        st<s32>(ctx, d + 52, -1);
        bool left = scroll < 0.0f;
        scroll = left ? fadd(scroll, fmul(carousel_return, t)) : fsub(scroll, fmul(carousel_return, t));
        SelectSide::scroll.set(ctx, d, scroll);
        // Tests for passing zero, not for equality, since a step can overshoot. Only the button of
        // the running direction repeats the move; otherwise the scroll is set to rest.
        if (left ? scroll >= 0.0f : scroll <= 0.0f) {
            if (input & (left ? carousel_left : carousel_right)) {
                carousel_move(ctx, d, left ? -1 : 1, self);
                new_cell = carousel_cell(ctx, d, self);
                kick = left ? -carousel_kick : carousel_kick;
                carousel_sound(ctx, d, self);
            } else {
                SelectSide::scroll.set(ctx, d, 0.0f);
            }
        }
    }
    // On a repeat the kick is added to the overshoot, not to zero: a left scroll that ended at 0.1
    // restarts at -1.0, so the repeat rate does not drift with the frame step.
    SelectSide::scroll.set(ctx, d, fadd(SelectSide::scroll.get(ctx, d), kick));

    u32 owners = SelectSide::sprite_owners.get(ctx, d);
    u32 owner1 = owners + SpriteOwner::size, owner2 = owners + 2 * SpriteOwner::size;
    if (old_cell >= 0) {
        u32 colours = carousel_colours(ctx, d, old_cell);
        if (carousel_loaded(ctx, d, old_cell)) {
            carousel_show(ctx, d, owner2, old_cell, colours, self);
            call(ctx, func_0030E810, self, owner2, 1.0f);
            call(ctx, func_0017A030, self, d, 0u, 3u);
            call(ctx, func_0017A030, self, d, 1u, 2u);
        } else {
            carousel_copy_colours(ctx, owner2, colours);
            call(ctx, func_0017A030, self, d, 1u, 3u);
        }
        vcall(ctx, owner2, 0, 180, self);
    }
    if (new_cell >= 0) {
        u32 colours = carousel_colours(ctx, d, new_cell);
        if (carousel_loaded(ctx, d, new_cell)) {
            // A rested cell comes through here on every call, so the portrait is rebuilt only when
            // it differs from the one recorded at +52.
            if (ld<s32>(ctx, d + 52) != new_cell) {
                st<s32>(ctx, d + 52, new_cell);
                carousel_show(ctx, d, owner1, new_cell, colours, self);
                call(ctx, func_0030E810, self, owner1, 0.0f);
                call(ctx, func_0017A030, self, d, 0u, 2u);
            }
        } else {
            // Reached only by a held-button repeat, because the resting path drops a cell that is
            // not loaded. The cell gets its colours now and its portrait once the cursor rests.
            carousel_copy_colours(ctx, owner1, colours);
            call(ctx, func_0030E810, self, owner1, 0.0f);
            call(ctx, func_0017A030, self, d, 1u, 2u);
        }
        vcall(ctx, owner1, 0, 180, self);
    }
}

}  // namespace guest
