// The Japanese release's 32-byte record element: its constructor, its release with the companion,
// and the companion's creation and destructor.
#include "tests/guest/random_records/rr_fixture.h"

namespace guest {
GUEST_DECLARE2(func_00199DA0, 0x00199DA0, 0x0019AF60);
GUEST_DECLARE2(func_0019A920, 0x0019A920, 0x0019BAE0);
GUEST_DECLARE_JP(func_00199A40);
GUEST_DECLARE_JP(func_0019BB90);
}  // namespace guest

namespace {

using namespace rr_test;

class RecordElementJp : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        use_japanese();
    }
};

TEST_F(RecordElementJp, ConstructorClearsTheCompanionWordAndUsesTheJapaneseTables) {
    u32 e = mem(32);
    for (u32 i = 0; i < 32; i += 4) st<u32>(ctx(), e + i, 0xCDCDCDCD);
    EXPECT_EQ(run(ctx(), func_00199DA0, e), e);
    const u32 want[8] = {0, 0, 0, 0, 0x004D3B40, 0, 0, 0xCDCDCDCD};  // +28 and +30 left for the loader
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<u32>(ctx(), e + 4 * i), want[i]) << 4 * i;
}

TEST_F(RecordElementJp, ReleaseDeletesTheCompanionBetweenTheCursorAndTheVisual) {
    u32 e = mem(32);
    u32 anim = object(64, 44, t_set), cursor = object(64, 44, t_list), companion = object(624, 16, t_view),
        visual = object(300, 276, t_animated);
    st<u32>(ctx(), e + 0, 0x55);
    st<u32>(ctx(), e + 4, anim);
    st<u32>(ctx(), e + 8, cursor);
    st<u32>(ctx(), e + 24, companion);
    st<u32>(ctx(), e + 20, visual);
    run(ctx(), func_0019A920, e);
    EXPECT_EQ(order_of({slot_fn(t_set, 8), slot_fn(t_list, 8), slot_fn(t_view, 8), slot_fn(t_animated, 8)}),
              (std::vector<u32>{0, 1, 2, 3}));
    ASSERT_EQ(calls_to(slot_fn(t_view, 8)).size(), 1u);
    EXPECT_EQ(calls_to(slot_fn(t_view, 8))[0].a[0], companion);
    EXPECT_EQ(calls_to(slot_fn(t_view, 8))[0].a[1], 1u);
    for (u32 off : {0u, 4u, 8u, 20u, 24u}) EXPECT_EQ(ld<u32>(ctx(), e + off), 0u) << off;
    // Without a companion it releases as the European element does.
    g_calls.clear();
    st<u32>(ctx(), e + 20, visual);
    run(ctx(), func_0019A920, e);
    EXPECT_EQ(count_of(slot_fn(t_view, 8)), 0u);
    EXPECT_EQ(count_of(slot_fn(t_animated, 8)), 1u);
}

// The companion's levels below its own are the angle-array drawable's, in its constructor and
// destructor (the Japanese addresses of the character model's own).
constexpr u32 k_drawable_ctor = 0x00199AF0, k_drawable_dtor = 0x0015AD50;

class RecordCompanionJp : public RecordElementJp {
protected:
    void SetUp() override {
        RecordElementJp::SetUp();
        fake(k_drawable_ctor, recording_fake);
        fake(k_drawable_dtor, recording_fake);
        class_slots(0x004E0650, t_view);
    }
};

// A refused block creates nothing and sets nothing up; a block given is built as the drawable,
// takes the companion's tables and is set up with the record and the main object.
TEST_F(RecordCompanionJp, CreationBuildsTheDrawableThenSetsItUp) {
    u32 e = mem(32);
    g_fail_bytes = 624;
    st<u32>(ctx(), e + 24, 0x99);
    run(ctx(), func_00199A40, e, 0x7000u, 0x8000u);
    EXPECT_EQ(ld<u32>(ctx(), e + 24), 0u);
    EXPECT_EQ(count_of(k_drawable_ctor) + count_of(slot_fn(t_view, 128)), 0u);

    g_fail_bytes = 0;
    run(ctx(), func_00199A40, e, 0x7000u, 0x8000u);
    u32 c = ld<u32>(ctx(), e + 24);
    ASSERT_NE(c, 0u);
    EXPECT_EQ(order_of({k_drawable_ctor, slot_fn(t_view, 128)}), (std::vector<u32>{0, 1}));
    EXPECT_EQ(calls_to(k_drawable_ctor)[0].a[0], c);
    const Call setup = calls_to(slot_fn(t_view, 128))[0];
    EXPECT_EQ(std::vector<u32>(setup.a, setup.a + 5), (std::vector<u32>{c, 0x7000, 0x8000, 128, 0}));
    const u32 tables[4][2] = {{16, 0x004E0650}, {176, 0x004E0674}, {360, 0x004E0694}, {456, 0x004E06A8}};
    for (const auto& t : tables) EXPECT_EQ(ld<u32>(ctx(), c + t[0]), t[1]) << t[0];
}

// The destructor releases under the companion's own tables, then hands the object and the flags
// to the drawable's destructor; a null object does nothing.
TEST_F(RecordCompanionJp, DestructorReleasesItsLevelThenTheDrawables) {
    u32 c = mem(624);
    g_result[k_drawable_dtor] = c;
    EXPECT_EQ(run(ctx(), func_0019BB90, c, 0x10001u), c);
    EXPECT_EQ(order_of({slot_fn(t_view, 12), k_drawable_dtor}), (std::vector<u32>{0, 1}));
    EXPECT_EQ(calls_to(slot_fn(t_view, 12))[0].a[0], c);
    EXPECT_EQ(calls_to(k_drawable_dtor)[0].a[0], c);
    EXPECT_EQ(calls_to(k_drawable_dtor)[0].a[1], 0x10001u);
    EXPECT_EQ(ld<u32>(ctx(), c + 456), 0x004E06A8u);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_0019BB90, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
