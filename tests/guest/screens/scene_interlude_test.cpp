// The scene's set-up phase over the real interlude requests: a script without its header after a
// load that started the interlude ends the interlude before the scene counts as ended.
#include "guest/menu_objects/menu_objects.h"
#include "guest/screens/screens.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001A3160);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_body = 0x001A3160;
constexpr u32 k_file_table = 4, k_layout_table = 5;

class SceneSetupInterlude : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x001CACD0u, 0x00157370u}) fake(a, recording_fake);
        const u32 bodies[8] = {0x40, 0x84, 0x8c, 0xb4, 0x1d4, 0x1ec, 0x24c, 0x270};
        for (u32 k = 0; k < 8; ++k) st<u32>(ctx(), 0x004958E0 + 4 * k, k_body + bodies[k]);
        s = mem(ScriptedScene::size);
        st<u32>(ctx(), s + ScriptedScene::file + 16, class_table(k_file_table));
        st<u32>(ctx(), s + 160, object(64, 40, k_layout_table));
        ScriptedScene::live.set(ctx(), s, 1);
        t = mem(InterludeTask::size);
        st<u32>(ctx(), interlude_ptr, t);
    }
    void script(const char* head) {
        u32 b = mem(16);
        st<u8>(ctx(), b, (u8)head[0]);
        st<u8>(ctx(), b + 1, (u8)head[1]);
        ScriptedScene::buffer.set(ctx(), s, b);
    }
    void frame() { run(ctx(), func_001A3160, s); }
    u16 step() { return Task::step.get(ctx(), s); }
    u32 s = 0, t = 0;
};

// A script without its header after a load that started the interlude: the scene asks the
// interlude to end and stays live, so its creator keeps it (and the record the interlude holds)
// until the interlude is idle again; then the live flag clears and later frames do nothing.
TEST_F(SceneSetupInterlude, AHeaderFaultEndsTheInterludeBeforeTheSceneEnds) {
    u32 record = mem(32);
    st<u32>(ctx(), s + 140, record);
    InterludeTask::step.set(ctx(), t, 2);  // running, drawing into the scene's record
    InterludeTask::record.set(ctx(), t, record);
    InterludeTask::lent.set(ctx(), t, 1);
    InterludeTask::command.set(ctx(), t, InterludeTask::none);
    script("XY");
    frame();
    EXPECT_EQ(InterludeTask::command.get(ctx(), t), InterludeTask::end);
    EXPECT_EQ(ScriptedScene::live.get(ctx(), s), 1u);
    EXPECT_EQ(ScriptedScene::buffer.get(ctx(), s), 0u);
    InterludeTask::step.set(ctx(), t, 3);  // fading out
    frame();
    frame();
    EXPECT_EQ(ScriptedScene::live.get(ctx(), s), 1u);
    // The finish lets go of the lent record and goes idle.
    InterludeTask::record.set(ctx(), t, 0);
    InterludeTask::step.set(ctx(), t, 0);
    InterludeTask::command.set(ctx(), t, InterludeTask::none);
    frame();
    EXPECT_EQ(ScriptedScene::live.get(ctx(), s), 0u);
    EXPECT_EQ(step(), 0u);
    g_calls.clear();
    frame();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(InterludeTask::command.get(ctx(), t), InterludeTask::none);
}

// An interlude that had not yet taken the load's start request is cancelled: it stays idle and the
// scene ends on the next frame.
TEST_F(SceneSetupInterlude, AHeaderFaultCancelsAnInterludeNotYetStarted) {
    InterludeTask::command.set(ctx(), t, InterludeTask::start);
    script("XY");
    frame();
    EXPECT_EQ(InterludeTask::command.get(ctx(), t), InterludeTask::end);
    frame();
    EXPECT_EQ(ScriptedScene::live.get(ctx(), s), 0u);
}

}  // namespace
