// The helix trail: set-up of its two elements, the three steps per time unit through both
// phases, the tip position, the release and the head sprite's destructor.
#include <cmath>

#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace HX = HelixTrailEmitter;
namespace HS = HeadSpriteElement;

constexpr u32 kOwner = 0x00D00000;

// SetUp runs func_001D3690 once on the fakes, so a test starts with a built emitter and with the
// set-up's calls still in g_calls. Tests that count later calls clear g_calls first.
class HelixTrailTest : public EmitterTest {
protected:
    u32 obj = 0, trail = 0, sprite = 0;
    std::vector<f32> tips;  // the sprite's x of each placement
    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(640);
        st<u32>(ctx(), obj + 8, table(0));
        on(0x001ED930, [](GuestContext* c) {
            ParticleEmitter::render_owner.set(c, arg<0>(c), kOwner);
            return 0u;
        });
        on(0x001918C0, [](GuestContext* c) { return arg<0>(c); });
        // This has to come before the set-up runs, since the sprite keeps its real table address
        // HS::vt. Filling that table makes its virtual calls land in table 2.
        for (u32 s = 0; s < 0x80; s += 4) st<u32>(ctx(), HS::vt + s, slot(2, s));  // the sprite's slots as fakes
        run(ctx(), func_001D3690, obj);
        trail = HX::trail.get(ctx(), obj);
        sprite = HX::sprite.get(ctx(), obj);
        // The trail's own table is replaced after the set-up, so a call through it is recorded
        // under table 3, apart from the sprite's table 2.
        st<u32>(ctx(), trail, table(3));
        // Installed after the set-up, so tips holds placements from the start onwards.
        on(slot(2, HS::slot_place), [this](GuestContext* c) {
            tips.push_back(ld_f(c, arg<1>(c)));
            return 0u;
        });
    }
    u32 update(f32 dt) { return run(ctx(), func_001D2F60, obj, dt); }
    // Counts the calls to 0x0018C2D0 whose second argument is 0; calls with another argument are
    // left out.
    size_t drops() const {
        size_t d = 0;
        for (const Call& c : g_calls) d += c.address == 0x0018C2D0 && c.a[1] == 0;
        return d;
    }
};

TEST_F(HelixTrailTest, SetUpBuildsTheTrailAndTheHeadSprite) {
    // One more than the 192 in word636: 192 steps have 193 end points.
    EXPECT_EQ(calls_to(0x0018D950).at(0).a[1], 193u);
    Call rect = calls_to(0x0018D550).at(0);
    EXPECT_EQ(rect.a[1], 176u);
    EXPECT_EQ(rect.a[3], 32u);
    EXPECT_FLOAT_EQ(RibbonElement::width.get(ctx(), trail), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), sprite + 64), HS::vt_second);
    auto links = calls_to(0x002A27F0);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].a[1], trail);
    EXPECT_EQ(links[1].a[1], sprite);
    EXPECT_EQ(HX::word636.get(ctx(), obj), 192u);
    EXPECT_EQ(count(slot(0, ParticleEmitter::slot_setup_done)), 1u);
}

TEST_F(HelixTrailTest, ThreeStepsPerUnitThroughBothPhases) {
    run(ctx(), func_001D3510, obj, 4u, 5u);
    EXPECT_EQ(calls_to(0x001ED6F0).at(0).a[2], 5u);
    ASSERT_EQ(tips.size(), 1u);  // the start puts the sprite at the origin
    // 128 updates of 3 steps make 384, twice 192. The first phase fills updates 1 to 64 and the
    // second 65 to 128, where each step makes two drops, hence 6 per update.
    for (int k = 1; k <= 128; ++k) {
        g_calls.clear();
        ASSERT_EQ(update(1.0f), 0u) << k;
        EXPECT_EQ(HX::step.get(ctx(), obj), 3u * k);
        EXPECT_EQ(count(0x0018C3C0), 3u);
        EXPECT_EQ(drops(), k <= 64 ? 0u : 6u) << k;
    }
    // At step 384 the trail has ended, and it goes on reporting 1 even when no time passes.
    EXPECT_EQ(update(1.0f), 1u);
    EXPECT_EQ(update(0.0f), 1u);
    // H(32) = (5 x 32 / 192, 0, 9.6): the 33rd placement of the sprite after the start's.
    EXPECT_NEAR(tips[33], 0.833333f, 1e-4f);
}

TEST_F(HelixTrailTest, ALargeStepKeepsThePhaseItStartedIn) {
    run(ctx(), func_001D3510, obj, 0u, 0u);
    g_calls.clear();
    // 100 units are 300 steps, past the phase boundary at 192 but short of the end at 384. The
    // phase is picked once when the update begins, so no drops occur although the last 108 steps
    // lie beyond the boundary.
    EXPECT_EQ(update(100.0f), 0u);
    EXPECT_EQ(HX::step.get(ctx(), obj), 300u);
    EXPECT_EQ(drops(), 0u);
    g_calls.clear();
    // No time means no steps, so the second phase has nothing to drop either.
    EXPECT_EQ(update(0.0f), 0u);
    EXPECT_TRUE(calls_to(0x0018C2D0).empty());
}

TEST_F(HelixTrailTest, TipIsTheHelixPointInWorldSpace) {
    // Stands in for the vector transform with a row vector times the matrix: out[j] is the sum of
    // v[i] * m[i][j]. The translation therefore sits in the fourth row, at +48.
    on(0x002ACE80, [](GuestContext* c) {
        u32 out = arg<0>(c), v = arg<1>(c), m = arg<2>(c);
        for (u32 j = 0; j < 4; ++j) {
            f32 sum = 0;
            for (u32 i = 0; i < 4; ++i) sum += ld_f(c, v + 4 * i) * ld_f(c, m + 16 * i + 4 * j);
            st_f(c, out + 4 * j, sum);
        }
        return 0u;
    });
    // A stride of 20 bytes, one row plus one column, walks the diagonal and gives an identity
    // matrix.
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), obj + ParticleEmitter::world_matrix + 20 * i, 1.0f);
    element_vector(ctx(), obj + ParticleEmitter::world_matrix + 48, 7.0f, 8.0f, 9.0f, 1.0f);
    u32 out = mem(16);
    // The offset is a radius of 5n / 192 and a height of 0.3n, added to (7, 8, 9). Step 32 has
    // made a full turn: x + 0.8333, z + 9.6. Step 8 is a quarter turn: y + 5 x 8 / 192 = 0.2083, z
    // + 2.4.
    const struct {
        u16 n;
        f32 want[3];
    } cases[] = {{0, {7.0f, 8.0f, 9.0f}}, {32, {7.833333f, 8.0f, 18.6f}}, {8, {7.0f, 8.208333f, 11.4f}}};
    for (auto c : cases) {
        HX::step.set(ctx(), obj, c.n);
        run(ctx(), func_001D2C90, out, obj);
        for (u32 i = 0; i < 3; ++i) EXPECT_NEAR(vec(out, i), c.want[i], 1e-4f) << c.n;
        EXPECT_FLOAT_EQ(vec(out, 3), 1.0f);
    }
}

TEST_F(HelixTrailTest, DrawReleaseAndTheSpriteDestructor) {
    g_calls.clear();
    run(ctx(), func_001D2EB0, obj, 1u, 2u);
    EXPECT_EQ(calls_to(0x0018B840).at(0).a[0], trail);
    EXPECT_EQ(calls_to(0x0018B420).at(0).a[0], sprite);
    EXPECT_EQ(count(0x001ED570), 1u);

    g_calls.clear();
    run(ctx(), func_001D3590, obj);
    EXPECT_EQ(count(0x002A27A0), 2u);
    // The trail is destroyed through table 3 and the sprite through table 2, so the two counts are
    // added.
    EXPECT_EQ(count(slot(3, 24)) + count(slot(2, 24)), 2u);
    // The OR is zero only if both handles were cleared.
    EXPECT_EQ(HX::trail.get(ctx(), obj) | HX::sprite.get(ctx(), obj), 0u);
    EXPECT_EQ(count(0x001ED910), 1u);

    for (u32 flags : {1u, 0u}) {
        u32 element = mem(HS::size);
        g_calls.clear();
        EXPECT_EQ(run(ctx(), func_001D3620, element, flags), element);
        EXPECT_EQ(ld<u32>(ctx(), element), HS::vt);
        // The base destructor gets flag 0, so the block is not freed there; the outer destructor
        // frees it once, and only when its own flag is 1.
        EXPECT_EQ(calls_to(0x00191820).at(0).a[1], 0u);
        EXPECT_EQ(count(0x001004B0), flags);
    }
}

TEST_F(HelixTrailTest, SetUpWithoutTheSpriteBlockEndsThroughTheFatalDump) {
    // Only a request of the sprite's size fails, which lets the set-up get past the trail. The
    // death test runs in a child process, so the fixture here stays intact.
    fail_alloc(HS::size);
    EXPECT_DEATH(run(ctx(), func_001D3690, obj), "func_001D3690: the game heap has no block of 496 bytes");
}

}  // namespace
}  // namespace emitter_test
