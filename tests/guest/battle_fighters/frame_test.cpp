// The fighter's per-frame work: the frame step's script, passes, per-state effects and timers,
// the pre-update's hit delivery and samples, the post-update and the draw transform refresh.
#include "tests/guest/battle_fighters/fighter_test.h"

namespace guest {
GUEST_DECLARE2(func_002E4AC0, 0x002E4AC0, 0x002E91A0);
GUEST_DECLARE_EU(func_002E4980);
GUEST_DECLARE_EU(func_002E5830);
GUEST_DECLARE_EU(func_002E9F80);
}  // namespace guest

namespace {

using namespace fighter_test;
using engine_test::calls_to;

// What the next script step reports. The fake writes these fields at offsets 0, 1, 2 and 4 of the
// result, leaving a gap after the one-byte and two-byte fields that the routine's own layout
// fixes.
struct ScriptResult {
    u8 ended, selector;
    u16 code;
    u8 wrapped;
};
ScriptResult g_script;
u32 g_busy_record;  // the slot record whose busy count answers, 0 = none

// Writes its answer through the result address in the first argument. It records itself by hand,
// because the tests count the script steps of a frame through calls_to.
void fake_script_step(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x002FB030);
    u32 r = arg<0>(ctx);
    st<u8>(ctx, r, g_script.ended);
    st<u8>(ctx, r + 1, g_script.selector);
    st<u16>(ctx, r + 2, g_script.code);
    st<u8>(ctx, r + 4, g_script.wrapped);
    g_script = {};  // the second step of a frame ends nothing
}
// The victim's gauge word +20: not 0, so a delivered hit only resets the slots.
void fake_gauge_20(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x0031EA80);
    ret_f(ctx, 1.0f);
}
// The count is in the low 16 bits. Bit 16 is set in both answers, so a caller that tested the
// whole word would take every record for busy and stop its search at the first one. Records from
// g_busy_record upwards report 1, lower ones 0.
void fake_busy(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x003199D0);
    ret(ctx, arg<0>(ctx) >= g_busy_record && g_busy_record != 0 ? 0x10000 + 1 : 0x10000);
}

// Puts both fighters into a calm state that the tests then disturb one field at a time: a rate of
// 1.0 at +35272, so timers move by one per frame, and a gauge of 100, so nothing that waits for an
// empty gauge is triggered. F0 is the fighter being stepped and F1 its opponent.
class FrameTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        const u32 callees[] = {0x001593F0, 0x001584A0, 0x00158A30, 0x001E7600, 0x001E7640, 0x001E7BF0, 0x002AC180,
                               0x002BFA70, 0x002E4350, 0x002E5910, 0x002E5AB0, 0x002E6570, 0x002E7560, 0x002E7DD0,
                               0x002E8660, 0x002E88C0, 0x002EA430, 0x00318300, 0x00318BB0, 0x0031A8C0, 0x0031AF80,
                               0x0031E480, 0x0031E7A0, 0x0031EA90, 0x002FB330, 0x002FB370, 0x00317BC0, 0x001E76F0,
                               0x00158340, 0x00318260, 0x00318500, 0x0031EA70, 0x00147BA0, 0x0031EBB0, 0x0031E5F0,
                               0x0035D400, 0x0031EB60, 0x001EEC00, 0x001EE8D0, 0x002ACE80};
        for (u32 a : callees) recorder(a);
        fake(0x002FB030, fake_script_step, "script step");
        fake(0x003199D0, fake_busy, "busy count");
        fake(0x0031EA80, fake_gauge_20, "gauge +20");
        recorder(0x00318000);
        g_script = {};
        g_busy_record = 0;
        table(0x004CAEB0, 64);
        build(F0);
        build(F1);
        sides();
        GuestContext* c = ctx();
        for (u32 f : {F0, F1}) {
            st_f(c, f + 35272, 1.0f);
            st_f(c, f + 34796, 1.0f);
            st_f(c, f + 35276, 1.0f);
            st_f(c, f + Fighter::gauge, 100.0f);
        }
        // State 2 is the baseline: the script cases that end nothing expect to find it unchanged.
        Fighter::state.set(c, F0, 2);
    }
    void step() { call(ctx(), func_002E4AC0, 0, F0); }
};

TEST_F(FrameTest, AFrozenFighterOnlyRecomputesItsMovement) {
    GuestContext* c = ctx();
    // Slot +32 of the root table answering 1 is what freezes the fighter. The movement at +80 is
    // still the transform's position less the sample at +64, here (5, 6, 7) - (1, 1, 1), with w
    // held at 1.
    recorder(slot_fn(Fighter::vt_root, 32), 1);
    put_vec(F0 + 35376 + 48, 5.0f, 6.0f, 7.0f, 1.0f);
    put_vec(F0 + 64, 1.0f, 1.0f, 1.0f, 1.0f);
    step();
    EXPECT_EQ(vec(F0 + 80), (std::vector<f32>{4.0f, 5.0f, 6.0f, 1.0f}));
    EXPECT_TRUE(calls_to(0x002FB030).empty());
    // The pre-update of a frozen fighter still samples +64, so the next delta is 0.
    call(c, func_002E5830, 0, F0);
    // A frozen fighter's pre-update doesn't search the slot records for hits, although it still
    // takes the position sample.
    EXPECT_TRUE(calls_to(0x003199D0).empty());
    step();
    EXPECT_EQ(vec(F0 + 80), (std::vector<f32>{0, 0, 0, 1.0f}));
}

TEST_F(FrameTest, ModelPassesFollowTheVideoModeAndTheScript) {
    // One model pass is made in either video mode. A script end adds a pass for the start of the
    // new state, and a wrap adds another, giving 2 and 3. Code 8 leads to state 1008 with selector
    // 0 and the wrap, and to state 8 with selector 1 and no wrap. An end also costs a second
    // script step in the same frame.
    struct Case {
        u32 video;  // func_002BFA70
        ScriptResult script;
        size_t passes;
        u32 state;
    } cases[] = {
        {1, {0, 0, 0, 0}, 1, 2},     {0, {0, 0, 0, 0}, 1, 2},
        {1, {1, 0, 8, 1}, 3, 1008},  // ends and wraps: the start's pass and the wrap's pass
        {1, {1, 1, 8, 0}, 2, 8},
    };
    for (const Case& k : cases) {
        SetUp();
        recorder(0x002BFA70, k.video);
        g_script = k.script;
        step();
        EXPECT_EQ(calls_to(0x001E7BF0).size(), k.passes) << k.script.ended << k.script.wrapped;
        EXPECT_EQ(Fighter::state.get(ctx(), F0), k.state);
        EXPECT_EQ(calls_to(0x002FB030).size(), k.script.ended ? 2u : 1u);
    }
}

TEST_F(FrameTest, PerStateEffects) {
    GuestContext* c = ctx();
    // State 61 requests state 55, sets a width of 26 and deals damage, but a nonzero hold at
    // +35340 suppresses all three. State 4 requests 50 only when the gauge is empty: 0.5 is still
    // enough to prevent it. States 22 and 60 set just a width.
    struct Case {
        u32 state;
        u16 rise_hold;
        f32 life;
        u16 requested;     // 0xFFFF = none
        f32 gauge_width;   // 0 = not set
    } cases[] = {{61, 0, 100.0f, 55, 26.0f}, {61, 1, 100.0f, 0xFFFF, 0.0f}, {4, 0, 0.0f, 50, 0.0f},
                 {4, 0, 0.5f, 0xFFFF, 0.0f}, {22, 0, 100.0f, 0xFFFF, 32.0f}, {60, 0, 100.0f, 0xFFFF, 8.0f}};
    for (const Case& k : cases) {
        SetUp();
        Fighter::state.set(c, F0, k.state);
        Fighter::requested_state.set(c, F0, 0xFFFF);
        st<u16>(c, F0 + 35340, k.rise_hold);
        st_f(c, F0 + Fighter::gauge, k.life);
        st_f(c, F0 + 35376 + 52, 10.0f);
        st<u8>(c, F0 + 34992, 1);  // on the floor
        step();
        EXPECT_EQ(Fighter::requested_state.get(c, F0), k.requested) << k.state;
        auto widths = calls_to(0x0031EA90);
        EXPECT_EQ(widths.size(), k.gauge_width != 0.0f ? 1u : 0u) << k.state;
        if (k.state == 61) {
            // Without the hold the height goes from 10.0 to 12.7 in one frame. With it the
            // transform stays where it was.
            EXPECT_FLOAT_EQ(ld_f(c, F0 + 35376 + 52), k.rise_hold ? 10.0f : 12.7f);
            EXPECT_EQ(calls_to(0x0031E5F0).size(), k.rise_hold ? 0u : 1u);  // the damage
        }
    }
}

TEST_F(FrameTest, TimersAndCountdown) {
    GuestContext* c = ctx();
    // The state-timer table: states 9 to 19 grow, except 12, which clears.
    for (u32 s = 9; s <= 19; ++s) st<u32>(c, 0x004B7180 + 4 * (s - 9), s == 12 ? 0x002E5230 : 0x002E5228);
    // In state 12 the period goes to 3.0 + 1.5 = 4.5, then loses 4.0, which leaves 0.5 and creates
    // one attached object. In state 9 the countdown of 0.5 stops at 0 instead of going negative,
    // and the period already advances in that frame, to 2.0. In state 10 the countdown is still
    // running, from 3.0 to 2.0, so the period stays at 1.0. The timer starts at 2.0 and grows to
    // 3.0 in states 9 and 10, but is cleared in state 12 and in state 20, which is past the
    // table's end.
    struct Case {
        u32 state;
        f32 rate, period, countdown;
        f32 period_after, countdown_after, timer_after;
        size_t attached;
    } cases[] = {{12, 1.5f, 3.0f, 0.0f, 0.5f, 0.0f, 0.0f, 1}, {9, 1.0f, 1.0f, 0.5f, 2.0f, 0.0f, 3.0f, 0},
                 {10, 1.0f, 1.0f, 3.0f, 1.0f, 2.0f, 3.0f, 0}, {20, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0}};
    for (const Case& k : cases) {
        SetUp();
        for (u32 s = 9; s <= 19; ++s) st<u32>(c, 0x004B7180 + 4 * (s - 9), s == 12 ? 0x002E5230 : 0x002E5228);
        Fighter::state.set(c, F0, k.state);
        st_f(c, F0 + 35272, k.rate);
        st_f(c, F0 + 35256, k.period);
        st_f(c, F0 + 35260, k.countdown);
        st_f(c, F0 + 35264, 2.0f);
        step();
        EXPECT_FLOAT_EQ(ld_f(c, F0 + 35256), k.period_after) << k.state;
        EXPECT_FLOAT_EQ(ld_f(c, F0 + 35260), k.countdown_after) << k.state;
        EXPECT_FLOAT_EQ(ld_f(c, F0 + 35264), k.timer_after) << k.state;
        EXPECT_EQ(calls_to(0x001E8970).size(), k.attached) << k.state;  // the attached object 61
        if (k.attached) {
            EXPECT_EQ(calls_to(0x001E8970)[0].a[1], 61u);
        }
        EXPECT_FLOAT_EQ(Fighter::state_time.get(c, F0), k.rate);
    }
}

TEST_F(FrameTest, TheOpponentsHitCountersAreClearedUnlessTheStateKeepsThem) {
    GuestContext* c = ctx();
    // State 31 protects the counters only while the stun at +34804 lasts: 12.0 keeps them, 0.0
    // clears them. States 3, 45 and 58 keep them with no stun at all, and in states 2 and 39 a
    // stun of 5.0 doesn't help.
    struct Case {
        u32 state;
        f32 stun;
        bool cleared;
    } cases[] = {{31, 12.0f, false}, {31, 0.0f, true}, {3, 0.0f, false}, {45, 0.0f, false},
                 {58, 0.0f, false},  {2, 5.0f, true},  {39, 5.0f, true}};
    for (const Case& k : cases) {
        SetUp();
        Fighter::state.set(c, F0, k.state);
        st_f(c, F0 + 34804, k.stun);
        // The counters belong to F1 although F0 is stepped. The step finds the opponent through
        // the battle's sides, which is why the fixture joins them.
        st<u16>(c, F1 + 34808, 4);
        st<u16>(c, F1 + 34810, 2);
        step();
        EXPECT_EQ(ld<u16>(c, F1 + 34808), k.cleared ? 0 : 4) << k.state;
        EXPECT_EQ(ld<u16>(c, F1 + 34810), k.cleared ? 0 : 2) << k.state;
        EXPECT_EQ(calls_to(0x0031A8C0).size(), k.cleared ? 1u : 0u);
    }
}

TEST_F(FrameTest, TheLinkIsHeldInPhasesSixToEightAndReleasedOtherwise) {
    GuestContext* c = ctx();
    // Holding and releasing don't exclude each other: in phase 7 with an empty gauge the link is
    // held and then dropped within the same frame. Outside the holding phases it is released even
    // with a full gauge.
    struct Case {
        u32 phase;
        f32 life;
        size_t held, released;
    } cases[] = {{7, 100.0f, 1, 0}, {7, 0.0f, 1, 1}, {2, 100.0f, 0, 1}};
    for (const Case& k : cases) {
        SetUp();
        Fighter::status.set(c, F0, k.phase);
        Fighter::state.set(c, F0, 2);
        st_f(c, F0 + Fighter::gauge, k.life);
        // The link is a number at +35248 and the address of its fighter at +35252. A release
        // zeroes the number, and the release call receives that fighter's address plus 128.
        st<u16>(c, F0 + 35248, 33);
        st<u32>(c, F0 + 35252, F1);
        step();
        EXPECT_EQ(calls_to(0x001E7640).size(), k.held) << k.phase;
        EXPECT_EQ(calls_to(0x001E7600).size(), k.released) << k.phase;
        EXPECT_EQ(ld<u16>(c, F0 + 35248), k.released ? 0 : 33);
        if (k.released) {
            EXPECT_EQ(calls_to(0x001E7600)[0].a[0], F1 + 128);
        }
    }
}

TEST_F(FrameTest, TheColourMovesAFifthTowardsItsTargetWhileGaugeEntryTwoIsActive) {
    GuestContext* c = ctx();
    recorder(0x0031E480, 1);
    st_f(c, 0x004B79D8, 1.0f);
    put_vec(F0 + Fighter::colour, 0.0f, 1.0f, 0.5f, 0.0f);
    put_vec(F0 + Fighter::target_colour, 1.0f, 0.0f, 0.5f, 1.0f);
    step();
    // Each channel moves by a fifth of its distance: 0 to 0.2, 1 to 0.8, while 0.5 is already
    // there. The fourth is not eased: it starts at 0 and is 1.0 at once, where a fifth of the way
    // would give 0.2.
    EXPECT_EQ(vec(F0 + Fighter::colour), (std::vector<f32>{0.2f, 0.8f, 0.5f, 1.0f}));
    auto params = calls_to(slot_fn(0x004CAEB0, 16));
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].a[1], F0 + Fighter::colour);
}

TEST_F(FrameTest, ThePreUpdateDeliversOneHitAndAppliesTheRequest) {
    GuestContext* c = ctx();
    // Slot records are 640 bytes apart from +4176, and the query takes a record's address plus
    // 128. Records 0 to 2 answer not busy, so the fourth query is the first hit. Later records are
    // busy too, which shows that only one hit is delivered per update.
    g_busy_record = F0 + 4176 + 640 * 3 + 128;  // records 3 and above are busy
    // The pre-update copies this value to +35272, the rate that the frame step's timers advance
    // by.
    st_f(c, F0 + 24, 0.75f);
    put_vec(F0 + 35376 + 48, 5.0f, 6.0f, 7.0f, 1.0f);
    Fighter::requested_state.set(c, F0, 12);
    Fighter::request_plain.set(c, F0, 1);
    call(c, func_002E5830, 0, F0);
    // The search stops at record 3, and that one hit is delivered.
    auto searched = calls_to(0x003199D0);
    ASSERT_EQ(searched.size(), 4u);
    EXPECT_EQ(searched.back().a[0], F0 + 4176 + 640 * 3 + 128);
    EXPECT_EQ(calls_to(0x0031EA80).size(), 1u);
    EXPECT_EQ(calls_to(0x00318000).size(), 1u);
    EXPECT_EQ(Fighter::state.get(c, F0), 12u);
    EXPECT_FLOAT_EQ(ld_f(c, F0 + 35272), 0.75f);
    EXPECT_EQ(vec(F0 + 34496), (std::vector<f32>{5.0f, 6.0f, 7.0f, 1.0f}));
    EXPECT_EQ(vec(F0 + 64), (std::vector<f32>{5.0f, 6.0f, 7.0f, 1.0f}));
}

TEST_F(FrameTest, ThePostUpdateSettlesThePositionAndTheIdentityIsBuiltOnce) {
    GuestContext* c = ctx();
    // This byte remembers that the identity matrix has been built. Clearing it makes the first use
    // in this test build the matrix, whatever ran earlier.
    st<u8>(c, 0x00500088, 0);
    put_vec(F0 + 35376 + 48, 5.0f, 6.0f, 7.0f, 1.0f);
    st<u8>(c, F0 + 35029, 7);
    call(c, func_002E4980, 0, F0);
    EXPECT_EQ(vec(F0 + 34512), (std::vector<f32>{5.0f, 6.0f, 7.0f, 1.0f}));
    EXPECT_EQ(ld<u8>(c, F0 + 35029), 7);  // the floor handling changes nothing without a stage
    EXPECT_FLOAT_EQ(Fighter::body_radius.get(c, F0), 4.0f);
    // The post-update and this refresh share the one matrix at 0x00415380, so the two calls
    // together may build it only once, while slot +176 of the part table is reached twice.
    call(c, func_002E9F80, 0, F0);
    auto builds = calls_to(0x002AC180);
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds[0].a[0], 0x00415380u);
    EXPECT_EQ(calls_to(slot_fn(Fighter::vt_part, 176)).size(), 2u);
}

}  // namespace
