// The overlay picture pair and the overlay screen task on fake elements, textures and a screen.
#include "guest/frame_core/frame_core.h"
#include "guest/front_end/front_end.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// The constructor func_002BFF60 prepares a task, and repeated calls of the step func_002BFBD0 move
// it through states 0, 0x100, 0x101, 0xFF00 and 0xFF01. func_002C0A30 is the destructor entry,
// which takes a pointer 24 bytes into the task. The step alone has a Japanese address among the
// entries called here.
GUEST_DECLARE_EU(func_002BFAE0);
GUEST_DECLARE2(func_002BFBD0, 0x002BFBD0, 0x002C2C30);
GUEST_DECLARE_EU(func_002BFF60);
GUEST_DECLARE_EU(func_002C0A30);
}  // namespace guest

namespace fe_test {
namespace {

// Engine functions replaced by fakes. Their recorded arguments are how the tests see what the task
// asked of the engine.
constexpr u32 k_array = 0x00100530, k_build = 0x00102580, k_destroy = 0x001022C0, k_system = 0x00139590,
              k_depth = 0x0014E7A0, k_blend = 0x0014E900, k_texture = 0x0014F0A0, k_alpha = 0x00162CD0,
              k_data = 0x0022AC70, k_wave = 0x0030CC50, k_30fps = 0x00138B20, k_task_end = 0x00139AB0,
              k_flag = 0x0013C340, k_play = 0x001A6F00, k_init = 0x001A6FB0, k_screen_ctor = 0x001A80F0,
              k_variant = 0x0035C810, k_task_ctor = 0x0013A040, k_task_dtor = 0x00139F30;
// Slots of the elements' table (at 0x00C90000), the roots' table (0x00C90100) and the screen's.
constexpr u32 k_slots = 0x00022000;

// Builds just enough of the engine for the task to run: an element array, a scene to attach to and
// a screen that reports whether it is still running.
class OverlayTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_array, k_build, k_destroy, k_system, k_depth, k_blend, k_texture, k_alpha, k_data, k_wave, k_30fps,
              k_task_end, k_flag, k_play, k_init, k_screen_ctor, k_variant, k_task_ctor, k_task_dtor});
        table(0x00C90000, k_slots);
        on(k_array, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        // The array construction: each element gets the table and a root whose table is the same.
        on(k_build, [](GuestContext* c) {
            // The elements start 16 bytes into the block. The fake takes element size and count
            // from the call, so the 384-byte spacing checked later comes from the code under test.
            u32 first = arg<0>(c) + 16, size = arg<3>(c);
            for (u32 i = 0; i < arg<4>(c); ++i) {
                u32 e = first + size * i;
                memset(g_ram + e, 0, size);
                st<u32>(c, e + 8, 0x00C90000);
                st<u32>(c, e + 12, e);  // the element is its own root
                st<u32>(c, e + 16, 0x00C90000);
                // Picture size, 100 by 50. Half of it is subtracted when the picture is centred on
                // its position.
                st<u16>(c, e + 52, 100);
                st<u16>(c, e + 54, 50);
            }
            return first;
        });
        on(k_system, [](GuestContext*) { return 0x00C80000u; });
        st<u32>(ctx(), 0x00C80000 + 8, 0x00C81000);
        // The screen starts with its running byte at +108 set; a test clears that byte to end the
        // screen. The value at +140 is a marker that must reach the texture call.
        on(k_screen_ctor, [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 56, 0x00C90000);
            st<u8>(c, arg<0>(c) + 108, 1);
            st<u32>(c, arg<0>(c) + 140, 0x5151);
            return arg<0>(c);
        });
        on(k_variant, [](GuestContext* c) { return arg<0>(c) + 1; });
        on(k_wave, [](GuestContext* c) {  // the phase grows and is its own triangle below 1.0
            f32 p = ld_f(c, arg<0>(c)) + c->fpr[12];
            st_f(c, arg<0>(c), p);
            ret_f(c, p);
            return 0u;
        });
        st_f(ctx(), 0x00523A10, 1.0f);
        // Centre positions: x for pictures 0 and 1 at 0x004FFCB8 and 0x004FFCBC, y at 0x004FFCC0
        // and 0x004FFCC4.
        st_f(ctx(), 0x004FFCB8, 256.0f);
        st_f(ctx(), 0x004FFCC0, 300.0f);
        st_f(ctx(), 0x004FFCBC, 100.0f);
        st_f(ctx(), 0x004FFCC4, 25.0f);
        st_f(ctx(), 0x00495038, 3.0f);
        // Reads the member at call time, so a test can make the elements ready partway through.
        on(k_slots + 24, [this](GuestContext*) { return ready_; });
    }
    u32 ready_ = 0;
};

// Each run call below is one frame. The log is not cleared along the way, so the call counts add
// up over the whole test.
TEST_F(OverlayTest, ScreenTaskRunsItsPicturesToTheEnd) {
    u32 t = mem(68);
    EXPECT_EQ(run(ctx(), func_002BFF60, t), t);
    EXPECT_EQ(ld<u32>(ctx(), t + 56), 0x004DC090u);
    EXPECT_EQ(calls_to(k_task_ctor).at(0).a[1], 1536u);
    run(ctx(), func_002BFBD0, t);
    EXPECT_EQ(Task::step.get(ctx(), t), 0x100u);
    EXPECT_EQ(calls_to(k_30fps).at(0).a[0], 1u);
    // This one frame creates the screen and the pictures, attaches them and already runs the first
    // pulse.
    run(ctx(), func_002BFBD0, t);
    EXPECT_EQ(Task::step.get(ctx(), t), 0x101u);
    u32 screen = OverlayScreenTask::screen.get(ctx(), t), pair = OverlayScreenTask::pair.get(ctx(), t);
    EXPECT_EQ(calls_to(k_play).at(0).a[1], 3381u);
    EXPECT_EQ(calls_to(k_texture).at(0).a[2], 0x5151u);
    EXPECT_EQ(calls_to(k_texture).size(), 2u);
    EXPECT_EQ(calls_to(k_data).at(1).a[1], 6u);
    // The second element follows the first at 384 bytes, the element size.
    u32 e0 = OverlayPair::elements.get(ctx(), pair), e1 = e0 + 384;
    EXPECT_EQ(calls_to(k_slots + 112).at(0).a[1], 0x00C81000u + 672) << "attached to the scene part";
    // Centring: 256 - 100 / 2 = 206 and 300 - 50 / 2 = 275 for picture 0, and 100 - 100 / 2 = 50
    // for the x of picture 1.
    EXPECT_EQ(ld_f(ctx(), e0 + 32), 206.0f);
    EXPECT_EQ(ld_f(ctx(), e0 + 36), 275.0f);
    EXPECT_EQ(ld_f(ctx(), e0 + 180), 100.0f);
    EXPECT_EQ(ld_f(ctx(), e0 + 184), 49.5f);
    EXPECT_EQ(ld_f(ctx(), e1 + 32), 50.0f);
    EXPECT_EQ(ld<u32>(ctx(), e0 + 204), 0u) << "the pictures start invisible";
    EXPECT_EQ(calls_to(k_depth).at(0).f12, 2.0f);
    // The first pulse ran in the same frame: picture 0 opaque, picture 1 at 0.25 + 0.75 / 60.
    std::vector<Call> alphas = calls_to(k_alpha);
    ASSERT_EQ(alphas.size(), 2u);
    EXPECT_EQ(alphas[0].a[0], e0 + 192);
    EXPECT_EQ(alphas[0].f12, 1.0f);
    EXPECT_EQ(alphas[1].a[0], e1 + 192);
    // The phase has advanced by 1/60, which gives 0.25 + 0.0125 = 0.2625.
    EXPECT_NEAR(alphas[1].f12, 0.25f + 0.75f / 60.0f, 1e-6);

    // The screen reports that it is done: the next frame removes it, clears the task's pointer and
    // moves to 0xFF00.
    st<u8>(ctx(), screen + 108, 0);
    run(ctx(), func_002BFBD0, t);
    EXPECT_EQ(Task::step.get(ctx(), t), 0xFF00u);
    EXPECT_EQ(OverlayScreenTask::screen.get(ctx(), t), 0u);
    EXPECT_EQ(calls_to(k_slots + 44).at(0).a[0], screen);
    run(ctx(), func_002BFBD0, t);
    EXPECT_EQ(Task::step.get(ctx(), t), 0xFF01u);
    // One call for the screen in the frame before, plus one for each picture now.
    EXPECT_EQ(calls_to(k_slots + 44).size(), 3u) << "both pictures leave the screen";
    EXPECT_EQ(calls_to(k_slots + 24).size(), 1u) << "the wait stops at the first element not ready";
    EXPECT_TRUE(calls_to(k_task_end).empty());
    // State 0xFF01 repeats until the elements are ready; after that a single frame does the whole
    // clean-up.
    ready_ = 1;
    run(ctx(), func_002BFBD0, t);
    EXPECT_EQ(calls_to(k_task_end).size(), 1u);
    // Undoes the k_30fps call with 1 made in the first frame.
    EXPECT_EQ(calls_to(k_30fps).at(1).a[0], 0u);
    EXPECT_EQ(calls_to(k_flag).at(0).a[0], 0u);
    std::vector<Call> destroyed = calls_to(k_destroy);
    ASSERT_EQ(destroyed.size(), 2u);
    EXPECT_EQ(destroyed[0].a[0], e0);
    EXPECT_EQ(destroyed[0].a[1], 0x0014E280u);
    EXPECT_EQ(destroyed[1].a[1], 0x0014F8D0u);
    // The pair is the one block freed directly; its elements go through the k_destroy calls
    // checked above.
    EXPECT_EQ(g_freed, std::vector<u32>{pair});
    EXPECT_EQ(OverlayScreenTask::pair.get(ctx(), t), 0u);

    // The destructor of a task that never started only restores the tables.
    g_freed.clear();
    u32 fresh = mem(68);
    run(ctx(), func_002BFF60, fresh);
    // The entry receives fresh + 24 and returns the task's start. With flag 1 the task itself is
    // freed, and there is no pair to release.
    EXPECT_EQ(run(ctx(), func_002C0A30, fresh + 24, 1u), fresh);
    EXPECT_EQ(calls_to(k_task_dtor).size(), 1u);
    EXPECT_EQ(g_freed, std::vector<u32>{fresh});
}

// The Japanese step leaves the screen at +60 when it is done; state 0xFF01 releases it later.
TEST_F(OverlayTest, TheJapaneseStepKeepsTheScreenUntilTheEnd) {
    select(1);
    // The screen is just large enough to include the running byte at +108.
    u32 t = mem(68), screen = mem(112), pair = mem(12);
    // Starts in the running state with a screen and a pair set by hand, so the start-up states are
    // not needed.
    Task::step.set(ctx(), t, 0x101);
    OverlayScreenTask::screen.set(ctx(), t, screen);
    OverlayScreenTask::pair.set(ctx(), t, pair);
    st<u8>(ctx(), screen + 108, 0);
    run(ctx(), func_002BFBD0, t);
    EXPECT_EQ(Task::step.get(ctx(), t), 0xFF00u);
    EXPECT_EQ(OverlayScreenTask::screen.get(ctx(), t), screen);
    EXPECT_TRUE(calls_to(k_slots + 44).empty());
}

}  // namespace
}  // namespace fe_test
