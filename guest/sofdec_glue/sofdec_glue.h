// The CRI Sofdec upper modules and PS2 glue: the SFD handle (creation, stop, rebuild, the server
// and its states, the entry points), its parameter table, the modules and their wiring, the
// playback clock, the movie header readers, the frame-conversion (Fx) library, the picture
// information text, the hardware-timer time base and the GS image store.
// What the folder's files share: the guest data they name, the records they own, and the
// functions they call across files and beyond the folder.
#pragma once
#include "guest/libc/libc.h"
#include "guest/sofdec_player/sfd_handle.h"
#include "guest/sofdec_video/sofdec_video.h"
#include "runtime/guest.h"

namespace guest {

// ---- Guest data ------------------------------------------------------------------------------------
// The folder's functions are in the European table only (the Japanese addresses of this code and
// its data are not known), so they name their data by its European addresses.
// The library's work block and the globals in it are the SFD core's (sfd_handle.h): its default
// parameter table (SfdParamTable), status summary, error record, time record, module list,
// reuse word and handle table.
inline constexpr u32 sfd_time_unit = sfd_time_record + 8;  // word +8 of the library time record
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
inline constexpr u32 sfd_time_code_table = 0x004B1648;   // converters, two words per frame-rate code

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

// A header reader of the header pool (16 bytes) and the header block it is bound to.
namespace SfdHeaderReader {
constexpr u32 size_of = 16;
constexpr Field<s32, 0> state;  // 0 free, 1 open, 2 identified, -1 rejected
constexpr Field<u32, 4> block;
constexpr Field<u32, 8> size;
constexpr Field<s32, 12> version;  // major x 100 + minor
}  // namespace SfdHeaderReader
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
KV_INLINE s32 sfd_param(GuestContext* ctx, u32 h, u32 id) { return ld<s32>(ctx, h + SfdHandle::word_table + 4 * id); }
KV_INLINE void sfd_set_param_word(GuestContext* ctx, u32 h, u32 id, s32 v) { st<s32>(ctx, h + SfdHandle::word_table + 4 * id, v); }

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
GUEST_DECLARE2(func_002784E8, 0x002784E8, 0x0027B438);  // a * b / c with a 64-bit product
GUEST_DECLARE2(func_0026BF08, 0x0026BF08, 0x0026EE58);  // time comparison: c * b >= a * d
GUEST_DECLARE2(func_00272320, 0x00272320, 0x00275270);  // word fill
GUEST_DECLARE2(func_00271EB0, 0x00271EB0, 0x00274E00);  // byte copy
GUEST_DECLARE2(func_002904D0, 0x002904D0, 0x00293420);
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
