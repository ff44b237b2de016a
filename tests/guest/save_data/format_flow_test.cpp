// The memory-card format flow against the fake card: a readable card hands over at once, an
// unreadable one is formatted after the question, and each outcome leaves through its exit.
#include "tests/guest/save_data/card_fixture.h"

namespace save_data_test {
namespace {

class FormatFlowTest : public CardFlowTest {
protected:
    void SetUp() override {
        CardFlowTest::SetUp();
        for (u32 i = 0; i < 8; ++i) st<u16>(ctx(), 0x004FFDA4 + 4 * i, (u16)(200 + i));
        SaveFlow::creation_confirmed.set(ctx(), flow(), 7);  // so that each outcome shows what it does to it
    }
    u16 exit(u32 address) { return (u16)(200 + (address - 0x004FFDA4) / 4); }
};

TEST_F(FormatFlowTest, EachOutcomeLeavesThroughItsExit) {
    const struct {
        const char* what;
        std::vector<u32> info;  // results of the card information requests in turn
        bool reports_card;      // a failing request still reports a formatted memory card
        std::vector<s16> answers;
        u32 format_result;
        u32 exit;
        u32 message;
        u8 confirmed;
        size_t info_sent, formats;
    } cases[] = {
        {"read at once", {}, false, {}, 0, 0x004FFDA4, 0, 0, 1, 0},
        {"read after two failures", {0x81010002, 0x81010002}, false, {}, 0, 0x004FFDA4, 0, 0, 3, 0},
        {"unreadable formatted card", {0x81010002, 0x81010002, 0x81010002}, true, {}, 0, 0x004FFDA8, 0, 0, 3, 0},
        {"declined", {0x81010002, 0x81010002, 0x81010002}, false, {1}, 0, 0x004FFDAC, 19, 7, 3, 0},
        {"formatted", {0x81010002, 0x81010002, 0x81010002}, false, {0}, 0, 0x004FFDC0, 5, 1, 4, 1},
        {"second request, class 6", {0x81010002, 0x81010002, 0x81010002, 0x8101002F}, false, {0}, 0, 0x004FFDC0, 5, 1, 4, 1},
        {"second request, class 12", {0x81010002, 0x81010002, 0x81010002, 0x81010013}, false, {0}, 0, 0x004FFDB4, 12, 7, 4, 0},
        {"second request, class 8", {0x81010002, 0x81010002, 0x81010002, 0x81010002}, false, {0}, 0, 0x004FFDB8, 6, 0, 4, 0},
        {"format failed", {0x81010002, 0x81010002, 0x81010002}, false, {0}, 0x81010002, 0x004FFDBC, 20, 7, 4, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        g_mc.inject[2].assign(c.info.begin(), c.info.end());
        g_mc.info_on_failure = c.reports_card;
        if (c.format_result) g_mc.inject[3] = {c.format_result};
        g_window_answers.assign(c.answers.begin(), c.answers.end());
        start(3, 1);
        run(3, 100, false);
        EXPECT_EQ(mode(), exit(c.exit)) << c.what;
        EXPECT_EQ(status(), c.message) << c.what;
        EXPECT_EQ(SaveFlow::creation_confirmed.get(ctx(), flow()), c.confirmed) << c.what;
        EXPECT_EQ(sent(2), c.info_sent) << c.what;
        EXPECT_EQ(sent(3), c.formats) << c.what;
        EXPECT_EQ(calls_to(0x002265B0).empty(), c.answers.empty()) << c.what;  // the question
        EXPECT_EQ(state(), 0u) << c.what;
    }
}

TEST_F(FormatFlowTest, AStatusZeroAlreadyShownSetsNoTimer) {
    start(3, 1);
    SaveFlow::status.set(ctx(), flow(), 0);
    call(ctx(), func_002D98E0, 0u, flow());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(SaveFlow::wait.get(ctx(), flow()), 0.0f);
    EXPECT_EQ(state(), 0x01u);
}

}  // namespace
}  // namespace save_data_test
