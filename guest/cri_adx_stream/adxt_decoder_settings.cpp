// ADXT operations on the handle's decoder and play buffer: the decode call-back, the key strings,
// the decoded-data call-back, silence and discard, the raw-kind and plug-in resets, zero-filled
// ADX blocks put into the play buffer, the loop call-back and the error call-back; empty entries.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
u32 settings_decoder(GuestContext* ctx) { return AdxtHandle::decoder.get(ctx, arg<0>(ctx)); }
}  // namespace

GUEST_FUNCTION2(0x002579E0, 0x80, 0x0025A930, 0x80, func_002579E0) { adx_entry(ctx, self, ADXT_SetCbDec); }
GUEST_FUNCTION2(0x00257DF0, 0x70, 0x0025AD40, 0x70, func_00257DF0) { adx_entry(ctx, self, adxt_SetKeyString); }
GUEST_FUNCTION2(0x00257E60, 0x30, 0x0025ADB0, 0x30, func_00257E60) { adx_entry(ctx, self, func_00257E90); }
GUEST_FUNCTION2(0x00257898, 0x50, 0x0025A7E8, 0x50, func_00257898) { adx_entry(ctx, self, func_002578E8); }
GUEST_FUNCTION2(0x00257780, 0x48, 0x0025A6D0, 0x48, func_00257780) { adx_entry(ctx, self, func_002577C8); }
GUEST_FUNCTION2(0x00257EE8, 0x40, 0x0025AE38, 0x40, func_00257EE8) { adx_entry(ctx, self, func_00257F28); }
GUEST_FUNCTION2(0x00257538, 0x30, 0x0025A488, 0x30, func_00257538) { adx_entry(ctx, self, func_00257568); }
GUEST_FUNCTION2(0x00257B38, 0x58, 0x0025AA88, 0x58, func_00257B38) { adx_entry(ctx, self, func_00257B90); }

GUEST_UNLISTED(ADXT_SetCbDec) {
    if (arg<0>(ctx) == 0) return adx_error(ctx, self, 0x004AB7B8);
    call(ctx, func_00250098, self, settings_decoder(ctx), arg<1>(ctx), arg<2>(ctx));
}

GUEST_UNLISTED(adxt_SetKeyString) {
    if (arg<0>(ctx) == 0) return adx_error(ctx, self, 0x004AB7E8);
    call(ctx, func_002500D0, self, settings_decoder(ctx), arg<1>(ctx));
}

GUEST_FUNCTION2(0x00257E90, 0x18, 0x0025ADE0, 0x18, func_00257E90) { jump(ctx, func_002500E8); }

GUEST_FUNCTION2(0x002578E8, 0x18, 0x0025A838, 0x18, func_002578E8) {
    call(ctx, func_002501C0, self, settings_decoder(ctx), arg<1>(ctx), arg<2>(ctx));
}

GUEST_FUNCTION2(0x002577C8, 0x18, 0x0025A718, 0x18, func_002577C8) {
    ret(ctx, call(ctx, func_00250160, self, settings_decoder(ctx), arg<1>(ctx)));
}

// The headerless kind reset to none, whatever the second argument.
GUEST_FUNCTION2(0x00257F28, 0x18, 0x0025AE78, 0x18, func_00257F28) { call(ctx, func_00250148, self, settings_decoder(ctx), 0u); }

GUEST_FUNCTION2(0x00257568, 0x18, 0x0025A4B8, 0x18, func_00257568) { call(ctx, func_0024F1C8, self, settings_decoder(ctx)); }

// Zero-block insertion (handle, channels, samples): up to the blocks of that many samples put into
// the play buffer as data, in at most two chunks; the samples they code. A channel count of 0
// inserts nothing rather than dividing by it.
GUEST_FUNCTION2(0x00257B90, 0x1A8, 0x0025AAE0, 0x1A8, func_00257B90) {
    u32 h = arg<0>(ctx);
    s32 channels = arg<1, s32>(ctx);
    s32 blocks = div32(arg<2, s32>(ctx), 32), unit = channels * 18;
    u32 play = AdxtHandle::play_sj.get(ctx, h);
    if (play == 0 || unit == 0) return ret(ctx, 0);
    Frame f(ctx, 0x20);
    u32 chunk = f.at(0), first = f.at(8), rest = f.at(16);
    s32 want = blocks * unit, done = 0;
    for (int round = 0; round < 2; ++round) {
        poll(ctx);
        sj_get(ctx, play, k_sj_free, want - done, chunk, self);
        s32 k = div32(SjChunk::count.get(ctx, chunk), unit) * unit;
        call(ctx, memset, self, SjChunk::address.get(ctx, chunk), 0u, (u32)(k < 0 ? 0 : k));
        sj_split(ctx, chunk, k, first, rest, self);
        sj_put(ctx, play, k_sj_data, first, self);
        sj_unget(ctx, play, k_sj_free, rest, self);
        done += k;
    }
    ret(ctx, (u32)(div32(done, unit) * 32));
}

// The loop call-back, the decoder's end call-back for a looping header: the decoding state saved
// and the end position re-armed for the loop's length, with the trap entry for the next laps.
GUEST_FUNCTION2(0x00258548, 0xB8, 0x0025B498, 0xB8, func_00258548) {
    u32 h = arg<0>(ctx);
    u32 d = AdxtHandle::decoder.get(ctx, h);
    s32 start = (s32)call(ctx, func_00250300, self, d);
    u32 start_byte = call(ctx, func_00250318, self, d);
    s32 end = (s32)call(ctx, func_00250348, self, d);
    call(ctx, func_002504D0, self, d);
    s32 length = end - start;
    call(ctx, func_002501F0, self, d, 0u);
    AdxtHandle::loop_word.set(ctx, h, length);
    call(ctx, func_002501E0, self, d, (u32)length);
    call(ctx, func_00250200, self, d, start_byte);
    call(ctx, func_002500B0, self, d, (u32)start);
    call(ctx, func_002501D0, self, d, cri_code(0x00258600), h);
}

GUEST_FUNCTION2(0x002575B0, 0x18, 0x0025A500, 0x18, func_002575B0) { call(ctx, func_00248E70, self, arg<0>(ctx), arg<1>(ctx)); }

GUEST_FUNCTION2(0x002574F0, 0x8, 0x0025A440, 0x8, func_002574F0) {}
GUEST_FUNCTION2(0x002574E8, 0x8, 0x0025A438, 0x8, func_002574E8) {}
GUEST_FUNCTION2(0x00257580, 0x8, 0x0025A4D0, 0x8, func_00257580) {}
GUEST_FUNCTION2(0x00257590, 0x8, 0x0025A4E0, 0x8, func_00257590) {}
GUEST_FUNCTION2(0x00257598, 0x8, 0x0025A4E8, 0x8, func_00257598) {}
GUEST_FUNCTION2(0x002575A0, 0x8, 0x0025A4F0, 0x8, func_002575A0) {}
GUEST_FUNCTION2(0x002575A8, 0x8, 0x0025A4F8, 0x8, func_002575A8) {}
GUEST_FUNCTION2(0x00257588, 0x8, 0x0025A4D8, 0x8, func_00257588) { ret(ctx, 0); }

}  // namespace guest
