// The scatter records and the scatter emitter: the four randomisers, the record step's ease-out,
// fade and lead, the emitter's set-up, update from its origin, restart, texture rectangle,
// release and draw, and the mended faults.
#include <algorithm>
#include <cmath>

#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace SR = ScatterRecord;
namespace SCE = ScatterEmitter;

constexpr u32 kOwner = 0x00D00000;
// The flag address stored with a quad tells whether the set-up, a live step or the end of the
// record wrote it last.
constexpr u32 kFlagSetUp = 0x004FFA68, kFlagLive = 0x004FFA6C, kFlagDone = 0x004FFA70;

// The emitter owns an array of scatter records and a sprite stream. The randomisers fill the
// records after the set-up, and each update then steps every record into a position, colour and
// size for its quads. The tests set the records by hand where they need exact numbers.
class ScatterTest : public EmitterTest {
protected:
    u32 obj = 0, stream = 0;

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(704);
        // The draw asks the root part at +160 through its class table whether the emitter is
        // hidden, so that table is needed as well.
        st<u32>(ctx(), obj + 160, table(1));
        vector_maths();
        record_quads();
        on(0x001EBF90, [](GuestContext* c) {
            SCE::render_owner.set(c, arg<0>(c), kOwner);
            return 0u;
        });
        array_construction();
        // Catches the address of the stream under construction, tells the quad recorder where its
        // block lies, and plants the table for the later slot calls.
        on(0x002B84E0, [this](GuestContext* c) {
            stream = arg<0>(c);
            quad_block = stream + SpriteStream::block;
            st<u32>(c, stream, table(7));
            return stream;
        });
        on(0x001CA290, [](GuestContext* c) {
            // Copies x, y and z only; the fourth component of the target keeps its value.
            for (u32 k = 0; k < 12; k += 4) st_f(c, arg<0>(c) + k, ld_f(c, arg<1>(c) + k));
            return 0u;
        });
    }
    void set_up(u32 count) { run(ctx(), func_001DAA90, obj, count); }
    u32 rec(u32 i) { return SCE::records.get(ctx(), obj) + SR::size * i; }
    // Writes the two end colours into guest memory, since the randomiser takes them by address.
    u32 colours(f32 r1, f32 g1, f32 b1, f32 a1, f32 r2, f32 g2, f32 b2, f32 a2) {
        u32 a = mem(16), b = mem(16);
        element_vector(ctx(), a, r1, g1, b1, a1);
        element_vector(ctx(), b, r2, g2, b2, a2);
        return run(ctx(), func_001D9B90, obj, a, b);
    }
};

TEST_F(ScatterTest, RandomisersGiveLifetimesSizesTravelsAndColours) {
    set_up(2);
    // One draw per record and randomiser. The lifetimes use the first two, 30 and 60; the sizes
    // use the others, 0.1 + 0.5 x 0.2 = 0.2 and 0.1.
    random_values({0u, 0xFFFFFFFFu, 0x80000000u, 0u});
    run(ctx(), func_001DA530, obj, 30.0f, 60.0f);
    run(ctx(), func_001DA1C0, obj, 0.1f, 0.3f);
    EXPECT_FLOAT_EQ(SR::lifetime.get(ctx(), rec(0)), 30.0f);
    EXPECT_FLOAT_EQ(SR::lifetime.get(ctx(), rec(1)), 60.0f);
    EXPECT_FLOAT_EQ(SR::size_f.get(ctx(), rec(0)), 0.2f);
    EXPECT_FLOAT_EQ(SR::size_f.get(ctx(), rec(1)), 0.1f);
    // Travel: uz, uy, ux then the length. Record 0 heads for (2, -2, -2) at length |hi|.
    u32 lo = mem(16), hi = mem(16);
    // The two corners of the box serve twice: the direction is drawn between them, and their
    // lengths |lo| and |hi| bound the distance travelled. Both are the square root of 12 here.
    element_vector(ctx(), lo, -2.0f, -2.0f, -2.0f, 1.0f);
    element_vector(ctx(), hi, 2.0f, 2.0f, 2.0f, 1.0f);
    random_values({0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 0x80000000u, 0xFFFFFFFFu, 0u});
    run(ctx(), func_001DA290, obj, lo, hi);
    // Record 0 draws the corner (2, -2, -2). Normalised and scaled to the length l, each component
    // becomes l divided by the square root of 3, which is 2.
    const f32 l = std::sqrt(12.0f), k = l / std::sqrt(3.0f);
    EXPECT_NEAR(vec(rec(0) + SR::travel, 0), k, 1e-5f);
    EXPECT_NEAR(vec(rec(0) + SR::travel, 1), -k, 1e-5f);
    EXPECT_NEAR(vec(rec(0) + SR::travel, 2), -k, 1e-5f);
    EXPECT_FLOAT_EQ(vec(rec(0) + SR::travel, 3), 1.0f);
    EXPECT_NEAR(vec(rec(1) + SR::travel, 0), l, 1e-5f);  // uz uy 0.5, ux 1.0: (2, 0, 0) at |lo|
    EXPECT_NEAR(vec(rec(1) + SR::travel, 1), 0.0f, 1e-5f);
    // Colours: one draw per record along the segment from A to B; 1.2 wraps to 306 & 0xFF.
    random_values({0u, 0xFFFFFFFFu});
    colours(0.5f, 0.45f, 0.4f, 1.0f, 0.5f, 0.3f, 0.2f, 1.2f);
    // Each channel is multiplied by 255 and cut, not rounded: 0.45 x 255 = 114.75 gives 114. One
    // draw serves all four channels, so a record's colour always lies on the line from A to B.
    EXPECT_EQ(SR::colour.get(ctx(), rec(0)), 127u | 114u << 8 | 102u << 16 | 255u << 24);
    EXPECT_EQ(SR::colour.get(ctx(), rec(1)), 127u | 76u << 8 | 51u << 16 | 50u << 24);
    // An empty emitter: nothing drawn.
    set_up(0);
    g_calls.clear();
    run(ctx(), func_001DA530, obj, 30.0f, 60.0f);
    run(ctx(), func_001DA290, obj, lo, hi);
    colours(0, 0, 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(count(k_random), 0u);
}

TEST_F(ScatterTest, RecordStepEasesOutAlongItsTravelAndFades) {
    set_up(1);
    u32 r = rec(0), origin = mem(16), colour = mem(16), pos = mem(16), size = mem(16);
    element_vector(ctx(), origin, 1.0f, 2.0f, 3.0f, 1.0f);
    SR::lifetime.set(ctx(), r, 10.0f);
    SR::size_f.set(ctx(), r, 0.25f);
    SR::colour.set(ctx(), r, 0xC8102030u);  // alpha 200
    element_vector(ctx(), r + SR::travel, 4.0f, 0.0f, -8.0f, 1.0f);
    // With lifetime 10 and t the age plus lead over it, the ease is e = 1 - (1 - t) x (1 - t). Age
    // 5 gives 0.75 and alpha 100; a lead of 2.5 makes t 0.75, so e is 0.9375 and alpha 200 x 0.25
    // = 50. The lead of 6 is clamped to the end but does not finish the record, because only the
    // real age counts for that.
    const struct {
        f32 dt, lead, e;
        u32 alpha, done;
    } cases[] = {{0.0f, 0.0f, 0.0f, 200, 0}, {5.0f, 0.0f, 0.75f, 100, 0}, {0.0f, 2.5f, 0.9375f, 50, 0},
                 {0.0f, 6.0f, 1.0f, 0, 0},  {7.0f, 0.0f, 1.0f, 0, 1},    {1.0f, 0.0f, 1.0f, 0, 1}};
    for (auto c : cases) {
        EXPECT_EQ(run(ctx(), func_001DA780, r, origin, colour, pos, size, c.dt, c.lead), c.done);
        // The fade replaces the top byte alone; the three colour channels pass through unchanged.
        EXPECT_EQ(ld<u32>(ctx(), colour), 0x00102030u | c.alpha << 24) << c.dt << " " << c.lead;
        EXPECT_NEAR(vec(pos, 0), 1.0f + 4.0f * c.e, 1e-5f);
        EXPECT_NEAR(vec(pos, 2), 3.0f - 8.0f * c.e, 1e-5f);
        EXPECT_FLOAT_EQ(vec(size, 1), 0.25f);
    }
    // The step of 7 from age 5 stops at the lifetime, and the further step of 1 adds nothing.
    EXPECT_FLOAT_EQ(SR::age.get(ctx(), r), 10.0f);
    SR::lifetime.set(ctx(), r, 0.0f);
    SR::age.set(ctx(), r, 0.0f);
    // A lifetime of 0 leaves no fraction to compute. The record has to count as finished and
    // invisible at once, even with a step of 0.
    EXPECT_EQ(run(ctx(), func_001DA780, r, origin, colour, pos, size, 0.0f, 0.0f), 1u);
    EXPECT_EQ(ld<u32>(ctx(), colour) >> 24, 0u);
}

TEST_F(ScatterTest, EmitterSetsUpItsSpritesAndUpdatesFromItsOrigin) {
    set_up(2);
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 2u * 48 + 16);
    EXPECT_EQ(calls_to(0x00102580).at(0).a[1], 0x001D7020u);
    EXPECT_EQ(SR::colour.get(ctx(), rec(1)), 0x80808080u);
    EXPECT_EQ(calls_to(slot(7, SpriteStream::slot_setup)).at(0).a[1], 88u);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(quads[i].colour, 0x80808080u);
        EXPECT_FLOAT_EQ(quads[i].corners[2], 5.0f);
        EXPECT_FLOAT_EQ(quads[i].uv[1], 0.751953125f);
        EXPECT_EQ(quads[i].flag, kFlagSetUp);
    }
    EXPECT_EQ(calls_to(0x002A27F0).at(0).a[1], stream);
    // The lifetimes are chosen so that a step of 5 ends record 0 and leaves record 1 exactly
    // halfway, at 8 x 0.75 = 6.
    SR::lifetime.set(ctx(), rec(0), 4.0f);
    SR::lifetime.set(ctx(), rec(1), 10.0f);
    element_vector(ctx(), rec(1) + SR::travel, 8.0f, 0.0f, 0.0f, 1.0f);
    element_vector(ctx(), obj + SCE::origin, 100.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(run(ctx(), func_001DA600, obj, 5.0f), 0u);
    EXPECT_EQ(quads[0].flag, kFlagDone);
    EXPECT_EQ(quads[0].colour, 0x80808080u);  // kept from its last state
    EXPECT_EQ(quads[1].flag, kFlagLive);
    EXPECT_FLOAT_EQ(quads[1].centre[0], 6.0f);  // the placement is not used while +612 is 0
    SCE::use_placement.set(ctx(), obj, 1);
    // The restart rewinds the ages. The next step of 5 therefore brings record 1 to the same
    // halfway point, now moved by the origin: 100 + 6 = 106.
    run(ctx(), func_001DA950, obj, 0u, 0u);
    EXPECT_EQ(count(0x001EBD20), 1u);
    EXPECT_EQ(run(ctx(), func_001DA600, obj, 5.0f), 0u);
    EXPECT_FLOAT_EQ(quads[1].centre[0], 106.0f);
    // The second step of 5 after the restart reaches record 1's lifetime of 10, so no record is
    // left and the emitter answers 1.
    EXPECT_EQ(run(ctx(), func_001DA600, obj, 5.0f), 1u);
    EXPECT_EQ(quads[1].flag, kFlagDone);
    u32 rect = mem(16);
    element_vector(ctx(), rect, 0.251953125f, 0.939453125f, 0.310546875f, 0.998046875f);
    run(ctx(), func_001DA9A0, obj, rect);
    EXPECT_FLOAT_EQ(quads[1].uv[3], 0.998046875f);
}

TEST_F(ScatterTest, TrailDrawsEightPointsPerRecordAlongItsPath) {
    run(ctx(), func_001D6E60, obj, 2u);
    // Eight trail points for each of the two records make 16 sprites.
    EXPECT_EQ(calls_to(0x002B84E0).at(0).a[1], 16u);
    ASSERT_EQ(quads.size(), 16u);
    EXPECT_EQ(quads[15].flag, 0x004FFA74u);
    EXPECT_FLOAT_EQ(quads[15].uv[0], 0.189453125f);
    // Record 0 has half a time unit left: points 0 to 3 fade along the path, 4 to 7 sit at its end.
    u32 r = rec(0);
    SR::lifetime.set(ctx(), r, 10.0f);
    SR::age.set(ctx(), r, 9.5f);
    SR::colour.set(ctx(), r, 0x80000000u);
    element_vector(ctx(), r + SR::travel, 8.0f, 0.0f, 0.0f, 1.0f);
    // A long lifetime for record 1 keeps the emitter running, so its answer stays 0 even when
    // record 0 ends.
    SR::lifetime.set(ctx(), rec(1), 100.0f);
    // A step of 0 shows the trail at the planted age and leaves the age alone.
    EXPECT_EQ(run(ctx(), func_001D6C70, obj, 0.0f), 0u);
    EXPECT_FLOAT_EQ(SR::age.get(ctx(), r), 9.5f);
    for (u32 j = 0; j < 8; ++j) {
        // Point j is drawn j x 0.125 ahead of the record's age, clamped to the lifetime. From 9.5,
        // point 3 stands at 9.875 with alpha 128 x 0.125 / 10 = 1.6, cut to 1; point 4 reaches 10
        // and is invisible.
        const f32 t = std::min(9.5f + j * 0.125f, 10.0f) / 10.0f;
        EXPECT_EQ(quads[j].flag, 0x004FFA78u);
        EXPECT_EQ(alpha(quads[j]), j < 4 ? (u32)(128 * (10.0f - (9.5f + j * 0.125f)) / 10.0f) : 0u) << j;
        EXPECT_NEAR(quads[j].centre[0], 8.0f * (1.0f - (1.0f - t) * (1.0f - t)), 1e-5f) << j;
    }
    // The age advances once per frame, with point 0; the frame that ends the record flags all eight.
    EXPECT_EQ(run(ctx(), func_001D6C70, obj, 0.5f), 0u);
    for (u32 j = 0; j < 8; ++j) EXPECT_EQ(quads[j].flag, 0x004FFA7Cu);
    // Eight points were drawn for record 1 in this frame, yet its age is 0.5 and not 4.0.
    EXPECT_FLOAT_EQ(SR::age.get(ctx(), rec(1)), 0.5f);
    // Quad 8 is the first point of record 1, which goes on living while record 0's eight quads are
    // done.
    EXPECT_EQ(quads[8].flag, 0x004FFA78u);
}

TEST_F(ScatterTest, TrailKeepsItsRecordsWithinTheSpriteStream) {
    run(ctx(), func_001D6E60, obj, 9000u);
    // At eight points per record, 8191 records need 65528 sprites, the last multiple of eight that
    // fits in 16 bits; one more record would make 65536. The record block is sized by the reduced
    // count too.
    EXPECT_EQ(SCE::count.get(ctx(), obj), 8191u);
    EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 8191u * 48 + 16);
    EXPECT_EQ(calls_to(0x002B84E0).at(0).a[1], 65528u);
    EXPECT_EQ(quads.size(), 65528u);
}

TEST_F(ScatterTest, ReleaseDrawAndMissingBlocks) {
    set_up(2);
    // The address is kept because the release sets the pointer to 0, and the freed block begins 16
    // bytes before it.
    u32 records = SCE::records.get(ctx(), obj);
    g_calls.clear();
    run(ctx(), func_001DAA10, obj);
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], records - 16);
    EXPECT_EQ(calls_to(0x002A27A0).at(0).a[1], stream);
    EXPECT_EQ(SCE::records.get(ctx(), obj) | SCE::stream.get(ctx(), obj) | SCE::count.get(ctx(), obj), 0u);
    g_calls.clear();
    run(ctx(), func_001DAA10, obj);
    // A second release finds no records and no stream, so it frees and unlinks nothing and makes a
    // single call.
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(run(ctx(), func_001DA600, obj, 1.0f), 1u);  // count 0
    run(ctx(), func_001D9B30, obj, 3u, 4u);
    EXPECT_EQ(calls_to(0x001EBC00).at(0).a[2], 4u);
    // From here on the root part reports itself hidden, and the draw must stop before it reaches
    // 0x001EBC00.
    on(slot(1, ParticleEmitter::root_slot_hidden), [](GuestContext*) { return 1u; });
    g_calls.clear();
    run(ctx(), func_001D9B30, obj, 3u, 4u);
    EXPECT_EQ(count(0x001EBC00), 0u);
    fail_alloc(4 * 48 + 16);
    EXPECT_DEATH(set_up(4), "func_001DAA90: the game heap has no block of 208 bytes");
    // The second block the set-up asks for has a fixed size of 144 bytes, while the first one, 4 x
    // 48 + 16 = 208, grows with the count.
    fail_alloc(144);
    EXPECT_DEATH(set_up(4), "func_001DAA90: the game heap has no block of 144 bytes");
}

}  // namespace
}  // namespace emitter_test
