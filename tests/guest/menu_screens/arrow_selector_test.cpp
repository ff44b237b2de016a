// The value selector base on fake arrow sprites and step slots: init, placement, focus, stepping
// with the throttled step sound, fade, and the move.
#include "guest/menu_screens/arrow_selector.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Builds selectors with the real init, func_002CD1F0, then places, updates and moves them while
// arrow drawing, curve stepping and sound are recording fakes. The selector's step slots are fakes
// as well, so an update asks for a step without changing the range's value, and a test sets the
// value that the rest of the update should see. Floats travel in ctx()->fpr[12] and fpr[13], which
// must be loaded just before the call that takes them.
GUEST_DECLARE2(func_002CD1F0, 0x002CD1F0, 0x002D0470);
GUEST_DECLARE_EU(func_002CD0E0);
GUEST_DECLARE_EU(func_002CCDC0);
GUEST_DECLARE_EU(func_002CD740);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_arrow_vt = 0x00080000, k_sel_vt = 0x00081000, k_arrow_table = 0x00082000, k_sel_table = 0x00082200;
constexpr u32 k_sound = 0x001B5FF0, k_curve_step = 0x001F1AB0, k_alpha = 0x00162CD0;

class ArrowSelectorTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00100530, 0x00102580, 0x0014E7A0, 0x0014E900, 0x0014E770, k_alpha, k_curve_step, k_sound,
              0x00139590});
        table(k_arrow_table, k_arrow_vt);
        table(k_sel_table, k_sel_vt);
        on(0x00100530, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        // Stands in for the array construction: the elements start 16 bytes into the allocation,
        // and each gets the fake class table so that later show and hide calls are recorded.
        on(0x00102580, [](GuestContext* c) {
            u32 first = arg<0>(c) + 16;
            for (u32 i = 0; i < 2; ++i) st<u32>(c, first + 384 * i + 8, k_arrow_table);
            return first;
        });
        system_ = mem(32);
        // This word comes back as the first argument of the step sound.
        st<u32>(ctx(), system_ + 16, 0x00D50000);
        on(0x00139590, [this](GuestContext*) { return system_; });
        st_f(ctx(), 0x004FFCE0, 10.0f);  // bounce period
        st_f(ctx(), 0x004FFCE4, 6.0f);   // bounce distance
        st_f(ctx(), 0x00500230, 4.0f);   // arrow gap
        st_f(ctx(), 0x00523A10, 1.0f);
    }
    // A selector built with `values` values at row key 5.
    u32 built(u32 values, u32 enabled = 1) {
        // Init receives the address of a word that points to the holder. The holder's halfwords,
        // 20 and 12, become the arrows' width and height.
        u32 s = mem(240), holder = mem(128), at = mem(4);
        st<u16>(ctx(), holder + 116, 20);
        st<u16>(ctx(), holder + 118, 12);
        st<u32>(ctx(), at, holder);
        run(ctx(), func_002CD1F0, s, 5u, values, 0u, at, enabled);
        // The fake table is put in after init, so the updates that follow step through recorded
        // slots.
        st<u32>(ctx(), s + 208, k_sel_table);
        return s;
    }
    void update(u32 s, u32 key, u32 pressed, f32 fade = 1.0f) {
        ctx()->fpr[12] = fade;
        run(ctx(), func_002CCDC0, s, key, pressed);
    }
    u32 range(u32 s) { return ld<u32>(ctx(), s + 32); }
    u32 arrow(u32 s, u32 i) { return ld<u32>(ctx(), s + 28) + 384 * i; }
    u32 system_ = 0;
};

TEST_F(ArrowSelectorTest, InitBuildsTheRangeAndTheMirroredArrows) {
    u32 s = built(4);
    u32 r = range(s);
    // Four values are numbered 0 to 3, so the maximum is one less than the count.
    EXPECT_EQ(SelectorRange::maximum.get(ctx(), r), 3.0f);
    EXPECT_EQ(SelectorRange::value.get(ctx(), r), 0.0f);
    EXPECT_EQ(SelectorRange::wrap.get(ctx(), r), 0u);
    EXPECT_EQ(ld<u32>(ctx(), s + 24), 5u);
    EXPECT_EQ(ld<u8>(ctx(), s + 0), 1u);
    // Two arrows of 384 bytes plus the 16 bytes in front of them make 784.
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 784u);
    for (u32 i = 0; i < 2; ++i) {
        u32 a = arrow(s, i);
        EXPECT_EQ(ld_f(ctx(), a + 164), 20.0f);
        EXPECT_EQ(ld_f(ctx(), a + 168), 12.0f);
        // The two horizontal edges are swapped between the arrows, which mirrors the image: 3 to
        // 17 on the left and 17 to 3 on the right, where 17 is the width of 20 less 3.
        EXPECT_EQ(ld_f(ctx(), a + 172), i == 0 ? 3.0f : 17.0f);
        EXPECT_EQ(ld_f(ctx(), a + 180), i == 0 ? 17.0f : 3.0f);
        EXPECT_EQ(ld<u16>(ctx(), s + 48 + 80 * i + 2), 3u);
    }
    EXPECT_EQ(calls_to(k_arrow_vt + 40).size(), 2u);
    EXPECT_EQ(calls_to(0x0014E7A0).at(0).f12, 4500.0f);
    // Without arrows enabled they are hidden instead.
    g_calls.clear();
    built(4, 0);
    EXPECT_EQ(calls_to(k_arrow_vt + 44).size(), 2u);
    EXPECT_TRUE(calls_to(k_arrow_vt + 40).empty());
    // Makes a 16-byte request fail, and init must then stop with its own message instead of
    // carrying on without the memory.
    g_fail_bytes = 16;
    EXPECT_DEATH(built(4), "func_002CD1F0: no memory for 16 bytes");
}

TEST_F(ArrowSelectorTest, RightAndLeftInOneFrameStepUpOnly) {
    u32 s = built(4);
    // Bit 0x20 asks for a step up and 0x80 for one down. 0xA0 holds both, and up wins; 0x40 is
    // neither.
    struct Case {
        u32 pressed, up, down;
    } cases[] = {{0xA0, 1, 0}, {0x20, 1, 0}, {0x80, 0, 1}, {0x40, 0, 0}};
    for (const Case& k : cases) {
        g_calls.clear();
        update(s, 5, k.pressed);
        EXPECT_EQ(calls_to(k_sel_vt + 32).size(), k.up) << k.pressed;
        EXPECT_EQ(calls_to(k_sel_vt + 36).size(), k.down) << k.pressed;
    }
    // Not focused: no steps.
    g_calls.clear();
    // The selector was built with row key 5, so key 6 leaves it without focus and the same buttons
    // do nothing.
    update(s, 6, 0xA0);
    EXPECT_TRUE(calls_to(k_sel_vt + 32).empty());
}

TEST_F(ArrowSelectorTest, AHeldDirectionStepsEveryFrameButSoundsAtMostEveryThirdFrame) {
    // Without wrapping, a value resting on either end, 0 or 3 of four values, is silent. With
    // wrapping the end sounds too, unless there is a single value and so nowhere to go.
    struct Case {
        u32 values;
        u8 wrap;
        f32 value;  // after the step
        bool sounds;
    } cases[] = {{4, 0, 1.0f, true}, {4, 0, 3.0f, false}, {4, 0, 0.0f, false}, {4, 1, 3.0f, true}, {1, 1, 0.0f, false}};
    for (const Case& k : cases) {
        u32 s = built(k.values);
        SelectorRange::wrap.set(ctx(), range(s), k.wrap);
        // The faked step slot leaves this value alone, so it is what each of the nine updates
        // finds after its step.
        SelectorRange::value.set(ctx(), range(s), k.value);
        g_calls.clear();
        std::vector<int> sounded;
        for (int frame = 0; frame < 9; ++frame) {
            // Comparing the count before and after the update gives the frame in which the sound
            // played.
            size_t before = calls_to(k_sound).size();
            update(s, 5, 0x20);
            if (calls_to(k_sound).size() > before) sounded.push_back(frame);
        }
        EXPECT_EQ(calls_to(k_sel_vt + 32).size(), 9u);
        if (k.sounds) {
            // The sound waits for the third held frame and then counts anew, so frames 2, 5 and 8
            // of nine are heard.
            EXPECT_EQ(sounded, (std::vector<int>{2, 5, 8})) << k.values << " " << k.value;
            Call c = calls_to(k_sound).at(0);
            EXPECT_EQ(c.a[0], 0x00D50000u);
            EXPECT_EQ(c.a[1], 1u);
            EXPECT_EQ(c.a[2], 127u);
            EXPECT_EQ(c.a[3], 64u);
        } else {
            EXPECT_TRUE(sounded.empty()) << k.values << " " << k.value;
        }
    }
}

TEST_F(ArrowSelectorTest, FocusShowsAndHidesTheArrowsAndStepsTheBounce) {
    u32 s = built(4);
    g_calls.clear();
    // Init left the arrows shown, with the byte at +0 set, so losing focus must hide both and
    // clear that byte.
    update(s, 9, 0);  // first frame unfocused: hidden, curves still
    EXPECT_EQ(calls_to(k_arrow_vt + 44).size(), 2u);
    EXPECT_EQ(calls_to(0x0014E770).size(), 2u);
    EXPECT_TRUE(calls_to(k_curve_step).empty());
    EXPECT_EQ(ld<u8>(ctx(), s), 0u);
    g_calls.clear();
    update(s, 5, 0);
    EXPECT_EQ(calls_to(k_arrow_vt + 40).size(), 2u);
    // Each arrow has its own curve, stepped by the frame time of 1.0.
    EXPECT_EQ(calls_to(k_curve_step).size(), 2u);
    EXPECT_EQ(calls_to(k_curve_step).at(0).f12, 1.0f);
    // A curve that reached the period starts over; the arrow follows the curve's x.
    st_f(ctx(), s + 48 + 48, 10.0f);
    // Offset 48 is the left arrow's curve and +16 its x. The faked curve step does not overwrite
    // it, so 42 must reach the arrow in this same update.
    st_f(ctx(), s + 48 + 16, 42.0f);
    update(s, 5, 0);
    EXPECT_EQ(ld_f(ctx(), s + 48 + 48), 0.0f);
    EXPECT_EQ(ld_f(ctx(), arrow(s, 0) + 32), 42.0f);
    // The fade reaches the arrows only strictly between 0 and 1.
    for (f32 fade : {0.0f, 1.0f, 0.5f}) {
        g_calls.clear();
        update(s, 5, 0, fade);
        EXPECT_EQ(calls_to(k_alpha).size(), fade == 0.5f ? 2u : 0u) << fade;
    }
}

TEST_F(ArrowSelectorTest, PlaceAndMoveKeepTheArrowsAroundTheField) {
    u32 s = built(4);
    // The field starts at x 100 and is 50 wide. The left arrow, 20 wide, goes before it and the
    // right one after it, each shifted by the gap of 4.
    ctx()->fpr[12] = 100.0f;
    ctx()->fpr[13] = 50.0f;
    run(ctx(), func_002CD0E0, s);
    EXPECT_EQ(ld_f(ctx(), arrow(s, 0) + 32), 84.0f);   // 4 + 100 - 20
    EXPECT_EQ(ld_f(ctx(), arrow(s, 1) + 32), 146.0f);  // 100 - 4 + 50
    // The selector keeps the field's middle: 100 + 50 / 2.
    EXPECT_EQ(ld_f(ctx(), s + 8), 125.0f);
    // The bounce restarts from there: the left arrow's target is 6 further left.
    EXPECT_EQ(ld_f(ctx(), s + 48 + 16), 84.0f);
    // The move takes the left arrow's new x and the new y. Going from 84 to 90 shifts everything
    // by 6, so the right arrow goes from 146 to 152 and the middle from 125 to 131.
    ctx()->fpr[12] = 90.0f;
    ctx()->fpr[13] = 30.0f;
    run(ctx(), func_002CD740, s);
    EXPECT_EQ(ld_f(ctx(), arrow(s, 0) + 32), 90.0f);
    EXPECT_EQ(ld_f(ctx(), arrow(s, 1) + 32), 152.0f);
    EXPECT_EQ(ld_f(ctx(), arrow(s, 1) + 36), 30.0f);
    EXPECT_EQ(ld_f(ctx(), s + 8), 131.0f);
}

}  // namespace
}  // namespace fe_test
