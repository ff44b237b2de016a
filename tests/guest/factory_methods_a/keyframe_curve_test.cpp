// Keyframe curves: the four motion shapes step by step, the arrival snap, the steps that change
// nothing, initialise, reset and destroy.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "guest/factory_methods_a/keyframe_curve.h"
#include "tests/support/guest_harness.h"

namespace {

using namespace guest;
constexpr u32 k_curve = 0x00100000;
// Filled by fake_free and emptied in SetUp. The destroy test also empties it before each case, so
// one case's release can't count for the next.
std::vector<u32> g_freed;

// Stands in for the guest's free function: it notes the address passed as first argument and
// releases nothing, so k_curve stays usable for the next case.
void fake_free(GuestContext* ctx, u32) { g_freed.push_back(arg<0>(ctx)); }

class KeyframeCurveTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_freed.clear();
        h.add(0x001004B0, fake_free, "func_001004B0");
        // The 0xEE fill marks bytes that nothing has written. A field still reading 0xEEEE or
        // 0xEEEEEEEE after a call was left alone by it.
        memset(g_ram + k_curve, 0xEE, KeyframeCurve::size);
    }
    GuestContext* ctx() { return &h.ctx; }

    // A move of x from `from` to `to` (y and z from 0 to 1.0), the way the starters write one.
    void start(s16 type, f32 from, f32 to, f32 duration, u8 other_flags = 0) {
        // Initialising first matters: it supplies the 0 that y and z start from and the w of 1.0,
        // none of which the lines below write. It leaves motion, times and travel as 0xEE fill, so
        // those must all be set here.
        call(ctx(), func_001F1A80, 0x00100008u, k_curve);
        // Bit 0x02 marks a move in progress and is the bit that arrival clears. The bits in
        // other_flags must pass through the steps unchanged.
        KeyframeCurve::flags.set(ctx(), k_curve, (u8)(0x02 | other_flags));
        KeyframeCurve::motion.set(ctx(), k_curve, (u16)type);
        KeyframeCurve::x.set(ctx(), k_curve, from);
        KeyframeCurve::target_x.set(ctx(), k_curve, to);
        KeyframeCurve::target_y.set(ctx(), k_curve, 1.0f);
        KeyframeCurve::target_z.set(ctx(), k_curve, 1.0f);
        // Travel is stored next to the target, so the two have to agree: a move from 3.0 to 8.0
        // stores 5.0.
        st_f(ctx(), k_curve + KeyframeCurve::travel, to - from);
        st_f(ctx(), k_curve + KeyframeCurve::travel + 4, 1.0f);
        st_f(ctx(), k_curve + KeyframeCurve::travel + 8, 1.0f);
        KeyframeCurve::elapsed.set(ctx(), k_curve, 0.0f);
        KeyframeCurve::duration.set(ctx(), k_curve, duration);
    }
    void step(f32 dt) {
        // The time step travels in float register 12, apart from the integer arguments, so it must
        // be set before the call.
        ctx()->fpr[12] = dt;
        call(ctx(), func_001F1AB0, 0x00100008u, k_curve);
    }
    f32 x() { return KeyframeCurve::x.get(ctx(), k_curve); }
    u8 flags() { return KeyframeCurve::flags.get(ctx(), k_curve); }
    testing_support::GuestHarness h;
};

TEST_F(KeyframeCurveTest, MotionShapesStepToTheirValuesAndArriveOnTheLastStep) {
    // Type 0 moves by travel * dt / duration, 10 * 0.25 = 2.5 on its first step. The eased types
    // work from the time before the step, so their first step leaves x at 0. The dt values add up
    // to 1.0 exactly in binary, which puts the arrival on the last step listed.
    struct Case {
        s16 type;
        f32 to, dt;
        std::vector<f32> xs;  // x after each step; the last one arrives
    } cases[] = {
        {0, 10.0f, 0.25f, {2.5f, 5.0f, 7.5f, 10.0f}},
        {1, 8.0f, 0.5f, {0.0f, 8.0f}},              // ease-in: 0 at u = 0, 1.0 at 0.5, then the snap
        {2, 8.0f, 0.5f, {0.0f, 8.0f}},              // ease-out: target - s at u = 0
        {3, 8.0f, 0.25f, {0.0f, 0.5f, 4.0f, 8.0f}},  // 7.5 on the fourth step, then the snap
        {4, 8.0f, 0.5f, {0.0f, 8.0f}},              // unknown types move nothing until arrival
        {-1, 8.0f, 0.5f, {0.0f, 8.0f}},
    };
    for (const Case& c : cases) {
        start(c.type, 0.0f, c.to, 1.0f, 0x81);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            step(c.dt);
            EXPECT_FLOAT_EQ(x(), c.xs[i]) << "type " << c.type << " step " << i + 1;
            bool last = i + 1 == c.xs.size();
            // Starting flags are 0x81 | 0x02 = 0x83. Arrival drops 0x02 and leaves 0x81.
            EXPECT_EQ(flags(), last ? 0x81 : 0x83) << "type " << c.type << " step " << i + 1;
        }
        EXPECT_EQ(KeyframeCurve::y.get(ctx(), k_curve), 1.0f) << "type " << c.type;
        EXPECT_EQ(KeyframeCurve::z.get(ctx(), k_curve), 1.0f) << "type " << c.type;
        EXPECT_EQ(ld_f(ctx(), k_curve + KeyframeCurve::current + 12), 1.0f) << "w is never touched";
    }
}

TEST_F(KeyframeCurveTest, EaseInOutUsesTheSecondHalfAtTheMidpoint) {
    start(3, 0.0f, 8.0f, 1.0f);
    // 0.5 of a 1.0 duration is exactly the midpoint. The position comes from this time, so the 0.1
    // step shows up in elapsed but not in x.
    KeyframeCurve::elapsed.set(ctx(), k_curve, 0.5f);
    step(0.1f);
    EXPECT_FLOAT_EQ(x(), 4.0f);  // target - s / 2
    EXPECT_FLOAT_EQ(KeyframeCurve::elapsed.get(ctx(), k_curve), 0.6f);
}

TEST_F(KeyframeCurveTest, StepsThatChangeNothingAndTheArrivalSnap) {
    // A dt of 0 or less returns before the arrival check, so even a curve at 2.0 of 1.0 keeps its
    // flag and position. With a positive dt, a curve already past its end snaps without adding dt:
    // elapsed stays 2.0, not 2.25.
    struct Case {
        const char* what;
        f32 elapsed, duration, dt;
        f32 want_x, want_elapsed;
        u8 want_flags;
    } cases[] = {
        {"dt 0", 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0x02},
        {"negative dt", 0.0f, 1.0f, -0.5f, 0.0f, 0.0f, 0x02},
        {"dt 0 after the end", 2.0f, 1.0f, 0.0f, 0.0f, 2.0f, 0x02},
        {"past the end: snap, time kept", 2.0f, 1.0f, 0.25f, 10.0f, 2.0f, 0x00},
        // divides by zero (the largest float), advances the time, then snaps
        {"duration 0", 0.0f, 0.0f, 0.25f, 10.0f, 0.25f, 0x00},
    };
    for (const Case& c : cases) {
        start(0, 0.0f, 10.0f, c.duration);
        KeyframeCurve::elapsed.set(ctx(), k_curve, c.elapsed);
        step(c.dt);
        EXPECT_EQ(x(), c.want_x) << c.what;
        EXPECT_EQ(KeyframeCurve::elapsed.get(ctx(), k_curve), c.want_elapsed) << c.what;
        EXPECT_EQ(flags(), c.want_flags) << c.what;
    }
}

TEST_F(KeyframeCurveTest, InitialiseAndResetClearWhatTheyOwnAndKeepTheRest) {
    call(ctx(), func_001F1A80, 0x00100008u, k_curve);
    EXPECT_EQ((u32)reg(ctx(), V0), k_curve);
    EXPECT_EQ(flags(), 0);
    // The byte after the flags keeps its fill, so the clear is one byte wide.
    EXPECT_EQ(ld<u8>(ctx(), k_curve + 1), 0xEE);
    for (u32 v : {KeyframeCurve::current, KeyframeCurve::target}) {
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), k_curve + v + 4 * i), i == 3 ? 1.0f : 0.0f) << v << " " << i;
    }
    EXPECT_EQ(KeyframeCurve::motion.get(ctx(), k_curve), 0xEEEE);  // type, times and shape values stay
    EXPECT_EQ(ld<u32>(ctx(), k_curve + 48), 0xEEEEEEEEu);
    EXPECT_EQ(ld<u32>(ctx(), k_curve + KeyframeCurve::travel), 0xEEEEEEEEu);

    // This move has a distinct value in each field checked below. Reset clears flags, type and
    // times, but position, target and travel stay at 3, 8 and 5.
    start(2, 3.0f, 8.0f, 1.0f);
    KeyframeCurve::elapsed.set(ctx(), k_curve, 0.5f);
    call(ctx(), func_001F1E00, 0x00100008u, k_curve);
    EXPECT_EQ(flags(), 0);
    EXPECT_EQ(KeyframeCurve::motion.get(ctx(), k_curve), 0);
    EXPECT_EQ(KeyframeCurve::elapsed.get(ctx(), k_curve), 0.0f);
    EXPECT_EQ(KeyframeCurve::duration.get(ctx(), k_curve), 0.0f);
    EXPECT_EQ(x(), 3.0f);
    EXPECT_EQ(KeyframeCurve::target_x.get(ctx(), k_curve), 8.0f);
    EXPECT_EQ(ld_f(ctx(), k_curve + KeyframeCurve::travel), 5.0f);
}

TEST_F(KeyframeCurveTest, DestroyReleasesOnlyForAPositiveDeleteFlag) {
    // The delete flag counts as a signed 16-bit value: 0xFFFFFFFF is -1 and 0x10000 is 0, so
    // neither frees, while 0x7FFF is positive and does. A null curve frees nothing even with flag
    // 1, and is returned as 0.
    struct Case {
        u32 curve, flags;
        bool freed;
    } cases[] = {
        {k_curve, 0, false}, {k_curve, 0xFFFFFFFFu, false}, {k_curve, 0x10000, false},
        {k_curve, 1, true},  {k_curve, 0x7FFF, true},       {0, 1, false},
    };
    for (const Case& c : cases) {
        g_freed.clear();
        call(ctx(), func_001F1A30, 0x00100008u, c.curve, c.flags);
        EXPECT_EQ((u32)reg(ctx(), V0), c.curve) << c.flags;
        EXPECT_EQ(g_freed, c.freed ? std::vector<u32>{k_curve} : std::vector<u32>{}) << c.curve << " " << c.flags;
    }
}

}  // namespace
