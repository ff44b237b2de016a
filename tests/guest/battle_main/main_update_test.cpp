// Battle step 7, the main update after a decided fight: the road through the win, the clash
// event's close and the post-match menu with each answer (the fight restart among them); the next
// fight of a series releasing what the set-up rebuilds; the continue prompt's answers.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE2(func_002ECE50, 0x002ECE50, 0x002F1670);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 MUSIC = 0x00632000, ROSTER = 0x00633000, HUD_VT_HOLDER = 0x00640000;

class MainUpdateTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        storing_step_base();
        GuestContext* c = ctx();
        for (u32 a : {0x00323E90u, 0x00323E60u, 0x00323F60u, 0x00323F70u, 0x001B8EB0u, 0x001E50B0u, 0x001E7B20u, 0x001E7B30u,
                      0x002EF6D0u, 0x002F5F60u, 0x002F55F0u, 0x002DF580u, 0x0023EA90u, 0x0023F660u, 0x002B9DB0u, 0x0013A470u,
                      0x0015D950u, 0x00173230u, 0x002EA570u, 0x00309F80u, 0x00319F50u, 0x0031ED00u, 0x0031ED90u, 0x003256C0u,
                      0x003107E0u, 0x00310770u, 0x00362F20u, 0x003625C0u, 0x0035BEF0u, 0x0035BF00u, 0x0035C070u, 0x0035C8A0u,
                      0x0035D3E0u, 0x0035D4B0u, 0x002F1D30u, 0x002F8E90u, 0x002ECC80u, 0x0031ECF0u, 0x003077B0u, 0x00307710u, 0x00307800u, 0x003B79C0u})
            recorder(a);
        recorder(0x0035BF40, 1);  // the fight call is idle
        recorder(0x002E9E20, 1);  // both fighters have finished
        recorder(slot_fn(OBJECT_VT, 32), 1);  // both sides ready
        recorder(slot_fn(OBJECT_VT, 164), 0);  // the stage has nothing pending
        step_objects();
        SystemObject::sound_layer_task.set(c, 0x00630000, MUSIC);
        BattleState::frame_step.set(c, B, 5.0f);
        BattleState::effect_state.set(c, B, 99);  // the stage effects are not part of this step
        BattleState::step.set(c, B, 7);
        st<u32>(c, HUD_VT_HOLDER + 192, OBJECT_VT);
        st<u32>(c, BattleState::fade_holder.get(c, B) + 12, OBJECT_VT);
        g_controller_answer[0] = g_controller_answer[1] = 1;  // no results window
    }
    void run() { call(ctx(), func_002ECE50, 0, B); }
    u16 phase() { return BattleState::phase.get(ctx(), B); }
    // The phases the calls started in (each once), until the step changes; `each` runs before a call.
    std::vector<u16> run_to_step_change(const std::function<void()>& each = nullptr) {
        std::vector<u16> seen;
        for (int i = 0; i < 200 && BattleState::step.get(ctx(), B) == 7; ++i) {
            if (each) each();
            if (seen.empty() || seen.back() != phase()) seen.push_back(phase());
            run();
        }
        return seen;
    }
};

TEST_F(MainUpdateTest, APostMatchMenuAnswerEndsTheMatchOrRestartsTheFight) {
    struct Case {
        u32 answer;
        std::vector<u32> steps;
        u8 exit_first, exit_second;
    } cases[] = {{0, {3}, 0, 0}, {1, {1}, 1, 0}, {2, {1}, 0, 1}, {7, {1}, 0, 1}};
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        BattleState::winner.set(c, B, 0);
        BattleState::time_out.set(c, B, 1);
        st<u16>(c, B + BattleState::win_counts, 1);
        st<u16>(c, B + BattleState::win_counts + 2, 3);
        GaugeRecord::life.set(c, gauge(F0), 42.0f);
        auto seen = run_to_step_change([&] {
            if (u32 menu = BattleState::match_menu.get(c, B); menu != 0) {
                st<u32>(c, menu + 48, 4);
                st<u32>(c, menu + 60, k.answer);
                st<u32>(c, menu + 56, OBJECT_VT);
            }
        });
        EXPECT_EQ(seen, std::vector<u16>({0, 10, 30, 32, 40, 43, 44, 60, 61, 62})) << k.answer;
        EXPECT_EQ(steps(), k.steps);
        EXPECT_EQ(BattleState::exit_first.get(c, B), k.exit_first);
        EXPECT_EQ(BattleState::exit_second.get(c, B), k.exit_second);
        EXPECT_EQ(BattleState::match_menu.get(c, B), 0u);
        // The winner's counter went up, the loser's restarted; fight call 1 announced the result.
        EXPECT_EQ(ld<u16>(c, B + BattleState::win_counts), 2);
        EXPECT_EQ(ld<u16>(c, B + BattleState::win_counts + 2), 0);
        ASSERT_FALSE(calls_to(0x0035C080).empty());
        EXPECT_EQ(calls_to(0x0035C080)[0].a[1], 1u);
        // The clash event closed for the winner, its gauge emptied.
        ASSERT_EQ(calls_to(0x00323FE0).size(), 1u);
        EXPECT_EQ(calls_to(0x00323FE0)[0].a[2], F0);
        EXPECT_EQ(calls_to(0x0031ED00)[0].a[0], gauge(F0));
        // The restart: both fighters reset, their gauges kept for the set-up, the music asked again.
        size_t resets = k.answer == 0 ? 2 : 0;
        EXPECT_EQ(calls_to(0x0031EDE0).size(), resets);
        EXPECT_EQ(calls_to(0x001E50B0).size(), resets);
        if (k.answer == 0) {
            EXPECT_EQ(ld_f(c, B + BattleState::saved_gauges + GaugeRecord::life.offset), 42.0f);
            EXPECT_EQ(ld_f(c, B + BattleState::saved_gauges + 248 + GaugeRecord::life.offset), 100.0f);
            EXPECT_EQ(Fighter::byte_2320.get(c, F1), 1);
        }
        EXPECT_EQ(calls_to(0x001B6E20).size(), 1 + resets / 2);  // the battle frame's sound, then the music
    }
}

TEST_F(MainUpdateTest, TheNextFightOfASeriesReleasesTheFightersAndGoesBackToTheSetUp) {
    GuestContext* c = ctx();
    BattleState::winner.set(c, B, 0);
    BattleState::time_out.set(c, B, 1);
    // Side 1 lost and its list holds a further entry.
    MatchRecord::roster.set(c, B + BattleState::match + 4, ROSTER);
    st<u16>(c, ROSTER + SideSetup::size, 5);
    st<u16>(c, ROSTER + 2 * SideSetup::size, SideSetup::end_mark);
    GaugeRecord::life.set(c, gauge(F1), 7.0f);
    BattleState::display.set(c, B, HUD_VT_HOLDER);
    st<u32>(c, EVENT + 200, OBJECT_VT);
    BattleState::controller.set(c, B, C0);
    BattleState::controller.set(c, B + 4, C1);
    EXPECT_EQ(run_to_step_change(), std::vector<u16>({0, 10, 30, 70, 71, 72, 73, 74, 75}));
    EXPECT_EQ(steps(), std::vector<u32>({0}));
    EXPECT_EQ(BattleState::fighters_replaced.get(c, B), 1);
    EXPECT_EQ(BattleState::roster_position.get(c, B + 2), 1);
    EXPECT_EQ(ld<u8>(c, B + 725), 1);
    // The gauges as the fight ended, before the fighters went.
    EXPECT_EQ(ld_f(c, B + BattleState::saved_gauges + 248 + GaugeRecord::life.offset), 7.0f);
    EXPECT_NE(BattleState::clash_event.get(c, B), EVENT);  // a new one
    for (u32 field : {BattleState::display.offset, 968u, 972u, 976u, 980u})
        EXPECT_EQ(ld<u32>(c, B + field), 0u) << field;
    EXPECT_EQ(calls_to(slot_fn(OBJECT_VT, 20)).size(), 1u);   // the clash event released
    EXPECT_EQ(calls_to(slot_fn(FIGHTER_VT, 8)).size(), 2u);   // both fighters
    EXPECT_EQ(calls_to(slot_fn(CONTROLLER_VT, 156)).size(), 2u);
    EXPECT_EQ(calls_to(0x001E7B30)[0].a[0], F0 + Fighter::display_part);
    // A second pass over the releases finds nothing left to release.
    BattleState::step.set(c, B, 7);
    BattleState::phase.set(c, B, 72);
    BattleState::clash_event.set(c, B, 0);
    for (int i = 0; i < 3; ++i) run();
    EXPECT_EQ(calls_to(slot_fn(FIGHTER_VT, 8)).size(), 2u);
    EXPECT_EQ(phase(), 75);
}

TEST_F(MainUpdateTest, TheContinuePromptRestartsOrLeaves) {
    struct Case {
        u32 answer;
        u16 position;
        std::vector<u32> steps;
        u16 phase;
        u8 exit_second;
    } cases[] = {{1, 0, {3}, 0, 0}, {1, 2, {3, 7}, 70, 0}, {0, 2, {1}, 0, 1}};
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        BattleState::winner.set(c, B, 1);
        MatchRecord::kind.set(c, B + BattleState::match, 1);
        MatchRecord::byte_124.set(c, B + BattleState::match, 1);  // continuing allowed
        BattleState::roster_position.set(c, B, k.position);
        BattleState::phase.set(c, B, 45);
        recorder(0x00362CA0, k.answer);
        recorder(0x002EAF00, F1);  // the opponent
        run();
        EXPECT_EQ(phase(), 50);
        run();
        u32 prompt = BattleState::continue_prompt.get(c, B);
        ASSERT_NE(prompt, 0u);
        st<u32>(c, prompt + 56, OBJECT_VT);
        st<u32>(c, prompt + 48, 0);  // as its (faked) constructor leaves it
        run();
        EXPECT_EQ(phase(), 51);  // not answered yet
        st<u32>(c, prompt + 48, 4);
        run();
        EXPECT_EQ(steps(), k.steps) << k.answer << " " << k.position;
        EXPECT_EQ(phase(), k.phase);
        EXPECT_EQ(BattleState::continue_prompt.get(c, B), 0u);
        EXPECT_EQ(BattleState::exit_second.get(c, B), k.exit_second);
        EXPECT_EQ(BattleState::restarted.get(c, B), k.answer == 1 ? 1 : 0);
        EXPECT_EQ(BattleState::roster_position.get(c, B), k.answer == 1 ? 0 : k.position);
        EXPECT_EQ(ld<u8>(c, B + 724), k.position != 0 && k.answer == 1 ? 1 : 0);
    }
}

}  // namespace
