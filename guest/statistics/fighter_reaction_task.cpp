// The battle choice's reaction child: a reaction of a kind puts the fighter into a reaction
// entry, plays a voice and shows a text chosen from a per-character table, and follows a key
// track of poses; the text shows while the voice plays and fades out after it.
#include "guest/base_objects/gauge_record.h"
#include "guest/factory_methods_a/stepped_task.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/battle_main/battle_main.h"
#include "guest/front_end/stage_flow.h"
#include "guest/game_sound/game_sound.h"
#include "guest/random_records/random_records.h"
#include "guest/root_object/root_object.h"
#include "guest/statistics/statistics.h"
#include "guest/text_archive/text_archive.h"

namespace guest {

// Runs one spoken reaction at a time for a fighter. The start method picks fighter entry, voice
// stream and text from the kind and the character, and the per-frame method carries the reaction
// on by its step: 1 waits for stream and text, 2 shows the text until the voice ends, 3 fades it
// and 0 is idle. The channel member ties these together, since its value -1 is what lets step 2 go
// on to the fade. Set-up has to come before the first start, because it makes the text object that
// the other methods use.
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw-entry readiness
GUEST_DECLARE_EU(func_00141A10);  // draw-entry reset
GUEST_DECLARE_EU(func_001430F0);  // text object wait
GUEST_DECLARE2(func_00143280, 0x00143280, 0x00143460);  // text object constructor
GUEST_DECLARE2(func_00144A60, 0x00144A60, 0x00144C60);  // text object text
GUEST_DECLARE_EU(func_00144D20);  // text object set-up
GUEST_DECLARE_EU(func_00157FA0);
GUEST_DECLARE2(func_00157FC0, 0x00157FC0, 0x00158B10);  // pose value
GUEST_DECLARE_EU(func_001582B0);  // display entry
GUEST_DECLARE_EU(func_001570B0);  // file name
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE_EU(func_001B7530);  // stream channel volume
GUEST_DECLARE2(func_001B76E0, 0x001B76E0, 0x001B89E0);  // stream start
GUEST_DECLARE2(func_001B8110, 0x001B8110, 0x001B9410);  // stream channel busy
GUEST_DECLARE2(func_001B8290, 0x001B8290, 0x001B9590);  // stream channel plays
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // stream channel stop
GUEST_DECLARE2(func_001B84F0, 0x001B84F0, 0x001B97F0);  // stream channel start
GUEST_DECLARE_EU(func_001E5140);
GUEST_DECLARE_EU(func_001E7B30);
GUEST_DECLARE2(func_001E7BF0, 0x001E7BF0, 0x001E9610);
GUEST_DECLARE2(func_0023FC40, 0x0023FC40, 0x00242B60);  // the release code, the variant gate's own answer
GUEST_DECLARE2(func_002BD880, 0x002BD880, 0x002C07D0);  // key-track cursor step
GUEST_DECLARE_EU(func_002BD950);  // key-track cursor reset
GUEST_DECLARE2(func_002BDD20, 0x002BDD20, 0x002C0C70);  // flag word of a code
GUEST_DECLARE_EU(func_002BF940);  // screen height
GUEST_DECLARE2(func_002C5110, 0x002C5110, 0x002C81A0);  // options record
GUEST_DECLARE2(func_002C5310, 0x002C5310, 0x002C83A0);
GUEST_DECLARE2(func_002E5910, 0x002E5910, 0x002EA010);
GUEST_DECLARE_EU(func_002EA0A0);  // fighter mode entry
GUEST_DECLARE2(func_0031ED00, 0x0031ED00, 0x00323A50);  // gauge set

namespace {
namespace FR = FighterReactionTask;

// Rows are 4 bytes and the mode_id picks one: id 5 reads the stream base at 0x004BBE44 and the
// text base at 0x004BBE46. The kind is added to both.
constexpr u32 k_reaction_table = 0x004BBE30;  // per character: u16 stream base, u16 text base
constexpr f32 k_reaction_fade = 60.0f;
constexpr u32 k_text_size = 848;
// The text object: colour, position and extent, and its table slots.
constexpr u32 k_text_colour = 208;
constexpr u32 k_text_x = 48, k_text_y = 52;
constexpr u32 k_text_extent_a = 436, k_text_extent_b = 452, k_text_extent_c = 456, k_text_extent_d = 460;
constexpr u32 k_text_slot_show = 164, k_text_slot_release = 156, k_text_slot_attach = 172, k_text_slot_draw = 176,
              k_text_slot_step = 184;
constexpr u32 k_element_slot_apply = 36, k_element_slot_done = 132;

u32 reaction_text_call(GuestContext* ctx, u32 text, u32 slot, u32 ra, u32 a = 0) {
    return vcall(ctx, text, TextWindow::vtable.offset, slot, ra, a);
}
// The element part's table pointer is at +24 of the text object, +8 of the part.
u32 reaction_element_call(GuestContext* ctx, u32 text, u32 slot, u32 ra) {
    // The call passes the part's address, not the text object's, so the table's offset has to be
    // counted from the part as well.
    return vcall(ctx, text + TextWindow::element, TextWindow::vtable_element.offset - TextWindow::element, slot, ra);
}
void reaction_set_step(GuestContext* ctx, u32 t, u32 step, u32 ra) {
    vcall(ctx, t, Task::vtable.offset, k_task_slot_set_step, ra, step);
}

u32 reaction_streams(GuestContext* ctx, u32 ra) {
    return SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, ra));
}
// The index has to be 0 or more: index 3 reads the pointer at +12, while -1 would read the word
// before the array. The callers test this first, directly or through reaction_plays.
u32 reaction_channel(GuestContext* ctx, s32 index, u32 ra) {
    return ld<u32>(ctx, StreamManager::channels.get(ctx, reaction_streams(ctx, ra)) + 4 * (u32)index);
}
// A negative index is no voice: neither playing nor busy.
bool reaction_plays(GuestContext* ctx, s32 index, u32 ra) {
    return index >= 0 && (u8)call(ctx, func_001B8290, ra, reaction_channel(ctx, index, ra)) != 0;
}
// The stop call takes the address of its float and not the value, so the 0.0 is placed in a small
// guest frame.
void reaction_stop(GuestContext* ctx, s32 index, u32 ra) {
    Frame f(ctx, 0x10);
    u32 zero = f.at(0);
    st_f(ctx, zero, 0.0f);
    call(ctx, func_001B8300, ra, reaction_channel(ctx, index, ra), zero);
}
// The voice's end: a channel that no longer plays is stopped and let go.
void reaction_release_ended(GuestContext* ctx, u32 t, u32 ra) {
    s32 ch = FR::channel.get(ctx, t);
    // A voice that still plays is left alone. A negative index other than -1 skips the stop but is
    // still turned into -1, the one value step 2 waits for.
    if (ch == -1 || reaction_plays(ctx, ch, ra)) return;
    if (ch >= 0) reaction_stop(ctx, ch, ra);
    FR::channel.set(ctx, t, -1);
}
void reaction_alpha(GuestContext* ctx, u32 text, f32 a, u32 ra) { call(ctx, func_00162CD0, ra, text + k_text_colour, a); }
// The screen height comes back in the float return register, so it is read right after the call. A
// height of 448 with a line height of 24 gives 448 - 48 = 400.
f32 reaction_bottom(GuestContext* ctx, u32 ra) {
    call(ctx, func_002BF940, ra);
    return fsub(ret_f_of(ctx), fmul(2.0f, ld_f(ctx, text_line_height_const)));
}
}  // namespace

GUEST_FUNCTION_EU(0x003645B0, 0x1E0, func_003645B0) {
    u32 t = arg<0>(ctx), package = arg<1>(ctx), value = arg<2>(ctx);
    Frame f(ctx, 0x80);
    call(ctx, func_002BD950, self, t + FR::cursor);
    f32 y = fsub(reaction_bottom(ctx, self), 32.0f);
    // The right and bottom edges are worked out from left and top, so those two must already hold
    // their values when set-up runs.
    FR::rect_right.set(ctx, t, fadd(FR::rect_left.get(ctx, t), 512.0f));
    FR::rect_bottom.set(ctx, t, fadd(FR::rect_top.get(ctx, t), 128.0f));
    u32 text = call(ctx, func_00100670, self, k_text_size);
    // A missing text object is fatal here because the start, per-frame and done methods use its
    // address without testing it.
    if (text == 0) fatal(ctx, "fighter reaction set-up: the game heap has no block of %u bytes for its text", k_text_size);
    call(ctx, func_00143280, self, text, 1u);
    FR::text.set(ctx, t, text);

    u32 view = f.at(0x40);
    package_view_build(ctx, view, ResourcePackage::vt_package, self);
    call(ctx, func_001569F0, self, view, ld<u32>(ctx, package));
    // The current variant's number picks the package entry. Its address is still used after the
    // view is destroyed, so it must point into the package's own data and not into the view.
    u32 list = package_entry(ctx, view, ld<u16>(ctx, variant_index));
    package_view_destroy(ctx, view, ResourcePackage::vt_package, self);

    u32 pos = f.at(0x10), rect = f.at(0x20);
    st_f(ctx, pos, 44.0f);
    st_f(ctx, pos + 4, y);
    st_f(ctx, pos + 8, 1500.0f);
    st_f(ctx, pos + 12, 1.0f);
    // The rectangle is passed in the order left, top, right, bottom.
    st_f(ctx, rect, FR::rect_left.get(ctx, t));
    st_f(ctx, rect + 4, FR::rect_top.get(ctx, t));
    st_f(ctx, rect + 8, FR::rect_right.get(ctx, t));
    st_f(ctx, rect + 12, FR::rect_bottom.get(ctx, t));
    call(ctx, func_00144D20, self, text, pos, rect, list, value);
    // The text starts fully transparent; the per-frame method raises its alpha to 1 when the voice
    // starts.
    reaction_alpha(ctx, text, 0.0f, self);
    reaction_element_call(ctx, text, k_element_slot_apply, self);
    reaction_text_call(ctx, text, k_text_slot_show, self, 0u);
    FR::speed.set(ctx, t, 1.0f);
}

// Starts a reaction of kind 0 (the choice opens), 1 (first item) or 2 (second item); returns the
// name of its stream file.
GUEST_FUNCTION_EU(0x00364030, 0x330, func_00364030) {
    u32 t = arg<0>(ctx), track = arg<2>(ctx);
    s32 kind = arg<1, s32>(ctx);
    reaction_set_step(ctx, t, 1, self);
    FR::kind.set(ctx, t, kind);
    // The flag and the timer are cleared for each new reaction, so a second opening counts its
    // gauge time from 0 again.
    FR::gauge_cleared.set(ctx, t, 0);
    FR::gauge_time.set(ctx, t, 0.0f);
    u32 fighter = FR::fighter.get(ctx, t), modes = fighter + Fighter::display_part;
    u32 row = k_reaction_table + 4 * Fighter::mode_id.get(ctx, fighter);
    switch (kind) {
    case 0:
        FR::speed.set(ctx, t, 0.3f);
        call(ctx, func_002EA0A0, self, fighter, 1270u, 0u, 0.0f);
        call(ctx, func_001582B0, self, modes, 1027u);
        // The gauge is set to gauge_scale here, and the per-frame method sets it to 0 after a
        // little over 60 units of time.
        call(ctx, func_0031ED00, self, fighter + Fighter::gauge, ld_f(ctx, gauge_scale));
        call(ctx, func_002E5910, self, fighter);
        call(ctx, func_001E5140, self, modes, 0u, 60.0f);
        break;
    case 1:
        FR::speed.set(ctx, t, 0.35f);
        call(ctx, func_002EA0A0, self, fighter, 1260u, 0u, 20.0f);
        // Kind 1 derives its display entry from the fighter's current entry_key, where kinds 0 and
        // 2 use fixed numbers.
        call(ctx, func_001582B0, self, modes, call(ctx, func_002BDD20, self, (u32)Fighter::entry_key.get(ctx, fighter)));
        call(ctx, func_00157FA0, self, modes, 0u);
        // Five steps of 5.5 make 27.5 in all, taken after the display entry has been chosen.
        for (int i = 0; i < 5; ++i) {
            poll(ctx);
            call(ctx, func_001E7BF0, self, modes, 5.5f);
        }
        call(ctx, func_0031ED00, self, fighter + Fighter::gauge, ld_f(ctx, gauge_scale));
        break;
    case 2:
        // Kind 2 does not write the speed, so the value from set-up or from the reaction before
        // stays in force.
        call(ctx, func_002EA0A0, self, fighter, 1240u, 1u, 0.0f);
        call(ctx, func_001582B0, self, modes, 1029u);
        break;
    default:
        break;
    }
    // This runs for each kind, also one the switch does not know: 20 steps of 10.0, or 200 in all,
    // on the entry just chosen.
    for (int i = 0; i < 20; ++i) {
        poll(ctx);
        call(ctx, func_001E7B30, self, modes, 10.0f);
    }

    // The cursor at its end until a track is bound.
    u32 cursor = t + FR::cursor;
    KeyTrackCursor::delay.set(ctx, cursor, 0.0f);
    KeyTrackCursor::code.set(ctx, cursor, KeyTrackCursor::no_code);
    // With the index equal to the count, the per-frame method's test for index below count fails
    // and the cursor stays still.
    KeyTrackCursor::index.set(ctx, cursor, KeyTrackCursor::count.get(ctx, cursor));
    if (track == 0) {
        FR::track_bound.set(ctx, t, 0);
    } else {
        KeyTrackCursor::track.set(ctx, cursor, track);
        // A track's key pointer is set on first use to the address just behind its header. The
        // mark is kept in the track itself, so starting the same track again skips this.
        if (KeyTrack::bound.get(ctx, track) == 0) {
            KeyTrack::bound.set(ctx, track, 1);
            KeyTrack::keys.set(ctx, track, track + KeyTrack::header);
        }
        // The reset comes after the track is set and replaces the end position written above, so
        // the cursor begins on the new track.
        call(ctx, func_002BD950, self, cursor);
        FR::track_bound.set(ctx, t, 1);
    }

    s32 old = FR::channel.get(ctx, t);
    // The member holds a single channel, so a voice still playing has to be stopped before its
    // index is overwritten below.
    if (old != -1 && reaction_plays(ctx, old, self)) {
        reaction_stop(ctx, old, self);
        FR::channel.set(ctx, t, -1);
    }
    // The kind is the offset from the character's base: a stream base of 120 with kind 2 gives
    // stream 122.
    u32 stream = (u32)ld<u16>(ctx, row) + (u32)kind;
    FR::channel.set(ctx, t, (s32)call(ctx, func_001B76E0, self, reaction_streams(ctx, self), stream));

    u32 text = FR::text.get(ctx, t);
    // The text number is the second base plus the kind, cut to 16 bits.
    call(ctx, func_00144A60, self, text, (u32)(u16)(ld<u16>(ctx, row + 2) + kind), 1u);
    call(ctx, func_001430F0, self, text);
    // The new text is hidden until step 1 finds both text and stream ready, so it does not appear
    // ahead of the voice.
    reaction_alpha(ctx, text, 0.0f, self);
    reaction_element_call(ctx, text, k_element_slot_apply, self);
    ret(ctx, call(ctx, func_001570B0, self, stream));
}

GUEST_FUNCTION_EU(0x00364790, 0x110, func_00364790) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    // A null object is accepted and gives 0.
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    // The class's own tables are put back first, so the call through slot 124 reaches this class's
    // method.
    Task::vtable.set(ctx, t, FR::vt_main);
    Task::vt_items.set(ctx, t, FR::vt_second);
    Task::vt_links.set(ctx, t, FR::vt_third);
    FR::root_vptr.set(ctx, t, FR::vt_root);
    vcall(ctx, t, Task::vtable.offset, 124, self);
    FR::cursor_vptr.set(ctx, t, KeyTrackCursor::vt_cursor);
    // Only after that call does the root part get the RootObject table, so its slot 12 runs the
    // base's method and not this class's.
    FR::root_vptr.set(ctx, t, RootObject::vt_root);
    vcall(ctx, t + FR::root, RootObject::vtable.offset, 12, self);
    stepped_task_tables(ctx, t);
    call(ctx, func_00139F30, self, t, 0u);
    // Only the low 16 bits count, taken as signed: flags of 1 release the memory, while 0 or
    // 0xFFFF leave it with the caller.
    if ((s16)flags > 0) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x00363C50, 0x370, func_00363C50) {
    u32 t = arg<0>(ctx);
    // The time step is a constant read from guest memory, so the timers below count calls and not
    // measured time.
    f32 dt = ld_f(ctx, default_draw_step);
    u32 fighter = FR::fighter.get(ctx, t), cursor = t + FR::cursor;

    // The cursor moves only while a track is bound, its delay is within the limit and keys remain.
    // The pose is taken from the code after the step, so a new key shows in the same call.
    if (FR::track_bound.get(ctx, t) != 0 &&
        KeyTrackCursor::delay.get(ctx, cursor) <= ld_f(ctx, key_delay_limit) &&
        KeyTrackCursor::index.get(ctx, cursor) < KeyTrackCursor::count.get(ctx, cursor)) {
        call(ctx, func_002BD880, self, cursor, dt);
        call(ctx, func_00157FC0, self, fighter + Fighter::display_part, (u32)KeyTrackCursor::code.get(ctx, cursor));
    }
    // This comes before the switch, so when a voice has ended, step 2 sees -1 and begins the fade
    // in this same call.
    reaction_release_ended(ctx, t, self);
    if (FR::kind.get(ctx, t) == 0 && FR::gauge_cleared.get(ctx, t) == 0) {
        FR::gauge_time.set(ctx, t, fadd(FR::gauge_time.get(ctx, t), dt));
        // The comparison is strict: with a time step of 1.0 the gauge is cleared on the 61st call,
        // and the flag keeps it from being cleared again.
        if (FR::gauge_time.get(ctx, t) > 60.0f) {
            FR::gauge_cleared.set(ctx, t, 1);
            call(ctx, func_0031ED00, self, fighter + Fighter::gauge, 0.0f);
        }
    }

    u32 text = FR::text.get(ctx, t);
    switch (FR::step.get(ctx, t)) {
    case 1: {
        reaction_text_call(ctx, text, k_text_slot_step, self);
        s32 ch = FR::channel.get(ctx, t);
        // No voice counts as not busy, so a reaction without one waits for the text alone.
        bool busy = ch >= 0 && (u8)call(ctx, func_001B8110, self, reaction_channel(ctx, ch, self)) != 0;
        if (busy || (TextWindow::ended.get(ctx, text) & 1) == 0) break;
        if (ch >= 0) {
            // The volume is set before the channel starts, so the voice begins at full level.
            call(ctx, func_001B7530, self, reaction_streams(ctx, self), (u32)ch, 1.0f);
            call(ctx, func_001B84F0, self, reaction_channel(ctx, ch, self), 0u, 0.0f);
        }
        // The cursor may already have moved during the wait. Starting it over here lines the poses
        // up with the start of the voice.
        if (FR::track_bound.get(ctx, t) != 0) call(ctx, func_002BD950, self, cursor);
        f32 extent = fadd(fadd(fadd(ld_f(ctx, text + k_text_extent_b), ld_f(ctx, text + k_text_extent_a)),
                               ld_f(ctx, text + k_text_extent_c)),
                          ld_f(ctx, text + k_text_extent_d));
        st_f(ctx, text + k_text_x, 32.0f);
        // The text is centred on the bottom line by taking off half its extent: a bottom of 400
        // and four parts adding up to 48 give 400 - 24 = 376.
        st_f(ctx, text + k_text_y, fsub(reaction_bottom(ctx, self), fdiv(extent, 2.0f)));
        reaction_alpha(ctx, text, 1.0f, self);
        reaction_element_call(ctx, text, k_element_slot_apply, self);
        reaction_set_step(ctx, t, 2, self);
        break;
    }
    case 2:
        // The channel becomes -1 in reaction_release_ended. If it was -1 from the start, the fade
        // begins on the call after the text appears.
        if (FR::channel.get(ctx, t) == -1) {
            FR::fade_time.set(ctx, t, 0.0f);
            reaction_set_step(ctx, t, 3, self);
        }
        break;
    case 3: {
        f32 time = fadd(FR::fade_time.get(ctx, t), dt);
        FR::fade_time.set(ctx, t, time);
        if (time < k_reaction_fade) {
            // Alpha falls in a straight line: at time 15 it is 1 - 15/60 = 0.75.
            reaction_alpha(ctx, text, fsub(1.0f, fdiv(time, k_reaction_fade)), self);
        } else {
            // Time is held at 60 and alpha set to exactly 0, so a step past the end gives no
            // negative alpha. Step 0 then leaves the task idle.
            FR::fade_time.set(ctx, t, k_reaction_fade);
            reaction_alpha(ctx, text, 0.0f, self);
            reaction_set_step(ctx, t, 0, self);
        }
        // Both branches change the alpha, so the element is applied once after them.
        reaction_element_call(ctx, text, k_element_slot_apply, self);
        break;
    }
    default:
        break;
    }
}

// Done: the voice has ended, the text reports done and the draw entry is idle.
GUEST_FUNCTION_EU(0x00364360, 0x110, func_00364360) {
    u32 t = arg<0>(ctx);
    s32 ch = FR::channel.get(ctx, t);
    if (ch != -1 && reaction_plays(ctx, ch, self)) {
        ret(ctx, 0);
        return;
    }
    // An ended voice is released here too, so the answer does not leave a finished channel still
    // held.
    reaction_release_ended(ctx, t, self);
    if ((u8)reaction_element_call(ctx, FR::text.get(ctx, t), k_element_slot_done, self) == 0) {
        ret(ctx, 0);
        return;
    }
    s32 state = (s32)call(ctx, func_001419B0, self, t + FR::root);
    ret(ctx, state == 3 || state == 0 ? 1 : 0);
}

namespace {
// The Japanese program's two view methods first ask the variant gate: with its answer 0 and the
// default resource variant selected they do nothing.
bool reaction_view_gated_off(GuestContext* ctx, u32 ra) {
    // Outside the Japanese program the gate is not asked and the view methods go straight on.
    if (!is_jp()) return false;
    return (call(ctx, func_0023FC40, ra) & 0xFFFF) == 0 && ld<u16>(ctx, variant_index) == 0;
}
}  // namespace

// The Japanese method (0x36A6F0) is 0xA0 bytes with the gate.
GUEST_FUNCTION2(0x00364470, 0x80, 0x0036A6F0, 0xA0, func_00364470) {
    u32 t = arg<0>(ctx);
    if (reaction_view_gated_off(ctx, self)) return;
    if (call(ctx, func_001419B0, self, t + FR::root) == 1) {
        FR::draw_state.set(ctx, t, 2);
        FR::draw_stamp.set(ctx, t, SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self)));
    }
    // The options value decides only whether the text is drawn; the draw entry above has moved on
    // either way.
    if (call(ctx, func_002C5310, self, call(ctx, func_002C5110, self)) == 1)
        reaction_text_call(ctx, FR::text.get(ctx, t), k_text_slot_draw, self);
}

// The Japanese method (0x36A790) is 0x90 bytes with the gate.
GUEST_FUNCTION2(0x003644F0, 0x70, 0x0036A790, 0x90, func_003644F0) {
    u32 t = arg<0>(ctx), scene = arg<1>(ctx);
    if (reaction_view_gated_off(ctx, self)) return;
    FR::draw_hidden.set(ctx, t, 0);
    FR::draw_state.set(ctx, t, 1);
    // A null scene is passed on as 0. Without the test the text would be given 672 as an address.
    if (call(ctx, func_002C5310, self, call(ctx, func_002C5110, self)) == 1)
        reaction_text_call(ctx, FR::text.get(ctx, t), k_text_slot_attach, self, scene ? scene + 672 : 0u);
}

GUEST_FUNCTION_EU(0x00364560, 0x50, func_00364560) {
    u32 t = arg<0>(ctx);
    // The text is deleted and its member cleared, so a second call skips it. The fighter pointer
    // is only forgotten, since this task did not create the fighter.
    if (u32 text = FR::text.get(ctx, t)) reaction_text_call(ctx, text, k_text_slot_release, self, 1u);
    FR::text.set(ctx, t, 0);
    FR::fighter.set(ctx, t, 0);
    call(ctx, func_00141A10, self, t + FR::root);
}

}  // namespace guest
