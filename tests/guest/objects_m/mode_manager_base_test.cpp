// The mode manager base over recording fakes of its screen-class bases: construction and the
// destructor chain, the accessors and overrides on its particle set and request list, the set-up
// and finishing steps by id, the variant table, the per-id parameters and the axis matrices.
#include <cmath>
#include <cstring>

#include "guest/objects_m/objects_m.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
// Builds the manager in guest memory and runs its methods against fakes that record calls and
// return what a test puts in g_result. SetUp installs the fakes before it runs the constructor,
// which already calls into the bases. Many methods meet in two words of the object, the particle
// set and the request list, filled by with_set and with_list or by the set-up step. That step
// leaves the done byte at +4008 at 0 and the finishing step sets it. The id at +918 picks the
// table rows and type lists for the finishing step and the parameter code.
GUEST_DECLARE_EU(func_001E5060);
GUEST_DECLARE_EU(func_001E50B0);
GUEST_DECLARE_EU(func_001E51A0);
GUEST_DECLARE_EU(func_001E5400);
GUEST_DECLARE_EU(func_001E6150);
GUEST_DECLARE_EU(func_001E6390);
GUEST_DECLARE_EU(func_001E6470);
GUEST_DECLARE_EU(func_001E6F60);
GUEST_DECLARE_EU(func_001E6740);
GUEST_DECLARE_EU(func_001E64D0);
GUEST_DECLARE_EU(func_001E6FC0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// Numbers for class_table and slot_fn: a call through slot +s of table k is logged under
// slot_fn(k, s), which keeps calls on the set, on its root part and on the list apart.
constexpr u32 k_set_table = 1, k_set_root_table = 2, k_list_table = 3;

// Node records by name: the index of a record is the number in its name ("n7" is 7), 0xFFFF else.
void fake_node_by_name(GuestContext* ctx, u32 entry) {
    // The call is logged as well as answered, so tests can count the lookups besides using their
    // results.
    recording_fake(ctx, entry);
    char name[8] = {};
    guest_string(ctx, arg<1>(ctx), name, sizeof name);
    ret(ctx, name[0] == 'n' ? (u32)atoi(name + 1) : 0xFFFFu);
}

class ModeManagerBaseTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x002BADB0u, 0x001578C0u, 0x0015B470u, 0x00157740u, 0x00151230u, 0x00323B30u, 0x00158CC0u,
                      0x002BA940u, 0x002BA960u, 0x002BAA30u, 0x002BAA60u, 0x002BAA80u, 0x002BAB40u, 0x002BAC40u,
                      0x0016F380u, 0x0016F410u, 0x001EA460u, 0x001EA4D0u, 0x001E4C60u, 0x001E3F50u, 0x001724F0u,
                      0x00172480u, 0x00172440u, 0x0016FE30u, 0x0016FA10u, 0x00142650u, 0x002ABA40u, 0x00147530u,
                      0x00147860u, 0x0013AA20u, 0x00139F30u})
            fake(a, recording_fake);
        fake(0x00151580, fake_node_by_name);
        // These five tables share number 9, so a call through slot +12 is counted alike whichever
        // of them the object holds at that moment.
        for (u32 t : {0x004D0680u, 0x004DBA90u, 0x004DE620u, 0x004C9760u, 0x004C8A90u}) class_slots(t, 9);
        // The root part begins at +4080 and keeps its table at +4096 and a word at +4100, so 4096
        // bytes would not hold it.
        o = mem(4096 + 64);
        // The 1 puts the constructor in charge: it places the shared parts at +4016 and +4080
        // itself.
        run(ctx(), func_001E6C20, o, 1u);
    }
    // A set has two tables, at +8 for its own slots and at +160 for its root part, and both must
    // be there before a method calls through them.
    u32 with_set() {
        u32 set = mem(176);
        st<u32>(ctx(), set + 8, class_table(k_set_table));
        st<u32>(ctx(), set + 160, class_table(k_set_root_table));
        ModeManagerBase::particles.set(ctx(), o, set);
        return set;
    }
    u32 with_list() {
        u32 list = mem(72);
        st<u32>(ctx(), list + 12, class_table(k_list_table));
        ModeManagerBase::requests.set(ctx(), o, list);
        return list;
    }
    u32 o = 0;
};

TEST_F(ModeManagerBaseTest, ConstructionLaysOutTheClassOverItsBase) {
    EXPECT_EQ(ld<u32>(ctx(), o + 256), o + 4080);
    EXPECT_EQ(ld<u32>(ctx(), o + 912), o + 4016);
    EXPECT_EQ(ld<u32>(ctx(), o + 276), 0x004D0680u);
    EXPECT_EQ(ld<u32>(ctx(), o + 432), 0x004D06C8u);
    EXPECT_EQ(ld<u32>(ctx(), o + 760), 0x004D06E8u);
    EXPECT_EQ(ld<u32>(ctx(), o + 4080 + 16), 0x004D075Cu);
    // This word is the place where the class expects the root part less the place where it is;
    // here both are +4080, so it is 0.
    EXPECT_EQ(ld<u32>(ctx(), o + 4080 + 20), 0u);
    // The base constructor is told 0, not in charge, so that it does not build the shared parts a
    // second time.
    EXPECT_EQ(calls_to(0x002BADB0).at(0).a[1], 0u);
    EXPECT_EQ(ld_f(ctx(), o + 2524), 2.0f);
    // +20 is row 1, column 1 of a 4 by 4 float matrix, which is 1 in an identity. The 23 matrices
    // of 64 bytes run from +2528 up to +4000, where the request list word begins.
    for (u32 k = 0; k < 23; ++k) EXPECT_EQ(ld_f(ctx(), o + 2528 + 64 * k + 20), 1.0f) << k;
    EXPECT_EQ(count_of(0x002AC130), 24u);  // its own matrix, then the 23 axes

    // Not in charge: the virtual parts are the larger object's, placed elsewhere.
    u32 part = mem(4096);
    // The larger object has to set this pointer beforehand, because the constructor finds the root
    // part through it.
    st<u32>(ctx(), part + 256, part + 4096 + 16);
    g_calls.clear();
    // The low half of 0x10000 is 0, so this counts as not in charge.
    run(ctx(), func_001E6C20, part, 0x10000u);
    EXPECT_EQ(ld<u32>(ctx(), part + 912), 0u);
    EXPECT_EQ(count_of(0x00141AA0), 0u);
    EXPECT_EQ((s32)ld<u32>(ctx(), part + 4096 + 16 + 20), -32);  // part + 4080 less the root's place
}

TEST_F(ModeManagerBaseTest, TheDestructorsTakeDownEveryLevelAndReleaseTheRootOnlyWhenAsked) {
    struct Case {
        u32 flags;
        bool root, freed;
    } cases[] = {{0, false, false}, {3, true, true}, {0x8000, true, false}};
    // Flags 0 leave the root part to the larger object; 3 releases it and frees the block. 0x8000
    // releases the root but does not free, being below zero as a signed 16-bit number.
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        // This entry takes the address of the part at +704 and returns the start of the object.
        EXPECT_EQ(run(ctx(), func_001E6FC0, o + 704, c.flags), o);
        EXPECT_EQ(ld<u32>(ctx(), o + 276), 0x004C9760u);  // the ModelScreen level last
        // That level expects the root part at +2320 while it is at +4080, so the word at its +20
        // ends as -1760.
        EXPECT_EQ(ld<u32>(ctx(), o + 4080 + 20), 2320u - 4080u);
        EXPECT_EQ(count_of(slot_fn(9, 12)), 4u + (c.root ? 1 : 0));
        EXPECT_EQ(ld<u32>(ctx(), o + 4096), c.root ? 0x004C8A90u : 0x004C9824u);
        auto loaders = calls_to(0x001578C0);
        ASSERT_EQ(loaders.size(), 9u);  // +2376, then the eight of +1036 through the array routine
        EXPECT_EQ(loaders[0].a[0], o + 2376);
        // The array is taken down from its last element: index 7, at 1036 + 88 * 7 = 1652, comes
        // first.
        EXPECT_EQ(loaders[1].a[0], o + 1036 + 88 * 7);
        EXPECT_EQ(calls_to(0x001575C0).at(0).a[0], o + 2328);
        EXPECT_EQ(calls_to(0x00139F30).at(0).a[0], o + 2264);
        // The numbers are positions in the address list: the loader at +2376, one call each to
        // 0x001575C0 and 0x00102360, the eight loaders of the array, then 0x0015B470 and
        // 0x00151230. A change in the order of the teardown shows up here.
        EXPECT_EQ(order_of({0x001578C0, 0x001575C0, 0x00102360, 0x0015B470, 0x00151230}),
                  (std::vector<u32>{0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4}));
        EXPECT_EQ(g_freed.size(), c.freed ? 1u : 0u);
    }
    EXPECT_EQ(run(ctx(), func_001E6920, 0u, 1u), 0u);
}

TEST_F(ModeManagerBaseTest, EmissionAccessorsNeedTheParticleSetExceptTheSwitchOff) {
    // Row l of the table is 16 bytes long and starts with 100 + l, so the float copied to +2524
    // shows which row was used.
    for (u32 l = 0; l < 10; ++l) st_f(ctx(), 0x004B3EF0 + 16 * l, 100.0f + (f32)l);
    run(ctx(), func_001E51A0, o, 1u, 4u);  // no set: nothing
    EXPECT_EQ(ld<u16>(ctx(), o + 2486), 0);
    u32 set = with_set();
    struct Case {
        u32 level, stored;
    } cases[] = {{4, 4}, {12, 9}, {0x10003, 3}};
    // The level is cut to its low 16 bits and then held to the last row: 12 becomes 9, while
    // 0x10003 becomes 3 and not 9.
    for (const Case& c : cases) {
        run(ctx(), func_001E51A0, o, 1u, c.level);
        EXPECT_EQ(ld<u16>(ctx(), o + 2486), c.stored);
        EXPECT_EQ(ld<u8>(ctx(), o + 2488), 1);
        EXPECT_EQ(ld_f(ctx(), o + 2524), 100.0f + (f32)c.stored);
    }
    run(ctx(), func_001E50B0, o);
    EXPECT_EQ(count_of(slot_fn(k_set_table, 92)), 1u);
    ModeManagerBase::particles.set(ctx(), o, 0);
    st<u16>(ctx(), o + 2486, 5);
    st<u8>(ctx(), o + 2488, 1);
    // Without a set the switch-off still clears the level and the byte but makes no call, so the
    // count for slot +92 stays at 1.
    run(ctx(), func_001E50B0, o);
    EXPECT_EQ(ld<u16>(ctx(), o + 2486), 0);
    EXPECT_EQ(ld<u8>(ctx(), o + 2488), 0);
    EXPECT_EQ(count_of(slot_fn(k_set_table, 92)), 1u);

    // Matrix 22 is the last one, at 2528 + 64 * 22 = 3936. The index is read as 16 bits, so
    // 0x50001 means 1.
    EXPECT_EQ(run(ctx(), func_001E5400, o, 22u), o + 3936);
    EXPECT_EQ(run(ctx(), func_001E5400, o, 0x50001u), o + 2528 + 64);
    ModeManagerBase::particles.set(ctx(), o, set);
    // A 0 goes to 0x001EA460 with the part at +96 of the set; a 2 goes to 0x001EA4D0 with the
    // value in a1.
    run(ctx(), func_001E5060, o, 0u);
    run(ctx(), func_001E5060, o, 2u);
    EXPECT_EQ(calls_to(0x001EA460).at(0).a[0], set + 96);
    EXPECT_EQ(calls_to(0x001EA4D0).at(0).a[1], 2u);
}

TEST_F(ModeManagerBaseTest, ReadyAndBusyQueriesAskTheListAndTheSet) {
    struct Case {
        bool list, set;
        u32 list_ready, set_ready, base_ready, want;
    } cases[] = {
        {false, false, 0, 0, 1, 1}, {true, false, 0, 0, 1, 0}, {true, true, 1, 0, 1, 0},
        {true, true, 1, 1, 0, 0},   {true, true, 1, 1, 1, 1},  {false, true, 0, 1, 1, 1},
    };
    // Ready needs the list, the set and the base together, and a missing list or set counts as
    // ready: with neither, the base alone decides. With list and set ready but the base at 0 the
    // answer is still 0.
    for (const Case& c : cases) {
        ModeManagerBase::requests.set(ctx(), o, 0);
        ModeManagerBase::particles.set(ctx(), o, 0);
        if (c.list) with_list();
        if (c.set) with_set();
        g_result[slot_fn(k_list_table, 32)] = c.list_ready;
        g_result[slot_fn(k_set_root_table, 24)] = c.set_ready;
        g_result[0x002BAA30] = c.base_ready;
        EXPECT_EQ(run(ctx(), func_001E6290, o), c.want);
    }
    struct Busy {
        u32 base;
        bool list;
        u32 list_busy, want;
    } busy[] = {{1, false, 0, 1}, {0, false, 1, 0}, {0, true, 1, 1}, {0, true, 0, 0}};
    // Busy works the other way round: the base or the list is enough. A missing list is not busy,
    // even when its result is set to 1.
    for (const Busy& b : busy) {
        ModeManagerBase::requests.set(ctx(), o, 0);
        if (b.list) with_list();
        g_result[0x002BAB40] = b.base;
        g_result[slot_fn(k_list_table, 28)] = b.list_busy;
        EXPECT_EQ(run(ctx(), func_001E6740, o), b.want);
    }
}

// The release deletes the request list (+4000, its table at +12) and the particle set (+2480, its
// table at +8) each through its slot +8 with 1, list first, and clears both words; what is not
// there is skipped. The entry from the RootObject part reaches it.
TEST_F(ModeManagerBaseTest, TheReleaseDeletesTheListAndTheSetAndClearsThem) {
    struct Case {
        bool list, set, from_root;
    } cases[] = {{true, true, false}, {false, true, false}, {true, false, false}, {false, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        u32 list = c.list ? with_list() : 0, set = c.set ? with_set() : 0;
        if (!c.list) ModeManagerBase::requests.set(ctx(), o, 0);
        if (!c.set) ModeManagerBase::particles.set(ctx(), o, 0);
        g_calls.clear();
        if (c.from_root) run(ctx(), func_001E6F60, o + 4080);
        else run(ctx(), func_001E6470, o);
        std::vector<u32> want;
        if (c.list) want.push_back(slot_fn(k_list_table, 8));
        if (c.set) want.push_back(slot_fn(k_set_table, 8));
        std::vector<u32> got;
        // The whole log is compared, not just the two deletes, so a call to any other recorded
        // address fails the test as well.
        for (const auto& k : g_calls) got.push_back(k.address);
        EXPECT_EQ(got, want) << c.list << c.set;
        if (c.list) {
            EXPECT_EQ(calls_to(slot_fn(k_list_table, 8)).at(0).a[0], list);
            EXPECT_EQ(calls_to(slot_fn(k_list_table, 8)).at(0).a[1], 1u);
        }
        if (c.set) {
            EXPECT_EQ(calls_to(slot_fn(k_set_table, 8)).at(0).a[0], set);
            EXPECT_EQ(calls_to(slot_fn(k_set_table, 8)).at(0).a[1], 1u);
        }
        EXPECT_EQ(ModeManagerBase::requests.get(ctx(), o), 0u);
        EXPECT_EQ(ModeManagerBase::particles.get(ctx(), o), 0u);
    }
}

TEST_F(ModeManagerBaseTest, TheSlotSetUpFindsTheEmissionNodesByName) {
    // Slot k names node-name entry 2k; entry i is "n<i>" for even i, "x" (no record) otherwise.
    for (u32 k = 0; k < 14; ++k) st<u16>(ctx(), 0x004A8CF0 + 8 * k, (u16)(k == 13 ? 1 : 2 * k));
    for (u32 i = 0; i < 28; ++i) {
        u32 text = mem(8);
        if (i % 2 == 0) snprintf((char*)g_ram + text, 8, "n%u", i);
        else strcpy((char*)g_ram + text, "x");
        st<u32>(ctx(), 0x003E8740 + 4 * i, text);
    }
    u32 set = with_set();
    st<u16>(ctx(), o + 918, 7);
    run(ctx(), func_001E6390, o, 5u);
    // For k = 3 the name entry is 6, its text "n6" and its record 6, which lands in the halfword
    // at +2496.
    for (u32 k = 0; k < 13; ++k) EXPECT_EQ(ld<u16>(ctx(), o + 2490 + 2 * k), 2 * k) << k;
    EXPECT_EQ(ld<u16>(ctx(), o + 2490 + 26), 0xFFFF);
    auto bind = calls_to(slot_fn(k_set_table, 164));
    ASSERT_EQ(bind.size(), 1u);
    EXPECT_EQ(bind[0].a[0], set);
    EXPECT_EQ(bind[0].a[2], o + 288);
    // The argument is kept at +4004, where the id dispatch finds its default, and is passed on to
    // the base step too.
    EXPECT_EQ(ld<u32>(ctx(), o + 4004), 5u);
    EXPECT_EQ(calls_to(0x002BAA80).at(0).a[1], 5u);

    // An id of 64 or more keeps its slots.
    g_calls.clear();
    st<u16>(ctx(), o + 918, 64);
    run(ctx(), func_001E6390, o, 5u);
    // The set and the names are still in place, so it is the id alone that stops the lookups.
    EXPECT_EQ(count_of(0x00151580), 0u);
}

TEST_F(ModeManagerBaseTest, TheIdDispatchAppliesTheParametersOfWhatItCreates) {
    EXPECT_EQ(run(ctx(), func_001E6150, o, 27u, 1u, 0u, 0u), 0u);  // no list
    u32 list = with_list();
    st<u32>(ctx(), o + 4004, 0x44);
    g_result[0x0016F410] = 0;
    EXPECT_EQ(run(ctx(), func_001E6150, o, 27u, 1u, 0u, 9u), 0u);
    EXPECT_EQ(calls_to(0x0016F410).at(0).a[3], 0x44u);  // a zero a3 takes the default
    EXPECT_EQ(calls_to(0x0016F410).at(0).a[0], list);

    u32 x = mem(160);
    st<u32>(ctx(), x + 144, class_table(4));
    g_result[0x0016F410] = x;
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_001E6150, o, 27u, 1u, 7u, 9u), x);
    EXPECT_EQ(calls_to(0x0016F410).at(0).a[3], 7u);
    // Request 27 sends two parameters, codes 11 and 3, each through slot +104 of the table at +144
    // of the new object.
    EXPECT_EQ(count_of(slot_fn(4, 104)), 2u);
}

// ---- What the owner's id selects -------------------------------------------------------------------
TEST_F(ModeManagerBaseTest, TheSetUpStepBuildsTheRequestListOfTheIdsRanges) {
    g_result[0x001724F0] = 3;
    // Range r starts at id + 49 * r, so range 2 starts at 5 + 98 = 103. Range 1 is made to answer
    // 105 instead, and must then be left out of the adds.
    fake(0x00172480, [](GuestContext* c, u32 entry) {
        recording_fake(c, entry);
        ret(c, arg<1>(c) == 1 ? 105u : arg<0>(c) + 49 * arg<1>(c));
    });
    g_result[0x00172440] = 6;
    // The word at +8 of this block goes into the add as a3.
    u32 system = mem(16);
    st<u32>(ctx(), system + 8, 0x5151);
    g_result[0x0013AA20] = system;
    class_slots(0x004CA730, 5);
    run(ctx(), func_001E67A0, o, 0x10005u, 8u);
    u32 list = ModeManagerBase::requests.get(ctx(), o);
    ASSERT_NE(list, 0u);
    EXPECT_EQ(ld<u32>(ctx(), list + 12), 0x004CA730u);
    EXPECT_EQ(ld_f(ctx(), list + 20), 1.0f);
    EXPECT_EQ(ld<u16>(ctx(), list + 68), 0);
    EXPECT_EQ(calls_to(slot_fn(5, 24)).at(0).a[0], list);
    auto adds = calls_to(0x00170010);
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[0].a[1], 5u);
    EXPECT_EQ(adds[1].a[1], 5u + 98);
    EXPECT_EQ(adds[1].a[2], 6u);
    EXPECT_EQ(adds[1].a[3], 0x5151u);
    EXPECT_EQ(calls_to(0x002BAC40).at(0).a[2], 8u);
    // A 0 here tells the finishing step that its work is still to be done.
    EXPECT_EQ(ld<u8>(ctx(), o + 4008), 0);

    // No ranges: the words are cleared without a release; past id 48 nothing at all.
    struct Case {
        u32 id, ranges;
    } cases[] = {{5, 0}, {60, 3}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_result[0x001724F0] = c.ranges;
        // Markers, not objects: they show whether the words were written. Id 5 turns the list word
        // into 0, while id 60 leaves 0x1234 in it.
        ModeManagerBase::requests.set(ctx(), o, 0x1234);
        ModeManagerBase::particles.set(ctx(), o, 0x5678);
        run(ctx(), func_001E67A0, o, c.id, 8u);
        EXPECT_EQ(ModeManagerBase::requests.get(ctx(), o), c.id == 60 ? 0x1234u : 0u);
        EXPECT_EQ(count_of(0x00100670), 0u);
        EXPECT_EQ(count_of(0x002BAC40), 1u);
    }
    // Id 60 has no list: the finishing step is done at once.
    ModeManagerBase::requests.set(ctx(), o, 0);
    run(ctx(), func_001E6520, o, 0u, 0u);
    EXPECT_EQ(ld<u8>(ctx(), o + 4008), 1);
}

TEST_F(ModeManagerBaseTest, TheFinishingStepRequestsTheIdsTypesOnce) {
    struct Case {
        u32 id, target;
        u32 types;  // 0: none requested
    } cases[] = {{3, 0x001E6520 + 0x64, 0x004BCB70}, {4, 0x001E6520 + 0x1C0, 0x004BD450}, {6, 0x001E6520 + 0x1D0, 0},
                 {50, 0, 0}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 list = with_list();
        // The jump table covers ids 0 to 48. The modulo keeps the write for id 50 inside it, at
        // entry 1; that id has to finish without jumping through the table, since the entry holds
        // 0.
        st<u32>(ctx(), 0x004A8D60 + 4 * (c.id % 49), c.target);
        st<u16>(ctx(), o + 918, (u16)c.id);
        ModeManagerBase::particles.set(ctx(), o, 0x00C50000);  // a set already: the creator is not run
        st<u8>(ctx(), o + 4008, 0);
        run(ctx(), func_001E6520, o, 7u, 8u);
        EXPECT_EQ(calls_to(0x0016FE30).at(0).a[1], 7u);
        auto types = calls_to(0x0016FA10);
        ASSERT_EQ(types.size(), c.types ? 1u : 0u) << c.id;
        if (c.types) {
            EXPECT_EQ(types[0].a[0], list);
            EXPECT_EQ(types[0].a[1], c.types);
        }
        EXPECT_EQ(ModeManagerBase::particles.get(ctx(), o), 0x00C50000u);
        EXPECT_EQ(count_of(0x00151580), 23u);  // the axis matrices looked up every node name
        EXPECT_EQ(ld<u8>(ctx(), o + 4008), 1);
        g_calls.clear();
        // With +4008 set the step returns before any recorded call, so running it again does not
        // repeat the requests.
        run(ctx(), func_001E6520, o, 7u, 8u);
        EXPECT_TRUE(g_calls.empty());
    }
    // An id's entry, reached through the jump table, joins the tail with its list.
    u32 list = with_list();
    st<u8>(ctx(), o + 4008, 0);
    g_calls.clear();
    // The call enters in the middle of the function with just the object as argument, so the code
    // there has to get the list from the object.
    call_ptr(ctx(), 0x001E6520 + 0xDC, 0x00100008u, o);
    EXPECT_EQ(calls_to(0x0016FA10).at(0).a[0], list);
    EXPECT_EQ(calls_to(0x0016FA10).at(0).a[1], 0x004BCEE0u);
    EXPECT_EQ(ld<u8>(ctx(), o + 4008), 1);
}

TEST_F(ModeManagerBaseTest, VariantsFollowTheSelectorAndTheGlobalsPastId48) {
    // A row is 80 bytes: two variants of 40, each with four floats at +0 and four at +20. The
    // value names its place: row 7, variant 1 holds 71 in the first group and 71.5 in the second.
    for (u32 r = 0; r < 50; ++r)
        for (u32 v = 0; v < 2; ++v) {
            u32 at = 0x004B2FA0 + 80 * r + 40 * v;
            for (u32 i = 0; i < 4; ++i) {
                st_f(ctx(), at + 4 * i, (f32)(r * 10 + v));
                st_f(ctx(), at + 20 + 4 * i, (f32)(r * 10 + v) + 0.5f);
            }
        }
    // Past id 48 the row comes from these two halfwords, one for each group: 40 leads to 400 in
    // the first and 41 to 410.5 in the second.
    st<u16>(ctx(), 0x004FFB0C, 40);
    st<u16>(ctx(), 0x004FFB14, 41);
    struct Case {
        u16 id;
        s32 selector;
        f32 a, b;
    } cases[] = {{7, 3, 71, 71.5f}, {7, 2, 70, 70.5f}, {7, 1, 71, 71.5f}, {49, 3, 400, 410.5f}};
    u32 out = mem(16);
    // For id 7 the odd selectors 3 and 1 give variant 1 and the even 2 gives variant 0. For id 49
    // the selector 3 makes no difference and variant 0 is read.
    for (const Case& c : cases) {
        st<u16>(ctx(), o + 918, c.id);
        st<s32>(ctx(), o + 924, c.selector);
        run(ctx(), func_001E58F0, out, o);
        EXPECT_EQ(ld_f(ctx(), out), c.a);
        run(ctx(), func_001E5740, out, o);
        EXPECT_EQ(ld_f(ctx(), out + 12), c.b);
    }
    u32 index = mem(4);
    st<u16>(ctx(), index, 12);
    // Here the row comes from a halfword in memory and the variant from the argument: 12 * 10 + 1
    // = 121.
    run(ctx(), func_001E5A70, out, index, 1u);
    EXPECT_EQ(ld_f(ctx(), out + 4), 121.0f);
}

TEST_F(ModeManagerBaseTest, PerIdParametersGoToTheCreatedObjectInOrder) {
    u32 x = mem(160);
    st<u32>(ctx(), x + 144, class_table(4));
    st<u16>(ctx(), o + 918, 2);
    // Row 2 starts at 2 * 80 = 160. The word at +16 follows its first four floats, and the
    // halfword at +36 follows the second four.
    st<u32>(ctx(), 0x004B2FA0 + 160 + 16, 0xB1);  // blend word of id 2, variant 0
    st<u16>(ctx(), 0x004B2FA0 + 160 + 36, 0xA7);  // its parameter word
    // The draw is taken as a fraction of 2^32, so 0x80000000 is one half.
    g_result[0x00194460] = 0x80000000u;
    // Static so that the lambda below can reach it without a capture; it therefore has to be
    // emptied before each case.
    static std::vector<std::pair<u32, u32>> seen;  // code, first word of the value
    fake(slot_fn(4, 104), [](GuestContext* c, u32) { seen.push_back({arg<1>(c), ld<u32>(c, arg<2>(c))}); });
    struct Case {
        u32 request;
        std::vector<u32> codes;
        u32 word;
    } cases[] = {{74, {11, 3, 9, 7, 5}, 0xB1}, {27, {11, 3}, 0xB1}, {90, {11, 3}, 0xA7}, {75, {11, 3, 9, 7, 5}, 0xA7},
                 {28, {}, 0}};
    for (const Case& c : cases) {
        seen.clear();
        // With code 11, requests 74 and 27 send the word of the first group, 90 and 75 that of the
        // second. 74 and 75 go on with codes 9, 7 and 5, and 28 sends nothing.
        run(ctx(), func_001E5B00, o, c.request, x);
        std::vector<u32> codes;
        for (auto& s : seen) codes.push_back(s.first);
        EXPECT_EQ(codes, c.codes) << c.request;
        if (!seen.empty()) {
            EXPECT_EQ(seen[0].second, c.word);
        }
        if (c.codes.size() == 5) {
            EXPECT_EQ(u2f(seen[3].second), 0.0f);  // 0.5 - 0.5 with a draw of one half
        }
    }
}

TEST_F(ModeManagerBaseTest, AxisMatricesComeFromEachNodesPlaceUnderItsParent) {
    // Node names: entry 0 "n1" (a record with a parent), 1 "n2" (no parent), 2 "n3" (at its
    // parent's place), the rest unnamed.
    const char* names[] = {"n1", "n2", "n3"};
    for (u32 k = 0; k < 23; ++k) {
        u32 text = mem(8);
        strcpy((char*)g_ram + text, k < 3 ? names[k] : "x");
        st<u32>(ctx(), 0x003E8740 + 4 * k, text);
    }
    u32 recs = mem(288 * 4), parent = mem(288);
    // Records are 288 bytes apart, so the name "n2" gives index 2 and leads to 0x00C40000 + 576.
    fake(0x00151560, [](GuestContext* c, u32) { ret(c, 0x00C40000 + 288 * arg<1>(c)); });
    (void)recs;
    // The word at +160 of a record points to its parent; the 0 in record 2 makes it a node without
    // one.
    for (u32 i = 1; i <= 3; ++i) st<u32>(ctx(), 0x00C40000 + 288 * i + 160, i == 2 ? 0u : parent);
    // Model matrices: the parent at (0, 0, 5); n1 at (0, 3, 5), n3 at (0, 0, 5) and turned.
    fake(0x00142650, [](GuestContext* c, u32) {
        u32 m = arg<0>(c), rec = arg<1>(c);
        for (u32 i = 0; i < 16; ++i) st_f(c, m + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
        st_f(c, m + 56, 5.0f);
        if (rec == 0x00C40000 + 288) st_f(c, m + 52, 3.0f);
        if (rec == 0x00C40000 + 288 * 3) st_f(c, m + 4, 0.5f);
    });
    fake(0x002ABA40, [](GuestContext* c, u32) {  // translation-only inverse, enough here
        for (u32 i = 0; i < 3; ++i) st_f(c, arg<0>(c) + 48 + 4 * i, -ld_f(c, arg<0>(c) + 48 + 4 * i));
    });
    // The 42 marks a matrix that this routine has written, so the test need not work out a real
    // rotation.
    fake(0x00147860, [](GuestContext* c, u32 entry) {
        recording_fake(c, entry);
        st_f(c, arg<0>(c), 42.0f);
    });
    run(ctx(), func_001E5420, o);
    // (0, 3, 5) less the parent's (0, 0, 5) leaves (0, 3, 0), which is a direction to turn to.
    EXPECT_EQ(ld_f(ctx(), o + 2528), 42.0f);  // n1: turned towards its offset from the parent
    EXPECT_EQ(calls_to(0x00147530).size(), 1u);
    EXPECT_EQ(ld_f(ctx(), o + 2528 + 64), 1.0f);  // n2: no parent, identity
    EXPECT_EQ(ld_f(ctx(), o + 2528 + 64 + 48), 0.0f);
    // The offset of n3 from its parent is zero and gives no direction, so its own matrix is
    // inverted instead. The inverse has -5 at +56, which the cleared row turns into 0, while +60
    // keeps its 1.
    EXPECT_EQ(ld_f(ctx(), o + 2528 + 128 + 4), 0.5f);  // n3: its own inverse with row 3 cleared
    EXPECT_EQ(ld_f(ctx(), o + 2528 + 128 + 56), 0.0f);
    EXPECT_EQ(ld_f(ctx(), o + 2528 + 128 + 60), 1.0f);
    for (u32 k = 3; k < 23; ++k) EXPECT_EQ(ld_f(ctx(), o + 2528 + 64 * k), 1.0f) << k;
}

}  // namespace
