// The collection's model viewer: its step (entries on the shoulders, camera on the sticks, pan on
// the directions, reset on square), its resources (two files, the textures and the orbit camera)
// and the display task that shows the entry's model in a mode manager scene.
#include "guest/root_object/clock_tree.h"
#include "guest/base_objects/base_object.h"
#include "guest/sprite_control/sprite_control.h"
#include "guest/frame_core/frame_core.h"
#include "guest/scene_setup/scene_setup.h"
#include "guest/screens/screens.h"

namespace guest {

// Runs a full-screen model viewer as two cooperating tasks. The viewer task loads the resources,
// builds a cursor graph, a sprite owner and a child display task, then turns pad input into camera
// changes and entry requests. The two tasks meet in the display task's request field: the viewer
// writes an entry value there, and the display task takes it, closes the old scene and builds the
// new one. They also share the resources object, whose texture and camera the display task
// borrows, so on leaving the viewer waits for the display task to end before it frees anything.
GUEST_DECLARE(func_00100530);     // game-heap array allocation
GUEST_DECLARE(func_00102580);     // object array construction
GUEST_DECLARE(func_001022C0);     // object array delete
GUEST_DECLARE(func_00138DE0);     // the pad state block
GUEST_DECLARE(func_00138B20);  // the 30 frames per second request
GUEST_DECLARE(func_00139AB0);  // end the task
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_0013A470);  // add a child task
GUEST_DECLARE_EU(func_0013DCD0);  // pad records: byte +4
GUEST_DECLARE2(func_0013DFC0, 0x0013DFC0, 0x0013E1A0);  // pad: held directions of a port
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // buttons newly pressed
GUEST_DECLARE2(func_0013E080, 0x0013E080, 0x0013E260);  // buttons held
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // texture from a TIM2 picture
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE_EU(func_001559F0);  // AnimationSet constructor
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // package view over data
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_00159190);
GUEST_DECLARE2(func_00162130, 0x00162130, 0x00162D30);  // LayoutScreen: view offset
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // fade finished
GUEST_DECLARE_EU(func_001E7F50);  // ModeManager constructor
GUEST_DECLARE_EU(func_0022AEC0);
GUEST_DECLARE_EU(func_002A0780);
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_002B7C20, 0x002B7C20, 0x002BAB70);  // bind a texture
GUEST_DECLARE_EU(func_002BD950);  // key-track cursor reset
GUEST_DECLARE_EU(func_002D3C00);  // turn a vector by the camera
GUEST_DECLARE2(func_002D3CC0, 0x002D3CC0, 0x002D6FE0);  // the camera's stick update
GUEST_DECLARE2(func_0030CCB0, 0x0030CCB0, 0x00311B90);  // sprite control: timed mode
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);  // sprite owner: a record's frame
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // sprite owner: records
GUEST_DECLARE_EU(func_0030FF60);  // texture table from a package
GUEST_DECLARE_EU(func_003102C0);  // texture table release
GUEST_DECLARE_EU(func_00310300);  // texture table record clear
GUEST_DECLARE2(func_00313770, 0x00313770, 0x003185B0);  // sound list: play
GUEST_DECLARE_EU(func_00314500);
GUEST_DECLARE2(func_00314480, 0x00314480, 0x003192C0);
GUEST_DECLARE_EU(func_00314580);  // the scene closed
GUEST_DECLARE2(func_0031F0B0, 0x0031F0B0, 0x00323E80);  // cursor graph: next cell forward
GUEST_DECLARE_EU(func_0031F170);  // cursor graph: next cell backward
GUEST_DECLARE2(func_0031F200, 0x0031F200, 0x00323FD0);  // cursor graph: current record
GUEST_DECLARE2(func_0031F2B0, 0x0031F2B0, 0x00324080);  // cursor graph: record by value
GUEST_DECLARE2(func_0031F3F0, 0x0031F3F0, 0x003241C0);  // cursor graph: current value
GUEST_DECLARE_EU(func_0031F4B0);  // cursor graph: move
GUEST_DECLARE2(func_0031F610, 0x0031F610, 0x003243E0);  // cursor graph clean-up
GUEST_DECLARE2(func_0031F810, 0x0031F810, 0x003245E0);  // cursor graph set-up
GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject constructor
GUEST_DECLARE_EU(func_00321440);  // BaseObject: slots still loading
GUEST_DECLARE_EU(func_00321630);  // BaseObject: a file's slot
GUEST_DECLARE_EU(func_00321680);  // BaseObject: release the slots
GUEST_DECLARE_EU(func_003217E0);  // BaseObject: slot list
GUEST_DECLARE_EU(func_00321A60);  // a slot's data
GUEST_DECLARE_EU(func_0035C810);  // resource id with the variant offset

namespace {
// Size of the cursor graph and also the bound for clearing unlock flags, so the two uses have to
// change together.
constexpr u32 model_cells = 44;
// The category's first flag: the Japanese first category is 14 entries longer.
KV_INLINE u32 model_flag_base() { return UnlockFlags::later(123u); }
// The leave mask holds two bits, 0x2000 and 0x4000, and either button leaves the viewer.
constexpr u32 model_pad_up = 0x10, model_pad_right = 0x20, model_pad_down = 0x40, model_pad_left = 0x80,
              model_pad_l1 = 0x400, model_pad_r1 = 0x800, model_pad_leave = 0x6000, model_pad_square = 0x8000;

namespace ModelViewerTask {
constexpr Field<u16, 0> step;
constexpr Field<s32, 60> left_at;
// An entry value, not a cell index: the graph looks up the matching record, and the display task
// receives the value as its first request.
constexpr Field<s32, 64> first;
constexpr Field<u32, 68> resources;
constexpr Field<u32, 72> graph;
constexpr Field<u32, 76> sprites;
constexpr Field<u32, 80> display;
constexpr Field<u32, 84> view;
constexpr Field<u32, 88> screen;
constexpr Field<u32, 92> collection;
constexpr Field<u32, 96> sounds;
}  // namespace ModelViewerTask

namespace ModelViewerResources {
constexpr Field<u32, 0> slots;
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 16> load_arg;
constexpr Field<u32, 20> package;
constexpr Field<u32, 24> textures;
constexpr Field<u32, 28> texture;
constexpr Field<u32, 32> camera;
constexpr u32 size = 36, vt_resources = 0x004DC880;
}  // namespace ModelViewerResources

namespace ModelDisplayTask {
constexpr Field<u16, 0> step;
constexpr Field<u32, 60> scene;
// Mailbox written by the viewer. A value of -1 means nothing is pending, and a newer request
// simply overwrites one that has not been taken yet.
constexpr Field<s32, 64> request;
// The entry the current scene was built for. A request equal to it causes no rebuild while the
// scene is loading or running.
constexpr Field<s32, 68> shown;
constexpr Field<f32, 92> word92;
constexpr Field<u32, 96> view;
constexpr Field<u32, 100> resources;
constexpr u32 size = 112;
constexpr u32 vt_main = 0x004DC830, vt_items = 0x004DC838, vt_links = 0x004DC844;
}  // namespace ModelDisplayTask

template <class... A>
KV_INLINE u32 model_scene_call(GuestContext* ctx, u32 scene, u32 slot, u32 ra, A... args) {
    return vcall(ctx, scene, SubScene::vtable.offset, slot, ra, args...);
}
KV_INLINE s32 model_cell(GuestContext* ctx, u32 v, u32 ra) {
    // The result is cut to a signed 16-bit number, so 0xFFFF comes back as -1. Callers that index
    // with it need a range check.
    return (s16)vcall(ctx, ld<u32>(ctx, ModelViewerTask::graph.get(ctx, v) + 4), 8, 20, ra);
}
KV_INLINE u32 model_camera(GuestContext* ctx, u32 v) {
    return ModelViewerResources::camera.get(ctx, ModelViewerTask::resources.get(ctx, v));
}
KV_INLINE u32 model_control(GuestContext* ctx, u32 v) {
    return CollectionResources::sprites.get(ctx, ModelViewerTask::collection.get(ctx, v));
}
KV_INLINE void model_sound(GuestContext* ctx, u32 v, u32 n, u32 ra) {
    call(ctx, func_00313770, ra, ModelViewerTask::sounds.get(ctx, v), 0u, n, 127u, 64u);
}
// The sprite shows the current entry's frame.
void model_show_entry(GuestContext* ctx, u32 v, u32 value, u32 ra) {
    u32 owner = ModelViewerTask::sprites.get(ctx, v);
    call(ctx, func_0030F550, ra, owner, value, 0u, 1u);
    // The owner's object at +144 has its class table at +8, unlike the owner itself, whose table
    // is at +0.
    vcall(ctx, ld<u32>(ctx, owner + 144), 8, 36, ra);
}

// Runs once the resources report ready, because the sprite owner needs the filled texture table.
// It creates what state 0xFF01 later takes apart.
void model_viewer_build(GuestContext* ctx, u32 v, u32 ra) {
    u32 res = ModelViewerTask::resources.get(ctx, v);
    u32 g = collection_alloc(ctx, func_00100670, "func_002D3080", 32, ra);
    // The allocation is not cleared, so both words are zeroed before the set-up call sees the
    // graph.
    st<u32>(ctx, g + 8, 0);
    st<u32>(ctx, g + 4, 0);
    ModelViewerTask::graph.set(ctx, v, g);
    u32 records = ld<u32>(ctx, ModelViewerTask::collection.get(ctx, v) + CollectionResources::tables + 8);
    call(ctx, func_0031F810, ra, g, model_cells, records, 15u, 0u, 1u);
    // Finds the record that holds the starting value and makes it current, so the cursor opens on
    // the requested entry and not on the first cell.
    u32 index = call(ctx, func_0031F2B0, ra, g, (u32)ModelViewerTask::first.get(ctx, v));
    call(ctx, func_0031F200, ra, g, index);
    // The block is 176 bytes for an array of one 160-byte owner, 16 bytes more than the element.
    // It has to be released through the matching array delete, not the plain free.
    u32 block = collection_alloc(ctx, func_00100530, "func_002D3080", 176, ra);
    u32 owner = call(ctx, func_00102580, ra, block, (u32)SpriteOwner::ctor, (u32)SpriteOwner::dtor, 160u, 1u);
    ModelViewerTask::sprites.set(ctx, v, owner);
    call(ctx, func_0030FCB0, ra, owner, ld<u32>(ctx, ModelViewerResources::textures.get(ctx, res)), 0u,
         eu_data(ctx, 0x004119E0u, "the model viewer's sprite records"), -1,
         90000.0f);
    u32 d = collection_alloc(ctx, func_00100670, "func_002D3080", ModelDisplayTask::size, ra);
    call(ctx, func_0013A040, ra, d, 1536u);
    const char* tables = "the model display task's class tables";
    // The class tables are stored after the Task constructor, so that the display task's own
    // tables are the ones left in place.
    Task::vtable.set(ctx, d, eu_data(ctx, ModelDisplayTask::vt_main, tables));
    Task::vt_items.set(ctx, d, eu_data(ctx, ModelDisplayTask::vt_items, tables));
    Task::vt_links.set(ctx, d, eu_data(ctx, ModelDisplayTask::vt_links, tables));
    st<u32>(ctx, d + 80, 0);
    st<u32>(ctx, d + 84, 0);
    st<u32>(ctx, d + 88, 0);
    ModelDisplayTask::word92.set(ctx, d, 1.0f);
    ModelDisplayTask::scene.set(ctx, d, 0);
    // No request yet. model_viewer_first posts the first one.
    ModelDisplayTask::request.set(ctx, d, -1);
    ModelViewerTask::display.set(ctx, v, d);
    // Borrowed pointer: the display task's destructor deletes its scene but leaves the resources
    // to the viewer.
    ModelDisplayTask::resources.set(ctx, d, res);
    ModelDisplayTask::view.set(ctx, d, ModelViewerTask::view.get(ctx, v));
    // The task joins the viewer as a child last, when its fields and tables are in place.
    call(ctx, func_0013A470, ra, v, d);
}

void model_viewer_first(GuestContext* ctx, u32 v, u32 ra) {
    u32 g = ModelViewerTask::graph.get(ctx, v), owner = ModelViewerTask::sprites.get(ctx, v);
    s32 n = model_cell(ctx, v, ra);
    // At the end of the graph the neighbour search returns the cell it was given. Such a match
    // tells the owner that there is nothing further backward (last argument 0) or forward (last
    // argument 1).
    if ((s32)call(ctx, func_0031F170, ra, g, (u32)n) == n) vcall(ctx, owner, 0, 168, ra, 1u, 0u);
    if ((s32)call(ctx, func_0031F0B0, ra, g, (u32)n) == n) vcall(ctx, owner, 0, 168, ra, 1u, 1u);
    u32 screen = ModelViewerTask::screen.get(ctx, v);
    // A null screen has to stay null: adding 672 to it would give a bogus non-zero pointer.
    vcall(ctx, owner, 0, 156, ra, screen != 0 ? screen + 672 : 0u);
    // Posts the starting entry, which the display task picks up in its own step.
    ModelDisplayTask::request.set(ctx, ModelViewerTask::display.get(ctx, v), ModelViewerTask::first.get(ctx, v));
    call(ctx, func_0030CCB0, ra, model_control(ctx, v), 256u, 0.5f, 1.0f);
    model_show_entry(ctx, v, call(ctx, func_0031F3F0, ra, g), ra);
    call(ctx, func_0013DCD0, ra, call(ctx, func_00138DE0, ra), 0u, -1);
    u32 cam = model_camera(ctx, v);
    // Same pan as the square button's reset, and it replaces the 100, -16 that the camera got when
    // it was created.
    OrbitCamera::pan_x.set(ctx, cam, 0);
    OrbitCamera::pan_y.set(ctx, cam, -32);
    ModelViewerTask::step.set(ctx, v, 0x0201);
}

// One frame of viewing. The order matters: light, pan, reset, view rectangles, stick update, then
// entry change or leaving.
void model_viewer_view(GuestContext* ctx, u32 v, f32 factor, u32 ra) {
    u32 cam = model_camera(ctx, v), view = ModelViewerTask::view.get(ctx, v);
    u32 g = ModelViewerTask::graph.get(ctx, v);
    Frame f(ctx, 0x30);
    u32 light = f.at(0), r = f.at(0x10), q = f.at(0x20);
    static const f32 light_dir[4] = {-0.75f, 0.75f, -0.75f, 1.0f};
    for (u32 i = 0; i < 4; ++i) {  // no poll: four components
        st_f(ctx, light + 4 * i, light_dir[i]);
    }
    // Turns the fixed light direction by the camera's angles, so the light keeps its place
    // relative to the viewer. The stick update comes further down, so these are the angles left by
    // the previous frame.
    call(ctx, func_002D3C00, ra, cam, light);
    st128(ctx, ld<u32>(ctx, view + 1424) + 80, ld128(ctx, light));

    u32 pad = call(ctx, func_00138DE0, ra);
    u32 held = call(ctx, func_0013E080, ra, pad, -1);
    f32 x = cvt_s_w(OrbitCamera::pan_x.get(ctx, cam)), y = cvt_s_w(OrbitCamera::pan_y.get(ctx, cam));
    // Four units per frame at a factor of 1. With a factor of 2, a y of -316 would go to -324 and
    // is held at -320.
    f32 step = fmul(4.0f, factor);
    // Up is tested before down, and left before right, so with opposite directions held together
    // the first one wins. Both axes can move in the same frame.
    if (held & model_pad_up) {
        y = fsub(y, step);
        if (y < -320.0f) y = -320.0f;
    } else if (held & model_pad_down) {
        y = fadd(y, step);
        if (y > 192.0f) y = 192.0f;
    }
    if (held & model_pad_left) {
        x = fsub(x, step);
        if (x < -128.0f) x = -128.0f;
    } else if (held & model_pad_right) {
        x = fadd(x, step);
        if (x > 128.0f) x = 128.0f;
    }
    // Pan is kept in whole units, so a fraction of a step is not carried over to the next frame.
    OrbitCamera::pan_x.set(ctx, cam, cvt_w_s(x));
    OrbitCamera::pan_y.set(ctx, cam, cvt_w_s(y));
    // Comes after the pan is stored, so a reset overrides this frame's movement. It also restores
    // the angles and the distance, which comes to 35, the far limit of the stick zoom.
    if (call(ctx, func_0013E020, ra, call(ctx, func_00138DE0, ra), -1) & model_pad_square) orbit_camera_reset(ctx, cam, 0, -32, ra);

    // Rectangle of x, y, width and height: the pan is the origin, and the size is the view's own
    // from +248 and +252.
    st<s32>(ctx, r, OrbitCamera::pan_x.get(ctx, cam));
    st<s32>(ctx, r + 4, OrbitCamera::pan_y.get(ctx, cam));
    st<u32>(ctx, r + 8, ld<u32>(ctx, view + 248));
    st<u32>(ctx, r + 12, ld<u32>(ctx, view + 252));
    call(ctx, func_00162130, ra, view, r, 1u);
    // The second rectangle has the same size but starts at 0, 0, so the pan is not applied to the
    // part at view + 192.
    st<u32>(ctx, q, 0);
    st<u32>(ctx, q + 4, 0);
    st<u32>(ctx, q + 8, ld<u32>(ctx, view + 248));
    st<u32>(ctx, q + 12, ld<u32>(ctx, view + 252));
    call(ctx, func_002A0780, ra, view + 192, q);
    // Runs after a possible reset, so the view is rebuilt from the reset camera in the same frame.
    call(ctx, func_002D3CC0, ra, cam, view + 784, factor);

    u32 w = call(ctx, func_0013DFC0, ra, call(ctx, func_00138DE0, ra), -1);
    // Up and down already pan the camera, so their bits (0x50) are masked out and the shoulders
    // take their place for the graph. With R1 and up held, 0x810 becomes 0x800 and then 0x840,
    // which moves down. Left and right pass through unchanged.
    u32 k = w & 0xFFAF;
    if (w & model_pad_l1) k |= model_pad_up;
    if (w & model_pad_r1) k |= model_pad_down;
    call(ctx, func_0031F4B0, ra, g, k);
    s32 n = model_cell(ctx, v, ra);
    // The unsigned compare also rejects negative cells: -1 turns into 0xFFFFFFFF, far above 44.
    if ((u32)n < model_cells) {
        u32 flag = unlock_flags + model_flag_base() + (u32)n;
        // Clears bit 2 of the entry's flag byte and keeps the rest, so 0x07 becomes 0x03. This
        // happens every frame for the cell under the cursor, the opening one included.
        st<u8>(ctx, flag, (u8)(ld<u8>(ctx, flag) & 0xFB));
    } else {
        // The cell names one of the category's flags; another would clear a foreign one.
        static bool logged;
        if (!logged) log_line("guest", "func_002D3080: cell %d lies outside the 44 entries; no flag cleared", n);
        logged = true;
    }
    // After the masking above, these bits can come only from the shoulders. If the cursor could
    // not move, the posted value equals the shown one and the display task ignores it.
    if (k & (model_pad_up | model_pad_down)) {
        u32 value = call(ctx, func_0031F3F0, ra, g);
        ModelDisplayTask::request.set(ctx, ModelViewerTask::display.get(ctx, v), (s32)value);
        model_show_entry(ctx, v, value, ra);
        model_sound(ctx, v, 1, ra);
    } else if (call(ctx, func_0013E020, ra, call(ctx, func_00138DE0, ra), -1) & model_pad_leave) {
        call(ctx, func_0013DCD0, ra, call(ctx, func_00138DE0, ra), 1u, -1);
        model_sound(ctx, v, 3, ra);
        ModelViewerTask::step.set(ctx, v, 0xFE00);
    }
}

// Tells the display task to close its scene and end.
void model_display_close(GuestContext* ctx, u32 d, u32 ra) {
    u32 scene = ModelDisplayTask::scene.get(ctx, d);
    // Without a scene there is nothing to wait for, so the task goes straight to its ending state.
    if (scene == 0) {
        ModelDisplayTask::step.set(ctx, d, 0xFF01);
        return;
    }
    // In state 1 the scene is only flagged to stop. Otherwise it is closed through slot 260 and
    // put in state 4. Both ways end in 0xFF00, which waits until the scene reports closed.
    if (SubScene::state.get(ctx, scene) == 1) {
        SubScene::stop_flag.set(ctx, scene, 1);
    } else {
        model_scene_call(ctx, scene, 260, ra);
        SubScene::state.set(ctx, scene, 4);
    }
    ModelDisplayTask::step.set(ctx, d, 0xFF00);
}

// One state's body; true when the next state's body runs in the same frame.
bool model_viewer_state(GuestContext* ctx, u32 v, f32 factor, u32 ra) {
    switch (ModelViewerTask::step.get(ctx, v)) {
    case 0x0000: {
        // Switches the 30 frames per second request on; state 0xFF01 switches it off again.
        call(ctx, func_00138B20, ra, 1u);
        u32 res = collection_alloc(ctx, func_00100670, "func_002D3080", ModelViewerResources::size, ra);
        call(ctx, func_00321210, ra, res);
        ModelViewerResources::vtable.set(ctx, res, eu_data(ctx, ModelViewerResources::vt_resources, "the model viewer resources' class table"));
        // Clears package, textures, texture and camera. The loading step creates the package,
        // texture and camera only where it finds 0, so stale memory here would make it skip them.
        for (u32 off = 20; off <= 32; off += 4) {  // no poll: four words
            st<u32>(ctx, res + off, 0);
        }
        ModelViewerTask::resources.set(ctx, v, res);
        vcall(ctx, res, 8, 24, ra, CollectionResources::load_arg.get(ctx, ModelViewerTask::collection.get(ctx, v)));
        ModelViewerTask::step.set(ctx, v, 1);
        return true;
    }
    case 0x0001:
        // A non-zero answer means still loading, and the state is tried again next frame.
        if (vcall(ctx, ModelViewerTask::resources.get(ctx, v), 8, 16, ra) != 0) return false;
        model_viewer_build(ctx, v, ra);
        ModelViewerTask::step.set(ctx, v, 0x0200);
        return false;
    case 0x0200:
        model_viewer_first(ctx, v, ra);
        return true;
    case 0x0201:
        model_viewer_view(ctx, v, factor, ra);
        return false;
    case 0xFE00:
        call(ctx, func_0030CCB0, ra, model_control(ctx, v), 257u, 0.5f, 1.0f);
        ModelViewerTask::step.set(ctx, v, 0xFE01);
        return true;
    case 0xFE01:
        if (call(ctx, func_00172D40, ra, model_control(ctx, v) + 16) != 0) ModelViewerTask::step.set(ctx, v, 0xFF00);
        return false;
    case 0xFF00:
        // Has to be read here, because the next state frees the graph that supplies the cell.
        ModelViewerTask::left_at.set(ctx, v, model_cell(ctx, v, ra));
        // Starts the owner's closing; the next state polls slot 164 until it reports a non-zero
        // result.
        vcall(ctx, ModelViewerTask::sprites.get(ctx, v), 0, 160, ra);
        model_display_close(ctx, ModelViewerTask::display.get(ctx, v), ra);
        ModelViewerTask::step.set(ctx, v, 0xFF01);
        return true;
    case 0xFF01: {
        u32 d = ModelViewerTask::display.get(ctx, v);
        // The display task may still be using the texture and the camera, so nothing is freed
        // until it has ended. Both waits come before the first release, so a retry on a later
        // frame finds everything intact.
        if (Task::state.get(ctx, d) != Task::ended) return false;
        if (vcall(ctx, ModelViewerTask::sprites.get(ctx, v), 0, 164, ra) == 0) return false;
        call(ctx, func_001022C0, ra, ModelViewerTask::sprites.get(ctx, v), (u32)SpriteOwner::dtor);
        // The caller draws through this field after the state has run, so it must be 0 once the
        // owner is gone.
        ModelViewerTask::sprites.set(ctx, v, 0);
        vcall(ctx, ModelViewerTask::resources.get(ctx, v), 8, 8, ra, 1u);
        ModelViewerTask::resources.set(ctx, v, 0);
        u32 g = ModelViewerTask::graph.get(ctx, v);
        // The graph's own clean-up has to run before its memory is freed.
        call(ctx, func_0031F610, ra, g);
        call(ctx, func_001004B0, ra, g);
        ModelViewerTask::graph.set(ctx, v, 0);
        vcall(ctx, d, 56, 44, ra, 1u);
        ModelViewerTask::display.set(ctx, v, 0);
        call(ctx, func_00139AB0, ra, v);
        call(ctx, func_00138B20, ra, 0u);
        // No case handles 0xFF02, so any further step does nothing.
        ModelViewerTask::step.set(ctx, v, 0xFF02);
        return false;
    }
    default:
        return false;
    }
}

// The display scene built in place: a mode manager with its matrix and RootObject virtual bases.
u32 model_scene_new(GuestContext* ctx, u32 ra) {
    u32 s = collection_alloc(ctx, func_00100670, "func_002D4060", SubScene::size, ra);
    // The pointers to the virtual bases and the bases themselves are set up before the mode
    // manager's constructor runs, as C++ requires of the most derived class.
    SubScene::matrix_base.set(ctx, s, s + SubScene::matrix);
    SubScene::root_base.set(ctx, s, s + SubScene::root);
    call(ctx, func_002AC130, ra, s + SubScene::matrix);
    call(ctx, func_00141AA0, ra, s + SubScene::root);
    call(ctx, func_001E7F50, ra, s, 0u);
    SubScene::state.set(ctx, s, 0);
    // The tables go in after the base constructors, so that this class's own entries remain.
    SubScene::vtable.set(ctx, s, SubScene::vt_main);
    SubScene::stop_flag.set(ctx, s, 0);
    st<u32>(ctx, s + SubScene::root + 16, SubScene::vt_root);
    SubScene::vtable2.set(ctx, s, SubScene::vt_second);
    SubScene::vtable3.set(ctx, s, SubScene::vt_third);
    // Both terms are s + root as set above, so the stored offset comes to 0 unless the constructor
    // moved root_base.
    st<u32>(ctx, s + SubScene::root + 20, s + SubScene::root - SubScene::root_base.get(ctx, s));
    call(ctx, func_001559F0, ra, s + SubScene::animations);
    SubScene::cursor_vtable.set(ctx, s, KeyTrackCursor::vt_cursor);
    st<u32>(ctx, s + SubScene::cursor, 0);
    call(ctx, func_002BD950, ra, s + SubScene::cursor);
    SubScene::loader.set(ctx, s, 0);
    SubScene::word4136.set(ctx, s, 0);
    return s;
}

void model_scene_delete(GuestContext* ctx, u32 d, u32 ra) {
    u32 scene = ModelDisplayTask::scene.get(ctx, d);
    // Clearing the field lets this run twice: the ending state deletes the scene, and the
    // destructor then finds 0 and does nothing.
    if (scene != 0) model_scene_call(ctx, scene, 8, ra, 1u);
    ModelDisplayTask::scene.set(ctx, d, 0);
}

KV_INLINE bool model_requested(GuestContext* ctx, u32 d) {
    s32 r = ModelDisplayTask::request.get(ctx, d);
    // With 5 shown, a request of 5 or -1 gives false and a request of 6 gives true. The field is
    // left as it is; the display states consume it.
    return r >= 0 && r != ModelDisplayTask::shown.get(ctx, d);
}
}  // namespace

// The Japanese step (0x2D63A0; the European size, as its Japanese neighbours lie as the European
// ones do) clears the Japanese category's flags; the tables it stores have no known Japanese place.
GUEST_FUNCTION2(0x002D3080, 0xA30, 0x002D63A0, 0xA30, func_002D3080) {
    u32 v = arg<0>(ctx);
    f32 factor = ld_f(ctx, default_draw_step);
    // Repeats while a state asks for its successor at once. Leaving, for example, goes from 0xFF00
    // into 0xFF01 within one frame.
    for (;;) {
        poll(ctx);
        if (!model_viewer_state(ctx, v, factor, self)) break;
    }
    // Read after the loop, because a state may have created or freed the owner during this step.
    u32 owner = ModelViewerTask::sprites.get(ctx, v);
    if (owner != 0) vcall(ctx, owner, 0, 176, self, factor);
}

GUEST_FUNCTION_EU(0x002D3AB0, 0xA0, func_002D3AB0) {
    u32 d = arg<0>(ctx), flags = arg<1>(ctx);
    if (d != 0) {
        // Puts this class's tables back first, the usual C++ destructor order, so virtual calls
        // during destruction resolve to this level.
        Task::vtable.set(ctx, d, ModelDisplayTask::vt_main);
        Task::vt_items.set(ctx, d, ModelDisplayTask::vt_items);
        Task::vt_links.set(ctx, d, ModelDisplayTask::vt_links);
        model_scene_delete(ctx, d, self);
        // The base destructor gets 0 as its flags; the memory is released on the next line, and
        // only if the caller's flags ask for it.
        call(ctx, func_00139F30, self, d, 0u);
        if (collection_frees(flags)) call(ctx, func_001004B0, self, d);
    }
    ret(ctx, d);
}

GUEST_FUNCTION_EU(0x002D3B50, 0xB0, func_002D3B50) {
    u32 r = arg<0>(ctx), flags = arg<1>(ctx);
    if (r != 0) {
        ModelViewerResources::vtable.set(ctx, r, ModelViewerResources::vt_resources);
        // Releases this class's own resources through the table just stored, before the base
        // levels are destroyed.
        vcall(ctx, r, 8, 12, self);
        base_object_levels_destroy(ctx, r, self);
        if (collection_frees(flags)) call(ctx, func_001004B0, self, r);
    }
    ret(ctx, r);
}

// The Japanese build asks for its own file numbers.
GUEST_FUNCTION2(0x002D47B0, 0x80, 0x002D7B70, 0x80, func_002D47B0) {
    u32 r = arg<0>(ctx);
    ModelViewerResources::load_arg.set(ctx, r, arg<1>(ctx));
    call(ctx, func_003217E0, self, r, 2u);
    // Slot 0 takes the package, whose number also depends on the variant, and slot 1 takes the
    // texture picture. The loading step reads them in this order.
    call(ctx, func_00321630, self, r, call(ctx, func_0035C810, self, rel(1821u, 1797u)), 0u, 0u);
    call(ctx, func_00321630, self, r, rel(1490u, 1466u), 1u, 0u);
    // The table is created empty here and filled from the package once the files have arrived.
    u32 table = collection_alloc(ctx, func_00100670, is_jp() ? "func_002D7B70" : "func_002D47B0", 8, self);
    call(ctx, func_00310300, self, table);
    ModelViewerResources::textures.set(ctx, r, table);
}

GUEST_FUNCTION_EU(0x002D44D0, 0x240, func_002D44D0) {
    u32 r = arg<0>(ctx);
    // Returns 1 while a file is outstanding and 0 when everything is built. Each part below is
    // guarded by its own field, so repeated calls do not allocate it again.
    if (call(ctx, func_00321440, self, r) != 0) {
        ret(ctx, 1);
        return;
    }
    u32 slots = ModelViewerResources::slots.get(ctx, r);
    if (ModelViewerResources::package.get(ctx, r) == 0) {
        u32 p = collection_alloc(ctx, func_00100670, "func_002D44D0", 36, self);
        u32 data = call(ctx, func_00321A60, self, ld<u32>(ctx, slots));
        call(ctx, func_00157630, self, p);
        st<u32>(ctx, p + 16, ResourcePackage::vt_package);
        call(ctx, func_001569F0, self, p, data);
        ModelViewerResources::package.set(ctx, r, p);
        call(ctx, func_0030FF60, self, ModelViewerResources::textures.get(ctx, r), p, ModelViewerResources::load_arg.get(ctx, r), 0u);
    }
    if (ModelViewerResources::texture.get(ctx, r) == 0) {
        u32 t = collection_alloc(ctx, func_00100670, "func_002D44D0", 64, self);
        call(ctx, func_0014F940, self, t);
        ModelViewerResources::texture.set(ctx, r, t);
        u32 data = call(ctx, func_00321A60, self, ld<u32>(ctx, slots + 4));
        call(ctx, func_0014F2D0, self, t, data, ModelViewerResources::load_arg.get(ctx, r), -1, 0u);
    }
    if (ModelViewerResources::camera.get(ctx, r) == 0) {
        u32 cam = collection_alloc(ctx, func_00100670, "func_002D44D0", OrbitCamera::size, self);
        static const f32 cleared[12] = {0, 0, 0, 1.0f, 0, 0, 0, 1.0f, 0, 0, 0, 0};
        // Offsets paired with the values above: the 1.0f entries land at 28 and 44, the last
        // components of the two vectors at 16 and 32. Together the twelve offsets cover bytes 0 to
        // 47.
        static const u32 at[12] = {16, 20, 24, 28, 32, 36, 40, 44, 12, 8, 4, 0};
        for (u32 i = 0; i < 12; ++i) {  // no poll: twelve floats
            st_f(ctx, cam + at[i], cleared[i]);
        }
        ModelViewerResources::camera.set(ctx, r, cam);
        orbit_camera_reset(ctx, cam, 100, -16, self);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002D4710, 0xA0, func_002D4710) {
    // Undoes the loading. Each field is set to 0 after its release, so no stale pointer remains.
    u32 r = arg<0>(ctx);
    call(ctx, func_00321680, self, r);
    u32 p = ModelViewerResources::package.get(ctx, r);
    if (p != 0) vcall(ctx, p, 16, 8, self, 1u);
    ModelViewerResources::package.set(ctx, r, 0);
    u32 table = ModelViewerResources::textures.get(ctx, r);
    if (table != 0) {
        call(ctx, func_003102C0, self, table);
        call(ctx, func_001004B0, self, table);
    }
    ModelViewerResources::textures.set(ctx, r, 0);
    u32 t = ModelViewerResources::texture.get(ctx, r);
    if (t != 0) vcall(ctx, t, 60, 8, self, 1u);
    ModelViewerResources::texture.set(ctx, r, 0);
    // The camera was filled in by hand without a constructor, so freeing its memory is enough.
    call(ctx, func_001004B0, self, ModelViewerResources::camera.get(ctx, r));
    ModelViewerResources::camera.set(ctx, r, 0);
}

// The Japanese step (the European size: no neighbour bounds it) runs the built scene 120 frames
// ahead before showing it, and steps its slot +196 and its sound list every frame it runs.
GUEST_FUNCTION2(0x002D4060, 0x470, 0x002D7380, 0x470, func_002D4060) {
    u32 d = arg<0>(ctx);
    f32 dt = ld_f(ctx, default_draw_step);
    u32 res = ModelDisplayTask::resources.get(ctx, d), view = ModelDisplayTask::view.get(ctx, d);
    u32 scene = ModelDisplayTask::scene.get(ctx, d);
    switch (ModelDisplayTask::step.get(ctx, d)) {
    case 0x0000: {
        // Coming from 0x0300, the new entry is still in the request. Coming from 0x0100, it has
        // already been moved to shown, the request is -1 and shown stands.
        if (ModelDisplayTask::request.get(ctx, d) >= 0) {
            ModelDisplayTask::shown.set(ctx, d, ModelDisplayTask::request.get(ctx, d));
            ModelDisplayTask::request.set(ctx, d, -1);
        }
        u32 s = model_scene_new(ctx, self);
        ModelDisplayTask::scene.set(ctx, d, s);
        SubScene::scene_value.set(ctx, s, ModelViewerResources::load_arg.get(ctx, res));
        SubScene::owned.set(ctx, s, 1);
        model_scene_call(ctx, s, 180, self, (u32)(ModelDisplayTask::shown.get(ctx, d) & 0xFFFF));
        u32 cam = ModelViewerResources::camera.get(ctx, res);
        // Every new entry starts from the same camera pose, whatever the player did with the
        // previous one.
        orbit_camera_reset(ctx, cam, 0, -32, self);
        // A factor of 0 cancels any stick movement, so this only rebuilds the view from the reset
        // camera.
        call(ctx, func_002D3CC0, self, cam, view + 784, 0.0f);
        ModelDisplayTask::step.set(ctx, d, 0x0100);
        return;
    }
    case 0x0100:
        if (model_scene_call(ctx, scene, 184, self) != 0) return;
        // Checked once loading is done, so an entry the player has already passed is dropped
        // without being shown. If 5 was loading and 6 and then 7 were requested, the scene for 5
        // is deleted and 7 is built next.
        if (!model_requested(ctx, d)) {
            u32 render = SubScene::render.get(ctx, scene);
            if (render != 0) call(ctx, func_002B7C20, self, render, ModelViewerResources::texture.get(ctx, res));
            call(ctx, func_00314500, self, scene, ld<u32>(ctx, view + 1424));
            call(ctx, func_00159190, self, scene, 0u, 1u, 0.0f);
            model_scene_call(ctx, scene, 172, self, view != 0 ? view + 928 : 0u);
            u32 holder = SubScene::screen_holder.get(ctx, scene);
            if (holder != 0) call(ctx, func_0022AEC0, self, holder, view);
            if (is_jp()) {
                model_scene_call(ctx, scene, 196, self, 0u);
                model_scene_call(ctx, scene, 220, self, 0u);
                // Thirty steps of 4.0 give the 120 frames. Slots 196 and 220 are switched to 0
                // around the run and back to 1 in reverse order.
                for (u32 i = 0; i < 30; ++i) {
                    poll(ctx);
                    model_scene_call(ctx, scene, 240, self, 4.0f);
                }
                model_scene_call(ctx, scene, 220, self, 1u);
                model_scene_call(ctx, scene, 196, self, 1u);
            }
            ModelDisplayTask::step.set(ctx, d, 0x0200);
        } else {
            model_scene_delete(ctx, d, self);
            ModelDisplayTask::shown.set(ctx, d, ModelDisplayTask::request.get(ctx, d));
            ModelDisplayTask::request.set(ctx, d, -1);
            ModelDisplayTask::step.set(ctx, d, 0x0000);
        }
        return;
    case 0x0200:
        if (is_jp()) {
            model_scene_call(ctx, scene, 196, self, 0u);
            call(ctx, func_00314480, self, scene, 0u);
        }
        // Without a new entry the scene just advances by one frame's step.
        if (!model_requested(ctx, d)) {
            model_scene_call(ctx, scene, 240, self, dt);
            return;
        }
        if (SubScene::state.get(ctx, scene) == 1) {
            SubScene::stop_flag.set(ctx, scene, 1);
        } else {
            model_scene_call(ctx, scene, 260, self);
            SubScene::state.set(ctx, scene, 4);
        }
        ModelDisplayTask::step.set(ctx, d, 0x0300);
        return;
    case 0x0300:
        // The old scene must report closed before it is deleted. The request stays pending and is
        // taken in state 0, which accepts any value from 0 up, even the entry just closed.
        if (call(ctx, func_00314580, self, scene) == 0) return;
        model_scene_delete(ctx, d, self);
        ModelDisplayTask::step.set(ctx, d, 0x0000);
        return;
    case 0xFF00:
        if (call(ctx, func_00314580, self, scene) == 0) return;
        // Once closed, the scene is deleted just as in the case that had nothing to wait for.
        [[fallthrough]];
    case 0xFF01:
        model_scene_delete(ctx, d, self);
        // Ending the task is what releases the viewer from its wait in state 0xFF01.
        call(ctx, func_00139AB0, self, d);
        return;
    default:
        return;
    }
}

}  // namespace guest
