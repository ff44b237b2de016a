// The release settings in both releases, the code test and the name-text look-ups.
#include "tests/guest/battle_support/bs_functions.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;

class Release : public FrameCoreTest {};

TEST_F(Release, EditionAndStartUpSettingsOfBothReleases) {
    EXPECT_EQ(run(ctx(), func_0023FC40), 2u);
    run(ctx(), func_0023FC20);
    EXPECT_EQ(ld<u16>(ctx(), 0x005000E0), 1);
    EXPECT_EQ(ld<u16>(ctx(), 0x005000E4), 2);
    run(ctx(), func_0023FC00, 0x12345u);
    EXPECT_EQ(ld<u16>(ctx(), 0x005000E4), 0x2345);

    use_japanese();
    st<u16>(ctx(), 0x00506F60, 7);
    st<u16>(ctx(), 0x00506F64, 7);
    EXPECT_EQ(run(ctx(), func_0023FC40), 0u);
    EXPECT_EQ(call_ptr(ctx(), 0x00242B60, 0x00100008), 0u);
    run(ctx(), func_0023FC20);
    EXPECT_EQ(ld<u16>(ctx(), 0x00506F60), 0);
    EXPECT_EQ(ld<u16>(ctx(), 0x00506F64), 0);
}

TEST_F(Release, CodeTestAndNameTexts) {
    struct Case {
        u32 code;
        u32 want;
    };
    for (Case k : {Case{1005, 0}, Case{1000, 1}, Case{1240, 1}, Case{1250, 0}, Case{990, 0}, Case{0x103E8, 1}, Case{1130, 1}})
        EXPECT_EQ(run(ctx(), func_0023FAB0, k.code), k.want) << k.code;
    st<u32>(ctx(), 0x004A9800, 0x00111000);
    st<u32>(ctx(), 0x004A9830 + 48 + 12, 0x00222000);
    EXPECT_EQ(run(ctx(), func_0023FC80, 0xFFFFu), 0x00111000u);
    EXPECT_EQ(run(ctx(), func_0023FC50, 1u), 0x00222000u);
    // The Japanese copies are at their own addresses; the table's Japanese place is not known, so
    // they end in the fatal dump naming it rather than reading the European table.
    use_japanese();
    for (u32 jp : {0x00242BA0u, 0x00242B70u})
        EXPECT_DEATH(call_ptr(ctx(), jp, 0x00100008, 1u),
                     testing_support::unknown_japanese_datum("save-name table", 0x004A9830));
}

}  // namespace
