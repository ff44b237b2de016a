// ADX block decoding: 18-byte channel blocks of a scale word and 32 four-bit codes, expanded with
// the two-tap prediction into 16-bit samples; the mono decoder, the stereo decoders (two planes
// or one down-mixed stream in both) and the prediction coefficients from the cutoff frequency.
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace {
// The channel state a decode carries from block to block.
struct AdxChannel {
    s32 p1, p2;  // previous sample, the one before it
};

// What every block of one decode shares: coefficients, the running key and the code values.
struct AdxBlockParams {
    s32 coef1, coef2;
    u32 key_address;
    u32 multiplier, addend;
    s32 low[16];  // the value of each low nibble, from the guest's table
};

void adx_block_load_table(GuestContext* ctx, AdxBlockParams* p) {
    for (u32 i = 0; i < 16; ++i) {  // no poll: sixteen words into host memory
        p->low[i] = ld<s32>(ctx, adxb_nibble_table + 4 * i);
    }
}

// The scale of a block from its scale word and the running key, which steps on at once.
s32 adx_block_scale(GuestContext* ctx, const AdxBlockParams* p, u32 word) {
    u32 k = ld<u16>(ctx, p->key_address);
    st<u16>(ctx, p->key_address, (u16)((k * p->multiplier + p->addend) & 0x7FFF));
    return (s32)((word ^ k) & 0x1FFF) + 1;
}

// One sample: the prediction (32-bit wrapping sum, arithmetic shift) plus the scaled code.
KV_INLINE s32 adx_block_sample(const AdxBlockParams* p, AdxChannel* c, s32 d, s32 scale) {
    s32 prediction = (s32)((u32)p->coef1 * (u32)c->p1 + (u32)p->coef2 * (u32)c->p2) >> 12;
    s32 s = clamp16((s32)((u32)d * (u32)scale + (u32)prediction));
    c->p2 = c->p1;
    c->p1 = s;
    return s;
}

// The 32 samples of one channel block's codes, high nibble first.
void adx_block_expand(GuestContext* ctx, const AdxBlockParams* p, AdxChannel* c, u32 codes, s32 scale, s16* out) {
    for (u32 j = 0; j < 16; ++j) {
        poll(ctx);
        u8 x = ld<u8>(ctx, codes + j);
        out[2 * j] = (s16)adx_block_sample(p, c, (s32)(s8)x >> 4, scale);
        out[2 * j + 1] = (s16)adx_block_sample(p, c, p->low[x & 15], scale);
    }
}

void adx_block_store(GuestContext* ctx, u32 plane, u32 t, const s16* samples) {
    for (u32 j = 0; j < 32; ++j) {
        poll(ctx);
        st<s16>(ctx, plane + 2 * (t + j), samples[j]);
    }
}

// The stereo decoders' arguments: input, block count, plane 0, history 0, plane 1, history 1,
// coef1, coef2; the running key's address, the multiplier and the addend in the stack slots.
void adx_block_stereo(GuestContext* ctx, bool downmix) {
    u32 input = arg<0>(ctx), plane0 = arg<2>(ctx), hist0 = arg<3>(ctx), plane1 = arg<4>(ctx), hist1 = arg<5>(ctx);
    s32 count = arg<1, s32>(ctx);
    AdxBlockParams p;
    p.coef1 = (s16)arg<6>(ctx);
    p.coef2 = (s16)arg<7>(ctx);
    p.key_address = stack_arg(ctx, 0);
    p.multiplier = (u32)(s32)(s16)stack_arg(ctx, 1);
    p.addend = (u32)(s32)(s16)stack_arg(ctx, 2);
    adx_block_load_table(ctx, &p);
    AdxChannel left{ld<s16>(ctx, hist0), ld<s16>(ctx, hist0 + 2)};
    AdxChannel right{ld<s16>(ctx, hist1), ld<s16>(ctx, hist1 + 2)};
    s32 pairs = div32(count, 2);
    for (s32 i = 0; i < pairs; ++i) {
        poll(ctx);
        u32 pair = input + 36 * (u32)i;
        u32 w0 = be16(ctx, pair);
        if (w0 & 0x8000) return ret(ctx, (u32)(2 * i));
        s32 scale0 = adx_block_scale(ctx, &p, w0);
        u32 w1 = be16(ctx, pair + 18);
        if (w1 & 0x8000) return ret(ctx, (u32)(2 * i));
        s32 scale1 = adx_block_scale(ctx, &p, w1);
        s16 l[32], r[32];
        for (u32 j = 0; j < 16; ++j) {
            poll(ctx);
            u8 x0 = ld<u8>(ctx, pair + 2 + j), x1 = ld<u8>(ctx, pair + 20 + j);
            l[2 * j] = (s16)adx_block_sample(&p, &left, (s32)(s8)x0 >> 4, scale0);
            r[2 * j] = (s16)adx_block_sample(&p, &right, (s32)(s8)x1 >> 4, scale1);
            l[2 * j + 1] = (s16)adx_block_sample(&p, &left, p.low[x0 & 15], scale0);
            r[2 * j + 1] = (s16)adx_block_sample(&p, &right, p.low[x1 & 15], scale1);
        }
        u32 t = 32 * (u32)i;
        if (downmix) {
            for (u32 j = 0; j < 32; ++j) {
                poll(ctx);
                l[j] = r[j] = (s16)clamp16(div32((l[j] + r[j]) * 7, 10));
            }
        }
        adx_block_store(ctx, plane0, t, l);
        adx_block_store(ctx, plane1, t, r);
    }
    st<s16>(ctx, hist0, (s16)left.p1);
    st<s16>(ctx, hist0 + 2, (s16)left.p2);
    st<s16>(ctx, hist1, (s16)right.p1);
    st<s16>(ctx, hist1 + 2, (s16)right.p2);
    ret(ctx, (u32)count);
}
}  // namespace

// Mono decoder (input, blocks, output, history, coef1, coef2, running key address, multiplier;
// the addend in the stack slot): the number of blocks decoded before an end-of-data block.
GUEST_FUNCTION2(0x002484A0, 0x1E0, 0x0024B3F0, 0x1E0, func_002484A0) {
    u32 input = arg<0>(ctx), output = arg<2>(ctx), history = arg<3>(ctx);
    s32 blocks = arg<1, s32>(ctx);
    AdxBlockParams p;
    p.coef1 = (s16)arg<4>(ctx);
    p.coef2 = (s16)arg<5>(ctx);
    p.key_address = arg<6>(ctx);
    p.multiplier = (u32)(s32)(s16)arg<7>(ctx);
    p.addend = stack_arg(ctx, 0) & 0xFFFF;
    adx_block_load_table(ctx, &p);
    AdxChannel c{ld<s16>(ctx, history), ld<s16>(ctx, history + 2)};
    for (s32 b = 0; b < blocks; ++b) {
        poll(ctx);
        u32 word = be16(ctx, input);
        if (word & 0x8000) return ret(ctx, (u32)b);
        s32 scale = adx_block_scale(ctx, &p, word);
        s16 samples[32];
        adx_block_expand(ctx, &p, &c, input + 2, scale, samples);
        adx_block_store(ctx, output, 32 * (u32)b, samples);
        input += 18;
    }
    st<s16>(ctx, history, (s16)c.p1);
    st<s16>(ctx, history + 2, (s16)c.p2);
    ret(ctx, (u32)blocks);
}

// Stereo entry: the coefficients, multiplier and addend sign-extended, then the down-mix when
// the switch word is set, else the two planes.
GUEST_FUNCTION2(0x00248D90, 0x70, 0x0024BCE0, 0x70, func_00248D90) {
    GuestFunction decoder = ld<u32>(ctx, adxb_downmix) != 0 ? func_00248680 : func_00248A48;
    ret(ctx, adx_call11(ctx, decoder, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx),
                        arg<5>(ctx), (u32)(s32)(s16)arg<6>(ctx), (u32)(s32)(s16)arg<7>(ctx), stack_arg(ctx, 0),
                        (u32)(s32)(s16)stack_arg(ctx, 1), (u32)(s32)(s16)stack_arg(ctx, 2)));
}

GUEST_FUNCTION2(0x00248A48, 0x348, 0x0024B998, 0x348, func_00248A48) { adx_block_stereo(ctx, false); }
GUEST_FUNCTION2(0x00248680, 0x3C8, 0x0024B5D0, 0x3C8, func_00248680) { adx_block_stereo(ctx, true); }

// Prediction coefficients from the cutoff frequency and the sample rate, in the guest's single
// precision: coef1 = 2r, coef2 = -r^2 in 4.12 fixed point.
GUEST_FUNCTION2(0x002479B0, 0x160, 0x0024A900, 0x160, func_002479B0) {
    s32 cutoff = arg<0, s32>(ctx), rate = arg<1, s32>(ctx);
    u32 coef1 = arg<2>(ctx), coef2 = arg<3>(ctx);
    f32 x = fdiv(fmul(cvt_s_w(cutoff), 6.283185f), cvt_s_w(rate));
    call(ctx, cosf, self, x);
    f32 z = ret_f_of(ctx);
    f32 root2 = fsqrt(2.0f);
    f32 a = fsub(root2, z), b = fsub(root2, 1.0f);
    f32 r = fdiv(fsub(a, fsqrt(fmul(fadd(a, b), fsub(a, b)))), b);
    st<s16>(ctx, coef1, (s16)cvt_w_s(fmul(fadd(r, r), 4096.0f)));
    st<s16>(ctx, coef2, (s16)cvt_w_s(fmul(fmul(fneg(r), r), 4096.0f)));
}

}  // namespace guest
