// The battle statistics record, the performance rating made from it, the variant file indices
// with the file-name lookup, and the camera shake, over synthetic guest memory with the
// executable's tables planted by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "guest/statistics/statistics.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_EU(func_0035D240);
GUEST_DECLARE_EU(func_0035D280);
GUEST_DECLARE_EU(func_0035D2E0);
GUEST_DECLARE_EU(func_0035D320);
GUEST_DECLARE_EU(func_0035D340);
GUEST_DECLARE_EU(func_0035D360);
GUEST_DECLARE_EU(func_0035D380);
GUEST_DECLARE_EU(func_0035D3E0);
GUEST_DECLARE_EU(func_0035D400);
GUEST_DECLARE_EU(func_0035D420);
GUEST_DECLARE_EU(func_0035D450);
GUEST_DECLARE_EU(func_0035D4B0);
GUEST_DECLARE_EU(func_0035D4C0);
GUEST_DECLARE_EU(func_0035C8A0);
GUEST_DECLARE_EU(func_0035D510);
GUEST_DECLARE_EU(func_0035D560);
GUEST_DECLARE_EU(func_0035D5B0);
GUEST_DECLARE_EU(func_0035D600);
GUEST_DECLARE_EU(func_0035C810);
GUEST_DECLARE_EU(func_0035C830);
GUEST_DECLARE_EU(func_0035C6F0);
GUEST_DECLARE_EU(func_0035C7F0);
GUEST_DECLARE_EU(func_0035C800);
}  // namespace guest

namespace {

using namespace guest;

// These scratch addresses all lie inside the 0x1000 bytes that SetUp clears from STATS, so a new
// one must stay below 0x00401000 or it keeps data from an earlier test. The gaps also matter: NAME
// has 0x200 bytes before SUFFIX, which leaves room for the 300-character name and its terminator.
constexpr u32 STATS = 0x00400000, RATING = 0x00400100, NAME = 0x00400200, SUFFIX = 0x00400400;
constexpr u32 SHAKE = 0x00400600, OFFSET = 0x00400610, SYSTEM = 0x00400700, TABLE = 0x00400800;

// The fakes are plain functions without access to the fixture, so what they saw is kept in
// globals, which have to be cleared for each test.
std::string g_searched;
int g_searches;
// Stands in for the file search. It records the joined name and answers 77, so a caller that
// returns 77 must have reached the search, while 0 means that it gave up earlier. The local buffer
// is larger than the longest accepted name of 255 characters, so an overlong name would show in
// full.
void file_search(GuestContext* ctx, u32) {
    EXPECT_EQ(arg<1>(ctx), 0u);
    char buf[300];
    guest_string(ctx, arg<0>(ctx), buf, sizeof buf);
    g_searched = buf;
    ++g_searches;
    ret(ctx, 77);
}
// Hands out SYSTEM as the system object; the shake test writes the frame number to its word at
// +40.
void system_object(GuestContext* ctx, u32) { ret(ctx, SYSTEM); }

class StatisticsTest : public ::testing::Test {
protected:
    // The record is zeroed first, then given its table pointer and reset, and enabled last. The
    // reset does not touch the enable byte, so without the final line it would stay 0 and the
    // counters would ignore their calls. RatingTest relies on this state before it adds its
    // tables.
    void SetUp() override {
        g_release_index = 0;
        g_searched.clear();
        g_searches = 0;
        h.install({{0x00157370, 4, file_search, "file search"}, {0x00139590, 4, system_object, "system object"}});
        std::memset(g_ram + STATS, 0, 0x1000);
        BattleStats::vptr.set(ctx(), STATS, 0x004DD090);
        call(ctx(), func_0035D4C0, 0, STATS);
        BattleStats::enabled.set(ctx(), STATS, 1);
    }
    GuestContext* ctx() { return &h.ctx; }
    // These two read by raw byte offset instead of through the BattleStats fields, so the tests
    // also pin the layout of the record.
    u16 h16(u32 off) { return ld<u16>(ctx(), STATS + off); }
    f32 f(u32 off) { return ld_f(ctx(), STATS + off); }
    testing_support::GuestHarness h;
};

// Each counter starts at 0xFFFF and is raised twice. A saturating one reads 0xFFFF both times; a
// wrapping one reads 0 and then 1, which shows that it goes on counting after the wrap.
TEST_F(StatisticsTest, SaturatingCountersStopAtTheTopWhileWrappingOnesGoBackToZero) {
    struct Case {
        GuestFunction fn;
        u32 selector;
        u32 field;
        u16 after;
    } cases[] = {
        {func_0035D450, 1, 12, 0xFFFF}, {func_0035D450, 0, 14, 0xFFFF}, {func_0035D280, 1, 48, 0xFFFF},
        {func_0035D280, 0, 50, 0xFFFF}, {func_0035D380, 0, 26, 0},      {func_0035D380, 1, 28, 0},
        {func_0035D380, 2, 30, 0},      {func_0035D360, 0, 32, 0},
    };
    for (const Case& c : cases) {
        st<u16>(ctx(), STATS + c.field, 0xFFFF);
        call(ctx(), c.fn, 0, STATS, c.selector);
        EXPECT_EQ(h16(c.field), c.after) << "field +" << c.field;
        call(ctx(), c.fn, 0, STATS, c.selector);
        EXPECT_EQ(h16(c.field), c.after == 0 ? 1 : 0xFFFF) << "field +" << c.field;
    }
}

// Selector 0x10002 is cut to 2 and raises +30, while 3 matches no kind of its own and falls to +26
// as 0 does. For the other two routines 0x10000 is non-zero and picks the same field as 1; cut to
// 16 bits it would be 0 and raise +14 or +50 instead.
TEST_F(StatisticsTest, SelectorsPickTheirCounter) {
    // The hit-taken kind is cut to 16 bits; the other selectors are whole registers.
    struct Case {
        GuestFunction fn;
        u32 selector;
        u32 field;
    } cases[] = {
        {func_0035D380, 0x10002, 30}, {func_0035D380, 1, 28},       {func_0035D380, 3, 26},
        {func_0035D380, 0, 26},       {func_0035D450, 0x10000, 12}, {func_0035D280, 0x10000, 48},
    };
    for (const Case& c : cases) {
        // The reset before each case lets the loop below demand exactly one counter at 1 and the
        // others at 0. The halfword at +34 is not among them because the reset sets it to 5.
        call(ctx(), func_0035D4C0, 0, STATS);
        call(ctx(), c.fn, 0, STATS, c.selector);
        for (u32 off : {12u, 14u, 26u, 28u, 30u, 32u, 48u, 50u})
            EXPECT_EQ(h16(off), off == c.field ? 1 : 0) << "selector " << c.selector << " field +" << off;
    }
}

// The values are exact binary fractions, so the sums can be compared with plain equality.
TEST_F(StatisticsTest, SumsValuesAndTheLongestSeries) {
    call(ctx(), func_0035D240, 0, STATS, 1u, 0.5f);
    call(ctx(), func_0035D240, 0, STATS, 0u, 0.25f);
    call(ctx(), func_0035D2E0, 0, STATS, 1u, 1.5f);
    call(ctx(), func_0035D2E0, 0, STATS, 0u, 2.5f);
    // The second 2.5 shows that the value is added, not stored: +44 ends at 5.0.
    call(ctx(), func_0035D2E0, 0, STATS, 0u, 2.5f);
    call(ctx(), func_0035D320, 0, STATS, 3.0f);
    call(ctx(), func_0035D400, 0, STATS, 7.0f);
    // The halfword at +34 holds 5 after the reset and must read 3 here, so this call replaces it
    // instead of adding. Only the low 16 bits of 0x10003 are kept, and likewise 9 of 0x20009 in
    // the next call.
    call(ctx(), func_0035D340, 0, STATS, 0x10003u);
    call(ctx(), func_0035D3E0, 0, STATS, 0x20009u);
    EXPECT_EQ(f(52), 0.5f);
    EXPECT_EQ(f(56), 0.25f);
    EXPECT_EQ(f(40), 1.5f);
    EXPECT_EQ(f(44), 5.0f);
    EXPECT_EQ(f(36), 3.0f);
    EXPECT_EQ(f(20), 7.0f);
    EXPECT_EQ(h16(34), 3);
    EXPECT_EQ(h16(24), 9);

    call(ctx(), func_0035D420, 0, STATS, 4u);
    call(ctx(), func_0035D420, 0, STATS, 0x10005u);  // compares 5
    EXPECT_EQ(h16(16), 5);
    // An equal or a shorter series leaves the maximum alone, so after 4, 5, 5 and 3 the field
    // still holds 5.
    call(ctx(), func_0035D420, 0, STATS, 5u);
    call(ctx(), func_0035D420, 0, STATS, 3u);
    EXPECT_EQ(h16(16), 5);
}

TEST_F(StatisticsTest, ADisabledRecordTakesOnlyTheGaugeAndTheReset) {
    BattleStats::enabled.set(ctx(), STATS, 0);
    // The whole record is compared with this copy, so a stray write to any of its bytes fails the
    // test, not just one to a known counter.
    u8 before[BattleStats::size];
    std::memcpy(before, g_ram + STATS, sizeof before);
    call(ctx(), func_0035D240, 0, STATS, 1u, 1.0f);
    call(ctx(), func_0035D280, 0, STATS, 1u);
    call(ctx(), func_0035D2E0, 0, STATS, 1u, 1.0f);
    call(ctx(), func_0035D320, 0, STATS, 1.0f);
    call(ctx(), func_0035D340, 0, STATS, 1u);
    call(ctx(), func_0035D360, 0, STATS);
    call(ctx(), func_0035D380, 0, STATS, 2u);
    call(ctx(), func_0035D3E0, 0, STATS, 1u);
    call(ctx(), func_0035D400, 0, STATS, 1.0f);
    call(ctx(), func_0035D420, 0, STATS, 9u);
    call(ctx(), func_0035D450, 0, STATS, 1u);
    EXPECT_EQ(std::memcmp(before, g_ram + STATS, sizeof before), 0);

    // The gauge setter has no enable check, so the value arrives while the record is still
    // disabled.
    call(ctx(), func_0035D4B0, 0, STATS, 42.0f);
    EXPECT_EQ(f(8), 42.0f);
    // The fill skips the enable byte at +0 and the table pointer at +4 to +7, which must survive
    // the reset. Everything else becomes 0xAB, so a field the reset forgets cannot pass as zero.
    std::memset(g_ram + STATS + 1, 0xAB, 3);
    std::memset(g_ram + STATS + 8, 0xAB, BattleStats::size - 8);
    st<u8>(ctx(), STATS, 7);  // any non-zero value enables; the reset keeps it
    call(ctx(), func_0035D4C0, 0, STATS);
    EXPECT_EQ(ld<u8>(ctx(), STATS), 7);
    EXPECT_EQ(ld<u32>(ctx(), STATS + 4), 0x004DD090u);
    // This field resets to 5, not 0. The rating adds it as the finish class, so a fresh record
    // already carries 5 in category 3.
    EXPECT_EQ(h16(34), 5);
    for (u32 off : {8u, 20u, 36u, 40u, 44u, 52u, 56u}) EXPECT_EQ(f(off), 0.0f) << "+" << off;
    for (u32 off : {12u, 14u, 16u, 24u, 26u, 28u, 30u, 32u, 48u, 50u}) EXPECT_EQ(h16(off), 0) << "+" << off;
    // The bytes no routine writes stay as they were.
    for (u32 off : {1u, 2u, 3u, 18u, 19u}) EXPECT_EQ(ld<u8>(ctx(), STATS + off), 0xAB) << "+" << off;
}

// Threshold tables with simple steps, and an output value per grade.
class RatingTest : public StatisticsTest {
protected:
    // The base set-up must run first, since it clears the scratch memory and prepares the record.
    // Falling tables serve the lookups that take the first entry at or below the value, rising
    // ones those that take the first entry at or above it. With {40, 30, 20, 10, 0} a gauge of 25
    // passes 40 and 30 and stops at 20, which is grade 2.
    void SetUp() override {
        StatisticsTest::SetUp();
        for (u32 t : {0x004BBC50u, 0x004BBC78u, 0x004BBD28u}) put_u16(t, {40, 30, 20, 10, 0});
        for (u32 t : {0x004BBC98u, 0x004BBD08u}) put_u16(t, {0, 10, 20, 30, 40});
        for (u32 t : {0x004BBC88u, 0x004BBD18u, 0x004BBD98u, 0x004BBDA8u}) put_u16(t, {2, 5, 8, 11, 14});
        for (u32 t : {0x004BBC60u, 0x004BBCB0u, 0x004BBCD0u, 0x004BBCF0u}) put_f(t, {0.8f, 0.6f, 0.4f, 0.2f, 0.0f});
        for (u32 t : {0x004BBD40u, 0x004BBD60u, 0x004BBD80u}) put_f(t, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f});
        // Six outputs for five thresholds: a lookup that matches nothing gives grade 5, and that
        // needs an entry of its own, here 600.
        put_u16(0x004BBDB8, {100, 200, 300, 400, 500, 600});
        // The marker bytes show which words of the rating were written; zeroes could be mistaken
        // for results.
        std::memset(g_ram + RATING, 0xEE, 24);
    }
    void put_u16(u32 at, std::initializer_list<u16> v) {
        for (u16 x : v) st<u16>(ctx(), at, x), at += 2;
    }
    void put_f(u32 at, std::initializer_list<f32> v) {
        for (f32 x : v) st_f(ctx(), at, x), at += 4;
    }
    // The expected numbers are output values, not grades: grade n reads 100 * (n + 1), so 400
    // means grade 3.
    void expect_rating(u32 overall, u32 c1, u32 c2, u32 c3) {
        call(ctx(), func_0035C8A0, 0, STATS, RATING);
        EXPECT_EQ(BattleRating::overall.get(ctx(), RATING), overall);
        EXPECT_EQ(BattleRating::category1.get(ctx(), RATING), c1);
        EXPECT_EQ(BattleRating::category2.get(ctx(), RATING), c2);
        EXPECT_EQ(BattleRating::category3.get(ctx(), RATING), c3);
        EXPECT_EQ(BattleRating::time_ms.get(ctx(), RATING), 0xEEEEEEEEu);  // the caller's words
    }
};

TEST_F(RatingTest, AFreshRecordRatesFromItsGaugeAndItsFinishClass) {
    // Component 1 from the gauge (2), the clean-hit ratio 0.0 (4), no series (4): category 3.
    // No hits taken and no attacks: components 6 to 8 are 5, category 2 passes no entry (600).
    // No charge (4), components 10 to 12 are 0, plus the finish class 5: category 3.
    call(ctx(), func_0035D4B0, 0, STATS, 25.0f);
    // Category 1 sums 2 + 4 + 4 = 10, at or below 11, so grade 3. Category 3 sums 4 + 5 = 9, also
    // grade 3. Category 2 reaches at least 15, beyond 14, so grade 5. Overall 3 + 5 + 3 = 11 gives
    // grade 3 again.
    expect_rating(400, 400, 600, 400);
}

TEST_F(RatingTest, APlayedRecordRatesEveryComponent) {
    using namespace BattleStats;
    // The first three components follow from these lines: gauge 45 is at or above 40, grade 0; 3
    // clean hits of 4 give 0.75, grade 1; a series of 12 stops at 10, grade 3.
    call(ctx(), func_0035D4B0, 0, STATS, 45.0f);
    clean_hits.set(ctx(), STATS, 3);
    answered_hits.set(ctx(), STATS, 1);
    best_series.set(ctx(), STATS, 12);
    damage_taken.set(ctx(), STATS, 15.5f);
    fighter_value.set(ctx(), STATS, 31);
    clean_taken.set(ctx(), STATS, 2);
    guarded.set(ctx(), STATS, 1);
    reacted.set(ctx(), STATS, 1);
    opponent_attacks.set(ctx(), STATS, 8);
    finish_class.set(ctx(), STATS, 2);
    charge_gain.set(ctx(), STATS, 33.9f);
    first_situation.set(ctx(), STATS, 3.0f);
    second_situation.set(ctx(), STATS, 1.0f);
    second_actions.set(ctx(), STATS, 1);
    first_actions.set(ctx(), STATS, 3);
    state5_time.set(ctx(), STATS, 1.0f);
    // Components 0, 1, 3 -> category 1; 2, 4, 2, 3, 1 -> category 4; 1, 3, 1, 4 and finish 2 ->
    // category 3; their sum 8 -> overall 2.
    expect_rating(300, 200, 500, 400);
}

TEST_F(RatingTest, SixteenBitSumsThatWrapCountAsNone) {
    // 65535 + 1 + 0 hits taken is 0: components 6 and 7 are 5, as with no hits at all.
    BattleStats::clean_taken.set(ctx(), STATS, 0xFFFF);
    BattleStats::guarded.set(ctx(), STATS, 1);
    call(ctx(), func_0035D4B0, 0, STATS, 25.0f);
    expect_rating(400, 400, 600, 400);
    // 65535 + 1 actions: component 11 is 0, as with none; with a real count it would be 4.
    BattleStats::second_actions.set(ctx(), STATS, 1);
    BattleStats::first_actions.set(ctx(), STATS, 0xFFFF);
    // Had the sum not wrapped, component 11 at 4 would lift category 3 from 9 to 13, past the step
    // of 11, and its value from 400 to 500.
    expect_rating(400, 400, 600, 400);
}

TEST_F(RatingTest, ADisabledRecordWritesNothing) {
    BattleStats::enabled.set(ctx(), STATS, 0);
    call(ctx(), func_0035C8A0, 0, STATS, RATING);
    for (u32 i = 0; i < 24; ++i) EXPECT_EQ(ld<u8>(ctx(), RATING + i), 0xEE);
}

// The table is deliberately unsorted to show that the first match wins. The integer lookups cut
// their value to 16 bits: 0x10000 becomes 0, fails against 50 and 40 and stops at the 0 in place
// 2, where the uncut value would have matched at place 0.
TEST_F(RatingTest, LookupsCompareTheirWayAndGiveFivePastTheTable) {
    put_u16(TABLE, {50, 40, 0, 20, 10});
    EXPECT_EQ(call(ctx(), func_0035D600, 0, 45u, TABLE), 1u);
    EXPECT_EQ(call(ctx(), func_0035D600, 0, 0x10000u, TABLE), 2u);  // 0 is at or below every value
    EXPECT_EQ(call(ctx(), func_0035D560, 0, 45u, TABLE), 0u);
    EXPECT_EQ(call(ctx(), func_0035D560, 0, 0x1FFFFu, TABLE), 5u);  // 65535 passes no entry
    put_f(TABLE, {0.8f, 0.6f, 0.4f, 0.2f, 0.0f});
    EXPECT_EQ(call(ctx(), func_0035D5B0, 0, TABLE, 0.4f), 2u);
    EXPECT_EQ(call(ctx(), func_0035D5B0, 0, TABLE, -0.5f), 5u);  // a negative ratio, looked up as it is
    // The rising comparison runs on a falling table here: 0.5 is already at or below 0.8, so place
    // 0 answers, while 0.9 exceeds every entry.
    EXPECT_EQ(call(ctx(), func_0035D510, 0, TABLE, 0.5f), 0u);
    EXPECT_EQ(call(ctx(), func_0035D510, 0, TABLE, 0.9f), 5u);
}

// The halfword at 0x005000E4 picks a word from the table at 0x00414600, so variant 2 reads the one
// at +8. The sum is plain 32-bit arithmetic: -5 + 100 gives 95, and an offset of 0xFFFFFFFF lowers
// the index by one.
TEST_F(StatisticsTest, VariantFileIndicesAddTheirOffset) {
    st<u32>(ctx(), 0x00414600, 0);
    st<u32>(ctx(), 0x00414608, 100);
    st<u16>(ctx(), 0x005000E4, 0);
    EXPECT_EQ(call(ctx(), func_0035C810, 0, 1032u), 1032u);
    st<u16>(ctx(), 0x005000E4, 2);
    EXPECT_EQ((s32)call(ctx(), func_0035C810, 0, (u32)-5), 95);
    st<u32>(ctx(), 0x00414608, 0xFFFFFFFF);
    EXPECT_EQ(call(ctx(), func_0035C810, 0, 0u), 0xFFFFFFFFu);
}

TEST_F(StatisticsTest, FileNamesAreSearchedWithTheirSuffixWithinTheBuffer) {
    // Copies the terminator too; otherwise a short name would run on into the remains of a longer
    // one from the case before.
    auto text = [&](u32 at, const std::string& s) { std::memcpy(g_ram + at, s.c_str(), s.size() + 1); };
    struct Case {
        std::string name, suffix;
        bool with_suffix;
        u32 result;
        const char* searched;
    } cases[] = {
        {"menu", ".pk", true, 77, "menu.pk"},
        {"menu", ".pk", false, 77, "menu"},
        {".x", ".pk", true, 0, nullptr},
        {"", ".pk", true, 77, ".pk"},
        {std::string(250, 'a'), "12345", true, 77, nullptr},  // 255 characters fit
        {std::string(250, 'a'), "123456", true, 0, nullptr},  // 256 do not
        {std::string(300, 'b'), "", false, 0, nullptr},
    };
    for (const Case& c : cases) {
        g_searches = 0;
        g_searched.clear();
        text(NAME, c.name);
        text(SUFFIX, c.suffix);
        u32 sp = (u32)ctx()->gpr[SP].lo;
        // Paints the stack below the caller's pointer before the call, so that a write past the
        // 256-byte name buffer, which starts at sp - 0x110, can be seen afterwards.
        std::memset(g_ram + sp - 0x400, 0x5A, 0x400);
        EXPECT_EQ(call(ctx(), func_0035C830, 0, NAME, c.with_suffix ? SUFFIX : 0u), c.result) << c.name;
        // A refused name must never reach the search. The leading-dot refusal looks at the name
        // alone: ".x" is turned down, but an empty name with the suffix \".pk\" is searched.
        EXPECT_EQ(g_searches, c.result ? 1 : 0) << c.name;
        if (c.searched) {
            EXPECT_EQ(g_searched, c.searched);
        }
        if (c.result && !c.searched) {
            EXPECT_EQ(g_searched, c.name + c.suffix);
        }
        EXPECT_EQ((u32)ctx()->gpr[SP].lo, sp);
        // Nothing is written beyond the buffer, whatever the length.
        EXPECT_EQ(ld<u8>(ctx(), sp - 0x110 + 256), 0x5A) << c.name;
    }
}

// The offset goes along y, positive on odd frames and negative on even ones, and uses the
// amplitude from before the decay. Each step then removes amplitude * decay * dt: 2.0 loses 1.0,
// and the remaining 1.0 loses 0.5.
TEST_F(StatisticsTest, CameraShakeFlipsEachFrameAndDecays) {
    auto step = [&](s32 frame, f32 dt) {
        st<s32>(ctx(), SYSTEM + 40, frame);
        // The fill makes sure that all four floats are written on each call, including the zeroes
        // and the 1 in w.
        std::memset(g_ram + OFFSET, 0xCC, 16);
        call(ctx(), func_0035C6F0, 0, OFFSET, SHAKE, dt);
    };
    auto offset = [&](f32 x, f32 y, f32 z, f32 w) {
        EXPECT_EQ(ld_f(ctx(), OFFSET), x);
        EXPECT_EQ(ld_f(ctx(), OFFSET + 4), y);
        EXPECT_EQ(ld_f(ctx(), OFFSET + 8), z);
        EXPECT_EQ(ld_f(ctx(), OFFSET + 12), w);
    };
    call(ctx(), func_0035C7F0, 0, SHAKE, 2.0f, 0.5f);
    step(7, 1.0f);
    offset(0, 2.0f, 0, 1);
    EXPECT_EQ(CameraShake::amplitude.get(ctx(), SHAKE), 1.0f);
    step(8, 1.0f);
    offset(0, -1.0f, 0, 1);
    EXPECT_EQ(CameraShake::amplitude.get(ctx(), SHAKE), 0.5f);

    // A zero step leaves even a large shake alone.
    call(ctx(), func_0035C7F0, 0, SHAKE, 500.0f, 0.5f);
    step(9, 0.0f);
    offset(0, 0, 0, 1);
    EXPECT_EQ(CameraShake::amplitude.get(ctx(), SHAKE), 500.0f);

    // Small shakes end; a decay beyond the whole amplitude stops at 0.
    call(ctx(), func_0035C7F0, 0, SHAKE, 0.05f, 0.5f);
    step(9, 1.0f);
    offset(0, 0, 0, 1);
    EXPECT_EQ(CameraShake::amplitude.get(ctx(), SHAKE), 0.0f);
    call(ctx(), func_0035C7F0, 0, SHAKE, 3.0f, 0.75f);
    // The loss would be 3.0 * 0.75 * 2.0 = 4.5, more than the amplitude, so it ends at 0 instead
    // of turning negative. The offset of this frame still shows the full 3.0.
    step(10, 2.0f);
    offset(0, -3.0f, 0, 1);
    EXPECT_EQ(CameraShake::amplitude.get(ctx(), SHAKE), 0.0f);

    call(ctx(), func_0035C7F0, 0, SHAKE, 3.0f, 0.75f);
    call(ctx(), func_0035C800, 0, SHAKE);
    EXPECT_EQ(CameraShake::amplitude.get(ctx(), SHAKE), 0.0f);
    EXPECT_EQ(CameraShake::decay.get(ctx(), SHAKE), 0.0f);
}

}  // namespace
