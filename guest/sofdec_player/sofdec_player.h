// The CRI Sofdec player (its first half): library initialisation and state, creation parameters and
// work-area size, the work-area allocator, the SFD handle of a player and its set-up, picture user
// data, header information and the header attribute ring, frame records, the error callback, start,
// stop and pause steps, sources by name, range and archive entry, the scratchpad swap, channels,
// accessors and SFD wrappers, status, statistics, volume and pan, parameter setters, speed and the
// binding to the frame-conversion layer.
// What the folder's files share: the guest data they name, the records they own, and the
// functions they call across files and beyond the folder.
#pragma once
#include "guest/cri_fs/seamless_list.h"
#include "guest/sofdec_glue/sofdec_glue.h"
#include "guest/sofdec_video/sfd_frame_record.h"

namespace guest {

// ---- Guest data ------------------------------------------------------------------------------------
// European addresses: the folder's functions are in the European table only.
inline constexpr u32 mw_lib_state = 0x0040E238;  // MwLibState
inline constexpr u32 mw_init_count = 0x0040E230;
inline constexpr u32 mw_sfd_ready = 0x0040E234;
inline constexpr u32 mw_player_table = 0x0040E0C0;  // the players' function table

// ---- Records ---------------------------------------------------------------------------------------
// The library record: settings, the application's allocate and release functions, and the eight
// player slots.
namespace MwLibState {
constexpr u32 size_of = 5676;
constexpr Field<f32, 4> frequency;  // with +8, the two set-up values of an SFD handle
constexpr Field<s32, 8> factor_a;
constexpr Field<s32, 12> factor_b;
constexpr Field<s32, 16> server_type;  // 1: the type 5 server runs the passes
constexpr Field<s32, 36> suspended;    // the server suspension request
constexpr Field<u32, 40> allocate;
constexpr Field<u32, 44> release;
constexpr Field<u32, 48> object;
constexpr Field<s32, 52> word52;
constexpr Field<s32, 56> user_data_switch;
constexpr Field<s32, 60> second_switch;
constexpr Field<u32, 64> pre_pass;  // call-backs around a server pass, each with its argument
constexpr Field<u32, 68> pre_pass_arg;
constexpr Field<u32, 72> post_pass;
constexpr Field<u32, 76> post_pass_arg;
constexpr Field<u32, 80> all_idle;
constexpr Field<u32, 84> all_idle_arg;
constexpr Field<s32, 88> pass_busy;
constexpr Field<s32, 92> vsync_busy;
constexpr Field<s32, 104> last_error;
constexpr u32 players = 108;
constexpr u32 player_count = 8;
}  // namespace MwLibState

// The application's creation block (48 bytes).
namespace MwCreateParams {
constexpr u32 size_of = 48;
constexpr Field<s32, 0> stream_mode;
constexpr Field<s32, 4> rate;
constexpr Field<s32, 8> width;
constexpr Field<s32, 12> height;
constexpr Field<s32, 16> pictures;
constexpr Field<s32, 20> multiplier;
constexpr Field<u32, 24> work;
constexpr Field<u32, 28> work_size;
constexpr Field<s32, 32> compo_mode;
constexpr Field<u32, 36> format;
}  // namespace MwCreateParams

// A player (696 bytes, a slot of MwLibState).
namespace MwPlayer {
constexpr u32 size_of = 696;
constexpr Field<u32, 0> table;
constexpr Field<s32, 4> used;
constexpr Field<s32, 8> state;
constexpr u32 params = 12;  // copy of the MwCreateParams
constexpr Field<s32, 12> stream_mode;
constexpr Field<s32, 16> bit_rate;
constexpr Field<s32, 20> width;
constexpr Field<s32, 24> height;
constexpr Field<s32, 28> pictures;
constexpr Field<s32, 44> composition_param;
constexpr Field<s32, 60> created;
constexpr Field<u32, 64> sfd;
constexpr Field<u32, 68> reader;
constexpr Field<u32, 72> adxt;  // the SFD handle's condition 3, read at creation
constexpr Field<u32, 76> seamless;
constexpr Field<s32, 80> composition_given;
constexpr Field<s32, 84> composition;
constexpr Field<s32, 88> frame_sync;
constexpr Field<s32, 92> buffer_size;
constexpr Field<s32, 96> suspend_copy;
constexpr Field<s32, 100> in_server;
constexpr Field<s32, 104> in_sfd_server;
constexpr Field<s32, 108> stepped;
constexpr Field<s32, 112> word112;
constexpr Field<u8, 116> linked;
constexpr Field<s8, 117> unlink_requested;
constexpr Field<s8, 118> pause;
constexpr Field<u8, 119> byte119;
constexpr Field<s32, 120> entries;
constexpr Field<u32, 124> frame;
constexpr Field<s32, 128> taken;
constexpr Field<s32, 132> released;
constexpr Field<s32, 136> skipped;
constexpr u32 attributes = 140;  // eight words of the current frame
constexpr Field<s32, 140> attr_a;
constexpr Field<s32, 144> attr_b;
constexpr Field<s32, 148> attr_c;
constexpr Field<s32, 152> attr_d;
constexpr Field<s32, 156> attr_e;
constexpr Field<s32, 160> attr_f;
constexpr Field<s32, 164> attr_g;
constexpr Field<s32, 168> attr_h;
constexpr Field<u32, 172> fx;
constexpr Field<u32, 176> fx_work;
constexpr Field<u32, 180> fx_work_size;
constexpr Field<s32, 184> headers;
constexpr Field<s32, 188> frame_header;
constexpr Field<s32, 192> ring_next;
constexpr u32 ring = 196;  // 8 MwHeaderAttr of 20 bytes
constexpr u32 default_pool = 356, app_pool = 368;  // MwPicUsrBuf
constexpr Field<u32, 380> pool;
constexpr Field<u32, 384> copy_buffer;
constexpr Field<s32, 388> copy_size;
constexpr Field<u32, 392> user_data;
constexpr Field<s32, 396> user_data_length;
constexpr Field<u32, 400> compositor;  // the user-data ring (an Sj buffer) and its buffer
constexpr Field<u32, 404> compo_buffer;
constexpr Field<s32, 408> compo_size;
constexpr Field<u32, 412> user_table;
constexpr Field<s32, 416> user_table_size;
constexpr Field<s32, 420> last_frame_word;
constexpr Field<s32, 424> user_parsed;
constexpr Field<u32, 428> user_chunk;
constexpr Field<s32, 432> user_chunk_size;
constexpr Field<u32, 440> name;
constexpr Field<u32, 444> name_size;
constexpr Field<s32, 448> range_valid;
constexpr Field<u32, 452> directory;
constexpr Field<s32, 456> range_start;
constexpr Field<s32, 460> range_length;
constexpr Field<u32, 464> input;
constexpr Field<u32, 468> ring_sj;
constexpr Field<u32, 472> ring_buffer;
constexpr Field<s32, 476> ring_size;
constexpr Field<s32, 480> ring_reserve;
constexpr Field<s32, 484> app_kind;
constexpr Field<u32, 488> app_buffer;
constexpr Field<s32, 492> app_size;
constexpr Field<s32, 496> app_reserve;
constexpr Field<u32, 500> memory_sj;
constexpr Field<u32, 504> memory;
constexpr Field<s32, 508> memory_size;
constexpr Field<u32, 512> area;
constexpr Field<u32, 516> area_size;
constexpr Field<u32, 520> area_next;
constexpr Field<u32, 524> area_used;
constexpr Field<s32, 528> pieces;
constexpr u32 piece_slots = 532;  // 32 words
constexpr u32 max_pieces = 32;
constexpr u32 audio_out = 660;  // MwPluginRecord
constexpr Field<s32, 692> word692;
}  // namespace MwPlayer
KV_INLINE u32 mw_player(u32 i) { return mw_lib_state + MwLibState::players + MwPlayer::size_of * i; }

// The application's frame record (at least 136 bytes).
namespace MwFrameInfo {
constexpr Field<u32, 0> buffer;
constexpr Field<s32, 4> format;
constexpr Field<s32, 8> width;
constexpr Field<s32, 12> height;
constexpr Field<s32, 16> word16;
constexpr Field<s32, 20> word20;
constexpr Field<s32, 24> type;
constexpr Field<s32, 28> rate;
constexpr Field<s32, 32> frame1;
constexpr Field<s32, 36> time1;
constexpr Field<s32, 40> unit;
constexpr Field<s32, 44> header;
constexpr Field<s32, 48> frame2;
constexpr Field<s32, 52> time2;
constexpr Field<s32, 56> word56;
constexpr Field<s32, 60> word60;
constexpr Field<u32, 64> user_data;
constexpr Field<s32, 68> user_data_size;
constexpr Field<s32, 72> frame_type;
constexpr u32 tail = 80;
}  // namespace MwFrameInfo

// ---- Calls -------------------------------------------------------------------------------------------
// The player's other half.
GUEST_DECLARE_EU(func_00280DB8);  // server manager initialisation
GUEST_DECLARE_EU(func_00280E90);
GUEST_DECLARE_EU(func_00280F40);
GUEST_DECLARE_EU(func_00280EF0);
GUEST_DECLARE_EU(func_00280F90);
GUEST_DECLARE_EU(func_00281CC8);
GUEST_DECLARE_EU(func_00281E60);
GUEST_DECLARE_EU(func_00281E08);  // the player's pending server work, once
GUEST_DECLARE_EU(func_00280880);
GUEST_DECLARE_EU(func_002809B0);
GUEST_DECLARE_EU(func_00280A10);
GUEST_DECLARE_EU(func_00280A70);
GUEST_DECLARE_EU(func_00282130);
GUEST_DECLARE_EU(func_00282180);
GUEST_DECLARE_EU(func_00281FC0);
GUEST_DECLARE_EU(func_00281E78);
GUEST_DECLARE_EU(func_00281EA0);
GUEST_DECLARE_EU(func_00281FD8);
GUEST_DECLARE_EU(func_00282000);
GUEST_DECLARE_EU(func_00283CD8);
GUEST_DECLARE_EU(func_00283D68);
GUEST_DECLARE_EU(func_00283DE0);
GUEST_DECLARE_EU(func_00283E60);
GUEST_DECLARE_EU(func_00285F50);  // SFD header parse
GUEST_DECLARE_EU(func_00287788);  // SFD version check
GUEST_DECLARE_EU(func_00287798);  // SFD library initialisation
GUEST_DECLARE_EU(func_002878D0);  // SFD library finish
GUEST_DECLARE_EU(func_00287D88);
GUEST_DECLARE_EU(func_00287E38);
GUEST_DECLARE_EU(func_00287E50);
GUEST_DECLARE_EU(func_00289DD0);
GUEST_DECLARE_EU(func_00282370);
GUEST_DECLARE_EU(func_00289F60);
GUEST_DECLARE_EU(func_00289FF0);
GUEST_DECLARE_EU(func_0028A1A8);
GUEST_DECLARE_EU(func_0028A2C0);
// The video decoding layer.
GUEST_DECLARE2(func_00278960, 0x00278960, 0x0027B8B0);
GUEST_DECLARE2(func_002786B0, 0x002786B0, 0x0027B600);
GUEST_DECLARE2(func_002787E8, 0x002787E8, 0x0027B738);
GUEST_DECLARE2(func_00278938, 0x00278938, 0x0027B888);
GUEST_DECLARE2(func_00278958, 0x00278958, 0x0027B8A8);
GUEST_DECLARE2(func_00278798, 0x00278798, 0x0027B6E8);
GUEST_DECLARE2(func_002788E8, 0x002788E8, 0x0027B838);
GUEST_DECLARE2(func_002904C0, 0x002904C0, 0x00293410);
GUEST_DECLARE2(func_002907A8, 0x002907A8, 0x002936F8);
GUEST_DECLARE2(func_0028F730, 0x0028F730, 0x00292680);
GUEST_DECLARE2(func_0028F590, 0x0028F590, 0x002924E0);
GUEST_DECLARE2(func_0028F5F0, 0x0028F5F0, 0x00292540);
// The SFD layer (the glue).
GUEST_DECLARE_EU(func_00292568);  // SFD handle creation
GUEST_DECLARE_EU(func_00292B08);  // SFD handle destroy
GUEST_DECLARE_EU(func_00292C88);  // SFD handle stop
GUEST_DECLARE_EU(func_00292BD0);  // SFD start
GUEST_DECLARE_EU(func_002912E0);
GUEST_DECLARE_EU(func_00291130);
GUEST_DECLARE_EU(func_002910E0);
GUEST_DECLARE_EU(func_002913A8);
GUEST_DECLARE_EU(func_00291418);
GUEST_DECLARE_EU(func_002933F0);
GUEST_DECLARE_EU(func_00293460);
GUEST_DECLARE_EU(func_00294990);
GUEST_DECLARE_EU(func_00294700);
GUEST_DECLARE_EU(func_00294A40);
GUEST_DECLARE_EU(func_00294B18);
GUEST_DECLARE_EU(func_002955A0);
GUEST_DECLARE_EU(func_00295CE0);
GUEST_DECLARE_EU(func_00296370);
GUEST_DECLARE_EU(func_002985C8);
GUEST_DECLARE_EU(func_002987E0);
GUEST_DECLARE_EU(func_00298690);
GUEST_DECLARE_EU(func_002991E8);
GUEST_DECLARE_EU(func_00298FF0);
GUEST_DECLARE_EU(func_00299040);
GUEST_DECLARE_EU(func_00299B10);
GUEST_DECLARE_EU(func_002988D0);
GUEST_DECLARE_EU(func_002997C8);
// Fx.
GUEST_DECLARE_EU(func_0029A578);
GUEST_DECLARE_EU(func_0029A6A0);
GUEST_DECLARE_EU(func_0029A648);
GUEST_DECLARE_EU(func_0029A6B8);
GUEST_DECLARE_EU(func_0029A8D8);
GUEST_DECLARE_EU(func_0029A9C8);
GUEST_DECLARE_EU(func_0029A9D0);
GUEST_DECLARE_EU(func_0029A9D8);
GUEST_DECLARE_EU(func_0029A9E8);
GUEST_DECLARE_EU(func_0029A9F8);
GUEST_DECLARE_EU(func_0029AA10);
GUEST_DECLARE_EU(func_0029AA18);
GUEST_DECLARE_EU(func_0029AA68);
GUEST_DECLARE_EU(func_0029AB20);
GUEST_DECLARE_EU(func_0029AB50);
GUEST_DECLARE_EU(func_0029AB58);
GUEST_DECLARE_EU(func_0029AB60);
GUEST_DECLARE_EU(func_0029AB68);
GUEST_DECLARE_EU(func_0029AC48);
GUEST_DECLARE_EU(func_0029AC50);
GUEST_DECLARE_EU(func_0029B998);
GUEST_DECLARE_EU(func_0029BA38);
// CRI file system, ADX.
GUEST_DECLARE_EU(func_00266A28);
GUEST_DECLARE_EU(func_00266010);
GUEST_DECLARE_EU(func_00267630);
GUEST_DECLARE_EU(func_00266B28);  // ring-buffer Sj
GUEST_DECLARE_EU(func_00262428);
GUEST_DECLARE_EU(func_00262360);
GUEST_DECLARE_EU(func_00261BC8);  // seamless list entry
GUEST_DECLARE_EU(func_00261E08);  // seamless list stop
GUEST_DECLARE2(func_0024BEC0, 0x0024BEC0, 0x0024EE10);
GUEST_DECLARE2(func_0024B8D8, 0x0024B8D8, 0x0024E828);  // AFS look-up
GUEST_DECLARE2(func_0024BAB8, 0x0024BAB8, 0x0024EA08);
GUEST_DECLARE2(BtlLoad_EndStageSwap, 0x0024E260, 0x002511B0);
// The SDK's DMA library.
GUEST_DECLARE(func_00105E08);
GUEST_DECLARE(func_001061A0);
GUEST_DECLARE(func_001062D8);
GUEST_DECLARE(func_001063D8);

// This folder's functions that its other files call.
GUEST_DECLARE_EU(func_0027B820);  // MwLibState
GUEST_DECLARE_EU(func_0027BCE8);  // record a player-layer error code
GUEST_DECLARE_EU(func_0027BB18);  // the picture user data switch
GUEST_DECLARE_EU(func_0027BB60);
GUEST_DECLARE_EU(func_0027D6B0);  // the player handle check
GUEST_DECLARE_EU(func_0027D5A8);
GUEST_DECLARE_EU(func_0027D578);
GUEST_DECLARE_EU(func_0027D590);
GUEST_DECLARE_EU(func_0027CBE8);
GUEST_DECLARE_EU(func_0027CC00);
GUEST_DECLARE_EU(func_0027CC18);
GUEST_DECLARE_EU(func_0027CC30);
GUEST_DECLARE_EU(func_0027CC48);
GUEST_DECLARE_EU(func_0027A498);  // release every piece
GUEST_DECLARE_EU(func_0027A4F8);
GUEST_DECLARE_EU(func_0027A508);
GUEST_DECLARE_EU(func_0027B150);
GUEST_DECLARE_EU(func_0027B2A0);
GUEST_DECLARE_EU(func_0027B2E0);
GUEST_DECLARE_EU(func_0027B5C0);
GUEST_DECLARE_EU(func_0027C9F0);
GUEST_DECLARE_EU(func_0027D0D0);
GUEST_DECLARE_EU(func_0027D0E8);
GUEST_DECLARE_EU(func_0027E570);
GUEST_DECLARE_EU(func_0027E5C8);
GUEST_DECLARE_EU(func_0027E600);
GUEST_DECLARE_EU(func_0027E628);
GUEST_DECLARE_EU(func_0027EC48);
GUEST_DECLARE_EU(func_0027ED08);
GUEST_DECLARE_EU(func_0027F050);
GUEST_DECLARE_EU(func_0027AD50);
GUEST_DECLARE_EU(func_0027A9C8);
GUEST_DECLARE_EU(mwPlySfdInit, 0x0027BD38);
GUEST_DECLARE(mwPlyInitSfdFx);
GUEST_DECLARE_EU(mwPlyGetSfdHn, 0x0027D198);
GUEST_DECLARE(mwPlyGetNumSkipDec);
GUEST_DECLARE(mwPlyGetNumSkipDisp);
GUEST_DECLARE(mwPlyGetNumSkipEmptyB);
GUEST_DECLARE(mwPlyGetNumDropFrm);
GUEST_DECLARE(mwPlyGetInputSj);
GUEST_DECLARE_EU(MWSFD_Malloc, 0x0027A2F8);
GUEST_DECLARE_EU(mwsfcre_AttachPicUsrBuf, 0x002795E8);
GUEST_DECLARE(mwl_convPtypeFromSFD);
GUEST_DECLARE(mwl_convPtypeToSFD);
GUEST_DECLARE_EU(ADXF_GetFnameRangeEx, 0x0027CA40);

// ---- The player handle check ----------------------------------------------------------------------------
// A dead handle is reported with the function's own message; the caller returns its neutral result.
KV_INLINE bool mw_dead(GuestContext* ctx, u32 self, u32 player, u32 message) {
    if (call(ctx, func_0027D6B0, self, player) != 0) return false;
    call(ctx, func_00281110, self, message);
    return true;
}
// The player error report: the message text and the arguments it formats.
template <class... A>
KV_INLINE void mw_report(GuestContext* ctx, u32 self, u32 message, A... args) {
    call(ctx, func_00281110, self, message, args...);
}
KV_INLINE u32 mw_sfd(GuestContext* ctx, u32 player) { return MwPlayer::sfd.get(ctx, player); }
// A forwarder: $a0 replaced by one of the player's handles, the other registers as they are.
KV_INLINE void mw_forward(GuestContext* ctx, u32 a0, GuestFunction fn) {
    set_reg(ctx, A0, a0);
    jump(ctx, fn);
}
// A forwarder to the player's frame-conversion object in place of the handle.
KV_INLINE void mw_fx_forward(GuestContext* ctx, GuestFunction fn) { mw_forward(ctx, MwPlayer::fx.get(ctx, arg<0>(ctx)), fn); }

}  // namespace guest
