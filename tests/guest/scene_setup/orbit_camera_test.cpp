// The orbit camera's stick update: turn with wrapping, tilt and zoom limits, the eye placed from
// the target and handed to the view.
#include "guest/scene_setup/scene_setup.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Runs the guest's orbit camera update against faked stick readers and math calls, so each result
// can be worked out by hand. A test writes camera fields into guest memory, sets the three stick
// values with axes() and calls update(), then reads the fields back or inspects the recorded
// calls. Since the rotation is faked, the eye can be checked as it stands before any turn. The
// camera block lasts for a whole test, so angles and distance carry over from one update to the
// next.
GUEST_DECLARE2(func_002D3CC0, 0x002D3CC0, 0x002D6FE0);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_yaw_axis = 0x0013DE00, k_pitch_axis = 0x0013DDB0, k_zoom_axis = 0x0013DD10, k_view = 0x0015CEB0;
constexpr u32 k_rotate = 0x00158980, k_times = 0x002ACE20;
constexpr f32 k_pi = 3.14159265f;

class OrbitCameraTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00138DE0, k_yaw_axis, k_pitch_axis, k_zoom_axis, 0x002AC130, 0x0013AEA0, k_rotate, k_times, k_view});
        axes(0, 0, 0);
        cam_ = mem(64);
        view_ = mem(64);
    }
    // Each reader returns its value in fpr[0], so the lambdas store it there and return 0 as the
    // integer result. Calling this again replaces the earlier values.
    void axes(f32 yaw, f32 pitch, f32 zoom) {
        on(k_yaw_axis, [yaw](GuestContext* c) { return c->fpr[0] = yaw, 0u; });
        on(k_pitch_axis, [pitch](GuestContext* c) { return c->fpr[0] = pitch, 0u; });
        on(k_zoom_axis, [zoom](GuestContext* c) { return c->fpr[0] = zoom, 0u; });
    }
    // The factor travels in fpr[12], the first float argument register, so it must be set before
    // run() passes the two pointers.
    void update(f32 factor) {
        ctx()->fpr[12] = factor;
        run(ctx(), func_002D3CC0, cam_, view_);
    }
    u32 cam_ = 0, view_ = 0;
};

// The yaw step is stick x factor / 12: from 3.0 a stick of 2.4 gives 3.2, which is past pi and
// becomes 3.2 - 2 pi, about -3.083.
TEST_F(OrbitCameraTest, YawWrapsIntoTheHalfOpenRange) {
    struct Case {
        f32 from, stick, factor, want;
    } cases[] = {
        {0.0f, 12.0f, k_pi, k_pi},          // landing exactly on pi stays pi
        {0.0f, -12.0f, k_pi, k_pi},         // landing exactly on -pi becomes pi
        {3.0f, 2.4f, 1.0f, 3.2f - 2 * k_pi},  // past pi wraps down
        {-3.0f, -2.4f, 1.0f, -3.2f + 2 * k_pi},
        {1.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const Case& k : cases) {
        OrbitCamera::yaw.set(ctx(), cam_, k.from);
        axes(k.stick, 0, 0);
        update(k.factor);
        EXPECT_NEAR(OrbitCamera::yaw.get(ctx(), cam_), k.want, 1e-5) << k.from << " " << k.stick;
    }
    OrbitCamera::yaw.set(ctx(), cam_, 0.0f);
    axes(-12.0f, 0, 0);
    update(k_pi);
    // The table's tolerance of 1e-5 would accept a near miss; this asks for the very bits of k_pi
    // after wrapping up from -pi.
    EXPECT_EQ(OrbitCamera::yaw.get(ctx(), cam_), k_pi);
    // Held for n frames it turns n x s / 12 in total.
    OrbitCamera::yaw.set(ctx(), cam_, 0.0f);
    axes(1.2f, 0, 0);
    for (int i = 0; i < 10; ++i) update(1.0f);
    EXPECT_NEAR(OrbitCamera::yaw.get(ctx(), cam_), 1.0f, 1e-5);
}

// From pitch 0 and distance 25 at factor 1, the unclamped row gives 1.2 / 12 = 0.1 and 25 - 2 x
// 0.5 = 24. The other rows overshoot, to be held at 0.5235988 and 35, or at -0.7853982 and 16.
TEST_F(OrbitCameraTest, PitchAndDistanceStopExactlyAtTheirLimits) {
    struct Case {
        f32 pitch_stick, zoom_stick, pitch, distance;
    } cases[] = {{100.0f, 100.0f, 0.5235988f, 35.0f}, {-100.0f, -100.0f, -0.7853982f, 16.0f},
                 {1.2f, -2.0f, 0.1f, 24.0f}};
    for (const Case& k : cases) {
        OrbitCamera::pitch.set(ctx(), cam_, 0.0f);
        OrbitCamera::distance.set(ctx(), cam_, 25.0f);
        axes(0, k.pitch_stick, k.zoom_stick);
        update(1.0f);
        EXPECT_FLOAT_EQ(OrbitCamera::pitch.get(ctx(), cam_), k.pitch);
        EXPECT_FLOAT_EQ(OrbitCamera::distance.get(ctx(), cam_), k.distance);
    }
    // Exactly at the limits, not past them.
    axes(0, 100.0f, 100.0f);
    update(1.0f);
    EXPECT_EQ(OrbitCamera::pitch.get(ctx(), cam_), 0.5235988f);
    EXPECT_EQ(OrbitCamera::distance.get(ctx(), cam_), 35.0f);
    axes(0, -100.0f, -100.0f);
    update(1.0f);
    EXPECT_EQ(OrbitCamera::pitch.get(ctx(), cam_), -0.7853982f);
    EXPECT_EQ(OrbitCamera::distance.get(ctx(), cam_), 16.0f);
}

TEST_F(OrbitCameraTest, TheEyeIsTheTargetMovedByTheDistanceThenTurned) {
    OrbitCamera::distance.set(ctx(), cam_, 35.0f);
    OrbitCamera::pitch.set(ctx(), cam_, 0.25f);
    u32 target = cam_ + OrbitCamera::target;
    st_f(ctx(), target + 0, 0.0f);
    st_f(ctx(), target + 4, -10.0f);
    st_f(ctx(), target + 8, 0.0f);
    st_f(ctx(), target + 12, 1.0f);
    update(1.0f);
    u32 eye = cam_ + OrbitCamera::eye;
    // With the sticks at 0 the distance stays 35, so the eye keeps the target's height of -10 and
    // its third coordinate becomes 0 + 35.
    EXPECT_EQ(ld_f(ctx(), eye + 4), -10.0f);
    EXPECT_EQ(ld_f(ctx(), eye + 8), 35.0f);
    // The turn: a rotation by (pitch, yaw, roll, 1) applied to the eye.
    Call rot = calls_to(k_rotate).at(0);
    EXPECT_EQ(ld_f(ctx(), rot.a[1]), 0.25f);
    EXPECT_EQ(ld_f(ctx(), rot.a[1] + 12), 1.0f);
    EXPECT_EQ(calls_to(k_times).at(0).a[0], eye);
    // The view receives the eye at +16 and the target at +32; comparing whole words checks all
    // four components bit for bit.
    for (u32 i = 0; i < 16; i += 4) {
        EXPECT_EQ(ld<u32>(ctx(), view_ + 16 + i), ld<u32>(ctx(), eye + i));
        EXPECT_EQ(ld<u32>(ctx(), view_ + 32 + i), ld<u32>(ctx(), target + i));
    }
    EXPECT_EQ(calls_to(k_view).at(0).a[0], view_);
    EXPECT_EQ(calls_to(k_yaw_axis).at(0).a[1], 0xFFFFFFFFu);  // both ports
}

}  // namespace
}  // namespace fe_test
