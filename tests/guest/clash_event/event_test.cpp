// The clash event's base layer, its fades and spin, its small entries and the mode manager's
// show/hide answer.
#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
// Drives single functions of the event over hand-laid guest memory, with their callees replaced by
// recorders, and checks the words they leave and the calls they make. The fixture supplies four
// fake class tables, so an object becomes callable once its table pointer is set to one of them,
// and slot() gives the address under which such a call is logged. The call log is shared and
// outlives a call, so tests clear it before counting the calls of a repeated function.
GUEST_DECLARE_EU(func_001C49D0);
GUEST_DECLARE_EU(func_001C48B0);
GUEST_DECLARE2(func_001C2280, 0x001C2280, 0x001C3950);
GUEST_DECLARE_EU(func_001C1CB0);
GUEST_DECLARE_EU(func_001C1580);
GUEST_DECLARE_EU(func_001C15D0);
GUEST_DECLARE_EU(func_001C4060);
GUEST_DECLARE_EU(func_001C4080);
GUEST_DECLARE_EU(func_001C4B70);
GUEST_DECLARE_EU(func_001B8D50);
GUEST_DECLARE2(func_001B8CA0, 0x001B8CA0, 0x001B9FA0);
GUEST_DECLARE_EU(func_001BAFB0);
GUEST_DECLARE_EU(func_001B8F30);
GUEST_DECLARE_EU(func_001C0FA0);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 E = 0x00600000, F0 = 0x00700000, F1 = 0x00710000, SYS = 0x00620000, TABLES = 0x00630000;

class ClashEventTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {0x0019B430u, 0x00157630u, 0x001C67B0u, 0x001023D0u, 0x002BB8B0u, 0x0015AAC0u, 0x002BB6E0u,
                      0x00139530u, 0x001575C0u, 0x00156AD0u, 0x002AB2A0u, 0x0019AF50u, 0x00141AA0u, 0x001538E0u,
                      0x002A25B0u, 0x00172D00u, 0x00173150u, 0x002A56C0u, 0x00195060u, 0x0019A360u, 0x00172DE0u,
                      0x0013AEA0u, 0x0013AE00u, 0x00106578u, 0x00344910u})
            recorder(a);
        recorder(0x00139590, SYS);
        // The start preparation reaches its fade data through this pointer: that test expects
        // 0x00640000 + 672 as an argument.
        st<u32>(ctx(), SYS + 8, 0x00640000);
        // Every class table the event calls through: slot n is a recorder at TABLES + 0x1000 * k + n.
        for (u32 n = 0; n < 256; n += 4) {
            for (u32 k = 0; k < 4; ++k) {
                st<u32>(ctx(), TABLES + 0x1000 * k + n, TABLES + 0x800 + 0x1000 * k + n);
                recorder(TABLES + 0x800 + 0x1000 * k + n);
            }
        }
    }
    // Gives the recorder's address, not that of the table word, which lies 0x800 lower: slot(2,
    // 24) is 0x00632818, held by the word at 0x00632018. The 256 bytes of words and the recorders
    // above them fit within the 0x1000 spacing of the tables.
    u32 slot(u32 k, u32 n) { return TABLES + 0x800 + 0x1000 * k + n; }
};

TEST_F(ClashEventTest, ConstructionAndDestruction) {
    GuestContext* c = ctx();
    // With this fill, a zero found below must have been written by the constructor, and a word
    // still holding the pattern was left alone.
    for (u32 off = 0; off < 1936; off += 4) st<u32>(c, E + off, 0xDEADBEEF);
    call(c, func_001C49D0, 0, E);
    EXPECT_EQ(reg(c, V0), E);
    EXPECT_EQ(ld<u32>(c, E + 200), 0x004CD930u);
    EXPECT_EQ(ld<u32>(c, E + 264), 0x004CD900u);
    EXPECT_EQ(ld<u32>(c, E + 276), 0u);
    EXPECT_EQ(ld<u8>(c, E + 1908), 0);
    EXPECT_EQ(ld<u32>(c, E + 1612), 0u);
    auto arrays = calls_to(0x001023D0);
    ASSERT_EQ(arrays.size(), 2u);
    EXPECT_EQ(arrays[0].a[0], E + 288);
    // The array helper is handed the address of the same side list constructor that is called
    // directly below.
    EXPECT_EQ(arrays[0].a[1], 0x001C4B70u);
    EXPECT_EQ(arrays[1].a[0], E + 1784);
    EXPECT_EQ(ld<u32>(c, E + 1920), 0xDEADBEEFu);  // the derived layer's words stay
    // The side list constructor builds only with a flag.
    constexpr u32 L = 0x00650000;
    call(c, func_001C4B70, 0, L, 0u);
    EXPECT_EQ(ld<u32>(c, L), 0u);
    call(c, func_001C4B70, 0, L, 1u);
    EXPECT_EQ(ld<u32>(c, L), L + 4);
    EXPECT_EQ(calls_to(0x002AB2A0).at(0).a[1], 16u);
    // Destruction: the event's own slot +24 through the base table, freeing for positive flags.
    st<u32>(c, 0x004CD930 + 24, slot(0, 24));
    st<u32>(c, 0x004CD900 + 12, slot(1, 12));
    st<u32>(c, 0x004CD1B0 + 24, slot(2, 24));
    // The recorders were put into the class tables at their fixed addresses, so E itself needs no
    // patching. E is not constructed again between the passes, yet each pass must make the same
    // three virtual calls.
    for (u32 flags : {0u, 1u}) {
        engine_test::g_calls.clear();
        call(c, func_001C48B0, 0, E, flags);
        EXPECT_EQ(calls_to(slot(0, 24)).size(), 1u);
        EXPECT_EQ(calls_to(slot(1, 12)).at(0).a[0], E + 220);
        EXPECT_EQ(calls_to(slot(2, 24)).size(), 1u);
        EXPECT_EQ(ld<u32>(c, E + 16), 0x004C96B0u);
        // Since flags is 0 or 1 here, it doubles as the expected number of frees.
        EXPECT_EQ(calls_to(0x001004B0).size(), flags);
    }
}

TEST_F(ClashEventTest, TheStartPreparationByState) {
    GuestContext* c = ctx();
    constexpr u32 OWN = 0x00660000, OWN_ARRAY = 0x00661000, LIST = 0x00662000;
    st<u32>(c, E + 280, F0);
    st<u32>(c, E + 288, LIST);
    st<u32>(c, F0 + 368, OWN);
    st<u32>(c, OWN, OWN_ARRAY);
    st<u32>(c, F0 + 404, TABLES + 0x3000);
    // The fighter's own list holds two entries; the event's list grows as they are appended.
    fake(0x002AAE30, [](GuestContext* cx, u32 e) {
        engine_test::record(cx, e);
        ret(cx, 0x00770000 + arg<1>(cx));
    }, "element");
    // Raising the count at +16 lets the step see the elements it has just appended: two of them,
    // hence two calls of the fighter's table slot 144.
    fake(0x002AB090, [](GuestContext* cx, u32 e) {
        engine_test::record(cx, e);
        st<s32>(cx, arg<0>(cx) + 16, ld<s32>(cx, arg<0>(cx) + 16) + 1);
    }, "insert");
    st<s32>(c, OWN_ARRAY + 16, 2);
    const struct {
        s32 state;
        bool fade, lists;
    } cases[] = {{35, false, false}, {3, false, false}, {5, false, true}, {9, true, true}};
    for (auto& k : cases) {
        engine_test::g_calls.clear();
        // The fake insert leaves the count at 2 after a pass with lists, so it must go back to 0.
        // E + 276 is cleared as well, so that a nonzero value means this pass built the fade.
        st<s32>(c, LIST + 16, 0);
        st<u32>(c, E + 276, 0);
        st<s32>(c, E + 416, k.state);
        call(c, func_001C2280, 0, E, 7u, 8u);
        EXPECT_EQ(ld<u32>(c, E + 276) != 0, k.fade) << k.state;
        EXPECT_EQ(calls_to(0x00173150).size(), k.fade ? 1u : 0u);
        if (k.fade) {
            EXPECT_EQ(calls_to(0x00173150)[0].a[1], 0x00640000u + 672);
            // The float argument is checked in its register, $f12, which must still hold it after
            // the whole step has returned.
            EXPECT_FLOAT_EQ(c->fpr[12], 0.02f);
            u32 h = ld<u32>(c, E + 276);
            // The holder stores addresses inside its own block, such as h + 16 and h + 420, so
            // copying its bytes elsewhere would leave them pointing at the old block.
            EXPECT_EQ(ld<u32>(c, h), h + 16);
            EXPECT_EQ(ld<u32>(c, h + 12), 0x004CA8E0u);
            EXPECT_EQ(ld<u32>(c, h + 448 + 256), h + 420);
        }
        EXPECT_EQ(calls_to(0x002A56C0).size(), k.lists ? 1u : 0u) << k.state;
        EXPECT_EQ(calls_to(slot(3, 144)).size(), k.lists ? 2u : 0u) << k.state;
        // This call does not depend on the state: it gets the 7 in all four cases, including those
        // with neither fade nor lists.
        EXPECT_EQ(calls_to(0x00195060).at(0).a[1], 7u);
    }
    // A failed allocation runs the clash without its fade.
    engine_test::g_heap_fails = true;
    // The state is still 9 from the last case, the one that builds a fade, so the failing
    // allocation is really reached.
    st<u32>(c, E + 276, 0);
    call(c, func_001C2280, 0, E, 7u, 8u);
    EXPECT_EQ(ld<u32>(c, E + 276), 0u);
}

TEST_F(ClashEventTest, StopSettersAndTheScreenElement) {
    GuestContext* c = ctx();
    constexpr u32 SET = 0x00670000, HOLDER = 0x00671000, OBJ = 0x00672000, EL = 0x00673000;
    st<u32>(c, E + 1612, SET);
    // The three members keep their table pointers at different offsets (+200, +12 and +68). Each
    // gets its own fake table, so a call made through the wrong member would be logged under
    // another slot.
    st<u32>(c, SET + 200, TABLES);
    st<u32>(c, E + 276, HOLDER);
    st<u32>(c, HOLDER + 12, TABLES + 0x1000);
    st<u32>(c, E + 204, OBJ);
    st<u32>(c, OBJ + 68, TABLES + 0x2000);
    call(c, func_001C1CB0, 0, E);
    EXPECT_EQ(calls_to(slot(0, 36)).size(), 1u);
    EXPECT_EQ(calls_to(slot(0, 20)).at(0).a[1], 1u);
    EXPECT_EQ(calls_to(slot(1, 8)).size(), 1u);
    EXPECT_EQ(calls_to(slot(2, 8)).size(), 1u);
    // The OR is zero only if all three pointers were cleared.
    EXPECT_EQ(ld<u32>(c, E + 1612) | ld<u32>(c, E + 276) | ld<u32>(c, E + 204), 0u);
    st<u32>(c, F1 + 4128, 0x1234);
    call(c, func_001C4080, 0, E, 1u, F1);
    EXPECT_EQ(ld<u32>(c, E + 284), F1);
    EXPECT_EQ(ld<u32>(c, E + 120), 0x1234u);
    st<u32>(c, E + 348, 0x00674000);
    call(c, func_001C4060, 0, E, 55u);
    EXPECT_EQ(ld<u32>(c, 0x00674000 + 32), 55u);
    EXPECT_EQ(ld<u32>(c, E + 112), 55u);
    st<u32>(c, E + 1776, EL);
    st<u32>(c, EL + 8, TABLES + 0x3000);
    // The two entries are run as a pair, and between them they make one virtual call: slot 44 when
    // the recorder answers 1, slot 40 when it answers 0, 2 or 3.
    for (u32 state : {0u, 1u, 2u, 3u}) {
        engine_test::g_calls.clear();
        recorder(0x001419B0, state);
        call(c, func_001C1580, 0, E);
        call(c, func_001C15D0, 0, E);
        EXPECT_EQ(calls_to(slot(3, 44)).size(), state == 1 ? 1u : 0u) << state;
        EXPECT_EQ(calls_to(slot(3, 40)).size(), state == 1 ? 0u : 1u) << state;
    }
}

TEST_F(ClashEventTest, TheEndFadeAndTheSpin) {
    GuestContext* c = ctx();
    call(c, func_001B8D50, 0, E);
    u32 h = ld<u32>(c, E + 1904);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(ld<u32>(c, h + 736 + 144), 0x004CA98Cu);
    EXPECT_EQ(calls_to(0x00172D00).at(0).a[0], h);
    // Not running: nothing; running and done: the lines reset and the streams stop.
    call(c, func_001B8CA0, 0, E, 1.0f);
    EXPECT_TRUE(calls_to(0x00172DE0).empty());
    st<u8>(c, E + 1908, 1);
    // The music slot holds channel 0 of a stream manager.
    constexpr u32 M = 0x00650000;
    st<u32>(c, SYS + 20, M);
    st<u32>(c, M + 4, M + 64);
    st<u32>(c, M + 64, M + 128);
    for (u32 a : {0x001B7430u, 0x001B74B0u, 0x001B8300u}) recorder(a);
    // -1 marks a slot without a stream, which leaves slot 0 as the one the fade can act on.
    for (u32 k = 1; k < 3; ++k) st<s32>(c, clash_stream_slot(E, k), -1);
    for (u32 done : {0u, 1u}) {
        engine_test::g_calls.clear();
        // Slot 0 gets its channel back in each pass, so the result does not hang on what the pass
        // before left there.
        st<s32>(c, clash_stream_slot(E, 0), 0);
        recorder(0x00172D40, done);
        st_f(c, h + 16, 0.25f);
        call(c, func_001B8CA0, 0, E, 1.0f);
        EXPECT_EQ(calls_to(0x001B8300).size(), done);  // stopped at once
        EXPECT_EQ(calls_to(0x001B7430).size(), 1u - done);
        // With 0.25 at h + 16, the level sent to the stream is the remainder, 0.75.
        if (!done) { EXPECT_FLOAT_EQ(c->fpr[12], 0.75f); }
        if (done) { EXPECT_EQ(ld<u32>(c, E + 1844), 362u); }
    }
    // The spin turns by the base angle even at rest, and the accumulator loses a tenth.
    constexpr u32 SPIN = 0x00675000, NODE = 0x00676000;
    st<u32>(c, E + 172, SPIN);
    st<u32>(c, SPIN + 32, NODE);
    st<u16>(c, E + 144, 1);
    st_f(c, 0x004FFA30, 90.0f);
    st_f(c, 0x004FFA34, 10.0f);
    for (f32 acc : {0.0f, 5.0f}) {
        engine_test::g_calls.clear();
        st_f(c, E + 1768, acc);
        call(c, func_001BAFB0, 0, E);
        // The expected angle is converted from degrees to radians: an accumulator of 0 gives 90
        // degrees (1.5708), and 5 gives 90 + 10 * 5 = 140 (2.4435). The second argument is a
        // pointer, so the angle is read from guest memory after the call has returned.
        EXPECT_NEAR(ld_f(c, calls_to(0x0013AE00).at(0).a[1]), (90.0f + 10.0f * acc) * 3.1415927f / 180.0f, 1e-5);
        auto product = calls_to(0x00106578).at(0);
        // The first and third arguments are the same address: the product overwrites the node's
        // own data, so turns build up from call to call.
        EXPECT_EQ(product.a[0], NODE + 16);
        EXPECT_EQ(product.a[2], NODE + 16);
        // From 5 the accumulator falls to 4.5, while the angle above was made from the full 5, so
        // the decay must come after the turn.
        EXPECT_FLOAT_EQ(ld_f(c, E + 1768), acc - acc / 10.0f);
    }
}

TEST_F(ClashEventTest, SmallEntriesAndTheModeManagersShowHide) {
    GuestContext* c = ctx();
    st<u32>(c, E + 280, F0);
    st<u32>(c, E + 284, F1);
    st<u16>(c, F0 + 1046, 32);
    st<u16>(c, F1 + 1046, 32);
    st<u32>(c, F0 + 4144, 0x00680000);
    st<u32>(c, F1 + 4144, 0x00690000);
    // The function jumps through a table of code addresses indexed by the state, so the words for
    // states 3 and 4 must be in guest memory before the call.
    st<u32>(c, 0x004A8290 + 4 * 3, 0x001B8F30 + 0x40);
    st<u32>(c, 0x004A8290 + 4 * 4, 0x001B8F30 + 0x108);
    st<s32>(c, E + 416, 3);
    call(c, func_001B8F30, 0, E, 1u, 0u);
    auto k = calls_to(0x00344910);
    ASSERT_EQ(k.size(), 2u);
    // Side 1's object comes first with 0, and the second call carries 1.
    EXPECT_EQ(k[0].a[0], 0x00690000u);
    EXPECT_EQ(k[0].a[1], 0u);
    EXPECT_EQ(k[1].a[1], 1u);
    engine_test::g_calls.clear();
    // State 4 has a table word whose target must make no call. State 31 is given no word here and
    // must stay silent too.
    for (s32 s : {4, 31}) {
        st<s32>(c, E + 416, s);
        call(c, func_001B8F30, 0, E, 1u, 0u);
    }
    EXPECT_TRUE(calls_to(0x00344910).empty());
    // Show/hide: the game mode, the display object's root object and the own flag byte.
    constexpr u32 PART = 0x006A0000, MODE = 0x006A1000, DISPLAY = 0x006A2000, ROOT = 0x006A3000, OWN = 0x006A4000;
    st<u32>(c, PART + 256, OWN);
    // The mode and display pointers are still null, so only the own flag is set in this call. The
    // argument has a bit above its low byte, yet the flag byte must read 1.
    call(c, func_001C0FA0, 0, PART, 0x101u);
    EXPECT_EQ(ld<u8>(c, OWN + 8), 1);
    st<u32>(c, PART + 4016, MODE);
    st<u32>(c, MODE + 132, TABLES);
    st<u32>(c, PART + 2260, DISPLAY);
    st<u32>(c, DISPLAY + 256, ROOT);
    st<u32>(c, ROOT + 16, TABLES + 0x1000);
    call(c, func_001C0FA0, 0, PART, 0u);
    EXPECT_EQ(calls_to(slot(0, 40)).at(0).a[1], 0u);
    EXPECT_EQ(calls_to(slot(1, 28)).at(0).a[0], ROOT);
    EXPECT_EQ(ld<u8>(c, OWN + 8), 0);
}

}  // namespace
