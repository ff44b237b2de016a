// The ADXT playback handle: 196 bytes, sixteen of them in one table. The fields the handle's
// state steps, traps and watchdog and the surround panner use, under the names the handle core
// gives them.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AdxtHandle {
constexpr u32 size = 196;
constexpr Field<u8, 0> used;
constexpr Field<s8, 1> status;  // 0 stopped ... 6 error
constexpr Field<u8, 2> source;  // 0 file, 1 AFS entry, 2 memory, 3 Sj buffer, 4 seamless list
constexpr Field<s8, 3> max_channels;
constexpr Field<u32, 4> decoder;  // the stream-joint decoder
constexpr Field<u32, 8> stream;
constexpr Field<u32, 12> output;
constexpr Field<u32, 16> input_sj;
constexpr Field<u32, 20> play_sj;
constexpr u32 channel_sj = 24;  // u32[2]
constexpr Field<s32, 56> server_frequency;
constexpr Field<s16, 64> volume;
constexpr u32 pan = 66;  // s16[2]
constexpr Field<s32, 72> header_word_a;  // samples decoded per server pass
constexpr Field<s32, 76> loop_count;
constexpr Field<s32, 80> header_word_b;  // bytes of the loop end's sector that follow the loop
constexpr Field<s16, 96> error_code;
constexpr Field<s32, 100> stall_word;
constexpr u32 stall_counts = 104;  // s16[2]: no decoding progress, waiting for input
constexpr Field<u8, 108> loop_flag;
constexpr Field<u8, 109> stall_check;  // recovery on a stall: 0 none, 1 stop, 2 restart
constexpr Field<u8, 112> wait_play_start;
constexpr Field<u8, 113> ready_play_start;
constexpr Field<u8, 114> paused;
constexpr Field<u32, 116> level_meter;
constexpr Field<s32, 140> end_word;  // loop end sector
constexpr Field<s32, 144> loop_word;  // loop start sample, then the loop length
constexpr Field<u32, 148> seamless;
constexpr Field<u8, 152> decoder_switch;
constexpr Field<s32, 156> time_count;
constexpr Field<s32, 160> time_tick;
constexpr Field<s32, 164> samples_base;
constexpr Field<s32, 168> samples_adjust;
constexpr Field<u8, 172> open_pending;
constexpr Field<u32, 180> file_name;
constexpr Field<u32, 184> file_dir;
constexpr Field<s32, 188> file_start_sector;
constexpr Field<s32, 192> file_sectors;

KV_INLINE u32 channel_buffer(GuestContext* ctx, u32 h, u32 c) { return ld<u32>(ctx, h + channel_sj + 4 * c); }
KV_INLINE s16 channel_pan(GuestContext* ctx, u32 h, u32 c) { return ld<s16>(ctx, h + pan + 2 * c); }
}  // namespace AdxtHandle

}  // namespace guest
