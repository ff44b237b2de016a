// The SFD handle of the Sofdec player's core: 14072 bytes, one per movie. The fields the video
// decoding layer reads and writes, and those of the SFD core itself.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SfdHandle {
constexpr u32 size_of = 14072;
constexpr Field<u32, 0> param_record;       // its word +12 says whether the picture step takes audio times
constexpr Field<s32, 8> prebuffer_limit;    // the demultiplexer's prebuffer target when positive
constexpr Field<s32, 40> picture_end_word;  // the read-unit size of the input and the video input
constexpr Field<s32, 44> user_data_slots;   // plus 4: the least slot count of a user-data table (the picture pool size)
constexpr Field<s32, 56> output_layout;     // 2: 32-bit colour pictures
constexpr Field<u32, 68> activity;          // 1 whenever a stream's contents move
constexpr Field<s32, 72> state;             // 0 free, 1 created, 2 preparing, 3 ready, 4 playing, 6 finished; negated at the first error
constexpr Field<s32, 80> pause_hold;        // while 1 an audio pause release does nothing
constexpr u32 header = 120;                 // SfdHeaderRecord
constexpr u32 stream_info = 2316;  // width, height, macroblock width and height, bit rate, ...
constexpr Field<s32, 2340> rate_word;       // mux rate in units of 50 bytes per second
constexpr Field<s32, 2344> stream_word;
constexpr Field<s32, 2352> audio_streams;
constexpr Field<s32, 2356> video_streams;
constexpr Field<s32, 2360> header_word44;
constexpr u32 decoded_pictures = 2384, skipped_pictures = 2388;  // picture state blocks
constexpr Field<s32, 2392> unit_word_a;
constexpr Field<s32, 2396> unit_word_b;
constexpr Field<u32, 2400> empty_b_pictures;
constexpr Field<u32, 2404> empty_p_pictures;
constexpr Field<s32, 2408> remaining_word;
constexpr Field<u32, 2420> need_input;
constexpr Field<u32, 2424> no_free_entry;
constexpr Field<s32, 2428> frame_holds;
constexpr Field<s64, 2432> demux_supplied;  // the demultiplexer's statistics
constexpr Field<s64, 2440> demux_consumed;
constexpr Field<s64, 2448> demux_skipped;
constexpr Field<u64, 2456> input_total;
constexpr Field<u64, 2464> consumed_total;
constexpr Field<u64, 2472> junk_total;
constexpr Field<s64, 2480> audio_input_a;  // the audio track's statistics
constexpr Field<s64, 2488> audio_input_b;
constexpr Field<s64, 2496> audio_skipped;
constexpr Field<s64, 2504> audio_ring_a;
constexpr Field<s64, 2512> audio_ring_b;
constexpr u32 errors = 2544;  // SfdErrorRecord
constexpr Field<u32, 2556> result_total_a;
constexpr Field<u32, 2560> result_total_b;
constexpr u32 word_table = 2564;   // the condition table: entry n at +2564 + 4n
constexpr u32 time_block = 3368;   // SfdTimingRecord
constexpr Field<u32, 3392> skip_callback;  // word +24 of the time block
constexpr u32 current_time_code = 3396;
constexpr u32 first_picture = 3428, furthest_picture = 3472, sequence_end_record = 3516;
constexpr u32 latest_header = 3560, latest_after_first = 3604, first_decoded = 3648;
constexpr Field<s64, 3704> time_base;
constexpr Field<s32, 3720> sequence_end_context;
constexpr Field<s32, 3724> picture_total;
constexpr Field<s32, 3864> audio_samples;
constexpr Field<s32, 4004> last_frame_time;
constexpr Field<s32, 4008> last_frame_rate;
constexpr Field<s32, 4012> presentation_max;
constexpr Field<s32, 4016> presentation_max_rate;
constexpr u32 timer = 4120;  // the upper modules' timer record
constexpr u32 display_order = 4568;  // 64 slots of {u16 field count, u16 field position}
constexpr u32 audio_hook_arg = 4824;
constexpr u32 streams = 4872;  // eight SfdStreamRecord
constexpr u32 frame_records = 5800;   // 16 SfdFrameRecord of 136 bytes: the unit queues' shared entries
constexpr u32 modules = 7976;  // nine SfdModuleSlot
constexpr Field<u32, 8120> video_decoder;
constexpr Field<s32, 8128> video_input;
constexpr Field<s32, 8144> sequence_end_position;
constexpr u32 demux = 8592;    // SfdDemuxRecord
constexpr u32 video_decoder_record = 9120;
constexpr u32 track = 13600;   // SfdAudioTrack
constexpr u32 audio_ops = 13780;  // SfdAudioOps
constexpr Field<u32, 13864> header_block_owner;  // the shared header holder
constexpr Field<s32, 13872> start_picture;
constexpr Field<s32, 13876> start_rate;
constexpr u32 decode_time_stats = 13880;  // + 32 per picture_coding_type
}  // namespace SfdHandle

}  // namespace guest
