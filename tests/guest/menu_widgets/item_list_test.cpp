// The item-list widget: construction and clean-up, the cursor moves, and the per-frame update's
// pad handling, highlight placement, item centring and scroll arrows, over fake pads, sounds,
// parts and widget slots.
#include "tests/guest/front_end/fe_fixture.h"
#include "tests/guest/menu_widgets/mw_functions.h"

namespace guest {
GUEST_DECLARE2(func_002265B0, 0x002265B0, 0x00228490);
GUEST_DECLARE_EU(func_00226380);
GUEST_DECLARE2(func_00224F00, 0x00224F00, 0x00226D40);
GUEST_DECLARE2(func_00224FA0, 0x00224FA0, 0x00226DE0);
GUEST_DECLARE_EU(func_00225040);
GUEST_DECLARE_EU(func_00225050);
GUEST_DECLARE_EU(func_00224300);
GUEST_DECLARE_EU(func_00223FD0);
// Only the Japanese release has this function, so a test must select that release before running
// it.
GUEST_DECLARE_JP(func_00226EA0);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_pad_block = 0x00138DE0, k_pressed = 0x0013E020, k_held = 0x0013DFC0, k_list_move = 0x0013BA20,
              k_sound = 0x001B5FF0, k_system = 0x00139590, k_depth = 0x0014E7A0, k_alpha = 0x00162CD0,
              k_position = 0x0014E770, k_array_delete = 0x001022C0, k_free_array = 0x00100430,
              k_curve_dtor = 0x001F1A30;
constexpr u32 k_widget_vt = 0x00007000, k_ws = 0x00020000;
constexpr u32 k_part_vt = 0x00006000, k_part_slots = 0x00030000, k_elem_vt = 0x00006200, k_elem_slots = 0x00031000,
              k_root_vt = 0x00006400, k_root_slots = 0x00032000, k_item_vt = 0x00006600, k_item_slots = 0x00033000;
// Confirm and cancel are looked up in the pressed word, the four directions in the held word, so
// the cases below put each bit in the matching field.
constexpr u32 k_cross = 0x4000, k_circle = 0x2000, k_up = 0x10, k_down = 0x40, k_right = 0x20, k_left = 0x80;

// This mirrors the nine-byte cursor record at the widget's +168: count, rows, cursor and first
// visible row as 16-bit words, then the wrap byte at +8.
struct Cursor {
    s16 count, rows, cursor, first;
    u8 wrap;
};

class ItemListTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_pad_block, k_pressed, k_held, k_list_move, k_sound, k_system, k_depth, k_alpha, k_position,
              k_array_delete, k_free_array, k_curve_dtor});
        table(k_widget_vt, k_ws);
        table(k_part_vt, k_part_slots);
        table(k_elem_vt, k_elem_slots);
        table(k_root_vt, k_root_slots);
        table(k_item_vt, k_item_slots);
        system_ = mem(32);
        st<u32>(ctx(), system_ + 16, 0x00BB0000);
        on(k_system, [this](GuestContext*) { return system_; });
        // The fakes read the members when they are called, so a test can change the pad between
        // two runs without installing them again.
        on(k_pressed, [this](GuestContext*) { return pressed_; });
        on(k_held, [this](GuestContext*) { return held_; });
        st_f(ctx(), 0x0041A4C8, 20.0f);
        pos_ = mem(16);
        extent_ = mem(16);
        margins_ = mem(16);
        pair_ = mem(16);
        const f32 pos[4] = {100.0f, 50.0f, 2.0f, 1.0f};
        for (u32 i = 0; i < 4; ++i) st_f(ctx(), pos_ + 4 * i, pos[i]);
        st_f(ctx(), extent_, 200.0f);
        st_f(ctx(), extent_ + 4, 120.0f);
        st_f(ctx(), margins_, 5.0f);
        st_f(ctx(), margins_ + 4, 10.0f);
        on(k_ws + 132, [this](GuestContext*) { return pos_; });
        on(k_ws + 140, [this](GuestContext*) { return extent_; });
        on(k_ws + 148, [this](GuestContext*) { return margins_; });
        // This 0.75 is the level that the scroll arrows must pass on to their alpha calls.
        on(k_ws + 156, [](GuestContext* c) {
            ret_f(c, 0.75f);
            return 0u;
        });
        // The first argument here is the address for the result and not the widget, so the fake
        // fills it and returns it. The pair 1.0 and 2.0 is added into the highlight's x and y.
        on(k_ws + 172, [](GuestContext* c) {
            st_f(c, arg<0>(c), 1.0f);
            st_f(c, arg<0>(c) + 4, 2.0f);
            return arg<0>(c);
        });
    }
    // A shown list of n items on a frame part, its rows, cursor and window as given.
    u32 list(Cursor c, bool highlight = true) {
        u32 w = mem(200);
        st<u32>(ctx(), w + 56, k_widget_vt);
        // State 3 is the one in which the pad is read, and the selector 1 makes the part at +108
        // the active one. Tests change these two words to see the input or the arrows skipped.
        st<u16>(ctx(), w + 104, 3);
        st<u16>(ctx(), w + 106, 1);
        u32 part = mem(880), picture = mem(64);
        st<u32>(ctx(), part + 36, k_part_vt);
        st<u32>(ctx(), part + 64, k_root_vt);
        st<u32>(ctx(), part + 68, picture);
        // The two elements are the scroll arrows, up at +80 and down at +464. Each needs its own
        // root object at +12, because the show and hide calls go to the root and the test tells
        // the arrows apart by its address. The 8.0 is the arrow's width.
        for (u32 e : {part + 80, part + 464}) {
            st<u32>(ctx(), e + 8, k_elem_vt);
            u32 root = mem(32);
            st<u32>(ctx(), root + 16, k_root_vt);
            st<u32>(ctx(), e + 12, root);
            st_f(ctx(), e + 164, 8.0f);
        }
        st<u32>(ctx(), w + 108, part);
        u32 items = mem(528 * (u32)c.count);
        for (s16 i = 0; i < c.count; ++i) {
            st<u32>(ctx(), items + 528 * i + 8, k_item_vt);
            // The widths grow by one for each item, so each row has its own indent and a mix-up of
            // rows would show.
            st_f(ctx(), items + 528 * i + 456, 10.0f + (f32)i);
        }
        st<u32>(ctx(), w + 140, items);
        st<u16>(ctx(), w + 148, (u16)c.count);
        if (highlight) {
            u32 hl = mem(53888);
            // The 77.0 and the 5 in the last of the 160 pool elements are marks: a restart of the
            // highlight has to clear both, so the checks also see that the clearing loop reaches
            // the end of the pool.
            st_f(ctx(), hl + 20, 77.0f);
            st<u16>(ctx(), hl + 64 + 336 * 159, 5);
            st_f(ctx(), hl + 48, 60.0f);
            st<u32>(ctx(), w + 156, hl);
            st<u8>(ctx(), w + 166, 1);
        }
        u32 curve = mem(96);
        st<u8>(ctx(), curve + 80, 1);  // held, so the step leaves it alone
        st<u8>(ctx(), curve + 81, 1);
        st_f(ctx(), curve + 16, 3.0f);
        st<u32>(ctx(), w + 160, curve);
        st<u8>(ctx(), w + 167, 1);
        set_cursor(w + 168, c);
        // Style 1 moves the cursor itself; the window-style test stores 2 here to send the moves
        // through the list-move call instead.
        st<u16>(ctx(), w + 178, 1);
        // There is one enabled byte for each item in a block of 32, so a list built here can have
        // at most 32 items.
        u32 flags = mem(32);
        for (s16 i = 0; i < c.count; ++i) st<u8>(ctx(), flags + i, 1);
        st<u32>(ctx(), w + 188, flags);
        return w;
    }
    // The record's address is a parameter because the cursor functions work on a bare record,
    // while the widget keeps its own at +168.
    void set_cursor(u32 at, Cursor c) {
        st<s16>(ctx(), at, c.count);
        st<s16>(ctx(), at + 2, c.rows);
        st<s16>(ctx(), at + 4, c.cursor);
        st<s16>(ctx(), at + 6, c.first);
        st<u8>(ctx(), at + 8, c.wrap);
    }
    // The arguments that are the same for each sound are checked here, so the tests compare only
    // the ids: 1 for a move, 2 for confirm, 3 for cancel and 4 for a refused confirm.
    std::vector<u32> sounds() {
        std::vector<u32> out;
        for (const Call& c : calls_to(k_sound)) {
            EXPECT_EQ(c.a[0], 0x00BB0000u);
            EXPECT_EQ(c.a[2], 127u);
            EXPECT_EQ(c.a[3], 64u);
            out.push_back(c.a[1]);
        }
        return out;
    }
    u32 system_ = 0, pos_ = 0, extent_ = 0, margins_ = 0, pair_ = 0;
    u32 pressed_ = 0, held_ = 0;
};

TEST_F(ItemListTest, CursorMovesKeepTheWindowAroundTheCursor) {
    // Wrapping up from 0 lands on 9 with the last full window, 10 - 4 = 6. Down 3 from 8 wraps to
    // 11 - 10 = 1 with the window at 0, and down from 3 to 4 shifts the window by one to 4 - 4 + 1
    // = 1. Up 3 from 2 without wrap stops at 0 and still returns 0, so a zero result does not mean
    // that the cursor stood still.
    struct Case {
        bool up;
        Cursor before;
        s16 step, cursor, first;
        u32 result;
    } cases[] = {
        {true, {10, 4, 0, 0, 1}, 1, 9, 6, 1},  {true, {10, 4, 0, 0, 0}, 1, 0, 0, 0},
        {true, {10, 4, 5, 5, 0}, 1, 4, 4, 1},  {true, {10, 4, 2, 0, 0}, 3, 0, 0, 0},
        {false, {10, 4, 9, 6, 1}, 1, 0, 0, 1}, {false, {10, 4, 9, 6, 0}, 1, 9, 6, 0},
        {false, {10, 4, 3, 0, 0}, 1, 4, 1, 1}, {false, {10, 4, 8, 6, 1}, 3, 1, 0, 1},
    };
    for (const Case& c : cases) {
        u32 r = mem(16);
        set_cursor(r, c.before);
        u32 got = run(ctx(), c.up ? func_00224F00 : func_00224FA0, r, (u32)(s32)c.step);
        SCOPED_TRACE(testing::Message() << c.up << " " << c.before.cursor << " " << (int)c.before.wrap);
        EXPECT_EQ(got, c.result);
        EXPECT_EQ(ld<s16>(ctx(), r + 4), c.cursor);
        EXPECT_EQ(ld<s16>(ctx(), r + 6), c.first);
        // The two small getters read the same record: the row count, which no move changes, and
        // the first row after the move.
        EXPECT_EQ(run(ctx(), func_00225040, r), 4u);
        EXPECT_EQ(run(ctx(), func_00225050, r), (u32)(u16)c.first);
    }
}

TEST_F(ItemListTest, PadInputDecidesMovesAndPlaysTheMenuSounds) {
    // A confirm stores the cursor's index as the decision and a cancel stores -1; -7 means that
    // nothing was written. Confirm wins when both buttons are pressed. The lock holds back the
    // decision and its sound, but a disabled item still plays the refusal. Paging right adds the
    // four rows to cursor and window, 1 to 5 and 0 to 4, and clamps 7 + 4 to 9 with the window at
    // 6. Right and left held together are both applied, 1 to 5 and back, with a single sound.
    struct Case {
        const char* what;
        Cursor before;
        u32 pressed, held;
        u8 confirm_locked, cancel_locked, page_keys, enabled;
        u8 decided;
        s16 decision, cursor, first;
        std::vector<u32> sounds;
    } cases[] = {
        {"confirm", {10, 4, 2, 0, 0}, k_cross, 0, 0, 0, 0, 1, 1, 2, 2, 0, {2}},
        {"confirm refused", {10, 4, 2, 0, 0}, k_cross, 0, 0, 0, 0, 0, 0, -7, 2, 0, {4}},
        {"confirm locked", {10, 4, 2, 0, 0}, k_cross, 0, 1, 0, 0, 1, 0, -7, 2, 0, {}},
        {"locked and refused", {10, 4, 2, 0, 0}, k_cross, 0, 1, 0, 0, 0, 0, -7, 2, 0, {4}},
        {"cross with circle", {10, 4, 2, 0, 0}, k_cross | k_circle, 0, 0, 0, 0, 1, 1, 2, 2, 0, {2}},
        {"cancel", {10, 4, 2, 0, 0}, k_circle, 0, 0, 0, 0, 1, 1, -1, 2, 0, {3}},
        {"cancel locked", {10, 4, 2, 0, 0}, k_circle, 0, 0, 1, 0, 1, 0, -7, 2, 0, {}},
        {"up wraps to the last page", {10, 4, 0, 0, 1}, 0, k_up, 0, 0, 0, 1, 0, -7, 9, 6, {1}},
        {"up stays without wrap", {10, 4, 0, 0, 0}, 0, k_up, 0, 0, 0, 1, 0, -7, 0, 0, {}},
        {"down wraps to the top", {10, 4, 9, 6, 1}, 0, k_down, 0, 0, 0, 1, 0, -7, 0, 0, {1}},
        {"right pages", {10, 4, 1, 0, 0}, 0, k_right, 0, 0, 1, 1, 0, -7, 5, 4, {1}},
        {"right clamps", {10, 4, 7, 5, 0}, 0, k_right, 0, 0, 1, 1, 0, -7, 9, 6, {1}},
        {"right on the last wraps", {10, 4, 9, 6, 1}, 0, k_right, 0, 0, 1, 1, 0, -7, 0, 0, {1}},
        {"right without page keys", {10, 4, 1, 0, 0}, 0, k_right, 0, 0, 0, 1, 0, -7, 1, 0, {}},
        {"left clamps", {10, 4, 2, 1, 0}, 0, k_left, 0, 0, 1, 1, 0, -7, 0, 0, {1}},
        {"left on the first wraps", {10, 4, 0, 0, 1}, 0, k_left, 0, 0, 1, 1, 0, -7, 9, 6, {1}},
        {"right then left", {10, 4, 1, 0, 0}, 0, k_right | k_left, 0, 0, 1, 1, 0, -7, 1, 0, {1}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        u32 w = list(c.before);
        u32 hl = ld<u32>(ctx(), w + 156);
        // The start value is neither a valid index nor the cancel's -1, so an update that wrongly
        // wrote a decision cannot go unnoticed.
        st<s16>(ctx(), w + 184, -7);
        st<u8>(ctx(), w + 181, c.confirm_locked);
        st<u8>(ctx(), w + 182, c.cancel_locked);
        st<u8>(ctx(), w + 183, c.page_keys);
        // Only the cursor's own flag is changed; the other items stay enabled, so a refusal proves
        // that the right byte was read.
        st<u8>(ctx(), ld<u32>(ctx(), w + 188) + (u32)c.before.cursor, c.enabled);
        pressed_ = c.pressed;
        held_ = c.held;
        run(ctx(), func_00224300, w);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ld<u8>(ctx(), w + 180), c.decided);
        EXPECT_EQ(ld<s16>(ctx(), w + 184), c.decision);
        EXPECT_EQ(ld<s16>(ctx(), w + 172), c.cursor);
        EXPECT_EQ(ld<s16>(ctx(), w + 174), c.first);
        // The widget's first visible row at +150, which the column placement uses, has to follow
        // the window in the same update or the rows would be drawn from the old position.
        EXPECT_EQ(ld<u16>(ctx(), w + 150), (u16)c.first);
        EXPECT_EQ(sounds(), c.sounds);
        bool moved = c.sounds == std::vector<u32>{1};
        EXPECT_EQ(ld_f(ctx(), hl + 20), moved ? 0.0f : 77.0f);  // a move restarts the pulse
        EXPECT_EQ(ld<u16>(ctx(), hl + 64 + 336 * 159), moved ? 0u : 5u);
        // A decided list takes no further input.
        g_calls.clear();
        // The same buttons are still down in this second run, so the empty logs show that the
        // decided byte stops the update before it asks for the pad.
        if (c.decided) {
            run(ctx(), func_00224300, w);
            EXPECT_TRUE(calls_to(k_pressed).empty());
            EXPECT_TRUE(calls_to(k_held).empty());
        }
    }
    // Outside state 3 the pad is not read.
    u32 w = list({10, 4, 2, 0, 0});
    st<u16>(ctx(), w + 104, 2);
    pressed_ = k_cross;
    g_calls.clear();
    run(ctx(), func_00224300, w);
    EXPECT_TRUE(calls_to(k_pressed).empty());
    EXPECT_EQ(ld<u8>(ctx(), w + 180), 0u);
}

TEST_F(ItemListTest, WindowStyleMovesAskTheListMoveForEachRepeat) {
    on(k_list_move, [](GuestContext* c) {  // moves the window one row toward the target
        u32 r = arg<0>(c);
        // The target travels as an unsigned 16-bit value, so -1 arrives as 0xFFFF and has to be
        // cast back before the comparison.
        s16 target = (s16)arg<1>(c), first = ld<s16>(c, r + 6);
        if (target < first && first > 0) st<s16>(c, r + 6, (s16)(first - 1));
        return 0u;
    });
    // Each update asks twice, and the second target is taken from the window as the first move
    // left it: from 3 the targets are 2 and then 1, so the window ends on 1. From 1 the second
    // request has nowhere to go, and from 0 neither has. One sound plays if the window changed at
    // all, however many steps it took.
    struct Case {
        s16 first;
        u32 moves, sounds;
        s16 first_after;
    } cases[] = {{3, 2, 1, 1}, {1, 2, 1, 0}, {0, 2, 0, 0}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 w = list({10, 4, c.first, c.first, 0}, false);
        st<u16>(ctx(), w + 178, 2);
        held_ = k_up;
        run(ctx(), func_00224300, w);
        auto moves = calls_to(k_list_move);
        ASSERT_EQ(moves.size(), c.moves);
        EXPECT_EQ(moves[0].a[0], w + 168);
        EXPECT_EQ(moves[0].a[1], (u32)(u16)(c.first - 1));
        EXPECT_EQ(ld<s16>(ctx(), w + 174), c.first_after);
        EXPECT_EQ(calls_to(k_sound).size(), c.sounds);
    }
}

TEST_F(ItemListTest, HighlightFollowsTheCursorRowAndCentresTheItems) {
    // The plain x is 100 + 5 + 1 = 106, from the position, the margin and the text offset. For a
    // centred item it is 100 + (200 - 60) / 2 = 170, the band's width of 60 within the extent of
    // 200. With a zero limit word the items 1 to 4 get an indent, which is the visible window of
    // four rows from row 1.
    struct Case {
        bool cursor_centred;
        f32 pitch;
        s32 limit_word;
        f32 x, y;
        u32 last_centred;
    } cases[] = {
        {false, 0.0f, 0, 106.0f, 82.0f, 4},   // y: 50 + (10 + 2) + 1 row of 20
        {false, 15.0f, 0, 106.0f, 72.0f, 4},  // a row pitch takes the margin as the row step
        {true, 0.0f, 0, 170.0f, 82.0f, 4},    // a centred item centres the band in the extent
        {false, 0.0f, 100, 106.0f, 82.0f, 9}, // a limit past the items stops at the last item
    };
    for (const Case& c : cases) {
        g_calls.clear();
        u32 w = list({10, 4, 2, 1, 0});
        st<u16>(ctx(), w + 150, 1);
        st_f(ctx(), w + 144, c.pitch);
        st<s32>(ctx(), 0x004FFC34, c.limit_word);
        u32 items = ld<u32>(ctx(), w + 140);
        // Bit 0 of +488 marks the item as centred by the layout, so the update must not write an
        // indent for it as well.
        if (c.cursor_centred) st<u16>(ctx(), items + 528 * 2 + 488, 1);
        // The -99 is no indent that these widths can give, so it proves which items the loop left
        // alone, before the window and after its end.
        for (u32 i = 0; i < 10; ++i) st<s32>(ctx(), items + 528 * i + 492, -99);
        run(ctx(), func_00224300, w);
        SCOPED_TRACE(c.limit_word);
        u32 hl = ld<u32>(ctx(), w + 156);
        EXPECT_EQ(ld_f(ctx(), hl + 32), c.x);
        EXPECT_EQ(ld_f(ctx(), hl + 36), c.y);
        EXPECT_EQ(ld_f(ctx(), hl + 40), 2.0f);
        for (u32 i = 0; i < 10; ++i) {
            // For item 1 this is 30 - 11 / 2 = 24.5, stored as 24; item 2 gives exactly 24 and
            // item 9 gives 20.5, stored as 20.
            bool centred = i >= 1 && i <= c.last_centred && !(c.cursor_centred && i == 2);
            // indent: band 60 / 2 - width (10 + i) / 2, truncated
            EXPECT_EQ(ld<s32>(ctx(), items + 528 * i + 492), centred ? (s32)(30.0f - (10.0f + i) / 2.0f) : -99) << i;
        }
    }
}

TEST_F(ItemListTest, ScrollArrowsShowWhereTheListGoesOn) {
    // The up arrow needs a first row above 0 and the down arrow needs first + rows below the
    // count, as in 1 + 4 < 10. The last case has its window at 1 although all four items fit in
    // four rows, and then neither arrow shows.
    struct Case {
        Cursor c;
        bool up, down;
    } cases[] = {{{10, 4, 2, 1, 0}, true, true},
                 {{10, 4, 0, 0, 0}, false, true},
                 {{10, 4, 9, 6, 0}, true, false},
                 {{3, 4, 0, 0, 0}, false, false},
                 {{4, 4, 1, 1, 0}, false, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 w = list(c.c, false);
        run(ctx(), func_00224300, w);
        u32 part = ld<u32>(ctx(), w + 108);
        auto shown = calls_to(k_root_slots + 28);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].a[0], ld<u32>(ctx(), part + 80 + 12));
        // The argument of the root's slot +28 is a hide flag, so 0 means that the arrow is shown.
        // The call is made for both arrows in each update, which also hides an arrow left over
        // from an earlier position.
        EXPECT_EQ(shown[0].a[1], c.up ? 0u : 1u);
        EXPECT_EQ(shown[1].a[1], c.down ? 0u : 1u);
        if (c.up) {
            // The centre is the position's 100 plus half of the extent's 200, and the curve's
            // value moves the two arrows in opposite directions: up by 3 here, down by 3 for the
            // lower one.
            EXPECT_EQ(ld_f(ctx(), part + 80 + 32), 196.0f);  // cx 200 - half the arrow's 8
            EXPECT_EQ(ld_f(ctx(), part + 80 + 36), 47.0f);   // y 50 - the curve's 3
        }
        if (c.down) { EXPECT_EQ(ld_f(ctx(), part + 464 + 36), 163.0f); }  // 50 + 120 - 10 + 3
        u32 shown_count = (c.up ? 1 : 0) + (c.down ? 1 : 0);
        // Only a shown arrow is placed and given a depth, unlike the alpha and the slot +36 call,
        // which both arrows get.
        ASSERT_EQ(calls_to(k_depth).size(), shown_count);
        if (shown_count) { EXPECT_EQ(calls_to(k_depth)[0].f12, 6.0f); }
        auto alpha = calls_to(k_alpha);  // both arrows take the level, shown or not
        ASSERT_GE(alpha.size(), 2u);
        EXPECT_EQ(alpha[alpha.size() - 1].a[0], part + 464 + 192);
        EXPECT_EQ(alpha[alpha.size() - 1].f12, 0.75f);
        EXPECT_EQ(calls_to(k_elem_slots + 36).size(), 2u);
    }
    // Without an active part the arrows are skipped.
    g_calls.clear();
    u32 w = list({10, 4, 2, 1, 0}, false);
    // The part pointer stays in place, so it is the selector 0 that has to keep the arrows from
    // being touched.
    st<u16>(ctx(), w + 106, 0);
    run(ctx(), func_00224300, w);
    EXPECT_TRUE(calls_to(k_root_slots + 28).empty());
}

TEST_F(ItemListTest, FrameStepHidesADecidedList) {
    // Only a shown list (state 3) with a decision moves on to state 4. A list in state 1 is left
    // alone even if it is decided, and one already in state 4 is not hidden a second time.
    struct Case {
        u16 state;
        u8 decided;
        u16 after;
        bool hidden;
    } cases[] = {{3, 1, 4, true}, {3, 0, 3, false}, {1, 1, 1, false}, {4, 1, 4, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 w = list({10, 4, 2, 1, 0}, false);
        st<u16>(ctx(), w + 104, c.state);
        st<u8>(ctx(), w + 180, c.decided);
        run(ctx(), func_00223FD0, w);
        EXPECT_EQ(ld<u16>(ctx(), w + 104), c.after) << c.state;
        u32 hides = 0;  // the fade-out's own steps set other levels
        for (const Call& h : calls_to(k_ws + 152)) hides += h.f12 == 1.0f;
        EXPECT_EQ(hides, c.hidden ? 1u : 0u);
    }
}

// The Japanese menu screens restart a list's highlight by a function of its own: the reset of a
// cursor move (the European moves' own steps), then one update of the highlight's Japanese copy
// with no step and level 0.0. That copy places the band and fills its corner colours from the
// Japanese table of the widget colours (0x4AF8C0), each at alpha 0.0, then tells the band.
TEST_F(ItemListTest, TheJapaneseHighlightRestartFillsTheBandFromTheJapaneseColours) {
    fake({0x0014E9B0, 0x001638D0});  // the Japanese depth and alpha setters
    table(0x00006800, 0x00036000);    // the band's class table
    // The fake stores the level in the fourth float of the colour it is given, so the loop below
    // can read back which corners were set and with what value.
    on(0x001638D0, [](GuestContext* c) {
        st_f(c, arg<0>(c) + 12, c->fpr[12]);
        return 0u;
    });
    select(1);
    u32 w = list({10, 4, 2, 1, 0});
    u32 h = ld<u32>(ctx(), w + 156);
    ASSERT_NE(h, 0u);
    // The sixteen values are all different and exact in binary, so the comparisons need no
    // tolerance and a swapped corner or channel shows: corner 2, channel 1 must be 9 / 16 =
    // 0.5625. The table's fourth channels are nonzero, so the zeros found there must come from the
    // level.
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), 0x004AF8C0 + 4 * i, 0.0625f * (f32)i);
    u32 band = mem(224);
    st<u32>(ctx(), band + 8, 0x00006800);
    // The band holds pointers to its corners and colours, and both need real room because the
    // update writes through them.
    st<u32>(ctx(), band + 160, mem(32));  // the corners
    st<u32>(ctx(), band + 164, mem(64));  // the corner colours
    st<u32>(ctx(), h + 56, band);
    g_calls.clear();
    run(ctx(), func_00226EA0, w);
    u32 colours = ld<u32>(ctx(), band + 164);
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 3; ++j) EXPECT_EQ(ld_f(ctx(), colours + 16 * i + 4 * j), 0.0625f * (f32)(4 * i + j)) << i;
        EXPECT_EQ(ld_f(ctx(), colours + 16 * i + 12), 0.0f) << i;  // level 0.0
    }
    ASSERT_EQ(calls_to(0x001638D0).size(), 4u);
    EXPECT_EQ(calls_to(0x00036000 + 36).size(), 1u);
}

// The Japanese constructor (its record at 0x228490) is the same code over the Japanese tables; its
// first step, the widget base's constructor, has no Japanese record, so it ends there.
TEST_F(ItemListTest, TheJapaneseConstructorStopsAtTheWidgetBase) {
    select(1);
    u32 w = mem(200);
    EXPECT_DEATH(run(ctx(), func_002265B0, w), "call to func_00228100, which is not built for the Japanese release");
}

TEST_F(ItemListTest, ConstructionAndCleanUp) {
    fake({0x0013A040, 0x0013AA20, 0x0013A4F0});
    st<u32>(ctx(), system_, 0x00777000);
    const u32 ids[] = {4}, offsets[] = {0};
    mw_test::variant_package(ctx(), 0x00777000, mem(16), 0x00880000, ids, offsets, 1);
    u32 w = mem(200);
    // The fill separates fields that the constructor sets from those it leaves: the words at +168
    // and +184 must still read 0xCDCD, so the item count and the decision are not valid until
    // later code writes them.
    memset(g_ram + w, 0xCD, 200);
    EXPECT_EQ(run(ctx(), func_002265B0, w), w);
    struct Field {
        // The width picks the load, since neighbouring fields of one or two bytes would otherwise
        // be mixed into the value.
        u32 offset, width, value;
    } fields[] = {{56, 4, 0x004D8C60}, {20, 4, 0x004D8C68}, {36, 4, 0x004D8C74}, {72, 4, 0x004D8CB0},
                  {156, 4, 0},         {160, 4, 0},         {167, 1, 1},          {180, 4, 0},
                  {188, 4, 0},         {192, 2, 0},         {168, 2, 0xCDCD},     {184, 2, 0xCDCD}};
    for (const Field& f : fields) {
        u32 v = f.width == 4 ? ld<u32>(ctx(), w + f.offset)
                             : f.width == 2 ? ld<u16>(ctx(), w + f.offset) : ld<u8>(ctx(), w + f.offset);
        EXPECT_EQ(v, f.value) << f.offset;
    }

    // The first case is a widget whose set-up never ran, the second owns its items and the third
    // shows items that belong to its caller.
    struct Case {
        bool built, not_owned;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 x = list({10, 4, 2, 1, 0});
        u32 items = ld<u32>(ctx(), x + 140), flags = ld<u32>(ctx(), x + 188), part = ld<u32>(ctx(), x + 108);
        u32 hl = ld<u32>(ctx(), x + 156), curve = ld<u32>(ctx(), x + 160);
        // The highlight gets a class table of its own here, so that its deletion through slot +8
        // is logged apart from that of the part.
        st<u32>(ctx(), hl + 16, 0x00006800);
        table(0x00006800, 0x00034000);
        st<u32>(ctx(), x + 4, 0x00D00010);
        st<u8>(ctx(), x + 152, c.not_owned ? 1 : 0);
        // With null pointers the part, highlight and curve must be skipped, but the array delete
        // and the flags' free are still called, with 0 as their argument.
        if (!c.built) {
            for (u32 off : {108u, 140u, 156u, 160u, 188u}) st<u32>(ctx(), x + off, 0);
        }
        // The two bytes start at the opposite of their values after a clean-up, so the checks at
        // the end see real writes.
        st<u8>(ctx(), x + 181, 1);
        st<u8>(ctx(), x + 167, 0);
        run(ctx(), func_00226380, x);
        SCOPED_TRACE(testing::Message() << c.built << c.not_owned);
        auto del = calls_to(k_array_delete);
        ASSERT_EQ(del.size(), c.not_owned ? 0u : 1u);
        if (!c.not_owned) {
            EXPECT_EQ(del[0].a[0], c.built ? items : 0u);
            EXPECT_EQ(del[0].a[1], 0x00223D10u);
        }
        // Items of the caller are neither deleted nor forgotten: the pointer stays while the count
        // goes to 0, so the count is what tells a reader that there are no items left to use.
        EXPECT_EQ(ld<u32>(ctx(), x + 140), c.not_owned ? items : 0u);
        EXPECT_EQ(ld<u16>(ctx(), x + 148), 0u);
        EXPECT_EQ(ld<u16>(ctx(), x + 106), 0u);
        auto frees = calls_to(k_free_array);
        ASSERT_EQ(frees.size(), 2u);
        EXPECT_EQ(frees[0].a[0], 0x00D00000u);  // the task storage from its block's header
        EXPECT_EQ(frees[1].a[0], c.built ? flags : 0u);
        EXPECT_EQ(calls_to(k_part_slots + 8).size(), c.built ? 1u : 0u);
        if (c.built) {
            EXPECT_EQ(calls_to(k_part_slots + 8)[0].a[0], part);
            EXPECT_EQ(calls_to(0x00034000 + 8)[0].a[0], hl);
            // The highlight is destroyed through its class with the argument 1. The curve is
            // destroyed with -1 instead and then freed in a separate step, which is why it is the
            // one block in g_freed.
            EXPECT_EQ(calls_to(0x00034000 + 8)[0].a[1], 1u);
            EXPECT_EQ(calls_to(k_curve_dtor)[0].a[0], curve);
            EXPECT_EQ(calls_to(k_curve_dtor)[0].a[1], 0xFFFFFFFFu);
            ASSERT_EQ(g_freed.size(), 1u);
            EXPECT_EQ(g_freed[0], curve);
        }
        // The pointers that were freed are zeroed along with the part at +112, so that a later
        // clean-up of the same widget finds nothing to free twice.
        for (u32 off : {4u, 108u, 112u, 156u, 160u, 188u}) EXPECT_EQ(ld<u32>(ctx(), x + off), 0u) << off;
        EXPECT_EQ(ld<u8>(ctx(), x + 167), 1u);
        EXPECT_EQ(ld<u8>(ctx(), x + 181), 0u);
    }
}

}  // namespace
}  // namespace fe_test
