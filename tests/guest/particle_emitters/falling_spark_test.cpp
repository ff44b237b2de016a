// The falling spark emitter: the set-up over its base, the start that waits for the first move,
// sparks every 0.3 time units between the last and the current position, the ring of records,
// the finish and the release.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace FSE = FallingSparkEmitter;

constexpr u32 kNode = 0x00D01000;

class FallingSparkTest : public EmitterTest {
protected:
    u32 obj = 0, records = 0, stream = 0;
    std::vector<f32> zs, ws;  // of each spark's start position, as passed

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(704);
        records = mem(128 * 48);
        stream = mem(144);
        // The base set-up: its fields, records and stream.
        on(0x001C9B60, [this](GuestContext* c) {
            u32 o = arg<0>(c);
            ParticleField::count.set(c, o, (u16)arg<1>(c));
            ParticleField::scale.set(c, o, c->fpr[12]);
            ParticleField::drift.set(c, o, c->fpr[13]);
            ParticleField::interval.set(c, o, c->fpr[14]);
            ParticleField::records.set(c, o, records);
            ParticleField::mesh.set(c, o, stream);
            return 0u;
        });
        on(0x001CA1E0, [this](GuestContext* c) {
            FadeRecord::active.set(c, arg<0>(c), 1);
            zs.push_back(ld_f(c, arg<1>(c) + 8));
            ws.push_back(ld_f(c, arg<1>(c) + 12));
            return 0u;
        });
        element_vector(ctx(), kNode + NodeWorld::translation, 1.0f, 2.0f, 3.0f, 1.0f);
        run(ctx(), func_001D3BC0, obj);
    }
    void move(f32 x, f32 y, f32 z) { element_vector(ctx(), kNode + NodeWorld::translation, x, y, z, 1.0f); }
    u32 update(f32 dt) { return run(ctx(), func_001D3810, obj, dt); }
};

TEST_F(FallingSparkTest, SetUpGivesTheBaseItsParametersAndEachSparkASize) {
    Call base = calls_to(0x001C9B60).at(0);
    EXPECT_EQ(base.a[1], 128u);
    EXPECT_FLOAT_EQ(vec(base.a[2], 2), 0.623046875f);
    EXPECT_FLOAT_EQ(base.f[0], 10.0f);
    EXPECT_FLOAT_EQ(base.f[2], 0.3f);
    EXPECT_FLOAT_EQ(base.f[3], 60.0f);
    EXPECT_FLOAT_EQ(FadeRecord::size.get(ctx(), records), 8.0f);  // the generator answers 0
    EXPECT_EQ(count(k_random), 128u);
    EXPECT_EQ(calls_to(0x001EA6C0).at(0).a[0], obj);
}

TEST_F(FallingSparkTest, WaitsForTheFirstMoveThenReleasesThreeThreeThreeFour) {
    run(ctx(), func_001D3AB0, obj, 5u, kNode);
    EXPECT_EQ(ParticleField::spawning.get(ctx(), obj), 1u);
    EXPECT_FLOAT_EQ(ParticleField::accumulator.get(ctx(), obj), -99.0f);
    EXPECT_FLOAT_EQ(vec(obj + FSE::last, 1), 2.0f);
    EXPECT_EQ(calls_to(0x002B8730).at(127).a[2], 0x004FFAA0u);
    EXPECT_EQ(calls_to(0x001EBD20).at(0).a[2], 0u);
    g_calls.clear();
    EXPECT_EQ(update(5.0f), 0u);  // still: nothing released, nothing stepped
    EXPECT_EQ(count(0x001C9F10), 0u);
    move(2.0f, 2.0f, 3.0f);
    EXPECT_EQ(update(1.0f), 0u);  // the move is noticed: the timer starts
    EXPECT_FLOAT_EQ(ParticleField::accumulator.get(ctx(), obj), 0.0f);
    EXPECT_EQ(count(0x001CA1E0), 0u);
    const u32 released[] = {3, 3, 3, 4, 3, 3, 4};
    for (u32 n : released) {
        g_calls.clear();
        update(1.0f);
        EXPECT_EQ(count(0x001CA1E0), n);
        EXPECT_EQ(count(0x001C9F10), 128u);
    }
    EXPECT_EQ(ParticleField::slot.get(ctx(), obj), 23u);
}

TEST_F(FallingSparkTest, SparksLieBetweenTheLastAndTheCurrentPositionAndTheRingWraps) {
    run(ctx(), func_001D3AB0, obj, 0u, kNode);
    move(1.0f, 2.0f, 4.0f);
    update(1.0f);
    move(1.0f, 2.0f, 14.0f);
    g_calls.clear();
    zs.clear();
    update(1.0f);
    auto starts = calls_to(0x001CA1E0);
    ASSERT_EQ(zs.size(), 3u);
    EXPECT_FLOAT_EQ(zs[0], 4.0f);             // the first, with the whole dt, on the last position
    EXPECT_FLOAT_EQ(starts[0].f[0], 1.0f);    // its age the timer before the interval comes off
    EXPECT_FLOAT_EQ(starts[0].f[1], 30.0f);
    EXPECT_NEAR(zs[1], 7.0f, 1e-5f);
    EXPECT_NEAR(zs[2], 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(ws[2], 1.0f);
    EXPECT_FLOAT_EQ(vec(obj + FSE::last, 2), 14.0f);
    for (u32 k = 0; k < 40; ++k) update(1.0f);  // 3 + about 3.3 per update
    g_calls.clear();
    ParticleField::slot.set(ctx(), obj, 127);
    update(1.0f);
    auto wrap = calls_to(0x001CA1E0);
    ASSERT_GE(wrap.size(), 2u);
    EXPECT_EQ(wrap[0].a[0], records + 127 * 48);
    EXPECT_EQ(wrap[1].a[0], records);  // the 129th start reuses record 0
}

TEST_F(FallingSparkTest, FinishesOnceNotEmittingAndEveryRecordExpiredAndReleasesThroughTheBase) {
    run(ctx(), func_001D3AB0, obj, 0u, kNode);
    ParticleField::accumulator.set(ctx(), obj, 0.0f);
    ParticleField::spawning.set(ctx(), obj, 0);
    FadeRecord::active.set(ctx(), records + 48 * 5, 1);
    EXPECT_EQ(update(1.0f), 0u);
    EXPECT_EQ(count(0x001CA1E0), 0u);
    FadeRecord::active.set(ctx(), records + 48 * 5, 0);
    EXPECT_EQ(update(1.0f), 1u);
    Call step = calls_to(0x001C9F10).back();
    EXPECT_EQ(step.a[1], stream);
    EXPECT_FLOAT_EQ(step.f[1], 1.0f);  // the fall factor
    run(ctx(), func_001D3BA0, obj);
    EXPECT_EQ(calls_to(0x001C95F0).at(0).a[0], obj);
}

}  // namespace
}  // namespace emitter_test
