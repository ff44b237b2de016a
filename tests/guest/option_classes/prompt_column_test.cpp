// The second side's prompt column: the free records, the set-up by button, spawning, inserting,
// the right and wrong presses, the landing placement and the panel-wide broadcasts.
#include "tests/guest/option_classes/prompt_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00355970);
GUEST_DECLARE_EU(func_00355B00);
GUEST_DECLARE_EU(func_00355730);
GUEST_DECLARE_EU(func_00355880);
GUEST_DECLARE_EU(func_00354DE0);
GUEST_DECLARE_EU(func_00355470);
GUEST_DECLARE_EU(func_003555A0);
GUEST_DECLARE_EU(func_00354FC0);
GUEST_DECLARE_EU(func_003538E0);
GUEST_DECLARE_EU(func_00353A40);
GUEST_DECLARE_EU(func_00353B70);
GUEST_DECLARE_EU(func_00353DB0);
GUEST_DECLARE_EU(func_00354010);
GUEST_DECLARE_EU(func_00353EF0);
}  // namespace guest

namespace {

using namespace guest;
using namespace prompt_fixture;

using PromptColumnTest = PromptTest;

// Records 0 and 1 are busy, so their indices are popped and pushed back before record 2 is handed
// out. Three pops and two pushes take the count from 40 to 39.
TEST_F(PromptColumnTest, TheFreeRingHandsOutTheFirstIdleRecordAndGivesUpWhenAllAreBusy) {
    st<u8>(ctx(), record(0), 3);
    st<u8>(ctx(), record(1), 0x20);
    st<u8>(ctx(), record(2), 0xC0);  // bits 6 and 7 are not busy
    EXPECT_EQ(call(ctx(), func_00355970, 0, PANEL), 2u);
    EXPECT_EQ(ld<u16>(ctx(), PANEL + 148 + 4), 39u);
    EXPECT_EQ(ld<u16>(ctx(), PANEL + 148), 3u);  // read index after three pops
    for (u32 k = 0; k < 40; ++k) st<u8>(ctx(), record(k), 0x10);
    u16 read = ld<u16>(ctx(), PANEL + 148), count = ld<u16>(ctx(), PANEL + 148 + 4);
    // With every record busy the search ends after one round instead of looping. Each index is
    // pushed back, so count and read index stand where they did before the call.
    EXPECT_EQ((s32)call(ctx(), func_00355970, 0, PANEL), -1);
    EXPECT_EQ(ld<u16>(ctx(), PANEL + 148 + 4), count);  // each index went back
    EXPECT_EQ(ld<u16>(ctx(), PANEL + 148), read);
    g_calls.clear();
    call(ctx(), func_00355730, 0, PANEL, 0x2000u);  // no record: no prompt
    call(ctx(), func_00355880, 0, PANEL, 0x2000u, 52.0f);  // nor a flying one
    EXPECT_TRUE(g_calls.empty());
    // A list head of -1 means an empty column: the failed spawns linked nothing.
    EXPECT_EQ(ld<s16>(ctx(), PANEL + 492), -1);
}

// The x is a centre less half the icon's 32: side 0 gives 52 - 16 = 36 and side 1 gives 460 - 16 =
// 444. Any other side keeps the x the icon had, here 10 - 16 = -6. A code that is none of the four
// buttons likewise leaves the texture's left and top at 7 and 9.
TEST_F(PromptColumnTest, SetUpPlacesTheIconBySideAndButtonAndDrawsAPreferredHeight) {
    const struct {
        u32 side, code;
        f32 x, left, top;
    } cases[] = {{0, 0x4000, 36, 64, 128}, {1, 0x1000, 444, 32, 128}, {7, 0x8000, -6, 96, 128},
                 {0, 0x2000, 36, 128, 128}, {0, 0, 36, 7, 9}};
    // Each level has a low and a high percentage, four bytes per level. With both at 50 the range
    // holds one value, so the random answer 12345 cannot matter: 50 / 100 * 394 = 197.
    st<u16>(ctx(), 0x004BB3C4, 50);  // level 1: lo = hi
    st<u16>(ctx(), 0x004BB3C6, 50);
    st<u32>(ctx(), PANEL + 104, 1);
    g_answer[0x00194460] = 12345;
    for (const auto& c : cases) {
        g_calls.clear();
        // The icon is reset for each case, because the fallbacks read what it held before.
        st<u32>(ctx(), PANEL + 108, c.side);
        st_f(ctx(), icon(3) + 32, 10.0f);
        st_f(ctx(), icon(3) + 172, 7.0f);
        st_f(ctx(), icon(3) + 176, 9.0f);
        call(ctx(), func_00355B00, 0, PANEL, record(3), c.code);
        EXPECT_EQ(ld<u32>(ctx(), record(3) + 8), c.code);
        EXPECT_EQ(ld_f(ctx(), icon(3) + 32), c.x) << c.side;
        EXPECT_EQ(ld_f(ctx(), icon(3) + 172), c.left) << c.code;
        EXPECT_EQ(ld_f(ctx(), icon(3) + 176), c.top);
        EXPECT_EQ(ld_f(ctx(), icon(3) + 180), c.left + 32.0f);
        EXPECT_EQ(ld_f(ctx(), icon(3) + 184), c.top + 32.0f);
        EXPECT_EQ(ld_f(ctx(), record(3) + 32), 197.0f);  // exactly half of 394
        auto alpha = calls_to(0x00162CD0);
        ASSERT_EQ(alpha.size(), 2u);
        EXPECT_EQ(alpha[0].a0, icon(3) + 192);
        EXPECT_EQ(alpha[0].f0, 0.0f);
        EXPECT_EQ(alpha[1].f0, 1.0f);
    }
    st<u16>(ctx(), 0x004BB3C4, 10);
    st<u16>(ctx(), 0x004BB3C6, 20);
    g_answer[0x00194460] = 25;  // 10 + 25 % 11
    call(ctx(), func_00355B00, 0, PANEL, record(3), 0u);
    // The drawn 13 is a percentage of 394, which makes a preferred height of 51.22.
    EXPECT_EQ(ld_f(ctx(), record(3) + 32), 13.0f / 100.0f * 394.0f);
}

TEST_F(PromptColumnTest, SpawnsJoinTheEndOfTheColumnAboveTheTop) {
    call(ctx(), func_00355730, 0, PANEL, 0x4000u);
    EXPECT_EQ(listed(), (std::vector<s32>{0}));
    EXPECT_EQ(ld<u8>(ctx(), record(0)), 3u);
    // A spawned icon starts one icon height, 32, above the top edge.
    EXPECT_EQ(ld_f(ctx(), icon(0) + 36), -32.0f);
    EXPECT_EQ(objects_of(SPRITE_SLOTS + 36), (std::vector<u32>{icon(0), second(0)}));
    EXPECT_EQ(objects_of(ROOT_SLOTS + 28), (std::vector<u32>{root_of(icon(0)), root_of(second(0))}));
    st_f(ctx(), icon(0) + 36, 10.0f);
    call(ctx(), func_00355730, 0, PANEL, 0x1000u);  // appended whatever its height
    EXPECT_EQ(listed(), (std::vector<s32>{0, 1}));
}

// The new record goes in front of the first one that is not higher. At 250 it lands between 300
// and 200, and at exactly 200 it goes before record 4, which has the same height.
TEST_F(PromptColumnTest, InsertingKeepsTheColumnInDescendingHeight) {
    const struct {
        f32 y;
        std::vector<s32> order;
    } cases[] = {{350, {10, 3, 4, 5}}, {250, {3, 10, 4, 5}}, {200, {3, 10, 4, 5}}, {50, {3, 4, 5, 10}}};
    for (const auto& c : cases) {
        // Inserting changes the links, so each case starts again from a fresh fixture.
        SetUp();
        list({{3, 300.0f}, {4, 200.0f}, {5, 100.0f}});
        // The marker's position at +96 and +100 decides the place in the column and becomes the
        // icon's position.
        st_f(ctx(), marker(10) + 96, 77.0f);
        st_f(ctx(), marker(10) + 100, c.y);
        call(ctx(), func_00354DE0, 0, PANEL, record(10), 10u);
        EXPECT_EQ(listed(), c.order) << c.y;
        EXPECT_EQ(ld<u8>(ctx(), record(10)), 3u);
        EXPECT_EQ(ld_f(ctx(), icon(10) + 32), 77.0f);
        EXPECT_EQ(ld<u8>(ctx(), insert(10) + 28), 1u);  // its insert frame opened
        auto sound = calls_to(0x001B5FF0);
        ASSERT_EQ(sound.size(), 1u);
        EXPECT_EQ(sound[0].a0, 0x00407000u);
        EXPECT_EQ(sound[0].a1, 23u);
    }
    // In an empty column the record becomes the head.
    SetUp();
    call(ctx(), func_00354DE0, 0, PANEL, record(6), 6u);
    EXPECT_EQ(listed(), (std::vector<s32>{6}));
}

TEST_F(PromptColumnTest, AWrongPressMarksTheHeadAndStopsTheColumnARightPressRemovesIt) {
    list({{3, 300.0f}, {4, 200.0f}});
    st_f(ctx(), icon(3) + 32, 40.0f);
    // The mark is 8 by 4 before the press and is doubled by it. To centre the doubled mark on the
    // icon, half its new size is subtracted, which equals the old size: x = 40 + 16 - 8 = 48 and y
    // = 300 + 16 - 4 = 312.
    st_f(ctx(), MISS + 164, 8.0f);
    st_f(ctx(), MISS + 168, 4.0f);
    call(ctx(), func_00355470, 0, PANEL, record(3));
    EXPECT_EQ(objects_of(PANEL_SLOTS + 80), (std::vector<u32>{PANEL}));
    EXPECT_EQ(calls_to(PANEL_SLOTS + 80)[0].a1, 1u);
    EXPECT_EQ(ld<u8>(ctx(), record(3)), 8u);
    EXPECT_EQ(ld_f(ctx(), MISS + 32), 40.0f + 16.0f - 8.0f);
    EXPECT_EQ(ld_f(ctx(), MISS + 36), 300.0f + 16.0f - 4.0f);
    EXPECT_EQ(ld_f(ctx(), MISS + 164), 16.0f);
    EXPECT_EQ(ld_f(ctx(), MISS + 168), 8.0f);
    auto fade = calls_to(0x002DD4C0);
    ASSERT_EQ(fade.size(), 1u);
    EXPECT_EQ(fade[0].a2, 0u);
    EXPECT_EQ(fade[0].f1, 1.0f);
    EXPECT_EQ(fade[0].f2, 15.0f);
    // Clearing this byte is what stops the column; the missed prompt itself stays listed at the
    // head.
    EXPECT_EQ(ld<u8>(ctx(), PANEL + 96), 0u);
    EXPECT_EQ(listed(), (std::vector<s32>{3, 4}));

    g_calls.clear();
    u16 count = ld<u16>(ctx(), PANEL + 148 + 4);
    // The right press unlinks the head, so the next record takes its place, and its index goes
    // back to the free ring for reuse.
    call(ctx(), func_003555A0, 0, PANEL, record(3));
    EXPECT_EQ(listed(), (std::vector<s32>{4}));
    EXPECT_EQ(ld<u8>(ctx(), record(3)), 4u);
    EXPECT_EQ(ld<u16>(ctx(), PANEL + 148 + 4), count + 1);
    EXPECT_EQ(ld<u16>(ctx(), RING_FREE + 0), 3u);  // pushed at the write index, which had wrapped to 0
    EXPECT_EQ(calls_to(0x001B5FF0)[0].a1, 11u);
    auto hidden = objects_of(ROOT_SLOTS + 28);  // then the burst frame's pieces are shown
    ASSERT_GE(hidden.size(), 5u);
    // The record's own five parts are hidden first, in this order; the log then goes on with the
    // burst frame being opened.
    EXPECT_EQ(std::vector<u32>(hidden.begin(), hidden.begin() + 5),
              (std::vector<u32>{root_of(icon(3)), root_of(second(3)), burst(3), insert(3), marker(3)}));
    EXPECT_EQ(ld<u8>(ctx(), burst(3) + 28), 1u);
    EXPECT_EQ(calls_to(0x002DD4C0)[0].a0, icon(3));
}

// Predicted heights in these tests are y + 2 * 35 = y + 70: the speed is 2 per time unit and the
// flight takes 10 + 20 + 5 = 35 units.
class PromptPlacementTest : public PromptTest {
protected:
    void SetUp() override {
        PromptTest::SetUp();
        st_f(ctx(), 0x004BB3F0, 10.0f);  // the flight: 35 time units
        st_f(ctx(), 0x004BB3F4, 20.0f);
        st_f(ctx(), 0x004BB3F8, 5.0f);
        st_f(ctx(), 0x004BB360, 2.0f);  // level 0 speed, frame step 1.0
        st_f(ctx(), 0x004FFFF0, 40.0f);
        // Two start points, one pair per side: side 0 starts at (1, 2), side 1 at (3, 4).
        for (u32 i = 0; i < 4; ++i) st_f(ctx(), 0x004FFFF4 + 4 * i, 1.0f + (f32)i);
        // A countdown of 100 outlasts the flight of 35, so no pending spawn enters the prediction
        // unless a case lowers it.
        st_f(ctx(), PANEL + 120, 100.0f);  // no time for a pending spawn
    }
    // Runs the placement and returns the landing y. It also checks on each call that the flight
    // time is 35 and that the landing x is the 12 passed in. The optional start receives the x and
    // y of the starting point.
    f32 place(f32 preferred, f32* start = nullptr) {
        u32 s = 0x00470000, l = 0x00470010;
        // Both four-float vectors are preset to 0, 0, 0, 1, so a start point the code does not
        // write reads back as 0.
        for (u32 i = 0; i < 8; ++i) st_f(ctx(), s + 4 * i, i % 4 == 3 ? 1.0f : 0.0f);
        EXPECT_EQ(call_f(preferred), 35.0f);
        if (start) start[0] = ld_f(ctx(), s), start[1] = ld_f(ctx(), s + 4);
        EXPECT_EQ(ld_f(ctx(), l), 12.0f);
        return ld_f(ctx(), l + 4);
    }
    f32 call_f(f32 preferred) {
        call(ctx(), func_00354FC0, 0, PANEL, 0x00470000u, 0x00470010u, 12.0f, preferred);
        return ret_f_of(ctx());
    }
};

// The bound is the preferred height less 20, held between the lower limit and 362, and the prompt
// lands halfway down to 0, less half an icon. So 200 gives 180 and 90 - 16 = 74; 50 would give 30
// but is raised to 40; 500 is cut to 362. A lower limit of 400 wins over the upper one.
TEST_F(PromptPlacementTest, TheBoundComesFromThePreferredHeightWithinItsLimits) {
    const struct {
        f32 lower, preferred, y;
    } cases[] = {{40, 200, 90 - 16}, {40, 50, 20 - 16}, {40, 500, 181 - 16}, {400, 10, 200 - 16}};
    for (const auto& c : cases) {
        st_f(ctx(), 0x004FFFF0, c.lower);
        EXPECT_EQ(place(c.preferred), c.y) << c.preferred;
    }
}

// In the first case the heights are 180, 100 + 70 = 170, -50 + 70 = 20 and 0. The widest gap is
// 170 to 20, so the landing is 95 - 16 = 79. In the second case 150 + 70 = 220 exceeds the bound
// and is left out, which widens the gap to 180 down to 20.
TEST_F(PromptPlacementTest, TheLargestGapAmongThePredictedHeightsWins) {
    const struct {
        const char* what;
        std::vector<std::pair<u32, f32>> listed;
        f32 countdown;
        f32 y;
    } cases[] = {
        {"listed", {{3, 100}, {4, -50}}, 100, (170 + 20) / 2.0f - 16},
        {"at or above the bound", {{3, 150}, {4, -50}}, 100, (180 + 20) / 2.0f - 16},
        {"below zero ends the walk", {{3, -100}}, 5, 150 / 2.0f - 16},
        {"pending", {}, 5, (180 + 30) / 2.0f - 16},
        {"equal gaps", {{3, 50}, {4, -10}}, 100, (180 + 120) / 2.0f - 16},
    };
    u16 pending[2] = {10, 30};
    // The height that falls below zero still counts as the lower end of its gap: -100 + 70 = -30,
    // and (180 - 30) / 2 = 75. With equal gaps of 60 the first one, 180 to 120, is kept.
    for (const auto& c : cases) {
        SetUp();
        for (u16 d : pending) push(PANEL + 136, d);
        for (size_t i = 0; i < c.listed.size(); ++i) {
            auto [k, y] = c.listed[i];
            st_f(ctx(), icon(k) + 36, y);
            // The column is chained by hand: the head index sits in the panel at +492, each
            // following index in the previous record at +2.
            if (i == 0) st<s16>(ctx(), PANEL + 492, (s16)k);
            else st<s16>(ctx(), record(c.listed[i - 1].first) + 2, (s16)k);
        }
        st_f(ctx(), PANEL + 120, c.countdown);
        EXPECT_EQ(place(200.0f), c.y) << c.what;  // bound 180
    }
}

TEST_F(PromptPlacementTest, FlyingPromptsSidesAndTheEdgesOfTheWorkArea) {
    // Records in flight count too, by where they will be at the landing time, although they are
    // not in the column's list.
    st<u8>(ctx(), record(7), 0x20);
    st_f(ctx(), record(7) + 4, 5.0f);
    st_f(ctx(), marker(7) + 100, 100.0f);  // lands at 100 + 2 * 30 = 160
    f32 start[2];
    EXPECT_EQ(place(200.0f, start), 160.0f / 2.0f - 16.0f);  // the gap under it, to the closing 0
    EXPECT_EQ(start[0], 1.0f);
    EXPECT_EQ(start[1], 2.0f);
    st<u32>(ctx(), PANEL + 108, 1);
    place(200.0f, start);
    EXPECT_EQ(start[0], 3.0f);
    // A side other than 0 and 1 has no start point, so the vector is not written.
    st<u32>(ctx(), PANEL + 108, 2);
    place(200.0f, start);
    EXPECT_EQ(start[0], 0.0f);  // left as the caller had it

    SetUp();
    st_f(ctx(), 0x004FFFF0, 0.0f);  // bound 0 and the closing 0: no gap at all takes the first
    EXPECT_EQ(place(20.0f), -16.0f);

    SetUp();
    for (u32 k = 0; k < 40; ++k) {  // 42 heights for 41 pairs: the list head stays
        st<u8>(ctx(), record(k), 0x20);
        // With the whole flight of 35 behind them these prompts fall no further, so their heights
        // stay 100 to 139. All lie under the bound of 180 and all 40 are counted.
        st_f(ctx(), record(k) + 4, 35.0f);
        st_f(ctx(), marker(k) + 100, 100.0f + (f32)k);
    }
    place(200.0f);
    EXPECT_EQ(ld<s16>(ctx(), PANEL + 492), -1);
}

// Record 1 has only bits 6 and 7 set and is passed over. Icon 0 alone reports unfinished movement,
// so it alone is stepped, while the miss mark is asked whatever the records hold.
TEST_F(PromptColumnTest, SettlingStepsOnlyBusyRecords) {
    st<u8>(ctx(), record(0), 0x01);
    st<u8>(ctx(), record(1), 0xC0);
    st<u8>(ctx(), record(2), 0x20);
    g_answer_by_a0[icon(0)] = 1;
    call(ctx(), func_003538E0, 0, PANEL);
    EXPECT_EQ(objects_of(0x002DDB00), (std::vector<u32>{icon(0), second(0), icon(2), second(2), MISS}));
    EXPECT_EQ(objects_of(SPRITE_SLOTS + 208), (std::vector<u32>{icon(0)}));
    EXPECT_EQ(calls_to(0x0014E7A0).size(), 8u);  // the two insert frames follow their icons
}

TEST_F(PromptColumnTest, FlagLetGoAndRetireReachEveryPart) {
    call(ctx(), func_00353A40, 0, PANEL, 1u);
    auto flags = objects_of(ROOT_SLOTS + 28);
    // Five parts for each of the 40 records, then the miss mark and the panel's own two sprites:
    // 203 in all.
    ASSERT_EQ(flags.size(), 40u * 5 + 3);
    EXPECT_EQ(std::vector<u32>(flags.begin(), flags.begin() + 5),
              (std::vector<u32>{root_of(icon(0)), root_of(second(0)), burst(0), insert(0), marker(0)}));
    EXPECT_EQ(std::vector<u32>(flags.end() - 3, flags.end()),
              (std::vector<u32>{root_of(MISS), root_of(OWN), root_of(OWN + 464)}));
    EXPECT_EQ(ld<u8>(ctx(), PANEL + 72), 1u);

    g_answer[SPRITE_SLOTS + 204] = 1;
    g_answer[ROOT_SLOTS + 24] = 1;
    EXPECT_EQ(call(ctx(), func_00353B70, 0, PANEL), 1u);
    // One holdout of each kind at a time: a frame, a marker, a panel sprite and an icon. Assigning
    // the whole map drops the previous holdout, so each refusal is due to one part alone.
    for (u32 holdout : {insert(17), marker(39), OWN + 464, icon(5)}) {
        g_answer_by_a0 = {{holdout, 0}};
        EXPECT_EQ(call(ctx(), func_00353B70, 0, PANEL), 0u) << std::hex << holdout;
    }
    g_answer_by_a0.clear();
    // All parts agree here, yet the panel's own state 2 still refuses.
    g_answer[0x001419B0] = 2;
    EXPECT_EQ(call(ctx(), func_00353B70, 0, PANEL), 0u);

    g_calls.clear();
    u32 sys = 0x00471000;
    g_answer[0x00139590] = sys;
    st<s32>(ctx(), sys + 40, 99);
    g_answer[0x001419B0] = 1;
    call(ctx(), func_00353DB0, 0, PANEL);
    // The sprites retired directly are two per record and the panel's three, 83; the two frames
    // and the marker of each record go through their own class slot, 120.
    EXPECT_EQ(calls_to(SPRITE_SLOTS + 44).size(), 83u);
    EXPECT_EQ(calls_to(ROOT_SLOTS + 20).size(), 120u);
    EXPECT_EQ(ld<u32>(ctx(), PANEL + 64), 2u);
    EXPECT_EQ(ld<u32>(ctx(), PANEL + 76), 99u);

    // The marker stamps itself before retiring its quads.
    g_calls.clear();
    // The marker reaches its four quads, 224 bytes apart, through the pointer at +20.
    st<u32>(ctx(), marker(0) + 20, QUADS);
    call(ctx(), func_00353EF0, 0, marker(0));
    ASSERT_EQ(g_calls.size(), 6u);
    EXPECT_EQ(g_calls[0].fn, 0x001419B0u);
    EXPECT_EQ(objects_of(SPRITE_SLOTS + 44), (std::vector<u32>{QUADS, QUADS + 224, QUADS + 448, QUADS + 672}));
    EXPECT_EQ(ld<u32>(ctx(), marker(0)), 2u);
    EXPECT_EQ(ld<u32>(ctx(), marker(0) + 12), 99u);
}

TEST_F(PromptColumnTest, PuttingInUseGivesTheMarkersTheirOwnValue) {
    for (u32 k = 0; k < 40; ++k) st<u32>(ctx(), marker(k) + 20, QUADS);
    for (u32 value : {0u, 5u}) {
        g_calls.clear();
        // A set flag and a state of 3 are put in first, so the checks below show that taking the
        // panel into use clears the one and sets the other to 1.
        st<u8>(ctx(), insert(4) + 8, 1);
        st<u32>(ctx(), PANEL + 64, 3);
        call(ctx(), func_00354010, 0, PANEL, value);
        auto use = calls_to(SPRITE_SLOTS + 200);
        // Per record the icon, the second sprite and eight pieces in each of its two frames make
        // 18; with the panel's three sprites that is 723 calls.
        EXPECT_EQ(use.size(), 40u * (2 + 16) + 3);
        for (const Call& c : use) EXPECT_EQ(c.a1, value);
        auto quads = calls_to(SPRITE_SLOTS + 48);
        ASSERT_EQ(quads.size(), 160u);
        // Zero is passed on as zero, while any other value is offset for the markers: 5 becomes
        // 677. Sprites get the plain value in both cases.
        EXPECT_EQ(quads[0].a1, value == 0 ? 0u : value + 672);
        EXPECT_EQ(ld<u8>(ctx(), insert(4) + 8), 0u);
        EXPECT_EQ(ld<u32>(ctx(), insert(4)), 1u);
        EXPECT_EQ(ld<u32>(ctx(), marker(4)), 1u);
        EXPECT_EQ(ld<u32>(ctx(), PANEL + 64), 1u);
    }
}

}  // namespace
