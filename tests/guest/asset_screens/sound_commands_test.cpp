// The sound and stream commands with their defaults, the variants that skip the first value, the
// bank load by pass, and the object display with its case table.
#include "tests/guest/asset_screens/as_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001AB860);
GUEST_DECLARE_EU(func_001AB920);
GUEST_DECLARE_EU(func_001AB7C0);
GUEST_DECLARE_EU(func_001ABAF0);
GUEST_DECLARE_EU(func_001ABA40);
// The functions 001AC930, 001AC9E0, 001ACAB0 and 001ACB80 pair with 001ABA40, 001ABAF0, 001AB860
// and 001AB920 in that order: each takes the same values as its partner, but one place later in
// the argument list.
GUEST_DECLARE_EU(func_001AC930);
GUEST_DECLARE_EU(func_001AC9E0);
GUEST_DECLARE_EU(func_001ACAB0);
GUEST_DECLARE_EU(func_001ACB80);
GUEST_DECLARE_EU(func_001ACBB0);
GUEST_DECLARE_EU(func_001ACFE0);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_stop = 0x001A2560, k_play = 0x001A2620, k_start = 0x001A21D0, k_fade = 0x001A2360,
              k_mark = 0x001A22B0, k_stream_stop = 0x001A22D0, k_bank = 0x001A2810, k_file_index = 0x00157370,
              k_find = 0x0019C750, k_entry = 0x001583C0, k_mode_word = 0x00157FA0, k_mode = 0x00157FC0;

// Fakes stand in for the guest functions that the commands call, so a test judges a command by the
// arguments that reach them.
class SoundCommandsTest : public AssetScreenTest {
protected:
    void SetUp() override {
        AssetScreenTest::SetUp();
        fake({k_stop, k_play, k_start, k_fade, k_mark, k_stream_stop, k_bank, k_file_index, k_find, k_entry,
              k_mode_word, k_mode});
    }
    // Copies n arguments of the latest call to address, starting at index from; the tests pass 1
    // to leave out a[0].
    std::vector<u32> ints(u32 address, u32 from, u32 n) {
        std::vector<u32> out;
        // At least one call must have been recorded, because back() on an empty list is undefined.
        // Taking the last one lets a test run several commands without clearing g_calls.
        const Call c = calls_to(address).back();
        for (u32 i = from; i < from + n; ++i) out.push_back(c.a[i]);
        return out;
    }
};

TEST_F(SoundCommandsTest, SoundsWithTheirDefaults) {
    // A null argument list leaves every value at its default.
    run(ctx(), func_001AB920, screen_, 0u, 0u);
    EXPECT_EQ(ints(k_play, 1, 5), (std::vector<u32>{0, 127, 64, 0, 0xFFFFFFFF}));
    run(ctx(), func_001AB920, screen_, args({I(12), I(100)}), 0u);
    EXPECT_EQ(ints(k_play, 1, 5), (std::vector<u32>{12, 100, 64, 0, 0xFFFFFFFF}));
    run(ctx(), func_001ACB80, screen_, args({I(99), I(12)}), 0u);  // value 1 becomes value 0
    EXPECT_EQ(ints(k_play, 1, 2), (std::vector<u32>{12, 127}));
    run(ctx(), func_001AB860, screen_, args({I(7), I(1)}), 0u);
    EXPECT_EQ(ints(k_stop, 1, 3), (std::vector<u32>{7, 1, 0xFFFFFFFF}));
    run(ctx(), func_001ACAB0, screen_, args({I(99), I(7), I(1), I(3)}), 0u);
    EXPECT_EQ(ints(k_stop, 1, 3), (std::vector<u32>{7, 1, 3}));
    // Once the 99 is skipped no value remains, so the result is all defaults, with -1 last.
    run(ctx(), func_001ACAB0, screen_, args({I(99)}), 0u);
    EXPECT_EQ(ints(k_stop, 1, 3), (std::vector<u32>{0, 0, 0xFFFFFFFF}));
}

TEST_F(SoundCommandsTest, StreamsByName) {
    // Only names that begin with M resolve, to 41; "X" gets 0, which must not start a stream.
    on(k_file_index, [](GuestContext* c) { return ld<u8>(c, arg<0>(c)) == 'M' ? 41u : 0u; });
    run(ctx(), func_001AB7C0, screen_, args({N("X")}), 0u);
    run(ctx(), func_001AB7C0, screen_, 0u, 0u);
    EXPECT_TRUE(calls_to(k_start).empty());
    run(ctx(), func_001AB7C0, screen_, args({N("MUSIC")}), 0u);
    auto st = calls_to(k_start);
    ASSERT_EQ(st.size(), 1u);
    // a[1] is the address of a word that holds the file index, so the test loads through it.
    EXPECT_EQ(ld<u32>(ctx(), st[0].a[1]), 41u);
    EXPECT_EQ(st[0].a[2], 0xFFFFFFFFu);
    // A reference to the growing list of float arguments: entry 0 belongs to the first fade below
    // and entry 1 to the second.
    auto& fade = floats_of(k_fade);
    run(ctx(), func_001ABAF0, screen_, 0u, 0u);
    auto f = calls_to(k_fade);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), f[0].a[1]), 0u);
    EXPECT_EQ(f[0].a[2], 1u);
    EXPECT_EQ(fade[0][0], 0.0f);
    run(ctx(), func_001AC9E0, screen_, args({I(0), N("MUSIC"), I(2), F(1.5f)}), 0u);
    EXPECT_EQ(calls_to(k_fade).back().a[2], 2u);
    EXPECT_EQ(fade[1][0], 1.5f);
    g_calls.clear();
    run(ctx(), func_001AC9E0, screen_, 0u, 0u);  // needs its first value: refused
    EXPECT_TRUE(calls_to(k_fade).empty());

    auto& stop = floats_of(k_stream_stop);
    // A second value of 1 leads to the mark call and no stop, so time is not checked there.
    // Otherwise the stop gets the first value, or 1.0 when there is none. The leading 9 must not
    // be taken for a time.
    struct Case {
        GuestFunction fn;
        std::vector<Arg> values;
        bool marked;
        f32 time;
    } cases[] = {{func_001ABA40, {F(0.5f), I(1)}, true, 0}, {func_001ABA40, {F(0.5f)}, false, 0.5f},
                 {func_001ABA40, {}, false, 1.0f},           {func_001AC930, {I(9), F(0.5f), I(1)}, true, 0},
                 {func_001AC930, {I(9), F(0.5f)}, false, 0.5f}, {func_001AC930, {I(9)}, false, 1.0f}};
    for (const Case& c : cases) {
        g_calls.clear();
        // The float list is separate from g_calls and has to be emptied as well, or stop[0] would
        // still be an earlier case's time.
        stop.clear();
        run(ctx(), c.fn, screen_, args(c.values), 0u);
        ASSERT_EQ(calls_to(k_mark).size(), c.marked ? 1u : 0u);
        if (c.marked) { EXPECT_EQ(calls_to(k_mark)[0].a[1], 2u); }
        ASSERT_EQ(stop.size(), c.marked ? 0u : 1u);
        if (!c.marked) { EXPECT_EQ(stop[0][0], c.time); }
    }
}

TEST_F(SoundCommandsTest, BankLoadsInThePreparationPassIntoAnEmptySlot) {
    on(k_file_index, [](GuestContext*) { return 17u; });
    struct Case {
        // Each row after the first changes one condition of the loading case: the pass, the word
        // already held, or the slot number.
        u32 phase, held, slot;
        bool loads;
    } cases[] = {{1, 0, 1, true}, {0, 0, 1, false}, {1, 0x00ABC000, 1, false}, {1, 0, 5, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        // This is the word of slot 1 (324 + 4 * 1), also in the row that asks for slot 5.
        st<u32>(ctx(), screen_ + 324 + 4, c.held);
        run(ctx(), func_001ACBB0, screen_, args({N("BANK"), I((s32)c.slot)}), c.phase);
        auto b = calls_to(k_bank);
        ASSERT_EQ(b.size(), c.loads ? 1u : 0u) << c.phase << c.held << c.slot;
        if (c.loads) { EXPECT_EQ(ints(k_bank, 1, 2), (std::vector<u32>{17, 1})); }
    }
    EXPECT_EQ(run(ctx(), func_001ACBB0, screen_, 0u, 1u), 0u);
}

TEST_F(SoundCommandsTest, ObjectDisplayThroughTheCaseTable) {
    u32 layer = mem(256), table = mem(64), object = mem(2048);
    st<u32>(ctx(), screen_ + 160, layer);
    st<u32>(ctx(), layer + 168, table);
    // The object words start 4 bytes into the table, so the index 3 that the k_find fake returns
    // selects the word at offset 16.
    st<u32>(ctx(), table + 4 + 4 * 3, object);
    on(k_find, [](GuestContext* c) { return arg<1>(c) == 0x0102 ? 3u : 0xFFFFFFFFu; });
    // The guest's table sends each mode to one case entry; here in reverse order.
    for (u32 m = 0; m < 8; ++m) st<u32>(ctx(), 0x00495A30 + 4 * m, 0x001AD110 + 0x14 * (7 - m));
    // With the reversed table, mode 2 goes to 0x001AD110 + 0x14 * 5 = 0x001AD174, which sets 3.
    // Mode 9 lies past the eight words written and still sets 5 through k_mode; mode -1 sets
    // nothing. Modes 0 and 7 share the value 5 and differ only in the setter.
    struct Case {
        s32 mode;
        u32 setter, value;
    } cases[] = {{0, k_mode_word, 5}, {1, k_mode_word, 4}, {7, k_mode, 5}, {2, k_mode, 3}, {9, k_mode, 5}, {-1, 0, 0}};
    for (const Case& c : cases) {
        g_calls.clear();
        run(ctx(), func_001ACFE0, screen_, args({I(0), I(0x0102), I(6), I(c.mode)}), 0u);
        // The entry is set in every case, even for mode -1.
        EXPECT_EQ(calls_to(k_entry)[0].a[1], 6u);
        // Both setters are counted together, so a call to the wrong one in addition to the right
        // one fails too.
        u32 changes = (u32)(calls_to(k_mode).size() + calls_to(k_mode_word).size());
        ASSERT_EQ(changes, c.setter ? 1u : 0u) << c.mode;
        if (c.setter) {
            EXPECT_EQ(calls_to(c.setter)[0].a[0], object);
            EXPECT_EQ(calls_to(c.setter)[0].a[1], c.value) << c.mode;
        }
    }
    // An id no object carries, and a screen without layer, change nothing.
    g_calls.clear();
    run(ctx(), func_001ACFE0, screen_, args({I(0), I(5), I(6), I(1)}), 0u);
    // The next run uses the id that is found, so only the absent layer can stop it.
    st<u32>(ctx(), screen_ + 160, 0);
    run(ctx(), func_001ACFE0, screen_, args({I(0), I(0x0102), I(6), I(1)}), 0u);
    EXPECT_TRUE(calls_to(k_entry).empty());
    // A case entered from the table runs on the object in $s0.
    g_calls.clear();
    // Entering at a case skips the lookup that would find the object, so the register must be set
    // first. 0x001AD160 is 0x001AD110 + 0x14 * 4, the case that sets 1.
    set_reg(ctx(), S0, object);
    guest::call_at(ctx(), func_001ACFE0, 0x001AD160, 0x00100008u, screen_, 0u, 0u);
    EXPECT_EQ(calls_to(k_mode)[0].a[1], 1u);
    EXPECT_EQ(calls_to(k_mode)[0].a[0], object);
}

}  // namespace
}  // namespace fe_test
