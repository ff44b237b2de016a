// The fighter's set-up, resets, start poll and release, and the state-class tests.
#include "tests/guest/battle_fighters/fighter_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002EA6C0);
GUEST_DECLARE_EU(func_002EA820);
GUEST_DECLARE_EU(func_002EAC90);
GUEST_DECLARE_EU(func_002EACD0);
GUEST_DECLARE_EU(func_002EB8C0);
GUEST_DECLARE2(func_002EBA40, 0x002EBA40, 0x002F0230);
GUEST_DECLARE_EU(func_002EBAC0);
GUEST_DECLARE_EU(func_002EBB10);
GUEST_DECLARE_JP(func_002F0350);
}  // namespace guest

namespace {

using namespace fighter_test;
using engine_test::calls_to;
using engine_test::g_calls;

constexpr u32 BANK0 = 0x00770000, BANK1 = 0x00771000, BANK_VT = 0x00772000;

class LifeTest : public FighterTest {
protected:
    // Builds both fighters but does not call sides(), so no battle is in place. A test that needs
    // one sets it up itself, as the state reset test does.
    void SetUp() override {
        FighterTest::SetUp();
        const u32 callees[] = {0x001B60C0, 0x001E50B0, 0x001E6470, 0x001E6520, 0x001E7110, 0x001E79E0,
                               0x001E7D30, 0x001E8720, 0x002B2FE0, 0x002B3040, 0x002E46B0, 0x002FB3D0,
                               0x00317B00, 0x00317BC0, 0x00317E90, 0x00318260, 0x003187C0, 0x00318500,
                               0x0031EA70, 0x00147BA0};
        for (u32 a : callees) recorder(a);
        table(BANK_VT, 16);
        build(F0);
        build(F1);
    }
    // Gives the first fighter two banks that share one recorded class table. The table pointer
    // sits at +72 of a bank, so a deletion through slot +8 shows up in the call log with the bank
    // as its first argument.
    void banks() {
        Fighter::sound_bank.set(ctx(), F0, BANK0);
        Fighter::sound_bank2.set(ctx(), F0, BANK1);
        st<u32>(ctx(), BANK0 + 72, BANK_VT);
        st<u32>(ctx(), BANK1 + 72, BANK_VT);
    }
};

TEST_F(LifeTest, SetUpAndFullResetGiveTheStartingValues) {
    GuestContext* c = ctx();
    call(c, func_002EAC90, 0, F0, 0x10007u);
    // The argument 0x10007 has a bit set above its low 16. It must arrive as 7, which proves that
    // the upper half is dropped on the way to the callee.
    EXPECT_EQ(calls_to(0x003187C0)[0].a[1], 7u);
    EXPECT_EQ(ld<u8>(c, F0 + 1058), 1);
    EXPECT_EQ(Fighter::reset_marker.get(c, F0), 1);
    EXPECT_EQ(Fighter::start_done.get(c, F0), 0);
    EXPECT_EQ(vec(F0 + Fighter::colour), (std::vector<f32>{0.6f, 0.6f, 0.6f, 1.0f}));
    EXPECT_EQ(Fighter::requested_state.get(c, F0), 0);  // the state reset asks for state 0
    // The members keep their own tables.
    EXPECT_EQ(ld<u32>(c, F0 + 34560), 0x004CAEB0u);
    EXPECT_EQ(calls_to(0x002B3040).size(), 1u);
}

TEST_F(LifeTest, TheStateResetTakesTheHeightFromTheStageOnlyInABattle) {
    GuestContext* c = ctx();
    constexpr u32 STAGE = 0x00780000;
    // SetUp runs again for each case because the exact call order checked at the end needs a fresh
    // log, and the second case must not inherit the first one's height.
    for (bool battle : {false, true}) {
        SetUp();
        // 9.0 is a marker: it has to survive when there is no battle to supply a stage.
        st_f(c, F0 + 35376 + 52, 9.0f);
        if (battle) {
            sides();
            BattleState::stage.set(c, B, STAGE);
            st<u16>(c, STAGE + 464, 3);
            // The stage's number 3 picks a row of 12 bytes, and the height is the signed halfword
            // at +6 of it: 0x004B45F0 + 36 + 6 = 0x004B461A. A negative value shows that it is
            // sign-extended before it becomes the float -40.0.
            st<s16>(c, 0x004B45F0 + 12 * 3 + 6, -40);
        }
        call(c, func_002EA820, 0, F0);
        EXPECT_FLOAT_EQ(ld_f(c, F0 + 35376 + 52), battle ? -40.0f : 9.0f);
        EXPECT_EQ(ld<u16>(c, F0 + 34680), 0xFFFF);
        EXPECT_EQ(Fighter::request_plain.get(c, F0), 1);
        // Twice in a row, after the ModeSlots' reset.
        std::vector<u32> order;
        // Only these three callees are kept from the log, so the check fixes their relative order
        // and ignores whatever else the reset calls in between.
        for (const auto& k : g_calls)
            if (k.address == 0x00317E90 || k.address == 0x00317BC0 || k.address == 0x00317B00) order.push_back(k.address);
        EXPECT_EQ(order, (std::vector<u32>{0x00317E90, 0x00317BC0, 0x00317BC0, 0x00317B00}));
    }
}

TEST_F(LifeTest, TheStartPollWaitsForEveryLoadAndStartsOnce) {
    GuestContext* c = ctx();
    banks();
    // Both kinds of load answer busy for the first poll, which must then return 1 and start
    // nothing.
    recorder(0x001E79E0, 1);
    recorder(0x001B60C0, 1);
    EXPECT_EQ(call(c, func_002EA6C0, 0, F0), 1u);
    EXPECT_EQ(calls_to(0x001B60C0).size(), 2u);  // the banks run even when the mode is busy
    EXPECT_TRUE(calls_to(0x002FB3D0).empty());
    // Registering the same addresses again replaces their answer, so the next poll finds
    // everything loaded. The log is kept, and the single start counted below therefore covers both
    // polls.
    recorder(0x001E79E0, 0);
    recorder(0x001B60C0, 0);
    st<u32>(c, F0 + 1144, 0x00790000);
    EXPECT_EQ(call(c, func_002EA6C0, 0, F0), 0u);
    EXPECT_EQ(calls_to(0x002FB3D0).size(), 1u);
    EXPECT_EQ(calls_to(0x002FB3D0)[0].a[1], 0x00790000u);
    EXPECT_EQ(Fighter::start_done.get(c, F0), 1);
    EXPECT_EQ(Fighter::requested_state.get(c, F0), 0);
    EXPECT_TRUE(calls_to(0x001E8720).empty());  // no GameMode
    // With the start done, a further poll returns 0 at once. The log is emptied first so that even
    // one call to a load check would be noticed.
    g_calls.clear();
    EXPECT_EQ(call(c, func_002EA6C0, 0, F0), 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifeTest, TheReleaseDeletesTheBanksOnce) {
    GuestContext* c = ctx();
    banks();
    // Set beforehand so that the 0 expected after the release is a change and not the value the
    // field already had.
    Fighter::reset_marker.set(c, F0, 1);
    call(c, func_002EACD0, 0, F0);
    auto deletes = calls_to(slot_fn(BANK_VT, 8));
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(deletes[0].a[0], BANK0);
    EXPECT_EQ(deletes[0].a[1], 1u);
    EXPECT_EQ(Fighter::sound_bank.get(c, F0), 0u);
    EXPECT_EQ(Fighter::reset_marker.get(c, F0), 0);
    auto lets_go = calls_to(slot_fn(Fighter::vt_part, 144));
    ASSERT_EQ(lets_go.size(), 2u);
    EXPECT_EQ(lets_go[0].a[1], F0 + 34576);
    EXPECT_EQ(lets_go[1].a[1], F0 + 34528);
    // The log still holds the first release, so a count of 2 means that the second one deleted no
    // bank. The cleared bank pointers are what prevents a double deletion.
    call(c, func_002EACD0, 0, F0);
    EXPECT_EQ(calls_to(slot_fn(BANK_VT, 8)).size(), 2u);
    EXPECT_EQ(calls_to(0x001E6470).size(), 2u);
}

TEST_F(LifeTest, StateClasses) {
    GuestContext* c = ctx();
    constexpr u32 WORD = F0 + 34704;
    // The tables: 9 .. 19 answer 1 for odd codes, 8 .. 19 for codes above 15.
    for (u32 k = 0; k < 11; ++k) st<u32>(c, 0x004B7250 + 4 * k, (k + 9) % 2 ? 0x002EBAF0 : 0x002EBAF8);
    // The entries are jump targets inside the tested function, indexed by the code minus the
    // table's first code. Code 16 is entry 8 here, the first to answer 1; in the table above it is
    // entry 7 and answers 0.
    for (u32 k = 0; k < 12; ++k) st<u32>(c, 0x004B7280 + 4 * k, k + 8 > 15 ? 0x002EBB40 : 0x002EBB44);
    // Each column after the code is the answer of one test function. The codes -3 and 1042 lie
    // outside both tables: 1042 is 0x412, whose low byte is 18, a code the second table accepts,
    // so its 0 shows that the whole word is compared.
    struct Case {
        s32 code;
        u32 guard_less, reaction, tabled_a, tabled_b, throws;
    } cases[] = {
        {21, 0, 0, 0, 0, 1},   {42, 1, 1, 0, 0, 0}, {48, 1, 1, 0, 0, 0},  {56, 1, 1, 0, 0, 0}, {53, 0, 0, 0, 0, 0},
        {31, 0, 1, 0, 0, 0},   {50, 0, 1, 0, 0, 0}, {9, 0, 0, 1, 0, 0},   {8, 0, 0, 0, 0, 0},  {17, 0, 0, 1, 1, 0},
        {16, 0, 0, 0, 1, 0},   {-3, 0, 0, 0, 0, 0}, {1042, 0, 0, 0, 0, 0}, {20, 0, 0, 0, 0, 1},
    };
    for (const Case& k : cases) {
        st<s32>(c, WORD, k.code);
        EXPECT_EQ(call(c, func_002EBA40, 0, WORD), k.guard_less) << k.code;
        EXPECT_EQ(call(c, func_002EB900, 0, WORD), k.reaction) << k.code;
        EXPECT_EQ(call(c, func_002EBAC0, 0, WORD), k.tabled_a) << k.code;
        EXPECT_EQ(call(c, func_002EBB10, 0, WORD), k.tabled_b) << k.code;
        EXPECT_EQ(call(c, func_002EB8C0, 0, WORD), k.throws) << k.code;
    }
    // The Japanese program's empty state: the whole word is 0.
    g_release_index = 1;
    // The value 0x80000000 has a zero low half, so a test that read only part of the word would
    // wrongly call it empty.
    for (u32 word : {0u, 1u, 0x80000000u, 1000u}) {
        st<u32>(c, WORD, word);
        EXPECT_EQ(call(c, func_002F0350, 0, WORD), word == 0 ? 1u : 0u) << word;
    }
    // The release index is a global that outlives this test, so it goes back to the value the
    // other tests expect.
    g_release_index = 0;
}

}  // namespace
