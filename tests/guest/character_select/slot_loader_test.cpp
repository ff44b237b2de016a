// The slot data loader over recording archive files: its set-up, the request and the nearest
// unloaded cell per player, the finished read, the stop request, the task's end; and the select
// screen's resource holder start.
#include <vector>

#include "guest/character_select/character_select.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0017B920);
GUEST_DECLARE_EU(func_0017B5C0);
GUEST_DECLARE_EU(func_0017BAD0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_file_table = 4;

class SlotLoaderTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x00139AB0u, 0x00310300u, 0x00310210u, 0x003217E0u, 0x00321630u, 0x0035C810u, 0x00157510u})
            fake(a, recording_fake);
        // Cell c holds character c, the last cell the random one.
        for (u32 c = 0; c < 45; ++c) SlotRecord::id.set(ctx(), SlotTables::characters + 12 * c, c == 44 ? -1 : (s32)c);
        l = mem(136);
        for (u32 p = 0; p < 2; ++p) st<u32>(ctx(), l + 60 + 20 * p + 16, class_table(k_file_table));
        st<s32>(ctx(), l + 128, 0x77);
        g_result[slot_fn(k_file_table, 32)] = 0x400;  // file size
        run(ctx(), func_0017B920, l);
    }
    u32 state(u32 p) { return ld<u32>(ctx(), l + 100 + 4 * p); }
    s16 cell(u32 p) { return ld<s16>(ctx(), l + 108 + 2 * p); }
    void set_ready(u32 c, u8 v) { st<u8>(ctx(), ld<u32>(ctx(), l + 116) + c, v); }
    u8 ready(u32 c) { return ld<u8>(ctx(), ld<u32>(ctx(), l + 116) + c); }
    std::vector<u32> opened() {
        std::vector<u32> out;
        for (const Call& c : calls_to(0x00157510)) out.push_back(c.a[1]);
        return out;
    }
    u32 l = 0;
};

TEST_F(SlotLoaderTest, SetUpClearsTheCellsAndStartsOnCellsZeroAndOne) {
    auto records = calls_to(0x00102580);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].a[1], 0x00310300u);
    EXPECT_EQ(records[0].a[2], 0x00178250u);
    EXPECT_EQ(records[0].a[4], 45u);
    for (u32 c = 0; c < 45; ++c) {
        EXPECT_EQ(ready(c), 0u);
        EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), l + 120) + 4 * c), 0u);
    }
    EXPECT_EQ(state(0), 256u);
    EXPECT_EQ(state(1), 256u);
    EXPECT_EQ(cell(1), 1);
    EXPECT_EQ(ld<s16>(ctx(), l + 114), 1);
}

TEST_F(SlotLoaderTest, EachPlayerTakesItsRequestElseTheNearestUnloadedCellInItsDirection) {
    struct Case {
        s16 request0, request1;
        u8 request_byte;  // the state of both requested cells
        u32 file0, file1;  // files opened (1043 + character; 1087 for the random cell)
        s16 cell0, cell1;
    } cases[] = {
        {5, 9, 0, 1048, 1052, 5, 9},      // fresh requests are taken
        {5, 9, 1, 1044, 1087, 1, 44},     // loading: dropped, the nearest cells after the ready 0 and 0
        {5, 9, 2, 1044, 1087, 1, 44},     // ready: dropped likewise
        {-1, -1, 0, 1044, 1087, 1, 44},   // nothing asked
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "requests " << k.request0 << "," << k.request1 << " byte " << (int)k.request_byte);
        SetUp();
        // Both players sit on cell 0, which is ready.
        st<s16>(ctx(), l + 108, 0);
        st<s16>(ctx(), l + 110, 0);
        set_ready(0, 2);
        st<s16>(ctx(), l + 112, k.request0);
        st<s16>(ctx(), l + 114, k.request1);
        if (k.request0 >= 0) set_ready((u32)k.request0, k.request_byte);
        if (k.request1 >= 0) set_ready((u32)k.request1, k.request_byte);
        g_calls.clear();
        run(ctx(), func_0017B5C0, l);
        EXPECT_EQ(opened(), (std::vector<u32>{k.file0, k.file1}));
        EXPECT_EQ(cell(0), k.cell0);
        EXPECT_EQ(cell(1), k.cell1);
        EXPECT_EQ(ready((u32)k.cell0), 1u);
        EXPECT_EQ(state(0), 257u);
        EXPECT_EQ(ld<s16>(ctx(), l + 112), -1);
        // The buffer of the file's size goes into the cell's word and the read starts into it.
        auto reads = calls_to(slot_fn(k_file_table, 20));
        ASSERT_EQ(reads.size(), 2u);
        EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), l + 120) + 4 * (u32)k.cell0), reads[0].a[1]);
        EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 0x400u);
    }

    // Held: nothing starts.
    SetUp();
    st<u8>(ctx(), l + 133, 1);
    g_calls.clear();
    run(ctx(), func_0017B5C0, l);
    EXPECT_TRUE(opened().empty());
}

TEST_F(SlotLoaderTest, AFinishedReadBuildsTheCellsRecordAndEveryCellLoadedEndsTheTask) {
    g_result[slot_fn(k_file_table, 24)] = 1;  // reading
    run(ctx(), func_0017B5C0, l);
    run(ctx(), func_0017B5C0, l);
    EXPECT_EQ(state(0), 257u);
    EXPECT_EQ(ready(0), 1u);
    g_result[slot_fn(k_file_table, 24)] = 0;
    g_calls.clear();
    run(ctx(), func_0017B5C0, l);
    EXPECT_EQ(count_of(slot_fn(k_file_table, 28)), 2u);
    auto built = calls_to(0x00310210);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0].a[0], ld<u32>(ctx(), l + 124) + 0);
    EXPECT_EQ(built[0].a[1], ld<u32>(ctx(), ld<u32>(ctx(), l + 120)));
    EXPECT_EQ(built[0].a[2], 0x77u);
    EXPECT_EQ(ready(0), 2u);
    EXPECT_EQ(ready(1), 2u);
    EXPECT_EQ(state(0), 256u);

    // Reads that finish at once: the two players fill the 45 cells between them, then end.
    int frames = 0;
    while (count_of(0x00139AB0) == 0 && frames < 100) {
        run(ctx(), func_0017B5C0, l);
        ++frames;
    }
    for (u32 c = 0; c < 45; ++c) EXPECT_EQ(ready(c), 2u) << c;
    EXPECT_EQ(state(0), 512u);
    EXPECT_EQ(state(1), 512u);
    EXPECT_EQ(count_of(0x00139AB0), 1u);
    EXPECT_EQ(frames, 45);  // 43 cells left, two players, a read and a build per two frames
}

TEST_F(SlotLoaderTest, AStopWaitsForEachFileToGoIdle) {
    g_result[slot_fn(k_file_table, 24)] = 1;
    run(ctx(), func_0017B5C0, l);
    u32 buffer = ld<u32>(ctx(), ld<u32>(ctx(), l + 120));
    st<u8>(ctx(), l + 132, 1);
    run(ctx(), func_0017B5C0, l);
    EXPECT_EQ(state(0), 0xFF00u);
    EXPECT_EQ(ld<u8>(ctx(), l + 132), 0u);
    EXPECT_EQ(count_of(0x00139AB0), 0u);
    g_result[slot_fn(k_file_table, 24)] = 0;
    run(ctx(), func_0017B5C0, l);
    EXPECT_EQ(state(0), 0xFFFFu);
    EXPECT_EQ(state(1), 0xFFFFu);
    EXPECT_EQ(count_of(0x00139AB0), 1u);
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), l + 120)), buffer);

    // One player stopped and one done: the task runs on.
    SetUp();
    st<u32>(ctx(), l + 100, 0xFFFF);
    st<u32>(ctx(), l + 104, 512);
    run(ctx(), func_0017B5C0, l);
    EXPECT_EQ(count_of(0x00139AB0), 0u);
}

TEST_F(SlotLoaderTest, HolderStartTakesFile1032AndAPictureRecord) {
    u32 holder = mem(28);
    g_result[0x0035C810] = 0x99;
    g_calls.clear();
    run(ctx(), func_0017BAD0, holder, 0x00A30000u);
    EXPECT_EQ(ld<u32>(ctx(), holder + 16), 0x00A30000u);
    EXPECT_EQ(calls_to(0x0035C810).at(0).a[0], 1032u);
    auto slot = calls_to(0x00321630);
    ASSERT_EQ(slot.size(), 1u);
    EXPECT_EQ(slot[0].a[1], 0x99u);
    EXPECT_EQ(calls_to(0x003217E0).at(0).a[1], 1u);
    u32 r = ld<u32>(ctx(), holder + 24);
    EXPECT_NE(r, 0u);
    EXPECT_EQ(calls_to(0x00310300).at(0).a[0], r);
    // A failed record allocation leaves 0.
    g_fail_bytes = 8;
    run(ctx(), func_0017BAD0, holder, 0u);
    EXPECT_EQ(ld<u32>(ctx(), holder + 24), 0u);
}

}  // namespace
