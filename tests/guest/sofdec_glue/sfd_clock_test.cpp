// The playback clock: the hardware-timer time base over the runtime's EE timers, the time sources
// and the time read, frame ticks and frame rates, the picture timing decision, time codes, the
// timer record with the audio clock correction, its ring and the timing log.
#include <cstring>

#include "tests/guest/sofdec_glue/sofdec_test.h"

namespace sofdec_test {
namespace {

using namespace guest;

class SfdClockTest : public SofdecTest {
protected:
    void SetUp() override {
        SofdecTest::SetUp();
        h = create_handle({module_descriptor(0), module_descriptor(1)});
        ASSERT_NE(h, 0u);
    }
    void set_param(u32 id, s32 v) { st<s32>(ctx(), h + SfdHandle::word_table + 4 * id, v); }
    std::pair<s32, s32> read(GuestFunction fn) {
        u32 out = mem(16);
        run(ctx(), fn, h, out, out + 4);
        return {ld<s32>(ctx(), out), ld<s32>(ctx(), out + 4)};
    }
    u32 h = 0;
};

TEST_F(SfdClockTest, TheTimeBaseExtendsTheTimersSixteenBitCount) {
    const u32 mode1 = 0x10000810, count1 = 0x10000800;
    st<u32>(ctx(), 0x004B2030 + 4, mode1);
    st<u32>(ctx(), 0x004B2040 + 4, count1);
    g_results[0x0025A040] = (u32)-1;  // no named settings
    st<u32>(ctx(), mode1, 0x83);       // counting at another rate: the start resets it
    run(ctx(), func_0029C638, 1u);
    EXPECT_EQ(ld<u32>(ctx(), mode1) & 0xC7, 0x82u);
    EXPECT_EQ(ld<s64>(ctx(), 0x00410268), 576000);
    run(ctx(), func_0029C970);
    EXPECT_EQ(ret64_of(ctx()), 576000u);
    // The count held still by hand: 65530, then 4 after a wrap.
    st<u32>(ctx(), mode1, 0x02);
    st<u32>(ctx(), count1, 65530);
    run(ctx(), func_0029C800);
    u64 first = ret64_of(ctx());
    st<u32>(ctx(), count1, 4);
    run(ctx(), func_0029C800);
    EXPECT_EQ(ret64_of(ctx()) - first, 10u);
    EXPECT_EQ(ld<u64>(ctx(), 0x00539430), 65536u);
    EXPECT_EQ(run(ctx(), func_0029C928), 0u);
    // Conversions of 576000 ticks.
    run(ctx(), func_0029C980, (u64)576000);
    EXPECT_EQ(ret64_of(ctx()), 1000000u);
    run(ctx(), func_0029C9C0, (u64)576000);
    EXPECT_EQ(ret64_of(ctx()), 1000u);
    run(ctx(), func_0029CA60, 576000u);
    EXPECT_FLOAT_EQ(ret_f_of(ctx()), 1000.0f);
    // The finish gives the timer back with its old mode (bits 10 and 11 inverted).
    run(ctx(), func_0029C790);
    EXPECT_EQ(ld<u32>(ctx(), mode1) & 0x3FF, 0x83u);  // the old mode, its bits 10 and 11 inverted
    // Without a timer: rate 1 and time 0.
    run(ctx(), func_0029C638, (u32)-1);
    EXPECT_EQ(run(ctx(), func_0029C928), 1u);
    run(ctx(), func_0029C800);
    EXPECT_EQ(ret64_of(ctx()), 0u);
}

TEST_F(SfdClockTest, TheTimeSources) {
    struct Case {
        s32 state;
        u32 source;
        s32 count, unit;
    } cases[] = {{4, 0, -2, 1}, {2, 0, -1, 1}, {2, 1, -1, 1}, {-6, 1, 1234, 60000}, {6, 5, -2, 1}, {2, 5, -1, 1}};
    SfdTimingRecord::frame_clock.set(ctx(), sfd_timing(h), 1234);
    for (const Case& c : cases) {
        SfdHandle::state.set(ctx(), h, c.state);
        set_param(15, (s32)c.source);
        auto t = read(func_002957F0);
        EXPECT_EQ(t.first, c.count) << c.state << " " << c.source;
        EXPECT_EQ(t.second, c.unit) << c.state << " " << c.source;
    }
    // An empty slot falls back to source 0; the read took the SFD lock.
    SfdHandle::state.set(ctx(), h, 4);
    set_param(15, 2);
    EXPECT_EQ(read(func_002957F0).first, -2);
    EXPECT_GE(calls_to(k_lock).size(), 1u);
}

TEST_F(SfdClockTest, TheExternalClockAccumulatesAcrossItsWrap) {
    static s32 value;
    fake(k_test_code + 0xC00, [](GuestContext* c, u32) {
        st<s32>(c, arg<1>(c), value);
        st<s32>(c, arg<2>(c), 1000);
        ret(c, 0);
    }, "clock");
    EXPECT_EQ(run(ctx(), func_00295BF0, h, k_test_code + 0xC00, 127u, 0u), 0u);
    EXPECT_EQ(sfd_param(ctx(), h, 15), 5);
    EXPECT_EQ(sfd_param(ctx(), h, 71), 0);
    SfdHandle::state.set(ctx(), h, 4);
    value = 100;
    EXPECT_EQ(read(func_00295950).first, 0);  // the first value is only stored
    value = 30;                               // the clock wrapped at 127
    EXPECT_EQ(read(func_00295950).first, 58);
    // Paused: values are stored, not accumulated.
    SfdHandle::pause_hold.set(ctx(), h, 1);
    value = 40;
    EXPECT_EQ(read(func_00295950).first, 58);
}

TEST_F(SfdClockTest, FrameTicksAndFrameRates) {
    st<s32>(ctx(), k_picture_rates.eu + 4, 29970);
    st<s32>(ctx(), k_picture_rates.eu + 8, 30000);
    SfdHandle::frame_rate_code.set(ctx(), h, 1);
    SfdTimingRecord::second_clock.set(ctx(), sfd_timing(h), 0);
    run(ctx(), func_00296218, h, 2u);
    EXPECT_EQ(SfdTimingRecord::frame_clock.get(ctx(), sfd_timing(h)), 2002);  // 60000 x 1000 / 29970
    EXPECT_EQ(SfdTimingRecord::second_clock.get(ctx(), sfd_timing(h)), 2002);
    run(ctx(), func_00296218, h, 1u);  // only event 2 ticks
    EXPECT_EQ(SfdTimingRecord::frame_clock.get(ctx(), sfd_timing(h)), 2002);
    u32 out = mem(16);
    SfdHandle::frame_rate_code.set(ctx(), h, 2);
    SfdTimingRecord::speed.set(ctx(), sfd_timing(h), 500);
    EXPECT_EQ(run(ctx(), func_002963E8, h, out), 0u);
    EXPECT_EQ(ld<s32>(ctx(), out), 15000);
    SfdHandle::frame_rate_code.set(ctx(), h, 0);
    EXPECT_EQ(run(ctx(), func_00296370, h, out), 0u);
    EXPECT_EQ(ld<s32>(ctx(), out), -1);
    // The time refresh: a changed time runs the time-change step with the old time in place.
    SfdHandle::state.set(ctx(), h, 4);
    set_param(15, 1);
    set_param(71, 1);
    SfdTimingRecord::frame_clock.set(ctx(), sfd_timing(h), 777);
    EXPECT_EQ(run(ctx(), func_00295DD0, h), 1u);
    EXPECT_EQ(SfdTimingRecord::now_count.get(ctx(), sfd_timing(h)), 777);
    EXPECT_EQ(SfdTimingRecord::change_clock.get(ctx(), sfd_timing(h)), 777);
    // With parameter 71 at 1 the periodic update neither reads nor requests.
    SfdHandle::activity.set(ctx(), h, 0);
    EXPECT_EQ(run(ctx(), func_00295CE0, h), 0u);
    EXPECT_EQ(SfdHandle::activity.get(ctx(), h), 0);
}

TEST_F(SfdClockTest, ThePictureTimingDecision) {
    u32 out = mem(16);
    auto decide = [&](s32 t, s32 u) {
        st<u32>(ctx(), out, 0xFFFF);
        run(ctx(), func_00296638, h, t, u, out, 0u);
        return ld<u32>(ctx(), out);
    };
    // No clock: playing without one goes ahead; without time the second frame clock starts.
    SfdTimingRecord::now_count.set(ctx(), sfd_timing(h), -2);
    EXPECT_EQ(decide(1, 30), 1u);
    SfdTimingRecord::now_count.set(ctx(), sfd_timing(h), -1);
    SfdTimingRecord::second_clock.set(ctx(), sfd_timing(h), -7);
    EXPECT_EQ(decide(1, 30), 1u);
    EXPECT_EQ(SfdTimingRecord::second_clock.get(ctx(), sfd_timing(h)), 0);
    // The frame-clock source compares strictly: 3000 / 90000 against 1 / 30.
    SfdTimingRecord::now_count.set(ctx(), sfd_timing(h), 3000);
    SfdTimingRecord::now_unit.set(ctx(), sfd_timing(h), 90000);
    set_param(15, 1);
    EXPECT_EQ(decide(1, 30), 1u);
    EXPECT_EQ(decide(2, 30), 0u);
    // Other sources: a window of 0.05 s; a late picture is counted once.
    set_param(15, 2);
    set_param(46, 500);
    SfdTimingRecord::now_count.set(ctx(), sfd_timing(h), 1000);
    SfdTimingRecord::now_unit.set(ctx(), sfd_timing(h), 1000);  // now 1 s
    EXPECT_EQ(decide(1060, 1000), 0u);           // 0.06 s early
    EXPECT_EQ(decide(940, 1000), 1u);            // 0.06 s late
    EXPECT_EQ(SfdTimingRecord::late_count.get(ctx(), sfd_timing(h)), 101);
    EXPECT_EQ(decide(940, 1000), 1u);
    EXPECT_EQ(SfdTimingRecord::late_count.get(ctx(), sfd_timing(h)), 101);
    EXPECT_EQ(decide(1010, 1000), 0u);  // in the window after late pictures: strict
    EXPECT_EQ(SfdTimingRecord::late_count.get(ctx(), sfd_timing(h)), 0);
    EXPECT_EQ(decide(990, 1000), 0u);   // no late picture since: the last decision repeats
    // An SFD time unit of 0 answers 1 rather than trapping.
    st<u32>(ctx(), sfd_time_unit, 0);
    EXPECT_EQ(decide(5000, 1000), 1u);
    // The gate position: parameter 14 puts it on the display side.
    set_param(14, 0);
    EXPECT_EQ(run(ctx(), func_00296570, h, 1u, 1u, out), 0u);
    EXPECT_EQ(ld<u32>(ctx(), out), 1u);
    set_param(14, 1);
    EXPECT_EQ(run(ctx(), func_002964B0, h, 99999u, 1u), 1u);
}

TEST_F(SfdClockTest, TimeCodes) {
    st<u32>(ctx(), k_picture_rates.eu + 4 * 4, 29970);
    st<u32>(ctx(), sfd_time_code_table + 4 * 8, 0x00295FC8);  // code 4, non-drop
    st<u32>(ctx(), sfd_time_code_table + 4 * 9, 0x002960D8);  // code 4, drop frame
    u32 rec = mem(32), out = mem(16);
    auto convert = [&](s32 drop, s32 hh, s32 mm, s32 ss, s32 ff, s16 field) {
        const s32 words[7] = {4, drop, hh, mm, ss, ff, 0};
        for (u32 i = 0; i < 7; ++i) st<s32>(ctx(), rec + 4 * i, words[i]);
        st<s16>(ctx(), rec + 30, field);
        run(ctx(), func_00295E60, rec, out, out + 4);
        return std::pair<s32, s32>{ld<s32>(ctx(), out), ld<s32>(ctx(), out + 4)};
    };
    EXPECT_EQ(convert(0, 0, 1, 2, 3, 0), (std::pair<s32, s32>{1863000, 29970}));
    EXPECT_EQ(convert(1, 0, 10, 0, 0, 0), (std::pair<s32, s32>{17982000, 29970}));
    EXPECT_EQ(convert(1, 0, 10, 0, 0, -1).first, 17981500);
    // The other drop-frame converters, called as the table would.
    const s32 words[7] = {0, 1, 1, 0, 0, 0, 0};
    for (u32 i = 0; i < 7; ++i) st<s32>(ctx(), rec + 4 * i, words[i]);
    st<s16>(ctx(), rec + 30, 0);
    run(ctx(), func_00296038, 24000u, rec, out, out + 4);
    EXPECT_EQ(ld<s32>(ctx(), out), 86292000);
    // A missing converter: 0xFF000221, 0 / 1.
    st<u32>(ctx(), rec, 5);
    EXPECT_EQ(run(ctx(), func_00295E60, rec, out, out + 4), 0xFF000221u);
    EXPECT_EQ(ld<s32>(ctx(), out + 4), 1);
}

TEST_F(SfdClockTest, TheAudioClockCorrection) {
    namespace T = SfdTimerRecord;
    u32 t = h + SfdHandle::timer, a = mem(16), s = mem(16), o = mem(16);
    run(ctx(), func_002971F8, t);
    EXPECT_EQ(T::correct.get(ctx(), t), 1);
    EXPECT_EQ(T::ring_length.get(ctx(), t), 10);
    EXPECT_EQ(T::ring_resets.get(ctx(), t), 1);
    EXPECT_EQ(T::anchor_system.get(ctx(), t), -1);
    EXPECT_EQ(T::step_count.get(ctx(), t), 16683);
    auto correct = [&](s64 ac, s64 au, s64 sc, s64 su) {
        st<s64>(ctx(), a, ac);
        st<s64>(ctx(), a + 8, au);
        st<s64>(ctx(), s, sc);
        st<s64>(ctx(), s + 8, su);
        run(ctx(), func_002973F8, t, a, s, o);
        return std::pair<s64, s64>{ld<s64>(ctx(), o), ld<s64>(ctx(), o + 8)};
    };
    // The first audio time anchors the record.
    EXPECT_EQ(correct(48000, 48000, 100, 60), (std::pair<s64, s64>{48000, 48000}));
    EXPECT_EQ(T::synced.get(ctx(), t), 1);
    EXPECT_EQ(T::anchor_system.get(ctx(), t), 100);
    // The extrapolation runs 24000 ahead of a still audio time: past the threshold, a re-anchor.
    EXPECT_EQ(correct(48000, 48000, 130, 60).first, 48000);
    EXPECT_EQ(T::threshold_anchors.get(ctx(), t), 1);
    // An audio time below the highest seen is raised to it in the caller's pair.
    correct(1000, 48000, 131, 60);
    EXPECT_EQ(ld<s64>(ctx(), a), 48000);
    // The pass-through: a system unit of 1, or the correction off.
    EXPECT_EQ(correct(5, 7, 1, 1), (std::pair<s64, s64>{5, 7}));
    // Units of 0 are no time, not a trap.
    EXPECT_EQ(correct(48000, 48000, 10, 0), (std::pair<s64, s64>{-1, 1}));
    // The advance of the last output while the record does not follow the audio.
    T::follow.set(ctx(), t, 0);
    T::out_count.set(ctx(), t, 1000);
    T::out_unit.set(ctx(), t, 48000);
    st<s64>(ctx(), a, 1);
    st<s64>(ctx(), a + 8, 2);
    run(ctx(), func_002973A0, t, a);
    EXPECT_EQ(T::out_count.get(ctx(), t), 25000);
    st<s64>(ctx(), a + 8, 0);
    run(ctx(), func_002973A0, t, a);
    EXPECT_EQ(T::out_count.get(ctx(), t), 25000);
}

TEST_F(SfdClockTest, TheRingAverageAndTheTimingLog) {
    namespace T = SfdTimerRecord;
    u32 t = h + SfdHandle::timer;
    run(ctx(), func_002971F8, t);
    for (s32 v : {5, 7, 9}) run(ctx(), func_00297860, t, (u32)v);
    EXPECT_EQ(T::average.get(ctx(), t), 2);
    EXPECT_EQ(T::average2.get(ctx(), t), 2);
    run(ctx(), func_002978C0, t, 3u);
    EXPECT_EQ(ld<s32>(ctx(), t + T::ring), 2);
    EXPECT_EQ(ld<s32>(ctx(), t + T::ring + 36), -3);
    EXPECT_EQ(T::average2.get(ctx(), t), 0);  // (2 + 4 + 6 - 21) / 10, toward zero
    EXPECT_EQ(T::average.get(ctx(), t), 2);
    // N of 0 averages to 0.
    T::ring_length.set(ctx(), t, 0);
    EXPECT_EQ(run(ctx(), func_00297920, t), 0u);
    // The log: a heading, then lines that never pass the buffer or the line's 288 bytes.
    const u32 buffer = mem(4096);
    put_string(0x004B1690, "HEAD\n");
    std::string format(400, 'x');  // a line longer than the line buffer
    put_string(0x004B17A8, format + "%d\n");
    run(ctx(), func_00297970, buffer, 1300u);
    run(ctx(), func_002971F8, t);
    EXPECT_EQ(get_string(buffer), "HEAD\n");
    u32 first = ld<u32>(ctx(), 0x0040FB30);
    EXPECT_EQ(first, buffer + 5);
    st<u8>(ctx(), buffer + 1300, 0x5A);  // just past the buffer
    run(ctx(), func_00297AE8, t);
    EXPECT_EQ(get_string(first).size(), 287u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040FB2C), first);  // past the last 1024 bytes: back behind the heading
    EXPECT_EQ(ld<u8>(ctx(), buffer + 1300), 0x5A);
}

TEST_F(SfdClockTest, StepStatisticsAndTheStallTest) {
    u32 t = h + SfdHandle::time_block;
    run(ctx(), func_002950A8, t, 100u);
    EXPECT_EQ(SfdTimingRecord::last_value.get(ctx(), sfd_timing(h)), 100);
    EXPECT_EQ(SfdTimingRecord::smooth_step.get(ctx(), sfd_timing(h)), 0x7FFFFFFF);
    SfdTimingRecord::smooth_step.set(ctx(), sfd_timing(h), 10);
    SfdTimingRecord::largest_step.set(ctx(), sfd_timing(h), 20);
    EXPECT_EQ(run(ctx(), func_00295148, t, 105u), 110u);
    EXPECT_EQ(run(ctx(), func_00295148, t, 112u), 120u);
    EXPECT_EQ(run(ctx(), func_00295148, t, 125u), 0x7FFFFFFFu);
    // Stalled for more than parameter 51 seconds, with the audio channel on.
    set_param(6, 1);
    set_param(51, 2);
    set_param(71, 0);
    SfdTimingRecord::ext_count.set(ctx(), sfd_timing(h), 9000);
    SfdTimingRecord::ext_unit.set(ctx(), sfd_timing(h), 3000);
    EXPECT_EQ(run(ctx(), func_00295438, h), 1u);
    SfdTimingRecord::ext_count.set(ctx(), sfd_timing(h), 6000);
    EXPECT_EQ(run(ctx(), func_00295438, h), 0u);
    SfdTimingRecord::ext_unit.set(ctx(), sfd_timing(h), 0);  // a unit of 0: not stalled
    EXPECT_EQ(run(ctx(), func_00295438, h), 0u);
    // The 90 kHz conversion.
    SfdTimingRecord::first_stamp.set(ctx(), sfd_timing(h), 180000);
    EXPECT_EQ(run(ctx(), func_002954B8, t, 1000u), 2000u);
    SfdTimingRecord::first_stamp.set(ctx(), sfd_timing(h), -1);
    EXPECT_EQ(run(ctx(), func_002954B8, t, 1000u), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace sofdec_test
