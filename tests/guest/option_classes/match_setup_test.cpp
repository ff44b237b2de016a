// The level factor, the time limit and the match record's defaults, over a fake options record
// whose level setting maps to the factor as the options area's reader does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "guest/option_classes/match_record.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_EU(func_00351040);
GUEST_DECLARE_EU(func_00351070);
GUEST_DECLARE_EU(func_003510E0);
GUEST_DECLARE_EU(func_00351200);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 OPTIONS = 0x00400000, M = 0x00401000, F = 0x00402000;
int g_factor_reads;

void options(GuestContext* ctx, u32) { ret(ctx, OPTIONS); }
void level_factor(GuestContext* ctx, u32) {
    ++g_factor_reads;
    const f32 factors[4] = {0.0f, 0.3f, 0.5f, 0.7f};
    u32 s = ld<u32>(ctx, arg<0>(ctx));
    ret_f(ctx, s <= 3 ? factors[s] : 0.0f);
}

class MatchSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_factor_reads = 0;
        h.install({{0x002C5110, 4, options, "options"}, {0x002C5130, 4, level_factor, "level factor"}});
        std::memset(g_ram + M, 0xAB, 132);
    }
    GuestContext* ctx() { return &h.ctx; }
    testing_support::GuestHarness h;
};

TEST_F(MatchSetupTest, DefaultsWriteEveryFieldAndBothSidesTheLevelFactor) {
    st<u32>(ctx(), OPTIONS, 2);
    call(ctx(), func_003510E0, 0, M);
    EXPECT_EQ(g_factor_reads, 2);  // fetched for each side
    EXPECT_EQ(ld<u16>(ctx(), M), 0u);
    EXPECT_EQ(ld<u8>(ctx(), M + 2), 0u);
    for (u32 side = 0; side < 2; ++side) {
        u32 e = M + 4 + 52 * side;
        for (u32 k = 0; k < 48; k += 4) EXPECT_EQ(ld<u32>(ctx(), e + k), 0u) << side << " +" << k;
        EXPECT_EQ(ld_f(ctx(), e + 48), 0.5f);
    }
    EXPECT_EQ(ld<u32>(ctx(), M + 108), 0u);
    EXPECT_EQ(ld<u32>(ctx(), M + 112), 0u);
    EXPECT_EQ(ld<u16>(ctx(), M + 116), 0xFFFFu);
    EXPECT_EQ(ld<u16>(ctx(), M + 118), 0u);
    EXPECT_EQ(ld<u8>(ctx(), M + 120), 0u);
    EXPECT_EQ(ld<u16>(ctx(), M + 122), 0u);
    EXPECT_EQ(ld<u8>(ctx(), M + 124), 1u);  // the one default that is not 0
    EXPECT_EQ(ld<u32>(ctx(), M + 128), 0u);
    st<u32>(ctx(), OPTIONS, 0);  // setting 0 is a factor of 0.0
    call(ctx(), func_00351040, 0, F);
    EXPECT_EQ(ld_f(ctx(), F), 0.0f);
    st<u32>(ctx(), OPTIONS, 3);
    call(ctx(), func_00351040, 0, F);
    EXPECT_EQ(ld_f(ctx(), F), 0.7f);
}

// A setting outside 0 to 3 (a save's word, which the game settings page shows as its default 1)
// takes setting 1's limit, whatever the record held; it is told once, however many odd settings
// come.
TEST_F(MatchSetupTest, TimeLimitByTheOptionsSetting) {
    const struct {
        s32 setting;
        u16 limit;
    } cases[] = {{0, 300}, {1, 600}, {2, 999}, {3, 0}, {4, 600}, {-1, 600}, {INT32_MAX, 600}, {INT32_MIN, 600}};
    ::testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        st<u16>(ctx(), M + 118, 77);
        st<s32>(ctx(), OPTIONS + 4, c.setting);
        call(ctx(), func_00351070, 0, M);
        EXPECT_EQ(ld<u16>(ctx(), M + 118), c.limit) << c.setting;
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    const std::string line = "match setup: the time setting 4 is none of 0 to 3: the battle takes setting 1's limit\n";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find("match setup:"), log.rfind("match setup:")) << "told once: " << log;
    EXPECT_EQ(call(ctx(), func_00351200, 0), 0x004BBB10u);
}

}  // namespace
