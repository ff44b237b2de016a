// ADXT output volume, pan and balance: the caller's settings, combined with a header's AINF
// defaults and the system's mono mode, sent to the handle's sound output; the header default
// getters, the output and decoder switches and a word of the sound output.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
constexpr DataAddr output_ainf_id = 0x00525018;  // 16 bytes
constexpr s32 output_auto_pan = -128;

u32 output_decoder(GuestContext* ctx, u32 h) { return AdxtHandle::decoder.get(ctx, h); }
}  // namespace

GUEST_FUNCTION2(0x002560F0, 0x168, 0x00259040, 0x168, func_002560F0) { adx_entry(ctx, self, adxt_SetOutPan); }
GUEST_FUNCTION2(0x00256258, 0x88, 0x002591A8, 0x88, func_00256258) { adx_entry(ctx, self, adxt_GetOutPan); }
GUEST_FUNCTION2(0x002562E0, 0xC8, 0x00259230, 0xC8, func_002562E0) { adx_entry(ctx, self, adxt_SetOutBalance); }
GUEST_FUNCTION2(0x002563A8, 0x68, 0x002592F8, 0x68, func_002563A8) { adx_entry(ctx, self, adxt_GetOutBalance); }
GUEST_FUNCTION2(0x00256410, 0xB0, 0x00259360, 0xB0, func_00256410) { adx_entry(ctx, self, adxt_SetOutVol); }
GUEST_FUNCTION2(0x002564C0, 0x68, 0x00259410, 0x68, func_002564C0) { adx_entry(ctx, self, adxt_GetOutVol); }
GUEST_FUNCTION2(0x00256528, 0x38, 0x00259478, 0x38, func_00256528) { adx_entry(ctx, self, func_00256560); }
GUEST_FUNCTION2(0x00256580, 0x48, 0x002594D0, 0x48, func_00256580) { adx_entry(ctx, self, func_002565C8); }
GUEST_FUNCTION2(0x002565E8, 0x38, 0x00259538, 0x38, func_002565E8) { adx_entry(ctx, self, func_00256620); }
GUEST_FUNCTION2(0x00256638, 0x38, 0x00259588, 0x38, func_00256638) { adx_entry(ctx, self, func_00256670); }
GUEST_FUNCTION2(0x002566B8, 0x40, 0x00259608, 0x40, func_002566B8) { adx_entry(ctx, self, func_00256730); }
GUEST_FUNCTION2(0x002566F8, 0x38, 0x00259648, 0x38, func_002566F8) { adx_entry(ctx, self, func_00256738); }
GUEST_FUNCTION2(0x002577E0, 0x40, 0x0025A730, 0x40, func_002577E0) { adx_entry(ctx, self, func_00257820); }
GUEST_FUNCTION2(0x00257858, 0x38, 0x0025A7A8, 0x38, func_00257858) { adx_entry(ctx, self, func_00257890); }
GUEST_FUNCTION2(0x00257450, 0x30, 0x0025A3A0, 0x30, func_00257450) { adx_entry(ctx, self, func_00257480); }
GUEST_FUNCTION2(0x00257498, 0x38, 0x0025A3E8, 0x38, func_00257498) { adx_entry(ctx, self, func_002574D0); }

// Pan (handle, channel, pan): the header's default added when the output switch is 1; an
// automatic pan sends a stereo stream's channels full left and right; mono mode sends 0.
GUEST_UNLISTED(adxt_SetOutPan) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    s32 channel = arg<1, s32>(ctx), pan = arg<2, s32>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB298);
    if (channel < 0 || channel >= max_channels.get(ctx, h)) return adx_error(ctx, self, 0x004AB2C8);
    s32 base = 0;
    if (output_switch.get(ctx, h) == 1) {
        base = (s32)call(ctx, func_002503E8, self, output_decoder(ctx, h), (u32)channel);
        if (base == output_auto_pan) base = 0;
    }
    s32 sent = 0;
    if (ld<s32>(ctx, adx_output_mode) == 0) {
        s32 offset = pan;
        if (pan == output_auto_pan) {  // a stream of any other channel count is centred
            bool stereo = (s32)call(ctx, func_00250240, self, output_decoder(ctx, h)) == 2;
            offset = !stereo ? 0 : channel == 0 ? -15 : 15;
        }
        sent = base + offset;
    }
    st<s16>(ctx, h + AdxtHandle::pan + 2 * (u32)channel, (s16)pan);
    call(ctx, func_0024ED10, self, output.get(ctx, h), (u32)channel, (u32)sent);
}

// Pan of a channel as set; a channel outside the two slots answers 0.
GUEST_UNLISTED(adxt_GetOutPan) {
    u32 h = arg<0>(ctx), channel = arg<1>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB2F8);
        return ret(ctx, 0);
    }
    ret(ctx, channel > 1 ? 0 : (u32)(s32)ld<s16>(ctx, h + AdxtHandle::pan + 2 * channel));
}

// Balance, clamped to -15..15 when stored; mono mode sends -128.
GUEST_UNLISTED(adxt_SetOutBalance) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    s32 b = arg<1, s32>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB328);
    balance.set(ctx, h, (s16)(b < -15 ? -15 : b > 15 ? 15 : b));
    s32 sent = ld<s32>(ctx, adx_output_mode) != 0 ? -128 : balance.get(ctx, h);
    call(ctx, func_0024ED28, self, output.get(ctx, h), (u32)sent);
}

GUEST_UNLISTED(adxt_GetOutBalance) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB358);
        return ret(ctx, 0);
    }
    ret(ctx, (u32)(s32)AdxtHandle::balance.get(ctx, h));
}

// Volume in tenths of a decibel, the header's default volume added when the switch is 1.
GUEST_UNLISTED(adxt_SetOutVol) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB388);
    volume.set(ctx, h, (s16)arg<1>(ctx));
    s32 base = output_switch.get(ctx, h) == 1 ? (s32)call(ctx, func_00250390, self, output_decoder(ctx, h)) : 0;
    call(ctx, func_0024ECF8, self, output.get(ctx, h), (u32)(base + volume.get(ctx, h)));
}

GUEST_UNLISTED(adxt_GetOutVol) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AB3B8);
        return ret(ctx, 0);
    }
    ret(ctx, (u32)(s32)AdxtHandle::volume.get(ctx, h));
}

GUEST_FUNCTION2(0x00256560, 0x20, 0x002594B0, 0x20, func_00256560) { ret(ctx, call(ctx, func_00250390, self, output_decoder(ctx, arg<0>(ctx)))); }
GUEST_FUNCTION2(0x002565C8, 0x20, 0x00259518, 0x20, func_002565C8) {
    ret(ctx, call(ctx, func_002503E8, self, output_decoder(ctx, arg<0>(ctx)), arg<1>(ctx)));
}
GUEST_FUNCTION2(0x00256620, 0x18, 0x00259570, 0x18, func_00256620) { ret(ctx, call(ctx, func_00250450, self, output_decoder(ctx, arg<0>(ctx)))); }

// The AINF identifier of a header in memory, copied into the shared 16-byte buffer; 0 without one.
GUEST_FUNCTION2(0x00256670, 0x48, 0x002595C0, 0x48, func_00256670) {
    Frame f(ctx, 0x10);
    u32 length = f.at(0), volume = f.at(4), pans = f.at(8);
    call(ctx, func_002481C8, self, arg<0>(ctx), 2048u, length, (u32)output_ainf_id, volume, pans);
    ret(ctx, ld<u32>(ctx, length) != 0 ? (u32)output_ainf_id : 0);
}

GUEST_FUNCTION2(0x00256730, 0x8, 0x00259680, 0x8, func_00256730) { AdxtHandle::output_switch.set(ctx, arg<0>(ctx), (u8)arg<1>(ctx)); }
GUEST_FUNCTION2(0x00256738, 0x8, 0x00259688, 0x8, func_00256738) { ret(ctx, (u32)(s32)(s8)AdxtHandle::output_switch.get(ctx, arg<0>(ctx))); }

// The decoder's zero skip behind an end marker, kept in the handle and handed to the decoder.
GUEST_FUNCTION2(0x00257820, 0x38, 0x0025A770, 0x38, func_00257820) {
    u32 h = arg<0>(ctx), value = arg<1>(ctx);
    AdxtHandle::decoder_switch.set(ctx, h, (u8)value);
    if (u32 d = output_decoder(ctx, h)) call(ctx, func_002500C0, self, d, value);
}
GUEST_FUNCTION2(0x00257890, 0x8, 0x0025A7E0, 0x8, func_00257890) { ret(ctx, (u32)(s32)(s8)AdxtHandle::decoder_switch.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION2(0x00257480, 0x18, 0x0025A3D0, 0x18, func_00257480) { call(ctx, func_0024EDF8, self, arg<0>(ctx)); }
GUEST_FUNCTION2(0x002574D0, 0x18, 0x0025A420, 0x18, func_002574D0) { ret(ctx, call(ctx, func_0024EE10, self)); }

// Output mode (0 stereo, else mono): every handle's stored pans and balance sent again.
GUEST_FUNCTION2(0x00257D38, 0xB8, 0x0025AC88, 0xB8, func_00257D38) {
    using namespace AdxtHandle;
    st<u32>(ctx, adx_output_mode, arg<0>(ctx));
    for (u32 i = 0; i < AdxtHandle::count; ++i) {
        poll(ctx);
        u32 h = adxt_table + i * AdxtHandle::size;
        if (used.get(ctx, h) != 1) continue;
        for (s32 c = 0; c < max_channels.get(ctx, h); ++c) {
            poll(ctx);
            u32 pan = call(ctx, adxt_GetOutPan, self, h, (u32)c);
            call(ctx, adxt_SetOutPan, self, h, (u32)c, pan);
        }
        call(ctx, adxt_SetOutBalance, self, h, call(ctx, adxt_GetOutBalance, self, h));
    }
}

}  // namespace guest
