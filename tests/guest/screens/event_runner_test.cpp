// The event runner over fake handlers and a settable clock: outcomes, due times, repeated
// handlers, the passes by kind, clock restarts and the list-B gate; then the image pass's move,
// scroll, edge extension and colours, and the picture fade.
#include <deque>
#include <map>
#include <vector>

#include "guest/screens/screens.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE2(func_001A4E40, 0x001A4E40, 0x001A6240);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_display_table = 7, k_element_table = 8;
constexpr u32 k_h1 = 0x00030100, k_h2 = 0x00030200;  // made-up command handlers, outside the program
constexpr u32 k_image = 0x001AF680, k_gate_open = 0x001AD1E0;

f32 g_clock;
void fake_clock(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret_f(ctx, g_clock);
}
std::map<u32, std::deque<u32>> g_answers;
void fake_handler(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    auto& q = g_answers[e];
    u32 a = q.empty() ? 0 : q.front();
    if (!q.empty()) q.pop_front();
    ret(ctx, a);
}
// The display element's rectangle query: x 10, y 40, width 100, height 420.
void fake_rect(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    const s32 r[4] = {10, 40, 100, 420};
    for (u32 i = 0; i < 4; ++i) st<s32>(ctx, arg<0>(ctx) + 4 * i, r[i]);
}

class Runner : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        fake(0x001CB090, fake_clock);
        for (u32 a : {k_h1, k_h2, k_image, k_gate_open, 0x001AD1D0u}) fake(a, fake_handler);
        for (u32 a : {0x001CB020u, 0x00162D00u, 0x00162CF0u, 0x00162CE0u, 0x00162CD0u, 0x0015F270u, 0x0016E300u,
                      0x0016E310u, 0x0016E320u})
            fake(a, recording_fake);
        g_clock = 0.0f;
        g_answers.clear();
        s = mem(ScriptedScene::size);
    }
    // An event of a kind and handler, appended to a list whose head and cursor are at `cursor_at`.
    u32 event(u32 cursor_at, u32 kind, u32 handler, f32 time = 0.0f, bool timed = false) {
        u32 n = mem(24), e = mem(SceneEvent::size);
        StreamNode::value.set(ctx(), n, handler);
        StreamNode::code.set(ctx(), n, kind);
        StreamNode::first.set(ctx(), n, 0x00ABC000);
        SceneEvent::node.set(ctx(), e, n);
        SceneEvent::time.set(ctx(), e, time);
        SceneEvent::timed.set(ctx(), e, timed ? 1 : 0);
        u32 at = s + cursor_at;
        if (ld<u32>(ctx(), at) == 0) {
            st<u32>(ctx(), at, e);
        } else {
            u32 last = ld<u32>(ctx(), at);
            while (SceneEvent::next.get(ctx(), last) != 0) last = SceneEvent::next.get(ctx(), last);
            SceneEvent::next.set(ctx(), last, e);
        }
        return e;
    }
    u32 runs(u32 pass) { return run(ctx(), func_001A4E40, s, pass); }
    u32 cursor_a() { return ScriptedScene::cursor_a.get(ctx(), s); }
    u32 cursor_b() { return ScriptedScene::cursor_b.get(ctx(), s); }
    u32 s = 0;
};

TEST_F(Runner, OutcomesDueTimesAndRepeatedHandlers) {
    EXPECT_EQ(runs(0), 9u);  // both lists played out

    // A timed event at 2.5 s waits while the clock is below 2500 ms.
    u32 e = event(132, 2, k_h1, 2.5f, true);
    u32 after = event(132, 2, k_h2);
    g_clock = 2499.0f;
    EXPECT_EQ(runs(0), 5u);
    EXPECT_EQ(count_of(k_h1), 0u);
    EXPECT_EQ(cursor_a(), e);
    // At 2500 ms it runs; its handler answers 3 twice, then 0, and the next one runs at once.
    g_clock = 2500.0f;
    g_answers[k_h1] = {3, 3, 0};
    EXPECT_EQ(runs(0), 3u);
    EXPECT_EQ(SceneEvent::started.get(ctx(), e), 0u);
    EXPECT_EQ(runs(0), 3u);
    g_answers[k_h2] = {4};
    EXPECT_EQ(runs(0), 4u);
    EXPECT_EQ(cursor_a(), after);
    EXPECT_EQ(count_of(k_h1), 3u);
    auto call = calls_to(k_h1).at(0);
    EXPECT_EQ(call.a[0], s);
    EXPECT_EQ(call.a[1], 0x00ABC000u);
    EXPECT_EQ(call.a[2], 0u);
}

TEST_F(Runner, EachPassHandlesOnlyItsKinds) {
    struct Case {
        u32 pass;
        std::vector<u32> kinds;  // list A
        u32 handled, outcome;
    } cases[] = {
        {1, {0, 4, 12, 2, 0}, 3, 0},  // set-up: stops at kind 2
        {0, {2, 3, 5, 2}, 2, 0},      // running: stops at kind 5
        {1, {1}, 1, 0},               // all handled: the last answer, 0
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pass);
        SetUp();
        for (u32 kind : k.kinds) event(132, kind, k_h1);
        u32 r = runs(k.pass);
        EXPECT_EQ(count_of(k_h1), k.handled);
        EXPECT_EQ(r, k.outcome);
    }
    // List B: the set-up pass takes kinds 8, 9 and 12 only.
    SetUp();
    event(136, 8, k_h1);
    event(136, 2, k_h2);
    EXPECT_EQ(runs(1), 9u);
    EXPECT_EQ(count_of(k_h1), 1u);
    EXPECT_EQ(count_of(k_h2), 0u);
    EXPECT_EQ(runs(0), 9u);
    EXPECT_EQ(count_of(k_h2), 1u);
}

TEST_F(Runner, RestartsAndTheListBGate) {
    // A list-B answer of 2 restarts the clock in the same call.
    event(136, 2, k_h1);
    g_answers[k_h1] = {2};
    EXPECT_EQ(runs(0), 2u);
    ASSERT_EQ(count_of(0x001CB020), 1u);
    EXPECT_EQ(calls_to(0x001CB020)[0].f[0], 0.0f);
    // A list-A 2 followed by a list-B 5: the outcome is 5 and the clock runs on.
    SetUp();
    event(132, 2, k_h1);
    event(136, 2, k_h2, 9.0f, true);
    g_answers[k_h1] = {2};
    EXPECT_EQ(runs(0), 5u);
    EXPECT_EQ(count_of(0x001CB020), 0u);

    // The gate: with +281 set, a finished gate event is held while list A did not run.
    SetUp();
    ScriptedScene::gate.set(ctx(), s, 1);
    u32 g = event(136, 2, k_gate_open);
    EXPECT_EQ(runs(0), 9u);
    EXPECT_EQ(cursor_b(), g);
    EXPECT_EQ(runs(0), 9u);  // started: answers 0 at once, still held
    EXPECT_EQ(count_of(k_gate_open), 1u);
    event(132, 2, k_h1);
    EXPECT_EQ(runs(0), 0u);
    EXPECT_EQ(cursor_b(), 0u);
    // In a set-up pass that handled list A, the gate event is skipped without being handled.
    SetUp();
    ScriptedScene::gate.set(ctx(), s, 1);
    event(132, 0, k_h1);
    event(136, 8, k_gate_open);
    runs(1);
    EXPECT_EQ(cursor_b(), 0u);
    EXPECT_EQ(count_of(k_gate_open), 0u);
}

// The Japanese runner (0x1A6240) tells the gate handlers by their Japanese addresses; its clock has
// no Japanese address, so a timed event or the image pass stops there. The handlers below are
// already started, so the runner only compares their addresses.
TEST_F(Runner, TheJapaneseRunnerHoldsTheJapaneseGateHandlers) {
    struct Case {
        u32 handler;
        bool held;
    } cases[] = {{0x001AE610, true}, {0x001AD1E0, false}, {k_h1, false}};
    for (const Case& c : cases) {
        SetUp();
        use_japanese();
        ScriptedScene::gate.set(ctx(), s, 1);
        u32 g = event(136, 2, c.handler);
        SceneEvent::started.set(ctx(), g, 1);
        EXPECT_EQ(runs(0), 9u);
        EXPECT_EQ(cursor_b(), c.held ? g : 0u) << std::hex << c.handler;
    }
}

TEST_F(Runner, TheJapaneseRunnerStopsAtTheClock) {
    use_japanese();
    event(132, 2, k_h1, 1.0f, true);  // a timed event asks the clock
    EXPECT_DEATH(runs(0), "call to func_001CB090, which is not built for the Japanese release");
}

class ImagePass : public Runner {
protected:
    void SetUp() override {
        Runner::SetUp();
        st<u8>(ctx(), s + 1090, 1);
        l = mem(352);
        st<u32>(ctx(), s + 160, l);
        d = object(128, 80, k_display_table);
        st<u32>(ctx(), l + 248, d);
        fake(slot_fn(k_display_table, 76), fake_rect);
        im = mem(512);
        st<u32>(ctx(), s + 1672 + 4 * 3, im);
        st<s32>(ctx(), s + 1864, -1);
    }
    f32 placed_x() { return ld_f(ctx(), calls_to(slot_fn(k_display_table, 48)).back().a[1]); }
    u32 l = 0, d = 0, im = 0;
};

TEST_F(ImagePass, MovesScrollsAndEdges) {
    // Linear move over 2 s from t = 1: halfway at t = 2, at rest at t = 3.
    st_f(ctx(), im + 132, 0.0f);
    st_f(ctx(), im + 140, 100.0f);
    st_f(ctx(), im + 156, 1.0f);
    st_f(ctx(), im + 160, 2.0f);
    g_clock = 2000.0f;
    runs(0);
    EXPECT_EQ(placed_x(), 50.0f);
    EXPECT_EQ(ld_f(ctx(), im + 132), 0.0f);
    g_clock = 3000.0f;
    runs(0);
    EXPECT_EQ(placed_x(), 100.0f);
    EXPECT_EQ(ld_f(ctx(), im + 132), 100.0f);
    // Acceleration 2.0 from rest: a quarter of the way at T = 5.
    st_f(ctx(), im + 132, 0.0f);
    st_f(ctx(), im + 148, 2.0f);
    g_clock = 2000.0f;
    runs(0);
    EXPECT_EQ(placed_x(), 25.0f);

    // A scroll of 0.25 per call: integer steps 0, 0, 0, 1.
    SetUp();
    std::vector<u32> steps;
    for (int n = 1; n <= 4; ++n) {
        st_f(ctx(), im + 216, 0.25f * (f32)n);
        runs(0);
        steps.push_back(calls_to(0x0016E310).back().a[1]);
    }
    EXPECT_EQ(steps, (std::vector<u32>{0, 0, 0, 1}));
    EXPECT_EQ(ld_f(ctx(), im + 232), 0.0f);

    // A morph of no duration finishes at once; the top edge stretches y 40, height 420 to 0, 448.
    SetUp();
    st<u8>(ctx(), im + 242, 1);
    st_f(ctx(), im + 24, 1.0f);
    st<u8>(ctx(), im + 20, 1);
    st<s32>(ctx(), im + 16, 5);
    const f32 quad[4][2] = {{0, 0}, {64, 0}, {64, 32}, {0, 32}};
    for (u32 k = 0; k < 4; ++k) {
        st_f(ctx(), im + 320 + 16 * k, quad[k][0] + 8.0f);
        st_f(ctx(), im + 320 + 16 * k + 4, quad[k][1]);
        st_f(ctx(), im + 256 + 16 * k, quad[k][0]);
        st_f(ctx(), im + 256 + 16 * k + 4, quad[k][1]);
    }
    st_f(ctx(), im + 392, 1.0f);
    st_f(ctx(), im + 408, 1.0f);
    runs(0);
    EXPECT_EQ(ld<u8>(ctx(), im + 242), 0u);
    EXPECT_EQ(ld<s16>(ctx(), im + 76), 8);
    EXPECT_EQ(ld_f(ctx(), im + 96), 1.0f);
    auto fit = calls_to(0x0016E320);
    ASSERT_EQ(fit.size(), 1u);
    EXPECT_EQ(ld<s32>(ctx(), fit[0].a[1] + 4), 0);
    EXPECT_EQ(ld<s32>(ctx(), fit[0].a[1] + 12), 448);
    EXPECT_EQ(ld_f(ctx(), im + 132), 8.0f);  // at rest where the morph put it
}

TEST_F(ImagePass, ColoursWaitForTheirImageAndThePictureFades) {
    st<u8>(ctx(), im + 241, 1);
    st<u8>(ctx(), im + 240, 1);
    runs(0);
    EXPECT_EQ(ld<u8>(ctx(), im + 241), 1u);  // not the current image number
    EXPECT_EQ(count_of(0x0015F270), 0u);
    st<s32>(ctx(), s + 1864, 3);
    st_f(ctx(), im + 44, 1.0f);
    st_f(ctx(), im + 56, 1.0f);
    runs(0);
    EXPECT_EQ(ld<u8>(ctx(), im + 241), 0u);
    ASSERT_EQ(count_of(0x0015F270), 1u);
    u32 bytes = calls_to(0x0015F270)[0].a[1];
    EXPECT_EQ(ld<u8>(ctx(), bytes), 255u);
    EXPECT_EQ(ld<u8>(ctx(), bytes + 3), 128u);
    EXPECT_EQ(count_of(slot_fn(k_display_table, 44)), 3u);
    EXPECT_EQ(calls_to(0x00162D00).at(0).a[0], d + 48);

    // The picture at 0.95 fading in: 1.0 on the next call, shown on the one after.
    u32 pic = object(400, 36, k_element_table);
    st<u32>(ctx(), s + 284, pic);
    st<s32>(ctx(), s + 308, 3);
    st_f(ctx(), s + 312, 0.95f);
    runs(0);
    EXPECT_EQ(ld_f(ctx(), s + 312), 1.0f);
    EXPECT_EQ(ld_f(ctx(), pic + 348), 1.0f);
    EXPECT_EQ(ld<s32>(ctx(), s + 308), 3);
    EXPECT_EQ(count_of(slot_fn(k_element_table, 36)), 1u);
    runs(0);
    EXPECT_EQ(ld<s32>(ctx(), s + 308), 4);
    // No fade while the restart byte is set.
    st<s32>(ctx(), s + 308, 5);
    st<u8>(ctx(), s + 1074, 1);
    runs(0);
    EXPECT_EQ(ld_f(ctx(), s + 312), 1.0f);
}

TEST_F(ImagePass, TheJapanesePassStopsAtTheClock) {
    use_japanese();
    EXPECT_DEATH(runs(0), "call to func_001CB090, which is not built for the Japanese release");
}

}  // namespace
