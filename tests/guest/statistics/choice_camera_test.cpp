// The battle choice's camera: construction, the orbit along its two segments, the follow shot
// and the pull-back, written into the view record.
#include <gtest/gtest.h>

#include <cmath>

#include "guest/statistics/statistics.h"
#include "tests/guest/statistics/fake_calls.h"

namespace guest {
// In order: the constructor taking camera, view and fighter, the per-frame step, the destructor
// taking a free flag, and the constructor of one orbit segment. The tests call them directly on
// guest memory.
GUEST_DECLARE_EU(func_00363AD0);
GUEST_DECLARE_EU(func_00362FE0);
GUEST_DECLARE_EU(func_003639B0);
GUEST_DECLARE_EU(func_00363BF0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fake_calls;
namespace CC = ChoiceCameraTask;

constexpr u32 CAM = 0x00400000, VIEW = 0x00450000, FIGHTER = 0x00500000;
// The two tables live in guest memory, while the _F bases are made-up function addresses. A
// virtual call through byte offset n of a table lands on base + n, which is how g_behaviour and
// count() pick out a single slot.
constexpr u32 TASK_VT = 0x00401000, FIGHTER_VT = 0x00401400;
constexpr u32 TASK_F = 0x00D10000, FIGHTER_F = 0x00D20000;
constexpr u32 F_TASK = 0x0013A040, F_TASK_DTOR = 0x00139F30, F_FREE = 0x001004B0, F_ARRAY = 0x001023D0;
constexpr u32 F_ARRAY_FREE = 0x00102360, F_BEZIER = 0x0014A330, F_VIEW = 0x0015CEB0, F_SCALE = 0x002ACFD0;
constexpr u32 F_NORMAL = 0x002AD410;

struct V {
    f32 x, y, z, w;
};
// Slot 40 of the fighter yields Q and slot 44 yields M. They differ in each axis, so a result
// shows which of the two it came from.
constexpr V Q{100.0f, 10.0f, 50.0f, 1.0f}, M{10.0f, 20.0f, 30.0f, 1.0f};

V load(GuestContext* c, u32 at) { return {ld_f(c, at), ld_f(c, at + 4), ld_f(c, at + 8), ld_f(c, at + 12)}; }
void store(GuestContext* c, u32 at, V v) {
    st_f(c, at, v.x);
    st_f(c, at + 4, v.y);
    st_f(c, at + 8, v.z);
    st_f(c, at + 12, v.w);
}

// Each test starts from a camera that has just been constructed over dirty memory, with its guest
// callees replaced by fakes. Tests then choose a step by writing the u16 at +0, and the phase by
// writing the one at +60.
class ChoiceCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        reset(0x01000000);
        std::vector<u32> a = {F_TASK, F_TASK_DTOR, F_FREE, F_ARRAY, F_ARRAY_FREE, F_BEZIER, F_VIEW, F_SCALE, F_NORMAL};
        for (u32 base : {TASK_F, FIGHTER_F})
            for (u32 s : slot_addresses(base)) a.push_back(s);
        install(h, a);
        // Entering a step also puts the phase at +60 back to 0. Tests that write the step straight
        // to +0 bypass this and keep the phase as it was.
        g_behaviour[TASK_F + 80] = [](GuestContext* c) {
            st<u16>(c, arg<0>(c), (u16)arg<1>(c));
            st<u16>(c, arg<0>(c) + 60, 0);
        };
        g_behaviour[TASK_F + 84] = [](GuestContext* c) { st<u16>(c, arg<0>(c) + 60, (u16)arg<1>(c)); };
        // The fighter's matrices: only their translation rows count.
        g_behaviour[FIGHTER_F + 40] = [](GuestContext* c) { store(c, arg<0>(c) + 48, Q); };
        g_behaviour[FIGHTER_F + 44] = [](GuestContext* c) { store(c, arg<0>(c) + 48, M); };
        // The Bezier point tells its parameter and its segment.
        g_behaviour[F_BEZIER] = [](GuestContext* c) {
            // x carries the curve parameter and y the segment's offset in the camera, 96 or 176,
            // so a position that depends on the curve can be traced back to its inputs.
            store(c, arg<0>(c), {arg_f<0>(c), (f32)(arg<1>(c) - CAM), 0.0f, 1.0f});
        };
        // Normalises in place and leaves w alone. A zero vector would divide by zero here, so the
        // code under test must not pass one.
        g_behaviour[F_NORMAL] = [](GuestContext* c) {
            V v = load(c, arg<0>(c));
            f32 n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            store(c, arg<0>(c), {v.x / n, v.y / n, v.z / n, v.w});
        };
        g_behaviour[F_SCALE] = [](GuestContext* c) {
            V v = load(c, arg<1>(c));
            f32 k = arg_f<0>(c);
            store(c, arg<0>(c), {v.x * k, v.y * k, v.z * k, v.w * k});
        };
        // The fill of 0x5A makes a field that the constructor forgets show up as garbage instead
        // of a lucky zero.
        std::memset(g_ram + CAM, 0x5A, CC::size);
        std::memset(g_ram + FIGHTER, 0, 0x400);
        st<u32>(ctx(), FIGHTER + 12, FIGHTER_VT);
        vtable(ctx(), FIGHTER_VT, FIGHTER_F);
        // This table must be filled before the constructor runs, because the constructor stores
        // the class's own table address in the object. The pointer at +56 is then redirected to
        // TASK_VT, which leads to the same fakes.
        vtable(ctx(), 0x004E0270, TASK_F);  // the class's own table
        call(ctx(), func_00363AD0, 0, CAM, VIEW, FIGHTER);
        st<u32>(ctx(), CAM + 56, TASK_VT);
        vtable(ctx(), TASK_VT, TASK_F);
        // Zeroing the view after construction lets a test tell whether a frame wrote to it, and
        // clearing the log keeps the constructor's calls out of the counts.
        std::memset(g_ram + VIEW, 0, 64);
        g_log.clear();
    }
    GuestContext* ctx() { return &h.ctx; }
    void frame(f32 dt) {
        // The frame time is a global that the camera reads, not an argument, so it has to be
        // stored before the call.
        st_f(ctx(), 0x00523A10, dt);
        call(ctx(), func_00362FE0, 0, CAM);
    }
    testing_support::GuestHarness h;
};

TEST_F(ChoiceCameraTest, TheConstructorStartsAnEmptyOrbit) {
    EXPECT_EQ(CC::view.get(ctx(), CAM), VIEW);
    EXPECT_EQ(CC::fighter.get(ctx(), CAM), FIGHTER);
    EXPECT_EQ(CC::step.get(ctx(), CAM), 0);
    EXPECT_EQ(CC::phase.get(ctx(), CAM), 0);
    // 0xFFFF stands for no segment chosen yet; the first orbit frame replaces it with 1.
    EXPECT_EQ(CC::segment.get(ctx(), CAM), 0xFFFF);
    EXPECT_EQ(CC::distance.get(ctx(), CAM), 0.0f);
    EXPECT_EQ(CC::timer.get(ctx(), CAM), 0.0f);
    EXPECT_EQ(CC::pulling_back.get(ctx(), CAM), 0);
    // A segment takes 80 bytes: four points of 16 bytes, then a u16 count at +64. The two segments
    // start at +96 and +176, which puts their counts at +160 and +240.
    EXPECT_EQ(ld<u16>(ctx(), CAM + 160), 0);
    EXPECT_EQ(ld<u16>(ctx(), CAM + 240), 0);
    EXPECT_EQ(load(ctx(), CAM + 272).w, 1.0f);
    EXPECT_EQ(load(ctx(), CAM + 288).w, 1.0f);
    // The segment constructor: four points at the origin, none in use.
    std::memset(g_ram + 0x00460000, 0x5A, 80);
    EXPECT_EQ(call(ctx(), func_00363BF0, 0, 0x00460000u), 0x00460000u);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(load(ctx(), 0x00460000 + 16 * i).w, 1.0f);
    EXPECT_EQ(ld<u16>(ctx(), 0x00460000 + 64), 0);
}

TEST_F(ChoiceCameraTest, TheOrbitBeginsHalfwayAlongTheSecondSegment) {
    frame(1.0f);
    EXPECT_EQ(ld<u16>(ctx(), CAM + 160), 4);
    EXPECT_EQ(ld<u16>(ctx(), CAM + 240), 4);
    EXPECT_EQ(load(ctx(), CAM + 96).x, -40.0f);         // segment 0 starts at V1
    EXPECT_EQ(load(ctx(), CAM + 96 + 48).x, 40.0f);     // and ends at V4
    EXPECT_EQ(load(ctx(), CAM + 176).x, 40.0f);         // segment 1 starts at V4
    EXPECT_EQ(load(ctx(), CAM + 176 + 16).z, 38.0f);    // V5
    EXPECT_EQ(load(ctx(), CAM + 176 + 48).y, -13.9f);   // and closes on V1
    EXPECT_EQ(CC::segment.get(ctx(), CAM), 1);
    // A segment is 3600 long, so 1800 gives the curve parameter 1800 / 3600 = 0.5 checked below.
    EXPECT_EQ(CC::distance.get(ctx(), CAM), 1800.0f);
    EXPECT_EQ(CC::timer.get(ctx(), CAM), 0.0f);  // the fighter's byte +980 is 0: no clock
    ASSERT_EQ(count(F_BEZIER), 1u);
    EXPECT_EQ(calls(F_BEZIER)[0].f[0], 0.5f);
    EXPECT_EQ(calls(F_BEZIER)[0].a[1], CAM + 176);
    EXPECT_EQ(CC::phase.get(ctx(), CAM), 1);
    // The eye started at the look-at point plus (0, 3, 11) and moved towards its target.
    V e = load(ctx(), CAM + 272);
    EXPECT_GT(e.x, M.x);
    EXPECT_LT(e.x, Q.x);
    // In the orbit the smoothed point at +272 is the eye itself. In the follow shot it is the
    // look-at point.
    EXPECT_EQ(load(ctx(), VIEW + 16).x, e.x);
    EXPECT_EQ(ld_f(ctx(), VIEW + 48), 0.0f);
    EXPECT_EQ(count(F_VIEW), 1u);
    frame(1.0f);
    EXPECT_EQ(CC::distance.get(ctx(), CAM), 1800.0f);  // stays until the clock passes 75
    EXPECT_EQ(ld<u16>(ctx(), CAM + 160), 4);          // filled once
}

TEST_F(ChoiceCameraTest, TheOrbitMovesOnlyAfterItsDelayAndSwitchesPastTheSegmentEnd) {
    frame(1.0f);
    st<u8>(ctx(), FIGHTER + 980, 1);
    // The clock runs only with the fighter's byte +980 set. From 74 one frame brings it to 75,
    // which does not yet count as past the delay; the next makes it 76 and the distance grows by
    // the frame time, 1800 to 1801.
    CC::timer.set(ctx(), CAM, 74.0f);
    frame(1.0f);  // exactly 75: still the slow start
    EXPECT_EQ(CC::distance.get(ctx(), CAM), 1800.0f);
    frame(1.0f);
    EXPECT_EQ(CC::distance.get(ctx(), CAM), 1801.0f);
    CC::distance.set(ctx(), CAM, 3599.0f);
    frame(1.0f);  // exactly 3600: no switch
    EXPECT_EQ(CC::distance.get(ctx(), CAM), 3600.0f);
    EXPECT_EQ(CC::segment.get(ctx(), CAM), 1);
    // 3600 + 0.5 passes the end, so the distance becomes 0.5 and the segment goes from 1 to 0. The
    // comparison is strict, as the frame before showed by staying on segment 1 at 3600.
    frame(0.5f);
    EXPECT_EQ(CC::distance.get(ctx(), CAM), 0.5f);
    EXPECT_EQ(CC::segment.get(ctx(), CAM), 0);
    frame(0.5f);
    EXPECT_EQ(calls(F_BEZIER).back().a[1], CAM + 96);
}

TEST_F(ChoiceCameraTest, TheFollowShotLooksAtItsSmoothedPoint) {
    st<u16>(ctx(), CAM, 1);
    frame(0.0f);
    // No time passed: the point is the start, the look-at point plus (0, -6.5, 25).
    V e = load(ctx(), CAM + 272);
    // M is (10, 20, 30), so adding (0, -6.5, 25) gives (10, 13.5, 55). The eye then sits at that
    // point plus (0, -1.5, 12), hence 12 and 67 below.
    EXPECT_EQ(e.x, 10.0f);
    EXPECT_EQ(e.y, 13.5f);
    EXPECT_EQ(e.z, 55.0f);
    V eye = load(ctx(), VIEW + 16), look = load(ctx(), VIEW + 32);
    EXPECT_EQ(eye.y, 12.0f);
    EXPECT_EQ(eye.z, 67.0f);
    EXPECT_EQ(look.z, 55.0f);
    EXPECT_EQ(CC::pulling_back.get(ctx(), CAM), 0);
    frame(1.0f);
    EXPECT_LT(load(ctx(), CAM + 272).z, 55.0f);  // drawn towards the fighter
}

TEST_F(ChoiceCameraTest, ThePullBackStartsAtTheOffsetAndAcceleratesInPhaseOne) {
    st<u16>(ctx(), CAM, 2);
    CC::distance.set(ctx(), CAM, 0.0f);
    frame(0.0f);
    V eye = load(ctx(), VIEW + 16), look = load(ctx(), VIEW + 32);
    // With no distance covered the eye is M plus (0, -15, -5), which is (10, 5, 25), and the
    // look-at height is that of M.
    EXPECT_EQ(eye.x, 10.0f);
    EXPECT_EQ(eye.y, 5.0f);
    EXPECT_EQ(eye.z, 25.0f);
    EXPECT_EQ(look.y, M.y);
    EXPECT_EQ(CC::pulling_back.get(ctx(), CAM), 1);
    frame(10.0f);
    // 10 * 0.02 = 0.2, with no share from the timer.
    EXPECT_FLOAT_EQ(CC::distance.get(ctx(), CAM), 0.2f);  // linear while the phase is 0
    st<u16>(ctx(), CAM + 60, 1);
    CC::distance.set(ctx(), CAM, 0.0f);
    // The expected 0.44 needs the timer at 90, since 90 / 75 = 1.2. The fighter's byte +980 is
    // still 0 here, so this clock, unlike the orbit's, does not wait for it.
    CC::timer.set(ctx(), CAM, 80.0f);
    frame(10.0f);  // timer 90: (1.2 + 1) * 10 * 0.02
    EXPECT_FLOAT_EQ(CC::distance.get(ctx(), CAM), 0.44f);
    eye = load(ctx(), VIEW + 16);
    // The eye travels along a unit direction whose y part is -1 / sqrt(2), so 0.44 of distance
    // lowers y by about 0.311.
    EXPECT_FLOAT_EQ(eye.y, 5.0f - 0.44f / std::sqrt(2.0f));
}

TEST_F(ChoiceCameraTest, OtherStepsLeaveTheViewAloneAndTheDestructorFreesOnRequest) {
    st<u16>(ctx(), CAM, 3);
    frame(1.0f);
    EXPECT_EQ(count(F_VIEW), 0u);
    EXPECT_EQ(load(ctx(), VIEW + 16).w, 0.0f);
    // With flag 0 the members are torn down and the object's address is returned, but its memory
    // is not freed.
    EXPECT_EQ(call(ctx(), func_003639B0, 0, CAM, 0u), CAM);
    EXPECT_EQ(count(F_FREE), 0u);
    EXPECT_EQ(count(F_ARRAY_FREE), 1u);
    EXPECT_EQ(calls(F_ARRAY_FREE)[0].a[1], 0x00363A80u);
    EXPECT_EQ(CC::view.get(ctx(), CAM), 0u);
    // F_FREE is a fake that releases nothing, so the same object can be destroyed a second time,
    // now with the flag that asks for the free.
    call(ctx(), func_003639B0, 0, CAM, 1u);
    EXPECT_EQ(count(F_FREE), 1u);
}

}  // namespace
