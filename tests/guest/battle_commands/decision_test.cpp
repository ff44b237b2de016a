// The controller's decision, its shared operations, the behaviours and the scripted command
// trial, over a controller whose class table slots are recorders with chosen answers and a
// fighter whose state requests apply at once.
#include <vector>

#include "guest/battle_commands/battle_commands.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002FDF40);
GUEST_DECLARE_EU(func_002FE1E0);
GUEST_DECLARE_EU(func_002FE6F0);
GUEST_DECLARE_EU(func_002FE910);
GUEST_DECLARE_EU(func_002FEB00);
GUEST_DECLARE_EU(func_002FF110);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 C = 0x00650000, VT = 0x00651000, F = 0x00700000, B = 0x00600000;
constexpr u32 FILE = 0x00680000, SET = FILE + 0x20, LIST = FILE + 0x100, TABLE = FILE + 0x200, MOVES = FILE + 0x300;
constexpr u32 STATES = FILE + 0x340, CMDS = FILE + 0x400;
constexpr u32 SLOT_FN = 0x00820000;  // slot n's fake at SLOT_FN + n

void fake_state(GuestContext* ctx, u32) { ret(ctx, Fighter::state.get(ctx, arg<0>(ctx))); }
void fake_request(GuestContext* ctx, u32 e) {
    engine_test::record(ctx, e);
    u32 s = arg<1>(ctx) & 0xFFFF;
    Fighter::state.set(ctx, arg<0>(ctx), e == 0x002E9D90 ? s + 1000 : s);
}

struct Entry {
    u16 code, state, kind, requirement;
};

class DecisionTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fake(0x002E9E10, fake_state, "state");
        fake(0x002E9DD0, fake_request, "request");
        fake(0x002E9D90, fake_request, "request move");
        for (u32 a : {0x0031E8C0u, 0x0031EB60u, 0x002EC980u, 0x002F95E0u, 0x0031B2D0u, 0x0031EA90u, 0x0023C250u,
                      0x002EBAC0u, 0x0035D280u, 0x0031E480u, 0x0035D2E0u, 0x0035D240u, 0x0035D320u, 0x0031EBB0u,
                      0x002E4090u, 0x002EBB10u, 0x002FB2D0u, 0x002E5F20u, 0x002E5F40u, 0x002E6040u, 0x002E95E0u,
                      0x002E9E20u})
            recorder(a);
        for (u32 slot = 8; slot <= 208; slot += 4) {
            st<u32>(ctx(), VT + slot, SLOT_FN + slot);
            recorder(SLOT_FN + slot);
        }
        FighterController::table.set(ctx(), C, VT);
        FighterController::fighter.set(ctx(), C, F);
        st_f(ctx(), F + 24, 1.0f);
        GaugeRecord::life.set(ctx(), F + Fighter::gauge, 50.0f);
        st<u32>(ctx(), 0x0050023C, B);
        fake(0x002FD110, func_002FD110, "func_002FD110", 0x220);
        fake(0x002FD330, func_002FD330, "func_002FD330", 0x190);
        fake(0x002FD4C0, func_002FD4C0, "func_002FD4C0", 0x5F0);
        fake(0x002FDAB0, func_002FDAB0, "func_002FDAB0", 0x410);
        fake(0x002FCDB0, func_002FCDB0, "func_002FCDB0", 0x360);
        FighterScript::file.set(ctx(), F, FILE);
        EventScriptFile::set.set(ctx(), FILE, SET);
        EventScriptSet::list.set(ctx(), SET, LIST);
        EventScriptSet::commands.set(ctx(), SET, TABLE);
        EventScriptSet::move_scripts.set(ctx(), SET, MOVES);
        EventScriptSet::state_scripts.set(ctx(), SET, STATES);
        FighterScript::pending.set(ctx(), F, -1);
    }
    void answer(u32 slot, u32 v) { recorder(SLOT_FN + slot, v); }
    void state(u32 s) { Fighter::state.set(ctx(), F, s); }
    u32 now() { return Fighter::state.get(ctx(), F); }
    void level(u32 l) { recorder(0x0031E8C0, l); }
    // The command list, each entry's script being command k (its level u16 +6 at `levels`).
    void list(const std::vector<Entry>& entries, const std::vector<u16>& levels = {}) {
        GuestContext* c = ctx();
        EventScriptSet::list_count.set(c, SET, (u16)entries.size());
        for (u32 i = 0; i < entries.size(); ++i) {
            u32 e = LIST + 8 * i;
            st<u16>(c, e, entries[i].code);
            st<u16>(c, e + 2, entries[i].state);
            st<u16>(c, e + 4, entries[i].kind);
            st<u16>(c, e + 6, entries[i].requirement);
            st<u16>(c, (entries[i].kind ? STATES : MOVES) + 2 * entries[i].state, (u16)i);
            st<u32>(c, TABLE + 4 * i, CMDS + 16 * i);
            st<u16>(c, CMDS + 16 * i + 6, i < levels.size() ? levels[i] : 5);
        }
    }
    u32 run(GuestFunction fn) {
        call(ctx(), fn, 0, C);
        return reg(ctx(), V0);
    }
};

TEST_F(DecisionTest, TheAurixRequestsComeFirst) {
    const struct {
        u32 level, state, q124, q128;
        u8 lock;
        u32 want;
    } cases[] = {{2, 0, 1, 1, 0, 25}, {3, 0, 1, 1, 0, 25}, {3, 0, 0, 1, 0, 26}, {4, 0, 0, 1, 0, 0},
                 {2, 25, 1, 1, 0, 25}, {3, 0, 1, 1, 1, 0}, {1, 0, 1, 1, 0, 0}};
    for (auto& k : cases) {
        engine_test::g_calls.clear();
        level(k.level);
        state(k.state);
        answer(124, k.q124);
        answer(128, k.q128);
        answer(8, 0);  // no behaviour acts
        FighterController::byte_13.set(ctx(), C, k.lock);
        st<u32>(ctx(), 0x004B7520 + 4 * k.state, 0x002FF190 + 0x2E8);
        run(func_002FF190);
        EXPECT_EQ(now(), k.want == 0 ? k.state : k.want) << k.level << " " << k.q124 << " " << (int)k.lock;
    }
    // The display call and the 8.0 only while the gauge record's state byte is clear.
    for (u32 locked : {0u, 1u}) {
        engine_test::g_calls.clear();
        recorder(0x0031EB60, locked);
        level(2);
        state(0);
        answer(124, 1);
        run(func_002FD330);
        EXPECT_EQ(calls_to(0x0031B2D0).size(), locked ? 0u : 1u);
        EXPECT_EQ(calls_to(0x0031EA90).size(), locked ? 0u : 1u);
    }
}

TEST_F(DecisionTest, TheStateTablePicksTheBehaviour) {
    answer(124, 0);
    answer(128, 0);
    level(0);
    const struct {
        u32 state, offset, slot;
    } cases[] = {{3, 0x1B4, 12}, {5, 0x2D4, 60}, {7, 0x244, 16}, {9, 0x2E8, 0}, {10, 0x174, 0}, {1000, 0, 8}, {62, 0, 8}};
    for (auto& k : cases) {
        engine_test::g_calls.clear();
        state(k.state);
        if (k.offset) st<u32>(ctx(), 0x004B7520 + 4 * k.state, 0x002FF190 + k.offset);
        answer(k.slot ? k.slot : 12, 0x101);
        u32 r = run(func_002FF190);
        EXPECT_EQ(r, k.slot ? 1u : 0u) << k.state;
        if (k.slot) { EXPECT_EQ(calls_to(SLOT_FN + k.slot).size(), 1u) << k.state; }
    }
    state((u32)-5);
    EXPECT_EQ(run(func_002FF190), 0u);  // a negative state runs nothing
}

TEST_F(DecisionTest, TheCommandListTrialTakesTheFirstMatch) {
    GuestContext* c = ctx();
    list({{12, 30, 0, 4}, {20, 31, 1, 0}, {36, 32, 1, 0}});
    for (u32 k = 0; k < 6; ++k) st<u32>(c, 0x004B7500 + 4 * k, 0x002FD110 + 0x110);
    answer(148, 1);
    const struct {
        u32 level;
        u8 lock;
        u32 cls, want;
    } cases[] = {{3, 0, 0, 1030}, {2, 0, 0, 31}, {2, 1, 3, 0}, {3, 1, 4, 0}};
    for (auto& k : cases) {
        engine_test::g_calls.clear();
        state(0);
        level(k.level);
        recorder(0x0023C250, k.cls);
        st<u8>(c, B + 730, k.lock);
        u32 r = run(func_002FD110);
        EXPECT_EQ(r, k.want ? 1u : 0u) << k.level;
        EXPECT_EQ(now(), k.want) << k.level;
        if (k.want) { EXPECT_EQ(FighterScript::command_class.get(c, F), k.cls); }
    }
    // Codes 35 to 40 are skipped without asking the controller.
    list({{36, 32, 1, 0}, {40, 33, 1, 0}});
    engine_test::g_calls.clear();
    EXPECT_EQ(run(func_002FD110), 0u);
    EXPECT_TRUE(calls_to(SLOT_FN + 148).empty());
}

TEST_F(DecisionTest, TheGroupRequestNeverReentersItsGroup) {
    answer(84, 1);
    answer(88, 1);
    const struct {
        u32 state, follow;
        u32 want, counter_calls;
    } cases[] = {{0, 0, 8, 1}, {9, 0, 11, 1}, {0, 1, 9, 0}};
    for (auto& k : cases) {
        engine_test::g_calls.clear();
        state(k.state);
        recorder(0x002EBAC0, k.follow);
        EXPECT_EQ(run(func_002FD4C0), 1u);
        EXPECT_EQ(now(), k.want) << k.state;
        EXPECT_EQ(calls_to(0x0035D280).size(), k.counter_calls) << k.state;
        if (k.counter_calls) { EXPECT_EQ(calls_to(0x0035D280)[0].a[1], k.want == 11 ? 1u : 0u); }
    }
    // The choice lock holds the group request back but not the states 4 to 7.
    FighterController::byte_13.set(ctx(), C, 1);
    state(0);
    answer(72, 1);
    EXPECT_EQ(run(func_002FD4C0), 0u);
    EXPECT_EQ(run(func_002FDAB0), 1u);
    EXPECT_EQ(now(), 5u);
}

TEST_F(DecisionTest, Behaviours) {
    GuestContext* c = ctx();
    // The fullest behaviour: with nothing answering yes it only adds the statistics.
    state(5);
    EXPECT_EQ(run(func_002FEB00), 0u);
    EXPECT_EQ(calls_to(0x0035D240).at(0).a[1], 1u);
    EXPECT_EQ(calls_to(0x0035D2E0).size(), 1u);  // the state-1 step adds before it asks
    answer(64, 1);
    EXPECT_EQ(run(func_002FEB00), 1u);
    EXPECT_EQ(now(), 0u);
    answer(64, 0);
    // The gauge behaviour in state 24 with the choice lock leaves for 0 and silences the voices.
    engine_test::g_calls.clear();
    state(24);
    FighterController::byte_13.set(c, C, 1);
    EXPECT_EQ(run(func_002FDF40), 1u);
    EXPECT_EQ(now(), 0u);
    EXPECT_EQ(calls_to(0x002E4090).size(), 1u);
    EXPECT_EQ(calls_to(0x0031EBB0).size(), 1u);
    EXPECT_EQ(calls_to(0x0035D320).size(), 1u);
    FighterController::byte_13.set(c, C, 0);
    // A kind-1 controller waits until the state is 8.0 old.
    answer(152, 1);
    answer(116, 1);
    state(3);
    Fighter::state_time.set(c, F, 7.5f);
    EXPECT_EQ(run(func_002FE1E0), 0u);
    Fighter::state_time.set(c, F, 8.0f);
    EXPECT_EQ(run(func_002FE1E0), 1u);
    EXPECT_EQ(now(), 24u);
    answer(116, 0);
    // Group handling: in a group state with query +100 yes the script goes on.
    engine_test::g_calls.clear();
    state(9);
    recorder(0x002EBB10, 1);
    answer(100, 1);
    EventScriptSet::command_count.set(c, SET, 2);
    st<u32>(c, TABLE + 4, CMDS);
    EventScriptRunner::set.set(c, F + 34464, SET);
    EventScriptRunner::last_opcode.set(c, F + 34464, 3);
    EXPECT_EQ(run(func_002FE6F0), 1u);
    EXPECT_EQ(EventScriptRunner::index.get(c, F + 34464), 1);  // the stopped script goes on
    EXPECT_TRUE(calls_to(0x002E5F20).empty());
    // Group holding: released, the fighter goes to the group's closing state.
    engine_test::g_calls.clear();
    st<u8>(c, F + 34716, 1);
    answer(140, 0);
    EXPECT_EQ(run(func_002FE910), 1u);
    EXPECT_EQ(calls_to(0x002E5F40).size(), 1u);
    // The scripted trial's fallback runs while the behaviour flag is clear.
    engine_test::g_calls.clear();
    recorder(0x002E9E20, 3);
    answer(12, 1);
    EXPECT_EQ(run(func_002FF110), 1u);
    EXPECT_EQ(calls_to(SLOT_FN + 12).size(), 1u);
    FighterController::behaviour.set(c, C, 1);
    answer(12, 0);
    EXPECT_EQ(run(func_002FF110), 0u);
}

TEST_F(DecisionTest, TheScriptedTrialRecordsAndRequestsTheFollowUp) {
    GuestContext* c = ctx();
    list({{5, 40, 0, 4}, {6, 41, 1, 0}, {7, 42, 1, 0}}, {9, 9, 1});
    st<u16>(c, CMDS + 16 * 1 + 8, 1);  // entry 1's move has the follow-up flag
    FighterScript::search_allowed.set(c, F, 1);
    FighterScript::level.set(c, F, 2);
    answer(148, 1);
    level(1);
    // Entry 0 needs Aurix 3; entry 1 is taken and, with follow-ups allowed, requested.
    FighterScript::follow_up_allowed.set(c, F, 1);
    state(0);
    EXPECT_EQ(run(func_002FCDB0), 1u);
    EXPECT_EQ(FighterScript::pending.get(c, F), 41);
    EXPECT_EQ(FighterScript::pending_plain.get(c, F), 1);
    EXPECT_EQ(FighterScript::pending_follow_up.get(c, F), 1);
    EXPECT_EQ(now(), 41u);
    // Without follow-ups allowed the entry is only recorded; allowed later, it is requested.
    FighterScript::pending.set(c, F, -1);
    FighterScript::follow_up_allowed.set(c, F, 0);
    state(0);
    EXPECT_EQ(run(func_002FCDB0), 0u);
    EXPECT_EQ(FighterScript::pending.get(c, F), 41);
    FighterScript::search_allowed.set(c, F, 0);
    FighterScript::follow_up_allowed.set(c, F, 1);
    EXPECT_EQ(run(func_002FCDB0), 1u);
    EXPECT_EQ(now(), 41u);
    // A class 3 entry ends the search before later entries.
    FighterScript::pending.set(c, F, -1);
    FighterScript::search_allowed.set(c, F, 1);
    recorder(0x0023C250, 3);
    EXPECT_EQ(run(func_002FCDB0), 0u);
    EXPECT_EQ(FighterScript::pending.get(c, F), -1);
}

// The inner entries through the table: the command-list trial's skip label goes on with the entry
// after the one in $s1; the scripted trial's level-remap cases search with the level 1 (+0x13c) or
// the fighter's own (+0x140), for the controller in $s0, even where the first entry would not
// search at all.
TEST_F(DecisionTest, InnerEntriesGoOnWithTheSearch) {
    GuestContext* c = ctx();
    list({{12, 30, 0, 0}, {20, 31, 1, 0}, {21, 32, 1, 0}});
    answer(148, 1);
    level(3);
    fake(0x002FD110 + 0x110, func_002FD110, "func_002FD110+0x110", 0);
    for (auto [skipped, want] : {std::pair<u32, u32>{0, 31}, {1, 32}, {2, 0}}) {
        state(0);
        set_reg(c, S0, C);
        set_reg(c, S1, skipped);
        EXPECT_EQ(call_ptr(c, 0x002FD110 + 0x110, 0x00100008u, 0u), want ? 1u : 0u) << skipped;
        EXPECT_EQ(now(), want) << skipped;
    }
    list({{5, 40, 0, 0}, {6, 41, 1, 0}}, {2, 9});
    FighterScript::search_allowed.set(c, F, 0);
    FighterScript::level.set(c, F, 5);
    for (auto [at, pending] : {std::pair<u32, s32>{0x13C, 40}, {0x140, 41}}) {
        fake(0x002FCDB0 + at, func_002FCDB0, "func_002FCDB0+case", 0);
        FighterScript::pending.set(c, F, -1);
        set_reg(c, S0, C);
        EXPECT_EQ(call_ptr(c, 0x002FCDB0 + at, 0x00100008u, 0u), 0u) << at;  // follow-ups not allowed
        EXPECT_EQ(FighterScript::pending.get(c, F), pending) << at;
    }
}

}  // namespace
