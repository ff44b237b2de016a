// The SDK's SIF library: the records its files share (command packets, the command layer's and
// the RPC layer's state, the RPC client record), the library's data addresses, and the small
// steps every client repeats.
#pragma once
#include "guest/sdk_kernel/sdk_kernel.h"

namespace guest {

// Command ids; bit 31 marks a system command.
inline constexpr u32 k_sif_change_saddr = 0x80000000;
inline constexpr u32 k_sif_set_softreg = 0x80000001;
inline constexpr u32 k_sif_init_cmd = 0x80000002;
inline constexpr u32 k_sif_reset = 0x80000003;
inline constexpr u32 k_sif_rpc_end = 0x80000008;
inline constexpr u32 k_sif_rpc_bind = 0x80000009;
inline constexpr u32 k_sif_rpc_call = 0x8000000A;
inline constexpr u32 k_sif_rpc_data = 0x8000000C;
inline constexpr u32 k_sif_system_bit = 0x80000000;

// Kernel software registers (kernel calls 121 and 122 with bit 31) and SIF registers (0 to 7).
inline constexpr u32 k_kernel_softreg_iop_buffer = 0x80000000;  // the IOP's command buffer
inline constexpr u32 k_kernel_softreg_command_state = 0x80000001;
inline constexpr u32 k_kernel_softreg_rpc_up = 0x80000002;  // the IOP's RPC side answered INIT_CMD
inline constexpr u32 k_sif_reg_iop_buffer = 2;
inline constexpr u32 k_sif_reg_status = 4;

// Segment 0x2 is the uncached view of main memory.
KV_INLINE u32 uncached(u32 address) { return address | 0x20000000; }

// A SIF command packet: a 16-byte header, then the command's own words.
namespace SifPacket {
constexpr Field<u32, 0x00> size_word;  // byte 0 packet size, bytes 1-3 extra-data size
constexpr Field<u8, 0x00> size;
constexpr Field<u32, 0x04> extra_destination;  // IOP address of the extra data
constexpr Field<u32, 0x08> command;
constexpr Field<u32, 0x0C> option;   // INIT_CMD's option word
constexpr Field<u32, 0x10> payload0;  // the first payload word (CHANGE_SADDR, SET_SOFTREG)
constexpr Field<u32, 0x14> payload1;
}  // namespace SifPacket

// An RPC packet (64 bytes): the header, then the request's fields.
namespace RpcPacket {
constexpr Field<u32, 0x10> tag;             // (slot << 16) + 5 while the slot is in use
constexpr Field<u32, 0x14> packet_address;  // the sender's own address of the packet
constexpr Field<u32, 0x18> request_id;
constexpr Field<u32, 0x1C> client;
constexpr Field<u32, 0x20> server_id;       // bind
constexpr Field<u32, 0x20> function;        // call
constexpr Field<u32, 0x20> ended_command;   // RPC_END
constexpr Field<u32, 0x20> source;          // data request
constexpr Field<u32, 0x24> send_size;       // call
constexpr Field<u32, 0x24> server_handle;   // RPC_END of a bind
constexpr Field<u32, 0x24> destination;     // data request
constexpr Field<u32, 0x28> receive;         // call: the EE receive buffer
constexpr Field<u32, 0x28> server_buffer;   // RPC_END of a bind: the server's receive buffer
constexpr Field<u32, 0x28> data_size;       // data request
constexpr Field<u32, 0x2C> receive_size;
constexpr Field<u32, 0x30> reply_mode;
constexpr Field<u32, 0x34> call_handle;     // call: the server handle from the bind
}  // namespace RpcPacket
inline constexpr u32 k_rpc_packet_size = 64;
inline constexpr u32 k_rpc_tag_in_use = 1;

// `SifDmaDescriptor`, the argument of kernel call 119.
namespace SifDma {
constexpr Field<u32, 0x0> source;
constexpr Field<u32, 0x4> destination;
constexpr Field<u32, 0x8> size;
constexpr Field<u32, 0xC> attribute;
}  // namespace SifDma
inline constexpr u32 k_sif_dma_command_attribute = 0x44;

// `SifCommandState`, the command layer's record.
namespace SifCommandState {
constexpr Field<u32, 0x00> receive_buffer;      // uncached
constexpr Field<u32, 0x04> second_buffer;       // uncached; not read
constexpr Field<u32, 0x08> iop_command_buffer;
constexpr Field<u32, 0x0C> system_table;
constexpr Field<u32, 0x10> system_count;
constexpr Field<u32, 0x14> user_table;
constexpr Field<u32, 0x18> user_count;
constexpr Field<u32, 0x1C> soft_registers;
}  // namespace SifCommandState

// `SifHandlerEntry`, 12 bytes.
namespace SifHandlerEntry {
constexpr Field<u32, 0x0> function;
constexpr Field<u32, 0x4> argument;
constexpr Field<u32, 0x8> gp;
}  // namespace SifHandlerEntry
inline constexpr u32 k_sif_handler_entry_size = 12;
inline constexpr u32 k_sif_system_entries = 32;
inline constexpr u32 k_sif_soft_registers = 32;

// `SifRpcState`, the RPC layer's record, with its three pools of 64-byte slots.
namespace SifRpcState {
constexpr Field<u32, 0x00> next_id;
constexpr Field<u32, 0x04> packets;  // uncached
constexpr Field<u32, 0x08> packet_count;
constexpr Field<u32, 0x0C> unused0;
constexpr Field<u32, 0x10> unused1;
constexpr Field<u32, 0x14> ring;  // uncached
constexpr Field<u32, 0x18> ring_count;
constexpr Field<u32, 0x1C> tagged;  // uncached
constexpr Field<u32, 0x20> tagged_count;
constexpr Field<u32, 0x24> ring_index;
constexpr Field<u32, 0x28> queues;  // head of the server-queue list
}  // namespace SifRpcState
inline constexpr u32 k_rpc_pool_slots = 32;

// `GuestRpcClient`, 40 bytes, one per IOP server a library talks to.
namespace GuestRpcClient {
constexpr Field<u32, 0x00> packet;  // request in flight, 0 when none
constexpr Field<u32, 0x04> request_id;
constexpr Field<s32, 0x08> semaphore;  // -1 when nobody waits
constexpr Field<u32, 0x10> cleared_by_bind;
constexpr Field<u32, 0x14> server_buffer;  // destination of a call's send data
constexpr Field<u32, 0x18> gp;
constexpr Field<u32, 0x1C> end_function;
constexpr Field<u32, 0x20> end_argument;
constexpr Field<u32, 0x24> server_handle;  // 0: not bound
}  // namespace GuestRpcClient

// The library's data: words in the executable's data section (0x3D67xx), buffers and records in
// its .bss; the Japanese release has them where the layout's ranges move them.
constexpr DataAddr sif_command_ready = 0x003D67E8;    // initialisation flag of the command layer
constexpr DataAddr sif_rpc_ready = 0x003D67F0;        // initialisation flag of the RPC layer
constexpr DataAddr sif_receive_buffer = 0x00501480;   // 128 bytes: the IOP writes each packet for the EE here
constexpr DataAddr sif_announce_packet = 0x00501540;  // 20 bytes: announces the receive buffer
constexpr DataAddr sif0_handler_id = 0x00501554;      // the DMAC channel 5 handler's id
constexpr DataAddr sif_command_state = 0x00501558;    // `SifCommandState`
constexpr DataAddr sif_system_handlers = 0x00501580;  // 32 `SifHandlerEntry`
constexpr DataAddr sif_soft_registers = 0x00501700;   // 32 words
constexpr DataAddr sif_rpc_packets = 0x00501780;      // request packet pool
constexpr DataAddr sif_rpc_ring = 0x00501F80;         // reply buffer ring
constexpr DataAddr sif_rpc_tagged = 0x00502780;       // tagged reply buffers
constexpr DataAddr sif_rpc_state = 0x00502F80;        // `SifRpcState`
constexpr DataAddr sif_reset_packet = 0x00504C00;     // 104 bytes: the IOP reset command

// The clients' retry delay between two binds: a count from 0x100000 down to -1.
KV_INLINE void sif_busy_wait(GuestContext* ctx) {
    for (s32 n = 0x100000; n >= 0; --n) poll(ctx);
}

// The RPC call `func_00112A28` with its ninth argument, the end function's argument, in the
// caller's first stack word.
KV_INLINE s32 sif_call_rpc(GuestContext* ctx, u32 ra, u32 client, u32 function, u32 mode, u32 send, u32 send_size,
                           u32 receive, u32 receive_size, u32 end_function = 0, u32 end_argument = 0) {
    Frame f(ctx, 0x10);
    st<u32>(ctx, f.at(0), end_argument);
    return (s32)call(ctx, func_00112A28, ra, client, function, mode, send, send_size, receive, receive_size,
                     end_function);
}

// Kernel call 64 with a parameter block on the stack: +4 maximum count, +8 initial count; +20,
// the option word, is cleared where the caller clears it and the other words are not set.
KV_INLINE s32 sif_create_sema(GuestContext* ctx, u32 ra, s32 max_count, s32 initial, bool clear_option) {
    Frame f(ctx, 0x20);
    u32 block = f.at(0);
    st<s32>(ctx, block + 4, max_count);
    st<s32>(ctx, block + 8, initial);
    if (clear_option) st<u32>(ctx, block + 20, 0);
    return (s32)call(ctx, func_0010F660, ra, block);
}

}  // namespace guest
