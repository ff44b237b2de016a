// The Fighter's construction and destruction: its parts' tables stage by stage, the adjustment
// word, the members' start values, and what the deleting destructor's flags destroy and release.
#include "tests/guest/battle_fighters/fighter_test.h"

namespace {

using namespace fighter_test;
using engine_test::calls_to;

class WorkAreaTest : public FighterTest {};

// The constructor runs over memory filled with a pattern, so each zero checked afterwards must
// have been written by it, and a word still holding the pattern shows what it leaves alone.
TEST_F(WorkAreaTest, ConstructionLeavesTheFighterStageAndItsMembers) {
    GuestContext* c = ctx();
    for (u32 a = F0; a < F0 + Fighter::size; a += 4) st<u32>(c, a, 0xDEADBEEF);
    build(F0);
    EXPECT_EQ(reg(c, V0), F0);
    // Both transform pointers lead to the same storage inside the fighter, so the part and the
    // fighter share one placement.
    EXPECT_EQ(Fighter::transform.get(c, F0), F0 + 35376);
    EXPECT_EQ(Fighter::part_transform.get(c, F0), F0 + 35376);
    EXPECT_EQ(Fighter::root_object.get(c, F0), F0 + 35440);
    struct Word {
        u32 offset, value;
    } words[] = {{12, 0x004DD1C0},    {404, 0x004DD204},   {560, 0x004DD24C},   {888, 0x004DD26C},
                 {35456, 0x004DD348}, {34480, 0x004DD310}, {35460, 0},          {34560, 0x004CAEB0},
                 {35132, 0x004DD1B0}, {35172, 0x004DD010}, {35284, 0x004DD090}, {34672, 0},
                 {34676, 0},          {34700, 0},          {34704, 0},          {34720, 0},
                 {34724, 0},          {34728, 0},          {34732, 0}};
    // The word at 35456 is the table of the root object, which begins at 35440. The 0 at 35460 is
    // its displacement, zero because the root sits in its usual place inside the fighter.
    for (const Word& w : words) EXPECT_EQ(ld<u32>(c, F0 + w.offset), w.value) << w.offset;
    EXPECT_EQ(Fighter::reset_marker.get(c, F0), 0);
    EXPECT_EQ(Fighter::start_done.get(c, F0), 0);
    EXPECT_EQ(Fighter::code_34816.get(c, F0), 0xFFFF);
    EXPECT_EQ(Fighter::stats_enabled.get(c, F0), 0);
    for (u32 v : {34496u, 34512u, 34640u, 34656u, 35040u, 35072u, 35216u, 35344u, 35360u, 34384u + 32, 34384u + 48})
        EXPECT_EQ(vec(F0 + v), (std::vector<f32>{0, 0, 0, 1.0f})) << v;
    EXPECT_EQ(ld<u32>(c, F0 + 34384), 0u);
    EXPECT_EQ(ld<u32>(c, F0 + 34736), 0xDEADBEEF);  // the gauge record waits for the set-up
    // The parts' constructors, on their own storage.
    EXPECT_EQ(calls_to(0x003194A0).size(), 11u);
    EXPECT_EQ(calls_to(0x003194A0).back().a[0], F0 + 4176 + 640 * 10);
    // The size is asserted because elements 24 and 25 are read next. Their addresses are 768 bytes
    // apart, and 11216 + 24 * 768 = 29648, so this run follows the 640-byte parts directly; it
    // ends at 31184, where the first array begins.
    ASSERT_EQ(calls_to(0x003192D0).size(), 26u);
    EXPECT_EQ(calls_to(0x003192D0)[24].a[0], F0 + 29648);
    EXPECT_EQ(calls_to(0x003192D0)[25].a[0], F0 + 30416);
    auto arrays = calls_to(0x001023D0);
    ASSERT_EQ(arrays.size(), 2u);
    EXPECT_EQ(arrays[0].a[0], F0 + 31184);
    EXPECT_EQ(arrays[0].a[1], 0x00319250u);
    EXPECT_EQ(arrays[0].a[2], 0x002EB860u);
    EXPECT_EQ(arrays[1].a[0], F0 + 34576);
    EXPECT_EQ(calls_to(0x001E7F50)[0].a[0], F0 + 128);
    EXPECT_EQ(calls_to(0x002FB3F0)[0].a[0], F0 + 34464);
    EXPECT_EQ(calls_to(0x00141AA0)[0].a[0], F0 + 35440);
}

TEST_F(WorkAreaTest, WithoutTheInChargeFlagTheVirtualBasesAreLeftToTheCaller) {
    GuestContext* c = ctx();
    st<u32>(c, F0 + 44, 0x1234);
    st<u32>(c, F0 + 1040, 0x5678);
    // The pointer has to be set before the build, because without the flag the constructor uses
    // the root it finds here and does not construct one.
    Fighter::root_object.set(c, F0, F1 + 35440);  // the caller's RootObject
    build(F0, 0x10000);                          // only the low 16 bits count
    // These two words belong to the virtual bases, so finding them unchanged shows that the
    // constructor left those bases alone.
    EXPECT_EQ(ld<u32>(c, F0 + 44), 0x1234u);
    EXPECT_EQ(ld<u32>(c, F0 + 1040), 0x5678u);
    EXPECT_TRUE(calls_to(0x00141AA0).empty());
    EXPECT_TRUE(calls_to(0x002AC130).empty());
    EXPECT_EQ(ld<u32>(c, F1 + 35456), 0x004DD348u);
    // The displacement is the distance of the root from its usual place: F1 + 35440 is expected
    // but F0 + 35440 would be normal, which the code stores as F0 - F1.
    EXPECT_EQ(ld<s32>(c, F1 + 35460), (s32)(F0 - F1));  // the Fighter's RootObject is elsewhere
}

// The root is destroyed whenever the full flag word is nonzero, but the storage is released only
// when its low 16 bits are positive as a signed number. So 0x10000 has a low half of 0 and 0xFFFF
// reads as -1, and both destroy the root without releasing anything.
TEST_F(WorkAreaTest, TheDestructorsFlagsDestroyTheRootAndReleaseTheStorage) {
    struct Case {
        u32 flags;
        size_t root_destroyed, released;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {0x10000, 1, 0}, {0xFFFF, 1, 0}};
    for (const Case& k : cases) {
        // Every case destroys the fighter, so each one needs a fresh fixture and a new build, and
        // the counts below then start from nothing.
        SetUp();
        build(F0);
        st<u32>(ctx(), F0 + 4, 0);
        call(ctx(), func_002EBED0, 0, F0, k.flags);
        EXPECT_EQ(reg(ctx(), V0), F0);
        EXPECT_EQ(calls_to(slot_fn(Fighter::vt_fighter, Fighter::slot_release)).size(), 1u);
        EXPECT_EQ(calls_to(slot_fn(0x004C8AE0, 20)).size(), 1u);
        EXPECT_EQ(calls_to(slot_fn(RootObject::vt_root, 12)).size(), k.root_destroyed) << k.flags;
        EXPECT_EQ(calls_to(0x001004B0).size(), k.released) << k.flags;
        // Back to the parts' first tables, the ModeManager part at its own stage.
        EXPECT_EQ(ld<u32>(ctx(), F0 + 12), 0x004C8AC0u);
        EXPECT_EQ(ld<u32>(ctx(), F0 + 404), 0x004DE370u);
        EXPECT_EQ(ld<u32>(ctx(), F0 + 34480), 0x004DD080u);
        EXPECT_EQ(ld<s32>(ctx(), F0 + 35460), -912);
        EXPECT_EQ(calls_to(0x0019AB60)[0].a[0], F0 + 128);
        EXPECT_EQ(calls_to(0x00102360)[1].a[0], F0 + 31184);
    }
    SetUp();
    // Destroying a null pointer returns 0 and makes no call, even though the flag asks for a
    // release.
    call(ctx(), func_002EBED0, 0, 0u, 1u);
    EXPECT_EQ(reg(ctx(), V0), 0u);
    EXPECT_TRUE(engine_test::g_calls.empty());
}

// Each row gives a destructor, the offset of the table word in its part and the table it must
// leave there. All of them run on F0 as plain storage, without building a fighter.
TEST_F(WorkAreaTest, ThePartDestructorsWriteTheirTablesAndReleaseByTheirFlags) {
    GuestContext* c = ctx();
    struct Case {
        GuestFunction fn;
        u32 word, table;
    } cases[] = {{func_002EB5D0, 16, 0x004DD080}, {func_002EB580, 4, 0x004DD090}, {func_002EB860, 156, 0x004DD020},
                 {func_002EADC0, 72, 0x004D19F0}, {func_002EB780, 12, 0x004C8AC0}};
    for (const Case& k : cases) {
        for (u32 flags : {0u, 1u}) {
            SetUp();
            call(c, k.fn, 0, F0, flags);
            EXPECT_EQ(reg(c, V0), F0);
            EXPECT_EQ(ld<u32>(c, F0 + k.word), k.table);
            // The flag doubles as the expected count: 0 releases nothing and 1 releases once.
            EXPECT_EQ(calls_to(0x001004B0).size(), flags);
        }
        // A fresh fixture is needed here, because the release made with flag 1 would otherwise
        // still be in the log.
        SetUp();
        call(c, k.fn, 0, 0u, 1u);
        EXPECT_TRUE(engine_test::g_calls.empty());
    }
}

}  // namespace
