// The start of scenes 8 and 9: the playback rate by the fighter's level and gauge, the rate
// table filled once, the event's own stream resumed, the timeline and the 2D element.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE2(func_001BA950, 0x001BA950, 0x001BBC50);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;
using engine_test::g_calls;

constexpr u32 E = 0x00600000, SYS = 0x00608000, M = 0x00609000, BANKS = 0x00604000, B = 0x00640000, F0 = 0x00700000,
              F1 = 0x00710000, VT = 0x0060A000, SLOT = 0x00820000, CH = 0x0060B000, EL = 0x0060C000, TL = 0x0060D000;
constexpr u32 VOLUME = 0x001B75B0, PAUSED = 0x0029CF50, RESUME = 0x001B8080, SIDE_FIGHTER = 0x002EC550,
              GAUGE_SHARE = 0x0031E890, DRAW_STATE = 0x001419B0, SCRIPT = 0x0022B8A0;  // the timeline holder's script
f32 g_share;

class Scene89StartTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {VOLUME, RESUME, 0x001C7100u, 0x001C7130u, 0x002C5120u, 0x00143120u, DRAW_STATE, SCRIPT, 0x00157630u,
                      0x001569F0u, 0x0014F940u, 0x0022FBC0u, 0x0014F0A0u, 0x0022C610u, 0x0022C3F0u, 0x0022BE40u,
                      0x0022C190u, 0x0022BF30u, 0x0013AA20u, 0x0013A4F0u, 0x0014E7A0u, 0x00162CD0u, 0x001E50B0u, 0x0015C070u, 0x001E7BF0u, 0x001CA560u, 0x0019C400u, 0x001E5100u, 0x001E51A0u})
            recorder(a);
        recorder(0x00139590, SYS);
        recorder(SIDE_FIGHTER, F0);
        recorder(PAUSED, 1);
        fake(GAUGE_SHARE, [](GuestContext* c, u32) {
            engine_test::record(c, GAUGE_SHARE);
            ret_f(c, g_share);
        }, "gauge share");
        g_share = 0.5f;
        fake(0x001C63E0, [](GuestContext* c, u32) { ret(c, 0x00900000 + arg<1>(c)); }, "entry data");
        for (u32 n = 0; n < 512; n += 4) recorder(SLOT + n);
        GuestContext* c = ctx();
        for (u32 n = 0; n < 512; n += 4) st<u32>(c, VT + n, SLOT + n);
        st<u32>(c, E + 464 + 768, VT);
        st<u32>(c, SYS + 20, M);
        st<u32>(c, M + 4, M + 64);
        st<u32>(c, M + 64 + 8, CH);  // channel index 2
        st<u32>(c, CH, 0x77);
        for (u32 k = 0; k < 3; ++k) st<s32>(c, clash_stream_slot(E, k), -1);
        st<u32>(c, E + 216, BANKS);
        st<u32>(c, E + 280, F0);
        st<u32>(c, E + 284, F1);
        st<u32>(c, E + 412, 0);
        st<u32>(c, E + 80, 0x0060E000);  // the mash display of the gauge step
        st<u32>(c, battle_state_ptr, B);
        st_f(c, 0x004A8270, 8.0f);
        for (u32 i = 0; i < 4; ++i) st_f(c, 0x004B7990 + 8 * i, (f32)(i + 1));
        st_f(c, 0x004B7988, 0.5f);
    }
    void start() {
        g_calls.clear();
        call(ctx(), func_001BA950, 0, E);
    }
};

TEST_F(Scene89StartTest, ThePlaybackRateFollowsTheLevelAndTheGauge) {
    GuestContext* c = ctx();
    struct Case {
        u16 level;
        f32 share, base, rate;
    };
    // rate = table[level] * (0.5 + (1 - 0.5) * share); the table holds 1, 2, 3, 4.
    for (Case k : {Case{0, 0.5f, 8.0f, 0.75f}, Case{2, 0.5f, 8.0f, 2.25f}, Case{3, 1.0f, 4.0f, 4.0f},
                   Case{1, 0.0f, 8.0f, 1.0f}, Case{7, 0.5f, 4.0f, 3.0f}}) {  // 7: read as level 3
        SCOPED_TRACE(k.level);
        st<u16>(c, F0 + 34826, k.level);
        g_share = k.share;
        start();
        EXPECT_EQ(ld_f(c, E + 1752), k.base);
        EXPECT_EQ(ld_f(c, E + 352), k.rate);
        EXPECT_EQ(calls_to(SIDE_FIGHTER)[0].a[0], B + 864);
        EXPECT_EQ(calls_to(GAUGE_SHARE)[0].a[0], F0 + 34736);
    }
    // The table is filled on the first call only.
    st_f(c, 0x004B7990, 10.0f);
    st<u16>(c, F0 + 34826, 0);
    g_share = 1.0f;
    start();
    EXPECT_EQ(ld_f(c, 0x004A8280), 1.0f);
    EXPECT_EQ(ld_f(c, E + 352), 1.0f);
    // Without a battle the level is 0.
    st<u32>(c, battle_state_ptr, 0);
    st<u16>(c, F0 + 34826, 3);
    start();
    EXPECT_EQ(ld_f(c, E + 1752), 8.0f);
    EXPECT_TRUE(calls_to(SIDE_FIGHTER).empty());
}

TEST_F(Scene89StartTest, TheStreamTheSideAndTheSceneCounters) {
    GuestContext* c = ctx();
    st<u32>(c, E + 1760, 5);
    st<u32>(c, E + 1772, 5);
    st<u8>(c, E + 1492, 1);
    start();  // no channel: no volume and no resume, but the stream code is 3
    EXPECT_TRUE(calls_to(VOLUME).empty());
    EXPECT_TRUE(calls_to(RESUME).empty());
    EXPECT_EQ(ld<u32>(c, clash_stream_slot(E, 0) + 8), 3u);
    EXPECT_EQ(ld<u32>(c, E + 1760), 0u);
    EXPECT_EQ(ld<s32>(c, E + 1772), -1);
    EXPECT_EQ(ld<u8>(c, E + 1492), 0u);
    auto entry = calls_to(0x001C7100);
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0].a[0], BANKS);
    EXPECT_EQ(entry[0].a[1], 167u);
    EXPECT_TRUE(calls_to(SCRIPT).empty());  // no timeline holder
    EXPECT_EQ(calls_to(0x001E50B0)[0].a[0], F0 + 128);
    // Channel 2 paused: its volume, then it resumes. Side 1 starts its own bank's entry.
    st<s32>(c, clash_stream_slot(E, 0), 2);
    st<u32>(c, E + 412, 1);
    start();
    auto volume = calls_to(VOLUME);
    ASSERT_EQ(volume.size(), 1u);
    EXPECT_EQ(volume[0].a[0], M);
    EXPECT_EQ(volume[0].a[1], 2u);
    auto resume = calls_to(RESUME);
    ASSERT_EQ(resume.size(), 1u);
    EXPECT_EQ(resume[0].a[0], CH);
    EXPECT_EQ(calls_to(PAUSED)[0].a[0], 0x77u);
    EXPECT_EQ(calls_to(0x001C7100)[0].a[0], BANKS + 48);
    EXPECT_EQ(ld<u32>(c, E + 1440), 1u);
}

TEST_F(Scene89StartTest, TheTimelineAndTheElementAreBoundWhenPresent) {
    GuestContext* c = ctx();
    constexpr u32 HOLDER = 0x0060F000;
    st<u32>(c, E + 268, TL);
    st<u32>(c, E + 84, 0x84);
    recorder(0x00102580, 0);  // the prompt's display array is not made: no display objects to hand over
    st<u32>(c, SYS + 8, 0x1000);
    st<u32>(c, E + 88, HOLDER);
    st<u32>(c, HOLDER, EL);
    st<u32>(c, EL + 8, VT);
    st<u32>(c, E + 400, 0x2000);
    recorder(DRAW_STATE, 0);  // not drawn: the element is handed to the layer
    start();
    ASSERT_EQ(calls_to(SCRIPT).size(), 1u);  // the holder takes the event's entries 6 and 7
    EXPECT_EQ(calls_to(SCRIPT)[0].a[0], 0x00900007u);
    EXPECT_EQ(calls_to(0x001569F0)[0].a[1], 0x00900006u);
    std::vector<u32> to_layer;
    for (const auto& k : calls_to(SLOT + 112)) to_layer.push_back(k.a[0] == EL ? k.a[1] + 1 : k.a[1]);
    EXPECT_EQ(to_layer, (std::vector<u32>{0x2000 + 672 + 1}));  // the element, to the event's layer
    EXPECT_TRUE(calls_to(SLOT + 44).empty());
    EXPECT_EQ(calls_to(0x00162CD0)[0].a[0], EL + 192);
    recorder(DRAW_STATE, 1);  // drawn: hidden first, and not handed again
    start();
    EXPECT_EQ(calls_to(SLOT + 44).size(), 1u);
    size_t element_layers = 0;
    for (const auto& k : calls_to(SLOT + 112)) element_layers += k.a[0] == EL;
    EXPECT_EQ(element_layers, 0u);
}

// The Japanese start (its variant at 0x1BBC50) runs up to its first callee that has no Japanese
// record, the opening lines: the stream slot is marked resumed on the way.
TEST_F(Scene89StartTest, TheJapaneseStartStopsAtTheOpeningLines) {
    EXPECT_TRUE(testing_support::program_has(1, 0x001BBC50));
    g_release_index = 1;
    EXPECT_DEATH(start(), "call to func_001BAE50, which is not built for the Japanese release");
}

}  // namespace
