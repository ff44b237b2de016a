// The timed elements' constructors, the rising and fading clusters (set-up, randomiser order,
// update and restart passed on to every element, the texel rectangle, the release) and the held
// element sprite, with the mended faults.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace RC = RisingCluster;

constexpr u32 kOwner = 0x00D00000;

// Both clusters own an array of elements, which they allocate, construct, link and later destroy.
// Updates and restarts go out through the elements' class table, which the fakes answer, so the
// tests can choose what each element reports. The rising cluster's update, restart and randomiser
// walk the array only while its pointer is set.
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
            // The elements begin after a 16-byte header. Argument 3 is the distance between
            // elements and argument 4 their number, so this one fake serves the arrays of both
            // clusters.
            u32 first = arg<0>(c) + 16;
            for (u32 i = 0; i < arg<4>(c); ++i) st<u32>(c, first + arg<3>(c) * i, table(2));
            return first;
        });
        // The prepared answers are used up in call order; once they run out, an element reports 1,
        // which means finished.
        on(slot(2, RC::slot_element_update), [this](GuestContext*) {
            u32 a = answers.empty() ? 1u : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return a;
        });
    }
    // The step of 560 fits the rising cluster only. The fading cluster's elements lie 576 bytes
    // apart, and its test works out the address itself.
    u32 element(u32 i) { return RC::elements.get(ctx(), obj) + 560 * i; }
};

TEST_F(RisingClusterTest, ConstructorsLeaveOnlyTheLeafTablesAndEveryFieldWritten) {
    // The end column is the first offset past the fields that the constructor has to write: 564
    // for the streak quad, 560 for the rising quad.
    const struct {
        GuestFunction ctor;
        u32 table, end;
    } cases[] = {{func_001D9A80, k_streak_quad_table, 564}, {func_001DB0C0, k_rising_quad_table, 560}};
    for (auto c : cases) {
        u32 e = mem(576);
        // The element's own fields are filled with a marker, so any word the constructor leaves
        // out still shows it below.
        for (u32 k = 496; k < 576; k += 4) st<u32>(ctx(), e + k, 0xDEADBEEFu);
        EXPECT_EQ(run(ctx(), c.ctor, e), e);
        // The log is not cleared between the two rounds, so the last entry is the current
        // constructor's call to its base.
        EXPECT_EQ(calls_to(0x001918C0).back().a[0], e);
        EXPECT_EQ(ld<u32>(ctx(), e), c.table);
        // The object holds a second table pointer at +64, which has to point 0x28 bytes into the
        // same leaf table.
        EXPECT_EQ(ld<u32>(ctx(), e + 64), c.table + 0x28);
        for (u32 k = 496; k < c.end; k += 4) EXPECT_NE(ld<u32>(ctx(), e + k), 0xDEADBEEFu) << k;
        EXPECT_FLOAT_EQ(ld_f(ctx(), e + 508), 1.0f);
    }
    // A fresh streak quad to check its default values, which later setters are free to replace.
    u32 e = mem(576);
    run(ctx(), func_001D9A80, e);
    EXPECT_FLOAT_EQ(StreakQuadElement::lifetime.get(ctx(), e), 20.0f);
    EXPECT_FLOAT_EQ(StreakQuadElement::size.get(ctx(), e), 1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), e + 560), 0.5f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), e + StreakQuadElement::colour + 12), 1.0f);
}

TEST_F(RisingClusterTest, SetUpLinksTheElementsAndTheRandomiserGivesRiseSizeLifetime) {
    run(ctx(), func_001DAFD0, obj, 2u);
    // Two elements of 560 bytes and the 16-byte header make 1136.
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 2u * 560 + 16);
    Call array = calls_to(0x00102580).at(0);
    EXPECT_EQ(array.a[1], 0x001DB0C0u);
    EXPECT_EQ(array.a[2], RC::element_dtor);
    auto links = calls_to(0x002A27F0);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1].a[1], element(1));
    EXPECT_EQ(count(slot(2, 60)), 2u);
    // 0x002A2670 is called on the owner, and only after the linking of the elements has begun.
    EXPECT_GT(first(0x002A2670), first(0x002A27F0));
    EXPECT_EQ(calls_to(0x002A2670).at(0).a[0], kOwner);
    // Per element: u1 -> rise, u2 -> size, u3 -> lifetime.
    random_values({0u, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u});
    // The arguments are three ranges: lifetime 15 to 30, size 2 to 8, rise 0.2 to 1.5. The draws
    // come in another order, rise first. Element 0 draws 0, 0.5 and 1.0, so it gets rise 0.2, size
    // 2 + 0.5 x 6 = 5 and lifetime 30.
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
    // The first element is still running and the others are finished. One 0 is enough to make the
    // cluster answer 0, but it must not cut the loop short, or the later elements would miss their
    // step.
    answers = {0, 1, 1};
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_001DAE00, obj, 2.0f), 0u);
    EXPECT_EQ(count(slot(2, RC::slot_element_update)), 3u);  // also after one answered 0
    EXPECT_FLOAT_EQ(calls_to(slot(2, RC::slot_element_update)).at(2).f[0], 2.0f);
    // The prepared answers are used up, so every element now reports 1 and the cluster is
    // finished.
    EXPECT_EQ(run(ctx(), func_001DAE00, obj, 2.0f), 1u);
    g_calls.clear();
    run(ctx(), func_001DAEA0, obj, 7u, 8u);
    EXPECT_EQ(count(slot(2, RC::slot_element_restart)), 3u);
    EXPECT_EQ(calls_to(0x001ED6F0).at(0).a[2], 8u);
    // The elements are rewound first; the call to 0x001ED6F0 with the start's own arguments
    // follows.
    EXPECT_GT(first(0x001ED6F0), first(slot(2, RC::slot_element_restart)));
}

TEST_F(RisingClusterTest, ReleaseDestroysTheArrayAndLaterCallsTouchNoElement) {
    run(ctx(), func_001DAFD0, obj, 2u);
    // Saved before the release, which sets the pointer to 0.
    u32 elements = RC::elements.get(ctx(), obj);
    g_calls.clear();
    run(ctx(), func_001DAF40, obj);
    EXPECT_EQ(calls_to(0x002A27A0).size(), 2u);
    Call deletion = calls_to(0x001022C0).at(0);
    // The array deletion takes the address of the first element, not that of the block 16 bytes
    // before it, together with the element destructor.
    EXPECT_EQ(deletion.a[0], elements);
    EXPECT_EQ(deletion.a[1], RC::element_dtor);
    EXPECT_EQ(RC::elements.get(ctx(), obj), 0u);
    // The count survives the release. Later calls therefore have to test the array pointer; a loop
    // guarded by the count alone would walk two elements from address 0.
    EXPECT_EQ(RC::count.get(ctx(), obj), 2);
    g_calls.clear();
    // A second release, an update, a restart and the randomiser on the released cluster: none may
    // reach an element or take a draw, and the update answers finished.
    run(ctx(), func_001DAF40, obj);
    EXPECT_EQ(run(ctx(), func_001DAE00, obj, 1.0f), 1u);
    run(ctx(), func_001DAEA0, obj, 0u, 0u);
    run(ctx(), func_001DAC40, obj, 1.0f, 2.0f, 1.0f, 2.0f, 1.0f, 2.0f);
    EXPECT_EQ(count(slot(2, RC::slot_element_update)) + count(slot(2, RC::slot_element_restart)) + count(k_random), 0u);
    // Count 0 or negative: nothing built or called.
    run(ctx(), func_001DAFD0, obj, (u32)-3);
    // A negative count is taken as 0, so the block holds just the 16-byte header.
    EXPECT_EQ(calls_to(0x00100530).back().a[0], 16u);
    EXPECT_EQ(run(ctx(), func_001DAE00, obj, 1.0f), 1u);
    fail_alloc(4 * 560 + 16);
    EXPECT_DEATH(run(ctx(), func_001DAFD0, obj, 4u), "func_001DAFD0: the game heap has no block of 2256 bytes");
}

TEST_F(RisingClusterTest, FadingClusterDrawsSizeThenLifetimeAndReleasesItsArray) {
    // Two draws per element, size first. Element 0 gets the largest size, 30, and the shortest
    // lifetime, 6; element 1 gets size 15 and lifetime 25.
    random_values({0xFFFFFFFFu, 0u, 0u, 0xFFFFFFFFu});
    run(ctx(), func_001D98C0, obj, 2u);
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 2u * 576 + 16);
    Call array = calls_to(0x00102580).at(0);
    EXPECT_EQ(array.a[1], 0x001D9A80u);
    EXPECT_EQ(array.a[2], 0x00193D50u);
    // The setter takes the lifetime first and the size second, the reverse of the order in which
    // they are drawn.
    auto sets = calls_to(0x0018E270);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_FLOAT_EQ(sets[0].f[0], 6.0f);   // lifetime from the second draw
    EXPECT_FLOAT_EQ(sets[0].f[1], 30.0f);  // size from the first
    EXPECT_FLOAT_EQ(sets[1].f[0], 25.0f);
    EXPECT_FLOAT_EQ(sets[1].f[1], 15.0f);
    EXPECT_EQ(sets[1].a[0], RC::elements.get(ctx(), obj) + 576);
    // Each element goes through slot 60 before the draws, and through its setter before it is
    // linked.
    EXPECT_LT(first(slot(2, 60)), first(k_random));
    EXPECT_LT(first(0x0018E270), first(0x002A27F0));
    g_calls.clear();
    // The rectangle is passed on unchanged to slot 76 of every element.
    run(ctx(), func_001D9780, obj, 80u, 128u, 48u, 64u);
    auto rects = calls_to(slot(2, 76));
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].a[4], 64u);
    answers = {1, 1};
    EXPECT_EQ(run(ctx(), func_001D9640, obj, 1.0f), 1u);
    run(ctx(), func_001D96E0, obj, 0u, 0u);
    EXPECT_EQ(count(slot(2, RC::slot_element_restart)), 2u);
    u32 elements = RC::elements.get(ctx(), obj);
    g_calls.clear();
    run(ctx(), func_001D9830, obj);
    EXPECT_EQ(calls_to(0x001022C0).at(0).a[0], elements);
    // The destructor handed to the deletion has to be the one given at construction.
    EXPECT_EQ(calls_to(0x001022C0).at(0).a[1], 0x00193D50u);
    EXPECT_EQ(RC::elements.get(ctx(), obj), 0u);
    fail_alloc(3 * 576 + 16);
    EXPECT_DEATH(run(ctx(), func_001D98C0, obj, 3u), "func_001D98C0: the game heap has no block of 1744 bytes");
}

TEST_F(RisingClusterTest, HeldSpriteShowsTheWholePageOnItsOwnElement) {
    // The element's class table of the guest data: its slots are fakes of table 3.
    for (u32 s : {24u, 60u, 72u, 76u, 88u, 92u}) st<u32>(ctx(), k_flat_quad_table + s, slot(3, s));
    // The set-up allocates the element itself and writes the guest table's address into it, so the
    // fakes had to go into that table and not into the element.
    run(ctx(), func_001D8550, obj);
    u32 e = HeldElementSprite::element.get(ctx(), obj);
    EXPECT_EQ(calls_to(0x00100670).at(0).a[0], 496u);
    EXPECT_EQ(ld<u32>(ctx(), e), k_flat_quad_table);
    EXPECT_EQ(ld<u32>(ctx(), e + 64), k_flat_quad_table + 0x28);
    EXPECT_EQ(calls_to(0x001EA4D0).at(0).a[0], obj + 96);
    const u32 order[] = {slot(3, 60), slot(3, 76), slot(3, 88), slot(3, 72), slot(3, 92), 0x002A27F0};
    // Starting at -1 lets the first call in the list stand at index 0 of the log. The strict
    // comparison then demands that each call comes after the one before it.
    int last = -1;
    for (u32 a : order) {
        ASSERT_GT(first(a), last) << std::hex << a;
        last = first(a);
    }
    EXPECT_EQ(calls_to(slot(3, 76)).at(0).a[3], 256u);
    EXPECT_FLOAT_EQ(calls_to(slot(3, 72)).at(0).f[1], 10.0f);
    g_calls.clear();
    run(ctx(), func_001D84F0, obj);
    EXPECT_EQ(calls_to(0x002A27A0).at(0).a[1], e);
    EXPECT_EQ(calls_to(slot(3, 24)).at(0).a[1], 1u);
    EXPECT_EQ(HeldElementSprite::element.get(ctx(), obj), 0u);
    // With the element pointer at 0, a second release leaves the element alone and makes only the
    // closing call to 0x001ED910.
    g_calls.clear();
    run(ctx(), func_001D84F0, obj);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].address, 0x001ED910u);
    fail_alloc(496);
    EXPECT_DEATH(run(ctx(), func_001D8550, obj), "func_001D8550: the game heap has no block of 496 bytes");
}

}  // namespace
}  // namespace emitter_test
