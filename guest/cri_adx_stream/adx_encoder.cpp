// The ADX encoder's handles over Sj buffers: the table of eight, creation and release, the format
// setters and the optional header parts, and the per-handle phases a server pass runs.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
// Runs ADX encoding on a fixed table of records in guest memory, taking 16-bit samples from input
// Sj buffers and putting the encoded stream into an output Sj. Creation fills a record with a
// default format and two coder states; the setters then adjust it, and start moves it to the
// header phase. From there each server pass advances every record in use according to its state:
// the header is written once, then blocks, then the end marker. The sample limit or an explicit
// end request raises end_flag, which is what turns the block phase to the marker.
constexpr DataAddr enc_table = 0x003F7070;

// The two coder states, made for the block size; the block encoding uses them untested, so one
// that cannot be had ends the program with its size.
void enc_make_coders(GuestContext* ctx, u32 enc, s32 block_samples, u32 ra) {
    // Both slots get a coder whatever the channel count, so changing channels from 1 to 2 later
    // needs no new coder.
    for (u32 c = 0; c < 2; ++c) {
        poll(ctx);
        u32 st_address = call(ctx, func_00250D18, ra, (u32)block_samples);
        if (st_address == 0) fatal(ctx, "ADX encoder: no coder state of %u bytes", AdxCoderState::SIZE);
        st<u32>(ctx, enc + AdxEncoder::CODER + 4 * c, st_address);
    }
}

// Gives back the coders that exist; a zero slot is skipped. Their addresses stay in the record, so
// the caller must store new ones or give up the record straight afterwards.
void enc_release_coders(GuestContext* ctx, u32 enc, u32 ra) {
    for (u32 c = 0; c < 2; ++c) {
        poll(ctx);
        u32 coder = AdxEncoder::coder(ctx, enc, c);
        if (coder != 0) call(ctx, func_00250DB8, ra, coder);
    }
}

// The 36-byte AINF extension turned on, once.
void enc_extension_on(GuestContext* ctx, u32 enc) {
    using namespace AdxEncoder;
    // Three setters come through here, and the flag lets only the first of them add the 36 bytes;
    // func_002527F0 takes them off again.
    if (extension_flag.get(ctx, enc) == 1) return;
    extension_flag.set(ctx, enc, 1);
    header_offset.set(ctx, enc, header_offset.get(ctx, enc) + 36);
}
}  // namespace

// The channel count for the two-slot arrays: more is bounded (logged once).
u32 adx_encoder_channels(GuestContext* ctx, u32 enc) {
    // The format setters store any count, so the bound is applied at each use: -1 gives 0, 1 gives
    // 1, 6 gives 2.
    s32 n = AdxEncoder::channels.get(ctx, enc);
    if (n <= 2) return n < 0 ? 0 : (u32)n;
    static bool logged = false;
    if (!logged) {
        // The flag is shared by all encoders, so one message appears per run, not per record.
        logged = true;
        log_line("cri", "ADX encoder: %d channels, only 2 are encoded", n);
    }
    return 2;
}

// Zeroing the table makes every record free at once. Coder states still held by records are not
// given back one by one here.
GUEST_FUNCTION2(0x00252280, 0x30, 0x002551D0, 0x30, func_00252280) {
    call(ctx, func_00250558, self);
    call(ctx, memset, self, (u32)enc_table, 0u, AdxEncoder::SIZE * AdxEncoder::COUNT);
}

// Same clearing as func_00252280, behind a different first call; handles obtained earlier must not
// be used afterwards.
GUEST_FUNCTION2(0x002522B0, 0x30, 0x00255200, 0x30, func_002522B0) {
    call(ctx, func_00250578, self);
    call(ctx, memset, self, (u32)enc_table, 0u, AdxEncoder::SIZE * AdxEncoder::COUNT);
}

// Create (channels, address of the input Sj words, output Sj): the first free record, or 0; more
// than two channels are refused (the record has two input slots).
GUEST_FUNCTION2(0x002522E0, 0x1D0, 0x00255230, 0x1D0, func_002522E0) {
    using namespace AdxEncoder;
    // Read as signed: zero or a negative count passes the test below, copies no inputs and later
    // counts as no channels.
    s32 nch = arg<0, s32>(ctx);
    u32 inputs = arg<1>(ctx), output = arg<2>(ctx);
    if (nch > 2) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            log_line("cri", "ADX encoder: %d channels refused", nch);
        }
        return ret(ctx, 0);
    }
    // The search does not claim the record; that happens with the used mark at the very end.
    u32 enc = adx_free_record(ctx, used, enc_table, COUNT, SIZE);
    if (enc == 0) return ret(ctx, 0);
    channel_count.set(ctx, enc, (u8)nch);
    for (s32 c = 0; c < nch; ++c) {
        poll(ctx);
        st<u32>(ctx, enc + INPUT_SJ + 4 * (u32)c, ld<u32>(ctx, inputs + 4 * (u32)c));
    }
    output_sj.set(ctx, enc, output);
    // The server pass does nothing for this state, so the record rests until start.
    state.set(ctx, enc, CREATED);
    end_flag.set(ctx, enc, 0);
    word_40.set(ctx, enc, 0);
    bytes_written.set(ctx, enc, 0);
    samples_done.set(ctx, enc, 0);
    word_52.set(ctx, enc, 0x7FFF0000);
    word_56.set(ctx, enc, 0);
    // With a limit of 0 the first written block already meets the end test, so a caller wanting
    // more must set the format or the total before starting.
    sample_limit.set(ctx, enc, 0);
    word_64.set(ctx, enc, 0x7FFF0000);
    block_samples.set(ctx, enc, 32);
    header_offset.set(ctx, enc, (s32)call(ctx, func_00248448, self, 0u, 0u, 4u, 4u));
    encoding_type.set(ctx, enc, 3);
    // Matches the other defaults: 32 samples of 4 bits are 16 bytes, and the 2-byte scale in front
    // makes 18.
    block_bytes.set(ctx, enc, 18);
    sample_bits.set(ctx, enc, 4);
    channels.set(ctx, enc, nch);
    sample_rate.set(ctx, enc, 44100);
    total_samples.set(ctx, enc, 0x7FFF0000);
    cutoff.set(ctx, enc, 500);
    lead_in_samples.set(ctx, enc, 0);
    loop_count.set(ctx, enc, 0);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st<s32>(ctx, enc + LOOP_WORDS + 4 * i, 0);
    }
    // The size must equal block_samples above, since the encoder and its coders each keep their
    // own copy.
    enc_make_coders(ctx, enc, 32, self);
    for (u32 c = 0; c < 2; ++c) {
        poll(ctx);
        st<s16>(ctx, enc + FIRST_SAMPLE + 2 * c, 0);
        st<s16>(ctx, enc + FIRST_AGAIN + 2 * c, 0);
        st<s16>(ctx, enc + EXTENSION_VALUES + 2 * c, -128);
    }
    // Cleared directly, without taking 36 off, because header_offset was computed afresh above.
    extension_flag.set(ctx, enc, 0);
    call(ctx, memset, self, enc + EXTENSION_NAME, 0u, 16u);
    extension_value.set(ctx, enc, 0);
    // Marked last, so a server pass skips the record while its fields are still being filled.
    used.set(ctx, enc, 1);
    ret(ctx, enc);
}

// Release: the coder states freed and the first word cleared, in the critical section.
GUEST_FUNCTION2(0x002524B0, 0x68, 0x00255400, 0x68, func_002524B0) {
    u32 enc = arg<0>(ctx);
    if (enc == 0) return;
    adx_enter(ctx, self);
    // The coder addresses are read from the record, so this must come before the record is freed
    // for another create.
    enc_release_coders(ctx, enc, self);
    st<u32>(ctx, enc, 0);
    adx_leave(ctx, self);
}

// Start: the lead-in of zero samples put into every input, then the header phase.
GUEST_FUNCTION2(0x00252520, 0x128, 0x00255470, 0x128, func_00252520) {
    using namespace AdxEncoder;
    u32 enc = arg<0>(ctx);
    // Two bytes a sample: a lead-in of 100 samples asks for 200 bytes.
    s32 bytes = lead_in_samples.get(ctx, enc) * 2;
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    for (u32 c = 0; c < adx_encoder_channels(ctx, enc) && bytes > 0; ++c) {
        poll(ctx);
        u32 in = AdxEncoder::input_sj(ctx, enc, c);
        // The zeros are written into free space of the input and handed over as data, so the
        // encoder later reads them like ordinary samples.
        sj_get(ctx, in, k_sj_free, bytes, chunk, self);
        // All or nothing: a chunk that is too short goes back whole, this input gets no zeros, and
        // the loop moves to the next one.
        if (SjChunk::count.get(ctx, chunk) < bytes) {
            sj_unget(ctx, in, k_sj_free, chunk, self);
            continue;
        }
        call(ctx, memset, self, SjChunk::address.get(ctx, chunk), 0u, (u32)bytes);
        sj_put(ctx, in, k_sj_data, chunk, self);
    }
    word_40.set(ctx, enc, 0);
    state.set(ctx, enc, HEADER);
    bytes_written.set(ctx, enc, 0);
    samples_done.set(ctx, enc, 0);
    // An end request made before start is undone here; it has to come after.
    end_flag.set(ctx, enc, 0);
}

// Server pass: the phase of every record in use.
GUEST_FUNCTION2(0x00252BE8, 0x60, 0x00255B38, 0x60, func_00252BE8) {
    adx_each_in_use(ctx, AdxEncoder::used, enc_table, AdxEncoder::COUNT, AdxEncoder::SIZE, func_00252BA8, self);
}

// The state is read once, so a record that finishes its header in this pass starts its blocks in
// the next one. Created and finished records match neither case.
GUEST_FUNCTION2(0x00252BA8, 0x40, 0x00255AF8, 0x40, func_00252BA8) {
    u32 enc = arg<0>(ctx);
    s8 s = AdxEncoder::state.get(ctx, enc);
    if (s == AdxEncoder::HEADER) call(ctx, func_002529A0, self, enc);
    else if (s == AdxEncoder::BLOCKS) call(ctx, func_00252B10, self, enc);
}

// Header phase: every input's first sample peeked (left in the input), the header written, the
// coders set up for the cutoff and rate.
GUEST_FUNCTION2(0x002529A0, 0x170, 0x002558F0, 0x170, func_002529A0) {
    using namespace AdxEncoder;
    u32 enc = arg<0>(ctx);
    // Read once, so the peek, the history and the coder set-up all cover the same channels.
    u32 nch = adx_encoder_channels(ctx, enc);
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    for (u32 c = 0; c < nch; ++c) {
        poll(ctx);
        u32 in = AdxEncoder::input_sj(ctx, enc, c);
        sj_get(ctx, in, k_sj_data, 2, chunk, self);
        // An empty input leaves the state at HEADER and the next pass starts again from channel 0.
        // Channels already peeked lost nothing, as their sample was put back.
        if (SjChunk::count.get(ctx, chunk) == 0) return;
        s16 sample = ld<s16>(ctx, SjChunk::address.get(ctx, chunk));
        st<s16>(ctx, enc + FIRST_SAMPLE + 2 * c, sample);
        st<s16>(ctx, enc + FIRST_AGAIN + 2 * c, sample);
        sj_unget(ctx, in, k_sj_data, chunk, self);
    }
    // Both history samples start as the first input sample: if that is 1000, the predictor sees
    // 1000 and 1000 and begins at the level of the signal instead of at zero.
    for (u32 c = 0; c < nch; ++c) {
        poll(ctx);
        st<s16>(ctx, enc + HISTORY_PREVIOUS + 2 * c, ld<s16>(ctx, enc + FIRST_SAMPLE + 2 * c));
        st<s16>(ctx, enc + HISTORY_BEFORE + 2 * c, ld<s16>(ctx, enc + FIRST_AGAIN + 2 * c));
    }
    s32 result = (s32)call(ctx, func_00251B28, self, enc, output_sj.get(ctx, enc));
    // On 0 the state stays HEADER and the next pass repeats everything above, which is harmless
    // because the input was only peeked.
    if (result == 0) return;
    bytes_written.set(ctx, enc, bytes_written.get(ctx, enc) + result);
    // The coders get their coefficients only here, so cutoff, rate and block size must be settled
    // before this point. Coders made later by func_00252678 would have none set.
    for (u32 c = 0; c < nch; ++c) {
        poll(ctx);
        call(ctx, func_00250E00, self, AdxEncoder::coder(ctx, enc, c), (u32)cutoff.get(ctx, enc), (u32)sample_rate.get(ctx, enc));
    }
    state.set(ctx, enc, BLOCKS);
}

// Block phase: block rounds while the output has room, the end marker once the input has ended.
GUEST_FUNCTION2(0x00252B10, 0x98, 0x00255A60, 0x98, func_00252B10) {
    using namespace AdxEncoder;
    u32 enc = arg<0>(ctx);
    for (;;) {
        poll(ctx);
        // Tested before each round, so when the limit is reached below, the marker is tried in the
        // same pass. If it yields less than 1, the state stays BLOCKS and the next pass comes
        // straight back here.
        if (end_flag.get(ctx, enc) != 0) {
            if ((s32)call(ctx, func_00251A28, self, enc) >= 1) state.set(ctx, enc, DONE);
            return;
        }
        s32 written = (s32)call(ctx, func_00251978, self, enc);
        // No progress ends the pass without changing the state; the next pass tries again.
        if (written == 0) return;
        bytes_written.set(ctx, enc, bytes_written.get(ctx, enc) + written);
        // Checked after a round, so whole blocks are written past an uneven limit: with limit 100
        // and 32 samples a round, 96 goes on and the fourth block ends it.
        if (samples_done.get(ctx, enc) >= sample_limit.get(ctx, enc)) end_flag.set(ctx, enc, 1);
    }
}

// Only requests the end. A later server pass writes the marker, and the state becomes DONE after
// that.
GUEST_FUNCTION2(0x00252648, 0x10, 0x00255598, 0x10, func_00252648) {
    AdxEncoder::end_flag.set(ctx, arg<0>(ctx), 1);
    ret(ctx, 1);
}

GUEST_FUNCTION2(0x00252518, 0x8, 0x00255468, 0x8, func_00252518) { ret(ctx, (u32)(s32)AdxEncoder::state.get(ctx, arg<0>(ctx))); }

// Set format (record, channels, rate, total samples).
GUEST_FUNCTION2(0x00252890, 0x60, 0x002557E0, 0x60, func_00252890) {
    using namespace AdxEncoder;
    u32 enc = arg<0>(ctx);
    channels.set(ctx, enc, arg<1, s32>(ctx));
    sample_rate.set(ctx, enc, arg<2, s32>(ctx));
    total_samples.set(ctx, enc, arg<3, s32>(ctx));
    // The block phase stops by this copy, so it must change together with total_samples.
    sample_limit.set(ctx, enc, arg<3, s32>(ctx));
    // Written outright, not added to: 36 bytes from the extension or the growth from an attached
    // block would be lost while their flags stay set. Set the format before adding those parts.
    header_offset.set(ctx, enc, 284);
}

// The key values of a key string.
GUEST_FUNCTION2(0x002528F0, 0x68, 0x00255840, 0x68, func_002528F0) {
    u32 enc = arg<0>(ctx), string = arg<1>(ctx);
    // The string must be zero-terminated; the three 16-bit results land side by side in the
    // record.
    u32 length = call(ctx, strlen, self, string);
    call(ctx, func_00250598, self, string, length, enc + 720, enc + 722, enc + 724);
}

// ---- Plain setters and getters ----------------------------------------------------------------------

GUEST_FUNCTION2(0x00252658, 0x8, 0x002555A8, 0x8, func_00252658) { AdxEncoder::sample_rate.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
// Replaces the offset including whatever the optional header parts added, so it too belongs before
// them.
GUEST_FUNCTION2(0x00252660, 0x8, 0x002555B0, 0x8, func_00252660) { AdxEncoder::header_offset.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION2(0x00252668, 0x8, 0x002555B8, 0x8, func_00252668) { AdxEncoder::channels.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
// The packing puts 8 / bits codes in a byte, 2 for the default of 4. block_bytes is not adjusted
// and must be set to match.
GUEST_FUNCTION2(0x00252670, 0x8, 0x002555C0, 0x8, func_00252670) { AdxEncoder::sample_bits.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION2(0x002526E0, 0x8, 0x00255630, 0x8, func_002526E0) { AdxEncoder::block_bytes.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
// Moves the stopping point too, as the set-format call does.
GUEST_FUNCTION2(0x002526E8, 0x10, 0x00255638, 0x10, func_002526E8) {
    AdxEncoder::total_samples.set(ctx, arg<0>(ctx), arg<1, s32>(ctx));
    AdxEncoder::sample_limit.set(ctx, arg<0>(ctx), arg<1, s32>(ctx));
}
// Read when the header phase sets up the coders, which narrows it to a signed 16-bit value; keep
// it within 32767.
GUEST_FUNCTION2(0x002526F8, 0x8, 0x00255648, 0x8, func_002526F8) { AdxEncoder::cutoff.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
// Only start reads this, so it must be set before.
GUEST_FUNCTION2(0x00252708, 0x8, 0x00255658, 0x8, func_00252708) { AdxEncoder::lead_in_samples.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION2(0x00252700, 0x8, 0x00255650, 0x8, func_00252700) { AdxEncoder::loop_count.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
// This and the next three setters each store one raw loop word; none checks it against loop_count.
GUEST_FUNCTION2(0x00252710, 0x8, 0x00255660, 0x8, func_00252710) { st<u32>(ctx, arg<0>(ctx) + AdxEncoder::LOOP_WORDS, arg<1>(ctx)); }
GUEST_FUNCTION2(0x00252718, 0x8, 0x00255668, 0x8, func_00252718) { st<u32>(ctx, arg<0>(ctx) + AdxEncoder::LOOP_WORDS + 4, arg<1>(ctx)); }
GUEST_FUNCTION2(0x00252720, 0x8, 0x00255670, 0x8, func_00252720) { st<u32>(ctx, arg<0>(ctx) + AdxEncoder::LOOP_WORDS + 8, arg<1>(ctx)); }
GUEST_FUNCTION2(0x00252728, 0x8, 0x00255678, 0x8, func_00252728) { st<u32>(ctx, arg<0>(ctx) + AdxEncoder::LOOP_WORDS + 12, arg<1>(ctx)); }

// Block size: the coder states made afresh for it.
GUEST_FUNCTION2(0x00252678, 0x68, 0x002555C8, 0x68, func_00252678) {
    u32 enc = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    // Stored as given, but the coding works on at most 32 samples a block, so 64 would be cut to
    // 32.
    AdxEncoder::block_samples.set(ctx, enc, n);
    // Released first so that the two states return to their fixed table before two are requested;
    // otherwise a full table would end the program.
    enc_release_coders(ctx, enc, self);
    enc_make_coders(ctx, enc, n, self);
}

GUEST_FUNCTION2(0x00252958, 0x8, 0x002558A8, 0x8, func_00252958) { ret(ctx, (u32)AdxEncoder::bytes_written.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00252960, 0x8, 0x002558B0, 0x8, func_00252960) { ret(ctx, (u32)AdxEncoder::samples_done.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00252970, 0x8, 0x002558C0, 0x8, func_00252970) { ret(ctx, (u32)AdxEncoder::samples_done.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00252968, 0x8, 0x002558B8, 0x8, func_00252968) { AdxEncoder::samples_done.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
// The index is unsigned, so a negative one is also out of range; such a call is silently ignored.
GUEST_FUNCTION2(0x00252978, 0x20, 0x002558C8, 0x20, func_00252978) {
    u32 i = arg<1>(ctx);
    if (i < 2) st<u32>(ctx, arg<0>(ctx) + AdxEncoder::INPUT_SJ + 4 * i, arg<2>(ctx));
}
GUEST_FUNCTION2(0x00252998, 0x8, 0x002558E8, 0x8, func_00252998) { AdxEncoder::output_sj.set(ctx, arg<0>(ctx), arg<1>(ctx)); }

// ---- The optional header parts ----------------------------------------------------------------------

GUEST_FUNCTION2(0x00252730, 0x28, 0x00255680, 0x28, func_00252730) {
    u32 enc = arg<0>(ctx);
    // Turning the extension on through one setter leaves its other values at their defaults: 0,
    // -128 and an empty name.
    enc_extension_on(ctx, enc);
    AdxEncoder::extension_value.set(ctx, enc, (s16)arg<1>(ctx));
}

// Extension value by index; an index outside the two slots is logged and not stored.
GUEST_FUNCTION2(0x00252758, 0x30, 0x002556A8, 0x30, func_00252758) {
    u32 enc = arg<0>(ctx), i = arg<1>(ctx);
    // Comes before the index check, so even a refused index turns the extension on and grows the
    // header.
    enc_extension_on(ctx, enc);
    if (i > 1) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            log_line("cri", "ADX encoder: extension value %d is outside the two slots", (s32)i);
        }
        return;
    }
    st<s16>(ctx, enc + AdxEncoder::EXTENSION_VALUES + 2 * i, (s16)arg<2>(ctx));
}

GUEST_FUNCTION2(0x00252788, 0x68, 0x002556D8, 0x68, func_00252788) {
    u32 enc = arg<0>(ctx), name = arg<1>(ctx);
    enc_extension_on(ctx, enc);
    call(ctx, memset, self, enc + AdxEncoder::EXTENSION_NAME, 0u, 16u);
    // A name of 16 or more characters fills the field with no terminating zero, so readers must
    // stop at 16 bytes.
    call(ctx, strncpy, self, enc + AdxEncoder::EXTENSION_NAME, name, 16u);
}

GUEST_FUNCTION2(0x002527F0, 0x50, 0x00255740, 0x50, func_002527F0) {
    using namespace AdxEncoder;
    u32 enc = arg<0>(ctx);
    // Only an extension that was on gives its 36 bytes back, for example 320 to 284; repeated
    // calls leave the offset alone.
    if (extension_flag.get(ctx, enc) == 1) {
        extension_flag.set(ctx, enc, 0);
        header_offset.set(ctx, enc, header_offset.get(ctx, enc) - 36);
    }
    extension_value.set(ctx, enc, 0);
    st<s16>(ctx, enc + EXTENSION_VALUES, -128);
    st<s16>(ctx, enc + EXTENSION_VALUES + 2, -128);
    call(ctx, memset, self, enc + EXTENSION_NAME, 0u, 16u);
}

// An attached data block (address, bytes), once: the header grows by its sectors and 4.
GUEST_FUNCTION2(0x00252840, 0x50, 0x00255790, 0x50, func_00252840) {
    using namespace AdxEncoder;
    u32 enc = arg<0>(ctx);
    s32 bytes = arg<2, s32>(ctx);
    // A second block is ignored and the first address and size stay.
    if (attached_flag.get(ctx, enc) == 1) return;
    attached_flag.set(ctx, enc, 1);
    // Only the address is kept; this call copies none of the data.
    attached_address.set(ctx, enc, arg<1>(ctx));
    attached_bytes.set(ctx, enc, bytes);
    // Rounds up to whole 2048-byte sectors: 3000 bytes give 5047 / 2048 = 2 sectors, so the offset
    // grows by 4096 + 4 = 4100. Exactly 2048 bytes add 2052.
    header_offset.set(ctx, enc, header_offset.get(ctx, enc) + div32(bytes + 2047, 2048) * 2048 + 4);
}

}  // namespace guest
