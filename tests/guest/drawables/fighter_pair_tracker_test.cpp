// The fighter pair tracker's reset and clear.
#include "tests/guest/drawables/drawables_fixture.h"

namespace {

using namespace guest;
using namespace drawables_test;

// Gives each fighter a record area of its own: 0x00100000 >> 20 is 1, so fighter a's records start
// at 0x00301000 and fighter b's at 0x00302000, 288 bytes apart.
void record(GuestContext* ctx, u32) { ret(ctx, 0x00300000 + 0x1000 * (arg<0>(ctx) >> 20) + 288 * arg<1>(ctx)); }
// Writes a different number to each of its three outputs, so the test can tell which tracker field
// each one ends up in. It also checks that the first vector comes in with 1 as its fourth
// component.
void compute(GuestContext* ctx, u32) {
    note("compute");
    EXPECT_EQ(ld_f(ctx, arg<1>(ctx) + 12), 1.0f);
    st_f(ctx, arg<1>(ctx), 3.0f);
    st_f(ctx, arg<2>(ctx) + 4, 4.0f);
    st_f(ctx, arg<3>(ctx), 5.0f);
}

TEST_F(DrawablesTest, PairTrackerResetAndClear) {
    install({recorder(0x002E9F80, "transform"), {0x00151560, 4, record, "record"}, {0x00302470, 4, compute, "compute"}});
    const u32 t = mem(160), a = 0x00100000, b = 0x00200000;
    st<u16>(ctx(), a + 1024, 2);
    st<u16>(ctx(), b + 1024, 1);
    st_f(ctx(), 0x00301000 + 576 + 112, 7.0f);  // fighter a's record 2
    st_f(ctx(), 0x00302000 + 288 + 112, 8.0f);  // fighter b's record 1
    FighterPairTracker::first.set(ctx(), t, a);
    FighterPairTracker::second.set(ctx(), t, b);
    FighterPairTracker::countdown.set(ctx(), t, 4.0f);
    FighterPairTracker::flag.set(ctx(), t, 1);
    run(0x00302FE0, t);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"transform 100000", "transform 200000", "compute"}));
    EXPECT_EQ(ld_f(ctx(), t + 96), 7.0f);
    EXPECT_EQ(ld_f(ctx(), t + 128), 8.0f);
    EXPECT_EQ(ld_f(ctx(), t + 16), 3.0f);
    EXPECT_EQ(ld_f(ctx(), t + 36), 4.0f);
    EXPECT_EQ(FighterPairTracker::result.get(ctx(), t), 5.0f);
    EXPECT_EQ(FighterPairTracker::countdown.get(ctx(), t), 0.0f);
    EXPECT_EQ(FighterPairTracker::flag.get(ctx(), t), 0);
    // The clear empties the first fighter. A reset without one only zeroes the countdown: nothing
    // is called, and the 9 in the result stays.
    run(0x003030C0, t);
    EXPECT_EQ(FighterPairTracker::first.get(ctx(), t), 0u);
    g_calls.clear();
    FighterPairTracker::countdown.set(ctx(), t, 4.0f);
    FighterPairTracker::result.set(ctx(), t, 9.0f);
    run(0x00302FE0, t);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(FighterPairTracker::countdown.get(ctx(), t), 0.0f);
    EXPECT_EQ(FighterPairTracker::result.get(ctx(), t), 9.0f);
}

// The entry at the clearing of the local vectors: steps 4 to 7 with the tracker in $a0 on the
// caller's 112-byte frame, which it closes; the fighters are not asked again.
TEST_F(DrawablesTest, PairTrackerResetEntryComputesOnTheCallersFrame) {
    // No record fake is installed and no fighter is set, because this entry starts after both have
    // been used.
    install({recorder(0x002E9F80, "transform"), {0x00302470, 4, compute, "compute"}});
    const u32 t = mem(160);
    FighterPairTracker::countdown.set(ctx(), t, 4.0f);
    u32 sp = reg(ctx(), SP);
    // Opens the frame that the skipped prologue would have opened. The entry gives the 112 bytes
    // back, so $sp must end at its old value.
    set_reg(ctx(), SP, sp - 112);
    call_ptr(ctx(), 0x00303070, 0x00100008u, t);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"compute"}));
    EXPECT_EQ(ld_f(ctx(), t + 16), 3.0f);
    EXPECT_EQ(FighterPairTracker::result.get(ctx(), t), 5.0f);
    EXPECT_EQ(FighterPairTracker::countdown.get(ctx(), t), 0.0f);
    EXPECT_EQ(reg(ctx(), SP), sp);
}

}  // namespace
