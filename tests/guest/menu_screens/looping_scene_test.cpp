// The looping scene task: construction and set-up, the build and load, the looping and released
// playback by the task's own time, closing and teardown, over fake screen, record set and list.
#include "guest/menu_screens/menu_screens.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002CDED0, 0x002CDED0, 0x002D1190);
GUEST_DECLARE2(func_002CE580, 0x002CE580, 0x002D1860);
GUEST_DECLARE2(func_002CE600, 0x002CE600, 0x002D18E0);
GUEST_DECLARE_EU(func_002CE660);
GUEST_DECLARE_EU(func_002CE670);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_screen_vt = 0x00040000, k_set_vt = 0x00041000, k_list_vt = 0x00042000, k_render_vt = 0x00043000;
constexpr u32 k_fade = 0x0030CCB0, k_player_step = 0x0015C070, k_list_done = 0x003B78A0;
constexpr u32 k_frame_step = 0x00523A10, k_current = 0x005000D0;
constexpr u32 k_set_table = 0x00050000, k_list_table = 0x00050200, k_render_table = 0x00050400;

class LoopingSceneTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x0013A040, 0x0014FE60, 0x0014FCE0, 0x003B7C20, 0x003B7B50, 0x003B79C0, 0x003B7900, k_list_done,
              0x00161C20, 0x00149480, 0x00178910, 0x001624B0, 0x00162490, 0x002A36E0, 0x002AB2A0, 0x002A59A0,
              0x002A35D0, 0x002AB090, 0x0019B430, 0x0019A320, 0x0015C310, k_player_step, k_fade, 0x0022ABA0,
              0x00139AB0, 0x001782B0, 0x00100530, 0x00139590});
        on(0x00100530, [](GuestContext*) { return fe_heap_take(4); });
        st_f(ctx(), k_frame_step, 1.0f);
        u32 system = mem(16);
        st<u32>(ctx(), system, 0x00D10000);
        on(0x00139590, [system](GuestContext*) { return system; });
        // The screen's own table, and tables the fake constructors install in their objects.
        table(0x004CAED0, k_screen_vt);
        table(k_set_table, k_set_vt);
        table(k_list_table, k_list_vt);
        table(k_render_table, k_render_vt);
        on(0x0019B430, [](GuestContext* c) { return st<u32>(c, arg<0>(c) + 200, k_set_table), 0u; });
        on(0x003B7C20, [](GuestContext* c) { return st<u32>(c, arg<0>(c) + 4, k_list_table), 0u; });
        on(0x00161C20, [this](GuestContext* c) { return st<u32>(c, arg<0>(c) + 560, mem(32)), 0u; });
        on(0x0014FE60, [](GuestContext* c) { return st<u32>(c, arg<0>(c) + 28, k_render_table), 0u; });
    }
    // A task as its owner makes it.
    u32 task(u32 render = 0) {
        u32 t = mem(96);
        run(ctx(), func_002CE600, t);
        run(ctx(), func_002CE580, t, render, 0x7700u);
        return t;
    }
    void frame(u32 t) { run(ctx(), func_002CDED0, t); }
    u16 step(u32 t) { return ld<u16>(ctx(), t); }
    f32 time(u32 t) { return ld_f(ctx(), t + 80); }
    // A task built, loaded and playing (step 257), time 1.0.
    u32 playing(u32 render = 0) {
        u32 t = task(render);
        frame(t);
        u32 set = ld<u32>(ctx(), t + 68), d = mem(64);
        st<u32>(ctx(), set + 76, d);
        frame(t);
        st<u16>(ctx(), t, 256);
        frame(t);
        return t;
    }
};

TEST_F(LoopingSceneTest, ConstructAndSetUp) {
    u32 t = mem(96);
    memset(g_ram + t, 0xCD, 96);
    EXPECT_EQ(run(ctx(), func_002CE600, t), t);
    EXPECT_EQ(calls_to(0x0013A040).at(0).a[1], 1536u);
    EXPECT_EQ(ld<u32>(ctx(), t + 56), 0x004DC600u);
    EXPECT_EQ(ld<u32>(ctx(), t + 20), 0x004DC608u);
    EXPECT_EQ(ld<u32>(ctx(), t + 36), 0x004DC614u);
    for (u32 at : {64u, 68u, 72u, 92u}) EXPECT_EQ(ld<u32>(ctx(), t + at), 0u) << at;
    struct Case {
        u32 render;
        bool own;
    } cases[] = {{0, true}, {0x00D00000, false}};
    for (const Case& k : cases) {
        g_calls.clear();
        st<u8>(ctx(), t + 88, 1);
        run(ctx(), func_002CE580, t, k.render, 0x7700u);
        EXPECT_EQ(ld<u32>(ctx(), t + 76), 0x7700u);
        EXPECT_EQ(ld<u8>(ctx(), t + 88), 0u);
        EXPECT_EQ(ld<u32>(ctx(), t + 60), k.own ? 1u : 0u);
        EXPECT_EQ(calls_to(0x0014FCE0).size(), k.own ? 1u : 0u);
        if (k.own) {
            Call c = calls_to(0x0014FCE0)[0];
            EXPECT_EQ(c.a[0], ld<u32>(ctx(), t + 72));
            EXPECT_EQ(c.a[1], 512u);
            EXPECT_EQ(c.a[2], 512u);
            EXPECT_EQ(c.a[4], 1u);
        } else {
            EXPECT_EQ(ld<u32>(ctx(), t + 72), k.render);
        }
    }
    // The destructor's entries for the parts at +4 and +24.
    g_calls.clear();
    run(ctx(), func_002CE660, t + 4, 1u);
    run(ctx(), func_002CE670, t + 24, 1u);
    ASSERT_EQ(calls_to(0x001782B0).size(), 2u);
    EXPECT_EQ(calls_to(0x001782B0)[0].a[0], t);
    EXPECT_EQ(calls_to(0x001782B0)[1].a[0], t);
    EXPECT_EQ(calls_to(0x001782B0)[1].a[1], 1u);
}

TEST_F(LoopingSceneTest, BuildAndLoadRunOnInOneFrameThenWaitForTheLoad) {
    u32 t = task();
    frame(t);
    EXPECT_EQ(step(t), 2u);
    u32 v = ld<u32>(ctx(), t + 64), set = ld<u32>(ctx(), t + 68), handle = ld<u32>(ctx(), t + 92);
    ASSERT_NE(v, 0u);
    EXPECT_EQ(calls_to(0x003B7B50).at(0).a[0], handle);
    Call list = calls_to(0x003B79C0).at(0);
    EXPECT_EQ(list.a[1], 4u);
    EXPECT_FLOAT_EQ(list.f12, 0.08f);
    Call ctor = calls_to(0x00161C20).at(0);
    EXPECT_EQ(ctor.a[1], 0x4000u);
    EXPECT_EQ(ctor.a[2], 50u);
    EXPECT_EQ(ld<u32>(ctx(), v + 176), 0x004CAED0u);
    EXPECT_EQ(ld<u32>(ctx(), v + 1524), 0x4000u);
    EXPECT_EQ(ld<u32>(ctx(), v + 1536), 50u);
    EXPECT_EQ(ld<u32>(ctx(), v + 1424), 0u);
    EXPECT_EQ(ld<s32>(ctx(), v + 1544), 1);
    u32 node = ld<u32>(ctx(), ld<u32>(ctx(), v + 1540));
    EXPECT_EQ(ld<u32>(ctx(), node + 144), 0x004C87B0u);
    EXPECT_EQ(ld<u32>(ctx(), node + 240), node + 244);
    EXPECT_EQ(ld<u32>(ctx(), node + 480), node + 240);
    EXPECT_EQ(calls_to(0x002AB090).at(0).a[1], node);
    EXPECT_EQ(ld<u8>(ctx(), v + 228), 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_current), v);
    EXPECT_EQ(ld<u32>(ctx(), set + 84), ld<u32>(ctx(), t + 72));
    EXPECT_EQ(ld<u32>(ctx(), set + 80), v + 784);
    // The load: slot +48 busy while non-zero, then step 255, idle until the owner writes 256.
    on(k_set_vt + 48, [](GuestContext*) { return 1u; });
    frame(t);
    EXPECT_EQ(step(t), 2u);
    on(k_set_vt + 48, [](GuestContext*) { return 0u; });
    frame(t);
    EXPECT_EQ(step(t), 255u);
    g_calls.clear();
    frame(t);
    EXPECT_EQ(step(t), 255u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LoopingSceneTest, PlaybackMarksTheLastKeyOfEachTable) {
    struct Case {
        u16 first, second;
    } cases[] = {{3, 2}, {1, 0}, {0, 4}};
    for (const Case& k : cases) {
        u32 t = task();
        frame(t);
        u32 set = ld<u32>(ctx(), t + 68), d = mem(32 + 16 * 8);
        for (u32 i = 0; i < 8; ++i) st<u16>(ctx(), d + 32 + 16 * i + 14, 7);
        st<u16>(ctx(), d + 8, k.first);
        st<u16>(ctx(), d + 10, k.second);
        st<u32>(ctx(), set + 76, d);
        st<u16>(ctx(), t, 256);
        g_calls.clear();
        frame(t);
        EXPECT_EQ(step(t), 257u);
        EXPECT_EQ(calls_to(0x0015C310).at(0).a[1], d);
        auto mark = [&](u32 table, u16 n) {
            if (n <= 1) {
                EXPECT_EQ(ld<u16>(ctx(), table + 14), 1u);
                return;
            }
            for (u32 i = 0; i < n; ++i) EXPECT_EQ(ld<u16>(ctx(), table + 16 * i + 14), i + 1 == n ? 1u : 0u);
        };
        // An empty first table still has its key 0 written, where the second table then starts.
        if (k.first > 0) mark(d + 32, k.first);
        mark(d + 32 + 16 * k.first, k.second);
        EXPECT_FLOAT_EQ(ld_f(ctx(), t + 84), 0.7f);
        // Slot +56 gets the screen; the first looping frame has already run.
        EXPECT_EQ(calls_to(k_set_vt + 56).at(0).a[2], ld<u32>(ctx(), t + 64));
        EXPECT_FLOAT_EQ(time(t), 1.7f);
    }
}

TEST_F(LoopingSceneTest, TheLoopWrapsUntilReleasedThenFadesOnceAndPlaysOut) {
    u32 t = playing();
    u32 v = ld<u32>(ctx(), t + 64);
    st_f(ctx(), t + 84, 1.0f);
    st_f(ctx(), t + 80, 119.4f);
    frame(t);
    EXPECT_EQ(step(t), 257u);
    EXPECT_NEAR(time(t), 0.4f, 1e-4);
    EXPECT_EQ(ld_f(ctx(), v + 896), time(t));
    EXPECT_EQ(calls_to(k_player_step).back().a[1], 0x004FFD24u);
    // Released: the frame that reaches 120 adds 1.0, fades the owner's screen once, and moves on.
    st<u8>(ctx(), t + 88, 1);
    st_f(ctx(), t + 80, 119.0f);
    g_calls.clear();
    frame(t);
    EXPECT_EQ(step(t), 258u);
    EXPECT_FLOAT_EQ(time(t), 121.0f);
    ASSERT_EQ(calls_to(k_fade).size(), 1u);
    EXPECT_EQ(calls_to(k_fade)[0].a[0], 0x7700u);
    EXPECT_EQ(calls_to(k_fade)[0].a[1], 257u);
    EXPECT_FLOAT_EQ(calls_to(k_fade)[0].f12, 1.5f);
    struct Case {
        f32 from;
        u16 step;
    } cases[] = {{170.9f, 258}, {171.0f, 259}};
    for (const Case& k : cases) {
        st<u16>(ctx(), t, 258);
        st_f(ctx(), t + 80, k.from);
        frame(t);
        EXPECT_EQ(step(t), k.step) << k.from;
        EXPECT_EQ(calls_to(k_player_step).back().a[1], 0x004FFD28u);
    }
    EXPECT_EQ(calls_to(k_fade).size(), 1u);
    // A step outside the table does nothing.
    for (u16 s : {3, 260}) {
        st<u16>(ctx(), t, s);
        g_calls.clear();
        frame(t);
        EXPECT_EQ(step(t), s);
        EXPECT_TRUE(g_calls.empty());
    }
}

TEST_F(LoopingSceneTest, ClosingWaitsForEveryPartThenTearsDown) {
    struct Case {
        u32 render;
        bool own;
    } cases[] = {{0, true}, {0x00D00000, false}};
    for (const Case& k : cases) {
        u32 t = playing(k.render);
        u32 v = ld<u32>(ctx(), t + 64), set = ld<u32>(ctx(), t + 68), handle = ld<u32>(ctx(), t + 92);
        u32 r = ld<u32>(ctx(), t + 72);
        if (!k.own) st<u32>(ctx(), r + 28, k_render_table);
        u32 ready = 0;  // bit 0 record set, bit 1 screen, bit 2 list
        on(k_set_vt + 68, [&ready](GuestContext*) { return ready & 1; });
        on(k_screen_vt + 84, [&ready](GuestContext*) { return ready & 2; });
        on(k_list_done, [&ready](GuestContext*) { return ready & 4; });
        st<u16>(ctx(), t, 0xFF00);
        g_calls.clear();
        frame(t);
        EXPECT_EQ(step(t), 0xFF01u);
        EXPECT_EQ(calls_to(k_set_vt + 60).size(), 1u);
        EXPECT_EQ(ld<u32>(ctx(), set + 80), 0u);
        EXPECT_EQ(calls_to(0x003B7900).at(0).a[0], handle);
        for (u32 bits : {1u, 3u}) {
            ready = bits;
            frame(t);
            EXPECT_EQ(calls_to(0x00139AB0).size(), 0u);
        }
        ready = 7;
        frame(t);
        ASSERT_EQ(calls_to(0x00139AB0).size(), 1u);
        EXPECT_EQ(ld<u32>(ctx(), k_current), 0u);
        EXPECT_EQ(calls_to(0x0022ABA0).at(0).a[0], 0x00D10000u);
        EXPECT_EQ(calls_to(k_set_vt + 28).size(), 1u);
        EXPECT_EQ(calls_to(k_set_vt + 20).at(0).a[0], set);
        EXPECT_EQ(calls_to(k_screen_vt + 8).at(0).a[0], v);
        EXPECT_EQ(calls_to(k_list_vt + 8).at(0).a[0], handle);
        EXPECT_EQ(calls_to(k_render_vt + 8).size(), k.own ? 1u : 0u);
        EXPECT_EQ(ld<u32>(ctx(), t + 72), k.own ? 0u : r);
        for (u32 at : {64u, 68u, 92u}) EXPECT_EQ(ld<u32>(ctx(), t + at), 0u);
    }
}

// The Japanese build of the per-frame method, at its own address, waits on the load the same way
// (its other callees have no Japanese records here yet).
TEST_F(LoopingSceneTest, JapaneseFrameWaitsForTheLoad) {
    select(1);
    u32 t = mem(96), set = mem(204);
    st<u16>(ctx(), t, 2);
    st<u32>(ctx(), t + 68, set);
    st<u32>(ctx(), set + 200, k_set_table);
    u32 busy = 1;
    on(k_set_vt + 48, [&busy](GuestContext*) { return busy; });
    guest::call_ptr(ctx(), 0x002D1190, 0x00100008u, t);
    EXPECT_EQ(step(t), 2u);
    busy = 0;
    frame(t);
    EXPECT_EQ(step(t), 255u);
}

// The Japanese set-up (0x2D1860) builds its own record through the Japanese record constructor.
TEST_F(LoopingSceneTest, TheJapaneseSetUpBuildsItsRecordWithTheJapaneseConstructors) {
    fake({0x001509B0, 0x00150830});
    select(1);
    u32 t = mem(96);
    run(ctx(), func_002CE580, t, 0u, 0x7700u);
    u32 r = ld<u32>(ctx(), t + 72);
    EXPECT_EQ(calls_to(0x001509B0).at(0).a[0], r);
    EXPECT_EQ(calls_to(0x00150830).at(0).a[1], 512u);
    EXPECT_EQ(ld<u32>(ctx(), t + 60), 1u);
    EXPECT_EQ(ld<u32>(ctx(), t + 76), 0x7700u);
    // The Japanese constructor (0x2D18E0) builds the Task and stops at the class tables.
    EXPECT_DEATH(run(ctx(), func_002CE600, t),
                 testing_support::unknown_japanese_datum("the looping scene task's class tables", 0x004DC600));
}

// The Japanese screen of the scene gives its view's player member the 32-bit word at 0x506B28:
// the Japanese copy routine takes the word's address in $a1. The Japanese frame reaches the screen
// only after the list handle, whose Japanese functions have no address; the screen is built here
// as the frame builds it.
TEST_F(LoopingSceneTest, TheJapaneseScreenGivesItsPlayerTheWordAt0x506B28) {
    fake({0x00162820, 0x00149680, 0x00179800, 0x001630B0, 0x00163090, 0x001797F0, 0x001797E0});
    select(1);
    on(0x001797F0, [](GuestContext* c) { return arg<0>(c) + 784; });
    h.clobber_arguments_after_calls();
    u32 v = looping_scene_build_screen(ctx(), "func_002D1190", true, 0x002D1190);
    Call copy = calls_to(0x001797E0).at(0);
    EXPECT_EQ(copy.a[0], v + 784);
    EXPECT_EQ(copy.a[1], 0x00506B28u);
    EXPECT_EQ(calls_to(0x00162820).at(0).a[1], 0x4000u);
}

}  // namespace
}  // namespace fe_test
