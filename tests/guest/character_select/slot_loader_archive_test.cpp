// The slot data loader over the archive file's own code: the file's class table as the disc gives
// it (+12 the open by name, +20 the read start, +24 the poll, +28 the close, +32 the size) and the
// real open, size and read start, with the rest of the program faked as in the select's tests.
#include "guest/character_select/character_select.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0017B920);
GUEST_DECLARE_EU(func_0017B5C0);
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// The loader opens each cell's file by its index, sizes its buffer from the file's sectors and
// requests the read into it.
class SlotLoaderArchiveTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x00139AB0u, 0x00310300u, 0x00310210u}) fake(a, recording_fake);
        const u32 table = 0x004C9730;
        const u32 slots[][2] = {{12, 0x00157460}, {20, 0x001572D0}, {24, 0x00157250}, {28, 0x00157110}, {32, 0x001570E0}};
        for (const auto& s : slots) st<u32>(ctx(), table + s[0], s[1]);
        for (u32 c = 0; c < 45; ++c) SlotRecord::id.set(ctx(), SlotTables::characters + 12 * c, c == 44 ? -1 : (s32)c);
        st<u16>(ctx(), 0x00488650 + 2 * 1043, 3);  // character 0's file: three sectors
        st<u16>(ctx(), 0x00488650 + 2 * 1044, 1);  // character 1's: one
        l = mem(136);
        for (u32 p = 0; p < 2; ++p) run(ctx(), func_00157630, l + 60 + 20 * p);
        run(ctx(), func_0017B920, l);
    }
    u32 l = 0;
};

TEST_F(SlotLoaderArchiveTest, EachPlayerOpensItsCellsFileByIndexAndReadsItWhole) {
    run(ctx(), func_0017B5C0, l);
    for (u32 p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const u32 f = l + 60 + 20 * p;
        EXPECT_EQ(ld<u8>(ctx(), f + 0), 1u);               // open
        EXPECT_EQ(ld<u32>(ctx(), f + 4), 1043u + p);       // the cell's file
        const u32 slot = ld<u32>(ctx(), f + 12);
        ASSERT_NE(slot, 0u);
        EXPECT_EQ(ld<u16>(ctx(), slot + 0), 2u);           // read requested
        EXPECT_EQ(ld<u32>(ctx(), slot + 4), 1043u + p);
        EXPECT_EQ(ld<u32>(ctx(), slot + 12), (p == 0 ? 3u : 1u) * 2048);  // the whole file
        EXPECT_EQ(ld<u32>(ctx(), slot + 8), ld<u32>(ctx(), ld<u32>(ctx(), l + 120) + 4 * p));
        EXPECT_EQ(ld<u32>(ctx(), l + 100 + 4 * p), 257u);  // reading
    }
}

}  // namespace
