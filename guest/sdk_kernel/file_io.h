// The SDK's IOP file I/O client, RPC server 0x80000001: the state its requests, its set-up and
// its two command handlers share, at fixed guest addresses in both releases.
#pragma once
#include "guest/sdk_kernel/sif.h"

namespace guest {

struct FileIoData {
    u32 client_lock;        // semaphore id; -1 until created
    u32 table_lock;         // semaphore id guarding the descriptors; -1 until created
    u32 async_lock;         // semaphore id guarding the asynchronous slots
    u32 client_ready;       // 1 once bound and the server's version is known
    u32 dual_records;       // 1 when the server uses both completion records
    u32 last_record;        // index of the record of the latest completion
    u32 async_slots;        // 32 words: -1 free, else the semaphore of a request in flight
    u32 version_expected;   // 4 bytes
    u32 version_alt_ptr;    // address of 4 further acceptable bytes
    u32 version_request;    // 2 words: the addresses of the two completion records
    u32 control_argument;   // the argument of the latest control request
    u32 send_buffer;        // the request block of every request
    u32 accept_word;        // receive buffer of every request, read through its uncached alias
    u32 records;            // two `FileCompletionRecord` of 1088 bytes
    u32 descriptors;        // 32 `FileDescriptorSlot` of 16 bytes
    u32 client;             // `GuestRpcClient`
    u32 server_version;     // first 4 bytes of the server's version reply
    u32 handler_data;       // data registered with the completion command
    u32 callback;           // `FileCallbackRecord`
    u32 callback_gp;        // $gp of the callback function
    u32 kind_table;         // the completion's jump table, entry for kind k at +4k
};
inline constexpr FileIoData k_file_io_data[2] = {
    {0x3D6884, 0x3D6888, 0x3D688C, 0x3D687C, 0x3D6880, 0x3D6878, 0x3D67F8, 0x3D67CC, 0x3D6890, 0x502FC0, 0x502FC8,
     0x503000, 0x503C40, 0x503C80, 0x504500, 0x504700, 0x504728, 0x504740, 0x504780, 0x5047C0, 0x4165A8},
    {0x3DD004, 0x3DD008, 0x3DD00C, 0x3DCFFC, 0x3DD000, 0x3DCFF8, 0x3DCF78, 0x3DCF4C, 0x3DD010, 0x509E40, 0x509E48,
     0x509E80, 0x50AAC0, 0x50AB00, 0x50B380, 0x50B580, 0x50B5A8, 0x50B5C0, 0x50B600, 0x50B640, 0x41CFA8},
};
KV_INLINE const FileIoData& file_io() { return k_file_io_data[is_jp() ? 1 : 0]; }

inline constexpr u32 k_file_server = 0x80000001;
inline constexpr u32 k_file_slots = 32;
inline constexpr u32 k_file_record_size = 1088;
inline constexpr u32 k_file_completion_command = 0x80000011;
inline constexpr u32 k_file_callback_command = 0x80000013;

// `FileDescriptorSlot`: the index is the descriptor number requests take and return.
namespace FileDescriptorSlot {
constexpr Field<u32, 0x0> server_descriptor;
constexpr Field<u32, 0x4> state;  // 0 free; 0x10000000 taken, OR the open flags
}  // namespace FileDescriptorSlot
inline constexpr u32 k_file_slot_size = 16;
inline constexpr u32 k_file_slot_taken = 0x10000000;
inline constexpr u32 k_file_flag_async = 0x8000;
inline constexpr u32 k_file_flag_no_cache = 0x20000000;

// `FileCompletionRecord`, written by the IOP.
namespace FileCompletionRecord {
constexpr Field<s32, 0x00> semaphore;  // negated for an asynchronous request
constexpr Field<u32, 0x04> kind;
constexpr Field<u32, 0x08> result_address;
constexpr Field<u32, 0x0C> result_size;
constexpr Field<u32, 0x10> result;
constexpr Field<u32, 0x14> destination;  // copy steps; read step: head count
constexpr Field<u32, 0x14> head_count;
constexpr Field<u32, 0x18> tail_count;   // read step
constexpr Field<u32, 0x18> data_size;    // step C
constexpr Field<u32, 0x1C> head_destination;
constexpr Field<u32, 0x20> tail_destination;
}  // namespace FileCompletionRecord
inline constexpr u32 k_file_record_head_bytes = 36;
inline constexpr u32 k_file_record_tail_bytes = 100;

// `FileCallbackRecord`.
namespace FileCallbackRecord {
constexpr Field<u32, 0x0> function;
constexpr Field<u32, 0x4> argument;
}  // namespace FileCallbackRecord

}  // namespace guest
