// The options menu's step on fake members, pages, fade and stream: the build and the waits, the
// results of each page kind, the caption update, and leaving down to the button assignment.
#include "tests/guest/menu_screens/options_menu_fixture.h"

namespace fe_test {
namespace {

constexpr u32 R = OptionsRecord::address;
constexpr u32 k_task_end = 0x00139AB0,
              k_assign = 0x0023C660, k_loading = 0x002DC7D0, k_stream_busy = 0x001B8110, k_fade_done = 0x00172D40,
              k_show_text = 0x00144A60, k_text_refresh = 0x00143100, k_idle = 0x001B72D0, k_lists_ready = 0x003B78A0,
              k_play = 0x001B76E0;
constexpr u32 k_table = k_page_table, k_slots = 0x00030000;  // one class table for every member and page
// Guest address of the jump table through which the step picks its case for a main list result.
// SetUp fills it in.
constexpr u32 k_jumps = 0x004B2830;

// Every member and page shares one class table of fakes, so a test steers the step by setting what
// a slot answers and reads the outcome from the recorded calls and the menu's fields.
class OptionsMenuStepTest : public OptionsMenuFixture {
protected:
    void SetUp() override {
        OptionsMenuFixture::SetUp();
        fake({0x0013E020, 0x0013E080, 0x00138DE0, 0x00139590, 0x001022C0, 0x0014CEA0, k_task_end, k_assign, k_loading,
              k_stream_busy, k_fade_done, k_show_text, k_text_refresh, k_idle, k_lists_ready, k_play, 0x00172DE0, 0x002C5320,
              0x002DCC30, 0x002DCAB0, 0x002DC950, 0x00161C20, 0x0013A040, 0x0013A470, 0x003B7C20, 0x003B7B50, 0x003B79C0,
              0x0014CFE0, 0x00173380, 0x00173230, 0x00173310, 0x001B75B0, 0x001B84F0, 0x0029CE50, 0x00162CD0, 0x003B7900,
              0x001B8300, k_slots + 364, k_slots + 372, k_slots + 376, k_slots + 388});
        // These slots are wired one by one, and each has to be both a registered fake and an entry
        // in the table.
        for (u32 off : {364u, 372u, 376u, 388u}) st<u32>(ctx(), k_table + off, k_slots + off);
        mgr = mem(16);
        channels = mem(16);
        // The step reaches the sound channels by way of the system object: +20 leads to the
        // manager, its +4 to the channel list, and that list's +4 to channel 1.
        st<u32>(ctx(), sys + 20, mgr);
        st<u32>(ctx(), mgr + 4, channels);
        st<u32>(ctx(), channels + 4, mem(16));  // channel 1's record
        // The jump table of the main list's results -1 to 4.
        const u32 cases[6] = {0x002C4334, 0x002C4314, 0x002C431C, 0x002C4324, 0x002C432C, 0x002C4334};
        // The index is the result plus 1: result 3 takes entry 4, 0x002C432C. Results -1 and 4
        // share one entry, and 7 lies outside the table.
        for (u32 i = 0; i < 6; ++i) st<u32>(ctx(), k_jumps + 4 * i, cases[i]);
    }
    // One block can stand for a member of whichever class, because the table's address is written
    // at each offset where one of these classes keeps its table pointer.
    u32 object() {
        u32 o = mem(1024);
        for (u32 off : {4u, 8u, 16u, 28u, 56u, 72u, 176u, 388u, 768u}) st<u32>(ctx(), o + off, k_table);
        return o;
    }
    // A menu past its build, with a page of the given kind.
    u32 built_menu(u16 step, s32 kind) {
        u32 m = mem(OptionsMenuTask::size_of);
        st<u16>(ctx(), m, step);
        // These are the menu's member pointers. The page at +96 is left out because it needs a
        // kind and a widget as well.
        for (u32 off : {92u, 100u, 104u, 108u, 112u, 116u, 120u}) st<u32>(ctx(), m + off, object());
        u32 title = ld<u32>(ctx(), m + 116);
        st<u32>(ctx(), title + 12, object());
        st<u32>(ctx(), ld<u32>(ctx(), m + 104) + 76, object());
        u32 page = object();
        // The kind goes to +0 and the widget to +4, over the table pointer that object() put
        // there. The page's table is read from +16, which stays intact.
        st<s32>(ctx(), page, kind);
        st<u32>(ctx(), page + 4, mem(256));
        st<u32>(ctx(), m + 96, page);
        st<s32>(ctx(), m + 72, 1);
        return m;
    }
    // Fixes the value a fake returns. The value is captured by copy, so it outlives the call that
    // set it.
    void answer(u32 address, u32 v) {
        on(address, [v](GuestContext*) { return v; });
    }
    u32 mgr = 0, channels = 0;
};

TEST_F(OptionsMenuStepTest, BuildWaitAndFadeIn) {
    wire_setup();
    u32 m = mem(OptionsMenuTask::size_of);
    // The play call answers 1, the channel that SetUp gave a record. The menu is expected to hold
    // the same number at +72.
    answer(k_play, 1);
    run(ctx(), func_002C39C0, m);
    EXPECT_EQ(ld<u16>(ctx(), m), 1u);
    EXPECT_EQ(ld<s32>(ctx(), m + 72), 1);
    auto loads = calls_to(0x002DC950);
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].a[1], 2099u);
    EXPECT_EQ(ld<u8>(ctx(), loads[0].a[2]), 1u);
    EXPECT_EQ(loads[2].a[1], 12622u);
    EXPECT_EQ(loads[2].a[3], 2u);
    // The preview is a task of its own: it carries its class table at +56 and a pointer back to
    // the menu at +88, and is passed on as the second argument of 0x0013A470.
    u32 p = ld<u32>(ctx(), m + 100);
    EXPECT_EQ(ld<u32>(ctx(), p + 56), 0x004DC3D0u);
    EXPECT_EQ(ld<u32>(ctx(), p + 88), m);
    EXPECT_EQ(ld<u32>(ctx(), p + 76), 0x004C8900u);
    EXPECT_EQ(calls_to(0x0013A470)[0].a[1], p);
    u32 fade = ld<u32>(ctx(), m + 104);
    EXPECT_EQ(ld<u32>(ctx(), fade + 388), 0x004CA9B0u);
    EXPECT_EQ(ld_f(ctx(), fade + 60), 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), ld<u32>(ctx(), m + 112) + 228), 1u);

    // Step 1 waits for the files, the preview's scene and the stream, in that order.
    struct Wait {
        u32 loading, busy;
        u16 step;
    } waits[] = {{1, 0, 1}, {0, 1, 1}, {0, 0, 2}};
    // Either wait alone keeps the menu in step 1. Only the pass with both answers 0 moves on to
    // step 2, and the box constructor shows that the members are set up in that pass and not
    // before.
    for (const Wait& w : waits) {
        g_calls.clear();
        answer(k_loading, w.loading);
        answer(k_stream_busy, w.busy);
        run(ctx(), func_002C39C0, m);
        EXPECT_EQ(ld<u16>(ctx(), m), w.step);
        EXPECT_EQ(calls_to(k_box_ctor).size(), w.step == 2 ? 1u : 0u);  // the member set-up ran
    }
    EXPECT_EQ(calls_to(0x001B84F0).size(), 1u);
}

TEST_F(OptionsMenuStepTest, PageResults) {
    // `next` is the kind of page opened, `keep` the number of accept calls, and `step` and `index`
    // the values expected at +0 and +124 afterwards.
    struct Case {
        s32 kind, result;
        s32 next;  // page opened, -1 none
        u32 keep;
        u16 step, index;
    } cases[] = {
        {0, 0, 1, 1, 10, 0},      {0, 1, 2, 1, 10, 1},      {0, 2, 4, 1, 10, 2},   {0, 3, 3, 1, 10, 3},
        {0, 7, -1, 0, 15, 7},     {0, 4, -1, 0, 11, 4},     {0, -1, -1, 0, 11, 9}, {1, 2, 0, 1, 10, 9},
        {4, -1, 0, 1, 10, 9},     {4, 1, -1, 0, 10, 9},     {4, 5, -1, 0, 15, 9},  {2, -1, 0, 0, 10, 9},
        {3, 0, 0, 1, 10, 9},
    };
    // Each case starts in step 15, so 15 afterwards means the step was left alone, 10 that a page
    // is running and 11 that the menu is leaving. Main list result 4 leaves with index 4, while -1
    // leaves and keeps the old index.
    for (const Case& c : cases) {
        g_calls.clear();
        u32 m = built_menu(15, c.kind);
        // 9 is none of the main list's results, so finding it afterwards proves that the index was
        // not written.
        st<u16>(ctx(), m + 124, 9);
        st<u32>(ctx(), m + 64, 5);
        answer(k_slots + OptionsPage::slot_finished, 1);
        // The page answers in 16 bits: -1 arrives as 0xFFFF and has to be sign-extended before it
        // can select a case.
        answer(k_slots + OptionsPage::slot_result, (u32)c.result & 0xFFFF);
        u32 old_page = ld<u32>(ctx(), m + 96);
        run(ctx(), func_002C39C0, m);
        u32 page = ld<u32>(ctx(), m + 96);
        EXPECT_EQ(page != old_page, c.next >= 0) << c.kind << " " << c.result;
        if (c.next >= 0) {
            EXPECT_EQ(ld<s32>(ctx(), page), c.next) << c.kind << " " << c.result;
            EXPECT_EQ(calls_to(k_slots + OptionsPage::slot_accept).size(), c.keep) << c.kind << " " << c.result;
        }
        EXPECT_EQ(ld<u16>(ctx(), m), c.step) << c.kind << " " << c.result;
        EXPECT_EQ(ld<u16>(ctx(), m + 124), c.index) << c.kind << " " << c.result;
        // The word at +64 starts at 5 and is cleared only when a page of kind 2 or 3 finishes.
        EXPECT_EQ(ld<u32>(ctx(), m + 64), c.kind == 2 || c.kind == 3 ? 0u : 5u);
    }
    // An unfinished page only sets the title's alpha.
    g_calls.clear();
    u32 m = built_menu(15, 0);
    answer(k_slots + OptionsPage::slot_finished, 0);
    run(ctx(), func_002C39C0, m);
    EXPECT_EQ(calls_to(0x00162CD0).size(), 1u);
    EXPECT_TRUE(calls_to(k_slots + OptionsPage::slot_result).empty());
    EXPECT_EQ(ld<u16>(ctx(), m), 15u);

    // Entered at a case entry with the step's registers, it opens that page.
    g_calls.clear();
    m = built_menu(15, 0);
    // Entering in the middle skips the code that loads these registers, so the test supplies the
    // menu in S0 and the result 3 in S1. The outcome must match the {0, 3} case above.
    set_reg(ctx(), S0, m);
    set_reg(ctx(), S1, 3);
    set_reg(ctx(), S2, 0);
    answer(k_slots + OptionsPage::slot_finished, 1);
    call_at(ctx(), func_002C39C0, 0x002C432C, 0x00100008u, m);
    EXPECT_EQ(ld<s32>(ctx(), ld<u32>(ctx(), m + 96)), 3);
    EXPECT_EQ(ld<u16>(ctx(), m + 124), 3u);
}

TEST_F(OptionsMenuStepTest, CaptionFollowsThePageText) {
    struct Case {
        u8 flags, refresh;
        u16 shown, text;
        bool shows, redraws;
    } cases[] = {{1, 0, 38, 38, false, false}, {1, 0, 38, 40, true, false}, {1, 1, 38, 38, true, true}, {0, 1, 38, 40, false, false}};
    // The text is shown when it differs from the one at +84 or when a refresh is requested, but
    // only while the byte at +504 of the member at +92 is set. A requested refresh redraws through
    // slot 372, a plain change through the text refresh call.
    for (const Case& c : cases) {
        g_calls.clear();
        u32 m = built_menu(10, 0);
        st<u8>(ctx(), ld<u32>(ctx(), m + 92) + 504, c.flags);
        st<u8>(ctx(), m + 60, c.refresh);
        st<u16>(ctx(), m + 84, c.shown);
        st<u8>(ctx(), m + 228, 1);
        answer(k_slots + OptionsPage::slot_text, c.text);
        run(ctx(), func_002C39C0, m);
        EXPECT_EQ(calls_to(k_show_text).size(), c.shows ? 1u : 0u) << (int)c.flags << c.text;
        EXPECT_EQ(calls_to(k_text_refresh).size(), c.shows && !c.redraws ? 1u : 0u);
        EXPECT_EQ(calls_to(k_slots + 372).size(), c.redraws ? 1u : 0u);
        if (c.shows) { EXPECT_EQ(ld<u16>(ctx(), m + 84), c.text); }
        // The request is used up only when the text is really shown. With the flag byte at 0 it
        // stays pending for a later frame.
        EXPECT_EQ(ld<u8>(ctx(), m + 60), c.shows ? 0u : c.refresh);
        EXPECT_EQ(calls_to(k_slots + OptionsPage::slot_update).size(), 1u);  // the page runs while active
    }
}

TEST_F(OptionsMenuStepTest, LeavingEndsTheTaskAndAssignsTheButtons) {
    u32 m = built_menu(11, 0);
    answer(k_fade_done, 1);
    run(ctx(), func_002C39C0, m);
    EXPECT_EQ(ld<u16>(ctx(), m), 12u);
    // Once the fade is done the menu also moves the preview task to its step 20, so that both shut
    // down side by side.
    EXPECT_EQ(ld<u16>(ctx(), ld<u32>(ctx(), m + 100)), 20u);
    ASSERT_EQ(calls_to(0x001B8300).size(), 1u);
    EXPECT_EQ(ld_f(ctx(), calls_to(0x001B8300)[0].a[1]), 1.0f);

    // Step 12 waits for every part, asked in order.
    u32 preview = ld<u32>(ctx(), m + 100);
    // All the other parts report ready, so the idle answer alone decides: 0 holds the menu in step
    // 12, and 1 lets it go on to 100.
    answer(k_slots + 24, 1);
    answer(k_slots + 364, 1);
    answer(k_slots + OptionsPage::slot_finished, 1);
    answer(k_lists_ready, 1);
    st<s32>(ctx(), preview + 48, 4);
    answer(k_idle, 0);
    run(ctx(), func_002C39C0, m);
    EXPECT_EQ(ld<u16>(ctx(), m), 12u);
    answer(k_idle, 1);
    run(ctx(), func_002C39C0, m);
    EXPECT_EQ(ld<u16>(ctx(), m), 100u);

    g_calls.clear();
    run(ctx(), func_002C39C0, m);
    EXPECT_EQ(ld<u16>(ctx(), m), 0xFFFFu);
    std::vector<u32> order;  // the members go first (the fade's element detaches), then the task ends
    // Only the member slot, the task end and the assignment are kept, as their order is what
    // matters here.
    for (const Call& c : g_calls)
        if (c.address == k_slots + 24 || c.address == k_task_end || c.address == k_assign) order.push_back(c.address);
    EXPECT_EQ(order, (std::vector<u32>{k_slots + 24, k_slots + 24, k_task_end, k_assign}));
    // The fade's pointer is cleared with its release, so nothing can reach the element through the
    // menu afterwards.
    EXPECT_EQ(ld<u32>(ctx(), m + 104), 0u);
    // The buttons are assigned from the options record itself, at its fixed address, and not from
    // a copy in the menu.
    EXPECT_EQ(calls_to(k_assign)[0].a[0], R);
}

}  // namespace
}  // namespace fe_test
