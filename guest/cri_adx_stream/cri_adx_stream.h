// CRI's ADX library, its stream half: the stream-joint decoder, the stream file layer, the ADXT
// playback handles and the ADX encoder. This header holds the records and declarations its
// files share with each other and with the core half (guest/cri_adx).
#pragma once
#include "guest/cri_adx/cri_adx.h"
#include "guest/cri_adx_stream/adx_block_decoder.h"
#include "guest/cri_adx_stream/adx_sj_decoder.h"
#include "guest/cri_adx_stream/adxt_handle.h"

namespace guest {

// ---- Records -------------------------------------------------------------------------------------
// The stream-joint decoder, the playback handle and the block decoder record have headers of their
// own, which areas that use a few of their fields include.

// The stream file layer's handle: a sector range of one file read into an Sj buffer.
namespace AdxStreamHandle {
constexpr u32 SIZE = 96;
constexpr u32 COUNT = 40;
constexpr Field<u8, 0> used;
constexpr Field<s8, 1> status;
constexpr Field<s8, 2> read_busy;
constexpr Field<s8, 3> retry_count;
constexpr Field<u32, 4> sj;
constexpr Field<u32, 8> file;
constexpr Field<s32, 12> start_sector;
constexpr Field<s32, 16> length_bytes;
constexpr Field<s32, 20> length_sectors;
constexpr Field<s32, 24> request_bytes;
constexpr Field<s32, 28> reload_bytes;
constexpr Field<s32, 32> request_sectors;
constexpr u32 CHUNK = 36;  // SjChunk
constexpr Field<s32, 44> max_read_sectors;
constexpr Field<s32, 48> end_position;
constexpr Field<s32, 52> bytes_read;
constexpr Field<u32, 56> end_callback;
constexpr Field<u32, 60> end_callback_arg;
constexpr Field<s32, 64> buffer_bytes;
constexpr Field<s8, 68> pause;
constexpr Field<s8, 69> open_request;
constexpr Field<s8, 70> close_request;
constexpr Field<s8, 71> started;
constexpr Field<s8, 72> stop_pending;
constexpr Field<s8, 73> file_open;
constexpr Field<s8, 74> playback_kind;
constexpr Field<u32, 80> file_name;
constexpr Field<u32, 84> file_dir;
constexpr Field<s32, 88> position;
constexpr Field<s32, 92> read_limit_sectors;
enum Status : s8 { STOPPED = 1, READING = 2, END = 3, FAILED = 4 };
constexpr s32 WHOLE_FILE_BYTES = 0x7FFFF800;
constexpr s32 NO_LIMIT = 0xFFFFF;
}  // namespace AdxStreamHandle



// The ADX encoder: 8 records of 760 bytes.
namespace AdxEncoder {
constexpr u32 SIZE = 760;
constexpr u32 COUNT = 8;
constexpr Field<u8, 0> used;
constexpr Field<s8, 1> state;
constexpr Field<u8, 2> channel_count;
constexpr Field<s8, 3> end_flag;
constexpr u32 INPUT_SJ = 4;  // u32 x 2
constexpr Field<u32, 12> output_sj;
constexpr Field<s32, 40> word_40;
constexpr Field<s32, 44> bytes_written;
constexpr Field<s32, 48> samples_done;
constexpr Field<s32, 52> word_52;
constexpr Field<s32, 56> word_56;
constexpr Field<s32, 60> sample_limit;
constexpr Field<s32, 64> word_64;
constexpr Field<s32, 68> block_samples;
constexpr Field<s32, 72> header_offset;
constexpr Field<s32, 76> encoding_type;
constexpr Field<s32, 80> block_bytes;
constexpr Field<s32, 84> sample_bits;
constexpr Field<s32, 88> channels;
constexpr Field<s32, 92> sample_rate;
constexpr Field<s32, 96> total_samples;
constexpr Field<s32, 100> cutoff;
constexpr Field<s32, 104> lead_in_samples;
constexpr Field<s32, 108> loop_count;
constexpr u32 LOOP_WORDS = 112;  // s32 x 4, each loop entry's positions
constexpr u32 CODER = 128;       // u32 x 2
constexpr u32 HISTORY_PREVIOUS = 136;  // s16 x 2
constexpr u32 HISTORY_BEFORE = 140;    // s16 x 2
constexpr u32 BLOCK_INPUT = 144;       // s16 x 32 per channel, 64 bytes apart
constexpr u32 ERRORS = 272;
constexpr u32 MAPPED = 400;
constexpr u32 MAPPED_BACK = 528;
constexpr u32 SCALE = 656;    // u16 per channel
constexpr u32 FACTOR = 664;   // f64 per channel
constexpr u32 PACKED = 680;   // u8 x 16 per channel
constexpr u32 FIRST_SAMPLE = 712;  // s16 x 2
constexpr u32 FIRST_AGAIN = 716;   // s16 x 2
constexpr Field<u16, 720> key_value;
constexpr Field<u16, 722> key_multiplier;
constexpr Field<u16, 724> key_addend;
constexpr Field<u8, 726> extension_flag;
constexpr u32 EXTENSION_NAME = 727;  // 16 bytes
constexpr Field<s16, 744> extension_value;
constexpr u32 EXTENSION_VALUES = 746;  // s16 x 2
constexpr Field<u8, 750> attached_flag;
constexpr Field<u32, 752> attached_address;
constexpr Field<s32, 756> attached_bytes;
enum State : s8 { CREATED = 0, HEADER = 1, BLOCKS = 2, DONE = 3 };
KV_INLINE u32 coder(GuestContext* ctx, u32 enc, u32 c) { return ld<u32>(ctx, enc + CODER + 4 * c); }
KV_INLINE u32 input_sj(GuestContext* ctx, u32 enc, u32 c) { return ld<u32>(ctx, enc + INPUT_SJ + 4 * c); }
}  // namespace AdxEncoder

// The encoder's per-channel coder state and the predictor record it reconstructs through.
namespace AdxCoderState {
constexpr u32 SIZE = 144;
constexpr u32 COUNT = 16;
constexpr Field<u8, 0> used;
constexpr Field<s16, 4> coef1;
constexpr Field<s16, 6> coef2;
constexpr Field<s16, 8> hist1;
constexpr Field<s16, 10> hist2;
constexpr Field<s32, 20> block_samples;
constexpr u32 RESIDUAL = 24;  // s16 x 32
constexpr u32 CODE = 88;      // s8 x 32
constexpr Field<s32, 120> peak;
constexpr Field<u16, 124> scale;
constexpr Field<u64, 128> factor;  // the bits of a double
constexpr Field<u32, 136> predictor;
}  // namespace AdxCoderState

namespace AdxPredictor {
constexpr u32 SIZE = 12;
constexpr u32 COUNT = 16;
constexpr Field<u8, 0> used;
constexpr Field<s16, 4> coef1;
constexpr Field<s16, 6> coef2;
constexpr Field<s16, 8> hist1;
constexpr Field<s16, 10> hist2;
}  // namespace AdxPredictor

// The encoder's channel count for its per-channel arrays, which have two slots.
u32 adx_encoder_channels(GuestContext* ctx, u32 enc);
// The play time reached at the vertical rate into time_count (pause and its refresh).
void adxt_resync_time(GuestContext* ctx, u32 h, u32 ra);

constexpr DataAddr adxt_table = 0x003EDC00;
constexpr DataAddr adx_sjd_table = 0x003F65D8;
constexpr DataAddr adx_stream_table = 0x003F9210;
constexpr DataAddr adxt_default_frequency = 0x003FA154;
constexpr DataAddr adxt_frequency = 0x003FA158;
constexpr DataAddr adxt_time_mode = 0x003FA14C;
constexpr DataAddr adxt_vertical_rate = 0x003FA198;
constexpr DataAddr adxt_read_mode = 0x003FA140;
constexpr DataAddr adxt_end_position = 0x003FA148;

}  // namespace guest
