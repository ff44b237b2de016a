// The clash's mash phase over a hand-built event whose mashing fighter has a controller with a
// fake mash read, and the gauge step with its drag.
#include "guest/clash_event/clash_event.h"
#include "runtime/release.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_001B9F00);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 E = 0x00600000, F0 = 0x00700000, CTRL = 0x00620000, VT = 0x00621000, T = 0x00622000;
constexpr u32 B = 0x00630000, SYS = 0x00640000;
u32 g_read_ra;

class MashTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        recorder(0x001C6590, 1);  // the busy test: every entry settled
        for (u32 a : {0x001BAFB0u, 0x001B74B0u, 0x001B92D0u, 0x001CA560u, 0x0015C070u,
                      0x001E7BF0u, 0x0019C400u, 0x001E5100u, 0x001E51A0u, 0x001B5FF0u, 0x00162CD0u, 0x00821000u,
                      0x001C7130u, 0x00172DE0u, 0x00172D40u, 0x001B5E90u})
            recorder(a);
        recorder(0x00139590, SYS);
        fake(0x00820000, [](GuestContext* c, u32 e) {
            engine_test::record(c, e);
            g_read_ra = reg(c, RA);
            ret(c, ld<u32>(c, 0x00623000));
        }, "mash read");
        st<u32>(ctx(), VT + 188, 0x00820000);
        st<u32>(ctx(), VT + 208, 0x00821000);
        st<u32>(ctx(), CTRL + 8, VT);
        st<u32>(ctx(), F0 + 35268, CTRL);
        st<u32>(ctx(), E + 280, F0);
        st<u32>(ctx(), E + 412, 0);
        st<u32>(ctx(), E + 1620, 4);
        st<u32>(ctx(), 0x004A8340 + 16, 0x001B9F00 + 0x1B0);
        st<u32>(ctx(), E + 80, 0x00624000);
        st<u32>(ctx(), F0 + 860, 0x00625000);
        for (u32 k = 0; k < 3; ++k) st<s32>(ctx(), clash_stream_slot(E, k), -1);
        st_f(ctx(), 0x004A8258, 2.0f);   // press step
        st_f(ctx(), 0x004A8250, 0.0f);   // press bonus
        st_f(ctx(), 0x004A8260, 30.0f);  // speed ceiling
        st_f(ctx(), 0x004A8268, -5.0f);  // speed floor
        st_f(ctx(), 0x00523A10, 1.0f);
        st_f(ctx(), T, 1.0f);
        st_f(ctx(), E + 1752, 100.0f);
        st<u32>(ctx(), 0x0050023C, B);
        st<u32>(ctx(), B + 864 + 48, F0);
        st<s32>(ctx(), E + 1744, -1);
        st<s32>(ctx(), E + 1748, 15);
    }
    u32 step() {
        call(ctx(), func_001B9F00, 0, E, T);
        return reg(ctx(), V0);
    }
    void press(bool on) { st<u32>(ctx(), 0x00623000, on ? 1 : 0); }
    f32 gauge() { return ld_f(ctx(), E + 1760); }
};

TEST_F(MashTest, PressesPushTheGaugeToSuccess) {
    GuestContext* c = ctx();
    press(true);
    st_f(c, 0x004A8250, 1.0f);  // press bonus
    st_f(c, E + 352, 5.0f);     // its factor
    EXPECT_EQ(step(), 1u);
    // The mash read comes from inside the clash event's range, where auto-mash applies.
    EXPECT_GE(g_read_ra, g_release_address_rows[0].mash_ra_begin);
    EXPECT_LT(g_read_ra, g_release_address_rows[0].mash_ra_end);
    EXPECT_NE(g_read_ra, g_release_address_rows[0].novaburst_event_ra);
    EXPECT_FLOAT_EQ(ld_f(c, E + 1764), 7.0f - 1.5f * 2.0f);  // one press with its bonus, then the drag
    EXPECT_FLOAT_EQ(gauge(), 7.0f);
    EXPECT_EQ(calls_to(0x00821000).size(), 1u);  // the vibration
    // The first offer, before the list proper, passes no clip.
    EXPECT_EQ(ld<s32>(c, E + 1744), -1);  // nothing was ready to play
    u32 frames = 1;
    while (ld<u32>(c, E + 1620) == 4 && frames < 60) {
        step();
        ++frames;
    }
    EXPECT_EQ(ld<u32>(c, E + 1620), 5u);
    EXPECT_GT(gauge(), 50.0f);
    EXPECT_FLOAT_EQ(ld_f(c, E + 1764), 0.1f);
    bool voice32 = false;
    for (auto& k : calls_to(0x001B5FF0)) voice32 |= k.a[1] == 32;
    EXPECT_TRUE(voice32);
}

TEST_F(MashTest, ExhaustionAndTimeOutEndInFailure) {
    GuestContext* c = ctx();
    st<u16>(c, F0 + 34826, 3);
    st_f(c, E + 1760, 45.0f);
    st_f(c, E + 1752, 3.0f);
    press(true);
    step();
    EXPECT_FLOAT_EQ(gauge(), 40.0f - 5.0f / 8.0f);  // held at 40.0, the press ignored
    step();
    step();
    EXPECT_EQ(ld<u32>(c, E + 1620), 6u);
    EXPECT_FLOAT_EQ(ld_f(c, E + 1764), -0.1f);
    // A timer already at the duration goes to the failure follow-up without reading the pad.
    engine_test::g_calls.clear();
    st<u32>(c, E + 1620, 4);
    step();
    EXPECT_TRUE(calls_to(0x00820000).empty());
    EXPECT_EQ(ld<u32>(c, E + 1620), 6u);
}

TEST_F(MashTest, TheGaugeStepsDrag) {
    GuestContext* c = ctx();
    const struct {
        f32 gauge, speed, want_gauge, want_speed;
    } cases[] = {{10.0f, 0.0f, 10.0f, -3.0f}, {45.0f, 0.0f, 45.0f, -4.0f}, {55.0f, 1.0f, 56.0f, 1.0f},
                 {1.0f, -3.0f, 0.0f, 0.0f},   {10.0f, -4.0f, 6.0f, -5.0f}};
    for (auto& k : cases) {
        st_f(c, E + 1760, k.gauge);
        st_f(c, E + 1764, k.speed);
        call(c, func_001B9050, 0, E);
        EXPECT_FLOAT_EQ(gauge(), k.want_gauge) << k.gauge;
        EXPECT_FLOAT_EQ(ld_f(c, E + 1764), k.want_speed) << k.gauge;
    }
    EXPECT_FLOAT_EQ(ld_f(c, 0x00624000 + 112), 6.0f);
    EXPECT_EQ(calls_to(0x001E51A0).back().a[2], 0u);
}

}  // namespace
