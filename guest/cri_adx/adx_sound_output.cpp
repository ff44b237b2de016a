// The ADX library's PS2 layer over PS2RNA sound output: forwards to one PS2RNA function each,
// the channel buffer queries of a playback handle's output, the output's release, the start of
// the decoding modules and the Sofdec player's use count.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
constexpr DataAddr adx_sofdec_count = 0x003F65C8;

// The channel's transfer record of a handle's output. The channel is the caller's, below the
// output's channel count; a number outside the two slots is refused (0) instead of read.
u32 adx_output_channel(GuestContext* ctx, u32 h, s32 channel) {
    if ((u32)channel > 1) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            log_line("cri", "ADX output: channel %d is outside the two channel slots", channel);
        }
        return 0;
    }
    return ld<u32>(ctx, AdxtHandle::output.get(ctx, h) + Ps2rnaVoice::channel + 4 * (u32)channel);
}

void adx_sj_samples(GuestContext* ctx, s32 line, u32 ra) {
    u32 t = adx_output_channel(ctx, arg<0>(ctx), arg<1, s32>(ctx));
    if (t == 0) return ret(ctx, 0);
    ret(ctx, (u32)sj_count(ctx, Ps2rnaChannel::sj.get(ctx, t), line, ra) >> 1);
}

void adx_iop_samples(GuestContext* ctx, u32 which, u32 ra) {
    u32 t = adx_output_channel(ctx, arg<0>(ctx), arg<1, s32>(ctx));
    if (t == 0) return ret(ctx, 0);
    ret(ctx, call(ctx, func_002689B8, ra, Ps2rnaChannel::iop_object.get(ctx, t), which) >> 1);
}

// An entry on a handle's output: the output in place of the handle, the rest as it came.
void adx_on_output(GuestContext* ctx, GuestFunction fn) {
    set_reg(ctx, A0, AdxtHandle::output.get(ctx, arg<0>(ctx)));
    jump(ctx, fn);
}
}  // namespace

// ---- Forwards -------------------------------------------------------------------------------------

GUEST_FUNCTION2(0x0024EB30, 0x18, 0x00251A80, 0x18, func_0024EB30) { jump(ctx, PS2RNA); }
GUEST_FUNCTION2(0x0024EB48, 0x18, 0x00251A98, 0x18, func_0024EB48) { jump(ctx, func_00264E38); }
GUEST_FUNCTION2(0x0024EB68, 0x18, 0x00251AB8, 0x18, func_0024EB68) { jump(ctx, func_00264EF8); }
GUEST_FUNCTION2(0x0024E950, 0x18, 0x002518A0, 0x18, func_0024E950) { jump(ctx, PS2RNA_SetupVoice); }
GUEST_FUNCTION2(0x0024EC98, 0x18, 0x00251BE8, 0x18, func_0024EC98) { jump(ctx, func_002658D8); }
GUEST_FUNCTION2(0x0024EBB8, 0x18, 0x00251B08, 0x18, func_0024EBB8) { jump(ctx, func_00265380); }
GUEST_FUNCTION2(0x0024ECB0, 0x18, 0x00251C00, 0x18, func_0024ECB0) { jump(ctx, func_00265980); }
GUEST_FUNCTION2(0x0024EBD0, 0x18, 0x00251B20, 0x18, func_0024EBD0) { jump(ctx, func_002653C8); }
GUEST_FUNCTION2(0x0024EBE8, 0x18, 0x00251B38, 0x18, func_0024EBE8) { jump(ctx, func_00265428); }
GUEST_FUNCTION2(0x0024EC00, 0x18, 0x00251B50, 0x18, func_0024EC00) { jump(ctx, func_002654C0); }
GUEST_FUNCTION2(0x0024EC18, 0x18, 0x00251B68, 0x18, func_0024EC18) { jump(ctx, func_00265618); }
GUEST_FUNCTION2(0x0024EC30, 0x18, 0x00251B80, 0x18, func_0024EC30) { jump(ctx, func_00265650); }
GUEST_FUNCTION2(0x0024EC48, 0x18, 0x00251B98, 0x18, func_0024EC48) { jump(ctx, func_002656B8); }
GUEST_FUNCTION2(0x0024ECC8, 0x18, 0x00251C18, 0x18, func_0024ECC8) { jump(ctx, func_002659C8); }
GUEST_FUNCTION2(0x0024ECE0, 0x18, 0x00251C30, 0x18, func_0024ECE0) { jump(ctx, func_002659F8); }
GUEST_FUNCTION2(0x0024ECF8, 0x18, 0x00251C48, 0x18, func_0024ECF8) { jump(ctx, func_00265A70); }
GUEST_FUNCTION2(0x0024ED10, 0x18, 0x00251C60, 0x18, func_0024ED10) { jump(ctx, func_00265AB0); }
GUEST_FUNCTION2(0x0024ED28, 0x18, 0x00251C78, 0x18, func_0024ED28) { jump(ctx, func_00265B00); }
GUEST_FUNCTION2(0x0024ED40, 0x18, 0x00251C90, 0x18, func_0024ED40) { jump(ctx, PS2RNA_SetBitPerSmpl); }
GUEST_FUNCTION2(0x0024ED58, 0x18, 0x00251CA8, 0x18, func_0024ED58) { jump(ctx, func_00265BC8); }
GUEST_FUNCTION2(0x0024ED70, 0x18, 0x00251CC0, 0x18, func_0024ED70) { jump(ctx, func_00265BF8); }
GUEST_FUNCTION2(0x0024ED88, 0x18, 0x00251CD8, 0x18, func_0024ED88) { jump(ctx, func_00265C28); }
GUEST_FUNCTION2(0x0024EDA0, 0x18, 0x00251CF0, 0x18, func_0024EDA0) { jump(ctx, func_00265C60); }
GUEST_FUNCTION2(0x0024EDB8, 0x18, 0x00251D08, 0x18, func_0024EDB8) { jump(ctx, func_00265C90); }
GUEST_FUNCTION2(0x0024EDD0, 0x18, 0x00251D20, 0x18, func_0024EDD0) { jump(ctx, func_00265D50); }
GUEST_FUNCTION2(0x0024EA58, 0x18, 0x002519A8, 0x18, func_0024EA58) { jump(ctx, func_002649E0); }
GUEST_FUNCTION2(0x0024EA70, 0x18, 0x002519C0, 0x18, func_0024EA70) { jump(ctx, func_00264B78); }
GUEST_FUNCTION2(0x0024EA88, 0x18, 0x002519D8, 0x18, func_0024EA88) { jump(ctx, func_00264BE8); }
GUEST_FUNCTION2(0x0024EAE8, 0x18, 0x00251A38, 0x18, func_0024EAE8) { jump(ctx, func_00264CF8); }
GUEST_FUNCTION2(0x0024EB00, 0x18, 0x00251A50, 0x18, func_0024EB00) { jump(ctx, func_00264D88); }
GUEST_FUNCTION2(0x0024EB18, 0x18, 0x00251A68, 0x18, func_0024EB18) { jump(ctx, func_00264E10); }
GUEST_FUNCTION2(0x0024EDF8, 0x18, 0x00251D48, 0x18, func_0024EDF8) { jump(ctx, func_002654F0); }
GUEST_FUNCTION2(0x0024EE10, 0x18, 0x00251D60, 0x18, func_0024EE10) { jump(ctx, func_00265520); }
GUEST_FUNCTION2(0x0024EE88, 0x18, 0x00251DD8, 0x18, func_0024EE88) { jump(ctx, func_002458C8); }
GUEST_FUNCTION2(0x0024EEA0, 0x18, 0x00251DF0, 0x18, func_0024EEA0) { jump(ctx, func_002458D8); }

// ---- Entries on a playback handle's output ------------------------------------------------------

GUEST_FUNCTION2(0x0024EAA0, 0x18, 0x002519F0, 0x18, func_0024EAA0) { adx_on_output(ctx, func_00264C50); }
GUEST_FUNCTION2(0x0024EAB8, 0x18, 0x00251A08, 0x18, func_0024EAB8) { adx_on_output(ctx, func_00264CA0); }
GUEST_FUNCTION2(0x0024EAD0, 0x18, 0x00251A20, 0x18, func_0024EAD0) { adx_on_output(ctx, func_00264CF0); }

// Samples of data and of free space in a channel's Sj buffer; samples the IOP holds.
GUEST_FUNCTION2(0x0024E968, 0x40, 0x002518B8, 0x40, func_0024E968) { adx_sj_samples(ctx, k_sj_data, self); }
GUEST_FUNCTION2(0x0024E9A8, 0x40, 0x002518F8, 0x40, func_0024E9A8) { adx_sj_samples(ctx, k_sj_free, self); }
GUEST_FUNCTION2(0x0024E9E8, 0x38, 0x00251938, 0x38, func_0024E9E8) { adx_iop_samples(ctx, 1, self); }
GUEST_FUNCTION2(0x0024EA20, 0x38, 0x00251970, 0x38, func_0024EA20) { adx_iop_samples(ctx, 0, self); }

// ---- Other entries -------------------------------------------------------------------------------

// Release of an output: transfer and play off, then its transfer step.
GUEST_FUNCTION2(0x0024EB80, 0x38, 0x00251AD0, 0x38, func_0024EB80) {
    u32 out = arg<0>(ctx);
    call(ctx, func_002654C0, self, out, 0u);
    call(ctx, func_00265428, self, out, 0u);
    ret(ctx, call(ctx, func_00265298, self, out));
}

GUEST_FUNCTION2(0x0024EE38, 0x20, 0x00251D88, 0x20, func_0024EE38) {
    call(ctx, func_00265DE0, self, arg<0>(ctx));
    ret(ctx, 0);
}

// The decoding modules: the ADXB records, then the stream-joint decoder table cleared.
GUEST_FUNCTION2(0x0024EEB8, 0x30, 0x00251E08, 0x30, func_0024EEB8) {
    call(ctx, func_002458E8, self);
    call(ctx, memset, self, (u32)adx_sjd_table, 0u, AdxSjDecoder::SIZE * AdxSjDecoder::COUNT);
}

GUEST_FUNCTION2(0x0024EE58, 0x18, 0x00251DA8, 0x18, func_0024EE58) {
    s32 n = ld<s32>(ctx, adx_sofdec_count) + 1;
    st<s32>(ctx, adx_sofdec_count, n);
    ret(ctx, (u32)n);
}

GUEST_FUNCTION2(0x0024EE70, 0x18, 0x00251DC0, 0x18, func_0024EE70) {
    s32 n = ld<s32>(ctx, adx_sofdec_count) - 1;
    st<s32>(ctx, adx_sofdec_count, n);
    ret(ctx, (u32)n);
}

GUEST_FUNCTION2(0x0024EB60, 0x8, 0x00251AB0, 0x8, func_0024EB60) {}
GUEST_FUNCTION2(0x0024EDE8, 0x8, 0x00251D38, 0x8, func_0024EDE8) {}
GUEST_FUNCTION2(0x0024EDF0, 0x8, 0x00251D40, 0x8, func_0024EDF0) {}
GUEST_FUNCTION2(0x0024EE30, 0x8, 0x00251D80, 0x8, func_0024EE30) {}
GUEST_FUNCTION2(0x0024EE28, 0x8, 0x00251D78, 0x8, func_0024EE28) {}

}  // namespace guest
