// The clash panel task's frame step, the panels' artwork, the countdown and charge panels, the
// entries of the base parts' tables and the prompt records' destruction, over recording fakes.
#include <tuple>

#include "guest/option_classes/clash_display.h"
#include "tests/guest/option_classes/clash_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00351220);
GUEST_DECLARE_EU(func_003517D0);
GUEST_DECLARE_EU(func_00358890);
GUEST_DECLARE_EU(func_003584E0);
GUEST_DECLARE_EU(func_00358210);
GUEST_DECLARE_EU(func_00358340);
GUEST_DECLARE_EU(func_00357860);
GUEST_DECLARE_EU(func_00356F80);
GUEST_DECLARE_EU(func_00358CF0);
GUEST_DECLARE_EU(func_00358D40);
GUEST_DECLARE_EU(func_00355D70);
GUEST_DECLARE_EU(func_00355F50);
GUEST_DECLARE_EU(func_00355E60);
GUEST_DECLARE_EU(func_00358B50);
}  // namespace guest

namespace {

using namespace clash_test;

constexpr u32 SND = 0x001B5FF0, BANK = 0x00480000;

// Shared ground for the panel tests: a task linked to a countdown, a charge panel and a prompt
// lane. The tests write the step at offset 0 themselves to enter the stage they want, and the
// derived classes pick one panel out of the three to drive alone.
class ClashDisplayTest : public ClashFixture {
protected:
    u32 t = 0, meter = 0, charge = 0, lane = 0;
    // Builds fresh objects on each call, so a loop over cases can call it again without carrying
    // steps or flags over from the case before.
    void make_task() {
        t = object(112, {});
        meter = object(136, {56});
        charge = object(216, {56});
        lane = object(500, {56});
        st<u32>(ctx(), t + 72, BANK);
        st<u32>(ctx(), t + 96, 0x55);
        st<u32>(ctx(), t + 100, meter);
        st<u32>(ctx(), t + 104, charge);
        st<u32>(ctx(), t + 108, lane);
        // All ones means the gauge has not filled yet. The press that fills it replaces the value
        // with that button's mask.
        st<u32>(ctx(), charge + 112, 0xFFFFFFFFu);
        // Byte 96 lets the charge panel and the lane run. Both start at 1 so that the outcome test
        // can see the task clear them.
        st<u8>(ctx(), charge + 96, 1);
        st<u8>(ctx(), lane + 96, 1);
    }
    // Gives the sound numbers in the order they were requested since g.calls was last cleared, so
    // a caller that wants one step's sounds has to clear first.
    std::vector<u32> sounds() {
        std::vector<u32> r;
        for (const Call& c : calls_to(SND)) r.push_back(c.a[1]);
        return r;
    }
};

TEST_F(ClashDisplayTest, TheFirstStepStartsThePanelsAndTheLoop) {
    make_task();
    g.answer[SND] = 0x00030025;  // slot 3, sound 37
    call(ctx(), func_00351220, 0, t);
    // The trace is cut down to three routines to check their grouping: all three panels pass
    // through slot 132 before the first reaches slot 144, and all are through that before the
    // first goes to 0x0013A470. Handling one panel completely and then the next would fail here.
    std::vector<u32> order;
    for (const Call& c : g.calls)
        if (c.fn == SLOTS + 132 || c.fn == SLOTS + 144 || c.fn == 0x0013A470) order.push_back(c.fn);
    EXPECT_EQ(order, (std::vector<u32>{SLOTS + 132, SLOTS + 132, SLOTS + 132, SLOTS + 144, SLOTS + 144, SLOTS + 144,
                                       0x0013A470, 0x0013A470, 0x0013A470}));
    EXPECT_EQ(a0_of(SLOTS + 132), (std::vector<u32>{meter, charge, lane}));
    // The value at task + 96 is handed unchanged to each panel.
    EXPECT_EQ(a1_of(SLOTS + 132), (std::vector<u32>{0x55, 0x55, 0x55}));
    EXPECT_EQ(a1_of(0x0013A470), (std::vector<u32>{meter, charge, lane}));
    // Without this byte the countdown does not move, so the first step has to set it.
    EXPECT_EQ(ld<u8>(ctx(), meter + 128), 1u);
    ASSERT_EQ(calls_to(SND).size(), 1u);
    EXPECT_EQ(calls_to(SND)[0].a[2], 127u);
    EXPECT_EQ(calls_to(SND)[0].a[3], 64u);
    EXPECT_EQ(a1_of(0x001B5C20), (std::vector<u32>{0x00030025}));
    // The step went on into playing: the driver answered 0, so the loop is issued again on its
    // slot with pan 63.
    ASSERT_EQ(calls_to(0x001B5CF0).size(), 1u);
    // The handle from the first request is taken apart for the second: 0x00030025 has 3 in its
    // upper half, the slot, and 0x25 = 37 in its lower half, the sound.
    Call again = calls_to(0x001B5CF0)[0];
    EXPECT_EQ(again.a[1], 3u);
    EXPECT_EQ(again.a[2], 37u);
    EXPECT_EQ(again.a[4], 63u);
    EXPECT_EQ(ld<u16>(ctx(), t), 1u);
}

TEST_F(ClashDisplayTest, TheOutcomeFollowsThePanelThatFinished) {
    const struct {
        u16 meter_step, lane_step;
        u8 close;
        std::vector<u32> sounds;
        u8 outcome;
        u16 step;
    } cases[] = {
        {0, 0, 0, {}, 7, 1},              // nothing decided
        {1, 0, 0, {44, 46}, 1, 2},        // the countdown ran out
        {1, 1, 0, {44, 46}, 1, 2},        // both in one frame: the countdown's
        {0, 1, 0, {35}, 0, 2},            // the lane was lost
        {0, 0, 1, {}, 7, 2},              // only the close request: no sound, outcome kept
    };
    for (const auto& c : cases) {
        g.calls.clear();
        make_task();
        st<u16>(ctx(), t, 1);
        // 7 is neither of the outcomes the step writes (1 for the countdown, 0 for the lane), so
        // finding it afterwards proves that nothing was written.
        st<u8>(ctx(), t + 77, 7);
        st<u8>(ctx(), t + 76, c.close);
        st<u16>(ctx(), meter, c.meter_step);
        st<u16>(ctx(), lane, c.lane_step);
        g.answer[0x001B5F90] = 1;
        // The lower half is 0x2E = 46, the number of the second countdown sound, which makes the
        // stored handle recognisable below.
        g.answer[SND] = 0x0001002E;
        call(ctx(), func_00351220, 0, t);
        EXPECT_EQ(sounds(), c.sounds) << c.meter_step << c.lane_step;
        EXPECT_EQ(ld<u8>(ctx(), t + 77), c.outcome);
        EXPECT_EQ(ld<u16>(ctx(), t), c.step);
        // Step 2 is reached in each case but the first, and leaving step 1 calls 0x001B5E20
        // exactly once, even when a bare close request is the cause.
        bool decided = c.step == 2;
        EXPECT_EQ(calls_to(0x001B5E20).size(), decided ? 1u : 0u);
        if (decided) {
            // The returned handle is kept at + 80 when the countdown ended. A lost lane plays
            // sound 35 but leaves all ones here, as does the bare close request.
            EXPECT_EQ(ld<u32>(ctx(), t + 80), c.meter_step ? 0x0001002Eu : 0xFFFFFFFFu);
        }
        // Charging and the lane stop together once the countdown has finished.
        EXPECT_EQ(ld<u8>(ctx(), charge + 96), c.meter_step ? 0u : 1u);
        EXPECT_EQ(ld<u8>(ctx(), lane + 96), c.meter_step ? 0u : 1u);
    }
}

TEST_F(ClashDisplayTest, ClosingWaitsForEveryPanelInTurn) {
    make_task();
    // Enters the waiting stage directly. It takes the close request at + 76 to leave it, and in
    // that same frame slot 136 is called on the three panels.
    st<u16>(ctx(), t, 2);
    call(ctx(), func_00351220, 0, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 2u);  // no request yet
    st<u8>(ctx(), t + 76, 1);
    call(ctx(), func_00351220, 0, t);
    EXPECT_EQ(a0_of(SLOTS + 136), (std::vector<u32>{meter, charge, lane}));
    EXPECT_EQ(ld<u16>(ctx(), t), 3u);
    g.calls.clear();
    // One answer is set for the meter alone, so the charge panel still gives the default 0. The
    // task asks the panels in order and stops at the first that is not finished, trying again on
    // the next frame.
    g.answer_for[{SLOTS + 140, meter}] = 1;
    call(ctx(), func_00351220, 0, t);  // the charge panel holds on: the lane is not asked
    EXPECT_EQ(a0_of(SLOTS + 140), (std::vector<u32>{meter, charge}));
    EXPECT_TRUE(calls_to(0x00139AB0).empty());
    g.calls.clear();
    g.answer[SLOTS + 140] = 1;
    call(ctx(), func_00351220, 0, t);
    // The task gives itself up once the last panel has agreed, so the panels are not left closing
    // without it.
    EXPECT_EQ(a0_of(0x00139AB0), (std::vector<u32>{t}));
}

// ---- Artwork ----------------------------------------------------------------------------------

TEST_F(ClashDisplayTest, LayoutRecordsPlaceSizeAndMirrorTheSprites) {
    // A layout record takes 24 bytes: ten 16-bit values (u, v, width, height, shown width, shown
    // height, x, y, depth, texture index), which fill 20 bytes, then 32 bits of flags at + 20. The
    // texture index counts in steps of 64 bytes, so index 1 gives TEX + 64. A shown size of 0
    // falls back to the texel size.
    constexpr u32 TABLE = 0x004BB410, TEX = 0x00470000;
    const struct {
        s16 shown_w, shown_h, tex;
        u32 flags;
        f32 x, y, w, h;
        u32 texture;
    } cases[] = {
        {0, 0, 0, 0, 100, 50, 16, 24, TEX},         // the texel size
        {32, 48, 1, 0, 100, 50, 32, 48, TEX + 64},  // scaled, the second texture
        {0, 0, 0, 3, 100, 50, 16, 24, TEX},         // both mirrors
        {32, 48, 0, 5, 84, 26, 32, 48, TEX},        // centred on (x, y) by the shown size
    };
    u32 p = object(216, {});
    for (u32 i = 0; i < 4; ++i) {
        u32 r = TABLE + 24 * i;
        const auto& c = cases[i];
        // Only the shown size, the texture and the depth differ between the records, so a wrong
        // result points to one of them or to the flags. The depths 7 to 10 also reveal records
        // read out of order.
        const s16 f[10] = {8, 4, 16, 24, c.shown_w, c.shown_h, 100, 50, (s16)(7 + i), c.tex};
        for (u32 k = 0; k < 10; ++k) st<s16>(ctx(), r + 2 * k, f[k]);
        st<u32>(ctx(), r + 20, c.flags);
    }
    call(ctx(), func_00358890, 0, p, TEX, TABLE, 4u);
    // Four sprites of 464 bytes and a 16-byte header in front: 4 * 464 + 16 = 1872.
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 4 * 464 + 16u);
    EXPECT_EQ(ld<u32>(ctx(), p + 92), 4u);
    u32 first = ld<u32>(ctx(), p + 84);
    for (u32 i = 0; i < 4; ++i) {
        // The last case has flag 4, which takes x and y as the centre: 100 - 32 / 2 = 84 and 50 -
        // 48 / 2 = 26. The texel ends are origin plus size, 8 + 16 = 24 and 4 + 24 = 28, whatever
        // the shown size.
        const auto& c = cases[i];
        u32 e = first + 464 * i;
        EXPECT_EQ(ld<u32>(ctx(), e + 160), c.texture) << i;
        EXPECT_EQ(ld_f(ctx(), e + 164), c.w) << i;
        EXPECT_EQ(ld_f(ctx(), e + 168), c.h) << i;
        EXPECT_EQ(ld_f(ctx(), e + 172), 8.0f) << i;  // origin and end; the mirrors are the sprite's own
        EXPECT_EQ(ld_f(ctx(), e + 180), 24.0f) << i;
        EXPECT_EQ(ld_f(ctx(), e + 184), 28.0f) << i;
        EXPECT_EQ(ld_f(ctx(), e + 32), c.x) << i;
        EXPECT_EQ(ld_f(ctx(), e + 36), c.y) << i;
    }
    // Flag 1 leads to the first mirror call and flag 2 to the second. Flags 3 therefore make both
    // calls for sprite 2, while flags 5 make just the first for sprite 3.
    EXPECT_EQ(a0_of(0x002DD740), (std::vector<u32>{first + 464 * 2, first + 464 * 3}));
    EXPECT_EQ(a0_of(0x002DD720), (std::vector<u32>{first + 464 * 2}));
    std::vector<f32> depths;
    for (const Call& c : calls_to(0x0014E7A0)) depths.push_back(c.f[0]);
    EXPECT_EQ(depths, (std::vector<f32>{7, 8, 9, 10}));
    EXPECT_EQ(calls_to(SLOTS + 196).size(), 4u);
    EXPECT_EQ(calls_to(SLOTS + 196)[0].a[1], 8u);
    g.calls.clear();
    call(ctx(), func_00358890, 0, p, TEX, TABLE, 0u);  // no records: the header alone
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 16u);
    EXPECT_EQ(ld<u32>(ctx(), p + 92), 0u);
    EXPECT_TRUE(calls_to(SLOTS + 196).empty());
}

// ---- Countdown ----------------------------------------------------------------------------------

class CountdownTest : public ClashDisplayTest {
protected:
    // The digit is the ninth sprite, index 8, and its address is known only after the set-up has
    // allocated the array.
    u32 p = 0, digit = 0;
    void SetUp() override {
        ClashDisplayTest::SetUp();
        // The base depth and the byte that says side 0's depths are written both live outside the
        // panel, so each test has to reset them or it would inherit the last one's state.
        st<s16>(ctx(), 0x004FFFE8, 100);
        st<u8>(ctx(), 0x00500370, 0);
        for (u32 k = 0; k < 9; ++k) std::memset(g_ram + 0x004BB410 + 24 * k, 0, 24);
        // Record 8 starts at u = 200, a place that no entry of the digit table below uses. That
        // tells an untouched digit from a rewritten one.
        const s16 d[6] = {200, 0, 16, 24, 0, 0};
        for (u32 k = 0; k < 6; ++k) st<s16>(ctx(), 0x004BB410 + 24 * 8 + 2 * k, d[k]);
        // Ten pairs of u and v, one for each digit. Entry i is (10 * i, 100 + i), so the
        // coordinates read back name the entry that was used.
        for (u32 i = 0; i < 10; ++i) {
            st<s16>(ctx(), 0x00414030 + 4 * i, (s16)(10 * i));
            st<s16>(ctx(), 0x00414030 + 4 * i + 2, (s16)(100 + i));
        }
        make_task();
        p = meter;
        st<u32>(ctx(), p + 84, 0);
        st<u32>(ctx(), p + 132, 0);
        call(ctx(), func_003584E0, 0, p, 0x00470000u);
        digit = ld<u32>(ctx(), p + 84) + 464 * 8;
    }
    // Asks the task, not the panel, for the share of the count that is left: 1 when full and 0
    // once it has ended.
    f32 progress() {
        call(ctx(), func_003517D0, 0, t);
        return ret_f_of(ctx());
    }
};

TEST_F(CountdownTest, TheSetUpWritesTheDepthsOnceAndStartsFull) {
    for (u32 k = 0; k < 9; ++k) EXPECT_EQ(ld<s16>(ctx(), 0x004BB410 + 24 * k + 16), (s16)(100 + k));
    EXPECT_EQ(ld<u8>(ctx(), 0x00500370), 1u);
    EXPECT_EQ(calls_to(0x002DD4C0).size(), 9u);
    EXPECT_EQ(ld<u8>(ctx(), p + 128), 0u);
    EXPECT_EQ(ld_f(ctx(), digit + 172), 200.0f);  // the layout's own digit until the count moves
    EXPECT_EQ(progress(), 1.0f);
    // The base depth is changed before the second set-up. The records would start at 7 if they
    // were written again, but the byte at 0x00500370 is already 1 and they stay at 100.
    st<s16>(ctx(), 0x004FFFE8, 7);
    call(ctx(), func_003584E0, 0, p, 0x00470000u);  // a second panel of side 0 keeps the depths
    EXPECT_EQ(ld<s16>(ctx(), 0x004BB410 + 16), 100);
}

TEST_F(CountdownTest, AStepPastTheLowerBoundEndsTheCountShowingTheLastDigit) {
    call(ctx(), func_00358210, 0, p);  // not running yet
    // The count starts at the largest float below 10, so its whole part is 9 from the first frame
    // and a two-digit value is not reached.
    EXPECT_EQ(ld_f(ctx(), p + 112), 9.99999905f);
    st<u8>(ctx(), p + 128, 1);
    call(ctx(), func_00358210, 0, p);  // within the first whole number: the digit stays
    EXPECT_EQ(ld_f(ctx(), digit + 172), 200.0f);
    EXPECT_EQ(ld<u16>(ctx(), p), 0u);
    // One frame far longer than the whole count, to show that the value is held at the lower bound
    // in + 108 and does not run past it.
    st_f(ctx(), FT, 1000.0f);
    call(ctx(), func_00358210, 0, p);
    EXPECT_EQ(ld_f(ctx(), p + 112), ld_f(ctx(), p + 108));
    EXPECT_EQ(ld<u16>(ctx(), p), 1u);
    EXPECT_EQ(ld<u8>(ctx(), p + 128), 0u);
    EXPECT_EQ(ld_f(ctx(), digit + 172), 90.0f);  // entry 9
    EXPECT_EQ(ld_f(ctx(), digit + 176), 109.0f);
    // The right edge moves with the left: 90 + 16 = 106. Writing the origin alone would stretch or
    // squash the digit.
    EXPECT_EQ(ld_f(ctx(), digit + 180), 106.0f);  // the width kept
    EXPECT_EQ(progress(), 0.0f);
    // Setting the running byte again is not enough, because the step at offset 0 is already 1.
    st<u8>(ctx(), p + 128, 1);
    call(ctx(), func_00358210, 0, p);  // an ended count does not start again
    EXPECT_EQ(ld<u16>(ctx(), p), 1u);
}

TEST_F(CountdownTest, WholePartsOutsideTheDigitsAreHeldToTheTable) {
    // The table entry is 9 minus the whole part, held to 0 to 9. 4.5 gives 9 - 4 = 5 and so u =
    // 50; 12.5 would give -3 and is held to entry 0; -2.5 would give 11 and is held to entry 9.
    const struct {
        f32 value;
        f32 u;
    } cases[] = {{12.5f, 0.0f}, {-2.5f, 90.0f}, {4.5f, 50.0f}};
    for (const auto& c : cases) {
        st_f(ctx(), p + 112, c.value);
        st_f(ctx(), p + 116, 100.0f);
        call(ctx(), func_00358340, 0, p);
        EXPECT_EQ(ld_f(ctx(), digit + 172), c.u) << c.value;
    }
}

// ---- Charge panel ---------------------------------------------------------------------------------

class ChargeTest : public ClashDisplayTest {
protected:
    u32 p = 0, bar = 0;
    void SetUp() override {
        ClashDisplayTest::SetUp();
        // The four button masks in the order the panel goes through them. The controller test
        // expects its questions in this same order.
        static constexpr u32 masks[4] = {0x2000, 0x4000, 0x1000, 0x8000};
        for (u32 k = 0; k < 4; ++k) st<u32>(ctx(), 0x004BB400 + 4 * k, masks[k]);
        st<u32>(ctx(), 0x004FFFEC, 0);
        st_f(ctx(), 0x005239E4, 1.0f);
        st<u8>(ctx(), 0x0050037C, 1);  // side 1's depths already written
        for (u32 k = 0; k < 14; ++k) std::memset(g_ram + 0x004BB720 + 24 * k, 0, 24);
        // This is record 13 of the table cleared above: 0x004BB720 + 24 * 13 = 0x004BB858.
        const s16 b[8] = {16, 32, 100, 8, 0, 0, 300, 40};  // the bar: u, v, w, h, shown, x, y
        for (u32 k = 0; k < 8; ++k) st<s16>(ctx(), 0x004BB858 + 2 * k, b[k]);
        make_task();
        p = charge;
        st<u32>(ctx(), p + 88, BANK);
        st<u32>(ctx(), p + 108, 1);
    }
    // The byte table is indexed by the id and holds the number of presses that fill the gauge, so
    // both must be in place before the set-up reads them. The bar's address is fetched again
    // afterwards because the set-up makes the sprites.
    void set_up(u32 id, u8 presses) {
        st<u32>(ctx(), p + 104, id);
        st<u8>(ctx(), 0x004BB320 + id, presses);
        call(ctx(), func_00357860, 0, p, 0x00470000u);
        bar = ld<u32>(ctx(), p + 84) + 464 * 13;
    }
    // One frame of the panel with these buttons reported as pressed. The answer stays in force
    // until another replaces it, so repeated calls count as repeated presses.
    void press(u32 buttons) {
        g.answer[0x0013E020] = buttons;
        call(ctx(), func_00356F80, 0, p, 1u);
    }
};

TEST_F(ChargeTest, TheTwentiethPressFillsTheGaugeWithItsButton) {
    set_up(2, 20);
    // The stored limit is one more than the presses asked for, yet the bar is measured against 20:
    // ten presses give 100 * 10 / 20 = 50.
    EXPECT_EQ(ld_f(ctx(), p + 168), 21.0f);
    EXPECT_EQ(ld<u32>(ctx(), p + 112), 0xFFFFFFFFu);
    EXPECT_EQ(ld_f(ctx(), bar + 164), 0.0f);
    EXPECT_EQ(ld<s16>(ctx(), p + 196), 100);  // the bar's layout copied
    for (u32 i = 0; i < 10; ++i) press(0x2000);
    // Half full, growing to the left from x + W: the right half of the texels.
    EXPECT_EQ(ld_f(ctx(), bar + 164), 50.0f);
    // The right edge stays where it is: 300 + 100 - 50 = 350. The texels follow in the same way,
    // from 16 + 50 = 66 to 16 + 100 = 116.
    EXPECT_EQ(ld_f(ctx(), bar + 32), 350.0f);
    EXPECT_EQ(ld_f(ctx(), bar + 172), 66.0f);
    EXPECT_EQ(ld_f(ctx(), bar + 180), 116.0f);
    // The second half uses another button, so that the mask stored at the end can be told from
    // that of the first ten. Nineteen presses still leave the gauge open.
    for (u32 i = 0; i < 9; ++i) press(0x4000);
    EXPECT_EQ(ld<u32>(ctx(), p + 112), 0xFFFFFFFFu);
    press(0x4000);
    EXPECT_EQ(ld<u32>(ctx(), p + 112), 0x4000u);
    // Filling the gauge also empties it: the count and the bar are back at 0 in the same frame,
    // while the button's mask stays behind at + 112.
    EXPECT_EQ(ld_f(ctx(), p + 176), 0.0f);
    EXPECT_EQ(ld_f(ctx(), bar + 164), 0.0f);
    EXPECT_EQ(calls_to(0x001B5CF0).size(), 20u);
}

TEST_F(ChargeTest, OneFrameCountsThreeOrFourPressesByTheId) {
    // All four buttons arrive in one frame. Id 5 counts all four and id 4 only three, and with id
    // 0 a floor of 4 raises the limit to four while a floor of 2 does not.
    const struct {
        u32 id, floor;
        f32 value;
    } cases[] = {{4, 0, 3.0f}, {5, 0, 4.0f}, {0, 4, 4.0f}, {0, 2, 3.0f}};
    for (const auto& c : cases) {
        st<u32>(ctx(), 0x004FFFEC, c.floor);
        // The set-up starts the count again at 0, so the value read below comes from this single
        // frame.
        set_up(c.id, 20);
        g.calls.clear();
        press(0xF000);
        EXPECT_EQ(ld_f(ctx(), p + 176), c.value) << c.id << " " << c.floor;
        EXPECT_EQ(calls_to(0x001B5CF0).size(), 1u);  // one sound however many counted
        EXPECT_EQ(calls_to(0x001B5CF0)[0].a[2], 2u);
    }
}

TEST_F(ChargeTest, AControllerAloneDecidesThePresses) {
    set_up(0, 20);
    u32 controller = object(16, {8});
    st<u32>(ctx(), p + 100, controller);
    // The answers are used up one for each question, so the second belongs to the second mask,
    // 0x4000. They are queued after the set-up because sprites are called through slot 196 as well
    // and would take them.
    g.answers[SLOTS + 196] = {0, 1, 0, 0};  // only the cross
    // The pad reports all four buttons here, but with a controller at + 100 its answers count
    // instead, and the total is 1.
    press(0xF000);
    EXPECT_EQ(ld_f(ctx(), p + 176), 1.0f);
    // Sprites made in the set-up share this fake slot, so the calls are narrowed down to those
    // made on the controller.
    std::vector<u32> asked;
    for (const Call& c : calls_to(SLOTS + 196))
        if (c.a[0] == controller) asked.push_back(c.a[1]);
    EXPECT_EQ(asked, (std::vector<u32>{0x2000, 0x4000, 0x1000, 0x8000}));
}

// ---- Small methods and entries ----------------------------------------------------------------------

TEST_F(ClashDisplayTest, AnEntryThroughTheItemsPartDestroysTheWholeLane) {
    make_task();
    // A destructor writes its own class tables into the object and then calls through them. The
    // slots of those tables have to lead to the fakes, or the call would go through an empty slot.
    st<u32>(ctx(), lane + 56, 0x004DFCB0);
    for (u32 vt : {0x004DFCB0u, 0x004DFE90u}) st<u32>(ctx(), vt + 128, SLOTS + 128);
    for (u32 vt : {0x004DFD08u, 0x004DFEE8u, 0x004C8A90u}) st<u32>(ctx(), vt + 12, SLOTS + 12);
    // The entry receives a pointer 4 bytes into the lane and must step back to its start. The
    // result and the address freed are both the lane itself, since freeing lane + 4 would hand
    // back an address that was not allocated.
    EXPECT_EQ(call(ctx(), func_00358CF0, 0, lane + 4, 1u), lane);
    EXPECT_EQ(a0_of(0x001004B0), (std::vector<u32>{lane}));
    EXPECT_EQ(a0_of(0x00139F30), (std::vector<u32>{lane}));
}

TEST_F(ClashDisplayTest, HidingThePanelTellsEverySpriteAndTheReleaseEntryEmptiesTheLane) {
    make_task();
    // The sprite array is put together by hand. Each sprite reaches the class table through the
    // object at its + 12, which is where the hide call arrives.
    u32 sprites = take(3 * 464);
    for (u32 i = 0; i < 3; ++i) {
        u32 root = object(32, {16});
        st<u32>(ctx(), sprites + 464 * i + 12, root);
    }
    st<u32>(ctx(), lane + 84, sprites);
    st<u32>(ctx(), lane + 92, 3);
    call(ctx(), func_00358B50, 0, lane);
    EXPECT_EQ(a1_of(SLOTS + 28), (std::vector<u32>{0, 0, 0}));
    u32 miss = object(464, {8});
    // This array address is just recorded by the fake that destroys arrays, so no memory needs to
    // stand behind it.
    st<u32>(ctx(), lane + 160, 0x00490010);
    st<u32>(ctx(), lane + 496, miss);
    // This entry comes in 64 bytes into the lane. It passes the record array on with func_00355D70
    // as the element destructor, and clears both pointers so that a later destruction finds
    // nothing to release twice.
    call(ctx(), func_00358D40, 0, lane + 64);
    EXPECT_EQ(a0_of(0x001022C0), (std::vector<u32>{0x00490010}));
    EXPECT_EQ(a1_of(0x001022C0), (std::vector<u32>{0x00355D70}));
    EXPECT_EQ(a0_of(SLOTS + 8), (std::vector<u32>{miss}));
    EXPECT_EQ(ld<u32>(ctx(), lane + 160), 0u);
    EXPECT_EQ(ld<u32>(ctx(), lane + 496), 0u);
}

TEST_F(ClashDisplayTest, PromptRecordsDestroyTheirMembersAndFreeOnlyForAPositiveFlag) {
    // The flag is read as a signed 16-bit value and has to be above zero. 0x8000 would be positive
    // in 32 bits but is -32768 here, and 0xFFFF is -1, so neither frees the record.
    const struct {
        u32 flags;
        bool freed;
    } cases[] = {{1, true}, {0x7FFF, true}, {0, false}, {0x8000, false}, {0xFFFF, false}};
    for (const auto& c : cases) {
        g.calls.clear();
        u32 rec = take(36);
        u32 icon = object(464, {8}), over = object(464, {8}), a = object(32, {16}), b = object(32, {16}),
            m = object(112, {16});
        // Five pointers lie from + 12 to + 28. They are destroyed in this order and each is set to
        // 0.
        const u32 members[5] = {icon, over, a, b, m};
        for (u32 k = 0; k < 5; ++k) st<u32>(ctx(), rec + 12 + 4 * k, members[k]);
        EXPECT_EQ(call(ctx(), func_00355D70, 0, rec, c.flags), rec);
        EXPECT_EQ(a0_of(SLOTS + 8), (std::vector<u32>{icon, over, a, b, m}));
        for (u32 k = 0; k < 5; ++k) EXPECT_EQ(ld<u32>(ctx(), rec + 12 + 4 * k), 0u);
        EXPECT_EQ(a0_of(0x001004B0), c.freed ? std::vector<u32>{rec} : std::vector<u32>{}) << c.flags;
    }
    g.calls.clear();
    u32 bare = take(36);  // constructed, never set up: nothing but the record is freed
    call(ctx(), func_00355D70, 0, bare, 1u);
    EXPECT_TRUE(calls_to(SLOTS + 8).empty());
    EXPECT_EQ(a0_of(0x001004B0), (std::vector<u32>{bare}));
    // A null record comes back as 0 even with the flag that asks for freeing.
    EXPECT_EQ(call(ctx(), func_00355D70, 0, 0u, 1u), 0u);
}

TEST_F(ClashDisplayTest, TheFrameAndMarkerDestructorsWriteEachLevelsTableBeforeItActs) {
    constexpr u32 FRAME_VT = 0x004DFC20, BASE_VT = 0x004DFC50, MARKER_VT = 0x004DFC80, ROOT_VT = 0x004C8A90;
    // Each level puts its own table into the object before it acts, so slot 12 is needed in all
    // four. The frame ends with the root's table, which shows that the chain ran to its last
    // level.
    for (u32 vt : {FRAME_VT, BASE_VT, MARKER_VT, ROOT_VT}) st<u32>(ctx(), vt + 12, SLOTS + 12);
    u32 frame = take(32), marker = take(112);
    st<u32>(ctx(), frame + 20, 0x00491010);
    st<u8>(ctx(), frame + 28, 1);
    // Flag 0 destroys the frame without freeing it; the marker below gets 1 and is freed.
    call(ctx(), func_00355F50, 0, frame, 0u);
    EXPECT_EQ(a1_of(0x001022C0), (std::vector<u32>{0x002DDE80}));
    EXPECT_EQ(ld<u8>(ctx(), frame + 28), 0u);
    EXPECT_EQ(ld<u32>(ctx(), frame + 16), ROOT_VT);
    EXPECT_TRUE(calls_to(0x001004B0).empty());
    g.calls.clear();
    st<u32>(ctx(), marker + 20, 0x00492010);
    call(ctx(), func_00355E60, 0, marker, 1u);
    EXPECT_EQ(a1_of(0x001022C0), (std::vector<u32>{0x0014C530}));
    EXPECT_EQ(calls_to(SLOTS + 12).size(), 2u);  // the base part's hook, then the RootObject's
    EXPECT_EQ(a0_of(0x001004B0), (std::vector<u32>{marker}));
}

}  // namespace

// ---- Prompt lane ------------------------------------------------------------------------------------

namespace guest {
GUEST_DECLARE_EU(func_003541E0);
}

namespace {

// Drives the lane with forty hand-made records in place of the real set-up, so that each test
// chooses which prompts are in the list and where they stand.
class PromptLaneTest : public ClashDisplayTest {
protected:
    u32 records = 0;
    void SetUp() override {
        ClashDisplayTest::SetUp();
        make_task();
        st<s16>(ctx(), 0x004FFFE8, 100);
        st<u32>(ctx(), lane + 104, 1);                   // id 1
        // The speed table holds one float for each id, so id 1 is found at + 4.
        st_f(ctx(), 0x004BB360 + 4, 10.0f);               // its speed
        // The spawn is due when + 120 has come down to + 116. From 5 to 0 is more than the frames
        // in these tests use up, so no new prompt disturbs the list.
        st_f(ctx(), lane + 120, 5.0f);                    // the spawn is far off
        st_f(ctx(), lane + 116, 0.0f);
        st_f(ctx(), lane + 112, 6.0f);
        st_f(ctx(), lane + 128, 1.0f);
        st<u32>(ctx(), lane + 496, object(464, {8}));     // the miss mark
        records = take(36 * 40);
        st<u32>(ctx(), lane + 160, records);
        for (u32 i = 0; i < 40; ++i) {
            u32 r = records + 36 * i;
            for (u32 k = 0; k < 2; ++k) st<u32>(ctx(), r + 12 + 4 * k, object(464, {8}));
            for (u32 k = 2; k < 5; ++k) st<u32>(ctx(), r + 12 + 4 * k, object(112, {16}));
        }
        st<s16>(ctx(), lane + 492, -1);
    }
    u32 rec(u32 i) { return records + 36 * i; }
    u32 icon(u32 i) { return ld<u32>(ctx(), rec(i) + 12); }
    // Records in the list, oldest first: index, flags, icon y, fade-in height.
    void list(std::initializer_list<std::tuple<u32, u8, f32, f32>> entries) {
        // The list is linked by record index: the head is at lane + 492, each record names its
        // successor at + 2, and -1 ends it. An index of -1 for prev marks the first entry, which
        // goes into the head instead of a predecessor.
        s16 prev = -1;
        for (const auto& [i, flags, y, fade] : entries) {
            st<u8>(ctx(), rec(i), flags);
            st<s16>(ctx(), rec(i) + 2, -1);
            st_f(ctx(), icon(i) + 36, y);
            st_f(ctx(), icon(i) + 168, 32.0f);
            st_f(ctx(), rec(i) + 32, fade);
            if (prev < 0) st<s16>(ctx(), lane + 492, (s16)i);
            else st<s16>(ctx(), rec((u32)prev) + 2, (s16)i);
            prev = (s16)i;
        }
    }
};

TEST_F(PromptLaneTest, PromptsMoveDownStopAtTheEndLineFadeInAndAreOrderedByAge) {
    // Speed 10 over a frame time of 2 moves a prompt by 20: 0 becomes 20 and -32 becomes -12,
    // while 375 would become 395 and is held at 378. The indices 5, 9, 2 are out of order so that
    // list order and record order cannot be confused.
    st<f32>(ctx(), FT, 2.0f);
    // The head is not yet low enough to be answered (y not above its height).
    list({{5, 0x01, 0.0f, 500.0f}, {9, 0x03, -32.0f, -20.0f}, {2, 0x01, 375.0f, 500.0f}});
    st_f(ctx(), icon(5) + 32, 52.0f);
    call(ctx(), func_003541E0, 0, lane);
    EXPECT_EQ(ld_f(ctx(), icon(5) + 36), 20.0f);
    EXPECT_EQ(ld_f(ctx(), icon(9) + 36), -12.0f);
    EXPECT_EQ(ld_f(ctx(), icon(2) + 36), 378.0f);  // held at 394 - 32 / 2
    // Reaching the end line replaces flag 0x01 with 0x10.
    EXPECT_EQ(ld<u8>(ctx(), rec(2)), 0x10u);
    EXPECT_EQ(ld<u8>(ctx(), rec(9)), 0x01u);       // faded in: -12 is past its height of -20
    ASSERT_EQ(calls_to(0x002DD4C0).size(), 2u);
    EXPECT_EQ(calls_to(0x002DD4C0)[0].a[0], icon(9));
    EXPECT_EQ(calls_to(0x002DD4C0)[0].f[1], 1.0f);
    EXPECT_EQ(calls_to(0x002DD4C0)[1].f[1], 0.0f);  // the second sprite fades out
    std::vector<std::pair<u32, f32>> depths;
    for (const Call& c : calls_to(0x0014E7A0)) depths.push_back({c.a[0], c.f[0]});
    u32 s5 = ld<u32>(ctx(), rec(5) + 16);
    ASSERT_EQ(depths.size(), 6u);
    EXPECT_EQ(depths[0], (std::pair<u32, f32>{icon(5), 220.0f}));  // 100 + 3 x 40
    // Each younger prompt lies 3 lower in depth than the one before it: 220, 217, 214.
    EXPECT_EQ(depths[2], (std::pair<u32, f32>{icon(9), 217.0f}));
    EXPECT_EQ(depths[4], (std::pair<u32, f32>{icon(2), 214.0f}));
    EXPECT_EQ(depths[1].first, s5);
    EXPECT_EQ(ld_f(ctx(), s5 + 32), 52.0f);  // the second sprite follows its icon
    EXPECT_EQ(ld_f(ctx(), s5 + 36), 20.0f);
    EXPECT_TRUE(calls_to(0x0013E020).empty());  // no answer asked for
    EXPECT_EQ(ld_f(ctx(), lane + 120), 3.0f);   // the spawn timer counted down
}

TEST_F(PromptLaneTest, AStoppedLaneOrOneInItsEndingLeavesThePromptsAlone) {
    list({{0, 0x01, 100.0f, 500.0f}});
    // With byte 96 at 0 the whole lane stands still, the spawn timer as well as the prompts.
    st<u8>(ctx(), lane + 96, 0);
    call(ctx(), func_003541E0, 0, lane);
    EXPECT_EQ(ld_f(ctx(), icon(0) + 36), 100.0f);
    EXPECT_EQ(ld_f(ctx(), lane + 120), 5.0f);
    st<u8>(ctx(), lane + 96, 1);
    // The running byte is set again here, so it is the step at offset 0 alone that now keeps the
    // prompts in place.
    st<u16>(ctx(), lane, 1);  // ending: waits for the miss mark, then shrinks it away
    // While this answer is nonzero the miss mark is still busy and its shrinking must not start.
    g.answer[0x002DDB00] = 1;
    call(ctx(), func_003541E0, 0, lane);
    EXPECT_TRUE(calls_to(0x002DD510).empty());
    g.answer[0x002DDB00] = 0;
    u32 miss = ld<u32>(ctx(), lane + 496);
    st_f(ctx(), miss + 32, 10.0f);
    st_f(ctx(), miss + 36, 20.0f);
    st_f(ctx(), miss + 164, 64.0f);
    st_f(ctx(), miss + 168, 128.0f);
    call(ctx(), func_003541E0, 0, lane);
    ASSERT_EQ(calls_to(0x002DD510).size(), 2u);
    EXPECT_EQ(calls_to(0x002DD510)[0].a[1], 0u);
    EXPECT_EQ(calls_to(0x002DD510)[1].a[1], 1u);
    EXPECT_EQ(calls_to(0x002DD510)[0].f[0], 60.0f);
    EXPECT_EQ(a1_of(SLOTS + 80), (std::vector<u32>{2}));
    EXPECT_EQ(ld_f(ctx(), icon(0) + 36), 100.0f);
}

}  // namespace

namespace guest {
GUEST_DECLARE_EU(func_00355FE0);
}

namespace {

// The sprite constructor gives each new sprite the fake class table and a RootObject.
void sprite_ctor(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 s = arg<0>(ctx), root = take(32);
    st<u32>(ctx, s + 8, VT);
    st<u32>(ctx, root + 16, VT);
    st<u32>(ctx, s + 12, root);
    ret(ctx, s);
}
// The marker's four quads are not made (it stays idle): only the lane is looked at here.
void alloc_no_quads(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    // Exactly one size is refused, 4 * 224 + 16 = 912 bytes, which is the marker's array. The
    // comparison depends on that element size and count; other requests still get memory.
    ret(ctx, arg<0>(ctx) == 4 * 224 + 16 ? 0 : take(arg<0>(ctx)));
}

class PromptLaneSetUpTest : public ClashDisplayTest {
protected:
    // Replaces two fakes by address and leaves the rest of the list alone. The real set-up
    // constructs its sprites itself, so they need usable class tables as soon as the constructor
    // returns.
    void extra(std::vector<GuestFunctionRecord>& r) override {
        for (auto& rec : r) {
            if (rec.address == 0x002DDF90) rec.function = sprite_ctor;
            if (rec.address == 0x00100530) rec.function = alloc_no_quads;
        }
    }
    // Hides the base class's member of the same name. make_task would fill that other one, so
    // these tests build their lane in SetUp.
    u32 lane = 0;
    void SetUp() override {
        ClashDisplayTest::SetUp();
        st<s16>(ctx(), 0x004FFFE8, 100);
        st<u8>(ctx(), 0x00500384, 0);
        for (u32 k = 0; k < 13; ++k) std::memset(g_ram + 0x004BB9B0 + 24 * k, 0, 24);
        lane = object(500, {56});
        st<u32>(ctx(), lane + 108, 1);
        st<u32>(ctx(), lane + 104, 1);
    }
    // The depth last given to an element.
    f32 depth_of(u32 e) {
        // Later calls overwrite earlier ones, so the last depth counts; -1 means that the element
        // was given none since g.calls was cleared.
        f32 d = -1.0f;
        for (const Call& c : calls_to(0x0014E7A0))
            if (c.a[0] == e) d = c.f[0];
        return d;
    }
    std::vector<u16> ring(u32 at) {
        // Reads the 16-bit entries from the start of the buffer, with their number at + 4 and the
        // buffer's address at + 8 of the ring.
        std::vector<u16> v;
        u32 buf = ld<u32>(ctx(), lane + at + 8);
        for (u32 i = 0; i < ld<u16>(ctx(), lane + at + 4); ++i) v.push_back(ld<u16>(ctx(), buf + 2 * i));
        return v;
    }
};

TEST_F(PromptLaneSetUpTest, IntervalsAreRandomInTheRangeButNeverCloserThanAnIcon) {
    // The range is hi - lo + 1, so 10 to 20 gives 11 values and 10 + 5 = 15. For 21 to 20 it is 0
    // and no remainder can be taken: 21 + 0x12345 = 0x1235A, of which 16 bits, 0x235A, are kept.
    const struct {
        u16 lo, hi;
        f32 speed;
        u32 random;
        u16 interval;
    } cases[] = {
        {10, 20, 10.0f, 5, 15},             // 5 mod 11
        {10, 20, 0.5f, 5, 68},              // 15 x 0.5 is under 34: raised to 34 / 0.5
        {21, 20, 10.0f, 0x12345, 0x235A},   // an empty range adds the raw value (its low half kept)
        {10, 20, 0.0f, 5, 0xFFFF},          // no speed: the largest interval
    };
    for (const auto& c : cases) {
        st<u8>(ctx(), 0x00500384, 1);
        // Each id has a pair of 16-bit bounds, 4 bytes in all, so id 1 has its lower bound at + 4
        // and its upper one at + 6.
        st<u16>(ctx(), 0x004BB330 + 4, c.lo);
        st<u16>(ctx(), 0x004BB330 + 6, c.hi);
        st_f(ctx(), 0x004BB360 + 4, c.speed);
        g.answer[0x00194460] = c.random;
        call(ctx(), func_00355FE0, 0, lane, 0x00470000u);
        std::vector<u16> v = ring(136);
        ASSERT_EQ(v.size(), 40u);
        EXPECT_EQ(v[0], c.interval) << c.lo << " " << c.speed;
        EXPECT_EQ(v[39], c.interval);
    }
}

TEST_F(PromptLaneSetUpTest, TheSetUpBuildsFortyPromptsTheMissMarkAndAnImmediateFirstSpawn) {
    st<u16>(ctx(), 0x004BB330 + 4, 10);
    st<u16>(ctx(), 0x004BB330 + 6, 20);
    st_f(ctx(), 0x004BB360 + 4, 10.0f);
    call(ctx(), func_00355FE0, 0, lane, 0x00470000u);
    // The lane's depths start 40 above the base of 100.
    for (u32 k = 0; k < 13; ++k) EXPECT_EQ(ld<s16>(ctx(), 0x004BB9B0 + 24 * k + 16), (s16)(140 + k));
    EXPECT_EQ(ld<u8>(ctx(), 0x00500384), 1u);
    EXPECT_EQ(ld<u32>(ctx(), lane + 92), 13u);
    u32 miss = ld<u32>(ctx(), lane + 496);
    // The second texture, 64 bytes after the first.
    EXPECT_EQ(ld<u32>(ctx(), miss + 160), 0x00470040u);
    EXPECT_EQ(ld_f(ctx(), miss + 164), 96.0f);
    EXPECT_EQ(ld_f(ctx(), miss + 184), 128.0f);
    EXPECT_EQ(depth_of(miss), 309.0f);  // G + 209
    u32 records = ld<u32>(ctx(), lane + 160);
    // 40 + 100 + 13 = 153 for the first icon, with the prompt's second sprite 10 above it.
    EXPECT_EQ(depth_of(ld<u32>(ctx(), records + 12)), 153.0f);  // 40 + G + the 13 depths the table took
    EXPECT_EQ(depth_of(ld<u32>(ctx(), records + 16)), 163.0f);
    EXPECT_EQ(depth_of(ld<u32>(ctx(), records + 36 + 12)), 193.0f);  // 40 further on for the next prompt
    for (u32 i = 0; i < 40; ++i)
        for (u32 k = 12; k <= 28; k += 4) EXPECT_NE(ld<u32>(ctx(), records + 36 * i + k), 0u) << i << " " << k;
    // Record 7 stands for the others: its member at + 20 ends up with the frame's class table and
    // the one at + 28 with the marker's.
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), records + 36 * 7 + 20) + 16), 0x004DFC20u);
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), records + 36 * 7 + 28) + 16), 0x004DFC80u);
    // At the start all forty records are free, and the ring hands out their indices in rising
    // order.
    std::vector<u16> free_ring = ring(148), expected;
    for (u16 i = 0; i < 40; ++i) expected.push_back(i);
    EXPECT_EQ(free_ring, expected);
    EXPECT_EQ(ld<s16>(ctx(), lane + 492), -1);
    EXPECT_EQ(ld_f(ctx(), lane + 112), 2.0f);
    EXPECT_EQ(ld_f(ctx(), lane + 120), ld_f(ctx(), lane + 116));  // so the first frame spawns
    EXPECT_EQ(ld_f(ctx(), lane + 128), 0.0f);
    g.calls.clear();
    call(ctx(), func_00355FE0, 0, lane, 0x00470000u);  // a second set-up: the depths stay
    EXPECT_EQ(ld<s16>(ctx(), 0x004BB9B0 + 16), 140);
    // The 13 table depths are not counted this time, so the first icon gets 40 + 100 = 140 where
    // the first set-up gave it 153.
    EXPECT_EQ(depth_of(ld<u32>(ctx(), ld<u32>(ctx(), lane + 160) + 12)), 140.0f);
}

}  // namespace
