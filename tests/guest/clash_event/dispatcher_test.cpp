// The clash event's per-frame entry: routing by the scene word, the followers, the cue step and the end.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE2(func_001BFE20, 0x001BFE20, 0x001C13B0);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;
using engine_test::g_calls;

constexpr u32 E = 0x00600000, T = 0x00601000, COMP = 0x00602000, VT = 0x00603000, CUT = 0x00604000;
constexpr u32 F0 = 0x00700000, F1 = 0x00710000, B = 0x00720000, EXTRA = 0x00730000;
constexpr u32 COMP_STEP = 0x00030000;  // a made-up slot function, below the program
constexpr u32 CONTEST = 0x001BD330, BUSY = 0x001C6590,  // BUSY: the busy test's check of the event's own table
             
              CHAIN = 0x001BE9C0, CUE = 0x001B5FF0, MAY_GO_ON = 0x002F6BF0,
              BATTLE_STEP = 0x002F6B90, SIDE10 = 0x002EA0E0, SIDE30 = 0x002EA120, REFRESH = 0x00344910;

class DispatcherTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {MAY_GO_ON, BATTLE_STEP, SIDE10, SIDE30, REFRESH, CUE, COMP_STEP}) recorder(a, a == MAY_GO_ON);
        recorder(0x0019C7B0, (u32)-1);  // no line falls due
        recorder(BUSY, 1);  // the generic and scene-35 handlers in a sub-state without work go on
        answer(1);
        GuestContext* c = ctx();
        st_f(c, T, 0.5f);
        for (u32 k = 0; k < 3; ++k) st<s32>(c, clash_stream_slot(E, k), -1);  // no stream plays
        st<u32>(c, E + 344, COMP);
        st<u32>(c, COMP + 56, VT);
        st<u32>(c, VT + 192, COMP_STEP);
        st<u32>(c, E + 80, CUT);
        st_f(c, CUT + 16, 7.0f);
        st<u32>(c, E + 280, F0);
        st<u32>(c, E + 284, F1);
        st<u16>(c, F0 + 1046, 32);
        st<u16>(c, F1 + 1046, 5);
        st<u32>(c, F0 + 4144, 0x00740000);
        st<u32>(c, battle_state_ptr, B);
        // A cue of the event's own bank shows each cue step: code 5 for the event, 6 for the extra object.
        st<u32>(c, E + 412, 0);
        st<u32>(c, E + 1460, 4);  // the counter phase's sub-state without a step
        st<u32>(c, 0x004A8390 + 4 * 4, 0x001BB570 + 0xA6C);  // its first table's word for it
        st<u32>(c, E + 208, 0x00750000);
        st<u32>(c, E + 124, 0x00751000);
        st<u32>(c, 0x00751000, 0x00752000);
        st<u32>(c, 0x00751000 + 64, 1);
        st<u32>(c, EXTRA + 124, 0x00753000);
        st<u32>(c, 0x00753000, 0x00754000);
        st<u32>(c, 0x00753000 + 64, 1);
    }
    // The contest (scene 10) goes on (1) in a sub-state without a step, or ends (0) in its end step.
    void answer(u32 r) {
        st<u32>(ctx(), E + 1504, r != 0 ? 15 : 9);
        st<u32>(ctx(), 0x004A8400, CONTEST + 0xE2C);
    }
    u32 run(s32 scene) {
        st<s32>(ctx(), E + 416, scene);
        st<u16>(ctx(), 0x00752000 + 4, 5);
        st<u16>(ctx(), 0x00754000 + 4, 6);
        g_calls.clear();
        call(ctx(), func_001BFE20, 0, E, T);
        return reg(ctx(), V0);
    }
    std::vector<u32> order() {
        std::vector<u32> out;
        for (const auto& k : g_calls)
            if (k.address != 0x0019C7B0) out.push_back(k.address);
        return out;
    }
};

TEST_F(DispatcherTest, EverySceneWordRoutesToItsCode) {
    struct Case {
        s32 scene;
        std::vector<u32> calls;
    };
    const std::vector<Case> cases = {
        {0, {BUSY, CUE}},  // the counter phase in its idle sub-state runs only its busy test
        {2, {BUSY, CUE}},
        {10, {BUSY, COMP_STEP, MAY_GO_ON, BATTLE_STEP, SIDE10, SIDE10, CUE}},
        {30, {BUSY, COMP_STEP, MAY_GO_ON, BATTLE_STEP, SIDE30, SIDE30, CUE}},
        {35, {BUSY, COMP_STEP, MAY_GO_ON, BATTLE_STEP, CUE}},
        {40, {BUSY, COMP_STEP, MAY_GO_ON, BATTLE_STEP, CUE}},
        {43, {BUSY, COMP_STEP, MAY_GO_ON, BATTLE_STEP, CUE}},
        {5, {BUSY, COMP_STEP, MAY_GO_ON, BATTLE_STEP, CUE}},
        {44, {BUSY, COMP_STEP, MAY_GO_ON, BATTLE_STEP, CUE}},
        {361, {BUSY, COMP_STEP, MAY_GO_ON, BATTLE_STEP, CUE}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scene);
        EXPECT_EQ(run(k.scene), 1u);
        EXPECT_EQ(order(), k.calls);
        EXPECT_EQ(ld<s32>(ctx(), E + 416), k.scene);
        auto code = g_calls.front();  // the phase code itself, or its busy test over the event's own table
        EXPECT_EQ(code.a[0], code.address == BUSY ? E + 220 : E);
        if (code.address != BUSY) {
            EXPECT_EQ(code.a[1], T);
        }
        EXPECT_EQ(calls_to(CUE).front().a[1], 5u);  // the cue step runs for the event itself
    }
    // The side call gets a copy of the cut's position; the battle step the time step.
    run(10);
    EXPECT_EQ(calls_to(SIDE10)[0].a[0], F0);
    EXPECT_EQ(calls_to(SIDE10)[1].a[0], F1);
    EXPECT_NE(calls_to(SIDE10)[0].a[1], CUT + 16);
    EXPECT_EQ(calls_to(BATTLE_STEP)[0].a[0], B);
}

TEST_F(DispatcherTest, NoSceneCallsNothing) {
    st<u32>(ctx(), E + 1612, EXTRA);
    EXPECT_EQ(run(362), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(DispatcherTest, ExtraRecordObjectGetsItsCueStep) {
    st<u32>(ctx(), E + 1612, EXTRA);
    run(35);
    auto cues = calls_to(CUE);
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[1].a[1], 6u);
}

TEST_F(DispatcherTest, EndOfSceneStoresNoneAndSkipsTheCueStep) {
    answer(0);
    EXPECT_EQ(run(10), 0u);
    EXPECT_EQ(ld<s32>(ctx(), E + 416), 362);
    EXPECT_TRUE(calls_to(CUE).empty());
    EXPECT_EQ(calls_to(SIDE10).size(), 2u);  // the ending frame still follows
    auto refresh = calls_to(REFRESH);        // only the fighter of character 32
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0].a[0], 0x00740000u);
    EXPECT_EQ(refresh[0].a[1], 0u);
}

TEST_F(DispatcherTest, MissingPiecesAreSkipped) {
    GuestContext* c = ctx();
    st<u32>(c, E + 284, 0);
    st<u32>(c, E + 344, 0);
    recorder(MAY_GO_ON, 0);
    run(10);
    EXPECT_TRUE(calls_to(COMP_STEP).empty());
    EXPECT_TRUE(calls_to(BATTLE_STEP).empty());
    EXPECT_EQ(calls_to(SIDE10).size(), 1u);
    st<u32>(c, E + 80, 0);
    run(10);
    EXPECT_TRUE(calls_to(SIDE10).empty());
    st<u32>(c, battle_state_ptr, 0);
    run(10);
    EXPECT_TRUE(calls_to(MAY_GO_ON).empty());
}

}  // namespace
