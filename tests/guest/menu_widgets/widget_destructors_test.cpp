// The item text's and the final parts' destructors, stage by stage, and the this-adjusting entries
// that reach them and the mode-menu classes' destructors from the secondary tables.
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00223D10);
GUEST_DECLARE_EU(func_00223AF0);
GUEST_DECLARE_EU(func_00223C00);
GUEST_DECLARE_EU(func_0022AB50);
GUEST_DECLARE_EU(func_0022AB60);
GUEST_DECLARE_EU(func_0022AA30);
GUEST_DECLARE_EU(func_0022AA80);
GUEST_DECLARE_EU(func_0022AB20);
GUEST_DECLARE_EU(func_0022AB40);
GUEST_DECLARE_EU(func_0022AB70);
GUEST_DECLARE_EU(func_0022AB90);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_text_sprite_dtor = 0x001563B0, k_element_dtor = 0x0014E280, k_mode_list_dtor = 0x0017E8A0,
              k_mode_menu_dtor = 0x0017E420;

class WidgetDestructorsTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_text_sprite_dtor, k_element_dtor, k_mode_list_dtor, k_mode_menu_dtor});
        table(0x004C8D30, 0x00030000);  // the item's base stage table
        table(0x004C8A90, 0x00031000);  // RootObject
        table(0x004D8F70, 0x00032000);  // image part, then frame part (their tables lie 0x70 apart)
        table(0x004D8FE0, 0x00033000);
        table(0x004D9050, 0x00034000);  // the parts' common stage
        // The base stage's slot +24 records which tables were installed when it ran.
        on(0x00030000 + 24, [this](GuestContext* c) {
            seen_vt_ = ld<u32>(c, arg<0>(c) + 8);
            seen_root_ = ld<u32>(c, ld<u32>(c, arg<0>(c) + 12) + 20);
            return 0u;
        });
        on(0x00032000 + 80, [this](GuestContext* c) { return seen_.push_back(ld<u32>(c, arg<0>(c) + 36)), 0u; });
        on(0x00033000 + 80, [this](GuestContext* c) { return seen_.push_back(ld<u32>(c, arg<0>(c) + 36)), 0u; });
        on(0x00034000 + 80, [this](GuestContext* c) { return seen_.push_back(ld<u32>(c, arg<0>(c) + 36)), 0u; });
    }
    // A complete item: its virtual RootObject at +496, reached through +12.
    u32 item() {
        u32 i = mem(528);
        st<u32>(ctx(), i + 12, i + 496);
        st<u32>(ctx(), i + 496 + 20, 0);
        return i;
    }
    u32 seen_vt_ = 0, seen_root_ = 0;
    std::vector<u32> seen_;
};

TEST_F(WidgetDestructorsTest, ItemTextDestroysItsStagesAndItsRootOnlyWhenComplete) {
    struct Case {
        u32 flags;
        bool root, freed;
    } cases[] = {{1, true, true}, {0, false, false}, {0xFFFFFFFF, true, false}, {0x10000, false, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 i = item();
        EXPECT_EQ(run(ctx(), func_00223D10, i, c.flags), i);
        EXPECT_EQ(seen_vt_, 0x004C8D30u);  // slot +24 ran with the base stage's tables
        EXPECT_EQ(seen_root_, (u32)-8);    // the base stage's fix-up: item + 488 - root
        const u32 want[][2] = {{8, 0x004C8D30}, {216, 0x004C8D60}, {220, 0x004C8D74}, {496 + 16, c.root ? 0x004C8A90u : 0x004C8DBCu}};
        for (const auto& w : want) EXPECT_EQ(ld<u32>(ctx(), i + w[0]), w[1]) << w[0];
        EXPECT_EQ(calls_to(k_text_sprite_dtor)[0].a[1], 0u);
        EXPECT_EQ(calls_to(0x00031000 + 12).size(), c.root ? 1u : 0u);
        EXPECT_EQ(g_freed.size(), c.freed ? 1u : 0u) << c.flags;
    }
    EXPECT_EQ(run(ctx(), func_00223D10, 0u, 1u), 0u);

    // The entries: from +208, and from the RootObject through its word +20.
    g_calls.clear();
    u32 a = item();
    EXPECT_EQ(run(ctx(), func_0022AB60, a + 208, 0u), a);
    u32 b = item();
    st<u32>(ctx(), b + 496 + 20, 0);  // the complete item's own stage: the root is the item's +496
    EXPECT_EQ(run(ctx(), func_0022AB50, b + 496, 0u), b);
}

TEST_F(WidgetDestructorsTest, FinalPartsReleaseTwiceThenRunTheStages) {
    struct Case {
        GuestFunction fn;
        u32 offset, final_vt, final_root_vt;
    } cases[] = {{func_00223AF0, 0, 0x004D8F70, 0x004D8F9C}, {func_00223C00, 0, 0x004D8FE0, 0x004D900C},
                 {func_0022AA80, 48, 0x004D8F70, 0x004D8F9C}, {func_0022AA30, 48, 0x004D8FE0, 0x004D900C}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        seen_.clear();
        u32 p = mem(880);
        EXPECT_EQ(run(ctx(), c.fn, p + c.offset, 1u), p);
        ASSERT_EQ(seen_.size(), 2u);  // slot +80 once with each class's tables
        EXPECT_EQ(seen_[0], c.final_vt);
        EXPECT_EQ(seen_[1], 0x004D9050u);
        auto d = calls_to(k_element_dtor);
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[0].a[0], p + 464);
        EXPECT_EQ(d[1].a[0], p + 80);
        EXPECT_EQ(calls_to(0x00031000 + 12)[0].a[0], p + 48);
        EXPECT_EQ(ld<u32>(ctx(), p + 36), 0x004D8C00u);
        EXPECT_EQ(g_freed.size(), 1u);
    }
    EXPECT_EQ(run(ctx(), func_00223AF0, 0u, 1u), 0u);
}

TEST_F(WidgetDestructorsTest, ModeMenuEntriesAdjustTheObjectAndPassTheFlag) {
    struct Case {
        GuestFunction fn;
        u32 offset, target;
    } cases[] = {{func_0022AB20, 4, k_mode_list_dtor},
                 {func_0022AB40, 60, k_mode_list_dtor},
                 {func_0022AB70, 4, k_mode_menu_dtor},
                 {func_0022AB90, 60, k_mode_menu_dtor}};
    for (const Case& c : cases) {
        g_calls.clear();
        on(c.target, [](GuestContext* g) { return arg<0>(g) ^ 0x1u; });
        EXPECT_EQ(run(ctx(), c.fn, 0x00C80000u + c.offset, 0x8001u), 0x00C80001u);
        auto at = calls_to(c.target);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0].a[0], 0x00C80000u);
        EXPECT_EQ(at[0].a[1], 0x8001u);
    }
}

}  // namespace
}  // namespace fe_test
