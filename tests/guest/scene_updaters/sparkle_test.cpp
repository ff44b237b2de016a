// The model sparkle: the point builder's spacing over the marked parts, its joints and its
// bound, the phase advance, the mesh set-up and the release.
#include "tests/guest/scene_updaters/scene_test.h"

namespace guest {
GUEST_DECLARE2(func_002326D0, 0x002326D0, 0x002354D0);
GUEST_DECLARE2(func_00232F30, 0x00232F30, 0x00235D50);
GUEST_DECLARE2(func_00232490, 0x00232490, 0x00235250);
GUEST_DECLARE_EU(func_00231970);
GUEST_DECLARE_EU(func_00232580);
GUEST_DECLARE_JP(func_00235DF0);
GUEST_DECLARE_JP(func_00235E00);
GUEST_DECLARE_JP(func_00235E10);
GUEST_DECLARE_JP(func_00235E30);
GUEST_DECLARE_JP(func_00235E40);
GUEST_DECLARE_JP(func_00235E50);
}  // namespace guest

namespace scene_test {
namespace {

namespace S = ModelSparkle;
namespace P = SparklePoint;

class SparkleTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        obj = mem(S::size_of);
        owner = mem(1024);
        st<u16>(ctx(), owner + 898, 2);
        st<u32>(ctx(), owner + 900, mem(2 * 288));
        data = mem(64);
        model = mem(16);
        st<u32>(ctx(), model + 8, data);
        on(0x0013FEC0, [](GuestContext* c) { return ld<u32>(c, arg<0>(c) + 8); });
        on(0x00156730, [](GuestContext* c) { return (u32)ld<u16>(c, arg<0>(c) + 2); });  // one per vertex
        on(0x00102580, [](GuestContext* c) { return arg<0>(c) + 16; });
        on(0x00194460, [](GuestContext*) { return 0x80000000u; });
    }
    // A part of n vertices at x = base + k, one joint each (slot 0 maps to joint 1); w from ws.
    u32 part(u32 p, u32 n, u16 flags, f32 base, std::vector<f32> ws) {
        st<u16>(ctx(), p + 2, (u16)n);
        st<u16>(ctx(), p + 8, flags);
        u32 pos = mem(16 * n), slots = mem(4 * n), nor = mem(8 * n);
        for (u32 k = 0; k < n; ++k) {
            st_f(ctx(), pos + 16 * k, base + (f32)k);
            st_f(ctx(), pos + 16 * k + 12, ws.empty() ? 1.0f : ws[k]);
            st<u8>(ctx(), slots + 4 * k + 1, 255);
            st<s16>(ctx(), nor + 8 * k + 4, 4096);
        }
        st<u32>(ctx(), p + 12, pos);
        st<u32>(ctx(), p + 16, nor);
        st<u32>(ctx(), p + 28, slots);
        st<u8>(ctx(), p + 36, 1);
        return p;
    }
    u32 obj = 0, owner = 0, data = 0, model = 0;
};

TEST_F(SparkleTest, BuilderSpacesPointsAcrossTheMarkedPartsAndKeepsToItsArray) {
    u32 parts = mem(3 * 48);
    part(parts, 5, 0x8, 0, {1, 0.5f, 1, 1, 1});  // vertex 1 is passed over without counting
    part(parts + 48, 3, 0x0, 0x30, {});             // not marked
    part(parts + 96, 5, 0x8, 0x60, {});
    st<u16>(ctx(), data + 2, 3);
    st<u32>(ctx(), data + 8, parts);
    st<u16>(ctx(), data + 12, 3);
    struct Case {
        u16 max;
        u16 count;
        std::vector<f32> x;  // x of the built points
    } cases[] = {
        {20, 9, {0, 2, 3, 4, 0x60, 0x61, 0x62, 0x63, 0x64}},  // total 10 < 20: every eligible vertex
        {10, 5, {0, 3, 0x60, 0x62, 0x64}},                    // total = max: step 2, across the boundary
        {3, 3, {0, 0x60, 0x64}},                              // step 4
    };
    for (const Case& k : cases) {
        g_calls.clear();
        S::max_points.set(ctx(), obj, k.max);
        EXPECT_EQ(run(ctx(), func_002326D0, obj, model, owner, 0u), 1u);
        EXPECT_EQ(S::point_count.get(ctx(), obj), k.count) << k.max;
        std::vector<f32> x;
        for (u32 i = 0; i < S::point_count.get(ctx(), obj); ++i) x.push_back(ld_f(ctx(), S::points.get(ctx(), obj) + 80 * i));
        EXPECT_EQ(x, k.x) << k.max;
        u32 p = S::points.get(ctx(), obj);
        EXPECT_EQ(P::joint_a.get(ctx(), p), 1u);
        EXPECT_EQ(P::joint_b.get(ctx(), p), 255u);
        EXPECT_EQ(ld_f(ctx(), p + P::normal_a + 8), 1.0f);
        EXPECT_EQ(P::phase.get(ctx(), p), 45.0f);
        EXPECT_EQ(S::owner.get(ctx(), obj), owner);
    }
    // More eligible vertices than primitives (a list part counts a third of its vertices): the
    // builder stops at the points it allocated.
    on(0x00156730, [](GuestContext* c) { return (u32)ld<u16>(c, arg<0>(c) + 2) / 3; });
    S::max_points.set(ctx(), obj, 20);
    run(ctx(), func_002326D0, obj, model, owner, 0u);
    EXPECT_EQ(S::point_count.get(ctx(), obj), 2u);
    g_calls.clear();
    st<u16>(ctx(), data + 12, 2);
    EXPECT_EQ(run(ctx(), func_002326D0, obj, model, owner, 0u), 0u);
    EXPECT_EQ(count(0x00100530), 0u) << "another kind of model data: nothing allocated";
}

TEST_F(SparkleTest, PhasesWrapIntoTheCycleOfNinety) {
    u32 points = mem(4 * 80);
    S::points.set(ctx(), obj, points);
    S::point_count.set(ctx(), obj, 4);
    struct Case {
        f32 phase, step, after;
    } cases[] = {{89.0f, 1.0f, 0.0f}, {10.0f, 95.0f, 15.0f}, {5.0f, -10.0f, 85.0f}, {0.0f, 90.0f, 0.0f}};
    for (const Case& k : cases) {
        for (u32 i = 0; i < 4; ++i) P::phase.set(ctx(), points + 80 * i, k.phase);
        run(ctx(), func_00232490, obj, k.step);
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(P::phase.get(ctx(), points + 80 * i), k.after) << k.phase << " " << k.step;
    }
}

TEST_F(SparkleTest, MeshSetUpAndReleaseTwice) {
    on(0x002B8160, [this](GuestContext* c) { return st<u32>(c, arg<0>(c), table(3)), arg<0>(c); });
    S::point_count.set(ctx(), obj, 3);
    run(ctx(), func_00232580, obj);
    EXPECT_EQ(calls_to(slot(3, 12)).at(0).a[1], 88u);
    u32 mesh = S::mesh.get(ctx(), obj);
    ASSERT_NE(mesh, 0u);
    EXPECT_EQ(calls_to(0x002B8160).at(0).a[1], 3u);
    EXPECT_EQ(count(0x002B8A90), 3u);
    EXPECT_EQ(calls_to(0x002B7C00).at(0).a[1], mesh);
    S::points.set(ctx(), obj, 0x00A00010);
    g_calls.clear();
    run(ctx(), func_00231970, obj);
    run(ctx(), func_00231970, obj);
    EXPECT_EQ(calls_to(slot(3, 24)).size(), 1u) << "the mesh is destroyed once";
    EXPECT_EQ(calls_to(0x00100430).size(), 1u);
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], 0x00A00000u);
    for (u32 off : {600u, 604u}) EXPECT_EQ(ld<u32>(ctx(), obj + off), 0u);
    EXPECT_EQ(S::point_count.get(ctx(), obj), 0u);
    fail_alloc(144);
    EXPECT_DEATH(run(ctx(), func_00232580, obj), "no block of 144 bytes");
}

// The Japanese initialisation and point builder run their own bodies; the first callee of each
// (the drawable's engine object, the model data's copy) has no Japanese record in the program
// the test links, so each ends there.
TEST_F(SparkleTest, TheJapaneseInitAndBuilderRunUpToTheirFirstCallee) {
    struct Case {
        void (*run)(GuestContext*, u32, u32, u32);
        const char* reached;
    } cases[] = {
        {[](GuestContext* c, u32 o, u32 md, u32 ow) { call(c, func_00232F30, 0, o, md, ow, 8u, 0u); },
         "func_002B7F10.*return address 00235D50"},
        {[](GuestContext* c, u32 o, u32 md, u32 ow) { call(c, func_002326D0, 0, o, md, ow, 0u); }, "call to 001400A0"},
    };
    for (const Case& k : cases) {
        EXPECT_EXIT(
            {
                g_release_index = 1;
                k.run(ctx(), obj, model, owner);
            },
            ::testing::ExitedWithCode(1), k.reached);
    }
}

// The Japanese entries from the further bases of the sparkle and of the record companion derived
// from it: each hands its destructor the object less the base's offset, with the flags.
u32 g_destroyed[2], g_destroy_flags[2];
template <int K>
void destructor_seen(GuestContext* c, u32) {
    g_destroyed[K] = arg<0>(c);
    g_destroy_flags[K] = arg<1>(c);
}

TEST_F(SparkleTest, TheJapaneseBaseEntriesHandTheirDestructorTheObject) {
    g_release_index = 1;
    h.add(0x0015AD50, destructor_seen<0>, "sparkle destructor jp");
    h.add(0x0019BB90, destructor_seen<1>, "companion destructor jp");
    const struct {
        GuestFunction entry;
        u32 offset;
        int destructor;
    } cases[] = {{func_00235DF0, 32, 0}, {func_00235E00, 352, 0}, {func_00235E10, 448, 0},
                 {func_00235E30, 32, 1}, {func_00235E40, 352, 1}, {func_00235E50, 448, 1}};
    for (const auto& k : cases) {
        g_destroyed[0] = g_destroyed[1] = 0;
        run(ctx(), k.entry, obj + k.offset, 1u);
        EXPECT_EQ(g_destroyed[k.destructor], obj) << k.offset;
        EXPECT_EQ(g_destroyed[1 - k.destructor], 0u) << k.offset;
        EXPECT_EQ(g_destroy_flags[k.destructor], 1u);
    }
    g_release_index = 0;
}

}  // namespace
}  // namespace scene_test
