// The frame part: the nine-slice layout of the frame's cells, and readiness over its elements.
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00229B20);
GUEST_DECLARE_EU(func_00229850);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_depth = 0x0014E7A0, k_width = 0x002BF9A0, k_ready = 0x001419B0, k_el_vt = 0x00006000,
              k_el_slots = 0x00030000, k_root_vt = 0x00006400, k_root_slots = 0x00040000;

class FramePartTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_depth, k_width, k_ready});
        table(k_el_vt, k_el_slots);
        table(k_root_vt, k_root_slots);
        on(k_width, [](GuestContext* c) {
            ret_f(c, 512.0f);
            return 0u;
        });
        // The case table in its pieces' order: corners, then edges, then the centre.
        for (u32 k = 0; k < 9; ++k) st<u32>(ctx(), 0x004A9180 + 4 * k, 0x00229CF0 + 0x20 * k);
    }
    // A part of the given size and position over a 16-texel frame picture.
    u32 part(f32 w, f32 h, u8 centred) {
        u32 p = mem(880), picture = mem(64), cells = mem(384 * 9);
        st<u16>(ctx(), picture + 38, 16);
        st<u32>(ctx(), p + 68, picture);
        st<u32>(ctx(), p + 864, cells);
        st_f(ctx(), p + 0, 10.0f);
        st_f(ctx(), p + 4, 20.0f);
        st_f(ctx(), p + 8, 3.0f);
        st_f(ctx(), p + 16, w);
        st_f(ctx(), p + 20, h);
        st<u8>(ctx(), p + 849, centred);
        for (u32 i = 0; i < 9; ++i) {
            u32 e = cells + 384 * i, root = mem(32);
            st<u32>(ctx(), e + 8, k_el_vt);
            st<u32>(ctx(), e + 12, root);
            st<u32>(ctx(), root + 16, k_root_vt);
        }
        for (u32 e : {p + 80, p + 464}) {
            u32 root = mem(32);
            st<u32>(ctx(), e + 8, k_el_vt);
            st<u32>(ctx(), e + 12, root);
            st<u32>(ctx(), root + 16, k_root_vt);
        }
        return p;
    }
};

TEST_F(FramePartTest, NineSliceLayout) {
    struct Piece {
        u32 element;
        f32 x, y, w, h, left, right;
    };
    struct Case {
        f32 width, height;
        u8 centred;
        std::vector<Piece> pieces;
    } cases[] = {
        {100, 60, 0, {{0, 10, 20, 16, 16, 0, 15}, {1, 94, 20, 16, 16, 32, 47}, {3, 94, 64, 16, 16, 128, 143},
                      {8, 26, 36, 68, 28, 64, 79}, {6, 10, 36, 16, 28, 48, 63}}},
        {100, 60, 1, {{0, -16, 20, 16, 16, 0, 15}, {1, 512, 20, 16, 16, 32, 47}, {4, 0, 20, 512, 16, 16, 31}}},
        {20, 20, 0, {{3, 26, 36, 16, 16, 128, 143}, {8, 26, 36, 0, 0, 64, 79}, {4, 26, 20, 0, 16, 16, 31}}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        u32 p = part(c.width, c.height, c.centred);
        run(ctx(), func_00229B20, p);
        EXPECT_EQ(ld_f(ctx(), p + 24), 16.0f);
        EXPECT_EQ(ld_f(ctx(), p + 28), 16.0f);
        EXPECT_EQ(calls_to(k_el_slots + 36).size(), 9u);
        EXPECT_EQ(calls_to(k_depth).size(), 9u);
        EXPECT_EQ(calls_to(k_depth)[0].f12, 3.0f);
        for (const Piece& x : c.pieces) {
            u32 e = ld<u32>(ctx(), p + 864) + 384 * x.element;
            SCOPED_TRACE(testing::Message() << c.width << " centred " << int(c.centred) << " piece " << x.element);
            EXPECT_EQ(ld_f(ctx(), e + 32), x.x);
            EXPECT_EQ(ld_f(ctx(), e + 36), x.y);
            EXPECT_EQ(ld_f(ctx(), e + 164), x.w);
            EXPECT_EQ(ld_f(ctx(), e + 168), x.h);
            EXPECT_EQ(ld_f(ctx(), e + 172), x.left);
            EXPECT_EQ(ld_f(ctx(), e + 176), 0.0f);
            EXPECT_EQ(ld_f(ctx(), e + 180), x.right);
            EXPECT_EQ(ld_f(ctx(), e + 184), 15.0f);
        }
    }
    g_calls.clear();
    u32 p = part(100, 60, 0);
    st<u32>(ctx(), p + 68, 0);  // no picture: nothing is laid out
    run(ctx(), func_00229B20, p);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(FramePartTest, ReadinessStopsAtTheFirstElementNotReady) {
    struct Case {
        u32 state;
        int not_ready;  // index of the first frame element not ready, -1 none
        bool cells;
        u32 result, asked;
    } cases[] = {{3, -1, true, 1, 11}, {0, -1, true, 1, 11}, {2, -1, true, 0, 11},
                 {3, 4, true, 0, 7},   {3, -1, false, 1, 2}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 p = part(100, 60, 0);
        if (!c.cells) st<u32>(ctx(), p + 864, 0);
        u32 cells = ld<u32>(ctx(), p + 864);
        on(k_ready, [&](GuestContext*) { return c.state; });
        on(k_root_slots + 24, [&](GuestContext* x) {
            for (int i = 0; i < 9 && c.cells; ++i)
                if (i == c.not_ready && arg<0>(x) == ld<u32>(x, cells + 384 * i + 12)) return 0x100u;
            return 1u;
        });
        EXPECT_EQ(run(ctx(), func_00229850, p), c.result) << c.state << " " << c.not_ready;
        EXPECT_EQ(calls_to(k_root_slots + 24).size(), c.asked);
    }
}

// A case entry entered through the table goes on with the loop of a layout under way, the part in
// $s0 and the element number in $s1: that element gets the entry's own case (here the centre, not
// the table's top-left corner for element 0), the later ones the table's, the earlier ones nothing.
TEST_F(FramePartTest, ACaseEntryGoesOnWithTheLoop) {
    struct Case {
        u32 at, element;
        f32 x, w, left;
        size_t updates;
    } cases[] = {
        {0x2D0, 0, 26, 68, 64, 9},  // the centre for element 0, then elements 1..8 by the table
        {0x1F0, 7, 94, 16, 32, 2},  // the top-right corner for element 7, then the centre for 8
        {0x1D0, 8, 10, 16, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        u32 p = part(100, 60, 0);
        h.add(0x00229B20 + c.at, func_00229B20, "func_00229B20+case", 0);
        set_reg(ctx(), S0, p);
        set_reg(ctx(), S1, c.element);
        g_calls.clear();
        call_ptr(ctx(), 0x00229B20 + c.at, 0x00100008u, 0u);
        u32 e = ld<u32>(ctx(), p + 864) + 384 * c.element;
        EXPECT_EQ(ld_f(ctx(), e + 32), c.x);
        EXPECT_EQ(ld_f(ctx(), e + 164), c.w);
        EXPECT_EQ(ld_f(ctx(), e + 172), c.left);
        EXPECT_EQ(calls_to(k_el_slots + 36).size(), c.updates);
        if (c.element > 0) {
            EXPECT_EQ(ld_f(ctx(), ld<u32>(ctx(), p + 864) + 164), 0.0f);  // element 0 untouched
        }
    }
}

}  // namespace
}  // namespace fe_test
