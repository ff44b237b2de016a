// The prompt marker's build, launch and three-phase animation over fake quads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "guest/option_classes/clash_panels.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
// The tests use func_003529A0 to build the marker, func_00352410 to launch it between two points,
// and func_003525C0 to advance it by one frame.
GUEST_DECLARE_EU(func_003529A0);
GUEST_DECLARE_EU(func_00352410);
GUEST_DECLARE_EU(func_00352540);
GUEST_DECLARE_EU(func_003525C0);
}  // namespace guest

namespace {

using namespace guest;

// QUADS lies 16 bytes into the block that array_alloc returns, matching the address that
// array_build hands back.
constexpr u32 M = 0x00400000, QUADS = 0x00410010, ARRAYS = 0x00420000, TEX = 0x00430000, VEC = 0x00440000;
constexpr u32 SLOT = 0x00030000, QUAD_VT = 0x00450000, ROOT_VT = 0x00451000;
std::vector<u32> g_calls;  // callee addresses in order
std::vector<std::pair<u32, f32>> g_placed;  // quad, x

void record(GuestContext*, u32 entry) { g_calls.push_back(entry); }
// Ignores the requested size and returns the same block each time, so a test can hold only one
// quad array.
void array_alloc(GuestContext* ctx, u32 e) { record(ctx, e), ret(ctx, QUADS - 16); }
void array_build(GuestContext* ctx, u32 e) { record(ctx, e), ret(ctx, QUADS); }
void vertex_arrays(GuestContext* ctx, u32 e) {
    record(ctx, e);
    // The quad's index comes from its address, and each quad gets its own 0x100 bytes. Quad 3 has
    // its corners at ARRAYS + 0x300, its four-float entries at + 0x340 and its texture coordinates
    // at + 0x3C0.
    u32 q = arg<0>(ctx), i = (q - QUADS) / 224, base = ARRAYS + 0x100 * i;
    st<u32>(ctx, q + 160, base);
    st<u32>(ctx, q + 164, base + 0x40);
    st<u32>(ctx, q + 192, base + 0xC0);
    st<u16>(ctx, q + 168, (u16)arg<1>(ctx));
}
// Reads x through the pointer during the call and keeps nothing else of the vector.
void place(GuestContext* ctx, u32 e) {
    record(ctx, e);
    g_placed.push_back({arg<0>(ctx), ld_f(ctx, arg<1>(ctx))});
}

class PromptMarkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_calls.clear();
        g_placed.clear();
        h.install({{0x00100530, 4, array_alloc, "array alloc"}, {0x00102580, 4, array_build, "array build"},
                   {0x0014C3D0, 4, vertex_arrays, "vertices"}, {0x0014E900, 4, record, "normal"},
                   {0x0014E930, 4, record, "additive"}, {0x0014E770, 4, place, "position"},
                   {SLOT + 28, 4, record, "show"}, {SLOT + 36, 4, record, "changed"}});
        std::memset(g_ram + M, 0, 112);
        std::memset(g_ram + QUADS, 0, 4 * 224);
        for (u32 i = 0; i < 4; ++i) {
            st<u32>(ctx(), QUADS + 224 * i + 8, QUAD_VT);
            // The quads' roots start 0x100 past the marker, clear of the 112 bytes that belong to
            // the marker itself.
            st<u32>(ctx(), QUADS + 224 * i + 12, M + 0x100 + 32 * i);  // the quad's RootObject
            st<u32>(ctx(), M + 0x100 + 32 * i + 16, ROOT_VT);
        }
        st<u32>(ctx(), M + 16, ROOT_VT);
        st<u32>(ctx(), QUAD_VT + 36, SLOT + 36);
        st<u32>(ctx(), ROOT_VT + 28, SLOT + 28);
        // With a step of 4, none of the three lengths is met exactly, so each phase ends with time
        // left over: 12 - 10 = 2, 22 - 20 = 2 and 6 - 5 = 1.
        st_f(ctx(), 0x004BB3F0, 10.0f);  // grow, fly, shrink
        st_f(ctx(), 0x004BB3F4, 20.0f);
        st_f(ctx(), 0x004BB3F8, 5.0f);
        st_f(ctx(), 0x004BB3FC, 40.0f);  // a turn per 40 time units
        st_f(ctx(), 0x00523A10, 4.0f);
    }
    GuestContext* ctx() { return &h.ctx; }
    f32 scale(u32 i) { return ld_f(ctx(), QUADS + 224 * i + 176); }
    f32 angle(u32 i) { return ld_f(ctx(), QUADS + 224 * i + 172); }
    testing_support::GuestHarness h;
};

TEST_F(PromptMarkerTest, TheBuildMakesOneMirroredPictureOfFourQuads) {
    call(ctx(), func_003529A0, 0, M, TEX);
    EXPECT_EQ(ld<u32>(ctx(), M + 20), QUADS);
    // 255 marks a marker that is built but not launched. The step function leaves it alone until
    // the launch sets 0.
    EXPECT_EQ(ld<u32>(ctx(), M + 64), 255u);
    EXPECT_EQ(ld_f(ctx(), M + 48), 54.0f);
    EXPECT_EQ(ld_f(ctx(), M + 52), 38.0f);
    // The texture span matches the quad's size: 55 - 1 = 54 across and 111 - 73 = 38 down.
    // Mirroring shows as the larger coordinate coming first.
    const f32 uv3[8] = {55, 111, 55, 73, 1, 111, 1, 73}, xy1[8] = {-54, 0, -54, 38, 0, 0, 0, 38};
    for (u32 k = 0; k < 8; ++k) {
        EXPECT_EQ(ld_f(ctx(), ARRAYS + 0x300 + 0xC0 + 4 * k), uv3[k]) << k;  // quad 3 mirrored both ways
        EXPECT_EQ(ld_f(ctx(), ARRAYS + 0x100 + 4 * k), xy1[k]) << k;         // quad 1 bottom left
    }
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(ld<u32>(ctx(), QUADS + 224 * i + 188), TEX);
        for (u32 v = 0; v < 4; ++v) EXPECT_EQ(ld_f(ctx(), ARRAYS + 0x100 * i + 0x40 + 16 * v + 12), 1.0f);
    }
    // Must be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(g_placed.size(), 4u);
    EXPECT_EQ(g_placed[0].second, 13.5f);
    // Normal blending per quad while they are made, additive for all four at the end.
    u32 first_additive = 0, last_normal = 0;
    for (u32 i = 0; i < g_calls.size(); ++i) {
        if (g_calls[i] == 0x0014E900) last_normal = i;
        // 0 stands for not found yet. If no additive call came, it stays 0, which is greater than
        // no index, and the comparison below fails.
        if (g_calls[i] == 0x0014E930 && first_additive == 0) first_additive = i;
    }
    EXPECT_GT(first_additive, last_normal);
}

TEST_F(PromptMarkerTest, ThePhasesGrowFlyAndShrinkOnePerFrameWithTheTimeCarried) {
    call(ctx(), func_003529A0, 0, M, TEX);
    g_calls.clear();
    call(ctx(), func_003525C0, 0, M);  // built, not launched: nothing
    EXPECT_TRUE(g_calls.empty());
    // The start is (100, 200, 300, 1) and the end is (300, 600, 900, 1), stored 16 bytes apart.
    for (u32 k = 0; k < 4; ++k) {
        st_f(ctx(), VEC + 4 * k, (f32)(k < 3 ? 100 * (k + 1) : 1));
        st_f(ctx(), VEC + 16 + 4 * k, (f32)(k < 3 ? 300 * (k + 1) : 1));
    }
    call(ctx(), func_00352410, 0, M, VEC, VEC + 16);
    EXPECT_EQ(ld_f(ctx(), M + 32), 100.0f);
    EXPECT_EQ(scale(2), 0.0f);
    EXPECT_EQ(ld<u32>(ctx(), M + 64), 0u);
    // Each row is the state after one step of 4. Time left over from a finished phase starts the
    // next one, but a frame never runs two phases: the third frame reaches 12, sets the scale to
    // 1.0 and leaves time 2 in phase 1.
    const struct {
        u32 phase_after;
        f32 time_after, scale;
    } frames[] = {
        {0, 4.0f, 0.4f}, {0, 8.0f, 0.8f}, {1, 2.0f, 1.0f},  // 12 passes 10: scale 1.2 then exactly 1.0
        {1, 6.0f, 1.0f}, {1, 10.0f, 1.0f}, {1, 14.0f, 1.0f}, {1, 18.0f, 1.0f}, {2, 2.0f, 1.0f},
        {2, 6.0f - 5.0f, 0.0f},  // 6 passes 5: ends at exactly 0.0
    };
    f32 a = 0.0f;
    for (const auto& f : frames) {
        u32 before = ld<u32>(ctx(), M + 64);
        // Cleared on every frame so that the count of four below belongs to this step alone.
        g_calls.clear();
        call(ctx(), func_003525C0, 0, M);
        SCOPED_TRACE(testing::Message() << "phase " << before);
        // The last row starts in phase 2, and its step must end in 3, the done state, whatever
        // phase the row names.
        EXPECT_EQ(ld<u32>(ctx(), M + 64), before == 2 ? 3u : f.phase_after);
        EXPECT_FLOAT_EQ(ld_f(ctx(), M + 68), f.time_after);
        if (before != 2 || f.phase_after == 2) {
            EXPECT_FLOAT_EQ(scale(3), f.scale);
        }
        // A step of 4 out of 40 is a tenth of a turn, about 0.628. The eight frames that start in
        // phase 0 or 1 add up to about 5.03, and the shrinking frame adds nothing.
        if (before < 2) a += 4.0f * (6.28318548f / 40.0f);
        for (u32 i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(angle(i), a);  // one angle for all, none while shrinking
        u32 changed = 0;
        // One changed call per quad is expected in every running frame, including the shrinking
        // one where the angle stands still.
        for (u32 c : g_calls) changed += c == SLOT + 36;
        EXPECT_EQ(changed, 4u);
    }
    EXPECT_EQ(ld_f(ctx(), M + 32), 300.0f);  // the end point, placed when the flight ended
    g_calls.clear();
    call(ctx(), func_003525C0, 0, M);  // done: nothing more
    EXPECT_TRUE(g_calls.empty());
    // The list is still empty from the check above, so the four calls counted below all come from
    // this one.
    call(ctx(), func_00352540, 0, M, 1u);
    EXPECT_EQ(ld<u8>(ctx(), M + 8), 1u);
    EXPECT_EQ(g_calls.size(), 4u);
}

}  // namespace
