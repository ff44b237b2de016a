// The battle loop task over fake screens and battles: the walk from the first step through the
// screen, the match set-up from record B, the results and back to the screen; a screen closed
// without a choice and a battle that ends the loop; the destructor through its entries.
#include "guest/factory_methods_a/factory_methods_a.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;

// Drives the task's step function by hand and supplies what its screen and battle would do. The
// state goes from 512 through 513, 1024, 1026 and 1027 back to 512; between steps the tests write
// into the fake objects what a finished screen or battle leaves there, then read the task's fields
// and the recorded calls. Objects made by the faked constructors get recording class tables, so
// calls through their slots are seen too. Recorded calls pile up within a test until g_calls is
// cleared, so a count is the total since then.
constexpr u32 k_screen_table = 3, k_battle_table = 4, k_result_table = 5;

// Serves both constructors and picks the table by the address it was called at, 0x00178930 for the
// screen and otherwise the battle. The table pointer at +56 has to be in place before the step
// calls through a slot of the new object.
void fake_screen_ctor(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    st<u32>(ctx, arg<0>(ctx) + 56, class_table(entry == 0x00178930 ? k_screen_table : k_battle_table));
    ret(ctx, arg<0>(ctx));
}

class BattleLoopTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x00138B20u, 0x00139AB0u, 0x00139F30u, 0x0013A470u, 0x0013C6B0u, 0x0017BE30u, 0x0017E130u,
                      0x002F24D0u, 0x002F9E50u, 0x00351070u, 0x003510E0u})
            fake(a, recording_fake);
        fake(0x00178930, fake_screen_ctor);
        fake(0x002FA470, fake_screen_ctor);
        task = mem(BattleLoopTask::size);
        // The task is bare memory with no constructor run, so this table has to be planted by
        // hand; its slot +12 is called when the loop returns to the screen.
        st<u32>(ctx(), task + BattleLoopTask::selection + 4, class_table(k_result_table));
    }
    void step() { run(ctx(), func_001F04B0, task); }
    u16 state() { return BattleLoopTask::state.get(ctx(), task); }
    u32 task = 0;
};

TEST_F(BattleLoopTest, ScreenThenBattleFromRecordBThenTheScreenAgain) {
    // This result becomes the requested mode in the first step and is then told to the screen as
    // argument 1.
    g_result[0x0017E130] = 2;
    step();
    EXPECT_EQ(state(), 512);
    u32 a = task + BattleLoopTask::selection + ChoicePair::requested;
    EXPECT_EQ(PlayerPairSelection::mode.get(ctx(), a), 2);
    EXPECT_EQ(PlayerPairSelection::value1.get(ctx(), a), 1);

    step();  // the screen, told record A's mode and values, and tested at once
    EXPECT_EQ(state(), 513);
    u32 screen = BattleLoopTask::screen.get(ctx(), task);
    auto told = calls_to(slot_fn(k_screen_table, 80));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].a[1], 2u);
    EXPECT_EQ(told[0].a[2], 0u);
    EXPECT_EQ(told[0].a[3], 1u);
    EXPECT_EQ(calls_to(0x0013A470)[0].a[1], screen);

    // The screen ends with a choice: record B (at the screen's +88) is the one.
    st<u32>(ctx(), screen + 48, 4);
    // Bit 0 marks a choice. The other test writes 2 here, which has it clear, and no battle
    // follows.
    st<u32>(ctx(), screen + 60, 1);
    u32 b = screen + 68 + PlayerPairSelection::size;
    PlayerPairSelection::mode.set(ctx(), b, 3);
    PlayerPairSelection::value0.set(ctx(), b, 5);
    PlayerPairSelection::value1.set(ctx(), b, 6);
    PlayerPairSelection::byte0.set(ctx(), b, 7);
    PlayerPairSelection::byte1.set(ctx(), b, 8);
    PlayerPairSelection::extra.set(ctx(), b, 9);
    step();
    EXPECT_EQ(state(), 1024);
    EXPECT_EQ(BattleLoopTask::screen.get(ctx(), task), 0u);
    ASSERT_EQ(count_of(slot_fn(k_screen_table, 44)), 1u);
    EXPECT_EQ(calls_to(slot_fn(k_screen_table, 44))[0].a[1], 1u);

    step();  // the battle from the match set-up
    EXPECT_EQ(state(), 1026);
    u32 battle = BattleLoopTask::battle.get(ctx(), task);
    auto setups = calls_to(0x002F9E50);
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].a[0], battle);
    u32 m = setups[0].a[1];
    struct Half {
        u32 offset;
        u16 want;
    } halves[] = {{4, 5}, {6, 1}, {12, 7}, {56, 6}, {58, 0}, {60, 1}, {62, 1}, {64, 8}, {116, 9}, {122, 0}};
    // The set-up holds two sides 52 bytes apart: value0, 5, goes to +4 and value1, 6, to +56;
    // byte0, 7, to +12 and byte1, 8, to +64.
    for (const Half& hv : halves) EXPECT_EQ(ld<u16>(ctx(), m + hv.offset), hv.want) << hv.offset;
    EXPECT_EQ(calls_to(0x0013A470)[1].a[1], battle);

    step();  // still fighting
    EXPECT_EQ(state(), 1026);
    st<u32>(ctx(), battle + 48, 4);
    // The result at battle +1896 is copied to task +68 with its inner offsets kept: +1916 lands at
    // +88 and +1924 at +96, where 0xFFFE reads back as -2.
    st<u16>(ctx(), battle + 1896, 0x1234);
    st<u32>(ctx(), battle + 1916, 0xCAFEF00D);
    st<u16>(ctx(), battle + 1924, 0xFFFE);
    st<u8>(ctx(), battle + 1900, 0);  // result byte +72: play on
    step();
    EXPECT_EQ(state(), 1027);
    EXPECT_EQ(ld<u16>(ctx(), task + 68), 0x1234);
    EXPECT_EQ(ld<u32>(ctx(), task + 88), 0xCAFEF00Du);
    EXPECT_EQ(ld<s16>(ctx(), task + 96), -2);

    step();  // the battle's end flag not yet up
    EXPECT_EQ(state(), 1027);
    // The task waits in 1027 until this function returns 1; the battle is destroyed in that step
    // and not before.
    g_result[0x002F24D0] = 1;
    step();
    EXPECT_EQ(state(), 512);
    EXPECT_EQ(BattleLoopTask::battle.get(ctx(), task), 0u);
    EXPECT_EQ(count_of(slot_fn(k_battle_table, 44)), 1u);
    EXPECT_EQ(count_of(0x00138B20), 1u);
    EXPECT_EQ(count_of(slot_fn(k_result_table, 12)), 1u);
    EXPECT_EQ(count_of(0x00139AB0), 0u);
}

TEST_F(BattleLoopTest, ANoChoiceOrAFinalResultEndsTheTask) {
    BattleLoopTask::state.set(ctx(), task, 512);
    step();
    u32 screen = BattleLoopTask::screen.get(ctx(), task);
    st<u32>(ctx(), screen + 48, 4);
    st<u32>(ctx(), screen + 60, 2);  // no bit 0
    step();
    EXPECT_EQ(count_of(0x00139AB0), 1u);
    EXPECT_EQ(state(), 513);

    // 0x00139AB0 has been counted once already, so without this the last count would be 2.
    g_calls.clear();
    // Enters the last state directly. With no battle to destroy, the step must still reach its
    // decision, and the non-zero byte at +72 makes it end the task.
    BattleLoopTask::state.set(ctx(), task, 1027);
    BattleLoopTask::battle.set(ctx(), task, 0);
    st<u8>(ctx(), task + 72, 1);
    g_result[0x002F24D0] = 1;
    step();
    EXPECT_EQ(count_of(0x00139AB0), 1u);
    EXPECT_EQ(count_of(slot_fn(k_result_table, 12)), 0u);
}

TEST_F(BattleLoopTest, DestructorThroughEachEntry) {
    // The entries take pointers 4 and 24 bytes into the task and must come back to its start. The
    // flags 0xFFFF have bit 0 set yet free nothing, which fits a signed half-word (-1) tested for
    // being above zero, not a test of bit 0.
    struct Case {
        GuestFunction fn;
        u32 adjust, flags;
        bool freed;
    } cases[] = {{func_001F0410, 0, 1, true}, {func_001F0410, 0, 0, false}, {func_001F0EE0, 4, 1, true},
                 {func_001F0EF0, 24, 0xFFFF, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(ctx(), c.fn, task + c.adjust, c.flags), task) << c.adjust;
        EXPECT_EQ(ld<u32>(ctx(), task + 56), BattleLoopTask::vt_main);
        EXPECT_EQ(ld<u32>(ctx(), task + 20), BattleLoopTask::vt_second);
        EXPECT_EQ(ld<u32>(ctx(), task + 36), BattleLoopTask::vt_third);
        ASSERT_EQ(count_of(0x00139F30), 1u);
        EXPECT_EQ(calls_to(0x00139F30)[0].a[0], task);
        EXPECT_EQ(g_freed.size(), c.freed ? 1u : 0u) << c.adjust;
    }
    EXPECT_EQ(run(ctx(), func_001F0410, 0u, 1u), 0u);
}

}  // namespace

