// The Sofdec player's interface layer (player handles, starts, frames, seamless lists, the
// player server, its error report and server-manager glue, audio plug-ins, stream files) and the
// SFD core beneath it (SFD handles and their errors, stream records and byte streams, PCM rings,
// the audio track, timing and header records, header analysis, the system-stream demultiplexer
// and the video decoder module). What the files of this half share: the guest data they name,
// the records they own, and the functions they call across files and beyond the folder.
#pragma once
#include "guest/cri_adx_stream/adxt_handle.h"
#include "guest/cri_fs/cri_fs.h"
#include "guest/libc/libc.h"
#include "guest/sofdec_player/sofdec_player.h"
#include "guest/sofdec_player/sfd_handle.h"
#include "guest/sofdec_video/sfd_frame_record.h"
#include "guest/sofdec_video/picture_user_data_table.h"
#include "guest/sofdec_video/sofdec_video.h"
#include "runtime/guest.h"

namespace guest {

// ---- Guest data ------------------------------------------------------------------------------
// These functions are in the European table only (the Japanese addresses of their data are not
// known), so they name their data by its European addresses, all of them here.

// The player library.
inline constexpr u32 mw_created_hook = 0x0040F874;
// This word holds the address of the table, not the table itself. Load it and test it for 0 first,
// then add one of the slot offsets from MwPluginRecord to find the word with the function's
// address. Adding a slot to 0 would read an entry from the bottom of guest memory.
inline constexpr u32 mw_plugin_table_ptr = 0x0040F880;  // the installed audio plug-in table, 0 for none
inline constexpr u32 mw_plugin_in_use = 0x0040F884;
inline constexpr u32 mw_vsync_count_a = 0x0040F888;
inline constexpr u32 mw_vsync_count_b = 0x0040F88C;
inline constexpr u32 mw_current_player = 0x0040F890;
// Five words fill 0x4B1060 to 0x4B1073, so the step for entry n is at this address plus 4 * n,
// with n from 0 to 4. Range-check a state before using it as an index, since entry 5 lies past the
// table.
inline constexpr u32 mw_state_steps = 0x004B1060;    // five step addresses, by play state
// Eight bytes wide, unlike the address words and ids around it, so it has to be loaded as a
// double; a 4-byte load would give half of its bit pattern.
inline constexpr u32 mw_flow_factor = 0x004AFEB0;    // double: the ring's share given as flow limit
inline constexpr u32 mw_memory_name_format = 0x004B0F38;
// The 256 bytes end at 0x5337FF and mw_server_id_type0 starts at 0x533800, right behind them. A
// message may have at most 255 characters plus its terminator; one character more overwrites that
// server id.
inline constexpr u32 mw_message_buffer = 0x00533700;  // 256 bytes
// The four server ids are adjacent words in the order 0, 2, 6, 5. The type number is therefore no
// index: type 5 is the fourth word, at 0x53380C, and a computed base + 4 * type would miss it.
inline constexpr u32 mw_server_id_type0 = 0x00533800;
inline constexpr u32 mw_server_id_type2 = 0x00533804;
inline constexpr u32 mw_server_id_type6 = 0x00533808;
inline constexpr u32 mw_server_id_type5 = 0x0053380C;
// Tags of the user-data chunks.
inline constexpr u32 mw_user_outer_tag = 0x004B09D0, mw_user_outer_end = 0x004B09D8;
// As with the outer pair, the end tag starts 8 bytes after the opening tag. Both are addresses of
// tag bytes in guest memory, to be compared through guest loads and not as values.
inline constexpr u32 mw_user_inner_tag = 0x004B0A18, mw_user_inner_end = 0x004B0A20;

// The SFD core.
inline constexpr u32 sfd_handle_size = 0x0040FADC;
inline constexpr u32 sfd_lost_bytes_count = 0x0040FAE0;
inline constexpr u32 sfd_video_init_word = 0x0040FAE8;
inline constexpr u32 sfd_audio_packet_hook = 0x0040FAFC;
inline constexpr u32 sfd_player_status = 0x0040F898;
// Eleven bytes, 0x40F8A0 to 0x40F8AA, which is no whole number of words. A copy rounded up to
// words would take one byte more than belongs to it.
inline constexpr u32 sfd_mpeg_audio_fields = 0x0040F8A0;  // 11 bytes
// Seven words, so the block ends at 0x53382B and sfd_player_error follows at once. Clearing or
// copying eight words here would also hit the error word.
inline constexpr u32 sfd_audio_params = 0x00533810;      // SfdAudioParams
inline constexpr u32 sfd_player_error = 0x0053382C;
inline constexpr u32 sfd_sj_ring_type_id = 0x00533830;
inline constexpr u32 sfd_sj_memory_type_id = 0x00533834;
// The 2048 bytes end exactly where sfd_analysis_header begins: 0x533838 + 0x800 = 0x534038. A scan
// that stores more than 2048 bytes runs into that header record, so the amount has to be capped
// before the copy.
inline constexpr u32 sfd_adx_scan_area = 0x00533838;  // 2048 bytes
inline constexpr u32 sfd_analysis_header = 0x00534038;  // SfdHeaderRecord
inline constexpr u32 sfd_version_text_ptr = 0x00534AD8;
inline constexpr u32 sfd_unit_work = 0x00534AE0;
inline constexpr u32 sfd_video_work = 0x005352F0;
// Out of address order in this list: it lies below sfd_version_text_ptr, 520 bytes before it
// (0x534AD8 - 0x5348D0 = 0x208). The neighbour to mind for an overrun is that pointer and not the
// name on the next line.
inline constexpr u32 sfd_block_area = 0x005348D0;
inline constexpr u32 sfd_version_text = 0x004B12C0;
// Word n is at this address plus 4 * n. With 100 words the last index is 99, at 0x4B15EC.
inline constexpr u32 sfd_default_conditions = 0x004B1460;  // 100 words
// The video descriptor starts 16 bytes later, at 0x4B1390, so there is room for four handler
// addresses, kinds 0 to 3. A fifth kind cannot be appended in place, and an unchecked kind of 4
// would take the first word of that descriptor for a function.
inline constexpr u32 sfd_packet_handlers = 0x004B1380;     // by packet kind
inline constexpr u32 sfd_adx_text = 0x004B1128;            // also the ADX descriptor
// Eighteen bytes, 0x4B1110 to 0x4B1121. The length is no multiple of 4, so repeating the pattern
// over a buffer has to step by 18 bytes; stepping by 16 or 20 would break it at each repeat.
inline constexpr u32 sfd_silence_pattern = 0x004B1110;     // 18 bytes
inline constexpr u32 sfd_system_descriptor = 0x004B1348;
inline constexpr u32 sfd_video_descriptor = 0x004B1390;
inline constexpr u32 sfd_frame_rates = 0x004B1168;      // by frame rate code
// Only 16 bytes lie between this table and sfd_bit_rates, as many as four words. That matches the
// 2-bit sampling frequency index of an MPEG audio header, whose value 3 is reserved and stands for
// no rate.
inline constexpr u32 sfd_sample_rates = 0x004B11A0;     // by sampling frequency index
// Sixteen bytes up to sfd_sample_rates, four words for the 2-bit mode of an MPEG audio header. Of
// the four modes only the last, single channel, has one channel; stereo, joint stereo and dual
// channel have two.
inline constexpr u32 sfd_channel_counts = 0x004B1190;   // by mode
// The 256 bytes up to sfd_frame_samples fit 64 words, four layer codes of 16 each. An entry is
// number 16 * layer code + bit rate index: layer code 2 with index 5 is entry 37, at 0x4B11B0 +
// 148 = 0x4B1244. The layer code is the raw header field, which runs opposite to the layer number
// (3 is Layer I, 1 is Layer III).
inline constexpr u32 sfd_bit_rates = 0x004B11B0;        // kbit/s, 16 per layer code
inline constexpr u32 sfd_frame_samples = 0x004B12B0;    // samples per frame by layer code

// Guest functions that are installed by address (input steps, operation table entries).
inline constexpr u32 sfd_copy_step = 0x002826C8;
// These are addresses to be written into guest words. A guest field is a u32 and cannot hold the
// host function that call takes, so a step is installed by its number here, while a direct call
// uses a declared func_ name.
inline constexpr u32 sfd_header_step = 0x00282A90;
inline constexpr u32 sfd_align_step = 0x00282780;
inline constexpr u32 sfd_skip_step = 0x00282C70;
inline constexpr u32 sfd_time_query = 0x002836C0;

// Messages of the player layer, by the guest address of their text.
namespace mw_msg {
// Each value in this namespace is the guest address of a text and is handed on as a u32 argument.
// It is no host pointer and must not be given to a host formatting function without first reading
// the text from guest memory.
inline constexpr u32 create_no_params = 0x004AF398, create_no_slot = 0x004AF3C8, create_no_work = 0x004AF418,
                     create_no_sfd = 0x004AF458, create_no_ring = 0x004AF480, create_no_memory = 0x004AF4A8,
                     create_no_fx = 0x004AF4D0, create_user_attach = 0x004AF4F0, destroy_allocations = 0x004AF5C0;
inline constexpr u32 frame_bad_handle = 0x004AF6C0, frame_time_unit = 0x004AF6F0, frame_coding_type = 0x004AF710,
                     frame_structure = 0x004AF738;
inline constexpr u32 start_prepare = 0x004AFCB8, start_user_attach = 0x004AFCE8, fname_bad_handle = 0x004AFD18,
                     fname_null = 0x004AFD48, mem_bad_handle = 0x004AFD78, sj_bad_handle = 0x004AFDA8,
                     seamless_stop_bad_handle = 0x004AFDF8;
inline constexpr u32 user_ring = 0x004B09A0, user_table_small = 0x004B09E0;
inline constexpr u32 z16_bad_handle = 0x004B0A28, z16_no_picture = 0x004B0A58, z32_bad_handle = 0x004B0A88,
                     z32_no_picture = 0x004B0AB8, fx_set_bad_handle = 0x004B0AE8, fx_get_bad_handle = 0x004B0B18,
                     bottom_up_set_bad_handle = 0x004B0B48, bottom_up_get_bad_handle = 0x004B0B80;
inline constexpr u32 entry_bad_handle = 0x004B0BB8, entry_null = 0x004B0BE8, entry_refused = 0x004B0C18,
                     seamless_bad_handle = 0x004B0C48, loop_flag_bad_handle = 0x004B0C80,
                     fname_loop_bad_handle = 0x004B0CB0, fname_loop_null = 0x004B0CE0,
                     release_loop_bad_handle = 0x004B0D10, release_bad_handle = 0x004B0D40,
                     afs_loop_bad_handle = 0x004B0DE0, range_bad_handle = 0x004B0E10,
                     range_loop_bad_handle = 0x004B0E48, sl_fname_bad_handle = 0x004B0E80,
                     sl_fname_index = 0x004B0EB0, link_bad_handle = 0x004B0ED8, link_failed = 0x004B0F08;
inline constexpr u32 plugin_work_small = 0x004B0F48, plugin_no_ring = 0x004B0F78, plugin_not_created = 0x004B0FA0;
inline constexpr u32 server_link = 0x004B0FD0, server_open = 0x004B1000, server_end = 0x004B1030,
                     server_null_handle = 0x004B1078, step_bad_handle = 0x004B10A0;
}  // namespace mw_msg

// The two lanes of an Sj buffer: free space and data.
inline constexpr u32 sfd_lane_free = 0, sfd_lane_data = 1;

// The audio plug-in record of a player (at +660) and the slots of a plug-in table.
namespace MwPluginRecord {
constexpr Field<s32, 0x00> active;
constexpr Field<u32, 0x04> work;
constexpr Field<s32, 0x08> work_size;
constexpr Field<u32, 0x0C> ring;
// 192 is 0xC0, the first MPEG audio stream id. The audio ids run from 0xC0 to 0xDF, so values 0 to
// 31 name an audio stream: 2 stands for id 194, or 0xC2.
constexpr Field<s32, 0x10> condition;  // the sound comes from stream id 192 + this
constexpr Field<u32, 0x14> handle;
// Unlike the Fields above, these are byte offsets into the plug-in table and not into the player's
// record. They are already multiplied by 4: the address of the stop function is the word at table
// + 24. Twelve slots make a table of 48 bytes, which a plug-in has to supply in this order.
constexpr u32 slot_setup = 0, slot_finish = 4, slot_sizes = 8, slot_create = 12, slot_destroy = 16, slot_start = 20,
              slot_stop = 24, slot_status = 28, slot_set = 32, slot_pause = 36, slot_set_volume = 40,
              slot_get_volume = 44;
}  // namespace MwPluginRecord

// ---- SFD records ------------------------------------------------------------------------------

namespace SfdModules {
// The first three numbers are the slot indexes that the five input and output helpers below pass
// to sfd_slot as plain 1, 2 and 3. Renumbering a module here would not change those helpers, so
// both places have to be edited together.
constexpr u32 demux = 1, video = 2, audio = 3, audio_ops = 6, audio_flags = 7;
}  // namespace SfdModules
// This helper and the four after it read the module slot anew on each call, so they follow a
// module that is given another stream. The value comes back signed and unchecked; a caller that
// uses it as a stream index has to be sure that it names a record.
KV_INLINE s32 sfd_demux_input(GuestContext* ctx, u32 h) { return SfdModuleSlot::input.get(ctx, sfd_slot(h, 1)); }
KV_INLINE s32 sfd_video_input(GuestContext* ctx, u32 h) { return SfdModuleSlot::input.get(ctx, sfd_slot(h, 2)); }
// Only the slot's output0 is read, here and in sfd_audio_output.
KV_INLINE s32 sfd_video_output(GuestContext* ctx, u32 h) { return SfdModuleSlot::output0.get(ctx, sfd_slot(h, 2)); }
KV_INLINE s32 sfd_audio_input(GuestContext* ctx, u32 h) { return SfdModuleSlot::input.get(ctx, sfd_slot(h, 3)); }
KV_INLINE s32 sfd_audio_output(GuestContext* ctx, u32 h) { return SfdModuleSlot::output0.get(ctx, sfd_slot(h, 3)); }

// The buffer descriptor of a byte stream.
namespace SfdBufferDesc {
// Six words without a gap: the last field starts at 0x14 and ends at 24. A new field has to raise
// this size, or code that reserves or copies a descriptor by size_of would leave it out.
constexpr u32 size_of = 24;
constexpr Field<s32, 0x00> type;  // 0: a ring over a memory area
constexpr Field<u32, 0x04> sj;
constexpr Field<u32, 0x08> area;
constexpr Field<s32, 0x0C> ring_size;
constexpr Field<s32, 0x10> extra;
constexpr Field<s32, 0x14> last;
}  // namespace SfdBufferDesc

// What a lane holds, as up to two contiguous pieces.
namespace SfdRegionDesc {
// Seven words, though only the first four are named. func_00284BA0 clears the whole 28 bytes
// before it fills in the pieces, so a caller must provide the full size even if it reads just the
// two pieces; with a smaller buffer the clearing would run over what lies behind it.
constexpr u32 size_of = 28;
// The lane is peeked by taking its pieces and putting them back. If it holds 5000 bytes and the
// first get returns 3000, a second get fetches the other 2000, so first_size is 3000 and
// second_size 2000. The data reads on from the end of the first piece to the start of the second,
// and treating it as one run of 5000 bytes from first would leave the piece.
constexpr Field<u32, 0x00> first;
constexpr Field<s32, 0x04> first_size;
// Zero, with a zero second_size, when the first piece already holds the whole lane. A stream
// without a buffer or Sj object gives zero in both pieces while the peek still returns 0, so the
// sizes and not the return value tell whether there is something to use.
constexpr Field<u32, 0x08> second;
constexpr Field<s32, 0x0C> second_size;
}  // namespace SfdRegionDesc

// What a PCM ring offers for writing or reading.
namespace SfdPcmRegion {
constexpr u32 size_of = 44;
constexpr Field<s32, 0x00> format;
constexpr Field<s32, 0x04> bits;
constexpr Field<s32, 0x08> channels;
constexpr Field<s32, 0x0C> first_length;
constexpr Field<s32, 0x10> second_length;
// Four addresses share two lengths: the record has one for the first piece and one for the second,
// and none per address. A ring position that wraps therefore splits in the same place for both
// addresses of a piece.
constexpr Field<u32, 0x14> first0;
constexpr Field<u32, 0x18> first1;
constexpr Field<u32, 0x1C> second0;
constexpr Field<u32, 0x20> second1;
constexpr Field<s32, 0x24> written;
constexpr Field<s32, 0x28> read;
}  // namespace SfdPcmRegion

// The audio track of a handle (at +0x3520).
namespace SfdAudioTrack {
// The last word, at 0x4C, ends at 80. With the track at +0x3520 of the handle it reaches up to
// +0x3570, so it cannot grow without moving what follows in the handle.
constexpr u32 size_of = 80;
constexpr Field<u32, 0x00> player;
constexpr Field<u32, 0x04> ring;
// The seven words copied here cover 0x08 to 0x23, and the fields from ring_size to work_address
// are names for parts of that copy. Each sits 8 bytes higher than in SfdAudioParams: channels is
// 0x0C there and 0x14 here, work_address 0x18 there and 0x20 here. The two layouts must be changed
// together.
constexpr u32 params = 0x08;  // copy of SfdAudioParams
constexpr Field<s32, 0x08> ring_size;
constexpr Field<s32, 0x0C> ring_extra;
constexpr Field<u32, 0x10> ring_address;
constexpr Field<s32, 0x14> channels;
constexpr Field<s32, 0x1C> work_size;
constexpr Field<u32, 0x20> work_address;
// First word behind the copied parameters (0x08 + 28 = 0x24). Copying more than seven words of
// SfdAudioParams would overwrite it.
constexpr Field<s32, 0x24> time_count;
constexpr Field<s32, 0x28> time_unit;
constexpr Field<s32, 0x2C> pause_request;
constexpr Field<s32, 0x30> carry;
constexpr Field<s32, 0x34> chain_built;
constexpr Field<s32, 0x38> skipped;
// A guest function address held as a u32, to be called through the guest and not cast to a host
// pointer.
constexpr Field<u32, 0x3C> step;
constexpr Field<s32, 0x40> withhold;
constexpr Field<s32, 0x44> server_frequency;
constexpr Field<s32, 0x48> written;
// Named by its offset in decimal, 0x4C being 76, as its meaning is not established; word8 in
// SfdHeaderInfo follows the same habit.
constexpr Field<s32, 0x4C> word76;
}  // namespace SfdAudioTrack

// The audio operation table of a handle (+0x35D4), called with the handle first.
namespace SfdAudioOps {
constexpr Field<u32, 0x00> player_word;
// Byte offsets from the start of the table, with the first word left to player_word, so the
// functions begin at 4. The address for setting the volume is the word at handle + 0x35D4 + 12 =
// handle + 0x35E0. These numbers differ from the plug-in table's: 12 is slot_create there.
constexpr u32 slot_set_pan = 4, slot_get_pan = 8, slot_set_volume = 12, slot_get_volume = 16, slot_speed = 20;
}  // namespace SfdAudioOps

// The parser's description of the last packet it read, as the packet dispatch copies it.
namespace SfdPacketInfo {
constexpr u32 size_of = 40;
// An MPEG time stamp has 33 bits and needs the full s64. The test for none must be made on that
// width: 0x80000000 is a valid stamp, but cut down to 32 signed bits it would look negative and be
// taken for a missing one.
constexpr Field<s64, 0x00> pts;  // negative: none
constexpr Field<u32, 0x10> stream_id;
// The handler's address is the word at sfd_packet_handlers + 4 * kind, so kind 2 is found at
// 0x4B1388. The field is unsigned, which makes a single upper bound enough to check it.
constexpr Field<u32, 0x14> kind;  // index of the packet handler table
constexpr Field<s32, 0x18> channel;
// Test the sign before using it as a size. Turned into a u32, as sfd_bytes_copy takes it, a length
// of -1 becomes 0xFFFFFFFF bytes.
constexpr Field<s32, 0x24> length;  // payload bytes; negative: a bad packet
}  // namespace SfdPacketInfo

// The description of a movie's audio, at +0xD0C of the shared header holder.
namespace SfdAudioInfo {
// Added to the holder's address first, and the fields count from there: channels is at holder +
// 0xD0C + 0x0C = holder + 0xD18.
constexpr u32 in_holder = 0xD0C;
constexpr Field<s32, 0x00> filled;
constexpr Field<s32, 0x04> byte_rate;
constexpr Field<s32, 0x08> filled2;
constexpr Field<s32, 0x0C> channels;
constexpr Field<s32, 0x10> rate;
constexpr Field<s32, 0x14> samples;
}  // namespace SfdAudioInfo

// The demultiplexer's record (handle +0x2190).
namespace SfdDemuxRecord {
// since_end at 0x158 is the last word and ends at 0x15C, which is 348. Clearing the record by this
// size therefore also clears the targets table and the callback.
constexpr u32 size_of = 348;
constexpr Field<u32, 0x000> parser;
constexpr Field<s32, 0x004> video_count;
constexpr Field<s32, 0x008> audio_count;
// The word at 0x00C is skipped so that this 64-bit stamp falls on a multiple of 8. The record's
// own offset in the handle, 0x2190, is also a multiple of 8, so the alignment holds as long as the
// handle has it.
constexpr Field<s64, 0x010> audio_stamp;
constexpr Field<s64, 0x018> first_audio_stamp;
constexpr Field<s32, 0x020> end_codes;
constexpr Field<s32, 0x024> last_video_channel;
constexpr Field<s32, 0x028> last_audio_channel;
constexpr Field<s32, 0x02C> first_video_channel;
constexpr Field<s32, 0x030> first_audio_channel;
constexpr Field<s32, 0x034> video_channel;
constexpr Field<s32, 0x038> audio_channel;
constexpr Field<s32, 0x03C> end_code_flag;
// One word for each id, both ends included: 68 words, or 0x110 bytes, which end exactly at
// callback (0x040 + 0x110 = 0x150). The entry of an id is at 0x040 + 4 * (id - 0xBC), so video id
// 0xE0 is entry 36, at 0x0D0. An id above the range would land on the callback words.
constexpr u32 targets = 0x040;  // stream ids 0xBC to 0xFF
constexpr Field<u32, 0x150> callback;
constexpr Field<u32, 0x154> callback_arg;
constexpr Field<s32, 0x158> since_end;
// Check an id against both bounds before subtracting first_id, as a smaller unsigned id would wrap
// to a huge index. The codes just below the range, 0xB9 to 0xBB, are the MPEG end code, pack
// header and system header, which carry no stream of their own and so have no target.
constexpr u32 first_id = 0xBC, last_id = 0xFF;
}  // namespace SfdDemuxRecord

// The header information that lets a restarted handle skip the start of its file (saved header
// block +0x8A0).
namespace SfdHeaderInfo {
// The 408 bytes are 0x198, so the block lies at +0x8A0 to +0xA37 of its holder. header_bytes is
// the room for each of the two stored headers, not the length of a particular header.
constexpr u32 size_of = 408, in_holder = 0x8A0, header_bytes = 176;
constexpr Field<s32, 0x000> filled;
constexpr Field<s32, 0x004> byte_rate;
constexpr Field<s32, 0x008> word8;
constexpr Field<s32, 0x00C> video_count;
constexpr Field<s32, 0x010> audio_count;
// Placed at 0x018 and not at 0x014, leaving one unused word, so that both 64-bit fields fall on
// multiples of 8.
constexpr Field<s64, 0x018> time_base;
constexpr Field<s64, 0x020> audio_stamp;
constexpr Field<s32, 0x028> first_video_channel;
constexpr Field<s32, 0x02C> first_audio_channel;
// Plain offsets of two byte areas of header_bytes each: 0x030 + 176 = 0x0E0 and 0x0E0 + 176 =
// 0x190. They touch each other and the length fields, so a video header of more than 176 bytes
// would spill into the audio header, and a longer audio header into video_length.
constexpr u32 video_header = 0x030, audio_header = 0x0E0;
constexpr Field<s32, 0x190> video_length;
constexpr Field<s32, 0x194> audio_length;
}  // namespace SfdHeaderInfo

// What the stream header analysis tells of a movie's first bytes.
namespace SfdFormatInfo {
// The named fields end at 0x30, yet the record is 64 bytes long. Memory set aside for it has to
// follow size_of and not the last field.
constexpr u32 size_of = 64;
// A single byte with has_stream right behind it. Storing it as a word would overwrite that flag
// too, so keep to the Field's own width.
constexpr Field<u8, 0x00> playable;
constexpr Field<u8, 0x01> has_stream;
constexpr Field<u32, 0x04> system;
constexpr Field<u32, 0x08> video;
constexpr Field<u32, 0x0C> audio;
constexpr Field<s32, 0x10> pack_size;
constexpr Field<s32, 0x14> width;
constexpr Field<s32, 0x18> height;
constexpr Field<s32, 0x1C> byte_rate;
constexpr Field<s32, 0x20> frame_rate;
constexpr Field<s32, 0x24> buffer_size;
constexpr Field<u8, 0x28> channels;
constexpr Field<s32, 0x2C> sample_rate;
}  // namespace SfdFormatInfo

// The audio parameter block (0x533810), seven words.
namespace SfdAudioParams {
constexpr Field<s32, 0x00> ring_size;
constexpr Field<s32, 0x04> ring_extra;
constexpr Field<u32, 0x08> ring_address;
constexpr Field<s32, 0x0C> channels;
// The word at 0x10 has no name but counts among the seven. Copying the block field by field would
// leave it out; copy all 28 bytes.
constexpr Field<s32, 0x14> work_size;
constexpr Field<u32, 0x18> work_address;
}  // namespace SfdAudioParams

// The layout of a YUV 4:2:0 frame.
namespace SfdPlaneLayout {
// The chroma planes come before the luma plane here, not in the usual order of Y, Cb, Cr. In 4:2:0
// a chroma sample covers two by two luma samples, so a 640 by 480 picture has chroma planes of 320
// by 240.
constexpr Field<u32, 0x00> cb;
constexpr Field<u32, 0x04> cr;
constexpr Field<u32, 0x08> y;
// Both strides are 16 bits wide and share one word. They are separate values, so read this one
// rather than halving luma_stride, which would be wrong wherever the rows are padded differently.
constexpr Field<u16, 0x0C> chroma_stride;
constexpr Field<u16, 0x0E> luma_stride;
}  // namespace SfdPlaneLayout

// ---- Declarations ------------------------------------------------------------------------------
// Functions of this half called across its files.
GUEST_DECLARE_EU(func_00279F08);
// With one argument the address is the one in the func_ name; a function with a name of its own
// gives its address as the second argument. The list is sorted by address, which makes a missing
// or doubled entry easy to spot.
GUEST_DECLARE_EU(func_0027A748);
GUEST_DECLARE_EU(func_0027A798);
GUEST_DECLARE_EU(mwsffrm_DecideFrmType, 0x0027AB38);
GUEST_DECLARE_EU(func_0027AC28);
GUEST_DECLARE_EU(mw_sfd_start_ex, 0x0027C2B8);
GUEST_DECLARE_EU(func_0027C448);
GUEST_DECLARE_EU(mwSfdStartSj, 0x0027C578);
GUEST_DECLARE_EU(func_0027C8A8);
GUEST_DECLARE_EU(func_0027D608);
GUEST_DECLARE_EU(func_0027F078);
GUEST_DECLARE_EU(func_0027F108);
GUEST_DECLARE_EU(func_0027F168);
GUEST_DECLARE_EU(func_0027F188);
GUEST_DECLARE_EU(func_0027F210);
GUEST_DECLARE_EU(func_0027F258);
GUEST_DECLARE_EU(func_0027F408);
GUEST_DECLARE_EU(func_0027F4B0);
GUEST_DECLARE_EU(func_0027F8C0);
GUEST_DECLARE_EU(func_0027F8D8);
GUEST_DECLARE_EU(func_0027F908);
GUEST_DECLARE_EU(func_0027FB68);
GUEST_DECLARE_EU(mwPlyEntryFname, 0x0027FCB0);
GUEST_DECLARE_EU(mwPlyStartSeamless, 0x0027FD70);
GUEST_DECLARE_EU(mwPlySetLpFlg, 0x0027FE00);
GUEST_DECLARE_EU(mwPlyStartFnameLp, 0x0027FE58);
GUEST_DECLARE_EU(mwPlyReleaseSeamless, 0x0027FF58);
GUEST_DECLARE_EU(func_0027FFA0);
GUEST_DECLARE_EU(mwPlyEntryFnameRange, 0x00280100);
GUEST_DECLARE_EU(func_002802E8);
GUEST_DECLARE_EU(func_00280300);
GUEST_DECLARE_EU(func_00280348);
GUEST_DECLARE_EU(func_00280370);
GUEST_DECLARE_EU(mwPlyLinkStm, 0x002803D0);
GUEST_DECLARE_EU(func_00280548);
GUEST_DECLARE_EU(func_00280578);
GUEST_DECLARE_EU(func_002805C8);
GUEST_DECLARE_EU(func_00280658);
GUEST_DECLARE_EU(func_002806C0);
GUEST_DECLARE_EU(func_00280720);
GUEST_DECLARE_EU(func_00280788);
GUEST_DECLARE_EU(func_002807E0);
GUEST_DECLARE_EU(func_00280828);
GUEST_DECLARE_EU(func_002808D8);
GUEST_DECLARE_EU(func_00280BF8);
GUEST_DECLARE_EU(func_00280CA8);
GUEST_DECLARE_EU(func_00280DF8);
GUEST_DECLARE_EU(func_00280ED0);
GUEST_DECLARE_EU(func_00280F20);
GUEST_DECLARE_EU(func_00280F70);
GUEST_DECLARE_EU(func_00280FC0);
GUEST_DECLARE_EU(func_002810F8);
GUEST_DECLARE_EU(func_002811A8);
GUEST_DECLARE_EU(func_002811D8);
GUEST_DECLARE_EU(func_00281218);
GUEST_DECLARE_EU(func_00281240);
GUEST_DECLARE_EU(func_002812A8);
GUEST_DECLARE_EU(func_00281348);
GUEST_DECLARE_EU(func_00281360);
GUEST_DECLARE_EU(func_00281388);
GUEST_DECLARE_EU(func_00281480);
GUEST_DECLARE_EU(func_00281508);
GUEST_DECLARE_EU(mwlSfdExecDecSvrPlaying, 0x002815C8);
GUEST_DECLARE_EU(func_00281658);
GUEST_DECLARE_EU(func_002816D0);
GUEST_DECLARE_EU(func_002818A8);
GUEST_DECLARE_EU(func_002819A0);
GUEST_DECLARE_EU(func_002819D0);
GUEST_DECLARE_EU(func_00281A38);
GUEST_DECLARE_EU(func_00281A68);
GUEST_DECLARE_EU(mwPlyExecSvrHndl, 0x00281B30);
GUEST_DECLARE_EU(func_00281BD0);
GUEST_DECLARE_EU(func_00281D10);
GUEST_DECLARE_EU(func_00281D20);
GUEST_DECLARE_EU(func_00281D80);
GUEST_DECLARE_EU(func_00281E70);
GUEST_DECLARE_EU(BtlSeq_IsFinish, 0x00281F68);
GUEST_DECLARE_EU(func_00281F98);
GUEST_DECLARE_EU(func_00282018);
GUEST_DECLARE_EU(func_00282030);
GUEST_DECLARE_EU(func_002820A0);
GUEST_DECLARE_EU(func_00282118);
GUEST_DECLARE_EU(func_00282198);
GUEST_DECLARE_EU(func_00282430);
GUEST_DECLARE_EU(func_002824D8);
GUEST_DECLARE_EU(func_00282578);
GUEST_DECLARE_EU(func_00282580);
GUEST_DECLARE_EU(func_00282610);
GUEST_DECLARE_EU(func_00282640);
GUEST_DECLARE_EU(func_002829E8);
GUEST_DECLARE_EU(func_00282A70);
GUEST_DECLARE_EU(func_00282B50);
GUEST_DECLARE_EU(func_00282D88);
GUEST_DECLARE_EU(func_00282DD8);
GUEST_DECLARE_EU(func_00282E80);
GUEST_DECLARE_EU(func_00282EA8);
GUEST_DECLARE_EU(func_00283048);
GUEST_DECLARE_EU(func_00283090);
GUEST_DECLARE_EU(func_002830B0);
GUEST_DECLARE_EU(func_00283158);
GUEST_DECLARE_EU(func_00283170);
GUEST_DECLARE_EU(func_00283188);
GUEST_DECLARE_EU(func_002831A8);
GUEST_DECLARE_EU(func_00283260);
GUEST_DECLARE_EU(func_00283288);
GUEST_DECLARE_EU(func_00283448);
GUEST_DECLARE_EU(func_00283600);
GUEST_DECLARE_EU(func_00283670);
GUEST_DECLARE_EU(func_00283680);
GUEST_DECLARE_EU(func_00283780);
GUEST_DECLARE_EU(func_00283900);
GUEST_DECLARE_EU(func_00283920);
GUEST_DECLARE_EU(func_00283958);
GUEST_DECLARE_EU(func_00283A70);
GUEST_DECLARE_EU(func_00283AC0);
GUEST_DECLARE_EU(func_00283B08);
GUEST_DECLARE_EU(func_00283B48);
GUEST_DECLARE_EU(func_00283CA8);
GUEST_DECLARE_EU(func_00283F78);
GUEST_DECLARE_EU(func_00283FA8);
GUEST_DECLARE_EU(func_00284018);
GUEST_DECLARE_EU(func_002840C8);
GUEST_DECLARE_EU(func_00284290);
GUEST_DECLARE_EU(func_002842A8);
GUEST_DECLARE_EU(func_002843E8);
GUEST_DECLARE_EU(func_00284428);
GUEST_DECLARE_EU(func_002844E8);
GUEST_DECLARE_EU(func_002845C0);
GUEST_DECLARE_EU(func_00284628);
GUEST_DECLARE_EU(func_002846E0);
GUEST_DECLARE_EU(func_00284808);
GUEST_DECLARE_EU(func_00284858);
GUEST_DECLARE_EU(func_00284878);
GUEST_DECLARE_EU(func_00284950);
GUEST_DECLARE_EU(func_00284998);
GUEST_DECLARE_EU(func_00284A08);
GUEST_DECLARE_EU(func_00284AA8);
GUEST_DECLARE_EU(func_00284B00);
GUEST_DECLARE_EU(func_00284B70);
GUEST_DECLARE_EU(func_00284BA0);
GUEST_DECLARE_EU(func_00284C48);
GUEST_DECLARE_EU(func_00284C78);
GUEST_DECLARE_EU(func_00284DC8);
GUEST_DECLARE_EU(func_00284E58);
GUEST_DECLARE_EU(func_00284F50);
GUEST_DECLARE_EU(func_00284FA8);
GUEST_DECLARE_EU(func_00285018);
GUEST_DECLARE_EU(func_00285818);
GUEST_DECLARE_EU(func_002859A0);
GUEST_DECLARE_EU(func_00285A30);
GUEST_DECLARE_EU(func_00285A68);
GUEST_DECLARE_EU(func_00285AD8);
GUEST_DECLARE_EU(func_00285B58);
GUEST_DECLARE_EU(func_00285C70);
GUEST_DECLARE_EU(func_00285FF0);
GUEST_DECLARE_EU(func_002860A0);
GUEST_DECLARE_EU(func_00286100);
GUEST_DECLARE_EU(func_00286108);
GUEST_DECLARE_EU(func_002861C0);
GUEST_DECLARE_EU(func_002862A8);
GUEST_DECLARE_EU(func_00286340);
GUEST_DECLARE_EU(func_00286430);
GUEST_DECLARE_EU(func_00286480);
GUEST_DECLARE_EU(func_00286588);
GUEST_DECLARE_EU(func_002865F0);
GUEST_DECLARE_EU(func_00286670);
GUEST_DECLARE_EU(func_00286708);
GUEST_DECLARE_EU(func_00286910);
GUEST_DECLARE_EU(func_002869B8);
GUEST_DECLARE_EU(func_00286A88);
GUEST_DECLARE_EU(func_00286B08);
GUEST_DECLARE_EU(func_00286C70);
GUEST_DECLARE_EU(func_00286C90);
GUEST_DECLARE_EU(func_00286CD0);
GUEST_DECLARE_EU(func_00286DE0);
GUEST_DECLARE_EU(func_00286E38);
GUEST_DECLARE_EU(func_00286F00);
GUEST_DECLARE_EU(func_00286F40);
GUEST_DECLARE_EU(func_00287010);
GUEST_DECLARE_EU(func_00287078);
GUEST_DECLARE_EU(func_002870C8);
GUEST_DECLARE_EU(func_00287130);
GUEST_DECLARE_EU(func_00287288);
GUEST_DECLARE_EU(func_00287318);
GUEST_DECLARE_EU(func_002873D0);
GUEST_DECLARE_EU(func_00287448);
GUEST_DECLARE_EU(func_002874E0);
GUEST_DECLARE_EU(func_00287678);
GUEST_DECLARE_EU(func_002876B0);
GUEST_DECLARE_EU(func_002876E8);
GUEST_DECLARE_EU(func_00287750);
GUEST_DECLARE_EU(func_00287800);
GUEST_DECLARE_EU(func_002878C0);
GUEST_DECLARE_EU(func_00287978);
GUEST_DECLARE_EU(func_00287AF0);
GUEST_DECLARE_EU(func_00287BE8);
GUEST_DECLARE_EU(func_00287C00);
GUEST_DECLARE_EU(func_00287C18);
GUEST_DECLARE_EU(func_00287C38);
GUEST_DECLARE_EU(func_00287C50);
GUEST_DECLARE_EU(func_00287C58);
GUEST_DECLARE_EU(func_00287ED8);
GUEST_DECLARE_EU(func_00287F18);
GUEST_DECLARE_EU(func_00287F90);
GUEST_DECLARE_EU(func_00287FF0);
GUEST_DECLARE_EU(func_002880E8);
GUEST_DECLARE_EU(func_00288150);
GUEST_DECLARE_EU(func_00288170);
GUEST_DECLARE_EU(func_00288440);
GUEST_DECLARE_EU(func_00288520);
GUEST_DECLARE_EU(func_00288560);
GUEST_DECLARE_EU(func_002885C0);
GUEST_DECLARE_EU(func_002885E8);
GUEST_DECLARE_EU(func_00288760);
GUEST_DECLARE_EU(func_00288B18);
GUEST_DECLARE_EU(func_00288C40);
GUEST_DECLARE_EU(func_00288D18);
GUEST_DECLARE_EU(func_00288DC0);
GUEST_DECLARE_EU(func_00288E38);
GUEST_DECLARE_EU(func_00288FC8);
GUEST_DECLARE_EU(func_00289038);
GUEST_DECLARE_EU(func_002890A8);
GUEST_DECLARE_EU(func_002890C0);
GUEST_DECLARE_EU(func_00289208);
GUEST_DECLARE_EU(func_00289258);
GUEST_DECLARE_EU(func_002892C0);
GUEST_DECLARE_EU(func_00289318);
GUEST_DECLARE_EU(func_002893A0);
GUEST_DECLARE_EU(func_00289410);
GUEST_DECLARE_EU(func_00289470);
GUEST_DECLARE_EU(func_002894D0);
GUEST_DECLARE_EU(func_002895C8);
GUEST_DECLARE_EU(func_00289678);
GUEST_DECLARE_EU(func_00289710);
GUEST_DECLARE_EU(func_002897C0);
GUEST_DECLARE_EU(func_002897C8);
GUEST_DECLARE_EU(func_00289880);
GUEST_DECLARE_EU(func_002899C8);
GUEST_DECLARE_EU(func_00289AB8);
GUEST_DECLARE_EU(func_00289C18);
GUEST_DECLARE_EU(func_00289C20);
GUEST_DECLARE_EU(func_00289CC0);
GUEST_DECLARE_EU(func_00289D10);
GUEST_DECLARE_EU(func_0028A4F8);
GUEST_DECLARE_EU(func_0028A538);
GUEST_DECLARE_EU(func_0028A5D0);
GUEST_DECLARE_EU(func_0028A640);
GUEST_DECLARE_EU(func_0028A6E0);
GUEST_DECLARE_EU(func_0028A6F8);
GUEST_DECLARE_EU(func_0028A7A8);
GUEST_DECLARE_EU(func_0028A808);
GUEST_DECLARE_EU(func_0028A850);
GUEST_DECLARE_EU(func_0028A938);
GUEST_DECLARE_EU(func_0028A960);
GUEST_DECLARE_EU(func_0028AA08);
GUEST_DECLARE_EU(func_0028AA28);
GUEST_DECLARE_EU(func_0028AAA8);
GUEST_DECLARE_EU(func_0028ACE8);
GUEST_DECLARE_EU(func_0028AEA8);
// Functions of other areas (the player's first half, the upper modules, the CRI and MPEG layers).
GUEST_DECLARE2(func_0024C070, 0x0024C070, 0x0024EFC0);
// This form takes two addresses for one function: the one in the func_ name comes first, and the
// same function's place in the other table second, here 0x2F50 higher. Swapping the two would bind
// the name to a different place in each table.
GUEST_DECLARE2(func_0024C150, 0x0024C150, 0x0024F0A0);
GUEST_DECLARE2(File_IsBusy, 0x0024D7B8, 0x00250708);
GUEST_DECLARE2(func_0024D7C8, 0x0024D7C8, 0x00250718);
GUEST_DECLARE2(BtlLoad_EndStageSwap, 0x0024E260, 0x002511B0);
GUEST_DECLARE2(func_0024EE58, 0x0024EE58, 0x00251DA8);
GUEST_DECLARE2(func_0024EE70, 0x0024EE70, 0x00251DC0);
GUEST_DECLARE2(func_00253020, 0x00253020, 0x00255F70);
GUEST_DECLARE2(func_002530B0, 0x002530B0, 0x00256000);
GUEST_DECLARE2(func_00253338, 0x00253338, 0x00256288);
GUEST_DECLARE2(func_00253F18, 0x00253F18, 0x00256E68);
GUEST_DECLARE2(func_00254030, 0x00254030, 0x00256F80);
GUEST_DECLARE2(func_00254090, 0x00254090, 0x00256FE0);
GUEST_DECLARE2(func_002544F0, 0x002544F0, 0x00257440);
GUEST_DECLARE2(func_00254B58, 0x00254B58, 0x00257AA8);
GUEST_DECLARE2(func_00254FE0, 0x00254FE0, 0x00257F30);
GUEST_DECLARE2(func_00255470, 0x00255470, 0x002583C0);
GUEST_DECLARE2(func_002556F8, 0x002556F8, 0x00258648);
GUEST_DECLARE2(func_00255A78, 0x00255A78, 0x002589C8);
GUEST_DECLARE2(func_00255E48, 0x00255E48, 0x00258D98);
GUEST_DECLARE2(func_00255ED0, 0x00255ED0, 0x00258E20);
GUEST_DECLARE2(func_00255F58, 0x00255F58, 0x00258EA8);
GUEST_DECLARE2(func_002560F0, 0x002560F0, 0x00259040);
GUEST_DECLARE2(func_00256258, 0x00256258, 0x002591A8);
GUEST_DECLARE2(func_00256410, 0x00256410, 0x00259360);
GUEST_DECLARE2(func_002564C0, 0x002564C0, 0x00259410);
GUEST_DECLARE2(func_00256788, 0x00256788, 0x002596D8);
GUEST_DECLARE2(func_00256D78, 0x00256D78, 0x00259CC8);
GUEST_DECLARE2(func_00256F88, 0x00256F88, 0x00259ED8);
GUEST_DECLARE2(func_00257278, 0x00257278, 0x0025A1C8);
GUEST_DECLARE2(func_002574E8, 0x002574E8, 0x0025A438);
GUEST_DECLARE2(func_00257538, 0x00257538, 0x0025A488);
GUEST_DECLARE2(func_002575C8, 0x002575C8, 0x0025A518);
GUEST_DECLARE2(func_00257738, 0x00257738, 0x0025A688);
GUEST_DECLARE2(func_00257A60, 0x00257A60, 0x0025A9B0);
GUEST_DECLARE2(func_00257AF8, 0x00257AF8, 0x0025AA48);
GUEST_DECLARE2(func_00257B38, 0x00257B38, 0x0025AA88);
GUEST_DECLARE2(func_00272450, 0x00272450, 0x002753A0);
GUEST_DECLARE2(func_002724A0, 0x002724A0, 0x002753F0);
GUEST_DECLARE2(func_002724F0, 0x002724F0, 0x00275440);
GUEST_DECLARE2(func_00272540, 0x00272540, 0x00275490);
GUEST_DECLARE2(func_00274150, 0x00274150, 0x002770A0);
GUEST_DECLARE2(func_00274298, 0x00274298, 0x002771E8);
GUEST_DECLARE2(func_00274300, 0x00274300, 0x00277250);
GUEST_DECLARE2(func_002743B0, 0x002743B0, 0x00277300);
GUEST_DECLARE2(func_00274448, 0x00274448, 0x00277398);
GUEST_DECLARE2(func_002744D8, 0x002744D8, 0x00277428);
GUEST_DECLARE2(func_002745E0, 0x002745E0, 0x00277530);
GUEST_DECLARE2(func_00274708, 0x00274708, 0x00277658);
GUEST_DECLARE2(func_00274878, 0x00274878, 0x002777C8);
GUEST_DECLARE2(func_00274A18, 0x00274A18, 0x00277968);
GUEST_DECLARE2(func_00274A68, 0x00274A68, 0x002779B8);
GUEST_DECLARE2(func_00274C00, 0x00274C00, 0x00277B50);
GUEST_DECLARE2(func_00275CE0, 0x00275CE0, 0x00278C30);
GUEST_DECLARE2(func_00275E88, 0x00275E88, 0x00278DD8);
GUEST_DECLARE2(func_00276150, 0x00276150, 0x002790A0);
GUEST_DECLARE2(func_002779C0, 0x002779C0, 0x0027A910);
GUEST_DECLARE2(func_00277E10, 0x00277E10, 0x0027AD60);
GUEST_DECLARE2(func_00278040, 0x00278040, 0x0027AF90);
GUEST_DECLARE2(func_00278158, 0x00278158, 0x0027B0A8);
// From here on entries with a single, European address are mixed with two-address ones. Choose the
// macro by the addresses that are known, not by the neighbouring lines.
GUEST_DECLARE_EU(func_00278B20);
GUEST_DECLARE_EU(func_00278E68);
GUEST_DECLARE_EU(func_00279748);
GUEST_DECLARE_EU(func_00279790);
GUEST_DECLARE_EU(func_002798E0);
GUEST_DECLARE_EU(func_00279970);
GUEST_DECLARE_EU(func_00279D30);
GUEST_DECLARE_EU(func_00279D80);
GUEST_DECLARE_EU(func_00279DD8);
GUEST_DECLARE_EU(func_00279E40);
GUEST_DECLARE_EU(func_0027A518);
GUEST_DECLARE_EU(func_0027A810);
GUEST_DECLARE_EU(func_0027ABE0);
GUEST_DECLARE_EU(mwPlyIsNextFrmReady, 0x0027AFD0);
GUEST_DECLARE_EU(func_0027B3B8);
GUEST_DECLARE_EU(func_0027B438);
GUEST_DECLARE_EU(func_0027B628);
GUEST_DECLARE_EU(func_0027B728);
GUEST_DECLARE_EU(func_0027BDE0);
GUEST_DECLARE_EU(func_0027C148);
GUEST_DECLARE_EU(func_0027C188);
GUEST_DECLARE_EU(func_0027C3B0);
GUEST_DECLARE_EU(func_0027C5F8);
GUEST_DECLARE_EU(func_0027C6F8);
GUEST_DECLARE_EU(func_0027C900);
GUEST_DECLARE_EU(func_0027C958);
GUEST_DECLARE_EU(func_0027C9D0);
GUEST_DECLARE_EU(func_0027CC60);
GUEST_DECLARE_EU(func_0027CDD8);
GUEST_DECLARE_EU(func_0027D100);
GUEST_DECLARE_EU(func_0027D108);
GUEST_DECLARE_EU(func_0027D110);
GUEST_DECLARE_EU(func_0027E5B0);
GUEST_DECLARE_EU(func_0027E5D0);
GUEST_DECLARE_EU(func_0027E5E8);
GUEST_DECLARE_EU(func_0027ECD8);
GUEST_DECLARE_EU(func_0027ED20);
GUEST_DECLARE_EU(func_0027F0D8);
GUEST_DECLARE_EU(mwPlyEntryAfs, 0x0027FFB8);
GUEST_DECLARE2(func_0028B0F0, 0x0028B0F0, 0x0028E040);
GUEST_DECLARE2(func_0028B258, 0x0028B258, 0x0028E1A8);
GUEST_DECLARE2(func_0028B9A0, 0x0028B9A0, 0x0028E8F0);
GUEST_DECLARE2(func_0028E3A8, 0x0028E3A8, 0x002912F8);
GUEST_DECLARE2(func_0028E8E0, 0x0028E8E0, 0x00291830);
GUEST_DECLARE2(func_0028F2F0, 0x0028F2F0, 0x00292240);
GUEST_DECLARE2(func_002904E0, 0x002904E0, 0x00293430);
GUEST_DECLARE2(func_00290A90, 0x00290A90, 0x002939E0);
GUEST_DECLARE2(func_00290B00, 0x00290B00, 0x00293A50);
GUEST_DECLARE2(func_00290B60, 0x00290B60, 0x00293AB0);
GUEST_DECLARE2(func_00290E40, 0x00290E40, 0x00293D90);
GUEST_DECLARE_EU(func_00291488);
GUEST_DECLARE_EU(func_002914F8);
GUEST_DECLARE_EU(func_00291518);
GUEST_DECLARE_EU(func_00291540);
GUEST_DECLARE_EU(func_002915A8);
GUEST_DECLARE_EU(func_00293338);
GUEST_DECLARE_EU(func_002934C0);
GUEST_DECLARE_EU(func_002935E0);
GUEST_DECLARE_EU(func_002938E0);
GUEST_DECLARE_EU(func_002946E8);
GUEST_DECLARE_EU(func_00294CB8);
GUEST_DECLARE_EU(func_00294E00);
GUEST_DECLARE_EU(func_00294E10);
GUEST_DECLARE_EU(func_002954B8);
GUEST_DECLARE_EU(func_00295518);
GUEST_DECLARE_EU(func_00295590);
GUEST_DECLARE_EU(func_002969F8);
GUEST_DECLARE_EU(func_00296A90);
GUEST_DECLARE_EU(func_00297318);
GUEST_DECLARE_EU(func_00297320);
GUEST_DECLARE_EU(func_00297338);
GUEST_DECLARE_EU(func_00297350);
GUEST_DECLARE_EU(func_00297368);
GUEST_DECLARE_EU(func_00297380);
GUEST_DECLARE_EU(func_00297390);
GUEST_DECLARE_EU(func_00297398);
GUEST_DECLARE_EU(func_002973A0);
GUEST_DECLARE_EU(func_002973F8);
GUEST_DECLARE_EU(func_00297DE8);
GUEST_DECLARE_EU(func_002984F0);
GUEST_DECLARE_EU(func_00298580);
GUEST_DECLARE_EU(func_00298940);
GUEST_DECLARE_EU(func_00298BD0);
GUEST_DECLARE_EU(func_002990E0);
GUEST_DECLARE_EU(func_002996A8);
GUEST_DECLARE_EU(func_0029A480);
GUEST_DECLARE_EU(func_0029A4F8);
GUEST_DECLARE_EU(func_0029A968);
GUEST_DECLARE_EU(func_0029A978);
GUEST_DECLARE_EU(func_0029A9A8);
GUEST_DECLARE_EU(func_0029AA88);
GUEST_DECLARE_EU(func_0029AB70);
GUEST_DECLARE_EU(func_0029AB88);
GUEST_DECLARE_EU(func_0029ABA0);
GUEST_DECLARE_EU(func_0029ABC0);
GUEST_DECLARE_EU(func_0029ABD8);
GUEST_DECLARE_EU(func_0029ABF0);
GUEST_DECLARE_EU(func_0029AC30);
GUEST_DECLARE_EU(func_0029AC58);
GUEST_DECLARE_EU(func_0029AC60);
GUEST_DECLARE_EU(func_0029AC68);
GUEST_DECLARE_EU(func_0029AC70);
GUEST_DECLARE_EU(func_0029AC78);
GUEST_DECLARE_EU(func_0029AC80);
GUEST_DECLARE_EU(func_0029ADE8);
GUEST_DECLARE_EU(func_0029AE40);
GUEST_DECLARE_EU(func_0029AE58);
GUEST_DECLARE_EU(func_0029AEA0);
GUEST_DECLARE_EU(func_0029AEC0);
GUEST_DECLARE_EU(func_0029AEE0);
GUEST_DECLARE_EU(func_0029AF00);
GUEST_DECLARE_EU(func_0029AF20);
GUEST_DECLARE_EU(func_0029AF40);
GUEST_DECLARE_EU(func_0029AF60);
GUEST_DECLARE_EU(func_0029AF80);
GUEST_DECLARE_EU(func_0029AFA0);
GUEST_DECLARE_EU(func_0029AFC0);
GUEST_DECLARE_EU(func_0029AFE0);
GUEST_DECLARE_EU(func_0029C560);
GUEST_DECLARE_EU(func_0029C638);
GUEST_DECLARE_EU(func_0029C790);

// ---- Small shared helpers -----------------------------------------------------------------------
// A big-endian word of the stream, as the system and video start codes are read.
KV_INLINE u32 sfd_be32(GuestContext* ctx, u32 a) {
    // Built from single bytes, so it works at any address and whatever the byte order of a word
    // load. The bytes 00 00 01 BA give 0x000001BA, where a little-endian word load would give
    // 0xBA010000. The casts matter: a u8 would be promoted to a signed int, and a first byte of
    // 0x80 or more shifted by 24 does not fit in one.
    return (u32)ld<u8>(ctx, a) << 24 | (u32)ld<u8>(ctx, a + 1) << 16 | (u32)ld<u8>(ctx, a + 2) << 8 | ld<u8>(ctx, a + 3);
}
// Rounds up to a multiple of 32: 33 gives 64, while 0 and 32 stay as they are. From 0xFFFFFFE1
// upwards the sum wraps and the result is 0.
KV_INLINE u32 sfd_align32(u32 x) { return (x + 31) & ~31u; }
// The sum is made in u32 because signed overflow is undefined in C++. Rounding is upwards for
// negative values as well: 65 gives 128, and -65 gives -64. Sizes above 0x7FFFFFC0 come out
// negative.
KV_INLINE s32 sfd_align64(s32 x) { return (s32)(((u32)x + 63) & ~63u); }

// Copies n guest bytes (any alignment, the ranges apart).
KV_INLINE void sfd_bytes_copy(GuestContext* ctx, u32 to, u32 from, u32 n) {
    // Shared by both loops, so the byte loop goes on where the word loop stopped. The copy runs
    // upwards; with to 4 bytes above from, it would read back words it has just written and repeat
    // the first one, which is why the ranges have to be apart.
    u32 i = 0;
    // The OR shows a low bit that is set in either address, so one test covers both. With to at
    // 0x1000 and from at 0x2002 the result has bit 1 set and the copy goes byte by byte. The
    // condition governs only the word loop under it.
    if (((to | from) & 3) == 0)
        for (; i + 4 <= n; i += 4) {
            // Polled once per step, in both loops, so that even a long copy does not keep the
            // runtime waiting until its end.
            poll(ctx);
            st<u32>(ctx, to + i, ld<u32>(ctx, from + i));
        }
    // Runs in either case: for the last 0 to 3 bytes after the word loop, or for all n when an
    // address is not aligned. For n = 10 on aligned addresses the words go at 0 and 4 and the
    // bytes at 8 and 9. With n = 0 neither loop does a step.
    for (; i < n; ++i) {
        poll(ctx);
        st<u8>(ctx, to + i, ld<u8>(ctx, from + i));
    }
}

// The SFD core's error report, handle check, conditions and lock.
KV_INLINE u32 sfd_error_report(GuestContext* ctx, u32 handle, u32 code, u32 ra) { return call(ctx, func_002879A8, ra, handle, code); }
// True means that the handle passed, because the guest function returns 0 for that. mw_check below
// also returns true for a handle that passed but tests for a nonzero result, so the two
// comparisons must not be made alike.
KV_INLINE bool sfd_check(GuestContext* ctx, u32 handle, u32 ra) { return call(ctx, func_00287BC8, ra, handle) == 0; }
// As in the other helpers, ra goes ahead of the guest arguments in call and is not one of them;
// the byte stream functions pass their own self for it.
KV_INLINE u32 sfd_condition(GuestContext* ctx, u32 handle, u32 n, u32 ra) { return call(ctx, func_00294A30, ra, handle, n); }
KV_INLINE u32 sfd_set_condition(GuestContext* ctx, u32 handle, u32 n, u32 value, u32 ra) {
    return call(ctx, func_00294868, ra, handle, n, value);
}
// Every way out of a function that takes the lock has to go through sfd_unlock, so fetch values
// under it, release, and then return. func_002850C0 works like this to read both counters and the
// waiting bytes as one consistent set.
KV_INLINE void sfd_lock(GuestContext* ctx, u32 ra) { call(ctx, func_00287C60, ra); }
KV_INLINE void sfd_unlock(GuestContext* ctx, u32 ra) { call(ctx, func_00287C78, ra); }

// Marks a module's output stream ready once its input stream is and the module's own test
// passes; true when it did.
KV_INLINE bool sfd_pass_ready_on(GuestContext* ctx, u32 handle, u32 in, u32 out, GuestFunction test, u32 ra) {
    // Asked first, so an output that is already marked gives false. True thus reports the change
    // to ready and not the state, and a caller can tie one-time work to it.
    if (call(ctx, func_00285838, ra, handle, out) == 1) return false;
    // The order counts: the module's test is called only after the input stream has reported
    // ready, so a test may rely on that. Ready means exactly 1 here; another nonzero answer does
    // not pass.
    if (call(ctx, func_00285838, ra, handle, in) != 1 || call(ctx, test, ra, handle) == 0) return false;
    call(ctx, func_00285818, ra, handle, out, 1u);
    return true;
}

// The player layer's handle check.
KV_INLINE bool mw_check(GuestContext* ctx, u32 handle, u32 ra) { return call(ctx, func_0027D6B0, ra, handle) != 0; }
// Composition modes 0 and 257 carry a picture user-data stream.
KV_INLINE bool mw_takes_user_ring(s32 mode) { return mode == 0 || mode == 257; }

}  // namespace guest
