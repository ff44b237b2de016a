// The timed elements' constructors and the rising cluster: set-up, randomiser order, update and
// restart passed on to every element, the release, and the mended faults.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace RC = RisingCluster;

constexpr u32 kOwner = 0x00D00000;

class RisingClusterTest : public EmitterTest {
protected:
    u32 obj = 0;
    std::vector<u32> answers;  // of the elements' updates, in call order

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(640);
        on(0x001ED930, [](GuestContext* c) {
            RC::render_owner.set(c, arg<0>(c), kOwner);
            return 0u;
        });
        // The array construction: each element gets class table 2 (the constructor is tested alone).
        on(0x00102580, [this](GuestContext* c) {
            u32 first = arg<0>(c) + 16;
            for (u32 i = 0; i < arg<4>(c); ++i) st<u32>(c, first + arg<3>(c) * i, table(2));
            return first;
        });
        on(slot(2, RC::slot_element_update), [this](GuestContext*) {
            u32 a = answers.empty() ? 1u : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return a;
        });
    }
    u32 element(u32 i) { return RC::elements.get(ctx(), obj) + 560 * i; }
};

TEST_F(RisingClusterTest, ConstructorsLeaveOnlyTheLeafTablesAndEveryFieldWritten) {
    const struct {
        GuestFunction ctor;
        u32 table, end;
    } cases[] = {{func_001D9A80, k_streak_quad_table, 564}, {func_001DB0C0, k_rising_quad_table, 560}};
    for (auto c : cases) {
        u32 e = mem(576);
        for (u32 k = 496; k < 576; k += 4) st<u32>(ctx(), e + k, 0xDEADBEEFu);
        EXPECT_EQ(run(ctx(), c.ctor, e), e);
        EXPECT_EQ(calls_to(0x001918C0).back().a[0], e);
        EXPECT_EQ(ld<u32>(ctx(), e), c.table);
        EXPECT_EQ(ld<u32>(ctx(), e + 64), c.table + 0x28);
        for (u32 k = 496; k < c.end; k += 4) EXPECT_NE(ld<u32>(ctx(), e + k), 0xDEADBEEFu) << k;
        EXPECT_FLOAT_EQ(ld_f(ctx(), e + 508), 1.0f);
    }
    u32 e = mem(576);
    run(ctx(), func_001D9A80, e);
    EXPECT_FLOAT_EQ(StreakQuadElement::lifetime.get(ctx(), e), 20.0f);
    EXPECT_FLOAT_EQ(StreakQuadElement::size.get(ctx(), e), 1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), e + 560), 0.5f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), e + StreakQuadElement::colour + 12), 1.0f);
}

TEST_F(RisingClusterTest, SetUpLinksTheElementsAndTheRandomiserGivesRiseSizeLifetime) {
    run(ctx(), func_001DAFD0, obj, 2u);
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 2u * 560 + 16);
    Call array = calls_to(0x00102580).at(0);
    EXPECT_EQ(array.a[1], 0x001DB0C0u);
    EXPECT_EQ(array.a[2], RC::element_dtor);
    auto links = calls_to(0x002A27F0);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1].a[1], element(1));
    EXPECT_EQ(count(slot(2, 60)), 2u);
    EXPECT_GT(first(0x002A2670), first(0x002A27F0));
    EXPECT_EQ(calls_to(0x002A2670).at(0).a[0], kOwner);
    // Per element: u1 -> rise, u2 -> size, u3 -> lifetime.
    random_values({0u, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u});
    run(ctx(), func_001DAC40, obj, 15.0f, 30.0f, 2.0f, 8.0f, 0.2f, 1.5f);
    auto sets = calls_to(0x0018FDB0);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].a[0], element(0));
    EXPECT_FLOAT_EQ(sets[0].f[0], 30.0f);
    EXPECT_FLOAT_EQ(sets[0].f[1], 5.0f);
    EXPECT_FLOAT_EQ(sets[0].f[2], 0.2f);
    EXPECT_FLOAT_EQ(sets[1].f[0], 15.0f);
    EXPECT_FLOAT_EQ(sets[1].f[2], 1.5f);
}

TEST_F(RisingClusterTest, UpdateAsksEveryElementAndRestartRewindsThemAll) {
    run(ctx(), func_001DAFD0, obj, 3u);
    answers = {0, 1, 1};
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_001DAE00, obj, 2.0f), 0u);
    EXPECT_EQ(count(slot(2, RC::slot_element_update)), 3u);  // also after one answered 0
    EXPECT_FLOAT_EQ(calls_to(slot(2, RC::slot_element_update)).at(2).f[0], 2.0f);
    EXPECT_EQ(run(ctx(), func_001DAE00, obj, 2.0f), 1u);
    g_calls.clear();
    run(ctx(), func_001DAEA0, obj, 7u, 8u);
    EXPECT_EQ(count(slot(2, RC::slot_element_restart)), 3u);
    EXPECT_EQ(calls_to(0x001ED6F0).at(0).a[2], 8u);
    EXPECT_GT(first(0x001ED6F0), first(slot(2, RC::slot_element_restart)));
}

TEST_F(RisingClusterTest, ReleaseDestroysTheArrayAndLaterCallsTouchNoElement) {
    run(ctx(), func_001DAFD0, obj, 2u);
    u32 elements = RC::elements.get(ctx(), obj);
    g_calls.clear();
    run(ctx(), func_001DAF40, obj);
    EXPECT_EQ(calls_to(0x002A27A0).size(), 2u);
    Call deletion = calls_to(0x001022C0).at(0);
    EXPECT_EQ(deletion.a[0], elements);
    EXPECT_EQ(deletion.a[1], RC::element_dtor);
    EXPECT_EQ(RC::elements.get(ctx(), obj), 0u);
    EXPECT_EQ(RC::count.get(ctx(), obj), 2);
    g_calls.clear();
    run(ctx(), func_001DAF40, obj);
    EXPECT_EQ(run(ctx(), func_001DAE00, obj, 1.0f), 1u);
    run(ctx(), func_001DAEA0, obj, 0u, 0u);
    run(ctx(), func_001DAC40, obj, 1.0f, 2.0f, 1.0f, 2.0f, 1.0f, 2.0f);
    EXPECT_EQ(count(slot(2, RC::slot_element_update)) + count(slot(2, RC::slot_element_restart)) + count(k_random), 0u);
    // Count 0 or negative: nothing built or called.
    run(ctx(), func_001DAFD0, obj, (u32)-3);
    EXPECT_EQ(calls_to(0x00100530).back().a[0], 16u);
    EXPECT_EQ(run(ctx(), func_001DAE00, obj, 1.0f), 1u);
    fail_alloc(4 * 560 + 16);
    EXPECT_DEATH(run(ctx(), func_001DAFD0, obj, 4u), "func_001DAFD0: the game heap has no block of 2256 bytes");
}

}  // namespace
}  // namespace emitter_test
