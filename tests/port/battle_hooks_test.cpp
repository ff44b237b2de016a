// Training battle hooks on a battle fixture in guest memory: life and combo bookkeeping, the
// infinite life timing, the Aurix gauge, the time limit, the input history, the idle opponent's
// block flag, the decision gate and the battle state the heap may release.
#include "port/hooks.h"
#include "port/training.h"
#include "tests/port/port_test.h"

namespace {

using namespace port_test;

constexpr u32 BATTLE = 0x00600000;
constexpr u32 FIGHTER[2] = {0x00700000, 0x00720000};
constexpr u32 GAUGE[2] = {FIGHTER[0] + 34736, FIGHTER[1] + 34736};
constexpr u32 CONTROLLER = 0x00650000;
constexpr u32 CPU_CLASS = 0x004DE0D0;

u32 g_decision_calls;
u32 g_decision_a0;
void fake_ai_decision(GuestContext* ctx, u32) {
    ++g_decision_calls;
    g_decision_a0 = guest::reg(ctx, A0);
    guest::set_reg(ctx, V0, 7);
}

class BattleHooksTest : public PortTest {
protected:
    void SetUp() override {
        PortTest::SetUp();
        put32(BATTLE + 968, FIGHTER[0]);
        put32(BATTLE + 972, FIGHTER[1]);
        for (u32 g : GAUGE) putf(g, 100.0f);
        g_decision_calls = 0;
        h.add(0x003B4860, fake_ai_decision, "ai_decision");
    }
    // One battle frame: the per-frame hook with the battle state in $a0.
    void frame(u32 battle = BATTLE) {
        guest::set_reg(ctx, A0, battle);
        training_frame(ctx);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The game takes damage off a fighter's life: the life hook runs first.
    void hit(int slot, f32 damage) {
        guest::set_reg(ctx, A0, GAUGE[slot]);
        training_life_hook(ctx);
        putf(GAUGE[slot], getf(GAUGE[slot]) - damage);
    }
    TrainingSnapshot snapshot() {
        TrainingSnapshot s;
        training_snapshot_copy(&s);
        return s;
    }
    void settings_file(const char* digits) {
        write_data_file("training", std::string(digits) + "\n");
        port_state_reset();
    }
};

TEST_F(BattleHooksTest, HitsWithinFortyFiveFramesMakeOneCombo) {
    frame();
    hit(1, 12.5f);
    frame();
    frames(19);
    hit(1, 7.5f);
    frame();  // twenty frames after the first hit
    TrainingSnapshot s = snapshot();
    EXPECT_FLOAT_EQ(s.hit_damage[1], 7.5f);
    EXPECT_FLOAT_EQ(s.combo_damage[1], 20.0f);
    EXPECT_EQ(s.combo_hits[1], 2);
    EXPECT_FLOAT_EQ(s.life[1], 80.0f);
    EXPECT_EQ(s.combo_hits[0], 0);

    frames(45);
    hit(1, 3.0f);
    frame();  // 46 frames after the second
    s = snapshot();
    EXPECT_EQ(s.combo_hits[1], 1);
    EXPECT_FLOAT_EQ(s.combo_damage[1], 3.0f);
    EXPECT_FLOAT_EQ(s.hit_damage[1], 3.0f);
    EXPECT_FALSE(training_active());  // bookkeeping runs whether training is on or not
    EXPECT_FLOAT_EQ(getf(GAUGE[1]), 77.0f);
}

TEST_F(BattleHooksTest, InfiniteLifeRefillsSixtyFramesAfterTheLastHit) {
    settings_file("1");
    frame();
    hit(0, 40.0f);
    frame();  // the hit is booked here
    for (int i = 1; i < 60; ++i) {
        frame();
        ASSERT_FLOAT_EQ(getf(GAUGE[0]), 60.0f) << "frame " << i << " after the hit";
    }
    frame();
    EXPECT_FLOAT_EQ(getf(GAUGE[0]), 100.0f);

    // A life below 50 is refilled at the next life change, before the game takes its damage.
    hit(0, 55.0f);
    frame();
    EXPECT_FLOAT_EQ(getf(GAUGE[0]), 45.0f);
    hit(0, 10.0f);
    EXPECT_FLOAT_EQ(getf(GAUGE[0]), 90.0f);
}

TEST_F(BattleHooksTest, InfiniteLifeAndAurixNeedTrainingActive) {
    put8(GAUGE[0] + 10, 0);
    put8(GAUGE[1] + 10, 1);  // gauge not active
    putf(GAUGE[0] + 4, 10.0f);
    putf(GAUGE[1] + 4, 10.0f);
    settings_file("01111011110");  // training off, Aurix always full on
    frame();
    hit(0, 60.0f);
    frames(100);
    EXPECT_FLOAT_EQ(getf(GAUGE[0]), 40.0f);
    EXPECT_FLOAT_EQ(getf(GAUGE[0] + 4), 10.0f);

    training_set_menu_choice(1);
    frame();
    EXPECT_FLOAT_EQ(getf(GAUGE[0]), 100.0f);
    EXPECT_FLOAT_EQ(getf(GAUGE[0] + 4), 1000.0f);
    EXPECT_EQ(get16(GAUGE[0] + 8), 3);
    EXPECT_FLOAT_EQ(getf(GAUGE[1] + 4), 10.0f);
    EXPECT_EQ(get16(GAUGE[1] + 8), 0);
}

TEST_F(BattleHooksTest, InfiniteTimeSavesTheLimitAndPutsItBack) {
    settings_file("1");
    put16(BATTLE + 846, 99);
    putf(BATTLE + 1884, 42.0f);
    frame();
    EXPECT_EQ(get16(BATTLE + 846), 0);
    frames(5);
    EXPECT_EQ(get16(BATTLE + 846), 0);

    training_setting_step(TRAINING_INFINITE_TIME, +1);  // off, in the same battle
    frame();
    EXPECT_EQ(get16(BATTLE + 846), 99);
    EXPECT_FLOAT_EQ(getf(BATTLE + 1884), 99.0f);

    // Off after the battle ended: the saved limit is forgotten, neither battle is touched.
    training_setting_step(TRAINING_INFINITE_TIME, +1);
    frame();
    EXPECT_EQ(get16(BATTLE + 846), 0);
    training_setting_step(TRAINING_INFINITE_TIME, +1);
    constexpr u32 NEXT = 0x00610000;
    put16(NEXT + 846, 60);
    frame(NEXT);
    EXPECT_EQ(get16(NEXT + 846), 60);
    frame();
    EXPECT_EQ(get16(BATTLE + 846), 0);
}

TEST_F(BattleHooksTest, InputHistoryCountsFramesAndKeepsFourteenEntries) {
    g_fake.pad = 0x4010;
    frames(2000);
    TrainingSnapshot s = snapshot();
    ASSERT_EQ(s.history_count, 1);
    EXPECT_EQ(s.history[0].buttons, 0x4010);
    EXPECT_EQ(s.history[0].frames, 999);

    for (u16 w = 1; w <= 14; ++w) {
        g_fake.pad = w;
        frames(w);
    }
    s = snapshot();
    EXPECT_EQ(s.history_count, 14);
    EXPECT_EQ(s.history[0].buttons, 14);
    EXPECT_EQ(s.history[0].frames, 14);
    EXPECT_EQ(s.history[13].buttons, 1);  // the 15th distinct word dropped 0x4010
}

class BlockFlagTest : public BattleHooksTest {
protected:
    void SetUp() override {
        BattleHooksTest::SetUp();
        put32(CONTROLLER + 0, FIGHTER[1]);
        put32(CONTROLLER + 8, CPU_CLASS);
    }
    // One frame: the battle hook, then the opponent's controller step.
    u16 step(u32 state) {
        put32(FIGHTER[1] + 34704, state);
        for (u32 i = 0; i < 3; ++i) put8(CONTROLLER + 356 + i, 0xEE);
        put16(CONTROLLER + 344, 0x7777);
        frame();
        guest::set_reg(ctx, A0, CONTROLLER);
        training_opponent_hook(ctx);
        return get16(CONTROLLER + 344);
    }
};

TEST_F(BlockFlagTest, AfterFirstHitBlocksUntilThirtyFramesAfterNeutral) {
    settings_file("11111011011");
    EXPECT_EQ(step(0), 0);
    EXPECT_EQ(get8(CONTROLLER + 356) | get8(CONTROLLER + 357) | get8(CONTROLLER + 358), 0);
    EXPECT_EQ(step(1), 0);
    EXPECT_EQ(step(26), 0);
    EXPECT_EQ(step(2), 0);  // state 2 before any hit
    EXPECT_EQ(step(7), 1);  // hit: blocking from now on
    for (int i = 0; i < 30; ++i) ASSERT_EQ(step(i % 2 ? 26 : 1), 1) << "neutral frame " << i;
    EXPECT_EQ(step(0), 0);
    EXPECT_EQ(step(2), 0);

    // State 2 after a hit starts the 30 frames itself.
    EXPECT_EQ(step(7), 1);
    EXPECT_EQ(step(2), 1);
    for (int i = 1; i < 30; ++i) ASSERT_EQ(step(0), 1) << "frame " << i << " after state 2";
    EXPECT_EQ(step(0), 0);
}

TEST_F(BlockFlagTest, BlockSettingsOffAndAlways) {
    settings_file("11111011012");
    EXPECT_EQ(step(0), 1);
    EXPECT_EQ(step(9), 1);
    training_setting_step(TRAINING_BLOCK, +1);
    EXPECT_EQ(step(9), 0);
    EXPECT_EQ(get8(CONTROLLER + 357), 0);
}

TEST_F(BlockFlagTest, OpponentThatPlaysIsLeftAloneAndDecides) {
    settings_file("10111011012");  // training on, opponent plays, Block always
    EXPECT_EQ(step(9), 0x7777);
    EXPECT_EQ(get8(CONTROLLER + 356), 0xEE);
    guest::set_reg(ctx, A0, CONTROLLER);
    training_ai_gate(ctx);
    EXPECT_EQ(g_decision_calls, 1u);
    EXPECT_EQ(g_decision_a0, CONTROLLER + 24);
    EXPECT_EQ(guest::reg(ctx, V0), 7u);

    training_setting_step(TRAINING_OPPONENT_IDLE, +1);  // idle: no decision at all
    guest::set_reg(ctx, A0, CONTROLLER);
    training_ai_gate(ctx);
    EXPECT_EQ(g_decision_calls, 1u);
    EXPECT_EQ(guest::reg(ctx, V0), 0u);
    EXPECT_EQ(step(9), 1);

    put32(CONTROLLER + 8, 0x004DE000);  // a human player's controller
    EXPECT_EQ(step(9), 0x7777);
}

TEST_F(BattleHooksTest, ReleasedBattleBlockIsForgotten) {
    EXPECT_FALSE(battle_state_known());
    frame(0x20000000 | BATTLE);  // the uncached alias reaches the same object
    EXPECT_TRUE(battle_state_known());
    battle_state_forget(BATTLE + 16);  // above the battle object
    battle_state_forget(BATTLE - 0x10010);  // too far below
    EXPECT_TRUE(battle_state_known());

    g_ram[BATTLE - 0x200] = 'M';
    g_ram[BATTLE - 0x1FF] = 'E';
    g_ram[BATTLE - 0x1FE] = 'M';  // a later block starts between the two
    battle_state_forget(BATTLE - 0x1000);
    EXPECT_TRUE(battle_state_known());
    battle_state_forget(BATTLE - 0x100);
    EXPECT_FALSE(battle_state_known());
    EXPECT_EQ(training_frame_battle_state(), 0x20000000 | BATTLE);
}

}  // namespace
