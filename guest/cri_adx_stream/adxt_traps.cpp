// The sample-position traps of an ADXT handle: the loop end (drop what follows the loop, go back
// to the loop start, count the loop), the file stream's read end (send the reading back to the
// loop start or let the file run out), and the stream end of linked playback (find the next ADX
// header in the input and restart the decoder on it without leaving the playing state).
#include "guest/cri_adx_stream/adxt_handle_steps.h"

namespace guest {

// The loop end: the loop-start trap installed it at the loop's length.
GUEST_FUNCTION2(0x00258600, 408, 0x0025B550, 408, adxt_trap_entry) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    u32 d = decoder.get(ctx, h), j = play_sj.get(ctx, h);
    s32 ls = (s32)call(ctx, func_00250300, self, d);
    s32 lb = (s32)call(ctx, func_00250318, self, d);
    s32 le = (s32)call(ctx, func_00250348, self, d);
    u32 mode = source.get(ctx, h);
    bool loop = (mode != 2 && mode != 3) || loop_flag.get(ctx, h) != 0;
    if (!loop) {
        call(ctx, func_002501E0, self, d, -1);
        return;
    }
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    s32 skip = header_word_b.get(ctx, h);
    adxt_sj(ctx, j, SjInterface::get, self, 1u, skip, chunk);
    if (SjChunk::count.get(ctx, chunk) < skip) call(ctx, func_00248E98, self, (u32)adxt_loop_short_text);
    adxt_sj(ctx, j, SjInterface::put, self, 0u, chunk);
    call(ctx, func_002501F0, self, d, 0u);
    loop_word.set(ctx, h, le - ls);
    call(ctx, func_002501E0, self, d, le - ls);
    call(ctx, func_00250200, self, d, lb);
    call(ctx, func_002500B0, self, d, ls);
    if (mode == 2) {
        adxt_sj(ctx, j, SjInterface::reset, self);
        adxt_sj(ctx, j, SjInterface::get, self, 1u, lb, chunk);
        adxt_sj(ctx, j, SjInterface::put, self, 0u, chunk);
    }
    call(ctx, func_002504E8, self, d);
    loop_count.set(ctx, h, loop_count.get(ctx, h) + 1);
}

// The file stream has read up to the sector that holds the loop end.
GUEST_FUNCTION2(0x00258798, 140, 0x0025B6E8, 140, func_00258798) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    u32 s = stream.get(ctx, h), d = decoder.get(ctx, h);
    if (s == 0 || d == 0) return;
    s32 v = (s32)call(ctx, func_00250318, self, d);
    if (loop_flag.get(ctx, h) != 0) {
        call(ctx, func_00253400, self, s, div32(v, 2048));
        return;
    }
    call(ctx, func_002501E0, self, d, -1);
    call(ctx, func_00253770, self, s, 0x7FFFFFFFu);
}

// The last sample of a stream without loop points: with the link switch on, the next stream in
// the input follows without a gap.
GUEST_FUNCTION2(0x00258890, 740, 0x0025B7E0, 740, func_00258890) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    if (decoder_switch.get(ctx, h) == 0) return;
    u32 d = decoder.get(ctx, h), j = play_sj.get(ctx, h);
    Frame f(ctx, 0x30);
    u32 a = f.at(0x00), b = f.at(0x08), rest = f.at(0x10);
    u32 r1 = f.at(0x20), r2 = f.at(0x22);
    st<s16>(ctx, r2, 0);
    adxt_sj(ctx, j, SjInterface::get, self, 1u, 0x7FFFFFFFu, a);
    adxt_sj(ctx, j, SjInterface::get, self, 1u, 0x7FFFFFFFu, b);
    u32 a_address = SjChunk::address.get(ctx, a), b_address = SjChunk::address.get(ctx, b);
    s32 a_count = SjChunk::count.get(ctx, a), b_count = SjChunk::count.get(ctx, b);
    auto give_back_both = [&] {
        adxt_sj(ctx, j, SjInterface::unget, self, 1u, b);
        adxt_sj(ctx, j, SjInterface::unget, self, 1u, a);
    };
    if (call(ctx, func_002483E8, self, a_address, a_count, r1) != 0) {
        call(ctx, func_002577E0, self, h, 0u);
        give_back_both();
        return;
    }
    s32 e = ld<s16>(ctx, r1);
    if (call(ctx, func_00247B10, self, a_address + (u32)e, a_count - e, r1) == 0) {
        s32 x = ld<s16>(ctx, r1);
        adxt_sj(ctx, j, SjInterface::unget, self, 1u, b);
        call(ctx, func_002683C8, self, a, (u32)(e + x), a, rest);
        adxt_sj(ctx, j, SjInterface::put, self, 0u, a);
        adxt_sj(ctx, j, SjInterface::unget, self, 1u, rest);
    } else if (call(ctx, func_00247B10, self, b_address, b_count, r2) == 0) {
        s32 y = ld<s16>(ctx, r2);
        adxt_sj(ctx, j, SjInterface::put, self, 0u, a);
        call(ctx, func_002683C8, self, b, (u32)y, b, rest);
        adxt_sj(ctx, j, SjInterface::put, self, 0u, b);
        adxt_sj(ctx, j, SjInterface::unget, self, 1u, rest);
    } else {
        give_back_both();
        call(ctx, func_002577E0, self, h, 0u);
        return;
    }
    samples_base.set(ctx, h, samples_base.get(ctx, h) + (s32)call(ctx, func_00250090, self, d));
    call(ctx, func_0024F228, self, d);
    call(ctx, func_0024F1F8, self, d);
    call(ctx, func_0024FCF0, self, d);
    if (call(ctx, func_0024F130, self, d) == 2) {
        call(ctx, func_0024F188, self, d, header_word_a.get(ctx, h));
        call(ctx, func_002501E0, self, d, call(ctx, func_002502A0, self, d));
        call(ctx, func_00250200, self, d, 0u);
        call(ctx, func_002501F0, self, d, 0u);
    } else {
        call(ctx, func_002577E0, self, h, 0u);
    }
}

}  // namespace guest
