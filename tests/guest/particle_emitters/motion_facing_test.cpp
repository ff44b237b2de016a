// The motion-facing part: no turn without a move, the forward and backward branches, and the
// local translation kept.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

constexpr u32 kNode = 0x00D02000;

// The node's local matrix starts at +0 and its world position is at +112. SetUp runs the start at
// (1, 2, 3), so the first update in a test measures its move from there.
class MotionFacingTest : public EmitterTest {
protected:
    u32 obj = 0;
    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(448);
        st<u32>(ctx(), obj + 180, kNode);
        for (u32 i = 0; i < 64; i += 4) st_f(ctx(), kNode + i, 9.0f);  // a local matrix to overwrite
        // The quaternion-to-matrix fake marks its result with the quaternion's address.
        on(0x00147860, [](GuestContext* c) {
            // Each word gets a distinct mark. A mark from 0x1000 shows the forward result and one
            // from 0x2000 the backward result.
            for (u32 i = 0; i < 64; i += 4) st<u32>(c, arg<0>(c) + i, 0x1000 + i);
            return 0u;
        });
        // Gives back the z of the second vector as the float result. The cases move along z alone,
        // so its sign is enough to choose the branch.
        on(0x002AD2E0, [](GuestContext* c) {
            c->fpr[0] = ld_f(c, arg<1>(c) + 8);
            return 0u;
        });
        on(0x002ABB90, [](GuestContext* c) {
            for (u32 i = 0; i < 64; i += 4) st<u32>(c, arg<0>(c) + i, 0x2000 + i);
            return 0u;
        });
        position(1.0f, 2.0f, 3.0f);
        run(ctx(), func_001D1F50, obj, 5u, 6u);
    }
    void position(f32 x, f32 y, f32 z, f32 w = 1.0f) { element_vector(ctx(), kNode + 112, x, y, z, w); }
};

TEST_F(MotionFacingTest, StartKeepsThePositionAndRunsTheBase) {
    // The start must store the position, or the first update would see a move that never took
    // place.
    EXPECT_FLOAT_EQ(vec(obj + 416, 2), 3.0f);
    EXPECT_EQ(calls_to(0x001EB8E0).at(0).a[2], 6u);
}

TEST_F(MotionFacingTest, TurnsOnlyWhenTheNodeMoved) {
    // The cases build on one another: z goes from 3 to 8 and then to 4. The last is backward
    // because 4 is less than 8, although it is still ahead of the starting point.
    const struct {
        f32 to[4];
        bool turns;
        bool backward;
    } cases[] = {{{1.0f, 2.0f, 3.0f, 7.0f}, false, false},  // only w changed
                 {{1.0f, 2.0f, 8.0f, 1.0f}, true, false},
                 {{1.0f, 2.0f, 4.0f, 1.0f}, true, true}};
    for (auto c : cases) {
        g_calls.clear();
        position(c.to[0], c.to[1], c.to[2], c.to[3]);
        run(ctx(), func_001D1C30, obj, 1.5f);
        EXPECT_EQ(count(0x002A1E20), c.turns ? 1u : 0u);
        EXPECT_EQ(count(0x002ABB90), c.backward ? 1u : 0u);
        // The base update gets its time step whether or not the node turned.
        EXPECT_FLOAT_EQ(calls_to(0x001EB7B0).at(0).f[0], 1.5f);
        if (!c.turns) {
            // Without a move the local matrix keeps the 9.0 written in SetUp.
            EXPECT_FLOAT_EQ(ld_f(ctx(), kNode), 9.0f);
            continue;
        }
        EXPECT_EQ(ld<u32>(ctx(), kNode + 4), (c.backward ? 0x2000u : 0x1000u) + 4);
        // The new matrix covers all 64 bytes, so the translation at +48 has to be put back after
        // the turn.
        EXPECT_FLOAT_EQ(ld_f(ctx(), kNode + 48), 9.0f);  // the local translation stays
        Call arc = calls_to(0x00147530).at(0);
        // The direction is the move scaled to length one: 5 becomes 1 and -4 becomes -1.
        EXPECT_FLOAT_EQ(vec(arc.a[1], 2), c.backward ? -1.0f : 1.0f);
        if (c.backward) {
            EXPECT_EQ(calls_to(0x0013AE00).at(0).a[1], 0x004FFAA4u);
        }
        // The stored position moves on after a turn, so the next update compares with this one.
        EXPECT_FLOAT_EQ(vec(obj + 416, 2), c.to[2]);
    }
}

}  // namespace
}  // namespace emitter_test
