// The held emitter part's step: following its node, stepping the ring, spawning per interval
// (with the leftover steps), the lifetime, a stopped part, and an interval that would never end.
#include "guest/scene_objects/scene_objects.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Steps a held emitter part and checks its matrix, its ring of 48-byte records and the records it
// starts. The step first follows the node, then advances the ring, then starts one record per
// elapsed interval, stepping each new one by the time left over. The fakes for the matrix helpers
// do real copying so that positions can be checked, and the start fake saves its arguments in
// starts. The return value tells whether the emitter has finished.
GUEST_DECLARE_EU(func_002BD350);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_step = 0x001C9F10, k_start = 0x001CA1E0, k_translation = 0x001DFA10, k_row = 0x001DFB00, k_dirty = 0x002A1E20,
              k_random = 0x00194460;

class HeldEmitterStepTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_step, k_start, k_translation, k_row, k_dirty, k_random});
        // Copies the row at 48 of a matrix, its translation, into the result.
        on(k_row, [](GuestContext* g) {
            for (u32 k = 0; k < 16; k += 4) st<u32>(g, arg<0>(g) + k, ld<u32>(g, arg<1>(g) + 48 + k));
            return 0u;
        });
        // Builds an identity matrix with the given translation: offsets 0, 20, 40 and 60 are the
        // diagonal, and the row at 48 is then overwritten.
        on(k_translation, [](GuestContext* g) {
            for (u32 k = 0; k < 64; k += 4) st_f(g, arg<0>(g) + k, k % 20 == 0 ? 1.0f : 0.0f);
            for (u32 k = 0; k < 16; k += 4) st<u32>(g, arg<0>(g) + 48 + k, ld<u32>(g, arg<1>(g) + k));
            return 0u;
        });
        on(k_random, [](GuestContext*) { return 0xC0000000u; });  // 0.75
        // The position is read through its pointer during the call, as the caller may reuse that
        // memory for the next record.
        on(k_start, [this](GuestContext* g) {
            starts.push_back({arg<0>(g), g->fpr[12], g->fpr[13], ld_f(g, arg<1>(g)), ld_f(g, arg<1>(g) + 8)});
            return 0u;
        });
    }
    // Ring pointer at 624, timer at 632, interval at 636, spread at 640, count at 652, next index
    // at 654 and the emitting byte at 656. The node's matrix starts at 64, which puts its
    // translation (5, 6, 7) at 64 + 48.
    u32 part(u16 count, f32 timer, f32 interval, f32 spread) {
        u32 o = mem(700), node = mem(128);
        st_f(ctx(), node + 64 + 48, 5.0f);
        st_f(ctx(), node + 64 + 52, 6.0f);
        st_f(ctx(), node + 64 + 56, 7.0f);
        st<u32>(ctx(), o + 680, node);
        // A count of 0 still gets one record's worth of memory, so the empty ring has a valid
        // pointer.
        st<u32>(ctx(), o + 624, mem(48 * (count ? count : 1)));
        st<u32>(ctx(), o + 628, 0x00ABC000);
        st_f(ctx(), o + 632, timer);
        st_f(ctx(), o + 636, interval);
        st_f(ctx(), o + 640, spread);
        st_f(ctx(), o + 644, 2.0f);
        st_f(ctx(), o + 648, 30.0f);
        st<u16>(ctx(), o + 652, count);
        st<u8>(ctx(), o + 656, 1);
        return o;
    }
    struct Start {
        u32 record;
        f32 timer, duration, x, z;
    };
    std::vector<Start> starts;
};

TEST_F(HeldEmitterStepTest, StoppedPartFollowsItsNodeOnly) {
    // A timer of -1 comes out as 0. The matrix at 176 still takes the node's position and is
    // marked dirty, but the ring is not stepped and nothing starts.
    u32 o = part(4, -1.0f, 1.0f, 0.0f);
    EXPECT_EQ(run(ctx(), func_002BD350, o, 1.0f), 0u);
    EXPECT_EQ(ld_f(ctx(), o + 632), 0.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), o + 176 + 48), 5.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), o + 176 + 56), 7.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), o + 176), 1.0f);
    EXPECT_EQ(calls_to(k_dirty).at(0).a[0], o + 176);
    EXPECT_TRUE(calls_to(k_step).empty());
    EXPECT_TRUE(starts.empty());
}

TEST_F(HeldEmitterStepTest, SpawnsPerIntervalAndStepsTheEarlyOnesByTheLeftover) {
    // The timer goes from 0 to 3 and an interval of 1 fits three times, at 3, 2 and 1, leaving 0.
    // With the next index at 2 in a ring of 4, records 2, 3 and 0 are used and the index ends at
    // 1.
    u32 o = part(4, 0.0f, 1.0f, 4.0f);
    st<u16>(ctx(), o + 654, 2);
    EXPECT_EQ(run(ctx(), func_002BD350, o, 3.0f), 0u);
    ASSERT_EQ(starts.size(), 3u);
    u32 ring = ld<u32>(ctx(), o + 624);
    const u32 order[3] = {2, 3, 0};  // the index wraps
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(starts[i].record, ring + 48 * order[i]);
        EXPECT_FLOAT_EQ(starts[i].timer, 3.0f - i);  // the timer before the interval is taken off
        EXPECT_FLOAT_EQ(starts[i].duration, 30.0f);
        EXPECT_FLOAT_EQ(starts[i].x, 1.0f);  // (-4 + 8 x 0.75) / 2
        EXPECT_FLOAT_EQ(starts[i].z, 1.0f);
    }
    EXPECT_EQ(ld<u16>(ctx(), o + 654), 1u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), o + 632), 0.0f);
    auto steps = calls_to(k_step);
    // The four ring steps take the full 3.0. The first spawn then gets 3 - 1 = 2, the second 1,
    // and the third has no time left, so it is not stepped again.
    ASSERT_EQ(steps.size(), 4u + 2u);  // the ring, then the first two spawns once more
    EXPECT_FLOAT_EQ(steps[0].f12, 3.0f);
    EXPECT_EQ(steps[0].a[1], 0x00ABC000u);
    EXPECT_FLOAT_EQ(steps[4].f12, 2.0f);
    EXPECT_EQ(steps[4].a[0], ring + 96);
    EXPECT_FLOAT_EQ(steps[5].f12, 1.0f);
    EXPECT_EQ(steps[5].a[2], 3u);
    // Three random numbers are drawn per spawn.
    EXPECT_EQ(calls_to(k_random).size(), 9u);
}

TEST_F(HeldEmitterStepTest, LifetimeEndsEmissionAndTheStepAnswersWhenAllAreDone) {
    // The age grows by the step of 1 before the comparison: 9 becomes 10 and ends a lifetime of
    // 10, while 8 becomes 9 and still emits. A lifetime of 0 means no end, even at age 100. The
    // result is 1 once emission is over and no record is active.
    struct Case {
        f32 lifetime, age;
        u8 active;
        size_t spawns;
        u32 done;
    } cases[] = {{10.0f, 9.0f, 0, 0, 1}, {10.0f, 9.0f, 1, 0, 0}, {0.0f, 100.0f, 0, 1, 0}, {10.0f, 8.0f, 0, 1, 0}};
    for (const Case& c : cases) {
        starts.clear();
        u32 o = part(2, 0.5f, 1.0f, 0.0f);
        st_f(ctx(), o + 672, c.lifetime);
        st_f(ctx(), o + 676, c.age);
        // Byte 36 of the second record marks it active, which keeps the emitter from reporting
        // that it is done.
        st<u8>(ctx(), ld<u32>(ctx(), o + 624) + 48 + 36, c.active);
        EXPECT_EQ(run(ctx(), func_002BD350, o, 1.0f), c.done) << c.lifetime << " " << c.age;
        EXPECT_EQ(starts.size(), c.spawns);
        EXPECT_EQ(ld<u8>(ctx(), o + 656), c.spawns ? 1u : 0u);
        if (c.spawns) { EXPECT_FLOAT_EQ(starts[0].x, 0.0f); }  // no spread: at the node
    }
}

TEST_F(HeldEmitterStepTest, AnIntervalOfZeroSpawnsOneRingAtMost) {
    // An interval of 0 takes nothing off the timer, so the loop needs another bound: it stops
    // after as many spawns as the ring has records, here 3.
    u32 o = part(3, 0.0f, 0.0f, 1.0f);
    run(ctx(), func_002BD350, o, 1.0f);
    EXPECT_EQ(starts.size(), 3u);
    starts.clear();
    u32 empty = part(0, 0.0f, 1.0f, 1.0f);  // an empty ring has nothing to start
    run(ctx(), func_002BD350, empty, 2.0f);
    EXPECT_TRUE(starts.empty());
}

}  // namespace
}  // namespace fe_test
