// The Fighter's small operations: the opponent, matrices out by value, the position history,
// the frozen test, and the this-adjusting entries of its secondary tables.
#include "tests/guest/battle_fighters/fighter_test.h"

namespace guest {
GUEST_DECLARE2(func_002EAF00, 0x002EAF00, 0x002EF6F0);
GUEST_DECLARE_EU(func_002EBB90);
GUEST_DECLARE_EU(func_002EBC40);
GUEST_DECLARE_EU(func_002EBC50);
GUEST_DECLARE_EU(func_002EBD30);
GUEST_DECLARE_EU(func_002EBDF0);
GUEST_DECLARE2(func_002EC120, 0x002EC120, 0x002F0920);
GUEST_DECLARE2(func_002EC140, 0x002EC140, 0x002F0940);
GUEST_DECLARE2(func_002EC1C0, 0x002EC1C0, 0x002F09C0);
GUEST_DECLARE2(func_002EC220, 0x002EC220, 0x002F0A40);
GUEST_DECLARE_EU(func_002EC230);
}  // namespace guest

namespace {

using namespace fighter_test;
using engine_test::calls_to;

class OperationsTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        build(F0);
        build(F1);
    }
};

TEST_F(OperationsTest, TheOpponentIsTheFighterOfTheOtherSide) {
    GuestContext* c = ctx();
    // The two sides lie one after the other in the battle state, so the second is found by adding
    // the size of one.
    u32 s0 = B + BattleState::sides, s1 = s0 + BattleSide::size;
    BattleSide::index.set(c, s0, 0);
    BattleSide::index.set(c, s1, 1);
    st<u32>(c, battle_state_ptr, B);
    FighterBase::side.set(c, F0, s0);
    FighterBase::side.set(c, F1, s1);
    // The fighter's own slot is filled as well, so a lookup that picked the wrong side would
    // return F0 and fail.
    BattleSide::slot.set(c, s0, F0);
    // An empty slot on the other side is a valid case: the result is then 0, which callers have to
    // expect.
    for (u32 held : {F1, 0u}) {
        BattleSide::slot.set(c, s1, held);
        EXPECT_EQ(call(c, func_002EAF00, 0, F0), held);
    }
}

TEST_F(OperationsTest, MatricesAndThePositionHistory) {
    GuestContext* c = ctx();
    u32 t = Fighter::transform.get(c, F0);
    // Sixteen different values make any swapped or missed element visible. The translation row
    // becomes 13, 14, 15, 16.
    for (u32 i = 0; i < 16; ++i) st_f(c, t + 4 * i, (f32)(i + 1));
    constexpr u32 OUT = 0x00720000;
    // A matrix returned by value takes the address of the result as the first argument, which
    // moves the fighter to the second.
    call(c, func_002EBB90, 0, OUT, F0);
    EXPECT_EQ(matrix(OUT), matrix(t));
    EXPECT_EQ(calls_to(0x002AC130).back().a[0], OUT);
    // The first call stores the current position at +64; the second writes the movement since then
    // to +80. Nothing has moved yet, so the result is zero, with the last component set to 1.0 and
    // not to the difference 16 - 16.
    call(c, func_002EBC40, 0, F0);
    call(c, func_002EBC50, 0, F0);
    EXPECT_EQ(vec(F0 + 80), (std::vector<f32>{0, 0, 0, 1.0f}));
    // Moves x from 13 to 20 and z from 15 to 10, which gives 7 and -5. The position at +64 must
    // stay as it was, because computing the movement does not store the new position.
    st_f(c, t + 48, 20.0f);
    st_f(c, t + 56, 10.0f);
    call(c, func_002EBC50, 0, F0);
    EXPECT_EQ(vec(F0 + 80), (std::vector<f32>{7.0f, 0, -5.0f, 1.0f}));
    EXPECT_EQ(vec(F0 + 64), (std::vector<f32>{13.0f, 14.0f, 15.0f, 16.0f}));
    // A record matrix of the ModeManager part.
    constexpr u32 REC = 0x00730000;
    recorder(0x00151560, REC);
    // The record's matrix starts at +64 and holds values unlike the transform's, so a copy from
    // the wrong source cannot pass.
    for (u32 i = 0; i < 16; ++i) st_f(c, REC + 64 + 4 * i, (f32)(i * 2));
    st<u16>(c, F0 + 1024, 3);
    call(c, func_002EBD30, 0, OUT, F0);
    EXPECT_EQ(matrix(OUT), matrix(REC + 64));
    EXPECT_EQ(calls_to(0x00151560)[0].a[0], F0 + 128);
    EXPECT_EQ(calls_to(0x00151560)[0].a[1], 3u);
}

// The result is the inverse of the answer's low byte: 0x100 has a zero low byte and counts as 0,
// giving 1, while 0xFF gives 0.
TEST_F(OperationsTest, TheFrozenTestReadsTheLowByteOnly) {
    struct Case {
        u32 answer, result;
    } cases[] = {{0, 1}, {0x100, 1}, {1, 0}, {0xFF, 0}};
    for (const Case& k : cases) {
        recorder(slot_fn(Fighter::vt_root, 32), k.answer);
        EXPECT_EQ(call(ctx(), func_002EBDF0, 0, F0), k.result) << k.answer;
        // The slot must receive the address of the part at +35440, not that of the fighter, since
        // the table belongs to that part.
        EXPECT_EQ(calls_to(slot_fn(Fighter::vt_root, 32)).back().a[0], F0 + 35440);
    }
}

TEST_F(OperationsTest, AdjustingEntriesReachTheFighterFromEachPart) {
    // Each entry is called with the address of a part. From +35440 it has to go back 35312 bytes
    // to reach the part at +128 that the target expects.
    struct Case {
        GuestFunction entry;
        u32 a0, target, target_a0;
    } cases[] = {
        {func_002EC230, F0 + 128, 0x003188D0, F0 + 128},   // through func_002EBE60, onto the part
        {func_002EC140, F0 + 35440, 0x003188D0, F0 + 128},  // from the RootObject, adjustment 0
        {func_002EC120, F0 + 35440, 0x001C0FA0, F0 + 128},
    };
    for (const Case& k : cases) {
        for (u32 a : {0x003188D0u, 0x001C0FA0u}) recorder(a);
        // Emptied for each case, because two of them share a target and each must show exactly one
        // call.
        engine_test::g_calls.clear();
        call(ctx(), k.entry, 0, k.a0, 77u);
        ASSERT_EQ(calls_to(k.target).size(), 1u) << std::hex << k.target;
        EXPECT_EQ(calls_to(k.target)[0].a[0], k.target_a0);
        EXPECT_EQ(calls_to(k.target)[0].a[1], 77u);  // the other arguments as they were
    }
    // The gauge reset through the ModeManager part's table clears the Fighter's gauge entries.
    call(ctx(), func_002EC1C0, 0, F0 + 128);
    EXPECT_EQ(calls_to(0x0031E460).size(), 3u);
    EXPECT_EQ(calls_to(0x0031E460)[0].a[0], F0 + Fighter::gauge);
    // The ModeManager part's operation on its object reaches the Fighter's own fields.
    constexpr u32 O = 0x00790000;
    call(ctx(), func_002EC220, 0, F0 + 128, O);
    // One write lands in the object passed in and the other in the fighter. The second is right
    // only if the entry takes 128 off the part's address before using the fighter's offsets.
    EXPECT_EQ(ld<u8>(ctx(), O + 529), 1);
    EXPECT_EQ(ld<u8>(ctx(), F0 + 34800), 1);
}

}  // namespace
