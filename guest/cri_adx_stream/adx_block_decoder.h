// The ADX block decoder record (60 bytes, sixteen in one table), through which the ADXB decoder
// records expand their blocks (guest/cri_adx_stream).
#pragma once
#include "runtime/guest.h"

namespace guest {

// One pending block expansion and the prediction state between calls; 16 in one table.
namespace AdxBlockDecoder {
constexpr u32 size = 60, count = 16;
constexpr Field<u32, 0> in_use;
constexpr Field<s32, 4> index;
constexpr Field<u32, 8> word8;
constexpr Field<s32, 12> state;  // 0 idle, 1 requested, 2 running, 3 done
constexpr Field<s32, 16> result;
constexpr Field<s32, 20> kind;   // 1 one channel, else two
constexpr Field<u32, 24> input;
constexpr Field<s32, 28> blocks;
constexpr Field<u32, 32> output0;
constexpr Field<u32, 36> output1;
constexpr u32 history0 = 40, history1 = 44;  // two s16 each
constexpr Field<s16, 48> coef1;
constexpr Field<s16, 50> coef2;
constexpr u32 keys = 52;  // three s16
}  // namespace AdxBlockDecoder

}  // namespace guest
