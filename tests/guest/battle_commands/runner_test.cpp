// The event-script runner over a small relocated script file whose commands are run by a fake
// in the runner's slot +12: each command's u16 +4 says what its run returns.
#include <vector>

#include "guest/battle_commands/battle_commands.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002FB3F0);
GUEST_DECLARE_EU(func_002FB3D0);
GUEST_DECLARE_EU(func_002FB030);
GUEST_DECLARE_EU(func_002FB2D0);
GUEST_DECLARE_EU(func_002FAF90);
GUEST_DECLARE_EU(func_002FB680);
GUEST_DECLARE_EU(func_002FB670);
GUEST_DECLARE2(func_002FB800, 0x002FB800, 0x003005C0);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

// The areas must not overlap. TABLE has 0x100 bytes before MOVES, room for 64 command pointers;
// each u16 start table has 0x40 bytes, or 32 entries; LIST has 0x180 bytes, or 48 entries of 8
// bytes.
constexpr u32 FILE = 0x00600000, SET = FILE + 0x20, TABLE = FILE + 0x100, MOVES = FILE + 0x200, STATES = FILE + 0x240;
constexpr u32 LIST = FILE + 0x280, CMDS = FILE + 0x400;
constexpr u32 R = 0x00680000, VT = 0x00680100, OUT = 0x00680200;
constexpr u32 RUN = 0x00810000;

// What a command's run answers, by its u16 +4.
enum Act : u16 { none, jump, restart, hold, signal };
// Guest addresses of the commands run so far, in order. SetUp empties it but script() and step()
// do not, so it grows over the steps of a test unless the test clears it.
std::vector<u32> g_ran;

// Takes the answer buffer, the runner and the command. The answer has a jump flag at +0 with its
// frame at +2, a restart flag at +4, a hold flag at +5, and a signal flag at +6 with the command's
// flag at +7 and its value at +8.
void run_command(GuestContext* ctx, u32) {
    u32 q = arg<0>(ctx), r = arg<1>(ctx), e = arg<2>(ctx);
    g_ran.push_back(e);
    // Clearing all ten bytes first makes a command with act none report nothing, whatever an
    // earlier command left in the buffer.
    for (u32 k = 0; k < 10; ++k) st<u8>(ctx, q + k, 0);
    u16 act = ld<u16>(ctx, e + 4), value = ld<u16>(ctx, e + 6);
    if (act == jump) {
        st<u8>(ctx, q + 0, 1);
        st<u16>(ctx, q + 2, value);
    } else if (act == restart) {
        st<u8>(ctx, q + 4, 1);
        st<u16>(ctx, r + 8, value);  // the command started the script at index value
    } else if (act == hold) {
        st<u8>(ctx, q + 5, 1);
    } else if (act == signal) {
        st<u8>(ctx, q + 6, 1);
        st<u8>(ctx, q + 7, ld<u8>(ctx, e + 8));
        st<u16>(ctx, q + 8, value);
    }
}

// Members left out of an initialiser are zero, so {8, 0, none} has value 0 and flag 0.
struct Cmd {
    u16 frame, opcode, act, value, flag;
};

class RunnerTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_ran.clear();
        fake(RUN, run_command, "run");
        st<u32>(ctx(), VT + 12, RUN);
    }
    // A relocated file whose command table holds these commands; the state script of code 5
    // starts at `state5`.
    void script(const std::vector<Cmd>& cmds, u16 state5 = 0) {
        GuestContext* c = ctx();
        EventScriptFile::magic.set(c, FILE, EventScriptFile::magic_value);
        EventScriptFile::set.set(c, FILE, SET);
        // The pointers written below are absolute guest addresses already, hence the relocated
        // mark.
        EventScriptFile::relocated.set(c, FILE, 1);
        EventScriptSet::command_count.set(c, SET, (u16)cmds.size());
        EventScriptSet::commands.set(c, SET, TABLE);
        EventScriptSet::move_scripts.set(c, SET, MOVES);
        EventScriptSet::state_scripts.set(c, SET, STATES);
        EventScriptSet::list.set(c, SET, LIST);
        // Start tables hold u16 command indexes, so code 5 is at 5 * 2 = 10.
        st<u16>(c, STATES + 10, state5);
        for (u32 i = 0; i < cmds.size(); ++i) {
            u32 e = CMDS + 32 * i;
            st<u32>(c, TABLE + 4 * i, e);
            st<u16>(c, e, cmds[i].frame);
            st<u16>(c, e + 2, cmds[i].opcode);
            st<u16>(c, e + 4, cmds[i].act);
            st<u16>(c, e + 6, cmds[i].value);
            st<u8>(c, e + 8, (u8)cmds[i].flag);
        }
        // These calls also rewind the runner, which lets one test load several scripts in turn.
        // The fake's table is stored after func_002FB3F0, so it stands whatever that call does to
        // the field.
        call(c, func_002FB3F0, 0, R);
        EventScriptRunner::vtable.set(c, R, VT);
        call(c, func_002FB3D0, 0, R, FILE);
    }
    void step(f32 dt, bool repeat = true) { call(ctx(), func_002FB030, 0, OUT, R, repeat ? 1u : 0u, dt); }
    u32 cmd(u32 i) const { return CMDS + 32 * i; }
    f32 position() { return EventScriptRunner::position.get(ctx(), R); }
};

TEST_F(RunnerTest, ACommandRunsOnceThePositionHasReachedItsFrame) {
    script({{0, 0, none}, {8, 0, none}, {9, 1, none}});
    // Frames are compared with the position before dt is added. At 7.9 frame 8 is not due,
    // although the step ends at 8.1; the next step begins at 8.1, so frame 8 runs and frame 9
    // still waits.
    EventScriptRunner::position.set(ctx(), R, 7.9f);
    step(0.2f);
    EXPECT_EQ(g_ran, (std::vector<u32>{cmd(0)}));
    EXPECT_NEAR(position(), 8.1f, 1e-5);
    step(0.2f);
    EXPECT_EQ(g_ran, (std::vector<u32>{cmd(0), cmd(1)}));
    EXPECT_EQ(EventScriptRunner::index.get(ctx(), R), 2);
}

TEST_F(RunnerTest, AJumpMovesThePositionAndLaterCommandsRunInTheSameStep) {
    // The jump puts the position at 30, which makes frame 25 due at once and leaves frame 40
    // waiting; dt is then added to the new position, giving 31.
    script({{0, 0, jump, 30}, {25, 0, none}, {40, 0, none}});
    step(1.0f);
    EXPECT_EQ(g_ran, (std::vector<u32>{cmd(0), cmd(1)}));
    EXPECT_FLOAT_EQ(position(), 31.0f);
}

TEST_F(RunnerTest, HoldEndAndStopKeepTheScriptWhereItIs) {
    // A hold keeps both index and position, so the same command runs again in the next step and
    // the second one, though due, is never reached.
    script({{0, 0, hold}, {0, 0, none}});
    EventScriptRunner::position.set(ctx(), R, 3.0f);
    step(0.5f);
    step(0.5f);
    EXPECT_EQ(g_ran, (std::vector<u32>{cmd(0), cmd(0)}));
    EXPECT_FLOAT_EQ(position(), 3.0f);

    g_ran.clear();
    // Opcode 1 ends the commands but not the clock: two steps of 1.0 bring the position to 2.0.
    script({{0, 1, none}, {0, 0, none}});
    step(1.0f);
    step(1.0f);
    EXPECT_EQ(g_ran, (std::vector<u32>{cmd(0)}));  // nothing after the end
    EXPECT_FLOAT_EQ(position(), 2.0f);

    g_ran.clear();
    // Opcode 3 leaves the index on its own command, which is run again by each step until
    // func_002FB2D0 moves the index on.
    script({{0, 3, none}, {0, 0, none}});
    step(1.0f);
    step(1.0f);
    EXPECT_EQ(g_ran, (std::vector<u32>{cmd(0), cmd(0)}));  // stopped until resumed
    call(ctx(), func_002FB2D0, 0, R);
    EXPECT_EQ(EventScriptRunner::index.get(ctx(), R), 1);
    step(1.0f);
    EXPECT_EQ(g_ran.back(), cmd(1));
}

TEST_F(RunnerTest, RepeatRestartsTheStateScriptOnlyWhenAllowed) {
    // Opcode 2 is handled by the runner itself, so the fake records nothing. Starting at index 1
    // puts it first in line, and the restart goes to index 2, the entry for state code 5.
    script({{0, 0, none}, {0, 2, none}, {0, 1, none}}, 2);
    EventScriptRunner::index.set(ctx(), R, 1);
    EventScriptRunner::state_code.set(ctx(), R, 5);
    step(0.5f, false);
    EXPECT_TRUE(g_ran.empty());
    EXPECT_FLOAT_EQ(position(), 0.5f);
    step(0.5f, true);
    EXPECT_TRUE(g_ran.empty());
    EXPECT_EQ(EventScriptRunner::index.get(ctx(), R), 2);
    EXPECT_EQ(EventScriptRunner::repeated.get(ctx(), R), 1);
    EXPECT_EQ(EventScriptRunner::state_code.get(ctx(), R), 5);
    EXPECT_FLOAT_EQ(position(), 0.5f);  // the new script starts at dt
}

TEST_F(RunnerTest, SignalsAndRestartsFillTheStepResult) {
    // The command's flag comes out inverted as the kind: flag 0 gives kind 1 and flag 1 gives kind
    // 0. The value passes through unchanged, and the index stays on the signalling command.
    const struct {
        u16 flag, value;
        u8 kind;
    } cases[] = {{0, 7, 1}, {1, 0x7FFF, 0}};
    for (auto& k : cases) {
        script({{0, 0, signal, k.value, k.flag}, {0, 0, none}});
        step(1.0f);
        EXPECT_EQ(EventStepResult::signalled.get(ctx(), OUT), 1);
        EXPECT_EQ(EventStepResult::kind.get(ctx(), OUT), k.kind);
        EXPECT_EQ(EventStepResult::value.get(ctx(), OUT), k.value);
        EXPECT_EQ(EventStepResult::looped.get(ctx(), OUT), 0);
        EXPECT_EQ(EventScriptRunner::index.get(ctx(), R), 0);
    }
    g_ran.clear();
    script({{0, 0, none}, {4, 0, restart, 0}, {9, 1, none}});
    EventScriptRunner::position.set(ctx(), R, 4.0f);
    step(1.0f);
    // The restart starts over at index 0, whose frame-0 command runs again; frame 4 waits.
    EXPECT_EQ(g_ran, (std::vector<u32>{cmd(0), cmd(1), cmd(0)}));
    // OUT still held a signal from the loop above, so this zero shows that a step rewrites its
    // result.
    EXPECT_EQ(EventStepResult::signalled.get(ctx(), OUT), 0);
    EXPECT_EQ(EventStepResult::looped.get(ctx(), OUT), 1);
    EXPECT_FLOAT_EQ(position(), 1.0f);
}

TEST_F(RunnerTest, AFrameZeroRestartForEverEndsTheStep) {
    // After each restart frame 0 is due again, so without a bound the step would not return. The
    // set holds one command, which limits the step to one run.
    script({{0, 0, restart, 0}});
    step(1.0f);
    EXPECT_EQ(g_ran.size(), 1u);  // as many commands as the set holds, then the next frame
    step(1.0f);
    EXPECT_EQ(g_ran.size(), 2u);
}

// A start takes the script's first index from its table (the state script table for a state, the
// move script table for a move, each by the low 16 bits of $a1), puts the position at 0.0 and
// clears the last opcode and the repeat flag; a state's start records its code at +12, a move's
// leaves +12 as it was.
TEST_F(RunnerTest, TheStartsTakeTheScriptFromTheirTables) {
    script({{0, 0, none}});
    GuestContext* c = ctx();
    // Different bases tell the tables apart: 106 can only be state entry 6 and 205 only move entry
    // 5. No step follows, so these indexes need no commands behind them.
    for (u16 k = 0; k < 8; ++k) {
        st<u16>(c, STATES + 2 * k, (u16)(100 + k));
        st<u16>(c, MOVES + 2 * k, (u16)(200 + k));
    }
    // The order of the cases matters: both moves expect code 6 because the state start before them
    // left it there. 0x00010006 selects entry 6 and 0x00020001 entry 1.
    const struct {
        bool state;
        u32 arg;
        u16 index, code;
    } cases[] = {{true, 3, 103, 3}, {true, 0x00010006, 106, 6}, {false, 5, 205, 6}, {false, 0x00020001, 201, 6}};
    for (const auto& k : cases) {
        // Nonzero leftovers, so that the zeros expected below must come from the start.
        EventScriptRunner::position.set(c, R, 9.5f);
        EventScriptRunner::last_opcode.set(c, R, 3);
        EventScriptRunner::repeated.set(c, R, 1);
        call(c, k.state ? func_002FB370 : func_002FB330, 0, R, k.arg);
        SCOPED_TRACE(k.arg);
        EXPECT_EQ(EventScriptRunner::index.get(c, R), k.index);
        EXPECT_EQ(EventScriptRunner::position.get(c, R), 0.0f);
        EXPECT_EQ(EventScriptRunner::last_opcode.get(c, R), 0);
        EXPECT_EQ(EventScriptRunner::repeated.get(c, R), 0);
        EXPECT_EQ(EventScriptRunner::state_code.get(c, R), k.code);
        EXPECT_EQ(EventScriptRunner::set.get(c, R), SET);
    }
}

TEST_F(RunnerTest, LookupsAndTheCommandListSort) {
    script({{0, 0, none}, {0, 0, none}, {0, 1, none}});
    GuestContext* c = ctx();
    // The set holds three commands, so index 3 is the first one out of range and gives a null
    // pointer.
    call(c, func_002FAFE0, 0, SET, 3u);
    EXPECT_EQ(reg(c, V0), 0u);
    call(c, func_002FAFE0, 0, SET, 2u);
    EXPECT_EQ(reg(c, V0), cmd(2));
    // Binds the real function to its guest address, so that a call made by address reaches it.
    fake(0x002FAF90, func_002FAF90, "func_002FAF90", 0x10);
    // Code 1 is stored last, with 104 beside it; after the sort it comes first and must still have
    // 104. The order of the two 3s is not checked.
    const u16 codes[] = {9, 3, 7, 3, 1};
    EventScriptSet::list_count.set(c, SET, 5);
    for (u32 i = 0; i < 5; ++i) {
        st<u16>(c, LIST + 8 * i, codes[i]);
        st<u16>(c, LIST + 8 * i + 2, (u16)(100 + i));
    }
    call(c, func_002FAF60, 0, SET);
    std::vector<u16> sorted;
    for (u32 i = 0; i < 5; ++i) sorted.push_back(ld<u16>(c, LIST + 8 * i));
    EXPECT_EQ(sorted, (std::vector<u16>{1, 3, 3, 7, 9}));
    EXPECT_EQ(ld<u16>(c, LIST + 2), 104);  // entries move whole
}

TEST_F(RunnerTest, SlotStartAndResetWithTheSlotIndexBounded) {
    GuestContext* c = ctx();
    constexpr u32 F = 0x00700000, E = 0x00690000;
    for (u32 a : {0x00319D90u, 0x00151580u, 0x002EAF00u, 0x0035D360u}) recorder(a);
    st<u32>(c, 0x00690100 + 24, 0x00812000);
    recorder(0x00812000);
    // The two special slots are 768 bytes apart. At that spacing index 2 at 12752 puts index 24 at
    // 12752 + 22 * 768 = 29648, the slot of 0xFFFF, so without the bound 24 would reach a slot
    // that is not its own.
    const struct {
        u16 index;
        u32 slot;
    } cases[] = {{2, F + 12752}, {0xFFFE, F + 30416}, {0xFFFF, F + 29648}, {24, 0}, {0x100, 0}};
    for (auto& k : cases) {
        engine_test::g_calls.clear();
        // The slot's function table pointer is at +624; entry +24 of that table leads to the
        // recorder at 0x00812000.
        if (k.slot) st<u32>(c, k.slot + 624, 0x00690100);
        st<u16>(c, E + 4, k.index);
        st<u16>(c, E + 6, 24);
        st_f(c, E + 8, 2.0f);
        call(c, func_002FB680, 0, F, E);
        if (k.slot == 0) {
            EXPECT_TRUE(engine_test::g_calls.empty()) << k.index;
            continue;
        }
        EXPECT_EQ(calls_to(0x00319D90).at(0).a[0], k.slot);
        EXPECT_EQ(calls_to(0x00812000).size(), 1u);
        EXPECT_EQ(ld<u16>(c, k.slot + 758), 2);
        EXPECT_FLOAT_EQ(ld_f(c, k.slot + 544), 2.0f);
        EXPECT_EQ(calls_to(0x00151580).at(0).a[1], 0x004B7318u);
    }
    call(c, func_002FB670, 0, F + 12752);
    EXPECT_EQ(ld<u16>(c, F + 12752 + 756), 0xFFFF);
    EXPECT_EQ(ld<u8>(c, F + 12752 + 528), 0);
}

// The runner over the real interpreter, reached as the Fighter's runner part reaches it: a
// vector command, then a signal-if at frame 5 that signals state 0x8012.
TEST_F(RunnerTest, ARunnerPartDrivesTheInterpreterUntilItsSignal) {
    GuestContext* c = ctx();
    constexpr u32 F = 0x00700000, RP = F + 34464;
    fake(0x00810100, [](GuestContext* cx, u32) {
        // The runner is a part inside the larger object, so its address less 34464 gives the
        // object func_002FB800 works on.
        set_reg(cx, A1, arg<1>(cx) - 34464);
        // Unqualified, jump would name the Act enumerator here.
        guest::jump(cx, func_002FB800);
    }, "runner part entry");
    st<u32>(c, VT + 16 + 12, 0x00810100);
    st<u32>(c, 0x004B7370 + 4 * 7, 0x002FB800 + 0xD70);  // opcode 7: the +35344 vector
    st<u32>(c, 0x004B7370 + 4 * 9, 0x002FB800 + 0x1B4);  // opcode 9: signal-if
    st<u32>(c, 0x004B7350, 0x002FB800 + 0x1E0);           // test 0: always
    // Here act and value are raw operands: the halfwords 0 and 0x3F80 at +4 form the little-endian
    // word 0x3F800000, which is 1.0.
    script({{0, 7, 0, 0x3F80, 0}, {5, 9, 0, 0x8012, 0}});
    // Moves the runner that script() prepared into the part; its table must be replaced after the
    // copy, which brings the fake's along.
    for (u32 k = 0; k < 20; ++k) st<u8>(c, RP + k, ld<u8>(c, R + k));
    EventScriptRunner::vtable.set(c, RP, VT + 16);
    st<u16>(c, CMDS + 8, 0);
    st<u16>(c, CMDS + 10, 0x4000);  // f8 of the vector: 2.0
    // The first step begins at 0 and runs only the vector command; it ends at 5.0, so the signal
    // at frame 5 falls to the second step.
    call(c, func_002FB030, 0, OUT, RP, 1u, 5.0f);
    EXPECT_FLOAT_EQ(ld_f(c, F + 35344 + 4), 2.0f);
    EXPECT_EQ(EventStepResult::signalled.get(c, OUT), 0);
    call(c, func_002FB030, 0, OUT, RP, 1u, 5.0f);
    EXPECT_EQ(EventStepResult::signalled.get(c, OUT), 1);
    EXPECT_EQ(EventStepResult::kind.get(c, OUT), 0);  // flag 1: a plain state
    // 0x8012 arrives without its top bit: 0x8012 - 0x8000 = 0x12.
    EXPECT_EQ(EventStepResult::value.get(c, OUT), 0x12);
}

}  // namespace
