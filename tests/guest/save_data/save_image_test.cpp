// The save image's defaults and checksum, and the unlock flag table's rules.
#include "tests/guest/save_data/save_data_fixture.h"

namespace save_data_test {
namespace {

constexpr u32 kLive = 0x00539C20, kFlags = 0x00539C30;
constexpr u32 kLiveJp = 0x00540AA0, kFlagsJp = 0x00540AB0;

TEST_F(SaveDataTest, TheDefaultImageHasTheTenDefaultEntriesRankingsAndItsChecksum) {
    for (u32 i = 0; i < 40; i += 4) {
        st<u32>(ctx(), 0x00411EC0 + i, 0x1000 + i);
        st<u32>(ctx(), 0x00411EF0 + i, 0x2000 + i);
    }
    st<u16>(ctx(), kLive + 332, 7);
    st<u8>(ctx(), kLive + 338, 1);
    st<u8>(ctx(), kLive + 3495, 0x55);  // the last byte stays out of the sum
    call(ctx(), func_002D9E30, 0u, kLive);

    EXPECT_EQ(ld<u32>(ctx(), kLive), 0x47584D43u);
    EXPECT_EQ(ld<u32>(ctx(), kLive + 8), 0xEEEEEEEEu);
    EXPECT_EQ(ld<s32>(ctx(), kLive + 12), -1);
    EXPECT_EQ(g_options_calls, (std::vector<u32>{0x002C53F0, kLive + 232, 0x002C53B0, kLive + 232}));
    for (u32 e = 0; e < 214; ++e) {
        bool on = e <= 4 || (e >= 49 && e <= 52) || e == 118;
        EXPECT_EQ(flag(kFlags, e), on ? 0x01 : 0x00) << e;
    }
    EXPECT_EQ(ld<u16>(ctx(), kLive + 332), 0u);
    EXPECT_EQ(ld<u8>(ctx(), kLive + 338), 0u);
    EXPECT_EQ(ld<u32>(ctx(), kLive + 340), 0x1000u);
    EXPECT_EQ(ld<u32>(ctx(), kLive + 376), 0x1024u);
    EXPECT_EQ(ld<u32>(ctx(), kLive + 416), 0x2024u);
    EXPECT_EQ(ld<u32>(ctx(), kLive + 4), save_data_checksum(ctx(), kLive));
    EXPECT_EQ(call(ctx(), func_002DA670, 0u, kFlags), 1u);
    EXPECT_EQ(call(ctx(), func_002DA100, 0u, kFlags), 0u);
    EXPECT_EQ(call(ctx(), func_002DA730, 0u, kFlags), 0u);
}

TEST_F(SaveDataTest, ChecksumCountsZeroBytesAsOneAndLeavesTheLastByteOut) {
    EXPECT_EQ(save_data_checksum(ctx(), buffer), 3479u);
    st<u8>(ctx(), buffer + 3495, 0xFF);
    st<u8>(ctx(), buffer + 0, 0xFF);
    EXPECT_EQ(save_data_checksum(ctx(), buffer), 3479u);
    st<u8>(ctx(), buffer + 16, 0x80);
    st<u8>(ctx(), buffer + 3494, 0x02);
    EXPECT_EQ(save_data_checksum(ctx(), buffer), 3479u + 0x7F + 1);
    g_release_index = 1;  // the Japanese image is twelve bytes longer
    EXPECT_EQ(save_data_checksum(ctx(), buffer), 3491u + 0x7F + 1 + 0xFF - 1);
}

// The Japanese new-mark query looks at all 228 entries of its table.
TEST_F(SaveDataTest, TheJapaneseNewMarkQueryCoversItsLongerTable) {
    st<u8>(ctx(), buffer + 16 + 220, 0x08);
    EXPECT_EQ(call(ctx(), func_002DA730, 0u, buffer + 16), 0u);  // past the European 214
    g_release_index = 1;
    EXPECT_EQ(call(ctx(), func_002DA730, 0u, buffer + 16), 1u);
    st<u8>(ctx(), buffer + 16 + 220, 0);
    EXPECT_EQ(call(ctx(), func_002DA730, 0u, buffer + 16), 0u);
}

TEST_F(SaveDataTest, AnotherImagesDefaultsStillDeriveTheLiveLevelEntries) {
    st<u8>(ctx(), kLive + 336, 1);  // completion 0 recorded in the live image
    call(ctx(), func_002D9E30, 0u, buffer);
    EXPECT_EQ(flag(kFlags, 119), 0x05);
    EXPECT_EQ(flag(kFlags, 120), 0x05);
    EXPECT_EQ(flag(kFlags, 0), 0x00);  // the live table is not defaulted
    EXPECT_EQ(flag(buffer + 16, 118), 0x01);
    EXPECT_EQ(ld<u32>(ctx(), kLive), 0u);
}

TEST_F(SaveDataTest, UnlockingSetsTheNewMarkExceptOnLevelEntries) {
    set_flag(kFlags, 30, 0x03);  // already unlocked: nothing changes, bit 1 included
    st<u16>(ctx(), kLive + 334, 66);  // a re-evaluation would unlock 119
    call(ctx(), func_002DA940, 0u, kFlags, 30u);
    EXPECT_EQ(flag(kFlags, 30), 0x03);
    EXPECT_EQ(flag(kFlags, 119), 0x00);
    set_flag(kFlags, 120, 0x02);
    call(ctx(), func_002DA940, 0u, kFlags, 120u);  // a level entry: no mark, no re-evaluation
    EXPECT_EQ(flag(kFlags, 120), 0x05);
    EXPECT_EQ(flag(kFlags, 119), 0x00);
    set_flag(kFlags, 123, 0x02);
    call(ctx(), func_002DA940, 0u, kFlags, 123u);
    EXPECT_EQ(flag(kFlags, 123), 0x0D);
    EXPECT_EQ(flag(kFlags, 119), 0x05);
    EXPECT_EQ(call(ctx(), func_002DA6F0, 0u, kFlags), 123u);
    EXPECT_EQ(call(ctx(), func_002DA100, 0u, kFlags), 2u);
    // An entry past the table would land in the options record: refused.
    call(ctx(), func_002DA940, 0u, kFlags, 214u);
    call(ctx(), func_002DA770, 0u, kFlags, 300u);
    EXPECT_EQ(flag(kFlags, 214), 0x00);
}

// The Japanese unlock: its level entries are 132..136; an ordinary entry goes on to the
// re-evaluation of the Japanese live table (the routine has no Japanese record and runs by name),
// which reads the Japanese image's completion bytes (+348).
TEST_F(SaveDataTest, TheJapaneseUnlockTakesItsOwnLevelEntries) {
    g_release_index = 1;
    set_flag(kFlagsJp, 134, 0x02);
    call(ctx(), func_002DA940, 0u, kFlagsJp, 134u);
    EXPECT_EQ(flag(kFlagsJp, 134), 0x05);
    set_flag(kFlagsJp, 30, 0x03);  // already unlocked: unchanged
    call(ctx(), func_002DA940, 0u, kFlagsJp, 30u);
    EXPECT_EQ(flag(kFlagsJp, 30), 0x03);
    st<u8>(ctx(), kLiveJp + 348, 1);  // completion 0 of the Japanese image
    call(ctx(), func_002DA940, 0u, kFlagsJp, 31u);
    EXPECT_EQ(flag(kFlagsJp, 31), 0x0D);
    EXPECT_EQ(flag(kFlagsJp, 133), 0x05);
    EXPECT_EQ(flag(kFlagsJp, 134), 0x05);
    EXPECT_EQ(flag(kFlagsJp, 119), 0x00);  // the European level entries are ordinary ones here
    EXPECT_EQ(flag(kFlags, 119), 0x00);    // and the European live table is not touched
}

// The Japanese default table (0x2DE070): its 228 entries cleared, the defaults 0..4, 49..52 and
// 132 at 0x01, with the re-evaluations of the Japanese live table between them.
TEST_F(SaveDataTest, TheJapaneseDefaultTableHoldsItsTenDefaultEntries) {
    g_release_index = 1;
    const u32 table = buffer + 16;
    std::memset(g_ram + table, 0xFF, 240);
    call(ctx(), func_002DA9C0, 0u, table);
    for (u32 e = 0; e < 228; ++e) {
        bool on = e <= 4 || (e >= 49 && e <= 52) || e == 132;
        EXPECT_EQ(flag(table, e), on ? 0x01 : 0x00) << e;
    }
    for (u32 e = 228; e < 240; ++e) EXPECT_EQ(flag(table, e), 0xFF) << e;  // the options record's place
    for (u32 e = 0; e < 228; ++e) EXPECT_EQ(flag(kFlagsJp, e), 0x00) << e;  // nothing to derive there
}

TEST_F(SaveDataTest, LevelEntriesFollowTheCompletionsAndProgress) {
    const struct {
        u8 done[4];
        u16 progress;
        u8 l119, l120, l121;
    } cases[] = {
        {{1, 1, 1, 1}, 0, 1, 1, 0},  {{0, 1, 1, 1}, 0, 0, 0, 1}, {{0, 1, 0, 1}, 0, 0, 0, 0},
        {{0, 0, 0, 0}, 65, 0, 0, 0}, {{0, 0, 0, 0}, 66, 1, 0, 0}, {{0, 0, 0, 0}, 0xFFFF, 1, 0, 0},
    };
    for (const auto& c : cases) {
        std::memset(g_ram + kLive, 0, 3496);
        for (u32 i = 0; i < 4; ++i) st<u8>(ctx(), kLive + 336 + i, c.done[i]);
        st<u16>(ctx(), kLive + 334, c.progress);
        call(ctx(), func_002D9FD0, 0u, kFlags);
        EXPECT_EQ(flag(kFlags, 119), c.l119 ? 0x05 : 0) << c.progress;
        EXPECT_EQ(flag(kFlags, 120), c.l120 ? 0x05 : 0) << c.progress;
        EXPECT_EQ(flag(kFlags, 121), c.l121 ? 0x05 : 0) << c.progress;
    }
    std::memset(g_ram + kLive, 0, 3496);
    for (u32 e = 0; e < 48; ++e) set_flag(kFlags, e, 0x01);
    call(ctx(), func_002D9FD0, 0u, kFlags);
    EXPECT_EQ(flag(kFlags, 122), 0x00);
    call(ctx(), func_002DA940, 0u, kFlags, 48u);
    EXPECT_EQ(flag(kFlags, 122), 0x05);
    EXPECT_EQ(call(ctx(), func_002DA100, 0u, kFlags), 4u);
}

TEST_F(SaveDataTest, BonusEntriesUnlockTogetherAndReportTheirNewMark) {
    for (u32 e = 10; e <= 14; ++e) set_flag(kFlags, e, 0x01);
    EXPECT_EQ(call(ctx(), func_002DA130, 0u, kFlags), 0u);
    set_flag(kFlags, 13, 0x00);
    EXPECT_EQ(call(ctx(), func_002DA130, 0u, kFlags), 1u);
    EXPECT_EQ(flag(kFlags, 13), 0x0D);
}

TEST_F(SaveDataTest, ClearingAMarkClearsItsGroupInEachRelease) {
    const struct {
        int release;
        u32 entry, first, last;
    } cases[] = {
        {0, 61, 61, 61},   {0, 62, 62, 166},  {0, 166, 62, 166}, {0, 174, 167, 174},
        {0, 175, 175, 213}, {1, 180, 62, 180}, {1, 181, 181, 188}, {1, 227, 189, 227},
    };
    for (const auto& c : cases) {
        g_release_index = c.release;
        u32 table = c.release ? kFlagsJp : kFlags, count = c.release ? 228 : 214;
        for (u32 e = 0; e < count; ++e) set_flag(table, e, 0x09);
        call(ctx(), func_002DA770, 0u, table, c.entry);
        for (u32 e = 0; e < count; ++e) {
            bool cleared = e >= c.first && e <= c.last;
            ASSERT_EQ(flag(table, e), cleared ? 0x01 : 0x09) << c.release << " " << c.entry << " " << e;
        }
    }
}

TEST_F(SaveDataTest, NewMarkScansSeeOnlyTheTable) {
    EXPECT_EQ((s32)call(ctx(), func_002DA6F0, 0u, kFlags), -1);
    set_flag(kFlags, 214, 0x08);  // padding
    EXPECT_EQ((s32)call(ctx(), func_002DA6F0, 0u, kFlags), -1);
    EXPECT_EQ(call(ctx(), func_002DA730, 0u, kFlags), 0u);
    set_flag(kFlags, 213, 0x08);
    EXPECT_EQ(call(ctx(), func_002DA6F0, 0u, kFlags), 213u);
    EXPECT_EQ(call(ctx(), func_002DA730, 0u, kFlags), 1u);
}

TEST_F(SaveDataTest, CompletionPercentageTakesNineEntriesOff) {
    const struct {
        u32 unlocked;
        s32 percent;
    } cases[] = {{9, 1}, {0, -6}, {152, 100}, {81, 50}, {10, 1}};
    for (const auto& c : cases) {
        std::memset(g_ram + kFlags, 0, 214);
        for (u32 e = 0; e < c.unlocked; ++e) set_flag(kFlags, e, 0x01);
        set_flag(kFlags, 160, 0x01);  // beyond the counted entries
        EXPECT_EQ((s32)call(ctx(), func_002DA670, 0u, kFlags), c.percent) << c.unlocked;
    }
}

}  // namespace
}  // namespace save_data_test
