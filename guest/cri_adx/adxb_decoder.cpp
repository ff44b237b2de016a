// The ADXB decoder records: their table and life, the header dispatch over every kind the
// library knows, the decoding of an ADX header into a record, the headerless set-up, the two
// default call-backs and the accessors.
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace {
constexpr DataAddr adxb_use_count = 0x003EAFD0;
constexpr DataAddr adxb_use_word = 0x003EAFC8;
constexpr DataAddr adxb_key_hook = 0x003E9F68;  // (plug-in handle, the four key halfwords)
constexpr DataAddr adxb_no_plugin_text = 0x004AA3D8;
constexpr DataAddr adxb_no_plugin_text2 = 0x004AA3F8;

void adxb_zero(GuestContext* ctx, u32 record, u32 ra) { call(ctx, memset, ra, record, 0u, AdxbDecoder::SIZE); }

// A header whose geometry the decoding cannot use: no channels, or (for ADX blocks) no block size
// or samples per block other than the 32 every block decoder writes. Decoding it would divide by
// zero or write more samples than the planning gave room for, so it is refused as a header
// nothing recognises (the stream then fails with its header error).
bool adxb_bad_geometry(GuestContext* ctx, u32 r, bool plugin) {
    using namespace AdxbDecoder;
    s32 nch = channels.get(ctx, r), size = block_size.get(ctx, r), spb = samples_per_block.get(ctx, r);
    bool bad = nch <= 0 || (!plugin && (size <= 0 || spb != 32));
    static bool logged = false;
    if (bad && !logged) {
        logged = true;
        log_line("cri", "ADX header with %d channels, blocks of %d bytes and %d samples refused", nch, size, spb);
    }
    return bad;
}

// The loop fields of a header without loop points.
void adxb_clear_loop(GuestContext* ctx, u32 r) {
    using namespace AdxbDecoder;
    cutoff.set(ctx, r, 0);
    loop_count.set(ctx, r, 0);
    loop_type.set(ctx, r, 0);
    loop_head.set(ctx, r, 0);
    loop_start_sample.set(ctx, r, 0);
    loop_start_byte.set(ctx, r, 0);
    loop_end_sample.set(ctx, r, 0);
    loop_end_byte.set(ctx, r, 0);
}
}  // namespace

// Copies of the header's geometry and of the output planes for the decoding step.
void adxb_copy_parameters(GuestContext* ctx, u32 r) {
    using namespace AdxbDecoder;
    p_channels.set(ctx, r, channels.get(ctx, r));
    p_block_size.set(ctx, r, block_size.get(ctx, r));
    p_samples_per_block.set(ctx, r, samples_per_block.get(ctx, r));
    p_pcm_buffer.set(ctx, r, pcm_buffer.get(ctx, r));
    p_pcm_length.set(ctx, r, pcm_length.get(ctx, r));
    p_plane_stride.set(ctx, r, plane_stride.get(ctx, r));
}

// The PCM kinds' header decoders share their end: no loop points, the copies, the counters.
void adxb_pcm_header_end(GuestContext* ctx, u32 r) {
    adxb_clear_loop(ctx, r);
    adxb_copy_parameters(ctx, r);
    AdxbDecoder::default_write_pos.set(ctx, r, 0);
    AdxbDecoder::decoded_total.set(ctx, r, 0);
}

// ---- Life and globals -------------------------------------------------------------------------

GUEST_FUNCTION2(0x002458E8, 0x40, 0x00248838, 0x40, func_002458E8) {
    call(ctx, func_002599D8, self);
    call(ctx, func_00245640, self);
    call(ctx, memset, self, (u32)adxb_table, 0u, AdxbDecoder::SIZE * AdxbDecoder::COUNT);
    call(ctx, func_002458C8, self, 0u);
}

GUEST_FUNCTION2(0x00245928, 0x38, 0x00248878, 0x38, func_00245928) {
    call(ctx, func_00259A00, self);
    call(ctx, func_00245660, self);
    call(ctx, memset, self, (u32)adxb_table, 0u, AdxbDecoder::SIZE * AdxbDecoder::COUNT);
}

GUEST_FUNCTION2(0x00245640, 0x20, 0x00248590, 0x20, func_00245640) {
    st<s32>(ctx, adxb_init_count, ld<s32>(ctx, adxb_init_count) + 1);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00245660, 0x20, 0x002485B0, 0x20, func_00245660) {
    st<s32>(ctx, adxb_init_count, ld<s32>(ctx, adxb_init_count) - 1);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x002458C8, 0x10, 0x00248818, 0x10, func_002458C8) { st<u32>(ctx, adxb_quiet, arg<0>(ctx)); }

GUEST_FUNCTION2(0x002458D8, 0x10, 0x00248828, 0x10, func_002458D8) { ret(ctx, ld<u32>(ctx, adxb_quiet)); }

GUEST_FUNCTION2(0x00247910, 0x30, 0x0024A860, 0x30, func_00247910) {
    s32 n = ld<s32>(ctx, adxb_use_count) + 1;
    st<s32>(ctx, adxb_use_count, n);
    if (n == 1) st<u32>(ctx, adxb_use_word, 0);
}

GUEST_FUNCTION2(0x00247940, 0x30, 0x0024A890, 0x30, func_00247940) {
    s32 n = ld<s32>(ctx, adxb_use_count) - 1;
    st<s32>(ctx, adxb_use_count, n);
    if (n == 0) st<u32>(ctx, adxb_use_word, 0);
}

// Create (out channels, PCM buffer, samples per plane, plane stride): the first free record
// with a block decoder of its own and the default call-backs; 0 when either table is full.
GUEST_FUNCTION2(0x002459E8, 0x120, 0x00248938, 0x120, func_002459E8) {
    using namespace AdxbDecoder;
    u32 a0 = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx);
    u32 r = adx_free_record(ctx, used, adxb_table, COUNT, SIZE);
    if (r == 0) return ret(ctx, 0);
    adxb_zero(ctx, r, self);
    used.set(ctx, r, 1);
    u32 decoder = call(ctx, func_00259A28, self);
    block_decoder.set(ctx, r, decoder);
    if (decoder == 0) {
        call(ctx, func_00245B08, self, r);
        return ret(ctx, 0);
    }
    area_cb.set(ctx, r, cri_code(0x00245960));
    area_cb_ctx.set(ctx, r, r);
    done_cb.set(ctx, r, cri_code(0x00245990));
    done_cb_ctx.set(ctx, r, r);
    out_channels.set(ctx, r, (s32)a0);
    pcm_buffer.set(ctx, r, a1);
    pcm_length.set(ctx, r, (s32)a2);
    plane_stride.set(ctx, r, (s32)a3);
    call(ctx, func_002459B0, self, r);
    ret(ctx, r);
}

// Destroy: the block decoder released, the record zeroed.
GUEST_FUNCTION2(0x00245B08, 0x338, 0x00248A58, 0x338, func_00245B08) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    if (r == 0) return;
    u32 decoder = block_decoder.get(ctx, r);
    block_decoder.set(ctx, r, 0);
    call(ctx, func_00259BA0, self, decoder);
    adxb_zero(ctx, r, self);
    used.set(ctx, r, 0);
}

// The AINF fields of a header without the block: pans -128, no length, volume 0, no identifier.
GUEST_FUNCTION2(0x002459B0, 0x38, 0x00248900, 0x38, func_002459B0) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    st<s16>(ctx, r + AINF_PAN + 2, -128);
    ainf_length.set(ctx, r, 0);
    ainf_volume.set(ctx, r, 0);
    st<s16>(ctx, r + AINF_PAN, -128);
    call(ctx, memset, self, r + AINF_ID, 0u, 16u);
}

// ---- Headers ----------------------------------------------------------------------------------

// Header dispatch: ADX, then the container, WAVE, AIFF, AU and AC-3 tests in this order. The
// header size taken, 0 when more bytes are needed, -1 when nothing is recognised.
GUEST_FUNCTION2(0x00245EE8, 0x178, 0x00248E38, 0x178, func_00245EE8) {
    u32 r = arg<0>(ctx), buffer = arg<1>(ctx), length = arg<2>(ctx);
    call(ctx, func_002459B0, self, r);
    if (ld<u8>(ctx, buffer) == 0x80 && ld<u8>(ctx, buffer + 1) == 0x00)
        return ret(ctx, call(ctx, ADXB_DecodeHeaderAdx, self, r, buffer, length));
    struct Kind {
        GuestFunction test, decode;
    };
    static const Kind kinds[] = {{func_00247048, func_00246DD8}, {func_00247850, func_002472A0},
                                 {func_00244598, func_00244710}, {func_00244E80, func_00244FE8},
                                 {func_00244090, func_00243FE0}};
    for (const Kind& k : kinds) {
        poll(ctx);
        if (call(ctx, k.test, self, buffer) != 0) return ret(ctx, call(ctx, k.decode, self, r, buffer, length));
    }
    ret(ctx, (u32)-1);
}

// An ADX header into the record: the header size, 0 when more bytes are needed, -1 for a
// plug-in encoding without a plug-in.
GUEST_UNLISTED(ADXB_DecodeHeaderAdx) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx), buffer = arg<1>(ctx), length = arg<2>(ctx);
    Frame f(ctx, 0x60);
    u32 size = f.at(0x10), version = f.at(0x14), flags = f.at(0x15), keys = f.at(0x18);
    u32 previous = f.at(0x20), before = f.at(0x24);
    header_taken.set(ctx, r, 1);
    s32 got = (s32)adx_call10(ctx, func_00247C38, self, buffer, length, size, r + 12, r + 13, r + 15, r + 14, r + 20,
                              r + 24, r + 16);
    if (got < 0) return ret(ctx, 0);
    s32 encoding = ld<s8>(ctx, r + 12);
    if (adxb_bad_geometry(ctx, r, encoding >= 5)) return ret(ctx, (u32)-1);
    if (encoding >= 5) {
        if (plugin10.get(ctx, r) == 0) {
            adx_error2(ctx, self, adxb_no_plugin_text, adxb_no_plugin_text2);
            return ret(ctx, (u32)-1);
        }
        sample_bits.set(ctx, r, 8);
        block_size.set(ctx, r, (s8)(channels.get(ctx, r) * 192));
        samples_per_block.set(ctx, r, 96);
        format.set(ctx, r, PLUGIN);
        adxb_clear_loop(ctx, r);
        decoded_total.set(ctx, r, 0);
        if ((s32)call(ctx, func_00247DB8, self, buffer, length, version, flags) < 0) return ret(ctx, 0);
        st<u16>(ctx, keys, 0);
        call(ctx, func_00246318, self, r, (u32)ld<u8>(ctx, version), (u32)ld<u8>(ctx, flags),
             (u32)total_samples.get(ctx, r), keys + 2, keys + 4, keys + 6);
        u32 hook = ld<u32>(ctx, adxb_key_hook);
        if (hook != 0) call_ptr(ctx, hook, self, plugin10.get(ctx, r), keys);
    } else {
        if ((s32)call(ctx, func_00247DB8, self, buffer, length, version, flags) < 0) return ret(ctx, 0);
        call(ctx, func_00246318, self, r, (u32)ld<u8>(ctx, version), (u32)ld<u8>(ctx, flags),
             (u32)total_samples.get(ctx, r), keys, keys + 2, keys + 4);
        call(ctx, func_00259B70, self, block_decoder.get(ctx, r), (u32)ld<u16>(ctx, keys), (u32)ld<u16>(ctx, keys + 2),
             (u32)ld<u16>(ctx, keys + 4));
        if ((s32)call(ctx, func_00247D38, self, buffer, length, r + 28) < 0) return ret(ctx, 0);
        if ((s32)call(ctx, func_00247E30, self, buffer, length, previous, before) < 0) return ret(ctx, 0);
        u32 decoder = block_decoder.get(ctx, r);
        call(ctx, func_00259AF8, self, decoder, (u32)sample_rate.get(ctx, r), (s32)cutoff.get(ctx, r));
        call(ctx, func_00259B20, self, decoder, previous, before);
        adx_call9(ctx, func_00247F68, self, buffer, length, r + 32, r + 36, r + 38, r + 40, r + 44, r + 48, r + 52);
        call(ctx, func_002481C8, self, buffer, length, r + 204, r + AINF_ID, r + 224, r + AINF_PAN);
        format.set(ctx, r, ADX);
    }
    adxb_copy_parameters(ctx, r);
    default_write_pos.set(ctx, r, 0);
    ret(ctx, ld<u16>(ctx, size));
}

GUEST_FUNCTION2(0x00245E40, 0x8, 0x00248D90, 0x8, func_00245E40) { AdxbDecoder::raw_format.set(ctx, arg<0>(ctx), arg<1, s16>(ctx)); }

// Headerless input: 48 kHz stereo 16-bit PCM of the raw kind, without end.
GUEST_FUNCTION2(0x00245E48, 0xA0, 0x00248D98, 0xA0, func_00245E48) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    header_taken.set(ctx, r, 1);
    sample_rate.set(ctx, r, 48000);
    channels.set(ctx, r, 2);
    sample_bits.set(ctx, r, 16);
    total_samples.set(ctx, r, 0x7FFFFFFF);
    block_size.set(ctx, r, 127);
    format.set(ctx, r, raw_format.get(ctx, r));
    samples_per_block.set(ctx, r, 1024);
    adxb_pcm_header_end(ctx, r);
    ret(ctx, 0x7FFFFFFF);
}

// ---- Default call-backs -----------------------------------------------------------------------

// Write area: the next position in the planes, the room to their wrap point and what remains.
GUEST_FUNCTION2(0x00245960, 0x30, 0x002488B0, 0x30, func_00245960) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    s32 pos = default_write_pos.get(ctx, r);
    st<s32>(ctx, arg<1>(ctx), pos);
    st<s32>(ctx, arg<2>(ctx), pcm_length.get(ctx, r) - pos);
    st<s32>(ctx, arg<3>(ctx), total_samples.get(ctx, r) - decoded_total.get(ctx, r));
    ret(ctx, pcm_buffer.get(ctx, r));
}

// Step done: the samples produced count.
GUEST_FUNCTION2(0x00245990, 0x20, 0x002488E0, 0x20, func_00245990) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    s32 samples = arg<2, s32>(ctx);
    default_write_pos.set(ctx, r, default_write_pos.get(ctx, r) + samples);
    decoded_total.set(ctx, r, decoded_total.get(ctx, r) + samples);
}

// ---- Accessors --------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00246060, 0x10, 0x00248FB0, 0x10, func_00246060) {
    AdxbDecoder::area_cb.set(ctx, arg<0>(ctx), arg<1>(ctx));
    AdxbDecoder::area_cb_ctx.set(ctx, arg<0>(ctx), arg<2>(ctx));
}
GUEST_FUNCTION2(0x00246070, 0x10, 0x00248FC0, 0x10, func_00246070) {
    AdxbDecoder::done_cb.set(ctx, arg<0>(ctx), arg<1>(ctx));
    AdxbDecoder::done_cb_ctx.set(ctx, arg<0>(ctx), arg<2>(ctx));
}
GUEST_FUNCTION2(0x00246550, 0x10, 0x002494A0, 0x10, func_00246550) {
    AdxbDecoder::output_cb.set(ctx, arg<0>(ctx), arg<1>(ctx));
    AdxbDecoder::output_cb_ctx.set(ctx, arg<0>(ctx), arg<2>(ctx));
}
GUEST_FUNCTION2(0x00246080, 0x8, 0x00248FD0, 0x8, func_00246080) { ret(ctx, AdxbDecoder::pcm_buffer.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246088, 0x8, 0x00248FD8, 0x8, func_00246088) { ret(ctx, (u32)(s32)AdxbDecoder::format.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246090, 0x8, 0x00248FE0, 0x8, func_00246090) { ret(ctx, (u32)AdxbDecoder::sample_rate.get(ctx, arg<0>(ctx))); }

// Channels: a mono stream with a processor attached comes out as two.
GUEST_FUNCTION2(0x00246098, 0x30, 0x00248FE8, 0x30, func_00246098) {
    u32 r = arg<0>(ctx);
    s32 n = AdxbDecoder::channels.get(ctx, r);
    if (n == 1 && AdxbDecoder::processor.get(ctx, r) != 0) n = 2;
    ret(ctx, (u32)n);
}

GUEST_FUNCTION2(0x002460C8, 0x8, 0x00249018, 0x8, func_002460C8) { ret(ctx, (u32)(s32)AdxbDecoder::sample_bits.get(ctx, arg<0>(ctx))); }

// Bits per sample of the source.
GUEST_FUNCTION2(0x002460D0, 0x60, 0x00249020, 0x60, func_002460D0) {
    using namespace AdxbDecoder;
    u32 r = arg<0>(ctx);
    s16 kind = format.get(ctx, r), subtype = pcm_subtype.get(ctx, r);
    u32 bits = 16;
    if (kind == WAVE && subtype == 2) bits = 4;
    if (kind == CONTAINER) bits = subtype == 2 ? 4 : subtype == 1 ? 8 : 16;
    ret(ctx, bits);
}

GUEST_FUNCTION2(0x00246130, 0x8, 0x00249080, 0x8, func_00246130) { ret(ctx, (u32)AdxbDecoder::samples_per_block.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246138, 0x8, 0x00249088, 0x8, func_00246138) { ret(ctx, (u32)(s32)AdxbDecoder::block_size.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246140, 0x8, 0x00249090, 0x8, func_00246140) { ret(ctx, (u32)AdxbDecoder::total_samples.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246148, 0x8, 0x00249098, 0x8, func_00246148) { ret(ctx, (u32)(s32)AdxbDecoder::cutoff.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246150, 0x8, 0x002490A0, 0x8, func_00246150) { ret(ctx, (u32)AdxbDecoder::loop_head.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246158, 0x8, 0x002490A8, 0x8, func_00246158) { ret(ctx, (u32)(s32)AdxbDecoder::loop_count.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246160, 0x8, 0x002490B0, 0x8, func_00246160) { ret(ctx, (u32)AdxbDecoder::loop_start_sample.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246168, 0x18, 0x002490B8, 0x18, func_00246168) {
    u32 r = arg<0>(ctx);
    ret(ctx, r == 0 ? 0 : (u32)AdxbDecoder::loop_start_byte.get(ctx, r));
}
GUEST_FUNCTION2(0x00246180, 0x8, 0x002490D0, 0x8, func_00246180) { ret(ctx, (u32)AdxbDecoder::loop_end_sample.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246188, 0x8, 0x002490D8, 0x8, func_00246188) { ret(ctx, (u32)AdxbDecoder::loop_end_byte.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246190, 0x8, 0x002490E0, 0x8, func_00246190) { ret(ctx, (u32)AdxbDecoder::ainf_length.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246198, 0x8, 0x002490E8, 0x8, func_00246198) { ret(ctx, (u32)(s32)AdxbDecoder::ainf_volume.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x002461A0, 0x10, 0x002490F0, 0x10, func_002461A0) {
    ret(ctx, (u32)(s32)ld<s16>(ctx, arg<0>(ctx) + AdxbDecoder::AINF_PAN + 2 * arg<1>(ctx)));
}
GUEST_FUNCTION2(0x002461B0, 0x8, 0x00249100, 0x8, func_002461B0) { ret(ctx, arg<0>(ctx) + AdxbDecoder::AINF_ID); }
GUEST_FUNCTION2(0x00246418, 0x8, 0x00249368, 0x8, func_00246418) { ret(ctx, (u32)AdxbDecoder::step_state.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246540, 0x8, 0x00249490, 0x8, func_00246540) { ret(ctx, (u32)AdxbDecoder::step_bytes.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246548, 0x8, 0x00249498, 0x8, func_00246548) { ret(ctx, (u32)AdxbDecoder::step_samples.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00246560, 0x8, 0x002494B0, 0x8, func_00246560) { ret(ctx, AdxbDecoder::block_decoder.get(ctx, arg<0>(ctx))); }

}  // namespace guest
