// The ADXB decoder record: the per-stream decoder state, 260 bytes, sixteen in one table
// (guest/cri_adx).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AdxbDecoder {
constexpr u32 SIZE = 260;
constexpr u32 COUNT = 16;
constexpr Field<s16, 0> used;
constexpr Field<s16, 2> header_taken;
// A start counts only from IDLE, and a finished step holds at STEP_DONE until it is acknowledged
// or the record is reset.
constexpr Field<s32, 4> step_state;
constexpr Field<u32, 8> block_decoder;
// The PCM header decoders pass this field and those up to total_samples to the parsers by literal
// offset, so moving one breaks them.
constexpr Field<u8, 12> encoding_type;
constexpr Field<s8, 13> sample_bits;
constexpr Field<s8, 14> channels;
constexpr Field<s8, 15> block_size;
constexpr Field<s32, 16> samples_per_block;
constexpr Field<s32, 20> sample_rate;
constexpr Field<s32, 24> total_samples;
constexpr Field<s16, 28> cutoff;
constexpr Field<s32, 32> loop_head;
constexpr Field<s16, 36> loop_count;
constexpr Field<s16, 38> loop_type;
constexpr Field<s32, 40> loop_start_sample;
constexpr Field<s32, 44> loop_start_byte;
constexpr Field<s32, 48> loop_end_sample;
constexpr Field<s32, 52> loop_end_byte;
constexpr Field<s32, 56> out_channels;
constexpr Field<u32, 60> pcm_buffer;
// Counted in samples per plane, not bytes. An ADX block may run past it: with length 100, position
// 90 and 32 samples a block, 22 samples spill over and are copied to the start, so the planes need
// spare space behind the wrap point.
constexpr Field<s32, 64> pcm_length;
constexpr Field<s32, 68> plane_stride;
constexpr Field<u32, 72> input;
// ADX blocks counted over all channels, sample frames for other kinds; 0 when the divisor is not
// positive.
constexpr Field<s32, 76> input_units;
constexpr Field<s32, 80> p_channels;
constexpr Field<s32, 84> p_block_size;
constexpr Field<s32, 88> p_samples_per_block;
constexpr Field<u32, 92> p_pcm_buffer;
constexpr Field<s32, 96> p_pcm_length;
constexpr Field<s32, 100> p_plane_stride;
constexpr Field<s32, 104> write_pos;
constexpr Field<s32, 108> room;
// Trims the last ADX block: with 40 left and 32 samples a block, two blocks give 64 and 24 are
// dropped.
constexpr Field<s32, 112> remaining;
constexpr Field<s32, 116> cleared_116;
constexpr Field<u32, 120> area_cb;
constexpr Field<u32, 124> area_cb_ctx;
constexpr Field<u32, 128> done_cb;
constexpr Field<u32, 132> done_cb_ctx;
constexpr Field<s32, 136> decoded_total;
constexpr Field<s32, 140> default_write_pos;
constexpr Field<s32, 144> step_samples;
constexpr Field<s32, 148> step_bytes;
constexpr Field<s16, 152> format;
constexpr Field<s16, 154> raw_format;
constexpr Field<s16, 156> pcm_subtype;
constexpr Field<u16, 160> key_start;
constexpr Field<u16, 162> key_multiplier;
constexpr Field<u16, 164> key_addend;
constexpr u32 SAVED_KEY = 166;       // u16 x 3
constexpr u32 SAVED_PREVIOUS = 172;  // s16 x 2
constexpr u32 SAVED_EARLIER = 176;   // s16 x 2
constexpr Field<u32, 180> plugin10;
constexpr Field<s32, 184> plugin10_samples;
constexpr Field<s32, 188> plugin10_blocks;
constexpr Field<u32, 192> plugin15;
constexpr Field<s32, 196> plugin15_samples;
constexpr Field<s32, 200> plugin15_blocks;
constexpr Field<s32, 204> ainf_length;
constexpr u32 AINF_ID = 208;  // u8 x 16
constexpr Field<s16, 224> ainf_volume;
constexpr u32 AINF_PAN = 226;  // s16 x 2
// When nonzero, mono ADX also gets plane 1, and both planes are wrapped.
constexpr Field<u32, 232> processor;    // the attached surround panner's state, 0 = none
constexpr Field<s32, 236> processor_x;  // the position last given
constexpr Field<s32, 240> processor_y;
// Keeps repeated passes from reporting the same input bytes twice; new input sets it back to 0.
constexpr Field<s32, 244> notified_bytes;
constexpr Field<s32, 248> cleared_248;
constexpr Field<u32, 252> output_cb;
constexpr Field<u32, 256> output_cb_ctx;
// Decoding kinds (+152).
enum Format : s16 { ADX = 0, WAVE = 1, CONTAINER = 2, AIFF = 3, AU = 4, PLUGIN = 10, AC3 = 15 };
// Step states (+4).
enum StepState : s32 { IDLE = 0, STARTED = 1, DECODING = 2, STEP_DONE = 3 };
}  // namespace AdxbDecoder

}  // namespace guest
