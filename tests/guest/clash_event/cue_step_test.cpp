// The cue step: side order, line starts and ends, cue codes to sound effects, and a side's line end.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_001BF270);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;
using engine_test::g_calls;

constexpr u32 E = 0x00600000, REC = 0x00601000, ELS = 0x00602000, CUT = 0x00603000, BANKS = 0x00604000;
constexpr u32 F0 = 0x00700000, F1 = 0x00710000, OWN_BANK = 0x00605000, LINES = 0x00607000;
constexpr u32 DUE = 0x0019C7B0, PLAY = 0x001B76E0, SYS = 0x00608000, M = 0x00609000, BANK_START = 0x001C7100,
              SOUND = 0x001B5FF0;
s32 g_due[2];

class CueStepTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {BANK_START, SOUND}) recorder(a);
        recorder(PLAY, (u32)-1);  // the stream manager has no free channel
        recorder(0x00139590, SYS);
        st<u32>(ctx(), SYS + 20, M);
        fake(DUE, [](GuestContext* c, u32) {
            engine_test::record(c, DUE);
            ret(c, (u32)g_due[(arg<0>(c) - ELS) / 32]);
        }, "due");
        g_due[0] = g_due[1] = -1;
        GuestContext* c = ctx();
        // The voice line tables: character 9 has line 307, character 4 line 367.
        st<u32>(c, 0x004FFA18, LINES);
        st<s32>(c, 0x004FFA20, 10);
        st<s32>(c, LINES + 8 * 9, 1);
        st<u32>(c, LINES + 8 * 9 + 4, LINES + 0x100);
        st<u16>(c, LINES + 0x100, 307);
        st<u16>(c, LINES + 0x102, 0x909);
        st<s32>(c, LINES + 8 * 4, 1);
        st<u32>(c, LINES + 8 * 4 + 4, LINES + 0x110);
        st<u16>(c, LINES + 0x110, 367);
        st<u16>(c, LINES + 0x112, 0x904);
        for (u32 k = 0; k < 3; ++k) st<s32>(c, clash_stream_slot(E, k), -1);
        st<u32>(c, E + 124, REC);
        st<u32>(c, REC, ELS);
        st<u32>(c, REC + 64, 2);
        st<u32>(c, E + 80, CUT);
        st_f(c, CUT + 112, 10.0f);
        st<u32>(c, E + 204, 0x00606000);
        st<u32>(c, E + 208, OWN_BANK);
        st<u32>(c, E + 216, BANKS);
        st<u32>(c, E + 280, F0);
        st<u32>(c, E + 284, F1);
        st<u16>(c, F0 + 1046, 4);
        st<u16>(c, F1 + 1046, 9);
        st<u32>(c, F0 + 34672, 0x00720000);
        st<u32>(c, F0 + 34676, 0x00730000);
        st<u32>(c, F1 + 34672, 0x00740000);
        for (u32 s = 0; s < 2; ++s) {
            st<u32>(c, E + 1840 + 4 * s, 362);
            st_f(c, E + 1848 + 4 * s, -1.0f);
        }
    }
    void run(u32 current) {
        st<u32>(ctx(), E + 412, current);
        g_calls.clear();
        call(ctx(), func_001BF270, 0, E, E);
    }
};

TEST_F(CueStepTest, LinesStartInSideOrderFromTheRecordDueNow) {
    GuestContext* c = ctx();
    g_due[0] = 300;  // slot 0: value 300, line 307 (animated)
    g_due[1] = 360;  // slot 1: value 360, line 367 (no animation)
    run(1);          // slot 0 belongs to side 1, slot 1 to side 0
    auto due = calls_to(DUE);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].a[1], 300u);
    EXPECT_EQ(due[0].a[2], 399u);
    EXPECT_FLOAT_EQ(c->fpr[12], 20.0f);
    EXPECT_EQ(ld<u32>(c, E + 1836), 0x909u);
    EXPECT_EQ(ld<u32>(c, E + 1832), 0x904u);
    EXPECT_EQ(ld<u32>(c, E + 1844), 307u);
    EXPECT_EQ(ld<u32>(c, E + 1840), 367u);
    auto play = calls_to(PLAY);  // started, then asked again since no channel took them
    ASSERT_EQ(play.size(), 4u);
    EXPECT_EQ(play[0].a[1], 0x909u);  // side 1's line first
    EXPECT_EQ(play[1].a[1], 0x904u);
    auto bank = calls_to(BANK_START);  // only line 307 has a body animation: entry 160 of side 1's bank
    ASSERT_EQ(bank.size(), 1u);
    EXPECT_EQ(bank[0].a[0], BANKS + 48);
    EXPECT_EQ(bank[0].a[1], 160u);
    EXPECT_FLOAT_EQ(ld_f(c, E + 1852), -1.0f);
}

TEST_F(CueStepTest, LineEndsByTimerAndReplaysAMissingHandle) {
    GuestContext* c = ctx();
    st<u32>(c, E + 1832, 0x905);
    st_f(c, E + 1848, 20.0f);  // due exactly now
    st<u32>(c, E + 1836, 0x906);
    st_f(c, E + 1852, 20.5f);
    st<s32>(c, clash_stream_slot(E, 2) + 12, 0x906);
    run(0);
    // Side 0's line ended: its channel resumed, its fields cleared; side 1's plays on.
    EXPECT_EQ(ld<u32>(c, E + 1832), 0u);
    EXPECT_EQ(ld<s32>(c, clash_stream_slot(E, 1) + 8), 3);
    EXPECT_EQ(ld<u32>(c, E + 1836), 0x906u);
    EXPECT_FLOAT_EQ(ld_f(c, E + 1852), 20.5f);
    auto play = calls_to(PLAY);  // side 0's channel lacks its handle, side 1's has it
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(play[0].a[1], 0x905u);
}

TEST_F(CueStepTest, CueCodesAreConsumedAndRouted) {
    struct Case {
        u16 code;
        u32 bank, sound;  // bank 0: no sound
    };
    const Case cases[] = {
        {5, OWN_BANK, 5}, {105, 0x00720000, 5}, {299, 0x00730000, 99}, {400, 0, 0}, {0, 0, 0},
    };
    GuestContext* c = ctx();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        st<u16>(c, ELS + 4, k.code);
        run(0);
        EXPECT_EQ(ld<u16>(c, ELS + 4), 0u);
        auto sounds = calls_to(SOUND);
        ASSERT_EQ(sounds.size(), k.bank != 0 ? 1u : 0u);
        if (k.bank == 0) continue;
        EXPECT_EQ(sounds[0].a[0], k.bank);
        EXPECT_EQ(sounds[0].a[1], k.sound);
        EXPECT_EQ(sounds[0].a[2], 127u);
        EXPECT_EQ(sounds[0].a[3], 64u);
    }
    // A line-end code ends the side's line only when it is that line.
    st<u32>(c, E + 1832, 0x905);
    st<s32>(c, clash_stream_slot(E, 1) + 12, 0x905);
    st<u32>(c, E + 1840, 370);
    st<u16>(c, ELS + 4, 362);
    run(0);
    EXPECT_EQ(ld<u32>(c, E + 1840), 370u);
    st<u16>(c, ELS + 4, 363);
    run(0);
    EXPECT_EQ(ld<u32>(c, E + 1840), 362u);
    EXPECT_EQ(ld<u32>(c, E + 1832), 0u);
    // No fighter: consumed, nothing played.
    st<u32>(c, E + 280, 0);
    st<u16>(c, ELS + 4, 5);
    run(0);
    EXPECT_EQ(ld<u16>(c, ELS + 4), 0u);
    EXPECT_TRUE(calls_to(SOUND).empty());
}

TEST_F(CueStepTest, NoRecordSetOrNoCurrentSideDoesNothing) {
    GuestContext* c = ctx();
    st<u32>(c, E + 1832, 0x905);
    st_f(c, E + 1848, 0.0f);
    st<u16>(c, ELS + 4, 5);
    run(3);  // no current side: skipped
    EXPECT_TRUE(g_calls.empty());
    st<u32>(c, E + 124, 0);
    run(0);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(ld<u16>(c, ELS + 4), 5u);
}

}  // namespace
