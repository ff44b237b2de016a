// The destination-alpha masked layer: the rectangle pass's set-up, the reset of the layer's own
// state, and the draw that marks the alpha of the current buffer before the content.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace AM = AlphaMaskedLayer;

// Each member has a table of its own, so slot(k, offset) in a check names both the virtual
// function called and the member it was called through.
class AlphaMaskedLayerTest : public EmitterTest {
protected:
    u32 obj = 0;

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(1680);
        // Each member's table is a class table of its own: k = 1 .. 5.
        const u32 members[5] = {AM::rectangle, AM::test, AM::blend, AM::frame_masked, AM::frame_open};
        // The table pointer sits at +8 of each member. Rectangle gets table 1, test 2, blend 3,
        // frame_masked 4 and frame_open 5; the slot() checks below count on this numbering, so the
        // order of the array matters.
        for (u32 k = 0; k < 5; ++k) st<u32>(ctx(), obj + members[k] + 8, table(1 + k));
        camera_maths(512.0f);  // the 50 Hz screen
    }
};

TEST_F(AlphaMaskedLayerTest, SetUpAndResetGiveTheRectanglePassAndTheLayerTheirStates) {
    run(ctx(), func_001D5480, obj, 9u);
    EXPECT_EQ(calls_to(0x001EAC90).at(0).a[1], 9u);
    EXPECT_EQ(ld<u32>(ctx(), obj + AM::rect + 8), 512u);
    EXPECT_EQ(ld<u32>(ctx(), obj + AM::rect + 12), 512u);
    EXPECT_EQ(calls_to(0x002A7610).at(0).a[1], 0xFFFFFFu);
    EXPECT_EQ(calls_to(0x002A7670).at(0).a[0], obj + AM::rectangle);
    EXPECT_EQ(calls_to(0x001EA6C0).at(0).a[0], obj + AM::blend);
    Call alpha = calls_to(0x002B1350).at(0), dest = calls_to(0x002B1310).at(0), depth = calls_to(0x002B12E0).at(0);
    EXPECT_EQ(alpha.a[0], obj + AM::test);
    // One hex digit per argument: 0x1001 stands for a[1] = 1, a[2] = 0, a[3] = 0 and a[4] = 1.
    EXPECT_EQ(alpha.a[1] | alpha.a[2] << 4 | alpha.a[3] << 8 | alpha.a[4] << 12, 0x1001u);
    EXPECT_EQ(dest.a[1] | dest.a[2], 0u);
    EXPECT_EQ(depth.a[1] & depth.a[2], 1u);
    EXPECT_EQ(count(slot(2, 12)), 1u);
    // The set-up calls 0x002B1310 too, with 0 and 0. Without this clear, at(0) would find that
    // call and not the reset's, which passes 1 and 1.
    g_calls.clear();
    run(ctx(), func_001D5410, obj);
    EXPECT_EQ(calls_to(0x001EABB0).at(0).a[0], obj);
    EXPECT_EQ(calls_to(0x001EA710).at(0).a[0], obj);
    EXPECT_EQ(calls_to(0x002B1310).at(0).a[0], obj + 96);
    EXPECT_EQ(calls_to(0x002B1310).at(0).a[1] & calls_to(0x002B1310).at(0).a[2], 1u);
    Call value = calls_to(0x00152A10).at(0);
    EXPECT_EQ(value.a[0], obj + 192);
    EXPECT_EQ(value.a[1], 0x8000u);
}

TEST_F(AlphaMaskedLayerTest, DrawMarksTheAlphaOfTheCurrentBufferBeforeTheContent) {
    // Two buffer descriptors; the display object's word +40 selects the first.
    u32 display = mem(64), table = mem(8), first = mem(64), second = mem(64), rec = mem(16);
    st<u32>(ctx(), 0x00500218, display);
    st<u32>(ctx(), 0x00500228, table);
    st<u32>(ctx(), table, first);
    st<u32>(ctx(), table + 4, second);
    for (u32 p : {first, second}) {
        st<u32>(ctx(), p + 48, rec);
        st<u32>(ctx(), p + 52, p == first ? 1u : 2u);
        st<u32>(ctx(), p + 56, 640);
    }
    st<u32>(ctx(), rec + 12, 0x00230000u);
    // The first descriptor holds 1 at +52 and the second 2. Selector 0 expects 2 and selector 1
    // expects 1, so the draw must take the descriptor that the selector does not index.
    const struct {
        u32 selector, psm;
    } cases[] = {{0, 2}, {1, 1}};
    for (auto c : cases) {
        st<u32>(ctx(), display + 40, c.selector);
        g_calls.clear();
        run(ctx(), func_001D52B0, obj, 0x66u, 0x77u);
        auto frames = calls_to(0x002B0DD0);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].a[0], obj + AM::frame_masked);
        EXPECT_EQ(frames[0].a[1], 0x00230000u >> 11);
        // The descriptor's width of 640 is passed in units of 64, giving 10.
        EXPECT_EQ(frames[0].a[2], 10u);
        EXPECT_EQ(frames[0].a[3], c.psm);
        EXPECT_EQ(frames[0].a[4], 0xFFFFFFu);
        EXPECT_EQ(frames[1].a[0], obj + AM::frame_open);
        EXPECT_EQ(frames[1].a[4], 0u);
        // Masked frame, blend, test and rectangle come first, then the open frame, and last the
        // content through 0x001ECB30. Opening the frame earlier would let the rectangle write
        // colour as well as alpha.
        const u32 order[] = {slot(4, 16), slot(3, 16), slot(2, 16), slot(1, 16), slot(5, 16), 0x001ECB30};
        int last = -1;
        for (u32 a : order) {
            // The local descriptor named first hides the fixture's first(), hence this->. The
            // assertion also keeps last a valid index into g_calls for the check below.
            ASSERT_GT(this->first(a), last) << std::hex << a;
            last = this->first(a);
            EXPECT_EQ(g_calls[last].a[1], 0x66u);
        }
        EXPECT_EQ(calls_to(0x001ECB30).at(0).a[2], 0x77u);
    }
}

}  // namespace
}  // namespace emitter_test
