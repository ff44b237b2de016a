// Clash-event hooks and revival: auto-mash cadence and buttons, the counter switch and the
// decision thresholds, revival marks.
#include <vector>

#include "port/hooks.h"
#include "port/training.h"
#include "tests/port/port_test.h"

namespace {

using namespace port_test;

constexpr u32 PAD_TASK = 0x00640000;
constexpr u32 CONTROLLER = 0x00650000;
// The hooks choose their behaviour by the caller's return address in $ra. Both values lie inside
// the range that auto-mash serves, but EVENT_RA is the counter question's caller and is left
// unmashed.
constexpr u32 EVENT_RA = 0x001BC2C4, MASH_RA = 0x001BA000;
constexpr u32 BATTLE = 0x00600000;

u32 g_random;
u32 g_random_calls;
void fake_system_field28(GuestContext* ctx, u32) {
    guest::set_reg(ctx, V0, PAD_TASK);
    // Spoils $a0, as a real call may, so that the check in mash_read proves that the hook puts the
    // controller back.
    guest::set_reg(ctx, A0, 0xBAD);
}
void fake_random(GuestContext* ctx, u32) {
    ++g_random_calls;
    guest::set_reg(ctx, V0, g_random);
}

class ClashTest : public PortTest {
protected:
    void SetUp() override {
        PortTest::SetUp();
        h.add(0x00138DE0, fake_system_field28, "system_field28");
        h.add(0x00194460, fake_random, "random");
        g_random_calls = 0;
    }
    u32 word_address(u16 port) { return PAD_TASK + 68 + 228 * port; }
    // A clash input read by the controller of the given port; returns the button word it sees.
    u16 mash_read(u32 ra, u16 port, u16 held = 0) {
        put16(CONTROLLER + 24, port);
        // Ports 0 and 1 have button words 228 bytes apart, at PAD_TASK + 68 and + 296. Other ports
        // have none here, so nothing is written for them and the helper answers 0.
        if (port <= 1) put16(word_address(port), held);
        guest::set_reg(ctx, RA, ra);
        guest::set_reg(ctx, A0, CONTROLLER);
        novaburst_mash_hook(ctx);
        EXPECT_EQ(guest::reg(ctx, A0), CONTROLLER);
        return port <= 1 ? get16(word_address(port)) : 0;
    }
    u32 counter_decision(u32 ra, u32 random) {
        g_random = random;
        guest::set_reg(ctx, RA, ra);
        novaburst_counter_hook(ctx);
        return guest::reg(ctx, V0);
    }
};

TEST_F(ClashTest, AutoMashPressesEveryThirdBlankCyclingTheFaceButtons) {
    setenv("KVORAN_AUTOMASH", "1", 1);
    std::vector<u16> presses;
    testing::internal::CaptureStderr();
    // A press falls in blanks 0, 3, 6 and so on to 27, which makes ten. The second read rewrites
    // the word first, so it shows that the hook gives the same press again within a blank and adds
    // it to the held buttons.
    for (int blank = 0; blank < 30; ++blank) {
        g_fake.vblank = 1000 + blank;
        u16 w = mash_read(MASH_RA, 0);
        if (w) presses.push_back(w);
        EXPECT_EQ(mash_read(MASH_RA + 0x40, 0, 0x0001), w | 0x0001) << "second read in blank " << blank;
    }
    ASSERT_EQ(presses.size(), 10u);
    const u16 cycle[4] = {0x2000, 0x8000, 0x1000, 0x4000};  // CIRCLE, SQUARE, TRIANGLE, CROSS
    for (size_t i = 0; i < presses.size(); ++i) EXPECT_EQ(presses[i], cycle[i % 4]) << "press " << i;

    g_fake.vblank = 1027 + 60;  // 60 blanks after the last press: the same clash
    mash_read(MASH_RA, 0);
    g_fake.vblank += 61;  // more than 60: a new one
    mash_read(MASH_RA, 0);
    std::string log = testing::internal::GetCapturedStderr();
    // The logged address is MASH_RA - 8: a MIPS call sits eight bytes before its return address,
    // with the delay slot between.
    const std::string line = "port 1: auto-mash for the Novaburst event at 001B9FF8";
    size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    size_t second = log.find(line, first + 1);
    ASSERT_NE(second, std::string::npos) << log;
    EXPECT_EQ(log.find(line, second + 1), std::string::npos) << log;
}

TEST_F(ClashTest, AutoMashLeavesOtherPortsCallersAndTheCounterQuestion) {
    setenv("KVORAN_AUTOMASH", "1", 1);
    EXPECT_EQ(mash_read(MASH_RA, 2), 0);  // no pad: nothing read or written
    EXPECT_EQ(mash_read(0x001C0400, 1), 0);  // the range's end is outside it
    // Four bytes below the first address served, 0x001B9F00, which the check two lines down finds
    // inside.
    EXPECT_EQ(mash_read(0x001B9EFC, 1), 0);
    EXPECT_EQ(mash_read(EVENT_RA, 1, 0x4000), 0x4000);  // counter on: the answer stays
    EXPECT_NE(mash_read(0x001B9F00, 1), 0);

    port_state_reset();
    setenv("KVORAN_AUTOMASH", "0", 1);
    EXPECT_EQ(mash_read(MASH_RA, 0), 0);
}

TEST_F(ClashTest, CounterOffClearsThePlayersFaceButtonsAndTheComputersChance) {
    setenv("KVORAN_NOVACOUNTER", "0", 1);
    setenv("KVORAN_AUTOMASH", "1", 1);
    // The face buttons are bits 0x1000 to 0x8000, so 0xF0F9 becomes 0x00F9 and no press is added.
    EXPECT_EQ(mash_read(EVENT_RA, 0, 0xF0F9), 0x00F9);
    EXPECT_EQ(mash_read(EVENT_RA, 2, 0xF0F9), 0);
    EXPECT_EQ(counter_decision(EVENT_RA, 3), 0u);
    // The computer's answer is forced to 0 before a random number is drawn.
    EXPECT_EQ(g_random_calls, 0u);
    EXPECT_EQ(counter_decision(0x00300000, 3), 2u);  // elsewhere the decision stands
    EXPECT_EQ(g_random_calls, 1u);
}

TEST_F(ClashTest, CounterDecisionThresholds) {
    struct Case {
        u32 random, decision;
    } cases[] = {{0, 2}, {5, 2}, {105, 2}, {6, 1}, {67, 1}, {167, 1}, {68, 0}, {168, 0}, {99, 0}, {0xFFFFFFFF, 0}};
    // The number is taken modulo 100: 0 to 5 give 2, 6 to 67 give 1, the rest 0. So 105 counts as
    // 5 and 168 as 68. 0xFFFFFFFF must be taken as unsigned, giving 95 and decision 0; as -1 it
    // would fall below 6.
    for (const Case& c : cases) EXPECT_EQ(counter_decision(EVENT_RA, c.random), c.decision) << c.random;
    EXPECT_EQ(guest::reg(ctx, RA), 0u);
}

TEST_F(ClashTest, RevivalOffMakesKnockOutsFinal) {
    constexpr u32 A = 0x00700000, B = 0x00720000;
    put32(BATTLE + 968, A);
    put32(BATTLE + 972, B);
    // With revival off, a fighter whose value here is zero or less gets the mark byte at + 34828;
    // 0.5 stays unmarked.
    putf(A + 34736, 0.0f);
    putf(B + 34736, 0.5f);
    guest::set_reg(ctx, A0, BATTLE);
    // Revival on (the default): the game's revival decides, nothing is marked.
    revival_hook(ctx);
    EXPECT_EQ(get8(A + 34828), 0);
    EXPECT_EQ(get8(B + 34828), 0);

    port_state_reset();
    setenv("KVORAN_REVIVAL", "0", 1);
    revival_hook(ctx);
    EXPECT_EQ(get8(A + 34828), 1);
    EXPECT_EQ(get8(B + 34828), 0);
    putf(B + 34736, -3.0f);
    // An empty fighter slot is skipped: A still holds 0.0, yet its cleared mark stays 0, while B
    // at -3.0 is marked.
    put32(BATTLE + 968, 0);
    put8(A + 34828, 0);
    revival_hook(ctx);
    EXPECT_EQ(get8(A + 34828), 0);
    EXPECT_EQ(get8(B + 34828), 1);
}

}  // namespace
