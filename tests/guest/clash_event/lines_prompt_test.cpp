// The clash event's voice lines (lookup, matchup, clip list, opening line) and button prompt.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_001BAE50);
GUEST_DECLARE_EU(func_001BB210);
GUEST_DECLARE_EU(func_001B9A20);
GUEST_DECLARE_EU(func_001B92D0);
GUEST_DECLARE_EU(func_001B95A0);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 E = 0x00600000, F0 = 0x00700000, F1 = 0x00710000;
constexpr u32 TA = 0x00620000, TB = 0x00621000, PAIRS = 0x00622000, POOL = 0x00623000;
u32 g_random[32];
u32 g_random_at;

class LinesTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_random_at = 0;
        fake(0x00194460, [](GuestContext* c, u32) { ret(c, g_random[g_random_at++ % 32]); }, "random");
        fake(0x001BB4B0, func_001BB4B0, "func_001BB4B0", 0xC0);
        recorder(0x001C7100);
        st<u32>(ctx(), 0x004FFA18, TA);
        st<s32>(ctx(), 0x004FFA20, 10);
        st<u32>(ctx(), 0x004FFA1C, TB);
        st<s32>(ctx(), 0x004FFA24, 10);
        st<u32>(ctx(), E + 280, F0);
        st<u32>(ctx(), E + 284, F1);
        st<u16>(ctx(), F0 + 1046, 2);
        st<u16>(ctx(), F1 + 1046, 6);
    }
    // Character 2's lines in table B: the given {key, file} pairs.
    void lines(const std::vector<std::pair<u16, u16>>& pairs) {
        st<s32>(ctx(), TB + 16, (s32)pairs.size());
        st<u32>(ctx(), TB + 20, PAIRS);
        for (u32 i = 0; i < pairs.size(); ++i) {
            st<u16>(ctx(), PAIRS + 4 * i, pairs[i].first);
            st<u16>(ctx(), PAIRS + 4 * i + 2, pairs[i].second);
        }
    }
    void pool(const std::vector<u16>& clips) {
        st<u32>(ctx(), 0x004A8248, (u32)clips.size());
        st<u32>(ctx(), 0x004FF9C0, POOL);
        for (u32 i = 0; i < clips.size(); ++i) st<u16>(ctx(), POOL + 2 * i, clips[i]);
    }
    std::vector<u32> clips() {
        std::vector<u32> v;
        for (u32 i = 0; i < 15; ++i) v.push_back(ld<u32>(ctx(), E + 1624 + 4 * i));
        return v;
    }
};

TEST_F(LinesTest, TheClipListPutsTheOwnLineEveryThirdEntry) {
    GuestContext* c = ctx();
    st<s32>(c, E + 416, 8);
    st<u32>(c, E + 404, 0);
    lines({{324, 900}});
    pool({11, 12, 13});
    const u32 draws[] = {0, 1, 1, 2, 0, 0, 1, 2, 2, 0, 1, 1, 2, 0};
    for (u32 k = 0; k < 14; ++k) g_random[k] = draws[k];
    call(c, func_001BAE50, 0, E);
    EXPECT_EQ(clips(), (std::vector<u32>{900, 11, 12, 900, 12, 13, 900, 11, 12, 900, 13, 11, 900, 12, 13}));
    EXPECT_EQ(ld<s32>(c, E + 1744), 0);
    EXPECT_EQ(ld<u32>(c, E + 1684 + 4), 325u);  // key + r + 1
    // No own line: the list starts at index 0 with 0 and the pool fills from there.
    lines({});
    g_random_at = 0;
    call(c, func_001BAE50, 0, E);
    EXPECT_EQ(ld<s32>(c, E + 1744), -1);
    EXPECT_EQ(clips()[0], 0u);
    EXPECT_EQ(clips()[3], 0u);
    EXPECT_EQ(clips()[1], 11u);
    // A pool of one clip repeats it instead of drawing for ever.
    pool({11, 11});
    lines({{324, 900}});
    call(c, func_001BAE50, 0, E);
    EXPECT_EQ(clips()[1], 11u);
    EXPECT_EQ(clips()[2], 11u);
}

TEST_F(LinesTest, OpeningLines) {
    GuestContext* c = ctx();
    st<u32>(c, E + 216, 0x00630000);
    // Matchup: character 2 against 6 says key 320 (its file slot 173 is requested).
    st<s32>(c, 0x004A6F40 + 8 * 2, 2);
    st<u32>(c, 0x004A6F40 + 8 * 2 + 4, 0x00624000);
    st<u16>(c, 0x00624000, 6);
    st<u16>(c, 0x00624002, 300);  // no voice: skipped
    st<u16>(c, 0x00624004, 6);
    st<u16>(c, 0x00624006, 320);
    lines({{320, 77}, {339, 55}, {340, 56}});
    g_random[0] = 0;
    call(c, func_001BB210, 0, E, 0u, 0u, 1u, 1u, 0u);
    EXPECT_EQ(ld<u32>(c, E + 1840), 320u);
    EXPECT_EQ(ld<u32>(c, E + 1832), 77u);
    EXPECT_FLOAT_EQ(ld_f(c, E + 1848), -1.0f);
    auto k = calls_to(0x001C7100);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].a[1], 173u);
    // With the first flag clear the generic lines are candidates too.
    g_random_at = 0;
    g_random[0] = 2;
    call(c, func_001BB210, 0, E, 0u, 0u, 1u, 0u, 0u);
    EXPECT_EQ(ld<u32>(c, E + 1840), 340u);
    // Character 41 with both flags: the fixed line.
    st<u16>(c, F1 + 1046, 41);
    call(c, func_001BB210, 0, E, 1u, 0u, 1u, 1u, 1u);
    EXPECT_EQ(ld<u32>(c, E + 1844), 342u);
    EXPECT_EQ(ld<u32>(c, E + 1836), 12013u);
    // No candidate: key 362, index 0, timer untouched.
    lines({});
    st_f(c, E + 1848, 5.0f);
    call(c, func_001BB210, 0, E, 0u, 0u, 1u, 1u, 0u);
    EXPECT_EQ(ld<u32>(c, E + 1840), 362u);
    EXPECT_EQ(ld<u32>(c, E + 1832), 0u);
    EXPECT_FLOAT_EQ(ld_f(c, E + 1848), 5.0f);
}

TEST_F(LinesTest, ThePromptFlipsAndLaysOut) {
    GuestContext* c = ctx();
    constexpr u32 ARR = 0x00640000;
    for (u32 a : {0x0014E7A0u, 0x0014E900u, 0x0014E770u}) recorder(a);
    for (u32 k = 0; k < 4; ++k) st<u32>(c, ARR + 384 * k + 8, 0x00641000);
    st<u32>(c, 0x00641000 + 36, 0x00820000);
    st<u32>(c, 0x00641000 + 20, 0x00820004);
    recorder(0x00820000);
    recorder(0x00820004);
    st<u32>(c, E + 212, ARR);
    std::vector<f32> u0, u1;
    for (u32 frame = 0; frame < 8; ++frame) {
        call(c, func_001B92D0, 0, E, 1u);
        u0.push_back(ld_f(c, ARR + 172));
        u1.push_back(ld_f(c, ARR + 384 + 172));
    }
    EXPECT_EQ(u0, (std::vector<f32>{0, 0, 84, 84, 0, 0, 168, 168}));
    EXPECT_EQ(u1, (std::vector<f32>{1, 1, 105, 105, 1, 1, 105, 105}));
    EXPECT_FLOAT_EQ(ld_f(c, ARR + 2 * 384 + 180), 168.0f + 83.0f);
    // Ten-element layout, case +0x14c for side 1: the cell (0, 204), 256 x 51 around its anchor.
    st<u32>(c, 0x004A8310 + 4 * 2, 0x001B95A0 + 0x14C);
    call(c, func_001B95A0, 0, E, 2u, ARR, 1u);
    EXPECT_FLOAT_EQ(ld_f(c, ARR + 164), 256.0f);
    EXPECT_FLOAT_EQ(ld_f(c, ARR + 184), 255.0f);
    // Style 0: two elements at the fixed spots.
    st<u32>(c, E + 268, 0x00650000);
    fake(0x00102580, [](GuestContext* cx, u32) {
        for (u32 k = 0; k < 2; ++k) st<u32>(cx, 0x00660000 + 384 * k + 8, 0x00641000);
        ret(cx, 0x00660000);
    }, "array");
    st<s32>(c, 0x00651000, 0);
    engine_test::g_calls.clear();
    call(c, func_001B9A20, 0, E, 0x00651000u);
    EXPECT_EQ(ld<u32>(c, E + 1780), 2u);
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 2u * 384 + 16);
    EXPECT_FLOAT_EQ(ld_f(c, 0x00660000 + 384 + 176), 105.0f);
}

// Each layout case entered through the table lays the element out by its own case, whatever the
// index in $a1 and the table say (index 2 names +0x14c here), for the element in $a2 and the side
// in $a3.
TEST_F(LinesTest, EachLayoutCaseEntryLaysOutByItsOwnCase) {
    GuestContext* c = ctx();
    constexpr u32 EL = 0x00640000;
    for (u32 a : {0x0014E7A0u, 0x0014E900u, 0x0014E770u}) recorder(a);
    st<u32>(c, EL + 8, 0x00641000);
    st<u32>(c, 0x00641000 + 36, 0x00820000);
    recorder(0x00820000);
    st<u32>(c, 0x004A8310 + 4 * 2, 0x001B95A0 + 0x14C);
    struct Case {
        u32 at, side;
        f32 u, v, w, x, y;
    };
    const Case cases[] = {
        {0x70, 1, 0, 0, 128, 64, 186},       {0xDC, 0, 128, 0, 128, 320, 186},   {0x1BC, 0, 0, 204, 256, 256, 237},
        {0x22C, 1, 0, 51, 128, 256, 288},    {0x280, 0, 0, 102, 128, 64, 339},   {0x2E8, 1, 0, 153, 128, 384, 288},
        {0x334, 0, 128, 51, 128, 256, 288},  {0x38C, 1, 128, 102, 128, 64, 339}, {0x3F8, 0, 128, 153, 128, 384, 288},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at);
        fake(0x001B95A0 + k.at, func_001B95A0, "func_001B95A0+case", 0);
        engine_test::g_calls.clear();
        call_ptr(c, 0x001B95A0 + k.at, 0x00100008u, E, 2u, EL, k.side);
        EXPECT_EQ(ld_f(c, EL + 172), k.u);
        EXPECT_EQ(ld_f(c, EL + 176), k.v);
        EXPECT_EQ(ld_f(c, EL + 180), k.u + k.w);
        EXPECT_EQ(ld_f(c, EL + 184), k.v + 51.0f);
        auto placed = calls_to(0x0014E770);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(ld_f(c, placed[0].a[1]), k.x);
        EXPECT_EQ(ld_f(c, placed[0].a[1] + 4), k.y);
        EXPECT_EQ(calls_to(0x00820000).size(), 1u);
    }
}

}  // namespace
