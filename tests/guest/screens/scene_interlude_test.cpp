// The scene's set-up phase over the real interlude requests: a script without its header after a
// load that started the interlude ends the interlude before the scene counts as ended.
#include "guest/menu_objects/menu_objects.h"
#include "guest/screens/screens.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001A3160);
GUEST_DECLARE_EU(func_002DFD70);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_body = 0x001A3160;
constexpr u32 k_file_table = 4, k_layout_table = 5, k_gauge_table = 8, k_picture_table = 9;
constexpr u32 k_set_step = 0x00030200, k_set_sub_step = 0x00030210;  // made-up, outside the program

// The stepped task's setters: a new step starts at sub-step 0.
void set_step(GuestContext* c, u32) {
    InterludeTask::step.set(c, arg<0>(c), (u16)arg<1>(c));
    InterludeTask::sub_step.set(c, arg<0>(c), 0);
}
void set_sub_step(GuestContext* c, u32) { InterludeTask::sub_step.set(c, arg<0>(c), (u16)arg<1>(c)); }

class SceneSetupInterlude : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x001CACD0u, 0x00157370u, 0x00138B20u}) fake(a, recording_fake);
        fake(k_set_step, set_step);
        fake(k_set_sub_step, set_sub_step);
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
    // The interlude running over the record: its displays recording objects already faded out and
    // answering idle, its step setters those of a stepped task.
    void running(u32 record) {
        u32 table = mem(96);
        st<u32>(ctx(), table + 80, k_set_step);
        st<u32>(ctx(), table + 84, k_set_sub_step);
        st<u32>(ctx(), t + 56, table);
        u32 gauge = object(64, InterludeDisplay::vptr.offset, k_gauge_table);
        u32 picture = object(64, InterludeDisplay::vptr.offset, k_picture_table);
        InterludeDisplay::state.set(ctx(), gauge, InterludeDisplay::done);
        InterludeDisplay::state.set(ctx(), picture, InterludeDisplay::done);
        g_result[slot_fn(k_gauge_table, InterludeDisplay::slot_idle)] = 1;
        g_result[slot_fn(k_picture_table, InterludeDisplay::slot_idle)] = 1;
        InterludeTask::step.set(ctx(), t, 2);
        InterludeTask::gauge.set(ctx(), t, gauge);
        InterludeTask::picture.set(ctx(), t, picture);
        InterludeTask::record.set(ctx(), t, record);
        InterludeTask::lent.set(ctx(), t, 1);
        InterludeTask::command.set(ctx(), t, InterludeTask::none);
    }
    u16 step() { return Task::step.get(ctx(), s); }
    u32 s = 0, t = 0;
};

// A script without its header after a load that started the interlude: the scene asks the
// interlude to end and stays live, so its creator keeps it (and the record the interlude holds)
// while the interlude's own finish fades its displays and lets go of the record; once the
// interlude is idle the live flag clears and later frames do nothing.
TEST_F(SceneSetupInterlude, AHeaderFaultEndsTheInterludeBeforeTheSceneEnds) {
    u32 record = mem(32);
    st<u32>(ctx(), s + 140, record);
    running(record);
    script("XY");
    frame();
    EXPECT_EQ(InterludeTask::command.get(ctx(), t), InterludeTask::end);
    EXPECT_EQ(ScriptedScene::live.get(ctx(), s), 1u);
    EXPECT_EQ(ScriptedScene::buffer.get(ctx(), s), 0u);
    unsigned frames = 0;
    while (ScriptedScene::live.get(ctx(), s) != 0 && frames < 20) {
        // Until the interlude is idle it still holds the record the scene lent it.
        EXPECT_TRUE(InterludeTask::step.get(ctx(), t) != 0 || InterludeTask::record.get(ctx(), t) == 0);
        run(ctx(), func_002DFD70, t);
        frame();
        ++frames;
    }
    EXPECT_EQ(ScriptedScene::live.get(ctx(), s), 0u);
    EXPECT_EQ(frames, 4u);  // to the finish, the fade, the release, idle
    EXPECT_EQ(InterludeTask::step.get(ctx(), t), 0u);
    EXPECT_EQ(InterludeTask::record.get(ctx(), t), 0u);
    EXPECT_EQ(InterludeTask::gauge.get(ctx(), t), 0u);
    EXPECT_EQ(InterludeTask::picture.get(ctx(), t), 0u);
    EXPECT_EQ(InterludeTask::command.get(ctx(), t), InterludeTask::none);
    for (const Call& c : g_calls) EXPECT_NE(c.a[0], record) << std::hex << c.address;  // the lent record is not deleted
    EXPECT_EQ(step(), 0u);
    g_calls.clear();
    frame();
    EXPECT_TRUE(g_calls.empty());
}

// An interlude that had not yet taken the load's start request is cancelled: it stays idle and the
// scene ends on the next frame.
TEST_F(SceneSetupInterlude, AHeaderFaultCancelsAnInterludeNotYetStarted) {
    InterludeTask::command.set(ctx(), t, InterludeTask::start);
    script("XY");
    frame();
    EXPECT_EQ(InterludeTask::command.get(ctx(), t), InterludeTask::end);
    run(ctx(), func_002DFD70, t);
    frame();
    EXPECT_EQ(ScriptedScene::live.get(ctx(), s), 0u);
    EXPECT_EQ(InterludeTask::step.get(ctx(), t), 0u);
    EXPECT_EQ(InterludeTask::command.get(ctx(), t), InterludeTask::none);
}

}  // namespace
