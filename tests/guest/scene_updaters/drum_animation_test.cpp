// The drum menu's computed animation: the entries on the drum, the two glow effects and the
// orbiting background camera, through the guest's own double routines.
#include "tests/guest/scene_updaters/scene_test.h"

namespace scene_test {
namespace {

namespace M = DrumMenuTask;
constexpr u32 OWNER_T = 3, RECORD_T = 4;

// The task here has four owners 160 bytes apart, each pointing at its own block of 320-byte
// records. Owners and records carry fake class tables, so the guest code's virtual calls on them
// land in the call log, and the tests read back what each record was sent through hidden and got.
class DrumAnimationTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        m = mem(M::size_of);
        u32 frame = mem(64);
        st<u16>(ctx(), frame + 52, 64);
        st<u16>(ctx(), frame + 54, 32);
        u32 owners = mem(4 * 160);
        M::owners.set(ctx(), m, owners);
        for (u32 i = 0; i < 4; ++i) {
            u32 o = owners + 160 * i;
            st<u32>(ctx(), o, table(OWNER_T));
            u32 recs = mem(320 * 8);
            st<u32>(ctx(), o + 144, recs);
            // Eight records are laid out but seven are counted, which is why the tests look at
            // indexes 0 to 6.
            st<s32>(ctx(), o + 148, 7);
            for (u32 j = 0; j < 8; ++j) {
                st<u32>(ctx(), recs + 320 * j + 8, table(RECORD_T));
                st<u32>(ctx(), recs + 320 * j + 188, frame);
            }
        }
    }
    u32 owner(u32 i) { return M::owners.get(ctx(), m) + 160 * i; }
    u32 record(u32 i, u32 j) { return ld<u32>(ctx(), owner(i) + 144) + 320 * j; }
    // The hide flag each record index last received from slot +168.
    std::vector<int> hidden(u32 n) {
        std::vector<int> out(n, -1);
        // A later call overwrites an earlier one, and -1 stays for an index that got no call. The
        // range test keeps a negative or too large index from writing outside the vector.
        for (const Call& c : calls_to(slot(OWNER_T, 168)))
            if ((s32)c.a[2] >= 0 && c.a[2] < n) out[c.a[2]] = (int)c.a[1];
        return out;
    }
    // The floats record j of owner i received at a slot.
    std::vector<f32> got(u32 i, u32 j, u32 s, int k = 0) {
        std::vector<f32> out;
        // Argument 0 is the object of the call, so one record's calls can be picked out of a slot
        // that the records share; k chooses the float argument.
        for (const Call& c : calls_to(slot(RECORD_T, s)))
            if (c.a[0] == record(i, j)) out.push_back(c.f[k]);
        return out;
    }
    u32 m = 0;
};

TEST_F(DrumAnimationTest, EntriesStandOnTheDrumByTheirAngleFromTheFront) {
    const f32 angles[7] = {0.0f, 90.0f, 90.5f, -30.0f, 180.0f, -90.0f, 45.0f};
    for (u32 i = 0; i < 7; ++i) st_f(ctx(), k_drum_angles + 4 * i, angles[i]);
    run(ctx(), func_002337F0, m);
    EXPECT_EQ(hidden(7), (std::vector<int>{0, 0, 1, 0, 1, 0, 0})) << "exactly 90 degrees is still shown";
    EXPECT_EQ(got(3, 0, 132), std::vector<f32>{1.0f});
    // Slot 128 carries 80 times the sine, truncated, less 24: 0 - 24 = -24 here, 79 - 24 = 55 for
    // record 1 and -40 - 24 = -64 for record 3.
    EXPECT_EQ(got(3, 0, 128), std::vector<f32>{-24.0f});
    EXPECT_EQ(got(3, 0, 184), std::vector<f32>{1.0f});
    EXPECT_EQ(got(3, 0, 124), std::vector<f32>{-32.0f});
    EXPECT_EQ(got(3, 1, 148), std::vector<f32>{0.0f}) << "the cosine of 90 degrees is slightly negative";
    EXPECT_EQ(got(3, 1, 128), std::vector<f32>{55.0f}) << "80 sin of the float quarter turn truncates to 79";
    EXPECT_EQ(got(3, 1, 196, 1), std::vector<f32>{79.0f});
    EXPECT_EQ(got(3, 1, 184), std::vector<f32>{0.6f});
    EXPECT_EQ(got(3, 3, 128), std::vector<f32>{-64.0f}) << "80 sin(-30) = -40, truncated";
    EXPECT_EQ(count(slot(OWNER_T, 180)), 1u);
    // got gathers from the whole log, so without this the second run's values would follow the
    // first's in the same vector.
    g_calls.clear();
    M::show_all.set(ctx(), m, 1);
    run(ctx(), func_002337F0, m);
    EXPECT_EQ(hidden(7), std::vector<int>(7, 0));
    EXPECT_EQ(got(3, 4, 148), std::vector<f32>{0.0f});
    // At 180 degrees the cosine is -1: slot 132 gets it as it is, while slot 148 above gets 0
    // instead of a negative value.
    EXPECT_EQ(got(3, 4, 132), std::vector<f32>{-1.0f});
}

TEST_F(DrumAnimationTest, BurstGlowStopsAtPiWhereEveryRecordIsHidden) {
    M::glow_phase.set(ctx(), m, 3.0f);
    // The phase gains 0.05 per unit, so ten units would take 3.0 to 3.5, past pi.
    run(ctx(), func_002330C0, m, 10.0f);
    EXPECT_EQ(M::glow_phase.get(ctx(), m), 3.1415927f);
    EXPECT_EQ(hidden(7), std::vector<int>(7, 1));
    g_calls.clear();
    M::glow_phase.set(ctx(), m, 0.0f);
    run(ctx(), func_002330C0, m, 20.0f);  // phase 1.0
    EXPECT_EQ(hidden(7), std::vector<int>(7, 0));
    // The product is formed in double and narrowed once, because the exact comparison needs the
    // same rounding as the guest's.
    f32 a0 = (f32)(__builtin_sin((f64)1.0f) * (f64)0.5f);
    EXPECT_EQ(got(2, 0, 148), std::vector<f32>{a0});
    // Record 6 is the last of seven and takes the whole spread: 0.5 on the first float and 1.25 on
    // the second.
    EXPECT_EQ(got(2, 6, 184, 0), std::vector<f32>{1.5f});
    EXPECT_EQ(got(2, 6, 184, 1), std::vector<f32>{2.25f});
    EXPECT_EQ(got(2, 3, 132), std::vector<f32>{0.01f * 3.0f});
}

TEST_F(DrumAnimationTest, JapaneseBurstGlowIsFainterAndSpreadsFurther) {
    g_release_index = 1;
    run(ctx(), func_002330C0, m, 20.0f);  // phase 1.0
    f32 a0 = (f32)(__builtin_sin((f64)1.0f) * (f64)0.3f);
    EXPECT_EQ(got(2, 0, 148), std::vector<f32>{a0});
    EXPECT_EQ(got(2, 6, 184, 0), std::vector<f32>{1.0f + 7 * 0.6f / 7});
    EXPECT_EQ(got(2, 6, 184, 1), std::vector<f32>{1.0f + 7 * 1.6f / 7});
}

TEST_F(DrumAnimationTest, RestingGlowMirrorsFromBothEndsAndLeavesTheMiddleOfAnOddStack) {
    st<s32>(ctx(), owner(2) + 148, 5);
    M::glow_phase.set(ctx(), m, 1.0f);
    run(ctx(), func_00233380, m, 0.0f);
    // Of five records, 1 and 3 are the shown pair, 0 and 4 are hidden, and 2 is sent no flag at
    // all.
    EXPECT_EQ(hidden(5), (std::vector<int>{1, 0, -1, 0, 1}));
    f32 a = (f32)((f64)0.25f * __builtin_sin((f64)1.0f));
    EXPECT_EQ(got(2, 1, 148), std::vector<f32>{a});
    EXPECT_EQ(got(2, 3, 148), std::vector<f32>{a});
    g_calls.clear();
    M::glow_phase.set(ctx(), m, 3.1f);
    run(ctx(), func_00233380, m, 4.0f);
    EXPECT_EQ(M::glow_phase.get(ctx(), m), (3.1f + 0.025f * 4.0f) - 3.1415927f) << "the loop wraps by pi";
}

TEST_F(DrumAnimationTest, CameraCirclesAtRadiusFiftyAndWrapsItsAngle) {
    u32 view = mem(1552);
    M::view.set(ctx(), m, view);
    // Starts as a nonzero word, so the 0 expected below must have been written by the run.
    st<u32>(ctx(), view + 832, 0xFFFFFFFF);
    run(ctx(), func_002335B0, m, 0.0f);
    const f32 eye[4] = {-50.0f, -11.0f, -0.0f, 1.0f}, target[4] = {50.0f, -11.0f, 0.0f, 1.0f};
    // The view holds the eye and target twice; in both copies the target follows 16 bytes after
    // the eye.
    for (u32 base : {1440u, 800u})
        for (u32 k = 0; k < 4; ++k) {
            EXPECT_EQ(ld_f(ctx(), view + base + 4 * k), eye[k]) << base << " " << k;
            EXPECT_EQ(ld_f(ctx(), view + base + 16 + 4 * k), target[k]);
        }
    EXPECT_EQ(ld<u32>(ctx(), view + 832), 0u);
    EXPECT_EQ(calls_to(0x0015CEB0).at(0).a[0], view + 784);
    M::camera_angle.set(ctx(), m, 359.9f);
    run(ctx(), func_002335B0, m, 1.0f);
    // 359.9 + 0.175 = 360.075, which wraps to about 0.075.
    EXPECT_EQ(M::camera_angle.get(ctx(), m), (359.9f + 0.175f) - 360.0f);
}

}  // namespace
}  // namespace scene_test
