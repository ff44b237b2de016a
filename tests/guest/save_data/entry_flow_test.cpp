// The memory-card entry and exit flow against the fake card: the question, the checks of the
// card, the save directory and its files, the hand-overs by outcome and error class, the retries,
// and the exit with the bonus entries.
#include "tests/guest/save_data/card_fixture.h"

namespace save_data_test {
namespace {

using State = std::vector<u16>;

// Adds nothing to the card fixture. The cases share its fake card, queued window answers and call
// log, so a test that loops over rows has to put these back itself before each row.
class EntryFlowTest : public CardFlowTest {};

TEST_F(EntryFlowTest, WithNoCardUseTheTaskEndsWithoutAQuestionOrARequest) {
    start(4, 2);
    EXPECT_EQ(run(4), (State{0x00, 0x10, 0x60, 0x70, 0x71}));
    // Step 2 marks the end of the task; the exit test below loops until it sees the same value.
    EXPECT_EQ(SaveFlow::step.get(ctx(), flow()), 2u);
    EXPECT_TRUE(g_mc.sent.empty());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(calls_to(slot(1, 376)).size(), 1u);  // the caption closes once
}

TEST_F(EntryFlowTest, AnIntactSaveIsCheckedAndHandedToTheLoadFlow) {
    intact_save();
    g_window_answers = {1};  // use the card
    start(4, 0);
    // Request 2 (card information) belongs to 0x20 and 0x21, request 10 (the listing) to 0x30 and
    // 0x31, and request 14 (a look-up) to the 0x40 group. 0x42 comes up three times because three
    // files are looked up, which is also why file_tested ends at 3. The closing 0x00 is the state
    // reset by the hand-over to mode 0.
    EXPECT_EQ(run(4), (State{0x00, 0x10, 0x11, 0x20, 0x21, 0x30, 0x31, 0x40, 0x42, 0x41, 0x42, 0x41, 0x42, 0x00}));
    EXPECT_EQ(mode(), 0u);
    EXPECT_EQ(SaveFlow::previous_mode.get(ctx(), flow()), 4u);
    EXPECT_EQ(SaveFlow::file_tested.get(ctx(), flow()), 3u);
    EXPECT_EQ(SaveFlow::retries.get(ctx(), flow()), 0u);
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(messages(), (std::vector<u32>{18, 0}));
    EXPECT_EQ(g_mc.sent, (std::vector<u32>{2, 10, 14, 14, 14}));
    EXPECT_EQ(calls_to(0x001B5FF0).size(), 1u);
    EXPECT_EQ(calls_to(0x001B5FF0)[0].a[1], 2u);
}

TEST_F(EntryFlowTest, TheSaveOperationAsksAndHandsOverWithoutCheckingTheCard) {
    g_window_answers = {1};
    start(4, 1);
    run(4);
    EXPECT_EQ(mode(), 1u);
    EXPECT_TRUE(g_mc.sent.empty());
    // Operation 1 asks with message 21 where a load asks with 18, and the hand-over to mode 1
    // follows the answer with no request to the card.
    EXPECT_EQ(messages(), (std::vector<u32>{21}));
}

TEST_F(EntryFlowTest, AFullCardLeftFromAnEarlierPassSkipsTheQuestionOfASave) {
    start(4, 1);
    // 13 is the full-card message. Found in the status at the start, it makes the flow show 23 and
    // leave; no window answer is queued because no question is put.
    SaveFlow::status.set(ctx(), flow(), 13);
    run(4);
    EXPECT_EQ(messages(), (std::vector<u32>{23}));
    EXPECT_EQ(mode(), 50u);  // the first step constant
}

TEST_F(EntryFlowTest, AMissingOrDamagedSaveLeadsToTheQuestionOrToTheFullCardMessage) {
    const struct {
        const char* what;
        bool dir, damaged;
        s32 free_clusters;
        // The meaning of an answer depends on its question: here 0 creates the save and 1
        // declines, while at the first question 1 means to use the card.
        s16 answer;  // to question 1
        u16 mode;    // handed over to (4: still here, started over)
        u32 last_message;
        u8 confirmed;
    } cases[] = {
        {"no directory, room, create", false, false, 8000, 0, 55, 1, 1},
        {"no directory, room, do not create", false, false, 8000, 1, 56, 1, 0},
        {"no directory, full card", false, false, 100, 0, 4, 13, 0},
        {"damaged file, room", true, true, 8000, 1, 56, 1, 0},
        {"damaged file, full card", true, true, 100, 0, 52, 13, 0},
    };
    for (const auto& c : cases) {
        // The framework runs SetUp once per test, not per row, so each row calls it again to get a
        // fresh card, answer queue and flow.
        SetUp();
        if (c.dir) intact_save();
        // Cutting the file to 900 bytes gives it a wrong size while the directory is still found.
        // This must follow intact_save, which puts the files on the card.
        if (c.damaged) g_mc.files["SAVE1/desc.sys"].resize(900);
        // 8000 clusters pass the room test and 100 fail it, which decides between question 1 and
        // message 13.
        g_mc.free_clusters = c.free_clusters;
        g_window_answers = {1, c.answer};
        start(4, 0);
        run(4);
        EXPECT_EQ(mode(), c.mode) << c.what;
        EXPECT_EQ(state(), 0u) << c.what;
        // back() on an empty vector is undefined, so an empty message list has to stop the test
        // here.
        ASSERT_FALSE(messages().empty()) << c.what;
        EXPECT_EQ(messages().back(), c.last_message) << c.what;
        EXPECT_EQ(SaveFlow::creation_confirmed.get(ctx(), flow()), c.confirmed) << c.what;
    }
}

TEST_F(EntryFlowTest, ACardInformationFailureIsDecidedByItsErrorClass) {
    const struct {
        u32 result;
        u16 next;  // the state after 0x21 (0: start over or hand-over)
        u16 mode;
        std::vector<u32> messages;
    } cases[] = {
        {0x8101002F, 0x50, 4, {18, 0, 1}},  // class 6: question 1
        {0x8101005A, 0x00, 4, {18, 0, 10}},  // class 10
        {0x81019003, 0x00, 51, {18, 0}},     // class 24: handed over
        {0x81010016, 0x00, 4, {18, 0, 12}},  // class 11
        {0x81010002, 0x00, 4, {18, 0, 12}},  // class 8
    };
    for (const auto& c : cases) {
        SetUp();
        g_window_answers = {1};
        // One failure is enough: the entry flow acts on the first failed card information, unlike
        // a look-up, which it tries three times. The single 2 in the sent list below shows this.
        g_mc.inject[2] = {c.result};
        start(4, 0);
        std::vector<u16> seen = run(4, 30);
        EXPECT_EQ(after(seen, 0x21), c.next) << std::hex << c.result;
        EXPECT_EQ(mode(), c.mode) << std::hex << c.result;
        EXPECT_EQ(messages(), c.messages) << std::hex << c.result;
        EXPECT_EQ(g_mc.sent, (std::vector<u32>{2})) << std::hex << c.result;  // no retry
    }
}

TEST_F(EntryFlowTest, AFailingLookUpIsRetriedToTheLimitThenDecidedByItsClass) {
    const struct {
        u32 result;
        u16 mode;
        u16 state;
    } cases[] = {
        {0x81010013, 53, 0x00},  // class 12: handed over
        {0x81010016, 0, 0x20},   // class 11: the card again, then the load
        {0x81019003, 0, 0x20},   // class 24
        {0x81010002, 4, 0x50},   // class 8, room: question 1
    };
    for (const auto& c : cases) {
        SetUp();
        intact_save();
        g_window_answers = {1};
        // Three failures are queued, as many as the limit allows tries, so look-ups after a fresh
        // start no longer meet an injected error.
        g_mc.inject[14] = {c.result, c.result, c.result};
        start(4, 0);
        std::vector<u16> seen = run(4, 40);
        const u16 outcome[2] = {0x42, c.state};
        // 0x42 can come up once per look-up, so the search accepts the pair anywhere in the path:
        // 0x42 followed directly by the state that the error class leads to.
        auto at = std::search(seen.begin(), seen.end(), std::begin(outcome), std::end(outcome));
        EXPECT_NE(at, seen.end()) << std::hex << c.result;
        // Three look-ups of file 0, the first and two retries, the limit being 3, then the outcome.
        ASSERT_GE(g_mc.sent.size(), 5u);
        EXPECT_EQ(std::vector<u32>(g_mc.sent.begin(), g_mc.sent.begin() + 5), (std::vector<u32>{2, 10, 14, 14, 14}));
        if (c.state == 0x20) {
            EXPECT_EQ(g_mc.sent[5], 2u) << std::hex << c.result;  // the card again
        }
        if (c.mode == 53) {
            EXPECT_EQ(messages().back(), 12u);
        }
    }
}

TEST_F(EntryFlowTest, ARefusedRequestIsSentAgainOnTheNextFrameWithoutCounting) {
    intact_save();
    g_window_answers = {1};
    start(4, 0);
    // Five frames cover the question and stop in 0x20, before the card information request has
    // gone out.
    run(4, 5);  // to the card information
    ASSERT_EQ(state(), 0x20);
    // The next two requests are refused. Each frame then stays in 0x20 and nothing enters the sent
    // list; the third frame gets through and moves to 0x21. The retry count stays 0 because it
    // counts failed requests, not refused ones.
    g_mc.refuse = 2;
    call(ctx(), func_002D98E0, 0u, flow());
    call(ctx(), func_002D98E0, 0u, flow());
    EXPECT_EQ(state(), 0x20);
    EXPECT_TRUE(g_mc.sent.empty());
    call(ctx(), func_002D98E0, 0u, flow());
    EXPECT_EQ(state(), 0x21);
    EXPECT_EQ(SaveFlow::retries.get(ctx(), flow()), 0u);
    run(4);
    EXPECT_EQ(mode(), 0u);
}

TEST_F(EntryFlowTest, TheExitGrantsTheBonusEntriesWhenTheBonusSaveIsOnTheCard) {
    add_logged<0x0013A040>("task constructor");
    add_logged<0x0013A470>("add child");
    // Puts a logged function at offset 44 of the child's vtable, so the deletion of the child can
    // be counted.
    st<u32>(ctx(), 0x004E03F0 + 44, slot(3, 44));
    h.add(slot(3, 44), logged<slot(3, 44)>, "child deleted");
    const struct {
        const char* what;
        bool bonus_dir, already_granted, no_heap;
        std::vector<u16> states;
        bool child;
    } cases[] = {
        {"granted now", true, false, false, {0x00, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x70, 0x71}, true},
        {"granted earlier", true, true, false, {0x00, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x70, 0x71}, false},
        {"no bonus save", false, false, false, {0x00, 0x60, 0x61, 0x62, 0x63, 0x64, 0x70, 0x71}, false},
        {"no room for the task", true, false, true, {0x00, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x70, 0x71}, false},
    };
    for (const auto& c : cases) {
        // This loop does not call SetUp; it resets by hand the log, the card, the save image and
        // the flow fields that an earlier row changed.
        g_log.clear();
        g_mc = FakeMemcard{};
        std::memset(g_ram + 0x00539C20, 0, SaveData::size());
        if (c.bonus_dir) g_mc.dirs.insert("/BONUS");
        // Entry e has its flag byte 16 + e bytes into the save image: entry 12 is at 0x00539C3C,
        // 28 bytes after 0x00539C20. Entries 10 to 14 are the bonus entries.
        if (c.already_granted)
            for (u32 e = 10; e <= 14; ++e) st<u8>(ctx(), 0x00539C30 + e, UnlockFlags::unlocked);
        // With no memory for the child the flow goes from 0x67 to 0x70 and skips 0x68, yet the
        // entries are still granted.
        if (c.no_heap) g_answers[0x00100670] = {0};
        // With a save in memory, state 0x00 leads to the exit at 0x60 instead of the card question
        // at 0x10.
        SaveFlow::in_memory.set(ctx(), flow(), 1);
        SaveFlow::caption_closing.set(ctx(), flow(), 0);
        start(4, 0);
        // The child ends in the frame after it was added.
        std::vector<u16> seen;
        for (int i = 0; i < 60 && SaveFlow::step.get(ctx(), flow()) != 2; ++i) {
            u16 s = state();
            if (seen.empty() || seen.back() != s) seen.push_back(s);
            // Nothing runs the child in this test, so it is marked as ended by hand; the flow can
            // then delete it and leave 0x68.
            if (u32 child = SaveFlow::child.get(ctx(), flow())) Task::state.set(ctx(), child, Task::ended);
            call(ctx(), func_002D98E0, 0u, flow());
        }
        seen.push_back(state());
        // The state pushed after the loop may equal the last one recorded, so neighbouring
        // duplicates are dropped before the comparison.
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        EXPECT_EQ(seen, c.states) << c.what;
        EXPECT_EQ(SaveFlow::step.get(ctx(), flow()), 2u) << c.what;
        EXPECT_EQ(calls_to(0x0013A470).size(), c.child ? 1u : 0u) << c.what;
        EXPECT_EQ(calls_to(slot(3, 44)).size(), c.child ? 1u : 0u) << c.what;
        EXPECT_EQ(SaveFlow::child.get(ctx(), flow()), 0u);
        EXPECT_EQ(calls_to(slot(1, 376)).size(), 1u) << c.what;  // the caption is closed once
        bool granted = c.bonus_dir && !c.already_granted;
        EXPECT_EQ(ld<u8>(ctx(), 0x00539C30 + 12) & UnlockFlags::unlocked, c.bonus_dir ? 1 : 0) << c.what;
        // One call is made in every row, and granting the entries adds a second.
        EXPECT_EQ(calls_to(0x001B5FF0).size(), granted ? 2u : 1u) << c.what;
        if (c.child) {
            u32 child = calls_to(0x0013A470)[0].a[1];
            EXPECT_EQ(calls_to(0x0013A040)[0].a[1], 1536u);
            EXPECT_EQ(Task::vtable.get(ctx(), child), 0x004E03F0u);
            // The word at offset 36 is a second table address, 20 bytes after the start of the
            // vtable.
            EXPECT_EQ(ld<u32>(ctx(), child + 36), 0x004E0404u);
        }
    }
}

}  // namespace
}  // namespace save_data_test
