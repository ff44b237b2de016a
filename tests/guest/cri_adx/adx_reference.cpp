/*
 * Does on the host, without a guest context, the arithmetic that ADX test results are compared
 * with. The two generators step the same linear congruential sequence from a seed, so a seed
 * repeats its data exactly. No state is shared: decode history travels through the caller's
 * pointers, which lets a stream be decoded in pieces.
 */
#include "tests/guest/cri_adx/adx_reference.h"

#include <cmath>
#include <cstring>

namespace adx_test {

std::vector<s16> reference_decode(const u8* blocks, u32 count, u32 stride, s32 coef1, s32 coef2, const s32 low[16],
                                  s32* p1, s32* p2) {
    std::vector<s16> out;
    for (u32 b = 0; b < count; ++b) {
        const u8* block = blocks + b * stride;
        u32 w = (u32)block[0] << 8 | block[1];
        // The end bit stops the decode before the block adds samples or touches the history.
        if (w & 0x8000) break;
        s32 scale = (s32)(w & 0x1FFF) + 1;
        for (u32 j = 0; j < 16; ++j) {
            for (int half = 0; half < 2; ++half) {
                // The high nibble comes first: byte 0xF3 gives -1 by the arithmetic shift, then
                // low[3].
                s32 d = half == 0 ? (s32)(s8)block[2 + j] >> 4 : low[block[2 + j] & 15];
                // The unsigned products wrap instead of overflowing; the coefficients are in units
                // of 1/4096, hence the shift by 12.
                s32 p = (s32)((u32)coef1 * (u32)*p1 + (u32)coef2 * (u32)*p2) >> 12;
                s32 s = d * scale + p;
                // Clamping precedes the history update, so later predictions build on the clipped
                // value.
                s = s > 32767 ? 32767 : s < -32768 ? -32768 : s;
                *p2 = *p1;
                *p1 = s;
                out.push_back((s16)s);
            }
        }
    }
    return out;
}

std::vector<u8> random_blocks(u32 count, u32 seed) {
    std::vector<u8> out;
    u32 x = seed * 2654435761u + 1;
    for (u32 b = 0; b < count; ++b) {
        for (u32 i = 0; i < 18; ++i) {
            x = x * 1103515245u + 12345u;
            u8 v = (u8)(x >> 16);
            if (i == 0) v &= 0x03;  // small scales, no end bit
            out.push_back(v);
        }
    }
    return out;
}

std::vector<s16> tone(u32 n, double hz, double amplitude, u32 seed) {
    std::vector<s16> s(n);
    u32 x = seed;
    for (u32 i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Noise spans -1024 to 1022 and the sum is not clamped, so an amplitude up to 31744 still
        // fits 16 bits.
        double noise = ((double)((x >> 16) & 0x3FF) - 512.0) * 2.0;
        s[i] = (s16)std::lround(amplitude * std::sin(2.0 * M_PI * hz * i / 44100.0) + noise);
    }
    return s;
}

double snr_db(const std::vector<s16>& want, const std::vector<s16>& got, size_t from, size_t n) {
    double signal = 0, error = 0;
    for (size_t i = 0; i < n; ++i) {
        double d = (double)want[i] - got[from + i];
        signal += (double)want[i] * want[i];
        error += d * d;
    }
    // The floor of 1e-9 keeps identical signals from dividing by zero.
    return 10.0 * std::log10(signal / (error > 0 ? error : 1e-9));
}

std::vector<u8> le_samples(const std::vector<s16>& s) {
    std::vector<u8> b;
    for (s16 v : s) {
        b.push_back((u8)v);
        b.push_back((u8)((u16)v >> 8));
    }
    return b;
}

u64 bits_of(double d) {
    u64 b;
    std::memcpy(&b, &d, 8);
    return b;
}

}  // namespace adx_test
