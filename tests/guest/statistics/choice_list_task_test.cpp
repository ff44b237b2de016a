// The choice list: the entries the save data unlocks, the two lists and their result codes, the
// return to the first list, and the release of the owned task, over the menu screen fixture.
#include "tests/guest/statistics/menu_screen_fixture.h"

namespace guest {
GUEST_DECLARE2(func_003673B0, 0x003673B0, 0x0036D6D0);
}  // namespace guest

namespace {

using namespace guest;
using namespace menu_fixture;

// The u16 win count fills 6E and 6F, and three flag bytes follow at 70, 71 and 72. The 8 bytes
// cleared in SetUp therefore cover them together.
constexpr u32 SAVE_WINS = 0x00539D6E, SAVE_OPEN = 0x00539D70;

// Runs the choice list's step function on the shared fixture, starting from a save with no wins
// and no flags. The tests drive it through g_answer, the pick the next list reports, and
// g_finished, which tells whether a list has closed.
class ChoiceListTest : public MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        creator(1, 0);
        st<u32>(ctx(), TASK + 96, 0x00401F00);
        std::memset(g_ram + SAVE_WINS, 0, 8);
    }
    void frame() { call(ctx(), func_003673B0, 0, TASK); }
    // Frames until the step leaves `from` (members acting as they would), at most a bound.
    void run_past(u32 from, int limit = 10) {
        // The loop compares with <=, so it also passes through the steps below `from`. The limit
        // keeps a task that is stuck from hanging the test, so callers must check the step
        // themselves.
        for (int i = 0; i < limit && step() <= from; ++i) {
            backdrop_acts();
            frame();
        }
    }
    void run_to_end() {
        // 4 at +48 marks a finished task. After 20 frames the loop gives up silently, which is why
        // the tests check +48 or the lists afterwards.
        for (int i = 0; i < 20 && ld<s32>(ctx(), TASK + 48) != 4; ++i) {
            backdrop_acts();
            frame();
        }
    }
    using Entries = std::vector<std::pair<u32, u32>>;
};

TEST_F(ChoiceListTest, TheSaveDataUnlocksTheEntries) {
    // Each entry is a flag and a message number, and a locked one has flag 0 and message 2 or 7 in
    // its place. Entry 1 opens at 5 wins: 4 still gives {0, 2}. The open byte brings the second
    // list, whose last two entries depend on one byte each, so {0, 1, 0, 1} locks the third and
    // shows the fourth.
    const struct {
        u16 wins;
        u8 open, second, third;
        Entries first;
        s16 pick;
        Entries second_list;
    } cases[] = {
        {0, 0, 0, 0, {{3, 0}, {0, 2}}, 0, {}},
        {5, 0, 0, 0, {{3, 0}, {3, 1}}, 0, {}},
        {4, 1, 0, 0, {{3, 0}, {0, 2}}, 0, {{3, 3}, {3, 4}, {0, 7}, {0, 7}}},
        {9, 1, 1, 1, {{3, 0}, {3, 1}}, 0, {{3, 3}, {3, 4}, {3, 5}, {3, 6}}},
        {0, 1, 0, 1, {{3, 0}, {0, 2}}, 0, {{3, 3}, {3, 4}, {0, 7}, {3, 6}}},
    };
    for (const auto& c : cases) {
        // Rebuilds the fixture so that lists and save bytes from the previous case do not carry
        // over.
        SetUp();
        st<u16>(ctx(), SAVE_WINS, c.wins);
        st<u8>(ctx(), SAVE_OPEN, c.open);
        st<u8>(ctx(), SAVE_OPEN + 1, c.second);
        st<u8>(ctx(), SAVE_OPEN + 2, c.third);
        g_answer = c.pick;
        run_to_end();
        std::vector<Entries> want = {c.first};
        if (!c.second_list.empty()) want.push_back(c.second_list);
        ASSERT_EQ(g_lists.size(), want.size()) << c.wins;
        for (size_t l = 0; l < want.size(); ++l) {
            Entries got;
            for (auto [flag, text] : g_lists[l].entries) {
                // Turns the text pointer back into its message number. A text that matches none of
                // the first ten ends as 10, which no case expects.
                u32 m = 0;
                while (m < 10 && message(m) != text) ++m;
                got.push_back({flag, m});
            }
            EXPECT_EQ(got, want[l]) << c.wins << " list " << l;
            EXPECT_EQ(g_lists[l].count, want[l].size());
            EXPECT_EQ(g_lists[l].rows, want[l].size());
            EXPECT_EQ(g_lists[l].second, BASE + 0x8000);
            EXPECT_EQ(g_lists[l].port, 0xFFFFFFFFu);
            EXPECT_EQ(g_lists[l].a6, 1u);
            EXPECT_EQ(g_lists[l].last, LOADER_PACKETS);
        }
        EXPECT_EQ(ld<s32>(ctx(), TASK + 68), 0);
    }
}

TEST_F(ChoiceListTest, ResultCodes) {
    const struct {
        u8 open;
        s16 first, second;
        // Picking 0 in the first list gives the second list's pick, 0 to 3, when that list is
        // open, and plain 0 when it is not. Picking 1 gives 4 and cancelling gives 5, whether or
        // not the second list is open.
        s32 result;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 1, 1}, {1, 0, 2, 2}, {1, 0, 3, 3},
                 {1, 1, 0, 4}, {0, 1, 0, 4}, {1, -1, 0, 5}, {0, -1, 0, 5}};
    for (const auto& c : cases) {
        SetUp();
        st<u8>(ctx(), SAVE_OPEN, c.open);
        g_answer = c.first;
        // The first answer has to be used up before g_answer changes, so the task runs past 0x101,
        // the step that waits for the first list.
        run_past(0x101);
        g_answer = c.second;
        run_to_end();
        EXPECT_EQ(ld<s32>(ctx(), TASK + 48), 4);
        EXPECT_EQ(ld<s32>(ctx(), TASK + 68), c.result) << (int)c.open << " " << c.first << " " << c.second;
    }
}

TEST_F(ChoiceListTest, TheListsPlacingAndCancellingTheSecondList) {
    st<u8>(ctx(), SAVE_OPEN, 1);
    // Holding the list open lets the test stop at single steps: 0x100 shows the first list, 0x101
    // waits for it, and 0x102 and 0x103 do the same for the second.
    g_finished = 0;
    run_past(2);
    ASSERT_EQ(step(), 0x100u);
    g_log.clear();
    frame();
    EXPECT_EQ(step(), 0x101u);
    const std::vector<std::string> shown = {"alloc 200",         "list 2",       "centre 401800", "centre v 401800",
                                            "position 10,20,10000,40", "show 430AA0", "free 480100"};
    // The whole log of one frame is compared, so an extra call or a changed order fails too.
    EXPECT_EQ(g_log, shown);  // the layout is the screen's own: its draw part at +672
    frame();
    EXPECT_EQ(step(), 0x101u);  // until the list has closed
    g_finished = 1;
    frame();
    EXPECT_EQ(step(), 0x102u);
    g_finished = 0;
    frame();
    EXPECT_EQ(step(), 0x103u);
    EXPECT_EQ(g_lists.size(), 2u);
    // The pick is an s16 at +184 of the widget. This list already exists, so its answer is written
    // there directly.
    st<s16>(ctx(), g_lists[1].widget + 184, -1);  // cancel: the first list again, a new window and table
    g_finished = 1;
    g_log.clear();
    frame();
    EXPECT_EQ(step(), 0x100u);
    EXPECT_EQ(ld<s32>(ctx(), TASK + 68), 0);
    frame();
    EXPECT_EQ(g_lists.size(), 3u);
    // Two entries identify the first list, since the second one has four.
    EXPECT_EQ(g_lists[2].count, 2u);
}

TEST_F(ChoiceListTest, TheReleaseDeletesTheOwnedTask) {
    st<u32>(ctx(), TASK + 100, 0x00401E00);
    // The log names a deleted task by the table address at its +56, so this value is what appears
    // as the last delete below.
    st<u32>(ctx(), 0x00401E00 + 56, 0x004E0440);
    g_answer = 1;
    run_to_end();
    ASSERT_EQ(ld<s32>(ctx(), TASK + 48), 4);
    EXPECT_EQ(g_log.back(), "end");
    EXPECT_EQ(ld<u32>(ctx(), TASK + 100), 0u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 88), 0u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 92), 0u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 60), 0u);
    std::vector<std::string> deletes;
    // Keeps only the lines that begin with one of the two prefixes, because other calls are logged
    // in between. The order of the deletes is what matters here.
    for (const auto& l : g_log)
        if (l.rfind("delete", 0) == 0 || l.rfind("array free", 0) == 0) deletes.push_back(l);
    // The list, the widget array, the owned loader, packets and layout, the view, the backdrop,
    // then the owned task.
    const std::vector<std::string> order = {"delete widget 3000",   "array free 400100",    "delete member 432800",
                                            "delete member 430000", "delete member 430800", "delete member 431000",
                                            "delete task 4E0550",   "delete task 4E0440"};
    EXPECT_EQ(deletes, order);
}

TEST_F(ChoiceListTest, FailedAllocationsSkipTheMissingObjects) {
    // One allocation size fails per round. The task must still reach its end state, with both
    // lists open to it, instead of using a null object or waiting for it.
    for (u32 size : {32u, 1424u, 1552u, 496u, 84u, 28u, 200u}) {
        SetUp();
        g_fail = size;
        st<u8>(ctx(), SAVE_OPEN, 1);
        run_to_end();
        EXPECT_EQ(ld<s32>(ctx(), TASK + 48), 4) << size;
    }
}

}  // namespace
