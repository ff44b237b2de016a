// The screen's flow commands on argument lists with fake getters and a fake screen: the waits,
// the timed mode, the rectangle, the menu command, the file load's path, and short lists.
#include <string>

#include "tests/guest/asset_screens/as_fixture.h"

namespace guest {
// These commands take the screen, the list head and the pass, like the entry commands. In this
// group 0 means the step is finished and 5 means it has to be run again.
GUEST_DECLARE_EU(func_001AC0C0);
GUEST_DECLARE_EU(func_001AC130);
GUEST_DECLARE_EU(func_001AC1B0);
GUEST_DECLARE_EU(func_001AC2B0);
GUEST_DECLARE_EU(func_001AC350);
GUEST_DECLARE_EU(func_001AC3D0);
GUEST_DECLARE_EU(func_001AC7B0);
GUEST_DECLARE_EU(func_001AC7E0);
GUEST_DECLARE_EU(func_001AC8E0);
GUEST_DECLARE_EU(func_001AD200);
GUEST_DECLARE_EU(func_001AD340);
GUEST_DECLARE_EU(func_001AD460);
}  // namespace guest

namespace fe_test {
namespace {

// Guest addresses of the callees, all registered as fakes in SetUp. A test replaces a fake's
// answer with on() where the command's result depends on it.
constexpr u32 k_ready = 0x001A0D60, k_busy = 0x0019E740, k_clock_set = 0x001CB020, k_clock = 0x001CB090,
              k_loading_done = 0x002E1CC0, k_timed = 0x001A0DA0, k_colour = 0x001A0DC0, k_stop = 0x001A94E0,
              k_show = 0x001A94C0, k_show_all = 0x001A1910, k_show_scene = 0x001A1B20, k_display = 0x001A1C70,
              k_stream_volume = 0x001A3EE0, k_fade_volume = 0x001A3EF0, k_suffixed = 0x0035C830,
              k_menu = 0x001A1050, k_table = 0x001A15E0, k_display_setup = 0x001A3F50, k_rect = 0x001A72B0,
              k_load = 0x001A7230;

// Adds only the fakes for the flow commands. The screen comes from the base fixture with no
// entries in it, so a test that needs one has to store it itself.
class FlowCommandsTest : public AssetScreenTest {
protected:
    void SetUp() override {
        AssetScreenTest::SetUp();
        fake({k_ready, k_busy, k_clock_set, k_clock, k_loading_done, k_timed, k_colour, k_stop, k_show, k_show_all,
              k_show_scene, k_display, k_stream_volume, k_fade_volume, k_suffixed, k_menu, k_table,
              k_display_setup, k_rect, k_load});
    }
};

// The first command waits until the ready fake answers non-zero and the busy fake answers zero.
// The second waits for a time, and the third, func_001AC7B0, for a non-zero answer from the
// display fake.
TEST_F(FlowCommandsTest, WaitsOnReadinessAndTheClock) {
    struct Ready {
        u32 ready, busy, result;
    } ready[] = {{0, 0, 5}, {1, 1, 5}, {1, 0, 0}};
    for (const Ready& c : ready) {
        g_calls.clear();
        // The handler refers to the loop variable, so it is good for this round only and is
        // installed again in the next.
        on(k_ready, [&](GuestContext*) { return c.ready; });
        on(k_busy, [&](GuestContext*) { return c.busy; });
        EXPECT_EQ(run(ctx(), func_001AC0C0, screen_, 0u, 1u), c.result);
        // The closing work, which includes resetting the clock, must happen only on the run that
        // ends the wait. Done on an earlier run, it would be repeated for as long as the wait
        // lasts.
        EXPECT_EQ(calls_to(k_loading_done).size(), c.result == 0 ? 1u : 0u);
        EXPECT_EQ(calls_to(k_clock_set).size(), c.result == 0 ? 1u : 0u);
    }
    struct Clock {
        f32 seconds, clock;
        u32 result;
    } clocks[] = {{2.5f, 2499.0f, 5}, {2.5f, 2500.0f, 0}, {2.5f, 3000.0f, 0}, {0.0f, 0.0f, 0}};
    for (const Clock& c : clocks) {
        g_calls.clear();
        on(k_clock, [&](GuestContext* g) {
            ret_f(g, c.clock);
            return 0u;
        });
        EXPECT_EQ(run(ctx(), func_001AC130, screen_, args({F(c.seconds)}), 0u), c.result) << c.clock;
        auto reset = calls_to(k_clock_set);
        // The clock is set back to 0.0 only when the wait ends, so the next timed step starts
        // counting from zero. Resetting it while waiting would keep the limit from being reached.
        ASSERT_EQ(reset.size(), c.result == 0 ? 1u : 0u);
        if (!reset.empty()) { EXPECT_EQ(reset[0].f12, 0.0f); }
    }
    // A list too short for its required value ends the step without waiting.
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_001AC130, screen_, 0u, 0u), 0u);
    EXPECT_TRUE(calls_to(k_clock).empty());
    on(k_display, [](GuestContext*) { return 0u; });
    EXPECT_EQ(run(ctx(), func_001AC7B0, screen_, 0u, 0u), 5u);
    on(k_display, [](GuestContext*) { return 1u; });
    EXPECT_EQ(run(ctx(), func_001AC7B0, screen_, 0u, 0u), 0u);
}

// The first value is an index into seven words of guest memory, and the word found there is what
// the method receives: mode 2 gives 0x102.
TEST_F(FlowCommandsTest, TimedModeTakesItsCodeFromTheTable) {
    // Each word differs from its index, so a command that passed the mode itself instead of the
    // table's code would fail.
    for (u32 i = 0; i < 7; ++i) st<u32>(ctx(), 0x003E8110 + 4 * i, 0x100 + i);
    f32 second = 0.0f;
    // The second float is taken straight from the register, since the checks on recorded calls
    // here use only f12. The comma expression stores it and then answers 0.
    on(k_timed, [&](GuestContext* g) { return second = g->fpr[13], 0u; });
    EXPECT_EQ(run(ctx(), func_001AC1B0, screen_, args({I(2), F(0.5f), F(1.5f)}), 0u), 0u);
    auto t = calls_to(k_timed);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].a[1], 0x102u);
    EXPECT_EQ(t[0].f12, 0.5f);
    EXPECT_EQ(second, 1.5f);
    EXPECT_EQ(calls_to(k_clock_set).size(), 1u);
    // A mode past the table is skipped rather than read beyond it.
    g_calls.clear();
    // The seven words have indexes 0 to 6, so 7 is the first one outside. The step still answers
    // 0, so a bad mode doesn't stall the screen.
    EXPECT_EQ(run(ctx(), func_001AC1B0, screen_, args({I(7), F(0.5f), F(1.5f)}), 0u), 0u);
    EXPECT_TRUE(calls_to(k_timed).empty());
}

TEST_F(FlowCommandsTest, EntriesSceneColourAndVolumes) {
    u32 e = mem(400);
    // With 4-byte pointers starting at screen + 1360, offset 1620 is entry 65: (1620 - 1360) / 4.
    // It is the only entry this test stores.
    st<u32>(ctx(), screen_ + 1620, e);
    run(ctx(), func_001AC350, screen_, args({I(3)}), 0u);
    EXPECT_EQ(calls_to(k_stop).size(), 1u);
    EXPECT_EQ(calls_to(k_show)[0].a[0], e);
    EXPECT_EQ(calls_to(k_show_all)[0].a[1], 3u);
    run(ctx(), func_001AC3D0, screen_, args({I(1), I(9)}), 0u);
    // The list's first value arrives as the method's third argument, after the screen and one
    // more.
    EXPECT_EQ(calls_to(k_show_scene)[0].a[2], 1u);
    run(ctx(), func_001AC2B0, screen_, args({F(0.25f), F(0.5f), F(0.75f)}), 0u);
    u32 v = calls_to(k_colour)[0].a[1];
    EXPECT_EQ(ld_f(ctx(), v + 8), 0.75f);
    // The list holds three floats, and the command adds the fourth component itself as 1.0.
    EXPECT_EQ(ld_f(ctx(), v + 12), 1.0f);
    run(ctx(), func_001AC7E0, screen_, 0u, 0u);
    // With an empty list the volume falls back to 1.0.
    EXPECT_EQ(calls_to(k_stream_volume)[0].f12, 1.0f);
    run(ctx(), func_001AC8E0, screen_, args({F(0.3f)}), 0u);
    EXPECT_EQ(calls_to(k_fade_volume)[0].f12, 0.3f);
}

// The byte at screen + 272 marks the rectangle as set. The first run fills the four floats at +256
// and sets the mark; later runs leave everything alone until it is cleared.
TEST_F(FlowCommandsTest, RectangleIsSetOnce) {
    run(ctx(), func_001AD340, screen_, args({F(10.0f), F(20.0f)}), 0u);
    // Only two values are given, so the third and fourth take over the first and second.
    const f32 want[4] = {10.0f, 20.0f, 10.0f, 20.0f};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), screen_ + 256 + 4 * i), want[i]);
    EXPECT_EQ(ld<u8>(ctx(), screen_ + 272), 1u);
    EXPECT_EQ(calls_to(k_rect).size(), 1u);
    g_calls.clear();
    g_arg_reads.clear();
    run(ctx(), func_001AD340, screen_, args({F(1.0f), F(2.0f), F(3.0f), F(4.0f)}), 0u);
    EXPECT_EQ(ld_f(ctx(), screen_ + 264), 10.0f);
    EXPECT_TRUE(calls_to(k_rect).empty());
    EXPECT_TRUE(g_arg_reads.empty());  // the list is not read
}

// The third value selects the callee: in these rows -2 goes to the menu, 0 and 2 to the table and
// 7 to the display setup. The second value is passed on, and a name, if present, is turned into a
// file number.
TEST_F(FlowCommandsTest, MenuCommandByMode) {
    on(k_suffixed, [](GuestContext*) { return 77u; });
    struct Case {
        std::vector<Arg> values;
        u32 menu, table, display;
        u32 table_mode, file;
    } cases[] = {
        {{I(99), I(5), I(-2)}, 1, 0, 0, 0, 0},
        {{I(99), I(5), I(2), N("PIC")}, 0, 1, 0, 2, 77},
        {{I(99), I(0x12345), I(7)}, 0, 0, 1, 0, 0},
        {{I(99), I(5)}, 0, 1, 0, 0, 0},  // no mode: it reads 0
    };
    for (const Case& c : cases) {
        g_calls.clear();
        g_arg_reads.clear();
        run(ctx(), func_001AD200, screen_, args(c.values), 0u);
        EXPECT_EQ(calls_to(k_menu).size(), c.menu);
        EXPECT_EQ(calls_to(k_display_setup).size(), c.display);
        auto t = calls_to(k_table);
        ASSERT_EQ(t.size(), c.table);
        if (c.table) {
            EXPECT_EQ(t[0].a[1], c.table_mode);
            EXPECT_EQ(t[0].a[2], 5u);
            // The lookup answers 77 only for the row that has a name. Without one the file number
            // is 0.
            EXPECT_EQ(t[0].a[3], c.file);
        }
        // Only the low 16 bits reach the display setup: 0x12345 becomes 0x2345.
        if (c.display) { EXPECT_EQ(calls_to(k_display_setup)[0].a[1], 0x2345u); }
        EXPECT_EQ(g_arg_reads.size(), c.values.size() - 1);  // value 0 is skipped unread
    }
}

// A name without a backslash gets the folder in front, while one that already has a folder is used
// as it is; both get the extension. The load happens only in pass 1 and only while the byte at
// screen + 280 is zero.
TEST_F(FlowCommandsTest, FileLoadBuildsThePath) {
    // The command reads its extension and folder from guest memory, so both have to be written
    // before the first run.
    put_string(0x00495A58, ".PK");
    put_string(0x00495A60, "DATA\\");
    struct Case {
        u32 phase;
        u8 ready;
        std::string name, path;
    } cases[] = {
        {1, 0, "TITLE", "DATA\\TITLE.PK"}, {1, 0, "MENU\\TOP", "MENU\\TOP.PK"}, {0, 0, "TITLE", ""},
        {2, 0, "TITLE", ""},               {1, 1, "TITLE", ""},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        st<u8>(ctx(), screen_ + 280, c.ready);
        run(ctx(), func_001AD460, screen_, args({N(c.name)}), c.phase);
        auto load = calls_to(k_load);
        // An empty path in a row means that no load is expected.
        ASSERT_EQ(load.size(), c.path.empty() ? 0u : 1u) << c.name << c.phase;
        if (!c.path.empty()) { EXPECT_EQ(read_string(load[0].a[1]), c.path); }
    }
    // A name longer than its buffer is cut at 255 characters.
    g_calls.clear();
    // The last row left this byte at 1, which would suppress the load, so it has to be reset
    // first.
    st<u8>(ctx(), screen_ + 280, 0);
    run(ctx(), func_001AD460, screen_, args({N(std::string(300, 'A') + "\\X")}), 1u);
    auto load = calls_to(k_load);
    ASSERT_EQ(load.size(), 1u);
    // The name has 302 characters. The whole path handed to the load has 255, so the extension
    // doesn't push it past the limit.
    EXPECT_EQ(read_string(load[0].a[1]).size(), 255u);
}

}  // namespace
}  // namespace fe_test
