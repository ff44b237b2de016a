// The stream-joint decoder: a compressed stream in an input Sj buffer decoded through its ADXB
// record into one PCM Sj buffer per channel. Its table, life, server pass and decode loop, the
// header stage, the write-area call-back, silence insertion and discard.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
constexpr DataAddr sjd_header_hook = 0x003F65D0;  // (adxb, sample rate)
constexpr s32 sjd_all = 0x7FFFFFFF;

u32 sjd_output(GuestContext* ctx, u32 r, u32 c) { return ld<u32>(ctx, r + AdxSjDecoder::OUTPUT_SJ + 4 * c); }
u32 sjd_out_chunk(u32 r, u32 c) { return r + AdxSjDecoder::OUT_CHUNK + SjChunk::size * c; }
u32 sjd_adxb(GuestContext* ctx, u32 r) { return AdxSjDecoder::adxb.get(ctx, r); }

// The formats whose decoders read the input buffer themselves.
bool sjd_self_fed(s32 format) { return format == 10 || format == 11 || format == 12 || format == 15 || format == 20; }

// The ADXB's channel count, for the loops over the two output slots: a header that reports more
// is bounded to the slots (and logged once) rather than written past them.
u32 sjd_channels(GuestContext* ctx, u32 r, u32 ra) {
    s32 n = (s32)call(ctx, func_00246098, ra, sjd_adxb(ctx, r));
    if (n <= 2) return n < 0 ? 0 : (u32)n;
    static bool logged = false;
    if (!logged) {
        logged = true;
        log_line("cri", "ADX stream decoder: %d channels, only 2 are decoded", n);
    }
    return 2;
}

// Silence (lines 0 to 1) or discard (lines 1 to 0): the common even byte count that every output
// can give, moved from one line to the other in each output; the samples moved.
s32 sjd_move(GuestContext* ctx, u32 r, s32 samples, s32 from, s32 to, bool zero, u32 ra) {
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    u32 nch = AdxSjDecoder::channels.get(ctx, r);
    if (nch > 2) nch = 2;
    s32 bytes = samples * 2;
    for (u32 i = 0; i < nch; ++i) {
        poll(ctx);
        u32 sj = sjd_output(ctx, r, i);
        sj_get(ctx, sj, from, sjd_all, chunk, ra);
        if (SjChunk::count.get(ctx, chunk) < bytes) bytes = SjChunk::count.get(ctx, chunk);
        sj_unget(ctx, sj, from, chunk, ra);
    }
    s32 n = div32(bytes, 2);
    bytes = 2 * n;
    if (bytes <= 0) return 0;
    for (u32 i = 0; i < nch; ++i) {
        poll(ctx);
        u32 sj = sjd_output(ctx, r, i);
        sj_get(ctx, sj, from, bytes, chunk, ra);
        if (zero) call(ctx, memset, ra, SjChunk::address.get(ctx, chunk), 0u, (u32)bytes);
        sj_put(ctx, sj, to, chunk, ra);
    }
    return n;
}

// The index of the first byte that is not 0 in a chunk, or its byte count.
s32 sjd_zeros(GuestContext* ctx, u32 chunk) {
    u32 a = SjChunk::address.get(ctx, chunk);
    s32 n = SjChunk::count.get(ctx, chunk);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        if (ld<u8>(ctx, a + (u32)i) != 0) return i;
    }
    return n < 0 ? 0 : n;
}
}  // namespace

// ---- Table and life --------------------------------------------------------------------------------

GUEST_FUNCTION2(0x0024EEE8, 0x28, 0x00251E38, 0x28, func_0024EEE8) {
    call(ctx, memset, self, (u32)adx_sjd_table, 0u, AdxSjDecoder::SIZE * AdxSjDecoder::COUNT);
}

// Create (input Sj, channels, address of the output Sj words): the record, or 0. The ADXB writes
// channel 1 half the output's size and extra behind channel 0. A record has two output slots:
// more channels are refused.
GUEST_FUNCTION2(0x0024EF50, 0x180, 0x00251EA0, 0x180, func_0024EF50) {
    using namespace AdxSjDecoder;
    u32 input = arg<0>(ctx), outputs = arg<2>(ctx);
    s32 nch = arg<1, s32>(ctx);
    if (nch > 2) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            log_line("cri", "ADX stream decoder: %d channels refused", nch);
        }
        return ret(ctx, 0);
    }
    u32 r = adx_free_record(ctx, used, adx_sjd_table, COUNT, SIZE);
    if (r == 0) return ret(ctx, 0);
    u32 out0 = ld<u32>(ctx, outputs);
    u32 a = call(ctx, func_00267580, self, out0);
    s32 s = (s32)call(ctx, func_00267588, self, out0), x = (s32)call(ctx, func_00267590, self, out0);
    u32 b = call(ctx, func_002459E8, self, (u32)nch, a, (u32)div32(s, 2), (u32)(div32(s, 2) + div32(x, 2)));
    adxb.set(ctx, r, b);
    if (b == 0) return ret(ctx, 0);
    call(ctx, func_00246060, self, b, cri_code(0x0024F560), r);
    input_sj.set(ctx, r, input);
    channels.set(ctx, r, (u8)nch);
    for (s32 c = 0; c < nch; ++c) {
        poll(ctx);
        st<u32>(ctx, r + OUTPUT_SJ + 4 * (u32)c, ld<u32>(ctx, outputs + 4 * (u32)c));
    }
    state.set(ctx, r, STOPPED);
    call(ctx, func_0024EF10, self, r);
    end_cb.set(ctx, r, 0);
    end_cb_arg.set(ctx, r, 0);
    data_cb.set(ctx, r, 0);
    data_cb_arg.set(ctx, r, 0);
    used.set(ctx, r, 1);
    ret(ctx, r);
}

GUEST_FUNCTION2(0x0024F0D0, 0x60, 0x00252020, 0x60, func_0024F0D0) {
    u32 r = arg<0>(ctx);
    if (r == 0) return;
    u32 b = sjd_adxb(ctx, r);
    if (b != 0) {
        AdxSjDecoder::adxb.set(ctx, r, 0);
        call(ctx, func_00245B08, self, b);
    }
    adx_enter(ctx, self);
    call(ctx, memset, self, r, 0u, AdxSjDecoder::SIZE);
    adx_leave(ctx, self);
}

GUEST_FUNCTION2(0x0024EF10, 0x40, 0x00251E60, 0x40, func_0024EF10) {
    using namespace AdxSjDecoder;
    u32 r = arg<0>(ctx);
    end_position.set(ctx, r, -1);
    max_run.set(ctx, r, 0x7FFFFFFF);
    discard_pending.set(ctx, r, 0);
    header_length.set(ctx, r, 0);
    decoded_samples.set(ctx, r, 0);
    consumed_bytes.set(ctx, r, 0);
    total_count.set(ctx, r, 0);
    end_count.set(ctx, r, 0);
    end_bytes.set(ctx, r, 0);
    end_on_empty.set(ctx, r, 0);
    silence_pending.set(ctx, r, 0);
}

GUEST_FUNCTION2(0x0024F1F8, 0x30, 0x00252148, 0x30, func_0024F1F8) {
    u32 r = arg<0>(ctx);
    call(ctx, func_0024EF10, self, r);
    AdxSjDecoder::state.set(ctx, r, AdxSjDecoder::HEADER);
}

GUEST_FUNCTION2(0x0024F228, 0x338, 0x00252178, 0x338, func_0024F228) {
    u32 r = arg<0>(ctx);
    call(ctx, func_002464B8, self, sjd_adxb(ctx, r));
    AdxSjDecoder::state.set(ctx, r, AdxSjDecoder::STOPPED);
}

GUEST_FUNCTION2(0x0024F130, 0x8, 0x00252080, 0x8, func_0024F130) { ret(ctx, (u32)(s32)AdxSjDecoder::state.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION2(0x0024F138, 0x40, 0x00252088, 0x40, func_0024F138) {
    u32 r = arg<0>(ctx), sj = arg<1>(ctx);
    AdxSjDecoder::input_sj.set(ctx, r, sj);
    call(ctx, func_00244118, self, sjd_adxb(ctx, r), sj);
    call(ctx, func_00243F30, self, sjd_adxb(ctx, r), sj);
}

// Output Sj of a channel; a channel outside the two slots is ignored.
GUEST_FUNCTION2(0x0024F178, 0x10, 0x002520C8, 0x10, func_0024F178) {
    u32 channel = arg<1>(ctx);
    if (channel > 1) return;
    st<u32>(ctx, arg<0>(ctx) + AdxSjDecoder::OUTPUT_SJ + 4 * channel, arg<2>(ctx));
}

GUEST_FUNCTION2(0x0024F188, 0x40, 0x002520D8, 0x40, func_0024F188) {
    u32 r = arg<0>(ctx), n = arg<1>(ctx);
    AdxSjDecoder::max_run.set(ctx, r, (s32)n);
    call(ctx, func_00244148, self, sjd_adxb(ctx, r), n);
    call(ctx, func_00243F60, self, sjd_adxb(ctx, r), n);
}

GUEST_FUNCTION2(0x0024F1C8, 0x30, 0x00252118, 0x30, func_0024F1C8) {
    u32 r = arg<0>(ctx);
    call(ctx, func_002441D8, self, sjd_adxb(ctx, r));
    call(ctx, func_00243F80, self, sjd_adxb(ctx, r));
}

// ---- Server pass and steps --------------------------------------------------------------------------

// Server pass over the table. Its inner entries run the rest of the body with the registers as
// they are: from +0x8 the 32-byte frame and $v0 (the table's page) are taken as set, and each later
// entry skips one more save or set-up; the loop keeps the record in $s0, the count in $s1 and
// the used value it compares with in $s2, as the body does.
GUEST_FUNCTION2(0x00250028, 0x60, 0x00252F78, 0x60, func_00250028) {
    u32 at = entry == 0 ? 0 : entry - self;
    if (at != 0x8 && at != 0xC && at != 0x10 && at != 0x14 && at != 0x20 && at != 0x24) at = 0;
    if (at == 0) set_reg64(ctx, SP, reg64(ctx, SP) - 32);
    u32 sp = reg(ctx, SP);
    if (at < 0xC) st<u64>(ctx, sp + 0x18, reg64(ctx, RA));
    if (at < 0x10) st<u64>(ctx, sp + 0x00, reg64(ctx, S0));
    if (at == 0) set_reg(ctx, S0, adx_sjd_table);
    else if (at < 0x14) set_reg(ctx, S0, reg(ctx, V0) + 0x65D8);
    if (at < 0x20) {
        st<u64>(ctx, sp + 0x08, reg64(ctx, S1));
        set_reg(ctx, S1, 15);
        st<u64>(ctx, sp + 0x10, reg64(ctx, S2));
    }
    if (at < 0x24) set_reg(ctx, S2, 1);
    do {
        poll(ctx);
        u32 r = reg(ctx, S0);
        if (ld<u8>(ctx, r) == reg(ctx, S2)) call(ctx, func_0024FCF0, self, r);
        set_reg(ctx, S1, reg(ctx, S1) - 1);
        set_reg(ctx, S0, r + AdxSjDecoder::SIZE);
    } while ((s32)reg(ctx, S1) >= 0);
    set_reg64(ctx, S0, ld<u64>(ctx, sp + 0x00));
    set_reg64(ctx, S1, ld<u64>(ctx, sp + 0x08));
    set_reg64(ctx, S2, ld<u64>(ctx, sp + 0x10));
    set_reg64(ctx, RA, ld<u64>(ctx, sp + 0x18));
    set_reg64(ctx, SP, reg64(ctx, SP) + 32);
}
GUEST_ENTRY_EU(0x00250030, func_00250028);
GUEST_ENTRY_EU(0x00250034, func_00250028);
GUEST_ENTRY_EU(0x00250038, func_00250028);
GUEST_ENTRY_EU(0x0025003C, func_00250028);
GUEST_ENTRY_EU(0x00250048, func_00250028);
GUEST_ENTRY_EU(0x0025004C, func_00250028);

// One step: pending silence first, the stage of the state, then a pending discard.
GUEST_FUNCTION2(0x0024FCF0, 0xA8, 0x00252C40, 0xA8, func_0024FCF0) {
    using namespace AdxSjDecoder;
    u32 r = arg<0>(ctx);
    if (silence_pending.get(ctx, r) > 0) {
        adx_enter(ctx, self);
        call(ctx, func_0024FD98, self, r);
        adx_leave(ctx, self);
    }
    s8 s = state.get(ctx, r);
    if (s == DECODING) call(ctx, func_0024FC40, self, r);
    else if (s == HEADER) call(ctx, adxsjd_decode_prep, self, r);
    if (discard_pending.get(ctx, r) > 0) {
        adx_enter(ctx, self);
        call(ctx, func_0024FEE8, self, r);
        adx_leave(ctx, self);
    }
}

// Decoding step: feed an idle ADXB, step it, book a finished run, count the self-fed kinds.
GUEST_FUNCTION2(0x0024FC40, 0xB0, 0x00252B90, 0xB0, func_0024FC40) {
    u32 r = arg<0>(ctx);
    u32 b = sjd_adxb(ctx, r);
    if (call(ctx, func_00246418, self, b) == 0) call(ctx, func_0024F680, self, r);
    call(ctx, func_00246B08, self, b);
    if (call(ctx, func_00246418, self, b) == 3) call(ctx, func_0024F9E8, self, r);
    if (sjd_self_fed((s32)call(ctx, func_00246088, self, b))) call(ctx, func_0024FBB0, self, r);
}

// Feed: the end call-back when the end position is reached; the input taken as one chunk, an ADX
// end marker ending the stream (with the zero padding behind it dropped on request), else the
// chunk entered into the ADXB once the output has room for a block.
GUEST_FUNCTION2(0x0024F680, 0x368, 0x002525D0, 0x368, func_0024F680) {
    using namespace AdxSjDecoder;
    u32 r = arg<0>(ctx);
    u32 b = sjd_adxb(ctx, r), input = input_sj.get(ctx, r), in = r + IN_CHUNK;
    s32 end = end_position.get(ctx, r);
    if (end >= 0 && end_count.get(ctx, r) >= end && end_cb.get(ctx, r) != 0)
        call_ptr(ctx, end_cb.get(ctx, r), self, end_cb_arg.get(ctx, r));
    if (end_on_empty.get(ctx, r) == 1 && sj_count(ctx, input, k_sj_data, self) == 0) {
        state.set(ctx, r, ENDED);
        return;
    }
    sj_get(ctx, input, k_sj_data, sjd_all, in, self);
    Frame f(ctx, 0x20);
    u32 first = f.at(0), rest = f.at(8), size = f.at(16);
    u32 at = SjChunk::address.get(ctx, in);
    s32 bytes = SjChunk::count.get(ctx, in);
    if (call(ctx, func_00246088, self, b) == 0 && bytes >= 4 && ld<u8>(ctx, at) == 0x80 && ld<u8>(ctx, at + 1) == 0x01) {
        state.set(ctx, r, ENDED);
        if ((s32)call(ctx, func_002483E8, self, at, (u32)bytes, size) >= 0) {
            if (bytes < (s32)ld<u16>(ctx, size)) return sj_unget(ctx, input, k_sj_data, in, self);
            sj_split(ctx, in, ld<u16>(ctx, size), first, rest, self);
            sj_put(ctx, input, k_sj_free, first, self);
            sj_unget(ctx, input, k_sj_data, rest, self);
        }
        if (skip_padding.get(ctx, r) == 0) return;
        for (;;) {
            poll(ctx);
            sj_get(ctx, input, k_sj_data, sjd_all, in, self);
            if (SjChunk::count.get(ctx, in) <= 0) return;
            s32 n = sjd_zeros(ctx, in);
            bool found = n < SjChunk::count.get(ctx, in);
            sj_split(ctx, in, n, first, rest, self);
            sj_put(ctx, input, k_sj_free, first, self);
            sj_unget(ctx, input, k_sj_data, rest, self);
            if (found) return;
        }
    }
    if (total_count.get(ctx, r) >= (s32)call(ctx, func_00246140, self, b)) {
        state.set(ctx, r, ENDED);
        return sj_unget(ctx, input, k_sj_data, in, self);
    }
    s32 free = sj_count(ctx, sjd_output(ctx, r, 0), k_sj_free, self);
    if (div32(free, 2) < (s32)call(ctx, func_00246130, self, b)) return sj_unget(ctx, input, k_sj_data, in, self);
    s32 format = (s32)call(ctx, func_00246088, self, b);
    if (format == 10 || format == 15) sj_unget(ctx, input, k_sj_data, in, self);
    call(ctx, func_00246420, self, b, SjChunk::address.get(ctx, in), (u32)SjChunk::count.get(ctx, in));
    call(ctx, func_002464A0, self, b);
}

// Write-area call-back (record, write position, room, remaining): free space of every output at
// output 0's write position, room up to the most one run may write.
GUEST_FUNCTION2(0x0024F560, 0x120, 0x002524B0, 0x120, func_0024F560) {
    using namespace AdxSjDecoder;
    u32 r = arg<0>(ctx), p_pos = arg<1>(ctx), p_room = arg<2>(ctx), p_remaining = arg<3>(ctx);
    for (u32 i = 0; i < sjd_channels(ctx, r, self); ++i) {
        poll(ctx);
        sj_get(ctx, sjd_output(ctx, r, i), k_sj_free, 0x4000, sjd_out_chunk(r, i), self);
    }
    u32 base = call(ctx, func_00267580, self, sjd_output(ctx, r, 0));
    st<s32>(ctx, p_pos, div32((s32)(SjChunk::address.get(ctx, sjd_out_chunk(r, 0)) - base), 2));
    s32 room = div32(SjChunk::count.get(ctx, sjd_out_chunk(r, 0)), 2);
    if (max_run.get(ctx, r) < room) room = max_run.get(ctx, r);
    st<s32>(ctx, p_room, room);
    s32 end = end_position.get(ctx, r);
    st<s32>(ctx, p_remaining, end < 0 ? 0x1FFFFFFF : end - end_count.get(ctx, r));
    ret(ctx, call(ctx, func_00246080, self, sjd_adxb(ctx, r)));
}

// Run end: the consumed input freed, the samples written put into every output (through the
// decoded-data call-back), the counters booked, the ADXB acknowledged.
GUEST_FUNCTION2(0x0024F9E8, 0x1C8, 0x00252938, 0x1C8, func_0024F9E8) {
    using namespace AdxSjDecoder;
    u32 r = arg<0>(ctx);
    u32 b = sjd_adxb(ctx, r), input = input_sj.get(ctx, r);
    s32 bytes = (s32)call(ctx, func_00246540, self, b);
    s32 samples = (s32)call(ctx, func_00246548, self, b);
    s32 left = (s32)call(ctx, func_00246140, self, b) - total_count.get(ctx, r);
    if (left < samples) samples = left;
    Frame f(ctx, 0x10);
    u32 first = f.at(0), rest = f.at(8);
    sj_split(ctx, r + IN_CHUNK, bytes, first, rest, self);
    sj_put(ctx, input, k_sj_free, first, self);
    sj_unget(ctx, input, k_sj_data, rest, self);
    for (u32 i = 0; i < sjd_channels(ctx, r, self); ++i) {
        poll(ctx);
        u32 out = sjd_output(ctx, r, i);
        sj_split(ctx, sjd_out_chunk(r, i), samples * 2, first, rest, self);
        if (data_cb.get(ctx, r) != 0)
            call_ptr(ctx, data_cb.get(ctx, r), self, data_cb_arg.get(ctx, r), i, SjChunk::address.get(ctx, first),
                     (u32)SjChunk::count.get(ctx, first));
        sj_put(ctx, out, k_sj_data, first, self);
        sj_unget(ctx, out, k_sj_free, rest, self);
    }
    decoded_samples.set(ctx, r, decoded_samples.get(ctx, r) + samples);
    consumed_bytes.set(ctx, r, consumed_bytes.get(ctx, r) + bytes);
    total_count.set(ctx, r, total_count.get(ctx, r) + samples);
    end_bytes.set(ctx, r, end_bytes.get(ctx, r) + bytes);
    end_count.set(ctx, r, end_count.get(ctx, r) + samples);
    call(ctx, func_00246500, self, b);
}

// Counting for the kinds whose decoder reads the input itself.
GUEST_FUNCTION2(0x0024FBB0, 0x90, 0x00252B00, 0x90, func_0024FBB0) {
    using namespace AdxSjDecoder;
    u32 r = arg<0>(ctx);
    u32 b = sjd_adxb(ctx, r);
    s32 n = (s32)call(ctx, func_00246548, self, b);
    s32 left = (s32)call(ctx, func_00246140, self, b) - total_count.get(ctx, r);
    if (left < n) n = left;
    total_count.set(ctx, r, total_count.get(ctx, r) + n);
    decoded_samples.set(ctx, r, decoded_samples.get(ctx, r) + n);
    consumed_bytes.set(ctx, r, consumed_bytes.get(ctx, r) + (s32)call(ctx, func_00246540, self, b));
}

// Silence insertion: zero samples into every output's data, as far as all have room.
GUEST_FUNCTION2(0x0024FD98, 0x150, 0x00252CE8, 0x150, func_0024FD98) {
    u32 r = arg<0>(ctx);
    s32 n = sjd_move(ctx, r, AdxSjDecoder::silence_pending.get(ctx, r), k_sj_free, k_sj_data,
                     true, self);
    AdxSjDecoder::silence_pending.set(ctx, r, AdxSjDecoder::silence_pending.get(ctx, r) - n);
}

// Discard: samples dropped from the front of every output's data, as far as all hold them. It
// keeps $s0-$s4 and $ra in a 64-byte frame; its inner entries run the body's end with the
// registers as they are: +0x118 stores $v0 as the discard count of the record in $s2 before the
// restores, +0x12C restores $s4 and $ra, +0x130 $ra alone, +0x134 and +0x138 only release the frame.
GUEST_FUNCTION2(0x0024FEE8, 0x140, 0x00252E38, 0x140, func_0024FEE8) {
    u32 at = entry == 0 ? 0 : entry - self;
    if (at != 0x118 && at != 0x12C && at != 0x130 && at != 0x134 && at != 0x138) at = 0;
    if (at == 0) {
        set_reg64(ctx, SP, reg64(ctx, SP) - 64);
        u32 sp = reg(ctx, SP);
        st<u64>(ctx, sp + 0x00, reg64(ctx, S0));
        st<u64>(ctx, sp + 0x08, reg64(ctx, S1));
        st<u64>(ctx, sp + 0x10, reg64(ctx, S2));
        st<u64>(ctx, sp + 0x18, reg64(ctx, S3));
        st<u64>(ctx, sp + 0x20, reg64(ctx, S4));
        st<u64>(ctx, sp + 0x28, reg64(ctx, RA));
        u32 r = arg<0>(ctx);
        set_reg(ctx, S2, r);
        s32 n = sjd_move(ctx, r, AdxSjDecoder::discard_pending.get(ctx, r), k_sj_data, k_sj_free,
                         false, self);
        set_reg(ctx, V0, (u32)(AdxSjDecoder::discard_pending.get(ctx, r) - n));
    }
    u32 sp = reg(ctx, SP);
    if (at <= 0x118) {
        AdxSjDecoder::discard_pending.set(ctx, reg(ctx, S2), (s32)reg(ctx, V0));
        set_reg64(ctx, S0, ld<u64>(ctx, sp + 0x00));
        set_reg64(ctx, S1, ld<u64>(ctx, sp + 0x08));
        set_reg64(ctx, S2, ld<u64>(ctx, sp + 0x10));
        set_reg64(ctx, S3, ld<u64>(ctx, sp + 0x18));
    }
    if (at <= 0x12C) set_reg64(ctx, S4, ld<u64>(ctx, sp + 0x20));
    if (at <= 0x130) set_reg64(ctx, RA, ld<u64>(ctx, sp + 0x28));
    set_reg64(ctx, SP, reg64(ctx, SP) + 64);
}
GUEST_ENTRY_EU(0x00250000, func_0024FEE8);
GUEST_ENTRY_EU(0x00250014, func_0024FEE8);
GUEST_ENTRY_EU(0x00250018, func_0024FEE8);
GUEST_ENTRY_EU(0x0025001C, func_0024FEE8);
GUEST_ENTRY_EU(0x00250020, func_0024FEE8);

// ---- Header stage ----------------------------------------------------------------------------------

// Header stage: zero bytes before the header freed (an odd count is an error), the header kind
// recognised by the ADXB dispatch and its bytes freed (or left for the self-fed kinds), a copy of
// a short container header kept; state 2, or 4 when the header is unusable.
GUEST_UNLISTED(adxsjd_decode_prep) {
    using namespace AdxSjDecoder;
    u32 r = arg<0>(ctx);
    u32 b = sjd_adxb(ctx, r), input = input_sj.get(ctx, r);
    Frame f(ctx, 0x20);
    u32 k = f.at(0), zeros = f.at(8), rest = f.at(16);
    sj_get(ctx, input, k_sj_data, 0xC800, k, self);
    s32 z = SjChunk::count.get(ctx, k) > 0 ? sjd_zeros(ctx, k) : 0;
    if (z & 1) {
        sj_unget(ctx, input, k_sj_data, k, self);
        if (call(ctx, func_002458D8, self) == 0) adx_error2(ctx, self, 0x004AAEE0, DataAddr(0x004AAF00));
        state.set(ctx, r, HEADER_ERROR);
        return;
    }
    sj_split(ctx, k, z, zeros, rest, self);
    sj_put(ctx, input, k_sj_free, zeros, self);
    s32 bytes = SjChunk::count.get(ctx, rest);
    if (bytes < 16) return sj_unget(ctx, input, k_sj_data, rest, self);
    s32 h = (s32)call(ctx, func_00245EE8, self, b, SjChunk::address.get(ctx, rest), (u32)bytes);
    if (h == 0 || bytes < h) return sj_unget(ctx, input, k_sj_data, rest, self);
    if (h < 0) {
        if (AdxbDecoder::raw_format.get(ctx, b) == 0) {
            sj_unget(ctx, input, k_sj_data, rest, self);
            if (call(ctx, func_002458D8, self) == 0) adx_error2(ctx, self, 0x004AAF20, DataAddr(0x004AAF40));
            state.set(ctx, r, HEADER_ERROR);
            return;
        }
        call(ctx, func_00245E48, self, b);
        h = 0;
    }
    header_length.set(ctx, r, h);
    s32 format = (s32)call(ctx, func_00246088, self, b);
    if (format == 4) end_on_empty.set(ctx, r, 1);
    if (format == 2) call(ctx, memcpy, self, r + HEADER_COPY, SjChunk::address.get(ctx, rest), (u32)(bytes < 64 ? bytes : 64));
    if (sjd_self_fed(format)) {
        sj_unget(ctx, input, k_sj_data, rest, self);
    } else {
        sj_split(ctx, rest, h, zeros, rest, self);
        sj_put(ctx, input, k_sj_free, zeros, self);
        sj_unget(ctx, input, k_sj_data, rest, self);
    }
    u32 hook = ld<u32>(ctx, sjd_header_hook);
    if (AdxbDecoder::processor.get(ctx, b) != 0 && hook != 0) call_ptr(ctx, hook, self, b, call(ctx, func_00246090, self, b));
    state.set(ctx, r, DECODING);
}

}  // namespace guest
