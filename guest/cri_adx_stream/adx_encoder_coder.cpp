// The ADX encoder's coding of one block: the predictor records and coder states of a channel,
// the residuals, the block's scale and factor, the 4-bit codes through the reconstruction a
// decoder will make, and their packing. The double steps use the guest's soft-float routines.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
constexpr DataAddr coder_predictors = 0x003F8830;
constexpr DataAddr coder_states = 0x003F88F0;
constexpr DataAddr coder_max_scale = 0x003F7068;
constexpr DataAddr coder_silent_factor = 0x004AAFC8;  // f64
constexpr DataAddr coder_numerator = 0x004AAFD0;      // f64
constexpr u32 coder_block = 32;  // samples a coder state and the encoder's block arrays hold

// A block size beyond the arrays' 32 samples is bounded to them (logged once).
s32 coder_samples(s32 n) {
    if (n <= (s32)coder_block) return n;
    static bool logged = false;
    if (!logged) {
        logged = true;
        log_line("cri", "ADX encoder: blocks of %d samples are cut to %u", n, coder_block);
    }
    return (s32)coder_block;
}

// e x factor in doubles, truncated to an integer and clamped to 16 bits.
s32 coder_times_factor(GuestContext* ctx, s32 e, u64 factor, u32 ra) {
    call(ctx, __floatsidf, ra, e);
    call(ctx, __muldf3, ra, ret64_of(ctx), factor);
    return clamp16((s32)call(ctx, __fixdfsi, ra, ret64_of(ctx)));
}

// The code of a mapped error: rounded to the nearest multiple of 4681, within -8..7.
s32 coder_code(s32 q) {
    s32 k = q >= 0 ? (q + 2340) / 4681 : (q - 2340) / 4681;
    return k < -8 ? -8 : k > 7 ? 7 : k;
}
}  // namespace

// ---- Predictor records ------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00250BA8, 0x28, 0x00253AF8, 0x28, func_00250BA8) {
    call(ctx, memset, self, (u32)coder_predictors, 0u, AdxPredictor::SIZE * AdxPredictor::COUNT);
}

// The first record whose used byte is 0; it is not marked.
GUEST_FUNCTION2(0x00250BD0, 0x60, 0x00253B20, 0x60, func_00250BD0) {
    ret(ctx, adx_free_record(ctx, AdxPredictor::used, coder_predictors, AdxPredictor::COUNT, AdxPredictor::SIZE));
}

GUEST_FUNCTION2(0x00250C30, 0x38, 0x00253B80, 0x38, func_00250C30) {
    if (u32 p = arg<0>(ctx)) call(ctx, memset, self, p, 0u, AdxPredictor::SIZE);
}

GUEST_FUNCTION2(0x00250C68, 0x10, 0x00253BB8, 0x10, func_00250C68) {
    AdxPredictor::coef1.set(ctx, arg<0>(ctx), (s16)arg<1>(ctx));
    AdxPredictor::coef2.set(ctx, arg<0>(ctx), (s16)arg<2>(ctx));
}
GUEST_FUNCTION2(0x00250C78, 0x10, 0x00253BC8, 0x10, func_00250C78) {
    AdxPredictor::hist1.set(ctx, arg<0>(ctx), (s16)arg<1>(ctx));
    AdxPredictor::hist2.set(ctx, arg<0>(ctx), (s16)arg<2>(ctx));
}
GUEST_FUNCTION2(0x00250C88, 0x18, 0x00253BD8, 0x18, func_00250C88) {
    st<s16>(ctx, arg<1>(ctx), AdxPredictor::hist1.get(ctx, arg<0>(ctx)));
    st<s16>(ctx, arg<2>(ctx), AdxPredictor::hist2.get(ctx, arg<0>(ctx)));
}

// Reconstruct (record, x): x plus the prediction of the summed products, clamped; the history moves.
GUEST_FUNCTION2(0x00250CA0, 0x78, 0x00253BF0, 0x78, func_00250CA0) {
    using namespace AdxPredictor;
    u32 p = arg<0>(ctx);
    s32 x = (s16)arg<1>(ctx);
    if (p == 0) return ret(ctx, (u32)x);
    s32 h1 = hist1.get(ctx, p), h2 = hist2.get(ctx, p);
    s32 prediction = (s32)((u32)coef1.get(ctx, p) * (u32)h1 + (u32)coef2.get(ctx, p) * (u32)h2) >> 12;
    s32 s = clamp16(x + prediction);
    hist2.set(ctx, p, (s16)h1);
    hist1.set(ctx, p, (s16)s);
    ret(ctx, (u32)s);
}

// ---- Coder states -----------------------------------------------------------------------------------

// Create (block samples): a coder state with the first predictor record, or 0.
GUEST_FUNCTION2(0x00250D18, 0xA0, 0x00253C68, 0xA0, func_00250D18) {
    using namespace AdxCoderState;
    s32 n = arg<0, s32>(ctx);
    u32 p = call(ctx, func_00250BD0, self);
    if (p == 0) return ret(ctx, 0);
    u32 st_address = adx_free_record(ctx, used, coder_states, COUNT, SIZE);
    if (st_address == 0) return ret(ctx, 0);
    block_samples.set(ctx, st_address, n);
    predictor.set(ctx, st_address, p);
    used.set(ctx, st_address, 1);
    ret(ctx, st_address);
}

GUEST_FUNCTION2(0x00250DB8, 0x38, 0x00253D08, 0x38, func_00250DB8) {
    if (u32 st_address = arg<0>(ctx)) call(ctx, memset, self, st_address, 0u, AdxCoderState::SIZE);
}

GUEST_FUNCTION2(0x00250DF0, 0x10, 0x00253D40, 0x10, func_00250DF0) {
    AdxCoderState::coef1.set(ctx, arg<0>(ctx), (s16)arg<1>(ctx));
    AdxCoderState::coef2.set(ctx, arg<0>(ctx), (s16)arg<2>(ctx));
}
GUEST_FUNCTION2(0x00250E58, 0x10, 0x00253DA8, 0x10, func_00250E58) {
    AdxCoderState::hist1.set(ctx, arg<0>(ctx), (s16)arg<1>(ctx));
    AdxCoderState::hist2.set(ctx, arg<0>(ctx), (s16)arg<2>(ctx));
}

// Set-up (state, cutoff, rate): the coefficients into the state and its predictor record.
GUEST_FUNCTION2(0x00250E00, 0x58, 0x00253D50, 0x58, func_00250E00) {
    u32 state = arg<0>(ctx);
    s32 cutoff = (s16)arg<1>(ctx), rate = arg<2, s32>(ctx);
    Frame f(ctx, 0x10);
    call(ctx, func_002479B0, self, (u32)cutoff, (u32)rate, f.at(0), f.at(2));
    s32 c1 = ld<s16>(ctx, f.at(0)), c2 = ld<s16>(ctx, f.at(2));
    call(ctx, func_00250DF0, self, state, (u32)c1, (u32)c2);
    call(ctx, func_00250C68, self, AdxCoderState::predictor.get(ctx, state), (u32)c1, (u32)c2);
}

// Residual (state, i, x): the error of sample i against the prediction of the input history
// (each product shifted on its own); the first sample clears the block; the peak follows.
GUEST_FUNCTION2(0x00250E68, 0xE8, 0x00253DB8, 0xE8, func_00250E68) {
    using namespace AdxCoderState;
    u32 state = arg<0>(ctx);
    s32 i = arg<1, s32>(ctx), x = (s16)arg<2>(ctx);
    if (i == 0) {
        s32 n = coder_samples(block_samples.get(ctx, state));
        for (s32 j = 0; j < n; ++j) {
            poll(ctx);
            st<s16>(ctx, state + RESIDUAL + 2 * (u32)j, 0);
        }
        peak.set(ctx, state, 0);
    }
    s32 h1 = hist1.get(ctx, state), h2 = hist2.get(ctx, state);
    s32 e = clamp16(x - ((h1 * coef1.get(ctx, state)) >> 12) - ((h2 * coef2.get(ctx, state)) >> 12));
    if ((u32)i < coder_block) st<s16>(ctx, state + RESIDUAL + 2 * (u32)i, (s16)e);
    s32 magnitude = e < 0 ? -e : e;
    if (magnitude > peak.get(ctx, state)) peak.set(ctx, state, magnitude);
    hist2.set(ctx, state, (s16)h1);
    hist1.set(ctx, state, (s16)x);
}

// Scale and factor of the block from its peak.
GUEST_FUNCTION2(0x00250F50, 0x98, 0x00253EA0, 0x98, func_00250F50) {
    using namespace AdxCoderState;
    u32 state = arg<0>(ctx);
    s32 p = peak.get(ctx, state);
    s32 s = div32(p - 1, 7) + 1;
    s32 most = ld<s32>(ctx, coder_max_scale);
    if (s > most) s = most;
    if (s < 1) s = 1;
    scale.set(ctx, state, (u16)s);
    if (p == 0) {
        factor.set(ctx, state, ld<u64>(ctx, coder_silent_factor));
    } else {
        call(ctx, __floatsidf, self, p);
        call(ctx, __divdf3, self, ld<u64>(ctx, coder_numerator), ret64_of(ctx));
        factor.set(ctx, state, ret64_of(ctx));
    }
}

GUEST_FUNCTION2(0x00250FE8, 0x20, 0x00253F38, 0x20, func_00250FE8) {
    u32 state = arg<0>(ctx);
    ret(ctx, state == 0 ? 0 : (u32)(s32)ld<s16>(ctx, state + AdxCoderState::RESIDUAL + 2 * arg<1>(ctx)));
}
GUEST_FUNCTION2(0x00251008, 0x18, 0x00253F58, 0x18, func_00251008) {
    u32 state = arg<0>(ctx);
    ret(ctx, state == 0 ? 0 : (u32)(s32)ld<s8>(ctx, state + AdxCoderState::CODE + arg<1>(ctx)));
}
GUEST_FUNCTION2(0x00251020, 0x10, 0x00253F70, 0x10, func_00251020) {
    u32 i = arg<1>(ctx);
    if (i < coder_block) st<u8>(ctx, arg<0>(ctx) + AdxCoderState::CODE + i, (u8)arg<2>(ctx));
}

// ---- Block encoding ---------------------------------------------------------------------------------

// One block of a channel (encoder, channel): a first pass fixes the scale; the codes come from a
// second pass whose prediction follows the decoder's reconstruction.
GUEST_FUNCTION2(0x002511A0, 0x260, 0x002540F0, 0x260, func_002511A0) {
    using namespace AdxEncoder;
    u32 enc = arg<0>(ctx), c = arg<1>(ctx);
    u32 state = AdxEncoder::coder(ctx, enc, c);
    u32 p = AdxCoderState::predictor.get(ctx, state);
    u32 h1 = (u32)(s32)ld<s16>(ctx, enc + HISTORY_PREVIOUS + 2 * c), h2 = (u32)(s32)ld<s16>(ctx, enc + HISTORY_BEFORE + 2 * c);
    u32 input = enc + BLOCK_INPUT + 64 * c;
    s32 n = coder_samples(block_samples.get(ctx, enc));
    call(ctx, func_00250E58, self, state, h1, h2);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        call(ctx, func_00250E68, self, state, (u32)i, (u32)(s32)ld<s16>(ctx, input + 2 * (u32)i));
    }
    call(ctx, func_00250F50, self, state);
    call(ctx, func_00250C78, self, p, h1, h2);
    u64 factor = AdxCoderState::factor.get(ctx, state);
    s32 scale = AdxCoderState::scale.get(ctx, state);
    Frame f(ctx, 0x10);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        call(ctx, func_00250C88, self, p, f.at(0), f.at(2));
        call(ctx, func_00250E58, self, state, (u32)(s32)ld<s16>(ctx, f.at(0)), (u32)(s32)ld<s16>(ctx, f.at(2)));
        call(ctx, func_00250E68, self, state, (u32)i, (u32)(s32)ld<s16>(ctx, input + 2 * (u32)i));
        s32 e = (s32)call(ctx, func_00250FE8, self, state, (u32)i);
        s32 k = coder_code(coder_times_factor(ctx, e, factor, self));
        call(ctx, func_00251020, self, state, (u32)i, (u32)k);
        call(ctx, func_00250CA0, self, p, (u32)clamp16(k * scale));
    }
    ret(ctx, 0);
}

// Quantise and pack (encoder, channel): the errors, their mapping to the 16-bit range and back,
// and the codes packed two to a byte, the earlier sample in the high half.
GUEST_FUNCTION2(0x00251400, 0x288, 0x00254350, 0x288, func_00251400) {
    using namespace AdxEncoder;
    u32 enc = arg<0>(ctx), c = arg<1>(ctx);
    u32 state = AdxEncoder::coder(ctx, enc, c);
    s32 bits = sample_bits.get(ctx, enc);
    s32 per_byte = div32(8, bits);
    u64 factor = AdxCoderState::factor.get(ctx, state);
    s32 scale = AdxCoderState::scale.get(ctx, state);
    s32 n = coder_samples(block_samples.get(ctx, enc));
    u32 packed = enc + PACKED + 16 * c;
    s32 b = -1, p = 0;
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 at = 64 * c + 2 * (u32)i;
        s32 e = (s32)call(ctx, func_00250FE8, self, state, (u32)i);
        st<s16>(ctx, enc + ERRORS + at, (s16)e);
        s32 q = coder_times_factor(ctx, e, factor, self);
        st<s16>(ctx, enc + MAPPED + at, (s16)q);
        s32 k = coder_code(q);
        st<s16>(ctx, enc + MAPPED_BACK + at, (s16)coder_times_factor(ctx, k * scale, factor, self));
        if (rem32(i, per_byte) == 0) {
            ++b;
            p = 1;
            if ((u32)b < 16) st<u8>(ctx, packed + (u32)b, 0);
        }
        if ((u32)b < 16) {
            u32 mask = bits >= 32 ? ~0u : (1u << bits) - 1;
            u32 shift = (u32)((per_byte - p) * bits);
            st<u8>(ctx, packed + (u32)b, (u8)(ld<u8>(ctx, packed + (u32)b) | (((u32)k & mask) << shift)));
        }
        ++p;
    }
}

}  // namespace guest
