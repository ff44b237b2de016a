// The display step: the members' steps, the fade closed and the sides' objects handed to the fighters.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
// Runs the display step on a hand-built event in guest memory whose callees are recorders, then
// checks the words it changed and the order of its calls. SetUp lays out a populated event, and
// run() clears the call log first so that a test sees just its own step. One test checks the full
// hand-over, while the other nulls two pointers after SetUp and checks which calls drop out.
GUEST_DECLARE2(func_001C2080, 0x001C2080, 0x001C3750);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;
using engine_test::g_calls;

constexpr u32 E = 0x00600000, VT = 0x00601000, OBJS = 0x00602000, L0 = 0x00603000, L1 = 0x00604000;
constexpr u32 F0 = 0x00700000, HOLDER = 0x00605000;
constexpr u32 SLOT = 0x00030000;  // every virtual slot of the fixture, below the program
constexpr u32 EMPTY_FIGHTER = 0x001CA970, ELEMENT = 0x002AAE30, REFRESH = 0x002A56C0, EMPTY_LIST = 0x002AAE80,
              SET_STEP = 0x00194CA0, ADD = 0x00031000;

class DisplayStepTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {EMPTY_FIGHTER, REFRESH, EMPTY_LIST, SET_STEP, SLOT, ADD}) recorder(a);
        // Element i answers 0x5000 + i, so the values later handed to the fighter show which
        // element was fetched and in what order.
        fake(ELEMENT, [](GuestContext* c, u32) {
            engine_test::record(c, ELEMENT);
            ret(c, 0x5000 + arg<1>(c));
        }, "element");
        GuestContext* c = ctx();
        // Whichever table slot the step picks, the call lands on the one recorder, so virtual
        // calls are told apart by their object and order, not by slot.
        for (u32 k = 0; k < 512; k += 4) st<u32>(c, VT + k, SLOT);
        st<u32>(c, E + 464 + 768, VT);
        st<u32>(c, E + 1904, HOLDER);
        st<u32>(c, HOLDER + 12, VT);
        st<u8>(c, E + 1908, 1);
        st<u32>(c, E + 64, 0x77);
        st<u32>(c, E + 212, OBJS);
        st<s32>(c, E + 1780, 2);
        for (u32 i = 0; i < 2; ++i) st<u32>(c, OBJS + 384 * i + 8, VT);
        st<u32>(c, E + 288, L0);
        st<u32>(c, E + 316, L1);
        st<u32>(c, L0 + 16, 3);
        st<u32>(c, E + 280, F0);
        st<u32>(c, F0 + 404, 0x00606000);
        st<u32>(c, 0x00606000 + 140, ADD);
        st<u32>(c, E + 284, 0x00710000);  // side 1's list is empty
    }
    void run() {
        g_calls.clear();
        call(ctx(), func_001C2080, 0, E, 0x99u);
    }
};

TEST_F(DisplayStepTest, StepsTheMembersAndHandsTheObjectsOver) {
    GuestContext* c = ctx();
    run();
    EXPECT_EQ(ld<u32>(c, 0x005000D0), 0x77u);
    EXPECT_EQ(ld<u8>(c, E + 1908), 0u);
    // The scene object, the fade holder and the two display objects.
    EXPECT_EQ(calls_to(SLOT).size(), 4u);
    EXPECT_EQ(calls_to(SLOT)[2].a[0], OBJS);
    EXPECT_EQ(calls_to(SLOT)[3].a[0], OBJS + 384);
    EXPECT_EQ(calls_to(SET_STEP)[0].a[1], 0x99u);
    // Only these four callees are kept, so the scene, fade and display calls do not mix into the
    // sequence. Side 1 has a fighter but no elements and must add nothing here, not even the
    // emptying call.
    std::vector<u32> order;
    for (const auto& k : g_calls)
        if (k.address == EMPTY_FIGHTER || k.address == ADD || k.address == REFRESH || k.address == EMPTY_LIST)
            order.push_back(k.address);
    EXPECT_EQ(order, (std::vector<u32>{EMPTY_FIGHTER, ADD, ADD, ADD, REFRESH, EMPTY_LIST}));
    auto adds = calls_to(ADD);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(adds[i].a[0], F0 + 128);
        EXPECT_EQ(adds[i].a[1], 0x5000 + i);
    }
    EXPECT_EQ(calls_to(EMPTY_FIGHTER)[0].a[0], F0 + 128);
    EXPECT_EQ(calls_to(EMPTY_LIST)[0].a[0], L0);
}

TEST_F(DisplayStepTest, MissingMembersAreSkipped) {
    GuestContext* c = ctx();
    st<u32>(c, E + 212, 0);   // no display array, though the count is 2
    st<u32>(c, E + 280, 0);   // side 0 keeps its list without a fighter
    run();
    // The scene object and the fade holder still get their calls. The count of 2 must not make the
    // step walk a null array.
    EXPECT_EQ(calls_to(SLOT).size(), 2u);
    EXPECT_TRUE(calls_to(EMPTY_FIGHTER).empty());
    EXPECT_TRUE(calls_to(EMPTY_LIST).empty());
}

}  // namespace
