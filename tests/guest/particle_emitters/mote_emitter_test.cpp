// The mote emitter: the set-up's sizes, speeds and colours, the start, a mote every 4.0 time
// units with the timer as its age, the fade and the rise, the finish and the release.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace MO = MoteEmitter;
namespace MR = MoteRecord;

constexpr u32 kOwner = 0x00D00000;
constexpr u32 kAnchor = 0x00D01000;

// Unlike a fixture that builds its emitter in SetUp, this one leaves set_up(n) to the test,
// because the number of motes and the random draws must be chosen first.
class MoteTest : public EmitterTest {
protected:
    u32 obj = 0, stream = 0;

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(656);
        record_quads();
        array_construction();
        on(0x001EBF90, [](GuestContext* c) {
            MO::render_owner.set(c, arg<0>(c), kOwner);
            return 0u;
        });
        // Stands in for the stream's constructor. It keeps the address for the tests, points the
        // quad recorder at the stream's block and installs a fake table before the set-up makes
        // its first call through it.
        on(0x002B84E0, [this](GuestContext* c) {
            stream = arg<0>(c);
            quad_block = stream + SpriteStream::block;
            st<u32>(c, stream, table(7));
            return stream;
        });
        // Copies x, y and z but leaves w as it was.
        on(0x001CA290, [](GuestContext* c) {
            for (u32 k = 0; k < 12; k += 4) st_f(c, arg<0>(c) + k, ld_f(c, arg<1>(c) + k));
            return 0u;
        });
        element_vector(ctx(), kAnchor + NodeWorld::translation, 100.0f, 200.0f, 300.0f, 1.0f);
    }
    void set_up(u32 n) { run(ctx(), func_001D6750, obj, n); }
    // A record takes 48 bytes; the address is read anew because set_up allocates the array.
    u32 rec(u32 i) { return MO::records.get(ctx(), obj) + 48 * i; }
    u32 update(f32 dt) { return run(ctx(), func_001D6080, obj, dt); }
};

TEST_F(MoteTest, SetUpDrawsSizesSpeedsAndWarmColours) {
    // Per mote: size, speed, brightness.
    random_values({0xFFFFFFFFu, 0u, 0xFFFFFFFFu, 0u, 0xFFFFFFFFu, 0u});
    set_up(2);
    EXPECT_EQ(calls_to(0x00102580).at(0).a[1], 0x001D6C20u);
    // The corner holds half the size. The size is 0.2 + 1.6 r, so a draw near 1 gives 1.8 / 2 =
    // 0.9 and a draw of 0 gives 0.2 / 2 = 0.1.
    EXPECT_NEAR(quads[0].corners[2], (0.2f + 1.5999999f) / 2, 1e-6f);
    EXPECT_FLOAT_EQ(quads[1].corners[2], 0.1f);
    // The speed is 0.2 + 0.8 r, with r = 0 for the first mote and 1 for the second.
    EXPECT_FLOAT_EQ(MR::speed.get(ctx(), rec(0)), 0.2f);
    EXPECT_FLOAT_EQ(MR::speed.get(ctx(), rec(1)), 1.0f);
    EXPECT_EQ(MR::colour.get(ctx(), rec(0)), 113u | 101u << 8 | 81u << 16 | 127u << 24);  // k rounds to 0.5
    EXPECT_EQ(MR::colour.get(ctx(), rec(1)), 90u | 80u << 8 | 64u << 16 | 127u << 24);    // k = 0.4
    // The quad keeps a neutral colour at set-up; the mote's own colour waits in its record.
    EXPECT_EQ(quads[1].colour, 0x80808080u);
    EXPECT_FLOAT_EQ(quads[1].uv[0], 0.908203125f);
    // The recorded flag is an address that differs by stage: ...80 after the set-up, ...84 after
    // the start, ...8C for a live mote and ...88 for an expired one.
    EXPECT_EQ(quads[1].flag, 0x004FFA80u);
    EXPECT_EQ(calls_to(0x002A27F0).at(0).a[1], stream);
}

TEST_F(MoteTest, MotesSpawnEveryFourUnitsAroundTheAnchorAndRise) {
    set_up(3);
    // Only the alpha byte is set, to 127, so the fade can be checked by itself.
    MR::colour.set(ctx(), rec(0), 0x7F000000u);
    run(ctx(), func_001D6610, obj, 5u, kAnchor);
    EXPECT_EQ(MO::anchor.get(ctx(), obj), kAnchor);
    EXPECT_EQ(calls_to(0x001EBD20).at(0).a[2], 0u);
    EXPECT_EQ(quads[2].flag, 0x004FFA84u);
    EXPECT_EQ(update(0.0f), 0u);  // nothing spawned yet
    // Spawn 0: r1 z, r2 y, r3 x around (0, 0, 0) while +612 is 0.
    random_values({0u, 0x80000000u, 0xFFFFFFFFu});
    // The timer reaches 10 and spawns a mote aged 10, drops to 6 and spawns one aged 6, then stops
    // at 2. The same update then ages both by 10, giving 20 and 16.
    EXPECT_EQ(update(10.0f), 0u);
    EXPECT_FLOAT_EQ(MO::timer.get(ctx(), obj), 2.0f);
    EXPECT_EQ(MO::cursor.get(ctx(), obj), 2u);
    EXPECT_FLOAT_EQ(MR::age.get(ctx(), rec(0)), 20.0f);
    EXPECT_FLOAT_EQ(MR::age.get(ctx(), rec(1)), 16.0f);
    // The offset runs from -10 to 10 on an axis: r3 = 1 gives x = 10 and r1 = 0 gives z = -10.
    EXPECT_FLOAT_EQ(vec(rec(0), 0), 10.0f);
    EXPECT_FLOAT_EQ(vec(rec(0), 2), -10.0f);
    EXPECT_FLOAT_EQ(MR::lifetime.get(ctx(), rec(0)), 180.0f);
    // Alpha 127 x 20 / 36; y rose by the speed (0 from the constructor) and the speed grew.
    EXPECT_EQ(alpha(quads[0]), (u32)(127.0f * (20.0f / 36.0f)));
    EXPECT_FLOAT_EQ(MR::speed.get(ctx(), rec(0)), 0.2f + 0.8f * 0.0f + 10.0f * 0.003f);
    EXPECT_EQ(quads[0].flag, 0x004FFA8Cu);
    // With +612 set the cube is centred on the anchor; a full pool still drains the timer.
    MO::use_anchor.set(ctx(), obj, 1);
    random_values({0x80000000u, 0x80000000u, 0x80000000u});
    // The timer goes from 2 to exactly 4, which is enough to spawn the third mote. Draws of 1/2
    // give no offset, so x and z equal the anchor's.
    update(2.0f);
    EXPECT_FLOAT_EQ(vec(rec(2), 0), 100.0f);
    EXPECT_FLOAT_EQ(vec(rec(2), 2), 300.0f);
    // Two intervals of 4 are taken off the timer while the cursor stays at the pool size of 3.
    update(8.0f);
    EXPECT_EQ(MO::cursor.get(ctx(), obj), 3u);
    EXPECT_FLOAT_EQ(MO::timer.get(ctx(), obj), 0.0f);
    // Even the youngest mote reaches 214, past its lifetime of 180, so the update reports the end.
    // Ages are held at the lifetime.
    EXPECT_EQ(update(200.0f), 1u);
    EXPECT_FLOAT_EQ(MR::age.get(ctx(), rec(0)), 180.0f);
    EXPECT_EQ(quads[0].flag, 0x004FFA88u);
}

TEST_F(MoteTest, FadeAndReleaseAndMissingBlocks) {
    set_up(1);
    // Alpha rises over the first 36 units and falls over the remaining 144: 127 x 18 / 36 = 63.5
    // is cut to 63, and at 108 the factor is (180 - 108) / 144 = 0.5.
    const struct {
        f32 age;
        u32 alpha;
    } cases[] = {{18.0f, 63}, {36.0f, 127}, {108.0f, 63}};
    for (auto c : cases) {
        MR::active.set(ctx(), rec(0), 1);
        MR::lifetime.set(ctx(), rec(0), 180.0f);
        MR::age.set(ctx(), rec(0), c.age);
        MR::colour.set(ctx(), rec(0), 0x7F000000u);
        run(ctx(), func_001D6370, rec(0), stream, 0u, 0.0f);
        EXPECT_EQ(alpha(quads[0]), c.alpha) << c.age;
    }
    // A fast mote gains 0.01 of speed per time unit instead of 0.003: 1.0 + 2 x 0.01. It is still
    // alive, as its age of 108 comes from the last case.
    MR::fast.set(ctx(), rec(0), 1);
    MR::speed.set(ctx(), rec(0), 1.0f);
    run(ctx(), func_001D6370, rec(0), stream, 0u, 2.0f);
    EXPECT_FLOAT_EQ(MR::speed.get(ctx(), rec(0)), 1.02f);
    // Read before the release, which clears the field.
    u32 records = MO::records.get(ctx(), obj);
    g_calls.clear();
    run(ctx(), func_001D66D0, obj);
    // The block starts 16 bytes before the first record, so that is the address to free. The same
    // 16 bytes appear in the failing request: 2 x 48 + 16 = 112.
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], records - 16);
    EXPECT_EQ(MO::records.get(ctx(), obj) | MO::stream.get(ctx(), obj) | MO::count.get(ctx(), obj) |
                  MO::emitting.get(ctx(), obj),
              0u);
    fail_alloc(2 * 48 + 16);
    EXPECT_DEATH(set_up(2), "func_001D6750: the game heap has no block of 112 bytes");
}

}  // namespace
}  // namespace emitter_test
