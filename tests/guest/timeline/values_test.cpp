// The value channels: opacity by channel or all four, the average, the multi-entry scale move,
// the jump that leaves the motion alone, the reset; the runner methods and the picture look-up.
#include "tests/guest/timeline/tl_fixture.h"

namespace {

using namespace guest;
using namespace tl_test;

// Holds a track in raw memory linked to a bare runner. The curve routines are plain recorders
// here, so tests check which curves were reached and with what values, and write a curve's x
// themselves when a result depends on it.
class Values : public TimelineTest {
protected:
    void SetUp() override {
        TimelineTest::SetUp();
        t = mem(TimelineTrack::size);
        r = mem(32);
        TimelineTrack::runner.set(ctx(), t, r);
    }
    // The first argument of a curve routine is the curve's address, so this lists the curves
    // touched, in call order.
    std::vector<u32> curves_of(u32 fn) {
        std::vector<u32> out;
        for (const Call& c : calls_to(fn)) out.push_back(c.a[0]);
        return out;
    }
    u32 t = 0, r = 0;
};

TEST_F(Values, OpacityByChannelOrAllFour) {
    struct Case {
        u32 channel;
        std::vector<u32> curves;
    };
    // The four opacity curves lie 80 bytes apart from t + 144, so channel 2 is 144 + 160 = 304;
    // channel 4 stands for all of them.
    for (const Case& k : {Case{4, {144, 224, 304, 384}}, Case{2, {304}}}) {
        g_calls.clear();
        run(ctx(), func_002301C0, t, k.channel, 0.25f);
        std::vector<u32> want;
        for (u32 c : k.curves) want.push_back(t + c);
        EXPECT_EQ(curves_of(0x00226830), want);
        EXPECT_EQ(curves_of(0x002267F0), want);
        EXPECT_EQ(calls_to(0x00226830)[0].f[0], 0.25f);
    }
    const f32 values[] = {1.0f, 0.5f, 0.0f, 0.5f};
    // A curve's x is 16 bytes in, so the first opacity value is at 144 + 16 = 160.
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), t + 160 + 80 * i, values[i]);
    // Channel 4 asks for the average: (1 + 0.5 + 0 + 0.5) / 4 = 0.5. Channel 1 afterwards returns
    // its own value, also 0.5.
    run(ctx(), func_00230280, t, 4u);
    EXPECT_EQ(ret_f_of(ctx()), 0.5f);
    run(ctx(), func_00230280, t, 1u);
    EXPECT_EQ(ret_f_of(ctx()), 0.5f);
}

TEST_F(Values, ScaleMoveFromEachEntryKeepsTheFrameBalanced) {
    struct Case {
        u32 at;
        std::vector<u32> calls;  // the curve routines reached, in order
    };
    // Each later entry skips the calls before it; at 0x4C only the frame's removal and the return
    // are left.
    const Case cases[] = {
        {0x00, {0x002267C0, 0x002267B0, 0x002267A0, 0x00226750}},
        {0x20, {0x002267B0, 0x002267A0, 0x00226750}},
        {0x40, {0x00226750}},
        {0x4C, {}},
    };
    for (const Case& k : cases) {
        GuestContext* c = ctx();
        u32 sp = reg(c, SP);
        // An entry part-way in finds the frame its earlier steps made.
        if (k.at != 0) {
            // The 48-byte frame is built by hand with the saved $f20 at +0, $s0 at +16 and the
            // return address at +32. $s0 itself holds the track, as the skipped steps would have
            // left it.
            set_reg(c, SP, sp - 48);
            st<u32>(c, sp - 48 + 32, 0x00100008);
            st<u64>(c, sp - 48 + 16, 0x1234);
            st_f(c, sp - 48 + 0, 9.0f);
            set_reg(c, S0, t);
        } else {
            // From the start, the routine saves these caller values itself and must bring them
            // back.
            set_reg(c, S0, 0x1234);
            c->fpr[20] = 9.0f;
        }
        set_reg(c, A0, t);
        c->fpr[12] = 2.0f;
        c->fpr[13] = 3.0f;
        g_calls.clear();
        set_reg(c, RA, 0x00100008);
        // Entry 0 means the routine's start; any other entry is passed as a full guest address.
        func_00230000(c, k.at == 0 ? 0 : 0x00230000 + k.at);
        std::vector<u32> got;
        for (const Call& call : g_calls) got.push_back(call.address);
        EXPECT_EQ(got, k.calls) << k.at;
        for (const Call& call : g_calls) EXPECT_EQ(call.a[0], t + 464) << k.at;
        if (k.at == 0) {
            EXPECT_EQ(calls_to(0x002267C0)[0].f[0], 2.0f);
            EXPECT_EQ(calls_to(0x002267C0)[0].f[1], 0.0f);
            EXPECT_EQ(calls_to(0x002267A0)[0].f[0], 3.0f);  // the duration kept in $f20
        }
        // Whichever entry was used, the stack pointer, $s0 and $f20 must end with the caller's
        // values, or the code after the call would run on a shifted stack or lost registers.
        EXPECT_EQ(reg(c, SP), sp) << k.at;
        EXPECT_EQ(reg(c, S0), 0x1234u) << k.at;
        EXPECT_EQ(c->fpr[20], 9.0f) << k.at;
    }
}

TEST_F(Values, JumpLeavesTheMotionAndResetLeavesThePosition) {
    // The state byte, z, elapsed time and duration get distinctive values so that any write to
    // them by the jump would show.
    st<u8>(ctx(), t, 2);
    KeyframeCurve::z.set(ctx(), t, 7.0f);
    KeyframeCurve::elapsed.set(ctx(), t, 0.25f);
    KeyframeCurve::duration.set(ctx(), t, 4.0f);
    run(ctx(), func_0022E990, t, 1.5f, 2.5f);
    EXPECT_EQ(KeyframeCurve::x.get(ctx(), t), 1.5f);
    EXPECT_EQ(KeyframeCurve::target_y.get(ctx(), t), 2.5f);
    EXPECT_EQ(ld_f(ctx(), t + 56), 0.0f);
    EXPECT_EQ(KeyframeCurve::z.get(ctx(), t), 7.0f);
    EXPECT_EQ(ld<u8>(ctx(), t), 2u);
    EXPECT_EQ(KeyframeCurve::elapsed.get(ctx(), t), 0.25f);
    EXPECT_EQ(KeyframeCurve::duration.get(ctx(), t), 4.0f);

    TimelineRunner::event_index.set(ctx(), r, 3);
    TimelineRunner::start_delay.set(ctx(), r, 5.0f);
    g_calls.clear();
    run(ctx(), func_0022E9D0, t);
    EXPECT_EQ(TimelineRunner::event_index.get(ctx(), r), 0);
    EXPECT_EQ(TimelineRunner::start_delay.get(ctx(), r), 0.0f);
    EXPECT_EQ(TimelineTrack::kind.get(ctx(), t), 1);
    EXPECT_EQ(TimelineTrack::pivot_x.get(ctx(), t), 0.5f);
    EXPECT_EQ(TimelineTrack::factor.get(ctx(), t), 1.0f);
    // The position curve at t itself is missing from this list: the reset covers the four
    // opacities, scale and rotation in that order, which is why indices 4 and 5 below are scale
    // and rotation.
    EXPECT_EQ(curves_of(0x001F1E00), (std::vector<u32>{t + 144, t + 224, t + 304, t + 384, t + 464, t + 544}));
    auto sets = calls_to(0x00226830);
    ASSERT_EQ(sets.size(), 6u);
    EXPECT_EQ(sets[4].f[0], 1.0f);  // scale
    EXPECT_EQ(sets[5].f[0], 0.0f);  // rotation
    EXPECT_EQ(KeyframeCurve::x.get(ctx(), t), 1.5f);
}

TEST_F(Values, RunnerStartStopAndPictureLookUp) {
    u32 runner_table = mem(0x100);
    for (u32 off = 0; off < 0x100; off += 4) st<u32>(ctx(), runner_table + off, slot_fn(k_runner_table, off));
    TimelineRunner::vtable.set(ctx(), r, runner_table);
    // Bit 0 starts clear with its neighbours set. The flags stay 0x0E because both methods hand
    // their change to slot +28, which only records here: the first passes 0, the second 1.
    TimelineRunner::flags.set(ctx(), r, 0x0E);
    run(ctx(), func_00230800, r);
    run(ctx(), func_002307D0, r);
    EXPECT_EQ(TimelineRunner::flags.get(ctx(), r), 0x0E);
    auto c = slot_calls(k_runner_table, 28);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].a[1], 0u);
    EXPECT_EQ(c[1].a[1], 1u);

    u32 table = mem(16), addresses = mem(16), package = mem(32), offsets = mem(16);
    // Without a package in the table's first word, index 1 reads the second word of the address
    // list found at +8.
    st<u32>(ctx(), addresses + 4, 0x00777000);
    st<u32>(ctx(), table + 8, addresses);
    EXPECT_EQ(run(ctx(), func_0022FBC0, table, 1u), 0x00777000u);
    // With a package, the result is its base at +24 plus the indexed offset from the list at +20:
    // 0x00880000 + 0x40. The address list is still in place, so this also shows that the package
    // takes precedence.
    st<u32>(ctx(), offsets + 4, 0x40);
    st<u32>(ctx(), package + 20, offsets);
    st<u32>(ctx(), package + 24, 0x00880000);
    st<u32>(ctx(), table, package);
    EXPECT_EQ(run(ctx(), func_0022FBC0, table, 1u), 0x00880040u);
}

}  // namespace
