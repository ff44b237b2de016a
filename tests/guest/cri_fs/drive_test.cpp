// The drive layer: taking the request block, CD and file-server reads through the server pass,
// the stop dispatch through its jump tables, the CD error check, the waits and their busy word,
// the queries and switches, and the file-server wrappers.
#include "tests/guest/cri_fs/cri_fixture.h"

namespace {

using namespace guest;
using namespace cri_test;

constexpr u32 B = DriveRequestBlock::address;
constexpr u32 BUSY = 0x003FA5C4, STARTED = 0x003FA5E0, ENDED = 0x003FA5E4;
constexpr u32 BUFFER = 0x00600000, MODE = 0x00500000;

class DriveTest : public CriTest {
protected:
    void SetUp() override {
        CriTest::SetUp();
        g.sectors.assign(2048 * 8, 0);
        for (size_t i = 0; i < g.sectors.size(); ++i) g.sectors[i] = (u8)(i / 2048 + 1);
        st<u32>(ctx(), MODE, 0x04030201);
    }
    u32 state() { return DriveRequestBlock::state.get(ctx(), B); }
};

TEST_F(DriveTest, TheBlockIsTakenOnceAndReleasedZeroed) {
    EXPECT_EQ(run(func_0025C200), B);
    EXPECT_EQ(DriveRequestBlock::marker.get(ctx(), B), 0xFF);
    EXPECT_EQ(run(func_0025C200), 0u);
    DriveRequestBlock::state.set(ctx(), B, 2);
    run(func_0025C288, B);  // released while busy: told, released all the same
    ASSERT_EQ(count_calls(SDK_PRINTF), 1u);
    EXPECT_EQ(calls_to(SDK_PRINTF)[0].a[0], 0x004AC790u);
    EXPECT_EQ(state(), 0u);
    run(func_0025C288, B + 4);  // a foreign address changes nothing
    EXPECT_EQ(calls_to(SDK_PRINTF)[1].a[0], 0x004AC750u);
    EXPECT_EQ(run(func_0025C200), B);
    EXPECT_EQ(ld<s32>(ctx(), 0x003FA5E8), 2);
    EXPECT_EQ(ld<s32>(ctx(), 0x003FA5EC), 1);
}

TEST_F(DriveTest, ACdReadRunsThroughThePassToItsEnd) {
    run(func_0025C200);
    g.cd_busy = 1;
    EXPECT_EQ(run(func_0025C328, B, 2u, 3u, BUFFER, MODE), 0u);  // the drive is busy
    EXPECT_EQ(state(), 0u);
    g.cd_busy = 0;
    EXPECT_EQ(run(func_0025C328, B, 2u, 3u, BUFFER, MODE), 1u);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), B + 20), 0x04030201u);
    EXPECT_EQ(run(func_0025C328, B, 2u, 3u, BUFFER, MODE), 0u);  // in state 1: refused
    g.cd_busy = 1;
    run(func_0025CCA8);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(ld<u8>(ctx(), BUFFER), 3u);  // sector 2 landed
    EXPECT_EQ(ld<u8>(ctx(), BUFFER + 2 * 2048), 5u);
    EXPECT_EQ(calls_to(CD_READ)[0].a[3], B + 20);
    run(func_0025CCA8);
    EXPECT_EQ(state(), 2u);  // still busy
    g.cd_busy = 0;
    run(func_0025CCA8);
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(ld<s32>(ctx(), STARTED), 1);
    EXPECT_EQ(ld<s32>(ctx(), ENDED), 1);
    EXPECT_EQ(ld<s32>(ctx(), BUSY), 0);
    EXPECT_EQ(ld<u32>(ctx(), 0x003FA5F4), 0x1901u);  // the last progress code
    EXPECT_EQ(ld<u32>(ctx(), 0x003FA5F0), 0x1900u);
    // In state 3 a new request is accepted; the refusing CD library fails it.
    g.cd_read_result = 0;
    EXPECT_EQ(run(func_0025C328, B, 0u, 1u, BUFFER, MODE), 1u);
    run(func_0025CCA8);
    EXPECT_EQ(state(), 9u);
    EXPECT_EQ(DriveRequestBlock::error.get(ctx(), B), -1);
}

TEST_F(DriveTest, CdErrorCodesFailAReadOnlyWhenChecksAreOn) {
    struct Case {
        s32 checks, code;
        u32 end;
    } cases[] = {{0, 50, 3}, {1, 50, 9}, {1, 32, 3}, {1, -1, 3}, {1, 0, 3}};
    for (const Case& c : cases) {
        run(func_0025CEC8, (u32)c.checks);
        run(func_0025C200);
        g.cd_error = c.code;
        run(func_0025C328, B, 0u, 1u, BUFFER, MODE);
        run(func_0025CCA8);
        run(func_0025CCA8);
        EXPECT_EQ(state(), c.end) << c.checks << " " << c.code;
        run(func_0025C288, B);
    }
    EXPECT_EQ(calls_to(SDK_PRINTF).back().a[1], 50u);
}

TEST_F(DriveTest, AStopAbortsTheCdReadThroughTheJumpTable) {
    run(func_0025C200);
    g.cd_busy = 1;
    g.cd_busy = 0;
    run(func_0025C328, B, 0u, 1u, BUFFER, MODE);
    g.cd_busy = 1;
    run(func_0025CCA8);
    ASSERT_EQ(state(), 2u);
    run(func_0025C728, B);
    run(func_0025C728, B);  // a second request is told
    EXPECT_EQ(calls_to(SDK_PRINTF).back().a[0], 0x004AC7F0u);
    EXPECT_EQ(DriveRequestBlock::stop.get(ctx(), B), 1);
    g.cd_abort = 0;
    run(func_0025CCA8);
    EXPECT_EQ(count_calls(CD_ABORT), 1u);
    EXPECT_EQ(calls_to(SDK_PRINTF).back().a[0], 0x004AC838u);  // the refused abort is told
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(DriveRequestBlock::stop.get(ctx(), B), 0);
    EXPECT_EQ(ld<s32>(ctx(), ENDED), 1);
    // A stop of a failed read only resets it (the table's reset entry).
    DriveRequestBlock::state.set(ctx(), B, 9);
    run(func_0025C728, B);
    run(func_0025CCA8);
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(count_calls(CD_ABORT), 1u);
}

// The open's mode word is no caller's: whatever an earlier call left in $a2, the request gets 0.
TEST_F(DriveTest, TheOpenGivesTheRequestAModeOfZero) {
    g.files["host0:data"] = std::vector<u8>(16, 1);
    put_string(0x00500100, "host0:data");
    set_reg(ctx(), A2, 0x00123456);
    ASSERT_GE((s32)run(func_0025D440, 0x00500100u, 1u), 0);
    ASSERT_EQ(count_calls(FILE_OPEN), 1u);
    EXPECT_EQ(calls_to(FILE_OPEN)[0].a[0], 0x00500100u);
    EXPECT_EQ(calls_to(FILE_OPEN)[0].a[1], 1u);
    EXPECT_EQ(calls_to(FILE_OPEN)[0].a[2], 0u);
}

TEST_F(DriveTest, AFileServerReadSeeksReadsAndPollsItsDescriptor) {
    g.files["host0:data"] = std::vector<u8>(8192, 0x5A);
    s32 fd = (s32)run(func_0025D440, 0u, 1u);
    EXPECT_LT(fd, 0);  // a null name is no file
    EXPECT_EQ(calls_to(SDK_PRINTF).back().a[0], 0x004ACA50u);
    put_string(0x00500100, "host0:data");
    fd = (s32)run(func_0025D440, 0x00500100u, 1u);
    ASSERT_GE(fd, 0);
    run(func_0025C200);
    EXPECT_EQ(run(func_0025C418, B, (u32)fd, (u64)2, (u64)2048, BUFFER), 1u);
    g.ioctl_status = 1;
    run(func_0025CCA8);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(calls_to(FILE_SEEK)[0].a[1], 4096u);
    EXPECT_EQ(ld<u8>(ctx(), BUFFER + 2047), 0x5A);
    run(func_0025CCA8);
    EXPECT_EQ(state(), 2u);
    g.ioctl_status = 0;
    run(func_0025CCA8);
    EXPECT_EQ(state(), 3u);

    // A failing seek is kept as the error, and the read still goes out.
    run(func_0025C418, B, (u32)fd, (u64)0, (u64)2048, BUFFER);
    g.seek_fails = true;
    g.ioctl_status = 1;
    run(func_0025CCA8);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(DriveRequestBlock::error.get(ctx(), B), -5);
    EXPECT_EQ(count_calls(FILE_READ), 2u);
    // A failing status request fails the read.
    g.ioctl_result = -1;
    run(func_0025CCA8);
    EXPECT_EQ(state(), 9u);
    EXPECT_EQ(DriveRequestBlock::error.get(ctx(), B), -1);
}

TEST_F(DriveTest, TheFileServerWrappersChooseTheSeekAndPrintFailures) {
    run(func_0025D160, 1u);
    EXPECT_EQ(calls_to(SDK_PRINTF).back().a[0], 0x004AC9B8u);
    EXPECT_EQ((s32)run(func_0025D310, 99u, (u64)0, 0u), -9);
    EXPECT_EQ(calls_to(SDK_PRINTF).back().a[0], 0x004AC9F0u);
    EXPECT_EQ(calls_to(SDK_PRINTF).back().a[1], (u32)-9);
    run(func_0025D160, 0u);
    run(func_0025D310, 99u, (u64)0, 0u);
    EXPECT_EQ(calls_to(SDK_PRINTF).back().a[0], 0x004ACA10u);
    EXPECT_EQ(count_calls(FILE_SEEK), 1u);

    install_lock_callbacks();
    run(func_0025D1B0, 0x100u);
    EXPECT_EQ(ld<s32>(ctx(), 0x003FA5CC), 0);
    EXPECT_EQ(ld<s32>(ctx(), 0x003FA5FC), 0);
    run(func_0025D1B0, 1u);
    EXPECT_EQ(ld<s32>(ctx(), 0x003FA5FC), 1);
    EXPECT_EQ(calls_to(SDK_PRINTF).back().a[0], 0x004AC9D8u);
    g_calls.clear();
    run(func_0025D4A8, 99u);  // under lock kind 4 now
    EXPECT_EQ(count_calls(LOCK_CALLBACK), 1u);
    EXPECT_EQ(ld<s32>(ctx(), 0x0040C304), 0);

    // The drive command: refused silently while a pass holds the busy word.
    st<s32>(ctx(), BUSY, 1);
    EXPECT_EQ(run(func_0025D288, 7u), 0u);
    EXPECT_EQ(count_calls(CD_COMMAND), 0u);
    st<s32>(ctx(), BUSY, 0);
    g.cd_command = 0;
    g.cd_error = 19;
    EXPECT_EQ(run(func_0025D288, 7u), 19u);
    EXPECT_EQ(ld<s32>(ctx(), BUSY), 0);
}

TEST_F(DriveTest, WaitsFinishAReadAndLeaveAForeignBusyWordAlone) {
    run(func_0025C200);
    run(func_0025C328, B, 0u, 1u, BUFFER, MODE);
    g.cd_busy = 1;
    run(func_0025CCA8);
    run(func_0025C5F8, B);
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(ld<s32>(ctx(), BUSY), 0);

    // A wait that never takes the busy word still waits, but leaves the word to its owner.
    DriveRequestBlock::state.set(ctx(), B, 2);
    st<s32>(ctx(), BUSY, 1);
    run(func_0025C5F8, B);
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(ld<s32>(ctx(), BUSY), 1);
    st<s32>(ctx(), BUSY, 0);

    // A wait on a failed read only takes and gives back the busy word.
    DriveRequestBlock::state.set(ctx(), B, 9);
    run(func_0025C5F8, B);
    EXPECT_EQ(state(), 9u);

    // The completion query doubles the kind-1 answer.
    DriveRequestBlock::kind.set(ctx(), B, 1);
    g.cd_busy = 1;
    EXPECT_EQ(run(func_0025CFF0), 2u);
    DriveRequestBlock::kind.set(ctx(), B, 3);
    EXPECT_EQ(run(func_0025CFF0), 0u);

    // The switches keep the low byte, sign-extended.
    run(func_0025CE20, 0x101u);
    EXPECT_EQ(ld<s32>(ctx(), 0x003FA5C8), 1);
    run(func_0025CE20, 0xFFu);
    EXPECT_EQ(ld<s32>(ctx(), 0x003FA5C8), -1);
}

}  // namespace
