// The save-data load flow against the fake card: a verified save replaces the image, a rejected
// one leaves it, and each failure shows its message and hands over to its flow.
#include "tests/guest/save_data/card_fixture.h"

namespace save_data_test {
namespace {

// Keeps a save that passes verification in image and fills the live image with a different
// pattern, so a test can tell whether the load replaced it. SetUp does not put image on the card;
// a test that needs it there calls put_on_card.
class LoadFlowTest : public CardFlowTest {
protected:
    void SetUp() override {
        CardFlowTest::SetUp();
        // Gives the nine hand-over constants, four bytes apart, the distinct values 80 to 88, so
        // the final mode shows which one the flow read: 87 comes from 0x004FFD80 + 28.
        for (u32 i = 0; i < 9; ++i) st<u16>(ctx(), 0x004FFD80 + 4 * i, (u16)(80 + i));
        h.add(0x002C5320, logged<0x002C5320>, "options check");
        h.add(0x002BE060, logged<0x002BE060>, "progress count");
        g_default[0x002C5320] = 1;
        g_default[0x002BE060] = 10;
        intact_save();
        valid_image(image);
        std::memset(g_ram + 0x00539C20, 0x5A, SaveData::size());  // the live image before the load
    }
    // A save the verification accepts: magic, options, progress 9 of 10 and its checksum.
    void valid_image(std::vector<u8>& img) {
        img.assign(SaveData::size(), 0);
        // Starts at 16 to leave the header zero for the magic and the checksum. The pattern
        // differs from the 0x5A of the live image where the tests look: byte 200 is 1400 modulo
        // 256, or 0x78.
        for (u32 i = 16; i < img.size(); ++i) img[i] = (u8)(i * 7);
        std::memcpy(&img[0], "CMXG", 4);  // the magic 0x47584D43, stored little-endian
        // Progress 9 is the highest value that passes with the default count of 10, because
        // progress equal to the count is rejected.
        img[334] = 9;
        img[335] = 0;
        // Sealing comes last, since a covered byte changed afterwards would no longer match the
        // checksum.
        seal(img);
    }
    // The checksum routine reads guest memory, so the image is first copied to a scratch area
    // there. The sum goes to offset 4, which is zero at the first sealing and holds the old sum at
    // a second one; the result can match only because the sum does not depend on those four bytes.
    void seal(std::vector<u8>& img) {
        std::memcpy(g_ram + 0x00690000, img.data(), img.size());
        u32 sum = save_data_checksum(ctx(), 0x00690000);
        std::memcpy(&img[4], &sum, 4);
    }
    void put_on_card(const std::vector<u8>& img) { g_mc.files["SAVE1/SAVE1"] = img; }
    bool live_is(const std::vector<u8>& img) { return std::memcmp(g_ram + 0x00539C20, img.data(), img.size()) == 0; }
    std::vector<u8> image;
};

TEST_F(LoadFlowTest, AVerifiedSaveReplacesTheImageInBothModes) {
    for (u16 m : {0, 2}) {
        SetUp();
        put_on_card(image);
        start(m, 0);
        std::vector<u16> seen = run(m);
        // The requests follow the state groups: card information in 0x00 and 0x01, listing in 0x10
        // and 0x11, change of directory in 0x20 and 0x21, look-ups in the 0x30 group. From 0x40 on
        // the buffer is allocated, the save is read and then verified. 0x32 appears three times,
        // once per file.
        EXPECT_EQ(seen, (std::vector<u16>{0x00, 0x01, 0x10, 0x11, 0x20, 0x21, 0x30, 0x32, 0x31, 0x32, 0x31, 0x32, 0x40,
                                          0x41, 0x42, 0x50, 0x00}))
            << m;
        EXPECT_TRUE(live_is(image)) << m;
        EXPECT_EQ(SaveFlow::in_memory.get(ctx(), flow()), 1u);
        EXPECT_EQ(status(), 17u);
        EXPECT_EQ(mode(), 87u);
        // The field is cleared by the end, and the last call to 0x001004B0 below receives the
        // address it held, so the buffer does not outlive the load.
        EXPECT_EQ(SaveFlow::buffer.get(ctx(), flow()), 0u);
        ASSERT_EQ(calls_to(0x00100530).size(), 1u);
        EXPECT_EQ(calls_to(0x00100530)[0].a[0], 4096u);
        EXPECT_EQ(calls_to(0x001004B0).back().a[0], 0x00700000u);  // the buffer: the fake heap's first block
        EXPECT_EQ(messages(), (std::vector<u32>{0, 4, 17}));
        EXPECT_EQ(g_mc.cwd, "SAVE1");
    }
}

TEST_F(LoadFlowTest, TheVerificationRejectsADamagedSaveAndLeavesTheImage) {
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas in the rows capture nothing.
        void (*spoil)(std::vector<u8>&);
        u32 options, count;
        bool loaded;
    } cases[] = {
        {"wrong checksum", [](std::vector<u8>& i) { i[100] ^= 1; }, 1, 10, false},
        {"uncovered last byte changed", [](std::vector<u8>& i) { i[i.size() - 1] ^= 0xFF; }, 1, 10, true},
        {"wrong magic", [](std::vector<u8>& i) { i[0] = 'X'; }, 1, 10, false},
        {"options refused", [](std::vector<u8>&) {}, 0x100, 10, false},
        {"progress at the count", [](std::vector<u8>&) {}, 1, 9, false},
        {"progress one below", [](std::vector<u8>&) {}, 1, 10, true},
    };
    for (const auto& c : cases) {
        SetUp();
        // The copy has to follow SetUp, which rebuilds image. Spoiling a copy leaves the checksum
        // as it was, so a changed byte that the sum covers is noticed.
        std::vector<u8> img = image;
        c.spoil(img);
        if (img[0] == 'X') seal(img);  // only the magic is wrong
        put_on_card(img);
        // Set after SetUp, which would put the accepting defaults back. The value 0x100 counts as
        // a refusal although it is not zero, as its low byte is.
        g_default[0x002C5320] = c.options;
        g_default[0x002BE060] = c.count;
        start(0, 0);
        run(0);
        // For the uncovered last byte this compares with the changed copy, so the altered byte is
        // loaded along with the rest.
        EXPECT_EQ(live_is(img), c.loaded) << c.what;
        if (!c.loaded) {
            // A mismatch alone would also fit a partly copied image; this byte must still hold the
            // old fill, where the save has 0x78.
            EXPECT_EQ(g_ram[0x00539C20 + 200], 0x5A) << c.what;
        }
        EXPECT_EQ(status(), c.loaded ? 17u : 10u) << c.what;
        EXPECT_EQ(SaveFlow::in_memory.get(ctx(), flow()), c.loaded ? 1u : 0u) << c.what;
        // A rejected save leaves through the same mode as a loaded one; the status and in_memory
        // tell them apart.
        EXPECT_EQ(mode(), 87u) << c.what;
        EXPECT_EQ(SaveFlow::buffer.get(ctx(), flow()), 0u) << c.what;
    }
}

TEST_F(LoadFlowTest, EachFailureShowsItsMessageAndHandsOverToItsFlow) {
    const struct {
        const char* what;
        u32 request;  // failing at every try (0: none)
        u32 result;
        s32 free_clusters;
        u32 message;
        u16 mode;
        u32 tries;
    } cases[] = {
        {"card information, class 12", 2, 0x81010013, 8000, 12, 80, 3},
        {"card information, class 6", 2, 0x8101002F, 8000, 8, 80, 3},
        // The failed request left the card's fields cleared, so the room test fails.
        {"card information, class 8", 2, 0x81010002, 8000, 13, 80, 3},
        {"card information, class 9", 2, 0x81019001, 8000, 16, 80, 3},
        {"listing, class 12", 10, 0x81010013, 8000, 12, 82, 3},
        {"listing, class 8", 10, 0x81010002, 8000, 8, 82, 3},
        {"listing, class 8, full card", 10, 0x81010002, 100, 13, 82, 3},
        {"change of directory, class 8", 12, 0x81010002, 8000, 8, 83, 3},
        {"change of directory, class 9", 12, 0x81019001, 8000, 16, 83, 3},
        {"look-up, class 8", 14, 0x81010002, 8000, 10, 85, 3},
        {"look-up, class 12", 14, 0x81010013, 8000, 12, 85, 3},
        {"read", 5, 0x81010002, 8000, 10, 86, 3},
    };
    for (const auto& c : cases) {
        SetUp();
        put_on_card(image);
        g_mc.free_clusters = c.free_clusters;
        // Ten failures are more than the three tries allowed, so a try past the limit would fail
        // as well and show in the count.
        g_mc.inject[c.request].assign(10, c.result);
        start(0, 0);
        run(0, 200, false);
        // The mode depends on the request that failed and the message on the error class and the
        // free room: class 8 at the listing gives message 8 with room and 13 without, both in mode
        // 82.
        EXPECT_EQ(mode(), c.mode) << c.what;
        EXPECT_EQ(status(), c.message) << c.what;
        EXPECT_EQ((u32)std::count(g_mc.sent.begin(), g_mc.sent.end(), c.request), c.tries) << c.what;
        EXPECT_TRUE(live_is(std::vector<u8>(SaveData::size(), 0x5A))) << c.what;
        // This matters most in the read row, where the buffer has already been allocated when the
        // failure comes.
        EXPECT_EQ(SaveFlow::buffer.get(ctx(), flow()), 0u) << c.what;
    }
}

TEST_F(LoadFlowTest, ClassesElevenAndTwentyFourStartTheLoadOverWithoutHandingOver) {
    for (u32 result : {0x81010016u, 0x81019003u}) {
        SetUp();
        put_on_card(image);
        // Three failures use up the tries of the first pass, so the pass after the restart can
        // change directory.
        g_mc.inject[12] = {result, result, result};  // then the change of directory succeeds
        start(0, 0);
        std::vector<u16> seen = run(0);
        const u16 over[2] = {0x21, 0x00};
        EXPECT_NE(std::search(seen.begin(), seen.end(), std::begin(over), std::end(over)), seen.end()) << std::hex << result;
        EXPECT_EQ(mode(), 0u);  // started over, no hand-over yet
        // Goes on from where the first run stopped, now through to the hand-over.
        seen = run(0, 200, false);
        EXPECT_EQ(mode(), 87u);
        EXPECT_TRUE(live_is(image));
    }
}

TEST_F(LoadFlowTest, AMissingDirectoryOrAWrongSizeHandsOver) {
    const struct {
        const char* what;
        bool dir;
        s32 free_clusters;
        u32 message;
        u16 mode;
    } cases[] = {{"no directory", false, 8000, 8, 81}, {"no directory, full card", false, 100, 13, 81},
                 {"wrong size", true, 8000, 10, 84}};
    for (const auto& c : cases) {
        SetUp();
        if (!c.dir) g_mc.dirs.clear();
        // A wrong size has its own exit, 84, apart from the 85 of a look-up that fails; likewise a
        // missing directory leaves through 81 and a failed listing through 82.
        if (c.dir) g_mc.files["SAVE1/icon.sys"].resize(10);
        g_mc.free_clusters = c.free_clusters;
        start(0, 0);
        run(0);
        EXPECT_EQ(mode(), c.mode) << c.what;
        EXPECT_EQ(status(), c.message) << c.what;
        EXPECT_EQ(SaveFlow::in_memory.get(ctx(), flow()), 0u) << c.what;
    }
}

TEST_F(LoadFlowTest, TheQuestionOfAMenuStartLeadsIntoTheLoadOrHandsOver) {
    for (s16 answer : {0, 1}) {
        SetUp();
        put_on_card(image);
        g_window_answers = {answer};
        start(0, 2, 0x60);
        // Five frames take in the question and its answer but end before the load could finish, so
        // mode 0 can still be seen after answer 0.
        std::vector<u16> seen = run(0, 5);
        ASSERT_GE(calls_to(0x002265B0).size(), 1u);
        if (answer == 0) {
            EXPECT_EQ(after(seen, 0x61), 0x00);
            EXPECT_EQ(mode(), 0u);
        } else {
            EXPECT_EQ(status(), 26u);
            EXPECT_EQ(mode(), 88u);
        }
        EXPECT_EQ(messages().front(), 25u);
    }
}

TEST_F(LoadFlowTest, AStatusFourAlreadyShownAllocatesTheBufferAtOnce) {
    put_on_card(image);
    start(0, 0, 0x40);
    // With message 4 already up the flow neither shows it again nor waits, so a single frame
    // allocates the buffer and reaches 0x41.
    SaveFlow::status.set(ctx(), flow(), 4);
    call(ctx(), func_002D98E0, 0u, flow());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(SaveFlow::wait.get(ctx(), flow()), 0.0f);
    EXPECT_NE(SaveFlow::buffer.get(ctx(), flow()), 0u);
    EXPECT_EQ(state(), 0x41u);
}

}  // namespace
}  // namespace save_data_test
