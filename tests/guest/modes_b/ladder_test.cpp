// The ladder mode driven step by step: every child it creates is a scripted task whose state word
// the test sets to 4 when it should end; the battle's match record is read when it is handed over.
#include <cstdio>

#include "guest/modes_b/modes_b.h"
#include "guest/modes_b/play_mode.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE2(func_003247E0, 0x003247E0, 0x003296C0);
GUEST_DECLARE2(func_00326510, 0x00326510, 0x0032B420);
GUEST_DECLARE2(func_003258F0, 0x003258F0, 0x0032A800);
GUEST_DECLARE_EU(func_003257C0);
GUEST_DECLARE_EU(func_003256C0);
GUEST_DECLARE2(func_00325640, 0x00325640, 0x0032A550);
}  // namespace guest

namespace modes_a_test {
namespace {

constexpr u32 k_mode = 0x00580000, k_child_vt = 0x00D90000, k_release = 0x00D90100, k_start = 0x00D90200;
constexpr u32 k_system = 0x00470000;
constexpr u32 k_alloc = 0x00100670, k_array_alloc = 0x00100530, k_select = 0x00178930, k_prebattle = 0x00360E50,
              k_prebattle_setup = 0x00360C60, k_battle_make = 0x002FA470, k_battle_setup = 0x002F9E50,
              k_released_ok = 0x002F24D0, k_screen = 0x001A80F0, k_screen_start = 0x001A6F00, k_draw_char = 0x00175110,
              k_draw_stage = 0x00174E60, k_marked = 0x002DA730, k_unlock = 0x002DA940, k_add = 0x0013A470,
              k_end = 0x00139AB0, k_channel_add = 0x001B7BD0, k_channel_remove = 0x001B7AA0, k_time_limit = 0x00351070,
              k_system_fn = 0x00139590, k_notice = 0x0013A040;

struct Match {
    u16 kind, player, player_flag, opponent, stage, won, time_limit;
    f32 strength;
};

class LadderTest : public CombatTest {
protected:
    u32 heap = 0x00800000;
    std::vector<u32> draws_char{3, 15, 8, 9, 10, 11, 12, 13, 14, 18, 19, 20, 21};
    u32 drawn = 0;
    std::vector<Match> matches;
    void SetUp() override {
        CombatTest::SetUp();
        std::vector<GuestFunctionRecord> extra = {
            {k_alloc, 4, alloc, "alloc"},          {k_array_alloc, 4, alloc, "array alloc"},
            {k_select, 4, construct, "select"},    {k_prebattle, 4, construct, "pre-battle"},
            {k_battle_make, 4, construct, "battle"}, {k_screen, 4, screen, "screen"},
            {k_battle_setup, 4, battle_setup, "battle set-up"}, {k_draw_char, 4, draw_char, "character draw"},
            {k_release, 4, fake, "release"},       {k_start, 4, fake, "select start"}};
        for (u32 a : {0x002DA610u, 0x002DA470u, 0x0017BFE0u, 0x0035FD00u, 0x0035FCE0u, 0x0035E700u, 0x0035E6F0u, 0x002DA2A0u, 0x002DA440u, k_prebattle_setup, k_released_ok, k_screen_start, k_draw_stage, k_marked, k_unlock, k_add, k_end,
                      k_channel_add, k_channel_remove, k_time_limit, k_system_fn, k_notice, 0x001753B0u, 0x00175370u,
                      0x00175100u, 0x001750C0u, 0x00175090u, 0x00175340u, 0x001004B0u, 0x00100430u, 0x00138B20u,
                      0x0013C6B0u, 0x003510E0u, 0x001753C0u, 0x001A6FB0u, 0x0035C810u})
            extra.push_back({a, 4, fake, "service"});
        install(0, extra);
        st<u32>(ctx(), k_child_vt + 44, k_release);
        st<u32>(ctx(), k_child_vt + 80, k_start);
        st<u32>(ctx(), k_mode + 56, k_child_vt);
        answers[k_released_ok] = 1;
        answers[k_system_fn] = k_system;
        answers[k_draw_stage] = 2;
        for (u32 id = 0; id < 44; ++id) st<u32>(ctx(), 0x004B8600 + 4 * id, 0x003246D4);  // no clear unlocks
    }
    static LadderTest* me() { return static_cast<LadderTest*>(current()); }
    static void alloc(GuestContext* c, u32 entry) {
        fake(c, entry);
        ret(c, me()->heap);
        me()->heap += (arg<0>(c) + 15) & ~15u;
    }
    static void construct(GuestContext* c, u32 entry) {
        fake(c, entry);
        st<u32>(c, arg<0>(c) + 56, k_child_vt);
    }
    static void screen(GuestContext* c, u32 entry) {
        construct(c, entry);
        st<u8>(c, arg<0>(c) + 108, 1);
        st<s32>(c, arg<0>(c) + 1036, -1);
    }
    static void draw_char(GuestContext* c, u32 entry) {
        fake(c, entry);
        LadderTest* t = me();
        ret(c, t->draws_char[t->drawn++ % t->draws_char.size()]);
    }
    static void battle_setup(GuestContext* c, u32 entry) {
        fake(c, entry);
        u32 m = arg<1>(c);
        me()->matches.push_back({ld<u16>(c, m), ld<u16>(c, m + 4), ld<u16>(c, m + 12), ld<u16>(c, m + 56),
                                 ld<u16>(c, m + 116), ld<u16>(c, m + 122), ld<u16>(c, m + 118), ld_f(c, m + 56 + 48)});
    }
    GuestFunction updater = func_003247E0;
    void update() { call(ctx(), updater, 0u, k_mode); }
    u16 step() { return Task::step.get(ctx(), k_mode); }
    u32 child() { return PlayMode::child.get(ctx(), k_mode); }
    void finish(u32 task) { Task::state.set(ctx(), task, Task::ended); }
    void record(u32 i, u8 kind, u16 first = 0, u16 second = 0, u16 stage = 0) {
        u32 r = 0x00413A80 + 8 * i;
        st<u8>(ctx(), r, kind);
        st<u16>(ctx(), r + 2, first);
        st<u16>(ctx(), r + 4, second);
        st<u16>(ctx(), r + 6, stage);
    }
    // Through the select with character 3 and selection byte 1.
    void select() {
        update();
        EXPECT_EQ(step(), 0x200);
        update();
        EXPECT_EQ(step(), 0x201);
        u32 s = child();
        auto started = calls_to(k_start);
        EXPECT_EQ(started.back().a[1], 5u);
        EXPECT_EQ(started.back().a[3], 1u);
        update();
        EXPECT_EQ(step(), 0x201);  // not ended yet
        st<u32>(ctx(), s + 60, 1);
        st<u16>(ctx(), s + 88 + 8, 3);
        st<u8>(ctx(), s + 88 + 12, 1);
        finish(s);
        update();
        EXPECT_EQ(step(), 0x500);
        EXPECT_EQ(child(), 0u);
    }
    // The pre-battle task of a position below 12; its end runs the dispatch in the same call.
    void pre_battle() {
        update();
        EXPECT_EQ(step(), 0x501);
        update();
        EXPECT_EQ(step(), 0x501);  // the task goes on
        finish(child());
        update();
    }
};

// A whole run: select, a battle won, a scene, a notice without new marks, the end of the table.
TEST_F(LadderTest, RunWalksTheLadderOneChildAtATime) {
    record(0, 2, 0, 0, 4);
    record(1, 1, 40);
    record(2, 3);
    record(3, 0);
    select();
    EXPECT_EQ(ld<u16>(ctx(), 0x00413A80 + 2), 3);  // the player's character on every battle
    EXPECT_EQ(ld<u16>(ctx(), 0x00413A80 + 4), 8);  // neither the player's character nor 15 to 17
    EXPECT_EQ(ld<u16>(ctx(), 0x00413A80 + 6), 2);

    pre_battle();
    EXPECT_EQ(step(), 0x700);
    update();
    EXPECT_EQ(step(), 0x702);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].kind, 2);
    EXPECT_EQ(matches[0].player, 3);
    EXPECT_EQ(matches[0].player_flag, 1);
    EXPECT_EQ(matches[0].opponent, 8);
    EXPECT_EQ(matches[0].strength, 0.0f);
    u32 battle = PlayMode::battle.get(ctx(), k_mode);
    update();
    EXPECT_EQ(step(), 0x702);  // the battle goes on
    st<s16>(ctx(), battle + 1896, 0);
    st_f(ctx(), battle + 1904, 12.5f);
    finish(battle);
    update();
    EXPECT_EQ(step(), 0x703);
    EXPECT_EQ(ld_f(ctx(), k_mode + 68 + 12), 12.5f);
    update();
    EXPECT_EQ(step(), 0x500);
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 128), 1);
    EXPECT_EQ(ld_f(ctx(), k_mode + 132), 12.5f);
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 140), 1);

    pre_battle();
    EXPECT_EQ(step(), 0x600);
    update();
    EXPECT_EQ(step(), 0x601);
    EXPECT_EQ(calls_to(k_channel_add).size(), 1u);
    update();
    EXPECT_EQ(step(), 0x601);
    st<u8>(ctx(), child() + 108, 0);  // the scene has finished with no choice
    update();
    EXPECT_EQ(step(), 0x500);
    EXPECT_EQ(calls_to(k_channel_remove).size(), 1u);

    pre_battle();
    EXPECT_EQ(step(), 0x800);
    update();  // no entry newly marked: no notice
    EXPECT_EQ(step(), 0x500);
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 140), 3);

    pre_battle();
    EXPECT_EQ(step(), 0xFF00);
    update();
    EXPECT_EQ(step(), 0xFF01);
    EXPECT_EQ(calls_to(k_end).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 156), 0u);
    update();
    EXPECT_EQ(step(), 0xFF01);
}

// The battles by position: strength by the battles before, position 11's and 14's unlocks, no
// time limit at 14, and the end after a lost battle.
TEST_F(LadderTest, BattlesByPosition) {
    for (u32 i = 0; i < 16; ++i) record(i, 2, 3, 9, 1);
    record(16, 0);
    st<u32>(ctx(), k_mode + 144, 0x00413A80);
    struct Case {
        s32 position;
        s16 winner;
        f32 strength;
        std::vector<u32> unlocked;
        u16 next;
    } cases[] = {{0, 0, 0.0f, {}, 0x500},         {5, 0, 0.3125f, {}, 0x500},
                 {11, 0, 0.6875f, {15, 60, 61}, 0x500}, {14, 0, 0.875f, {16, 17}, 0x500},
                 {15, 1, 0.9375f, {}, 0xFF00}};
    for (const Case& c : cases) {
        calls.clear();
        matches.clear();
        st<s32>(ctx(), k_mode + 140, c.position);
        Task::step.set(ctx(), k_mode, 0x700);
        update();
        ASSERT_EQ(matches.size(), 1u);
        EXPECT_FLOAT_EQ(matches[0].strength, c.strength) << c.position;
        EXPECT_EQ(calls_to(k_time_limit).size(), c.position == 14 ? 0u : 1u);
        if (c.position == 14) { EXPECT_EQ(matches[0].time_limit, 0); }
        u32 battle = PlayMode::battle.get(ctx(), k_mode);
        st<s16>(ctx(), battle + 1896, c.winner);
        finish(battle);
        update();
        update();
        EXPECT_EQ(step(), c.next) << c.position;
        std::vector<u32> unlocked;
        for (const Call& u : calls_to(k_unlock)) unlocked.push_back(u.a[1]);
        EXPECT_EQ(unlocked, c.unlocked) << c.position;
    }
    // Position 13 with the skip flag plays position 15 next.
    st<s32>(ctx(), k_mode + 140, 13);
    st<u8>(ctx(), k_mode + 152, 1);
    record(15, 1, 7);
    Task::step.set(ctx(), k_mode, 0x502);
    update();
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 140), 15);
    EXPECT_EQ(step(), 0x600);
}

// Survival: the battle asks for its opponent (fixed at 4, 9 and 19 wins, else drawn) and
// reports milestones; the mode plays a scene or a notice at set counts and, after a lost battle,
// records the run and unlocks the character's entry from nine wins.
TEST_F(LadderTest, SurvivalOpponentsMilestonesAndTheRunsEnd) {
    updater = func_003258F0;
    st<u32>(ctx(), k_mode + 196, 0x00990000);  // the character pile
    st<s32>(ctx(), k_mode + 108, 8);
    struct Opp {
        u16 w;
        u32 character;
        f32 strength;
        u16 flag;
    } opps[] = {{4, 33, 0.13333334f, 0}, {9, 34, 0.3f, 0}, {19, 26, 0.6333333f, 0}, {0, 3, 0.0f, 0}, {40, 8, 1.0f, 1}};
    draws_char = {3, 33, 8};
    for (const Opp& o : opps) {
        if (o.w == 40) drawn = 2;
        u32 r = call(ctx(), func_003257C0, 0u, k_mode, (u32)o.w);
        EXPECT_EQ(r, k_mode + 144);
        EXPECT_EQ(ld<u16>(ctx(), r), o.character) << o.w;
        EXPECT_FLOAT_EQ(ld_f(ctx(), r + 48), o.strength) << o.w;
        EXPECT_EQ(ld<u16>(ctx(), r + 8), o.flag) << o.w;
    }
    const struct {
        u16 w;
        u32 unlock;
        u8 mark;
        u32 result;
    } miles[] = {{19, 0, 0, 1}, {4, 0, 0, 1}, {20, 26, 8, 1}, {10, 34, 0, 0}, {5, 33, 8, 1}, {7, 0, 0, 0}};
    for (const auto& m : miles) {
        calls.clear();
        if (m.unlock) st<u8>(ctx(), 0x00539C30 + m.unlock, m.mark);
        EXPECT_EQ(call(ctx(), func_003256C0, 0u, 0u, (u32)m.w), m.result) << m.w;
        auto u = calls_to(k_unlock);
        EXPECT_EQ(u.size(), m.unlock ? 1u : 0u);
        if (m.unlock) { EXPECT_EQ(u[0].a[1], m.unlock); }
    }

    // The step machine: a scene at 4 wins, then a lost battle ends the run.
    Task::step.set(ctx(), k_mode, 0x500);
    st<u16>(ctx(), k_mode + 86, 4);
    update();
    EXPECT_EQ(step(), 0x600);
    update();
    EXPECT_EQ(step(), 0x601);
    EXPECT_EQ(ld<s32>(ctx(), child() + 1060), 8);  // the first screen knows the character
    st<u8>(ctx(), child() + 108, 0);
    update();
    EXPECT_EQ(step(), 0x700);
    st<u16>(ctx(), k_mode + 86, 12);
    st_f(ctx(), k_mode + 92, 37.9f);
    matches.clear();
    update();
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].kind, 3);
    EXPECT_EQ(matches[0].won, 12);
    u32 battle = PlayMode::battle.get(ctx(), k_mode);
    st<s16>(ctx(), battle + 1896, 1);
    st<u16>(ctx(), battle + 1910, 12);
    finish(battle);
    update();
    calls.clear();
    answers[0x002DA610] = 2;
    update();
    EXPECT_EQ(step(), 0x800);
    update();
    EXPECT_EQ(step(), 0x801);
    auto u = calls_to(k_unlock);
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].a[1], 0u + 123);  // the fold of character 8 is a fake: 0, plus 123
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 132), 2);
    EXPECT_EQ(calls_to(0x002DA470).size(), 1u);
}

// The time trial: strength by the wins, the rewards the total time meets, the ranking position
// kept even when not ranked, and a lost battle with the retry byte back to the select.
TEST_F(LadderTest, TimeTrialRewardsRankingAndRetry) {
    updater = func_00326510;
    constexpr u32 table = 0x00413B20, rewards = 0x00413B90;
    for (u32 i = 0; i < 12; ++i) {
        st<u8>(ctx(), table + 8 * i, 2);
        st<u16>(ctx(), table + 8 * i + 4, (u16)(20 + i));
    }
    st<u8>(ctx(), table + 8 * 12, 0);
    const f32 limits[] = {100.0f, 50.0f, 10.0f, 0.0f};
    for (u32 k = 0; k < 4; ++k) {
        st_f(ctx(), rewards + 8 * k, limits[k]);
        st<s16>(ctx(), rewards + 8 * k + 4, 100);
        st<s16>(ctx(), rewards + 8 * k + 6, (s16)k);
    }
    select();
    EXPECT_EQ(ld<u16>(ctx(), table + 2), 3);  // the player's character on every battle
    answers[0x002DA440] = 5;  // not ranked
    struct Round {
        s32 position, won;
        f32 strength;
    } rounds[] = {{0, 0, 0.0f}, {11, 11, 0.75f}};
    for (const Round& r : rounds) {
        matches.clear();
        calls.clear();
        st<s32>(ctx(), k_mode + 144, r.position);
        st<s32>(ctx(), k_mode + 128, r.won);
        st_f(ctx(), k_mode + 132, 40.0f);
        Task::step.set(ctx(), k_mode, 0x700);
        update();
        ASSERT_EQ(matches.size(), 1u);
        EXPECT_FLOAT_EQ(matches[0].strength, r.strength);
        EXPECT_EQ(matches[0].kind, 4);
        EXPECT_EQ(matches[0].opponent, 20 + r.position);
        u32 battle = PlayMode::battle.get(ctx(), k_mode);
        st<s16>(ctx(), battle + 1896, 0);
        st_f(ctx(), battle + 1904, 10.0f);  // total 50.0: meets 100.0 and 50.0, misses 10.0
        finish(battle);
        update();
        update();
    }
    EXPECT_EQ(step(), 0x800);
    std::vector<u32> unlocked;
    for (const Call& u : calls_to(k_unlock)) unlocked.push_back(u.a[1]);
    EXPECT_EQ(unlocked, (std::vector<u32>{100, 101}));
    update();
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 136), 5);
    EXPECT_TRUE(calls_to(0x002DA2A0).empty());
    EXPECT_EQ(step(), 0x801);

    // A lost battle with the retry byte set goes back to the select.
    Task::step.set(ctx(), k_mode, 0x700);
    update();
    u32 battle = PlayMode::battle.get(ctx(), k_mode);
    st<s16>(ctx(), battle + 1896, 1);
    st<u8>(ctx(), battle + 1899, 1);
    finish(battle);
    update();
    update();
    EXPECT_EQ(step(), 0x200);
}

// The Japanese updates of the three modes: the ladder skips the record at position 15 on its
// release setting's 0 and reads its own table; the survival run's record unlocks from ten wins at
// the fold + 137 in the Japanese flag table; each stops where a callee or datum has no Japanese
// address.
class PlayModeJapaneseTest : public LadderTest {
protected:
    static constexpr u32 jp_setting = 0x00242B60, jp_fold = 0x0017CEE0, jp_unlock = 0x002DDFF0;
    void SetUp() override {
        LadderTest::SetUp();
        install(1, {{k_alloc, 4, alloc, "alloc"}, {jp_setting, 4, fake, "release setting"}, {jp_fold, 4, fake, "fold"},
                    {jp_unlock, 4, unlock, "unlock"}});
        answers[jp_fold] = 3;
    }
    // The unlock names its table and entry on the error stream, so that a run ending further on
    // shows them.
    static void unlock(GuestContext* c, u32 entry) {
        fake(c, entry);
        std::fprintf(stderr, "unlock %08X %u\n", arg<0>(c), arg<1>(c));
    }
};

TEST_F(PlayModeJapaneseTest, TheLadderSkipsPositionFifteen) {
    for (u32 i = 13; i <= 16; ++i) {
        u32 r = 0x0041A420 + 8 * i;
        st<u8>(ctx(), r, i == 16 ? 3 : 2);  // a notice at 16, battles before it
    }
    st<u32>(ctx(), k_mode + 144, 0x0041A420);
    for (s32 position : {14, 15}) {
        calls.clear();
        Task::step.set(ctx(), k_mode, 0x502);
        st<s32>(ctx(), k_mode + 140, position);
        update();
        EXPECT_EQ(calls_to(jp_setting).size(), position == 15 ? 1u : 0u);
        EXPECT_EQ(ld<s32>(ctx(), k_mode + 140), position == 15 ? 16 : 14);
        EXPECT_EQ(step(), position == 15 ? 0x800 : 0x700);
    }
    Task::step.set(ctx(), k_mode, 0);
    EXPECT_DEATH(update(), "func_001753B0, which is not built for the Japanese release");
}

TEST_F(PlayModeJapaneseTest, TheSurvivalRecordUnlocksFromTenWins) {
    updater = func_003258F0;
    for (u16 wins : {9, 10}) {
        Task::step.set(ctx(), k_mode, 0x800);
        st<u16>(ctx(), k_mode + PlayMode::result + 18, wins);
        if (wins == 9)
            EXPECT_DEATH(update(), "^[^u]*call to func_002DA610, which is not built for the Japanese release");  // no unlock line
        else
            EXPECT_DEATH(update(), "unlock 00540AB0 140.*call to func_002DA610, which is not built for the Japanese release");
    }
    // The destructor clears the running mode's word and ends at the mode's class tables.
    st<u32>(ctx(), 0x005071C4, k_mode);
    EXPECT_EQ(call(ctx(), func_00325640, 0u, 0u, 1u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x005071C4), k_mode);
    EXPECT_DEATH(call(ctx(), func_00325640, 0u, k_mode, 1u),
                 testing_support::unknown_japanese_datum("the survival mode's class tables", 0x004DE7B0));
    // The time trial's first step ends at its ladder table.
    Task::step.set(ctx(), k_mode, 0);
    updater = func_00326510;
    EXPECT_DEATH(update(), testing_support::unknown_japanese_datum("the time trial's ladder table", 0x00413B20));
}

// The time trial's run record goes to the Japanese program's float ranking (0x540C28): the place
// look-up, which has no Japanese address, is called with it.
TEST_F(PlayModeJapaneseTest, TheTimeTrialRanksInTheJapaneseFloatRanking) {
    updater = func_00326510;
    Task::step.set(ctx(), k_mode, 0x800);
    EXPECT_DEATH(update(), "call to func_002DA440, which is not built for the Japanese release.*a0=0000000000540C28");
}

// The end of the ending window: the child and the render item go, and the title scene's last menu
// result (0x506A64 in the Japanese program) is set to -1; the halfword after it is left alone.
TEST_F(PlayModeJapaneseTest, TheWindowsEndClearsTheTitleScenesLastMenuResult) {
    constexpr u32 window = 0x00590000, item = 0x005A0000;
    install(1, {{k_release, 4, fake, "release"}, {k_start, 4, fake, "render item release"}});
    st<u32>(ctx(), k_mode + 144, 0x0041A420);
    st<u8>(ctx(), 0x0041A420 + 8 * 4, 0);  // the table ends after this position
    st<s32>(ctx(), k_mode + 140, 3);
    st<u32>(ctx(), window + 56, k_child_vt);
    finish(window);
    PlayMode::child.set(ctx(), k_mode, window);
    st<u32>(ctx(), item + 28, k_child_vt);
    st<u32>(ctx(), k_child_vt + 8, k_start);  // the render item's release
    st<u32>(ctx(), k_mode + 164, item);
    for (u32 a : {0x00506A64u, 0x00506A68u, 0x004FFC64u}) st<u16>(ctx(), a, 5);
    Task::step.set(ctx(), k_mode, 0xA01);
    calls.clear();
    update();
    EXPECT_EQ(ld<s16>(ctx(), 0x00506A64), -1);
    EXPECT_EQ(ld<s16>(ctx(), 0x00506A68), 5);
    EXPECT_EQ(ld<s16>(ctx(), 0x004FFC64), 5);
    EXPECT_EQ(calls_to(k_release).size(), 1u);
    ASSERT_EQ(calls_to(k_start).size(), 1u);
    EXPECT_EQ(calls_to(k_start)[0].a[0], item);
    EXPECT_EQ(child(), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 164), 0u);
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 140), 4);
}

}  // namespace
}  // namespace modes_a_test
