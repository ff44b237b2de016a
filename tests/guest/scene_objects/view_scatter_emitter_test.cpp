// The view scatter emitter's update: spawns per period in front of the view, the ring and the
// one-shot stop, an empty record array, the drift and the particles' own updates; its forwarders.
#include "guest/scene_objects/scene_objects.h"
#include "tests/guest/front_end/fe_fixture.h"

#include <cmath>

namespace guest {
// Runs the scatter emitter's update on hand-built emitters and records. While emitting, an update
// advances the clock and spawns a record for each full period, taking the next one in a ring; it
// also applies the drift and calls each record's own update. It returns 1 when emission has
// stopped and no record is alive, otherwise 0. The spawn fake keeps the position, velocity and
// life it was given and marks the record alive, so the checks can read the placement directly.
GUEST_DECLARE_EU(func_002BBD50);
GUEST_DECLARE_EU(func_002BC360);
GUEST_DECLARE_EU(func_002BC380);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_vt = 0x00006000, k_slot = 0x00030000;
constexpr u32 k_scene = 0x00150670, k_random = 0x00194460, k_spawn = 0x001D1460, k_sync = 0x001D07B0, k_free = 0x001D1860,
              k_scale = 0x002ACFD0, k_normalise = 0x002AD410;

class ScatterEmitterTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        table(k_vt, k_slot);
        fake({k_scene, k_random, k_spawn, k_sync, k_free, k_scale, k_normalise});
        on(k_scale, [](GuestContext* g) {
            for (u32 k = 0; k < 16; k += 4) st_f(g, arg<0>(g) + k, ld_f(g, arg<1>(g) + k) * g->fpr[12]);
            return arg<0>(g);
        });
        on(k_normalise, [](GuestContext* g) {
            u32 v = arg<0>(g);
            // A vector of length 0 would divide by 0 here, so each view set up below needs two
            // distinct points.
            f32 x = ld_f(g, v), y = ld_f(g, v + 4), z = ld_f(g, v + 8), n = std::sqrt(x * x + y * y + z * z);
            st_f(g, v, x / n);
            st_f(g, v + 4, y / n);
            st_f(g, v + 8, z / n);
            return v;
        });
        on(k_random, [](GuestContext*) { return 0xC0000000u; });  // 0.75
        on(k_spawn, [this](GuestContext* g) {  // the record takes the position and velocity
            spawned.push_back({arg<0>(g), {ld_f(g, arg<1>(g)), ld_f(g, arg<1>(g) + 4), ld_f(g, arg<1>(g) + 8)},
                               {ld_f(g, arg<2>(g)), ld_f(g, arg<2>(g) + 4), ld_f(g, arg<2>(g) + 8), ld_f(g, arg<2>(g) + 12)},
                               g->fpr[12]});
            st<u8>(g, arg<0>(g) + 60, 1);
            return 0u;
        });
        scene = mem(1024);
        on(k_scene, [this](GuestContext*) { return scene; });
        // The eye is at +800 and the point looked at is at +816; their difference (0, 0, 10)
        // normalises to (0, 0, 1).
        st_f(ctx(), scene + 808, 0.0f);
        st_f(ctx(), scene + 816 + 8, 10.0f);  // the view looks along +z from the origin
    }
    u32 emitter(u16 count, f32 period, f32 clock) {
        u32 o = mem(720);
        // A count of 0 still gets one block, so the empty case differs in its count and not in its
        // pointer.
        u32 records = mem(80 * (count ? count : 1));
        for (u32 i = 0; i < count; ++i) st<u32>(ctx(), records + 80 * i + 64, k_vt);
        st<u32>(ctx(), o + 624, records);
        st<u32>(ctx(), o + 628, 0x00ABC000);
        st<u16>(ctx(), o + 632, count);
        st<u8>(ctx(), o + 636, 1);
        st_f(ctx(), o + 640, clock);
        st_f(ctx(), o + 644, period);
        // The range of a particle's life: a draw of 0.75 gives 160 + 0.75 x 40 = 190.
        st_f(ctx(), o + 656, 160.0f);
        st_f(ctx(), o + 660, 200.0f);
        st_f(ctx(), o + 716, 1.0f);
        return o;
    }
    struct Spawn {
        u32 record;
        f32 p[3], v[4], life;
    };
    std::vector<Spawn> spawned;
    u32 scene = 0;
};

TEST_F(ScatterEmitterTest, SpawnsOncePerPeriodInFrontOfTheView) {
    // 0.5 + 1.6 = 2.1 holds two periods of 1 and leaves 0.1. A clock that just reaches the period
    // also spawns, and leaves 0.
    struct Case {
        f32 clock, dt;
        size_t spawns;
        f32 clock_after;
    } cases[] = {{0.5f, 1.6f, 2, 0.1f}, {0.0f, 1.0f, 1, 0.0f}, {0.0f, 0.5f, 0, 0.5f}};
    for (const Case& c : cases) {
        spawned.clear();
        u32 o = emitter(8, 1.0f, c.clock);
        run(ctx(), func_002BBD50, o, c.dt);
        ASSERT_EQ(spawned.size(), c.spawns);
        EXPECT_NEAR(ld_f(ctx(), o + 640), c.clock_after, 1e-6);
        EXPECT_EQ(ld<u16>(ctx(), o + 634), c.spawns);
        for (size_t i = 0; i < c.spawns; ++i) {
            const Spawn& s = spawned[i];
            EXPECT_EQ(s.record, ld<u32>(ctx(), o + 624) + 80 * i);
            EXPECT_FLOAT_EQ(s.p[0], 0.0f);  // spreads of 0: the centre, 50 ahead
            EXPECT_FLOAT_EQ(s.p[2], 50.0f);
            EXPECT_FLOAT_EQ(s.v[0], 0.0f);
            EXPECT_FLOAT_EQ(s.v[3], 1.0f);
            EXPECT_FLOAT_EQ(s.life, 190.0f);
        }
    }

    spawned.clear();
    g_calls.clear();
    // The clock already stands at one full period, so a dt of 0 still spawns once.
    u32 o = emitter(8, 1.0f, 1.0f);
    st_f(ctx(), o + 672, 4.0f);  // x spread: 8 x 0.75 - 4 = 2
    st_f(ctx(), o + 696, 1.0f);  // z velocity spread: 2 x 0.75 - 1 = 0.5
    u32 view = mem(1024);
    // A nonzero word at this global takes the place of the scene's view, and the scene lookup is
    // then not called.
    st<u32>(ctx(), 0x005000D0, view);  // a view of its own: looking along +x from (0, 1, 0)
    st_f(ctx(), view + 804, 1.0f);
    st_f(ctx(), view + 816, 3.0f);
    st_f(ctx(), view + 820, 1.0f);
    run(ctx(), func_002BBD50, o, 0.0f);
    ASSERT_EQ(spawned.size(), 1u);
    // 50 ahead along +x plus the spread of 2. The spread follows the world's x axis, not the
    // view's sideways axis.
    EXPECT_FLOAT_EQ(spawned[0].p[0], 52.0f);
    EXPECT_FLOAT_EQ(spawned[0].p[1], 1.0f);
    EXPECT_FLOAT_EQ(spawned[0].v[2], 0.5f);
    EXPECT_TRUE(calls_to(k_scene).empty());
}

TEST_F(ScatterEmitterTest, RingWrapsAndOneShotStops) {
    for (u8 one_shot : {0, 1}) {
        spawned.clear();
        u32 o = emitter(2, 1.0f, 0.0f);
        // The next spawn goes into the last of the two records, so the index wraps to 0 within
        // this one update.
        st<u16>(ctx(), o + 634, 1);
        st<u8>(ctx(), o + 648, one_shot);
        // Even the one-shot emitter, stopped by this very call, returns 0 while its record lives.
        EXPECT_EQ(run(ctx(), func_002BBD50, o, 1.0f), 0u);  // the spawned record is alive
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0].record, ld<u32>(ctx(), o + 624) + 80);
        EXPECT_EQ(ld<u16>(ctx(), o + 634), 0u);
        // The wrap stops only a one-shot emitter and parks its clock at -1.0; a repeating one
        // keeps the normal remainder, 0.
        EXPECT_EQ(ld<u8>(ctx(), o + 636), one_shot ? 0u : 1u);
        EXPECT_FLOAT_EQ(ld_f(ctx(), o + 640), one_shot ? -1.0f : 0.0f);
    }
}

TEST_F(ScatterEmitterTest, AnEmptyRecordArraySpawnsNothing) {
    // After the step the clock has six periods due, but with no records nothing is spawned and the
    // index stays at 0.
    u32 o = emitter(0, 1.0f, 5.0f);
    EXPECT_EQ(run(ctx(), func_002BBD50, o, 1.0f), 0u);  // still emitting
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(ld<u16>(ctx(), o + 634), 0u);
}

TEST_F(ScatterEmitterTest, DriftMovesEveryRecordAndEachUpdatesItself) {
    u32 o = emitter(3, 1.0f, 0.0f);
    st<u8>(ctx(), o + 636, 0);
    st_f(ctx(), o + 704, -0.1f);
    st_f(ctx(), o + 708, 0.05f);
    u32 records = ld<u32>(ctx(), o + 624);
    st_f(ctx(), records + 80 + 4, 1.0f);
    EXPECT_EQ(run(ctx(), func_002BBD50, o, 2.0f), 1u);  // stopped, and none alive
    // The drift is scaled by dt: -0.1 x 2 = -0.2, and 1 + 0.05 x 2 = 1.1. It moves records that
    // are not alive too.
    EXPECT_FLOAT_EQ(ld_f(ctx(), records + 80), -0.2f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), records + 80 + 4), 1.1f);
    auto updates = calls_to(k_slot + 8);
    ASSERT_EQ(updates.size(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(updates[i].a[0], records + 80 * i);
        EXPECT_EQ(updates[i].a[1], 0x00ABC000u);
        EXPECT_EQ(updates[i].a[2], i);
    }
    st<u8>(ctx(), records + 160 + 60, 1);
    EXPECT_EQ(run(ctx(), func_002BBD50, o, 2.0f), 0u);  // one record still alive

    g_calls.clear();
    // This forwarder adds a 0 as the third argument, while the next one passes both of its own
    // through.
    run(ctx(), func_002BC360, o, 0x55u);
    const Call sync = calls_to(k_sync).at(0);
    EXPECT_EQ(sync.a[0], o);
    EXPECT_EQ(sync.a[1], 0x55u);
    EXPECT_EQ(sync.a[2], 0u);
    run(ctx(), func_002BC380, o, 0x66u, 0x77u);
    const Call freed = calls_to(k_free).at(0);
    EXPECT_EQ(freed.a[1], 0x66u);
    EXPECT_EQ(freed.a[2], 0x77u);
}

}  // namespace
}  // namespace fe_test
