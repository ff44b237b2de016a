// The SDK's IOP file I/O client, RPC server 0x80000001: the state its requests, its set-up and
// its two command handlers share.
#pragma once
#include "guest/sdk_kernel/sif.h"

namespace guest {

constexpr DataAddr file_io_client_lock = 0x003D6884;       // semaphore id; -1 until created
constexpr DataAddr file_io_table_lock = 0x003D6888;        // semaphore id guarding the descriptors; -1 until created
constexpr DataAddr file_io_async_lock = 0x003D688C;        // semaphore id guarding the asynchronous slots
constexpr DataAddr file_io_client_ready = 0x003D687C;      // 1 once bound and the server's version is known
constexpr DataAddr file_io_dual_records = 0x003D6880;      // 1 when the server uses both completion records
constexpr DataAddr file_io_last_record = 0x003D6878;       // index of the record of the latest completion
constexpr DataAddr file_io_async_slots = 0x003D67F8;       // 32 words: -1 free, else a request's semaphore
constexpr DataAddr file_io_version_expected = 0x003D67CC;  // 4 bytes
constexpr DataAddr file_io_version_alt_ptr = 0x003D6890;   // address of 4 further acceptable bytes
constexpr DataAddr file_io_version_request = 0x00502FC0;   // 2 words: the addresses of the two completion records
constexpr DataAddr file_io_control_argument = 0x00502FC8;  // the argument of the latest control request
constexpr DataAddr file_io_send_buffer = 0x00503000;       // the request block of every request
constexpr DataAddr file_io_accept_word = 0x00503C40;       // every request's receive buffer, read uncached
constexpr DataAddr file_io_records = 0x00503C80;           // two `FileCompletionRecord` of 1088 bytes
constexpr DataAddr file_io_descriptors = 0x00504500;       // 32 `FileDescriptorSlot` of 16 bytes
constexpr DataAddr file_io_rpc_client = 0x00504700;        // `GuestRpcClient`
constexpr DataAddr file_io_server_version = 0x00504728;    // first 4 bytes of the server's version reply
constexpr DataAddr file_io_handler_data = 0x00504740;      // data registered with the completion command
constexpr DataAddr file_io_callback = 0x00504780;          // `FileCallbackRecord`
constexpr DataAddr file_io_callback_gp = 0x005047C0;       // $gp of the callback function
constexpr DataAddr file_io_kind_table = 0x004165A8;        // the completion's jump table, entry for kind k at +4k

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
