// Sofdec's video layer: the MPEG start-code scanners and the system-stream parser, the MPEG
// layer's decoding units and their header readers, the software video decoder behind its table
// of entries, the IPU decoding pipeline with its input ring, the picture list and frame queries,
// the colour tables and small routines the movie library shares. What their files share.
//
// The Japanese program holds every one of these functions 0x2F50 higher with the same code; the
// layer's own data lies at that program's own addresses, of which only the European ones are
// known (see SfdDatum).
#pragma once
#include "guest/cri_fs/cri_fs.h"
#include "guest/libc/libc.h"
#include "guest/release_layout.h"
#include "guest/sofdec_player/sfd_handle.h"
#include "runtime/guest.h"

namespace guest {

// ---- Records -------------------------------------------------------------------------------
// {call-back, argument, last code} (12 bytes; the 20-byte form adds two words), called as
// call-back(argument, code).
namespace ErrorCallbackRecord {
constexpr Field<u32, 0> callback;
constexpr Field<u32, 4> argument;
constexpr Field<u32, 8> last_code;
}  // namespace ErrorCallbackRecord

// A data word or table of the layer. Only its European address is known, so a body reads it
// through `sfd_data`: in the Japanese release that ends in the fatal dump naming it.
struct SfdDatum {
    u32 eu;
    const char* what;
};
KV_INLINE u32 sfd_data(GuestContext* ctx, const SfdDatum& d) { return eu_data(ctx, d.eu, d.what); }


// The decoder's entries: the registered flag and twenty entry addresses.
namespace DecoderInterfaceTable {
constexpr SfdDatum address{0x0040DBD8, "Sofdec video: the table of decoder entries"};
constexpr Field<u32, 0> registered;
}  // namespace DecoderInterfaceTable

// The parsed stream information (101 bytes, copied as a 128-byte area).
namespace MpegStreamInfo {
constexpr u32 area = 128;
constexpr Field<u32, 0> horizontal_size;
constexpr Field<u32, 4> vertical_size;
constexpr Field<u32, 8> mb_width;
constexpr Field<u32, 12> mb_height;
constexpr Field<u32, 16> frame_rate_code;
constexpr Field<u32, 20> temporal_reference;
constexpr Field<u32, 24> picture_coding_type;
constexpr Field<u32, 28> drop_frame_flag;
constexpr Field<u32, 32> hours;
constexpr Field<u32, 36> minutes;
constexpr Field<u32, 40> seconds;
constexpr Field<u32, 44> pictures;
constexpr Field<u32, 48> gop_count;
constexpr Field<u32, 52> sequence_count;
constexpr Field<u32, 56> picture_structure;
constexpr Field<u32, 60> chroma_format;
constexpr Field<u32, 64> word64;
constexpr Field<u32, 68> word68;
constexpr Field<u32, 72> bit_rate;
constexpr Field<u32, 76> vbv_buffer_size;
constexpr Field<u16, 80> display_horizontal_size;
constexpr Field<u16, 82> display_vertical_size;
constexpr Field<u8, 84> field_count;
constexpr Field<u8, 85> progressive_frame;
constexpr Field<u8, 86> top_field_first;
constexpr Field<u8, 87> repeat_first_field;
constexpr Field<u8, 88> field_parity;
constexpr Field<u8, 89> aspect_ratio_information;
constexpr Field<u8, 90> constrained_parameters_flag;
constexpr Field<u8, 91> frame_rate_extension_n;
constexpr Field<u8, 92> frame_rate_extension_d;
constexpr Field<u8, 93> profile_and_level;
constexpr Field<u8, 94> progressive_sequence;
constexpr Field<u8, 95> low_delay;
constexpr Field<u8, 96> video_format;
constexpr Field<u8, 97> colour_description;
constexpr Field<u8, 98> colour_primaries;
constexpr Field<u8, 99> transfer_characteristics;
constexpr Field<u8, 100> matrix_coefficients;
}  // namespace MpegStreamInfo

// The software video decoder's record (1664 bytes), and the header state inside it.
namespace MpegVideoDecoder {
constexpr u32 size = 1664, stride = 1792;
constexpr Field<u32, 0> state;  // 1 free, 2 in use
constexpr u32 error_record = 4;
constexpr u32 params = 24;  // 16 words
constexpr u32 stream_info = 88;
constexpr u32 user_outputs = 280;  // 4 x {Sj buffer, call-back, argument}
constexpr Field<u32, 328> user_buffer;
constexpr Field<u32, 332> user_capacity;
constexpr Field<u32, 336> user_stored;
constexpr u32 header_state = 352, header_state_size = 1304;
}  // namespace MpegVideoDecoder

namespace MpegHeaderState {
constexpr Field<u32, 0> sequence_header_code;
constexpr Field<u32, 4> horizontal_size_value;
constexpr Field<u32, 8> vertical_size_value;
constexpr Field<u32, 12> aspect_ratio_information;
constexpr Field<u32, 16> frame_rate_code;
constexpr Field<u32, 20> bit_rate_value;
constexpr Field<u32, 24> marker_bit;
constexpr Field<u32, 28> vbv_buffer_size_value;
constexpr Field<u32, 32> constrained_parameters_flag;
constexpr Field<u32, 36> load_intra_quantiser_matrix;
constexpr Field<u32, 40> load_non_intra_quantiser_matrix;
constexpr Field<u32, 44> sequence_end_code;
constexpr Field<u32, 48> user_data_start_code;
constexpr Field<u32, 52> extension_start_code;
constexpr Field<u32, 56> frame_centre_offsets;
constexpr Field<u32, 64> extension_identifier;
constexpr Field<u32, 68> profile_and_level;
constexpr Field<u32, 72> progressive_sequence;
constexpr Field<u32, 76> chroma_format;
constexpr Field<u32, 80> horizontal_size_extension;
constexpr Field<u32, 84> vertical_size_extension;
constexpr Field<u32, 88> bit_rate_extension;
constexpr Field<u32, 92> vbv_buffer_size_extension;
constexpr Field<u32, 96> low_delay;
constexpr Field<u32, 100> frame_rate_extension_n;
constexpr Field<u32, 104> frame_rate_extension_d;
constexpr Field<u32, 108> video_format;
constexpr Field<u32, 112> colour_description;
constexpr Field<u32, 116> colour_primaries;
constexpr Field<u32, 120> transfer_characteristics;
constexpr Field<u32, 124> matrix_coefficients;
constexpr Field<u32, 128> display_horizontal_size;
constexpr Field<u32, 132> display_vertical_size;
constexpr Field<u32, 184> group_start_code;
constexpr Field<u32, 188> drop_frame_flag;
constexpr Field<u32, 192> time_code_hours;
constexpr Field<u32, 196> time_code_minutes;
constexpr Field<u32, 200> time_code_seconds;
constexpr Field<u32, 204> time_code_pictures;
constexpr Field<u32, 208> closed_gop;
constexpr Field<u32, 212> broken_link;
constexpr Field<u32, 216> picture_start_code;
constexpr Field<u32, 220> temporal_reference;
constexpr Field<u32, 224> picture_coding_type;
constexpr Field<u32, 228> vbv_delay;
constexpr Field<u32, 232> full_pel_forward_vector;
constexpr Field<u32, 236> forward_f_code;
constexpr Field<u32, 240> full_pel_backward_vector;
constexpr Field<u32, 244> backward_f_code;
constexpr Field<u32, 248> extra_bit_picture;
constexpr Field<u32, 252> extra_information_picture;
constexpr Field<u32, 276> intra_dc_precision;
constexpr Field<u32, 280> picture_structure;
constexpr Field<u32, 284> top_field_first;
constexpr Field<u32, 308> repeat_first_field;
constexpr Field<u32, 316> progressive_frame;
constexpr Field<u32, 708> horizontal_size;
constexpr Field<u32, 712> vertical_size;
constexpr Field<u32, 716> mb_width;
constexpr Field<u32, 720> mb_height;
constexpr Field<u32, 724> bit_rate;
constexpr Field<u32, 728> vbv_buffer_size;
constexpr Field<u32, 776> expected_kind;
constexpr Field<u32, 780> expected_identifier;
constexpr Field<u32, 784> sequence_scalable_present;
constexpr Field<u32, 788> picture_spatial_scalable_present;
constexpr Field<u32, 792> chroma_table_word;
constexpr Field<u32, 800> dc_table_a;
constexpr Field<u32, 816> dc_table_b;
constexpr Field<u32, 948> coded_width;
constexpr Field<u32, 952> coded_height;
constexpr Field<u32, 956> chroma_width;
constexpr Field<u32, 960> chroma_height;
constexpr Field<u32, 964> field_parity;
constexpr Field<u32, 968> field_pictures;
constexpr Field<u32, 1156> header_level;
constexpr Field<u32, 1168> sequence_headers;
constexpr Field<u32, 1172> sequence_ends;
constexpr Field<u32, 1176> user_data_headers;
constexpr Field<u32, 1180> extension_headers;
constexpr Field<u32, 1184> gop_headers;
constexpr Field<u32, 1188> picture_headers;
constexpr u32 pictures_by_type = 1192;  // 8 words
constexpr Field<u32, 1272> errors;
constexpr Field<u32, 1276> warnings;
}  // namespace MpegHeaderState

// The system-stream parser handle (256 bytes).
namespace SystemStreamParser {
constexpr u32 size = 256;
constexpr Field<u32, 0> state;  // 1 free, 2 in use
constexpr u32 error_record = 4;
constexpr Field<u32, 16> mode;
constexpr u32 pack_block = 24, system_block = 40, stream_blocks = 72, packet_block = 168;
constexpr Field<u64, 24> system_clock_reference;
constexpr Field<u32, 32> mpeg1_pack;
constexpr Field<u32, 36> mux_rate;
constexpr Field<u32, 40> header_length;
constexpr Field<u32, 44> rate_bound;
constexpr Field<u32, 48> audio_bound;
constexpr Field<u32, 52> video_bound;
constexpr Field<u32, 56> fixed_flag;
constexpr Field<u32, 60> csps_flag;
constexpr Field<u32, 64> system_audio_lock_flag;
constexpr Field<u32, 68> system_video_lock_flag;
constexpr Field<s64, 168> pts;
constexpr Field<s64, 176> dts;
constexpr Field<u32, 184> stream_id;
constexpr Field<u32, 188> stream_type;
constexpr Field<u32, 192> stream_number;
constexpr Field<u32, 196> packet_length;
constexpr Field<u32, 200> std_buffer_size;
constexpr Field<u32, 204> payload;
constexpr Field<u32, 212> parse_step;
constexpr u32 slot1 = 228, slot2 = 236, slot3 = 244;  // {function, argument}
}  // namespace SystemStreamParser

// The MPEG layer's decoding unit (1024 bytes).
namespace MpegUnit {
constexpr u32 size = 1024;
constexpr Field<u32, 44> work_b_4384;
constexpr Field<u32, 48> work_b_4352;
constexpr Field<u32, 52> work_b_4448;
constexpr Field<u32, 64> clamp;
constexpr Field<u32, 272> clamp_copy;
constexpr Field<u32, 392> state;
constexpr Field<u32, 396> word396;
constexpr u32 params = 400;  // 16 words
constexpr Field<u32, 404> param1;
constexpr Field<u32, 428> param7;
constexpr u32 info = 464;
constexpr u32 error_record = 592;
constexpr Field<u32, 604> counter_a;
constexpr Field<u32, 608> counter_b;
constexpr Field<u32, 676> aspect_code;
constexpr Field<u32, 680> bit_rate;
constexpr Field<u32, 684> vbv_buffer_size;
constexpr Field<u32, 688> constrained;
constexpr Field<u32, 692> closed_gop;
constexpr Field<u32, 696> broken_link;
constexpr Field<u32, 700> vbv_delay;
constexpr Field<u32, 724> word724;
constexpr Field<u32, 732> word732;
constexpr u32 forward_motion = 748, backward_motion = 784;  // 4 words each
constexpr Field<u32, 832> mb_count_minus_1;
constexpr Field<u32, 856> version;  // 0 unknown, 1 MPEG-1, 2 MPEG-2
constexpr Field<u32, 860> tag_number_a;
constexpr Field<u32, 864> tag_number_b;
constexpr Field<u32, 868> tag_number_c;
constexpr Field<u32, 896> skip_request;
constexpr Field<u32, 900> skip_count;
constexpr u32 chunk = 904;  // working SjChunk
constexpr Field<u32, 916> tag_value;
constexpr Field<u32, 932> param7_copy;
constexpr Field<u32, 944> decoder;
constexpr Field<u32, 948> last_header;  // 1 sequence, 2 GOP, 3 picture
constexpr u32 user_outputs = 952;  // 4 x {Sj buffer, call-back, argument}
constexpr Field<u32, 1000> user_buffer;
constexpr Field<u32, 1004> user_capacity;
constexpr Field<u32, 1008> user_stored;
}  // namespace MpegUnit

// A decoded picture on its way to the player (232 bytes, sixteen in every video decoder).
namespace VideoPictureEntry {
constexpr u32 size = 232, count = 16;
constexpr Field<u32, 0> state;  // 0 free, 1 taken, 2 ready, 3 returned but needed, 4 ready and needed
constexpr Field<s32, 4> holds;
constexpr Field<u32, 8> buffer;
constexpr u32 time_record = 12;  // 44-byte time-code record
constexpr Field<u16, 46> field_position;
constexpr Field<s32, 48> record_number;
constexpr Field<s32, 52> record_rate;
constexpr Field<s32, 56> time;
constexpr Field<s32, 60> rate;
constexpr Field<s32, 64> damage;
constexpr Field<s32, 68> second_count;
constexpr Field<s32, 72> sequences;
constexpr Field<s32, 76> sequence_number;
constexpr Field<s32, 80> presentation;
constexpr Field<u32, 84> user_pair;
constexpr u32 info = 88;
constexpr Field<u32, 104> frame_rate_code;
constexpr Field<u32, 108> temporal_reference;
constexpr Field<u64, 216> time_stamp;
constexpr Field<s32, 224> context_word;
}  // namespace VideoPictureEntry

// The toIPU input ring (96 bytes) and its register snapshot.
namespace IpuInputRing {
constexpr Field<u32, 0> base;
constexpr Field<u32, 4> tags;
constexpr Field<s32, 8> sectors;
constexpr Field<s32, 12> read_index;
constexpr Field<s32, 16> queued;
constexpr Field<s32, 20> uncommitted;
constexpr Field<s32, 24> ring_size;
constexpr Field<u32, 28> to_madr;
constexpr Field<u32, 32> to_tadr;
constexpr Field<u32, 36> to_qwc;
constexpr Field<u32, 40> to_chcr;
constexpr Field<u32, 44> from_madr;
constexpr Field<u32, 48> from_qwc;
constexpr Field<u32, 52> from_chcr;
constexpr Field<u32, 56> ipu_bp;
constexpr Field<u32, 60> ipu_ctrl;
constexpr Field<u32, 64> semaphore;
constexpr Field<u32, 68> running;
constexpr Field<u64, 72> committed;
constexpr Field<u32, 80> table;
constexpr Field<s32, 84> entries;
constexpr Field<u32, 88> word88;
constexpr Field<u32, 92> word92;
}  // namespace IpuInputRing

// The video decoder record inside every SFD handle.
namespace SfdVideoDecoder {
constexpr Field<u32, 0> unit;
constexpr u32 config = 4;  // 36 bytes
constexpr Field<s32, 12> max_width;
constexpr Field<s32, 16> max_height;
constexpr Field<u32, 20> work_area;
constexpr Field<s32, 24> buffer_width;
constexpr Field<s32, 28> buffer_height;
constexpr Field<s32, 32> buffer_count;
constexpr Field<u32, 36> buffer_area;
constexpr Field<u32, 40> library_work;
constexpr Field<u32, 44> ring_area;
constexpr u32 buffers = 48;  // 16 words
constexpr Field<u32, 112> handed_out;
constexpr Field<s32, 116> skip_state;
constexpr Field<u32, 120> accepted_kinds;
constexpr Field<u32, 124> end_of_pictures;
constexpr Field<u32, 128> header_flag;
constexpr Field<s32, 132> lateness_skips;
constexpr Field<s32, 136> sequences;
constexpr u32 info = 140;
constexpr Field<u32, 164> picture_coding_type;  // info + 24
constexpr Field<u32, 196> picture_structure;    // info + 56
constexpr Field<u8, 228> field_parity;          // info + 88
constexpr Field<s32, 268> gop_count;
constexpr Field<u32, 272> new_gop;
constexpr Field<s32, 276> stream_limit;
constexpr u32 interpolation = 280;  // 32 bytes
constexpr Field<u32, 312> forward_slot;
constexpr Field<u32, 316> backward_slot;
constexpr u32 descriptors = 320;  // 2 x 16 bytes
constexpr Field<u32, 352> older_anchor;
constexpr Field<u32, 356> newer_anchor;
constexpr Field<u32, 360> first_field;
constexpr Field<u32, 364> first_field_skipped;
constexpr Field<u32, 368> header_accepted;
constexpr Field<u32, 372> reference_damaged;
constexpr Field<s32, 376> entry_count;
constexpr u32 entries = 384;
constexpr u32 user_table = 4096;  // PictureUserDataTable, 156 bytes
constexpr Field<u32, 4104> user_slot_size;
constexpr Field<u32, 4108> user_slot;
constexpr Field<u32, 4112> user_bytes;
constexpr u32 saved_user = 4116;  // {address, bytes}
constexpr Field<s64, 4256> time_stamp;
constexpr Field<u32, 4264> ipu_active;
constexpr Field<s32, 4268> previous_starts;
constexpr Field<s32, 4272> current_starts;
constexpr Field<s32, 4276> complete_pictures;
constexpr u32 carried = 4280;  // 3 bytes
constexpr Field<u32, 4284> decoding;
constexpr Field<u32, 4288> end_code_sent;
constexpr Field<u32, 4292> input_terminated;
constexpr Field<u32, 4296> termination;
constexpr u32 library_context = 4304;  // 72 bytes
constexpr Field<u32, 4312> library_word8;
constexpr u32 ring = 4376;
constexpr Field<s32, 4472> error_kind;
constexpr Field<u32, 4476> error_message;

KV_INLINE u32 picture(u32 record, u32 i) { return record + entries + VideoPictureEntry::size * i; }
}  // namespace SfdVideoDecoder

// A time code (32 bytes) and the 44-byte record that keeps one with its picture number.
namespace TimeCode {
constexpr Field<u32, 0> frame_rate_code;
constexpr Field<u32, 4> drop_frame_flag;
constexpr Field<u32, 8> hours;
constexpr Field<u32, 12> minutes;
constexpr Field<u32, 16> seconds;
constexpr Field<u32, 20> pictures;
constexpr Field<u32, 24> temporal_reference;  // added to the pictures when converted
constexpr Field<u16, 28> field_count;
constexpr Field<s16, 30> field_position;  // signed: 500 counts each when converted
}  // namespace TimeCode
namespace TimeCodeRecord {
constexpr u32 size = 44;
constexpr Field<u32, 0> valid;
constexpr u32 time_code = 4;
constexpr Field<s32, 36> number;
constexpr Field<s32, 40> rate;
}  // namespace TimeCodeRecord

// ---- Data ------------------------------------------------------------------------------------
constexpr SfdDatum k_colour_block{0x0040C3D8, "Sofdec video: the prepared colour tables"};
constexpr SfdDatum k_decoder_error_record{0x0040DC30, "Sofdec video: the video decoder's error record"};
constexpr SfdDatum k_parser_table{0x0040DC48, "Sofdec video: the system-stream parser's handle table pointer"};
constexpr SfdDatum k_increment_codes{0x0040DC50, "Sofdec video: the macroblock address increment codes"};
constexpr SfdDatum k_unit_error_record{0x0040DC98, "Sofdec video: the MPEG layer's error record"};
constexpr SfdDatum k_clamp_pointer{0x0040DCB4, "Sofdec video: the byte clamp table's pointer"};
constexpr SfdDatum k_clamp_table{0x0040DCC0, "Sofdec video: the byte clamp table"};
constexpr SfdDatum k_work_size_word{0x0040E228, "Sofdec video: the work size's checked word"};
constexpr SfdDatum k_look_ahead_failures{0x0040FAEC, "Sofdec video: the look-ahead failure count"};
constexpr SfdDatum k_mpeg_library_flag{0x0040FAF0, "Sofdec video: the MPEG library's flag"};
constexpr SfdDatum k_decoder_id{0x004AEEB8, "Sofdec video: the video decoder's identification"};
constexpr SfdDatum k_parser_id{0x004AEF58, "Sofdec video: the system-stream parser's identification"};
constexpr SfdDatum k_layer_id{0x004AEFC0, "Sofdec video: the MPEG layer's identification"};
constexpr SfdDatum k_picture_rates{0x004B1620, "Sofdec video: the picture rates by frame rate code"};  // pictures per 1000 s by frame_rate_code
constexpr SfdDatum k_nominal_rates{0x004B13C8, "Sofdec video: the nominal picture rates by frame rate code"};
// The picture rate of a frame rate code (the code as the stream gave it, 4 bits).
KV_INLINE s32 sfd_picture_rate(GuestContext* ctx, u32 code) { return ld<s32>(ctx, sfd_data(ctx, k_picture_rates) + 4 * code); }
// Decoder records.
constexpr SfdDatum k_decoder_id_pointer{0x00527C18, "Sofdec video: the video decoder's identification pointer"};
constexpr SfdDatum k_decoder_defaults{0x00527C20, "Sofdec video: the video decoder records' default parameters"};
constexpr SfdDatum k_decoder_count{0x00527C60, "Sofdec video: the video decoder record count"};
constexpr SfdDatum k_decoder_records{0x00527C64, "Sofdec video: the video decoder records pointer"};
constexpr SfdDatum k_decoder_checked{0x00527C68, "Sofdec video: the last video decoder record checked"};
// The MPEG layer.
constexpr SfdDatum k_unit_defaults{0x00527C80, "Sofdec video: the MPEG units' default parameters"};
constexpr SfdDatum k_work_area_b{0x00527CD0, "Sofdec video: the MPEG layer's second work area"};
constexpr SfdDatum k_unit_count{0x00527CD4, "Sofdec video: the MPEG unit count"};
constexpr SfdDatum k_units{0x00527CD8, "Sofdec video: the MPEG units pointer"};
constexpr SfdDatum k_unit_checked{0x00527CDC, "Sofdec video: the last MPEG unit checked"};
constexpr SfdDatum k_decoder_area{0x00527CE0, "Sofdec video: the picture decoder's work area"};
// The video decoder records' shared words.
constexpr SfdDatum k_video_config{0x00539330, "Sofdec video: the video decoder records' shared configuration"};
constexpr SfdDatum k_video_library_areas{0x00539358, "Sofdec video: the video decoder records' library areas"};
constexpr SfdDatum k_video_buffers{0x00539360, "Sofdec video: the video decoder records' buffers"};
constexpr SfdDatum k_video_user_settings{0x005393A0, "Sofdec video: the video decoder records' user-data settings"};
constexpr SfdDatum k_shared_library_context{0x005393B0, "Sofdec video: the MPEG library's shared context"};

// Video start-code kinds and the masks the layers pass.
constexpr u32 KIND_SLICE = 1, KIND_FIRST_SLICE = 3, KIND_PICTURE = 4, KIND_GOP = 8, KIND_EXTENSION = 16,
              KIND_USER_DATA = 32, KIND_SEQUENCE = 64, KIND_SEQUENCE_END = 128, KIND_HEADERS = 0xCC;

// ---- Helpers -------------------------------------------------------------------------------
// An Sj buffer's slot, called with the buffer in $a0.
template <class... A>
KV_INLINE u32 sfd_sj(GuestContext* ctx, u32 sj, u32 slot, u32 ra, A... args) {
    return vcall(ctx, sj, 0, slot, ra, args...);
}

// The record reporting of the Sofdec libraries: the code is stored as the record's last code and,
// when it is not 0 and a call-back is set, the call-back is called with (argument, code).
void sfd_report(GuestContext* ctx, u32 record, u32 code, u32 ra);

// The fixed-field reader of the header parsers: most significant bit first from the first bit of
// a header; `end` reports the first byte after the last bit read. When `limit` is not 0 no byte
// at or after it is read: such bits read as 0 and `overrun` is set.
struct SfdBits {
    GuestContext* ctx;
    u32 start;
    u32 bit = 0;
    u32 limit = 0;
    bool overrun = false;
    u32 get(u32 n);
    u32 peek(u32 n);
    // A look at the next bits that does not count as reading them: beyond the limit they read 0
    // and the header is not cut off.
    u32 look(u32 n) {
        bool was = overrun;
        u32 v = peek(n);
        overrun = was;
        return v;
    }
    void skip(u32 n) { bit += n; }
    u32 end() const { return start + (bit + 7) / 8; }
    u32 consumed() const { return (bit + 7) / 8; }
};

// The check every accessor of a handle, unit or record runs first: false, with the code reported
// for no object and returned in $v0, when the check does not answer 0.
KV_INLINE bool sfd_checked(GuestContext* ctx, GuestFunction check, GuestFunction report, u32 object, u32 code, u32 ra) {
    if (call(ctx, check, ra, object) == 0) return true;
    ret(ctx, call(ctx, report, ra, 0u, code));
    return false;
}

// User data into a Sj buffer's free space, in two pieces where the space wraps; what does not
// fit is dropped.
void sfd_deliver(GuestContext* ctx, u32 sj, u32 data, u32 bytes, u32 ra);

// A word of the SFD handle's table of settings and module pointers.
KV_INLINE u32 sfd_setting(GuestContext* ctx, u32 handle, u32 n) { return ld<u32>(ctx, handle + SfdHandle::word_table + 4 * n); }
KV_INLINE u32 sfd_decoder(GuestContext* ctx, u32 handle) { return SfdHandle::video_decoder.get(ctx, handle); }

// ---- Other areas -----------------------------------------------------------------------------
// The SDK kernel library.
GUEST_DECLARE(func_0010F660);  // CreateSema
GUEST_DECLARE(func_0010F670);  // DeleteSema
GUEST_DECLARE(func_0010F680);  // SignalSema
GUEST_DECLARE(func_0010F6A0);  // WaitSema
GUEST_DECLARE(func_001186A0);  // disable interrupts
GUEST_DECLARE(func_001186F8);  // enable interrupts
// The SDK MPEG library.
GUEST_DECLARE(sceMpegInit, 0x0010D428);
GUEST_DECLARE(func_0010D4D8);  // create a decoder
GUEST_DECLARE(func_0010D930);  // register a call-back
GUEST_DECLARE(func_0010D6E8);  // delete
GUEST_DECLARE(func_0010D878);  // reset
GUEST_DECLARE(func_0010D810);  // the stream has ended
GUEST_DECLARE(func_0010D730);  // decode a picture, 32-bit colour
GUEST_DECLARE(func_0010D778);  // decode a picture, the library's layout
// CRI file system and stream buffers.
GUEST_DECLARE_EU(func_002683C8);  // split a chunk
GUEST_DECLARE_EU(func_00266110);  // a memory Sj buffer over a range
GUEST_DECLARE_EU(func_002675B0);  // a line's counter word
GUEST_DECLARE_EU(func_00269EC0);  // the alpha level
// Sofdec upper modules.
GUEST_DECLARE_EU(func_00294A30);  // a word of the handle's table
GUEST_DECLARE_EU(func_00294868);  // set one
GUEST_DECLARE_EU(func_00291070);  // can the IPU side take more work
GUEST_DECLARE_EU(func_00291058);  // one complete picture taken
GUEST_DECLARE_EU(func_00292D58);  // the resource-reuse flag
GUEST_DECLARE_EU(func_00293708);  // the time stamp of an input position
GUEST_DECLARE_EU(func_00295038);  // initialise a time-code record
GUEST_DECLARE_EU(func_00295E60);  // time code to picture number
GUEST_DECLARE_EU(func_002950A8);
GUEST_DECLARE_EU(func_00295148);
GUEST_DECLARE_EU(func_00295758);  // the playback clock
GUEST_DECLARE_EU(func_002964B0);  // is a picture due
GUEST_DECLARE_EU(func_00296990);
GUEST_DECLARE_EU(func_002969B8);  // decode-time statistics
GUEST_DECLARE_EU(func_0029C800);  // the time counter
GUEST_DECLARE_EU(func_00292A20);  // a decoded picture counted
GUEST_DECLARE_EU(func_00292A88);  // a skipped picture counted
// The Sofdec player's core.
GUEST_DECLARE_EU(func_002879A8);  // the SFD error entry
GUEST_DECLARE_EU(func_00287BC8);  // make a handle current
GUEST_DECLARE_EU(func_00287C60);  // the SFD lock
GUEST_DECLARE_EU(func_00287C78);
GUEST_DECLARE_EU(func_00281110);  // the player's error message
GUEST_DECLARE_EU(func_00285160);
GUEST_DECLARE_EU(func_00285878);
GUEST_DECLARE_EU(func_002850A0);
GUEST_DECLARE_EU(func_00285080);
GUEST_DECLARE_EU(func_002851C0);
GUEST_DECLARE_EU(func_00284B88);
GUEST_DECLARE_EU(func_00284C60);
GUEST_DECLARE_EU(func_00285898);
GUEST_DECLARE_EU(func_002858E8);
GUEST_DECLARE_EU(func_00285AA0);
GUEST_DECLARE_EU(func_00285B38);
GUEST_DECLARE_EU(func_00285BA0);
GUEST_DECLARE_EU(func_00285BE8);
GUEST_DECLARE_EU(func_00285D28);
GUEST_DECLARE_EU(func_0028A348);
GUEST_DECLARE_EU(func_0028AF10);
GUEST_DECLARE_EU(func_0028AF98);

}  // namespace guest

namespace guest {
// The start-code classifier and scanners, for the files that use them as host helpers.
u32 start_code_video_kind(GuestContext* ctx, u32 p);
u32 start_code_scan_forward(GuestContext* ctx, u32 start, u32 length, u32 mask);
u32 start_code_scan_backward(GuestContext* ctx, u32 end, u32 length, u32 mask);
}  // namespace guest

namespace guest {
// The header order check every video header parser runs on entry: an error when the expected
// start-code kind is neither 0 nor `kind`, or an extension identifier is still expected.
KV_INLINE void header_order_check(GuestContext* ctx, u32 h, u32 kind) {
    u32 expected = MpegHeaderState::expected_kind.get(ctx, h);
    if ((expected != 0 && expected != kind) || MpegHeaderState::expected_identifier.get(ctx, h) != 0)
        MpegHeaderState::errors.set(ctx, h, MpegHeaderState::errors.get(ctx, h) + 1);
}
KV_INLINE void header_error(GuestContext* ctx, u32 h) {
    MpegHeaderState::errors.set(ctx, h, MpegHeaderState::errors.get(ctx, h) + 1);
}
}  // namespace guest

namespace guest {
// Skips a quantiser matrix of 64 bytes in a header.
void header_skip_matrix(GuestContext* ctx, SfdBits& bits);
}  // namespace guest

namespace guest {
// The console registers of the IPU and of its two DMA channels.
constexpr u32 IPU_CMD = 0x10002000, IPU_CTRL = 0x10002010, IPU_BP = 0x10002020;
constexpr u32 FROM_IPU_CHCR = 0x1000B000, FROM_IPU_MADR = 0x1000B010, FROM_IPU_QWC = 0x1000B020;
constexpr u32 TO_IPU_CHCR = 0x1000B400, TO_IPU_MADR = 0x1000B410, TO_IPU_QWC = 0x1000B420, TO_IPU_TADR = 0x1000B430;
constexpr u32 D_ENABLER = 0x1000F520, D_ENABLEW = 0x1000F590;

// A wait on an IPU register bit that only the IPU clears: after this many kernel polls without
// a change the IPU is taken as stuck.
constexpr u32 k_ipu_wait_polls = 1u << 22;
}  // namespace guest

namespace guest {
// The time-code records of an SFD handle, and the copy of a 44-byte record.
namespace SfdTimes {
constexpr u32 first_number = 3464, first_rate = 3468;
constexpr u32 furthest_code = 3476, furthest_number = 3508;
constexpr u32 sequence_end_number = 3552;
constexpr u32 latest_code = 3564, latest_number = 3596, latest_rate = 3600;
constexpr u32 first_decoded_code = 3652, first_decoded_number = 3684, first_decoded_rate = 3688;
constexpr u32 current_field_count = 3424, current_field_position = 3426;
}  // namespace SfdTimes
void sfd_copy(GuestContext* ctx, u32 to, u32 from, u32 n);
// A picture count in 90 kHz ticks at a picture rate (pictures per 1000 s); 0 at a rate of 0.
s64 sfd_ticks(s64 pictures, s32 rate);
}  // namespace guest
