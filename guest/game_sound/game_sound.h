// The game's sound and movie requests: sound-effect banks over the EE client of the game's IOP
// sound-effect driver, the stream manager and music task over CRI's ADXT, the ADX and ADXF
// set-up with the archive partitions and files, the movie request layer over CRI's Sofdec
// player, and the keyframe track sets that share this part of the program.
// What the folder's files share: the records they own, the guest data they name, and the
// functions they call across files and beyond the folder. Everything is in the European table
// (the one Japanese body, the music task's step, calls its callees by name), so data is named by
// its European addresses.
#pragma once
#include "guest/engine/aligned_buffer.h"
#include "guest/engine/engine.h"
#include "guest/libc/libc.h"
#include "guest/sdk_kernel/sdk_kernel.h"
#include "guest/sofdec_player/sofdec_player.h"
#include "runtime/guest.h"

namespace guest {

// ---- Records -------------------------------------------------------------------------------------

// One bank of sound effects that the IOP driver holds, with its ring of voice slots.
namespace SoundBank {
constexpr u32 size_of = 76;
constexpr Field<u8, 0x00> ready;
constexpr Field<s32, 0x04> bank_id;
constexpr Field<s32, 0x08> data_handle;
constexpr Field<u32, 0x0C> image;
constexpr Field<u32, 0x10> reader;
constexpr Field<s32, 0x14> upload_argument;
constexpr Field<u16, 0x18> load_state;
constexpr Field<u16, 0x1A> first_voice;
constexpr Field<u16, 0x1C> ring;
constexpr Field<u16, 0x1E> slot_count;
constexpr Field<u16, 0x20> stamp;
constexpr Field<u16, 0x22> requests;
constexpr u32 slots = 0x24;  // 8 x u32: the driver sound id playing in each slot
constexpr u32 slot_capacity = 8;
constexpr Field<u8, 0x44> reserved;
constexpr Field<u8, 0x45> shared;
constexpr Field<u32, 0x48> table;
constexpr DataAddr vt = 0x004CD850;
// Its constructor in each release (the Japanese copy lies 0x1430 higher), as an array
// construction takes it; its destructor (0x1B6550) has no known Japanese address.
constexpr DataAddr ctor{0x001B6630, 0x001B7A60};
}  // namespace SoundBank

// The 36-byte ResourcePackage that reads a bank file (its table at +16).
namespace BankReader {
constexpr u32 size_of = 36;
constexpr Field<u32, 0x10> table;
constexpr Field<u32, 0x14> offsets;  // entry offset table, once read
constexpr Field<u32, 0x18> base;     // package base, once read
constexpr Field<u32, 0x1C> word28;
constexpr Field<u16, 0x20> half32;
constexpr Field<u16, 0x22> half34;
constexpr u32 slot_delete = 0x08, slot_open = 0x0C, slot_read = 0x14, slot_pending = 0x18, slot_close = 0x1C,
              slot_size = 0x20;
}  // namespace BankReader

// The state block of the sound-driver client, at 0x3E9480.
namespace SsdClientState {
constexpr u32 address = 0x003E9480;
constexpr Field<u32, 0x000> flags;
constexpr Field<u32, 0x004> word4;
constexpr Field<u32, 0x008> ready_stamp;
constexpr Field<u32, 0x00C> buffer_size;
constexpr Field<s16, 0x010> ready_half24;
constexpr Field<s16, 0x012> ready_half26;
constexpr Field<u32, 0x014> ready_word28;
constexpr Field<u32, 0x01C> callbacks;
constexpr Field<u32, 0x020> sequence;
constexpr u32 client = 0x024;  // SIF RPC client record bound to IOP server 0x900
constexpr Field<u32, 0x048> client_server;
constexpr u32 server = 0x04C;  // SIF RPC server record of EE server 0x901
constexpr u32 queue = 0x090;   // its queue
constexpr Field<s32, 0x0A8> transmit_thread;
constexpr Field<u32, 0x0AC> transmit_stack;
constexpr Field<s32, 0x0B0> server_thread;
constexpr Field<u32, 0x0B4> server_stack;
constexpr Field<s32, 0x0B8> startup_sema;
constexpr Field<s32, 0x0BC> sender_sema;
constexpr Field<u32, 0x0C0> allocate;
constexpr Field<u32, 0x0C4> release;
constexpr Field<u32, 0x0C8> hook_argument;
constexpr Field<u32, 0x0CC> arena_head;
constexpr Field<u32, 0x0D0> arena_end;
constexpr Field<u32, 0x0D4> arena_size;
constexpr Field<u32, 0x0D8> transfer_left;
constexpr Field<u32, 0x0DC> transfer_cursor;
constexpr Field<u32, 0x0E0> transfer_block_id;
constexpr Field<u16, 0x0E8> transfer_half;
constexpr Field<u32, 0x0EC> transfer_block_left;
constexpr Field<u32, 0x0F8> slots;
constexpr Field<u32, 0x0FC> queue_head;
constexpr Field<s32, 0x100> slot_count;
constexpr Field<u32, 0x104> queue_waiters;
constexpr Field<u32, 0x108> transfer_waiters;
constexpr Field<u32, 0x10C> default_handler;
constexpr Field<u32, 0x110> default_argument;
constexpr Field<u32, 0x114> completion;
constexpr Field<u32, 0x118> completion_argument;
constexpr Field<u32, 0x11C> transfer_end;
constexpr Field<u32, 0x120> transfer_end_argument;
constexpr Field<u32, 0x124> handler8;
constexpr Field<u32, 0x128> handler8_argument;
constexpr Field<u32, 0x12C> handler186;
constexpr Field<u32, 0x134> handler187;
constexpr Field<u32, 0x138> handler186_argument;
constexpr Field<u32, 0x13C> handler9;
constexpr Field<u32, 0x140> handler9_argument;
constexpr u32 handlers = 0x10C, handler_words = 14;
constexpr u32 status_records = 0x144;  // 48 x SsdStatusRecord
constexpr Field<u16, 0x384> status_count;
constexpr Field<u32, 0x388> rpc_block;
constexpr Field<u32, 0x38C> rpc_buffer;
constexpr u32 reply = 0x400;  // SsdReply: the last reply
constexpr Field<u32, 0x420> callback_block;
constexpr Field<u32, 0x424> callback_buffer;
constexpr u32 last_callback = 0x480;
}  // namespace SsdClientState
// Flags word bits.
inline constexpr u32 k_ssd_bound = 0x1, k_ssd_ready = 0x2, k_ssd_transfer = 0x4, k_ssd_in_flight = 0x8,
                     k_ssd_query = 0x20, k_ssd_blocking = 0x100;
inline constexpr s32 k_ssd_no_slot = -255;
inline constexpr u32 k_ssd_packet_max = 0x10020;  // 32-byte head and at most 0x10000 bytes of payload
inline constexpr u32 k_ssd_chunk = 0x10000;

namespace SsdClientParams {
constexpr Field<u32, 0x00> buffer_size;
constexpr Field<s32, 0x04> priority;
constexpr Field<s32, 0x08> slot_count;
constexpr Field<u32, 0x0C> allocate;
constexpr Field<u32, 0x10> release;
constexpr Field<u32, 0x14> argument;
}  // namespace SsdClientParams

// One command slot.
namespace SsdCommandPacket {
constexpr u32 size_of = 52;
constexpr Field<u8, 0x00> in_use;
constexpr Field<u32, 0x04> completion;
constexpr Field<u32, 0x08> argument;
constexpr u32 header = 0x10;  // SsdRequestHeader
constexpr Field<u16, 0x10> command;
constexpr Field<u32, 0x18> payload;
constexpr Field<u32, 0x1C> payload_size;
constexpr Field<u32, 0x30> next;
}  // namespace SsdCommandPacket

// The 32-byte head of every packet: command, payload origin and size, four argument words.
namespace SsdRequestHeader {
constexpr u32 size_of = 32;
constexpr Field<s16, 0x00> command;
constexpr Field<u32, 0x08> payload;
constexpr Field<u32, 0x0C> payload_size;
constexpr Field<u32, 0x10> w0;
constexpr Field<u32, 0x14> w1;
constexpr Field<u32, 0x18> w2;
constexpr Field<u32, 0x1C> w3;
}  // namespace SsdRequestHeader

namespace SsdReply {
constexpr Field<u16, 0x00> command;
constexpr Field<s8, 0x02> status;
constexpr Field<u32, 0x04> result;
}  // namespace SsdReply

// One call of the driver on EE server 0x901: a head with four argument words, then a payload.
namespace SsdCallbackRecord {
constexpr Field<s32, 0x04> status;
constexpr Field<u32, 0x10> w0;
constexpr Field<u32, 0x14> w1;
constexpr Field<u32, 0x18> w2;
constexpr Field<u32, 0x1C> w3;
constexpr u32 payload = 0x20;
}  // namespace SsdCallbackRecord

// A thread waiting on the client, on its own stack.
namespace SsdWaitNode {
constexpr Field<s32, 0x0> thread;
constexpr Field<u32, 0x4> next;
}  // namespace SsdWaitNode

namespace SsdStatusRecord {
constexpr u32 size_of = 12, capacity = 48;
constexpr Field<u8, 0x0> active;
constexpr Field<u32, 0x4> key;
constexpr Field<u16, 0x6> key_high;
constexpr Field<u32, 0x8> key2;
}  // namespace SsdStatusRecord

namespace SsdArenaBlock {
constexpr u32 head = 64;
constexpr Field<u32, 0x0> next;
constexpr Field<u32, 0x4> end;
constexpr Field<u8, 0x8> kind;
constexpr Field<u8, 0x9> zero;
constexpr Field<u32, 0xC> tag;
}  // namespace SsdArenaBlock

// The music task: a Task of the frame core with its own request words.
namespace StreamTask {
constexpr u32 size_of = 80;
constexpr Field<u16, 0x00> state;
constexpr Field<u32, 0x14> table20;
constexpr Field<u32, 0x24> table36;
constexpr Field<u32, 0x38> table56;
constexpr Field<s32, 0x3C> channel;
constexpr Field<s32, 0x40> serial;
constexpr Field<s32, 0x44> file;
constexpr Field<u8, 0x48> finish;
constexpr Field<u8, 0x49> pause;
constexpr Field<u8, 0x4A> loop;
constexpr Field<u8, 0x4B> stop;
constexpr Field<f32, 0x4C> fade;
constexpr u32 vt56 = 0x004CD870, vt20 = 0x004CD878, vt36 = 0x004CD884;
}  // namespace StreamTask

namespace StreamManager {
constexpr u32 size_of = 32;
constexpr Field<u32, 0x00> adx;
constexpr Field<u32, 0x04> channels;
constexpr Field<u32, 0x08> table;
constexpr Field<s32, 0x0C> counter;
constexpr u32 serials = 0x10;  // 4 x s32
constexpr u32 max_channels = 4;
constexpr u32 vt = 0x004CD8C0;
}  // namespace StreamManager

namespace StreamChannel {
constexpr u32 size_of = 40;
constexpr Field<u32, 0x00> wrapper;
constexpr Field<u32, 0x04> source;
constexpr Field<u32, 0x08> buffer_record;
constexpr Field<u32, 0x0C> buffer;
constexpr Field<u8, 0x10> fade_out;
constexpr Field<f32, 0x14> remaining;
constexpr Field<f32, 0x18> length;
constexpr Field<f32, 0x1C> volume;
constexpr Field<s32, 0x20> file;
constexpr Field<u32, 0x24> table;
constexpr u32 vt = 0x004CD8D0;
constexpr u32 buffer_bytes = 0x4B224, work_bytes = 0x4B1E4;
}  // namespace StreamChannel

namespace StreamWrapper {
constexpr u32 size_of = 24;
constexpr Field<u32, 0x00> handle;
constexpr Field<u32, 0x04> work;
constexpr Field<s32, 0x08> work_size;
constexpr Field<s32, 0x0C> max_channels;
constexpr Field<u8, 0x10> loop;
constexpr Field<u32, 0x14> table;
constexpr u32 vt = 0x004DA368;
}  // namespace StreamWrapper

// Up to eight keyframe tracks with one play time, embedded in its owner.
namespace TrackSet {
constexpr u32 size_of = 44, capacity = 8;
constexpr u32 tracks = 0x00;
constexpr Field<u32, 0x20> data;
constexpr Field<f32, 0x24> time;
constexpr Field<u16, 0x28> types;
constexpr Field<u8, 0x2A> loop;
}  // namespace TrackSet
// The 48-byte cursor object: a TrackSet with its vtable after it.
namespace TrackCursor {
constexpr Field<u32, 44> vtable;
constexpr u32 size = 48;
constexpr DataAddr vt_cursor{0x004CD8E0};  // moved with the member vtables in the Japanese release
}  // namespace TrackCursor
namespace TrackSetData {
constexpr Field<s32, 0x04> count;
constexpr Field<f32, 0x08> end;
constexpr u32 first = 0x10;
}  // namespace TrackSetData
namespace Track {
constexpr Field<s32, 0x00> type;
constexpr Field<s32, 0x04> keys;
constexpr Field<s32, 0x08> size;
constexpr u32 first_key = 0x20;
}  // namespace Track

// The files of the archive layer and the game's ADX object.
namespace PartitionFileSource {
constexpr u32 size_of = 20;
constexpr Field<u32, 0x08> table;
constexpr Field<u32, 0x0C> partition;
constexpr Field<u32, 0x10> file;
constexpr u32 vt = 0x004DA390;
}  // namespace PartitionFileSource
namespace AdxfPartition {
constexpr u32 size_of = 8;
constexpr Field<u32, 0x0> id;
constexpr Field<u32, 0x4> buffer;
}  // namespace AdxfPartition
namespace AdxfFile {  // AdxfFile and AdxfAfsFile
constexpr u32 size_of = 12;
constexpr Field<u32, 0x0> table;
constexpr Field<u32, 0x4> handle;
constexpr Field<u32, 0x8> argument;
constexpr u32 vt_named = 0x004DA3D0, vt_afs = 0x004DA3B0;
constexpr u32 slot_open = 0x0C, slot_size = 0x14;
}  // namespace AdxfFile
namespace AdxTask {
constexpr u32 size_of = 64;
constexpr Field<u32, 0x00> table;
constexpr u32 frame_task = 0x04;
constexpr Field<u32, 0x04> frame_table;
constexpr u32 sema_params = 0x08;
constexpr Field<s32, 0x20> sema;
constexpr u32 priorities = 0x24;
constexpr Field<s32, 0x3C> buffer_factor;
constexpr u32 vt_callback_base = 0x004DA378, vt = 0x004DA3F0, vt_frame = 0x004DA3FC;
}  // namespace AdxTask
namespace DvdFsSettings {
constexpr Field<u32, 0x00> directory;
constexpr Field<s32, 0x04> files;
constexpr Field<u32, 0x08> work;
constexpr Field<s32, 0x0C> work_size;
constexpr Field<u32, 0x10> buffer;
}  // namespace DvdFsSettings

// The movie request layer.
namespace MovieManager {
constexpr u32 size_of = 208;
constexpr u32 start = 0x90, stop = 0x94, pause = 0x98, decode = 0x9C;  // the request interfaces
constexpr u32 init_params = 0xA0;
constexpr u32 tables[7][2] = {{0x00, 0x004DA420}, {0x54, 0x004DA430}, {0x58, 0x004DA440}, {0x90, 0x004DA458},
                              {0x94, 0x004DA468}, {0x98, 0x004DA478}, {0x9C, 0x004DA488}};
}  // namespace MovieManager
namespace MovieWrapper {
constexpr u32 size_of = 72;
constexpr u32 create_params = 0x00;  // 48 bytes, the player's creation parameters
constexpr Field<s32, 0x00> cp_one;
constexpr Field<s32, 0x04> cp_time;
constexpr Field<s32, 0x08> cp_width;
constexpr Field<s32, 0x0C> cp_height;
constexpr Field<s32, 0x10> cp_limit;
constexpr Field<s32, 0x14> cp_factor;
constexpr Field<u32, 0x18> cp_work;
constexpr Field<s32, 0x1C> cp_work_size;
constexpr Field<u32, 0x30> player;
constexpr Field<u32, 0x34> work;
constexpr Field<s32, 0x38> outstanding;
constexpr Field<u8, 0x3C> loop;
constexpr Field<u16, 0x40> half64;
constexpr Field<u16, 0x42> half66;
constexpr Field<u32, 0x44> table;
constexpr u32 vt = 0x004DA4C8;
}  // namespace MovieWrapper
// An EngineMessage (engine.h) to the movie manager: its argument is the wrapper.
namespace MovieRequest {
constexpr u32 size_of = 20;
constexpr u32 level = 32;
}  // namespace MovieRequest
namespace MovieFrameRecord {
constexpr u32 size_of = 144;
constexpr Field<u32, 0x00> image;
constexpr Field<s32, 0x08> width;
constexpr Field<s32, 0x0C> height;
constexpr Field<s32, 0x10> strips;
constexpr Field<u32, 0x88> table;
constexpr u32 vt = 0x004DA4D8;
}  // namespace MovieFrameRecord
namespace MovieFrameDraw {
constexpr u32 size_of = 28;
constexpr Field<u32, 0x0C> target;
constexpr Field<u32, 0x10> packets;
constexpr Field<s32, 0x14> capacity;
constexpr Field<s32, 0x18> pending;
constexpr u32 vt = 0x004DA4B0;
}  // namespace MovieFrameDraw

// ---- Guest data ----------------------------------------------------------------------------------
inline constexpr u32 gs_live_banks = 0x004FF98C;     // u16
inline constexpr u32 gs_frame_stamp = 0x004FF990;    // u16
inline constexpr DataAddr gs_channel_count{0x004FF994, 0x00506798};  // s32 stream_channel_count
inline constexpr u32 gs_visibility_type = 0x004FF998;
inline constexpr u32 gs_fade_type = 0x004FF99C;
inline constexpr u32 gs_vector_types = 0x004FF9A0;
inline constexpr u32 gs_upload_lock = 0x005000D8;  // u8
inline constexpr u32 gs_partition_count = 0x005000E8;
inline constexpr u32 gs_movie_manager_ptr = 0x005000EC;
inline constexpr u32 gs_adx_task = 0x00539470;
inline constexpr u32 gs_adx_sema = 0x00539490;  // adx_task +32
inline constexpr u32 gs_buffer_factor = 0x005394AC;  // adx_task +60
inline constexpr u32 gs_dvd_fs_settings = 0x005394C0;
inline constexpr u32 gs_partition_table = 0x005394E0;  // 256 bytes
inline constexpr u32 gs_service_list = 0x005398F0;

// ---- Shared helpers ------------------------------------------------------------------------------
GUEST_DECLARE(func_00100670);  // game heap allocation
GUEST_DECLARE(func_00100530);  // the same through its array entry
GUEST_DECLARE(func_00100320);  // the same with the alternative placement
GUEST_DECLARE(func_001004B0);  // release
GUEST_DECLARE(func_00100430);  // array release
GUEST_DECLARE(func_00111888);  // the system library's formatted print
GUEST_DECLARE(func_0010F660);  // CreateSema
GUEST_DECLARE(func_0010F670);  // DeleteSema
GUEST_DECLARE(func_0010F680);  // SignalSema
GUEST_DECLARE(func_0010F6A0);  // WaitSema

// Destructors free their object when the low 16 bits of the flags, read as signed, are above 0.
KV_INLINE bool gs_frees(u32 flags) { return (s16)(u16)flags > 0; }
KV_INLINE void gs_free_by_flags(GuestContext* ctx, u32 object, u32 flags, u32 ra) {
    if (gs_frees(flags)) call(ctx, func_001004B0, ra, object);
}
// An allocation that the code uses without a test: a failure ends through the fatal dump.
KV_INLINE u32 gs_alloc_checked(GuestContext* ctx, GuestFunction allocate, u32 bytes, u32 ra, const char* who) {
    u32 block = call(ctx, allocate, ra, bytes);
    if (KV_UNLIKELY(block == 0)) fatal(ctx, "%s: the game heap has no block of %u bytes", who, bytes);
    return block;
}
// The game ADX semaphore around one guarded section.
KV_INLINE void gs_adx_wait(GuestContext* ctx, u32 ra) { call(ctx, func_0010F6A0, ra, ld<u32>(ctx, gs_adx_sema)); }
KV_INLINE void gs_adx_signal(GuestContext* ctx, u32 ra) { call(ctx, func_0010F680, ra, ld<u32>(ctx, gs_adx_sema)); }
// A thunk of an embedded part's table: $a0 back from the part to the object, then the operation.
KV_INLINE void gs_thunk(GuestContext* ctx, u32 part, GuestFunction target) {
    set_reg(ctx, A0, arg<0>(ctx) - part);
    jump(ctx, target);
}
// The file source queries: kind (1 = a file of a partition, 0 = a named file) and value.
KV_INLINE s32 gs_source_kind(GuestContext* ctx, u32 source, u32 ra) { return (s32)vcall(ctx, source, 8, 0x0C, ra); }
KV_INLINE u32 gs_source_value(GuestContext* ctx, u32 source, u32 ra) { return vcall(ctx, source, 8, 0x10, ra); }
// Deletes an object through slot +8 of the table whose pointer is at table_offset, with flag 1.
KV_INLINE void gs_delete(GuestContext* ctx, u32 object, u32 table_offset, u32 ra) {
    vcall(ctx, object, table_offset, 0x08, ra, 1u);
}

// ---- The sound-driver client's helpers ----------------------------------------------------------
inline constexpr u32 k_ssd = SsdClientState::address;
KV_INLINE u32 ssd_flags(GuestContext* ctx) { return SsdClientState::flags.get(ctx, k_ssd); }
KV_INLINE void ssd_set_flags(GuestContext* ctx, u32 v) { SsdClientState::flags.set(ctx, k_ssd, v); }
// A query stub sets the query bit, a plain one clears it.
KV_INLINE void ssd_mark(GuestContext* ctx, bool query) {
    u32 f = ssd_flags(ctx);
    ssd_set_flags(ctx, query ? f | k_ssd_query : f & ~k_ssd_query);
}
// Sleeps until `busy` is false, on a wait list of SsdWaitNode records (the queue's or the
// transfers'); returns at once when it is false already.
void ssd_wait_listed(GuestContext* ctx, u32 list, bool (*busy)(GuestContext*), u32 self);
// Wakes every thread of a wait list in list order and empties it; from the interrupt side with
// the interrupt-side wake-up.
void ssd_wake_list(GuestContext* ctx, u32 list, bool interrupt_side, u32 self);
// The end of a transfer that failed: the bit cleared, its waiters woken, its end function run.
void ssd_transfer_failed(GuestContext* ctx, u32 self);
// A 32-byte header on the stub's own stack: four argument words, the rest as the stack holds it.
u32 ssd_send_words(GuestContext* ctx, u32 command, u32 count, const u32* words, bool query, u32 payload, u32 size,
                   u32 self);
// A byte copy in guest memory.
void gs_copy_bytes(GuestContext* ctx, u32 to, u32 from, u32 n);

// ---- The stream channels' helpers ---------------------------------------------------------------
// A channel's stream is busy while its wrapper plays or its ADXT status is neither 0 nor 5.
bool stream_busy(GuestContext* ctx, u32 channel, u32 self);
// Finish: the stream stopped when busy, the fade and the file forgotten, full volume again.
void stream_finish(GuestContext* ctx, u32 channel, u32 self);
// Release: the wrapper and the file source deleted.
void stream_release(GuestContext* ctx, u32 channel, u32 self);

// ---- Functions of this folder called across its files --------------------------------------------
// Sound-driver client.
GUEST_DECLARE_EU(func_00240BD0);  // start-up
GUEST_DECLARE_EU(func_00241B90);  // sender
GUEST_DECLARE_EU(func_00241E48);  // send the head of the queue
GUEST_DECLARE_EU(func_00241A48);  // reply handler
GUEST_DECLARE_EU(func_002410F0);  // queue wait
GUEST_DECLARE_EU(func_00241010);  // reply poll, the result word
GUEST_DECLARE_EU(func_00241068);  // reply poll, the whole reply
GUEST_DECLARE_EU(func_00241FD8);  // slot search
GUEST_DECLARE_EU(func_00241D90);  // queue a slot
GUEST_DECLARE_EU(func_002413E8);  // call-back server thread
GUEST_DECLARE_EU(func_00241B70);  // transmit thread
GUEST_DECLARE_EU(func_002414D0);  // call-back dispatch
GUEST_DECLARE_EU(func_002416D8);  // driver ready
GUEST_DECLARE_EU(func_002413B0);  // default allocation
GUEST_DECLARE_EU(func_002413C8);  // default release
GUEST_DECLARE_EU(func_002424E8);  // payload copy, 8-byte aligned
GUEST_DECLARE_EU(func_002425C8);  // payload copy, others
GUEST_DECLARE_EU(func_00241758);  // download chunk
GUEST_DECLARE_EU(func_002417C8);  // upload acknowledgement
GUEST_DECLARE_EU(func_00241868);  // upload end
GUEST_DECLARE_EU(func_00242C78);  // transfer wait
GUEST_DECLARE_EU(func_00243578);  // status records
GUEST_DECLARE_EU(func_002418E0);  // table print
GUEST_DECLARE_EU(func_00241A20);  // end of a text
GUEST_DECLARE_EU(func_002426A8);  // zero fill
GUEST_DECLARE_EU(func_00242130);  // arena: low allocation
GUEST_DECLARE_EU(func_00242258);  // arena: high allocation
GUEST_DECLARE_EU(func_00242398);  // arena: release
// Command stubs the sound layer uses.
GUEST_DECLARE_EU(func_002429E0);  // upload (32 and 33)
GUEST_DECLARE_EU(func_00241368);  // 195
GUEST_DECLARE_EU(func_00242738);  // 16
GUEST_DECLARE_EU(func_00242858);  // 20
GUEST_DECLARE_EU(func_00242BE8);  // 34
GUEST_DECLARE_EU(func_00242D60);  // 80
GUEST_DECLARE_EU(func_00242DB0);  // 81
GUEST_DECLARE_EU(func_00242EC8);  // 85
GUEST_DECLARE_EU(func_00242FA0);  // 97
GUEST_DECLARE_EU(func_00243120);  // 105
GUEST_DECLARE_EU(func_00243528);  // 106
// Sound banks.
GUEST_DECLARE_EU(func_001B5CF0);  // issue on a voice
GUEST_DECLARE_EU(func_001B64A0);  // allocation call-back
GUEST_DECLARE_EU(func_001B6480);  // release call-back
// Streams.
GUEST_DECLARE_EU(func_001B6E60);  // per-file gain
GUEST_DECLARE_EU(func_001B6680);  // StreamTask destructor
GUEST_DECLARE2(func_001B6720, 0x001B6720, 0x001B7B50);  // StreamTask step
GUEST_DECLARE_EU(func_001B7DA0);  // channel step
GUEST_DECLARE2(func_001B76E0, 0x001B76E0, 0x001B89E0);  // play request
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // fade out and stop
GUEST_DECLARE_EU(func_001B8580);  // channel start
GUEST_DECLARE_EU(func_001B7B20);  // channel destructor
GUEST_DECLARE_EU(func_0029CED0);  // wrapper: set the volume
GUEST_DECLARE2(func_0029CF50, 0x0029CF50, 0x0029FEA0);  // wrapper: paused?
GUEST_DECLARE_EU(func_0029CF70);  // wrapper: playing?
GUEST_DECLARE_EU(func_0029CFE0);  // wrapper: stop
GUEST_DECLARE_EU(func_0029D070);  // wrapper: pause
GUEST_DECLARE_EU(func_0029D0C0);  // wrapper: loop flag
GUEST_DECLARE_EU(func_0029D150);  // wrapper: start or resume
GUEST_DECLARE_EU(func_0029D200);  // wrapper: enter a file
GUEST_DECLARE_EU(func_0029D2F0);  // wrapper: create the handle
GUEST_DECLARE_EU(func_0029D3A0);  // wrapper: destructor
GUEST_DECLARE_EU(func_0029D440);  // wrapper: initialise
// ADX set-up, partitions and files.
GUEST_DECLARE_EU(func_0029E000);  // output mode
GUEST_DECLARE_EU(func_0029E010);  // buffer factor
GUEST_DECLARE_EU(func_0029E020);  // SignalSema on the ADX object
GUEST_DECLARE_EU(func_0029E030);  // WaitSema on the ADX object
GUEST_DECLARE_EU(func_0029E040);  // frame operation
GUEST_DECLARE_EU(func_0029E0A0);  // empty server-manager hook
GUEST_DECLARE_EU(func_0029E1E0);  // AdxTask destructor
GUEST_DECLARE_EU(func_0029DD90);  // AdxfFile destructor
GUEST_DECLARE_EU(func_0029DB50);  // read start
// Movies.
GUEST_DECLARE_EU(func_0029E4E0);  // owner query
GUEST_DECLARE_EU(func_0029E5E0);  // MovieManager destructor
GUEST_DECLARE_EU(func_0029E690);  // MovieManager constructor
GUEST_DECLARE_EU(func_0029E360);  // decode-step handler
GUEST_DECLARE_EU(func_0029E3E0);  // pause-toggle handler
GUEST_DECLARE_EU(func_0029E430);  // stop handler
GUEST_DECLARE_EU(func_0029E490);  // start handler
GUEST_DECLARE_EU(func_0029E4F0);  // manager thread loop

// ---- Other areas ---------------------------------------------------------------------------------
// SDK kernel library.
GUEST_DECLARE(func_0010F8E0);  // FlushCache
GUEST_DECLARE(func_0010FF58);  // write back a range of data-cache lines
GUEST_DECLARE(func_001186A0);  // interrupts off
GUEST_DECLARE(func_001186F8);  // interrupts on
GUEST_DECLARE(func_0010F460);  // CreateThread
GUEST_DECLARE(func_0010F470);  // DeleteThread
GUEST_DECLARE(func_0010F480);  // StartThread
GUEST_DECLARE(func_0010F4B0);  // TerminateThread
GUEST_DECLARE(func_0010F550);  // GetThreadId
GUEST_DECLARE(func_0010F580);  // SleepThread
GUEST_DECLARE(func_0010F590);  // WakeupThread
GUEST_DECLARE(func_00110510);  // wake-up from the interrupt side
GUEST_DECLARE(func_00112858);  // SIF RPC bind
GUEST_DECLARE(func_00112C20);  // SIF RPC status
GUEST_DECLARE(func_00112A28);  // SIF RPC call
GUEST_DECLARE(func_00112C60);  // SIF RPC queue set-up
GUEST_DECLARE(func_00112CF8);  // SIF RPC server registration
GUEST_DECLARE(func_00112DC8);  // SIF RPC server removal
GUEST_DECLARE(func_00113110);  // SIF RPC server loop
GUEST_DECLARE(func_001177B8);  // load an IOP module
GUEST_DECLARE(func_00102580);  // array construction
GUEST_DECLARE(func_001022C0);  // array destruction
// Engine library.
GUEST_DECLARE_EU(func_002AB430);  // AlignedBuffer, owning
GUEST_DECLARE_EU(func_002AB360);  // AlignedBuffer destructor
GUEST_DECLARE_EU(func_002AB3D0);  // AlignedBuffer over external storage
GUEST_DECLARE_EU(func_002AB310);  // swap two AlignedBuffers
GUEST_DECLARE_EU(func_002A8700);  // nesting interrupt lock
GUEST_DECLARE_EU(func_002A86B0);  // its release
GUEST_DECLARE_EU(func_002AA590);  // frame-task interface constructor
GUEST_DECLARE_EU(func_002AA530);  // frame-task interface destructor
GUEST_DECLARE_EU(func_002AA3D0);  // insert into an ordered list
GUEST_DECLARE_EU(func_002A9030);  // add a vertical-blank call-back
GUEST_DECLARE_EU(func_002A9A30);  // pool take
GUEST_DECLARE_EU(func_002A99F0);  // pool release
GUEST_DECLARE_EU(func_002A9C30);  // pooled-node destructor
GUEST_DECLARE_EU(func_002AA9E0);  // post to an engine thread
GUEST_DECLARE_EU(func_002AA8F0);  // wait for a request
GUEST_DECLARE_EU(func_002AAC90);  // engine thread constructor
GUEST_DECLARE_EU(func_002AABF0);  // engine thread destructor
GUEST_DECLARE_EU(func_002AAB80);  // the calling thread's engine thread
GUEST_DECLARE_EU(func_002AAA70);  // add and start a child thread
GUEST_DECLARE_EU(func_002AC240);  // root class constructor
// Render-state classes.
GUEST_DECLARE_EU(func_002AD4B0);  // StatePacket constructor
GUEST_DECLARE_EU(func_002AD460);  // StatePacket destructor
GUEST_DECLARE_EU(func_002AD5C0);  // FileSource destructor
GUEST_DECLARE_EU(func_002AD6E0);  // FileOpener constructor
GUEST_DECLARE_EU(func_002AD690);  // FileOpener destructor
GUEST_DECLARE2(func_002B0BC0, 0x002B0BC0, 0x002B3B10);  // ImageUploadPacket constructor
GUEST_DECLARE_EU(func_002B0B60);  // its destructor
GUEST_DECLARE2(func_002B09B0, 0x002B09B0, 0x002B3900);  // upload set-up
// Game frame core, text and archive files, menu screens.
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE(func_00139AB0);  // end a task
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_00157340);  // the PartitionFileSource of an archive file
GUEST_DECLARE_EU(func_0015C970);  // sample a keyframe track
GUEST_DECLARE2(func_002C5110, 0x002C5110, 0x002C81A0);  // the OptionsRecord
GUEST_DECLARE_EU(func_002C5250);  // effect-volume factor
GUEST_DECLARE2(func_002C51F0, 0x002C51F0, 0x002C8280);  // volume factor of word +16
GUEST_DECLARE_EU(func_002C5190);  // volume factor of word +24
// CRI ADX core and file access.
GUEST_DECLARE2(func_0024C350, 0x0024C350, 0x0024F2A0);  // enter a named file
GUEST_DECLARE2(func_0024C480, 0x0024C480, 0x0024F3D0);  // enter a file of a partition
GUEST_DECLARE2(func_0024C598, 0x0024C598, 0x0024F4E8);  // start seamless play
GUEST_DECLARE2(func_0024C678, 0x0024C678, 0x0024F5C8);  // seamless loop flag
GUEST_DECLARE2(func_0024C958, 0x0024C958, 0x0024F8A8);  // empty entry
GUEST_DECLARE2(func_0024C9D0, 0x0024C9D0, 0x0024F920);  // reset the seamless entries
GUEST_DECLARE2(File_IsBusy, 0x0024D7B8, 0x00250708);
GUEST_DECLARE2(func_0024D7E0, 0x0024D7E0, 0x00250730);  // ADX PS2 manager set-up
GUEST_DECLARE2(func_0024D7C8, 0x0024D7C8, 0x00250718);  // server-manager hook
GUEST_DECLARE2(func_0024BEC0, 0x0024BEC0, 0x0024EE10);  // ADX initialisation
GUEST_DECLARE2(func_0024E100, 0x0024E100, 0x00251050);  // manager vertical-blank step
GUEST_DECLARE2(func_0024E118, 0x0024E118, 0x00251068);  // class-5 servers once
GUEST_DECLARE2(func_00249570, 0x00249570, 0x0024C4C0);  // start a partition load
GUEST_DECLARE2(func_00249E30, 0x00249E30, 0x0024CD80);  // partition load state
GUEST_DECLARE2(func_0024A4D8, 0x0024A4D8, 0x0024D428);  // open by name
GUEST_DECLARE2(func_0024A840, 0x0024A840, 0x0024D790);  // open a partition file
GUEST_DECLARE2(func_0024A998, 0x0024A998, 0x0024D8E8);  // close
GUEST_DECLARE2(func_0024AF48, 0x0024AF48, 0x0024DE98);  // read request
GUEST_DECLARE2(func_0024AFE0, 0x0024AFE0, 0x0024DF30);  // stop a read
GUEST_DECLARE2(func_0024B358, 0x0024B358, 0x0024E2A8);  // seek
GUEST_DECLARE2(func_0024B530, 0x0024B530, 0x0024E480);  // size in sectors
GUEST_DECLARE2(func_0024B6F0, 0x0024B6F0, 0x0024E640);  // sectors read
GUEST_DECLARE2(func_0024B758, 0x0024B758, 0x0024E6A8);  // read state
// CRI ADX stream decoding and playback.
GUEST_DECLARE2(func_002556F8, 0x002556F8, 0x00258648);  // ADXT status
GUEST_DECLARE2(func_00254B58, 0x00254B58, 0x00257AA8);  // create
GUEST_DECLARE2(func_00254FE0, 0x00254FE0, 0x00257F30);  // destroy
GUEST_DECLARE2(func_00255608, 0x00255608, 0x00258558);  // stop
GUEST_DECLARE2(func_00256410, 0x00256410, 0x00259360);  // set the output volume
GUEST_DECLARE2(func_002564C0, 0x002564C0, 0x00259410);  // the output volume
GUEST_DECLARE2(func_00257278, 0x00257278, 0x0025A1C8);  // pause
GUEST_DECLARE2(func_002573E8, 0x002573E8, 0x0025A338);  // paused?
GUEST_DECLARE(ADXPS2_SetupDvdFs);
GUEST_DECLARE2(func_00254700, 0x00254700, 0x00257650);  // DVD device set-up
GUEST_DECLARE2(func_00257D38, 0x00257D38, 0x0025AC88);  // output mode
// CRI Sofdec player.
GUEST_DECLARE(mwPlyInitSfdFx);
GUEST_DECLARE_EU(func_0027BBE8);  // finish the library
GUEST_DECLARE(mwPlyCalcWorkCprmSfd);
GUEST_DECLARE_EU(mwPlyCreateSofdec, 0x00279998);
GUEST_DECLARE_EU(mwPlyEntryFname, 0x0027FCB0);
GUEST_DECLARE_EU(mwPlyEntryAfs, 0x0027FFB8);
GUEST_DECLARE_EU(mwPlyStartSeamless, 0x0027FD70);
GUEST_DECLARE_EU(mwPlyReleaseSeamless, 0x0027FF58);
GUEST_DECLARE_EU(mwPlySetLpFlg, 0x0027FE00);
GUEST_DECLARE_EU(mwPlyGetCurFrm, 0x0027A5D0);
GUEST_DECLARE_EU(mwPlyRelCurFrm, 0x0027AF28);
GUEST_DECLARE_EU(func_0027C258);  // the decoder's pause flag

}  // namespace guest
