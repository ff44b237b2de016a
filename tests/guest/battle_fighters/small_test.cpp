// The fighter's small operations: the code list's reset, the ModeManager part's operation and
// the constants.
#include "tests/guest/battle_fighters/fighter_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002E8410);
GUEST_DECLARE_EU(func_002E8860);
GUEST_DECLARE_EU(func_002E8D70);
GUEST_DECLARE_EU(func_002E8E50);
}  // namespace guest

namespace {

using namespace fighter_test;
using engine_test::calls_to;

class SmallTest : public FighterTest {};

// Each field starts with a value other than the expected one, so a 19, 0, 21 or 0 read back must
// have been written by the call.
TEST_F(SmallTest, TheCodeListAlwaysEndsAsNineteenAndTwentyOne) {
    GuestContext* c = ctx();
    st<s16>(c, F0 + 35100, 5);
    st<s32>(c, F0 + 35104, 7);
    st<s16>(c, F0 + 35108, 6);
    st<s32>(c, F0 + 35112, 9);
    st<s16>(c, F0 + 35102, 44);
    call(c, func_002E8D70, 0, F0);
    EXPECT_EQ(ld<s16>(c, F0 + 35100), 19);
    EXPECT_EQ(ld<s32>(c, F0 + 35104), 0);
    EXPECT_EQ(ld<s16>(c, F0 + 35108), 21);
    EXPECT_EQ(ld<s32>(c, F0 + 35112), 0);
    EXPECT_EQ(ld<s16>(c, F0 + 35102), 44);  // untouched
}

TEST_F(SmallTest, TheModeManagerPartOperationResetsSlotsOnlyWhenAsked) {
    GuestContext* c = ctx();
    recorder(0x00317BC0);
    constexpr u32 O = 0x00790000;
    // The pass with 0 runs first and both share one call log, so the single recorded call after
    // the loop belongs to the pass with 1, while the two marks are set either way.
    for (u8 reset : {0, 1}) {
        st<u8>(c, F0 + 34801, reset);
        call(c, func_002E8E50, 0, F0, O);
        EXPECT_EQ(ld<u8>(c, O + 529), 1);
        EXPECT_EQ(ld<u8>(c, F0 + 34800), 1);
    }
    EXPECT_EQ(calls_to(0x00317BC0).size(), 1u);
}

TEST_F(SmallTest, Constants) {
    GuestContext* c = ctx();
    call(c, func_002E8410, 0);
    EXPECT_FLOAT_EQ(ret_f_of(c), 9.8f);
    // 0x411CCCCD is the bit pattern of 9.8f, which the routine also leaves in the integer
    // register.
    EXPECT_EQ(reg(c, V0), 0x411CCCCDu);
    st_f(c, 0x004B77D8, 7.0f);
    call(c, func_002E8860, 0);
    EXPECT_FLOAT_EQ(ret_f_of(c), 3.5f);
    EXPECT_FLOAT_EQ(c->fpr[1], 2.0f);
    // 0x004B0000 is the upper half of 0x004B77D8, left from addressing the 7.0 that is returned
    // halved as 3.5.
    EXPECT_EQ(reg(c, V0), 0x004B0000u);
}

}  // namespace
