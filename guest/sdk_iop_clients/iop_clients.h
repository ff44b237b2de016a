// The console SDK's CD, pad, device-bus and memory-card client libraries: the records their files
// share, and the functions of other areas they call.
#pragma once
#include "guest/libc/libc.h"
#include "guest/release_layout.h"
#include "guest/sdk_kernel/sif.h"
#include "runtime/guest.h"

namespace guest {

// ---- The SDK kernel library -------------------------------------------------------------------
GUEST_DECLARE(func_001186A0);  // interrupts off: 1 when they were on
GUEST_DECLARE(func_001186F8);  // interrupts on
GUEST_DECLARE(func_00111888);  // SDK printf
GUEST_DECLARE(func_0010FF58);  // data-cache range operation
GUEST_DECLARE(func_00112010);  // data-cache write-back of a range
GUEST_DECLARE(func_0010F460);  // 32 CreateThread
GUEST_DECLARE(func_0010F470);  // 33 DeleteThread
GUEST_DECLARE(func_0010F480);  // 34 StartThread
GUEST_DECLARE(func_0010F4A0);  // 36 ExitDeleteThread
GUEST_DECLARE(func_0010F4B0);  // 37 TerminateThread
GUEST_DECLARE(func_0010F4F0);  // 41 ChangeThreadPriority
GUEST_DECLARE(func_0010F500);  // -42 iChangeThreadPriority
GUEST_DECLARE(func_0010F560);  // 48 thread status
GUEST_DECLARE(func_0010F660);  // 64 CreateSema
GUEST_DECLARE(func_0010F670);  // 65 DeleteSema
GUEST_DECLARE(func_0010F680);  // 66 SignalSema
GUEST_DECLARE(func_0010F690);  // -67 iSignalSema
GUEST_DECLARE(func_0010F6A0);  // 68 WaitSema
GUEST_DECLARE(func_0010F6B0);  // 69 PollSema
GUEST_DECLARE(func_0010FA00);  // 118 SIF DMA status
GUEST_DECLARE(func_0010FA20);  // 119 SIF DMA start
GUEST_DECLARE(DelayThread);
// SIF RPC client and command layer.
GUEST_DECLARE(func_001120C0);  // initialise
GUEST_DECLARE(func_00112858);  // bind
GUEST_DECLARE(func_00112A28);  // call
GUEST_DECLARE(func_00112C20);  // call pending
GUEST_DECLARE(func_00111C48);  // register a command handler
GUEST_DECLARE(func_00111CC0);  // remove a command handler

// Interrupts off through the SDK's pair; its answer says whether to turn them back on.
KV_INLINE bool iop_interrupts_off(GuestContext* ctx, u32 ra) { return call(ctx, func_001186A0, ra) != 0; }
KV_INLINE void iop_interrupts_restore(GuestContext* ctx, bool were_on, u32 ra) {
    if (were_on) call(ctx, func_001186F8, ra);
}

// The word +36 of a SIF RPC client record: non-zero once a bind found the server.
inline constexpr u32 k_rpc_client_server = 36;

// A busy-wait of the given number of passes between two bind attempts.
void iop_busy_wait(GuestContext* ctx, u32 passes);
// The libraries retry a bind until the IOP has the server. The IOP side here answers every
// server they bind at once or never: after this many attempts the program ends, instead of
// spinning for ever.
inline constexpr u32 k_iop_bind_attempts = 1000;
void iop_bind_attempt(GuestContext* ctx, u32 attempt, u32 server);

// ---- CdFileRecord: the result of a file search ---------------------------------------------------
namespace CdFileRecord {
constexpr Field<u32, 0> sector;
constexpr Field<u32, 4> size;
constexpr u32 name = 8;  // 16 bytes
constexpr Field<u8, 24> second;
constexpr Field<u8, 25> minute;
constexpr Field<u8, 26> hour;
constexpr Field<u8, 28> day;
constexpr Field<u8, 29> month;
constexpr Field<u16, 30> year;
}  // namespace CdFileRecord

// ---- Pad library --------------------------------------------------------------------------------
// A pad port's area: two blocks the pad service writes in turn.
namespace PadDmaArea {
constexpr u32 size = 256, block_size = 128;
}  // namespace PadDmaArea

namespace PadBlock {
constexpr u32 table_a = 48, table_b = 64, modes = 80;
constexpr Field<s32, 88> counter;
constexpr Field<s32, 96> length;
constexpr Field<u8, 100> level;
constexpr Field<u8, 101> mode_id;
constexpr Field<u8, 102> level2;
constexpr Field<u8, 103> byte103;
constexpr Field<u8, 104> mode_count;
constexpr Field<u8, 105> mode_index;
constexpr Field<u8, 106> table_a_count;
constexpr Field<u8, 107> table_b_count;
constexpr Field<u8, 112> state;
constexpr Field<u8, 113> request_state;
constexpr Field<u8, 114> ready;
constexpr u32 value = 121;  // four bytes, little-endian
}  // namespace PadBlock

namespace PadSlotRecord {
constexpr u32 size = 28;
constexpr Field<u32, 0> area;
constexpr Field<u32, 4> output;
constexpr Field<u32, 8> iop_address;
constexpr Field<u32, 12> transfer;
constexpr Field<s32, 16> open;
constexpr Field<s32, 20> word20;
constexpr Field<s32, 24> word24;
}  // namespace PadSlotRecord

GUEST_DECLARE(func_00137CB8);  // the current pad block
GUEST_DECLARE(func_00137F80);  // set the request state
GUEST_DECLARE(func_001376A0);  // output transfer
GUEST_DECLARE(func_001378F8);  // pad reset
GUEST_DECLARE(func_00138A50);  // pad server version
GUEST_DECLARE(func_001386F0);  // request 10
GUEST_DECLARE(func_00138638);  // the 32-bit value

}  // namespace guest

namespace guest {

// ---- Device-bus client --------------------------------------------------------------------------
// The descriptor of a device open.
namespace DeviceBusOpenRequest {
constexpr u32 size = 36;
constexpr u32 words = 0;  // five words
constexpr u32 name = 0x14;  // 16 bytes
}  // namespace DeviceBusOpenRequest

// One status word per device index, written by the IOP.
namespace DeviceBusStatusTable {
constexpr u32 entries = 16;
}  // namespace DeviceBusStatusTable

GUEST_DECLARE(func_0012ECE8);  // version
GUEST_DECLARE(func_0012EFC8);  // status-table address
GUEST_DECLARE(func_0012F038);  // open
GUEST_DECLARE(func_0012F110);  // close
GUEST_DECLARE(func_0012F2E0);  // status test
GUEST_DECLARE(func_0012F528);  // handle look-up
GUEST_DECLARE(func_0012F988);  // bulk send 2
GUEST_DECLARE(func_0012FBE0);  // debug print (does nothing)

// ---- Memory-card client -------------------------------------------------------------------------
inline constexpr DataAddr memcard_client_ready = 0x003DA200;
inline constexpr DataAddr memcard_thread_id = 0x0050C2E0;
inline constexpr DataAddr memcard_second_sema = 0x0050C2E4;
inline constexpr DataAddr memcard_reply_sema = 0x0050C2E8;
inline constexpr DataAddr memcard_done_sema = 0x0051E184;
inline constexpr DataAddr memcard_request_block = 0x0050BDC0;
inline constexpr DataAddr memcard_slots = 0x0051E188;

namespace MemcardRequestBlock {
constexpr Field<u32, 0x000> slot;
constexpr Field<u32, 0x004> code;
constexpr Field<s32, 0x008> result;
constexpr u32 args = 0x00C;  // four words
constexpr u32 path = 0x41C, path2 = 0x49C;
constexpr u32 path_size = 128;
}  // namespace MemcardRequestBlock

namespace MemcardPortSlot {
constexpr u32 size = 28;
constexpr Field<u32, 0x00> in_use;
constexpr Field<s32, 0x04> handle;
constexpr Field<u32, 0x08> page_size;
constexpr Field<u32, 0x0C> pages_per_block;
constexpr Field<u32, 0x10> pages;
constexpr Field<u32, 0x14> geometry_known;
}  // namespace MemcardPortSlot
KV_INLINE u32 memcard_slot(u32 index) { return memcard_slots + MemcardPortSlot::size * index; }

// Error codes of the client.
inline constexpr u32 MC_NOT_STARTED = 0x81018001, MC_NOT_OPEN = 0x81018002, MC_NO_SEMA = 0x81018003;
inline constexpr u32 MC_NO_THREAD = 0x81018004, MC_BUSY = 0x81010010, MC_INVALID = 0x81010016;
inline constexpr u32 MC_NO_SLOT = 0x81010017, MC_PATH_TOO_LONG = 0x8101005B;

GUEST_DECLARE(func_00130E70);  // sync
GUEST_DECLARE(func_001367C0);  // slot validity
GUEST_DECLARE(func_001366B8);  // free slot
GUEST_DECLARE(func_001366F0);  // open over the device bus
GUEST_DECLARE(func_001367F0);  // close slot
GUEST_DECLARE(func_00136858);  // slot of a handle
GUEST_DECLARE(func_001365C0);  // slots and semaphores set-up
GUEST_DECLARE(func_00136668);  // semaphores teardown
GUEST_DECLARE(func_00135980);  // write cache set-up
GUEST_DECLARE(func_00131938);  // file-side state set-up
GUEST_DECLARE(func_0012FD48);  // client end
GUEST_DECLARE(func_001374A8);  // slot ready
GUEST_DECLARE(func_001374E0);  // wait for a request
GUEST_DECLARE(func_00136E30);  // read pages
GUEST_DECLARE(func_00137020);  // write pages
GUEST_DECLARE(func_00135860);  // free entry slots of a folder
// The card operations (the runtime's, in memcard_entries.cpp).
GUEST_DECLARE(func_00132320);  // information
GUEST_DECLARE(func_001326B0);
GUEST_DECLARE(func_00132FA8);
GUEST_DECLARE(func_00133320);  // look-up
GUEST_DECLARE(func_001337D8);  // read
GUEST_DECLARE(func_00134230);  // create
GUEST_DECLARE(func_001347F0);  // write
GUEST_DECLARE(func_00134D10);  // delete
GUEST_DECLARE(func_00134F80);  // current folder
GUEST_DECLARE(func_00135108);  // list
GUEST_DECLARE(func_00135578);
GUEST_DECLARE(func_00135690);  // rename
// The path functions and the directory count of the card file side.
GUEST_DECLARE(func_001317B0);  // absolute path
GUEST_DECLARE(func_001313B8);  // path characters
GUEST_DECLARE(func_00131348);  // last component's length
GUEST_DECLARE(func_00133BE8);  // free entries of a folder

}  // namespace guest

namespace guest {

// ---- The memory-card file side ------------------------------------------------------------------
inline constexpr DataAddr memcard_card_headers = 0x003DA208;  // MemcardCardHeader x 2
inline constexpr DataAddr memcard_fs_ports = 0x00518408;      // MemcardFsPort x 2
inline constexpr DataAddr memcard_write_caches = 0x00519940;  // MemcardWriteCache x 2
inline constexpr DataAddr memcard_page_buffer = 0x0051D980;   // 2048 bytes
inline constexpr DataAddr memcard_separator = 0x004185A8;     // the path separator string

// The card's header as the first 388 bytes of its page 0.
namespace MemcardCardHeader {
constexpr u32 size = 388;
constexpr Field<u16, 0x28> page_size;
constexpr Field<u16, 0x2A> cluster_factor;
constexpr Field<u16, 0x2C> pages_per_block;
constexpr Field<u32, 0x30> clusters;
constexpr Field<u32, 0x34> first_cluster;
constexpr u32 indirect = 0x50;    // 32 words
constexpr u32 block_list = 0xD0;  // 32 words
constexpr Field<u32, 0x170> allocatable;
}  // namespace MemcardCardHeader
KV_INLINE u32 memcard_card_header(u32 slot) { return memcard_card_headers + 0x184 * slot; }

// The file side's state of a slot.
namespace MemcardFsPort {
constexpr u32 size = 2200;
constexpr u32 indirect = 0x000, table = 0x400;
constexpr Field<s32, 0x800> table_cluster;
constexpr Field<s32, 0x804> indirect_index;
constexpr u32 current_path = 0x808;
constexpr Field<u32, 0x888> word888;
constexpr Field<u32, 0x88C> ready;
constexpr Field<s32, 0x890> search;
constexpr Field<u32, 0x894> dirty;
}  // namespace MemcardFsPort
KV_INLINE u32 memcard_fs_port(u32 slot) { return memcard_fs_ports + 0x898 * slot; }

// The write-combining cache of a slot.
namespace MemcardWriteCache {
constexpr u32 size = 8208;
constexpr Field<s32, 0x00> first;
constexpr Field<s32, 0x04> last;
constexpr Field<s32, 0x08> block;
constexpr Field<s32, 0x0C> count;
constexpr u32 data = 0x10;
}  // namespace MemcardWriteCache
KV_INLINE u32 memcard_write_cache(u32 slot) { return memcard_write_caches + 0x2010 * slot; }

inline constexpr u32 MC_FS_IO = 0x8101006F, MC_FS_BAD_TABLE = 0x81019001, MC_FS_BAD_LINK = 0x81019002;
inline constexpr u32 MC_FS_FULL = 0x8101001C, MC_NO_ENTRY = 0x81010002;
inline constexpr u32 k_memcard_cluster = 1024;

GUEST_DECLARE(func_00135C30);  // read clusters
GUEST_DECLARE(func_00135C70);  // write clusters
GUEST_DECLARE(func_00135CB0);  // cache flush
GUEST_DECLARE(func_00135D20);  // cached cluster write
GUEST_DECLARE(func_001360B8);  // cached cluster read
GUEST_DECLARE(func_00137000);  // read pages with the slot's flag
GUEST_DECLARE(func_001319F8);  // table cluster of a link
GUEST_DECLARE(func_00131B18);  // write back the table cluster
GUEST_DECLARE(func_00131BA8);  // read a link
GUEST_DECLARE(func_00131D10);  // read a link strictly
GUEST_DECLARE(func_00131D58);  // write a link
GUEST_DECLARE(func_00136298);  // block in the list

}  // namespace guest
