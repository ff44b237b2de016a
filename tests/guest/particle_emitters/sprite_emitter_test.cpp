// The sprite-quad emitter: init, restart, the spawn loop and the record step as seen in the
// quads of its mesh stream, the release and the mended faults.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace M = EmitterManager;
namespace P = ParticleRecord;

constexpr u32 kOwner = 0x00D00000;
// Four distinct guest addresses that appear as a quad's flag. They tell which step wrote the quad
// last: the set-up, the restart, a record that has died or one still alive.
constexpr u32 kFlagInit = 0x004FFA90, kFlagRestart = 0x004FFA94, kFlagDead = 0x004FFA98, kFlagLive = 0x004FFA9C;

class SpriteEmitterTest : public EmitterTest {
protected:
    // stream is filled in by the constructor fake below, so it is only valid once init has run.
    u32 obj = 0, stream = 0, uv = 0;

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(656);
        uv = mem(16);
        // Four different values, so that a mixed-up corner would show in the quads' texture
        // coordinates.
        element_vector(ctx(), uv, 0.69140625f, 0.78515625f, 0.80859375f, 0.90234375f);
        on(0x001EBF90, [](GuestContext* c) {
            M::render_owner.set(c, arg<0>(c), kOwner);
            return 0u;
        });
        on(0x00102580, [](GuestContext* c) { return arg<0>(c) + 16; });
        // Stands in for the stream's constructor: it remembers the address, points the quad
        // recorder at the stream's block and plants a class table, so that later virtual calls are
        // recorded under slot(7, ...).
        on(0x002B84E0, [this](GuestContext* c) {
            stream = arg<0>(c);
            quad_block = stream + SpriteStream::block;
            st<u32>(c, stream, table(7));
            return stream;
        });
        record_quads();
    }
    // After the count and the texture rectangle come the size 6.0, the rise per time unit 0.03 and
    // the spawn interval.
    void init(u32 count, f32 interval = 0.33f) {
        run(ctx(), func_001D4C80, obj, count, uv, 6.0f, 0.03f, interval);
    }
    u32 rec(u32 i) { return M::records.get(ctx(), obj) + P::size * i; }
    u32 update(f32 dt) { return run(ctx(), func_001D45A0, obj, dt); }
};

TEST_F(SpriteEmitterTest, InitFillsEveryQuadAndLinksTheStream) {
    init(30);
    // 30 records of 32 bytes plus the 16 bytes in front of the array: 976.
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 30u * 32 + 16);
    Call array = calls_to(0x00102580).at(0);
    EXPECT_EQ(array.a[1], 0x001D4E30u);
    EXPECT_EQ(array.a[3], 32u);
    EXPECT_EQ(array.a[4], 30u);
    EXPECT_EQ(calls_to(0x002B84E0).at(0).a[1], 30u);
    EXPECT_EQ(calls_to(slot(7, SpriteStream::slot_setup)).at(0).a[1], 88u);
    ASSERT_EQ(quads.size(), 30u);
    for (auto& [i, q] : quads) {
        EXPECT_EQ(q.colour, 0x80808080u);
        // Corners are half extents, so the size of 6.0 gives 3.0.
        EXPECT_FLOAT_EQ(q.corners[2], 3.0f);
        EXPECT_FLOAT_EQ(q.uv[3], 0.90234375f);
        EXPECT_EQ(q.flag, kFlagInit);
    }
    Call link = calls_to(0x002A27F0).at(0);
    // The owner that the base set-up fake stored must be the one the stream is linked to.
    EXPECT_EQ(link.a[0], kOwner);
    EXPECT_EQ(link.a[1], stream);
    EXPECT_EQ(M::count.get(ctx(), obj), 30u);
    EXPECT_FLOAT_EQ(M::interval.get(ctx(), obj), 0.33f);
}

TEST_F(SpriteEmitterTest, RestartHidesEveryQuadAndRewinds) {
    init(4);
    // Leaves a live record, a moved cursor and a running timer behind, so the restart has
    // something to undo in each field.
    P::active.set(ctx(), rec(2), 1);
    M::cursor.set(ctx(), obj, 3);
    M::timer.set(ctx(), obj, 2.0f);
    g_calls.clear();
    run(ctx(), func_001D4B20, obj, 7u, 8u);
    EXPECT_EQ(M::spawning.get(ctx(), obj), 1u);
    EXPECT_EQ(M::cursor.get(ctx(), obj), 0u);
    EXPECT_EQ(M::timer.get(ctx(), obj), 0.0f);
    EXPECT_EQ(P::active.get(ctx(), rec(2)), 0u);
    for (auto& [i, q] : quads) {
        // Only the top byte, the alpha, goes to 0. The other three keep the 0x80 of the set-up.
        EXPECT_EQ(q.colour, 0x00808080u);
        EXPECT_EQ(q.flag, kFlagRestart);
    }
    Call base = calls_to(0x001EBD20).at(0);
    EXPECT_EQ(base.a[1], 7u);
    EXPECT_EQ(base.a[2], 8u);
}

TEST_F(SpriteEmitterTest, SpawnsTakeTheTimerAsTheirAgeAndDrawZYXThenTheLifetime) {
    init(30);
    run(ctx(), func_001D4B20, obj, 0u, 0u);
    // Per spawn: z, y, x, lifetime. r = 0 gives -s, r = 1.0 gives +s and a lifetime of 80.
    random_values({0u, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u, 0u, 0u, 0u, 0u, 0x80000000u});
    // With an interval of 0.33 the timer passes 1.0, 0.67 and 0.34 on to three spawns and keeps
    // 0.01, too little for a fourth.
    EXPECT_EQ(update(1.0f), 0u);
    EXPECT_EQ(M::cursor.get(ctx(), obj), 3u);
    EXPECT_NEAR(M::timer.get(ctx(), obj), 0.01f, 1e-5f);
    const f32 ages[3] = {1.0f, 0.67f, 0.34f};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(P::active.get(ctx(), rec(i)), 1u);
        EXPECT_NEAR(P::age.get(ctx(), rec(i)), ages[i] + 1.0f, 1e-5f) << i;  // stepped once
        EXPECT_EQ(quads[i].flag, kFlagLive);
    }
    // Record 0 draws 0 for z, the middle for y and the top for x, so it sits at (6, 0, -6).
    // Swapping the draw order would swap the signs.
    EXPECT_FLOAT_EQ(vec(rec(0), 0), 6.0f);
    EXPECT_FLOAT_EQ(vec(rec(0), 2), -6.0f);
    EXPECT_FLOAT_EQ(P::lifetime.get(ctx(), rec(0)), 80.0f);
    EXPECT_FLOAT_EQ(vec(rec(1), 0), -6.0f);
    EXPECT_FLOAT_EQ(vec(rec(1), 2), 6.0f);
    // A lifetime runs from 60 to 80, and the middle draw gives 60 + 0.5 * 20 = 70.
    EXPECT_FLOAT_EQ(P::lifetime.get(ctx(), rec(2)), 70.0f);
    // The quad follows the record: y risen by 0.03 dt, size s + s age / L with s twice the size.
    EXPECT_FLOAT_EQ(quads[0].centre[1], vec(rec(0), 1));
    EXPECT_NEAR(vec(rec(0), 1), 0.0f + 0.03f, 1e-6f);
    // The age is 2.0 after the step, so the size is 12 + 12 * 2 / 80 = 12.3 and the half extent
    // 6.15.
    EXPECT_FLOAT_EQ(quads[0].corners[2], (12.0f + 12.0f * 2.0f / 80.0f) / 2);
    // The first quad without a spawn still carries the restart's flag: dead records are not
    // redrawn by the update.
    EXPECT_EQ(quads[3].flag, kFlagRestart);
}

TEST_F(SpriteEmitterTest, BurstEndsAfterCountSpawnsAndFinishesWhenAllHaveDied) {
    init(3, 0.0f);  // an interval of 0 still ends: the cursor's wrap stops the spawning
    run(ctx(), func_001D4B20, obj, 0u, 0u);
    // The timer never drops with an interval of 0, so all three spawn in this update at age 0.5
    // and are then stepped to 1.0.
    EXPECT_EQ(update(0.5f), 0u);
    EXPECT_EQ(M::spawning.get(ctx(), obj), 0u);
    EXPECT_EQ(M::cursor.get(ctx(), obj), 0u);
    // Four draws for each of the three spawns. The same count at the end shows that nothing
    // spawned later.
    EXPECT_EQ(count(k_random), 12u);
    EXPECT_EQ(update(58.0f), 0u);   // lifetimes 60: ages 59.0
    EXPECT_EQ(update(1.0f), 1u);    // all reach 60
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(P::active.get(ctx(), rec(i)), 0u);
        EXPECT_FLOAT_EQ(P::age.get(ctx(), rec(i)), 60.0f);
        EXPECT_EQ(quads[i].flag, kFlagDead);
    }
    EXPECT_EQ(update(1.0f), 1u);
    EXPECT_EQ(count(k_random), 12u);
}

TEST_F(SpriteEmitterTest, RecordStepAlphaRisesToNineteenAndFalls) {
    init(1);
    // The cases fit a rise of age * 19 / 20 up to age 20 and a fall of (100 - age) * 19 / 80 after
    // it, cut to whole numbers: age 5 gives 4.75 and so 4, age 60 gives 9.5 and so 9.
    const struct {
        f32 age;
        u32 alpha;
    } cases[] = {{0.0f, 0}, {5.0f, 4}, {19.0f, 18}, {20.0f, 19}, {60.0f, 9}, {99.0f, 0}};
    for (auto c : cases) {
        P::active.set(ctx(), rec(0), 1);
        P::lifetime.set(ctx(), rec(0), 100.0f);
        P::age.set(ctx(), rec(0), c.age);
        // A step of 0.0 keeps the age as set, so the alpha belongs to exactly the age in the
        // table.
        run(ctx(), func_001D48C0, rec(0), stream, 0u, 0.0f, 0.03f, 12.0f);
        EXPECT_EQ(alpha(quads[0]), c.alpha) << c.age;
    }
    // Past the lifetime: clamped and hidden, the colour left as it was.
    P::age.set(ctx(), rec(0), 99.5f);
    // A marker colour: if it survives the step, the dying record wrote only its flag.
    quads[0].colour = 0x12345678;
    run(ctx(), func_001D48C0, rec(0), stream, 0u, 1.0f, 0.03f, 12.0f);
    // 99.5 + 1.0 = 100.5 is cut back to the lifetime of 100.
    EXPECT_FLOAT_EQ(P::age.get(ctx(), rec(0)), 100.0f);
    EXPECT_EQ(P::active.get(ctx(), rec(0)), 0u);
    EXPECT_EQ(quads[0].colour, 0x12345678u);
    EXPECT_EQ(quads[0].flag, kFlagDead);
}

TEST_F(SpriteEmitterTest, EmptyPoolSpawnsNothing) {
    init(0);
    run(ctx(), func_001D4B20, obj, 0u, 0u);
    u32 records = M::records.get(ctx(), obj);
    st<u32>(ctx(), records, 0xAAAAAAAAu);  // whatever follows the empty array stays as it was
    // 1 means finished, and an empty pool must report it at once instead of waiting for spawns
    // that cannot come.
    EXPECT_EQ(update(1.0f), 1u);
    EXPECT_EQ(ld<u32>(ctx(), records), 0xAAAAAAAAu);
    EXPECT_EQ(M::spawning.get(ctx(), obj), 0u);
}

TEST_F(SpriteEmitterTest, ReleaseFreesThePoolsAndDetaches) {
    init(4);
    u32 records = M::records.get(ctx(), obj);
    g_calls.clear();
    run(ctx(), func_001D4C00, obj);
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], records - 16);
    EXPECT_EQ(calls_to(0x002A27A0).at(0).a[1], stream);
    // The destroy slot is called with 1 as its argument.
    EXPECT_EQ(calls_to(slot(7, SpriteStream::slot_destroy)).at(0).a[1], 1u);
    EXPECT_EQ(M::records.get(ctx(), obj) | M::stream.get(ctx(), obj) | M::count.get(ctx(), obj), 0u);
    EXPECT_EQ(count(0x001EBF50), 1u);
    // A second release finds the pointers at 0 and makes a single call, so no block is freed
    // twice.
    g_calls.clear();
    run(ctx(), func_001D4C00, obj);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(SpriteEmitterTest, InitWithoutItsBlocksEndsThroughTheFatalDump) {
    // 4 * 32 + 16 = 144 is the record array of a pool of four.
    fail_alloc(4 * 32 + 16);
    EXPECT_DEATH(init(4), "func_001D4C80: the game heap has no block of 144 bytes");
    // Five records need 176 bytes, which succeeds. The refused 144 bytes are then a different
    // block, so this covers the second allocation's failure path.
    fail_alloc(144);
    EXPECT_DEATH(init(5), "func_001D4C80: the game heap has no block of 144 bytes");
}

}  // namespace
}  // namespace emitter_test
