// The camera orbit over fake matrix routines and an angle whose setter wraps: the start angle,
// the breathing eye offset and the look-at point, the swing of orbit 9 between its limits, and
// the sign routine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "guest/menu_objects/menu_objects.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace menu_objects_test {
namespace {

using namespace guest;

// The orbit and the view are plain guest addresses set apart by hand. The orbit is filled in by
// the real constructor at the end of SetUp, and the view only by updates.
constexpr u32 kOrbit = 0x00600000, kView = 0x00601000, kFakes = 0x00620000;
int o_views;

void angle_get(GuestContext* ctx, u32) { ret_f(ctx, ld_f(ctx, arg<0>(ctx))); }
void angle_set(GuestContext* ctx, u32) {  // the Angle setter: wrapped into [-pi, pi]
    f32 v = arg_f<0>(ctx), pi = 3.14159274f;
    // Values already within the range pass unchanged. 4.0 becomes fmod(7.1416, 6.2832) - 3.1416 =
    // -2.2832, which is the same direction one turn back.
    if (v > pi) v = std::fmod(v + pi, 2 * pi) - pi;
    if (v < -pi) v = std::fmod(v - pi, 2 * pi) + pi;
    st_f(ctx, arg<0>(ctx), v);
}
void no_op(GuestContext*, u32) {}
// With no rotation applied, the eye less the centre is just the record's offset plus its breathing
// part, whatever the angle. The angle is therefore checked on its own.
void transform(GuestContext* ctx, u32) {  // the identity: the offset as it is
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, arg<0>(ctx) + i, ld<u32>(ctx, arg<1>(ctx) + i));
}
void view_matrix(GuestContext*, u32) { ++o_views; }

class CameraOrbitTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        o_views = 0;
        st<u32>(ctx(), 0x004C8900 + 8, kFakes + 8);
        st<u32>(ctx(), 0x004C8900 + 12, kFakes + 12);
        h.add(kFakes + 8, angle_get, "angle get");
        h.add(kFakes + 12, angle_set, "angle set");
        for (u32 a : {0x0013AEA0u, 0x0013AE00u, 0x0013ADA0u}) h.add(a, no_op, "matrix");
        h.add(0x002ACE80, transform, "transform");
        h.add(0x0015CEB0, view_matrix, "view matrix");
        h.add(0x001004B0, no_op, "free");
        // Orbit 3 and orbit 9: offsets (10, 20, 30), amplitudes (1, 2, 3), speed, height 5.
        for (u32 n : {3u, 9u}) {
            // The seventh value is the speed. At 0 orbit 3 keeps its start angle, while 500 turns
            // orbit 9 by 1.0 rad for a step of 1.0.
            const f32 rec[8] = {10, 20, 30, 1, 2, 3, n == 9 ? 500.0f : 0.0f, 5};
            for (u32 i = 0; i < 8; ++i) st_f(ctx(), 0x004B2E30 + 32 * n + 4 * i, rec[i]);
            st<s16>(ctx(), 0x004B57A0 + 24 * n, 100);
            st<s16>(ctx(), 0x004B57A0 + 24 * n + 2, -50);
            st<s16>(ctx(), 0x004B57A0 + 24 * n + 4, 7);
        }
        // Both words are in degrees: 90 gives the start angle of pi / 2, and 45 gives the swing
        // limit of pi / 4.
        st_f(ctx(), 0x004FFE14, 90.0f);
        st_f(ctx(), 0x004FFE18, 45.0f);
        // The constructor runs last, once the angle's table and the tuning words it may need are
        // in place.
        call(ctx(), func_002DFB70, 0u, kOrbit);
    }
    GuestContext* ctx() { return &h.ctx; }
    f32 angle() { return CameraOrbit::angle_value.get(ctx(), kOrbit); }
    void update(f32 step) { call(ctx(), func_002DF580, 0u, kOrbit, kView, step); }
    f32 view(u32 off) { return ld_f(ctx(), kView + off); }
    testing_support::GuestHarness h;
};

TEST_F(CameraOrbitTest, TheEyeBreathesAroundTheCentreAndLooksAboveIt) {
    EXPECT_EQ(CameraOrbit::angle_vtable.get(ctx(), kOrbit), 0x004C8900u);
    call(ctx(), func_002DFA20, 0u, kOrbit, 3u);
    EXPECT_EQ(CameraOrbit::record.get(ctx(), kOrbit), 0x004B2E30u + 96);
    EXPECT_FLOAT_EQ(angle(), 3.14159274f / 2);
    const struct {
        // The steps add up, so the order of the rows matters. After 90 the x amplitude is gone
        // while y and z are at their full 2 and 3. After 180 x is back at 11, not at the 9 a plain
        // cosine would give.
        f32 step;
        f32 x, y, z;  // the eye less the centre
    } cases[] = {{0.0f, 11.0f, 20.0f, 30.0f}, {90.0f, 10.0f, 22.0f, 33.0f}, {90.0f, 11.0f, 20.0f, 30.0f}};
    for (const auto& c : cases) {
        update(c.step);
        EXPECT_NEAR(view(16) - 100.0f, c.x, 1e-4) << c.step;
        EXPECT_NEAR(view(20) + 50.0f, c.y, 1e-4) << c.step;
        EXPECT_NEAR(view(24) - 7.0f, c.z, 1e-4) << c.step;
        EXPECT_EQ(view(28), 1.0f);
    }
    EXPECT_EQ(view(32), 100.0f);
    // The look-at point is the centre raised by the record's height: -50 + 5 = -45.
    EXPECT_EQ(view(36), -45.0f);
    EXPECT_EQ(view(40), 7.0f);
    EXPECT_EQ(view(48), 0.0f);
    EXPECT_EQ(o_views, 3);
    EXPECT_FLOAT_EQ(angle(), 3.14159274f / 2);  // speed 0
}

TEST_F(CameraOrbitTest, OrbitNineSwingsBetweenItsLimits) {
    call(ctx(), func_002DFA20, 0u, kOrbit, 9u);
    const f32 limit = 3.14159274f * 45.0f / 180.0f;
    // Starting 0.5 short of the limit, a turn of 1.0 would end 0.5 beyond it. The angle must stop
    // exactly on the limit and the direction flag must flip.
    CameraOrbit::angle_value.set(ctx(), kOrbit, limit - 0.5f);
    update(1.0f);  // +1.0 rad: past the limit, clamped, turning back
    EXPECT_FLOAT_EQ(angle(), limit);
    EXPECT_EQ(CameraOrbit::swing_back.get(ctx(), kOrbit), 1u);
    update(0.5f);
    EXPECT_FLOAT_EQ(angle(), limit - 0.5f);
    // The flag still says to turn back, so the same step now runs down past the lower limit and
    // flips the flag to 0.
    CameraOrbit::angle_value.set(ctx(), kOrbit, -limit + 0.5f);
    update(1.0f);
    EXPECT_FLOAT_EQ(angle(), -limit);
    EXPECT_EQ(CameraOrbit::swing_back.get(ctx(), kOrbit), 0u);
    CameraOrbit::angle_value.set(ctx(), kOrbit, limit);
    update(0.0f);  // exactly at the limit: no clamp, no flip
    EXPECT_EQ(CameraOrbit::swing_back.get(ctx(), kOrbit), 0u);
    EXPECT_EQ(angle(), limit);
}

TEST_F(CameraOrbitTest, TheSignIsMinusOneZeroOrOne) {
    const struct {
        f32 v, sign;
    } cases[] = {{0.0f, 0.0f}, {-0.0f, 0.0f}, {1e-30f, 1.0f}, {7.0f, 1.0f}, {-5.0f, -1.0f}};
    const u32 source = 0x00602000, result = 0x00602010;
    st<u32>(ctx(), source + 4, 0x004C8900);
    for (const auto& c : cases) {
        st_f(ctx(), source, c.v);
        // The 99 makes sure that a result of 0 was really written. The comparison treats -0.0 and
        // 0.0 as equal, so the sign of a zero result is not checked.
        st_f(ctx(), result, 99.0f);
        call(ctx(), func_002E1E70, 0u, result, source);
        EXPECT_EQ(ld_f(ctx(), result), c.sign) << c.v;
        EXPECT_EQ(ld<u32>(ctx(), result + 4), 0x004C8900u);
    }
}

}  // namespace
}  // namespace menu_objects_test
