// The options pages on a fake widget, fake selectors, pads and sound: the builds' texts, rows and
// layout, the updates' buttons and closing, the finished queries, the commits' truncation, the help
// texts, the memory card page's states and the selectors' destructors.
#include "guest/menu_screens/arrow_selector.h"
#include "guest/menu_screens/options_record.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// The two-address form adds the function's address in the Japanese release: 0x002CC9A0 is the
// Japanese sound page. The one-address form below has no such second address.
GUEST_DECLARE2(func_002C98D0, 0x002C98D0, 0x002CC9A0);
GUEST_DECLARE_EU(func_002C96A0);
GUEST_DECLARE_EU(func_002C9870);
GUEST_DECLARE_EU(func_002CA080);
GUEST_DECLARE_EU(func_002CA150);
GUEST_DECLARE_EU(func_002CA260);
GUEST_DECLARE_EU(func_002C9FE0);
GUEST_DECLARE_EU(func_002CA310);
GUEST_DECLARE_EU(func_002CA660);
GUEST_DECLARE2(func_002CA6A0, 0x002CA6A0, 0x002CD780);
GUEST_DECLARE_EU(func_002CA9E0);
GUEST_DECLARE_EU(func_002CAA30);
GUEST_DECLARE2(func_002CAA80, 0x002CAA80, 0x002CDB60);
GUEST_DECLARE2(func_002CABB0, 0x002CABB0, 0x002CDCD0);
GUEST_DECLARE2(func_002CABF0, 0x002CABF0, 0x002CDD20);
GUEST_DECLARE_EU(func_002CB190);
GUEST_DECLARE2(func_002CB230, 0x002CB230, 0x002CE480);
GUEST_DECLARE2(func_002CB2C0, 0x002CB2C0, 0x002CE530);
GUEST_DECLARE_EU(func_002CB320);
GUEST_DECLARE_EU(func_002CB390);
GUEST_DECLARE2(func_002CB3F0, 0x002CB3F0, 0x002CE660);
GUEST_DECLARE_EU(func_002CB780);
GUEST_DECLARE_EU(func_002CB790);
GUEST_DECLARE_EU(func_002CB7E0);
}  // namespace guest

namespace fe_test {
namespace {

// Each of these is the base of a range of fake functions. A table's slot at offset n calls base +
// n, so calls_to(k_list_vt + 56) lists the calls made through slot +56 of a list selector. The
// bases are 0x400 apart, which leaves room for the text window's slots up to +376.
constexpr u32 k_widget_vt = 0x000C0000, k_list_vt = 0x000C0400, k_slider_vt = 0x000C0800, k_page_vt = 0x000C0C00,
              k_window_vt = 0x000C1000, k_task_vt = 0x000C1400, k_base_vt = 0x000C1800;
// Guest addresses at which SetUp writes tables that point into the fake ranges above; an object is
// given one of these as its table address.
constexpr u32 k_page_table = 0x000C2000, k_window_table = 0x000C2400, k_task_table = 0x000C2800;
constexpr u32 k_record = 0x00539D08, k_variant = 0x005000E4;
constexpr u32 k_setup = 0x00224050, k_show = 0x002284F0, k_arrays = 0x00102580, k_held = 0x0013E080,
              k_pressed = 0x0013DFC0, k_output = 0x001B73F0, k_cursor = 0x0013BA20, k_add_child = 0x0013A470;
// The text package: entry e of the package lies at k_base + 0x400 e; a text list's text n is at its
// address + 2 (0x20 + n).
constexpr u32 k_offsets = 0x000C3000, k_base = 0x000D0000;

// A selector's range as its build leaves it: values 0 to `most`.
void give_range(GuestContext* c, u32 selector, f32 most) {
    u32 range = fe_heap_take(SelectorRange::size);
    SelectorRange::value.set(c, range, 0.0f);
    SelectorRange::minimum.set(c, range, 0.0f);
    SelectorRange::maximum.set(c, range, most);
    // The offset is asked for because it depends on the release: the tests below store the range
    // at +32 of a selector, and at +36 for the Japanese layout.
    st<u32>(c, selector + ArrowSelector::range(), range);
}

// Runs the real page functions against fake callees. SetUp lays out the guest memory a page reads
// (the owner menu, the text package, the tables) and gives the fakes their answers. A test then
// runs a page function and checks the call log, the page's fields and the options record.
class OptionsPagesTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00100530, k_arrays, 0x001022C0, 0x00102360, 0x001023D0, 0x00139590, 0x00138DE0, k_held, k_pressed,
              k_output, k_setup, 0x002265B0, k_show, 0x002DC6A0, 0x00157630, 0x001569F0, 0x00156AD0, 0x001575C0,
              0x0013A040, k_add_child, k_cursor});
        table(0x004D8A90, k_widget_vt);
        // The three selector tables lie 64 bytes apart.
        slots(0x004DC540, k_slider_vt);
        slots(0x004DC580, k_list_vt);
        slots(0x004DC5C0, k_base_vt);
        table(k_page_table, k_page_vt);
        table(k_task_table, k_task_vt);
        table(0x004DC980, k_task_vt);  // the save-data flow's own table
        // The text window's slots lie past +256 of its table.
        fake({k_window_vt + 364, k_window_vt + 376});
        st<u32>(ctx(), k_window_table + 364, k_window_vt + 364);
        st<u32>(ctx(), k_window_table + 376, k_window_vt + 376);
        // Entry e starts 0x400 * e bytes into the package, so entry 31, which the sound page uses
        // as its layout data, lies at k_base + 0x7C00.
        for (u32 e = 0; e < 32; ++e) st<u32>(ctx(), k_offsets + 4 * e, 0x400 * e);
        // Each half-word is an offset from its list's start, counted in half-words. Text 4 has
        // 0x24 at list + 10, so its address is list + 72, and text_no turns 72 / 2 - 0x20 back
        // into 4.
        for (u32 e = 0; e < 32; ++e)
            for (u32 n = 0; n < 64; ++n) st<u16>(ctx(), k_base + 0x400 * e + 2 + 2 * n, (u16)(0x20 + n));
        // Attaching fills the reader's offset and base words the same way whatever package is
        // passed. A page that attached the wrong address would still find its texts, so the main
        // page's test checks the argument itself.
        on(0x001569F0, [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 0x14, k_offsets);
            st<u32>(c, arg<0>(c) + 0x18, k_base);
            return 0u;
        });
        on(0x00100530, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        // The builds give each selector its range: a list its texts' values (two here), a slider 0 to 100.
        on(k_list_vt + 56, [](GuestContext* c) { return give_range(c, arg<0>(c), 1.0f), 0u; });
        on(k_slider_vt + 56, [](GuestContext* c) { return give_range(c, arg<0>(c), 100.0f), 0u; });
        // Stands in for the array construction without running any constructor. It clears each
        // 240-byte element and stores its table at +208, picking the slider table for the
        // constructor 0x002CC040 and the list table for any other. Without these tables the page's
        // calls through its selectors would not reach the fakes.
        on(k_arrays, [](GuestContext* c) {
            // The page is handed the first element, 16 bytes into the block, so element 2 lies at
            // block + 16 + 480.
            u32 first = arg<0>(c) + 16;
            for (u32 i = 0; i < arg<4>(c); ++i) {
                memset(g_ram + first + 240 * i, 0, 240);
                st<u32>(c, first + 240 * i + 208, arg<1>(c) == 0x002CC040 ? 0x004DC540u : 0x004DC580u);
            }
            return first;
        });
        system_ = mem(48);
        st<u32>(ctx(), system_ + 8, mem(800));
        // The commit passes this word as the first argument of the output call, which is how the
        // tests recognise it.
        st<u32>(ctx(), system_ + 20, 0x00777000);
        on(0x00139590, [this](GuestContext*) { return system_; });
        on(0x00138DE0, [](GuestContext*) { return 0x00666000u; });
        pos_ = mem(16);
        // Position 40 and width 300 feed the layout sums: the sound page places its selectors at
        // 40 + 160 = 200, the game settings page at 40 + 300 - 64 - 24 = 252.
        st_f(ctx(), pos_, 40.0f);
        extent_ = mem(8);
        st_f(ctx(), extent_, 300.0f);
        on(k_widget_vt + 132, [this](GuestContext*) { return pos_; });
        on(k_widget_vt + 140, [this](GuestContext*) { return extent_; });
        // A float result goes back in floating-point register 0. The sound page's update hands
        // this 0.5 on to its selectors.
        on(k_widget_vt + 156, [](GuestContext* c) { return c->fpr[0] = 0.5f, 0u; });
        on(k_widget_vt + 120, [this](GuestContext*) { return widget_finished_; });
        // The widget's item records, made by the item set-up.
        on(k_setup, [this](GuestContext* c) { return st<u32>(c, arg<0>(c) + 140, items_), 0u; });
        // Five records of 528 bytes cover the longest pages here, which have five rows. The
        // handler above reads items_ when it is called, so it may be registered before this
        // assignment.
        items_ = mem(528 * 5);
        owner_ = mem(232);
        st<u32>(ctx(), owner_ + 108, 0x00555000);
        st<u32>(ctx(), owner_ + 92, window_ = mem(800));
        st<u32>(ctx(), window_ + 768, k_window_table);
        // The options menu's text reference: its word +88, holding the holder of the text package,
        // whose word is the package.
        text_ref_ = mem(4);
        text_holder_ = mem(4);
        st<u32>(ctx(), text_ref_, text_holder_);
        st<u32>(ctx(), text_holder_, 0x00444000);
        st<u16>(ctx(), k_variant, 1);
    }
    // Fills 16 slots, 64 bytes in all, and so ends exactly where the next selector table begins:
    // 0x004DC540 + 64 is 0x004DC580. A longer fill would overwrite the neighbouring table.
    void slots(u32 address, u32 base) {
        for (u32 off = 0; off < 64; off += 4) {
            st<u32>(ctx(), address + off, base + off);
            fake({base + off});
        }
    }
    // Makes a page as it is before its build: kind at +0, owner menu at +12 and table at +16. The
    // widget word at +4 is left for the build or the test to fill. The size depends on the kind,
    // from 20 bytes for the main page to 36 for the memory card page.
    u32 page(u32 bytes, u32 kind) {
        u32 p = mem(bytes);
        st<s32>(ctx(), p, (s32)kind);
        st<u32>(ctx(), p + 12, owner_);
        st<u32>(ctx(), p + 16, k_page_table);
        return p;
    }
    // The text number a set-up text array holds in slot i (the variant's list), or -1 for a 0.
    s32 text_no(u32 array, u32 i) {
        u32 t = ld<u32>(ctx(), array + 4 * i);
        if (t == 0) return -1;
        // The variant is read at the time of the check, so a test that changes it gets its numbers
        // from the matching list.
        u32 list = k_base + 0x400 * ld<u16>(ctx(), k_variant);
        return (s32)((t - list) / 2) - 0x20;
    }
    u32 widget(u32 p) { return ld<u32>(ctx(), p + 4); }
    // Sets the range's first word, the current value, which is what the commits turn into a record
    // word.
    u32 selector_with_range(f32 value) {
        u32 s = mem(240), r = mem(16);
        st<u32>(ctx(), s + 32, r);
        st_f(ctx(), r, value);
        return s;
    }
    u32 system_ = 0, pos_ = 0, extent_ = 0, items_ = 0, owner_ = 0, window_ = 0, text_ref_ = 0, text_holder_ = 0;
    // The widget's finished slot reads this on each call, so a test can change the answer between
    // two runs.
    u32 widget_finished_ = 1;
};

TEST_F(OptionsPagesTest, SoundPageBuildsRowsSelectorsAndLayout) {
    u32 p = page(28, 3), pictures_at = mem(4);
    std::vector<u32> list_ninth;
    on(k_list_vt + 56, [&list_ninth](GuestContext* c) {
        // The first eight arguments are logged as a[0] to a[7]; the ninth is on the stack and has
        // to be read while the call is running.
        list_ninth.push_back(ld<u32>(c, (u32)c->gpr[SP].lo));
        st_f(c, arg<0>(c) + 12, 50.0f);
        give_range(c, arg<0>(c), 1.0f);
        return 0u;
    });
    on(k_slider_vt + 56, [](GuestContext* c) {
        // With the list's 50, the widest selector is the middle slider at 70, so taking the first
        // or the last width would not give the maximum.
        static const f32 widths[3] = {30.0f, 70.0f, 20.0f};
        st_f(c, arg<0>(c) + 12, widths[arg<1>(c)]);
        give_range(c, arg<0>(c), 100.0f);
        return 0u;
    });
    for (u32 k = 0; k < 3; ++k) st<u32>(ctx(), 0x00411018 + 4 * k, 100 + k);
    OptionsRecord::output_mode.set(ctx(), k_record, 1);
    for (u32 k = 0; k < 3; ++k) st<s32>(ctx(), k_record + 16 + 4 * k, 10 * (s32)k + 5);
    run(ctx(), func_002C98D0, p, text_ref_, pictures_at);

    auto setup = calls_to(k_setup);
    ASSERT_EQ(setup.size(), 1u);
    // Five texts and then a 0 word, which text_no reports as -1; the sixth entry therefore checks
    // how the array ends.
    const s32 texts[6] = {32, 33, 34, 35, 4, -1};
    for (u32 i = 0; i < 6; ++i) EXPECT_EQ(text_no(setup[0].a[1], i), texts[i]) << i;
    EXPECT_EQ(setup[0].a[2], k_base + 0x400 * 31);  // the layout data
    EXPECT_EQ((s32)setup[0].a[3], -1);
    EXPECT_EQ(setup[0].a[5], 5u);
    u32 w = widget(p);
    EXPECT_EQ(ld<u32>(ctx(), w + 56), 0x004D8A90u);
    EXPECT_EQ(ld_f(ctx(), calls_to(k_widget_vt + 128).at(0).a[1]), 80.0f);
    EXPECT_EQ(ld_f(ctx(), calls_to(k_widget_vt + 136).at(0).a[1]), 352.0f);
    // Bit 0 of the half-word at +488 is set for the last row alone. The game settings page does
    // the same with its own last row, which also shows text 4.
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(ld<u16>(ctx(), items_ + 528 * i + 488) & 1, i == 4 ? 1 : 0) << i;
    EXPECT_EQ(calls_to(k_show).at(0).a[1], ld<u32>(ctx(), system_ + 8) + 672);

    u32 list = ld<u32>(ctx(), p + 20), sliders = ld<u32>(ctx(), p + 24);
    EXPECT_EQ(ld<u32>(ctx(), list + 208), 0x004DC580u);
    auto lb = calls_to(k_list_vt + 56);
    ASSERT_EQ(lb.size(), 1u);
    EXPECT_EQ(lb[0].a[1], 0u);
    EXPECT_EQ(ld<u32>(ctx(), lb[0].a[2] + 8), 102u);  // the stack copy of the id list
    EXPECT_EQ(lb[0].a[3], p + 4);
    EXPECT_EQ(lb[0].a[4], text_ref_);
    EXPECT_EQ(lb[0].a[5], pictures_at);
    EXPECT_EQ(lb[0].a[6], 0u);
    EXPECT_EQ(lb[0].a[7], 1u);
    EXPECT_EQ(list_ninth, std::vector<u32>{1u});
    auto arrays = calls_to(k_arrays);
    ASSERT_EQ(arrays.size(), 1u);
    EXPECT_EQ(arrays[0].a[2], 0x002C9FE0u);
    EXPECT_EQ(arrays[0].a[4], 3u);
    auto sb = calls_to(k_slider_vt + 56);
    ASSERT_EQ(sb.size(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        u32 s = sliders + 240 * i;
        EXPECT_EQ(sb[i].a[0], s);
        EXPECT_EQ(sb[i].a[1], i);
        EXPECT_EQ(sb[i].a[2], p + 4);
        EXPECT_EQ(sb[i].a[3], pictures_at);
        EXPECT_EQ(ArrowSelector::largest_step.get(ctx(), s), 9999.0f);
        EXPECT_EQ(ArrowSelector::step_speed.get(ctx(), s), 2.0f);
    }
    EXPECT_EQ(ArrowSelector::largest_step.get(ctx(), list), 1.0f);
    EXPECT_EQ(ArrowSelector::step_speed.get(ctx(), list), 1.0f);
    // Placed at 160 right of the widget with the widest selector's width, list first.
    std::vector<u32> placed;
    // The log is walked once for both tables because calls_to looks at one address at a time and
    // would lose the order between the list and the sliders.
    for (const Call& c : g_calls)
        if (c.address == k_list_vt + 48 || c.address == k_slider_vt + 48) {
            placed.push_back(c.a[0]);
            EXPECT_EQ(c.f12, 200.0f);
        }
    EXPECT_EQ(placed, (std::vector<u32>{list, sliders, sliders + 240, sliders + 480}));
    EXPECT_EQ(calls_to(k_list_vt + 40).at(0).a[1], 1u);
    auto values = calls_to(k_slider_vt + 40);
    ASSERT_EQ(values.size(), 3u);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(values[i].a[1], 10 * i + 5);
}

// The values are cut towards zero, so 1.7 is stored as mode 1 and 57.9 as level 57. A level above
// 0 but below 1 is stored as 1 instead: 0.4 and 0.999 both give 1, and only 0.0 gives 0.
TEST_F(OptionsPagesTest, SoundPageCommitTruncatesAndKeepsAnyPositiveLevel) {
    u32 p = page(28, 3);
    struct Case {
        f32 mode, levels[3];
        s32 want_mode, want[3];
    } cases[] = {{1.7f, {0.4f, 0.0f, 57.9f}, 1, {1, 0, 57}}, {0.0f, {100.0f, 0.999f, 1.0f}, 0, {100, 1, 1}}};
    for (const Case& k : cases) {
        g_calls.clear();
        st<u32>(ctx(), p + 20, selector_with_range(k.mode));
        u32 sliders = mem(720);
        for (u32 i = 0; i < 3; ++i) {
            u32 r = mem(16);
            st<u32>(ctx(), sliders + 240 * i + 32, r);
            st_f(ctx(), r, k.levels[i]);
        }
        st<u32>(ctx(), p + 24, sliders);
        // Word +8 is not one of this page's settings; the 77 must still be there after the commit.
        st<s32>(ctx(), k_record + 8, 77);
        run(ctx(), func_002CA150, p);
        EXPECT_EQ(OptionsRecord::output_mode.get(ctx(), k_record), k.want_mode);
        for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ld<s32>(ctx(), k_record + 16 + 4 * i), k.want[i]) << i;
        EXPECT_EQ(ld<s32>(ctx(), k_record + 8), 77);
        ASSERT_EQ(calls_to(k_output).size(), 1u);
        EXPECT_EQ(calls_to(k_output)[0].a[0], 0x00777000u);
    }
}

TEST_F(OptionsPagesTest, SoundPageUpdateGivesEachSelectorItsPadWordAndCommits) {
    u32 p = page(28, 3), w = mem(196);
    st<u32>(ctx(), w + 56, 0x004D8A90);
    st<u32>(ctx(), p + 4, w);
    u32 list = mem(240), sliders = mem(720);
    st<u32>(ctx(), list + 208, 0x004DC580);
    for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), sliders + 240 * i + 208, 0x004DC540);
    st<u32>(ctx(), p + 20, list);
    st<u32>(ctx(), p + 24, sliders);
    st<u16>(ctx(), w + 172, 2);
    // Held and pressed buttons get different values so that the log shows which one a selector was
    // given: the list gets the pressed word, 0x80, and the sliders the held word, 0x20.
    on(k_held, [](GuestContext*) { return 0x20u; });
    on(k_pressed, [](GuestContext*) { return 0x80u; });
    // Three stages of a page: open, where the selectors get the buttons; closing but not finished,
    // where they are still updated but with 0 for buttons; and closing with the widget finished,
    // where each selector gets a call to slot +28. The byte at +167 follows the state at +104 and
    // is 1 for state 3 only.
    struct Case {
        u8 closing;
        u32 finished;
        u16 state;
        bool hides;
        u32 list_buttons, slider_buttons;
    } cases[] = {{0, 0, 3, false, 0x80, 0x20}, {1, 0, 4, false, 0, 0}, {1, 1, 4, true, 0, 0}};
    for (const Case& k : cases) {
        g_calls.clear();
        st<u8>(ctx(), w + 180, k.closing);
        st<u16>(ctx(), w + 104, k.state);
        widget_finished_ = k.finished;
        run(ctx(), func_002C96A0, p);
        EXPECT_EQ(ld<u8>(ctx(), w + 167), k.state == 3 ? 1 : 0);
        EXPECT_EQ(calls_to(k_list_vt + 28).size(), k.hides ? 1u : 0u);
        EXPECT_EQ(calls_to(k_slider_vt + 28).size(), k.hides ? 3u : 0u);
        if (!k.hides) {
            auto lu = calls_to(k_list_vt + 12);
            ASSERT_EQ(lu.size(), 1u);
            EXPECT_EQ(lu[0].a[1], 2u);
            EXPECT_EQ(lu[0].a[2], k.list_buttons);
            // This is the 0.5 that the widget's slot +156 returns, passed on in the first float
            // argument.
            EXPECT_EQ(lu[0].f12, 0.5f);
            auto su = calls_to(k_slider_vt + 12);
            ASSERT_EQ(su.size(), 3u);
            for (const Call& c : su) EXPECT_EQ(c.a[2], k.slider_buttons);
        }
        EXPECT_EQ(calls_to(k_page_vt + 32).size(), 1u);  // the record is written every frame
    }
}

TEST_F(OptionsPagesTest, SettingsPagesAreFinishedOnlyWhenWidgetAndEverySelectorAre) {
    u32 sound = page(28, 3), game = page(24, 2), w = mem(196);
    st<u32>(ctx(), w + 56, 0x004D8A90);
    for (u32 p : {sound, game}) st<u32>(ctx(), p + 4, w);
    u32 list = mem(240), sliders = mem(720), lists = mem(480);
    st<u32>(ctx(), list + 208, 0x004DC580);
    for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), sliders + 240 * i + 208, 0x004DC540);
    for (u32 i = 0; i < 2; ++i) st<u32>(ctx(), lists + 240 * i + 208, 0x004DC580);
    st<u32>(ctx(), sound + 20, list);
    st<u32>(ctx(), sound + 24, sliders);
    st<u32>(ctx(), game + 20, lists);
    struct Case {
        u32 widget, selectors_ready;
        u32 want;
    } cases[] = {{0x100, 1, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}};  // the widget's answer is its low byte
    // Both pages get the same widget and the same selector answers, so one expected value serves
    // for the sound page and the game settings page.
    for (const Case& k : cases) {
        widget_finished_ = k.widget;
        on(k_list_vt + 20, [&k](GuestContext*) { return k.selectors_ready; });
        on(k_slider_vt + 20, [&k](GuestContext*) { return k.selectors_ready; });
        EXPECT_EQ(run(ctx(), func_002CA080, sound), k.want);
        EXPECT_EQ(run(ctx(), func_002CB230, game), k.want);
    }
    // Without a widget the widget counts as finished.
    st<u32>(ctx(), game + 4, 0);
    // The last case left the widget answering 0 and the selectors answering 1, so a result of 1
    // here can only come from the missing widget. The first call asks about the widget alone, the
    // second about the selectors as well.
    EXPECT_EQ(run(ctx(), func_002CB790, game), 1u);
    EXPECT_EQ(run(ctx(), func_002CB230, game), 1u);
}

TEST_F(OptionsPagesTest, GameSettingsPageBuildsTwoSelectorsRightOfTheRows) {
    u32 p = page(24, 2), pictures_at = mem(4);
    // Two id tables with different numbers: the first ids logged, 200 and 300, show that each
    // selector was built from its own table.
    for (u32 k = 0; k < 5; ++k) {
        st<u32>(ctx(), 0x00410FE0 + 4 * k, 200 + k);
        st<u32>(ctx(), 0x00411000 + 4 * k, 300 + k);
    }
    st_f(ctx(), items_ + 456, 0.5f);
    st_f(ctx(), items_ + 528 + 456, 24.0f);
    st<s32>(ctx(), k_record, 3);
    st<s32>(ctx(), k_record + 4, 1);
    std::vector<u32> first_ids;
    on(k_list_vt + 56, [&first_ids](GuestContext* c) {
        // The record's level is 3, which SetUp's range of 0 to 1 could not show; the default would
        // then be passed instead of the 3 checked below.
        give_range(c, arg<0>(c), 3.0f);  // the level's and the time's four values
        return first_ids.push_back(ld<u32>(c, arg<2>(c))), 0u;
    });
    run(ctx(), func_002CABF0, p, text_ref_, pictures_at);
    auto setup = calls_to(k_setup);
    ASSERT_EQ(setup.size(), 1u);
    const s32 texts[4] = {7, 8, 4, -1};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(text_no(setup[0].a[1], i), texts[i]);
    EXPECT_EQ(setup[0].a[5], 4u);
    EXPECT_EQ(ld_f(ctx(), calls_to(k_widget_vt + 128).at(0).a[1]), 96.0f);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ld<u16>(ctx(), items_ + 528 * i + 488) & 1, i == 2 ? 1 : 0);
    // The second argument is the element constructor, the third its destructor. As the constructor
    // is not 0x002CC040, the fake gives both elements the list selector's table.
    EXPECT_EQ(calls_to(k_arrays).at(0).a[1], 0x002CCD20u);
    EXPECT_EQ(calls_to(k_arrays).at(0).a[2], 0x002CB190u);
    EXPECT_EQ(first_ids, (std::vector<u32>{200u, 300u}));
    auto place = calls_to(k_list_vt + 48);
    ASSERT_EQ(place.size(), 2u);
    // Both selectors start at the same place: the widget's right edge, 340, less 64 and less the
    // second row's 24, which makes 252. The first row's 0.5 is not the one subtracted.
    for (const Call& c : place) EXPECT_EQ(c.f12, 40.0f + 300.0f - 64.0f - 24.0f);
    auto values = calls_to(k_list_vt + 40);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].a[1], 3u);
    EXPECT_EQ(values[1].a[1], 1u);
    EXPECT_EQ(ArrowSelector::largest_step.get(ctx(), ld<u32>(ctx(), p + 20) + 240), 1.0f);
    // The release deletes the array with the list selector's destructor.
    run(ctx(), func_002CB320, p);
    EXPECT_EQ(calls_to(0x001022C0).at(0).a[1], 0x002CB190u);
    EXPECT_EQ(ld<u32>(ctx(), p + 20), 0u);
}

// The record comes from the memory card: a word its selector cannot show (past the selector's
// values, below them, a float's bits) is shown as the word's default, and the record keeps the
// word until the page stores its selectors. The game settings' lists have four values (0 to 3),
// the sound page's output list two, its sliders 0 to 100.
TEST_F(OptionsPagesTest, AWordTheCardHoldsPastItsSelectorsValuesIsShownAsItsDefault) {
    // One word is tried in all the settings at once. The word 4 is past the lists' 0 to 3 and
    // shows as level 1, is past the output list's 0 to 1 and shows as mode 0, but is a valid
    // volume and shows as 4. The defaults are thus 1, 0 and 100.
    struct Case {
        s32 word, shown_level, shown_output, shown_volume;
    } cases[] = {
        {-2000000000, 1, 0, 100}, {-1, 1, 0, 100}, {0, 0, 0, 0},     {1, 1, 1, 1},
        {3, 3, 0, 3},             {4, 1, 0, 4},    {100, 1, 0, 100}, {101, 1, 0, 100},
        {0x7FFFFFFF, 1, 0, 100},  {(s32)0x7FC00000, 1, 0, 100},  // a float's NaN, read as a word
    };
    for (const Case& k : cases) {
        for (u32 w = 0; w < 7; ++w) st<s32>(ctx(), k_record + 4 * w, k.word);
        g_calls.clear();
        // Both pages build their lists through the same slot, so the range is changed between the
        // two builds: 0 to 3 for the game settings, 0 to 1 for the sound page.
        on(k_list_vt + 56, [](GuestContext* c) { return give_range(c, arg<0>(c), 3.0f), 0u; });
        run(ctx(), func_002CABF0, page(24, 2), text_ref_, mem(4));
        on(k_list_vt + 56, [](GuestContext* c) { return give_range(c, arg<0>(c), 1.0f), 0u; });
        run(ctx(), func_002C98D0, page(28, 3), text_ref_, mem(4));
        // The game settings' two lists, then the sound page's list and its three sliders.
        auto lists = calls_to(k_list_vt + 40), sliders = calls_to(k_slider_vt + 40);
        ASSERT_EQ(lists.size(), 3u);
        ASSERT_EQ(sliders.size(), 3u);
        EXPECT_EQ((s32)lists[0].a[1], k.shown_level) << "the level " << k.word;
        EXPECT_EQ((s32)lists[1].a[1], k.shown_level) << "the time setting " << k.word;
        EXPECT_EQ((s32)lists[2].a[1], k.shown_output) << "the output mode " << k.word;
        for (u32 i = 0; i < 3; ++i) EXPECT_EQ((s32)sliders[i].a[1], k.shown_volume) << "the volume " << i << ", " << k.word;
        // Showing a default must not write it back: after both builds the seven words still hold
        // what the card gave.
        for (u32 w = 0; w < 7; ++w) EXPECT_EQ(ld<s32>(ctx(), k_record + 4 * w), k.word) << "the record's word +" << 4 * w;
    }
}

// The cut is towards zero, so 2.9 becomes 2 and -0.5 becomes 0, where rounding down would give -1.
// A value of 4.0 is stored as 4. The marker 9 in word +8 must survive.
TEST_F(OptionsPagesTest, GameSettingsCommitTruncatesTwoWordsAndLeavesTheThird) {
    u32 p = page(24, 2), lists = mem(480);
    struct Case {
        f32 a, b;
        s32 want_a, want_b;
    } cases[] = {{2.9f, -0.5f, 2, 0}, {0.0f, 4.0f, 0, 4}};
    for (const Case& k : cases) {
        for (u32 i = 0; i < 2; ++i) {
            u32 r = mem(16);
            st<u32>(ctx(), lists + 240 * i + 32, r);
            st_f(ctx(), r, i == 0 ? k.a : k.b);
        }
        st<u32>(ctx(), p + 20, lists);
        st<s32>(ctx(), k_record + 8, 9);
        run(ctx(), func_002CB2C0, p);
        EXPECT_EQ(ld<s32>(ctx(), k_record), k.want_a);
        EXPECT_EQ(ld<s32>(ctx(), k_record + 4), k.want_b);
        EXPECT_EQ(ld<s32>(ctx(), k_record + 8), 9);
    }
}

TEST_F(OptionsPagesTest, HelpTextIdsFollowTheCursorRow) {
    struct Case {
        GuestFunction fn;
        std::vector<s32> ids;
    } cases[] = {{func_002CB390, {39, 38, 40, 41, 42}},
                 {func_002CABB0, {43, 44, 45}},
                 {func_002C9870, {52, 53, 54, 55, 48}},
                 {func_002CA660, {46, 47, 48}}};
    u32 p = page(36, 0), w = mem(196);
    st<u32>(ctx(), p + 4, w);
    for (const Case& k : cases) {
        // The loop runs two steps past the last id. With five ids, row 5 is one past the end and
        // the final step stores 0xFFFF, which is -1 as a signed half-word; both must give -1.
        for (u32 row = 0; row <= k.ids.size() + 1; ++row) {
            st<u16>(ctx(), w + 172, (u16)(row == k.ids.size() + 1 ? 0xFFFF : row));
            s32 want = row < k.ids.size() ? k.ids[row] : -1;
            EXPECT_EQ((s32)run(ctx(), k.fn, p), want) << row;
        }
    }
    // The half-word at +184 must be sign-extended: read as unsigned it would come back as 65535.
    st<s16>(ctx(), w + 184, -1);
    EXPECT_EQ((s32)run(ctx(), func_002CB780, p), -1);
}

TEST_F(OptionsPagesTest, MainPageBuildsFiveRows) {
    u32 p = page(20, 0);
    // SetUp chose variant 1, whose list is entry 1. Variant 2 moves the texts to entry 2, at
    // k_base + 0x800, so the numbers checked below come out right only if the page reads the
    // variant.
    st<u16>(ctx(), k_variant, 2);  // the other variant's list gives the texts
    run(ctx(), func_002CB3F0, p, text_ref_);
    // The texts come from the package the options menu's holder holds, two words from the text
    // reference (the menu's word +88 holds the holder, the holder the package).
    unsigned texts_attached = 0;
    for (const auto& a : calls_to(0x001569F0)) {
        texts_attached += a.a[1] == 0x00444000u;
        EXPECT_NE(a.a[1], text_holder_) << "a holder attached as the package";
    }
    EXPECT_EQ(texts_attached, 5u);
    auto setup = calls_to(k_setup);
    ASSERT_EQ(setup.size(), 1u);
    for (u32 i = 0; i < 6; ++i) EXPECT_EQ(text_no(setup[0].a[1], i), i < 5 ? (s32)i : -1);
    EXPECT_EQ(ld_f(ctx(), calls_to(k_widget_vt + 128).at(0).a[1]), 128.0f);
    EXPECT_EQ(ld_f(ctx(), calls_to(k_widget_vt + 136).at(0).a[1] + 4), 224.0f);
    EXPECT_EQ(calls_to(k_widget_vt + 68).size(), 1u);
    EXPECT_EQ(calls_to(k_widget_vt + 124).at(0).a[1], 0u);
}

// The page's state is its word +20. State 1 shows the menu, state 2 waits for the text window
// after a row was chosen, and state 3 runs the save-data task; when the task ends the page
// rebuilds its menu and is back in state 1. Each update call here moves it by at most one state.
TEST_F(OptionsPagesTest, MemoryCardPageRunsTheSaveFlowAndComesBackOnItsRow) {
    for (s16 row : {0, 1}) {
        g_calls.clear();
        u32 p = page(36, 1);
        st<u16>(ctx(), owner_ + 64, 2);
        st<u8>(ctx(), owner_ + 60, 0);
        run(ctx(), func_002CA6A0, p, text_ref_);
        EXPECT_EQ(ld<u32>(ctx(), p + 20), 1u);
        // The page keeps the holder because the update, which later rebuilds the menu, is given
        // the page and no text reference.
        EXPECT_EQ(ld<u32>(ctx(), p + 28), text_holder_);
        EXPECT_EQ(calls_to(k_setup).at(0).a[5], 3u);
        EXPECT_EQ(calls_to(k_cursor).at(0).a[1], 2u);  // opens on the owner's row
        u32 w = widget(p);
        st<u8>(ctx(), w + 180, 0);
        run(ctx(), func_002CA310, p);
        EXPECT_EQ(ld<u32>(ctx(), p + 20), 1u);  // nothing until the widget closes
        // Closing is seen in two fields: +180 says that the widget has closed and +184 which row
        // was chosen.
        st<u8>(ctx(), w + 180, 1);
        st<s16>(ctx(), w + 184, row);
        run(ctx(), func_002CA310, p);
        EXPECT_EQ(ld<u32>(ctx(), p + 20), 2u);
        EXPECT_EQ(calls_to(k_window_vt + 376).size(), 1u);
        u32 window_ready = 0;
        // The handler holds a reference to window_ready, so setting it to 1 below is enough to let
        // the next update go on.
        on(k_window_vt + 364, [&window_ready](GuestContext*) { return window_ready; });
        run(ctx(), func_002CA310, p);
        EXPECT_EQ(ld<u32>(ctx(), p + 20), 2u);  // waits for the text window
        window_ready = 1;
        run(ctx(), func_002CA310, p);
        EXPECT_EQ(ld<u32>(ctx(), p + 20), 3u);
        u32 t = ld<u32>(ctx(), p + 24);
        ASSERT_NE(t, 0u);
        EXPECT_EQ(calls_to(0x0013A040).at(0).a[1], 1536u);
        EXPECT_EQ(ld<u32>(ctx(), t + 56), 0x004DC980u);
        EXPECT_EQ(ld<s32>(ctx(), t + 1180), -1);
        EXPECT_EQ(ld<u32>(ctx(), t + 1204), 0x004DC9D0u);
        EXPECT_EQ(ld<u32>(ctx(), t + 1224), 0x004C96B0u);
        // The chosen row decides how the task is set up: row 0 gives 1 and 0, row 1 gives 2 and
        // 96.
        EXPECT_EQ(ld<u16>(ctx(), t + 1276), row == 0 ? 1u : 2u);
        EXPECT_EQ(ld<u16>(ctx(), t + 1278), row == 0 ? 0u : 96u);
        // This byte is set for row 1 only, and the two commits at the end of the case re-apply the
        // output mode for that row only.
        EXPECT_EQ(ld<u8>(ctx(), p + 32), row == 1 ? 1u : 0u);
        EXPECT_EQ(calls_to(k_add_child).at(0).a[0], owner_);
        EXPECT_EQ(calls_to(k_add_child).at(0).a[1], t);
        EXPECT_EQ(calls_to(k_task_vt + 100).size(), 1u);
        // The flow has ended: the page ends it and its widget, commits, and rebuilds on the row.
        st<s32>(ctx(), t + 48, 4);
        g_calls.clear();
        run(ctx(), func_002CA310, p);
        EXPECT_EQ(ld<u32>(ctx(), p + 20), 1u);
        EXPECT_EQ(calls_to(k_task_vt + 44).size(), 1u);
        EXPECT_EQ(calls_to(k_widget_vt + 44).at(0).a[0], w);
        // The page's commit slot is a fake, so this call does not run the real commit. The row 1
        // byte at +32 is therefore still set for the direct commit calls below.
        EXPECT_EQ(calls_to(k_page_vt + 32).size(), 1u);
        auto moves = calls_to(k_cursor);
        // The menu build makes the first move, to the owner's row as on the first opening; the
        // second then puts the cursor on the row just used.
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_EQ(moves[1].a[1], (u32)row);
        EXPECT_NE(widget(p), w);
        EXPECT_EQ(ld<u8>(ctx(), owner_ + 60), 1u);
        // The commit re-applies the sound output mode once after row 1.
        run(ctx(), func_002CA9E0, p);
        run(ctx(), func_002CA9E0, p);
        EXPECT_EQ(calls_to(k_output).size(), row == 1 ? 1u : 0u);
    }
}

TEST_F(OptionsPagesTest, MemoryCardPageCancelAndReturnEndWithoutATask) {
    // Row -1 is a cancel and row 2 the return row. For both the page goes from state 1 to state 5
    // with no text window call and no task, but only once the widget is finished.
    for (s16 row : {-1, 2}) {
        u32 p = page(36, 1);
        run(ctx(), func_002CA6A0, p, text_ref_);
        u32 w = widget(p);
        st<u8>(ctx(), w + 180, 1);
        st<s16>(ctx(), w + 184, row);
        widget_finished_ = 0;
        run(ctx(), func_002CA310, p);
        EXPECT_EQ(ld<u32>(ctx(), p + 20), 1u);
        widget_finished_ = 1;
        run(ctx(), func_002CA310, p);
        EXPECT_EQ(ld<u32>(ctx(), p + 20), 5u);
        EXPECT_TRUE(calls_to(k_window_vt + 376).empty());
        EXPECT_EQ(ld<u32>(ctx(), p + 24), 0u);
    }
    // The release ends a task still running.
    u32 p = page(36, 1), t = mem(64);
    st<u32>(ctx(), t + 56, k_task_table);
    st<u32>(ctx(), p + 24, t);
    // The 5 only has to be non-zero, to show that the release clears the holder word along with
    // the task word.
    st<u32>(ctx(), p + 28, 5);
    run(ctx(), func_002CAA30, p);
    EXPECT_EQ(calls_to(k_task_vt + 44).at(0).a[1], 1u);
    EXPECT_EQ(ld<u32>(ctx(), p + 24), 0u);
    EXPECT_EQ(ld<u32>(ctx(), p + 28), 0u);
}

TEST_F(OptionsPagesTest, SelectorDestructorsReleaseBothLevelsAndFreeByTheFlags) {
    struct Case {
        GuestFunction fn;
        u32 own_vt, own_release;
    } cases[] = {{func_002CB190, 0x004DC580, k_list_vt + 16}, {func_002C9FE0, 0x004DC540, k_slider_vt + 16}};
    for (const Case& k : cases) {
        // Only flag 1 frees the selector. With 0x10000 the word is not zero but its low half is,
        // and nothing may be freed, so the destructors do not test the whole word.
        for (u32 flags : {1u, 0u, 0x10000u}) {
            g_calls.clear();
            g_freed.clear();
            u32 s = mem(240);
            EXPECT_EQ(run(ctx(), k.fn, s, flags), s);
            ASSERT_GE(g_calls.size(), 3u);
            // The release slot is called twice, first through the selector's own table and then
            // through the base table, so the derived part is released before the base part.
            EXPECT_EQ(g_calls[0].address, k.own_release);
            EXPECT_EQ(g_calls[1].address, k_base_vt + 16);
            auto curves = calls_to(0x00102360);
            ASSERT_EQ(curves.size(), 1u);
            EXPECT_EQ(curves[0].a[0], s + 48);
            // The two elements at +48 of the selector are destroyed in place, as an array of 2.
            EXPECT_EQ(curves[0].a[3], 2u);
            EXPECT_EQ(g_freed.size(), flags == 1 ? 1u : 0u);
        }
        g_calls.clear();
        // A null selector must return at once, even with the free flag set: no release, no array
        // call and no free.
        EXPECT_EQ(run(ctx(), k.fn, 0u, 1u), 0u);
        EXPECT_TRUE(g_calls.empty());
    }
    // The sound page's release: its list selector freed, the slider array deleted.
    u32 p = page(28, 3), list = mem(240);
    st<u32>(ctx(), p + 20, list);
    // This address only has to arrive at the array delete, which is a fake, so nothing needs to be
    // stored there. It also explains why the free log below holds the list alone.
    st<u32>(ctx(), p + 24, 0x00C80010);
    g_freed.clear();
    run(ctx(), func_002CA260, p);
    EXPECT_EQ(g_freed, std::vector<u32>{list});
    EXPECT_EQ(calls_to(0x001022C0).back().a[1], 0x002C9FE0u);
    EXPECT_EQ(ld<u32>(ctx(), p + 20), 0u);
    EXPECT_EQ(ld<u32>(ctx(), p + 24), 0u);
}

// The page's release slot, +24, must stay uncalled here. The destructor deletes the widget with
// flag 1, leaves the base table's address in the page, and frees the page because its own flag is
// 1.
TEST_F(OptionsPagesTest, BasePageDestructorEndsTheWidgetWithoutARelease) {
    u32 p = page(20, 0), w = mem(196);
    st<u32>(ctx(), w + 56, 0x004D8A90);
    st<u32>(ctx(), p + 4, w);
    run(ctx(), func_002CB7E0, p, 1u);
    EXPECT_TRUE(calls_to(k_page_vt + 24).empty());
    EXPECT_EQ(calls_to(k_widget_vt + 44).at(0).a[1], 1u);
    EXPECT_EQ(ld<u32>(ctx(), p + 16), 0x004DC510u);
    EXPECT_EQ(g_freed, std::vector<u32>{p});
}

TEST_F(OptionsPagesTest, JapaneseGameSettingsHaveAThirdSelector) {
    // SetUp has already run for the other release, so this test lays out for itself what differs
    // in the Japanese one: the range's offset, the record's address and the pad function.
    select(1);
    u32 p = page(24, 2), w = mem(196), lists = mem(720);
    st<u32>(ctx(), w + 56, 0x004D8A90);
    st<u32>(ctx(), p + 4, w);
    st<u32>(ctx(), p + 20, lists);
    // Cut towards zero, these are stored as 2, 1 and 4. The third goes to word +8, which the
    // two-selector commit leaves alone.
    const f32 values[3] = {2.9f, 1.0f, 4.5f};
    for (u32 i = 0; i < 3; ++i) {
        u32 r = mem(16);
        st<u32>(ctx(), lists + 240 * i + 36, r);  // the Japanese layout keeps the range at +36
        st<u32>(ctx(), lists + 240 * i + 208, 0x004DC580);
        st_f(ctx(), r, values[i]);
    }
    run(ctx(), func_002CB2C0, p);
    constexpr u32 record = 0x00540B94;
    EXPECT_EQ(ld<s32>(ctx(), record), 2);
    EXPECT_EQ(ld<s32>(ctx(), record + 4), 1);
    EXPECT_EQ(ld<s32>(ctx(), record + 8), 4);
    // All three selectors are asked, and updated with the row and the pad word.
    u32 asked = 0;
    // The handler answers 1 each time so that the query has no reason to stop early, and the count
    // then shows that it reached the third selector.
    on(k_list_vt + 20, [&asked](GuestContext*) { return ++asked, 1u; });
    EXPECT_EQ(run(ctx(), func_002CB230, p), 1u);
    EXPECT_EQ(asked, 3u);
    st<u16>(ctx(), w + 172, 2);
    fake({0x0013E1A0});  // the pad word's Japanese address
    on(0x0013E1A0, [](GuestContext*) { return 0x20u; });
    run(ctx(), func_002CAA80, p);
    auto updates = calls_to(k_list_vt + 12);
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[2].a[2], 0x20u);
    // Compared with the other release's 43, 44, 45, the third selector's row brings in text 64 at
    // row 2 and moves 45 to row 3; rows past the end give -1.
    const s32 ids[6] = {43, 44, 64, 45, -1, -1};
    for (u32 row = 0; row < 6; ++row) {
        st<u16>(ctx(), w + 172, (u16)row);
        EXPECT_EQ((s32)run(ctx(), func_002CABB0, p), ids[row]) << row;
    }
}

// The Japanese main, game settings (0x2CDD20), sound (0x2CC9A0) and memory card pages restart the
// menu's highlight; all stop before that, at the first menu callee with no Japanese record (the text
// list look-up, the card page's menu build).
TEST_F(OptionsPagesTest, JapaneseMenuPagesStopAtTheirFirstMissingCallee) {
    select(1);
    u32 p = page(20, 0);
    // EXPECT_DEATH runs its statement in a child process, so whatever the page wrote before
    // stopping does not reach the pages tried after it.
    EXPECT_DEATH(run(ctx(), func_002CB3F0, p, text_ref_), "call to func_002C6480, which is not built for the Japanese release");
    u32 settings = page(24, 2);
    EXPECT_DEATH(run(ctx(), func_002CABF0, settings, text_ref_, mem(4)), "call to func_002C6480, which is not built for the Japanese release");
    u32 sound = page(28, 3);
    EXPECT_DEATH(run(ctx(), func_002C98D0, sound, text_ref_, mem(4)), "call to func_002C6480, which is not built for the Japanese release");
    u32 card = page(36, 1);
    EXPECT_DEATH(run(ctx(), func_002CA6A0, card, text_ref_), "call to func_002CA6E0, which is not built for the Japanese release");
}

}  // namespace
}  // namespace fe_test
