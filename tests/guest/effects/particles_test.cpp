// The emitters' particles over a seeded fake generator: set-up sizes and alphas, spawning into
// the ring with ages one interval apart, ageing with fade and shrink, the following step's wait
// for movement, the duration, and the pool and interval faults.
#include <deque>

#include "guest/effects/effects.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001DEBA0);
GUEST_DECLARE_EU(func_001DF1C0);
GUEST_DECLARE_EU(func_001DF610);
GUEST_DECLARE_EU(func_001DE9D0);
GUEST_DECLARE_EU(func_001DEA50);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

std::deque<u32> g_random;
void fake_random(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    u32 v = 0x80000000u;
    if (!g_random.empty()) {
        v = g_random.front();
        g_random.pop_front();
    }
    ret(ctx, v);
}

// The mesh stream object: its vtable is recording table 1.
void fake_mesh(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    st<u32>(ctx, arg<0>(ctx), class_table(1));
}

class Particles : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        g_random.clear();
        fake(0x00194460, fake_random);
        fake(0x002B8160, fake_mesh);
        for (u32 a : {0x001EBF90u, 0x001EBF50u, 0x001EBD20u, 0x001CA290u, 0x002B8BB0u, 0x002B8A90u,
                      0x002B88F0u, 0x002B8820u, 0x002B8730u})
            fake(a, recording_fake);
        e = mem(FollowingEmitter::size);
        mesh = mem(144);
        st<u32>(ctx(), mesh, class_table(1));
    }
    // A pool of n records, all inactive, and the emitter's fields.
    void pool(u32 n, f32 interval, f32 lifetime) {
        u32 block = mem(EffectParticle::record_size * n + 16) + 16;
        for (u32 i = 0; i < n; ++i) run(ctx(), func_001DF180, block + EffectParticle::record_size * i);
        EffectEmitter::particles.set(ctx(), e, block);
        EffectEmitter::mesh.set(ctx(), e, mesh);
        EffectEmitter::count.set(ctx(), e, (u16)n);
        EffectEmitter::interval.set(ctx(), e, interval);
        EffectEmitter::lifetime.set(ctx(), e, lifetime);
        EffectEmitter::scale.set(ctx(), e, 1.0f);
        EffectEmitter::emitting.set(ctx(), e, 1);
    }
    u32 record(u32 i) { return EffectEmitter::particles.get(ctx(), e) + EffectParticle::record_size * i; }
    u32 step(GuestFunction fn, f32 dt) {
        ctx()->fpr[12] = dt;
        return run(ctx(), fn, e);
    }
    u32 e = 0, mesh = 0;
};

TEST_F(Particles, SetUpSizesEachRecordFromThreeDraws) {
    g_random = {0, 7, 0, 0xFFFFFFFFu, 7, 0xFFFFFFFFu};
    EffectEmitter::list_item.set(ctx(), e, 0x00ABC000);
    ctx()->fpr[12] = 1.5f;
    run(ctx(), func_001DEE60, e, 0x10002u, 0x00DD0000u);
    EXPECT_EQ(EffectEmitter::count.get(ctx(), e), 2);
    EXPECT_EQ(EffectParticle::size.get(ctx(), record(0)), 3.0f);
    EXPECT_EQ(EffectParticle::alpha.get(ctx(), record(0)), 0.3f);
    EXPECT_EQ(EffectParticle::size.get(ctx(), record(1)), 6.0f);
    EXPECT_EQ(EffectParticle::alpha.get(ctx(), record(1)), fadd(0.3f, 0x1.999998p-4f));
    EXPECT_EQ(calls_to(slot_fn(1, 12)).at(0).a[1], 88u);
    EXPECT_EQ(calls_to(0x002B8820).at(1).a[2], 0x00DD0000u);
    EXPECT_EQ(calls_to(0x002A27F0).at(0).a[0], 0x00ABC000u);
    // Release: the array with its header, the mesh detached and disposed of.
    u32 particles = EffectEmitter::particles.get(ctx(), e);
    g_freed.clear();
    run(ctx(), func_001DEA50, e);
    EXPECT_EQ(g_freed, (std::vector<u32>{particles - 16}));
    EXPECT_EQ(calls_to(slot_fn(1, 24)).at(0).a[1], 1u);
    EXPECT_EQ(EffectEmitter::count.get(ctx(), e), 0);
    // A pool the heap cannot supply ends through the fatal dump with its size.
    g_fail_bytes = 3 * 48 + 16;
    EXPECT_DEATH(run(ctx(), func_001DEE60, e, 3u, 0u), "func_001DEE60.*160-byte");
}

TEST_F(Particles, AFreeStepSpawnsOneParticlePerIntervalIntoTheRing) {
    pool(4, 0.25f, 100.0f);
    EXPECT_EQ(step(func_001DEBA0, 1.0f), 0u);
    EXPECT_EQ(EffectEmitter::accumulator.get(ctx(), e), 0.0f);
    const f32 ages[] = {2.0f, 1.75f, 1.5f, 1.25f};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(EffectParticle::active.get(ctx(), record(i)), 1);
        EXPECT_EQ(EffectParticle::age.get(ctx(), record(i)), ages[i]);
        EXPECT_EQ(ld_f(ctx(), record(i) + 12), 1.0f);
    }
    // The middle draw of 2^31 gives offset 0; the lifetime lies within 0.8 to 1.0 of the base.
    EXPECT_EQ(EffectParticle::lifetime.get(ctx(), record(0)), fmul(fadd(0.8f, fmul(0x1.999998p-3f, 0.5f)), 100.0f));
    EXPECT_EQ(EffectEmitter::next.get(ctx(), e), 0);
    EffectEmitter::next.set(ctx(), e, 3);
    EffectEmitter::accumulator.set(ctx(), e, 0.25f);
    step(func_001DEBA0, 0.25f);
    EXPECT_EQ(EffectEmitter::next.get(ctx(), e), 1);
    EXPECT_EQ(EffectParticle::age.get(ctx(), record(3)), 0.75f);
    EXPECT_EQ(EffectParticle::age.get(ctx(), record(0)), 0.5f);
    // Not emitting and nothing alive: finished.
    EffectEmitter::emitting.set(ctx(), e, 0);
    for (u32 i = 0; i < 4; ++i) EffectParticle::active.set(ctx(), record(i), 0);
    EXPECT_EQ(step(func_001DEBA0, 1.0f), 1u);
}

TEST_F(Particles, ARecordFadesInAndOutAndShrinksToHalf) {
    pool(1, 1.0f, 10.0f);
    u32 r = record(0);
    EffectParticle::active.set(ctx(), r, 1);
    EffectParticle::lifetime.set(ctx(), r, 10.0f);
    EffectParticle::alpha.set(ctx(), r, 0.5f);
    EffectParticle::size.set(ctx(), r, 8.0f);
    struct Case {
        f32 age_before, dt;
        u32 alpha;
        f32 side;
        bool alive;
    };
    const Case cases[] = {{0.0f, 4.0f, 64, 6.4f, true}, {4.0f, 1.0f, 53, 6.0f, true}, {5.0f, 2.0f, 32, 5.2f, true}, {7.0f, 3.0f, 0, 0, false}};
    for (const Case& k : cases) {
        g_calls.clear();
        EffectParticle::age.set(ctx(), r, k.age_before);
        ctx()->fpr[12] = k.dt;
        ctx()->fpr[13] = 0.0f;
        run(ctx(), func_001DFB20, r, mesh, 0u);
        auto colour = calls_to(0x002B8A90);
        ASSERT_EQ(colour.size(), 1u);
        EXPECT_EQ(ld<u8>(ctx(), colour[0].a[2] + 3), k.alpha) << k.age_before;
        EXPECT_EQ(EffectParticle::active.get(ctx(), r), k.alive ? 1 : 0);
        if (k.alive) {
            EXPECT_NEAR(ld_f(ctx(), calls_to(0x002B88F0).at(0).a[2]), k.side, 1e-5) << k.age_before;
            EXPECT_EQ(calls_to(0x002B8730).at(0).a[2], 0x004FFAF0u);
        } else {
            EXPECT_EQ(EffectParticle::age.get(ctx(), r), 10.0f);
            EXPECT_EQ(calls_to(0x002B8730).at(0).a[2], 0x004FFAECu);
        }
    }
    // Gravity: no move in the first update, -0.002 g dt^2 in the second.
    EffectParticle::active.set(ctx(), r, 1);
    EffectParticle::age.set(ctx(), r, 0.0f);
    EffectParticle::y.set(ctx(), r, 0.0f);
    for (f32 want : {0.0f, -0.002f * 5.0f}) {
        ctx()->fpr[12] = 1.0f;
        ctx()->fpr[13] = 5.0f;
        run(ctx(), func_001DFB20, r, mesh, 0u);
        EXPECT_EQ(EffectParticle::y.get(ctx(), r), want);
    }
}

TEST_F(Particles, TheFollowingStepWaitsForTheNodeToMove) {
    pool(8, 0.5f, 100.0f);
    u32 node = mem(144);
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), node + 64 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
    st_f(ctx(), node + 112, 3.0f);
    run(ctx(), func_001DE9D0, e, 0u, node);
    EXPECT_EQ(EffectEmitter::accumulator.get(ctx(), e), -99.0f);
    EXPECT_EQ(ld_f(ctx(), e + FollowingEmitter::previous), 3.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(step(func_001DF1C0, 1.0f), 0u);
    EXPECT_EQ(count_of(0x00194460), 0u);
    st_f(ctx(), node + 112, 5.0f);
    step(func_001DF1C0, 1.0f);
    EXPECT_EQ(EffectEmitter::accumulator.get(ctx(), e), 0.0f);
    EXPECT_EQ(count_of(0x00194460), 0u);
    // Running: two spawns, the first at the previous position, the second halfway (offsets 0).
    st_f(ctx(), node + 112, 7.0f);
    step(func_001DF1C0, 1.0f);
    EXPECT_EQ(ld_f(ctx(), record(0)), 5.0f);
    EXPECT_EQ(ld_f(ctx(), record(1)), 6.0f);
    EXPECT_EQ(ld_f(ctx(), e + FollowingEmitter::previous), 7.0f);
    // A duration of 2: the second running step clears the emitting flag before its emission.
    FollowingEmitter::duration.set(ctx(), e, 2.0f);
    u16 next = EffectEmitter::next.get(ctx(), e);
    step(func_001DF1C0, 1.0f);
    EXPECT_EQ(EffectEmitter::emitting.get(ctx(), e), 0);
    EXPECT_EQ(EffectEmitter::next.get(ctx(), e), next);
}

TEST_F(Particles, AnEmptyPoolSpawnsNothingAndAZeroIntervalEndsThroughTheFatalDump) {
    pool(0, 0.25f, 1.0f);
    EXPECT_EQ(step(func_001DEBA0, 1.0f), 0u);
    EXPECT_EQ(count_of(0x00194460), 0u);
    pool(2, 0.0f, 1.0f);
    EXPECT_DEATH(step(func_001DEBA0, 1.0f), "emission interval 0 never ends");
    // The node-placing step moves the effect's node to the followed node's position at once.
    u32 node = mem(144);
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), node + 64 + 4 * i, 2.0f);
    FollowingEmitter::followed.set(ctx(), e, node);
    EffectEmitter::accumulator.set(ctx(), e, -99.0f);
    EXPECT_EQ(step(func_001DF610, 1.0f), 0u);
    EXPECT_EQ(EffectEmitter::accumulator.get(ctx(), e), 0.0f);
    EXPECT_EQ(ld_f(ctx(), e + 176), 1.0f);
    EXPECT_EQ(ld_f(ctx(), e + 176 + 4), 0.0f);
    EXPECT_EQ(ld_f(ctx(), e + 176 + 48), 2.0f);
}

}  // namespace
