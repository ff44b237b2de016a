// The ADXT handle's per-pass step: the dispatch on its state, the end-of-input and read-error
// checks, and the steps of states 1 to 5 (header decoding, output start, playing, drain, end).
#include "guest/cri_adx_stream/adxt_handle_steps.h"

namespace guest {

void adxt_silence_chunk(GuestContext* ctx, u32 sj, u32 chunk, u32 bytes, u32 ra) {
    using namespace AdxtHandle;
    adxt_sj(ctx, sj, SjInterface::get, ra, 0u, bytes, chunk);
    call(ctx, memset, ra, SjChunk::address.get(ctx, chunk), 0u, (u32)SjChunk::count.get(ctx, chunk));
    adxt_sj(ctx, sj, SjInterface::put, ra, 1u, chunk);
}

// ---- Dispatch --------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00259838, 44, 0x0025C788, 44, func_00259838) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    call(ctx, func_002479A0, self);
    call(ctx, adxt_ExecHndl, self, h);
    call(ctx, func_002479A8, self);
}

// The step of the handle's state, then the end-of-input and read-error checks.
GUEST_FUNCTION2(0x00259868, 196, 0x0025C7B8, 196, adxt_ExecHndl) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    if (h == 0) {
        call(ctx, func_00248E98, self, (u32)adxt_null_handle_text);
        return;
    }
    // States 0 and 6 have no step, but the two checks below still run for them.
    switch (status.get(ctx, h)) {
    case 1: call(ctx, adxt_stat_decinfo, self, h); break;
    case 2: call(ctx, func_00258FA0, self, h); break;
    case 3: call(ctx, func_00259118, self, h); break;
    case 4: call(ctx, func_002591D0, self, h); break;
    case 5: call(ctx, func_002593D8, self, h); break;
    default: break;
    }
    call(ctx, func_002597A0, self, h);
    // This runs last, so a read error replaces whatever state the step above has just set.
    call(ctx, func_00259720, self, h);
}

// End of input: by the play mode's entry of a jump table in guest data, the stream decoder is
// told that its input is complete (file modes once the file is read, memory at once).
GUEST_FUNCTION2(0x002597A0, 152, 0x0025C6F0, 152, func_002597A0) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    // The jump table's targets are addresses inside this function, registered below as extra
    // entries. Entering at one of them skips the checks and goes straight to its branch. Offsets
    // are taken from self, so they hold for both releases.
    u32 target = entry;
    if (entry != self + 0x58 && entry != self + 0x80 && entry != self + 0x88) {
        if (stream.get(ctx, h) == 0) return;
        if (call(ctx, func_002556F8, self, h) == 0) return;
        s8 mode = (s8)source.get(ctx, h);
        // The mode is sign-extended and then compared unsigned, so a negative byte becomes a huge
        // value and is rejected along with 5 and above. This keeps the table read within its five
        // entries.
        if ((u32)(s32)mode > 4) return;
        target = ld<u32>(ctx, adxt_end_jump_table + 4 * (u32)mode);
        if (target != self + 0x58 && target != self + 0x80 && target != self + 0x88) {
            // The calls above may have changed $a0, so the handle is put back before control
            // passes to a target outside the three known ones.
            set_reg(ctx, A0, h);
            jump_ptr(ctx, target);
            return;
        }
    }
    // Offset 0x58 waits for the stream to report 3, read to the end. Offset 0x80 signals without
    // asking, and 0x88 does nothing.
    if (target == self + 0x58) {
        if (call(ctx, func_002533C0, self, stream.get(ctx, h)) == 3) call(ctx, func_0024F1C8, self, decoder.get(ctx, h));
    } else if (target == self + 0x80) {
        call(ctx, func_0024F1C8, self, decoder.get(ctx, h));
    }
}
GUEST_ENTRY2(0x002597F8, 0x0025C748, func_002597A0);
GUEST_ENTRY2(0x00259820, 0x0025C770, func_002597A0);
GUEST_ENTRY2(0x00259828, 0x0025C778, func_002597A0);

// Read errors of the file stream or the seamless list put the handle into state 6.
GUEST_FUNCTION2(0x00259720, 128, 0x0025C670, 128, func_00259720) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    u32 s = stream.get(ctx, h);
    // The two sources number their errors differently: the stream reports 4, the seamless list 3.
    // Either one leaves the handle with state 6 and error code -1.
    if (s != 0 && call(ctx, func_002533C0, self, s) == 4) {
        error_code.set(ctx, h, -1);
        status.set(ctx, h, 6);
    }
    u32 list = seamless.get(ctx, h);
    if (list != 0 && call(ctx, func_00261F30, self, list) == 3) {
        status.set(ctx, h, 6);
        error_code.set(ctx, h, -1);
    }
}

// State 5: playback ended; nothing to do.
GUEST_FUNCTION2(0x002593D8, 8, 0x0025C328, 8, func_002593D8) {}

GUEST_FUNCTION2(0x00259930, 56, 0x0025C880, 56, func_00259930) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    call(ctx, func_002479A0, self);
    // The result is held across the unlock call and returned afterwards, so that call cannot
    // disturb it.
    u32 v = call(ctx, func_00259968, self, h);
    call(ctx, func_002479A8, self);
    ret(ctx, v);
}

// Byte +2 of the stream the handle reads: its own, else the one bound to its seamless list.
GUEST_FUNCTION2(0x00259968, 108, 0x0025C8B8, 108, func_00259968) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    if (h == 0) {
        ret(ctx, 0);
        return;
    }
    if (u32 s = stream.get(ctx, h)) {
        ret(ctx, call(ctx, func_002544F0, self, s));
        return;
    }
    u32 list = seamless.get(ctx, h);
    if (list != 0) {
        if (u32 s = SeamlessList::stream.get(ctx, list)) {
            ret(ctx, call(ctx, func_002544F0, self, s));
            return;
        }
    }
    ret(ctx, 0);
}

// ---- State 1: header decoding ----------------------------------------------------------------

// Pans of the stream's channels, again.
GUEST_FUNCTION2(0x00258828, 104, 0x0025B778, 104, func_00258828) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    s32 n = (s32)call(ctx, func_00250240, self, decoder.get(ctx, h));
    // Only a count of exactly 1 skips the second pan; any other count sets both channels.
    if (n == 1) {
        ret(ctx, call(ctx, func_002560F0, self, h, 0u, (s32)channel_pan(ctx, h, 0)));
        return;
    }
    call(ctx, func_002560F0, self, h, 0u, (s32)channel_pan(ctx, h, 0));
    ret(ctx, call(ctx, func_002560F0, self, h, 1u, (s32)channel_pan(ctx, h, 1)));
}

// Installs the decode-information call-back; returns the previous one.
GUEST_FUNCTION2(0x00258F88, 20, 0x0025BED8, 20, func_00258F88) {
    using namespace AdxtHandle;
    // The old pointer is read before it is overwritten, so a caller can restore it later.
    // Installing 0 turns the call-back off, because the header step tests for it.
    u32 previous = ld<u32>(ctx, adxt_decinfo_callback);
    st<u32>(ctx, adxt_decinfo_callback, arg<0>(ctx));
    ret(ctx, previous);
}

// Samples decoded per server pass: three passes' worth with a loop, one and a half without,
// raised to the next multiple of two blocks above.
static s32 adxt_steps_per_pass(s32 rate, s32 frequency, s32 loops, s32 block_samples) {
    using namespace AdxtHandle;
    s32 q = rate / frequency;
    s32 x = loops > 0 ? 3 * q : (3 * q) / 2;
    s32 m = 2 * block_samples;
    // Adding a whole m before dividing means an exact multiple also moves up, and the result is at
    // least m for any x from 0. For rate 44100, frequency 60, no loop and 32-sample blocks: q =
    // 735, x = 1102, m = 64, giving 18 * 64 = 1152. An x of 1152 would give 1216.
    return ((x + m) / m) * m;
}

static void adxt_steps_malformed(const char* what) {
    using namespace AdxtHandle;
    static u32 told;
    if (!told++) log_line("adx", "ADXT: a stream with %s 0 cannot be played; the handle goes to state 6", what);
}

// Until the decoder reports status 2 this returns with the state unchanged, so the step is simply
// repeated next pass. After that it runs through once: check the channel count, size the pass, set
// the end or loop trap, configure the output, and move to state 2.
GUEST_FUNCTION2(0x00258B78, 1036, 0x0025BAC8, 1036, adxt_stat_decinfo) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    u32 d = decoder.get(ctx, h), o = output.get(ctx, h);
    Frame f(ctx, 0x30);
    u32 text = f.at(0x00), word1 = f.at(0x10), word2 = f.at(0x14);
    st<u32>(ctx, word1, 0);
    st<u32>(ctx, word2, 0);
    // State 4 adds its silence to this count, so it has to start from zero for each stream.
    samples_adjust.set(ctx, h, 0);

    // A file open was deferred. While the stream still reports 2 (reading), the step waits. Then
    // the input ring is emptied before the new range is opened, so no old bytes precede the new
    // data, and clearing the flag keeps this from running again.
    if (source.get(ctx, h) <= 1 && open_pending.get(ctx, h) == 1) {
        if (call(ctx, func_002533C0, self, stream.get(ctx, h)) == 2) return;
        if (u32 ring = input_sj.get(ctx, h)) adxt_sj(ctx, ring, SjInterface::reset, self);
        call(ctx, func_002553A0, self, h, file_name.get(ctx, h), file_dir.get(ctx, h), file_start_sector.get(ctx, h),
             file_sectors.get(ctx, h));
        open_pending.set(ctx, h, 0);
    }

    u32 decoder_status = call(ctx, func_0024F130, self, d);
    if (decoder_status == 4) {
        status.set(ctx, h, 6);
        return;
    }
    if (decoder_status != 2) return;

    s32 n = (s32)call(ctx, func_00250240, self, d);
    s32 most = max_channels.get(ctx, h);
    if (n > most) {
        call(ctx, func_00249068, self, n, most, text, 16u);
        call(ctx, func_00248EF0, self, (u32)adxt_channels_text, text);
        call(ctx, func_00255608, self, h);
        return;
    }

    s32 r = (s32)call(ctx, func_00250228, self, d);
    // Only the low 16 bits count, taken as signed, so a negative loop number falls into the
    // no-loop branch.
    s32 loops = (s16)call(ctx, func_002502D0, self, d);
    s32 frequency = server_frequency.get(ctx, h);
    s32 block_samples = (s32)call(ctx, func_00250270, self, d);
    // Both divisions below would divide by zero on such a handle or stream.
    if (frequency == 0 || block_samples == 0) {
        adxt_steps_malformed(frequency == 0 ? "a server frequency of" : "samples per block");
        status.set(ctx, h, 6);
        return;
    }
    s32 q = r / frequency;
    header_word_a.set(ctx, h, loops > 0 ? 3 * q : (3 * q) / 2);
    s32 per_pass = adxt_steps_per_pass(r, frequency, loops, block_samples);
    header_word_a.set(ctx, h, per_pass);
    call(ctx, func_0024F188, self, d, per_pass);

    if (loops <= 0) {
        // The largest positive value serves as the end sector, which in effect removes any limit
        // left on the reading. The trap is then placed at the total sample count.
        if (u32 s = stream.get(ctx, h)) call(ctx, func_00253770, self, s, 0x7FFFFFFFu);
        u32 total = call(ctx, func_002502A0, self, d);
        call(ctx, func_002501E0, self, d, total);
        call(ctx, func_00250200, self, d, 0u);
        call(ctx, func_002501F0, self, d, 0u);
        call(ctx, func_002501D0, self, d, cri_code(0x00258890), h);
    } else {
        if (source.get(ctx, h) == 2) {
            // A memory source has no sectors to read, so neither a read end nor its call-back is
            // set up.
            header_word_b.set(ctx, h, 0);
        } else {
            s32 e = (s32)call(ctx, func_00250360, self, d);
            // Bytes from the loop end to the next sector boundary. For e = 5000: 2048 - 904 =
            // 1144, and sectors below is 3, since 3 * 2048 - 5000 = 1144. For e = 4096 the inner
            // result is 2048, which the outer remainder turns into 0.
            header_word_b.set(ctx, h, rem32(2048 - rem32(e, 2048), 2048));
            s32 sectors = div32(e + 2047, 2048);
            end_word.set(ctx, h, sectors);
            call(ctx, func_00253770, self, stream.get(ctx, h), sectors);
            call(ctx, func_00253710, self, stream.get(ctx, h), cri_code(0x00258798), h);
        }
        call(ctx, func_00250348, self, d);
        u32 v = call(ctx, func_00250300, self, d);
        loop_word.set(ctx, h, (s32)v);
        // With a loop the trap first fires at the loop's start sample rather than at the end of
        // the stream.
        call(ctx, func_002501E0, self, d, v);
        call(ctx, func_00250200, self, d, 0u);
        call(ctx, func_002501F0, self, d, 0u);
        call(ctx, func_002501D0, self, d, cri_code(0x00258548), h);
    }

    r = (s32)call(ctx, func_00250228, self, d);
    n = (s32)call(ctx, func_00250240, self, d);
    u32 total = call(ctx, func_002502A0, self, d);
    call(ctx, func_0024ED40, self, o, call(ctx, func_00250258, self, d));
    call(ctx, func_0024ECE0, self, o, r);
    call(ctx, func_0024ECC8, self, o, n);
    call(ctx, func_0024EE28, self, o, total);
    call(ctx, func_00256410, self, h, (s32)volume.get(ctx, h));
    call(ctx, func_002574F0, self, h, word1, word2);
    // Both words were cleared on entry, so this call is made only if func_002574F0 wrote to one of
    // them.
    if (ld<u32>(ctx, word1) != 0 || ld<u32>(ctx, word2) != 0) call(ctx, func_002574E8, self, h);
    call(ctx, func_00258828, self, h);
    if (u32 meter = level_meter.get(ctx, h)) call(ctx, func_00243F00, self, meter, r);
    if (call(ctx, func_00250210, self, d) == 2) call(ctx, func_0024EE38, self, o, call(ctx, func_002504C8, self, d));
    // The play flag goes on after rate, channels, volume and pans are in place.
    call(ctx, func_0024EBE8, self, o, 1u);
    // The call-back runs while the handle is still in state 1; state 2 is set after it returns.
    if (u32 callback = ld<u32>(ctx, adxt_decinfo_callback)) call_ptr(ctx, callback, self, h, r, n, total);
    status.set(ctx, h, 2);
}

// ---- States 2 to 4: output start, playing, drain ---------------------------------------------

// State 2: the output starts once two passes are queued, the transfer buffer cannot take another
// block, or the decoder has finished; after the decoder's end every channel gets silence.
GUEST_FUNCTION2(0x00258FA0, 372, 0x0025BEF0, 372, func_00258FA0) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    u32 d = decoder.get(ctx, h), o = output.get(ctx, h);
    s32 per_pass = header_word_a.get(ctx, h);
    s32 queued = (s32)call(ctx, func_0024EC30, self, o);
    s32 free_samples = (s32)call(ctx, func_0024EC48, self, o);
    // With 1152 samples per pass, output may start at 2304 queued. The other two conditions cover
    // cases where that amount might never be reached: a buffer too full for another block, and a
    // stream that ends early.
    bool may_start = queued >= 2 * per_pass || (s32)call(ctx, func_00250270, self, d) >= free_samples ||
                     call(ctx, func_0024F130, self, d) == 3;
    if (may_start) {
        // While wait_play_start is set the handle stays in state 2, but ready_play_start below is
        // still raised to show that it could start.
        if (wait_play_start.get(ctx, h) == 0) {
            // A paused handle also moves to state 3, but its output stays off and its time base is
            // not set here.
            if (paused.get(ctx, h) == 0) {
                call(ctx, func_0024EC00, self, o, 1u);
                time_count.set(ctx, h, 0);
                time_tick.set(ctx, h, ld<s32>(ctx, adx_tick_counter));
            }
            status.set(ctx, h, 3);
        }
        ready_play_start.set(ctx, h, 1);
    }
    if (call(ctx, func_0024F130, self, d) != 3) return;
    s32 n = adxt_output_channels((s32)call(ctx, func_00255F58, self, h));
    // Two bytes per sample, scaled by the channel count, and requested for each channel: 1152
    // samples and 2 channels ask for 4608 bytes per buffer. Free space may yield less.
    u32 bytes = 2u * (u32)per_pass * (u32)n;
    if (n <= 0) return;
    Frame f(ctx, 0x10);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        adxt_silence_chunk(ctx, channel_buffer(ctx, h, (u32)i), f.at(0), bytes, self);
    }
}

// State 3: playing until the decoder has finished and every output buffer runs nearly empty.
GUEST_FUNCTION2(0x00259118, 184, 0x0025C068, 184, func_00259118) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    if (call(ctx, func_0024F130, self, decoder.get(ctx, h)) != 3) return;
    s32 n = (s32)call(ctx, func_00250240, self, decoder.get(ctx, h));
    // The count is stored before it is bounded, so the diagnostic keeps the stream's own value.
    st<s32>(ctx, adxt_diag_channels, n);
    n = adxt_output_channels(n);
    s32 i = 0;
    for (; i < n; ++i) {
        poll(ctx);
        s32 b = (s32)adxt_sj(ctx, channel_buffer(ctx, h, (u32)i), SjInterface::bytes, self, 1u);
        st<s32>(ctx, adxt_diag_bytes, b);
        // 64 bytes are 32 samples. One channel holding that much keeps the handle in state 3; only
        // if the loop finishes without a break does draining begin.
        if (b >= 64) break;
    }
    if (i >= n) status.set(ctx, h, 4);
}

// State 4: equal silence in every channel until only that silence is left to play.
GUEST_FUNCTION2(0x002591D0, 516, 0x0025C120, 516, func_002591D0) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    u32 d = decoder.get(ctx, h), o = output.get(ctx, h);
    st<u32>(ctx, adxt_diag_queued, call(ctx, func_0024EC30, self, o));
    s32 n = adxt_output_channels((s32)call(ctx, func_00250240, self, d));
    Frame f(ctx, 0x30);
    u32 taken = f.at(0x00), rest = f.at(0x10);  // two SjChunk each
    // The section stays entered from the first get to the last unget, so the free chunks held in
    // between are settled before it is left.
    call(ctx, func_00247970, self);
    s32 m = header_word_a.get(ctx, h);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 c = taken + 8 * (u32)i;
        // Each channel is asked for no more than the smallest offer so far, so m ends as the
        // minimum. If channel 0 gives 2304 bytes and channel 1 gives 1000, m goes from 1152 to
        // 500.
        adxt_sj(ctx, channel_buffer(ctx, h, (u32)i), SjInterface::get, self, 0u, (u32)(2 * m), c);
        s32 offered = (s32)((u32)SjChunk::count.get(ctx, c) / 2);
        if (offered < m) m = offered;
    }
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 sj = channel_buffer(ctx, h, (u32)i);
        u32 c = taken + 8 * (u32)i, r = rest + 8 * (u32)i;
        // Earlier channels may hold more than the final m. The chunk is cut in place to 2 * m
        // bytes and the remainder goes back to free space; in the example above, channel 0 returns
        // 1304 bytes. Unequal silence would put the channels out of step.
        call(ctx, func_002683C8, self, c, (u32)(2 * m), c, r);
        call(ctx, memset, self, SjChunk::address.get(ctx, c), 0u, (u32)SjChunk::count.get(ctx, c));
        adxt_sj(ctx, sj, SjInterface::put, self, 1u, c);
        adxt_sj(ctx, sj, SjInterface::unget, self, 0u, r);
    }
    samples_adjust.set(ctx, h, samples_adjust.get(ctx, h) + m);
    call(ctx, func_00247988, self);
    s32 pending = 0;
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        s32 b = (s32)(adxt_sj(ctx, channel_buffer(ctx, h, (u32)i), SjInterface::bytes, self, 1u) / 2);
        if (b > pending) pending = b;
    }
    s32 queued = (s32)call(ctx, func_0024EC30, self, o);
    // The fullest channel's waiting samples plus those queued in the output, less the silence
    // added so far, is the audio still to play. With 300 queued, 500 pending and 900 of silence
    // the result is -100, so the output is switched off and the handle ends.
    if (queued + pending - samples_adjust.get(ctx, h) <= 0) {
        call(ctx, func_0024EBE8, self, o, 0u);
        call(ctx, func_0024EC00, self, o, 0u);
        call(ctx, func_00265558, self, o, 1u);
        status.set(ctx, h, 5);
    }
}

}  // namespace guest
