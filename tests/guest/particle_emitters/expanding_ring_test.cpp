// The expanding ring and its sibling the spiral flash: the set-ups with their elements and packet
// pair, the growth, turn and fade over 40 time units, the camera-facing draws and their screen
// matrix, the billboard drawable's draw, the releases, the pair's destructors and the mended
// faults.
#include <cmath>

#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace ER = ExpandingRingEmitter;
namespace PP = PacketPair;

constexpr u32 kOwner = 0x00D00000;
constexpr u32 kCamera = 0x00D02000;
constexpr u32 kColourRecord = 0x00D03000;

class ExpandingRingTest : public EmitterTest {
protected:
    // element is the last ring element constructed. alphas grows by one with each colour call, so
    // a test clears it before the step it wants to look at; green keeps just the latest value.
    u32 obj = 0, element = 0;
    std::vector<f32> alphas;
    f32 green = 0.0f;

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(768);
        // The object gets two class tables: calls through +8 are recorded as class 0, those
        // through +160 as class 1, where the hidden query lives.
        st<u32>(ctx(), obj + 8, table(0));
        st<u32>(ctx(), obj + 160, table(1));
        on(0x001ED930, [](GuestContext* c) {
            ER::render_owner.set(c, arg<0>(c), kOwner);
            return 0u;
        });
        on(0x0018AFF0, [this](GuestContext* c) {
            // The constructor's fake keeps the address it was given and installs class table 2,
            // through which the release later destroys the element.
            element = arg<0>(c);
            st<u32>(c, element, table(2));
            return element;
        });
        on(slot(0, ParticleEmitter::slot_colour), [this](GuestContext* c) {
            alphas.push_back(ld_f(c, arg<1>(c) + 12));
            green = ld_f(c, arg<1>(c) + 4);
            return 0u;
        });
        // The pair's and its members' tables of the guest data.
        for (u32 s : {PP::slot_destroy, PP::slot_built, PP::slot_leave, PP::slot_draw}) {
            // The pair's constructor stores these fixed table addresses itself, so the recorded
            // slots have to be written into the tables and not into an object.
            st<u32>(ctx(), PP::vt + s, slot(3, s));
            st<u32>(ctx(), PP::member_vt + s, slot(4, s));
        }
        st<u32>(ctx(), kOwner, table(5));
        // The spiral's array construction: elements one after another behind the header.
        on(0x00102580, [](GuestContext* c) { return arg<0>(c) + 16; });
        // The draws find the camera through this pointer, so a test sets the view by writing a
        // matrix at kCamera.
        st<u32>(ctx(), 0x005001F4, kCamera);
        camera_maths(448.0f);
    }
    void set_up() { run(ctx(), func_001CE980, obj); }
    u32 pair() { return ER::pair.get(ctx(), obj); }
    f32 at(u32 m, u32 row, u32 col) { return ld_f(ctx(), m + 16 * row + 4 * col); }
};

TEST_F(ExpandingRingTest, SetUpBuildsTheRingThePairAndTheScreenMatrixWord) {
    set_up();
    // The ring element is allocated first and the pair second. The pair's 176 bytes hold members
    // at 0 and 80 and a packet part at 160.
    EXPECT_EQ(calls_to(0x00100670).at(0).a[0], 3344u);
    EXPECT_EQ(ER::element.get(ctx(), obj), element);
    EXPECT_EQ(calls_to(0x0018ADF0).at(0).a[0], element);
    Call link = calls_to(0x002A27F0).at(0);
    EXPECT_EQ(link.a[0], kOwner);
    EXPECT_EQ(link.a[1], element);
    u32 p = pair();
    EXPECT_EQ(calls_to(0x00100670).at(1).a[0], 176u);
    EXPECT_EQ(PP::vtable.get(ctx(), p), PP::vt);
    EXPECT_EQ(PP::member_vtable.get(ctx(), p), PP::member_vt);
    EXPECT_EQ(PP::member_vtable.get(ctx(), p + 80), PP::member_vt);
    EXPECT_EQ(calls_to(0x002B1A50).at(0).a[0], p + 160);
    Call built = calls_to(slot(3, PP::slot_built)).at(0);
    EXPECT_EQ(built.a[0], p);
    EXPECT_EQ(built.a[1], 1u);
    // The screen matrix is passed on by address: this word points back into the object, so later
    // writes to the matrix are seen without setting the word again.
    EXPECT_EQ(ER::screen_word.get(ctx(), obj), obj + ER::screen_matrix);
    EXPECT_FLOAT_EQ(at(obj + ER::screen_matrix, 3, 3), 1.0f);
    EXPECT_FLOAT_EQ(at(obj + ER::screen_matrix, 3, 0), 0.0f);
}

TEST_F(ExpandingRingTest, RingGrowsSixteenfoldAndFadesInOverTenAndOutOverThirty) {
    set_up();
    run(ctx(), func_001CE7D0, obj, 3u, 4u);
    Call start = calls_to(0x001ED6F0).at(0);
    EXPECT_EQ(start.a[1], 3u);
    EXPECT_EQ(start.a[2], 4u);
    // Alpha is time / 10 up to 10 and (40 - time) / 30 after that: at 39.9 it is 0.1 / 30, or
    // 0.00333. The time stops at 40, so 39.9 plus 1 gives 40, and from there the step reports that
    // it is done, on repeated calls too.
    const struct {
        f32 dt, time, alpha;
        u32 done;
    } cases[] = {{0.0f, 0.0f, 0.0f, 0}, {5.0f, 5.0f, 0.5f, 0}, {5.0f, 10.0f, 1.0f, 0},
                 {29.9f, 39.9f, 0.0033333f, 0}, {1.0f, 40.0f, 0.0f, 1}, {3.0f, 40.0f, 0.0f, 1}};
    for (auto c : cases) {
        alphas.clear();
        EXPECT_EQ(run(ctx(), func_001CE660, obj, c.dt), c.done) << c.time;
        EXPECT_FLOAT_EQ(ER::time.get(ctx(), obj), c.time);
        // One colour call per step, also on the steps that report the end, so the last alpha
        // handed on is 0.
        ASSERT_EQ(alphas.size(), 1u);
        EXPECT_NEAR(alphas[0], c.alpha, 1e-5f) << c.time;
        EXPECT_FLOAT_EQ(green, 0.8f);
        // The added 0.01 keeps the matrix from collapsing at time 0. At 40 the scale is 40 / 2.5 +
        // 0.01 = 16.01.
        const f32 s = c.time / 2.5f + 0.01f;
        for (u32 k = 0; k < 3; ++k) EXPECT_NEAR(at(obj + ER::local_matrix, k, k), s, 1e-4f);
        EXPECT_FLOAT_EQ(at(obj + ER::local_matrix, 3, 3), 1.0f);
        EXPECT_FLOAT_EQ(at(obj + ER::local_matrix, 0, 1), 0.0f);
    }
    run(ctx(), func_001CE7D0, obj, 0u, 0u);  // a start after the end rewinds
    EXPECT_FLOAT_EQ(ER::time.get(ctx(), obj), 0.0f);
}

TEST_F(ExpandingRingTest, DrawFacesTheCameraAndLeavesTheScreenMatrix) {
    set_up();
    // The camera turned a quarter about z and moved; the ring scaled by 2 at (5, 6, 7).
    matrix(kCamera, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
    matrix(obj + ER::local_matrix, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    matrix(obj + ER::placement, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    element_vector(ctx(), obj + ParticleEmitter::world_matrix + 48, 5.0f, 6.0f, 7.0f, 1.0f);
    st<u32>(ctx(), kOwner + 32, kColourRecord);
    st<u32>(ctx(), kColourRecord + 32, 0x1234u);
    g_calls.clear();
    run(ctx(), func_001CE270, obj, 0x77u);
    // The camera's rotation is transposed and then scaled by 2: its rows (0, 1, 0) and (-1, 0, 0)
    // become (0, -2, 0) and (2, 0, 0). The last row is the world position 5, 6, 7; the camera's
    // own position 1, 2, 3 plays no part.
    const f32 draw[16] = {0, -2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
    for (u32 k = 0; k < 16; ++k) EXPECT_NEAR(ld_f(ctx(), obj + ER::draw_matrix + 4 * k), draw[k], 1e-6f) << k;
    // Screen = view x projection (identity) x mapping diag(0.8, 0.8 x 512 / 448) + (0.5, 0.4375).
    const f32 vy = 0.8f * 512.0f / 448.0f;
    u32 screen = obj + ER::screen_matrix;
    EXPECT_NEAR(at(screen, 0, 1), vy, 1e-6f);
    EXPECT_NEAR(at(screen, 1, 0), -0.8f, 1e-6f);
    // The mapping has no depth term, so the z column comes out as 0. In the last row the camera's
    // x of 1 gives 0.8 + 0.5 = 1.3, and its y of 2 gives about 1.829 + 0.4375 = 2.266.
    EXPECT_NEAR(at(screen, 2, 2), 0.0f, 1e-6f);
    EXPECT_NEAR(at(screen, 3, 0), 0.8f + 0.5f, 1e-6f);
    EXPECT_NEAR(at(screen, 3, 1), 2.0f * vy + 0.4375f, 1e-6f);
    EXPECT_NEAR(at(screen, 3, 3), 1.0f, 1e-6f);
    EXPECT_EQ(calls_to(0x00161EC0).at(0).a[1], kCamera);
    // Then the hook, the pair, the two packets and the render-list member, in that order.
    const u32 order[] = {slot(0, ER::slot_draw_hook), slot(3, PP::slot_draw), 0x002B0F40, 0x002B12C0, slot(5, 24)};
    int last = -1;
    for (u32 a : order) {
        int i = first(a);
        // Each call must come later in the record than the one before it, which checks the order
        // while allowing other calls in between.
        ASSERT_GT(i, last) << std::hex << a;
        EXPECT_EQ(g_calls[i].a[1], 0x77u);
        last = i;
    }
    EXPECT_EQ(calls_to(0x002B12C0).at(0).a[0], obj + 96);
    // The word was set to 0x1234 before the draw, so the 0 shows that the draw itself clears it.
    EXPECT_EQ(ld<u32>(ctx(), kColourRecord + 32), 0u);
    // Hidden: nothing at all.
    on(slot(1, ParticleEmitter::root_slot_hidden), [](GuestContext*) { return 1u; });
    g_calls.clear();
    run(ctx(), func_001CE270, obj, 0x77u);
    // The one call left is the hidden query itself.
    EXPECT_EQ(g_calls.size(), 1u);
}

// The billboard drawable's draw step on the same layout: the facing alone, no screen matrix.
TEST_F(ExpandingRingTest, BillboardDrawStepTurnsTheViewRotationBackAtTheWorldPosition) {
    set_up();
    g_calls.clear();
    // A pure rotation about x with a translation row that must not count.
    const f32 co = 0.6f, si = 0.8f;
    matrix(kCamera, {1, 0, 0, 0, 0, co, si, 0, 0, -si, co, 0, 9, 9, 9, 1});
    matrix(obj + BillboardDrawable::local_matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    matrix(obj + BillboardDrawable::placement, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    element_vector(ctx(), obj + ParticleEmitter::world_matrix + 48, 5.0f, 6.0f, 7.0f, 1.0f);
    run(ctx(), func_001D8660, obj, 0x55u);
    const f32 draw[16] = {1, 0, 0, 0, 0, co, -si, 0, 0, si, co, 0, 5, 6, 7, 1};
    for (u32 k = 0; k < 16; ++k) EXPECT_NEAR(ld_f(ctx(), obj + BillboardDrawable::draw_matrix + 4 * k), draw[k], 1e-6f) << k;
    const u32 order[] = {slot(0, BillboardDrawable::slot_draw_hook), 0x002B0F40, 0x002B12C0, slot(5, 24)};
    int last = -1;
    for (u32 a : order) {
        int i = first(a);
        ASSERT_GT(i, last) << std::hex << a;
        EXPECT_EQ(g_calls[i].a[1], 0x55u);
        last = i;
    }
    // No projection is asked for, which sets this step apart from the ring's draw.
    EXPECT_EQ(count(0x00161EC0), 0u);
    on(slot(1, ParticleEmitter::root_slot_hidden), [](GuestContext*) { return 1u; });
    g_calls.clear();
    // 42 cannot come from this camera, so finding it again shows that a hidden drawable leaves its
    // draw matrix untouched.
    st_f(ctx(), obj + BillboardDrawable::draw_matrix, 42.0f);
    run(ctx(), func_001D8660, obj, 0x55u);
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), obj + BillboardDrawable::draw_matrix), 42.0f);
}

TEST_F(ExpandingRingTest, FiftyHertzMappingIsSymmetric) {
    // Replaces the height of 448 chosen in SetUp before any draw. The vertical factor becomes 0.8
    // * 512 / 512 = 0.8 and the vertical offset 0.5 instead of 0.4375, both equal to the
    // horizontal ones.
    camera_maths(512.0f);
    set_up();
    matrix(kCamera, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    run(ctx(), func_001CE270, obj, 0u);
    u32 screen = obj + ER::screen_matrix;
    EXPECT_FLOAT_EQ(at(screen, 0, 0), 0.8f);
    EXPECT_FLOAT_EQ(at(screen, 1, 1), 0.8f);
    EXPECT_FLOAT_EQ(at(screen, 3, 0), 0.5f);
    EXPECT_FLOAT_EQ(at(screen, 3, 1), 0.5f);
}

TEST_F(ExpandingRingTest, ReleaseDestroysTheElementAndThePair) {
    set_up();
    u32 p = pair();
    g_calls.clear();
    run(ctx(), func_001CE7F0, obj);
    EXPECT_EQ(calls_to(0x002A27A0).at(0).a[1], element);
    EXPECT_EQ(calls_to(slot(2, 24)).at(0).a[1], 1u);
    Call destroy = calls_to(slot(3, PP::slot_destroy)).at(0);
    EXPECT_EQ(destroy.a[0], p);
    EXPECT_EQ(destroy.a[1], 1u);
    EXPECT_EQ(ER::element.get(ctx(), obj) | pair(), 0u);
    EXPECT_EQ(count(0x001ED910), 1u);
    g_calls.clear();
    run(ctx(), func_001CE7F0, obj);
    // The first release zeroed both pointers, so a second one skips the element and the pair and
    // makes a single call.
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(ExpandingRingTest, PairDestructorRunsEveryMemberAndFreesOnlyForPositiveFlags) {
    const struct {
        u32 flags;
        bool frees;
    } cases[] = {{0xFFFFFFFFu, false}, {0, false}, {1, true}, {0x8001, false}};
    // The flags count as a signed 16-bit number: 0x8001 has its lowest bit set but is negative, so
    // nothing is freed, just as with -1 and 0. Only the row with 1 frees the block.
    for (auto c : cases) {
        u32 p = mem(PP::size);
        run(ctx(), func_001CEA50, p);
        run(ctx(), func_001CEA50, p + 80);
        g_calls.clear();
        EXPECT_EQ(run(ctx(), func_001CE870, p, c.flags), p);
        EXPECT_EQ(PP::vtable.get(ctx(), p), PP::vt);
        // Four calls take the pair apart: its leave slot, the packet part, then the two members
        // from last to first. The free, when there is one, comes on top.
        ASSERT_GE(g_calls.size(), 4u);
        EXPECT_EQ(g_calls[0].address, slot(3, PP::slot_leave));
        EXPECT_EQ(g_calls[1].address, 0x002B19F0u);
        EXPECT_EQ(g_calls[1].a[0], p + 160);
        EXPECT_EQ(g_calls[1].a[1], 0xFFFFFFFFu);
        EXPECT_EQ(g_calls[2].a[0], p + 80);  // the second member first
        EXPECT_EQ(g_calls[3].a[0], p);
        EXPECT_EQ(count(0x001004B0), c.frees ? 1u : 0u) << c.flags;
    }
    // A null object is accepted even with the freeing flag and comes back as 0.
    EXPECT_EQ(run(ctx(), func_001CE870, 0u, 1u), 0u);
    EXPECT_EQ(run(ctx(), func_001CE900, 0u, 1u), 0u);
}

TEST_F(ExpandingRingTest, SpiralSetUpLaysOutThreeBandsAThirdOfATurnApart) {
    run(ctx(), func_001D76C0, obj);
    EXPECT_EQ(calls_to(0x001EA6C0).at(0).a[0], obj);
    EXPECT_EQ(calls_to(0x001EA460).at(0).a[0], obj + 96);
    // Three elements of 3344 bytes and the 16-byte array header make 10048.
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 10048u);
    Call array = calls_to(0x00102580).at(0);
    EXPECT_EQ(array.a[1], SpiralFlash::element_ctor);
    EXPECT_EQ(array.a[2], SpiralFlash::element_dtor);
    EXPECT_EQ(array.a[3], 3344u);
    EXPECT_EQ(array.a[4], 3u);
    u32 elements = SpiralFlash::elements.get(ctx(), obj);
    auto layouts = calls_to(0x0018DA30);
    auto links = calls_to(0x002A27F0);
    ASSERT_EQ(layouts.size(), 3u);
    // The bands lie at 0, 2 pi / 3 and 4 pi / 3 radians.
    const f32 angles[3] = {0.0f, 2.0943952f, 4.1887903f};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(layouts[i].a[0], elements + 3344 * i);
        EXPECT_FLOAT_EQ(layouts[i].f[0], angles[i]);
        EXPECT_EQ(links[i].a[1], elements + 3344 * i);
    }
    EXPECT_EQ(calls_to(slot(3, PP::slot_built)).at(0).a[0], pair());
    EXPECT_EQ(ER::screen_word.get(ctx(), obj), obj + ER::screen_matrix);
}

TEST_F(ExpandingRingTest, SpiralGrowsFivefoldTurnsAndFades) {
    run(ctx(), func_001D76C0, obj);
    run(ctx(), func_001D7600, obj, 1u, 2u);
    EXPECT_EQ(calls_to(0x001ED6F0).at(0).a[2], 2u);
    const struct {
        f32 dt, time, alpha;
        u32 done;
    } cases[] = {{0.0f, 0.0f, 0.0f, 0}, {10.0f, 10.0f, 1.0f, 0}, {35.0f, 40.0f, 0.0f, 1}};
    // The last row runs past the end: 10 + 35 would be 45, but the time stops at 40, where alpha
    // is 0 and the step reports that it is done.
    for (auto c : cases) {
        alphas.clear();
        EXPECT_EQ(run(ctx(), func_001D7450, obj, c.dt), c.done);
        EXPECT_FLOAT_EQ(ER::time.get(ctx(), obj), c.time);
        EXPECT_NEAR(alphas.at(0), c.alpha, 1e-6f);
        EXPECT_FLOAT_EQ(green, 1.0f);
        // The scale goes from 1 to 5 over the 40 units, while the angle runs backwards to -3
        // radians. Row 0 of the matrix is the scale times (cos a, sin a).
        const f32 s = c.time / 10.0f + 1.0f, a = -(c.time / 13.333333f);
        EXPECT_NEAR(at(obj + ER::local_matrix, 0, 0), s * std::cos(a), 1e-5f) << c.time;
        EXPECT_NEAR(at(obj + ER::local_matrix, 0, 1), s * std::sin(a), 1e-5f) << c.time;
        EXPECT_NEAR(at(obj + ER::local_matrix, 2, 2), s, 1e-5f);
        EXPECT_FLOAT_EQ(at(obj + ER::local_matrix, 3, 3), 1.0f);
    }
    // Its draw is the ring's with a screen mapping of 0.9.
    matrix(kCamera, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    run(ctx(), func_001D7060, obj, 0u);
    EXPECT_FLOAT_EQ(at(obj + ER::screen_matrix, 0, 0), 0.9f);
    EXPECT_NEAR(at(obj + ER::screen_matrix, 1, 1), 0.9f * 512.0f / 448.0f, 1e-6f);
    EXPECT_EQ(count(slot(3, PP::slot_draw)), 1u);
}

TEST_F(ExpandingRingTest, SpiralReleaseUnlinksTheBandsAndDeletesTheArray) {
    run(ctx(), func_001D76C0, obj);
    u32 elements = SpiralFlash::elements.get(ctx(), obj), p = pair();
    g_calls.clear();
    run(ctx(), func_001D7620, obj);
    auto unlinks = calls_to(0x002A27A0);
    // The three bands are unlinked one by one in rising order, but the array is then deleted with
    // a single call that is given the element destructor.
    ASSERT_EQ(unlinks.size(), 3u);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(unlinks[i].a[1], elements + 3344 * i);
    Call deletion = calls_to(0x001022C0).at(0);
    EXPECT_EQ(deletion.a[0], elements);
    EXPECT_EQ(deletion.a[1], SpiralFlash::element_dtor);
    EXPECT_EQ(calls_to(slot(3, PP::slot_destroy)).at(0).a[0], p);
    EXPECT_EQ(SpiralFlash::elements.get(ctx(), obj) | pair(), 0u);
    g_calls.clear();
    run(ctx(), func_001D7620, obj);
    EXPECT_EQ(g_calls.size(), 1u);
    // The pointers are zero again after the releases, so the set-up can run once more, this time
    // without its array block.
    fail_alloc(10048);
    EXPECT_DEATH(run(ctx(), func_001D76C0, obj), "func_001D76C0: the game heap has no block of 10048 bytes");
}

TEST_F(ExpandingRingTest, SetUpWithoutItsBlocksEndsThroughTheFatalDump) {
    fail_alloc(3344);
    EXPECT_DEATH(set_up(), "func_001CE980: the game heap has no block of 3344 bytes");
    // This size takes the place of the earlier one. Were 3344 still refused, the set-up would stop
    // at the element, which it allocates before the pair, and the message would not name 176
    // bytes.
    fail_alloc(176);
    EXPECT_DEATH(set_up(), "func_001CE980: the game heap has no block of 176 bytes");
}

}  // namespace
}  // namespace emitter_test
