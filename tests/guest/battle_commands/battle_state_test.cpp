// The battle object's constructor, its embedded records and the deleting destructors beside it.
#include "guest/battle_commands/battle_commands.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002FA470);
GUEST_DECLARE_EU(func_002FA890);
GUEST_DECLARE_EU(func_002FA970);
GUEST_DECLARE_EU(func_002FA9E0);
GUEST_DECLARE_EU(func_002FAEF0);
GUEST_DECLARE_EU(func_002FAF50);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 B = 0x00600000;

// The functions that the constructors and destructors call are replaced by recorders, so the tests
// see the calls and their arguments while the member setup behind them does not run.
class BattleStateTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {0x0013A040u, 0x00142440u, 0x0013C6B0u, 0x003510E0u, 0x002EC7E0u, 0x0015C010u, 0x0015BFB0u,
                      0x00157630u, 0x002AC130u, 0x00149480u, 0x0015BF10u, 0x001F0A30u})
            recorder(a);
    }
};

TEST_F(BattleStateTest, TheConstructorBuildsItsMembersAndNamesTheBattleLast) {
    GuestContext* c = ctx();
    // Other values are stored beforehand in the global word and at +1536, so the checks cannot
    // pass on memory that merely happened to hold the right contents.
    st<u32>(c, 0x0050023C, 0x12345678);
    st<u32>(c, B + 1536, 7);
    call(c, func_002FA470, 0, B);
    EXPECT_EQ(reg(c, V0), B);
    EXPECT_EQ(ld<u32>(c, 0x0050023C), B);
    // The battle carries three class tables, at +56, +20 and +36, so it can be entered through
    // sub-objects as well as through its start.
    EXPECT_EQ(ld<u32>(c, B + 56), 0x004DD3A0u);
    EXPECT_EQ(ld<u32>(c, B + 20), 0x004DD3A8u);
    EXPECT_EQ(ld<u32>(c, B + 36), 0x004DD3B4u);
    EXPECT_EQ(ld<u8>(c, B + 722), 1);
    EXPECT_EQ(ld<u16>(c, B + 1932), 0xFFFF);
    // Two records of the same layout, 316 - 68 = 248 bytes apart, each with the mark 0xFFFF at
    // +80.
    EXPECT_EQ(ld<u16>(c, B + 68 + 80), 0xFFFF);
    EXPECT_EQ(ld<u16>(c, B + 316 + 80), 0xFFFF);
    EXPECT_FLOAT_EQ(ld_f(c, B + 1292), 1.0f);
    EXPECT_EQ(ld<u32>(c, B + 1536), 0u);
    EXPECT_EQ(ld<u32>(c, B + 1004), 0x004DD5F0u);
    // The framing camera at +1056: its table, both tracks empty, both points (0, 0, 0, 1).
    EXPECT_EQ(ld<u32>(c, B + 1056 + 64), 0x004DD610u);
    EXPECT_EQ(ld<u32>(c, B + 1056 + 80), 0u);
    EXPECT_EQ(ld<u32>(c, B + 1056 + 112), 0u);
    EXPECT_FLOAT_EQ(ld_f(c, B + 1056 + 108), 1.0f);
    EXPECT_FLOAT_EQ(ld_f(c, B + 1056 + 140), 1.0f);
    EXPECT_FLOAT_EQ(ld_f(c, B + 1216 + 12), 1.0f);  // the camera's view
    ASSERT_EQ(calls_to(0x0013A040).size(), 1u);
    EXPECT_EQ(calls_to(0x0013A040)[0].a[1], 2048u);
    auto sides = calls_to(0x002EC7E0);
    ASSERT_EQ(sides.size(), 2u);
    // The two sides are built in ascending order, 52 bytes apart.
    EXPECT_EQ(sides[0].a[0], B + 864);
    EXPECT_EQ(sides[1].a[0], B + 916);
    EXPECT_EQ(calls_to(0x00157630).size(), 6u);
    EXPECT_EQ(calls_to(0x0013C6B0).size(), 2u);
    EXPECT_EQ(calls_to(0x00142440).size(), 2u);
    EXPECT_FLOAT_EQ(ld_f(c, B + 1716 + 16), 1.0f);  // the parameter record
}

TEST_F(BattleStateTest, TheSignOfAFloat) {
    GuestContext* c = ctx();
    // There is no threshold around zero: even 1e-30 gives 1. Both zeros give 0, though the
    // comparison does not tell -0 from 0.
    const struct {
        f32 in, out;
    } cases[] = {{-0.0f, 0.0f}, {0.0f, 0.0f}, {3.5f, 1.0f}, {-2.0f, -1.0f}, {1e-30f, 1.0f}};
    for (auto& k : cases) {
        st_f(c, 0x00680000, k.in);
        call(c, func_002FAEF0, 0, 0x00680000u);
        EXPECT_EQ(ret_f_of(c), k.out) << k.in;
    }
}

TEST_F(BattleStateTest, DeletingDestructorsReleaseOnlyForPositiveFlags) {
    GuestContext* c = ctx();
    constexpr u32 O = 0x00680000;
    // Slot +20 of the table filled further down holds 0x00800000 + 20, which is this address.
    fake(0x00800014, [](GuestContext* cx, u32 e) { engine_test::record(cx, e); }, "node slot 20");
    // The flag counts as a signed 16-bit number: the low half of 0x10000 is 0 and 0x8000 is
    // negative, so only 1 releases the memory. The destructor itself runs for all three.
    for (u32 flags : {0x10000u, 0x1u, 0x8000u}) {
        engine_test::g_calls.clear();
        // Overwritten in each round so that the table found afterwards was stored by that round's
        // call.
        st<u32>(c, O + 64, 1);
        call(c, func_002FA970, 0, O, flags);
        EXPECT_EQ(ld<u32>(c, O + 64), 0x004C9960u);
        EXPECT_EQ(calls_to(0x001004B0).size(), flags == 1 ? 1u : 0u) << flags;
    }
    engine_test::g_calls.clear();
    // A null object is left alone even with the release flag set: no call is recorded.
    call(c, func_002FA970, 0, 0u, 1u);
    EXPECT_TRUE(engine_test::g_calls.empty());
    // The pair of clock nodes: the second first, each through its slot +20.
    for (u32 k = 0; k < 64; ++k) st<u32>(c, ClockNode::vt_node + 4 * k, 0x00800000 + 4 * k);
    engine_test::g_calls.clear();
    call(c, func_002FA9E0, 0, O, 1u);
    auto slots = calls_to(0x00800014);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].a[0], O + 44);
    EXPECT_EQ(slots[1].a[0], O);
    EXPECT_EQ(ld<u32>(c, O + 12), ClockNode::vt_link);
    // The flag releases the block that holds both nodes once, not once for each node.
    EXPECT_EQ(calls_to(0x001004B0).size(), 1u);
    // The camera: its framing part and placement set go too.
    engine_test::g_calls.clear();
    call(c, func_002FA890, 0, O, 0u);
    EXPECT_EQ(ld<u32>(c, O + 128), 0x004C9960u);
    EXPECT_EQ(calls_to(0x0015BF10).size(), 1u);
    EXPECT_EQ(calls_to(0x001004B0).size(), 0u);
    // The sub-object entries reach the destructor at the object.
    call(c, func_002FAF50, 0, B + 24, 1u);
    ASSERT_EQ(calls_to(0x001F0A30).size(), 1u);
    EXPECT_EQ(calls_to(0x001F0A30)[0].a[0], B);
}

}  // namespace
