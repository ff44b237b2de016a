// The table of 49 parameter-set pairs, built once and copied out by fighter id, and the clamping
// setters every field goes through.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "runtime/guest.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_EU(func_003B7000);
GUEST_DECLARE_EU(func_003B7040);
GUEST_DECLARE2(func_003B6520, 0x003B6520, 0x003BCB30);
GUEST_DECLARE2(func_003B6570, 0x003B6570, 0x003BCB80);
GUEST_DECLARE_EU(func_003C6EA0);
GUEST_DECLARE_EU(func_003C6EF0);
GUEST_DECLARE2(func_003B8B70, 0x003B8B70, 0x003BF290);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 TABLE = 0x004BD780, BUILT = 0x0050038C, A = 0x00400000, B = 0x00400100, SRC = 0x00400200;

class ParameterTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        std::memset(g_ram + TABLE, 0, 3920);
        st<u8>(ctx(), BUILT, 0);
    }
    GuestContext* ctx() { return &h.ctx; }
    void build(u32 id, u32 first = A, u32 second = B) { call(ctx(), func_003B8B70, 0, id, first, second); }
    testing_support::GuestHarness h;
};

TEST_F(ParameterTableTest, TheFirstCallFillsTheTableOnceAndLaterCallsCopyWhatItHolds) {
    build(0x10003);  // the low 16 bits: pair 3
    EXPECT_EQ(ld<u8>(ctx(), BUILT), 1u);
    EXPECT_EQ(ld_f(ctx(), A), 50.0f);
    EXPECT_EQ(ld_f(ctx(), B), 30.0f);
    u32 zeros = 0;
    for (u32 i = 0; i < 980; ++i) zeros += ld<u32>(ctx(), TABLE + 4 * i) == 0;
    EXPECT_EQ(zeros, 0u);  // every float written
    EXPECT_EQ(ld<u32>(ctx(), TABLE + 80 * 3 + 16), 0x3ECCCCCDu);  // 0.4 as the nearest float
    // A changed table is not rebuilt: its values reach the caller through the rules.
    st_f(ctx(), TABLE + 80 * 5 + 4, -5.0f);
    st_f(ctx(), TABLE + 80 * 5 + 28, 1.5f);
    st_f(ctx(), TABLE + 80 * 5 + 32, -0.3f);
    build(5);
    EXPECT_EQ(ld_f(ctx(), A + 4), 0.0f);
    EXPECT_EQ(ld_f(ctx(), A + 28), 1.0f);
    EXPECT_EQ(ld_f(ctx(), A + 32), 0.0f);
    EXPECT_EQ(ld_f(ctx(), TABLE + 80 * 5 + 4), -5.0f);
}

TEST_F(ParameterTableTest, EachIdGetsItsRowsPair) {
    const struct {
        u32 id;
        u32 field;
        f32 first, second;
    } cases[] = {
        {19, 0, 25.0f, 15.0f}, {21, 8, 0.2f, 0.3f}, {36, 8, 0.2f, 0.3f}, {32, 16, 0.6f, 0.4f},
        {43, 16, 0.6f, 0.4f},  {47, 0, 50.0f, 30.0f}, {0, 0, 40.0f, 20.0f}, {48, 36, 0.5f, 0.9f},
    };
    for (const auto& c : cases) {
        build(c.id);
        EXPECT_EQ(ld_f(ctx(), A + c.field), c.first) << c.id;
        EXPECT_EQ(ld_f(ctx(), B + c.field), c.second) << c.id;
    }
    build(4, A, A);  // one destination for both: it ends with the second record
    EXPECT_EQ(ld_f(ctx(), A), 20.0f);
}

TEST_F(ParameterTableTest, AnIdPastThePairsLeavesTheRecordsAlone) {
    st_f(ctx(), A, 7.0f);
    st_f(ctx(), B, 8.0f);
    build(49);
    EXPECT_EQ(ld<u8>(ctx(), BUILT), 1u);
    EXPECT_EQ(ld_f(ctx(), A), 7.0f);
    EXPECT_EQ(ld_f(ctx(), B), 8.0f);
}

TEST_F(ParameterTableTest, AnInnerEntryResumesTheFillAtItsRecord) {
    st<u8>(ctx(), BUILT, 1);
    call_at(ctx(), func_003B8B70, 0x003C307C, 0, 40u, A, B);  // pair 36's first record on
    EXPECT_EQ(ld<u32>(ctx(), TABLE + 80 * 35 + 40), 0u);  // pair 35 is not filled again
    EXPECT_EQ(ld_f(ctx(), TABLE + 80 * 36 + 8), 0.2f);
    EXPECT_EQ(ld_f(ctx(), TABLE + 80 * 48 + 40), 20.0f);
    EXPECT_EQ(ld_f(ctx(), A), 40.0f);  // then the pair of the id in $a0
    EXPECT_EQ(ld_f(ctx(), B), 20.0f);
}

// The Japanese builder keeps no table of its own: it gives every id the European pair and leaves
// the European table and its flag alone.
TEST_F(ParameterTableTest, TheJapaneseBuilderGivesEachIdTheEuropeanPair) {
    constexpr u32 JA = 0x00400400, JB = 0x00400500;
    for (u32 id = 0; id < 49; ++id) {
        g_release_index = 0;
        build(id);
        g_release_index = 1;
        std::memset(g_ram + TABLE, 0, 3920);
        st<u8>(ctx(), BUILT, 0);
        build(id, JA, JB);
        EXPECT_EQ(std::memcmp(g_ram + A, g_ram + JA, 40), 0) << id;
        EXPECT_EQ(std::memcmp(g_ram + B, g_ram + JB, 40), 0) << id;
        EXPECT_EQ(ld<u8>(ctx(), BUILT), 0u);
        u32 written = 0;
        for (u32 i = 0; i < 980; ++i) written += ld<u32>(ctx(), TABLE + 4 * i) != 0;
        EXPECT_EQ(written, 0u) << id;
    }
    st_f(ctx(), JA, 7.0f);
    build(49, JA, JB);
    EXPECT_EQ(ld_f(ctx(), JA), 7.0f);
    g_release_index = 0;
}

TEST_F(ParameterTableTest, SettersKeepTheirRules) {
    const f32 nan = std::nanf("");
    const struct {
        f32 v, unit, non_negative;
    } cases[] = {
        {1.0f, 1.0f, 1.0f}, {1.5f, 1.0f, 1.5f}, {-2.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.25f}, {1e30f, 1.0f, 1e30f},
    };
    for (int release : {0, 1}) {
        g_release_index = release;
        for (const auto& c : cases) {
            st_f(ctx(), SRC, c.v);
            EXPECT_EQ(call(ctx(), func_003B6520, 0, A, SRC), A);
            EXPECT_EQ(ld_f(ctx(), A), c.unit) << c.v;
            call(ctx(), func_003B6570, 0, A, SRC);
            EXPECT_EQ(ld_f(ctx(), A), c.non_negative) << c.v;
            if (release) continue;
            call(ctx(), func_003B7000, 0, A, c.v);
            EXPECT_EQ(ld_f(ctx(), A), c.unit) << c.v;
            call(ctx(), func_003B7040, 0, A, c.v);
            EXPECT_EQ(ld_f(ctx(), A), c.non_negative) << c.v;
            call(ctx(), func_003C6EA0, 0, A, SRC);
            EXPECT_EQ(ld_f(ctx(), A), c.unit) << c.v;
            call(ctx(), func_003C6EF0, 0, A, SRC);
            EXPECT_EQ(ld_f(ctx(), A), c.non_negative) << c.v;
        }
    }
    g_release_index = 0;
    call(ctx(), func_003B7000, 0, A, -0.0f);
    EXPECT_TRUE(std::signbit(ld_f(ctx(), A)));  // -0.0 passes both rules
    call(ctx(), func_003B7040, 0, A, -0.0f);
    EXPECT_TRUE(std::signbit(ld_f(ctx(), A)));
    call(ctx(), func_003B7000, 0, A, nan);  // not at most 1.0
    EXPECT_EQ(ld_f(ctx(), A), 1.0f);
}

}  // namespace
