// Host references for the ADX tests: the ADX block decode as the description gives it, random
// code blocks, a test signal and its comparison, and the byte forms the encoder takes and writes.
#pragma once
#include <cstddef>
#include <vector>

#include "runtime/types.h"

namespace adx_test {

// Reference decode of ADX blocks by the description, for comparisons: one channel's blocks,
// `stride` bytes apart, from the history *p1, *p2 (updated).
std::vector<s16> reference_decode(const u8* blocks, u32 count, u32 stride, s32 coef1, s32 coef2,
                                  const s32 low[16], s32* p1, s32* p2);
// Random code blocks (scale words without the end bit).
std::vector<u8> random_blocks(u32 count, u32 seed);

// A tone at 44100 Hz with a little noise, the kind of signal ADX codes well.
std::vector<s16> tone(u32 n, double hz, double amplitude, u32 seed);
// Signal-to-noise ratio in dB of got[from, from + n) against want[0, n).
double snr_db(const std::vector<s16>& want, const std::vector<s16>& got, size_t from, size_t n);
// 16-bit samples as little-endian bytes.
std::vector<u8> le_samples(const std::vector<s16>& s);
// The bits of a double.
u64 bits_of(double d);

}  // namespace adx_test
