// The options menu's preview task: the swaying camera and the turning scene with the angle wrap,
// the set-up of its view and scene, and the release at the end.
#include <cmath>

#include "tests/guest/menu_screens/options_menu_fixture.h"

namespace fe_test {
namespace {

// Each test lays out a task block in guest memory and runs func_002C5400 on it, one call per step,
// with the callees replaced by fakes that record their arguments in g_calls. The halfword at +0
// picks the step: set-up leaves 1, a ready answer moves 1 to 10, 10 turns the camera and scene,
// and 20 starts the release and leaves 21. State 21 waits for an answer before it deletes the
// objects. The scene, view and two nodes hang off +60, +92, +96 and +100, so the tests read those
// words back after each run.
constexpr u32 k_cell_table = 0x00006800, k_cell_slots = 0x00032000, k_sinf = 0x0011F6F0, k_fmodf = 0x0011F8C8;

class OptionsPreviewTest : public OptionsMenuFixture {
protected:
    void SetUp() override {
        OptionsMenuFixture::SetUp();
        fake({k_sinf, k_fmodf, 0x0013AEA0, 0x0013AE00, 0x0013ADA0, 0x002A1E20, 0x0015CEB0, 0x00139AB0, 0x00162440, 0x002A0330,
              0x002BF970, 0x002BF9A0, 0x002A36E0, 0x002AB2A0, 0x002A59A0, 0x002A35D0, 0x001626E0, 0x00162290, 0x001624B0,
              0x00162100, 0x002AB090, 0x00240AE0, 0x00141AA0, 0x00167590, k_cell_slots + 8, k_cell_slots + 12});
        st<u32>(ctx(), k_cell_table + 8, k_cell_slots + 8);
        st<u32>(ctx(), k_cell_table + 12, k_cell_slots + 12);
        // The two cell slots work on real guest memory: +8 answers the float at the given address
        // and +12 stores f12 there. With recording fakes alone, the angles would not change and
        // the wrap could not be checked.
        on(k_cell_slots + 8, [](GuestContext* g) {
            ret_f(g, ld_f(g, arg<0>(g)));
            return 0u;
        });
        on(k_cell_slots + 12, [](GuestContext* g) {
            st_f(g, arg<0>(g), arg_f<0>(g));
            return 0u;
        });
        // Answers the true remainder, so a caller that reduces an angle with it gets a usable
        // number.
        on(k_fmodf, [](GuestContext* g) {
            ret_f(g, std::fmod(arg_f<0>(g), arg_f<1>(g)));
            return 0u;
        });
    }
    // Each angle is a float with its table pointer right behind it: the angle at +72 has its table
    // at +76, the one at +80 has its table at +84. Both pointers must be set before a run that
    // goes through the cells.
    u32 preview() {
        u32 t = mem(104);
        st<u32>(ctx(), t + 76, k_cell_table);
        st<u32>(ctx(), t + 84, k_cell_table);
        return t;
    }
    // Plants the fake table at three offsets, so that a virtual call through any of them lands on
    // a recorded address, 0x00030000 plus the slot.
    u32 object() {
        u32 o = mem(1024);
        for (u32 off : {56u, 144u, 176u}) st<u32>(ctx(), o + off, k_page_table);
        return o;
    }
};

TEST_F(OptionsPreviewTest, CameraSwaysAndAnglesWrap) {
    // The sine is held at 0.5, so both cases expect the same eye position although their angles
    // differ.
    on(k_sinf, [](GuestContext* g) {
        ret_f(g, 0.5f);
        return 0u;
    });
    st_f(ctx(), default_draw_step, 60.0f);
    // The step is pi / 60, about 0.05236. 3.1 becomes 3.15236, passes pi and wraps to about
    // -3.13083; -3.14 becomes -3.08764 and needs no wrap.
    struct Case {
        f32 a, b;
    } cases[] = {{0.5f, 3.1f}, {-3.14f, 1.0f}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 t = preview(), scene = object(), view = object();
        st<u16>(ctx(), t, 10);
        st<u32>(ctx(), t + 60, scene);
        st<u32>(ctx(), t + 92, view);
        st_f(ctx(), t + 72, c.a);
        st_f(ctx(), t + 80, c.b);
        run(ctx(), func_002C5400, t);
        // The sine must see the angle as it was before this run's step, so the camera is placed
        // first and the angle advanced after.
        EXPECT_EQ(calls_to(k_sinf)[0].f12, c.a);
        const f32 eye[4] = {-1.55f, 9.25f, 47.2f, 1.0f}, target[4] = {-1.0f, 6.5f, 41.0f, 1.0f};
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_NEAR(ld_f(ctx(), view + 800 + 4 * i), eye[i], 1e-5f) << i;
            EXPECT_EQ(ld_f(ctx(), view + 816 + 4 * i), target[i]) << i;
        }
        EXPECT_EQ(calls_to(0x0015CEB0)[0].a[0], view + 784);
        EXPECT_EQ(calls_to(0x002A1E20)[0].a[0], scene + 64);
        EXPECT_EQ(calls_to(0x0013AE00)[0].a[1], t + 80);
        const f32 step = 3.14159265f / 60.0f;
        auto wrap = [](f32 x) { return x > 3.14159265f ? x - 6.2831853f : x < -3.14159265f ? x + 6.2831853f : x; };
        EXPECT_NEAR(ld_f(ctx(), t + 72), wrap(c.a + step), 1e-5f);
        EXPECT_NEAR(ld_f(ctx(), t + 80), wrap(c.b + step), 1e-5f);
        ASSERT_EQ(calls_to(0x00030000 + 192).size(), 1u);
        EXPECT_EQ(calls_to(0x00030000 + 192)[0].f12, 60.0f);
    }
}

// The Japanese turntable: state 0 runs the Japanese set-up, which stops at the layout package load
// (no Japanese address is given for it); only the low byte of the content task's answer counts (the
// camera steps need callees that have no Japanese records yet).
TEST_F(OptionsPreviewTest, JapaneseTurntableStartsAndEnds) {
    // The set-up's callees at their Japanese addresses.
    fake({0x002C29D0, 0x002C2A00, 0x002A6630, 0x002AE1F0, 0x002A88F0, 0x002A6520, 0x001632E0, 0x00162E90, 0x001630B0,
          0x00162D00, 0x002ADFE0, 0x00243A30, 0x00141C80});
    // Stands in for a constructor: it returns the object it was given and plants the two pointers
    // at +236 and +560 that the set-up expects to find there.
    on(0x001632E0, [](GuestContext* g) {
        st<u32>(g, arg<0>(g) + 236, 0x00C80000);
        st<u32>(g, arg<0>(g) + 560, 0x00C80100);
        return arg<0>(g);
    });
    select(1);
    st<u32>(ctx(), 0x004D0740 + 140, 0x00030000 + 140);  // the scene's Japanese class: its load request
    u32 t = preview(), scene = object(), view = object();
    st<u32>(ctx(), t + 60, scene);
    st<u32>(ctx(), t + 92, view);
    // A death test runs its statement in a child process, so the guest memory of this process is
    // untouched and the same task block can be driven on from state 1 below.
    EXPECT_DEATH(run(ctx(), func_002C5400, t), "call to func_00167590, which is not built for the Japanese release and has no address there \\(from func_002C8990");
    st<u16>(ctx(), t, 1);
    // The low byte of 0x100 is zero, and that is the answer that lets state 1 go on to 10 and set
    // the view's byte at +228. A test of the whole word would take it for nonzero.
    on(0x00030000 + 156, [](GuestContext*) { return 0x100u; });  // 0x100: the low byte says ready
    run(ctx(), func_002C5400, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 10u);
    EXPECT_EQ(ld<u8>(ctx(), view + 228), 1u);
    st<u16>(ctx(), t, 20);
    run(ctx(), func_002C5400, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 21u);
    EXPECT_EQ(ld<u8>(ctx(), view + 228), 0u);
    g_calls.clear();
    // A state with no step of its own must leave everything alone: not one call is recorded.
    st<u16>(ctx(), t, 7);
    run(ctx(), func_002C5400, t);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(OptionsPreviewTest, SetupThenFinishAndRelease) {
    // The two float answers come back as integers in the rectangle checked below: 448 at +12 and
    // 512 at +8.
    on(0x002BF970, [](GuestContext* g) {
        ret_f(g, 448.0f);
        return 0u;
    });
    on(0x002BF9A0, [](GuestContext* g) {
        ret_f(g, 512.0f);
        return 0u;
    });
    u32 engine = mem(16), inner = mem(400), array = mem(32);
    st<u32>(ctx(), 0x00500204, engine);
    st<u32>(ctx(), array + 16, 0);
    on(0x001626E0, [inner, array](GuestContext* g) {
        st<u32>(g, arg<0>(g) + 236, inner);
        st<u32>(g, arg<0>(g) + 560, array);
        st<u32>(g, arg<0>(g) + 176, k_page_table);
        return arg<0>(g);
    });
    // Counts the appends in the word at +16, as a real array would. The second append is then
    // expected to carry 1 as its third argument, the count after the first.
    on(0x002AB090, [array](GuestContext* g) {
        st<u32>(g, array + 16, ld<u32>(g, array + 16) + 1);
        return 0u;
    });
    // The start angles come from these two globals. 4.0 is above pi, so it is stored as about
    // -2.28319, while 1.0 is kept exactly.
    st_f(ctx(), 0x004FFD18, 4.0f);  // wraps to 4 - 2 pi
    st_f(ctx(), 0x004FFD1C, 1.0f);
    st<u32>(ctx(), 0x004C9E10 + 140, 0x00030000 + 140);  // the scene's own class: its load request
    u32 t = preview();
    run(ctx(), func_002C5400, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 1u);
    EXPECT_EQ(calls_to(0x00030000 + 140)[0].a[1], 23u);
    u32 view = ld<u32>(ctx(), t + 92), scene = ld<u32>(ctx(), t + 60);
    u32 first = ld<u32>(ctx(), t + 96), second = ld<u32>(ctx(), t + 100);
    u32 rect = calls_to(0x00162290)[0].a[1];
    EXPECT_EQ(ld<s32>(ctx(), rect + 8), 512);
    EXPECT_EQ(ld<s32>(ctx(), rect + 12), 448);
    EXPECT_EQ(calls_to(0x001626E0)[0].a[1], engine);
    // Compared as bits, so that a value merely close to the expected float does not pass.
    EXPECT_EQ(__builtin_bit_cast(u32, calls_to(0x00162100)[0].f12), 0x3EB2B8C3u);
    auto appends = calls_to(0x002AB090);
    ASSERT_EQ(appends.size(), 2u);
    EXPECT_EQ(appends[0].a[1], first);
    EXPECT_EQ(appends[1].a[1], second);
    EXPECT_EQ(appends[1].a[2], 1u);
    EXPECT_EQ(ld<u32>(ctx(), first + 144), 0x004C87B0u);
    // This pointer leads back into the node itself, so it has to follow the node's own address.
    EXPECT_EQ(ld<u32>(ctx(), first + 480), first + 240);
    EXPECT_EQ(ld<u32>(ctx(), scene + 56), 0x004C9E10u);
    EXPECT_EQ(ld<u32>(ctx(), scene + 240), 0x004C9E78u);
    EXPECT_EQ(ld<u16>(ctx(), scene + 294), 0xFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), scene + 412), 0u);
    EXPECT_NEAR(ld_f(ctx(), t + 72), 4.0f - 6.2831853f, 1e-5f);
    EXPECT_EQ(ld_f(ctx(), t + 80), 1.0f);

    // The preview's own tables for the test: the scene's and the nodes' deletes are fakes too.
    st<u32>(ctx(), scene + 56, k_page_table);
    st<u32>(ctx(), first + 144, k_page_table);
    st<u32>(ctx(), second + 144, k_page_table);
    st<u16>(ctx(), t, 20);
    run(ctx(), func_002C5400, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 21u);
    EXPECT_EQ(calls_to(0x00030000 + 176)[0].a[1], second);
    // A zero answer from slot +164 holds the task in state 21 and nothing is released; the answer
    // 1 further down lets the release run.
    on(0x00030000 + 164, [](GuestContext*) { return 0u; });
    run(ctx(), func_002C5400, t);
    EXPECT_EQ(ld<u16>(ctx(), t), 21u);
    EXPECT_TRUE(calls_to(0x00139AB0).empty());
    g_calls.clear();
    on(0x00030000 + 164, [](GuestContext*) { return 1u; });
    run(ctx(), func_002C5400, t);
    std::vector<u32> deleted;
    // Deletes go through slot +44 or slot +8 depending on the object. Gathering both in call order
    // lets one comparison check the order of release as well as the set of objects.
    for (const Call& c : g_calls)
        if (c.address == 0x00030000 + 44 || c.address == 0x00030000 + 8) deleted.push_back(c.a[0]);
    EXPECT_EQ(deleted, (std::vector<u32>{scene, view, first, second}));
    EXPECT_EQ(calls_to(0x002A0330)[0].a[1], view + 192);
    ASSERT_EQ(calls_to(0x00139AB0).size(), 1u);
    // The pointers must be cleared after the deletes, because the destructor run next looks at the
    // same block and would otherwise release the objects twice.
    for (u32 off : {60u, 88u, 92u, 96u, 100u}) EXPECT_EQ(ld<u32>(ctx(), t + off), 0u) << off;

    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_002C4ED0, t, 0u), t);  // nothing left to release, not freed
    EXPECT_EQ(calls_to(k_task_dtor).size(), 1u);
    EXPECT_TRUE(g_freed.empty());
}

}  // namespace
}  // namespace fe_test
