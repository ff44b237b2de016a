// The entry commands, the two-asset layout and the picture on fake entries and screen functions.
#include "tests/guest/asset_screens/as_fixture.h"

namespace guest {
// The commands under test run as command(screen, argument list head, pass), where a zero head
// means an empty list. In these tests pass 1 prepares and pass 0 does the work. The answers are 0
// when the command is done, 2 while a file or entry is still loading, and 5 while it has to wait
// for something else.
GUEST_DECLARE_EU(func_001AD640);
GUEST_DECLARE_EU(func_001AD7C0);
GUEST_DECLARE_EU(func_001AD970);
GUEST_DECLARE_EU(func_001ADB80);
GUEST_DECLARE_EU(func_001ADD10);
GUEST_DECLARE_EU(func_001AC4D0);
GUEST_DECLARE_EU(func_001ACD60);
GUEST_DECLARE_EU(func_001ACC60);
GUEST_DECLARE_EU(func_001AA590);
GUEST_DECLARE_EU(func_001ABC20);
GUEST_DECLARE_EU(func_001ABDC0);
GUEST_DECLARE_EU(func_001ABDA0);
GUEST_DECLARE_EU(func_001ABEC0);
GUEST_DECLARE_EU(func_001ABF30);
GUEST_DECLARE_EU(func_001ABFC0);
GUEST_DECLARE_EU(func_001ADE60);
GUEST_DECLARE_EU(func_001ADEB0);
GUEST_DECLARE_EU(func_001AE0E0);
GUEST_DECLARE_EU(func_001AE490);
GUEST_DECLARE_EU(func_001AE4D0);
}  // namespace guest

namespace fe_test {
namespace {

// Guest addresses of the functions the commands call. SetUp registers all of them as fakes, so a
// callee added here has to be added to that list as well.
constexpr u32 k_vec_now = 0x001A9060, k_vec_timed = 0x001A9010, k_scale_now = 0x001A93A0,
              k_scale_timed = 0x001A92A0, k_place_now = 0x001A91A0, k_place_timed = 0x001A90A0,
              k_table_entry = 0x001A0C70, k_present = 0x001A0C80, k_view = 0x001A0CA0, k_update = 0x001A9510,
              k_list = 0x001A96D0, k_current = 0x001A96A0, k_slot_loaded = 0x001A0680, k_slot_value = 0x001A0650,
              k_from_asset = 0x001A08E0, k_rect = 0x001A1930, k_file_index = 0x00157370, k_entry_ctor = 0x001A9C40,
              k_bind = 0x001A8440, k_loaded = 0x001A8260, k_size = 0x001A97F0, k_value = 0x001A8FB0,
              k_clock = 0x001CB090, k_system = 0x00139590, k_interp = 0x001A8F80, k_idle = 0x001A0600,
              k_release = 0x001A05A0, k_slot_load = 0x001A0740, k_one_shot = 0x001A16E0, k_prompt = 0x001A1600,
              k_prompt_close = 0x001A16A0, k_stream_stop = 0x001A20C0, k_after = 0x001A1020,
              k_clock_set = 0x001CB020, k_pad_block = 0x00138DE0, k_pressed = 0x0013E020, k_sound = 0x001B5FF0,
              k_flag_off = 0x001A94A0, k_flag_on = 0x001A94B0, k_pending = 0x001A0A20, k_pending_ready = 0x001A0B40;

// Gives the tests a screen whose entry table holds one entry, at index 5. Index 6 stays empty, so
// the same command can be run against a present and a missing entry.
class EntryCommandsTest : public AssetScreenTest {
protected:
    void SetUp() override {
        AssetScreenTest::SetUp();
        fake({k_vec_now, k_vec_timed, k_scale_now, k_scale_timed, k_place_now, k_place_timed, k_table_entry,
              k_present, k_view, k_update, k_list, k_current, k_slot_loaded, k_slot_value, k_from_asset, k_rect,
              k_file_index, k_entry_ctor, k_bind, k_loaded, k_size, k_value, k_clock, k_system, k_interp, k_idle,
              k_release, k_slot_load, k_one_shot, k_prompt, k_prompt_close, k_stream_stop, k_after, k_clock_set,
              k_pad_block, k_pressed, k_sound, k_flag_off, k_flag_on, k_pending, k_pending_ready});
        entry_ = mem(400);
        // The entry table is an array of 4-byte guest pointers starting at screen + 1360, so index
        // 5 sits at 1360 + 20 = 1380.
        st<u32>(ctx(), screen_ + 1360 + 4 * 5, entry_);
    }
    // Guest address of the 400-byte block standing at index 5. SetUp makes a new one for each
    // test, so fields written by one test don't reach the next.
    u32 entry_ = 0;
};

// The second and third values are a start and an end. A span of zero or less picks the immediate
// method and a positive one the timed method: 1.0 to 1.0 and 3.0 to 1.0 act at once, while 1.0 to
// 2.0 is timed. With no entry at the index, neither is called.
TEST_F(EntryCommandsTest, TimedCommandsActAtOnceWithoutASpan) {
    // floats_of installs the recording handler, so it has to come before the runs. The references
    // stay valid as more addresses are added, because the map doesn't move its elements.
    auto& place_now = floats_of(k_place_now);
    auto& place_timed = floats_of(k_place_timed);
    auto& scale_now = floats_of(k_scale_now);
    struct Case {
        GuestFunction fn;
        std::vector<Arg> values;
        u32 now, timed;
    } cases[] = {
        {func_001AD970, {I(5), F(1.0f), F(1.0f), F(30.0f), F(40.0f)}, k_place_now, k_place_timed},
        {func_001AD970, {I(5), F(1.0f), F(2.0f), F(30.0f), F(40.0f), F(0.5f), I(3)}, k_place_now, k_place_timed},
        {func_001AD7C0, {I(5), F(0.0f), F(0.0f)}, k_scale_now, k_scale_timed},
        {func_001AD640, {I(5), F(3.0f), F(1.0f), F(7.0f)}, k_vec_now, k_vec_timed},
        {func_001AD640, {I(5), F(1.0f), F(3.0f), F(7.0f)}, k_vec_now, k_vec_timed},
        {func_001AD970, {I(6), F(1.0f), F(2.0f)}, 0, 0},   // no entry at 6
        {func_001AD970, {I(70), F(1.0f), F(2.0f)}, 0, 0},  // outside the table
    };
    int i = 0;
    for (const Case& c : cases) {
        g_calls.clear();
        run(ctx(), c.fn, screen_, args(c.values), 0u);
        // The expected choice is worked out from the same two list values the command reads, so a
        // new row needs only its list and its pair of methods.
        f32 span = c.values.size() > 2 ? c.values[2].f - c.values[1].f : 0.0f;
        bool expect_now = c.now != 0 && span <= 0.0f, expect_timed = c.timed != 0 && span > 0.0f;
        // Address 1 is no fake, so the rows without an entry count zero calls on both sides.
        // Adding the two counts also catches a command that calls both the immediate and the timed
        // method.
        EXPECT_EQ(calls_to(c.now ? c.now : 1).size() + calls_to(c.timed ? c.timed : 1).size(),
                  expect_now || expect_timed ? 1u : 0u)
            << i;
        if (expect_now) { EXPECT_EQ(calls_to(c.now)[0].a[0], entry_) << i; }
        // The optional seventh value becomes the method's second integer argument and reads as 0
        // when the list is shorter: the second row gives 3, the other checked rows 0.
        // func_001AD640 is left out of this check.
        if ((expect_now || expect_timed) && c.fn != func_001AD640) { EXPECT_EQ(calls_to(expect_now ? c.now : c.timed)[0].a[1], c.values.size() > 6 ? c.values[6].i : 0u) << i; }
        ++i;
    }
    // g_calls is cleared on each round but the float records are not, so they hold the calls of
    // the whole loop: one immediate placement from row 0 and one timed placement from row 1.
    ASSERT_EQ(place_now.size(), 1u);
    EXPECT_EQ(place_now[0][0], 30.0f);
    EXPECT_EQ(place_now[0][1], 40.0f);
    ASSERT_EQ(place_timed.size(), 1u);
    // The order changes on the way through: the list gives start and end before the position,
    // while the method takes 30, 40 first, then 1 and 2, then the trailing 0.5.
    const f32 timed[5] = {30.0f, 40.0f, 1.0f, 2.0f, 0.5f};
    for (u32 k = 0; k < 5; ++k) EXPECT_EQ(place_timed[0][k], timed[k]) << k;
    ASSERT_EQ(scale_now.size(), 1u);  // the defaults: 1.0 x 1.0 with n = 0
    EXPECT_EQ(scale_now[0][0], 1.0f);
    EXPECT_EQ(scale_now[0][1], 1.0f);
}

// The third value chooses the key used to find the view, and a negative first float leaves the
// entry where it is. The update runs in both situations, and is dropped only when the index has no
// entry.
TEST_F(EntryCommandsTest, PlaceAndUpdate) {
    on(k_table_entry, [this](GuestContext* c) { return arg<1>(c) == 5 ? entry_ : 0u; });
    // The answer carries its key, so the argument of the update shows which key was asked for:
    // 0x907 means the entry's word at +216 was used, 0x900 means key 0.
    on(k_view, [](GuestContext* c) { return 0x900u + arg<1>(c); });
    st<u32>(ctx(), entry_ + 216, 7);
    auto& placed = floats_of(k_place_now);
    struct Case {
        std::vector<Arg> values;
        bool placed;
        u32 view;
    } cases[] = {{{I(5), I(0), I(1), F(-1.0f), F(3.0f)}, false, 0x907},
                 {{I(5), I(0), I(0), F(0.0f), F(0.0f)}, true, 0x900},
                 {{I(5)}, true, 0x900}};
    for (const Case& c : cases) {
        // Two separate records have to be emptied: g_calls holds the integer arguments of the
        // fakes, placed holds the floats.
        g_calls.clear();
        placed.clear();
        run(ctx(), func_001ADB80, screen_, args(c.values), 0u);
        EXPECT_EQ(placed.size(), c.placed ? 1u : 0u);
        // The last row has only the index, so a position left out of the list counts as 0.0 and
        // still places the entry, unlike an explicit -1.0.
        if (c.placed) { EXPECT_EQ(placed[0][0], 0.0f); }
        auto u = calls_to(k_update);
        ASSERT_EQ(u.size(), 1u);
        EXPECT_EQ(u[0].a[1], c.view);
    }
    g_calls.clear();
    run(ctx(), func_001ADB80, screen_, args({I(6), I(0), I(1)}), 0u);
    EXPECT_TRUE(calls_to(k_update).empty());
}

// The list claims 40 values and holds 40, but the command stops at 32, so both the count passed on
// and the array are limited.
TEST_F(EntryCommandsTest, ValueListKeepsAtMostThirtyTwo) {
    std::vector<Arg> values = {I(5), I(0x10002), I(40)};
    for (int i = 0; i < 40; ++i) values.push_back(F((f32)i));
    run(ctx(), func_001ADD10, screen_, args(values), 0u);
    auto l = calls_to(k_list);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].a[2], 32u);
    // The values are 0.0, 1.0, 2.0 and so on, so the last one kept, at index 31 of the array, has
    // to be 31.0.
    EXPECT_EQ(ld_f(ctx(), l[0].a[1] + 4 * 31), 31.0f);
    // Three leading values and 32 floats give 35 getter calls, which shows that the eight surplus
    // nodes are not read at all.
    EXPECT_EQ(g_arg_reads.size(), 3u + 32u);
    // Only the low 16 bits of the second value are passed on: 0x10002 becomes 2.
    EXPECT_EQ(calls_to(k_current)[0].a[1], 2u);
}

// Entries 64 and 65 are made from slots 0 and 1 as these become loaded. The command can run again
// and again: it places what is ready, makes an entry only if its table word is empty, and answers
// 5 while neither slot is loaded.
TEST_F(EntryCommandsTest, TwoAssetLayout) {
    u32 e64 = mem(400), e65 = mem(400);
    bool slot1 = false;
    // Slot 0 is loaded from the start. Slot 1 follows the local flag, which the handler holds by
    // reference, so the test can change it between runs.
    on(k_slot_loaded, [&](GuestContext* c) { return arg<1>(c) == 0 ? 1u : (slot1 ? 1u : 0u); });
    // Presence is answered from the real table word, so an entry counts as present once the
    // creation fake below has stored it. Without that link the second run would make entry 64
    // again.
    on(k_present, [this](GuestContext* c) { return ld<u32>(c, screen_ + 1360 + 4 * arg<1>(c)); });
    on(k_from_asset, [&, this](GuestContext* c) {
        st<u32>(c, screen_ + 1360 + 4 * arg<1>(c), arg<1>(c) == 64 ? e64 : e65);
        return 0u;
    });
    st_f(ctx(), 0x00495038, 100.0f);
    auto& placed = floats_of(k_place_now);
    auto& rect = floats_of(k_rect);
    run(ctx(), func_001AC4D0, screen_, args({I(0), I(0), I(0)}), 0u);
    ASSERT_EQ(placed.size(), 1u);  // slot 1 not loaded yet: entry 64 alone
    EXPECT_EQ(placed[0][0], 128.0f);
    EXPECT_EQ(placed[0][1], 64.0f);
    EXPECT_EQ(ld_f(ctx(), e64 + 212), 79.0f);
    slot1 = true;
    // Both records are emptied, so the counts below belong to the second run alone.
    placed.clear();
    g_calls.clear();
    run(ctx(), func_001AC4D0, screen_, args({I(0), I(0), I(0)}), 0u);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1][0], 384.0f);
    EXPECT_EQ(ld_f(ctx(), e65 + 212), 78.0f);
    EXPECT_EQ(calls_to(k_from_asset).size(), 1u);  // 64 exists: only 65 is made
    const f32 want[4] = {0.0f, 0.0f, 512.0f, 256.0f};
    // The rectangle's record was not cleared, so back() takes the call made last, in the second
    // run.
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(rect.back()[i], want[i]);
    on(k_slot_loaded, [](GuestContext*) { return 0u; });
    EXPECT_EQ(run(ctx(), func_001AC4D0, screen_, args({I(0), I(0), I(0)}), 0u), 5u);
}

// Follows one picture through its state word at screen + 308: 1 after preparation, 2 once it is
// loaded and shown, and 5 after func_001ACC60 has run. The order of the steps matters, because
// each run builds on the fields the one before it left in the screen.
TEST_F(EntryCommandsTest, PictureIsPreparedLoadedCentredAndShown) {
    on(k_file_index, [](GuestContext*) { return 321u; });
    u32 loaded = 0;
    on(k_loaded, [&](GuestContext*) { return loaded; });
    u32 system = mem(16), view = mem(16);
    // The command reaches the view through the word at system + 8, and the update further down
    // receives that address plus 672.
    st<u32>(ctx(), system + 8, view);
    on(k_system, [system](GuestContext*) { return system; });
    u32 list = args({N("PIC"), F(200.0f), F(150.0f)});
    // A recognisable old pointer in the current-entry field. Preparation has to move it to +288
    // before storing the new entry at +284.
    st<u32>(ctx(), screen_ + 284, 0x00ABC000);
    EXPECT_EQ(run(ctx(), func_001ACD60, screen_, list, 1u), 0u);
    u32 e = ld<u32>(ctx(), screen_ + 284);
    EXPECT_EQ(ld<u32>(ctx(), screen_ + 288), 0x00ABC000u);
    EXPECT_EQ(calls_to(k_entry_ctor)[0].a[1], screen_);
    EXPECT_EQ(calls_to(k_bind)[0].a[1], 321u);
    EXPECT_EQ(ld<u32>(ctx(), screen_ + 308), 1u);
    EXPECT_EQ(ld<u8>(ctx(), screen_ + 304), 1u);
    // The size is written here because the loader is a fake and would leave it unset. It can't be
    // done earlier, as the entry's address is known only after the preparation pass.
    st<u16>(ctx(), e + 370, 100);
    st<u16>(ctx(), e + 372, 60);
    EXPECT_EQ(run(ctx(), func_001ACD60, screen_, list, 0u), 2u);  // still loading
    loaded = 1;
    auto& placed = floats_of(k_place_now);
    EXPECT_EQ(run(ctx(), func_001ACD60, screen_, list, 0u), 0u);
    ASSERT_EQ(placed.size(), 1u);
    // The given position is the top left corner and the entry is placed by its centre: 200 + 100 /
    // 2 = 250 and 150 + 60 / 2 = 180.
    EXPECT_EQ(placed[0][0], 250.0f);
    EXPECT_EQ(placed[0][1], 180.0f);
    EXPECT_EQ(ld<u32>(ctx(), e + 216), 5u);
    EXPECT_EQ(ld<u8>(ctx(), e + 392), 1u);
    EXPECT_EQ(calls_to(k_update)[0].a[1], view + 672);
    EXPECT_EQ(ld<u32>(ctx(), screen_ + 308), 2u);
    EXPECT_EQ(ld<u32>(ctx(), screen_ + 300), 321u);

    on(k_clock, [](GuestContext* c) {
        ret_f(c, 1000.0f);
        return 0u;
    });
    EXPECT_EQ(run(ctx(), func_001ACC60, screen_, 0u, 1u), 0u);  // the preparation pass: nothing
    EXPECT_EQ(ld<u32>(ctx(), screen_ + 308), 2u);
    run(ctx(), func_001ACC60, screen_, 0u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), screen_ + 308), 5u);
    // The list is empty, so this is the clock's 1000.0 plus a default of 0.5.
    EXPECT_EQ(ld_f(ctx(), screen_ + 320), 1000.5f);
}

// Short checks of several commands on one screen. Handlers stay installed from one part to the
// next and g_calls is cleared only in places, so a part that needs just its latest call takes
// back().
TEST_F(EntryCommandsTest, SlotEntryAndPlacementCommands) {
    // Interpolation: (i, 2.0, 6.0) passes z = 1.0, x = 2.0, y = 6.0.
    auto& interp = floats_of(k_interp);
    run(ctx(), func_001AA590, screen_, args({I(5), F(2.0f), F(6.0f)}), 0u);
    ASSERT_EQ(interp.size(), 1u);
    EXPECT_EQ(interp[0][0], 1.0f);
    EXPECT_EQ(interp[0][1], 2.0f);
    EXPECT_EQ(interp[0][2], 6.0f);

    // Place and update without a skipped value: j selects the mode word as the key.
    on(k_table_entry, [this](GuestContext* c) { return arg<1>(c) == 5 ? entry_ : 0u; });
    on(k_view, [](GuestContext* c) { return 0x900u + arg<1>(c); });
    st<u32>(ctx(), entry_ + 216, 7);
    auto& placed = floats_of(k_place_now);
    // The position comes one value earlier here than in func_001ADB80. The negative x again leaves
    // the entry unplaced, and the second value of 0 gives key 0.
    run(ctx(), func_001ABC20, screen_, args({I(5), I(0), F(-1.0f), F(5.0f)}), 0u);
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(calls_to(k_update).back().a[1], 0x900u);
    run(ctx(), func_001ABC20, screen_, args({I(5), I(3)}), 0u);
    ASSERT_EQ(placed.size(), 1u);
    // A non-zero second value, here 3, selects the entry's word at +216, which is 7, so the view
    // is 0x900 + 7.
    EXPECT_EQ(calls_to(k_update).back().a[1], 0x907u);

    // Entry from an asset slot: waits on the slot, makes the entry once.
    bool loaded = false, present = false;
    on(k_slot_loaded, [&](GuestContext*) { return loaded ? 1u : 0u; });
    on(k_present, [&](GuestContext*) { return present ? 1u : 0u; });
    // The answer contains the third argument, so 0x704 below proves that the list's third value,
    // 4, reached the lookup and that its result went on to the creation call.
    on(k_slot_value, [](GuestContext* c) { return 0x700u + arg<2>(c); });
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_001ABDC0, screen_, args({I(9), I(1), I(4), I(7)}), 0u), 5u);
    loaded = present = true;
    EXPECT_EQ(run(ctx(), func_001ABDC0, screen_, args({I(9), I(1), I(4), I(7)}), 0u), 0u);
    // Covers both runs above: nothing is made while the slot is loading, and nothing when the
    // entry already exists.
    EXPECT_TRUE(calls_to(k_from_asset).empty());
    present = false;
    run(ctx(), func_001ABDC0, screen_, args({I(9), I(1), I(4), I(7)}), 0u);
    auto made = calls_to(k_from_asset);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].a[1], 9u);
    EXPECT_EQ(made[0].a[2], 0x704u);
    EXPECT_EQ(made[0].a[3], 7u);

    // Slot release and load.
    on(k_idle, [](GuestContext*) { return 0u; });
    EXPECT_EQ(run(ctx(), func_001ABEC0, screen_, args({I(2)}), 0u), 5u);
    on(k_idle, [](GuestContext*) { return 1u; });
    EXPECT_EQ(run(ctx(), func_001ABEC0, screen_, args({I(2)}), 0u), 0u);
    // The two runs together give one release, so the run that answered 5 did not touch the slot.
    EXPECT_EQ(calls_to(k_release).size(), 1u);
    on(k_slot_load, [](GuestContext*) { return 0u; });
    EXPECT_EQ(run(ctx(), func_001ABF30, screen_, args({I(2)}), 0u), 2u);
    // No name was given, so no file is looked up and the load below receives 0 as its file.
    EXPECT_TRUE(calls_to(k_file_index).empty());
    EXPECT_EQ(calls_to(k_slot_load).back().a[2], 0u);

    // Placement through the forwarding command: only the index gives (0, 0), scale 1, alpha 1, frame 0.
    auto& scaled = floats_of(k_scale_now);
    auto& alpha = floats_of(k_value);
    placed.clear();
    g_calls.clear();
    run(ctx(), func_001ABDA0, screen_, args({I(5)}), 0u);
    ASSERT_EQ(scaled.size(), 1u);
    // The default here is -1 as a signed word, whereas func_001AD7C0 passes 0 when its value is
    // missing.
    EXPECT_EQ(calls_to(k_scale_now)[0].a[1], 0xFFFFFFFFu);
    EXPECT_EQ(scaled[0][0], 1.0f);
    EXPECT_EQ(alpha[0][0], 1.0f);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0][0], 0.0f);
    EXPECT_EQ(calls_to(k_place_now)[0].a[1], 0u);

    // Entry flags and the screen flag.
    run(ctx(), func_001ADE60, screen_, args({I(5)}), 0u);
    run(ctx(), func_001ADE60, screen_, args({I(6)}), 0u);
    // Two runs but one call: index 6 has no entry and is skipped without an error.
    EXPECT_EQ(calls_to(k_flag_off).size(), 1u);
    run(ctx(), func_001ADEB0, screen_, args({I(5), I(99), I(12)}), 0u);
    // The third value is the one passed on; the 99 between it and the index doesn't appear as this
    // argument.
    EXPECT_EQ(calls_to(k_flag_on)[0].a[1], 12u);
    run(ctx(), func_001AE4D0, screen_, 0u, 0u);
    EXPECT_EQ(ld<u8>(ctx(), screen_ + 156), 1u);
    run(ctx(), func_001AE490, screen_, 0u, 0u);
    EXPECT_EQ(ld<u8>(ctx(), screen_ + 156), 0u);
    // A null screen is accepted and answered with 0, so the command must test the pointer before
    // it writes to +156.
    EXPECT_EQ(run(ctx(), func_001AE490, 0u, 0u, 0u), 0u);
}

// Pass 1 looks the name up and queues the load, pass 0 only waits for the queued entry, and pass 2
// does nothing.
TEST_F(EntryCommandsTest, EntryLoadInBothPasses) {
    on(k_file_index, [](GuestContext*) { return 44u; });
    run(ctx(), func_001AE0E0, screen_, args({I(3), N("E"), I(64)}), 1u);
    auto p = calls_to(k_pending);
    ASSERT_EQ(p.size(), 1u);
    // The list ends after 64, so the last two arguments show the defaults: -1 and 0.
    const u32 want[] = {screen_, 3, 44, 64, 0xFFFFFFFF, 0};
    for (u32 i = 0; i < 6; ++i) EXPECT_EQ(p[0].a[i], want[i]) << i;
    u32 ready = 0;
    on(k_pending_ready, [&](GuestContext*) { return ready; });
    EXPECT_EQ(run(ctx(), func_001AE0E0, screen_, args({I(3), N("E")}), 0u), 2u);
    ready = 1;
    EXPECT_EQ(run(ctx(), func_001AE0E0, screen_, args({I(3), N("E")}), 0u), 0u);
    g_calls.clear();
    // This list has no name, and the empty call records below show that the command makes neither
    // a lookup nor a request in this pass.
    EXPECT_EQ(run(ctx(), func_001AE0E0, screen_, args({I(3)}), 2u), 0u);
    EXPECT_TRUE(calls_to(k_pending).empty());
    EXPECT_TRUE(calls_to(k_file_index).empty());
}

// The list gives seconds and the clock counts milliseconds, so 0.5 means 500. Before that a press
// is ignored; from then on the prompt is shown until a press ends the wait.
TEST_F(EntryCommandsTest, ConfirmWait) {
    f32 now = 0.0f;
    u32 one_shot = 0, pad = 0;
    on(k_clock, [&](GuestContext* c) {
        ret_f(c, now);
        return 0u;
    });
    on(k_one_shot, [&](GuestContext*) { return one_shot; });
    on(k_pressed, [&](GuestContext*) { return pad; });
    u32 system = mem(32);
    st<u32>(ctx(), system + 16, 0x00BB0000);
    on(k_system, [system](GuestContext*) { return system; });
    struct Case {
        f32 now;
        u32 one_shot, pad, result, prompts;
    } cases[] = {{499.0f, 0, 0x4000, 5, 0}, {500.0f, 0, 0, 5, 1}, {500.0f, 1, 0x4000, 5, 1}, {500.0f, 0, 0x4000, 0, 0}};
    for (const Case& c : cases) {
        g_calls.clear();
        now = c.now;
        one_shot = c.one_shot;
        pad = c.pad;
        EXPECT_EQ(run(ctx(), func_001ABFC0, screen_, args({F(0.5f)}), 0u), c.result) << c.now << c.one_shot << c.pad;
        EXPECT_EQ(calls_to(k_prompt).size(), c.prompts);
    }
    // g_calls was cleared at the start of each round, so the checks from here on see only the
    // confirming run and what it does once on its way out.
    auto sound = calls_to(k_sound);
    ASSERT_EQ(sound.size(), 1u);
    // The sound call's first argument is the word stored at system + 16.
    EXPECT_EQ(sound[0].a[0], 0x00BB0000u);
    EXPECT_EQ(sound[0].a[1], 6u);
    EXPECT_EQ(calls_to(k_stream_stop).size(), 1u);
    EXPECT_EQ(calls_to(k_prompt_close).size(), 1u);
    EXPECT_EQ(calls_to(k_clock_set)[0].f12, 0.0f);
    EXPECT_EQ(calls_to(k_after).size(), 1u);
    EXPECT_EQ(calls_to(k_pressed)[0].a[1], 0u);
}

}  // namespace
}  // namespace fe_test
