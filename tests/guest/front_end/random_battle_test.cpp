// The random battle task on a fake battle, random source and unlock functions.
#include "guest/frame_core/frame_core.h"
#include "guest/front_end/front_end.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// The step func_002BFFC0 picks a pairing in state 0, starts the battle in 0x100, pulses the
// pictures in 0x102, waits for the end flag in 0x103 and cleans up from 0xFF00. func_002C0490
// constructs the task and func_002C0A10 is the destructor entry 24 bytes into it. The step is the
// one entry here with a Japanese address too.
GUEST_DECLARE2(func_002BFFC0, 0x002BFFC0, 0x002C3000);
GUEST_DECLARE_EU(func_002C0490);
GUEST_DECLARE_EU(func_002C0A10);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_random = 0x00194460, k_tier = 0x002DA100, k_rederive = 0x002D9FD0, k_clear_side = 0x0013C6B0,
              k_match_options = 0x003510E0, k_battle_ctor = 0x002FA470, k_battle_setup = 0x002F9E50,
              k_end_flag = 0x002F24D0, k_add_child = 0x0013A470, k_array = 0x00100530, k_array_build = 0x00102580, k_texture = 0x0014F0A0, k_30fps = 0x00138B20,
              k_flag = 0x0013C340, k_task_end = 0x00139AB0, k_task_ctor = 0x0013A040, k_task_dtor = 0x00139F30,
              k_alpha = 0x00162CD0, k_wave = 0x0030CC50, k_destroy = 0x001022C0, k_slots = 0x00022000;

// Makes the random pick repeatable and captures the match description the task builds, so that a
// chosen pairing can be followed from the table into the battle.
class RandomBattleTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_random, k_tier, k_rederive, k_clear_side, k_match_options, k_battle_ctor, k_battle_setup, k_end_flag,
              k_add_child, k_array, k_array_build, k_texture, 0x00139590, 0x0022AC70, 0x0014E7A0, 0x0014E900, k_30fps, k_flag, k_task_end, k_task_ctor, k_task_dtor, k_alpha, k_wave, k_destroy});
        table(0x00C90000, k_slots);
        // Hands out the prepared draws in order. at() throws when the code draws more often than a
        // test has planned for, and drawn_ keeps the count.
        on(k_random, [this](GuestContext*) { return draws_.at(drawn_++); });
        on(k_tier, [](GuestContext*) { return 2u; });
        // The pairing count for tier 2: one word per tier, hence offset 2 * 4 = 8.
        st<s32>(ctx(), 0x00410FC0 + 8, 7);
        // Seven pairings of three 16-bit values, 6 bytes each. The hundreds digit tells the column
        // and the last digit the row, so a value such as 205 identifies its source.
        for (u32 i = 0; i < 7; ++i) {
            st<u16>(ctx(), 0x00410F10 + 6 * i, (u16)(100 + i));
            st<u16>(ctx(), 0x00410F10 + 6 * i + 2, (u16)(200 + i));
            st<u16>(ctx(), 0x00410F10 + 6 * i + 4, (u16)(300 + i));
        }
        on(k_battle_ctor, [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 56, 0x00C90000);
            // With 4 in its first halfword the battle is already far enough along for its
            // pictures, so the start does not have to stop in a state between 0x100 and 0x102.
            st<u16>(c, arg<0>(c), 4);
            st<u32>(c, arg<0>(c) + 652, 0x00C81000);
            st<u32>(c, arg<0>(c) + 716, 0x7171);
            return arg<0>(c);
        });
        on(k_battle_setup, [this](GuestContext* c) {
            // Copies the 124-byte match while the setup call runs, since the log holds just its
            // address.
            match_.assign(g_ram + arg<1>(c), g_ram + arg<1>(c) + 124);
            return 0u;
        });
        on(k_array, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        on(k_array_build, [](GuestContext* c) {
            u32 first = arg<0>(c) + 16, size = arg<3>(c);
            for (u32 i = 0; i < 2; ++i) {
                u32 e = first + size * i;
                memset(g_ram + e, 0, size);
                st<u32>(c, e + 8, 0x00C90000);
                st<u32>(c, e + 12, e);  // the element is its own root
                st<u32>(c, e + 16, 0x00C90000);
            }
            return first;
        });
        // The elements are ready at once, so the clean-up finishes in a single frame.
        on(k_slots + 24, [](GuestContext*) { return 1u; });
    }
    std::vector<u32> draws_;
    size_t drawn_ = 0;
    std::vector<u8> match_;
};

TEST_F(RandomBattleTest, PicksRunsAndEnds) {
    u32 t = mem(72);
    EXPECT_EQ(run(ctx(), func_002C0490, t), t);
    EXPECT_EQ(ld<u32>(ctx(), t + 56), 0x004DC0E0u);
    // The previous pick. A draw that gives the same pairing again is refused.
    st<u16>(ctx(), 0x004FFCC8, 3);
    // 3 % 7 and 10 % 7 both give 3, the previous pick, and are drawn again; 12 % 7 gives 5 and is
    // kept. Row 5 starts at 5 * 6 = 30 bytes into the table.
    draws_ = {3, 10, 12};  // remainders 3, 3, 5 of the tier's count 7
    run(ctx(), func_002BFFC0, t);
    EXPECT_EQ(drawn_, 3u);
    EXPECT_EQ(ld<u16>(ctx(), 0x004FFCC8), 5u);
    EXPECT_EQ(RandomBattleTask::pairing.get(ctx(), t), 0x00410F10u + 30);
    EXPECT_EQ(Task::step.get(ctx(), t), 0x100u);
    EXPECT_TRUE(calls_to(k_battle_ctor).empty()) << "state 0 only picks";

    run(ctx(), func_002BFFC0, t);
    u32 b = RandomBattleTask::battle.get(ctx(), t);
    EXPECT_EQ(Task::step.get(ctx(), t), 0x102u) << "a battle at its step 4 gets its pictures at once";
    ASSERT_EQ(match_.size(), 124u);
    // Puts a little-endian 16-bit value together from the captured bytes.
    auto m16 = [&](u32 off) { return (u32)(match_[off] | match_[off + 1] << 8); };
    EXPECT_EQ(m16(0), 0u);
    EXPECT_EQ(match_[2], 1u);
    // Row 5 is spread over the match: its second value goes to +4, its third to +56 and its first
    // to +116.
    EXPECT_EQ(m16(4), 205u);
    EXPECT_EQ(m16(56), 305u);
    EXPECT_EQ(m16(58), 1u);
    EXPECT_EQ(m16(116), 105u);
    EXPECT_EQ(m16(118), 999u);
    f32 level;
    // The match is a byte vector, so the float is copied out rather than read through a cast
    // pointer.
    memcpy(&level, &match_[52], 4);
    EXPECT_EQ(level, 0.75f);
    EXPECT_EQ(ld<u8>(ctx(), b + 1328), 1u);
    EXPECT_EQ(calls_to(k_texture).at(0).a[2], 0x7171u);
    EXPECT_EQ(calls_to(k_slots + 112).at(0).a[1], 0x00C81000u + 672);
    // Fetched now because the task's pair pointer is cleared at the end, while the check after the
    // clean-up still needs the address.
    u32 elements = OverlayPair::elements.get(ctx(), RandomBattleTask::pair.get(ctx(), t));

    run(ctx(), func_002BFFC0, t);
    EXPECT_EQ(Task::step.get(ctx(), t), 0x102u);
    EXPECT_EQ(calls_to(k_alpha).size(), 2u);
    // A 4 at +48 of the battle marks it as ended. This is a different field from the halfword at
    // +0 set by the constructor fake.
    st<s32>(ctx(), b + 48, 4);
    run(ctx(), func_002BFFC0, t);
    EXPECT_EQ(Task::step.get(ctx(), t), 0x103u);
    EXPECT_EQ(calls_to(k_alpha).size(), 4u) << "0x102 still pulses as it moves on";
    run(ctx(), func_002BFFC0, t);
    EXPECT_EQ(Task::step.get(ctx(), t), 0x103u) << "waits for the end flag";
    EXPECT_EQ(calls_to(k_alpha).size(), 4u);
    // Once the end flag reads 1, the next frame removes the battle and clears the task's pointer
    // to it.
    on(k_end_flag, [](GuestContext*) { return 1u; });
    run(ctx(), func_002BFFC0, t);
    EXPECT_EQ(Task::step.get(ctx(), t), 0xFF00u);
    EXPECT_EQ(calls_to(k_slots + 44).at(0).a[0], b);
    EXPECT_EQ(RandomBattleTask::battle.get(ctx(), t), 0u);
    st<u32>(ctx(), elements, 0x00C90000);  // the reset clears the roots' first word: here, the element's
    run(ctx(), func_002BFFC0, t);
    EXPECT_EQ(ld<u32>(ctx(), elements), 0u);
    EXPECT_EQ(calls_to(k_task_end).size(), 1u);
    EXPECT_EQ(calls_to(k_flag).at(0).a[0], 0u);
    EXPECT_EQ(calls_to(k_30fps).at(0).a[0], 0u);
    EXPECT_EQ(RandomBattleTask::pair.get(ctx(), t), 0u);

    u32 fresh = mem(72);
    run(ctx(), func_002C0490, fresh);
    g_freed.clear();
    // The lowest bit of 0xFFFF is set, yet nothing may be freed: as a signed 16-bit number the
    // flag is -1, not a positive value.
    EXPECT_EQ(run(ctx(), func_002C0A10, fresh + 24, 0xFFFFu), fresh);
    EXPECT_TRUE(g_freed.empty());
}

// The Japanese step (0x2C3000): the pick re-derives the unlock entries first, and the start clears
// the match sides first, and neither has a Japanese address; a running battle that has ended moves
// the step on as in the European program.
TEST_F(RandomBattleTest, TheJapaneseStepStopsWhereItsCalleesHaveNoJapaneseAddress) {
    select(1);
    u32 t = mem(80), b = mem(1952), pair = mem(12);
    Task::step.set(ctx(), t, 0);
    // A death test runs its statement in a child process, so the task here is unchanged afterwards
    // and can be reused for the next state.
    EXPECT_DEATH(run(ctx(), func_002BFFC0, t), "call to func_002D9FD0, which is not built for the Japanese release");
    Task::step.set(ctx(), t, 0x100);
    EXPECT_DEATH(run(ctx(), func_002BFFC0, t), "call to func_0013C6B0, which is not built for the Japanese release");
    // The start cannot run to its end here, so the battle and the pair it would have made are set
    // by hand.
    RandomBattleTask::battle.set(ctx(), t, b);
    RandomBattleTask::pair.set(ctx(), t, pair);
    Task::step.set(ctx(), t, 0x102);
    // The battle's word at +48 is not yet 4, so the step stays in 0x102.
    run(ctx(), func_002BFFC0, t);
    EXPECT_EQ(Task::step.get(ctx(), t), 0x102u);
    st<s32>(ctx(), b + 48, 4);
    run(ctx(), func_002BFFC0, t);
    EXPECT_EQ(Task::step.get(ctx(), t), 0x103u);
}

}  // namespace
}  // namespace fe_test
