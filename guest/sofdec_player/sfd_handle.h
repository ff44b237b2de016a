// The SFD handle of the Sofdec player's core (14072 bytes, one per movie) and the records of the
// core that the upper modules and the video decoding layer reach through it: the stream records,
// the error record, the timing record, the parsed SFD header, and the SFD library's work block
// with the library globals.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SfdHandle {
constexpr u32 size_of = 14072;
constexpr u32 min_work = 14104, max_work = 28208;  // the work areas a handle is built in
constexpr u32 create_params = 0;            // copy of the SfdCreateParams
constexpr Field<u32, 0> param_record;       // its word +12 says whether the picture step takes audio times
constexpr Field<s32, 8> prebuffer_limit;    // the demultiplexer's prebuffer target when positive
constexpr Field<s32, 40> picture_end_word;  // the read-unit size of the input and the video input
constexpr Field<s32, 44> user_data_slots;   // plus 4: the least slot count of a user-data table (the picture pool size)
constexpr Field<s32, 56> output_layout;     // 2: 32-bit colour pictures
constexpr Field<u32, 68> activity;          // 1 whenever a stream's contents move: the server runs the next step
constexpr Field<s32, 72> state;             // 0 free, 1 created, 2 preparing, 3 ready, 4 playing, 6 finished; negated at the first error
constexpr Field<s32, 76> requested;         // the state the server moves to
constexpr Field<s32, 80> pause_hold;        // the pause switch; while 1 an audio pause release does nothing
constexpr Field<s32, 84> pause_count;
constexpr u32 header = 120;                 // SfdHeaderRecord
constexpr u32 stream_info = 2316;  // width, height, macroblock width and height, bit rate, ...
constexpr Field<s32, 2336> frame_rate_code;
constexpr Field<s32, 2340> rate_word;       // mux rate in units of 50 bytes per second
constexpr Field<s32, 2344> stream_word;
constexpr Field<s32, 2352> audio_streams;
constexpr Field<s32, 2356> video_streams;
constexpr Field<s32, 2360> header_word44;
constexpr u32 picture_record = 2384;  // 160 bytes: the picture state record
constexpr Field<s32, 2384> decoded_pictures;
constexpr Field<s32, 2388> skipped_pictures;
constexpr Field<s32, 2392> unit_word_a;
constexpr Field<s32, 2396> unit_word_b;
constexpr Field<u32, 2400> empty_b_pictures;
constexpr Field<u32, 2404> empty_p_pictures;
constexpr Field<s32, 2408> frame_mark;  // 1 while a frame taken from the handle is held
constexpr Field<s32, 2412> auto_pause;
constexpr Field<s32, 2416> auto_pause_count;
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
constexpr u32 word_table = 2564;   // the condition (parameter) table: entry n at +2564 + 4n
constexpr u32 retained = 2964;     // what the application set, restored by a rebuild
constexpr Field<s32, 2984> branch2_word;
constexpr Field<s32, 2988> branch3_word;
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
constexpr u32 audio_hook_arg = 4824;  // 12 bytes, given to the audio packet hook and kept by a rebuild
constexpr u32 streams = 4872;  // eight SfdStreamRecord
constexpr u32 buffer_record = 5044;  // 20 bytes: a buffer the application supplied
constexpr Field<u32, 5044> buffer_address;
constexpr Field<s32, 5048> buffer_units;  // in 16-byte units
constexpr u32 frame_records = 5800;   // 16 SfdFrameRecord of 136 bytes: the unit queues' shared entries
constexpr u32 modules = 7976;  // nine SfdModuleSlot
constexpr Field<s32, 7996> slot0_output;
constexpr Field<u32, 8120> video_decoder;
constexpr Field<s32, 8128> video_input;
constexpr Field<s32, 8144> sequence_end_position;
constexpr u32 demux = 8592;    // SfdDemuxRecord
constexpr u32 video_decoder_record = 9120;
constexpr u32 track = 13600;   // SfdAudioTrack
constexpr u32 audio_ops = 13780;  // SfdAudioOps
constexpr Field<u32, 13864> header_block_owner;  // the attached SfdRateInfo, the shared header holder
constexpr u32 position = 13868;  // {word, word (-3 = unset), word}
constexpr Field<s32, 13872> start_picture;
constexpr Field<s32, 13876> start_rate;
constexpr u32 decode_time_stats = 13880;  // six SfdTimeStats, + 32 per picture_coding_type
constexpr u32 server_stats = 14040;
}  // namespace SfdHandle

// Stream record i of a handle (at +0x1308 + 116i). Byte streams (kinds 4 and 5) hold their
// SfdBufferDesc at +16; unit queues (1), PCM rings (2) and the item record (3) use the words
// from +16 their own way.
namespace SfdStreamRecord {
constexpr u32 size_of = 116;
constexpr Field<s32, 0x00> kind;
constexpr Field<s32, 0x04> has_buffer;
constexpr Field<s32, 0x08> ready;  // flag A
constexpr Field<s32, 0x0C> ended;  // flag B
constexpr u32 desc = 0x10;
constexpr Field<u32, 0x14> sj;
constexpr Field<u32, 0x18> area;
constexpr Field<s32, 0x1C> ring_size;
constexpr Field<s32, 0x20> extra;
constexpr Field<u32, 0x24> last;
constexpr Field<u32, 0x28> marker;
constexpr Field<s32, 0x2C> marker_word;
constexpr Field<s32, 0x30> committed;
constexpr Field<s32, 0x34> consumed;
constexpr u32 stamps = 0x38;  // the upper modules' SfdStampRing
constexpr Field<s32, 0x4C> owner;         // the module that writes the stream
constexpr Field<s32, 0x50> second_owner;  // the module that reads it
// Kind 1.
constexpr Field<u32, 0x10> queue_area;
constexpr Field<s32, 0x14> queue_size;
constexpr Field<u32, 0x20> queue_pool;
// Kind 2.
constexpr Field<u32, 0x10> pcm_area;
constexpr Field<s32, 0x14> pcm_area_size;
constexpr Field<s32, 0x18> pcm_format;
constexpr Field<s32, 0x1C> pcm_bits;
constexpr Field<s32, 0x20> pcm_channels;
constexpr Field<u32, 0x24> pcm_plane0;
constexpr Field<u32, 0x28> pcm_plane1;
constexpr Field<s32, 0x2C> pcm_length;
constexpr Field<s32, 0x30> pcm_write;
constexpr Field<s32, 0x34> pcm_read;
constexpr Field<s32, 0x38> pcm_written;
constexpr Field<s32, 0x3C> pcm_read_total;
constexpr u32 kind_queue = 1, kind_pcm = 2, kind_items = 3, kind_no_buffer = 4, kind_ring = 5;
constexpr u32 none = 9;  // owner words after set-up
}  // namespace SfdStreamRecord
KV_INLINE u32 sfd_stream(u32 handle, u32 i) { return handle + SfdHandle::streams + SfdStreamRecord::size_of * i; }

// Module slot m of a handle (at +7976, 68 bytes each); nine of them.
namespace SfdModuleSlot {
constexpr u32 size_of = 68;
constexpr Field<s32, 0> flag_a;
constexpr Field<s32, 4> flag_b;
constexpr Field<u32, 8> work;         // the module's own record
constexpr Field<u32, 12> descriptor;  // its function table; 0: no module
constexpr Field<s32, 16> input;       // stream record indexes, 8 for none
constexpr Field<s32, 20> output0;
constexpr Field<s32, 24> output1;
constexpr Field<s32, 28> output2;
constexpr Field<s32, 32> source_size;  // -1 after set-up; the demultiplexer's end position
}  // namespace SfdModuleSlot
KV_INLINE u32 sfd_slot(u32 handle, u32 m) { return handle + SfdHandle::modules + SfdModuleSlot::size_of * m; }

// The error record of a handle (+2544) and of the library (0x40FA54).
namespace SfdErrorRecord {
constexpr u32 size_of = 20;
constexpr Field<u32, 0x00> callback;
constexpr Field<u32, 0x04> object;
constexpr Field<u32, 0x08> code;  // the first code since the record was cleared
constexpr Field<u32, 0x0C> word12;
constexpr Field<u32, 0x10> word16;
}  // namespace SfdErrorRecord

// The timing record of a handle (at +3368): the time sources, time stamps, time offset, the
// current time, frame clocks, external clock and step statistics of the upper modules, the
// decode history and the audio sample queue.
namespace SfdTimingRecord {
constexpr u32 sources = 0;  // six time-source functions, then word 6
constexpr Field<u32, 24> source6;
constexpr u32 detail = 28;
constexpr u32 stamp0 = 60, stamp1 = 104, stamp2 = 148, stamp3 = 192, stamp4 = 236, stamp5 = 280;  // SfdTimeStamp
constexpr Field<s32, 0x118> time_known;    // stamp 5's valid word
constexpr Field<s32, 0x13C> time_word;     // stamp 5's count
constexpr Field<s32, 0x140> walk_divisor;  // stamp 5's unit, the divisor of the history walk
constexpr Field<s32, 324> offset_count;
constexpr Field<s32, 328> offset_unit;
constexpr Field<s64, 0x150> time_base;
constexpr Field<s64, 0x158> first_stamp;  // in 90 kHz ticks
constexpr Field<s32, 0x164> history_sum;
constexpr Field<s32, 0x168> history_count;
constexpr u32 history = 0x16C;  // 32 words
constexpr Field<s32, 0x1EC> queue_rate;
constexpr Field<s32, 0x1F4> queue_written;
constexpr Field<s32, 0x1F8> queue_read;
constexpr u32 queue = 0x1FC;  // 32 words
constexpr u32 ring_size = 32;
constexpr Field<s32, 636> shown_count;
constexpr Field<s32, 640> shown_unit;
constexpr Field<s32, 644> pair_count;
constexpr Field<s32, 648> pair_unit;
constexpr Field<s32, 652> now_count;
constexpr Field<s32, 656> now_unit;
constexpr Field<s32, 660> last_value;
constexpr Field<s32, 664> smooth_step;
constexpr Field<s32, 668> largest_step;
constexpr Field<s32, 672> smallest_step;
constexpr Field<s32, 676> request_a;
constexpr Field<s32, 680> frame_clock;
constexpr Field<s32, 684> speed;
constexpr Field<s32, 688> request_b;
constexpr Field<s32, 692> request_b_x;
constexpr Field<s32, 696> request_b_y;
constexpr Field<s32, 700> late_count;
constexpr Field<f32, 704> late_time;
constexpr Field<s32, 708> window_decision;
constexpr Field<f32, 712> window_time;
constexpr Field<s32, 716> second_clock;
constexpr Field<s32, 720> change_clock;
constexpr Field<u32, 724> ext_function;
constexpr Field<s32, 728> ext_last;
constexpr Field<s32, 732> ext_count;
constexpr Field<s32, 736> ext_unit;
constexpr Field<s32, 740> ext_wrap;
constexpr Field<u32, 744> ext_argument;
}  // namespace SfdTimingRecord
KV_INLINE u32 sfd_timing(u32 handle) { return handle + SfdHandle::time_block; }

// The parsed SFD header: one in every handle (+120), one in the shared header holder.
namespace SfdHeaderRecord {
constexpr u32 size_of = 2196;
constexpr u32 in_holder = 12;  // its place in the shared header holder
constexpr Field<s32, 0x00> parsed;
constexpr Field<s32, 0x04> major;
constexpr Field<s32, 0x08> minor;
constexpr Field<s32, 0x0C> rate;  // a rate the header gives, 0 or below for none
constexpr Field<s32, 0x10> word16;
constexpr Field<s32, 0x14> word20;
constexpr Field<s32, 0x18> word24;
constexpr Field<s32, 0x1C> word28;
constexpr Field<s32, 0x20> word32;
constexpr Field<s32, 0x24> audio_streams;
constexpr Field<s32, 0x28> video_streams;
constexpr Field<s32, 0x2C> word44;
constexpr Field<s32, 0x34> divisor;  // of the application's amount
constexpr Field<s32, 0x3C> private1;
constexpr Field<s32, 0x40> private2;
constexpr Field<s32, 0x44> audio_id;
constexpr Field<s32, 0x48> video_id;
constexpr Field<s32, 0x64> width;
constexpr Field<s32, 0x68> height;
constexpr Field<s32, 0x6C> frame_rate;
constexpr Field<s32, 0x70> video_value;
constexpr Field<s32, 0x74> video_word116;
constexpr Field<s32, 0x90> byte_count;
constexpr u32 bytes = 0x94, max_bytes = 2048;
}  // namespace SfdHeaderRecord

// The SFD library's work block and its globals. The work block starts with the library's
// default condition table.
namespace SfdLibraryWork {
constexpr u32 size_of = 548;
constexpr u32 defaults = 0;  // 100 words
constexpr Field<u32, 0x190> param0;
constexpr Field<u32, 0x194> param1;
constexpr Field<s32, 0x198> status_summary;
constexpr u32 errors = 0x19C;       // SfdErrorRecord
constexpr u32 time_record = 0x1B0;  // the upper modules' library time record
constexpr u32 sub_module = 0x1BC;
constexpr u32 module_list = 0x1C0;  // the upper modules' 15 module descriptors
constexpr Field<s32, 0x1FC> reuse_player;  // 1 keeps the ADX player between movies; read by a rebuild
constexpr Field<u32, 0x200> kept_player;
constexpr u32 slots = 0x204, slot_count = 8;  // the open SfdHandle addresses
}  // namespace SfdLibraryWork
inline constexpr u32 sfd_current_handle = 0x0040F8B0;  // written by the handle check
inline constexpr u32 sfd_work = 0x0040F8B8;            // SfdLibraryWork
inline constexpr u32 sfd_status_summary = sfd_work + SfdLibraryWork::status_summary.offset;
inline constexpr u32 sfd_library_errors = sfd_work + SfdLibraryWork::errors;
inline constexpr u32 sfd_time_record = sfd_work + SfdLibraryWork::time_record;
inline constexpr u32 sfd_module_list = sfd_work + SfdLibraryWork::module_list;
inline constexpr u32 sfd_reuse_player = sfd_work + SfdLibraryWork::reuse_player.offset;
inline constexpr u32 sfd_kept_player = sfd_work + SfdLibraryWork::kept_player.offset;
inline constexpr u32 sfd_handle_slots = sfd_work + SfdLibraryWork::slots;

}  // namespace guest
