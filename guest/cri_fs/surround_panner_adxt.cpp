// The surround panner on an ADX playback handle: attaching fills ADX's four hook words with the
// functions here, which the ADX code then calls on destroy, on a decoder reset, when a stream's
// sample rate is known and for every decoded sample. The panner's state hangs on the handle's
// ADXB decoder record.
#include "guest/cri_adx/adxb_decoder.h"
#include "guest/cri_adx_stream/adx_sj_decoder.h"
#include "guest/cri_adx_stream/adxt_handle.h"
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
// These words are global, not per handle, and stay filled after a panner is destroyed. The
// functions therefore find their panner through the handle or ADXB record they are given.
constexpr u32 k_adxt_destroy_hook = 0x003FA168;
constexpr u32 k_adxt_sample_hook = 0x003E9F6C;
constexpr u32 k_adxt_reset_hook = 0x003E9F70;
constexpr u32 k_adxt_rate_hook = 0x003F65D0;

// Follows handle to Sj decoder to ADXB record; handle must not be 0.
KV_INLINE u32 adxt_adxb(GuestContext* ctx, u32 handle) {
    return AdxSjDecoder::adxb.get(ctx, AdxtHandle::decoder.get(ctx, handle));
}
KV_INLINE void adxt_error(GuestContext* ctx, u32 message, u32 self) { call(ctx, func_00248E98, self, message); }
}  // namespace

GUEST_FUNCTION_EU(0x00263B30, 0x138, func_00263B30) {
    u32 handle = arg<0>(ctx), work = arg<1>(ctx), size = arg<2>(ctx);
    // The panner writes a left and a right output, so the handle needs two channels.
    if (AdxtHandle::max_channels.get(ctx, handle) < 2) {
        adxt_error(ctx, 0x004ADFC0, self);
        return;
    }
    call(ctx, func_00255608, self, handle);
    // Runs the destroy hook first, so a panner already attached to this handle is released before
    // a new one takes its place.
    call(ctx, func_00263C68, self, handle);
    // 0x00263E10 is the forwarding function at the end of the file; panner errors thus reach the
    // ADX error call. It needs no object, hence the 0.
    call(ctx, func_00263250, self, 0x00263E10u, 0u);
    call(ctx, func_002632D8, self);
    u32 adxb = adxt_adxb(ctx, handle);
    call(ctx, func_0024DF98, self);
    // Gives 0 for a missing work area or one under 1024 bytes. That exit must also call
    // func_0024DFB0, to pair with func_0024DF98 above.
    u32 panner = call(ctx, func_00263390, self, work, size);
    if (panner == 0) {
        call(ctx, func_0024DFB0, self);
        adxt_error(ctx, 0x004AE000, self);
        return;
    }
    // Applies the position kept on the ADXB record, so one set on an earlier panner survives a new
    // attach.
    call(ctx, func_00263968, self, panner, (u32)AdxbDecoder::processor_x.get(ctx, adxb),
         (u32)AdxbDecoder::processor_y.get(ctx, adxb));
    // Stored before the hooks are filled, since the sample, reset and rate functions read it
    // without a test for 0.
    AdxbDecoder::processor.set(ctx, adxb, panner);
    st<u32>(ctx, k_adxt_destroy_hook, 0x00263D38);
    st<u32>(ctx, k_adxt_sample_hook, 0x00263DC0);
    st<u32>(ctx, k_adxt_reset_hook, 0x00263DA8);
    st<u32>(ctx, k_adxt_rate_hook, 0x00263DF8);
    call(ctx, func_0024DFB0, self);
}

GUEST_FUNCTION_EU(0x00263C68, 0x28, func_00263C68) {
    u32 hook = ld<u32>(ctx, k_adxt_destroy_hook);
    if (hook != 0) call_ptr(ctx, hook, self, arg<0>(ctx));
}

// The position is kept on the ADXB record even when the panner refuses it.
GUEST_FUNCTION_EU(0x00263C90, 0xA8, func_00263C90) {
    u32 handle = arg<0>(ctx);
    s32 x = arg<1, s32>(ctx), y = arg<2, s32>(ctx);
    if (handle == 0) {
        adxt_error(ctx, 0x004AE038, self);
        return;
    }
    u32 adxb = adxt_adxb(ctx, handle);
    // A processor word of 0 means no panner is attached, so there is nothing to position.
    if (AdxtHandle::max_channels.get(ctx, handle) < 2 || AdxbDecoder::processor.get(ctx, adxb) == 0) {
        adxt_error(ctx, 0x004AE068, self);
        return;
    }
    call(ctx, func_00263968, self, AdxbDecoder::processor.get(ctx, adxb), (u32)x, (u32)y);
    AdxbDecoder::processor_y.set(ctx, adxb, y);
    AdxbDecoder::processor_x.set(ctx, adxb, x);
}

GUEST_FUNCTION_EU(0x00263D38, 0x70, func_00263D38) {
    u32 handle = arg<0>(ctx);
    u32 adxb = adxt_adxb(ctx, handle);
    // Leaves before the user count is touched, so a second destroy of the same handle does not
    // lower it twice.
    if (AdxbDecoder::processor.get(ctx, adxb) == 0) return;
    call(ctx, func_00255608, self, handle);
    call(ctx, func_0024DF98, self);
    // The state is cleared while the record still names it; the word is zeroed only afterwards.
    call(ctx, func_002634D8, self, AdxbDecoder::processor.get(ctx, adxb));
    AdxbDecoder::processor.set(ctx, adxb, 0);
    call(ctx, func_00263348, self);
    call(ctx, func_0024DFB0, self);
}

// Receives the ADXB record, not the handle, and sign-extends the low 16 bits of the sample before
// passing it on.
GUEST_FUNCTION_EU(0x00263DC0, 0x20, func_00263DC0) {
    u32 adxb = arg<0>(ctx);
    call(ctx, func_00263598, self, AdxbDecoder::processor.get(ctx, adxb), (u32)(s32)(s16)arg<1>(ctx), arg<2>(ctx),
         arg<3>(ctx));
}
// Clears the delay lines and also puts the delay back to 64 entries.
GUEST_FUNCTION_EU(0x00263DA8, 0x18, func_00263DA8) {
    call(ctx, func_00263528, self, AdxbDecoder::processor.get(ctx, arg<0>(ctx)));
}
GUEST_FUNCTION_EU(0x00263DF8, 0x18, func_00263DF8) {
    u32 rate = arg<1>(ctx);
    call(ctx, func_00263A68, self, AdxbDecoder::processor.get(ctx, arg<0>(ctx)), rate);
}
// Positions the panner from an ADXB record. Unlike func_00263C90 it does not store x and y there,
// so a later attach does not see them.
GUEST_FUNCTION_EU(0x00263DE0, 0x18, func_00263DE0) {
    u32 x = arg<1>(ctx), y = arg<2>(ctx);
    call(ctx, func_00263968, self, AdxbDecoder::processor.get(ctx, arg<0>(ctx)), x, y);
}
// The first argument is the registered object and is ignored; the message is the second.
GUEST_FUNCTION_EU(0x00263E10, 0xD8, func_00263E10) { call(ctx, func_00248E98, self, arg<1>(ctx)); }

}  // namespace guest
