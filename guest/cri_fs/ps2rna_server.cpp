// PS2RNA's server pass: it restarts the transfers of the voices whose switch is on, runs the
// transfer links and the exchanges; and exchange 1's fill call-back, which writes every changed
// voice value into the command buffer as 16-byte records for the IOP.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
// func_002658D8 raises this before its voice loop and lowers it after, so it stands above its
// resting value while voices are being restarted.
constexpr u32 k_rp_nesting = 0x00406438;
constexpr u32 k_rp_volume_table = 0x00402120;  // 1000 words, indexed by the negated volume
constexpr u32 k_rp_all = 0x7FFFFFFF;
// The 16-byte header and 128 records take 16 + 128 * 16 = 2064 bytes, which fits the 2176 bytes
// the set-up gives the exchange. A higher record limit needs a larger buffer there as well.
constexpr u32 k_rp_records = 16, k_rp_record_size = 16, k_rp_max_records = 128;

KV_INLINE u32 rp_channel_sj(GuestContext* ctx, u32 voice, u32 i) {
    return Ps2rnaChannel::sj.get(ctx, ld<u32>(ctx, voice + Ps2rnaVoice::channel + 4 * i));
}

// The command buffer being filled.
struct RpFill {
    GuestContext* ctx;
    u32 buffer;
    u32 n;
    bool full() const { return n == k_rp_max_records; }
    // Takes the next slot without a check, so callers test for room first. With n = 2 the record
    // goes to buffer + 16 + 32 = buffer + 48. Bytes 2, 3 and 12 to 15 of the slot are left as they
    // were.
    void record(u32 command, u32 voice_id, u32 value) {
        u32 r = buffer + k_rp_records + k_rp_record_size * n++;
        st<u16>(ctx, r + 0, (u16)command);
        st<u32>(ctx, r + 4, voice_id);
        st<u32>(ctx, r + 8, value);
    }
    void record2(u32 command, u32 voice_id, u32 value, u32 second) {
        // The second word is stored before record(), because record() advances n and the same
        // expression would then point into the next slot.
        st<u32>(ctx, buffer + k_rp_records + k_rp_record_size * n + 12, second);
        record(command, voice_id, value);
    }
};

// One voice's changes in their order; false when the buffer filled up.
bool rp_fill_voice(GuestContext* ctx, RpFill& f, u32 voice) {
    using namespace Ps2rnaVoice;
    u32 id = iop_voice.get(ctx, voice);
    if (f.full()) return false;
    // The global value belongs to no voice and goes out with id 0. It is tested for every voice,
    // but the first one that sends it makes the copies equal, so the rest skip it.
    if (ld<u32>(ctx, k_rna_global_sent) != ld<u32>(ctx, k_rna_global_value)) {
        f.record(11, 0, ld<u32>(ctx, k_rna_global_value));
        st<u32>(ctx, k_rna_global_sent, ld<u32>(ctx, k_rna_global_value));
    }
    if (f.full()) return false;
    if (flush_sent.get(ctx, voice) != flush.get(ctx, voice)) {
        // The byte is sign-extended to a full word: 0xFF is sent as 0xFFFFFFFF.
        f.record(8, id, (u32)(s32)(s8)flush.get(ctx, voice));
        flush_sent.set(ctx, voice, flush.get(ctx, voice));
    }
    if (f.full()) return false;
    // Only the change from 1 to 0 is sent here; the change from 0 to 1 waits for the end of the
    // function.
    if (output.get(ctx, voice) == 0 && output_sent.get(ctx, voice) == 1) {
        f.record(2, id, 0);
        output_sent.set(ctx, voice, 0);
    }
    if (f.full()) return false;
    if (option_sent.get(ctx, voice) != option.get(ctx, voice)) {
        f.record(10, id, (u32)(s32)(s8)option.get(ctx, voice));
        option_sent.set(ctx, voice, option.get(ctx, voice));
    }
    if (f.full()) return false;
    if (route_sent.get(ctx, voice) != route.get(ctx, voice)) {
        f.record(12, id, (u32)(s32)(s8)route.get(ctx, voice));
        route_sent.set(ctx, voice, route.get(ctx, voice));
    }
    if (f.full()) return false;
    if (iop_channels_sent.get(ctx, voice) != iop_channels.get(ctx, voice)) {
        f.record(3, id, (u32)(s32)(s8)iop_channels.get(ctx, voice));
        iop_channels_sent.set(ctx, voice, iop_channels.get(ctx, voice));
    }
    if (f.full()) return false;
    if (rate_sent.get(ctx, voice) != rate.get(ctx, voice)) {
        f.record(4, id, (u32)rate.get(ctx, voice));
        rate_sent.set(ctx, voice, rate.get(ctx, voice));
    }
    if (f.full()) return false;
    if (volume_sent.get(ctx, voice) != volume.get(ctx, voice)) {
        s32 v = volume.get(ctx, voice);
        // The volume is zero or negative and its negation is the table index: -3 reads the word at
        // k_rp_volume_table + 12. That word travels as the second value, with 0 in the first.
        f.record2(5, id, 0, ld<u32>(ctx, k_rp_volume_table - 4 * (u32)v));
        volume_sent.set(ctx, voice, v);
    }
    // The pan loop can write two records, one per channel, and does not test for room itself. With
    // 127 records in the buffer only one would fit, so the voice waits already at that point.
    if (f.n == k_rp_max_records || f.n == k_rp_max_records - 1) return false;
    for (u32 j = 0; j < rna_iop_channels(ctx, voice); ++j) {
        poll(ctx);
        s32 p = ld<s32>(ctx, voice + pan + 4 * j);
        if (ld<s32>(ctx, voice + pan_sent + 4 * j) != p) {
            // The channel index takes the first value and the pan the second, so both channels can
            // share command 9.
            f.record2(9, id, j, (u32)p);
            st<s32>(ctx, voice + pan_sent + 4 * j, p);
        }
    }
    if (f.full()) return false;
    if (balance_sent.get(ctx, voice) != balance.get(ctx, voice)) {
        f.record(13, id, (u32)balance.get(ctx, voice));
        balance_sent.set(ctx, voice, balance.get(ctx, voice));
    }
    if (f.full()) return false;
    if (output.get(ctx, voice) == 1 && output_sent.get(ctx, voice) == 0) {
        f.record(2, id, 1);
        output_sent.set(ctx, voice, 1);
    }
    return true;
}
}  // namespace

GUEST_FUNCTION_EU(0x002658D8, 0xA8, func_002658D8) {
    if (rna_disabled(ctx)) return;
    // The counter is raised for the voice loop only; it is lowered again before the two calls that
    // follow the loop.
    call(ctx, func_00265EC8, self);
    for (u32 v = 0; v < Ps2rnaVoice::count; ++v) {
        poll(ctx);
        u32 voice = Ps2rnaVoice::table + Ps2rnaVoice::size * v;
        if (Ps2rnaVoice::in_use.get(ctx, voice) == 1) call(ctx, func_00265718, self, voice);
    }
    call(ctx, func_00265EE0, self);
    call(ctx, func_0025D8F0, self);
    call(ctx, func_00268CB0, self);
}

// The transfer restart: once every link of the voice is idle and every channel's IOP area is
// free, the free area is coalesced into one chunk and the links start.
GUEST_FUNCTION_EU(0x00265718, 0x1C0, func_00265718) {
    u32 voice = arg<0>(ctx);
    // The switch is not cleared here, so a voice that is not ready yet is simply tried again on
    // the next pass.
    if (Ps2rnaVoice::transfer.get(ctx, voice) != 1) return;
    u32 channels = rna_iop_channels(ctx, voice);
    u32 ready = 0;
    s32 area = Ps2rnaVoice::area_size.get(ctx, voice);
    for (u32 i = 0; i < channels; ++i) {
        poll(ctx);
        u32 link = ld<u32>(ctx, voice + Ps2rnaVoice::link + 4 * i);
        if ((s32)call(ctx, func_0025D8E8, self, link) != 1 &&
            (s32)sj_call(ctx, rp_channel_sj(ctx, voice, i), SjInterface::bytes, self, 0u) == area)
            ++ready;
    }
    // All channels must be ready in the same pass so that they start together: a stereo voice with
    // ready = 1 against 2 waits.
    if (ready != (u32)(s32)(s8)Ps2rnaVoice::iop_channels.get(ctx, voice)) return;
    Frame f(ctx, 16);
    u32 ck = f.at(0);
    for (u32 i = 0; i < rna_iop_channels(ctx, voice); ++i) {
        poll(ctx);
        u32 sj = rp_channel_sj(ctx, voice, i);
        // The free area may be held in more than one piece. Taking a piece and putting it back
        // lets the list join the pieces, and the second get must then yield the whole area in one
        // chunk.
        sj_call(ctx, sj, SjInterface::get, self, 0u, k_rp_all, ck);
        sj_call(ctx, sj, SjInterface::put, self, 0u, ck);
        sj_call(ctx, sj, SjInterface::get, self, 0u, k_rp_all, ck);
        if (SjChunk::count.get(ctx, ck) != Ps2rnaVoice::area_size.get(ctx, voice))
            fatal(ctx, "PS2RNA: the free IOP area of a channel is not one chunk after coalescing (%d of %d bytes)",
                  SjChunk::count.get(ctx, ck), Ps2rnaVoice::area_size.get(ctx, voice));
        sj_call(ctx, sj, SjInterface::put, self, 0u, ck);
        Ps2rnaVoice::flush.set(ctx, voice, 0);
        call(ctx, func_0025DB48, self, ld<u32>(ctx, voice + Ps2rnaVoice::link + 4 * i));
    }
}

// The voices are walked in table order and share one buffer. The first voice that finds no room
// ends the walk, and it and the later ones catch up in following fills.
GUEST_FUNCTION_EU(0x002643A0, 0x640, func_002643A0) {
    RpFill f{ctx, arg<1>(ctx), 0};
    for (u32 v = 0; v < Ps2rnaVoice::count; ++v) {
        poll(ctx);
        u32 voice = Ps2rnaVoice::table + Ps2rnaVoice::size * v;
        if (Ps2rnaVoice::in_use.get(ctx, voice) != 1) continue;
        if (!rp_fill_voice(ctx, f, voice)) break;
    }
    // The count is known only after the walk, so the header is written last. It is written even
    // when nothing changed, which replaces the previous fill's count with 0.
    st<u32>(ctx, f.buffer, f.n);
}

// PS2RNA registers this by its guest address. The buffer's first word, the record count, is read
// and dropped; a zero buffer address stops the program.
GUEST_FUNCTION_EU(0x00264340, 0x60, func_00264340) {
    if (arg<1>(ctx) == 0) fatal(ctx, "PS2RNA: the command buffer's completion call-back without a buffer");
    (void)ld<u32>(ctx, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x00265EA8, 0x10, func_00265EA8) { st<s32>(ctx, k_rp_nesting, 0); }
GUEST_FUNCTION_EU(0x00265EB8, 0x10, func_00265EB8) { st<s32>(ctx, k_rp_nesting, 0); }
GUEST_FUNCTION_EU(0x00265EC8, 0x18, func_00265EC8) { st<s32>(ctx, k_rp_nesting, ld<s32>(ctx, k_rp_nesting) + 1); }
// There is no lower bound, so each call must pair with one of func_00265EC8.
GUEST_FUNCTION_EU(0x00265EE0, 0x18, func_00265EE0) { st<s32>(ctx, k_rp_nesting, ld<s32>(ctx, k_rp_nesting) - 1); }

}  // namespace guest
