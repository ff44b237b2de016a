// The scene's per-frame method over recording fakes: the camera's linear move and orbit with the
// angle's wrap-around, the asset reads it finishes, and the scene layouts it retires.
#include <cmath>
#include <vector>

#include "guest/character_select/side_panel_view.h"
#include "guest/screens/screens.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE2(func_001A28A0, 0x001A28A0, 0x001A3C10);
GUEST_DECLARE_EU(func_001A2DD0);
GUEST_DECLARE_EU(func_001A2EE0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_angle_slots = 0x00C80000;

void fake_fmodf(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret_f(ctx, std::fmod(arg_f<0>(ctx), arg_f<1>(ctx)));
}
// The angle member: its value at +0, its table's slot +8 reads it and slot +12 stores $f12.
void fake_angle_get(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret_f(ctx, ld_f(ctx, arg<0>(ctx)));
}
void fake_angle_set(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    st_f(ctx, arg<0>(ctx), arg_f<0>(ctx));
}
void fake_copy_point(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    st128(ctx, arg<0>(ctx), ld128(ctx, arg<1>(ctx)));
}

class SceneUpdate : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x00149480u, 0x00183610u, 0x0015CEB0u, 0x00321B20u, 0x001A1F90u, 0x0019FFB0u, 0x003141E0u,
                      0x003128F0u, 0x001569F0u, 0x00314910u, 0x0015CFD0u, 0x0019F5C0u, 0x0019F680u, 0x002ACE80u,
                      0x002AC130u, 0x0015D060u, 0x002AC040u, 0x002ABB90u, 0x0015D000u, 0x002AC180u})
            fake(a, recording_fake);
        fake(0x0011F8C8, fake_fmodf);
        fake(0x00149470, fake_copy_point);
        fake(k_angle_slots + 8, fake_angle_get);
        fake(k_angle_slots + 12, fake_angle_set);
        s = mem(ScriptedScene::size);
        for (u32 at : {648u, 652u, 656u, 660u}) st<s32>(ctx(), s + at, -1);  // no voice line playing
        // The sub-scene pass's light refresh, on recording fakes.
        for (u32 a : {0x002AD410u, 0x002B3040u, 0x002B3100u, 0x002B30A0u, 0x002B2FE0u, 0x00314500u})
            fake(a, recording_fake);
        ScriptedScene::phase.set(ctx(), s, 3);
        st_f(ctx(), s + 84, 1.0f);
        v = mem(SidePanelView::size);
        st<u32>(ctx(), s + 860, v);
        u32 lights = mem(LayerLightSet::size);
        st<u32>(ctx(), lights + 64, class_table(12));
        st<u32>(ctx(), lights + 336, class_table(12));
        SidePanelView::effects.set(ctx(), v, lights);
        angle = v + SidePanelView::orbit;
        u32 table = mem(16);
        st<u32>(ctx(), table + 8, k_angle_slots + 8);
        st<u32>(ctx(), table + 12, k_angle_slots + 12);
        st<u32>(ctx(), angle + 4, table);
    }
    void frame() { run(ctx(), func_001A28A0, s); }
    u32 s = 0, v = 0, angle = 0;
};

TEST_F(SceneUpdate, LinearMoveReachesItsEndOnTheLastFrameAndStops) {
    SidePanelView::flags.set(ctx(), v, SidePanelView::camera_move);
    SidePanelView::move_time.set(ctx(), v, 30.0f);
    const f32 pts[4][3] = {{0, 0, 0}, {0, 1, 0}, {30, 0, 0}, {0, 4, 0}};  // eye from, target from, eye to, target to
    for (u32 k = 0; k < 4; ++k)
        for (u32 c = 0; c < 3; ++c) st_f(ctx(), v + 1440 + 16 * k + 4 * c, pts[k][c]);
    for (int n = 1; n <= 15; ++n) frame();
    EXPECT_EQ(ld_f(ctx(), v + 800), 15.0f);
    EXPECT_EQ(ld_f(ctx(), v + 816 + 4), 2.5f);
    for (int n = 16; n <= 30; ++n) frame();
    EXPECT_EQ(ld_f(ctx(), v + 800), 30.0f);
    EXPECT_EQ(ld_f(ctx(), v + 812), 1.0f);  // the eye's w
    EXPECT_EQ(SidePanelView::move_time.get(ctx(), v), 0.0f);
    g_calls.clear();
    frame();
    EXPECT_EQ(count_of(0x0015CEB0), 0u);  // the move is over
}

TEST_F(SceneUpdate, AngleStepsWrapPastPi) {
    struct Case {
        f32 from, step, to;
    } cases[] = {{3.1f, 0.1f, -3.0831852f}, {-3.1f, -0.1f, 3.0831852f}, {3.0415927f, 0.1f, 3.1415927f}, {1.0f, 0.5f, 1.5f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.from);
        st_f(ctx(), angle, k.from);
        u32 step = mem(4);
        st_f(ctx(), step, k.step);
        EXPECT_EQ(run(ctx(), func_001A2DD0, angle, step), angle);
        EXPECT_NEAR(ld_f(ctx(), angle), k.to, 1e-5f);
    }
    // The orbit turns the angle by speed x frame step every frame.
    SidePanelView::flags.set(ctx(), v, SidePanelView::camera_orbit);
    st_f(ctx(), v + 1520, 0.1f);
    st_f(ctx(), angle, 0.0f);
    frame();
    frame();
    EXPECT_NEAR(ld_f(ctx(), angle), 0.2f, 1e-6f);
    EXPECT_EQ(count_of(0x0015CEB0), 2u);
}

TEST_F(SceneUpdate, AssetReadsFinishAndDoneLayoutsRetire) {
    u32 loader = object(120, 16, 4);
    st<u32>(ctx(), loader + 100, 1);
    st<u32>(ctx(), loader + 96, 0x00AB0000);
    st<u8>(ctx(), loader + 104, 1);
    st<u32>(ctx(), s + 872 + 4 * 2, loader);
    g_result[slot_fn(4, 24)] = 0x101;  // low byte 1: still reading
    frame();
    EXPECT_EQ(ld<u32>(ctx(), loader + 100), 1u);
    g_result[slot_fn(4, 24)] = 0;
    frame();
    EXPECT_EQ(ld<u32>(ctx(), loader + 100), 2u);
    EXPECT_EQ(calls_to(0x001569F0).at(0).a[1], 0x00AB0000u);
    EXPECT_EQ(calls_to(0x00314910).at(0).a[0], loader + 36);

    u32 k = object(420, 56, 5);
    st<u32>(ctx(), s + 932, k);
    frame();
    EXPECT_EQ(calls_to(slot_fn(5, 192)).at(0).f[0], 1.0f);
    st<s32>(ctx(), k + 416, 5);
    frame();
    EXPECT_EQ(calls_to(slot_fn(5, Task::slot_delete)).at(0).a[1], 1u);
    EXPECT_EQ(ld<u32>(ctx(), s + 932), 0u);
    EXPECT_EQ(count_of(0x002B3040), 4u);  // the sub-scene pass, once a frame
}

// The Japanese update (0x1A3C10) starts with the same asset pass and then places the camera through
// the geometry's calls, at their Japanese addresses (func_00149480 at 0x149680), whose area this
// test does not link: it stops at the first.
TEST_F(SceneUpdate, TheJapaneseUpdateStopsAtTheCameraPoints) {
    use_japanese();
    EXPECT_DEATH(run(ctx(), func_001A28A0, s), "call to 00149680, which is not a known function");
}

}  // namespace
