// The command-input matcher on a hand-built history ring: masks by facing, the press and hold
// tests, windows, release checks, consumption and the ring's wrap.
#include <gtest/gtest.h>

#include "tests/guest/bringup/command_fixture.h"
#include "tests/guest/text_archive/ta_functions.h"

namespace {

using namespace guest;
using namespace command_fixture;

class CommandTest : public ::testing::Test {
protected:
    testing_support::GuestHarness h;
    GuestContext* ctx() { return &h.ctx; }
    void SetUp() override {
        g_release_index = 0;
        install(h);
    }
    u16 mask(u32 facing, u32 code) { return (u16)call(ctx(), func_0023BE50, 0, 0u, facing, code); }
};

TEST_F(CommandTest, MasksTurnDirectionsByTheFacingAndButtonsByTheAssignment) {
    struct Case {
        u32 code;
        u16 facing0, facing1;
    };
    const Case cases[] = {
        {0x0080, RIGHT, LEFT},          {0x0100, DOWN | RIGHT, DOWN | LEFT}, {0x0200, DOWN, DOWN},
        {0x0800, LEFT, RIGHT},          {0x1000, UP | LEFT, UP | RIGHT},     {0x2000, UP, UP},
        {0x0002, BTN_A, BTN_A},         {0x0020, 0x2000, 0x2000},            {0x0040, 0x1000, 0x1000},
        {0x8001, 0, 0},                 {0x0082, RIGHT | BTN_A, LEFT | BTN_A},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mask(0, c.code), c.facing0) << std::hex << c.code;
        EXPECT_EQ(mask(1, c.code), c.facing1) << std::hex << c.code;
    }
}

TEST_F(CommandTest, AQuarterCircleMatchesInOrderInsideItsWindowAndOnlyForItsFacing) {
    command(ctx(), 3, {{0x0200, 0, 0, 4}, {0x0100, 0, 0, 4}, {0x0082, 0, 0, 4}});
    append(ctx(), 0, 0);
    append(ctx(), DOWN, DOWN);
    append(ctx(), DOWN | RIGHT, RIGHT);
    append(ctx(), RIGHT, 0);
    append(ctx(), RIGHT | BTN_A, BTN_A);
    EXPECT_EQ(match(ctx(), 3, 0, 0), 1u);
    EXPECT_EQ(match(ctx(), 3, 1, 0), 0u);  // facing left, forward is the pad's left
    // Out of order: forward and button first, then the quarter circle.
    command(ctx(), 4, {{0x0082, 0, 0, 4}, {0x0200, 0, 0, 4}});
    EXPECT_EQ(match(ctx(), 4, 0, 0), 0u);
    // Two steps never match in one entry; more steps than entries in the window never match.
    command(ctx(), 5, {{0x0002, 0, 0, 1}, {0x0002, 0, 0, 1}});
    EXPECT_EQ(match(ctx(), 5, 0, 0), 0u);
    command(ctx(), 6, {{0x0002, 0, 0, 0}});
    EXPECT_EQ(match(ctx(), 6, 0, 0), 0u);  // a window of 0
    command(ctx(), 7, {{0x0002, 0, 0, 0x8000}, {0x0002, 0, 0, 0x8000}});
    EXPECT_EQ(match(ctx(), 7, 0, 0), 0u);  // times summing to 65536
    command(ctx(), 8, {});
    EXPECT_EQ(match(ctx(), 8, 0, 0), 0u);
}

TEST_F(CommandTest, PressAndHoldTests) {
    // An entry without a new press fails every press code but 0 and 1, even when held covers it.
    append(ctx(), BTN_A, 0);
    u32 h1 = k_history;
    EXPECT_EQ(call(ctx(), func_0023BD80, 0, h1, 0u, 0x0002u, 1u, 0u), 0u);
    EXPECT_EQ(call(ctx(), func_0023BD80, 0, h1, 0u, 0u, 1u, 0u), 1u);
    EXPECT_EQ(call(ctx(), func_0023BD80, 0, h1, 0u, 1u, 1u, 0u), 0u);  // code 1: nothing held in the entry
    EXPECT_EQ(call(ctx(), func_0023BD80, 0, h1, 0u, 1u, 0u, 0u), 1u);  // offset 0 is the cleared entry
    // The hold test: a button held now passes at every offset; the history must hold every bit.
    EXPECT_EQ(call(ctx(), func_0023BC90, 0, h1, 0u, 0x0002u, 1u, 0u), 1u);
    EXPECT_EQ(call(ctx(), func_0023BC90, 0, h1, 0u, 0x0006u, 1u, 0u), 0u);
    g_live_held = BTN_B;
    EXPECT_EQ(call(ctx(), func_0023BC90, 0, h1, 0u, 0x0006u, 0u, 0u), 1u);
    // Code 1 of the hold test: forward not held now.
    EXPECT_EQ(call(ctx(), func_0023BC90, 0, h1, 0u, 1u, 0u, 0u), 1u);
    g_live_held = RIGHT;
    EXPECT_EQ(call(ctx(), func_0023BC90, 0, h1, 0u, 1u, 0u, 0u), 0u);
    EXPECT_EQ(call(ctx(), func_0023BC90, 0, h1, 1u, 1u, 0u, 0u), 1u);  // facing left: forward is left
}

TEST_F(CommandTest, AReleaseCodeHeldNowFailsAndAHeldStepNeedsItsButtons) {
    command(ctx(), 1, {{0x0002, 0x0004, 0x0020, 6}});
    append(ctx(), BTN_A | BTN_B, BTN_A);
    EXPECT_EQ(match(ctx(), 1, 0, 0), 1u);
    g_live_held = 0x2000;  // the release code's button is held now
    EXPECT_EQ(match(ctx(), 1, 0, 0), 0u);
    g_live_held = 0;
    command(ctx(), 2, {{0x0002, 0x000E, 0, 6}});
    EXPECT_EQ(match(ctx(), 2, 0, 0), 0u);  // A and B held, but not the third button
}

TEST_F(CommandTest, AConsumingMatchTakesTheSameDecisionsAndUsesUpItsInputs) {
    command(ctx(), 9, {{0x0200, 0, 0, 3}, {0x0002, 0, 0, 3}});
    append(ctx(), DOWN, DOWN);
    append(ctx(), 0, 0);
    append(ctx(), BTN_A, BTN_A);
    EXPECT_EQ(match(ctx(), 9, 0, 0), 1u);
    EXPECT_EQ(match(ctx(), 9, 0, 1), 1u);
    EXPECT_EQ(match(ctx(), 9, 0, 0), 0u);  // the presses are gone
    // Entries examined without success lose the mask's bits too.
    append(ctx(), BTN_B, BTN_A | BTN_B);
    command(ctx(), 10, {{0x0004, 0, 0, 2}, {0x0200, 0, 0, 2}});
    EXPECT_EQ(match(ctx(), 10, 0, 1), 0u);
    EXPECT_EQ(PadHistoryEntry::pressed.get(ctx(), call(ctx(), func_0013E260, 0, k_history + 4, 1u)), BTN_A);
}

TEST_F(CommandTest, APortWithoutAnAssignmentNeverMatchesAndLongWindowsWrap) {
    command(ctx(), 1, {{0x0002, 0, 0, 2}});
    append(ctx(), BTN_A, BTN_A);
    EXPECT_EQ(match(ctx(), 1, 0, 0), 1u);
    CommandInputHistory::port.set(ctx(), k_history, 2);
    EXPECT_EQ(match(ctx(), 1, 0, 0), 0u);
    CommandInputHistory::port.set(ctx(), k_history, 0);
    // The newest entry lies 81 offsets back as well: a window of 90 visits it twice.
    for (u32 i = 0; i < 79; ++i) append(ctx(), 0, 0);
    command(ctx(), 2, {{0x0002, 0, 0, 90}, {0x0002, 0, 0, 0}});
    EXPECT_EQ(match(ctx(), 2, 0, 0), 0u);
    append(ctx(), BTN_A, BTN_A);
    EXPECT_EQ(match(ctx(), 2, 0, 0), 1u);  // the same entry at offsets 81 and 1
}

}  // namespace
