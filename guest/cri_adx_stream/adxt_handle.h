// The ADXT playback handle: 196 bytes, sixteen of them in one table (guest/cri_adx_stream).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AdxtHandle {
constexpr u32 size = 196, count = 16;
constexpr Field<u8, 0> used;
constexpr Field<s8, 1> status;
constexpr Field<u8, 2> source;
constexpr Field<s8, 3> max_channels;
constexpr Field<u32, 4> decoder;
constexpr Field<u32, 8> stream;
constexpr Field<u32, 12> output;
constexpr Field<u32, 16> input_sj;
constexpr Field<u32, 20> play_sj;
constexpr u32 channel_sj = 24;  // u32[2]
constexpr Field<u32, 32> read_buffer;
constexpr Field<s32, 36> read_buffer_size;
constexpr Field<s32, 40> read_buffer_extra;
constexpr Field<u32, 44> work;
constexpr Field<s32, 48> channel_buffer_samples;
constexpr Field<s32, 52> channel_stride_samples;
constexpr Field<s32, 56> server_frequency;
constexpr Field<s16, 60> read_buffer_sectors;
constexpr Field<s16, 62> reload_sectors;
constexpr Field<s16, 64> volume;
constexpr u32 pan = 66;  // s16[2]
constexpr Field<s16, 70> balance;
constexpr Field<s32, 72> header_word_a;  // samples decoded per server pass
constexpr Field<s32, 76> loop_count;
constexpr Field<s32, 80> header_word_b;  // bytes of the loop end's sector that follow the loop
constexpr Field<s32, 84> word_84;
constexpr Field<s32, 88> word_88;
constexpr Field<s32, 92> word_92;
constexpr Field<s16, 96> error_code;
constexpr Field<s32, 100> stall_word;
constexpr Field<s16, 104> stall_count_decode;  // passes without decoding progress
constexpr Field<s16, 106> stall_count_input;   // passes waiting for input
constexpr Field<u8, 108> loop_flag;
constexpr Field<u8, 109> stall_check;  // recovery on a stall: 0 none, 1 stop, 2 restart
constexpr Field<u8, 112> wait_play_start;
constexpr Field<u8, 113> ready_play_start;
constexpr Field<u8, 114> paused;
constexpr Field<u32, 116> level_meter;
constexpr u32 aux_sj_a = 120;  // u32[2]
constexpr u32 aux_sj_b = 128;  // u32[2]
constexpr Field<s32, 136> time_offset;
constexpr Field<s32, 140> end_word;   // loop end sector
constexpr Field<s32, 144> loop_word;  // loop start sample, then the loop length
constexpr Field<u32, 148> seamless;
constexpr Field<u8, 152> decoder_switch;
constexpr Field<s32, 156> time_count;
constexpr Field<s32, 160> time_tick;
constexpr Field<s32, 164> samples_base;
constexpr Field<s32, 168> samples_adjust;
constexpr Field<u8, 172> open_pending;
constexpr Field<u8, 173> output_switch;
constexpr Field<u32, 176> name_buffer;
constexpr Field<u32, 180> file_name;
constexpr Field<u32, 184> file_dir;
constexpr Field<s32, 188> file_start_sector;
constexpr Field<s32, 192> file_sectors;
enum Status : s8 { STOPPED = 0, STARTED = 1, BUFFERING = 2, PLAYING = 3, DRAINING = 4, ENDED = 5, FAILED = 6 };
enum Source : u8 { FILE_NAME = 0, AFS = 1, MEMORY = 2, SJ = 3, SEAMLESS = 4 };
KV_INLINE u32 channel_buffer(GuestContext* ctx, u32 h, u32 c) { return ld<u32>(ctx, h + channel_sj + 4 * c); }
KV_INLINE s16 channel_pan(GuestContext* ctx, u32 h, u32 c) { return ld<s16>(ctx, h + pan + 2 * c); }
}  // namespace AdxtHandle

}  // namespace guest
