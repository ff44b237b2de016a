// The interpreter: coded reading of both codings, the cases' argument reading and calls, the
// skip of unknown opcodes, the event jump and the end of an event.
#include <bit>
#include <cstring>

#include "tests/guest/timeline/tl_fixture.h"

namespace {

using namespace guest;
using namespace tl_test;

constexpr u32 B = 0x00300000;

u32 bits(f32 v) { return std::bit_cast<u32>(v); }

f32 g_rect[4];
// Slot +252 of the test target: writes the source rectangle into the buffer in $a0.
void source_rect(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    for (u32 i = 0; i < 4; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, g_rect[i]);
}

class Interpreter : public TimelineTest {
protected:
    // Runs event `event` of a one-entry block through the interpreter; returns the runner.
    u32 run_event(const std::vector<Event>& events, bool integer = true, s16 event = 0) {
        block(B, {{-1, events}}, integer);
        run(ctx(), func_0022B8A0, B);
        u32 r = runner(ld<u32>(ctx(), B + 16) + 8, integer);
        TimelineRunner::event_index.set(ctx(), r, event);
        g_calls.clear();
        run(ctx(), func_0022EF70, r);
        return r;
    }
    std::vector<Call> target(u32 slot) { return slot_calls(k_target_table, slot); }
    std::vector<f32> rect_passed() {
        auto c = target(248);
        std::vector<f32> out;
        if (c.size() == 1)
            for (u32 i = 0; i < 4; ++i) out.push_back(ld_f(ctx(), c[0].a[1] + 4 * i));
        return out;
    }
};

TEST_F(Interpreter, AnEmptyListOnlyAdvancesAndLoadsTheNextDelay) {
    for (bool no_list : {false, true}) {
        u32 r = run_event({{1.0f, {}, 0, no_list}, {2.5f, {}}});
        EXPECT_EQ(TimelineRunner::event_index.get(ctx(), r), 1);
        EXPECT_EQ(TimelineRunner::time_left.get(ctx(), r), 2.5f);  // the real slot +20 loaded it
        EXPECT_EQ(g_calls.size(), 0u);
    }
}

TEST_F(Interpreter, RectangleCasesKeepOrMoveTheCorner) {
    fake(slot_fn(k_target_table, 252), source_rect);
    const f32 r0[4] = {10, 20, 50, 60};
    memcpy(g_rect, r0, sizeof g_rect);
    run_event({{0.0f, {{2, {bits(8), bits(4)}}}}});
    EXPECT_EQ(rect_passed(), (std::vector<f32>{10, 20, 18, 24}));
    ASSERT_EQ(target(252).size(), 1u);
    EXPECT_NE(target(252)[0].a[0], target(252)[0].a[1]);  // a buffer, then the target
    run_event({{0.0f, {{3, {bits(0), bits(0)}}}}});
    EXPECT_EQ(rect_passed(), (std::vector<f32>{0, 0, 40, 40}));
}

TEST_F(Interpreter, FloatCodingTruncatesAndSkipsUnknownOpcodesWithoutTheirArguments) {
    // 3.9 selects case 3; a count of 2.5 runs two commands; opcode 30 is skipped and its
    // "argument" is read as the next command (7: slot +124 with 1).
    fake(slot_fn(k_target_table, 252), source_rect);
    memset(g_rect, 0, sizeof g_rect);
    block(B, {{-1, {{0.0f, {}}}}}, false);
    run(ctx(), func_0022B8A0, B);
    u32 list = ld<u32>(ctx(), ld<u32>(ctx(), B + 16) + 12);
    const f32 words[] = {2.5f, 3.9f, 2.0f, 1.0f, 2.0f, 30.0f, 1.0f, 7.0f, 0.0f};
    for (u32 i = 0; i < 9; ++i) st_f(ctx(), list + 4 * i, words[i]);
    u32 r = runner(ld<u32>(ctx(), B + 16) + 8, false);
    run(ctx(), func_0022EF70, r);
    EXPECT_EQ(rect_passed(), (std::vector<f32>{1, 2, 1, 2}));
    EXPECT_EQ(target(124).size(), 0u);  // the count ran out at the skipped command

    // The same list with a count of 3 reaches the command made of the skipped one's argument.
    st_f(ctx(), list, 3.0f);
    TimelineRunner::event_index.set(ctx(), r, 0);
    g_calls.clear();
    run(ctx(), func_0022EF70, r);
    ASSERT_EQ(target(124).size(), 1u);
    EXPECT_EQ(target(124)[0].a[1], 1u);
}

TEST_F(Interpreter, CasesReadTheWordsTheyUse) {
    struct Case {
        const char* what;
        Command command;
        u32 slot;  // the target slot called last
        size_t calls;  // calls of that slot
        std::vector<f32> f;  // its float arguments
        u32 a1;
    };
    const Case cases[] = {
        {"move position, three words", {0, {bits(1), bits(2), bits(3)}}, 60, 1, {1, 2, 3}, 0},
        {"move position and motion type", {0, {bits(1), bits(2), bits(3), 2}}, 64, 1, {}, 2},
        {"jump position, two axes", {1, {bits(4), bits(5)}}, 68, 1, {4, 5}, 0},
        {"jump position, three axes", {1, {bits(4), bits(5), bits(6)}}, 72, 1, {4, 5, 6}, 0},
        {"opacity set, all channels", {4, {bits(0.5f)}}, 96, 1, {0.5f}, 4},
        {"opacity move", {4, {bits(0.5f), bits(9)}}, 92, 1, {0.5f, 9}, 4},
        {"opacity motion type", {4, {bits(0.5f), bits(9), 3}}, 88, 1, {}, 3},
        {"show", {7, {}}, 124, 1, {}, 1},
        {"hide", {8, {}}, 124, 1, {}, 0},
        {"value 13 read back", {13, {}}, 176, 1, {}, 0},
        {"value 14 moved with a type", {14, {bits(1), bits(2), 5}}, 184, 1, {}, 5},
        {"value 15 with one word", {15, {bits(7)}}, 84, 1, {7}, 0},
        {"halfword argument", {16, {0x12345}}, 128, 1, {}, 0x2345},
        {"pivot with no word", {19, {}}, 256, 1, {0.5f, 0.5f}, 0},
        {"pivot with a count of 1 reads no word and makes no call", {19, {}, 1}, 256, 0, {}, 0},
        {"pivot right", {23, {}}, 256, 1, {1.0f, 0.5f}, 0},
        {"case 24", {24, {bits(3)}}, 268, 1, {3}, 0},
    };
    for (const Case& k : cases) {
        // The command, then a show (7) to prove the pointer landed right after the words read.
        run_event({{0.0f, {k.command, {7, {}}}}});
        auto got = target(k.slot);
        if (k.slot == 124) {
            ASSERT_EQ(got.size(), 2u) << k.what;
            EXPECT_EQ(got[0].a[1], k.a1) << k.what;
            continue;
        }
        ASSERT_EQ(got.size(), k.calls) << k.what;
        EXPECT_EQ(target(124).size(), 1u) << k.what;
        if (k.calls == 0) continue;
        for (size_t i = 0; i < k.f.size(); ++i) EXPECT_EQ(got[0].f[i], k.f[i]) << k.what;
        if (k.a1 != 0) { EXPECT_EQ(got[0].a[1], k.a1) << k.what; }
    }
}

TEST_F(Interpreter, JumpLandsOnTheChosenEventAfterTheEnd) {
    // Event 0 jumps to the id of event 3 (id 40); the end of the event makes the index 3 again.
    std::vector<Event> events = {{0.0f, {{12, {40}}}, 10}, {1.0f, {}, 20}, {2.0f, {}, 30}, {4.5f, {}, 40}};
    u32 r = run_event(events);
    EXPECT_EQ(TimelineRunner::event_index.get(ctx(), r), 3);
    EXPECT_EQ(TimelineRunner::time_left.get(ctx(), r), 4.5f);

    // An id no event has leaves the runner on its event (the end moves it on by one).
    events[0].commands[0].args[0] = 99;
    r = run_event(events);
    EXPECT_EQ(TimelineRunner::event_index.get(ctx(), r), 0);
}

// A case entry, entered through the table on a run's frame and registers ($s0 the runner, $s1 the
// arguments, $s2 the commands left, $s3 the argument count), runs its case, the rest of the list
// and the end of the event, and closes the frame.
TEST_F(Interpreter, CaseEntriesResumeTheCommandLoopOnTheRunsFrame) {
    struct Case {
        u32 offset;
        u32 slot;  // the target slot the case calls
        s32 count;
        std::vector<u32> args;
    } cases[] = {
        {0x0E0, 60, 3, {bits(1), bits(2), bits(3)}},
        {0x4B8, 124, 0, {}},
        {0x990, 256, 0, {}},
        {0xA58, 0, 0, {}},  // the loop's own end: no case
    };
    for (const Case& c : cases) {
        block(B, {{-1, {{0.0f, {}}, {1.5f, {}}}}}, true);
        run(ctx(), func_0022B8A0, B);
        u32 r = runner(ld<u32>(ctx(), B + 16) + 8, true);
        // The case's arguments, then the list's last command: a show (7).
        u32 p = mem(32);
        for (u32 i = 0; i < c.args.size(); ++i) st<u32>(ctx(), p + 4 * i, c.args[i]);
        st<u32>(ctx(), p + 4 * (u32)c.args.size(), 7);
        st<u32>(ctx(), p + 4 * (u32)c.args.size() + 4, 0);
        g_calls.clear();
        u32 sp = reg(ctx(), SP), frame = sp - 128;
        for (u32 i = 0; i < 5; ++i) st<u64>(ctx(), frame + 16 * i, 0x1000 + i);
        set_reg(ctx(), SP, frame);
        set_reg(ctx(), S0, r);
        set_reg(ctx(), S1, p);
        set_reg(ctx(), S2, 2);
        set_reg(ctx(), S3, (u32)c.count);
        call_ptr(ctx(), 0x0022EF70 + c.offset, 0x00100008u);
        if (c.slot != 0 && c.slot != 124) {
            ASSERT_EQ(target(c.slot).size(), 1u) << std::hex << c.offset;
        }
        auto shows = target(124);
        ASSERT_EQ(shows.size(), c.slot == 124 ? 2u : 1u) << std::hex << c.offset;
        EXPECT_EQ(shows.back().a[1], 1u) << std::hex << c.offset;  // the following command ran
        if (c.offset == 0x0E0) {
            EXPECT_EQ(target(60)[0].f[2], 3.0f);
        }
        EXPECT_EQ(TimelineRunner::event_index.get(ctx(), r), 1) << std::hex << c.offset;
        EXPECT_EQ(TimelineRunner::time_left.get(ctx(), r), 1.5f) << std::hex << c.offset;
        EXPECT_EQ(reg(ctx(), SP), sp) << std::hex << c.offset;
        EXPECT_EQ(reg(ctx(), S0), 0x1000u);
        EXPECT_EQ(reg(ctx(), S3), 0x1003u);
        EXPECT_EQ(reg(ctx(), RA), 0x1004u);
    }
}

// A run from the start keeps the caller's registers.
TEST_F(Interpreter, ARunLeavesTheCallersRegisters) {
    set_reg(ctx(), S0, 0x5000);
    set_reg(ctx(), S2, 0x5002);
    u32 sp = reg(ctx(), SP);
    run_event({{0.0f, {{7, {}}, {8, {}}}}});
    EXPECT_EQ(target(124).size(), 2u);
    EXPECT_EQ(reg(ctx(), S0), 0x5000u);
    EXPECT_EQ(reg(ctx(), S2), 0x5002u);
    EXPECT_EQ(reg(ctx(), SP), sp);
}

TEST_F(Interpreter, PictureCommandLooksUpBothTableForms) {
    u32 table = mem(16), addresses = mem(16), package = mem(32), offsets = mem(16);
    st<u32>(ctx(), addresses + 8, 0x00777000);
    st<u32>(ctx(), table + 8, addresses);
    st<u32>(ctx(), offsets + 8, 0x100);
    st<u32>(ctx(), package + 20, offsets);
    st<u32>(ctx(), package + 24, 0x00880000);
    g_result[slot_fn(k_runner_table, 64)] = table;
    for (u32 q : {0u, package}) {
        st<u32>(ctx(), table, q);
        run_event({{0.0f, {{5, {2}}}}});
        auto got = target(36);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].a[1], q == 0 ? 0x00777000u : 0x00880100u);
        EXPECT_EQ(got[0].a[2], table);
        EXPECT_EQ(got[0].a[3], 1u);
        EXPECT_EQ(got[0].a[4], 1u);
        EXPECT_EQ(count_of(slot_fn(k_runner_table, 64)), 2u);
    }
}

}  // namespace
