// The save-to-card flow against the fake card: a new save created and written, an existing save
// overwritten after the question, the player declining, a full card, and the failures of the
// directory, file and write requests; and the bytes of each save file.
#include "tests/guest/save_data/card_fixture.h"

namespace save_data_test {
namespace {

// Prepares recognisable source data for the three files and gives each exit its own number, so
// that a test can tell from the final mode which way the flow left.
class SaveToCardTest : public CardFlowTest {
protected:
    static constexpr u32 kPackage = 0x00668000, kTitle = 0x00677000;
    void SetUp() override {
        CardFlowTest::SetUp();
        for (u32 i = 0; i < 19; ++i) st<u16>(ctx(), 0x004FFD34 + 4 * i, (u16)(100 + i));
        // The icon model: entry 0 of the package, 1234 bytes.
        SaveFlow::package_offsets.set(ctx(), flow(), kPackage);
        // Offsets and base share one address here, so entry 0's offset is the package's first word
        // and the icon starts at kPackage + 0x40.
        SaveFlow::package_base.set(ctx(), flow(), kPackage);
        st<u32>(ctx(), kPackage, 0x40);
        // Multiplying by 3 runs through all 256 byte values before repeating, so a file written
        // from a slightly wrong address does not compare equal.
        for (u32 i = 0; i < 1234; ++i) st<u8>(ctx(), kPackage + 0x40 + i, (u8)(i * 3 + 1));
        put(kTitle, "BRINVALE SAVE");
        st<u32>(ctx(), 0x00411F20, kTitle);
        st<u16>(ctx(), 0x005000E4, 0);
        std::memcpy(g_ram + 0x004B29D8, "PS2D", 5);
        // The fill starts at 16 to keep out of the header: the magic is set on its own below, and
        // the checksum is left for the flow to compute.
        for (u32 i = 16; i < SaveData::size(); ++i) st<u8>(ctx(), 0x00539C20 + i, (u8)(i * 5));
        SaveData::magic.set(ctx(), 0x00539C20, SaveData::magic_value);
    }
    // Inverts the table filled in SetUp, whose halfwords lie 4 bytes apart: 0x004FFD7C is 72 bytes
    // in, entry 18, so its mode is 118.
    u16 exit(u32 address) { return (u16)(100 + (address - 0x004FFD34) / 4); }
    // The three files on the card as the flow must write them.
    void expect_written() {
        const auto& data = g_mc.files["SAVE1/SAVE1"];
        // The size is asserted before the bytes are compared, since memcmp would read past the end
        // of a shorter file.
        ASSERT_EQ(data.size(), SaveData::size());
        EXPECT_EQ(std::memcmp(data.data(), g_ram + 0x00539C20, data.size()), 0);
        // The file equals the live image, and the live image's checksum equals a fresh sum;
        // together they show that the checksum was stored before the data went out.
        EXPECT_EQ(SaveData::checksum.get(ctx(), 0x00539C20), save_data_checksum(ctx(), 0x00539C20));
        const auto& icon = g_mc.files["SAVE1/icon.sys"];
        ASSERT_EQ(icon.size(), 1234u);
        EXPECT_EQ(std::memcmp(icon.data(), g_ram + kPackage + 0x40, icon.size()), 0);
        const auto& desc = g_mc.files["SAVE1/desc.sys"];
        ASSERT_EQ(desc.size(), 964u);
        EXPECT_EQ(std::memcmp(desc.data(), "PS2D", 4), 0);
        EXPECT_STREQ((const char*)desc.data() + 192, "BRINVALE SAVE");
        EXPECT_STREQ((const char*)desc.data() + 324, "icon.sys");
        EXPECT_EQ(mode(), exit(0x004FFD7C));
        EXPECT_EQ(status(), 15u);
        EXPECT_EQ(SaveFlow::in_memory.get(ctx(), flow()), 1u);
    }
};

// The full path for a new save: the directory is made once, then each of the three files is
// created and written. Window answer 0 accepts; the table of outcomes below uses 1 to decline.
TEST_F(SaveToCardTest, AnEmptyCardGetsANewSaveAfterTheQuestion) {
    g_window_answers = {0};
    start(1, 1);
    run(1, 300, false);
    expect_written();
    EXPECT_EQ(messages().front(), 0u);
    EXPECT_NE(std::find(messages().begin(), messages().end(), 1u), messages().end());  // question 1
    EXPECT_EQ(sent(11), 1u);  // the directory
    EXPECT_EQ(sent(7), 3u);   // each file created
    EXPECT_EQ(sent(6), 3u);
    EXPECT_EQ(SaveFlow::creation_confirmed.get(ctx(), flow()), 0u);  // cleared by the room test
}

TEST_F(SaveToCardTest, AConfirmedCreationSkipsTheQuestion) {
    // Set before start, so the flag has to survive it to reach the point where the question would
    // be asked.
    SaveFlow::creation_confirmed.set(ctx(), flow(), 1);
    start(1, 1);
    run(1, 300, false);
    expect_written();
    // 0x002265B0 is called while a message window is built, so an empty list proves that none was.
    EXPECT_TRUE(calls_to(0x002265B0).empty());  // no window
}

// With all three files present at their right sizes the flow asks question 22 instead of 1, then
// sends three writes and no request to make a directory or a file.
TEST_F(SaveToCardTest, ACompleteSaveIsOverwrittenInPlaceAfterTheOverwriteQuestion) {
    intact_save();
    g_window_answers = {0};
    start(1, 1);
    std::vector<u16> seen = run(1, 300, false);
    expect_written();
    EXPECT_EQ(after(seen, 0x32), 0x31);
    EXPECT_NE(std::find(messages().begin(), messages().end(), 22u), messages().end());
    EXPECT_EQ(sent(11), 0u);
    EXPECT_EQ(sent(7), 0u);
    EXPECT_EQ(sent(6), 3u);
}

TEST_F(SaveToCardTest, AFileOfAnotherSizeLeadsToTheRoomTestAndReusesTheDirectory) {
    intact_save();
    // 99 bytes in place of 1234 make the save incomplete, so the flow asks the creation question,
    // not the overwrite one. expect_written then finds the icon at its full length again.
    g_mc.files["SAVE1/icon.sys"].resize(99);
    g_window_answers = {0};
    start(1, 1);
    run(1, 300, false);
    expect_written();
    EXPECT_NE(std::find(messages().begin(), messages().end(), 1u), messages().end());
    EXPECT_EQ(sent(11), 3u);  // refused as existing up to the limit, then accepted
    EXPECT_EQ(sent(7), 0u);   // every file was there
}

// Each row sets up one refusal or failure and names the exit slot and message it must end with.
// The error class can choose the exit as well: a failed file creation leaves by 0x004FFD6C for
// class 13 and by 0x004FFD70 for class 8.
TEST_F(SaveToCardTest, EachOutcomeLeavesThroughItsExit) {
    const struct {
        const char* what;
        bool save_there;
        s32 free_clusters;
        u32 failing;  // request failing every time (0: none)
        u32 result;
        s16 answer;
        u32 exit;
        u32 message;  // 0xFFFF: no message of its own
    } cases[] = {
        {"declined creating", false, 8000, 0, 0, 1, 0x004FFD58, 23},
        {"declined overwriting", true, 8000, 0, 0, 1, 0x004FFD74, 23},
        {"full card", false, 100, 0, 0, 0, 0x004FFD48, 13},
        {"card information, class 6", false, 8000, 2, 0x8101002F, 0, 0x004FFD34, 0},
        {"card information, class 12", false, 8000, 2, 0x81010013, 0, 0x004FFD38, 12},
        {"listing, class 6", false, 8000, 10, 0x8101002F, 0, 0x004FFD3C, 0},
        {"directory not created", false, 8000, 11, 0x81010017, 0, 0x004FFD5C, 14},
        {"directory not made current, class 13", false, 8000, 12, 0x81010017, 0, 0x004FFD64, 13},
        {"file not created, class 13", false, 8000, 7, 0x81010017, 0, 0x004FFD6C, 13},
        {"file not created, class 8", false, 8000, 7, 0x81010002, 0, 0x004FFD70, 14},
        {"write failing, class 13", true, 8000, 6, 0x81010017, 0, 0x004FFD78, 13},
        {"write failing, class 8", true, 8000, 6, 0x81010002, 0, 0x004FFD78, 14},
    };
    for (const auto& c : cases) {
        // gtest runs SetUp once per test, not per row, so it is repeated here; otherwise a row
        // would start from the state the last one left.
        SetUp();
        if (c.save_there) intact_save();
        g_mc.free_clusters = c.free_clusters;
        // Ten failures are more than the three tries the flow makes at most, so no retry can reach
        // a success.
        if (c.failing) g_mc.inject[c.failing].assign(10, c.result);
        g_window_answers = {c.answer};
        start(1, 1);
        run(1, 300, false);
        EXPECT_EQ(mode(), exit(c.exit)) << c.what;
        // Both write failures share exit 0x004FFD78, so only the message, 13 or 14, tells them
        // apart.
        EXPECT_EQ(status(), c.message) << c.what;
        // Only a finished save sets in_memory to 1; declining, a full card and every failure must
        // leave it 0.
        EXPECT_EQ(SaveFlow::in_memory.get(ctx(), flow()), 0u) << c.what;
    }
}

TEST_F(SaveToCardTest, RetriesRepeatARequestToTheLimitButNotTheWritePassLookUpOrCreate) {
    const struct {
        u32 request;
        size_t tries;
    } cases[] = {{2, 3}, {11, 3}, {12, 3}, {6, 3}, {7, 1}};
    for (const auto& c : cases) {
        SetUp();
        g_mc.inject[c.request].assign(10, 0x81010017);
        // Skips the creation question, so no window answer has to be scripted. It must follow
        // SetUp, which zeroes the flow.
        SaveFlow::creation_confirmed.set(ctx(), flow(), 1);
        start(1, 1);
        run(1, 300, false);
        // With ten failures queued, the count is the flow's own limit and not the queue's: three
        // for most requests, one for creating a file.
        EXPECT_EQ(sent(c.request), c.tries) << c.request;
    }
}

// The function returns a file's address and stores its size through the second argument. File 3
// does not exist: it must answer 0 and leave the size word as it was, which the marker 0xABCD
// shows.
TEST_F(SaveToCardTest, TheFileSourceGivesEachFilesBytesAndSize) {
    const u32 size_word = 0x00679000;
    const struct {
        u16 file;
        u32 address;
        u32 size;
    } cases[] = {{0, 0x00539C20, 3496}, {1, kPackage + 0x40, 1234}, {2, flow() + 60, 964}, {3, 0, 0xABCD}};
    for (const auto& c : cases) {
        st<u32>(ctx(), size_word, 0xABCD);
        // Zeroed for each row, so a nonzero value afterwards means this very call computed the
        // sum; only file 0, the save data, may do so.
        SaveData::checksum.set(ctx(), 0x00539C20, 0);
        SaveFlow::file_written.set(ctx(), flow(), c.file);
        EXPECT_EQ(call(ctx(), func_002D9610, 0u, flow(), size_word), c.address) << c.file;
        EXPECT_EQ(ld<u32>(ctx(), size_word), c.size) << c.file;
        EXPECT_EQ(SaveData::checksum.get(ctx(), 0x00539C20) != 0, c.file == 0) << c.file;
    }
    // The icon description's lights: the same direction and colour three times, and the ambient.
    u32 d = flow() + 60;
    // Reads the description that the row for file 2 left at flow() + 60. Directions start at 80
    // and colours at 128, each three groups of 16 bytes, which puts the ambient at 128 + 48 = 176.
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(ld_f(ctx(), d + 80 + 16 * i + 8), -1.0f);
        EXPECT_EQ(ld_f(ctx(), d + 128 + 16 * i), 0.4f);
    }
    EXPECT_EQ(ld_f(ctx(), d + 176 + 8), 0.5f);
}

TEST_F(SaveToCardTest, AStateOutsideTheTableChangesNothing) {
    start(1, 1, 0x55);
    // A copy of the whole flow is taken because the call works on guest memory in place; comparing
    // every byte also catches a write to a field that no other check names.
    std::vector<u8> before(g_ram + flow(), g_ram + flow() + SaveFlow::size);
    // Called directly and not through the run step, whose wait countdown could change the flow by
    // itself.
    call(ctx(), func_002D98E0, 0u, flow());
    EXPECT_EQ(std::memcmp(before.data(), g_ram + flow(), SaveFlow::size), 0);
}

}  // namespace
}  // namespace save_data_test
