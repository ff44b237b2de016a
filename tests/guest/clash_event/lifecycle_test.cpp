// The event's lifecycle steps over hand-made members whose virtual slots are recorders: the busy
// test, the stop, the release, the wind-down, the side-entry test with its pictures, the ready query.
#include <vector>

#include "guest/clash_event/clash_event.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
// In order, these are the busy test, the stop, the release, the wind-down, the side-entry test,
// the ready query and the entry test.
GUEST_DECLARE_EU(func_001C39F0);
GUEST_DECLARE_EU(func_001C1990);
GUEST_DECLARE_EU(func_001C1620);
GUEST_DECLARE_EU(func_001C1DF0);
GUEST_DECLARE_EU(func_001C3AA0);
GUEST_DECLARE_EU(func_001C1D60);
GUEST_DECLARE_EU(func_001BFDF0);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;
using engine_test::g_calls;

// BANKS holds two 48-byte banks side by side, and VT is the one vtable that all the hand-made
// objects share.
constexpr u32 E = 0x00600000, BANKS = 0x00604000, SYS = 0x00608000, M = 0x00609000, VT = 0x0060A000;
constexpr u32 F0 = 0x00700000, F1 = 0x00710000, SLOT = 0x00820000;
constexpr u32 BANK_SETTLED = 0x001C72E0, OWN_SETTLED = 0x001C6590, PICTURE = 0x001C63E0;
u32 g_settled[2], g_own_settled;
u32 g_answer[128];  // the members' virtual slots answer by slot

// An object at a whose vtable pointer lies at a + vt.
void object(GuestContext* c, u32 a, u32 vt) { st<u32>(c, a + vt, VT); }

// Because all objects share VT, a slot's answer is the same whichever object is asked, and only
// the recorded $a0 tells the objects apart. Tests set up members by writing raw offsets, then
// check which slots were called on which address.
class LifecycleTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {0x001C5860u, 0x002BD950u, 0x001BCF40u, 0x002EA0A0u, 0x001E5100u, 0x001E50B0u, 0x001C6EE0u,
                      0x001C62B0u, 0x0019A1F0u, 0x0035A030u, 0x00351830u, 0x0014F940u, 0x0014F0A0u, 0x001C7130u, 0x001022C0u})
            recorder(a);
        recorder(0x00139590, SYS);
        recorder(0x0022BE50, 1);
        recorder(0x00194B20, 1);
        // The answer is picked by the bank's address: BANKS gives index 0 and BANKS + 48 gives
        // index 1. An address outside the two banks would index past g_settled.
        fake(BANK_SETTLED, [](GuestContext* c, u32) {
            engine_test::record(c, BANK_SETTLED);
            ret(c, g_settled[(arg<0>(c) - BANKS) / 48]);
        }, "bank settled");
        fake(OWN_SETTLED, [](GuestContext* c, u32) {
            engine_test::record(c, OWN_SETTLED);
            ret(c, g_own_settled);
        }, "own settled");
        g_settled[0] = g_settled[1] = g_own_settled = 1;
        GuestContext* c = ctx();
        // 512 bytes of vtable make 128 slots, the length of g_answer. Each slot has its own fake
        // address, so one function body can serve them all: a call through offset 68 enters at
        // SLOT + 68 and reads g_answer[17].
        for (u32 n = 0; n < 512; n += 4) {
            st<u32>(c, VT + n, SLOT + n);
            fake(SLOT + n, [](GuestContext* cx, u32 entry) {
                engine_test::record(cx, entry);
                ret(cx, g_answer[(entry - SLOT) / 4]);
            }, "slot");
        }
        // The array is global and some tests set answers to 0, so every test has to start again
        // from all ones.
        for (u32& a : g_answer) a = 1;
        st<u32>(c, SYS + 20, M);
        for (u32 k = 0; k < 3; ++k) st<s32>(c, clash_stream_slot(E, k), -1);
        st<u32>(c, E + 216, BANKS);
        // The vtable pointer sits at a different offset in each kind of object: +200 in the event
        // itself, +44 in the member embedded at +220 and +768 in the one at +464.
        object(c, E, 200);
        object(c, E + 220, 44);
        object(c, E + 464, 768);
    }
    // Clears the call log first, so the checks after a run see that run's calls alone. Anything
    // needed from an earlier run must be checked before the next one.
    u32 run(GuestFunction fn, u32 a1 = 0, u32 a2 = 0) {
        g_calls.clear();
        call(ctx(), fn, 0, E, a1, a2);
        return reg(ctx(), V0);
    }
    // Calls of a virtual slot with $a0 = o.
    size_t slot_calls(u32 slot, u32 o) {
        // The slot is a byte offset into the vtable, not an index.
        size_t n = 0;
        for (const auto& k : calls_to(SLOT + slot)) n += k.a[0] == o;
        return n;
    }
};

TEST_F(LifecycleTest, TheBusyTestRunsEveryCheck) {
    struct Case {
        u32 bank0, bank1, own, tables, busy;
    };
    // The last case has no bank table: both banks would answer unsettled, yet the event is not
    // busy, since they are never asked.
    for (Case k : {Case{1, 1, 1, BANKS, 0}, Case{0, 1, 1, BANKS, 1}, Case{1, 0, 1, BANKS, 1}, Case{1, 1, 0, BANKS, 1},
                   Case{0, 0, 1, 0, 0}}) {
        SCOPED_TRACE(k.bank0 * 1000 + k.bank1 * 100 + k.own * 10 + (k.tables != 0));
        g_settled[0] = k.bank0;
        g_settled[1] = k.bank1;
        g_own_settled = k.own;
        st<u32>(ctx(), E + 216, k.tables);
        EXPECT_EQ(run(func_001C39F0), k.busy);
        // Both banks are asked even when the first is already unsettled, so the test does not stop
        // at the first busy answer.
        EXPECT_EQ(calls_to(BANK_SETTLED).size(), k.tables != 0 ? 2u : 0u);
        EXPECT_EQ(calls_to(OWN_SETTLED).size(), 1u);
    }
}

TEST_F(LifecycleTest, TheStopResetsTheEventAndReleasesItsSceneMembers) {
    GuestContext* c = ctx();
    constexpr u32 COMP = 0x00650000, TASK = 0x00651000, FADE = 0x00652000, DISP = 0x00653000, PROMPT = 0x00654000,
                  HELD = 0x00655000, SCREEN = 0x00656000, TL = 0x00657000, BLOCK = 0x00658000, H = 0x00659000,
                  T0 = 0x0065A000, T12 = 0x0065B000;
    st<u32>(c, E + 344, COMP);
    object(c, COMP, 56);
    st<u8>(c, E + 1616, 1);
    st<u32>(c, E + 1600, TASK);
    object(c, TASK, 56);
    st<u32>(c, E + 272, FADE);
    object(c, FADE, 80);
    st<u32>(c, E + 276, DISP);
    object(c, DISP, 12);
    // The prompt is two levels deep: the stop destroys the object it holds and clears that
    // pointer, but the prompt itself stays until the release.
    st<u32>(c, E + 348, PROMPT);
    st<u32>(c, PROMPT, HELD);
    object(c, HELD, 20);
    st<u32>(c, E + 1776, SCREEN);
    object(c, SCREEN, 8);
    // TL owns four things: objects at +0, +4 and +12, which go through their virtual slot 8, and a
    // plain block at +8, which is handed to 0x001004B0 instead.
    st<u32>(c, E + 268, TL);
    st<u32>(c, TL + 8, BLOCK);
    st<u32>(c, BLOCK, 0x11);
    st<u32>(c, TL + 4, H);
    object(c, H, 40);
    st<u32>(c, TL, T0);
    object(c, T0, 16);
    st<u32>(c, TL + 12, T12);
    object(c, T12, 60);
    st<u32>(c, E + 280, F0);
    st<u32>(c, E + 284, 0);
    st<u16>(c, E + 1784 + 14, 9);
    st<u32>(c, E + 1832 + 4, 0x44);
    // Any value but 362 would do here, so that the reset to 362 checked below can be seen.
    st<s32>(c, E + 416, 30);
    run(func_001C1990);
    EXPECT_EQ(slot_calls(200, COMP), 1u);
    EXPECT_EQ(calls_to(SLOT + 200)[0].a[1], 0u);
    EXPECT_EQ(ld<u8>(c, E + 1616), 0u);
    EXPECT_EQ(ld<u32>(c, E + 344), COMP);  // the companion stays; only the release forgets it
    // The task is ended through slot 44, not through slot 8 like the members in the next check,
    // though its pointer is cleared as theirs are.
    EXPECT_EQ(slot_calls(44, TASK), 1u);
    for (u32 o : {FADE, DISP, HELD, H, T0, T12}) EXPECT_EQ(slot_calls(8, o), 1u);
    for (u32 off : {1600u, 272u, 276u}) EXPECT_EQ(ld<u32>(c, E + off), 0u);
    EXPECT_EQ(ld<u32>(c, PROMPT), 0u);
    EXPECT_EQ(ld<u32>(c, E + 348), PROMPT);
    // The 9 stored at +14 has to turn up at +12.
    EXPECT_EQ(ld<u16>(c, E + 1784 + 12), 9u);
    EXPECT_EQ(ld<u16>(c, E + 1784 + 16), 5u);
    EXPECT_EQ(calls_to(0x002BD950).size(), 2u);
    EXPECT_EQ(ld<u32>(c, E + 1836), 0u);
    EXPECT_EQ(ld<s32>(c, E + 1844), 362);
    for (u32 off : {404u, 408u, 412u}) EXPECT_EQ(ld<u32>(c, E + off), 3u);
    EXPECT_EQ(ld<s32>(c, E + 416), 362);
    EXPECT_EQ(slot_calls(44, SCREEN), 1u);
    EXPECT_EQ(slot_calls(36, E), 1u);
    EXPECT_EQ(ld<u16>(c, F0 + 2212), 0xFFFFu);
    EXPECT_EQ(calls_to(0x002EA0A0).size(), 1u);  // side 1 has no fighter
    EXPECT_EQ(calls_to(0x001C6EE0).size(), 2u);  // both banks step
    EXPECT_EQ(ld<u32>(c, BLOCK), 0u);
    EXPECT_EQ(calls_to(0x001004B0)[0].a[0], BLOCK);
    for (u32 off : {0u, 4u, 8u, 12u}) EXPECT_EQ(ld<u32>(c, TL + off), 0u);
    EXPECT_EQ(calls_to(0x001C62B0)[0].a[0], E + 220);
    EXPECT_EQ(calls_to(0x001022C0)[0].a[1], 0x0014E280u);  // the display array, by its element destructor
    // The release forgets the companion and the sound bank, then frees every member.
    st<u32>(c, E + 208, 0x99);
    // The prompt and TL get their vtable pointers only now, because it is the release that
    // destroys them.
    object(c, PROMPT, 120);
    object(c, TL, 16);
    st<u32>(c, E + 1904, FADE);
    object(c, FADE, 12);
    run(func_001C1620);
    EXPECT_EQ(ld<u32>(c, E + 344), 0u);
    EXPECT_EQ(ld<u32>(c, E + 208), 0u);
    for (u32 off : {1776u, 1904u, 216u, 348u, 268u}) EXPECT_EQ(ld<u32>(c, E + off), 0u);
    for (u32 o : {PROMPT, TL, SCREEN}) EXPECT_EQ(slot_calls(8, o), 1u);
    // Index 1, because this run makes another call to the same array routine before the one for
    // the banks.
    EXPECT_EQ(calls_to(0x001022C0)[1].a[0], BANKS);
    EXPECT_EQ(calls_to(0x001022C0)[1].a[1], 0x001C1910u);
    // These two members are embedded in the event, so they are torn down through their own slots
    // and there is no pointer to clear.
    EXPECT_EQ(slot_calls(12, E + 220), 1u);
    EXPECT_EQ(slot_calls(376, E + 464), 1u);
    EXPECT_EQ(ld<u32>(c, E + 1440), 3u);
}

TEST_F(LifecycleTest, TheWindDownWaitsOnEachMemberInTurn) {
    GuestContext* c = ctx();
    constexpr u32 TASK = 0x00650000, TL = 0x00651000, H = 0x00652000, HT = 0x00653000, EXTRA = 0x00654000;
    st<u32>(c, E + 1600, TASK);
    object(c, TASK, 56);
    // The word at +48 is the task's state. With 2 the wind-down asks for the end and returns 0;
    // with 4 the task counts as ended and its pointer is cleared.
    st<s32>(c, TASK + 48, 2);
    EXPECT_EQ(run(func_001C1DF0), 0u);
    EXPECT_EQ(calls_to(0x0035A030).size(), 1u);  // its end is asked for, nothing later is looked at
    EXPECT_TRUE(calls_to(OWN_SETTLED).empty());
    st<s32>(c, TASK + 48, 4);
    st<u32>(c, E + 268, TL);
    st<u32>(c, TL + 4, H);
    object(c, H, 40);
    st<u32>(c, H, HT);
    st<s32>(c, HT + 48, 1);
    EXPECT_EQ(run(func_001C1DF0), 0u);  // the task ends; the holder's task has not ended yet
    EXPECT_EQ(ld<u32>(c, E + 1600), 0u);
    // The holder's task is asked to end by a 4 written into its first halfword, while the holder
    // stays until the state at +48 reads 4.
    EXPECT_EQ(ld<u16>(c, HT), 4u);
    EXPECT_EQ(ld<u32>(c, TL + 4), H);
    st<s32>(c, HT + 48, 4);
    g_own_settled = 0;
    EXPECT_EQ(run(func_001C1DF0), 0u);  // the tables are busy
    EXPECT_TRUE(calls_to(0x0022BE50).empty());
    g_own_settled = 1;
    st<u32>(c, E + 1612, EXTRA);
    object(c, EXTRA, 200);
    // Slot 68 is the extra object's done query; 0 keeps the wind-down waiting.
    g_answer[68 / 4] = 0;
    EXPECT_EQ(run(func_001C1DF0), 0u);  // the holder goes; the extra record object is not done
    EXPECT_EQ(ld<u32>(c, TL + 4), 0u);
    EXPECT_EQ(slot_calls(380, E + 464), 1u);
    EXPECT_EQ(calls_to(SLOT + 380)[0].a[1], 0u);
    g_answer[68 / 4] = 1;
    EXPECT_EQ(run(func_001C1DF0), 1u);
    // Slot 364 is asked before 0x00194B20, so a 0 here must leave that routine uncalled.
    g_answer[364 / 4] = 0;
    EXPECT_EQ(run(func_001C1DF0), 0u);  // the embedded scene object still plays
    EXPECT_TRUE(calls_to(0x00194B20).empty());
}

TEST_F(LifecycleTest, TheSideEntryTestLoadsEachPictureOnceWithItsAlphaHalved) {
    GuestContext* c = ctx();
    constexpr u32 P3 = 0x00660000, P0 = 0x00670000;
    // Picture 3: 16-byte header, picture header of 48 bytes, 16 bytes of image, 3 colours.
    st<u32>(c, P3 + 16, 48 + 16 + 12);
    st<u32>(c, P3 + 24, 16);
    st<u16>(c, P3 + 28, 48);
    st<u16>(c, P3 + 30, 3);
    // Alpha is the top byte. Halving rounds down and leaves the other bytes alone: 0x80 gives
    // 0x40, 0x00 stays 0 and 0xFF gives 0x7F.
    const u32 colours[3] = {0x80112233, 0x00445566, 0xFF000000};
    for (u32 i = 0; i < 3; ++i) st<u32>(c, P3 + 16 + 64 + 4 * i, colours[i]);
    st<u16>(c, P0 + 30, 0);  // no colours
    fake(PICTURE, [](GuestContext* cx, u32) {
        engine_test::record(cx, PICTURE);
        ret(cx, arg<1>(cx) == 3 ? P3 : P0);
    }, "picture");
    st<u32>(c, E + 84, 0x84);
    // One unsettled bank is enough for the answer 1, and no picture is looked up.
    g_settled[1] = 0;
    EXPECT_EQ(run(func_001C3AA0), 1u);
    EXPECT_TRUE(calls_to(PICTURE).empty());
    g_settled[1] = 1;
    engine_test::g_heap_fails = true;  // the texture allocation fails: nothing is loaded, tried again later
    EXPECT_EQ(run(func_001C3AA0), 0u);
    EXPECT_EQ(ld<u32>(c, E + 1596), 0u);
    // The colours must be untouched after a failed allocation, or the retry would halve them a
    // second time.
    EXPECT_EQ(ld<u32>(c, P3 + 80), colours[0]);
    engine_test::g_heap_fails = false;
    EXPECT_EQ(run(func_001C3AA0), 0u);
    EXPECT_NE(ld<u32>(c, E + 1596), 0u);
    EXPECT_NE(ld<u32>(c, E + 1476), 0u);
    EXPECT_EQ(ld<u32>(c, P3 + 80), 0x40112233u);
    EXPECT_EQ(ld<u32>(c, P3 + 84), 0x00445566u);
    EXPECT_EQ(ld<u32>(c, P3 + 88), 0x7F000000u);
    auto loads = calls_to(0x0014F0A0);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].a[1], P3);
    EXPECT_EQ(loads[0].a[2], 0x84u);
    EXPECT_EQ(loads[0].a[3], 0xFFFFFFFFu);
    EXPECT_EQ(loads[1].a[1], P0);
    EXPECT_EQ(run(func_001C3AA0), 0u);  // loaded once
    EXPECT_TRUE(calls_to(0x0014F0A0).empty());
    // A colour table that would run past the picture is left alone.
    st<u32>(c, E + 1596, 0);
    // 200 colours need 800 bytes, far more than the 76 the picture declares. The first colour
    // keeps the 0x40 alpha of the earlier load; another halving would have made it 0x20.
    st<u16>(c, P3 + 30, 200);
    EXPECT_EQ(run(func_001C3AA0), 0u);
    EXPECT_EQ(ld<u32>(c, P3 + 80), 0x40112233u);
}

TEST_F(LifecycleTest, TheReadyQueryAndTheEntryTest) {
    GuestContext* c = ctx();
    constexpr u32 SCREEN = 0x00650000, DRAW = 0x00651000;
    // These are the two words the side-entry test fills when it loads its pictures; here they are
    // simply set non-zero.
    st<u32>(c, E + 1596, 1);
    st<u32>(c, E + 1476, 1);
    struct Case {
        u32 own72, own_settled, screen, draw24, ready;
    };
    // Ready needs slot 72 and the settled answer both non-zero. Without a screen that is enough;
    // with one, the object at the screen's +12 must also answer non-zero in slot 24.
    for (Case k : {Case{0, 1, 0, 1, 0}, Case{1, 0, 0, 1, 0}, Case{1, 1, 0, 1, 1}, Case{1, 1, SCREEN, 1, 1},
                   Case{1, 1, SCREEN, 0, 0}}) {
        SCOPED_TRACE(k.own72 * 1000 + k.own_settled * 100 + (k.screen != 0) * 10 + k.draw24);
        g_answer[72 / 4] = k.own72;
        g_own_settled = k.own_settled;
        g_answer[24 / 4] = k.draw24;
        st<u32>(c, E + 1776, k.screen);
        st<u32>(c, SCREEN + 12, DRAW);
        object(c, DRAW, 16);
        EXPECT_EQ(run(func_001C1D60), k.ready);
    }
    // The first argument picks the bank, so 1 gives BANKS + 48, and the second is passed on
    // unchanged.
    run(func_001BFDF0, 1, 77);
    auto entry = calls_to(0x001C7130);
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0].a[0], BANKS + 48);
    EXPECT_EQ(entry[0].a[1], 77u);
}

}  // namespace
