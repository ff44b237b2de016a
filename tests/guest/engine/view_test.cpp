// Views and projections, the bucket node, animation tracks and the mixing of clips.
#include <cfloat>
#include <cmath>

#include <cstdlib>

#include "gs/gs_thread.h"
#include "port/port_internal.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002A38D0);
GUEST_DECLARE_EU(func_002A1010);
GUEST_DECLARE2(func_002A0E50, 0x002A0E50, 0x002A3DA0);
GUEST_DECLARE_EU(func_002A3820);
GUEST_DECLARE_EU(func_002A11D0);
GUEST_DECLARE_EU(func_002A0CF0);
GUEST_DECLARE_EU(func_0029FF40);
GUEST_DECLARE_EU(func_002A0180);
GUEST_DECLARE2(func_002A36E0, 0x002A36E0, 0x002A6630);
GUEST_DECLARE_EU(func_002A32D0);
GUEST_DECLARE_EU(func_002A3210);
GUEST_DECLARE_EU(func_002A34A0);
GUEST_DECLARE_EU(func_002A3480);
GUEST_DECLARE_EU(func_002A1640);
GUEST_DECLARE_EU(func_002A1CC0);
GUEST_DECLARE_EU(func_002A1AD0);
GUEST_DECLARE_EU(func_002A19F0);
GUEST_DECLARE_EU(func_002A15E0);
GUEST_DECLARE_EU(func_002A1810);
GUEST_DECLARE_EU(func_002A1270);
GUEST_DECLARE_EU(func_002A13C0);
GUEST_DECLARE_EU(func_002A18A0);
GUEST_DECLARE_EU(func_002A2470);
GUEST_DECLARE_EU(func_002A3A20);
GUEST_DECLARE_EU(func_00240980);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

// Stores the series coefficients for sine and cosine at the addresses where the guest code reads
// them; any rotation would come out wrong without them.
class ViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        put_vec(0x004B2710, -1.0f / 6, 1.0f / 120, -1.0f / 5040, 1.0f / 362880);
        put_vec(0x004B2720, -0.5f, 1.0f / 24, -1.0f / 720, 1.0f / 40320);
    }
};

TEST_F(ViewTest, TheProjectionFollowsTheConsolesFloatRules) {
    const u32 m = 0x00600000;
    // 320 / 320 = 1 for x and 320 / 224 = 1.4285715 for y.
    call(ctx(), func_002A38D0, 0, m, 320.0f, 320.0f, 224.0f, 1.0f, 65536.0f);
    auto p = matrix(m);
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[5], 1.4285715f);
    EXPECT_EQ(p[11], 1.0f);
    EXPECT_EQ(p[15], 0.0f);
    // Near and far are equal, so the depth terms divide by zero. The console's floats have no
    // infinity, so the results must stop at the largest finite value with the sign kept.
    call(ctx(), func_002A38D0, 0, m, 320.0f, 320.0f, 224.0f, 5.0f, 5.0f);
    p = matrix(m);
    EXPECT_EQ(p[10], FLT_MAX);
    EXPECT_EQ(p[14], -FLT_MAX);
    EXPECT_EQ(p[0], 1.0f);
    // A width of 0 must saturate in the same way instead of giving infinity.
    call(ctx(), func_002A38D0, 0, m, 320.0f, 0.0f, 224.0f, 1.0f, 100.0f);
    EXPECT_EQ(matrix(m)[0], FLT_MAX);

    // The screen matrix: p8, p9 on the stack; with p0 = 0 the scales saturate.
    const u32 sp = 0x01F00000;
    // Eight floats travel in registers; the ninth and tenth are read from the stack at +0 and +8,
    // so the stack pointer and both slots must be set before the call.
    set_reg(ctx(), SP, sp);
    st_f(ctx(), sp, 0.0f);
    st_f(ctx(), sp + 8, 1.0f);
    call(ctx(), func_002A1010, 0, m, 100.0f, 2.0f, 3.0f, 320.0f, 224.0f, 2048.0f, 2048.0f, 16777215.0f);
    p = matrix(m);
    // 2 * 320 = 640, and below it 3 * 224 = 672.
    EXPECT_EQ(p[0], 640.0f);
    EXPECT_EQ(p[5], 672.0f);
    EXPECT_EQ(p[10], 16777215.0f / 2);
    EXPECT_EQ(p[12], 2048.0f);
    EXPECT_EQ(p[15], 1.0f);
}

// Runs the camera set-up over three viewports and checks the two projection scales, then checks
// the view matrix of the same object.
TEST_F(ViewTest, TheCameraSetUpTruncatesTheViewportAndWidescreenWidensIt) {
    const u32 v = 0x00610000;
    call(ctx(), func_002A3A20, 0, v);
    struct Case {
        s32 w, h;
        f32 hs, vs;
        bool wide;
        f32 px, py;  // the projection's [0][0], [1][1] for d = 100
    };
    // With widescreen on, 640 / 0.75 truncates to 853.
    const Case cases[] = {{640, 448, 1.0f, 1.0f, false, 100.0f / 640, 100.0f / 448},
                          {640, 448, 1.0f, 1.0f, true, 100.0f / 853, 100.0f / 448},
                          {640, 224, 1.0f, 0.49f, false, 100.0f / 640, 100.0f / 228}};
    // The path selector and the widescreen setting are global to the process, so both are put back
    // after the loop; otherwise later tests would run with this test's values.
    const u32 gpu = g_gpu_path;
    g_gpu_path = 1;
    const u32 sp = 0x01F00000;
    for (const Case& c : cases) {
        setenv("KVORAN_WIDESCREEN", c.wide ? "1" : "0", 1);
        // The setting has to be reset after the environment changes, or the value of the previous
        // case would still apply.
        widescreen_reset();
        st<s32>(ctx(), v + 192 + 56, c.w);
        st<s32>(ctx(), v + 192 + 60, c.h);
        // The arguments are placed by hand: registers f12 to f19 hold the first eight floats and
        // the ninth, 65536, goes on the stack. f12 is the distance of 100, f13 and f14 the two
        // scales of the case.
        set_reg(ctx(), SP, sp);
        st_f(ctx(), sp, 65536.0f);
        for (int i = 0; i < 8; ++i) ctx()->fpr[12 + i] = 1.0f;
        ctx()->fpr[12] = 100.0f;
        ctx()->fpr[13] = c.hs;
        ctx()->fpr[14] = c.vs;
        call(ctx(), func_002A0E50, 0, v);
        auto p = matrix(v + 64);
        // Exact quotients show that the viewport was cut to a whole number first: the wide case
        // expects 100 / 853, not 100 / 853.33.
        EXPECT_FLOAT_EQ(p[0], c.px) << c.wide;
        EXPECT_FLOAT_EQ(p[5], c.py) << c.h;
    }
    unsetenv("KVORAN_WIDESCREEN");
    widescreen_reset();
    g_gpu_path = gpu;

    // The camera stands at (1, 2, 3) without rotation. The view matrix moves the world the
    // opposite way, so its last row is (-1, -2, -3, 1).
    put_vec(v + 128, 1, 2, 3, 1);
    put_vec(v + 144, 0, 0, 0, 1);
    call(ctx(), func_002A3820, 0, v);
    EXPECT_EQ(matrix(v), (std::vector<f32>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1}));
}

TEST_F(ViewTest, LookAtAnglesFollowTheTarget) {
    // The guest's atan2f is replaced by the host's, with the arguments in the same order.
    fake(0x0011F8B0, [](GuestContext* c, u32) { ret_f(c, std::atan2(arg_f<0>(c), arg_f<1>(c))); }, "atan2f");
    const u32 aim = 0x00620000;
    call(ctx(), func_002A0180, 0, aim, 0u);
    st<u8>(ctx(), aim + 52, 1);
    // A target along +z needs no turn, so the angles stay 0. One along +x, below, needs a quarter
    // turn about y, 1.5707964, and still no roll.
    put_vec(aim + 32, 0, 0, 10, 1);
    call(ctx(), func_0029FF40, 0, aim);
    EXPECT_EQ(vec(aim + 16), (std::vector<f32>{0, 0, 0, 1}));
    put_vec(aim + 32, 10, 0, 0, 1);
    call(ctx(), func_0029FF40, 0, aim);
    EXPECT_NEAR(vec(aim + 16)[1], 1.5707964f, 1e-6);
    EXPECT_EQ(vec(aim + 16)[2], 0.0f);
}

// Bucket entries whose slot +12 prepares and +20 draws, recorded; their key is at +136.
class BucketTest : public EngineTest {
protected:
    const u32 evt = 0x00780000;
    void SetUp() override {
        EngineTest::SetUp();
        recorder(0x0078000C);
        recorder(0x00780014);
        // The sort calls its comparison by address, so the real function is registered there.
        fake(0x002A3480, func_002A3480, "func_002A3480");
        st<u32>(ctx(), evt + 12, 0x0078000C);
        st<u32>(ctx(), evt + 20, 0x00780014);
    }
    // Entries lie 0x100 apart, far enough to keep the key at +136 and the class table at +144 of
    // one clear of the next.
    u32 entry(u32 i, f32 key) {
        u32 e = 0x00790000 + 0x100 * i;
        st<u32>(ctx(), e + 144, evt);
        st_f(ctx(), e + 136, key);
        return e;
    }
    // The node's list at +212 holds one holder per bucket, and the holder's first word is the
    // address of the bucket's pointer array, hence the extra load.
    u32 bucket(u32 node, s32 k) { return ld<u32>(ctx(), call(ctx(), func_002AAE30, 0, node + 212, k)); }
    // Appends by inserting at the current count, which keeps the order of the calls for buckets
    // that are not sorted.
    void put(u32 node, s32 k, u32 e) {
        u32 a = bucket(node, k);
        call(ctx(), func_002AB090, 0, a, e, PointerArray::count.get(ctx(), a));
    }
};

TEST_F(BucketTest, DrawPreparesAndSortsBucketOneAndDrawsTheBucketsInOrder) {
    const u32 node = 0x00700000;
    call(ctx(), func_002A36E0, 0, node, 4, 4, 4);
    // A draw with all buckets empty must call nothing.
    call(ctx(), func_002A32D0, 0, node, 0x007A0000u, 0x007B0000u);
    EXPECT_TRUE(calls_to(0x0078000C).empty());
    u32 a = entry(0, 0), low = entry(1, 5.0f), high = entry(2, 9.5f), c = entry(3, 0);
    put(node, 0, a);
    put(node, 1, low);
    put(node, 1, high);
    put(node, 2, c);
    call(ctx(), func_002A32D0, 0, node, 0x007A0000u, 0x007B0000u);
    // Only the two entries of bucket one are prepared; those in buckets 0 and 2 are drawn without
    // it.
    EXPECT_EQ(calls_to(0x0078000C).size(), 2u);
    auto drawn = calls_to(0x00780014);
    ASSERT_EQ(drawn.size(), 4u);
    // low was added before high, yet high is drawn first: bucket one is sorted by falling key, 9.5
    // before 5.0, and stays between buckets 0 and 2.
    EXPECT_EQ((std::vector<u32>{drawn[0].a[0], drawn[1].a[0], drawn[2].a[0], drawn[3].a[0]}),
              (std::vector<u32>{a, high, low, c}));
    EXPECT_EQ(drawn[0].a[2], 0x007B0000u);
    // 9.5 and 9.2 compare as equal, so a difference of 0.3 does not order these two entries.
    EXPECT_EQ(call(ctx(), func_002A3480, 0, entry(4, 9.5f), entry(5, 9.2f)), 0u);

    // a now stands in two buckets. The removal must empty bucket 0 and leave both c and a in
    // bucket 2.
    put(node, 2, a);
    call(ctx(), func_002A3210, 0, node, a);  // from bucket 0 only
    EXPECT_EQ(PointerArray::count.get(ctx(), bucket(node, 0)), 0);
    EXPECT_EQ(PointerArray::count.get(ctx(), bucket(node, 2)), 2);
}

TEST_F(BucketTest, TheUpdateHandsTheRenderSettingsDown) {
    fake(0x00780010, [](GuestContext* c, u32) { record(c, 0x00780010); }, "child update");
    st<u32>(ctx(), evt + 16, 0x00780010);
    const u32 node = 0x00700000, child = 0x00710000, world = 0x00720000;
    call(ctx(), func_002A36E0, 0, node, 4, 4, 4);
    call(ctx(), func_002A2470, 0, child);
    // Set after the child's constructor has run, so that the child's update slot is the recorder
    // when the node updates it.
    Node::vtable.set(ctx(), child, evt);
    call(ctx(), func_00240980, 0, node, child);
    call(ctx(), func_002AC130, 0, world);
    call(ctx(), func_002A34A0, 0, node, world, 0x00730000u);
    // Without flag 0x40 the node takes over the settings it is handed and passes the same pointer
    // to its child.
    EXPECT_EQ(ld<u32>(ctx(), node + 236), 0x00730000u);
    ASSERT_EQ(calls_to(0x00780010).size(), 1u);
    EXPECT_EQ(calls_to(0x00780010)[0].a[2], 0x00730000u);
    // With flag 0x40 the node keeps the settings it already has: the child must get 0x00740000
    // although 0x00730000 is passed in again.
    Node::flags.set(ctx(), node, 0x40);
    st<u32>(ctx(), node + 236, 0x00740000);
    st<u8>(ctx(), 0x00740000 + 213, 5);  // its own settings run their modifier pass: a reset
    call(ctx(), func_002A34A0, 0, node, world, 0x00730000u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00740000 + 213), 0);
    EXPECT_EQ(calls_to(0x00780010)[1].a[2], 0x00740000u);
}


TEST_F(EngineTest, AnimationTimeAdvancesAndLoops) {
    const u32 r = 0x00600000;
    struct Case {
        f32 time, step, loop_start;
        u8 loop;
        u32 result;
        f32 after;
    };
    // The length is 10 frames. 9.5 + 0.5 = 10 already counts as the end and gives result 1. With
    // looping, the excess is added to the loop start: 9 + 3.5 = 12.5 is 2.5 past the end, and 3 +
    // 2.5 = 5.5. Short of the end the result is 0.
    const Case cases[] = {{9.5f, 0.5f, 3.0f, 0, 1, 10.0f}, {9.5f, 0.5f, 3.0f, 1, 1, 3.0f}, {9.0f, 3.5f, 3.0f, 1, 1, 5.5f},
                          {2.0f, 1.0f, 0.0f, 0, 0, 3.0f}};
    for (const Case& c : cases) {
        st_f(ctx(), r + 28, c.time);
        st_f(ctx(), r + 36, c.loop_start);
        st<u16>(ctx(), r + 40, 10);
        st<u8>(ctx(), r + 42, c.loop);
        EXPECT_EQ(call(ctx(), func_002A1640, 0, r, c.step), c.result);
        EXPECT_EQ(ld_f(ctx(), r + 28), c.after);
    }
    const u32 e = 0x00600100;
    // This channel has no sources, so each evaluation falls back to its neutral value: (0, 0, 0,
    // 1) for the first and (1, 1, 1, 1) for the second.
    call(ctx(), func_002A1CC0, 0, e);
    call(ctx(), func_002A1AD0, 0, 0x00600200u, e);
    EXPECT_EQ(vec(0x00600200), (std::vector<f32>{0, 0, 0, 1}));
    call(ctx(), func_002A19F0, 0, 0x00600200u, e);
    EXPECT_EQ(vec(0x00600200), (std::vector<f32>{1, 1, 1, 1}));
}

// A source whose class table is 0 (a record never built) ends the evaluation in the fatal dump
// of a virtual call through nothing, naming the slot and the source, where it was a call into
// nothing of address 0.
using EngineDeathTest = EngineTest;
TEST_F(EngineDeathTest, ASourceWithoutAClassTableIsNamedInTheFatalDump) {
    const u32 e = 0x00600100, source = 0x00600300;
    call(ctx(), func_002A1CC0, 0, e);
    st<u32>(ctx(), e, source);
    // The class table is read at +16 of the source, so the zero there is what the dump must
    // report. EXPECT_EXIT runs the call in a child process and also checks for exit code 1.
    st<u32>(ctx(), source + 16, 0);
    EXPECT_EXIT(call(ctx(), func_002A1AD0, 0, 0x00600200u, e), ::testing::ExitedWithCode(1),
                "virtual call \\+16 on object 00600300, whose class table is 0");
}

// A rotation source per clip: the quaternion at the source's +0, written by slot +16.
void source_value(GuestContext* ctx, u32) {
    // The destination comes first, then the source. Copying words rather than floats keeps each
    // bit of the value.
    u32 out = arg<0>(ctx), src = arg<1>(ctx);
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, out + i, ld<u32>(ctx, src + i));
}

TEST_F(ViewTest, ClipsBlendRotationsPairwiseAndAverageTheirPositions) {
    fake(0x007C0010, source_value, "source");
    fake(0x0011F880, [](GuestContext* c, u32) { ret_f(c, std::acos(arg_f<0>(c))); }, "acosf");
    const u32 svt = 0x007C0000;
    // Both slots copy the stored value, so rotation and position sources can share one class
    // table.
    st<u32>(ctx(), svt + 16, 0x007C0010);
    st<u32>(ctx(), svt + 12, 0x007C0010);
    const u32 mixer = 0x00700000;
    call(ctx(), func_002A15E0, 0, mixer, 4);
    const f32 h = std::sqrt(0.5f);
    // The second clip weighs 3 of 4 in total, which gives both the blend factor of 0.75 and the
    // divisor of 4.0 used below.
    const f32 weights[2] = {1.0f, 3.0f};
    // No rotation, and 90 degrees about z: the half angle's sine and cosine are both the square
    // root of 0.5.
    const f32 quats[2][4] = {{0, 0, 0, 1}, {0, 0, h, h}};
    const f32 positions[2][4] = {{4, 0, 0, 1}, {8, 4, 0, 1}};
    for (u32 i = 0; i < 2; ++i) {
        u32 clip = 0x00710000 + 0x100 * i, ch = 0x00720000 + 0x100 * i, rot = ch + 0x20, pos = ch + 0x60;
        call(ctx(), func_002A1810, 0, clip, 10u, 0u, 0u, 4, weights[i]);
        // The channel is initialised before its source pointers are stored, because initialising
        // leaves it without sources.
        call(ctx(), func_002A1CC0, 0, ch);
        put_vec(rot, quats[i][0], quats[i][1], quats[i][2], quats[i][3]);
        st<u32>(ctx(), rot + 16, svt);
        put_vec(pos, positions[i][0], positions[i][1], positions[i][2], positions[i][3]);
        st<u32>(ctx(), pos + 16, svt);
        st<u32>(ctx(), ch + 0, rot);
        st<u32>(ctx(), ch + 4, pos);
        // Each clip gets its only channel at index 0, and the mixer gets the clips in order, so
        // channel 0 of both clips is blended.
        call(ctx(), func_002AB090, 0, clip + 4, ch, 0);
        call(ctx(), func_002AB090, 0, mixer + 32, clip, (s32)i);
    }
    call(ctx(), func_002A1270, 0, 0x00730000u, mixer, 0u);
    auto q = vec(0x00730000);  // t = 0.75 of 90 degrees about z
    // The blended turn is 67.5 degrees. A quaternion holds the half angle, so z is the sine of
    // 0.75 * 45 degrees.
    EXPECT_NEAR(q[2], std::sin(0.75f * 0.7853982f), 1e-5);
    call(ctx(), func_002A13C0, 0, 0x00730000u, mixer, 0u, 4.0f);
    // Weighted averages: x = (4 * 1 + 8 * 3) / 4 = 7 and y = (0 * 1 + 4 * 3) / 4 = 3.
    EXPECT_EQ(vec(0x00730000), (std::vector<f32>{7, 3, 0, 1}));

    const u32 bare = 0x00740000, m = 0x00750000;
    call(ctx(), func_002A1CC0, 0, bare);
    // With no sources the channel's defaults combine to the identity matrix.
    call(ctx(), func_002A18A0, 0, m, bare, 0.0f);
    EXPECT_EQ(matrix(m), (std::vector<f32>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

}  // namespace
