// A set-up run again without its release, over the common object base's own part list: the list
// keeps at most its 32 entries and the fields behind them stay as they were.
#include "tests/guest/factory_methods_a/factory_fixture.h"

namespace {

TEST_F(FactorySetupsTest, ARepeatedSetUpLeavesAtMostThirtyTwoEntriesAndTheListFieldsIntact) {
    fake(0x001CE100, recording_fake);
    u32 o = object(3072, {352, 1024, 1696, 2368});
    st<u16>(ctx(), o + 346, 0x1234);
    st<u32>(ctx(), o + 336, 0x11111111);
    st<u32>(ctx(), o + 340, 0x22222222);
    for (u32 run = 1; run <= 9; ++run) {
        at(0x001FAED0, o);  // four emitters a run
        EXPECT_EQ(ld<s16>(ctx(), o + 344), (s16)(run * 4 < 32 ? run * 4 : 32)) << run;
    }
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(ld<u32>(ctx(), o + 204 + 4 * i) - o, 352u + 672u * (i % 4)) << i;
    EXPECT_EQ(ld<u16>(ctx(), o + 346), 0x1234);
    EXPECT_EQ(ld<u32>(ctx(), o + 336), 0x11111111u);
    EXPECT_EQ(ld<u32>(ctx(), o + 340), 0x22222222u);
}

}  // namespace
