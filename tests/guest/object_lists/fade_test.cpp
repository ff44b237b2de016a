// The screen fade's starts, step and done test; the fade holder's attach handshake; the cell
// cursor's moves; the id range lookups; the text pair's and the boxed text's layout and states.
#include <vector>

#include "guest/object_lists/object_lists.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00172FD0);
GUEST_DECLARE_EU(func_00173150);
GUEST_DECLARE_EU(func_00173230);
GUEST_DECLARE_EU(func_00173310);
GUEST_DECLARE_EU(func_00172DE0);
// The one declaration here with a second address: 0x00173A70 is where the Japanese release has the
// same fade test, and the last test calls it by that address.
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);
GUEST_DECLARE_EU(func_00172B40);
GUEST_DECLARE_EU(func_00172D00);
GUEST_DECLARE_EU(func_0016EF90);
GUEST_DECLARE_EU(func_0016EFF0);
GUEST_DECLARE_EU(func_0016F010);
GUEST_DECLARE_EU(func_0016F130);
GUEST_DECLARE_EU(func_001723E0);
GUEST_DECLARE_EU(func_00172440);
GUEST_DECLARE_EU(func_00172480);
GUEST_DECLARE_EU(func_001724F0);
GUEST_DECLARE_EU(func_00172310);
GUEST_DECLARE_EU(func_00173950);
GUEST_DECLARE_EU(func_00173B60);
GUEST_DECLARE_EU(func_00174660);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// The colour setters of the layout library, on the host.
void colour_setter(GuestContext* ctx, u32 entry) {
    // One fake serves four setters. The entry address picks the component: 0x00162D00 writes the
    // float at +0, 0x00162CF0 at +4, 0x00162CE0 at +8, and the remaining one, 0x00162CD0, at +12.
    u32 at = entry == 0x00162D00 ? 0 : entry == 0x00162CF0 ? 4 : entry == 0x00162CE0 ? 8 : 12;
    st_f(ctx, arg<0>(ctx) + at, arg_f<0>(ctx));
}

// Gives the tests a fade whose virtual calls land in recording tables: table 1 for the fade itself
// and table 2 for its element, so slot_fn(1, ...) and slot_fn(2, ...) tell their calls apart. The
// cursor, lookup and text tests use the fakes only and build their own objects.
class Fade : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        // These four must really store their value, because the tests read the colours back from
        // guest memory. The calls in the next list are only recorded.
        for (u32 a : {0x00162D00u, 0x00162CF0u, 0x00162CE0u, 0x00162CD0u}) fake(a, colour_setter);
        for (u32 a : {0x0014CFE0u, 0x0016DE70u, 0x0016DE00u, 0x0016DBE0u, 0x00143280u, 0x00143100u, 0x00144A50u,
                      0x00144B00u, 0x00141AA0u, 0x00143530u, 0x00145880u, 0x001434F0u, 0x00143470u, 0x001434C0u})
            fake(a, recording_fake);
        fade = mem(ScreenFade::size);
        ScreenFade::vtable.set(ctx(), fade, class_table(1));
        st<u32>(ctx(), fade + ScreenFade::element + 8, class_table(2));
        ScreenFade::element_root.set(ctx(), fade, mem(32));
        u32 engine = mem(64);
        // The display size is reached through the pointer at this fixed guest address and is
        // stored as integers; the fade's init turns it into the floats 512 and 448 that its test
        // expects.
        st<u32>(ctx(), 0x00500204, engine);
        st<s32>(ctx(), engine + 56, 512);
        st<s32>(ctx(), engine + 60, 448);
    }
    // Reads component i of the colour at byte offset `at` in the fade. Components are consecutive
    // floats and index 3 is the alpha, so colour(48, 3) reads the float at +60.
    f32 colour(u32 at, u32 i) { return ld_f(ctx(), fade + at + 4 * i); }
    u32 fade = 0;
};

// Runs whole fades to check their length in frames, then one half-finished fade, then the colours
// that each of the four starts sets up.
TEST_F(Fade, FadesEndOnTheirStepExactlyAtTheTarget) {
    struct Case {
        f32 step;
        u32 frames;
    };
    // The frame counts are not simply 1 / step. Progress is a running sum of rounded floats: 0.05
    // reaches 1 on step 20, but 0.025 is still short of 1 after 40 steps and needs a 41st, as 0.02
    // needs a 51st.
    for (const Case& k : {Case{0.05f, 20}, Case{0.025f, 41}, Case{0.02f, 51}, Case{1.0f, 1}}) {
        // A float argument travels in FPR 12, outside run's integer arguments, so it has to be
        // loaded before the call.
        ctx()->fpr[12] = k.step;
        run(ctx(), func_00173230, fade, 0x00A0u);
        // The same fade is reused for every case and the previous one left it finished, so a start
        // must also reset what the done test looks at.
        EXPECT_EQ(run(ctx(), func_00172D40, fade), 0u);
        u32 frames = 0;
        // The cap of 100 turns a fade that never finishes into a failed frame count instead of an
        // endless loop.
        while (run(ctx(), func_00172D40, fade) == 0 && frames < 100) {
            // The same register now carries the step call's own argument. Without the reload the
            // call would find whatever the start left there.
            ctx()->fpr[12] = 1.0f;
            run(ctx(), func_00172DE0, fade);
            ++frames;
        }
        EXPECT_EQ(frames, k.frames) << k.step;
        // Exact comparison is intended: the last step has to land on 1 and on the target alpha,
        // even when the summed steps would not hit 1 exactly.
        EXPECT_EQ(ScreenFade::progress.get(ctx(), fade), 1.0f);
        EXPECT_EQ(colour(ScreenFade::current_colour, 3), 1.0f);
    }
    // Halfway through a fade to black; each start replaces the current colour at once.
    ctx()->fpr[12] = 0.5f;
    run(ctx(), func_00173230, fade, 0u);
    ctx()->fpr[12] = 1.0f;
    run(ctx(), func_00172DE0, fade);
    // One step of 0.5 from alpha 0 towards alpha 1 gives 0 + 0.5 * (1 - 0) = 0.5. The element's
    // own colour has to receive the same value in that step.
    EXPECT_EQ(colour(ScreenFade::current_colour, 3), 0.5f);
    EXPECT_EQ(ld_f(ctx(), fade + ScreenFade::element_colour + 12), 0.5f);
    // What one start function must set up. Red, green and blue are equal and stay constant through
    // a fade, so one value describes them and only the alpha moves; refreshes counts the calls
    // that apply the colour to the element.
    struct Start {
        GuestFunction fn;
        f32 from_rgb, from_a, to_rgb, to_a;
        size_t refreshes;
    };
    const Start starts[] = {{func_00172FD0, 1, 0, 1, 1, 1},
                            {func_00173150, 1, 1, 1, 0, 1},
                            {func_00173230, 0, 0, 0, 1, 1},
                            {func_00173310, 0, 1, 0, 0, 0}};
    for (const Start& s : starts) {
        g_calls.clear();
        // FPR 12 is not reloaded here, since the checks below look at colours and calls and not at
        // the step.
        run(ctx(), s.fn, fade, 0x00A0u);
        EXPECT_EQ(colour(ScreenFade::current_colour, 0), s.from_rgb);
        EXPECT_EQ(colour(ScreenFade::start_colour, 3), s.from_a);
        EXPECT_EQ(colour(ScreenFade::target_colour, 2), s.to_rgb);
        EXPECT_EQ(colour(ScreenFade::target_colour, 3), s.to_a);
        EXPECT_EQ(count_of(slot_fn(2, ScreenFade::element_apply)), s.refreshes);
        ASSERT_EQ(count_of(slot_fn(1, ScreenFade::slot_show)), 1u);
        EXPECT_EQ(calls_to(slot_fn(1, ScreenFade::slot_show))[0].a[1], 0x00A0u);
    }
}

TEST_F(Fade, InitCoversTheDisplayAndIsDoneAtOnce) {
    run(ctx(), func_00173380, fade);
    // A second init on the same fade must not set its element up again, hence the count of 1
    // below.
    run(ctx(), func_00173380, fade);
    EXPECT_EQ(count_of(slot_fn(2, ScreenFade::element_set_up)), 1u);
    EXPECT_EQ(ScreenFade::progress.get(ctx(), fade), 0.05f);
    EXPECT_EQ(ScreenFade::right.get(ctx(), fade), 512.0f);
    EXPECT_EQ(ScreenFade::width.get(ctx(), fade), 512.0f);
    EXPECT_EQ(ScreenFade::height.get(ctx(), fade), 448.0f);
    EXPECT_EQ(calls_to(0x0014E7A0).at(0).f[0], 16777210.0f);
    // Progress is only 0.05 here, so the answer comes from the other condition: the current colour
    // already equals the target.
    EXPECT_EQ(run(ctx(), func_00172D40, fade), 1u);
}

// The holder's init runs the fade's init on the fade its word +0 names, then sets the display
// mode (word +4) of the RootObject its ElementList's +256 names to 1: its next attach takes draw
// list 2.
TEST_F(Fade, TheHoldersInitInitialisesItsFadeAndChoosesDrawList2) {
    u32 h = mem(1168), list = mem(300), root = mem(32), view = mem(256);
    st<u32>(ctx(), h, fade);  // a fade of the holder's: here the fixture's, not the one at +16
    st<u32>(ctx(), h + 4, list);
    st<u32>(ctx(), h + 8, h + 736);
    st<u32>(ctx(), list + 256, root);
    // Starts from 0 so that the 1 read back later can only come from the holder's init. The same
    // holds for the 0.75 put in the progress, which must become 0.05.
    st<u32>(ctx(), root + 4, 0);
    st<u32>(ctx(), h + 16 + 76, mem(32));
    ScreenFade::progress.set(ctx(), fade, 0.75f);
    run(ctx(), func_00172D00, h);
    EXPECT_EQ(ScreenFade::progress.get(ctx(), fade), 0.05f);
    EXPECT_EQ(ld_f(ctx(), fade + 4), 0.05f);  // the step
    EXPECT_EQ(colour(48, 3), 1.0f);
    EXPECT_EQ(colour(16, 0), 0.0f);
    EXPECT_EQ(ScreenFade::right.get(ctx(), fade), 512.0f);
    EXPECT_EQ(count_of(slot_fn(2, ScreenFade::element_set_up)), 1u);
    EXPECT_EQ(ld<u32>(ctx(), root + 4), 1u);
    EXPECT_EQ(ld<u32>(ctx(), h + 16), 0u);  // the fade at +16 was not touched
    g_calls.clear();
    // The answer of the draw list lookup. It must be nonzero for the attach to have a list to
    // join.
    g_result[0x002AAE30] = 0x00E00000;
    run(ctx(), func_00172B40, h, view);
    ASSERT_EQ(calls_to(0x002AAE30).size(), 1u);
    EXPECT_EQ(calls_to(0x002AAE30)[0].a[1], 2u);
}

TEST_F(Fade, TheHolderAttachesOnceToTheDrawListOfItsLayer) {
    u32 h = mem(1168), list = mem(300), root = mem(32), view = mem(256);
    ld<u32>(ctx(), h);
    st<u32>(ctx(), h, h + 16);
    st<u32>(ctx(), h + 4, list);
    st<u32>(ctx(), h + 8, h + 736);
    st<u32>(ctx(), list + 256, root);
    st<u32>(ctx(), h + 16 + 76, mem(32));
    // Maps the display mode in the root's word +4 to the draw list index asked for; -1 means that
    // no list is asked for at all.
    struct Case {
        u32 layer;
        int index;
    };
    // The numbering is not in order: mode 2 takes list 0, mode 1 list 2 and mode 0 list 1. Mode 3
    // has no list, yet the rest of the attach still runs, as the checks after the lookup show.
    for (const Case& k : {Case{2, 0}, Case{1, 2}, Case{0, 1}, Case{3, -1}}) {
        g_calls.clear();
        st<u32>(ctx(), root + 4, k.layer);
        g_result[0x002AAE30] = 0x00E00000;
        run(ctx(), func_00172B40, h, view);
        auto entry = calls_to(0x002AAE30);
        ASSERT_EQ(entry.size(), k.index < 0 ? 0u : 1u);
        if (k.index >= 0) {
            EXPECT_EQ(entry[0].a[1], (u32)k.index);
        }
        EXPECT_EQ(count_of(0x00152AF0), 1u);
        // Two loads, because the holder's word at +92 (16 + 76) is a pointer, and the attach sets
        // the first word of the block it names.
        EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), h + 16 + 76)), 1u);
    }
    // With this call answering 1 the attach must return before it reaches 0x00152AF0; until now
    // each repeated attach ran in full.
    g_result[0x001419B0] = 1;
    g_calls.clear();
    run(ctx(), func_00172B40, h, view);
    EXPECT_EQ(count_of(0x00152AF0), 0u);
}

// A view without the layer's draw list (the battle's display attachment hands its layout view's
// element layer, whose words at +208 are no list array) gives the stream no list: nothing is
// inserted into a list at guest address 0, and the attach still completes.
TEST_F(Fade, TheHolderJoinsNoListOfAViewThatLacksIt) {
    u32 h = mem(1168), list = mem(300), root = mem(32), view = mem(256);
    st<u32>(ctx(), h, h + 16);
    st<u32>(ctx(), h + 4, list);
    st<u32>(ctx(), h + 8, h + 736);
    st<u32>(ctx(), list + 256, root);
    st<u32>(ctx(), h + 16 + 76, mem(32));
    st<u32>(ctx(), root + 4, 2);
    g_result[0x002AAE30] = 0;
    g_calls.clear();
    run(ctx(), func_00172B40, h, view);
    // Unlike mode 3 above, mode 2 does ask for its list. Only the insertion into it is skipped
    // when the answer is 0.
    EXPECT_EQ(count_of(0x002AAE30), 1u);
    EXPECT_EQ(count_of(0x002AB090), 0u);
    EXPECT_EQ(count_of(0x00152AF0), 1u);
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), h + 16 + 76)), 1u);
}

TEST_F(Fade, TheCellCursorFollowsLinksPastRejectedCells) {
    // A cell is 6 bytes, three 16-bit words, with the back link at +2 and the forward link at +4.
    // The cursor holds the cell count at +0, the current index at +4 and the cell array at +12.
    u32 c = mem(16), cells = mem(6 * 3);
    st<s32>(ctx(), c, 3);
    st<u32>(ctx(), c + 8, class_table(3));
    st<u32>(ctx(), c + 12, cells);
    for (u32 i = 0; i < 3; ++i) {  // a ring: back = i - 1, forward = i + 1
        // Adding 2 instead of subtracting 1 keeps the remainder positive: cell 0 gets (0 + 2) % 3
        // = 2 as its back link.
        st<s16>(ctx(), cells + 6 * i + 2, (s16)((i + 2) % 3));
        st<s16>(ctx(), cells + 6 * i + 4, (s16)((i + 1) % 3));
    }
    g_result[slot_fn(3, 8)] = 1;
    struct Case {
        GuestFunction fn;
        u32 bits;
        s16 from, to;
        size_t asked;
    };
    // func_0016F010 takes 0x20 as forward and 0x80 as back, func_0016F130 takes 0x40 and 0x10.
    // Both directions together leave the cursor alone without asking about a cell; a mask with
    // neither, such as 0x10000, asks once about the current cell.
    const Case cases[] = {{func_0016F010, 0x20, 0, 1, 1}, {func_0016F010, 0x80, 0, 2, 1}, {func_0016F130, 0x40, 2, 0, 1},
                          {func_0016F130, 0x10, 1, 0, 1}, {func_0016F010, 0xA0, 1, 1, 0}, {func_0016F130, 0x50, 2, 2, 0},
                          {func_0016F010, 0x10000, 2, 2, 1}};
    for (const Case& k : cases) {
        st<s16>(ctx(), c + 4, k.from);
        g_calls.clear();
        EXPECT_EQ(run(ctx(), k.fn, c, k.bits), (u32)(s32)k.to) << k.bits;
        EXPECT_EQ(ld<s16>(ctx(), c + 4), k.to);
        EXPECT_EQ(count_of(slot_fn(3, 8)), k.asked);
    }
    // Every cell rejected: count + 1 cells asked; with no direction the same cell each time.
    g_result[slot_fn(3, 8)] = 0;
    st<s16>(ctx(), c + 4, 0);
    g_calls.clear();
    run(ctx(), func_0016F010, c, 0x20u);
    EXPECT_EQ(count_of(slot_fn(3, 8)), 4u);
    EXPECT_EQ(ld<s16>(ctx(), c + 4), 1);  // 1, 2, 0, 1: the last cell visited
    // Cell 2 exists but is still rejected, so the direct move answers -1 and the cursor stays on
    // cell 1.
    EXPECT_EQ(run(ctx(), func_0016EF90, c, 2u), 0xFFFFFFFFu);
    EXPECT_EQ(ld<s16>(ctx(), c + 4), 1);
    EXPECT_EQ(run(ctx(), func_0016EFF0), 1u);
}

TEST_F(Fade, IdRangeLookups) {
    auto rec = [&](u32 i) { return IdRangeRecord::table.eu + IdRangeRecord::size * i; };
    // Records 3 and 4 overlap on purpose: id 10 lies in both 10..10 and 8..12, and the lookup must
    // answer the lower record, 3.
    IdRangeRecord::low.set(ctx(), rec(3), 10);
    IdRangeRecord::high.set(ctx(), rec(3), 10);
    IdRangeRecord::low.set(ctx(), rec(4), 8);
    IdRangeRecord::high.set(ctx(), rec(4), 12);
    // Only the upper bound is set. Such a record matches no id, so 13 is not found although it is
    // below 40, and its length is given as 1.
    IdRangeRecord::high.set(ctx(), rec(5), 40);
    IdRangeRecord::first_package.set(ctx(), rec(52), 1);
    struct Case {
        GuestFunction fn;
        u32 a0, a1, result;
    };
    // 105 is the answer for nothing found. Ids count by their low 16 bits: 0x1000B is looked up as
    // 11, which lies in 8..12 and gives record 4. The length of that range is 12 - 8 + 1 = 5.
    const Case cases[] = {
        {func_001723E0, 0, 0, 105},       {func_001723E0, 10, 0, 3},     {func_001723E0, 0x1000B, 0, 4},
        {func_001723E0, 13, 0, 105},      {func_00172440, 3, 0, 1},      {func_00172440, 4, 0, 5},
        {func_00172440, 5, 0, 1},         {func_00172480, 3, 1, 52},     {func_00172480, 4, 1, 105},
        {func_00172480, 3, 2, 105},       {func_001724F0, 5, 0, 103},    {func_001724F0, 64, 0, 0},
        {func_00172310, 4, 0, 0},         {func_00172310, 45, 0, 706},   {func_00172310, 0x10000 + 13, 0, 698},
        {func_00172310, 492, 0, 709},
    };
    for (const Case& k : cases) EXPECT_EQ(run(ctx(), k.fn, k.a0, k.a1), k.result) << k.a0 << " " << k.a1;
}

TEST_F(Fade, TheTextPairStacksItsMembersFromTheBoxCentre) {
    u32 p = mem(208), m0 = mem(848), m1 = mem(848);
    st_f(ctx(), p + 4, 100.0f);
    st_f(ctx(), p + 8, 50.0f);
    st_f(ctx(), p + 12, 300.0f);
    st<u32>(ctx(), p + 184, m0);
    st<u32>(ctx(), p + 188, m1);
    st_f(ctx(), p + 192, 40.0f);
    st_f(ctx(), p + 196, 60.0f);
    for (u32 m : {m0, m1}) {
        st<u32>(ctx(), m + 768, class_table(4));
        st<u32>(ctx(), m + 24, class_table(5));
    }
    st<u16>(ctx(), p + 200, 10);
    run(ctx(), func_00173950, p);
    // The box runs from 100 to 300, so its centre is 200. Each member starts left of it by its own
    // amount: 200 - 40 = 160 and 200 - 60 = 140. The first sits at the box's top, 50, and the
    // second 36 below it.
    EXPECT_EQ(ld_f(ctx(), m0 + 48), 160.0f);
    EXPECT_EQ(ld_f(ctx(), m1 + 48), 140.0f);
    EXPECT_EQ(ld_f(ctx(), m0 + 52), 50.0f);
    EXPECT_EQ(ld_f(ctx(), m1 + 52), 86.0f);
    // Both members get their slot +184 call before either gets 0x00143100; the two passes are not
    // interleaved per member.
    EXPECT_EQ(order_of({slot_fn(4, 184), 0x00143100}), (std::vector<u32>{0, 0, 1, 1}));
    EXPECT_EQ(ld<u16>(ctx(), p + 200), 2);
    g_calls.clear();
    // The first run moved the state from 10 to 2, and in state 2 the layout must not be done
    // again.
    run(ctx(), func_00173950, p);
    EXPECT_EQ(count_of(0x00143100), 0u);

    // A member the heap cannot supply ends the set-up through the fatal dump with its size.
    u32 rect = mem(16), words = mem(8);
    class_slots(0x004CA520, 8);
    st<u32>(ctx(), p, 0x004CA520);
    // Makes the heap refuse requests of 848 bytes, the size of one text member.
    g_fail_bytes = 848;
    // The death test runs the call in a child process, and the pattern requires both the
    // function's name and the size, so an unrelated crash does not pass.
    EXPECT_DEATH(run(ctx(), func_00173B60, p, rect, words), "func_00173B60.*848-byte");
}

TEST_F(Fade, BoxedTextCentresAndRunsItsDeferredShow) {
    u32 o = mem(1008);
    run(ctx(), func_00174660, o, 1u);
    // The object points into itself: the word at +28 names the block at +980 inside the same 1008
    // bytes.
    EXPECT_EQ(ld<u32>(ctx(), o + 28), o + 980);
    EXPECT_EQ(ld<u32>(ctx(), o + 768), 0x004CAC20u);
    EXPECT_EQ(ld<u32>(ctx(), o + 980 + 20), 0u);
    // The object's own slots beyond the recording tables' width, on table 7.
    for (u32 slot : {368u, 372u, 380u, 388u}) st<u32>(ctx(), 0x004CAC20 + slot, slot_fn(7, slot - 256));
    st_f(ctx(), o + 968, 512.0f);
    g_result_f[0x00144A50] = 100.0f;
    run(ctx(), func_00174230, o);
    // Half the box width less the measured value: 512 / 2 - 100 = 156. With bit 0x80 of the byte
    // at +505 set, the text is not centred and starts at 0.
    EXPECT_EQ(ld_f(ctx(), o + 48), 156.0f);
    st<u8>(ctx(), o + 505, 0x80);
    run(ctx(), func_00174230, o);
    EXPECT_EQ(ld_f(ctx(), o + 48), 0.0f);

    st<u16>(ctx(), o + 940, 20);
    st<u32>(ctx(), o + 952, 0x00A0B000);
    std::vector<u32> states;
    for (int i = 0; i < 3; ++i) {
        run(ctx(), func_001740C0, o);
        states.push_back(ld<u16>(ctx(), o + 940));
    }
    // State 20 advances to 21 and then 22, where it waits: the third run changes nothing and slot
    // +380 has not been called.
    EXPECT_EQ(states, (std::vector<u32>{21, 22, 22}));
    EXPECT_EQ(calls_to(0x001434F0).at(0).a[1], 0x00A0B000u);
    EXPECT_EQ(count_of(slot_fn(7, 380 - 256)), 0u);
    // The flag that state 22 waits for; once it is set, the next run calls slot +380 exactly once.
    st<u8>(ctx(), o + 504, 1);
    run(ctx(), func_001740C0, o);
    EXPECT_EQ(count_of(slot_fn(7, 380 - 256)), 1u);
}

// The fade test in the Japanese release, reached through its Japanese address: done when the
// current colour is the target or the progress has reached 1.
TEST_F(Fade, TheJapaneseFadeTestAnswersFromTheColoursAndTheProgress) {
    use_japanese();
    const struct {
        f32 current_alpha, progress;
        u32 done;
    } cases[] = {{1.0f, 0.0f, 1}, {0.5f, 0.5f, 0}, {0.5f, 1.0f, 1}};
    for (auto& k : cases) {
        for (u32 i = 0; i < 4; ++i) {
            st_f(ctx(), fade + ScreenFade::target_colour + 4 * i, 1.0f);
            // Red, green and blue always match the target here, so the alpha alone decides whether
            // the colours are equal.
            st_f(ctx(), fade + ScreenFade::current_colour + 4 * i, i == 3 ? k.current_alpha : 1.0f);
        }
        ScreenFade::progress.set(ctx(), fade, k.progress);
        EXPECT_EQ(call_ptr(ctx(), 0x00173A70, 0x00100008u, fade), k.done) << k.current_alpha << " " << k.progress;
    }
}

}  // namespace

