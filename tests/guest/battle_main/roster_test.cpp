// The match set-up from a MatchRecord, the players' rosters between matches, and the battle's
// stop flags.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
// These tests follow a match from its record to the decision whether another one comes after it.
// Set-up copies the record into the battle and may replace the side entries from the rosters or
// the id table; the later test steps through those rosters from the stored positions. A roster is
// a run of side entries closed by character 0xFFFF, and a null roster pointer means that the
// player has none.
GUEST_DECLARE2(func_002F9E50, 0x002F9E50, 0x002FEC10);
GUEST_DECLARE_EU(func_002F9E10);
GUEST_DECLARE_EU(func_002ECAD0);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 R = 0x00680000;                           // the MatchRecord handed in
constexpr u32 ROSTER0 = 0x00681000, ROSTER1 = 0x00682000;
constexpr u32 BY_ID = 0x00683000;                       // the entry the id table answers
// Address of a player's side entry in the battle's own copy of the record, not in the record
// handed in.
u32 entry(u32 b, u32 player) { return b + BattleState::match + MatchRecord::side_entries + SideSetup::size * player; }

class RosterTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        recorder(0x003257C0, BY_ID);
        st<u32>(ctx(), battle_task_ptr, 0x00684000);
    }
    // Writes only the character of each entry, at the full entry stride. The caller must supply
    // the closing 0xFFFF itself.
    void roster(u32 at, std::vector<u16> characters) {
        for (size_t k = 0; k < characters.size(); ++k) SideSetup::character.set(ctx(), at + SideSetup::size * (u32)k, characters[k]);
    }
};

// A roster's first entry replaces the record's without a test for the end mark, so 0xFFFF is
// copied like any character. Kind 3 ignores the rosters: player 0 keeps 11 from the record and
// player 1 gets 42 from the id table.
TEST_F(RosterTest, MatchSetUpCopiesTheRecordAndPicksTheSideEntries) {
    struct Case {
        const char* name;
        u16 kind;
        u8 no_limit;
        u32 roster0, roster1;
        u16 character0, character1, limit;
    } cases[] = {
        {"no time limit wins over 600", 0, 1, 0, 0, 11, 12, 0},
        {"rosters' first entries, end mark and all", 0, 0, ROSTER0, ROSTER1, 0xFFFF, 22, 600},
        {"a player without roster keeps the record's entry", 0, 0, 0, ROSTER1, 11, 22, 600},
        {"by id: player 1 from the id table", 3, 0, ROSTER0, ROSTER1, 11, 42, 600},
    };
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        MatchRecord::kind.set(c, R, k.kind);
        MatchRecord::no_time_limit.set(c, R, k.no_limit);
        MatchRecord::time_limit.set(c, R, 600);
        MatchRecord::id.set(c, R, 77);
        SideSetup::character.set(c, R + MatchRecord::side_entries, 11);
        SideSetup::character.set(c, R + MatchRecord::side_entries + SideSetup::size, 12);
        st<u32>(c, R + 108, k.roster0);
        st<u32>(c, R + 112, k.roster1);
        roster(ROSTER0, {0xFFFF});
        roster(ROSTER1, {22, 0xFFFF});
        SideSetup::character.set(c, BY_ID, 42);
        // Offset 722 is the finished flag; it starts at 1 so that the 0 expected below proves the
        // set-up clears it.
        st<u8>(c, B + 722, 1);
        call(c, func_002F9E50, 0, B, R);
        EXPECT_EQ(SideSetup::character.get(c, entry(B, 0)), k.character0) << k.name;
        EXPECT_EQ(SideSetup::character.get(c, entry(B, 1)), k.character1) << k.name;
        EXPECT_EQ(MatchRecord::time_limit.get(c, B + BattleState::match), k.limit) << k.name;
        EXPECT_EQ(BattleState::flag_720.get(c, B), 1u);
        EXPECT_EQ(BattleState::finished.get(c, B), 0u);
        EXPECT_EQ(BattleState::match_id.get(c, B), 77u);
        EXPECT_EQ(ld<u16>(c, B + BattleState::win_counts), k.kind == 3 ? 77u : 0u) << k.name;
        EXPECT_EQ(calls_to(0x003257C0).size(), k.kind == 3 ? 2u : 0u) << k.name;  // the roster restart asks too
        EXPECT_EQ(steps(), (std::vector<u32>{0}));
    }
    // The stop: +720 = 0, +721 and +722 = 1, and the streams' counter cleared.
    GuestContext* c = ctx();
    fake(0x00139590, [](GuestContext* x, u32) { ret(x, 0x00630000); }, "system object");
    st<u32>(c, 0x00630000 + 20, 0x00631000);
    st<u32>(c, 0x00631000 + 12, 5);
    // Runs on the state the last row left, with +720 at 1 and finished at 0, so both changes made
    // by the stop are visible.
    call(c, func_002F9E10, 0, B);
    EXPECT_EQ(BattleState::flag_720.get(c, B), 0u);
    EXPECT_EQ(BattleState::flag_721.get(c, B), 1u);
    EXPECT_EQ(BattleState::finished.get(c, B), 1u);
    EXPECT_EQ(ld<u32>(c, 0x00631000 + 12), 0u);
}

// With a winner only the loser's roster is tested; without one both are, and a single further
// entry is enough for the answer 1. After a double knock-out without a winner, a player who has no
// further entry gets a life call, even when the other player can go on.
TEST_F(RosterTest, NextEntriesDecideWhetherAnotherMatchFollows) {
    struct Case {
        const char* name;
        u16 kind;
        s16 winner;
        u8 double_ko;
        u32 roster0, roster1;
        u32 result;
        u8 next0, next1;
        f32 life0, life1;  // 100 untouched
    } cases[] = {
        {"by id never continues", 3, -1, 0, ROSTER0, ROSTER1, 0, 0, 0, 100, 100},
        {"winner 0: only player 1 tested", 0, 0, 0, ROSTER0, ROSTER1, 1, 0, 1, 100, 100},
        {"winner 1: only player 0 tested, at its end", 0, 1, 0, ROSTER0, ROSTER1, 0, 0, 0, 100, 100},
        {"winner 0, player 1 without roster", 0, 0, 0, ROSTER0, 0, 0, 0, 0, 100, 100},
        {"no winner: both tested", 0, -1, 0, ROSTER0, ROSTER1, 1, 0, 1, 100, 100},
        {"no winner, double knock-out: the one at its end gets life 1", 0, -1, 1, ROSTER0, ROSTER1, 1, 0, 1, 1, 100},
        {"no winner, both at their ends", 0, -1, 1, 0, ROSTER0, 0, 0, 0, 1, 1},
    };
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        recorder(0x0031EDD0);
        MatchRecord::kind.set(c, B + BattleState::match, k.kind);
        BattleState::winner.set(c, B, k.winner);
        BattleState::double_ko.set(c, B, k.double_ko);
        MatchRecord::roster.set(c, B + BattleState::match, k.roster0);
        st<u32>(c, MatchRecord::roster.addr(B + BattleState::match) + 4, k.roster1);
        roster(ROSTER0, {5, 0xFFFF});
        roster(ROSTER1, {6, 7, 0xFFFF});
        // Both positions are 1. In ROSTER0 that is the end mark after 5, in ROSTER1 it is
        // character 7, so only a player using ROSTER1 has a next entry.
        BattleState::roster_position.set(c, B, 1);  // player 0 at its end mark
        st<u16>(c, BattleState::roster_position.addr(B) + 2, 1);
        // Player 0's next flag starts set, so the rows expecting 0 show that it is rewritten and
        // not just left alone.
        st<u8>(c, B + 724, 1);
        EXPECT_EQ(call(c, func_002ECAD0, 0, B), k.result) << k.name;
        EXPECT_EQ(ld<u8>(c, B + 724), k.next0) << k.name;
        EXPECT_EQ(ld<u8>(c, B + 725), k.next1) << k.name;
        auto lives = calls_to(0x0031EDD0);
        // Each comparison adds 0 or 1, giving the number of life calls: two in the last row, where
        // player 0 has no roster and player 1 stands at an end mark.
        u32 expected = (k.life0 == 1) + (k.life1 == 1);
        ASSERT_EQ(lives.size(), expected) << k.name;
        if (k.life0 == 1) {
            EXPECT_EQ(lives[0].a[0], gauge(F0)) << k.name;
        }
    }
}

}  // namespace
