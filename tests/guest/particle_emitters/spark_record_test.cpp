// The spark record emitter: the set-up's elements and colours, the start, a spark every 3.0 time
// units with the timer as its age, the streak's fade and tail, the transform update, the release
// and the mended faults.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace SK = SparkRecordEmitter;
namespace SKR = SparkRecord;

// An arbitrary guest address. It only has to be non-zero and recognisable, since the fake below
// stores it as the render owner.
constexpr u32 kOwner = 0x00D00000;

class SparkRecordTest : public EmitterTest {
protected:
    u32 obj = 0;
    std::vector<f32> alphas;

    void SetUp() override {
        EmitterTest::SetUp();
        // The object is raw guest memory, so the table pointer at +8 has to be planted by hand
        // before set-up makes its first call through slot(0, ...).
        obj = mem(672);
        st<u32>(ctx(), obj + 8, table(0));
        vector_maths();
        on(0x001ED930, [](GuestContext* c) {
            SK::render_owner.set(c, arg<0>(c), kOwner);
            return 0u;
        });
        array_construction();
        // The strip elements get a point array of their own.
        on(0x0018D7E0, [this](GuestContext* c) {
            // 32 bytes hold two points of 16 bytes, the head at +0 and the tail at +16. Separate
            // arrays keep one streak's points from overwriting another's.
            SK::element_points.set(c, arg<0>(c), mem(32));
            return 0u;
        });
        // Stands in for the four-float blend a + (b - a) * t, with t taken from fpr[12]. The
        // colour checks in the set-up test depend on this arithmetic being real.
        on(0x00162980, [](GuestContext* c) {
            for (u32 k = 0; k < 16; k += 4) {
                f32 a = ld_f(c, arg<1>(c) + k);
                st_f(c, arg<0>(c) + k, a + (ld_f(c, arg<2>(c) + k) - a) * c->fpr[12]);
            }
            return 0u;
        });
        on(0x0018CDA0, [this](GuestContext* c) {
            // Keeps the fourth float of the vector passed in, which is the faded alpha. The tests
            // clear the list before a step and then read entry 0.
            alphas.push_back(ld_f(c, arg<1>(c) + 12));
            return 0u;
        });
    }
    void set_up(u32 count) { run(ctx(), func_001D5D60, obj, count); }
    u32 rec(u32 i) { return SK::records.get(ctx(), obj) + 48 * i; }
    u32 element(u32 i) { return SK::elements.get(ctx(), obj) + 224 * i; }
};

TEST_F(SparkRecordTest, SetUpBuildsTheStreaksAndBlendsTheirColours) {
    // The two draws are the ends of the random range, so records 0 and 1 land on the two ends of
    // the colour blend: 0.9 and 0.4 in the second component.
    random_values({0u, 0xFFFFFFFFu});
    set_up(2);
    EXPECT_FLOAT_EQ(SK::interval.get(ctx(), obj), 3.0f);
    // Allocation 1 is the element array: 2 * 224 bytes plus 16 in front, 464 in all.
    EXPECT_EQ(calls_to(0x00100530).at(1).a[0], 2u * 224 + 16);
    EXPECT_EQ(calls_to(0x0018D950).at(1).a[1], 2u);  // each element has two segments
    Call rect = calls_to(0x0018D550).at(0);
    EXPECT_EQ(rect.a[1], 48u);
    EXPECT_EQ(rect.a[2], 208u);
    EXPECT_FLOAT_EQ(TrailElementClass::half_width.get(ctx(), element(1)), 1.0f);
    EXPECT_FLOAT_EQ(vec(rec(0) + SKR::colour, 1), 0.9f);
    EXPECT_FLOAT_EQ(vec(rec(1) + SKR::colour, 1), 0.4f);
    EXPECT_FLOAT_EQ(vec(rec(1) + SKR::colour, 3), 0.2f);
    EXPECT_FLOAT_EQ(SKR::lifetime.get(ctx(), rec(1)), 40.0f);
    EXPECT_EQ(calls_to(0x002A27F0).at(1).a[1], element(1));
    // Checks order, not just presence: the set-up-done slot must come after linking has begun.
    EXPECT_GT(first(slot(0, SK::slot_set_up_done)), first(0x002A27F0));
}

TEST_F(SparkRecordTest, SparksTakeTheTimerAsTheirAgeAndTheBurstEnds) {
    set_up(32);
    run(ctx(), func_001D5BE0, obj, 1u, 2u);
    EXPECT_EQ(SK::spawning.get(ctx(), obj), 1u);
    EXPECT_EQ(calls_to(0x001ED6F0).at(0).a[2], 2u);
    // The timer reaches 9.5 and gives three sparks, which take 9.5, 6.5 and 3.5 as their ages. The
    // same update then steps them by 9.5, giving 19, 16 and 13, and 0.5 stays in the timer.
    EXPECT_EQ(run(ctx(), func_001D5640, obj, 9.5f), 0u);
    EXPECT_FLOAT_EQ(SK::timer.get(ctx(), obj), 0.5f);
    const f32 ages[3] = {19.0f, 16.0f, 13.0f};
    for (u32 i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(SKR::age.get(ctx(), rec(i)), ages[i]) << i;
    EXPECT_EQ(SKR::active.get(ctx(), rec(3)), 0u);
    EXPECT_EQ(SK::cursor.get(ctx(), obj), 3u);
    // The 32nd spawn ends the spawning; later updates spawn nothing.
    run(ctx(), func_001D5640, obj, 87.0f);
    // 0.5 + 87.0 = 87.5 holds 29 intervals of 3.0, which with the first three makes exactly 32.
    // The cursor stays at the count here and does not wrap to 0.
    EXPECT_EQ(SK::cursor.get(ctx(), obj), 32u);
    EXPECT_EQ(SK::spawning.get(ctx(), obj), 0u);
    g_calls.clear();
    run(ctx(), func_001D5640, obj, 30.0f);
    // Drawing no random numbers is the evidence that no spark was spawned, although 30.0 would
    // cover ten intervals.
    EXPECT_EQ(count(k_random), 0u);
    EXPECT_EQ(run(ctx(), func_001D5640, obj, 80.0f), 1u);
}

TEST_F(SparkRecordTest, StreakFadesInAndOutAndTrailsTwentyBehind) {
    set_up(1);
    run(ctx(), func_001D5BE0, obj, 0u, 0u);
    u32 r = rec(0), dir = mem(16);
    element_vector(ctx(), dir, 0.0f, 0.0f, 1.0f, 1.0f);
    SKR::active.set(ctx(), r, 1);
    SKR::speed.set(ctx(), r, 5.0f);
    element_vector(ctx(), r, 1.0f, 2.0f, 3.0f, 0.5f);
    element_vector(ctx(), r + SKR::colour, 1.0f, 1.0f, 1.0f, 0.8f);
    // With the lifetime of 40 the fade peaks halfway: 10 / 20 = 0.5, then 1.0 at 20, then (40 -
    // 30) / 20 = 0.5.
    const struct {
        f32 age, factor;
    } cases[] = {{10.0f, 0.5f}, {20.0f, 1.0f}, {30.0f, 0.5f}};
    for (auto c : cases) {
        // The step adds its 1.0 before it works out the fade, so the age starts one unit short of
        // the case's.
        SKR::age.set(ctx(), r, c.age - 1.0f);
        alphas.clear();
        run(ctx(), func_001D5960, r, element(0), dir, 1.0f);
        EXPECT_FLOAT_EQ(alphas.at(0), 0.8f * c.factor) << c.age;
    }
    u32 points = SK::element_points.get(ctx(), element(0));
    // The three cases share one record, so the movement adds up: 3 steps * speed 5.0 * 1.0 = 15
    // along z, from 3 to 18.
    EXPECT_FLOAT_EQ(vec(r, 2), 3.0f + 15.0f);
    EXPECT_FLOAT_EQ(vec(points, 2), vec(r, 2));
    // The odd w of 0.5 given to the record shows that the head point takes all four components,
    // while the tail gets a w of 1.0.
    EXPECT_FLOAT_EQ(vec(points, 3), 0.5f);
    // The tail lies 20 units back along the direction: 18 - 20 = -2.
    EXPECT_FLOAT_EQ(vec(points + 16, 2), vec(r, 2) - 20.0f);
    EXPECT_FLOAT_EQ(vec(points + 16, 3), 1.0f);
    // 39 + 1 reaches the lifetime of 40 exactly, which already ends the spark, with an alpha of 0.
    SKR::age.set(ctx(), r, 39.0f);
    alphas.clear();
    run(ctx(), func_001D5960, r, element(0), dir, 1.0f);
    EXPECT_EQ(SKR::active.get(ctx(), r), 0u);
    EXPECT_FLOAT_EQ(SKR::age.get(ctx(), r), 40.0f);
    EXPECT_FLOAT_EQ(alphas.at(0), 0.0f);
}

TEST_F(SparkRecordTest, TransformUpdateReleaseAndFaults) {
    set_up(2);
    element_vector(ctx(), obj + ParticleEmitter::world_matrix + 48, 4.0f, 5.0f, 6.0f, 1.0f);
    on(0x0018C520, [](GuestContext* c) {
        // +52 is the y of the translation row written at +48, so a 5.0 here shows that the
        // emitter's own world matrix was passed. The check runs on each call.
        EXPECT_FLOAT_EQ(ld_f(c, arg<1>(c) + 52), 5.0f);
        return 0u;
    });
    run(ctx(), func_001D5570, obj, 3u, 4u);
    EXPECT_EQ(calls_to(0x0018C520).size(), 2u);
    EXPECT_EQ(calls_to(0x001ED570).at(0).a[2], 4u);
    // Both addresses must be read before the release, which sets the fields to 0.
    u32 records = SK::records.get(ctx(), obj), elements = SK::elements.get(ctx(), obj);
    g_calls.clear();
    run(ctx(), func_001D5CB0, obj);
    // The record array starts 16 bytes into its block, so the free has to be given the block's
    // start. The element array goes to 0x001022C0 by its own address.
    EXPECT_EQ(calls_to(0x00100430).at(0).a[0], records - 16);
    EXPECT_EQ(calls_to(0x002A27A0).size(), 2u);
    EXPECT_EQ(calls_to(0x001022C0).at(0).a[0], elements);
    // The OR is 0 only if all three fields are 0.
    EXPECT_EQ(SK::records.get(ctx(), obj) | SK::elements.get(ctx(), obj) | SK::count.get(ctx(), obj), 0u);
    // An empty burst spawns nothing into its empty array and ends.
    set_up(0);
    run(ctx(), func_001D5BE0, obj, 0u, 0u);
    // With a count of 0 this is where record 0's active byte would lie. The 0xAA marks it, so a
    // stray spawn would show as a changed byte.
    u32 spot = SKR::active.addr(SK::records.get(ctx(), obj));
    st<u8>(ctx(), spot, 0xAA);
    // 3.0 is one full interval, enough for a spark if the count allowed one.
    EXPECT_EQ(run(ctx(), func_001D5640, obj, 3.0f), 1u);
    EXPECT_EQ(ld<u8>(ctx(), spot), 0xAAu);
    // Only a request of 688 bytes fails, so the record allocation succeeds and the element array
    // is the one that stops the set-up. EXPECT_DEATH runs it in a child process.
    fail_alloc(3 * 224 + 16);
    EXPECT_DEATH(set_up(3), "func_001D5D60: the game heap has no block of 688 bytes");
}

}  // namespace
}  // namespace emitter_test
