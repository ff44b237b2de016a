// The mode menu's "Training" entry: the extra item record, the longer count and the choice.
#include "port/hooks.h"
#include "port/training.h"
#include "tests/port/port_test.h"

namespace {

using namespace port_test;

// The hooks read RA to tell which call they were reached from, so each of these stands for one
// call site. The tests add 4 or 8 to get a caller that must be left alone.
constexpr u32 BUILD_RA = 0x0017E710, COUNT_RA = 0x0017E720, SELECT_RA = 0x0017E350;
constexpr u32 ITEMS = 0x00610000, BLOCK = 0x00800000;

u32 g_alloc_result, g_alloc_calls, g_alloc_a0, g_alloc_ra;
// Stands in for the heap allocator. It records the size in A0 and the RA it was called with. A
// g_alloc_result of 0 plays a full heap.
void fake_heap_alloc(GuestContext* ctx, u32) {
    ++g_alloc_calls;
    g_alloc_a0 = guest::reg(ctx, A0);
    g_alloc_ra = guest::reg(ctx, RA);
    guest::set_reg(ctx, V0, g_alloc_result);
    guest::set_reg(ctx, A2, 0xDEAD);  // clobbers a register the builder must not see changed
}

class MenuTest : public PortTest {
protected:
    void SetUp() override {
        PortTest::SetUp();
        h.add(0x00100670, fake_heap_alloc, "heap_alloc");
        g_alloc_result = BLOCK;
        g_alloc_calls = 0;
        // Five records, 0x11 to 0x55, so a moved record can be recognised by its value.
        for (u32 i = 0; i < 5; ++i) put32(ITEMS + 4 * i, 0x11 * (i + 1));
    }
    // A0 and A2 get marker values, so a test can see whether the hook hands them back unchanged.
    void builder_call(u32 ra, u32 rows) {
        guest::set_reg(ctx, RA, ra);
        guest::set_reg(ctx, A0, 0x1234);
        guest::set_reg(ctx, A1, ITEMS);
        guest::set_reg(ctx, A2, 0x5678);
        guest::set_reg(ctx, T1, rows);
        training_menu_insert(ctx);
    }
};

TEST_F(MenuTest, ModeMenuGetsATrainingItem) {
    builder_call(BUILD_RA, 5);
    EXPECT_EQ(g_alloc_calls, 1u);
    // 48 bytes are seven words (28) plus ten halfwords (20): eight letters, a zero and the closing
    // 255.
    EXPECT_EQ(g_alloc_a0, 48u);
    // The allocator is entered with RA 0, so the caller's RA has to be put back afterwards.
    EXPECT_EQ(g_alloc_ra, 0u);
    EXPECT_EQ(guest::reg(ctx, A1), BLOCK);
    EXPECT_EQ(guest::reg(ctx, T1), 6u);
    EXPECT_EQ(guest::reg(ctx, A0), 0x1234u);
    EXPECT_EQ(guest::reg(ctx, A2), 0x5678u);
    EXPECT_EQ(guest::reg(ctx, RA), BUILD_RA);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(get32(BLOCK + 4 * i), 0x11 * (i + 1));
    // The new entry takes the fifth place and points at its text in the same block. The old fifth
    // record, 0x55, moves down to +20.
    EXPECT_EQ(get32(BLOCK + 16), BLOCK + 28);
    EXPECT_EQ(get32(BLOCK + 20), 0x55u);
    EXPECT_EQ(get32(BLOCK + 24), 0u);
    std::u16string text;
    for (u32 a = BLOCK + 28; get16(a); a += 2) text += (char16_t)get16(a);
    EXPECT_EQ(text, u"Training");
    // Eight letters of two bytes from +28 end at +44.
    EXPECT_EQ(get16(BLOCK + 44), 0);
    EXPECT_EQ(get16(BLOCK + 46), 255);
}

// The mode menu is built again at every visit: the entry's block comes from the game heap once
// and is filled anew each time, so a long session does not fill the heap.
TEST_F(MenuTest, EveryBuildReusesTheOneBlock) {
    for (int visit = 0; visit < 50; ++visit) {
        put32(ITEMS, 0x100 + visit);  // the menu's own first record changes between builds
        builder_call(BUILD_RA, 5);
        ASSERT_EQ(guest::reg(ctx, A1), BLOCK) << visit;
        EXPECT_EQ(get32(BLOCK), 0x100u + visit);
    }
    EXPECT_EQ(g_alloc_calls, 1u);
}

// Both the call site and the row count must match: the wrong RA or four rows leaves the list alone
// without asking for memory.
TEST_F(MenuTest, OtherBuildersAndAFullHeapKeepFourItems) {
    builder_call(BUILD_RA + 8, 5);
    builder_call(BUILD_RA, 4);
    EXPECT_EQ(g_alloc_calls, 0u);
    EXPECT_EQ(guest::reg(ctx, A1), ITEMS);

    // With no memory the list and the count of 5 stay as they were, and A2 is still restored after
    // the failed call.
    g_alloc_result = 0;
    builder_call(BUILD_RA, 5);
    EXPECT_EQ(g_alloc_calls, 1u);
    EXPECT_EQ(guest::reg(ctx, A1), ITEMS);
    EXPECT_EQ(guest::reg(ctx, T1), 5u);
    EXPECT_EQ(guest::reg(ctx, A2), 0x5678u);
}

TEST_F(MenuTest, CountGrowsOnlyForTheModeMenu) {
    struct Case {
        u32 ra, a1, expected;
    } cases[] = {{COUNT_RA, 4, 5}, {COUNT_RA, 3, 3}, {COUNT_RA + 4, 4, 4}};
    for (const Case& c : cases) {
        guest::set_reg(ctx, RA, c.ra);
        guest::set_reg(ctx, A1, c.a1);
        training_menu_count(ctx);
        EXPECT_EQ(guest::reg(ctx, A1), c.expected);
    }
}

TEST_F(MenuTest, ChoosingTrainingStartsModeTwoWithTrainingOn) {
    constexpr u32 MENU = 0x00630000, WIDGET = 0x00620000;
    put32(MENU + 12, WIDGET);
    // Presets the result word with 0x77, so a call that writes nothing can be told from one that
    // does. The row is read through the pointer at MENU + 12.
    auto choose = [&](s16 row, u32 ra = SELECT_RA) {
        put32(MENU + 8, 0x77);
        put16(WIDGET + 184, (u16)row);
        guest::set_reg(ctx, RA, ra);
        guest::set_reg(ctx, A0, MENU);
        training_mode_chosen(ctx);
        return get32(MENU + 8);
    };
    training_ensure_loaded();
    EXPECT_EQ(choose(4), 2u);
    EXPECT_EQ(training_menu_choice(), 1);
    EXPECT_TRUE(training_active());
    // Training pushed the last entry from row 4 to row 5, which gives -1 and keeps the choice.
    EXPECT_EQ(choose(5), 0xFFFFFFFFu);
    EXPECT_EQ(training_menu_choice(), 1);
    EXPECT_EQ(choose(1, SELECT_RA + 8), 0x77u);  // another caller: nothing happens
    EXPECT_TRUE(training_active());
    // An earlier row leaves the result word alone but still ends the training choice.
    EXPECT_EQ(choose(1), 0x77u);
    EXPECT_EQ(training_menu_choice(), -1);
    EXPECT_FALSE(training_active());

    training_setting_step(TRAINING_MODE, +1);  // setting 0 on: training follows it again
    EXPECT_TRUE(training_active());
}

}  // namespace
