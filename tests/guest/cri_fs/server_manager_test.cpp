// The server manager: the nesting lock and its kinds, the three error reports, start, finish
// and reset, the server table and its passes, the test-and-set, the step hooks and the
// number-to-text routine.
#include "tests/guest/cri_fs/cri_fixture.h"

namespace {

using namespace guest;
using namespace cri_test;

// Drives the server manager's routines one at a time and checks its guest words, its answers and
// the call-backs recorded by the fixture. Locks and reports share the nesting count, the kind and
// the message buffer, while starts and finishes decide when call-backs and counters are cleared.
// Tests that look at reports or counted locks install the call-backs first, since locks without
// them leave the count at 0.
constexpr u32 NESTING = 0x0040C300, KIND = 0x0040C304, MESSAGE = 0x0040C348;

class ServerManagerTest : public CriTest {};

TEST_F(ServerManagerTest, LocksNestAcrossKindsAndCountOnlyWithCallbacks) {
    run(func_00269118);
    run(func_00269130);
    EXPECT_EQ(ld<s32>(ctx(), NESTING), 0);
    EXPECT_EQ(count_calls(LOCK_CALLBACK), 0u);

    install_lock_callbacks();
    install_error_callback();  // itself inside lock kind 1
    // Installing the error call-back has itself gone through the lock, so the recorded calls are
    // dropped here. The count of 2 at the end then stands for the two locks below alone.
    g_calls.clear();
    std::vector<s32> counts;
    run(func_00269148);  // kind 2
    counts.push_back(ld<s32>(ctx(), NESTING));
    EXPECT_EQ(ld<s32>(ctx(), KIND), 2);
    run(func_00269118);  // kind 1
    counts.push_back(ld<s32>(ctx(), NESTING));
    // An inner unlock of kind 1 under an outer lock of kind 2 is in order and raises no report.
    run(func_00269130);
    counts.push_back(ld<s32>(ctx(), NESTING));
    run(func_002691C0);
    counts.push_back(ld<s32>(ctx(), NESTING));
    EXPECT_EQ(counts, (std::vector<s32>{1, 2, 1, 0}));
    EXPECT_EQ(ld<s32>(ctx(), KIND), 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(g.lock_depth, 0);
    EXPECT_EQ(count_calls(LOCK_CALLBACK), 2u);
}

TEST_F(ServerManagerTest, AnUnlockOfTheWrongKindReportsTheFormatWithBothKinds) {
    install_lock_callbacks();
    install_error_callback();
    // The test writes the format text into guest memory itself, so the report can be compared word
    // for word.
    put_string(0x004AEBB0, "kind %d unlocked as %d");
    run(func_00269148);
    run(func_00269130);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "kind 2 unlocked as 1");
    EXPECT_EQ(calls_to(0x00090000)[0].a[0], 0x77u);  // the call-back's argument
    EXPECT_EQ(calls_to(0x00090000)[0].a[1], MESSAGE);
    // The mismatch is reported, but the lock is released all the same. Otherwise one wrong unlock
    // would leave the kind set and the call-backs unbalanced.
    EXPECT_EQ(ld<s32>(ctx(), KIND), 0);
    EXPECT_EQ(g.lock_depth, 0);  // the unlock call-back still ran
}

TEST_F(ServerManagerTest, ReportsStayInsideTheMessageBuffer) {
    install_error_callback();
    std::string long_text(200, 'x');
    put_string(0x00500000, long_text);
    run(func_002692F0, 0x00500000u);
    // The buffer takes 128 bytes: 127 characters and the closing zero.
    EXPECT_EQ(get_string(MESSAGE), std::string(127, 'x'));

    // The formatted report cuts a long expansion at 127 characters as well.
    put_string(0x00500400, "<%s>");
    // A non-zero mark in the last byte proves that the formatted report writes its own terminator
    // there, rather than finding one from the report before.
    st<u8>(ctx(), MESSAGE + 127, 0x55);
    run(func_00269248, 0x00500400u, 0x00500000u);
    EXPECT_EQ(get_string(MESSAGE), "<" + std::string(126, 'x'));
    EXPECT_EQ(ld<u8>(ctx(), MESSAGE + 127), 0);

    put_string(0x00500800, std::string(100, 'a'));
    put_string(0x00500900, std::string(100, 'b'));
    run(func_00269340, 0x00500800u, 0x00500900u);
    // The second text gets what the first leaves free: 127 - 100 = 27 characters.
    EXPECT_EQ(get_string(MESSAGE), std::string(100, 'a') + std::string(27, 'b'));
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(ServerManagerTest, StartAndFinishResetOnlyAtTheEdges) {
    install_error_callback();
    // Pass counters are words from 0x0040C308, one for each class from 0 to 7. The running marks
    // follow at 0x0040C328 in the same order.
    st<s32>(ctx(), 0x0040C308 + 4 * 6, 9);   // pass counter of class 6
    st<s32>(ctx(), 0x0040C308 + 4 * 2, 9);   // and of class 2
    install_lock_callbacks();
    EXPECT_EQ(run(func_00269C38), 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_sm_lock_callback), 0u);  // reset by the first start
    EXPECT_EQ(ld<s32>(ctx(), 0x0040C308 + 4 * 2), 0);
    // The first start clears the counter of class 2 but leaves that of class 6 alone.
    EXPECT_EQ(ld<s32>(ctx(), 0x0040C308 + 4 * 6), 9);
    // Installed again because the first start removed it. The second start and the first finish
    // must both leave it in place, and the last finish clears it.
    install_lock_callbacks();
    EXPECT_EQ(run(func_00269C38), 2u);
    EXPECT_EQ(ld<u32>(ctx(), k_sm_lock_callback), LOCK_CALLBACK);
    run(func_00269C78);
    EXPECT_EQ(ld<u32>(ctx(), k_sm_lock_callback), LOCK_CALLBACK);
    EXPECT_NE(ld<u32>(ctx(), 0x00527BF0), 0u);
    run(func_00269C78);
    EXPECT_EQ(ld<u32>(ctx(), k_sm_lock_callback), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00527BF0), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00527BF4), 0u);
}

// A server that answers its argument and records whether its class was marked running.
s32 g_running_seen = -1;
// Looks at the running mark of class 3 whatever class calls it, so it is of use in that class
// alone. Returning its argument lets a pass result show which servers ran.
void server_answer(GuestContext* ctx, u32) {
    g_running_seen = ld<s32>(ctx, 0x0040C328 + 4 * 3);
    ret(ctx, arg<0>(ctx));
}

TEST_F(ServerManagerTest, TheServerTableAddsSetsRemovesAndPasses) {
    install_error_callback();
    fake(0x00090100, server_answer, "server");
    // A class has six places, filled in order. The one at index 2 answers 4 and the others 1, so
    // its part in the result can be told apart.
    for (u32 i = 0; i < 6; ++i) EXPECT_EQ(run(func_00269558, 3u, 0x00090100u, i == 2 ? 4u : 1u), i);
    EXPECT_EQ((s32)run(func_00269558, 3u, 0x00090100u, 1u), -1);
    EXPECT_EQ((s32)run(func_00269558, 8u, 0x00090100u, 1u), -1);
    EXPECT_EQ((s32)run(func_00269558, (u32)-1, 0x00090100u, 1u), -1);
    ASSERT_EQ(errors.size(), 3u);
    run(func_00269660, 3u, 0u);
    run(func_00269660, 3u, 6u);  // reported, nothing changes
    run(func_00269720, 3u, 1u, 0x00090100u, 0x10u);  // occupied: reported, then replaced
    EXPECT_EQ(errors.size(), 5u);

    g_running_seen = -1;
    // Place 0 is empty, place 1 answers 0x10, place 2 answers 4 and the last three answer 1. The
    // answers are joined by OR, giving 0x15, where a sum would give 0x17.
    EXPECT_EQ(run(func_00269AF0), 1u | 4u | 0x10u);  // the pass entry of class 3
    EXPECT_EQ(g_running_seen, 1);
    EXPECT_EQ(ld<s32>(ctx(), 0x0040C328 + 4 * 3), 0);
    EXPECT_EQ(run(func_00269B68, 3u), 1u);
    run(func_00269B50);  // class 7 has no server: counted all the same
    EXPECT_EQ(ld<s32>(ctx(), 0x0040C308 + 4 * 7), 1);
    // The answer is 0 although the counter of class 7 has just reached 1, so this routine does not
    // return the pass counter.
    EXPECT_EQ(run(func_00269B68, 7u), 0u);

    EXPECT_EQ(run(func_002698A0, 6u), 0u);  // a free call entry
    run(func_00269848, 6u, 0x00090100u, 0x42u);
    EXPECT_EQ(run(func_002698A0, 6u), 0x42u);
}

TEST_F(ServerManagerTest, TestAndSetHooksAndSettings) {
    const u32 flag = 0x00500000;
    // 2 is neither of the usual flag values. It counts as not taken: the first call succeeds and
    // stores 1, and the second finds 1 and fails.
    st<s32>(ctx(), flag, 2);
    EXPECT_EQ(run(func_00269CD0, flag), 1u);
    EXPECT_EQ(run(func_00269CD0, flag), 0u);
    EXPECT_EQ(ld<s32>(ctx(), flag), 1);
    EXPECT_EQ(run(func_00269D60), 1u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00527BF8), 0u);

    // With no hook installed the step does nothing. Afterwards each of the two steps calls its own
    // hook with the argument given at installation.
    run(func_00269DA8);
    EXPECT_EQ(count_calls(0x00090010), 0u);
    run(func_00269D78, 0x00090010u, 5u);
    run(func_00269D90, 0x00090020u, 6u);
    run(func_00269DA8);
    run(func_00269DD8);
    ASSERT_EQ(count_calls(0x00090010), 1u);
    EXPECT_EQ(calls_to(0x00090010)[0].a[0], 5u);
    EXPECT_EQ(calls_to(0x00090020)[0].a[0], 6u);

    run(func_00269E48);
    EXPECT_EQ(run(func_00269EC0), 128u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00527C10), 0x004AEDC0u);
}

TEST_F(ServerManagerTest, NumbersAsTextKeepTheirLowDigitsWhenCut) {
    const u32 out = 0x00500000;
    EXPECT_EQ(run(func_002693B0, (u64)1234, out, 16u), out + 4);
    EXPECT_EQ(get_string(out), "1234");
    // The size includes the closing zero, so 3 bytes hold two digits, and the high ones are
    // dropped. The result points at the terminator, ready for more text to be added.
    EXPECT_EQ(run(func_002693B0, (u64)1234, out, 3u), out + 2);
    EXPECT_EQ(get_string(out), "34");
    EXPECT_EQ(run(func_002693B0, (u64)0, out, 8u), out + 1);
    EXPECT_EQ(get_string(out), "0");
    // The text between the two numbers is read from guest memory, so the test has to provide it.
    put_string(0x004AEBF8, "/");
    run(func_002694C0, (u64)12, (u64)345, out, 16u);
    EXPECT_EQ(get_string(out), "12/345");
}

}  // namespace
