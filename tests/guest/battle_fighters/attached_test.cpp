// Attached objects: the two commands, a creator without an object, the registration; and the
// turn to face the opponent in the horizontal plane.
#include "tests/guest/battle_fighters/fighter_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002E5AB0);
}  // namespace guest

namespace {

using namespace fighter_test;
using engine_test::calls_to;

constexpr u32 OBJ = 0x007F0000, OBJ_VT = 0x007F1000;

class AttachedTest : public FighterTest {
protected:
    // The recorder at 0x00158A30 answers with a fixed joint address, which the tests can recognise
    // when it is passed on.
    void SetUp() override {
        FighterTest::SetUp();
        table(OBJ_VT, 128);
        build(F0);
        build(F1);
        sides();
        recorder(0x00158A30, 0x007F2000);
    }
    // Attaches to F0 and returns the function's answer, the object or 0; the sixth argument and
    // the three floats are the same for every test.
    u32 attach(u32 kind, u32 number, u32 joint, u32 placement) {
        return call(ctx(), func_002E5AB0, 0, F0, kind, number, joint, placement, 0x99u, 1.0f, 2.0f, 3.0f);
    }
};

TEST_F(AttachedTest, CommandsAndTheCreatorsAnswer) {
    // With kind 5 the number selects a command by its low 16 bits: 0x10000 + 47 acts as 47 and 46
    // goes to the other function. Neither reaches the creator at 0x001E8970.
    EXPECT_EQ(attach(5, 0x10000 + 47, 3, 0), 0u);
    ASSERT_EQ(calls_to(0x001E71D0).size(), 1u);
    EXPECT_EQ(calls_to(0x001E71D0)[0].a[1], 5u);
    EXPECT_TRUE(calls_to(0x001E8970).empty());
    EXPECT_EQ(attach(5, 46, 3, 0), 0u);
    EXPECT_EQ(calls_to(0x001E71F0).size(), 1u);
    // No object: nothing called on it, nothing registered.
    EXPECT_EQ(attach(0, 12, 3, 1), 0u);
    EXPECT_EQ(calls_to(0x001E8970)[0].a[2], 0x007F2000u);  // placement 1 follows the joint
    EXPECT_TRUE(calls_to(0x001E7720).empty());
}

TEST_F(AttachedTest, ACreatedObjectGetsItsMatrixOwnerAndRegistration) {
    GuestContext* c = ctx();
    recorder(0x001E8970, OBJ);
    st<u32>(c, OBJ + 144, OBJ_VT);
    // Only placement 1 sets the follow mark at +350. Placements 0 and 2 take one matrix product
    // each, while 3 takes none and does not follow.
    struct Case {
        u32 placement;
        u16 follows;
        size_t products;  // func_002ABB90 with kind 0
    } cases[] = {{0, 0, 1}, {1, 1, 0}, {2, 0, 1}, {3, 0, 0}};
    for (const Case& k : cases) {
        // A fresh fixture for each case keeps the call counts and the [0] lookups to that case;
        // the creator's answer and the object's table must then be set again.
        SetUp();
        recorder(0x001E8970, OBJ);
        st<u32>(c, OBJ + 144, OBJ_VT);
        EXPECT_EQ(attach(0, 0x10012, 3, k.placement), OBJ);
        EXPECT_EQ(calls_to(0x001E8970)[0].a[1], 0x10012u);
        EXPECT_EQ(calls_to(slot_fn(OBJ_VT, 116)).size(), 1u);
        EXPECT_EQ(calls_to(slot_fn(OBJ_VT, 76))[0].a[1], F0 + 128);
        EXPECT_EQ(ld<u16>(c, OBJ + 350), k.follows) << k.placement;
        // The creator gets the whole number 0x10012, but the registration gets its low 16 bits,
        // 0x12.
        EXPECT_EQ(calls_to(0x001E7720)[0].a[2], 0x12u);
        EXPECT_EQ(calls_to(0x002ABB90).size(), k.products) << k.placement;
    }
}

TEST_F(AttachedTest, FacingTurnsInTheHorizontalPlaneAndKeepsTheHeight) {
    GuestContext* c = ctx();
    Fighter::opponent.set(c, F0, F1);
    // The heights -7 and -3 differ on purpose: both must reach the look-at call as 0, so that the
    // turn has no pitch, while F0's own height at 48 + 4 = 52 stays -7.
    put_vec(F0 + 35376 + 48, 1.0f, -7.0f, 2.0f, 1.0f);
    put_vec(F1 + 35376 + 48, 5.0f, -3.0f, 6.0f, 1.0f);
    call(c, func_002EA600, 0, F0, 0u);
    auto looks = calls_to(0x00147BE0);
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].a[0], F0 + 35376);
    EXPECT_EQ(vec(looks[0].a[1]), (std::vector<f32>{1.0f, 0.0f, 2.0f, 1.0f}));
    EXPECT_EQ(vec(looks[0].a[2]), (std::vector<f32>{5.0f, 0.0f, 6.0f, 1.0f}));
    EXPECT_EQ(vec(looks[0].a[3]), (std::vector<f32>{0.0f, -1.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(ld_f(c, F0 + 35376 + 52), -7.0f);
    // Without an opponent there is nothing to face, so the count stays at the one call made
    // before.
    Fighter::opponent.set(c, F0, 0);
    call(c, func_002EA600, 0, F0, 0u);
    EXPECT_EQ(calls_to(0x00147BE0).size(), 1u);
}

}  // namespace
