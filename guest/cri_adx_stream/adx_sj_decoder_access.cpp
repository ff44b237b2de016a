// The stream-joint decoder's accessors for the ADXT functions: fields of the decoder record, and
// forwarders to the accessors of its ADXB record.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
// A forwarder: the ADXB record in place of the decoder, the other arguments as they came.
void sjd_forward(GuestContext* ctx, GuestFunction fn) {
    // The ADXB address is read from the decoder before A0 is overwritten. The other argument
    // registers are left alone, so the target sees the caller's second and later arguments without
    // this helper knowing how many there are.
    set_reg(ctx, A0, AdxSjDecoder::adxb.get(ctx, arg<0>(ctx)));
    // A jump rather than a call: nothing is done afterwards, so whatever result the target leaves
    // is the forwarder's result.
    jump(ctx, fn);
}

// The AINF fields are read only once a header with an AINF block is decoded (states 2 and 3).
bool sjd_ainf_readable(GuestContext* ctx, u32 r, u32 ra) {
    // The value is compared as signed, so zero and negative results both count as no AINF block,
    // and the state is then not looked at.
    if ((s32)call(ctx, func_00246190, ra, AdxSjDecoder::adxb.get(ctx, r)) <= 0) return false;
    // One unsigned comparison tests both ends of the range: states 2 and 3 give 0 and 1 and pass,
    // state 4 gives 2 and fails, and states 0 and 1 wrap to huge values and fail.
    return (u32)(AdxSjDecoder::state.get(ctx, r) - 2) < 2;
}
}  // namespace

// ---- Fields ---------------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00250088, 0x8, 0x00252FD8, 0x8, func_00250088) { ret(ctx, (u32)AdxSjDecoder::consumed_bytes.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00250090, 0x8, 0x00252FE0, 0x8, func_00250090) { ret(ctx, (u32)AdxSjDecoder::decoded_samples.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x002500B0, 0x8, 0x00253000, 0x8, func_002500B0) { AdxSjDecoder::total_count.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION2(0x002500B8, 0x8, 0x00253008, 0x8, func_002500B8) { ret(ctx, (u32)AdxSjDecoder::total_count.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x002500C0, 0x8, 0x00253010, 0x8, func_002500C0) { AdxSjDecoder::skip_padding.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION2(0x002500C8, 0x8, 0x00253018, 0x8, func_002500C8) { ret(ctx, (u32)AdxSjDecoder::skip_padding.get(ctx, arg<0>(ctx))); }
// A decoder holds one data call-back with its argument, so a second registration replaces the
// first.
GUEST_FUNCTION2(0x002501C0, 0x10, 0x00253110, 0x10, func_002501C0) {
    AdxSjDecoder::data_cb.set(ctx, arg<0>(ctx), arg<1>(ctx));
    AdxSjDecoder::data_cb_arg.set(ctx, arg<0>(ctx), arg<2>(ctx));
}
GUEST_FUNCTION2(0x002501D0, 0x10, 0x00253120, 0x10, func_002501D0) {
    AdxSjDecoder::end_cb.set(ctx, arg<0>(ctx), arg<1>(ctx));
    AdxSjDecoder::end_cb_arg.set(ctx, arg<0>(ctx), arg<2>(ctx));
}
// Only stores the position. The end call-back is not run from here, whatever the decoder has
// already reached.
GUEST_FUNCTION2(0x002501E0, 0x8, 0x00253130, 0x8, func_002501E0) { AdxSjDecoder::end_position.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION2(0x002501E8, 0x8, 0x00253138, 0x8, func_002501E8) { ret(ctx, (u32)AdxSjDecoder::end_position.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x002501F0, 0x8, 0x00253140, 0x8, func_002501F0) { AdxSjDecoder::end_count.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION2(0x002501F8, 0x8, 0x00253148, 0x8, func_002501F8) { ret(ctx, (u32)AdxSjDecoder::end_count.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00250200, 0x8, 0x00253150, 0x8, func_00250200) { AdxSjDecoder::end_bytes.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION2(0x00250208, 0x8, 0x00253158, 0x8, func_00250208) { ret(ctx, (u32)AdxSjDecoder::end_bytes.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x002504A8, 0x8, 0x002533F8, 0x8, func_002504A8) { ret(ctx, (u32)AdxSjDecoder::header_length.get(ctx, arg<0>(ctx))); }
// Returns an address inside the decoder record, not a copy, so later changes to those 64 bytes
// show through the pointer.
GUEST_FUNCTION2(0x002504C8, 0x8, 0x00253418, 0x8, func_002504C8) { ret(ctx, arg<0>(ctx) + AdxSjDecoder::HEADER_COPY); }

// Silence (n of 1 or more) or discard (n of 0 or less) of n samples, in the critical section.
GUEST_FUNCTION2(0x00250160, 0x60, 0x002530B0, 0x60, func_00250160) {
    // Both arguments are taken out of their registers first, because the guest call that enters
    // the critical section may overwrite them.
    u32 r = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    adx_enter(ctx, self);
    // Requests add up and the two counters never cancel: calls with 100, 50 and -30 add 150 to
    // silence and 30 to discard. An n of 0 takes the discard branch and leaves its count as it
    // was.
    if (n >= 1) AdxSjDecoder::silence_pending.set(ctx, r, AdxSjDecoder::silence_pending.get(ctx, r) + n);
    else AdxSjDecoder::discard_pending.set(ctx, r, AdxSjDecoder::discard_pending.get(ctx, r) - n);
    adx_leave(ctx, self);
    // The result is the n passed in, not the pending total.
    ret(ctx, (u32)n);
}

// ---- Forwarders to the ADXB record ------------------------------------------------------------------

GUEST_FUNCTION2(0x00250098, 0x18, 0x00252FE8, 0x18, func_00250098) { sjd_forward(ctx, func_00246550); }
GUEST_FUNCTION2(0x002500D0, 0x18, 0x00253020, 0x18, func_002500D0) { sjd_forward(ctx, func_00246238); }
GUEST_FUNCTION2(0x00250100, 0x18, 0x00253050, 0x18, func_00250100) { sjd_forward(ctx, func_002462E8); }
GUEST_FUNCTION2(0x00250118, 0x30, 0x00253068, 0x30, func_00250118) {
    // Not a plain forward, because the three values are first narrowed to signed 16 bits: 0xFFFF
    // becomes -1, and bits above the low 16 are dropped.
    call(ctx, func_00246308, self, AdxSjDecoder::adxb.get(ctx, arg<0>(ctx)), (s32)(s16)arg<1>(ctx), (s32)(s16)arg<2>(ctx),
         (s32)(s16)arg<3>(ctx));
}
GUEST_FUNCTION2(0x00250148, 0x18, 0x00253098, 0x18, func_00250148) { sjd_forward(ctx, func_00245E40); }
GUEST_FUNCTION2(0x00250210, 0x18, 0x00253160, 0x18, func_00250210) { sjd_forward(ctx, func_00246088); }
GUEST_FUNCTION2(0x00250228, 0x18, 0x00253178, 0x18, func_00250228) { sjd_forward(ctx, func_00246090); }
GUEST_FUNCTION2(0x00250240, 0x18, 0x00253190, 0x18, func_00250240) { sjd_forward(ctx, func_00246098); }
GUEST_FUNCTION2(0x00250258, 0x18, 0x002531A8, 0x18, func_00250258) { sjd_forward(ctx, func_002460D0); }
GUEST_FUNCTION2(0x00250270, 0x18, 0x002531C0, 0x18, func_00250270) { sjd_forward(ctx, func_00246130); }
GUEST_FUNCTION2(0x00250288, 0x18, 0x002531D8, 0x18, func_00250288) { sjd_forward(ctx, func_00246138); }
GUEST_FUNCTION2(0x002502A0, 0x18, 0x002531F0, 0x18, func_002502A0) { sjd_forward(ctx, func_00246140); }
GUEST_FUNCTION2(0x002502B8, 0x18, 0x00253208, 0x18, func_002502B8) { sjd_forward(ctx, func_00246148); }
GUEST_FUNCTION2(0x002502D0, 0x18, 0x00253220, 0x18, func_002502D0) { sjd_forward(ctx, func_00246158); }
GUEST_FUNCTION2(0x002502E8, 0x10, 0x00253238, 0x10, func_002502E8) { sjd_forward(ctx, func_00246150); }
GUEST_FUNCTION2(0x00250300, 0x18, 0x00253250, 0x18, func_00250300) { sjd_forward(ctx, func_00246160); }
GUEST_FUNCTION2(0x00250318, 0x30, 0x00253268, 0x30, func_00250318) {
    // A null decoder gives 0 here. Without this test the forwarder would read the ADXB field at
    // address 4.
    if (arg<0>(ctx) == 0) return ret(ctx, 0);
    sjd_forward(ctx, func_00246168);
}
GUEST_FUNCTION2(0x00250348, 0x18, 0x00253298, 0x18, func_00250348) { sjd_forward(ctx, func_00246180); }
GUEST_FUNCTION2(0x00250360, 0x18, 0x002532B0, 0x18, func_00250360) { sjd_forward(ctx, func_00246188); }
// This is the same ADXB value that sjd_ainf_readable tests, but here it is returned in any decoder
// state.
GUEST_FUNCTION2(0x00250378, 0x18, 0x002532C8, 0x18, func_00250378) { sjd_forward(ctx, func_00246190); }
GUEST_FUNCTION2(0x002504B0, 0x18, 0x00253400, 0x18, func_002504B0) { sjd_forward(ctx, func_002460C8); }
GUEST_FUNCTION2(0x002504D0, 0x18, 0x00253420, 0x18, func_002504D0) { sjd_forward(ctx, func_002461B8); }
GUEST_FUNCTION2(0x002504E8, 0x18, 0x00253438, 0x18, func_002504E8) { sjd_forward(ctx, func_002461F8); }

// No decoder is involved: the first argument goes on unchanged instead of being replaced by an
// ADXB address.
GUEST_FUNCTION2(0x002500E8, 0x18, 0x00253038, 0x18, func_002500E8) { jump(ctx, func_002462A0); }

// ---- AINF defaults of a decoded header ----------------------------------------------------------------

GUEST_FUNCTION2(0x00250390, 0x58, 0x002532E0, 0x58, func_00250390) {
    u32 r = arg<0>(ctx);
    // A caller cannot tell this 0 from a 0 that the ADXB accessor returns.
    if (!sjd_ainf_readable(ctx, r, self)) return ret(ctx, 0);
    ret(ctx, call(ctx, func_00246198, self, AdxSjDecoder::adxb.get(ctx, r)));
}

GUEST_FUNCTION2(0x002503E8, 0x68, 0x00253338, 0x68, func_002503E8) {
    // The channel is saved before the check, since the check makes a guest call of its own and the
    // argument registers may not survive it.
    u32 r = arg<0>(ctx), channel = arg<1>(ctx);
    // The fallback is -128 sign-extended to 32 bits (0xFFFFFF80), so a caller that reads the
    // result as signed gets -128, not 128.
    if (!sjd_ainf_readable(ctx, r, self)) return ret(ctx, (u32)-128);
    ret(ctx, call(ctx, func_002461A0, self, AdxSjDecoder::adxb.get(ctx, r), channel));
}

GUEST_FUNCTION2(0x00250450, 0x58, 0x002533A0, 0x58, func_00250450) {
    u32 r = arg<0>(ctx);
    // Same gate as the two accessors above: before the header is decoded, or after a header error,
    // the ADXB field is not read and the result is 0.
    if (!sjd_ainf_readable(ctx, r, self)) return ret(ctx, 0);
    ret(ctx, call(ctx, func_002461B0, self, AdxSjDecoder::adxb.get(ctx, r)));
}

}  // namespace guest
