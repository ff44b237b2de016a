// The save prompt: the members it builds and waits for, the unlock notices, the save question,
// the memory-card flow, the final question and its answer, and the release, over the menu
// screen fixture.
#include "tests/guest/statistics/menu_screen_fixture.h"

namespace guest {
// Drives func_00366270 one frame at a time on a task block in guest memory and checks the step
// halfword at its start, the pointers it stores and the fake calls recorded in g_log. The steps go
// from building and waiting (1 and 2) to the notices (0x101), the save question (0x200 on), the
// save flow (0x300, 0x301), the final question (0x401) and the release (0xFF00, 0xFF01). The tests
// play the child tasks by writing their step or the end state 4 at +48, and pick the player's
// choices through g_answer and g_final_answer.
GUEST_DECLARE2(func_00366270, 0x00366270, 0x0036C570);
}  // namespace guest

namespace {

using namespace guest;
using namespace menu_fixture;

class SavePromptTest : public MenuScreenFixture {
protected:
    // The looping tests also call this by hand before each case, so whatever a case changes has to
    // be put back here or in the fixture's SetUp.
    void SetUp() override {
        MenuScreenFixture::SetUp();
        creator(2, 7);
        g_first_answered = 75;
        st<u16>(ctx(), 0x00500018, 3);
    }
    void frame() { call(ctx(), func_00366270, 0, TASK); }
    // Frames until the task has ended (or a bound is hit), the children acting as they would.
    int run(int limit = 40) {
        int n = 0;
        // State 4 at +48 means the task has ended. The limit keeps a task that does not end from
        // hanging the test, so callers check +48 themselves afterwards.
        while (ld<s32>(ctx(), TASK + 48) != 4 && n < limit) {
            backdrop_acts();
            // +96 holds the save flow and +104 the notices. A child made in one frame is marked as
            // ended before the next, so the task does not stall on it.
            for (u32 at : {TASK + 96, TASK + 104})
                if (u32 t = ld<u32>(ctx(), at)) st<s32>(ctx(), t + 48, 4);
            frame();
            ++n;
        }
        return n;
    }
};

TEST_F(SavePromptTest, MembersAreBuiltAndWaitedFor) {
    frame();
    EXPECT_EQ(step(), 1u);
    // Ownership bits: 7 is 1 + 2 + 4, for the packets, the layout and the loader, which the task
    // had to make itself.
    EXPECT_EQ(ld<u32>(ctx(), TASK + 84), 7u);
    u32 packets = ld<u32>(ctx(), TASK + 72), layout = ld<u32>(ctx(), TASK + 76), view = ld<u32>(ctx(), TASK + 88);
    u32 b = backdrop(), loader = ld<u32>(ctx(), TASK + 80);
    // The fake heap hands out blocks HEAP_BLOCK apart whatever their size, so an address tells the
    // order of allocation: packets 0, layout 1, view 2, node 3, backdrop 4.
    EXPECT_EQ(packets, HEAP);
    EXPECT_EQ(layout, HEAP + HEAP_BLOCK);
    EXPECT_EQ(ld<u8>(ctx(), layout + 228), 1u);
    EXPECT_EQ(view, HEAP + 2 * HEAP_BLOCK);
    // The order matters as well as the calls: the node is inserted before the backdrop task is
    // made, and the loader starts last.
    const std::vector<std::string> order = {"alloc 32",     "packets 512,512,0,1", "alloc 1424", "layout 4000,100",
                                            "alloc 1552",   "layout 8000,10",      "alloc 496",  "insert 1800 at 3",
                                            "alloc 84",     "task 1536",           "child 4E0550", "alloc 28",
                                            "loader start 0"};
    EXPECT_EQ(g_log, order);
    // The view: its tables and words, its one node, shown.
    EXPECT_EQ(ld<u32>(ctx(), view + 176), 0x004CAED0u);
    EXPECT_EQ(ld<u32>(ctx(), view + 196), 0x004CAEE0u);
    EXPECT_EQ(ld<u32>(ctx(), view + 1072), 0x004CAF08u);
    EXPECT_EQ(ld<u32>(ctx(), view + 1524), 0x8000u);
    EXPECT_EQ(ld<u32>(ctx(), view + 1544), 1u);
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), view + 1540)), HEAP + 3 * HEAP_BLOCK);
    EXPECT_EQ(ld<u8>(ctx(), view + 228), 1u);
    u32 node = HEAP + 3 * HEAP_BLOCK;
    // The node points into itself, +240 at its own +244 and +480 back at +240, so these words hold
    // only for a node that stays at this address.
    EXPECT_EQ(ld<u32>(ctx(), node + 240), node + 244);
    EXPECT_EQ(ld<u32>(ctx(), node + 480), node + 240);
    EXPECT_EQ(ld<u32>(ctx(), node + 144), 0x004C87B0u);
    // The backdrop task over the screen's packets and view, preset 24; the loader started.
    EXPECT_EQ(b, HEAP + 4 * HEAP_BLOCK);
    EXPECT_EQ(ld<u32>(ctx(), b + 76), packets);
    EXPECT_EQ(ld<u32>(ctx(), b + 80), view);
    EXPECT_EQ(ld<s32>(ctx(), b + 64), 24);
    EXPECT_EQ(ld<u32>(ctx(), loader + 8), 0x004E0530u);
    // Waits: the backdrop's step 0xFF (answered with 0x200), then the loader.
    frame();
    EXPECT_EQ(step(), 1u);
    st<u16>(ctx(), b, 0xFF);
    // The loader is made busy before the backdrop reports ready, so the two waits are seen apart:
    // the step moves to 2 and stays there.
    g_loading = 1;
    frame();
    EXPECT_EQ(step(), 2u);
    EXPECT_EQ(ld<u16>(ctx(), b), 0x200u);
    frame();
    EXPECT_EQ(step(), 2u);
    g_loading = 0;
    frame();
    EXPECT_EQ(step(), 0x200u);  // no new mark: straight to the question, on the next frame
}

TEST_F(SavePromptTest, TheSaveQuestionAndTheRelease) {
    g_answer = 1;  // do not save
    // Entering at 0x200 skips the build, so the loader and layout are placed by hand and no
    // ownership bits are set. The release at the end relies on this.
    st<u16>(ctx(), TASK, 0x200);
    st<u32>(ctx(), TASK + 80, 0x00400A80);  // a lent loader, started already
    st<u32>(ctx(), 0x00400A80 + 8, 0x004E0530);
    st<u32>(ctx(), 0x00400A80 + 16, LOADER_PACKETS);
    st<u32>(ctx(), 0x00400A80 + 20, PACKAGE);
    st<u32>(ctx(), TASK + 76, 0x00400B00);  // a lent layout
    // The answer is already chosen, but the box is not finished, so the step has to hold at 0x201.
    g_finished = 0;
    frame();
    EXPECT_EQ(step(), 0x201u);
    ASSERT_EQ(g_rows.size(), 1u);
    EXPECT_EQ(g_rows[0].block, BASE);
    EXPECT_EQ(g_rows[0].first, 71u);
    EXPECT_EQ(g_rows[0].count, 1u);
    EXPECT_EQ(g_rows[0].second, BASE + 0x8000);
    EXPECT_EQ(g_rows[0].port, 0xFFFFFFFFu);
    EXPECT_EQ(g_rows[0].a6, 0u);
    EXPECT_EQ(g_rows[0].rows, 1u);
    // The last argument comes from the loader: it is the word stored at loader +16 above.
    EXPECT_EQ(g_rows[0].stack, LOADER_PACKETS);
    EXPECT_EQ(ld<u16>(ctx(), ROWS + 488), 2u);
    // Slot 0 of the child array is the question window and slot 1 the yes/no box.
    u32 window = ld<u32>(ctx(), CHILDREN), yes_no = ld<u32>(ctx(), CHILDREN + 4);
    EXPECT_EQ(ld<u32>(ctx(), window + 56), 0x004CD450u);
    EXPECT_EQ(ld<u32>(ctx(), yes_no + 72), 0x004DCA40u);
    EXPECT_EQ(ld<u8>(ctx(), window + 181), 1u);
    const std::vector<std::string> shown = {"alloc 200",          "rows 71",       "position 16,256,10000,1",
                                            "size 480,176",       "show 400DA0",   "alloc 196",
                                            "caption 2 port FFFFFFFF", "position 300,80,15000,1", "centre 401800",
                                            "show 400DA0"};
    EXPECT_EQ(g_log, shown);
    // The answer waits for the box to finish; then the box goes and the window closes.
    g_log.clear();
    frame();
    EXPECT_EQ(step(), 0x201u);
    g_finished = 1;
    frame();
    EXPECT_EQ(step(), 0x202u);
    // Only the box is deleted and its slot cleared; the window is told to close and stays in slot
    // 0.
    EXPECT_EQ(g_log, (std::vector<std::string>{"delete widget 800", "close 0"}));
    EXPECT_EQ(ld<u32>(ctx(), CHILDREN + 4), 0u);
    frame();
    EXPECT_EQ(step(), 0xFF00u);
    // The release waits for the loader to be idle and the backdrop to end; only owned members go.
    g_log.clear();
    st<u32>(ctx(), TASK + 92, 0x00400C00);
    st<u32>(ctx(), 0x00400C00 + 56, 0x004E0550);
    // Both waits are held open and then released one at a time: an idle loader alone frees nothing
    // while the backdrop's +48 is not yet 4.
    g_loader_idle = 0;
    frame();
    EXPECT_EQ(ld<u8>(ctx(), 0x00400C00 + 72), 1u);
    EXPECT_EQ(step(), 0xFF01u);
    g_loader_idle = 1;
    frame();
    EXPECT_TRUE(g_log.empty());
    st<s32>(ctx(), 0x00400C00 + 48, 4);
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"array free 400100", "delete task 4E0550", "end"}));
    EXPECT_EQ(ld<u32>(ctx(), TASK + 80), 0x00400A80u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 76), 0x00400B00u);
    // Without a final question the result at +68 keeps the 7 it had from the start.
    EXPECT_EQ(ld<s32>(ctx(), TASK + 68), 7);
}

TEST_F(SavePromptTest, AnswersChooseTheSaveAndTheFinalQuestion) {
    const struct {
        // 0 and -1 both save; only 1 skips the save flow.
        s16 answer;
        u8 ask;
        // Used only when ask is set: 0 gives result 0, while 1 and -1 give 1. So {0, 1, -1} saves,
        // asks, and ends with 1.
        s16 final_choice;
        bool saved;
        s32 result;
    } cases[] = {{1, 0, 0, false, 7}, {0, 0, 0, true, 7}, {-1, 0, 0, true, 7}, {0, 1, 1, true, 1},
                 {1, 1, 0, false, 0}, {0, 1, -1, true, 1}, {1, 1, 1, false, 1}};
    for (const auto& c : cases) {
        // gtest runs SetUp once per test, so each further case needs its own fresh task and log.
        SetUp();
        g_answer = c.answer;
        g_final_answer = c.final_choice;
        st<u8>(ctx(), TASK + 100, c.ask);
        run();
        EXPECT_EQ(ld<s32>(ctx(), TASK + 48), 4) << c.answer << " " << (int)c.ask;
        EXPECT_EQ(logged("flow start"), c.saved) << c.answer << " " << (int)c.ask;
        EXPECT_EQ(logged("rows 74"), c.ask != 0) << c.answer;
        EXPECT_EQ(ld<s32>(ctx(), TASK + 68), c.result) << c.answer << " " << (int)c.ask << " " << c.final_choice;
        EXPECT_EQ(ld<u32>(ctx(), TASK + 96), 0u);
        EXPECT_TRUE(logged("end"));
    }
}

TEST_F(SavePromptTest, TheFinalQuestionsList) {
    st<u8>(ctx(), TASK + 100, 1);
    g_answer = 1;
    // Answer 1 bypasses the save flow, so only the backdrop has to be played on the way to 0x401.
    // The bound of 8 ends the loop if that step is not reached.
    for (int i = 0; i < 8 && step() != 0x401; ++i) {
        backdrop_acts();
        frame();
    }
    // The save question's text (71), the final question's text (74) and its two choices (75).
    ASSERT_EQ(g_rows.size(), 3u);
    EXPECT_EQ(g_rows[1].first, 74u);
    EXPECT_EQ(g_rows[2].first, 75u);
    EXPECT_EQ(g_rows[2].count, 2u);
    EXPECT_EQ(g_rows[2].a6, 1u);
    EXPECT_EQ(g_rows[2].rows, 2u);
    EXPECT_EQ(g_rows[2].port, 0xFFFFFFFFu);
    EXPECT_TRUE(logged("position 16,80,10000,1"));
    u32 list = ld<u32>(ctx(), CHILDREN + 4);
    // The opposite of the save question's window, which has +181 set.
    EXPECT_EQ(ld<u8>(ctx(), list + 182), 1u);
    EXPECT_EQ(ld<u8>(ctx(), list + 181), 0u);
}

TEST_F(SavePromptTest, TheFlowTaskAndTheUnlockNotices) {
    g_new_marks = 1;
    for (int i = 0; i < 4 && step() != 0x101; ++i) {
        backdrop_acts();
        frame();
    }
    ASSERT_EQ(step(), 0x101u);
    u32 n = ld<u32>(ctx(), TASK + 104);
    ASSERT_NE(n, 0u);
    EXPECT_EQ(ld<u32>(ctx(), n + 56), 0x004E0440u);
    EXPECT_EQ(ld<u32>(ctx(), n + 20), 0x004E0448u);
    EXPECT_EQ(ld<u32>(ctx(), n + 36), 0x004E0454u);
    // The notices borrow the prompt's packets, layout and loader at the same offsets. Their own
    // ownership word at +84 stays 0, so the prompt remains the one to release them.
    for (u32 at : {72u, 76u, 80u}) EXPECT_EQ(ld<u32>(ctx(), n + at), ld<u32>(ctx(), TASK + at)) << at;
    // Room for one child, with the slot still empty.
    EXPECT_EQ(ld<s32>(ctx(), n + 64), 1);
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), n + 60)), 0u);
    EXPECT_EQ(ld<u32>(ctx(), n + 84), 0u);
    EXPECT_EQ(ld<u32>(ctx(), n + 88), 0u);
    EXPECT_EQ(g_log.back(), "child 4E0440");
    frame();
    EXPECT_EQ(step(), 0x101u);  // until the notices have ended
    st<s32>(ctx(), n + 48, 4);
    frame();
    EXPECT_EQ(step(), 0x200u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 104), 0u);
    EXPECT_EQ(g_log.back(), "delete task 4E0440");
    // Save: the flow task with its constructor's words, the slot handed over, started once.
    g_answer = 0;
    frame();  // the question, answered at once
    // Saving goes through 0x203 and on to 0x300, where the answer 1 went through 0x202.
    EXPECT_EQ(step(), 0x203u);
    frame();
    ASSERT_EQ(step(), 0x300u);
    frame();
    EXPECT_EQ(step(), 0x301u);
    u32 flow = ld<u32>(ctx(), TASK + 96);
    ASSERT_NE(flow, 0u);
    EXPECT_EQ(ld<u32>(ctx(), flow + 1204), 0x004DC9D0u);
    EXPECT_EQ(ld<s32>(ctx(), flow + 1180), -1);
    EXPECT_EQ(ld<s32>(ctx(), flow + 1200), -1);
    EXPECT_EQ(ld<u32>(ctx(), flow + 1224), 0x004C96B0u);
    EXPECT_EQ(ld<u16>(ctx(), flow + 1276), 1u);
    EXPECT_EQ(ld<u16>(ctx(), flow + 1274), 0x1234u);
    // The same 3 that SetUp stores at 0x00500018.
    EXPECT_EQ(ld<u16>(ctx(), flow + 1272), 3u);
    EXPECT_EQ(g_log.back(), "child 4DC980");
    frame();
    // A second frame in 0x301 only waits; it must not make another flow.
    EXPECT_EQ(step(), 0x301u);
    st<s32>(ctx(), flow + 48, 4);
    frame();
    EXPECT_EQ(step(), 0xFF00u);
    EXPECT_EQ(g_log.back(), "delete task 4DC980");
}

TEST_F(SavePromptTest, FailedAllocationsSkipTheMissingObjects) {
    // One size per object the prompt can allocate, from the packets (32) to the save flow (1560)
    // and the notices (92). Each run fails one of them, and the task still has to reach its end.
    for (u32 size : {32u, 1424u, 1552u, 496u, 84u, 28u, 200u, 196u, 1560u, 92u}) {
        SetUp();
        g_fail = size;
        // Turns on the notices and the final question, so that the objects made only on those
        // paths are asked for too.
        g_new_marks = 1;
        st<u8>(ctx(), TASK + 100, 1);
        run();
        EXPECT_EQ(ld<s32>(ctx(), TASK + 48), 4) << size;
        EXPECT_TRUE(logged("end")) << size;
    }
}

}  // namespace
