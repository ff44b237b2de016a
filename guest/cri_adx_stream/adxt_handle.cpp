// The ADXT playback handle: its table, creation on a caller's work area with everything it owns
// (stream, read ring, channel rings, stream-joint decoder, sound output, seamless list),
// destruction, the common start step, the file read start, the start from an Sj buffer, stop
// and the status query.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
constexpr DataAddr adxt_destroy_cb_a = 0x003FA15C;
constexpr DataAddr adxt_destroy_cb_b = 0x003FA160;
constexpr DataAddr adxt_stop_cb = 0x003FA164;
constexpr DataAddr adxt_destroy_cb_c = 0x003FA168;
constexpr u32 adxt_channel_bytes = 16576;  // 8192 samples and 96 of extra per channel
constexpr u32 adxt_read_extra = 36;

// A call-back word with the registers as the caller left them.
void adxt_callback(GuestContext* ctx, u32 word, u32 ra) {
    u32 cb = ld<u32>(ctx, word);
    if (cb != 0) call_ptr(ctx, cb, ra);
}

// Releases an owned Sj buffer through its destroy slot, the field cleared first.
void adxt_release_sj(GuestContext* ctx, u32 field, u32 ra) {
    u32 sj = ld<u32>(ctx, field);
    if (sj == 0) return;
    st<u32>(ctx, field, 0);
    sj_destroy(ctx, sj, ra);
}

// The objects a handle owns, made in order; false at the first that cannot be made.
bool adxt_make_owned(GuestContext* ctx, u32 h, u32 base, u32 rb, s32 rbs, s32 nch, u32 ra) {
    using namespace AdxtHandle;
    input_sj.set(ctx, h, call(ctx, func_00266B28, ra, rb, (u32)rbs, adxt_read_extra));
    if (input_sj.get(ctx, h) == 0) return false;
    stream.set(ctx, h, call(ctx, func_00253020, ra, input_sj.get(ctx, h), 0u));
    if (stream.get(ctx, h) == 0) return false;
    s32 samples = channel_buffer_samples.get(ctx, h), stride = channel_stride_samples.get(ctx, h);
    for (s32 c = 0; c < nch; ++c) {
        poll(ctx);
        u32 sj_buffer = call(ctx, func_00266B28, ra, base + 2 * (u32)c * (u32)stride, (u32)(2 * samples),
                             (u32)(2 * (stride - samples)));
        st<u32>(ctx, h + AdxtHandle::channel_sj + 4 * (u32)c, sj_buffer);
        if (sj_buffer == 0) return false;
    }
    decoder.set(ctx, h, call(ctx, func_0024EF50, ra, input_sj.get(ctx, h), (u32)nch, h + AdxtHandle::channel_sj));
    if (decoder.get(ctx, h) == 0) return false;
    output.set(ctx, h, call(ctx, func_0024EB68, ra, h + AdxtHandle::channel_sj, (u32)nch));
    if (output.get(ctx, h) == 0) return false;
    seamless.set(ctx, h, call(ctx, func_00261A40, ra, input_sj.get(ctx, h)));
    if (seamless.get(ctx, h) == 0) return false;
    call(ctx, func_00261B98, ra, seamless.get(ctx, h), stream.get(ctx, h));
    return true;
}
}  // namespace

// ---- Public entries ---------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00254B58, 0x370, 0x00257AA8, 0x370, func_00254B58) { adx_entry(ctx, self, adxt_Create); }
GUEST_FUNCTION2(0x00254FE0, 0x208, 0x00257F30, 0x208, func_00254FE0) { adx_entry(ctx, self, adxt_Destroy); }
GUEST_FUNCTION2(0x002551E8, 0x28, 0x00258138, 0x28, func_002551E8) { adx_entry(ctx, self, func_00255210); }
GUEST_FUNCTION2(0x00255270, 0x28, 0x002581C0, 0x28, func_00255270) { adx_entry(ctx, self, func_00255298); }
GUEST_FUNCTION2(0x00255470, 0xC8, 0x002583C0, 0xC8, func_00255470) { adx_entry(ctx, self, adxt_StartSj); }
GUEST_FUNCTION2(0x00255538, 0x30, 0x00258488, 0x30, func_00255538) { adx_entry(ctx, self, func_00255568); }
GUEST_FUNCTION2(0x00255608, 0xF0, 0x00258558, 0xF0, func_00255608) { adx_entry(ctx, self, adxt_Stop); }
GUEST_FUNCTION2(0x002556F8, 0x68, 0x00258648, 0x68, func_002556F8) { adx_entry(ctx, self, adxt_GetStat); }
GUEST_FUNCTION2(0x00255E48, 0x88, 0x00258D98, 0x88, func_00255E48) { adx_entry(ctx, self, adxt_GetNumSmpl); }

// ---- Creation and destruction -----------------------------------------------------------------------

// Create (channels, work, work size): the handle on its work area (raised to 64 bytes): the
// channel rings, then the read buffer of whole sectors, then a 256-byte name buffer. A handle
// has two channel slots: more channels are refused with the argument message.
GUEST_UNLISTED(adxt_Create) {
    using namespace AdxtHandle;
    s32 nch = arg<0, s32>(ctx), size = arg<2, s32>(ctx);
    u32 work_area = arg<1>(ctx);
    u32 base = (work_area + 63) & ~63u;
    s32 usable = size - (s32)(base - work_area);
    if (nch < 0 || nch > 2 || work_area == 0 || size < 0) {
        adx_error(ctx, self, 0x004AB088);
        return ret(ctx, 0);
    }
    u32 h = adx_free_record(ctx, used, adxt_table, AdxtHandle::count, AdxtHandle::size);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB0B0);
        return ret(ctx, 0);
    }
    call(ctx, memset, self, h, 0u, AdxtHandle::size);
    max_channels.set(ctx, h, (s8)nch);
    work.set(ctx, h, base);
    u32 rb = base + adxt_channel_bytes * (u32)nch;
    s32 rbs = 2048 * div32(usable - (s32)adxt_channel_bytes * nch - 292, 2048);
    read_buffer.set(ctx, h, rb);
    read_buffer_size.set(ctx, h, rbs);
    channel_buffer_samples.set(ctx, h, 8192);
    channel_stride_samples.set(ctx, h, 8288);
    read_buffer_extra.set(ctx, h, (s32)adxt_read_extra);
    name_buffer.set(ctx, h, rb + (u32)rbs + adxt_read_extra);
    play_sj.set(ctx, h, 0);
    bool made = adxt_make_owned(ctx, h, base, rb, rbs, nch, self);
    if (!made) {
        call(ctx, adxt_Destroy, self, h);
        return ret(ctx, 0);
    }
    adx_enter(ctx, self);
    volume.set(ctx, h, 0);
    read_buffer_sectors.set(ctx, h, (s16)div32(rbs, 2048));
    server_frequency.set(ctx, h, ld<s32>(ctx, adxt_default_frequency));
    reload_sectors.set(ctx, h, (s16)cvt_w_s(fmul(cvt_s_w(read_buffer_sectors.get(ctx, h)), u2f(0x3F599999))));
    for (s32 c = 0; c < nch; ++c) {
        poll(ctx);
        st<s16>(ctx, h + AdxtHandle::pan + 2 * (u32)c, -128);
    }
    balance.set(ctx, h, 0);
    loop_flag.set(ctx, h, 1);
    word_84.set(ctx, h, 0);
    word_88.set(ctx, h, 0);
    word_92.set(ctx, h, 0);
    stall_word.set(ctx, h, 0);
    time_offset.set(ctx, h, 0);
    error_code.set(ctx, h, 0);
    stall_count_decode.set(ctx, h, 0);
    stall_count_input.set(ctx, h, 0);
    stall_check.set(ctx, h, 1);
    paused.set(ctx, h, 0);
    call(ctx, func_00257820, self, h, 0u);
    call(ctx, func_00256730, self, h, 1u);
    used.set(ctx, h, 1);
    adx_leave(ctx, self);
    ret(ctx, h);
}

// Destroy: stopped if in use, every owned object released (the non-zero ones), the record freed.
GUEST_UNLISTED(adxt_Destroy) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB0E0);
    call(ctx, func_00254F68, self, h);
    call(ctx, func_00254F90, self, h);
    call(ctx, func_00254FB8, self, h);
    if (used.get(ctx, h) == 1) call(ctx, adxt_Stop, self, h);
    if (u32 out = output.get(ctx, h)) {
        output.set(ctx, h, 0);
        call(ctx, func_0024EB80, self, out);
    }
    if (u32 d = decoder.get(ctx, h)) {
        decoder.set(ctx, h, 0);
        call(ctx, func_0024F0D0, self, d);
    }
    if (u32 s = stream.get(ctx, h)) {
        stream.set(ctx, h, 0);
        call(ctx, func_00253710, self, s, 0u, 0u);
        call(ctx, func_002530B0, self, s);
    }
    if (u32 list = seamless.get(ctx, h)) {
        seamless.set(ctx, h, 0);
        call(ctx, func_00261B48, self, list);
    }
    adx_enter(ctx, self);
    adxt_release_sj(ctx, h + input_sj.offset, self);
    for (s32 c = 0; c < max_channels.get(ctx, h) && c < 2; ++c) {
        poll(ctx);
        adxt_release_sj(ctx, h + AdxtHandle::channel_sj + 4 * (u32)c, self);
        adxt_release_sj(ctx, h + AdxtHandle::aux_sj_a + 4 * (u32)c, self);
        adxt_release_sj(ctx, h + AdxtHandle::aux_sj_b + 4 * (u32)c, self);
    }
    if (u32 meter = level_meter.get(ctx, h)) {
        level_meter.set(ctx, h, 0);
        call(ctx, func_002439E0, self, meter);
    }
    call(ctx, memset, self, h, 0u, AdxtHandle::size);
    used.set(ctx, h, 0);
    adx_leave(ctx, self);
}

GUEST_FUNCTION2(0x00255210, 0x60, 0x00258160, 0x60, func_00255210) {
    adx_each_in_use(ctx, AdxtHandle::used, adxt_table, AdxtHandle::count, AdxtHandle::size, adxt_Destroy, self);
}

GUEST_FUNCTION2(0x00255298, 0x18, 0x002581E8, 0x18, func_00255298) { jump(ctx, func_00255210); }

GUEST_FUNCTION2(0x00254F68, 0x28, 0x00257EB8, 0x28, func_00254F68) { adxt_callback(ctx, adxt_destroy_cb_a, self); }
GUEST_FUNCTION2(0x00254F90, 0x28, 0x00257EE0, 0x28, func_00254F90) { adxt_callback(ctx, adxt_destroy_cb_b, self); }
GUEST_FUNCTION2(0x00254FB8, 0x28, 0x00257F08, 0x28, func_00254FB8) { adxt_callback(ctx, adxt_destroy_cb_c, self); }

// ---- Starts -----------------------------------------------------------------------------------------

// The common start step (handle, Sj): the channel rings emptied, the decoder restarted on the Sj,
// status 1 with the play's counters cleared. Its callers hold the critical section.
GUEST_FUNCTION2(0x002552B0, 0xF0, 0x00258200, 0xF0, func_002552B0) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx), sj_buffer = arg<1>(ctx);
    for (s32 c = 0; c < max_channels.get(ctx, h) && c < 2; ++c) {
        poll(ctx);
        sj_reset(ctx, channel_buffer(ctx, h, (u32)c), self);
    }
    call(ctx, func_0024F138, self, decoder.get(ctx, h), sj_buffer);
    play_sj.set(ctx, h, sj_buffer);
    call(ctx, func_0024F1F8, self, decoder.get(ctx, h));
    status.set(ctx, h, STARTED);
    loop_word.set(ctx, h, -1);
    end_word.set(ctx, h, 0x7FFFFFFF);
    loop_count.set(ctx, h, 0);
    ready_play_start.set(ctx, h, 0);
    time_count.set(ctx, h, 0);
    samples_base.set(ctx, h, 0);
    time_tick.set(ctx, h, ld<s32>(ctx, adx_vblank_ticks));
    if (u32 meter = level_meter.get(ctx, h)) call(ctx, func_00243A38, self, meter);
}

// File read start (handle, name, dir, first sector, sectors): the stream re-bound and started
// into the read ring, then the common start step on it.
GUEST_FUNCTION2(0x002553A0, 0xD0, 0x002582F0, 0xD0, func_002553A0) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx), name = arg<1>(ctx), dir = arg<2>(ctx), first = arg<3>(ctx), sectors = arg<4>(ctx);
    u32 s = stream.get(ctx, h);
    call(ctx, func_00253FC8, self, s, (u32)((s32)reload_sectors.get(ctx, h) * 2048),
         (u32)((s32)read_buffer_sectors.get(ctx, h) * 2048));
    call(ctx, func_00253770, self, s, ld<u32>(ctx, adxt_end_position));
    call(ctx, func_00253710, self, s, 0u, 0u);
    call(ctx, func_00253400, self, s, 0u);
    call(ctx, func_002535F8, self, s);
    call(ctx, func_002532C8, self, s);
    call(ctx, func_00253138, self, s, name, dir, first, sectors);
    call(ctx, func_002534F0, self, s);
    call(ctx, func_002552B0, self, h, input_sj.get(ctx, h));
}

// Start from the caller's Sj buffer (handle, Sj): the caller feeds it.
GUEST_UNLISTED(adxt_StartSj) {
    u32 h = arg<0>(ctx), sj_buffer = arg<1>(ctx);
    if (h == 0 || sj_buffer == 0) return adx_error(ctx, self, 0x004AB108);
    call(ctx, adxt_Stop, self, h);
    adx_enter(ctx, self);
    call(ctx, func_002552B0, self, h, sj_buffer);
    AdxtHandle::source.set(ctx, h, AdxtHandle::SJ);
    call(ctx, func_00257820, self, h, 1u);
    adx_leave(ctx, self);
}

// ---- Stop and status --------------------------------------------------------------------------------

// Stop: the stop call-back, the stream released, a seamless list stopped, then the output stop.
GUEST_UNLISTED(adxt_Stop) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB130);
    u32 cb = ld<u32>(ctx, adxt_stop_cb);
    if (cb != 0) {
        call(ctx, func_0024F228, self, decoder.get(ctx, h));
        call_ptr(ctx, cb, self, h);
    }
    if (u32 s = stream.get(ctx, h)) call(ctx, func_002532C8, self, s);
    if (source.get(ctx, h) == SEAMLESS) {
        call(ctx, func_00261E08, self, seamless.get(ctx, h));
        if (u32 play = play_sj.get(ctx, h)) sj_reset(ctx, play, self);
    }
    call(ctx, func_00255568, self, h);
}

// Output stop: output and decoder stopped, a memory play's own Sj destroyed, status 0.
GUEST_FUNCTION2(0x00255568, 0xA0, 0x002584B8, 0xA0, func_00255568) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    adx_enter(ctx, self);
    u32 out = output.get(ctx, h);
    call(ctx, func_0024EBE8, self, out, 0u);
    call(ctx, func_0024EC00, self, out, 0u);
    call(ctx, func_00265558, self, out, 1u);
    call(ctx, func_0024F228, self, decoder.get(ctx, h));
    if (source.get(ctx, h) == MEMORY && play_sj.get(ctx, h) != 0) adxt_release_sj(ctx, h + play_sj.offset, self);
    if (u32 meter = level_meter.get(ctx, h)) call(ctx, func_00243BD8, self, meter, 0u);
    open_pending.set(ctx, h, 0);
    play_sj.set(ctx, h, 0);
    status.set(ctx, h, STOPPED);
    adx_leave(ctx, self);
}

GUEST_UNLISTED(adxt_GetStat) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB158);
        return ret(ctx, (u32)-1);
    }
    ret(ctx, (u32)(s32)AdxtHandle::status.get(ctx, h));
}

}  // namespace guest
