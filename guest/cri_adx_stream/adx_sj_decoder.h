// The ADX stream-joint decoder (168 bytes, sixteen in one table): an input Sj buffer of a
// compressed stream to one PCM Sj buffer per channel (guest/cri_adx_stream).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AdxSjDecoder {
constexpr u32 SIZE = 168;
constexpr u32 COUNT = 16;
constexpr Field<u8, 0> used;
constexpr Field<s8, 1> state;
constexpr Field<u8, 2> channels;
constexpr Field<u8, 3> end_on_empty;
constexpr Field<u32, 4> adxb;
constexpr Field<u32, 8> input_sj;
constexpr u32 OUTPUT_SJ = 12;  // u32 x 2
constexpr u32 IN_CHUNK = 20;   // SjChunk
constexpr u32 OUT_CHUNK = 28;  // SjChunk x 2
constexpr Field<s32, 44> decoded_samples;
constexpr Field<s32, 48> consumed_bytes;
constexpr Field<s32, 52> total_count;
constexpr Field<s32, 56> max_run;
constexpr Field<s32, 60> end_position;
constexpr Field<s32, 64> end_count;
constexpr Field<s32, 68> end_bytes;
constexpr Field<u32, 72> end_cb;
constexpr Field<u32, 76> end_cb_arg;
constexpr Field<u32, 80> data_cb;
constexpr Field<u32, 84> data_cb_arg;
constexpr u32 HEADER_COPY = 88;  // u8 x 64
constexpr Field<s32, 152> header_length;
constexpr Field<s32, 156> skip_padding;
constexpr Field<s32, 160> silence_pending;
constexpr Field<s32, 164> discard_pending;
enum State : s8 { STOPPED = 0, HEADER = 1, DECODING = 2, ENDED = 3, HEADER_ERROR = 4 };
}  // namespace AdxSjDecoder

}  // namespace guest
