// The follow-up selection: the task that lets one port or both pick an entry of the ten-entry
// table after the characters are fixed, and its panel's per-frame update (entering, the idle
// highlight, the accepted flash, leaving).
#include "guest/character_select/character_select.h"

namespace guest {

GUEST_DECLARE(func_00138DE0);  // the PadTask
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // buttons pressed this frame
GUEST_DECLARE2(func_0013E080, 0x0013E080, 0x0013E260);  // buttons held
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE(func_00139AB0);  // end a task
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry readiness
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // RenderPacketRecord constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // its packet set-up
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // view transform rebuild
GUEST_DECLARE2(func_00162130, 0x00162130, 0x00162D30);  // LayoutView set_viewport
GUEST_DECLARE_EU(func_002A0780);  // view part viewport
GUEST_DECLARE_EU(func_0030CC50);  // triangle wave step
GUEST_DECLARE2(func_0030E810, 0x0030E810, 0x00313700);  // sprite owner: set time and step records
GUEST_DECLARE2(func_0030E910, 0x0030E910, 0x00313800);  // sprite owner: place
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);  // sprite owner: record frame
GUEST_DECLARE2(func_0031F200, 0x0031F200, 0x00323FD0);  // cursor graph: make a cell current
GUEST_DECLARE2(func_0031F2B0, 0x0031F2B0, 0x00324080);  // cursor graph: the cell of a value
GUEST_DECLARE2(func_0031F3F0, 0x0031F3F0, 0x003241C0);  // cursor graph: the current record's value
GUEST_DECLARE2(func_0031F450, 0x0031F450, 0x00324220);  // cursor graph: the current record's state
GUEST_DECLARE2(func_0031F610, 0x0031F610, 0x003243E0);  // cursor graph clean-up
GUEST_DECLARE2(func_0031F660, 0x0031F660, 0x00324430);  // cursor graph set-up
GUEST_DECLARE2(func_00313770, 0x00313770, 0x003185B0);  // play a sound entry
GUEST_DECLARE2(func_0017CF80, 0x0017CF80, 0x0017DEC0);
GUEST_DECLARE_EU(func_0017D1C0);
GUEST_DECLARE_EU(func_0017D4D0);
GUEST_DECLARE_EU(func_0017D780);
GUEST_DECLARE2(func_0017DFA0, 0x0017DFA0, 0x0017EEE0);
GUEST_DECLARE2(func_0017D8B0, 0x0017D8B0, 0x0017E7F0);

namespace {
constexpr u32 follow_frame_word = 0x003E75F0;
// Both are amounts per unit of the draw step: a full fade from 0 to 1 takes 15 units and a scroll
// over five tiles takes 40. The idle highlight applies the fade rate once per call, without the
// step.
constexpr f32 follow_fade_rate = 0.06666667f, follow_scroll_rate = 0.125f;
constexpr const char* follow_who = "follow-up selection (func_0017C3D0)";

// What the selection's task takes from its release: the tables and views, the destructors of the
// panel's arrays, and the button roles (the Japanese release confirms with circle).
struct FollowRelease {
    const SelectTables& tables;
    const SelectViewRelease& views;
    // Guest addresses handed to the array release, which needs the element destructor of the
    // running release.
    u32 pieces_dtor, owners_dtor;
    u16 confirm, cancel;
    const char* who;
};
constexpr FollowRelease follow_eu{select_tables_eu, select_views_eu, StripPiece::dtor.eu, SpriteOwner::dtor.eu, 0x4000, 0x2000, follow_who};
constexpr FollowRelease follow_jp{select_tables_jp, select_views_jp, StripPiece::dtor.jp, SpriteOwner::dtor.jp, 0x2000, 0x4000,
                                  "follow-up selection (func_0017D2F0)"};

u32 follow_panel_piece(GuestContext* ctx, u32 p, u32 k) { return FollowUpPanel::pieces.get(ctx, p) + StripPiece::size * k; }
u32 follow_panel_owner(GuestContext* ctx, u32 p) { return FollowUpPanel::owner.get(ctx, p); }
// Attaching skips pieces that are already ready and detaching skips those that aren't, so neither
// is done twice to a piece.
bool follow_piece_ready(GuestContext* ctx, u32 piece, u32 self) {
    return call(ctx, func_001419B0, self, StripPiece::root.get(ctx, piece)) == 1;
}
// The slot answers whether the root is hidden, so 0 means shown.
bool follow_piece_shown(GuestContext* ctx, u32 piece, u32 self) {
    return vcall(ctx, StripPiece::root.get(ctx, piece), 16, 32, self) == 0;
}
// The panel uses two lists of its view: 1 for the ten row tiles and 0 for the entries. Attach and
// detach must name the same list for a piece.
u32 follow_view_list(GuestContext* ctx, u32 view, u32 n, u32 self) { return vcall(ctx, view, 176, 80, self, n); }

// The value of the graph's current entry, 10 for the random one.
s32 follow_current_value(GuestContext* ctx, u32 graph, u32 self) {
    // The graph reports the random entry as negative; 10 then leads to piece 20, the eleventh
    // entry.
    s32 v = (s32)call(ctx, func_0031F3F0, self, graph);
    return v < 0 ? 10 : v;
}

// The entry piece of a value; one past the strip is logged once and gives none.
bool follow_value_piece(s32 v, u32& k) {
    k = FollowUpPanel::first_entry + (u32)v;
    // The sign has to be tested too: -1 would wrap to piece 9, which is in range but is a row
    // tile. Callers therefore turn a negative value into 10 beforehand.
    if (v >= 0 && k < FollowUpPanel::piece_count) return true;
    static bool logged;
    if (!logged) log_line("guest", "follow-up selection: value %d names no piece; ignored", v);
    logged = true;
    return false;
}

void follow_sound(GuestContext* ctx, u32 t, u32 bank, u32 id, u32 self) {
    call(ctx, func_00313770, self, FollowUpSelect::sound_player.get(ctx, t), bank, id, 127u, 64u);
}

// Creates the render record and the view only where the task has none. Each creation sets its bit
// in owned, so a record that was already there is used but not destroyed at the end.
void follow_start(GuestContext* ctx, u32 t, const FollowRelease& r, u32 self) {
    if (FollowUpSelect::packets.get(ctx, t) == 0) {
        u32 rec = call(ctx, func_00100670, self, 32u);
        if (rec == 0) fatal(ctx, "%s: no memory for a 32-byte render record", r.who);
        call(ctx, func_0014FE60, self, rec);
        FollowUpSelect::packets.set(ctx, t, rec);
        call(ctx, func_0014FCE0, self, rec, 512u, 512u, 0u, 1u);
        FollowUpSelect::owned.set(ctx, t, FollowUpSelect::owned.get(ctx, t) | 1);
    }
    if (FollowUpSelect::view.get(ctx, t) == 0) {
        u32 v = select_view_new(ctx, r.views, r.who, self);
        FollowUpSelect::view.set(ctx, t, v);
        select_view_parts(ctx, v, 2, r.views, r.who, self);
        st<u8>(ctx, v + 228, 1);
        FollowUpSelect::owned.set(ctx, t, FollowUpSelect::owned.get(ctx, t) | 2);
    }
    // Comes last because it hands the holder the render record, which must exist by now.
    // follow_build_panel then waits on the same holder.
    vcall(ctx, t + FollowUpSelect::holder, 8, 24, self, FollowUpSelect::packets.get(ctx, t));
}

bool follow_build_panel(GuestContext* ctx, u32 t, const FollowRelease& r, u32 self) {
    // While the holder still reports work, nothing is built and false keeps the task in state 1,
    // so the question is asked again next frame.
    if (vcall(ctx, t + FollowUpSelect::holder, 8, 16, self) != 0) return false;
    // The records are refreshed before the graph is set up on them, so the graph starts from the
    // current availability.
    slot_table_refresh(ctx, r.tables.ten, SlotTables::ten_count, r.tables.ten_flags(), r.tables.ten_defaults);
    u32 graph = t + FollowUpSelect::graph;
    call(ctx, func_0031F660, self, graph, 11u, r.tables.ten, 8u, 0u, 1u);
    // The cursor starts on the cell of the previous value, so the strip opens on that entry.
    call(ctx, func_0031F200, self, graph, call(ctx, func_0031F2B0, self, graph, FollowUpSelect::previous.get(ctx, t)));
    u32 p = call(ctx, func_00100670, self, FollowUpPanel::size);
    if (p == 0) fatal(ctx, "%s: no memory for a %u-byte panel", r.who, FollowUpPanel::size);
    // No constructor runs on this memory. The listed words are zeroed and the fields below filled
    // before func_0017DFA0, which gets nothing but the panel's address.
    static constexpr u32 cleared[] = {32, 16, 12, 56, 48, 52};
    for (u32 at : cleared) st<u32>(ctx, p + at, 0);  // no poll: a fixed list
    FollowUpPanel::step.set(ctx, p, 0);
    // From here on the task's update also runs the panel, in this same frame, so the rest of the
    // set-up must be finished before this function returns.
    FollowUpSelect::panel.set(ctx, t, p);
    FollowUpPanel::view.set(ctx, p, FollowUpSelect::view.get(ctx, t));
    FollowUpPanel::resources.set(ctx, p, t + FollowUpSelect::holder);
    FollowUpPanel::graph.set(ctx, p, graph);
    FollowUpPanel::sound_player.set(ctx, p, FollowUpSelect::sound_player.get(ctx, t));
    call(ctx, func_0017DFA0, self, p);
    return true;
}

// Puts the pieces into the view's draw lists and gives the owner its draw target. The entries are
// attached hidden; the per-frame layout then shows the five around the cursor.
void follow_attach(GuestContext* ctx, u32 p, u32 self) {
    u32 view = FollowUpPanel::view.get(ctx, p);
    for (u32 k = 0; k < 5; ++k) {
        poll(ctx);
        // The upper tile's readiness stands for its partner k + 5 as well, so the two must always
        // be attached and detached together.
        if (follow_piece_ready(ctx, follow_panel_piece(ctx, p, k), self)) continue;
        vcall(ctx, follow_panel_piece(ctx, p, k), 80, SelectPiece::slot_attach, self, follow_view_list(ctx, view, 1, self));
        vcall(ctx, follow_panel_piece(ctx, p, k + 5), 80, SelectPiece::slot_attach, self, follow_view_list(ctx, view, 1, self));
    }
    for (u32 k = FollowUpPanel::first_entry; k < FollowUpPanel::piece_count; ++k) {
        poll(ctx);
        u32 piece = follow_panel_piece(ctx, p, k);
        vcall(ctx, StripPiece::root.get(ctx, piece), 16, SelectPiece::root_slot_hidden, self, 1u);
        if (!follow_piece_ready(ctx, piece, self))
            vcall(ctx, piece, 80, SelectPiece::slot_attach, self, follow_view_list(ctx, view, 0, self));
    }
    u32 target = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    // With no target object a plain 0 is passed, not the offset 672 on its own.
    vcall(ctx, follow_panel_owner(ctx, p), 0, SpriteOwner::slot_draw_target, self, target != 0 ? target + 672 : 0u);
}

// Takes out what follow_attach put in, from the same lists. Nothing is freed yet: follow_release
// asks over the following frames whether the pieces and the owner have let go.
void follow_detach(GuestContext* ctx, u32 p, u32 self) {
    u32 view = FollowUpPanel::view.get(ctx, p);
    for (u32 k = 0; k < 5; ++k) {
        poll(ctx);
        if (!follow_piece_ready(ctx, follow_panel_piece(ctx, p, k), self)) continue;
        vcall(ctx, follow_panel_piece(ctx, p, k), 80, 24, self, follow_view_list(ctx, view, 1, self));
        vcall(ctx, follow_panel_piece(ctx, p, k + 5), 80, 24, self, follow_view_list(ctx, view, 1, self));
    }
    for (u32 k = FollowUpPanel::first_entry; k < FollowUpPanel::piece_count; ++k) {
        poll(ctx);
        u32 piece = follow_panel_piece(ctx, p, k);
        if (follow_piece_ready(ctx, piece, self)) vcall(ctx, piece, 80, 24, self, follow_view_list(ctx, view, 0, self));
    }
    vcall(ctx, follow_panel_owner(ctx, p), 0, 160, self);
}

// Every piece and the owner released: the panel is freed and the task ends.
bool follow_release(GuestContext* ctx, u32 t, const FollowRelease& r, u32 self) {
    // Nothing is freed until every piece and the owner report that they are done. An early false
    // leaves the panel whole, so the call can be repeated each frame.
    u32 p = FollowUpSelect::panel.get(ctx, t);
    for (u32 k = 0; k < FollowUpPanel::piece_count; ++k) {
        poll(ctx);
        if (vcall(ctx, StripPiece::root.get(ctx, follow_panel_piece(ctx, p, k)), 16, 24, self) == 0) return false;
    }
    if (vcall(ctx, follow_panel_owner(ctx, p), 0, 164, self) == 0) return false;
    call(ctx, func_00100430, self, FollowUpPanel::groups.get(ctx, p));
    // The field is cleared because it is passed to the same free call again below, which must not
    // get the old address a second time.
    FollowUpPanel::groups.set(ctx, p, 0);
    call(ctx, func_001022C0, self, FollowUpPanel::pieces.get(ctx, p), r.pieces_dtor);
    FollowUpPanel::pieces.set(ctx, p, 0);
    call(ctx, func_001022C0, self, FollowUpPanel::owner.get(ctx, p), r.owners_dtor);
    FollowUpPanel::owner.set(ctx, p, 0);
    call(ctx, func_00100430, self, FollowUpPanel::groups.get(ctx, p));
    call(ctx, func_001004B0, self, p);
    // Cleared so that follow_update, which reads the field again after its state loop, doesn't
    // update a freed panel in this same frame.
    FollowUpSelect::panel.set(ctx, t, 0);
    call(ctx, func_0031F610, self, t + FollowUpSelect::graph);
    vcall(ctx, t + FollowUpSelect::holder, 8, 12, self);
    // Only a render record that follow_start allocated is destroyed. Its field and its bit are
    // cleared together, so the two keep agreeing.
    if (FollowUpSelect::owned.get(ctx, t) & 1) {
        if (u32 rec = FollowUpSelect::packets.get(ctx, t); rec != 0) vcall(ctx, rec, 28, 8, self, 1u);
        FollowUpSelect::packets.set(ctx, t, 0);
        FollowUpSelect::owned.set(ctx, t, FollowUpSelect::owned.get(ctx, t) & ~1u);
    }
    call(ctx, func_00139AB0, self, t);
    return true;
}

// Handles one frame of choosing. Directions come from the auto-repeat words, so holding one keeps
// the strip moving, while confirm and cancel count only on the frame they are pressed.
void follow_choose(GuestContext* ctx, u32 t, const FollowRelease& r, u32 self) {
    s32 port = FollowUpSelect::port.get(ctx, t);
    u32 words = t + FollowUpSelect::repeat_words;
    // Port -1 joins the two pads' words, so either can steer; port 1 reads only the word at +2.
    u16 word = port < 0 ? (u16)(ld<u16>(ctx, words) | ld<u16>(ctx, words + 2)) : ld<u16>(ctx, words + 2 * (u32)(port & 1));
    // The move is made before the buttons are tested, so a direction and confirm in the same frame
    // act on the new entry.
    call(ctx, func_0017CF80, self, FollowUpSelect::panel.get(ctx, t), (u32)word, 1u);
    u32 pad = call(ctx, func_00138DE0, self);
    if (call(ctx, func_0013E020, self, pad, port) & r.confirm) {
        // An entry that isn't available only plays the other sound; the task stays in 0x201 and
        // the player can go on choosing.
        if (call(ctx, func_0031F450, self, t + FollowUpSelect::graph) == (u32)SlotRecord::available) {
            Task::step.set(ctx, t, 0x300);
            follow_sound(ctx, t, 1, 8, self);
        } else {
            follow_sound(ctx, t, 1, 6, self);
        }
    } else if (call(ctx, func_0013E020, self, pad, port) & r.cancel) {
        // Reached only if confirm wasn't pressed, so confirm wins when both are pressed in one
        // frame.
        Task::step.set(ctx, t, 0x400);
        follow_sound(ctx, t, 0, 5, self);
    }
}

// One pass of the task's state code; true when the next state runs in the same frame.
bool follow_state(GuestContext* ctx, u32 t, const FollowRelease& r, u32 self) {
    // The task runs 0 and 1 to build, 0x100 to enter, 0x200 to choose, 0x300 or 0x400 to leave
    // with or without a result, and 0xFF00 to release. It drives the panel by writing the panel's
    // step and then waits for that step to return to 0.
    u16 step = Task::step.get(ctx, t);
    // Read once per pass, so state 1 sees 0 here; the panel it builds is first used in the next
    // pass.
    u32 p = FollowUpSelect::panel.get(ctx, t);
    switch (step) {
        case 0:
            follow_start(ctx, t, r, self);
            Task::step.set(ctx, t, 1);
            return true;
        case 1:
            if (follow_build_panel(ctx, t, r, self)) Task::step.set(ctx, t, 0x100);
            return false;
        case 0x100:
            follow_attach(ctx, p, self);
            // Must be set before the task starts waiting: 0 means finished, so 0x101 would
            // otherwise pass at once.
            FollowUpPanel::step.set(ctx, p, 0x100);
            Task::step.set(ctx, t, 0x101);
            return false;
        case 0x101:
        case 0x301:
        case 0x401:
            // One wait serves three states: after entering the task goes on to choosing, after
            // accepting or cancelling to the release.
            if (FollowUpPanel::step.get(ctx, p) == 0) Task::step.set(ctx, t, step == 0x101 ? 0x200 : 0xFF00);
            return false;
        case 0x200: Task::step.set(ctx, t, 0x201); return true;
        case 0x201: follow_choose(ctx, t, r, self); return false;
        case 0x300:
            FollowUpSelect::accepted.set(ctx, t, 1);
            // Both fields are filled before the result object is called, so they are already in
            // place for it. The value is the graph's raw one and stays negative for the random
            // entry; the change to 10 is only for the display.
            FollowUpSelect::value.set(ctx, t, (s32)call(ctx, func_0031F3F0, self, t + FollowUpSelect::graph));
            vcall(ctx, t + FollowUpSelect::result, 4, 8, self);
            FollowUpPanel::step.set(ctx, p, 0x200);
            Task::step.set(ctx, t, 0x301);
            return true;
        case 0x400:
            // Cancelling enters the panel's leaving steps directly, so no flash is played, and
            // accepted keeps the 0 it was constructed with.
            FollowUpPanel::step.set(ctx, p, 0x300);
            Task::step.set(ctx, t, 0x401);
            return true;
        case 0xFF00:
            follow_detach(ctx, p, self);
            Task::step.set(ctx, t, 0xFF01);
            return true;
        case 0xFF01:
            if (follow_release(ctx, t, r, self)) Task::step.set(ctx, t, 0xFF02);
            return false;
        // 0xFF02 ends up here, so a finished task does nothing more if it is run again.
        default: return false;
    }
}

// ---- The panel -------------------------------------------------------------------------------
u32 follow_colour(GuestContext* ctx, u32 p, u32 k) { return StripPiece::colour.get(ctx, follow_panel_piece(ctx, p, k)); }

// Writes the first three floats only; the fourth component of the colour is left as it is.
void follow_set_rgb(GuestContext* ctx, u32 colour, f32 v) {
    for (u32 c = 0; c < 3; ++c) st_f(ctx, colour + 4 * c, v);  // no poll: three channels
}

// At rest the current entry's piece brightens to full and the others dim to half.
void follow_idle(GuestContext* ctx, u32 p, u32 self) {
    // Runs whenever the panel is at step 0, which includes the whole time of choosing.
    u32 graph = FollowUpPanel::graph.get(ctx, p);
    u32 records = CursorGraph::records.get(ctx, graph);
    s32 current = (s16)vcall(ctx, CursorGraph::cursor.get(ctx, graph), 8, 20, self);
    for (u32 e = 0; e < 11; ++e) {
        poll(ctx);
        if (!follow_piece_shown(ctx, follow_panel_piece(ctx, p, FollowUpPanel::first_entry + e), self)) continue;
        s32 v = SlotRecord::id.get(ctx, records + SlotRecord::size * e);
        u32 k = 0;
        if (!follow_value_piece(v < 0 ? 10 : v, k)) continue;
        u32 colour = follow_colour(ctx, p, k);
        for (u32 c = 0; c < 3; ++c) {
            poll(ctx);
            f32 x = ld_f(ctx, colour + 4 * c);
            // The cursor's position is compared with the record index, not with the id, which may
            // be negative.
            if ((s32)e == current) {
                x = fadd(x, follow_fade_rate);
                // The clamps end both fades. Going from 0.5 to 1.0 at 1/15 per call takes eight
                // calls, the last one cut to 1.0.
                if (x > 1.0f) x = 1.0f;
            } else {
                x = fsub(x, follow_fade_rate);
                if (x < 0.5f) x = 0.5f;
            }
            st_f(ctx, colour + 4 * c, x);
        }
    }
}

// Sets the camera and then the viewport. It runs once per entry, before the first scrolling step
// is drawn.
void follow_enter_view(GuestContext* ctx, u32 p, u32 self) {
    u32 view = FollowUpPanel::view.get(ctx, p);
    const f32 eye[4] = {0.5f, -0.44166666f, -2.5f, 1.0f}, target[4] = {0.0f, -0.44166666f, 0.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) {  // no poll: four components
        st_f(ctx, view + 800 + 4 * i, eye[i]);
        st_f(ctx, view + 816 + 4 * i, target[i]);
    }
    st<u32>(ctx, view + 832, 0);
    // The rebuild works on the block at +784, so it has to follow the eye and target written
    // inside it.
    call(ctx, func_0015CEB0, self, view + 784);
    Frame f(ctx, 0x20);
    u32 words = f.at(0), zero = f.at(16);
    // All four viewport words are copied first because only the first two are replaced, by 0 and
    // -144; the others keep the view's present values.
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, words + 4 * i, ld<u32>(ctx, view + 240 + 4 * i));  // no poll: four words
    st<s32>(ctx, words, 0);
    st<s32>(ctx, words + 4, -144);
    call(ctx, func_00162130, self, view, words, 1u);
    st<u32>(ctx, zero, 0);
    st<u32>(ctx, zero + 4, 0);
    call(ctx, func_002A0780, self, view + 192, zero);
}

// The owner's picture frame: the current entry's, or the locked one.
void follow_owner_frame(GuestContext* ctx, u32 p, u32 self) {
    u32 graph = FollowUpPanel::graph.get(ctx, p);
    s32 v = follow_current_value(ctx, graph, self);
    bool locked = call(ctx, func_0031F450, self, graph) == (u32)SlotRecord::locked;
    // Value 0 gives frame 4 and the random entry, as 10, gives 14; 15 is left for a locked one.
    // The word lies at a fixed guest address outside the panel, so it is written again just before
    // each func_0030F550 call.
    st<s32>(ctx, eu_data(ctx, follow_frame_word, "follow-up panel: the owner's frame word"), locked ? 15 : v + 4);
}

void follow_scroll(GuestContext* ctx, u32 p, f32 dt, f32 floor, bool ends) {
    // The offset always falls: from 5.0 to 0 when entering and from 0 to -5.0 when leaving, so the
    // strip crosses in one direction.
    f32 s = fsub(FollowUpPanel::scroll.get(ctx, p), fmul(dt, follow_scroll_rate));
    if (s <= floor) {
        s = floor;
        // On reaching the floor, entering goes on to the next step (0x101 to 0x102), while leaving
        // sets 0, which the waiting task takes as finished.
        FollowUpPanel::step.set(ctx, p, ends ? 0 : FollowUpPanel::step.get(ctx, p) + 1);
    }
    FollowUpPanel::scroll.set(ctx, p, s);
    // Entries and rows get the same offset here and so travel together, unlike in a carousel move,
    // which changes scroll alone.
    FollowUpPanel::row_offset.set(ctx, p, s);
}

// One pass of the panel's step code; true when the next step runs in the same call.
bool follow_panel_step(GuestContext* ctx, u32 p, f32 dt, u32 self) {
    // Steps 0x100 to 0x104 enter, 0x200 and 0x201 flash the accepted entry and run on into 0x300
    // and 0x301, which leave. Step 0 is both the resting state and the end of either path.
    u32 owner = follow_panel_owner(ctx, p);
    u32 graph = FollowUpPanel::graph.get(ctx, p);
    switch (FollowUpPanel::step.get(ctx, p)) {
        case 0: follow_idle(ctx, p, self); return false;
        case 0x100:
            // The carousel refuses to move while the chosen index is 0 or more, so it is reset for
            // each entry.
            CursorGraph::chosen.set(ctx, graph, -1);
            // An offset of 5.0 puts the first tile at 2.5, one place beyond the last resting one
            // at 1.5, so the whole strip starts to the right of its final place.
            FollowUpPanel::scroll.set(ctx, p, 5.0f);
            FollowUpPanel::row_offset.set(ctx, p, 5.0f);
            // Group 0 with flag 1 hides the owner alone, so the picture stays away while the tiles
            // slide in. The last argument isn't read by func_0017D780.
            call(ctx, func_0017D780, self, p, 1u, 0u, -1);
            follow_enter_view(ctx, p, self);
            FollowUpPanel::step.set(ctx, p, 0x101);
            return true;
        case 0x101: follow_scroll(ctx, p, dt, 0.0f, false); return false;
        case 0x102: {
            // The owner is shown again only now that the strip has arrived, and is set back to 0.0
            // below so that step 0x103 can fade it in from nothing.
            call(ctx, func_0017D780, self, p, 0u, 0u);
            Frame f(ctx, 0x10);
            u32 at = f.at(0);
            const f32 place[4] = {0.0f, 0.0f, 99999.0f, 1.0f};
            for (u32 i = 0; i < 4; ++i) st_f(ctx, at + 4 * i, place[i]);  // no poll: four components
            call(ctx, func_0030E910, self, owner, at);
            call(ctx, func_0030E810, self, owner, 0.0f);
            follow_owner_frame(ctx, p, self);
            call(ctx, func_0030F550, self, owner, 4u, 2u, 0u);
            vcall(ctx, owner, 0, 180, self);
            FollowUpPanel::step.set(ctx, p, 0x103);
            return false;
        }
        case 0x103: {
            // The opacity is read back from the owner on each pass, so the fade needs no counter
            // of its own. The value is capped at 1.0, and the pass after that finds it full and
            // goes on.
            f32 o = SpriteOwner::opacity.get(ctx, owner);
            if (o >= 1.0f) {
                FollowUpPanel::step.set(ctx, p, 0x104);
                return true;
            }
            o = fadd(o, fmul(dt, follow_fade_rate));
            call(ctx, func_0030E810, self, owner, o > 1.0f ? 1.0f : o);
            return false;
        }
        case 0x104:
            FollowUpPanel::settled.set(ctx, p, -1);
            FollowUpPanel::step.set(ctx, p, 0);
            return false;
        case 0x200:
            // The flash lasts 60 units of the draw step, counted down in step 0x201.
            FollowUpPanel::flash_left.set(ctx, p, 60.0f);
            FollowUpPanel::flash_phase.set(ctx, p, 0.0f);
            FollowUpPanel::step.set(ctx, p, 0x201);
            return true;
        case 0x201: {
            u32 k = 0;
            if (follow_value_piece(follow_current_value(ctx, graph, self), k) &&
                follow_piece_shown(ctx, follow_panel_piece(ctx, p, k), self)) {
                call(ctx, func_0030CC50, self, p + 24, 1u, fdiv(dt, 4.0f));
                // A wave value of 1.0 gives 1.5, brighter than the full 1.0 of the idle highlight.
                follow_set_rgb(ctx, follow_colour(ctx, p, k), fmul(1.5f, ret_f_of(ctx)));
            }
            // The time runs down even if the entry has no visible piece, so the panel can't get
            // stuck in this step.
            f32 left = fsub(FollowUpPanel::flash_left.get(ctx, p), dt);
            FollowUpPanel::flash_left.set(ctx, p, left);
            if (left <= 0.0f) FollowUpPanel::step.set(ctx, p, 0x300);
            return false;
        }
        case 0x300: FollowUpPanel::step.set(ctx, p, 0x301); return true;
        case 0x301: {
            f32 o = SpriteOwner::opacity.get(ctx, owner);
            // Leaving has two phases in one step: the owner fades out first, and only once its
            // opacity is 0 do later passes scroll the strip away.
            if (o > 0.0f) {
                f32 v = fsub(o, fmul(dt, follow_fade_rate));
                if (v <= 0.0f) {
                    v = 0.0f;
                    // The owner is hidden in the same pass in which its opacity reaches 0, before
                    // the strip begins to move.
                    call(ctx, func_0017D780, self, p, 1u, 0u);
                }
                call(ctx, func_0030E810, self, owner, v);
            } else {
                follow_scroll(ctx, p, dt, -5.0f, true);
            }
            return false;
        }
        default: return false;
    }
}
}  // namespace

// The order matters: the auto-repeat refreshes the direction words, the states read them and may
// give the panel a new step, and the panel then acts on it in the same frame.
static void follow_update(GuestContext* ctx, const FollowRelease& r, u32 self) {
    u32 t = arg<0>(ctx);
    f32 dt = ld_f(ctx, default_draw_step);
    select_auto_repeat(ctx, t + FollowUpSelect::repeat_words, dt, self);
    while (follow_state(ctx, t, r, self)) {
        poll(ctx);
    }
    // The field is read after the loop because a state may have just built the panel or freed it.
    if (u32 p = FollowUpSelect::panel.get(ctx, t); p != 0) call(ctx, func_0017D8B0, self, p, dt);
}

GUEST_FUNCTION_EU(0x0017C3D0, 0xA40, func_0017C3D0) { follow_update(ctx, follow_eu, self); }
GUEST_FUNCTION_JP(0x0017D2F0, 0xA5C, func_0017C3D0) { follow_update(ctx, follow_jp, self); }

// Runs the step code until a step asks to wait, then lays out the pieces with the offsets it left
// and records the owner's frame. Positions and picture therefore match the step just made.
GUEST_FUNCTION2(0x0017D8B0, 0x6F0, 0x0017E7F0, 0x6F0, func_0017D8B0) {
    u32 p = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    while (follow_panel_step(ctx, p, dt, self)) {
        poll(ctx);
    }
    if (FollowUpPanel::pieces.get(ctx, p) != 0) {
        // The entries follow scroll and the row tiles follow row_offset. A carousel move changes
        // only scroll, so the entries slide between rows that stand still.
        call(ctx, func_0017D1C0, self, p, FollowUpPanel::scroll.get(ctx, p));
        call(ctx, func_0017D4D0, self, p, FollowUpPanel::row_offset.get(ctx, p));
    }
    if (u32 owner = follow_panel_owner(ctx, p); owner != 0) {
        follow_owner_frame(ctx, p, self);
        call(ctx, func_0030F550, self, owner, 4u, 2u, 0u);
        vcall(ctx, owner, 0, 180, self);
        vcall(ctx, owner, 0, SpriteOwner::slot_step, self, dt);
    }
    // Cleared at the end of the frame; the next carousel call sets it again.
    FollowUpPanel::changed.set(ctx, p, 0);
}

}  // namespace guest
