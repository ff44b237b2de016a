// CRI's file system, sound output and stream buffers: the records their files share, the
// helpers of the common patterns (locks, call-backs, Sj slots, the CRI fatal stop) and the
// functions they call across the folder and beyond it.
//
// These functions are registered in the European program's table only, and so work on plain
// European data addresses; cvFsOpen alone has a Japanese record too, over the layout's addresses.
#pragma once
#include "guest/libc/libc.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// A code address of CRI's libraries (ADX, Sofdec, the file system) that the code stores as a
// number (a call-back, a thread entry, a table of entries), in the selected release: the Japanese
// program holds these functions 0x2F50 higher (cvFsOpen lies at 0x25D740 there, not 0x25A7F0).
KV_INLINE u32 cri_code(u32 eu) { return is_jp() ? eu + 0x2F50 : eu; }

// ---- Records -------------------------------------------------------------------------------
// A chunk of an Sj buffer: {first byte, byte count}; 4-byte aligned.
namespace SjChunk {
constexpr u32 size = 8;
constexpr Field<u32, 0> address;
constexpr Field<s32, 4> count;
}  // namespace SjChunk

// Slots of the 12-word interface table that every Sj handle's first word points to.
namespace SjInterface {
constexpr u32 destroy = 12, identity = 16, reset = 20, get = 24, unget = 28, put = 32, bytes = 36;
}  // namespace SjInterface

// A cvFs file handle: the device's interface table and the device's own handle (0 = free).
namespace CvFsHandle {
constexpr u32 size = 8;
constexpr Field<u32, 0> device;
constexpr Field<u32, 4> file;
}  // namespace CvFsHandle

// Slots of a device's 26-word interface table.
namespace CvFsDeviceInterface {
constexpr u32 server = 0, error_entry = 4, file_size = 8, free_size = 12, open = 16, close = 20, seek = 24,
              tell = 28, read = 32, write = 36, stop = 40, status = 44, get_sector_length = 48,
              set_sector_length = 52, transferred = 56, change_dir = 60, name_query = 64, device_query = 68,
              path_operation = 72, max_byte_rate = 76, make_dir = 80, remove_dir = 84, delete_file = 88,
              file_size_ex = 92, option1 = 96, option2 = 100;
}  // namespace CvFsDeviceInterface

// The drive layer's one read request block.
namespace DriveRequestBlock {
constexpr u32 address = 0x003FA588, size = 56;
constexpr Field<u8, 0> taken;
constexpr Field<u8, 1> kind;  // 1 CD library, 2 IOP file server
constexpr Field<u8, 2> state;  // 0 idle, 1 requested, 2 reading, 3 finished, 9 failed
constexpr Field<u8, 3> marker;
constexpr Field<s32, 4> stop;
constexpr Field<u32, 8> sector;
constexpr Field<u32, 12> count;
constexpr Field<u32, 16> buffer;
constexpr Field<u8, 21> mode_byte1;
constexpr u32 mode = 20;  // 4 read-mode bytes
constexpr Field<u32, 24> file_buffer;
constexpr Field<u64, 32> file_bytes;
constexpr Field<u64, 40> file_sector;
constexpr Field<s32, 48> descriptor;
constexpr Field<s32, 52> error;
}  // namespace DriveRequestBlock

// A command buffer exchanged with the IOP under the sequence-count handshake.
namespace CommandExchange {
constexpr u32 table = 0x003FAE30, size = 68, count = 16;
constexpr Field<u8, 0> in_use;
constexpr Field<u8, 1> in_flight;
constexpr Field<u8, 2> enabled;
constexpr Field<u32, 4> iop_handle;
constexpr Field<s32, 8> sequence;
constexpr Field<u32, 12> buffer;
constexpr Field<s32, 16> data_size;
constexpr Field<u32, 20> status_block;  // uncached
constexpr Field<u32, 24> iop_address;
constexpr Field<u32, 28> buffer_size;
constexpr Field<u32, 32> done_function;
constexpr Field<u32, 36> done_argument;
constexpr Field<u32, 40> fill_function;
constexpr Field<u32, 44> fill_argument;
constexpr u32 descriptor = 48;  // SIF DMA descriptor: source, destination, size, attribute
constexpr Field<u32, 64> transfer;
}  // namespace CommandExchange

// A stream from an EE Sj buffer into IOP memory by SIF DMA.
namespace TransferLink {
constexpr u32 table = 0x003FA610, size = 64, count = 32;
constexpr Field<u8, 0> in_use;
constexpr Field<u8, 1> active;
constexpr Field<u8, 2> in_flight;
constexpr Field<u32, 4> source;
constexpr Field<u32, 8> destination;
constexpr u32 source_chunk = 12, destination_chunk = 20, descriptor = 28;
constexpr Field<u32, 44> transfer;
constexpr Field<u32, 48> word48;
constexpr Field<u32, 52> word52;
constexpr Field<s32, 56> unit;
constexpr Field<s32, 60> counter;
}  // namespace TransferLink

// The EE record tying a line of an Sj buffer to a stream of CRI's IOP server.
namespace SjxHandle {
constexpr u32 table = 0x0040B7A0, size = 20, count = 32;
constexpr Field<s8, 0> state;
constexpr Field<u16, 2> sequence;
constexpr Field<u32, 4> sj;
constexpr Field<u32, 8> iop_word;
constexpr Field<u32, 12> line;
constexpr Field<u32, 16> iop_id;
}  // namespace SjxHandle

// The chunk list exchanged with the IOP through exchange 0: a count and 16-byte entries.
namespace SjxMessage {
constexpr u32 entries = 16, entry_size = 16, max_entries = 128;
constexpr Field<u32, 0> count;
}  // namespace SjxMessage

// The voice and channel records of PS2RNA.
namespace Ps2rnaVoice {
constexpr u32 table = 0x00405520, size = 100, count = 16;
constexpr Field<u8, 0> in_use;
constexpr Field<s32, 4> channels;
constexpr u32 channel = 8, link = 16, input = 24;  // two words each
constexpr Field<u32, 32> iop_voice;
constexpr Field<s32, 36> word36;
constexpr Field<s32, 40> input_size;
constexpr Field<s32, 44> area_size;
constexpr Field<s32, 48> rate;
constexpr Field<s32, 52> rate_sent;
constexpr Field<s32, 56> volume;
constexpr Field<s32, 60> volume_sent;
constexpr u32 pan = 64, pan_sent = 72;  // two words each
constexpr Field<u8, 80> output;
constexpr Field<u8, 81> output_sent;
constexpr Field<u8, 82> iop_channels;
constexpr Field<u8, 83> iop_channels_sent;
constexpr Field<u8, 84> option;
constexpr Field<u8, 85> option_sent;
constexpr Field<u8, 86> route;
constexpr Field<u8, 87> route_sent;
constexpr Field<u8, 88> transfer;
constexpr Field<u8, 89> transfer_off;
constexpr Field<u8, 90> flush_sent;
constexpr Field<u8, 91> flush;
constexpr Field<s32, 92> balance;
constexpr Field<s32, 96> balance_sent;
}  // namespace Ps2rnaVoice

namespace Ps2rnaChannel {
constexpr u32 table = 0x00403120, size = 24, max = 32;
constexpr Field<u8, 0> held;
constexpr Field<u32, 4> iop_object;
constexpr Field<u32, 8> sj;
constexpr Field<u32, 12> sjx;
constexpr u32 area = 16;  // SjChunk of the channel's IOP data area
}  // namespace Ps2rnaChannel

// The DVD device's file handle.
namespace DvdFileHandle {
constexpr u32 pool = 0x003FBAC0, size = 72, count = 40;
constexpr Field<u8, 0> in_use;
constexpr Field<u8, 1> resolved;  // 1 without a disc search
constexpr Field<s8, 2> status;    // 0 idle, 1 complete, 2 busy, 3 error
constexpr Field<u32, 4> bytes;
constexpr Field<u32, 8> sectors;
constexpr Field<u32, 12> position;
constexpr Field<u32, 16> requested;
constexpr Field<u32, 20> transferred;
constexpr Field<u32, 24> buffer;
constexpr Field<u32, 28> block;
constexpr u32 record = 32;  // the file's CdFileRecord
constexpr u32 mode = 68;    // three read-mode bytes
}  // namespace DvdFileHandle

// The IOP file device's file handle.
namespace IopDeviceFileHandle {
constexpr u32 pool = 0x003FC950, size = 48, count = 13;
constexpr Field<u8, 0> in_use;
constexpr Field<u8, 1> listed;  // 1 when the file came from the file list
constexpr Field<s8, 2> status;
constexpr Field<u64, 8> bytes;
constexpr Field<u32, 16> sectors;
constexpr Field<u32, 20> server_status;
constexpr Field<s32, 24> descriptor;
constexpr Field<s32, 28> position;
constexpr Field<u32, 32> buffer;
constexpr Field<s32, 36> requested;
constexpr Field<s32, 40> transferred;
constexpr Field<u32, 44> block;
}  // namespace IopDeviceFileHandle

// The descriptor of a device's file-list table (the DVD device's and the IOP file device's):
// the table, its entries, its capacity and the name length. The table holds capacity records
// of 8 bytes, then capacity names of name length + 1 bytes.
namespace FileListDescriptor {
constexpr Field<u32, 0> table;
constexpr Field<s32, 4> entries;
constexpr Field<s32, 8> capacity;
constexpr Field<s32, 12> name_length;
}  // namespace FileListDescriptor

// ---- Data shared across files --------------------------------------------------------------
// cvFs: handle pool, device table, default device name and the volume rewrite's work buffer (the
// zero-filled words, which move in the Japanese release).
constexpr DataAddr k_cvfs_handles = 0x00525138;
constexpr DataAddr k_cvfs_devices = 0x00525278;
constexpr DataAddr k_cvfs_default_name = 0x00525478;
constexpr DataAddr k_cvfs_work = 0x00525488;
constexpr DataAddr k_path_volume_format = 0x004AC6C8;  // the volume rewrite's format (a text)
constexpr u32 k_cvfs_part_size = 304;  // each part of a split path
// DVD device.
constexpr u32 k_dvd_error_function = 0x003FBA44;  // {function, object}
constexpr u32 k_dvd_search_mode = 0x003FBA4C;
constexpr u32 k_dvd_busy = 0x003FBA50;
constexpr u32 k_dvd_interface = 0x003FBA58;
constexpr u32 k_dvd_path = 0x003FC600;  // 304 bytes
constexpr u32 k_dvd_path_size = 304;
constexpr u32 k_dvd_list = 0x003FC730;  // {table, entries, capacity, name length}
constexpr u32 k_dvd_read_mode = 0x003FC740;
constexpr u32 k_dvd_sync = 0x003FC744;
constexpr u32 k_dvd_root = 0x003FC750;
constexpr u32 k_dvd_root_size = 0x108;  // up to the loader's path buffer
constexpr u32 k_dvd_loader_path = 0x003FC858;  // 128 bytes
constexpr u32 k_dvd_loader_path_size = 128;
// IOP file device.
constexpr u32 k_iopdev_path = 0x003FCBC0;  // 304 bytes
constexpr u32 k_iopdev_path_size = 304;
constexpr u32 k_iopdev_open_mode = 0x003FCD00;
// Server manager.
constexpr u32 k_sm_lock_callback = 0x00527BE0;
constexpr u32 k_sm_message = 0x0040C348;
// PS2RNA: the disabled state is an accepted set-up with no channels.
constexpr u32 k_rna_channel_count = 0x004030C0;
constexpr u32 k_rna_setup_done = 0x004030C8;
constexpr u32 k_rna_output_enable = 0x00403100;
constexpr u32 k_rna_output_mode = 0x00403108;
constexpr u32 k_rna_global_value = 0x004030F4;
constexpr u32 k_rna_global_sent = 0x004030F8;
constexpr u32 k_rna_global_switch = 0x004030F0;
// The IOP link's exchange gate: 1 lets exchanges send.
constexpr u32 k_exchange_sending = 0x003FAE1C;

// ---- Helpers -------------------------------------------------------------------------------
// A call-back pair {function, argument} in guest memory: called with the argument in $a0 when
// its function word is not 0.
KV_INLINE bool callback_set(GuestContext* ctx, u32 pair) { return ld<u32>(ctx, pair) != 0; }
KV_INLINE void callback_install(GuestContext* ctx, u32 pair, u32 function, u32 argument) {
    st<u32>(ctx, pair + 4, argument);
    st<u32>(ctx, pair, function);
}

// An Sj buffer's interface slot, called with the handle in $a0.
template <class... A>
KV_INLINE u32 sj_call(GuestContext* ctx, u32 sj, u32 slot, u32 ra, A... args) {
    return vcall(ctx, sj, 0, slot, ra, args...);
}
KV_INLINE void sj_chunk_set(GuestContext* ctx, u32 chunk, u32 address, s32 count) {
    SjChunk::address.set(ctx, chunk, address);
    SjChunk::count.set(ctx, chunk, count);
}

// The locked entry form: the lock, then the body with the entry's own arguments, then the
// unlock; $v0 is the body's.
void cri_locked(GuestContext* ctx, GuestFunction lock, GuestFunction body, GuestFunction unlock, u32 self);
// The Sj lock around a body (lock kind 1 of the server manager).
void sj_locked(GuestContext* ctx, GuestFunction body, u32 self);

// The CRI fatal stop: the message through the CRI printf with up to three arguments, then the
// end of the program through the fatal dump with the same text.
[[noreturn]] void cri_fatal_stop(GuestContext* ctx, u32 ra, u32 message, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0);

// Formats a guest format text with a guest argument list (8-byte slots from ap) into the size
// bytes at dest, cut to size - 1 characters and always terminated; returns the length the whole
// text has (so a result of size or more means it was cut).
u32 cri_vformat(GuestContext* ctx, u32 dest, u32 size, u32 format, u32 ap);
// The same with the arguments given: each is one 8-byte slot.
u32 cri_sformat(GuestContext* ctx, u32 dest, u32 size, u32 format, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0);
// Copies a guest string with its terminator into size bytes when it fits; returns false, and
// writes nothing, when it does not.
bool cri_copy_fits(GuestContext* ctx, u32 dest, u32 size, u32 source);
// Length of a guest string, read byte by byte.
u32 cri_strlen(GuestContext* ctx, u32 s);

// The handle check of an Sj operation: a null handle or one not in use is reported with the
// operation's prefix and the kind's text; false then.
struct SjKind {
    GuestFunction builder;
    u32 null_text, unused_text;
    u32 in_use_offset;
    bool in_use_byte;
    u32 callback_offset;  // the error call-back pair
};
bool sj_check(GuestContext* ctx, const SjKind& kind, u32 handle, u32 null_prefix, u32 unused_prefix, u32 self);
// The handle's error call-back with code -3, when one is set.
void sj_error(GuestContext* ctx, const SjKind& kind, u32 handle, u32 self);

// cvFs device resolution into part buffers of the given size: the interface, or 0 when no
// device resolves or the rewritten file part would not fit its buffer.
u32 cvfs_resolve(GuestContext* ctx, u32 device_part, u32 file_part, u32 path, u32 size, u32 ra);
// The volume rewrite of a file part in a buffer of the given size; false when it does not fit.
bool cvfs_rewrite(GuestContext* ctx, u32 device, u32 file_part, u32 size, u32 ra);

// The DVD device's full disc path of a name (root, separator, name, suffix, normalised) into
// size bytes; false, with the buffer left empty, when it would not fit.
bool dvd_full_path(GuestContext* ctx, u32 name, u32 out, u32 size, u32 ra);
// The IOP file device's full path of a name into size bytes; false when it would not fit.
bool iopdev_full_path(GuestContext* ctx, u32 name, u32 out, u32 size, u32 ra);

// PS2RNA's disabled state: an accepted set-up with no channels.
KV_INLINE bool rna_disabled(GuestContext* ctx) {
    return ld<s32>(ctx, k_rna_setup_done) == 1 && ld<s32>(ctx, k_rna_channel_count) <= 0;
}
// A PS2RNA command to the IOP with up to four argument words; the first reply word when one is
// asked for.
u32 rna_command(GuestContext* ctx, u32 n, u32 nargs, u32 nreply, u32 ra, u32 w0 = 0, u32 w1 = 0, u32 w2 = 0, u32 w3 = 0);

// The DVD device's and the IOP file device's handle pools: in use at +0, status at +2, and the
// offsets of the read fields, which differ.
struct DevicePool {
    u32 pool, count, size;
    u32 busy;      // the server pass's busy word
    u32 outcomes;  // the poll's jump table
    u32 block, requested, transferred, position;
};
struct DeviceStop {
    GuestFunction server_pass, status, delay;
    u32 limit, message;
};
u32 device_highest_free(GuestContext* ctx, const DevicePool& p);
bool device_any_busy(GuestContext* ctx, const DevicePool& p);
void device_poll(GuestContext* ctx, u32 entry, u32 self, const DevicePool& p);
void device_server_pass(GuestContext* ctx, const DevicePool& p, GuestFunction device_poll_fn, u32 self);
void device_stop_wait(GuestContext* ctx, u32 h, const DevicePool& p, const DeviceStop& s, u32 self);
bool device_names_equal(GuestContext* ctx, u32 a, u32 b, GuestFunction compare, u32 self);
extern const DevicePool k_dvd_pool;
extern const DevicePool k_iopdev_pool;

// The channels a voice tells the IOP about, kept to the record's two.
u32 rna_iop_channels(GuestContext* ctx, u32 voice);

// The first free handle of an Sj kind's pool, marked in use; 0 when all are taken.
u32 sj_take_handle(GuestContext* ctx, u32 pool, u32 count, u32 size, u32 in_use_offset, bool in_use_byte);

// A parse's result goes into the descriptor only when no table is recorded there.
KV_INLINE void file_list_describe(GuestContext* ctx, u32 d, u32 table, s32 entries, s32 capacity, s32 length) {
    if (FileListDescriptor::table.get(ctx, d) != 0) return;
    FileListDescriptor::table.set(ctx, d, table);
    FileListDescriptor::entries.set(ctx, d, entries);
    FileListDescriptor::capacity.set(ctx, d, capacity);
    FileListDescriptor::name_length.set(ctx, d, length);
}
// Name i of a table, with the capacity and name length the descriptor gives.
KV_INLINE u32 file_list_name(GuestContext* ctx, u32 d, u32 table, s32 i) {
    s32 capacity = FileListDescriptor::capacity.get(ctx, d), length = FileListDescriptor::name_length.get(ctx, d);
    return table + 8 * (u32)capacity + (u32)i * (u32)(length + 1);
}

// ---- Functions of other areas ----------------------------------------------------------------
// SDK kernel, SIF and file client.
GUEST_DECLARE(func_00111888);  // printf
GUEST_DECLARE(func_0010F550);  // 47 GetThreadId
GUEST_DECLARE(func_0010FA00);  // 118 SIF DMA state
GUEST_DECLARE(func_0010FA20);  // 119 SIF DMA start
GUEST_DECLARE(func_0010FF58);  // data-cache range, before a send
GUEST_DECLARE(func_00110098);  // data-cache range, after the IOP wrote
GUEST_DECLARE(func_00112858);  // SIF RPC bind
GUEST_DECLARE(func_00112A28);  // SIF RPC call
GUEST_DECLARE(func_00112C60);  // SIF RPC queue set-up
GUEST_DECLARE(func_00112CF8);  // SIF RPC server registration
GUEST_DECLARE(func_00113110);  // SIF RPC server loop
GUEST_DECLARE(func_00113AB0);  // file client open
GUEST_DECLARE(func_00113D38);  // file client close
GUEST_DECLARE(func_001140F0);  // file client read
GUEST_DECLARE(func_00113EB8);  // file client seek
GUEST_DECLARE(func_00116050);  // file client 64-bit seek
GUEST_DECLARE(func_00114610);  // file client control request
GUEST_DECLARE(sceSifAllocIopHeap, 0x001168F0);
GUEST_DECLARE(func_00116A58);  // IOP memory release
// CD library.
GUEST_DECLARE(func_001229E0);  // file search
GUEST_DECLARE(func_00122F20);  // completion query
GUEST_DECLARE(func_00123930);  // sector read
GUEST_DECLARE(func_00123B10);  // drive command
GUEST_DECLARE(func_00123C78);  // error query
GUEST_DECLARE(func_00123D10);  // abort
// ADX core and stream layer.
GUEST_DECLARE2(func_0024E8D0, 0x0024E8D0, 0x00251820);  // CRI printf
GUEST_DECLARE2(func_0024E858, 0x0024E858, 0x002517A8);  // CRI debug printf
GUEST_DECLARE2(func_00248E98, 0x00248E98, 0x0024BDE8);  // ADX error function
GUEST_DECLARE2(func_0024DF98, 0x0024DF98, 0x00250EE8);  // ADX critical section: enter
GUEST_DECLARE2(func_0024DFB0, 0x0024DFB0, 0x00250F00);  // and leave
GUEST_DECLARE2(func_00253138, 0x00253138, 0x00256088);  // stream: open request
GUEST_DECLARE2(func_002532C8, 0x002532C8, 0x00256218);  // stream: stop and reset
GUEST_DECLARE2(func_002533C0, 0x002533C0, 0x00256310);  // stream: state
GUEST_DECLARE2(func_00253400, 0x00253400, 0x00256350);  // stream: size in sectors
GUEST_DECLARE2(func_00253468, 0x00253468, 0x002563B8);  // stream: size in sectors while reading
GUEST_DECLARE2(func_002534F0, 0x002534F0, 0x00256440);  // stream: start
GUEST_DECLARE2(func_002535F8, 0x002535F8, 0x00256548);  // stream: stop request
GUEST_DECLARE2(func_00253690, 0x00253690, 0x002565E0);  // stream: stop and wait
GUEST_DECLARE2(func_00253770, 0x00253770, 0x002566C0);  // stream: read end
GUEST_DECLARE2(func_00253FC8, 0x00253FC8, 0x00256F18);  // stream: flow limit and capacity
GUEST_DECLARE2(func_00255608, 0x00255608, 0x00258558);  // ADXT: stop

// ---- Functions of this folder ----------------------------------------------------------------
GUEST_DECLARE(cvFsAddDev);
GUEST_DECLARE(cvFsDelDev);
GUEST_DECLARE(cvFsSetDefDev);
GUEST_DECLARE(cvFsGetDevName);
GUEST_DECLARE(cvFsClose);
GUEST_DECLARE(cvFsTell);
GUEST_DECLARE(cvFsSeek);
GUEST_DECLARE(cvFsReqRd);
GUEST_DECLARE(cvFsReqWr);
GUEST_DECLARE(cvFsStopTr);
GUEST_DECLARE(cvFsGetStat);
GUEST_DECLARE(cvFsGetSctLen);
GUEST_DECLARE(cvFsSetSctLen);
GUEST_DECLARE(cvFsGetNumTr);
GUEST_DECLARE(cvFsGetMaxByteRate);
GUEST_DECLARE(cvFsOptFn1);
GUEST_DECLARE(cvFsOptFn2);
GUEST_DECLARE2(cvFsOpen, 0x0025A7F0, 0x0025D740);
GUEST_DECLARE(cvFsGetFileSize);
GUEST_DECLARE(cvFsGetFileSizeEx);
GUEST_DECLARE(cvFsChangeDir);
GUEST_DECLARE(cvFsMakeDir);
GUEST_DECLARE(cvFsRemoveDir);
GUEST_DECLARE(cvFsDeleteFile);
GUEST_DECLARE(cvFsGetFreeSize);
GUEST_DECLARE(cvFsSetCurVolume);
GUEST_DECLARE(cvFsAddVolumeEx);
GUEST_DECLARE(cvFsDelVolume);
GUEST_DECLARE(cvFsGetVolumeInfo);
GUEST_DECLARE(cvFsSetDefVol);
GUEST_DECLARE(cvFsGetNumTr64);
GUEST_DECLARE(cvFsGetFsys64Info);
GUEST_DECLARE(cvFsGetFileSizeByHndl);
GUEST_DECLARE(PS2RNA);
GUEST_DECLARE(PS2RNA_SetupVoice);
GUEST_DECLARE(PS2RNA_SetBitPerSmpl);
// cvFs: device table, handles, error path
GUEST_DECLARE_EU(func_0025A090);
GUEST_DECLARE_EU(func_0025A0C0);
GUEST_DECLARE_EU(func_0025A0E8);
GUEST_DECLARE_EU(func_0025A1B0);
GUEST_DECLARE_EU(func_0025A348);
GUEST_DECLARE_EU(func_0025A420);
GUEST_DECLARE_EU(func_0025A4B8);
GUEST_DECLARE_EU(func_0025A6B8);
GUEST_DECLARE_EU(func_0025A738);
GUEST_DECLARE_EU(func_0025A918);
GUEST_DECLARE_EU(func_0025A980);
GUEST_DECLARE_EU(func_0025ADB0);
GUEST_DECLARE_EU(func_0025B940);
GUEST_DECLARE_EU(func_0025BF40);
// cvFs: paths and name operations
GUEST_DECLARE_EU(func_0025A748);
GUEST_DECLARE_EU(func_0025A990);
GUEST_DECLARE_EU(func_0025AAD8);
GUEST_DECLARE_EU(func_0025B390);
GUEST_DECLARE_EU(func_0025B548);
GUEST_DECLARE_EU(func_0025BE58);
GUEST_DECLARE_EU(func_0025BEA8);
// cvFs: volumes and option queries
GUEST_DECLARE_EU(func_0025B438);
GUEST_DECLARE_EU(func_0025BAF8);
GUEST_DECLARE_EU(func_0025BFF8);
GUEST_DECLARE_EU(func_0025C0B0);
// named-value registry
GUEST_DECLARE_EU(func_00259E48);
GUEST_DECLARE_EU(func_00259EC8);
GUEST_DECLARE_EU(func_00259EE0);
GUEST_DECLARE_EU(func_00259F30);
GUEST_DECLARE_EU(func_00259FC8);
GUEST_DECLARE_EU(func_0025A040);
// drive layer: request block and read steps
GUEST_DECLARE_EU(func_0025C1D0);
GUEST_DECLARE_EU(func_0025C200);
GUEST_DECLARE_EU(func_0025C288);
GUEST_DECLARE_EU(func_0025C328);
GUEST_DECLARE_EU(func_0025C418);
GUEST_DECLARE_EU(func_0025C728);
GUEST_DECLARE_EU(func_0025C790);
GUEST_DECLARE_EU(func_0025C8E0);
GUEST_DECLARE_EU(func_0025CAC8);
GUEST_DECLARE_EU(func_0025CCA8);
GUEST_DECLARE_EU(func_0025D130);
GUEST_DECLARE_EU(func_00269178);
GUEST_DECLARE_EU(func_002691F0);
// drive layer: waits, queries, settings
GUEST_DECLARE_EU(func_0025C4C8);
GUEST_DECLARE_EU(func_0025C4D0);
GUEST_DECLARE_EU(func_0025C500);
GUEST_DECLARE_EU(func_0025C528);
GUEST_DECLARE_EU(func_0025C5F8);
GUEST_DECLARE_EU(func_0025C708);
GUEST_DECLARE_EU(func_0025C8A0);
GUEST_DECLARE_EU(func_0025C8B0);
GUEST_DECLARE_EU(func_0025C8C0);
GUEST_DECLARE_EU(func_0025C8D0);
GUEST_DECLARE_EU(func_0025CC98);
GUEST_DECLARE_EU(func_0025CD98);
GUEST_DECLARE_EU(func_0025CDA8);
GUEST_DECLARE_EU(func_0025CDB8);
GUEST_DECLARE_EU(func_0025CE20);
GUEST_DECLARE_EU(func_0025CE58);
GUEST_DECLARE_EU(func_0025CE90);
GUEST_DECLARE_EU(func_0025CEC8);
GUEST_DECLARE_EU(func_0025CF00);
GUEST_DECLARE_EU(func_0025CF10);
GUEST_DECLARE_EU(func_0025CF50);
GUEST_DECLARE_EU(func_0025CFF0);
GUEST_DECLARE_EU(func_0025D040);
GUEST_DECLARE_EU(func_0025D110);
GUEST_DECLARE_EU(func_0025D120);
GUEST_DECLARE_EU(func_0025D150);
// drive layer: IOP file server calls
GUEST_DECLARE_EU(func_0025D160);
GUEST_DECLARE_EU(func_0025D1A0);
GUEST_DECLARE_EU(func_0025D1B0);
GUEST_DECLARE_EU(func_0025D208);
GUEST_DECLARE_EU(func_0025D218);
GUEST_DECLARE_EU(func_0025D250);
GUEST_DECLARE_EU(func_0025D288);
GUEST_DECLARE_EU(func_0025D310);
GUEST_DECLARE_EU(func_0025D3C8);
GUEST_DECLARE_EU(func_0025D440);
GUEST_DECLARE_EU(func_0025D4A8);
GUEST_DECLARE_EU(func_0025D500);
// IOP link: RPC client
GUEST_DECLARE_EU(func_0025DD38);
GUEST_DECLARE_EU(func_0025DDA8);
GUEST_DECLARE_EU(func_0025E248);
GUEST_DECLARE_EU(func_0025E338);
GUEST_DECLARE_EU(func_0025E3B0);
// IOP link: EE-side RPC server
GUEST_DECLARE_EU(func_0025DC08);
GUEST_DECLARE_EU(func_0025DCB8);
// command-buffer exchanges
GUEST_DECLARE_EU(func_0025DDF8);
GUEST_DECLARE_EU(func_0025DE10);
GUEST_DECLARE_EU(func_0025DE80);
GUEST_DECLARE_EU(func_0025DEB0);
GUEST_DECLARE_EU(func_0025DEC8);
GUEST_DECLARE_EU(func_0025E060);
GUEST_DECLARE_EU(func_0025E0C8);
GUEST_DECLARE_EU(func_0025E0D8);
GUEST_DECLARE_EU(func_0025E0E8);
GUEST_DECLARE_EU(func_0025E4B8);
// transfer links
GUEST_DECLARE_EU(func_0025D578);
GUEST_DECLARE_EU(func_0025D8E8);
GUEST_DECLARE_EU(func_0025D8F0);
GUEST_DECLARE_EU(func_0025D9B0);
GUEST_DECLARE_EU(func_0025DA18);
GUEST_DECLARE_EU(func_0025DA30);
GUEST_DECLARE_EU(func_0025DB20);
GUEST_DECLARE_EU(func_0025DB48);
GUEST_DECLARE_EU(func_0025DB58);
// DVD device: interface, handles, queries
GUEST_DECLARE_EU(func_0025E518);
GUEST_DECLARE_EU(func_0025E548);
GUEST_DECLARE_EU(func_0025E760);
GUEST_DECLARE_EU(func_0025E7F0);
GUEST_DECLARE_EU(func_0025E878);
GUEST_DECLARE_EU(func_0025E938);
GUEST_DECLARE_EU(func_0025E970);
GUEST_DECLARE_EU(func_0025E990);
GUEST_DECLARE_EU(func_0025EB08);
GUEST_DECLARE_EU(func_0025EB60);
GUEST_DECLARE_EU(func_0025EBF8);
GUEST_DECLARE_EU(func_0025EEC0);
GUEST_DECLARE_EU(func_0025EEF8);
GUEST_DECLARE_EU(func_0025EF00);
GUEST_DECLARE_EU(func_0025EF50);
GUEST_DECLARE_EU(func_0025EF60);
GUEST_DECLARE_EU(func_0025EF70);
GUEST_DECLARE_EU(func_0025EF90);
GUEST_DECLARE_EU(func_0025EFA0);
GUEST_DECLARE_EU(func_0025F038);
GUEST_DECLARE_EU(func_0025F048);
GUEST_DECLARE_EU(func_0025F068);
GUEST_DECLARE_EU(func_0025F070);
GUEST_DECLARE_EU(func_0025F088);
GUEST_DECLARE_EU(func_0025FD90);
GUEST_DECLARE_EU(func_0025FDB0);
GUEST_DECLARE_EU(func_0025FE78);
GUEST_DECLARE_EU(func_0025FE88);
GUEST_DECLARE_EU(func_0025FEA0);
GUEST_DECLARE_EU(func_0025FEB8);
GUEST_DECLARE_EU(func_0025FED0);
GUEST_DECLARE_EU(func_0025FEE8);
// DVD device: reads and server pass
GUEST_DECLARE_EU(func_0025E5D0);
GUEST_DECLARE_EU(func_0025E620);
GUEST_DECLARE_EU(func_0025E6E8);
GUEST_DECLARE_EU(func_0025EC30);
GUEST_DECLARE_EU(func_0025EDD8);
GUEST_DECLARE_EU(func_00269148);
GUEST_DECLARE_EU(func_002691C0);
// DVD device: names, disc search, file list
GUEST_DECLARE_EU(func_0025E578);
GUEST_DECLARE_EU(func_0025E778);
GUEST_DECLARE_EU(func_0025F150);
GUEST_DECLARE_EU(func_0025F1F8);
GUEST_DECLARE_EU(func_0025F230);
GUEST_DECLARE_EU(func_0025F288);
GUEST_DECLARE_EU(func_0025F320);
GUEST_DECLARE_EU(func_0025F4B8);
GUEST_DECLARE_EU(func_0025F640);
GUEST_DECLARE_EU(func_0025F7D0);
GUEST_DECLARE_EU(func_0025F898);
GUEST_DECLARE_EU(func_0025F8C0);
GUEST_DECLARE_EU(func_0025F900);
GUEST_DECLARE_EU(func_0025F9C0);
GUEST_DECLARE_EU(func_0025FAA0);
GUEST_DECLARE_EU(func_0025FC20);
GUEST_DECLARE_EU(func_0025FD68);
// IOP file device: base
GUEST_DECLARE_EU(func_0025FF00);
GUEST_DECLARE_EU(func_0025FF38);
GUEST_DECLARE_EU(func_0025FF68);
GUEST_DECLARE_EU(func_0025FF98);
GUEST_DECLARE_EU(func_0025FFE8);
GUEST_DECLARE_EU(func_00260050);
GUEST_DECLARE_EU(func_002600B0);
GUEST_DECLARE_EU(func_00260178);
GUEST_DECLARE_EU(func_002601F0);
GUEST_DECLARE_EU(func_00260208);
GUEST_DECLARE_EU(func_002602A8);
GUEST_DECLARE_EU(func_002602D0);
GUEST_DECLARE_EU(func_00260488);
GUEST_DECLARE_EU(func_00260510);
GUEST_DECLARE_EU(func_00260548);
// IOP file device: file operations
GUEST_DECLARE_EU(func_00260568);
GUEST_DECLARE_EU(func_002606E0);
GUEST_DECLARE_EU(func_00260780);
GUEST_DECLARE_EU(func_00260818);
GUEST_DECLARE_EU(func_00260850);
GUEST_DECLARE_EU(func_002609E0);
GUEST_DECLARE_EU(func_00260AD8);
GUEST_DECLARE_EU(func_00260B10);
GUEST_DECLARE_EU(func_00260B18);
GUEST_DECLARE_EU(func_00260B68);
GUEST_DECLARE_EU(func_00260B80);
GUEST_DECLARE_EU(func_00260BA0);
GUEST_DECLARE_EU(func_00260BD0);
GUEST_DECLARE_EU(func_00260BF0);
GUEST_DECLARE_EU(func_00260C20);
GUEST_DECLARE_EU(func_00261878);
GUEST_DECLARE_EU(func_002619B0);
GUEST_DECLARE_EU(func_002619C0);
GUEST_DECLARE_EU(func_002619D0);
// IOP file device: path names
GUEST_DECLARE_EU(func_00260CE8);
GUEST_DECLARE_EU(func_00260D58);
GUEST_DECLARE_EU(func_00260DB0);
GUEST_DECLARE_EU(func_00260EC8);
GUEST_DECLARE_EU(func_00260EE0);
GUEST_DECLARE_EU(func_00260F38);
GUEST_DECLARE_EU(func_002618A8);
GUEST_DECLARE_EU(func_00261928);
GUEST_DECLARE_EU(func_00261938);
GUEST_DECLARE_EU(func_002619A0);
// IOP file device: file list
GUEST_DECLARE_EU(func_00260FD0);
GUEST_DECLARE_EU(func_00261170);
GUEST_DECLARE_EU(func_002612D0);
GUEST_DECLARE_EU(func_00261488);
GUEST_DECLARE_EU(func_002615B8);
GUEST_DECLARE_EU(func_00261680);
GUEST_DECLARE_EU(func_002616A8);
GUEST_DECLARE_EU(func_002616F8);
GUEST_DECLARE_EU(func_00261850);
// seamless list
GUEST_DECLARE_EU(func_002619E0);
GUEST_DECLARE_EU(func_00261A40);
GUEST_DECLARE_EU(func_00261B48);
GUEST_DECLARE_EU(func_00261B98);
GUEST_DECLARE_EU(func_00261BA0);
GUEST_DECLARE_EU(func_00261BC8);
GUEST_DECLARE_EU(func_00261D60);
GUEST_DECLARE_EU(func_00261DA0);
GUEST_DECLARE_EU(func_00261E08);
GUEST_DECLARE_EU(func_00261E90);
GUEST_DECLARE_EU(func_00261ED0);
GUEST_DECLARE_EU(func_00261F30);
GUEST_DECLARE_EU(func_00261F60);
GUEST_DECLARE_EU(func_00261F90);
GUEST_DECLARE_EU(func_00262020);
GUEST_DECLARE_EU(func_002620B8);
GUEST_DECLARE_EU(func_00262150);
GUEST_DECLARE_EU(func_002621E8);
GUEST_DECLARE_EU(func_00262250);
GUEST_DECLARE_EU(func_00262280);
GUEST_DECLARE_EU(func_002622C0);
GUEST_DECLARE_EU(func_002622F8);
GUEST_DECLARE_EU(func_00262328);
GUEST_DECLARE_EU(func_00262348);
GUEST_DECLARE_EU(func_00262360);
GUEST_DECLARE_EU(func_00262388);
GUEST_DECLARE_EU(func_00262418);
GUEST_DECLARE_EU(func_00262420);
GUEST_DECLARE_EU(func_00262428);
GUEST_DECLARE_EU(func_002624A8);
GUEST_DECLARE_EU(func_00262568);
GUEST_DECLARE_EU(func_00262690);
GUEST_DECLARE_EU(func_00262758);
GUEST_DECLARE_EU(func_00262860);
// memory file device
GUEST_DECLARE_EU(func_00262930);
GUEST_DECLARE_EU(func_00262948);
GUEST_DECLARE_EU(func_00262960);
GUEST_DECLARE_EU(func_00262978);
GUEST_DECLARE_EU(func_002629A8);
GUEST_DECLARE_EU(func_002629C0);
GUEST_DECLARE_EU(func_00262AB8);
GUEST_DECLARE_EU(func_00262AC0);
GUEST_DECLARE_EU(func_00262B18);
GUEST_DECLARE_EU(func_00262B30);
GUEST_DECLARE_EU(func_00262B50);
GUEST_DECLARE_EU(func_00262BA8);
GUEST_DECLARE_EU(func_00262BC8);
GUEST_DECLARE_EU(func_00262C38);
GUEST_DECLARE_EU(func_00262CD8);
GUEST_DECLARE_EU(func_00262D20);
GUEST_DECLARE_EU(func_00262DE0);
GUEST_DECLARE_EU(func_00262E18);
GUEST_DECLARE_EU(func_00262FA0);
GUEST_DECLARE_EU(func_00262FF0);
GUEST_DECLARE_EU(func_00263028);
GUEST_DECLARE_EU(func_00263060);
GUEST_DECLARE_EU(func_002630E0);
GUEST_DECLARE_EU(func_00263118);
GUEST_DECLARE_EU(func_002631A0);
// surround panner
GUEST_DECLARE_EU(func_00263220);
GUEST_DECLARE_EU(func_00263238);
GUEST_DECLARE_EU(func_00263250);
GUEST_DECLARE_EU(func_00263290);
GUEST_DECLARE_EU(func_002632A8);
GUEST_DECLARE_EU(func_002632D8);
GUEST_DECLARE_EU(func_00263308);
GUEST_DECLARE_EU(func_00263348);
GUEST_DECLARE_EU(func_00263378);
GUEST_DECLARE_EU(func_00263390);
GUEST_DECLARE_EU(func_002633D8);
GUEST_DECLARE_EU(func_002634D8);
GUEST_DECLARE_EU(func_00263508);
GUEST_DECLARE_EU(func_00263528);
GUEST_DECLARE_EU(func_00263558);
GUEST_DECLARE_EU(func_00263598);
GUEST_DECLARE_EU(func_002635F8);
GUEST_DECLARE_EU(func_00263768);
GUEST_DECLARE_EU(func_002637C8);
GUEST_DECLARE_EU(func_00263968);
GUEST_DECLARE_EU(func_002639B8);
GUEST_DECLARE_EU(func_00263A68);
GUEST_DECLARE_EU(func_00263AA8);
// surround panner on an ADXT handle
GUEST_DECLARE_EU(func_00263B30);
GUEST_DECLARE_EU(func_00263C68);
GUEST_DECLARE_EU(func_00263C90);
GUEST_DECLARE_EU(func_00263D38);
GUEST_DECLARE_EU(func_00263DA8);
GUEST_DECLARE_EU(func_00263DC0);
GUEST_DECLARE_EU(func_00263DE0);
GUEST_DECLARE_EU(func_00263DF8);
GUEST_DECLARE_EU(func_00263E10);
// PS2RNA: set-up
GUEST_DECLARE_EU(func_00263EE8);
GUEST_DECLARE_EU(func_002641E0);
GUEST_DECLARE_EU(func_002642C0);
GUEST_DECLARE_EU(func_00264338);
GUEST_DECLARE_EU(func_00264A38);
GUEST_DECLARE_EU(func_00264B18);
GUEST_DECLARE_EU(func_00264E38);
GUEST_DECLARE_EU(func_00267730);
// PS2RNA: voices
GUEST_DECLARE_EU(func_00264EF8);
GUEST_DECLARE_EU(func_00265298);
GUEST_DECLARE_EU(func_002653C8);
GUEST_DECLARE_EU(func_00265428);
GUEST_DECLARE_EU(func_002654C0);
GUEST_DECLARE_EU(func_00265558);
GUEST_DECLARE_EU(func_00265650);
GUEST_DECLARE_EU(func_002656B8);
GUEST_DECLARE_EU(func_00265E28);
GUEST_DECLARE_EU(func_00265E68);
// PS2RNA: server pass
GUEST_DECLARE_EU(func_00264340);
GUEST_DECLARE_EU(func_002643A0);
GUEST_DECLARE_EU(func_00265718);
GUEST_DECLARE_EU(func_002658D8);
GUEST_DECLARE_EU(func_00265EA8);
GUEST_DECLARE_EU(func_00265EB8);
GUEST_DECLARE_EU(func_00265EC8);
GUEST_DECLARE_EU(func_00265EE0);
// PS2RNA: parameters
GUEST_DECLARE_EU(func_002649E0);
GUEST_DECLARE_EU(func_00264B78);
GUEST_DECLARE_EU(func_00264BE8);
GUEST_DECLARE_EU(func_00264C50);
GUEST_DECLARE_EU(func_00264CA0);
GUEST_DECLARE_EU(func_00264CF0);
GUEST_DECLARE_EU(func_00264CF8);
GUEST_DECLARE_EU(func_00264D88);
GUEST_DECLARE_EU(func_00264E10);
GUEST_DECLARE_EU(func_00265380);
GUEST_DECLARE_EU(func_002654F0);
GUEST_DECLARE_EU(func_00265520);
GUEST_DECLARE_EU(func_00265588);
GUEST_DECLARE_EU(func_002655D0);
GUEST_DECLARE_EU(func_00265618);
GUEST_DECLARE_EU(func_00265980);
GUEST_DECLARE_EU(func_002659C8);
GUEST_DECLARE_EU(func_002659F8);
GUEST_DECLARE_EU(func_00265A70);
GUEST_DECLARE_EU(func_00265AB0);
GUEST_DECLARE_EU(func_00265B00);
GUEST_DECLARE_EU(func_00265B80);
GUEST_DECLARE_EU(func_00265BC8);
GUEST_DECLARE_EU(func_00265BF8);
GUEST_DECLARE_EU(func_00265C28);
GUEST_DECLARE_EU(func_00265C60);
GUEST_DECLARE_EU(func_00265C90);
GUEST_DECLARE_EU(func_00265CB8);
GUEST_DECLARE_EU(func_00265D00);
GUEST_DECLARE_EU(func_00265D48);
GUEST_DECLARE_EU(func_00265D50);
GUEST_DECLARE_EU(func_00265D98);
GUEST_DECLARE_EU(func_00265DE0);
// Sj library count
GUEST_DECLARE_EU(func_00265EF8);
GUEST_DECLARE_EU(func_00265F30);
// Sj core
GUEST_DECLARE_EU(func_00265F60);
GUEST_DECLARE_EU(func_00265F78);
GUEST_DECLARE_EU(func_00265F90);
GUEST_DECLARE_EU(func_00265FA8);
GUEST_DECLARE_EU(func_00265FC8);
GUEST_DECLARE_EU(func_00266010);
GUEST_DECLARE_EU(func_00266040);
GUEST_DECLARE_EU(func_00266090);
GUEST_DECLARE_EU(func_002660C0);
GUEST_DECLARE_EU(func_002669E0);
GUEST_DECLARE_EU(func_00266A28);
GUEST_DECLARE_EU(func_00266A58);
GUEST_DECLARE_EU(func_00266AA8);
GUEST_DECLARE_EU(func_00266AD8);
GUEST_DECLARE_EU(func_002675E8);
GUEST_DECLARE_EU(func_00267630);
GUEST_DECLARE_EU(func_00267660);
GUEST_DECLARE_EU(func_002676B0);
GUEST_DECLARE_EU(func_002676E0);
GUEST_DECLARE_EU(func_002683C8);
// Sj ring buffer
GUEST_DECLARE_EU(func_002669C0);
GUEST_DECLARE_EU(func_00266B28);
GUEST_DECLARE_EU(func_00266B80);
GUEST_DECLARE_EU(func_00266C50);
GUEST_DECLARE_EU(func_00266C80);
GUEST_DECLARE_EU(func_00266D08);
GUEST_DECLARE_EU(func_00266D10);
GUEST_DECLARE_EU(func_00266D20);
GUEST_DECLARE_EU(func_00266D50);
GUEST_DECLARE_EU(func_00266DD0);
GUEST_DECLARE_EU(func_00266E20);
GUEST_DECLARE_EU(func_00266E80);
GUEST_DECLARE_EU(func_00267020);
GUEST_DECLARE_EU(func_00267070);
GUEST_DECLARE_EU(func_002671F0);
GUEST_DECLARE_EU(func_00267240);
GUEST_DECLARE_EU(func_00267420);
GUEST_DECLARE_EU(func_00267488);
GUEST_DECLARE_EU(func_00267580);
GUEST_DECLARE_EU(func_00267588);
GUEST_DECLARE_EU(func_00267590);
GUEST_DECLARE_EU(func_00267598);
GUEST_DECLARE_EU(func_002675B0);
// Sj memory buffer
GUEST_DECLARE_EU(func_00266110);
GUEST_DECLARE_EU(func_00266158);
GUEST_DECLARE_EU(func_00266220);
GUEST_DECLARE_EU(func_00266250);
GUEST_DECLARE_EU(func_002662D8);
GUEST_DECLARE_EU(func_00266310);
GUEST_DECLARE_EU(func_00266368);
GUEST_DECLARE_EU(func_002663B8);
GUEST_DECLARE_EU(func_00266418);
GUEST_DECLARE_EU(func_00266448);
GUEST_DECLARE_EU(func_002664B0);
GUEST_DECLARE_EU(func_002664F8);
GUEST_DECLARE_EU(func_00266558);
GUEST_DECLARE_EU(func_00266638);
GUEST_DECLARE_EU(func_00266688);
GUEST_DECLARE_EU(func_00266728);
GUEST_DECLARE_EU(func_00266778);
GUEST_DECLARE_EU(func_00266878);
GUEST_DECLARE_EU(func_002668E0);
GUEST_DECLARE_EU(func_002669B0);
GUEST_DECLARE_EU(func_002669B8);
// Sj chunk-list buffer
GUEST_DECLARE_EU(func_002675C8);
GUEST_DECLARE_EU(func_00267788);
GUEST_DECLARE_EU(func_00267870);
GUEST_DECLARE_EU(func_002678A0);
GUEST_DECLARE_EU(func_00267928);
GUEST_DECLARE_EU(func_00267960);
GUEST_DECLARE_EU(func_002679B8);
GUEST_DECLARE_EU(func_00267A08);
GUEST_DECLARE_EU(func_00267A68);
GUEST_DECLARE_EU(func_00267A98);
GUEST_DECLARE_EU(func_00267B70);
GUEST_DECLARE_EU(func_00267BB8);
GUEST_DECLARE_EU(func_00267C70);
GUEST_DECLARE_EU(func_00267CD0);
GUEST_DECLARE_EU(func_00267E20);
GUEST_DECLARE_EU(func_00267E70);
GUEST_DECLARE_EU(func_00267F98);
GUEST_DECLARE_EU(func_00267FE8);
GUEST_DECLARE_EU(func_00268108);
GUEST_DECLARE_EU(func_00268170);
GUEST_DECLARE_EU(func_00268238);
GUEST_DECLARE_EU(func_00268280);
GUEST_DECLARE_EU(func_00268310);
GUEST_DECLARE_EU(func_00268348);
// Sj tagged blocks
GUEST_DECLARE_EU(func_00268428);
GUEST_DECLARE_EU(func_002684C0);
GUEST_DECLARE_EU(func_00268570);
GUEST_DECLARE_EU(func_002685D0);
GUEST_DECLARE_EU(func_00268608);
// server manager: locks and reports
GUEST_DECLARE_EU(func_00269028);
GUEST_DECLARE_EU(func_00269088);
GUEST_DECLARE_EU(func_00269118);
GUEST_DECLARE_EU(func_00269130);
GUEST_DECLARE_EU(func_00269160);
GUEST_DECLARE_EU(func_00269190);
GUEST_DECLARE_EU(func_002691A8);
GUEST_DECLARE_EU(func_002691D8);
GUEST_DECLARE_EU(func_00269208);
GUEST_DECLARE_EU(func_00269220);
GUEST_DECLARE_EU(func_00269238);
GUEST_DECLARE_EU(func_00269248);
GUEST_DECLARE_EU(func_002692F0);
GUEST_DECLARE_EU(func_00269340);
GUEST_DECLARE_EU(func_002698E0);
GUEST_DECLARE_EU(func_00269920);
GUEST_DECLARE_EU(func_00269938);
GUEST_DECLARE_EU(func_00269B90);
GUEST_DECLARE_EU(func_00269C38);
GUEST_DECLARE_EU(func_00269C78);
// server manager: server table
GUEST_DECLARE_EU(func_00269558);
GUEST_DECLARE_EU(func_002695B0);
GUEST_DECLARE_EU(func_00269660);
GUEST_DECLARE_EU(func_002696A0);
GUEST_DECLARE_EU(func_00269720);
GUEST_DECLARE_EU(func_00269780);
GUEST_DECLARE_EU(func_00269848);
GUEST_DECLARE_EU(func_002698A0);
GUEST_DECLARE_EU(func_00269950);
GUEST_DECLARE_EU(func_00269A18);
GUEST_DECLARE_EU(func_00269AA8);
GUEST_DECLARE_EU(func_00269AC0);
GUEST_DECLARE_EU(func_00269AD8);
GUEST_DECLARE_EU(func_00269AF0);
GUEST_DECLARE_EU(func_00269B08);
GUEST_DECLARE_EU(func_00269B20);
GUEST_DECLARE_EU(func_00269B38);
GUEST_DECLARE_EU(func_00269B50);
GUEST_DECLARE_EU(func_00269B68);
// server manager: small services
GUEST_DECLARE_EU(func_002693B0);
GUEST_DECLARE_EU(func_002694C0);
GUEST_DECLARE_EU(func_00269CD0);
GUEST_DECLARE_EU(func_00269D38);
GUEST_DECLARE_EU(func_00269D60);
GUEST_DECLARE_EU(func_00269D78);
GUEST_DECLARE_EU(func_00269D90);
GUEST_DECLARE_EU(func_00269DA8);
GUEST_DECLARE_EU(func_00269DD8);
GUEST_DECLARE_EU(func_00269E08);
GUEST_DECLARE_EU(func_00269E18);
GUEST_DECLARE_EU(func_00269E28);
GUEST_DECLARE_EU(func_00269E38);
GUEST_DECLARE_EU(func_00269E48);
GUEST_DECLARE_EU(func_00269E80);
GUEST_DECLARE_EU(func_00269E88);
GUEST_DECLARE_EU(func_00269E98);
GUEST_DECLARE_EU(func_00269EC0);
// IOP requests
GUEST_DECLARE_EU(func_002686D8);
GUEST_DECLARE_EU(func_00268730);
GUEST_DECLARE_EU(func_00268780);
GUEST_DECLARE_EU(func_002687D8);
GUEST_DECLARE_EU(func_00268808);
GUEST_DECLARE_EU(func_00268878);
GUEST_DECLARE_EU(func_002688A8);
GUEST_DECLARE_EU(func_00268918);
GUEST_DECLARE_EU(func_00268968);
GUEST_DECLARE_EU(func_002689B8);
GUEST_DECLARE_EU(func_00268A08);
GUEST_DECLARE_EU(func_00268A70);
GUEST_DECLARE_EU(func_00268AC0);
GUEST_DECLARE_EU(func_00268CB0);
GUEST_DECLARE_EU(func_00268CC8);
GUEST_DECLARE_EU(func_00268E60);
// SJX handles
GUEST_DECLARE_EU(func_00268B00);
GUEST_DECLARE_EU(func_00268BA0);
GUEST_DECLARE_EU(func_00268ED8);
GUEST_DECLARE_EU(func_00268FD0);
GUEST_DECLARE_EU(func_00269018);

}  // namespace guest
