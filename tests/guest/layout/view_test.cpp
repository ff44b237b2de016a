// Layout views and screens: viewport clipping, the projection, opening with the clear rectangle,
// the full-screen layout screen's construction.
#include <cmath>

#include "guest/layout/layout.h"
#include "tests/guest/element2d/e2d_test.h"

namespace guest {
// Checks how a layout view clips its viewport, derives its projection and is constructed, and how
// the full-screen variant comes out opened with its clear rectangle. Fakes answer the screen
// queries with fixed numbers and capture what the view passes on: rectangles in the call log,
// projection arguments in g_projection and g_stack_word, and array entries in g_added. The fixture
// lays out one view by hand, with its packet and node arrays, so that single functions can run
// without a constructor. The constructor tests run over the same memory, with the base constructor
// faked, and so depend on those arrays being there already.
GUEST_DECLARE2(func_00161FA0, 0x00161FA0, 0x00162BA0);
GUEST_DECLARE2(func_00162100, 0x00162100, 0x00162D00);
GUEST_DECLARE2(func_00161C20, 0x00161C20, 0x00162820);
GUEST_DECLARE2(func_001626E0, 0x001626E0, 0x001632E0);
GUEST_DECLARE2(func_00162560, 0x00162560, 0x00163160);
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);
}  // namespace guest

namespace {

using namespace guest;
using namespace e2d_test;

const u32 k_view = 0x00600000, k_engine = 0x00730100, k_packets = 0x00740000, k_nodes = 0x00740100;

// Fakes whose effect the view reads back: the screen queries, the projection slot and the
// PointerArray add, which keeps its count.
void fake_aspect(GuestContext* ctx, u32) { ret_f(ctx, 0.7f); }
// 512 and 448 match the display size SetUp puts in the engine object, so the two sources agree.
void fake_width(GuestContext* ctx, u32) { ret_f(ctx, 512.0f); }
void fake_height(GuestContext* ctx, u32) { ret_f(ctx, 448.0f); }
std::vector<f32> g_projection;
f32 g_stack_word;
// Keeps the latest call only. Eight values arrive in $f12 to $f19 and a further one at the top of
// the stack.
void fake_projection(GuestContext* ctx, u32) {
    g_projection.clear();
    for (u32 i = 0; i < 8; ++i) g_projection.push_back(ctx->fpr[12 + i]);  // no poll: eight registers
    g_stack_word = ld_f(ctx, reg(ctx, SP));
}
std::vector<std::pair<u32, u32>> g_added;  // (array, entry)
void fake_add(GuestContext* ctx, u32) {
    // The third argument must be the current count, so an entry is always appended. The extra
    // parentheses keep the comma in arg<2, s32> from splitting the macro's arguments.
    EXPECT_EQ((arg<2, s32>(ctx)), PointerArray::count.get(ctx, arg<0>(ctx)));
    // Without this the next add would pass the same index again and the order of entries could not
    // be checked.
    PointerArray::count.set(ctx, arg<0>(ctx), PointerArray::count.get(ctx, arg<0>(ctx)) + 1);
    g_added.push_back({arg<0>(ctx), arg<1>(ctx)});
}

class ViewTest : public ElementTest {
protected:
    void SetUp() override {
        // These are file globals and would otherwise carry entries over from the previous test.
        g_added.clear();
        g_projection.clear();
        extra = {{0x002BF9B0, 4, fake_aspect, "func_002BF9B0"},     {0x002BF9A0, 4, fake_width, "func_002BF9A0"},
                 {0x002BF970, 4, fake_height, "func_002BF970"},     {0x00720100, 4, fake_projection, "projection"},
                 {0x002AB090, 4, fake_add, "func_002AB090"},        {0x002A0780, 4, fake<0x002A0780>, "func_002A0780"},
                 {0x002A11D0, 4, fake<0x002A11D0>, "func_002A11D0"}, {0x0015CE20, 4, fake<0x0015CE20>, "func_0015CE20"},
                 {0x002A36E0, 4, fake<0x002A36E0>, "func_002A36E0"}, {0x002A35D0, 4, fake<0x002A35D0>, "func_002A35D0"},
                 {0x002AAEF0, 4, fake<0x002AAEF0>, "func_002AAEF0"}, {0x002A0330, 4, fake<0x002A0330>, "func_002A0330"}};
        ElementTest::SetUp();
        st<u32>(ctx(), 0x00500204, k_engine);
        EngineObject::display_width.set(ctx(), k_engine, 512);
        EngineObject::display_height.set(ctx(), k_engine, 448);
        // The default field of view in degrees, read when a view is constructed.
        st_f(ctx(), 0x0048FF00, 60.0f);
        clear(k_view, 0x600);
        clear(k_packets, 0x200);
        u32 vt = vtable(3);
        // Slot +44 gets the capturing fake; the other slots of this table keep logging as
        // k_methods + 12, which is what the tests count as a projection update.
        st<u32>(ctx(), vt + 44, 0x00720100);
        LayoutView::vtable.set(ctx(), k_view, vt);
        LayoutView::part_vtable.set(ctx(), k_view, vtable(4));
        LayoutView::packets.set(ctx(), k_view, k_packets);
        LayoutView::nodes.set(ctx(), k_view, k_nodes);
        LayoutView::held.set(ctx(), k_view, 0x00750000);
        // The layer embedded at +672 has a vtable of its own, and so does the packet inside it.
        st<u32>(ctx(), k_view + 672 + 64, vtable(5));  // the ElementLayer's vtable
        st<u32>(ctx(), k_view + 672 + 24, vtable(6));  // its TestStatePacket's
    }
    // Returns x, y, width and height as the i-th viewport call was given them, taken from the log
    // entry because the caller may reuse its rectangle afterwards. at() throws if there were fewer
    // calls.
    std::vector<s32> viewport_given(size_t i) {
        const Call c = calls_to(0x002A0780).at(i);
        return {(s32)c.at_a1[0], (s32)c.at_a1[1], (s32)c.at_a1[2], (s32)c.at_a1[3]};
    }
};

TEST_F(ViewTest, ViewportsAreClippedToTheDisplay) {
    struct Case {
        s32 x, y, w, h;
        std::vector<s32> stored;
    };
    // A left overhang comes off the width: x = -10 with 100 becomes 0 with 90. At the right, 512 -
    // 500 leaves 12. The height 500 from y = -20 is first cut to 480, then to 448. When no width
    // remains, x becomes -1 and the width is kept as computed, 512 - 600 = -88 or plain 0.
    const Case cases[] = {
        {-10, 0, 100, 50, {0, 0, 90, 50}},   {500, 0, 100, 50, {500, 0, 12, 50}}, {600, 0, 100, 50, {-1, 0, -88, 50}},
        {0, -20, 100, 500, {0, 0, 100, 448}}, {10, 440, 20, 20, {10, 440, 20, 8}}, {0, 0, 0, 10, {-1, 0, 0, 10}},
    };
    const u32 rect = 0x00610000;
    for (const Case& c : cases) {
        e2d_put_words(ctx(), rect, (u32)c.x, (u32)c.y, (u32)c.w, (u32)c.h);
        g_calls.clear();
        call(ctx(), func_00162130, 0, k_view, rect, 0u);
        ASSERT_EQ(calls_to(0x002A0780).size(), 1u);
        EXPECT_EQ(calls_to(0x002A0780)[0].a[0], k_view + 192);
        EXPECT_EQ(viewport_given(0), c.stored) << c.x << "," << c.y << "," << c.w << "," << c.h;
        EXPECT_TRUE(calls_to(k_methods + 12).empty());  // mode 0: no projection update
    }
    // Mode 1: the unclipped rectangle first, then the projection update, then the clipped one.
    e2d_put_words(ctx(), rect, (u32)-10, 0, 100, 50);
    // The log is emptied so that indices 0 and 1 below are this call's two rectangles.
    g_calls.clear();
    call(ctx(), func_00162130, 0, k_view, rect, 1u);
    EXPECT_EQ(viewport_given(0), (std::vector<s32>{-10, 0, 100, 50}));
    EXPECT_EQ(viewport_given(1), (std::vector<s32>{0, 0, 90, 50}));
    EXPECT_EQ(calls_to(k_methods + 12).size(), 1u);
}

TEST_F(ViewTest, ProjectionFromTheViewportAndFieldOfView) {
    struct Case {
        s32 x, y, w, h;
        f32 half_fov;
        f32 ox, oy;
    };
    // The expected origin is 2048 plus the viewport's centre minus half the display. The second
    // case has its centre at (200, 100), so x is 2048 + 200 - 256 = 1992 and y is 2048 + 100 - 224
    // = 1924; a full-screen viewport gives 2048 for both.
    for (Case c : {Case{0, 0, 512, 448, 0.5f, 2048, 2048}, Case{100, 50, 200, 100, 0.3f, 1992, 1924}}) {
        e2d_put_words(ctx(), k_view + 240, (u32)c.x, (u32)c.y, (u32)c.w, (u32)c.h);
        LayoutView::half_fov.set(ctx(), k_view, c.half_fov);
        call(ctx(), func_00161FA0, 0, k_view);
        ASSERT_EQ(g_projection.size(), 8u);
        // Half the aspect-scaled width over the tangent of the half angle: 512 * 0.7 * 0.5 =
        // 179.2, divided by tan(0.5), is about 328. Being the one value that passes through a
        // tangent, it is compared within a millionth of itself and the others exactly.
        f32 d = (f32)c.w * 0.7f * 0.5f / std::tan(c.half_fov);
        EXPECT_NEAR(g_projection[0], d, d * 1e-6f);
        EXPECT_EQ(g_projection[1], 1.0f);
        // The ratio is 1 / 0.7 over width / height: 1.25 for 512 x 448 and about 0.714 for 200 x
        // 100.
        EXPECT_EQ(g_projection[2], 1.4285715f / ((f32)c.w / (f32)c.h));
        EXPECT_EQ(g_projection[3], c.ox);
        EXPECT_EQ(g_projection[4], c.oy);
        EXPECT_EQ(g_projection[6], 16777215.0f);
        EXPECT_EQ(g_stack_word, 65536.0f);
    }
    // set_half_fov always asks for the update, also with the same value.
    for (int i = 0; i < 2; ++i) {
        g_calls.clear();
        call(ctx(), func_00162100, 0, k_view, 0.3f);
        EXPECT_EQ(LayoutView::half_fov.get(ctx(), k_view), 0.3f);
        EXPECT_EQ(calls_to(k_methods + 12).size(), 1u);
    }
}

TEST_F(ViewTest, ConstructedViewsTakeTheDefaultFieldOfView) {
    call(ctx(), func_001626E0, 0, k_view, 0x1234u, 6144u);
    // The base constructor must receive both arguments unchanged.
    EXPECT_EQ(calls_to(0x002A11D0).at(0).a[1], 0x1234u);
    EXPECT_EQ(calls_to(0x002A11D0).at(0).a[2], 6144u);
    EXPECT_EQ(LayoutView::vtable.get(ctx(), k_view), 0x004C9DD0u);
    // The view stores its own address at +784.
    EXPECT_EQ(ld<u32>(ctx(), k_view + 784), k_view);
    EXPECT_EQ(LayoutView::clear_item.get(ctx(), k_view), 0u);
    // 60 degrees halved and turned into radians, about 0.5236. The comparison is exact, so the
    // order of the float operations matters.
    EXPECT_EQ(LayoutView::half_fov.get(ctx(), k_view), 3.14159274f * 60.0f / 180.0f * 0.5f);
    EXPECT_EQ(ElementLayer::state_part.get(ctx(), k_view + 672), k_view + 672 + 68);  // the layer built whole
}

TEST_F(ViewTest, ScreenComesOutOpenedWithItsClearPacketsTwice) {
    clear(k_nodes, 0x40);
    // The base constructor gives the packet and node arrays; the screen's slots are the tests'.
    u32 vt = vtable(3);
    // The projection fake is planted again after the new vtable(3) call.
    st<u32>(ctx(), vt + 44, 0x00720100);
    // The constructor installs the real class tables in place of the fixture's, so the slots it
    // calls through them need methods that can be reached. Both the plain view's table and the
    // screen's are prepared.
    st<u32>(ctx(), 0x004C9D80 + 52, k_methods + 4 * 7);
    st<u32>(ctx(), 0x004C9DD0 + 52, k_methods + 4 * 7);
    st<u32>(ctx(), 0x004C9D90 + 16, k_methods + 4 * 8);
    call(ctx(), func_00161C20, 0, k_view, 12288u, 150u, 0x10096u, 150u);
    // The engine comes from the pointer at 0x00500204, not from an argument.
    EXPECT_EQ(calls_to(0x002A11D0).at(0).a[1], k_engine);
    EXPECT_EQ(calls_to(0x002A11D0).at(0).a[2], 12288u);
    const Call node = calls_to(0x002A36E0).at(0);
    EXPECT_EQ(node.a[0], k_view + 928);
    EXPECT_EQ(node.a[2], 150u);  // the low 16 bits
    u32 item = LayoutView::clear_item.get(ctx(), k_view);
    ASSERT_NE(item, 0u);
    std::vector<u32> packets;
    for (auto& a : g_added) {
        // Nodes go through the same add function, so the packet array's entries are picked out by
        // array address.
        if (a.first == k_packets) packets.push_back(a.second);
    }
    // The layer's state part comes first, then the clear item's three packets in drawing order,
    // twice over. The part at item + 128 must precede the item itself, and item + 80 must follow
    // it.
    EXPECT_EQ(packets, (std::vector<u32>{k_view + 672 + 68, item + 128, item, item + 80, item + 128, item, item + 80}));
    EXPECT_EQ(g_added.back(), (std::pair<u32, u32>{k_nodes, k_view + 928}));
    EXPECT_EQ(LayoutView::active.get(ctx(), k_view), 0);
    // This is 20 degrees in radians, so the screen replaces the half angle of 30 degrees that the
    // default of 60 would give.
    EXPECT_EQ(LayoutView::half_fov.get(ctx(), k_view), 0.34906587f);
    // The screen's own table, not the 0x004C9DD0 that a plain view ends up with.
    EXPECT_EQ(LayoutView::vtable.get(ctx(), k_view), 0x004C9D80u);
    EXPECT_EQ(Node::vtable.get(ctx(), k_view + LayoutScreen::node), 0x004C9DB8u);
    EXPECT_EQ(ld<u32>(ctx(), k_view + LayoutScreen::node + SystemRootNode::member_core), k_view + 1168);
    // The open's viewport: the whole 512 x 448 screen, the clear item over it.
    EXPECT_EQ(viewport_given(0), (std::vector<s32>{0, 0, 512, 448}));
    EXPECT_EQ(ld<u32>(ctx(), item + 64 + 8), 0u);  // the item copies the view's viewport, as the fake left it
    // Clear tests: colour and depth when on, depth only when off.
    g_calls.clear();
    // Turned on and then off, so that tests[0] and tests[1] are the two states in that order.
    call(ctx(), func_00162560, 0, k_view, 1u);
    call(ctx(), func_00162560, 0, k_view, 0u);
    auto tests = calls_to(0x002B1350);
    ASSERT_EQ(tests.size(), 2u);
    // The values are on, comparison, reference and fail action. Comparison 1 passes every pixel;
    // with 0 below none passes, so fail action 2 decides what is written.
    EXPECT_EQ((std::vector<u32>{tests[0].a[1], tests[0].a[2], tests[0].a[3], tests[0].a[4]}), (std::vector<u32>{1, 1, 128, 0}));
    EXPECT_EQ((std::vector<u32>{tests[1].a[1], tests[1].a[2], tests[1].a[3], tests[1].a[4]}), (std::vector<u32>{1, 0, 128, 2}));
    g_calls.clear();
    call(ctx(), func_001624B0, 0, k_view, 0u);
    auto removed = calls_to(0x002AAEF0);
    // One removal for each of the three packets, although each was added twice, starting with item
    // + 128 and ending with item + 80 as in the adding order.
    ASSERT_EQ(removed.size(), 3u);
    EXPECT_EQ(removed[0].a[1], item + 128);
    EXPECT_EQ(removed[2].a[1], item + 80);
}

}  // namespace
