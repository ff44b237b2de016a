// The fighter's state machine: requests and their encoding, the apply and the starts of both
// kinds, the follow-up rule, the rise of state 61 and the reset of the per-state fields.
#include "tests/guest/battle_fighters/fighter_test.h"

namespace guest {
GUEST_DECLARE2(func_002E3B00, 0x002E3B00, 0x002E81F0);
GUEST_DECLARE_EU(func_002E6040);
GUEST_DECLARE_EU(func_002E9710);
GUEST_DECLARE_EU(func_002E9940);
GUEST_DECLARE_EU(func_002E9980);
}  // namespace guest

namespace {

using namespace fighter_test;
using engine_test::calls_to;

constexpr u32 CONTROLLER = 0x00740000;

class StatesTest : public FighterTest {
protected:
    void SetUp() override {
        // Recorders are registered before build, and the controller is attached after it, so
        // construction cannot overwrite the pointer the apply later follows.
        FighterTest::SetUp();
        for (u32 a : {0x00158340u, 0x00159190u, 0x001E76F0u, 0x002FB330u, 0x002FB370u, 0x00317BC0u,
                      0x00318260u, 0x00318500u, 0x0031EA70u, 0x00147BA0u})
            recorder(a);
        build(F0);
        Fighter::controller.set(ctx(), F0, CONTROLLER);
    }
    // The script started last: its kind (1 plain) and code.
    std::pair<int, u32> started() {
        // The two script starters stand for the two kinds, 0 at 0x002FB330 and 1 at 0x002FB370.
        // Exactly one start may be in the log, so a test must empty the log or call SetUp before a
        // second start. With no start at all the expectation fails and {1, 0} is returned, without
        // indexing an empty list.
        auto k0 = calls_to(0x002FB330), k1 = calls_to(0x002FB370);
        EXPECT_EQ(k0.size() + k1.size(), 1u);
        if (!k0.empty()) return {0, k0[0].a[1]};
        return {1, k1.empty() ? 0u : k1[0].a[1]};
    }
};

// A plain request stores its code unchanged, so 40 stays 40 with flag 1. The other kind adds 1000
// and clears the flag, so 5 is stored as 1005, and the apply takes the 1000 off again to start
// script 5. The fighter's state keeps the encoded value in both cases.
TEST_F(StatesTest, RequestsStoreTheirEncodingAndTheApplyStartsTheirKind) {
    struct Case {
        GuestFunction request;
        u32 code, stored;
        u8 flag;
        int kind;
        u32 script;
    } cases[] = {{func_002E9DD0, 40, 40, 1, 1, 40}, {func_002E9D90, 5, 1005, 0, 0, 5}};
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        call(c, k.request, 0, F0, k.code);
        EXPECT_EQ(Fighter::requested_state.get(c, F0), k.stored);
        EXPECT_EQ(Fighter::request_plain.get(c, F0), k.flag);
        EXPECT_EQ(calls_to(0x00318260).size(), 1u);  // the reset ran
        EXPECT_EQ(Fighter::state.get(c, F0), 0u);    // not started yet
        call(c, func_002E9940, 0, F0);
        EXPECT_EQ(Fighter::state.get(c, F0), k.stored);
        EXPECT_EQ(started(), std::make_pair(k.kind, k.script));
        // Adding 0x40 turns the address of the kind 0 starter into that of kind 1, so one line
        // checks the script object for either kind.
        EXPECT_EQ(calls_to(0x002FB330 + (k.kind ? 0x40 : 0))[0].a[0], F0 + 34464);
        // 0xFFFF marks that no request is pending, which is what makes the second apply below do
        // nothing.
        EXPECT_EQ(Fighter::requested_state.get(c, F0), 0xFFFF);
        EXPECT_EQ(ld<u8>(c, CONTROLLER + 20), 1);
        EXPECT_EQ(calls_to(slot_fn(Fighter::vt_part, 232)).size(), 1u);
        EXPECT_EQ(calls_to(0x00158340)[0].a[0], F0 + 128);
        // Nothing pending: the apply does nothing.
        engine_test::g_calls.clear();
        call(c, func_002E9940, 0, F0);
        EXPECT_TRUE(engine_test::g_calls.empty());
    }
}

// Here 1005 is not decoded: although the plain flag is 0, func_002E97E0 starts it as kind 1 with
// the full 1005 as script. func_002E9710 takes a bare code instead, stores 7 as 1007 and starts
// script 7 as kind 0.
TEST_F(StatesTest, TheStartOfAStoredValueWithoutTheKeepFlagIsPlain) {
    GuestContext* c = ctx();
    Fighter::request_plain.set(c, F0, 0);
    call(c, func_002E97E0, 0, F0, 1005u, 0u);
    EXPECT_EQ(Fighter::state.get(c, F0), 1005u);
    EXPECT_EQ(started(), std::make_pair(1, 1005u));
    // started() accepts a single start in the log, so the fixture is rebuilt between the two
    // routines.
    SetUp();
    call(ctx(), func_002E9710, 0, F0, 7u, 0u);
    EXPECT_EQ(Fighter::state.get(ctx(), F0), 1007u);
    EXPECT_EQ(started(), std::make_pair(0, 7u));
}

// States 17, 14 and 11 each lead to the next number, and the other cases fall back to 9. The whole
// stored value is compared, so 1017 is not treated as 17. The follow-up is requested as a plain
// state whichever kind came before.
TEST_F(StatesTest, TheFollowUpRule) {
    struct Case {
        u32 state, next;
    } cases[] = {{17, 18}, {14, 15}, {11, 12}, {12, 9}, {1017, 9}, {0, 9}};
    for (const Case& k : cases) {
        Fighter::state.set(ctx(), F0, k.state);
        call(ctx(), func_002E6040, 0, F0);
        EXPECT_EQ(Fighter::requested_state.get(ctx(), F0), k.next) << k.state;
        EXPECT_EQ(Fighter::request_plain.get(ctx(), F0), 1);
    }
}

// States 12 and 9 keep their state value of 5, while the others take over the 8 waiting in
// next_state_value. 1012 counts as one of the others because the encoded state is compared as it
// stands. The old 5 is saved in all four cases.
TEST_F(StatesTest, TheResetGivesThePerStateDefaults) {
    struct Case {
        u32 state;
        s32 kept;  // +34720 after the reset
    } cases[] = {{12, 5}, {9, 5}, {13, 8}, {1012, 8}};
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        Fighter::state.set(c, F0, k.state);
        Fighter::state_value.set(c, F0, 5);
        Fighter::next_state_value.set(c, F0, 8);
        st<s16>(c, F0 + 35100, 3);
        st<s16>(c, F0 + 35108, -1);
        st<s32>(c, F0 + 35112, 99);
        // The 0x55 pattern matches none of the bytes expected below, so each of those checks
        // proves that the reset wrote the byte.
        for (u32 i = 34992; i < 35031; ++i) st<u8>(c, F0 + i, 0x55);
        // The reset finds the battle through this global pointer, so it must be set for the shade
        // target to change from 0.25 to 1.0.
        st<u32>(c, battle_state_ptr, B);
        BattleState::shade_target.set(c, B, 0.25f);
        call(c, func_002E9980, 0, F0);
        EXPECT_EQ(Fighter::state_value.get(c, F0), k.kept) << k.state;
        EXPECT_EQ(Fighter::saved_state_value.get(c, F0), 5);
        EXPECT_EQ(ld<s16>(c, F0 + 35100), 19);
        EXPECT_EQ(ld<s32>(c, F0 + 35104), 0);
        EXPECT_EQ(ld<s16>(c, F0 + 35108), 21);
        EXPECT_EQ(ld<s32>(c, F0 + 35112), 0);
        EXPECT_EQ(ld<u8>(c, F0 + 34992), 1);
        EXPECT_EQ(ld<u8>(c, F0 + 34994), 0);
        for (u32 i = 35008; i <= 35028; ++i) EXPECT_EQ(ld<u8>(c, F0 + i), 0) << i;
        EXPECT_EQ(ld<u8>(c, F0 + 35029), 0xFF);
        EXPECT_FLOAT_EQ(ld_f(c, F0 + 34692), -1.0f);
        EXPECT_FLOAT_EQ(ld_f(c, F0 + 35096), 0.1f);
        EXPECT_FLOAT_EQ(ld_f(c, F0 + 35276), 1.0f);
        EXPECT_EQ(ld<u16>(c, F0 + 34816), 0xFFFF);
        EXPECT_EQ(ld<u8>(c, F0 + 35120), 1);
        EXPECT_FLOAT_EQ(BattleState::shade_target.get(c, B), 1.0f);  // the battle's shade request
        EXPECT_EQ(calls_to(0x00147BA0).size(), 4u);
        EXPECT_EQ(calls_to(0x0031EA70)[0].a[0], F0 + 34736);
    }
}

TEST_F(StatesTest, StateSixtyOneRisesFromThePlacement) {
    GuestContext* c = ctx();
    st_f(c, 0x004B40D8, -12.0f);
    // Offset 35376 is the fighter's own transform, and the word 52 bytes into it is moved by the
    // constant set above: 3.0 plus -12.0 gives -9.0.
    st_f(c, F0 + 35376 + 52, 3.0f);
    st_f(c, F0 + 35092, 4.0f);
    call(c, func_002E3B00, 0, F0);
    // State 61 is only requested here; starting it is left to a later apply.
    EXPECT_EQ(Fighter::requested_state.get(c, F0), 61);
    EXPECT_FLOAT_EQ(ld_f(c, F0 + 35376 + 52), -9.0f);
    EXPECT_EQ(calls_to(0x00159190)[0].a[1], 1130u);
    EXPECT_EQ(ld<u8>(c, F0 + 2240), 1);
    EXPECT_EQ(ld<u8>(c, F0 + 35088), 0);
    // Reading the float as an integer demands all bits zero, so a negative zero would fail.
    EXPECT_EQ(ld<u32>(c, F0 + 35092), 0u);
}

}  // namespace
