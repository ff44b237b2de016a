// The collection screen task: it builds the screen over its first frames, runs the five-item menu
// with its pulsing highlight, opens a category's list, starts the viewer of the chosen entry (or
// plays the chosen music), comes back to the list, and releases everything when the player leaves.
#include "guest/character_select/side_panel_view.h"
#include "guest/engine/pointer_array.h"
#include "guest/frame_core/frame_core.h"
#include "guest/layout/layout_view.h"
#include "guest/root_object/clock_tree.h"
#include "guest/scene_setup/scene_setup.h"
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_00100320);     // game-heap byte allocation
GUEST_DECLARE(func_001022C0);     // object array delete
GUEST_DECLARE(func_00138DE0);     // the pad state block
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE(func_00139AB0);  // end the task
GUEST_DECLARE(func_0013A470);  // add a child task
GUEST_DECLARE2(func_0013DFC0, 0x0013DFC0, 0x0013E1A0);  // pad: held directions of a port
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // buttons newly pressed
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);  // Vector4 set
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // RootObject: shown
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // Vector4 reset
GUEST_DECLARE2(func_0014B840, 0x0014B840, 0x0014BA40);  // element: vertex items
GUEST_DECLARE2(func_0014BAD0, 0x0014BAD0, 0x0014BCD0);  // rectangle element constructor
GUEST_DECLARE2(func_0014E280, 0x0014E280, 0x0014E490);  // sprite element destructor
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // render record constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // its render packets
GUEST_DECLARE2(func_00161C20, 0x00161C20, 0x00162820);  // LayoutScreen constructor
GUEST_DECLARE2(func_00162490, 0x00162490, 0x00163090);
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);  // the screen's draw list
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // fade finished
GUEST_DECLARE2(func_00177FB0, 0x00177FB0, 0x00178E60);  // light value destructor
GUEST_DECLARE2(func_00178910, 0x00178910, 0x00179800);
GUEST_DECLARE2(func_0017EAB0, 0x0017EAB0, 0x0017F9F0);  // light value destructor
GUEST_DECLARE_EU(func_001A7E20);  // light set: enable the ambient
GUEST_DECLARE_EU(func_001A7E50);  // light set: the ambient value
GUEST_DECLARE_EU(func_001A7E80);  // ambient light value
GUEST_DECLARE_EU(func_001A7EE0);  // light set: enable a directional entry
GUEST_DECLARE_EU(func_001A7F20);  // light set: a directional entry's value
GUEST_DECLARE_EU(func_001A7F70);  // directional light value
GUEST_DECLARE_EU(func_001A7FD0);  // light set reset
GUEST_DECLARE_EU(func_001A8000);  // SceneLightSet constructor
GUEST_DECLARE_EU(func_001B6E10);  // music stop
GUEST_DECLARE_EU(func_001B6E20);  // music request
GUEST_DECLARE2(func_00228570, 0x00228570, 0x0022A450);  // widget: its frame part
GUEST_DECLARE2(func_0022A4B0, 0x0022A4B0, 0x0022C390);
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // widget: show
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // PointerArray insert
GUEST_DECLARE2(func_002CF400, 0x002CF400, 0x002D26E0);  // the list's marks
GUEST_DECLARE_JP(func_001797E0);  // the view transform: a float from an address
GUEST_DECLARE_JP(func_001797F0);  // the screen's view transform
GUEST_DECLARE2(func_002CF600, 0x002CF600, 0x002D28E0);  // the list build
GUEST_DECLARE_EU(func_002D2690);  // member release
GUEST_DECLARE_EU(func_002DA670);  // completion percentage
GUEST_DECLARE_EU(func_0030CC50);  // triangle wave
GUEST_DECLARE2(func_0030CCB0, 0x0030CCB0, 0x00311B90);  // sprite control: timed mode
GUEST_DECLARE2(func_0030D140, 0x0030D140, 0x00312020);  // sprite control: idle
GUEST_DECLARE2(func_0030D170, 0x0030D170, 0x00312070);  // sprite control: stop
GUEST_DECLARE2(func_0030D1B0, 0x0030D1B0, 0x003120B0);  // sprite control update
GUEST_DECLARE2(func_0030E580, 0x0030E580, 0x00313470);  // sprite owner: digits
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // sprite owner: records
GUEST_DECLARE2(func_0030FEE0, 0x0030FEE0, 0x00314D20);  // sprite owner constructor
GUEST_DECLARE_EU(func_003136C0);  // sound list volume
GUEST_DECLARE2(func_00313770, 0x00313770, 0x003185B0);  // sound list: play
GUEST_DECLARE2(func_00313930, 0x00313930, 0x00318770);  // sound list set-up
GUEST_DECLARE2(func_00313AC0, 0x00313AC0, 0x00318900);  // sound list constructor
GUEST_DECLARE2(func_0031F200, 0x0031F200, 0x00323FD0);  // cursor graph: current record
GUEST_DECLARE2(func_0031F2B0, 0x0031F2B0, 0x00324080);  // cursor graph: record by value
GUEST_DECLARE2(func_0031F3F0, 0x0031F3F0, 0x003241C0);  // cursor graph: current value
GUEST_DECLARE_EU(func_0031F4B0);  // cursor graph: move
GUEST_DECLARE2(func_0031F610, 0x0031F610, 0x003243E0);  // cursor graph clean-up
GUEST_DECLARE2(func_0031F810, 0x0031F810, 0x003245E0);  // cursor graph set-up
GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject constructor
GUEST_DECLARE_EU(func_00321A60);  // a slot's data
GUEST_DECLARE2(func_00368510, 0x00368510, 0x0036E840);  // backdrop: its parameter
GUEST_DECLARE2(func_00368520, 0x00368520, 0x0036E850);  // backdrop: render record and screen
GUEST_DECLARE2(func_00368530, 0x00368530, 0x0036E860);  // backdrop constructor

namespace {
// The rectangle copies one colour per vertex from this table, and collection_picture_setup hands
// the same table to the picture, so a change here alters both.
constexpr u32 collection_colours = 0x00539BE0;     // four 16-byte colours
constexpr u32 collection_cursor_records = 0x00411DE0;
constexpr u32 collection_sprite_records = 0x00411AA0, collection_sprite_alternates = 0x00411D10;
// Indexed by the entry under the list's cursor, so word 3 is the track of the fourth entry.
constexpr u32 collection_tracks = 0x00411E20;      // a word per music entry
// Requested at the end of the first build, again when the music list closes, and again before
// category 3 reopens its list.
constexpr u32 collection_menu_track = 118;
// Read only in the music list, where it silences the playing track without closing the list.
constexpr u32 collection_pad_stop = 0x1000;
// The scene screens' tables and the scene node's.
// The Japanese scene screens' view-transform float (gp-31288 there).
constexpr u32 collection_view_float_jp = 0x00506B38;
constexpr u32 collection_scene_size = SidePanelView::size, collection_screen_size = 1424;

// The SidePanelView's construction sequence, in steps: a task entered inside it (at one of the
// method's inner entries) runs it from the step that entry lands on.
enum CollectionScreenStep : u32 {
    // The values follow the order of construction, because collection_screen_construct compares
    // them with <=. Entering at a step runs that step and the later ones. collection_step_values
    // is tested nowhere: it is past the seven conditional steps, so only the unconditional stores
    // remain.
    collection_step_ctor, collection_step_vt176, collection_step_vt196, collection_step_vt1072,
    collection_step_vector4, collection_step_member, collection_step_clear, collection_step_values
};

struct CollectionGroup {
    // The offsets 32 to 48 are the same words that func_002D2A00 fills with the category tables,
    // so they are valid only after the busy query has answered 0.
    u32 table;        // the record table's offset in the resources
    // From the second category on, first_text grows by the entries before it: 62 + 5 = 67, 67 + 44
    // = 111, 111 + 8 = 119. Between the first two it grows by 57 for 56 entries, and in the
    // Japanese table by 71 for 70. A change to entries therefore shifts the later texts too.
    u32 entries, first_text, rows;
    u32 viewer_size;  // 0 for the music list
};
constexpr CollectionGroup collection_groups[5] = {
    {32, 56, 5, 8, 96}, {36, 5, 62, 5, 92}, {40, 44, 67, 8, 100}, {44, 8, 111, 8, 72}, {48, 39, 119, 8, 0}};
// The Japanese release has 70 entries in category 0, so the later categories' texts start 14 on.
constexpr CollectionGroup collection_groups_jp[5] = {
    {32, 70, 5, 8, 96}, {36, 5, 76, 5, 92}, {40, 44, 81, 8, 100}, {44, 8, 125, 8, 72}, {48, 39, 133, 8, 0}};
// There is no range check, so category must be 0 to 4. collection_open_category ensures this by
// refusing other cursor values before it makes a group code.
KV_INLINE const CollectionGroup& collection_group(u32 category) {
    return is_jp() ? collection_groups_jp[category] : collection_groups[category];
}

// Used for the messages of failed allocations and for the log line, so that they name the method
// of the running release.
KV_INLINE const char* collection_name() { return is_jp() ? "func_002D3010" : "func_002CFD30"; }

// What one call of the task's method shares between its state bodies. self is passed on as the
// return address of the guest calls. dt is read once on entry and used by collection_tail, while
// the timed states read the draw step themselves.
struct CollectionFrame {
    GuestContext* ctx;
    u32 t, self;
    f32 dt;
};

// Read from the task each time and not cached, because a state body changes the code and the loop
// in collection_run then looks it up again.
KV_INLINE u16 collection_code(const CollectionFrame& c) { return CollectionTask::code.get(c.ctx, c.t); }
KV_INLINE void collection_set(const CollectionFrame& c, u16 code) { CollectionTask::code.set(c.ctx, c.t, code); }
KV_INLINE u32 collection_res(const CollectionFrame& c) { return CollectionTask::resources.get(c.ctx, c.t); }
// Needs both the resources and their sprite control to exist. State bodies may rely on that after
// the first build; collection_tail has to test, since it also runs right after the members are
// released.
KV_INLINE u32 collection_sprites(const CollectionFrame& c) { return CollectionResources::sprites.get(c.ctx, collection_res(c)); }
// The states that must wait for silence read the halfword at the start of this object and go on
// once it is 0.
KV_INLINE u32 collection_music(const CollectionFrame& c) {
    return SystemObject::sound_layer_task.get(c.ctx, call(c.ctx, func_00139590, c.self));
}
KV_INLINE u32 collection_pad(const CollectionFrame& c) { return call(c.ctx, func_00138DE0, c.self); }
// Gives the address of the view inside the screen. A missing screen must stay 0 here, as adding
// the offset would turn it into the bogus address 672.
KV_INLINE u32 collection_owner_view(GuestContext* ctx, u32 screen) { return screen != 0 ? screen + 672 : 0; }
// The fade overlay lies inside the sprite control at +16, where func_002D2D90 constructs it.
KV_INLINE bool collection_faded(const CollectionFrame& c) {
    return call(c.ctx, func_00172D40, c.self, collection_sprites(c) + 16) != 0;
}
// The menu uses 1 for a cursor move, 2 for confirm and 3 for back.
KV_INLINE void collection_sound(const CollectionFrame& c, u32 n) {
    call(c.ctx, func_00313770, c.self, CollectionTask::sounds.get(c.ctx, c.t), 0u, n, 127u, 64u);
}
KV_INLINE void collection_music_stop(const CollectionFrame& c, f32 fade) {
    call(c.ctx, func_001B6E10, c.self, collection_music(c), fade);
}
KV_INLINE void collection_music_play(const CollectionFrame& c, u32 track, f32 fade) {
    call(c.ctx, func_001B6E20, c.self, collection_music(c), track, 0u, fade);
}
// Mode 256 is used when the menu comes into view and 257 before a viewer starts or the screen
// closes. Each caller moves on to a state that waits for collection_faded, so a new caller needs
// such a wait too.
KV_INLINE void collection_timed_mode(const CollectionFrame& c, u32 mode, f32 a, f32 b) {
    call(c.ctx, func_0030CCB0, c.self, collection_sprites(c), mode, a, b);
}
// The menu's highlight: the member at +1920 of the object held at +144 of the sprite owner.
KV_INLINE u32 collection_highlight(const CollectionFrame& c) {
    // Only the object at +144 is a loaded pointer. The highlight is embedded in it, so the sum is
    // its address and must not be dereferenced again.
    return ld<u32>(c.ctx, CollectionTask::menu_sprites.get(c.ctx, c.t) + 144) + 1920;
}
u32 collection_alloc_task(const CollectionFrame& c, u32 bytes) {
    // collection_alloc ends in fatal when the heap gives 0, which is why the callers use the
    // result without a test.
    return collection_alloc(c.ctx, func_00100670, collection_name(), bytes, c.self);
}

// Shows (0) or hides (1) the menu parts: the sprite owner's sprites, the rectangle, the picture.
void collection_menu_parts(const CollectionFrame& c, u32 hide) {
    // All three parts must exist. They are made in state 0x0001, so no earlier state may call
    // this.
    GuestContext* ctx = c.ctx;
    vcall(ctx, CollectionTask::menu_sprites.get(ctx, c.t), 0, 168, c.self, hide, -1);
    vcall(ctx, ld<u32>(ctx, CollectionTask::rect.get(ctx, c.t) + 12), 16, 28, c.self, hide);
    call(ctx, func_00310850, c.self, CollectionTask::picture.get(ctx, c.t), hide);
}

void collection_screen_construct(GuestContext* ctx, u32 s, u32 k, u32 level, u32 from, u32 ra) {
    // The constructor has to come before the class tables below, which replace those of the
    // LayoutScreen with the ones of the SidePanelView.
    if (from <= collection_step_ctor) call(ctx, func_00161C20, ra, s, k, level, level, level);
    if (from <= collection_step_vt176) st<u32>(ctx, s + 176, SidePanelView::vt_main);
    if (from <= collection_step_vt196) st<u32>(ctx, s + 196, SidePanelView::vt_second);
    if (from <= collection_step_vt1072) {
        st<u32>(ctx, s + 1072, SidePanelView::vt_node);
        // Resets three 16-byte vectors, at +0, +16 and +32 from camera_points. The fourth, at +48,
        // has a step of its own because a task can be entered between the third and the fourth.
        for (u32 at = SidePanelView::camera_points; at < SidePanelView::camera_points + 48; at += 16) {
            poll(ctx);
            call(ctx, func_00149480, ra, s + at);
        }
    }
    if (from <= collection_step_vector4) call(ctx, func_00149480, ra, s + SidePanelView::camera_points + 48);
    if (from <= collection_step_member) call(ctx, func_00178910, ra, s + SidePanelView::orbit);
    // Must precede collection_build_rest, which stores the light set in effects; clearing later
    // would lose the pointer.
    if (from <= collection_step_clear) {
        SidePanelView::effects.set(ctx, s, 0);
        SidePanelView::effects_borrowed.set(ctx, s, 0);
    }
    // From here on everything runs whatever the entry step was. These stores use k and level, so
    // an inner entry must pass the same values as the full construction: 0x4000 and 100 for the
    // first scene screen.
    SidePanelView::layout_flags.set(ctx, s, k);
    st<u32>(ctx, s + 1528, level);
    st<u32>(ctx, s + 1532, level);
    st<u32>(ctx, s + 1536, level);
    // The 1 puts the screen into the draw lists; the Japanese way out uses the same call with 0 to
    // take the layout member out.
    call(ctx, func_001624B0, ra, s, 1u);
    SidePanelView::move_time.set(ctx, s, 0.0f);
    SidePanelView::parts.set(ctx, s, 0);
    SidePanelView::flags.set(ctx, s, 0);
    call(ctx, func_00162490, ra, s, 0u);
    // The inner call yields the address of the screen's view transform, and the outer one fills it
    // from the float at the given address.
    if (is_jp()) call(ctx, func_001797E0, ra, call(ctx, func_001797F0, ra, s), collection_view_float_jp);
}

// Called twice. Screen a carries the picture and the category lists, screen b the menu sprites and
// the rectangle, and b is also handed to the viewers of categories 0 to 2. The byte at +228, set
// here, goes back to 0 for both in state 0xFF03.
u32 collection_plain_screen(const CollectionFrame& c) {
    u32 s = collection_alloc_task(c, collection_screen_size);
    call(c.ctx, func_00161C20, c.self, s, 0x4000u, 100u, 100u, 100u);
    st<u8>(c.ctx, s + 228, 1);
    return s;
}

// Steps 5 on of state 0x0000: the light set of the first scene screen, the second scene screen
// with its node, the backdrop task, the sound list, the resources and the music.
void collection_build_rest(const CollectionFrame& c, u32 first) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t, ra = c.self;
    // Stored here and not in collection_build, because a task entered in the middle of the
    // screen's construction reaches this function without passing through that one.
    CollectionTask::scene_first.set(ctx, t, first);
    u32 lights = collection_alloc_task(c, 352);
    call(ctx, func_001A8000, ra, lights);
    SidePanelView::effects.set(ctx, first, lights);
    call(ctx, func_001A7FD0, ra, lights);
    SidePanelView::effects_borrowed.set(ctx, first, 0);
    {
        // Guest stack space for four temporaries: 0x10 bytes each for colour and direction, then
        // 0x20 each for the directional and the ambient light value, 0x60 in all.
        Frame f(ctx, 0x60);
        u32 colour = f.at(0x00), direction = f.at(0x10), light = f.at(0x20), ambient = f.at(0x40);
        // The colour slot is written three times in this block: 1.0 for the directional light, 0.4
        // for the ambient light, then 0.5 for the two calls at the end. Each use has to come
        // before the next write.
        call(ctx, func_0013E630, ra, colour, 1.0f, 1.0f, 1.0f, 1.0f);
        // Equal and opposite y and z give a 45 degree slope. The length is about 1.07, so this is
        // not a unit vector.
        call(ctx, func_0013E630, ra, direction, 0.0f, 0.76f, -0.76f, 1.0f);
        call(ctx, func_001A7F70, ra, light, colour, direction);
        call(ctx, func_001A7F20, ra, lights, light, 0u);
        call(ctx, func_001A7EE0, ra, lights, 1u, 0u);
        call(ctx, func_0013E630, ra, colour, 0.4f, 0.4f, 0.4f, 1.0f);
        call(ctx, func_001A7E80, ra, ambient, colour);
        call(ctx, func_001A7E50, ra, lights, ambient);
        call(ctx, func_001A7E20, ra, lights, 1u);
        // The two temporaries are destroyed in the reverse order of their construction, after the
        // light set has been given both.
        call(ctx, func_0017EAB0, ra, ambient, -1);
        call(ctx, func_00177FB0, ra, light, -1);
        LayoutView::active.set(ctx, first, 1);
        static const f32 half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        for (u32 i = 0; i < 4; ++i) {  // no poll: four floats
            st_f(ctx, colour + 4 * i, half[i]);
        }
        // Two members of the light set, at +32 and +304, receive the same half-bright colour
        // through the same slot.
        vcall(ctx, lights + 32, 32, 16, ra, colour);
        vcall(ctx, lights + 304, 32, 16, ra, colour);
    }

    u32 second = collection_alloc_task(c, collection_scene_size);
    // Unlike the first scene screen this one uses flags 8192 and level 10. It is built from the
    // first step, as no entry lands inside it.
    collection_screen_construct(ctx, second, 8192, 10, collection_step_ctor, ra);
    CollectionTask::scene_second.set(ctx, t, second);
    // The count of 1 and the 4 bytes allocated next belong together: one guest pointer, filled
    // with the node below. A second part needs both changed.
    SidePanelView::part_count.set(ctx, second, 1);
    SidePanelView::parts.set(ctx, second, collection_alloc(ctx, func_00100530, collection_name(), 4, ra));
    u32 node = collection_alloc_task(c, SystemRootNode::size);
    system_root_node_build(ctx, node, 100u, 100u, 100u, ra);
    st<u32>(ctx, SidePanelView::parts.get(ctx, second), node);
    u32 nodes = ld<u32>(ctx, second + 560);
    // Inserting at the current count appends the node, so nodes already in the screen's array keep
    // their places.
    call(ctx, func_002AB090, ra, nodes, node, (u32)PointerArray::count.get(ctx, nodes));
    LayoutView::active.set(ctx, second, 1);

    // Needs the render record and the second scene screen, so it follows both. Once added as a
    // child it runs by itself; the pointer is kept because state 0x0001 waits for its step and
    // state 0xFF02 for its end.
    u32 backdrop = collection_alloc_task(c, 84);
    call(ctx, func_00368530, ra, backdrop);
    CollectionTask::backdrop.set(ctx, t, backdrop);
    call(ctx, func_00368520, ra, backdrop, CollectionTask::render.get(ctx, t), second);
    call(ctx, func_00368510, ra, backdrop, 24u);
    call(ctx, func_0013A470, ra, t, backdrop);

    u32 sounds = collection_alloc_task(c, 12);
    call(ctx, func_00313AC0, ra, sounds);
    CollectionTask::sounds.set(ctx, t, sounds);
    call(ctx, func_00313930, ra, sounds, 0u);

    u32 res = collection_alloc_task(c, CollectionResources::size);
    call(ctx, func_00321210, ra, res);
    CollectionResources::vtable.set(ctx, res, eu_data(ctx, CollectionResources::vt_resources, "collection screen: the resources' class table"));
    // These words include the five category tables at +32 to +48. func_002D2A00 builds a table
    // only where it finds 0, so leftover heap bytes would pass for a finished table.
    for (u32 off = 28; off <= 52; off += 4) {  // no poll: seven words
        st<u32>(ctx, res + off, 0);
    }
    // The load points flags at the global unlock table. With owns_flags at 0 the release leaves
    // that table alone instead of giving it to the heap.
    CollectionResources::owns_flags.set(ctx, res, 0);
    CollectionTask::resources.set(ctx, t, res);
    // Starts the load. It comes after the clearing above, because it fills the sprite control and
    // the frame record that the later states read.
    vcall(ctx, res, 8, 24, ra, CollectionTask::render.get(ctx, t));
    CollectionResources::loading.set(ctx, res, 1);
    collection_music_play(c, collection_menu_track, 1.0f);
    collection_set(c, 0x0001);
}

void collection_build(const CollectionFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t, ra = c.self;
    // The Japanese screen keeps the system's layout member in the draw lists while it lives.
    if (is_jp()) call(ctx, func_001624B0, ra, SystemObject::layout_view.get(ctx, call(ctx, func_00139590, ra)), 1u);
    // Made first, because both the backdrop and the resources' load in collection_build_rest take
    // this record from the task.
    u32 render = collection_alloc_task(c, 32);
    call(ctx, func_0014FE60, ra, render);
    CollectionTask::render.set(ctx, t, render);
    call(ctx, func_0014FCE0, ra, render, 512u, 512u, 0u, 1u);
    CollectionTask::screen_a.set(ctx, t, collection_plain_screen(c));
    CollectionTask::screen_b.set(ctx, t, collection_plain_screen(c));
    u32 first = collection_alloc_task(c, collection_scene_size);
    collection_screen_construct(ctx, first, 0x4000, 100, collection_step_ctor, ra);
    collection_build_rest(c, first);
}

// State 0x0001: once the backdrop and the resources are ready, the menu.
bool collection_build_menu(const CollectionFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t, ra = c.self;
    // Nothing below is allocated until both waits have passed, so this state can run for many
    // frames without building anything twice. The backdrop reports that it is ready with step 255.
    if (Task::step.get(ctx, CollectionTask::backdrop.get(ctx, t)) != 255) return false;
    u32 res = collection_res(c);
    // The busy query also builds the missing category tables before it answers 0. The frame
    // record, the flags and the slot data read below depend on that answer.
    if (vcall(ctx, res, 8, 16, ra) != 0) return false;
    CollectionTask::selection.set(ctx, t, 0);
    call(ctx, func_0031F810, ra, t + CollectionTask::cursor, 5u, eu_data(ctx, collection_cursor_records, "collection screen: the cursor records"), 5u, 0u, 1u);

    u32 owner = collection_alloc_task(c, 160);
    call(ctx, func_0030FEE0, ra, owner);
    CollectionTask::menu_sprites.set(ctx, t, owner);
    call(ctx, func_0030FCB0, ra, owner, ld<u32>(ctx, CollectionResources::frames.get(ctx, res)), eu_data(ctx, collection_sprite_records, "collection screen: the sprite records"),
         eu_data(ctx, collection_sprite_alternates, "collection screen: the alternative sprite records"), -1, 90000.0f);
    // The percentage is worked out once, while the menu is built, so flags changed later in the
    // music list do not alter the digits already set.
    u32 percent = call(ctx, func_002DA670, ra, CollectionResources::flags.get(ctx, res));
    call(ctx, func_0030E580, ra, owner, 1u, 3u, percent);
    u32 view_b = collection_owner_view(ctx, CollectionTask::screen_b.get(ctx, t));
    vcall(ctx, owner, 0, 156, ra, view_b);
    // The parts start hidden: the sprites here, the rectangle below, and the picture at the end of
    // collection_picture_setup. collection_enter_menu shows them together.
    vcall(ctx, owner, 0, 168, ra, 1u, -1);

    u32 rect = collection_alloc_task(c, 224);
    call(ctx, func_0014BAD0, ra, rect, 1u);
    CollectionTask::rect.set(ctx, t, rect);
    call(ctx, func_0014B840, ra, rect, 4u);
    // One less than the 90000 given to the sprite owner above; look at both when changing either.
    call(ctx, func_0014E7A0, ra, rect, 89999.0f);
    // Four x, y pairs, two at x = 16 and then two at x = 136, with y at 16 and 68 each time. The
    // rectangle is 120 wide and 52 high.
    static const f32 corners[8] = {16.0f, 16.0f, 16.0f, 68.0f, 136.0f, 16.0f, 136.0f, 68.0f};
    u32 vertices = ld<u32>(ctx, rect + 160);
    for (u32 i = 0; i < 8; ++i) {  // no poll: eight floats
        st_f(ctx, vertices + 4 * i, corners[i]);
    }
    u32 colours = ld<u32>(ctx, rect + 164);
    // The count is read back from the rectangle, which was asked for four vertex items. The colour
    // table has four colours, so more vertices would read past its end.
    u32 items = ld<u16>(ctx, rect + 168);
    for (u32 i = 0; i < items; ++i) {
        poll(ctx);
        st128(ctx, colours + 16 * i, ld128(ctx, eu_data(ctx, collection_colours, "collection screen: the colours") + 16 * i));
    }
    vcall(ctx, rect, 8, 36, ra);
    vcall(ctx, rect, 8, 48, ra, view_b);
    vcall(ctx, ld<u32>(ctx, rect + 12), 16, 28, ra, 1u);

    u32 picture = collection_alloc_task(c, 128);
    call(ctx, func_00311150, ra, picture);
    CollectionTask::picture.set(ctx, t, picture);
    call(ctx, func_00311050, ra, picture);
    // The word at +4 is the second slot, so the picture comes from the second of the two files.
    u32 data = call(ctx, func_00321A60, ra, ld<u32>(ctx, CollectionResources::slots.get(ctx, res) + 4));
    collection_picture_setup(ctx, picture, data, 0, 64.0f, 352.0f, CollectionTask::screen_a.get(ctx, t), ra);
    // With false returned, state 0x0100 waits for the next call, and the tail first runs once with
    // the new parts still hidden.
    collection_set(c, 0x0100);
    return false;
}

// ---- The menu and the way out ---------------------------------------------------------------------

void collection_enter_menu(const CollectionFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t, ra = c.self;
    s32 sel = CollectionTask::selection.get(ctx, t);
    // The graph works with record indexes, while the task keeps a value. The value is looked up
    // first, and the record found becomes the current one, so that cursor and selection agree from
    // the first frame.
    u32 index = call(ctx, func_0031F2B0, ra, t + CollectionTask::cursor, (u32)sel);
    call(ctx, func_0031F200, ra, t + CollectionTask::cursor, index);
    u32 picture = CollectionTask::picture.get(ctx, t);
    call(ctx, func_00310D10, ra, picture, (u32)sel);
    call(ctx, func_003108B0, ra, picture, 0u);
    collection_menu_parts(c, 0);
    // Takes the backdrop on from step 255, where state 0x0001 found it.
    Task::step.set(ctx, CollectionTask::backdrop.get(ctx, t), 512);
    collection_timed_mode(c, 256, 1.0f, 1.0f);
    collection_set(c, 0x0101);
}

// The highlight's pulse: the triangle wave's phase advanced by `rate`, scaled to 0..1.5.
f32 collection_pulse(const CollectionFrame& c, f32 rate) {
    GuestContext* ctx = c.ctx;
    // The phase lives in the task and carries on from frame to frame, so a state that wants the
    // pulse to start afresh has to zero it first, as 0x0200 does.
    call(ctx, func_0030CC50, c.self, CollectionTask::phase.addr(c.t), 1u, rate);
    f32 v = fmul(1.5f, ret_f_of(ctx));
    CollectionTask::pulse.set(ctx, c.t, v);
    return v;
}

void collection_menu(const CollectionFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t, ra = c.self;
    u32 graph = t + CollectionTask::cursor;
    // The cursor moves before the buttons are read. A direction and confirm in the same frame
    // therefore open the new item, because collection_open_category asks the graph again.
    call(ctx, func_0031F4B0, ra, graph, call(ctx, func_0013DFC0, ra, collection_pad(c), -1));
    s32 value = (s32)call(ctx, func_0031F3F0, ra, graph);
    // Without this comparison the sound and the picture change would repeat on each frame, since
    // the graph is asked each time and not only after a move.
    if (value != CollectionTask::selection.get(ctx, t)) {
        collection_sound(c, 1);
        CollectionTask::selection.set(ctx, t, value);
        call(ctx, func_00310D10, ra, CollectionTask::picture.get(ctx, t), (u32)value);
        // The items lie 50 apart, starting at 36: value 0 gives 36 and value 4 gives 236.
        vcall(ctx, collection_highlight(c), 8, 128, ra, cvt_s_w(36 + 50 * value));
    }
    u32 pressed = call(ctx, func_0013E020, ra, collection_pad(c), -1);
    // Confirm wins when both buttons go down in one frame.
    if (pressed & pad_confirm()) {
        collection_sound(c, 2);
        collection_set(c, 0x0200);
    } else if (pressed & pad_back()) {
        collection_sound(c, 3);
        collection_set(c, 0xFF00);
    }
    // Runs even in the frame that changed the state. The phase advances by 1/60 of the draw step
    // here and by 1/4 in state 0x0201, which makes the pulse after confirm 15 times as fast.
    f32 v = collection_pulse(c, fdiv(ld_f(ctx, default_draw_step), 60.0f));
    // Maps the pulse from 0..1.5 to 0.5..1.25, so the highlight never drops to zero while the menu
    // waits.
    vcall(ctx, collection_highlight(c), 8, 148, ra, fadd(0.5f, fmul(0.5f, v)));
    vcall(ctx, collection_highlight(c), 8, 36, ra);
}

// The cursor's category, as the group's first code; `reopen` asks for the menu music again before
// category 3, which stopped it for its viewer.
void collection_open_category(const CollectionFrame& c, bool reopen) {
    s32 value = (s32)call(c.ctx, func_0031F3F0, c.self, c.t + CollectionTask::cursor);
    // Any other value leaves the code as it was, so the same state asks again on the next frame.
    if (value < 0 || value > 4) return;
    if (reopen && value == 3) collection_music_play(c, collection_menu_track, 1.0f);
    // Value 0 gives 0x0800 and value 3 gives 0x0B00. Value 4 gives 0x0C00, the music list, which
    // collection_state sends to a function of its own.
    collection_set(c, (u16)(0x0800 + 0x100 * value));
}

bool collection_leave_wait(const CollectionFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t, ra = c.self;
    // The four tests run in order, and the first part not yet finished ends the call. The cursor
    // graph is cleaned up only after the last one passes, so that happens once in this state.
    if (vcall(ctx, CollectionTask::menu_sprites.get(ctx, t), 0, 164, ra) == 0) return false;
    if (vcall(ctx, ld<u32>(ctx, CollectionTask::rect.get(ctx, t) + 12), 16, 24, ra) == 0) return false;
    if (call(ctx, func_00310FD0, ra, CollectionTask::picture.get(ctx, t)) == 0) return false;
    if (Task::state.get(ctx, CollectionTask::backdrop.get(ctx, t)) != Task::ended) return false;
    call(ctx, func_0031F610, ra, t + CollectionTask::cursor);
    collection_set(c, 0xFF03);
    return true;
}

// ---- The category lists and the viewers -----------------------------------------------------------

KV_INLINE u32 collection_kept(u32 t, u32 category) { return t + CollectionTask::kept + 4 * category; }

void collection_list_open(const CollectionFrame& c, u32 category) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t, ra = c.self;
    const CollectionGroup& k = collection_group(category);
    u32 records = ld<u32>(ctx, collection_res(c) + k.table);
    if (category == 2) {
        // Category 2 reads its choice back through this table. Only the words of available entries
        // are written: if entry 7 is available, word 7 holds 7, while the word of a locked entry
        // keeps whatever the heap held.
        u32 positions = collection_alloc(ctx, func_00100320, collection_name(), 4 * k.entries, ra);
        CollectionTask::positions.set(ctx, t, positions);
    }
    // One word per entry, 2 for available and 1 for locked. The array lives only until the list
    // has been built, so nothing may keep its address.
    u32 states = collection_alloc(ctx, func_00100320, collection_name(), 4 * k.entries, ra);
    s32 kept = category < 4 ? ld<s32>(ctx, collection_kept(t, category)) : 0;
    // Category 3 starts at the kept entry as it is. Categories 0 to 2 start there only if the loop
    // finds it available: kept 12 gives row 12, or row 0 when entry 12 is locked. The music list
    // starts at 0.
    u32 row = category == 3 ? (u32)kept : 0u;
    for (u32 i = 0; i < k.entries; ++i) {
        poll(ctx);
        bool available = CollectionRecord::state.get(ctx, records + CollectionRecord::size * i) == CollectionRecord::available;
        st<u32>(ctx, states + 4 * i, available ? 2u : 1u);
        if (available && category == 2) st<u32>(ctx, CollectionTask::positions.get(ctx, t) + 4 * i, i);
        if (available && category < 3 && (s32)i == kept) row = i;
    }
    call(ctx, func_002CF600, ra, t, k.first_text, k.entries, states, k.rows, row, 1u);
    call(ctx, category == 4 ? func_00100430 : func_001004B0, ra, states);
    u32 list = CollectionTask::list.get(ctx, t);
    if (category == 4) st<u8>(ctx, list + 181, 1);
    {
        Frame f(ctx, 0x10);
        u32 at = f.at(0);
        st_f(ctx, at, 20.0f);
        st_f(ctx, at + 4, 56.0f);
        st_f(ctx, at + 8, 150001.0f);
        st_f(ctx, at + 12, 1.0f);
        vcall(ctx, list, 56, 128, ra, at);
    }
    u32 part = call(ctx, func_00228570, ra, list);
    if (part != 0) call(ctx, func_0022A4B0, ra, part);
    call(ctx, func_002284F0, ra, list, collection_owner_view(ctx, CollectionTask::screen_a.get(ctx, t)));
    // The menu music makes way for the tracks that can be chosen in this list;
    // collection_music_list asks for it again on the way out.
    if (category == 4) collection_music_stop(c, 0.5f);
    // Adds one to the step, 0x0900 to 0x0901 for example, so the function must be entered at step
    // 0 of its group.
    collection_set(c, (u16)(collection_code(c) + 1));
}

// The marks still shown leave the scene.
void collection_marks_leave(const CollectionFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 n = collection_marks_shown(ctx, c.t, c.self), marks = CollectionTask::marks.get(ctx, c.t);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 m = marks + 384 * i;
        // Marks that are not shown are passed over. The test asks the object that the mark points
        // to at +12, while the call to leave goes to the mark itself.
        if (call(ctx, func_001419B0, c.self, ld<u32>(ctx, m + 12)) == 1) vcall(ctx, m, 8, 44, c.self);
    }
}

// Whether the list (when there is one) and every mark are finished.
bool collection_list_finished(const CollectionFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 list = CollectionTask::list.get(ctx, c.t);
    // A missing list counts as finished, and with no marks shown the loop has nothing to wait for,
    // so the answer is then true at once.
    if (list != 0 && vcall(ctx, list, 56, 120, c.self) == 0) return false;
    u32 n = collection_marks_shown(ctx, c.t, c.self), marks = CollectionTask::marks.get(ctx, c.t);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        if (vcall(ctx, ld<u32>(ctx, marks + 384 * i + 12), 16, 24, c.self) == 0) return false;
    }
    return true;
}

void collection_list_destroy(const CollectionFrame& c, u32 category) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t, ra = c.self;
    u32 list = CollectionTask::list.get(ctx, t);
    if (list != 0) vcall(ctx, list, 56, 44, ra, 1u);
    // Each pointer is cleared as soon as its object is gone. The tail and the member release both
    // run later and would otherwise meet freed memory.
    CollectionTask::list.set(ctx, t, 0);
    call(ctx, func_00100430, ra, CollectionTask::texts.get(ctx, t));
    CollectionTask::texts.set(ctx, t, 0);
    // The array delete needs the element destructor as a guest address, which differs between the
    // two releases.
    call(ctx, func_001022C0, ra, CollectionTask::marks.get(ctx, t), rel(0x0014E280u, 0x0014E490u));
    CollectionTask::marks.set(ctx, t, 0);
    if (category == 2) {
        call(ctx, func_00100430, ra, CollectionTask::positions.get(ctx, t));
        CollectionTask::positions.set(ctx, t, 0);
    }
}

bool collection_list_choice(const CollectionFrame& c, u32 category) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t;
    u32 list = CollectionTask::list.get(ctx, t);
    if (vcall(ctx, list, 56, 120, c.self) == 0) return false;
    // Both steps repeat each frame until the last mark has finished. The choice is read only
    // afterwards, but still before collection_list_destroy frees the list that holds it.
    collection_marks_leave(c);
    if (!collection_list_finished(c)) return false;
    // Signed on purpose: a negative value means that the player left the list without choosing.
    s32 k = ld<s16>(ctx, CollectionTask::list.get(ctx, t) + 184);
    if (category == 2 && k >= 0) {
        // The list gives only positions of available entries, which the table translates.
        if ((u32)k < collection_group(2).entries) {
            k = ld<s32>(ctx, CollectionTask::positions.get(ctx, t) + 4 * (u32)k);
        } else {
            static bool logged;
            if (!logged) log_line("guest", "%s: list position %d lies outside the 44 entries; none chosen", collection_name(), k);
            logged = true;
            k = -1;
        }
    }
    collection_list_destroy(c, category);
    // The menu parts have not been hidden yet, as that is the work of step 2. Going back therefore
    // needs no fade and leads straight to the running menu.
    if (k < 0) {
        collection_set(c, 0x0102);
        return false;
    }
    // Read twice later: collection_start_viewer takes the entry from here, and the next opening of
    // the list uses it for the starting row.
    st<s32>(ctx, collection_kept(t, category), k);
    collection_timed_mode(c, 257, 0.5f, 1.0f);
    collection_set(c, (u16)(collection_code(c) + 1));
    return true;
}

bool collection_hide_menu(const CollectionFrame& c, u32 category) {
    // Hiding waits until the fade is complete, so the parts do not vanish in plain view.
    if (!collection_faded(c)) return false;
    // State 0x0300 turns this screen on again for every category, so nothing has to remember which
    // ones turned it off.
    if (category == 1 || category == 3) LayoutView::active.set(c.ctx, CollectionTask::scene_second.get(c.ctx, c.t), 0);
    collection_menu_parts(c, 1);
    if (category == 3) collection_music_stop(c, 1.0f);
    collection_set(c, (u16)(collection_code(c) + 1));
    return true;
}

constexpr u32 collection_cleared_picture[] = {68, 84, 72, 76, 80}, collection_cleared_sprite[] = {68, 84, 72, 76},
              collection_cleared_model[] = {68, 84, 88, 76, 72, 80};
// The viewer class of each category; their tables have no Japanese address.
constexpr ViewerClass collection_viewers[4] = {viewer_picture, viewer_sprite, viewer_model, viewer_sequence};

void collection_start_viewer(const CollectionFrame& c, u32 category) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t, ra = c.self;
    // The size has to cover the last field written below: 92 + 4 = 96 for category 0, 88 + 4 = 92
    // for 1, 96 + 4 = 100 for 2 and 68 + 4 = 72 for 3.
    u32 v = collection_alloc_task(c, collection_group(category).viewer_size);
    call(ctx, func_0013A040, ra, v, 1536u);
    // The Task constructor runs first; these three stores then replace its tables with those of
    // the viewer class.
    Task::vtable.set(ctx, v, eu_data(ctx, collection_viewers[category].vt_main, "collection screen: the viewer's class table"));
    Task::vt_items.set(ctx, v, collection_viewers[category].vt_items);
    Task::vt_links.set(ctx, v, collection_viewers[category].vt_links);
    u32 screen_b = CollectionTask::screen_b.get(ctx, t), sounds = CollectionTask::sounds.get(ctx, t);
    u32 res = CollectionTask::resources.get(ctx, t);
    s32 entry = ld<s32>(ctx, collection_kept(t, category));
    // Each class's fields, in the order it writes them: cleared words, then (offset, value) pairs.
    switch (category) {
    case 0:
        for (u32 off : collection_cleared_picture) st<u32>(ctx, v + off, 0);  // no poll: five words
        // Offset 84 is also in the cleared list above, so the clearing loop has to come first. The
        // same holds for 84 in category 1 and for 84 and 88 in category 2.
        st<u32>(ctx, v + 84, screen_b);
        st<u32>(ctx, v + 92, sounds);
        st<u32>(ctx, v + 88, res);
        st<s32>(ctx, v + 64, entry);
        break;
    case 1:
        for (u32 off : collection_cleared_sprite) st<u32>(ctx, v + off, 0);  // no poll: four words
        st<u32>(ctx, v + 84, screen_b);
        st<u32>(ctx, v + 88, sounds);
        st<u32>(ctx, v + 80, res);
        st<s32>(ctx, v + 64, entry);
        break;
    case 2:
        for (u32 off : collection_cleared_model) st<u32>(ctx, v + off, 0);  // no poll: six words
        st<u32>(ctx, v + 88, screen_b);
        st<u32>(ctx, v + 84, CollectionTask::scene_first.get(ctx, t));
        st<u32>(ctx, v + 96, sounds);
        st<u32>(ctx, v + 92, res);
        st<s32>(ctx, v + 64, entry);
        break;
    default:
        st<u32>(ctx, v + 68, res);
        // This class takes the entry at +60, the other three at +64. For those three, +60 is where
        // collection_wait_viewer finds the entry to go back to.
        st<s32>(ctx, v + 60, entry);
        break;
    }
    CollectionTask::viewer.set(ctx, t, v);
    // As a child the viewer runs by itself. The kept pointer lets step 4 see when it has ended and
    // then delete it.
    call(ctx, func_0013A470, ra, t, v);
    collection_set(c, (u16)(collection_code(c) + 1));
}

void collection_wait_viewer(const CollectionFrame& c, u32 category) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t;
    u32 v = CollectionTask::viewer.get(ctx, t);
    if (Task::state.get(ctx, v) != Task::ended) return;
    // Takes over the entry that the viewer ended on, so the list reopens there even if it differs
    // from the one chosen. Category 3 keeps the original choice.
    if (category < 3) st<s32>(ctx, collection_kept(t, category), ld<s32>(ctx, v + 60));
    if (v != 0) vcall(ctx, v, 56, 44, c.self, 1u);
    CollectionTask::viewer.set(ctx, t, 0);
    collection_set(c, 0x0300);
}

// One category group: its build, choice, fade, viewer and wait states.
bool collection_category(const CollectionFrame& c, u32 category, u32 step) {
    // The first four steps each add one to the code. Step 4 does not: it sets 0x0300, which brings
    // the menu back and reopens the same category's list.
    switch (step) {
    case 0:
        collection_list_open(c, category);
        return true;
    case 1:
        return collection_list_choice(c, category);
    case 2:
        return collection_hide_menu(c, category);
    case 3:
        collection_start_viewer(c, category);
        return true;
    case 4:
        collection_wait_viewer(c, category);
        return false;
    default:
        return false;
    }
}

bool collection_music_list(const CollectionFrame& c, u32 step) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t, ra = c.self;
    u32 list = CollectionTask::list.get(ctx, t);
    if (step == 0) {
        collection_list_open(c, 4);
        return true;
    }
    if (step == 1) {
        if (vcall(ctx, list, 56, 120, ra) == 0) {
            u32 pressed = call(ctx, func_0013E020, ra, collection_pad(c), -1);
            if (pressed & pad_confirm()) {
                // The entry is checked against the count and for being available before it indexes
                // the track table. Confirm on a locked entry does nothing, and the current track
                // plays on.
                u32 e = ld<u16>(ctx, list + 172);
                u32 records = ld<u32>(ctx, collection_res(c) + collection_group(4).table);
                if (e < collection_group(4).entries &&
                    CollectionRecord::state.get(ctx, records + CollectionRecord::size * e) == CollectionRecord::available) {
                    u32 tracks = eu_data(ctx, collection_tracks, "collection screen: the track table");
                    collection_music_play(c, ld<u32>(ctx, tracks + 4 * e), 0.5f);
                    // 175 is the first flag of the music category in
                    // collection_resources_categories, so entry 3 uses flag 178 there. The mask
                    // 0xFB clears the bit of value 4 and keeps the rest: 0x07 becomes 0x03.
                    u32 flag = unlock_flags + UnlockFlags::later(175u) + e;
                    st<u8>(ctx, flag, (u8)(ld<u8>(ctx, flag) & 0xFB));
                }
            } else if (pressed & collection_pad_stop) {
                collection_music_stop(c, 0.5f);
            }
            return false;
        }
        // The list has finished, so the track and the marks are sent off together, and step 2
        // waits for both.
        collection_music_stop(c, 0.5f);
        collection_marks_leave(c);
        collection_set(c, 0x0C02);
        return false;
    }
    if (step == 2) {
        if (!collection_list_finished(c)) return false;
        // The stop is asked for again on each frame until the music is silent. Only then does the
        // menu track start, so it does not run into the chosen one.
        if (ld<u16>(ctx, collection_music(c)) != 0) {
            collection_music_stop(c, 0.5f);
            return false;
        }
        collection_list_destroy(c, 4);
        collection_music_play(c, collection_menu_track, 1.0f);
        // The menu parts were never hidden for this list, so no fade is needed on the way back.
        collection_set(c, 0x0102);
    }
    return false;
}

// One state's body; true when it advanced the code and the next state's body runs in this call.
bool collection_state(const CollectionFrame& c, u16 code) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t, ra = c.self;
    // The high byte is the group and the low byte its step: 0x0902 is step 2 of category 1. Steps
    // beyond a group's range fall through to the switch, where they match nothing.
    u32 group = code >> 8, step = code & 0xFF;
    if (group >= 0x08 && group <= 0x0B && step <= 4) return collection_category(c, group - 0x08, step);
    if (group == 0x0C && step <= 2) return collection_music_list(c, step);
    switch (code) {
    case 0x0000:
        collection_build(c);
        return true;
    case 0x0001:
        return collection_build_menu(c);
    case 0x0100:
        collection_enter_menu(c);
        return true;
    case 0x0101:
    case 0x0301:
        if (!collection_faded(c)) return false;
        // One body for two waits: 0x0101 leads to the menu at 0x0102, and 0x0301 leads to 0x0302,
        // which reopens the list.
        collection_set(c, (u16)(code + 1));
        return true;
    case 0x0102:
        collection_menu(c);
        return false;
    case 0x0200:
        // Starts the fast pulse from the beginning of the wave instead of from wherever the menu
        // left it.
        CollectionTask::phase.set(ctx, t, 0.0f);
        CollectionTask::confirm_time.set(ctx, t, 0.0f);
        collection_set(c, 0x0201);
        return true;
    case 0x0201: {
        f32 v = collection_pulse(c, fdiv(ld_f(ctx, default_draw_step), 4.0f));
        vcall(ctx, collection_highlight(c), 8, 148, ra, v);
        vcall(ctx, collection_highlight(c), 8, 36, ra);
        f32 time = fadd(CollectionTask::confirm_time.get(ctx, t), ld_f(ctx, default_draw_step));
        CollectionTask::confirm_time.set(ctx, t, time);
        // The time counts in draw steps, so with a step of 1.0 the highlight flashes for 45 calls
        // before the list opens.
        if (time < 45.0f) return false;
        collection_set(c, 0x0202);
        return true;
    }
    case 0x0202:
        collection_open_category(c, false);
        return false;
    case 0x0300:
        // The way back from a viewer. Everything is shown again while the screen is still faded
        // out, and the fade in starts after that.
        LayoutView::active.set(ctx, CollectionTask::scene_second.get(ctx, t), 1);
        collection_menu_parts(c, 0);
        collection_timed_mode(c, 256, 0.5f, 1.0f);
        collection_set(c, 0x0301);
        return true;
    case 0x0302:
        collection_open_category(c, true);
        return false;
    case 0xFF00:
        collection_timed_mode(c, 257, 0.5f, 1.0f);
        collection_music_stop(c, rel(1.0f, 0.5f));
        collection_set(c, 0xFF01);
        return true;
    case 0xFF01:
        if (!collection_faded(c)) return false;
        // The three menu parts are told to leave here, and 0xFF02 asks the same three whether they
        // have finished.
        vcall(ctx, CollectionTask::menu_sprites.get(ctx, t), 0, 160, ra);
        vcall(ctx, CollectionTask::rect.get(ctx, t), 8, 44, ra);
        call(ctx, func_00310EB0, ra, CollectionTask::picture.get(ctx, t), 0u);
        CollectionResources::loading.set(ctx, collection_res(c), 0);
        // Tells the backdrop to finish; state 0xFF02 then waits until its task state reads ended.
        st<u8>(ctx, CollectionTask::backdrop.get(ctx, t) + 72, 1);
        collection_set(c, 0xFF02);
        return true;
    case 0xFF02:
        return collection_leave_wait(c);
    case 0xFF03:
        call(ctx, func_0030D170, ra, collection_sprites(c));
        st<u8>(ctx, CollectionTask::screen_b.get(ctx, t) + 228, 0);
        st<u8>(ctx, CollectionTask::screen_a.get(ctx, t) + 228, 0);
        // Sets the sound list's volume to zero before the last wait; the list itself is destroyed
        // only with the other members.
        call(ctx, func_003136C0, ra, CollectionTask::sounds.get(ctx, t), 0.0f);
        collection_set(c, 0xFF04);
        return true;
    case 0xFF04:
        // Both waits come before the release, because it destroys the objects that they ask.
        if (call(ctx, func_0030D140, ra, collection_sprites(c)) == 0) return false;
        if (ld<u16>(ctx, collection_music(c)) != 0) return false;
        // The Japanese task leaves its members to the destructor and takes the system's layout member
        // out of the draw lists again.
        if (is_jp()) {
            call(ctx, func_001624B0, ra, SystemObject::layout_view.get(ctx, call(ctx, func_00139590, ra)), 0u);
        } else {
            // Clears the members, and the tail still runs after this in the same call. The
            // destructor repeats the release and then finds them at 0.
            call(ctx, func_002D2690, ra, t);
        }
        call(ctx, func_00139AB0, ra, t);
        return false;
    default:
        return false;
    }
}

void collection_tail(const CollectionFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t, ra = c.self;
    u32 picture = CollectionTask::picture.get(ctx, t);
    // The tests matter at both ends of the task's life: the picture and the menu sprites do not
    // exist while state 0x0001 waits, and the release in 0xFF04 clears members just before this
    // runs.
    if (picture != 0) call(ctx, func_00310F90, ra, picture, c.dt);
    u32 owner = CollectionTask::menu_sprites.get(ctx, t);
    if (owner != 0) vcall(ctx, owner, 0, 176, ra, c.dt);
    u32 res = CollectionTask::resources.get(ctx, t);
    if (res != 0 && CollectionResources::sprites.get(ctx, res) != 0) {
        call(ctx, func_0030D1B0, ra, CollectionResources::sprites.get(ctx, res), c.dt);
    }
    // Runs on every call, with the code as the last state body left it, not the one the call began
    // with.
    call(ctx, func_002CF400, ra, t, (u32)collection_code(c));
}

void collection_run(const CollectionFrame& c) {
    for (;;) {
        poll(c.ctx);
        // One call can pass through several states. A body that returns true must have changed the
        // code, or this loop would run the same state forever. The tail runs once, after the last
        // body.
        if (!collection_state(c, collection_code(c))) break;
    }
    collection_tail(c);
}

// Entered inside the Japanese dispatch past the tests for 0xFF04 and 0xFF03: those two codes match
// nothing there.
void collection_run_from_ff02(const CollectionFrame& c, u16 code) {
    // The code comes from the caller and not from the task. collection_run ends with the tail
    // itself, so the return below keeps it from running twice.
    if (code != 0xFF04 && code != 0xFF03 && collection_state(c, code)) {
        collection_run(c);
        return;
    }
    collection_tail(c);
}

// The inner entries all lie in the first scene screen's construction: the step each lands on.
u32 collection_entry_step(u32 offset) {
    // Offsets count from the start of func_002CFD30: the entry 0x002D0008 lies at 0x2D8. The last
    // one, 0x002D006C, lies at 0x33C and takes the default, so only the unconditional stores are
    // left for it.
    switch (offset) {
    case 0x2D8: return collection_step_ctor;
    case 0x2E4: case 0x2E8: case 0x2EC: case 0x2F0: return collection_step_vt176;
    case 0x2FC: return collection_step_vt196;
    case 0x300: return collection_step_vt1072;
    case 0x318: return collection_step_vector4;
    case 0x324: return collection_step_member;
    case 0x328: return collection_step_clear;
    default: return collection_step_values;
    }
}
}  // namespace

void collection_picture_setup(GuestContext* ctx, u32 handle, u32 data, u32 a3, f32 y, f32 height, u32 screen, u32 ra) {
    call(ctx, func_00310D60, ra, handle, data, 0u, a3);
    call(ctx, func_00310B20, ra, handle, 512.0f, y);
    call(ctx, func_00310B90, ra, handle, 0.0f, height);
    call(ctx, func_00310A20, ra, handle, eu_data(ctx, collection_colours, "collection screen: the colours"));
    call(ctx, func_003109B0, ra, handle, 100000.0f);
    call(ctx, func_00310900, ra, handle, 1.0f);
    call(ctx, func_003108B0, ra, handle, 0u);
    call(ctx, func_00310F10, ra, handle, screen);
    // The picture ends up hidden, and the caller decides when to show it.
    call(ctx, func_00310850, ra, handle, 1u);
}

GUEST_FUNCTION_EU(0x002D2960, 0xA0, func_002D2960) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0013A040, self, t, 1536u);
    Task::vtable.set(ctx, t, CollectionTask::vt_main);
    Task::vt_items.set(ctx, t, CollectionTask::vt_items);
    Task::vt_links.set(ctx, t, CollectionTask::vt_links);
    // Covers the members that func_002D2690 deletes, so a task destroyed before its first state
    // has run finds 0 in them and skips them. A new owned member has to be added to both lists.
    static constexpr u32 cleared[] = {72, 68, 60, 104, 124, 128, 120, 116, 112, 108, 132, 136, 144, 184, 188, 168, 164, 160, 156, 152};
    for (u32 off : cleared) st<u32>(ctx, t + off, 0);  // no poll: twenty words
}

GUEST_FUNCTION_EU(0x002CF360, 0xA0, func_002CF360) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) return;
    // The class tables are set again before the members go, so calls made through the task
    // meanwhile reach this class. The Task destructor comes after the members, and the memory is
    // given back last, if the flags ask for it.
    Task::vtable.set(ctx, t, CollectionTask::vt_main);
    Task::vt_items.set(ctx, t, CollectionTask::vt_items);
    Task::vt_links.set(ctx, t, CollectionTask::vt_links);
    call(ctx, func_002D2690, self, t);
    call(ctx, func_0031F610, self, t + CollectionTask::cursor);
    call(ctx, func_00139F30, self, t, 0u);
    if (collection_frees(flags)) call(ctx, func_001004B0, self, t);
}

GUEST_FUNCTION_EU(0x002CFD30, 0x2680, func_002CFD30) {
    if (entry != 0) {
        // Entered inside the first scene screen's construction: s0 is the screen, s1 the task.
        u32 s = (u32)reg(ctx, S0), t = (u32)reg(ctx, S1);
        CollectionFrame c{ctx, t, self, ld_f(ctx, default_draw_step)};
        u32 from = collection_entry_step(entry - self);
        if (from == collection_step_ctor) {
            // This entry is at the constructor call itself, so the arguments come from the
            // registers as they stand, with the third one used again as the fifth. Moving from on
            // by one step keeps the constructor from running a second time below.
            call(ctx, func_00161C20, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<2>(ctx));
            from = collection_step_vt176;
        }
        collection_screen_construct(ctx, s, 0x4000, 100, from, self);
        // Sets the code to 0x0001, so collection_run below goes on from there as it does after a
        // normal build.
        collection_build_rest(c, s);
        collection_run(c);
        return;
    }
    u32 t = arg<0>(ctx);
    CollectionFrame c{ctx, t, self, ld_f(ctx, default_draw_step)};
    collection_run(c);
}
GUEST_ENTRY_EU(0x002D0008, func_002CFD30);
GUEST_ENTRY_EU(0x002D0014, func_002CFD30);
GUEST_ENTRY_EU(0x002D0018, func_002CFD30);
GUEST_ENTRY_EU(0x002D001C, func_002CFD30);
GUEST_ENTRY_EU(0x002D0020, func_002CFD30);
GUEST_ENTRY_EU(0x002D002C, func_002CFD30);
GUEST_ENTRY_EU(0x002D0030, func_002CFD30);
GUEST_ENTRY_EU(0x002D0048, func_002CFD30);
GUEST_ENTRY_EU(0x002D0054, func_002CFD30);
GUEST_ENTRY_EU(0x002D0058, func_002CFD30);
GUEST_ENTRY_EU(0x002D006C, func_002CFD30);

// The Japanese method: the same states with that release's differences. Size: its European twin's
// (the next Japanese neighbour is not given).
GUEST_FUNCTION_JP(0x002D3010, 0x2680, func_002CFD30) {
    if (entry != 0) {
        // Entered in the dispatch: v0 holds the code, s1 the task.
        CollectionFrame c{ctx, (u32)reg(ctx, S1), self, ld_f(ctx, default_draw_step)};
        collection_run_from_ff02(c, (u16)reg(ctx, V0));
        return;
    }
    CollectionFrame c{ctx, arg<0>(ctx), self, ld_f(ctx, default_draw_step)};
    collection_run(c);
}
GUEST_ENTRY_JP(0x002D306C, func_002CFD30);

}  // namespace guest
