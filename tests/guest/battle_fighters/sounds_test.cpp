// The fighters' sounds: the random pick, plays on the banks with the source record, the held
// state sound, the banks' creation (and a failed allocation) and destruction.
#include "tests/guest/battle_fighters/fighter_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002E3E20);
GUEST_DECLARE_EU(func_002E3F80);
GUEST_DECLARE_EU(func_002E3F10);
GUEST_DECLARE_EU(func_002E4120);
GUEST_DECLARE_EU(func_002E4350);
GUEST_DECLARE_EU(func_002E44E0);
GUEST_DECLARE_EU(func_002E46B0);
GUEST_DECLARE_EU(func_002E48B0);
}  // namespace guest

namespace {

using namespace fighter_test;
using engine_test::calls_to;

constexpr u32 BATTLE_BANK = 0x007A0000, CAMERA = 0x007A1000;
u32 g_random;
u32 g_marked;  // func_001EEC00's answer

// Returns the raw value the test chose and logs the call, so a test can count draws as well as
// steer them; bringing the number into range is left to the routine under test.
void fake_random(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x00194460);
    ret(ctx, g_random);
}
void fake_mark(GuestContext* ctx, u32) {
    engine_test::record(ctx, 0x001EEC00);
    ret(ctx, g_marked);
}

class SoundsTest : public FighterTest {
protected:
    void SetUp() override {
        // The base fixture comes first, and the recorders are in place before build runs, so calls
        // made while the two fighters are constructed already land on them.
        FighterTest::SetUp();
        const u32 callees[] = {0x00157E90, 0x00157F30, 0x0015BBD0, 0x001B5E90, 0x001B62D0, 0x001EE8D0, 0x001EE950,
                               0x001EEED0, 0x002F5CE0, 0x002F5D00, 0x0031E480, 0x0031EB60, 0x002ACE80, 0x001EEDE0,
                               0x001B6550};
        for (u32 a : callees) recorder(a);
        fake(0x00194460, fake_random, "random");
        fake(0x001EEC00, fake_mark, "mark held sound");
        g_random = 0;
        g_marked = 0;
        build(F0);
        build(F1);
        sides();
        BattleState::sound_bank.set(ctx(), B, BATTLE_BANK);
        BattleState::camera.set(ctx(), B, CAMERA);
        // Both fighters start with 1.0 in these three factors, so a test that needs a zero sets it
        // itself, as the held-sound test does with +35272.
        for (u32 f : {F0, F1}) {
            st_f(ctx(), f + 35272, 1.0f);
            st_f(ctx(), f + 34796, 1.0f);
            st_f(ctx(), f + 35276, 1.0f);
        }
    }
    s32 pick(s16 a, s16 b, s16 c, s16 d) {
        // The casts sign-extend the 16-bit codes, so -1 and -2 reach the routine as negative
        // 32-bit arguments.
        return (s32)call(ctx(), func_002E3F80, 0, (s32)a, (s32)b, (s32)c, (s32)d);
    }
};

// The results match an index taken modulo the number of usable codes: with 5 and 7 usable, a
// random 3 gives index 1 and so 7. Codes 0, -2 and -3 are passed over, while -1 counts as a choice
// of silence. When nothing is usable the answer is 0 and no random number is drawn.
TEST_F(SoundsTest, TheRandomPickTakesSoundsAndSilenceOnly) {
    struct Case {
        s16 c[4];
        u32 random;
        s32 picked;
        size_t draws;
    } cases[] = {{{5, 0, -2, 7}, 0, 5, 1}, {{5, 0, -2, 7}, 3, 7, 1}, {{-1, 0, 0, 0}, 9, -1, 1},
                 {{0, -2, -3, 0}, 0, 0, 0}, {{27, -2, -2, -2}, 0xFFFFFFFF, 27, 1}};
    for (const Case& k : cases) {
        // The log is emptied for each case because the number of draws is checked per case.
        engine_test::g_calls.clear();
        g_random = k.random;
        EXPECT_EQ(pick(k.c[0], k.c[1], k.c[2], k.c[3]), k.picked);
        EXPECT_EQ(calls_to(0x00194460).size(), k.draws);
    }
    // A pick of silence plays nothing.
    EXPECT_EQ(call(ctx(), func_002E3F10, 0, F0, (u32)-1, 0u, 0u, 0u, 1u), 0u);
    EXPECT_TRUE(calls_to(0x001EE950).empty());
}

TEST_F(SoundsTest, PlaysOnTheBanksRecordTheirSource) {
    GuestContext* c = ctx();
    // Registering the recorder again with an answer of 0x55 lets the returned values below be
    // traced to the bank's play call.
    recorder(0x001EE950, 0x55);
    // No second bank: nothing, not even the ModeManager part's sound number.
    EXPECT_EQ(call(c, func_002E3E20, 0, F0, 12u, 0u, 0u, 0u), 0u);
    EXPECT_EQ(call(c, func_002E4120, 0, F0, 12u), 0u);
    EXPECT_TRUE(calls_to(0x00157F30).empty());
    // This pointer is all that changes before the same call is repeated, so the 0x55 that follows
    // depends on the second bank alone.
    Fighter::sound_bank2.set(c, F0, 0x007B0000);
    EXPECT_EQ(call(c, func_002E3E20, 0, F0, 12u, 0u, 0u, 0u), 0x55u);
    EXPECT_EQ(calls_to(0x00157F30)[0].a[1], 12u);
    EXPECT_EQ(calls_to(0x001EE950)[0].a[0], 0x007B0000u);
    // The battle's bank, with the source kept by the battle.
    EXPECT_EQ(call(c, func_002E3F10, 0, F0, 9u, 0u, 0u, 0u, 1u), 0x55u);
    // Index 1 is the second play in the log, after the one on the fighter's own bank.
    EXPECT_EQ(calls_to(0x001EE950)[1].a[0], BATTLE_BANK);
    EXPECT_EQ(BattleState::sound_number.get(c, B), 9u);  // the battle keeps the source
}

TEST_F(SoundsTest, TheStateSoundIsRefreshedOnlyInItsState) {
    GuestContext* c = ctx();
    Fighter::state.set(c, F0, 31);
    call(c, func_002E44E0, 0, F0, 12u);
    // Starting the sound stores the current state beside it, and the keep routine compares that
    // stored state with the fighter's state on each call.
    EXPECT_EQ(ld<s16>(c, F0 + 34680), 31);
    EXPECT_EQ(calls_to(0x001EE8D0).size(), 1u);
    // An answer of 1 means the held entry was still found, so the keep routine has no reason to
    // start the sound again.
    g_marked = 1;
    call(c, func_002E4350, 0, F0);  // same state: kept (the entry was marked)
    EXPECT_EQ(calls_to(0x001EEC00).size(), 1u);
    EXPECT_EQ(calls_to(0x001EEC00)[0].a[1], 12u);
    g_marked = 0;
    call(c, func_002E4350, 0, F0);  // nothing marked: started again
    // The first start came from func_002E44E0 and the second from the keep routine, after the mark
    // answered 0.
    EXPECT_EQ(calls_to(0x001EE8D0).size(), 2u);
    Fighter::state.set(c, F0, 2);
    call(c, func_002E4350, 0, F0);  // another state: dropped
    // -1 stands for no held state. The mark count stays at 2 below because the state is compared
    // before the bank is asked.
    EXPECT_EQ(ld<s16>(c, F0 + 34680), -1);
    EXPECT_EQ(calls_to(0x001EEC00).size(), 2u);
    // With no speed the keep refreshes nothing.
    Fighter::state.set(c, F0, 31);
    // The drop above left -1 here, so the state is put back by hand; otherwise the mismatch, not
    // the zero speed, would explain why nothing is refreshed.
    st<s16>(c, F0 + 34680, 31);
    st_f(c, F0 + 35272, 0.0f);
    call(c, func_002E4350, 0, F0);
    EXPECT_EQ(calls_to(0x001EEC00).size(), 2u);
}

TEST_F(SoundsTest, BanksAreCreatedForTheCharacterAndAFailedAllocationLeavesThemOut) {
    GuestContext* c = ctx();
    Fighter::mode_id.set(c, F0, 2);
    // The file names form a table of 4-byte pointers indexed by the mode id, so id 2 reads the
    // word at +8.
    st<u32>(c, 0x0048FBB0 + 8, 0x00490000);  // the first bank's file name
    recorder(0x0015BBD0, 0x00491000);
    st_f(c, 0x004B77D0, 0.8f);
    constexpr u32 VT = 0x004DD0B0;
    // The table's slots become recorders, which lets the test see the virtual call that tells each
    // bank its use.
    table(VT, 16);
    call(c, func_002E46B0, 0, F0);
    u32 first = Fighter::sound_bank.get(c, F0), second = Fighter::sound_bank2.get(c, F0);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(ld<u32>(c, first + 72), VT);
    EXPECT_FLOAT_EQ(ld_f(c, first + 144), 0.8f);
    auto uses = calls_to(slot_fn(VT, 12));
    // The count is asserted, not just expected, because the next two lines index the result. The
    // uses arrive in call order, 2 and then 1.
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0].a[1], 2u);
    EXPECT_EQ(uses[1].a[1], 1u);
    EXPECT_EQ(calls_to(0x001B62D0)[0].a[1], 0x00490000u);
    // No memory: the slot stays 0 and neither the slot nor the loader is reached.
    SetUp();
    st<u32>(c, 0x0048FBB0, 0x00490000);
    // The failure is switched on only after SetUp has rebuilt the fixture, and the table is
    // registered again so that a stray slot call would show up in the log.
    engine_test::g_heap_fails = true;
    table(VT, 16);
    call(c, func_002E46B0, 0, F0);
    EXPECT_EQ(Fighter::sound_bank.get(c, F0), 0u);
    EXPECT_TRUE(calls_to(slot_fn(VT, 12)).empty());
    EXPECT_TRUE(calls_to(0x001B62D0).empty());
}

TEST_F(SoundsTest, TheBaseDestructorReleasesByItsFlags) {
    constexpr u32 BANK = 0x007C0000;
    // Only the low 16 bits decide the release: 0x10000 has a zero low half, so the table is
    // written and the member at +76 destroyed but the storage kept, while 1 also releases it.
    for (u32 flags : {0x10000u, 1u}) {
        SetUp();
        call(ctx(), func_002E48B0, 0, BANK, flags);
        EXPECT_EQ(reg(ctx(), V0), BANK);
        EXPECT_EQ(ld<u32>(ctx(), BANK + 72), 0x004D19F0u);
        EXPECT_EQ(calls_to(0x00139F30)[0].a[0], BANK + 76);
        EXPECT_EQ(calls_to(0x001004B0).size(), flags == 1 ? 1u : 0u);
    }
}

}  // namespace
