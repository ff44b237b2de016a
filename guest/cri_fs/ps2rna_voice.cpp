// PS2RNA voices: one or two channels, each fed from one of the caller's Sj buffers through a
// transfer link into the channel's IOP data area; creation, destruction, the transfer, output
// and flush switches and the queries on a voice's buffers.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
KV_INLINE u32 rv_voice(u32 v) { return Ps2rnaVoice::table + Ps2rnaVoice::size * v; }
KV_INLINE u32 rv_word(GuestContext* ctx, u32 voice, u32 array, u32 i) { return ld<u32>(ctx, voice + array + 4 * i); }

// The voice's channels walked: its count, kept to the record's two entries.
u32 rv_channels(GuestContext* ctx, u32 voice) {
    s32 n = Ps2rnaVoice::channels.get(ctx, voice);
    return n < 0 ? 0 : n > 2 ? 2 : (u32)n;
}
// Line 0 bytes of channel 0's chunk-list buffer: the free part of its IOP data area.
s32 rv_free_bytes(GuestContext* ctx, u32 voice, u32 self) {
    u32 sj = Ps2rnaChannel::sj.get(ctx, rv_word(ctx, voice, Ps2rnaVoice::channel, 0));
    return (s32)sj_call(ctx, sj, SjInterface::bytes, self, 0u);
}

// An entry of 0 means that no record was claimed for it. This holds because creation clears the
// voice record before claiming any.
void rv_give_back_channels(GuestContext* ctx, u32 voice, u32 self) {
    for (u32 j = 0; j < rv_channels(ctx, voice); ++j) {
        poll(ctx);
        u32 record = rv_word(ctx, voice, Ps2rnaVoice::channel, j);
        if (record != 0) call(ctx, func_00264338, self, record);
    }
}
}  // namespace

// Reads the byte as signed and clamps it to 0..2, which bounds the loops over the links, the
// channels and the pans. A negative count gives 0, and a count above two is logged once.
u32 rna_iop_channels(GuestContext* ctx, u32 voice) {
    s32 n = (s8)Ps2rnaVoice::iop_channels.get(ctx, voice);
    if (n > 2) {
        static u32 told;
        if (!told++) log_line("cri", "PS2RNA: a voice tells the IOP %d channels; it has two", n);
        n = 2;
    }
    return n < 0 ? 0 : (u32)n;
}

// Creation. A channel count other than 1 or 2 is refused before anything is taken: the record
// has room for two channels.
GUEST_FUNCTION_EU(0x00264EF8, 0x3A0, func_00264EF8) {
    u32 inputs = arg<0>(ctx);
    s32 channels = arg<1, s32>(ctx);
    if (channels < 1 || channels > 2) {
        static u32 told;
        if (!told++) log_line("cri", "PS2RNA: a voice of %d channels is refused", channels);
        ret(ctx, 0);
        return;
    }
    u32 voice = 0;
    for (u32 v = 0; v < Ps2rnaVoice::count; ++v) {
        poll(ctx);
        if (Ps2rnaVoice::in_use.get(ctx, rv_voice(v)) == 0) {
            voice = rv_voice(v);
            break;
        }
    }
    if (voice == 0) {
        ret(ctx, 0);
        return;
    }
    // With sound disabled the slot is only marked, and the caller still gets a voice it can pass
    // to the other functions, which test the same condition.
    if (rna_disabled(ctx)) {
        Ps2rnaVoice::in_use.set(ctx, voice, 1);
        ret(ctx, voice);
        return;
    }
    // The clean-up paths below tell what has been claimed by non-zero entries, so the record must
    // be zero before the first claim.
    call(ctx, memset, self, voice, 0u, Ps2rnaVoice::size);
    Ps2rnaVoice::channels.set(ctx, voice, channels);
    for (u32 i = 0; i < (u32)channels; ++i) {
        poll(ctx);
        u32 record = call(ctx, func_002642C0, self);
        st<u32>(ctx, voice + Ps2rnaVoice::channel + 4 * i, record);
        if (record == 0) {
            call(ctx, func_0024E8D0, self, 0x004AE3B0u);
            rv_give_back_channels(ctx, voice, self);
            ret(ctx, 0);
            return;
        }
    }
    u32 object0 = Ps2rnaChannel::iop_object.get(ctx, rv_word(ctx, voice, Ps2rnaVoice::channel, 0));
    u32 object1 = channels > 1 ? Ps2rnaChannel::iop_object.get(ctx, rv_word(ctx, voice, Ps2rnaVoice::channel, 1)) : 0;
    // Command 8 carries the channel count, a 0 and the IOP objects, with 0 as the second object of
    // a mono voice. Its answer is the voice id that the later commands name; 0 means failure.
    u32 id = rna_command(ctx, 8, 4, 1, self, (u32)channels, 0, object0, object1);
    Ps2rnaVoice::iop_voice.set(ctx, voice, id);
    if (id == 0) {
        call(ctx, func_0024E8D0, self, 0x004AE3D8u);
        rv_give_back_channels(ctx, voice, self);
        ret(ctx, 0);
        return;
    }
    for (u32 i = 0; i < (u32)channels; ++i) {
        poll(ctx);
        u32 record = rv_word(ctx, voice, Ps2rnaVoice::channel, i);
        // The link joins the caller's buffer to the channel's own Sj, so that data flows from the
        // first into the IOP area.
        u32 link = call(ctx, func_0025DA30, self, ld<u32>(ctx, inputs + 4 * i), Ps2rnaChannel::sj.get(ctx, record), record);
        st<u32>(ctx, voice + Ps2rnaVoice::link + 4 * i, link);
        if (link == 0) {
            call(ctx, func_0024E8D0, self, 0x004AE400u);
            for (u32 j = 0; j < (u32)channels; ++j) {
                poll(ctx);
                // Links after the failed one are still 0 from the clearing above and are skipped.
                if (rv_word(ctx, voice, Ps2rnaVoice::link, j) != 0)
                    call(ctx, func_0025DB20, self, rv_word(ctx, voice, Ps2rnaVoice::link, j));
                if (Ps2rnaVoice::iop_voice.get(ctx, voice) != 0) rna_command(ctx, 9, 1, 0, self, Ps2rnaVoice::iop_voice.get(ctx, voice));
                if (rv_word(ctx, voice, Ps2rnaVoice::channel, j) != 0)
                    call(ctx, func_00264338, self, rv_word(ctx, voice, Ps2rnaVoice::channel, j));
            }
            ret(ctx, 0);
            return;
        }
    }
    for (u32 i = 0; i < (u32)channels; ++i) st<u32>(ctx, voice + Ps2rnaVoice::input + 4 * i, ld<u32>(ctx, inputs + 4 * i));  // no poll: two words
    // From here on every value and its sent copy are set equal, so the first fill sends nothing
    // for a new voice until a setting changes. The rate and its copy are equal too, both 0 from
    // the clearing.
    Ps2rnaVoice::output.set(ctx, voice, 0);
    Ps2rnaVoice::output_sent.set(ctx, voice, 0);
    Ps2rnaVoice::option.set(ctx, voice, 0);
    Ps2rnaVoice::option_sent.set(ctx, voice, 0);
    Ps2rnaVoice::transfer.set(ctx, voice, 0);
    Ps2rnaVoice::flush_sent.set(ctx, voice, 0);
    Ps2rnaVoice::flush.set(ctx, voice, 0);
    Ps2rnaVoice::iop_channels.set(ctx, voice, (u8)channels);
    // The IOP already learned the channel count from command 8, so it counts as sent.
    Ps2rnaVoice::iop_channels_sent.set(ctx, voice, (u8)channels);
    Ps2rnaVoice::route.set(ctx, voice, (u8)ld<u32>(ctx, k_rna_output_mode));
    Ps2rnaVoice::route_sent.set(ctx, voice, (u8)ld<u32>(ctx, k_rna_output_mode));
    Ps2rnaVoice::transfer_off.set(ctx, voice, 1);
    Ps2rnaVoice::word36.set(ctx, voice, 0);
    Ps2rnaVoice::volume.set(ctx, voice, 0);
    Ps2rnaVoice::volume_sent.set(ctx, voice, 0);
    Ps2rnaVoice::balance.set(ctx, voice, 0);
    Ps2rnaVoice::balance_sent.set(ctx, voice, 0);
    for (u32 i = 0; i < (u32)channels; ++i) {
        poll(ctx);
        st<s32>(ctx, voice + Ps2rnaVoice::pan + 4 * i, 0);
        st<s32>(ctx, voice + Ps2rnaVoice::pan_sent + 4 * i, 0);
    }
    // Both lines are added, so the result is the size of the buffer however much of it is filled
    // at this moment. Only channel 0's buffer is measured.
    u32 input0 = rv_word(ctx, voice, Ps2rnaVoice::input, 0);
    s32 size = (s32)sj_call(ctx, input0, SjInterface::bytes, self, 1u);
    size += (s32)sj_call(ctx, input0, SjInterface::bytes, self, 0u);
    Ps2rnaVoice::input_size.set(ctx, voice, size);
    // Must equal the data area the set-up gives each channel, since the restart compares the free
    // bytes with it.
    Ps2rnaVoice::area_size.set(ctx, voice, 0x4000);
    // Set last: the server pass and the fill skip the voice until it is complete.
    Ps2rnaVoice::in_use.set(ctx, voice, 1);
    ret(ctx, voice);
}

// Destruction: command 9 even for a voice id of 0.
GUEST_FUNCTION_EU(0x00265298, 0xE8, func_00265298) {
    u32 voice = arg<0>(ctx);
    if (rna_disabled(ctx)) {
        Ps2rnaVoice::in_use.set(ctx, voice, 0);
        return;
    }
    for (u32 i = 0; i < rv_channels(ctx, voice); ++i) {
        poll(ctx);
        if (rv_word(ctx, voice, Ps2rnaVoice::link, i) != 0) call(ctx, func_0025DB20, self, rv_word(ctx, voice, Ps2rnaVoice::link, i));
    }
    rna_command(ctx, 9, 1, 0, self, Ps2rnaVoice::iop_voice.get(ctx, voice));
    rv_give_back_channels(ctx, voice, self);
    Ps2rnaVoice::in_use.set(ctx, voice, 0);
}

// Switching on only sets the flag; the server pass starts the links once they are idle and the IOP
// areas are free. With any other value the links are stopped at once and the flag ends at 0.
GUEST_FUNCTION_EU(0x00265428, 0x98, func_00265428) {
    u32 voice = arg<0>(ctx), value = arg<1>(ctx);
    if (rna_disabled(ctx)) return;
    Ps2rnaVoice::transfer.set(ctx, voice, (u8)value);
    if (value == 1) return;
    for (u32 i = 0; i < rna_iop_channels(ctx, voice); ++i) {
        poll(ctx);
        call(ctx, func_0025DB58, self, rv_word(ctx, voice, Ps2rnaVoice::link, i));
        Ps2rnaVoice::transfer_off.set(ctx, voice, 1);
        Ps2rnaVoice::transfer.set(ctx, voice, 0);
    }
}

// Only stores the switch. The next fill compares it with its sent copy and issues command 2.
GUEST_FUNCTION_EU(0x002654C0, 0x30, func_002654C0) {
    if (!rna_disabled(ctx)) Ps2rnaVoice::output.set(ctx, arg<0>(ctx), (u8)arg<1>(ctx));
}
// Stored like the output switch and sent as command 8. The transfer restart sets it back to 0.
GUEST_FUNCTION_EU(0x00265558, 0x30, func_00265558) {
    if (!rna_disabled(ctx)) Ps2rnaVoice::flush.set(ctx, arg<0>(ctx), (u8)arg<1>(ctx));
}
// Stops the links before the output is switched off; the output change reaches the IOP with a
// later fill.
GUEST_FUNCTION_EU(0x002653C8, 0x60, func_002653C8) {
    u32 voice = arg<0>(ctx);
    if (rna_disabled(ctx)) return;
    call(ctx, func_00265428, self, voice, 0u);
    call(ctx, func_002654C0, self, voice, 0u);
}

// Samples not free in channel 0's IOP data area, and those free there (16-bit samples).
GUEST_FUNCTION_EU(0x00265650, 0x68, func_00265650) {
    u32 voice = arg<0>(ctx);
    ret(ctx, rna_disabled(ctx) ? 0 : (u32)div32(0x4000 - rv_free_bytes(ctx, voice, self), 2));
}
// The counterpart of the function above: with 0x3000 bytes free it gives 6144, and the two add up
// to 8192.
GUEST_FUNCTION_EU(0x002656B8, 0x60, func_002656B8) {
    u32 voice = arg<0>(ctx);
    ret(ctx, rna_disabled(ctx) ? 0 : (u32)div32(rv_free_bytes(ctx, voice, self), 2));
}

// The channel index is used as it comes and must be below the voice's channel count.
GUEST_FUNCTION_EU(0x00265E28, 0x40, func_00265E28) {
    u32 voice = arg<0>(ctx), channel = arg<1>(ctx);
    if (rna_disabled(ctx)) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, Ps2rnaChannel::sj.get(ctx, ld<u32>(ctx, voice + Ps2rnaVoice::channel + 4 * channel)));
}
GUEST_FUNCTION_EU(0x00265E68, 0x40, func_00265E68) {
    u32 voice = arg<0>(ctx), channel = arg<1>(ctx);
    if (rna_disabled(ctx)) {
        ret(ctx, 0);
        return;
    }
    ret(ctx, Ps2rnaChannel::iop_object.get(ctx, ld<u32>(ctx, voice + Ps2rnaVoice::channel + 4 * channel)));
}

}  // namespace guest
