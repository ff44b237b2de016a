// The occlusion glow: the set-up with its depth readback, the brightness that follows the depth
// read one frame late, the wide and narrow screen bounds, the release and the mended fault.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace OG = OcclusionGlow;
namespace SE = SpriteElementSlots;

constexpr u32 kOwner = 0x00D00000;

// A draw reads the depth that an earlier draw asked for, compares it with the depth stored then,
// moves the brightness and requests the next read. The tests steer it through centre() and depth.
class OcclusionGlowTest : public EmitterTest {
protected:
    u32 obj = 0, proj = 0, depth = 0;
    std::vector<f32> alphas;

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(1264);
        proj = mem(64);
        st<u32>(ctx(), obj + 8, table(0));
        st<u32>(ctx(), obj + OG::element_part, table(2));
        on(0x001ED930, [](GuestContext* c) {
            OG::render_owner.set(c, arg<0>(c), kOwner);
            return 0u;
        });
        // The set-up sets a colour too, so draw() empties alphas first and alphas[0] is then the
        // current frame's.
        on(slot(0, ParticleEmitter::slot_colour), [this](GuestContext* c) {
            alphas.push_back(ld_f(c, arg<1>(c) + 12));
            return 0u;
        });
        // The lambda reads the member at call time, so a test can change the depth between draws.
        on(0x0015D1F0, [this](GuestContext*) { return depth; });
        camera_maths(448.0f);
        matrix(proj, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        matrix(obj + ParticleEmitter::world_matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        u32 colour = mem(16);
        element_vector(ctx(), colour, 1.0f, 0.8f, 0.6f, 0.35f);
        run(ctx(), func_001CD470, obj, colour, 129u, 1u, 126u, 126u, 30.0f);
    }
    // The centre at screen (sx, sy) with depth z (the projection is the identity).
    void centre(f32 sx, f32 sy, f32 z, f32 w = 1.0f) {
        // Undoes the screen mapping: screen x 300 becomes 300 - 256 + 2048 = 2092. Multiplying by
        // w cancels the perspective division, so w = -1 keeps the screen point while putting the
        // centre behind the camera.
        element_vector(ctx(), obj + ParticleEmitter::world_matrix + 48, (sx - 256.0f + 2048.0f) * w,
                       (sy - 256.0f + 2048.0f) * w, z * w, w);
    }
    void draw() {
        alphas.clear();
        run(ctx(), func_001CD000, obj, 0x77u, proj);
    }
    Call request() { return calls_to(0x0015D230).back(); }
};

TEST_F(OcclusionGlowTest, SetUpConfiguresTheSpriteAndBuildsTheReadback) {
    // The calls are expected in this order. Each must come strictly after the one before it,
    // starting from -1.
    const u32 order[] = {slot(2, SE::slot_init), slot(2, SE::slot_colour), slot(2, SE::slot_size), slot(2, SE::slot_cell),
                         slot(2, SE::slot_commit), 0x002A27F0, slot(0, ParticleEmitter::slot_colour), 0x001EA460};
    int last = -1;
    for (u32 a : order) {
        ASSERT_GT(first(a), last) << std::hex << a;
        last = first(a);
    }
    EXPECT_EQ(calls_to(slot(2, SE::slot_cell)).at(0).a[4], 126u);
    u32 rb = OG::readback.get(ctx(), obj);
    EXPECT_EQ(calls_to(0x00100670).back().a[0], 56u);
    EXPECT_EQ(ld<u32>(ctx(), rb + 52), OG::readback_vt);
    // The readback's two slots are built by the array helper from a constructor and a destructor,
    // the latter needed to unwind or destroy them.
    Call slots = calls_to(0x001023D0).at(0);
    EXPECT_EQ(slots.a[0], rb);
    EXPECT_EQ(slots.a[1], 0x001CD610u);
    EXPECT_EQ(slots.a[2], OG::slot_dtor);
    EXPECT_EQ(slots.a[4], 2u);
    EXPECT_EQ(calls_to(0x0015D2C0).at(0).a[0], rb);
    EXPECT_FLOAT_EQ(OG::brightness.get(ctx(), obj), 0.0f);
    u32 s = mem(24);
    // Filled with ones so that the cleared first word can be told from fresh memory.
    st<u32>(ctx(), s, 0xFFFFFFFFu);
    EXPECT_EQ(run(ctx(), func_001CD610, s), s);
    EXPECT_EQ(ld<u32>(ctx(), s), 0u);
    EXPECT_EQ(ld<u32>(ctx(), s + 20), OG::slot_vt);
}

TEST_F(OcclusionGlowTest, BrightnessFollowsTheDepthReadOneFrameLate) {
    centre(300.0f, 200.0f, 100.0f);
    depth = 50;
    draw();  // nothing requested yet: slot 1 expects 0, so the centre counts as hidden
    EXPECT_FLOAT_EQ(OG::brightness.get(ctx(), obj), 0.0f);
    EXPECT_EQ(request().a[2], 300u);
    EXPECT_EQ(request().a[3], 200u);
    // The first slot now holds the centre's depth of 100, against which the next draw compares its
    // read.
    EXPECT_EQ(ld<u32>(ctx(), obj + 1236), 100u);
    EXPECT_EQ(OG::slot.get(ctx(), obj), 1u);
    // A depth up to the expected 100 counts as visible and adds 0.1, so 50 and 100 raise the
    // brightness. 101 is hidden and takes 0.1 off. A read of 0 counts as hidden as well, and the
    // brightness stops at 0.
    const struct {
        u32 depth;
        f32 brightness;
    } cases[] = {{50, 0.1f}, {100, 0.2f}, {101, 0.1f}, {0, 0.0f}, {0, 0.0f}};
    for (auto c : cases) {
        depth = c.depth;
        draw();
        EXPECT_NEAR(OG::brightness.get(ctx(), obj), c.brightness, 1e-6f) << c.depth;
        EXPECT_NEAR(alphas.at(0), 0.5f * c.brightness, 1e-6f);
    }
    // One draw before the table and five in it: the glow is passed on even at brightness 0.
    EXPECT_EQ(count(0x001ED330), 6u);
    EXPECT_EQ(calls_to(0x001ED330).back().a[1], 0x77u);
    // Twelve visible frames would add up to 1.2; the brightness is held at 1.
    for (u32 k = 0; k < 12; ++k) {
        depth = 10;
        draw();
    }
    EXPECT_FLOAT_EQ(OG::brightness.get(ctx(), obj), 1.0f);
}

TEST_F(OcclusionGlowTest, OffScreenCentresFadeOrVanish) {
    OG::brightness.set(ctx(), obj, 0.5f);
    centre(-100.0f, 200.0f, 100.0f);  // within the wide bounds: fades, still drawn, pixel (0, 0)
    depth = 10;
    draw();
    EXPECT_NEAR(OG::brightness.get(ctx(), obj), 0.4f, 1e-6f);
    EXPECT_EQ(count(0x001ED330), 1u);
    // The pixel is replaced by (0, 0) and the expected depth by 0, so the next read cannot count
    // as visible.
    EXPECT_EQ(request().a[2], 0u);
    EXPECT_EQ(ld<u32>(ctx(), obj + 1236), 0u);
    // The first two lie beyond the wide bounds on either side; the third is on the screen but
    // behind the camera. They drop to 0 at once instead of fading by 0.1.
    const struct {
        f32 sx, w;
    } cases[] = {{-600.0f, 1.0f}, {1100.0f, 1.0f}, {300.0f, -1.0f}};
    for (auto c : cases) {
        OG::brightness.set(ctx(), obj, 0.5f);
        g_calls.clear();
        centre(c.sx, 200.0f, 100.0f, c.w);
        draw();
        EXPECT_FLOAT_EQ(OG::brightness.get(ctx(), obj), 0.0f) << c.sx << " " << c.w;
        EXPECT_EQ(count(0x001ED330), 0u);
        // A depth read is still requested when nothing is drawn, so the two slots keep
        // alternating.
        EXPECT_EQ(count(0x0015D230), 1u);
    }
    // The skip flag stops the request too, unlike a centre that is merely off the screen.
    OG::skip.set(ctx(), obj, 1);
    g_calls.clear();
    draw();
    EXPECT_EQ(count(0x0015D230), 0u);
}

TEST_F(OcclusionGlowTest, ReleaseDestroysTheReadbackAndUnlinksTheSprite) {
    u32 rb = OG::readback.get(ctx(), obj);
    // The readback keeps its real table address, so the destroy entry is written into that table
    // before the release calls it.
    st<u32>(ctx(), OG::readback_vt + 8, slot(3, 8));
    g_calls.clear();
    run(ctx(), func_001CD400, obj);
    Call destroy = calls_to(slot(3, 8)).at(0);
    EXPECT_EQ(destroy.a[0], rb);
    EXPECT_EQ(destroy.a[1], 1u);
    // The sprite is part of the emitter's own memory, so it is unlinked but not destroyed as a
    // separate block.
    EXPECT_EQ(calls_to(0x002A27A0).at(0).a[1], obj + OG::element_part);
    EXPECT_EQ(OG::readback.get(ctx(), obj) | OG::element.get(ctx(), obj), 0u);
    g_calls.clear();
    run(ctx(), func_001CD400, obj);
    // With both handles at 0, a second release finds nothing to destroy or unlink and makes a
    // single call.
    EXPECT_EQ(g_calls.size(), 1u);
    fail_alloc(56);
    u32 colour = mem(16);
    EXPECT_DEATH(run(ctx(), func_001CD470, obj, colour, 0u, 0u, 0u, 0u, 1.0f),
                 "func_001CD470: the game heap has no block of 56 bytes");
}

}  // namespace
}  // namespace emitter_test
