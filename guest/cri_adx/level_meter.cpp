// Level meters: the peak of each window of up to two channels of 16-bit PCM flowing through Sj
// buffers, written as 16-byte result records into a second Sj buffer per channel.
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace LevelMeter {
constexpr u32 SIZE = 48;
constexpr u32 COUNT = 16;
constexpr Field<s8, 0> used;
constexpr Field<s8, 1> state;
constexpr Field<s8, 2> channels;
constexpr u32 INPUT_SJ = 4;   // u32[2]
constexpr u32 RESULT_SJ = 12;  // u32[2]
constexpr u32 MEASURED = 20;   // s32[2]
constexpr Field<s32, 28> channel_count;
constexpr Field<s32, 32> rate;
constexpr Field<f32, 36> interval;
constexpr Field<f32, 40> interval2;
constexpr Field<s32, 44> results;
constexpr s8 RUNNING = 2;
}  // namespace LevelMeter

namespace {
constexpr DataAddr meter_count = 0x003E9A30;
constexpr DataAddr meter_table = 0x003E9A38;

void meter_log_once(bool* logged, const char* what, s32 value) {
    if (*logged) return;
    *logged = true;
    log_line("cri", "level meter: %s %d refused", what, value);
}

// Empties an Sj buffer and clears the bytes of its free space.
void meter_clear_sj(GuestContext* ctx, u32 sj, u32 ra) {
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    sj_reset(ctx, sj, ra);
    s32 n = sj_count(ctx, sj, k_sj_free, ra);
    sj_get(ctx, sj, k_sj_free, n, chunk, ra);
    call(ctx, memset, ra, SjChunk::address.get(ctx, chunk), 0u, (u32)SjChunk::count.get(ctx, chunk));
    sj_unget(ctx, sj, k_sj_free, chunk, ra);
}
}  // namespace

GUEST_FUNCTION2(0x00243810, 0x50, 0x00246760, 0x50, func_00243810) {
    s32 n = ld<s32>(ctx, meter_count);
    if (n == 0) call(ctx, memset, self, (u32)meter_table, 0u, LevelMeter::SIZE * LevelMeter::COUNT);
    st<s32>(ctx, meter_count, n + 1);
}

GUEST_FUNCTION2(0x00243860, 0x50, 0x002467B0, 0x50, func_00243860) {
    s32 n = ld<s32>(ctx, meter_count) - 1;
    st<s32>(ctx, meter_count, n);
    if (n == 0) call(ctx, memset, self, (u32)meter_table, 0u, LevelMeter::SIZE * LevelMeter::COUNT);
}

// Create (channels, input Sj array, result Sj array): the first free meter, or 0. A meter has
// slots for two channels: more are refused instead of running into the following fields.
GUEST_FUNCTION2(0x002438B0, 0x130, 0x00246800, 0x130, func_002438B0) {
    using namespace LevelMeter;
    s32 nch = arg<0, s32>(ctx);
    u32 inputs = arg<1>(ctx), outputs = arg<2>(ctx);
    static bool logged = false;
    if (nch > 2) {
        meter_log_once(&logged, "channel count", nch);
        return ret(ctx, 0);
    }
    u32 m = adx_free_record(ctx, used, meter_table, COUNT, SIZE);
    if (m == 0) return ret(ctx, 0);
    adx_enter(ctx, self);
    channels.set(ctx, m, (s8)nch);
    for (s32 c = 0; c < nch; ++c) {
        poll(ctx);
        st<u32>(ctx, m + INPUT_SJ + 4 * (u32)c, ld<u32>(ctx, inputs + 4 * (u32)c));
        st<s32>(ctx, m + MEASURED + 4 * (u32)c, 0);
        st<u32>(ctx, m + RESULT_SJ + 4 * (u32)c, ld<u32>(ctx, outputs + 4 * (u32)c));
    }
    rate.set(ctx, m, 44100);
    channel_count.set(ctx, m, nch);
    interval2.set(ctx, m, 0.1f);
    used.set(ctx, m, 1);
    state.set(ctx, m, 0);
    results.set(ctx, m, 0);
    interval.set(ctx, m, 0.1f);
    adx_leave(ctx, self);
    ret(ctx, m);
}

GUEST_FUNCTION2(0x002439E0, 0x50, 0x00246930, 0x50, func_002439E0) {
    u32 m = arg<0>(ctx);
    if (m == 0) return;
    adx_enter(ctx, self);
    call(ctx, memset, self, m, 0u, LevelMeter::SIZE);
    adx_leave(ctx, self);
}

// Reset: counts cleared, every input and result buffer emptied with its space zeroed, running.
GUEST_FUNCTION2(0x00243A38, 0x1A0, 0x00246988, 0x1A0, func_00243A38) {
    using namespace LevelMeter;
    u32 m = arg<0>(ctx);
    s32 nch = channels.get(ctx, m);
    for (s32 c = 0; c < nch; ++c) {
        poll(ctx);
        st<s32>(ctx, m + MEASURED + 4 * (u32)c, 0);
    }
    results.set(ctx, m, 0);
    for (s32 c = 0; c < nch; ++c) {
        poll(ctx);
        meter_clear_sj(ctx, ld<u32>(ctx, m + INPUT_SJ + 4 * (u32)c), self);
    }
    for (s32 c = 0; c < nch; ++c) {
        poll(ctx);
        meter_clear_sj(ctx, ld<u32>(ctx, m + RESULT_SJ + 4 * (u32)c), self);
    }
    state.set(ctx, m, RUNNING);
}

GUEST_FUNCTION2(0x00243E98, 0x60, 0x00246DE8, 0x60, func_00243E98) {
    adx_each_in_use(ctx, LevelMeter::used, meter_table, LevelMeter::COUNT, LevelMeter::SIZE, func_00243E70, self);
}

GUEST_FUNCTION2(0x00243E70, 0x28, 0x00246DC0, 0x28, func_00243E70) {
    u32 m = arg<0>(ctx);
    if (LevelMeter::state.get(ctx, m) == LevelMeter::RUNNING) call(ctx, func_00243BE0, self, m);
}

// Measure: per channel as many whole windows as the input holds and the results have room for.
// A window shorter than one sample is refused (it would divide by zero), and a buffer that hands
// out an empty or short chunk ends the channel's pass rather than spinning or writing past it.
GUEST_FUNCTION2(0x00243BE0, 0x290, 0x00246B30, 0x290, func_00243BE0) {
    using namespace LevelMeter;
    u32 m = arg<0>(ctx);
    static bool logged = false;
    s32 window = cvt_w_s(fmul(cvt_s_w(rate.get(ctx, m)), interval.get(ctx, m)));
    if (window < 1) {
        meter_log_once(&logged, "window of samples", window);
        return;
    }
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    s32 nch = channel_count.get(ctx, m);
    if (nch > 2) nch = 2;
    for (s32 c = 0; c < nch; ++c) {
        poll(ctx);
        u32 in = ld<u32>(ctx, m + INPUT_SJ + 4 * (u32)c), out = ld<u32>(ctx, m + RESULT_SJ + 4 * (u32)c);
        u32 measured = m + MEASURED + 4 * (u32)c;
        s32 w = div32(div32(sj_count(ctx, in, k_sj_data, self), 2), window);
        s32 k = div32(sj_count(ctx, out, k_sj_free, self), 16);
        if (w < k) k = w;
        for (s32 n = 0; n < k; ++n) {
            poll(ctx);
            s32 peak = 0, got = 0;
            while (got < window) {
                poll(ctx);
                sj_get(ctx, in, k_sj_data, mul32(window - got, 2), chunk, self);
                u32 at = SjChunk::address.get(ctx, chunk);
                s32 samples = div32(SjChunk::count.get(ctx, chunk), 2);
                if (samples <= 0) {
                    sj_unget(ctx, in, k_sj_data, chunk, self);
                    return;
                }
                for (s32 i = 0; i < samples; ++i) {
                    poll(ctx);
                    s32 v = ld<s16>(ctx, at + 2 * (u32)i);
                    if (v < 0) v = -v;
                    if (v > peak) peak = v;
                }
                got += samples;
                sj_put(ctx, in, k_sj_free, chunk, self);
            }
            sj_get(ctx, out, k_sj_free, 16, chunk, self);
            if (SjChunk::count.get(ctx, chunk) < 16) {
                sj_unget(ctx, out, k_sj_free, chunk, self);
                return;
            }
            u32 record = SjChunk::address.get(ctx, chunk);
            st<s32>(ctx, record, peak);
            st<s32>(ctx, record + 4, ld<s32>(ctx, measured));
            st<s32>(ctx, record + 8, rate.get(ctx, m));
            st<s32>(ctx, record + 12, window);
            sj_put(ctx, out, k_sj_data, chunk, self);
            st<s32>(ctx, measured, add32(ld<s32>(ctx, measured), window));
            results.set(ctx, m, results.get(ctx, m) + 1);
        }
    }
}

GUEST_FUNCTION2(0x00243A30, 0x8, 0x00246980, 0x8, func_00243A30) { ret(ctx, (u32)(s32)LevelMeter::state.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00243BD8, 0x8, 0x00246B28, 0x8, func_00243BD8) { LevelMeter::state.set(ctx, arg<0>(ctx), (s8)arg<1>(ctx)); }
GUEST_FUNCTION2(0x00243EF8, 0x8, 0x00246E48, 0x8, func_00243EF8) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + LevelMeter::MEASURED)); }
GUEST_FUNCTION2(0x00243F00, 0x8, 0x00246E50, 0x8, func_00243F00) { LevelMeter::rate.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION2(0x00243F08, 0x8, 0x00246E58, 0x8, func_00243F08) { ret(ctx, (u32)LevelMeter::rate.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00243F10, 0x8, 0x00246E60, 0x8, func_00243F10) { LevelMeter::interval.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION2(0x00243F18, 0x8, 0x00246E68, 0x8, func_00243F18) { ret_f(ctx, LevelMeter::interval.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00243F20, 0x8, 0x00246E70, 0x8, func_00243F20) { LevelMeter::interval2.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION2(0x00243F28, 0x8, 0x00246E78, 0x8, func_00243F28) { ret_f(ctx, LevelMeter::interval2.get(ctx, arg<0>(ctx))); }

}  // namespace guest
