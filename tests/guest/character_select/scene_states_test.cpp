// The select scene's state body over fake pads, cursor graphs, loaders and child tasks, with the
// folder's real sides: a whole two-player select to the result pair and the task's end, the
// selection styles by mode, backing out into the mode menu, and the pads' auto-repeat.
#include "tests/guest/character_select/scene_body_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;
using namespace select_test;
using namespace scene_body;

TEST_F(SceneBody, TwoPlayersPickAtOnceThenTheFollowUpAndTheResultPairEndTheTask) {
    make_scene(1);
    frame();
    frame();
    EXPECT_EQ(step(), 1u);  // waiting for the companion task's 255
    // Step 0 ran: companion, backdrop fade 257 at once, select music 117 on channel 2.
    auto music = calls_to(0x001B78A0);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].a[1], 117u);
    EXPECT_EQ(music[0].a[2], 2u);
    // Once it answers, steps 1 to 3 and 0x100 run in one frame: holder, loader, sides, slide-in.
    Task::step.set(ctx(), SelectScene::companion.get(ctx(), s), 255);
    frame();
    EXPECT_EQ(step(), 0x101u);
    auto fades = calls_to(0x0030CCB0);
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_EQ(fades[0].a[1], 257u);
    EXPECT_EQ(fades[0].f[0], 0.0f);
    EXPECT_EQ(fades[1].a[1], 256u);
    EXPECT_EQ(fades[1].f[0], 1.0f);
    EXPECT_EQ(Task::step.get(ctx(), SelectScene::companion.get(ctx(), s)), 256u);
    ASSERT_NE(SelectScene::sides.get(ctx(), s), 0u);
    EXPECT_EQ(SelectSide::index.get(ctx(), side(1)), 1u);
    EXPECT_EQ(SelectSide::graph.get(ctx(), side(1)), s + 192);
    EXPECT_EQ(SelectSide::view.get(ctx(), side(1)), SelectScene::view1.get(ctx(), s));
    EXPECT_EQ(SelectSide::set_up.get(ctx(), side(1)), 1u);  // mode 1 keeps both sides active
    auto slide = calls_to(slot_fn(k_owner_table, 40));
    ASSERT_FALSE(slide.empty());
    EXPECT_EQ(slide.back().f[0], 496.0f);
    EXPECT_EQ(slide.back().f[2], 60.0f);

    EXPECT_GT(until(0x401), 0);
    EXPECT_EQ(SelectSide::set_up.get(ctx(), side(0)), 1u);
    // Port 0 confirms with Cross, port 1 with Triangle: both on character 7.
    g_calls.clear();
    press(0, 0x4000);
    EXPECT_EQ(step(), 0x401u);
    EXPECT_EQ(SelectSide::step.get(ctx(), side(0)) & 0xFF00, 0x300u);  // confirmed, and stepped once
    press(1, 0x1000);
    EXPECT_EQ(step(), 0x800u);
    auto s8 = sounds();
    ASSERT_EQ(s8.size(), 2u);
    for (const Call& c : s8) {
        EXPECT_EQ(c.a[1], 1u);
        EXPECT_EQ(c.a[2], 8u);
    }
    // The voices differ although both sides took the same character and first drew variant 0.
    s32 v0 = ld<s32>(ctx(), s + 332), v1 = ld<s32>(ctx(), s + 336);
    EXPECT_EQ(v0, 21);
    EXPECT_EQ(v1, 22);
    auto voices = calls_to(0x00312E40);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[1].a[1], 122u);
    EXPECT_EQ(voices[1].a[0], SelectScene::voices.get(ctx(), s) + 24);
    // The confirm's byte: 1 without Cross.
    EXPECT_EQ(ld<u8>(ctx(), s + 128), 0u);
    EXPECT_EQ(ld<u8>(ctx(), s + 129), 1u);

    // Both sides leave, then the follow-up selection opens for both ports.
    EXPECT_GT(until(0xA01), 0);
    u32 t = ld<u32>(ctx(), s + 256);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(ld<s32>(ctx(), t + 100), -1);
    EXPECT_EQ(ld<u32>(ctx(), t + 184), SelectScene::view0.get(ctx(), s));
    EXPECT_EQ(ld<u32>(ctx(), t + 92), SelectScene::repeat_interval_bits);
    // It accepts ten-entry choice 6.
    st<u8>(ctx(), t + 108, 1);
    frame();
    EXPECT_EQ(ld<u8>(ctx(), SelectScene::companion.get(ctx(), s) + 88), 1u);
    st<u32>(ctx(), t + 60, 1);
    st<s32>(ctx(), t + 68, 6);
    Task::state.set(ctx(), t, Task::ended);
    g_calls.clear();
    frame();
    EXPECT_EQ(step(), 0xB00u);
    EXPECT_EQ(ld<u32>(ctx(), s + 256), 0u);
    frame();
    EXPECT_EQ(step(), 0xB01u);
    auto deleted = calls_to(slot_fn(k_child_table, Task::slot_delete));
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].a[1], 1u);
    // The result pair: the settings' record A with the confirmation order, values and choice.
    EXPECT_EQ(ld<u16>(ctx(), s + 68), 0u);
    EXPECT_EQ(ld<u16>(ctx(), s + 70), 1u);
    EXPECT_EQ(ld<s32>(ctx(), s + 72), 1);
    EXPECT_EQ(ld<u16>(ctx(), s + 76), 7u);
    EXPECT_EQ(ld<u16>(ctx(), s + 78), 7u);
    EXPECT_EQ(ld<s32>(ctx(), s + 84), 6);
    auto resolved = calls_to(slot_fn(k_result_table, 8));
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_EQ(resolved[0].a[0], s + 60);
    ASSERT_EQ(calls_to(0x001B8300).size(), 1u);
    EXPECT_EQ(calls_to(0x001B8300)[0].a[0], 0x00A10200u);

    // The teardown waits for the companion task's 0x103, detaches every piece, and ends the task.
    frame();
    EXPECT_EQ(step(), 0xB01u);
    u32 c = SelectScene::companion.get(ctx(), s);
    Task::step.set(ctx(), c, 0x103);
    frame();
    EXPECT_EQ(step(), 0xFF00u);
    g_calls.clear();
    g_strip_sides.clear();
    set_reg(ctx(), S0, 0x5A5A);
    frame();
    EXPECT_EQ(step(), 0xFF01u);  // the companion task has not ended yet
    EXPECT_EQ(Task::step.get(ctx(), c), 0xFF00u);
    // The twelve readiness calls the wide-select hook knows, with the side in $s0 for each.
    ASSERT_EQ(g_strip_sides.size(), 24u);
    for (u32 n = 0; n < 24; ++n) EXPECT_EQ(g_strip_sides[n], side(n / 12)) << n;
    EXPECT_EQ(reg(ctx(), S0), 0x5A5Au);
    EXPECT_EQ(count_of(slot_fn(k_piece_table, 24)), 2u * 70u);
    Task::state.set(ctx(), c, Task::ended);
    g_calls.clear();
    frame();
    EXPECT_EQ(step(), 0xFF03u);
    EXPECT_EQ(count_of(0x001B8300), 3u);
    EXPECT_EQ(count_of(slot_fn(k_scene_table, SelectScene::slot_release_members)), 1u);
    ASSERT_EQ(count_of(0x00139AB0), 1u);
    EXPECT_EQ(calls_to(0x00139AB0)[0].a[0], s);
}

TEST_F(SceneBody, TheModeTablePicksTheStyleAndThePadActiveSides) {
    struct Case {
        s32 mode;
        u16 step;
        u8 active0, active1;
        s32 chooser;
    } cases[] = {{0, 0x301, 1, 0, -1}, {1, 0x401, 1, 1, -1}, {2, 0x501, 1, 0, 0},
                 {3, 0x601, 0, 1, 1},  {4, 0x701, 0, 0, 0},  {6, 0x200, 1, 1, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode);
        SetUp();
        start(k.mode);
        st<s32>(ctx(), s + 252, -1);
        EXPECT_GE(until(0x103), 0);
        for (int n = 0; n < 3; ++n) frame();
        EXPECT_EQ(step(), k.step);
        EXPECT_EQ(SelectSide::set_up.get(ctx(), side(0)), k.active0);
        EXPECT_EQ(SelectSide::set_up.get(ctx(), side(1)), k.active1);
        EXPECT_EQ(ld<s32>(ctx(), s + 252), k.chooser);
    }
}

TEST_F(SceneBody, BackingOutOpensTheModeMenuWhoseAnswerRestartsOrLeaves) {
    struct Case {
        s32 mode;
        u16 cancel_step;
        u32 menu_flags;
        s32 menu_mode;
        u16 after;
        s32 mode_after;
    } cases[] = {
        {1, 0x401, 1, 3, 0x200, 3},   // a new mode
        {1, 0x401, 1, -1, 0xC00, 1},  // no mode: the select is left
        {4, 0x701, 0, 2, 0x200, 4},   // closed without a choice
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " answer " << k.menu_mode);
        SetUp();
        start(k.mode);
        EXPECT_GE(until(k.cancel_step), 0);
        g_calls.clear();
        press(0, 0x2000);
        EXPECT_EQ(step(), 0x900u);
        // The method returned at once: no sound in the sequential style, and no common tail.
        EXPECT_EQ(sounds().size(), k.mode == 4 ? 0u : 1u);
        EXPECT_EQ(count_of(slot_fn(k_owner_table, SpriteOwner::slot_step)), 0u);
        frame();
        EXPECT_EQ(step(), 0x901u);
        u32 m = ld<u32>(ctx(), s + 256);
        ASSERT_NE(m, 0u);
        EXPECT_EQ(ModeMenu::texts.get(ctx(), m), 0x00B00040u);
        EXPECT_EQ(ld<u32>(ctx(), m + 120), 0x00A20000u);
        st<u32>(ctx(), m + 64, k.menu_flags);
        st<s32>(ctx(), m + 72, k.menu_mode);
        Task::state.set(ctx(), m, Task::ended);
        g_calls.clear();
        frame();
        EXPECT_EQ(step(), k.after);
        EXPECT_EQ(ld<s32>(ctx(), s + 120), k.mode_after);
        EXPECT_EQ(ld<u32>(ctx(), s + 256), 0u);
        EXPECT_EQ(count_of(0x00312DA0), k.after == 0xC00 ? 2u : 0u);
    }
}

TEST_F(SceneBody, AutoRepeatCarriesAPressAtOnceThenAHeldButtonAfterTheDelayAndEveryFrame) {
    make_scene(1);
    Task::step.set(ctx(), s, 0xEEEE);  // a step with no code: only the repeat and the tail run
    SelectScene::fade_panel.set(ctx(), s, 0);
    g_pressed[1] = 0x0010;
    g_held[1] = 0x0010;
    frame();
    g_pressed[1] = 0;
    std::vector<u16> words{ld<u16>(ctx(), s + 266)};
    for (int n = 0; n < 17; ++n) {
        frame();
        words.push_back(ld<u16>(ctx(), s + 266));
    }
    for (size_t n = 0; n < words.size(); ++n) EXPECT_EQ(words[n], n == 0 || n >= 15 ? 0x0010u : 0u) << n;
    EXPECT_EQ(ld<u16>(ctx(), s + 264), 0u);
    // Let go: the word clears and the timer runs out.
    g_held[1] = 0;
    frame();
    frame();
    EXPECT_EQ(ld<u16>(ctx(), s + 266), 0u);
    EXPECT_EQ(ld_f(ctx(), s + 272), 0.0f);
}

TEST_F(SceneBody, CancelsWithdrawTheLastChoiceOrLeaveBySelectionStyle) {
    // Player 1 alone: Circle leaves the select with the cancel sound, music and backdrop fading over 0.5.
    start(0);
    EXPECT_GE(until(0x301), 0);
    g_calls.clear();
    press(0, 0x2000);
    EXPECT_EQ(step(), 0xC00u);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].a[2], 5u);
    frame();
    EXPECT_EQ(step(), 0xFF00u);  // the fade reports done at once
    ASSERT_EQ(calls_to(0x001B8300).size(), 1u);
    EXPECT_EQ(ld_f(ctx(), calls_to(0x001B8300)[0].a[1]), 0.5f);
    EXPECT_EQ(calls_to(0x0030CCB0).back().a[1], 257u);
    EXPECT_EQ(calls_to(0x0030CCB0).back().f[0], 0.5f);

    // Player 1 for both sides: a cancel while choosing side 1 withdraws side 0's choice.
    SetUp();
    start(2);
    EXPECT_GE(until(0x501), 0);
    press(0, 0x4000);
    EXPECT_EQ(step(), 0x502u);
    EXPECT_EQ(ld<s32>(ctx(), s + 184), 3);
    g_calls.clear();
    press(1, 0x2000);  // the other port's Circle does nothing here
    EXPECT_EQ(step(), 0x502u);
    press(0, 0x2000);
    EXPECT_EQ(step(), 0x501u);
    EXPECT_EQ(ld<s32>(ctx(), s + 184), -1);
    EXPECT_EQ(sounds().size(), 1u);

    // Both pads in turn: the second side's cancel withdraws the first side's choice, with the sound.
    SetUp();
    start(4);
    EXPECT_GE(until(0x701), 0);
    press(1, 0x4000);
    EXPECT_EQ(ld<s32>(ctx(), s + 252), 1);
    EXPECT_EQ(ld<s32>(ctx(), s + 184), 3);
    g_calls.clear();
    press(0, 0x2000);
    EXPECT_EQ(step(), 0x701u);
    EXPECT_EQ(ld<s32>(ctx(), s + 252), 0);
    EXPECT_EQ(ld<s32>(ctx(), s + 184), -1);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].a[1], 0u);
}

TEST_F(SceneBody, ModeFiveFinishesWithoutTheFollowUpSelection) {
    start(5);
    EXPECT_GE(until(0x501), 0);
    press(0, 0x4000);
    press(0, 0x4000);  // player 1 picks side 2 as well
    EXPECT_EQ(step(), 0x800u);
    EXPECT_GT(until(0xB01), 0);
    for (const Call& c : calls_to(0x00100670)) EXPECT_NE(c.a[0], FollowUpSelect::size);  // none made
    EXPECT_EQ(ld<u8>(ctx(), SelectScene::companion.get(ctx(), s) + 88), 1u);
    EXPECT_EQ(ld<s32>(ctx(), s + 72), 5);
    EXPECT_EQ(count_of(slot_fn(k_result_table, 8)), 1u);
}

}  // namespace
