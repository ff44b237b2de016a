// The scene's main phase over recording fakes and a real event runner: the start steps, the
// skip button with and without a follow-up menu, the end of the events, the restart request, the
// exit through the fade, and the tail's music slots.
#include <vector>

#include "guest/screens/screens.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001A3400);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_layout_table = 5, k_object_table = 6;
constexpr u32 k_h = 0x00030100;  // a made-up command handler, outside the program

u16 g_pressed;
void fake_pressed(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, g_pressed);
}

class SceneMain : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x001CB0A0u, 0x001CB090u, 0x001CB020u, 0x00138B20u, 0x0013C320u, 0x0030CCB0u, 0x0030D1B0u,
                      0x00138DE0u, 0x002E1CB0u, 0x001B8110u, 0x001B8190u, 0x001A4C80u, 0x001A40A0u, 0x00313B30u,
                      0x002284F0u, 0x0015F450u, 0x0015F380u, 0x00172D40u, 0x002C5120u, k_h})
            fake(a, recording_fake);
        fake(0x0013E020, fake_pressed);
        g_pressed = 0;
        s = mem(ScriptedScene::size);
        layout = object(320, 40, k_layout_table);
        st<u32>(ctx(), s + 160, layout);
        st<u32>(ctx(), s + 868, 0x00A70000);
        ScriptedScene::scene_object.set(ctx(), s, object(1000, 768, k_object_table));
        st<s32>(ctx(), s + 1868, -1);
        st<s32>(ctx(), s + 844, -1);
        for (u32 i = 0; i < 6; ++i) st<s32>(ctx(), s + 640 + 4 * i, -1);
        st<s32>(ctx(), s + 680, -1);
        st<s32>(ctx(), s + 684, -1);
        u32 streams = mem(16), channels = mem(16);
        st<u32>(ctx(), streams + 4, channels);
        for (u32 n = 0; n < 3; ++n) st<u32>(ctx(), channels + 4 * n, 0x00A80000 + 0x100 * n);
        ScriptedScene::streams.set(ctx(), s, streams);
        ScriptedScene::phase.set(ctx(), s, 1);
        // The corner icon, whose RootObject the window frame switches.
        u32 icon = mem(CornerIcon::size);
        st<u32>(ctx(), icon + 12, object(32, 16, k_object_table));
        st<u32>(ctx(), s + 1044, icon);
    }
    // A running event whose handler keeps answering 3 (the scene plays on).
    void playing() {
        u32 n = mem(24), e = mem(SceneEvent::size);
        StreamNode::value.set(ctx(), n, k_h);
        StreamNode::code.set(ctx(), n, 2);
        SceneEvent::node.set(ctx(), e, n);
        ScriptedScene::cursor_a.set(ctx(), s, e);
        g_result[k_h] = 3;
    }
    void frame() { run(ctx(), func_001A3400, s); }
    u16 step() { return Task::step.get(ctx(), s); }
    u32 s = 0, layout = 0;
};

TEST_F(SceneMain, StartStepsThenTheEventsEndIntoTheExit) {
    frame();
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(calls_to(0x00138B20).at(0).a[0], 1u);
    auto fade = calls_to(0x0030CCB0);
    ASSERT_EQ(fade.size(), 1u);
    EXPECT_EQ(fade[0].a[1], 256u);
    EXPECT_EQ(fade[0].f[0], 1.0f / 60.0f);
    frame();  // the runner answers 9: the clock restarts
    EXPECT_EQ(step(), 2u);
    EXPECT_EQ(count_of(0x001CB020), 1u);
    st<s32>(ctx(), s + 148, -1);
    frame();
    EXPECT_EQ(step(), 3u);
    g_result[slot_fn(k_layout_table, 96)] = 1;  // the layout object is busy
    frame();
    EXPECT_EQ(step(), 3u);
    g_result[slot_fn(k_layout_table, 96)] = 0;
    frame();
    EXPECT_EQ(step(), 4u);
    // Music still busy on the current slot's channel.
    st<s32>(ctx(), s + 640, 1);
    st<s32>(ctx(), s + 628, 1);
    g_result[0x001B8110] = 1;
    frame();
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(calls_to(0x001B8110).back().a[0], 0x00A80100u);
    g_result[0x001B8110] = 0;
    frame();  // step 5 runs in the same call; no events left: to the exit without a fade
    EXPECT_EQ(step(), 30u);
    frame();
    EXPECT_EQ(step(), 31u);
    EXPECT_EQ(count_of(0x0015F450), 1u);
    g_result[0x00172D40] = 1;
    g_result[0x0015F380] = 1;
    frame();
    EXPECT_EQ(ScriptedScene::phase.get(ctx(), s), 2u);
    EXPECT_EQ(step(), 0u);
}

TEST_F(SceneMain, SkipButtonAndTheFollowUpMenu) {
    struct Case {
        bool menu;
        u8 offered;
        u16 step;
    } cases[] = {{false, 0, 20}, {true, 0, 20}, {true, 1, 5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << k.menu << " offered " << (int)k.offered);
        SetUp();
        playing();
        u32 w = 0;
        if (k.menu) {
            w = mem(256);
            st<u8>(ctx(), w + 200, k.offered);
            st<u32>(ctx(), s + 1028, w);
        }
        Task::step.set(ctx(), s, 5);
        g_pressed = 0x0008;
        frame();
        EXPECT_EQ(step(), k.step);
        EXPECT_EQ(calls_to(0x0013E020).at(0).a[1], 0u);  // port -1 reads as port 0
        if (k.step == 20) {
            frame();
            EXPECT_EQ(step(), 21u);
            EXPECT_EQ(calls_to(0x0030CCB0).back().a[1], 257u);
            EXPECT_EQ(calls_to(0x0030CCB0).back().f[0], 0.5f);
            continue;
        }
        // The menu is shown and the runner rests while it is; closed with no entry: -1, then out.
        EXPECT_EQ(ld<s32>(ctx(), w + 216), 1);
        ASSERT_EQ(count_of(0x002284F0), 1u);
        ASSERT_EQ(count_of(0x00313B30), 1u);  // the window frame switched on
        EXPECT_EQ(calls_to(0x00313B30).at(0).a[1], 1u);
        g_calls.clear();
        g_pressed = 0;
        frame();
        EXPECT_EQ(count_of(k_h), 0u);
        st<s32>(ctx(), w + 216, -1);
        st<u16>(ctx(), w + 184, 0xFFFF);
        frame();
        EXPECT_EQ(ld<s32>(ctx(), s + 1036), -1);
        EXPECT_EQ(step(), 20u);
    }
}

TEST_F(SceneMain, RestartRequestAndTheTailsMusicSlots) {
    // With the layout tick off, a restart request goes back to step 1 with the events rerun.
    playing();
    Task::step.set(ctx(), s, 5);
    ScriptedScene::restart.set(ctx(), s, 1);
    frame();
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(ScriptedScene::restart.get(ctx(), s), 0u);
    // While the layout tick runs it becomes a hide request: the sprite turns transparent.
    SetUp();
    playing();
    Task::step.set(ctx(), s, 5);
    ScriptedScene::layout_tick.set(ctx(), s, 1);
    g_result[slot_fn(k_layout_table, 108)] = 1;
    ScriptedScene::restart.set(ctx(), s, 1);
    u32 sprite = mem(400), quad = object(300, 8, 7);
    st<u32>(ctx(), sprite + 28, quad);
    st_f(ctx(), sprite + 348, 1.0f);
    st<u32>(ctx(), s + 284, sprite);
    st<s32>(ctx(), s + 308, 4);
    frame();
    EXPECT_EQ(step(), 6u);
    EXPECT_EQ(ld_f(ctx(), sprite + 348), 0.0f);
    EXPECT_EQ(count_of(slot_fn(7, 36)), 1u);
    EXPECT_EQ(ScriptedScene::hide.get(ctx(), s), 0u);

    // Music slot 0 without repeat is freed once its stream has ended; slot 1 repeats and stays.
    SetUp();
    Task::step.set(ctx(), s, 99);
    st<s32>(ctx(), s + 640, 0);
    st<s32>(ctx(), s + 644, 2);
    st<s32>(ctx(), s + 632, 1);
    frame();
    EXPECT_EQ(ld<s32>(ctx(), s + 640), 0);  // still playing (answer 0)
    g_result[0x001B8190] = 1;
    frame();
    EXPECT_EQ(ld<s32>(ctx(), s + 640), -1);
    EXPECT_EQ(ld<s32>(ctx(), s + 644), 2);
    EXPECT_EQ(calls_to(0x0030D1B0).at(0).a[0], 0x00A70000u);
}

}  // namespace

namespace guest {
GUEST_DECLARE_EU(func_001A2F40);
}  // namespace guest

namespace {

TEST_F(SceneMain, ExitFadesEverythingOutAndEndsOnceTheMembersAreDone) {
    for (u32 a : {0x001B8300u, 0x001B5E20u, 0x0030D170u, 0x00139AB0u, 0x0013C340u, 0x001A9A10u, 0x003219B0u, 0x0016E050u,
                  0x003141A0u, 0x001B72D0u, 0x00314390u, 0x0030D140u})
        fake(a, recording_fake);
    // The members the stop pass and the readiness test reach without a test.
    u32 icon = object(64, 8, 9), root = object(32, 16, 10);
    st<u32>(ctx(), icon + 12, root);
    st<u32>(ctx(), s + 1044, icon);
    for (u32 at : {852u, 856u, 860u}) st<u32>(ctx(), s + at, mem(300));
    u32 sprite = mem(400), quad = object(300, 8, 7);
    st<u32>(ctx(), sprite + 28, quad);
    st<u32>(ctx(), s + 284, sprite);
    st<u32>(ctx(), s + 328, mem(80));
    st<s32>(ctx(), 0x004FF994, 3);
    ScriptedScene::live.set(ctx(), s, 1);
    Task::step.set(ctx(), s, 0);
    run(ctx(), func_001A2F40, s);
    EXPECT_EQ(ld<u8>(ctx(), sprite + 384), 1u);
    EXPECT_EQ(ld<s32>(ctx(), sprite + 388), 2);
    EXPECT_EQ(count_of(slot_fn(7, 44)), 1u);
    auto streams = calls_to(0x001B8300);
    ASSERT_EQ(streams.size(), 3u);  // every channel of the game
    EXPECT_EQ(ld_f(ctx(), streams[2].a[1]), 0.5f);
    EXPECT_EQ(streams[2].a[0], 0x00A80200u);
    EXPECT_EQ(calls_to(0x001B5E20).at(0).a[1], 250u);
    EXPECT_EQ(calls_to(0x0030CCB0).at(0).a[1], 257u);
    EXPECT_EQ(Task::step.get(ctx(), s), 1u);
    run(ctx(), func_001A2F40, s);
    EXPECT_EQ(Task::step.get(ctx(), s), 1u);  // the fade runs
    g_result[0x00172D40] = 1;
    run(ctx(), func_001A2F40, s);
    EXPECT_EQ(Task::step.get(ctx(), s), 2u);
    // The members are ready: a free channel, the layout object, the scene object, the stage, the icon.
    for (u32 a : {0x001B72D0u, slot_fn(k_layout_table, 112), slot_fn(k_object_table, 404), 0x00314390u,
                  slot_fn(10, 24), 0x0030D140u})
        g_result[a] = 1;
    run(ctx(), func_001A2F40, s);
    EXPECT_EQ(Task::step.get(ctx(), s), 3u);
    g_result[0x002E1CB0] = 1;  // the menu object still busy holds the end
    run(ctx(), func_001A2F40, s);
    EXPECT_EQ(count_of(0x00139AB0), 0u);
    g_result[0x002E1CB0] = 0;
    g_freed.clear();
    run(ctx(), func_001A2F40, s);
    EXPECT_EQ(calls_to(0x00139AB0).at(0).a[0], s);
    EXPECT_EQ(g_freed, std::vector<u32>{sprite});
    EXPECT_EQ(ld<u32>(ctx(), s + 284), 0u);
    EXPECT_EQ(calls_to(0x00138B20).back().a[0], 0u);
    EXPECT_EQ(ScriptedScene::live.get(ctx(), s), 0u);
    EXPECT_EQ(Task::step.get(ctx(), s), 3u);
}

}  // namespace
