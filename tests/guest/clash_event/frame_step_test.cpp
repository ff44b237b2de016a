// The clash frame step's waits and the support routines: the skip test's port, the sub-state plan.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE2(func_001BF6C0, 0x001BF6C0, 0x001C0E00);
GUEST_DECLARE_EU(func_001C0260);
GUEST_DECLARE_EU(func_001BE6D0);
GUEST_DECLARE_EU(func_001BE200);
GUEST_DECLARE2(func_001BE280, 0x001BE280, 0x001BF8D0);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 E = 0x00600000, SYS = 0x00620000, M = 0x00630000, CH = 0x00631000, T = 0x00632000;
constexpr u32 B = 0x00640000, F0 = 0x00700000, F1 = 0x00710000;
u32 g_draws[32], g_draw;

class FrameStepTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {0x00195FE0u, 0x001B8190u, 0x0029CF50u, 0x00172D40u, 0x0013E020u, 0x00138DE0u, 0x0031EB60u,
                      0x0031ECF0u, 0x0035B4A0u, 0x00139F30u})
            recorder(a);
        recorder(0x00139590, SYS);
        st<u32>(ctx(), SYS + 20, M);
        st<u32>(ctx(), M + 4, M + 64);
        st<u32>(ctx(), M + 64, CH);
        st<u32>(ctx(), CH, 0x00633000);
        st<u32>(ctx(), E + 80, 0x00634000);
        st<u32>(ctx(), 0x00634000 + 64, 0x00635000);
        st_f(ctx(), 0x00635000 + 4, 3.0f);
        for (u32 k = 0; k < 3; ++k) st<s32>(ctx(), clash_stream_slot(E, k), -1);
        st_f(ctx(), T, 1.0f);
        g_draw = 0;
        fake(0x00194460, [](GuestContext* c, u32) { ret(c, g_draws[g_draw++ % 32]); }, "random");
    }
    u32 step(u32 flags) {
        call(ctx(), func_001BF6C0, 0, E, T, flags);
        return reg(ctx(), V0);
    }
};

TEST_F(FrameStepTest, WaitsOnTheNamedSlots) {
    GuestContext* c = ctx();
    EXPECT_EQ(step(0), 0u);
    // The music slot playing unpaused holds the scene and parks the display before its end.
    st<s32>(c, clash_stream_slot(E, 0), 0);
    st<s32>(c, clash_stream_slot(E, 0) + 4, 7);
    st<s32>(c, M + 16, 7);
    EXPECT_EQ(step(1), 1u);
    EXPECT_FLOAT_EQ(ld_f(c, 0x00634000 + 112), 3.0f - 0.0625f);
    EXPECT_EQ(step(2), 0u);  // side A's slot holds nothing
    // Paused: state 4 and no hold.
    recorder(0x0029CF50, 1);
    EXPECT_EQ(step(1), 0u);
    EXPECT_EQ(ld<s32>(c, clash_stream_slot(E, 0) + 8), 4);
    // Taken over by another user: cleared to 5 without holding.
    recorder(0x0029CF50, 0);
    st<s32>(c, M + 16, 8);
    EXPECT_EQ(step(1), 0u);
    EXPECT_EQ(ld<s32>(c, clash_stream_slot(E, 0) + 8), 5);
    EXPECT_EQ(ld<s32>(c, clash_stream_slot(E, 0)), -1);
    // A pending base step holds; a finished end fade goes on before anything else.
    recorder(0x00195FE0, 1);
    EXPECT_EQ(step(0), 1u);
    st<u32>(c, E + 1904, 0x00636000);
    st<u8>(c, E + 1908, 1);
    recorder(0x00172D40, 1);
    for (u32 a : {0x00172DE0u, 0x001B7430u, 0x001B74B0u, 0x001B8300u}) recorder(a);
    EXPECT_EQ(step(0), 0u);
}

// The scene object's placement: the state (the sub-state in state 10) picks the record of the
// placement code's table, whose offset is taken from the reference placement's translation
// (x - dx, y - dy, z + dz); the case table says in which states it runs. A translation equal to the
// current one leaves the object unmarked; another code, a state the table skips or one past the
// eighteen leave it alone.
TEST_F(FrameStepTest, TheSceneObjectIsPlacedFromItsCodesTable) {
    GuestContext* c = ctx();
    constexpr u32 O = 0x00650000;
    fake(0x0023F3F0, [](GuestContext* cx, u32) {
        engine_test::record(cx, 0x0023F3F0);
        u32 m = arg<0>(cx);
        for (u32 i = 0; i < 16; ++i) st_f(cx, m + 4 * i, 0.0f);
        st_f(cx, m + 48, 10.0f + (f32)arg<1>(cx));
        st_f(cx, m + 52, 20.0f);
        st_f(cx, m + 56, 30.0f);
    }, "reference placement");
    recorder(0x002A1E20);
    NovaburstEventBase::clip_object.set(c, E, O);
    for (u32 k = 0; k < 18; ++k) st<u32>(c, 0x004A8490 + 4 * k, k == 5 ? 0x001BE290u : 0x001BE3B4u);  // 5: skipped
    for (u32 k = 0; k < 18; ++k) {
        for (u32 t : {0x003E8160u, 0x003E8240u, 0x003E8320u}) {
            st_f(c, t + 12 * k, 1.0f + (f32)k);
            st_f(c, t + 12 * k + 4, t == 0x003E8160u ? 2.0f : 4.0f);
            st_f(c, t + 12 * k + 8, 0.5f);
        }
        // Code 1: a pair per state; the first answers while its high is at least the gauge value.
        st_f(c, 0x003E8400 + 32 * k, 1.0f);
        st<s16>(c, 0x003E8400 + 32 * k + 12, 0);
        st<s16>(c, 0x003E8400 + 32 * k + 14, 2);
        st_f(c, 0x003E8400 + 32 * k + 16, 3.0f);
    }
    const struct {
        u16 code;
        s32 state, sub;
        f32 gauge;
        bool placed;
        f32 x, y, z;
    } cases[] = {
        {3, 12, 0, 0.0f, true, 13.0f - 3.0f, 18.0f, 30.5f},   // record 2 of code 3's table
        {5, 10, 14, 0.0f, true, 15.0f - 5.0f, 16.0f, 30.5f},  // state 10: the sub-state picks record 4
        {8, 27, 0, 0.0f, true, 18.0f - 18.0f, 16.0f, 30.5f},  // record 17, the last
        {1, 11, 0, 2.9f, true, 11.0f - 1.0f, 20.0f, 30.0f},   // gauge 2: the first of the pair
        {1, 11, 0, 3.0f, true, 11.0f - 3.0f, 20.0f, 30.0f},   // gauge 3: the second
        {2, 12, 0, 0.0f, false, 0, 0, 0},                     // no table for code 2
        {3, 15, 0, 0.0f, false, 0, 0, 0},                     // the case table skips state 15
        {3, 28, 0, 0.0f, false, 0, 0, 0},                     // past the eighteen states
        {3, 9, 0, 0.0f, false, 0, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code * 1000 + k.state);
        for (u32 i = 0; i < 16; ++i) st_f(c, O + 64 + 4 * i, i % 5 == 0 ? 2.0f : 0.25f);
        st<u16>(c, O + 294, k.code);
        NovaburstEventBase::state.set(c, E, k.state);
        st<s32>(c, E + 1528, k.sub);
        st_f(c, 0x00634000 + 112, k.gauge);
        engine_test::g_calls.clear();
        call(c, func_001BE280, 0, E);
        EXPECT_EQ(calls_to(0x002A1E20).size(), k.placed ? 1u : 0u);
        if (k.placed) {
            EXPECT_EQ(calls_to(0x002A1E20)[0].a[0], O + 64);
            EXPECT_EQ(calls_to(0x0023F3F0).at(0).a[1], (u32)k.code);
            EXPECT_EQ(calls_to(0x0023F3F0)[0].a[2], 0u);
            EXPECT_EQ(ld_f(c, O + 112), k.x);
            EXPECT_EQ(ld_f(c, O + 116), k.y);
            EXPECT_EQ(ld_f(c, O + 120), k.z);
            EXPECT_EQ(ld_f(c, O + 124), 1.0f);
            EXPECT_EQ(ld_f(c, O + 64), 2.0f);  // rows 0 to 2 as they were
            EXPECT_EQ(ld_f(c, O + 68), 0.25f);
            // Placed again where it is: no mark.
            engine_test::g_calls.clear();
            call(c, func_001BE280, 0, E);
            EXPECT_TRUE(calls_to(0x002A1E20).empty());
        } else {
            EXPECT_EQ(ld_f(c, O + 112), 0.25f);
        }
    }
    // Entered at its case entry, the placement runs whatever the case table says.
    NovaburstEventBase::state.set(c, E, 15);
    st<u16>(c, O + 294, 3);
    engine_test::g_calls.clear();
    call_at(c, func_001BE280, 0x001BE3B4, 0, E);
    EXPECT_EQ(calls_to(0x002A1E20).size(), 1u);
    EXPECT_EQ(ld_f(c, O + 112), 13.0f - 6.0f);
    // No scene object: nothing.
    NovaburstEventBase::clip_object.set(c, E, 0);
    engine_test::g_calls.clear();
    call(c, func_001BE280, 0, E);
    EXPECT_TRUE(engine_test::g_calls.empty());
}

TEST_F(FrameStepTest, TheSkipTestsPort) {
    GuestContext* c = ctx();
    fake(0x0013E020, [](GuestContext* cx, u32 e) {
        engine_test::record(cx, e);
        ret(cx, 0x0008);
    }, "pressed");
    for (u32 s = 0; s < 8; ++s) st<u32>(c, 0x004A84E0 + 4 * s, s == 1 ? 0x001C0260 + 0x4C : 0);
    st<s32>(c, E + 416, 41);
    st<u32>(c, B + 864 + 48, F0);
    st<u32>(c, B + 916 + 48, F1);
    st<u32>(c, F0 + 35268, 0x00650000);
    st<u32>(c, F1 + 35268, 0x00651000);
    st<u32>(c, 0x00650000 + 8, 0x00652000);
    st<u32>(c, 0x00651000 + 8, 0x00653000);
    st<u32>(c, 0x00652000 + 152, 0x00820000);
    st<u32>(c, 0x00653000 + 152, 0x00820010);
    fake(0x002EC550, [](GuestContext* cx, u32) { ret(cx, ld<u32>(cx, arg<0>(cx) + 48)); }, "side fighter");
    const struct {
        u32 battle;
        s32 side;
        u32 cpu0, cpu1;
        s32 port;
    } cases[] = {{B, 0, 0, 0, 0}, {B, 5, 0, 0, -1}, {B, 0, 1, 1, -1}, {B, 0, 0, 1, 0}, {B, 0, 1, 0, 1}, {0, 1, 0, 0, -1}};
    for (auto& k : cases) {
        engine_test::g_calls.clear();
        st<u32>(c, 0x0050023C, k.battle);
        st<s32>(c, E + 412, k.side);
        recorder(0x00820000, k.cpu0);
        recorder(0x00820010, k.cpu1);
        call(c, func_001C0260, 0, E);
        EXPECT_EQ(reg(c, V0), 1u);
        EXPECT_EQ((s32)calls_to(0x0013E020).at(0).a[1], k.port) << k.side << " " << k.cpu0 << k.cpu1;
    }
    st<s32>(c, E + 416, 30);
    call(c, func_001C0260, 0, E);
    EXPECT_EQ(reg(c, V0), 0u);
}

TEST_F(FrameStepTest, TheSubStatePlan) {
    GuestContext* c = ctx();
    constexpr u32 PLAN = E + 1532;
    st<u32>(c, E + 280, F0);
    st<u32>(c, E + 404, 0);
    const u32 draws[] = {1, 2, 0, 2, 1, 0, 2, 0, 1};
    for (u32 k = 0; k < 9; ++k) g_draws[k] = draws[k];
    recorder(0x0031EB60, 1);  // the fighter's gauge is high
    call(c, func_001BE6D0, 0, E, 1u, PLAN);
    std::vector<s32> plan;
    for (u32 k = 0; k < 16; ++k) plan.push_back(ld<s32>(c, PLAN + 4 * k));
    EXPECT_EQ(plan, (std::vector<s32>{21, 18, 15, 15, 25, 24, 23, 25, 27, 26, 26, 26, 21, 24, 26, 27}));
    // The destructor of the sequence task keeps its memory for flags 0.
    call(c, func_001BE200, 0, 0x00660000u, 0u);
    EXPECT_EQ(ld<u32>(c, 0x00660000 + 56), 0x004DFF30u);
    EXPECT_TRUE(calls_to(0x001004B0).empty());
}

}  // namespace
