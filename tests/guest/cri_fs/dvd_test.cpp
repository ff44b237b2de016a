// The DVD device through cvFs: open by the file-list table, a sector-address name, the whole-disc
// name or the CD search; reads through the drive request block to completion by the server
// passes; seek, stop, synchronous reads; the file-list table from a text and from a list file,
// with hostile lists; paths and the root directory.
#include "tests/guest/cri_fs/cri_fixture.h"

namespace {

using namespace guest;
using namespace cri_test;

constexpr u32 NAMES = 0x00570000, BUFFER = 0x00600000, AREA = 0x00540000;

class DvdTest : public CriTest {
protected:
    void SetUp() override {
        CriTest::SetUp();
        // The device's interface table, as the guest data has it.
        const std::pair<u32, u32> slots[] = {{0, 0x0025E6E8},  {4, 0x0025E760},  {8, 0x0025E878},  {16, 0x0025E990},
                                             {20, 0x0025EB08}, {24, 0x0025EB60}, {28, 0x0025EBF8}, {32, 0x0025EC30},
                                             {40, 0x0025EDD8}, {44, 0x0025EEC0}, {48, 0x0025EEF8}, {56, 0x0025EF00},
                                             {96, 0x0025F088}};
        for (auto [slot, fn] : slots) st<u32>(ctx(), k_dvd_interface + slot, fn);
        for (u32 m = 0x004ACD78; m <= 0x004AD0E8; m += 8) put_message(m);
        for (u32 m = 0x004ABB90; m <= 0x004ABC30; m += 8) put_message(m);
        put_string(0x004ACF60, "\\");
        put_string(0x004ACF68, ";1");
        put_string(0x004AD030, "WHOLEDISC");
        put_string(0x004ACF70, "host");
        run(func_0025B940, 0x00090000u, 0u);
        put_string(NAMES, "DVD");
        guest::call(ctx(), cvFsAddDev, 0, NAMES, 0x0025E518u, 0u);
        guest::call(ctx(), cvFsSetDefDev, 0, NAMES);
        g.sectors.assign(2048 * 64, 0);
        for (size_t i = 0; i < g.sectors.size(); ++i) g.sectors[i] = (u8)(i / 2048);
        g.disc["\\BGM\\A.ADX;1"] = {5, 5000};
        g.disc["\\B;1"] = {9, 2048};
    }
    u32 name(const std::string& s) {
        put_string(NAMES + 0x100 + next_, s);
        u32 a = NAMES + 0x100 + next_;
        next_ += (u32)s.size() + 16;
        return a;
    }
    u32 open(const std::string& path) { return guest::call(ctx(), cvFsOpen, 0, name(path), 0u, 0u); }
    u32 dev(u32 h) { return CvFsHandle::file.get(ctx(), h); }
    u32 next_ = 0;
};

TEST_F(DvdTest, AFileOpensThroughTheCdSearchAndReadsToCompletion) {
    u32 h = open("bgm/a.adx");
    ASSERT_NE(h, 0u);
    u32 d = dev(h);
    EXPECT_EQ(d, DvdFileHandle::pool + 39 * DvdFileHandle::size);  // the highest free record
    EXPECT_EQ(DvdFileHandle::resolved.get(ctx(), d), 0);
    EXPECT_EQ(DvdFileHandle::bytes.get(ctx(), d), 5000u);
    EXPECT_EQ(DvdFileHandle::sectors.get(ctx(), d), 3u);
    EXPECT_EQ(get_string(k_dvd_path), "\\BGM\\A.ADX;1");
    EXPECT_EQ(guest::call(ctx(), cvFsSeek, 0, h, 0u, 2u), 3u);
    EXPECT_EQ(guest::call(ctx(), cvFsTell, 0, h), 3u);
    guest::call(ctx(), cvFsSeek, 0, h, 0u, 0u);

    EXPECT_EQ(guest::call(ctx(), cvFsReqRd, 0, h, 10u, BUFFER), 3u);
    EXPECT_EQ(guest::call(ctx(), cvFsGetStat, 0, h), 2u);
    EXPECT_EQ(guest::call(ctx(), cvFsReqRd, 0, h, 10u, BUFFER), 0u);  // busy
    run(func_0025ADB0);  // the device's pass: the block is only requested yet
    EXPECT_EQ(guest::call(ctx(), cvFsGetStat, 0, h), 2u);
    run(func_0025CCA8);  // the drive layer's pass reads
    run(func_0025ADB0);
    EXPECT_EQ(guest::call(ctx(), cvFsGetStat, 0, h), 1u);
    EXPECT_EQ(guest::call(ctx(), cvFsGetNumTr, 0, h), 3u * 2048);
    EXPECT_EQ(guest::call(ctx(), cvFsTell, 0, h), 3u);
    for (u32 s = 0; s < 3; ++s) EXPECT_EQ(ld<u8>(ctx(), BUFFER + 2048 * s + 100), 5 + s);
    EXPECT_EQ(DriveRequestBlock::taken.get(ctx(), DriveRequestBlock::address), 0);  // released
    // At the end of the file the request goes out for 0 sectors.
    EXPECT_EQ(guest::call(ctx(), cvFsReqRd, 0, h, 10u, BUFFER), 0u);
    guest::call(ctx(), cvFsClose, 0, h);
    EXPECT_EQ(DvdFileHandle::in_use.get(ctx(), d), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(DvdTest, NamesResolveWithoutTheDiscFromTheListSectorNamesAndTheWholeDisc) {
    u32 text = name("bgm/a.adx\r\nB\r\n");
    EXPECT_EQ(run(func_0025FC20, text, 14u, AREA, 400u, 23u), 2u * 24 + 12 * 8);
    size_t searches = count_calls(CD_SEARCH);
    u32 h = open("BGM\\A.ADX");
    EXPECT_EQ(count_calls(CD_SEARCH), searches);  // from the table, no disc search
    EXPECT_EQ(DvdFileHandle::resolved.get(ctx(), dev(h)), 1);
    EXPECT_EQ(ld<u32>(ctx(), dev(h) + DvdFileHandle::record), 5u);

    h = open("0000A000.00000010");
    EXPECT_EQ(ld<u32>(ctx(), dev(h) + DvdFileHandle::record), 0xA000u);
    EXPECT_EQ(DvdFileHandle::bytes.get(ctx(), dev(h)), 16u * 2048);
    EXPECT_EQ(run(func_0025FD68, name("0000A000.00000010")), 1u);
    EXPECT_EQ(count_calls(CD_SEARCH), searches);

    h = open("WHOLEDISC");
    EXPECT_EQ(DvdFileHandle::bytes.get(ctx(), dev(h)), 0xFFFFFFFFu);
    EXPECT_EQ(DvdFileHandle::sectors.get(ctx(), dev(h)), 0x7FFFFFFFu);
    EXPECT_EQ(run(func_0025FD68, name("WHOLEDISC")), 0u);
    EXPECT_EQ(count_calls(CD_SEARCH), searches);

    EXPECT_EQ(open("nothere"), 0u);
    EXPECT_EQ(errors, (std::vector<std::string>{msg_text(0x004ACEA8), msg_text(0x004ABC30)}));
}

TEST_F(DvdTest, OpenRefusesWritingAndFortyOneHandles) {
    EXPECT_EQ(run(func_0025E990, name("bgm/a.adx"), 0u, 1u), 0u);
    EXPECT_EQ(errors, std::vector<std::string>{msg_text(0x004ACE28)});
    errors.clear();
    std::vector<u32> handles;
    for (int i = 0; i < 41; ++i) handles.push_back(run(func_0025E990, name("B"), 0u, 0u));
    EXPECT_EQ(handles[0], DvdFileHandle::pool + 39 * DvdFileHandle::size);
    EXPECT_EQ(handles[39], DvdFileHandle::pool);
    EXPECT_EQ(handles[40], 0u);
    EXPECT_EQ(errors, std::vector<std::string>{msg_text(0x004ACE50)});
}

TEST_F(DvdTest, SeekClampsAndClearsTheTransferCount) {
    u32 d = run(func_0025E990, name("bgm/a.adx"), 0u, 0u);
    struct Case {
        s32 offset, origin;
        u32 position;
    } cases[] = {{0, 2, 3}, {-1, 2, 2}, {-10, 1, 0}, {7, 0, 3}, {1, 0, 1}, {1, 1, 2}, {9, 5, 2}};
    for (const Case& c : cases) {
        DvdFileHandle::transferred.set(ctx(), d, 4);
        EXPECT_EQ(run(func_0025EB60, d, (u32)c.offset, (u32)c.origin), c.position) << c.offset << " " << c.origin;
        EXPECT_EQ(DvdFileHandle::transferred.get(ctx(), d), 0u);
    }
    EXPECT_EQ(run(func_0025EB60, 0u, 0u, 0u), 0u);
    EXPECT_EQ(errors, std::vector<std::string>{msg_text(0x004ACED8)});
    // The option function: 299 answers 1; 300, 100 and others 0.
    EXPECT_EQ(run(func_0025F088, d, 299u), 1u);
    EXPECT_EQ(run(func_0025F088, d, 300u), 0u);
    EXPECT_EQ(run(func_0025F088, 0u, 299u), 0u);
    EXPECT_EQ(run(func_0025F088, name("bgm/a.adx"), 205u), 5000u);
}

TEST_F(DvdTest, ASynchronousReadCompletesBeforeItReturnsAndAStopIdlesABusyHandle) {
    run(func_0025FD90, 1u, 2u, 3u, 1u);
    u32 d = run(func_0025E990, name("bgm/a.adx"), 0u, 0u);
    run(func_0025EB60, d, 1u, 0u);
    EXPECT_EQ(run(func_0025EC30, d, 10u, BUFFER), 2u);
    EXPECT_EQ(DvdFileHandle::status.get(ctx(), d), 1);
    EXPECT_EQ(DvdFileHandle::transferred.get(ctx(), d), 2u);
    EXPECT_EQ(DvdFileHandle::position.get(ctx(), d), 3u);
    EXPECT_EQ(ld<u8>(ctx(), d + 68), 1u);  // the read mode copied into the handle
    EXPECT_EQ(ld<u8>(ctx(), d + 70), 3u);
    EXPECT_EQ(ld<u8>(ctx(), BUFFER), 6u);

    // A busy read broken off: the drive layer aborts it, the poll resets the handle.
    run(func_0025FD90, 0u, 0u, 0u, 0u);
    run(func_0025EB60, d, 0u, 0u);
    ASSERT_EQ(run(func_0025EC30, d, 1u, BUFFER), 1u);
    g.cd_busy = 1;
    run(func_0025EDD8, d);
    EXPECT_EQ(count_calls(CD_ABORT), 1u);
    EXPECT_EQ(DvdFileHandle::status.get(ctx(), d), 0);
    EXPECT_EQ(DvdFileHandle::block.get(ctx(), d), 0u);
    EXPECT_EQ(DriveRequestBlock::taken.get(ctx(), DriveRequestBlock::address), 0);
    // A read on another handle while the block is taken returns 0 and leaves it idle.
    run(func_0025C200);
    u32 other = run(func_0025E990, name("B"), 0u, 0u);
    EXPECT_EQ(run(func_0025EC30, other, 1u, BUFFER), 0u);
    EXPECT_EQ(DvdFileHandle::status.get(ctx(), other), 0);
    // A read of 0 sectors is complete at once.
    EXPECT_EQ(run(func_0025EC30, other, 0u, BUFFER), 0u);
    EXPECT_EQ(DvdFileHandle::status.get(ctx(), other), 1);
    EXPECT_EQ(run(func_0025EC30, other, (u32)-1, BUFFER), 0u);
    EXPECT_EQ(calls_to(0x00090000).back().a[2], other);  // the handle is the report's detail
}

TEST_F(DvdTest, ListTextsGiveOneEntryALineEndedByLineFeed) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"A\r\nB\r\nE", {"A", "B"}},
        {"A\r\nB\r\nE\r\n", {"A", "B", "E"}},
        {"a/b\nc\n\n", {"A\\B", "C"}},
        {"A\n\n\nB\n", {"A", "", "B"}},
        {"", {}},
        {"1\n2\n3\n4\n5\n", {"1", "2", "3"}},  // the capacity
        {"TOOLONGNAME\nX\n", {"TOOLO", "X"}},  // a line longer than its slot is cut to it
    };
    for (const Case& c : cases) {
        run(func_0025F898);
        u32 text = name(c.text);
        const u32 capacity = 3, length = 5;
        EXPECT_EQ(run(func_0025F320, AREA, text, (u32)c.text.size(), capacity, length), (u32)c.names.size()) << c.text;
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(get_string(AREA + 8 * capacity + (u32)i * (length + 1)), c.names[i]) << c.text;
        EXPECT_EQ(ld<u8>(ctx(), AREA + 8 * capacity + 3 * (length + 1)), 0) << c.text;  // nothing past the slots
    }
}

TEST_F(DvdTest, AListFileOfFullSectorsIsScannedNoFurtherThanItsBuffer) {
    // The list file fills both sectors without a terminator, its last line without a line feed.
    std::string list;
    for (int i = 0; list.size() < 4096 - 12; ++i) list += "F" + std::to_string(i % 10) + "\r\n";
    while (list.size() < 4096) list += 'Z';
    g.disc["\\LIST.TXT;1"] = {40, 4096};
    for (size_t i = 0; i < 4096; ++i) g.sectors[40 * 2048 + i] = (u8)list[i];
    st<u8>(ctx(), 0x005257C0 + 4096, '\n');  // the byte after the buffer's end, were it read
    for (int i = 0; i < 10; ++i) g.disc["\\F" + std::to_string(i) + ";1"] = {(u32)(50 + i), 100};
    u32 result = run(func_0025FAA0, name("list.txt"), AREA, 100000u, 8u);
    u32 entries = ld<u32>(ctx(), k_dvd_list + 4);
    EXPECT_EQ(entries, 1021u);
    EXPECT_EQ(result, entries * 9 + (100000u / 17) * 8);
    EXPECT_EQ(ld<u32>(ctx(), k_dvd_list), AREA);
    // A list file that cannot be found leaves no table.
    EXPECT_EQ(run(func_0025FAA0, name("none.txt"), AREA, 1000u, 8u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_dvd_list), 0u);
    EXPECT_EQ(errors.back(), msg_text(0x004AD0E8));
    EXPECT_EQ(run(func_0025FAA0, name("list.txt"), AREA, 0u, 8u), 0u);
    EXPECT_EQ(calls_to(CRI_DEBUG_PRINTF).back().a[0], 0x004AD090u);
}

TEST_F(DvdTest, TheSetUpResultCountsOnlyTheEntriesFoundOnTheDisc) {
    std::string list;
    for (int i = 0; i < 10; ++i) list += "E" + std::to_string(i) + "\n";
    for (int i = 0; i < 8; ++i) g.disc["\\E" + std::to_string(i) + ";1"] = {(u32)(20 + i), 4096};
    u32 text = name(list);
    EXPECT_EQ(run(func_0025FC20, text, (u32)list.size(), AREA, 20u * 32, 23u), 8u * 24 + 20 * 8);
    EXPECT_EQ(ld<u32>(ctx(), AREA + 8 * 7), 27u);
    EXPECT_EQ(ld<u32>(ctx(), AREA + 8 * 8 + 4), 0u);  // not found: size 0, so opening it searches
}

TEST_F(DvdTest, FullPathsTakeTheRootTheSeparatorAndTheSuffix) {
    const u32 out = 0x00560000;
    struct Case {
        const char* root;  // nullptr: none
        std::string name, path;
    } cases[] = {
        {nullptr, "A", "\\A;1"},
        {nullptr, "\\A", "\\A;1"},
        {nullptr, "b/c.adx;1", "\\B\\C.ADX;1"},
        {"data/", "x", "\\DATA\\X;1"},
        {"/data", "x", "\\DATA\\X;1"},
        {"", "x", "\\\\X;1"},
    };
    for (const Case& c : cases) {
        run(func_0025FDB0, c.root ? name(c.root) : 0u);
        run(func_0025F150, name(c.name), out);
        EXPECT_EQ(get_string(out), c.path) << c.name;
    }
    run(func_0025FDB0, name("data/"));
    EXPECT_EQ(get_string(k_dvd_root), "\\data");
    // A name whose path does not fit the buffer is not looked for.
    run(func_0025FDB0, 0u);
    EXPECT_EQ(run(func_0025E990, name(std::string(302, 'n')), 0u, 0u), 0u);
    EXPECT_EQ(errors.back(), msg_text(0x004ACEA8));
    EXPECT_EQ(ld<u32>(ctx(), k_dvd_list), 0u);  // nothing ran past the path buffer
    // Names compare without regard to case and to the kind of separator.
    EXPECT_EQ(run(func_0025F288, name("bgm/a.adx"), name("BGM\\A.ADX")), 0u);
    EXPECT_EQ((s32)run(func_0025F288, name("ABC"), name("ABCD")), -1);
}

}  // namespace
