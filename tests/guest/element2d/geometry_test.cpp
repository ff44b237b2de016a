// Segments, curve segments, angles, curve paths and relocatable blocks, over the engine's real
// vector routines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "guest/element2d/element2d.h"
#include "tests/support/guest_harness.h"

namespace guest {
// Each pair gives a routine's guest entry address in release 0 and in release 1; in this list the
// second lies 0x200 above the first.
GUEST_DECLARE2(func_00149A10, 0x00149A10, 0x00149C10);
GUEST_DECLARE2(func_00149700, 0x00149700, 0x00149900);
GUEST_DECLARE2(func_0014A330, 0x0014A330, 0x0014A530);
GUEST_DECLARE2(func_0014A5B0, 0x0014A5B0, 0x0014A7B0);
GUEST_DECLARE2(func_0014A310, 0x0014A310, 0x0014A510);
GUEST_DECLARE2(func_0014A1A0, 0x0014A1A0, 0x0014A3A0);
GUEST_DECLARE2(func_0014A0F0, 0x0014A0F0, 0x0014A2F0);
GUEST_DECLARE2(func_0014A040, 0x0014A040, 0x0014A240);
GUEST_DECLARE2(func_0014A0E0, 0x0014A0E0, 0x0014A2E0);
GUEST_DECLARE2(func_00149C50, 0x00149C50, 0x00149E50);
GUEST_DECLARE2(func_0014A6E0, 0x0014A6E0, 0x0014A8E0);
GUEST_DECLARE2(func_0014A900, 0x0014A900, 0x0014AB00);
GUEST_DECLARE2(func_0014AA10, 0x0014AA10, 0x0014AC10);
GUEST_DECLARE2(func_0014A160, 0x0014A160, 0x0014A360);
}  // namespace guest

namespace {

using namespace guest;

// Next free guest address for the fake allocator. It moves upward and a free does not lower it, so
// a test can predict each address until release() resets it.
u32 g_heap;
std::vector<u32> g_freed, g_models;
void fake_array_alloc(GuestContext* ctx, u32) {
    u32 block = g_heap;
    // Sizes are rounded up to 16 so that blocks stay aligned for vector loads and stores: a
    // request of 20 bytes moves the heap by 32, one of 272 by 272.
    g_heap += (arg<0>(ctx) + 15) & ~15u;
    ret(ctx, block);
}
// The object array construction: header, then the constructor on each record.
void fake_object_array(GuestContext* ctx, u32) {
    // Argument 2 is left unread, since building the records needs just the constructor.
    u32 block = arg<0>(ctx), ctor = arg<1>(ctx), size = arg<3>(ctx), n = arg<4>(ctx);
    // The constructor is a guest address, so it must be installed for the current release before
    // this runs. With 64-byte records, record 1 is built at block + 80.
    for (u32 i = 0; i < n; ++i) call_ptr(ctx, ctor, 0, block + 16 + size * i, 1u);
    ret(ctx, block + 16);
}
void fake_array_free(GuestContext* ctx, u32) { g_freed.push_back(arg<0>(ctx)); }
void fake_model(GuestContext* ctx, u32) { g_models.push_back(arg<0>(ctx)); }
void fake_interrupts(GuestContext* ctx, u32) { ret(ctx, 0u); }  // the VU0 routines' interrupt bracket

class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override { release(0); }
    // Switches release within a test. Resetting the heap makes the first allocation land at
    // 0x00800000 again, and clearing both logs keeps calls from an earlier release out of the
    // checks. Guest memory written by the test is not rewritten here.
    void release(int r) {
        g_release_index = r;
        g_heap = 0x00800000;
        g_freed.clear();
        g_models.clear();
        // func_0014A160 is the real key constructor rather than a fake. It is registered because
        // the fake array construction reaches it through a guest function pointer, whose address
        // depends on the release.
        h.install({{0x00100530, 4, fake_array_alloc, "func_00100530"},
                   {0x00102580, 4, fake_object_array, "func_00102580"},
                   {0x00100430, 4, fake_array_free, "func_00100430"},
                   {r == 0 ? 0x0013FED0u : 0x001400B0u, 4, fake_model, "func_0013FED0"},
                   {0x001186A0, 4, fake_interrupts, "func_001186A0"},
                   {0x001186F8, 4, fake_interrupts, "func_001186F8"},
                   {r == 0 ? 0x0014A160u : 0x0014A360u, 0x40, func_0014A160, "func_0014A160"}});
    }
    GuestContext* ctx() { return &h.ctx; }
    void vec(u32 at, f32 x, f32 y, f32 z, f32 w = 1.0f) {
        st_f(ctx(), at, x);
        st_f(ctx(), at + 4, y);
        st_f(ctx(), at + 8, z);
        st_f(ctx(), at + 12, w);
    }
    std::vector<f32> get(u32 at, u32 n = 4) {
        std::vector<f32> v;
        for (u32 i = 0; i < n; ++i) v.push_back(ld_f(ctx(), at + 4 * i));
        return v;
    }
    f32 turn(f32 current, f32 target, f32 step) {
        call(ctx(), func_0014A5B0, 0, current, target, step);
        return ret_f_of(ctx());
    }
    testing_support::GuestHarness h;
};

const u32 k_seg = 0x00600000, k_q = 0x00600100, k_out = 0x00600200, k_path = 0x00610000;

TEST_F(GeometryTest, SegmentsNearAPoint) {
    // Inputs carry w = 1 and the filler is -9, so a 7 in the output can come from this word alone.
    st_f(ctx(), 0x004FF7D4, 7.0f);  // the closest point's w
    struct Case {
        f32 p0[3], p1[3], q[3], r;
        u32 hit;
        f32 h[3];
    };
    // Worked case: for Q = (5, 3, 0) the closest point on the line is (5, 0, 0), at distance 3,
    // more than r = 2. Q = (11, 0, 0) lies on the line but 11 from P0, past the length of 10.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {5, 1, 0}, 2.0f, 1, {5, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {5, 2, 0}, 2.0f, 1, {5, 0, 0}},   // exactly at r
        {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}, 2.0f, 0, {}},          // too far from the line
        {{0, 0, 0}, {10, 0, 0}, {11, 0, 0}, 2.0f, 0, {}},         // beyond the length from P0
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 2.0f, 0, {}},           // no length: 0 / 0
        {{0, 0, 0}, {10, 0, 0}, {-1.5f, 0, 0}, 1.0f, 0, {}},      // behind P0
    };
    for (const Case& c : cases) {
        vec(k_seg, c.p0[0], c.p0[1], c.p0[2]);
        vec(k_seg + 16, c.p1[0], c.p1[1], c.p1[2]);
        vec(k_q, c.q[0], c.q[1], c.q[2]);
        // The filler shows that a miss leaves the output untouched, not merely that it returns 0.
        vec(k_out, -9, -9, -9, -9);
        EXPECT_EQ(call(ctx(), func_00149A10, 0, k_seg, k_q, k_out, c.r), c.hit) << c.q[0] << "," << c.q[1];
        if (c.hit) {
            EXPECT_EQ(get(k_out), (std::vector<f32>{c.h[0], c.h[1], c.h[2], 7.0f}));
        } else {
            EXPECT_EQ(get(k_out), (std::vector<f32>{-9, -9, -9, -9}));
        }
    }
    // The extended test pushes the ends within r outward (on copies): Q just past P1 now lies
    // within the pushed segment's length.
    vec(k_seg, 0, 0, 0, 5.0f);
    vec(k_seg + 16, 10, 0, 0);
    // Q is about 0.71 from P1, the root of 0.5 * 0.5 + 0.5 * 0.5, so P1 is within r = 1 and gets
    // pushed, while P0 is 10.5 away and stays. The plain test must fail here because 10.5 exceeds
    // the length of 10.
    vec(k_q, 10.5f, 0.5f, 0);
    EXPECT_EQ(call(ctx(), func_00149A10, 0, k_seg, k_q, k_out, 1.0f), 0u);
    EXPECT_EQ(call(ctx(), func_00149700, 0, k_seg, k_q, k_out, 1.0f), 1u);
    EXPECT_EQ(get(k_out, 3), (std::vector<f32>{10.5f, 0, 0}));
    // P0 was given w = 5 so that a write-back of a working copy with another w would show up too.
    EXPECT_EQ(get(k_seg), (std::vector<f32>{0, 0, 0, 5.0f}));  // the caller's segment stays
    EXPECT_EQ(get(k_seg + 16, 3), (std::vector<f32>{10, 0, 0}));
}

TEST_F(GeometryTest, CurveSegmentPointsByKind) {
    const u32 rec = 0x00620000;
    vec(rec, 0, 0, 0);
    // The y values alternate between 0 and 8 so that each inner point's weight is visible in the
    // result.
    vec(rec + 16, 4, 8, 0);
    vec(rec + 32, 8, 0, 0);
    vec(rec + 48, 12, 8, 0);
    struct Case {
        u16 kind;
        f32 t;
        std::vector<f32> out;
    };
    // Kind 4 is a cubic Bezier: at 0.5 the weights 1/8, 3/8, 3/8, 1/8 give (6, 4). Kind 3 uses the
    // second point for both inner ones: 0.75 * (4, 8) + 0.125 * (8, 0) = (4, 6), where a plain
    // quadratic would give (4, 4). Kinds 0 and 2 leave w at 0.
    const Case cases[] = {
        {0, 0.5f, {0, 0, 0, 0}},   {1, 0.5f, {0, 0, 0, 1}},    {2, 0.5f, {2, 4, 0, 0}},
        {3, 0.0f, {0, 0, 0, 1}},   {3, 1.0f, {8, 0, 0, 1}},    {3, 0.5f, {4, 6, 0, 1}},
        {4, 1.0f, {12, 8, 0, 1}},  {4, 0.5f, {6, 4, 0, 1}},
    };
    for (int r : {0, 1}) {
        release(r);
        for (const Case& c : cases) {
            // The kind is a halfword right after the four points. The points stay as written above
            // for both releases; just this field changes from case to case.
            st<u16>(ctx(), rec + 64, c.kind);
            call(ctx(), func_0014A330, 0, k_out, rec, c.t);
            EXPECT_EQ(get(k_out), c.out) << r << " kind " << c.kind << " t " << c.t;
        }
    }
}

TEST_F(GeometryTest, TurningTakesTheShorterWay) {
    const f32 two_pi = 6.28318548f;
    struct Case {
        f32 current, target, step, result;
    };
    // From 3.0 to -3.0 the direct way is 6.0 long but the way through pi about 0.28, so the angle
    // grows to 3.1. From 3.1 a step reaches 3.2, past pi, and is wrapped to about -3.08. For
    // target 5.0 the shorter way is downward, yet reaching it returns 5.0 itself and not the
    // wrapped -1.28.
    const Case cases[] = {
        {3.0f, -3.0f, 0.1f, 3.1f},
        {3.1f, -3.0f, 0.1f, 3.2f - two_pi},
        {0.0f, 1.0f, 0.25f, 0.25f},
        {0.0f, -1.0f, 0.25f, -0.25f},
        {0.0f, 5.0f, 10.0f, 5.0f},  // past the target: the target as given
        {-3.1f, 3.0f, 0.1f, -3.2f + two_pi},
    };
    for (int r : {0, 1}) {
        release(r);
        for (const Case& c : cases) EXPECT_FLOAT_EQ(turn(c.current, c.target, c.step), c.result) << c.current << " " << c.target;
    }
}

TEST_F(GeometryTest, CurvePathsThroughTheirKeys) {
    const u32 point = 0x00630000;
    call(ctx(), func_0014A310, 0, k_path);
    call(ctx(), func_0014A1A0, 0, k_path, 4u);
    EXPECT_EQ(CurvePath::reserved.get(ctx(), k_path), 4u);
    u32 keys = CurvePath::keys.get(ctx(), k_path);
    // The first allocation is at 0x00800000 and the array construction skips its 16-byte header,
    // which puts key 0 at +0x10.
    ASSERT_EQ(keys, 0x00800010u);
    EXPECT_EQ(get(keys + 64 * 3 + 32), (std::vector<f32>{0, 0, 0, 1}));  // keys constructed
    // Both trailing arguments are 0.25, the factors that scale the two handles of a key.
    auto add = [&](f32 x, f32 y) {
        vec(point, x, y, 0);
        call(ctx(), func_0014A0F0, 0, k_path, point, 0.25f, 0.25f);
    };
    add(0, 0);
    add(10, 0);
    // A key's handles depend on both neighbours, so two keys are not enough to place any; the
    // third one completes key 1.
    EXPECT_EQ(get(keys + 64 * 0 + 0, 3), (std::vector<f32>{0, 0, 0}));  // no tangents yet
    add(10, 10);
    // key 1's tangents from keys 0 and 2
    EXPECT_EQ(get(keys + 64 + 32, 3), (std::vector<f32>{7.5f, -2.5f, 0}));
    // A key holds its outgoing handle at +0, its point at +16 and its incoming handle at +32. Keys
    // 0 and 2 differ by (10, 10), a quarter of which is (2.5, 2.5): added to (10, 0) it gives this
    // handle, subtracted it gives the one above.
    EXPECT_EQ(get(keys + 64 + 0, 3), (std::vector<f32>{12.5f, 2.5f, 0}));

    struct Case {
        u32 mode;
        s32 index;
        f32 t;
        std::vector<f32> out;
    };
    // open: two segments; closed: three, the last back to key 0
    const Case cases[] = {
        {0, -1, 0.5f, {10, 0, 0, 1}},
        {0, -1, 1.0f, {10, 10, 0, 1}},
        {0, -1, 3.0f, {10, 10, 0, 1}},  // t limited to 1.0
        {0, 1, 0.0f, {10, 0, 0, 1}},
        {1, -1, 1.0f, {0, 0, 0, 1}},
        {1, -1, 0.0f, {0, 0, 0, 1}},
        {5, -1, 0.3f, {10, 0, 0, 1}},  // no segments to spread over: segment 0 at its end
    };
    for (const Case& c : cases) {
        // The path is finished again after each mode change, because the handles at its ends
        // depend on whether it is open or closed.
        call(ctx(), func_0014A0E0, 0, k_path, c.mode);
        call(ctx(), func_0014A040, 0, k_path);
        call(ctx(), func_00149C50, 0, k_out, k_path, (u32)c.index, c.t);
        std::vector<f32> got = get(k_out);
        for (u32 i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.out[i], 1e-5f) << c.mode << " " << c.index << " " << c.t << " [" << i << "]";
    }
    // Finishing an open path gives its ends zero-length handles.
    call(ctx(), func_0014A0E0, 0, k_path, 0u);
    // The last case left mode 5, so the path is set back to open before this finish.
    call(ctx(), func_0014A040, 0, k_path);
    // Key 0 gets its outgoing handle and key 2, at +128, its incoming handle placed on the point
    // itself. These are the two handles that have a neighbour on one side only.
    EXPECT_EQ(get(keys + 0), get(keys + 16));
    EXPECT_EQ(get(keys + 128 + 32), get(keys + 128 + 16));
    EXPECT_EQ(CurvePath::finished.get(ctx(), k_path), 1);

    // Keys beyond the reserved ones are refused; reserving again frees the old keys first.
    add(1, 1);
    // Three keys are present and four reserved: the first extra key fits and this second one is
    // dropped, leaving the count at 4.
    add(2, 2);
    EXPECT_EQ(CurvePath::count.get(ctx(), k_path), 4u);
    call(ctx(), func_0014A1A0, 0, k_path, 2u);
    // The free must receive the start of the block, 16 bytes before key 0. A single entry also
    // shows that the first reservation had nothing to free.
    EXPECT_EQ(g_freed, (std::vector<u32>{keys - 16}));
    EXPECT_EQ(CurvePath::count.get(ctx(), k_path), 0u);
    EXPECT_EQ(CurvePath::mode.get(ctx(), k_path), 0u);
}

TEST_F(GeometryTest, BlocksAreRelocatedOnceInPlace) {
    const u32 b = 0x00640000;
    // Offsets of 0 mean "none", so the block is zeroed first and just the words under test are
    // filled in.
    for (u32 i = 0; i < 0x200; i += 4) st<u32>(ctx(), b + i, 0);
    // form 1: body at +0x20, 2 rows x 1 column table at +0x40, list at +0x60
    st<u32>(ctx(), b + 8, 0x20);
    // The halfword at +12 is the column count and the one at +14 the row count. A cell holds two
    // item words, so with one column row 1 starts 8 bytes after row 0, at +0x48.
    st<u16>(ctx(), b + 0x20 + 12, 1);
    st<u16>(ctx(), b + 0x20 + 14, 2);
    st<u32>(ctx(), b + 0x20 + 16, 0x40);
    st<u32>(ctx(), b + 0x20 + 20, 0x60);
    st<u32>(ctx(), b + 0x40, 0x80);      // row 0 cell: item at +0x80
    st<u32>(ctx(), b + 0x40 + 4, 0);     // its second item: none
    st<u32>(ctx(), b + 0x48, 0);         // row 1 cell: no first item
    st<u32>(ctx(), b + 0x48 + 4, 0x90);  // but a second one
    st<u32>(ctx(), b + 0x80 + 4, 0x100);
    st<u32>(ctx(), b + 0x90 + 4, 0x110);
    // The list has a count and an offset to 8-byte entries; the word at +4 of each entry is itself
    // an offset. The second entry, at +0xA8, has none.
    st<u16>(ctx(), b + 0x60, 2);
    st<u32>(ctx(), b + 0x60 + 4, 0xA0);
    st<u32>(ctx(), b + 0xA0 + 4, 0x120);
    st<u32>(ctx(), b + 0xA8 + 4, 0);
    // The second pass must change nothing: adding the base twice would turn the body pointer into
    // 0x00C80020 instead of 0x00640020. The mark at +12 guards against that.
    for (int pass = 0; pass < 2; ++pass) call(ctx(), func_0014A6E0, 0, b);
    EXPECT_EQ(ld<u32>(ctx(), b + 8), b + 0x20);
    EXPECT_EQ(ld<u32>(ctx(), b + 12), 1u);
    EXPECT_EQ(ld<u32>(ctx(), b + 0x20 + 16), b + 0x40);
    EXPECT_EQ(ld<u32>(ctx(), b + 0x40), b + 0x80);
    EXPECT_EQ(ld<u32>(ctx(), b + 0x80 + 4), b + 0x100);
    // An offset of 0 stays 0 instead of becoming the block's own address, and an empty first item
    // does not stop the second from being relocated.
    EXPECT_EQ(ld<u32>(ctx(), b + 0x48), 0u);
    EXPECT_EQ(ld<u32>(ctx(), b + 0x48 + 4), b + 0x90);
    EXPECT_EQ(ld<u32>(ctx(), b + 0x90 + 4), b + 0x110);
    EXPECT_EQ(ld<u32>(ctx(), b + 0x60 + 4), b + 0xA0);
    EXPECT_EQ(ld<u32>(ctx(), b + 0xA0 + 4), b + 0x120);
    EXPECT_EQ(ld<u32>(ctx(), b + 0xA8 + 4), 0u);

    // form 2 and 3; a block without a body is only marked.
    const u32 c = 0x00650000;
    for (u32 i = 0; i < 0x100; i += 4) st<u32>(ctx(), c + i, 0);
    st<u32>(ctx(), c + 8, 0x20);
    st<u32>(ctx(), c + 0x20 + 28, 0x40);
    st<u32>(ctx(), c + 0x20 + 48, 0x44);
    call(ctx(), func_0014A900, 0, c);
    EXPECT_EQ(ld<u32>(ctx(), c + 0x20 + 28), c + 0x40);
    EXPECT_EQ(ld<u32>(ctx(), c + 0x20 + 32), 0u);
    EXPECT_EQ(ld<u32>(ctx(), c + 0x20 + 48), c + 0x44);
    const u32 d = 0x00660000;
    for (u32 i = 0; i < 0x100; i += 4) st<u32>(ctx(), d + i, 0);
    st<u32>(ctx(), d + 8, 0x20);
    st<u32>(ctx(), d + 0x20 + 12, 0x80);
    call(ctx(), func_0014AA10, 0, d);
    // The nested model is handed on by its relocated address, d + 0x80, not by its offset.
    EXPECT_EQ(g_models, (std::vector<u32>{d + 0x80}));
    const u32 e = 0x00670000;
    st<u32>(ctx(), e + 8, 0);
    st<u32>(ctx(), e + 12, 0);
    st<u32>(ctx(), 0 + 28, 0x1234);  // what a body step at address 0 would change
    call(ctx(), func_0014A900, 0, e);
    EXPECT_EQ(ld<u32>(ctx(), e + 12), 1u);
    EXPECT_EQ(ld<u32>(ctx(), 28), 0x1234u);
}

}  // namespace
