// The sweep beam: its set-up between two points, and its step through hidden, visible (the sweep
// and the flicker) and re-armed, with the random draws in their order.
#include "guest/scene_objects/scene_objects.h"
#include "tests/guest/front_end/fe_fixture.h"

#include <cmath>

namespace guest {
// Runs the sweep beam's set-up and step on a hand-built 240-byte record, with the maths callees
// faked. The set-up stores the target, zeroes the timer and prepares matrices at +16, +80 and +176
// and two orientations at +144 and +160. The step adds dt to the timer: below 600 the beam is
// hidden, from 600 up to but not including 720 it sweeps between the two orientations, and from
// 720 on it draws a new timer and turn. Some fakes do real work, since later checks read the
// values they leave.
GUEST_DECLARE_EU(func_002BC460);
GUEST_DECLARE_EU(func_002BC780);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_vt = 0x00006000, k_slot = 0x00030000;
constexpr u32 k_product = 0x00106578, k_rotate_z = 0x0013AD00, k_copy = 0x0013ADA0, k_rotate_y = 0x0013AE00,
              k_identity_static = 0x0013AEA0, k_quat = 0x00147530, k_slerp = 0x001475E0, k_quat_matrix = 0x00147860,
              k_look_at = 0x00147BE0, k_angles = 0x001481D0, k_scale = 0x00180BE0, k_dirty = 0x002A1E20, k_invert = 0x002ABA40,
              k_mul = 0x002ABB90, k_identity = 0x002AC130, k_length = 0x002AD340, k_normalise = 0x002AD410, k_random = 0x00194460;

class SweepBeamTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        table(k_vt, k_slot);
        fake({k_product, k_rotate_z, k_copy, k_rotate_y, k_identity_static, k_quat, k_slerp, k_quat_matrix, k_look_at, k_angles,
              k_scale, k_dirty, k_invert, k_mul, k_identity, k_length, k_normalise, k_random});
        on(k_copy, [](GuestContext* g) {
            for (u32 k = 0; k < 64; k += 4) st<u32>(g, arg<0>(g) + k, ld<u32>(g, arg<1>(g) + k));
            return arg<0>(g);
        });
        on(k_mul, [this](GuestContext* g) {  // each product leaves its number in the first word
            st<u32>(g, arg<0>(g), ++products);
            return arg<0>(g);
        });
        // Draws are served in order and next_draw counts them, so a test can check which draw
        // feeds which value and how many were taken. An empty list gives 0 and leaves the count
        // alone.
        on(k_random, [this](GuestContext*) { return draws.empty() ? 0u : draws[next_draw++ % draws.size()]; });
        target = mem(400);
        st<u32>(ctx(), target + 276, k_vt);
        on(k_slot + 64, [this](GuestContext* g) {
            alphas.push_back(ld_f(g, arg<1>(g) + 12));
            EXPECT_EQ(ld_f(g, arg<1>(g)), 1.0f);
            return 0u;
        });
    }
    u32 target = 0, products = 0;
    std::vector<u32> draws;
    size_t next_draw = 0;
    std::vector<f32> alphas;
};

TEST_F(SweepBeamTest, InitPlacesTheBeamBetweenTheTwoPoints) {
    u32 r = mem(240), ref = mem(64), a = mem(16), b = mem(16);
    st_f(ctx(), ref + 48, 7.0f);
    st_f(ctx(), ref + 52, 9.0f);
    st_f(ctx(), ref + 56, -3.0f);
    // A is (1, 0, 0) and B is (4, 4, 0), so B - A is (3, 4, 0) with length 5, the value the length
    // fake returns.
    st_f(ctx(), a, 1.0f);
    st_f(ctx(), b, 4.0f);
    st_f(ctx(), b + 4, 4.0f);
    st_f(ctx(), b + 12, 1.0f);
    std::vector<f32> angles;
    // Both turns share one handler, so the order in the angles vector is the order of the calls:
    // roll first, then heading.
    for (u32 turn : {k_rotate_z, k_rotate_y})
        on(turn, [&angles](GuestContext* g) {
            angles.push_back(ld_f(g, arg<1>(g)));
            for (u32 k = 0; k < 64; k += 4) st<u32>(g, arg<0>(g) + k, 0x0B000000 + k);  // a recognisable turn
            return arg<0>(g);
        });
    on(k_look_at, [](GuestContext* g) {
        EXPECT_EQ(arg<1>(g), arg<0>(g) + 48);  // from: the fresh identity's translation row
        EXPECT_EQ(ld_f(g, arg<2>(g)), 7.0f);
        EXPECT_EQ(ld_f(g, arg<2>(g) + 4), 0.0f);
        EXPECT_EQ(ld_f(g, arg<2>(g) + 8), -3.0f);
        EXPECT_EQ(ld_f(g, arg<3>(g) + 4), -1.0f);
        st_f(g, arg<0>(g) + 52, 6.0f);  // the look-at leaves a height the beam drops
        return 0u;
    });
    // The 6.0 left by the look-at is the y of the translation row, at 48 + 4. It has to be cleared
    // before the inversion, or the height would carry into the inverse.
    on(k_invert, [](GuestContext* g) {
        EXPECT_EQ(ld_f(g, arg<0>(g) + 52), 0.0f);
        return 0u;
    });
    on(k_scale, [](GuestContext* g) {
        EXPECT_FLOAT_EQ(ld_f(g, arg<1>(g)), 0.3f);
        EXPECT_FLOAT_EQ(ld_f(g, arg<1>(g) + 8), 0.3f);
        return 0u;
    });
    on(k_length, [](GuestContext* g) {
        EXPECT_FLOAT_EQ(ld_f(g, arg<0>(g)), 3.0f);  // D = B - A
        EXPECT_FLOAT_EQ(ld_f(g, arg<0>(g) + 4), 4.0f);
        ret_f(g, 5.0f);
        return 0u;
    });
    // The angles object gets a class table at +4, through which the set-up asks for the heading;
    // the next handler answers that call with 0.25.
    on(k_angles, [](GuestContext* g) {
        st<u32>(g, arg<0>(g) + 4, k_vt);
        return 0u;
    });
    on(k_slot + 8, [](GuestContext* g) {
        ret_f(g, 0.25f);
        return 0u;
    });
    on(k_normalise, [](GuestContext* g) {
        u32 v = arg<0>(g);
        f32 x = ld_f(g, v), y = ld_f(g, v + 4), z = ld_f(g, v + 8), n = std::sqrt(x * x + y * y + z * z);
        for (u32 k = 0; k < 3; ++k) st_f(g, v + 4 * k, ld_f(g, v + 4 * k) / n);
        return v;
    });
    run(ctx(), func_002BC780, r, target, ref, a, b, 0.75f);
    EXPECT_EQ(ld<u32>(ctx(), r), target);
    EXPECT_EQ(ld_f(ctx(), r + 4), 0.0f);
    EXPECT_EQ(calls_to(k_identity).at(0).a[0], r + 16);
    EXPECT_EQ(calls_to(k_identity).at(1).a[0], r + 176);
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_FLOAT_EQ(angles[0], 0.75f);  // the roll
    EXPECT_FLOAT_EQ(angles[1], 0.25f);  // the heading from B to A
    EXPECT_EQ(calls_to(k_angles).at(0).a[1], b);
    EXPECT_EQ(calls_to(k_angles).at(0).a[2], a);
    EXPECT_EQ(calls_to(k_product).size(), 2u);
    // r + 64 is the translation row of the matrix at r + 16, so the beam is shifted by its length,
    // 5, along z.
    const f32 translation[4] = {0.0f, 0.0f, 5.0f, 1.0f};
    for (u32 k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(ld_f(ctx(), r + 64 + 4 * k), translation[k]) << k;
    // Three rows of the turn fill r + 80 to r + 127. The fourth row, from r + 128, takes point B
    // instead of the turn's last words.
    for (u32 k = 0; k < 48; k += 4) EXPECT_EQ(ld<u32>(ctx(), r + 80 + k), 0x0B000000u + k) << k;
    EXPECT_FLOAT_EQ(ld_f(ctx(), r + 128), 4.0f);  // point B
    EXPECT_FLOAT_EQ(ld_f(ctx(), r + 132), 4.0f);
    auto quats = calls_to(k_quat);
    ASSERT_EQ(quats.size(), 2u);
    EXPECT_EQ(quats[0].a[0], r + 144);
    EXPECT_EQ(quats[1].a[0], r + 160);
    f32 n = std::sqrt(1600.0f * 1600.0f + 1310.0f * 1310.0f + 1230.0f * 1230.0f);
    EXPECT_NEAR(ld_f(ctx(), quats[0].a[2]), 1600.0f / n, 1e-6);  // the start direction, normalised
    EXPECT_FLOAT_EQ(ld_f(ctx(), quats[0].a[1] + 8), 1.0f);
}

TEST_F(SweepBeamTest, StepHidesShowsAndRearms) {
    // The sum of timer and dt picks the branch. While visible, slerp_t is (sum - 600) / 120, so
    // 600 gives 0 and 660 gives 0.5; 730 and exactly 720 both re-arm.
    struct Case {
        f32 timer, dt;
        bool shows, rearms;
        f32 slerp_t;
    } cases[] = {
        {500.0f, 50.0f, false, false, 0.0f}, {590.0f, 10.0f, true, false, 0.0f},  {600.0f, 60.0f, true, false, 0.5f},
        {590.0f, 140.0f, false, true, 0.0f}, {700.0f, 20.0f, false, true, 0.0f},  // past 720 or exactly on it
    };
    for (const Case& c : cases) {
        g_calls.clear();
        alphas.clear();
        // A draw is read as a fraction of 2^32, so 0x80000000 is 0.5.
        draws = {0x80000000u, 0xC0000000u, 0x40000000u};  // 0.5, 0.75, 0.25
        next_draw = 0;
        u32 r = mem(240);
        st<u32>(ctx(), r, target);
        st_f(ctx(), r + 4, c.timer);
        f32 yaw = 0;
        on(k_rotate_y, [&yaw](GuestContext* g) {
            yaw = ld_f(g, arg<1>(g));
            return arg<0>(g);
        });
        run(ctx(), func_002BC460, r, c.dt);
        auto slerp = calls_to(k_slerp);
        ASSERT_EQ(slerp.size(), c.shows ? 1u : 0u) << c.timer << "+" << c.dt;
        ASSERT_EQ(alphas.size(), 1u);
        // A hidden step still takes one draw although its alpha is 0. A re-arm takes three, the
        // first for the timer and the second for the turn.
        EXPECT_EQ(next_draw, c.rearms ? 3u : 1u);
        if (c.shows) {
            EXPECT_FLOAT_EQ(slerp[0].f12, c.slerp_t);
            EXPECT_EQ(slerp[0].a[1], r + 144);
            EXPECT_EQ(slerp[0].a[2], r + 160);
            auto mul = calls_to(k_mul);
            // The products bring in r + 16, r + 176 and r + 80 in that order. The running number
            // is not reset between cases, so the target must hold the latest one.
            ASSERT_EQ(mul.size(), 3u);
            EXPECT_EQ(mul[0].a[1], r + 16);
            EXPECT_EQ(mul[1].a[2], r + 176);
            EXPECT_EQ(mul[2].a[2], r + 80);
            EXPECT_EQ(ld<u32>(ctx(), target + 288), products);  // the last product
            EXPECT_EQ(calls_to(k_dirty).at(0).a[0], target + 288);
            EXPECT_FLOAT_EQ(alphas[0], 0.75f);  // 0.5 + 0.5 x 0.5
            EXPECT_FLOAT_EQ(ld_f(ctx(), r + 4), c.timer + c.dt);
        } else if (c.rearms) {
            // The timer restarts at the drawn value and not at 0, so from 150 the beam stays
            // hidden for another 450 units.
            EXPECT_FLOAT_EQ(ld_f(ctx(), r + 4), 150.0f);  // 300 x the first draw
            EXPECT_FLOAT_EQ(yaw, 0.25f);                   // the second draw less 0.5
            // The new turn goes to r + 176, the matrix that the second product of a visible step
            // reads.
            EXPECT_EQ(calls_to(k_copy).at(0).a[0], r + 176);
            EXPECT_FLOAT_EQ(alphas[0], 0.0f);
        } else {
            EXPECT_FLOAT_EQ(alphas[0], 0.0f);
            EXPECT_FLOAT_EQ(ld_f(ctx(), r + 4), c.timer + c.dt);
        }
    }
    g_calls.clear();
    u32 r = mem(240);
    st_f(ctx(), r + 4, 10.0f);
    // A zero first word means no target, and the step then takes no random draw either.
    run(ctx(), func_002BC460, r, 5.0f);  // no target: nothing moves
    EXPECT_EQ(ld_f(ctx(), r + 4), 10.0f);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace fe_test
