// The plug-in decoder kinds of the ADXB records: kind 10 (ADX encodings 5 and above) and kind 15
// (AC-3), whose work hook words in the guest data hand to a plug-in; the AC-3 test and header
// decoder, the forwarders of the stream-joint decoder's settings, and a call-back pair.
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace {
constexpr DataAddr adxb_hook15_value = 0x003E9D38;   // (plugin15, value)
constexpr DataAddr adxb_hook15_reset = 0x003E9D3C;   // (plugin15)
constexpr DataAddr adxb_hook15_step = 0x003E9D40;    // (record)
constexpr DataAddr adxb_hook10_value = 0x003E9D48;   // (plugin10, value)
constexpr DataAddr adxb_hook10_run = 0x003E9D4C;     // (plugin10, samples)
constexpr DataAddr adxb_hook10_reset = 0x003E9D50;   // (plugin10)
constexpr DataAddr adxb_hook10_step = 0x003E9D54;    // (record)
constexpr DataAddr adxb_plugin_cb = 0x003E9F60;
constexpr DataAddr adxb_plugin_cb_arg = 0x003E9F64;

bool adxb_ac3_sync(GuestContext* ctx, u32 a) {
    u8 b0 = ld<u8>(ctx, a), b1 = ld<u8>(ctx, a + 1);
    return (b0 == 0x0B && b1 == 0x77) || (b0 == 0x77 && b1 == 0x0B);
}
}  // namespace

// AC-3 test: the sync word at byte 0 or at byte 16.
GUEST_FUNCTION2(0x00244090, 0x88, 0x00246FE0, 0x88, func_00244090) {
    u32 buffer = arg<0>(ctx);
    ret(ctx, adxb_ac3_sync(ctx, buffer) || adxb_ac3_sync(ctx, buffer + 16) ? 1 : 0);
}

// AC-3 header decoder: only with a kind-15 plug-in; the plug-in reads the header itself.
GUEST_FUNCTION2(0x00243FE0, 0xB0, 0x00246F30, 0xB0, func_00243FE0) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    if (plugin15.get(ctx, r) == 0) return ret(ctx, 0);
    channels.set(ctx, r, 1);
    sample_bits.set(ctx, r, 16);
    block_size.set(ctx, r, 127);
    samples_per_block.set(ctx, r, 1536);
    sample_rate.set(ctx, r, 48000);
    total_samples.set(ctx, r, 0x7FFFFFFF);
    format.set(ctx, r, AC3);
    header_taken.set(ctx, r, 1);
    adxb_pcm_header_end(ctx, r);
    ret(ctx, 1);
}

// The kind-15 step, when a plug-in is attached.
GUEST_FUNCTION2(0x00243FB0, 0x30, 0x00246F00, 0x30, func_00243FB0) {
    u32 r = arg<0>(ctx);
    if (AdxbDecoder::plugin15.get(ctx, r) != 0) call_ptr(ctx, ld<u32>(ctx, adxb_hook15_step), self, r);
}

// The kind-10 step: only a header with a plug-in reaches kind 10.
GUEST_FUNCTION2(0x002441B0, 0x28, 0x00247100, 0x28, func_002441B0) { call_ptr(ctx, ld<u32>(ctx, adxb_hook10_step), self, arg<0>(ctx)); }

GUEST_FUNCTION2(0x00243F30, 0x30, 0x00246E80, 0x30, func_00243F30) {
    u32 plugin = AdxbDecoder::plugin15.get(ctx, arg<0>(ctx));
    if (plugin != 0) call_ptr(ctx, ld<u32>(ctx, adxb_hook15_value), self, plugin, arg<1>(ctx));
}

GUEST_FUNCTION2(0x00243F80, 0x30, 0x00246ED0, 0x30, func_00243F80) {
    u32 plugin = AdxbDecoder::plugin15.get(ctx, arg<0>(ctx));
    if (plugin != 0) call_ptr(ctx, ld<u32>(ctx, adxb_hook15_reset), self, plugin);
}

// Kind 15's run size: 1536 samples a block.
GUEST_FUNCTION2(0x00243F60, 0x20, 0x00246EB0, 0x20, func_00243F60) {
    u32 r = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    AdxbDecoder::plugin15_samples.set(ctx, r, n);
    AdxbDecoder::plugin15_blocks.set(ctx, r, n / 1536);
}

GUEST_FUNCTION2(0x00244118, 0x30, 0x00247068, 0x30, func_00244118) {
    u32 plugin = AdxbDecoder::plugin10.get(ctx, arg<0>(ctx));
    if (plugin != 0) call_ptr(ctx, ld<u32>(ctx, adxb_hook10_value), self, plugin, arg<1>(ctx));
}

// Kind 10's run size: the plug-in told, then 96 samples a block.
GUEST_FUNCTION2(0x00244148, 0x68, 0x00247098, 0x68, func_00244148) {
    u32 r = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    u32 plugin = AdxbDecoder::plugin10.get(ctx, r);
    if (plugin != 0) call_ptr(ctx, ld<u32>(ctx, adxb_hook10_run), self, plugin, (u32)n);
    AdxbDecoder::plugin10_samples.set(ctx, r, n);
    AdxbDecoder::plugin10_blocks.set(ctx, r, n / 96);
}

GUEST_FUNCTION2(0x002441D8, 0x30, 0x00247128, 0x30, func_002441D8) {
    u32 plugin = AdxbDecoder::plugin10.get(ctx, arg<0>(ctx));
    if (plugin != 0) call_ptr(ctx, ld<u32>(ctx, adxb_hook10_reset), self, plugin);
}

GUEST_FUNCTION2(0x002455F0, 0x18, 0x00248540, 0x18, func_002455F0) {
    st<u32>(ctx, adxb_plugin_cb, arg<0>(ctx));
    st<u32>(ctx, adxb_plugin_cb_arg, arg<1>(ctx));
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00245608, 0x38, 0x00248558, 0x38, func_00245608) {
    u32 cb = ld<u32>(ctx, adxb_plugin_cb);
    u32 value = arg<0>(ctx);
    if (cb != 0) call_ptr(ctx, cb, self, ld<u32>(ctx, adxb_plugin_cb_arg), value);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x002455E8, 0x8, 0x00248538, 0x8, func_002455E8) { ret(ctx, 0); }

}  // namespace guest
