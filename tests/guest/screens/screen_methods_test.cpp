// The whole-file load and release of a holder record, and the layout-object flag command.
#include <vector>

#include "guest/screens/screens.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
// Runs guest functions on blocks of simulated memory whose callees are recording fakes, then
// checks the recorded calls and the words left behind. g_result sets a fake's answer, slot_fn(id,
// offset) names a recording entry of a class table, and g_calls and g_freed collect events until a
// test clears them. Steps within a test often build on fields that earlier steps wrote, so their
// order matters. The later tests follow the command methods, the layout owner's life, the two
// layout slots, the draw layers, the phase test and the fade control.
GUEST_DECLARE_EU(func_0019E5F0);
GUEST_DECLARE_EU(func_0019E5A0);
GUEST_DECLARE_EU(func_0019E700);
GUEST_DECLARE_EU(func_001A3F10);
GUEST_DECLARE_EU(func_001A3F50);
GUEST_DECLARE_EU(func_001A4000);
GUEST_DECLARE_EU(func_001A4030);
GUEST_DECLARE_EU(func_001A4060);
GUEST_DECLARE_EU(func_0019EFE0);
GUEST_DECLARE_EU(func_0019E9A0);
GUEST_DECLARE_EU(func_0019EE50);
GUEST_DECLARE_EU(func_0019EBB0);
GUEST_DECLARE_EU(func_0019EE90);
GUEST_DECLARE_EU(func_0019EC20);
GUEST_DECLARE_EU(func_0019EAC0);
GUEST_DECLARE_EU(func_0019E740);
GUEST_DECLARE_EU(func_001A0CA0);
GUEST_DECLARE_EU(func_001A0D60);
GUEST_DECLARE_EU(func_001A0DE0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// The reader's class: busy for two polls, then idle; a 0x80-byte file.
u32 g_busy_polls;
// The poll is recorded before it is answered, so the final idle answer counts as a call too. The
// counter is read and then lowered: from 2 the answers are 2, 1, 0, which makes three polls. At 0
// it stays there and does not wrap.
void fake_busy(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, g_busy_polls > 0 ? g_busy_polls-- : 0u);
}

class ScreenMethods : public FrameCoreTest {
protected:
    // The poll counter is a global that a load uses up, so it is set again for each test, after
    // the base set-up on which the fakes rest.
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x00157630u, 0x003B7880u}) fake(a, recording_fake);
        class_slots(0x004C96B0, 4);
        // The busy slot needs a fake of its own: with one fixed answer the load would either not
        // wait at all or never stop polling.
        fake(slot_fn(4, 24), fake_busy);
        g_result[slot_fn(4, 32)] = 0x80;
        g_busy_polls = 2;
    }
};

// The holder is two words, the buffer at +0 and the reader at +4. The load takes the size 0x80
// from slot +32, allocates that many bytes, hands the buffer to slot +20 and polls slot +24 until
// it answers 0.
TEST_F(ScreenMethods, WholeFileLoadWaitsForTheReadAndTheReleaseClearsTheHolder) {
    u32 h = mem(8);
    run(ctx(), func_0019E5F0, h);
    u32 r = ld<u32>(ctx(), h + 4);
    EXPECT_EQ(ld<u32>(ctx(), r + 16), 0x004C96B0u);
    EXPECT_EQ(calls_to(slot_fn(4, 12)).at(0).a[1], 1560u);
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 0x80u);
    EXPECT_EQ(calls_to(slot_fn(4, 20)).at(0).a[1], ld<u32>(ctx(), h));
    EXPECT_EQ(count_of(slot_fn(4, 24)), 3u);
    // Slot +28 has to follow the polling, so it must be the last of the two to appear in the call
    // order.
    EXPECT_EQ(order_of({slot_fn(4, 24), slot_fn(4, 28)}).back(), 1u);
    // Kept before the release, which zeroes the word it is read from.
    u32 buffer = ld<u32>(ctx(), h);
    g_freed.clear();
    run(ctx(), func_0019E5A0, h);
    EXPECT_EQ(calls_to(slot_fn(4, 8)).at(0).a[1], 1u);
    // Just the buffer is listed: the reader goes through its slot +8 with flag 1, and that slot is
    // a recorder which frees nothing itself.
    EXPECT_EQ(g_freed, std::vector<u32>{buffer});
    EXPECT_EQ(ld<u32>(ctx(), h) | ld<u32>(ctx(), h + 4), 0u);
    g_calls.clear();
    run(ctx(), func_0019E5A0, h);  // both words 0: only the zeros
    EXPECT_EQ(count_of(slot_fn(4, 8)), 0u);
    // Makes the 36-byte allocation fail, which is the reader's own. The load must die with a
    // message naming that size and not go on with a null reader.
    g_fail_bytes = 36;
    EXPECT_DEATH(run(ctx(), func_0019E5F0, h), "func_0019E5F0.*36-byte reader");
}

// The command goes through two links, the scene's word +160 and that object's word +284. With
// either at 0 it must return without calling 0x003B7880; with both set, the handle and the
// caller's flag are passed on unchanged.
TEST_F(ScreenMethods, FlagCommandNeedsTheLayoutObjectsListHandle) {
    u32 s = mem(ScriptedScene::size), l = mem(352);
    run(ctx(), func_0019E700, s, 1u);  // no layout object
    st<u32>(ctx(), s + 160, l);
    run(ctx(), func_0019E700, s, 1u);  // no handle
    EXPECT_EQ(count_of(0x003B7880), 0u);
    st<u32>(ctx(), l + 284, 0x00A90000);
    run(ctx(), func_0019E700, s, 1u);
    auto c = calls_to(0x003B7880);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].a[0], 0x00A90000u);
    EXPECT_EQ(c[0].a[1], 1u);
}

// The first half runs two commands with the in-use byte at 0 and then at 1, the second half runs
// three layout commands on the same scene. The value of in_use doubles as the expected number of
// calls.
TEST_F(ScreenMethods, CommandMethodsReachTheSceneObjectOnlyWhenInUse) {
    for (u32 a : {0x00144A60u, 0x00139590u, 0x002C5120u, 0x002C5110u, 0x002C5310u, 0x0016E340u}) fake(a, recording_fake);
    u32 s = mem(ScriptedScene::size), o = object(1000, 768, 6), layout = object(64, 40, 7);
    ScriptedScene::scene_object.set(ctx(), s, o);
    st<u32>(ctx(), s + 160, layout);
    u32 system = mem(16);
    st<u32>(ctx(), system + 8, 0x00A50000);
    g_result[0x00139590] = system;
    g_result[0x002C5120] = 1;
    for (u32 in_use = 0; in_use < 2; ++in_use) {
        g_calls.clear();
        // Byte +272 is 1 in both passes, so the difference between them comes from byte +280
        // alone.
        st<u8>(ctx(), s + 272, 1);
        st<u8>(ctx(), s + 280, (u8)in_use);
        run(ctx(), func_001A3F10, s);
        run(ctx(), func_001A3F50, s, 33u);
        EXPECT_EQ(count_of(slot_fn(6, 176)), in_use) << in_use;
        EXPECT_EQ(count_of(0x00144A60), in_use) << in_use;
    }
    // The calls were cleared at the start of each pass, so these are the calls of the second pass,
    // the one with the object in use.
    EXPECT_EQ(calls_to(0x00144A60).at(0).a[1], 33u);
    // The word at the system's +8 plus 672, the same offset that the system view's layer yields in
    // the draw-layer test.
    EXPECT_EQ(ld<u32>(ctx(), o + 952), 0x00A50000u + 672);
    EXPECT_EQ(ld<u16>(ctx(), o + 940), 10u);
    EXPECT_EQ(ld<u8>(ctx(), o + 976), 1u);
    EXPECT_EQ(ld<u8>(ctx(), o + 956), 1u);  // the options answer 0
    // The layout object's calls take the caller's further arguments; the flags are set anyway.
    run(ctx(), func_001A4000, s, 5u, 6u);
    auto c = calls_to(0x0016E340).at(0);
    EXPECT_EQ((std::vector<u32>{c.a[0], c.a[1], c.a[2]}), (std::vector<u32>{layout, 5, 6}));
    EXPECT_EQ(ld<u8>(ctx(), s + 1090), 1u);
    EXPECT_EQ(run(ctx(), func_001A4030, s, 8u), 1u);
    EXPECT_EQ(calls_to(slot_fn(7, 92)).at(0).a[1], 8u);
    run(ctx(), func_001A4060, s);
    EXPECT_EQ(count_of(slot_fn(7, 88)), 1u);
    EXPECT_EQ(ld<u8>(ctx(), s + 1092), 1u);
}

// One object goes through its whole life: constructed, given two values, attached with them, then
// destroyed. The table at 0x004C9E10 records under id 8 and the one at 0x004C8A90 under id 9,
// which tells the two classes' slot calls apart.
TEST_F(ScreenMethods, LayoutOwnerIsBuiltAttachedAndDestroyedByItsFlags) {
    for (u32 a : {0x0013A040u, 0x00240AE0u, 0x00141AA0u, 0x00168280u, 0x00167F00u, 0x002409D0u, 0x00139F30u})
        fake(a, recording_fake);
    class_slots(0x004C9E10, 8);
    class_slots(0x004C8A90, 9);
    u32 o = heap_take(432);  // fresh heap memory: not zero
    EXPECT_EQ(run(ctx(), func_0019EFE0, o), o);
    EXPECT_EQ(calls_to(0x0013A040).at(0).a[1], 1536u);
    EXPECT_EQ(ld<u16>(ctx(), o + 294), 0xFFFFu);
    for (u32 at : {244u, 264u, 270u, 288u, 328u, 392u, 412u}) EXPECT_EQ(ld<u8>(ctx(), o + at), 0u) << at;
    // The heap's 0xCD fill is still here, which shows that the zeros checked above were written by
    // the constructor and were not there before.
    EXPECT_EQ(ld<u32>(ctx(), o + 212), 0xCDCDCDCDu);  // not the constructor's
    EXPECT_EQ(ld<u32>(ctx(), o + 56), 0x004C9E10u);
    // The second table lies 0x68 bytes into the block of the first: 0x004C9E10 + 0x68 =
    // 0x004C9E78.
    EXPECT_EQ(ld<u32>(ctx(), o + 240), 0x004C9E78u);
    // Sets the state at +416 to 3 and keeps both values in the object; the next call gets no
    // arguments but the object, yet passes them on.
    run(ctx(), func_0019EE50, o, 0x00A10000u, 0x00A20000u);
    EXPECT_EQ(ld<s32>(ctx(), o + 416), 3);
    run(ctx(), func_0019EBB0, o);
    auto d = calls_to(0x00167F00).at(0);
    EXPECT_EQ((std::vector<u32>{d.a[0], d.a[1], d.a[2]}), (std::vector<u32>{o, 0x00A10000u, 0x00A20000u}));
    EXPECT_EQ(run(ctx(), func_0019E9A0, 0u, 1u), 0u);
    struct Case {
        u32 flags;
        bool freed;
    } cases[] = {{0, false}, {0xFFFF, false}, {1, true}};
    // The same object serves all three cases, with the freeing one last. 0xFFFF does not free,
    // which fits a test for a positive signed 16-bit value, where it counts as -1.
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(ctx(), func_0019E9A0, o, c.flags), o);
        EXPECT_EQ(count_of(slot_fn(8, 160)), 1u);  // the owner's own slot +160
        EXPECT_EQ(count_of(slot_fn(9, 12)), 1u);
        EXPECT_EQ(calls_to(0x002409D0).at(0).a[0], o + 64);
        EXPECT_EQ(g_freed == std::vector<u32>{o}, c.freed) << c.flags;
    }
}

// Slot 0 is the word at +928 and slot 1 the word at +932. A layout's state at +416 is 1 while it
// builds, 2 when it can be shown and 4 once stopped. The callees are fakes, so the test writes the
// states between by hand.
TEST_F(ScreenMethods, LayoutSlotsCreateShowStopAndWait) {
    for (u32 a : {0x0013A040u, 0x00240AE0u, 0x00141AA0u, 0x0016B410u, 0x0023F3F0u, 0x002A1E20u, 0x00161EA0u,
                  0x00161E80u, 0x00162560u, 0x00321BE0u, 0x00312870u, 0x00312D70u, 0x003128E0u})
        fake(a, recording_fake);
    u32 s = mem(ScriptedScene::size), screen = object(1552, 176, 10);
    st<u32>(ctx(), s + 860, screen);
    st<u32>(ctx(), s + 140, 0x00A00000);
    EXPECT_EQ(run(ctx(), func_0019E740, s), 0u);  // nothing loading
    struct Case {
        s32 preset;
        u32 default_preset;
        bool matrix, colour;
    } cases[] = {{-1, 10, true, true}, {-1, 11, false, true}, {10, 0, false, true}, {-1, 29, false, false}};
    // A preset of -1 takes the default from +1064 and sets +936 to 1. The matrix call depends on
    // both: default 10 makes it, an explicit 10 does not. The colour call is made for 10 and 11
    // but not for 29.
    for (const Case& c : cases) {
        g_calls.clear();
        // Empties the slot for the next case; otherwise the first creation would answer 0, as the
        // repeated one does.
        st<u32>(ctx(), s + 928, 0);
        st<s32>(ctx(), s + 1064, (s32)c.default_preset);
        EXPECT_EQ(run(ctx(), func_0019EE90, s, 0u, (u32)c.preset), 1u);
        EXPECT_EQ(run(ctx(), func_0019EE90, s, 0u, (u32)c.preset), 0u);  // occupied
        u32 layout = ld<u32>(ctx(), s + 928);
        EXPECT_EQ(ld<u32>(ctx(), s + 936), c.preset < 0 ? 1u : 0u);
        EXPECT_EQ(ld<u32>(ctx(), layout + 56), 0x004DDFF0u);
        EXPECT_EQ(ld<u32>(ctx(), layout + 408), 0x00A00000u);
        EXPECT_EQ(ld<s32>(ctx(), layout + 416), 1);
        u32 preset = c.preset < 0 ? c.default_preset : (u32)c.preset;
        EXPECT_EQ(calls_to(0x0016B410).at(0).a[1], preset);
        // The real table has been checked above; from here a recording table takes its place so
        // that the layout's virtual calls can be counted.
        st<u32>(ctx(), layout + 56, class_table(11));
        EXPECT_EQ(run(ctx(), func_0019EC20, s, 0u), 0u);  // still building
        st<s32>(ctx(), layout + 416, 2);
        st<u16>(ctx(), layout + 294, (u16)preset);
        EXPECT_EQ(run(ctx(), func_0019EC20, s, 0u), 1u);
        EXPECT_EQ(count_of(0x002A1E20), c.matrix ? 1u : 0u) << preset;
        EXPECT_EQ(count_of(0x00161EA0), c.colour ? 1u : 0u) << preset;
        EXPECT_EQ(count_of(slot_fn(11, 168)), 1u);
        EXPECT_EQ(count_of(slot_fn(10, 80)), 2u);
    }
    // Stop: a building layout only flags the request; both slots with only slot 1 held.
    u32 layout = ld<u32>(ctx(), s + 928);
    st<s32>(ctx(), layout + 416, 1);
    run(ctx(), func_0019EAC0, s, 0u);
    EXPECT_EQ(ld<s32>(ctx(), layout + 416), 1);
    EXPECT_EQ(ld<u8>(ctx(), layout + 420), 1u);
    // The layout moves to slot 1 and slot 0 is emptied. The argument 0xFFFFFFFF stands for both
    // slots, and the empty one must be skipped, which leaves a single call of slot +208.
    st<u32>(ctx(), s + 932, layout);
    st<u32>(ctx(), s + 928, 0);
    st<s32>(ctx(), layout + 416, 3);
    g_calls.clear();
    run(ctx(), func_0019EAC0, s, 0xFFFFFFFFu);
    EXPECT_EQ(count_of(slot_fn(11, 208)), 1u);
    EXPECT_EQ(ld<s32>(ctx(), layout + 416), 4);
    run(ctx(), func_0019EAC0, s, 256u);  // no list object: nothing
    // The wait test: a layout still building holds it.
    g_result[slot_fn(11, 156)] = 1;
    EXPECT_EQ(run(ctx(), func_0019E740, s), 1u);
    g_result[slot_fn(11, 156)] = 0;
    // With the layout no longer holding the wait, a nonzero answer from 0x00321BE0 is enough to
    // hold it.
    g_result[0x00321BE0] = 1;
    EXPECT_EQ(run(ctx(), func_0019E740, s), 1u);
    EXPECT_EQ(calls_to(0x00321BE0).back().a[0], 0xFFFFFFFFu);
}

TEST_F(ScreenMethods, DrawLayersPhaseTestAndFadeControl) {
    for (u32 a : {0x00139590u, 0x00178800u, 0x00178760u, 0x0030D290u}) fake(a, recording_fake);
    u32 s = mem(ScriptedScene::size), layout = mem(300), system = mem(16);
    st<u32>(ctx(), s + 160, layout);
    st<u32>(ctx(), layout + 28, 0x00A10000);
    st<u32>(ctx(), s + 852, 0x00A30000);
    g_result[0x00139590] = system;
    // Layers 0 to 7 as the table gives them: 0 and 1 the layout object's, 3 the layout screen's,
    // 5 the system view's; 2 names no pointer (the first layout screen is missing).
    const u32 table[8] = {0x2c, 0x48, 0x64, 0x7c, 0x94, 0x94, 0x2c, 0x7c};
    // The guest function jumps through this table, so each entry is its own address plus a case
    // offset. Equal offsets share a case: layers 4 and 5, 0 and 6, 3 and 7.
    for (u32 i = 0; i < 8; ++i) st<u32>(ctx(), 0x004958C0 + 4 * i, 0x001A0CA0 + table[i]);
    struct Case {
        u32 layer, result;
    } cases[] = {{0, 0x00A10040}, {1, 0}, {2, 0}, {3, 0x00A302A0}, {5, 0}, {8, 0}, {0xFFFFFFFF, 0}};
    // Layer 0 is the layout's word +28 plus 64, layer 3 the scene's word +852 plus 0x2A0. The
    // system's word +8 is still 0 here, so layers 5, 8 and 0xFFFFFFFF give 0.
    for (const Case& c : cases) EXPECT_EQ(run(ctx(), func_001A0CA0, s, c.layer), c.result) << c.layer;
    st<u32>(ctx(), system + 8, 0x00A40000);
    // Layer numbers outside the table give the same system view as layer 5: 0x00A40000 + 0x2A0.
    for (u32 layer : {5u, 8u, 0xFFFFFFFFu}) EXPECT_EQ(run(ctx(), func_001A0CA0, s, layer), 0x00A402A0u) << layer;
    // The main-phase test: phase 1 from step 4 on.
    for (u32 phase : {0u, 1u, 2u, 3u, 4u})
        for (u16 step : {0, 3, 4, 9}) {
            ScriptedScene::phase.set(ctx(), s, phase);
            Task::step.set(ctx(), s, step);
            EXPECT_EQ(run(ctx(), func_001A0D60, s), phase == 1 && step >= 4 ? 1u : 0u) << phase << " " << step;
        }
    // The fade's set-up call receives 9.0 when this constant is 10.0, along with the system view
    // set above.
    st_f(ctx(), 0x00495038, 10.0f);
    run(ctx(), func_001A0DE0, s);
    u32 fade = ld<u32>(ctx(), s + 868);
    EXPECT_EQ(calls_to(0x00178800).at(0).a[0], fade + 16);
    EXPECT_EQ(calls_to(0x00178760).at(0).a[1], 1u);
    auto setup = calls_to(0x0030D290).at(0);
    EXPECT_EQ(setup.a[1], 0x00A402A0u);
    EXPECT_EQ(setup.f[0], 9.0f);
}

}  // namespace
