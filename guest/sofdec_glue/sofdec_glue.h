// The CRI Sofdec upper modules and PS2 glue: the SFD handle (creation, stop, rebuild, the server
// and its states, the entry points), its parameter table, the modules and their wiring, the
// playback clock, the movie header readers, the frame-conversion (Fx) library, the picture
// information text, the hardware-timer time base and the GS image store.
// What the folder's files share: the guest data they name, the records they own, and the
// functions they call across files and beyond the folder.
#pragma once
#include "guest/libc/libc.h"
#include "runtime/guest.h"

namespace guest {

// ---- Guest data ------------------------------------------------------------------------------------
// The folder's functions are in the European table only (the Japanese addresses of this code and
// its data are not known), so they name their data by its European addresses.
inline constexpr u32 sfd_current_handle = 0x0040F8B0;  // written by the handle test
inline constexpr u32 sfd_default_params = 0x0040F8B8;  // SfdParamTable of the library
inline constexpr u32 sfd_status_summary = 0x0040FA50;
inline constexpr u32 sfd_library_error = 0x0040FA54;  // the library's own error record
inline constexpr u32 sfd_time_record = 0x0040FA68;    // SfdLibTime
inline constexpr u32 sfd_time_unit = 0x0040FA70;      // word +8 of the library time record
inline constexpr u32 sfd_module_list = 0x0040FA78;    // 15 module descriptors
inline constexpr u32 sfd_rebuild_flag = 0x0040FAB4;
inline constexpr u32 sfd_handle_table = 0x0040FABC;  // 8 SfdHandle addresses
inline constexpr u32 sfd_restore_hook = 0x0040FAF8;
inline constexpr u32 sfd_work_size = 0x0040FB00;
inline constexpr u32 sfd_frame_hook = 0x0040FB04;
inline constexpr u32 sfd_trace_ticks = 0x0040FB08;  // 64-bit, then 0x40FB10, 0x40FB14, 0x40FB18
inline constexpr u32 sfd_trace_ticks_result = 0x0040FB10;
inline constexpr u32 sfd_trace_stamp_count = 0x0040FB14;
inline constexpr u32 sfd_trace_stamp_result = 0x0040FB18;
inline constexpr u32 sfd_timer_log_record = 0x0040FB28;  // the SfdTimerRecord of the last correction
inline constexpr u32 sfd_guard_word = 0x004B15E0;        // 0x5A5A5A5A in the program's data
inline constexpr u32 sfd_state_jump_table = 0x004B1600;  // seven entries of the server step
inline constexpr u32 sfd_frame_rate_table = 0x004B1620;  // frames per 1000 s by frame-rate code
inline constexpr u32 sfd_time_code_table = 0x004B1648;   // converters, two words per frame-rate code

inline constexpr u32 k_sfd_handles = 8;
inline constexpr u32 k_sfd_guard = 0x5A5A5A5A;
inline constexpr s32 k_sfd_no_value = -5;  // a stored last value of -5 means none yet

// ---- Records ---------------------------------------------------------------------------------------
// The creation record a player fills for the SFD layer (68 bytes).
namespace SfdCreateParams {
constexpr u32 size_of = 68;
constexpr Field<u32, 0> module_table;
constexpr Field<u32, 4> buffer;
constexpr Field<u32, 60> work_area;
constexpr Field<u32, 64> work_size;
}  // namespace SfdCreateParams

// An SFD handle: the per-movie object of the SFD layer, built in the creator's work area.
namespace SfdHandle {
constexpr u32 min_work = 14104, max_work = 28208;
constexpr u32 create_params = 0;  // copy of the SfdCreateParams
constexpr Field<s32, 68> exec_request;
constexpr Field<s32, 72> state;
constexpr Field<s32, 76> requested;
constexpr Field<s32, 80> pause_switch;
constexpr Field<s32, 84> pause_count;
constexpr u32 movie_info = 120;  // 2196 bytes, the SFD core's
constexpr Field<s32, 120> movie_info_used;
constexpr Field<s32, 264> movie_info_word;
constexpr u32 movie_info_block = 268;
constexpr u32 info_record = 2316;  // 64 bytes
constexpr Field<s32, 2336> frame_rate_code;
constexpr u32 picture_record = 2384;  // 160 bytes
constexpr Field<s32, 2384> counter_a;
constexpr Field<s32, 2388> counter_b;
constexpr Field<s32, 2408> frame_mark;
constexpr Field<s32, 2412> auto_pause;
constexpr Field<s32, 2416> auto_pause_count;
constexpr Field<s32, 2420> first_channel_word;
constexpr u32 error_record = 2544;
constexpr Field<u32, 2544> error_hook;
constexpr Field<u32, 2548> error_hook_object;
constexpr u32 params = 2564;    // SfdParamTable, the working table
constexpr u32 retained = 2964;  // SfdParamTable, what the application set
constexpr Field<s32, 2984> branch2_word;
constexpr Field<s32, 2988> branch3_word;
constexpr u32 time_area = 3368;  // SfdTimeArea
constexpr u32 stream_records = 4872;  // 8 SfdStreamRecord of 116 bytes
constexpr Field<u32, 5044> buffer_address;  // SfdBufferDesc at +5044
constexpr Field<s32, 5048> buffer_units;
constexpr u32 buffer_record = 5044;
constexpr u32 module_slots = 7976;  // 9 SfdModuleSlot of 68 bytes
constexpr Field<s32, 7996> slot0_output;
constexpr Field<u32, 8120> video_work;
constexpr Field<u32, 13864> rate_info;  // SfdRateInfo attached, 0 = none
constexpr u32 position = 13868;         // 12 bytes: {word, word (-3 = unset), word}
constexpr Field<s32, 13872> position_given;
constexpr u32 time_stats = 13880;  // six SfdTimeStats of 32 bytes
constexpr u32 server_stats = 14040;
}  // namespace SfdHandle

// The SFD core's stream records of a handle, 116 bytes each.
namespace SfdStreamRecord {
constexpr u32 size_of = 116;
constexpr Field<s32, 8> flag_a;
constexpr Field<s32, 12> flag_b;
constexpr Field<u32, 20> sj;
constexpr Field<u32, 24> buffer;
constexpr Field<s32, 28> capacity;
constexpr u32 stamp_ring = 56;  // SfdStampRing
constexpr Field<s32, 76> writer;
constexpr Field<s32, 80> reader;
}  // namespace SfdStreamRecord
KV_INLINE u32 sfd_stream(u32 h, u32 i) { return h + SfdHandle::stream_records + SfdStreamRecord::size_of * i; }

// A module slot of a handle, 68 bytes; nine of them.
namespace SfdModuleSlot {
constexpr u32 size_of = 68;
constexpr Field<s32, 0> flag_a;
constexpr Field<s32, 4> flag_b;
constexpr Field<u32, 8> work;
constexpr Field<u32, 12> descriptor;
constexpr Field<s32, 16> input;
constexpr Field<s32, 20> output0;
constexpr Field<s32, 24> output1;
constexpr Field<s32, 28> output2;
constexpr Field<s32, 32> source_size;
}  // namespace SfdModuleSlot
KV_INLINE u32 sfd_slot(u32 h, u32 m) { return h + SfdHandle::module_slots + SfdModuleSlot::size_of * m; }

// The stamp ring of a stream record (20 bytes) and its 16-byte stamps.
namespace SfdStampRing {
constexpr Field<u32, 0> array;
constexpr Field<s32, 4> capacity;
constexpr Field<s32, 8> held;
constexpr Field<s32, 12> write;
constexpr Field<s32, 16> read;
}  // namespace SfdStampRing

// A time stamp of the time area (44 bytes).
namespace SfdTimeStamp {
constexpr u32 size_of = 44;
constexpr Field<s32, 0> valid;
constexpr u32 detail = 4;
constexpr Field<s32, 36> count;
constexpr Field<s32, 40> unit;
}  // namespace SfdTimeStamp

// The playback-time words of a handle (handle offsets; the area starts at +3368).
namespace SfdTimeArea {
constexpr u32 sources = 3368;  // six time-source functions, then word 6 at +3392
constexpr Field<u32, 3392> source6;
constexpr u32 detail = 3396;
constexpr u32 stamp0 = 3428, stamp1 = 3472, stamp2 = 3516, stamp3 = 3560, stamp4 = 3604, stamp5 = 3648;
constexpr Field<s32, 3692> offset_count;
constexpr Field<s32, 3696> offset_unit;
constexpr Field<s64, 3704> time64;
constexpr Field<s64, 3712> ticks90k;
constexpr Field<s32, 4004> shown_count;
constexpr Field<s32, 4008> shown_unit;
constexpr Field<s32, 4012> pair_count;
constexpr Field<s32, 4016> pair_unit;
constexpr Field<s32, 4020> now_count;
constexpr Field<s32, 4024> now_unit;
constexpr Field<s32, 4028> last_value;
constexpr Field<s32, 4032> smooth_step;
constexpr Field<s32, 4036> largest_step;
constexpr Field<s32, 4040> smallest_step;
constexpr Field<s32, 4044> request_a;
constexpr Field<s32, 4048> frame_clock;
constexpr Field<s32, 4052> speed;
constexpr Field<s32, 4056> request_b;
constexpr Field<s32, 4060> request_b_x;
constexpr Field<s32, 4064> request_b_y;
constexpr Field<s32, 4068> late_count;
constexpr Field<f32, 4072> late_time;
constexpr Field<s32, 4076> window_decision;
constexpr Field<f32, 4080> window_time;
constexpr Field<s32, 4084> second_clock;
constexpr Field<s32, 4088> change_clock;
constexpr Field<u32, 4092> ext_function;
constexpr Field<s32, 4096> ext_last;
constexpr Field<s32, 4100> ext_count;
constexpr Field<s32, 4104> ext_unit;
constexpr Field<s32, 4108> ext_wrap;
constexpr Field<u32, 4112> ext_argument;
constexpr u32 timer = 4120;  // SfdTimerRecord
constexpr u32 restore_block = 4824;  // 12 bytes
}  // namespace SfdTimeArea

// The timer record of the audio clock correction (448 bytes, at handle +4120).
namespace SfdTimerRecord {
constexpr u32 size_of = 448;
constexpr Field<s32, 0> correct;
constexpr Field<s32, 4> hold_back;
constexpr Field<s32, 8> synced;
constexpr Field<s32, 12> follow;
constexpr Field<s32, 16> ring_length;
constexpr Field<s32, 20> ring_writes;
constexpr u32 ring = 24;  // 60 signed words
constexpr u32 ring_capacity = 60;
constexpr Field<s64, 264> audio_count;
constexpr Field<s64, 272> audio_unit;
constexpr Field<s64, 280> system_count;
constexpr Field<s64, 288> system_unit;
constexpr Field<s64, 296> out_count;
constexpr Field<s64, 304> out_unit;
constexpr Field<s64, 312> step_count;
constexpr Field<s64, 320> step_unit;
constexpr Field<s64, 328> threshold_count;
constexpr Field<s64, 336> threshold_unit;
constexpr Field<s64, 344> first_offset_count;
constexpr Field<s64, 352> first_offset_unit;
constexpr Field<s64, 360> later_offset_count;
constexpr Field<s64, 368> later_offset_unit;
constexpr Field<s64, 376> anchor_system;
constexpr Field<s64, 384> anchor_output;
constexpr Field<s64, 392> highest_audio;
constexpr Field<s32, 400> unsynced_anchors;
constexpr Field<s32, 404> forward_steps;
constexpr Field<s32, 408> backward_steps;
constexpr Field<s32, 412> ring_resets;
constexpr Field<s32, 416> threshold_anchors;
constexpr Field<s32, 420> average;
constexpr Field<s32, 424> average2;
constexpr Field<s32, 428> unsynced_max;
constexpr Field<s32, 432> unsynced_min;
constexpr Field<s32, 436> synced_max;
constexpr Field<s32, 440> synced_min;
}  // namespace SfdTimerRecord

// A rate information record attached to a handle (3544 bytes).
namespace SfdRateInfo {
constexpr u32 size_of = 3544;
constexpr Field<s32, 0> state;
constexpr Field<s32, 4> candidate;
constexpr Field<s32, 8> second;
constexpr u32 movie_info = 12;
constexpr Field<s32, 12> movie_info_used;
constexpr Field<s32, 24> info_rate;
constexpr Field<s32, 64> info_divisor;
constexpr u32 slot1_block = 2208, video_block = 2768, stamp = 2780, audio_block = 3340;
constexpr Field<s32, 3496> rate;
constexpr Field<s32, 3500> measured_amount;
constexpr Field<s32, 3504> measured_count;
constexpr Field<s32, 3508> measured_unit;
constexpr Field<s32, 3512> video_captured;
constexpr Field<s32, 3516> audio_captured;
constexpr Field<s32, 3520> no_rate;
constexpr Field<s32, 3524> app_amount;
constexpr Field<s32, 3528> app_count;
constexpr Field<s32, 3532> app_unit;
constexpr Field<s32, 3536> app_rate;
constexpr Field<s32, 3540> amount_offset;
}  // namespace SfdRateInfo

// A time-statistics record (32 bytes).
namespace SfdTimeStats {
constexpr u32 size_of = 32;
constexpr Field<s64, 0> total;
constexpr Field<s64, 8> minimum;
constexpr Field<s64, 16> maximum;
constexpr Field<s32, 24> count;
}  // namespace SfdTimeStats

// An error record {callback, object, first code, ...} of a handle or of the library.
namespace SfdErrorRecord {
constexpr Field<u32, 0> callback;
constexpr Field<u32, 4> object;
constexpr Field<u32, 8> first_code;
}  // namespace SfdErrorRecord

// A movie header record of the header pool (16 bytes) and the header block it is bound to.
namespace SfdHeaderRecord {
constexpr u32 size_of = 16;
constexpr Field<s32, 0> state;  // 0 free, 1 open, 2 identified, -1 rejected
constexpr Field<u32, 4> block;
constexpr Field<u32, 8> size;
constexpr Field<s32, 12> version;  // major x 100 + minor
}  // namespace SfdHeaderRecord
namespace SfdHeaderBlock {
constexpr u32 size_of = 2048;
constexpr u32 ident = 32, version_major = 56, version_minor = 57, version_text = 96;
constexpr u32 streams = 384, stream_size = 64, stream_count = 26;
}  // namespace SfdHeaderBlock

// ---- Frame conversion (Fx) --------------------------------------------------------------------------
inline constexpr u32 fx_key_pool = 0x0040FB38;   // FxKeyParamPool: in use, capacity, 8 entries
inline constexpr u32 fx_init_count = 0x0040FC00;
inline constexpr u32 fx_library_word = 0x0040FC04;
inline constexpr u32 fx_state = 0x0040FC08;      // FxLibState: handles, capacity, callback, ...
inline constexpr u32 fx_zinfo_pool = 0x0040FFF0;  // FxZInfoPool: in use, direct-Z flag, capacity, 8
inline constexpr u32 fx_direct_z = 0x0040FFF4;

namespace FxLibState {
constexpr u32 size_of = 1000;
constexpr Field<s32, 0> live;
constexpr Field<s32, 4> capacity;
constexpr Field<u32, 8> callback;
constexpr Field<u32, 12> object;
constexpr Field<s32, 16> errors;
constexpr Field<s32, 20> flag;
constexpr u32 handles = 24;
}  // namespace FxLibState

// The frame-conversion state of a player (120 bytes).
namespace FxHandle {
constexpr u32 size_of = 120;
constexpr Field<s32, 0> used;
constexpr Field<s32, 4> mode;
constexpr Field<s32, 8> frame_mode;
constexpr Field<s32, 12> pitch;
constexpr Field<s32, 16> height;
constexpr Field<s32, 20> geometry_word;
constexpr Field<s32, 24> has_header;
constexpr Field<u32, 28> header;
constexpr Field<u32, 32> header_length;
constexpr Field<u32, 40> zinfo;
constexpr Field<s32, 44> z_scale;
constexpr Field<s32, 48> z_offset;
constexpr Field<u32, 52> key;
constexpr Field<s32, 56> word56;
constexpr Field<s32, 60> table_kind;  // 100 = tables supplied by the application
constexpr u32 tables = 64;            // four work table addresses
constexpr Field<u32, 64> table0;
constexpr Field<u32, 88> work;
constexpr Field<u32, 92> work_size;
constexpr Field<u32, 96> picture_info;
constexpr Field<s32, 100> picture_info_length;
constexpr Field<s32, 104> word104;
constexpr Field<s32, 108> word108;
constexpr Field<s32, 116> bottom_up;
constexpr s32 min_work = 6175;
}  // namespace FxHandle

// Key and alpha parameters of a handle (24 bytes).
namespace FxKeyParam {
constexpr u32 size_of = 24;
constexpr Field<s32, 0> used;
constexpr Field<s32, 4> changed;
constexpr Field<s32, 8> k3;
constexpr Field<s32, 12> k1;
constexpr Field<s32, 16> k2;
constexpr Field<u8, 20> level0;
constexpr Field<u8, 21> level1;
constexpr Field<u8, 22> level2;
}  // namespace FxKeyParam

// Z-conversion state of a handle (76 bytes).
namespace FxZInfo {
constexpr u32 size_of = 76;
constexpr Field<s32, 0> used;
constexpr Field<s32, 4> bits;
constexpr Field<s32, 8> searched;
constexpr Field<u32, 12> block;
constexpr Field<u32, 16> block_length;
constexpr Field<s32, 24> a_present;
constexpr Field<u32, 28> a;
constexpr Field<u32, 32> a_length;
constexpr Field<s32, 40> b_present;
constexpr Field<u32, 44> b;
constexpr Field<u32, 48> b_length;
constexpr Field<f32, 60> near_z;
constexpr Field<f32, 64> far_z;
constexpr Field<u32, 68> builder;
constexpr Field<s32, 72> word72;
}  // namespace FxZInfo

// The description of a frame for a conversion (filled by the player): three planes of 16 bytes.
namespace FxCnvFrmDesc {
constexpr u32 size_of = 80;
constexpr Field<s32, 0> type;
constexpr u32 plane0 = 4, plane1 = 20, plane2 = 36;
constexpr Field<s32, 68> width;
constexpr Field<s32, 72> height;
constexpr Field<s32, 76> frame;
}  // namespace FxCnvFrmDesc
namespace FxPlane {
constexpr Field<u32, 0> address;
constexpr Field<s32, 4> width;
constexpr Field<s32, 8> height;
}  // namespace FxPlane

GUEST_DECLARE_EU(func_0029A928);  // the Fx error report ($a2 message)
GUEST_DECLARE_EU(func_0029AA78);  // table kind
GUEST_DECLARE_EU(func_0029A9E0);
GUEST_DECLARE_EU(func_0029A0F0);  // table dispatch
GUEST_DECLARE_EU(func_0029A300);
GUEST_DECLARE_EU(func_0029B288);
GUEST_DECLARE_EU(func_0029B948);
GUEST_DECLARE_EU(func_0029BEB8);
GUEST_DECLARE_EU(func_0029A570);
KV_INLINE void fx_error(GuestContext* ctx, u32 self, u32 message) { call(ctx, func_0029A928, self, 0u, 0u, message); }

// ---- Parameters --------------------------------------------------------------------------------------
inline constexpr u32 k_sfd_param_count = 100;
// A word of the working table, as the SFD code reads it directly (ids are the callers' constants).
KV_INLINE s32 sfd_param(GuestContext* ctx, u32 h, u32 id) { return ld<s32>(ctx, h + SfdHandle::params + 4 * id); }
KV_INLINE void sfd_set_param_word(GuestContext* ctx, u32 h, u32 id, s32 v) { st<s32>(ctx, h + SfdHandle::params + 4 * id, v); }

// ---- Calls across files and into other areas ----------------------------------------------------------
// The SFD core and the player's other half.
GUEST_DECLARE_EU(func_002879A8);  // SFD error report (handle or 0, code): returns the code
GUEST_DECLARE_EU(func_00287A18);  // error record update
GUEST_DECLARE_EU(func_00287A58);  // set an error callback
GUEST_DECLARE_EU(func_00287990);  // error record set-up
GUEST_DECLARE_EU(func_00287BC8);  // SFD handle test: 0 for a usable handle
GUEST_DECLARE_EU(func_00287C60);  // SFD lock (save word)
GUEST_DECLARE_EU(func_00287C78);  // SFD unlock (save word)
GUEST_DECLARE_EU(func_00287718);  // movie header version of a handle
GUEST_DECLARE_EU(func_00286CA8);  // movie information record set-up
GUEST_DECLARE_EU(func_00286CC0);  // movie information record release
GUEST_DECLARE_EU(func_002842B0);  // stream set-up
GUEST_DECLARE_EU(func_00284580);  // release the records of streams 0 to 2
GUEST_DECLARE_EU(func_002848A8);
GUEST_DECLARE_EU(func_002850A0);
GUEST_DECLARE_EU(func_002850C0);
GUEST_DECLARE_EU(func_00285838);  // flag A of a stream record
GUEST_DECLARE_EU(func_00285858);  // set flag B of a stream record
GUEST_DECLARE_EU(func_00285878);  // flag B of a stream record
GUEST_DECLARE_EU(func_00285898);  // data a stream holds
GUEST_DECLARE_EU(func_00285B38);  // parameter 49
GUEST_DECLARE_EU(func_00283ED0);  // speed hand-over to the audio module
GUEST_DECLARE_EU(func_0028A0A8);  // video decoder settings, saved
GUEST_DECLARE_EU(func_0028A130);  // video decoder settings, restored
GUEST_DECLARE_EU(func_00281110);  // player-layer error report
// The video decoding layer.
GUEST_DECLARE_EU(func_002784E8);  // a * b / c with a 64-bit product
GUEST_DECLARE_EU(func_0026BF08);  // time comparison: c * b >= a * d
GUEST_DECLARE_EU(func_00272320);  // word fill
GUEST_DECLARE_EU(func_00271EB0);  // byte copy
GUEST_DECLARE_EU(func_002904D0);
// The PS2 glue's own time base.
GUEST_DECLARE_EU(func_0029C800);  // time count
GUEST_DECLARE_EU(func_0029C970);  // time unit
GUEST_DECLARE_EU(func_0029C928);

// This folder's functions that other files of it call.
GUEST_DECLARE_EU(func_002911C0);  // counted pause
GUEST_DECLARE_EU(func_00291328);  // requested state 3
GUEST_DECLARE_EU(func_00291338);  // speed
GUEST_DECLARE_EU(func_00291658);  // one server step
GUEST_DECLARE_EU(func_00291C90);  // start gate
GUEST_DECLARE_EU(func_002922C0);  // channel end test
GUEST_DECLARE_EU(func_00292C60);  // start module 7
GUEST_DECLARE_EU(func_002924A8);  // status summary
GUEST_DECLARE_EU(func_002926A8);  // handle build
GUEST_DECLARE_EU(func_00292BA8);  // release modules
GUEST_DECLARE_EU(func_00292CE0);  // stop internals
GUEST_DECLARE_EU(func_00292D68);  // stop check
GUEST_DECLARE_EU(func_00292DC8);  // rebuild
GUEST_DECLARE_EU(func_00293198);
GUEST_DECLARE_EU(func_00293208);
GUEST_DECLARE_EU(func_00293288);
GUEST_DECLARE_EU(func_002934D8);
GUEST_DECLARE_EU(func_00293560);
GUEST_DECLARE_EU(func_00293670);
GUEST_DECLARE_EU(func_00293780);
GUEST_DECLARE_EU(func_00293818);
GUEST_DECLARE_EU(func_00293920);
GUEST_DECLARE_EU(func_00293988);
GUEST_DECLARE_EU(func_002939F8);
GUEST_DECLARE_EU(func_00293AB0);
GUEST_DECLARE_EU(func_00293C50);
GUEST_DECLARE_EU(func_00293C80);
GUEST_DECLARE_EU(func_00293FC0);
GUEST_DECLARE_EU(func_00294360);
GUEST_DECLARE_EU(func_002943D0);
GUEST_DECLARE_EU(func_00294458);
GUEST_DECLARE_EU(func_002944C8);
GUEST_DECLARE_EU(func_00294660);
GUEST_DECLARE_EU(func_00294740);  // application parameter set
GUEST_DECLARE_EU(func_00294868);  // working-table set
GUEST_DECLARE_EU(func_002948B8);  // retained-table set
GUEST_DECLARE_EU(func_00294908);  // acceptance rule
GUEST_DECLARE_EU(func_00294A30);  // working-table get
GUEST_DECLARE_EU(func_00294D38);
GUEST_DECLARE_EU(func_00294E18);  // time area set-up
GUEST_DECLARE_EU(func_00295038);  // time stamp set-up
GUEST_DECLARE_EU(func_00295080);  // detail block clear
GUEST_DECLARE_EU(func_002952B8);
GUEST_DECLARE_EU(func_00295318);
GUEST_DECLARE_EU(func_00295360);
GUEST_DECLARE_EU(func_00295438);
GUEST_DECLARE_EU(func_002953F8);
GUEST_DECLARE_EU(func_00295618);
GUEST_DECLARE_EU(func_00295758);
GUEST_DECLARE_EU(func_002957F0);
GUEST_DECLARE_EU(func_00295888);
GUEST_DECLARE_EU(func_00295A48);  // playing test
GUEST_DECLARE_EU(func_00295AF8);
GUEST_DECLARE_EU(func_00295B50);  // time comparison
GUEST_DECLARE_EU(func_00295B68);
GUEST_DECLARE_EU(func_00295BF0);
GUEST_DECLARE_EU(func_00295DD0);
GUEST_DECLARE_EU(func_00295E50);
GUEST_DECLARE_EU(func_00295188);  // time server of all handles
GUEST_DECLARE_EU(func_00295F00);
GUEST_DECLARE_EU(func_00296218);  // frame tick
GUEST_DECLARE_EU(func_00296330);
GUEST_DECLARE_EU(func_00296638);
GUEST_DECLARE_EU(func_00296788);
GUEST_DECLARE_EU(func_00296800);
GUEST_DECLARE_EU(func_00296988);  // speed word set
GUEST_DECLARE_EU(func_00296998);  // time statistics reset
GUEST_DECLARE_EU(func_002969B8);  // time statistics add
GUEST_DECLARE_EU(func_00296AA8);
GUEST_DECLARE_EU(func_00296B28);  // set-up of the nine module slots
GUEST_DECLARE_EU(func_00296BE0);
GUEST_DECLARE_EU(func_00296C28);  // module connections
GUEST_DECLARE_EU(func_00296D48);
GUEST_DECLARE_EU(func_00296E38);
GUEST_DECLARE_EU(func_00296ED8);
GUEST_DECLARE_EU(func_00297018);
GUEST_DECLARE_EU(func_00297058);
GUEST_DECLARE_EU(func_00297090);  // per-handle module event
GUEST_DECLARE_EU(func_00297128);  // single module call
GUEST_DECLARE_EU(func_00297178);
GUEST_DECLARE_EU(func_00297190);
GUEST_DECLARE_EU(func_002971A8);
GUEST_DECLARE_EU(func_002971C0);
GUEST_DECLARE_EU(func_002971D8);  // slot has a module
GUEST_DECLARE_EU(func_002971F8);  // timer record set-up
GUEST_DECLARE_EU(func_002972D8);  // timer ring reset
GUEST_DECLARE_EU(func_00297860);  // timer ring push
GUEST_DECLARE_EU(func_002978C0);  // timer ring shift
GUEST_DECLARE_EU(func_00297988);  // timing log start
GUEST_DECLARE_EU(func_00297AE8);  // timing log line

// ---- The SFD handle-check pattern ----------------------------------------------------------------------
// Makes the handle current and tests it; a bad handle is reported with a null handle, and the
// caller returns at once with the code in $v0.
KV_INLINE bool sfd_bad_handle(GuestContext* ctx, u32 self, u32 h, u32 code) {
    if (call(ctx, func_00287BC8, self, h) == 0) return false;
    call(ctx, func_002879A8, self, 0u, code);
    return true;
}
KV_INLINE s32 sfd_muldiv(GuestContext* ctx, u32 self, s32 a, s32 b, s32 c) {
    return (s32)call(ctx, func_002784E8, self, a, b, c);
}
// The SFD lock around a piece of work, with its save word in a frame of the caller.
class SfdLock {
public:
    SfdLock(GuestContext* ctx, u32 self) : ctx_(ctx), self_(self), frame_(ctx, 16) {
        call(ctx_, func_00287C60, self_, frame_.at(0));
    }
    // The unlock's own result is not the caller's: $v0 is kept.
    ~SfdLock() {
        u64 v0 = reg64(ctx_, V0);
        call(ctx_, func_00287C78, self_, frame_.at(0));
        set_reg64(ctx_, V0, v0);
    }
    SfdLock(const SfdLock&) = delete;
    SfdLock& operator=(const SfdLock&) = delete;

private:
    GuestContext* ctx_;
    u32 self_;
    Frame frame_;
};

// A copy the SFD code makes itself (by doublewords, or by bytes for a record at any alignment).
KV_INLINE void sfd_copy(GuestContext* ctx, u32 dst, u32 src, u32 n) {
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u8>(ctx, dst + i, ld<u8>(ctx, src + i));
    }
}
// A flag of the stream record moves once into module m's slot when the condition holds.
KV_INLINE void sfd_module_flag(GuestContext* ctx, u32 self, u32 h, u32 m, GuestFunction get, GuestFunction set,
                               GuestFunction stream_flag, GuestFunction condition) {
    if (call(ctx, get, self, h, m) == 1) return;
    u32 stream = (u32)SfdModuleSlot::input.get(ctx, sfd_slot(h, m));
    if (call(ctx, stream_flag, self, h, stream) != 1) return;
    if (call(ctx, condition, self, h) == 0) return;
    call(ctx, set, self, h, m, 1u);
}

// A 64-bit product as the guest's __muldi3 gives it (wrapping).
KV_INLINE s64 sfd_mul64(s64 a, s64 b) { return (s64)((u64)a * (u64)b); }

}  // namespace guest
