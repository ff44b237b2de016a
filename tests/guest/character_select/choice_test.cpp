// Shuffle bags, same-character variant separation, the choice pair's resolution and the id fold
// over synthetic slot tables, with a scripted random generator.
#include <deque>
#include <vector>

#include "guest/character_select/character_select.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001753B0);
GUEST_DECLARE2(func_00175370, 0x00175370, 0x001760C0);
GUEST_DECLARE2(func_00175110, 0x00175110, 0x00175E50);
GUEST_DECLARE_EU(func_00175340);
GUEST_DECLARE2(func_001750C0, 0x001750C0, 0x00175E00);
GUEST_DECLARE2(func_00174E60, 0x00174E60, 0x00175B90);
GUEST_DECLARE_EU(func_001753C0);
GUEST_DECLARE2(func_0017BB40, 0x0017BB40, 0x0017CA30);
GUEST_DECLARE2(func_0017BFE0, 0x0017BFE0, 0x0017CEE0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// A scripted value may be out of sequence with the counter, since the counter moves on with each
// call; SetUp must empty both, as they outlive a test.
std::deque<u32> g_random;  // scripted values; a plain counter once they run out
u32 g_random_counter;
// The product wraps modulo 2^32, so the unscripted values are repeatable from run to run: counter
// 1 gives 2654435761, counter 2 gives 1013904226.
void fake_random(GuestContext* ctx, u32) {
    u32 v = g_random_counter++ * 2654435761u;
    if (!g_random.empty()) {
        v = g_random.front();
        g_random.pop_front();
    }
    ret(ctx, v);
}

class Choice : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        g_random.clear();
        g_random_counter = 1;
        fake(0x00194460, fake_random);
    }
    // Slot table states and ids; flags byte per entry (0: the table's state holds).
    void table(u32 slots, u32 count, std::vector<s32> states, u32 id_base = 100) {
        // Rows past the end of states are locked, and ids run on from id_base: count 10 with
        // states {2, 2, 3} and base 200 leaves row 2 open with id 202 and rows 3 to 9 locked.
        for (u32 i = 0; i < count; ++i) {
            u32 rec = slots + SlotRecord::size * i;
            SlotRecord::state.set(ctx(), rec, i < states.size() ? states[i] : SlotRecord::locked);
            SlotRecord::id.set(ctx(), rec, (s32)(id_base + i));
        }
    }
    // The cast turns the word 0xFFFFFFFF of an empty bag into -1, so the lists can be compared
    // with plain signed values.
    std::vector<s32> draws(GuestFunction draw, u32 bag, int n) {
        std::vector<s32> out;
        for (int i = 0; i < n; ++i) out.push_back((s32)run(ctx(), draw, bag));
        return out;
    }
};

TEST_F(Choice, BagsHandOutEveryAvailableIdOncePerCycleAndFollowTheUnlockFlags) {
    // Entries 0-5 available by state; 6 has both flag bits (locked), 7 is freed by bit 0.
    table(SlotTables::characters, 44, {3, 3, 3, 3, 3, 3, 3, 2});
    st<u8>(ctx(), select_tables_eu.character_flags() + 6, 3);
    st<u8>(ctx(), select_tables_eu.character_flags() + 7, 1);
    u32 bag = mem(16);
    run(ctx(), func_001753B0, bag);
    run(ctx(), func_00175370, bag);
    // 180 bytes are 45 words: 44 ids and the end mark.
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 180u);
    // The fill writes what the flags decide back into the table: row 6 started at 3 and its flag
    // byte 3 turned that into 2.
    EXPECT_EQ(SlotRecord::state.get(ctx(), SlotTables::characters + 6 * 12), 2);
    for (int cycle = 0; cycle < 3; ++cycle) {
        // Seven draws empty the bag once, so the first draw of the next cycle has to refill it.
        // The order is shuffled, hence the sort before comparing.
        std::vector<s32> got = draws(func_00175110, bag, 7);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, (std::vector<s32>{100, 101, 102, 103, 104, 105, 107})) << "cycle " << cycle;
    }
    // The pointer is read before the closing call, which frees the array and clears the word.
    u32 ids = ld<u32>(ctx(), bag + 4);
    run(ctx(), func_00175340, bag);
    EXPECT_EQ(g_freed.back(), ids);
    EXPECT_EQ(ld<u32>(ctx(), bag + 4), 0u);
}

TEST_F(Choice, BagsOfOneTwoOrNoEntries) {
    struct Case {
        // State 3 is open and 2 is locked. With {2, 3} just row 1 is open, so four draws give 101
        // four times, with a refill between them.
        std::vector<s32> states;
        std::vector<s32> expect;
    } cases[] = {
        {{2, 3}, {101, 101, 101, 101}},
        // Two entries: every swap exchanges them, so after 200 they stand in table order again.
        {{3, 2, 3}, {100, 102, 100, 102, 100, 102}},
        // None: -1 on every draw, never past the end mark.
        {{2, 2}, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        table(SlotTables::ten, 10, c.states);
        u32 bag = mem(16);
        run(ctx(), func_001750C0, bag);
        EXPECT_EQ(draws(func_00174E60, bag, (int)c.expect.size()), c.expect);
        // The word at the start of the bag must not move on a failed draw; four of them leave it
        // at 0.
        if (c.expect[0] == -1) { EXPECT_EQ(ld<s32>(ctx(), bag + 0), 0); }
    }
}

TEST_F(Choice, VariantSeparation) {
    struct Case {
        // The side that keeps its variant. With 0, side 1 and then the matching opponents give
        // way; with 1, side 0 gives way and the list stays as it is.
        u32 side;
        u16 c0, v0, c1, v1;
        // In the last case side 0 holds variant 0 of character 7. The first opponent's 0 flips it
        // to 1, the second opponent's 1 flips it back to 0, so it ends equal to the first.
        std::vector<std::pair<u16, u16>> list;  // opponents (character, variant)
        u16 want_v0, want_v1;
        std::vector<u16> want_list;
    } cases[] = {
        {0, 5, 0, 5, 1, {}, 0, 1, {}},           // different variants
        {0, 5, 2, 5, 2, {}, 2, 3, {}},           // side 1 flipped, 2 -> 3
        {1, 5, 3, 5, 3, {}, 2, 3, {}},           // side 0 flipped, 3 -> 2
        {0, 7, 0, 0, 0, {{7, 0}, {8, 0}, {7, 0}}, 0, 0, {1, 0, 1}},
        {1, 7, 0, 0, 0, {{7, 0}, {7, 1}}, 0, 0, {0, 1}},  // flipped at the first, back at the second
    };
    for (const Case& c : cases) {
        // The two sides' records start at m + 4 and m + 56, 52 bytes apart like the list's, each
        // with its character at +0 and its variant at +8.
        u32 m = mem(128);
        st<u16>(ctx(), m + 4, c.c0);
        st<u16>(ctx(), m + 12, c.v0);
        st<u16>(ctx(), m + 56, c.c1);
        st<u16>(ctx(), m + 64, c.v1);
        u32 list = 0;
        if (!c.list.empty()) {
            // One record more than there are opponents, for the 0xFFFF that ends the list; without
            // opponents the list pointer stays 0.
            list = mem(52 * (u32)(c.list.size() + 1));
            for (u32 i = 0; i < c.list.size(); ++i) {
                st<u16>(ctx(), list + 52 * i, c.list[i].first);
                st<u16>(ctx(), list + 52 * i + 8, c.list[i].second);
            }
            st<u16>(ctx(), list + 52 * (u32)c.list.size(), 0xFFFF);
        }
        st<u32>(ctx(), m + 112, list);
        run(ctx(), func_001753C0, m, c.side);
        EXPECT_EQ(ld<u16>(ctx(), m + 12), c.want_v0);
        EXPECT_EQ(ld<u16>(ctx(), m + 64), c.want_v1);
        for (u32 i = 0; i < c.want_list.size(); ++i) EXPECT_EQ(ld<u16>(ctx(), list + 52 * i + 8), c.want_list[i]);
    }
}

TEST_F(Choice, IdFold) {
    // Ids from 44 to 87 lose 44, so 87 gives 43, while a negative id passes through unchanged.
    const s32 cases[][2] = {{43, 43}, {44, 0}, {87, 43}, {0, 0}, {-1, -1}};
    for (const auto& c : cases) EXPECT_EQ((s32)run(ctx(), func_0017BFE0, (u32)c[0]), c[1]) << c[0];
}

class Pair : public Choice {
protected:
    u32 pair() {
        u32 p = mem(ChoicePair::size);
        run(ctx(), func_00178B10, p);
        return p;
    }
    // The requested record starts at p + 8 and the resolved one at p + 28. In either, the values
    // are halfwords at +8 and the forms bytes at +12.
    s16 value(u32 p, u32 rec, u32 slot) { return ld<s16>(ctx(), p + rec + 8 + 2 * slot); }
    u8 form(u32 p, u32 rec, u32 slot) { return ld<u8>(ctx(), p + rec + 12 + slot); }
};

TEST_F(Pair, AFreshPairResolvesToItself) {
    u32 p = pair();
    run(ctx(), func_0017BB40, p);
    EXPECT_EQ(ChoicePair::flags.get(ctx(), p), 1u);
    for (u32 off = 0; off < 20; off += 2) EXPECT_EQ(ld<u16>(ctx(), p + 28 + off), ld<u16>(ctx(), p + 8 + off)) << off;
    EXPECT_EQ(count_of(0x00194460), 0u);
    // A resolved pair is left alone.
    st<s16>(ctx(), p + 8 + 8, 9);
    run(ctx(), func_0017BB40, p);
    // The request now says 9, so a 0 here shows that the second call copied nothing.
    EXPECT_EQ(value(p, 28, 0), 0);
}

TEST_F(Pair, RandomRequestsTakeOnlyAvailableCharactersAndTenEntries) {
    table(SlotTables::characters, 44, {2, 3, 2, 3, 3});
    // Its state is open, so its id must exclude it. Counted in, it would make three candidates,
    // and 3 modulo 3 would pick 101 instead of 103.
    SlotRecord::id.set(ctx(), SlotTables::characters + 12 * 4, -1);  // the random cell
    table(SlotTables::ten, 10, {2, 2, 3}, 200);
    st<u8>(ctx(), select_tables_eu.ten_flags() + 5, 1);  // freed by its unlock byte
    u32 p = pair();
    st<s16>(ctx(), p + 8, 0);
    st<s16>(ctx(), p + 10, 1);
    st<s16>(ctx(), p + 16, -1);
    st<s16>(ctx(), p + 18, -1);
    st<s32>(ctx(), p + 24, -1);
    // The random value modulo the candidate count picks the entry: 3 % 2 = 1 gives 103, 2 % 2 = 0
    // gives 101, 1 % 2 = 1 gives 205.
    g_random = {3, 2, 1};  // candidates {101, 103}, {101, 103}, {202, 205}
    run(ctx(), func_0017BB40, p);
    EXPECT_EQ(value(p, 28, 0), 103);
    EXPECT_EQ(value(p, 28, 1), 101);
    EXPECT_EQ(ld<s32>(ctx(), p + 44), 205);
    // 176 bytes are 44 words, one for each row and none for an end mark, unlike the bag's 180.
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 176u);
    EXPECT_EQ(g_freed.size(), 2u);
}

TEST_F(Pair, EmptyCandidateSetsKeepTheRequest) {
    table(SlotTables::characters, 44, {});
    table(SlotTables::ten, 10, {});
    u32 p = pair();
    st<s16>(ctx(), p + 8, 0);
    st<s16>(ctx(), p + 16, -1);
    st<s32>(ctx(), p + 24, -1);
    run(ctx(), func_0017BB40, p);
    EXPECT_EQ(value(p, 28, 0), -1);
    EXPECT_EQ(ld<s32>(ctx(), p + 44), -1);
    // The pair counts as resolved even though its requests stay at -1, so a later call will not
    // try again.
    EXPECT_EQ(ChoicePair::flags.get(ctx(), p), 1u);
}

TEST_F(Pair, PlayerOneTakesTheOtherFormOfTheSameCharacter) {
    // Player one's form flips its low bit when both value and form match: forms 0, 0 become 0, 1
    // and 1, 1 become 1, 0. A different value or an already different form changes nothing.
    struct Case {
        s16 v0, v1;
        u8 f0, f1;
        u8 want0, want1;
    } cases[] = {{5, 5, 0, 0, 0, 1}, {5, 5, 1, 1, 1, 0}, {5, 6, 0, 0, 0, 0}, {5, 5, 0, 1, 0, 1}};
    for (const Case& c : cases) {
        u32 p = pair();
        st<s16>(ctx(), p + 8, 0);
        st<s16>(ctx(), p + 10, 1);
        st<s16>(ctx(), p + 16, c.v0);
        st<s16>(ctx(), p + 18, c.v1);
        st<u8>(ctx(), p + 20, c.f0);
        st<u8>(ctx(), p + 21, c.f1);
        run(ctx(), func_0017BB40, p);
        EXPECT_EQ(form(p, 28, 0), c.want0);
        EXPECT_EQ(form(p, 28, 1), c.want1);
    }
}

}  // namespace
