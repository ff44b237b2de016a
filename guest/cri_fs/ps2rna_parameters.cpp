// PS2RNA's parameters and queries: per-voice values that the command buffer carries, global
// settings sent at once as RPC commands, and the functions that only report.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
// Each setter and getter does nothing in the disabled state; those with a result give 0.
bool rpp_disabled(GuestContext* ctx) {
    if (!rna_disabled(ctx)) return false;
    // Sets the result here, so a caller just returns when this gives true.
    ret(ctx, 0);
    return true;
}
// The functions that only report: the message through the CRI printf with the caller's other
// argument registers.
void rpp_report(GuestContext* ctx, u32 message, bool zero, u32 self) {
    if (rpp_disabled(ctx)) return;
    // Replaces the first register alone; the caller's other arguments stay where the printf
    // expects its values. That is why the function is entered directly with the return address set
    // by hand.
    set_reg(ctx, A0, message);
    set_reg(ctx, RA, self);
    func_0024E8D0(ctx, 0);
    // Comes after the printf so that the result is 0 whatever the printf leaves.
    if (zero) ret(ctx, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x002659C8, 0x30, func_002659C8) {
    if (!rpp_disabled(ctx)) Ps2rnaVoice::iop_channels.set(ctx, arg<0>(ctx), (u8)arg<1>(ctx));
}

// The sample rate; one that does not divide 48000 (0 among them) is reported, and stored.
GUEST_FUNCTION_EU(0x002659F8, 0x78, func_002659F8) {
    u32 voice = arg<0>(ctx);
    s32 rate = arg<1, s32>(ctx);
    if (rpp_disabled(ctx)) return;
    // The test for 0 comes first and keeps it out of the division. 24000 divides 48000 and passes
    // silently; 44100 leaves 3900 and is reported.
    if (rate == 0 || rem32(48000, rate) != 0) call(ctx, func_0024E858, self, 0x004AE4C0u, (u32)rate);
    Ps2rnaVoice::rate.set(ctx, voice, rate);
}

GUEST_FUNCTION_EU(0x00265A70, 0x40, func_00265A70) {
    u32 voice = arg<0>(ctx);
    s32 v = arg<1, s32>(ctx);
    if (rpp_disabled(ctx)) return;
    // Limits the volume to -999 to 0 before it is stored.
    if (v > 0) v = 0;
    if (v < -999) v = -999;
    Ps2rnaVoice::volume.set(ctx, voice, v);
}

GUEST_FUNCTION_EU(0x00265AB0, 0x50, func_00265AB0) {
    u32 voice = arg<0>(ctx), channel = arg<1>(ctx);
    s32 pan = arg<2, s32>(ctx);
    if (rpp_disabled(ctx)) return;
    if (pan < -15) pan = -15;
    if (pan > 15) pan = 15;
    // The comparison is unsigned, so a negative channel is refused as well. Only the first such
    // call is logged; a write past the two pan words would land in another part of the voice
    // record.
    if (channel > 1) {
        static u32 told;
        if (!told++) log_line("cri", "PS2RNA: a pan for channel %d; a voice has two", (s32)channel);
        return;
    }
    st<s32>(ctx, voice + Ps2rnaVoice::pan + 4 * channel, pan);
}

GUEST_FUNCTION_EU(0x00265B00, 0x80, func_00265B00) {
    if (!rpp_disabled(ctx)) Ps2rnaVoice::balance.set(ctx, arg<0>(ctx), arg<1, s32>(ctx));
}

// The option switch cannot go to 1 while the global switch is 0.
GUEST_FUNCTION_EU(0x00264C50, 0x50, func_00264C50) {
    u32 voice = arg<0>(ctx);
    s32 value = arg<1, s32>(ctx);
    if (rpp_disabled(ctx)) return;
    // Compares the low bytes, since the voice keeps one byte. Going back to 0 is accepted whatever
    // the global switch holds.
    if ((s8)value != (s8)Ps2rnaVoice::option.get(ctx, voice) && (ld<s32>(ctx, k_rna_global_switch) != 0 || value != 1))
        Ps2rnaVoice::option.set(ctx, voice, (u8)value);
}

GUEST_FUNCTION_EU(0x00264CA0, 0x50, func_00264CA0) {
    u32 voice = arg<0>(ctx);
    s32 value = arg<1, s32>(ctx);
    if (rpp_disabled(ctx)) return;
    // A route change is taken in output mode 2 alone and ignored in other modes.
    if (ld<s32>(ctx, k_rna_output_mode) == 2 && (s8)value != (s8)Ps2rnaVoice::route.get(ctx, voice))
        Ps2rnaVoice::route.set(ctx, voice, (u8)value);
}

GUEST_UNLISTED_EU(PS2RNA_SetBitPerSmpl) {
    s32 bits = arg<1, s32>(ctx);
    if (rpp_disabled(ctx)) return;
    // Nothing is stored: 16 bits passes silently and another width is merely reported.
    if (bits != 16) call(ctx, func_0024E8D0, self, 0x004AE500u, (u32)bits, (u32)bits);
}

GUEST_FUNCTION_EU(0x00265BC8, 0x30, func_00265BC8) {
    // In the disabled state the helper has already set the result to 0.
    if (!rpp_disabled(ctx)) ret(ctx, (u32)Ps2rnaVoice::rate.get(ctx, arg<0>(ctx)));
}
GUEST_FUNCTION_EU(0x00265BF8, 0x30, func_00265BF8) {
    if (!rpp_disabled(ctx)) ret(ctx, (u32)Ps2rnaVoice::volume.get(ctx, arg<0>(ctx)));
}
GUEST_FUNCTION_EU(0x00265C28, 0x38, func_00265C28) {
    if (!rpp_disabled(ctx)) ret(ctx, ld<u32>(ctx, arg<0>(ctx) + Ps2rnaVoice::pan + 4 * arg<1>(ctx)));
}
GUEST_FUNCTION_EU(0x00265C60, 0x30, func_00265C60) {
    if (!rpp_disabled(ctx)) ret(ctx, (u32)Ps2rnaVoice::balance.get(ctx, arg<0>(ctx)));
}
// Reads route_sent, not the route field that func_00264CA0 writes, so a newly set route does not
// show here until that field changes. There is no test for the disabled state.
GUEST_FUNCTION_EU(0x00264CF0, 0x8, func_00264CF0) { ret(ctx, (u32)(s32)(s8)Ps2rnaVoice::route_sent.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x002649E0, 0x58, func_002649E0) {
    u32 value = arg<0>(ctx);
    // Goes to the IOP at once as command 11 with one word; no copy is kept here.
    if (!rpp_disabled(ctx)) rna_command(ctx, 11, 1, 0, self, value);
}
GUEST_FUNCTION_EU(0x002654F0, 0x30, func_002654F0) {
    // Stored on the EE side with no command sent; the next function reads it back.
    if (!rpp_disabled(ctx)) st<u32>(ctx, k_rna_global_value, arg<0>(ctx));
}
GUEST_FUNCTION_EU(0x00265520, 0x38, func_00265520) {
    if (!rpp_disabled(ctx)) ret(ctx, ld<u32>(ctx, k_rna_global_value));
}
GUEST_FUNCTION_EU(0x00264B78, 0x70, func_00264B78) {
    // A switch that is already on sends nothing. Otherwise command 14 goes out before the flag
    // changes, and from then on a voice's option can be set to 1.
    if (rpp_disabled(ctx) || ld<s32>(ctx, k_rna_global_switch) == 1) return;
    rna_command(ctx, 14, 0, 0, self);
    st<s32>(ctx, k_rna_global_switch, 1);
}
GUEST_FUNCTION_EU(0x00264BE8, 0x68, func_00264BE8) {
    // The reverse step, with command 15. Voices whose option is already 1 keep it, as just the
    // global flag changes here.
    if (rpp_disabled(ctx) || ld<s32>(ctx, k_rna_global_switch) == 0) return;
    rna_command(ctx, 15, 0, 0, self);
    st<s32>(ctx, k_rna_global_switch, 0);
}
GUEST_FUNCTION_EU(0x00264CF8, 0x90, func_00264CF8) {
    u32 output = arg<0>(ctx);
    // Two outputs exist, 0 and 1; the unsigned test turns away negative numbers too.
    if (rpp_disabled(ctx) || output >= 2) return;
    // The stored state saves a repeated command: 16 is sent when the output is not yet on, and 17
    // below when it is not yet off.
    if (ld<s32>(ctx, k_rna_output_enable + 4 * output) == 1) return;
    rna_command(ctx, 16, 1, 0, self, output);
    st<s32>(ctx, k_rna_output_enable + 4 * output, 1);
}
GUEST_FUNCTION_EU(0x00264D88, 0x88, func_00264D88) {
    u32 output = arg<0>(ctx);
    if (rpp_disabled(ctx) || output >= 2) return;
    if (ld<s32>(ctx, k_rna_output_enable + 4 * output) == 0) return;
    rna_command(ctx, 17, 1, 0, self, output);
    st<s32>(ctx, k_rna_output_enable + 4 * output, 0);
}
GUEST_FUNCTION_EU(0x00264E10, 0x28, func_00264E10) {
    u32 output = arg<0>(ctx);
    // Answers from the stored state without asking the IOP, also when disabled; an output out of
    // range gives 0.
    ret(ctx, output < 2 ? ld<u32>(ctx, k_rna_output_enable + 4 * output) : 0);
}

GUEST_FUNCTION_EU(0x00265C90, 0x28, func_00265C90) {
    if (ld<s32>(ctx, k_rna_setup_done) == 1) (void)ld<s32>(ctx, k_rna_channel_count);
    // The answer is 16 whatever the setup state.
    ret(ctx, 16);
}

GUEST_FUNCTION_EU(0x00265618, 0x38, func_00265618) {
    u32 samples = arg<1>(ctx), scale = arg<2>(ctx);
    // When disabled, the two output words keep what the caller had in them, yet the result is
    // 48000 all the same. When enabled they read as 0 samples at a scale of 48000.
    if (!rna_disabled(ctx)) {
        st<u32>(ctx, samples, 0);
        st<u32>(ctx, scale, 48000);
    }
    ret(ctx, 48000);
}

// The functions passing false leave the result as the printf set it; those passing true below give
// 0. In the disabled state both kinds print nothing and give 0.
GUEST_FUNCTION_EU(0x00265380, 0x48, func_00265380) { rpp_report(ctx, 0x004AE428, false, self); }
GUEST_FUNCTION_EU(0x00265588, 0x48, func_00265588) { rpp_report(ctx, 0x004AE448, false, self); }
GUEST_FUNCTION_EU(0x002655D0, 0x48, func_002655D0) { rpp_report(ctx, 0x004AE470, false, self); }
GUEST_FUNCTION_EU(0x00265980, 0x48, func_00265980) { rpp_report(ctx, 0x004AE498, false, self); }
GUEST_FUNCTION_EU(0x00265D00, 0x48, func_00265D00) { rpp_report(ctx, 0x004AE580, false, self); }
GUEST_FUNCTION_EU(0x00265D98, 0x48, func_00265D98) { rpp_report(ctx, 0x004AE5D0, false, self); }
GUEST_FUNCTION_EU(0x00265B80, 0x48, func_00265B80) { rpp_report(ctx, 0x004AE530, true, self); }
GUEST_FUNCTION_EU(0x00265CB8, 0x48, func_00265CB8) { rpp_report(ctx, 0x004AE558, true, self); }
GUEST_FUNCTION_EU(0x00265D50, 0x48, func_00265D50) { rpp_report(ctx, 0x004AE5A8, true, self); }
GUEST_FUNCTION_EU(0x00265DE0, 0x48, func_00265DE0) { rpp_report(ctx, 0x004AE600, true, self); }
GUEST_FUNCTION_EU(0x00265D48, 0x8, func_00265D48) {}

}  // namespace guest
