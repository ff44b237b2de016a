// The button-configuration screen's states on fake pads: the player menu and its choice, the
// fades, editing (defaults, confirm, cancel to the backup, a missing action, vibration) and the
// message window.
#include "tests/guest/menu_screens/config_screen_fixture.h"

namespace guest {
// The second address of a two-address declaration is the function's Japanese place, which
// config_states_jp_test.cpp runs after select(1); the one-address form gives no Japanese place.
// The tests here run the first address.
GUEST_DECLARE2(func_002C6130, 0x002C6130, 0x002C91D0);
GUEST_DECLARE_EU(func_002C68C0);
GUEST_DECLARE2(func_002C6C90, 0x002C6C90, 0x002C9D30);
GUEST_DECLARE2(func_002C6D10, 0x002C6D10, 0x002C9E40);
GUEST_DECLARE_EU(func_002C7250);
GUEST_DECLARE2(func_002C72C0, 0x002C72C0, 0x002CA380);
}  // namespace guest

namespace fe_test {
namespace {

// Each player's entry in the 100-byte record is nine words, eight actions and then vibration,
// starting at R + 28 + 36 * player. Player 2's actions therefore lie at R + 64 to R + 92 and their
// vibration word at R + 96, the last word of the record.
constexpr u32 R = OptionsRecord::address;
constexpr u32 k_pad = 0x00138DE0, k_pressed = 0x0013E020, k_held = 0x0013DFC0, k_port = 0x0013E0E0, k_vib_stop = 0x0013E650,
              k_vib_running = 0x0013E750, k_vibrate = 0x0013E860;
constexpr u32 UP = 0x10, RIGHT = 0x20, DOWN = 0x40, LEFT = 0x80, CIRCLE = 0x2000, CROSS = 0x4000;

// The pad fakes capture this and read the pressed and held members at the call, so a test changes
// the input by assigning them between runs without installing the fakes again.
class ConfigStatesTest : public ConfigScreenFixture {
protected:
    void SetUp() override {
        ConfigScreenFixture::SetUp();
        fake({k_pad, k_pressed, k_held, k_port, k_vib_stop, k_vib_running, k_vibrate, 0x002DC6A0, 0x00157630, 0x001569F0,
              0x00156AD0, 0x001575C0, 0x00224050, 0x002265B0, 0x002284F0, 0x002BB8B0, 0x002BB420, 0x002BAF40, 0x002BF950,
              0x00145EF0});
        on(k_pad, [](GuestContext*) { return 0x00900000u; });
        // The ports are 228 bytes apart, so the address handed to a vibration call tells which
        // player it was for: 0x00910000 is player 1 and 0x00910000 + 228 is player 2.
        on(k_port, [](GuestContext* g) { return 0x00910000u + 228 * arg<1>(g); });
        on(k_pressed, [this](GuestContext*) { return pressed; });
        on(k_held, [this](GuestContext*) { return held; });
        // Every package has entries at 0x100 * i of its data; a text list's text n is at its start + 2n.
        u32 offsets = mem(256);
        // The expected addresses in the tests follow from this table: entry 2 starts at 0x200 and
        // entry 31 at 0x1F00 of the package's data.
        for (u32 i = 0; i < 64; ++i) st<u32>(ctx(), offsets + 4 * i, 0x100 * i);
        // Opening a package is reduced to the two fields filled in here, the offset table at +0x14
        // and the data start, taken from the second argument, at +0x18.
        on(0x001569F0, [offsets](GuestContext* g) {
            st<u32>(g, arg<0>(g) + 0x14, offsets);
            st<u32>(g, arg<0>(g) + 0x18, arg<1>(g));
            return 0u;
        });
        on(0x002DC6A0, [](GuestContext* g) { return arg<0>(g); });
        st<u16>(ctx(), 0x005000E4, 2);
        // The screen is made after the fakes are in place. Tests that loop over cases may replace
        // it with a fresh one, so that no state is left from the case before.
        s = screen();
    }
    // The rows' texts as a player-menu item list reads them: entry 2 of the package at 0x123400.
    void fill_text_list() {
        u32 list = 0x00123400 + 0x200;
        // The list's first halfword is skipped and halfword n + 1 holds text n's distance from the
        // list start in 16-bit units. Text 4 has 0x44, which puts it at 0x00123600 + 0x88.
        for (u32 n = 0; n < 64; ++n) st<u16>(ctx(), list + 2 + 2 * n, (u16)(0x40 + n));
    }
    u32 pressed = 0, held = 0, s = 0;
};

TEST_F(ConfigStatesTest, PlayerMenuIsBuiltWithItsTextsAndPlaced) {
    fill_text_list();
    u32 old = widget;
    st<s32>(ctx(), s + 48, 1);
    // The value is looked for again at +144 of the finished menu, so it must be set before the
    // build runs.
    st_f(ctx(), 0x004FFCE8, 0.75f);
    u32 built = 0;
    // The constructor's fake notes where the new menu was placed, since the test has no other way
    // to know the address before it compares it with the screen's widget pointer at s + 4.
    on(0x002265B0, [&](GuestContext* g) {
        built = arg<0>(g);
        st<u16>(g, built + 170, 3);
        return built;
    });
    on(0x00224050, [](GuestContext* g) {  // the list must be there while the items are made
        u32 list = arg<1>(g);
        // Texts 62, 63 and 4 become the three items in that order, and a zero word ends the list.
        // Text 62, for example, is at 0x00123600 + 2 * 0x7E = 0x001236FC.
        EXPECT_EQ(ld<u32>(g, list), 0x00123600u + 2 * (0x40 + 62));
        EXPECT_EQ(ld<u32>(g, list + 4), 0x00123600u + 2 * (0x40 + 63));
        EXPECT_EQ(ld<u32>(g, list + 8), 0x00123600u + 2 * (0x40 + 4));
        EXPECT_EQ(ld<u32>(g, list + 12), 0u);
        return 0u;
    });
    run(ctx(), func_002C6130, s);
    ASSERT_EQ(calls_on(k_widget_slot + 44, old), 1u);  // the old menu deleted
    ASSERT_NE(built, 0u);
    EXPECT_EQ(ld<u32>(ctx(), s + 4), built);
    EXPECT_EQ(ld<u32>(ctx(), built + 56), 0x004D8A90u);
    EXPECT_EQ(ld<u32>(ctx(), built + 20), 0x004D8A98u);
    EXPECT_EQ(ld<u32>(ctx(), built + 36), 0x004D8AA4u);
    EXPECT_EQ(ld<u32>(ctx(), built + 72), 0x004D8AE0u);
    auto items = calls_to(0x00224050);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].a[2], 0x00E00000u + 0x1F00);  // entry 31 of the first resource entry
    EXPECT_EQ(items[0].a[3], 0xFFFFFFFFu);
    EXPECT_EQ(items[0].a[4], 1u);
    EXPECT_EQ(items[0].a[5], 3u);
    EXPECT_EQ(ld<u8>(ctx(), built + 192), 1u);
    EXPECT_EQ(ld<u8>(ctx(), built + 193), 1u);
    EXPECT_EQ(ld<u16>(ctx(), built + 194), 3u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), built + 144), 0.75f);
    EXPECT_EQ(ld<u8>(ctx(), built + 176), 1u);
    EXPECT_EQ(calls_to(0x0013BA20).back().a[1], 1u);  // the cursor on the edited player
    EXPECT_EQ(first_call(0x002284F0).a[1], 0u);      // no view
    EXPECT_EQ(first_call(k_widget_slot + 124).a[1], 0u);
    EXPECT_EQ(calls_to(k_widget_slot + 68).size(), 1u);
}

// The press only sets the chosen byte at s + 68. The state stays 1 in all these cases, because
// acting on the choice is a later step, which the next two tests cover. Widget states 3 and 4 take
// input and 2 does not.
TEST_F(ConfigStatesTest, PlayerMenuTakesTheFirstCrossOrCircle) {
    struct Case {
        u16 widget_state, item;
        u32 pressed;
        u8 chosen;
        bool owner_told;
    } cases[] = {
        {3, 0, CROSS, 1, true}, {4, 1, CROSS, 1, true}, {3, 2, CROSS, 1, false},  // exit: the owner is not told
        {3, 0, CIRCLE, 1, false}, {2, 0, CROSS, 0, false},                          // not yet shown
        {3, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        // The cases share one screen, so the chosen byte must be cleared, or a case that expects 0
        // would see the previous case's 1.
        st<u8>(ctx(), s + 68, 0);
        st<u16>(ctx(), widget + 104, c.widget_state);
        st<u16>(ctx(), widget + 172, c.item);
        pressed = c.pressed;
        // The widget's answer is a float, which goes back through the float register while the
        // integer result is unused. The screen is expected to keep it at s + 60 in every case,
        // even where no button counts.
        on(k_widget_slot + 156, [](GuestContext* g) {
            ret_f(g, 0.5f);
            return 0u;
        });
        g_calls.clear();
        run(ctx(), func_002C72C0, s);
        EXPECT_EQ(ld<u8>(ctx(), s + 68), c.chosen) << c.item;
        ASSERT_EQ(calls_to(k_label_slot + 376).size(), c.owner_told ? 1u : 0u) << c.item;
        if (c.owner_told) { EXPECT_EQ(first_call(k_label_slot + 376).a[0], ld<u32>(ctx(), owner + 92)); }
        EXPECT_FLOAT_EQ(ld_f(ctx(), s + 60), 0.5f);
        EXPECT_EQ(ld<s32>(ctx(), s + 52), 1);
    }
}

// Two runs with the same choice show the order: while the owner's window answers 0 nothing
// changes, and once it answers 1 a single run sets the player, caption, rows, cursor, highlight
// and backup and moves to the fade-in, state 2.
TEST_F(ConfigStatesTest, ChosenPlayerLoadsTheRowsAndTakesTheBackup) {
    st<u8>(ctx(), s + 68, 1);
    st<s16>(ctx(), widget + 184, 1);
    st<u16>(ctx(), 0x004FFD04, 77);  // player 2's caption
    st<s16>(ctx(), s + 36, 5);
    st<u32>(ctx(), ld<u32>(ctx(), s + 24) + 12, 2);  // highlight 2 was lit
    // Distinct bytes make a shifted or short backup copy show up. The next loop then overwrites
    // bytes 64 to 95, because the rows need valid action codes: action 6 is choice 6 - 6 = 0.
    for (u32 i = 0; i < 100; ++i) st<u8>(ctx(), R + i, (u8)(i + 1));
    for (u32 i = 0; i < 8; ++i) st<s32>(ctx(), R + 64 + 4 * i, 6);  // player 2's actions: choice 0
    on(k_widget_slot + 120, [](GuestContext*) { return 1u; });
    // The fake holds a reference to this variable, so setting it to 1 later lets the same screen
    // go on from where it waited.
    u32 answer = 0;
    on(k_label_slot + 364, [&answer](GuestContext*) { return answer; });
    run(ctx(), func_002C72C0, s);
    EXPECT_EQ(ld<s32>(ctx(), s + 52), 1);  // the owner's window is not ready yet
    EXPECT_EQ(ld<s16>(ctx(), s + 36), 5);

    answer = 1;
    // The calls of the waiting run are dropped, so the counts below belong to the run that makes
    // the change.
    g_calls.clear();
    run(ctx(), func_002C72C0, s);
    EXPECT_EQ(ld<s32>(ctx(), s + 52), 2);
    EXPECT_EQ(ld<s32>(ctx(), s + 48), 1);
    u32 caption = ld<u32>(ctx(), ld<u32>(ctx(), s + 28) + 4);
    ASSERT_FALSE(calls_to(k_label_text).empty());
    EXPECT_EQ(first_call(k_label_text).a[0], caption);
    EXPECT_EQ(first_call(k_label_text).a[1], 77u);
    EXPECT_EQ(ld<s16>(ctx(), row_of(s, 0) + 4), 0);  // player 2's rows
    EXPECT_EQ(ld<s16>(ctx(), s + 36), 0);            // the cursor walked up to the first row
    // The cursor goes from row 5 to row 0 one row at a time, which takes five calls, rather than
    // being set to 0 directly.
    EXPECT_EQ(calls_to(0x00224F00).size(), 5u);
    EXPECT_EQ(ld<u8>(ctx(), row_of(s, 8) + 36), 1u);
    EXPECT_EQ(hide_calls(ld<u32>(ctx(), row_of(s, 0) + 20)), std::vector<u32>{0});
    EXPECT_EQ(ld<u8>(ctx(), row_of(s, 0) + 128), 1u);
    EXPECT_EQ(hide_calls(highlight(s, 2)), std::vector<u32>{1});
    EXPECT_EQ(hide_calls(highlight(s, 0)), std::vector<u32>{0});
    // The panel's lit index must follow the highlight that was shown, since it is what tells the
    // next move which highlight to hide.
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), s + 24) + 12), 0u);
    for (u32 i = 0; i < 100; ++i) ASSERT_EQ(ld<u8>(ctx(), owner + 128 + i), ld<u8>(ctx(), R + i)) << i;
    EXPECT_EQ(calls_to(k_widget_slot + 156).size(), 1u);
}

// Choice 2, the exit row, and -1 both close the page to state 0. The owner's window is not asked
// whether it is ready, unlike when a player was chosen.
TEST_F(ConfigStatesTest, LeavingThePlayerMenuTakesEveryPartOffTheScene) {
    for (s16 ch : {2, -1}) {
        // The first pass ends in state 0, so the chosen byte and state 1 are set again for the
        // second choice.
        st<u8>(ctx(), s + 68, 1);
        st<s32>(ctx(), s + 52, 1);
        st<s16>(ctx(), widget + 184, ch);
        on(k_widget_slot + 120, [](GuestContext*) { return 1u; });
        g_calls.clear();
        run(ctx(), func_002C72C0, s);
        EXPECT_EQ(ld<s32>(ctx(), s + 52), 0);
        // Per row frame, selection (and both arrows on 9 rows); the pad picture, 8 highlights, the title.
        EXPECT_EQ(calls_to(k_el_slot + 44).size(), 11u * 2 + 9u * 2 + 1 + 8 + 1);
        // The twelve labels are those of the 11 rows and the caption.
        EXPECT_EQ(calls_to(k_label_slot + 176).size(), 12u);
        EXPECT_TRUE(calls_to(k_label_slot + 364).empty());
        EXPECT_TRUE(calls_to(k_widget_slot + 156).empty());
    }
}

// One frame changes the opacity by step times rate, 2.0 * 0.1 = 0.2. From 0.9 the fade-in would
// reach 1.1 and is held at 1.0, and from 0.1 the fade-out would reach -0.1 and is held at 0.0;
// reaching the limit also switches the state.
TEST_F(ConfigStatesTest, FadesClampAndChangeStateInTheSameFrame) {
    st_f(ctx(), default_draw_step, 2.0f);
    st_f(ctx(), 0x004A9088, 0.1f);
    struct Case {
        bool in;
        f32 from, to;
        s32 state;
    } cases[] = {{true, 0.5f, 0.7f, 2}, {true, 0.9f, 1.0f, 3}, {false, 0.5f, 0.3f, 4}, {false, 0.1f, 0.0f, 1}};
    for (const Case& c : cases) {
        s = screen();
        st<s32>(ctx(), s + 52, c.in ? 2 : 4);
        st_f(ctx(), s + 56, c.from);
        st<s16>(ctx(), row_of(s, 8) + 4, 1);
        st<u8>(ctx(), s + 68, 1);
        g_calls.clear();
        run(ctx(), c.in ? func_002C7250 : func_002C6C90, s);
        EXPECT_FLOAT_EQ(ld_f(ctx(), s + 56), c.to);
        EXPECT_FLOAT_EQ(ld_f(ctx(), ld<u32>(ctx(), row_of(s, 0) + 12) + 204), c.to);
        EXPECT_EQ(ld<s32>(ctx(), s + 52), c.state);
        // On entering the edit, the vibration row's choice is copied to s + 70. Editing compares
        // the two to notice a change, so without the copy the first frame could start or stop the
        // pad by itself.
        if (c.state == 3) { EXPECT_EQ(ld<s16>(ctx(), s + 70), 1); }
        // Only the finished fade-out builds the player menu again. It also clears the chosen byte,
        // so the old choice is not acted on a second time, and sets the owner's byte at +60.
        bool rebuilt = c.state == 1;
        EXPECT_EQ(ld<u8>(ctx(), s + 68), rebuilt ? 0u : 1u);
        EXPECT_EQ(ld<u8>(ctx(), owner + 60), rebuilt ? 1u : 0u);
        EXPECT_EQ(calls_to(0x002265B0).size(), rebuilt ? 1u : 0u);
    }
}

// Held directions come before pressed buttons: RIGHT with CROSS steps the choice from 4 to 5 and
// does not confirm. CROSS comes before CIRCLE, so pressing both accepts the edit. The sound is 1
// for a move or step and 2 for a confirm.
TEST_F(ConfigStatesTest, EditingMovesStepsAndLeaves) {
    struct Case {
        u32 held, pressed;
        s16 row;
        s16 row_after;
        s16 choice_after;  // of the row the case started on
        s32 state;
        u32 sound;
        bool accepted;
    } cases[] = {
        {UP, 0, 3, 2, 4, 3, 1, false},
        {DOWN | RIGHT, 0, 3, 4, 4, 3, 1, false},  // the first matching direction acts alone
        {RIGHT, CROSS, 3, 3, 5, 3, 1, false},
        {LEFT, 0, 3, 3, 3, 3, 1, false},
        {0, CROSS, 3, 3, 4, 4, 2, true},
        {0, CROSS, 8, 8, 1, 4, 2, true},   // the vibration row leaves too
        {0, CROSS, 10, 10, 0, 4, 2, true},  // and the exit row
        {0, CROSS | CIRCLE, 10, 10, 0, 4, 2, true},
        {0, 0, 3, 3, 4, 3, 0, false},
    };
    for (const Case& c : cases) {
        s = screen();
        st<s32>(ctx(), s + 52, 3);
        st<s16>(ctx(), s + 36, c.row);
        // A choice c stands for action 6 - c. The set must pass the required-action check, or a
        // confirm would open the message in state 5 instead of fading out. Row 3 starts at 4,
        // which leaves room to step either way.
        const s16 choices[8] = {0, 5, 4, 4, 2, 1, 3, 0};  // actions 6, 1, 2, 2, 4, 5, 3, 6: all required ones
        for (u32 i = 0; i < 8; ++i) st<s16>(ctx(), row_of(s, i) + 4, choices[i]);
        st<s16>(ctx(), row_of(s, 8) + 4, 1);
        // This equals the vibration row's choice, so the vibration handling sees no change and the
        // cases on row 8 add no pad calls.
        st<s16>(ctx(), s + 70, 1);
        held = c.held;
        pressed = c.pressed;
        g_calls.clear();
        run(ctx(), func_002C6D10, s);
        EXPECT_EQ(ld<s16>(ctx(), s + 36), c.row_after) << c.held << " " << c.pressed << " " << c.row;
        EXPECT_EQ(ld<s16>(ctx(), row_of(s, (u32)c.row) + 4), c.choice_after) << c.held << " " << c.pressed << " " << c.row;
        EXPECT_EQ(ld<s32>(ctx(), s + 52), c.state) << c.held << " " << c.pressed << " " << c.row;
        auto sounds = calls_to(k_sound);
        ASSERT_EQ(sounds.size(), c.sound ? 1u : 0u);
        if (c.sound) { EXPECT_EQ(sounds[0].a[1], c.sound); }
        EXPECT_EQ(calls_on(k_page_slot + 32, s), c.accepted ? 1u : 0u);
        // Leaving puts out all eight highlights and the selection of the row the cursor was on; 1
        // in hide_calls means hidden and 0 shown.
        if (c.state == 4) {
            for (u32 k = 0; k < 8; ++k) EXPECT_EQ(hide_calls(highlight(s, k)), std::vector<u32>{1}) << k;
            EXPECT_EQ(hide_calls(ld<u32>(ctx(), row_of(s, (u32)c.row) + 20)), std::vector<u32>{1});
        }
        // Rows 8 to 10 have no highlight, so the check is limited to moves that end on rows 0 to
        // 7.
        if (c.row_after != c.row && c.row_after < 8) { EXPECT_EQ(hide_calls(highlight(s, (u32)c.row_after)), std::vector<u32>{0}); }
    }
}

TEST_F(ConfigStatesTest, CrossOnTheDefaultsRowResetsOnlyThatPlayer) {
    st<s32>(ctx(), s + 52, 3);
    st<s32>(ctx(), s + 48, 1);
    st<s16>(ctx(), s + 36, 9);
    // The 18 words cover both players' entries, vibration included, so a reset that reached the
    // wrong player would replace a 6 in player 1's entry.
    for (u32 i = 0; i < 18; ++i) st<s32>(ctx(), R + 28 + 4 * i, 6);
    pressed = CROSS;
    run(ctx(), func_002C6D10, s);
    const s32 defaults[8] = {1, 2, 3, 4, 5, 0, 6, 0};
    for (u32 i = 0; i < 8; ++i) {
        EXPECT_EQ(ld<s32>(ctx(), R + 64 + 4 * i), defaults[i]) << i;
        EXPECT_EQ(ld<s32>(ctx(), R + 28 + 4 * i), 6) << i;  // player 1 keeps their entry
        // The rows are loaded again from the reset entry: action 1 shows as choice 5, action 6 as
        // choice 0 and no action as choice 6.
        EXPECT_EQ(ld<s16>(ctx(), row_of(s, i) + 4), 6 - defaults[i]) << i;
    }
    EXPECT_EQ(ld<s32>(ctx(), R + 96), 0);
    EXPECT_EQ(ld<s16>(ctx(), s + 70), 1);  // vibration off shows as choice 1
    EXPECT_EQ(ld<s32>(ctx(), s + 52), 3);
    ASSERT_EQ(calls_to(k_sound).size(), 1u);
    EXPECT_EQ(first_call(k_sound).a[1], 2u);
}

TEST_F(ConfigStatesTest, CircleRestoresTheWholeRecordFromTheBackup) {
    st<s32>(ctx(), s + 52, 3);
    st<s16>(ctx(), s + 36, 2);
    // The two fills differ in all 100 bytes, so the check below proves that the whole record is
    // copied back, both players' entries included. The copy is done in the frame of the press,
    // before the fade-out has run.
    memset(g_ram + owner + 128, 0x5A, 100);
    memset(g_ram + R, 0x33, 100);
    on(k_vib_running, [](GuestContext*) { return 1u; });
    pressed = CIRCLE;
    run(ctx(), func_002C6D10, s);
    for (u32 i = 0; i < 100; ++i) ASSERT_EQ(ld<u8>(ctx(), R + i), 0x5Au) << i;
    EXPECT_EQ(ld<s32>(ctx(), s + 52), 4);
    EXPECT_EQ(calls_on(k_page_slot + 32, s), 0u);
    EXPECT_EQ(calls_to(k_vib_stop).size(), 1u);  // the running vibration is stopped on leaving
    EXPECT_EQ(first_call(k_vib_stop).a[0], 0x00910000u);
    ASSERT_EQ(calls_to(k_sound).size(), 1u);
    EXPECT_EQ(first_call(k_sound).a[1], 3u);
}

TEST_F(ConfigStatesTest, ConfirmWithAMissingActionOpensTheMessage) {
    st<s32>(ctx(), s + 52, 3);
    st<s16>(ctx(), s + 36, 10);
    // A stale 9 is planted in the message window's step counter to show that opening the message
    // sets it back to 0, the step that builds the window.
    st<u16>(ctx(), s + 72, 9);
    for (u32 i = 0; i < 8; ++i) st<s16>(ctx(), row_of(s, i) + 4, 0);  // action 6 everywhere
    pressed = CROSS;
    run(ctx(), func_002C6D10, s);
    EXPECT_EQ(ld<s32>(ctx(), s + 52), 5);
    EXPECT_EQ(ld<u16>(ctx(), s + 72), 0u);
    EXPECT_EQ(calls_on(k_page_slot + 32, s), 0u);
    EXPECT_TRUE(calls_to(k_root_slot + 28).empty());  // the panel stays as it is
}

// Choice 0 is on and stores 1; choice 1 is off and stores 0. The pad is started only if it is not
// already running and stopped only if it is. The choice last acted on is kept at s + 70, so an
// unchanged row does nothing.
TEST_F(ConfigStatesTest, VibrationRowStartsAndStopsThePad) {
    struct Case {
        s16 choice, seen;
        u32 running;
        s32 word;
        bool starts, stops;
    } cases[] = {
        {0, 1, 0, 1, true, false}, {0, 1, 1, 1, false, false}, {1, 0, 1, 0, false, true},
        {1, 0, 0, 0, false, false}, {1, 1, 1, 7, false, false},  // unchanged: nothing happens
    };
    for (const Case& c : cases) {
        s = screen();
        st<s32>(ctx(), s + 52, 3);
        st<s32>(ctx(), s + 48, 1);
        st<s16>(ctx(), s + 36, 8);
        st<s16>(ctx(), row_of(s, 8) + 4, c.choice);
        st<s16>(ctx(), s + 70, c.seen);
        // The 7 is a value that neither choice stores, so the last case can show that the word was
        // left alone.
        st<s32>(ctx(), R + 96, 7);
        on(k_vib_running, [c](GuestContext*) { return c.running; });
        g_calls.clear();
        run(ctx(), func_002C6D10, s);
        EXPECT_EQ(ld<s32>(ctx(), R + 96), c.word);
        EXPECT_EQ(ld<s16>(ctx(), s + 70), c.choice);
        auto starts = calls_to(k_vibrate);
        ASSERT_EQ(starts.size(), c.starts ? 1u : 0u);
        if (c.starts) {
            EXPECT_EQ(starts[0].a[0], 0x00910000u + 228);
            EXPECT_FLOAT_EQ(starts[0].f12, 5.0f);
        }
        EXPECT_EQ(calls_to(k_vib_stop).size(), c.stops ? 1u : 0u);
    }
}

// The counter at s + 72 drives the window over several frames: 0 builds it, 1 waits until it is
// shown, and 2 waits until it is gone. The window is then deleted and editing, state 3, goes on.
TEST_F(ConfigStatesTest, MessageWindowIsBuiltShownAndDeleted) {
    st<s32>(ctx(), s + 52, 5);
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), 0x004B2780 + 4 * i, 10.0f + i);
    st_f(ctx(), 0x004B276C, 96.0f);
    on(0x002BF950, [](GuestContext* g) {
        ret_f(g, 512.0f);
        return 0u;
    });
    // The fake constructor must store the label method table at +768, because the later steps call
    // the window's methods through it and the test counts those calls.
    on(0x002BB8B0, [](GuestContext* g) {
        st<u32>(g, arg<0>(g) + 768, k_label_vt);
        return arg<0>(g);
    });
    on(0x002BAF40, fe_window_offset_pair);
    // The width comes from the faked call, 512, and the height from the global word set above, 96.
    // The four position floats are 10 to 13, so checking the first and last shows that the whole
    // group was passed in order.
    on(0x002BB420, [](GuestContext* g) {  // the position and size are read at the call
        EXPECT_FLOAT_EQ(ld_f(g, arg<1>(g)), 10.0f);
        EXPECT_FLOAT_EQ(ld_f(g, arg<1>(g) + 12), 13.0f);
        EXPECT_FLOAT_EQ(ld_f(g, arg<2>(g)), 512.0f);
        EXPECT_FLOAT_EQ(ld_f(g, arg<2>(g) + 4), 96.0f);
        return 0u;
    });
    run(ctx(), func_002C68C0, s);
    u32 win = ld<u32>(ctx(), s + 76);
    ASSERT_NE(win, 0u);
    EXPECT_EQ(calls_to(0x00100670).back().a[0], 976u);
    EXPECT_EQ(first_call(0x002BB8B0).a[1], 1u);
    auto build = calls_to(0x002BB420);
    ASSERT_EQ(build.size(), 1u);
    EXPECT_EQ(build[0].a[3], 1u);
    EXPECT_EQ(build[0].a[4], 0x00E00000u + 0x1F00);   // the style entry
    EXPECT_EQ(build[0].a[5], 0x00123400u + 0x200);    // the variant's entry of the menu texts
    EXPECT_EQ(first_call(0x00145EF0).a[0], win + 16);
    EXPECT_EQ(first_call(0x00145EF0).a[1], 6u);
    EXPECT_EQ(first_call(k_label_slot + 180).a[1], 61u);
    EXPECT_EQ(calls_to(k_label_slot + 372).size(), 1u);
    u32 pair = ld<u32>(ctx(), win + 940);  // the floats go into the pair, not over its address
    ASSERT_NE(pair, 0u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), pair), 32.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), pair + 4), 32.0f);
    EXPECT_EQ(ld<u16>(ctx(), s + 72), 1u);

    // Byte 504 of the window is what step 1 waits on. While it is 0 the counter stays at 1; once
    // it is set, the counter moves to 2 and slot 376 is called once.
    st<u8>(ctx(), win + 504, 0);
    run(ctx(), func_002C68C0, s);
    EXPECT_EQ(ld<u16>(ctx(), s + 72), 1u);  // not yet shown
    st<u8>(ctx(), win + 504, 1);
    run(ctx(), func_002C68C0, s);
    EXPECT_EQ(ld<u16>(ctx(), s + 72), 2u);
    EXPECT_EQ(calls_to(k_label_slot + 376).size(), 1u);

    u32 gone = 0;
    on(k_label_slot + 364, [&gone](GuestContext*) { return gone; });
    run(ctx(), func_002C68C0, s);
    EXPECT_EQ(ld<s32>(ctx(), s + 52), 5);
    gone = 1;
    run(ctx(), func_002C68C0, s);
    EXPECT_EQ(ld<s32>(ctx(), s + 52), 3);
    // The pointer is cleared along with the delete, so the screen's release, which also deletes a
    // window found at s + 76, does not delete it twice.
    EXPECT_EQ(ld<u32>(ctx(), s + 76), 0u);
    EXPECT_EQ(calls_on(k_label_slot + 156, win), 1u);
}

}  // namespace
}  // namespace fe_test
