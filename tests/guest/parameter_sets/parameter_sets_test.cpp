// The computer opponent's decision-state preparation in both releases, and the Japanese
// texture-size routines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/guest.h"
#include "tests/support/guest_harness.h"

namespace guest {
// Runs the preparation routine under release index 0 and then 1, over guest memory filled by hand,
// and reads the results back from fixed offsets of the decision block. Host handlers take the
// place of the setters, the record copy and the table slots. Two of them log into global vectors,
// which are emptied before each case so that counts and indexes start from zero. The texture-size
// checks need no block and run under index 1. Each test sets the release index itself before its
// first call.
GUEST_DECLARE2(func_003B6680, 0x003B6680, 0x003BCDA0);
GUEST_DECLARE_JP(func_003CD640);
GUEST_DECLARE_JP(func_003CD660);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 DECISION = 0x00400000, FIGHTER = 0x00410000;
constexpr u32 DECISION_VT = 0x00420000, ACTION_VT = 0x00420100, ANGLE_VT = 0x00420200;
constexpr u32 DECISION_SLOT = 0x00030000, ACTION_SLOT = 0x00030010, ANGLE_GET = 0x00030020, ANGLE_SET = 0x00030030;

std::vector<u32> g_action_resets;
std::vector<f32> g_decision_slot_sees;  // params_current[0] at each call of the decision's slot +8

// Reads the value through the second argument's address, stores it at the first and returns the
// destination. The floor at zero holds in both modes, the ceiling only with fraction set: 1.5 is
// stored as 1.5 or 1.0, while -0.25 gives 0.0 either way.
void clamp_store(GuestContext* ctx, bool fraction) {
    f32 v = ld_f(ctx, arg<1>(ctx));
    v = v < 0.0f ? 0.0f : v;
    if (fraction && v > 1.0f) v = 1.0f;
    st_f(ctx, arg<0>(ctx), v);
    ret(ctx, arg<0>(ctx));
}
void set_non_negative(GuestContext* ctx, u32) { clamp_store(ctx, false); }
void set_fraction(GuestContext* ctx, u32) { clamp_store(ctx, true); }
void copy_record(GuestContext* ctx, u32) {
    u32 d = arg<0>(ctx), s = arg<1>(ctx);
    for (u32 k = 0; k < 10; ++k) st_f(ctx, d + 4 * k, ld_f(ctx, s + 4 * k));
    ret(ctx, d);
}
// Looks at the first float of the current record during the call, so the log shows what was in
// place at that moment, which the final memory cannot.
void decision_slot(GuestContext* ctx, u32) {
    EXPECT_EQ(arg<0>(ctx), DECISION);
    g_decision_slot_sees.push_back(ld_f(ctx, DECISION + 80));
}
void action_reset(GuestContext* ctx, u32) {
    g_action_resets.push_back(arg<0>(ctx));
    st<u16>(ctx, arg<0>(ctx), 0);
}
// The angle object is a float at +0 with its table pointer at +4, here +304 and +308 of the block.
// Neither accessor wraps the value, so a wrapped phase can only come from the routine.
void angle_get(GuestContext* ctx, u32) { ret_f(ctx, ld_f(ctx, arg<0>(ctx))); }
void angle_set(GuestContext* ctx, u32) { st_f(ctx, arg<0>(ctx), arg_f<0>(ctx)); }

class ParameterSetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_action_resets.clear();
        g_decision_slot_sees.clear();
        h.install({{0x003B6570, 4, set_non_negative, "set max0"},
                   {0x003B6520, 4, set_fraction, "set clamp01"},
                   {0x003B60E0, 4, copy_record, "copy"},
                   {DECISION_SLOT, 4, decision_slot, "decision slot"},
                   {ACTION_SLOT, 4, action_reset, "action reset"},
                   {ANGLE_GET, 4, angle_get, "angle get"},
                   {ANGLE_SET, 4, angle_set, "angle set"}});
        st<u32>(ctx(), DECISION_VT + 8, DECISION_SLOT);
        st<u32>(ctx(), ACTION_VT + 8, ACTION_SLOT);
        st<u32>(ctx(), ANGLE_VT + 8, ANGLE_GET);
        st<u32>(ctx(), ANGLE_VT + 12, ANGLE_SET);
    }
    GuestContext* ctx() { return &h.ctx; }
    testing_support::GuestHarness h;
};

TEST_F(ParameterSetsTest, PreparationClampsTheLevelStepsThePhaseAndSetsTheBlend) {
    // The phase advances by 0.01 and wraps at pi: 3.14 becomes 3.15, less 2 pi is about -3.13319.
    // Level and tuning are each held to 0..1, so the first case tries the upper limits and the
    // second the lower ones.
    struct Case {
        f32 level, phase, tuning;
        f32 want_level, want_phase, want_blend;
    } cases[] = {
        {1.5f, 3.14f, 2.0f, 1.0f, -3.1331856f, 1.0f},
        {-0.25f, -3.1415927f, -0.5f, 0.0f, -3.1315927f, 0.0f},
        {0.5f, 0.0f, 0.25f, 0.5f, 0.01f, 0.25f},
    };
    for (s32 release : {0, 1}) {
        g_release_index = release;
        // Release 1 keeps the blend eight bytes further on and reads its tuning value from another
        // address.
        const u32 blend = release ? 320 : 312, tuning = release ? 0x00506EE8 : 0x0050002C;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << release << " level " << c.level);
            g_action_resets.clear();
            g_decision_slot_sees.clear();
            // The pattern makes an untouched field recognisable. It must go in before the table
            // pointers and the phase, which it would otherwise overwrite.
            for (u32 i = 0; i < 332; i += 4) st<u32>(ctx(), DECISION + i, 0x7F7F7F7F);
            st<u32>(ctx(), DECISION + 148, DECISION_VT);
            for (u32 i = 0; i < 10; ++i) st<u32>(ctx(), DECISION + 168 + 12 * i + 8, ACTION_VT);
            st_f(ctx(), DECISION + 304, c.phase);
            st<u32>(ctx(), DECISION + 308, ANGLE_VT);
            st<u16>(ctx(), FIGHTER + 1046, 46);
            st_f(ctx(), tuning, c.tuning);
            // Stack garbage where the records will be: they must be zeroed through the setters.
            for (u32 i = 4; i <= 512; i += 4) st<u32>(ctx(), reg(ctx(), SP) - i, 0xDEADBEEF);
            u32 sp = reg(ctx(), SP);
            u64 s0 = reg64(ctx(), S0);

            // The level travels in a float register, apart from the two integer arguments.
            ctx()->fpr[12] = c.level;
            call(ctx(), func_003B6680, 0, DECISION, FIGHTER);

            // The routine has to hand back the stack pointer and the saved register as it found
            // them.
            EXPECT_EQ(reg(ctx(), SP), sp);
            EXPECT_EQ(reg64(ctx(), S0), s0);
            EXPECT_EQ(ld<u32>(ctx(), DECISION + 160), FIGHTER);
            EXPECT_EQ(ld<u16>(ctx(), DECISION + 164), 0u);
            // The ten action entries end at 168 + 12 * 10 = 288, so this halfword lies just past
            // them and the reset handler does not clear it.
            EXPECT_EQ(ld<u16>(ctx(), DECISION + 288), 0u);
            // Asserted because the loop below indexes ten entries.
            ASSERT_EQ(g_action_resets.size(), 10u);
            for (u32 i = 0; i < 10; ++i) EXPECT_EQ(g_action_resets[i], DECISION + 168 + 12 * i);
            // Each program's builder gives fighter 46 its pair.
            const f32 first[10] = {40.0f, 0.7f, 0.3f, 0.7f, 0.7f, 0.6f, 0.5f, 0.9f, 0.6f, 0.5f};
            const f32 second[10] = {20.0f, 0.9f, 0.7f, 0.9f, 0.8f, 0.8f, 0.6f, 0.5f, 0.6f, 0.9f};
            for (u32 k = 0; k < 10; ++k) {
                EXPECT_EQ(ld_f(ctx(), DECISION + 4 * k), first[k]);
                EXPECT_EQ(ld_f(ctx(), DECISION + 40 + 4 * k), second[k]);
                EXPECT_EQ(ld_f(ctx(), DECISION + 80 + 4 * k), first[k]);
            }
            // Slot +8 runs once with the records in place and once at the end.
            EXPECT_EQ(g_decision_slot_sees, (std::vector<f32>{40.0f, 40.0f}));
            EXPECT_EQ(ld_f(ctx(), DECISION + 296), c.want_level);
            EXPECT_FLOAT_EQ(ld_f(ctx(), DECISION + 304), c.want_phase);
            // Worked from the clamped level and the already stepped phase. In the third case that
            // is 0.05 + 0.45 + 0.04 * sin(0.01), about 0.5004.
            f32 activity = 0.05f + 0.9f * c.want_level + 0.04f * std::sin(c.want_phase);
            activity = activity > 1.0f ? 1.0f : activity < 0.0f ? 0.0f : activity;
            EXPECT_NEAR(ld_f(ctx(), DECISION + 300), activity, 1e-6);
            EXPECT_EQ(ld_f(ctx(), DECISION + blend), c.want_blend);
            if (release) { EXPECT_EQ(ld<u32>(ctx(), DECISION + 312), 0x7F7F7F7Fu); }  // the second phase angle
        }
    }
}

// An exact power of two up to 0x40000000 gives its exponent and the other values tried give 0, so
// 0 alone does not tell 1 from 6. The second routine reads the byte at +4 and changes its answer
// between 191 and 192.
TEST_F(ParameterSetsTest, TextureSizeRoutines) {
    g_release_index = 1;
    const struct {
        u32 value, exponent;
    } exponents[] = {{0, 0},  {1, 0},   {2, 1},          {64, 6},          {1024, 10},          {0x40000000, 30},
                     {6, 0},  {96, 0},  {0x80000000u, 0}, {0xFFFFFFFEu, 0}, {0xFFFFFFFFu, 0}};
    for (const auto& e : exponents) EXPECT_EQ(call(ctx(), func_003CD660, 0, e.value), e.exponent) << e.value;
    const struct {
        u8 version;
        u32 result;
    } versions[] = {{3, 0}, {4, 0}, {191, 0}, {192, 1}, {255, 1}};
    for (const auto& v : versions) {
        st<u8>(ctx(), 0x00300004, v.version);
        // The cast prints the byte as a number rather than a character.
        EXPECT_EQ(call(ctx(), func_003CD640, 0, 0x00300000u), v.result) << (u32)v.version;
    }
}

}  // namespace
