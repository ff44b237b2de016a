// The MPEG library's records: the caller's decoder record, the library's work area with its
// callback table and pool, and the functions the library's files call across the folder.
#pragma once
#include "guest/sdk_graphics/sdk_graphics.h"

namespace guest {

// The decoder record, owned by the caller; its address goes to every entry point and callback.
namespace MpegDecoder {
constexpr Field<u32, 0> width;
constexpr Field<u32, 4> height;
constexpr Field<s32, 8> picture_count;
constexpr Field<s64, 16> pts;
constexpr Field<s64, 24> pts2;
constexpr Field<u64, 32> flags;
constexpr Field<s64, 40> field_pts;
constexpr Field<s64, 48> field_pts2;
constexpr Field<u64, 56> field_flags;
constexpr Field<u32, 64> work;
}  // namespace MpegDecoder

// The work area: a fixed part of 4288 bytes, then the pool's memory.
namespace MpegWorkArea {
constexpr u32 fixed_size = 4288;
constexpr Field<u32, 0> sequence_end;
constexpr Field<u32, 4> since_flush;
constexpr Field<u32, 8> output_phase;
constexpr u32 callbacks = 12;  // 7 MpegCallbackEntry
constexpr Field<u32, 96> block;
constexpr Field<u32, 100> word100;
constexpr u32 ipu_save = 104;
constexpr Field<u32, 140> interpolate;
constexpr Field<s64, 144> interpolate_step;
constexpr Field<s32, 152> last_pts;
constexpr Field<s32, 172> limit0;
constexpr Field<s32, 176> limit1;
constexpr Field<s32, 180> limit2;
constexpr Field<s32, 184> counter0;
constexpr Field<s32, 188> counter1;
constexpr Field<s32, 192> counter2;
constexpr Field<s32, 196> first_output;
constexpr Field<u32, 200> output_mode;
constexpr u32 centre_offsets = 204;
constexpr Field<u32, 228> display_width;
constexpr Field<u32, 232> display_height;
constexpr Field<u32, 240> output;
constexpr Field<u32, 256> references_missing;
constexpr Field<s64, 264> override_pts;
constexpr Field<u32, 272> override_state;
constexpr u32 pool = 288;
constexpr Field<s32, 304> decoded;
constexpr Field<u32, 456> dc_reset;
constexpr u32 record_table = 464;
constexpr u32 records = 512;
constexpr Field<u32, 1448> slot0_refs;
constexpr Field<u32, 1452> slot0_coefficients;
constexpr Field<u32, 1768> slot1_refs;
constexpr Field<u32, 1772> slot1_coefficients;
constexpr Field<u32, 2088> current_slot;
constexpr Field<u32, 2096> last_command;
constexpr Field<u32, 2100> prediction_block;
constexpr Field<u32, 2144> mpeg2;
constexpr Field<s32, 2148> display_base;
constexpr Field<s32, 2152> display_largest;
constexpr Field<u32, 2156> gop_first;
constexpr Field<u32, 2160> owner;
constexpr u32 tag_list = 2176;
constexpr Field<u32, 4256> abort;
}  // namespace MpegWorkArea

// A callback table entry (the entry of type t at W+12+12t).
namespace MpegCallbackEntry {
constexpr u32 size = 12;
constexpr Field<u32, 0> function;
constexpr Field<u32, 4> data;
constexpr Field<u32, 8> gp;
}  // namespace MpegCallbackEntry

// The record a callback receives in $a1.
namespace MpegCallbackData {
constexpr Field<u32, 0> type;
constexpr Field<u32, 4> message;
}  // namespace MpegCallbackData

namespace MpegPool {
constexpr Field<u32, 0> base;
constexpr Field<u32, 4> size;
constexpr Field<u32, 8> current;
constexpr Field<u32, 12> mark;
}  // namespace MpegPool

namespace MpegPictureRecord {
constexpr u32 size = 104;
constexpr Field<u32, 40> state;
}  // namespace MpegPictureRecord

// IPU registers and the IPU DMA channels.
namespace IpuReg {
constexpr u32 cmd = 0x10002000, ctrl = 0x10002010, bp = 0x10002020, top = 0x10002030;
constexpr u32 in_fifo = 0x10007010;
constexpr u32 d3_chcr = 0x1000B000, d3_madr = 0x1000B010, d3_qwc = 0x1000B020;
constexpr u32 d4_chcr = 0x1000B400, d4_madr = 0x1000B410, d4_qwc = 0x1000B420, d4_tadr = 0x1000B430;
constexpr u32 d9_chcr = 0x1000D400, d9_qwc = 0x1000D420;
}  // namespace IpuReg

// Callback types.
enum : u32 {
    MPEG_CB_ERROR = 0,
    MPEG_CB_DATA = 1,
    MPEG_CB_SAVE = 2,
    MPEG_CB_RESTORE = 3,
    MPEG_CB_CONVERSION = 4,
    MPEG_CB_TIME_STAMPS = 5,
};

// Across the library.
GUEST_DECLARE(func_0010D878);  // decoder reset
GUEST_DECLARE(func_0010D8D8);  // reference records freed
GUEST_DECLARE(func_0010D968);  // invoke a callback
GUEST_DECLARE(func_0010D9E0);  // data request
GUEST_DECLARE(func_0010DAB0);  // pool set-up
GUEST_DECLARE(func_0010DAC8);  // pool mark
GUEST_DECLARE(func_0010DAD8);  // pool rewind
GUEST_DECLARE(func_0010DAE8);  // pool allocation
GUEST_DECLARE(func_0010E070);  // MPEG-1 state
GUEST_DECLARE(func_0010E100);  // macroblock slots
GUEST_DECLARE(func_0010E160);  // IPU stop
GUEST_DECLARE(func_0010E228);  // print an error
GUEST_DECLARE(func_0010E238);  // formatted error report
GUEST_DECLARE(func_0010E270);  // error report
GUEST_DECLARE(func_0010E2C8);  // bitstream from memory
GUEST_DECLARE(func_00109988);  // MPEG-1 or MPEG-2 mode
GUEST_DECLARE(func_0010EEF0);  // IPU idle
GUEST_DECLARE(func_0010EF58);  // toIPU CHCR
GUEST_DECLARE(func_0010EFD0);  // IPU initial load
GUEST_DECLARE(func_0010ECB8);  // save the IPU input state
GUEST_DECLARE(func_0010EDA0);  // restore the IPU input state

// The write of a DMA channel's CHCR with interrupts off and the controller suspended.
void mpeg_write_chcr(GuestContext* ctx, u32 chcr, u32 value, u32 ra);
// Waits while IPU_CTRL's busy bit reads set.
void mpeg_wait_ipu_idle(GuestContext* ctx);

}  // namespace guest

namespace guest {

// The bitstream reader's work-area words.
namespace MpegWorkArea {
constexpr Field<u32, 308> mb_error;
constexpr Field<u32, 2128> window;
constexpr Field<s32, 2132> window_bits;
}  // namespace MpegWorkArea

GUEST_DECLARE(func_0010AC28);  // issue an IPU command
GUEST_DECLARE(func_0010AC58);  // wait for the IPU
GUEST_DECLARE(func_0010ADC0);  // a command's result
GUEST_DECLARE(func_0010AF48);  // variable-length decode
GUEST_DECLARE(func_0010B1B8);  // peek
GUEST_DECLARE(func_0010B2D8);  // flush
GUEST_DECLARE(func_0010B3E8);  // get
GUEST_DECLARE(func_0010B558);  // next start code
GUEST_DECLARE(func_0010BB40);  // extra information

// The abort sequence: both IPU channels stopped with the controller suspended, their counts
// cleared, the IPU reset.
void mpeg_abort_ipu(GuestContext* ctx, u32 ra);

}  // namespace guest

namespace guest {

GUEST_DECLARE(func_0010F380);  // 18 AddDmacHandler
GUEST_DECLARE(func_0010F390);  // 19 RemoveDmacHandler
GUEST_DECLARE(func_00110278);  // enable a DMAC cause
GUEST_DECLARE(func_00110210);  // disable a DMAC cause
GUEST_DECLARE(func_0010EBC8);  // fromIPU CHCR
GUEST_DECLARE(func_0010EC40);  // toIPU CHCR
GUEST_DECLARE(func_0010CC10);  // coefficients into the scratchpad
GUEST_DECLARE(func_0010CAA0);  // reference blocks into the scratchpad
GUEST_DECLARE(func_0010CC98);  // one-command conversion
GUEST_DECLARE(func_0010CF08);  // chunked conversion
GUEST_DECLARE(func_0010D1A0);  // picture conversion
GUEST_DECLARE(func_0010C308);  // output buffer check
GUEST_DECLARE(func_0010C3A8);  // raw output
GUEST_DECLARE(func_0010C638);  // picture marked output
GUEST_DECLARE(func_0010C660);  // time stamps and flags
GUEST_DECLARE(func_0010C7D8);  // frame output
GUEST_DECLARE(func_0010C8E8);  // field pair output

namespace IpuReg {
constexpr u32 d8_chcr = 0x1000D000, d8_madr = 0x1000D010, d8_qwc = 0x1000D020, d8_sadr = 0x1000D080;
constexpr u32 d9_madr = 0x1000D410, d9_tadr = 0x1000D430, d9_sadr = 0x1000D480;
}  // namespace IpuReg

namespace MpegPictureRecord {
constexpr Field<u32, 0> data;
constexpr Field<u32, 4> width;
constexpr Field<u32, 8> height;
constexpr Field<u32, 12> mb_width;
constexpr Field<u32, 16> mb_height;
constexpr Field<s64, 24> pts;
constexpr Field<s64, 32> pts2;
constexpr Field<u32, 44> coding_type;
constexpr Field<u32, 48> structure;
constexpr Field<u32, 52> progressive_sequence;
constexpr Field<u32, 56> progressive_frame;
constexpr Field<u32, 60> top_field_first;
constexpr Field<u32, 64> repeat_first_field;
constexpr u32 centre_offsets = 68;  // six words
constexpr Field<u32, 92> display_width;
constexpr Field<u32, 96> display_height;
}  // namespace MpegPictureRecord

namespace MpegWorkArea {
constexpr Field<u64, 160> display_length;
constexpr Field<u32, 168> alternator;
constexpr Field<u32, 244> out_width;
constexpr Field<u32, 248> out_height;
constexpr Field<u32, 252> out_size;
constexpr Field<u32, 396> picture_structure;
constexpr Field<u32, 2104> picture_output;
}  // namespace MpegWorkArea

// Runs a callback of the given type with a record that holds only the type.
void mpeg_callback(GuestContext* ctx, u32 w, u32 type, u32 ra);

}  // namespace guest

namespace guest {

// Header values of the work area.
namespace MpegWorkArea {
constexpr Field<u32, 236> first_structure;
constexpr Field<u32, 276> buffer0;
constexpr Field<u32, 316> horizontal_size;
constexpr Field<u32, 320> vertical_size;
constexpr Field<u32, 324> mb_width;
constexpr Field<u32, 328> mb_height;
constexpr Field<u32, 332> bit_rate;
constexpr Field<u32, 336> vbv_buffer_size;
constexpr Field<u32, 340> progressive_sequence;
constexpr Field<u32, 344> chroma_format;
constexpr Field<u32, 348> matrix_coefficients;
constexpr Field<u32, 352> display_horizontal;
constexpr Field<u32, 356> display_vertical;
constexpr Field<u32, 360> coding_type;
constexpr Field<u32, 400> top_field_first;
constexpr Field<u32, 404> frame_pred_frame_dct;
constexpr Field<u32, 408> concealment_vectors;
constexpr Field<u32, 412> repeat_first_field;
constexpr Field<u32, 416> progressive_frame;
constexpr Field<u32, 444> closed_gop;
constexpr Field<u32, 448> broken_link;
constexpr Field<s32, 452> display_number;
constexpr Field<s64, 2112> picture_pts;
constexpr Field<s64, 2120> picture_pts2;
constexpr Field<u32, 2136> load_intra;
constexpr Field<u32, 2140> load_non_intra;
}  // namespace MpegWorkArea

KV_INLINE u32 mpeg_get(GuestContext* ctx, u32 w, u32 n, u32 ra) { return call(ctx, func_0010B3E8, ra, w, n); }

GUEST_DECLARE(func_0010B640);  // start-code loop
GUEST_DECLARE(func_0010B760);  // picture header
GUEST_DECLARE(func_0010B828);  // extensions and user data
GUEST_DECLARE(func_0010BB88);  // display number
GUEST_DECLARE(func_0010BC00);  // GOP header
GUEST_DECLARE(func_0010E3E8);  // sequence header
GUEST_DECLARE(func_0010E3C8);  // record sizes
GUEST_DECLARE(func_0010E510);  // picture size and buffers
GUEST_DECLARE(func_0010E7B8);  // record data addresses
GUEST_DECLARE(func_0010E898);  // quantiser matrix from memory
GUEST_DECLARE(func_0010C050);  // record preparation
GUEST_DECLARE(func_0010BFC0);  // output of the picture due
GUEST_DECLARE(func_0010BEF0);  // picture decoding
GUEST_DECLARE(func_0010DB70);  // decode loop
GUEST_DECLARE(func_0010DD28);  // frame picture
GUEST_DECLARE(func_0010DE48);  // picture by structure
GUEST_DECLARE(func_0010DE90);  // field pair
GUEST_DECLARE(func_0010E008);  // end-of-sequence flush
GUEST_DECLARE(func_0010E080);  // backward reference output

}  // namespace guest
