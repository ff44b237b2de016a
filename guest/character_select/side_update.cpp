// The per-frame step of a side: its entering, leaving and confirmed steps, the idle fades of its
// portraits and owners, and the common tail that places the strip, pulses the highlight and steps
// the owners.
#include "guest/character_select/character_select.h"

namespace guest {

// Advances one side by dt per call through a local step number that is stored back once. Entering
// runs from 256 to 260, leaving through 512 and 513, and the confirmed picture through 768 and
// 769; each chain ends in 0, the idle step. Some steps run on into the next within the same call,
// others wait for a later one. Whatever the step, the tail then places the strip from scroll and
// row_offset, sets the highlight, refreshes the panels and steps the owners, as far as pieces and
// owners exist.
GUEST_DECLARE2(func_0017A030, 0x0017A030, 0x0017AF20);
GUEST_DECLARE_EU(func_00179330);
GUEST_DECLARE2(func_001798C0, 0x001798C0, 0x0017A7B0);
GUEST_DECLARE2(func_00179BF0, 0x00179BF0, 0x0017AAE0);
GUEST_DECLARE_EU(func_00179ED0);
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // view transform rebuild
GUEST_DECLARE2(func_00162130, 0x00162130, 0x00162D30);  // LayoutView set_viewport
GUEST_DECLARE_EU(func_002A0780);  // view part viewport
GUEST_DECLARE2(func_0030E810, 0x0030E810, 0x00313700);  // sprite owner: set time and step records
GUEST_DECLARE2(func_0030E910, 0x0030E910, 0x00313800);  // sprite owner: place
GUEST_DECLARE_EU(func_0030CC50);  // triangle wave step
GUEST_DECLARE2(func_0031F3E0, 0x0031F3E0, 0x003241B0);

// A whole strip row: func_00179BF0 lays twelve pieces 1.1 apart, and 12 * 1.1 = 13.2, so this
// scroll shifts a row by its full length.
constexpr f32 side_update_far = 13.200001f;
constexpr u32 side_update_pal_scale = 0x0041A720;

static u32 side_update_owner(GuestContext* ctx, u32 d, u32 k) {
    return SelectSide::sprite_owners.get(ctx, d) + SpriteOwner::size * k;
}
// The time serves as a fade level from 0 to 1. It is read directly but written through
// func_0030E810, which steps the records along with it.
static f32 side_update_time(GuestContext* ctx, u32 owner) { return ld_f(ctx, owner + 124); }
// Pass 1 to hide and 0 to show; a group byte other than 0 means hidden. Groups 1 to 4 go with
// owners 0 to 3.
static void side_update_group(GuestContext* ctx, u32 d, u32 hidden, u32 group, u32 self) {
    call(ctx, func_0017A030, self, d, hidden, group);
}
static u8 side_update_group_byte(GuestContext* ctx, u32 d, u32 group) {
    return ld<u8>(ctx, SelectSide::visibility.get(ctx, d) + group);
}
static bool side_update_moving(GuestContext* ctx, u32 owner, u32 self) { return vcall(ctx, owner, 0, 136, self) != 0; }
static void side_update_move(GuestContext* ctx, u32 owner, f32 x, f32 y, u32 self) { vcall(ctx, owner, 0, 40, self, x, y, 15.0f); }
static void side_update_place(GuestContext* ctx, u32 owner, u32 vec, f32 x, f32 y, f32 z, u32 self) {
    st_f(ctx, vec + 0, x);
    st_f(ctx, vec + 4, y);
    st_f(ctx, vec + 8, z);
    st_f(ctx, vec + 12, 1.0f);
    call(ctx, func_0030E910, self, owner, vec);
}
static void side_update_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z) {
    st_f(ctx, at + 0, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, 1.0f);
}

// The previous portrait (owner 2) fades out while shown, and is hidden once faded.
static void side_update_fade_previous(GuestContext* ctx, u32 d, f32 rate, u32 self) {
    if (side_update_group_byte(ctx, d, 3) != 0) return;
    u32 owner2 = side_update_owner(ctx, d, 2);
    f32 t = side_update_time(ctx, owner2);
    if (t > 0.0f) {
        t = fsub(t, rate);
        if (t < 0.0f) {
            t = 0.0f;
            side_update_group(ctx, d, 1, 3, self);
        }
    }
    call(ctx, func_0030E810, self, owner2, t);
}

GUEST_FUNCTION2(0x0017A3B0, 0x400, 0x0017B2A0, 0x400, func_0017A3B0) {
    u32 d = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    bool second = SelectSide::index.get(ctx, d) != 0;
    u32 graph = SelectSide::graph.get(ctx, d);
    Frame f(ctx, 0x40);
    u32 words = f.at(0), vec = f.at(16), part_words = f.at(32);
    u16 step = SelectSide::step.get(ctx, d);
    const bool idle = step == 0;  // a step that ends this call idles from the next one

    if (step == 256) {
        CursorGraph::chosen.set(ctx, graph, -1);
        // Side 0 starts at +13.2 and side 1 at -13.2. Both come in to 0 and later leave at the
        // opposite end, so each keeps one direction of travel.
        SelectSide::scroll.set(ctx, d, second ? -side_update_far : side_update_far);
        SelectSide::row_offset.set(ctx, d, SelectSide::scroll.get(ctx, d));
        for (u32 g = 0; g < 5; ++g) {
            poll(ctx);
            side_update_group(ctx, d, 1, g, self);
        }
        u32 view = SelectSide::view.get(ctx, d);
        u32 t = view + 784;
        side_update_vec(ctx, t + 16, second ? -6.0f : 6.0f, second ? -0.1f : -0.75f, -5.0f);
        side_update_vec(ctx, t + 32, second ? -2.0f : 2.0f, -0.5f, 0.0f);
        st<u32>(ctx, t + 48, 0);
        call(ctx, func_0015CEB0, self, t);
        s32 y = second ? 104 : -200;
        if (call(ctx, func_002BFA70, self) == 0) y = cvt_w_s(fmul(second ? 104.0f : -200.0f, ld_f(ctx, eu_data(ctx, side_update_pal_scale, "select side update: the 50 Hz scale"))));
        st<s32>(ctx, words + 0, 0);
        st<s32>(ctx, words + 4, y);
        st<u32>(ctx, words + 8, ld<u32>(ctx, view + 248));
        st<u32>(ctx, words + 12, ld<u32>(ctx, view + 252));
        call(ctx, func_00162130, self, view, words, 1u);
        // Both viewports take the view's width and height, but only the outer one carries the y
        // offset; the part's starts at 0, 0.
        st<s32>(ctx, part_words + 0, 0);
        st<s32>(ctx, part_words + 4, 0);
        st<u32>(ctx, part_words + 8, ld<u32>(ctx, view + 248));
        st<u32>(ctx, part_words + 12, ld<u32>(ctx, view + 252));
        call(ctx, func_002A0780, self, view + 192, part_words);
        step = 257;
    }
    if (step == 257) {
        f32 s = SelectSide::scroll.get(ctx, d);
        bool done;
        if (second) {
            // 13.2 / 0.275 = 48, so coming in takes about 48 calls at a dt of 1. An overshoot is
            // cut to exactly 0 below.
            s = fadd(s, fmul(0.275f, dt));
            done = s >= 0.0f;
        } else {
            s = fsub(s, fmul(0.275f, dt));
            done = s <= 0.0f;
        }
        if (done) s = 0.0f;
        SelectSide::scroll.set(ctx, d, s);
        SelectSide::row_offset.set(ctx, d, s);
        if (done) step = 258;
    } else if (step == 258) {
        // 258 and 259 hang on else branches, so each waits for a call of its own: the move begun
        // here is first tested in the next call.
        side_update_group(ctx, d, 0, 1, self);
        u32 owner0 = side_update_owner(ctx, d, 0);
        // The start has to be set before the move begins. Both sides travel 512: side 0 from x 654
        // to 142, side 1 from -194 to 318.
        side_update_place(ctx, owner0, vec, second ? -194.0f : 654.0f, second ? 234.0f : 132.0f, 99999.0f, self);
        side_update_move(ctx, owner0, second ? 318.0f : 142.0f, second ? 234.0f : 132.0f, self);
        call(ctx, func_00179330, self, d);
        step = 259;
    } else if (step == 259) {
        if (!side_update_moving(ctx, side_update_owner(ctx, d, 0), self)) {
            f32 x = second ? 424.0f : 88.0f, y = second ? 384.0f : 368.0f, z = 99998.0f;
            // Owners 3, 2 and 1 get z 99998, 99997 and 99996, all below owner 0's 99999. k is
            // unsigned, so the loop must stop at 1.
            for (u32 k = 3; k >= 1; --k) {
                poll(ctx);
                side_update_place(ctx, side_update_owner(ctx, d, k), vec, x, y, z, self);
                z = fsub(z, 1.0f);
            }
            step = 260;
        }
    }
    if (step == 260) {
        st<s32>(ctx, d + 52, -1);
        st_f(ctx, d + 48, 1.0f);
        step = 0;
    }

    if (step == 512) {
        side_update_move(ctx, side_update_owner(ctx, d, 0), second ? 832.0f : -320.0f, second ? 296.0f : 176.0f, self);
        side_update_group(ctx, d, 1, 0, self);
        step = 513;
    }
    if (step == 513) {
        u32 owner1 = side_update_owner(ctx, d, 1);
        f32 time = side_update_time(ctx, owner1);
        // The strip stands still while owner 1 fades by dt / 15. It then leaves at twice the
        // entering speed, in about 24 calls at a dt of 1.
        if (time <= 0.0f) {
            f32 s = SelectSide::scroll.get(ctx, d);
            bool done;
            if (second) {
                s = fadd(s, fmul(0.55f, dt));
                done = s >= side_update_far;
                // Held at the limit, so done comes out true again on later calls while owner 0 is
                // still moving; the step ends only when both have finished.
                if (done) s = side_update_far;
            } else {
                s = fsub(s, fmul(0.55f, dt));
                done = s <= -side_update_far;
                if (done) s = -side_update_far;
            }
            SelectSide::scroll.set(ctx, d, s);
            SelectSide::row_offset.set(ctx, d, s);
            if (done && !side_update_moving(ctx, side_update_owner(ctx, d, 0), self)) step = 0;
        } else {
            f32 t = fsub(time, fmul(0.06666667f, dt));
            if (t <= 0.0f) {
                t = 0.0f;
                side_update_group(ctx, d, 1, 2, self);
            }
            call(ctx, func_0030E810, self, owner1, t);
        }
    }

    u32 owner3 = SelectSide::sprite_owners.get(ctx, d) != 0 ? side_update_owner(ctx, d, 3) : 0;
    if (step == 768) {
        s32 cell = (s16)vcall(ctx, CursorGraph::cursor.get(ctx, graph), 8, 20, self);
        // Until the loader has the cell ready, the step stays at 768 and asks again on the next
        // call.
        if (ld<u8>(ctx, ld<u32>(ctx, SelectSide::loader.get(ctx, d) + 116) + (u32)cell) == 2) {
            side_update_group(ctx, d, 0, 4, self);
            call(ctx, func_0030E810, self, owner3, 1.0f);
            s32 n = SpriteOwner::count.get(ctx, owner3);
            for (s32 k = 0; k < n; ++k) {
                poll(ctx);
                // Staggered starting scales, largest first: four records get 1.5, 1.375, 1.25 and
                // 1.125. func_00179330 applies them to the picture in this call's tail.
                st_f(ctx, SelectSide::record_scales.get(ctx, d) + 4 * (u32)k,
                     fadd(1.0f, fdiv(fmul(0.5f, cvt_s_w(n - k)), cvt_s_w(n))));
            }
            step = 769;
        }
    }
    if (step == 769) {
        f32 time = side_update_time(ctx, owner3);
        if (time > 0.0f) {
            f32 t = fsub(time, fmul(0.016666668f, dt));
            call(ctx, func_0030E810, self, owner3, t < 0.0f ? 0.0f : t);
        }
        bool ended = false;
        s32 n = SpriteOwner::count.get(ctx, owner3);
        for (s32 k = 0; k < n; ++k) {
            poll(ctx);
            u32 at = SelectSide::record_scales.get(ctx, d) + 4 * (u32)k;
            f32 s = ld_f(ctx, at);
            if (s <= 1.0f) {
                // Record 0 starts highest and all fall at the same pace, so once it is at 1 the
                // others are too. From 1.5 at dt / 120 that takes about 60 calls at a dt of 1, as
                // long as owner 3's fade from 1 at dt / 60.
                if (k == 0) ended = true;
                continue;
            }
            s = fsub(s, fdiv(dt, 120.0f));
            st_f(ctx, at, s < 1.0f ? 1.0f : s);
        }
        if (ended) {
            side_update_group(ctx, d, 1, 4, self);
            step = 0;
        }
        // Owner 1 is held at full time during this step, while the previous portrait fades at
        // twice its idle rate.
        side_update_group(ctx, d, 0, 2, self);
        call(ctx, func_0030E810, self, side_update_owner(ctx, d, 1), 1.0f);
        side_update_fade_previous(ctx, d, fdiv(dt, 15.0f), self);
    }
    SelectSide::step.set(ctx, d, step);

    if (idle && SelectSide::sprite_owners.get(ctx, d) != 0) {
        // Owner 1 rises by dt / 30 while the call after this block lowers owner 2 at the same
        // rate, so the two portraits cross over.
        if (side_update_group_byte(ctx, d, 2) == 0) {
            u32 owner1 = side_update_owner(ctx, d, 1);
            f32 t = side_update_time(ctx, owner1);
            if (t < 1.0f) {
                t = fadd(t, fdiv(dt, 30.0f));
                if (t > 1.0f) t = 1.0f;
            }
            call(ctx, func_0030E810, self, owner1, t);
        }
        side_update_fade_previous(ctx, d, fdiv(dt, 30.0f), self);
        s32 current = (s16)vcall(ctx, CursorGraph::cursor.get(ctx, graph), 8, 20, self);
        u32 records = CursorGraph::records.get(ctx, graph);
        for (u32 k = 0; k < 45; ++k) {
            poll(ctx);
            u32 piece = select_side_piece(ctx, d, 25 + k);
            if (vcall(ctx, StripPiece::root.get(ctx, piece), 16, 32, self) != 0) continue;
            s32 id = SlotRecord::id.get(ctx, records + SlotRecord::size * k);
            // The piece to colour follows the id, not the cell: id 3 is piece 28, and a negative
            // id falls back to 25 + 44 = 69.
            u32 target = id < 0 ? 69 : 25 + (u32)id;
            if (target >= SelectSide::pieces_guest) {
                static bool logged;
                if (!logged) log_line("guest", "select side update: cell %u names piece %u of %u; ignored", k, target, SelectSide::pieces_guest);
                logged = true;
                continue;
            }
            u32 colour = StripPiece::colour.get(ctx, select_side_piece(ctx, d, target));
            f32 v = ld_f(ctx, colour);
            if ((s32)k == current) {
                // Brightness moves by 1/15 per call between 0.5 and 1, so the current cell takes
                // eight calls to go from dimmest to full.
                v = fadd(v, 0.06666667f);
                if (v > 1.0f) v = 1.0f;
            } else {
                v = fsub(v, 0.06666667f);
                if (v < 0.5f) v = 0.5f;
            }
            st_f(ctx, colour + 0, v);
            st_f(ctx, colour + 4, v);
            st_f(ctx, colour + 8, v);
        }
    }

    if (SelectSide::pieces.get(ctx, d) != 0) {
        call(ctx, func_001798C0, self, d, SelectSide::scroll.get(ctx, d));
        call(ctx, func_00179BF0, self, d, SelectSide::row_offset.get(ctx, d));
        if (graph != 0) {
            // The pulse advances by dt / 4 when the graph has a current record and by dt / 60 when
            // it has none, 15 times slower.
            f32 p = (s32)call(ctx, func_0031F3E0, self, graph) < 0 ? 60.0f : 4.0f;
            call(ctx, func_0030CC50, self, d + 24, 1u, fdiv(dt, p));
            SelectSide::highlight_alpha.set(ctx, d, fmul(1.5f, ret_f_of(ctx)));
        }
        // Reads highlight_alpha and the changed flag, so it must come after the alpha is set and
        // before the flag is cleared at the end.
        call(ctx, func_00179ED0, self, d);
    }
    if (SelectSide::sprite_owners.get(ctx, d) != 0) {
        call(ctx, func_00179330, self, d);
        for (u32 k = 0; k < 4; ++k) {
            poll(ctx);
            vcall(ctx, side_update_owner(ctx, d, k), 0, SpriteOwner::slot_step, self, dt);
        }
    }
    SelectSide::changed.set(ctx, d, 0);
}

}  // namespace guest
