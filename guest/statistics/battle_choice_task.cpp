// The battle's two-item choice: it takes over the fighter and the stage, loads its text and
// picture packages, builds its fade, menu widget and three child tasks, runs the opening, the
// choosing and the closing steps, and ends once everything it started has finished. A member
// whose allocation failed is left out: the steps skip it and count it as finished, and without
// the widget the first item is taken.
#include "guest/base_objects/gauge_record.h"
#include "guest/factory_methods_a/stepped_task.h"
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/battle_main/battle_main.h"
#include "guest/battle_support/battle_support.h"
#include "guest/character_select/character_select.h"
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/front_end/stage_flow.h"
#include "guest/game_sound/game_sound.h"
#include "guest/menu_objects/menu_objects.h"
#include "guest/object_lists/screen_fade.h"
#include "guest/root_object/root_object.h"
#include "guest/scene_setup/scene_setup.h"
#include "guest/statistics/statistics.h"
#include "guest/text_archive/text_archive.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_0013A470);  // add a child task
GUEST_DECLARE(func_00139AB0);  // task end
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE(func_0013AEA0);  // identity matrix
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);  // coloured element destructor
GUEST_DECLARE2(func_0014CFE0, 0x0014CFE0, 0x0014D1F0);  // coloured element constructor
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE_EU(func_001582B0);  // display entry
GUEST_DECLARE2(func_001593F0, 0x001593F0, 0x00159FB0);  // placement copied into the mode part
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // matrix translation
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // fade done
GUEST_DECLARE_EU(func_00172DE0);  // fade step
GUEST_DECLARE_EU(func_00172FD0);  // fade in from white
GUEST_DECLARE_EU(func_00173310);  // fade out to black
GUEST_DECLARE_EU(func_00173380);  // fade init
GUEST_DECLARE2(func_001B72D0, 0x001B72D0, 0x001B85D0);  // every stream free
GUEST_DECLARE2(func_001B75B0, 0x001B75B0, 0x001B88B0);  // stream channel voice volume
GUEST_DECLARE2(func_001B76E0, 0x001B76E0, 0x001B89E0);  // stream start
GUEST_DECLARE2(func_001B8110, 0x001B8110, 0x001B9410);  // stream channel busy
GUEST_DECLARE2(func_001B8290, 0x001B8290, 0x001B9590);  // stream channel plays
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // stream channel stop
GUEST_DECLARE2(func_001B84F0, 0x001B84F0, 0x001B97F0);  // stream channel start
GUEST_DECLARE_EU(func_001BFDF0);  // clash event data
GUEST_DECLARE_EU(func_001E7B20);
GUEST_DECLARE2(func_001E7BF0, 0x001E7BF0, 0x001E9610);  // mode manager pass
GUEST_DECLARE2(func_00224180, 0x00224180, 0x00225FC0);  // widget items
GUEST_DECLARE2(func_002265B0, 0x002265B0, 0x00228490);  // MenuWidget constructor
GUEST_DECLARE_EU(func_002271B0);  // widget item text
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // widget show
GUEST_DECLARE2(func_00228570, 0x00228570, 0x0022A450);  // widget active part
GUEST_DECLARE2(func_0022A3F0, 0x0022A3F0, 0x0022C2D0);
GUEST_DECLARE2(func_0022A4B0, 0x0022A4B0, 0x0022C390);
GUEST_DECLARE_EU(func_0023D350);  // ground probe, volume
GUEST_DECLARE_EU(func_0023D570);  // ground probe
GUEST_DECLARE_EU(func_002BD950);  // key-track cursor reset
GUEST_DECLARE2(func_002BDD20, 0x002BDD20, 0x002C0C70);  // flag word of a code
GUEST_DECLARE_EU(func_002BF940);  // screen height
GUEST_DECLARE_EU(func_002C6450);  // text of a list
GUEST_DECLARE_EU(func_002C6470);  // text list bind
GUEST_DECLARE_EU(func_002C6480);  // package entry
GUEST_DECLARE_EU(func_002DC6A0);  // resource entry data
GUEST_DECLARE_EU(func_002DC7D0);  // resource table busy
GUEST_DECLARE_EU(func_002DC950);  // resource entry load
GUEST_DECLARE_EU(func_002DCAB0);  // resource table set-up
GUEST_DECLARE_EU(func_002DCC30);  // resource table constructor
GUEST_DECLARE2(func_002DD290, 0x002DD290, 0x002E18C0);  // sprite animation
GUEST_DECLARE2(func_002DD4C0, 0x002DD4C0, 0x002E1AF0);  // sprite animated object
GUEST_DECLARE2(func_002E5910, 0x002E5910, 0x002EA010);
GUEST_DECLARE2(func_002EAF00, 0x002EAF00, 0x002EF6F0);  // opposing fighter
GUEST_DECLARE2(func_0031EDE0, 0x0031EDE0, 0x00323BB0);  // gauge reset
GUEST_DECLARE_EU(func_00363AD0);  // ChoiceCameraTask constructor
GUEST_DECLARE_EU(func_003645B0);  // reaction set-up
GUEST_DECLARE_EU(func_00364030);  // reaction start
GUEST_DECLARE_EU(func_003649D0);  // picture placement
GUEST_DECLARE_EU(func_00364D10);  // picture set-up
GUEST_DECLARE_EU(func_00362000);
GUEST_DECLARE_EU(func_00361C00);
GUEST_DECLARE_EU(func_003616D0);

namespace {
namespace BC = BattleChoiceTask;
namespace CP = ChoicePictureTask;
namespace FR = FighterReactionTask;
namespace CC = ChoiceCameraTask;

constexpr u32 k_choice_spot_size = 24;
constexpr u32 k_choice_text_list = 0, k_choice_picture_package = 1;
constexpr u32 k_choice_open_stream = 146, k_choice_close_stream = 164;
constexpr u32 k_choice_phase_closing = 10;
constexpr u32 k_choice_fade_size = 400, k_choice_widget_size = 196;
// Offsets of the words the constructor zeroes, so that the steps can test the members before the
// set-up has filled them.
constexpr u32 k_choice_cleared[] = {64, 68, 72, 84, 88, 92, 96, 100, 104, 108, 120};
constexpr u32 k_choice_colours[] = {ScreenFade::target_colour, ScreenFade::start_colour, ScreenFade::current_colour};
// The members the release deletes, in its order.
constexpr u32 k_choice_members[] = {92, 96, 84, 88, 100};
// The ModeMenuWidget's tables and the fields the choice uses.
constexpr u32 k_choice_widget_cursor = 172, k_choice_widget_picked = 180, k_choice_widget_built = 182,
             k_choice_widget_item = 184;
constexpr u32 k_widget_slot_close = 116, k_widget_slot_done = 120, k_widget_slot_place = 128,
              k_widget_slot_extent = 140, k_widget_slot_level = 156;
// Slots of the child tasks' main tables.
constexpr u32 k_child_slot_attach = 128, k_child_slot_close = 132, k_child_slot_done = 136;
// The fighter's root object is two loads away: the holder pointer at fighter +2500, then the root
// pointer at holder +256.
constexpr u32 k_fighter_holder = 2500, k_holder_root = 256;
constexpr u16 k_mode_flag_choice = 0x8;

struct ChoiceVec {
    f32 x, y, z, w;
};
void choice_store(GuestContext* ctx, u32 at, const ChoiceVec& v) {
    st_f(ctx, at, v.x);
    st_f(ctx, at + 4, v.y);
    st_f(ctx, at + 8, v.z);
    st_f(ctx, at + 12, v.w);
}
void choice_copy16(GuestContext* ctx, u32 to, u32 from) {
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, to + i, ld<u32>(ctx, from + i));  // no poll: four words
}

// This finds the vtable pointer at Task's offset. It is also used on the menu widget and the
// stage, so it fits only objects that keep their pointer there; the fade, the resource table and
// the root objects go through vcall with their own offsets.
u32 choice_vcall(GuestContext* ctx, u32 object, u32 slot, u32 ra, u32 a = 0) {
    return vcall(ctx, object, Task::vtable.offset, slot, ra, a);
}
// The step is changed through the virtual slot, not by a plain store. The opening leaves the phase
// at 3 and the closing starts its switch at 0, so the steps count on this call to restart the
// phase.
void choice_set_step(GuestContext* ctx, u32 task, u32 step, u32 ra) {
    choice_vcall(ctx, task, k_task_slot_set_step, ra, step);
}
void choice_set_phase(GuestContext* ctx, u32 task, u32 phase, u32 ra) {
    choice_vcall(ctx, task, k_task_slot_set_phase, ra, (u32)(u16)phase);
}
// The phase is the halfword at +60. The closing also calls this on the pictures, reaction and
// camera tasks, so their phase must sit at the same offset.
void choice_next_phase(GuestContext* ctx, u32 task, u32 ra) {
    choice_set_phase(ctx, task, (u32)ld<u16>(ctx, task + 60) + 1, ra);
}
// A child's done query; a child that was never built counts as done.
bool choice_done(GuestContext* ctx, u32 object, u32 slot, u32 ra) {
    return object == 0 || choice_vcall(ctx, object, slot, ra) != 0;
}

f32 choice_dt(GuestContext* ctx) { return ld_f(ctx, default_draw_step); }
f32 choice_fade_rate(GuestContext* ctx) { return ld_f(ctx, fade_rate); }

u32 choice_system(GuestContext* ctx, u32 ra) { return call(ctx, func_00139590, ra); }
u32 choice_streams(GuestContext* ctx, u32 ra) { return SystemObject::stream_manager.get(ctx, choice_system(ctx, ra)); }
// The index picks a word in the manager's pointer array, so channel 3 is read at +12. A negative
// index means no stream and must be ruled out by the caller.
u32 choice_channel_at(GuestContext* ctx, s32 index, u32 ra) {
    return ld<u32>(ctx, StreamManager::channels.get(ctx, choice_streams(ctx, ra)) + 4 * (u32)index);
}
// The part drawn into lies 672 bytes inside the layout view. Without a view this gives 0, not 672,
// so that a callee can still test for it.
u32 choice_scene_part(GuestContext* ctx, u32 ra) {
    u32 scene = SystemObject::layout_view.get(ctx, choice_system(ctx, ra));
    return scene ? scene + 672 : 0;
}
u32 choice_battle_fade(GuestContext* ctx) {
    return ld<u32>(ctx, BattleState::fade_holder.get(ctx, ld<u32>(ctx, battle_state_ptr)));
}
bool choice_all_free(GuestContext* ctx, u32 ra) { return call(ctx, func_001B72D0, ra, choice_streams(ctx, ra)) != 0; }
// A channel of -1 counts as not playing, so a stream that never started cannot hold up the steps.
// Only the low byte of the guest result is tested.
bool choice_own_plays(GuestContext* ctx, u32 t, u32 ra) {
    s32 ch = BC::channel.get(ctx, t);
    return ch >= 0 && (u8)call(ctx, func_001B8290, ra, choice_channel_at(ctx, ch, ra)) != 0;
}
bool choice_own_busy(GuestContext* ctx, u32 t, u32 ra) {
    s32 ch = BC::channel.get(ctx, t);
    return ch >= 0 && (u8)call(ctx, func_001B8110, ra, choice_channel_at(ctx, ch, ra)) != 0;
}
// Stops or fades out a channel over the seconds given.
void choice_stop_channel(GuestContext* ctx, u32 channel, f32 seconds, u32 ra) {
    // The callee takes the seconds by address, so the value needs a guest stack slot that lives
    // until the call returns.
    Frame f(ctx, 0x10);
    u32 s = f.at(0);
    st_f(ctx, s, seconds);
    call(ctx, func_001B8300, ra, channel, s);
}
// The channel number is kept after the fade is asked for, because the closing goes on polling it
// until the stream has stopped.
void choice_fade_own_stream(GuestContext* ctx, u32 t, u32 ra) {
    s32 ch = BC::channel.get(ctx, t);
    if (ch >= 0) choice_stop_channel(ctx, choice_channel_at(ctx, ch, ra), 1.0f, ra);
}
// The own stream at full voice volume, started.
void choice_start_own_stream(GuestContext* ctx, u32 t, u32 ra) {
    s32 ch = BC::channel.get(ctx, t);
    if (ch < 0) return;
    call(ctx, func_001B75B0, ra, choice_streams(ctx, ra), (u32)ch, 1.0f);
    call(ctx, func_001B84F0, ra, choice_channel_at(ctx, ch, ra), 0u, 0.0f);
}

// The text package (entry 0 of the resource table), 0 without the table.
u32 choice_text_package(GuestContext* ctx, u32 t, u32 ra) {
    u32 table = BC::resources.get(ctx, t);
    return table ? call(ctx, func_002DC6A0, ra, table, k_choice_text_list) : 0;
}
// The current variant's text list of the package, bound to the word for its texts.
u32 choice_text_list(GuestContext* ctx, u32 package, u32 word, u32 ra) {
    // With no package the word is left unwritten, so a caller may fetch texts only when the
    // returned list is not 0.
    if (package == 0) return 0;
    // The word has two uses in turn: it holds the package while the variant's entry is looked up,
    // and is then bound to the list found. A caller that needs the package again must keep its own
    // copy, as the opening does.
    st<u32>(ctx, word, package);
    u32 list = call(ctx, func_002C6480, ra, word, (u32)ld<u16>(ctx, variant_index));
    call(ctx, func_002C6470, ra, word, list);
    return list;
}
u32 choice_text(GuestContext* ctx, u32 word, u32 index, u32 ra) { return call(ctx, func_002C6450, ra, word, index); }

// Puts the camera task back to an empty path: distance and timer at 0, the segment index at refill
// and both segment counts at 0. The step is set last, so the new step starts on the cleared state.
// A missing camera is ignored.
void choice_camera_reset(GuestContext* ctx, u32 camera, u32 step, u32 ra) {
    if (camera == 0) return;
    CC::distance.set(ctx, camera, 0.0f);
    CC::timer.set(ctx, camera, 0.0f);
    CC::segment.set(ctx, camera, CC::refill);
    CC::pulling_back.set(ctx, camera, 0);
    CameraPathSegment::count.set(ctx, camera + CC::segments, 0);
    CameraPathSegment::count.set(ctx, camera + CC::segments + CameraPathSegment::size, 0);
    choice_set_step(ctx, camera, step, ra);
}
// The own fade starts again from the colour given, towards its present target.
void choice_fade_restart(GuestContext* ctx, u32 fade, const ChoiceVec& from, f32 step) {
    if (fade == 0) return;
    // The colour now showing becomes the start and the colour passed in becomes the target, so the
    // fade goes on from what is on screen without a jump.
    choice_copy16(ctx, fade + ScreenFade::start_colour, fade + ScreenFade::current_colour);
    ScreenFade::progress.set(ctx, fade, 0.0f);
    choice_store(ctx, fade + ScreenFade::target_colour, from);
    ScreenFade::step.set(ctx, fade, step);
}
u32 choice_sprite(GuestContext* ctx, u32 t) {
    u32 p = BC::pictures.get(ctx, t);
    return p ? CP::sprite.get(ctx, p) : 0;
}
// The picked item's reactions: key track id, reaction kind, picture and camera steps.
void choice_react(GuestContext* ctx, u32 t, u32 track_id, s32 kind, u32 ra) {
    // The track is looked up even when there is no reaction task; only the start depends on it.
    // The choice uses track 210 with kind 0 for the opening, 211 with 1 for the first item and 212
    // with 2 for the second.
    u32 track = call(ctx, func_001BFDF0, ra, BC::event.get(ctx, t), 0u, track_id);
    if (u32 r = BC::reaction.get(ctx, t)) call(ctx, func_00364030, ra, r, (u32)kind, track);
}
u32 choice_root_of_fighter(GuestContext* ctx, u32 fighter) {
    return ld<u32>(ctx, ld<u32>(ctx, fighter + k_fighter_holder) + k_holder_root);
}
// Deletes a child whose package did not load and clears its member, which makes the later steps
// treat it as finished. The opening calls this before it adds the child to the task, so a deleted
// child never enters the child list.
void choice_child_gone(GuestContext* ctx, u32 t, const char* what, u32 at, u32 ra) {
    u32 child = ld<u32>(ctx, t + at);
    if (child) choice_vcall(ctx, child, Task::slot_delete, ra, 1u);
    st<u32>(ctx, t + at, 0);
    log_line("guest", "battle choice: no %s package; it goes on without its %s", what, what);
}

// Opening: the opening stream, then the widget, the pictures, the camera and the fighter's
// first reaction, and the battle's fade to black before the widget shows.
void choice_opening(GuestContext* ctx, u32 t, u32 ra) {
    switch (BC::phase.get(ctx, t)) {
    case 0:
        // The opening stream is requested only when every stream is free; until then the phase
        // repeats. The channel returned is the one that all the own-stream helpers use from here
        // on.
        if (!choice_all_free(ctx, ra)) return;
        BC::channel.set(ctx, t, (s32)call(ctx, func_001B76E0, ra, choice_streams(ctx, ra), k_choice_open_stream));
        choice_next_phase(ctx, t, ra);
        return;
    case 1: {
        u32 table = BC::resources.get(ctx, t);
        // Both waits must end before anything is built, since the texts and pictures below come
        // from the resource table. Without a table only the stream is waited for.
        if (choice_own_busy(ctx, t, ra) || (table && call(ctx, func_002DC7D0, ra, table, (u32)-1) != 0)) return;
        Frame f(ctx, 0x60);
        u32 texts = f.at(0x10), word = f.at(0x20), package_word = f.at(0x24), pos = f.at(0x30);
        // The texts start as 0 because the list may be missing, in which case the widget is built
        // with no texts.
        for (u32 i = 0; i < 3; ++i) st<u32>(ctx, texts + 4 * i, 0);  // no poll: three words
        u32 package = choice_text_package(ctx, t, ra);
        st<u32>(ctx, package_word, package);
        if (choice_text_list(ctx, package, word, ra)) {
            // Texts 0 and 1 are the first item's selected and unselected forms, 2 and 3 the
            // second's. The cursor starts on the first item, so the pair is 0 and 3.
            st<u32>(ctx, texts, choice_text(ctx, word, 0, ra));
            st<u32>(ctx, texts + 4, choice_text(ctx, word, 3, ra));
        }
        u32 widget = call(ctx, func_00100670, ra, k_choice_widget_size);
        if (widget) {
            call(ctx, func_002265B0, ra, widget);
            // The base constructor has just installed its own tables, so the mode menu's tables
            // must go in after it.
            MenuWidget::set_tables(ctx, widget, ModeMenuWidget::vt_own);
        } else {
            log_line("guest", "battle choice: no memory for its menu widget; the first item is taken");
        }
        BC::widget.set(ctx, t, widget);
        if (widget) {
            call(ctx, func_00224180, ra, widget, texts, 2u, 0u, 1u, 2u, BC::value.get(ctx, t));
            st<u8>(ctx, widget + k_choice_widget_built, 1);
        }
        // This matches the texts 0 and 3 chosen above, so the choosing step rewrites nothing until
        // the cursor moves.
        BC::shown_cursor.set(ctx, t, 0);
        if (widget) {
            // The widget is placed up from the bottom by its own height and two text lines. With a
            // screen height of 448, a widget height of 100 and a line height of 20, y is 448 - 100
            // - 40 = 308.
            f32 h = ld_f(ctx, choice_vcall(ctx, widget, k_widget_slot_extent, ra) + 4);
            call(ctx, func_002BF940, ra);
            f32 y = fsub(fsub(ret_f_of(ctx), h), fmul(2.0f, ld_f(ctx, text_line_height_const)));
            choice_store(ctx, pos, {0.0f, y, 1100.0f, 1.0f});
            choice_vcall(ctx, widget, k_widget_slot_place, ra, pos);
            if (u32 part = call(ctx, func_00228570, ra, widget)) call(ctx, func_0022A4B0, ra, part);
            if (u32 part = call(ctx, func_00228570, ra, widget)) call(ctx, func_0022A3F0, ra, part);
        }
        call(ctx, func_00173310, ra, choice_battle_fade(ctx), choice_scene_part(ctx, ra), choice_fade_rate(ctx));
        choice_start_own_stream(ctx, t, ra);

        u32 pictures_data = table ? call(ctx, func_002DC6A0, ra, table, k_choice_picture_package) : 0;
        // The data is checked before the child is added and set up, because the set-up is handed
        // the data pointer. The member is read again on the next line since this call may have
        // cleared it.
        if (BC::pictures.get(ctx, t) && pictures_data == 0) choice_child_gone(ctx, t, "picture", BC::pictures.offset, ra);
        if (u32 p = BC::pictures.get(ctx, t)) {
            call(ctx, func_0013A470, ra, t, p);
            call(ctx, func_00364D10, ra, p, pictures_data, BC::value.get(ctx, t), BC::scene.get(ctx, t));
            u32 sprite = CP::sprite.get(ctx, p), pics = CP::pictures.get(ctx, p);
            // The placement takes the second image of the picture array, one TextureImage past its
            // start, and needs both the sprite and the array.
            if (sprite && pics) call(ctx, func_003649D0, ra, p, sprite, pics + TextureImage::size, 19.0f, 1500.0f);
            if (sprite) call(ctx, func_002DD290, ra, sprite, 1u, 25u, 0u, 1.0f, 60.0f);
            choice_set_step(ctx, p, 0, ra);
        }
        if (u32 c = BC::camera.get(ctx, t)) {
            call(ctx, func_0013A470, ra, t, c);
            choice_camera_reset(ctx, c, 0, ra);
        }
        // The reaction task cannot do without the text package, so it goes when the package is
        // missing, even if its own allocation succeeded.
        if (BC::reaction.get(ctx, t) && package == 0) choice_child_gone(ctx, t, "text", BC::reaction.offset, ra);
        if (u32 r = BC::reaction.get(ctx, t)) {
            call(ctx, func_0013A470, ra, t, r);
            // What is passed is the address of the frame's copy of the package, not the package
            // itself. That copy is separate from the word that was rebound to the text list.
            call(ctx, func_003645B0, ra, r, package_word, BC::value.get(ctx, t));
            choice_react(ctx, t, 210, 0, ra);
            choice_vcall(ctx, r, k_child_slot_attach, ra, BC::scene.get(ctx, t));
        }
        BC::timer.set(ctx, t, 0.0f);
        choice_next_phase(ctx, t, ra);
        return;
    }
    case 2: {
        u32 fade = choice_battle_fade(ctx);
        // The battle's fade has to be stepped here on each call, since the phase waits for it to
        // finish. The timer below does not start to count until then.
        call(ctx, func_00172DE0, ra, fade, choice_dt(ctx));
        if (call(ctx, func_00172D40, ra, fade) == 0) return;
        BC::timer.set(ctx, t, fadd(BC::timer.get(ctx, t), choice_dt(ctx)));
        // The limit must be passed, not just reached: with a step of 1.0 the widget is shown on
        // the 61st counted call.
        if (!(BC::timer.get(ctx, t) > 60.0f)) return;
        if (u32 widget = BC::widget.get(ctx, t)) call(ctx, func_002284F0, ra, widget, choice_scene_part(ctx, ra));
        choice_next_phase(ctx, t, ra);
        return;
    }
    case 3: {
        u32 widget = BC::widget.get(ctx, t);
        if (widget) {
            choice_vcall(ctx, widget, k_widget_slot_level, ra);
            // The level comes back as a float result, so it must be read before another call
            // replaces it. The choosing starts once it reaches 1; without a widget it starts at
            // once.
            if (ret_f_of(ctx) < 1.0f) return;
        }
        choice_set_step(ctx, t, 2, ra);
        return;
    }
    default:
        return;
    }
}

// Choosing: the two items' texts follow the cursor; a pick starts its reactions and the close.
void choice_choosing(GuestContext* ctx, u32 t, u32 ra) {
    u32 widget = BC::widget.get(ctx, t);
    if (widget) {
        u16 cursor = ld<u16>(ctx, widget + k_choice_widget_cursor);
        // The texts are rewritten only when the cursor has moved. The shown cursor is updated even
        // if no list was found, so a missing package is not looked up again every frame.
        if ((s32)cursor != BC::shown_cursor.get(ctx, t)) {
            Frame f(ctx, 0x10);
            u32 word = f.at(0);
            if (choice_text_list(ctx, choice_text_package(ctx, t, ra), word, ra)) {
                // Both items change together: with the cursor on 0 they show texts 0 and 3, with
                // it on 1 they show texts 1 and 2.
                call(ctx, func_002271B0, ra, widget, 0u, choice_text(ctx, word, cursor == 0 ? 0 : 1, ra), 0u);
                call(ctx, func_002271B0, ra, widget, 1u, choice_text(ctx, word, cursor == 1 ? 2 : 3, ra), 0u);
            }
            BC::shown_cursor.set(ctx, t, cursor);
        }
        if (ld<u8>(ctx, widget + k_choice_widget_picked) == 0) return;
    }
    // The step gets here only after a pick, or at once when there is no widget, and then item 0 is
    // used. Item 0 gives result 1 and any other item gives result 2.
    s16 item = widget ? ld<s16>(ctx, widget + k_choice_widget_item) : 0;
    u32 sprite = choice_sprite(ctx, t), pictures = BC::pictures.get(ctx, t), fade = BC::fade.get(ctx, t);
    if (item == 0) {
        if (sprite) call(ctx, func_002DD290, ra, sprite, 1u, 25u, 1u, 1.0f, 60.0f);
        if (pictures) choice_set_step(ctx, pictures, 1, ra);
        choice_react(ctx, t, 211, 1, ra);
        choice_camera_reset(ctx, BC::camera.get(ctx, t), 1, ra);
        BC::result.set(ctx, t, 1);
        choice_fade_restart(ctx, fade, {1.0f, 1.0f, 1.0f, 0.0f}, choice_fade_rate(ctx));
    } else {
        if (sprite) call(ctx, func_002DD4C0, ra, sprite, 3u, 0u, 1.0f, 0.0f, 30.0f);
        if (pictures) choice_set_step(ctx, pictures, 2, ra);
        choice_react(ctx, t, 212, 2, ra);
        choice_camera_reset(ctx, BC::camera.get(ctx, t), 2, ra);
        BC::result.set(ctx, t, 2);
        if (u32 stage = BC::stage.get(ctx, t)) {
            Frame f(ctx, 0x10);
            // This goes through the same stage slot that the set-up gave 0.8, so the second item
            // darkens the stage to 0.4.
            choice_store(ctx, f.at(0), {0.4f, 0.4f, 0.4f, 0.9f});
            choice_vcall(ctx, stage, 188, ra, f.at(0));
        }
        choice_fade_restart(ctx, fade, {0.1f, 0.1f, 0.1f, 0.1f}, 1.0f);
        // Only the second item fades the opening stream at the pick; for the first item the
        // closing does it.
        choice_fade_own_stream(ctx, t, ra);
    }
    // Both choices start the battle's fade to black here, and the closing steps it.
    call(ctx, func_00173310, ra, choice_battle_fade(ctx), choice_scene_part(ctx, ra), choice_fade_rate(ctx));
    choice_set_step(ctx, t, 3, ra);
}

// Closing: the fades come back, the second item's closing stream plays, and once everything
// is quiet the fighter, its flags and the streams are put back and the children closed.
void choice_closing(GuestContext* ctx, u32 t, u32 ra) {
    u32 bfade = choice_battle_fade(ctx), fade = BC::fade.get(ctx, t);
    // The fades are stepped before the phase is looked at, so they keep moving while a phase is
    // waiting.
    call(ctx, func_00172DE0, ra, bfade, choice_dt(ctx));
    if (fade) call(ctx, func_00172DE0, ra, fade, choice_dt(ctx));
    u32 widget = BC::widget.get(ctx, t), reaction = BC::reaction.get(ctx, t);
    u32 pictures = BC::pictures.get(ctx, t), camera = BC::camera.get(ctx, t);
    switch (BC::phase.get(ctx, t)) {
    case 0:
        // Nothing goes on until the widget has finished and the reaction has given up its stream
        // channel, which it marks with -1.
        if (!choice_done(ctx, widget, k_widget_slot_done, ra)) return;
        if (reaction && FR::channel.get(ctx, reaction) != -1) return;
        // The first item has no further stream: it fades in from white and jumps over phases 1 and
        // 2.
        if (BC::result.get(ctx, t) == 1) {
            call(ctx, func_00172FD0, ra, bfade, choice_scene_part(ctx, ra), choice_fade_rate(ctx));
            choice_fade_own_stream(ctx, t, ra);
            choice_set_phase(ctx, t, k_choice_phase_closing, ra);
        } else if (!choice_own_plays(ctx, t, ra)) {
            BC::channel.set(ctx, t, (s32)call(ctx, func_001B76E0, ra, choice_streams(ctx, ra), k_choice_close_stream));
            choice_next_phase(ctx, t, ra);
        }
        return;
    case 1:
        if (choice_own_busy(ctx, t, ra)) return;
        choice_start_own_stream(ctx, t, ra);
        BC::timer.set(ctx, t, 0.0f);
        choice_next_phase(ctx, t, ra);
        // The children move on in the same call that starts the closing stream, which keeps
        // pictures, reaction and camera in time with it.
        if (pictures) choice_next_phase(ctx, pictures, ra);
        if (reaction) choice_next_phase(ctx, reaction, ra);
        if (camera) choice_next_phase(ctx, camera, ra);
        return;
    case 2:
        BC::timer.set(ctx, t, fadd(BC::timer.get(ctx, t), choice_dt(ctx)));
        if (choice_own_plays(ctx, t, ra)) return;
        // Once the closing stream has ended, the fade from white is started with a sixth of the
        // rate used for the first item.
        call(ctx, func_00172FD0, ra, bfade, choice_scene_part(ctx, ra), fdiv(choice_fade_rate(ctx), 6.0f));
        choice_fade_own_stream(ctx, t, ra);
        choice_set_phase(ctx, t, k_choice_phase_closing, ra);
        return;
    case k_choice_phase_closing: {
        // Both fades and the own stream must be finished before the restoring below. That part
        // then runs once, since it ends by changing the step.
        if (call(ctx, func_00172D40, ra, bfade) == 0) return;
        if (fade && call(ctx, func_00172D40, ra, fade) == 0) return;
        if (choice_own_plays(ctx, t, ra)) return;
        u32 fighter = BC::fighter.get(ctx, t);
        // This undoes the set-up, which called the same slot of the fighter's root object with 1.
        vcall(ctx, choice_root_of_fighter(ctx, fighter), RootObject::vtable.offset, 28, ra, 0u);
        // The flag is taken away only if the set-up found it clear in both words; otherwise it
        // belonged to someone else and stays. A word of 0x9 becomes 0x1.
        if (BC::flags_were_set.get(ctx, t) == 0) {
            u32 modes[2] = {Fighter::game_mode.get(ctx, fighter), Fighter::mode_companion.get(ctx, fighter)};
            for (u32 mode : modes) {  // no poll: two
                if (mode) st<u16>(ctx, mode, (u16)(ld<u16>(ctx, mode) & ~k_mode_flag_choice));
            }
        }
        // Every channel is stopped, not just the task's own, with a fade time of 0. A count of 0
        // leaves the loop out.
        s32 n = ld<s32>(ctx, gs_channel_count);
        for (s32 i = 0; i < n; ++i) {
            poll(ctx);
            choice_stop_channel(ctx, choice_channel_at(ctx, i, ra), 0.0f, ra);
        }
        // The fade is hidden and the children are asked to close, but nothing is deleted here.
        // Step 4 polls them until they are done, and the release deletes them later.
        if (fade) vcall(ctx, fade, ScreenFade::vtable.offset, ScreenFade::slot_hide, ra);
        if (pictures) choice_vcall(ctx, pictures, k_child_slot_close, ra);
        if (reaction) choice_vcall(ctx, reaction, k_child_slot_close, ra);
        if (widget) choice_vcall(ctx, widget, k_widget_slot_close, ra);
        choice_set_step(ctx, t, 4, ra);
        return;
    }
    default:
        return;
    }
}

// The PhaseTask base of a task built inline: the Task, the base's tables, phase 0.
void choice_phase_task(GuestContext* ctx, u32 t, u32 ra) {
    // The Task constructor comes first, as the tables stored next replace its own. A derived task
    // then puts its tables over these, so this must run before task_level_tables.
    call(ctx, func_0013A040, ra, t, MenuScreenTask::priority);
    stepped_task_tables(ctx, t);
    st<u16>(ctx, t + 60, 0);
}

// Builds the picture task in raw memory, bases first: the phase task, then the root object inside
// it, and only then the derived tables, which the base constructors would otherwise overwrite. The
// pictures and sprite start at 0 because the steps test them before use.
void choice_build_pictures(GuestContext* ctx, u32 p, u32 ra) {
    choice_phase_task(ctx, p, ra);
    call(ctx, func_00141AA0, ra, p + CP::root);
    task_level_tables(ctx, p, CP::vt_main, CP::vt_second, CP::vt_third);
    CP::root_vptr.set(ctx, p, CP::vt_root);
    CP::pictures.set(ctx, p, 0);
    CP::sprite.set(ctx, p, 0);
}

// Builds the reaction task in the same order as the pictures. The channel starts at -1, the value
// the closing takes to mean that no stream is in use.
void choice_build_reaction(GuestContext* ctx, u32 r, u32 fighter, u32 ra) {
    choice_phase_task(ctx, r, ra);
    call(ctx, func_00141AA0, ra, r + FR::root);
    task_level_tables(ctx, r, FR::vt_main, FR::vt_second, FR::vt_third);
    FR::root_vptr.set(ctx, r, FR::vt_root);
    FR::fighter.set(ctx, r, fighter);
    FR::channel.set(ctx, r, -1);
    FR::text.set(ctx, r, 0);
    FR::cursor_vptr.set(ctx, r, KeyTrackCursor::vt_cursor);
    KeyTrackCursor::track.set(ctx, r + FR::cursor, 0);
    call(ctx, func_002BD950, ra, r + FR::cursor);
    FR::track_bound.set(ctx, r, 0);
    FR::rect_left.set(ctx, r, 0.0f);
    FR::rect_top.set(ctx, r, 0.0f);
    FR::rect_right.set(ctx, r, 0.0f);
    FR::rect_bottom.set(ctx, r, 0.0f);
    // The step is set by a virtual call, so it has to follow the installation of the tables.
    choice_set_step(ctx, r, 0, ra);
}

// Constructs the fade in raw memory with its three colours at (0, 0, 0, 1) and an empty rectangle.
// It is marked as not set up; the veil does the rest.
void choice_build_fade(GuestContext* ctx, u32 fade, u32 ra) {
    ScreenFade::vtable.set(ctx, fade, ScreenFade::vt_class);
    for (u32 c : k_choice_colours)  // no poll: three colours
        choice_store(ctx, fade + c, {0.0f, 0.0f, 0.0f, 1.0f});
    call(ctx, func_0014CFE0, ra, fade + ScreenFade::element, 1u);
    ScreenFade::left.set(ctx, fade, 0.0f);
    ScreenFade::top.set(ctx, fade, 0.0f);
    ScreenFade::right.set(ctx, fade, 0.0f);
    ScreenFade::bottom.set(ctx, fade, 0.0f);
    ScreenFade::set_up.set(ctx, fade, 0);
}

// A steady dim veil over the scene.
void choice_veil(GuestContext* ctx, u32 fade, u32 ra) {
    call(ctx, func_00173380, ra, fade);
    call(ctx, func_0014E7A0, ra, fade + ScreenFade::element, fneg(ld_f(ctx, fade_depth_base)));
    // Start, current and target are all the same colour and the step is 0, so the veil does not
    // change until a pick gives it a new target. The single step at the end puts the colour into
    // effect.
    choice_store(ctx, fade + ScreenFade::current_colour, {0.1f, 0.1f, 0.1f, 0.5f});
    choice_copy16(ctx, fade + ScreenFade::start_colour, fade + ScreenFade::current_colour);
    ScreenFade::progress.set(ctx, fade, 0.0f);
    choice_store(ctx, fade + ScreenFade::target_colour, {0.1f, 0.1f, 0.1f, 0.5f});
    ScreenFade::step.set(ctx, fade, 0.0f);
    call(ctx, func_00172DE0, ra, fade, 1.0f);
}

// Returns 0 after logging when the heap is exhausted. The caller stores that 0 as the member,
// which is how the later steps know to leave it out.
u32 choice_allocate(GuestContext* ctx, u32 size, const char* what, u32 ra) {
    u32 block = call(ctx, func_00100670, ra, size);
    if (block == 0) log_line("guest", "battle choice: no memory for its %s (%u bytes); it goes on without it", what, size);
    return block;
}
}  // namespace

// The task's per-frame function. It runs the current step, then advances the fighter and the stage
// itself, as the choice has taken both over. Step 0, left by the constructor, runs none of the
// steps, so they begin only after the set-up has chosen step 1.
GUEST_FUNCTION_EU(0x00362CB0, 0x80, func_00362CB0) {
    u32 t = arg<0>(ctx);
    switch (BC::step.get(ctx, t)) {
    case 4: {
        u32 fade = BC::fade.get(ctx, t);
        // The task ends only when every stream is free and the pictures, reaction, widget and fade
        // have each finished; missing ones count as finished.
        if (choice_all_free(ctx, self) && choice_done(ctx, BC::pictures.get(ctx, t), k_child_slot_done, self) &&
            choice_done(ctx, BC::reaction.get(ctx, t), k_child_slot_done, self) &&
            choice_done(ctx, BC::widget.get(ctx, t), k_widget_slot_done, self) &&
            (fade == 0 ||
             vcall(ctx, ScreenFade::element_root.get(ctx, fade), RootObject::vtable.offset, 24, self) != 0))
            call(ctx, func_00139AB0, self, t);
        break;
    }
    case 3:
        call(ctx, func_003616D0, self, t);
        break;
    case 2:
        call(ctx, func_00361C00, self, t);
        break;
    case 1:
        call(ctx, func_00362000, self, t);
        break;
    default:
        break;
    }
    // The members are read after the step has run, because the opening may have deleted the
    // reaction. The fighter's time is scaled by the reaction's speed, so a speed of 0.5 plays it
    // at half the normal step, while the stage below gets the full step.
    u32 fighter = BC::fighter.get(ctx, t), reaction = BC::reaction.get(ctx, t);
    if (fighter && reaction) {
        call(ctx, func_002E5910, self, fighter);
        call(ctx, func_001E7BF0, self, fighter + Fighter::display_part,
             fmul(choice_dt(ctx), FR::speed.get(ctx, reaction)));
        u32 camera = BC::camera.get(ctx, t);
        if (camera && CC::pulling_back.get(ctx, camera) != 0) call(ctx, func_001E7B20, self, fighter + Fighter::display_part);
    }
    if (u32 stage = BC::stage.get(ctx, t)) vcall(ctx, stage, Task::vtable.offset, 192, self, choice_dt(ctx));
}

GUEST_FUNCTION_EU(0x00362000, 0x5C0, func_00362000) { choice_opening(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x00361C00, 0x400, func_00361C00) { choice_choosing(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_EU(0x003616D0, 0x530, func_003616D0) { choice_closing(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION_EU(0x003616B0, 0x10, func_003616B0) { ret(ctx, 0x004BBF10); }
GUEST_FUNCTION_EU(0x003616C0, 0x10, func_003616C0) {}

GUEST_FUNCTION_EU(0x00362F20, 0xC0, func_00362F20) {
    u32 t = arg<0>(ctx);
    choice_phase_task(ctx, t, self);
    task_level_tables(ctx, t, BC::vt_main, BC::vt_second, BC::vt_third);
    for (u32 off : k_choice_cleared) st<u32>(ctx, t + off, 0);  // no poll: a host list of words
    // The virtual call needs this class's tables in place, and step 0 keeps the task idle until it
    // is set up.
    choice_set_step(ctx, t, 0, self);
    ret(ctx, t);
}

// Takes over the fighter and the stage and builds the members. The children are only constructed
// here; the opening adds them to the task once the packages have loaded.
GUEST_FUNCTION_EU(0x003625C0, 0x5C0, func_003625C0) {
    u32 t = arg<0>(ctx), fighter = arg<1>(ctx), stage = arg<2>(ctx), value = arg<3>(ctx);
    u32 event = arg<4>(ctx), camera_object = arg<5>(ctx), scene = arg<6>(ctx);
    choice_set_step(ctx, t, 1, self);
    // A caller that passes no scene gets the system's layout view, which may itself be 0; the fade
    // then receives 0 as its part.
    if (scene == 0) scene = SystemObject::layout_view.get(ctx, choice_system(ctx, self));
    BC::fighter.set(ctx, t, fighter);
    BC::stage.set(ctx, t, stage);
    BC::value.set(ctx, t, value);
    BC::scene.set(ctx, t, scene);
    BC::event.set(ctx, t, event);

    Frame f(ctx, 0xE0);
    u32 table = choice_allocate(ctx, ResourceTable::size, "resource table", self);
    if (table) call(ctx, func_002DCC30, self, table);
    BC::resources.set(ctx, t, table);
    if (table) {
        call(ctx, func_002DCAB0, self, table, 8u);
        u32 flags = f.at(0x10);
        // The flag byte lies in an uncleared frame, so it is zeroed first. The first load gets 0
        // and the second gets the same byte with bit 0 set.
        st<u8>(ctx, flags, 0);
        call(ctx, func_002DC950, self, table, 6u, flags, 0u);
        st<u8>(ctx, flags, (u8)(ld<u8>(ctx, flags) | 1));
        call(ctx, func_002DC950, self, table, 3u, flags, 1u);
    }

    u32 tint = f.at(0x20), spot = f.at(0x30), ground = f.at(0x40), m = f.at(0x60), copy = f.at(0xA0);
    choice_store(ctx, tint, {0.8f, 0.8f, 0.8f, 1.0f});
    choice_vcall(ctx, stage, 188, self, tint);
    // The stage's number at +464 selects a 24-byte record whose first three signed halfwords are
    // x, y and z. Stage 2 reads from 48 bytes into the table.
    u32 rec = stage_centres + k_choice_spot_size * ld<u16>(ctx, stage + 464);
    choice_store(ctx, spot, {cvt_s_w(ld<s16>(ctx, rec)), cvt_s_w(ld<s16>(ctx, rec + 2)), cvt_s_w(ld<s16>(ctx, rec + 4)), 1.0f});
    call(ctx, func_0031EDE0, self, fighter + Fighter::gauge);

    u32 modes[2] = {Fighter::game_mode.get(ctx, fighter), Fighter::mode_companion.get(ctx, fighter)};
    // The flag must be read before the loop below sets it, or it would look set every time. One
    // word having it is enough for the closing to leave both alone.
    bool was = false;
    for (u32 mode : modes) was = was || (mode && (ld<u16>(ctx, mode) & k_mode_flag_choice));  // no poll: two
    BC::flags_were_set.set(ctx, t, was ? 1 : 0);
    for (u32 mode : modes) {  // no poll: two
        if (mode) st<u16>(ctx, mode, (u16)(ld<u16>(ctx, mode) | k_mode_flag_choice));
    }

    choice_copy16(ctx, ground, spot);
    // The second probe is tried only if the first finds nothing. If both fail, the height is
    // borrowed from the opposing fighter, while x and z stay those of the spot copied above.
    if ((u8)call(ctx, func_0023D350, self, stage, spot, ground, 30000.0f) == 0 &&
        (u8)call(ctx, func_0023D570, self, stage, spot, ground) == 0) {
        u32 other = call(ctx, func_002EAF00, self, fighter);
        st_f(ctx, ground + 4, ld_f(ctx, ld<u32>(ctx, other + 44) + 52));
    }
    // The 0.8 comes off whichever height was found: 12.0 becomes 11.2.
    st_f(ctx, ground + 4, fsub(ld_f(ctx, ground + 4), 0.8f));
    // The fighter's placement is replaced by a pure translation to the ground point, which drops
    // its earlier rotation. The 64 bytes must be written before func_001593F0 copies the placement
    // into the mode part.
    call(ctx, func_0013AEA0, self, m);
    call(ctx, func_00164B80, self, m, ground);
    call(ctx, func_0013ADA0, self, copy, m);
    u32 placement = Fighter::transform.get(ctx, fighter);
    for (u32 row = 0; row < 64; row += 16) choice_copy16(ctx, placement + row, copy + row);  // no poll: four rows
    call(ctx, func_001593F0, self, fighter + Fighter::display_part);
    call(ctx, func_001582B0, self, fighter + Fighter::display_part,
         call(ctx, func_002BDD20, self, (u32)Fighter::entry_key.get(ctx, fighter)));
    vcall(ctx, choice_root_of_fighter(ctx, fighter), RootObject::vtable.offset, 28, self, 1u);

    u32 pictures = choice_allocate(ctx, CP::size, "pictures", self);
    if (pictures) choice_build_pictures(ctx, pictures, self);
    BC::pictures.set(ctx, t, pictures);
    // Each child is stored even when it is 0, so the member always reflects the allocation and the
    // steps can skip it.
    u32 camera = choice_allocate(ctx, CC::size, "camera", self);
    if (camera) call(ctx, func_00363AD0, self, camera, camera_object + 784, fighter);
    BC::camera.set(ctx, t, camera);
    u32 reaction = choice_allocate(ctx, FR::size, "fighter reaction", self);
    if (reaction) choice_build_reaction(ctx, reaction, fighter, self);
    BC::reaction.set(ctx, t, reaction);
    u32 fade = choice_allocate(ctx, k_choice_fade_size, "fade", self);
    if (fade) choice_build_fade(ctx, fade, self);
    BC::fade.set(ctx, t, fade);
    if (fade) {
        choice_veil(ctx, fade, self);
        vcall(ctx, fade, ScreenFade::vtable.offset, ScreenFade::slot_show, self, scene ? scene + 672 : 0u);
    }
}

// Releases what the set-up built. Each pointer is cleared after its object is deleted, so a second
// call finds nothing left to free.
GUEST_FUNCTION_EU(0x00362B80, 0x120, func_00362B80) {
    u32 t = arg<0>(ctx);
    if (u32 fade = BC::fade.get(ctx, t)) {
        // The fade is taken down by hand: its element is detached, then destroyed with -1 because
        // it lies inside the fade's own block, and that block is freed once at the end.
        ScreenFade::vtable.set(ctx, fade, ScreenFade::vt_class);
        vcall(ctx, fade + ScreenFade::element, ScreenFade::element_vtable.offset - ScreenFade::element,
              ScreenFade::element_detach, self);
        ScreenFade::set_up.set(ctx, fade, 0);
        call(ctx, func_0014CEA0, self, fade + ScreenFade::element, (u32)-1);
        call(ctx, func_001004B0, self, fade);
    }
    BC::fade.set(ctx, t, 0);
    for (u32 off : k_choice_members) {  // no poll: the five members
        if (u32 m = ld<u32>(ctx, t + off)) {
            // The resource table is not a Task: its vtable pointer has its own offset and its
            // deleting destructor is slot 8.
            if (off == BC::resources.offset)
                vcall(ctx, m, ResourceTable::vptr.offset, 8, self, 1u);
            else
                choice_vcall(ctx, m, Task::slot_delete, self, 1u);
        }
        st<u32>(ctx, t + off, 0);
    }
    BC::fighter.set(ctx, t, 0);
    BC::value.set(ctx, t, 0);
    BC::scene.set(ctx, t, 0);
    BC::event.set(ctx, t, 0);
}

// The result is 1 for the first item and 2 for the second, written by the choosing step at the
// pick.
GUEST_FUNCTION_EU(0x00362CA0, 0x10, func_00362CA0) { ret(ctx, BC::result.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x00362E60, 0xC0, func_00362E60) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    // The class's own tables go back in first, so that the call through slot 88 reaches this
    // class's version even if a derived destructor ran before. The base tables follow, and then
    // the Task destructor.
    task_level_tables(ctx, t, BC::vt_main, BC::vt_second, BC::vt_third);
    choice_vcall(ctx, t, 88, self);
    stepped_task_tables(ctx, t);
    call(ctx, func_00139F30, self, t, 0u);
    // The Task destructor was given 0, so the memory is released here, and only for a positive low
    // halfword: flags of 1 free the block, while 0 or -1 leave it to the owner.
    if ((s16)flags > 0) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

}  // namespace guest
