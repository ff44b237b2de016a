// The ADXT server pass, the server frequency, the read-buffer reload threshold, pause and resume
// with their time bookkeeping, and the play-control settings and getters.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
// Zero while no server pass runs; otherwise the phase the pass has reached: 1 the decoders, 2 the
// handles, 3 the sound output. func_00256E58 also uses a nonzero value as its busy mark.
constexpr DataAddr server_step = 0x003FA150;
// Share of the read buffer that adxt_ResetReloadTime makes the threshold. The product is cut
// toward zero: 50 sectors give about 42.5, stored as 42.
constexpr f32 server_reload_share = 0.84999996f;  // the float with bits 0x3F599999

// The stream told the reload threshold and the request size in bytes.
void server_tell_stream(GuestContext* ctx, u32 h, u32 ra) {
    using namespace AdxtHandle;
    u32 s = stream.get(ctx, h);
    // Without a stream the new threshold stays in the handle alone, where ADXT_IsIbufSafety still
    // reads it.
    if (s == 0) return;
    call(ctx, func_00253FC8, ra, s, (u32)((s32)reload_sectors.get(ctx, h) * 2048),
         (u32)((s32)read_buffer_sectors.get(ctx, h) * 2048));
}
}  // namespace

GUEST_FUNCTION2(0x00256E30, 0x28, 0x00259D80, 0x28, func_00256E30) { adx_entry(ctx, self, func_00256E58); }
GUEST_FUNCTION2(0x00256F48, 0x28, 0x00259E98, 0x28, func_00256F48) { adx_entry(ctx, self, func_00256F70); }
GUEST_FUNCTION2(0x00256740, 0x30, 0x00259690, 0x30, func_00256740) { adx_entry(ctx, self, func_00256770); }
GUEST_FUNCTION2(0x00256788, 0x78, 0x002596D8, 0x78, func_00256788) { adx_entry(ctx, self, adxt_SetSvrFreq); }
GUEST_FUNCTION2(0x00256800, 0x110, 0x00259750, 0x110, func_00256800) { adx_entry(ctx, self, adxt_SetReloadTime); }
GUEST_FUNCTION2(0x00256910, 0xB0, 0x00259860, 0xB0, func_00256910) { adx_entry(ctx, self, adxt_ResetReloadTime); }
GUEST_FUNCTION2(0x002569C0, 0x98, 0x00259910, 0x98, func_002569C0) { adx_entry(ctx, self, adxt_SetReloadSct); }
GUEST_FUNCTION2(0x00257278, 0x170, 0x0025A1C8, 0x170, func_00257278) { adx_entry(ctx, self, adxt_Pause); }
GUEST_FUNCTION2(0x002573E8, 0x68, 0x0025A338, 0x68, func_002573E8) { adx_entry(ctx, self, adxt_GetStatPause); }
GUEST_FUNCTION2(0x002575C8, 0x48, 0x0025A518, 0x48, func_002575C8) { adx_entry(ctx, self, func_00257610); }
GUEST_FUNCTION2(0x002570C8, 0x70, 0x0025A018, 0x70, func_002570C8) { adx_entry(ctx, self, adxt_SetLpFlg); }
GUEST_FUNCTION2(0x00257060, 0x68, 0x00259FB0, 0x68, func_00257060) { adx_entry(ctx, self, adxt_GetLpCnt); }
GUEST_FUNCTION2(0x002571A0, 0x70, 0x0025A0F0, 0x70, func_002571A0) { adx_entry(ctx, self, adxt_SetWaitPlayStart); }
GUEST_FUNCTION2(0x00257210, 0x68, 0x0025A160, 0x68, func_00257210) { adx_entry(ctx, self, adxt_IsReadyPlayStart); }
GUEST_FUNCTION2(0x00256D78, 0x40, 0x00259CC8, 0x40, func_00256D78) { adx_entry(ctx, self, func_00256DB8); }
GUEST_FUNCTION2(0x00256F88, 0x68, 0x00259ED8, 0x68, func_00256F88) { adx_entry(ctx, self, adxt_GetErrCode); }
GUEST_FUNCTION2(0x00256FF0, 0x70, 0x00259F40, 0x70, func_00256FF0) { adx_entry(ctx, self, adxt_ClearErrCode); }
GUEST_FUNCTION2(0x00257738, 0x40, 0x0025A688, 0x40, func_00257738) { adx_entry(ctx, self, func_00257778); }
GUEST_FUNCTION2(0x002576F8, 0x38, 0x0025A648, 0x38, func_002576F8) { adx_entry(ctx, self, func_00257730); }

// The server pass: the decoders, every handle's step, the sound output's step (twice at a
// server frequency of 50 or less); one pass at a time.
GUEST_FUNCTION2(0x00256E58, 0xF0, 0x00259DA8, 0xF0, func_00256E58) {
    adx_enter(ctx, self);
    // The test and the store of 1 below share one critical section, so two callers cannot both
    // claim the pass. A caller that finds a pass under way, even one nested inside it, leaves the
    // section and does no work.
    if (ld<s32>(ctx, server_step) != 0) return adx_leave(ctx, self);
    st<s32>(ctx, server_step, 1);
    adx_leave(ctx, self);
    // The section is open for a moment between claim and work; a pass started in that gap sees
    // step 1 and returns.
    adx_enter(ctx, self);
    call(ctx, func_00250028, self);
    st<s32>(ctx, server_step, 2);
    adx_each_in_use(ctx, AdxtHandle::used, adxt_table, AdxtHandle::count, AdxtHandle::size, func_00259838, self);
    st<s32>(ctx, server_step, 3);
    call(ctx, func_0024EC98, self);
    if (ld<s32>(ctx, adxt_frequency) <= 50) call(ctx, func_0024EC98, self);
    // Has to be reached on the way out: with any other value left here, each later call would
    // return at the busy test.
    st<s32>(ctx, server_step, 0);
    adx_leave(ctx, self);
}

GUEST_FUNCTION2(0x00256F70, 0x18, 0x00259EC0, 0x18, func_00256F70) { jump(ctx, func_00256E58); }

GUEST_FUNCTION2(0x00256770, 0x18, 0x002596C0, 0x18, func_00256770) {
    // Sets the default along with the current frequency, whereas adxt_SetSvrFreq changes only the
    // current one.
    st<u32>(ctx, adxt_default_frequency, arg<0>(ctx));
    st<u32>(ctx, adxt_frequency, arg<0>(ctx));
}

GUEST_UNLISTED(adxt_SetSvrFreq) {
    u32 h = arg<0>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB3E8);
    AdxtHandle::server_frequency.set(ctx, h, arg<1, s32>(ctx));
    // This word is shared by all handles: the last value set, through whichever handle, decides
    // whether the server pass steps the sound output once or twice.
    st<u32>(ctx, adxt_frequency, arg<1>(ctx));
}

// Reload threshold from a time (handle, seconds in $f12, channels, rate): the sectors that many
// seconds of ADX data take, at most the read buffer.
GUEST_UNLISTED(adxt_SetReloadTime) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB418);
    s32 limit = read_buffer_sectors.get(ctx, h);
    s32 samples = cvt_w_s(fmul(arg_f<0>(ctx), cvt_s_w(arg<2, s32>(ctx))));
    // ADX packs 32 samples of one channel into 18 bytes. One second of stereo at 44100 Hz is 1378
    // whole blocks, times 2 channels times 18 = 49608 bytes, which the next line turns into 24
    // sectors.
    s32 bytes = (s32)((u32)div32(samples, 32) * arg<1>(ctx) * 18u);
    s32 needed = div32(bytes, 2048);
    // Only the upper end is limited. A time worth less than one sector stores 0, and
    // ADXT_IsIbufSafety then answers 1 even for an empty play buffer.
    reload_sectors.set(ctx, h, (s16)(needed < limit ? needed : limit));
    server_tell_stream(ctx, h, self);
}

GUEST_UNLISTED(adxt_ResetReloadTime) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB448);
    reload_sectors.set(ctx, h, (s16)cvt_w_s(fmul(server_reload_share, cvt_s_w(read_buffer_sectors.get(ctx, h)))));
    server_tell_stream(ctx, h, self);
}

GUEST_UNLISTED(adxt_SetReloadSct) {
    u32 h = arg<0>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB478);
    // Stored as passed, cut to 16 bits and not held to the read buffer's size as
    // adxt_SetReloadTime does.
    AdxtHandle::reload_sectors.set(ctx, h, (s16)arg<1>(ctx));
    server_tell_stream(ctx, h, self);
}

GUEST_FUNCTION2(0x00256A58, 0x8, 0x002599A8, 0x8, func_00256A58) { ret(ctx, (u32)(s32)AdxtHandle::reload_sectors.get(ctx, arg<0>(ctx))); }

// Pause (handle, switch): the output stops or goes on taking samples while playing, and the
// time words keep the play time reached for the vertical-blank time.
GUEST_UNLISTED(adxt_Pause) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    s32 on = arg<1, s32>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB700);
    s32 was = (s8)paused.get(ctx, h);
    s8 s = status.get(ctx, h);
    // Asking for the state already set changes nothing, so the time words are not taken again.
    if (was == on) return;
    adx_enter(ctx, self);
    paused.set(ctx, h, (u8)on);
    // In any other status only the flag is kept; the output and the time words are left alone.
    if (s == PLAYING || s == DRAINING) {
        if (on == 1) {
            call(ctx, func_0024EC00, self, output.get(ctx, h), 0u);
        } else {
            call(ctx, func_0024EC00, self, output.get(ctx, h), 1u);
            // adxt_GetTime adds 100 for each blank since time_tick once the handle is no longer
            // paused. Without this restart, 60 blanks spent paused would add 6000, about a second
            // at a rate of 5994.
            time_tick.set(ctx, h, ld<s32>(ctx, adx_vblank_ticks));
        }
        // Puts the sample time into time_count, which adxt_GetTime uses unadvanced while paused.
        // For example, 22050 samples at 44100 Hz are 0.5 s, or 2997 at a rate of 5994.
        adxt_resync_time(ctx, h, self);
    }
    adx_leave(ctx, self);
}

// Pause refresh: while paused, one server pass and the time words taken again.
GUEST_FUNCTION2(0x00257610, 0xE8, 0x0025A560, 0xE8, func_00257610) {
    u32 h = arg<0>(ctx);
    if (AdxtHandle::paused.get(ctx, h) == 0) return ret(ctx, 0);
    // Taken before the server pass and returned after it, so the answer is the output's reply from
    // before that pass.
    u32 r = call(ctx, func_0024EDD0, self, AdxtHandle::output.get(ctx, h));
    call(ctx, func_00256E30, self);
    adxt_resync_time(ctx, h, self);
    AdxtHandle::time_tick.set(ctx, h, ld<s32>(ctx, adx_vblank_ticks));
    ret(ctx, r);
}

GUEST_UNLISTED(adxt_GetStatPause) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB728);
        // A null handle answers 0, the same as an unpaused one; only the reported message tells
        // them apart.
        return ret(ctx, 0);
    }
    ret(ctx, (u32)(s32)(s8)AdxtHandle::paused.get(ctx, h));
}

GUEST_UNLISTED(adxt_SetLpFlg) {
    u32 h = arg<0>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB630);
    AdxtHandle::loop_flag.set(ctx, h, (u8)arg<1>(ctx));
}

GUEST_UNLISTED(adxt_GetLpCnt) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB600);
        return ret(ctx, (u32)-1);
    }
    ret(ctx, (u32)AdxtHandle::loop_count.get(ctx, h));
}

GUEST_UNLISTED(adxt_SetWaitPlayStart) {
    u32 h = arg<0>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB690);
    AdxtHandle::wait_play_start.set(ctx, h, (u8)arg<1>(ctx));
}

GUEST_UNLISTED(adxt_IsReadyPlayStart) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB6C8);
        return ret(ctx, (u32)-1);
    }
    ret(ctx, (u32)(s32)(s8)AdxtHandle::ready_play_start.get(ctx, h));
}

GUEST_UNLISTED(adxt_GetErrCode) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB5A0);
        return ret(ctx, (u32)-1);
    }
    // adxt_StartAfs stores -1 here when the handle has no stream, which equals the answer for a
    // null handle.
    ret(ctx, (u32)(s32)AdxtHandle::error_code.get(ctx, h));
}

GUEST_UNLISTED(adxt_ClearErrCode) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB5D0);
    // The stall counts and word go back to zero with the error code. The status is not touched, so
    // a FAILED handle remains FAILED.
    stall_count_input.set(ctx, h, 0);
    error_code.set(ctx, h, 0);
    stall_word.set(ctx, h, 0);
    stall_count_decode.set(ctx, h, 0);
}

GUEST_FUNCTION2(0x00256DB8, 0x8, 0x00259D08, 0x8, func_00256DB8) { AdxtHandle::stall_check.set(ctx, arg<0>(ctx), (u8)arg<1>(ctx)); }
// The offset is added to the count in the current time mode's unit: 100 means 100 samples in mode
// 0 but one vertical blank in modes 1 and 2.
GUEST_FUNCTION2(0x00257778, 0x8, 0x0025A6C8, 0x8, func_00257778) { AdxtHandle::time_offset.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION2(0x00257730, 0x8, 0x0025A680, 0x8, func_00257730) { ret(ctx, (u32)AdxtHandle::time_offset.get(ctx, arg<0>(ctx))); }

}  // namespace guest
