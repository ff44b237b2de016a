// The variant select's layout, cursor, step and release on hand-built pictures and fakes.
#include "guest/frame_core/frame_core.h"
#include "guest/front_end/front_end.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002C0A60);
GUEST_DECLARE_EU(func_002C0F20);
GUEST_DECLARE_EU(func_002C1310);
GUEST_DECLARE_EU(func_002C1E00);
GUEST_DECLARE_EU(func_002C1F90);
}  // namespace guest

namespace fe_test {
namespace {

// These are the guest functions the select calls, replaced by fakes so that a test can count the
// calls and choose the answers. Calls through the pictures' shared table arrive at k_slots plus
// the slot's offset.
constexpr u32 k_pad = 0x00138DE0, k_held = 0x0013DFC0, k_pressed = 0x0013E020, k_fade_step = 0x00172DE0,
              k_fade_done = 0x00172D40, k_sound = 0x001B5FF0, k_store = 0x0023FC00, k_sinf = 0x0011F6F0,
              k_system = 0x00139590, k_destroy = 0x001022C0, k_rect_dtor = 0x0014CEA0, k_task_ctor = 0x0013A040,
              k_task_end = 0x00139AB0, k_ready = 0x001419B0, k_slots = 0x00022000;

class VariantSelectTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_pad, k_held, k_pressed, k_fade_step, k_fade_done, k_sound, k_store, k_sinf, k_system, k_destroy,
              k_rect_dtor, k_task_ctor, k_task_end, k_ready});
        table(0x00C90000, k_slots);
        on(k_system, [](GuestContext*) { return 0x00C80000u; });
        st<u32>(ctx(), 0x00C80000 + 16, 0x00C80500);
        // The pad fakes read the members when they are called, so a test changes the buttons by
        // assigning held_ and pressed_ before a step.
        on(k_held, [this](GuestContext*) { return held_; });
        on(k_pressed, [this](GuestContext*) { return pressed_; });
        // A fixed sine of 0.5 makes the bobbing height exact and independent of the phase, which
        // is checked on its own.
        on(k_sinf, [](GuestContext* c) {
            ret_f(c, 0.5f);
            return 0u;
        });
        t = mem(112);
        // The constructor runs first, and the pointers it would otherwise leave for loading are
        // then filled by hand.
        run(ctx(), func_002C1F90, t);
        u32 elements = mem(384 * 29), textures = mem(64 * 29);
        // Elements are 384 bytes apart and textures 64. All elements share one table, so a test
        // tells them apart by the first argument of a call.
        for (u32 i = 0; i < 29; ++i) {
            st<u32>(ctx(), elements + 384 * i + 8, 0x00C90000);
            st<u32>(ctx(), elements + 384 * i + 12, elements + 384 * i);  // its own root
            st<u32>(ctx(), elements + 384 * i + 16, 0x00C90000);
            st<u16>(ctx(), textures + 64 * i + 54, i == 7 ? 40 : 50);
        }
        VariantSelectTask::elements.set(ctx(), t, elements);
        VariantSelectTask::textures.set(ctx(), t, textures);
        u32 mask = mem(16), cursor = mem(16), fade = mem(400), back = mem(304);
        // 0x6D has bits 0, 2, 3, 5 and 6 set, and each set bit offers the entry of that number.
        st<u8>(ctx(), mask, 0x6D);
        st<u8>(ctx(), cursor + 12, 1);
        st<u32>(ctx(), fade + 388, 0x00C90000);
        st<u32>(ctx(), fade + 72, 0x00C90000);
        st<u32>(ctx(), fade + 76, elements);
        st<u32>(ctx(), back + 8, 0x00C90000);
        st<u32>(ctx(), back + 12, elements);
        VariantSelectTask::mask.set(ctx(), t, mask);
        VariantSelectTask::cursor.set(ctx(), t, cursor);
        VariantSelectTask::fade.set(ctx(), t, fade);
        VariantSelectTask::background.set(ctx(), t, back);
    }
    u32 element(u32 i) { return VariantSelectTask::elements.get(ctx(), t) + 384 * i; }
    s32 cursor() { return SelectionCursor::value.get(ctx(), VariantSelectTask::cursor.get(ctx(), t)); }
    u32 t = 0, held_ = 0, pressed_ = 0;
};

TEST_F(VariantSelectTest, LayoutCursorAndConfirm) {
    // Flag 0 takes entry 0 out of the mask, 0x6D to 0x6C. The four entries left become rows 0 to
    // 3, 91 units apart, so the cursor's upper limit is 3 and row 0 stands for entry 2.
    run(ctx(), func_002C1310, t, 0u);
    EXPECT_EQ(ld<u8>(ctx(), VariantSelectTask::mask.get(ctx(), t)), 0x6Cu);
    const f32 ys[4] = {72.5f, 163.5f, 254.5f, 345.5f};
    const u32 rows[4] = {2, 3, 5, 6};
    for (u32 r = 0; r < 4; ++r) EXPECT_EQ(ld_f(ctx(), element(rows[r]) + 36), ys[r]) << rows[r];
    EXPECT_EQ(SelectionCursor::high.get(ctx(), VariantSelectTask::cursor.get(ctx(), t)), 3);
    EXPECT_EQ(variant_entry(ctx(), t), 2);
    EXPECT_EQ(VariantSelectTask::rest_y.get(ctx(), t), 72.5f);
    // The caption of entry 2 (element 9) is the last one put on the screen.
    EXPECT_EQ(calls_to(k_slots + 40).back().a[0], element(9));

    struct Move {
        u32 down;
        s32 value, entry;
    } moves[] = {{0, 3, 6}, {1, 0, 2}, {1, 1, 3}};
    for (const Move& m : moves) {
        g_calls.clear();
        run(ctx(), func_002C0F20, t, m.down);
        EXPECT_EQ(cursor(), m.value);
        EXPECT_EQ(variant_entry(ctx(), t), m.entry);
        EXPECT_EQ(calls_to(k_sound).at(0).a[1], 1u);
        EXPECT_EQ(calls_to(k_sound).at(0).a[0], 0x00C80500u);
    }

    // Choosing: Up and Down held together move up; Cross confirms the entry after the move.
    Task::step.set(ctx(), t, 20);
    st_f(ctx(), 0x005239E4, 1.0f);
    st_f(ctx(), 0x004FFCCC, 360.0f);
    // Up is 0x10 and Down is 0x40. From row 1 the move up ends on row 0, so the value stored is
    // its entry number 2, and the confirm sound 2 follows the move sound.
    held_ = 0x0050;
    pressed_ = 0x4000;
    g_calls.clear();
    run(ctx(), func_002C0A60, t);
    EXPECT_EQ(cursor(), 0);
    EXPECT_EQ(calls_to(k_store).at(0).a[0], 2u);
    EXPECT_EQ(Task::step.get(ctx(), t), 100u);
    // The phase is kept in radians, and this one step brings it to 9.5 degrees, about 0.166.
    EXPECT_NEAR(VariantSelectTask::phase.get(ctx(), t), 9.5f * 3.14159265f / 180.0f, 1e-6);
    EXPECT_EQ(ld_f(ctx(), element(2) + 36), 72.5f + 4.0f) << "8 units of sin 0.5 above the rest";
    EXPECT_EQ(calls_to(k_sound).back().a[1], 2u);
}

TEST_F(VariantSelectTest, EndWaitsForEveryPictureAndReleasesOnce) {
    run(ctx(), func_002C1310, t, 1u);
    EXPECT_EQ(variant_entry(ctx(), t), 0) << "flag 1 offers entry 0";
    Task::step.set(ctx(), t, 101);
    on(k_fade_done, [](GuestContext*) { return 1u; });
    // Element 4 alone answers yes, so of the 29 elements it is the one that gets the slot +44
    // call. The background gets the call as well.
    on(k_ready, [this](GuestContext* c) { return arg<0>(c) == element(4) ? 1u : 0u; });
    g_calls.clear();
    run(ctx(), func_002C0A60, t);
    EXPECT_EQ(Task::step.get(ctx(), t), 1000u);
    EXPECT_EQ(calls_to(k_slots + 44).size(), 2u) << "element 4 and the background";
    u32 answers = 0;
    // The fourth picture asked says no once. That holds the task back for this step, and the next
    // step, with a yes from every picture, ends it.
    on(k_slots + 24, [&answers](GuestContext*) { return answers++ == 3 ? 0u : 1u; });
    run(ctx(), func_002C0A60, t);
    EXPECT_EQ(answers, 29u) << "all 29 asked even after a no";
    EXPECT_TRUE(calls_to(k_task_end).empty());
    run(ctx(), func_002C0A60, t);
    EXPECT_EQ(calls_to(k_task_end).size(), 1u);
    EXPECT_EQ(Task::step.get(ctx(), t), 0xFFFFu);
    EXPECT_EQ(VariantSelectTask::fade.get(ctx(), t), 0u);
    EXPECT_EQ(VariantSelectTask::elements.get(ctx(), t), 0u);
    EXPECT_EQ(calls_to(k_rect_dtor).size(), 1u);
    size_t frees = g_freed.size();
    // The release clears the pointers it has freed, and this is what makes a second call harmless.
    run(ctx(), func_002C1E00, t);
    EXPECT_EQ(g_freed.size(), frees) << "a second release frees nothing";
    EXPECT_EQ(calls_to(k_rect_dtor).size(), 1u);
}

}  // namespace
}  // namespace fe_test
