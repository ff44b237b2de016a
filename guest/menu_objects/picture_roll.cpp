// The closing roll: full-width page pictures from one packed package scroll upwards from below
// the screen, two pictures refilled in turn, while the package's timeline scripts run one after
// the other and the music plays (looped once the first run ends). The last page stops the
// scroll; a closing stream or a fixed pause follows, then the streams and the screen fade out,
// everything is released and the task ends. START cuts it short. The Japanese program's roll is
// the same machine over its own data, closing with its RollFinale in place of the closing stream.
#include "guest/battle_main/battle_main.h"
#include "guest/element2d/render_packet_record.h"
#include "guest/frame_core/frame_core.h"
#include "guest/game_sound/game_sound.h"
#include "guest/layout/layout_view.h"
#include "guest/menu_objects/menu_objects.h"
#include "guest/object_lists/object_lists.h"
#include "guest/object_lists/screen_fade.h"
#include "guest/root_object/clock_tree.h"
#include "guest/text_archive/resource_package.h"
#include "guest/text_archive/text_archive.h"
#include "guest/timeline/timeline.h"

namespace guest {

GUEST_DECLARE(func_00139590);      // the SystemObject
GUEST_DECLARE(func_00100320);      // file read buffer
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // package: forget its data
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // package: read these data
GUEST_DECLARE2(func_001568A0, 0x001568A0, 0x001573F0);  // package: entry by type and index
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE(func_00102580);     // construct an array
GUEST_DECLARE(func_001022C0);     // destroy an array
GUEST_DECLARE2(func_0014CFE0, 0x0014CFE0, 0x0014D1F0);  // 2D element constructor
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);  // 2D element destructor
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // render-packet record constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // its packets
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_0014F8D0, 0x0014F8D0, 0x00150410);  // TextureImage destructor
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // texture from a TIM2 entry
GUEST_DECLARE2(func_0014DDB0, 0x0014DDB0, 0x0014DFC0);  // element: apply the position
GUEST_DECLARE2(func_00161C20, 0x00161C20, 0x00162820);  // LayoutScreen constructor
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // camera view: apply
GUEST_DECLARE_EU(func_00172310);  // object type of a class number
GUEST_DECLARE_EU(func_00170010);  // registry list: capacity
GUEST_DECLARE_EU(func_0016FE30);  // registry list: render-packet record
GUEST_DECLARE_EU(func_0016F6B0);  // registry list: reserve a type
GUEST_DECLARE_EU(func_0016F410);  // registry list: create an object
GUEST_DECLARE_EU(func_0016F380);  // registry list: release the objects
GUEST_DECLARE_EU(func_00143120);  // page picture: its package data
GUEST_DECLARE2(func_00143100, 0x00143100, 0x001432E0);  // page picture: rebuild
GUEST_DECLARE_EU(func_00144D20);  // page picture: initialise
GUEST_DECLARE_EU(func_00146410);  // element: attach to a draw owner
GUEST_DECLARE_EU(func_00173380);  // fade: set up
GUEST_DECLARE_EU(func_00173310);  // fade: start to opaque
GUEST_DECLARE_EU(func_00173230);  // fade: start to transparent
GUEST_DECLARE_EU(func_00172DE0);  // fade: step
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // fade: complete
GUEST_DECLARE2(func_001B76E0, 0x001B76E0, 0x001B89E0);  // streams: request a file, the channel or -1
GUEST_DECLARE2(func_001B75B0, 0x001B75B0, 0x001B88B0);  // streams: volume
GUEST_DECLARE2(func_001B84F0, 0x001B84F0, 0x001B97F0);  // channel: play
GUEST_DECLARE2(func_001B8190, 0x001B8190, 0x001B9490);  // channel: ended
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // channel: fade out
GUEST_DECLARE2(func_001B72D0, 0x001B72D0, 0x001B85D0);  // streams: a free channel exists
GUEST_DECLARE_EU(func_0022BE50);  // holder: every track done
GUEST_DECLARE_EU(func_0022BED0);  // holder: stop the kind-2 tracks
GUEST_DECLARE(func_0013A040);     // Task constructor (the same address in both releases)
GUEST_DECLARE(func_00139F30);     // Task destructor
GUEST_DECLARE(func_00139AB0);     // Task: end
GUEST_DECLARE(func_0013A470);     // Task: add a child
GUEST_DECLARE(func_00138DE0);     // the pad task
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // newly pressed buttons

namespace {

namespace PR = PictureRoll;
namespace PP = PagePicture;

// Three tables go into the same word of the new list one after another, so only the last of them
// stays in force.
constexpr DataAddr roll_vt_entries[3] = {ClockNode::vt_link, ClockNode::vt_node, PoolOwner::vt_class};
constexpr DataAddr roll_script_count{0x004B29C8, 0x004B9208};  // u16
constexpr DataAddr roll_channel_count = gs_channel_count;  // s32, Japanese release 0x506798
constexpr u32 roll_jp_save_counter = 0x00540BF8;  // u16: the Japanese save image's completion counter
// Code addresses the roll hands to the array constructor and destructor.
constexpr DataAddr roll_picture_ctor{0x00143280, 0x00143460}, roll_picture_dtor{0x00143130, 0x00143310};
constexpr DataAddr roll_texture_ctor{0x0014F940, 0x00150480}, roll_texture_dtor{0x0014F8D0, 0x00150410};
constexpr u32 roll_finale_size = 100;
constexpr u32 roll_vt_slot_delete = 8;
constexpr u16 roll_button_start = 0x0008;
// Both pictures share one depth. Pages are spaced 432 units apart, which is also how far a picture
// must rise past zero before it is refilled.
constexpr f32 roll_depth = 16777199.0f, roll_page_height = 432.0f;
constexpr u32 roll_entries_size = 72;

// Deletes through the object's own table: vtable_offset is where the object keeps its table
// pointer, and it differs from class to class. Null is accepted, so callers can pass a field that
// was not filled.
void roll_delete(GuestContext* ctx, u32 obj, u32 vtable_offset, u32 self) {
    if (obj != 0) vcall(ctx, obj, vtable_offset, roll_vt_slot_delete, self, 1u);
}

u32 roll_streams(GuestContext* ctx, u32 self) {
    return SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, self));
}

// The manager holds a table of 4-byte channel addresses. The index must not be negative, so
// callers test for -1 before they come here.
u32 roll_channel(GuestContext* ctx, u32 manager, s32 index) {
    return ld<u32>(ctx, StreamManager::channels.get(ctx, manager) + 4 * (u32)index);
}

// Requests a stream file, and starts it at full volume when a channel took it.
s32 roll_play(GuestContext* ctx, u32 file, u32 loop, u32 self) {
    // A refused request leaves a negative channel, which is returned as it is; callers store it
    // and roll_stream_ended then reads it as a finished stream.
    u32 manager = roll_streams(ctx, self);
    s32 channel = (s32)call(ctx, func_001B76E0, self, manager, file);
    if (channel >= 0) {
        // The volume is set before the channel is started, so the first sound is already at the
        // wanted level.
        call(ctx, func_001B75B0, self, manager, (u32)channel, 1.0f);
        call(ctx, func_001B84F0, self, roll_channel(ctx, manager, channel), loop, 0.0f);
    }
    return channel;
}

// A negative channel counts as ended, so a stream that got no channel cannot hold up the roll.
// With closing at -1, state 13 moves on at its first check.
bool roll_stream_ended(GuestContext* ctx, s32 channel, u32 self) {
    return channel < 0 || call(ctx, func_001B8190, self, roll_channel(ctx, roll_streams(ctx, self), channel)) != 0;
}

bool roll_variant_zero(GuestContext* ctx) { return ld<u16>(ctx, variant_index) == 0; }

f32 roll_frame_time(GuestContext* ctx) { return ld_f(ctx, default_draw_step); }

// Valid only between roll_build_pictures and func_002DBF00, while the array exists; index is 0 or
// 1.
u32 roll_picture(GuestContext* ctx, u32 r, u32 index) { return PR::pictures.get(ctx, r) + PP::size * index; }

// Address of the package's first entry: the base plus the first word of its offset table. The
// package must already be reading the decoded data, as the packed block has no usable table.
u32 roll_first_entry(GuestContext* ctx, u32 r) {
    u32 package = PR::package.get(ctx, r);
    return ResourcePackage::base.get(ctx, package) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, package));
}

u32 roll_node(GuestContext* ctx, u32 r) {
    u32 screen = PR::screen.get(ctx, r);
    return screen != 0 ? screen + LayoutScreen::node : 0;
}

// Moves a picture by handing a whole position vector to its draw element and then applying it.
// PP::y is not written here, only read back later by the scroll and the refill, so positions have
// to go through this helper.
void roll_place(GuestContext* ctx, u32 picture, f32 y, u32 self) {
    Frame f(ctx, 0x20);
    u32 v = f.at(0);
    st_f(ctx, v, 0.0f);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, roll_depth);
    st_f(ctx, v + 12, 1.0f);
    call(ctx, func_0014E770, self, picture + PP::draw, v);
    call(ctx, func_0014DDB0, self, picture + PP::draw);
}

void roll_both(GuestContext* ctx, u32 r, u32 slot, u32 self) {
    for (u32 i = 0; i < 2; ++i) vcall(ctx, roll_picture(ctx, r, i), PP::vptr, slot, self);  // no poll: two pictures
}

void roll_scroll(GuestContext* ctx, u32 r, u32 self) {
    f32 by = PR::speed.get(ctx, r) * roll_frame_time(ctx);
    for (u32 i = 0; i < 2; ++i) {  // no poll: two pictures
        u32 p = roll_picture(ctx, r, i);
        roll_place(ctx, p, PP::y.get(ctx, p) - by, self);
    }
}

// page is the index of the page placed last, counted from 0, so a roll of 20 pages has its last
// one placed when page is 19.
bool roll_last_placed(GuestContext* ctx, u32 r) { return PR::page.get(ctx, r) == PR::pages.get(ctx, r) - 1; }

// Takes down one script run. The embedded script package only forgets its data, because the roll
// keeps that package for the next run, while the holder and the context are made anew for each
// script and are freed here.
void roll_drop_holder(GuestContext* ctx, u32 r, u32 self) {
    call(ctx, func_00156AD0, self, r + PR::script_package);
    roll_delete(ctx, PR::holder.get(ctx, r), TimelineScriptHolder::vtable.offset, self);
    PR::holder.set(ctx, r, 0);
    if (u32 c = PR::context.get(ctx, r)) {
        // The context's words point at the script package and the record, which belong to the
        // roll, so they are cleared and not released.
        for (u32 i = 0; i < 12; i += 4) st<u32>(ctx, c + i, 0);  // no poll: three words
        call(ctx, func_001004B0, self, c);
    }
    PR::context.set(ctx, r, 0);
}

// Both conditions are needed: the task can have ended while tracks are still finishing, and
// deleting the holder then would take them away too early.
bool roll_holder_done(GuestContext* ctx, u32 holder, u32 self) {
    return Task::state.get(ctx, TimelineScriptHolder::task.get(ctx, holder)) == Task::ended &&
           call(ctx, func_0022BE50, self, holder) != 0;
}

// The running script's holder goes once its task has ended and its tracks are done; with
// `stop`, a holder still running has its kind-2 tracks told to stop. True when no holder is left.
bool roll_end_script(GuestContext* ctx, u32 r, bool stop, u32 self) {
    // A true result means that the holder field is null on return, so the caller may start another
    // script at once.
    u32 holder = PR::holder.get(ctx, r);
    if (holder == 0) return true;
    if (roll_holder_done(ctx, holder, self)) {
        roll_drop_holder(ctx, r, self);
        return true;
    }
    // Stopping is only a request. The holder stays, and a later call finds it done and drops it,
    // so callers that need it gone have to ask again on later steps.
    if (stop) call(ctx, func_0022BED0, self, holder);
    return false;
}

// Runs scripts strictly one at a time. The next one starts in the same step in which the previous
// holder is dropped, and the first starts at once because no holder exists yet.
void roll_script_rule(GuestContext* ctx, u32 r, u32 self) {
    if (!roll_end_script(ctx, r, false, self)) return;
    u16 next = PR::script.get(ctx, r);
    if (next < ld<u16>(ctx, roll_script_count)) {
        call(ctx, func_002DAD50, self, r, (u32)next);
        // The index advances even when func_002DAD50 found no entry and made no holder. The next
        // step then tries the following script instead of repeating the missing one.
        PR::script.set(ctx, r, (u16)(next + 1));
    }
}

// Swaps the finished first run for the looped stream, once. If the first request got no channel,
// music is -1, counts as ended, and the loop starts on the first scrolling step.
void roll_music_rule(GuestContext* ctx, u32 r, u32 self) {
    if (PR::looping.get(ctx, r) != 0 || !roll_stream_ended(ctx, PR::music.get(ctx, r), self)) return;
    PR::music.set(ctx, r, roll_play(ctx, 120, 1, self));
    // Set whether or not the request got a channel, so a refused loop is not requested again every
    // step.
    PR::looping.set(ctx, r, 1);
}

// Creates up to eight objects from the registry list, matching the eight that func_002DAF90
// reserved. All get the same position, scale vector and texture; a creation that returns null is
// skipped and the rest go on.
void roll_backgrounds(GuestContext* ctx, u32 r, u32 self) {
    Frame f(ctx, 0x30);
    u32 position = f.at(0), scale = f.at(0x10);
    for (u32 i = 0; i < 8; ++i) {
        poll(ctx);
        u32 o = call(ctx, func_0016F410, self, PR::entries.get(ctx, r), 706u, 0u, roll_node(ctx, r), 0u);
        if (o == 0) continue;
        st_f(ctx, position, -12.0f);
        st_f(ctx, position + 4, 0.0f);
        st_f(ctx, position + 8, -5.0f);
        st_f(ctx, position + 12, 1.0f);
        vcall(ctx, o, 144, 112, self, position);
        st_f(ctx, scale, 0.05f);
        st_f(ctx, scale + 4, 0.0f);
        st_f(ctx, scale + 8, 0.0f);
        st_f(ctx, scale + 12, 1.0f);
        vcall(ctx, o, 144, 104, self, 9u, scale);
        vcall(ctx, o, 144, 64, self, PR::textures.get(ctx, r));
    }
}

// Only writes the view's vectors in place, inside the screen object. They take effect through
// func_0015CEB0, which state 1 calls with the same address straight afterwards.
void roll_camera(GuestContext* ctx, u32 r) {
    u32 view = PR::screen.get(ctx, r) + 784;
    const f32 eye[4] = {0.0f, 0.0f, 16.0f, 1.0f}, look[4] = {0.0f, 0.0f, -1.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) {  // no poll: two vectors
        st_f(ctx, view + 16 + 4 * i, eye[i]);
        st_f(ctx, view + 32 + 4 * i, look[i]);
    }
    st<u32>(ctx, view + 48, 0);
}

void roll_build_pictures(GuestContext* ctx, u32 r, u32 self) {
    // The block has 16 bytes more than the two pictures need. The address kept is the one the
    // array constructor returns, and that is also what func_001022C0 gets when the array is
    // destroyed.
    u32 block = menu_objects_alloc(ctx, func_00100530, 2 * PP::size + 16, "picture roll pages", self);
    u32 pictures = call(ctx, func_00102580, self, block, (u32)roll_picture_ctor, (u32)roll_picture_dtor, PP::size, 2u);
    PR::pictures.set(ctx, r, pictures);
    Frame f(ctx, 0x30);
    u32 position = f.at(0), rect = f.at(0x10);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        const f32 pv[4] = {0.0f, 0.0f, roll_depth, 1.0f}, rv[4] = {0.0f, 0.0f, 512.0f, 450.0f};
        for (u32 j = 0; j < 4; ++j) {  // no poll: two vectors
            st_f(ctx, position + 4 * j, pv[j]);
            st_f(ctx, rect + 4 * j, rv[j]);
        }
        u32 p = roll_picture(ctx, r, i);
        // Both pictures start on the package's first entry at y 0. This gives the first refill a
        // defined neighbour position to count from.
        call(ctx, func_00144D20, self, p, position, rect, roll_first_entry(ctx, r), PR::record.get(ctx, r));
        call(ctx, func_00146410, self, p + PP::draw, menu_objects_scene_list(ctx, self));
    }
    // Two refills put the first pages below the screen. With page and upper at 0, picture 0 takes
    // page 0 at 0 + 432 = 432; then picture 1 takes page 1 at 432 + 432 = 864. upper is back at 0,
    // the higher of the two.
    call(ctx, func_002DAE80, self, r);
    PR::page.set(ctx, r, 1);
    call(ctx, func_002DAE80, self, r);
    s32 music = PR::music.get(ctx, r);
    // func_002DAF90 only requested this stream; it is started here so that the music begins with
    // the scroll. Without a channel nothing starts, and roll_music_rule goes to the looped stream.
    if (music >= 0) {
        u32 manager = roll_streams(ctx, self);
        call(ctx, func_001B75B0, self, manager, (u32)music, 1.0f);
        call(ctx, func_001B84F0, self, roll_channel(ctx, manager, music), 0u, 0.0f);
    }
}

// Fades every channel the system has, not just those the roll opened, so it covers the music and a
// closing stream alike without needing their numbers.
void roll_streams_fade_out(GuestContext* ctx, u32 self) {
    u32 manager = roll_streams(ctx, self);
    Frame f(ctx, 0x10);
    st_f(ctx, f.at(0), 4.0f);
    s32 count = ld<s32>(ctx, roll_channel_count);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        call(ctx, func_001B8300, self, roll_channel(ctx, manager, i), f.at(0));
    }
}

// Asked again on each step of state 23. The tests run in order and leave early: both pictures'
// draw elements ready, then a free stream channel, and only then the script holder, which is told
// to stop if it still runs.
bool roll_released(GuestContext* ctx, u32 r, u32 self) {
    for (u32 i = 0; i < 2; ++i) {  // no poll: two pictures
        u32 draw = roll_picture(ctx, r, i) + PP::draw;
        if (vcall(ctx, draw, 8, PP::draw_slot_ready, self) == 0) return false;
    }
    if (call(ctx, func_001B72D0, self, roll_streams(ctx, self)) == 0) return false;
    return roll_end_script(ctx, r, true, self);
}

void roll_fade_hide(GuestContext* ctx, u32 r, u32 self) {
    vcall(ctx, r + PR::fade, ScreenFade::vtable.offset, ScreenFade::slot_hide, self);
}

// The Japanese roll's state 12: a RollFinale (100 bytes) as its child, on the roll's package,
// record and screen, showing picture 0 until more than three completions are saved, else 1.
void roll_start_finale(GuestContext* ctx, u32 r, u32 self) {
    u32 finale = menu_objects_alloc(ctx, func_00100670, roll_finale_size, "picture roll finale", self);
    call(ctx, func_0013A040, self, finale, 1536u);
    // The tables go in after the Task constructor has run, so that the derived class's tables are
    // the ones that stay.
    Task::vtable.set(ctx, finale, RollFinale::vt[0]);
    Task::vt_items.set(ctx, finale, RollFinale::vt[1]);
    Task::vt_links.set(ctx, finale, RollFinale::vt[2]);
    RollFinale::owner.set(ctx, finale, 0);
    RollFinale::texture.set(ctx, finale, 0);
    PR::finale.set(ctx, r, finale);
    // Package, record and screen are lent to the finale; the roll still owns them and releases
    // them in func_002DBF00.
    RollFinale::package.set(ctx, finale, PR::package.get(ctx, r));
    RollFinale::record.set(ctx, finale, PR::record.get(ctx, r));
    RollFinale::screen.set(ctx, finale, PR::screen.get(ctx, r));
    u32 index = ld<u16>(ctx, roll_jp_save_counter) <= 3 ? 0 : 1;
    call(ctx, func_002DF0A0, self, finale, index);
    // The finale joins the task tree last, once its fields are filled and its picture is chosen,
    // so it cannot be stepped half built.
    call(ctx, func_0013A470, self, r, finale);
}

}  // namespace

// Builds the task and its two embedded parts, the script package and the fade. No data is loaded
// here; func_002DBDC0 does that. Clearing the pointers matters because the teardown decides by
// null what there is to release.
GUEST_FUNCTION2(0x002DC030, 0x130, 0x002E0540, 0x130, func_002DC030) {
    u32 r = arg<0>(ctx);
    call(ctx, func_0013A040, self, r, 1536u);
    PR::vptr.set(ctx, r, PR::vt_main);
    PR::vt_items.set(ctx, r, PR::vt_items_own);
    PR::vt_links.set(ctx, r, PR::vt_links_own);
    for (u32 off = 60; off <= 84; off += 4) st<u32>(ctx, r + off, 0);  // no poll: seven words; +88 is left
    PR::holder.set(ctx, r, 0);
    PR::context.set(ctx, r, 0);
    u32 pkg = r + PR::script_package;
    package_view_build(ctx, pkg, ResourcePackage::vt_package, self);
    u32 fade = r + PR::fade;
    ScreenFade::vtable.set(ctx, fade, ScreenFade::vt_class);
    const u32 colours[3] = {ScreenFade::target_colour, ScreenFade::start_colour, ScreenFade::current_colour};
    for (u32 c : colours) {  // no poll: three vectors
        st_f(ctx, fade + c, 0.0f);
        st_f(ctx, fade + c + 4, 0.0f);
        st_f(ctx, fade + c + 8, 0.0f);
        st_f(ctx, fade + c + 12, 1.0f);
    }
    call(ctx, func_0014CFE0, self, fade + ScreenFade::element, 1u);
    ScreenFade::left.set(ctx, fade, 0.0f);
    ScreenFade::top.set(ctx, fade, 0.0f);
    ScreenFade::right.set(ctx, fade, 0.0f);
    ScreenFade::bottom.set(ctx, fade, 0.0f);
    ScreenFade::set_up.set(ctx, fade, 0);
    // -1 means no channel, since 0 is a valid channel number.
    PR::music.set(ctx, r, -1);
    PR::closing.set(ctx, r, -1);
    PR::own_record.set(ctx, r, 0);
    PR::looping.set(ctx, r, 0);
    // The finale field is touched only in the Japanese release, here and in the rest of the roll.
    if (is_jp()) PR::finale.set(ctx, r, 0);
    ret(ctx, r);
}

// Resets the page, picture and script counters, then chooses page count, speed and package file by
// variant and starts the read. It does not wait for the data: state 0 polls the package until the
// read is over.
GUEST_FUNCTION2(0x002DBDC0, 0x140, 0x002E02B0, 0x140, func_002DBDC0) {
    u32 r = arg<0>(ctx);
    PR::page.set(ctx, r, 0);
    PR::upper.set(ctx, r, 0);
    PR::script.set(ctx, r, 0);
    u32 screen = menu_objects_alloc(ctx, func_00100670, 1424, "picture roll screen", self);
    call(ctx, func_00161C20, self, screen, 8192u, 16u, 128u, 16u);
    PR::screen.set(ctx, r, screen);
    // Turned on for the life of the roll and cleared in state 21 once the closing fade is
    // complete.
    st<u8>(ctx, screen + 228, 1);
    u32 pkg = menu_objects_alloc(ctx, func_00100670, ResourcePackage::size_of, "picture roll package", self);
    package_view_build(ctx, pkg, ResourcePackage::vt_package, self);
    PR::package.set(ctx, r, pkg);
    u32 file;
    if (roll_variant_zero(ctx)) {
        // In rel the second value is the Japanese one, so the first variant has 39 pages there
        // against 38 in the Japanese roll.
        PR::pages.set(ctx, r, rel(39, 38));
        PR::speed.set(ctx, r, 1.5f);
        file = rel(2069u, 2045u);
    } else {
        PR::pages.set(ctx, r, 20);
        PR::speed.set(ctx, r, 0.75f);
        file = rel(2068u, 2044u);
    }
    u32 vt = ResourcePackage::vtable.offset;
    vcall(ctx, pkg, vt, ResourcePackage::slot_open, self, file);
    // The size is known only after the open, and the buffer needs the size, so open, size,
    // allocate and read must keep this order.
    u32 bytes = vcall(ctx, pkg, vt, ResourcePackage::slot_size, self);
    u32 buffer = call(ctx, func_00100320, self, bytes);
    PR::packed.set(ctx, r, buffer);
    vcall(ctx, pkg, vt, ResourcePackage::slot_read, self, buffer, 0u, 0u);
}

// Second half of loading, run once the packed file is in memory: decode it, point the package at
// the result, then build the texture, the registry list and the music request from it.
GUEST_FUNCTION2(0x002DAF90, 0x220, 0x002DF460, 0x220, func_002DAF90) {
    u32 r = arg<0>(ctx);
    // A record that is already set is used as it is. Only one made here is marked as the roll's
    // own, and only that one is deleted in func_002DBF00.
    if (PR::record.get(ctx, r) == 0) {
        u32 record = menu_objects_alloc(ctx, func_00100670, 32, "picture roll render-packet record", self);
        call(ctx, func_0014FE60, self, record);
        PR::record.set(ctx, r, record);
        call(ctx, func_0014FCE0, self, record, 512u, 512u, 0u, 1u);
        PR::own_record.set(ctx, r, 1);
    }
    u32 block = PR::packed.get(ctx, r);
    // The decoded size comes from the packed block's header, so it has to be read while the block
    // still exists.
    u32 data = menu_objects_alloc(ctx, func_00100530, CmpsBlock::decoded_size.get(ctx, block), "picture roll package data", self);
    PR::data.set(ctx, r, data);
    call(ctx, func_001735D0, self, block, data);
    u32 pkg = PR::package.get(ctx, r);
    // The package is moved from whatever it held to the decoded data before the packed block is
    // freed. From here on the data buffer must outlive the package's use, since pages, textures
    // and scripts are looked up in it.
    call(ctx, func_00156AD0, self, pkg);
    call(ctx, func_001569F0, self, pkg, data);
    call(ctx, func_001004B0, self, block);
    // Cleared so that the teardown does not release the same block a second time.
    PR::packed.set(ctx, r, 0);

    u32 array = menu_objects_alloc(ctx, func_00100530, 80, "picture roll texture", self);
    u32 textures = call(ctx, func_00102580, self, array, (u32)roll_texture_ctor, (u32)roll_texture_dtor, 64u, 1u);
    PR::textures.set(ctx, r, textures);
    // Entry types as used by this roll: 1 is a script's nested package, 2 the script itself, 3 the
    // texture image. Scripts and their packages share one index.
    u32 tim = call(ctx, func_001568A0, self, pkg, 3u, 0u);
    call(ctx, func_0014F0A0, self, textures, tim, PR::record.get(ctx, r), tim, 0u);
    u32 type = call(ctx, func_00172310, self, 45u);

    u32 l = menu_objects_alloc(ctx, func_00100670, roll_entries_size, "picture roll registry list", self);
    // The list object is built field by field in place of a constructor call. Its table must be in
    // position before the virtual call that follows, and the capacity and record are set before a
    // type is reserved.
    for (u32 off = 0; off < 12; off += 4) st<u32>(ctx, l + off, 0);  // no poll: three words
    for (u32 vt : roll_vt_entries) st<u32>(ctx, l + 12, vt);  // no poll: the constructor chain's three tables
    st<u32>(ctx, l + 16, 0);
    st_f(ctx, l + 20, 1.0f);
    st<u32>(ctx, l + 24, 0);
    st<u32>(ctx, l + 28, 0);
    st<u8>(ctx, l + 32, 0);
    st<u32>(ctx, l + 36, 0);
    st<u32>(ctx, l + 40, 0);
    st<u16>(ctx, l + 68, 0);
    PR::entries.set(ctx, r, l);
    vcall(ctx, l, 12, 24, self);
    call(ctx, func_00170010, self, l, 100u, 8u, 0u, 1u);
    call(ctx, func_0016FE30, self, l, PR::record.get(ctx, r), 0u);
    call(ctx, func_0016F6B0, self, l, type, 8u);

    // Request only, no playback yet. The first variant opens with file 119 and later loops 120;
    // the other variants use 120 for both.
    s32 music = (s32)call(ctx, func_001B76E0, self, roll_streams(ctx, self), roll_variant_zero(ctx) ? 119u : 120u);
    PR::music.set(ctx, r, music);
}

// Refills the higher picture with the current page and hangs it under the other one. The caller
// sets page first. Then upper flips, because the picture left alone is now the higher one.
GUEST_FUNCTION2(0x002DAE80, 0x110, 0x002DF350, 0x110, func_002DAE80) {
    u32 r = arg<0>(ctx);
    u16 k = PR::upper.get(ctx, r);
    // upper is only ever 0 or 1, so 1 - k is the other picture.
    u32 p = roll_picture(ctx, r, k), other = roll_picture(ctx, r, 1u - k);
    call(ctx, func_00143120, self, p, roll_first_entry(ctx, r));
    vcall(ctx, p, PP::vptr, PP::slot_page, self, (u32)PR::page.get(ctx, r));
    call(ctx, func_00143100, self, p);
    // Placed relative to the neighbour and not at a fixed y, so overshoot leaves no gap. If this
    // picture went to -433 and the other is at -1, the new place is -1 + 432 = 431.
    roll_place(ctx, p, PP::y.get(ctx, other) + roll_page_height, self);
    PR::upper.set(ctx, r, (u16)(1 - k));
}

// Starts script n: its nested package goes into the embedded script package, a context ties that
// to the record, and a holder runs the script as a child task of the roll. Expects the previous
// holder and context to be gone, as both fields are overwritten.
GUEST_FUNCTION2(0x002DAD50, 0x130, 0x002DF220, 0x130, func_002DAD50) {
    u32 r = arg<0>(ctx), n = (u32)(s32)(s16)arg<1>(ctx);
    u32 pkg = PR::package.get(ctx, r);
    u32 nested = call(ctx, func_001568A0, self, pkg, 1u, n);
    // Leaves holder null, which roll_script_rule takes as ready for the next script.
    if (nested == 0) return;
    call(ctx, func_001569F0, self, r + PR::script_package, nested);
    u32 c = menu_objects_alloc(ctx, func_00100670, 12, "picture roll script context", self);
    st<u32>(ctx, c, r + PR::script_package);
    st<u32>(ctx, c + 4, PR::record.get(ctx, r));
    st<u32>(ctx, c + 8, 0);
    PR::context.set(ctx, r, c);
    u32 script = call(ctx, func_001568A0, self, pkg, 2u, n);
    call(ctx, func_0022B8A0, self, script);
    u32 holder = menu_objects_alloc(ctx, func_00100670, TimelineScriptHolder::size, "picture roll script holder", self);
    call(ctx, func_0022C610, self, holder, 1u);
    PR::holder.set(ctx, r, holder);
    call(ctx, func_0022C3F0, self, holder, menu_objects_scene_list(ctx, self));
    call(ctx, func_0022BE40, self, holder, c);
    call(ctx, func_0022C190, self, holder, script);
    call(ctx, func_0022BF30, self, holder);
    // The holder's task becomes a child only after context and script are in place, so its first
    // step finds them.
    call(ctx, func_0013A470, self, r, TimelineScriptHolder::task.get(ctx, holder));
}

// Releases what the roll loaded. It runs in state 23 and again from the destructor, so pointers
// are nulled as they are released and the second run finds nothing left to delete.
GUEST_FUNCTION2(0x002DBF00, 0x130, 0x002E03F0, 0x150, func_002DBF00) {
    u32 r = arg<0>(ctx);
    if (PR::own_record.get(ctx, r) != 0) {
        PR::own_record.set(ctx, r, 0);
        roll_delete(ctx, PR::record.get(ctx, r), RenderPacketRecord::vtable.offset, self);
        PR::record.set(ctx, r, 0);
    }
    roll_delete(ctx, PR::screen.get(ctx, r), 176, self);
    PR::screen.set(ctx, r, 0);
    roll_delete(ctx, PR::entries.get(ctx, r), 12, self);
    PR::entries.set(ctx, r, 0);
    if (u32 t = PR::textures.get(ctx, r)) call(ctx, func_001022C0, self, t, (u32)roll_texture_dtor);
    PR::textures.set(ctx, r, 0);
    roll_delete(ctx, PR::holder.get(ctx, r), TimelineScriptHolder::vtable.offset, self);
    PR::holder.set(ctx, r, 0);
    if (u32 c = PR::context.get(ctx, r)) {
        for (u32 i = 0; i < 12; i += 4) st<u32>(ctx, c + i, 0);  // no poll: three words
        call(ctx, func_001004B0, self, c);
    }
    PR::context.set(ctx, r, 0);
    // The package goes before the data buffer it reads from.
    roll_delete(ctx, PR::package.get(ctx, r), ResourcePackage::vtable.offset, self);
    PR::package.set(ctx, r, 0);
    call(ctx, func_00100430, self, PR::packed.get(ctx, r));
    PR::packed.set(ctx, r, 0);
    call(ctx, func_00100430, self, PR::data.get(ctx, r));
    PR::data.set(ctx, r, 0);
    if (u32 p = PR::pictures.get(ctx, r)) call(ctx, func_001022C0, self, p, (u32)roll_picture_dtor);
    PR::pictures.set(ctx, r, 0);
    if (is_jp()) {  // the Japanese roll also ends a finale still running
        if (u32 finale = PR::finale.get(ctx, r)) vcall(ctx, finale, Task::vtable.offset, 44, self, 1u);
        PR::finale.set(ctx, r, 0);
    }
}

// Destructor. It restores the roll's own tables, releases the loaded data, then takes down the
// embedded fade and script package, and the Task base last, in reverse of the constructor.
GUEST_FUNCTION2(0x002DAC70, 0xE0, 0x002E0690, 0xE0, func_002DAC70) {
    u32 r = arg<0>(ctx), flags = arg<1>(ctx);
    if (r != 0) {
        PR::vptr.set(ctx, r, PR::vt_main);
        PR::vt_items.set(ctx, r, PR::vt_items_own);
        PR::vt_links.set(ctx, r, PR::vt_links_own);
        call(ctx, func_002DBF00, self, r);
        u32 fade = r + PR::fade;
        ScreenFade::vtable.set(ctx, fade, ScreenFade::vt_class);
        vcall(ctx, fade + ScreenFade::element, 8, ScreenFade::element_detach, self);
        ScreenFade::set_up.set(ctx, fade, 0);
        call(ctx, func_0014CEA0, self, fade + ScreenFade::element, (u32)-1);
        u32 pkg = r + PR::script_package;
        package_view_destroy(ctx, pkg, ResourcePackage::vt_package, self);
        call(ctx, func_00139F30, self, r, 0u);
        // The flag is read as a signed 16-bit value: only a positive one frees the memory, so 0 or
        // -1 destroys the object in place.
        if ((s16)flags > 0) call(ctx, func_001004B0, self, r);
    }
    ret(ctx, r);
}

// Destructor entry for a pointer to the part 4 bytes into the object. It steps back to the roll's
// start and jumps on, leaving the flags argument untouched.
GUEST_FUNCTION2(0x002DC160, 0x10, 0x002E0770, 0x10, func_002DC160) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_002DAC70);
}

// The same adjustment for the part at 24 bytes.
GUEST_FUNCTION2(0x002DC170, 0x10, 0x002E0780, 0x10, func_002DC170) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_002DAC70);
}

GUEST_FUNCTION2(0x002DAC50, 0x10, 0x002E0670, 0x10, func_002DAC50) { ret(ctx, PR::static_record); }

GUEST_FUNCTION2(0x002DAC60, 0x10, 0x002E0680, 0x10, func_002DAC60) {}

// The Japanese step closes a first-variant roll with its RollFinale, and START cuts the roll short
// only before that.
GUEST_FUNCTION2(0x002DB1B0, 0xC10, 0x002DF680, 0xC30, func_002DB1B0) {
    u32 r = arg<0>(ctx);
    u32 fade = r + PR::fade;
    // One state per step, except where a case falls through. The path is 0 load, 1 and 2 opening
    // fade, 10 build, 11 scroll, 12 choose the closing, 13 wait for it, 14 pause, 20 and 21
    // closing fade, 22 and 23 release. START jumps to 20.
    switch (PR::state.get(ctx, r)) {
    case 0:
        if (vcall(ctx, PR::package.get(ctx, r), ResourcePackage::vtable.offset, ResourcePackage::slot_reading, self) != 0)
            break;
        call(ctx, func_002DAF90, self, r);
        PR::state.set(ctx, r, 1);
        break;
    case 1:
        call(ctx, func_00173380, self, fade);
        call(ctx, func_00173310, self, fade, menu_objects_scene_list(ctx, self), ld_f(ctx, fade_rate));
        roll_backgrounds(ctx, r, self);
        roll_camera(ctx, r);
        call(ctx, func_0015CEB0, self, PR::screen.get(ctx, r) + 784);
        PR::state.set(ctx, r, 2);
        // Falls through so that the fade takes its first step in the same frame it was started.
        [[fallthrough]];
    case 2:
        call(ctx, func_00172DE0, self, fade, roll_frame_time(ctx));
        if (call(ctx, func_00172D40, self, fade) != 0) {
            roll_fade_hide(ctx, r, self);
            PR::state.set(ctx, r, 10);
        }
        break;
    case 10:
        roll_build_pictures(ctx, r, self);
        PR::state.set(ctx, r, 11);
        break;
    case 11: {
        roll_scroll(ctx, r, self);
        u16 k = PR::upper.get(ctx, r);
        // After the last refill upper points at the page before it, so 1 - k is the last page. It
        // is placed near 432 and the scroll ends once it reaches -120, about 552 units later.
        if (roll_last_placed(ctx, r)) {
            if (PP::y.get(ctx, roll_picture(ctx, r, 1u - k)) <= -120.0f) PR::state.set(ctx, r, 12);
        } else if (PP::y.get(ctx, roll_picture(ctx, r, k)) <= -roll_page_height) {
            // Raised before the refill, which reads page to know what to show.
            PR::page.set(ctx, r, (u16)(PR::page.get(ctx, r) + 1));
            call(ctx, func_002DAE80, self, r);
        }
        // Scripts and the music change are driven from this state alone; once the scroll ends no
        // further script is started.
        roll_script_rule(ctx, r, self);
        roll_music_rule(ctx, r, self);
        roll_both(ctx, r, PP::slot_scrolled, self);
        break;
    }
    case 12:
        if (roll_variant_zero(ctx) && is_jp()) {
            roll_start_finale(ctx, r, self);
            PR::state.set(ctx, r, 13);
        } else if (roll_variant_zero(ctx)) {
            PR::closing.set(ctx, r, roll_play(ctx, 12856, 0, self));
            PR::state.set(ctx, r, 13);
        } else {
            // Other variants have no closing stream and skip state 13, with a longer pause
            // instead.
            PR::countdown.set(ctx, r, 1200.0f);
            PR::state.set(ctx, r, 14);
        }
        break;
    case 13:
        if (is_jp()) {
            u32 finale = PR::finale.get(ctx, r);
            if (Task::state.get(ctx, finale) == Task::ended) {
                vcall(ctx, finale, Task::vtable.offset, 44, self, 1u);
                PR::finale.set(ctx, r, 0);
                // Zero still goes through state 14 for one step: the first subtraction makes it
                // negative and the roll moves on to the fade.
                PR::countdown.set(ctx, r, 0.0f);
                PR::state.set(ctx, r, 14);
                PR::closing.set(ctx, r, -1);
            }
        } else if (roll_stream_ended(ctx, PR::closing.get(ctx, r), self)) {
            PR::countdown.set(ctx, r, 120.0f);
            PR::state.set(ctx, r, 14);
            PR::closing.set(ctx, r, -1);
        }
        break;
    case 14: {
        f32 left = PR::countdown.get(ctx, r) - roll_frame_time(ctx);
        PR::countdown.set(ctx, r, left);
        // The test is strictly below zero. With a frame time of 1.0, a pause of 120 lasts 121
        // steps, since reaching exactly 0 does not end it.
        if (left < 0.0f) PR::state.set(ctx, r, 20);
        break;
    }
    // Reached from the pause or straight from START, so the scroll, a script or a closing stream
    // may still be running here.
    case 20:
        roll_streams_fade_out(ctx, self);
        PR::music.set(ctx, r, -1);
        call(ctx, func_00173230, self, fade, menu_objects_scene_list(ctx, self), ld_f(ctx, fade_rate));
        PR::state.set(ctx, r, 21);
        [[fallthrough]];
    case 21:
        if (call(ctx, func_00172D40, self, fade) == 0) {
            // Stepped at a fifth of the frame time, so the closing fade takes five times as long
            // as it would at the opening's pace.
            call(ctx, func_00172DE0, self, fade, 0.2f * roll_frame_time(ctx));
            // A roll cut short keeps moving while it fades. Pages are no longer refilled here, and
            // a roll whose last page was already placed stands still.
            if (!roll_last_placed(ctx, r)) {
                roll_scroll(ctx, r, self);
                roll_both(ctx, r, PP::slot_scrolled, self);
            }
        } else {
            // The result is ignored on purpose of order: this is the first stop request, and state
            // 23 asks again until the holder is gone.
            roll_end_script(ctx, r, true, self);
            roll_both(ctx, r, PP::slot_shown, self);
            call(ctx, func_0016F380, self, PR::entries.get(ctx, r), roll_node(ctx, r));
            st<u8>(ctx, PR::screen.get(ctx, r) + 228, 0);
            PR::state.set(ctx, r, 22);
        }
        break;
    case 22: {
        u32 holder = PR::holder.get(ctx, r);
        // Waits for the tracks only. The task is then set to step 2, and the holder itself is
        // dropped later, when roll_end_script sees that task ended.
        if (holder == 0 || call(ctx, func_0022BE50, self, holder) != 0) {
            if (holder != 0) Task::step.set(ctx, TimelineScriptHolder::task.get(ctx, holder), 2);
            roll_fade_hide(ctx, r, self);
            PR::state.set(ctx, r, 23);
        }
        break;
    }
    case 23:
        if (roll_released(ctx, r, self)) {
            u32 root = ScreenFade::element_root.get(ctx, fade);
            // The last wait is on the fade element's root. Only then is the data released and the
            // task ended, in that order, as nothing steps the roll afterwards.
            if (vcall(ctx, root, 16, 24, self) != 0) {
                call(ctx, func_002DBF00, self, r);
                call(ctx, func_00139AB0, self, r);
            }
        }
        break;
    default:
        break;
    }
    // START counts only while the pictures exist and the closing has not begun: below state 20, or
    // below 12 in the Japanese release. Without the upper limit a second press would restart the
    // fade. The check comes after the switch, so it overrides a state chosen in the same step.
    if (PR::pictures.get(ctx, r) != 0 && PR::state.get(ctx, r) < rel(20, 12)) {
        u32 pressed = call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), (u32)-1);
        if (pressed & roll_button_start) PR::state.set(ctx, r, 20);
    }
}

}  // namespace guest
