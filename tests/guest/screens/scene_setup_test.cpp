// The scene's set-up phase over a recording archive file, banks and layout object: the steps from
// the script's arrival to the main phase, the header fault's quiet wait, the event runs and their
// stopping points, and the second file.
#include <vector>

#include "guest/screens/screens.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001A3160);
GUEST_DECLARE_EU(func_001A63B0);
GUEST_DECLARE_EU(func_001A62C0);
GUEST_DECLARE_EU(func_001A7230);
GUEST_DECLARE_EU(func_001A72B0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_body = 0x001A3160;
constexpr u32 k_file_table = 4, k_layout_table = 5, k_object_table = 6, k_member_table = 7;
constexpr u32 k_h = 0x00030100;  // a made-up command handler, outside the program
constexpr u32 k_gate_open = 0x001AD1E0, k_gate_close = 0x001AD1D0, k_single = 0x001B0A70,
              k_never = 0x001AD540, k_marker = 0x001AFE60;

class SceneSetup : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x001CACD0u, 0x001B60C0u, 0x002E1CC0u, 0x002E1CB0u, 0x001CB090u, 0x001CB020u, 0x00157370u, k_h,
                      k_gate_open, k_gate_close, k_single, k_never, k_marker})
            fake(a, recording_fake);
        const u32 bodies[8] = {0x40, 0x84, 0x8c, 0xb4, 0x1d4, 0x1ec, 0x24c, 0x270};
        for (u32 k = 0; k < 8; ++k) st<u32>(ctx(), 0x004958E0 + 4 * k, k_body + bodies[k]);
        s = mem(ScriptedScene::size);
        st<u32>(ctx(), s + ScriptedScene::file + 16, class_table(k_file_table));
        st<u32>(ctx(), s + 160, object(64, 40, k_layout_table));
        ScriptedScene::live.set(ctx(), s, 1);
    }
    u32 script(const char* head) {
        u32 b = mem(16);
        st<u8>(ctx(), b, (u8)head[0]);
        st<u8>(ctx(), b + 1, (u8)head[1]);
        ScriptedScene::buffer.set(ctx(), s, b);
        return b;
    }
    void frame() { run(ctx(), func_001A3160, s); }
    u16 step() { return Task::step.get(ctx(), s); }
    u32 event(u32 kind, u32 handler, u32 next = 0) {
        u32 n = mem(24), e = mem(SceneEvent::size);
        StreamNode::value.set(ctx(), n, handler);
        StreamNode::code.set(ctx(), n, kind);
        StreamNode::first.set(ctx(), n, 0x00ABC000);
        SceneEvent::node.set(ctx(), e, n);
        SceneEvent::next.set(ctx(), e, next);
        return e;
    }
    u32 s = 0;
};

TEST_F(SceneSetup, StepsFromTheScriptToTheMainPhase) {
    u32 b = script("SC");
    g_result[slot_fn(k_file_table, 24)] = 1;  // still reading
    frame();
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(count_of(0x001CACD0), 0u);
    g_result[slot_fn(k_file_table, 24)] = 0;
    frame();
    EXPECT_EQ(step(), 1u);  // the reader set it
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], b);
    EXPECT_EQ(ScriptedScene::buffer.get(ctx(), s), 0u);
    frame();
    EXPECT_EQ(step(), 3u);  // step 1 runs on into step 2
    // Step 3 waits for a bank still loading.
    u32 bank = mem(80);
    st<u32>(ctx(), s + ScriptedScene::banks + 4, bank);
    g_result[0x001B60C0] = 1;
    frame();
    EXPECT_EQ(step(), 3u);
    g_result[0x001B60C0] = 0;
    frame();
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(ld<u8>(ctx(), s + 280), 1u);
    frame();
    EXPECT_EQ(step(), 5u);
    g_result[slot_fn(k_layout_table, 96)] = 1;  // the layout object is busy
    frame();
    EXPECT_EQ(step(), 5u);
    g_result[slot_fn(k_layout_table, 96)] = 0;
    frame();
    EXPECT_EQ(step(), 6u);
    EXPECT_EQ(count_of(0x002E1CC0), 1u);
    g_result[0x002E1CB0] = 0x100;  // only the low byte counts
    frame();
    EXPECT_EQ(step(), 7u);
    frame();
    EXPECT_EQ(ScriptedScene::phase.get(ctx(), s), 1u);
    EXPECT_EQ(step(), 0u);
}

TEST_F(SceneSetup, DirectStartModeByteAndTheHeaderFault) {
    struct Case {
        u8 direct, mode;
        u16 step;
        u32 phase;
    } cases[] = {{1, 0, 0, 1}, {1, 1, 7, 0}, {0, 1, 7, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "direct " << (int)k.direct << " mode " << (int)k.mode);
        SetUp();
        Task::step.set(ctx(), s, 5);
        st<u8>(ctx(), s + 848, k.direct);
        ScriptedScene::mode.set(ctx(), s, k.mode);
        frame();
        EXPECT_EQ(step(), k.step);
        EXPECT_EQ(ScriptedScene::phase.get(ctx(), s), k.phase);
        frame();  // a mode byte keeps the scene in step 7
        EXPECT_EQ(step(), k.step);
    }
    // A script without its header under a mode byte (no interlude): the reader ends the scene,
    // and later frames hand it nothing.
    SetUp();
    ScriptedScene::mode.set(ctx(), s, 1);
    script("XY");
    frame();
    EXPECT_EQ(ScriptedScene::live.get(ctx(), s), 0u);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(count_of(0x002E1CC0), 0u);
    g_calls.clear();
    frame();
    frame();
    EXPECT_TRUE(g_calls.empty());
    // Steps of 8 or more do nothing.
    Task::step.set(ctx(), s, 8);
    frame();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SceneSetup, RunsStopAtTheGateAndAtASecondSingleEvent) {
    // Kinds 0, 4, 8 and 12 run, others are passed over; the never-run handler is skipped.
    u32 list = event(0, k_h, event(2, k_h, event(4, k_never, event(8, k_h, event(12, k_gate_open)))));
    run(ctx(), func_001A63B0, s, list);
    EXPECT_EQ(count_of(k_h), 2u);
    EXPECT_EQ(count_of(k_never), 0u);
    EXPECT_EQ(count_of(k_gate_open), 1u);  // the gate is 0x1AD1D0 while +281 is 0
    EXPECT_EQ(calls_to(k_h).at(0).a[2], 1u);
    // With +281 set the run stops at 0x1AD1E0; a second single event stops it too.
    g_calls.clear();
    ScriptedScene::gate.set(ctx(), s, 1);
    run(ctx(), func_001A63B0, s, event(0, k_single, event(0, k_h, event(0, k_single, event(0, k_h)))));
    EXPECT_EQ(count_of(k_single), 1u);
    EXPECT_EQ(count_of(k_h), 1u);
    g_calls.clear();
    run(ctx(), func_001A63B0, s, event(0, k_h, event(0, k_gate_open, event(0, k_h))));
    EXPECT_EQ(count_of(k_h), 1u);

    // After the stopping points: nothing in list A without its marker; list B after the gate.
    g_calls.clear();
    ScriptedScene::cursor_a.set(ctx(), s, event(0, k_h, event(0, k_h)));
    ScriptedScene::cursor_b.set(ctx(), s, event(8, k_h, event(8, k_gate_open, event(8, k_single))));
    run(ctx(), func_001A62C0, s, 0u);
    EXPECT_EQ(count_of(k_h), 0u);
    EXPECT_EQ(count_of(k_single), 1u);
    ScriptedScene::cursor_a.set(ctx(), s, event(0, k_marker, event(0, k_h)));
    g_calls.clear();
    run(ctx(), func_001A62C0, s, 0u);
    EXPECT_EQ(count_of(k_h), 1u);
    EXPECT_EQ(count_of(k_marker), 0u);
}

TEST_F(SceneSetup, SecondFileAndItsHandOver) {
    g_result[0x00157370] = 77;
    g_result[slot_fn(k_file_table, 32)] = 0x200;
    EXPECT_EQ(run(ctx(), func_001A7230, s, 0x00AB0000u), 1u);
    EXPECT_EQ(calls_to(0x00157370).at(0).a[1], 12592u);
    EXPECT_EQ(calls_to(slot_fn(k_file_table, 12)).at(0).a[1], 77u);
    EXPECT_EQ(calls_to(slot_fn(k_file_table, 20)).at(0).a[1], ld<u32>(ctx(), s + 276));
    // The hand-over needs both flags.
    u32 o = object(900, 768, k_object_table);
    st<u32>(ctx(), o + 812, class_table(k_member_table));
    ScriptedScene::scene_object.set(ctx(), s, o);
    st_f(ctx(), s + 256 + 8, 300.0f);
    st_f(ctx(), 0x00495038, 5.0f);
    for (u8 flags : {1, 2, 3}) {
        g_calls.clear();
        st<u8>(ctx(), s + 272, flags & 1);
        st<u8>(ctx(), s + 280, flags >> 1 & 1);
        run(ctx(), func_001A72B0, s);
        if (flags != 3) {
            EXPECT_TRUE(g_calls.empty()) << (int)flags;
            continue;
        }
        auto give = calls_to(slot_fn(k_object_table, 348));
        ASSERT_EQ(give.size(), 1u);
        EXPECT_EQ(ld_f(ctx(), give[0].a[1] + 8), 300.0f);
        EXPECT_EQ(give[0].a[2], ld<u32>(ctx(), s + 276));
        EXPECT_EQ(ld_f(ctx(), o + 832), 4.0f);
        EXPECT_EQ(calls_to(slot_fn(k_member_table, 104)).at(0).a[0], o + 812);
        EXPECT_EQ(order_of({slot_fn(k_object_table, 348), slot_fn(k_member_table, 104), slot_fn(k_object_table, 388)}),
                  (std::vector<u32>{0, 1, 2}));
    }
}

}  // namespace
