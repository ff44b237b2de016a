// The button-configuration screen object: rows to and from the options record (with action words
// the table lacks), the required-action check, fading, readiness, release and the update.
#include "tests/guest/menu_screens/config_screen_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002C65C0);
GUEST_DECLARE2(func_002C6760, 0x002C6760, 0x002C9800);
GUEST_DECLARE2(func_002C6B90, 0x002C6B90, 0x002C9C30);
GUEST_DECLARE2(func_002C7800, 0x002C7800, 0x002CA8C0);
GUEST_DECLARE_EU(func_002C7970);
GUEST_DECLARE2(func_002C7BC0, 0x002C7BC0, 0x002CAC80);
GUEST_DECLARE_EU(func_002C7D80);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 R = OptionsRecord::address;
using ConfigScreenTest = ConfigScreenFixture;

u32 action_word(u32 player, u32 i) { return R + 28 + 36 * player + 4 * i; }
u32 vibration_word(u32 player) { return R + 60 + 36 * player; }

TEST_F(ConfigScreenTest, RowsFollowTheControllerEntryAndGoBack) {
    struct Case {
        u32 player;
        s32 actions[8];
        s32 vibration;
        s16 cursors[8];
        s16 vibration_cursor;
        s32 stored_vibration;
    } cases[] = {
        {0, {1, 2, 3, 4, 5, 0, 6, 0}, 1, {5, 4, 3, 2, 1, 6, 0, 6}, 0, 1},  // the defaults
        {1, {6, 6, 0, 1, 2, 3, 4, 5}, 2, {0, 0, 6, 5, 4, 3, 2, 1}, 1, 0},  // vibration 2 shows off and stores 0
        // codes the table lacks (from the card): each button's default action, CROSS's 2, R1's 5, L2's 0
        {0, {1, 99, 3, 4, -1, 0, 6, 0x7FFFFFFF}, 0, {5, 4, 3, 2, 1, 6, 0, 6}, 1, 0},
    };
    for (const Case& c : cases) {
        u32 s = screen();
        st<s32>(ctx(), s + 48, (s32)c.player);
        for (u32 i = 0; i < 8; ++i) st<s32>(ctx(), action_word(c.player, i), c.actions[i]);
        st<s32>(ctx(), vibration_word(c.player), c.vibration);
        st<u32>(ctx(), action_word(1 - c.player, 0), 0xABCD);
        g_calls.clear();
        run(ctx(), func_002C6760, s);
        auto texts = calls_to(k_label_text);
        ASSERT_EQ(texts.size(), 9u);
        for (u32 i = 0; i < 8; ++i) {
            EXPECT_EQ(ld<s16>(ctx(), row_of(s, i) + 4), c.cursors[i]) << i;
            EXPECT_EQ(texts[i].a[0], ld<u32>(ctx(), row_of(s, i) + 28));
            EXPECT_EQ(texts[i].a[1], 100u + (u32)c.cursors[i]) << i;
        }
        EXPECT_EQ(ld<s16>(ctx(), row_of(s, 8) + 4), c.vibration_cursor);
        EXPECT_EQ(texts[8].a[1], 100u + (u32)c.vibration_cursor);
        EXPECT_EQ(calls_to(k_label_show).size(), 9u);

        for (u32 i = 0; i < 8; ++i) st<s32>(ctx(), action_word(c.player, i), -1);
        run(ctx(), func_002C65C0, s);
        for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<s32>(ctx(), action_word(c.player, i)), 6 - c.cursors[i]) << i;
        EXPECT_EQ(ld<s32>(ctx(), vibration_word(c.player)), c.stored_vibration);
        EXPECT_EQ(ld<u32>(ctx(), action_word(1 - c.player, 0)), 0xABCDu);  // the other player's entry stays
    }
}

TEST_F(ConfigScreenTest, EveryRequiredActionMustBeOnSomeButton) {
    struct Case {
        s16 cursors[8];
        u32 result;
    } cases[] = {
        {{5, 4, 3, 2, 1, 0, 6, 6}, 1},  // actions 1 to 6, two buttons on none
        {{5, 5, 4, 3, 2, 1, 6, 6}, 0},  // action 1 twice counts once: 6 is missing
        {{6, 6, 6, 6, 6, 6, 6, 0}, 0},  // only action 6
        {{0, 1, 2, 3, 4, 5, 5, 5}, 1},
    };
    for (const Case& c : cases) {
        u32 s = screen();
        for (u32 i = 0; i < 8; ++i) st<s16>(ctx(), row_of(s, i) + 4, c.cursors[i]);
        EXPECT_EQ(run(ctx(), func_002C6B90, s), c.result);
    }
}

TEST_F(ConfigScreenTest, OpacityFadesThePanelButNotSelectionsAndHighlights) {
    u32 s = screen();
    st<u32>(ctx(), row_of(s, 10) + 28, 0);  // a row without label: its frame and nothing else of the list
    st<u32>(ctx(), row_of(s, 10) + 16, element(0, 0, 0, 8, 8));
    run(ctx(), func_002C7BC0, s, 0.25f);
    auto faded = [&](u32 e) { return ld_f(ctx(), e + 204) == 0.25f; };
    EXPECT_FLOAT_EQ(ld_f(ctx(), s + 56), 0.25f);
    EXPECT_TRUE(faded(ld<u32>(ctx(), ld<u32>(ctx(), s + 24))));
    u32 title = ld<u32>(ctx(), s + 28);
    EXPECT_TRUE(faded(ld<u32>(ctx(), title)));
    EXPECT_FLOAT_EQ(ld_f(ctx(), ld<u32>(ctx(), title + 4) + 220), 0.25f);  // the caption's part
    for (u32 k = 0; k < 11; ++k) {
        u32 r = row_of(s, k);
        EXPECT_TRUE(faded(ld<u32>(ctx(), r + 12))) << k;
        EXPECT_FALSE(faded(ld<u32>(ctx(), r + 20))) << k;
        if (k < 10) { EXPECT_FLOAT_EQ(ld_f(ctx(), ld<u32>(ctx(), r + 28) + 220), 0.25f) << k; }
        u32 arrows = ld<u32>(ctx(), r + 24);
        if (arrows != 0) {
            EXPECT_TRUE(faded(arrows)) << k;
            EXPECT_TRUE(faded(arrows + 384)) << k;
            EXPECT_EQ(calls_on(k_el_slot + 36, arrows + 384), 1u);
        }
    }
    EXPECT_FALSE(faded(ld<u32>(ctx(), row_of(s, 10) + 16)));  // the list stops at the missing label
    for (u32 k = 0; k < 8; ++k) EXPECT_FALSE(faded(highlight(s, k))) << k;
}

TEST_F(ConfigScreenTest, ReadyAsksEveryPartAndStopsAtTheFirstNo) {
    u32 s = screen();
    for (u32 answer : {1u, 0x100u}) {  // the widget's answer counts in its low byte
        g_calls.clear();
        on(k_root_slot + 24, [](GuestContext*) { return 1u; });
        on(k_el_slot + 132, [](GuestContext*) { return 1u; });
        on(k_widget_slot + 120, [answer](GuestContext*) { return answer; });
        EXPECT_EQ(run(ctx(), func_002C7970, s), answer & 0xFF);
        // Selection, both arrows, frame per row with arrows; selection and frame without; 8 highlights,
        // the pad picture and the title.
        EXPECT_EQ(calls_to(k_root_slot + 24).size(), 9u * 4 + 2u * 2 + 8 + 2);
        EXPECT_EQ(calls_to(k_el_slot + 132).size(), 12u);
    }
    st<u32>(ctx(), s + 4, 0);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_002C7970, s), 1u);
    EXPECT_TRUE(calls_to(k_widget_slot + 120).empty());

    u32 stop = ld<u32>(ctx(), highlight(s, 5) + 12);
    on(k_root_slot + 24, [stop](GuestContext* g) { return arg<0>(g) == stop ? 0u : 1u; });
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_002C7970, s), 0u);
    EXPECT_EQ(calls_to(k_root_slot + 24).back().a[0], stop);
    EXPECT_EQ(calls_to(k_el_slot + 132).size(), 11u);  // the caption was never asked
}

TEST_F(ConfigScreenTest, ReleaseDeletesThePartsAndLeavesTheWidget) {
    u32 s = screen();
    u32 pad = ld<u32>(ctx(), s + 24), title = ld<u32>(ctx(), s + 28), rows = ld<u32>(ctx(), s + 20);
    u32 pic = ld<u32>(ctx(), pad), face = ld<u32>(ctx(), pad + 4), shoulder = ld<u32>(ctx(), pad + 8);
    u32 title_el = ld<u32>(ctx(), title), caption = ld<u32>(ctx(), title + 4), message = label();
    st<u32>(ctx(), s + 76, message);
    g_calls.clear();
    run(ctx(), func_002C7D80, s);
    std::vector<std::pair<u32, u32>> want = {
        {k_el_slot + 8, pic},       {0x001022C0, face},          {0x001022C0, shoulder}, {0x001004B0, pad},
        {k_el_slot + 8, title_el},  {k_label_slot + 156, caption}, {0x001004B0, title},  {0x001022C0, rows},
        {k_label_slot + 156, message}};
    ASSERT_EQ(g_calls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(g_calls[i].address, want[i].first) << i;
        EXPECT_EQ(g_calls[i].a[0], want[i].second) << i;
    }
    EXPECT_EQ(g_calls[1].a[1], 0x0014E280u);
    EXPECT_EQ(g_calls[7].a[1], 0x002C7EA0u);
    for (u32 off : {20u, 24u, 28u, 44u, 76u}) EXPECT_EQ(ld<u32>(ctx(), s + off), 0u) << off;
    EXPECT_EQ(ld<u32>(ctx(), s + 4), widget);

    g_calls.clear();
    run(ctx(), func_002C7D80, s);  // nothing left: only the rows' array delete, which ignores 0
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].a[0], 0u);
}

TEST_F(ConfigScreenTest, UpdateRunsTheStateThenTheParts) {
    st_f(ctx(), default_draw_step, 1.0f);
    st_f(ctx(), 0x004A9088, 0.125f);
    struct Case {
        s32 state;
        u16 widget_state;
        bool parts;
    } cases[] = {{0, 3, false}, {2, 3, true}, {2, 1, true}, {7, 3, true}};
    for (const Case& c : cases) {
        u32 s = screen();
        st<s32>(ctx(), s + 52, c.state);
        st<u16>(ctx(), widget + 104, c.widget_state);
        g_calls.clear();
        run(ctx(), func_002C7800, s);
        EXPECT_EQ(ld<u8>(ctx(), widget + 167), c.widget_state == 3 ? 1u : 0u);
        EXPECT_FLOAT_EQ(ld_f(ctx(), s + 56), c.state == 2 ? 0.125f : 0.0f);  // the fade-in ran
        EXPECT_EQ(calls_to(k_label_slot + 184).size(), c.parts ? 12u : 0u) << c.state;  // 11 rows and the caption
        if (c.parts) {
            for (u32 k = 0; k < 8; ++k) EXPECT_EQ(calls_on(k_el_slot + 36, highlight(s, k)), 1u) << k;
        }
    }
}

// The Japanese update runs the Japanese fade-out (its own frame step and rate) and then the rows'
// update, which has no Japanese record.
TEST_F(ConfigScreenTest, TheJapaneseUpdateRunsItsFadeOutThenStopsAtTheRows) {
    fake({0x001638D0});  // the Japanese colour alpha
    select(1);
    st_f(ctx(), 0x0052A890, 1.0f);
    st_f(ctx(), 0x004AF8A8, 0.125f);
    u32 s = screen();
    st<s32>(ctx(), s + 52, 4);
    st_f(ctx(), s + 56, 0.5f);
    st<u16>(ctx(), widget + 104, 3);
    EXPECT_DEATH(run(ctx(), func_002C7800, s), "call to func_002C8B90, which is not built for the Japanese release");
    st<s32>(ctx(), s + 52, 0);  // a closed page: only the widget's byte
    run(ctx(), func_002C7800, s);
    EXPECT_EQ(ld<u8>(ctx(), widget + 167), 1u);
}

}  // namespace
}  // namespace fe_test
