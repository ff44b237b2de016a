// The ADXB decoding steps: the entry of input, the step protocol, the ADX step with its planning
// of the blocks to decode, the requests to the block decoder, the commit with the ring wrap of
// the output planes, the per-sample processor, the decoder state save and restore, the output
// notification and the server pass over the table.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
// A divisor the header gave as 0 (or less) is refused here: the stream then decodes nothing and
// its handle's stall check ends it, instead of a division trap.
bool adxb_steps_bad_divisor(s32 divisor, const char* what) {
    static bool logged = false;
    if (divisor > 0) return false;
    if (!logged) {
        logged = true;
        log_line("cri", "ADX decoder: %s %d in a stream header; the stream is not decoded", what, divisor);
    }
    return true;
}

// The block decoder's state.
s32 adxb_block_state(GuestContext* ctx, u32 decoder, u32 ra) { return (s32)call(ctx, func_00259BE0, ra, decoder); }

void adxb_write_area(GuestContext* ctx, u32 r, u32 ra) {
    using namespace AdxbDecoder;
    call_ptr(ctx, area_cb.get(ctx, r), ra, area_cb_ctx.get(ctx, r), r + write_pos.offset, r + room.offset,
             r + remaining.offset);
}

// Output 0 of a request: the write position in plane 0; output 1 the same in plane 1.
u32 adxb_output0(GuestContext* ctx, u32 r) {
    return AdxbDecoder::p_pcm_buffer.get(ctx, r) + 2 * AdxbDecoder::write_pos.get(ctx, r);
}
u32 adxb_output1(GuestContext* ctx, u32 r) { return adxb_output0(ctx, r) + 2 * AdxbDecoder::p_plane_stride.get(ctx, r); }
}  // namespace

// Entry of new input (record, address, bytes): blocks (ADX) or sample frames available.
GUEST_FUNCTION2(0x00246420, 0x80, 0x00249370, 0x80, func_00246420) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    s32 bytes = arg<2, s32>(ctx);
    input.set(ctx, r, arg<1>(ctx));
    s32 divisor = format.get(ctx, r) == ADX ? block_size.get(ctx, r)
                                            : div32(sample_bits.get(ctx, r), 8) * channels.get(ctx, r);
    input_units.set(ctx, r, adxb_steps_bad_divisor(divisor, "bytes per unit") ? 0 : div32(bytes, divisor));
    cleared_116.set(ctx, r, 0);
    notified_bytes.set(ctx, r, 0);
    step_samples.set(ctx, r, 0);
    step_bytes.set(ctx, r, 0);
    cleared_248.set(ctx, r, 0);
}

// Start: an idle record begins a step.
GUEST_FUNCTION2(0x002464A0, 0x18, 0x002493F0, 0x18, func_002464A0) {
    u32 r = arg<0>(ctx);
    if (AdxbDecoder::step_state.get(ctx, r) == AdxbDecoder::IDLE) AdxbDecoder::step_state.set(ctx, r, AdxbDecoder::STARTED);
}

// One step of the record's kind, then the output notification.
GUEST_FUNCTION2(0x00246B08, 0xE8, 0x00249A58, 0xE8, func_00246B08) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    switch (format.get(ctx, r)) {
    case ADX: call(ctx, func_002469B8, self, r); break;
    case PLUGIN: call(ctx, func_002441B0, self, r); break;
    case CONTAINER: call(ctx, func_00246ED0, self, r); break;
    case AIFF: call(ctx, func_00244B40, self, r); break;
    case AU: call(ctx, func_002455A8, self, r); break;
    case WAVE: call(ctx, func_002478B8, self, r); break;
    case AC3: call(ctx, func_00243FB0, self, r); break;
    default: break;
    }
    if (output_cb.get(ctx, r) != 0) call(ctx, func_00246BF0, self, r);
}

// Server pass: every record in use, in table order.
GUEST_FUNCTION2(0x00246C58, 0x60, 0x00249BA8, 0x60, func_00246C58) {
    adx_each_in_use(ctx, AdxbDecoder::used, adxb_table, AdxbDecoder::COUNT, AdxbDecoder::SIZE, func_00246B08, self);
}

// Acknowledge a finished step.
GUEST_FUNCTION2(0x00246500, 0x40, 0x00249450, 0x40, func_00246500) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    if (step_state.get(ctx, r) != STEP_DONE) return;
    call(ctx, func_00259CC0, self, block_decoder.get(ctx, r));
    default_write_pos.set(ctx, r, 0);
    step_state.set(ctx, r, IDLE);
}

// Reset: the processor told first, the block decoder emptied, the record idle.
GUEST_FUNCTION2(0x002464B8, 0x48, 0x00249408, 0x48, func_002464B8) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    if (processor.get(ctx, r) != 0) call_ptr(ctx, ld<u32>(ctx, adxb_reset_hook), self, r);
    call(ctx, func_00259C98, self, block_decoder.get(ctx, r));
    step_state.set(ctx, r, IDLE);
}

// Save and restore of the decoder state across a loop: the history and the key words.
GUEST_FUNCTION2(0x002461B8, 0x40, 0x00249108, 0x40, func_002461B8) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    call(ctx, func_00259B48, self, block_decoder.get(ctx, r), r + SAVED_PREVIOUS, r + SAVED_EARLIER);
    call(ctx, func_00259B80, self, block_decoder.get(ctx, r), r + SAVED_KEY, r + SAVED_KEY + 2, r + SAVED_KEY + 4);
}

GUEST_FUNCTION2(0x002461F8, 0x40, 0x00249148, 0x40, func_002461F8) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    call(ctx, func_00259B20, self, block_decoder.get(ctx, r), r + SAVED_PREVIOUS, r + SAVED_EARLIER);
    call(ctx, func_00259B70, self, block_decoder.get(ctx, r), (u32)ld<u16>(ctx, r + SAVED_KEY),
         (u32)ld<u16>(ctx, r + SAVED_KEY + 2), (u32)ld<u16>(ctx, r + SAVED_KEY + 4));
}

// The ADX step: in state 1 with the block decoder idle, ask for the write area and request a
// decode; in state 2 run the block decoder, and when it is done commit what it produced.
GUEST_FUNCTION2(0x002469B8, 0x150, 0x00249908, 0x150, func_002469B8) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    u32 decoder = block_decoder.get(ctx, r);
    if (step_state.get(ctx, r) == STARTED && adxb_block_state(ctx, decoder, self) == BLOCK_IDLE) {
        adxb_write_area(ctx, r, self);
        call(ctx, func_00246668, self, r);
        step_state.set(ctx, r, DECODING);
    }
    if (step_state.get(ctx, r) != DECODING) return;
    call(ctx, func_00259CF0, self, decoder);
    if (adxb_block_state(ctx, decoder, self) != BLOCK_DONE) return;
    if (processor.get(ctx, r) != 0) {
        adx_enter(ctx, self);
        u32 out0 = AdxBlockDecoder::output0.get(ctx, decoder), out1 = AdxBlockDecoder::output1.get(ctx, decoder);
        for (s32 i = 0; i < 32 * (s32)call(ctx, func_00259CD8, self, decoder); ++i) {
            poll(ctx);
            u32 p0 = out0 + 2 * (u32)i, p1 = out1 + 2 * (u32)i;
            call_ptr(ctx, ld<u32>(ctx, adxb_sample_hook), self, r, (s32)ld<s16>(ctx, p0), p0, p1);
        }
        adx_leave(ctx, self);
    }
    call(ctx, func_00246830, self, r);
    call(ctx, func_00259CC0, self, decoder);
    call_ptr(ctx, done_cb.get(ctx, r), self, done_cb_ctx.get(ctx, r), (u32)step_bytes.get(ctx, r),
             (u32)step_samples.get(ctx, r));
    step_state.set(ctx, r, STEP_DONE);
}

// Planning: the fewest of the blocks the input holds per channel, that fit the room, that remain
// in the data and that reach the wrap point; then the request of the record's layout.
GUEST_FUNCTION2(0x00246668, 0x108, 0x002495B8, 0x108, func_00246668) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    s32 nch = p_channels.get(ctx, r), spb = p_samples_per_block.get(ctx, r), len = p_pcm_length.get(ctx, r);
    s32 n = 0;
    if (!adxb_steps_bad_divisor(nch, "channel count") && !adxb_steps_bad_divisor(spb, "samples per block")) {
        s32 wpos = write_pos.get(ctx, r), free = room.get(ctx, r), rest = remaining.get(ctx, r);
        s32 a = div32(input_units.get(ctx, r), nch);
        s32 b = div32(len - wpos + spb - 1, spb);
        s32 c = div32(rest + spb - 1, spb);
        s32 pad = rest < free ? spb - rem32(rest + spb - 1, spb) - 1 : 0;
        s32 d = div32(free + pad, spb);
        n = a;
        if (d < n) n = d;
        if (c < n) n = c;
        if (b < n) n = b;
    }
    GuestFunction request = nch == 2 ? func_002465B8 : processor.get(ctx, r) == 0 ? func_00246568 : func_00246610;
    call(ctx, request, self, r, n);
}

// Mono request: plane 0 only.
GUEST_FUNCTION2(0x00246568, 0x50, 0x002494B8, 0x50, func_00246568) {
    u32 r = arg<0>(ctx);
    u32 decoder = AdxbDecoder::block_decoder.get(ctx, r);
    call(ctx, func_00259BE8, self, decoder, AdxbDecoder::input.get(ctx, r), arg<1>(ctx), adxb_output0(ctx, r), 0u);
    call(ctx, func_00259C78, self, decoder);
}

// Stereo request: both channels' blocks, two planes.
GUEST_FUNCTION2(0x002465B8, 0x58, 0x00249508, 0x58, func_002465B8) {
    u32 r = arg<0>(ctx);
    u32 decoder = AdxbDecoder::block_decoder.get(ctx, r);
    call(ctx, func_00259C18, self, decoder, AdxbDecoder::input.get(ctx, r), 2 * arg<1>(ctx), adxb_output0(ctx, r),
         adxb_output1(ctx, r));
    call(ctx, func_00259C78, self, decoder);
}

// Mono request with a second plane (a processor makes stereo of it).
GUEST_FUNCTION2(0x00246610, 0x58, 0x00249560, 0x58, func_00246610) {
    u32 r = arg<0>(ctx);
    u32 decoder = AdxbDecoder::block_decoder.get(ctx, r);
    call(ctx, func_00259C48, self, decoder, AdxbDecoder::input.get(ctx, r), arg<1>(ctx), adxb_output0(ctx, r),
         adxb_output1(ctx, r));
    call(ctx, func_00259C78, self, decoder);
}

// Commit: what the blocks decoded amount to, the tail of the last block past the data trimmed,
// and the samples written past the wrap point moved to the start of the planes.
GUEST_FUNCTION2(0x00246830, 0x188, 0x00249780, 0x188, func_00246830) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    s32 spb = p_samples_per_block.get(ctx, r), nch = p_channels.get(ctx, r);
    s32 nb = (s32)call(ctx, func_00259CD8, self, block_decoder.get(ctx, r));
    s32 rest = remaining.get(ctx, r);
    s32 produced = 0;
    if (spb > 0 && nch > 0) {
        s32 c = div32(spb + rest - 1, spb);
        s32 pad = spb - rem32(spb + rest - 1, spb) - 1;
        produced = div32(spb * nb, nch);
        if (nb >= c * nch) produced -= pad;
    }
    step_bytes.set(ctx, r, p_block_size.get(ctx, r) * nb);
    step_samples.set(ctx, r, produced);
    s32 end = write_pos.get(ctx, r) + produced, length = pcm_length.get(ctx, r);
    if (end < length) return;
    u32 overflow = (u32)(end - length);
    if (nch == 2 || processor.get(ctx, r) != 0)
        call(ctx, func_002467A0, self, pcm_buffer.get(ctx, r), (u32)length, (u32)plane_stride.get(ctx, r), overflow);
    else
        call(ctx, func_00246810, self, pcm_buffer.get(ctx, r), (u32)length, (u32)plane_stride.get(ctx, r), overflow);
}

// Copies count samples upward (destination, source, count).
GUEST_FUNCTION2(0x00246770, 0x30, 0x002496C0, 0x30, func_00246770) {
    u32 dst = arg<0>(ctx), src = arg<1>(ctx);
    s32 count = arg<2, s32>(ctx);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        st<u16>(ctx, dst + 2 * (u32)i, ld<u16>(ctx, src + 2 * (u32)i));
    }
}

// Wrap of plane 0 (base, length, stride unused, count): samples past the wrap point to the start.
GUEST_FUNCTION2(0x00246810, 0x20, 0x00249760, 0x20, func_00246810) {
    u32 base = arg<0>(ctx);
    call(ctx, func_00246770, self, base, base + 2 * arg<1>(ctx), arg<3>(ctx));
}

// Wrap of both planes (base, length, stride in samples, count).
GUEST_FUNCTION2(0x002467A0, 0x70, 0x002496F0, 0x70, func_002467A0) {
    u32 base = arg<0>(ctx), length = arg<1>(ctx), stride = arg<2>(ctx), count = arg<3>(ctx);
    call(ctx, func_00246770, self, base, base + 2 * length, count);
    u32 plane1 = base + 2 * stride;
    call(ctx, func_00246770, self, plane1, plane1 + 2 * length, count);
}

// Output notification: the input bytes since the last one and the PCM bytes produced.
GUEST_FUNCTION2(0x00246BF0, 0x68, 0x00249B40, 0x68, func_00246BF0) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    s32 bytes = step_bytes.get(ctx, r);
    s32 d = bytes - notified_bytes.get(ctx, r);
    if (d < 0) d += 0x7FFFFFFF;
    call_ptr(ctx, output_cb.get(ctx, r), self, output_cb_ctx.get(ctx, r), d,
             step_samples.get(ctx, r) * channels.get(ctx, r) * 2);
    notified_bytes.set(ctx, r, bytes);
}

}  // namespace guest
