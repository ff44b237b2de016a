// The Japanese button-configuration screen's modes on fake pads and fake row functions: circle
// chooses and cross backs out, and a cancelled edit keeps its values until the fade-out ends. The
// rows' load and the assignment check run at their Japanese addresses up to the action code table,
// whose Japanese place is not known, and the player menu's rebuild starts with a text list look-up
// that has no Japanese record: the modes are tested up to those stops.
#include "tests/guest/menu_screens/config_screen_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002C6C90, 0x002C6C90, 0x002C9D30);
GUEST_DECLARE2(func_002C6D10, 0x002C6D10, 0x002C9E40);
GUEST_DECLARE2(func_002C72C0, 0x002C72C0, 0x002CA380);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 R = 0x00540B94;  // the Japanese options record
constexpr u32 k_pad = 0x00138DE0, k_pressed = 0x0013E200, k_keys = 0x0013E1A0, k_port = 0x0013E2C0,
              k_vib_running = 0x0013E930, k_vib_stop = 0x0013E830, k_vibrate = 0x0013EA40, k_text = 0x00144C60,
              k_text_show = 0x001432E0, k_sound_jp = 0x001B7420, k_up = 0x00226D40, k_down = 0x00226DE0;
constexpr u32 k_alpha_jp = 0x001638D0, k_widget_ctor = 0x00228490;
// Where the rows' load (0x2C9800) and the assignment check (0x2C9C30) stop.
const std::string k_stops_at_codes =
    testing_support::unknown_japanese_datum("the button rows' action codes", 0x004B2810);
constexpr u32 UP = 0x10, RIGHT = 0x20, DOWN = 0x40, LEFT = 0x80, CIRCLE = 0x2000, CROSS = 0x4000;

class ConfigStatesJpTest : public ConfigScreenFixture {
protected:
    void SetUp() override {
        ConfigScreenFixture::SetUp();
        select(1);
        fake({k_pad, k_pressed, k_keys, k_port, k_vib_running, k_vib_stop, k_vibrate, k_text, k_text_show, k_sound_jp, k_up,
              k_down, k_alpha_jp, k_widget_ctor});
        on(k_pad, [](GuestContext*) { return 0x00900000u; });
        on(k_port, [](GuestContext* g) { return 0x00910000u + 228 * arg<1>(g); });
        on(k_pressed, [this](GuestContext*) { return pressed; });
        on(k_keys, [this](GuestContext*) { return keys; });
        on(k_up, [](GuestContext* g) {
            st<s16>(g, arg<0>(g) + 4, (s16)(ld<s16>(g, arg<0>(g) + 4) - 1));
            return 1u;
        });
        on(k_down, [](GuestContext* g) {
            st<s16>(g, arg<0>(g) + 4, (s16)(ld<s16>(g, arg<0>(g) + 4) + 1));
            return 1u;
        });
        s = screen();
    }
    u32 pressed = 0, keys = 0, s = 0;
};

TEST_F(ConfigStatesJpTest, PlayerMenuChoosesWithCircleAndBacksOutWithCross) {
    struct Case {
        u16 widget_state, item;
        u32 pressed;
        u8 chosen;
        bool owner_told;
    } cases[] = {
        {3, 0, CIRCLE, 1, true}, {4, 1, CIRCLE, 1, true}, {3, 2, CIRCLE, 1, false},  // the exit row: the owner is not told
        {3, 0, CROSS, 1, false}, {2, 0, CIRCLE, 0, false}, {3, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        st<u8>(ctx(), s + 68, 0);
        st<u16>(ctx(), widget + 104, c.widget_state);
        st<u16>(ctx(), widget + 172, c.item);
        pressed = c.pressed;
        on(k_widget_slot + 156, [](GuestContext* g) {
            ret_f(g, 0.5f);
            return 0u;
        });
        g_calls.clear();
        run(ctx(), func_002C72C0, s);
        EXPECT_EQ(ld<u8>(ctx(), s + 68), c.chosen) << c.item << " " << c.pressed;
        auto told = calls_to(k_label_slot + 376);
        ASSERT_EQ(told.size(), c.owner_told ? 1u : 0u) << c.item << " " << c.pressed;
        if (c.owner_told) {
            EXPECT_EQ(told[0].a[0], ld<u32>(ctx(), owner + 92));
            EXPECT_EQ(told[0].a[1], c.pressed);  // the feedback is given the buttons
        }
        EXPECT_FLOAT_EQ(ld_f(ctx(), s + 60), 0.5f);
        EXPECT_EQ(ld<s32>(ctx(), s + 52), 1);
    }
}

TEST_F(ConfigStatesJpTest, ChosenPlayerIsHeldBackUntilTheOwnerIsReadyThenStartsTheEdit) {
    st<u8>(ctx(), s + 68, 1);
    st<u8>(ctx(), s + 69, 1);  // the last edit was cancelled
    st<s16>(ctx(), widget + 184, 1);
    st<u16>(ctx(), 0x00506B0C, 77);  // player 2's title text
    st<s16>(ctx(), s + 36, 5);
    st<u32>(ctx(), ld<u32>(ctx(), s + 24) + 12, 2);  // highlight 2 was lit
    for (u32 i = 0; i < 100; ++i) st<u8>(ctx(), R + i, (u8)(i + 1));
    on(k_widget_slot + 120, [](GuestContext*) { return 1u; });
    u32 ready = 0;
    on(k_label_slot + 364, [&ready](GuestContext*) { return ready; });
    for (int frame = 0; frame < 2; ++frame) {
        run(ctx(), func_002C72C0, s);
        EXPECT_EQ(ld<s32>(ctx(), s + 52), 1);
        EXPECT_EQ(ld<s16>(ctx(), s + 36), 5);
        EXPECT_TRUE(calls_to(k_text).empty());
    }

    ready = 1;  // the title takes player 2's text, then the rows' load is called
    EXPECT_DEATH(run(ctx(), func_002C72C0, s), k_stops_at_codes);
}

TEST_F(ConfigStatesJpTest, EditingTakesTheFirstInputAndLeavesWithItsOwnButtons) {
    struct Case {
        u32 keys, pressed;
        s16 row, row_after, choice_after;  // the choice of the row the case started on
        s32 state;
        u32 sound;
        u8 restore;
        bool checks;  // a confirm asks the assignment check, which the Japanese program lacks
    } cases[] = {
        {UP | DOWN, 0, 3, 2, 4, 3, 1, 7, false},
        {DOWN | RIGHT, CIRCLE, 3, 4, 4, 3, 1, 7, false},
        {RIGHT, CROSS, 3, 3, 5, 3, 1, 7, false},
        {LEFT, 0, 3, 3, 3, 3, 1, 7, false},
        {0, CIRCLE, 3, 3, 4, 4, 2, 0, true},
        {0, CIRCLE | CROSS, 10, 10, 0, 4, 2, 0, true},  // circle acts first
        {0, CROSS, 3, 3, 4, 4, 3, 1, false},
        {0, 0, 3, 3, 4, 3, 0, 7, false},
    };
    for (const Case& c : cases) {
        s = screen();
        st<s32>(ctx(), s + 52, 3);
        st<s16>(ctx(), s + 36, c.row);
        st<u16>(ctx(), s + 72, 9);
        st<u8>(ctx(), s + 69, 7);
        for (u32 i = 0; i < 8; ++i) st<s16>(ctx(), row_of(s, i) + 4, 4);
        st<s16>(ctx(), row_of(s, 8) + 4, 1);
        st<s16>(ctx(), s + 70, 1);
        memset(g_ram + R, 0x33, 100);
        memset(g_ram + owner + 128, 0x5A, 100);
        keys = c.keys;
        pressed = c.pressed;
        g_calls.clear();
        if (c.checks) {
            EXPECT_DEATH(run(ctx(), func_002C6D10, s), k_stops_at_codes);
            continue;
        }
        run(ctx(), func_002C6D10, s);
        EXPECT_EQ(ld<s16>(ctx(), s + 36), c.row_after) << c.keys << " " << c.pressed;
        EXPECT_EQ(ld<s16>(ctx(), row_of(s, (u32)c.row) + 4), c.choice_after) << c.keys << " " << c.pressed;
        EXPECT_EQ(ld<s32>(ctx(), s + 52), c.state) << c.keys << " " << c.pressed;
        EXPECT_EQ(ld<u8>(ctx(), s + 69), c.restore) << c.keys << " " << c.pressed;
        auto sounds = calls_to(k_sound_jp);
        ASSERT_EQ(sounds.size(), c.sound ? 1u : 0u) << c.keys << " " << c.pressed;
        if (c.sound) {
            EXPECT_EQ(sounds[0].a[0], 0x00777000u);
            EXPECT_EQ(sounds[0].a[1], c.sound);
            EXPECT_EQ(sounds[0].a[2], 127u);
            EXPECT_EQ(sounds[0].a[3], 64u);
        }
        EXPECT_TRUE(calls_on(k_page_slot + 32, s) == 0);  // a cancel commits nothing
        if (c.state == 4) {
            for (u32 k = 0; k < 8; ++k) EXPECT_EQ(hide_calls(highlight(s, k)), std::vector<u32>{1}) << k;
            EXPECT_EQ(hide_calls(ld<u32>(ctx(), row_of(s, (u32)c.row) + 20)), std::vector<u32>{1});
        }
        // The edited values stay in the record; nothing is put back yet.
        for (u32 i = 0; i < 100; ++i) ASSERT_EQ(ld<u8>(ctx(), R + i), 0x33u) << i;
    }
}

TEST_F(ConfigStatesJpTest, CircleOnTheDefaultsRowResetsThePlayerAndReloadsTheRows) {
    st<s32>(ctx(), s + 52, 3);
    st<s32>(ctx(), s + 48, 1);
    st<s16>(ctx(), s + 36, 9);
    st<s16>(ctx(), s + 70, 1);
    pressed = CIRCLE;  // the player's entry is reset, then the rows' load is called
    EXPECT_DEATH(run(ctx(), func_002C6D10, s), k_stops_at_codes);
}

TEST_F(ConfigStatesJpTest, CancelledEditKeepsItsValuesWhileTheFadeRuns) {
    st_f(ctx(), 0x0052A890, 2.0f);  // frame time step
    st_f(ctx(), 0x004AF8A8, 0.1f);  // fade rate
    for (u8 pending : {1, 0}) {
        s = screen();
        st<s32>(ctx(), s + 52, 4);
        st<u8>(ctx(), s + 68, 1);
        st<u8>(ctx(), s + 69, pending);
        st_f(ctx(), s + 56, 0.5f);
        memset(g_ram + R, 0x33, 100);
        memset(g_ram + owner + 128, 0x5A, 100);
        g_calls.clear();
        run(ctx(), func_002C6C90, s);  // 0.5 to 0.3: still fading
        EXPECT_FLOAT_EQ(ld_f(ctx(), s + 56), 0.3f);
        ASSERT_FALSE(calls_to(k_alpha_jp).empty());  // the page's parts take the level
        EXPECT_FLOAT_EQ(first_call(k_alpha_jp).f12, 0.3f);
        EXPECT_EQ(ld<s32>(ctx(), s + 52), 4);
        EXPECT_EQ(ld<u8>(ctx(), R), 0x33u);
        EXPECT_EQ(ld<u8>(ctx(), s + 69), pending);
    }
    // At 0 the player menu is built again before anything is put back: its first text look-up
    // has no Japanese record.
    st_f(ctx(), s + 56, 0.1f);
    EXPECT_DEATH(run(ctx(), func_002C6C90, s), "call to func_002C6520, which is not built for the Japanese release");
}

TEST_F(ConfigStatesJpTest, VibrationRowTriesThePadThroughTheJapaneseFlagWord) {
    constexpr u32 flag = 0x00540BD0 + 36;  // player 2's
    st<s32>(ctx(), s + 52, 3);
    st<s32>(ctx(), s + 48, 1);
    st<s16>(ctx(), s + 36, 8);
    st<s16>(ctx(), s + 70, 1);
    u32 running = 0;
    on(k_vib_running, [&running](GuestContext*) { return running; });
    st<s16>(ctx(), row_of(s, 8) + 4, 0);  // switched on: the pad vibrates for 5.0
    run(ctx(), func_002C6D10, s);
    EXPECT_EQ(ld<s32>(ctx(), flag), 1);
    ASSERT_EQ(calls_to(k_vibrate).size(), 1u);
    EXPECT_EQ(first_call(k_vibrate).a[0], 0x00910000u + 228);
    EXPECT_FLOAT_EQ(first_call(k_vibrate).f12, 5.0f);
    running = 1;
    st<s16>(ctx(), row_of(s, 8) + 4, 1);  // switched off while it runs: stopped
    run(ctx(), func_002C6D10, s);
    EXPECT_EQ(ld<s32>(ctx(), flag), 0);
    EXPECT_EQ(calls_to(k_vib_stop).size(), 1u);
    EXPECT_EQ(ld<s16>(ctx(), s + 70), 1);
}

TEST_F(ConfigStatesJpTest, MovingOntoARowWithoutAHighlightKeepsTheLitIndex) {
    st<s32>(ctx(), s + 52, 3);
    st<s16>(ctx(), s + 36, 7);
    u32 panel = ld<u32>(ctx(), s + 24);
    st<u32>(ctx(), panel + 12, 7);
    keys = DOWN;
    run(ctx(), func_002C6D10, s);
    EXPECT_EQ(ld<s16>(ctx(), s + 36), 8);
    EXPECT_EQ(hide_calls(highlight(s, 7)), std::vector<u32>{1});
    for (u32 k = 0; k < 7; ++k) EXPECT_TRUE(hide_calls(highlight(s, k)).empty()) << k;
    EXPECT_EQ(ld<u32>(ctx(), panel + 12), 7u);
}

}  // namespace
}  // namespace fe_test
