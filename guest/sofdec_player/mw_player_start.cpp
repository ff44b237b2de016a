// Starting playback: the common start, starts by file name, from memory and from an Sj buffer,
// the stop of seamless playback, and the flow limit of the input stream and seamless list.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

// Common start (handle): prepares the SFD handle, the user-data ring, the audio plug-in and the
// frame counters; the player server takes over from the preparing state.
GUEST_FUNCTION_EU(0x0027C2B8, 0xF8, mw_sfd_start_ex) {
    u32 h = arg<0>(ctx);
    if (MwPlayer::sfd.get(ctx, h) != 0) {
        if (call(ctx, func_002798E0, self, h) != 0) return mw_report(ctx, self, mw_msg::start_prepare);
        call(ctx, func_00280BF8, self, h);
        call(ctx, func_0027F188, self, h);
        if (call(ctx, func_0027F108, self, h) != 0) return mw_report(ctx, self, mw_msg::start_user_attach);
        call(ctx, func_0027F168, self, h);
        call(ctx, func_0027B3B8, self, h);
    }
    call(ctx, func_0027C3B0, self, h);
    call(ctx, func_0027C148, self, h);
    call(ctx, func_0027C6F8, self, h, (s32)MwPlayer::pause.get(ctx, h));
    call(ctx, func_002809B0, self, h + MwPlayer::audio_out, 1u);
    call(ctx, func_00280828, self, h + MwPlayer::audio_out);
    MwPlayer::skipped.set(ctx, h, 0);
    MwPlayer::unlink_requested.set(ctx, h, 0);
    MwPlayer::state.set(ctx, h, 1);
}

GUEST_FUNCTION_EU(0x0027C3C0, 0x88, mwPlyStartFname) {
    u32 h = arg<0>(ctx), name = arg<1>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::fname_bad_handle);
    if (name == 0) return mw_report(ctx, self, mw_msg::fname_null);
    call(ctx, func_0027C448, self, h, name, 0u, (u32)-1);
}

// Start by name (handle, name, two words for the start hooks).
GUEST_FUNCTION_EU(0x0027C448, 0x80, func_0027C448) {
    u32 h = arg<0>(ctx), name = arg<1>(ctx), a = arg<2>(ctx), b = arg<3>(ctx);
    MwPlayer::input.set(ctx, h, MwPlayer::ring_sj.get(ctx, h));
    call(ctx, func_0027C5F8, self, h);
    call(ctx, mw_sfd_start_ex, self, h);
    call(ctx, func_0027C9D0, self, h, name);
    call(ctx, func_0027D100, self, h, a, b);
    call(ctx, func_0027D108, self, h, a, b);
}

GUEST_FUNCTION_EU(0x0027C4C8, 0xB0, mwSfdStartMem) {
    u32 h = arg<0>(ctx), address = arg<1>(ctx), size = arg<2>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::mem_bad_handle);
    call(ctx, func_0027C5F8, self, h);
    if (u32 old = MwPlayer::memory_sj.get(ctx, h)) sj_call(ctx, old, SjInterface::destroy, self);
    u32 memory = call(ctx, func_00266110, self, address, size);
    MwPlayer::memory_sj.set(ctx, h, memory);
    MwPlayer::input.set(ctx, h, memory);
    MwPlayer::memory.set(ctx, h, address);
    MwPlayer::memory_size.set(ctx, h, (s32)size);
    call(ctx, mw_sfd_start_ex, self, h);
    call(ctx, func_00278B20, self, h);
}

GUEST_FUNCTION_EU(0x0027C578, 0x80, mwSfdStartSj) {
    u32 h = arg<0>(ctx), sj = arg<1>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::sj_bad_handle);
    call(ctx, func_0027C5F8, self, h);
    MwPlayer::input.set(ctx, h, sj);
    MwPlayer::app_kind.set(ctx, h, 2);
    MwPlayer::app_buffer.set(ctx, h, 0);
    MwPlayer::app_size.set(ctx, h, 0);
    MwPlayer::app_reserve.set(ctx, h, 0);
    call(ctx, mw_sfd_start_ex, self, h);
    call(ctx, func_00278B20, self, h);
}

// Stop of seamless playback.
GUEST_FUNCTION_EU(0x0027C690, 0x68, func_0027C690) {
    u32 h = arg<0>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::seamless_stop_bad_handle);
    call(ctx, func_0027C5F8, self, h);
    call(ctx, mwPlyLinkStm, self, h, 0u);
    MwPlayer::entries.set(ctx, h, 0);
    call(ctx, func_00261E08, self, MwPlayer::seamless.get(ctx, h));
}

// Flow limit: the ring size times the double at 0x4AFEB0.
GUEST_FUNCTION_EU(0x0027C8A8, 0x58, func_0027C8A8) {
    u32 h = arg<0>(ctx);
    s32 size = MwPlayer::ring_size.get(ctx, h);
    call(ctx, __floatsidf, self, size);
    u64 bytes = ret64_of(ctx);
    call(ctx, __muldf3, self, bytes, ld<u64>(ctx, mw_flow_factor));
    u64 product = ret64_of(ctx);
    u32 limit = call(ctx, __fixdfsi, self, product);
    call(ctx, func_0027D608, self, h, limit, (u32)size);
}

// Flow limit from the bit rate (handle, factor): whole 2048-byte units per second times the
// factor, never above the ring size.
GUEST_FUNCTION_EU(0x0027E138, 0x58, func_0027E138) {
    u32 h = arg<0>(ctx);
    f32 factor = arg_f<0>(ctx);
    s32 per_second = div32(MwPlayer::bit_rate.get(ctx, h), 16384) * 2048;
    s32 limit = cvt_w_s(fmul(cvt_s_w(per_second), factor));
    s32 size = MwPlayer::ring_size.get(ctx, h);
    if (size < limit) limit = size;
    call(ctx, func_0027D608, self, h, limit, size);
}

GUEST_FUNCTION_EU(0x0027D608, 0x40, func_0027D608) {
    u32 h = arg<0>(ctx), limit = arg<1>(ctx), size = arg<2>(ctx);
    if (u32 stream = MwPlayer::reader.get(ctx, h)) call(ctx, func_00281F98, self, stream, limit, size);
    call(ctx, func_00280370, self, h, limit);
}

}  // namespace guest
