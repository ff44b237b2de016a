// The placed rectangle's timed motion through its step and default curves, mode by mode; the
// record scene item's readiness, second record set and element.
#include "tests/guest/layout/cell_fixture.h"

namespace {

using namespace cell_test;

const u32 k_rect = 0x00660000, k_item = 0x00670000;

class MotionTest : public CellTest {
protected:
    void SetUp() override {
        extra.push_back({0x0016DC20, 0x50, func_0016DC20, "func_0016DC20"});
        extra.push_back({0x0016D830, 0x3B0, func_0016D830, "func_0016D830"});
        extra.push_back({0x0016DDB0, 0x50, func_0016DDB0, "func_0016DDB0"});
        extra.push_back({0x0016DD50, 0x60, func_0016DD50, "func_0016DD50"});
        extra.push_back({0x0016DCE0, 0x70, func_0016DCE0, "func_0016DCE0"});
        extra.push_back({0x0016DCD0, 0x10, func_0016DCD0, "func_0016DCD0"});
        CellTest::SetUp();
    }
    // A 2 x 1 rectangle at (0, 0) moving to (8, 4) over `duration` in `mode`.
    void start(u16 mode, f32 duration) {
        clear(k_rect, 124);
        u32 vt = class_vtable(12);
        st<u32>(ctx(), vt + MotionRect::slot_set_target, 0x0016DC20);
        st<u32>(ctx(), vt + MotionRect::slot_step, 0x0016D830);
        MotionRect::vtable.set(ctx(), k_rect, vt);
        MotionRect::x1.set(ctx(), k_rect, 2.0f);
        MotionRect::y1.set(ctx(), k_rect, 1.0f);
        const u32 curves[5] = {0x0016DDB0, 0x0016DD50, 0x0016DCE0, 0x0016DCD0, 0x0016DCD0};
        for (u32 i = 0; i < 5; ++i) st<u32>(ctx(), k_rect + MotionRect::functions + 4 * i, curves[i]);  // no poll: five words
        MotionRect::mode.set(ctx(), k_rect, mode);
        call(ctx(), func_0016D4F0, 0, k_rect, 8.0f, 4.0f, duration);
    }
};

TEST_F(MotionTest, MovesAlongTheCurveOfItsMode) {
    struct Case {
        u16 mode;
        f32 duration;
        std::vector<f32> x;  // x0 after each step
        std::vector<u8> moving;
    };
    const Case cases[] = {
        {0, 4.0f, {0.0f, 2.0f, 4.0f, 6.0f, 8.0f}, {1, 1, 1, 1, 0}},
        {1, 4.0f, {0.0f, 0.125f, 1.0f, 3.375f, 8.0f}, {1, 1, 1, 1, 0}},
        {2, 4.0f, {0.0f, 4.625f, 7.0f, 7.875f, 8.0f}, {1, 1, 1, 1, 0}},
        // Ease-in to the midpoint over half the time, then ease-out to the target.
        {3, 4.0f, {0.0f, 0.5f, 4.0f, 4.0f, 7.5f, 8.0f}, {1, 1, 1, 1, 1, 0}},
        // A mode outside 0-4 moves nothing until the time is up, then snaps.
        {5, 4.0f, {0.0f, 0.0f, 0.0f, 0.0f, 8.0f}, {1, 1, 1, 1, 0}},
        {0, 0.0f, {8.0f}, {0}},
        // Mode 3 arriving before its first half began snaps on every step and stays moving.
        {3, 0.0f, {8.0f, 8.0f}, {1, 1}},
    };
    for (const Case& c : cases) {
        start(c.mode, c.duration);
        for (size_t i = 0; i < c.x.size(); ++i) {
            call(ctx(), func_0016DBE0, 0, k_rect, 1.0f);
            EXPECT_FLOAT_EQ(MotionRect::x0.get(ctx(), k_rect), c.x[i]) << "mode " << c.mode << " step " << i;
            EXPECT_FLOAT_EQ(MotionRect::x1.get(ctx(), k_rect) - MotionRect::x0.get(ctx(), k_rect), 2.0f);
            EXPECT_EQ(MotionRect::flags.get(ctx(), k_rect) & 1, c.moving[i]) << "mode " << c.mode << " step " << i;
        }
        EXPECT_FLOAT_EQ(MotionRect::y0.get(ctx(), k_rect), c.x.back() / 2.0f);
    }
    // A target within the tolerance arrives on the first step whatever the duration.
    start(0, 100.0f);
    MotionRect::tolerance.set(ctx(), k_rect, 10.0f);
    call(ctx(), func_0016DBE0, 0, k_rect, 1.0f);
    EXPECT_EQ(MotionRect::x0.get(ctx(), k_rect), 8.0f);
    EXPECT_EQ(MotionRect::flags.get(ctx(), k_rect) & 1, 0u);
    // Set x moves both rectangles, the target to the current y0.
    start(0, 4.0f);
    MotionRect::y0.set(ctx(), k_rect, 3.0f);
    MotionRect::y1.set(ctx(), k_rect, 4.0f);
    call(ctx(), func_0016D610, 0, k_rect, 10.0f);
    EXPECT_EQ(MotionRect::tx0.get(ctx(), k_rect), 10.0f);
    EXPECT_EQ(MotionRect::ty0.get(ctx(), k_rect), 3.0f);
    EXPECT_EQ(MotionRect::x1.get(ctx(), k_rect), 12.0f);
}

TEST_F(MotionTest, RecordSceneItemSetsAndElement) {
    clear(k_item, 352);
    const u32 set = k_item + 44, second = 0x00671000, picture = 0x00672000, element = 0x00673000;
    st<u32>(ctx(), set + 200, class_vtable(13));
    clear(second, 204);
    st<u32>(ctx(), second + 200, class_vtable(14));
    st<u32>(ctx(), second + 124, 0x00674000);
    st<u32>(ctx(), k_item + 168, 0x00675000);
    // Readiness: a picture that is not ready answers 0 without asking the record set.
    st<u32>(ctx(), k_item, picture);
    LayoutItem::vtable.set(ctx(), picture, class_vtable(12));
    EXPECT_EQ(call(ctx(), func_0016DFD0, 0, k_item), 0u);
    EXPECT_TRUE(calls_to(0x00194B20).empty());
    g_returns[slot(12, 40)] = 1;
    g_returns[0x00194B20] = 5;
    EXPECT_EQ(call(ctx(), func_0016DFD0, 0, k_item), 5u);
    // The second set ends: its tables reconciled, it deletes itself, the flag cleared.
    st<u32>(ctx(), k_item + 260, second);
    st<u16>(ctx(), k_item + 336, 0x0801);
    g_calls.clear();
    call(ctx(), func_0016E620, 0, k_item);
    ASSERT_EQ(calls_to(0x0019B510).size(), 1u);
    EXPECT_EQ(calls_to(0x0019B510)[0].a[0], 0x00675000u);
    EXPECT_EQ(calls_to(0x0019B510)[0].a[1], 0x00674000u);
    ASSERT_EQ(slot_calls(14, 20).size(), 1u);
    EXPECT_EQ(slot_calls(14, 20)[0].a[1], 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_item + 260), 0u);
    EXPECT_EQ(ld<u16>(ctx(), k_item + 336), 1u);
    EXPECT_EQ(calls_to(0x0019A3B0).size(), 1u);
    // The element issues the packet of the current display half.
    clear(element, 496);
    for (u32 half = 0; half < 2; ++half) {
        st<u32>(ctx(), element + 272 + 96 * half + 8, class_vtable(15));
        st<u32>(ctx(), 0x00500218, 0x00676000);
        st<u32>(ctx(), 0x00676000 + 40, half);
        g_calls.clear();
        call(ctx(), func_0016EE90, 0, element);
        ASSERT_EQ(slot_calls(15, 16).size(), 1u);
        EXPECT_EQ(slot_calls(15, 16)[0].a[0], element + 272 + 96 * half);
    }
}

}  // namespace
