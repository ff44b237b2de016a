// The Japanese memory-card flows, called directly as the Japanese program's records: their exits
// are the Japanese step constants, the save flow has no second card information and asks before
// writing over a damaged save. The paths of the save-name table have no Japanese records, so the
// flows are taken only along the outcomes that come before them.
#include "tests/guest/save_data/card_fixture.h"

namespace save_data_test {
namespace {

class CardFlowsJpTest : public CardFlowTest {
protected:
    void SetUp() override {
        CardFlowTest::SetUp();
        g_release_index = 1;
        add_logged<0x00144C60>("show message");
        add_logged<0x001432E0>("hold message");
        add_logged<0x001B7420>("sound");
        st<u16>(ctx(), 0x004B9140, 3);  // the retry limit
        for (u32 c = 0; c < 32; ++c) st<u16>(ctx(), 0x004B9170 + 2 * c, (u16)(2000 + c));
        for (u32 at = 0x00506B44; at <= 0x00506C04; at += 4) st<u16>(ctx(), at, (u16)(at - 0x00506B00));
    }
    // Runs the flow function itself until it hands over or the frames run out.
    void run_flow(GuestFunction fn, u16 mode, int frames = 50) {
        for (int i = 0; i < frames && SaveFlow::mode.get(ctx(), flow()) == mode; ++i) call(ctx(), fn, 0u, flow());
    }
    // The exit an outcome took: the step constant's own offset from 0x506B00.
    u16 exit() { return SaveFlow::mode.get(ctx(), flow()); }
};

TEST_F(CardFlowsJpTest, FormatAndEntryFlowsLeaveThroughTheJapaneseConstants) {
    start(3, 1);
    run_flow(func_002D6FB0, 3);
    EXPECT_EQ(exit(), 0xBC) << "a readable card: the card-read exit at 0x506BBC";
    EXPECT_EQ(SaveFlow::creation_confirmed.get(ctx(), flow()), 0u);

    start(1, 1);
    SaveFlow::status.set(ctx(), flow(), 13);  // the card is full and a save is asked for
    run_flow(func_002D5F50, 1);
    EXPECT_EQ(exit(), 0xDC);
    EXPECT_EQ(status(), 23u);

    start(1, 0, 0x20);
    SaveFlow::wait.set(ctx(), flow(), 0.0f);  // the earlier status message's wait is over
    g_mc.inject[2] = {0x81019003};  // class 24: an unusable card
    run_flow(func_002D5F50, 1);
    EXPECT_EQ(exit(), 0xE0);
}

TEST_F(CardFlowsJpTest, TheSaveFlowHasItsOwnStatesAndExits) {
    start(2, 1);
    g_mc.inject[2] = {0x8101002F, 0x8101002F, 0x8101002F};  // class 6 to the limit
    run_flow(func_002D8330, 2);
    EXPECT_EQ(exit(), 0x44);

    for (u16 s : {0x40, 0x41}) {  // the European flow's second card information
        start(2, 1, s);
        g_log.clear();
        call(ctx(), func_002D8330, 0u, flow());
        EXPECT_EQ(state(), s);
        EXPECT_TRUE(g_log.empty());
    }

    // The question before writing over a damaged save: yes makes the directory current next.
    u32 window = 0x00690000;
    st<u32>(ctx(), window + 56, kWindowTable);
    for (s16 answer : {0, 1}) {
        start(2, 1, 0xD1);
        SaveFlow::window.set(ctx(), flow(), window);
        g_window_answers = {answer};
        call(ctx(), func_002D8330, 0u, flow());
        if (answer == 0) {
            EXPECT_EQ(state(), 0x70);
            EXPECT_EQ(exit(), 2u);
        } else {
            EXPECT_EQ(exit(), 0x8C);
            EXPECT_EQ(status(), 23u);
        }
        EXPECT_EQ(SaveFlow::window.get(ctx(), flow()), 0u);
    }
}

}  // namespace
}  // namespace save_data_test
