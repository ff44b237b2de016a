// The record emitters that follow a target: the start, the update that moves its placement node,
// the step that spreads records along the target's path, and the inner entries.
#include "guest/factory_dtors_b/factory_dtors_b.h"
#include "tests/guest/factory_dtors_a/factory_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002226A0);
GUEST_DECLARE_EU(func_00222280);
GUEST_DECLARE_EU(func_00222720);
GUEST_DECLARE_EU(func_00222680);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

enum : u32 {
    RESTART = 0x001C9670, START = 0x001CA1E0, STEP = 0x001C9F10, RANDOM = 0x00194460, TRANSLATION = 0x001DFA10,
    ROW3 = 0x001DFB00, DIRTY = 0x002A1E20, IDENTITY = 0x002AC130, SETUP = 0x001C9B60,
};

class FollowEmitter : public FactoryTest {
protected:
    // An emitter with `count` records of 48 bytes, all dead, and a target node at `pos`.
    u32 emitter(u32 count, f32 x, f32 y, f32 z) {
        const u32 e = object(720);
        records = object(48 * (count + 1));
        for (u32 i = 0; i < count; ++i) st<u8>(ctx(), records + 48 * i + 36, 0);
        target = object(128);
        for (u32 i = 0; i < 16; ++i) st_f(ctx(), target + 64 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
        st_f(ctx(), target + 112, x);
        st_f(ctx(), target + 116, y);
        st_f(ctx(), target + 120, z);
        st<u32>(ctx(), e + 624, records);
        st<u32>(ctx(), e + 628, 0x00ABC000);
        st_f(ctx(), e + 636, 1.0f);
        st_f(ctx(), e + 640, 0.0f);
        st_f(ctx(), e + 644, 2.0f);
        st_f(ctx(), e + 648, 40.0f);
        st<u16>(ctx(), e + 652, (u16)count);
        st<u16>(ctx(), e + 654, 0);
        st<u8>(ctx(), e + 656, 1);
        st_f(ctx(), e + 672, 0.0f);
        st_f(ctx(), e + 676, 0.0f);
        st<u32>(ctx(), e + 680, target);
        return e;
    }
    void position(u32 e, f32 x, f32 y, f32 z) {
        st_f(ctx(), e + 688, x);
        st_f(ctx(), e + 692, y);
        st_f(ctx(), e + 696, z);
        st_f(ctx(), e + 700, 1.0f);
    }
    u32 step(GuestFunction fn, u32 e, f32 dt) {
        ctx()->fpr[12] = dt;
        return call(ctx(), fn, 0x00100008u, e);
    }
    u32 records = 0, target = 0;
};

TEST_F(FollowEmitter, TheStepSpreadsAFramesRecordsAlongTheTargetsPath) {
    const u32 e = emitter(8, 110.0f, 220.0f, 330.0f);
    position(e, 10.0f, 20.0f, 30.0f);
    st_f(ctx(), e + 632, 0.5f);
    st_f(ctx(), e + 636, 0.25f);
    EXPECT_EQ(step(func_00222720, e, 1.0f), 0u);
    const std::vector<Call> starts = calls_to(START);
    ASSERT_EQ(starts.size(), 6u);
    const f32 want[6][4] = {{10, 20, 30, 1.5f}, {35, 70, 105, 1.25f}, {60, 120, 180, 1.0f},
                            {85, 170, 255, 0.75f}, {110, 220, 330, 0.5f}, {135, 270, 405, 0.25f}};
    for (u32 k = 0; k < 6; ++k) {
        EXPECT_EQ(starts[k].a0, records + 48 * k);
        for (u32 i = 0; i < 3; ++i) EXPECT_EQ(u2f(starts[k].at_a1[i]), want[k][i]) << k << " " << i;
        EXPECT_EQ(u2f(starts[k].at_a1[3]), 1.0f);
        EXPECT_EQ(starts[k].f12, want[k][3]) << k;
        EXPECT_EQ(starts[k].f13, 40.0f);
    }
    EXPECT_EQ(ld_f(ctx(), e + 632), 0.0f);
    EXPECT_EQ(ld_f(ctx(), e + 688), 110.0f);
    EXPECT_EQ(ld_f(ctx(), e + 692), 220.0f);
    EXPECT_EQ(ld_f(ctx(), e + 696), 330.0f);
    EXPECT_EQ(ld<u16>(ctx(), e + 654), 6u);
    // Every record is stepped with the time step and spread x factor (0 here), index by index.
    const std::vector<Call> steps = calls_to(STEP);
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[3].a0, records + 144);
    EXPECT_EQ(steps[3].a1, 0x00ABC000u);
    EXPECT_EQ(steps[3].a2, 3u);
    EXPECT_EQ(steps[3].f12, 1.0f);
}

TEST_F(FollowEmitter, TheStepWaitsForTheTargetToMoveAndEndsWhenNothingLives) {
    const u32 e = emitter(3, 5.0f, 6.0f, 7.0f);
    position(e, 5.0f, 6.0f, 7.0f);
    st<u32>(ctx(), e + 632, 0xC2C60000);
    EXPECT_EQ(step(func_00222720, e, 1.0f), 0u);
    EXPECT_EQ(ld<u32>(ctx(), e + 632), 0xC2C60000u);  // not moved: still waiting
    EXPECT_TRUE(calls.empty() || calls_to(STEP).empty());
    st_f(ctx(), target + 120, 7.5f);
    EXPECT_EQ(step(func_00222720, e, 1.0f), 0u);
    EXPECT_EQ(ld_f(ctx(), e + 632), 0.0f);
    EXPECT_EQ(ld_f(ctx(), e + 696), 7.5f);
    EXPECT_TRUE(calls_to(START).empty());
    // A lifetime reached exactly clears the active byte before any spawn; the accumulator still
    // advances; with every record dead the step is finished.
    calls.clear();
    st_f(ctx(), e + 672, 5.0f);
    st_f(ctx(), e + 676, 4.0f);
    st_f(ctx(), e + 632, 0.0f);
    EXPECT_EQ(step(func_00222720, e, 1.0f), 1u);
    EXPECT_EQ(ld<u8>(ctx(), e + 656), 0u);
    EXPECT_EQ(ld_f(ctx(), e + 632), 1.0f);
    EXPECT_TRUE(calls_to(START).empty());
    EXPECT_EQ(calls_to(STEP).size(), 3u);
}

TEST_F(FollowEmitter, ARecordDueWithNoRecordsStartsNoneAndKeepsTheTimer) {
    for (GuestFunction fn : {func_00222720, func_00222280}) {
        calls.clear();
        const u32 e = emitter(0, 1.0f, 2.0f, 3.0f);
        position(e, 1.0f, 2.0f, 3.0f);
        st_f(ctx(), e + 632, 0.5f);
        EXPECT_EQ(step(fn, e, 1.0f), 0u);
        EXPECT_TRUE(calls_to(START).empty());
        EXPECT_TRUE(calls_to(STEP).empty());
        EXPECT_EQ(ld_f(ctx(), e + 632), 1.5f);
    }
}

TEST_F(FollowEmitter, TheUpdatePlacesItsNodeAndStartsRecordsWithRandomOffsets) {
    const u32 e = emitter(3, 1.0f, 2.0f, 3.0f);
    st_f(ctx(), e + 640, 4.0f);
    st<u32>(ctx(), e + 632, 0xC2C60000);
    // First update: placed only.
    EXPECT_EQ(step(func_00222280, e, 2.5f), 0u);
    EXPECT_EQ(ld_f(ctx(), e + 632), 0.0f);
    EXPECT_EQ(fns(), (std::vector<u32>{IDENTITY, ROW3, TRANSLATION, DIRTY}));
    EXPECT_EQ(calls_to(DIRTY)[0].a0, e + 176);
    EXPECT_EQ(ld_f(ctx(), e + 676), 0.0f);
    // Second update, dt = 2.5 intervals: two records, the timer at half an interval; random values
    // 0 (-R/2), 0x80000000 (0) and 0xFFFFFFFF (R/2: rounds to 1.0) for z, y and x.
    calls.clear();
    std::vector<u32> draws = {0x00000000, 0x80000000, 0xFFFFFFFF};
    u32 n = 0;
    // The draws come from a little guest table at 0x200, the next index at 0x210.
    h.add(RANDOM,
          [](GuestContext* c, u32) {
              const u32 i = ld<u32>(c, 0x210);
              st<u32>(c, 0x210, i + 1);
              ret(c, ld<u32>(c, 0x200 + 4 * (i % 3)));
          },
          "random");
    for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), 0x200 + 4 * i, draws[i]);
    st<u32>(ctx(), 0x210, n);
    EXPECT_EQ(step(func_00222280, e, 2.5f), 0u);
    const std::vector<Call> starts = calls_to(START);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(u2f(starts[0].at_a1[0]), 2.0f);
    EXPECT_EQ(u2f(starts[0].at_a1[1]), 0.0f);
    EXPECT_EQ(u2f(starts[0].at_a1[2]), -2.0f);
    EXPECT_EQ(u2f(starts[0].at_a1[3]), 1.0f);
    EXPECT_EQ(starts[0].f12, 2.5f);
    EXPECT_EQ(starts[1].f12, 1.5f);
    EXPECT_EQ(starts[1].a0, records + 48);
    EXPECT_EQ(ld_f(ctx(), e + 632), 0.5f);
    EXPECT_EQ(ld<u16>(ctx(), e + 654), 2u);
    EXPECT_EQ(ld_f(ctx(), e + 676), 2.5f);
    // The step value is spread x factor.
    EXPECT_EQ(calls_to(STEP)[0].f13, 8.0f);
    // Without a target the placement is skipped rather than reading guest address 64.
    calls.clear();
    st<u32>(ctx(), e + 680, 0);
    st<u8>(ctx(), e + 656, 0);
    EXPECT_EQ(step(func_00222280, e, 0.1f), 1u);
    EXPECT_TRUE(calls_to(IDENTITY).empty());
    EXPECT_TRUE(calls_to(DIRTY).empty());
}

TEST_F(FollowEmitter, TheStartBindsTheTargetAndItsEntriesResume) {
    const u32 e = emitter(2, 7.0f, 8.0f, 9.0f);
    set_reg64(ctx(), S0, 0x5050);
    call(ctx(), func_002226A0, 0x00100008u, e, 0x33u, target);
    EXPECT_EQ(calls[0].fn, (u32)RESTART);
    EXPECT_EQ(calls[0].a0, e);
    EXPECT_EQ(calls[0].a1, 0x33u);
    EXPECT_EQ(calls[0].a2, 0u);
    EXPECT_EQ(ld_f(ctx(), e + 688), 7.0f);
    EXPECT_EQ(ld_f(ctx(), e + 696), 9.0f);
    EXPECT_EQ(ld_f(ctx(), e + 700), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), e + 632), 0xC2C60000u);
    EXPECT_EQ(ld<u32>(ctx(), e + 676), 0u);
    EXPECT_EQ(reg64(ctx(), S0), 0x5050u);
    // Without a target: 0 bound, the position left alone, -99.0 stored all the same.
    const u32 e2 = emitter(2, 1.0f, 1.0f, 1.0f);
    call(ctx(), func_002226A0, 0x00100008u, e2, 0u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), e2 + 680), 0u);
    EXPECT_EQ(ld<u32>(ctx(), e2 + 688), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), e2 + 632), 0xC2C60000u);
    // 0x222700: $v1 at +632 of the emitter in $s0, then the start's epilogue.
    const u32 sp = reg(ctx(), SP) - 128;
    set_reg64(ctx(), SP, sp);
    st<u64>(ctx(), sp + 32, 0x00100020);
    st<u64>(ctx(), sp + 0, 0x1234);
    set_reg(ctx(), S0, e2);
    set_reg(ctx(), V1, 0x40000000);
    call_at(ctx(), func_002226A0, 0x00222700, 0x00100008u);
    EXPECT_EQ(ld_f(ctx(), e2 + 632), 2.0f);
    EXPECT_EQ(reg(ctx(), SP), sp + 128);
    EXPECT_EQ(reg(ctx(), RA), 0x00100020u);
    EXPECT_EQ(reg64(ctx(), S0), 0x1234u);
    // 0x222600: after the step of record 0 of three, the rest of the loop and the epilogue.
    calls.clear();
    const u32 e3 = emitter(3, 0, 0, 0);
    st<u8>(ctx(), records + 36, 1);
    const u32 sp2 = reg(ctx(), SP) - 432;
    set_reg64(ctx(), SP, sp2);
    st<u64>(ctx(), sp2 + 112, 0x00100030);
    set_reg(ctx(), S3, e3);
    set_reg(ctx(), S2, 1);
    set_reg(ctx(), S1, 0);
    set_reg(ctx(), S0, 0);
    ctx()->fpr[27] = 0.5f;
    ctx()->fpr[20] = 3.0f;
    call_at(ctx(), func_00222280, 0x00222600, 0x00100008u);
    EXPECT_EQ(reg(ctx(), V0), 0u);  // record 0 lives
    ASSERT_EQ(calls_to(STEP).size(), 2u);
    EXPECT_EQ(calls_to(STEP)[0].a2, 1u);
    EXPECT_EQ(calls_to(STEP)[1].a0, records + 96);
    EXPECT_EQ(calls_to(STEP)[1].f13, 3.0f);
    EXPECT_EQ(reg(ctx(), SP), sp2 + 432);
    EXPECT_EQ(reg(ctx(), RA), 0x00100030u);
}

TEST_F(FollowEmitter, TheSetUpWithALifetimeStoresItAndGoesOn) {
    const u32 e = object(720);
    ctx()->fpr[16] = 20.0f;
    ctx()->fpr[12] = 2.0f;
    call(ctx(), func_00222680, 0x00100008u, e, 64u, 0x00D00000u);
    EXPECT_EQ(ld_f(ctx(), e + 672), 20.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fn, (u32)SETUP);
    EXPECT_EQ(calls[0].a1, 64u);
    EXPECT_EQ(calls[0].a2, 0x00D00000u);
    EXPECT_EQ(calls[0].f12, 2.0f);
}

}  // namespace
