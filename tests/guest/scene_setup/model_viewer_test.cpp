// The model viewer on fake pads, cursor graph, sprites and scene: the pan's limits, the shoulders
// always changing the entry, square's reset, the way out; its resources' ready method; the display
// task's build, requests while building and running, and its end.
#include "guest/scene_setup/scene_setup.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002D3080, 0x002D3080, 0x002D63A0);
GUEST_DECLARE_EU(func_002D3AB0);
GUEST_DECLARE_EU(func_002D3B50);
GUEST_DECLARE_EU(func_002D44D0);
GUEST_DECLARE_EU(func_002D4710);
GUEST_DECLARE2(func_002D47B0, 0x002D47B0, 0x002D7B70);
GUEST_DECLARE2(func_002D4060, 0x002D4060, 0x002D7380);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_iface_vt = 0x000C0000, k_owner_vt = 0x000C0400, k_res_vt = 0x000C0800, k_scene_vt = 0x000C0C00,
              k_task_vt = 0x000C1000, k_record_vt = 0x000C1400;
constexpr u32 k_iface_table = 0x000C2000, k_owner_table = 0x000C2200, k_task_table = 0x000C2600,
              k_record_table = 0x000C2800;
constexpr u32 k_held = 0x0013E080, k_pressed = 0x0013E020, k_dirs = 0x0013DFC0, k_move = 0x0031F4B0, k_sound = 0x00313770,
              k_end = 0x00139AB0, k_closed = 0x00314580, k_length = 0x002AD340, k_flags = 0x00539C30;

class ModelViewerTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00100530, 0x00102580, 0x001022C0, 0x00138DE0, 0x00138B20, k_end, 0x00139F30, 0x0013A040, 0x0013A470,
              0x0013DCD0, k_dirs, k_pressed, k_held, 0x00141AA0, 0x0014F2D0, 0x0014F940, 0x001559F0, 0x001569F0,
              0x00157630, 0x00159190, 0x00162130, 0x00172D40, 0x001E7F50, 0x0022AEC0, 0x002A0780, 0x002AC130,
              0x002B7C20, 0x002BD950, 0x0030CCB0, 0x0030F550, 0x0030FCB0, 0x0030FF60, 0x003102C0, 0x00310300,
              k_sound, 0x00314500, k_closed, 0x0031F0B0, 0x0031F170, 0x0031F200, 0x0031F2B0, 0x0031F3F0, k_move,
              0x0031F610, 0x0031F810, 0x00321210, 0x00321440, 0x00321630, 0x00321680, 0x003217E0, 0x00321A60,
              0x0035C810, 0x002AD040, k_length, 0x0011F850, 0x0011F868, 0x0013DE00, 0x0013DDB0, 0x0013DD10,
              0x0013AEA0, 0x00158980, 0x002ACE20, 0x0015CEB0});
        table(k_iface_table, k_iface_vt);
        table(k_owner_table, k_owner_vt);
        table(0x004DC880, k_res_vt);
        table(0x004DDEC0, k_scene_vt);  // the display scene's own table, with its closing slot past +256
        st<u32>(ctx(), 0x004DDEC0 + 260, k_scene_vt + 260);
        fake({k_scene_vt + 260});
        table(0x004C96B0, k_scene_vt + 0x100);  // the package view's
        table(0x004DE5E0, k_task_vt + 0x100);  // the BaseObject levels
        table(0x004DE600, k_task_vt + 0x200);
        for (u32 axis : {0x0013DE00u, 0x0013DDB0u, 0x0013DD10u}) on(axis, [](GuestContext* c) { return c->fpr[0] = 0.0f, 0u; });
        on(0x0014F940, [](GuestContext* c) { return st<u32>(c, arg<0>(c) + 60, 0x004C96B0), 0u; });
        table(k_task_table, k_task_vt);
        table(k_record_table, k_record_vt);
        on(0x00100530, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        on(0x00102580, [this](GuestContext* c) {
            u32 o = arg<0>(c) + 16;
            st<u32>(c, o, k_owner_table);
            st<u32>(c, o + 144, records_);
            return o;
        });
        on(0x0031F810, [this](GuestContext* c) {
            u32 iface = mem(16);
            st<u32>(c, iface + 8, k_iface_table);
            st<u32>(c, arg<0>(c) + 4, iface);
            return 0u;
        });
        on(k_iface_vt + 20, [this](GuestContext*) { return (u32)cell_; });
        on(0x0031F3F0, [this](GuestContext*) { return (u32)(100 + cell_); });
        on(0x0031F170, [](GuestContext* c) { return arg<1>(c); });  // no other entry available
        on(0x0031F0B0, [](GuestContext* c) { return arg<1>(c); });
        on(k_held, [this](GuestContext*) { return held_; });
        on(k_pressed, [this](GuestContext*) { return pressed_; });
        on(k_dirs, [this](GuestContext*) { return dirs_; });
        on(k_length, [](GuestContext* c) { return c->fpr[0] = 35.0f, 0u; });
        on(0x00172D40, [](GuestContext*) { return 1u; });
        on(k_owner_vt + 164, [](GuestContext*) { return 1u; });
        // The Task constructor leaves the Task part cleared.
        on(0x0013A040, [](GuestContext* c) { return memset(g_ram + arg<0>(c), 0, 60), 0u; });
        records_ = mem(320);
        st<u32>(ctx(), records_ + 8, k_record_table);
        st_f(ctx(), 0x00523A10, 1.0f);
    }
    // A viewer past its build, at `step`.
    u32 viewer(u16 step) {
        u32 v = mem(100), res = mem(36), cam = mem(64), collection = mem(60), view = mem(1552), graph = mem(32),
            iface = mem(16), owner = mem(160), display = mem(112);
        st<u16>(ctx(), v, step);
        st<u32>(ctx(), res + 8, 0x004DC880);
        st<u32>(ctx(), res + 32, cam);
        st<u32>(ctx(), v + 68, res);
        st<u32>(ctx(), iface + 8, k_iface_table);
        st<u32>(ctx(), graph + 4, iface);
        st<u32>(ctx(), v + 72, graph);
        st<u32>(ctx(), owner, k_owner_table);
        st<u32>(ctx(), owner + 144, records_);
        st<u32>(ctx(), v + 76, owner);
        st<u32>(ctx(), display + 56, k_task_table);
        st<u32>(ctx(), v + 80, display);
        st<u32>(ctx(), view + 1424, mem(352));
        st<u32>(ctx(), v + 84, view);
        st<u32>(ctx(), v + 88, mem(1424));
        CollectionResources::sprites.set(ctx(), collection, mem(64));
        st<u32>(ctx(), v + 92, collection);
        st<u32>(ctx(), v + 96, 0x00777000);
        return v;
    }
    u32 camera(u32 v) { return ld<u32>(ctx(), ld<u32>(ctx(), v + 68) + 32); }
    s32 cell_ = 4;
    u32 held_ = 0, pressed_ = 0, dirs_ = 0, records_ = 0;
};

TEST_F(ModelViewerTest, ThePanStopsAtItsLimitsWithUpAndLeftWinning) {
    struct Case {
        u32 held;
        s32 x, y;
    } cases[] = {{0x10, 0, -320}, {0x40, 0, 192}, {0x80, -128, -32}, {0x20, 128, -32}, {0x50, 0, -320}, {0xA0, -128, -32}};
    for (const Case& k : cases) {
        u32 v = viewer(0x0201);
        OrbitCamera::pan_y.set(ctx(), camera(v), -32);
        held_ = k.held;
        st_f(ctx(), 0x00523A10, 10.0f);
        for (int i = 0; i < 20; ++i) run(ctx(), func_002D3080, v);  // 40 units a frame, for long enough
        EXPECT_EQ(OrbitCamera::pan_x.get(ctx(), camera(v)), k.x) << k.held;
        EXPECT_EQ(OrbitCamera::pan_y.get(ctx(), camera(v)), k.y) << k.held;
    }
}

TEST_F(ModelViewerTest, ShouldersAlwaysChangeTheEntryAndWinOverLeaving) {
    u32 v = viewer(0x0201);
    u32 display = ld<u32>(ctx(), v + 80);
    st<u8>(ctx(), k_flags + 123 + 4, 0x07);
    dirs_ = 0x0450;  // L1, with up and down on the pad
    pressed_ = 0x2000;
    run(ctx(), func_002D3080, v);
    EXPECT_EQ(calls_to(k_move).at(0).a[1], 0x410u);  // the pad's up and down dropped, L1 as up
    EXPECT_EQ(ld<s32>(ctx(), display + 64), 104);  // the cursor stayed, yet the entry goes to the display
    EXPECT_EQ(calls_to(k_sound).at(0).a[2], 1u);
    EXPECT_EQ(ld<u16>(ctx(), v), 0x0201u);
    EXPECT_EQ(ld<u8>(ctx(), k_flags + 127), 0x03u);
    dirs_ = 0;
    g_calls.clear();
    run(ctx(), func_002D3080, v);
    EXPECT_EQ(ld<u16>(ctx(), v), 0xFE00u);
    EXPECT_EQ(calls_to(k_sound).at(0).a[2], 3u);
    EXPECT_EQ(calls_to(0x0013DCD0).at(0).a[1], 1u);
}

TEST_F(ModelViewerTest, SquareResetsTheCameraAndThePan) {
    u32 v = viewer(0x0201);
    u32 cam = camera(v);
    OrbitCamera::distance.set(ctx(), cam, 20.0f);
    OrbitCamera::yaw.set(ctx(), cam, 1.0f);
    OrbitCamera::pan_x.set(ctx(), cam, 50);
    pressed_ = 0x8000;
    run(ctx(), func_002D3080, v);
    EXPECT_EQ(OrbitCamera::distance.get(ctx(), cam), 35.0f);
    EXPECT_EQ(OrbitCamera::yaw.get(ctx(), cam), 0.0f);  // atan2 of the fakes' 0
    EXPECT_EQ(OrbitCamera::pan_x.get(ctx(), cam), 0);
    EXPECT_EQ(OrbitCamera::pan_y.get(ctx(), cam), -32);
    EXPECT_EQ(ld_f(ctx(), cam + 16 + 8), 35.0f);  // the eye
    EXPECT_EQ(ld_f(ctx(), cam + 32 + 4), -10.0f);  // the target
}

TEST_F(ModelViewerTest, TheViewerBuildsOnceLoadedAndLeavesWhenItsDisplayHasEnded) {
    u32 v = mem(100), collection = mem(60);
    st<u32>(ctx(), collection + 16, 0x1616);
    st<u32>(ctx(), collection + 40, 0x00555000);
    CollectionResources::sprites.set(ctx(), collection, mem(64));
    st<u32>(ctx(), v + 92, collection);
    st<u32>(ctx(), v + 84, mem(1552));
    st<u32>(ctx(), v + 88, mem(1424));
    st<s32>(ctx(), v + 64, 7);
    on(0x00321210, [this](GuestContext* c) {
        memset(g_ram + arg<0>(c), 0, 36);
        return 0u;
    });
    on(k_res_vt + 16, [](GuestContext*) { return 1u; });
    run(ctx(), func_002D3080, v);
    EXPECT_EQ(ld<u16>(ctx(), v), 1u);
    EXPECT_EQ(calls_to(0x00138B20).at(0).a[0], 1u);
    EXPECT_EQ(calls_to(k_res_vt + 24).at(0).a[1], 0x1616u);
    u32 res = ld<u32>(ctx(), v + 68);
    st<u32>(ctx(), res + 24, mem(8));
    st<u32>(ctx(), res + 32, mem(64));
    on(k_res_vt + 16, [](GuestContext*) { return 0u; });
    run(ctx(), func_002D3080, v);
    EXPECT_EQ(ld<u16>(ctx(), v), 0x0200u);
    EXPECT_EQ(calls_to(0x0031F810).at(0).a[1], 44u);
    EXPECT_EQ(calls_to(0x0031F810).at(0).a[2], 0x00555000u);
    EXPECT_EQ(calls_to(0x0031F2B0).at(0).a[1], 7u);
    u32 display = ld<u32>(ctx(), v + 80);
    EXPECT_EQ(ld<u32>(ctx(), display + 56), 0x004DC830u);
    EXPECT_EQ(ld<s32>(ctx(), display + 64), -1);
    EXPECT_EQ(ld<u32>(ctx(), display + 100), res);
    EXPECT_EQ(calls_to(0x0013A470).at(0).a[1], display);
    run(ctx(), func_002D3080, v);
    EXPECT_EQ(ld<u16>(ctx(), v), 0x0201u);
    EXPECT_EQ(ld<s32>(ctx(), display + 64), 7);
    EXPECT_EQ(OrbitCamera::pan_y.get(ctx(), ld<u32>(ctx(), res + 32)), -32);
    // Leaving: the fade, then the display told to end; the viewer waits for it.
    pressed_ = 0x4000;
    run(ctx(), func_002D3080, v);
    run(ctx(), func_002D3080, v);
    st<u32>(ctx(), display + 56, k_task_table);
    run(ctx(), func_002D3080, v);
    EXPECT_EQ(ld<u16>(ctx(), v), 0xFF01u);
    EXPECT_EQ(ld<u16>(ctx(), display), 0xFF01u);  // it has no scene
    EXPECT_EQ(ld<s32>(ctx(), v + 60), 4);
    g_calls.clear();
    st<s32>(ctx(), display + 48, 4);
    run(ctx(), func_002D3080, v);
    EXPECT_EQ(ld<u16>(ctx(), v), 0xFF02u);
    EXPECT_EQ(calls_to(k_end).at(0).a[0], v);
    EXPECT_EQ(calls_to(0x00138B20).at(0).a[0], 0u);
    for (u32 off : {68u, 72u, 76u, 80u}) EXPECT_EQ(ld<u32>(ctx(), v + off), 0u);
}

TEST_F(ModelViewerTest, ResourcesBuildEverythingInTheFirstCallAfterLoading) {
    u32 r = mem(36), slots = mem(8);
    st<u32>(ctx(), r, slots);
    on(0x0035C810, [](GuestContext* c) { return arg<0>(c) + 3; });
    run(ctx(), func_002D47B0, r, 0x99u);
    EXPECT_EQ(ld<u32>(ctx(), r + 16), 0x99u);
    EXPECT_EQ(calls_to(0x00321630).at(0).a[1], 1824u);
    EXPECT_EQ(calls_to(0x00321630).at(1).a[1], 1490u);
    EXPECT_EQ(calls_to(0x00321630).at(1).a[2], 1u);
    u32 loading = 1;
    on(0x00321440, [&loading](GuestContext*) { return loading; });
    EXPECT_EQ(run(ctx(), func_002D44D0, r), 1u);
    EXPECT_EQ(ld<u32>(ctx(), r + 20), 0u);
    loading = 0;
    EXPECT_EQ(run(ctx(), func_002D44D0, r), 0u);
    u32 p = ld<u32>(ctx(), r + 20), cam = ld<u32>(ctx(), r + 32);
    EXPECT_EQ(ld<u32>(ctx(), p + 16), 0x004C96B0u);
    EXPECT_EQ(calls_to(0x0030FF60).at(0).a[1], p);
    EXPECT_NE(ld<u32>(ctx(), r + 28), 0u);
    EXPECT_EQ(OrbitCamera::distance.get(ctx(), cam), 35.0f);
    EXPECT_EQ(OrbitCamera::pan_x.get(ctx(), cam), 100);
    EXPECT_EQ(OrbitCamera::pan_y.get(ctx(), cam), -16);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_002D44D0, r), 0u);
    EXPECT_TRUE(calls_to(0x00157630).empty());  // nothing built twice
    run(ctx(), func_002D4710, r);
    for (u32 off : {20u, 24u, 28u, 32u}) EXPECT_EQ(ld<u32>(ctx(), r + off), 0u);
    EXPECT_EQ(calls_to(0x00321680).size(), 1u);
}

TEST_F(ModelViewerTest, TheDisplayRebuildsForRequestsAndEnds) {
    u32 d = mem(112), res = mem(36), view = mem(1552);
    st<u32>(ctx(), res + 32, mem(64));
    st<u32>(ctx(), res + 16, 0x77);
    st<u32>(ctx(), d + 100, res);
    st<u32>(ctx(), d + 96, view);
    st<s32>(ctx(), d + 64, 12);
    run(ctx(), func_002D4060, d);
    u32 scene = ld<u32>(ctx(), d + 60);
    EXPECT_EQ(ld<u16>(ctx(), d), 0x0100u);
    EXPECT_EQ(ld<s32>(ctx(), d + 68), 12);
    EXPECT_EQ(ld<s32>(ctx(), d + 64), -1);
    EXPECT_EQ(ld<u32>(ctx(), scene + 276), 0x004DDEC0u);
    EXPECT_EQ(ld<u32>(ctx(), scene + 1748), 0x77u);
    EXPECT_EQ(ld<u32>(ctx(), scene + 912), scene + 4144);
    EXPECT_EQ(ld<u32>(ctx(), scene + 4208 + 20), 0u);  // a complete object
    EXPECT_EQ(OrbitCamera::pan_y.get(ctx(), ld<u32>(ctx(), res + 32)), -32);
    // A request while building: the scene is destroyed once ready, and rebuilt for the new entry.
    st<s32>(ctx(), d + 64, 13);
    run(ctx(), func_002D4060, d);
    EXPECT_EQ(ld<u16>(ctx(), d), 0x0000u);
    EXPECT_EQ(ld<s32>(ctx(), d + 68), 13);
    EXPECT_EQ(calls_to(k_scene_vt + 8).at(0).a[0], scene);
    run(ctx(), func_002D4060, d);
    scene = ld<u32>(ctx(), d + 60);
    st<s32>(ctx(), d + 64, 13);  // the entry on show: no request
    g_calls.clear();
    run(ctx(), func_002D4060, d);
    EXPECT_EQ(ld<u16>(ctx(), d), 0x0200u);
    EXPECT_EQ(calls_to(k_scene_vt + 172).at(0).a[1], view + 928);
    run(ctx(), func_002D4060, d);
    EXPECT_EQ(calls_to(k_scene_vt + 240).at(0).f12, 1.0f);
    // A request while running starts the closing.
    st<s32>(ctx(), d + 64, 14);
    run(ctx(), func_002D4060, d);
    EXPECT_EQ(ld<u16>(ctx(), d), 0x0300u);
    EXPECT_EQ(ld<s32>(ctx(), scene + 4032), 4);
    run(ctx(), func_002D4060, d);
    EXPECT_EQ(ld<u16>(ctx(), d), 0x0300u);  // not closed yet
    on(k_closed, [](GuestContext*) { return 1u; });
    run(ctx(), func_002D4060, d);
    EXPECT_EQ(ld<u16>(ctx(), d), 0x0000u);
    EXPECT_EQ(ld<u32>(ctx(), d + 60), 0u);
    // The end with no scene only ends the task.
    g_calls.clear();
    st<u16>(ctx(), d, 0xFF01);
    run(ctx(), func_002D4060, d);
    EXPECT_EQ(calls_to(k_end).at(0).a[0], d);
    EXPECT_TRUE(calls_to(k_scene_vt + 8).empty());
    // The destructors.
    for (u32 flags : {1u, 0x10000u}) {
        g_freed.clear();
        EXPECT_EQ(run(ctx(), func_002D3AB0, d, flags), d);
        EXPECT_EQ(ld<u32>(ctx(), d + 56), 0x004DC830u);
        EXPECT_EQ(g_freed.size(), flags == 1 ? 1u : 0u);
        u32 r = mem(36);
        g_calls.clear();
        run(ctx(), func_002D3B50, r, flags);
        EXPECT_EQ(calls_to(k_res_vt + 12).size(), 1u);
    }
}

// The Japanese display step (0x2D7380) over a scene made by hand (its construction stops at the
// ModeManager constructor, which has no Japanese address): while it runs, every frame steps slot
// +196 and the scene's sound list before the frame time of the Japanese program goes to slot +240.
TEST_F(ModelViewerTest, TheJapaneseDisplayStepsTheSceneItsOwnWay) {
    fake({0x003192C0, 0x002BAB70, 0x002AF080, 0x00141C80});  // sound list step, texture bind, identity, RootObject
    select(1);
    st_f(ctx(), 0x0052A890, 2.0f);
    u32 d = mem(112), res = mem(36), view = mem(1552), scene = mem(4288);
    st<u32>(ctx(), res + 32, mem(64));
    st<u32>(ctx(), d + 100, res);
    st<u32>(ctx(), d + 96, view);
    st<s32>(ctx(), d + 64, 12);
    EXPECT_DEATH(run(ctx(), func_002D4060, d), "call to func_001E7F50, which is not built for the Japanese release");
    st<u32>(ctx(), scene + 276, 0x004DDEC0);  // the test's scene table
    st<u32>(ctx(), d + 60, scene);
    st<s32>(ctx(), d + 64, -1);
    st<s32>(ctx(), d + 68, 12);
    // Once built, the scene is shown through calls that have no Japanese address yet.
    st<u16>(ctx(), d, 0x0100);
    EXPECT_DEATH(run(ctx(), func_002D4060, d), "call to func_00314500, which is not built for the Japanese release");
    st<u16>(ctx(), d, 0x0200);
    run(ctx(), func_002D4060, d);
    ASSERT_EQ(calls_to(k_scene_vt + 196).size(), 1u);
    EXPECT_EQ(calls_to(k_scene_vt + 196)[0].a[1], 0u);
    const Call sounds = calls_to(0x003192C0).at(0);
    EXPECT_EQ(sounds.a[0], scene);
    EXPECT_EQ(sounds.a[1], 0u);
    EXPECT_EQ(calls_to(k_scene_vt + 240).at(0).f12, 2.0f);
    EXPECT_EQ(ld<u16>(ctx(), d), 0x0200u);
    // A request: the same calls first, then the closing starts.
    g_calls.clear();
    st<s32>(ctx(), d + 64, 14);
    run(ctx(), func_002D4060, d);
    EXPECT_EQ(calls_to(k_scene_vt + 196).size(), 1u);
    EXPECT_EQ(calls_to(0x003192C0).size(), 1u);
    EXPECT_TRUE(calls_to(k_scene_vt + 240).empty());
    EXPECT_EQ(calls_to(k_scene_vt + 260).size(), 1u);
    EXPECT_EQ(ld<s32>(ctx(), scene + 4032), 4);
    EXPECT_EQ(ld<u16>(ctx(), d), 0x0300u);
    EXPECT_DEATH(run(ctx(), func_002D4060, d), "call to func_00314580, which is not built for the Japanese release");
    // The end destroys the scene and ends the task.
    g_calls.clear();
    st<u16>(ctx(), d, 0xFF01);
    run(ctx(), func_002D4060, d);
    EXPECT_EQ(calls_to(k_scene_vt + 8).at(0).a[0], scene);
    EXPECT_EQ(calls_to(k_end).at(0).a[0], d);
    EXPECT_EQ(ld<u32>(ctx(), d + 60), 0u);
}

// The Japanese viewer step (0x2D63A0) makes its resources over the BaseObject constructor's
// Japanese copy (faked here) and stops at the resources' own class table, whose Japanese place no
// description gives.
TEST_F(ModelViewerTest, TheJapaneseViewerStopsAtItsResourcesClassTable) {
    fake({0x00325FE0});
    select(1);
    u32 v = viewer(0x0000);
    EXPECT_DEATH(run(ctx(), func_002D3080, v),
                 testing_support::unknown_japanese_datum("the model viewer resources' class table", 0x004DC880));
}

}  // namespace
}  // namespace fe_test
