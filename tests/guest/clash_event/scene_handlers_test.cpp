// The generic and scene-35 handlers: start, running on the sequence step, end and replay.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_001BD170);
GUEST_DECLARE_EU(func_001BD040);
GUEST_DECLARE2(func_001BE9C0, 0x001BE9C0, 0x001C0010);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;
using engine_test::g_calls;

constexpr u32 E = 0x00600000, T = 0x00601000, SYS = 0x00620000, M = 0x00630000, CUT = 0x00634000, B = 0x00640000;
constexpr u32 HUD = 0x00641000, FADE = 0x00642000, FADE_VT = 0x00643000, FADE_CLOSE = 0x00030000;
constexpr u32 SEQUENCE_BASE = 0x00195FE0, HUD_START = 0x0031A010, HUD_END = 0x0031A2A0,
              FADE_IN = 0x00173230, PANEL_END = 0x00031000;
// The busy test's last check (the event's own table); the banks' check comes first when they are set.
constexpr u32 BUSY_LAST = 0x001C6590;

class SceneHandlerTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {0x001B8190u, 0x0029CF50u, 0x00172D40u, 0x00157630u, 0x00156AD0u, 0x001575C0u, 0x001C7130u, HUD_START, HUD_END, FADE_IN, FADE_CLOSE,
                      PANEL_END, 0x001B8CA0u})
            recorder(a);
        recorder(0x00139590, SYS);
        recorder(BUSY_LAST, 1);  // the busy test: every entry settled
        recorder(0x002F95E0, HUD);
        GuestContext* c = ctx();
        st<u32>(c, SYS + 20, M);
        st<u32>(c, M + 4, M + 64);
        for (u32 k = 0; k < 3; ++k) st<s32>(c, clash_stream_slot(E, k), -1);
        st<u32>(c, battle_state_ptr, B);
        st<u32>(c, E + 1904, FADE);
        st<u32>(c, FADE + 12, FADE_VT);
        st<u32>(c, FADE_VT + 24, FADE_CLOSE);
        st<u32>(c, E + 464 + 768, 0x00644000);
        st<u32>(c, 0x00644000 + 376, PANEL_END);
        st<u32>(c, E + 80, CUT);
        st<u32>(c, CUT + 64, 0x00635000);
        st_f(c, 0x00635000 + 4, 50.0f);
        st_f(c, T, 0.5f);
    }
    // One frame with the sequence going on (1) or finished (0).
    u32 frame(GuestFunction handler, u32 goes_on) {
        recorder(SEQUENCE_BASE, goes_on);
        g_calls.clear();
        call(ctx(), handler, 0, E, T);
        return reg(ctx(), V0);
    }
};

TEST_F(SceneHandlerTest, GenericSceneRunsFromStartToEnd) {
    GuestContext* c = ctx();
    st<s32>(c, E + 416, 30);
    st<s32>(c, E + 1444, 1);
    st<u8>(c, E + 1908, 1);  // a fade left open is closed first; scene 30 opens none
    EXPECT_EQ(frame(func_001BD170, 1), 1u);
    EXPECT_EQ(calls_to(HUD_START).size(), 1u);
    EXPECT_EQ(calls_to(HUD_START)[0].a[0], HUD);
    EXPECT_EQ(calls_to(HUD_START)[0].a[1], 15u);
    EXPECT_EQ(calls_to(FADE_CLOSE).size(), 1u);
    EXPECT_TRUE(calls_to(FADE_IN).empty());
    EXPECT_EQ(ld<u8>(c, E + 1908), 0u);
    EXPECT_EQ(ld<s32>(c, E + 1444), 3);
    EXPECT_EQ(frame(func_001BD170, 1), 1u);
    EXPECT_TRUE(calls_to(HUD_START).empty());
    EXPECT_EQ(frame(func_001BD170, 0), 0u);
    EXPECT_EQ(calls_to(HUD_END).size(), 1u);
    EXPECT_EQ(ld<s32>(c, E + 1444), 2);
    EXPECT_EQ(frame(func_001BD170, 1), 0u);  // called again: the end call again
    EXPECT_EQ(calls_to(HUD_END).size(), 1u);
    // Scene 35 through the generic handler makes no end call.
    st<s32>(c, E + 416, 35);
    EXPECT_EQ(frame(func_001BD170, 1), 0u);
    EXPECT_TRUE(calls_to(HUD_END).empty());
    // Any other sub-state only runs the busy test.
    st<s32>(c, E + 1444, 0);
    EXPECT_EQ(frame(func_001BD170, 0), 1u);
    EXPECT_EQ(calls_to(BUSY_LAST).size(), 1u);
    EXPECT_TRUE(calls_to(SEQUENCE_BASE).empty());
}

TEST_F(SceneHandlerTest, Scene35EndsOrPlaysOnByItsFlag) {
    GuestContext* c = ctx();
    st<s32>(c, E + 416, 35);
    st<s32>(c, E + 1444, 1);
    EXPECT_EQ(frame(func_001BD040, 1), 1u);
    EXPECT_EQ(calls_to(HUD_START).size(), 1u);
    EXPECT_FLOAT_EQ(ld_f(c, E + 1000), 0.5f);
    st<u8>(c, E + 421, 1);
    EXPECT_EQ(frame(func_001BD040, 0), 1u);  // plays on: the cut goes back to its record's time
    EXPECT_EQ(calls_to(PANEL_END).size(), 1u);
    EXPECT_FLOAT_EQ(ld_f(c, CUT + 112), 49.0f);
    EXPECT_EQ(ld<s32>(c, E + 1444), 3);
    st<u8>(c, E + 421, 0);
    EXPECT_EQ(frame(func_001BD040, 0), 0u);
    EXPECT_EQ(ld<s32>(c, E + 1444), 2);
    EXPECT_TRUE(calls_to(HUD_END).empty());
    EXPECT_EQ(frame(func_001BD040, 1), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SceneHandlerTest, ChainedScenePlaysItsFirstPartThenLoadsTheDefendersScene) {
    GuestContext* c = ctx();
    constexpr u32 BANKS = 0x00650000, EVT_VT = 0x00651000, STAGE = 0x00652000;
    recorder(0x001C72E0, 1);
    for (u32 a : {0x001C7100u, 0x00195060u, 0x00194CA0u, 0x0023F660u, 0x002A1E20u, 0x00032000u})
        recorder(a);
    recorder(0x00194B20, 1);
    st<u32>(c, E + 200, EVT_VT);
    st<u32>(c, EVT_VT + 36, 0x00032000);
    st<u32>(c, E + 216, BANKS);
    st<u32>(c, E + 408, 1);
    st<u32>(c, B + 680, STAGE);
    st<u16>(c, STAGE + 464, 7);
    struct Case {
        s32 scene, chained;
    };
    for (Case k : {Case{40, 41}, Case{42, 43}, Case{41, 43}}) {
        SCOPED_TRACE(k.scene);
        st<s32>(c, E + 416, k.scene);
        st<s32>(c, E + 1448, 1);
        EXPECT_EQ(frame(func_001BE9C0, 1), 1u);
        EXPECT_EQ(calls_to(HUD_START).size(), 1u);
        EXPECT_EQ(ld<s32>(c, E + 1456), k.chained);
        auto bank = calls_to(0x001C7100);  // the defender's bank entry of the chained scene
        ASSERT_EQ(bank.size(), 1u);
        EXPECT_EQ(bank[0].a[0], BANKS + 48);
        EXPECT_EQ(bank[0].a[1], (u32)k.chained);
        EXPECT_EQ(ld<s32>(c, E + 1448), 4);
        EXPECT_EQ(ld<s32>(c, E + 1452), 2);
    }
    // The first part finishes: closed, then the chained scene loads for the defender and the stage is placed.
    st<u32>(c, E + 56, 0x11);
    st<u32>(c, E + 64, 0x22);
    EXPECT_EQ(frame(func_001BE9C0, 0), 1u);
    EXPECT_EQ(calls_to(0x00194CA0).size(), 1u);
    EXPECT_EQ(calls_to(0x00032000).size(), 1u);
    auto build = calls_to(0x001C7130);  // the scene build reads the defender's bank entry
    ASSERT_EQ(build.size(), 1u);
    EXPECT_EQ(build[0].a[0], BANKS + 48);
    EXPECT_EQ(build[0].a[1], 43u);
    auto start = calls_to(0x00195060);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].a[1], 0x11u);
    EXPECT_EQ(start[0].a[2], 0x22u);
    EXPECT_EQ(ld<s32>(c, E + 1448), 2);
    auto place = calls_to(0x0023F660);
    ASSERT_EQ(place.size(), 1u);
    EXPECT_EQ(place[0].a[1], 7u);
    EXPECT_EQ(place[0].a[2], 1u);
    EXPECT_EQ(calls_to(0x002A1E20)[0].a[0], STAGE + 64);
    // Any sub-state outside 1..7 only runs the busy test; the end repeats its HUD call.
    st<s32>(c, E + 1448, 0);
    EXPECT_EQ(frame(func_001BE9C0, 0), 1u);
    EXPECT_EQ(g_calls.size(), 3u);  // both banks and the event's own table
    EXPECT_EQ(calls_to(0x001C72E0).size(), 2u);
    EXPECT_EQ(calls_to(BUSY_LAST).size(), 1u);
    st<s32>(c, E + 1448, 3);
    EXPECT_EQ(frame(func_001BE9C0, 0), 0u);
    EXPECT_EQ(frame(func_001BE9C0, 0), 0u);
    EXPECT_EQ(calls_to(HUD_END).size(), 1u);
}

}  // namespace
