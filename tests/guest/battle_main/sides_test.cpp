// Battle sides and the fighters attached to them, fighter creation, the pose records and the
// effect set's teardown, each with the battle's guards against missing objects.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002EC7E0);
GUEST_DECLARE_EU(func_002EC3A0);
GUEST_DECLARE_EU(func_002F5480);
GUEST_DECLARE_EU(func_002F55F0);
GUEST_DECLARE_EU(func_002F19C0);
GUEST_DECLARE_EU(func_002F1910);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

// The objects sit 0x1000 bytes apart, less than the 35520 bytes of a whole Fighter, so a test that
// used fields past the first 0x1000 bytes of A would write into A2.
constexpr u32 S = 0x00650000;                    // a fresh side
constexpr u32 A = 0x00651000, A2 = 0x00652000;   // objects to attach
constexpr u32 EARLIER = 0x00653000;              // a child the side had before

using SidesTest = BattleTest;

// The steps share one set of objects and build on each other: create, attach, refused attach,
// detach, detach when empty, attach again and release. Moving a step changes what the later ones
// start from.
TEST_F(SidesTest, AttachLinksUnderTheSideAndDetachUndoesIt) {
    GuestContext* c = ctx();
    EXPECT_EQ(call(c, func_002EC7E0, 0, S), S);
    // 0xFFFF is the value for "no index"; 0 would be a real one. A detached fighter's slot gets
    // the same value further down.
    EXPECT_EQ(BattleSide::index.get(c, S), 0xFFFFu);
    EXPECT_EQ(ClockNode::speed.get(c, S), 1.0f);
    // The side starts with a child already in its list, so the attach has to append: the side's
    // child must stay EARLIER and the new object must turn up as EARLIER's next.
    ClockNode::child.set(c, S, EARLIER);
    ClockNode::parent.set(c, EARLIER, S);
    // Any value other than 1.0 does here; it shows that the attach resets the speed instead of
    // finding it right by chance.
    ClockNode::speed.set(c, A, 3.0f);
    ClockNode::next.set(c, A, 0x1234);  // the link leaves the object's own next alone
    call(c, func_002EC590, 0, S, A);
    EXPECT_EQ(BattleSide::slot.get(c, S), A);
    EXPECT_EQ(ClockNode::child.get(c, S), EARLIER);
    EXPECT_EQ(ClockNode::next.get(c, EARLIER), A);
    EXPECT_EQ(ClockNode::parent.get(c, A), S);
    EXPECT_EQ(FighterBase::side.get(c, A), S);
    EXPECT_EQ(FighterBase::slot.get(c, A), 0u);
    EXPECT_EQ(ClockNode::speed.get(c, A), 1.0f);
    EXPECT_EQ(ClockNode::next.get(c, A), 0x1234u);
    ASSERT_EQ(calls_to(0x00141AD0).size(), 1u);
    EXPECT_EQ(calls_to(0x00141AD0)[0].a[0], A);

    // A side has one slot: a second attach is refused and changes nothing.
    call(c, func_002EC590, 0, S, A2);
    EXPECT_EQ(BattleSide::slot.get(c, S), A);
    EXPECT_EQ(FighterBase::side.get(c, A2), 0u);
    EXPECT_EQ(ClockNode::parent.get(c, A2), 0u);
    EXPECT_EQ(calls_to(0x00141AD0).size(), 1u);

    // With the made-up next of 0x1234 gone, A is the true end of the list, and EARLIER's next must
    // be 0 once A has been taken out.
    ClockNode::next.set(c, A, 0);
    call(c, func_002EC620, 0, S);
    EXPECT_EQ(BattleSide::slot.get(c, S), 0u);
    EXPECT_EQ(ClockNode::child.get(c, S), EARLIER);
    EXPECT_EQ(ClockNode::next.get(c, EARLIER), 0u);
    EXPECT_EQ(ClockNode::parent.get(c, A), 0u);
    EXPECT_EQ(FighterBase::side.get(c, A), 0u);
    EXPECT_EQ(FighterBase::slot.get(c, A), 0xFFFFu);
    call(c, func_002EC620, 0, S);  // an empty side: nothing to do
    EXPECT_EQ(ClockNode::child.get(c, S), EARLIER);

    // Release takes the side out of its parent's list after its fighter.
    call(c, func_002EC590, 0, S, A);
    // The list becomes ROOT -> FIRST -> S -> 0x00656000. With S in the middle, the release has to
    // find FIRST as its predecessor and hand it S's next. The last address is just a link value;
    // no node is built there.
    constexpr u32 ROOT = 0x00654000, FIRST = 0x00655000;
    ClockNode::child.set(c, ROOT, FIRST);
    ClockNode::next.set(c, FIRST, S);
    ClockNode::next.set(c, S, 0x00656000);
    ClockNode::parent.set(c, S, ROOT);
    call(c, func_002EC6C0, 0, S);
    EXPECT_EQ(ClockNode::next.get(c, FIRST), 0x00656000u);
    EXPECT_EQ(ClockNode::parent.get(c, S), 0u);
    EXPECT_EQ(ClockNode::next.get(c, S), 0u);
    EXPECT_EQ(BattleSide::slot.get(c, S), 0u);
    EXPECT_EQ(FighterBase::slot.get(c, A), 0xFFFFu);
}

// The look-ups are checked in both directions: from a side to its fighter, from a fighter back to
// its side, and from each side to the opposite one.
TEST_F(SidesTest, SideAccessorsReachFighterAndOtherSide) {
    GuestContext* c = ctx();
    EXPECT_EQ(call(c, func_002EC550, 0, side(0), 0u), F0);
    EXPECT_EQ(call(c, func_002EC550, 0, side(1), 0u), F1);
    EXPECT_EQ(call(c, func_002EC980, 0, F1), side(1));
    EXPECT_EQ(call(c, func_002EC3A0, 0, side(0)), side(1));
    EXPECT_EQ(call(c, func_002EC3A0, 0, side(1)), side(0));
    BattleSide::slot.set(c, side(1), 0);
    // A side whose slot is empty answers 0, so callers have to be ready for a null fighter.
    EXPECT_EQ(call(c, func_002EC550, 0, side(1), 0u), 0u);
}

TEST_F(SidesTest, FighterCreationSkipsEmptyEntriesAndAttachesToTheNamedSide) {
    GuestContext* c = ctx();
    u32 entries = B + BattleState::match + MatchRecord::side_entries;
    // The fixture leaves F0 and F1 attached, and a side refuses a second fighter, so both slots
    // must be emptied before the new fighter can be attached.
    for (u32 i = 0; i < 2; ++i) BattleSide::slot.set(c, side(i), 0);
    SideSetup::character.set(c, entries, SideSetup::no_character);
    SideSetup::character.set(c, entries + SideSetup::size, 12);
    // Entry 1 names side 0 on purpose. Since the entry's position and its side differ, attaching
    // by position would put the fighter on side 1 and fail the check below.
    SideSetup::side.set(c, entries + SideSetup::size, 0);
    SideSetup::controller_kind.set(c, entries + SideSetup::size, 2);
    // The controller the factory answers gets its fighter through its slot +160.
    engine_test::EngineTest::recorder(0x002FF580, C1);
    // The answer 0 means that creation is not finished yet, so the caller has to call again. One
    // call passes over the empty entry 0 and still makes the fighter of entry 1.
    EXPECT_EQ(call(c, func_002F5480, 0, B), 0u);
    u32 f = ld<u32>(c, B + 972);
    ASSERT_NE(f, 0u);
    EXPECT_EQ(BattleState::next_fighter.get(c, B), 1u);
    EXPECT_EQ(BattleSide::slot.get(c, side(0)), f) << "attached where its entry says";
    EXPECT_EQ(calls_to(0x002EAF30)[0].a[0], f);
    EXPECT_EQ(calls_to(0x002EAC90)[0].a[1], 12u);
    EXPECT_EQ(ld<u32>(c, B + 980), C1);
    EXPECT_EQ(calls_to(slot_fn(CONTROLLER_VT, FighterController::slot_attach))[0].a[1], f);
    // Setting the counter to 2 by hand reaches the finished state without making a second fighter;
    // the answer then changes to 1.
    BattleState::next_fighter.set(c, B, 2);
    EXPECT_EQ(call(c, func_002F5480, 0, B), 1u) << "both made";
}

using SidesDeathTest = SidesTest;

// Each EXPECT_EXIT runs its call in a child process, so the first exit doesn't end the test and
// the second call starts from the same battle state. The failing heap has to be set before both.
// The text is matched against what the child writes to stderr.
TEST_F(SidesDeathTest, MissingMemoryForTheFighterOrTheClashEventEndsTheBattle) {
    engine_test::g_heap_fails = true;
    EXPECT_EXIT(call(ctx(), func_002F5480, 0, B), ::testing::ExitedWithCode(1), "no memory for a 35520-byte Fighter");
    EXPECT_EXIT(call(ctx(), func_002F55F0, 0, B), ::testing::ExitedWithCode(1), "no memory for the 1936-byte clash event");
}

// A record holds the sixteen floats of the matrix at +0, the entry key as a half-word at +64, the
// pose value at +68 and the flag byte at +72. The test saves into REC, changes both sides, then
// restores from it.
TEST_F(SidesTest, PoseRecordsSaveAndRestoreWithOrWithoutTheirObjects) {
    GuestContext* c = ctx();
    constexpr u32 REC = 0x00660000, M = 0x00661000, ENTRY = 0x00662000, POSE = 0x00663000;
    Fighter::transform.set(c, F0, M);
    for (u32 i = 0; i < 16; ++i) st_f(c, M + 4 * i, (f32)i);
    Fighter::entry_key.set(c, F0, 9);
    Fighter::entry_object.set(c, F0, ENTRY);
    Fighter::pose_object.set(c, F0, POSE);
    PoseObject::value.set(c, POSE, 2.5f);
    PoseObject::flag.set(c, POSE, 1);
    struct Case {
        u16 entry_half;
        f32 saved;
    } cases[] = {{1, 2.5f}, {0, 0.0f}};
    // The order of the cases matters: the last one leaves the half-word at ENTRY + 16 at 0, and
    // the restore below depends on that to leave the pose value alone.
    for (const Case& k : cases) {
        st<u16>(c, ENTRY + 16, k.entry_half);
        call(c, func_002F19C0, 0, REC, F0);
        EXPECT_EQ(matrix(REC), matrix(M));
        EXPECT_EQ(ld<u16>(c, REC + 64), 9u);
        // The half-word at ENTRY + 16 decides whether the value is saved: 1 stores the pose's 2.5,
        // 0 stores 0.0. The key and the flag are saved in both cases.
        EXPECT_EQ(ld_f(c, REC + 68), k.saved);
        EXPECT_EQ(ld<u8>(c, REC + 72), 1u);
    }
    // Restore: the key re-selected after it was cleared, value only while the entry half is set.
    st_f(c, REC + 68, 7.0f);
    // The record now differs from the live objects (7.0 against 2.5, flag 0 against 1, and a
    // matrix about to be zeroed), so each field shows whether the restore wrote it.
    st<u8>(c, REC + 72, 0);
    for (u32 i = 0; i < 16; ++i) st_f(c, M + 4 * i, 0.0f);
    call(c, func_002F1910, 0, REC, F0);
    EXPECT_EQ(ld_f(c, M + 60), 15.0f);
    // The restore clears the key and passes the saved 9 to the call at 0x002EA0A0. That call is
    // only recorded here, so the cleared 0xFFFF is what remains.
    EXPECT_EQ(Fighter::entry_key.get(c, F0), 0xFFFFu);
    EXPECT_EQ(calls_to(0x002EA0A0)[0].a[1], 9u);
    EXPECT_EQ(PoseObject::value.get(c, POSE), 2.5f) << "entry half 0: value left alone";
    EXPECT_EQ(PoseObject::flag.get(c, POSE), 0u);
    EXPECT_EQ(calls_to(0x002E9F80).size(), 1u);
    // A fighter without its +900 object is restored without writing through address 0.
    Fighter::pose_object.set(c, F0, 0);
    // With the flag at 1 in the record, a write through the null pose pointer would leave a 1 at
    // the field's offset from address 0, which the check below reads.
    st<u8>(c, REC + 72, 1);
    call(c, func_002F1910, 0, REC, F0);
    EXPECT_EQ(ld<u8>(c, PoseObject::flag.addr(0)), 0u);
    EXPECT_EQ(calls_to(0x002E9F80).size(), 2u);
}

TEST_F(SidesTest, EffectSetTeardownSkipsModelsNeverBuilt) {
    GuestContext* c = ctx();
    constexpr u32 MODEL = 0x00670000, PART = 0x00671000, TEXTURE = 0x00672000;
    // All six buffers get distinct non-zero addresses, so each of them must be freed and the count
    // of frees must be 6, whichever models exist.
    for (u32 k = 0; k < 6; ++k) st<u32>(c, BattleState::effect_buffer.addr(B) + 4 * k, 0x00680000 + 16 * k);
    st<u32>(c, BattleState::effect_model.addr(B) + 4, MODEL);  // only model 1 was built
    st<u32>(c, MODEL, PART);
    st<u32>(c, MODEL + 12, OBJECT_VT);
    st<u32>(c, BattleState::effect_texture.addr(B) + 4, TEXTURE);
    st<u32>(c, TEXTURE + 60, OBJECT_VT);
    call(c, func_002F7490, 0, B);
    // Models 0 and 2 are null, so just one clean-up may run, with the first word of model 1 as its
    // argument.
    ASSERT_EQ(calls_to(0x001CA990).size(), 1u);
    EXPECT_EQ(calls_to(0x001CA990)[0].a[0], PART);
    EXPECT_EQ(calls_to(0x00100430).size(), 6u);
    // Model and texture are both deleted through slot 8 of their vtable, whose pointer lies at +12
    // in the model and at +60 in the texture. The model goes first.
    auto deletes = calls_to(slot_fn(OBJECT_VT, 8));
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(deletes[0].a[0], MODEL);
    EXPECT_EQ(deletes[1].a[0], TEXTURE);
    // The teardown clears the pointers as well, including those that were null already, so the
    // battle keeps no address of a freed object.
    for (u32 m = 0; m < 3; ++m) EXPECT_EQ(ld<u32>(c, BattleState::effect_model.addr(B) + 4 * m), 0u);
    for (u32 k = 0; k < 6; ++k) EXPECT_EQ(ld<u32>(c, BattleState::effect_buffer.addr(B) + 4 * k), 0u);
}

}  // namespace
