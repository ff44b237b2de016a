// The sprite transform tables' path routines over a hand-made table of records, points and nodes.
#include "tests/guest/drawables/drawables_fixture.h"

#include <cmath>

namespace {

using namespace guest;
using namespace drawables_test;

// Computes the real length of the first three components and ignores the fourth, because the
// refresh stores this result in the points.
void length(GuestContext* ctx, u32) {
    u32 v = arg<0>(ctx);
    f32 x = ld_f(ctx, v), y = ld_f(ctx, v + 4), z = ld_f(ctx, v + 8);
    ret_f(ctx, std::sqrt(x * x + y * y + z * z));
}
void path_step(GuestContext* ctx, u32) {
    char b[64];
    snprintf(b, sizeof b, "step %X %X %g", arg<0>(ctx), arg<1>(ctx), ctx->fpr[12]);
    note(b);
}

class SpritePathTest : public DrawablesTest {
protected:
    // The table is two pointers: one to a block whose first halfword is the number of records, one
    // to the 128-byte records.
    void SetUp() override {
        DrawablesTest::SetUp();
        install({{0x002AD340, 4, length, "length"}, {0x0030ACD0, 4, path_step, "path_step"}});
        table = mem(8);
        data = mem(4);
        records = mem(128 * 2);
        st<u32>(ctx(), table, data);
        st<u32>(ctx(), table + 4, records);
    }
    // A path of n points whose node i sits at x = xs[i].
    u32 path(u32 record, std::initializer_list<f32> xs) {
        // The path sits at +80 of its record, with the points pointer at +0, the count at +4 and
        // the node list at +16. Points are 112 bytes each: length at +0, spare vector at +48,
        // position at +80.
        u32 n = (u32)xs.size(), points = mem(112 * n), nodes = mem(4 * n), p = records + 128 * record + 80;
        u32 i = 0;
        for (f32 x : xs) {
            u32 node = mem(128);
            // With y = 2 * x the nodes lie on a line, which makes the distances easy to work out
            // by hand.
            drawables_set_vec(ctx(), node + 112, x, 2.0f * x, 0.0f, 1.0f);
            st<u32>(ctx(), nodes + 4 * i, node);
            // The point's own position and spare vector start with values no node has, so a point
            // that was not updated can be recognised.
            drawables_set_vec(ctx(), points + 112 * i + 80, -5.0f, -5.0f, -5.0f, 7.0f);
            drawables_set_vec(ctx(), points + 112 * i + 48, 9.0f, 9.0f, 9.0f, 9.0f);
            ++i;
        }
        st<u32>(ctx(), p, points);
        st<u16>(ctx(), p + 4, (u16)n);
        st<u32>(ctx(), p + 16, nodes);
        return points;
    }
    f32 x(u32 points, u32 i) { return ld_f(ctx(), points + 112 * i + 80); }
    f32 len(u32 points, u32 i) { return ld_f(ctx(), points + 112 * i); }
    u32 table = 0, data = 0, records = 0;
};

TEST_F(SpritePathTest, RefreshFollowsTheNodesAndExtendsTheFirstPoint) {
    st<u16>(ctx(), data, 2);
    u32 a = path(0, {100.0f, 3.0f, 6.0f, 9.0f});
    u32 b = path(1, {1.0f, 4.0f});
    st_f(ctx(), a + 112 * 2, 42.0f);  // computed before: kept
    run(0x0030A240, table);
    EXPECT_EQ(x(a, 0), 0.0f);   // (3 - 6) + 3, whatever node 0 says
    EXPECT_EQ(ld_f(ctx(), a + 80 + 4), 0.0f);
    EXPECT_EQ(ld_f(ctx(), a + 80 + 12), 1.0f);
    EXPECT_EQ(x(a, 2), 6.0f);
    EXPECT_EQ(x(a, 3), -5.0f);  // the last point keeps its position
    // Point 0 is at the origin and point 1 at (3, 6, 0), so the length is the root of 9 + 36. It
    // is measured after the positions have been refreshed.
    EXPECT_NEAR(len(a, 0), std::sqrt(45.0f), 1e-5);
    EXPECT_EQ(len(a, 2), 42.0f);
    EXPECT_EQ(len(a, 3), 42.0f);  // the last copies the one before
    EXPECT_EQ(x(b, 0), 1.0f);   // two points: node 0's position, no extension
    EXPECT_EQ(x(b, 1), -5.0f);
    // Point 0 is at (1, 2, 0) and the last point stays at (-5, -5, -5), so the differences are 6,
    // 7 and 5.
    EXPECT_NEAR(len(b, 0), std::sqrt(36.0f + 49.0f + 25.0f), 1e-4);
    EXPECT_EQ(len(b, 1), len(b, 0));
    // Fewer than two points: left alone.
    st<u16>(ctx(), records + 80 + 4, 1);
    drawables_set_vec(ctx(), a + 80, -1.0f, -1.0f, -1.0f, -1.0f);
    run(0x0030A040, records + 80);
    EXPECT_EQ(x(a, 0), -1.0f);
    // Reset of the spare vectors.
    run(0x00309FA0, table);
    EXPECT_EQ(ld_f(ctx(), a + 48), 0.0f);
    EXPECT_EQ(ld_f(ctx(), a + 48 + 12), 1.0f);
    EXPECT_EQ(ld_f(ctx(), a + 112 + 48), 9.0f);  // beyond the count of 1
    EXPECT_EQ(ld_f(ctx(), b + 112 + 60), 1.0f);
}

TEST_F(SpritePathTest, ParametersAndSteps) {
    const u32 block = mem(32);
    for (u32 w = 0; w < 8; ++w) st<u32>(ctx(), block + 4 * w, 0x100 + w);
    // With a record count of 0 no step is made, even though a block is given.
    st<u16>(ctx(), data, 0);
    ctx()->fpr[12] = 0.5f;
    run(0x0030A2B0, table, block);
    EXPECT_TRUE(g_calls.empty());
    st<u16>(ctx(), data, 2);
    ctx()->fpr[12] = 0.5f;
    run(0x0030A2B0, table, block);
    ASSERT_EQ(g_calls.size(), 2u);
    char want[64];
    // The step receives the path at +80 first and then the record that holds it. The second call
    // shows that the walk advances by 128 bytes.
    snprintf(want, sizeof want, "step %X %X 0.5", records + 128 + 80, records + 128);
    EXPECT_EQ(g_calls[1], want);
    EXPECT_EQ(ld<u32>(ctx(), records + 48), 0x100u);
    // Only the low half of block word 3 is checked here, since the record keeps a halfword at +60.
    // Words 0 and 7 go to +48 and +76.
    EXPECT_EQ(ld<u16>(ctx(), records + 60), 0x103);
    EXPECT_EQ(ld<u32>(ctx(), records + 76), 0x107u);
    ctx()->fpr[12] = 0.5f;
    run(0x0030A2B0, table, 0u);  // no block: the words cleared, the vector kept
    EXPECT_EQ(ld<u32>(ctx(), records + 48), 0u);
    EXPECT_EQ(ld<u16>(ctx(), records + 60), 0);
    EXPECT_EQ(ld<u32>(ctx(), records + 76), 0x107u);
    // A null first pointer means there is no count to read, so the routine must return without a
    // step.
    st<u32>(ctx(), table, 0);
    g_calls.clear();
    run(0x0030A2B0, table, 0u);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
